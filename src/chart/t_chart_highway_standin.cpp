// STAND-IN: the highway scale formulas and the 3-D view's custom colour.
#include "chart/t_chart_highway_standin.h"

#include "nav/t_nav_standin_log.h"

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

void T_CHART_vSetRoduvadeHighwayViewCustomColor(U32 u32Index) {
  T_NAV_STANDIN_vNotef("T_CHART_vSetRoduvadeHighwayViewCustomColor", "%u", u32Index);
}

void T_CHART_3D_vStandInReset() {
  while (T_CHART_3D_u32ViewStackDepth() > 0) (void)T_CHART_3D_pPop3DView();
}
