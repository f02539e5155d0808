// Multi-select mode: entry commands, admission, done button, browse return.
#include "navscreens/t_nav_group_multi.h"

#include <cstdio>
#include <cstring>
#include <iterator>

#include "generated/g_mutexes.h"
#include "generated/phrases/g_phrases_nav_text.h"
#include "generated/phrases/g_phrases_t_nav_group_phrases.h"
#include "linkbox/t_gateway_standin.h"
#include "nav/t_nav.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_notice.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_twr.h"
#include "navscreens/t_nav_group_dir.h"
#include "navscreens/t_nav_group_delete.h"
#include "navscreens/t_nav_group_copy.h"
#include "navscreens/t_nav_group_export.h"
#include "navscreens/t_nav_group_menu.h"
#include "navscreens/t_nav_group_paste.h"
#include "navscreens/t_nav_group_select.h"
#include "navscreens/t_nav_group_share.h"
#include "runtime/l_mutex.h"
#include "runtime/language.h"

namespace {

namespace P = T_NAV_GROUP_PHRASES;
namespace N = NAV_TEXT;

// One bulk command: its button, the word of its instruction, its done action
// and whether the hide state is refreshed on entry.
struct MULTI_COMMAND {
  const PHRASE* pButton;
  const PHRASE* pWord;  // null: the autopilot's own instruction
  NAV_GROUP_DONE_ACTION pfDone;
  BOOLEAN bRefreshHide;
};

const MULTI_COMMAND& rCommand(GROUP_MGR_MULTI_SELECT_MODE e) {
  static const MULTI_COMMAND s_aCommands[] = {
      {nullptr, nullptr, nullptr, FALSE},
      {&P::Done, &N::Delete, T_NAV_GROUP_vDeleteSelectedConfirm, TRUE},
      {&P::Export_Selected, &P::Export, T_NAV_GROUP_vExportSelectedItems, FALSE},
      {&P::Paste_here, &P::Duplicate, T_NAV_GROUP_vCopySelectedItems, TRUE},
      {&P::Paste_here, &N::Move, T_NAV_GROUP_vCutSelectedItems, TRUE},
      {&P::Done, &P::Share, T_NAV_GROUP_vShareSelectedItems, FALSE},
      {&P::Done, &P::Lock, T_NAV_GROUP_vNoShareSelectedItems, FALSE},
      {&P::Done, &P::Show, T_NAV_GROUP_vShowSelectedItems, FALSE},
      {&P::Done, &P::Hide, T_NAV_GROUP_vHideSelectedItems, FALSE},
      {&P::Select_Icon, &P::Set_Waypoint_Icon, T_NAV_GROUP_vSetWaypointIconForSelectedItems, FALSE},
      {&P::Export_Selected_Pivora, nullptr, T_NAV_GROUP_vExportSelectedItemsToPivora, FALSE},
  };
  return s_aCommands[static_cast<U32>(e) < std::size(s_aCommands) ? e : GROUP_MULTI_SELECT_INVALID];
}

// "Select upto ## Wakelines and ## waypoints ...": each of the first two
// "##" overwritten by the limit.
void vPivoraInstruction(char* pcOut, size_t nOut) {
  snprintf(pcOut, nOut, "%s", LANGUAGE_pcText(P::Select_Wakelines_Wpts_Export_Pivora));
  char acLimit[8];
  snprintf(acLimit, sizeof acLimit, "%2d", NAV_GROUP_PIVORA_EXPORT_MAX);
  char* pc = pcOut;
  for (int i = 0; i < 2; ++i) {
    pc = strstr(pc, "##");
    if (pc == nullptr) break;
    memcpy(pc, acLimit, 2);
    pc += 2;
  }
}

// Arms the command and its done action (texts included), as entry and the
// cancels do.
void vArm(GROUP_MGR_MULTI_SELECT_MODE e) {
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  const MULTI_COMMAND& c = rCommand(e);
  snprintf(s.s_strLowSelectionBarText, sizeof s.s_strLowSelectionBarText, "%s", LANGUAGE_pcText(*c.pButton));
  if (c.pWord != nullptr) {
    snprintf(s.s_strInstructionText, sizeof s.s_strInstructionText, "%s %s", LANGUAGE_pcText(P::Select_Items_To),
             LANGUAGE_pcText(*c.pWord));
  } else {
    vPivoraInstruction(s.s_strInstructionText, sizeof s.s_strInstructionText);
  }
  s.s_FuncPtr_MultiSelectDone = c.pfDone;
  s.s_GroupMultiSelectMode = e;
}

void vEnter(GROUP_MGR_MULTI_SELECT_MODE e) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  T_NAV_GROUP_vClearSelection();
  s.s_GroupMgrMode = MODE_MULTI_SELECT;
  T_NAV_GROUP_vHighlightFirstRow();
  s.s_InputState = STATE_ITEM_LIST;
  if (e == GROUP_MULTI_SELECT_EXPORT_TO_PIVORA) {
    s.s_nWaypointsSelected = 0;
    s.s_nWakelinesSelected = 0;
  }
  vArm(e);
  if (rCommand(e).bRefreshHide) T_NAV_vActivateUpdateHideStatus();
}

// The directory shown is a shared group or a shared route.
BOOLEAN bDirectoryShared(U16 d) {
  if (const GROUP_HEADER* p = T_NAV_GROUP_pGroupHeader(d)) return p->bWpNotShared ? FALSE : TRUE;
  if (const ROUTE* p = T_NAV_GROUP_pRoute(d)) return p->bRtNotShared ? FALSE : TRUE;
  return FALSE;
}

// Share (bWantShared TRUE) or lock, entered only from a directory of that
// state or the root.
void vEnterShareOrLock(BOOLEAN bWantShared) {
  BOOLEAN bRefused = FALSE;
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    const U16 d = T_NAV_GROUP_rState().s_u16CurrentGroupID;
    bRefused = (bDirectoryShared(d) != bWantShared && d != T_NAV_GROUP_DATA_vGetRootGroupIndex()) ? TRUE : FALSE;
  }
  if (bRefused) {
    T_NAV_vSetNavUINote(bWantShared ? &P::Can_not_be_shared : &P::can_not_be_locked, nullptr, FALSE);
    return;
  }
  vEnter(bWantShared ? GROUP_MULTI_SELECT_SHARE : GROUP_MULTI_SELECT_LOCK);
}

// Whether the mode admits the item (groups and routes aside).
BOOLEAN bAdmits(GROUP_MGR_MULTI_SELECT_MODE e, U16 id) {
  const NAV_GROUP_ITEM_KIND k = T_NAV_GROUP_eItemKind(id);
  if (e == GROUP_MULTI_SELECT_SETWAYPOINTICON && (k == NAV_ITEM_TRACK || k == NAV_ITEM_WAKELINE)) return FALSE;
  if ((e == GROUP_MULTI_SELECT_SHARE || e == GROUP_MULTI_SELECT_LOCK) && k == NAV_ITEM_WAKELINE) return FALSE;
  if (e == GROUP_MULTI_SELECT_EXPORT_TO_PIVORA && k != NAV_ITEM_WAYPOINT && k != NAV_ITEM_WAKELINE) return FALSE;
  if (k == NAV_ITEM_WAYPOINT) {
    if (!T_NAV_TWR_bIsLocalWaypoint(id)) return FALSE;  // a peer unit's copy
    const WAYPOINT* p = T_NAV_GROUP_pWaypoint(id);
    if (p == nullptr) return FALSE;
    if (p->u8Status == WAYPOINT_STATUS_MOB && e != GROUP_MULTI_SELECT_DELETE && e != GROUP_MULTI_SELECT_EXPORT &&
        e != GROUP_MULTI_SELECT_EXPORT_TO_PIVORA) {
      return FALSE;
    }
  }
  return k == NAV_ITEM_NONE || k == NAV_ITEM_OTHER ? FALSE : TRUE;
}

// The selection menu of a group or route.
void vOpenSelectionMenu(GROUP_MGR_MULTI_SELECT_MODE e, U16 id) {
  const NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  const BOOLEAN bSelected = T_NAV_GROUP_bItemSelected(id, s.s_u16CurrentGroupID, s.s_u16ParentGroupID);
  if (e == GROUP_MULTI_SELECT_SHARE || e == GROUP_MULTI_SELECT_LOCK) {
    (void)T_NAV_GROUP_pOpenMenu(bSelected ? NAV_MENU_MSB_DESELECT_FOR_SHARE_OR_LOCK
                                          : NAV_MENU_MSB_SELECT_FOR_SHARE_OR_LOCK);
    return;
  }
  if (e == GROUP_MULTI_SELECT_DUPLICATE && T_NAV_GROUP_eItemKind(id) == NAV_ITEM_GROUP) {
    (void)T_NAV_GROUP_pOpenMenu(NAV_MENU_MSB_OPEN_FOR_DUPLICATE);
    return;
  }
  T_NAV_GROUP_vSetMSBFollower(bSelected ? NAV_MSB_DESELECT : NAV_MSB_SELECT);
  (void)T_NAV_GROUP_pOpenMenu(NAV_MENU_MSB_OPEN);
}

// Mode 10: an item marked in this directory is unmarked, another one marked
// while its kind's counter is below the limit.
BOOLEAN bTogglePivora(U16 id) {
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  U16& rCounter = T_NAV_GROUP_eItemKind(id) == NAV_ITEM_WAKELINE ? s.s_nWakelinesSelected : s.s_nWaypointsSelected;
  BOOLEAN bMarked = FALSE;
  for (U32 i = 0; i < s.s_u16SelectedCount && i < NAV_GROUP_LIST_MAX; ++i) {
    if (s.s_u16SelectedIDs[i] == id && s.s_u16SelectedIDParents[i] == s.s_u16CurrentGroupID) bMarked = TRUE;
  }
  if (!bMarked && rCounter >= NAV_GROUP_PIVORA_EXPORT_MAX) {
    T_NAV_GROUP_vBadClick();
    return FALSE;
  }
  if (!T_NAV_GROUP_bToggleSelection()) return FALSE;
  if (bMarked) {
    if (rCounter > 0) --rCounter;
  } else {
    ++rCounter;
  }
  return TRUE;
}

// "Default Group: Home/.../Name", the innermost names that fit 127 characters.
void vDefaultGroupInstruction(char* pcOut, size_t nOut) {
  constexpr size_t PATH_MAX_CHARS = 127;
  const char* apcNames[PATH_MAX_CHARS + 1];
  size_t anLengths[PATH_MAX_CHARS + 1];
  size_t nNames = 0, nPath = 0;
  U16 g = T_NAV_GROUP_DATA_nGetDefaultGroup();
  // Each name adds at least its separator, so the bound ends any loop.
  while (g != NAV_NO_ID && nNames <= PATH_MAX_CHARS) {
    const GROUP_HEADER* p = T_NAV_GROUP_pGroupHeader(g);
    if (p == nullptr) break;
    const size_t n = strnlen(p->sName, sizeof p->sName);
    if (nPath + n + 1 > PATH_MAX_CHARS) break;
    apcNames[nNames] = p->sName;
    anLengths[nNames++] = n;
    nPath += n + (nNames > 1 ? 1 : 0);
    g = p->u16ParentIndex;
  }
  int nUsed = snprintf(pcOut, nOut, "%s: ", LANGUAGE_pcText(P::Default_Group));
  for (size_t i = nNames; i-- > 0 && nUsed >= 0 && static_cast<size_t>(nUsed) < nOut;) {
    nUsed += snprintf(pcOut + nUsed, nOut - static_cast<size_t>(nUsed), "%.*s%s", static_cast<int>(anLengths[i]),
                      apcNames[i], i > 0 ? "/" : "");
  }
}

}  // namespace

// ---- entry ----

void T_NAV_GROUP_vSelectMultipleAndDelete(U32) { vEnter(GROUP_MULTI_SELECT_DELETE); }
void T_NAV_GROUP_vSelectMultipleAndExport(U32) { vEnter(GROUP_MULTI_SELECT_EXPORT); }
void T_NAV_GROUP_vSelectMultipleAndDuplicate(U32) { vEnter(GROUP_MULTI_SELECT_DUPLICATE); }
void T_NAV_GROUP_vSelectMultipleAndMove(U32) { vEnter(GROUP_MULTI_SELECT_MOVE); }
void T_NAV_GROUP_vSelectMultipleAndShare(U32) { vEnterShareOrLock(TRUE); }
void T_NAV_GROUP_vSelectMultipleAndLock(U32) { vEnterShareOrLock(FALSE); }
void T_NAV_GROUP_vSelectMultipleAndShow(U32) { vEnter(GROUP_MULTI_SELECT_SHOW); }
void T_NAV_GROUP_vSelectMultipleAndHide(U32) { vEnter(GROUP_MULTI_SELECT_HIDE); }
void T_NAV_GROUP_vSelectMultipleAndSetWaypointIcon(U32) { vEnter(GROUP_MULTI_SELECT_SETWAYPOINTICON); }
void T_NAV_GROUP_vSelectMultipleAndExportToPivora(U32) { vEnter(GROUP_MULTI_SELECT_EXPORT_TO_PIVORA); }

// ---- marking ----

void T_NAV_GROUP_vMultiSelectSelectKey() {
  BOOLEAN bGood = FALSE, bBad = FALSE, bOpen = FALSE;
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    const NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    if (s.s_GroupMgrMode != MODE_MULTI_SELECT) return;
    const U16 id = T_NAV_GROUP_u16HighlightedId();
    if (id == NAV_NO_ID) return;
    const GROUP_MGR_MULTI_SELECT_MODE e = s.s_GroupMultiSelectMode;
    const NAV_GROUP_ITEM_KIND k = T_NAV_GROUP_eItemKind(id);
    if (k == NAV_ITEM_GROUP || k == NAV_ITEM_ROUTE) {
      if (e == GROUP_MULTI_SELECT_SETWAYPOINTICON || e == GROUP_MULTI_SELECT_EXPORT_TO_PIVORA) {
        bOpen = TRUE;
      } else {
        vOpenSelectionMenu(e, id);
      }
    } else if (!bAdmits(e, id)) {
      bBad = TRUE;
    } else if (e == GROUP_MULTI_SELECT_EXPORT_TO_PIVORA) {
      bGood = bTogglePivora(id);
    } else {
      bGood = T_NAV_GROUP_bToggleSelection();
    }
  }
  if (bOpen) T_NAV_GROUP_vOpenDirectory(0);
  if (bBad) T_NAV_GROUP_vBadClick();
  if (bGood) T_NAV_GROUP_vGoodClick();
}

// ---- done ----

void T_NAV_GROUP_vMultiSelectDone() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  if (s.s_GroupMgrMode != MODE_MULTI_SELECT || s.s_FuncPtr_MultiSelectDone == nullptr) return;
  T_NAV_GROUP_vDropVanishedSelections();
  if (s.s_GroupMultiSelectMode == GROUP_MULTI_SELECT_SETWAYPOINTICON && s.s_u16SelectedCount == 0) {
    T_NAV_GROUP_vSwitchToBrowseMode();
    T_NAV_GROUP_vClearSelection();
    s.s_InputState = STATE_ITEM_LIST;
    s.s_FuncPtr_MultiSelectDone = nullptr;
    s.s_GroupMultiSelectMode = GROUP_MULTI_SELECT_INVALID;
    if (T_NAV_GROUP_bFillList(s.s_u16CurrentGroupID)) T_NAV_GROUP_vHighlightFirstRow();
    T_NAV_GROUP_vGoodClick();
    return;
  }
  s.s_FuncPtr_MultiSelectDone(0);
  if (s.s_GroupMultiSelectMode == GROUP_MULTI_SELECT_DUPLICATE || s.s_GroupMultiSelectMode == GROUP_MULTI_SELECT_MOVE) {
    T_NAV_GROUP_vPasteSelectedItems();
  }
  s.s_FuncPtr_MultiSelectDone = nullptr;
  s.s_GroupMultiSelectMode = GROUP_MULTI_SELECT_INVALID;
  T_NAV_GROUP_vGoodClick();
}

// ---- browse ----

void T_NAV_GROUP_vSwitchToBrowseMode() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  vDefaultGroupInstruction(s.s_strInstructionText, sizeof s.s_strInstructionText);
  const PHRASE& sort = T_NAV_GROUP_eItemKind(s.s_u16CurrentGroupID) == NAV_ITEM_ROUTE ? N::Reverse : P::Sort_By;
  snprintf(s.s_strHighSelectionBarText, sizeof s.s_strHighSelectionBarText, "%s", LANGUAGE_pcText(sort));
  snprintf(s.s_strLowSelectionBarText, sizeof s.s_strLowSelectionBarText, "%s", LANGUAGE_pcText(P::Options));
  s.s_GroupMgrMode = MODE_BROWSE;
  T_NAV_vActivateUpdateHideStatus();
}

void T_NAV_GROUP_vAddRemoveGroup(U32) {
  BOOLEAN bRefused = FALSE;
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    const U16 id = T_NAV_GROUP_u16HighlightedId();
    const GROUP_HEADER* p = T_NAV_GROUP_pGroupHeader(id);
    if (p == nullptr) {
      bRefused = TRUE;
    } else {
      const int nName = static_cast<int>(strnlen(p->sName, sizeof p->sName));
      const char* pcSave = LANGUAGE_pcText(N::Save);
      snprintf(s.s_strLowSelectionBarText, sizeof s.s_strLowSelectionBarText, "%s %.*s", pcSave, nName, p->sName);
      snprintf(s.s_strInstructionText, sizeof s.s_strInstructionText, "%s: %.*s, %s %s",
               LANGUAGE_pcText(P::Edit_group), nName, p->sName, LANGUAGE_pcText(P::Then_select), pcSave);
      s.s_u16CurrentEditGroupID = id;
      s.s_u32GroupEditUndoListCount = 0;
      s.s_GroupMgrMode = MODE_EDIT_GROUP;
    }
  }
  if (bRefused) T_NAV_GROUP_vBadClick();
}

// ---- cancels ----

void T_NAV_GROUP_vArmMultiSelect(GROUP_MGR_MULTI_SELECT_MODE eMode) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  vArm(eMode);
}

void T_NAV_GROUP_vCancelDeleteSelectedItemsEx() {
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    vArm(GROUP_MULTI_SELECT_DELETE);
  }
  T_NAV_GROUP_vGoodClick();
}

void T_NAV_GROUP_vCancelExportSelectedItems() {
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    vArm(GROUP_MULTI_SELECT_EXPORT);
  }
  T_NAV_GROUP_vGoodClick();
}

void T_NAV_GROUP_vCancelExportSelectedItemsToPivora() {
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    vArm(GROUP_MULTI_SELECT_EXPORT_TO_PIVORA);
  }
  T_NAV_GROUP_vGoodClick();
}

void T_NAV_GROUP_vCancelWaypointIconForMultiSelect(U16) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  vArm(GROUP_MULTI_SELECT_SETWAYPOINTICON);
}

// ---- select all ----

void T_NAV_GROUP_vSelectAllAndDelete(U32) { T_NAV_vDeleteAllNavData(); }
void T_NAV_GROUP_vSelectAllAndExport(U32) { T_NAV_vExportAllNavData(); }
void T_NAV_GROUP_vSelectAllAndDeleteShared(U32) { T_GATEWAY_NAV_vDeleteSharedNavData(); }
