// STAND-IN: source lists, GPS selection and recorded items under the source
// list mutex. A new GPS source is listed among the network sources (mutex
// 82) after that mutex is released: 82 is always taken before 95.
#include "n2k/nmea2k_source_standin.h"

#include <cstring>

#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_network.h"
#include "network/t_ethbcast.h"
#include "network/t_ethernet_sources.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/l_testreset.h"

namespace {

constexpr U32 SOURCES_PER_CATEGORY = 32;
constexpr U32 TEXT = ETH_SOURCE_INFO_SIZE;

struct CATEGORY {
  char aacText[SOURCES_PER_CATEGORY][TEXT];
  U32 u32Count;
};

CATEGORY s_Gps, s_Other;
char s_acSelectedGps[TEXT];
BOOLEAN s_bGatewayConnected = FALSE;
U32 s_u32Heartbeats = 0, s_u32Refreshes = 0, s_u32LastRefresh = 0;
NMEA2K_STANDIN_ITEM s_aItems[NMEA2K_STANDIN_ITEMS];
U32 s_u32Items = 0;

bool bIsGpsItem(U32 u32Id) {
  switch (u32Id) {
    case 2: case 123: case 124: case ETH_DI_POSITION_1: case ETH_DI_POSITION_2: case 134: case 136: case 138:
    case 146: case 147: case 149:
      return true;
    default:
      return u32Id >= 202 && u32Id <= 332;
  }
}

// Index from 1 of the text in the category, 0 when absent.
U32 u32Find(const CATEGORY& c, const char* pc) {
  for (U32 i = 0; i < c.u32Count; ++i) {
    if (memcmp(c.aacText[i], pc, TEXT) == 0) return i + 1;
  }
  return 0;
}

BOOLEAN bSimulating() {
  BOOLEAN b = FALSE;
  return H_DATABASE_bFetchBoolean(KEY_CSIM, &b) && b ? TRUE : FALSE;
}

}  // namespace

BOOLEAN NMEA2kSource_bCheckNMEA2KGateway(DATA_ID dataId, U32 u32Value, const char*) {
  if (dataId != ETH_DATA_ID_MAX || u32Value != ETH_GATEWAY_HEARTBEAT) return FALSE;
  const L_MUTEX_GUARD guard(RES_NMEASRC_MGR);
  s_bGatewayConnected = TRUE;
  ++s_u32Heartbeats;
  return TRUE;
}

BOOLEAN NMEA2kSource_bDataRefresh(U32 u32Tick) {
  const L_MUTEX_GUARD guard(RES_NMEASRC_MGR);
  if (u32Tick != 0) {
    ++s_u32Refreshes;
    s_u32LastRefresh = u32Tick;
  }
  return TRUE;
}

BOOLEAN NMEA2kSource_bGPSAvailable() {
  const L_MUTEX_GUARD guard(RES_NMEASRC_MGR);
  return s_acSelectedGps[0] != '\0' ? TRUE : FALSE;
}

BOOLEAN NMEA2kSource_bIsSelectedNMEA2kGPS(DATA_ID dataId, const char* pSourceInfo) {
  if (!bIsGpsItem(dataId) || pSourceInfo == nullptr) return FALSE;
  const L_MUTEX_GUARD guard(RES_NMEASRC_MGR);
  return s_acSelectedGps[0] != '\0' && memcmp(s_acSelectedGps, pSourceInfo, TEXT) == 0 ? TRUE : FALSE;
}

BOOLEAN NMEA2kSource_bSaveSource(DATA_ID dataId, const char* pSourceInfo, U32* pu32Index, U8* pu8Instance) {
  if (pSourceInfo == nullptr) return FALSE;
  const bool bGps = bIsGpsItem(dataId);
  bool bNewGps = false;
  U32 u32Slot = 0;
  {
    const L_MUTEX_GUARD guard(RES_NMEASRC_MGR);
    CATEGORY& c = bGps ? s_Gps : s_Other;
    U32 u32Index = u32Find(c, pSourceInfo);
    if (u32Index == 0) {
      if (c.u32Count == SOURCES_PER_CATEGORY) return FALSE;
      memcpy(c.aacText[c.u32Count], pSourceInfo, TEXT);
      u32Index = ++c.u32Count;
      bNewGps = bGps;
      u32Slot = u32Index;
    }
    *pu32Index = u32Index;
    *pu8Instance = 1;
  }
  if (bNewGps && !bSimulating()) {
    // Listed among the network sources, which hand it to the receiver's
    // GPS table; the receiver then chooses again.
    T_ETHERNET_vAddNetSource(pSourceInfo, ETH_MODEL_NMEA2K, dataId, u32Slot, 0, GPS_SOURCE, TRUE);
    T_ETHBCAST_vSwtichGPS();
  }
  return TRUE;
}

BOOLEAN NMEA2kSource_bUpdateData(U32 u32SourceIndex, U8 u8SelectedInstance, DATA_ID dataId, DATA_TYPE dataType,
                                 U32 u32Value) {
  if (u8SelectedInstance == 0) return FALSE;
  const L_MUTEX_GUARD guard(RES_NMEASRC_MGR);
  s_aItems[s_u32Items % NMEA2K_STANDIN_ITEMS] = {u32SourceIndex, u8SelectedInstance, dataId, dataType, u32Value};
  ++s_u32Items;
  return TRUE;
}

void NMEA2kSource_vSelectNMEA2kGPS(const char* pSourceInfo, BOOLEAN) {
  const L_MUTEX_GUARD guard(RES_NMEASRC_MGR);
  if (pSourceInfo == nullptr || u32Find(s_Gps, pSourceInfo) == 0) {
    log_me("Didn't find NMEA2k GPS!");
    return;
  }
  memcpy(s_acSelectedGps, pSourceInfo, TEXT);
}

U32 NMEA2kSource_u32StandInItems() {
  const L_MUTEX_GUARD guard(RES_NMEASRC_MGR);
  return s_u32Items;
}

BOOLEAN NMEA2kSource_bStandInItem(U32 u32Nth, NMEA2K_STANDIN_ITEM* pItem) {
  const L_MUTEX_GUARD guard(RES_NMEASRC_MGR);
  const U32 u32First = s_u32Items > NMEA2K_STANDIN_ITEMS ? s_u32Items - NMEA2K_STANDIN_ITEMS : 0;
  if (u32Nth < u32First || u32Nth >= s_u32Items) return FALSE;
  *pItem = s_aItems[u32Nth % NMEA2K_STANDIN_ITEMS];
  return TRUE;
}

U32 NMEA2kSource_u32StandInHeartbeats() {
  const L_MUTEX_GUARD guard(RES_NMEASRC_MGR);
  return s_u32Heartbeats;
}

U32 NMEA2kSource_u32StandInRefreshes() {
  const L_MUTEX_GUARD guard(RES_NMEASRC_MGR);
  return s_u32Refreshes;
}

void NMEA2kSource_vStandInSelectedGPS(char* pcOut) {
  const L_MUTEX_GUARD guard(RES_NMEASRC_MGR);
  memcpy(pcOut, s_acSelectedGps, TEXT);
  pcOut[TEXT] = '\0';
}

U32 NMEA2kSource_u32StandInGpsSources() {
  const L_MUTEX_GUARD guard(RES_NMEASRC_MGR);
  return s_Gps.u32Count;
}

void NMEA2kSource_vStandInReset() {
  const L_MUTEX_GUARD guard(RES_NMEASRC_MGR);
  s_Gps = {};
  s_Other = {};
  memset(s_acSelectedGps, 0, sizeof s_acSelectedGps);
  s_bGatewayConnected = FALSE;
  s_u32Heartbeats = s_u32Refreshes = s_u32LastRefresh = s_u32Items = 0;
}

TEST_RESET(TEST_RESET_INSTRUMENTS + 20, NMEA2kSource_vStandInReset);
