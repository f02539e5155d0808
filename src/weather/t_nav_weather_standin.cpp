// STAND-IN weather predicates; see the header.
#include "weather/t_nav_weather_standin.h"

#include <atomic>

#include "nav/t_nav_standin_log.h"
#include "runtime/l_testreset.h"
#include "ui/u_view.h"

namespace {
std::atomic<BOOLEAN> s_bWeatherView{FALSE};
void vTestReset() { s_bWeatherView = FALSE; }
TEST_RESET(TEST_RESET_UI, vTestReset);
}  // namespace

BOOLEAN T_NAV_WEATHER_bIsMyWeatherCursorView() {
  const LAYER_ID eView = U_VIEW_eCurrentView();
  if (eView == XMWEATHER_VIEW_PRIORITY) return TRUE;
  return eView == CHART_PLUS_XMWEATHER_VIEW_PRIORITY && U_VIEW_eCurrentSplit() == SPLIT_RIGHT_WINDOW ? TRUE : FALSE;
}

void T_NAV_WEATHER_vHandleXMWeatherInfo() { T_NAV_STANDIN_vNote("T_NAV_WEATHER_vHandleXMWeatherInfo"); }

BOOLEAN T_NAV_WEATHER_bIsMyWeatherView() { return s_bWeatherView.load(); }
void T_NAV_WEATHER_vStandInSetWeatherView(BOOLEAN bShows) { s_bWeatherView = bShows; }
void T_NAV_WEATHER_vRenderWeatherNavOverlay(NAV_VIEW_INFO*) {
  T_NAV_STANDIN_vNote("T_NAV_WEATHER_vRenderWeatherNavOverlay");
}
