// The chart layer menus. The working lists are static (the menu task keeps
// pointing at a registered list): one set per variant and card, rebuilt by
// every registration before it is sent.
#include "nav/t_nav_layers.h"

#include <array>

#include "chart/t_chart_layer.h"
#include "chart/t_nav_chart_standin.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_ui.h"
#include "nav/t_nav_db.h"
#include "nav/t_nav_menu_ids.h"
#include "nav/t_nav_phrases.h"
#include "ui/u_convert.h"
#include "ui/u_menu.h"
#include "generated/phrases/g_phrases_t_nav_layers_phrases.h"

namespace {

constexpr U32 ROWS = NAV_PLOTSMITH_ROWS;
constexpr U32 ROW_SATELLITE_ONLY = 1;
constexpr U32 ROW_SATELLITE_LAND = 37;
constexpr U32 ROW_SATELLITE_CONTOUR = 38;
constexpr U32 CHART_SELECTION_SECOND_CARD = 4;

using namespace T_NAV_LAYERS_PHRASES;

static_assert(std::size(s_aLayerNames) == ROWS);

const MENU_NAME s_apDetail[] = {&s_aDetailBasic, &s_aDetailNavigation, &s_aDetailUnderwater, &s_aDetailAll,
                                &s_aDetailCustom};
const U32 s_au32Detail[] = {0, 1, 2, 3, 4};

constexpr MENU_LIMITS s_aTransparency[] = {{U_NONE, 0.0f, 100.0f, 10.0f}};

// A list of choices and their values.
struct LIST {
  std::array<MENU_NAME, ROWS + 2> apNames;
  std::array<U32, ROWS + 2> au32Values;
  U32 n;
  bool bSatelliteOnly;
  void vAdd(MENU_NAME p, U32 u32Value) {
    apNames[n] = p;
    au32Values[n++] = u32Value;
  }
};

// [variant: 0 main, 1 express][card]
LIST s_aBase[2][2];
LIST s_aOverlay[2][2];
BOOLEAN s_bRegisteredMainMenu = FALSE;
BOOLEAN s_bRegisteredExpressMenu = FALSE;

bool bOnCard(U32 u32Folders, U32 u32Card, U32 u32Row) {
  return U_CHART_GENERIC_bIsFolderOnCard(u32Folders, u32Card, u32Row) != FALSE;
}

void vBuildBase(LIST* l, U32 u32Folders, U32 u32Card) {
  l->n = 0;
  l->bSatelliteOnly = false;
  for (U32 row = 0; row < ROWS; ++row) {
    if (!bOnCard(u32Folders, u32Card, row)) continue;
    l->vAdd(&s_aLayerNames[row], row + 1);
    if (row == ROW_SATELLITE_ONLY) l->bSatelliteOnly = true;
  }
  if (!l->bSatelliteOnly || l->n == 0) return;
  // The aerial folder's other two presentations, after the first entry.
  for (U32 i = l->n; i-- > 1;) {
    l->apNames[i + 2] = l->apNames[i];
    l->au32Values[i + 2] = l->au32Values[i];
  }
  l->apNames[1] = &s_aLayerNames[ROW_SATELLITE_CONTOUR];
  l->au32Values[1] = ROW_SATELLITE_CONTOUR + 1;
  l->apNames[2] = &s_aLayerNames[ROW_SATELLITE_LAND];
  l->au32Values[2] = ROW_SATELLITE_LAND + 1;
  l->n += 2;
}

void vBuildOverlay(LIST* l, U32 u32Folders, U32 u32Card) {
  l->n = 0;
  l->bSatelliteOnly = false;
  l->vAdd(&NAV_TEXT::Off, 0);
  for (U32 row = 1; row < ROWS; ++row) {
    if (!bOnCard(u32Folders, u32Card, row)) continue;
    l->vAdd(&s_aLayerNames[row], row);
    if (row == ROW_SATELLITE_ONLY) l->bSatelliteOnly = true;
  }
}

U32 u32Read(FOURCHARID key, U32 u32Missing) {
  U32 u32 = 0;
  return nav_db::bU32(key, &u32) ? u32 : u32Missing;
}

void vRegisterBase(bool bExpress, const LIST& l) {
  if (bExpress) {
    (void)U_MENU_bRegisterHotSelectorMenu(&NAV_TEXT::Base_Layer, CHART_PLUS_CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW,
                                          nullptr, MENU_BASE_EXPRESS_PLOTSMITH, KEY_CARB, l.n,
                                          l.apNames.data(), l.au32Values.data(), M_BASIC);
  } else {
    (void)U_MENU_bRegisterMainSelectorMenu(&NAV_TEXT::Base_Layer, &NAV_TEXT::Chart_Tab, MENU_PLOTSMITH_BASE_LAYER_MENU,
                                           KEY_CCAB, l.n, l.apNames.data(), l.au32Values.data(), M_BASIC);
  }
}

void vRemoveBase(bool bExpress) {
  if (bExpress) {
    (void)U_MENU_bUnregisterHotMenuItem(&NAV_TEXT::Base_Layer, CHART_PLUS_CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW);
  } else {
    (void)U_MENU_bUnregisterMainMenuItem(&NAV_TEXT::Base_Layer, &NAV_TEXT::Chart_Tab);
  }
}

void vRegisterOverlay(bool bExpress, const LIST& l) {
  if (bExpress) {
    (void)U_MENU_bRegisterHotSelectorMenu(&NAV_TEXT::Overlay_Layer, CHART_PLUS_CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW,
                                          nullptr, MENU_OVERLAY_EXPRESS_PLOTSMITH, KEY_CARO, l.n,
                                          l.apNames.data(), l.au32Values.data(), M_BASIC);
    (void)U_MENU_bRegisterHotSliderMenu(&NAV_TEXT::Overlay_Transparency, CHART_PLUS_CHART_VIEW_PRIORITY,
                                        SPLIT_RIGHT_WINDOW, nullptr, MENU_TRANSPARENCY_EXPRESS_PLOTSMITH,
                                        KEY_CART, s_aTransparency, nullptr, nullptr, nullptr, M_BASIC);
  } else {
    (void)U_MENU_bRegisterMainSelectorMenu(&NAV_TEXT::Overlay_Layer, &NAV_TEXT::Chart_Tab,
                                           MENU_PLOTSMITH_OVERLAY_LAYER_MENU, KEY_CCAO, l.n, l.apNames.data(),
                                           l.au32Values.data(), M_BASIC);
    (void)U_MENU_bRegisterMainSliderMenu(&NAV_TEXT::Overlay_Transparency, &NAV_TEXT::Chart_Tab,
                                         MENU_PLOTSMITH_MAIN_TRANSPARENCY, KEY_CALT, s_aTransparency, nullptr,
                                         nullptr, nullptr, M_BASIC);
  }
}

void vRemoveOverlay(bool bExpress) {
  if (bExpress) {
    (void)U_MENU_bUnregisterHotMenuItem(&NAV_TEXT::Overlay_Transparency, CHART_PLUS_CHART_VIEW_PRIORITY,
                                        SPLIT_RIGHT_WINDOW);
    (void)U_MENU_bUnregisterHotMenuItem(&NAV_TEXT::Overlay_Layer, CHART_PLUS_CHART_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW);
  } else {
    (void)U_MENU_bUnregisterMainMenuItem(&NAV_TEXT::Overlay_Transparency, &NAV_TEXT::Chart_Tab);
    (void)U_MENU_bUnregisterMainMenuItem(&NAV_TEXT::Overlay_Layer, &NAV_TEXT::Chart_Tab);
  }
}

// A card's overlay list is worth a menu: two entries at least, and not only
// the aerial folder beside the base chart.
bool bOverlayUsable(const LIST& l, U32 u32Folders) { return l.n >= 2 && !(l.bSatelliteOnly && u32Folders == 2); }

}  // namespace

void T_NAV_vRegisterChartDetailMenuItem() {
  (void)U_MENU_bUnregisterMainMenuItem(&NAV_TEXT::Chart_Detail_Level, &NAV_TEXT::Chart_Tab);
  U32 u32Source = 0;
  if (nav_db::bU32(KEY_IPCS, &u32Source) && u32Source == CSM_FENWATER) {
    T_CHART_LAYER_vSetupCustomChartLayerMenu(FALSE);
    return;
  }
  const bool bCustom = T_CHART_LAYER_bIsCustomNeeded() != FALSE;
  (void)U_MENU_bRegisterMainSelectorMenu(&NAV_TEXT::Chart_Detail_Level, &NAV_TEXT::Chart_Tab, MENU_CHART_DETAIL_LEVEL,
                                         KEY_SCDL, bCustom ? 5 : 4, s_apDetail, s_au32Detail, M_BASIC);
  U32 u32Level = 0;
  T_CHART_LAYER_vSetupCustomChartLayerMenu(bCustom && nav_db::bU32(KEY_SCDL, &u32Level) && u32Level == 4 ? TRUE
                                                                                                              : FALSE);
}

void T_NAV_vRegisterBaseChartMenuItem(U32 TotalFoldersDevice0, U32 TotalFoldersDevice1, BOOLEAN Express_Menu) {
  const bool bExpress = Express_Menu != FALSE;
  // Whether the menu takes its list from the second card.
  const bool bSecond = bExpress ? u32Read(KEY_CACR, 0) == 1 : u32Read(KEY_SCSL, 0) == CHART_SELECTION_SECOND_CARD;
  LIST* aList = s_aBase[bExpress ? 1 : 0];
  if (TotalFoldersDevice0 != 0) {
    vBuildBase(&aList[0], TotalFoldersDevice0, 0);
    if (aList[0].n < 2) {
      vRemoveBase(bExpress);
    } else if (TotalFoldersDevice1 == 0 || !bSecond) {
      vRegisterBase(bExpress, aList[0]);
    }
  }
  if (TotalFoldersDevice1 != 0 && (TotalFoldersDevice0 == 0 || bSecond)) {
    // A second card that the menu does not use leaves the first card's item.
    vBuildBase(&aList[1], TotalFoldersDevice1, 1);
    if (aList[1].n < 2) {
      vRemoveBase(bExpress);
    } else {
      vRegisterBase(bExpress, aList[1]);
    }
  }
}

void T_NAV_vRegisterOverlayChartMenuItem(U32 TotalFoldersDevice0, U32 TotalFoldersDevice1, BOOLEAN Express_Menu) {
  const bool bExpress = Express_Menu != FALSE;
  // A card's chart-source state counts only as 0 or 1.
  const U32 u32Csd0 = u32Read(KEY_CSD0, 2), u32Csd1 = u32Read(KEY_CSD1, 2);
  const bool bFirstOff = u32Csd0 == 0, bSecondOn = u32Csd1 == 1;
  const bool bMayUseFirst = bExpress ? !(bSecondOn && (u32Read(KEY_CACR, 0) == 1 || bFirstOff))
                                     : !(u32Read(KEY_SCSL, 0) == CHART_SELECTION_SECOND_CARD || (bFirstOff && bSecondOn));
  BOOLEAN& bFlag = bExpress ? s_bRegisteredExpressMenu : s_bRegisteredMainMenu;
  LIST* aList = s_aOverlay[bExpress ? 1 : 0];
  if (TotalFoldersDevice0 != 0) {
    vBuildOverlay(&aList[0], TotalFoldersDevice0, 0);
    if (!bOverlayUsable(aList[0], TotalFoldersDevice0) || !bMayUseFirst) {
      vRemoveOverlay(bExpress);
      bFlag = FALSE;
    } else {
      vRegisterOverlay(bExpress, aList[0]);
      bFlag = TRUE;
    }
  }
  if (TotalFoldersDevice1 != 0 && !bFlag) {
    vBuildOverlay(&aList[1], TotalFoldersDevice1, 1);
    if (bOverlayUsable(aList[1], TotalFoldersDevice1) && !bMayUseFirst) {
      vRegisterOverlay(bExpress, aList[1]);
    } else {
      vRemoveOverlay(bExpress);
    }
  }
}

BOOLEAN T_NAV_bLayerMainMenuRegistered() { return s_bRegisteredMainMenu; }
BOOLEAN T_NAV_bLayerExpressMenuRegistered() { return s_bRegisteredExpressMenu; }

void T_NAV_vLayerMenusRemoved(BOOLEAN bMain, BOOLEAN bExpress) {
  if (bMain) s_bRegisteredMainMenu = FALSE;
  if (bExpress) s_bRegisteredExpressMenu = FALSE;
}

const char* T_NAV_pcPlotsmithLayerName(U32 u32Row) { return u32Row < ROWS ? s_aLayerNames[u32Row][0] : ""; }
