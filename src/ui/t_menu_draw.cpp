// The menu layers' draw functions. They run in the view task's thread; the
// menu task registers them while a menu of their kind is open. Each takes
// RES_MENU while it reads the menu state, so a frame never shows the state
// half-changed, and draws with the primitives into the frame's BITMAP: the
// tab strip, rows 60 high stacked 59 apart, the selected row with its live
// control, the scroll tab and the confirmation box. Colours are colour-table
// entries 64 to 71, looked up at every draw.
#include "ui/t_menu_draw.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_nav.h"
#include "navdb/t_nav_twr.h"
#include "runtime/h_database.h"
#include "runtime/color.h"
#include "runtime/l_mutex.h"
#include "ui/g_box.h"
#include "ui/g_fonts.h"
#include "ui/g_icon.h"
#include "ui/g_line.h"
#include "ui/g_string.h"
#include "ui/t_menu_state.h"
#include "ui/u_menu_controls.h"

namespace {

constexpr S32 ROW_HEIGHT = 60;
constexpr S32 ROW_PITCH = 59;
constexpr S32 TAB_WIDTH = 44;
constexpr S32 MAX_STRIP = 630;
constexpr S32 MIN_SELECTOR = 148;
constexpr S32 MAX_SELECTOR = 590;
// Room beside a slider's or progress bar's bar: at least this, and always its
// side text plus this margin.
constexpr S32 RANGE_SIDE_MIN = 40;
constexpr S32 RANGE_SIDE_MARGIN = 8;
constexpr const char* NO_MENUS_TEXT = "No Menus Available";
constexpr const char* CONFIRM_TEXT = "Confirm:";

U32 s_minMenuWidth = 0;
U32 s_minSelectorWidth = 0;
POINT s_activeItemAnchor{0, 0};

COLOR colour(U32 u) { return COLOR_colEntry(u); }
const FONT_DEF* pSmall() { return std_11x14_font_def_ptr; }
const FONT_DEF* pLarge() { return std_16x17_font_def_ptr; }
S32 s32W(const FONT_DEF* f, const char* pc) { return pc != nullptr ? static_cast<S32>(G_STRING_u32GetWidth(f, pc)) : 0; }
S32 s32H(const FONT_DEF* f) { return static_cast<S32>(G_FONTS_u32GetHeight(f)); }
S32 s32IconW(const ICON* p) { return p != nullptr ? static_cast<S32>(G_ICON_u32GetWidth(p)) : 0; }
S32 s32IconH(const ICON* p) { return p != nullptr ? static_cast<S32>(G_ICON_u32GetHeight(p)) : 0; }

void vText(BITMAP* p, const FONT_DEF* f, COLOR c, S32 x, S32 y, const char* pc) {
  if (pc == nullptr) return;
  POINT a{x, y};
  G_STRING_vPut(p, c, &a, f, pc);
}
void vBox(BITMAP* p, COLOR c, S32 x, S32 y, S32 w, S32 h, U32 r, BOOLEAN bFilled) {
  if (w <= 0 || h <= 0) return;
  const POINT a{x, y};
  if (bFilled) {
    G_BOX_vDrawRoundedFilled(p, c, &a, static_cast<U32>(w), static_cast<U32>(h), r);
  } else {
    G_BOX_vDrawRounded(p, c, &a, static_cast<U32>(w), static_cast<U32>(h), r);
  }
}
void vLine(BITMAP* p, COLOR c, S32 x0, S32 y0, S32 x1, S32 y1) {
  POINT a{x0, y0}, b{x1, y1};
  G_LINE_vDraw(p, c, &a, &b);
}

const char* const PHRASE_HOLDFAST = "Holdfast";

BOOLEAN bIsRouteKey(FOURCHARID id) {
  for (const char* pc : {"IRT0", "IRT1", "IRT2", "IRT3", "IRT4"}) {
    if (id == H_DATABASE_fcidFromText(pc)) return TRUE;
  }
  return id == KEY_CLRT ? TRUE : FALSE;
}

// A row's title, with the name of the navigation object its key names after
// it (routes, the last created and the cursor waypoint, the route being
// travelled). A key that names no navigation object adds nothing.
const char* pcRowTitle(const MENU_ITEM* p, char* ac, size_t n) {
  const char* pcTitle = T_MENU_pcPhrase(p->pMenuTitle);
  U32 u32Index = 0;
  BOOLEAN bValid = FALSE;
  if ((p->control == M_ACTION_LIST || p->control == M_ACTION_LIST_SHRUNKEN) &&
      p->parameters.actionList.FourCharId != 0) {
    const FOURCHARID id = p->parameters.actionList.FourCharId;
    if (!H_DATABASE_bFetchU32(id, &u32Index, &bValid) || !bValid) return pcTitle;
    if (bIsRouteKey(id)) {
      ROUTE sRoute{};
      T_NAV_vCopyRoute(T_NAV_TWR_u16IdFromU32(u32Index), &sRoute);
      std::snprintf(ac, n, "%s %.*s", pcTitle, static_cast<int>(sizeof sRoute.sName), sRoute.sName);
      return ac;
    }
    if (id == KEY_CLWC || id == KEY_ICWP) {
      WAYPOINT sWaypoint{};
      T_NAV_vCopyWaypoint(T_NAV_TWR_u16IdFromU32(u32Index), &sWaypoint);
      if (sWaypoint.u8Icon == PIVORA_HOLDFAST_ICON) return PHRASE_HOLDFAST;
      std::snprintf(ac, n, "%s %.*s", pcTitle, static_cast<int>(sizeof sWaypoint.sName), sWaypoint.sName);
      return ac;
    }
    return pcTitle;
  }
  if ((p->control == M_ACTION || p->control == M_ACTION_HOT || p->control == M_ACTION_EXT) &&
      p->priority == MENU_CURRENT_ACTIVE_ROUTE) {
    S32 s32Route = -1;
    if (H_DATABASE_bFetchS32(KEY_CCRT, &s32Route, &bValid) && bValid && s32Route >= 0) {
      ROUTE sRoute{};
      T_NAV_vCopyRoute(T_NAV_TWR_u16IdFromU32(static_cast<U32>(s32Route)), &sRoute);
      std::snprintf(ac, n, "%s %.*s", pcTitle, static_cast<int>(sizeof sRoute.sName), sRoute.sName);
      return ac;
    }
  }
  return pcTitle;
}

BOOLEAN bIsRanged(const MENU_ITEM* p) {
  return (p->control == M_SLIDER || p->control == M_SLIDER_VARIABLE_STEP || p->control == M_SLIDER_IMMEDIATE ||
          p->control == M_PROGRESS_BAR)
             ? TRUE
             : FALSE;
}

// The wider of the texts a slider or progress bar writes beside its bar: its
// own left and right texts, or the limit strings where a text is missing.
S32 s32RangeSideText(const MENU_ITEM* p) {
  const M_SLIDER_PARAMETERS& sp = p->parameters.slider;
  const M_PROGRESS_BAR_PARAMETERS& pb = p->parameters.progressBar;
  const BOOLEAN bSlider = p->control != M_PROGRESS_BAR ? TRUE : FALSE;
  const char* pcL = T_MENU_pcPhrase(bSlider ? sp.pCtrlTextLeft : pb.pCtrlTextLeft);
  const char* pcR = T_MENU_pcPhrase(bSlider ? sp.pCtrlTextRight : pb.pCtrlTextRight);
  if (pcL[0] == '\0') pcL = bSlider ? sp.minString : pb.minString;
  if (pcR[0] == '\0') pcR = bSlider ? sp.maxString : pb.maxString;
  return std::max(s32W(pSmall(), pcL), s32W(pSmall(), pcR));
}

// The selector width of a selection box: its widest choice, within limits.
S32 s32SelectorWidth(const MENU_ITEM* p) {
  const M_SELECTION_BOX_PARAMETERS& sb = p->parameters.selectionBox;
  S32 w = 0;
  for (U32 i = 0; i < sb.numberSelections; ++i) {
    if (sb.pSelectionList != nullptr) {
      S32 t = s32W(pSmall(), T_MENU_pcPhrase(sb.pSelectionList[i])) + 4;
      w = std::max(w, (t + 1) & ~1);
    } else if (sb.pSelectionIcons != nullptr) {
      w = std::max(w, s32IconW(sb.pSelectionIcons[i]) + 2);
    }
  }
  return std::clamp(w, MIN_SELECTOR, MAX_SELECTOR);
}

// The lower-half width a row's control needs.
S32 s32ControlWidth(const MENU_ITEM* p, BOOLEAN bSelected) {
  switch (p->control) {
    case M_SELECTION_BOX:
      if (bSelected) {
        s_minSelectorWidth = static_cast<U32>(s32SelectorWidth(p));
        return static_cast<S32>(s_minSelectorWidth) + 40;  // room for the two arrows
      }
      return s32W(pLarge(), p->value_string) + 8;
    case M_SLIDER:
    case M_SLIDER_VARIABLE_STEP:
    case M_SLIDER_IMMEDIATE:
    case M_PROGRESS_BAR:
      return 2 * (s32RangeSideText(p) + (p->control != M_PROGRESS_BAR ? 4 : 0)) + 160;
    case M_NUMERIC_ENTRY: {
      const M_NUMERIC_ENTRY_PARAMETERS& ne = p->parameters.numericEntry;
      const char* pcL = T_MENU_pcPhrase(ne.pCtrlTextLeft);
      const char* pcR = T_MENU_pcPhrase(ne.pCtrlTextRight);
      if (pcL[0] == '\0') pcL = ne.minString;
      if (pcR[0] == '\0') pcR = ne.maxString;
      const S32 side = std::max(s32W(pSmall(), pcL), s32W(pSmall(), pcR)) + 4;
      return static_cast<S32>(T_MENU_u32FindNumericEntryBoxWidth(&ne, p->dataFormat)) + 2 * side + 36;
    }
    case M_ANGLE_ADJUST:
      return s32IconW(p->parameters.angleAdjust.pChkIcon) + 10 +
             s32W(pSmall(), T_MENU_pcPhrase(p->parameters.angleAdjust.pChkItemName));
    default:
      return 0;
  }
}

S32 s32TopWidth(const MENU_ITEM* p) {
  char ac[64];
  S32 w = s32W(pLarge(), pcRowTitle(p, ac, sizeof ac)) + 10;
  if (bIsRanged(p)) w += s32W(pLarge(), p->value_string) + 10;
  // Rows that end in a marker keep their title clear of it.
  switch (p->control) {
    case M_ACTION:
    case M_ACTION_HOT:
    case M_ACTION_EXT:
    case M_SUB_MENU:
    case M_SUB_MENU_HOT:
    case M_ACTION_LIST:
    case M_ACTION_LIST_SHRUNKEN:
      w += 50;
      break;
    default:
      break;
  }
  if (p->control == M_ANGLE_ADJUST) {
    w += s32IconW(&Radar_hdg_left_icon) + s32IconW(&Radar_hdg_right_icon) + 16;
  }
  return w;
}

BOOLEAN bIconMenu(ACTIVE_MENU e) {
  return (e == EXPRESS_MENU || e == MAIN_MENU || e == INFO_MENU || e == FLOATING_MENU || e == SINGLE_CENTERED_MENU)
             ? TRUE
             : FALSE;
}

// ---- rows ---------------------------------------------------------------------

void vDrawRowFrame(BITMAP* p, S32 x, S32 y, S32 w) {
  vBox(p, colour(65), x, y, w, ROW_HEIGHT, 2, TRUE);
  vBox(p, colour(67), x, y, w, ROW_HEIGHT, 2, FALSE);
  vLine(p, colour(66), x + 2, y + 1, x + w - 3, y + 1);
  vLine(p, colour(64), x + 2, y + 58, x + w - 3, y + 58);
}

// A plain row: title, value string right-aligned, and the kind's particulars.
void vDrawRow(BITMAP* p, const MENU_ITEM* pItem, S32 x, S32 y, S32 w, BOOLEAN bIconLeft) {
  vDrawRowFrame(p, x, y, w);
  S32 tx = x + 6;
  const BOOLEAN bExt = pItem->control == M_ACTION_EXT ? TRUE : FALSE;
  if (bExt && pItem->parameters.actionExt.bDispIconAlways) bIconLeft = TRUE;
  if (bIconLeft && pItem->pMenuIcon != nullptr) {
    const POINT a{x + 6, y + (ROW_HEIGHT - s32IconH(pItem->pMenuIcon)) / 2};
    G_ICON_vPut(p, pItem->pMenuIcon, &a);
    tx += s32IconW(pItem->pMenuIcon) + 6;
  }
  char acTitle[64];
  if (!(bExt && pItem->parameters.actionExt.bDispIconAlways && pItem->parameters.actionExt.bDispIconOnly)) {
    vText(p, pLarge(), colour(69), tx, y + 37, pcRowTitle(pItem, acTitle, sizeof acTitle));
  }
  if (pItem->control == M_CHECK_LIST || pItem->control == M_CHECK_BOX) {
    U_MENU_vDrawControlCheckBox(p, POINT{x, y}, pItem->unitsValue.u32Val, static_cast<U32>(w), ROW_HEIGHT);
    return;
  }
  if (pItem->control == M_SELECTION_BOX && pItem->value_string[0] == '\0') {
    const M_SELECTION_BOX_PARAMETERS& sb = pItem->parameters.selectionBox;
    if (sb.pSelectionIcons != nullptr && sb.CurSelection < sb.numberSelections) {
      const ICON* pIcon = sb.pSelectionIcons[sb.CurSelection];
      const POINT a{x + w - 4 - s32IconW(pIcon), y + 7};
      G_ICON_vPut(p, pIcon, &a);
    }
    return;
  }
  if ((pItem->control == M_SUB_MENU || pItem->control == M_SUB_MENU_HOT) && pItem->pMenuIcon != nullptr &&
      !bIconLeft) {
    const POINT a{x + w - 10 - s32IconW(pItem->pMenuIcon), y + (ROW_HEIGHT - s32IconH(pItem->pMenuIcon)) / 2};
    G_ICON_vPut(p, pItem->pMenuIcon, &a);
  }
  vText(p, pLarge(), colour(69), x + w - 3 - s32W(pLarge(), pItem->value_string), y + 7, pItem->value_string);
}

void vDrawNoMenus(BITMAP* p, S32 x, S32 y, S32 w) {
  vDrawRowFrame(p, x, y, w);
  vText(p, pLarge(), colour(68), x + 6, y + 22, NO_MENUS_TEXT);
}

// Rows top..bottom, top row anchored at yTop, going down; remembers the
// selected row's anchor.
void vDrawRows(BITMAP* p, S32 s32Top, S32 s32Bottom, S32 x, S32 yTop, S32 w, BOOLEAN bIconLeft) {
  for (S32 i = s32Top; i <= s32Bottom && i < s_numActiveMenuItems; ++i) {
    const S32 y = yTop - (i - s32Top) * ROW_PITCH;
    vDrawRow(p, s_activeMenuList[i], x, y, w, bIconLeft);
    if (i == s_activeMenuItemIndex) s_activeItemAnchor = POINT{x, y};
  }
}

void vScrollTabIfNeeded(BITMAP* p, const POINT& anchor, S32 w, BOOLEAN bHot) {
  const BOOLEAN bUp = s_TopMenuItem > 0 || (T_MENU_bIsSubMenuKind(s_activeMenu) && s_TopSubMenuItem > 0);
  const BOOLEAN bDown = s_BottomMenuItem < s_numActiveMenuItems - 1 ? TRUE : FALSE;
  if (bUp || bDown) T_MENU_vDrawMoreDownTab(p, &anchor, static_cast<U32>(w), bUp, bDown, bHot, FALSE);
}

// Eight shrinking lines in colour 66: an arrow inside a scroll tab.
void vTabArrow(BITMAP* p, S32 x0, S32 x1, S32 y, BOOLEAN bUp) {
  for (S32 i = 0; i < 8 && x0 + 2 * i <= x1 - 2 * i; ++i) {
    const S32 yy = bUp ? y + i : y - i;
    vLine(p, colour(66), x0 + 2 * i, yy, x1 - 2 * i, yy);
  }
}

void vSmallTab(BITMAP* p, S32 x, S32 y, BOOLEAN bUp) {
  vBox(p, colour(64), x, y, 43, 23, 2, TRUE);
  vBox(p, colour(67), x + 1, y + 1, 41, 21, 2, TRUE);
  vBox(p, colour(65), x + 3, y + 3, 37, 17, 2, TRUE);
  vTabArrow(p, x + 6, x + 36, bUp ? y + 8 : y + 15, bUp);
}

// ---- the selected row -----------------------------------------------------------

void vDrawAngleAdjust(BITMAP* p, const MENU_ITEM* pItem, S32 x, S32 y, S32 w) {
  const char* pcTitle = T_MENU_pcPhrase(pItem->pMenuTitle);
  const S32 tw = s32W(pLarge(), pcTitle);
  const S32 lw = s32IconW(&Radar_hdg_left_icon);
  const S32 sx = x + (w - tw) / 2;
  const POINT l{sx - lw - 8, y + 34}, r{sx + tw + 8, y + 34};
  G_ICON_vPut(p, &Radar_hdg_left_icon, &l);
  G_ICON_vPut(p, &Radar_hdg_right_icon, &r);
  const M_ANGLE_ADJUST_PARAMETERS& aa = pItem->parameters.angleAdjust;
  S32 cx = x + 6;
  if (aa.pChkIcon != nullptr) {
    const POINT a{cx, y + 6};
    G_ICON_vPut(p, aa.pChkIcon, &a);
    cx += s32IconW(aa.pChkIcon) + 10;
  }
  vText(p, pSmall(), colour(68), cx, y + 8, T_MENU_pcPhrase(aa.pChkItemName));
}

}  // namespace

U32 T_MENU_u32DrawnMenuWidth() { return s_minMenuWidth; }
POINT T_MENU_sActiveItemAnchor() { return s_activeItemAnchor; }

U32 T_MENU_u32FindNumericEntryBoxWidth(const M_NUMERIC_ENTRY_PARAMETERS* pParameters, DATA_FORMAT dataFormat) {
  auto digits = [](double d) { return d > 0.0 ? static_cast<S32>(std::floor(std::log10(d))) + 1 : 1; };
  double dMax = 0, dMin = 0;
  if (dataFormat == DF_FLOAT) {
    dMax = pParameters->maxValue.fVal;
    dMin = pParameters->minValue.fVal;
  } else if (dataFormat == DF_UNSIGNED32) {
    dMax = pParameters->maxValue.u32Val;
    dMin = pParameters->minValue.u32Val;
  } else {
    dMax = std::fabs(static_cast<double>(pParameters->maxValue.s32Val));
    dMin = std::fabs(static_cast<double>(pParameters->minValue.s32Val));
  }
  S32 n = std::max(digits(dMax), digits(dMin));
  if (dataFormat == DF_FLOAT) n += pParameters->u8precision;
  if (dataFormat != DF_UNSIGNED32) n += 1;  // the sign
  char ac[64];
  n = std::clamp(n, 1, 60);
  for (S32 i = 0; i < n; ++i) ac[i] = '0';
  ac[n] = '\0';
  return static_cast<U32>(s32W(pSmall(), ac) + 6);
}

U32 T_MENU_u32FindMinMenuWidths(S32 numMenuItems) {
  s_minSelectorWidth = 0;
  S32 w = 0;
  const S32 n = std::min<S32>(numMenuItems, static_cast<S32>(MENU_MAX_ACTIVE_ITEMS));
  for (S32 i = 0; i < n; ++i) {
    MENU_ITEM* p = s_activeMenuList[i];
    T_MENU_vUpdateDisplayStrings(p, FALSE);
    S32 rw = std::max(s32TopWidth(p), s32ControlWidth(p, i == s_activeMenuItemIndex ? TRUE : FALSE));
    if (p->pMenuIcon != nullptr && bIconMenu(s_activeMenu)) rw += s32IconW(p->pMenuIcon) + 6;
    if (p->control == M_CHECK_LIST || p->control == M_CHECK_BOX) rw += 44;
    w = std::max(w, rw);
  }
  if (n <= 0) w = s32W(pLarge(), NO_MENUS_TEXT) + 12;
  if (w + 2 > 640) w = 637;
  s_minMenuWidth = static_cast<U32>(w);
  return s_minMenuWidth;
}

void T_MENU_vDrawMoreDownTab(BITMAP* pBitmap, const POINT* pAnchor, U32 width, BOOLEAN bUp, BOOLEAN bDown,
                             BOOLEAN bHotMenu, BOOLEAN bNetworkSetup) {
  S32 x = pAnchor->x, y = pAnchor->y;
  if (!bNetworkSetup) {
    x = pAnchor->x + static_cast<S32>(width) - 74;
    y = bHotMenu ? pAnchor->y - 17 : pAnchor->y - 354 - 17;
  }
  vBox(pBitmap, colour(64), x, y, 77, 19, 2, TRUE);
  vBox(pBitmap, colour(67), x + 1, y - 1, 75, 21, 2, TRUE);
  vBox(pBitmap, colour(65), x + 3, y + 1, 71, 17, 2, TRUE);
  if (bUp) vTabArrow(pBitmap, x + 3, x + 33, y + 3, TRUE);
  if (bDown) vTabArrow(pBitmap, x + 37, x + 67, y + 10, FALSE);
}

void T_MENU_vDrawMenuActiveItem(BITMAP* pBitmap) {
  if (s_activeMenuItemIndex < 0 || s_activeMenuItemIndex >= s_numActiveMenuItems) return;
  MENU_ITEM* pItem = s_activeMenuList[s_activeMenuItemIndex];
  const S32 x = s_activeItemAnchor.x, y = s_activeItemAnchor.y;
  const S32 w = static_cast<S32>(s_minMenuWidth);
  vBox(pBitmap, colour(64), x, y, w, ROW_HEIGHT, 2, TRUE);
  vBox(pBitmap, colour(67), x, y, w, ROW_HEIGHT, 2, FALSE);
  vLine(pBitmap, colour(65), x + 2, y + 1, x + w - 3, y + 1);
  S32 tx = x + 6;
  const BOOLEAN bMainOrSub = (s_activeMenu == MAIN_MENU || T_MENU_bIsSubMenuKind(s_activeMenu)) ? TRUE : FALSE;
  if (pItem->pMenuIcon != nullptr && bIconMenu(s_activeMenu)) {
    const POINT a{x + 6, y + 30 + (bMainOrSub ? 7 : 0) - s32IconH(pItem->pMenuIcon) / 2};
    G_ICON_vPut(pBitmap, pItem->pMenuIcon, &a);
    tx += s32IconW(pItem->pMenuIcon) + 6;
  }
  if (pItem->control == M_ANGLE_ADJUST) {
    vDrawAngleAdjust(pBitmap, pItem, x, y, w);
    return;
  }
  char acTitle[64];
  vText(pBitmap, pLarge(), colour(68), tx, y + 37, pcRowTitle(pItem, acTitle, sizeof acTitle));
  if (bIsRanged(pItem)) {
    vText(pBitmap, pLarge(), colour(68), x + w - 3 - s32W(pLarge(), pItem->value_string), y + 37,
          pItem->value_string);
  }
  S32 ch = s32H(pSmall());
  S32 cw = w - 80;
  const MENU_CONTROL eControl = pItem->control;
  if (eControl == M_SELECTION_BOX) {
    const M_SELECTION_BOX_PARAMETERS& sb = pItem->parameters.selectionBox;
    if (sb.pSelectionList == nullptr && sb.pSelectionIcons != nullptr) {
      S32 tallest = 0;
      for (U32 i = 0; i < sb.numberSelections; ++i) tallest = std::max(tallest, s32IconH(sb.pSelectionIcons[i]));
      ch = tallest + 2;
    }
    cw = s_minSelectorWidth != 0 ? static_cast<S32>(s_minSelectorWidth) : s32SelectorWidth(pItem);
  } else if (eControl == M_NUMERIC_ENTRY) {
    cw = static_cast<S32>(T_MENU_u32FindNumericEntryBoxWidth(&pItem->parameters.numericEntry, pItem->dataFormat));
  } else if (bIsRanged(pItem)) {
    // The bar leaves each side room for its text, the gap to the bar and the
    // row's frame, so that wide texts ("Auto", "3280") stay inside the row.
    cw = w - 2 * std::max(RANGE_SIDE_MIN, s32RangeSideText(pItem) + RANGE_SIDE_MARGIN);
  }
  const POINT anchor{x + (w - cw) / 2, y + 15 - ch / 2};
  const POINT row{x, y};
  switch (eControl) {
    case M_SLIDER:
    case M_SLIDER_VARIABLE_STEP:
    case M_SLIDER_IMMEDIATE:
      U_MENU_vDrawControlSlider(pBitmap, anchor, pItem->unitsValue, &pItem->parameters.slider, pItem->dataFormat,
                                static_cast<U32>(cw), static_cast<U32>(ch));
      break;
    case M_PROGRESS_BAR:
      U_MENU_vDrawControlProgressBar(pBitmap, anchor, pItem->unitsValue, &pItem->parameters.progressBar,
                                     pItem->dataFormat, static_cast<U32>(cw), static_cast<U32>(ch));
      break;
    case M_NUMERIC_ENTRY:
      U_MENU_vDrawControlNumericEntry(pBitmap, anchor, pItem->unitsValue, &pItem->parameters.numericEntry,
                                      pItem->dataFormat, static_cast<U32>(cw), static_cast<U32>(ch));
      break;
    case M_SELECTION_BOX:
      U_MENU_vDrawControlSelectionBox(pBitmap, anchor, pItem->parameters.selectionBox.CurSelection,
                                      &pItem->parameters.selectionBox, static_cast<U32>(cw), static_cast<U32>(ch),
                                      colour(65));
      break;
    case M_ACTION:
    case M_ACTION_HOT:
    case M_ACTION_EXT:
      U_MENU_vDrawControlAction(pBitmap, row, 0, static_cast<U32>(w), ROW_HEIGHT);
      break;
    case M_SUB_MENU:
      U_MENU_vDrawControlSubMenu(pBitmap, row, pItem->value.u32Val, &pItem->parameters.subMenu, static_cast<U32>(w),
                                 ROW_HEIGHT);
      break;
    case M_SUB_MENU_HOT:
      U_MENU_vDrawControlSubMenuWithNoArrow(pBitmap, row, pItem->value.u32Val, &pItem->parameters.subMenu,
                                            static_cast<U32>(w), ROW_HEIGHT);
      break;
    case M_ACTION_LIST:
    case M_ACTION_LIST_SHRUNKEN:
      U_MENU_vDrawControlActionList(pBitmap, row, pItem->value.u32Val, &pItem->parameters.actionList,
                                    static_cast<U32>(w), ROW_HEIGHT);
      break;
    case M_CHECK_LIST:
      U_MENU_vDrawControlCheckList(pBitmap, row, pItem->unitsValue.u32Val, static_cast<U32>(w), ROW_HEIGHT);
      break;
    case M_CHECK_BOX:
      U_MENU_vDrawControlCheckBox(pBitmap, row, pItem->unitsValue.u32Val, static_cast<U32>(w), ROW_HEIGHT);
      break;
    default:
      break;
  }
}

void T_MENU_vDrawMainMenuLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
  (void)psWindowSpec;
  L_MUTEX_GUARD guard(RES_MENU);
  if (s_bMenuHidden || s_activeMenu != MAIN_MENU) return;
  if (s_bActivatingMainMenu) {
    T_MENU_vUpdateActiveMenuList();
    s_bActivatingMainMenu = FALSE;
  }
  const S32 fh = s32H(pSmall());
  const S32 x0 = 160 + s_s32MainMenuOffset;
  const S32 yStrip = 471 - fh;

  // Tab strip: the selected tab at full width, the others 44 (or squeezed).
  S32 aTabs[MENU_NUM_TABS];
  S32 nTabs = 0;
  for (S32 i = 0; i <= s_lastTabIndex && i < static_cast<S32>(MENU_NUM_TABS); ++i) {
    if (s_mainMenuTabs[i].bTabActive) aTabs[nTabs++] = i;
  }
  const MENU_TAB* pSel = (s_activeTab >= 0 && s_activeTab < static_cast<S32>(MENU_NUM_TABS))
                             ? &s_mainMenuTabs[s_activeTab]
                             : nullptr;
  const char* pcSelTitle = pSel != nullptr ? T_MENU_pcPhrase(pSel->pTabTitle) : "";
  S32 selW = (pSel != nullptr ? s32IconW(pSel->pTabIcon) : 0) + s32W(pSmall(), pcSelTitle) + 16;
  S32 pitch = TAB_WIDTH;
  S32 S = (nTabs > 0 ? nTabs - 1 : 0) * TAB_WIDTH + selW + 4;
  S32 band = S + 6;
  if (S > MAX_STRIP && nTabs > 1) {
    S = MAX_STRIP;
    band = 636;
    pitch = ((626 - selW) / (nTabs - 1) * 10 + 5) / 10;
    selW = 626 - (nTabs - 1) * pitch;
  }
  if (nTabs > 0) vBox(pBitmap, colour(64), x0, yStrip, band, fh + 10, 3, TRUE);
  const S32 tabY = yStrip + 2, tabH = fh + 6;
  S32 selIndex = 0;
  for (S32 k = 0; k < nTabs; ++k) selIndex = aTabs[k] == s_activeTab ? k : selIndex;
  auto vTab = [&](S32 k, S32 x) {
    const MENU_TAB& t = s_mainMenuTabs[aTabs[k]];
    vBox(pBitmap, colour(65), x, tabY, pitch, tabH, 3, TRUE);
    vBox(pBitmap, colour(66), x, tabY, pitch, tabH, 3, FALSE);
    if (t.pTabIcon != nullptr) {
      const POINT a{x + (pitch - s32IconW(t.pTabIcon)) / 2, tabY + (tabH - s32IconH(t.pTabIcon)) / 2};
      G_ICON_vPut(pBitmap, t.pTabIcon, &a);
    }
  };
  const S32 right = x0 + 3 + S - 4;  // one past the strip's last tab pixel
  for (S32 k = 0; k < selIndex; ++k) vTab(k, x0 + 3 + k * pitch);
  for (S32 k = nTabs - 1; k > selIndex; --k) vTab(k, right - (nTabs - k) * pitch);
  if (pSel != nullptr && nTabs > 0) {
    const S32 sx = x0 + 3 + selIndex * pitch;
    vBox(pBitmap, colour(64), sx, tabY, selW, tabH, 3, TRUE);
    vBox(pBitmap, colour(67), sx, tabY, selW, tabH, 3, FALSE);
    S32 tx = sx + 6;
    if (pSel->pTabIcon != nullptr) {
      const POINT a{tx, tabY + (tabH - s32IconH(pSel->pTabIcon)) / 2};
      G_ICON_vPut(pBitmap, pSel->pTabIcon, &a);
      tx += s32IconW(pSel->pTabIcon) + 4;
    }
    vText(pBitmap, pSmall(), colour(68), tx, tabY + 3 + static_cast<S32>(G_FONTS_u32GetDescenderHeight(pSmall())),
          pcSelTitle);
  }

  // Row panel below the strip.
  const S32 nRows = s_numActiveMenuItems;
  const S32 top = nRows > 0 ? s_TopMenuItem : 0;
  const S32 bottom = nRows > 0 ? std::min<S32>(s_BottomMenuItem, nRows - 1) : 0;
  const S32 span = bottom - top;
  const S32 yPanel = 412 - fh - span * ROW_PITCH;
  const S32 hPanel = span * ROW_PITCH + 62;
  const S32 w = std::max<S32>(S + 2, static_cast<S32>(T_MENU_u32FindMinMenuWidths(nRows)));
  s_minMenuWidth = static_cast<U32>(w);
  vBox(pBitmap, colour(64), x0, yPanel, w + 4, hPanel, 3, TRUE);
  vBox(pBitmap, colour(67), x0 + 1, yPanel + 1, w + 2, hPanel - 2, 3, TRUE);
  const S32 yTop = yPanel + 1 + span * ROW_PITCH;
  if (nRows == 0) {
    vDrawNoMenus(pBitmap, x0 + 2, yTop, w);
    return;
  }
  vDrawRows(pBitmap, top, bottom, x0 + 2, yTop, w, FALSE);
  if (s_bMenuItemActive) T_MENU_vDrawMenuActiveItem(pBitmap);
  const POINT topAnchor{x0 + 2, yTop};
  vScrollTabIfNeeded(pBitmap, topAnchor, w, FALSE);
}

void T_MENU_vDrawHotMenuLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
  (void)psWindowSpec;
  L_MUTEX_GUARD guard(RES_MENU);
  if (s_bMenuHidden || s_activeMenu != EXPRESS_MENU) return;
  const S32 nRows = s_numActiveMenuItems;
  const S32 w = static_cast<S32>(T_MENU_u32FindMinMenuWidths(nRows));
  const S32 x = (640 - w) / 2 + 159;
  if (s_bShowMenuList) {
    const S32 top = nRows > 0 ? s_TopMenuItem : 0;
    const S32 bottom = nRows > 0 ? std::min<S32>(s_BottomMenuItem, nRows - 1) : 0;
    const S32 visible = nRows > 0 ? bottom - top + 1 : 0;
    const S32 h = nRows > 0 ? visible * ROW_PITCH + 5 : 64;
    const S32 y = 476 - h + 1;
    vBox(pBitmap, colour(64), x - 2, y, w + 4, h, 3, TRUE);
    vBox(pBitmap, colour(67), x - 1, y + 1, w + 2, h - 2, 3, TRUE);
    const S32 yTop = y + h - 3 - ROW_HEIGHT + 1;
    if (nRows == 0) {
      vDrawNoMenus(pBitmap, x, yTop, w);
      return;
    }
    vDrawRows(pBitmap, top, bottom, x, yTop, w, TRUE);
    const POINT lowest{x, yTop - (visible - 1) * ROW_PITCH};
    vScrollTabIfNeeded(pBitmap, lowest, w, TRUE);
  } else {
    const S32 ax = s_activeItemAnchor.x, ay = s_activeItemAnchor.y;
    vBox(pBitmap, colour(64), ax - 2, ay - 2, w + 4, 64, 3, TRUE);
    vBox(pBitmap, colour(67), ax - 1, ay - 1, w + 2, 62, 3, TRUE);
    if (s_activeMenuItemIndex > 0) vSmallTab(pBitmap, ax + w - 41, ay + 55, TRUE);
    if (s_activeMenuItemIndex < nRows - 1) vSmallTab(pBitmap, ax + w - 41, ay - 18, FALSE);
  }
  T_MENU_vDrawMenuActiveItem(pBitmap);
}

void T_MENU_vDrawSubMenuLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
  (void)psWindowSpec;
  L_MUTEX_GUARD guard(RES_MENU);
  if (s_bMenuHidden || !(T_MENU_bIsSubMenuKind(s_activeMenu) || s_activeMenu == INFO_MENU ||
                         s_activeMenu == FLOATING_MENU || s_activeMenu == SINGLE_CENTERED_MENU)) {
    return;
  }
  const char* pcTitle = "";
  S32 top = s_TopSubMenuItem;
  switch (s_activeMenu) {
    case INFO_MENU:
      top = s_TopMenuItem;
      if (s_activeInfoMenu >= 0 && s_activeInfoMenu < static_cast<S32>(MENU_NUM_INFO_MENUS)) {
        pcTitle = T_MENU_pcPhrase(s_infoMenus[s_activeInfoMenu].pInfoMenuName);
      }
      break;
    case FLOATING_MENU:
      top = s_TopMenuItem;
      if (s_activeFloatingMenu >= 0 && s_activeFloatingMenu < static_cast<S32>(MENU_NUM_FLOATING_MENUS)) {
        const FLOATING_MENU_TYPE& f = s_floatingMenus[s_activeFloatingMenu];
        pcTitle = f.bDisplayAltName ? f.aStrAltName : T_MENU_pcPhrase(f.pFloatingMenuName);
      }
      break;
    case SINGLE_CENTERED_MENU:
      top = s_TopMenuItem;
      break;
    default:
      if (s_menuLevel > 0 && s_menuLevel <= static_cast<S32>(MENU_MAX_LEVELS)) {
        const S32 id = s_activeSubMenu[s_menuLevel - 1];
        if (id >= 0 && id < static_cast<S32>(MENU_NUM_SUB_MENUS)) pcTitle = T_MENU_pcPhrase(s_subMenus[id].pSubMenuName);
        MenuItemRange[s_menuLevel - 1] = MENU_ITEM_RANGE{s_BottomMenuItem, top, s_activeMenuItemIndex};
      }
      break;
  }
  const S32 fh = s32H(pSmall());
  const S32 nRows = s_numActiveMenuItems;
  S32 w = static_cast<S32>(T_MENU_u32FindMinMenuWidths(nRows));
  w = std::max(w, s32W(pSmall(), pcTitle) + 4);
  s_minMenuWidth = static_cast<U32>(w);
  S32 x = 162 + s_s32MainMenuOffset;
  if (s_activeMenu == EXPRESS_SUB_MENU) x = 332 + s_s32MainMenuOffset;
  const BOOLEAN bTitle = s_activeMenu != SINGLE_CENTERED_MENU ? TRUE : FALSE;
  if (!bTitle) x = (800 - w) / 2;
  const S32 yTitle = 467 - fh;
  S32 yTop = yTitle - ROW_PITCH;
  if (bTitle) {
    vBox(pBitmap, colour(64), x - 2, yTitle, w + 4, fh + 12, 3, TRUE);
    vBox(pBitmap, colour(67), x - 1, yTitle + 1, w + 2, fh + 10, 3, TRUE);
    vBox(pBitmap, colour(65), x, yTitle + 2, w, fh + 8, 3, TRUE);
    vText(pBitmap, pSmall(), colour(68), x + (w - s32W(pSmall(), pcTitle)) / 2,
          yTitle + 6 + static_cast<S32>(G_FONTS_u32GetDescenderHeight(pSmall())), pcTitle);
  } else {
    yTop = 476 - ROW_HEIGHT - 2;
  }
  // In the readout views a sub menu shows the selected row's icon beside its title.
  const LAYER_ID eView = T_MENU_eCurrentView();
  if (bTitle && T_MENU_bIsSubMenuKind(s_activeMenu) && eView >= 67 && eView <= 70 && s_activeMenuItemIndex >= 0 &&
      s_activeMenuItemIndex < nRows && s_activeMenuList[s_activeMenuItemIndex]->pMenuIcon != nullptr) {
    const ICON* pIcon = s_activeMenuList[s_activeMenuItemIndex]->pMenuIcon;
    const POINT a{x + w + 8, yTitle + (fh + 12 - s32IconH(pIcon)) / 2};
    G_ICON_vPut(pBitmap, pIcon, &a);
  }
  const S32 bottom = nRows > 0 ? std::min<S32>(s_BottomMenuItem, nRows - 1) : top;
  const S32 visible = nRows > 0 ? bottom - top + 1 : 1;
  const S32 yLow = yTop - (visible - 1) * ROW_PITCH;
  vBox(pBitmap, colour(64), x - 2, yLow - 2, w + 4, yTop + ROW_HEIGHT + 2 - (yLow - 2), 3, TRUE);
  vBox(pBitmap, colour(67), x - 1, yLow - 1, w + 2, yTop + ROW_HEIGHT + 1 - (yLow - 1), 3, TRUE);
  if (nRows == 0) {
    vDrawNoMenus(pBitmap, x, yTop, w);
    return;
  }
  vDrawRows(pBitmap, top, bottom, x, yTop, w, s_activeMenu == FLOATING_MENU || s_activeMenu == INFO_MENU);
  T_MENU_vDrawMenuActiveItem(pBitmap);
  if (top > 0 || bottom < nRows - 1) {
    const POINT a{x, yTop};
    T_MENU_vDrawMoreDownTab(pBitmap, &a, static_cast<U32>(w), top > 0, bottom < nRows - 1, FALSE, FALSE);
  }
}

void T_MENU_vDrawQuickMenuLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
  (void)psWindowSpec;
  L_MUTEX_GUARD guard(RES_MENU);
  if (s_quickMenu.numMenuItems == 0 || s_activeMenu != QUICK_SETUP_MENU) return;
  static constexpr const char* TITLE = "Quick Setup";
  static constexpr const char* HINT = "Choose settings and EXIT to continue";
  const S32 nRows = s_numActiveMenuItems;
  const S32 visible = std::min<S32>(nRows, MENU_QUICK_VISIBLE_ROWS);
  S32 w = static_cast<S32>(T_MENU_u32FindMinMenuWidths(nRows));
  w = std::max({w, s32W(pLarge(), TITLE) + 12, s32W(pSmall(), HINT) + 12});
  s_minMenuWidth = static_cast<U32>(w);
  // Rows 60 apart between the title (top 20 rows) and the hint (bottom 14).
  const S32 h = visible * 60 + 34;
  const S32 x = (960 - w) / 2 - 1;
  const S32 y = (480 - h) / 2;
  vBox(pBitmap, colour(65), x, y, w, h, 4, TRUE);
  vBox(pBitmap, colour(131), x, y, w, h, 4, FALSE);
  vText(pBitmap, pLarge(), colour(68), x + (w - s32W(pLarge(), TITLE)) / 2, y + h - 17, TITLE);
  const S32 top = s_TopMenuItem;
  for (S32 i = top; i < top + visible && i < nRows; ++i) {
    const S32 ry = y + h - 20 - ROW_HEIGHT - (i - top) * ROW_HEIGHT;
    vDrawRow(pBitmap, s_activeMenuList[i], x, ry, w, FALSE);
    if (i == s_activeMenuItemIndex) s_activeItemAnchor = POINT{x, ry};
  }
  vText(pBitmap, pSmall(), colour(68), x + (w - s32W(pSmall(), HINT)) / 2,
        y + 1 + static_cast<S32>(G_FONTS_u32GetDescenderHeight(pSmall())) / 2, HINT);
  T_MENU_vDrawMenuActiveItem(pBitmap);
}

void T_MENU_vDrawConfirmMenuLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
  (void)psWindowSpec;
  L_MUTEX_GUARD guard(RES_MENU);
  if (!s_bConfirmActive || s_activeMenuItemIndex < 0 || s_activeMenuItemIndex >= s_numActiveMenuItems) return;
  const MENU_ITEM* pItem = s_activeMenuList[s_activeMenuItemIndex];
  const FONT_DEF* f = pLarge();
  char acQuestion[96];
  const char* pcTitle = T_MENU_pcPhrase(pItem->pMenuTitle);
  if (pItem->control == M_ACTION_LIST || pItem->control == M_ACTION_LIST_SHRUNKEN) {
    const M_ACTION_LIST_PARAMETERS& al = pItem->parameters.actionList;
    const char* pcChoice = (al.pActionListChoices != nullptr && pItem->value.u32Val < al.numberChoices)
                               ? T_MENU_pcPhrase(al.pActionListChoices[pItem->value.u32Val])
                               : "";
    std::snprintf(acQuestion, sizeof acQuestion, "%s %s", pcChoice, pcTitle);
  } else {
    std::snprintf(acQuestion, sizeof acQuestion, "%s", pcTitle);
  }
  const S32 fh = s32H(f);
  const S32 arrow = fh - static_cast<S32>(G_FONTS_u32GetDescenderHeight(f)) - 1;
  const S32 iconW = s32IconW(&confirm_icon);
  S32 w = std::max({s32W(f, "Yes") + s32W(f, "No") + 2 * (arrow + 8), s32W(f, CONFIRM_TEXT) + 2 * iconW + 28,
                    s32W(f, acQuestion) + 16});
  S32 x = 0;
  if (w >= 637) {
    w = 640;
    x = -1;
  } else {
    x = s_activeItemAnchor.x + (static_cast<S32>(s_minMenuWidth) - w) / 2;
  }
  const S32 rowY = s_activeItemAnchor.y;
  const S32 H = pBitmap->pixels_high;
  // 24 below the row's anchor while that keeps the box on the screen, else above the row.
  const S32 yBox = (rowY > 23 && rowY < H - 106) ? rowY - 24 : rowY + ROW_HEIGHT;
  vBox(pBitmap, colour(64), x - 1, yBox, w + 2, 108, 3, TRUE);
  vBox(pBitmap, colour(67), x, yBox + 1, w, 106, 3, TRUE);
  vBox(pBitmap, colour(71), x + 2, yBox + 3, w - 4, 102, 3, TRUE);
  // "Confirm:" with the icon on top, the question, a line, then the answers.
  const S32 yConfirm = yBox + 80;
  const POINT icon{x + (w - s32W(f, CONFIRM_TEXT)) / 2 - iconW - 6, yConfirm - 4};
  G_ICON_vPut(pBitmap, &confirm_icon, &icon);
  vText(pBitmap, f, colour(68), x + (w - s32W(f, CONFIRM_TEXT)) / 2, yConfirm, CONFIRM_TEXT);
  vText(pBitmap, f, colour(68), x + (w - s32W(f, acQuestion)) / 2, yBox + 52, acQuestion);
  vLine(pBitmap, colour(68), x + 6, yBox + 42, x + w - 7, yBox + 42);
  const S32 yAnswer = yBox + 14;
  U_MENU_vDrawArrowLeft(pBitmap, POINT{x + 8 + arrow / 2, yAnswer}, static_cast<U32>(arrow), colour(68));
  vText(pBitmap, f, colour(68), x + 12 + arrow / 2, yAnswer, "No");
  const S32 yesX = x + w - 12 - arrow / 2 - s32W(f, "Yes");
  vText(pBitmap, f, colour(68), yesX, yAnswer, "Yes");
  U_MENU_vDrawArrowRight(pBitmap, POINT{x + w - 8 - arrow / 2, yAnswer}, static_cast<U32>(arrow), colour(68));
}
