// Network data sources. Entries come from this unit's sensors, from other
// units' services, from NMEA 2000 GPS sources and from restored choices.
// Each tab keeps its own sorted, doubly linked list of entries taken from
// one fixed pool; entries are only greyed while the unit runs. All state is
// guarded by mutex 82, which is recursive so that nested calls are allowed.
#include "network/t_ethernet_sources.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "accessories/t_temp_standin.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_accessories.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_network.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "platform/t_startup.h"
#include "generated/phrases/g_phrases_t_ethernet_source_phrases.h"
#include "instruments/t_nmea.h"
#include "instruments/t_nmea_setup.h"
#include "n2k/nmea2k_source_standin.h"
#include "network/t_ethbcast.h"
#include "network/t_netmenu.h"
#include "runtime/h_database.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/l_testreset.h"
#include "runtime/l_timer.h"
#include "runtime/language.h"
#include "sonar/t_n_ping.h"
#include "sonar_view/s_transducer.h"

using namespace T_ETHERNET_SOURCE_PHRASES;

namespace {

struct NetSourceMenu {
  U32 numMenuItems;
  NETSOURCE_ITEM* pHeadItem;
  NETSOURCE_ITEM* pTailItem;
};
typedef NetSourceMenu NETSOURCE_MENU;

struct ethTabMenuCtrl {
  U32 typeData;
  U32 u32SelectedValue;
  NETSOURCE_ITEM* pSavedItem;
  BOOLEAN bActive;
};

constexpr U32 POOL_SIZE = ETH_SOURCE_TABS * ETH_SOURCES_PER_TAB;
constexpr U32 ID_MASK = 0xFFFFFFu;
constexpr U32 NO_CHOICE = 0xFFFFFFFFu;
constexpr U32 TEMP_TAB_SHIFT = 30;
constexpr U32 NMEA2K_ID_BASE = 0xFF00u;
constexpr U32 MAX_TRANSDUCER = 18;

constexpr U32 INITIAL_TAB_TYPES[ETH_SOURCE_TABS] = {SONAR_SOURCE_2D, SONAR_SOURCE_PK, SONAR_SOURCE_FK, SONAR_SOURCE_ORB,
                                                    TEMP_SOURCE,     TEMP_SOURCE,     TEMP_SOURCE,     TEMP_SOURCE,
                                                    GPS_SOURCE,      STATUS_SOURCE};

// The keys of each tab's saved choice: its id and its model, columns and type.
constexpr FOURCHARID TAB_FCID[ETH_TAB_STATUS] = {KEY_SN2D, KEY_SNPK, KEY_SNFK, KEY_SORB, KEY_SNT1,
                                                 KEY_SNT2, KEY_SNT3, KEY_SNT4, KEY_SNGP};
constexpr FOURCHARID TAB_INFO[ETH_TAB_STATUS] = {KEY_S0NS, KEY_S1NS, KEY_S2NS, KEY_S3NS, KEY_ST1D,
                                                 KEY_ST2D, KEY_ST3D, KEY_ST4D, KEY_SDNG};
// The 64-byte NMEA 2000 text of a chosen NMEA 2000 GPS, 4 bytes a key.
constexpr FOURCHARID NMEA2K_TEXT_KEYS[16] = {KEY_SNN0, KEY_SNN1, KEY_SNN2, KEY_SNN3, KEY_SNN4, KEY_SNN5,
                                             KEY_SNN6, KEY_SNN7, KEY_SNN8, KEY_SNN9, KEY_SNNA, KEY_SNNB,
                                             KEY_SNNC, KEY_SNND, KEY_SNNF, KEY_SNNG};
constexpr FOURCHARID TRANSDUCER_KEYS[3] = {KEY_YST1, KEY_YST2, KEY_YST3};
constexpr U32 SGPP_NETWORK_GPS = 4;
constexpr U32 SGPP_OWN_EXTERNAL = 6;
constexpr U32 SGPP_OWN_SECOND = 7;
constexpr U32 SGPP_NMEA2K = 10;
constexpr U32 SGPP_AUTO = 13;

NETSOURCE_ITEM s_asPool[POOL_SIZE];
BOOLEAN s_abInUse[POOL_SIZE];
NETSOURCE_MENU s_sourceLists[ETH_SOURCE_TABS];
ethTabMenuCtrl tabCtrl[ETH_SOURCE_TABS];
U8 s_u8ActiveTab = ETH_TAB_STATUS;
U32 s_u32LocalUniqueID = 0;
// Running count behind NMEA 2000 GPS ids; wide, so ids stay unique past 256.
U32 NMEA2k_device_num = 0;
// The last NMEA 2000 status handled per slot (255: all): 0 lost, 1
// connected, 2 none yet. Kept per slot, so that a second source lost after
// a first is greyed too.
constexpr U8 NMEA2K_STATUS_NONE = 2;
U8 s_au8Nmea2kStatus[256];
U32 s_u32Refused = 0;

// Automatic choice of the first sources seen (SSFB): the detection timer on
// semaphore 268 and each kind's deadline in free-running milliseconds (0:
// none); which temperature tab took this unit's sensors by default.
constexpr U32 SSFB_GPS = 0x10;
constexpr U32 s_u32FirstBootSonarSourceMask[4] = {1, 2, 4, 8};
constexpr TICKS DETECT_PERIOD_MS = 1000;
constexpr U32 DETECT_DELAY_MS = 2000;
TIMER_INFO* s_pDetectTimer = nullptr;
BOOLEAN s_bSonarDetectTimerActive = FALSE;
U32 s_u32SonarSourceTimeout[4] = {};
U32 s_u32GPSSourceTimeout = 0;
BOOLEAN s_bAssignedTransTemp = FALSE;
BOOLEAN s_bAssignedAuxTemp = FALSE;
U32 (*s_pfnNow)() = nullptr;

U32 u32NowMs() { return s_pfnNow != nullptr ? s_pfnNow() : H_TICK_u32ReadFreeRunningTimerInMilliSeconds(); }

// The 71 model names, in the order of the model enumeration.
constexpr const char* caNetworkDeviceNames[NET_NAME_ENUM_UNKNOWN] = {
    "MFD 500",    "MFD 500C",   "MFD 560",    "MFD 560C",   "MFD 580",    "MFD 580C",   "MFD 700",    "MFD 700C",
    "MFD 760",    "MFD 760C",   "MFD 780",    "MFD 780C",   "MFD 800",    "MFD 800C",   "MFD 860",    "MFD 860C",
    "MFD 880",    "MFD 880C",   "MFD 900",    "MFD 900C",   "MFD 960",    "MFD 960C",   "MFD 980",    "MFD 980C",
    "MFD 1000",   "MFD 1000C",  "MFD 1060",   "MFD 1060C",  "MFD 1080",   "MFD 1080C",  "MFD 1100",   "MFD 1100C",
    "MFD 1160",   "MFD 1160C",  "MFD 1180",   "MFD 1180C",  "MFD 1200",   "MFD 1200C",  "MFD 1260",   "MFD 1260C",
    "MFD 1280",   "MFD 1280C",  "MFD 1500",   "MFD 1500C",  "MFD 1560",   "MFD 1560C",  "MFD 1580",   "MFD 1580C",
    "Link Box",   "Link Box 2", "Sonar Box",  "Sonar Box 2", "Radar Box",  "Gateway",    "Gateway 2",  "MFD 5 DI",
    "MFD 5 SI",   "MFD 7 DI",   "MFD 7 SI",   "MFD 9 DI",   "MFD 9 SI",   "MFD 10 DI",  "MFD 10 SI",  "MFD 12 DI",
    "MFD 12 SI",  "MFD 15 DI",  "MFD 15 SI",  "MFD 7 GPS",  "MFD 9 GPS",  "MFD 12 GPS", "MFD 15 GPS",
};
static_assert(sizeof(caNetworkDeviceNames) / sizeof(caNetworkDeviceNames[0]) == 71);

BOOLEAN bFetchValid(FOURCHARID id, U32* pu32) {
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchU32(id, pu32, &bValid) && bValid ? TRUE : FALSE;
}

// A tab's saved choice: both keys valid and other than "none".
BOOLEAN bHasSavedChoice(U8 u8Tab) {
  U32 u32Id = NO_CHOICE, u32Info = NO_CHOICE;
  return bFetchValid(TAB_FCID[u8Tab], &u32Id) && bFetchValid(TAB_INFO[u8Tab], &u32Info) && u32Id != NO_CHOICE &&
                 u32Info != NO_CHOICE
             ? TRUE
             : FALSE;
}

void vCopyText(char* pcDest, size_t nDest, const char* pcSrc) {
  (void)std::snprintf(pcDest, nDest, "%s", pcSrc != nullptr ? pcSrc : "");
}

BOOLEAN bIsSonar(U32 eType) { return eType <= SONAR_SOURCE_ORB ? TRUE : FALSE; }

// Side-looking entries are listed where down-looking ones are.
U32 u32ListedType(U32 eType) { return eType == SONAR_SOURCE_FK ? static_cast<U32>(SONAR_SOURCE_PK) : eType; }

BOOLEAN bSameId(U32 a, U32 b) { return (a & ID_MASK) == (b & ID_MASK) ? TRUE : FALSE; }

void vSetColumnTexts(NETSOURCE_ITEM* p, U32 u32Lang) {
  if (p->eModel == ETH_MODEL_NMEA2K) {
    vCopyText(p->col3Str, sizeof(p->col3Str), PHRASE_SOURCE_NMEA2K[u32Lang]);
    vCopyText(p->col4Str, sizeof(p->col4Str), PHRASE_SOURCE_FIX[u32Lang]);
    return;
  }
  vCopyText(p->modelStr, sizeof(p->modelStr), T_ETHERNET_vGetModelFromEnum(p->eModel));
  if (bIsSonar(p->eType)) {
    const U8 u8Xdcr = static_cast<U8>(p->eCol3Val <= MAX_TRANSDUCER ? p->eCol3Val : 0);
    const PHRASE* pName = S_TRANSDUCER_pasGetTransducerName(u8Xdcr);
    vCopyText(p->col3Str, sizeof(p->col3Str), pName != nullptr ? (*pName)[u32Lang] : "");
    vCopyText(p->col4Str, sizeof(p->col4Str),
              p->eCol4Val != 0 ? S_TRANSDUCER_pbyteGetFrequencyString(u8Xdcr, static_cast<U8>(p->eType))
                               : PHRASE_SOURCE_NONE[u32Lang]);
  } else if (p->eType == TEMP_SOURCE) {
    vCopyText(p->col3Str, sizeof(p->col3Str),
              (p->eCol3Val == 0 ? PHRASE_SOURCE_TRANSDUCER : PHRASE_SOURCE_AUX_TEMPERATURE)[u32Lang]);
    p->col4Str[0] = '\0';
  } else if (p->eType == GPS_SOURCE) {
    vCopyText(p->col3Str, sizeof(p->col3Str), (p->eCol3Val == 1 ? PHRASE_SOURCE_INTERNAL : PHRASE_SOURCE_EXTERNAL)[u32Lang]);
    const char* const* ppcFix = T_NMEA_pFixTypeFromEnum(static_cast<GPSFixType>(p->eCol4Val));
    vCopyText(p->col4Str, sizeof(p->col4Str), ppcFix != nullptr ? ppcFix[u32Lang] : "");
  } else {
    p->col3Str[0] = '\0';
    p->col4Str[0] = '\0';
  }
}

NETSOURCE_ITEM* psAlloc() {
  for (U32 i = 0; i < POOL_SIZE; ++i) {
    if (!s_abInUse[i]) {
      s_abInUse[i] = TRUE;
      s_asPool[i] = NETSOURCE_ITEM{};
      return &s_asPool[i];
    }
  }
  return nullptr;
}

void vFree(NETSOURCE_ITEM* p) { s_abInUse[p - s_asPool] = FALSE; }

// Sorted by name (13-byte compare, ascending), equal names by third column
// value descending.
BOOLEAN bSortsBefore(const NETSOURCE_ITEM* a, const NETSOURCE_ITEM* b) {
  const int n = std::memcmp(a->sourceName, b->sourceName, sizeof(a->sourceName));
  if (n != 0) return n < 0 ? TRUE : FALSE;
  return a->eCol3Val > b->eCol3Val ? TRUE : FALSE;
}

void vLinkSorted(NETSOURCE_MENU* pList, NETSOURCE_ITEM* pNew) {
  NETSOURCE_ITEM* pAt = pList->pHeadItem;
  while (pAt != nullptr && !bSortsBefore(pNew, pAt)) pAt = pAt->pNextItem;
  pNew->pNextItem = pAt;
  pNew->pPrevItem = pAt != nullptr ? pAt->pPrevItem : pList->pTailItem;
  if (pNew->pPrevItem != nullptr) {
    pNew->pPrevItem->pNextItem = pNew;
  } else {
    pList->pHeadItem = pNew;
  }
  if (pAt != nullptr) {
    pAt->pPrevItem = pNew;
  } else {
    pList->pTailItem = pNew;
  }
  ++pList->numMenuItems;
}

// The name of this unit: SUN0-SUN2.
void vThisUnitName(char* pcOut) { T_ETHERNET_vGetUnitName(pcOut, THIS_UNIT_NAME); }

// Splits an NMEA 2000 source text: model (second line) and name (third
// line), each at most 12 characters; FALSE without two newlines within the
// text's 64 bytes.
BOOLEAN bSplitNmea2kText(const char* pcText, NETSOURCE_ITEM* p) {
  char acText[ETH_NMEA2K_TEXT];
  std::memcpy(acText, pcText, sizeof(acText));
  const char* pEnd = acText + sizeof(acText);
  const char* pFirst = static_cast<const char*>(std::memchr(acText, '\n', sizeof(acText)));
  if (pFirst == nullptr) return FALSE;
  const char* pSecond = static_cast<const char*>(std::memchr(pFirst + 1, '\n', static_cast<size_t>(pEnd - pFirst - 1)));
  if (pSecond == nullptr) return FALSE;
  const size_t nModel = std::min<size_t>(static_cast<size_t>(pSecond - pFirst - 1), ETH_NAME_LENGTH);
  std::memcpy(p->modelStr, pFirst + 1, nModel);
  p->modelStr[nModel] = '\0';
  const char* pName = pSecond + 1;
  size_t nName = 0;
  while (pName + nName < pEnd && nName < ETH_NAME_LENGTH && pName[nName] != '\0' && pName[nName] != '\n') ++nName;
  std::memcpy(p->sourceName, pName, nName);
  p->sourceName[nName] = '\0';
  std::memcpy(p->nmea2kSourceInfo, acText, sizeof(acText));
  p->nmea2kSourceInfo[sizeof(p->nmea2kSourceInfo) - 1] = '\0';
  return TRUE;
}

// Finds the entry the new one duplicates or replaces (step through entries
// of the same id; sonar of the same type matches on the id alone).
NETSOURCE_ITEM* psMatch(const NETSOURCE_MENU* pList, const NETSOURCE_ITEM* pNew, ETH_ITEM_MATCH* peMatch) {
  for (NETSOURCE_ITEM* p = pList->pHeadItem; p != nullptr; p = p->pNextItem) {
    if (p->eModel == ETH_MODEL_NMEA2K || !bSameId(p->id, pNew->id)) continue;
    if (p->eCol3Val == pNew->eCol3Val) {
      *peMatch = ETH_DUPLICATE;
      return p;
    }
    if (bIsSonar(p->eType) && p->eType == pNew->eType) {
      *peMatch = ETH_REPLACEMENT;
      return p;
    }
  }
  *peMatch = ETH_DIFFERENT;
  return nullptr;
}

// Copies the values of a refreshed source into its entry, which keeps its
// place, links and selection.
void vRefresh(NETSOURCE_ITEM* pOld, const NETSOURCE_ITEM* pNew) {
  std::memcpy(pOld->sourceName, pNew->sourceName, sizeof(pOld->sourceName));
  std::memcpy(pOld->modelStr, pNew->modelStr, sizeof(pOld->modelStr));
  std::memcpy(pOld->col3Str, pNew->col3Str, sizeof(pOld->col3Str));
  std::memcpy(pOld->col4Str, pNew->col4Str, sizeof(pOld->col4Str));
  pOld->eModel = pNew->eModel;
  pOld->eCol3Val = pNew->eCol3Val;
  pOld->eCol4Val = pNew->eCol4Val;
  pOld->eType = pNew->eType;
  if (pOld->bGrayed && !pNew->bGrayed) pOld->bGrayed = FALSE;
}

// The temperature tabs in use: as many as tab 4 lists sources, at least up
// to the highest with a saved choice, never fewer than before, at most 4.
// A tab that comes into use without a saved choice takes its default.
void vUpdateTempTabCount() {
  U32 u32Count = std::min(s_sourceLists[ETH_TAB_TEMP1].numMenuItems, ETH_TEMP_TABS);
  for (U32 i = 0; i < ETH_TEMP_TABS; ++i) {
    if (bHasSavedChoice(static_cast<U8>(ETH_TAB_TEMP1 + i))) u32Count = std::max(u32Count, i + 1);
  }
  U32 u32Old = 0;
  (void)H_DATABASE_bFetchU32(KEY_ITMC, &u32Old);
  u32Old = std::min(u32Old, ETH_TEMP_TABS);
  u32Count = std::max(u32Count, u32Old);
  for (U32 i = u32Old; i < u32Count; ++i) {
    if (!bHasSavedChoice(static_cast<U8>(ETH_TAB_TEMP1 + i))) T_ETHERNET_vSetDefaultTemp(static_cast<U8>(ETH_TAB_TEMP1 + i));
  }
  (void)H_DATABASE_bUpdateValueU32(KEY_ITMC, u32Count, P_NORMAL);
}

void vStopDetection() {
  if (s_pDetectTimer != nullptr) (void)L_TIMER_Stop(s_pDetectTimer);
  s_bSonarDetectTimerActive = FALSE;
}

// Each tab's type, no choice, and only the status tab shown.
void vInitTabs() {
  for (U32 t = 0; t < ETH_SOURCE_TABS; ++t) {
    tabCtrl[t] = ethTabMenuCtrl{INITIAL_TAB_TYPES[t], NO_CHOICE, nullptr, static_cast<BOOLEAN>(t == ETH_TAB_STATUS)};
  }
}

void vReset() {
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  for (U32 i = 0; i < POOL_SIZE; ++i) s_abInUse[i] = FALSE;
  for (NETSOURCE_MENU& list : s_sourceLists) list = NETSOURCE_MENU{0, nullptr, nullptr};
  vInitTabs();
  s_u8ActiveTab = ETH_TAB_STATUS;
  s_u32LocalUniqueID = 0;
  NMEA2k_device_num = 0;
  std::memset(s_au8Nmea2kStatus, NMEA2K_STATUS_NONE, sizeof s_au8Nmea2kStatus);
  s_u32Refused = 0;
  vStopDetection();
  if (s_pDetectTimer != nullptr) (void)L_TIMER_Release(s_pDetectTimer);
  s_pDetectTimer = nullptr;
  std::fill(std::begin(s_u32SonarSourceTimeout), std::end(s_u32SonarSourceTimeout), 0u);
  s_u32GPSSourceTimeout = 0;
  s_bAssignedTransTemp = FALSE;
  s_bAssignedAuxTemp = FALSE;
  s_pfnNow = nullptr;
}

struct SourcesInit {
  SourcesInit() {
    vInitTabs();
    std::memset(s_au8Nmea2kStatus, NMEA2K_STATUS_NONE, sizeof s_au8Nmea2kStatus);
  }
} s_sInit;

// The saved NMEA 2000 GPS text (the 16 SNN keys, first byte least
// significant) while SGPD says one is saved.
BOOLEAN bSavedNmea2kText(char acText[ETH_NMEA2K_TEXT]) {
  BOOLEAN bSaved = FALSE;
  if (!H_DATABASE_bFetchBoolean(KEY_SGPD, &bSaved) || !bSaved) return FALSE;
  for (U32 k = 0; k < 16; ++k) {
    U32 u32 = 0;
    if (!bFetchValid(NMEA2K_TEXT_KEYS[k], &u32)) return FALSE;
    for (U32 i = 0; i < 4; ++i) acText[4 * k + i] = static_cast<char>(u32 >> (8 * i));
  }
  return TRUE;
}

void vWriteNmea2kText(const char* pcText) {
  const U8* pb = reinterpret_cast<const U8*>(pcText);
  for (U32 k = 0; k < 16; ++k, pb += 4) {
    const U32 u32 = pb[0] | static_cast<U32>(pb[1]) << 8 | static_cast<U32>(pb[2]) << 16 | static_cast<U32>(pb[3]) << 24;
    (void)H_DATABASE_bUpdateValueU32(NMEA2K_TEXT_KEYS[k], u32, P_NORMAL);
  }
}

// The NMEA 2000 GPS of the text becomes the unit's GPS: its text saved, the
// NMEA 2000 side and the receiver's table told, the NMEA task fed from it.
// Mutex 82 is held; the NMEA 2000 side takes 95 after it, never before.
void vSelectNmea2kGps(const char* pcText) {
  vWriteNmea2kText(pcText);
  NMEA2kSource_vSelectNMEA2kGPS(pcText, TRUE);
  T_ETHBCAST_vSwtichGPS();
  U_NMEA_Adaptor_vUnregisterToNMEA2kView(0);
  (void)H_DATABASE_bUpdateValueBoolean(KEY_SGPD, TRUE, P_NORMAL);
  (void)H_DATABASE_bUpdateValueU32(KEY_SGPP, SGPP_NMEA2K, P_NORMAL);
}

// A new entry of a kind that SSFB still chooses automatically is armed, and
// the kind's bit cleared.
void vApplyFirstBootRule(const NETSOURCE_ITEM* p) {
  U32 u32Ssfb = 0;
  if (!bFetchValid(KEY_SSFB, &u32Ssfb)) return;
  U32 u32Bit = 0;
  if (bIsSonar(p->eType)) {
    u32Bit = s_u32FirstBootSonarSourceMask[p->eType];
  } else if (p->eType == GPS_SOURCE) {
    u32Bit = SSFB_GPS;
  }
  if ((u32Ssfb & u32Bit) == 0) return;
  T_ETHERNET_vHandleNetworkSource(p);
  (void)H_DATABASE_bUpdateValueU32(KEY_SSFB, u32Ssfb & ~u32Bit, P_NORMAL);
}

// A source of a kind appeared while the kind's tab had no source left when
// its last one was lost: the tab's "not found" dialog is shown afresh, also
// when the lost one was answered, and offers the new source.
void vShowNotFoundIfNoneWasLeft(U32 eType) {
  U8 u8Tab = ETH_TAB_GPS;
  DIALOG_TYPE_ENUM eDialog = DIA_GPS_SOURCE_NOT_FOUND;
  if (bIsSonar(eType)) {
    u8Tab = static_cast<U8>(eType);
    eDialog = static_cast<DIALOG_TYPE_ENUM>(DIA_SONAR_2D_SOURCE_NOT_FOUND + eType);
  } else if (eType != GPS_SOURCE) {
    return;
  }
  if (!T_ETHERNET_bNoSourceActive(u8Tab)) return;
  T_ETHERNET_vDismissDialogByMessage(eDialog);
  T_ETHERNET_vShowDialog(eDialog, NO_CHOICE);
  T_ETHERNET_vClearNoSourceActive(u8Tab);
}

}  // namespace

const char* T_ETHERNET_vGetModelFromEnum(U32 u32Model) {
  return u32Model < NET_NAME_ENUM_UNKNOWN ? caNetworkDeviceNames[u32Model]
                                          : LANGUAGE_pcText(PHRASE_SOURCE_UNKNOWN_MODEL);
}

void T_ETHERNET_vSetLocalUniqueId(U32 u32Id) {
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  s_u32LocalUniqueID = u32Id & ID_MASK;
}

void T_ETHERNET_vAddNetSource(const char* pcName, U32 u32ModelName, U32 u32Col3Val, U32 u32Col4Val, U32 u32UniqueID,
                              NET_SOURCE_TYPE eType, BOOLEAN bSaved) {
  if (pcName == nullptr || eType >= INVALID_SOURCE) return;
  const BOOLEAN bNmea2k = u32ModelName == ETH_MODEL_NMEA2K ? TRUE : FALSE;
  const U32 u32Lang = nCurrentLanguage();

  // The entry as it would be listed; each tab takes its own copy.
  NETSOURCE_ITEM sNew{};
  if (bNmea2k) {
    if (u32Col3Val == 0) return;
    if (!bSplitNmea2kText(pcName, &sNew)) {
      log_me("Wrong source: %d,%d,%d\n", static_cast<int>(u32Col3Val), static_cast<int>(u32Col4Val),
             static_cast<int>(u32UniqueID));
      const L_MUTEX_GUARD guard(RES_NET_DIALOG);
      ++s_u32Refused;
      return;
    }
    sNew.eModel = ETH_MODEL_NMEA2K;
    sNew.eCol3Val = ETH_MODEL_NMEA2K;
    sNew.eCol4Val = u32Col4Val;
    // The saved NMEA 2000 GPS seen again is chosen again.
    char acSaved[ETH_NMEA2K_TEXT];
    sNew.bSelected = bSavedNmea2kText(acSaved) && std::memcmp(acSaved, sNew.nmea2kSourceInfo, sizeof acSaved) == 0
                         ? TRUE
                         : FALSE;
  } else {
    sNew.eModel = u32ModelName > NET_NAME_ENUM_UNKNOWN ? NET_NAME_ENUM_UNKNOWN : u32ModelName;
    sNew.eCol3Val = u32Col3Val;
    sNew.eCol4Val = u32Col4Val;
    sNew.bGrayed = bSaved;
  }
  sNew.eType = eType;

  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  if (!bNmea2k) {
    if ((u32UniqueID & ID_MASK) == s_u32LocalUniqueID && s_u32LocalUniqueID != 0) {
      vThisUnitName(sNew.sourceName);
    } else {
      std::memcpy(sNew.sourceName, pcName, strnlen(pcName, ETH_NAME_LENGTH));
    }
  }
  vSetColumnTexts(&sNew, u32Lang);

  BOOLEAN bInserted = FALSE;
  BOOLEAN bAppeared = FALSE;  // an entry was listed or un-greyed as present
  NETSOURCE_ITEM* pFirstInserted = nullptr;
  for (U8 t = 0; t < ETH_TAB_STATUS; ++t) {
    if (tabCtrl[t].typeData != u32ListedType(eType)) continue;
    NETSOURCE_MENU* pList = &s_sourceLists[t];
    NETSOURCE_ITEM sTab = sNew;
    sTab.id = u32UniqueID;
    if (eType == TEMP_SOURCE) sTab.id = (u32UniqueID & ~(3u << TEMP_TAB_SHIFT)) | (static_cast<U32>(t - ETH_TAB_TEMP1) << TEMP_TAB_SHIFT);
    if (!bNmea2k) {
      ETH_ITEM_MATCH eMatch = ETH_DIFFERENT;
      NETSOURCE_ITEM* pOld = psMatch(pList, &sTab, &eMatch);
      if (pOld != nullptr) {
        const BOOLEAN bSame = std::memcmp(pOld->sourceName, sTab.sourceName, sizeof(pOld->sourceName)) == 0 &&
                              std::strcmp(pOld->col4Str, sTab.col4Str) == 0 &&
                              (eType != GPS_SOURCE || pOld->eCol4Val == sTab.eCol4Val);
        const BOOLEAN bWasGrey = pOld->bGrayed;
        if (eMatch == ETH_DUPLICATE && bSame) {
          if (pOld->bGrayed && !sTab.bGrayed) pOld->bGrayed = FALSE;
        } else {
          vRefresh(pOld, &sTab);
          if (pOld->bSelected) T_ETHERNET_vSaveNetSource(t);
        }
        if (bWasGrey && !pOld->bGrayed) bAppeared = TRUE;
        continue;
      }
    }
    if (pList->numMenuItems >= ETH_SOURCES_PER_TAB) {
      ++s_u32Refused;
      continue;
    }
    NETSOURCE_ITEM* pItem = psAlloc();
    if (pItem == nullptr) {
      ++s_u32Refused;
      continue;
    }
    *pItem = sTab;
    if (bNmea2k) pItem->id = NMEA2K_ID_BASE + NMEA2k_device_num++;
    if (pItem->bSelected) {
      for (NETSOURCE_ITEM* p = pList->pHeadItem; p != nullptr; p = p->pNextItem) p->bSelected = FALSE;
      tabCtrl[t].u32SelectedValue = pItem->id;
      tabCtrl[t].pSavedItem = pItem;
    }
    vLinkSorted(pList, pItem);
    bInserted = TRUE;
    if (!pItem->bGrayed) bAppeared = TRUE;
    if (pFirstInserted == nullptr) pFirstInserted = pItem;
  }

  if (bNmea2k && bInserted) {
    T_ETHBCAST_vAddGPSinfo(sNew.nmea2kSourceInfo, U_ETHBCAST_u32Serial(sNew.nmea2kSourceInfo),
                           static_cast<U8>(u32Col4Val));
    if (sNew.bSelected) vSelectNmea2kGps(sNew.nmea2kSourceInfo);
  }
  if (pFirstInserted != nullptr) {
    vApplyFirstBootRule(pFirstInserted);
    U32 u32Mac = 0;
    if (bIsSonar(eType) && bFetchValid(KEY_SMAC, &u32Mac) && bSameId(u32UniqueID, u32Mac) &&
        !T_STARTUP_bIsSonarTransducerDetected()) {
      T_ETHERNET_vDeleteNetSource(u32UniqueID, u32Col3Val, eType);
      bAppeared = FALSE;
    }
  }
  if (bAppeared) vShowNotFoundIfNoneWasLeft(eType);
  if (eType == TEMP_SOURCE) vUpdateTempTabCount();
  T_ETHERNET_vUpdateNetworkSourceTabs(eType);
}

void T_ETHERNET_vDeleteNetSource(U32 u32UniqueId, U32 u32IntExt, U32 u32Type) {
  if (u32Type >= INVALID_SOURCE) return;
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  for (U8 t = 0; t < ETH_TAB_STATUS; ++t) {
    if (tabCtrl[t].typeData != u32ListedType(u32Type)) continue;
    for (NETSOURCE_ITEM* p = s_sourceLists[t].pHeadItem; p != nullptr; p = p->pNextItem) {
      if (bSameId(p->id, u32UniqueId) && p->eCol3Val == u32IntExt && p->eType == u32Type) {
        p->bGrayed = TRUE;
        break;
      }
    }
  }
  T_ETHERNET_vUpdateNetworkSourceTabs(static_cast<NET_SOURCE_TYPE>(u32Type));
}

void T_ETHERNET_vNetsourceConnected(U32 u32fcid, U32 u32Mac) {
  const FOURCHARID* pKey = std::find(std::begin(TAB_FCID), std::end(TAB_FCID), u32fcid);
  if (pKey == std::end(TAB_FCID)) return;
  const U8 u8Tab = static_cast<U8>(pKey - std::begin(TAB_FCID));
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  const U32 u32Id = u32Mac == 0xFFFFFFFFu ? s_u32LocalUniqueID : u32Mac;
  for (NETSOURCE_ITEM* p = s_sourceLists[u8Tab].pHeadItem; p != nullptr; p = p->pNextItem) {
    if (bSameId(p->id, u32Id)) p->bGrayed = FALSE;
  }
}

NETSOURCE_ITEM* T_ETHERNET_psFindItem(U8 u8Index, U32 u32Id, U32 u32Col3Val) {
  if (u8Index >= ETH_SOURCE_TABS) return nullptr;
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  for (NETSOURCE_ITEM* p = s_sourceLists[u8Index].pHeadItem; p != nullptr; p = p->pNextItem) {
    if (bSameId(p->id, u32Id) && (bIsSonar(p->eType) || p->eCol3Val == u32Col3Val)) return p;
  }
  return nullptr;
}

void T_ETHERNET_vUpdateNetworkSourceTabs(NET_SOURCE_TYPE eType) {
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  const U32 u32List = eType == GPS_SOURCE ? ETH_TAB_GPS : (eType == TEMP_SOURCE ? ETH_TAB_TEMP1 : static_cast<U32>(eType));
  if (u32List >= ETH_SOURCE_TABS) return;
  U32 u32Count = s_sourceLists[u32List].numMenuItems;
  if (u32Count > ETH_TEMP_TABS) u32Count = ETH_TEMP_TABS;
  auto vShow = [](U8 u8Tab, BOOLEAN bShow) {
    tabCtrl[u8Tab].bActive = bShow;
    if (!bShow && s_u8ActiveTab == u8Tab) s_u8ActiveTab = ETH_TAB_STATUS;
  };
  const BOOLEAN bAny = u32Count != 0 ? TRUE : FALSE;
  switch (static_cast<U32>(eType)) {
    case SONAR_SOURCE_2D:
      vShow(ETH_TAB_2D, bAny);
      break;
    case SONAR_SOURCE_PK:
      vShow(ETH_TAB_ADVANCED, bAny);
      break;
    case GPS_SOURCE:
      vShow(ETH_TAB_GPS, bAny);
      break;
    case TEMP_SOURCE:
      for (U32 i = 0; i < ETH_TEMP_TABS; ++i) vShow(static_cast<U8>(ETH_TAB_TEMP1 + i), i < u32Count ? TRUE : FALSE);
      break;
    default:
      break;
  }
  tabCtrl[ETH_TAB_STATUS].bActive = TRUE;
}

void T_ETHERNET_vHandleNMEA2kNetSourceStatus(BOOLEAN bConnected, U8 u8Col4) {
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  const U8 u8State = bConnected ? 1 : 0;
  if (s_au8Nmea2kStatus[u8Col4] == u8State) return;
  s_au8Nmea2kStatus[u8Col4] = u8State;
  if (u8Col4 == 255) std::memset(s_au8Nmea2kStatus, u8State, sizeof s_au8Nmea2kStatus);
  for (U8 t = 0; t < ETH_TAB_STATUS; ++t) {
    if (tabCtrl[t].typeData != GPS_SOURCE) continue;
    for (NETSOURCE_ITEM* p = s_sourceLists[t].pHeadItem; p != nullptr; p = p->pNextItem) {
      if (p->eModel != ETH_MODEL_NMEA2K || (u8Col4 != 255 && p->eCol4Val != u8Col4)) continue;
      p->bGrayed = bConnected ? FALSE : TRUE;
      if (!p->bSelected) continue;
      if (bConnected) {
        U_NMEA_Adaptor_vUnregisterToNMEA2kView(0);
      } else {
        U_NMEA_Adaptor_vRegisterToNMEA2kView(0, 0);
      }
    }
    break;
  }
}

void T_ETHERNET_vRemoveAllNetSources() {
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  for (U8 t = 0; t < ETH_TAB_STATUS; ++t) {
    NETSOURCE_ITEM* p = s_sourceLists[t].pHeadItem;
    while (p != nullptr) {
      NETSOURCE_ITEM* pNext = p->pNextItem;
      vFree(p);
      p = pNext;
    }
    s_sourceLists[t] = NETSOURCE_MENU{0, nullptr, nullptr};
    tabCtrl[t].u32SelectedValue = NO_CHOICE;
    tabCtrl[t].pSavedItem = nullptr;
  }
}

void T_ETHERNET_vRefreshSourceTexts() {
  const U32 u32Lang = nCurrentLanguage();
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  for (U8 t = 0; t < ETH_SOURCE_TABS; ++t) {
    for (NETSOURCE_ITEM* p = s_sourceLists[t].pHeadItem; p != nullptr; p = p->pNextItem) vSetColumnTexts(p, u32Lang);
  }
}

namespace {

void vClearMaskBit(FOURCHARID id, U32 u32Bit) {
  U32 u32 = 0;
  if (H_DATABASE_bFetchU32(id, &u32) && (u32 & u32Bit) != 0) (void)H_DATABASE_bUpdateValueU32(id, u32 & ~u32Bit, P_NORMAL);
}

void vWriteName(const char* pcName, U8 u8Tab) {
  T_ETHERNET_vSetUnitName(pcName, static_cast<ETH_SAVED_NAME_PREFIX>(u8Tab), P_NORMAL);
}

void vForgetChoice(U8 u8Tab) {
  (void)H_DATABASE_bUpdateValueU32(TAB_FCID[u8Tab], NO_CHOICE, P_NORMAL);
  (void)H_DATABASE_bUpdateValueU32(TAB_INFO[u8Tab], NO_CHOICE, P_NORMAL);
  tabCtrl[u8Tab].u32SelectedValue = NO_CHOICE;
  tabCtrl[u8Tab].pSavedItem = nullptr;
}

}  // namespace

void T_ETHERNET_vSaveNetSource(U8 u8Tab) {
  if (u8Tab >= ETH_TAB_STATUS) return;
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  NETSOURCE_ITEM* p = s_sourceLists[u8Tab].pHeadItem;
  while (p != nullptr && !p->bSelected) p = p->pNextItem;
  if (p == nullptr) {
    vForgetChoice(u8Tab);
    return;
  }
  U32 u32Mac = 0;
  const BOOLEAN bMac = bFetchValid(KEY_SMAC, &u32Mac);
  U32 u32Info = p->eModel * 0x1000000u + (p->eCol3Val & 0xFF) * 0x10000u + (p->eCol4Val & 0xFF) * 0x100u + p->eType;
  if (p->eModel == ETH_MODEL_NMEA2K) {
    u32Info = 0xFF000000u + (p->eCol4Val & 0xFF) * 0x100u + INVALID_SOURCE;
    vSelectNmea2kGps(p->nmea2kSourceInfo);
  } else if (p->eType == GPS_SOURCE) {
    (void)H_DATABASE_bUpdateValueU32(KEY_SNGP, p->id, P_NORMAL);
    U_NMEA_Adaptor_vRegisterToNMEA2kView(0, 0);
    (void)H_DATABASE_bUpdateValueBoolean(KEY_SGPD, FALSE, P_NORMAL);
    U32 u32Sgpp = SGPP_AUTO;
    if (bMac) {
      if (bSameId(p->id, u32Mac)) {
        u32Sgpp = SGPP_OWN_EXTERNAL;
      } else if (bSameId(p->id, u32Mac + 0x1000000u) && (p->id & 0x1000000u) != 0) {
        u32Sgpp = SGPP_OWN_SECOND;
      } else {
        u32Sgpp = SGPP_NETWORK_GPS;
      }
    }
    char acOwn[ETH_NAME_LENGTH + 1];
    vThisUnitName(acOwn);
    if (std::strcmp(acOwn, p->sourceName) != 0) u32Sgpp = SGPP_NETWORK_GPS;
    (void)H_DATABASE_bUpdateValueU32(KEY_SGPP, u32Sgpp, P_NORMAL);
    T_ETHBCAST_vSwtichGPS();
  } else {
    (void)H_DATABASE_bUpdateValueU32(TAB_FCID[u8Tab], p->id, P_NORMAL);
  }
  vWriteName(p->sourceName, u8Tab);
  (void)H_DATABASE_bUpdateValueU32(TAB_INFO[u8Tab], u32Info, P_NORMAL);
  tabCtrl[u8Tab].u32SelectedValue = p->id;
  tabCtrl[u8Tab].pSavedItem = p;
}

BOOLEAN T_ETHERNET_bSelectNetSource(S32 s32Tab, NETSOURCE_ITEM* pTarget, BOOLEAN bUserPressed) {
  if (s32Tab < 0 || s32Tab >= static_cast<S32>(ETH_TAB_STATUS) || pTarget == nullptr) return FALSE;
  const U8 u8Tab = static_cast<U8>(s32Tab);
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  U32 u32Mac = 0;
  const BOOLEAN bMac = bFetchValid(KEY_SMAC, &u32Mac);
  NETSOURCE_MENU* pList = &s_sourceLists[u8Tab];
  if (pList->pHeadItem == nullptr) return FALSE;
  if (pTarget->eType == SONAR_SOURCE_PK || pTarget->eType == SONAR_SOURCE_FK) tabCtrl[u8Tab].typeData = pTarget->eType;
  const U32 u32TabType = tabCtrl[u8Tab].typeData;
  const BOOLEAN bSonarTab = bIsSonar(u32TabType);
  enum { NONE, CHANGE, LOCAL, NETWORK } eChange = NONE;
  NETSOURCE_ITEM* pClear = nullptr;
  NETSOURCE_ITEM* pChosen = nullptr;
  for (NETSOURCE_ITEM* p = pList->pHeadItem; p != nullptr; p = p->pNextItem) {
    if (p != pTarget) {
      p->bSelected = FALSE;
      continue;
    }
    if (p->bSelected) {
      if (bUserPressed) pClear = p;
      continue;
    }
    p->bSelected = TRUE;
    pChosen = p;
    if (!bSonarTab) {
      eChange = CHANGE;
    } else if (bMac && bSameId(p->id, u32Mac)) {
      eChange = LOCAL;
    } else if (p->bGrayed) {
      eChange = CHANGE;
    } else {
      eChange = NETWORK;
    }
  }
  if (eChange == NONE && pClear == nullptr) return FALSE;
  if (pClear != nullptr) {
    if (u8Tab == ETH_TAB_GPS) (void)H_DATABASE_bUpdateValueU32(KEY_SGPP, SGPP_AUTO, P_NORMAL);
    pClear->bSelected = FALSE;
    if (bSonarTab) {
      const U32 u32Bit = 1u << u32TabType;
      vClearMaskBit(bMac && bSameId(pClear->id, u32Mac) ? static_cast<FOURCHARID>(KEY_ELPM)
                                                       : static_cast<FOURCHARID>(KEY_ENPM),
                    u32Bit);
      if (u32TabType < 3) (void)H_DATABASE_bUpdateValueU32(TRANSDUCER_KEYS[u32TabType], 0, P_NORMAL);
    }
    vForgetChoice(u8Tab);
    return TRUE;
  }
  if (eChange == NETWORK && S_TRANSDUCER_bIsRotating(pChosen->eCol3Val)) return TRUE;
  T_ETHERNET_vSaveNetSource(u8Tab);
  if (eChange == LOCAL && T_STARTUP_bIsSonarTransducerDetected()) {
    (void)T_N_PING_vSwitchToLocalSonar(static_cast<U16>(u32TabType));
  } else if (eChange == NETWORK) {
    // A peer's transducer outside the known ids never reaches the sonar.
    if (pChosen->eCol3Val <= MAX_TRANSDUCER) {
      T_N_PING_vSwitchToNetworkSonar(static_cast<U16>(u32TabType), pChosen->eCol3Val, pChosen->id);
    }
  }
  if (bSonarTab && u32TabType < 3) {
    (void)H_DATABASE_bUpdateValueU32(TRANSDUCER_KEYS[u32TabType], pChosen->bGrayed ? 0 : pChosen->eCol3Val, P_NORMAL);
  }
  return TRUE;
}

BOOLEAN T_ETHERNET_bToggleNetSource(S32 s32Tab, NETSOURCE_ITEM* pTarget) {
  if (s32Tab < 0 || s32Tab >= static_cast<S32>(ETH_TAB_STATUS) || pTarget == nullptr) return FALSE;
  const U8 u8Tab = static_cast<U8>(s32Tab);
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  U32 u32Mac = 0;
  const BOOLEAN bMac = bFetchValid(KEY_SMAC, &u32Mac);
  const U32 u32TabType = tabCtrl[u8Tab].typeData;
  BOOLEAN bFound = FALSE;
  for (NETSOURCE_ITEM* p = s_sourceLists[u8Tab].pHeadItem; p != nullptr; p = p->pNextItem) {
    if (p != pTarget) {
      p->bSelected = FALSE;
      continue;
    }
    bFound = TRUE;
    p->bSelected = p->bSelected ? FALSE : TRUE;
    if (!bIsSonar(u32TabType)) continue;
    const U32 u32Bit = 1u << u32TabType;
    const BOOLEAN bOwn = bMac && bSameId(p->id, u32Mac) ? TRUE : FALSE;
    const FOURCHARID idOrigin = bOwn ? static_cast<FOURCHARID>(KEY_ELPM) : static_cast<FOURCHARID>(KEY_ENPM);
    if (p->bSelected) {
      const FOURCHARID idOther = bOwn ? static_cast<FOURCHARID>(KEY_ENPM) : static_cast<FOURCHARID>(KEY_ELPM);
      U32 u32 = 0;
      (void)H_DATABASE_bFetchU32(idOrigin, &u32);
      (void)H_DATABASE_bUpdateValueU32(idOrigin, u32 | u32Bit, P_NORMAL);
      vClearMaskBit(idOther, u32Bit);
    } else {
      vClearMaskBit(idOrigin, u32Bit);
    }
  }
  if (bFound) T_ETHERNET_vSaveNetSource(u8Tab);
  return bFound;
}

BOOLEAN T_ETHERNET_bSetNetSource(NET_SOURCE_TYPE eType, U32 u32Index, U32 u32UniqueID, U32 u32Col3) {
  U8 u8Tab = 0;
  if (bIsSonar(eType)) {
    u8Tab = static_cast<U8>(eType);
  } else if (eType == TEMP_SOURCE && u32Index < ETH_TEMP_TABS) {
    u8Tab = static_cast<U8>(ETH_TAB_TEMP1 + u32Index);
  } else if (eType == GPS_SOURCE) {
    u8Tab = ETH_TAB_GPS;
  } else {
    return FALSE;
  }
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  NETSOURCE_ITEM* p = T_ETHERNET_psFindItem(u8Tab, u32UniqueID, u32Col3);
  return p != nullptr ? T_ETHERNET_bSelectNetSource(u8Tab, p, FALSE) : FALSE;
}

void T_ETHERNET_vRestoreSavedChoices() {
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  for (U8 t = 0; t < ETH_TAB_STATUS; ++t) {
    U32 u32Id = NO_CHOICE, u32Info = NO_CHOICE;
    if (!bFetchValid(TAB_FCID[t], &u32Id) || !bFetchValid(TAB_INFO[t], &u32Info)) continue;
    if (u32Id == NO_CHOICE || u32Info == NO_CHOICE) continue;
    const U32 u32Type = u32Info & 0xFF;
    // An NMEA 2000 GPS comes back through its text when it is seen again;
    // its model alone, whatever the type byte says, never names a text here.
    if (u32Type == INVALID_SOURCE || (u32Info >> 24) == ETH_MODEL_NMEA2K) continue;
    if (u32ListedType(u32Type) != u32ListedType(tabCtrl[t].typeData)) {
      log_me("Wrong source at tab - %d Source Type - %d\n", t, static_cast<int>(u32Type));
      continue;
    }
    char acName[ETH_NAME_LENGTH + 1];
    T_ETHERNET_vGetUnitName(acName, static_cast<ETH_SAVED_NAME_PREFIX>(t));
    const U32 u32Col3 = (u32Info >> 16) & 0xFF;
    T_ETHERNET_vAddNetSource(acName, u32Info >> 24, u32Col3, (u32Info >> 8) & 0xFF, u32Id,
                             static_cast<NET_SOURCE_TYPE>(u32Type), TRUE);
    NETSOURCE_ITEM* p = T_ETHERNET_psFindItem(t, u32Id, u32Col3);
    if (p != nullptr) (void)T_ETHERNET_bSelectNetSource(t, p, FALSE);
  }
}

void T_ETHERNET_vSetupLocalGPSSources() {
  U32 u32Mac = 0;
  if (!bFetchValid(KEY_SMAC, &u32Mac)) return;
  T_ETHERNET_vSetLocalUniqueId(u32Mac);
  U32 u32Gpse = 0;
  if (bFetchValid(KEY_GPSE, &u32Gpse) && u32Gpse != 0) {
    char acName[ETH_NAME_LENGTH + 1];
    vThisUnitName(acName);
    T_ETHERNET_vAddNetSource(acName, NET_NAME_ENUM_UNKNOWN, 0, T_NMEA_u32GetExternalIPFI(), u32Mac & ID_MASK, GPS_SOURCE,
                             FALSE);
  } else {
    T_ETHERNET_vDeleteNetSource(u32Mac & ID_MASK, 0, GPS_SOURCE);
  }
}

void T_ETHERNET_vSetupLocalSonarSources() {
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  U32 u32Mac = 0, u32Enabled = 0, u32Detected = 0, u32Xdcr = 0;
  const BOOLEAN bMac = bFetchValid(KEY_SMAC, &u32Mac);
  const BOOLEAN bXdcr = bFetchValid(KEY_SSTS, &u32Xdcr);
  (void)H_DATABASE_bFetchU32(KEY_SSEN, &u32Enabled);
  (void)H_DATABASE_bFetchU32(KEY_ITXD, &u32Detected);
  const U32 u32Id = u32Mac & ID_MASK;
  if (u32Enabled != 0 && u32Detected == 1 && bXdcr && bMac) {
    char acName[ETH_NAME_LENGTH + 1];
    vThisUnitName(acName);
    const U32 u32Sources = u32Xdcr <= MAX_TRANSDUCER ? S_TRANSDUCER_u32GetSonarSources(static_cast<U8>(u32Xdcr)) : 0;
    if ((u32Sources & 1u) != 0) {
      T_ETHERNET_vAddNetSource(acName, NET_NAME_ENUM_UNKNOWN, u32Xdcr, u32Xdcr, u32Id, SONAR_SOURCE_2D, FALSE);
    }
    if ((u32Sources & 2u) != 0) {
      T_ETHERNET_vAddNetSource(acName, NET_NAME_ENUM_UNKNOWN, u32Xdcr, u32Xdcr, u32Id, SONAR_SOURCE_PK, FALSE);
    }
  } else {
    for (const NET_SOURCE_TYPE e : {SONAR_SOURCE_2D, SONAR_SOURCE_PK}) {
      for (U8 t = 0; t < ETH_TAB_STATUS; ++t) {
        if (tabCtrl[t].typeData != u32ListedType(e)) continue;
        for (NETSOURCE_ITEM* p = s_sourceLists[t].pHeadItem; p != nullptr; p = p->pNextItem) {
          if (bSameId(p->id, u32Id) && p->eType == e) p->bGrayed = TRUE;
        }
      }
      T_ETHERNET_vUpdateNetworkSourceTabs(e);
    }
  }
  if (bMac) T_ETHERNET_vSetLocalUniqueId(u32Mac);
}

void T_ETHERNET_vSetupLocalTempSources() {
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  s_bAssignedTransTemp = FALSE;
  s_bAssignedAuxTemp = FALSE;
  U32 u32Mac = 0;
  if (bFetchValid(KEY_SMAC, &u32Mac)) {
    const U32 u32Id = u32Mac & ID_MASK;
    char acName[ETH_NAME_LENGTH + 1];
    vThisUnitName(acName);
    if (T_TEMP_bIsSensorPresent(TEMP_SENSOR_TRANSDUCER)) {
      T_ETHERNET_vAddNetSource(acName, NET_NAME_ENUM_UNKNOWN, 0, 0, u32Id, TEMP_SOURCE, FALSE);
    } else {
      T_ETHERNET_vDeleteNetSource(u32Id, 0, TEMP_SOURCE);
    }
    if (T_TEMP_bIsSensorPresent(TEMP_SENSOR_AUX)) {
      T_ETHERNET_vAddNetSource(acName, NET_NAME_ENUM_UNKNOWN, 1, 0, u32Id + 0x1000000u, TEMP_SOURCE, FALSE);
    } else {
      for (U8 t = ETH_TAB_TEMP1; t < ETH_TAB_TEMP1 + ETH_TEMP_TABS; ++t) {
        for (NETSOURCE_ITEM* p = s_sourceLists[t].pHeadItem; p != nullptr; p = p->pNextItem) {
          if (bSameId(p->id, u32Id) && p->eCol3Val == 1) p->bGrayed = TRUE;
        }
      }
    }
  }
  T_ETHERNET_vUpdateNetworkSourceTabs(TEMP_SOURCE);
}

void T_ETHERNET_vSetDefaultTemp(U8 u8Index) {
  if (u8Index < ETH_TAB_TEMP1 || u8Index >= ETH_TAB_TEMP1 + ETH_TEMP_TABS) return;
  U32 u32Mac = 0;
  if (!bFetchValid(KEY_SMAC, &u32Mac)) return;
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  const BOOLEAN bAux = T_TEMP_bIsSensorPresent(TEMP_SENSOR_AUX);
  if (T_TEMP_bIsSensorPresent(TEMP_SENSOR_TRANSDUCER) && (s_bAssignedTransTemp == s_bAssignedAuxTemp || !bAux)) {
    NETSOURCE_ITEM* p = T_ETHERNET_psFindItem(u8Index, u32Mac, 0);
    if (p != nullptr) {
      (void)T_ETHERNET_bSelectNetSource(u8Index, p, FALSE);
      s_bAssignedTransTemp = TRUE;
      return;
    }
  }
  if (bAux) {
    NETSOURCE_ITEM* p = T_ETHERNET_psFindItem(u8Index, u32Mac + 0x1000000u, 1);
    if (p != nullptr) {
      (void)T_ETHERNET_bSelectNetSource(u8Index, p, FALSE);
      s_bAssignedAuxTemp = TRUE;
    }
  }
}

void T_ETHERNET_vSetDefaultTemps() {
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  U32 u32Tabs = 0;
  (void)H_DATABASE_bFetchU32(KEY_ITMC, &u32Tabs);
  for (U32 i = 0; i < std::min(u32Tabs, ETH_TEMP_TABS); ++i) {
    if (!bHasSavedChoice(static_cast<U8>(ETH_TAB_TEMP1 + i))) T_ETHERNET_vSetDefaultTemp(static_cast<U8>(ETH_TAB_TEMP1 + i));
  }
}

void T_ETHERNET_vHandleNetworkSource(const NETSOURCE_ITEM* pSource) {
  if (pSource == nullptr || pSource->bGrayed) return;
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  const BOOLEAN bGps = pSource->eType == GPS_SOURCE ? TRUE : FALSE;
  if (!bGps && !bIsSonar(pSource->eType)) return;
  U32 u32Mac = 0;
  if (bFetchValid(KEY_SMAC, &u32Mac) && bSameId(pSource->id, u32Mac)) {
    // This unit's own source: chosen at once in the tab of its kind.
    const U8 u8Tab = bGps ? ETH_TAB_GPS : static_cast<U8>(pSource->eType);
    for (NETSOURCE_ITEM* p = s_sourceLists[u8Tab].pHeadItem; p != nullptr; p = p->pNextItem) {
      if (bSameId(p->id, pSource->id) && p->eType == pSource->eType && p->eCol3Val == pSource->eCol3Val) {
        (void)T_ETHERNET_bSelectNetSource(u8Tab, p, FALSE);
        break;
      }
    }
    return;
  }
  if (!s_bSonarDetectTimerActive) {
    if (s_pDetectTimer == nullptr) s_pDetectTimer = L_TIMER_Allocate();
    if (s_pDetectTimer != nullptr) {
      (void)L_TIMER_Start(s_pDetectTimer, DETECT_PERIOD_MS, DETECT_PERIOD_MS, SEMA_XDUCER_DETECT_FIRSTBOOT);
      s_bSonarDetectTimerActive = TRUE;
    }
  }
  // A deadline of 0 means none: a deadline that falls on 0 is taken as 1.
  const U32 u32Deadline = std::max(u32NowMs() + DETECT_DELAY_MS, 1u);
  if (bGps) {
    s_u32GPSSourceTimeout = u32Deadline;
  } else {
    s_u32SonarSourceTimeout[pSource->eType] = u32Deadline;
  }
}

void T_ETHERNET_vSourceDetection() {
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  const U32 u32Now = u32NowMs();
  auto bPassed = [u32Now](U32 u32Deadline) { return u32Deadline != 0 && static_cast<S32>(u32Now - u32Deadline) >= 0; };
  for (U8 k = 0; k < 4; ++k) {
    if (!bPassed(s_u32SonarSourceTimeout[k])) continue;
    s_u32SonarSourceTimeout[k] = 0;
    if (s_sourceLists[k].pHeadItem != nullptr) (void)T_ETHERNET_bSelectNetSource(k, s_sourceLists[k].pHeadItem, FALSE);
  }
  if (bPassed(s_u32GPSSourceTimeout)) {
    s_u32GPSSourceTimeout = 0;
    NETSOURCE_ITEM* pHead = s_sourceLists[ETH_TAB_GPS].pHeadItem;
    if (pHead != nullptr) (void)T_ETHERNET_bSelectNetSource(ETH_TAB_GPS, pHead, FALSE);
  }
  const bool bPending = s_u32GPSSourceTimeout != 0 ||
                        std::any_of(std::begin(s_u32SonarSourceTimeout), std::end(s_u32SonarSourceTimeout),
                                    [](U32 u32) { return u32 != 0; });
  if (!bPending) vStopDetection();
}

void T_ETHERNET_vRestoreSavedSonarSource(U32* pu32ELPM) {
  U32 u32Mask = 0;
  {
    const L_MUTEX_GUARD guard(RES_NET_DIALOG);
    U32 u32Mac = 0;
    const BOOLEAN bMac = bFetchValid(KEY_SMAC, &u32Mac);
    for (const U8 u8Tab : {ETH_TAB_2D, ETH_TAB_ADVANCED}) {
      BOOLEAN bLocal = FALSE;
      if (bHasSavedChoice(u8Tab)) {
        U32 u32Id = 0, u32Info = 0;
        (void)bFetchValid(TAB_FCID[u8Tab], &u32Id);
        (void)bFetchValid(TAB_INFO[u8Tab], &u32Info);
        const U32 u32Type = u32Info & 0xFF;
        if (u32ListedType(u32Type) != u32ListedType(tabCtrl[u8Tab].typeData)) {
          log_me("[%d] Wrong source at tab - %d Source Type - %d\n", __LINE__, u8Tab, static_cast<int>(u32Type));
          continue;
        }
        const NETSOURCE_ITEM* p = T_ETHERNET_psFindItem(u8Tab, u32Id, (u32Info >> 16) & 0xFF);
        if (p == nullptr) {
          log_me("[%d]Failed to find sonar source - %d\n", __LINE__, u8Tab);
          continue;
        }
        bLocal = bMac && bSameId(p->id, u32Mac) ? TRUE : FALSE;
      } else {
        bLocal = T_STARTUP_bIsSonarTransducerDetected();
      }
      if (bLocal && T_N_PING_vSwitchToLocalSonar(static_cast<U16>(tabCtrl[u8Tab].typeData))) u32Mask |= 1u << tabCtrl[u8Tab].typeData;
    }
  }
  if (pu32ELPM != nullptr) *pu32ELPM = u32Mask;
}

void T_ETHERNET_vForgetSavedChoices() {
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  for (U8 t = 0; t < ETH_TAB_STATUS; ++t) {
    // A key never written already means no choice: the store keeps no key
    // that holds nothing.
    U32 u32Id = NO_CHOICE, u32Info = NO_CHOICE;
    const bool bId = bFetchValid(TAB_FCID[t], &u32Id) && u32Id != NO_CHOICE;
    const bool bInfo = bFetchValid(TAB_INFO[t], &u32Info) && u32Info != NO_CHOICE;
    if (bId || bInfo) vForgetChoice(t);
  }
}

void T_ETHERNET_vSetupNetworkMenus() {
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  T_ETHERNET_vSetupLocalSonarSources();
  T_ETHERNET_vSetupLocalTempSources();
  T_ETHERNET_vSetupLocalGPSSources();
  T_ETHERNET_vRestoreSavedChoices();
  U32 u32Mac = 0, u32Gpse = 0;
  if (tabCtrl[ETH_TAB_GPS].u32SelectedValue == NO_CHOICE && bFetchValid(KEY_SMAC, &u32Mac) &&
      bFetchValid(KEY_GPSE, &u32Gpse) && u32Gpse != 0) {
    (void)T_ETHERNET_bSetNetSource(GPS_SOURCE, 0, u32Mac & ID_MASK, 0);
  }
  T_ETHERNET_vRegisterNetworkMenus(TRUE);
}

U32 T_ETHERNET_u32SourceCount(U8 u8Tab) {
  if (u8Tab >= ETH_SOURCE_TABS) return 0;
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  return s_sourceLists[u8Tab].numMenuItems;
}

BOOLEAN T_ETHERNET_bSourceAt(U8 u8Tab, U32 u32Nth, NETSOURCE_ITEM* pItem) {
  if (u8Tab >= ETH_SOURCE_TABS || pItem == nullptr) return FALSE;
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  const NETSOURCE_ITEM* p = s_sourceLists[u8Tab].pHeadItem;
  for (U32 i = 0; p != nullptr && i < u32Nth; ++i) p = p->pNextItem;
  if (p == nullptr) return FALSE;
  *pItem = *p;
  return TRUE;
}

BOOLEAN T_ETHERNET_bTabActive(U8 u8Tab) {
  if (u8Tab >= ETH_SOURCE_TABS) return FALSE;
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  return tabCtrl[u8Tab].bActive;
}

U8 T_ETHERNET_u8ActiveTab() {
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  return s_u8ActiveTab;
}

void T_ETHERNET_vSetActiveTab(U8 u8Tab) {
  if (u8Tab >= ETH_SOURCE_TABS) return;
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  if (tabCtrl[u8Tab].bActive) s_u8ActiveTab = u8Tab;
}

U32 T_ETHERNET_u32TabType(U8 u8Tab) {
  if (u8Tab >= ETH_SOURCE_TABS) return INVALID_SOURCE;
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  return tabCtrl[u8Tab].typeData;
}

BOOLEAN T_ETHERNET_bMarkChosen(U8 u8Tab, U32 u32Id, U32 u32Col3Val) {
  if (u8Tab >= ETH_SOURCE_TABS) return FALSE;
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  NETSOURCE_ITEM* pFound = nullptr;
  for (NETSOURCE_ITEM* p = s_sourceLists[u8Tab].pHeadItem; p != nullptr; p = p->pNextItem) {
    if (pFound == nullptr && bSameId(p->id, u32Id) && p->eCol3Val == u32Col3Val) pFound = p;
  }
  if (pFound == nullptr) return FALSE;
  for (NETSOURCE_ITEM* p = s_sourceLists[u8Tab].pHeadItem; p != nullptr; p = p->pNextItem) p->bSelected = p == pFound;
  tabCtrl[u8Tab].u32SelectedValue = pFound->id;
  tabCtrl[u8Tab].pSavedItem = pFound;
  return TRUE;
}

U32 T_ETHERNET_u32SourcesRefused() {
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  return s_u32Refused;
}

void T_ETHERNET_vSetSourceClock(U32 (*pfnNowMs)()) {
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  s_pfnNow = pfnNowMs;
}

BOOLEAN T_ETHERNET_bSourceDetectionActive() {
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  return s_bSonarDetectTimerActive;
}

void T_ETHERNET_vSourcesTestReset() { vReset(); }

TEST_RESET(TEST_RESET_LINKS, T_ETHERNET_vSourcesTestReset);
