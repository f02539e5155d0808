// 3-D chart task: start-up, the main loop, mail, the card directory of 3-D
// datasets and the dataset's loading; see t_chart_3d.h.
//
// Design: one thread (CHART3DTASK) that owns the terrain engine, the
// renderer and its GPU context. A cycle reads the view (position, cursor,
// heading, scale, window) and either runs a render pass or idles: the idle
// step waits up to one second on the mailbox semaphore 32. A pass renders
// frames one after another, polling semaphore 32 (mail) and 139 (the pass's
// one-second timer) between them; while frozen or after a frame drawn during
// cursor activity it waits on the list 32, 140 (end of cursor activity),
// 139. Any mail that changes the picture ends the pass, so the next cycle
// reads the view anew. The card search waits for the chart task's card
// set-up (semaphore 141) first. A freeze request is sent with an
// acknowledgement semaphore, so its sender knows the task has taken it.
#include "chart/t_chart_3d.h"

#include <pthread.h>

#include <algorithm>
#include <cstring>

#include "chart/t_chart_3d_int.h"
#include "chart/t_chart_3d_tiles.h"
#include "imagery/dam_engine_standin.h"
#include "chart/t_chart_highway.h"
#include "chart/t_chart_readb.h"
#include "chart/u_chart_3d_gl.h"
#include "chart/u_chart_3d_soft.h"
#include "chartlib/gr_rotcontext.h"
#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "generated/keys/g_keys_chart.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_ui.h"
#include "nav/t_nav_view.h"
#include "platform/dd_lcd_gl.h"
#include "platform/u_file.h"
#include "platform/u_reset.h"
#include "runtime/h_database.h"
#include "runtime/h_key.h"
#include "runtime/h_memory.h"
#include "runtime/l_fs.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_testreset.h"
#include "runtime/runtime_error.h"
#include "ui/g_types.h"
#include "ui/t_view.h"

namespace chart3d {

STATE g_S{};

}  // namespace chart3d

using namespace chart3d;

namespace {

constexpr TICKS IDLE_WAIT_MS = 1000;
constexpr TICKS PASS_MS = 1000;
constexpr TICKS CURSOR_MS = 500;
constexpr TICKS SETUP_POLL_MS = 1000;
constexpr S64 MAX_Y = 15433198;
constexpr size_t NAME_SIZE = 127;

constexpr SEMA s_aWaitList[] = {SEMA_MBOX_CHART3D, SEMA_TIMER_CHART3D_CURSOR, SEMA_TIMER_CHART3D_RENDER, 0};

// The engine's working memory and block cache.
alignas(16) U8 s_u8DamLibBuffer[1048576];
alignas(16) U8 s_u8BlockCache[16777216];
// The renderer's initial vertex buffers.
tsTVertex s_TransformVertices[6];
tsVertex s_ScreenVertices[6];

// The dataset tile table (mutex 45).
S32 s_DatasetTiles[CHART_3D_DATASET_TILES];
BOX_BOUNDS s_DatasetTileBounds[CHART_3D_DATASET_TILES];
S32 s_nDatasetTileCount = 0;

void vResetForTest() {
  for (CHART_3D_DIR_ENTRY& e : g_S.aDirectory) {
    if (e.filename != nullptr) H_MEMORY_vFree(e.filename);
  }
  g_S.bShutdown = FALSE;
  g_S.b3DDataAvailable = FALSE;
  g_S.bActiveBufferValid = FALSE;
  g_S.bFreezeLayer = FALSE;
  g_S.bRenderInProgress = FALSE;
  g_S.bReload = FALSE;
  g_S.bGuiActivity = FALSE;
  g_S.u32IterTile = 0;
  g_S.nLastCenterTile = -1;
  g_S.nTaskPriority = 0;
  g_S.pRenderTimer = nullptr;
  g_S.pCursorTimer = nullptr;
  g_S.bRenderTimerRunning = false;
  for (CHART_3D_DIR_ENTRY& e : g_S.aDirectory) e = CHART_3D_DIR_ENTRY{};
  g_S.u32Charts = 0;
  g_S.pCurrent = nullptr;
  g_S.nDrawOrder = 0;
  g_S.nLastNumTiles = 0;
  g_S.u32TilesLoaded = 0;
  g_S.u32PhotosUsed = 0;
  g_S.u32Frames = 0;
  g_S.nLastLoadedTile = -1;
  s_nDatasetTileCount = 0;
  g_ActiveNVI = NAV_VIEW_INFO{};
  g_ActiveDisplay = DISPLAY_3D{};
}
// Before the pools are reset: the directory's names are pool blocks.
TEST_RESET(TEST_RESET_UI, vResetForTest);

// Semaphore s was signalled (and is taken).
bool bPoll(SEMA s) { return L_SEMA_WaitTicks(s, 0) == lsSUCCESS; }

void vClearDatasetTileExtents() {
  L_MUTEX_GUARD lock(RES_DAMTILES);
  s_nDatasetTileCount = 0;
}

// The tile bounds of the dataset just opened, absolute Mercator metres.
void vLoadDatasetTileExtents(const CHART_3D_DIR_ENTRY& e) {
  L_MUTEX_GUARD lock(RES_DAMTILES);
  const DamRect r{static_cast<double>(e.sChartBounds.s32West), static_cast<double>(e.sChartBounds.s32South),
                  static_cast<double>(e.sChartBounds.s32East), static_cast<double>(e.sChartBounds.s32North)};
  s_nDatasetTileCount = GetTilesInRect(&r, DAM_ABSOLUTE, s_DatasetTiles, CHART_3D_DATASET_TILES);
  for (S32 i = 0; i < s_nDatasetTileCount; ++i) {
    DamRect t{};
    (void)GetTileExtents(s_DatasetTiles[i], &t);
    BOX_BOUNDS& b = s_DatasetTileBounds[i];
    b.s32West = s32Wrap(static_cast<S64>(t.west) + e.ptOrigin.x);
    b.s32East = s32Wrap(static_cast<S64>(t.east) + e.ptOrigin.x);
    b.s32North = static_cast<S32>(static_cast<S64>(t.north) + e.ptOrigin.y);
    b.s32South = static_cast<S32>(static_cast<S64>(t.south) + e.ptOrigin.y);
  }
}

// Opens the entry's dataset and texture links; the data path then leads to
// its tiles. FALSE, everything closed, when either cannot be opened.
bool bLoadDataset(CHART_3D_DIR_ENTRY& e) {
  const S32 nDataset = OpenDataset(e.filename);
  char acLinks[NAME_SIZE];
  const size_t n = std::strlen(e.filename);
  // The index is the descriptor's name with the extension D2T. A name that
  // would not fit its buffer leaves the dataset without photos.
  S32 nLinks = 1;
  CloseTextureLinkFile();
  if (n >= 3 && n < NAME_SIZE) {
    std::memcpy(acLinks, e.filename, n - 3);
    std::memcpy(acLinks + n - 3, "D2T", 4);
    nLinks = OpenTextureLinkFile(acLinks);
  }
  char acPath[DAM_PATH_SIZE];
  GetDataPath(acPath, sizeof acPath);
  const size_t nPath = std::strlen(acPath);
  if (nDataset != 0 && nLinks != 0 && nPath + 3 < DAM_PATH_SIZE) {
    double x = 0.0, y = 0.0;
    GetDatasetOrigin(&x, &y);
    e.ptOrigin = POINT{static_cast<S32>(x), static_cast<S32>(y)};
    std::memcpy(acPath + nPath, "3D/", 4);
    SetDataPath(acPath);
    return true;
  }
  vCloseDataset();
  return false;
}

// The entry holding the point strictly inside its bounds: the current one
// first, else the first in directory order; the dataset is opened when it
// changes. Null when none holds it or the new one fails to open.
CHART_3D_DIR_ENTRY* pGetCurrentChart(POINT pt) {
  const auto bHolds = [pt](const CHART_3D_DIR_ENTRY& e) {
    const BOX_BOUNDS& b = e.sChartBounds;
    return b.s32West < pt.x && pt.x < b.s32East && b.s32South < pt.y && pt.y < b.s32North;
  };
  if (g_S.pCurrent != nullptr && bHolds(*g_S.pCurrent)) return g_S.pCurrent;
  CHART_3D_DIR_ENTRY* pFound = nullptr;
  for (U32 i = 0; i < g_S.u32Charts && pFound == nullptr; ++i) {
    if (bHolds(g_S.aDirectory[i])) pFound = &g_S.aDirectory[i];
  }
  if (pFound == nullptr) {
    vCloseDataset();
    return nullptr;
  }
  if (!bLoadDataset(*pFound)) return nullptr;
  vLoadDatasetTileExtents(*pFound);
  g_S.pCurrent = pFound;
  return pFound;
}

void vForgetCharts() {
  g_S.u32Charts = 0;
  vCloseDataset();
  for (CHART_3D_DIR_ENTRY& e : g_S.aDirectory) {
    if (e.filename != nullptr) H_MEMORY_vFree(e.filename);
    e = CHART_3D_DIR_ENTRY{};
  }
}

// The descriptors in one card slot's chart folder, in directory order, until
// the directory is full.
void vScanSlot(U32 u32Slot) {
  char* pcDevice = U_FILE_psCreateDeviceName("mmc", u32Slot);
  char* pcFolder = pcDevice != nullptr ? U_FILE_psComposeFileName(pcDevice, "VUVEDADI/CHARTS/") : nullptr;
  TOLVEX_DIR* pDir = pcFolder != nullptr ? FS_OpenDir(pcFolder) : nullptr;
  while (pDir != nullptr && g_S.u32Charts < CHART_3D_DIRECTORY_SIZE) {
    TOLVEX_DIRENT* pEnt = FS_ReadDir(pDir);
    if (pEnt == nullptr) break;
    char acName[NAME_SIZE];
    FS_DirEnt2Name(pEnt, acName, sizeof acName);
    if (!U_FILE_bCheckExtension(acName, "DDS")) continue;
    char* pcFull = U_FILE_psComposeFileName(pcFolder, acName);
    if (pcFull == nullptr) continue;
    DamRect r{};
    if (!ReadDatasetExtents(pcFull, &r)) {
      H_MEMORY_vFree(pcFull);
      continue;
    }
    CHART_3D_DIR_ENTRY& e = g_S.aDirectory[g_S.u32Charts++];
    e.sChartBounds = BOX_BOUNDS{static_cast<S32>(r.south), static_cast<S32>(r.west), static_cast<S32>(r.north),
                                static_cast<S32>(r.east)};
    e.ptOrigin = POINT{0, 0};
    e.filename = pcFull;
    e.nDevice = static_cast<S32>(u32Slot);
  }
  if (pDir != nullptr) FS_CloseDir(pDir);
  if (pcFolder != nullptr) H_MEMORY_vFree(pcFolder);
  if (pcDevice != nullptr) H_MEMORY_vFree(pcDevice);
}

bool bCardIn(FOURCHARID id) {
  BOOLEAN b = FALSE, bValid = FALSE;
  return H_DATABASE_bFetchBoolean(id, &b, &bValid) && bValid && b;
}

void vStartCursorActivity() {
  if (g_S.bGuiActivity) {
    (void)L_TIMER_Start(g_S.pCursorTimer, CURSOR_MS, 0, SEMA_TIMER_CHART3D_CURSOR);
    return;
  }
  g_S.pCursorTimer = L_TIMER_Start(g_S.pCursorTimer, CURSOR_MS, 0, SEMA_TIMER_CHART3D_CURSOR);
  g_S.bGuiActivity = TRUE;
  g_S.u32IterTile = 0;
  (void)L_TASK_SetPriority(CHART3DTASK, g_S.nTaskPriority - 2);
}

void vEndCursorActivity() {
  if (g_S.pCursorTimer != nullptr) (void)L_TIMER_Stop(g_S.pCursorTimer);
  g_S.bGuiActivity = FALSE;
  (void)L_TASK_SetPriority(CHART3DTASK, g_S.nTaskPriority);
}

void vHandleNewData(const MESSAGE_NEW_DATA* pMsg) {
  const FOURCHARID id = pMsg->FourCharId;
  if (id == KEY_CSD0 || id == KEY_CSD1 || id == KEY_SCSL) {
    vEndPass();
    vInvalidateFrame();
    T_CHART_3D_vSetup3dCharts();
  } else if (id == KEY_SZI2 || id == KEY_SZCB || id == KEY_CVEW.id) {
    vEndPass();
    vInvalidateFrame();
  } else if (id == KEY_ICHD.id || id == KEY_ICLN.id || id == KEY_SNBS.id || id == KEY_ICLT.id) {
    if (!T_NAV_bIsMyBirdsEyeCursorView(UNKNOWN_VIEW, UNKNOWN_SPLIT)) return;
    vEndPass();
    if (id == KEY_SNBS.id) {
      g_S.u32IterTile = 0;
      g_S.bReload = TRUE;
    }
    vStartCursorActivity();
  } else if (id == KEY_SP3O.id) {
    vEndPass();
    vKickLastTiles();
  } else if (id == KEY_SPVT.id) {
    vEndPass();
    g_S.u32IterTile = 0;
    g_S.bReload = TRUE;
  }
}

void vShutdown() {
  ShutDownDamLib();
  T_CHART_3D_vShutdownImageToolkit();
  vEndPass();
  g_S.bShutdown = TRUE;
}

void vIdleStep() {
  g_S.b3DDataAvailable = FALSE;
  if (L_SEMA_WaitTicks(SEMA_MBOX_CHART3D, IDLE_WAIT_MS) == lsSUCCESS) T_CHART_3D_vHandleMail();
  (void)bPoll(SEMA_TIMER_CHART3D_RENDER);
}

// One wait on the list while frozen or after a frame of cursor activity.
void vWaitStep() {
  const SEMA s = L_SEMA_WaitMultipleTicks(s_aWaitList, IDLE_WAIT_MS);
  if (s == SEMA_TIMER_CHART3D_RENDER) {
    vEndPass();
  } else if (s == SEMA_TIMER_CHART3D_CURSOR) {
    vEndCursorActivity();
  } else if (s == SEMA_MBOX_CHART3D) {
    T_CHART_3D_vHandleMail();
  }
  if (bPoll(SEMA_MBOX_CHART3D)) T_CHART_3D_vHandleMail();
}

void vRenderPass(NAV_VIEW_INFO* pNVI) {
  BeginNewRefinement();
  g_S.bRenderInProgress = TRUE;
  g_S.pRenderTimer = L_TIMER_Start(g_S.pRenderTimer, PASS_MS, 0, SEMA_TIMER_CHART3D_RENDER);
  g_S.b3DDataAvailable = TRUE;
  while (g_S.bRenderInProgress && !L_TASK_bMyEndRequested()) {
    if (!g_S.bFreezeLayer) {
      T_CHART_3D_vRenderFrame(pNVI);
      if (g_S.bGuiActivity) {
        vWaitStep();
        continue;
      }
      if (bPoll(SEMA_MBOX_CHART3D)) T_CHART_3D_vHandleMail();
      if (bPoll(SEMA_TIMER_CHART3D_RENDER)) vEndPass();
    } else {
      vWaitStep();
    }
  }
  if (g_S.pRenderTimer != nullptr) (void)L_TIMER_Stop(g_S.pRenderTimer);
  // A timer that fired as the pass ended is not left for the next one.
  (void)bPoll(SEMA_TIMER_CHART3D_RENDER);
}

}  // namespace

// ---- shared with the task's other modules ----

namespace chart3d {

S32 s32Wrap(S64 x) { return T_CHART_3D_s32WrapX(x); }

void vInvalidateFrame() {
  L_MUTEX_GUARD lock(RES_CHART3D);
  g_S.bActiveBufferValid = FALSE;
}

void vKickLastTiles() {
  if (g_S.nLastNumTiles > 0) tsDisplay_KickTiles(T_CHART_3D_pDisplay(), g_S.anLastTiles, g_S.nLastNumTiles);
  g_S.nLastNumTiles = 0;
}

void vCloseDataset() {
  CloseDataset();
  CloseTextureLinkFile();
  vClearDatasetTileExtents();
  vKickLastTiles();
  g_S.pCurrent = nullptr;
}

}  // namespace chart3d

// ---- the task ----

void T_CHART_3D_vInit() {
  g_S.nTaskPriority = L_TASK_GetPriority(CHART3DTASK);
  if (L_MBOX_GetSema(M_CHART3D) == 0) (void)L_MBOX_DefineSema(M_CHART3D, SEMA_MBOX_CHART3D);
  if (H_DATABASE_bUpdateEverythingU32(KEY_TC3D.id, M_CHART3D, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_TIMES_OUT)) {
    ERROR_error("t_chart_3d", __LINE__, "Somebody else registered the Chart 3D Task Mailbox");
    U_RESET_vReset();
  }
  for (FOURCHARID id : {KEY_SNBS.id, KEY_ICLT.id, KEY_ICLN.id, KEY_ICHD.id, KEY_CVEW.id, KEY_SZCB, KEY_SZI2,
                        KEY_SP3O.id, KEY_SPVT.id, KEY_SCSL}) {
    (void)H_DATABASE_bRegisterForDataWithConditions(id, M_CHART3D, TRUE, FALSE, FALSE);
  }
  if (g_S.pRenderTimer == nullptr) g_S.pRenderTimer = L_TIMER_Allocate();
  if (g_S.pCursorTimer == nullptr) g_S.pCursorTimer = L_TIMER_Allocate();

  NAV_VIEW_INFO* pNVI = T_CHART_3D_pTaskView();
  while (T_CHART_3D_u32ViewStackDepth() > 0) (void)T_CHART_3D_pPop3DView();
  pNVI->bRoduvadeRender = TRUE;
  pNVI->nCenterTile = -1;
  g_S.nLastCenterTile = -1;

  InitDamLib(sizeof s_u8DamLibBuffer, s_u8DamLibBuffer, 4096, 4096, s_u8BlockCache);

  tsDisplay* d = T_CHART_3D_pDisplay();
  tsDisplay_Init(d, G_SCREEN_WIDTH, G_SCREEN_HEIGHT, g_au32FrontBuffer, g_au32BackBuffer, nullptr);
  d->RenderMode = 1;
  tsDisplay_SetVertexBuffers(d, s_TransformVertices, s_ScreenVertices, 6);
  tsDisplay_MatrixMode(d, TS_MATRIX_PROJECTION);
  tsDisplay_LoadIdentity(d);
  tsDisplay_Perspective(d, 35.0f, 1.6666666f, 0.1f, 10000.0f);
  tsDisplay_MatrixMode(d, TS_MATRIX_MODELVIEW);
  tsDisplay_LoadIdentity(d);
  // Tiles the cache drops are released in the engine too.
  tsDisplay_vSetTileRelease(ReleaseTile);
}

void T_CHART_3D_vCycle() {
  if (g_S.bShutdown) {
    vIdleStep();
    return;
  }
  NAV_VIEW_INFO* pNVI = T_CHART_3D_pTaskView();
  if (!T_CHART_3D_bPrepareView(pNVI)) {
    vIdleStep();
    return;
  }
  vRenderPass(pNVI);
}

BOOLEAN T_CHART_3D_bPrepareView(NAV_VIEW_INFO* pNVI) {
  tsDisplay* d = T_CHART_3D_pDisplay();
  d->UpdateOpenGlMatrix = FALSE;
  if (!T_CHART_3D_bNewRoduvadeRender(pNVI)) return FALSE;
  d->UpdateOpenGlMatrix = TRUE;
  T_CHART_3D_vUpdate3DView(pNVI);
  // A vertex origin moved by the update: every tile's vertices go up again.
  if (T_CHART_3D_bTakeTileReload()) g_S.bReload = TRUE;
  T_CHART_3D_vUpdateDamView(pNVI);
  d->UpdateOpenGlMatrix = FALSE;
  return pNVI->nNumTiles >= 1 ? TRUE : FALSE;
}

void T_CHART_3D_vMain() {
  // The task leaves only at its own checks of an end request (tests), never
  // cancelled inside the graphics library, so its context is released whole.
  int nCancelState = 0;
  (void)pthread_setcancelstate(PTHREAD_CANCEL_DISABLE, &nCancelState);
  T_CHART_3D_vInit();
  while (!L_TASK_bMyEndRequested()) T_CHART_3D_vCycle();
  // Only a test ends the task: the graphics context is current on this
  // thread and is released here, where another thread cannot.
  DD_LCD_vGraphicsTestReset();
}

void T_CHART_3D_vHandleMessage(GENERIC_MESSAGE* pMsg) {
  switch (pMsg->Cmd) {
    case CMD_ID_SHUTDOWN:
      vShutdown();
      break;
    case CMD_ID_NEW_DATA:
      vHandleNewData(reinterpret_cast<const MESSAGE_NEW_DATA*>(pMsg));
      break;
    case CMD_ID_RUN_SYSTEM:
      T_CHART_3D_vSetup3dCharts();
      (void)H_DATABASE_bRegisterForDataWithConditions(KEY_CSD0, M_CHART3D, TRUE, FALSE, FALSE);
      (void)H_DATABASE_bRegisterForDataWithConditions(KEY_CSD1, M_CHART3D, TRUE, FALSE, FALSE);
      break;
    case CMD_ID_FREEZE_3D_LAYER:
      g_S.bFreezeLayer = reinterpret_cast<const MSG_FREEZE_3D_LAYER*>(pMsg)->bFreeze ? TRUE : FALSE;
      break;
    default:
      break;
  }
  H_MEMORY_vDumpMail(&pMsg->msghdr);
}

void T_CHART_3D_vHandleMail() {
  while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_CHART3D))) T_CHART_3D_vHandleMessage(pMsg);
}

void T_CHART_3D_vSetup3dCharts() {
  // After the chart task's card set-up; a task asked to end stops waiting.
  while (L_SEMA_WaitTicks(SEMA_CHART3D_SETUP, SETUP_POLL_MS) != lsSUCCESS) {
    if (L_TASK_bMyEndRequested()) return;
  }
  vForgetCharts();
  U32 u32Select = 0;
  const bool bSelect = H_DATABASE_bFetchU32(KEY_SCSL, &u32Select) != FALSE;
  const bool bSlot0Chart = bSelect && (u32Select == CHART_SELECT_AUTO || u32Select == CHART_SELECT_BOTTOMCHART ||
                                       u32Select == CHART_SELECT_BOTTOMFISHNCHIP);
  if (bCardIn(KEY_CSD0) && bSlot0Chart) vScanSlot(0);
  if (bCardIn(KEY_CSD1)) vScanSlot(1);
}

BOOLEAN T_CHART_3D_bNewRoduvadeRender(NAV_VIEW_INFO* pNVI) {
  const LAYER_ID eView = U_VIEW_eCurrentView();
  BOOLEAN bEnabled = FALSE;
  // Without a graphics context nothing could be drawn: the highway view serves.
  if (!DD_LCD_bGraphicsReady() || g_S.u32Charts == 0 || !H_KEY_bRead(KEY_SP3E, &bEnabled) || !bEnabled || !T_NAV_bIsMyBirdsEyeView(eView)) {
    return FALSE;
  }
  if (!H_KEY_bRead(KEY_ILAT, &pNVI->ptBoatMM.y) || !H_KEY_bRead(KEY_ILON, &pNVI->ptBoatMM.x) ||
      !H_KEY_bRead(KEY_IHDG, &pNVI->fBoatHeading)) {
    return FALSE;
  }
  (void)H_KEY_bRead(KEY_IHDC, &pNVI->fBoatHeading);

  BOOLEAN bCursor = FALSE;
  POINT ptCursor{};
  float fCursorHeading = 0.0f;
  if (T_NAV_bIsMyBirdsEyeCursorView(eView, UNKNOWN_SPLIT) && H_KEY_bRead(KEY_ICAC, &bCursor) && bCursor &&
      H_KEY_bRead(KEY_ICLT, &ptCursor.y) && H_KEY_bRead(KEY_ICLN, &ptCursor.x) &&
      H_KEY_bRead(KEY_ICHD, &fCursorHeading)) {
    pNVI->bCursorActive = TRUE;
    pNVI->ptCenterMM = ptCursor;
    pNVI->fHeading = fCursorHeading;
  } else {
    pNVI->bCursorActive = FALSE;
    pNVI->ptCenterMM = pNVI->ptBoatMM;
    pNVI->fHeading = pNVI->fBoatHeading;
  }

  S32 s32North = 0, s32East = 0;
  if (H_KEY_bRead(KEY_SCOT, &s32North) && H_KEY_bRead(KEY_SCON, &s32East)) {
    pNVI->ptOffsetCenterMM.x = s32Wrap(S64{pNVI->ptCenterMM.x} + s32East);
    pNVI->ptOffsetCenterMM.y = static_cast<S32>(std::clamp<S64>(S64{pNVI->ptCenterMM.y} + s32North, -MAX_Y, MAX_Y));
  } else {
    pNVI->ptOffsetCenterMM = pNVI->ptCenterMM;
  }

  const CHART_3D_DIR_ENTRY* pChart = pGetCurrentChart(pNVI->ptOffsetCenterMM);
  if (pChart == nullptr) return FALSE;

  if (!H_KEY_bRead(KEY_SNBS, &pNVI->nChartScale) || pNVI->nChartScale < 16 || pNVI->nChartScale > 21) return FALSE;
  U32 u32Exaggeration = 1;
  pNVI->u32VerticalExaggeration = H_KEY_bRead(KEY_SPVT, &u32Exaggeration) ? u32Exaggeration : 1;

  S32 s32ClipRight = G_SCREEN_WIDTH - 1;
  if (eView == CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY) {
    U32 u32Split = 0;
    (void)H_DATABASE_bFetchU32(KEY_SZCB, &u32Split);
    s32ClipRight = T_VIEW_s32SplitViewClipRight(G_SCREEN_WIDTH, static_cast<S32>(u32Split), SPLIT_LEFT_WINDOW);
  }
  pNVI->nWindowWidth = s32ClipRight + 1;
  pNVI->nWindowHeight = G_SCREEN_HEIGHT;
  T_CHART_vCalculateHighwayParameters(pNVI, 0, s32ClipRight, eView);
  (void)gr_ResetRotationContext(&pNVI->RotContext);
  (void)gr_SetRotationAngle(&pNVI->RotContext, pNVI->fHeading);
  pNVI->ptDataOrigin = pChart->ptOrigin;
  return TRUE;
}

void T_CHART_3D_vGetTilesInCurrentDataset(BOX_BOUNDS** ppBounds, S32* pnCount) {
  if (ppBounds == nullptr || pnCount == nullptr) return;
  L_MUTEX_GUARD lock(RES_DAMTILES);
  *pnCount = s_nDatasetTileCount;
  if (s_nDatasetTileCount != 0) *ppBounds = s_DatasetTileBounds;
}

// ---- what tests look at ----

CHART_3D_STATUS T_CHART_3D_sStatus() {
  CHART_3D_STATUS s{};
  s.u32Charts = g_S.u32Charts;
  s.nCurrentChart = g_S.pCurrent != nullptr ? static_cast<S32>(g_S.pCurrent - g_S.aDirectory) : -1;
  s.b3DDataAvailable = g_S.b3DDataAvailable;
  s.bActiveBufferValid = g_S.bActiveBufferValid;
  s.bRenderInProgress = g_S.bRenderInProgress;
  s.bReload = g_S.bReload;
  s.bFreezeLayer = g_S.bFreezeLayer;
  s.bGuiActivity = g_S.bGuiActivity;
  s.bShutdown = g_S.bShutdown;
  s.u32IterTile = g_S.u32IterTile;
  s.nDrawOrder = g_S.nDrawOrder;
  std::copy(std::begin(g_S.au32DrawOrder), std::end(g_S.au32DrawOrder), s.au32DrawOrder);
  s.nLastLoadedTile = g_S.nLastLoadedTile;
  s.u32TilesLoaded = g_S.u32TilesLoaded;
  s.u32PhotosUsed = g_S.u32PhotosUsed;
  s.u32Frames = g_S.u32Frames;
  return s;
}

const CHART_3D_DIR_ENTRY* T_CHART_3D_pDirEntry(U32 u32Index) {
  return u32Index < g_S.u32Charts ? &g_S.aDirectory[u32Index] : nullptr;
}
