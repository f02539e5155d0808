// STAND-IN for the radar services: the view tests read CVEW and CVAS, tuning
// follows the system state, and manual tune flips CRMT. No radar is driven.
#include "radar/t_radar_standin.h"

#include <atomic>

#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_radar.h"
#include "generated/keys/g_keys_ui.h"
#include "runtime/h_key.h"
#include "runtime/l_sema.h"

namespace {
constexpr S32 RADAR_VIEW = 65;
constexpr S32 RADAR_SPLIT_VIEW = 66;
constexpr U32 STATE_NORMAL_RUN = 3;
std::atomic<U32> s_u32CursorUpdates{0};
}  // namespace

BOOLEAN T_RADAR_bIsMyRadarView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit) {
  const S32 s32View = (eView == UNKNOWN_VIEW) ? H_KEY_tGet(KEY_CVEW, NO_VIEW_PRIORITY) : eView;
  const S32 s32Split = (eSplit == UNKNOWN_SPLIT) ? H_KEY_tGet(KEY_CVAS, NO_SPLIT_WINDOW) : eSplit;
  return (s32View == RADAR_VIEW || (s32View == RADAR_SPLIT_VIEW && s32Split == SPLIT_RIGHT_WINDOW)) ? TRUE : FALSE;
}

BOOLEAN T_RADAR_bHandleTune() {
  if (H_KEY_tGet(KEY_CCST, 0) == STATE_NORMAL_RUN) return TRUE;
  (void)L_SEMA_Signal(SEMA_KEYCLICK_BAD);
  return FALSE;
}

void T_RADAR_vHandleManualTune() {
  const BOOLEAN bOn = H_KEY_tGet(KEY_CRMT, FALSE) ? FALSE : TRUE;
  H_KEY_vSetAt(KEY_CRMT, bOn, P_NORMAL);
  if (bOn) (void)L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

BOOLEAN T_RADAR_bIsMyRadarInfoView(LAYER_ID eView) {
  const S32 s32View = (eView == UNKNOWN_VIEW) ? H_KEY_tGet(KEY_CVEW, NO_VIEW_PRIORITY) : eView;
  if (s32View == RADAR_VIEW) return TRUE;
  return (s32View == RADAR_SPLIT_VIEW && H_KEY_tGet(KEY_CVAS, NO_SPLIT_WINDOW) == SPLIT_RIGHT_WINDOW) ? TRUE
                                                                                                          : FALSE;
}

BOOLEAN T_RADAR_bIsMyRadarSplitView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit) {
  const S32 s32View = (eView == UNKNOWN_VIEW) ? H_KEY_tGet(KEY_CVEW, NO_VIEW_PRIORITY) : eView;
  const S32 s32Split = (eSplit == UNKNOWN_SPLIT) ? H_KEY_tGet(KEY_CVAS, NO_SPLIT_WINDOW) : eSplit;
  return (s32View == RADAR_SPLIT_VIEW && s32Split == SPLIT_RIGHT_WINDOW) ? TRUE : FALSE;
}

U32 T_RADAR_vDrawReadoutInfoBox(BITMAP*, S32, S32) { return 0; }

void T_RADAR_vUpdateCursorPosition() { ++s_u32CursorUpdates; }
U32 T_RADAR_u32StandInCursorUpdates() { return s_u32CursorUpdates; }
void T_RADAR_vStandInReset() { s_u32CursorUpdates = 0; }
