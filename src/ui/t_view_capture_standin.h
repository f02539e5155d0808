// Stand-in for the view task's capture review: the completion calls the card
// task makes when a snapshot attempt or a deletion has ended. The review
// screen is not built yet; each call only counts, so that tests can see it.
#pragma once

#include "runtime/l_types.h"

// A snapshot attempt ended; captures are allowed again.
void T_VIEW_vSnapshotSaveComplete();
// Deleting all images or all recordings ended; the capture search restarts.
void T_VIEW_vDeleteAllComplete();
// Deleting one capture ended.
void T_VIEW_vDeleteComplete();

// Stand-in only: the calls so far, and their reset (tests).
struct T_VIEW_CAPTURE_CALLS {
  U32 u32SnapshotSaveComplete;
  U32 u32DeleteAllComplete;
  U32 u32DeleteComplete;
};
[[nodiscard]] T_VIEW_CAPTURE_CALLS T_VIEW_sStandInCaptureCalls();
void T_VIEW_vStandInResetCaptureCalls();
