// STAND-IN chart task render control; see the header.
#include "chart/t_chart_task_standin.h"

#include <atomic>

#include "runtime/l_testreset.h"

namespace {
std::atomic<bool> s_bAbort{false};
std::atomic<U32> s_u32Checkpoints{0};

void vTestReset() {
  s_bAbort = false;
  s_u32Checkpoints = 0;
}
TEST_RESET(TEST_RESET_UI, vTestReset);
}  // namespace

BOOLEAN T_CHART_bAbortDetailedRender() { return s_bAbort ? TRUE : FALSE; }
BOOLEAN T_CHART_bCheckpointDetailed() {
  ++s_u32Checkpoints;
  return TRUE;
}
void T_CHART_vStandInSetAbort(BOOLEAN bAbort) { s_bAbort = bAbort != FALSE; }
U32 T_CHART_u32StandInCheckpoints() { return s_u32Checkpoints; }
