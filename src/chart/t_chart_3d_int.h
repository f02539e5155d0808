// The 3-D chart task's state, shared by its modules (t_chart_3d.cpp: the
// task, mail and datasets; t_chart_3d_frame.cpp: tile choice and frames;
// t_chart_3d_draw.cpp: what other tasks call). Only the task writes it,
// except the fields marked otherwise.
#pragma once

#include <atomic>

#include "chart/t_chart_3d.h"
#include "runtime/l_timer.h"

namespace chart3d {

struct STATE {
  BOOLEAN bShutdown;
  // Read by the view task without the lock: a torn value costs one frame.
  std::atomic<BOOLEAN> b3DDataAvailable;
  std::atomic<BOOLEAN> bActiveBufferValid;  // written under mutex 42
  std::atomic<BOOLEAN> bFreezeLayer;        // the freeze request's when the task does not run
  BOOLEAN bRenderInProgress;
  BOOLEAN bReload;
  BOOLEAN bGuiActivity;
  U32 u32IterTile;
  S32 nLastCenterTile;
  S32 nTaskPriority;
  TIMER_INFO* pRenderTimer;
  TIMER_INFO* pCursorTimer;
  bool bRenderTimerRunning;
  // The card directory.
  CHART_3D_DIR_ENTRY aDirectory[CHART_3D_DIRECTORY_SIZE];
  U32 u32Charts;
  CHART_3D_DIR_ENTRY* pCurrent;
  // The tile sets.
  U32 au32DrawOrder[64];
  S32 nDrawOrder;
  S32 anLastTiles[64];
  S32 nLastNumTiles;
  // Counters for tests and the benchmark (read by other threads).
  std::atomic<U32> u32TilesLoaded;
  std::atomic<U32> u32PhotosUsed;
  std::atomic<U32> u32Frames;
  S32 nLastLoadedTile;
};
extern STATE g_S;

// The frame pair and the copies of the frame on screen (mutex 42).
extern U32 g_au32FrontBuffer[];
extern U32 g_au32BackBuffer[];
extern NAV_VIEW_INFO g_ActiveNVI;
extern DISPLAY_3D g_ActiveDisplay;

// Ends the pass (any mail that changes the picture).
inline void vEndPass() { g_S.bRenderInProgress = FALSE; }
// The frame on screen no longer fits the settings.
void vInvalidateFrame();
// Releases the last tile set from the renderer's cache and forgets it.
void vKickLastTiles();
// The dataset and its texture-link file closed, its tile table cleared and
// its tiles released; no current chart.
void vCloseDataset();
// x folded across the date line.
[[nodiscard]] S32 s32Wrap(S64 x);

}  // namespace chart3d
