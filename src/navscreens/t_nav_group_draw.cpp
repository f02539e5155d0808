// The manager's main screen: frame, bars, list, path line, scroll bar,
// preview, details and instruction line.
#include "navscreens/t_nav_group_draw.h"
#include "navscreens/t_nav_group_colours.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "g_font_defs.h"
#include "g_icons.h"
#include "generated/g_mutexes.h"
#include "generated/phrases/g_phrases_nav_text.h"
#include "generated/phrases/g_phrases_t_nav_group_phrases.h"
#include "nav/t_nav_icons.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_twr.h"
#include "navscreens/t_nav_group_dir.h"
#include "navscreens/t_nav_group_info.h"
#include "navscreens/t_nav_group_menu.h"
#include "navscreens/t_nav_group_note.h"
#include "navscreens/t_nav_group_select.h"
#include "navscreens/t_nav_group_sort.h"
#include "navscreens/t_nav_group_state.h"
#include "runtime/color.h"
#include "runtime/l_mutex.h"
#include "runtime/language.h"
#include "ui/g_box.h"
#include "ui/g_fonts.h"
#include "ui/g_icon.h"
#include "ui/g_string.h"
#include "ui/u_menu_arrow.h"

namespace {

namespace P = T_NAV_GROUP_PHRASES;

constexpr S32 LEFT = 163;         // left edge of the bars and the list panel
constexpr S32 PANEL_WIDTH = 315;  // bars, list panel, preview
constexpr S32 LINE_X = 169;       // path line, separator, scroll bar
constexpr S32 LINE_WIDTH = 303;   // what the path line may fill
constexpr S32 PREVIEW_X = 481;
constexpr S32 ICON_X = 197;
constexpr S32 NAME_X = 231;
constexpr S32 WIDE_ICON = 35;     // icons this wide end at the name
constexpr size_t NAME_TEXT = 24;

COLOR col(U32 u32Entry) { return COLOR_colEntry(u32Entry); }
U32 u32Width(const char* pc) { return G_STRING_u32GetWidth(NAV_GROUP_pSmallFont(), pc); }
U32 u32Pos(S32 n) { return n > 0 ? static_cast<U32>(n) : 0; }

void vText(BITMAP* pBitmap, U32 u32Color, S32 x, S32 y, const char* pc, const FONT_DEF* pFont = NAV_GROUP_pSmallFont()) {
  POINT pt{x, y};
  G_STRING_vPut(pBitmap, col(u32Color), &pt, pFont, pc);
}

void vOutline(BITMAP* pBitmap, U32 u32Color, S32 x, S32 y, S32 w, S32 h, U32 u32Corner) {
  if (w <= 0 || h <= 0) return;
  const POINT at{x, y};
  G_BOX_vDrawRounded(pBitmap, col(u32Color), &at, u32Pos(w), u32Pos(h), u32Corner);
}

void vFill(BITMAP* pBitmap, U32 u32Color, S32 x, S32 y, S32 w, S32 h) {
  if (w <= 0 || h <= 0) return;
  const POINT at{x, y};
  G_BOX_vDrawFilled(pBitmap, col(u32Color), &at, u32Pos(w), u32Pos(h));
}

void vIcon(BITMAP* pBitmap, const ICON* pIcon, S32 x, S32 y) {
  if (pIcon == nullptr) return;
  const POINT at{x, y};
  G_ICON_vPut(pBitmap, pIcon, &at);
}

// A band of three nested outlines filled with the lit colour (title and
// instruction line).
void vBand(BITMAP* pBitmap, S32 y, S32 h) {
  for (S32 i = 0; i < 3; ++i) vOutline(pBitmap, NAV_GROUP_COLOR_FRAME, LEFT + i, y + i, 634 - 2 * i, h + 6 - 2 * i, 3);
  vFill(pBitmap, NAV_GROUP_COLOR_LIT_FILL, LEFT + 3, y + 3, 628, h);
}

// A bar of two outlines, filled while it has the focus.
void vBar(BITMAP* pBitmap, S32 y, S32 h, BOOLEAN bFocus) {
  vOutline(pBitmap, NAV_GROUP_COLOR_FRAME, LEFT, y, PANEL_WIDTH, h + 6, 3);
  vOutline(pBitmap, NAV_GROUP_COLOR_FRAME, LEFT + 1, y + 1, PANEL_WIDTH - 2, h + 4, 3);
  if (bFocus) vFill(pBitmap, NAV_GROUP_COLOR_LIT_FILL, LEFT + 2, y + 2, PANEL_WIDTH - 4, h + 2);
}

// A small triangle h/4 wide, centred on a bar or row of height u32Band.
void vArrow(BITMAP* pBitmap, BOOLEAN bRight, S32 x, S32 yBand, S32 s32Band, S32 h) {
  const U32 n = u32Pos(2 * (h / 4)) | 1u;
  const POINT at{x, yBand + (s32Band - static_cast<S32>(n)) / 2};
  if (bRight) {
    U_MENU_vDrawArrowRight(pBitmap, at, n, col(NAV_GROUP_COLOR_TEXT));
  } else {
    U_MENU_vDrawArrowLeft(pBitmap, POINT{at.x + static_cast<S32>(n / 2), at.y}, n, col(NAV_GROUP_COLOR_TEXT));
  }
}

// ---- the list panel ----

// A name field's text: at most u32Max characters, never past the field.
void vName(char* pcOut, const char* pcField, size_t nField, U32 u32Max) {
  const size_t n = std::min<size_t>(strnlen(pcField, nField), u32Max);
  snprintf(pcOut, NAME_TEXT, "%.*s", static_cast<int>(n), pcField);
}

// The icon and name of a listed id; FALSE when its record is missing.
BOOLEAN bRowOf(U16 id, const ICON** ppIcon, char* pcName) {
  switch (T_NAV_GROUP_eItemKind(id)) {
    case NAV_ITEM_GROUP:
      if (const GROUP_HEADER* p = T_NAV_GROUP_pGroupHeader(id)) {
        *ppIcon = &wpt_mngmnt_group_icon;
        vName(pcName, p->sName, sizeof p->sName, 11);
        return TRUE;
      }
      return FALSE;
    case NAV_ITEM_ROUTE:
      if (const ROUTE* p = T_NAV_GROUP_pRoute(id); p != nullptr && T_NAV_TWR_bIsRouteUsed(p)) {
        *ppIcon = &wpt_mngmnt_route_icon;
        vName(pcName, p->sName, sizeof p->sName, 19);
        return TRUE;
      }
      return FALSE;
    case NAV_ITEM_TRACK:
      if (const TRACK_HEADER* p = T_NAV_GROUP_pTrackHeader(id)) {
        *ppIcon = &wpt_mngmnt_track_icon;
        vName(pcName, p->sName, sizeof p->sName, 19);
        return TRUE;
      }
      return FALSE;
    case NAV_ITEM_WAKELINE:
      if (const WAKELINE_HEADER* p = T_NAV_GROUP_pWakelineHeader(id)) {
        *ppIcon = &Pivora_Wakeline_icon;
        vName(pcName, p->sName, sizeof p->sName, 19);
        return TRUE;
      }
      return FALSE;
    case NAV_ITEM_WAYPOINT:
      if (const WAYPOINT* p = T_NAV_GROUP_pWaypoint(id)) {
        const U32 u32Icon = p->u8Icon < NAV_ICON_COUNT ? p->u8Icon : 0;
        *ppIcon = T_NAV_TWR_bIsLocalWaypoint(id) ? g_NAV_Icons_Large[u32Icon] : g_NAV_Icons_Remote[u32Icon];
        vName(pcName, p->sName, sizeof p->sName, 11);
        return TRUE;
      }
      return FALSE;
    default: return FALSE;
  }
}

// The path of the directory shown: entries joined by arrows; when it does
// not fit, the leading entries give way to one arrow, the last always shown.
void vPathLine(BITMAP* pBitmap, const NAV_GROUP_STATE& s, S32 h) {
  const U32 u32Depth = std::min<U32>(s.s_u16CurrentGroupPathDepth, NAV_GROUP_PATH_DEPTH);
  if (u32Depth == 0) return;
  char aacEntry[NAV_GROUP_PATH_DEPTH][NAV_GROUP_PATH_NAME];
  for (U32 i = 0; i < u32Depth; ++i) {
    vName(aacEntry[i], s.s_strGroupPath[i], NAV_GROUP_PATH_NAME, NAV_GROUP_PATH_NAME - 1);
  }
  // Counting back from the last entry: the first that overruns the budget
  // and all before it are left out.
  U32 u32From = u32Depth - 1;
  S32 s32Used = static_cast<S32>(u32Width(aacEntry[u32Depth - 1])) + 20;
  while (u32From > 0) {
    const S32 w = static_cast<S32>(u32Width(aacEntry[u32From - 1])) + 20;
    if (s32Used + w > LINE_WIDTH) break;
    s32Used += w;
    --u32From;
  }
  // A last entry wider than the line on its own is cut to it.
  char* pcLast = aacEntry[u32Depth - 1];
  const S32 s32Room = LINE_WIDTH - (u32From > 0 ? 17 : 0);
  for (size_t n = strlen(pcLast); n > 0 && static_cast<S32>(u32Width(pcLast)) > s32Room; --n) pcLast[n - 1] = '\0';
  const S32 y = h + 18;
  S32 x = LINE_X;
  if (u32From > 0) {
    vIcon(pBitmap, u32From == u32Depth - 1 ? &wpt_mngmnt_Solid_Address_Bar_Arrow_icon
                                            : &wpt_mngmnt_Hollow_Address_Bar_Arrow_icon,
          x, y);
    x += 17;
  }
  for (U32 i = u32From; i < u32Depth; ++i) {
    POINT at{x, y};
    G_STRING_vPut(pBitmap, col(NAV_GROUP_COLOR_TEXT), &at, NAV_GROUP_pSmallFont(), aacEntry[i]);
    if (i + 1 == u32Depth) break;
    x = at.x + 3;
    vIcon(pBitmap, i + 2 == u32Depth ? &wpt_mngmnt_Solid_Address_Bar_Arrow_icon : &wpt_mngmnt_Hollow_Address_Bar_Arrow_icon,
          x, y);
    x += 17;
  }
}

void vSeparator(BITMAP* pBitmap, S32 h) { vFill(pBitmap, NAV_GROUP_COLOR_TEXT, LINE_X, 2 * h + 14, LINE_WIDTH, 3); }

void vScrollBar(BITMAP* pBitmap, const NAV_GROUP_STATE& s, S32 h) {
  const S32 yTrack = 2 * h + 38;
  const S32 T = 386 - 5 * h;
  vIcon(pBitmap, &scroll_down_arrow_icon, LINE_X, 2 * h + 18);
  vFill(pBitmap, NAV_GROUP_COLOR_FRAME, LINE_X, yTrack, 21, T);
  const S32 n = s.s_u16ListCount, first = s.s_u16FirstShowItemIndexInList, shown = s.s_u16ShowItemsCount;
  if (T > 0 && shown > 0 && n > 0 && first + shown <= n) {
    const S32 y = yTrack + (n - first - shown) * T / n;
    const S32 hThumb = shown * T / n;
    const POINT at{LINE_X + 1, y};
    if (hThumb > 0) {
      G_BOX_vDrawRoundedFilled(pBitmap, col(NAV_GROUP_COLOR_THUMB), &at, 19, u32Pos(hThumb), 2);
      G_BOX_vDrawRounded(pBitmap, col(NAV_GROUP_COLOR_LIT_FILL), &at, 19, u32Pos(hThumb), 2);
    }
  }
  vIcon(pBitmap, &scroll_up_arrow_icon, LINE_X, yTrack + std::max(T, 0) + 3);
}

void vRows(BITMAP* pBitmap, NAV_GROUP_STATE& s, S32 h, S32 s32Rows) {
  const S32 pitch = h + 9;
  const S32 yTop = 2 * h + 18 + (432 - 5 * h - s32Rows * pitch) / 2 + (s32Rows - 1) * pitch;
  const BOOLEAN bSelecting = s.s_GroupMgrMode == MODE_MULTI_SELECT || s.s_GroupMgrMode == MODE_PASTE;
  const U16 u16Shown = std::min<U16>(s.s_u16ShowItemsCount, static_cast<U16>(NAV_GROUP_ROWS_MAX));
  for (S32 i = 0; i < s32Rows && i < u16Shown; ++i) {
    const U16 id = s.s_u16ShowItemIDs[i];
    if (id == NAV_NO_ID) break;
    const ICON* pIcon = nullptr;
    char acName[NAME_TEXT];
    if (!bRowOf(id, &pIcon, acName)) continue;  // the row stays empty
    const S32 y = yTop - i * pitch;
    if (pIcon != nullptr) {
      const S32 w = pIcon->nWidth;
      const S32 x = w >= WIDE_ICON ? NAME_X - w : ICON_X;
      vIcon(pBitmap, pIcon, x, y + (h + 6 - pIcon->nHeight) / 2);
    }
    const BOOLEAN bLit = s.s_u16HighlightIndex == i ? TRUE : FALSE;
    const BOOLEAN bSelected = bSelecting && T_NAV_GROUP_bItemSelected(id, s.s_u16CurrentGroupID, s.s_u16ParentGroupID);
    const S32 tw = static_cast<S32>(u32Width(acName));
    if (bLit || bSelected) {
      const U32 u32Edge = bLit ? NAV_GROUP_COLOR_TEXT : NAV_GROUP_COLOR_SELECTION;
      vOutline(pBitmap, u32Edge, NAME_X - 6, y, tw + 12, h + 6, 2);
      vOutline(pBitmap, u32Edge, NAME_X - 5, y + 1, tw + 10, h + 4, 2);
      vFill(pBitmap, bSelected ? NAV_GROUP_COLOR_SELECTION : NAV_GROUP_COLOR_LIT_FILL, NAME_X - 4, y + 2, tw + 8, h + 2);
    }
    vText(pBitmap, bSelected && !bLit ? NAV_GROUP_COLOR_LIT_FILL : NAV_GROUP_COLOR_TEXT, NAME_X, y + 7, acName);
    if (bLit) {
      vArrow(pBitmap, TRUE, NAME_X + tw + 15, y, h + 6, h);
      T_NAV_GROUP_vSetItemMenuAnchor(POINT{237 + tw, y});
    }
  }
}

void vListPanel(BITMAP* pBitmap, NAV_GROUP_STATE& s, S32 h) {
  const S32 yPanel = h + 12, hPanel = 438 - 4 * h;
  vOutline(pBitmap, NAV_GROUP_COLOR_FRAME, LEFT, yPanel, PANEL_WIDTH, hPanel, 3);
  vOutline(pBitmap, NAV_GROUP_COLOR_FRAME, LEFT + 1, yPanel + 1, PANEL_WIDTH - 2, hPanel - 2, 3);
  const S32 s32Rows = std::max<S32>(1, (429 - 5 * h) / (h + 9));
  T_NAV_GROUP_vSetMaxShowItems(static_cast<U32>(s32Rows));
  const BOOLEAN bEmpty = (s.s_u16ShowItemsCount == 0 || s.s_u16ShowItemIDs[0] == NAV_NO_ID) ? TRUE : FALSE;
  if (s.s_InputState == STATE_ITEM_LIST || !bEmpty) {
    vPathLine(pBitmap, s, h);
    vSeparator(pBitmap, h);
    vScrollBar(pBitmap, s, h);
    if (!bEmpty) vRows(pBitmap, s, h, s32Rows);
    return;
  }
  const char* pc = LANGUAGE_pcText(T_NAV_GROUP_eItemKind(s.s_u16CurrentGroupID) == NAV_ITEM_ROUTE ? P::Empty_Route
                                                                                                  : P::Empty_Group);
  const S32 x = LEFT + (PANEL_WIDTH - static_cast<S32>(u32Width(pc))) / 2;
  vText(pBitmap, NAV_GROUP_COLOR_TEXT, x, yPanel + hPanel / 2 + 9, pc);
  vPathLine(pBitmap, s, h);
  vSeparator(pBitmap, h);
}

// ---- the bars ----

const PHRASE* const s_apSortOrder[SORTBY_ORDERS] = {&P::Sort_A_To_Z, &P::Sort_Z_To_A,    &P::Sort_Newest,
                                                     &P::Sort_Oldest, &P::Sort_Distance, &P::Sort_Icon};

void vSortBar(BITMAP* pBitmap, const NAV_GROUP_STATE& s, S32 h) {
  const S32 y = 462 - 2 * h;
  const BOOLEAN bFocus = s.s_InputState == STATE_SORTBY_MENU ? TRUE : FALSE;
  vBar(pBitmap, y, h, bFocus);
  POINT at{LEFT + 6, 471 - 2 * h};
  G_STRING_vPut(pBitmap, col(NAV_GROUP_COLOR_TEXT), &at, NAV_GROUP_pSmallFont(), s.s_strHighSelectionBarText);
  if (T_NAV_GROUP_eItemKind(s.s_u16CurrentGroupID) == NAV_ITEM_ROUTE) {
    vArrow(pBitmap, TRUE, at.x + 2 + h / 4, y, h + 6, h);
    return;
  }
  if (s.s_GroupMgrMode == MODE_SEARCH) return;
  const U32 u32Order = std::min<U32>(T_NAV_GROUP_eSortOrder(), SORTBY_ORDERS - 1);
  const char* pcOrder = LANGUAGE_pcText(*s_apSortOrder[u32Order]);
  const S32 w = static_cast<S32>(u32Width(pcOrder));
  vOutline(pBitmap, NAV_GROUP_COLOR_FRAME, 320, y + 2, w + 6, h + 2, 2);
  vText(pBitmap, NAV_GROUP_COLOR_TEXT, 323, 471 - 2 * h, pcOrder);
  if (!bFocus) return;
  if (u32Order < SORTBY_ORDERS - 1) vArrow(pBitmap, TRUE, 320 + w + 10, y, h + 6, h);
  if (u32Order >= 1) vArrow(pBitmap, FALSE, 320 - 4 - h / 4, y, h + 6, h);
}

void vOptionsBar(BITMAP* pBitmap, const NAV_GROUP_STATE& s, S32 h) {
  const S32 y = 453 - 3 * h;
  const BOOLEAN bFocus = s.s_InputState == STATE_OPTIONS_MENU ? TRUE : FALSE;
  vBar(pBitmap, y, h, bFocus);
  POINT at{LEFT + 6, 462 - 3 * h};
  G_STRING_vPut(pBitmap, col(NAV_GROUP_COLOR_TEXT), &at, NAV_GROUP_pSmallFont(), s.s_strLowSelectionBarText);
  if (bFocus) vArrow(pBitmap, TRUE, at.x + 2 + h / 4, y, h + 6, h);
}

// ---- the frame ----

// The directory shown must still exist, a group also under the root;
// otherwise the default group (or the root, made the default) is shown.
void vCheckDirectory(NAV_GROUP_STATE& s) {
  const U16 id = s.s_u16CurrentGroupID;
  BOOLEAN bValid = FALSE;
  switch (T_NAV_GROUP_eItemKind(id)) {
    case NAV_ITEM_GROUP: bValid = T_NAV_GROUP_bIsValidAllParentGroup(id); break;
    case NAV_ITEM_ROUTE: bValid = T_NAV_GROUP_bItemExists(id); break;
    default: break;
  }
  if (bValid) return;
  const U16 u16Default = T_NAV_GROUP_DATA_nGetDefaultGroup();
  const BOOLEAN bDefaultOk = T_NAV_GROUP_eItemKind(u16Default) == NAV_ITEM_ROUTE
                                 ? T_NAV_GROUP_bItemExists(u16Default)
                                 : T_NAV_GROUP_bIsValidAllParentGroup(u16Default);
  if (bDefaultOk) {
    (void)T_NAV_GROUP_bEnterDirectory(u16Default, NAV_NO_ID);
    T_NAV_GROUP_vGenerateGroupPath(u16Default);
  } else {
    const U16 u16Root = T_NAV_GROUP_DATA_nGetRootGroup();
    (void)T_NAV_GROUP_bEnterGroup(u16Root, NAV_NO_ID);
    T_NAV_GROUP_vGenerateGroupPath(u16Root);
    (void)T_NAV_GROUP_DATA_bSetDefaultGroup(u16Root);
  }
  if (s.s_InputState != STATE_ITEM_LIST) s.s_u16HighlightIndex = NAV_NO_ID;
}

void vMainFrame(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec, NAV_GROUP_STATE& s, S32 h) {
  vOutline(pBitmap, NAV_GROUP_COLOR_FRAME, 160, 0, 640, 480, 2);
  vFill(pBitmap, NAV_GROUP_COLOR_BACKGROUND, 161, 1, 638, 478);

  vBand(pBitmap, 471 - h, h);
  const char* pcTitle = LANGUAGE_pcText(NAV_TEXT::Waypoints_Routes_Tracks);
  vText(pBitmap, NAV_GROUP_COLOR_TEXT, LEFT + (634 - static_cast<S32>(G_STRING_u32GetWidth(NAV_GROUP_pLargeFont(), pcTitle))) / 2, 478 - h,
        pcTitle, NAV_GROUP_pLargeFont());

  vSortBar(pBitmap, s, h);
  vOptionsBar(pBitmap, s, h);
  vListPanel(pBitmap, s, h);

  const S32 hPreview = (453 - 2 * h) / 2;
  vOutline(pBitmap, NAV_GROUP_COLOR_FRAME, PREVIEW_X, 242, PANEL_WIDTH, hPreview, 3);
  vOutline(pBitmap, NAV_GROUP_COLOR_FRAME, PREVIEW_X + 1, 243, PANEL_WIDTH - 2, hPreview - 2, 3);
  const WINDOW_LOCATION rect{484, 239 + hPreview, 793, 245};
  WINDOW_SPECIFICATION preview{};
  if (psWindowSpec != nullptr) {
    psWindowSpec->drawWindow = rect;
    preview = *psWindowSpec;
  }
  preview.currentLayer = NAV_GROUP_MAIN_LAYER;
  preview.drawWindow = rect;
  T_NAV_GROUP_vDrawChartPreview(pBitmap, &preview);

  const POINT ptInfo{PREVIEW_X, h + 12};
  T_NAV_GROUP_vDrawItemInfo(pBitmap, &ptInfo, PANEL_WIDTH, u32Pos(hPreview));

  vBand(pBitmap, 3, h);
  vText(pBitmap, NAV_GROUP_COLOR_TEXT, LINE_X, 12, s.s_strInstructionText);
}

}  // namespace

S32 T_NAV_GROUP_s32SmallFontHeight() { return static_cast<S32>(G_FONTS_u32GetHeight(NAV_GROUP_pSmallFont())); }

U32 T_NAV_GROUP_u32RowsThatFit() {
  const S32 h = T_NAV_GROUP_s32SmallFontHeight();
  return u32Pos((429 - 5 * h) / (h + 9));
}

void T_NAV_GROUP_vRender(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
  if (pBitmap == nullptr) return;
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  if (s.s_InputState == STATE_SLEEP) return;
  const S32 h = T_NAV_GROUP_s32SmallFontHeight();
  vCheckDirectory(s);
  vMainFrame(pBitmap, psWindowSpec, s, h);
  // The note, then the popup over it.
  T_NAV_GROUP_vDrawNote(pBitmap);
  POPUP_WINDOW* pPopup = s.s_pActivePopup;
  if (pPopup != nullptr && pPopup->bActive && pPopup->pDrawFunc != nullptr) pPopup->pDrawFunc(pPopup, pBitmap);
}
