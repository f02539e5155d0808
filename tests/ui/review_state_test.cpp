// The review's states and what moves it between them, as a table: each row
// brings the review into a state over a card with a picture and a recording,
// gives one event (a key, an express action, a setting, a card leaving, a
// request from another task) and expects the state after it. Requests from
// other tasks go through the view task's mailbox.
#include <gtest/gtest.h>

#include <functional>

#include "generated/g_tasks.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_ui.h"
#include "platform/h_display.h"
#include "review_fixture.h"
#include "test_wait.h"

using namespace review_fixture;

namespace {

constexpr const char* kPicture = "SNAPSHOT/S00001.DAT";
constexpr const char* kRecording = "RECORD/R00001.DAT";

class ReviewStates;

struct ROW {
  const char* pcName;
  SR_VIEW_STATE eFrom;
  std::function<void(ReviewStates&)> fnEvent;
  SR_VIEW_STATE eTo;
};

void PrintTo(const ROW& row, std::ostream* pOs) { *pOs << row.pcName; }

class ReviewStates : public ReviewFixture, public ::testing::WithParamInterface<ROW> {
 public:
  void SetUp() override {
    ReviewFixture::SetUp();
    const std::string sCard = Card();
    AddSnapshot(sCard, 1, GREEN, 2000000);
    (void)AddRecording(sCard, 5, 1000000);
    test_settings::Set(KEY_CCST, STATE_NORMAL_RUN);
    StartWithCard(sCard);
    RunSystem();
    SetView(CAPTURE_REVIEW_VIEW_PRIORITY);
    Settle();
    ASSERT_EQ(Current(), kPicture) << "the newer file first";
  }

  void Reach(SR_VIEW_STATE e) {
    switch (e) {
      case SR_VIEW_FULLIMAGE:
        Cursor(CURSOR_EAST);
        break;
      case SR_VIEW_RECORDING:
        T_VIEW_vToggleRecordingState();
        PumpView();
        break;
      case SR_VIEW_PLAYBACK:
        Cursor(CURSOR_SOUTH);
        Settle();
        ASSERT_EQ(Current(), kRecording);
        Cursor(CURSOR_EAST);
        break;
      default:
        break;
    }
    ASSERT_EQ(g_sViewReview.eState, e);
    (void)TakeClick();
  }

  // The card leaves its slot as the card task sees it.
  void RemoveCard(U32 u32Slot) {
    ASSERT_TRUE(H_SDCARD_bRemove(u32Slot));
    CheckCards();
    PumpView();
  }
};

// A request made by another task, as the recorder or the menu task makes it.
void FromAnotherTask(std::function<void()> fn) {
  TEST_vRunAsTask(NAVTASK, [fn] {
    fn();
    (void)L_SEMA_Signal(SEMA_ACK);
  });
  // fn may use the caller's locals: waited for to its end.
  test_wait::vAwaitSignal(SEMA_ACK, 10000, "the other task's request");
}

void Key(CURSOR_POSITION e) { ReviewFixture::Cursor(e); }
void Setting(FOURCHARID id, U32 u) {
  test_settings::Set(id, u);
  ReviewFixture::PumpView();
}

const ROW kRows[] = {
    {"OpenAPicture", SR_VIEW_THUMBNAILS, [](ReviewStates&) { Key(CURSOR_EAST); }, SR_VIEW_FULLIMAGE},
    {"StartRecording", SR_VIEW_THUMBNAILS,
     [](ReviewStates&) { FromAnotherTask(T_VIEW_vToggleRecordingState); ReviewFixture::PumpView(); },
     SR_VIEW_RECORDING},
    {"StartRecordingOnAPicture", SR_VIEW_FULLIMAGE,
     [](ReviewStates&) { FromAnotherTask(T_VIEW_vToggleRecordingState); ReviewFixture::PumpView(); },
     SR_VIEW_RECORDING},
    {"CloseThePicture", SR_VIEW_FULLIMAGE, [](ReviewStates&) { Key(CURSOR_WEST); }, SR_VIEW_THUMBNAILS},
    {"AnotherView", SR_VIEW_FULLIMAGE, [](ReviewStates&) { ReviewFixture::SetView(SONAR_VIEW_PRIORITY); },
     SR_VIEW_THUMBNAILS},
    {"DeleteThePicture", SR_VIEW_FULLIMAGE,
     [](ReviewStates&) { FromAnotherTask(T_VIEW_vDeleteCurrentImage); ReviewFixture::PumpView(); },
     SR_VIEW_THUMBNAILS},
    {"StopRecording", SR_VIEW_RECORDING,
     [](ReviewStates&) { FromAnotherTask(T_VIEW_vToggleRecordingState); ReviewFixture::PumpView(); },
     SR_VIEW_THUMBNAILS},
    {"TheRecorderStops", SR_VIEW_RECORDING, [](ReviewStates&) { Setting(KEY_CSRE, FALSE); }, SR_VIEW_THUMBNAILS},
    {"TheCardFills", SR_VIEW_RECORDING,
     [](ReviewStates&) {
       FromAnotherTask([] { T_VIEW_vSetSRViewState(SR_VIEW_THUMBNAILS); });
       ReviewFixture::PumpView();
     },
     SR_VIEW_THUMBNAILS},
    {"ItsCardLeaves", SR_VIEW_RECORDING,
     [](ReviewStates& t) {
       MSG_PING_VIEW_START m{};
       m.header.Cmd = CMD_ID_PING_START;
       m.u8DeviceNumber = 0;
       T_VIEW_vHandleMessage(&m.header);
       t.RemoveCard(0);
     },
     SR_VIEW_THUMBNAILS},
    {"ResetWhileRecording", SR_VIEW_RECORDING,
     [](ReviewStates&) { ReviewFixture::Command(CMD_ID_RESET_POS); }, SR_VIEW_THUMBNAILS},
    {"StopPlayback", SR_VIEW_PLAYBACK,
     [](ReviewStates&) { FromAnotherTask(T_VIEW_vStopPlayback); ReviewFixture::PumpView(); },
     SR_VIEW_THUMBNAILS},
    {"ThePlayedCardLeaves", SR_VIEW_PLAYBACK, [](ReviewStates& t) { t.RemoveCard(0); }, SR_VIEW_THUMBNAILS},
    {"TheOtherSlotsCardLeaves", SR_VIEW_PLAYBACK, [](ReviewStates&) { Setting(KEY_CSD1, 0); },
     SR_VIEW_PLAYBACK},
    {"ResetWhilePlaying", SR_VIEW_PLAYBACK,
     [](ReviewStates&) { ReviewFixture::Command(CMD_ID_RESET_POS); }, SR_VIEW_THUMBNAILS},
    {"StartRecordingWhilePlaying", SR_VIEW_PLAYBACK,
     [](ReviewStates&) { FromAnotherTask(T_VIEW_vToggleRecordingState); ReviewFixture::PumpView(); },
     SR_VIEW_PLAYBACK},
    {"CursorWhileRecording", SR_VIEW_RECORDING, [](ReviewStates&) { Key(CURSOR_SOUTH); },
     SR_VIEW_RECORDING},
};

TEST_P(ReviewStates, EventMovesTheReview) {
  const ROW& row = GetParam();
  Reach(row.eFrom);
  row.fnEvent(*this);
  EXPECT_EQ(g_sViewReview.eState, row.eTo);
  EXPECT_EQ(test_settings::Get(KEY_CSRE, 0) != 0, row.eTo == SR_VIEW_RECORDING) << "CSRE follows the recording state";
  const U32 u32Mode = test_settings::Get(KEY_CPSP);
  if (row.eTo == SR_VIEW_THUMBNAILS || row.eTo == SR_VIEW_FULLIMAGE) {
    EXPECT_EQ(u32Mode, static_cast<U32>(PLAYBACK_MODE_STOP));
    EXPECT_EQ(test_settings::Get(KEY_CCST), static_cast<U32>(STATE_NORMAL_RUN));
  }
  if (row.eTo == SR_VIEW_RECORDING) {
    EXPECT_EQ(u32Mode, static_cast<U32>(PLAYBACK_MODE_RECORD));
  }
  if (row.eTo == SR_VIEW_PLAYBACK) {
    EXPECT_EQ(test_settings::Get(KEY_CCST), static_cast<U32>(STATE_PLAYBACK));
  }
  EXPECT_EQ(g_sViewReview.pFileImage != nullptr, row.eTo == SR_VIEW_FULLIMAGE)
      << "the picture's buffer is held exactly while it is shown";
}

INSTANTIATE_TEST_SUITE_P(Table, ReviewStates, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<ROW>& info) { return std::string(info.param.pcName); });

}  // namespace

namespace {

// The view task in its own thread drawing the review while the menu task's
// actions and the recorder's requests arrive from another thread: every
// change goes through the view task's mailbox, so the review ends in the
// state the requests add up to.
class ReviewThreads : public CardTask {
 public:
  void TearDown() override {
    StopTask();
    ASSERT_TRUE(TEST_bEndTasks());
    CardTask::TearDown();
  }
  // Returns once the view task has handled the mail queued before.
  static void ViewSync() {
    GENERIC_MESSAGE m{};
    m.Cmd = CMD_ID_INVALID_ID;
    ASSERT_EQ(L_MBOX_SendWaitTicks(M_VIEW, &m, 3, CBUGSEMA2, 20000), lsSUCCESS);
  }
};

TEST_F(ReviewThreads, RequestsFromOtherTasksReachTheViewTaskInOrder) {
  const std::string sCard = Card();
  ReviewFixture::AddSnapshot(sCard, 1, RED, 1000001);
  ReviewFixture::AddSnapshot(sCard, 2, BLUE, 1000002);
  Insert(0, sCard);
  StartTask();
  H_DISPLAY_vInitScreen(0);
  ASSERT_EQ(L_TASK_Start(VIEWTASK), lsSUCCESS);
  ASSERT_TRUE(WaitFor([] {
    U32 u = 0;
    return H_DATABASE_bFetchU32(KEY_TVUE, &u) && u == M_VIEW;
  }));
  GENERIC_MESSAGE run{};
  run.Cmd = CMD_ID_RUN_SYSTEM;
  ASSERT_EQ(L_MBOX_SendWaitTicks(M_VIEW, &run, 3, CBUGSEMA2, 20000), lsSUCCESS);
  (void)H_DATABASE_bUpdateValueS32(KEY_CVEW, CAPTURE_REVIEW_VIEW_PRIORITY, P_NORMAL);
  ViewSync();

  TEST_vRunAsTask(NAVTASK, [] {
    for (int i = 0; i < 40; ++i) {
      T_VIEW_vToggleRecordingState();
      (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
      if (i % 10 == 0) T_VIEW_vSetSRViewState(SR_VIEW_THUMBNAILS);
    }
    (void)L_SEMA_Signal(SEMA_ACK);
  });
  ASSERT_EQ(L_SEMA_WaitTicks(SEMA_ACK, 20000), lsSUCCESS);
  ViewSync();
  BOOLEAN bRecording = TRUE;
  EXPECT_TRUE(H_DATABASE_bFetchBoolean(MAKE_FCID("CSRE"), &bRecording));
  // The toggles alternate; the first "card full" request ends the first
  // recording, the later ones come while none runs: the fortieth toggle
  // leaves a recording running.
  EXPECT_EQ(bRecording, TRUE);
  ViewSync();
  EXPECT_EQ(g_sViewReview.eState, SR_VIEW_RECORDING);
}

}  // namespace
