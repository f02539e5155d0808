// The menu items that come with layer registrations: a view's entry in the
// "Views" tab of the main menu, and the two split controls ("Active Side",
// "Split Position") in the express menu of each pane of a split view. Run in
// the view task while it files or removes a registration.
#include "generated/keys/g_keys_ui.h"
#include "t_view_list.h"
#include "ui/g_icon.h"
#include "ui/u_convert.h"
#include "ui/u_menu.h"
#include "generated/phrases/g_phrases_t_view_menus_phrases.h"

namespace {

// Places of the split controls in the global order of menu items.
constexpr MENU_PRIORITY MENU_SELECT_ACTIVE_SIDE = static_cast<MENU_PRIORITY>(19);
constexpr MENU_PRIORITY MENU_SET_SPLIT_LOCATION = static_cast<MENU_PRIORITY>(20);

using namespace T_VIEW_MENUS_PHRASES;

const MENU_NAME s_apVisibility[] = {&s_apcHidden, &s_apcVisible};
const U32 s_au32Visibility[] = {0, 1};
const MENU_NAME s_apSides[] = {&s_apcLeft, &s_apcRight};
const U32 s_au32Sides[] = {SPLIT_LEFT_WINDOW, SPLIT_RIGHT_WINDOW};
// Split position in percent of (screen width - 160), no unit.
const MENU_LIMITS s_splitLimits = {U_NONE, 20.0f, 80.0f, 10.0f};

// A view's name is the text table of its display key.
MENU_NAME pName(const LAYER_ITEM* pItem) { return reinterpret_cast<MENU_NAME>(pItem->pString); }

}  // namespace

PHRASE* T_VIEW_pViewsTabName() { return &s_apcViews; }

void T_VIEW_vRegisterViewsMenuItem(const LAYER_ITEM* pItem) {
  (void)U_MENU_bRegisterMainSelectorMenu(pName(pItem), &s_apcViews, static_cast<MENU_PRIORITY>(pItem->layer),
                                         pItem->fcidDisplay, 2, s_apVisibility, s_au32Visibility, M_BASIC);
}

void T_VIEW_vUnregisterViewsMenuItem(const LAYER_ITEM* pItem) {
  (void)U_MENU_bUnregisterMainMenuItem(pName(pItem), &s_apcViews);
}

void T_VIEW_vRegisterSplitMenus(LAYER_ID layer, SPLIT_WINDOW_TYPE eSplit, FOURCHARID fcidSplitControl) {
  (void)U_MENU_bRegisterExpressMenu(layer, eSplit);
  (void)U_MENU_bRegisterHotSelectorMenu(&s_apcActiveSide, layer, eSplit, &select_active_side, MENU_SELECT_ACTIVE_SIDE,
                                        KEY_CVAS, 2, s_apSides, s_au32Sides, M_BASIC);
  (void)U_MENU_bRegisterHotSliderMenu(&s_apcSplitPosition, layer, eSplit, &adjust_screen_size,
                                      MENU_SET_SPLIT_LOCATION, fcidSplitControl, &s_splitLimits, &s_apcLeft,
                                      &s_apcRight, nullptr, M_BASIC);
}

void T_VIEW_vUnregisterSplitMenus(LAYER_ID layer, SPLIT_WINDOW_TYPE eSplit) {
  (void)U_MENU_bUnregisterHotMenuItem(&s_apcSplitPosition, layer, eSplit);
  (void)U_MENU_bUnregisterHotMenuItem(&s_apcActiveSide, layer, eSplit);
}
