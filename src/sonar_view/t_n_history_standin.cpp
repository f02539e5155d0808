// STAND-IN: the history task keeps no windows yet, so the automatic lower
// range is the one in CSLD.
#include "sonar_view/t_n_history_standin.h"

#include <atomic>

#include "runtime/h_database.h"
#include "sonar/t_n_ping.h"

namespace {
std::atomic<BOOLEAN> s_bEnableShortTxPing{TRUE};
}  // namespace

float T_N_HISTORY_fGetLowerRangeForDisplay() {
  float f = 0.0f;
  UNIT_TYPE eUnits = H_DATABASE_CurrentUnits(D_DEPTH);
  if (eUnits == U_NONE) eUnits = U_FEET;
  if (H_DATABASE_bFetchFloat(MAKE_FCID("YSLD"), &f) && !T_N_PING_bAutoDepthRange(f, eUnits)) return f;
  return H_DATABASE_bFetchFloat(MAKE_FCID("CSLD"), &f) ? f : 10.0f;
}

void T_N_HISTORY_vEnableShortTransmit(BOOLEAN bEnable) { s_bEnableShortTxPing.store(bEnable); }

BOOLEAN T_N_HISTORY_bReverseScrollForMode(U32 u32PlaybackMode, BOOLEAN bReverseScroll) {
  if ((u32PlaybackMode >= PLAYBACK_MODE_4XREVERSE && u32PlaybackMode <= PLAYBACK_MODE_REVERSE_SLOW) ||
      u32PlaybackMode == PLAYBACK_MODE_END_FILL) {
    return TRUE;
  }
  if ((u32PlaybackMode >= PLAYBACK_MODE_FORWARD_SLOW && u32PlaybackMode <= PLAYBACK_MODE_4XFORWARD) ||
      u32PlaybackMode == PLAYBACK_MODE_STOP) {
    return FALSE;
  }
  return bReverseScroll;
}
