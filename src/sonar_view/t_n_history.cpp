// History task. Thread: task 30 (HISTORYTASK). At its start it builds the
// three history bitmaps, the column stores and the fish histories and only
// then signals semaphore 220, which releases the processing task: no column
// can reach a missing window. It then waits on its mailbox semaphore 37, on
// 128 (a Nowscan column arrived, turned into a redraw request on 106), on 201
// (the transducer choice, applied once 2 s after the last change) and on 127
// (never signalled; it only wakes the loop); while the sonar is off and no
// network source is selected only mail wakes it. Mail is drained message by
// message and each message released after its handling; a settings
// notification is handled whole under RES_S_INFO, so the column pipeline and
// the renderers see its effect at once or not at all. Nothing is answered
// beyond the acknowledgement of a waiting sender. After CMD_ID_SHUTDOWN the
// task acts on nothing more and only releases the mail that arrives.
#include <cstring>
#include <new>

#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "platform/u_reset.h"
#include "runtime/color.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/runtime_error.h"
#include "sonar_view/s_transducer.h"
#include "sonar_view/s_transducer_enable.h"
#include "sonar_view/t_n_history_cursor.h"
#include "sonar_view/t_n_history_enhance.h"
#include "sonar_view/t_n_history_int.h"
#include "sonar_view/t_n_history_keys.h"
#include "sonar_view/t_n_history_pkzoom.h"
#include "sonar_view/t_n_history_render.h"
#include "sonar_view/t_n_history_tsu.h"
#include "sonar_view/t_n_history_upkeep.h"
#include "ui/g_bmp.h"
#include "ui/g_buffers.h"

SONAR_VIEW_INFO SonarViewInfo;
BEAM_INFO s_sBeamInfo[SONAR_VIEW_BEAMS];
FK_ZOOM_WINDOW_TYPE PkZoomWin;
std::atomic<BOOLEAN> gbSonarWindowsSetup{FALSE};
HISTORY_MODULE_STATE g_sHistory;

namespace {

constexpr TICKS MAILBOX_KEY_POLL_MS = 5;

// The bitmaps' storage: 16-bit pixels, two to a word.
U32 au32HistoryBuffer[SONAR_WINDOWS][HISTORY_BUFFER_WIDTH * HISTORY_BUFFER_HEIGHT / 2];
BITMAP s_aHistoryBitmap[SONAR_WINDOWS];

U32 (*s_pfClock)() = H_TICK_u32ReadFreeRunningTimerInMilliSeconds;

// The wait lists of the loop, each ending with 0.
constexpr SEMA SemaList[] = {SEMA_MBOX_HISTORY, SEMA_UPDATE_HISTORY, SEMA_NOWSCAN, SEMA_TIMER_TRANSELECTION, 0};
constexpr SEMA SemaListNoNowscan[] = {SEMA_MBOX_HISTORY, SEMA_UPDATE_HISTORY, SEMA_TIMER_TRANSELECTION, 0};
constexpr SEMA SemaListMailOnly[] = {SEMA_MBOX_HISTORY, 0};

bool bSonarInUse() { return g_sHistory.db_SonarEnabled.load() != 0 || g_sHistory.s_u32NetworkPingMask.load() != 0; }

void vInitBeams() {
  for (U32 b = 0; b < SONAR_VIEW_BEAMS; ++b) {
    BEAM_INFO& i = s_sBeamInfo[b];
    i.bPinging = FALSE;
    i.beamBlend = BEAM_NONE;
    i.pfBlend = nullptr;
    i.pMain = i.pZoom = nullptr;
    i.s8Gain = 0;
    i.bFishListDirty = FALSE;
    i.FishList = FISH_TARGET_LIST{};
    i.pTSUStore = b < SONAR_BEAMS ? &TSUStore[b] : nullptr;
    S_FISHID_vInitialiseHistory(&i.FishHistory);
  }
  T_N_HISTORY_vResetColumnStores();
  T_N_HISTORY_vInitColorColumns();
  const U32 t = g_sHistory.s_db_TransducerSelectArray[1].load();
  const bool bDownLooking = S_TRANSDUCER_bIsDownLooking(t);
  s_sBeamInfo[BEAM_LF].beamBlend = BEAM_COMPOSITE_DOWN;
  s_sBeamInfo[BEAM_LF].pfBlend = colorBlend83;
  s_sBeamInfo[BEAM_200].beamBlend = BEAM_COMPOSITE_DOWN;
  s_sBeamInfo[BEAM_200].pfBlend = colorBlend200;
  s_sBeamInfo[BEAM_IMAGING_LEFT].beamBlend = bDownLooking ? BEAM_NONE : BEAM_COMPOSITE_IMAGING;
  s_sBeamInfo[BEAM_IMAGING_LEFT].pfBlend = bDownLooking ? nullptr : colorBlendPKLeft;
  s_sBeamInfo[BEAM_IMAGING_RIGHT].beamBlend = BEAM_COMPOSITE_IMAGING;
  s_sBeamInfo[BEAM_IMAGING_RIGHT].pfBlend = colorBlendPKRight;
}

void vStopTimer() {
  if (g_sHistory.s_pTransducerSelectionDelay == nullptr) return;
  (void)L_TIMER_Stop(g_sHistory.s_pTransducerSelectionDelay);
  (void)L_TIMER_Release(g_sHistory.s_pTransducerSelectionDelay);
  g_sHistory.s_pTransducerSelectionDelay = nullptr;
}

void vWaitForMailboxKey(FOURCHARID id) {
  U32 u32 = 0;
  while (!H_DATABASE_bFetchU32(id, &u32)) L_CLOCK_Sleep(MAILBOX_KEY_POLL_MS);
}

void vRunSystem() {
  L_MUTEX_GUARD guard(RES_S_INFO);
  T_N_HISTORY_vBottomRangeSlider(SonarViewInfo.bBottomLockZoom);
}

void vResetToDefaults() {
  T_N_HISTORY_vRegisterDatabaseItems(TRUE);
  // The cursor and the enhance dialog go off, without a click.
  vMakeCursorInactive();
  T_N_HISTORY_vClosePkEnhanceDialog(FALSE);
}

}  // namespace

void T_N_HISTORY_vCreateHistoryBitmaps(COLOR colFill) {
  for (U32 i = 0; i < SONAR_WINDOWS; ++i) {
    SONAR_WINDOW& w = SonarViewInfo.Window[i];
    L_MUTEX_GUARD guard(RES_HISTORY);
    w.ScreenHistory.pBmp = G_BUFFERS_pCreateBitmap(HISTORY_BUFFER_WIDTH, HISTORY_BUFFER_HEIGHT, &s_aHistoryBitmap[i],
                                                   au32HistoryBuffer[i]);
    G_BMP_vSet(w.ScreenHistory.pBmp, colFill);
    w.ScreenHistory.u16NextFreeColumn = 0;
    w.ScreenHistory.Resource = RES_HISTORY;
  }
}

void T_N_HISTORY_vInit() {
  HISTORY_MODULE_STATE& h = g_sHistory;
  if (L_MBOX_GetSema(M_HISTORY) == 0) (void)L_MBOX_DefineSema(M_HISTORY, SEMA_MBOX_HISTORY);
  T_N_HISTORY_vRegisterDatabaseItems(FALSE);
  h.s_pTransducerSelectionDelay = L_TIMER_Allocate();
  if (h.s_pTransducerSelectionDelay == nullptr) {
    ERROR_error(__FILE__, __LINE__, "No timers available");
    U_RESET_vReset();
  }
  h.s_u32SupportedBeams = S_TRANSDUCER_u32GetBeamsSupportedByModel();
  vInitBeams();
  T_N_HISTORY_vCreateHistoryBitmaps(COLOR_colEntry(0));
  T_N_HISTORY_vInitPkZoomWindow();
  gbSonarWindowsSetup.store(TRUE);
  (void)L_SEMA_Signal(SEMA_TNHIST_WAIT);
}

void T_N_HISTORY_vTransducerSelection() {
  HISTORY_MODULE_STATE& h = g_sHistory;
  if (h.s_pTransducerSelectionDelay != nullptr) (void)L_TIMER_Stop(h.s_pTransducerSelectionDelay);
  BOOLEAN bOn = FALSE;
  const U32 mask =
      H_DATABASE_bFetchBoolean(KEY_ISEN, &bOn) && bOn ? h.s_db_SonarElementSelect : h.s_u32NetworkPingMask.load();
  if (h.s_bQuadBeamChange || h.s_b2DBeamChange) {
    T_N_HISTORY_vWithdrawTransducers();
    h.s_bQuadBeamChange = h.s_b2DBeamChange = FALSE;
  }
  log_me("[%d]%s: s_bTransducerChanged = %d, u32SonarElementSelect = %d\n", __LINE__, __func__, h.s_bTransducerChanged,
         mask);
  TRANSDUCER_WALK w{};
  U32 u32Value = 0;
  if ((mask & (1u << SONAR_SOURCE_2D)) != 0 && H_DATABASE_bFetchU32(KEY_YST1, &u32Value) && u32Value != 0) {
    w.u8TwoD = static_cast<U8>(u32Value);
  }
  U32 t = 0;
  const std::pair<U32, FOURCHARID> aImaging[] = {{1u << SONAR_SOURCE_PK, KEY_YST2}, {1u << SONAR_SOURCE_FK, KEY_YST3}};
  for (U32 i = 0; i < 2; ++i) {
    if ((mask & aImaging[i].first) == 0) continue;
    u32Value = 0;
    (void)H_DATABASE_bFetchU32(aImaging[i].second, &u32Value);
    t = u32Value;
    if (u32Value != 0) {
      log_me("[%d]%s: call S_TRANSDUCER_vImagingEnable(%d)\n", __LINE__, __func__, u32Value);
      w.au8Imaging[i] = static_cast<U8>(u32Value);
    }
  }
  w.u8Composite = static_cast<U8>(t);
  w.u32Sources = mask;
  T_N_HISTORY_vWalkTransducers(w);
  h.s_bTransducerChanged = FALSE;
  log_me("[%d]%s: s_bTransducerChanged = %d\n", __LINE__, __func__, h.s_bTransducerChanged);
}

void T_N_HISTORY_vAfterKeyMessage() {
  L_MUTEX_GUARD guard(RES_S_INFO);
  if (SonarViewInfo.Window[0].bManualDepthRange || g_sHistory.s_bCursorActive.load()) return;
  vAutoSelectLowerDepthRange();
  vCalculateDisplayedDepthRanges(FALSE);
}

void T_N_HISTORY_vHandleMessage(GENERIC_MESSAGE* pMsg) {
  HISTORY_MODULE_STATE& h = g_sHistory;
  if (!h.bShutDown) {
    switch (pMsg->Cmd) {
      case CMD_ID_SHUTDOWN:
        vStopTimer();
        h.bShutDown = TRUE;
        log_me("%s shut down", "T_N_HISTORY");
        break;
      case CMD_ID_NEW_DATA:
        T_N_HISTORY_vHandleNewData(reinterpret_cast<const MESSAGE_NEW_DATA*>(pMsg));
        break;
      case CMD_ID_RESET_POS:
        vResetToDefaults();
        break;
      case CMD_ID_KEY_CHANGE:
        T_N_HISTORY_vHandleKey(reinterpret_cast<const MSG_KEY_CHANGE*>(pMsg));
        break;
      case CMD_ID_RUN_SYSTEM:
        vRunSystem();
        break;
      default:
        break;
    }
  }
  H_MEMORY_vDumpMail(&pMsg->msghdr);
}

const SEMA* T_N_HISTORY_pWaitList() {
  if (g_sHistory.bShutDown || !bSonarInUse()) return SemaListMailOnly;
  const bool bNowscan = SonarViewInfo.u32NowscanWidth != 0 && g_sHistory.bNowscanWindowUpdateable.load();
  return bNowscan ? SemaList : SemaListNoNowscan;
}

BOOLEAN T_N_HISTORY_bRunOnce() {
  const SEMA s = L_SEMA_WaitMultiple(T_N_HISTORY_pWaitList());
  if (s == SEMA_NOWSCAN) {
    (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
  } else if (s == SEMA_TIMER_TRANSELECTION) {
    T_N_HISTORY_vTransducerSelection();
  } else if (s == SEMA_MBOX_HISTORY) {
    while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_HISTORY))) T_N_HISTORY_vHandleMessage(pMsg);
  }
  return g_sHistory.bShutDown ? FALSE : TRUE;
}

void T_N_HISTORY_vMain() {
  T_N_HISTORY_vInit();
  vWaitForMailboxKey(KEY_TVUE);
  vWaitForMailboxKey(KEY_TPNG);
  vWaitForMailboxKey(KEY_TSNR);
  while (T_N_HISTORY_bRunOnce()) {
  }
  for (;;) (void)T_N_HISTORY_bRunOnce();
}

void T_N_HISTORY_vSetClock(U32 (*pfMillis)()) {
  s_pfClock = pfMillis != nullptr ? pfMillis : H_TICK_u32ReadFreeRunningTimerInMilliSeconds;
}

U32 T_N_HISTORY_u32Now() { return s_pfClock(); }

void T_N_HISTORY_vResetState() {
  vStopTimer();
  gbSonarWindowsSetup.store(FALSE);
  g_sHistory.~HISTORY_MODULE_STATE();
  new (&g_sHistory) HISTORY_MODULE_STATE();
  {
    L_MUTEX_GUARD guard(RES_S_INFO);
    SonarViewInfo = SONAR_VIEW_INFO{};
    for (SONAR_WINDOW& w : SonarViewInfo.Window) w.Beam = BEAM_NONE;
    SonarViewInfo.NowscanBeam = BEAM_NONE;
    SonarViewInfo.unitsDepth = U_METRES;
    SonarViewInfo.fMinDepthRangeDifference = 3.0f;
    SonarViewInfo.fBottomRange = 5.0f;
  }
  vInitBeams();
  T_N_HISTORY_vCreateHistoryBitmaps(BackGroundColor);
  T_N_HISTORY_vInitPkZoomWindow();
  T_N_HISTORY_vPkEnhanceTestReset();
  T_N_HISTORY_vSetCursorWindow(WINDOW_LOCATION{0, 479, 799, 0});
  g_u32SpeedOfSoundInWater = 1463;
  s_pfClock = H_TICK_u32ReadFreeRunningTimerInMilliSeconds;
}
