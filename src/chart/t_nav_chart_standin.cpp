// STAND-IN chart services; see the header.
#include "chart/t_nav_chart_standin.h"

#include <mutex>

#include "generated/keys/g_keys_nav.h"
#include "nav/t_nav_standin_log.h"

namespace {
std::mutex s_Lock;
T_CHART_NAV_STANDIN s{};

T_CHART_NAV_STANDIN sState() {
  std::lock_guard<std::mutex> guard(s_Lock);
  return s;
}
}  // namespace

void T_CHART_3D_vDrawRoduvade(BITMAP*, WINDOW_SPECIFICATION*) {}
void T_HTML_vDrawHtmlView(BITMAP*, WINDOW_SPECIFICATION*) {}
void T_CHART_vReRenderAll() { T_NAV_STANDIN_vNote("T_CHART_vReRenderAll"); }
void T_CHART_vCallRegisterChartSelectMenuItem() { T_NAV_STANDIN_vNote("T_CHART_vCallRegisterChartSelectMenuItem"); }
void T_CHART_vChartDeclutter() { T_NAV_STANDIN_vNote("T_CHART_vChartDeclutter"); }
U32 T_CHART_vGetPlotsmithMask(U32 u32Slot) { return u32Slot < 2 ? sState().au32PlotsmithMask[u32Slot] : 0; }
void T_CHART_INFO_vHandlePortInfoMenu(POINT ptCursorMM, double dLat, double dLon) {
  T_NAV_STANDIN_vNotef("T_CHART_INFO_vHandlePortInfoMenu", "%d %d %.5f %.5f", ptCursorMM.x, ptCursorMM.y, dLat, dLon);
}
void T_CHART_vChartDeclutterHandleZoom() { T_NAV_STANDIN_vNote("T_CHART_vChartDeclutterHandleZoom"); }
BOOLEAN T_NAV_INFO_bHandleKeys(const MSG_KEY_CHANGE*) { return FALSE; }

void T_CHART_vStandInSet(const T_CHART_NAV_STANDIN& sNew) {
  std::lock_guard<std::mutex> guard(s_Lock);
  s = sNew;
}
void T_CHART_vStandInReset() { T_CHART_vStandInSet(T_CHART_NAV_STANDIN{}); }
