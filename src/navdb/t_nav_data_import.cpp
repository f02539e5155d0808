// The card import: the folder TOLVEX of a card is read file by file into the
// import buffer, then the insert carries what is new into the unit.
//
// Slot records of a waypoint file go into the import buffer at their own
// number or, when that place is taken, at the next free one; no record
// overwrites one taken before. A match list maps each slot number of the
// file to the import slot its record went to. After the whole file is read,
// every link the file's records carry (route points, group members, body
// chains, parents) is rewritten through that list; a link to a slot the
// file did not give names nothing, and a route with such a point is
// dropped, so no route keeps a number of the writer's tables.
//
// A track file's header and a Wakeline take the import place of their own
// number when it is free, so that the group members that name them by
// number find them; the points of a track are read again from its file when
// the track is inserted.
#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "autopilot/u_pivora_common.h"
#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "linkbox/t_gateway_standin.h"
#include "nav/t_nav.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_conf.h"
#include "navdb/t_nav_data_exchange.h"
#include "navdb/t_nav_data_space.h"
#include "navdb/t_nav_data_xint.h"
#include "navdb/t_nav_phrases.h"
#include "navdb/t_nav_twr_find.h"
#include "navdb/t_nav_twr_int.h"
#include "navdb/t_nav_twr_track.h"
#include "navscreens/t_nav_group_dir.h"
#include "platform/u_file.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "runtime/language.h"
#include "ui/g_fonts.h"
#include "ui/u_dialog.h"
#include "ui/u_keyboard.h"

NAV_IMPORT_STATE s_Import;

namespace {

constexpr int NO_CARD = 2;
constexpr U16 LOADING_BOX_WIDTH = 533;
constexpr U32 KEYS_DIALOG = 0xFFEF;
constexpr U32 KEYS_CURSOR = 0x0010;
constexpr U32 KEYS_RELEASED = 0xFFFE;

S32 s_s32DeviceID = 0;
std::atomic<U32> s_eMMCLoadingString{MMC_STRING_INITIAL};
std::atomic<void (*)(U32)> s_pfSleep{nullptr};

// The reader of one waypoint file.
struct PENDING_ROUTE {
  U16 u16Index;
  ROUTE route;
};
struct CWR_READER {
  U16 au16Match[NAV_WAYPOINT_SLOTS];  // file slot -> import slot
  U16 au16Placed[NAV_WAYPOINT_SLOTS];  // import slots of the file's group records
  U32 nPlaced;
  PENDING_ROUTE aRoutes[NAV_ROUTES];
  U32 nRoutes;
};
CWR_READER s_Reader;

void vLockedNote() { T_NAV_vSetNavUINote(&T_NAV_DB_PHRASES::PHRASE_Too_Big_For_Link_Box, nullptr, FALSE); }

BOOLEAN bRead(FS_FILE* pFile, void* pv, size_t n) { return fread(pv, 1, n, pFile) == n ? TRUE : FALSE; }

BOOLEAN bReadHeader(FS_FILE* pFile, NAV_DATA_STRUCTURE_HEADER* pHeader) {
  U8 au8[NAV_DATA_HEADER_BYTES];
  if (!bRead(pFile, au8, sizeof au8)) return FALSE;
  T_NAV_DATA_vHeaderFromBytes(au8, pHeader);
  return TRUE;
}

// A link of the file rewritten to the import slot its record took.
U16 u16MatchSlot(U16 u16FileSlot) {
  return u16FileSlot < NAV_WAYPOINT_SLOTS ? s_Reader.au16Match[u16FileSlot] : NAV_NO_ID;
}
U16 u16MatchGroup(U16 id) {
  if (id == NAV_NO_ID) return NAV_NO_ID;
  const U32 u32Slot = T_NAV_TWR_u32GroupSlot(id);
  if (u32Slot >= NAV_WAYPOINT_SLOTS) return NAV_NO_ID;
  const U16 u16Slot = s_Reader.au16Match[u32Slot];
  return u16Slot == NAV_NO_ID ? NAV_NO_ID : T_NAV_TWR_u16MakeGroupId(u16Slot);
}
U16 u16MatchMember(U16 id) {
  if (id == NAV_NO_ID) return NAV_NO_ID;
  if (id < NAV_WAYPOINT_SLOTS) return u16MatchSlot(id);
  if (T_NAV_TWR_bIsGroupId(id)) return u16MatchGroup(id);
  return id;  // routes, tracks and Wakelines keep their numbers; peer waypoints name nothing here
}

void vTakeSlot(WAYPOINT* pWaypoint, U16 u16FileIndex) {
  const BOOLEAN bGroup = (pWaypoint->u8Status == WAYPOINT_STATUS_GROUP_HEADER ||
                          pWaypoint->u8Status == WAYPOINT_STATUS_GROUP_BODY)
                             ? TRUE
                             : FALSE;
  if (!bGroup && !T_NAV_TWR_bIsWaypointStatus(pWaypoint->u8Status)) return;  // a free or reserved slot
  if (u16FileIndex >= NAV_WAYPOINT_SLOTS || s_Reader.au16Match[u16FileIndex] != NAV_NO_ID) return;
  if (s_Import.s16AvailableWaypts < 1 && !pWaypoint->bWpNotShared) {
    pWaypoint->bWpNotShared = 1;
    vLockedNote();
  }
  const S32 s32Slot = std::max<S32>(T_NAV_TWR_s32GetMaxUsedWaypointIndexMMC(), u16FileIndex);
  if (s32Slot >= static_cast<S32>(NAV_WAYPOINT_SLOTS)) return;  // the import buffer is full
  T_NAV_TWR_vSetMaxUsedWaypointIndexMMC(s32Slot);
  const U16 u16Slot = bGroup ? T_NAV_nAddGroupFromMMC(pWaypoint, TRUE) : T_NAV_nAddWaypointFromMMC(pWaypoint, TRUE);
  if (u16Slot == NAV_NO_ID) return;
  T_NAV_TWR_vSetMaxUsedWaypointIndexMMC(u16Slot + 1);
  s_Reader.au16Match[u16FileIndex] = u16Slot;
  if (bGroup) s_Reader.au16Placed[s_Reader.nPlaced++] = u16Slot;
  s_Import.bNavDataImportFromHere = TRUE;
}

// After the file: links through the match list, then the routes stored.
void vFinishWaypointFile() {
  for (U32 i = 0; i < s_Reader.nPlaced; ++i) {
    WAYPOINT* p = T_NAV_pGetWaypointFromMMC(s_Reader.au16Placed[i]);
    if (p->u8Status == WAYPOINT_STATUS_GROUP_HEADER) {
      auto* pHeader = reinterpret_cast<GROUP_HEADER*>(p);
      pHeader->u16FirstBodyIndex = u16MatchGroup(pHeader->u16FirstBodyIndex);
      pHeader->u16ParentIndex = u16MatchGroup(pHeader->u16ParentIndex);
    } else {
      auto* pBody = reinterpret_cast<GROUP_BODY*>(p);
      pBody->u16NextIndex = u16MatchGroup(pBody->u16NextIndex);
      for (U16& u16 : pBody->u16Item) u16 = u16MatchMember(u16);
    }
  }
  for (U32 i = 0; i < s_Reader.nRoutes; ++i) {
    ROUTE& r = s_Reader.aRoutes[i].route;
    const U32 n = std::min<U32>(r.nCount, NAV_ROUTE_POINTS);
    BOOLEAN bAllMatched = TRUE;
    for (U32 j = 0; j < n && bAllMatched; ++j) {
      r.anWaypoint[j] = u16MatchSlot(r.anWaypoint[j]);
      if (r.anWaypoint[j] == NAV_NO_ID) bAllMatched = FALSE;
    }
    if (!bAllMatched || r.nCount > NAV_ROUTE_POINTS) continue;  // never a route naming the writer's slots
    if (s_Import.s16AvailableRoutes < 1 && !r.bRtNotShared) {
      r.bRtNotShared = 1;
      vLockedNote();
    }
    T_NAV_vSaveRouteFromMMC(s_Reader.aRoutes[i].u16Index, &r, FALSE);
    s_Import.bNavDataImportFromHere = TRUE;
  }
}

void vReadWaypointFile(FS_FILE* pFile) {
  std::fill(std::begin(s_Reader.au16Match), std::end(s_Reader.au16Match), NAV_NO_ID);
  s_Reader.nPlaced = s_Reader.nRoutes = 0;
  s_Import.s16AvailableWaypts = T_GATEWAY_NAV_s16GetVellicorEmptyWaypoints();
  s_Import.s16AvailableRoutes = T_GATEWAY_NAV_s16GetVellicorEmptyRoutes();
  NAV_DATA_STRUCTURE_HEADER h{};
  while (bReadHeader(pFile, &h)) {
    if (h.u8Type != NAV_DATA_TYPE_WAYPOINT && h.u8Type != NAV_DATA_TYPE_ROUTE) {
      // A record of another kind: passed over whole when its size is known.
      if (h.u16Size < NAV_DATA_HEADER_BYTES || fseek(pFile, h.u16Size - NAV_DATA_HEADER_BYTES, SEEK_CUR) != 0) break;
      continue;
    }
    void* pv = T_NAV_DATA_pvReadItem(pFile, &h);
    if (pv == nullptr) break;
    if (h.u8Type == NAV_DATA_TYPE_WAYPOINT) {
      vTakeSlot(static_cast<WAYPOINT*>(pv), h.u16Index);
    } else if (h.u16Index < NAV_ROUTES && s_Reader.nRoutes < NAV_ROUTES) {
      s_Reader.aRoutes[s_Reader.nRoutes++] = PENDING_ROUTE{h.u16Index, *static_cast<ROUTE*>(pv)};
    }
    H_MEMORY_vFree(pv);
  }
  vFinishWaypointFile();
}

void vReadTrackFile(FS_FILE* pFile, const char* pcPath) {
  NAV_DATA_STRUCTURE_HEADER h{};
  if (!bReadHeader(pFile, &h)) return;
  void* pv = T_NAV_DATA_pvReadItem(pFile, &h);
  if (pv == nullptr) return;
  if (h.u8Type == NAV_DATA_TYPE_TRACK) {
    auto* pTrack = static_cast<TRACK*>(pv);
    U16 u16Place = NAV_NO_ID;
    TRACK_HEADER* pOwn = T_NAV_pGetTrackHeaderFromMMC(h.u16Index);
    if (pOwn != nullptr && pOwn->u16Count == 0 && pTrack->sHeader.u16Count != 0) {
      *pOwn = pTrack->sHeader;
      u16Place = h.u16Index;
    } else if (pTrack->sHeader.u16Count != 0) {
      u16Place = T_NAV_nAddTrackFromMMC(pTrack, pTrack->sHeader.u32DateTime);
    }
    if (u16Place != NAV_NO_ID) {
      std::snprintf(s_Import.acTrackFile[u16Place], sizeof s_Import.acTrackFile[u16Place], "%s", pcPath);
      s_Import.bNavDataImportFromHere = TRUE;
    }
  }
  H_MEMORY_vFree(pv);
}

void vReadWakelineFile(FS_FILE* pFile) {
  NAV_DATA_STRUCTURE_HEADER h{};
  while (bReadHeader(pFile, &h)) {
    void* pv = T_NAV_DATA_pvReadItem(pFile, &h);
    if (pv == nullptr) break;
    if (h.u8Type == NAV_DATA_TYPE_WAKELINE) {
      auto* pW = static_cast<WAKELINE*>(pv);
      WAKELINE_HEADER& wh = pW->tHeader;
      if (wh.u64UID == 0) U_PIVORA_COMMON_vGenerateWakelineUID(pW);
      const U16 u16Own = T_NAV_u16FindWakeline(pW);
      if (u16Own != NAV_NO_ID) {
        wh.u32MMCToWakelineId = u16Own;
        wh.u32DisplayedOnChart = 0;
      } else if (wh.nCount != 0) {
        const U16 u16New = T_NAV_u16WakelineAdd(pW);
        wh.u32DisplayedOnChart = 1;
        wh.u32MMCToWakelineId = u16New;
      }
      if (wh.nCount != 0) {
        WAKELINE_HEADER* pOwn = T_NAV_pGetWakelineHeaderFromMMC(h.u16Index);
        U16 u16Place = NAV_NO_ID;
        if (pOwn != nullptr && pOwn->nCount == 0) {
          *pOwn = wh;
          u16Place = h.u16Index;
        } else {
          u16Place = T_NAV_nAddWakelineHeaderFromMMC(&wh, wh.u32DateTime);
        }
        if (u16Place != NAV_NO_ID) s_Import.bNavDataImportFromHere = TRUE;
      }
    }
    H_MEMORY_vFree(pv);
  }
}

void vReadFile(const char* pcFolder, const char* pcName, NAV_DATA_FILE_KIND eKind) {
  char acPath[FS_NAME_SIZE + U_FILE_NAME_SIZE];
  std::snprintf(acPath, sizeof acPath, "%s/%s", pcFolder, pcName);
  FS_FILE* pFile = U_FILE_pOpen(acPath, "rb");
  if (pFile == nullptr) return;
  switch (eKind) {
    case NAV_FILE_TRACK:
      vReadTrackFile(pFile, acPath);
      break;
    case NAV_FILE_WAYPOINTS:
      vReadWaypointFile(pFile);
      break;
    case NAV_FILE_WAKELINES:
      vReadWakelineFile(pFile);
      break;
    default:
      break;
  }
  fclose(pFile);
}

void vReleaseLists() {
  if (s_Import.pWayptTransfer != nullptr) H_MEMORY_vFree(s_Import.pWayptTransfer);
  if (s_Import.pRouteTransfer != nullptr) H_MEMORY_vFree(s_Import.pRouteTransfer);
  s_Import.pWayptTransfer = s_Import.pRouteTransfer = nullptr;
  s_Import.u16BulkWaypts = s_Import.u16BulkRoutes = 0;
}

// Fresh, empty link-box lists for this import.
void vNewLists() {
  vReleaseLists();
  s_Import.pWayptTransfer = static_cast<U8*>(H_MEMORY_pvMallocNoWait(NAV_WAYPOINT_SLOTS));
  s_Import.pRouteTransfer = static_cast<U8*>(H_MEMORY_pvMallocNoWait(NAV_ROUTES));
  if (s_Import.pWayptTransfer != nullptr) std::memset(s_Import.pWayptTransfer, 0, NAV_WAYPOINT_SLOTS);
  if (s_Import.pRouteTransfer != nullptr) std::memset(s_Import.pRouteTransfer, 0, NAV_ROUTES);
}

void vConfirmedImport() { T_NAV_DATA_vDoImportFromMMC(); }

}  // namespace

// ---- shared with the insert ----

void T_NAV_DATA_vImportSleep(U32 u32Millis) {
  void (*pf)(U32) = s_pfSleep.load();
  if (pf != nullptr) {
    pf(u32Millis);
  } else {
    L_CLOCK_Sleep(u32Millis);
  }
}

BOOLEAN T_NAV_DATA_bCardFolder(int nDevice, char* pcOut, size_t nOut) {
  if (nDevice < 0) return FALSE;
  char* pcDevice = U_FILE_psCreateDeviceName("mmc", static_cast<U32>(nDevice));
  if (pcDevice == nullptr) return FALSE;
  const int n = std::snprintf(pcOut, nOut, "%s%s", pcDevice, NAV_DATA_CARD_FOLDER);
  H_MEMORY_vFree(pcDevice);
  return (n > 0 && static_cast<size_t>(n) < nOut) ? TRUE : FALSE;
}

NAV_DATA_FILE_KIND T_NAV_DATA_eFileKind(const char* pcName) {
  if (pcName == nullptr) return NAV_FILE_OTHER;
  const size_t n = strlen(pcName);
  const auto bIs = [&](const char* pcExt) { return n > strlen(pcExt) + 1 && U_FILE_bCheckExtension(pcName, pcExt); };
  if (bIs("CT")) return NAV_FILE_TRACK;
  if (bIs("CWR")) return NAV_FILE_WAYPOINTS;
  if (bIs("CIT")) return NAV_FILE_WAKELINES;
  return NAV_FILE_OTHER;
}

// ---- the import ----

void T_NAV_DATA_vImportFromMMC(int nDeviceID) {
  s_s32DeviceID = nDeviceID;
  T_NAV_CONF_vSetup(LANGUAGE_pcText(T_NAV_DB_PHRASES::PHRASE_Upload_Question),
                    vConfirmedImport, nullptr);
}

void T_NAV_DATA_vDoImportFromMMC() {
  s_Import.nImportedMMCDeviceID = s_s32DeviceID;
  s_Import.bNavDataImportFromHere = FALSE;
  s_Import.bNoNavDataForImport = FALSE;
  for (auto& ac : s_Import.acTrackFile) ac[0] = '\0';
  vNewLists();
  const BOOLEAN bBuffer = T_NAV_vInitializeImportingBuffer();
  (void)U_KEYBOARD_bRegisterKeys(M_NAV, KEYS_DIALOG, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_DIALOG_BOX);
  (void)U_KEYBOARD_bRegisterKeys(M_NAV, KEYS_CURSOR, KEY_DOWN, TRUE, TRUE, CURSOR_4, REGISTER_DIALOG_BOX);
  s_eMMCLoadingString = MMC_STRING_ONE_DOT;

  char acFolder[U_FILE_NAME_SIZE];
  TOLVEX_DIR* pDir = (bBuffer && T_NAV_DATA_bCardFolder(s_s32DeviceID, acFolder, sizeof acFolder)) ? FS_OpenDir(acFolder)
                                                                                                    : nullptr;
  if (pDir == nullptr) {
    s_Import.bNoNavDataForImport = TRUE;
  } else {
    BOOLEAN bShown = FALSE, bLockHeld = FALSE;
    while (TOLVEX_DIRENT* pEntry = FS_ReadDir(pDir)) {
      char acName[FS_NAME_SIZE];
      FS_DirEnt2Name(pEntry, acName, sizeof acName);
      const NAV_DATA_FILE_KIND eKind = T_NAV_DATA_eFileKind(acName);
      if (eKind == NAV_FILE_OTHER) continue;
      if (!bShown) {
        bShown = TRUE;
        (void)U_VIEW_bRegisterLayer(T_NAV_DATA_vDrawLoadingMessage, NAV_DATA_LOAD_MESSAGE_LAYER, USED_BY_ALL, 0, 0, TRUE,
                                    nullptr, nullptr, nullptr);
        T_NAV_DATA_vImportSleep(100);
        (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
        T_NAV_DATA_vImportSleep(500);
        bLockHeld = L_MUTEX_bHeld(L_MUTEX_LockWait(RES_NAV_DATA));
      }
      vReadFile(acFolder, acName, eKind);
    }
    if (bShown) {
      if (bLockHeld) (void)L_MUTEX_Unlock(RES_NAV_DATA);
      (void)U_VIEW_bUnRegisterLayer(NAV_DATA_LOAD_MESSAGE_LAYER);
    }
    FS_CloseDir(pDir);
    if (!s_Import.bNavDataImportFromHere) s_Import.bNoNavDataForImport = TRUE;
  }
  T_NAV_DATA_vInsertFromRootToUnit();
  T_NAV_vFreeImportingBuffer();
  vReleaseLists();  // handed over by the insert; anything left is dropped
  T_NAV_GROUP_vRefreshDirectory();
  s_eMMCLoadingString = MMC_STRING_INITIAL;
  (void)U_KEYBOARD_bUnregisterKeys(M_NAV, KEYS_RELEASED);
  T_NAV_vActivateUpdateHideStatus();
}

BOOLEAN T_NAV_DATA_vGetMMCLoading() { return s_eMMCLoadingString.load() != MMC_STRING_INITIAL ? TRUE : FALSE; }

GROUP_MMC_DISPLAY_STRING T_NAV_DATA_vDisplayMMCLoading() {
  U32 u = s_eMMCLoadingString.load();
  if (u != MMC_STRING_INITIAL) u = u >= MMC_STRING_THREE_DOTS ? MMC_STRING_ONE_DOT : u + 1;
  s_eMMCLoadingString = u;
  return static_cast<GROUP_MMC_DISPLAY_STRING>(u);
}

void T_NAV_DATA_vStopDisplayMMCLoading() {
  s_eMMCLoadingString = MMC_STRING_INITIAL;
  (void)U_KEYBOARD_bUnregisterKeys(M_NAV, KEYS_RELEASED);
}

int T_NAV_DATA_nSplitString(char* pTemplate, char** pStringMarkers, int nMaxMessage, int nMaxStrings) {
  if (pStringMarkers == nullptr) return 0;
  pStringMarkers[0] = pTemplate;
  if (pTemplate == nullptr || nMaxMessage <= 0 || nMaxStrings <= 1 || pTemplate[0] == '\0') return 1;
  int nPieces = 1;
  for (int i = 0; i < nMaxMessage && pTemplate[i] != '\0' && nPieces < nMaxStrings; ++i) {
    if (pTemplate[i] != '#') continue;
    pTemplate[i] = '\0';
    pStringMarkers[nPieces++] = &pTemplate[i + 1];
  }
  return nPieces;
}

void T_NAV_DATA_vDrawLoadingMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION*) {
  U_DIALOG_vDrawDialog(pBitmap, LANGUAGE_pcText(T_NAV_DB_PHRASES::PHRASE_Loading),
                       std_11x14_font_def_ptr.load(), 2, LOADING_BOX_WIDTH, nullptr, nullptr, JUSTIFICATION_LEFT,
                       JUSTIFICATION_CENTER);
}

void T_NAV_DATA_vSetImportSleep(void (*pfSleep)(U32 u32Millis)) { s_pfSleep = pfSleep; }

void T_NAV_DATA_vImportTestReset() {
  vReleaseLists();
  s_Import.nImportedMMCDeviceID = NO_CARD;
  s_Import.bNavDataImportFromHere = FALSE;
  s_Import.bNoNavDataForImport = FALSE;
  for (auto& ac : s_Import.acTrackFile) ac[0] = '\0';
  s_s32DeviceID = 0;
  s_eMMCLoadingString = MMC_STRING_INITIAL;
}
