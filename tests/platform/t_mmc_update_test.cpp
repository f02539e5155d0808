// Software update from a card: the trailer scan, versions and model rows as
// tables; the questions answered through the card task's mailbox as the
// keyboard task delivers keys; the hand-over to the launcher with its exit
// status caught by a hook; and the whole unit, as a child process, answering
// from a key script and leaving with status 21.
#include <gtest/gtest.h>

#include <unistd.h>

#include <csignal>
#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "card_fixture.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_ui.h"
#include "nav/t_nav_alarm.h"
#include "platform/t_mmc_update.h"
#include "runtime/h_nvram.h"
#include "runtime/system_state.h"
#include "test_settings.h"
#include "ui/g_box.h"
#include "ui/g_buffers.h"
#include "ui/g_pixel.h"
#include "ui/u_keyboard.h"

using namespace card_fixture;

namespace {

// A software image: some bytes, then the 512-byte trailer of the texts.
std::string Image(const std::vector<std::string>& texts, size_t nBody = 3000) {
  std::string s(nBody, '\x5A');
  std::string trailer;
  for (const std::string& t : texts) trailer += t + std::string(1, '\0');
  trailer += std::string(1, '\0');
  trailer.resize(T_MMC_TRAILER_BYTES, '\xEE');
  return s + trailer;
}

std::string Value(const std::string& sTrailer, const char* pcKey) {
  char ac[64];
  return T_MMC_bTrailerValue(reinterpret_cast<const U8*>(sTrailer.data()), sTrailer.size(), pcKey, ac, sizeof ac)
             ? std::string(ac)
             : "<none>";
}

TEST(UpdateTrailer, ScanTable) {
  const struct {
    const char* pcName;
    std::string sTrailer;
    std::string sModel, sVersion;
  } aCases[] = {
      {"version first, then model", std::string("version=2050\0model=all\0\0", 25), "all", "2050"},
      {"the first matching text wins", std::string("model=a\0model=b\0\0", 17), "a", "<none>"},
      {"texts of other keys are passed over", std::string("modelx=a\0xmodel=b\0model=c\0\0", 27), "c", "<none>"},
      {"the empty text ends the scan", std::string("\0model=a\0\0", 10), "<none>", "<none>"},
      {"a text cut by the end of the trailer", std::string("version=1\0model=abc", 19), "<none>", "1"},
      {"a value too long for the buffer", "model=" + std::string(70, 'x') + std::string("\0\0", 2), "<none>",
       "<none>"},
      {"an empty value", std::string("model=\0\0", 8), "", "<none>"},
  };
  for (const auto& c : aCases) {
    EXPECT_EQ(Value(c.sTrailer, "model"), c.sModel) << c.pcName;
    EXPECT_EQ(Value(c.sTrailer, "version"), c.sVersion) << c.pcName;
  }
}

TEST(UpdateTrailer, VersionsAndMessages) {
  EXPECT_EQ(T_MMC_u32VersionFromText("7.660"), 7660u);
  EXPECT_EQ(T_MMC_u32VersionFromText("2.05"), 2050u);
  EXPECT_EQ(T_MMC_u32VersionFromText("12"), 12000u);
  EXPECT_EQ(T_MMC_u32VersionFromText("x"), 0u);
  char ac[T_MMC_REFLASH_TEXT_SIZE];
  T_MMC_vVersionText(2050, ac, sizeof ac);
  EXPECT_STREQ(ac, "2.050");
  T_MMC_vFillVersions("Replace #.### with #.###?", "7.660", "12.345", ac, sizeof ac);
  EXPECT_STREQ(ac, "Replace 7.660 with 12.345?");
  T_MMC_vFillVersions("To #.###, #.###, #.###", "1.000", nullptr, ac, sizeof ac);
  EXPECT_STREQ(ac, "To 1.000, #.###, #.###");
  T_MMC_vFillVersions("A long text #.###", "1.000", nullptr, ac, 8);
  EXPECT_STREQ(ac, "A long ");
}

TEST(UpdateTrailer, ModelRows) {
  EXPECT_EQ(T_MMC_psFindModelRow(288), T_MMC_psModelRow(0));
  EXPECT_EQ(T_MMC_psFindModelRow(289), T_MMC_psModelRow(1)) << "code 289 uses row 1";
  ASSERT_NE(T_MMC_psFindModelRow(339), nullptr);
  EXPECT_STREQ(T_MMC_psFindModelRow(339)->pName, T_MMC_psFindModelRow(338)->pName) << "variants share a name";
  EXPECT_EQ(T_MMC_psFindModelRow(7), nullptr);
  ASSERT_NE(T_MMC_psModelRow(97), nullptr);
  EXPECT_EQ(T_MMC_psModelRow(98), nullptr);
  int nSeries = 0;
  for (U32 i = 0; i < T_MMC_MODEL_NAME_ROWS; ++i) nSeries += strcmp(T_MMC_psModelRow(i)->pName, "tvx-series") == 0;
  EXPECT_EQ(nSeries, 42);
}

// The version an image offers a model: only for the model's update name or
// "all", and only a version of one to nine decimal digits.
TEST(UpdateTrailer, ImageVersionTable) {
  const struct {
    const char* pcName;
    std::vector<std::string> texts;
    U32 u32Model, u32Version;
  } aCases[] = {
      {"for every model", {"model=all", "version=9001"}, 339, 9001},
      {"for the model's update name", {"version=7650", "model=tvx-33x"}, 338, 7650},
      {"for another model", {"model=tvx-288", "version=9000"}, 339, 0},
      {"for a model without a row", {"model=all", "version=9000"}, 7, 0},
      {"without a model", {"version=9000"}, 339, 0},
      {"without a version", {"model=all"}, 339, 0},
      {"a version that is not decimal", {"model=all", "version=9.1"}, 339, 0},
      {"nine digits", {"model=all", "version=123456789"}, 339, 123456789},
      {"ten digits", {"model=all", "version=1234567890"}, 339, 0},
      {"an empty version", {"model=all", "version="}, 339, 0},
  };
  for (const auto& c : aCases) {
    const std::string sTrailer = Image(c.texts, 0);
    EXPECT_EQ(T_MMC_u32ImageVersion(reinterpret_cast<const U8*>(sTrailer.data()), sTrailer.size(), c.u32Model),
              c.u32Version)
        << c.pcName;
  }
}

// The card task with images on a card; the launcher's exit is caught.
class Update : public CardTask {
 protected:
  void SetUp() override {
    CardTask::SetUp();
    s_nExit = -1;
    T_MMC_vSetUpdateExit([](int n) { s_nExit = n; });
    T_NAV_ALARM_vReset();
    test_settings::Set(KEY_CCST, STATE_NORMAL_RUN);
    test_settings::Set(KEY_SMDL, 339);
  }
  void TearDown() override {
    CardTask::TearDown();
    T_MMC_vSetUpdateExit(nullptr);
  }

  // A key as the keyboard task sends it: from the pools, without waiting.
  static void Key(U32 u32Key, CURSOR_POSITION eCursor = CURSOR_UP) {
    auto* p = static_cast<MSG_KEY_CHANGE*>(H_MEMORY_pvCalloc(1, sizeof(MSG_KEY_CHANGE)));
    ASSERT_NE(p, nullptr);
    p->header.Cmd = CMD_ID_KEY_CHANGE;
    p->key = u32Key;
    p->state = KEY_DOWN;
    p->count = 1;
    p->cursor = eCursor;
    ASSERT_EQ(L_MBOX_Send(M_MMC, p, 1, 0), lsSUCCESS);
  }
  static void Yes() { Key(KEYMASK_CURSOR, CURSOR_EAST); }
  static void No() { Key(KEYMASK_CURSOR, CURSOR_WEST); }
  static bool Asking(REFLASH_STATUS e) {
    return WaitFor([e] { return T_MMC_eReflashState() == e; });
  }
  static std::string Text() {
    char ac[T_MMC_REFLASH_TEXT_SIZE];
    T_MMC_vReflashText(ac, sizeof ac);
    return ac;
  }
  static std::string Note() {
    char ac[320];
    T_NAV_vLastRawNote(ac, sizeof ac);
    return ac;
  }
  std::string NameFile() const {
    std::ifstream f(m_sRoot + "/tmp/up_fname.txt");
    std::stringstream ss;
    ss << f.rdbuf();
    return f.good() ? ss.str() : "<none>";
  }
  // Inserts the card into the slot and returns once the card task began
  // checking it. The count is taken before the insertion: the watcher's own
  // check may begin at once and then stays in the question, deaf to a timer.
  void InsertAndCheck(U32 u32Slot, const std::string& sCard) {
    const U32 u32Before = T_MMC_u32CardChecksBegun();
    Insert(u32Slot, sCard);
    (void)L_SEMA_Signal(SEMA_TIMER_MMC);
    ASSERT_TRUE(WaitFor([&] { return T_MMC_u32CardChecksBegun() > u32Before; }));
    Sync();
  }

  // Pixels of a colour-table entry in what a draw function paints on grey.
  static int Painted(DRAW_FUNCTION* pfDraw, U32 u32Entry) {
    BITMAP* p = G_BUFFERS_pCreateFullScreenBitmap();
    const POINT a{0, 0};
    G_BOX_vDrawFilled(p, 0x8410, &a, 800, 480);
    pfDraw(p, nullptr);
    int n = 0;
    for (int y = 0; y < 480; ++y) {
      for (int x = 0; x < 800; ++x) n += *G_PIXEL_pLogical(p, x, y) == gCOLOR_pcolColorTable[u32Entry];
    }
    G_BUFFERS_vFreeFullScreenBitmap(p);
    return n;
  }

  static inline std::atomic<int> s_nExit{-1};
};

TEST_F(Update, RunningVersionGivesTheNoteAndNoQuestion) {
  StartTask();
  InsertAndCheck(0, Card({{"UPDATE.BIN", Image({"version=7660", "model=all"})}}));
  ASSERT_TRUE(WaitFor([] { return Present(0) == TRUE; }));
  EXPECT_EQ(Note(), "Current software version 7.660, MMC/SD card version 7.660. No update required.");
  EXPECT_EQ(T_MMC_eReflashState(), REFLASH_ABORT);
  EXPECT_EQ(test_settings::Get(KEY_CCST), static_cast<U32>(STATE_NORMAL_RUN));
}

// On slot 1 a lower version: yes, then the "older version" question, whose
// "No" goes ahead: the image is named, the defaults restored, the exit is 21.
TEST_F(Update, OlderVersionYesThenNoHandsTheImageToTheLauncher) {
  StartTask();
  InsertAndCheck(1, Card({{"update.bin", Image({"version=7650", "model=tvx-33x"})}}));
  ASSERT_TRUE(Asking(REFLASH_WAIT_FOR_FIRST_ACKNOWLEDGE));
  EXPECT_NE(Text().find("Replace software version 7.660 with version 7.650 from MMC/SD card?"), std::string::npos);
  EXPECT_EQ(test_settings::Get(KEY_CCST), static_cast<U32>(STATE_UPDATING_CODE));
  const std::vector<LAYER_REQUEST> layers = DrainView();
  ASSERT_FALSE(layers.empty());
  EXPECT_EQ(layers.back().layer, MMC_MESSAGE_LAYER);
  EXPECT_EQ(layers.back().pfnDraw, &T_MMC_vDrawConfirmMessage);
  EXPECT_GT(Painted(T_MMC_vDrawConfirmMessage, 71), 20000) << "the first question's box";
  Key(KEYMASK_ZOOM_IN);  // not an answer
  Yes();
  ASSERT_TRUE(Asking(REFLASH_WAIT_FOR_SECOND_ACKNOWLEDGE));
  // The key turns the state at once; the card task then writes the question.
  EXPECT_TRUE(WaitFor([] { return Text() == "Abort replacing Software version 7.660 with older version 7.650"; }))
      << Text();
  EXPECT_GT(Painted(T_MMC_vDrawConfirmMessage, 36), 10000) << "the second question's box";
  No();
  ASSERT_TRUE(WaitFor([] { return s_nExit.load() != -1; }));
  EXPECT_EQ(s_nExit.load(), 21);
  EXPECT_EQ(NameFile(), Mount(1) + "/update.bin");
  EXPECT_EQ(test_settings::Get(KEY_SSRD), 1u);
  EXPECT_EQ(test_settings::Get(KEY_SRDF), 1u);
  EXPECT_EQ(test_settings::Get(KEY_CMMC), 1u);
  EXPECT_EQ(test_settings::Get(KEY_CVEW), static_cast<U32>(MMC_FULL_SCREEN));
  EXPECT_EQ(Text(), "Updating software to version 7.650. Do not interrupt this operation!");
  // Its background switches between two entries every 5 s.
  EXPECT_GT(Painted(T_MMC_vDrawReflashProgressScreen, 37) + Painted(T_MMC_vDrawReflashProgressScreen, 36), 200000)
      << "the progress screen";
  EXPECT_EQ(Painted(T_MMC_vDrawConfirmMessage, 36), 0) << "no question any more";
  bool bProgress = false;
  for (const LAYER_REQUEST& r : DrainView()) bProgress |= r.layer == MMC_FULL_SCREEN && r.eCmd == CMD_ID_REGISTER_LAYER;
  EXPECT_TRUE(bProgress);
}

TEST_F(Update, AnswersThatStopTheUpdate) {
  struct CASE {
    const char* pcName;
    std::vector<std::pair<U32, CURSOR_POSITION>> keys;
  };
  const CASE aCases[] = {
      {"No to the first question", {{KEYMASK_CURSOR, CURSOR_WEST}}},
      {"EXIT at the first question", {{KEYMASK_EXIT, CURSOR_UP}}},
      {"Yes, then abort with Yes", {{KEYMASK_CURSOR, CURSOR_EAST}, {KEYMASK_CURSOR, CURSOR_EAST}}},
      {"Yes, then EXIT", {{KEYMASK_CURSOR, CURSOR_EAST}, {KEYMASK_EXIT, CURSOR_UP}}},
  };
  StartTask();
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcName);
    const std::string sCard = Card({{"A.BIN", Image({"model=all", "version=8000"})}});
    InsertAndCheck(0, sCard);
    ASSERT_TRUE(Asking(REFLASH_WAIT_FOR_FIRST_ACKNOWLEDGE));
    for (size_t i = 0; i < c.keys.size(); ++i) {
      if (i == 1) {
        ASSERT_TRUE(Asking(REFLASH_WAIT_FOR_SECOND_ACKNOWLEDGE));
        EXPECT_TRUE(WaitFor([] { return Text() == "Abort software update to version 8.000"; })) << Text();
      }
      Key(c.keys[i].first, c.keys[i].second);
    }
    ASSERT_TRUE(WaitFor([] { return Present(0) == TRUE; })) << "the card check goes on";
    EXPECT_EQ(T_MMC_eReflashState(), REFLASH_ABORT);
    EXPECT_EQ(test_settings::Get(KEY_CCST), static_cast<U32>(STATE_NORMAL_RUN));
    EXPECT_EQ(s_nExit.load(), -1);
    EXPECT_EQ(NameFile(), "<none>");
    ASSERT_TRUE(H_SDCARD_bRemove(0));
    CheckCards();
  }
}

// Images for other models, without a version or too short to hold a trailer
// are passed over without a word; the next image is offered.
TEST_F(Update, ImagesThatDoNotFitArePassedOver) {
  StartTask();
  const std::string sCard = Card({{"1.BIN", Image({"model=tvx-288", "version=9000"})},
                                  {"2.BIN", Image({"model=all", "version=0"})},
                                  {"3.BIN", Image({"model=all"})},
                                  {"4.BIN", "version=9000\0model=all\0\0"},
                                  {"5.TXT", Image({"model=all", "version=9000"})},
                                  {"6.bIn", Image({"model=all", "version=9001"})}});
  InsertAndCheck(0, sCard);
  ASSERT_TRUE(Asking(REFLASH_WAIT_FOR_FIRST_ACKNOWLEDGE));
  EXPECT_NE(Text().find("with version 9.001"), std::string::npos);
  No();
  ASSERT_TRUE(WaitFor([] { return Present(0) == TRUE; }));
  EXPECT_EQ(Note(), "");

  // A model without a row finds no image at all.
  ASSERT_TRUE(H_SDCARD_bRemove(0));
  CheckCards();
  test_settings::Set(KEY_SMDL, 7);
  InsertAndCheck(0, Card({{"A.BIN", Image({"model=all", "version=9000"})}}));
  ASSERT_TRUE(WaitFor([] { return Present(0) == TRUE; }));
  EXPECT_EQ(T_MMC_eReflashState(), REFLASH_ABORT);
}

// Only the card's own plain files are images: a FIFO named *.BIN does not
// hold the card check (and with it keys and frames) up, a link to an image
// outside the card is not offered; the plain image beside them is.
TEST_F(Update, NamesThatAreNotTheCardsOwnFilesArePassedOver) {
  const std::string sOutside = Card({{"OUT.BIN", Image({"model=all", "version=9000"})}});
  const std::string sCard = Card({{"C.BIN", Image({"model=all", "version=9001"})}});
  const CARD_FIFO fifo(sCard + "/A.BIN");
  ASSERT_EQ(symlink((sOutside + "/OUT.BIN").c_str(), (sCard + "/B.BIN").c_str()), 0);
  StartTask();
  InsertAndCheck(0, sCard);
  ASSERT_TRUE(Asking(REFLASH_WAIT_FOR_FIRST_ACKNOWLEDGE));
  EXPECT_NE(Text().find("with version 9.001"), std::string::npos) << Text();
  No();
  ASSERT_TRUE(WaitFor([] { return Present(0) == TRUE; })) << "the card check ended";
  EXPECT_EQ(T_MMC_eReflashState(), REFLASH_ABORT);
  Sync();
}

// A shutdown while a question is up aborts the update and stops the card
// work, the card's other images unasked; a capture request gets its frame
// back at once.
TEST_F(Update, ShutdownAndCaptureDuringAQuestion) {
  StartTask();
  InsertAndCheck(0, Card({{"A.BIN", Image({"model=all", "version=8000"})},
                          {"B.BIN", Image({"model=all", "version=8001"})}}));
  ASSERT_TRUE(Asking(REFLASH_WAIT_FOR_FIRST_ACKNOWLEDGE));
  (void)L_SEMA_SetPending(SEMA_VIEW_RELEASE_BITMAP);
  MSG_GET_SCREEN_DUMP dump{};
  SendWait(&dump, CMD_ID_SCREEN_DUMP);
  EXPECT_EQ(L_SEMA_WaitTicks(SEMA_VIEW_RELEASE_BITMAP, 1000), lsSUCCESS);
  EXPECT_EQ(T_MMC_eReflashState(), REFLASH_WAIT_FOR_FIRST_ACKNOWLEDGE);
  Send(CMD_ID_SHUTDOWN);
  ASSERT_TRUE(WaitFor([] { return T_MMC_eReflashState() == REFLASH_ABORT; }));
  Sync();
  EXPECT_EQ(T_MMC_eReflashState(), REFLASH_ABORT) << "no question after the shutdown";
  EXPECT_EQ(s_nExit.load(), -1);
  EXPECT_EQ(DD_SD_eReadCardType(0), NO_CARD_PRESENT);
}

// When /tmp/up_fname.txt cannot be written the update is abandoned before
// anything changed: no defaults restored, no exit, a note, the unit runs on.
TEST_F(Update, ImageThatCannotBeNamedIsNotInstalled) {
  Put(m_sRoot + "/tmp", "a file where the folder should be");
  StartTask();
  InsertAndCheck(0, Card({{"A.BIN", Image({"model=all", "version=8000"})}}));
  ASSERT_TRUE(Asking(REFLASH_WAIT_FOR_FIRST_ACKNOWLEDGE));
  Yes();
  ASSERT_TRUE(Asking(REFLASH_WAIT_FOR_SECOND_ACKNOWLEDGE));
  No();
  ASSERT_TRUE(WaitFor([] { return Present(0) == TRUE; }));
  EXPECT_EQ(s_nExit.load(), -1);
  U32 u = 0;
  EXPECT_FALSE(H_DATABASE_bFetchU32(KEY_SSRD, &u));
  EXPECT_FALSE(H_DATABASE_bFetchU32(KEY_SRDF, &u));
  EXPECT_EQ(test_settings::Get(KEY_CCST), static_cast<U32>(STATE_NORMAL_RUN));
  EXPECT_NE(Note().find("Software update stopped"), std::string::npos);
  Sync();  // the card task still answers
}

// Settings files holding the keys given: one 4-byte value per slot and the
// bitmap of used slots, little-endian.
void WriteSettings(const std::string& sDir, const std::vector<std::pair<std::string, U32>>& keys) {
  std::vector<U8> entries(4 * NVR_SLOTS, 0), bits(4 * NVR_STATBIT_WORDS, 0);
  for (const auto& [sKey, u] : keys) {
    const U32 s = H_NVRAM_u32SlotOfKey(H_DATABASE_fcidFromText(sKey.c_str()));
    for (int i = 0; i < 4; ++i) entries[4 * s + i] = static_cast<U8>(u >> (8 * i));
    bits[s / 8] |= static_cast<U8>(1u << (s % 8));
  }
  std::ofstream(sDir + "/nvr_entries.dat", std::ios::binary).write(reinterpret_cast<const char*>(entries.data()), entries.size());
  std::ofstream(sDir + "/nvr_statbit.dat", std::ios::binary).write(reinterpret_cast<const char*>(bits.data()), bits.size());
}

// A key's value on file; 0xDEAD when its slot is not used.
U32 OnFile(const std::string& sDir, const char* pcKey) {
  const U32 s = H_NVRAM_u32SlotOfKey(H_DATABASE_fcidFromText(pcKey));
  std::ifstream fb(sDir + "/nvr_statbit.dat", std::ios::binary), fe(sDir + "/nvr_entries.dat", std::ios::binary);
  const std::vector<char> b((std::istreambuf_iterator<char>(fb)), std::istreambuf_iterator<char>());
  const std::vector<char> e((std::istreambuf_iterator<char>(fe)), std::istreambuf_iterator<char>());
  if (b.size() <= s / 8 || ((static_cast<U8>(b[s / 8]) >> (s % 8)) & 1u) == 0 || e.size() < 4ull * s + 4) return 0xDEAD;
  U32 u = 0;
  for (int i = 3; i >= 0; --i) u = u << 8 | static_cast<U8>(e[4ull * s + i]);
  return u;
}

// The whole unit with a card in slot 1 at power-up: the key script answers
// Yes, then No; the unit leaves with 21 and its settings on file.
TEST(UpdateProcess, YesThenNoEndsTheUnitWithStatus21) {
  const std::string dir = TEST_sTempDir();
  const std::string card = TEST_sTempDir();
  {
    std::ofstream f(card + "/UPDATE.BIN", std::ios::binary);
    f << Image({"model=all", "version=7700"});
  }
  const std::string host = dir + "/host";
  TEST_vInsertChildCard(host, 1, card);
  // Right (Yes) and Left (No), pressed once the question can be up.
  std::ofstream(dir + "/keys.txt") << "4000 49 1\n4100 49 0\n5000 23 1\n5100 23 0\n";
  // Not a first start: the quick set-up was done and no defaults are pending.
  WriteSettings(dir, {{"NVER", 0xFFFFFFF8u}, {"SQCD", 1}, {"SSRD", 0}, {"SRDF", 0}});
  const CHILD_RESULT r = TEST_RunTolvex(
      {}, {"TOLVEX_CWD=" + dir, "TOLVEX_HOST_ROOT=" + host, "TOLVEX_KEY_SCRIPT=" + dir + "/keys.txt"}, 60000);
  const std::string sTail = r.sStdout.substr(r.sStdout.size() > 4000 ? r.sStdout.size() - 4000 : 0);
  ASSERT_EQ(r.nStatus, 21) << sTail;
  std::ifstream f(host + "/tmp/up_fname.txt");
  std::string sName((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  EXPECT_EQ(sName, host + "/mnt/mmc1/UPDATE.BIN");
  // The settings as the settings-file task left them.
  EXPECT_EQ(OnFile(dir, "SSRD"), 1u);
  EXPECT_EQ(OnFile(dir, "SRDF"), 1u);
}

}  // namespace
