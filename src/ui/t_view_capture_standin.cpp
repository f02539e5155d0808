// Stand-in for the view task's capture completion calls: counters only.
#include "ui/t_view_capture_standin.h"

#include <atomic>

namespace {
std::atomic<U32> s_u32Snapshot{0};
std::atomic<U32> s_u32DeleteAll{0};
std::atomic<U32> s_u32Delete{0};
}  // namespace

void T_VIEW_vSnapshotSaveComplete() { ++s_u32Snapshot; }
void T_VIEW_vDeleteAllComplete() { ++s_u32DeleteAll; }
void T_VIEW_vDeleteComplete() { ++s_u32Delete; }

T_VIEW_CAPTURE_CALLS T_VIEW_sStandInCaptureCalls() { return {s_u32Snapshot, s_u32DeleteAll, s_u32Delete}; }

void T_VIEW_vStandInResetCaptureCalls() {
  s_u32Snapshot = 0;
  s_u32DeleteAll = 0;
  s_u32Delete = 0;
}
