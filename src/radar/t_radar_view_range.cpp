// The radar view's range: the screen scale at the current range and position,
// and the zoom keys' stepping of CRRG through the model's ranges.
#include "radar/t_radar_view_range.h"

#include <atomic>
#include <cmath>

#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_radar.h"
#include "runtime/h_database.h"
#include "runtime/h_key.h"
#include "runtime/l_sema.h"

namespace {

// The range of the radar picture; the view task writes it, readouts may read it.
std::atomic<float> s_fRadarRangeInNM{0.125f};

// The range in CRRG when it is set, valid and a usable range.
bool bReadRange(float* pfRange) {
  float f = 0.0f;
  if (!H_KEY_bRead(KEY_CRRG, &f) || !std::isfinite(f) || !(f > 0.0f)) return false;
  *pfRange = f;
  return true;
}

}  // namespace

float T_RADAR_fCalcPixelsPerMM() {
  float fLat = 0.0f, fLon = 0.0f;
  if (!H_KEY_bRead(KEY_ILTD, &fLat) || !H_KEY_bRead(KEY_ILND, &fLon)) {
    fLat = 0.0f;
    fLon = 0.0f;
  }
  float fRange = s_fRadarRangeInNM.load();
  if (bReadRange(&fRange)) s_fRadarRangeInNM.store(fRange);
  return U_RADAR_fPixelsPerMetre(fLat, fLon, fRange);
}

float T_RADAR_fRadarRangeInNM() { return s_fRadarRangeInNM.load(); }

RADAR_ZOOM T_RADAR_eHandleZoomKey(U32 u32Key) {
  float fRange = 0.0f, fNew = 0.0f;
  const RADAR_ZOOM e = bReadRange(&fRange) ? U_RADAR_eZoomRange(u32Key, fRange, H_KEY_tGet(KEY_SRMC), &fNew)
                                           : RADAR_ZOOM::REFUSED;
  if (e == RADAR_ZOOM::CHANGED) {
    (void)H_DATABASE_bUpdateEverythingFloat(KEY_CRRG, fNew, P_NORMAL, D_FLOAT, nullptr, DB_NEVER_TIMES_OUT);
  }
  (void)L_SEMA_Signal(e == RADAR_ZOOM::REFUSED ? SEMA_KEYCLICK_BAD : SEMA_KEYCLICK_GOOD);
  return e;
}

void T_RADAR_vResetViewRange() { s_fRadarRangeInNM.store(0.125f); }
