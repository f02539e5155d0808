// The factory tests that answer at once: measured values against the test
// PC's limits, the storage files, the card slots, the serial loop-back on
// ports 2 and 3, and the network ping; each with the passed-tests bit it
// leaves in STTP.
#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <thread>

#include "generated/keys/g_keys_ui.h"
#include "inlinetest_fixture.h"
#include "platform/dd_sd.h"
#include "platform/host/h_sdcard.h"

namespace {

using inlinetest::InlineTest;
using inlinetest::WaitFor;
namespace fs = std::filesystem;


void Drop(const char (&ac)[5]) { H_DATABASE_vDeleteEntry(MAKE_FCID(ac)); }

struct CHECK_CASE {
  const char* pcName;
  std::function<void()> fnSetUp;
  const char* pcLine;
  const char* pcReply;
  S32 s32PassedBit;  // -1: none
};

TEST_F(InlineTest, ValueChecksAgainstTheLimits) {
  StartRun();
  const CHECK_CASE aCases[] = {
      // The comparison takes the value as measured, the report rounds it.
      {"SpeedAboveMaximum", [] { test_settings::PublishF(KEY_ISTW, 3.4f); }, "#t8,3,1\r", "Paddle Wheel Test Fail , 3\n\r", -1},
      {"SpeedWithin", [] { test_settings::PublishF(KEY_ISTW, 2.6f); }, "#t8,3,1\r", "Paddle Wheel Test Pass , 3\n\r", 7},
      {"NoSpeed", [] { Drop("ISTW"); }, "#t8,3,1\r", "Paddle Wheel Test --No speed detected\n\r", -1},
      {"TransducerTemperatureMissing", [] {}, "#t9,25,15\r", "#NAK\n\r", -1},
      {"TransducerTemperatureHigh", [] { test_settings::PublishF(KEY_ITMT, 30.0f); }, "#t9,25,15\r",
       "Transducer Water Test Fail , 30\n\r", -1},
      {"TransducerTemperatureWithin", [] { test_settings::PublishF(KEY_ITMT, 20.6f); }, "#t9,25,15\r",
       "Transducer Water Test Pass , 21\n\r", 8},
      {"SpeedPortTemperatureWithin", [] { test_settings::PublishF(KEY_ITMS, 10.2f); }, "#t10,12,8\r", "Speed Water Test Pass , 10\n\r",
       9},
      {"AccessoryAbsent", [] { test_settings::Publish(KEY_AC01, FALSE); }, "#t11\r", "Accessory Port Test Fail , 10\n\r", -1},
      {"AccessoryPresent", [] { test_settings::Publish(KEY_AC01, TRUE); }, "#t11\r", "Accessory Port Test Pass , 10\n\r", 10},
      {"BatteryLow", [] { test_settings::PublishF(KEY_IVLT, 9.4f); }, "#t12,14,10\r", "Battery Test Fail , 9\n\r", -1},
      {"BatteryWithin", [] { test_settings::PublishF(KEY_IVLT, 12.6f); }, "#t12,14,10\r", "Battery Test Pass , 13\n\r", 11},
  };
  for (const CHECK_CASE& c : aCases) {
    c.fnSetUp();
    const U32 u32Before = test_settings::Get(KEY_STTP, 0);
    EXPECT_EQ(Ask(c.pcLine), c.pcReply) << c.pcName;
    const U32 u32Bit = c.s32PassedBit >= 0 ? 1u << c.s32PassedBit : 0;
    EXPECT_EQ(test_settings::Get(KEY_STTP, 0), u32Before | u32Bit) << c.pcName;
    EXPECT_EQ(T_INLINETEST_sStatus().eCurrentTest == WAITING_FOR_TEST, c.s32PassedBit >= 0) << c.pcName;
  }
  V3_TEST_PARAMETERS p{};
  T_INLINETEST_vGetTestParameters(&p);
  EXPECT_EQ(p.s16MaxSpeed, 3);
  EXPECT_EQ(p.s16MinSpeed, 1);
  EXPECT_EQ(p.s16MaxTransducerTemp, 25) << "kept from the passing check";
  EXPECT_EQ(p.s16MaxPaddleWheelTemp, 12);
  EXPECT_EQ(p.s16MinPaddleWheelTemp, 8);
  EXPECT_EQ(p.s16MaxVoltage, 14);
  EXPECT_EQ(p.s16MinVoltage, 10);

  // The speed port's temperature counts only while it is valid.
  (void)H_DATABASE_bUpdateEverythingFloat(KEY_ITMS, 10.0f, P_NORMAL, D_UNKNOWN, nullptr, 1);
  H_DATABASE_vTestAdvanceClock(5);
  EXPECT_EQ(Ask("#t10,12,8\r"), "#NAK\n\r");
  H_DATABASE_vTestAdvanceClock(-5);
}

// With a time-out the check is repeated until it passes or the time is up.
TEST_F(InlineTest, ValueChecksWaitUpToTheirTimeOut) {
  StartRun();
  const auto t0 = std::chrono::steady_clock::now();
  EXPECT_EQ(Ask("#t8,3,1,205\r"), "Paddle Wheel Test --No speed detected\n\r");
  // 205 ms rounds down to 200; the unit's clock counts whole milliseconds,
  // so the wait may end up to one millisecond short of them.
  EXPECT_GE(std::chrono::steady_clock::now() - t0, std::chrono::milliseconds(199));
  std::thread late([] {
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    test_settings::PublishF(KEY_ISTW, 2.0f);
  });
  EXPECT_EQ(Ask("#t8,3,1,5000\r"), "Paddle Wheel Test Pass , 2\n\r");
  late.join();
}

TEST_F(InlineTest, StorageFilesOpenForReading) {
  fs::create_directories(m_sRoot + "/usr/tolvex/data");
  std::ofstream(m_sRoot + "/usr/tolvex/data/map.bin") << "map";
  StartRun();
  const struct {
    const char* pcLine;
    const char* pcReply;
  } aCases[] = {
      {"#t13,/usr/tolvex/data/map.bin,/usr/tolvex/data/none.bin,1\r", "NAND Map Test Fail \n\r"},
      {"#t13,/usr/tolvex/data/map.bin,/usr/tolvex/data/none.bin,0\r", "NAND Map Test Pass \n\r"},
      {"#t14,/usr/tolvex/data/map.bin,/usr/tolvex/data/map.bin,1\r", "NAND Simulator Test Pass \n\r"},
      {"#t14,/usr/tolvex/data/none.bin,,0\r", "NAND Simulator Test Fail \n\r"},
  };
  for (const auto& c : aCases) EXPECT_EQ(Ask(c.pcLine), c.pcReply) << c.pcLine;
  EXPECT_EQ(test_settings::Get(KEY_STTP, 0), (1u << 12) | (1u << 13));
}

class InlineTestCards : public InlineTest {
 protected:
  void BeforeTasks() override {
    DD_SD_vSetTimings(20, 5);
    DD_SD_vInit();
  }
  void TearDown() override {
    for (U32 u = 0; u < 2; ++u) (void)H_SDCARD_bRemove(u);
    InlineTest::TearDown();
    std::error_code ec;
    for (const std::string& s : m_asCards) fs::remove_all(s, ec);
  }
  void Insert(U32 u32Slot, bool bTestFile) {
    const std::string s = TEST_sTempDir();
    m_asCards.push_back(s);
    if (bTestFile) std::ofstream(s + "/TEST.TXT") << "factory";
    const H_SDCARD_CARD card{s.c_str(), TRUE, TRUE, FALSE, nullptr, "SD"};
    ASSERT_TRUE(H_SDCARD_bInsert(u32Slot, &card));
  }
  std::vector<std::string> m_asCards;
};

TEST_F(InlineTestCards, CardSlotsAnswerWithTheirNames) {
  Insert(0, true);
  Insert(1, false);
  StartRun();
  EXPECT_EQ(Ask("#t16,0\r"), "MMC Test Pass in Left slot\n\r");
  EXPECT_EQ(Ask("#t16,0\r"), "MMC Test Pass in Left slot\n\r") << "the card was left unmounted";
  EXPECT_EQ(Ask("#t16,1\r"), "MMC Test Fail in Right slot\n\r");
  EXPECT_EQ(test_settings::Get(KEY_STTP, 0), 1u << 15);
  V3_TEST_PARAMETERS p{};
  T_INLINETEST_vGetTestParameters(&p);
  EXPECT_EQ(p.u8NumberMMC_Slots, 2) << "each pass counts";

  EXPECT_EQ(Ask("#t17,1\r"), "MMC Test Fail Card Still in Unit in Right slot\n\r");
  ASSERT_TRUE(H_SDCARD_bRemove(1));
  EXPECT_EQ(Ask("#t17,1\r"), "MMC Test Pass in Right slot\n\r");
  EXPECT_EQ(Ask("#t16,1\r"), "MMC Test Fail Card not Found in Right slot\n\r");
  EXPECT_EQ(test_settings::Get(KEY_STTP, 0), 1u << 15) << "a card taken out leaves no bit";

  // The unit has two slots: any other answers NAK and changes nothing.
  for (const char* pc : {"#t16,2\r", "#t17,-1\r", "#t16,7\r"}) EXPECT_EQ(Ask(pc), "#NAK\n\r") << pc;
  EXPECT_EQ(T_INLINETEST_sStatus().eCurrentTest, TESTING_MMC);
}

// The far end of a port wired back to itself, optionally spoiling a byte.
class LoopPlug {
 public:
  LoopPlug(int fdMaster, char cFrom = 0, char cTo = 0) : m_fd(fdMaster) {
    // What the port sent while nothing was plugged in is gone, as on a wire;
    // echoed late it would reach the next test's read.
    for (pollfd p{m_fd, POLLIN, 0}; poll(&p, 1, 0) == 1;) {
      char ac[64];
      if (read(m_fd, ac, sizeof ac) <= 0) break;
    }
    m_thread = std::thread([this, cFrom, cTo] {
      while (!m_bStop) {
        pollfd p{m_fd, POLLIN, 0};
        if (poll(&p, 1, 10) != 1) continue;
        char ac[64];
        const ssize_t n = read(m_fd, ac, sizeof ac);
        for (ssize_t i = 0; i < n; ++i) {
          if (ac[i] == cFrom) ac[i] = cTo;
        }
        if (n > 0) (void)!write(m_fd, ac, static_cast<size_t>(n));
      }
    });
  }
  ~LoopPlug() {
    m_bStop = true;
    m_thread.join();
  }

 private:
  int m_fd;
  std::atomic<bool> m_bStop{false};
  std::thread m_thread;
};

TEST_F(InlineTest, SerialLoopBackOnPortsTwoAndThree) {
  StartRun();
  EXPECT_EQ(Ask("#t18\r"), "External NMEA Test Fail\n\r") << "nothing wired";
  {
    LoopPlug plug2(m_lines.Master(2));
    EXPECT_EQ(Ask("#t18\r"), "External NMEA Test Fail\n\r") << "port 3 not wired";
    LoopPlug plug3(m_lines.Master(3), 'D', 'X');
    EXPECT_EQ(Ask("#t18\r"), "External NMEA Test Fail%TEST PASSEX\n\r");
  }
  EXPECT_EQ(test_settings::Get(KEY_STTP, 0), 0u);
  LoopPlug plug2(m_lines.Master(2));
  LoopPlug plug3(m_lines.Master(3));
  EXPECT_EQ(Ask("#t18\r"), "External NMEA Test Pass %TEST PASSED\n\r");
  EXPECT_EQ(test_settings::Get(KEY_STTP, 0), 1u << 17);
}

std::vector<std::string> TempFiles() {
  std::vector<std::string> v;
  for (const auto& e : fs::directory_iterator("/tmp")) {
    if (e.path().filename().string().rfind("tolvex-ipadd-", 0) == 0) v.push_back(e.path());
  }
  return v;
}

std::vector<std::string> ShellHistory() {
  std::vector<std::string> v;
  char ac[512];
  for (U32 i = 0; i < H_SHELL_u32Count(); ++i) {
    if (H_SHELL_bGet(i, ac, sizeof ac)) v.emplace_back(ac);
  }
  return v;
}

// Only a dotted IPv4 address reaches the shell. The shell hook only logs
// here, so every command it is given "succeeds".
TEST_F(InlineTest, EthernetPingsOnlyAnAddress) {
  StartRun();
  const std::vector<std::string> asTempBefore = TempFiles();
  const U32 u32Before = H_SHELL_u32Count();
  EXPECT_EQ(Ask("#t20,192.168.1.5\r"), "Ethernet Test Pass ping address 192.168.1.5grep Failed!\n\r");
  EXPECT_EQ(T_INLINETEST_sStatus().eCurrentTest, WAITING_FOR_TEST);
  EXPECT_EQ(Ask("#t20,10.1.1.1;touch /tmp/x\r"),
            "Ethernet Test Fail--Error No.10.1.1.1;touch /tmp/xaddress pinged 10.1.1.1;touch /tmp/xgrep Failed!\n\r");
  EXPECT_EQ(Ask("#t20,$(reboot)\r"),
            "Ethernet Test Fail--Error No.$(reboot)address pinged $(reboot)grep Failed!\n\r");
  EXPECT_EQ(Ask("#t20\r"), "Ethernet Test Fail--Error No.address pinged grep Failed!\n\r");
  const std::vector<std::string> asAll = ShellHistory();
  const std::vector<std::string> asRun(asAll.begin() + u32Before, asAll.end());
  std::vector<std::string> asPings;
  for (const std::string& s : asRun) {
    if (s.rfind("ping", 0) == 0) asPings.push_back(s);
    else EXPECT_EQ(s.rfind("ifconfig | grep Bcast > /tmp/tolvex-ipadd-", 0), 0u) << s;
  }
  EXPECT_EQ(asPings, std::vector<std::string>{"ping -c 1 192.168.1.5 > /dev/null"});
  EXPECT_EQ(TempFiles(), asTempBefore) << "no temporary file is left";
  EXPECT_EQ(test_settings::Get(KEY_STTP, 0), 0u) << "the network test leaves no bit";
}

}  // namespace
