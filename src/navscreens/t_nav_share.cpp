// The share screens; see the header.
#include "navscreens/t_nav_share.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <cstring>
#include <utility>

#include "generated/keys/g_keys_navscreens.h"
#include "generated/phrases/g_phrases_nav_text.h"
#include "generated/phrases/g_phrases_t_nav_edit_phrases.h"
#include "linkbox/t_gateway_standin.h"
#include "nav/t_nav_conf.h"
#include "nav/t_nav_db.h"
#include "navdb/t_nav_twr.h"
#include "navdb/t_nav_twr_route.h"
#include "navscreens/t_nav_edit_draw.h"
#include "navscreens/t_nav_edit_pick.h"
#include "runtime/color.h"
#include "runtime/h_memory.h"
#include "runtime/language.h"
#include "ui/g_box.h"
#include "ui/g_fonts.h"
#include "ui/g_icon.h"
#include "ui/g_string.h"
#include "ui/u_menu_arrow.h"

namespace {

using namespace T_NAV_EDIT_PHRASES;

constexpr U32 WHITE = 128, DARK_GREY = 130, BLACK = 131;
constexpr S32 BOX_Y = 105, BOX_HEIGHT = 298, BOX_MAX_WIDTH = 790;
constexpr S32 SHARE_ALL_Y = 369, LOCK_ALL_Y = 336, BUTTON_HEIGHT = 27;
constexpr S32 ROW_PITCH = 33;
constexpr S32 WPT_ROWS = 5, RTE_ROWS = 6;
constexpr size_t NAME_TEXT = 24;

NAV_WPT_SHARE s_WptShare{};
NAV_RTE_SHARE s_RteShare{};
// The working states of the listed waypoints (only own ones are listed) and
// the listed route numbers: kept here, not in the shared list buffer, so a
// save that comes after another screen reused that buffer still writes the
// right records.
std::array<TMP_SHARE_STATUS, NAV_WAYPOINT_SLOTS> s_aShareStatus{};
std::array<U16, NAV_ROUTES> s_au16Routes{};
char s_pTooManyMsg[NAV_SHARE_MSG_SIZE] = "";

COLOR col(U32 u32Entry) { return COLOR_colEntry(u32Entry); }
const FONT_DEF* pFont() { return std_16x17_font_def_ptr.load(); }
S32 s32Width(const char* pc) { return static_cast<S32>(G_STRING_u32GetWidth(pFont(), pc)); }

U32 u32Listed(S32 n, U32 u32Max) { return static_cast<U32>(std::clamp<S32>(n, 0, static_cast<S32>(u32Max))); }

// What is shared beyond a limit: both the flag and the excess (0 within).
void vExcess(U32 u32Shared, U32 u32Limit, BOOLEAN* pbTooMany, S32* pnExcess) {
  *pbTooMany = u32Shared > u32Limit ? TRUE : FALSE;
  *pnExcess = *pbTooMany ? static_cast<S32>(u32Shared - u32Limit) : 0;
}

// Every entry that is not locked stays shared, those of shared routes too.
U32 u32CountSharedWaypoints(const NAV_WPT_SHARE& s) {
  U32 n = 0;
  for (U32 i = 0; i < s.nCount; ++i) n += s.shareStatus[i].eShareState != WYPT_LOCKED ? 1u : 0u;
  return n;
}

U32 u32CountSharedRoutes(const NAV_RTE_SHARE& s) {
  U32 n = 0;
  for (U32 i = 0; i < s.nCount; ++i) n += s.bNotShared[i] ? 0u : 1u;
  return n;
}

// The two lists' row movement: Up stops at the first fixed row, Down at the
// last item; the window of item rows follows the highlight.
void vUp(S32* pnPosition, S32* pnTop, S32 nFirstRow, const MSG_KEY_CHANGE* pMsg) {
  if (*pnPosition <= nFirstRow) {
    T_NAV_EDIT_vBadClick();
    return;
  }
  --*pnPosition;
  if (*pnPosition < *pnTop) *pnTop = *pnPosition;
  T_NAV_EDIT_vMoveClick(pMsg);
}

void vDown(S32* pnPosition, S32* pnTop, U32 nCount, S32 nRows, const MSG_KEY_CHANGE* pMsg) {
  if (*pnPosition + 1 >= static_cast<S32>(nCount)) {
    T_NAV_EDIT_vBadClick();
    return;
  }
  ++*pnPosition;
  if (*pnPosition > *pnTop + (nRows - 1)) ++*pnTop;
  T_NAV_EDIT_vMoveClick(pMsg);
}

// EXIT of either screen: close when nothing changed; else ask to save, or
// only to discard a selection the link box cannot hold.
void vExit(BOOLEAN bDirty, BOOLEAN bTooMany, U32 nLang, NAV_CONF_ACTION pfSave) {
  if (!bDirty) {
    T_NAV_EDIT_vResetState();
    T_NAV_EDIT_vGoodClick();
    return;
  }
  if (bTooMany) {
    T_NAV_EDIT_vBuildTooManyMsg(Vellicor_too_much_cnfrm[LANGUAGE_u32Index(nLang)], s_WptShare.nCountTooMany,
                                s_RteShare.nCountTooMany, s_pTooManyMsg, sizeof s_pTooManyMsg);
    T_NAV_CONF_vSetup(s_pTooManyMsg, T_NAV_vSWCancel, nullptr);
  } else {
    T_NAV_CONF_vSetup(Save_Changes[LANGUAGE_u32Index(nLang)], pfSave, T_NAV_vSWCancel);
  }
  T_NAV_EDIT_vGoodClick();
}

// ---- waypoints ----

void vListWaypoints(NAV_WPT_SHARE& s, S32* pn) {
  T_NAV_vGetSortedWaypoints(s.eSortBy, pn, s.au16SortedIndexes, TRUE, FALSE);
}

// A new order: the list again, each state following its waypoint.
void vResortWaypoints(NAV_WPT_SHARE& s) {
  S32 n = 0;
  vListWaypoints(s, &n);
  const U32 nNew = u32Listed(n, NAV_WAYPOINT_SLOTS);
  T_NAV_EDIT_vPermuteShareStatus(s_aShareStatus, s.nCount, std::span<const U16>(s.au16SortedIndexes, nNew));
  s.nCount = nNew;
  s.sharedCount = u32CountSharedWaypoints(s);
  // The store may have changed under the screen: keep the highlight on a row.
  if (s.nPosition >= static_cast<S32>(s.nCount)) s.nPosition = static_cast<S32>(s.nCount) - 1;
  s.nTop = std::min(s.nTop, s.nPosition);
}

void vToggleWaypoint(NAV_WPT_SHARE& s) {
  TMP_SHARE_STATUS& e = s.shareStatus[s.nPosition];
  switch (e.eShareState) {
    case WYPT_NOT_LOCKABLE:
      T_GATEWAY_NAV_vSetGatewayFeedbackMsg(Waypoint_in_shared_route[LANGUAGE_u32Index(s.nLang)]);
      T_NAV_EDIT_vBadClick();
      return;
    case WYPT_SHARED:
      e.eShareState = WYPT_LOCKED;
      if (s.sharedCount > 0) --s.sharedCount;
      break;
    default:
      e.eShareState = WYPT_SHARED;
      ++s.sharedCount;
      break;
  }
  s.bIsDirty = TRUE;
  T_NAV_EDIT_vGoodClick();
}

void vWaypointSortStep(NAV_WPT_SHARE& s, S32 s32Step) {
  NAV_WPT_SORT_ORDER eNext = s.eSortBy;
  if (!T_NAV_EDIT_bNextWaypointSort(s.eSortBy, s32Step, &eNext)) {
    T_NAV_EDIT_vBadClick();
    return;
  }
  s.eSortBy = eNext;
  nav_db::vU32(KEY_SNWS, eNext);
  vResortWaypoints(s);
  T_NAV_EDIT_vGoodClick();
}

void vWaypointRight(NAV_WPT_SHARE& s) {
  switch (s.nPosition) {
    case NAV_SHARE_WPT_SHARE_ALL:
      for (U32 i = 0; i < s.nCount; ++i) {
        if (s.shareStatus[i].eShareState == WYPT_LOCKED) s.shareStatus[i].eShareState = WYPT_SHARED;
      }
      s.sharedCount = s.nCount;
      s.bIsDirty = TRUE;
      T_NAV_EDIT_vGoodClick();
      return;
    case NAV_SHARE_WPT_LOCK_ALL:
      for (U32 i = 0; i < s.nCount; ++i) {
        if (s.shareStatus[i].eShareState == WYPT_SHARED) s.shareStatus[i].eShareState = WYPT_LOCKED;
      }
      // Waypoints of shared routes stay shared and still count.
      s.sharedCount = u32CountSharedWaypoints(s);
      s.bIsDirty = TRUE;
      T_NAV_EDIT_vGoodClick();
      return;
    case NAV_SHARE_WPT_SORT_BY: vWaypointSortStep(s, +1); return;
    default: vToggleWaypoint(s); return;
  }
}

void vWaypointLeft(NAV_WPT_SHARE& s) {
  if (s.nPosition == NAV_SHARE_WPT_SORT_BY) {
    vWaypointSortStep(s, -1);
  } else if (s.nPosition >= 0) {
    vToggleWaypoint(s);
  } else {
    T_NAV_EDIT_vBadClick();
  }
}

// ---- routes ----

void vSetAllRoutes(NAV_RTE_SHARE& s, BOOLEAN bNotShared) {
  for (U32 i = 0; i < s.nCount; ++i) s.bNotShared[i] = bNotShared;
  s.sharedCount = bNotShared ? 0 : s.nCount;
  s.bIsDirty = TRUE;
  T_NAV_EDIT_vGoodClick();
}

void vToggleRoute(NAV_RTE_SHARE& s) {
  BOOLEAN& b = s.bNotShared[s.nPosition];
  b = b ? FALSE : TRUE;
  if (b) {
    if (s.sharedCount > 0) --s.sharedCount;
  } else {
    ++s.sharedCount;
  }
  s.bIsDirty = TRUE;
  T_NAV_EDIT_vGoodClick();
}

// ---- drawing ----

struct BOX {
  S32 x;
  S32 w;
};

// The box of a list, as wide as its label plus the room its rows need.
BOX sBox(const char* pcLabel, S32 s32Extra) {
  const S32 w = std::min(s32Width(pcLabel) + s32Extra, BOX_MAX_WIDTH);
  return BOX{480 - w / 2, w};
}

void vText(BITMAP* p, U32 u32Colour, S32 x, S32 y, const char* pc) {
  POINT a{x, y};
  G_STRING_vPut(p, col(u32Colour), &a, pFont(), pc);
}

// Share All or Lock All: a frame across the box, white when highlighted.
void vButton(BITMAP* p, const BOX& b, S32 y, const char* pc, bool bLit) {
  const POINT frame{b.x + 6, y};
  const U32 w = static_cast<U32>(b.w - 12);
  if (bLit) G_BOX_vDrawRoundedFilled(p, col(WHITE), &frame, w, BUTTON_HEIGHT, 3);
  G_BOX_vDrawRounded(p, col(DARK_GREY), &frame, w, BUTTON_HEIGHT, 3);
  vText(p, BLACK, frame.x + 6, y + 5, pc);
  U_MENU_vDrawArrowRight(p, POINT{b.x + b.w - 24, y + 5}, 17, col(BLACK));
}

void vHeads(BITMAP* p, const BOX& b, S32 y, const char* pcItems, U32 nLang) {
  vText(p, BLACK, b.x + 6, y, pcItems);
  const char* pcShared = Shared[nLang];
  vText(p, BLACK, b.x + b.w - 12 - s32Width(pcShared), y, pcShared);
}

// One item row: the name, the state icon centred 45 pixels left of the right
// edge, and the arrows around the icon of the highlighted row.
void vItemRow(BITMAP* p, const BOX& b, S32 y, const char* pcName, U32 u32NameColour, const ICON* pIcon, bool bLit) {
  POINT a{b.x + 6, y};
  T_NAV_EDIT_vRenderWyptRteTrkName(p, col(u32NameColour), &a, pFont(), pcName);
  const S32 wIcon = static_cast<S32>(G_ICON_u32GetWidth(pIcon));
  const S32 hIcon = static_cast<S32>(G_ICON_u32GetHeight(pIcon));
  const POINT at{b.x + b.w - 45 - wIcon / 2, y + 8 - hIcon / 2};
  G_ICON_vPut(p, pIcon, &at);
  if (!bLit) return;
  U_MENU_vDrawArrowLeft(p, POINT{at.x - 8, y - 1}, 17, col(BLACK));
  U_MENU_vDrawArrowRight(p, POINT{b.x + b.w - 24, y - 1}, 17, col(BLACK));
}

// Items below the window: counted from the first item row shown, as the
// fixed rows above the list never hide an item.
BOOLEAN bMoreBelow(S32 nTop, S32 nRows, U32 nCount) {
  return std::max(nTop, 0) + nRows < static_cast<S32>(nCount) ? TRUE : FALSE;
}

const ICON* pStateIcon(WYPT_SHARE_STATUS e, bool bLit) {
  if (e == WYPT_NOT_LOCKABLE) return &check_vellicor_unavail_icon;
  if (e == WYPT_LOCKED) return bLit ? &lock_sel_vellicor_icon : &lock_vellicor_icon;
  return bLit ? &check_sel_vellicor_icon : &check_vellicor_icon;
}

// A record's name of at most its field, always terminated.
void vName(const char* pcField, size_t nField, char* pcOut) {
  std::snprintf(pcOut, NAME_TEXT, "%.*s", static_cast<int>(strnlen(pcField, nField)), pcField);
}

}  // namespace

NAV_WPT_SHARE& T_NAV_EDIT_rWptShare() { return s_WptShare; }
NAV_RTE_SHARE& T_NAV_EDIT_rRteShare() { return s_RteShare; }
const char* T_NAV_EDIT_pcTooManyMsg() { return s_pTooManyMsg; }

WYPT_SHARE_STATUS T_NAV_EDIT_eWaypointShareState(U16 id) {
  const WAYPOINT* p = T_NAV_pGetWaypoint(id);
  if (p == nullptr || p->bWpNotShared) return WYPT_LOCKED;
  return T_NAV_TWR_bIsWaypointInSharedRoute(id) ? WYPT_NOT_LOCKABLE : WYPT_SHARED;
}

void T_NAV_EDIT_vBuildTooManyMsg(const char* pcPhrase, S32 nWaypointExcess, S32 nRouteExcess, char* pcOut,
                                 U32 u32Size) {
  if (pcOut == nullptr || u32Size == 0) return;
  char ac[NAV_SHARE_MSG_SIZE];
  std::snprintf(ac, sizeof ac, "%s", pcPhrase != nullptr ? pcPhrase : "");
  char* pcFirst = std::strchr(ac, '#');
  char* pcSecond = pcFirst != nullptr ? std::strchr(pcFirst + 1, '#') : nullptr;
  if (pcSecond == nullptr) {
    // A translation without both marks has no place for the counts.
    std::snprintf(pcOut, u32Size, "%s", ac);
    return;
  }
  *pcFirst = *pcSecond = '\0';
  // The number brings its own blank: the text after a mark starts with one.
  const char* pc2 = pcFirst + 1;
  const char* pc3 = pcSecond + 1;
  if (*pc2 == ' ') ++pc2;
  if (*pc3 == ' ') ++pc3;
  std::snprintf(pcOut, u32Size, "%s%d %s%d %s", ac, nWaypointExcess, pc2, nRouteExcess, pc3);
}

void T_NAV_EDIT_vPermuteShareStatus(std::span<TMP_SHARE_STATUS> aStatus, U32 nOld, std::span<const U16> au16New) {
  const U32 nRoom = static_cast<U32>(aStatus.size());
  U32 nValid = std::min(nOld, nRoom);
  const U32 nNew = std::min(static_cast<U32>(au16New.size()), nRoom);
  for (U32 i = 0; i < nNew; ++i) {
    const U16 id = au16New[i];
    if (i < nValid && aStatus[i].sortedIndex == id) continue;
    U32 j = i + 1;
    while (j < nValid && aStatus[j].sortedIndex != id) ++j;
    if (j < nValid) {
      std::swap(aStatus[i], aStatus[j]);
      continue;
    }
    // Listed for the first time (the store changed under the screen): the
    // entry it displaces waits behind the others for its own place.
    if (i < nValid) {
      if (nValid < nRoom) aStatus[nValid++] = aStatus[i];
    } else {
      nValid = i + 1;
    }
    aStatus[i] = TMP_SHARE_STATUS{id, T_NAV_EDIT_eWaypointShareState(id)};
  }
}

// ---- share waypoints ----

BOOLEAN T_NAV_EDIT_bShareWaypointSetup() {
  const NAV_EDIT_LOCK lock;
  NAV_WPT_SHARE& s = s_WptShare;
  s.eSortBy = T_NAV_EDIT_eStoredWaypointSort();
  s.au16SortedIndexes = T_NAV_EDIT_pu16SortedIndexes();
  s.shareStatus = s_aShareStatus.data();
  S32 n = 0;
  vListWaypoints(s, &n);
  s.nCount = u32Listed(n, NAV_WAYPOINT_SLOTS);
  for (U32 i = 0; i < s.nCount; ++i) {
    const U16 id = s.au16SortedIndexes[i];
    s.shareStatus[i] = TMP_SHARE_STATUS{id, T_NAV_EDIT_eWaypointShareState(id)};
  }
  s.sharedCount = u32CountSharedWaypoints(s);
  if (s.nCount == 0) return FALSE;
  vExcess(s.sharedCount, NAV_SHARE_WAYPOINT_LIMIT, &s.bTooMany, &s.nCountTooMany);
  s.nTop = s.nPosition = NAV_SHARE_WPT_SHARE_ALL;
  s.ePosFormat = T_NAV_EDIT_ePositionFormat();
  s.nLang = nCurrentLanguage();
  s.bIsDirty = FALSE;
  T_NAV_EDIT_vOpen(NAV_EDIT_SHARE_WAYPOINTS, &Select_Waypoints_to_Share);
  return TRUE;
}

BOOLEAN T_NAV_EDIT_bShareWaypointsHandleKeys(const MSG_KEY_CHANGE* pMsg) {
  NAV_WPT_SHARE& s = s_WptShare;
  if (pMsg->key == KEYMASK_EXIT) {
    vExit(s.bIsDirty, s.bTooMany, s.nLang, T_NAV_EDIT_vDoSaveSharedWaypoints);
    return TRUE;
  }
  if (pMsg->key != KEYMASK_CURSOR) return FALSE;
  switch (pMsg->cursor) {
    case CURSOR_NORTH: vUp(&s.nPosition, &s.nTop, NAV_SHARE_WPT_SHARE_ALL, pMsg); break;
    case CURSOR_SOUTH: vDown(&s.nPosition, &s.nTop, s.nCount, WPT_ROWS, pMsg); break;
    case CURSOR_EAST: vWaypointRight(s); break;
    case CURSOR_WEST: vWaypointLeft(s); break;
    default: break;  // a diagonal: taken, nothing done
  }
  vExcess(s.sharedCount, NAV_SHARE_WAYPOINT_LIMIT, &s.bTooMany, &s.nCountTooMany);
  return TRUE;
}

void T_NAV_EDIT_vSaveSharedWaypoints() {
  const NAV_EDIT_LOCK lock;
  const NAV_WPT_SHARE& s = s_WptShare;
  if (s.nCount == 0 || s.shareStatus == nullptr) {
    T_NAV_EDIT_vGoodClick();
    return;
  }
  const U16 u16Length = T_NAV_TWR_u16GetMaxUsedWaypoint();
  auto* pList = static_cast<BOOLEAN*>(u16Length > 0 ? H_MEMORY_pvCalloc(u16Length, 1) : nullptr);
  for (U32 i = 0; i < s.nCount; ++i) {
    const TMP_SHARE_STATUS e = s.shareStatus[i];
    if (e.eShareState == WYPT_NOT_LOCKABLE) continue;
    const WAYPOINT* p = T_NAV_pGetWaypoint(e.sortedIndex);
    if (p == nullptr || !T_NAV_TWR_bIsWaypointStatus(p->u8Status)) continue;  // gone meanwhile
    const bool bLock = e.eShareState == WYPT_LOCKED;
    if ((p->bWpNotShared != 0) == bLock) continue;
    WAYPOINT w = *p;
    w.bWpNotShared = bLock ? 1 : 0;
    T_NAV_vSaveWaypoint(e.sortedIndex, &w, FALSE, FALSE);
    // The store keeps a waypoint locked when the link box has no room: only
    // a change that was made is announced.
    if ((T_NAV_pGetWaypoint(e.sortedIndex)->bWpNotShared != 0) != bLock) continue;
    U_VELLICOR_vIncOfflineOperation();
    if (pList != nullptr && e.sortedIndex < u16Length) {
      pList[e.sortedIndex] = bLock ? NAV_SHARE_CHANGE_LOCKED : NAV_SHARE_CHANGE_SHARED;
    }
  }
  (void)U_VELLICOR_u16SendStorageUpdate();
  T_NAV_TWR_vHashWaypoints();
  if (pList != nullptr) T_GATEWAY_NAV_vStartBulkWayptShare(u16Length, pList);
  T_NAV_EDIT_vGoodClick();
}

void T_NAV_EDIT_vDoSaveSharedWaypoints() {
  const NAV_EDIT_LOCK lock;
  T_NAV_EDIT_vSaveSharedWaypoints();
  if (T_NAV_EDIT_eState() == NAV_EDIT_SHARE_WAYPOINTS) T_NAV_EDIT_vResetState();
  T_NAV_EDIT_vGoodClick();
}

void T_NAV_vShareWaypointsRender(BITMAP* pBitmap) {
  const NAV_WPT_SHARE& s = s_WptShare;
  const U32 nLang = LANGUAGE_u32Index(s.nLang);
  T_NAV_vDrawTitleBox(pBitmap, &Select_Waypoints_to_Share, nLang);
  const BOX b = sBox(Sort_By[nLang], 188);
  T_NAV_EDIT_vDrawListBox(pBitmap, b.x, BOX_Y, b.w, BOX_HEIGHT);
  const POINT tab{b.x + b.w - 2, BOX_Y + 1};
  T_NAV_vDrawScrollTab(pBitmap, &tab, s.nTop > 0 ? TRUE : FALSE, bMoreBelow(s.nTop, WPT_ROWS, s.nCount));
  vButton(pBitmap, b, SHARE_ALL_Y, Share_All[nLang], s.nPosition == NAV_SHARE_WPT_SHARE_ALL);
  vButton(pBitmap, b, LOCK_ALL_Y, Lock_All[nLang], s.nPosition == NAV_SHARE_WPT_LOCK_ALL);
  T_NAV_EDIT_vDrawWaypointSortRow(pBitmap, b.x, b.w, 308, s.eSortBy, nLang,
                                  s.nPosition == NAV_SHARE_WPT_SORT_BY ? TRUE : FALSE);
  vHeads(pBitmap, b, 280, NAV_TEXT::Waypoints[nLang], nLang);
  if (s.shareStatus == nullptr) return;
  const S32 nFirst = std::max(s.nTop, 0);
  for (S32 r = 0; r < WPT_ROWS; ++r) {
    const S32 n = nFirst + r;
    if (n >= static_cast<S32>(s.nCount)) break;
    const TMP_SHARE_STATUS& e = s.shareStatus[n];
    char ac[NAME_TEXT] = "";
    if (const WAYPOINT* p = T_NAV_pGetWaypoint(e.sortedIndex); p != nullptr) vName(p->sName, sizeof p->sName, ac);
    const bool bLit = n == s.nPosition;
    vItemRow(pBitmap, b, 250 - ROW_PITCH * r, ac, e.eShareState == WYPT_NOT_LOCKABLE ? DARK_GREY : BLACK,
             pStateIcon(e.eShareState, bLit), bLit);
  }
  if (s.nPosition < 0 || static_cast<U32>(s.nPosition) >= s.nCount) return;
  const WAYPOINT* p = T_NAV_pGetWaypoint(s.shareStatus[s.nPosition].sortedIndex);
  if (p == nullptr) return;
  T_NAV_EDIT_vDrawFooterBox(pBitmap);
  T_NAV_EDIT_vDrawCreatedLine(pBitmap, NAV_EDIT_FOOTER_X, NAV_EDIT_CREATED_LINE_Y, p->u32DateTime, nLang);
  T_NAV_EDIT_vDrawPositionLine(pBitmap, p->pt, s.ePosFormat, nLang);
}

// ---- share routes ----

BOOLEAN T_NAV_EDIT_bShareRoutesSetup() {
  const NAV_EDIT_LOCK lock;
  NAV_RTE_SHARE& s = s_RteShare;
  s.au16SortedIndexes = s_au16Routes.data();
  S32 n = 0;
  T_NAV_vGetRoutes(&n, s.au16SortedIndexes);
  s.nCount = u32Listed(n, NAV_ROUTES);
  for (U32 i = 0; i < s.nCount; ++i) {
    const ROUTE* p = T_NAV_pGetRoute(s.au16SortedIndexes[i]);
    s.bNotShared[i] = (p == nullptr || p->bRtNotShared) ? TRUE : FALSE;
  }
  s.sharedCount = u32CountSharedRoutes(s);
  if (s.nCount == 0) return FALSE;
  vExcess(s.sharedCount, NAV_SHARE_ROUTE_LIMIT, &s.bTooMany, &s.nCountTooMany);
  s.nTop = s.nPosition = NAV_SHARE_RTE_SHARE_ALL;
  s.ePosFormat = T_NAV_EDIT_ePositionFormat();
  s.nLang = nCurrentLanguage();
  s.bIsDirty = FALSE;
  T_NAV_EDIT_vOpen(NAV_EDIT_SHARE_ROUTES, &Select_Routes_to_Share);
  return TRUE;
}

BOOLEAN T_NAV_EDIT_bShareRoutesHandleKeys(const MSG_KEY_CHANGE* pMsg) {
  NAV_RTE_SHARE& s = s_RteShare;
  if (pMsg->key == KEYMASK_EXIT) {
    vExit(s.bIsDirty, s.bTooMany, s.nLang, T_NAV_EDIT_vDoSaveSharedRoutes);
    return TRUE;
  }
  if (pMsg->key != KEYMASK_CURSOR) return FALSE;
  switch (pMsg->cursor) {
    case CURSOR_NORTH: vUp(&s.nPosition, &s.nTop, NAV_SHARE_RTE_SHARE_ALL, pMsg); break;
    case CURSOR_SOUTH: vDown(&s.nPosition, &s.nTop, s.nCount, RTE_ROWS, pMsg); break;
    case CURSOR_EAST:
      if (s.nPosition == NAV_SHARE_RTE_SHARE_ALL) {
        vSetAllRoutes(s, FALSE);
      } else if (s.nPosition == NAV_SHARE_RTE_LOCK_ALL) {
        vSetAllRoutes(s, TRUE);
      } else {
        vToggleRoute(s);
      }
      break;
    case CURSOR_WEST:
      if (s.nPosition >= 0) {
        vToggleRoute(s);
      } else {
        T_NAV_EDIT_vBadClick();
      }
      break;
    default: break;
  }
  vExcess(s.sharedCount, NAV_SHARE_ROUTE_LIMIT, &s.bTooMany, &s.nCountTooMany);
  return TRUE;
}

void T_NAV_EDIT_vSaveSharedRoutes() {
  const NAV_EDIT_LOCK lock;
  const NAV_RTE_SHARE& s = s_RteShare;
  if (s.nCount == 0 || s.au16SortedIndexes == nullptr) return;
  const U16 u16Length = T_NAV_TWR_u16GetMaxUsedRoute();
  auto* pList = static_cast<BOOLEAN*>(u16Length > 0 ? H_MEMORY_pvCalloc(u16Length, 1) : nullptr);
  for (U32 i = 0; i < s.nCount; ++i) {
    const U16 n = s.au16SortedIndexes[i];
    const ROUTE* p = T_NAV_pGetRoute(n);
    if (p == nullptr || !T_NAV_TWR_bIsRouteUsed(p)) continue;
    const bool bLock = s.bNotShared[i] != FALSE;
    if ((p->bRtNotShared != 0) == bLock) continue;
    ROUTE r = *p;
    r.bRtNotShared = bLock ? 1 : 0;
    T_NAV_vRouteStore(n, &r, FALSE, FALSE);
    if ((T_NAV_pGetRoute(n)->bRtNotShared != 0) != bLock) continue;  // the box had no room
    U_VELLICOR_vIncOfflineOperation();
    if (pList != nullptr && n < u16Length) pList[n] = bLock ? NAV_SHARE_CHANGE_LOCKED : NAV_SHARE_CHANGE_SHARED;
  }
  (void)U_VELLICOR_u16SendStorageUpdate();
  T_NAV_TWR_vHashRoutes();
  if (pList != nullptr) T_GATEWAY_NAV_vStartBulkRouteShare(u16Length, pList);
}

void T_NAV_EDIT_vDoSaveSharedRoutes() {
  const NAV_EDIT_LOCK lock;
  T_NAV_EDIT_vSaveSharedRoutes();
  if (T_NAV_EDIT_eState() == NAV_EDIT_SHARE_ROUTES) T_NAV_EDIT_vResetState();
  T_NAV_EDIT_vGoodClick();
}

void T_NAV_vShareRoutesRender(BITMAP* pBitmap) {
  const NAV_RTE_SHARE& s = s_RteShare;
  const U32 nLang = LANGUAGE_u32Index(s.nLang);
  T_NAV_vDrawTitleBox(pBitmap, &Select_Routes_to_Share, nLang);
  const BOX b = sBox(Shared[nLang], 302);
  T_NAV_EDIT_vDrawListBox(pBitmap, b.x, BOX_Y, b.w, BOX_HEIGHT);
  const POINT tab{b.x + b.w - 2, BOX_Y + 1};
  T_NAV_vDrawScrollTab(pBitmap, &tab, s.nTop > 0 ? TRUE : FALSE, bMoreBelow(s.nTop, RTE_ROWS, s.nCount));
  vButton(pBitmap, b, SHARE_ALL_Y, Share_All[nLang], s.nPosition == NAV_SHARE_RTE_SHARE_ALL);
  vButton(pBitmap, b, LOCK_ALL_Y, Lock_All[nLang], s.nPosition == NAV_SHARE_RTE_LOCK_ALL);
  vHeads(pBitmap, b, 313, NAV_TEXT::Routes[nLang], nLang);
  if (s.au16SortedIndexes == nullptr) return;
  const S32 nFirst = std::max(s.nTop, 0);
  for (S32 r = 0; r < RTE_ROWS; ++r) {
    const S32 n = nFirst + r;
    if (n >= static_cast<S32>(s.nCount)) break;
    char ac[NAME_TEXT] = "";
    if (const ROUTE* p = T_NAV_pGetRoute(s.au16SortedIndexes[n]); p != nullptr) vName(p->sName, sizeof p->sName, ac);
    const bool bLit = n == s.nPosition;
    vItemRow(pBitmap, b, 283 - ROW_PITCH * r, ac, BLACK,
             pStateIcon(s.bNotShared[n] ? WYPT_LOCKED : WYPT_SHARED, bLit), bLit);
  }
  if (s.nPosition < 0 || static_cast<U32>(s.nPosition) >= s.nCount) return;
  const ROUTE* p = T_NAV_pGetRoute(s.au16SortedIndexes[s.nPosition]);
  if (p == nullptr) return;
  T_NAV_EDIT_vDrawFooterBox(pBitmap);
  T_NAV_EDIT_vDrawCreatedLine(pBitmap, NAV_EDIT_FOOTER_X, NAV_EDIT_CREATED_LINE_Y, p->u32DateTime, nLang);
  char ac[48];
  std::snprintf(ac, sizeof ac, "%u %s", static_cast<unsigned>(T_NAV_TWR_u32RoutePoints(p)), NAV_TEXT::Waypoints[nLang]);
  T_NAV_EDIT_vDrawFooterText(pBitmap, 310, 52, ac);
}

void T_NAV_EDIT_vShareTestReset() {
  const NAV_EDIT_LOCK lock;
  s_WptShare = NAV_WPT_SHARE{};
  s_RteShare = NAV_RTE_SHARE{};
  s_pTooManyMsg[0] = '\0';
}
