// NMEA 2000 broadcast receiver (task 62): takes the gateway's data items from
// UDP port 60000, checks each datagram, hands the items to the NMEA 2000 data
// sources, keeps the table of NMEA 2000 GPS sources and the position of the
// chosen one. In simulation and store-demonstration states it produces
// simulated items from a built-in table instead.
#pragma once

#include "network/u_ethbcast_packet.h"
#include "runtime/l_types.h"

constexpr U32 ETHBCAST_GPS_SOURCES = 10;
// The selected index when no NMEA 2000 GPS is chosen.
constexpr U8 ETHBCAST_NO_GPS = 10;
// A GPS source that sent no position for longer than this is lost.
constexpr U32 ETHBCAST_GPS_SILENCE_MS = 5000;

void T_ETHBCAST_vMain();
// Appends a source to the GPS table as available, stamped now. A table that
// is full, or already holds the text, is left as it is.
void T_ETHBCAST_vAddGPSinfo(const char* pcName, U32 u32Serial, U8 u8Slot);
// Chooses the NMEA 2000 GPS again: the selected one while it is available and
// the NMEA 2000 GPS is the unit's choice, else the available source with the
// largest serial (the earlier one on a tie).
void T_ETHBCAST_vSwtichGPS();
// The chosen NMEA 2000 GPS's last position in degrees; FALSE when none.
[[nodiscard]] BOOLEAN T_ETHBCAST_bFetctNMEA2kPosition(float* pfLat, float* pfLon);
// Empties the GPS table and forgets the choice.
void T_ETHBCAST_vRestoreDefault();
// Sends one datagram to 255.255.255.255 at the port (host order); TRUE when
// the whole datagram went out.
[[nodiscard]] BOOLEAN T_ETHBCAST_bBroadcastData(const void* pData, U32 u32Length, U16 u16Port);
// TRUE once the simulation produced its first tick.
[[nodiscard]] BOOLEAN T_SIMULATION_bGetSimulationMode();
// Empties the simulation state; the next tick fills it again from the table.
void T_SIMULATION_vClearIDMAP();

// One received datagram, as the receive loop handles it (tests and the
// benchmark feed it directly). The result tells why a datagram was dropped.
ETH_ITEM_CHECK T_ETHBCAST_eHandleDatagram(const U8* pu8Datagram, U32 u32Length);
// One expiry of the simulation timer.
void T_ETHBCAST_vSimulationTick();

// ---- for tests ----

struct ETHBCAST_GPS_VIEW {
  char acName[ETH_SOURCE_INFO_SIZE + 1];
  U32 u32Serial;
  U8 u8Slot;
  BOOLEAN bAvail;
};
// Sources in the table, one of them, and the selected index (10: none).
[[nodiscard]] U32 T_ETHBCAST_u32GpsSources();
[[nodiscard]] BOOLEAN T_ETHBCAST_bGpsSource(U32 u32Index, ETHBCAST_GPS_VIEW* pView);
[[nodiscard]] U8 T_ETHBCAST_u8SelectedGps();
// The last position kept, whether or not a GPS is chosen.
void T_ETHBCAST_vLastPosition(double* pdLat, double* pdLon);
// Datagrams dropped for each reason so far.
[[nodiscard]] U32 T_ETHBCAST_u32Dropped(ETH_ITEM_CHECK eReason);
// The value of simulation entry u32Entry (1 to 104) and the tick count.
[[nodiscard]] float T_ETHBCAST_fSimulationValue(U32 u32Entry);
[[nodiscard]] U32 T_ETHBCAST_u32SimulationTicks();
// The millisecond clock of the GPS stamps; null restores the real one.
void T_ETHBCAST_vSetClock(U32 (*pfnNowMs)());
// The port to receive on instead of 60000 (0: any free port), and the port
// the task bound (0 while none).
void T_ETHBCAST_vSetPort(U16 u16Port);
[[nodiscard]] U16 T_ETHBCAST_u16BoundPort();
// Binds that failed so far (each retried after 500 ms).
[[nodiscard]] U32 T_ETHBCAST_u32BindFailures();
void T_ETHBCAST_vTestReset();
