// STAND-IN: the orientation angle from the settings, no 3-D renderer.
#include "chart/t_chart_overlay_standin.h"

#include <cmath>

#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "runtime/h_database.h"

namespace {

// An angle that is set, valid and a number.
bool bAngle(DB_KEY<float> key, float* pf) { return H_KEY_bRead(key, pf) && std::isfinite(*pf); }

}  // namespace

S32 T_CHART_s32GetChartOrientationAngle(BOOLEAN bCursorActive) {
  float f = 0.0f;
  if (bCursorActive) return bAngle(KEY_ICHH, &f) ? static_cast<S32>(f) : 0;
  U32 u32Orientation = 0;
  if (!H_DATABASE_bFetchU32(KEY_SCOR, &u32Orientation, nullptr)) return 0;
  if (u32Orientation == 1) {
    if (bAngle(KEY_IHDC, &f) || bAngle(KEY_IHDG, &f)) return static_cast<S32>(f);
  } else if (u32Orientation == 2) {
    if (bAngle(KEY_ITRK, &f)) return static_cast<S32>(f);
  }
  return 0;
}

BOOLEAN T_CHART_3D_bGetCopyOfActiveNVIAndDisplay(NAV_VIEW_INFO* pNVI, DISPLAY_3D* pDisplay) {
  (void)pNVI;
  (void)pDisplay;
  return FALSE;
}

void T_CHART_3D_vProjectPoint(POINT* pPoint, S32 nAltitude, const POINT* pptOffsetCenterMM,
                              const POINT* pptDataOrigin, const DISPLAY_3D* pDisplay) {
  (void)pPoint;
  (void)nAltitude;
  (void)pptOffsetCenterMM;
  (void)pptDataOrigin;
  (void)pDisplay;
}
