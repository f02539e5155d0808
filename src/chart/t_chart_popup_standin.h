// STAND-IN record of the pop-up chart requests, for the navigation
// manager's tests until they look at the drawn pop-up chart: each request is
// noted with its centre and item list. Removed when those tests switch.
#pragma once

#include "chart/t_chart_popup.h"
#include "ui/g_types.h"

// Notes a request (the list ends at the first 0xFFFF).
void T_CHART_vPopupStandInNote(const POINT* pptCenter, const U16* pu16Items);

// The requests so far (the last centre and list, the list without its
// terminator, at most CHART_POPUP_STANDIN_ITEMS entries kept) and their
// reset (also after every test).
constexpr U32 CHART_POPUP_STANDIN_ITEMS = 4096;
struct T_CHART_POPUP_CALLS {
  U32 u32Draws;
  POINT ptLastCenter;
  U32 u32LastCount;
  U16 au16LastItems[CHART_POPUP_STANDIN_ITEMS];
};
[[nodiscard]] T_CHART_POPUP_CALLS T_CHART_sPopupStandInCalls();
void T_CHART_vPopupStandInReset();
