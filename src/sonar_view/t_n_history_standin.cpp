// STAND-IN: the history task keeps no windows yet, so the automatic lower
// range is the one in CSLD, and the columns the processing task adds are
// counted rather than drawn.
#include "sonar_view/t_n_history_standin.h"

#include <atomic>
#include <mutex>

#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "runtime/h_database.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "sonar/t_n_ping.h"
#include "sonar_view/t_n_history_tsu.h"

namespace {
std::atomic<BOOLEAN> s_bEnableShortTxPing{TRUE};
std::mutex s_Lock;
T_N_HISTORY_STANDIN_LOG s_Log{};
}  // namespace

void T_N_HISTORY_vMain() {
  // No windows to build; with the column stores ready the processing task
  // may start.
  T_N_HISTORY_vResetColumnStores();
  (void)L_SEMA_Signal(SEMA_TNHIST_WAIT);
  L_TASK_vPlaceholderMain(HISTORYTASK);
}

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

void T_N_HISTORY_vAddColumns(U32 u32NumColumns, U8 Beam, U8) {
  std::lock_guard<std::mutex> guard(s_Lock);
  ++s_Log.u32AddCalls;
  if (Beam < 6) s_Log.au32Columns[Beam] += u32NumColumns;
}

void T_N_HISTORY_vSetReverseScroll(BOOLEAN bReverseScroll, BOOLEAN bEndFill) {
  std::lock_guard<std::mutex> guard(s_Lock);
  ++s_Log.u32ReverseCalls;
  s_Log.bReverseScroll = bReverseScroll;
  s_Log.bEndFill = bEndFill;
}

T_N_HISTORY_STANDIN_LOG T_N_HISTORY_sStandinLog() {
  std::lock_guard<std::mutex> guard(s_Lock);
  return s_Log;
}

void T_N_HISTORY_vResetStandinLog() {
  std::lock_guard<std::mutex> guard(s_Lock);
  s_Log = {};
}
