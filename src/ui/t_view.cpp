// View task: composes every frame of the screen from the registered layers.
//
// Design. One thread (task 5, "VIEWTASK") waits on the semaphore list
// {55 mail, 135 end of freeze, 84 banner tick, 80 frame timer, 106 frame
// request}; the wait returns the one signalled earliest and consumes only it.
// Mail (mailbox 5, priority order) is drained completely and every message
// released with H_MEMORY_vDumpMail, so a sender that waits on its
// acknowledgement learns the outcome from the message itself (MSG_REGISTER_
// LAYER.flag). Ordinary frame requests (106) are paced: frames begin at least
// 100 ms apart, a request inside the interval starts the one-shot frame timer
// (80) and later requests are absorbed by it. An expedited request cancels the
// frame in progress and runs the task 30 priority steps higher until the
// expedited frame is drawn. A frame takes an idle display buffer, draws the
// current view's panes, the divider of a split view and the overlays in layer
// order into it, and hands it to the display driver; a cancelled frame goes
// back to the idle buffers unseen. Draw functions run in this thread with no
// lock held.
#include "t_view.h"

#include <atomic>
#include <cstring>
#include <mutex>

#include "chart/t_chart_3d.h"
#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_ui.h"
#include "n2k/gui_standin.h"
#include "platform/h_display.h"
#include "platform/u_reset.h"
#include "runtime/color.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_timer.h"
#include "runtime/runtime_error.h"
#include "t_view_list.h"
#include "ui/g_bmp.h"
#include "ui/g_box.h"
#include "ui/g_buffers.h"
#include "ui/g_icon.h"
#include "ui/g_line.h"
#include "ui/t_info.h"
#include "ui/t_view_banner.h"
#include "ui/t_view_playback.h"
#include "ui/t_view_review_int.h"
#include "runtime/l_testreset.h"

namespace {

constexpr U32 EXPRESS_MENU = 2;
constexpr S32 PRIORITY_UNKNOWN = 101;
constexpr S32 PRIORITY_BOOST = 30;
// Alpha of the dimmed inactive pane: 0x56 in palettes other than 2 and 3.
constexpr U32 DIM_ALPHA_VECTOR = 0x8C8C56;
constexpr TICKS FREEZE_TICK_MS = 500;

enum : S32 { EXPEDITE_IDLE = 0, EXPEDITE_REQUESTED = 1, EXPEDITE_DRAWING = 2 };

WINDOW_SPECIFICATION s_windowSpec = {NO_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, SPLIT_FULL_WINDOW, {0, 0, 0, 0}, FALSE, 0};
TICKS LastUpdateTime = 0;
// Written whole by requesting tasks, read by draw functions: no lock needed.
std::atomic<BOOLEAN> s_bViewChanged{FALSE};
std::atomic<BOOLEAN> s_bViewUpdateCancelled{FALSE};
std::atomic<S32> s_s32RefreshesSinceLastRequest{0};
std::atomic<S32> s_priorityNormal{PRIORITY_UNKNOWN};
std::atomic<S32> s_priorityHigh{PRIORITY_UNKNOWN};
// The expedited state changes in requesting tasks and in the view task; its
// transitions and the cancel flag move together under this lock, so a request
// can never cancel the expedited frame it asked for.
std::mutex s_ExpediteLock;
S32 s_eExpeditedViewUpdateState = EXPEDITE_IDLE;

BITMAP* s_pFrozenBitmap = nullptr;
TIMER_INFO* s_pFrameTimer = nullptr;
TIMER_INFO* s_pFreezeTimer = nullptr;
BOOLEAN s_bRunSystemSeen = FALSE;
U32 s_u32LastSnid = 0;

TICKS tNow() { return H_TICK_u32ReadFreeRunningTimerInMilliSeconds(); }

COLOR colorOf(U32 u32Index) { return COLOR_colEntry(u32Index); }

// The pane's rectangle on this bitmap for a split at s32Percent.
WINDOW_LOCATION sPaneRectangle(const BITMAP* pBitmap, SPLIT_WINDOW_TYPE eSplit, S32 s32Percent) {
  WINDOW_LOCATION w = {pBitmap->s32ClipLeft, pBitmap->s32ClipTop, pBitmap->s32ClipRight, pBitmap->s32ClipBottom};
  if (eSplit == SPLIT_LEFT_WINDOW || eSplit == SPLIT_RIGHT_WINDOW) {
    w.s32ClipLeft = T_VIEW_s32SplitViewClipLeft(pBitmap->pixels_wide, s32Percent, eSplit);
    w.s32ClipRight = T_VIEW_s32SplitViewClipRight(pBitmap->pixels_wide, s32Percent, eSplit);
    if (eSplit == SPLIT_LEFT_WINDOW) w.s32ClipLeft = pBitmap->s32ClipLeft;
    if (eSplit == SPLIT_RIGHT_WINDOW) w.s32ClipRight = pBitmap->s32ClipRight;
  }
  return w;
}

void vDrawItem(BITMAP* pBitmap, const LAYER_ITEM* pItem) {
  s_windowSpec.drawWindowType = pItem->eSplit;
  s_windowSpec.drawWindow = sPaneRectangle(pBitmap, pItem->eSplit, pItem->s32SplitPercentage);
  s_windowSpec.u32User = pItem->user;
  if (pItem->pDrawFunction != nullptr) pItem->pDrawFunction(pBitmap, &s_windowSpec);
}

// The shown list member with the current view's id, or null.
const LAYER_ITEM* pShownView(LAYER_ID layer) {
  const LAYER_ITEM* p = T_VIEW_pFindLayer(layer);
  return p != nullptr && p->bCurrentDisplayMode ? p : nullptr;
}

// Marks the pane just drawn: the active side gets its icon, an inactive side
// is dimmed while the express menu is open.
void vDecoratePane(BITMAP* pBitmap, U32 u32Menu, LAYER_ID eBaseView) {
  const WINDOW_LOCATION& w = s_windowSpec.drawWindow;
  if (s_windowSpec.drawWindowType == s_windowSpec.activeWindow) {
    const BOOLEAN bLeft = s_windowSpec.drawWindowType == SPLIT_LEFT_WINDOW;
    const ICON* pIcon = bLeft ? &active_side_lt_icon : &active_side_rt_icon;
    const S32 s32Width = static_cast<S32>(G_ICON_u32GetWidth(pIcon));
    const POINT pt = {bLeft ? w.s32ClipRight - 10 - s32Width + 1 : w.s32ClipLeft + 10, w.s32ClipTop - 50};
    G_ICON_vPut(pBitmap, pIcon, &pt);
  } else if (u32Menu == EXPRESS_MENU && eBaseView != CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY &&
             eBaseView != CHART_PLUS_BIRDS_EYE_INSTRUMENT_VIEW_PRIORITY) {
    const POINT pt = {w.s32ClipLeft, w.s32ClipBottom};
    G_BOX_vDrawFilledAlpha(pBitmap, colorOf(T_VIEW_COLOR_DIM), &pt,
                           static_cast<U32>(w.s32ClipRight - w.s32ClipLeft + 1),
                           static_cast<U32>(w.s32ClipTop - w.s32ClipBottom + 1),
                           T_INFO_u8ConvertAlphaVector(DIM_ALPHA_VECTOR));
  }
}

void vDrawDivider(BITMAP* pBitmap, S32 s32Percent) {
  const S32 d = T_VIEW_s32SplitViewLeftWidth(pBitmap->pixels_wide, s32Percent);
  for (S32 i = 0; i < 5; ++i) {
    POINT ptStart = {d + i, pBitmap->s32ClipBottom};
    POINT ptEnd = {d + i, pBitmap->s32ClipTop};
    const U32 u32Color = (i == 0 || i == 4) ? T_VIEW_COLOR_DIVIDER_OUTER : T_VIEW_COLOR_DIVIDER_INNER;
    G_LINE_vDraw(pBitmap, colorOf(u32Color), &ptStart, &ptEnd);
  }
}

void vDrawBaseView(BITMAP* pBitmap, const LAYER_ITEM* pBase) {
  const BOOLEAN bSplit = pBase->eSplit != SPLIT_FULL_WINDOW;
  U32 u32Menu = 0;
  if (bSplit) (void)H_DATABASE_bFetchU32(KEY_CMNU, &u32Menu);
  for (const LAYER_ITEM* q = pBase; q != nullptr; q = q->pSplit) {
    vDrawItem(pBitmap, q);
    if (bSplit) vDecoratePane(pBitmap, u32Menu, pBase->layer);
    if (s_bViewUpdateCancelled) return;
  }
  if (bSplit) vDrawDivider(pBitmap, pBase->s32SplitPercentage);
}

// Every shown layer from pStart on that belongs to the current view or to all
// views, each pane of it over its own pane, until the frame is cancelled.
void vDrawOverlays(BITMAP* pBitmap, const LAYER_ITEM* pStart) {
  for (const LAYER_ITEM* p = pStart; p != nullptr && !s_bViewUpdateCancelled; p = p->next) {
    if (p->where_used != USED_BY_ALL && p->where_used != s_windowSpec.currentLayer) continue;
    if (!p->bCurrentDisplayMode) continue;
    for (const LAYER_ITEM* q = p; q != nullptr && !s_bViewUpdateCancelled; q = q->pSplit) vDrawItem(pBitmap, q);
  }
}

BOOLEAN bIsLiveOverFrozen(LAYER_ID layer) {
  return layer == ALARM_LAYER || layer == MMC_MESSAGE_LAYER || layer == MMC_VUVEDADIS_MESSAGE;
}

// A freeze tick: the frozen picture with the alarm and card messages over it.
void vDrawFrozenFrame() {
  U32* pu32Buffer = H_DISPLAY_pu32GetDisplayBuffer();
  if (pu32Buffer == nullptr) return;
  BITMAP* pBitmap = G_BUFFERS_pCreateFullScreenBitmapHeader();
  if (pBitmap == nullptr) {
    H_DISPLAY_vFreeDisplayBuffer(pu32Buffer);
    return;
  }
  pBitmap->pBuffer = pu32Buffer;
  auto* pu16Dest = reinterpret_cast<U16*>(pBitmap->pBuffer);
  const auto* pu16Src = reinterpret_cast<const U16*>(s_pFrozenBitmap->pBuffer);
  for (S32 row = 0; row < G_SCREEN_HEIGHT; ++row) {
    std::memcpy(pu16Dest + static_cast<size_t>(row) * pBitmap->__u32PixelWidthOfBuffer,
                pu16Src + static_cast<size_t>(row) * s_pFrozenBitmap->__u32PixelWidthOfBuffer,
                G_SCREEN_WIDTH * sizeof(U16));
  }
  for (const LAYER_ITEM* p = T_VIEW_pLayerHead(); p != nullptr; p = p->next) {
    if (!bIsLiveOverFrozen(p->layer) || p->pDrawFunction == nullptr) continue;
    s_windowSpec.u32User = p->user;
    p->pDrawFunction(pBitmap, &s_windowSpec);
  }
  H_DISPLAY_vDisplayBitmap(pBitmap);
  G_BUFFERS_vFreeFullScreenBitmapHeader(pBitmap);
}

void vSetPriority(S32 s32Priority) {
  if (s32Priority != PRIORITY_UNKNOWN) (void)L_TASK_SetPriority(VIEWTASK, static_cast<PRIORITY>(s32Priority));
}

void vWriteDefaultS32(FOURCHARID fcid, S32 s32Value, U32 u32Priority) {
  (void)H_DATABASE_bUpdateValueS32(fcid, s32Value, u32Priority);
}

void vSubscribe(FOURCHARID fcid) { (void)H_DATABASE_bRegisterForDataWithConditions(fcid, M_VIEW, TRUE, FALSE, FALSE); }

void vRunSystem() {
  if (!s_bRunSystemSeen) {
    s_bRunSystemSeen = TRUE;
    (void)GUI_bRunStart();
    vSubscribe(KEY_CCST);
    S32 s32State = STATE_STARTUP;
    (void)H_DATABASE_bFetchS32(KEY_CCST, &s32State);
    T_VIEW_BANNER_vRunSystem(s32State);
    const S32 s32Normal = L_TASK_GetPriority(0);
    if (s32Normal > PRIORITY_BOOST && s32Normal < PRIORITY_UNKNOWN) {
      s_priorityNormal = s32Normal;
      s_priorityHigh = s32Normal - PRIORITY_BOOST;
    }
  }
  // Snapshots on MARK, the review view and its menus.
  T_VIEW_REVIEW_vRunSystem();
}

void vResetToDefaults() {
  T_VIEW_REVIEW_vResetToDefaults();
  S32 s32State = STATE_STARTUP;
  if (!H_DATABASE_bFetchS32(KEY_CCST, &s32State) || s32State != STATE_INLINE_TEST) T_VIEW_vRestoreDisplayDefaults();
  GUI_vRestoreSlotsDefault();
}

void vHandleNewData(const MESSAGE_NEW_DATA* pMsg) {
  const FOURCHARID fcid = pMsg->FourCharId;
  if (fcid == KEY_CVEW) {
    s_windowSpec.currentLayer = static_cast<LAYER_ID>(pMsg->dbValue.s32Val);
    T_VIEW_vRequestExpeditedViewUpdate();
    T_VIEW_REVIEW_vOnCurrentView(s_windowSpec.currentLayer);
  } else if (fcid == KEY_CVAS) {
    s_windowSpec.activeWindow = static_cast<SPLIT_WINDOW_TYPE>(pMsg->dbValue.s32Val);
    (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
  } else if (fcid == KEY_CCST) {
    T_VIEW_BANNER_vOnSystemState(pMsg->dbValue.s32Val);
  } else if (fcid == KEY_SNID) {
    if (pMsg->dbValue.u32Val != s_u32LastSnid) {
      s_u32LastSnid = pMsg->dbValue.u32Val;
      U32 u32Snid = 0;
      (void)H_DATABASE_bFetchU32(KEY_SNID, &u32Snid);
      if (u32Snid != 0) {
        GUI_vRegisterGatewayMenus();
        GUI_vRegisterNMEA2KUnits();
      } else {
        GUI_vUnRegisterGatewayMenus();
        GUI_vUnRegisterNMEA2KUnits();
      }
    }
  } else if (fcid == KEY_CSD0 || fcid == KEY_CSD1) {
    T_VIEW_REVIEW_vOnCardSlot(fcid == KEY_CSD0 ? 0 : 1, pMsg->dbValue.u32Val);
  } else if (fcid == KEY_SCSC) {
    T_VIEW_REVIEW_vOnSnapshotSetting(pMsg->dbValue.s32Val);
  } else if (fcid == KEY_CSRE) {
    const BOOLEAN bOn = static_cast<BOOLEAN>(pMsg->dbValue.u32Val & 0xFFu);
    if (!bOn) T_VIEW_REVIEW_vOnRecordingOff();
    T_VIEW_BANNER_vOnSonarRecording(bOn);
  } else if (fcid == KEY_KVRA) {
    T_VIEW_BANNER_vOnAutopilotRecording(pMsg->bValid ? pMsg->dbValue.u32Val : 0);
  } else if (fcid == KEY_SMSG) {
    T_VIEW_BANNER_vOnEnable(static_cast<BOOLEAN>(pMsg->dbValue.u32Val & 0xFFu));
  } else if (fcid == KEY_CPSP) {
    T_VIEW_PLAYBACK_vOnPlaybackMode(pMsg->dbValue.u32Val);
  } else if (fcid == KEY_CPSM) {
    T_VIEW_vUpdatePlaybackSpeedState(FALSE, TRUE);
  } else {
    (void)T_VIEW_bKeyChanged(fcid, pMsg->dbValue);
  }
}

void vDrainMailbox() {
  for (;;) {
    auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_VIEW));
    if (pMsg == nullptr) return;
    T_VIEW_vHandleMessage(pMsg);
    H_MEMORY_vDumpMail(&pMsg->msghdr);
  }
}

}  // namespace

S32 T_VIEW_s32SplitViewLeftWidth(S32 s32ViewWidth, S32 s32PositionPercent) {
  return s32PositionPercent * (s32ViewWidth - 160) / 100 + 158;
}

S32 T_VIEW_s32SplitViewRightWidth(S32 s32ViewWidth, S32 s32PositionPercent) {
  return s32ViewWidth - s32PositionPercent * (s32ViewWidth - 160) / 100 - 163;
}

S32 T_VIEW_s32SplitViewClipLeft(S32 s32ViewWidth, S32 s32PositionPercent, SPLIT_WINDOW_TYPE eSplit) {
  return eSplit == SPLIT_RIGHT_WINDOW ? s32PositionPercent * (s32ViewWidth - 160) / 100 + 163 : 0;
}

S32 T_VIEW_s32SplitViewClipRight(S32 s32ViewWidth, S32 s32PositionPercent, SPLIT_WINDOW_TYPE eSplit) {
  return eSplit == SPLIT_LEFT_WINDOW ? s32PositionPercent * (s32ViewWidth - 160) / 100 + 157 : s32ViewWidth - 1;
}

void T_VIEW_vRequestExpeditedViewUpdate() {
  std::lock_guard<std::mutex> guard(s_ExpediteLock);
  if (s_eExpeditedViewUpdateState == EXPEDITE_IDLE) {
    s_bViewUpdateCancelled = TRUE;
    s_eExpeditedViewUpdateState = EXPEDITE_REQUESTED;
    (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
    vSetPriority(s_priorityHigh);
  } else if (s_eExpeditedViewUpdateState == EXPEDITE_DRAWING) {
    s_eExpeditedViewUpdateState = EXPEDITE_REQUESTED;
    (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
  }
}

TICKS T_VIEW_tLastFrameStart() { return LastUpdateTime; }

BOOLEAN T_VIEW_bViewUpdateCancelled() { return s_bViewUpdateCancelled; }

BOOLEAN T_VIEW_bViewChangedWhileRendering() { return s_bViewChanged; }

S32 T_VIEW_s32RefreshesSinceLastRequest() { return s_s32RefreshesSinceLastRequest.exchange(0); }

void T_VIEW_vSetBackgroundLayer(LAYER_ID layer) {
  (void)H_DATABASE_bUpdateValueS32(KEY_CVEW, layer, P_NORMAL);
  s_bViewChanged = TRUE;
  s_bViewUpdateCancelled = TRUE;
}

void T_VIEW_vComposeFrame(BITMAP* pBitmap) {
  s_bViewChanged = FALSE;
  s_bViewUpdateCancelled = FALSE;
  const LAYER_ITEM* pBase = pShownView(s_windowSpec.currentLayer);
  if (s_windowSpec.currentLayer == NO_VIEW_PRIORITY || pBase == nullptr) {
    // The new choice reaches currentLayer through the task's own notification.
    (void)T_VIEW_eChooseView(s_windowSpec.currentLayer);
    pBase = pShownView(s_windowSpec.currentLayer);
  }
  if (pBase == nullptr) {
    G_BMP_vSet(pBitmap, colorOf(T_VIEW_COLOR_BACKGROUND));
    vDrawOverlays(pBitmap, T_VIEW_pLayerHead());
  } else {
    vDrawBaseView(pBitmap, pBase);
    vDrawOverlays(pBitmap, pBase->next);
  }
}

void T_VIEW_vHandleRefreshDisplay() {
  GUI_OnTick();
  ++s_s32RefreshesSinceLastRequest;
  U32* pu32Buffer = H_DISPLAY_pu32GetDisplayBuffer();
  if (pu32Buffer == nullptr) return;
  BITMAP* pBitmap = G_BUFFERS_pCreateFullScreenBitmapHeader();
  if (pBitmap == nullptr) {
    H_DISPLAY_vFreeDisplayBuffer(pu32Buffer);
    return;
  }
  pBitmap->pBuffer = pu32Buffer;
  T_VIEW_vComposeFrame(pBitmap);
  if (s_bViewUpdateCancelled)
    H_DISPLAY_vFreeDisplayBuffer(pu32Buffer);
  else
    H_DISPLAY_vDisplayBitmap(pBitmap);
  G_BUFFERS_vFreeFullScreenBitmapHeader(pBitmap);
}

namespace {
// A frame starting now also stands for an expiry of the frame timer that
// fired while the task was busy and is not yet handled: drawn later, it
// would be a second frame at once, inside the interval.
void vDropOverdueFrameTimer() { (void)L_SEMA_SetPending(SEMA_TIMER_VIEW_UPDATE); }
}  // namespace

void T_VIEW_vHandleFrameRequest() {
  if (s_pFrozenBitmap != nullptr) return;
  BOOLEAN bExpedited = FALSE;
  {
    std::lock_guard<std::mutex> guard(s_ExpediteLock);
    if (s_eExpeditedViewUpdateState == EXPEDITE_REQUESTED) {
      s_eExpeditedViewUpdateState = EXPEDITE_DRAWING;
      bExpedited = TRUE;
    }
  }
  if (bExpedited) {
    GUI_vSetRedrawStaticPart();
    LastUpdateTime = tNow();
    if (s_pFrameTimer != nullptr) (void)L_TIMER_Stop(s_pFrameTimer);
    vDropOverdueFrameTimer();
    s_windowSpec.bExpedited = TRUE;
    T_VIEW_vHandleRefreshDisplay();
    s_windowSpec.bExpedited = FALSE;
    std::lock_guard<std::mutex> guard(s_ExpediteLock);
    if (s_eExpeditedViewUpdateState == EXPEDITE_DRAWING) {
      s_eExpeditedViewUpdateState = EXPEDITE_IDLE;
      vSetPriority(s_priorityNormal);
    }
    return;
  }
  if (s_pFrameTimer != nullptr && L_TIMER_GetRemaining(s_pFrameTimer) > 0) return;
  const TICKS tElapsed = tNow() - LastUpdateTime;
  if (tElapsed < T_VIEW_FRAME_INTERVAL_MS) {
    s_pFrameTimer = L_TIMER_Start(s_pFrameTimer, T_VIEW_FRAME_INTERVAL_MS - tElapsed, 0, SEMA_TIMER_VIEW_UPDATE);
    return;
  }
  LastUpdateTime = tNow();
  vDropOverdueFrameTimer();
  T_VIEW_vHandleRefreshDisplay();
}

void T_VIEW_vHandleFrameTimer() {
  if (s_pFrozenBitmap != nullptr) {
    vDrawFrozenFrame();
    return;
  }
  (void)L_SEMA_SetPending(SEMA_VIEW_UPDATE);
  LastUpdateTime = tNow();
  T_VIEW_vHandleRefreshDisplay();
}

BOOLEAN T_VIEW_bDisplayFrozen() { return s_pFrozenBitmap != nullptr ? TRUE : FALSE; }

BITMAP* T_VIEW_pFrozenBitmap() { return s_pFrozenBitmap; }

void T_VIEW_vToggleDisplayUpdateFreeze(BOOLEAN bFreeze) {
  if (bFreeze) {
    if (s_pFrozenBitmap != nullptr) return;
    BITMAP* pFrozen = G_BUFFERS_pCreateFullScreenBitmap();
    if (pFrozen == nullptr || pFrozen->pBuffer == nullptr) {
      // No memory for the picture: the display stays live.
      if (pFrozen != nullptr) G_BUFFERS_vFreeFullScreenBitmap(pFrozen);
      return;
    }
    T_CHART_3D_vToggleDisplayUpdateFreeze(TRUE);
    s_pFrozenBitmap = pFrozen;
    H_DISPLAY_vScreenDump(s_pFrozenBitmap->pBuffer);
    s_pFreezeTimer = L_TIMER_Start(s_pFreezeTimer, FREEZE_TICK_MS, FREEZE_TICK_MS, SEMA_TIMER_VIEW_UPDATE);
  } else {
    if (s_pFreezeTimer != nullptr) (void)L_TIMER_Stop(s_pFreezeTimer);
    if (s_pFrozenBitmap != nullptr) G_BUFFERS_vFreeFullScreenBitmap(s_pFrozenBitmap);
    s_pFrozenBitmap = nullptr;
    T_CHART_3D_vToggleDisplayUpdateFreeze(FALSE);
  }
}

void T_VIEW_vHandleMessage(GENERIC_MESSAGE* pMsg) {
  switch (pMsg->Cmd) {
    case CMD_ID_NEW_DATA: {
      auto* pNewData = reinterpret_cast<MESSAGE_NEW_DATA*>(pMsg);
      GUI_vHandleNewData(pNewData);
      vHandleNewData(pNewData);
      break;
    }
    case CMD_ID_RESET_POS:
      vResetToDefaults();
      break;
    case CMD_ID_REGISTER_LAYER:
      (void)T_VIEW_bAddLayer(reinterpret_cast<MSG_REGISTER_LAYER*>(pMsg));
      break;
    case CMD_ID_UNREGISTER_LAYER:
      (void)T_VIEW_bRemoveLayer(reinterpret_cast<MSG_UNREGISTER_LAYER*>(pMsg), s_windowSpec.currentLayer);
      break;
    case CMD_ID_RUN_SYSTEM:
      vRunSystem();
      break;
    case CMD_ID_SET_VIEW:
      T_VIEW_vSetBackgroundLayer(reinterpret_cast<MSG_SET_VIEW*>(pMsg)->eView);
      break;
    case CMD_ID_PING_START:
      T_VIEW_PLAYBACK_vOnPingStart(reinterpret_cast<MSG_PING_VIEW_START*>(pMsg));
      break;
    case CMD_ID_KEY_CHANGE:
      T_VIEW_vHandleKeys(reinterpret_cast<MSG_KEY_CHANGE*>(pMsg));
      break;
    case CMD_ID_REVIEW_REQUEST:
      T_VIEW_REVIEW_vHandleRequest(reinterpret_cast<MSG_REVIEW_REQUEST*>(pMsg));
      break;
    default:
      // Shutdown and the rest are released unhandled.
      break;
  }
}

void T_VIEW_vInitialize() {
  // Main binds the mailbox on the unit; a view task started alone binds it.
  if (L_MBOX_GetSema(M_VIEW) == 0) (void)L_MBOX_DefineSema(M_VIEW, SEMA_MBOX_VIEW);
  (void)H_DATABASE_bUpdateEverythingS32(KEY_CVEW, NO_VIEW_PRIORITY, P_DEFAULT_SETTING, D_UNKNOWN, nullptr,
                                        DB_NEVER_TIMES_OUT);
  vSubscribe(KEY_CVEW);
  s_windowSpec.currentLayer = NO_VIEW_PRIORITY;
  vWriteDefaultS32(KEY_CVAS, SPLIT_RIGHT_WINDOW, P_DEFAULT_SETTING);
  vSubscribe(KEY_CVAS);
  s_windowSpec.activeWindow = SPLIT_RIGHT_WINDOW;
  vSubscribe(KEY_CSD0);
  vSubscribe(KEY_CSD1);
  T_VIEW_REVIEW_vInit();
  (void)H_DATABASE_bUpdateValueBoolean(KEY_CSRE, FALSE, P_DEFAULT_SETTING);
  vWriteDefaultS32(KEY_CPSP, PLAYBACK_MODE_STOP, P_DEFAULT_SETTING);
  vWriteDefaultS32(KEY_CPSM, PLAYBACK_MODE_PAUSED, P_DEFAULT_SETTING);
  vSubscribe(KEY_CSRE);
  vSubscribe(KEY_CPSP);
  vSubscribe(KEY_CPSM);
  T_VIEW_PLAYBACK_vInit();
  vSubscribe(KEY_KVRA);

  (void)H_DATABASE_bUpdateEverythingU32(KEY_TVUE, M_VIEW, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_TIMES_OUT);
  U32 u32Mailbox = 0;
  if (!H_DATABASE_bFetchU32(KEY_TVUE, &u32Mailbox) || u32Mailbox != static_cast<U32>(M_VIEW)) {
    ERROR_error(__FILE__, __LINE__, "Somebody else registered the View Task Maibox");
    U_RESET_vReset();
  }
  (void)NMEA2kSource_bInit();
  (void)GUI_bStart();
  if (s_pFrameTimer == nullptr) s_pFrameTimer = L_TIMER_Allocate();
}

void T_VIEW_vMain() {
  T_VIEW_vInitialize();
  static constexpr SEMA s_aWaitList[] = {SEMA_MBOX_VIEW,     SEMA_VIEW_RELEASE_BITMAP, SEMA_TIMER_SIM_MSG,
                                         SEMA_TIMER_VIEW_UPDATE, SEMA_VIEW_UPDATE,     0};
  for (;;) {
    L_TASK_vExitIfTerminated();
    switch (L_SEMA_WaitMultiple(s_aWaitList)) {
      case SEMA_MBOX_VIEW:
        vDrainMailbox();
        break;
      case SEMA_VIEW_RELEASE_BITMAP:
        T_VIEW_vToggleDisplayUpdateFreeze(FALSE);
        break;
      case SEMA_TIMER_VIEW_UPDATE:
        T_VIEW_vHandleFrameTimer();
        break;
      case SEMA_VIEW_UPDATE:
        T_VIEW_vHandleFrameRequest();
        break;
      case SEMA_TIMER_SIM_MSG:
        T_VIEW_BANNER_vTick();
        break;
      default:
        break;
    }
  }
}

// Test support: the view task's state as at process start; the task has ended.
void T_VIEW_vTestReset() {
  s_windowSpec = {NO_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, SPLIT_FULL_WINDOW, {0, 0, 0, 0}, FALSE, 0};
  LastUpdateTime = 0;
  s_bViewChanged = FALSE;
  s_bViewUpdateCancelled = FALSE;
  s_s32RefreshesSinceLastRequest = 0;
  s_priorityNormal = PRIORITY_UNKNOWN;
  s_priorityHigh = PRIORITY_UNKNOWN;
  {
    std::lock_guard<std::mutex> g(s_ExpediteLock);
    s_eExpeditedViewUpdateState = EXPEDITE_IDLE;
  }
  s_pFrozenBitmap = nullptr;
  s_pFrameTimer = nullptr;
  s_pFreezeTimer = nullptr;
  s_bRunSystemSeen = FALSE;
  s_u32LastSnid = 0;
  T_VIEW_REVIEW_vTestReset();
  T_VIEW_REVIEW_MENU_vTestReset();
  T_VIEW_PLAYBACK_vTestReset();
  T_VIEW_BANNER_vTestReset();
}
TEST_RESET(TEST_RESET_UI + 6, T_VIEW_vTestReset);
