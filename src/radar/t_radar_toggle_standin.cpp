// STAND-IN transmission toggles and standby message (see t_radar_toggle_standin.h).
#include "radar/t_radar_toggle_standin.h"

#include <atomic>

#include "generated/keys/g_keys_radar.h"
#include "runtime/l_testreset.h"

namespace {
std::atomic<BOOLEAN> s_bStandbyShown{FALSE};
std::atomic<BOOLEAN> s_bSimShown{FALSE};
}

void T_RADAR_vToggleStartTransmission() { H_KEY_vSetAt(KEY_CRXM, TRUE, P_NORMAL); }

void T_RADAR_vToggleStopTransmission() {
  H_KEY_vSetAt(KEY_CRXM, FALSE, P_NORMAL);
  H_KEY_vSetAt(KEY_CRXT, FALSE, P_NORMAL);
}

void T_RADAR_vToggleTimedTransmission() { H_KEY_vSetAt(KEY_CRXT, TRUE, P_NORMAL); }

void T_RADAR_vLoadStandbyMessageLayer(BOOLEAN bShow) { s_bStandbyShown = bShow; }

void T_RADAR_vLoadSimMessageLayer(BOOLEAN bShow) { s_bSimShown = bShow; }

BOOLEAN T_RADAR_bStandInStandbyShown() { return s_bStandbyShown.load(); }
BOOLEAN T_RADAR_bStandInSimShown() { return s_bSimShown.load(); }

void T_RADAR_vStandInResetToggles() {
  s_bStandbyShown = FALSE;
  s_bSimShown = FALSE;
}

TEST_RESET(TEST_RESET_UI, T_RADAR_vStandInResetToggles);
