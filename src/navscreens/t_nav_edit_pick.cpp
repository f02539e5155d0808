// The waypoint and point pickers; see the header.
#include "navscreens/t_nav_edit_pick.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "chart/u_chart_generic.h"
#include "chartlib/nv_conv.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_ui.h"
#include "generated/keys/g_keys_navscreens.h"
#include "generated/phrases/g_phrases_t_nav_edit_phrases.h"
#include "nav/t_nav_conf.h"
#include "nav/t_nav_db.h"
#include "nav/u_datum.h"
#include "navdb/t_nav_twr.h"
#include "navdb/t_nav_twr_track.h"
#include "navscreens/t_nav_edit_draw.h"
#include "navscreens/t_nav_edit_lake.h"
#include "runtime/color.h"
#include "runtime/language.h"
#include "ui/g_box.h"
#include "ui/g_fonts.h"
#include "ui/g_string.h"
#include "ui/t_info.h"
#include "ui/u_menu.h"
#include "ui/u_menu_arrow.h"
#include "ui/u_menu_controls.h"

namespace {

using namespace T_NAV_EDIT_PHRASES;

constexpr U32 WHITE = 128, LIGHT_GREY = 129, DARK_GREY = 130, BLACK = 131, SELECTOR_BACKGROUND = 64;
constexpr S32 BOX_Y = 109, BOX_HEIGHT = 296;
constexpr S32 POINT_BOX_X = 289, POINT_BOX_WIDTH = 382;
constexpr S32 FIRST_BASELINE = 372, ROW_PITCH = 32;
constexpr size_t FOOTER_TEXT = 41;  // a footer line: 40 characters
constexpr size_t POINT_NAME = 24;

COLOR col(U32 u32Entry) { return COLOR_colEntry(u32Entry); }

// The position format of the footers: SIPF, or degrees and minutes.
NAV_FORMAT_ENUM ePositionFormat() {
  U32 u32 = F_DD_MM_MMM;
  if (!H_DATABASE_bFetchU32(KEY_SIPF, &u32) || u32 < F_DD_DDDDD || u32 > F_DD_MM_SS) u32 = F_DD_MM_MMM;
  return static_cast<NAV_FORMAT_ENUM>(u32);
}

// The stored sort order, or name when SNWS was never written.
U32 u32StoredSort() {
  U32 u32 = NAV_WPT_SORT_BY_NAME;
  return H_DATABASE_bFetchU32(KEY_SNWS, &u32) ? u32 : static_cast<U32>(NAV_WPT_SORT_BY_NAME);
}

void vRebuildPoints() {
  NAV_TWR_POINT_SEL& s = T_NAV_EDIT_rTwrPointSel();
  S32 n = 0;
  T_NAV_vGetSortedPointsList(s.eSortBy, &n, s.atSortedList, TRUE, TRUE, s.bPivoraConnected, s.bInclWklnStartEnd);
  s.nCount = static_cast<U32>(std::max<S32>(n, 0));
}

// ---- drawing ----

struct LIST_BOX {
  S32 x;
  S32 w;
};

void vScrollTab(BITMAP* p, const LIST_BOX& b, S32 nTop, U32 nCount) {
  const POINT tab{b.x + b.w - 2, BOX_Y + 1};
  T_NAV_vDrawScrollTab(p, &tab, nTop != NAV_EDIT_SORT_ROW ? TRUE : FALSE,
                       nTop + NAV_EDIT_LIST_ROWS < static_cast<S32>(nCount) ? TRUE : FALSE);
}

// The sort choices a picker offers, as the menu controls take them.
struct CHOICES {
  const MENU_NAME* ap;
  U32 u32Count;
  U32 u32Current;
};

U32 u32ChoiceWidth(const CHOICES& c, U32 nLang, bool bHighlighted) {
  if (!bHighlighted) return 122;
  U32 w = 0;
  for (U32 i = 0; i < c.u32Count; ++i) {
    w = std::max(w, G_STRING_u32GetWidth(std_11x14_font_def_ptr.load(), (*c.ap[i])[LANGUAGE_u32Index(nLang)]));
  }
  return std::max<U32>(w + 4, 120);
}

// The Sort By row: the label at xLabel, the choice's control at xChoice.
void vSortRow(BITMAP* p, S32 xLabel, S32 xChoice, S32 y, const CHOICES& c, U32 nLang, bool bHighlighted) {
  POINT label{xLabel, y};
  G_STRING_vPut(p, col(BLACK), &label, std_16x17_font_def_ptr.load(), Sort_By[LANGUAGE_u32Index(nLang)]);
  if (bHighlighted) {
    M_SELECTION_BOX_PARAMETERS params{0, c.ap, nullptr, nullptr, static_cast<U8>(c.u32Current), c.u32Count};
    U_MENU_vDrawControlSelectionBox(p, POINT{xChoice, y - 5}, static_cast<U8>(c.u32Current), &params,
                                    u32ChoiceWidth(c, nLang, true), 26, col(SELECTOR_BACKGROUND));
    return;
  }
  const POINT frame{xChoice, y - 5};
  G_BOX_vDrawRounded(p, col(DARK_GREY), &frame, 122, 27, 3);
  const char* pc = c.u32Current < c.u32Count ? (*c.ap[c.u32Current])[LANGUAGE_u32Index(nLang)] : "";
  const FONT_DEF* pFont = std_11x14_font_def_ptr.load();
  POINT text{xChoice + (122 - static_cast<S32>(G_STRING_u32GetWidth(pFont, pc))) / 2, y};
  G_STRING_vPut(p, col(BLACK), &text, pFont, pc);
}

void vItemRow(BITMAP* p, const LIST_BOX& b, S32 y, const char* pcText, bool bHighlighted) {
  if (bHighlighted) {
    const POINT frame{b.x + 6, y - 3};
    G_BOX_vDrawRoundedFilled(p, col(WHITE), &frame, static_cast<U32>(b.w - 12), 23, 2);
    G_BOX_vDrawRounded(p, col(DARK_GREY), &frame, static_cast<U32>(b.w - 12), 23, 2);
    U_MENU_vDrawArrowRight(p, POINT{b.x + b.w - 24, y - 1}, 17, col(BLACK));
  }
  POINT text{b.x + 12, y};
  T_NAV_EDIT_vRenderWyptRteTrkName(p, col(BLACK), &text, std_16x17_font_def_ptr.load(), pcText);
}

// Latitude at x = 306 and longitude at x = 480 of a WGS 84 position, in the
// map datum when one is set.
void vPositionLine(BITMAP* p, double dLat, double dLon, NAV_FORMAT_ENUM eFormat, U32 nLang) {
  U32 u32Datum = 0;
  if (H_DATABASE_bFetchU32(KEY_SDTM, &u32Datum)) {
    WGS84_2_Datum(dLat, dLon, &dLat, &dLon, static_cast<DATUM_PLANE>(u32Datum));
  }
  char ac[NAV_POSITION_TEXT_SIZE];
  U_NAV_vFormatPosition(D_POSITION_LAT, dLat, ac, eFormat, LANGUAGE_u32Index(nLang), IPS_SPACE);
  T_NAV_EDIT_vDrawFooterText(p, 306, 52, ac);
  U_NAV_vFormatPosition(D_POSITION_LON, dLon, ac, eFormat, LANGUAGE_u32Index(nLang), IPS_SPACE);
  T_NAV_EDIT_vDrawFooterText(p, 480, 52, ac);
}

void vMercatorLine(BITMAP* p, POINT pt, NAV_FORMAT_ENUM eFormat, U32 nLang) {
  POSITION deg{};
  (void)nv_MeterToDegr(&pt, &deg);
  vPositionLine(p, deg.lat, deg.lon, eFormat, nLang);
}

const MENU_NAME* apSortChoices() {
  static const MENU_NAME s_ap[7] = {&aSortByChoices[0], &aSortByChoices[1], &aSortByChoices[2], &aSortByChoices[3],
                                    &aSortByChoices[4], &aSortByChoices[5], &aSortByChoices[6]};
  return s_ap;
}
const MENU_NAME* apLakeChoices() {
  static const MENU_NAME s_ap[5] = {&aSortByChoicesLakeList[0], &aSortByChoicesLakeList[1],
                                    &aSortByChoicesLakeList[2], &aSortByChoicesLakeList[3],
                                    &aSortByChoicesLakeList[4]};
  return s_ap;
}

// The waypoint lists' three orders; a stored Waypoints order sorts by name
// and shows as Name.
CHOICES cWaypointChoices(NAV_WPT_SORT_ORDER eSortBy) {
  return CHOICES{apSortChoices(), 3, eSortBy <= NAV_WPT_SORT_BY_DISTANCE ? eSortBy : 0u};
}

}  // namespace


// ---- helpers shared with the share screens ----

NAV_WPT_SORT_ORDER T_NAV_EDIT_eStoredWaypointSort() {
  return static_cast<NAV_WPT_SORT_ORDER>(std::min<U32>(u32StoredSort(), NAV_WPT_SORT_BY_WAYPOINTS));
}

NAV_FORMAT_ENUM T_NAV_EDIT_ePositionFormat() { return ePositionFormat(); }

BOOLEAN T_NAV_EDIT_bNextWaypointSort(NAV_WPT_SORT_ORDER eFrom, S32 s32Step, NAV_WPT_SORT_ORDER* peNext) {
  if (s32Step > 0) {
    if (eFrom == NAV_WPT_SORT_BY_DISTANCE) return FALSE;
    *peNext = eFrom == NAV_WPT_SORT_BY_TIME ? NAV_WPT_SORT_BY_DISTANCE : NAV_WPT_SORT_BY_TIME;
  } else {
    if (eFrom == NAV_WPT_SORT_BY_NAME) return FALSE;
    *peNext = eFrom == NAV_WPT_SORT_BY_TIME ? NAV_WPT_SORT_BY_NAME : NAV_WPT_SORT_BY_TIME;
  }
  return TRUE;
}

void T_NAV_EDIT_vDrawWaypointSortRow(BITMAP* pBitmap, S32 xBox, S32 wBox, S32 y, NAV_WPT_SORT_ORDER eSortBy,
                                     U32 nLang, BOOLEAN bHighlighted) {
  const CHOICES c = cWaypointChoices(eSortBy);
  const bool bLit = bHighlighted != FALSE;
  const S32 wChoice = static_cast<S32>(u32ChoiceWidth(c, LANGUAGE_u32Index(nLang), bLit));
  vSortRow(pBitmap, xBox + 12, xBox + wBox - 28 - wChoice, y, c, LANGUAGE_u32Index(nLang), bLit);
}

void T_NAV_EDIT_vDrawPositionLine(BITMAP* pBitmap, POINT pt, NAV_FORMAT_ENUM eFormat, U32 nLang) {
  vMercatorLine(pBitmap, pt, eFormat, nLang);
}

// ---- waypoint picker ----

BOOLEAN T_NAV_EDIT_bSelectWaypointSetup(NAV_SELECT_INDEX pSelect, const PHRASE* pConfirmation, const PHRASE* pTitle,
                                        BOOLEAN bDisplayNetworkedWaypoints) {
  const NAV_EDIT_LOCK lock;
  NAV_WPT_SEL& s = T_NAV_EDIT_rWptSel();
  T_NAV_EDIT_vSetLakeListMode(FALSE);
  s.eSortBy = T_NAV_EDIT_eStoredWaypointSort();
  s.au16SortedIndexes = T_NAV_EDIT_pu16SortedIndexes();
  S32 n = 0;
  T_NAV_vGetSortedWaypoints(s.eSortBy, &n, s.au16SortedIndexes, TRUE, bDisplayNetworkedWaypoints);
  s.nCount = static_cast<U32>(std::max<S32>(n, 0));
  if (s.nCount == 0) return FALSE;
  s.nTop = s.nPosition = NAV_EDIT_SORT_ROW;
  s.ePosFormat = ePositionFormat();
  s.nLang = nCurrentLanguage();
  s.pSelect = pSelect;
  s.pConfirmation = pConfirmation;
  T_NAV_EDIT_vOpen(NAV_EDIT_SELECT_WAYPOINT, pTitle);
  return TRUE;
}

void T_NAV_EDIT_vRebuildWaypoints() {
  NAV_WPT_SEL& s = T_NAV_EDIT_rWptSel();
  S32 n = 0;
  T_NAV_vGetSortedWaypoints(s.eSortBy, &n, s.au16SortedIndexes, TRUE, TRUE);
  s.nCount = static_cast<U32>(std::max<S32>(n, 0));
}

BOOLEAN T_NAV_EDIT_bStepWaypointSort(S32 s32Step) {
  NAV_WPT_SEL& s = T_NAV_EDIT_rWptSel();
  NAV_WPT_SORT_ORDER eNext = s.eSortBy;
  if (!T_NAV_EDIT_bNextWaypointSort(s.eSortBy, s32Step, &eNext)) return FALSE;
  s.eSortBy = eNext;
  nav_db::vU32(KEY_SNWS, eNext);
  T_NAV_EDIT_vRebuildWaypoints();
  return TRUE;
}

void T_NAV_vSWSelect() {
  T_NAV_EDIT_vSelectLit(NAV_EDIT_SELECT_WAYPOINT, T_NAV_EDIT_rWptSel(), &NAV_WPT_SEL::au16SortedIndexes,
                        T_NAV_EDIT_vAfterUnlock);
}

void T_NAV_vSWCancel() {
  T_NAV_EDIT_vResetState();
  T_NAV_EDIT_vGoodClick();
}

void T_NAV_vSelectWaypointRender(BITMAP* pBitmap) {
  const NAV_WPT_SEL& s = T_NAV_EDIT_rWptSel();
  const bool bLakes = T_NAV_EDIT_bLakeListMode() != FALSE;
  const U32 nLang = LANGUAGE_u32Index(s.nLang);
  const PHRASE* pTitle = T_NAV_EDIT_pTitle();
  if (pTitle != nullptr) T_NAV_vDrawTitleBoxString(pBitmap, (*pTitle)[nLang]);
  const S32 wLabel = static_cast<S32>(G_STRING_u32GetWidth(std_16x17_font_def_ptr.load(), Sort_By[nLang]));
  const S32 w = std::min(wLabel + 190, 792);
  const LIST_BOX box{480 - w / 2, w};
  T_NAV_EDIT_vDrawListBox(pBitmap, box.x, BOX_Y, box.w, BOX_HEIGHT);
  vScrollTab(pBitmap, box, s.nTop, s.nCount);
  const CHOICES c = bLakes ? CHOICES{apLakeChoices(), NAV_LAKELIST_SORT_BY_SIZEOFLIST, s.eSortByLakeList}
                           : cWaypointChoices(s.eSortBy);
  for (S32 i = 0; i < NAV_EDIT_LIST_ROWS; ++i) {
    const S32 n = s.nTop + i;
    if (n >= static_cast<S32>(s.nCount)) break;
    const S32 y = FIRST_BASELINE - ROW_PITCH * i;
    const bool bLit = n == s.nPosition;
    if (n == NAV_EDIT_SORT_ROW) {
      const S32 wChoice = static_cast<S32>(u32ChoiceWidth(c, nLang, bLit));
      vSortRow(pBitmap, box.x + 12, box.x + box.w - 28 - wChoice, y, c, nLang, bLit);
      continue;
    }
    const U16 id = s.au16SortedIndexes[n];
    char ac[FOOTER_TEXT] = "";
    if (bLakes) {
      T_NAV_EDIT_vLakeRowText(id, s.eSortByLakeList, ac, sizeof ac);
    } else if (const WAYPOINT* pW = T_NAV_pGetWaypoint(id); pW != nullptr) {
      // Peers' names may fill all 12 bytes.
      std::snprintf(ac, sizeof ac, "%.*s", static_cast<int>(strnlen(pW->sName, sizeof pW->sName)), pW->sName);
    }
    vItemRow(pBitmap, box, y, ac, bLit);
  }
  if (s.nPosition < 0 || static_cast<U32>(s.nPosition) >= s.nCount) return;
  T_NAV_EDIT_vDrawFooterBox(pBitmap);
  const U16 id = s.au16SortedIndexes[s.nPosition];
  if (bLakes) {
    T_NAV_EDIT_vDrawFooterText(pBitmap, 306, 22, U_CHART_GENERIC_pcLakeListGetInfo2(id));
    const char* pcCounty = U_CHART_GENERIC_pcLakeListGetInfo1(id);
    if (pcCounty != nullptr && pcCounty[0] != '\0') {
      T_NAV_EDIT_vDrawFooterText(pBitmap, 306, 52, pcCounty);
    } else {
      vPositionLine(pBitmap, U_CHART_GENERIC_fLakeListGetLatitude(id), U_CHART_GENERIC_fLakeListGetLongitude(id),
                    s.ePosFormat, nLang);
    }
    return;
  }
  const WAYPOINT* pW = T_NAV_pGetWaypoint(id);
  if (pW == nullptr) return;
  T_NAV_EDIT_vDrawCreatedLine(pBitmap, NAV_EDIT_FOOTER_X, NAV_EDIT_CREATED_LINE_Y, pW->u32DateTime, nLang);
  vMercatorLine(pBitmap, pW->pt, s.ePosFormat, nLang);
}

// ---- point picker ----

BOOLEAN T_NAV_EDIT_bSelectTWRPointSetup(NAV_SELECT_POINT pSelect, const PHRASE* pConfirmation, const PHRASE* pTitle,
                                        BOOLEAN bDisplayNetworkedpoints, BOOLEAN bIncludeWklnStartEnd) {
  const NAV_EDIT_LOCK lock;
  NAV_TWR_POINT_SEL& s = T_NAV_EDIT_rTwrPointSel();
  s.bPivoraConnected = nav_db::bTrue(KEY_KVNE) ? TRUE : FALSE;
  T_NAV_EDIT_vSetLakeListMode(FALSE);
  s.bInclWklnStartEnd = bIncludeWklnStartEnd;
  U32 u32Sort = u32StoredSort();
  if (u32Sort > NAV_WPT_SORT_BY_WAKELINES) u32Sort = NAV_WPT_SORT_BY_NAME;
  if (!s.bPivoraConnected && u32Sort == NAV_WPT_SORT_BY_WAKELINES) u32Sort = NAV_WPT_SORT_BY_ROUTES;
  s.eSortBy = static_cast<NAV_WPT_SORT_ORDER>(u32Sort);
  if (s.bPivoraConnected) T_NAV_vSetAllWakelineClosest();
  s.atSortedList = T_NAV_EDIT_pPointList();
  S32 n = 0;
  T_NAV_vGetSortedPointsList(s.eSortBy, &n, s.atSortedList, TRUE, bDisplayNetworkedpoints, s.bPivoraConnected,
                             s.bInclWklnStartEnd);
  s.nCount = static_cast<U32>(std::max<S32>(n, 0));
  s.nTop = s.nPosition = NAV_EDIT_SORT_ROW;
  s.ePosFormat = ePositionFormat();
  s.nLang = nCurrentLanguage();
  s.pSelect = pSelect;
  s.pConfirmation = pConfirmation;
  T_NAV_EDIT_vOpen(NAV_EDIT_SELECT_TWR_POINT, pTitle);
  return s.nCount != 0 ? TRUE : FALSE;
}

void T_NAV_vSelectTWRPoint() {
  T_NAV_EDIT_vSelectLit(NAV_EDIT_SELECT_TWR_POINT, T_NAV_EDIT_rTwrPointSel(), &NAV_TWR_POINT_SEL::atSortedList,
                        T_NAV_EDIT_vAfterUnlockPoint);
}

BOOLEAN T_NAV_vSelectTwrPointHandleKeys(const MSG_KEY_CHANGE* pMsg) {
  NAV_TWR_POINT_SEL& s = T_NAV_EDIT_rTwrPointSel();
  if (pMsg->key == KEYMASK_EXIT) {
    T_NAV_EDIT_vResetState();
    T_NAV_EDIT_vGoodClick();
    return TRUE;
  }
  if (pMsg->key != KEYMASK_CURSOR) return FALSE;
  const bool bSortRow = s.nPosition == NAV_EDIT_SORT_ROW;
  S32 s32Step = 0;
  switch (pMsg->cursor) {
    case CURSOR_NORTH:
      if (T_NAV_EDIT_bListUp(&s.nPosition, &s.nTop)) {
        T_NAV_EDIT_vMoveClick(pMsg);
      } else {
        T_NAV_EDIT_vBadClick();
      }
      return TRUE;
    case CURSOR_SOUTH:
      if (T_NAV_EDIT_bListDown(&s.nPosition, &s.nTop, s.nCount)) {
        T_NAV_EDIT_vMoveClick(pMsg);
      } else {
        T_NAV_EDIT_vBadClick();
      }
      return TRUE;
    case CURSOR_EAST:
      if (!bSortRow) {
        T_NAV_EDIT_vAskOrSelect(s.pConfirmation, s.nLang, T_NAV_vSelectTWRPoint, T_NAV_vSWCancel);
        return TRUE;
      }
      s32Step = 1;
      break;
    case CURSOR_WEST:
      if (!bSortRow) {
        T_NAV_EDIT_vBadClick();
        return TRUE;
      }
      s32Step = -1;
      break;
    default: return TRUE;  // a diagonal: taken, nothing done
  }
  const S32 nLast = s.bPivoraConnected ? NAV_WPT_SORT_BY_WAKELINES : NAV_WPT_SORT_BY_ROUTES;
  const S32 nNext = static_cast<S32>(s.eSortBy) + s32Step;
  if (nNext < 0 || nNext > nLast) {
    T_NAV_EDIT_vBadClick();
    return TRUE;
  }
  s.eSortBy = static_cast<NAV_WPT_SORT_ORDER>(nNext);
  nav_db::vU32(KEY_SNWS, static_cast<U32>(nNext));
  vRebuildPoints();
  T_NAV_EDIT_vGoodClick();
  return TRUE;
}

void T_NAV_vSelectTWRPointRender(BITMAP* pBitmap) {
  const NAV_TWR_POINT_SEL& s = T_NAV_EDIT_rTwrPointSel();
  const U32 nLang = LANGUAGE_u32Index(s.nLang);
  const PHRASE* pTitle = T_NAV_EDIT_pTitle();
  if (pTitle != nullptr) T_NAV_vDrawTitleBoxString(pBitmap, (*pTitle)[nLang]);
  const LIST_BOX box{POINT_BOX_X, POINT_BOX_WIDTH};
  T_NAV_EDIT_vDrawListBox(pBitmap, box.x, BOX_Y, box.w, BOX_HEIGHT);
  vScrollTab(pBitmap, box, s.nTop, s.nCount);
  const CHOICES c{apSortChoices(), s.bPivoraConnected ? 7u : 6u, s.eSortBy};
  for (S32 i = 0; i < NAV_EDIT_LIST_ROWS; ++i) {
    const S32 n = s.nTop + i;
    if (n >= static_cast<S32>(s.nCount)) break;
    const S32 y = FIRST_BASELINE - ROW_PITCH * i;
    const bool bLit = n == s.nPosition;
    if (n == NAV_EDIT_SORT_ROW) {
      const S32 wLabel = static_cast<S32>(G_STRING_u32GetWidth(std_16x17_font_def_ptr.load(), Sort_By[nLang]));
      const S32 wChoice = static_cast<S32>(u32ChoiceWidth(c, nLang, bLit));
      const S32 xLabel = 290 + (292 - wLabel - wChoice) / 2;
      vSortRow(pBitmap, xLabel, xLabel + wLabel + 60, y, c, nLang, bLit);
      continue;
    }
    char ac[POINT_NAME] = "";
    T_NAV_vGetTwrPointName(&s.atSortedList[n], ac, sizeof ac, s.bInclWklnStartEnd);
    vItemRow(pBitmap, box, y, ac, bLit);
  }
  if (s.nPosition < 0 || static_cast<U32>(s.nPosition) >= s.nCount) return;
  T_NAV_EDIT_vDrawFooterBox(pBitmap);
  U32 u32Date = 0;
  POINT pt{};
  T_NAV_vGetTwrPointDateTime(&s.atSortedList[s.nPosition], &u32Date, &pt);
  T_NAV_EDIT_vDrawCreatedLine(pBitmap, NAV_EDIT_FOOTER_X, NAV_EDIT_CREATED_LINE_Y, u32Date, nLang);
  vMercatorLine(pBitmap, pt, s.ePosFormat, nLang);
}
