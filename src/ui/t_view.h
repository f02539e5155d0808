// The view task: the only task that composes frames. It keeps the layers that
// other tasks register (u_view.h), picks the current view, and on request
// draws the view's panes and the overlays over it into an idle display buffer
// for the display driver. The functions below may be called from any task
// unless said otherwise.
#pragma once

#include "runtime/l_types.h"
#include "ui/u_view.h"

// Task entry (task 5, mailbox 5); never returns.
void T_VIEW_vMain();

// Asks for a frame at once: cancels an ordinary frame in progress and runs the
// view task at raised priority until the expedited frame is done.
void T_VIEW_vRequestExpeditedViewUpdate();
// TRUE when the frame being drawn has been cancelled; long draw functions poll
// it and return early.
[[nodiscard]] BOOLEAN T_VIEW_bViewUpdateCancelled();
// TRUE when the current view changed after the frame began.
[[nodiscard]] BOOLEAN T_VIEW_bViewChangedWhileRendering();
// Frames begun since the previous call (dropped ones included); resets it.
[[nodiscard]] S32 T_VIEW_s32RefreshesSinceLastRequest();
// Writes the layer to CVEW (priority 2) and flags the frame in progress as
// changed and cancelled.
void T_VIEW_vSetBackgroundLayer(LAYER_ID layer);
// Makes the layer the current view when it is a registered, shown view; else
// writes NO_VIEW_PRIORITY.
void T_VIEW_vSetSpcifiedBackgroundLayer(LAYER_ID layerindex);
// The view whose name in the current language, upper-cased, equals the text;
// its display key is set TRUE. UNKNOWN_VIEW when none matches.
[[nodiscard]] LAYER_ID T_VIEW_GetSelectableView(const char* selectableView);
// TRUE when a registration with this id is in the layer list, shown or not.
[[nodiscard]] BOOLEAN T_VIEW_bIsLayerActive(LAYER_ID TargeLayer);

// Split geometry for a screen s32ViewWidth wide split at s32PositionPercent of
// (width - 160): the panes' widths and clip edges, the divider between them.
[[nodiscard]] S32 T_VIEW_s32SplitViewLeftWidth(S32 s32ViewWidth, S32 s32PositionPercent);
[[nodiscard]] S32 T_VIEW_s32SplitViewRightWidth(S32 s32ViewWidth, S32 s32PositionPercent);
[[nodiscard]] S32 T_VIEW_s32SplitViewClipLeft(S32 s32ViewWidth, S32 s32PositionPercent, SPLIT_WINDOW_TYPE eSplit);
[[nodiscard]] S32 T_VIEW_s32SplitViewClipRight(S32 s32ViewWidth, S32 s32PositionPercent, SPLIT_WINDOW_TYPE eSplit);

// Freezes (TRUE) or releases (FALSE) the picture on screen; while frozen only
// the alarm and card-message layers are redrawn over it every 500 ms. Runs in
// the view task's thread (its freeze timer belongs to it).
void T_VIEW_vToggleDisplayUpdateFreeze(BOOLEAN bFreeze);
// The frozen picture while the display is frozen, else null (view task).
[[nodiscard]] BOOLEAN T_VIEW_bDisplayFrozen();
[[nodiscard]] BITMAP* T_VIEW_pFrozenBitmap();

// CMD_ID_SET_VIEW: a GENERIC_MESSAGE followed by the view to make current.
typedef struct tag_MSG_SET_VIEW {
  GENERIC_MESSAGE header;
  LAYER_ID eView;
} MSG_SET_VIEW;

// Minimum time between the starts of two paced frames.
constexpr TICKS T_VIEW_FRAME_INTERVAL_MS = 100;
// Colour-table entries of the view task's own drawing.
constexpr U32 T_VIEW_COLOR_BACKGROUND = 34;
constexpr U32 T_VIEW_COLOR_DIVIDER_OUTER = 128;
constexpr U32 T_VIEW_COLOR_DIVIDER_INNER = 131;
constexpr U32 T_VIEW_COLOR_DIM = 128;

// The task's loop pieces, run in the view task; tests drive them directly.
void T_VIEW_vInitialize();
void T_VIEW_vHandleMessage(GENERIC_MESSAGE* pMsg);
void T_VIEW_vHandleFrameRequest();
void T_VIEW_vHandleFrameTimer();
void T_VIEW_vHandleRefreshDisplay();
// Draws the current view and its overlays into the bitmap (the frame without
// taking, showing or freeing its buffer).
void T_VIEW_vComposeFrame(BITMAP* pBitmap);
// When the last frame began (monotonic milliseconds), for tests of the pacing.
[[nodiscard]] TICKS T_VIEW_tLastFrameStart();

// Tests only: the view task's state as at process start; the task has ended.
void T_VIEW_vTestReset();
