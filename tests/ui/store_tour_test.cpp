// The store state and its tours, stepped on a held tour clock: the fixed
// cycle of four views, the hand-over to a shopper and the new tour after the
// quiet time, EXIT and other keys during a script tour, leaving the store
// state, a card that brings a script, scripts that cannot be held, the
// balloons setting, and photos loaded through the card task.
#include <cstring>

#include "generated/g_keys.h"
#include "platform/dd_lcd.h"
#include "platform/t_mmc.h"
#include "platform/t_mmc_message.h"
#include "platform/t_mmc_picture.h"
#include "store_fixture.h"
#include "test_png.h"
#include "ui/g_buffers.h"
#include "ui/g_pixel.h"
#include "test_settings.h"

namespace {

using storetest::CARD_PEER;
using storetest::CCST;
using storetest::CDSM;
using storetest::CKCK;
using storetest::CVEW;
using storetest::KEY_OWNER;
using storetest::SDBV;
using storetest::StoreFixture;
using storetest::TASK_PEER;
using storetest::VIEW_PEER;
using storetest::WaitFor;

constexpr FOURCHARID SLNG = MAKE_FCID("SLNG");
constexpr FOURCHARID SCPP = MAKE_FCID("SCPP");

class StoreTour : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    (void)H_DATABASE_bUpdateValueU32(SCPP, 5, P_NORMAL);
  }
  // An owner of the keys a shopper uses, below the tour.
  void Owner() { Register(KEY_OWNER, KEYMASK_VIEW | KEYMASK_EXIT | KEYMASK_MENU | KEYMASK_MARK, KEY_CHANGE,
                          REGISTER_BASIC); }
  // Steps until the script's line sets the delay; the VIEW presses the
  // owner got on the way.
  int PressesUntilDelay(U32 u32Delay) {
    int nPresses = 0;
    for (int i = 0; i < 20 && T_KEYBOARD_u32LastTourDelay() != u32Delay; ++i) {
      Step();
      for (const MSG_KEY_CHANGE& k : Mail(KEY_OWNER).keys) nPresses += k.key == KEYMASK_VIEW && k.state == KEY_DOWN;
    }
    EXPECT_EQ(T_KEYBOARD_u32LastTourDelay(), u32Delay);
    return nPresses;
  }
};

// Without a script (a language with no built-in tour and no card) the four
// views come round with their delays.
TEST_F(StoreTour, FixedCycleOfFourViews) {
  (void)H_DATABASE_bUpdateValueU32(SLNG, 1, P_NORMAL);
  Start();
  EXPECT_EQ(T_KEYBOARD_u32LastTourDelay(), 100u);
  Step();
  ASSERT_TRUE(Tour().bFixedCycle);
  EXPECT_GE(Mail(VIEW_PEER).nRegistered, 1);
  const std::pair<S32, U32> expected[] = {{CHART_PLUS_2D_VIEW_PRIORITY, 5000},
                                          {CHART_PLUS_2D_VIEW_PRIORITY, 25000},
                                          {CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY, 15000},
                                          {SONAR_VIEW_PRIORITY, 15000},
                                          {CHART_PLUS_2D_VIEW_PRIORITY, 5000}};
  for (const auto& [s32View, u32Delay] : expected) {
    Step();
    EXPECT_EQ(static_cast<S32>(test_settings::Get(CVEW)), s32View);
    EXPECT_EQ(T_KEYBOARD_u32LastTourDelay(), u32Delay);
  }
}

// A key touch during the fixed cycle gives the unit to the shopper: clicks
// on, the layer off, three quiet minutes before the cycle starts over after
// the reset broadcast. The key itself reaches its owner as usual.
TEST_F(StoreTour, KeyTouchHandsTheFixedCycleOver) {
  (void)H_DATABASE_bUpdateValueU32(SLNG, 1, P_NORMAL);
  Start();
  Owner();
  Step(3);
  (void)Mail(VIEW_PEER);
  (void)Mail(TASK_PEER);
  Press(KEYMASK_MENU);
  Release(KEYMASK_MENU);
  EXPECT_EQ(test_settings::Get(SCPP), 0u);
  EXPECT_EQ(test_settings::Get(CKCK), static_cast<U32>(TRUE));
  EXPECT_EQ(T_KEYBOARD_u32LastTourDelay(), 180000u);
  EXPECT_GE(Mail(VIEW_PEER).nUnregistered, 1);
  const storetest::PEER_MAIL keys = Mail(KEY_OWNER);
  ASSERT_EQ(keys.keys.size(), 2u);
  EXPECT_EQ(keys.keys[0].key, KEYMASK_MENU);

  Step();  // the quiet time is over
  EXPECT_EQ(T_KEYBOARD_u32LastTourDelay(), 2u);
  EXPECT_EQ(test_settings::Get(CKCK), static_cast<U32>(FALSE));
  EXPECT_EQ(Mail(TASK_PEER).nResets, 1);
  EXPECT_GE(Mail(VIEW_PEER).nRegistered, 1);
  Step();
  EXPECT_EQ(static_cast<S32>(test_settings::Get(CVEW)), CHART_PLUS_2D_VIEW_PRIORITY);
  EXPECT_EQ(T_KEYBOARD_u32LastTourDelay(), 5000u) << "the cycle starts from its first view";
}

// After power-up the script's first line follows five VIEW presses; EXIT
// hands the unit over, and the tour that starts after the quiet time, with
// the reset broadcast, follows six.
TEST_F(StoreTour, ExitAndTheQuietTimeStartANewTour) {
  Script("WAIT 9\n");
  Start();
  Owner();
  EXPECT_EQ(Mail(TASK_PEER).nResets, 1) << "run system";
  EXPECT_EQ(PressesUntilDelay(9000), 5);
  EXPECT_EQ(Mail(TASK_PEER).nResets, 1) << "the tour's start";

  (void)Signalled(SEMA_KEYCLICK_GOOD);
  Press(KEYMASK_EXIT);
  SyncKeyboard();
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_GOOD));
  EXPECT_EQ(Mail(KEY_OWNER).keys.size(), 0u) << "the tour took EXIT";
  Release(KEYMASK_EXIT);
  SyncKeyboard();
  (void)Mail(KEY_OWNER);
  storetest::TOUR t = Tour();
  EXPECT_FALSE(t.bStarted);
  EXPECT_EQ(t.exitBox.x, -1);
  EXPECT_EQ(T_KEYBOARD_u32LastTourDelay(), 180000u);
  EXPECT_EQ(test_settings::Get(CKCK), static_cast<U32>(TRUE));

  Press(KEYMASK_MENU);
  Release(KEYMASK_MENU);
  EXPECT_EQ(Mail(KEY_OWNER).keys.size(), 2u) << "the shopper's keys reach their owners";
  EXPECT_EQ(T_KEYBOARD_u32LastTourDelay(), 180000u);

  Step();  // three quiet minutes
  EXPECT_TRUE(Tour().bStarted);
  EXPECT_EQ(Mail(TASK_PEER).nResets, 1);
  EXPECT_EQ(PressesUntilDelay(9000), 6);
}

// During a script tour every key but EXIT and cursor right is refused with
// the bad click and reaches nobody.
TEST_F(StoreTour, OtherKeysDuringAScriptTourAreRefused) {
  Script("WAIT 9\n");
  Start();
  Owner();
  Step(6);
  (void)Mail(KEY_OWNER);  // the VIEW presses of the tour's start
  for (const U32 u32Key : {KEYMASK_MARK, KEYMASK_MENU, KEYMASK_VIEW}) {
    (void)Signalled(SEMA_KEYCLICK_BAD);
    Press(u32Key);
    Release(u32Key);
    EXPECT_TRUE(Signalled(SEMA_KEYCLICK_BAD)) << u32Key;
  }
  EXPECT_EQ(Mail(KEY_OWNER).keys.size(), 0u);
  EXPECT_TRUE(Tour().bInTutorial);
}

// Leaving the store state ends the tour outright: timer and layer go, and
// the keys are the owners' again.
class LeavingTheStore : public StoreTour, public ::testing::WithParamInterface<bool> {};

TEST_P(LeavingTheStore, EndsTheTour) {
  const bool bScript = GetParam();
  if (bScript) {
    Script("WAIT 9\n");
  } else {
    (void)H_DATABASE_bUpdateValueU32(SLNG, 1, P_NORMAL);
  }
  Start();
  Owner();
  Step(6);
  (void)Mail(KEY_OWNER);  // the VIEW presses of the tour's start
  ASSERT_EQ(Tour().bFixedCycle, bScript ? FALSE : TRUE);
  (void)Mail(VIEW_PEER);
  (void)H_DATABASE_bUpdateValueU32(CCST, STATE_NORMAL_RUN, P_NORMAL);
  ASSERT_TRUE(WaitFor([] { return !Tour().bHasTimer; }));
  const storetest::TOUR t = Tour();
  EXPECT_FALSE(t.bInTutorial);
  EXPECT_FALSE(t.bStarted);
  EXPECT_GE(Mail(VIEW_PEER).nUnregistered, 1);
  EXPECT_EQ(test_settings::Get(CKCK), static_cast<U32>(TRUE));
  SyncKeyboard();
  Press(KEYMASK_EXIT);
  Release(KEYMASK_EXIT);
  EXPECT_EQ(Mail(KEY_OWNER).keys.size(), 2u) << "EXIT is its owner's again";
  Step();
  EXPECT_FALSE(Tour().bStarted) << "a stray step starts nothing";
}

INSTANTIATE_TEST_SUITE_P(Tours, LeavingTheStore, ::testing::Values(true, false),
                         [](const auto& info) { return info.param ? "ScriptTour" : "FixedCycle"; });

// Outside the store state run-system leaves the timer and layer alone; the
// state's arrival starts them.
TEST_F(StoreTour, StoreStateArrivingLaterStartsTheTour) {
  (void)H_DATABASE_bUpdateValueU32(CCST, STATE_NORMAL_RUN, P_NORMAL);
  Start();
  EXPECT_FALSE(Tour().bHasTimer);
  EXPECT_EQ(Mail(VIEW_PEER).nRegistered, 0);
  (void)H_DATABASE_bUpdateValueU32(CCST, STATE_POINT_OF_SALE, P_NORMAL);
  ASSERT_TRUE(WaitFor([] { return Tour().bHasTimer; }));
  SyncKeyboard();
  EXPECT_EQ(T_KEYBOARD_u32LastTourDelay(), 2u);
  EXPECT_GE(Mail(VIEW_PEER).nRegistered, 1);
  EXPECT_EQ(Mail(TASK_PEER).nResets, 1);
  EXPECT_EQ(test_settings::Get(CKCK), static_cast<U32>(FALSE));
}

// The unit's own English tour runs round without a script error, writes its
// four settings and offers its sonar chapter, which cursor right enters.
TEST_F(StoreTour, BuiltInTourRunsRound) {
  StartTour();
  bool bOffered = false, bEntered = false;
  for (int i = 0; i < 160; ++i) {
    Step();
    const storetest::TOUR t = Tour();
    ASSERT_EQ(t.eError, NO_ERROR) << t.sLine;
    if (!bOffered && t.balloon.bMoreInfo && t.s8StackTop > t.s8Active) {
      bOffered = true;
      TourKey(KEYMASK_CURSOR, KEY_DOWN, CURSOR_EAST);
    }
    bEntered = bEntered || strcmp(t.balloon.title, "Sonar in depth") == 0;
  }
  EXPECT_TRUE(bOffered);
  EXPECT_TRUE(bEntered);
  EXPECT_EQ(test_settings::Get(KEY_SVOM), 1u);
  EXPECT_EQ(test_settings::Get(KEY_STVG), 0u);
  EXPECT_EQ(test_settings::Get(KEY_SSS2), 6u);
  EXPECT_EQ(test_settings::Get(KEY_SSSP), 4u);
}

// A card that brings a script restarts the tour, which then plays it; the
// card in slot 0 comes first. A card without one changes nothing.
TEST_F(StoreTour, CardWithAScriptRestartsTheTour) {
  StartTour();  // the built-in tour
  Step(2);
  ASSERT_TRUE(Tour().bStarted);
  ASSERT_FALSE(Tour().bFixedCycle);
  CardFile(1, "OTHER.TXT", "x");
  (void)H_DATABASE_bUpdateValueBoolean(MAKE_FCID("CSD1"), TRUE, P_NORMAL);
  SyncKeyboard();
  EXPECT_TRUE(Tour().bStarted) << "no script on that card";

  Script("WAIT 7\n", 1);
  (void)H_DATABASE_bUpdateValueBoolean(MAKE_FCID("CSD1"), FALSE, P_NORMAL);
  SyncKeyboard();
  EXPECT_FALSE(Tour().bStarted);
  EXPECT_EQ(T_KEYBOARD_u32LastTourDelay(), 100u);
  Step(8);  // start, six VIEW presses, the line
  EXPECT_EQ(T_KEYBOARD_u32LastTourDelay(), 7000u);

  Script("WAIT 5\n", 0);
  (void)H_DATABASE_bUpdateValueBoolean(MAKE_FCID("CSD0"), TRUE, P_NORMAL);
  SyncKeyboard();
  Step(8);
  EXPECT_EQ(T_KEYBOARD_u32LastTourDelay(), 5000u) << "slot 0 before slot 1";
}

// A card script the pools cannot hold gives the fixed cycle; the unit goes on.
TEST_F(StoreTour, ScriptLargerThanAnyBlockGivesTheFixedCycle) {
  const std::string sDir = m_sRoot + "/mnt/mmc0";
  Script("");
  std::filesystem::resize_file(sDir + "/POSDemo.txt", H_MEMORY_MAX_REQUEST + 1);
  Start();
  Step(2);
  EXPECT_TRUE(Tour().bFixedCycle);
  EXPECT_EQ(static_cast<S32>(test_settings::Get(CVEW)), CHART_PLUS_2D_VIEW_PRIORITY);
}

TEST_F(StoreTour, ScriptWithNoFreeBlockGivesTheFixedCycle) {
  Script("WAIT 1\n" + std::string(100000, ' '));
  std::vector<void*> taken;
  while (void* pv = H_MEMORY_pvMallocNoWait(H_MEMORY_MAX_REQUEST)) taken.push_back(pv);
  Start();
  Step(2);
  for (void* pv : taken) H_MEMORY_vFree(pv);
  EXPECT_TRUE(Tour().bFixedCycle);
  EXPECT_EQ(static_cast<S32>(test_settings::Get(CVEW)), CHART_PLUS_2D_VIEW_PRIORITY);
}

// "Demo Balloons": a tour writes it visible only as a default, so the
// shopper's Hidden stays; hidden balloons are not shown and the store-mode
// banner stays. Visible again, the banner hides once the VIEW presses end;
// turning them off brings the banner back.
TEST_F(StoreTour, BalloonsSettingKeepsTheUsersChoice) {
  (void)H_DATABASE_bUpdateValueBoolean(SDBV, FALSE, P_NORMAL);
  Script("BALLOON 1 2 3 1 \"T\"\nENDBALLOON\n");
  StartTour();
  Step();
  EXPECT_EQ(test_settings::Get(SDBV), static_cast<U32>(FALSE));
  EXPECT_FALSE(Tour().balloon.bActive);
  EXPECT_EQ(test_settings::Get(CDSM), static_cast<U32>(FALSE));
}

TEST_F(StoreTour, BalloonsVisibleHideTheBannerUntilTurnedOff) {
  Script("BALLOON 1 2 3 1 \"T\"\nENDBALLOON\n");
  StartTour();
  EXPECT_EQ(test_settings::Get(CDSM), static_cast<U32>(FALSE)) << "during the VIEW presses";
  Step();
  EXPECT_EQ(test_settings::Get(SDBV), static_cast<U32>(TRUE));
  EXPECT_TRUE(Tour().balloon.bActive);
  EXPECT_EQ(test_settings::Get(CDSM), static_cast<U32>(TRUE));
  (void)H_DATABASE_bUpdateValueBoolean(SDBV, FALSE, P_NORMAL);
  ASSERT_TRUE(WaitFor([this] { return test_settings::Get(CDSM) == FALSE; }));
}

// Photos: the card task loads them into a full-screen bitmap on a display
// buffer while the tour waits without its lock.
class StorePhoto : public StoreTour {
 protected:
  void SetUp() override {
    StoreTour::SetUp();
    DD_LCD_vInit();
    m_photo.resize(static_cast<size_t>(testpng::W) * testpng::H);
    for (int y = 0; y < testpng::H; ++y) {
      for (int x = 0; x < testpng::W; ++x) {
        m_photo[static_cast<size_t>(y) * testpng::W + x] = static_cast<U16>(((x / 40) << 11) | ((y / 16) << 5) | 9);
      }
    }
    for (U32 u = 0; u < 2; ++u) {
      std::filesystem::create_directories(m_sRoot + "/mnt/mmc" + std::to_string(u));
      ASSERT_TRUE(testpng::bWritePng(m_sRoot + "/mnt/mmc" + std::to_string(u) + "/BOAT.PNG", m_photo));
    }
  }
  void TearDown() override {
    StoreTour::TearDown();
    T_MMC_vResetMessage();
  }
  // The next load request at the card task's mailbox.
  static MSG_LOAD_BITMAP* Request() {
    MSG_LOAD_BITMAP* p = nullptr;
    EXPECT_TRUE(WaitFor([&] {
      p = static_cast<MSG_LOAD_BITMAP*>(L_MBOX_Receive(CARD_PEER));
      return p != nullptr && p->header.Cmd == CMD_ID_LOAD_BMP;
    }));
    return p;
  }
  // Display buffers no one holds.
  static int IdleBuffers() {
    std::vector<U32*> v;
    while (U32* p = DD_LCD_pu32GetDisplayBuffer()) v.push_back(p);
    for (U32* p : v) DD_LCD_vFreeDisplayBuffer(p);
    return static_cast<int>(v.size());
  }
  std::vector<U16> m_photo;
};

TEST_F(StorePhoto, PhotoFromTheCardShowsFullScreen) {
  Script("PHOTO boat.png\nWAIT 9\nPHOTO OFF\n");
  StartTour();
  const int nIdle = IdleBuffers();
  const U32 u32Before = T_KEYBOARD_u32TourSteps();
  ASSERT_EQ(L_SEMA_Signal(SEMA_TIMER_POS), lsSUCCESS);
  MSG_LOAD_BITMAP* pLoad = Request();
  ASSERT_NE(pLoad, nullptr);
  const std::string sName = pLoad->pFileName;
  EXPECT_EQ(sName, m_sRoot + "/mnt/mmc0/BOAT.PNG") << "upper case, slot 0 first";
  // The tour waits without its lock: the layer can be drawn meanwhile.
  ASSERT_EQ(L_MUTEX_LockTime(RES_POS_TUTORIAL, 5000), lsSUCCESS);
  (void)L_MUTEX_Unlock(RES_POS_TUTORIAL);
  T_MMC_vReadBMP16(pLoad->pFileName, pLoad->pBitmap, pLoad->u32RequestID, pLoad->pu32LatestRequestID);
  pLoad->pFileName = nullptr;
  H_MEMORY_vDumpMail(&pLoad->header.msghdr);
  ASSERT_TRUE(WaitFor([&] { return T_KEYBOARD_u32TourSteps() > u32Before; }));
  const storetest::TOUR t = Tour();
  EXPECT_TRUE(t.bShowImage);
  EXPECT_EQ(t.eError, NO_ERROR);
  EXPECT_EQ(IdleBuffers(), nIdle - 1) << "the photo holds one display buffer";

  BITMAP* pScreen = G_BUFFERS_pCreateFullScreenBitmap();
  ASSERT_NE(pScreen, nullptr);
  T_KEYBOARD_vDrawPOSMessage(pScreen, nullptr);
  int nSame = 0;
  for (int y = 0; y < testpng::H; y += 7) {
    for (int x = 0; x < testpng::W; x += 7) {
      nSame += G_PIXEL_colorGetPhysicalPixel(pScreen, x, y) == m_photo[static_cast<size_t>(y) * testpng::W + x];
    }
  }
  G_BUFFERS_vFreeFullScreenBitmap(pScreen);
  EXPECT_GT(nSame, (testpng::W / 7) * (testpng::H / 7) * 95 / 100) << "the photo covers the screen";

  Step(2);  // WAIT, PHOTO OFF
  EXPECT_FALSE(Tour().bPhotoHeld);
  EXPECT_EQ(IdleBuffers(), nIdle);
}

// No answer in time: no photo, and the tour goes on. The bitmap stays lent to
// the card task until it answers, and is freed then.
TEST_F(StorePhoto, UnansweredLoadIsGivenUp) {
  T_KEYBOARD_vSetPhotoWait(50);
  Script("PHOTO boat.png\nPHOTO BOAT.PNG\nWAIT 9\n");
  StartTour();
  const int nIdle = IdleBuffers();
  Step();
  EXPECT_FALSE(Tour().bShowImage);
  EXPECT_TRUE(T_KEYBOARD_bPhotoLoadPending());
  Step();  // a second photo while the first is still with the card task
  EXPECT_FALSE(Tour().bShowImage);
  Step();
  EXPECT_EQ(T_KEYBOARD_u32LastTourDelay(), 9000u) << "the tour went on";
  MSG_LOAD_BITMAP* pLoad = Request();
  ASSERT_NE(pLoad, nullptr);
  EXPECT_EQ(L_MBOX_Receive(CARD_PEER), nullptr) << "one load only";

  Press(KEYMASK_EXIT);  // the restart frees the photo: lent, so later
  Release(KEYMASK_EXIT);
  SyncKeyboard();
  EXPECT_EQ(IdleBuffers(), nIdle - 1);
  T_MMC_vReadBMP16(pLoad->pFileName, pLoad->pBitmap, pLoad->u32RequestID, pLoad->pu32LatestRequestID);
  pLoad->pFileName = nullptr;
  H_MEMORY_vDumpMail(&pLoad->header.msghdr);
  ASSERT_TRUE(WaitFor([] { return !T_KEYBOARD_bPhotoLoadPending(); }));
  EXPECT_TRUE(WaitFor([&] { return IdleBuffers() == nIdle; }));
}

}  // namespace
