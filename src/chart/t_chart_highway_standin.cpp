// STAND-IN: the highway scale formulas; no 3-D renderer.
#include "chart/t_chart_highway_standin.h"

#include <atomic>

#include "nav/t_nav_standin_log.h"
#include "platform/u_reset.h"
#include "runtime/runtime_error.h"

namespace {

constexpr U32 STACK_DEPTH = 3;
// The renderer's working copies; only the view task draws, one frame at a time.
NAV_VIEW_INFO s_aStack[STACK_DEPTH];
std::atomic<U32> s_u32Depth{0};

}  // namespace

S32 T_CHART_nCalculateHighwayEyeOffsetMM(S32 nChartScale) {
  const S32 n = nChartScale - 6;
  return (n >= 0 && n <= 30) ? (S32{1} << n) : 0;
}

S32 T_CHART_nCalculateHighwayPixelsPerMMM(S32 nChartScale) {
  const S32 n = 32 - nChartScale;
  if (n < 0 || n > 31) return 0;
  const S64 v = S64{11} << n;
  return v <= 0x7FFFFFFF ? static_cast<S32>(v) : 0;
}

BOOLEAN T_CHART_3D_bIn3DView(const POINT*, U32, const NAV_VIEW_INFO*) { return FALSE; }

BOOLEAN T_CHART_3D_bClipLineTo3DView(POINT*, POINT*, const GP_ROTCONTEXT*, const NAV_VIEW_INFO*) { return FALSE; }

NAV_VIEW_INFO* T_CHART_3D_pPush3DView() {
  const U32 n = s_u32Depth.load();
  if (n >= STACK_DEPTH) {
    ERROR_error(__FILE__, __LINE__, "3D View Stack Overflow");
    U_RESET_vReset();
  }
  s_u32Depth.store(n + 1);
  return &s_aStack[n];
}

void T_CHART_3D_vUpdate3DView(NAV_VIEW_INFO*) {}

NAV_VIEW_INFO* T_CHART_3D_pPop3DView() {
  const U32 n = s_u32Depth.load();
  if (n == 0) {
    ERROR_error(__FILE__, __LINE__, "3D View Stack Underflow");
    U_RESET_vReset();
  }
  s_u32Depth.store(n - 1);
  return &s_aStack[n - 1];
}

void T_CHART_vSetRoduvadeHighwayViewCustomColor(U32 u32Index) {
  T_NAV_STANDIN_vNotef("T_CHART_vSetRoduvadeHighwayViewCustomColor", "%u", u32Index);
}

U32 T_CHART_3D_u32StandInDepth() { return s_u32Depth.load(); }
void T_CHART_3D_vStandInReset() { s_u32Depth.store(0); }
