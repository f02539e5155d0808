// Card task: cards found at start and inserted later, write-protected and
// chart cards, the device choice for writers, removal with the delayed
// unmount, the navigation import offer, the EXIT key and the volume queries.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <string>
#include <vector>

#include "card_fixture.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_conf.h"
#include "ui/g_buffers.h"
#include "ui/u_keyboard.h"

using namespace card_fixture;

namespace {

// The device choice as a writer calls it; "" for none.
// The questions queued for the user.
U32 Questions() { return T_NAV_CONF_u32Queued(nullptr, 0); }

std::string Choose(std::vector<const char*> folders, std::vector<U32> sizes = {}) {
  folders.push_back(nullptr);
  if (!sizes.empty()) sizes.push_back(0);
  char* pc = T_MMC_pcDeviceMakeDirectory(folders.data(), sizes.empty() ? nullptr : sizes.data());
  if (pc == nullptr) return "";
  std::string s(pc);
  H_MEMORY_vFree(pc);
  return s;
}

}  // namespace

class CardCheck : public CardTask {};

// A card in the slot at power-up is mounted by the task's first check,
// which offers no navigation import even with exchange files on it.
TEST_F(CardCheck, CardPresentAtStartIsMountedWithoutImportOffer) {
  Insert(0, Card({{"TOLVEX/DATA.CWR", "x"}, {"hello.txt", "hi"}}));
  StartTask();
  ASSERT_TRUE(WaitFor([] { return Present(0) == TRUE; }));
  Sync();
  EXPECT_TRUE(T_MMC_bIsCardPresent(0));
  EXPECT_TRUE(T_MMC_bIsCardWriteable(0));
  EXPECT_FALSE(Present(1));
  EXPECT_EQ(T_MMC_eReadMMCCardType(0), SD_CARD_PRESENT);
  EXPECT_TRUE(fs::exists(Mount(0) + "/hello.txt"));
  EXPECT_EQ(Questions(), 0u);
  EXPECT_FALSE(T_MMC_bIsImportMessageShown());
  EXPECT_TRUE(PausesAsked().empty());
}

// A card inserted later with exchange files: imported at once when not
// navigating, otherwise the notice is shown; the check pauses 1 s first.
TEST_F(CardCheck, InsertedCardOffersImportUnlessNavigating) {
  struct Case {
    const char* pcWhat;
    bool bSetInip;
    U32 u32Inip;
    bool bImport;
  };
  const Case aCases[] = {
      {"not navigating", true, 0, true},
      {"navigating", true, 1, false},
      {"navigation state unknown", false, 0, false},
  };
  StartTask();
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    H_DATABASE_vDeleteEntry(KEY_INIP);
    if (c.bSetInip) test_settings::Set(KEY_INIP, c.u32Inip);
    T_NAV_CONF_vReset(0);
    ForgetPauses();
    DrainView();
    Insert(1, Card({{"TOLVEX/001.ct", "route"}}));
    CheckCards();
    EXPECT_TRUE(Present(1));
    EXPECT_EQ(PausesAsked(), std::vector<U32>{1000});
    // The import offer is the question whether to load the card's data.
    const char* apc[2] = {};
    EXPECT_EQ(T_NAV_CONF_u32Queued(apc, 2), c.bImport ? 1u : 0u);
    if (c.bImport) {
      EXPECT_STREQ(apc[0], "Upload Nav Data from SD card?");
    }
    EXPECT_EQ(T_MMC_bIsImportMessageShown(), c.bImport ? FALSE : TRUE);
    const auto v = DrainView();
    if (!c.bImport) {
      ASSERT_FALSE(v.empty());
      EXPECT_EQ(v.back().eCmd, CMD_ID_REGISTER_LAYER);
      EXPECT_EQ(v.back().layer, MMC_MESSAGE_LAYER);
      EXPECT_EQ(v.back().pfnDraw, &T_MMC_vDrawImportMessage);
    }
    T_MMC_vRemoveMessage();
    ASSERT_TRUE(H_SDCARD_bRemove(1));
    CheckCards();
    EXPECT_FALSE(Present(1));
  }
  // A card without exchange files brings neither pause nor offer.
  ForgetPauses();
  Insert(1, Card({{"TOLVEX/readme.txt", "x"}}));
  CheckCards();
  EXPECT_TRUE(Present(1));
  EXPECT_TRUE(PausesAsked().empty());
}

// Write-protected media are present but never written; a chart card gives
// way to a blank card even in slot 1.
TEST_F(CardCheck, WriterGetsTheWritableCard) {
  StartTask();
  Insert(0, Card({{"x.txt", "x"}}), TRUE);
  CheckCards();
  EXPECT_TRUE(Present(0));
  EXPECT_FALSE(T_MMC_bIsCardWriteable(0));
  EXPECT_TRUE(T_MMC_sCardFlags(0).bHardwareWP);
  EXPECT_EQ(Choose({"SNAPSHOT"}), "");
  EXPECT_EQ(T_MMC_eGetStatus(), SUCCESS);  // no chart refusal for a protected card

  ASSERT_TRUE(H_SDCARD_bRemove(0));
  CheckCards();
  const std::string sChart = Card({{"VUVEDADI/chart.bin", "c"}, {"SNAPSHOT/old.txt", "o"}});
  Insert(0, sChart);
  Insert(1, Card());
  CheckCards();
  EXPECT_TRUE(Present(0));
  EXPECT_TRUE(Present(1));
  const CARD_FLAGS f0 = T_MMC_sCardFlags(0);
  EXPECT_TRUE(f0.bCardVuvedadis);
  EXPECT_TRUE(f0.bVuvedadisWP);
  EXPECT_FALSE(f0.bWriteEnabled);
  EXPECT_TRUE(T_MMC_bIsCardWriteable(1));
  // The listed folder exists only on the chart card: the blank card gets it made.
  EXPECT_EQ(Choose({"SNAPSHOT", "IMAGES"}), Mount(1) + "/SNAPSHOT");
  EXPECT_TRUE(fs::is_directory(Mount(1) + "/SNAPSHOT"));
  EXPECT_EQ(T_MMC_eGetStatus(), SUCCESS);
  EXPECT_FALSE(T_MMC_sCardFlags(0).bQuestionAsked);
}

// The listed folders are looked for card by card, slot 0 first; the size
// list rules out a card without room.
TEST_F(CardCheck, DeviceChoiceFindsFoldersAndChecksRoom) {
  StartTask();
  Insert(0, Card({{"IMAGES/a.txt", "a"}}));
  Insert(1, Card({{"SNAPSHOT/b.txt", "b"}}));
  CheckCards();
  EXPECT_EQ(Choose({"SNAPSHOT", "IMAGES"}), Mount(0) + "/IMAGES");
  EXPECT_EQ(Choose({"RECORD"}), Mount(0) + "/RECORD");
  EXPECT_TRUE(fs::is_directory(Mount(0) + "/RECORD"));
  // A plain file does not count as the folder, and blocks making it.
  Put(Mount(0) + "/PIVORA", "not a folder");
  Put(Mount(1) + "/PIVORA", "not a folder");
  EXPECT_EQ(Choose({"PIVORA"}), "");
  // No card has room for 100,000 x 4 GiB.
  EXPECT_EQ(Choose({"SNAPSHOT", "IMAGES"}, std::vector<U32>(100000, 0xFFFFFFFFu)), "");
  EXPECT_EQ(Choose({"SNAPSHOT", "IMAGES"}, {1152480, 48032}), Mount(0) + "/IMAGES");
  EXPECT_EQ(Choose({}), "");
}

// A chart card alone: the first writer sees the refusal, once per insertion.
TEST_F(CardCheck, ChartCardIsRefusedOncePerInsertion) {
  StartTask();
  const std::string sChart = Card({{"VUVEDADI/chart.bin", "c"}});
  Insert(0, sChart);
  CheckCards();
  (void)L_SEMA_SetPending(SEMA_KEYCLICK_BAD);
  EXPECT_EQ(Choose({"SNAPSHOT"}), "");
  EXPECT_EQ(T_MMC_eGetStatus(), VUVEDADIS_WRITE_DISABLE);
  EXPECT_EQ(MessageText(), "Writing to Vuvedadis cards is not allowed");
  EXPECT_EQ(L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 0), lsSUCCESS);
  EXPECT_TRUE(T_MMC_sCardFlags(0).bQuestionAsked);
  EXPECT_FALSE(fs::exists(sChart + "/SNAPSHOT"));
  EXPECT_EQ(Choose({"SNAPSHOT"}), "");
  EXPECT_EQ(T_MMC_eGetStatus(), SUCCESS);  // nothing shown the second time
  // Taken out and put back: a new insertion, refused again.
  ASSERT_TRUE(H_SDCARD_bRemove(0));
  CheckCards();
  Insert(0, sChart);
  CheckCards();
  EXPECT_EQ(Choose({"SNAPSHOT"}), "");
  EXPECT_EQ(T_MMC_eGetStatus(), VUVEDADIS_WRITE_DISABLE);
}

// A removed card is published gone at once and unmounted after the pause.
TEST_F(CardCheck, RemovalClearsPresenceThenUnmountsAfterOneSecond) {
  StartTask();
  Insert(0, Card({{"a.txt", "a"}}));
  CheckCards();
  ASSERT_TRUE(Present(0));
  int nChart = 0;
  ASSERT_FALSE(H_DATABASE_bUpdateValueVoidPointer(KEY_CCHA, &nChart, P_NORMAL));
  const int nUmounts = H_SDCARD_nUmountCalls();
  {
    std::lock_guard<std::mutex> g(Pauses().m);
    Pauses().asked.clear();
    Pauses().bHold = true;
  }
  ASSERT_TRUE(H_SDCARD_bRemove(0));
  (void)L_SEMA_Signal(SEMA_TIMER_MMC);  // a check already due (the watcher's) does as well
  {
    std::unique_lock<std::mutex> g(Pauses().m);
    ASSERT_TRUE(Pauses().cv.wait_for(g, std::chrono::seconds(10), [] { return Pauses().bInside; }));
    EXPECT_EQ(Pauses().asked, std::vector<U32>{1000});
  }
  // Inside the pause: gone for everyone, still mounted.
  EXPECT_FALSE(Present(0));
  EXPECT_FALSE(T_MMC_bIsCardPresent(0));
  void* pv = &nChart;
  EXPECT_TRUE(H_DATABASE_bFetchVoidPointer(KEY_CCHA, &pv));
  EXPECT_EQ(pv, nullptr);
  EXPECT_EQ(H_SDCARD_nUmountCalls(), nUmounts);
  EXPECT_EQ(DD_SD_eReadCardType(0), SD_CARD_PRESENT);
  {
    std::lock_guard<std::mutex> g(Pauses().m);
    Pauses().bHold = false;
    Pauses().cv.notify_all();
  }
  Sync();
  EXPECT_GT(H_SDCARD_nUmountCalls(), nUmounts);
  EXPECT_EQ(DD_SD_eReadCardType(0), NO_CARD_PRESENT);
  EXPECT_FALSE(fs::exists(Mount(0) + "/a.txt"));
}

// A card taken out by deleting its node files, its host controller's entry
// left as it was, is removed: the watcher wakes the running task, which
// publishes the slot empty and unmounts it; put back, it is found again.
TEST_F(CardCheck, CardWhoseNodeFilesAreDeletedIsRemoved) {
  struct Case {
    const char* pcWhat;
    BOOLEAN bPartition;
    std::vector<const char*> apcDeleted;  // in this order
  };
  const Case aCases[] = {
      {"partition, then device", TRUE, {"/dev/mmcblk1p1", "/dev/mmcblk1"}},
      {"device, then partition", TRUE, {"/dev/mmcblk1", "/dev/mmcblk1p1"}},
      {"whole-device card", FALSE, {"/dev/mmcblk1"}},
  };
  ASSERT_TRUE(DD_SD_bWaitWatching(5000));
  StartTask();
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    const std::string sFolder = Card({{"a.txt", "a"}});
    const H_SDCARD_CARD card{sFolder.c_str(), c.bPartition, TRUE, FALSE, nullptr, "SD"};
    ASSERT_TRUE(H_SDCARD_bInsert(0, &card));
    ASSERT_TRUE(WaitFor([] { return Present(0) == TRUE; }));
    ASSERT_TRUE(fs::exists(Mount(0) + "/a.txt"));
    for (const char* pcNode : c.apcDeleted) ASSERT_EQ(unlink((m_sRoot + pcNode).c_str()), 0) << pcNode;
    EXPECT_TRUE(WaitFor([] { return Present(0) == FALSE; }));
    Sync();  // the check that found it gone has ended, its unmount with it
    EXPECT_EQ(DD_SD_eReadCardType(0), NO_CARD_PRESENT);
    EXPECT_FALSE(T_MMC_bIsCardPresent(0));
    EXPECT_FALSE(fs::exists(Mount(0) + "/a.txt"));
    // Nothing brings it back while its nodes are gone.
    CheckCards();
    EXPECT_FALSE(Present(0));
  }
}

// After CMD_ID_SHUTDOWN both slots are unmounted and cards are no longer
// checked, while messages are still taken.
TEST_F(CardCheck, ShutdownUnmountsAndStopsChecking) {
  StartTask();
  Insert(0, Card());
  CheckCards();
  ASSERT_TRUE(Present(0));
  Send(CMD_ID_SHUTDOWN);
  EXPECT_EQ(DD_SD_eReadCardType(0), NO_CARD_PRESENT);
  Insert(1, Card());
  CheckCards();
  EXPECT_FALSE(Present(1));
  EXPECT_EQ(DD_SD_eReadCardType(1), NO_CARD_PRESENT);
}

// The "maximum length" dialog outlives the time-out and goes with EXIT.
TEST_F(CardCheck, ExitKeyDismissesTheMaximumLengthDialog) {
  static U32 s_u32Now = 1000;
  T_MMC_vSetClock([] { return s_u32Now; });
  StartTask();
  T_MMC_vShowMessageWith(MMC_FILE_TOO_BIG, nullptr);
  BITMAP* p = G_BUFFERS_pCreateFullScreenBitmap();
  ASSERT_NE(p, nullptr);
  WINDOW_SPECIFICATION w{};
  T_MMC_vDrawMessage(p, &w);
  s_u32Now += 60000;
  T_MMC_vDrawMessage(p, &w);
  EXPECT_TRUE(T_MMC_bIsMessageShown());
  DrainView();
  (void)L_SEMA_SetPending(SEMA_KEYCLICK_GOOD);
  // Other keys and the release leave it up.
  MSG_KEY_CHANGE k{};
  k.key = KEYMASK_MENU;
  k.state = KEY_DOWN;
  SendWait(&k, CMD_ID_KEY_CHANGE);
  k.key = KEYMASK_EXIT;
  k.state = KEY_UP;
  SendWait(&k, CMD_ID_KEY_CHANGE);
  EXPECT_TRUE(T_MMC_bIsMessageShown());
  k.state = KEY_DOWN;
  SendWait(&k, CMD_ID_KEY_CHANGE);
  EXPECT_FALSE(T_MMC_bIsMessageShown());
  EXPECT_EQ(L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, 0), lsSUCCESS);
  const auto v = DrainView();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].eCmd, CMD_ID_UNREGISTER_LAYER);
  EXPECT_EQ(v[0].layer, MMC_MESSAGE_LAYER);
  G_BUFFERS_vFreeFullScreenBitmap(p);
}

// Navigation export requests run the exports: without a card the failure
// note; with a writable card the exchange files in its folder TOLVEX.
TEST_F(CardCheck, ExportRequestsReachTheNavigationDatabase) {
  const auto LastNote = [] {
    const PHRASE* p = T_NAV_pLastNote();
    return std::string(p != nullptr ? (*p)[0] : "");
  };
  StartTask();
  MSG_EXPORT_NAV_DATA m{};
  SendWait(&m, CMD_ID_EXPORT_NAV_DATA);
  EXPECT_EQ(LastNote(), "Export to MMC/SD card failed.");
  Insert(0, Card());
  CheckCards();
  for (CMD_ID eCmd : {CMD_ID_EXPORT_NAV_DATA, CMD_ID_EXPORT_SELECTED_NAV_DATA}) {
    SCOPED_TRACE(static_cast<int>(eCmd));
    std::error_code ec;
    fs::remove_all(Mount(0) + "/TOLVEX", ec);
    SendWait(&m, eCmd);
    EXPECT_EQ(LastNote(), "Nav data successfully exported to MMC/SD card.");
    EXPECT_TRUE(fs::exists(Mount(0) + "/TOLVEX/DATA.CWR"));
    EXPECT_TRUE(fs::exists(Mount(0) + "/TOLVEX/DATA.CIT"));
  }
}

// Volume queries: only slots 0 and 1, sizes in 64 bits.
TEST_F(CardCheck, VolumeQueries) {
  StartTask();
  Insert(0, Card());
  CheckCards();
  VOL_INFO v{1, 2, 3};
  for (S32 s : {-1, 2, 99}) {
    EXPECT_FALSE(T_MMC_bGetVolumeInfoFromDeviceIndex(s, &v)) << s;
    EXPECT_EQ(v.u32BytesPerBlock + v.u32TotalKB + v.u32FreeKB, 0u) << s;
    EXPECT_FALSE(T_MMC_bIsCardWriteable(s)) << s;
    EXPECT_FALSE(T_MMC_bIsCardPresent(s)) << s;
    EXPECT_EQ(T_MMC_eReadMMCCardType(s), NO_CARD_PRESENT) << s;
    const U32 au32[] = {1, 0};
    EXPECT_FALSE(T_MMC_bDeviceSpaceCheck(s, au32)) << s;
  }
  EXPECT_FALSE(T_MMC_bGetVolumeInfoFromDeviceIndex(0, nullptr));
  ASSERT_TRUE(T_MMC_bGetVolumeInfoFromDeviceIndex(0, &v));
  EXPECT_GT(v.u32BytesPerBlock, 0u);
  EXPECT_GT(v.u32TotalKB, 0u);
  EXPECT_LE(v.u32FreeKB, v.u32TotalKB);
  const U32 au32Small[] = {1000, 2000, 0};
  EXPECT_TRUE(T_MMC_bDeviceSpaceCheck(0, au32Small));
  std::vector<U32> big(100000, 0xFFFFFFFFu);
  big.push_back(0);
  EXPECT_FALSE(T_MMC_bDeviceSpaceCheck(0, big.data()));
  EXPECT_EQ(T_MMC_vFindMMCSlot(1), 1);
  EXPECT_EQ(T_MMC_s32SlotOfPath((Mount(0) + "/SNAPSHOT/S00001.DAT").c_str()), 0);
  EXPECT_EQ(T_MMC_s32SlotOfPath("/elsewhere/S00001.DAT"), -1);
}

TEST(CardVolume, BlocksToKilobytesIn64Bits) {
  struct Case {
    U64 u64Blocks, u64BlockSize;
    U32 u32KB;
  };
  const Case aCases[] = {
      {1000, 512, 500},
      {3, 1000, 2},                           // not a multiple of 1024: counted in bytes first
      {1u << 21, 4096, 8388608},              // 8 GiB: past what 32-bit bytes hold
      {3000000000u, 32768, 0xFFFFFFFFu},      // more KB than 32 bits: capped
      {0x100000001ull, 1024, 0xFFFFFFFFu},
      {0, 4096, 0},
  };
  for (const Case& c : aCases) {
    EXPECT_EQ(T_MMC_u32BlocksToKB(c.u64Blocks, c.u64BlockSize), c.u32KB) << c.u64Blocks << " x " << c.u64BlockSize;
  }
}
