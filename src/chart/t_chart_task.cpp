// Chart task. Thread: task 13 (CHARTTASK). At its start it publishes its
// mailbox under TCRT, writes the chart defaults, gives the 24 chart images
// their surfaces, subscribes to the chart settings, applies the palette and
// starts the render tick (and the auto-zoom check while auto zoom is on).
// Then it waits on its mailbox and its timers: mail is handled in arrival
// order, each tick renders the panes that show, the auto-zoom check counts
// the pause after a manual zoom and the declutter timer ends a temporary
// declutter. Before CMD_ID_RUN_SYSTEM no chart is set up and nothing is
// rendered; a card going in or out sets the charts up again.
#include "chart/t_chart_task.h"

#include <algorithm>
#include <cstring>
#include <mutex>

#include "chart/t_chart_image.h"
#include "chart/t_chart_layer.h"
#include "chart/t_chart_render.h"
#include "chart/t_chart_settings.h"
#include "chart/t_chart_view.h"
#include "chart/u_chart_cache.h"
#include "chart/u_chart_generic.h"
#include "chartlib/ch2_layer.h"
#include "chartlib/ch2_mpdir.h"
#include "chartlib/ch2_mpzoom.h"
#include "chartlib/nv_types.h"
#include "generated/g_cmd_id.h"
#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_chart.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_ui.h"
#include "generated/phrases/g_phrases_t_chart_phrases.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_contour.h"
#include "nav/t_nav_layers.h"
#include "nav/t_nav_phrases.h"
#include "nav/t_nav_view.h"
#include "navdb/t_nav_twr.h"
#include "platform/dd_sd.h"
#include "platform/u_movinand.h"
#include "platform/u_reset.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_testreset.h"
#include "runtime/l_timer.h"
#include "runtime/language.h"
#include "runtime/runtime_error.h"
#include "ui/u_menu.h"

CHART_BITMAP_STATE s_stateMain;
CHART_BITMAP_STATE s_stateLeft;
CHART_BITMAP_STATE s_stateXMWeather;
std::atomic<POINT> s_ChartInPopupWindowCenterMM{POINT{0, 0}};

namespace {

using namespace T_CHART_PHRASES;

constexpr TICKS RENDER_PERIOD_MS = 1000;
constexpr U32 NAV_SECTION = 96;
constexpr U32 NAV_COLOURS = 16;
constexpr U32 CHART_SECTION = 148;
constexpr U32 CHART_COLOURS = 48;

std::atomic<BOOLEAN> s_bHasChartInPopupWindow{FALSE};
std::atomic<LAYER_ID> s_ePrevView{NO_VIEW_PRIORITY};
std::atomic<GPS_STATE> s_GPSState{GPS_STATE_NONE};
std::atomic<BOOLEAN> s_bHeadingHeld{FALSE};
std::atomic<float> s_fHeldHeading{0.0f};
std::atomic<U32> s_u32OverlayStyle{0};
std::atomic<BOOLEAN> s_bRunning{FALSE};  // CMD_ID_RUN_SYSTEM seen
BOOLEAN s_abSlotFilled[2] = {FALSE, FALSE};
TIMER_INFO* s_pRenderTimer = nullptr;

// The chart palettes by SPAL: white is the colour table's own navigation
// and cartography sections as the unit starts; blue and black change the
// chart background (entry 100) and the texts and scale bar over it (103 to
// 105).
constexpr U32 BACKGROUND = 100 - NAV_SECTION, TEXT = 103 - NAV_SECTION, BAR = 104 - NAV_SECTION,
              BAR_SHADE = 105 - NAV_SECTION;
std::once_flag s_PaletteOnce;
COLOR s_aNavWhite[NAV_COLOURS];
COLOR s_aChartWhite[CHART_COLOURS];

void vTestReset() {
  s_bInvalidateChartImages = FALSE;
  s_bHasChartInPopupWindow = FALSE;
  s_ePrevView = NO_VIEW_PRIORITY;
  s_GPSState = GPS_STATE_NONE;
  s_bHeadingHeld = FALSE;
  s_u32OverlayStyle = 0;
  s_bRunning = FALSE;
  s_abSlotFilled[0] = s_abSlotFilled[1] = FALSE;
  for (CHART_BITMAP_STATE* p : {&s_stateMain, &s_stateLeft, &s_stateXMWeather}) {
    p->bInvalidateSavedBitmap = FALSE;
    p->eSavedBitmapState = SBS_NONE;
    p->bBitmapUpdateAvailable = FALSE;
  }
  s_ChartInPopupWindowCenterMM = POINT{0, 0};
}
TEST_RESET(TEST_RESET_UI, vTestReset);

bool bRead(FOURCHARID id, U32* pu) {
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchU32(id, pu, &bValid) && bValid;
}
U32 u32Or(FOURCHARID id, U32 u32Default) {
  U32 u = 0;
  return bRead(id, &u) ? u : u32Default;
}
bool bReadF(FOURCHARID id, float* pf) {
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchFloat(id, pf, &bValid) && bValid;
}

void vSubscribe(FOURCHARID id, BOOLEAN bInvalid = FALSE, BOOLEAN bUpdated = FALSE) {
  (void)H_DATABASE_bRegisterForDataWithConditions(id, M_CHART, TRUE, bInvalid, bUpdated);
}

}  // namespace

std::atomic<BOOLEAN> s_bInvalidateChartImages{FALSE};

void T_CHART_vApplyPalette() {
  std::call_once(s_PaletteOnce, [] {
    COLOR_vFetchColorTableSection(NAV_SECTION, NAV_COLOURS, s_aNavWhite);
    COLOR_vFetchColorTableSection(CHART_SECTION, CHART_COLOURS, s_aChartWhite);
  });
  const U32 u32Palette = u32Or(KEY_SPAL, 1);
  COLOR aNav[NAV_COLOURS];
  std::copy(s_aNavWhite, s_aNavWhite + NAV_COLOURS, aNav);
  if (u32Palette == 2 || u32Palette == 3) {
    aNav[BACKGROUND] = u32Palette == 2 ? 0x0010 : 0x0000;
    aNav[TEXT] = aNav[BAR] = 0xFFFF;
    aNav[BAR_SHADE] = aNav[BACKGROUND];
  }
  COLOR_vSetColorTableSection(NAV_SECTION, NAV_COLOURS, aNav);
  COLOR_vSetColorTableSection(CHART_SECTION, CHART_COLOURS, s_aChartWhite);
}

namespace {

void vRedraw() { (void)L_SEMA_Signal(SEMA_VIEW_UPDATE); }

void vStopRender(BOOLEAN bInRender) {
  if (bInRender) T_CHART_vRequestAbortDetailedRender();
}

// Drop every cached image at the next turn, stop the render, redraw all.
void vRestyle(BOOLEAN bInRender) {
  s_bInvalidateChartImages = TRUE;
  vStopRender(bInRender);
  T_CHART_vInvalidateSavedFrames();
  vRedraw();
}

bool bSlotHoldsCard(U32 u32Slot) {
  const CARD_PRESENT e = DD_SD_eReadCardType(u32Slot);
  return e == MMC_CARD_PRESENT || e == SD_CARD_PRESENT || e == HCSD_CARD_PRESENT || e == CHART_CARD_PRESENT;
}

void vCountFolders(U32 u32Slot) {
  const U32 n = s_abSlotFilled[u32Slot] ? U_CHART_GENERIC_vScanPlotsmithFolders(u32Slot) : 0;
  T_CHART_vSetPlotsmithFolders(u32Slot, n);
  log_me("chart card %u: %u custom-map folders", u32Slot, n);
}

// Card scan: every chart closed, the tables cleared, the charts set up.
void vCardScan() { T_CHART_vReloadCharts(nCurrentLanguage(), FALSE); }

void vRunSystem() {
  for (FOURCHARID id : {FOURCHARID(KEY_CSD0), FOURCHARID(KEY_CSD1), FOURCHARID(KEY_SPOT), FOURCHARID(KEY_SPCO)})
    vSubscribe(id);
  s_u32OverlayStyle = u32Or(KEY_SPCO, 0);
  bool bBaseSet = false;
  for (U32 u32Slot = 0; u32Slot < 2; ++u32Slot) {
    s_abSlotFilled[u32Slot] = bSlotHoldsCard(u32Slot) ? TRUE : FALSE;
    vCountFolders(u32Slot);
    if (!bBaseSet && T_CHART_vGetPlotsmithMask(u32Slot) > 0) {
      bBaseSet = true;
      T_CHART_vResetPlotsmithDB(u32Slot, FALSE);
    }
  }
  vCardScan();
  s_bRunning = TRUE;
}

void vCardChanged(U32 u32Slot, U32 u32Value, BOOLEAN bInRender) {
  if (u32Slot == 0) {
    s_abSlotFilled[0] = u32Value == 1 ? TRUE : FALSE;
  } else if (u32Value <= 1) {
    s_abSlotFilled[1] = u32Value == 1 ? TRUE : FALSE;
  }
  vCountFolders(u32Slot);
  vCardScan();
  vStopRender(bInRender);
  T_NAV_vRegisterChartDetailMenuItem();
  vRedraw();
}

void vOrientation(U32 u32Value) {
  if (u32Value != 2) {
    s_bHeadingHeld = FALSE;
    return;
  }
  float f = 0.0f;
  if (s_bHeadingHeld || !bReadF(KEY_IHDG, &f)) return;
  float fCompass = 0.0f;
  BOOLEAN bValid = FALSE;
  if (H_DATABASE_bFetchFloat(KEY_IHDC, &fCompass, &bValid)) f = fCompass;
  s_fHeldHeading = f;
  s_bHeadingHeld = TRUE;
}

bool bCustomLayerKey(FOURCHARID id);

void vNewData(const MESSAGE_NEW_DATA& m, BOOLEAN bInRender) {
  const FOURCHARID id = m.FourCharId;
  const U32 u = m.dbValue.u32Val;
  static constexpr FOURCHARID s_aRestyle[] = {KEY_SCMB, KEY_SCHD, KEY_SCBC, KEY_SCDC, KEY_SCSD, KEY_IPCG,
                                              KEY_SCLG, KEY_SCCL, KEY_SCSN, KEY_SCCP, KEY_SCLO, KEY_YUDP,
                                              KEY_SCHR, KEY_SPOT, KEY_SCHZ, KEY_SCSS};
  for (FOURCHARID r : s_aRestyle) {
    if (r == id) {
      vRestyle(bInRender);
      return;
    }
  }
  if (id == KEY_SLNG) {
    T_NAV_vRegisterChartDetailMenuItem();
    vRestyle(bInRender);
  } else if (bCustomLayerKey(id)) {
    T_CHART_LAYER_vProcessLayerChange(id, (u & 0xFF) != 0 ? TRUE : FALSE);
    T_NAV_vRegisterChartDetailMenuItem();
    vRestyle(bInRender);
  } else if (id == KEY_SCDL) {
    T_CHART_LAYER_vSetupCustomChartLayerMenu(u == 4 ? TRUE : FALSE);
    vRestyle(bInRender);
  } else if (id == KEY_SPCO) {
    s_u32OverlayStyle = u;
    vRestyle(bInRender);
  } else if (id == KEY_SCSL) {
    (void)U_MENU_bUnregisterMainMenuItem(&NAV_TEXT::Base_Layer, &NAV_TEXT::Chart_Tab);
    (void)U_MENU_bUnregisterMainMenuItem(&NAV_TEXT::Overlay_Transparency, &NAV_TEXT::Chart_Tab);
    (void)U_MENU_bUnregisterMainMenuItem(&NAV_TEXT::Overlay_Layer, &NAV_TEXT::Chart_Tab);
    T_CHART_vReloadCharts(nCurrentLanguage(), FALSE);
    T_NAV_vRegisterChartDetailMenuItem();
    vRestyle(bInRender);
  } else if (id == KEY_SNCS || id == KEY_SNCL) {
    vStopRender(bInRender);
    T_NAV_TWR_vDeclutterWaypointsScan(id == KEY_SNCS ? DCLTR_TABLE_RIGHT : DCLTR_TABLE_LEFT);
    T_CHART_vInvalidateSavedFrames();
    vRedraw();
  } else if (id == KEY_INCN || id == KEY_SNCW) {
    vStopRender(bInRender);
    T_CHART_vInvalidateSavedFrames();
    vRedraw();
  } else if (id == KEY_SUDS) {
    T_CHART_vInvalidateSavedFrames();
    vRedraw();
  } else if (id == KEY_SPAL) {
    vStopRender(bInRender);
    T_CHART_vInvalidateChartImages();
    s_stateMain.bInvalidateSavedBitmap = TRUE;
    s_stateLeft.bInvalidateSavedBitmap = TRUE;
    T_CHART_vApplyPalette();
    vRedraw();
  } else if (id == KEY_SAZM) {
    T_CHART_vAutoZoomOnOff(u != 0 ? TRUE : FALSE);
  } else if (id == KEY_KZHD) {
    BOOLEAN bAuto = FALSE;
    if (u != 0 && H_DATABASE_bFetchBoolean(KEY_IARO, &bAuto) && bAuto != FALSE) {
      (void)H_DATABASE_bUpdateValueBoolean(KEY_IARO, FALSE, P_NORMAL);
    }
  } else if (id == KEY_SCOR) {
    vOrientation(u);
  } else if (id == KEY_CVAS) {
    T_CHART_vSetActiveSide(u);
    if (U_VIEW_eCurrentView() == CHART_PLUS_CHART_VIEW_PRIORITY && s_abSlotFilled[0] && s_abSlotFilled[1] &&
        T_CHART_vGetPlotsmithMask(0) == 0 && T_CHART_vGetPlotsmithMask(1) == 0) {
      T_CHART_vSwitchDualMMC(static_cast<SPLIT_WINDOW_TYPE>(u));
    }
  } else if (id == KEY_CSD0 || id == KEY_CSD1) {
    vCardChanged(id == KEY_CSD0 ? 0 : 1, u, bInRender);
  } else {
    (void)T_CHART_bHandleCustomMapKey(id, u);
  }
}

bool bCustomLayerKey(FOURCHARID id) {
  char ac[5] = {};
  for (U32 n = 0; n < T_CHART_LAYER_ROWS; ++n) {
    ac[0] = 'J';
    ac[1] = 'L';
    ac[2] = static_cast<char>('0' + n / 10);
    ac[3] = static_cast<char>('0' + n % 10);
    if (H_DATABASE_fcidFromText(ac) == id) return true;
  }
  return false;
}

// Shows or clears the navigation error when the GPS state changes.
void vGpsState(GPS_STATE e) {
  if (s_GPSState.exchange(e) == e) return;
  if (e == GPS_STATE_NO_RECEIVER) {
    T_NAV_vSetNavUIError(&No_GPS_Receiver);
  } else if (e == GPS_STATE_NO_FIX) {
    T_NAV_vSetNavUIError(&No_GPS_Fix);
  } else if (e == GPS_STATE_FIX) {
    T_NAV_vClearNavUIError();
  }
}

}  // namespace

// ---- shared flags ----
void T_CHART_vRequestInvalidateChartImages() { s_bInvalidateChartImages = TRUE; }
void T_CHART_vInvalidateSavedFrames() {
  s_stateMain.bInvalidateSavedBitmap = TRUE;
  s_stateLeft.bInvalidateSavedBitmap = TRUE;
  s_stateXMWeather.bInvalidateSavedBitmap = TRUE;
}
void T_CHART_vSetUpdateAvailable(BOOLEAN bChartView) {
  if (bChartView) {
    s_stateMain.bBitmapUpdateAvailable = TRUE;
    s_stateLeft.bBitmapUpdateAvailable = TRUE;
  } else {
    s_stateXMWeather.bBitmapUpdateAvailable = TRUE;
  }
}
LAYER_ID T_CHART_eExchangePrevView(LAYER_ID eView) { return s_ePrevView.exchange(eView); }
BOOLEAN T_CHART_bHeldHeading(float* pfHeading) {
  if (!s_bHeadingHeld) return FALSE;
  *pfHeading = s_fHeldHeading;
  return TRUE;
}
GPS_STATE T_CHART_eGpsState() { return s_GPSState.load(); }
U32 T_CHART_u32OverlayStyle() { return s_u32OverlayStyle.load(); }

// ---- queries ----
BOOLEAN T_CHART_bChartsAreLoaded() { return T_CHART_bChartsAvailable(); }

BOOLEAN T_CHART_bGetResourceContext(RESOURCECONTEXT2** ppResourceContext, SINT nChartId) {
  *ppResourceContext = nullptr;
  if (nChartId == -1) return FALSE;
  const T_CHART_SETUP_TABLES& t = T_CHART_SETUP_sTables();
  for (S32 k = 0; k < t.nNumCharts; ++k) {
    RESOURCECONTEXT2* p = t.apResourceContext[k];
    if (p != nullptr && p->iChartDeviceId == nChartId) {
      *ppResourceContext = p;
      return TRUE;
    }
  }
  return FALSE;
}

BOOLEAN T_CHART_bGetMapDirectory(MAPDIRECTORY2** ppMapDirectory, int nChartId) {
  *ppMapDirectory = nullptr;
  if (nChartId < 0 || nChartId >= T_CHART_READB_LIST_SIZE) return FALSE;
  *ppMapDirectory = T_CHART_SETUP_sTables().apMapDirectory[nChartId];
  return *ppMapDirectory != nullptr ? TRUE : FALSE;
}

void T_CHART_vInitializeMapContext(MAPCONTEXT2* pMapContext, S32 nSizeX, S32 nSizeY) {
  (void)ch2_ClearMapHeader(pMapContext);
  (void)ch2_ClearMapZoom(pMapContext);
  (void)ch2_ClearMapView(pMapContext);
  (void)ch2_ClearChartView(pMapContext);
  (void)ch2_SetAllLayersOff(pMapContext);
  pMapContext->sVideoSize.iWidth = nSizeX;
  pMapContext->sVideoSize.iHeight = nSizeY;
}

BOOLEAN T_CHART_bGetCurrentMapContext(CHART_FILETYPE eChartFileType, POINT* pptCenterMM, MAPCONTEXT2* pMapContext,
                                      RESOURCECONTEXT2** ppResourceContext) {
  T_CHART_vInitializeMapContext(pMapContext, T_CHART_IMAGE_WIDTH, T_CHART_IMAGE_HEIGHT);
  const bool bLeft =
      U_VIEW_eCurrentView() == CHART_PLUS_CHART_VIEW_PRIORITY && T_CHART_u32ActiveSide() == SPLIT_LEFT_WINDOW;
  S32 s32Scale = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchS32(bLeft ? KEY_SNCL : KEY_SNCS, &s32Scale, &bValid) || !bValid || s32Scale <= 7) {
    return FALSE;
  }
  POINT rel{};
  T_CHART_vEnterLibrary();
  const ERRORCODE e = T_CHART_eChooseView(eChartFileType, s32Scale, pptCenterMM, pMapContext, &rel,
                                          U_CHART_GENERIC_bIsChartCardOpen() ? 24 : 6, nullptr, nullptr, TRUE);
  T_CHART_vLeaveLibrary();
  if (e != NV_OK) return FALSE;
  (void)T_CHART_bGetResourceContext(ppResourceContext, pMapContext->sMapHeader.iChartDeviceId);
  return TRUE;
}

BOOLEAN T_CHART_bCheckErrorConditions(S32* pnBoatLat, S32* pnBoatLon, float* pfBoatHeading) {
  U32 u32Fix = 0;
  BOOLEAN bFixValid = FALSE, bLatValid = FALSE, bLonValid = FALSE, bHdgValid = FALSE;
  if (!H_DATABASE_bFetchU32(KEY_IPFI, &u32Fix, &bFixValid)) {
    vGpsState(GPS_STATE_NO_RECEIVER);
    return FALSE;
  }
  if (!H_DATABASE_bFetchS32(KEY_ILAT, pnBoatLat, &bLatValid) ||
      !H_DATABASE_bFetchS32(KEY_ILON, pnBoatLon, &bLonValid) ||
      !H_DATABASE_bFetchFloat(KEY_IHDG, pfBoatHeading, &bHdgValid)) {
    vGpsState(GPS_STATE_NO_FIX);
    return FALSE;
  }
  if (!bFixValid) {
    vGpsState(GPS_STATE_NO_RECEIVER);
  } else if (u32Fix == 0 || !bLatValid || !bLonValid || !bHdgValid) {
    vGpsState(GPS_STATE_NO_FIX);
  } else {
    vGpsState(GPS_STATE_FIX);
  }
  return TRUE;
}

void T_CHART_vEnableChartInPopupWindow(BOOLEAN bEnable) {
  s_bHasChartInPopupWindow = bEnable;
  if (!bEnable) {
    T_CHART_vInvalidateSavedFrames();
    s_bInvalidateChartImages = TRUE;
  }
}
BOOLEAN T_CHART_bHasChartInPopupWindow() { return s_bHasChartInPopupWindow.load(); }

void T_CHART_vReRenderAll() {
  T_CHART_vInvalidateSavedFrames();
  s_bInvalidateChartImages = TRUE;
}

// ---- mail ----
void T_CHART_vHandleMail(BOOLEAN bDetailedRenderInProgress) {
  while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_CHART))) {
    switch (pMsg->Cmd) {
      case CMD_ID_SHUTDOWN:
        vStopRender(bDetailedRenderInProgress);
        break;
      case CMD_ID_NEW_DATA:
        vNewData(*reinterpret_cast<const MESSAGE_NEW_DATA*>(pMsg), bDetailedRenderInProgress);
        break;
      case CMD_ID_RESET_POS:
        T_CHART_vSetDefaultSettings(TRUE);
        break;
      case CMD_ID_RUN_SYSTEM:
        vRunSystem();
        break;
      default:
        break;  // CMD_ID_CHART_WAKE_UP and the rest: the arrival woke the task
    }
    H_MEMORY_vDumpMail(&pMsg->msghdr);
  }
}

// ---- the loop ----
void T_CHART_vRenderTick() {
  BOOLEAN bAutoZoom = FALSE;
  if (H_DATABASE_bFetchBoolean(KEY_SAZM, &bAutoZoom) && bAutoZoom != FALSE) T_CHART_vTrackSpeedRange();
  if (!s_bRunning) return;
  S32 s32Scale = 0;
  BOOLEAN bValid = FALSE;
  if (s_bHasChartInPopupWindow && H_DATABASE_bFetchS32(KEY_INCN, &s32Scale, &bValid)) {
    (void)T_CHART_bBackgroundRender(static_cast<U32>(s32Scale), CHART_TYPE_POPUP, TRUE);
    return;
  }
  if (H_DATABASE_bFetchS32(KEY_SNCS, &s32Scale, &bValid)) {
    (void)T_CHART_bBackgroundRender(static_cast<U32>(s32Scale), CHART_TYPE_MAIN, TRUE);
  }
  if (H_DATABASE_bFetchS32(KEY_SNCL, &s32Scale, &bValid)) {
    (void)T_CHART_bBackgroundRender(static_cast<U32>(s32Scale), CHART_TYPE_LEFT, TRUE);
  }
  if (H_DATABASE_bFetchS32(KEY_SNCW, &s32Scale, &bValid)) {
    (void)T_CHART_bBackgroundRender(static_cast<U32>(s32Scale), CHART_TYPE_WEATHER, FALSE);
  }
}

void T_CHART_vServe(SEMA sWoken) {
  switch (sWoken) {
    case SEMA_MBOX_CHART:
      T_CHART_vHandleMail(FALSE);
      break;
    case SEMA_CHART_REDRAW:
      T_CHART_vRenderTick();
      break;
    case SEMA_CHART_AUTOZOOM_CHECK:
      T_CHART_vAutoZoomCheck();
      break;
    case SEMA_CHART_CHART_DECLUTTER:
      T_CHART_vChartDeclutterTimeUp();
      break;
    default:
      break;
  }
  if (s_bInvalidateChartImages.exchange(FALSE)) T_CHART_vInvalidateChartImages();
}

void T_CHART_vStart() {
  // The mailbox wakes the task through its semaphore, bound here when the
  // start-up did not bind it.
  if (L_MBOX_GetSema(M_CHART) == 0) (void)L_MBOX_DefineSema(M_CHART, SEMA_MBOX_CHART);
  if (H_DATABASE_bUpdateEverythingU32(KEY_TCRT, M_CHART, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_TIMES_OUT)) {
    ERROR_error("t_chart_task", __LINE__, "Somebody else registered the Chart Task Mailbox");
    U_RESET_vReset();
  }
  T_CHART_vSetDefaultSettings(FALSE);
  T_CHART_vInitChartImages();
  static constexpr FOURCHARID s_aKeys[] = {
      KEY_KZHD, KEY_SAZM, KEY_SCOR, KEY_SLNG, KEY_SCDL, KEY_SCLG, KEY_SCMB, KEY_SCSS, KEY_SCSD, KEY_YUDP, KEY_SNCS,
      KEY_SNCL, KEY_INCN, KEY_SNCW, KEY_SUDS, KEY_SCSN, KEY_SCDC, KEY_SCCL, KEY_SCHD, KEY_SCHR, KEY_SCHZ, KEY_SCLO,
      KEY_CVAS, KEY_CACR, KEY_CCAO, KEY_CCAB, KEY_CALT, KEY_CARO, KEY_CARB, KEY_CART, KEY_SPAL, KEY_SCSL};
  for (FOURCHARID id : s_aKeys) vSubscribe(id);
  vSubscribe(KEY_IPCG, TRUE, TRUE);
  T_CHART_LAYER_vRegisterForDatabaseItems(M_CHART);
  T_CHART_vSetInternalSecondProduct(U_MOVINAND_eGetMovinandState(0) == MOVINAND_STATE_DAPPLEX ? TRUE : FALSE);
  T_CHART_vApplyPalette();
  T_CHART_vInitAutoZoom();
  s_pRenderTimer = L_TIMER_Allocate();
  if (s_pRenderTimer == nullptr) {
    ERROR_error("t_chart_task", __LINE__, "No Timers");
    U_RESET_vReset();
    return;
  }
  (void)L_TIMER_Start(s_pRenderTimer, RENDER_PERIOD_MS, RENDER_PERIOD_MS, SEMA_CHART_REDRAW);
}

void T_CHART_vMain() {
  T_CHART_vStart();
  constexpr SEMA aWait[] = {SEMA_MBOX_CHART, SEMA_CHART_REDRAW, SEMA_CHART_AUTOZOOM_CHECK, SEMA_CHART_CHART_DECLUTTER,
                            0};
  for (;;) {
    const SEMA s = L_SEMA_WaitMultiple(aWait);
    if (s <= 0) {
      if (L_TASK_bMyEndRequested()) break;
      continue;
    }
    T_CHART_vServe(s);
  }
  if (s_pRenderTimer != nullptr) {
    (void)L_TIMER_Stop(s_pRenderTimer);
    (void)L_TIMER_Release(s_pRenderTimer);
    s_pRenderTimer = nullptr;
  }
}
