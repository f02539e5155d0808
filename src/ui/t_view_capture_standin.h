// Stand-in for the view task's capture review: the completion calls the card
// task makes when a snapshot attempt, a recording or a deletion has ended,
// the review state the recorder sets when the card is full, and the message
// that announces a recording. The review screen is not built yet; each call
// only counts, so that tests can see it.
#pragma once

#include "runtime/l_mbox.h"
#include "runtime/l_types.h"

// States of the recording and snapshot review.
enum SR_VIEW_STATE : S32 {
  SR_VIEW_INIT = 0,
  SR_VIEW_THUMBNAILS = 1,
  SR_VIEW_FULLIMAGE = 2,
  SR_VIEW_RECORDING = 3,
  SR_VIEW_PLAYBACK = 4,
};

// CMD_ID_PING_START to the view task (TVUE) when a recording starts.
struct MSG_PING_VIEW_START {
  GENERIC_MESSAGE header;
  U32 u32StartDateTime;  // IDTM at the start
  U32 u32CardAvailableKB;
  U32 u32CardSizeKB;
  U8 u8DeviceNumber;  // card slot, 0 or 1
  char sFileName[8];  // folder name, R00001
};

// A snapshot attempt ended; captures are allowed again.
void T_VIEW_vSnapshotSaveComplete();
// A sonar recording was saved; captures are allowed again.
void T_VIEW_vRecordingSaveComplete();
// Deleting all images or all recordings ended; the capture search restarts.
void T_VIEW_vDeleteAllComplete();
// Deleting one capture ended.
void T_VIEW_vDeleteComplete();
// Changes the review state.
void T_VIEW_vSetSRViewState(SR_VIEW_STATE eNewViewState);

// Stand-in only: the calls so far, and their reset (tests).
struct T_VIEW_CAPTURE_CALLS {
  U32 u32SnapshotSaveComplete;
  U32 u32DeleteAllComplete;
  U32 u32DeleteComplete;
  U32 u32RecordingSaveComplete;
  U32 u32SetSRViewState;
  SR_VIEW_STATE eLastSRViewState;
};
[[nodiscard]] T_VIEW_CAPTURE_CALLS T_VIEW_sStandInCaptureCalls();
void T_VIEW_vStandInResetCaptureCalls();
