// Screen capture and the snapshot and recording review (view 71), as other
// tasks reach them. The review itself lives in the view task; the calls here
// that change it (state changes, the express-menu actions, a capture) post a
// request to the view task's mailbox and return, so the review's state is
// only ever touched in the view task's thread. The completion markers the
// card task calls only set flags that the next review frame acts on.
#pragma once

#include "runtime/l_mbox.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"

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

// Requests to the view task's review (CMD_ID_REVIEW_REQUEST, mailbox 5).
enum T_VIEW_REVIEW_REQUEST : U32 {
  REVIEW_REQUEST_SET_STATE = 0,
  REVIEW_REQUEST_TOGGLE_RECORDING = 1,
  REVIEW_REQUEST_STOP_PLAYBACK = 2,
  REVIEW_REQUEST_DELETE_CURRENT = 3,
  REVIEW_REQUEST_DELETE_ALL_IMAGES = 4,
  REVIEW_REQUEST_DELETE_ALL_RECORDINGS = 5,
  REVIEW_REQUEST_SCREEN_CAPTURE = 6,
};
struct MSG_REVIEW_REQUEST {
  GENERIC_MESSAGE header;
  T_VIEW_REVIEW_REQUEST eRequest;
  SR_VIEW_STATE eState;  // REVIEW_REQUEST_SET_STATE only
};

// Completion markers of the card task.
// A snapshot attempt ended; captures are allowed again and the review shows
// the new picture first.
void T_VIEW_vSnapshotSaveComplete();
// A sonar recording was saved; captures are allowed again.
void T_VIEW_vRecordingSaveComplete();
// Deleting all images or all recordings ended; the capture search restarts.
void T_VIEW_vDeleteAllComplete();
// Deleting one capture ended.
void T_VIEW_vDeleteComplete();

// Changes the review state (the recorder ends a recording with it when the
// card is full).
void T_VIEW_vSetSRViewState(SR_VIEW_STATE eNewViewState);
// Takes a snapshot as MARK does while snapshots are on.
void T_VIEW_vScreenCapture();
// Express-menu actions (menu task).
void T_VIEW_vToggleRecordingState();
void T_VIEW_vStopPlayback();
void T_VIEW_vDeleteCurrentImage();
void T_VIEW_vDeleteAllImages();
void T_VIEW_vDeleteAllRecordings();

// Loads a stored picture (sName, any extension: its .PNG is read) into a
// full-screen bitmap; with *ppBitmap null, one is made over an idle display
// buffer. The card task signals sema when the picture is drawn. FALSE, with
// a bitmap made here given back and *ppBitmap null, when nothing was sent.
// The caller owns the bitmap and returns its buffer and header.
[[nodiscard]] BOOLEAN T_VIEW_bRequestSnapshotImage(BITMAP** ppBitmap, const char* sName, SEMA sema);
// A full-screen bitmap header over an idle display buffer, or null when none
// is idle; the caller draws into it and returns both.
[[nodiscard]] BITMAP* T_VIEW_pCreateXMWeatherImageBitmap();
// The review's frame, for the chart's snapshot preview.
void T_VIEW_vDrawSnapshotPreviewBorder(BITMAP* pBitmap);
