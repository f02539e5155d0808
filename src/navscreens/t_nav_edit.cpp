// The older screens' frame; see the header.
#include "navscreens/t_nav_edit.h"

#include <array>

#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_navscreens.h"
#include "nav/t_nav_conf.h"
#include "navdb/t_nav_twr.h"
#include "navscreens/t_nav_ais_limits.h"
#include "navscreens/t_nav_ais_list.h"
#include "navscreens/t_nav_edit_lake.h"
#include "navscreens/t_nav_edit_pick.h"
#include "navscreens/t_nav_edit_track.h"
#include "navscreens/t_nav_edit_route.h"
#include "navscreens/t_nav_edit_wpt.h"
#include "navscreens/t_nav_share.h"
#include "runtime/h_database.h"
#include "runtime/l_sema.h"
#include "ui/u_view.h"
#include "runtime/language.h"

namespace {

NAV_EDIT_STATE s_eNavEditState = NAV_EDIT_NONE;
const PHRASE* s_pNavEditTitle = nullptr;
BOOLEAN s_bLakeListMode = FALSE;
NAV_WPT_SEL s_WptSel{};
NAV_TWR_POINT_SEL s_TwrPointSel{};
NAV_RTE_INFO s_RteInfo{};
U16 s_au16SortedIndexes[NAV_EDIT_INDEX_BUFFER];
// The second list buffer: the point picker's entries, sized for every point
// a full store lists (four waypoint tables, 100 route and 100 Wakeline ends).
ST_POINT_TYPE_INDEX s_aRerservedBuffer2[NAV_SORTED_POINTS_MAX];
static_assert(NAV_SORTED_POINTS_MAX == 4 * 3000 + 2 * 50 + 2 * 50);

// Callbacks queued while this thread holds NAV_EDIT_LOCK.
struct PENDING {
  NAV_SELECT_INDEX pfIndex;
  U32 u32Index;
  NAV_SELECT_POINT pfPoint;
  ST_POINT_TYPE_INDEX point;
  NAV_SELECT_ROUTE pfRoute;
  BOOLEAN bReverse;
};
constexpr U32 PENDING_MAX = 4;
thread_local U32 t_u32Depth = 0;
thread_local std::array<PENDING, PENDING_MAX> t_aPending{};
thread_local U32 t_u32Pending = 0;

void vRunPending() {
  // A callback may open a screen and queue again: take the queue first.
  while (t_u32Pending != 0) {
    const PENDING p = t_aPending[0];
    for (U32 i = 1; i < t_u32Pending; ++i) t_aPending[i - 1] = t_aPending[i];
    --t_u32Pending;
    if (p.pfIndex != nullptr) p.pfIndex(p.u32Index);
    if (p.pfPoint != nullptr) p.pfPoint(&p.point);
    if (p.pfRoute != nullptr) p.pfRoute(p.u32Index, p.bReverse);
  }
}

void vQueue(const PENDING& p) {
  if (t_u32Pending == PENDING_MAX) {
    // Cannot happen with one screen open at a time; never lose the oldest.
    ++t_u32Depth;
    vRunPending();
    --t_u32Depth;
  }
  t_aPending[t_u32Pending++] = p;
  if (t_u32Depth == 0) vRunPending();
}

void vViewUpdate() { (void)L_SEMA_Signal(SEMA_VIEW_UPDATE); }

bool bIsCursor(const MSG_KEY_CHANGE* pMsg, CURSOR_POSITION e) { return pMsg->key == KEYMASK_CURSOR && pMsg->cursor == e; }

// State 5 on the sort row: Right and Left step the sort order or range.
BOOLEAN bSortRowStep(const MSG_KEY_CHANGE* pMsg, S32 s32Step) {
  (void)pMsg;
  NAV_WPT_SEL& s = s_WptSel;
  if (s_bLakeListMode) {
    const S32 n = static_cast<S32>(s.eSortByLakeList) + s32Step;
    if (n < 0 || n >= static_cast<S32>(NAV_LAKELIST_SORT_BY_SIZEOFLIST)) {
      T_NAV_EDIT_vBadClick();
      return TRUE;
    }
    s.eSortByLakeList = static_cast<NAV_LAKELIST_SORT_ORDER>(n);
    T_NAV_EDIT_vGetSortedLakeLists(s.eSortByLakeList, &s.nCount, s.au16SortedIndexes);
    T_NAV_EDIT_vGoodClick();
    return TRUE;
  }
  if (T_NAV_EDIT_bStepWaypointSort(s32Step)) {
    T_NAV_EDIT_vGoodClick();
  } else {
    T_NAV_EDIT_vBadClick();
  }
  return TRUE;
}

// The inline keys of state 5: the waypoint picker and the lake list.
BOOLEAN bSelectWaypointKeys(const MSG_KEY_CHANGE* pMsg) {
  NAV_WPT_SEL& s = s_WptSel;
  if (pMsg->key == KEYMASK_EXIT) {
    T_NAV_EDIT_vResetState();
    T_NAV_EDIT_vGoodClick();
    return TRUE;
  }
  if (pMsg->key != KEYMASK_CURSOR) return FALSE;
  const bool bSortRow = s.nPosition == NAV_EDIT_SORT_ROW;
  if (bIsCursor(pMsg, CURSOR_NORTH)) {
    if (!bSortRow) {
      (void)T_NAV_EDIT_bListUp(&s.nPosition, &s.nTop);
      T_NAV_EDIT_vMoveClick(pMsg);
    } else if (s_bLakeListMode) {
      s.nPosition = static_cast<S32>(s.nCount) - 1;
      s.nTop = std::max(static_cast<S32>(s.nCount) - NAV_EDIT_LIST_ROWS, NAV_EDIT_SORT_ROW);
      T_NAV_EDIT_vMoveClick(pMsg);
    } else {
      T_NAV_EDIT_vBadClick();
    }
    return TRUE;
  }
  if (bIsCursor(pMsg, CURSOR_SOUTH)) {
    if (T_NAV_EDIT_bListDown(&s.nPosition, &s.nTop, s.nCount)) {
      T_NAV_EDIT_vMoveClick(pMsg);
    } else if (s_bLakeListMode) {
      s.nPosition = s.nTop = NAV_EDIT_SORT_ROW;
      T_NAV_EDIT_vMoveClick(pMsg);
    } else {
      T_NAV_EDIT_vBadClick();
    }
    return TRUE;
  }
  if (bIsCursor(pMsg, CURSOR_EAST)) {
    if (bSortRow) return bSortRowStep(pMsg, +1);
    T_NAV_EDIT_vAskOrSelect(s.pConfirmation, s.nLang, T_NAV_vSWSelect, T_NAV_vSWCancel);
    return TRUE;
  }
  if (bIsCursor(pMsg, CURSOR_WEST)) {
    if (bSortRow) return bSortRowStep(pMsg, -1);
    T_NAV_EDIT_vBadClick();
    return TRUE;
  }
  return TRUE;  // a diagonal: taken, nothing done
}

// The inline keys of state 9: the route leg list scrolls by rows.
BOOLEAN bRouteInfoKeys(const MSG_KEY_CHANGE* pMsg) {
  NAV_RTE_INFO& r = s_RteInfo;
  if (pMsg->key == KEYMASK_EXIT) {
    T_NAV_EDIT_vResetState();
    T_NAV_EDIT_vGoodClick();
    return TRUE;
  }
  if (pMsg->key != KEYMASK_CURSOR) return FALSE;
  if (bIsCursor(pMsg, CURSOR_NORTH)) {
    if (r.nRteTop == -1) {
      T_NAV_EDIT_vBadClick();
    } else {
      --r.nRteTop;
      T_NAV_EDIT_vMoveClick(pMsg);
    }
    return TRUE;
  }
  if (bIsCursor(pMsg, CURSOR_SOUTH)) {
    // The list shows the copy taken when it opened.
    const S32 nPoints = static_cast<S32>(T_NAV_TWR_u32RoutePoints(&r.Route));
    if (r.nRteTop + 8 < nPoints) {
      ++r.nRteTop;
      T_NAV_EDIT_vMoveClick(pMsg);
    } else {
      T_NAV_EDIT_vBadClick();
    }
    return TRUE;
  }
  if (bIsCursor(pMsg, CURSOR_EAST) || bIsCursor(pMsg, CURSOR_WEST)) T_NAV_EDIT_vBadClick();
  return TRUE;
}

constexpr U32 KEYS_SWALLOWED = KEYMASK_GOTO | KEYMASK_INFO | KEYMASK_MARK | KEYMASK_ZOOM_IN | KEYMASK_ZOOM_OUT;

}  // namespace

NAV_EDIT_LOCK::DEPTH::DEPTH() { ++t_u32Depth; }
NAV_EDIT_LOCK::DEPTH::~DEPTH() {
  // Both mutexes are given back by now (they were made after this member).
  if (--t_u32Depth == 0) vRunPending();
}

NAV_EDIT_STATE T_NAV_EDIT_eState() { return s_eNavEditState; }
const PHRASE* T_NAV_EDIT_pTitle() { return s_pNavEditTitle; }
BOOLEAN T_NAV_EDIT_bLakeListMode() { return s_bLakeListMode; }
void T_NAV_EDIT_vSetLakeListMode(BOOLEAN bLakeList) { s_bLakeListMode = bLakeList; }
NAV_WPT_SEL& T_NAV_EDIT_rWptSel() { return s_WptSel; }
NAV_TWR_POINT_SEL& T_NAV_EDIT_rTwrPointSel() { return s_TwrPointSel; }
NAV_RTE_INFO& T_NAV_EDIT_rRteInfo() { return s_RteInfo; }
U16* T_NAV_EDIT_pu16SortedIndexes() { return s_au16SortedIndexes; }
ST_POINT_TYPE_INDEX* T_NAV_EDIT_pPointList() { return s_aRerservedBuffer2; }

void T_NAV_EDIT_vOpen(NAV_EDIT_STATE eState, const PHRASE* pTitle, DRAW_FUNCTION* pfDraw) {
  s_pNavEditTitle = pTitle;
  s_eNavEditState = eState;
  (void)U_KEYBOARD_bRegisterKeys(M_NAV, NAV_EDIT_KEYS_BUT_CURSOR, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY,
                                 REGISTER_DIALOG_BOX);
  (void)U_KEYBOARD_bRegisterKeys(M_NAV, KEYMASK_CURSOR, KEY_DOWN, TRUE, TRUE, CURSOR_4, REGISTER_DIALOG_BOX);
  (void)U_VIEW_bRegisterLayer(pfDraw, NAV_EDIT_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr, nullptr);
}

void T_NAV_EDIT_vResetState() {
  // Man overboard closes the screens from outside the key handler: the lock
  // keeps the view task from drawing a screen half closed.
  const NAV_EDIT_LOCK lock;
  if (s_eNavEditState == NAV_EDIT_NONE) return;
  s_eNavEditState = NAV_EDIT_NONE;
  (void)U_KEYBOARD_bUnregisterKeys(M_NAV, NAV_EDIT_KEYS_RELEASED);
  (void)U_VIEW_bUnRegisterLayer(NAV_EDIT_LAYER);
}

void T_NAV_EDIT_vReset(U32 u32Priority) {
  const NAV_EDIT_LOCK lock;
  T_NAV_EDIT_vResetState();
  (void)H_DATABASE_bUpdateEverythingU32(KEY_SNWS, NAV_WPT_SORT_BY_NAME, u32Priority, D_UNKNOWN, nullptr,
                                        DB_NEVER_TIMES_OUT);
}

void T_NAV_EDIT_vAfterUnlock(NAV_SELECT_INDEX pfIndex, U32 u32Index) {
  if (pfIndex != nullptr) vQueue(PENDING{pfIndex, u32Index, nullptr, ST_POINT_TYPE_INDEX{}, nullptr, FALSE});
}

void T_NAV_EDIT_vAfterUnlockPoint(NAV_SELECT_POINT pfPoint, const ST_POINT_TYPE_INDEX& point) {
  if (pfPoint != nullptr) vQueue(PENDING{nullptr, 0, pfPoint, point, nullptr, FALSE});
}

void T_NAV_EDIT_vAfterUnlockRoute(NAV_SELECT_ROUTE pfRoute, U32 u32Route, BOOLEAN bReverse) {
  if (pfRoute != nullptr) vQueue(PENDING{nullptr, u32Route, nullptr, ST_POINT_TYPE_INDEX{}, pfRoute, bReverse});
}

void T_NAV_EDIT_vAskOrSelect(const PHRASE* pConfirmation, U32 nLang, void (*pfSelect)(), void (*pfCancel)()) {
  if (pConfirmation == nullptr) {
    pfSelect();
    return;
  }
  T_NAV_CONF_vSetup((*pConfirmation)[LANGUAGE_u32Index(nLang)], pfSelect, pfCancel);
  T_NAV_EDIT_vGoodClick();
}

BOOLEAN T_NAV_EDIT_bHandleKeys(const MSG_KEY_CHANGE* pMsg) {
  if (pMsg == nullptr) return FALSE;
  const NAV_EDIT_LOCK lock;
  BOOLEAN bUsed = FALSE;
  switch (s_eNavEditState) {
    case NAV_EDIT_SELECT_TRACK: case NAV_EDIT_CURRENT_TRACK_APPEARANCE: case NAV_EDIT_TRACK:
    case NAV_EDIT_TRACK_DEFAULT: bUsed = T_NAV_EDIT_bTrackHandleKeys(pMsg); break;
    case NAV_EDIT_SELECT_WAYPOINT: bUsed = bSelectWaypointKeys(pMsg); break;
    case NAV_EDIT_SELECT_ROUTE: bUsed = T_NAV_vSelectRouteHandleKeys(pMsg); break;
    case NAV_EDIT_ROUTE: bUsed = T_NAV_vEditRouteHandleKeys(pMsg); break;
    case NAV_EDIT_ROUTE_INFO: bUsed = bRouteInfoKeys(pMsg); break;
    case NAV_EDIT_WAYPOINT: bUsed = T_NAV_vEditWaypointHandleKeys(pMsg); break;
    case NAV_EDIT_SELECT_TWR_POINT: bUsed = T_NAV_vSelectTwrPointHandleKeys(pMsg); break;
    case NAV_EDIT_SHARE_WAYPOINTS: bUsed = T_NAV_EDIT_bShareWaypointsHandleKeys(pMsg); break;
    case NAV_EDIT_SHARE_ROUTES: bUsed = T_NAV_EDIT_bShareRoutesHandleKeys(pMsg); break;
    case NAV_EDIT_AIS_CPA_LIMIT: bUsed = T_NAV_EDIT_bEditAisCPALimitsHandleKeys(pMsg); break;
    case NAV_AIS_LIST: bUsed = T_NAV_EDIT_bEditAisListHandleKeys(pMsg); break;
    default: break;  // no screen, or one whose keys are not handled here
  }
  if (bUsed) {
    vViewUpdate();
    return TRUE;
  }
  if (s_eNavEditState != NAV_EDIT_NONE && (pMsg->key & KEYS_SWALLOWED) != 0 && (pMsg->key & ~KEYS_SWALLOWED) == 0) {
    T_NAV_EDIT_vBadClick();
    vViewUpdate();
    return TRUE;
  }
  return FALSE;
}

void T_NAV_EDIT_vRender(BITMAP* pBitmap, WINDOW_SPECIFICATION*) {
  if (pBitmap == nullptr) return;
  const NAV_EDIT_LOCK lock;
  switch (s_eNavEditState) {
    case NAV_EDIT_SELECT_TRACK: T_NAV_vSelectTrackRender(pBitmap); break;
    case NAV_EDIT_CURRENT_TRACK_APPEARANCE: T_NAV_vCurrentTrackAppearanceRender(pBitmap); break;
    case NAV_EDIT_TRACK: T_NAV_vEditTrackRender(pBitmap); break;
    case NAV_EDIT_TRACK_DEFAULT: T_NAV_vTrackDefaultsRender(pBitmap); break;
    case NAV_EDIT_SELECT_WAYPOINT: T_NAV_vSelectWaypointRender(pBitmap); break;
    case NAV_EDIT_WAYPOINT: T_NAV_vEditWaypointRender(pBitmap); break;
    case NAV_EDIT_SELECT_TWR_POINT: T_NAV_vSelectTWRPointRender(pBitmap); break;
    case NAV_EDIT_SHARE_WAYPOINTS: T_NAV_vShareWaypointsRender(pBitmap); break;
    case NAV_EDIT_SHARE_ROUTES: T_NAV_vShareRoutesRender(pBitmap); break;
    case NAV_EDIT_SELECT_ROUTE: T_NAV_vSelectRouteRender(pBitmap); break;
    case NAV_EDIT_ROUTE: T_NAV_vEditRouteRender(pBitmap); break;
    case NAV_EDIT_ROUTE_INFO: T_NAV_vRouteInfoRender(pBitmap); break;
    case NAV_EDIT_AIS_CPA_LIMIT: T_NAV_vAisLimitsRender(pBitmap); break;
    default: break;
  }
}

BOOLEAN T_NAV_EDIT_bListUp(S32* pnPosition, S32* pnTop, S32 nFirst) {
  if (*pnPosition <= nFirst) return FALSE;
  --*pnPosition;
  if (*pnPosition < *pnTop) *pnTop = *pnPosition;
  return TRUE;
}

BOOLEAN T_NAV_EDIT_bListDown(S32* pnPosition, S32* pnTop, U32 nCount, S32 nRows) {
  if (*pnPosition + 1 >= static_cast<S32>(nCount)) return FALSE;
  ++*pnPosition;
  if (*pnPosition > *pnTop + (nRows - 1)) ++*pnTop;
  return TRUE;
}

void T_NAV_EDIT_vMoveClick(const MSG_KEY_CHANGE* pMsg) {
  if (pMsg->count == 1) T_NAV_EDIT_vGoodClick();
}
void T_NAV_EDIT_vBadClick() { (void)L_SEMA_Signal(SEMA_KEYCLICK_BAD); }
void T_NAV_EDIT_vGoodClick() { (void)L_SEMA_Signal(SEMA_KEYCLICK_GOOD); }

void T_NAV_EDIT_vTestReset() {
  {
    const NAV_EDIT_LOCK lock;
    T_NAV_EDIT_vResetState();
    s_pNavEditTitle = nullptr;
    s_bLakeListMode = FALSE;
    s_WptSel = NAV_WPT_SEL{};
    s_TwrPointSel = NAV_TWR_POINT_SEL{};
    s_RteInfo = NAV_RTE_INFO{};
    t_u32Pending = 0;
  }
  T_NAV_EDIT_vRouteScreensTestReset();
  T_NAV_EDIT_vResetWyptStateTable();
  T_NAV_EDIT_rWptEdit() = NAV_WPT_EDIT{};
  T_NAV_EDIT_vShareTestReset();
  T_NAV_EDIT_vTrackTestReset();
}
