// The whole program on the production line: tolvex as a child process with
// port 0 on a pseudo-terminal under its host root, driven as the test PC
// drives it. "?" starts the run, the commands answer line by line, the final
// record and a written setting reach the files, and "x" ends the process
// with status 10.
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "platform/t_inlinetest.h"
#include "runtime/h_nvram.h"
#include "runtime/system_state.h"
#include "runtime/version.h"
#include "test_support.h"
#include "ui/u_view.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The unit as a child process; its log goes to a file, port 0's far end
// stays with the test.
class Unit {
 public:
  explicit Unit(const std::string& sDir) : m_sDir(sDir) {
    fs::create_directories(sDir + "/base");
    fs::create_directories(sDir + "/host/dev");
    char acName[64];
    // Raw from the start, so nothing the test sends is echoed before the
    // unit sets the port up; the slave stays open so no byte is lost.
    termios raw{};
    cfmakeraw(&raw);
    if (openpty(&m_nMaster, &m_nSlave, acName, &raw, nullptr) != 0) return;
    if (symlink(acName, (sDir + "/host/dev/ttyS0").c_str()) != 0) return;
    const std::vector<std::string> env = {"TOLVEX_CWD=" + sDir + "/base", "TOLVEX_HOST_ROOT=" + sDir + "/host"};
    const std::string sLog = sDir + "/log.txt";
    m_pid = fork();
    if (m_pid == 0) {
      (void)!freopen(sLog.c_str(), "w", stdout);
      (void)!freopen(sLog.c_str(), "a", stderr);
      (void)!freopen("/dev/null", "r", stdin);
      close(m_nMaster);
      close(m_nSlave);
      for (const auto& e : env) putenv(strdup(e.c_str()));
      execl(TOLVEX_BIN, TOLVEX_BIN, "nodisclaimer", static_cast<char*>(nullptr));
      _exit(127);
    }
  }
  ~Unit() {
    if (m_pid > 0 && nStatus(0) < 0) {
      kill(m_pid, SIGKILL);
      (void)nStatus(5000);
    }
    for (int n : {m_nMaster, m_nSlave}) {
      if (n >= 0) close(n);
    }
  }
  bool bStarted() const { return m_pid > 0 && m_nMaster >= 0; }

  void Write(const std::string& s) const {
    ASSERT_EQ(write(m_nMaster, s.data(), s.size()), static_cast<ssize_t>(s.size()));
  }
  // What the unit sent until the text ends in sEnd, or what came in the time.
  std::string ReadUntil(const std::string& sEnd, int nMs = 10000) const {
    std::string s;
    const auto tEnd = Clock::now() + std::chrono::milliseconds(nMs);
    while (Clock::now() < tEnd && !(s.size() >= sEnd.size() && s.ends_with(sEnd))) {
      pollfd p{m_nMaster, POLLIN, 0};
      if (poll(&p, 1, 10) != 1) continue;
      char c;
      if (read(m_nMaster, &c, 1) == 1) s += c;
    }
    return s;
  }
  // A line and its reply; a reply of nothing is told by the echo of the
  // custom-screen line sent after it.
  std::string Ask(const std::string& sLine) const {
    Write(sLine + "#i<sync>\r");
    const std::string s = ReadUntil("<sync>");
    return s.ends_with("<sync>") ? s.substr(0, s.size() - 6) : "<no answer> " + s;
  }
  // The exit status, or -1 while it still runs after nMs.
  int nStatus(int nMs) {
    if (m_nExit >= 0) return m_nExit;
    const auto tEnd = Clock::now() + std::chrono::milliseconds(nMs);
    do {
      int n = 0;
      if (waitpid(m_pid, &n, WNOHANG) == m_pid) {
        m_nExit = WIFEXITED(n) ? WEXITSTATUS(n) : 128 + WTERMSIG(n);
        return m_nExit;
      }
      usleep(10000);
    } while (Clock::now() < tEnd);
    return -1;
  }
  std::string Log() const {
    std::ifstream f(m_sDir + "/log.txt");
    const std::string s((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    return s.substr(s.size() > 3000 ? s.size() - 3000 : 0);
  }

 private:
  std::string m_sDir;
  int m_nMaster = -1;
  int m_nSlave = -1;
  pid_t m_pid = -1;
  int m_nExit = -1;
};

// A key's value as the settings files hold it; false when it is not there.
bool bOnFile(const std::string& sBase, const char (&ac)[5], U32* pu32) {
  const U32 u32Slot = H_NVRAM_u32SlotOfKey(MAKE_FCID(ac));
  std::ifstream fb(sBase + "/nvr_statbit.dat", std::ios::binary);
  const std::vector<U8> bits((std::istreambuf_iterator<char>(fb)), std::istreambuf_iterator<char>());
  const size_t w = u32Slot / 32;
  if (bits.size() < 4 * w + 4 || (bits[4 * w + (u32Slot % 32) / 8] & (1u << (u32Slot % 8))) == 0) return false;
  std::ifstream fe(sBase + "/nvr_entries.dat", std::ios::binary);
  const std::vector<U8> e((std::istreambuf_iterator<char>(fe)), std::istreambuf_iterator<char>());
  const size_t o = 4ull * u32Slot;
  if (e.size() < o + 4) return false;
  *pu32 = e[o] | (e[o + 1] << 8) | (e[o + 2] << 16) | (static_cast<U32>(e[o + 3]) << 24);
  return true;
}

TEST(InlineTestProcess, TestPcRunsTheUnitOverPortZero) {
  const std::string sDir = TEST_sTempDir();
  {
    Unit unit(sDir);
    ASSERT_TRUE(unit.bStarted());
    // "?" counts only as the first byte after a line end and once the unit
    // has claimed the port: the test PC repeats it until the run answers.
    std::string sAck;
    const auto tEnd = Clock::now() + std::chrono::seconds(60);
    while (Clock::now() < tEnd && sAck.find("#ACK\n\r") == std::string::npos) {
      unit.Write("\r?");
      sAck += unit.ReadUntil("#ACK\n\r", 500);
      ASSERT_LT(unit.nStatus(0), 0) << unit.Log();
    }
    ASSERT_EQ(sAck, "#ACK\n\r") << unit.Log();
    EXPECT_EQ(unit.Ask("?"), "") << "a second \"?\" does nothing";

    const std::string s600(600, 'z');
    const struct {
      const char* pcName;
      std::string sLine;
      std::string sReply;
    } aCases[] = {
        {"StateIsInlineTest", "#rCCST\r", std::to_string(STATE_INLINE_TEST) + "\n\r"},
        {"TestLayerIsTheView", "#rCVEW\r", std::to_string(IN_LINE_TEST_LAYER) + "\n\r"},
        {"Version", "#v\r", std::string(VERSION_pversion_infoGetCurrentVersion()->version) + "\n\r"},
        {"CharacterBeforeTheEnd", "#vX\r", ""},
        {"UnknownLetter", "#q\r", ""},
        {"Write", "#wSLNG,3\r", "#ACK\n\r"},
        {"ReadBack", "#rSLNG\r", "3\n\r"},
        {"LongDataLine", "#d" + s600 + "\r", s600.substr(0, 511)},
        {"TemperatureWithoutEntry", "#t9,40,0,0\r", "#NAK\n\r"},
        {"AllPassed", "#t31\r", "#ACK\n\r"},
        {"PassedBit", "#rSTTP\r", std::to_string(0x40000000) + "\n\r"},
    };
    for (const auto& c : aCases) EXPECT_EQ(unit.Ask(c.sLine), c.sReply) << c.pcName;

    unit.Write("#x\r");
    EXPECT_EQ(unit.ReadUntil("#ACK\n\r"), "#ACK\n\r");
    EXPECT_EQ(unit.nStatus(30000), 10) << unit.Log();
  }
  U32 u32 = 0;
  EXPECT_TRUE(bOnFile(sDir + "/base", "SLNG", &u32));
  EXPECT_EQ(u32, 3u);
  EXPECT_TRUE(bOnFile(sDir + "/base", "STTP", &u32));
  EXPECT_EQ(u32, 0x40000000u);
  // The test parameters in the first 264 bytes of the 508-byte sonar block.
  std::ifstream f(sDir + "/base/sonar.dat", std::ios::binary);
  const std::vector<U8> au8((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  ASSERT_EQ(au8.size(), SONAR_DATA_BYTES);
  V3_TEST_PARAMETERS p{};
  T_INLINETEST_vDecodeTestParameters(std::span<const U8, V3_TEST_PARAMETERS_SIZE>(au8.data(), V3_TEST_PARAMETERS_SIZE),
                                     &p);
  EXPECT_EQ(p.u32Version_X10, 30u);
  EXPECT_EQ(std::vector<U8>(au8.begin() + V3_TEST_PARAMETERS_SIZE, au8.end()),
            std::vector<U8>(SONAR_DATA_BYTES - V3_TEST_PARAMETERS_SIZE, 0));
  std::error_code ec;
  fs::remove_all(sDir, ec);
}

}  // namespace
