// The factory-test task in its thread, driven as the test PC drives it over
// port 0: the start of a test run and what it stops, claims and shows; the
// commands and their replies; the settings commands against the
// settings-file task's own handler; the map checksum check with md5sum as
// the oracle; and the erasure of the settings.
#include <gtest/gtest.h>

#include <fstream>
#include <thread>

#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "inlinetest_fixture.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_twr.h"
#include "platform/t_inlinetest_int.h"
#include "runtime/h_nvram.h"
#include "runtime/l_options.h"
#include "runtime/l_utils.h"
#include "runtime/system_state.h"
#include "runtime/t_nvram.h"
#include "ui/u_view.h"

namespace {

using inlinetest::InlineTest;
using inlinetest::WaitFor;
namespace fs = std::filesystem;

std::string StatusText() {
  L_MUTEX_GUARD guard(RES_INLINETEST);
  return g_sInlineTest.strStartingTest;
}

// The settings-file task's mailbox served by its own message handler in a
// thread of the test, for as long as the object lives.
class SettingsFileTask {
 public:
  SettingsFileTask() {
    (void)H_DATABASE_bUpdateEverythingU32(KEY_TNVR, M_DUMMY, P_NORMAL, D_MAILBOX, nullptr,
                                          DB_NEVER_TIMES_OUT);
    m_thread = std::thread([this] {
      while (!m_bStop) {
        auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_ReceiveWaitTicks(M_DUMMY, 20));
        if (p == nullptr) continue;
        if (p->Cmd == CMD_ID_SHUTDOWN) ++m_nShutdowns;
        T_NVRAM_vHandleMessage(p);
        H_MEMORY_vDumpMail(&p->msghdr);
      }
    });
  }
  ~SettingsFileTask() {
    m_bStop = true;
    m_thread.join();
  }
  int Shutdowns() const { return m_nShutdowns; }

 private:
  std::atomic<bool> m_bStop{false};
  std::atomic<int> m_nShutdowns{0};
  std::thread m_thread;
};

std::vector<U8> ReadFile(const std::string& sPath) {
  std::ifstream f(sPath, std::ios::binary);
  return std::vector<U8>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

TEST_F(InlineTest, QuestionMarkStartsTheRunOnce) {
  EXPECT_FALSE(T_INLINETEST_sStatus().bTestRunActive);
  StartRun();
  const INLINETEST_STATUS s = T_INLINETEST_sStatus();
  EXPECT_TRUE(s.bTestRunActive);
  EXPECT_EQ(s.eCurrentTest, WAITING_FOR_TEST);
  EXPECT_EQ(static_cast<S32>(test_settings::Get(KEY_CCST, 0)), STATE_INLINE_TEST);
  EXPECT_EQ(static_cast<S32>(test_settings::Get(KEY_CVEW, 0)), IN_LINE_TEST_LAYER);
  // The sonar, history and card tasks were stopped; the accessory task runs on.
  // A task ended from outside leaves at its next wait, soon after the run starts.
  for (TASK t : {PINGTASK, PROCESSTASK, HISTORYTASK, MMCTASK})
    EXPECT_TRUE(inlinetest::WaitFor([t] { return !inlinetest::Alive()[t]; }, 5000)) << t;
  EXPECT_TRUE(inlinetest::Alive()[ACCTASK]);
  // Port 0 and, for the loop-back, ports 2 and 3 belong to the test now.
  EXPECT_EQ(T_UART_s32Owner(0), INLINETESTTASK);
  EXPECT_EQ(T_UART_s32Owner(2), INLINETESTTASK);
  EXPECT_EQ(T_UART_s32Owner(3), INLINETESTTASK);
  // The test layer went to the view task as a view of its own.
  auto* pReg = static_cast<MSG_REGISTER_LAYER*>(L_MBOX_Receive(M_CBUG));
  ASSERT_NE(pReg, nullptr);
  EXPECT_EQ(pReg->header.Cmd, CMD_ID_REGISTER_LAYER);
  EXPECT_EQ(pReg->layer, IN_LINE_TEST_LAYER);
  EXPECT_EQ(pReg->where_used, USED_BY_NONE);
  EXPECT_EQ(pReg->pDrawFunction, T_INLINETEST_vDrawTestLayer);
  H_MEMORY_vDumpMail(&pReg->header.msghdr);
  // Another "?" (the channel task's signal again) starts nothing.
  (void)L_SEMA_Signal(SEMA_TEST_CONNECT);
  EXPECT_EQ(Ask("?"), "");
  EXPECT_EQ(L_MBOX_Receive(M_CBUG), nullptr);
}


struct LINE_CASE {
  const char* pcName;
  std::string sLine;
  std::string sReply;
};

// Every command's reply, one line after another in one run; each reply must
// be whole and alone before the next line's.
TEST_F(InlineTest, CommandsAnswerAsTheProtocolSays) {
  (void)H_DATABASE_bUpdateEverythingVoidPointer(MAKE_FCID("CPTR"), &m_lines, P_NORMAL, D_POINTER, nullptr,
                                                DB_NEVER_TIMES_OUT);
  test_settings::Publish(H_DATABASE_fcidFromText("STST"), 7);  // a key of the test's own
  StartRun();
  const std::string s600(600, 'z');
  const LINE_CASE aCases[] = {
      {"Version", "#v\r", "7.660\n\r"},
      {"CharacterBeforeTheEnd", "#vX\r", ""},
      {"UnknownLetter", "#q\r", ""},
      {"Write", "#wSLNG,3\r", "#ACK\n\r"},
      {"ReadBack", "#rSLNG\r", "3\n\r"},
      {"WriteNegative", "#wSTST -12\r", "#ACK\n\r"},
      {"ReadNegative", "#rSTST\r", "-12\n\r"},
      {"ReadUnknownKey", "#rQQQQ\r", "#NAK\n\r"},
      {"WriteTooShort", "#wSLNG\r", "#NAK\n\r"},
      {"WriteWithoutValue", "#wSLNG,\r", "#NAK\n\r"},
      {"WriteNotANumber", "#wSLNG,three\r", "#NAK\n\r"},
      {"ReadTooShort", "#rSL\r", "#NAK\n\r"},
      {"WriteMailbox", "#wTVUE,5\r", "#NAK\n\r"},
      {"WriteNewMailboxKey", "#wTXYZ,5\r", "#NAK\n\r"},
      {"WritePointer", "#wCPTR,5\r", "#NAK\n\r"},
      {"GpsReset", "#g\r", "GPS Reset\n\r"},
      {"CustomScreen", "#icolour 3\r", "colour 3"},
      {"Fuses", "#fread\r", "read"},
      {"StopTimer", "#S\r", ""},
      {"Display", "#dTesting now\r", "Testing now"},
      {"LongDataLine", "#d" + s600 + "\r", s600.substr(0, 511)},
      {"ShellWithoutOption", "#lls\r", "Error in system command!\n\r"},
      {"GraphicsCheck", "#p\r", "GPU present\n\r"},
      {"MapChecksum", "#m\r", "\n\r"},
      {"UnknownTest", "#t99,1,2\r", "99"},
      {"TestWithoutNumber", "#t\r", ""},
  };
  for (const LINE_CASE& c : aCases) EXPECT_EQ(Ask(c.sLine), c.sReply) << c.pcName;
  EXPECT_EQ(test_settings::Get(KEY_SLNG, 0), 3u);
  EXPECT_EQ(test_settings::Get(KEY_TVUE, 0), static_cast<U32>(M_CBUG));
  EXPECT_TRUE(Signalled(SEMA_NVRAM_UPDATE)) << "a write asks for the settings to be saved";
  // The display text keeps its first 200 characters.
  EXPECT_EQ(StatusText(), s600.substr(0, 200));
  EXPECT_EQ(Ask("#d\r"), "");
  EXPECT_EQ(StatusText(), "Waiting for Test Command");
}

// The shell command runs through the shell hook only with factory_shell.
TEST_F(InlineTest, ShellCommandIsRefusedWithoutTheFactoryOption) {
  StartRun();
  const std::string sFile = m_sRoot + "/made-by-l";
  H_SHELL_vEnable(TRUE);
  EXPECT_EQ(Ask("#ltouch " + sFile + "\r"), "Error in system command!\n\r");
  EXPECT_FALSE(fs::exists(sFile));
}

// The option is read by the test task, so it is set before the task starts.
class InlineTestShell : public InlineTest {
 protected:
  void BeforeTasks() override { opt_factory_shell = TRUE; }
  void TearDown() override {
    InlineTest::TearDown();
    opt_factory_shell = FALSE;
  }
};

TEST_F(InlineTestShell, ShellCommandRunsWhenTheFactoryOptionAllowsIt) {
  StartRun();
  const std::string sFile = m_sRoot + "/made-by-l";
  H_SHELL_vEnable(TRUE);
  EXPECT_EQ(Ask("#ltouch " + sFile + "\r"), "Command Completed Successfully!\n\r");
  EXPECT_TRUE(fs::exists(sFile));
  EXPECT_EQ(Ask("#lfalse\r"), "Error in system command!\n\r");
  EXPECT_EQ(Ask("#p\r"), "No GPU\n\r") << "this machine's log names no sgx graphics core";
}

// The chart files against their checksum list, md5sum itself writing the
// list; a list that checked out once is not checked again.
TEST_F(InlineTest, MapChecksumsAreCheckedOnceTheyMatch) {
  const std::string sCharts = m_sRoot + "/usr/tolvex/VUVEDADI/CHARTS";
  fs::create_directories(sCharts);
  std::ofstream(sCharts + "/lake.dat") << "depth contours";
  std::ofstream(sCharts + "/sea.dat") << "soundings";
  ASSERT_EQ(system(("cd " + sCharts + " && md5sum " + sCharts + "/lake.dat " + sCharts + "/sea.dat > dapplex.md5").c_str()), 0);
  H_SHELL_vEnable(TRUE);
  StartRun();

  std::ofstream(sCharts + "/sea.dat") << "damaged";
  EXPECT_EQ(Ask("#m\r"), "\n\r");
  BOOLEAN b = FALSE;
  EXPECT_FALSE(H_DATABASE_bFetchBoolean(KEY_SNMV, &b)) << "a mismatch leaves SNMV unset";

  std::ofstream(sCharts + "/sea.dat") << "soundings";
  (void)Signalled(SEMA_NVRAM_UPDATE, 1);
  EXPECT_EQ(Ask("#m\r"), "\n\r");
  ASSERT_TRUE(H_DATABASE_bFetchBoolean(KEY_SNMV, &b));
  EXPECT_TRUE(b);
  EXPECT_TRUE(Signalled(SEMA_NVRAM_UPDATE));

  const U32 u32Commands = H_SHELL_u32Count();
  std::ofstream(sCharts + "/sea.dat") << "damaged again";
  EXPECT_EQ(Ask("#m\r"), "\n\r");
  EXPECT_EQ(H_SHELL_u32Count(), u32Commands) << "SNMV set: nothing runs";
}

// At burn-in the run-system message starts the same check.
TEST_F(InlineTest, BurnInChecksTheMapsAtRunSystem) {
  H_SHELL_vEnable(FALSE);
  for (const S32 s32State : {STATE_NORMAL_RUN, STATE_BURN_IN}) {
    test_settings::Publish(KEY_CCST, static_cast<U32>(s32State));
    const U32 u32Before = H_SHELL_u32Count();
    GENERIC_MESSAGE m{};
    m.Cmd = CMD_ID_RUN_SYSTEM;
    ASSERT_EQ(L_MBOX_SendWaitTicks(M_INLINETEST, &m, 3, CBUGSEMA, 10000), lsSUCCESS);
    EXPECT_EQ(H_SHELL_u32Count(), u32Before + (s32State == STATE_BURN_IN ? 1u : 0u)) << s32State;
  }
  char ac[256];
  ASSERT_TRUE(H_SHELL_bGet(H_SHELL_u32Count() - 1, ac, sizeof ac));
  EXPECT_EQ(std::string(ac), "md5sum -c '" + m_sRoot + "/usr/tolvex/VUVEDADI/CHARTS/dapplex.md5'");
}

// "c" blanks the owner's data block and deletes the navigation items.
TEST_F(InlineTest, ClearUserDataBlanksThePersonalBlock) {
  T_NVRAM_vInitHardware();
  const U8 au8Old[PERSONALIZATION_DATA_BYTES] = {1, 2, 3, 4};
  ASSERT_TRUE(H_NVRAM_bWriteBlock(nfPERSONAL_DATA, au8Old, sizeof au8Old));
  T_NAV_TWR_vSetDeleteAllWaits(0, 0);
  T_NAV_TWR_vStatisticWaypointStore(FALSE);
  WAYPOINT w{};
  w.u8Status = WAYPOINT_STATUS_SAVED;
  w.u32DateTime = 1;
  ASSERT_NE(T_NAV_u16WaypointAdd(&w, TRUE, FALSE), NAV_NO_ID);
  SettingsFileTask nvr;
  StartRun();
  EXPECT_EQ(Ask("#c\r"), "#ACK\n\r");
  EXPECT_EQ(ReadFile(H_NVRAM_pcFilePath(nfPERSONAL_DATA)), std::vector<U8>(PERSONALIZATION_DATA_BYTES, 0));
  EXPECT_EQ(T_NAV_TWR_nGetWaypointCount(), 0);
  EXPECT_NE(T_NAV_GROUP_DATA_nGetRootGroup(), NAV_NO_ID);  // a new root after the delete
}

// The record of the run: bit 30 for all passed, and the parameters at the
// head of the sonar block, the rest of it zero.
TEST_F(InlineTest, FinalRecordsGoToTheSonarBlock) {
  SettingsFileTask nvr;
  T_NVRAM_vInitHardware();
  const std::vector<U8> au8Old(SONAR_DATA_BYTES, 0xEE);
  ASSERT_TRUE(H_NVRAM_bWriteBlock(nfSONAR_DATA, au8Old.data(), SONAR_DATA_BYTES));
  test_settings::Publish(KEY_STTP, 0x10);
  StartRun();
  EXPECT_EQ(Ask("#t8,3,1\r"), "Paddle Wheel Test --No speed detected\n\r");
  EXPECT_EQ(Ask("#t32\r"), "#NAK\n\r");
  EXPECT_EQ(T_INLINETEST_sStatus().eCurrentTest, TESTING_FINISHED_FAIL);
  EXPECT_EQ(test_settings::Get(KEY_STTP, 0), 0x10u);
  EXPECT_EQ(Ask("#t31\r"), "#ACK\n\r");
  EXPECT_EQ(T_INLINETEST_sStatus().eCurrentTest, TESTING_FINISHED_PASS);
  EXPECT_EQ(test_settings::Get(KEY_STTP, 0), 0x40000010u);
  const std::vector<U8> au8 = ReadFile(H_NVRAM_pcFilePath(nfSONAR_DATA));
  ASSERT_EQ(au8.size(), SONAR_DATA_BYTES);
  V3_TEST_PARAMETERS p{};
  T_INLINETEST_vDecodeTestParameters(std::span<const U8, V3_TEST_PARAMETERS_SIZE>(au8.data(), V3_TEST_PARAMETERS_SIZE),
                                     &p);
  EXPECT_EQ(p.u32Version_X10, 30u);
  EXPECT_EQ(p.s16MaxSpeed, 3);
  EXPECT_EQ(p.s16MinSpeed, 1);
  EXPECT_EQ(std::vector<U8>(au8.begin() + V3_TEST_PARAMETERS_SIZE, au8.end()),
            std::vector<U8>(SONAR_DATA_BYTES - V3_TEST_PARAMETERS_SIZE, 0));
}

// "e" stops every other task but the screen's, the settings-file task last,
// and starts the settings and navigation files afresh. The channel task is
// among the stopped ones, so the end shows only on the screen.
TEST_F(InlineTest, EraseStartsTheSettingsAfresh) {
  SettingsFileTask nvr;
  T_NVRAM_vInitHardware();
  const NVR_ENTRY e{KEY_SLNG, [] {
                      DB_DATA_TYPE d;
                      d.u32Val = 3;
                      return d;
                    }()};
  ASSERT_TRUE(H_NVRAM_bWriteFCID(&e));
  // A navigation record on flash goes too; the folders are made again.
  const std::string sWpts = std::string(L_UTILS_cpGetPathnamePtr()) + "/wpts";
  fs::create_directories(sWpts);
  std::ofstream(sWpts + "/5") << "record";
  StartRun();
  m_lines.Write(0, "#e\r");
  ASSERT_TRUE(WaitFor([] { return StatusText() == "NVR Erased"; }, 30000)) << StatusText();
  EXPECT_EQ(nvr.Shutdowns(), 1);
  EXPECT_FALSE(inlinetest::Alive()[ACCTASK]);
  NVR_ENTRY sLang{KEY_SLNG, {}};
  EXPECT_FALSE(H_NVRAM_bGetItemByID(&sLang)) << "the stored language went with the files";
  NVR_ENTRY sVersion{KEY_NVER, {}};
  EXPECT_TRUE(H_NVRAM_bGetItemByID(&sVersion)) << "new files carry their format number";
  EXPECT_TRUE(fs::exists(H_NVRAM_pcFilePath(nfFCID_ENTRIES)));
  EXPECT_TRUE(fs::is_directory(sWpts));
  EXPECT_FALSE(fs::exists(sWpts + "/5"));
  EXPECT_TRUE(fs::is_directory(std::string(L_UTILS_cpGetPathnamePtr()) + "/cr_track"));
  EXPECT_EQ(T_INLINETEST_sStatus().eCurrentTest, WAITING_FOR_TEST);
  EXPECT_EQ(m_lines.Read(0, 1, 200), "") << "erasing answers nothing";
}

}  // namespace
