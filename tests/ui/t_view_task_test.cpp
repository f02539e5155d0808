// The view task running in its own thread: layers registered by another task
// composed in layer order into the display buffers (golden frames), split
// panes with their divider and decorations, the fall-back of an unknown
// current view, the pacing of ordinary frames and the cancelling expedited
// frames, and frames of a running tolvex.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <csignal>
#include <mutex>
#include <thread>
#include <vector>

#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_ui.h"
#include "platform/h_display.h"
#include "platform/host/h_fbdev.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "test_support.h"
#include "test_wait.h"
#include "ui/g_box.h"
#include "ui/t_view.h"
#include "ui/u_view.h"
#include "view_fixture.h"

namespace {

using view_fixture::u16At;

constexpr MBOX MB_WATCH = M_CBUG;
constexpr SEMA SEMA_ACK = CBUGSEMA;    // acknowledgements of the test's messages
constexpr SEMA SEMA_DRAWN = CBUGSEMA2;  // a draw function ran
constexpr SEMA SEMA_GO = SEMA_TRANSMIT_RDY_UART0;  // lets a held draw function go on
constexpr TASK CLIENT_TASK = NAVTASK;   // the test's registering task

constexpr COLOR NAVY = 0x0010, YELLOW = 0xFFE0, RED = 0xF800, GREEN = 0x07E0, MAGENTA = 0xF81F, BLUE = 0x001F,
                DARK_GREEN = 0x03E0, WHITE = 0xFFFF;

struct DRAW_CALL {
  LAYER_ID layer;
  SPLIT_WINDOW_TYPE eSplit;
  WINDOW_LOCATION window;
  BOOLEAN bExpedited;
  BOOLEAN bCancelledAtEnd;
  TICKS tFrameStart;
};

std::mutex s_Lock;
std::vector<DRAW_CALL> s_Calls;
// When set, the next call of vHeld waits for SEMA_GO before it returns.
bool s_bHoldNext = false;

std::vector<DRAW_CALL> calls() {
  std::lock_guard<std::mutex> g(s_Lock);
  return s_Calls;
}

void vRecord(LAYER_ID layer, const WINDOW_SPECIFICATION* p) {
  std::lock_guard<std::mutex> g(s_Lock);
  s_Calls.push_back({layer, p->drawWindowType, p->drawWindow, p->bExpedited, T_VIEW_bViewUpdateCancelled(),
                     T_VIEW_tLastFrameStart()});
}

// Fills the box (x, y, w, h) of its pane, counted from the pane's lower-left
// corner; w == 0 fills the whole pane.
template <LAYER_ID L, COLOR C, S32 X = 0, S32 Y = 0, U32 W = 0, U32 H = 0>
void vPaint(BITMAP* pBitmap, WINDOW_SPECIFICATION* p) {
  const WINDOW_LOCATION& w = p->drawWindow;
  const POINT pt = {w.s32ClipLeft + X, w.s32ClipBottom + Y};
  const U32 u32W = W != 0 ? W : static_cast<U32>(w.s32ClipRight - w.s32ClipLeft + 1);
  const U32 u32H = H != 0 ? H : static_cast<U32>(w.s32ClipTop - w.s32ClipBottom + 1);
  G_BOX_vDrawFilled(pBitmap, C, &pt, u32W, u32H);
  vRecord(L, p);
  (void)L_SEMA_Signal(SEMA_DRAWN);
}

// A full-pane view that paints its pane in the colour of its frame's kind and,
// when asked, stays in its draw call until the test lets it go, then stops
// early if the frame was cancelled meanwhile.
void vHeld(BITMAP* pBitmap, WINDOW_SPECIFICATION* p) {
  bool bHold = false;
  {
    std::lock_guard<std::mutex> g(s_Lock);
    std::swap(bHold, s_bHoldNext);
  }
  (void)L_SEMA_Signal(SEMA_DRAWN);
  if (bHold) (void)L_SEMA_WaitTicks(SEMA_GO, 5000);
  if (!T_VIEW_bViewUpdateCancelled()) {
    const POINT pt = {0, 0};
    G_BOX_vDrawFilled(pBitmap, p->bExpedited ? GREEN : RED, &pt, 800, 480);
  }
  vRecord(SONAR_VIEW_PRIORITY, p);
}

class ViewTask : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    COLOR_vResetColorTable();
    H_DISPLAY_vInitScreen(0);
    std::lock_guard<std::mutex> g(s_Lock);
    s_Calls.clear();
    s_bHoldNext = false;
  }

  // Starts the view task and waits until it has published its mailbox.
  void Start() {
    ASSERT_TRUE(H_DATABASE_bRegisterForDataWithConditions(KEY_TVUE, MB_WATCH, TRUE, FALSE, TRUE));
    ASSERT_EQ(L_TASK_Start(VIEWTASK), lsSUCCESS);
    void* pv = L_MBOX_ReceiveWaitTicks(MB_WATCH, 10000);
    ASSERT_NE(pv, nullptr) << "view task did not start";
    H_MEMORY_vDumpMail(static_cast<RTXCMSG*>(pv));
    H_DATABASE_vUnregisterMailbox(KEY_TVUE, MB_WATCH);
  }

  // Returns once the view task has handled the mail queued before: an
  // unhandled command is acknowledged after the messages ahead of it.
  static void Sync() {
    GENERIC_MESSAGE m{};
    m.Cmd = CMD_ID_INVALID_ID;
    ASSERT_EQ(L_MBOX_SendWaitTicks(M_VIEW, &m, 3, SEMA_ACK, 10000), lsSUCCESS);
  }

  // Frames requested while mail is handled are drawn once the mailbox is
  // empty: syncs until the condition holds, a bounded number of rounds.
  template <typename PRED>
  // The bound is time, not rounds: a paced frame may wait out the 100 ms
  // since the one before, however fast the rounds go.
  static bool SyncUntil(PRED pred) {
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (std::chrono::steady_clock::now() < tEnd) {
      if (pred()) return true;
      Sync();
      if (pred()) return true;
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return pred();
  }

  // Runs the registrations in the client task and waits until it is done.
  static void AsClient(std::function<void()> fn) {
    TEST_vRunAsTask(CLIENT_TASK, [fn] {
      fn();
      (void)L_SEMA_Signal(SEMA_ACK);
    });
    // fn may use the caller's locals: waited for to its end.
    test_wait::vAwaitSignal(SEMA_ACK, 10000, "the client's work");
  }

  // Makes the view current and waits for the frame that the change brings.
  static void ShowView(LAYER_ID eView) {
    const U32 u32Pans = H_FBDEV_u32PanCount();
    (void)H_DATABASE_bUpdateValueS32(KEY_CVEW, eView, P_NORMAL);
    ASSERT_TRUE(SyncUntil([u32Pans] { return H_FBDEV_u32PanCount() > u32Pans; })) << "no frame for the view";
    Sync();
  }

  static std::vector<LAYER_ID> order() {
    std::vector<LAYER_ID> v;
    for (const auto& c : calls()) v.push_back(c.layer);
    return v;
  }
};

TEST_F(ViewTask, LayersOfAnotherTaskAreDrawnInLayerOrderIntoTheShownFrame) {
  Start();
  AsClient([] {
    // Registered out of order: the drawing order is the id order.
    EXPECT_TRUE(U_VIEW_bRegisterLayer(vPaint<ALARM_LAYER, RED, 320, 100, 300, 200>, ALARM_LAYER, USED_BY_ALL, 0, 0,
                                      FALSE, nullptr, nullptr, nullptr));
    EXPECT_TRUE(U_VIEW_bRegisterLayer(vPaint<INFO_RADAR_LAYER, MAGENTA, 0, 0, 50, 50>, INFO_RADAR_LAYER,
                                      RADAR_VIEW_PRIORITY, 0, 0, FALSE, nullptr, nullptr, nullptr));
    EXPECT_TRUE(U_VIEW_bRegisterLayer(vPaint<SONAR_VIEW_PRIORITY, NAVY>, SONAR_VIEW_PRIORITY, USED_BY_NONE, 0, 0,
                                      FALSE, nullptr, nullptr, nullptr));
    EXPECT_TRUE(U_VIEW_bRegisterLayer(vPaint<EXPRESS_MENU_LAYER, GREEN, 260, 160, 100, 250>, EXPRESS_MENU_LAYER,
                                      USED_BY_ALL, 0, 0, FALSE, nullptr, nullptr, nullptr));
    EXPECT_TRUE(U_VIEW_bRegisterLayer(vPaint<INFO_SONAR_VIEW_LAYER, YELLOW, 40, 40, 300, 200>,
                                      INFO_SONAR_VIEW_LAYER, SONAR_VIEW_PRIORITY, 0, 0, FALSE, nullptr, nullptr,
                                      nullptr));
  });
  Sync();
  const U32 u32Pans = H_FBDEV_u32PanCount();
  ShowView(SONAR_VIEW_PRIORITY);
  EXPECT_EQ(H_FBDEV_u32PanCount(), u32Pans + 1) << "one frame for the change of view";
  const std::vector<LAYER_ID> expected = {SONAR_VIEW_PRIORITY, INFO_SONAR_VIEW_LAYER, EXPRESS_MENU_LAYER,
                                          ALARM_LAYER};
  EXPECT_EQ(order(), expected) << "the overlay of the radar view is not drawn over the sonar view";
  for (const auto& c : calls()) {
    EXPECT_EQ(c.eSplit, SPLIT_FULL_WINDOW);
    EXPECT_EQ(c.window.s32ClipLeft, 0);
    EXPECT_EQ(c.window.s32ClipRight, 799);
    EXPECT_EQ(c.window.s32ClipBottom, 0);
    EXPECT_EQ(c.window.s32ClipTop, 479);
    EXPECT_TRUE(c.bExpedited) << "a change of view is drawn as an expedited frame";
  }
  const U32* pu32Shown = H_DISPLAY_psbGetFrameBufferPointer();
  ASSERT_NE(pu32Shown, nullptr);
  EXPECT_EQ(u16At(pu32Shown, 45, 45), YELLOW);
  EXPECT_EQ(u16At(pu32Shown, 280, 200), GREEN) << "273 over 210";
  EXPECT_EQ(u16At(pu32Shown, 330, 200), RED) << "314 over 273 and 210";
  EXPECT_EQ(u16At(pu32Shown, 10, 10), NAVY);
  view_fixture::vCheckGolden("view_layers", pu32Shown);
}

TEST_F(ViewTask, SplitViewPlacesPanesDividerAndBothPanesOfAnOverlay) {
  constexpr FOURCHARID SPLIT_KEY = MAKE_FCID("SP48");
  (void)H_DATABASE_bUpdateValueS32(SPLIT_KEY, 50, P_NORMAL);
  (void)H_DATABASE_bUpdateValueU32(MAKE_FCID("CMNU"), 2, P_NORMAL);  // the express menu is open
  Start();
  AsClient([] {
    constexpr LAYER_ID V = SONAR_2D_PLUS_FK_VIEW_PRIORITY, O = INFO_2D_PLUS_FK_VIEW_LAYER;
    EXPECT_TRUE(U_VIEW_bRegisterLayerSplit(vPaint<V, BLUE>, V, USED_BY_NONE, 0, 0, FALSE, nullptr, nullptr, nullptr,
                                           SPLIT_LEFT_WINDOW, SPLIT_KEY));
    EXPECT_TRUE(U_VIEW_bRegisterLayerSplit(vPaint<V, DARK_GREEN>, V, USED_BY_NONE, 0, 0, FALSE, nullptr, nullptr,
                                           nullptr, SPLIT_RIGHT_WINDOW, SPLIT_KEY));
    // One overlay for both panes: each pane gets a white box at its corner.
    EXPECT_TRUE(U_VIEW_bRegisterLayerSplit(vPaint<O, WHITE, 20, 20, 100, 60>, O, V, 0, 0, FALSE, nullptr, nullptr,
                                           nullptr, SPLIT_LEFT_WINDOW, SPLIT_KEY));
    EXPECT_TRUE(U_VIEW_bRegisterLayerSplit(vPaint<O, WHITE, 20, 20, 100, 60>, O, V, 0, 0, FALSE, nullptr, nullptr,
                                           nullptr, SPLIT_RIGHT_WINDOW, SPLIT_KEY));
  });
  ShowView(SONAR_2D_PLUS_FK_VIEW_PRIORITY);
  // Making the left side active asks for a frame.
  (void)L_SEMA_SetPending(SEMA_DRAWN);
  (void)H_DATABASE_bUpdateValueS32(KEY_CVAS, SPLIT_LEFT_WINDOW, P_NORMAL);
  ASSERT_EQ(L_SEMA_WaitTicks(SEMA_DRAWN, 5000), lsSUCCESS);
  Sync();

  const std::vector<DRAW_CALL> c = calls();
  ASSERT_GE(c.size(), 4u);
  const std::vector<DRAW_CALL> last(c.end() - 4, c.end());
  const struct {
    LAYER_ID layer;
    SPLIT_WINDOW_TYPE eSplit;
    S32 left, right;
  } expected[] = {{SONAR_2D_PLUS_FK_VIEW_PRIORITY, SPLIT_LEFT_WINDOW, 0, 477},
                  {SONAR_2D_PLUS_FK_VIEW_PRIORITY, SPLIT_RIGHT_WINDOW, 483, 799},
                  {INFO_2D_PLUS_FK_VIEW_LAYER, SPLIT_LEFT_WINDOW, 0, 477},
                  {INFO_2D_PLUS_FK_VIEW_LAYER, SPLIT_RIGHT_WINDOW, 483, 799}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(last[i].layer, expected[i].layer) << i;
    EXPECT_EQ(last[i].eSplit, expected[i].eSplit) << i;
    EXPECT_EQ(last[i].window.s32ClipLeft, expected[i].left) << i;
    EXPECT_EQ(last[i].window.s32ClipRight, expected[i].right) << i;
    EXPECT_EQ(last[i].window.s32ClipBottom, 0) << i;
    EXPECT_EQ(last[i].window.s32ClipTop, 479) << i;
  }
  const U32* pu32Shown = H_DISPLAY_psbGetFrameBufferPointer();
  ASSERT_NE(pu32Shown, nullptr);
  // The divider: outer columns in entry 128, inner ones in entry 131, top to bottom.
  const COLOR outer = gCOLOR_pcolColorTable[128], inner = gCOLOR_pcolColorTable[131];
  for (S32 y : {0, 240, 479}) {
    EXPECT_EQ(u16At(pu32Shown, 478, y), outer);
    for (S32 x = 479; x <= 481; ++x) EXPECT_EQ(u16At(pu32Shown, x, y), inner);
    EXPECT_EQ(u16At(pu32Shown, 482, y), outer);
  }
  EXPECT_EQ(u16At(pu32Shown, 477, 240), BLUE) << "the left pane, active, is not dimmed";
  EXPECT_EQ(u16At(pu32Shown, 30, 30), WHITE);
  EXPECT_NE(u16At(pu32Shown, 483, 240), DARK_GREEN) << "the inactive right pane is dimmed";
  EXPECT_EQ(u16At(pu32Shown, 513, 30), WHITE) << "overlays come after the panes' dimming";
  view_fixture::vCheckGolden("view_split", pu32Shown);
}

// CVEW naming a view nobody registered: the next frame picks the first shown
// view; with no views at all CVEW falls to -2 and frames show the background
// and the layers of all views.
TEST_F(ViewTask, UnknownCurrentViewFallsBack) {
  Start();
  AsClient([] {
    EXPECT_TRUE(U_VIEW_bRegisterLayer(vPaint<CHART_VIEW_PRIORITY, NAVY>, CHART_VIEW_PRIORITY, USED_BY_NONE, 0, 0,
                                      FALSE, nullptr, nullptr, nullptr));
    EXPECT_TRUE(U_VIEW_bRegisterLayer(vPaint<SONAR_VIEW_PRIORITY, BLUE>, SONAR_VIEW_PRIORITY, USED_BY_NONE, 0, 0,
                                      FALSE, nullptr, nullptr, nullptr));
    EXPECT_TRUE(U_VIEW_bRegisterLayer(vPaint<INFO_SONAR_VIEW_LAYER, YELLOW, 0, 0, 10, 10>, INFO_SONAR_VIEW_LAYER,
                                      SONAR_VIEW_PRIORITY, 0, 0, FALSE, nullptr, nullptr, nullptr));
    EXPECT_TRUE(U_VIEW_bRegisterLayer(vPaint<ALARM_LAYER, RED, 100, 100, 10, 10>, ALARM_LAYER, USED_BY_ALL, 0, 0,
                                      FALSE, nullptr, nullptr, nullptr));
  });
  Sync();
  ShowView(SONAR_3D_VIEW_PRIORITY);  // not registered
  EXPECT_TRUE(SyncUntil([] {
    const U32* pu32 = H_DISPLAY_psbGetFrameBufferPointer();
    return U_VIEW_eCurrentView() == CHART_VIEW_PRIORITY && pu32 != nullptr && u16At(pu32, 400, 400) == NAVY;
  })) << "the first shown view is chosen and drawn";

  AsClient([] {
    EXPECT_TRUE(U_VIEW_bUnRegisterLayer(CHART_VIEW_PRIORITY));
    EXPECT_TRUE(U_VIEW_bUnRegisterLayer(SONAR_VIEW_PRIORITY));
  });
  const COLOR background = gCOLOR_pcolColorTable[T_VIEW_COLOR_BACKGROUND];
  EXPECT_TRUE(SyncUntil([background] {
    const U32* pu32 = H_DISPLAY_psbGetFrameBufferPointer();
    return U_VIEW_eCurrentView() == NO_VIEW_PRIORITY && pu32 != nullptr && u16At(pu32, 400, 400) == background;
  }));
  {
    std::lock_guard<std::mutex> g(s_Lock);
    s_Calls.clear();
  }
  (void)L_SEMA_SetPending(SEMA_DRAWN);
  (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
  ASSERT_EQ(L_SEMA_WaitTicks(SEMA_DRAWN, 5000), lsSUCCESS);
  Sync();
  EXPECT_EQ(order(), std::vector<LAYER_ID>{ALARM_LAYER}) << "only the layers of all views";
  const U32* pu32Shown = H_DISPLAY_psbGetFrameBufferPointer();
  EXPECT_EQ(u16At(pu32Shown, 400, 400), background);
  EXPECT_EQ(u16At(pu32Shown, 105, 105), RED);
}

// The frame-pacing tests send their requests inside one frame interval. A
// machine too loaded to do that proves nothing in that attempt: the attempt
// is made again, from a fresh frame, at most ATTEMPTS times.
class ViewTaskPacing : public ViewTask {
 protected:
  static constexpr int ATTEMPTS = 10;

  void SetUp() override {
    ViewTask::SetUp();
    Start();
    AsClient([] {
      EXPECT_TRUE(U_VIEW_bRegisterLayer(vPaint<SONAR_VIEW_PRIORITY, NAVY>, SONAR_VIEW_PRIORITY, USED_BY_NONE, 0, 0,
                                        FALSE, nullptr, nullptr, nullptr));
    });
    ShowView(SONAR_VIEW_PRIORITY);
  }

  // Waits (bounded) until no frame has come for 300 ms, then asks for one:
  // drawn at once, since the last is older than the interval. Its start is
  // the time the attempt counts from.
  static TICKS tFreshFrame() {
    for (int i = 0; i < 50 && L_SEMA_WaitTicks(SEMA_DRAWN, 300) == lsSUCCESS; ++i) {
    }
    (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
    EXPECT_EQ(L_SEMA_WaitTicks(SEMA_DRAWN, 2000), lsSUCCESS) << "no frame for the request";
    Sync();
    (void)L_SEMA_SetPending(SEMA_DRAWN);
    (void)T_VIEW_s32RefreshesSinceLastRequest();
    return calls().back().tFrameStart;
  }

  // A request sent at tSent (read after it was sent) reached the task well
  // before the frame timer of the frame started at tFirst could expire.
  static bool bInsideInterval(TICKS tFirst, TICKS tSent) { return tSent - tFirst + 2 < T_VIEW_FRAME_INTERVAL_MS; }

  static TICKS tNow() { return H_TICK_u32ReadFreeRunningTimerInMilliSeconds(); }
};

// Requests right after a frame fold into one frame, no sooner than 100 ms
// after the previous one.
TEST_F(ViewTaskPacing, OrdinaryRequestsArePacedAndFolded) {
  bool bJudged = false;
  for (int nAttempt = 0; nAttempt < ATTEMPTS && !bJudged; ++nAttempt) {
    const TICKS tFirst = tFreshFrame();
    const size_t nFrames = calls().size();
    const U32 u32Pans = H_FBDEV_u32PanCount();
    (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
    Sync();
    (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
    const TICKS tSent = tNow();
    Sync();
    ASSERT_EQ(L_SEMA_WaitTicks(SEMA_DRAWN, 2000), lsSUCCESS);
    Sync();
    if (!bInsideInterval(tFirst, tSent)) continue;
    bJudged = true;
    ASSERT_EQ(calls().size(), nFrames + 1);
    EXPECT_GE(calls().back().tFrameStart - tFirst, T_VIEW_FRAME_INTERVAL_MS) << "drawn inside the interval";
    EXPECT_FALSE(calls().back().bExpedited);
    // No further frame follows from the two requests.
    EXPECT_NE(L_SEMA_WaitTicks(SEMA_DRAWN, 300), lsSUCCESS);
    EXPECT_EQ(calls().size(), nFrames + 1);
    EXPECT_EQ(H_FBDEV_u32PanCount(), u32Pans + 1);
    EXPECT_EQ(T_VIEW_s32RefreshesSinceLastRequest(), 1);
    EXPECT_EQ(T_VIEW_s32RefreshesSinceLastRequest(), 0);
  }
  EXPECT_TRUE(bJudged) << "no attempt sent both requests inside the interval";
}

// The task is busy (a registration waits for the layer list) while its frame
// timer expires, with a request that came before the expiry still to handle:
// the request's frame is the only one. The expiry, handled after it, must not
// bring a second frame at once.
TEST_F(ViewTaskPacing, TimerExpiryWhileBusyAndAnEarlierRequestGiveOneFrame) {
  bool bJudged = false;
  for (int nAttempt = 0; nAttempt < ATTEMPTS && !bJudged; ++nAttempt) {
    const TICKS tFirst = tFreshFrame();
    const size_t nFrames = calls().size();
    (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);  // starts the frame timer
    Sync();
    ASSERT_EQ(L_MUTEX_LockWait(RES_VIEW_LIST), lsSUCCESS);
    TEST_vRunAsTask(CLIENT_TASK, [] {
      EXPECT_TRUE(U_VIEW_bRegisterLayer(vPaint<CHART_VIEW_PRIORITY, GREEN>, CHART_VIEW_PRIORITY, USED_BY_NONE, 0, 0,
                                        FALSE, nullptr, nullptr, nullptr));
      (void)L_SEMA_Signal(SEMA_ACK);
    });
    // The task took its mail and waits for the list: its mail semaphore is
    // neither done nor waited on. On a loaded machine the frame timer may
    // expire first, and the task then waits for the list in that frame,
    // before the mail: the attempt is given up and another one made.
    const TICKS tBusyBy = tNow() + 1000;
    bool bBusy = false;
    while (!(bBusy = L_SEMA_GetWaitingTaskID(SEMA_MBOX_VIEW) == -lsSEMA_PENDING) && tNow() < tBusyBy) L_CLOCK_Sleep(1);
    if (!bBusy) {
      ASSERT_EQ(L_MUTEX_Unlock(RES_VIEW_LIST), lsSUCCESS);
      ASSERT_EQ(L_SEMA_WaitTicks(SEMA_ACK, 5000), lsSUCCESS);
      AsClient([] { EXPECT_TRUE(U_VIEW_bUnRegisterLayer(CHART_VIEW_PRIORITY)); });
      continue;
    }
    (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
    const TICKS tSent = tNow();
    // Nothing is drawn while the task waits; meanwhile the timer expires.
    EXPECT_NE(L_SEMA_WaitTicks(SEMA_DRAWN, 250), lsSUCCESS);
    ASSERT_EQ(L_MUTEX_Unlock(RES_VIEW_LIST), lsSUCCESS);
    ASSERT_EQ(L_SEMA_WaitTicks(SEMA_ACK, 5000), lsSUCCESS);
    ASSERT_EQ(L_SEMA_WaitTicks(SEMA_DRAWN, 2000), lsSUCCESS);
    EXPECT_NE(L_SEMA_WaitTicks(SEMA_DRAWN, 300), lsSUCCESS) << "a second frame at once";
    EXPECT_EQ(calls().size(), nFrames + 1);
    AsClient([] { EXPECT_TRUE(U_VIEW_bUnRegisterLayer(CHART_VIEW_PRIORITY)); });
    bJudged = bBusy && bInsideInterval(tFirst, tSent);
  }
  EXPECT_TRUE(bJudged) << "no attempt sent the request inside the interval";
}

class ViewTaskExpedite : public ViewTask {
 protected:
  void StartWithHeldView() {
    Start();
    AsClient([] {
      EXPECT_TRUE(U_VIEW_bRegisterLayer(vHeld, SONAR_VIEW_PRIORITY, USED_BY_NONE, 0, 0, FALSE, nullptr, nullptr,
                                        nullptr));
    });
    ShowView(SONAR_VIEW_PRIORITY);
    ASSERT_EQ(calls().size(), 1u);
    (void)L_SEMA_SetPending(SEMA_DRAWN);
    {
      std::lock_guard<std::mutex> g(s_Lock);
      s_Calls.clear();
      s_bHoldNext = true;
    }
  }
};

TEST_F(ViewTaskExpedite, ExpeditedRequestCancelsTheOrdinaryFrameInProgress) {
  StartWithHeldView();
  const U32 u32Pans = H_FBDEV_u32PanCount();
  (void)L_SEMA_Signal(SEMA_TIMER_VIEW_UPDATE);  // an ordinary frame now
  ASSERT_EQ(L_SEMA_WaitTicks(SEMA_DRAWN, 5000), lsSUCCESS);  // it is drawing
  T_VIEW_vRequestExpeditedViewUpdate();
  (void)L_SEMA_Signal(SEMA_GO);
  ASSERT_EQ(L_SEMA_WaitTicks(SEMA_DRAWN, 5000), lsSUCCESS);  // the expedited frame
  Sync();
  const auto c = calls();
  ASSERT_EQ(c.size(), 2u);
  EXPECT_FALSE(c[0].bExpedited);
  EXPECT_TRUE(c[0].bCancelledAtEnd) << "the ordinary frame learns it was cancelled";
  EXPECT_TRUE(c[1].bExpedited);
  EXPECT_FALSE(c[1].bCancelledAtEnd);
  EXPECT_EQ(H_FBDEV_u32PanCount(), u32Pans + 1) << "the cancelled frame is never shown";
  EXPECT_EQ(u16At(H_DISPLAY_psbGetFrameBufferPointer(), 400, 240), GREEN);
}

TEST_F(ViewTaskExpedite, ExpeditedRequestDuringAnExpeditedFrameFollowsIt) {
  StartWithHeldView();
  const U32 u32Pans = H_FBDEV_u32PanCount();
  T_VIEW_vRequestExpeditedViewUpdate();
  ASSERT_EQ(L_SEMA_WaitTicks(SEMA_DRAWN, 5000), lsSUCCESS);  // first expedited frame drawing
  T_VIEW_vRequestExpeditedViewUpdate();
  (void)L_SEMA_Signal(SEMA_GO);
  ASSERT_EQ(L_SEMA_WaitTicks(SEMA_DRAWN, 5000), lsSUCCESS);  // the second one
  Sync();
  const auto c = calls();
  ASSERT_EQ(c.size(), 2u);
  EXPECT_TRUE(c[0].bExpedited);
  EXPECT_FALSE(c[0].bCancelledAtEnd) << "an expedited frame is not cancelled by the next request";
  EXPECT_TRUE(c[1].bExpedited);
  EXPECT_EQ(H_FBDEV_u32PanCount(), u32Pans + 2);
}

TEST(ViewTaskFatal, MailboxKeyHeldByAnotherTaskResets) {
  EXPECT_EXIT(
      {
        H_MEMORY_vInit();
        H_DATABASE_vInit();
        (void)H_DATABASE_bUpdateEverythingU32(KEY_TVUE, 7, P_HIGHEST, D_MAILBOX, nullptr, DB_NEVER_TIMES_OUT);
        setenv("TOLVEX_CWD", TEST_sTempDir().c_str(), 1);
        T_VIEW_vInitialize();
      },
      ::testing::ExitedWithCode(10), "");
}

TEST(ViewTaskTolvex, RunningUnitShowsFramesOfTheViewTask) {
  const std::string dir = TEST_sTempDir();
  const CHILD_RESULT r = TEST_RunTolvex(
      {}, {"TOLVEX_CWD=" + dir, "TOLVEX_HOST_ROOT=" + dir, "TOLVEX_DISPLAY=png:" + dir}, 20000, 2000, SIGTERM);
  EXPECT_EQ(r.nStatus, 2) << r.sStdout << r.sStderr;
  const std::vector<U16> png = view_fixture::readPng(dir + "/screen.png");
  ASSERT_EQ(png.size(), 800u * 480u);
  // The view task composes the start-up task's splash: mostly its background
  // (colour-table entry 32); the start-up tests compare it pixel for pixel.
  const COLOR background = COLOR_pcolDefaultColorTable()[32];
  EXPECT_GT(std::count(png.begin(), png.end(), background), 800 * 480 / 2);
}

}  // namespace
