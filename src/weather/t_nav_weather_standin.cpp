// STAND-IN weather predicates; see the header.
#include "weather/t_nav_weather_standin.h"

#include "nav/t_nav_standin_log.h"
#include "ui/u_view.h"

BOOLEAN T_NAV_WEATHER_bIsMyWeatherCursorView() {
  const LAYER_ID eView = U_VIEW_eCurrentView();
  if (eView == XMWEATHER_VIEW_PRIORITY) return TRUE;
  return eView == CHART_PLUS_XMWEATHER_VIEW_PRIORITY && U_VIEW_eCurrentSplit() == SPLIT_RIGHT_WINDOW ? TRUE : FALSE;
}

void T_NAV_WEATHER_vHandleXMWeatherInfo() { T_NAV_STANDIN_vNote("T_NAV_WEATHER_vHandleXMWeatherInfo"); }
