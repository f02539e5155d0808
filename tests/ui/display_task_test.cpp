// Display task: the power-key menu opened by POWER, its rows by prop and
// motor state, moving and changing values with the cursor, the backlight
// following its row and restored when untouched, the key and layer requests
// it sends, the operating modes, and a golden frame of the menu.
#include <gtest/gtest.h>

#include <cstdlib>
#include <atomic>
#include <filesystem>
#include <set>
#include <string_view>
#include <thread>
#include <vector>

#include "autopilot/u_pivora_standin.h"
#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_autopilot.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_ui.h"
#include "golden_support.h"
#include "platform/h_backlight.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "test_support.h"
#include "ui/g_bmp.h"
#include "ui/g_buffers.h"
#include "ui/t_display.h"
#include "ui/t_menu.h"
#include "ui/u_keyboard.h"
#include "ui/u_menu.h"
#include "ui/u_view.h"
#include "test_settings.h"
#include "test_mail.h"

namespace {

using test_mail::Drain;

constexpr FOURCHARID CBAK = MAKE_FCID("CBAK");
constexpr FOURCHARID CCST = MAKE_FCID("CCST");
constexpr FOURCHARID SQCD = MAKE_FCID("SQCD");
constexpr FOURCHARID SSEN = MAKE_FCID("SSEN");
constexpr FOURCHARID SPAL = MAKE_FCID("SPAL");

class DisplayTask : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    const std::string sRoot = TEST_sTempDir();
    ASSERT_EQ(setenv("TOLVEX_HOST_ROOT", sRoot.c_str(), 1), 0);
    std::filesystem::create_directories(std::filesystem::path(sRoot + H_BACKLIGHT_BRIGHTNESS_FILE).parent_path());
    ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(MAKE_FCID("TKBD"), M_KEYB, P_NORMAL, D_MAILBOX, nullptr,
                                                 DB_NEVER_TIMES_OUT));
    ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(MAKE_FCID("TVUE"), M_VIEW, P_NORMAL, D_MAILBOX, nullptr,
                                                 DB_NEVER_TIMES_OUT));
    ASSERT_FALSE(H_DATABASE_bUpdateValueU32(CCST, 1, P_NORMAL));
    T_DISPLAY_vInit();
    Run();
    Drain(M_KEYB);
    Drain(M_VIEW);
    Drain(M_DISPLAY);
    (void)bClicked(SEMA_KEYCLICK_GOOD);
    (void)bClicked(SEMA_KEYCLICK_BAD);
  }
  void TearDown() override { unsetenv("TOLVEX_HOST_ROOT"); }

  static bool bClicked(SEMA sSema) { return L_SEMA_WaitTicks(sSema, 1) == 0; }
  // Hands the display task's queued settings changes to it.
  static void Run() {
    while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_DISPLAY))) {
      T_DISPLAY_vHandleMessage(p);
      H_MEMORY_vDumpMail(&p->msghdr);
    }
  }
  static void Key(U32 u32Key, CURSOR_POSITION eCursor = CURSOR_UP) {
    MSG_KEY_CHANGE m{};
    m.header.Cmd = CMD_ID_KEY_CHANGE;
    m.key = u32Key;
    m.state = KEY_DOWN;
    m.count = 1;
    m.cursor = eCursor;
    T_DISPLAY_vHandleMessage(&m.header);
    Run();
  }
  static void Set(FOURCHARID id, U32 u) {
    test_settings::Set(id, u);
    Run();
  }
  static void RunSystem() {
    GENERIC_MESSAGE m{};
    m.Cmd = CMD_ID_RUN_SYSTEM;
    T_DISPLAY_vHandleMessage(&m);
    Run();
  }
  static POWER_KEY_MENU_ITEMS eActive() { return T_DISPLAY_sMenuState().eActiveMenuItem; }
  static bool bOpen() { return T_DISPLAY_sMenuState().bContrastMenuDisplayed != FALSE; }
};

TEST_F(DisplayTask, StartPublishesAndTakesPower) {
  EXPECT_EQ(test_settings::Get(KEY_TDSP), static_cast<U32>(M_DISPLAY));
  EXPECT_EQ(test_settings::Get(SPAL), 1u);
  EXPECT_EQ(test_settings::Get(CBAK), 10u);
}

TEST_F(DisplayTask, PowerBeforeQuickConfigurationOnlyClicks) {
  Key(KEYMASK_POWER);
  EXPECT_TRUE(bClicked(SEMA_KEYCLICK_GOOD));
  EXPECT_FALSE(bOpen());
  EXPECT_EQ(L_MBOX_Receive(M_VIEW), nullptr);
}

TEST_F(DisplayTask, PowerOpensWithKeysAndLayerAndClosesOnExit) {
  Set(SQCD, TRUE);
  Key(KEYMASK_POWER);
  EXPECT_TRUE(bClicked(SEMA_KEYCLICK_GOOD));
  ASSERT_TRUE(bOpen());
  EXPECT_EQ(eActive(), PwrMnu_Sonar_Control);  // no prop, no motor
  auto* pKeys = static_cast<MSG_REGISTER_FOR_KEYS*>(L_MBOX_Receive(M_KEYB));
  ASSERT_NE(pKeys, nullptr);
  EXPECT_EQ(pKeys->keys, 0xFFEEu);
  EXPECT_EQ(pKeys->repeat, FALSE);
  EXPECT_EQ(pKeys->usage, REGISTER_CONTRAST);
  H_MEMORY_vDumpMail(&pKeys->header.msghdr);
  auto* pCursor = static_cast<MSG_REGISTER_FOR_KEYS*>(L_MBOX_Receive(M_KEYB));
  ASSERT_NE(pCursor, nullptr);
  EXPECT_EQ(pCursor->keys, KEYMASK_CURSOR);
  EXPECT_EQ(pCursor->repeat, TRUE);
  EXPECT_EQ(pCursor->cursor_mode, CURSOR_4);
  H_MEMORY_vDumpMail(&pCursor->header.msghdr);
  auto* pLayer = static_cast<MSG_REGISTER_LAYER*>(L_MBOX_Receive(M_VIEW));
  ASSERT_NE(pLayer, nullptr);
  EXPECT_EQ(pLayer->layer, CONTRAST_LAYER);
  EXPECT_EQ(pLayer->where_used, USED_BY_ALL);
  EXPECT_EQ(pLayer->pDrawFunction, &T_DISPLAY_vDrawLayer);
  H_MEMORY_vDumpMail(&pLayer->header.msghdr);

  Key(KEYMASK_EXIT);
  EXPECT_TRUE(bClicked(SEMA_KEYCLICK_GOOD));
  EXPECT_FALSE(bOpen());
  auto* pRelease = static_cast<MSG_UNREGISTER_FOR_KEYS*>(L_MBOX_Receive(M_KEYB));
  ASSERT_NE(pRelease, nullptr);
  EXPECT_EQ(pRelease->keys, 0xFFFEu);
  H_MEMORY_vDumpMail(&pRelease->header.msghdr);
  auto* pRemove = static_cast<MSG_UNREGISTER_LAYER*>(L_MBOX_Receive(M_VIEW));
  ASSERT_NE(pRemove, nullptr);
  EXPECT_EQ(pRemove->layer, CONTRAST_LAYER);
  H_MEMORY_vDumpMail(&pRemove->header.msghdr);
}

// Light follows its row; a menu closed without touching it puts the saved
// level back, one closed after changing it keeps the new level.
TEST_F(DisplayTask, BacklightFollowsTheRowAndIsRestoredWhenUntouched) {
  Set(SQCD, TRUE);
  Set(CBAK, 5);
  Key(KEYMASK_POWER);
  Key(KEYMASK_CURSOR, CURSOR_SOUTH);
  ASSERT_EQ(eActive(), PwrMnu_Backlight_Adj);
  Key(KEYMASK_CURSOR, CURSOR_EAST);
  EXPECT_EQ(test_settings::Get(CBAK), 6u);
  EXPECT_EQ(H_BACKLIGHT_sLevels(DISPLAY_BACKLIGHT_MEDIUM).analog, 40);
  Key(KEYMASK_POWER);
  EXPECT_EQ(test_settings::Get(CBAK), 6u);  // changed in the menu: kept

  Key(KEYMASK_POWER);
  // Something else changes the level while the menu is open (a palette
  // state, another screen): closing without touching Light restores it.
  Set(CBAK, 2);
  Key(KEYMASK_EXIT);
  EXPECT_EQ(test_settings::Get(CBAK), 6u);
}

TEST_F(DisplayTask, LightAtItsLimitsClicksBad) {
  Set(SQCD, TRUE);
  Set(CBAK, 10);
  Key(KEYMASK_POWER);
  Key(KEYMASK_CURSOR, CURSOR_SOUTH);
  (void)bClicked(SEMA_KEYCLICK_GOOD);
  Key(KEYMASK_CURSOR, CURSOR_EAST);
  EXPECT_TRUE(bClicked(SEMA_KEYCLICK_BAD));
  EXPECT_EQ(test_settings::Get(CBAK), 10u);
  EXPECT_FALSE(T_DISPLAY_sMenuState().bBacklightChanged);
}

// Rows shown by prop and motor state, and the wrap of the cursor over them.
TEST_F(DisplayTask, RowsByPropAndMotorState) {
  Set(SQCD, TRUE);
  RunSystem();
  struct CASE {
    U32 u32Enabled, u32Locked, u32Motor;
    std::vector<POWER_KEY_MENU_ITEMS> rows;
  };
  const CASE aCases[] = {
      {0, 0, NG_UNKNOWN, {PwrMnu_Sonar_Control, PwrMnu_Backlight_Adj, PwrMnu_Contrast_Adj}},
      {1, 0, NG_STOWED,
       {PwrMnu_Prop_Control, PwrMnu_Prop_Thrust, PwrMnu_Motor_Deploy, PwrMnu_Sonar_Control, PwrMnu_Backlight_Adj,
        PwrMnu_Contrast_Adj}},
      {1, 1, NG_PAUSED,
       {PwrMnu_Motor_Stow, PwrMnu_Motor_Deploy, PwrMnu_Sonar_Control, PwrMnu_Backlight_Adj, PwrMnu_Contrast_Adj}},
      {0, 0, NG_DEPLOYING, {PwrMnu_Motor_Pause, PwrMnu_Sonar_Control, PwrMnu_Backlight_Adj, PwrMnu_Contrast_Adj}},
  };
  for (const CASE& c : aCases) {
    Set(KEY_KVNE, c.u32Enabled);
    Set(KEY_KVPL, c.u32Locked);
    Set(KEY_KVMS, c.u32Motor);
    Key(KEYMASK_POWER);
    ASSERT_TRUE(bOpen());
    EXPECT_EQ(eActive(), c.rows.front());
    // South walks every shown row and wraps to the first; North walks back.
    for (size_t i = 1; i <= c.rows.size(); ++i) {
      Key(KEYMASK_CURSOR, CURSOR_SOUTH);
      EXPECT_EQ(eActive(), c.rows[i % c.rows.size()]) << "motor " << c.u32Motor << " step " << i;
    }
    Key(KEYMASK_CURSOR, CURSOR_NORTH);
    EXPECT_EQ(eActive(), PwrMnu_Contrast_Adj);
    Key(KEYMASK_EXIT);
  }
}

TEST_F(DisplayTask, PropSpeedStepsByHalvesUpToTen) {
  Set(SQCD, TRUE);
  RunSystem();
  Set(KEY_KVNE, 1);
  ASSERT_FALSE(H_DATABASE_bUpdateValueFloat(KEY_KVPT, 9.3f, P_NORMAL));
  Key(KEYMASK_POWER);
  Key(KEYMASK_CURSOR, CURSOR_SOUTH);
  ASSERT_EQ(eActive(), PwrMnu_Prop_Thrust);
  float f = 0;
  Key(KEYMASK_CURSOR, CURSOR_EAST);
  ASSERT_TRUE(H_DATABASE_bFetchFloat(KEY_KVPT, &f));
  EXPECT_FLOAT_EQ(f, 10.0f);  // 9.3 / 0.5 rounds to 19, + 1 = 20 halves
  (void)bClicked(SEMA_KEYCLICK_GOOD);
  Key(KEYMASK_CURSOR, CURSOR_EAST);
  EXPECT_TRUE(bClicked(SEMA_KEYCLICK_BAD));
  ASSERT_TRUE(H_DATABASE_bFetchFloat(KEY_KVPT, &f));
  EXPECT_FLOAT_EQ(f, 10.0f);
  Key(KEYMASK_CURSOR, CURSOR_WEST);
  ASSERT_TRUE(H_DATABASE_bFetchFloat(KEY_KVPT, &f));
  EXPECT_FLOAT_EQ(f, 9.5f);
}

TEST_F(DisplayTask, SelectionsStepWithoutWrapAndMotorRowsSendCommands) {
  Set(SQCD, TRUE);
  RunSystem();
  Set(KEY_KVMS, NG_PAUSED);
  Set(SSEN, 1);
  Key(KEYMASK_POWER);
  ASSERT_EQ(eActive(), PwrMnu_Motor_Stow);
  Key(KEYMASK_CURSOR, CURSOR_EAST);
  auto* pCmd = static_cast<MSG_PIVORA_COMMAND*>(L_MBOX_Receive(M_PIVORA));
  ASSERT_NE(pCmd, nullptr);
  EXPECT_EQ(pCmd->header.Cmd, CMD_ID_PIVORA);
  EXPECT_EQ(pCmd->u32Command, KV_CMD_STOW_MOTOR);
  H_MEMORY_vDumpMail(&pCmd->header.msghdr);
  (void)bClicked(SEMA_KEYCLICK_GOOD);
  Key(KEYMASK_CURSOR, CURSOR_WEST);  // motor rows do nothing on the left
  EXPECT_TRUE(bClicked(SEMA_KEYCLICK_BAD));
  EXPECT_EQ(L_MBOX_Receive(M_PIVORA), nullptr);

  Key(KEYMASK_CURSOR, CURSOR_SOUTH);
  Key(KEYMASK_CURSOR, CURSOR_SOUTH);
  ASSERT_EQ(eActive(), PwrMnu_Sonar_Control);
  (void)bClicked(SEMA_KEYCLICK_GOOD);
  Key(KEYMASK_CURSOR, CURSOR_EAST);  // already On
  EXPECT_TRUE(bClicked(SEMA_KEYCLICK_BAD));
  Key(KEYMASK_CURSOR, CURSOR_WEST);
  EXPECT_EQ(test_settings::Get(SSEN), 0u);
  Key(KEYMASK_CURSOR, CURSOR_SOUTH);
  Key(KEYMASK_CURSOR, CURSOR_SOUTH);
  ASSERT_EQ(eActive(), PwrMnu_Contrast_Adj);
  Key(KEYMASK_CURSOR, CURSOR_EAST);
  Key(KEYMASK_CURSOR, CURSOR_EAST);
  EXPECT_EQ(test_settings::Get(SPAL), 3u);
  (void)bClicked(SEMA_KEYCLICK_GOOD);
  Key(KEYMASK_CURSOR, CURSOR_EAST);
  EXPECT_TRUE(bClicked(SEMA_KEYCLICK_BAD));
  EXPECT_EQ(test_settings::Get(SPAL), 3u);
  Key(KEYMASK_ZOOM_IN);
  EXPECT_TRUE(bClicked(SEMA_KEYCLICK_BAD));
}

// The highlight follows the prop and motor settings while the menu is open.
TEST_F(DisplayTask, HighlightFollowsLinkSettings) {
  Set(SQCD, TRUE);
  RunSystem();
  Set(KEY_KVNE, 1);
  Set(KEY_KVMS, NG_STOWED);
  Key(KEYMASK_POWER);
  ASSERT_EQ(eActive(), PwrMnu_Prop_Control);
  Set(KEY_KVPL, 1);
  EXPECT_EQ(eActive(), PwrMnu_Motor_Deploy);
  Set(KEY_KVMS, NG_DEPLOYING);
  EXPECT_EQ(eActive(), PwrMnu_Motor_Pause);
}

TEST_F(DisplayTask, OperatingModesAndPOSReset) {
  Set(CBAK, 3);
  Set(CCST, DISPLAY_STATE_POINT_OF_SALE);
  EXPECT_EQ(test_settings::Get(CBAK), 10u);
  Set(SPAL, 2);
  Set(CBAK, 4);
  GENERIC_MESSAGE m{};
  m.Cmd = CMD_ID_RESET_POS;
  T_DISPLAY_vHandleMessage(&m);
  Run();
  EXPECT_EQ(test_settings::Get(CBAK), 10u);
  EXPECT_EQ(test_settings::Get(SPAL), 1u);
  EXPECT_EQ(test_settings::Get(KEY_SVOM), 0u);
}

// Without the keyboard task the POWER registration is retried; once it goes
// through, the "press POWER" layer is removed.
TEST(DisplayTaskStart, RegistrationsAreRetriedUntilTheyGoThrough) {
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  const std::string sRoot = TEST_sTempDir();
  ASSERT_EQ(setenv("TOLVEX_HOST_ROOT", sRoot.c_str(), 1), 0);
  ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(MAKE_FCID("TVUE"), M_VIEW, P_NORMAL, D_MAILBOX, nullptr,
                                               DB_NEVER_TIMES_OUT));
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(CCST, 1, P_NORMAL));
  T_DISPLAY_vInit();
  EXPECT_EQ(L_MBOX_Receive(M_KEYB), nullptr);
  EXPECT_EQ(L_MBOX_Receive(M_VIEW), nullptr);
  T_DISPLAY_vRetryRegistrations();  // still no keyboard task
  EXPECT_EQ(L_MBOX_Receive(M_KEYB), nullptr);
  ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(MAKE_FCID("TKBD"), M_KEYB, P_NORMAL, D_MAILBOX, nullptr,
                                               DB_NEVER_TIMES_OUT));
  T_DISPLAY_vRetryRegistrations();
  auto* pKeys = static_cast<MSG_REGISTER_FOR_KEYS*>(L_MBOX_Receive(M_KEYB));
  ASSERT_NE(pKeys, nullptr);
  EXPECT_EQ(pKeys->keys, KEYMASK_POWER);
  EXPECT_EQ(pKeys->usage, REGISTER_CONTRAST);
  H_MEMORY_vDumpMail(&pKeys->header.msghdr);
  auto* pLayer = static_cast<MSG_UNREGISTER_LAYER*>(L_MBOX_Receive(M_VIEW));
  ASSERT_NE(pLayer, nullptr);
  EXPECT_EQ(pLayer->header.Cmd, CMD_ID_UNREGISTER_LAYER);
  EXPECT_EQ(pLayer->layer, PRESS_POWER_LAYER);
  H_MEMORY_vDumpMail(&pLayer->header.msghdr);
  unsetenv("TOLVEX_HOST_ROOT");
}

// Run-system offers "Video Out" on the Setup tab for advanced users, Off first.
TEST_F(DisplayTask, RunSystemRegistersTheVideoOutSelector) {
  ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(MAKE_FCID("TMNU"), M_MENU, P_NORMAL, D_MAILBOX, nullptr,
                                               DB_NEVER_TIMES_OUT));
  RunSystem();
  auto* p = static_cast<MSG_ADD_MENU_ITEM*>(L_MBOX_Receive(M_MENU));
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->header.Cmd, CMD_ID_REGISTER_MENU_ITEM);
  EXPECT_EQ(p->pTabName, &PHRASE_MENU_SETUP);
  EXPECT_STREQ((*p->descriptor.pMenuName)[0], "Video Out");
  EXPECT_EQ(p->descriptor.control, M_SELECTION_BOX);
  EXPECT_EQ(p->descriptor.menuUserLevel, M_ADVANCED);
  const M_SELECTION_BOX_PARAMETERS& sb = p->descriptor.parameters.selectionBox;
  EXPECT_EQ(sb.FourCharId, MAKE_FCID("SVOM"));
  ASSERT_GE(sb.numberSelections, 1u);
  EXPECT_EQ(sb.pSelectionValueArray[0], 0u);
  EXPECT_STREQ((*sb.pSelectionList[0])[0], "Off");
  H_MEMORY_vDumpMail(&p->header.msghdr);
}

TEST_F(DisplayTask, GoldenPowerKeyMenu) {
  Set(SQCD, TRUE);
  RunSystem();
  Set(KEY_KVNE, 1);
  Set(KEY_KVMS, NG_PAUSED);
  ASSERT_FALSE(H_DATABASE_bUpdateValueFloat(KEY_KVPT, 4.5f, P_NORMAL));
  Set(CBAK, 7);
  Key(KEYMASK_POWER);
  Key(KEYMASK_CURSOR, CURSOR_SOUTH);
  ASSERT_EQ(eActive(), PwrMnu_Prop_Thrust);
  golden::vCheck("power_key_menu", [](BITMAP* p) {
    G_BMP_vSet(p, gCOLOR_pcolColorTable[13]);
    T_DISPLAY_vDrawLayer(p, nullptr);
  });
  Key(KEYMASK_CURSOR, CURSOR_SOUTH);
  Key(KEYMASK_CURSOR, CURSOR_SOUTH);
  Key(KEYMASK_CURSOR, CURSOR_SOUTH);
  Key(KEYMASK_CURSOR, CURSOR_SOUTH);
  ASSERT_EQ(eActive(), PwrMnu_Backlight_Adj);
  golden::vCheck("power_key_menu_light", [](BITMAP* p) {
    G_BMP_vSet(p, gCOLOR_pcolColorTable[13]);
    T_DISPLAY_vDrawLayer(p, nullptr);
  });
}

// The view task draws the menu while this task moves its highlight: every
// frame drawn meanwhile is one of the frames of a whole state, never a mix.
TEST_F(DisplayTask, MenuDrawnWhileItsHighlightMovesShowsOneWholeState) {
  Set(SQCD, TRUE);
  RunSystem();
  Set(KEY_KVNE, 1);
  Set(KEY_KVMS, NG_PAUSED);
  Key(KEYMASK_POWER);
  BITMAP* pFrame = G_BUFFERS_pCreateFullScreenBitmap();
  ASSERT_NE(pFrame, nullptr);
  auto frameOf = [pFrame] {
    G_BMP_vSet(pFrame, gCOLOR_pcolColorTable[13]);
    T_DISPLAY_vDrawLayer(pFrame, nullptr);
    const auto* pc = reinterpret_cast<const char*>(pFrame->pBuffer);
    return std::hash<std::string_view>{}(std::string_view(pc, 800u * 480u * sizeof(U16)));
  };
  std::set<size_t> frames;
  for (U32 i = 0; i < PwrMnu_Count; ++i) {
    frames.insert(frameOf());
    Key(KEYMASK_CURSOR, CURSOR_SOUTH);
  }
  ASSERT_EQ(frames.size(), 7u) << "one frame per row shown";
  std::atomic<bool> bStop{false};
  std::atomic<int> nDrawn{0}, nForeign{0};
  std::thread view([&] {
    BITMAP* p = G_BUFFERS_pCreateFullScreenBitmap();
    while (!bStop.load()) {
      G_BMP_vSet(p, gCOLOR_pcolColorTable[13]);
      T_DISPLAY_vDrawLayer(p, nullptr);
      const auto* pc = reinterpret_cast<const char*>(p->pBuffer);
      if (frames.count(std::hash<std::string_view>{}(std::string_view(pc, 800u * 480u * sizeof(U16)))) == 0) {
        ++nForeign;
      }
      ++nDrawn;
    }
    G_BUFFERS_vFreeFullScreenBitmap(p);
  });
  // Move while the view draws: from its first frame until it has drawn 20 more.
  while (nDrawn.load() == 0) std::this_thread::yield();
  const int nFrom = nDrawn.load();
  for (int i = 0; i < 300 || nDrawn.load() < nFrom + 20; ++i) {
    Key(KEYMASK_CURSOR, i % 3 == 0 ? CURSOR_NORTH : CURSOR_SOUTH);
    Drain(M_KEYB);
    Drain(M_VIEW);
  }
  bStop = true;
  view.join();
  EXPECT_EQ(nForeign.load(), 0) << "of " << nDrawn.load();
  G_BUFFERS_vFreeFullScreenBitmap(pFrame);
}

}  // namespace
