// Column decisions of the processing task: whether a beam's ping adds history
// columns at all, how many (the scroll speed SSSP gives a beam speed / 5
// columns per ping over time, doubled beyond 50 m and sped up in fast
// playback), and the duplication that keeps the beams of an uneven ping
// sequence scrolling together. Runs in the processing task's thread.
#include "generated/g_tasks.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "runtime/system_state.h"
#include "sonar/t_n_process_int.h"
#include "sonar_view/t_n_history.h"

namespace {

constexpr U32 DEFAULT_SCROLL_SPEED = 5;
constexpr U32 COLUMNS_DIVISOR = 5;  // speed / 5 columns per ping
constexpr float DOUBLE_SPEED_DEPTH_M = 50.0f;
constexpr U32 TRANSDUCER_455_DOWN = 15;

// The source may be shown: this unit pings, or another unit's pings of it are
// selected.
bool bSourceOn(NET_SOURCE_TYPE eSource) {
  return g_sProcess.bSonarEnabled || (g_sProcess.u32SonarNetworkElementSelect & (1u << eSource)) != 0;
}

}  // namespace

U8 T_N_PROCESS_u8CurrentTransducer() { return static_cast<U8>(H_KEY_tStored(KEY_YST1, 0)); }

BOOLEAN bCheckAddColumns(BEAM Beam, U8, U8) {
  const bool b2D =
      Beam <= BEAM_200 || (Beam == BEAM_IMAGING_LEFT && T_N_PROCESS_u8CurrentTransducer() == TRANSDUCER_455_DOWN);
  if (b2D) return H_KEY_tStored(KEY_YST1, 0) != 0 && bSourceOn(SONAR_SOURCE_2D) ? TRUE : FALSE;
  const auto bBeam2Rule = [] { return H_KEY_tStored(KEY_YST3, 0) != 0 && bSourceOn(SONAR_SOURCE_FK); };
  if (Beam == BEAM_IMAGING_LEFT) return bBeam2Rule() ? TRUE : FALSE;
  if (Beam == BEAM_IMAGING_RIGHT) {
    if (H_KEY_tStored(KEY_YST2, 0) != 0 && bSourceOn(SONAR_SOURCE_PK)) return TRUE;
    return bBeam2Rule() ? TRUE : FALSE;
  }
  return FALSE;
}

void vAddNewColumns(U32, BEAM Beam, U8 u8Transducer) {
  PROCESS_TASK_STATE& s = g_sProcess;
  if (Beam >= SONAR_BEAMS) return;
  U32 u32Speed = DEFAULT_SCROLL_SPEED;
  (void)H_DATABASE_bFetchU32(KEY_SSSP, &u32Speed);
  if (s.u32SystemState == STATE_PLAYBACK) {
    if (s.u32PlaybackMode == PLAYBACK_MODE_4XFORWARD || s.u32PlaybackMode == PLAYBACK_MODE_4XREVERSE) u32Speed *= 4;
    if (s.u32PlaybackMode == PLAYBACK_MODE_2XFORWARD || s.u32PlaybackMode == PLAYBACK_MODE_2XREVERSE) u32Speed *= 2;
  }
  if (s.fCurrentDepth > DOUBLE_SPEED_DEPTH_M) u32Speed *= 2;
  if (u32Speed != s.s_u32ChartSpeed) {
    for (U32 b = 0; b < SONAR_BEAMS; ++b) s.su32PingCnt[b] = s.su32ColumnCnt[b] = 0;
    s.s_u32ChartSpeed = u32Speed;
  }
  const U32 u32Product = u32Speed * ++s.su32PingCnt[Beam];
  // Whole columns owed so far less those given: never negative.
  const U32 u32New = u32Product / COLUMNS_DIVISOR - s.su32ColumnCnt[Beam];
  if (u32New > 0) {
    if (u32Product % COLUMNS_DIVISOR == 0) {
      s.su32PingCnt[Beam] = s.su32ColumnCnt[Beam] = 0;
    } else {
      s.su32ColumnCnt[Beam] += u32New;
    }
    T_N_HISTORY_vAddColumns(u32New, Beam, u8Transducer);
  }
  if (!s.bJiggingModeOn) vDuplicatePingSequence(Beam, static_cast<int>(u32New), u8Transducer);
}

void vDuplicatePingSequence(BEAM Beam, int iNewColumns, U8 u8Transducer) {
  PROCESS_TASK_STATE& s = g_sProcess;
  if (Beam >= SONAR_BEAMS) return;
  if (s.bSequenceStarted && Beam < s.PreviousSequenceBeam) ++s.u32SequenceCount;
  s.bSequenceStarted = TRUE;
  s.PreviousSequenceBeam = Beam;
  if (s.u32SequenceCount == 0) s.bBeamSeq1[Beam] = TRUE;
  if (s.u32SequenceCount == 1) s.bBeamSeq2[Beam] = TRUE;
  if (s.u32SequenceCount < 2) return;
  // A beam that pinged in one of the last two cycles only is given the
  // columns again, so that it keeps pace with the others.
  for (U8 b = 0; b < SONAR_BEAMS; ++b) {
    if (s.bBeamSeq1[b] != s.bBeamSeq2[b]) T_N_HISTORY_vAddColumns(static_cast<U32>(iNewColumns), b, u8Transducer);
  }
  for (U32 b = 0; b < SONAR_BEAMS; ++b) s.bBeamSeq1[b] = s.bBeamSeq2[b] = FALSE;
  s.u32SequenceCount = 0;
  s.bBeamSeq1[Beam] = TRUE;
}
