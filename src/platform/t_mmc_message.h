// Card message layer: the one line (or dialog) that reports the outcome of
// every card operation over all views, on layer 316, and the navigation
// import notice that uses the same layer. Writers are the card task, the
// recorder and the playback reader; the draw functions run in the view task.
// Status, file name and the registered flag change together under one lock,
// and the layer's registration and removal are sent under it, so that the
// flag and the view task's layer list never disagree.
#pragma once

#include <cstddef>

#include "runtime/l_types.h"
#include "ui/u_view.h"

// Outcome of the current card operation (the message layer's status).
enum SAVE_STATUS : S32 {
  SUCCESS = 1,
  FAILURE = 2,
  BUSY = 3,
  NO_MMC = 4,
  DELETING = 5,
  DELETED = 6,
  VUVEDADIS_WRITE_DISABLE = 7,
  BUSY_ENDFILL = 8,
  BUSY_ENDFILL_DONE = 9,
  MMC_FULL = 10,
  MMC_CREATE_ERROR = 11,
  MMC_WRITE_ERROR = 12,
  MMC_FILE_TOO_BIG = 13,
};

// The file name a message shows: at most 24 characters.
constexpr size_t T_MMC_MESSAGE_NAME_SIZE = 25;
// A message text: at most 64 characters.
constexpr size_t T_MMC_MESSAGE_TEXT_SIZE = 65;
// Rows of a snapshot, for the progress percentage.
constexpr U32 T_MMC_SNAPSHOT_ROWS = 480;
// Timings of the layer: a finished message goes after 3 s, the import
// notice after 10 s.
constexpr U32 T_MMC_MESSAGE_MILLIS = 2999;
constexpr U32 T_MMC_IMPORT_MESSAGE_MILLIS = 10000;

// Status, and the file name when pcFileName is not null (cut to 24
// characters), in one step.
void T_MMC_vSetMessage(SAVE_STATUS eStatus, const char* pcFileName);
void T_MMC_vSetStatus(SAVE_STATUS eStatus);
[[nodiscard]] SAVE_STATUS T_MMC_eGetStatus();
// The status becomes eTo only while it is eFrom; TRUE when it changed.
BOOLEAN T_MMC_bChangeStatus(SAVE_STATUS eFrom, SAVE_STATUS eTo);
// Puts the message layer up (once) and starts its time anew.
void T_MMC_vShowMessage();
// Status and name, then the layer, in one step.
void T_MMC_vShowMessageWith(SAVE_STATUS eStatus, const char* pcFileName);
// Takes the message layer down.
void T_MMC_vRemoveMessage();
[[nodiscard]] BOOLEAN T_MMC_bIsMessageShown();
// Snapshot rows done, for the "Saving" percentage.
void T_MMC_vSetLineCount(U32 u32Lines);
// Puts the import notice up for 10 s (in place of any message).
void T_MMC_vShowImportMessage();
[[nodiscard]] BOOLEAN T_MMC_bIsImportMessageShown();
// Back to the start state: BUSY, no name, nothing shown (task start).
void T_MMC_vResetMessage();

// Draw functions of layer 316 (view task).
void T_MMC_vDrawMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
void T_MMC_vDrawImportMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);

// The text of a status: the file name, snapshot rows done and the end-fill
// progress CTCU fill it in. Cut to the buffer.
void T_MMC_vFormatMessage(SAVE_STATUS eStatus, const char* pcFileName, U32 u32Lines, U32 u32Ctcu, char* pcText,
                          size_t nText);

// The text the layer shows for the current status and name.
void T_MMC_vGetMessageText(char* pcText, size_t nText);

// Test hook: the millisecond clock of the layer's time-outs (null: the
// kernel clock).
void T_MMC_vSetClock(U32 (*pfMillis)());
