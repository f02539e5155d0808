// Drawing of the route picker and the route editor (layer 290, the view
// task, under NAV_EDIT_LOCK, which also holds RES_NAV_DATA while waypoint
// names are read). Every text drawn from a record is cut to what its field
// can hold.
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "generated/keys/g_keys_nav.h"
#include "generated/phrases/g_phrases_nav_text.h"
#include "generated/phrases/g_phrases_t_nav_edit_phrases.h"
#include "generated/phrases/g_phrases_t_nav_group_phrases.h"
#include "nav/t_nav_db.h"
#include "navdb/t_nav_twr.h"
#include "navscreens/t_nav_edit_draw.h"
#include "navscreens/t_nav_edit_route.h"
#include "runtime/color.h"
#include "ui/g_box.h"
#include "ui/g_fonts.h"
#include "ui/g_line.h"
#include "ui/g_string.h"
#include "ui/u_menu.h"
#include "ui/u_menu_arrow.h"
#include "ui/u_menu_controls.h"
#include "runtime/language.h"

namespace {

constexpr U32 WHITE = 128, LIGHT_GREY = 129, DARK_GREY = 130, BLACK = 131, SELECTOR_BACKGROUND = 64;
constexpr size_t NAME_TEXT = 24;

COLOR col(U32 u32Entry) { return COLOR_colEntry(u32Entry); }
const FONT_DEF* pBig() { return std_16x17_font_def_ptr.load(); }
const FONT_DEF* pSmall() { return std_11x14_font_def_ptr.load(); }
S32 s32Width(const FONT_DEF* pFont, const char* pc) { return static_cast<S32>(G_STRING_u32GetWidth(pFont, pc)); }

void vText(BITMAP* p, S32 x, S32 y, const char* pc, const FONT_DEF* pFont = pBig()) {
  POINT a{x, y};
  G_STRING_vPut(p, col(BLACK), &a, pFont, pc);
}

// A frame in dark grey, white inside when lit.
void vFrame(BITMAP* p, S32 x, S32 y, S32 w, S32 h, bool bLit) {
  if (bLit) T_NAV_EDIT_vDrawRounded(p, WHITE, x, y, w, h, 2, true);
  T_NAV_EDIT_vDrawRounded(p, DARK_GREY, x, y, w, h, 2, false);
}

// A waypoint's name, cut to its 12 bytes (a peer's may lack the end).
void vWaypointName(U16 id, char* pc, size_t n) {
  const WAYPOINT* pW = T_NAV_pGetWaypoint(id);
  if (pW == nullptr) {
    std::snprintf(pc, n, "%s", "");
    return;
  }
  std::snprintf(pc, n, "%.*s", static_cast<int>(strnlen(pW->sName, sizeof pW->sName)), pW->sName);
}

// A route's name, cut to its 19 characters.
void vRouteName(const ROUTE& r, char* pc, size_t n) {
  std::snprintf(pc, n, "%.*s", static_cast<int>(strnlen(r.sName, sizeof r.sName - 1)), r.sName);
}

// ---- picker ----

constexpr S32 SEL_BOX_X = 328, SEL_BOX_W = 304, LIST_Y = 109, LIST_H = 263;
constexpr S32 SEL_TEXT_X = 341, SEL_CHOICE_X = 494, FIRST_BASELINE = 340, ROW_PITCH = 32;

void vDirectionRow(BITMAP* p, const NAV_RTE_SEL& s, S32 y, bool bLit) {
  const U32 nLang = LANGUAGE_u32Index(s.nLang);
  vText(p, SEL_TEXT_X, y, NAV_TEXT::Direction[nLang]);
  static const MENU_NAME s_ap[2] = {&T_NAV_GROUP_PHRASES::Forward, &NAV_TEXT::Reverse};
  const U8 u8 = s.bReverse ? 1 : 0;
  if (bLit) {
    M_SELECTION_BOX_PARAMETERS params{0, s_ap, nullptr, nullptr, u8, 2};
    U_MENU_vDrawControlSelectionBox(p, POINT{SEL_CHOICE_X, y - 5}, u8, &params, 110, 26, col(SELECTOR_BACKGROUND));
    return;
  }
  T_NAV_EDIT_vDrawRounded(p, DARK_GREY, SEL_CHOICE_X, y - 3, 111, 21, 3, false);
  const char* pc = (*s_ap[u8])[nLang];
  vText(p, SEL_CHOICE_X + (111 - s32Width(pSmall(), pc)) / 2, y, pc, pSmall());
}

// ---- editor ----

constexpr S32 ED_X = 160, ED_W = 640, LABEL_X = 175, NAME_Y = 389, WPTS_Y = 357, SHARE_Y = 50;
constexpr S32 ALL_X = 174, RTE_X = 464, LISTS_Y = 88, LISTS_W = 248, LISTS_H = 238;
constexpr S32 ED_FIRST_BASELINE = 290, ED_ROW_PITCH = 28, MENU_ITEM = 22, MENU_X = 707;

// A field label, framed (and lit with an arrow when bArrow) while selected.
void vLabel(BITMAP* p, S32 y, const char* pc, bool bSelected, bool bArrow) {
  const S32 w = s32Width(pBig(), pc);
  if (bSelected) {
    vFrame(p, LABEL_X - 5, y - 5, w + (bArrow ? 25 : 10), 27, true);
    if (bArrow) U_MENU_vDrawArrowRight(p, POINT{LABEL_X + w + 4, y - 1}, 17, col(BLACK));
  }
  vText(p, LABEL_X, y, pc);
}

// The name, character by character with the cursor's framed while edited.
void vNameValue(BITMAP* p, S32 x, S32 y, const char* pc, S32 nCursor, bool bEditing) {
  if (bEditing) {
    T_NAV_EDIT_vDrawEditedText(p, x, y, pc, nCursor);
  } else {
    vText(p, x, y, pc);
  }
}

// One of the two lists: eight rows of waypoint names from nTop.
struct LIST_VIEW {
  S32 x;
  S32 xArrow;
  const U16* pu16Ids;
  U32 nCount;
  S32 nTop;
  S32 nLit;  // -1: nothing lit
};

void vList(BITMAP* p, const LIST_VIEW& v) {
  T_NAV_EDIT_vDrawListBox(p, v.x, LISTS_Y, LISTS_W, LISTS_H);
  for (S32 i = 0; i < NAV_RTE_LIST_ROWS; ++i) {
    const S32 n = v.nTop + i;
    if (n < 0 || n >= static_cast<S32>(v.nCount)) break;
    const S32 y = ED_FIRST_BASELINE - ED_ROW_PITCH * i;
    if (n == v.nLit) {
      vFrame(p, v.x + 3, y - 3, 242, 23, true);
      U_MENU_vDrawArrowRight(p, POINT{v.xArrow, y - 1}, 17, col(BLACK));
    }
    char ac[NAME_TEXT];
    vWaypointName(v.pu16Ids[n], ac, sizeof ac);
    POINT a{v.x + 6, y};
    T_NAV_EDIT_vRenderWyptRteTrkName(p, col(BLACK), &a, pBig(), ac);
  }
}

// The point menu beside the highlighted point: Up, Down, Delete as they apply.
void vPointMenu(BITMAP* p, const NAV_RTE_EDIT& r) {
  const U32 nLang = LANGUAGE_u32Index(r.nLang);
  const S32 nPoints = static_cast<S32>(T_NAV_TWR_u32RoutePoints(&r.Route));
  struct ITEM {
    RTE_EDIT_STATE e;
    const char* pc;
  };
  ITEM a[3];
  S32 n = 0;
  if (r.nRtePosition > 0) a[n++] = ITEM{RTE_EDIT_MENU_UP, T_NAV_EDIT_PHRASES::Up[nLang]};
  if (r.nRtePosition + 1 < nPoints) a[n++] = ITEM{RTE_EDIT_MENU_DOWN, T_NAV_EDIT_PHRASES::Down[nLang]};
  a[n++] = ITEM{RTE_EDIT_MENU_DEL, NAV_TEXT::Delete[nLang]};
  S32 wText = 0;
  for (S32 i = 0; i < n; ++i) wText = std::max(wText, s32Width(pBig(), a[i].pc));
  const S32 w = wText + 34, h = MENU_ITEM * n + 4;
  const S32 x = std::min(MENU_X, static_cast<S32>(p->pixels_wide) - w - 1);
  const S32 yRow = ED_FIRST_BASELINE - ED_ROW_PITCH * (r.nRtePosition - r.nRteTop) + 7;
  const S32 y = std::clamp(yRow - h / 2, 90, LISTS_Y + LISTS_H - h);
  T_NAV_EDIT_vDrawRounded(p, LIGHT_GREY, x, y, w, h, 3, true);
  T_NAV_EDIT_vDrawRounded(p, BLACK, x, y, w, h, 3, false);
  for (S32 i = 0; i < n; ++i) {
    const S32 yItem = y + h - 2 - MENU_ITEM * (i + 1);
    if (i > 0) {
      POINT l0{x + 2, yItem + MENU_ITEM}, l1{x + w - 3, yItem + MENU_ITEM};
      G_LINE_vDraw(p, col(BLACK), &l0, &l1);
    }
    if (a[i].e == r.eState) {
      T_NAV_EDIT_vDrawRounded(p, WHITE, x + 2, yItem + 1, w - 4, MENU_ITEM - 2, 2, true);
      U_MENU_vDrawArrowRight(p, POINT{x + w - 18, yItem + 3}, 15, col(BLACK));
    }
    vText(p, x + 6, yItem + 3, a[i].pc);
  }
}

}  // namespace

void T_NAV_vSelectRouteRender(BITMAP* pBitmap) {
  const NAV_RTE_SEL& s = T_NAV_EDIT_rRteSel();
  const U32 nLang = LANGUAGE_u32Index(s.nLang);
  const U32 nCount = std::min<U32>(s.nCount, NAV_ROUTES);
  T_NAV_vDrawTitleBox(pBitmap, T_NAV_EDIT_pTitle(), nLang);
  T_NAV_EDIT_vDrawListBox(pBitmap, SEL_BOX_X, LIST_Y, SEL_BOX_W, LIST_H);
  const S32 nFirst = s.bAskDirection ? NAV_RTE_DIRECTION_ROW : 0;
  const POINT tab{630, 110};
  T_NAV_vDrawScrollTab(pBitmap, &tab, s.nTop != nFirst ? TRUE : FALSE,
                       s.nTop + NAV_RTE_LIST_ROWS < static_cast<S32>(nCount) ? TRUE : FALSE);
  for (S32 i = 0; i < NAV_RTE_LIST_ROWS; ++i) {
    const S32 n = s.nTop + i;
    if (n >= static_cast<S32>(nCount)) break;
    const S32 y = FIRST_BASELINE - ROW_PITCH * i;
    const bool bLit = n == s.nPosition;
    if (n < 0) {
      vDirectionRow(pBitmap, s, y, bLit);
      continue;
    }
    if (bLit) {
      vFrame(pBitmap, SEL_TEXT_X - 6, y - 3, 290, 23, true);
      U_MENU_vDrawArrowRight(pBitmap, POINT{607, y - 1}, 17, col(BLACK));
    }
    const ROUTE* pRoute = T_NAV_pGetRoute(s.au16SortedIndexes[n]);
    char ac[NAME_TEXT] = "";
    if (pRoute != nullptr) vRouteName(*pRoute, ac, sizeof ac);
    POINT a{SEL_TEXT_X, y};
    T_NAV_EDIT_vRenderWyptRteTrkName(pBitmap, col(BLACK), &a, pBig(), ac);
  }
  if (s.nPosition < 0 || static_cast<U32>(s.nPosition) >= nCount) return;
  const ROUTE* pRoute = T_NAV_pGetRoute(s.au16SortedIndexes[s.nPosition]);
  if (pRoute == nullptr) return;
  T_NAV_EDIT_vDrawFooterBox(pBitmap);
  T_NAV_EDIT_vDrawCreatedLine(pBitmap, 310, NAV_EDIT_CREATED_LINE_Y, pRoute->u32DateTime, nLang);
  char ac[48];
  std::snprintf(ac, sizeof ac, "%u %s", static_cast<unsigned>(T_NAV_TWR_u32RoutePoints(pRoute)),
                NAV_TEXT::Waypoints[nLang]);
  T_NAV_EDIT_vDrawFooterText(pBitmap, 310, 52, ac);
}

void T_NAV_vEditRouteRender(BITMAP* pBitmap) {
  const NAV_RTE_EDIT& r = T_NAV_EDIT_rRteEdit();
  const U32 nLang = LANGUAGE_u32Index(r.nLang);
  const RTE_EDIT_STATE e = r.eState;
  const POINT bg{ED_X, 0};
  G_BOX_vDrawFilled(pBitmap, col(LIGHT_GREY), &bg, ED_W, 480);

  // Title bar.
  T_NAV_EDIT_vDrawRounded(pBitmap, WHITE, ED_X, 430, ED_W, 50, 3, true);
  T_NAV_EDIT_vDrawRounded(pBitmap, BLACK, ED_X, 430, ED_W, 50, 3, false);
  T_NAV_EDIT_vDrawRounded(pBitmap, BLACK, ED_X + 1, 431, ED_W - 2, 48, 3, false);
  if (const PHRASE* pTitle = T_NAV_EDIT_pTitle(); pTitle != nullptr) {
    const char* pc = (*pTitle)[nLang];
    vText(pBitmap, ED_X + (ED_W - s32Width(pBig(), pc)) / 2, 450, pc);
  }

  // Name.
  const char* pcName = T_NAV_EDIT_PHRASES::Name[nLang];
  vLabel(pBitmap, NAME_Y, pcName, e == RTE_EDIT_NAME, false);
  const S32 xValue = LABEL_X + s32Width(pBig(), pcName) + 15;
  const bool bEditing = e == RTE_EDIT_NAME_VALUE;
  vFrame(pBitmap, xValue, NAME_Y - 5, 795 - xValue, 27, bEditing);
  char acName[NAME_TEXT];
  vRouteName(r.Route, acName, sizeof acName);
  vNameValue(pBitmap, xValue + 5, NAME_Y, acName, r.nPosition, bEditing);

  // Waypoints panel with its two lists.
  T_NAV_EDIT_vDrawRounded(pBitmap, BLACK, ED_X, 78, 638, 288, 3, false);
  T_NAV_EDIT_vDrawRounded(pBitmap, BLACK, ED_X + 1, 79, 636, 286, 3, false);
  vLabel(pBitmap, WPTS_Y, NAV_TEXT::Waypoints[nLang], e == RTE_EDIT_WPTS, true);
  const char* pcAll = T_NAV_GROUP_PHRASES::All[nLang];
  const char* pcIn = T_NAV_EDIT_PHRASES::In_Route[nLang];
  vText(pBitmap, 420 - s32Width(pSmall(), pcAll), 328, pcAll, pSmall());
  vText(pBitmap, 710 - s32Width(pSmall(), pcIn), 328, pcIn, pSmall());
  const bool bRouteLit = e == RTE_EDIT_WPTS_RTE || e == RTE_EDIT_MENU_UP || e == RTE_EDIT_MENU_DOWN ||
                         e == RTE_EDIT_MENU_DEL;
  vList(pBitmap, LIST_VIEW{ALL_X, 427, r.au16SortedIndexes, r.au16SortedIndexes != nullptr ? r.nCount : 0u, r.nTop,
                           e == RTE_EDIT_WPTS_ALL ? r.nPosition : -1});
  vList(pBitmap, LIST_VIEW{RTE_X, 688, r.Route.anWaypoint, T_NAV_TWR_u32RoutePoints(&r.Route), r.nRteTop,
                           bRouteLit ? r.nRtePosition : -1});
  if (e == RTE_EDIT_MENU_UP || e == RTE_EDIT_MENU_DOWN || e == RTE_EDIT_MENU_DEL) vPointMenu(pBitmap, r);

  // Shared, only while a link box is present.
  if (nav_db::bTrue(KEY_SNLF)) {
    const char* pcShared = T_NAV_EDIT_PHRASES::Shared[nLang];
    vLabel(pBitmap, SHARE_Y, pcShared, e == RTE_EDIT_SHARE, false);
    const char* pcYes = T_NAV_EDIT_PHRASES::Yes[nLang];
    const char* pcNo = T_NAV_EDIT_PHRASES::No[nLang];
    const S32 x = LABEL_X + s32Width(pBig(), pcShared) + 15;
    const S32 w = std::max(s32Width(pBig(), pcYes), s32Width(pBig(), pcNo)) + 10;
    vFrame(pBitmap, x, SHARE_Y - 5, w, 27, e == RTE_EDIT_SHARE_VALUE);
    vText(pBitmap, x + 5, SHARE_Y, r.Route.bRtNotShared ? pcNo : pcYes);
  }

  // Save.
  const char* pcSave = T_NAV_EDIT_PHRASES::Save[nLang];
  const S32 wSave = s32Width(pBig(), pcSave);
  const bool bSave = e == RTE_EDIT_SAVE;
  vFrame(pBitmap, 170, 7, wSave + 20, 27, bSave);
  if (bSave) U_MENU_vDrawArrowRight(pBitmap, POINT{175 + wSave + 1, 11}, 17, col(BLACK));
  vText(pBitmap, 175, 12, pcSave);
}
