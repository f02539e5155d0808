// STAND-IN: clearings counted.
#include "sonar_view/t_n_history_playback_standin.h"

#include <atomic>

namespace {
std::atomic<U32> s_u32Preparations{0};
}  // namespace

void T_N_HISTORY_vPrepareForPlayback() { ++s_u32Preparations; }

U32 T_N_HISTORY_u32StandInPreparations() { return s_u32Preparations.load(); }

void T_N_HISTORY_vStandInResetPreparations() { s_u32Preparations = 0; }
