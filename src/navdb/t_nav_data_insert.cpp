// The insert of a card import into the unit: the imported group tree is
// merged under the unit's root, member by member, skipping what the unit
// already has; data without groups goes flat under the root. Each added
// item is counted, and the user gets one note of the counts. Waypoints and
// routes added as shared go to the link box in one bulk add.
//
// A walk that runs out of room (a group, waypoint, route or track that
// cannot be added) ends for the group it is in; the enclosing group carries
// on. The import's links are already in the import buffer's numbering.
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <string>

#include "generated/g_semaphores.h"
#include "linkbox/t_gateway_standin.h"
#include "nav/t_nav_alarm.h"
#include "navdb/t_nav_data_exchange.h"
#include "navdb/t_nav_data_space.h"
#include "navdb/t_nav_data_xint.h"
#include "navdb/t_nav_group_int.h"
#include "navdb/t_nav_nvram.h"
#include "navdb/t_nav_phrases.h"
#include "navdb/t_nav_twr_find.h"
#include "navdb/t_nav_twr_route.h"
#include "navdb/t_nav_twr_track.h"
#include "navscreens/t_nav_group_group.h"
#include "navscreens/t_nav_group_state.h"
#include "platform/u_file.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "runtime/language.h"

namespace {

constexpr size_t NOTE_BYTES = 256;
constexpr int NO_CARD = 2;

U32 s_nGroupsLoadedFromMMC = 0;
U32 s_nWaypointsLoadedFromMMC = 0;
U32 s_nRoutesLoadedFromMMC = 0;
U32 s_nTracksLoadedFromMMC = 0;
U32 s_nWakelinesLoadedFromMMC = 0;
BOOLEAN s_bOutOfMemoryForLoading = FALSE;

NAV_WALK_LIST s_InsertBodies;
NAV_WALK_LIST s_InsertHeaders;
U32 s_u32InsertDepth = 0;

// The import slots seen as a data space of waypoints only (route compares).
NAV_DATA_SPACE sImportView() {
  return NAV_DATA_SPACE{T_NAV_pGetWaypointDataSpaceOnMMC(), nullptr, nullptr, nullptr, 0,
                        static_cast<U16>(NAV_WAYPOINT_SLOTS), 0, 0};
}

BOOLEAN bSavedOrMob(const WAYPOINT* p) {
  return (p != nullptr && (p->u8Status == WAYPOINT_STATUS_SAVED || p->u8Status == WAYPOINT_STATUS_MOB)) ? TRUE : FALSE;
}

// An import waypoint slot (own table id, slot at most 2999) holding a saved
// or man-overboard waypoint.
const WAYPOINT* pImportWaypoint(U16 id) {
  if (id >= NAV_WAYPOINT_SLOTS) return nullptr;
  const WAYPOINT* p = T_NAV_pGetWaypointFromMMC(id);
  return bSavedOrMob(p) ? p : nullptr;
}

void vMarkWaypoint(U16 id) {
  if (id >= NAV_WAYPOINT_SLOTS || s_Import.pWayptTransfer == nullptr) return;
  if (s_Import.pWayptTransfer[id] == 0) ++s_Import.u16BulkWaypts;
  s_Import.pWayptTransfer[id] = 1;
  U_VELLICOR_vIncOfflineOperation();
}

void vMarkRoute(U16 n) {
  if (n >= NAV_ROUTES || s_Import.pRouteTransfer == nullptr) return;
  if (s_Import.pRouteTransfer[n] == 0) ++s_Import.u16BulkRoutes;
  s_Import.pRouteTransfer[n] = 1;
  U_VELLICOR_vIncOfflineOperation();
}

// A copy of an imported waypoint added to the unit; 0xFFFF without room.
U16 u16AddWaypoint(const WAYPOINT& w) {
  WAYPOINT c = T_NAV_DATA_sWaypointCopy(w);
  const U16 id = T_NAV_u16WaypointAdd(&c, TRUE, FALSE);
  if (id != NAV_NO_ID && !c.bWpNotShared) vMarkWaypoint(id);
  return id;
}

BOOLEAN bLink(U16 u16Group, U16 id) {
  if (T_NAV_GROUP_DATA_bAddLink(u16Group, id)) return TRUE;
  s_bOutOfMemoryForLoading = TRUE;
  return FALSE;
}

// Reads one card file's track into pTrack when its header equals pHeader.
BOOLEAN bTrackFromFile(const char* pcPath, const TRACK_HEADER* pHeader, TRACK* pTrack) {
  FS_FILE* pFile = U_FILE_pOpen(pcPath, "rb");
  if (pFile == nullptr) return FALSE;
  BOOLEAN bFound = FALSE;
  U8 au8[NAV_DATA_HEADER_BYTES];
  if (fread(au8, 1, sizeof au8, pFile) == sizeof au8) {
    NAV_DATA_STRUCTURE_HEADER h{};
    T_NAV_DATA_vHeaderFromBytes(au8, &h);
    void* pv = T_NAV_DATA_pvReadItem(pFile, &h);
    if (pv != nullptr && h.u8Type == NAV_DATA_TYPE_TRACK &&
        T_NAV_DATA_bTrackHeaderCompareEX(&static_cast<TRACK*>(pv)->sHeader, pHeader)) {
      std::memcpy(static_cast<void*>(pTrack), pv, sizeof(TRACK));
      bFound = TRUE;
    }
    if (pv != nullptr) H_MEMORY_vFree(pv);
  }
  fclose(pFile);
  return bFound;
}

// Track member or flat track: FALSE ends the group's walk.
BOOLEAN bInsertTrack(U16 u16Place, U16 u16Parent) {
  const TRACK_HEADER* pHeader = T_NAV_pGetTrackHeaderFromMMC(u16Place);
  if (pHeader == nullptr || pHeader->u16Count == 0 || pHeader->u32DateTime == 0) return TRUE;
  if (T_NAV_u16FindInGroup(FIND_TRACK_IN_GROUP, pHeader, u16Parent) != NAV_NO_ID) return TRUE;
  auto* pTrack = static_cast<TRACK*>(H_MEMORY_pvMallocNoWait(sizeof(TRACK)));
  if (pTrack == nullptr) {
    s_bOutOfMemoryForLoading = TRUE;
    return TRUE;
  }
  BOOLEAN bFound = FALSE;
  if (s_Import.nImportedMMCDeviceID != NO_CARD) {
    // The file the header came from first; the whole folder when it changed since.
    bFound = s_Import.acTrackFile[u16Place][0] != '\0' && bTrackFromFile(s_Import.acTrackFile[u16Place], pHeader, pTrack);
    if (!bFound) {
      pTrack->sHeader.u16Count = 0;
      T_NAV_DATA_vGetTrackFromMMCByTrackHeader(s_Import.nImportedMMCDeviceID, pHeader, pTrack);
      bFound = T_NAV_DATA_bTrackHeaderCompareEX(&pTrack->sHeader, pHeader);
    }
  }
  BOOLEAN bGoOn = TRUE;
  if (bFound) {
    char acName[sizeof pHeader->sName + 1] = {};
    std::memcpy(acName, pHeader->sName, sizeof pHeader->sName);
    const U16 n = T_NAV_nAddTrack(pTrack, pHeader->u32DateTime, acName, FALSE);
    if (n >= NAV_TRACKS) {
      s_bOutOfMemoryForLoading = TRUE;
      bGoOn = FALSE;
    } else if (bLink(u16Parent, T_NAV_TWR_u16MakeTrackId(T_NAV_GROUP_DATA_u16Getu7UnitID(), n))) {
      ++s_nTracksLoadedFromMMC;
    }
  }
  H_MEMORY_vFree(pTrack);
  return bGoOn;
}

// Wakeline member or flat Wakeline: FALSE ends the walk.
BOOLEAN bInsertWakeline(U16 u16Place, U16 u16Parent, BOOLEAN bFlat) {
  WAKELINE_HEADER* pHeader = T_NAV_pGetWakelineHeaderFromMMC(u16Place);
  if (pHeader == nullptr || pHeader->nCount == 0 || pHeader->u32DateTime == 0) {
    if (!bFlat) log_me("Wakeline was not found in the MMC buffer");
    return TRUE;
  }
  if (T_NAV_u16FindInGroup(FIND_WAKELINE_IN_GROUP, pHeader, u16Parent) != NAV_NO_ID) return TRUE;
  const U32 n = pHeader->u32MMCToWakelineId;
  if (n >= NAV_WAKELINES) {
    if (!bFlat) s_bOutOfMemoryForLoading = TRUE;
    return FALSE;
  }
  if (bLink(u16Parent, T_NAV_TWR_u16MakeWakelineId(n))) {
    if (pHeader->u32DisplayedOnChart != 0) {
      pHeader->u32DisplayedOnChart = 0;
      ++s_nWakelinesLoadedFromMMC;
    }
  } else if (bFlat) {
    log_me("Add Link FAILED");
  }
  return TRUE;
}

// A route added with its points; FALSE ends the group's walk.
BOOLEAN bAddRoute(const ROUTE* pSource, U16 u16Parent) {
  ROUTE r{};
  r.bRtNotShared = pSource->bRtNotShared;
  r.bHide = pSource->bHide;
  r.nCount = pSource->nCount;
  r.u32DateTime = pSource->u32DateTime;
  std::memcpy(r.sName, pSource->sName, sizeof r.sName);
  const U16 n = T_NAV_u16FindAvailableRoute(r.bRtNotShared);
  if (n == NAV_NO_ID) {
    s_bOutOfMemoryForLoading = TRUE;
    return FALSE;
  }
  T_NAV_vRouteStore(n, &r, TRUE, FALSE);
  if (!r.bRtNotShared) vMarkRoute(n);
  const U16 u16RouteId = T_NAV_TWR_u16MakeRouteId(n);
  if (!bLink(u16Parent, u16RouteId)) return TRUE;
  ++s_nRoutesLoadedFromMMC;
  U32 u32Index = 0;
  U16 u16Last = NAV_NO_ID;  // no previous point yet
  for (U32 j = 0; j < pSource->nCount && j < NAV_ROUTE_POINTS; ++j) {
    const WAYPOINT* pW = pImportWaypoint(pSource->anWaypoint[j]);
    if (pW == nullptr) continue;
    U16 id = T_NAV_TWR_u16FindWaypoint(pW);
    if (id == NAV_NO_ID) {
      id = u16AddWaypoint(*pW);
      if (id == NAV_NO_ID) {
        s_bOutOfMemoryForLoading = TRUE;
        return FALSE;
      }
      ++s_nWaypointsLoadedFromMMC;
    }
    (void)T_NAV_GROUP_DATA_bRouteAddLinkOnline(u16RouteId, id, pSource->nCount, &u32Index, &u16Last);
  }
  if (const ROUTE* pNow = T_NAV_pGetRoute(n); pNow != nullptr && pNow->nCount > u32Index) {
    ROUTE trimmed = *pNow;  // points left out leave no empty entries behind
    trimmed.nCount = u32Index;
    T_NAV_vRouteStore(n, &trimmed, TRUE, FALSE);
  }
  return TRUE;
}

// Route member (bFlat: data without groups, an equal route only linked).
BOOLEAN bInsertRoute(U16 u16Number, U16 u16Parent, BOOLEAN bFlat) {
  const ROUTE* pRoute = T_NAV_pGetRouteFromMMC(u16Number);
  if (pRoute == nullptr || pRoute->u32DateTime == 0 || pRoute->nCount > NAV_ROUTE_POINTS) return TRUE;
  NAV_DATA_SPACE view = sImportView();
  if (T_NAV_bFindRouteInGroup(pRoute, &view, u16Parent)) return TRUE;
  const U16 u16Equal = T_NAV_u16FindRouteEx(pRoute, &view);
  if (u16Equal != NAV_NO_ID) {
    (void)bLink(u16Parent, T_NAV_TWR_u16MakeRouteId(u16Equal));
    if (!bFlat && !pRoute->bRtNotShared) vMarkRoute(u16Equal);
    return TRUE;
  }
  return bAddRoute(pRoute, u16Parent);
}

void vInsertGroup(const GROUP_HEADER* pGroup, U16 u16Parent);

// One member of an imported group; FALSE ends the group's walk.
BOOLEAN bInsertMember(U16 m, U16 u16Parent) {
  if (T_NAV_GROUP_bIsPlainGroupId(m)) {
    const GROUP_HEADER* pG = T_NAV_pGetGroupSlotFromMMC(m);
    if (pG == nullptr || pG->u8Status != WAYPOINT_STATUS_GROUP_HEADER) return TRUE;
    if (!T_NAV_GROUP_bWalkAdd(&s_InsertHeaders, m)) return TRUE;  // a group met before (a loop)
    const U16 u16Equal = T_NAV_u16FindInGroup(FIND_GROUPHEADER_IN_GROUP, pG, u16Parent);
    if (u16Equal != NAV_NO_ID) {
      vInsertGroup(pG, u16Equal);
      return TRUE;
    }
    GROUP_HEADER h = T_NAV_GROUP_DATA_sMakeHeader(pG->bWpNotShared, u16Parent, "");
    h.bHide = pG->bHide;
    h.u8Icon = pG->u8Icon;
    h.u32DateTime = pG->u32DateTime;
    std::memcpy(h.sName, pG->sName, sizeof h.sName);
    const U16 u16New = T_NAV_GROUP_DATA_nNewGroup(&h);
    if (u16New == NAV_NO_ID) {
      s_bOutOfMemoryForLoading = TRUE;
      return FALSE;
    }
    if (bLink(u16Parent, u16New)) {
      ++s_nGroupsLoadedFromMMC;
      T_NAV_GROUP_vUpdateGroupNameCounter();
    }
    vInsertGroup(pG, u16New);
    return TRUE;
  }
  if (T_NAV_TWR_bIsWaypointId(m)) {
    const WAYPOINT* pW = pImportWaypoint(m);  // an id of another table names nothing in the import
    if (pW == nullptr) return TRUE;
    const U16 u16Equal = T_NAV_GROUP_u16FindWaypoint(pW);
    if (u16Equal != NAV_NO_ID) {
      (void)T_NAV_GROUP_DATA_bAddLink(u16Parent, u16Equal);
      return TRUE;
    }
    const U16 id = u16AddWaypoint(*pW);
    if (id == NAV_NO_ID) {
      s_bOutOfMemoryForLoading = TRUE;
      return FALSE;
    }
    if (bLink(u16Parent, id)) ++s_nWaypointsLoadedFromMMC;
    return TRUE;
  }
  if (T_NAV_TWR_bIsRouteId(m)) return bInsertRoute(static_cast<U16>(T_NAV_TWR_u32RouteIndex(m)), u16Parent, FALSE);
  if (T_NAV_TWR_bIsTrackId(m)) return bInsertTrack(static_cast<U16>(T_NAV_TWR_u32TrackIndex(m)), u16Parent);
  if ((m & 0xCE00u) == NAV_WAKELINE_ID_BASE && (m & 0x1FFu) < NAV_WAKELINES) {
    return bInsertWakeline(static_cast<U16>(m & 0x3Fu), u16Parent, FALSE);
  }
  return TRUE;
}

void vInsertGroup(const GROUP_HEADER* pGroup, U16 u16Parent) {
  ++s_u32InsertDepth;
  for (U16 b = pGroup->u16FirstBodyIndex; b != NAV_NO_ID;) {
    const GROUP_HEADER* pSlot = T_NAV_pGetGroupSlotFromMMC(b);
    if (pSlot == nullptr || pSlot->u8Status != WAYPOINT_STATUS_GROUP_BODY || !T_NAV_GROUP_bWalkAdd(&s_InsertBodies, b)) {
      break;
    }
    const GROUP_BODY body = *reinterpret_cast<const GROUP_BODY*>(pSlot);
    BOOLEAN bGoOn = TRUE;
    for (U32 i = 0; i < GROUP_BODY_ITEMS && bGoOn; ++i) {
      if (body.u16Item[i] != NAV_NO_ID) bGoOn = bInsertMember(body.u16Item[i], u16Parent);
    }
    if (!bGoOn) break;
    b = body.u16NextIndex;
  }
  --s_u32InsertDepth;
}

void vInsertFlat(U16 u16Parent) {
  for (U16 s = 0; s < NAV_WAYPOINT_SLOTS; ++s) {
    const WAYPOINT* pW = pImportWaypoint(s);
    if (pW == nullptr || T_NAV_u16FindInGroup(FIND_WAYPOINT_IN_GROUP, pW, u16Parent) != NAV_NO_ID) continue;
    const U16 id = u16AddWaypoint(*pW);
    if (id == NAV_NO_ID) {
      s_bOutOfMemoryForLoading = TRUE;
      return;
    }
    if (bLink(u16Parent, id)) ++s_nWaypointsLoadedFromMMC;
  }
  for (U16 n = 0; n < NAV_ROUTES; ++n) {
    if (!bInsertRoute(n, u16Parent, TRUE)) return;
  }
  for (U16 n = 0; n < NAV_TRACKS; ++n) {
    if (!bInsertTrack(n, u16Parent)) return;
  }
  for (U16 n = 0; n < NAV_WAKELINES; ++n) {
    if (!bInsertWakeline(n, u16Parent, TRUE)) return;
  }
}

// The phrase with the numbers between its pieces; its first piece alone
// when its marks do not match the numbers.
std::string sCountNote(const PHRASE& phrase, const U32* pu32Numbers, int nNumbers) {
  char acTemplate[NOTE_BYTES];
  std::snprintf(acTemplate, sizeof acTemplate, "%s", LANGUAGE_pcText(phrase));
  char* apcPieces[8] = {};
  const int nPieces = T_NAV_DATA_nSplitString(acTemplate, apcPieces, static_cast<int>(sizeof acTemplate) - 1,
                                              nNumbers + 1);
  std::string s = apcPieces[0];
  if (nPieces != nNumbers + 1) return s;
  for (int i = 0; i < nNumbers; ++i) s += std::to_string(pu32Numbers[i]) + apcPieces[i + 1];
  return s;
}

std::string sOutcome() {
  namespace P = T_NAV_DB_PHRASES;
  const U32 t = s_nTracksLoadedFromMMC, w = s_nWaypointsLoadedFromMMC, r = s_nRoutesLoadedFromMMC,
            g = s_nGroupsLoadedFromMMC, k = s_nWakelinesLoadedFromMMC;
  std::string s;
  if (t + w + r + g + k == 0) {
    s = LANGUAGE_pcText(P::PHRASE_No_New_Data);
  } else if (w + r + g + k == 0) {
    s = sCountNote(P::PHRASE_Loaded_Tracks, &t, 1);
  } else if (k != 0 && g != 0) {
    const U32 a[] = {t, w, r, g, k};
    s = sCountNote(P::PHRASE_Loaded_All, a, 5);
  } else if (k != 0) {
    const U32 a[] = {t, w, r, k};
    s = sCountNote(P::PHRASE_Loaded_With_Wakelines, a, 4);
  } else if (g != 0) {
    const U32 a[] = {t, w, r, g};
    s = sCountNote(P::PHRASE_Loaded_With_Groups, a, 4);
  } else {
    const U32 a[] = {t, w, r};
    s = sCountNote(P::PHRASE_Loaded, a, 3);
  }
  if (s_bOutOfMemoryForLoading) s += std::string(" ") + LANGUAGE_pcText(P::PHRASE_Not_Enough_Memory);
  if (s.size() > NOTE_BYTES - 1) s.resize(NOTE_BYTES - 1);
  return s;
}

}  // namespace

void T_NAV_DATA_vInsertFromRootToUnit() {
  s_nGroupsLoadedFromMMC = s_nWaypointsLoadedFromMMC = s_nRoutesLoadedFromMMC = 0;
  s_nTracksLoadedFromMMC = s_nWakelinesLoadedFromMMC = 0;
  s_bOutOfMemoryForLoading = FALSE;
  if (s_Import.bNoNavDataForImport) {
    s_Import.bNoNavDataForImport = FALSE;
  } else {
    {
      const NAV_DATA_LOCK lock;
      const NAV_NVRAM_BATCH batch;
      const U16 u16Root = T_NAV_GROUP_DATA_vGetRootGroupIndex();
      T_NAV_DATA_vInsertNewToUnit(T_NAV_pGetRootSlotFromMMC(), u16Root);
      s_Import.nImportedMMCDeviceID = NO_CARD;
    }
    T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(T_NAV_GROUP_DATA_nGetRootGroup());
    T_NAV_TWR_vStatisticWaypointStore(TRUE);
    T_NAV_TWR_vStatisticRouteStore(TRUE);
  }
  T_NAV_ALARM_vSetNavUIRawNote(sOutcome().c_str());
  (void)U_VELLICOR_u16SendStorageUpdate();
  T_GATEWAY_NAV_vStartBulkAdd(s_Import.u16BulkWaypts, &s_Import.pWayptTransfer, s_Import.u16BulkRoutes,
                              &s_Import.pRouteTransfer);
  s_Import.u16BulkWaypts = s_Import.u16BulkRoutes = 0;
  T_NAV_TWR_vSetMultiWaypointFlag(FALSE);
}

void T_NAV_DATA_vInsertNewToUnit(const GROUP_HEADER* pGroupHeader, U16 u16ParentIndex) {
  const NAV_DATA_LOCK lock;
  if (pGroupHeader == nullptr) {
    vInsertFlat(u16ParentIndex);
    return;
  }
  if (s_u32InsertDepth == 0) {
    T_NAV_GROUP_vWalkReset(&s_InsertBodies, NAV_NO_ID);
    T_NAV_GROUP_vWalkReset(&s_InsertHeaders, NAV_NO_ID);
  }
  vInsertGroup(pGroupHeader, u16ParentIndex);
}

void T_NAV_DATA_vGetTrackFromMMCByTrackHeader(int nDeviceID, const TRACK_HEADER* pTrackHeader, TRACK* pGetTrack) {
  char acFolder[U_FILE_NAME_SIZE];
  if (pTrackHeader == nullptr || pGetTrack == nullptr || !T_NAV_DATA_bCardFolder(nDeviceID, acFolder, sizeof acFolder)) {
    return;
  }
  TOLVEX_DIR* pDir = FS_OpenDir(acFolder);
  if (pDir == nullptr) return;
  T_NAV_TWR_vSetMultiWaypointFlag(TRUE);
  BOOLEAN bLockHeld = FALSE, bStarted = FALSE;
  while (TOLVEX_DIRENT* pEntry = FS_ReadDir(pDir)) {
    char acName[FS_NAME_SIZE];
    FS_DirEnt2Name(pEntry, acName, sizeof acName);
    if (T_NAV_DATA_eFileKind(acName) != NAV_FILE_TRACK) continue;
    if (!bStarted) {
      bStarted = TRUE;
      T_NAV_DATA_vImportSleep(100);
      (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
      T_NAV_DATA_vImportSleep(500);
      bLockHeld = L_MUTEX_bHeld(L_MUTEX_LockWait(RES_NAV_DATA));
    }
    const std::string sPath = std::string(acFolder) + "/" + acName;
    (void)bTrackFromFile(sPath.c_str(), pTrackHeader, pGetTrack);  // the last match wins
  }
  if (bLockHeld) (void)L_MUTEX_Unlock(RES_NAV_DATA);
  FS_CloseDir(pDir);
}
