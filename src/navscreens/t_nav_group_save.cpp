// The edit windows' commits; see the header.
#include "navscreens/t_nav_group_save.h"

#include <cstdio>
#include <cstring>

#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_navdb.h"
#include "generated/phrases/g_phrases_nav_text.h"
#include "generated/phrases/g_phrases_t_nav_group_phrases.h"
#include "linkbox/t_gateway_standin.h"
#include "nav/t_nav.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_cursor.h"
#include "nav/t_nav_wakeline_menu.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_nvram.h"
#include "navdb/t_nav_twr.h"
#include "navdb/t_nav_twr_route.h"
#include "navdb/t_nav_twr_track.h"
#include "navscreens/t_nav_group_copy.h"
#include "navscreens/t_nav_group_dir.h"
#include "navscreens/t_nav_group_multi.h"
#include "navscreens/t_nav_group_route.h"
#include "navscreens/t_nav_group_track.h"
#include "navscreens/t_nav_group_wpt.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mutex.h"
#include "runtime/language.h"

namespace {

namespace P = T_NAV_GROUP_PHRASES;

NAV_GROUP_STATE& rS() { return T_NAV_GROUP_rState(); }

// The directory shown entered again with the item lit (0xFFFF: none);
// nothing when it is neither a group nor a route.
void vReEnter(U16 u16Item) { (void)T_NAV_GROUP_bEnterDirectory(rS().s_u16CurrentGroupID, u16Item); }

// Links a new item into the directory shown.
BOOLEAN bLinkIntoShown(U16 id) { return T_NAV_GROUP_DATA_bAddLink(rS().s_u16CurrentGroupID, id); }

// The group a new waypoint is linked into: the directory shown when it is a
// group, else the root.
U16 u16WaypointHome() {
  const U16 d = rS().s_u16CurrentGroupID;
  return T_NAV_GROUP_pGroupHeader(d) != nullptr ? d : T_NAV_GROUP_DATA_nGetRootGroup();
}

void vCollectFromRoot() { T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(T_NAV_GROUP_DATA_nGetRootGroup()); }

// A name the window's update cut to its field: non-empty and ending in a
// blank means blanks only (the update drops trailing blanks but the first).
BOOLEAN bBlanksOnly(const char* pcName, size_t nField) {
  const size_t n = strnlen(pcName, nField);
  return (n > 0 && pcName[n - 1] == ' ') ? TRUE : FALSE;
}

// "Save", a blank and the name on the options bar, "Select items and save"
// as the instruction: the first save of a New Route or New Group.
void vSelectMembersTexts(const char* pcName, size_t nField) {
  NAV_GROUP_STATE& s = rS();
  snprintf(s.s_strInstructionText, sizeof s.s_strInstructionText, "%s", LANGUAGE_pcText(P::Select_items_and_save));
  snprintf(s.s_strLowSelectionBarText, sizeof s.s_strLowSelectionBarText, "%s %.*s",
           LANGUAGE_pcText(NAV_TEXT::Save), static_cast<int>(strnlen(pcName, nField)), pcName);
}

U8 u8MobOrSaved(U8 u8Status) { return u8Status == WAYPOINT_STATUS_MOB ? WAYPOINT_STATUS_MOB : WAYPOINT_STATUS_SAVED; }

// A new waypoint of the record; its id, or 0xFFFF. The new slot is
// published in CLWC for every model.
U16 u16AddWaypoint(WAYPOINT* pRecord) {
  T_NAV_TWR_vTemporarilyEnableCLWCUpdateForAllModels(TRUE);
  const U16 id = T_NAV_nAddWaypoint(pRecord, FALSE);
  T_NAV_TWR_vTemporarilyEnableCLWCUpdateForAllModels(FALSE);
  return id;
}

// The edited waypoint as a new record; its id (linked), or 0xFFFF when the
// store or the link refused it (the counter of default names given back).
U16 u16SaveNewWaypoint(const WAYPOINT& edited) {
  NAV_GROUP_STATE& s = rS();
  s.s_bNewWaypointCreated = FALSE;
  WAYPOINT rec{};
  rec.u8Status = u8MobOrSaved(edited.u8Status);
  rec.bHide = edited.bHide;
  rec.bWpNotShared = edited.bWpNotShared;
  rec.u8Icon = edited.u8Icon;
  rec.u16Depth = edited.u16Depth;
  rec.u32DateTime = edited.u32DateTime;
  rec.pt = edited.pt;
  memcpy(rec.sName, edited.sName, sizeof rec.sName);
  const U16 id = u16AddWaypoint(&rec);
  if (id != NAV_NO_ID && T_NAV_GROUP_DATA_bAddLink(u16WaypointHome(), id)) return id;
  if (id != NAV_NO_ID) (void)T_NAV_bDeleteWaypoint(id, FALSE);
  // Nothing was stored: the user hears so and the name's number is free again.
  (void)H_DATABASE_bUpdateEverythingS32(KEY_SWID, s.s_s32OldWaypointCount2Name, P_NORMAL, D_UNKNOWN, nullptr,
                                        DB_NEVER_TIMES_OUT);
  T_NAV_vSetNavUIError(&NAV_TEXT::No_Waypoints);
  T_NAV_GROUP_vBadClick();
  return NAV_NO_ID;
}

// An edit of waypoint id; the id to light afterwards.
U16 u16SaveExistingWaypoint(U16 id, const WAYPOINT& stored, WAYPOINT edited) {
  // The window never changes these two.
  edited.u16Depth = stored.u16Depth;
  edited.u32DateTime = stored.u32DateTime;
  if (edited.bWpNotShared == stored.bWpNotShared) {
    WAYPOINT rec = edited;
    rec.u8Status = stored.u8Status;
    // The link box never takes grouped data itself here, so every shared
    // waypoint's edit goes to it, before the store changes.
    if (!rec.bWpNotShared) (void)U_VELLICOR_u16SendWayPointEdit(id, &rec);
    T_NAV_vSaveWaypoint(id, &rec, FALSE, FALSE);
    return id;
  }
  // Shared changed: a new waypoint in the other half takes the old one's
  // place, and the old one goes when nothing links it any more.
  WAYPOINT rec = edited;
  rec.u8Status = u8MobOrSaved(edited.u8Status);
  const U16 u16New = T_NAV_nAddWaypoint(&rec, FALSE);
  if (u16New == NAV_NO_ID) return id;
  if (bLinkIntoShown(u16New)) (void)T_NAV_GROUP_DATA_bRemoveLink(rS().s_u16CurrentGroupID, id);
  vCollectFromRoot();
  return u16New;
}

// A route's slot when the id is a route id, else 0xFFFF.
U16 u16RouteSlot(U16 id) {
  return T_NAV_TWR_bIsRouteId(id) ? static_cast<U16>(T_NAV_TWR_u32RouteIndex(id)) : NAV_NO_ID;
}

// A new route of the record: count, flags, time, name and points; its id or
// 0xFFFF when the route table is full.
U16 u16AddRoute(const ROUTE& edited) {
  ROUTE rec{};
  rec.nCount = edited.nCount;
  rec.bHide = edited.bHide;
  rec.bRtNotShared = edited.bRtNotShared;
  rec.u32DateTime = edited.u32DateTime;
  memcpy(rec.sName, edited.sName, sizeof rec.sName);
  memcpy(rec.anWaypoint, edited.anWaypoint, sizeof rec.anWaypoint);
  T_NAV_vActivateUpdateHideStatus();
  const U16 u16Slot = T_NAV_nAddRoute(&rec);
  return u16Slot < NAV_ROUTES ? T_NAV_TWR_u16MakeRouteId(u16Slot) : NAV_NO_ID;
}

void vSaveNewRoute(const ROUTE& edited) {
  NAV_GROUP_STATE& s = rS();
  s.s_bNewRouteCreated = FALSE;
  const U16 id = u16AddRoute(edited);
  if (id == NAV_NO_ID) return;
  const U16 u16Dir = s.s_u16CurrentGroupID;
  (void)T_NAV_GROUP_DATA_bAddLink(u16Dir, id);
  s.s_u16NewAddedItemParentGroupID = u16Dir;
  s.s_u16RouteIndexBackupForDelete = id;  // "Exit and Discard?" deletes it again
  (void)T_NAV_GROUP_bEnterDirectory(u16Dir, id);
  vSelectMembersTexts(edited.sName, sizeof edited.sName);
  s.s_GroupMgrMode = MODE_EDIT_ROUTE;
  s.s_InputState = STATE_ITEM_LIST;
  s.s_u16CurrentEditGroupID = id;
}

void vSaveExistingRoute(U16 id, const ROUTE& edited) {
  NAV_GROUP_STATE& s = rS();
  const U16 u16Slot = u16RouteSlot(id);
  const ROUTE* pStored = T_NAV_GROUP_pRoute(id);
  if (u16Slot == NAV_NO_ID || pStored == nullptr) return;
  (void)T_NAV_bStoreOldRoute(u16Slot);
  ROUTE rec = *pStored;
  memcpy(rec.sName, edited.sName, sizeof rec.sName);
  U16 u16Id = id;
  if (edited.bRtNotShared == pStored->bRtNotShared) {
    rec.nCount = edited.nCount;
    rec.bHide = edited.bHide;
    memcpy(rec.anWaypoint, edited.anWaypoint, sizeof rec.anWaypoint);
    (void)T_NAV_bSaveRoute(u16Slot, &rec, FALSE);
  } else {
    const U16 u16Copy = T_NAV_GROUP_u16CopyRouteContent(&edited);
    if (T_NAV_TWR_bIsRouteId(u16Copy) && bLinkIntoShown(u16Copy)) {
      (void)T_NAV_GROUP_DATA_bRemoveLink(s.s_u16CurrentGroupID, id);
    }
    vCollectFromRoot();
    if (T_NAV_TWR_bIsRouteId(u16Copy)) u16Id = u16Copy;
  }
  T_NAV_GROUP_vSetRouteBackupForEdit(u16Id, &edited);
  vReEnter(u16Id);
  snprintf(s.s_strInstructionText, sizeof s.s_strInstructionText, "%s", LANGUAGE_pcText(P::Edit_Route));
  T_NAV_GROUP_vSwitchToBrowseMode();
  s.s_u16CurrentEditGroupID = u16Id;
  s.s_InputState = STATE_ITEM_LIST;
}

void vSaveNewGroup(const GROUP_HEADER& edited) {
  NAV_GROUP_STATE& s = rS();
  s.s_bNewGroupCreated = FALSE;
  GROUP_HEADER h{};
  h.u8Status = WAYPOINT_STATUS_GROUP_HEADER;
  h.bHide = edited.bHide;
  h.bWpNotShared = edited.bWpNotShared;
  h.u8Icon = edited.u8Icon;
  h.u32DateTime = edited.u32DateTime;
  h.u16ParentIndex = s.s_u16CurrentGroupID;
  h.u16FirstBodyIndex = NAV_NO_ID;
  memcpy(h.sName, edited.sName, sizeof h.sName);
  const U16 id = T_NAV_GROUP_DATA_nNewGroup(&h);
  if (id == NAV_NO_ID) return;
  (void)bLinkIntoShown(id);
  vReEnter(id);
  vSelectMembersTexts(edited.sName, sizeof edited.sName);
  s.s_u16CurrentEditGroupID = id;
  s.s_GroupMgrMode = MODE_EDIT_GROUP;
  s.s_u16GroupIndexBackupForDelete = id;  // "Exit and Discard?" deletes it again
  s.s_u32GroupEditUndoListCount = 0;
  s.s_InputState = STATE_ITEM_LIST;
  T_NAV_vActivateUpdateHideStatus();
}

void vSaveExistingGroup(U16 id, const GROUP_HEADER& edited) {
  NAV_GROUP_STATE& s = rS();
  const GROUP_HEADER* pStored = T_NAV_GROUP_pGroupHeader(id);
  if (pStored == nullptr) return;
  GROUP_HEADER h = *pStored;
  memcpy(h.sName, edited.sName, sizeof h.sName);
  h.bHide = edited.bHide;
  U16 u16Id = id;
  if (edited.bWpNotShared == pStored->bWpNotShared) {
    (void)T_NAV_GROUP_DATA_bModifyGroup(id, &h);
    vReEnter(id);
  } else {
    const BOOLEAN bDefault = T_NAV_GROUP_DATA_nGetDefaultGroup() == id ? TRUE : FALSE;
    const U16 u16Copy = T_NAV_GROUP_u16CopySelectedGroupContent(id, pStored->u16ParentIndex, edited.bWpNotShared);
    if (bDefault && u16Copy != NAV_NO_ID) (void)T_NAV_GROUP_DATA_bSetDefaultGroup(u16Copy);
    if (u16Copy != NAV_NO_ID) {
      // The copy is made from the stored group; the edited name and
      // visibility reach it too.
      if (const GROUP_HEADER* pCopy = T_NAV_GROUP_pGroupHeader(u16Copy)) {
        GROUP_HEADER c = *pCopy;
        memcpy(c.sName, edited.sName, sizeof c.sName);
        c.bHide = edited.bHide;
        (void)T_NAV_GROUP_DATA_bModifyGroup(u16Copy, &c);
      }
      (void)T_NAV_GROUP_DATA_bRemoveLink(s.s_u16CurrentGroupID, id);
      u16Id = u16Copy;
    }
    vReEnter(u16Id);
  }
  T_NAV_GROUP_vSwitchToBrowseMode();
  s.s_u16CurrentEditGroupID = u16Id;
  s.s_u32GroupEditUndoListCount = 0;
  s.s_InputState = STATE_ITEM_LIST;
  T_NAV_vActivateUpdateHideStatus();
}

// The highlighted item, for the saves that land on it again.
U16 u16Lit() { return T_NAV_GROUP_u16HighlightedId(); }

// Track and Wakeline slots of ids, 0xFFFF for ids of other kinds.
U16 u16OwnTrackSlot(U16 id) {
  return T_NAV_GROUP_eItemKind(id) == NAV_ITEM_TRACK ? static_cast<U16>(T_NAV_TWR_u32TrackIndex(id)) : NAV_NO_ID;
}
U16 u16WakelineSlot(U16 id) {
  return T_NAV_GROUP_eItemKind(id) == NAV_ITEM_WAKELINE ? static_cast<U16>(T_NAV_TWR_u32WakelineIndex(id))
                                                         : NAV_NO_ID;
}

// A name field as a terminated text.
void vFieldText(char* pcOut, size_t nOut, const char* pcField, size_t nField) {
  snprintf(pcOut, nOut, "%.*s", static_cast<int>(strnlen(pcField, nField)), pcField);
}

}  // namespace

// ---- waypoints ----

void T_NAV_GROUP_vSaveWaypoint(void* pData, U16 nIndex) {
  if (pData == nullptr) return;
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const WAYPOINT edited = *static_cast<const WAYPOINT*>(pData);
  T_NAV_GROUP_vClearOriginPosition();
  U16 u16Item = NAV_NO_ID;
  if (nIndex == NAV_NO_ID) {
    u16Item = u16SaveNewWaypoint(edited);
    if (u16Item == NAV_NO_ID) return;
  } else {
    const WAYPOINT* pStored = T_NAV_GROUP_pWaypoint(nIndex);
    if (pStored == nullptr || T_NAV_TWR_u32IdTable(nIndex) != 0) return;
    u16Item = u16SaveExistingWaypoint(nIndex, *pStored, edited);
  }
  vReEnter(u16Item);
  rS().s_InputState = STATE_ITEM_LIST;
  T_NAV_vActivateUpdateHideStatus();
}

void T_NAV_GROUP_vWaypointSaveAs(void* pData, U16 nIndex) {
  if (pData == nullptr) return;
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const WAYPOINT* pStored = T_NAV_GROUP_pWaypoint(nIndex);
  if (pStored == nullptr) return;
  WAYPOINT rec = *pStored;
  memset(rec.sName, 0, sizeof rec.sName);
  memcpy(rec.sName, static_cast<const WAYPOINT*>(pData)->sName, sizeof rec.sName);
  const U16 u16New = T_NAV_nAddWaypoint(&rec, FALSE);
  if (u16New == NAV_NO_ID || !T_NAV_GROUP_DATA_bAddLink(u16WaypointHome(), u16New)) {
    if (u16New != NAV_NO_ID) (void)T_NAV_bDeleteWaypoint(u16New, FALSE);
    T_NAV_vSetNavUIError(&NAV_TEXT::No_Waypoints);
    T_NAV_GROUP_vBadClick();
    return;
  }
  T_NAV_vActivateUpdateHideStatus();
  vReEnter(u16New);
  rS().s_InputState = STATE_ITEM_LIST;
}

// ---- routes ----

void T_NAV_GROUP_vSaveRouteHeader(void* pData, U16 nIndex) {
  if (pData == nullptr) return;
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const ROUTE edited = *static_cast<const ROUTE*>(pData);
  NAV_GROUP_STATE& s = rS();
  if (bBlanksOnly(edited.sName, sizeof edited.sName)) {
    s.s_InputState = STATE_ITEM_LIST;
    T_NAV_GROUP_vRefreshDirectory();
    s.s_bNewRouteCreated = FALSE;
    return;
  }
  if (nIndex == NAV_NO_ID) {
    vSaveNewRoute(edited);
  } else {
    vSaveExistingRoute(nIndex, edited);
  }
}

void T_NAV_GROUP_vSaveAsRouteHeader(void* pData, U16 nIndex) {
  if (pData == nullptr) return;
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const ROUTE edited = *static_cast<const ROUTE*>(pData);
  const U16 u16Source = u16RouteSlot(nIndex);
  if (u16Source != NAV_NO_ID) (void)T_NAV_bStoreOldRoute(u16Source);
  // A full route table stops here as New Route does: nothing linked or
  // written under an id that names no route.
  const U16 id = u16AddRoute(edited);
  if (id == NAV_NO_ID) return;
  (void)bLinkIntoShown(id);
  ROUTE rec = *T_NAV_GROUP_pRoute(id);
  (void)T_NAV_bSaveRoute(u16RouteSlot(id), &rec, FALSE);
  T_NAV_GROUP_vSetRouteBackupForEdit(id, &edited);
  vReEnter(id);
}

// ---- groups ----

void T_NAV_GROUP_vSaveGroupHeader(void* pData, U16 nIndex) {
  if (pData == nullptr) return;
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const GROUP_HEADER edited = *static_cast<const GROUP_HEADER*>(pData);
  NAV_GROUP_STATE& s = rS();
  if (bBlanksOnly(edited.sName, sizeof edited.sName)) {
    s.s_u32GroupEditUndoListCount = 0;
    s.s_InputState = STATE_ITEM_LIST;
    T_NAV_GROUP_vRefreshDirectory();
    s.s_bNewGroupCreated = FALSE;
    return;
  }
  if (nIndex == NAV_NO_ID) {
    vSaveNewGroup(edited);
  } else {
    vSaveExistingGroup(nIndex, edited);
  }
}

// ---- tracks ----

void T_NAV_GROUP_vSaveTrack(void* pData, U16 nIndex) {
  if (pData == nullptr) return;
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const auto& edited = *static_cast<const TRACK_INFO*>(pData);
  const U16 n = u16OwnTrackSlot(nIndex);
  if (n != NAV_NO_ID) {
    if (const TRACK_HEADER* pHeader = T_NAV_pGetTrackHeader(n)) {
      if (strncmp(pHeader->sName, edited.trackHeader.sName, sizeof pHeader->sName) != 0) {
        char acName[sizeof edited.trackHeader.sName + 1];
        vFieldText(acName, sizeof acName, edited.trackHeader.sName, sizeof edited.trackHeader.sName);
        T_NAV_vRenameTrack(n, acName);
      }
    }
    const BOOLEAN bVisible = edited.u8TrackVisible != 0 ? TRUE : FALSE;
    if (T_NAV_bGetTrackVisibility(n) != bVisible) T_NAV_vSetTrackVisibility(n, bVisible);
    if (T_NAV_nGetTrackStyle(n) != edited.u8TrackStyle) (void)T_NAV_bSetTrackStyle(n, edited.u8TrackStyle);
    if (T_NAV_nGetTrackColor(n) != edited.u8TrackColor) (void)T_NAV_bSetTrackColor(n, edited.u8TrackColor);
  }
  vReEnter(u16Lit());
}

void T_NAV_GROUP_vDoSaveAsTrack(void* pData, U16 nIndex) {
  if (pData == nullptr) return;
  const auto& edited = *static_cast<const TRACK_HEADER*>(pData);
  auto* pCopy = static_cast<TRACK*>(H_MEMORY_pvMalloc(sizeof(TRACK)));
  if (pCopy == nullptr) return;
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const U16 n = u16OwnTrackSlot(nIndex);
  if (n != NAV_NO_ID) {
    const TRACK* pSource = T_NAV_NVRAM_pLoadTrack(n);
    memcpy(pCopy, pSource, sizeof(TRACK));
    memset(pCopy->sHeader.sName, 0, sizeof pCopy->sHeader.sName);
    memcpy(pCopy->sHeader.sName, edited.sName, sizeof pCopy->sHeader.sName);
    char acName[sizeof edited.sName + 1];
    vFieldText(acName, sizeof acName, edited.sName, sizeof edited.sName);
    const U16 u16Slot = T_NAV_nAddTrack(pCopy, pCopy->sHeader.u32DateTime, acName, FALSE);
    T_NAV_NVRAM_vReleaseTrack();
    if (u16Slot < NAV_TRACKS) {
      (void)T_NAV_bSetTrackStyle(u16Slot, T_NAV_nGetTrackStyle(n));
      (void)T_NAV_bSetTrackColor(u16Slot, T_NAV_nGetTrackColor(n));
      T_NAV_vSetTrackVisibility(u16Slot, T_NAV_bGetTrackVisibility(n));
      (void)bLinkIntoShown(T_NAV_TWR_u16MakeTrackId(T_NAV_GROUP_DATA_u16Getu7UnitID(), u16Slot));
    }
    vReEnter(u16Lit());
  }
  H_MEMORY_vFree(pCopy);
}

// ---- Wakelines ----

void T_NAV_GROUP_vSaveWakeline(void* pData, U16 nIndex) {
  if (pData == nullptr) return;
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const auto& edited = *static_cast<const WAKELINE_INFO*>(pData);
  const U16 n = u16WakelineSlot(nIndex);
  if (n != NAV_NO_ID) {
    char acName[sizeof edited.WakelineHeader.sName + 1];
    vFieldText(acName, sizeof acName, edited.WakelineHeader.sName, sizeof edited.WakelineHeader.sName);
    T_NAV_vRenameWakeline(n, acName);
    T_NAV_vSetWakelineVisibility(n, edited.u8WakelineVisible != 0 ? TRUE : FALSE);
    (void)T_NAV_bSetWakelineStyle(n, edited.u8WakelineStyle);
    (void)T_NAV_bSetWakelineColor(n, edited.u8WakelineColor);
    if (const WAKELINE* pWakeline = T_NAV_pGetWakeline(n)) T_NAV_NVRAM_vSaveWakeline(pWakeline, n, FALSE);
    if (edited.u8WakelineVisible == 0 && T_NAV_nCursorWakeline() == n) T_NAV_vUpdateCursorWakeline(NAV_NO_ID);
  }
  vReEnter(u16Lit());
}
