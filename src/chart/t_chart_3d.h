// 3-D chart task (mailbox 40, key TC3D): renders the bird's-eye view over
// the chart vendor's terrain datasets found on the cards -- the dataset under
// the view centre, up to 64 of its tiles around it nearest first, one new
// tile loaded per frame -- through the GPU renderer into a pair of CPU frame
// buffers that carry the highway overlay over the colour key. The view task
// never waits for it: the bird's-eye layer's draw function copies the last
// finished frame, or draws the highway view while no 3-D data can be shown.
// Also the image toolkit's set-up at boot and the screen dump of the 3-D plane.
#pragma once

#include "chart/u_chart_3d_view.h"
#include "generated/g_cmd_id.h"
#include "nav/t_nav_overlay.h"
#include "runtime/l_mbox.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"
#include "ui/u_view.h"

// The 3-D task's renderer as other tasks copy it.
using DISPLAY_3D = tsDisplay;

// CMD_ID_FREEZE_3D_LAYER
struct MSG_FREEZE_3D_LAYER {
  GENERIC_MESSAGE header;
  BOOLEAN bFreeze;
};

// A rectangle of Mercator metres.
typedef struct {
  S32 s32South;
  S32 s32West;
  S32 s32North;
  S32 s32East;
} BOX_BOUNDS;

// A 3-D dataset found on a card: its bounds (Mercator metres), its origin
// once loaded, the descriptor's full path (a pool block the entry owns) and
// the card slot.
typedef struct tag_CHART_3D_DIR_ENTRY {
  BOX_BOUNDS sChartBounds;
  POINT ptOrigin;
  char* filename;
  S32 nDevice;
} CHART_3D_DIR_ENTRY;

constexpr U32 CHART_3D_DIRECTORY_SIZE = 64;
constexpr S32 CHART_3D_DATASET_TILES = 16384;
// Vertices one refined tile may bring.
constexpr S32 CHART_3D_MESH_VERTICES = 12384;
// Map and photo sizes the task's buffers hold.
constexpr S32 CHART_3D_MAP_SIZE = 512;
constexpr S32 CHART_3D_SMALL_PHOTO = 256;

// ---- entry points for other tasks ----
void T_CHART_3D_vMain();
// The bird's-eye layer's draw function (view task).
void T_CHART_3D_vDrawRoduvade(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
// Copies of the view info and renderer of the frame on screen, under mutex
// 42; TRUE while that frame is valid.
[[nodiscard]] BOOLEAN T_CHART_3D_bGetCopyOfActiveNVIAndDisplay(NAV_VIEW_INFO* pNVI, DISPLAY_3D* pDisplay);
// The open dataset's tile bounds (absolute Mercator metres), under mutex 45;
// the array stays the task's and changes with the next dataset.
void T_CHART_3D_vGetTilesInCurrentDataset(BOX_BOUNDS** ppBounds, S32* pnCount);
// Stops (TRUE) or resumes (FALSE) the rendering; returns once the task has
// taken the request (at once when the task does not run).
void T_CHART_3D_vToggleDisplayUpdateFreeze(BOOLEAN bFreeze);
// The 800 x 480 RGB565 picture of the 3-D plane (768,000 bytes); the buffer
// is left as it is when the plane cannot be opened.
void T_CHART_3D_vDumpActiveDisplayBuffer(U32* pu32Buffer);
// The image toolkit's set-up at boot and its end.
void T_CHART_3D_vInitImageToolkit();
void T_CHART_3D_vShutdownImageToolkit();
// The tile's map of the type into u8pMap (CHART_3D_MAP_SIZE squared bytes);
// FALSE, the map untouched, when the tile has none or it would not fit.
[[nodiscard]] BOOLEAN T_CHART_3D_bReadTexture(U32 u32TileIndex, U32 u32Type, U8* u8pMap);
void T_CHART_3D_vReadTexture(U32 u32TileIndex, U32 u32Type, U8* u8pMap);
// The tile's shade and height maps fused into a 512 x 512 RGB565 texture.
void T_CHART_3D_vFuseShadeHeight(U32 u32TileIndex, U8* u8pImage);
// The terrain colours (256 x 256 RGB565 by height and shade byte).
[[nodiscard]] const U16* T_CHART_3D_pu16ColorMap();

// ---- the task's steps (tests drive them directly) ----
void T_CHART_3D_vInit();
// One cycle of the main loop: a render pass or the idle step.
void T_CHART_3D_vCycle();
// Reads the view and chooses the dataset and tiles (the cycle's start);
// TRUE when a render pass can run.
[[nodiscard]] BOOLEAN T_CHART_3D_bPrepareView(NAV_VIEW_INFO* pNVI);
void T_CHART_3D_vHandleMail();
void T_CHART_3D_vHandleMessage(GENERIC_MESSAGE* pMsg);
void T_CHART_3D_vSetup3dCharts();
[[nodiscard]] BOOLEAN T_CHART_3D_bNewRoduvadeRender(NAV_VIEW_INFO* pNVI);
void T_CHART_3D_vUpdateDamView(NAV_VIEW_INFO* pNVI);
[[nodiscard]] S32 T_CHART_3D_nFindWaterHeight(NAV_VIEW_INFO* pNVI, S32 dx, S32 dy);
void T_CHART_3D_vRenderFrame(NAV_VIEW_INFO* pNVI);
void T_CHART_3D_vChartLoading(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);

// ---- what tests look at (the task's thread, or while it does not run;
// the counters may be read from any thread) ----
typedef struct {
  U32 u32Charts;               // directory entries
  S32 nCurrentChart;           // directory index of the open dataset, -1 none
  BOOLEAN b3DDataAvailable;
  BOOLEAN bActiveBufferValid;
  BOOLEAN bRenderInProgress;
  BOOLEAN bReload;
  BOOLEAN bFreezeLayer;
  BOOLEAN bGuiActivity;
  BOOLEAN bShutdown;
  U32 u32IterTile;
  S32 nDrawOrder;              // tiles in the draw order
  U32 au32DrawOrder[64];
  S32 nLastLoadedTile;         // the tile loaded last, -1 none
  U32 u32TilesLoaded;          // tiles loaded, textured and uploaded since the reset
  U32 u32PhotosUsed;           // of them with their photo
  U32 u32Frames;               // frames finished
} CHART_3D_STATUS;
[[nodiscard]] CHART_3D_STATUS T_CHART_3D_sStatus();
[[nodiscard]] const CHART_3D_DIR_ENTRY* T_CHART_3D_pDirEntry(U32 u32Index);
// The fused texture of the tile last loaded.
[[nodiscard]] const U16* T_CHART_3D_pu16LastTexture();
// Frames finished and tiles loaded so far (any thread).
[[nodiscard]] U32 T_CHART_3D_u32Frames();
[[nodiscard]] U32 T_CHART_3D_u32TilesLoaded();
