// NMEA task: the unit's NMEA 0183 instrument interface. It takes sentences
// and binary GPS messages from nine ports (the GPS on channel 0, two AIS
// receivers on channels 2 and 3, another unit's GPS over the network, the
// link box's GPS sources and an NMEA 2000 GPS), frames and checks them,
// parses them and publishes position, speed, heading, time and fix quality
// as live settings at each port's priority with a 4-second time-out, so that
// the most urgent live source owns every item.
#pragma once

#include "instruments/t_nmea_types.h"
#include "runtime/gmsg.h"

void T_NMEA_vMain();  // task entry; never returns

// Read by the unit network from its own thread: the external (PORT_INDEX 2)
// or internal GPS port's fix indicator, receiver type and data time-out; 0
// for a port that does not exist.
[[nodiscard]] U32 T_NMEA_u32GetExternalIPFI();
[[nodiscard]] U32 T_NMEA_u32GetInternalIPFI();
[[nodiscard]] U32 T_NMEA_u32GetGPSType(BOOLEAN ext_flag);
[[nodiscard]] U32 T_NMEA_u32GetExternalDataTimeout();

// Creates the source's port, or resets it in place, and returns it; null for
// a source without a port (ID_INTERNAL_GPS among them).
NMEA_PORT_INFO* T_NMEA_pInitPortInfo(GPS_SOURCE_ID eSourceID);
// The port of a table slot, null when not created.
[[nodiscard]] NMEA_PORT_INFO* T_NMEA_pGetPortInfo(PORT_INDEX ePort);
[[nodiscard]] PORT_INDEX T_NMEA_ePortIndex(GPS_SOURCE_ID eSourceID);

// ---- reception (runs in the NMEA task) ----

// Drains the port's receive queue through the framing state machine.
void T_NMEA_vHandleReceive(BOOLEAN bIgnoreInput, NMEA_PORT_INFO* pNMEAPortInfo);
// One receive-queue element through the framing state machine.
void T_NMEA_vReceiveElement(NMEA_PORT_INFO* pNMEAPortInfo, U16 u16Element);

// ---- dispatch and publication ----

// One complete sentence, without its start byte, from the address on; split
// in place.
void T_NMEA_vParseSentence(char* pSentence, NMEA_PORT_INFO* pNMEAPortInfo);
// Publishes a WGS 84 position in degrees: Mercator metres, variation and the
// chart-datum position; FALSE (nothing written) outside the Mercator range.
// The link-box task calls it too.
BOOLEAN T_NMEA_bUpdateLatLon(const POSITION* NewPos, U32 TimeOfPos, ITEM_PRIORITY DBWritePriority);
// Heading rules: a slow or invalid course keeps the current heading; the
// heading written is returned. The first serves the link box (speed in m/s).
float T_NMEA_fUpdateHeading(BOOLEAN bCOGValid, float fCourseOvrGnd, float fSpeedOvrGnd,
                            ITEM_PRIORITY GPSSourceWritePriority);
float T_NMEA_fUpdateHeading_RMC(BOOLEAN bCOGValid, float fCourseOvrGnd, float fSpeedOvrGnd,
                                NMEA_PORT_INFO* pNMEAPortInfo);
// Four comma-terminated position fields from *ppSentence, which moves past
// them; publishes the position. The degrees go through the pointers unless null.
BOOLEAN T_NMEA_bParseLatLon(char** ppSentence, ITEM_PRIORITY GPSSourceWritePriority, double* pf_ParsedLat,
                            double* pf_ParsedLon);
void T_NMEA_vParseRMC(char* pSentence, NMEA_PORT_INFO* pNMEAPortInfo);
// Ring average: SOG_Samples[i mod Number_Samples] = the speed, *SOG_avg the mean of the ring.
void T_NMEA_vCalulateMovingAvgSOGAndCOG(float fSpeedOvrGnd, U8 Number_Samples, U32 i, float* SOG_Samples,
                                        float* SOG_avg);

// The position IPOS points at, copied whole (FALSE before the first).
// Readers that hold the IPOS pointer itself should copy at once: the slot it
// names is rewritten only after several newer positions.
[[nodiscard]] BOOLEAN T_NMEA_bFetchCurrentPosition(POSITION* pPos);

// ---- the network port ----

// GMSG handler of a sentence forwarded by the unit that serves GPS to this one:
// taken only from the server in use (its address, that is its connection),
// anything else refused and counted.
BOOLEAN T_NMEA_bHandleDataRecieve(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);
BOOLEAN T_NMEA_bHandleStatus(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);
// A forwarded sentence made fit for dispatch: an optional "$" or "!" and
// line end dropped, printable, within the frame's size, its checksum right
// where it has one. FALSE (nothing written) for anything else.
[[nodiscard]] BOOLEAN T_NMEA_bCheckForwardedSentence(const char* pcText, char* pcOut, size_t nOutSize);

// ---- counters of input dropped as malformed ----

struct NMEA_RX_STATS {
  U32 u32Sentences;       // text sentences framed whole
  U32 u32UbxMessages;     // UBX messages with a right checksum
  U32 u32SirfMessages;    // SiRF messages with a right checksum
  U32 u32ChecksumErrors;  // text sentences and binary frames with a wrong checksum
  U32 u32Overflows;       // frames longer than the frame buffer
  U32 u32BadBytes;        // sentences cut by a byte that is not printable
  U32 u32ForwardedRefused;  // forwarded sentences malformed or not from the server in use
};
[[nodiscard]] NMEA_RX_STATS T_NMEA_GetStats();

// ---- for tests, benchmarks and fuzzing ----

// The system state the task last saw in CCST.
void T_NMEA_vSetSystemState(U32 u32State);
[[nodiscard]] U32 T_NMEA_u32SystemState();
// Forgets every port and the task-wide state, as at process start; the task
// does it as it starts. Not while the task runs.
void T_NMEA_vResetState();
// TRUE from the task's start until its thread has ended.
[[nodiscard]] BOOLEAN T_NMEA_bRunning();

// Tests only: forgets the timer of an earlier run, which the reset of the
// timer table has already given back; the task has ended.
void T_NMEA_vTestReset();
