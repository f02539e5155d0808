// View-key task: VIEW and EXIT through the view task's layer list in order
// with wrap-around, keys driven through the host key queue; the view saved at
// shutdown and shown again at the first run-system, by system state.
#include "generated/keys/g_keys_ui.h"
#include "key_fixture.h"
#include "n2k/gui_keys_standin.h"
#include "ui/t_view.h"
#include "ui/t_view_list.h"
#include "ui/t_viewkey.h"
#include "ui/u_view.h"
#include "test_settings.h"

namespace {

using keytest::WaitFor;

constexpr FOURCHARID CVEW = KEY_CVEW;
constexpr FOURCHARID SVEW = MAKE_FCID("SVEW");
constexpr FOURCHARID CCST = MAKE_FCID("CCST");

void vDraw(BITMAP*, WINDOW_SPECIFICATION*) {}

class ViewKeys : public keytest::KeyFixture {
 protected:
  void TearDown() override {
    T_VIEW_vClearLayers();
    KeyFixture::TearDown();
  }
  static void AddView(LAYER_ID layer, LAYER_ID whereUsed = USED_BY_NONE) {
    MSG_REGISTER_LAYER m{};
    m.header.Cmd = CMD_ID_REGISTER_LAYER;
    m.layer = layer;
    m.where_used = whereUsed;
    m.pDrawFunction = vDraw;
    m.bDisplay = TRUE;
    m.eLocation = SPLIT_FULL_WINDOW;
    ASSERT_TRUE(T_VIEW_bAddLayer(&m));
  }
  static S32 View() {
    S32 s = 0;
    EXPECT_TRUE(H_DATABASE_bFetchS32(CVEW, &s));
    return s;
  }
  static void Command(CMD_ID e) {
    GENERIC_MESSAGE m{};
    m.Cmd = e;
    ASSERT_EQ(L_MBOX_SendWaitTicks(M_VIEWKEY, &m, 3, CBUGSEMA, 10000), lsSUCCESS);
  }
  // Keyboard and view-key tasks running, the first run-system handled and the
  // keys registered.
  void Start() {
    StartKeyboard();
    ASSERT_EQ(L_TASK_Start(VIEWKEYTASK), lsSUCCESS);
    ASSERT_TRUE(WaitFor([] {
      U32 u = 0;
      return H_DATABASE_bFetchU32(MAKE_FCID("TVKY"), &u) != FALSE;
    }));
    Command(CMD_ID_RUN_SYSTEM);
    SyncKeyboard();
  }
  static void Step(U32 u32Key, S32 s32Expected) {
    Press(u32Key);
    Release(u32Key);
    EXPECT_TRUE(WaitFor([&] { return View() == s32Expected; })) << "expected " << s32Expected << " got " << View();
  }
};

TEST_F(ViewKeys, ViewAndExitStepThroughTheRegisteredViews) {
  AddView(STARTUP_SPLASH_VIEW_PRIORITY, USED_BY_ALL);
  AddView(BIRDS_EYE_VIEW_PRIORITY);
  AddView(CHART_VIEW_PRIORITY);
  AddView(SONAR_VIEW_PRIORITY);
  AddView(BUTTON_MESSAGE_LAYER, USED_BY_ALL);
  test_settings::Set(CCST, 3);
  ASSERT_FALSE(H_DATABASE_bUpdateValueS32(SVEW, CHART_VIEW_PRIORITY, P_NORMAL));
  Start();
  EXPECT_EQ(View(), CHART_VIEW_PRIORITY) << "the saved view comes back";
  (void)Signalled(SEMA_KEYCLICK_GOOD);
  Step(KEYMASK_VIEW, SONAR_VIEW_PRIORITY);
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_GOOD));
  Step(KEYMASK_VIEW, BIRDS_EYE_VIEW_PRIORITY);
  Step(KEYMASK_EXIT, SONAR_VIEW_PRIORITY);
  Step(KEYMASK_EXIT, CHART_VIEW_PRIORITY);
  Step(KEYMASK_EXIT, BIRDS_EYE_VIEW_PRIORITY);

  // The view on screen is saved at shutdown in the normal state.
  const U32 u32Saves = GUI_u32ViewVisibilitySaves();
  Command(CMD_ID_SHUTDOWN);
  S32 s = 0;
  ASSERT_TRUE(H_DATABASE_bFetchS32(SVEW, &s));
  EXPECT_EQ(s, BIRDS_EYE_VIEW_PRIORITY);
  EXPECT_EQ(GUI_u32ViewVisibilitySaves(), u32Saves + 1);
}

TEST_F(ViewKeys, NoSelectableViewAndOtherKeys) {
  AddView(BUTTON_MESSAGE_LAYER, USED_BY_ALL);
  Start();
  EXPECT_EQ(View(), CHART_PLUS_PLUMBSCOPE_VIEW_PRIORITY) << "no system state: the default view";
  Step(KEYMASK_VIEW, NO_VIEW_PRIORITY);
  // A key the task does not own: bad click, nothing else.
  (void)Signalled(SEMA_KEYCLICK_BAD);
  MSG_KEY_CHANGE m{};
  m.header.Cmd = CMD_ID_KEY_CHANGE;
  m.key = KEYMASK_MARK;
  m.state = KEY_DOWN;
  ASSERT_EQ(L_MBOX_SendWaitTicks(M_VIEWKEY, &m, 1, CBUGSEMA, 5000), lsSUCCESS);
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_BAD));
  EXPECT_EQ(View(), NO_VIEW_PRIORITY);
}

// What the first run-system shows and what a shutdown saves, by system state.
TEST_F(ViewKeys, SavedViewByState) {
  struct CASE {
    U32 u32State;
    S32 s32Shown;  // after the first run-system, with SVEW 49 and CVEW 28
    bool bSaves;
  };
  ASSERT_FALSE(H_DATABASE_bUpdateValueS32(SVEW, SONAR_VIEW_PRIORITY, P_NORMAL));
  ASSERT_FALSE(H_DATABASE_bUpdateValueS32(CVEW, CHART_VIEW_PRIORITY, P_NORMAL));
  test_settings::Set(CCST, 6);  // point of sale: the default view whatever was saved
  Start();
  EXPECT_EQ(View(), CHART_PLUS_PLUMBSCOPE_VIEW_PRIORITY);
  ASSERT_FALSE(H_DATABASE_bUpdateValueS32(CVEW, RADAR_VIEW_PRIORITY, P_NORMAL));
  Command(CMD_ID_SHUTDOWN);
  S32 s = 0;
  ASSERT_TRUE(H_DATABASE_bFetchS32(SVEW, &s));
  EXPECT_EQ(s, SONAR_VIEW_PRIORITY) << "not saved in the point-of-sale state";
  test_settings::Set(CCST, 11);
  Command(CMD_ID_SHUTDOWN);
  ASSERT_TRUE(H_DATABASE_bFetchS32(SVEW, &s));
  EXPECT_EQ(s, RADAR_VIEW_PRIORITY) << "saved in playback";
  // A reset to defaults shows the default view, except in the inline test.
  Command(CMD_ID_RESET_POS);
  EXPECT_EQ(View(), CHART_PLUS_PLUMBSCOPE_VIEW_PRIORITY);
  ASSERT_FALSE(H_DATABASE_bUpdateValueS32(CVEW, RADAR_VIEW_PRIORITY, P_NORMAL));
  test_settings::Set(CCST, 9);
  Command(CMD_ID_RESET_POS);
  EXPECT_EQ(View(), RADAR_VIEW_PRIORITY);
  // A second run-system changes nothing.
  test_settings::Set(CCST, 3);
  Command(CMD_ID_RUN_SYSTEM);
  EXPECT_EQ(View(), RADAR_VIEW_PRIORITY);
}

}  // namespace
