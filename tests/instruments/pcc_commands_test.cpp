// PC link over a pseudo-terminal on channel 0: the command table's replies,
// settings lists and writes (only what a PC may change, and the store saved),
// the cut of a long argument, the rate changes on the line, the connection's
// start and end, the older upload request, the reflash, the owner's text,
// the page, and the wipes (in a child process, since they end the program).
#include <gtest/gtest.h>
#include <termios.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "instruments/t_pcc.h"
#include "instruments/t_pcc_int.h"
#include "instruments/t_uart.h"
#include "navdb/t_nav_nvram.h"
#include "platform/h_backlight.h"
#include "platform/host/h_hostpath.h"
#include "pcc_fixture.h"
#include "runtime/color.h"
#include "runtime/h_nvram.h"
#include "runtime/version.h"
#include "ui/t_keyboard.h"
#include "ui/g_buffers.h"
#include "ui/g_pixel.h"
#include "ui/u_fonts.h"

namespace pcc {
namespace {

constexpr const char* ACK = "#ACK\n\r";
constexpr const char* NAK = "#NAK\n\r";

std::string Repeat(const char* pc, int n) {
  std::string s;
  for (int i = 0; i < n; ++i) s += pc;
  return s;
}

// The value the settings files hold for a key; false when none.
bool OnFile(const std::string& sBase, FOURCHARID id, U32* pu32) {
  const U32 u32Slot = H_NVRAM_u32SlotOfKey(id);
  std::ifstream fb(sBase + "/nvr_statbit.dat", std::ios::binary), fe(sBase + "/nvr_entries.dat", std::ios::binary);
  const std::vector<U8> bits((std::istreambuf_iterator<char>(fb)), std::istreambuf_iterator<char>());
  const std::vector<U8> e((std::istreambuf_iterator<char>(fe)), std::istreambuf_iterator<char>());
  const size_t w = u32Slot / 32 * 4, o = 4ull * u32Slot;
  if (bits.size() < w + 4 || e.size() < o + 4) return false;
  const U32 u32Word = bits[w] | (bits[w + 1] << 8) | (bits[w + 2] << 16) | (static_cast<U32>(bits[w + 3]) << 24);
  if ((u32Word & (1u << (u32Slot % 32))) == 0) return false;
  *pu32 = e[o] | (e[o + 1] << 8) | (e[o + 2] << 16) | (static_cast<U32>(e[o + 3]) << 24);
  return true;
}

// Every setting of a letter as the S and F lists give them, in the store's order.
std::string ListOf(char cLetter) {
  std::string s;
  MULTI_FETCH_CONTROL_STRUCTURE ctl{};
  ctl.cMatch = static_cast<BYTE>(cLetter);
  while (H_DATABASE_bFetchNextBeginningWith(&ctl)) {
    char ac[32];
    snprintf(ac, sizeof ac, "%s%.4s0x%08X", s.empty() ? "#" : ",", reinterpret_cast<const char*>(&ctl.id),
             static_cast<unsigned>(ctl.data.u32Val));
    s += ac;
  }
  return s.empty() ? NAK : s + "\r\n";
}

class PcLinkCommands : public PcLinkTest {
 protected:
  void BeforeTasks() override {
    test_settings::Publish(KEY_SMDL, 0x2A);
    test_settings::Publish(KEY_SEDB, 0x11);
    test_settings::Publish(KEY_SIMT, 0x22);
    test_settings::Publish(KEY_SITF, 1);
    test_settings::Publish(KEY_SLNG, 0);
    test_settings::Publish(MAKE_FCID("XX03"), 42, D_MAILBOX);
    test_settings::Publish(MAKE_FCID("XX05"), 37, D_MAILBOX);
    // Read before the PC link runs: the version record is one buffer that
    // every reader fills anew.
    const VERSION_INFO* p = VERSION_pversion_infoGetCurrentVersion();
    m_sVersion = std::string("#Ver.") + p->version + ";Dat." + p->date + ";Rev." + p->rev + ";Spd." + p->speed +
                 "\r\n";
  }
  void SetUp() override {
    PcLinkTest::SetUp();
    Connect();
  }
  std::string m_sVersion;
};

struct REQUEST {
  const char* pcRequest;
  const char* pcReply;
};

TEST_F(PcLinkCommands, AnswersTheCommandTable) {
  test_settings::Publish(MAKE_FCID("FABC"), 7);
  const REQUEST aCases[] = {
      {"#T\r", "#1234567890\r\n"},
      {"#T\n", "#1234567890\r\n"},
      {"#Tx\r", ""},  // anything but CR or LF after a command without argument
      {"#Z\r", NAK},
      {"#Z#T\r", "#NAK\n\r#1234567890\r\n"},  // the rest of a refused line waits for the next "#"
      {"noise before#C\r", "#2\r\n"},
      {"#c\r", "#3,3,3\r\n"},
      {"#M\r", "#0000002A\r\n"},
      {"#RSMDL\r", "#SMDL0x0000002A\r\n"},
      {"#sSMDL\r", "#SMDL0x0000002A\r\n"},
      {"#RSNON\r", NAK},
      {"#RSMD\r", NAK},
      {"#A\r", "#03,05\r\n"},
      {"#S\r", "#SEDB0x00000011,SMDL0x0000002A,SIMT0x00000022\r\n"},
      {"#F\r", "#FABC0x00000007\r\n"},
      {"#f\r", "#FABC0x00000007\r\n"},
      {"#I\r", "#W:0/3000,G:0/0,R:0/50,T:0/50\r\n"},
      {"#WALLX\r", ""},
      {"#W\r", ""},
  };
  for (const REQUEST& c : aCases) EXPECT_EQ(Ask(c.pcRequest), c.pcReply) << c.pcRequest;
  EXPECT_EQ(Ask("#V\r"), m_sVersion);
  EXPECT_TRUE(T_PCC_sStatus().bConnected);
}

TEST_F(PcLinkCommands, ListsTheStoredSettingsOrRefusesWhenThereAreNone) {
  EXPECT_EQ(Ask("#F\r"), NAK);
  EXPECT_EQ(Ask("#A\r"), "#03,05\r\n");
  const std::string sList = ListOf('S');
  EXPECT_NE(sList.find("SITF0x00000001"), std::string::npos);
  EXPECT_EQ(Ask("#R\r"), sList);
  EXPECT_EQ(Ask("#s\r"), sList);
  H_DATABASE_vDeleteEntry(MAKE_FCID("SMDL"));
  EXPECT_EQ(Ask("#M\r"), NAK);
  for (const char* pc : {"SEDB", "SIMT"}) H_DATABASE_vDeleteEntry(H_DATABASE_fcidFromText(pc));
  EXPECT_EQ(Ask("#S\r"), NAK);
  for (const char* pc : {"XX03", "XX05"}) H_DATABASE_vDeleteEntry(H_DATABASE_fcidFromText(pc));
  EXPECT_EQ(Ask("#A\r"), NAK);
}

TEST_F(PcLinkCommands, FeatureListWritesUntilTheFirstRefusalAndSavesTheStore) {
  EXPECT_EQ(Ask("#fSITF0x00000004,XXXX0x00000001,SLNG0x00000002\r"), std::string(ACK) + NAK);
  EXPECT_EQ(test_settings::Get(KEY_SITF), 4u);
  EXPECT_FALSE(test_settings::Has(MAKE_FCID("XXXX")));
  EXPECT_EQ(test_settings::Get(KEY_SLNG, 0), 0u) << "the refusal ends the list";
  U32 u32 = 0;
  EXPECT_TRUE(WaitFor([&] { return OnFile(m_sBase, MAKE_FCID("SITF"), &u32) && u32 == 4; }))
      << "the settings-file task saved the store";
}

// s writes only persisted settings that exist, with hexadecimal values; the
// first entry it refuses ends the list and changes nothing.
TEST_F(PcLinkCommands, SettingsListWritesOnlyWhatAPcMayChange) {
  test_settings::Publish(MAKE_FCID("SPTR"), 5, D_POINTER);
  test_settings::Publish(MAKE_FCID("SMBX"), 9, D_MAILBOX);
  test_settings::Publish(KEY_ILAT, 3);
  (void)H_DATABASE_bUpdateEverythingU32(MAKE_FCID("SOWN"), 6, P_TESTMODE, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  struct WRITE {
    const char* pcEntry;
    bool bAccepted;
    FOURCHARID id;
    U32 u32After;
  };
  const WRITE aCases[] = {
      {"SITF0x0000000A", true, KEY_SITF, 0xA},
      {"SITF0x0000abcd", true, KEY_SITF, 0xABCD},       // either case
      {"SITFzz0000BEEF", true, KEY_SITF, 0xBEEF},       // any two characters before the digits
      {"SITF0x0000000G", false, KEY_SITF, 0xBEEF},      // not a hexadecimal digit
      {"SITF0x 0000001", false, KEY_SITF, 0xBEEF},
      {"TNVR0x00000005", false, KEY_TNVR, M_NVRAM},     // a task's mailbox
      {"SPTR0x00000001", false, MAKE_FCID("SPTR"), 5},  // a pointer
      {"SMBX0x00000001", false, MAKE_FCID("SMBX"), 9},  // a mailbox
      {"ILAT0x00000001", false, KEY_ILAT, 3},           // not a persisted setting
      {"SNEW0x00000001", false, MAKE_FCID("SNEW"), 0},  // no such setting
      {"SOWN0x00000001", false, MAKE_FCID("SOWN"), 6},  // held at a higher priority
  };
  for (const WRITE& c : aCases) {
    EXPECT_EQ(Ask(std::string("#s") + c.pcEntry + "\r"), c.bAccepted ? ACK : NAK) << c.pcEntry;
    EXPECT_EQ(test_settings::Get(c.id, 0), c.u32After) << c.pcEntry;
  }
  EXPECT_FALSE(test_settings::Has(MAKE_FCID("SNEW")));
  EXPECT_EQ(Ask("#sSITF0x00000002,SNEW0x00000001,SLNG0x00000003\r"), std::string(ACK) + NAK);
  EXPECT_EQ(test_settings::Get(KEY_SITF), 2u);
  EXPECT_EQ(test_settings::Get(KEY_SLNG, 0), 0u);
  // A shorter tail ends the list without a reply.
  EXPECT_EQ(Ask("#sSITF0x00000003,SLNG0x0000\r"), ACK);
  EXPECT_EQ(test_settings::Get(KEY_SITF), 3u);
}

// 600 characters: the 512th ends the argument, the rest of the line waits
// for the next "#". Entries 0 to 33 fit into 511 characters, entry 34 is cut.
TEST_F(PcLinkCommands, ArgumentIsCutAt511Characters) {
  std::string sList;
  for (int i = 0; i < 40; ++i) {
    char acKey[5];
    snprintf(acKey, sizeof acKey, "FA%02d", i);
    (void)H_DATABASE_bUpdateEverythingU32(H_DATABASE_fcidFromText(acKey), 0, P_NORMAL, D_UNKNOWN, nullptr,
                                          DB_NEVER_TIMES_OUT);
    sList += std::string(acKey) + "0x00000001,";
  }
  ASSERT_EQ(sList.size(), 600u);
  EXPECT_EQ(Ask("#f" + sList + "\r"), Repeat(ACK, 34));
  for (int i = 0; i < 40; ++i) {
    char acKey[5];
    snprintf(acKey, sizeof acKey, "FA%02d", i);
    U32 u32 = 9;
    ASSERT_TRUE(H_DATABASE_bFetchU32(H_DATABASE_fcidFromText(acKey), &u32));
    EXPECT_EQ(u32, i < 34 ? 1u : 0u) << acKey;
  }
}

TEST_F(PcLinkCommands, RateChangesReachTheLine) {
  EXPECT_EQ(m_lines.Speed(0), static_cast<speed_t>(B38400));
  m_lines.Write(0, "#b\r");
  EXPECT_EQ(Read(strlen(ACK)), ACK);
  EXPECT_EQ(m_lines.Speed(0), static_cast<speed_t>(B115200)) << "acknowledged at the new rate";
  m_lines.Write(0, "#n\r");
  EXPECT_EQ(Read(strlen(ACK)), ACK);
  EXPECT_TRUE(WaitFor([this] { return m_lines.Speed(0) == static_cast<speed_t>(B38400); }));
  EXPECT_EQ(Ask("#T\r"), "#1234567890\r\n");
}

TEST_F(PcLinkCommands, ConnectionTakesTheUnitAndQuitGivesItBack) {
  EXPECT_EQ(test_settings::Get(KEY_CCST), static_cast<U32>(STATE_PC_CONNECT));
  EXPECT_EQ(test_settings::Get(KEY_SVPC), static_cast<U32>(TRUE));
  EXPECT_EQ(test_settings::Get(KEY_CVEW), static_cast<U32>(PC_CONNECT_VIEW));
  EXPECT_EQ(test_settings::Get(KEY_CGRP, 0), 0u) << "created when missing";
  EXPECT_EQ(T_UART_s32Owner(0), PCCTASK);
  const auto* pKeys = static_cast<MSG_REGISTER_FOR_KEYS*>(L_MBOX_Receive(MB_KEYBOARD));
  ASSERT_NE(pKeys, nullptr);
  EXPECT_EQ(pKeys->header.Cmd, CMD_ID_REGISTER_FOR_KEYS);
  EXPECT_EQ(pKeys->keys, 0xFFFEu);
  EXPECT_EQ(pKeys->usage, REGISTER_PC_CONNECT);
  H_MEMORY_vDumpMail(const_cast<RTXCMSG*>(&pKeys->header.msghdr));
  const auto* pLayer = static_cast<MSG_REGISTER_LAYER*>(L_MBOX_Receive(MB_VIEW));
  ASSERT_NE(pLayer, nullptr);
  EXPECT_EQ(pLayer->header.Cmd, CMD_ID_REGISTER_LAYER);
  EXPECT_EQ(pLayer->layer, PC_CONNECT_VIEW);
  EXPECT_EQ(pLayer->pDrawFunction, &T_PCC_vDrawScreen);
  EXPECT_EQ(pLayer->fcidDisplayFlag, MAKE_FCID("SVPC"));
  H_MEMORY_vDumpMail(const_cast<RTXCMSG*>(&pLayer->header.msghdr));

  // A key pressed meanwhile gets the bad click.
  (void)L_SEMA_SetPending(SEMA_KEYCLICK_BAD);
  auto* pKey = static_cast<MSG_KEY_CHANGE*>(H_MEMORY_pvCalloc(1, sizeof(MSG_KEY_CHANGE)));
  pKey->header.Cmd = CMD_ID_KEY_CHANGE;
  ASSERT_EQ(L_MBOX_Send(M_PCCOM, pKey, 1, 0), lsSUCCESS);
  EXPECT_EQ(L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 5000), lsSUCCESS);

  m_lines.Write(0, "#Q\r");
  EXPECT_EQ(Read(strlen(ACK)), ACK);
  ASSERT_TRUE(WaitFor([] { return !T_PCC_sStatus().bConnected && T_UART_s32Owner(0) == 0; }));
  EXPECT_EQ(test_settings::Get(KEY_CCST), static_cast<U32>(STATE_NORMAL_RUN));
  EXPECT_EQ(test_settings::Get(KEY_SVPC), static_cast<U32>(FALSE));
  EXPECT_TRUE(WaitFor([] {
    static std::vector<CMD_ID> s_v;
    for (CMD_ID e : Commands(MB_VIEW)) s_v.push_back(e);
    return std::find(s_v.begin(), s_v.end(), CMD_ID_UNREGISTER_LAYER) != s_v.end();
  }));
  EXPECT_TRUE(WaitFor([] {
    static std::vector<CMD_ID> s_v;
    for (CMD_ID e : Commands(MB_KEYBOARD)) s_v.push_back(e);
    return std::find(s_v.begin(), s_v.end(), CMD_ID_UNREGISTER_FOR_KEYS) != s_v.end();
  }));
  // The next "#" line starts a new connection.
  Connect();
  EXPECT_EQ(T_PCC_sStatus().u32Connections, 2u);
  EXPECT_EQ(test_settings::Get(KEY_CCST), static_cast<U32>(STATE_PC_CONNECT));
}

TEST_F(PcLinkCommands, OlderUploadRequestWarnsRefusesAndEnds) {
  m_lines.Write(0, "#G\r");
  EXPECT_EQ(Read(strlen(NAK)), NAK);
  EXPECT_TRUE(WaitFor([] { return !T_PCC_sStatus().bConnected; }));
  EXPECT_TRUE(T_PCC_sStatus().bShowWarning);
  EXPECT_EQ(test_settings::Get(KEY_CCST), static_cast<U32>(STATE_NORMAL_RUN));
}

TEST_F(PcLinkCommands, ReflashRestoresDefaultsAndAsksForARestart) {
  for (const char* pcRequest : {"#B\r", "#d\r"}) {
    (void)H_DATABASE_bUpdateValueBoolean(MAKE_FCID("SSRD"), FALSE, P_NORMAL);
    DrainMailbox(MB_VIEW);
    DrainMailbox(MB_KEYBOARD);
    EXPECT_EQ(Ask(pcRequest), "") << pcRequest;
    EXPECT_EQ(test_settings::Get(KEY_SSRD), static_cast<U32>(TRUE));
    EXPECT_EQ(test_settings::Get(KEY_SRDF), static_cast<U32>(TRUE)) << "the factory defaults were restored";
    const std::vector<CMD_ID> vView = Commands(MB_VIEW);
    EXPECT_NE(std::find(vView.begin(), vView.end(), CMD_ID_RESET_POS), vView.end()) << "every task resets";
    auto* p = static_cast<MSG_INITIATE_SHUTDOWN*>(L_MBOX_Receive(MB_KEYBOARD));
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->header.Cmd, CMD_ID_INITIATE_SHUTDOWN);
    EXPECT_TRUE(p->bReset);
    H_MEMORY_vDumpMail(&p->header.msghdr);
  }
}

TEST_F(PcLinkCommands, OwnerTextIsStoredAndReadBack) {
  EXPECT_EQ(Ask("#P\r"), NAK) << "nothing stored yet";
  EXPECT_EQ(Ask("#PCaptain Ahab, Pequod\r"), ACK);
  EXPECT_EQ(Ask("#P\r"), "#Captain Ahab, Pequod\r\n");
  // At most 252 characters are kept and given back.
  const std::string sLong(300, 'x');
  EXPECT_EQ(Ask("#P" + sLong + "\r"), ACK);
  EXPECT_EQ(Ask("#P\r"), "#" + std::string(252, 'x') + "\r\n");
  // Without the settings-file task's key the request is refused.
  H_DATABASE_vDeleteEntry(MAKE_FCID("TNVR"));
  EXPECT_EQ(Ask("#P\r"), NAK);
  EXPECT_EQ(Ask("#Pnew\r"), NAK);
}

// A unit started in the PC-connect state enters the mode at the run-system
// command and stays in it when the PC quits.
class PcLinkStartedConnected : public PcLinkTest {
 protected:
  void BeforeTasks() override { test_settings::Publish(KEY_CCST, STATE_PC_CONNECT); }
};

TEST_F(PcLinkStartedConnected, StaysInTheModeAfterQuit) {
  auto* p = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvCalloc(1, sizeof(GENERIC_MESSAGE)));
  p->Cmd = CMD_ID_RUN_SYSTEM;
  ASSERT_EQ(L_MBOX_Send(M_PCCOM, p, 3, 0), lsSUCCESS);
  ASSERT_TRUE(WaitFor([] { return T_PCC_sStatus().bConnected != FALSE; }));
  EXPECT_EQ(T_PCC_sStatus().u32PreviousState, static_cast<U32>(STATE_PC_CONNECT));
  Connect();
  EXPECT_EQ(Ask("#Q\r"), ACK);
  EXPECT_EQ(Ask("#T\r"), "#1234567890\r\n");
  EXPECT_TRUE(T_PCC_sStatus().bConnected);
  EXPECT_EQ(test_settings::Get(KEY_CCST), static_cast<U32>(STATE_PC_CONNECT));
  EXPECT_EQ(T_UART_s32Owner(0), PCCTASK);
}

// The page: the background, the title block at the top and, after G, the
// warning block at half height while each frame steps the backlight, which
// keeps cycling through 3 to 9.
TEST(PcLinkPage, DrawsTheTitleAndCyclesTheWarningsBacklight) {
  const std::string sRoot = TEST_sTempDir();
  setenv("TOLVEX_HOST_ROOT", sRoot.c_str(), 1);
  ASSERT_TRUE(H_HOSTPATH_bMakeParentFolders(H_BACKLIGHT_BRIGHTNESS_FILE));
  char acPath[512];
  ASSERT_NE(H_HOSTPATH_pcResolve(H_BACKLIGHT_BRIGHTNESS_FILE, acPath, sizeof acPath), nullptr);
  const auto sLight = [&] {
    std::ifstream f(acPath);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  };
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  COLOR_vResetColorTable();
  U_FONTS_vSelectFontSet(LANGUAGE_ENGLISH);
  BITMAP* pBitmap = G_BUFFERS_pCreateFullScreenBitmap();
  const auto pixel = [&](int x, int y) { return G_PIXEL_colorGetPhysicalPixel(pBitmap, x, G_SCREEN_HEIGHT - 1 - y); };
  T_PCC_vDrawScreen(pBitmap, nullptr);
  EXPECT_EQ(pixel(2, G_SCREEN_HEIGHT - 2), COLOR_colEntry(32)) << "title block at the top";
  EXPECT_EQ(pixel(2, G_SCREEN_HEIGHT / 2 - 4), COLOR_colEntry(35)) << "no warning";
  T_PCC_vShowWarning();
  // From the step the task starts with, 0, up to 9, then round from 3.
  for (int n : {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 3, 4}) {
    T_PCC_vDrawScreen(pBitmap, nullptr);
    const std::string sDrawn = sLight();
    H_BACKLIGHT_vChangeIntensity(static_cast<DISPLAY_BACKLIGHT>(n));
    EXPECT_EQ(sDrawn, sLight()) << "level " << n;
  }
  EXPECT_EQ(pixel(2, G_SCREEN_HEIGHT / 2 - 4), COLOR_colEntry(32)) << "warning block below half height";
  T_PCC_vHideWarning();
  G_BUFFERS_vFreeFullScreenBitmap(pBitmap);
}

// The wipes end the program; each runs in a child on files made here.
struct WIPE_CASE {
  const char* pcArgument;
  bool bSettingsKept;
  bool bNavigationKept;
};

void PrintTo(const WIPE_CASE& c, std::ostream* os) { *os << c.pcArgument; }

class PcLinkWipe : public ::testing::TestWithParam<WIPE_CASE> {};

TEST_P(PcLinkWipe, ErasesTheChosenStoreAndRestarts) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child runs this test again from its start: it finds the parent's folder.
  const char* pcInherited = getenv("TOLVEX_TEST_WIPE_BASE");
  const std::string sBase = pcInherited != nullptr ? pcInherited : TEST_sTempDir();
  setenv("TOLVEX_TEST_WIPE_BASE", sBase.c_str(), 1);
  setenv("TOLVEX_CWD", sBase.c_str(), 1);
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  (void)H_DATABASE_bUpdateEverythingU32(MAKE_FCID("CCST"), STATE_PC_CONNECT, P_NORMAL, D_UNKNOWN, nullptr,
                                        DB_NEVER_TIMES_OUT);
  ASSERT_NE(H_NVRAM_eInit(), STATE_HARDWARE_FAILURE);
  NVR_ENTRY e{MAKE_FCID("SABC"), {}};
  e.data.u32Val = 77;
  ASSERT_TRUE(H_NVRAM_bWriteFCID(&e));
  T_NAV_NVRAM_vInit();
  WAYPOINT w{};
  w.u8Status = WAYPOINT_STATUS_SAVED;
  T_NAV_NVRAM_vSaveWaypoint(&w, 7, TRUE);
  char acDir[512];
  T_NAV_NVRAM_vDirectory(NAV_DIR_WAYPOINTS, acDir, sizeof acDir);
  const std::string sWaypoint = std::string(acDir) + "/7";
  ASSERT_TRUE(fs::exists(sWaypoint));
  ASSERT_TRUE(fs::exists(sBase + "/nvr_entries.dat"));

  static char s_acArgument[8];
  snprintf(s_acArgument, sizeof s_acArgument, "%s", GetParam().pcArgument);
  EXPECT_EXIT((void)T_PCC_bWipeFlash(s_acArgument), ::testing::ExitedWithCode(10), "");
  EXPECT_EQ(fs::exists(sBase + "/nvr_entries.dat"), GetParam().bSettingsKept);
  EXPECT_EQ(fs::exists(sWaypoint), GetParam().bNavigationKept);
  EXPECT_TRUE(fs::is_directory(acDir)) << "the navigation folders are there, empty or not";
  std::error_code ec;
  fs::remove_all(sBase, ec);
}

INSTANTIATE_TEST_SUITE_P(Table, PcLinkWipe,
                         ::testing::Values(WIPE_CASE{"ALL", false, false}, WIPE_CASE{"NVR", false, true},
                                           WIPE_CASE{"NAV", true, false}),
                         [](const auto& info) { return std::string(info.param.pcArgument); });

}  // namespace
}  // namespace pcc
