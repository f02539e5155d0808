// Stand-in for the view task's capture completion calls: counters only.
#include "ui/t_view_capture_standin.h"

#include <atomic>

namespace {
std::atomic<U32> s_u32Snapshot{0};
std::atomic<U32> s_u32DeleteAll{0};
std::atomic<U32> s_u32Delete{0};
std::atomic<U32> s_u32Recording{0};
std::atomic<U32> s_u32SetState{0};
std::atomic<SR_VIEW_STATE> s_eLastState{SR_VIEW_INIT};
}  // namespace

void T_VIEW_vSnapshotSaveComplete() { ++s_u32Snapshot; }
void T_VIEW_vRecordingSaveComplete() { ++s_u32Recording; }
void T_VIEW_vDeleteAllComplete() { ++s_u32DeleteAll; }
void T_VIEW_vDeleteComplete() { ++s_u32Delete; }
void T_VIEW_vSetSRViewState(SR_VIEW_STATE eNewViewState) {
  s_eLastState = eNewViewState;
  ++s_u32SetState;
}

T_VIEW_CAPTURE_CALLS T_VIEW_sStandInCaptureCalls() {
  return {s_u32Snapshot, s_u32DeleteAll, s_u32Delete, s_u32Recording, s_u32SetState, s_eLastState};
}

void T_VIEW_vStandInResetCaptureCalls() {
  s_u32Snapshot = 0;
  s_u32DeleteAll = 0;
  s_u32Delete = 0;
  s_u32Recording = 0;
  s_u32SetState = 0;
  s_eLastState = SR_VIEW_INIT;
}
