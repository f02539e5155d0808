// STAND-IN for the radar services: the view tests read CVEW and CVAS, tuning
// follows the system state, and manual tune flips CRMT. No radar is driven.
#include "radar/t_radar_standin.h"

#include <atomic>

#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_radar.h"
#include "generated/keys/g_keys_ui.h"
#include "runtime/h_database.h"
#include "runtime/l_sema.h"

namespace {
constexpr S32 RADAR_VIEW = 65;
constexpr S32 RADAR_SPLIT_VIEW = 66;
constexpr S32 STATE_NORMAL_RUN = 3;
std::atomic<U32> s_u32CursorUpdates{0};

S32 s32Fetch(FOURCHARID id, S32 s32Default) {
  S32 s32 = s32Default;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchS32(id, &s32, &bValid) || !bValid) return s32Default;
  return s32;
}
}  // namespace

BOOLEAN T_RADAR_bIsMyRadarView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit) {
  const S32 s32View = (eView == UNKNOWN_VIEW) ? s32Fetch(KEY_CVEW, NO_VIEW_PRIORITY) : eView;
  const S32 s32Split = (eSplit == UNKNOWN_SPLIT) ? s32Fetch(KEY_CVAS, NO_SPLIT_WINDOW) : eSplit;
  return (s32View == RADAR_VIEW || (s32View == RADAR_SPLIT_VIEW && s32Split == SPLIT_RIGHT_WINDOW)) ? TRUE : FALSE;
}

BOOLEAN T_RADAR_bHandleTune() {
  if (s32Fetch(KEY_CCST, 0) == STATE_NORMAL_RUN) return TRUE;
  (void)L_SEMA_Signal(SEMA_KEYCLICK_BAD);
  return FALSE;
}

void T_RADAR_vHandleManualTune() {
  BOOLEAN bOn = FALSE;
  BOOLEAN bValid = FALSE;
  (void)H_DATABASE_bFetchBoolean(KEY_CRMT, &bOn, &bValid);
  bOn = (bValid && bOn) ? FALSE : TRUE;
  (void)H_DATABASE_bUpdateValueBoolean(KEY_CRMT, bOn, P_NORMAL);
  if (bOn) (void)L_SEMA_Signal(SEMA_KEYCLICK_GOOD);
}

BOOLEAN T_RADAR_bIsMyRadarInfoView(LAYER_ID eView) {
  const S32 s32View = (eView == UNKNOWN_VIEW) ? s32Fetch(KEY_CVEW, NO_VIEW_PRIORITY) : eView;
  if (s32View == RADAR_VIEW) return TRUE;
  return (s32View == RADAR_SPLIT_VIEW && s32Fetch(KEY_CVAS, NO_SPLIT_WINDOW) == SPLIT_RIGHT_WINDOW) ? TRUE
                                                                                                          : FALSE;
}

BOOLEAN T_RADAR_bIsMyRadarSplitView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit) {
  const S32 s32View = (eView == UNKNOWN_VIEW) ? s32Fetch(KEY_CVEW, NO_VIEW_PRIORITY) : eView;
  const S32 s32Split = (eSplit == UNKNOWN_SPLIT) ? s32Fetch(KEY_CVAS, NO_SPLIT_WINDOW) : eSplit;
  return (s32View == RADAR_SPLIT_VIEW && s32Split == SPLIT_RIGHT_WINDOW) ? TRUE : FALSE;
}

U32 T_RADAR_vDrawReadoutInfoBox(BITMAP*, S32, S32) { return 0; }

void T_RADAR_vUpdateCursorPosition() { ++s_u32CursorUpdates; }
U32 T_RADAR_u32StandInCursorUpdates() { return s_u32CursorUpdates; }
void T_RADAR_vStandInReset() { s_u32CursorUpdates = 0; }
