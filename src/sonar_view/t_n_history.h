// History task (task 30 HISTORYTASK, mailbox 31 under TSMG) and the sonar
// picture it owns: the three sonar windows of the current view with their
// history bitmaps, beams and displayed depth ranges, the per-beam records, and
// the column pipeline that the processing task runs in its own thread to
// colour each processed ping into those bitmaps. The view task's renderers
// read the records under RES_S_INFO and copy the bitmaps with the two copy
// operations below; the ping task asks for the lower range it must reach.
#pragma once

#include <atomic>

#include "runtime/color.h"
#include "runtime/l_types.h"
#include "sonar/s_fishid.h"
#include "sonar/s_grayscale.h"
#include "sonar/s_sonar_types.h"
#include "sonar_view/s_tsu.h"
#include "sonar_view/t_n_history_color.h"
#include "ui/g_types.h"
#include "ui/u_convert.h"
#include "ui/u_view.h"

constexpr U32 SONAR_WINDOWS = 3;
constexpr U32 SONAR_VIEW_BEAMS = 6;  // beams 0 to 3 and the composites 4 and 5
// Storage of each history bitmap; a window uses 800 x 480 or 480 x 800 of it.
constexpr U32 HISTORY_BUFFER_WIDTH = 820;
constexpr U32 HISTORY_BUFFER_HEIGHT = 480;
constexpr U32 HISTORY_LONG_SIDE = 800;
constexpr U32 HISTORY_SHORT_SIDE = 480;

// A window's history: a ring of pixels_wide columns, the next one to write at
// u16NextFreeColumn, guarded by the mutex Resource (RES_HISTORY).
struct SONAR_HISTORY {
  BITMAP* pBmp;
  U16 u16NextFreeColumn;
  MUTEX Resource;
};

struct SONAR_WINDOW {
  BEAM Beam;  // BEAM_NONE: the window shows nothing
  SONAR_HISTORY ScreenHistory;
  BOOLEAN bTriggerTotalScreenUpdate;  // redraw whole from the column store
  BOOLEAN bManualDepthRange;
  float fUpperDisplayedMetres;
  float fLowerDisplayedMetres;
  U32 u32UpperDigits;  // the two edges in whole display units
  U32 u32LowerDigits;
  U32 u32UpperSample;  // and in 26 us samples
  U32 u32LowerSample;
  U32 u32HistoryHeight;  // pixels along the depth axis
  U32 u32DepthRangeLookback;
  BOOLEAN bVerticalScroll;  // 480 wide and 800 high, depth across
};

enum QUAD_LAYOUT : U32 {
  QUAD_LAYOUT_VERTICAL = 0,
  QUAD_LAYOUT_HORIZONTAL = 1,
  QUAD_LAYOUT_3_PANE_FLAT = 2,
  QUAD_LAYOUT_3_PANE_SLANTED = 3,
};

enum SIDE_BEAM_VIEW : U32 {
  SIDE_BEAM_LEFT = 1,
  SIDE_BEAM_RIGHT = 2,
  SIDE_BEAM_BOTH = 3,
};

struct SONAR_VIEW_INFO {
  SONAR_WINDOW Window[SONAR_WINDOWS];
  BEAM NowscanBeam;
  U32 u32NowscanWidth;
  U32 u32DepthLines;
  U32 u32ZoomLevel;  // 0 to 3: zoom factor 2, 4, 6 or 8
  U32 u32ChartSpeed;
  POST_PROCESS_MODE BottomView;
  UNIT_TYPE unitsDepth;
  float fMinDepthRangeDifference;  // metres
  BOOLEAN bFishID;
  BOOLEAN bColorIntensityBar;
  BOOLEAN bBottomLockZoom;
  float fBottomRange;  // metres
  QUAD_LAYOUT eQuadLayout;
};

// The colour a member beam's pixel takes in its composite picture, from its
// own colour, its depth in samples and the column's noise flag.
typedef COLOR BLENDING_FUNCTION(COLOR OriginalColor, U32 u32DepthInSamples, BOOLEAN bNoiseTooHigh);

struct BEAM_INFO {
  BOOLEAN bPinging;
  BEAM beamBlend;  // the composite this beam is drawn into; BEAM_NONE none
  BOOLEAN bFishListDirty;
  BLENDING_FUNCTION* pfBlend;
  SONAR_WINDOW* pMain;
  SONAR_WINDOW* pZoom;
  FULL_SCREEN_TSU* pTSUStore;  // beams 0 to 3
  FISH_TARGET_LIST FishList;
  FISH_TARGET_HISTORY FishHistory;
  S8 s8Gain;
};

// The Plumbscope zoom window: a magnified copy of the picture around the
// cursor. The view task builds and draws it; bForceUpdate is also set by the
// history task when the colouring changes.
typedef struct tag_FK_ZOOM_WINDOW_TYPE {
  BOOLEAN bActive;
  std::atomic<BOOLEAN> bForceUpdate;
  S32 s32Width;      // of the pane's picture area
  S32 s32Height;     // top - top offset - bottom
  S32 s32LeftEdge;   // the pane's left, right of the readout column
  S32 s32RightEdge;
  S32 s32TopEdge;    // the largest row
  S32 s32TopOffset;  // rows at the top left out of s32Height
  S32 s32BottomEdge;
  S32 s32ZoomWidth;  // of the magnified picture
  S32 s32ZoomHeight;
  S32 s32ZoomFactor;  // 0, 2, 4 or 6
  POINT ptWindow;     // lower-left corner of the magnified picture
  POINT ptCursor;     // the cursor it was built for
  BITMAP* pBitmap;    // s32ZoomWidth x s32ZoomHeight over a 320 x 240 buffer
  LAYER_ID eView;
  const GRAYSCALE_TABLE* pGrayScaleTable;
} FK_ZOOM_WINDOW_TYPE;

// The records, guarded by RES_S_INFO (the bitmaps' columns by RES_HISTORY).
extern SONAR_VIEW_INFO SonarViewInfo;
extern BEAM_INFO s_sBeamInfo[SONAR_VIEW_BEAMS];
extern FK_ZOOM_WINDOW_TYPE PkZoomWin;
// The history bitmaps exist (set once at the task's start).
extern std::atomic<BOOLEAN> gbSonarWindowsSetup;

// Task entry; after CMD_ID_SHUTDOWN it only releases the mail that arrives.
void T_N_HISTORY_vMain();

// The processing task's call after each ping of a beam: u32NumColumns new
// columns (u8Transducer is not used). Runs in the caller's thread.
void T_N_HISTORY_vAddColumns(U32 u32NumColumns, U8 Beam, U8 u8Transducer);

// The lower range, metres, the ping task must cover: YSLD when manual, else
// the automatic range of window 0. Lock-free.
[[nodiscard]] float T_N_HISTORY_fGetLowerRangeForDisplay();

// Marks all three windows for a redraw from the column store (RES_S_INFO).
void vTriggerAllTotalScreenUpdate();

// Column primitives, each under the history's mutex. U and L are pixel rows
// counted from the bottom of the bitmap (U >= L).
void vDrawColumnInHistory(const COLOR* pNewColumn, SONAR_HISTORY* pHistory, U32 u32UpperPixel, U32 u32LowerPixel);
void vDuplicateColumnInHistory(SONAR_HISTORY* pHistory, U32 u32UpperPixel, U32 u32LowerPixel);
void vClearColumnInHistory(const SONAR_HISTORY* pHistory, U32 u32UpperPixel, U32 u32LowerPixel);
void vAdvanceHistory(SONAR_HISTORY* pHistory);

// Copies the w newest columns of a history, full height, to the target so
// that the newest lands at column x and older ones to its left. A width of 0
// or x < w - 1 is a fatal error.
void vCopyHistoryToBitmap(const BITMAP* pBmp, const SONAR_HISTORY* pHistory, U32 u32DestinationWidthInPixels,
                          U32 u32XOffset);
// Copies a window pixel by pixel, unscaled, into the target region between
// the shallow, newest corner and the deep, oldest one (y counts upwards);
// stops when the frame is cancelled.
void vCopyHistoryToBitmapGeneric(const BITMAP* pBmp, const SONAR_WINDOW* pWindow, const POINT* pDeepOldest,
                                 const POINT* pShallowYoungest);
