// STAND-IN view predicates: fixed lists of view numbers.
#include "nav/t_nav_view_standin.h"

#include <algorithm>
#include <array>

namespace {

constexpr std::array<LAYER_ID, 10> s_aChartViews = {
    CHART_VIEW_PRIORITY,         CHART_PLUS_CHART_VIEW_PRIORITY,      CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY,
    CHART_PLUS_2D_VIEW_PRIORITY, CHART_PLUS_PLUMBSCOPE_VIEW_PRIORITY, CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY,
    RADAR_PLUS_CHART_VIEW_PRIORITY, CHART_PLUS_DOWNRIGGER_VIEW_PRIORITY, XMWEATHER_VIEW_PRIORITY,
    CHART_PLUS_XMWEATHER_VIEW_PRIORITY};

LAYER_ID eResolve(LAYER_ID eView) { return eView == UNKNOWN_VIEW ? U_VIEW_eCurrentView() : eView; }

}  // namespace

BOOLEAN T_NAV_bIsMyChartView(LAYER_ID eView) {
  const LAYER_ID e = eResolve(eView);
  return std::find(s_aChartViews.begin(), s_aChartViews.end(), e) != s_aChartViews.end() ? TRUE : FALSE;
}

BOOLEAN T_NAV_bIsMyBirdsEyeView(LAYER_ID eView) {
  const LAYER_ID e = eResolve(eView);
  return e == BIRDS_EYE_VIEW_PRIORITY || e == CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY ? TRUE : FALSE;
}
