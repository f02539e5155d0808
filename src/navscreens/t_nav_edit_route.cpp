// The route picker's and the route editor's set-ups, keys, save and cancel;
// see the header. Drawing lives in t_nav_edit_route_draw, the leg list in
// t_nav_edit_route_info.
#include "navscreens/t_nav_edit_route.h"

#include <algorithm>
#include <cstring>

#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_navscreens.h"
#include "generated/phrases/g_phrases_t_nav_edit_phrases.h"
#include "linkbox/t_gateway_standin.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_conf.h"
#include "nav/t_nav_db.h"
#include "navdb/t_nav_twr.h"
#include "navdb/t_nav_twr_route.h"
#include "navscreens/t_nav_alphabet.h"
#include "runtime/h_database.h"
#include "runtime/language.h"

namespace {

using namespace T_NAV_EDIT_PHRASES;

constexpr S32 NAME_LAST = 18;  // index of the 19th and last character

NAV_RTE_SEL s_RteSel{};
NAV_RTE_EDIT s_RteEdit{};

bool bCursor(const MSG_KEY_CHANGE* pMsg, CURSOR_POSITION e) { return pMsg->cursor == e; }

// ---- picker ----

S32 s32FirstRow() { return s_RteSel.bAskDirection ? NAV_RTE_DIRECTION_ROW : 0; }

void vPickerRight(const MSG_KEY_CHANGE* pMsg) {
  NAV_RTE_SEL& s = s_RteSel;
  (void)pMsg;
  if (s.nPosition == NAV_RTE_DIRECTION_ROW) {
    if (s.bReverse) {
      T_NAV_EDIT_vBadClick();
    } else {
      s.bReverse = TRUE;
      T_NAV_EDIT_vGoodClick();
    }
    return;
  }
  T_NAV_EDIT_vAskOrSelect(s.pConfirmation, s.nLang, T_NAV_vSRSelect, T_NAV_vSRCancel);
}

void vPickerLeft() {
  NAV_RTE_SEL& s = s_RteSel;
  if (s.nPosition != NAV_RTE_DIRECTION_ROW || !s.bReverse) {
    T_NAV_EDIT_vBadClick();
    return;
  }
  s.bReverse = FALSE;
  T_NAV_EDIT_vGoodClick();
}

// ---- editor ----

U32 u32Points() { return T_NAV_TWR_u32RoutePoints(&s_RteEdit.Route); }
bool bLinkBox() { return nav_db::bTrue(KEY_SNLF); }
bool bFirstPoint() { return s_RteEdit.nRtePosition <= 0; }
bool bLastPoint() { return s_RteEdit.nRtePosition + 1 >= static_cast<S32>(u32Points()); }

void vGo(RTE_EDIT_STATE e) { s_RteEdit.eState = e; }
// To the Waypoints label with both lists back at their tops.
void vToWaypoints() {
  NAV_RTE_EDIT& r = s_RteEdit;
  r.nPosition = r.nTop = r.nRtePosition = r.nRteTop = 0;
  vGo(RTE_EDIT_WPTS);
}

// Keeps the route list's window on the highlighted point after the route
// shrank or the highlight moved.
void vFollowRoutePoint() {
  NAV_RTE_EDIT& r = s_RteEdit;
  const S32 nPoints = static_cast<S32>(u32Points());
  r.nRtePosition = std::clamp(r.nRtePosition, 0, std::max(nPoints - 1, 0));
  r.nRteTop = std::min(r.nRteTop, std::max(nPoints - NAV_RTE_LIST_ROWS, 0));
  if (r.nRtePosition < r.nRteTop) r.nRteTop = r.nRtePosition;
  if (r.nRtePosition > r.nRteTop + NAV_RTE_LIST_ROWS - 1) r.nRteTop = r.nRtePosition - (NAV_RTE_LIST_ROWS - 1);
}

// The point menu's item below (Down then Delete) and above (Up then Down).
RTE_EDIT_STATE eMenuOpen() {
  if (!bFirstPoint()) return RTE_EDIT_MENU_UP;
  return !bLastPoint() ? RTE_EDIT_MENU_DOWN : RTE_EDIT_MENU_DEL;
}

void vSwap(S32 a, S32 b) { std::swap(s_RteEdit.Route.anWaypoint[a], s_RteEdit.Route.anWaypoint[b]); }

// Appends the highlighted waypoint of the All list; FALSE when the route is
// full, the list is empty, or the waypoint is already the last point.
bool bAppend() {
  NAV_RTE_EDIT& r = s_RteEdit;
  const U32 n = u32Points();
  if (n >= NAV_ROUTE_POINTS || r.nPosition < 0 || static_cast<U32>(r.nPosition) >= r.nCount) return false;
  const U16 id = r.au16SortedIndexes[r.nPosition];
  if (n > 0 && r.Route.anWaypoint[n - 1] == id) return false;
  r.Route.anWaypoint[n] = id;
  r.Route.nCount = n + 1;
  r.bDirty = TRUE;
  r.nRtePosition = static_cast<S32>(n);
  r.nRteTop = r.nRtePosition <= NAV_RTE_LIST_ROWS - 2 ? 0 : static_cast<S32>(n + 1) - NAV_RTE_LIST_ROWS;
  vGo(RTE_EDIT_WPTS_RTE);
  return true;
}

void vDeletePoint() {
  NAV_RTE_EDIT& r = s_RteEdit;
  const U32 n = u32Points();
  const U32 i = static_cast<U32>(std::max(r.nRtePosition, 0));
  if (i >= n) return;
  for (U32 k = i + 1; k < n; ++k) r.Route.anWaypoint[k - 1] = r.Route.anWaypoint[k];
  r.Route.anWaypoint[n - 1] = 0;
  r.Route.nCount = n - 1;
  r.bDirty = TRUE;
  if (n == 1) {
    r.nRtePosition = r.nRteTop = 0;
    vGo(RTE_EDIT_WPTS_ALL);
    return;
  }
  vFollowRoutePoint();
}

void vNameStep(bool bUp) {
  NAV_RTE_EDIT& r = s_RteEdit;
  char& c = r.Route.sName[r.nPosition];
  if (c == '\0') r.Route.sName[r.nPosition + 1] = '\0';
  c = bUp ? T_NAV_cNextCharInAlphabet(LANGUAGE_u32Index(r.nLang), c) : T_NAV_cPrevCharInAlphabet(LANGUAGE_u32Index(r.nLang), c);
  r.bDirty = TRUE;
}

void vNameRight() {
  NAV_RTE_EDIT& r = s_RteEdit;
  char* s = r.Route.sName;
  if (r.nPosition >= NAME_LAST) {
    r.nPosition = 0;
    vGo(RTE_EDIT_SAVE);
    return;
  }
  ++r.nPosition;
  // The cursor never rests past the end: the end it reaches becomes a blank.
  S32 n = static_cast<S32>(strnlen(s, sizeof r.Route.sName - 1));
  while (n <= r.nPosition) s[n++] = ' ';
  s[n] = '\0';
}

void vNameLeft() {
  NAV_RTE_EDIT& r = s_RteEdit;
  char* s = r.Route.sName;
  if (s[r.nPosition] == ' ' && s[r.nPosition + 1] == '\0') s[r.nPosition] = '\0';
  if (--r.nPosition < 0) {
    r.nPosition = 0;
    vGo(RTE_EDIT_NAME);
  }
}

// EXIT on a field: leave, ask to save, or ask to discard a route too short
// to be saved.
void vExitFromField() {
  const NAV_RTE_EDIT& r = s_RteEdit;
  const U32 nLang = LANGUAGE_u32Index(r.nLang);
  if (!r.bDirty) {
    T_NAV_vERCancel();
    return;
  }
  if (u32Points() >= 2) {
    T_NAV_CONF_vSetup(Save_Changes[nLang], T_NAV_vERSave, T_NAV_vERCancel);
  } else {
    T_NAV_CONF_vSetup(Discard_Incomplete_Route[nLang], T_NAV_vERCancel, nullptr);
  }
  T_NAV_EDIT_vGoodClick();
}

BOOLEAN bEditExit() {
  NAV_RTE_EDIT& r = s_RteEdit;
  switch (r.eState) {
    case RTE_EDIT_NAME: case RTE_EDIT_WPTS: case RTE_EDIT_SAVE: case RTE_EDIT_SHARE: vExitFromField(); return TRUE;
    case RTE_EDIT_NAME_VALUE: r.nPosition = 0; vGo(RTE_EDIT_NAME); break;
    case RTE_EDIT_WPTS_ALL: case RTE_EDIT_WPTS_RTE: vToWaypoints(); break;
    case RTE_EDIT_MENU_UP: case RTE_EDIT_MENU_DOWN: case RTE_EDIT_MENU_DEL: vGo(RTE_EDIT_WPTS_RTE); break;
    case RTE_EDIT_SHARE_VALUE: vGo(RTE_EDIT_SHARE); break;
    default: T_NAV_EDIT_vResetState(); return TRUE;
  }
  T_NAV_EDIT_vGoodClick();
  return TRUE;
}

// What a cursor key did: a good click, a good click only on a first press
// (a move of a position alone), a bad click, or nothing more (the save or
// cancel it ran clicked).
enum class KEY_RESULT { CLICK, MOVE, REFUSE, DONE };

KEY_RESULT eList(S32* pnPosition, S32* pnTop, U32 nCount, bool bUp) {
  const BOOLEAN b = bUp ? T_NAV_EDIT_bListUp(pnPosition, pnTop, 0)
                        : T_NAV_EDIT_bListDown(pnPosition, pnTop, nCount, NAV_RTE_LIST_ROWS);
  return b ? KEY_RESULT::MOVE : KEY_RESULT::REFUSE;
}

KEY_RESULT eEditCursor(CURSOR_POSITION eKey) {
  NAV_RTE_EDIT& r = s_RteEdit;
  const bool bUp = eKey == CURSOR_NORTH, bDown = eKey == CURSOR_SOUTH;
  const bool bRight = eKey == CURSOR_EAST, bLeft = eKey == CURSOR_WEST;
  switch (r.eState) {
    case RTE_EDIT_NAME:
      if (bRight) {
        r.nPosition = 0;
        vGo(RTE_EDIT_NAME_VALUE);
      } else if (bDown) {
        vGo(RTE_EDIT_WPTS);
      }
      return KEY_RESULT::CLICK;
    case RTE_EDIT_NAME_VALUE:
      if (bUp || bDown) {
        vNameStep(bUp);
        return KEY_RESULT::CLICK;
      }
      if (bRight) vNameRight();
      if (bLeft) vNameLeft();
      return KEY_RESULT::MOVE;
    case RTE_EDIT_WPTS:
      if (bUp || bLeft) {
        vGo(RTE_EDIT_NAME);
      } else if (bRight) {
        vToWaypoints();
        vGo(u32Points() == 0 ? RTE_EDIT_WPTS_ALL : RTE_EDIT_WPTS_RTE);
      } else {
        vGo(bLinkBox() ? RTE_EDIT_SHARE : RTE_EDIT_SAVE);
      }
      return KEY_RESULT::CLICK;
    case RTE_EDIT_WPTS_ALL:
      if (bUp || bDown) return eList(&r.nPosition, &r.nTop, r.nCount, bUp);
      if (bRight) return bAppend() ? KEY_RESULT::CLICK : KEY_RESULT::REFUSE;
      vToWaypoints();
      return KEY_RESULT::CLICK;
    case RTE_EDIT_WPTS_RTE:
      if (bUp || bDown) return eList(&r.nRtePosition, &r.nRteTop, u32Points(), bUp);
      vGo(bRight ? eMenuOpen() : RTE_EDIT_WPTS_ALL);
      return KEY_RESULT::CLICK;
    case RTE_EDIT_MENU_UP:
      if (bUp) return KEY_RESULT::REFUSE;
      if (bRight) {
        if (bFirstPoint()) return KEY_RESULT::REFUSE;
        vSwap(r.nRtePosition, r.nRtePosition - 1);
        --r.nRtePosition;
        vFollowRoutePoint();
        r.bDirty = TRUE;
        if (bFirstPoint()) vGo(RTE_EDIT_MENU_DOWN);
      } else if (bDown) {
        vGo(!bLastPoint() ? RTE_EDIT_MENU_DOWN : RTE_EDIT_MENU_DEL);
      } else {
        vGo(RTE_EDIT_WPTS_RTE);
      }
      return KEY_RESULT::CLICK;
    case RTE_EDIT_MENU_DOWN:
      if (bRight) {
        if (bLastPoint()) return KEY_RESULT::REFUSE;
        vSwap(r.nRtePosition, r.nRtePosition + 1);
        ++r.nRtePosition;
        vFollowRoutePoint();
        r.bDirty = TRUE;
        if (bLastPoint()) vGo(RTE_EDIT_MENU_UP);
      } else if (bUp) {
        if (bFirstPoint()) return KEY_RESULT::REFUSE;
        vGo(RTE_EDIT_MENU_UP);
      } else if (bDown) {
        vGo(RTE_EDIT_MENU_DEL);
      } else {
        vGo(RTE_EDIT_WPTS_RTE);
      }
      return KEY_RESULT::CLICK;
    case RTE_EDIT_MENU_DEL:
      if (bDown) return KEY_RESULT::REFUSE;
      if (bRight) {
        vDeletePoint();
      } else if (bUp) {
        if (!bLastPoint()) {
          vGo(RTE_EDIT_MENU_DOWN);
        } else if (!bFirstPoint()) {
          vGo(RTE_EDIT_MENU_UP);
        } else {
          return KEY_RESULT::REFUSE;
        }
      } else {
        vGo(RTE_EDIT_WPTS_RTE);
      }
      return KEY_RESULT::CLICK;
    case RTE_EDIT_SAVE:
      if (bUp || bLeft) {
        vGo(bLinkBox() ? RTE_EDIT_SHARE : RTE_EDIT_WPTS);
        return KEY_RESULT::CLICK;
      }
      if (!bRight) return KEY_RESULT::CLICK;
      if (!r.bDirty) {
        T_NAV_vERCancel();
        return KEY_RESULT::DONE;
      }
      if (u32Points() >= 2) {
        T_NAV_vERSave();
        return KEY_RESULT::DONE;
      }
      T_NAV_vSetNavUINote(&Cant_Save_Incomplete_Route, nullptr, FALSE);
      return KEY_RESULT::REFUSE;
    case RTE_EDIT_SHARE:
      if (bUp || bLeft) {
        vGo(RTE_EDIT_WPTS);
      } else {
        vGo(bRight ? RTE_EDIT_SHARE_VALUE : RTE_EDIT_SAVE);
      }
      return KEY_RESULT::CLICK;
    case RTE_EDIT_SHARE_VALUE:
      if (bUp || bDown) {
        r.Route.bRtNotShared = r.Route.bRtNotShared ? 0u : 1u;
        r.bDirty = TRUE;
      } else {
        vGo(bRight ? RTE_EDIT_SAVE : RTE_EDIT_SHARE);
      }
      return KEY_RESULT::CLICK;
    default: return KEY_RESULT::REFUSE;
  }
}

void vClose(NAV_EDIT_STATE eState) {
  if (T_NAV_EDIT_eState() == eState) T_NAV_EDIT_vResetState();
}

}  // namespace

NAV_RTE_SEL& T_NAV_EDIT_rRteSel() { return s_RteSel; }
NAV_RTE_EDIT& T_NAV_EDIT_rRteEdit() { return s_RteEdit; }

void T_NAV_EDIT_vRouteScreensTestReset() {
  const NAV_EDIT_LOCK lock;
  s_RteSel = NAV_RTE_SEL{};
  s_RteEdit = NAV_RTE_EDIT{};
}

// ---- route picker ----

BOOLEAN T_NAV_EDIT_bSelectRouteSetup(BOOLEAN bAskDirection, NAV_SELECT_ROUTE pSelect, const PHRASE* pConfirmation,
                                     const PHRASE* pTitle) {
  const NAV_EDIT_LOCK lock;
  NAV_RTE_SEL& s = s_RteSel;
  S32 n = 0;
  T_NAV_vGetRoutes(&n, s.au16SortedIndexes);
  s.nCount = static_cast<U32>(std::clamp<S32>(n, 0, NAV_ROUTES));
  if (s.nCount == 0) return FALSE;
  s.bReverse = FALSE;
  s.nLang = nCurrentLanguage();
  s.pSelect = pSelect;
  s.pConfirmation = pConfirmation;
  s.bAskDirection = bAskDirection ? TRUE : FALSE;
  s.nPosition = s.nTop = s32FirstRow();
  T_NAV_EDIT_vOpen(NAV_EDIT_SELECT_ROUTE, pTitle);
  return TRUE;
}

BOOLEAN T_NAV_vSelectRouteHandleKeys(const MSG_KEY_CHANGE* pMsg) {
  NAV_RTE_SEL& s = s_RteSel;
  if (pMsg->key == KEYMASK_EXIT) {
    T_NAV_EDIT_vResetState();
    T_NAV_EDIT_vGoodClick();
    return TRUE;
  }
  if (pMsg->key != KEYMASK_CURSOR) return FALSE;
  if (bCursor(pMsg, CURSOR_NORTH) || bCursor(pMsg, CURSOR_SOUTH)) {
    const BOOLEAN b = bCursor(pMsg, CURSOR_NORTH)
                          ? T_NAV_EDIT_bListUp(&s.nPosition, &s.nTop, s32FirstRow())
                          : T_NAV_EDIT_bListDown(&s.nPosition, &s.nTop, s.nCount, NAV_RTE_LIST_ROWS);
    if (b) {
      T_NAV_EDIT_vMoveClick(pMsg);
    } else {
      T_NAV_EDIT_vBadClick();
    }
  } else if (bCursor(pMsg, CURSOR_EAST)) {
    vPickerRight(pMsg);
  } else if (bCursor(pMsg, CURSOR_WEST)) {
    vPickerLeft();
  }
  return TRUE;  // a diagonal: taken, nothing done
}

void T_NAV_vSRSelect() {
  const NAV_RTE_SEL& s = s_RteSel;
  T_NAV_EDIT_vSelectLit(NAV_EDIT_SELECT_ROUTE, s, &NAV_RTE_SEL::au16SortedIndexes,
                        [&s](NAV_SELECT_ROUTE pfRoute, U32 u32Route) {
                          T_NAV_EDIT_vAfterUnlockRoute(pfRoute, u32Route, s.bReverse);
                        });
}

void T_NAV_vSRCancel() {
  const NAV_EDIT_LOCK lock;
  vClose(NAV_EDIT_SELECT_ROUTE);
  T_NAV_EDIT_vGoodClick();
}

// ---- route editor ----

void T_NAV_EDIT_vEditRouteSetup(U32 nIndex, NAV_SELECT_INDEX pSave, NAV_SELECT_INDEX pCancel, const PHRASE* pTitle) {
  const NAV_EDIT_LOCK lock;
  NAV_RTE_EDIT& r = s_RteEdit;
  r.nPosition = r.nTop = 0;
  r.eState = RTE_EDIT_NAME;
  U32 u32Sort = NAV_WPT_SORT_BY_NAME;
  if (!H_DATABASE_bFetchU32(KEY_SNWS, &u32Sort) || u32Sort > NAV_WPT_SORT_BY_WAYPOINTS) {
    u32Sort = NAV_WPT_SORT_BY_NAME;
  }
  r.eSortBy = static_cast<NAV_WPT_SORT_ORDER>(u32Sort);
  r.au16SortedIndexes = T_NAV_EDIT_pu16SortedIndexes();
  S32 n = 0;
  T_NAV_vGetSortedWaypoints(r.eSortBy, &n, r.au16SortedIndexes, FALSE, TRUE);
  r.nCount = static_cast<U32>(std::clamp<S32>(n, 0, static_cast<S32>(NAV_EDIT_INDEX_BUFFER)));
  r.nRtePosition = r.nRteTop = 0;
  r.nLang = nCurrentLanguage();
  r.nIndex = nIndex;
  r.Route = ROUTE{};
  if (nIndex < NAV_ROUTES) T_NAV_vCopyRoute(static_cast<U16>(nIndex), &r.Route);
  // A record read from a card may hold more than a route can: keep what fits.
  r.Route.nCount = T_NAV_TWR_u32RoutePoints(&r.Route);
  r.Route.sName[sizeof r.Route.sName - 1] = '\0';
  r.bDirty = FALSE;
  r.pSave = pSave;
  r.pCancel = pCancel;
  T_NAV_EDIT_vOpen(NAV_EDIT_ROUTE, pTitle);
}

BOOLEAN T_NAV_vEditRouteHandleKeys(const MSG_KEY_CHANGE* pMsg) {
  if (pMsg->key == KEYMASK_EXIT) return bEditExit();
  if (pMsg->key != KEYMASK_CURSOR) return FALSE;
  const CURSOR_POSITION e = pMsg->cursor;
  if (e != CURSOR_NORTH && e != CURSOR_EAST && e != CURSOR_SOUTH && e != CURSOR_WEST) return TRUE;
  switch (eEditCursor(e)) {
    case KEY_RESULT::CLICK: T_NAV_EDIT_vGoodClick(); break;
    case KEY_RESULT::MOVE: T_NAV_EDIT_vMoveClick(pMsg); break;
    case KEY_RESULT::REFUSE: T_NAV_EDIT_vBadClick(); break;
    case KEY_RESULT::DONE: break;
  }
  return TRUE;
}

void T_NAV_vERSave() {
  const NAV_EDIT_LOCK lock;
  NAV_RTE_EDIT& r = s_RteEdit;
  if (r.nIndex >= NAV_ROUTES || !T_NAV_bSaveRoute(r.nIndex, &r.Route, FALSE)) {
    T_NAV_EDIT_vBadClick();
    return;
  }
  (void)U_VELLICOR_u16SendStorageUpdate();
  vClose(NAV_EDIT_ROUTE);
  T_NAV_EDIT_vAfterUnlock(r.pSave, r.nIndex);
  T_NAV_EDIT_vGoodClick();
}

void T_NAV_vERCancel() {
  const NAV_EDIT_LOCK lock;
  vClose(NAV_EDIT_ROUTE);
  T_NAV_EDIT_vAfterUnlock(s_RteEdit.pCancel, s_RteEdit.nIndex);
  T_NAV_EDIT_vGoodClick();
}
