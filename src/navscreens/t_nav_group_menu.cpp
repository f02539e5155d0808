// The manager's menu trees and the key handler of its menu windows.
#include "navscreens/t_nav_group_menu.h"
#include "navscreens/t_nav_group_colours.h"

#include <algorithm>
#include <iterator>
#include <mutex>

#include "autopilot/t_nav_pivora_standin.h"
#include "autopilot/u_pivora_standin.h"
#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/phrases/g_phrases_nav_text.h"
#include "generated/phrases/g_phrases_t_nav_group_phrases.h"
#include "linkbox/t_gateway_standin.h"
#include "navdb/t_nav_group_data.h"
#include "navscreens/t_nav_group_dir.h"
#include "navscreens/t_nav_group_copy.h"
#include "navscreens/t_nav_group_delete.h"
#include "navscreens/t_nav_group_export.h"
#include "navscreens/t_nav_group_multi.h"
#include "navscreens/t_nav_group_navigate.h"
#include "navscreens/t_nav_group_popup.h"
#include "navscreens/t_nav_group_group.h"
#include "navscreens/t_nav_group_keys.h"
#include "navscreens/t_nav_group_route.h"
#include "navscreens/t_nav_group_search.h"
#include "navscreens/t_nav_group_track.h"
#include "navscreens/t_nav_group_select.h"
#include "navscreens/t_nav_group_share.h"
#include "navscreens/t_nav_group_wpt.h"
#include "runtime/h_key.h"
#include "runtime/l_mutex.h"
#include "runtime/l_testreset.h"
#include "runtime/language.h"
#include "ui/g_box.h"
#include "ui/g_line.h"
#include "ui/g_string.h"

namespace {

namespace P = T_NAV_GROUP_PHRASES;
namespace N = NAV_TEXT;

// ---- conditions of the conditional entries ----
NAV_MENU_MSB_FOLLOWER s_eMSBFollower = NAV_MSB_NONE;

BOOLEAN bNewWakelineShown() {
  return (U_NAV_PIVORA_bIsPivoraConnectedBefore() && !T_PIVORA_bIsWakelineRecordActive() && !H_KEY_bGet(KEY_KVNO))
             ? TRUE
             : FALSE;
}
BOOLEAN bBackTrackShown() {
  return (U_NAV_PIVORA_bIsPivoraConnectedBefore() && H_KEY_bGet(KEY_KVNE) && H_KEY_bGet(KEY_CTRE)) ? TRUE : FALSE;
}
BOOLEAN bStopRecordingShown() {
  return (U_NAV_PIVORA_bIsPivoraConnectedBefore() && T_PIVORA_bIsWakelineRecordActive()) ? TRUE : FALSE;
}
BOOLEAN bPivoraNavigationShown() { return U_NAV_PIVORA_bIsPivoraNavigationEnabled(); }
BOOLEAN bMSBSelectShown() { return s_eMSBFollower == NAV_MSB_SELECT ? TRUE : FALSE; }
BOOLEAN bMSBDeselectShown() { return s_eMSBFollower == NAV_MSB_DESELECT ? TRUE : FALSE; }

// ---- trees ----

// One entry of a tree as written below: depth 0 top level, 1 sub-menu entry.
struct MENU_DEF {
  U8 u8Depth;
  const char* const* pName;
  NAV_GROUP_COMMAND pfCommand;
  NAV_GROUP_MENU_SHOWN pfShown;
};

#define MENU_SUB(depth, name) {depth, name, nullptr, nullptr}
#define MENU_LEAF(depth, name, fn) {depth, name, fn, nullptr}
#define MENU_WHEN(depth, name, fn, shown) {depth, name, fn, shown}

const MENU_DEF s_aOptionsStandard[] = {
    MENU_SUB(0, P::New),
    MENU_LEAF(1, P::New_Group, T_NAV_GROUP_vNewGroup),
    MENU_LEAF(1, P::New_Waypoint, T_NAV_GROUP_vNewWaypoint),
    MENU_LEAF(1, P::New_Route, T_NAV_GROUP_vNewRoute),
    MENU_WHEN(1, P::New_Wakeline, T_NAV_GROUP_vNewWakeline, bNewWakelineShown),
    MENU_SUB(0, P::Select_Multiple_Items),
    MENU_LEAF(1, N::Delete, T_NAV_GROUP_vSelectMultipleAndDelete),
    MENU_LEAF(1, P::Export, T_NAV_GROUP_vSelectMultipleAndExport),
    MENU_LEAF(1, P::Duplicate, T_NAV_GROUP_vSelectMultipleAndDuplicate),
    MENU_LEAF(1, N::Move, T_NAV_GROUP_vSelectMultipleAndMove),
    MENU_LEAF(1, P::Share, T_NAV_GROUP_vSelectMultipleAndShare),
    MENU_LEAF(1, P::Lock, T_NAV_GROUP_vSelectMultipleAndLock),
    MENU_LEAF(1, P::Show, T_NAV_GROUP_vSelectMultipleAndShow),
    MENU_LEAF(1, P::Hide, T_NAV_GROUP_vSelectMultipleAndHide),
    MENU_LEAF(1, P::Set_Waypoint_Icon, T_NAV_GROUP_vSelectMultipleAndSetWaypointIcon),
    MENU_WHEN(1, P::Export_To_Pivora, T_NAV_GROUP_vSelectMultipleAndExportToPivora, bPivoraNavigationShown),
    MENU_SUB(0, P::Search_By),
    MENU_LEAF(1, P::Name, T_NAV_GROUP_vSearchByName),
    MENU_LEAF(1, N::Distance, T_NAV_GROUP_vSearchByDistance),
    MENU_LEAF(1, P::Date, T_NAV_GROUP_vSearchByDate),
    MENU_LEAF(1, P::Icon, T_NAV_GROUP_vSearchByIcon),
    MENU_LEAF(1, P::Icon_Category, T_NAV_GROUP_vSearchByIconCategory),
    MENU_SUB(0, P::Select_All_And),
    MENU_LEAF(1, N::Delete, T_NAV_GROUP_vSelectAllAndDelete),
    MENU_LEAF(1, P::Export, T_NAV_GROUP_vSelectAllAndExport),
    MENU_LEAF(1, P::Share, T_NAV_GROUP_vSelectAllAndShare),
    MENU_LEAF(1, P::Lock, T_NAV_GROUP_vSelectAllAndLock),
    MENU_LEAF(1, P::Show, T_NAV_GROUP_vSelectAllAndShow),
    MENU_LEAF(1, P::Hide, T_NAV_GROUP_vSelectAllAndHide),
    MENU_LEAF(0, P::Set_As_Default, T_NAV_GROUP_vSetAsDefaultGroup),
    MENU_WHEN(0, P::BackTrack, T_NAV_GROUP_vBackTrack, bBackTrackShown),
    MENU_WHEN(0, P::Stop_Wakeline_Record, T_NAV_GROUP_vStopWakelineRecording, bStopRecordingShown),
};

// With a link box: no autopilot entries, and the delete of all shared data.
const MENU_DEF s_aOptionsLinkBox[] = {
    MENU_SUB(0, P::New),
    MENU_LEAF(1, P::New_Group, T_NAV_GROUP_vNewGroup),
    MENU_LEAF(1, P::New_Waypoint, T_NAV_GROUP_vNewWaypoint),
    MENU_LEAF(1, P::New_Route, T_NAV_GROUP_vNewRoute),
    MENU_SUB(0, P::Select_Multiple_Items),
    MENU_LEAF(1, N::Delete, T_NAV_GROUP_vSelectMultipleAndDelete),
    MENU_LEAF(1, P::Export, T_NAV_GROUP_vSelectMultipleAndExport),
    MENU_LEAF(1, P::Duplicate, T_NAV_GROUP_vSelectMultipleAndDuplicate),
    MENU_LEAF(1, N::Move, T_NAV_GROUP_vSelectMultipleAndMove),
    MENU_LEAF(1, P::Share, T_NAV_GROUP_vSelectMultipleAndShare),
    MENU_LEAF(1, P::Lock, T_NAV_GROUP_vSelectMultipleAndLock),
    MENU_LEAF(1, P::Show, T_NAV_GROUP_vSelectMultipleAndShow),
    MENU_LEAF(1, P::Hide, T_NAV_GROUP_vSelectMultipleAndHide),
    MENU_LEAF(1, P::Set_Waypoint_Icon, T_NAV_GROUP_vSelectMultipleAndSetWaypointIcon),
    MENU_SUB(0, P::Search_By),
    MENU_LEAF(1, P::Name, T_NAV_GROUP_vSearchByName),
    MENU_LEAF(1, N::Distance, T_NAV_GROUP_vSearchByDistance),
    MENU_LEAF(1, P::Date, T_NAV_GROUP_vSearchByDate),
    MENU_LEAF(1, P::Icon, T_NAV_GROUP_vSearchByIcon),
    MENU_LEAF(1, P::Icon_Category, T_NAV_GROUP_vSearchByIconCategory),
    MENU_SUB(0, P::Select_All_And),
    MENU_LEAF(1, N::Delete, T_NAV_GROUP_vSelectAllAndDelete),
    MENU_LEAF(1, P::Delete_All_Shared_Data, T_NAV_GROUP_vSelectAllAndDeleteShared),
    MENU_LEAF(1, P::Export, T_NAV_GROUP_vSelectAllAndExport),
    MENU_LEAF(1, P::Share, T_NAV_GROUP_vSelectAllAndShare),
    MENU_LEAF(1, P::Lock, T_NAV_GROUP_vSelectAllAndLock),
    MENU_LEAF(1, P::Show, T_NAV_GROUP_vSelectAllAndShow),
    MENU_LEAF(1, P::Hide, T_NAV_GROUP_vSelectAllAndHide),
    MENU_LEAF(0, P::Set_As_Default, T_NAV_GROUP_vSetAsDefaultGroup),
};

#define WAYPOINT_ENTRIES                                                   \
  MENU_LEAF(0, N::Edit, T_NAV_GROUP_vEditWaypoint), MENU_SUB(0, N::Delete), \
      MENU_LEAF(1, P::Selected, T_NAV_GROUP_vDeleteWaypointEX),            \
      MENU_LEAF(1, P::All_Instances, T_NAV_GROUP_vDeleteAllInstancesWaypoint), \
      MENU_LEAF(0, P::Duplicate, T_NAV_GROUP_vCopyHighlightedItem),        \
      MENU_LEAF(0, P::Save_As, T_NAV_GROUP_vSaveAsWaypoint),               \
      MENU_LEAF(0, N::Move, T_NAV_GROUP_vCutHighlightedItem), CURSOR_ENTRIES
#define CURSOR_ENTRIES                                                                                    \
  MENU_LEAF(0, N::Cursor_To, T_NAV_GROUP_vWaypointCursorTo), MENU_LEAF(0, N::Go_To, T_NAV_GROUP_vWaypointGoTo), \
      MENU_LEAF(0, N::Target, T_NAV_GROUP_vWaypointTarget), MENU_LEAF(0, N::Grid, T_NAV_GROUP_vWaypointGrid)

const MENU_DEF s_aWaypoint[] = {WAYPOINT_ENTRIES};
const MENU_DEF s_aPeerWaypoint[] = {CURSOR_ENTRIES};
const MENU_DEF s_aWaypointInRoute[] = {MENU_LEAF(0, P::Reorder, T_NAV_GROUP_vRouteEditReorder), WAYPOINT_ENTRIES};
const MENU_DEF s_aGroup[] = {
    MENU_LEAF(0, P::Open, T_NAV_GROUP_vOpenDirectory),     MENU_LEAF(0, P::Add_Remove, T_NAV_GROUP_vAddRemoveGroup),
    MENU_LEAF(0, N::Edit, T_NAV_GROUP_vEditGroup),         MENU_LEAF(0, N::Delete, T_NAV_GROUP_vDeleteGroupEX),
    MENU_LEAF(0, N::Move, T_NAV_GROUP_vMoveGroup),
};
const MENU_DEF s_aRoute[] = {
    MENU_LEAF(0, P::Open, T_NAV_GROUP_vOpenDirectory),
    MENU_SUB(0, P::Travel),
    MENU_LEAF(1, P::Forward, T_NAV_GROUP_vTravelRouteForward),
    MENU_LEAF(1, N::Reverse, T_NAV_GROUP_vTravelRouteReverse),
    MENU_LEAF(0, P::Add_Remove, T_NAV_GROUP_vAddRemoveRoute),
    MENU_LEAF(0, N::Edit, T_NAV_GROUP_vEditRoute),
    MENU_SUB(0, N::Delete),
    MENU_LEAF(1, P::Selected, T_NAV_GROUP_vDeleteRouteEX),
    MENU_LEAF(1, P::All_Instances, T_NAV_GROUP_vDeleteAllInstancesRoute),
    MENU_LEAF(0, P::Duplicate, T_NAV_GROUP_vDupicateRoute),
    MENU_LEAF(0, P::Save_As, T_NAV_GROUP_vSaveAsRoute),
    MENU_LEAF(0, N::Move, T_NAV_GROUP_vMoveRoute),
    MENU_LEAF(0, P::Info, T_NAV_GROUP_vRouteInfo),
};
const MENU_DEF s_aRouteEdit[] = {
    MENU_LEAF(0, P::Reorder, T_NAV_GROUP_vRouteEditReorder),
    MENU_LEAF(0, N::Delete, T_NAV_GROUP_vRouteEditDelete),
};
const MENU_DEF s_aTrack[] = {
    MENU_LEAF(0, N::Edit, T_NAV_GROUP_vEditTrack),
    MENU_SUB(0, N::Delete),
    MENU_LEAF(1, P::Selected, T_NAV_GROUP_vDeleteTrackEX),
    MENU_LEAF(1, P::All_Instances, T_NAV_GROUP_vDeleteAllInstancesTrack),
    MENU_LEAF(0, P::Duplicate, T_NAV_GROUP_vDupicateTrack),
    MENU_LEAF(0, P::Save_As, T_NAV_GROUP_vSaveAsTrack),
    MENU_LEAF(0, N::Move, T_NAV_GROUP_vMoveTrack),
};
const MENU_DEF s_aWakeline[] = {
    MENU_LEAF(0, N::Edit, T_NAV_GROUP_vEditWakeline),
    MENU_WHEN(0, N::Navigate_to_Start, T_NAV_GROUP_vNavToWakelineStart, bPivoraNavigationShown),
    MENU_WHEN(0, N::Navigate_to_End, T_NAV_GROUP_vNavToWakelineEnd, bPivoraNavigationShown),
    MENU_SUB(0, N::Delete),
    MENU_LEAF(1, P::Selected, T_NAV_GROUP_vDeleteWakelineEX),
    MENU_LEAF(1, P::All_Instances, T_NAV_GROUP_vDeleteAllInstancesWakeline),
    MENU_LEAF(0, P::Duplicate, T_NAV_GROUP_vDupicateWakeline),
    MENU_LEAF(0, N::Move, T_NAV_GROUP_vMoveWakeline),
    MENU_LEAF(0, P::Info, T_NAV_GROUP_vWakelineInfo),
};
const MENU_DEF s_aSearchResult[] = {
    MENU_LEAF(0, P::Jump_To, T_NAV_GROUP_vSearchJumpTo),
    MENU_LEAF(0, N::Delete, T_NAV_GROUP_vSearchDeleteEX),
};
const MENU_DEF s_aMSBOpen[] = {
    MENU_LEAF(0, P::Open, T_NAV_GROUP_vOpenDirectory),
    MENU_WHEN(0, P::Select, T_NAV_GROUP_vSelectItem, bMSBSelectShown),
    MENU_WHEN(0, P::Deselect, T_NAV_GROUP_vSelectItem, bMSBDeselectShown),
};
const MENU_DEF s_aMSBSelect[] = {MENU_LEAF(0, P::Select, T_NAV_GROUP_vSelectItem)};
const MENU_DEF s_aMSBDeselect[] = {MENU_LEAF(0, P::Deselect, T_NAV_GROUP_vSelectItem)};
const MENU_DEF s_aMSBOpenForDuplicate[] = {MENU_LEAF(0, P::Open, T_NAV_GROUP_vOpenDirectory)};

struct TREE_DEF {
  const MENU_DEF* p;
  U32 n;
};
template <size_t N>
constexpr TREE_DEF tree(const MENU_DEF (&a)[N]) {
  return TREE_DEF{a, N};
}
// In NAV_GROUP_MENU_TREE order; the first is resolved at opening.
const TREE_DEF s_aTreeDefs[NAV_MENU_TREES] = {
    tree(s_aOptionsStandard), tree(s_aOptionsStandard), tree(s_aOptionsLinkBox), tree(s_aWaypoint),
    tree(s_aPeerWaypoint),    tree(s_aWaypointInRoute), tree(s_aGroup),          tree(s_aRoute),
    tree(s_aRouteEdit),       tree(s_aTrack),           tree(s_aWakeline),       tree(s_aSearchResult),
    tree(s_aMSBOpen),         tree(s_aMSBSelect),       tree(s_aMSBDeselect),    tree(s_aMSBOpenForDuplicate),
};

constexpr U32 MENU_NODES_MAX = 64;  // per tree
GROUP_MGR_MENU_ITEM s_aNodes[NAV_MENU_TREES][MENU_NODES_MAX];
std::once_flag s_Linked;

// Links each tree's static nodes once: parents, first children, siblings.
void vLinkTrees() {
  for (U32 t = 0; t < NAV_MENU_TREES; ++t) {
    const TREE_DEF& d = s_aTreeDefs[t];
    GROUP_MGR_MENU_ITEM* pTop = nullptr;   // last top-level node
    GROUP_MGR_MENU_ITEM* pPrev = nullptr;  // last node of the list being filled
    for (U32 i = 0; i < d.n && i < MENU_NODES_MAX; ++i) {
      GROUP_MGR_MENU_ITEM& n = s_aNodes[t][i];
      n = GROUP_MGR_MENU_ITEM{GROUP_MGR_MENU_ITEM_STATE_IDLE, d.p[i].pName, nullptr, nullptr, d.p[i].pfCommand,
                              nullptr, nullptr, d.p[i].pfShown};
      if (d.p[i].u8Depth == 0) {
        n.last = pTop;
        if (pTop != nullptr) pTop->next = &n;
        pTop = &n;
        pPrev = nullptr;
      } else if (pTop != nullptr) {
        n.parent = pTop;
        n.last = pPrev;
        if (pPrev != nullptr) {
          pPrev->next = &n;
        } else {
          pTop->first_child = &n;
        }
        pPrev = &n;
      }
    }
  }
}

GROUP_MGR_MENU_ITEM* pTree(U32 t) {
  std::call_once(s_Linked, vLinkTrees);
  return &s_aNodes[t][0];
}

POPUP_MENU_WINDOW s_MenuWindow{};
POINT s_PtItemListRightClickMenu{0, 0};

// The options bar: its left edge and the space before its text (the anchor
// of the options menu is this far past the text's width), and its bottom
// edge, three small-font rows below the top of the list panel.
constexpr S32 OPTIONS_MENU_X_PAST_TEXT = 172;
constexpr S32 OPTIONS_BAR_TOP = 453;
constexpr S32 OPTIONS_BAR_ROWS_DOWN = 3;
constexpr U32 MENU_BOX_RADIUS = 3;
constexpr S32 MENU_TEXT_INSET = 6;
// A sub-menu of a sub-menu is drawn too, deeper levels are not (the trees
// have two).
constexpr U32 MENU_DRAW_DEPTH = 4;

const FONT_DEF* pSmallFont() { return std_11x14_font_def_ptr.load(); }

// Commands after which the group tree is collected.
const NAV_GROUP_COMMAND s_apCollectAfter[] = {
    T_NAV_GROUP_vDeleteSelectedItems, T_NAV_GROUP_vShareSelectedItems, T_NAV_GROUP_vNoShareSelectedItems,
    T_NAV_GROUP_vHideSelectedItems,   T_NAV_GROUP_vShowSelectedItems,  T_NAV_GROUP_vSelectAllAndShare,
    T_NAV_GROUP_vSelectAllAndLock,    T_NAV_GROUP_vSelectAllAndShow,   T_NAV_GROUP_vSelectAllAndHide,
    T_NAV_GROUP_vRouteEditDelete,     T_NAV_GROUP_vDeleteAllInstancesTrack,
};

// Commands that close the manager. They run once RES_NAV_DATA is given back:
// closing takes the menu's lock, which is always taken before it.
const NAV_GROUP_COMMAND s_apLeaveManager[] = {
    T_NAV_GROUP_vWaypointCursorTo,   T_NAV_GROUP_vWaypointGoTo,     T_NAV_GROUP_vWaypointTarget,
    T_NAV_GROUP_vWaypointGrid,       T_NAV_GROUP_vNavToWakelineStart, T_NAV_GROUP_vNavToWakelineEnd,
    T_NAV_GROUP_vTravelRouteForward, T_NAV_GROUP_vTravelRouteReverse,
};

bool bListed(const NAV_GROUP_COMMAND* pBegin, const NAV_GROUP_COMMAND* pEnd, NAV_GROUP_COMMAND pf) {
  return std::find(pBegin, pEnd, pf) != pEnd;
}

// The list an entry belongs to.
const GROUP_MGR_MENU_ITEM* pListOf(const POPUP_MENU_WINDOW* w, const GROUP_MGR_MENU_ITEM* p) {
  return p->parent != nullptr ? p->parent->first_child : w->pMenu;
}

void vSetList(GROUP_MGR_MENU_ITEM* pFirst, GROUP_MGR_MENU_ITEM_STATE e) {
  U32 n = 0;
  for (GROUP_MGR_MENU_ITEM* p = pFirst; p != nullptr && n < MENU_NODES_MAX; p = p->next, ++n) p->status = e;
}

GROUP_MGR_MENU_ITEM* pFirstShown(GROUP_MGR_MENU_ITEM* pFirst) {
  const GROUP_MGR_MENU_ITEM* ap[MENU_NODES_MAX];
  return T_NAV_GROUP_u32ShownMenuEntries(pFirst, ap, MENU_NODES_MAX) > 0 ? const_cast<GROUP_MGR_MENU_ITEM*>(ap[0])
                                                                       : nullptr;
}

BOOLEAN bClose(POPUP_MENU_WINDOW* w) {
  if (w->base.pDestoryFunc != nullptr) w->base.pDestoryFunc(&w->base);
  w->base.bActive = FALSE;
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  if (s.s_pActivePopup == &w->base) s.s_pActivePopup = nullptr;
  T_NAV_GROUP_vGoodClick();
  return TRUE;
}

// North (-1) or south (+1) among the shown entries of the list, wrapping.
void vMove(POPUP_MENU_WINDOW* w, GROUP_MGR_MENU_ITEM* pCurrent, int iStep) {
  const GROUP_MGR_MENU_ITEM* ap[MENU_NODES_MAX];
  const U32 n = T_NAV_GROUP_u32ShownMenuEntries(pListOf(w, pCurrent), ap, MENU_NODES_MAX);
  if (n <= 1) {
    T_NAV_GROUP_vBadClick();
    return;
  }
  U32 i = 0;
  while (i < n && ap[i] != pCurrent) ++i;
  const U32 j = i >= n ? 0 : (iStep < 0 ? (i + n - 1) % n : (i + 1) % n);
  pCurrent->status = GROUP_MGR_MENU_ITEM_STATE_IDLE;
  const_cast<GROUP_MGR_MENU_ITEM*>(ap[j])->status = GROUP_MGR_MENU_ITEM_STATE_HIGHLIGHTED;
  T_NAV_GROUP_vGoodClick();
}

// Runs the leaf's command with the menu closed, or leaves it in *ppfAfter for
// the caller to run unlocked when it closes the manager.
BOOLEAN bRunLeaf(POPUP_MENU_WINDOW* w, GROUP_MGR_MENU_ITEM* pLeaf, NAV_GROUP_COMMAND* ppfAfter) {
  const NAV_GROUP_COMMAND pfCommand = pLeaf->p2Function;
  vSetList(w->pMenu, GROUP_MGR_MENU_ITEM_STATE_IDLE);
  (void)bClose(w);  // inactive before the command, which may open another popup
  if (bListed(std::begin(s_apLeaveManager), std::end(s_apLeaveManager), pfCommand)) {
    *ppfAfter = pfCommand;
    return TRUE;
  }
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  if (pfCommand != nullptr) pfCommand(0);
  if (bListed(std::begin(s_apCollectAfter), std::end(s_apCollectAfter), pfCommand)) {
    T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(T_NAV_GROUP_DATA_nGetRootGroup());
  }
  return TRUE;
}

// The menu's keys, under RES_NAV_DATA; a command to run after it is given
// back goes to *ppfAfter.
BOOLEAN bMenuKeys(POPUP_MENU_WINDOW* w, const MSG_KEY_CHANGE* pMsg, NAV_GROUP_COMMAND* ppfAfter) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  // The current entry: the highlighted one on the path of expanded entries.
  GROUP_MGR_MENU_ITEM* pCurrent = nullptr;
  U32 nWalked = 0;
  for (GROUP_MGR_MENU_ITEM* p = w->pMenu; p != nullptr && nWalked < 2 * MENU_NODES_MAX; ++nWalked) {
    if (p->status == GROUP_MGR_MENU_ITEM_STATE_HIGHLIGHTED) {
      pCurrent = p;
      break;
    }
    p = p->status == GROUP_MGR_MENU_ITEM_STATE_EXPANDED ? p->first_child : p->next;
  }
  if (pCurrent == nullptr) return FALSE;

  if (pMsg->key == KEYMASK_EXIT) {
    vSetList(w->pMenu, GROUP_MGR_MENU_ITEM_STATE_IDLE);
    return bClose(w);
  }
  if (pMsg->key != KEYMASK_CURSOR) {
    T_NAV_GROUP_vBadClick();
    return TRUE;
  }
  switch (pMsg->cursor) {
    case CURSOR_NORTH: vMove(w, pCurrent, -1); break;
    case CURSOR_SOUTH: vMove(w, pCurrent, +1); break;
    case CURSOR_EAST:
      if (pCurrent->first_child == nullptr) return bRunLeaf(w, pCurrent, ppfAfter);
      if (GROUP_MGR_MENU_ITEM* pChild = pFirstShown(pCurrent->first_child)) {
        vSetList(pCurrent->first_child, GROUP_MGR_MENU_ITEM_STATE_IDLE);
        pCurrent->status = GROUP_MGR_MENU_ITEM_STATE_EXPANDED;
        pChild->status = GROUP_MGR_MENU_ITEM_STATE_HIGHLIGHTED;
        T_NAV_GROUP_vGoodClick();
      } else {
        T_NAV_GROUP_vBadClick();  // a sub-menu with nothing shown
      }
      break;
    case CURSOR_WEST:
      if (pCurrent->parent == nullptr) {
        vSetList(w->pMenu, GROUP_MGR_MENU_ITEM_STATE_IDLE);
        return bClose(w);
      }
      pCurrent->status = GROUP_MGR_MENU_ITEM_STATE_IDLE;
      pCurrent->parent->status = GROUP_MGR_MENU_ITEM_STATE_HIGHLIGHTED;
      T_NAV_GROUP_vGoodClick();
      break;
    default: T_NAV_GROUP_vBadClick(); break;
  }
  return TRUE;
}
}  // namespace

GROUP_MGR_MENU_ITEM* T_NAV_GROUP_pMenuTree(NAV_GROUP_MENU_TREE eTree) {
  if (eTree >= NAV_MENU_TREES) return nullptr;
  if (eTree == NAV_MENU_OPTIONS) {
    eTree = T_GATEWAY_NAV_bGatewayFound() ? NAV_MENU_OPTIONS_LINKBOX : NAV_MENU_OPTIONS_STANDARD;
  }
  return pTree(eTree);
}

void T_NAV_GROUP_vSetMSBFollower(NAV_MENU_MSB_FOLLOWER eFollower) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  s_eMSBFollower = eFollower;
}

POPUP_MENU_WINDOW* T_NAV_GROUP_pOpenMenu(NAV_GROUP_MENU_TREE eTree, POPUP_DESTROY_FUNC pfDestroy) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  return T_NAV_GROUP_pOpenMenuAt(eTree, s_PtItemListRightClickMenu, TRUE, pfDestroy);
}

POPUP_MENU_WINDOW* T_NAV_GROUP_pOpenMenuAt(NAV_GROUP_MENU_TREE eTree, POINT ptAnchor, BOOLEAN bCentred,
                                           POPUP_DESTROY_FUNC pfDestroy) {
  GROUP_MGR_MENU_ITEM* pMenu = T_NAV_GROUP_pMenuTree(eTree);
  if (pMenu == nullptr) return nullptr;
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  POPUP_MENU_WINDOW& w = s_MenuWindow;
  w = POPUP_MENU_WINDOW{};
  w.pMenu = pMenu;
  w.bVeticalCentered = bCentred;
  w.base.ptAnchor = ptAnchor;
  w.base.pDrawFunc = T_NAV_GROUP_vMenuWindowDraw;
  w.base.pKeyHandleFunc = T_NAV_GROUP_bMenuWindowHandleKeys;
  w.base.pDestoryFunc = pfDestroy;
  vSetList(pMenu, GROUP_MGR_MENU_ITEM_STATE_IDLE);
  if (GROUP_MGR_MENU_ITEM* p = pFirstShown(pMenu)) p->status = GROUP_MGR_MENU_ITEM_STATE_HIGHLIGHTED;
  w.base.bActive = TRUE;
  T_NAV_GROUP_rState().s_pActivePopup = &w.base;
  return &w;
}

void T_NAV_GROUP_vOpenOptionsMenu() {
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    const FONT_DEF* pFont = pSmallFont();
    const S32 h = static_cast<S32>(G_STRING_u32GetHeight(pFont));
    const S32 w = static_cast<S32>(G_STRING_u32GetWidth(pFont, T_NAV_GROUP_rState().s_strLowSelectionBarText));
    const POINT pt{w + OPTIONS_MENU_X_PAST_TEXT, OPTIONS_BAR_TOP - OPTIONS_BAR_ROWS_DOWN * h};
    (void)T_NAV_GROUP_pOpenMenuAt(NAV_MENU_OPTIONS, pt, FALSE);
  }
  T_NAV_GROUP_vGoodClick();
}

void T_NAV_GROUP_vSetItemMenuAnchor(POINT pt) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  s_PtItemListRightClickMenu = pt;
}

POINT T_NAV_GROUP_ptItemMenuAnchor() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  return s_PtItemListRightClickMenu;
}

NAV_GROUP_MENU_LAYOUT T_NAV_GROUP_sMenuLayout(const GROUP_MGR_MENU_ITEM* pFirst, POINT ptAnchor, BOOLEAN bCenter) {
  NAV_GROUP_MENU_LAYOUT l{};
  const GROUP_MGR_MENU_ITEM* ap[MENU_NODES_MAX];
  l.u32Entries = pFirst != nullptr ? T_NAV_GROUP_u32ShownMenuEntries(pFirst, ap, MENU_NODES_MAX) : 0;
  if (l.u32Entries == 0) return l;
  const FONT_DEF* pFont = pSmallFont();
  l.u32FontHeight = G_STRING_u32GetHeight(pFont);
  l.u32Pitch = l.u32FontHeight + 4;
  U32 u32Widest = 0;
  for (U32 i = 0; i < l.u32Entries; ++i) {
    u32Widest = std::max(u32Widest, G_STRING_u32GetWidth(pFont, ap[i]->strName[nCurrentLanguage()]));
  }
  l.u32Width = u32Widest + G_STRING_u32GetWidth(pFont, " ") + l.u32FontHeight / 4 + 12;
  const S32 n = static_cast<S32>(l.u32Entries), pitch = static_cast<S32>(l.u32Pitch), y = ptAnchor.y;
  S32 k = bCenter ? (n - 1) / 2 : 0;
  // Kept on the screen: the top entry below the top edge, then the last one
  // above the bottom edge (a level taller than the screen keeps its top).
  if (y + (k + 1) * pitch > G_SCREEN_HEIGHT) k = (G_SCREEN_HEIGHT - y) / pitch - 1;
  if (y < pitch * (n - 1 - k)) k = n - 1 - y / pitch;
  l.s32RowsAbove = k;
  l.s32X = ptAnchor.x;
  if (l.s32X + static_cast<S32>(l.u32Width) >= G_SCREEN_WIDTH) l.s32X -= l.s32X + static_cast<S32>(l.u32Width) - (G_SCREEN_WIDTH - 1);
  l.s32Y0 = y + k * pitch;
  return l;
}

namespace {
// A small right-pointing triangle of u32Lines columns, its tip at (x, y).
void vTriangle(BITMAP* pBitmap, COLOR c, S32 x, S32 y, U32 u32Lines) {
  for (U32 j = 0; j < u32Lines; ++j) {
    const S32 half = static_cast<S32>(u32Lines - 1 - j);
    POINT a{x - half, y - half}, b{x - half, y + half};
    G_LINE_vDraw(pBitmap, c, &a, &b);
  }
}

BOOLEAN bDrawLevel(BITMAP* pBitmap, const GROUP_MGR_MENU_ITEM* pMenu, POINT ptAnchor, BOOLEAN bCenter, U32 u32Depth) {
  if (pMenu == nullptr) return FALSE;
  const NAV_GROUP_MENU_LAYOUT l = T_NAV_GROUP_sMenuLayout(pMenu, ptAnchor, bCenter);
  const GROUP_MGR_MENU_ITEM* ap[MENU_NODES_MAX];
  const U32 n = T_NAV_GROUP_u32ShownMenuEntries(pMenu, ap, MENU_NODES_MAX);
  const FONT_DEF* pFont = pSmallFont();
  const COLOR cText = COLOR_colEntry(NAV_GROUP_COLOR_TEXT);
  const GROUP_MGR_MENU_ITEM* pExpanded = nullptr;
  POINT ptSub{};
  for (U32 i = 0; i < n; ++i) {
    const GROUP_MGR_MENU_ITEM* p = ap[i];
    const POINT ptBox{l.s32X, l.s32Y0 - static_cast<S32>(i * l.u32Pitch)};
    const BOOLEAN bLit = p->status != GROUP_MGR_MENU_ITEM_STATE_IDLE ? TRUE : FALSE;
    G_BOX_vDrawRoundedFilled(pBitmap, COLOR_colEntry(bLit ? NAV_GROUP_COLOR_LIT_FILL : NAV_GROUP_COLOR_BACKGROUND), &ptBox, l.u32Width,
                             l.u32FontHeight + 6, MENU_BOX_RADIUS);
    G_BOX_vDrawRounded(pBitmap, cText, &ptBox, l.u32Width, l.u32FontHeight + 6, MENU_BOX_RADIUS);
    POINT ptText{ptBox.x + MENU_TEXT_INSET, ptBox.y + MENU_TEXT_INSET};
    G_STRING_vPut(pBitmap, cText, &ptText, pFont, p->strName[nCurrentLanguage()]);
    if (p->status == GROUP_MGR_MENU_ITEM_STATE_HIGHLIGHTED) {
      vTriangle(pBitmap, cText, ptBox.x + static_cast<S32>(l.u32Width) - MENU_TEXT_INSET,
                ptBox.y + static_cast<S32>(l.u32FontHeight + 6) / 2, l.u32FontHeight / 4);
    }
    if (p->status == GROUP_MGR_MENU_ITEM_STATE_EXPANDED && p->first_child != nullptr) {
      pExpanded = p;
      ptSub = POINT{ptBox.x + static_cast<S32>(l.u32Width), ptBox.y};
    }
  }
  if (pExpanded != nullptr && u32Depth + 1 < MENU_DRAW_DEPTH) {
    (void)bDrawLevel(pBitmap, pExpanded->first_child, ptSub, TRUE, u32Depth + 1);
  }
  return TRUE;
}
}  // namespace

BOOLEAN T_NAV_GROUP_bMenuDraw(BITMAP* pBitmap, const GROUP_MGR_MENU_ITEM* pMenu, const POINT* pptAnchor,
                              BOOLEAN bCenter) {
  if (pBitmap == nullptr || pptAnchor == nullptr) return FALSE;
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  return bDrawLevel(pBitmap, pMenu, *pptAnchor, bCenter, 0);
}

void T_NAV_GROUP_vMenuWindowDraw(POPUP_WINDOW* pWindow, BITMAP* pBitmap) {
  if (pWindow == nullptr) return;
  const auto* w = reinterpret_cast<const POPUP_MENU_WINDOW*>(pWindow);  // the base is the first member
  (void)T_NAV_GROUP_bMenuDraw(pBitmap, w->pMenu, &w->base.ptAnchor, w->bVeticalCentered);
}

BOOLEAN T_NAV_GROUP_bMenuEntryShown(const GROUP_MGR_MENU_ITEM* pEntry) {
  return (pEntry != nullptr && (pEntry->pfShown == nullptr || pEntry->pfShown())) ? TRUE : FALSE;
}

U32 T_NAV_GROUP_u32ShownMenuEntries(const GROUP_MGR_MENU_ITEM* pFirst, const GROUP_MGR_MENU_ITEM** apOut, U32 nMax) {
  U32 n = 0, nWalked = 0;
  for (const GROUP_MGR_MENU_ITEM* p = pFirst; p != nullptr && n < nMax && nWalked < MENU_NODES_MAX;
       p = p->next, ++nWalked) {
    if (T_NAV_GROUP_bMenuEntryShown(p)) apOut[n++] = p;
  }
  return n;
}

BOOLEAN T_NAV_GROUP_bMenuWindowHandleKeys(POPUP_WINDOW* pWindow, const MSG_KEY_CHANGE* pMsg) {
  if (pWindow == nullptr || pMsg == nullptr) return FALSE;
  auto* w = reinterpret_cast<POPUP_MENU_WINDOW*>(pWindow);  // the base is the first member
  NAV_GROUP_COMMAND pfAfter = nullptr;
  const BOOLEAN bUsed = bMenuKeys(w, pMsg, &pfAfter);
  if (pfAfter != nullptr) pfAfter(0);
  return bUsed;
}

void T_NAV_GROUP_vMenuTestReset() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  for (U32 t = 0; t < NAV_MENU_TREES; ++t) {
    for (GROUP_MGR_MENU_ITEM& n : s_aNodes[t]) n.status = GROUP_MGR_MENU_ITEM_STATE_IDLE;
  }
  s_MenuWindow = POPUP_MENU_WINDOW{};
  s_eMSBFollower = NAV_MSB_NONE;
  s_PtItemListRightClickMenu = POINT{0, 0};
}
TEST_RESET(TEST_RESET_UI + 6, T_NAV_GROUP_vMenuTestReset);
