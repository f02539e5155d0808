// STAND-IN for the NMEA 2000 data sources that the broadcast receiver feeds;
// the NMEA 2000 data core is not built yet. It keeps the source texts per
// category (GPS items or not), the selected NMEA 2000 GPS and the gateway's
// connection, and records the items it is given so that tests can read
// them. Replaced by the subsystem's own module when it lands.
#pragma once

#include "instruments/u_nmea_adaptor.h"
#include "network/u_ethbcast_packet.h"
#include "runtime/h_database.h"
#include "runtime/l_types.h"

// TRUE for the gateway heartbeat (data id 333 with 0xAA55A55A): marks the
// gateway connected and stamps the heartbeat.
[[nodiscard]] BOOLEAN NMEA2kSource_bCheckNMEA2KGateway(DATA_ID dataId, U32 u32Value, const char* pCSourceInfo);
// A non-zero tick marks the data valid and stamps it; TRUE.
BOOLEAN NMEA2kSource_bDataRefresh(U32 u32Tick);
// TRUE when an NMEA 2000 GPS source is selected.
[[nodiscard]] BOOLEAN NMEA2kSource_bGPSAvailable();
// TRUE when the data id is a GPS item and the 64-byte text is the selected GPS's.
[[nodiscard]] BOOLEAN NMEA2kSource_bIsSelectedNMEA2kGPS(DATA_ID dataId, const char* pSourceInfo);
// Finds or adds the source text in its category's list: its index (from 1)
// and the mask of selected instances (1). A new GPS source outside simulation
// joins the broadcast receiver's GPS table, which then chooses again.
BOOLEAN NMEA2kSource_bSaveSource(DATA_ID dataId, const char* pSourceInfo, U32* pu32Index, U8* pu8Instance);
// Records the value for each selected instance; FALSE with an empty mask.
BOOLEAN NMEA2kSource_bUpdateData(U32 u32SourceIndex, U8 u8SelectedInstance, DATA_ID dataId, DATA_TYPE dataType,
                                 U32 u32Value);
// Makes a known GPS source the selected one; logs and changes nothing for an
// unknown text.
void NMEA2kSource_vSelectNMEA2kGPS(const char* pSourceInfo, BOOLEAN bSave);

// ---- stand-in only, for tests ----

struct NMEA2K_STANDIN_ITEM {
  U32 u32Index;
  U8 u8Instance;
  DATA_ID dataId;
  DATA_TYPE dataType;
  U32 u32Value;
};
// Items recorded so far (the last NMEA2K_STANDIN_ITEMS kept) and one of them,
// oldest kept first.
constexpr U32 NMEA2K_STANDIN_ITEMS = 256;
[[nodiscard]] U32 NMEA2kSource_u32StandInItems();
[[nodiscard]] BOOLEAN NMEA2kSource_bStandInItem(U32 u32Nth, NMEA2K_STANDIN_ITEM* pItem);
[[nodiscard]] U32 NMEA2kSource_u32StandInHeartbeats();
[[nodiscard]] U32 NMEA2kSource_u32StandInRefreshes();
// The selected GPS text ("" when none) into 65 bytes.
void NMEA2kSource_vStandInSelectedGPS(char* pcOut);
// Sources known in the GPS category.
[[nodiscard]] U32 NMEA2kSource_u32StandInGpsSources();
void NMEA2kSource_vStandInReset();
