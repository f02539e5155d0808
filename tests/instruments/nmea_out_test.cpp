// NMEA output on channel 0, read at the far end of its pseudo-terminal: the
// four-step cadence, every sentence's valid and empty form with checksums
// worked out here, the formatting cases (southern and western positions, the
// ZDA zone, XTE and DTG limits, VTG magnetic, GGA differential fields), the
// enables, and fields whose source was never written.
#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <thread>
#include <vector>

#include "chartlib/nv_conv.h"
#include "instruments/t_nmea.h"
#include "instruments/t_nmea_out.h"
#include "nmea_frames.h"
#include "runtime/system_state.h"
#include "serial_fixture.h"
#include "ui/u_convert.h"

namespace {

using namespace serial_fixture;

constexpr double NM = 1852.0, KNOT = 1852.0 / 3600.0;

// Sentences of the text, each checked for its checksum and stripped of "$",
// "*hh" and CR LF.
std::vector<std::string> Sentences(const std::string& s) {
  std::vector<std::string> v;
  size_t n = 0;
  while ((n = s.find('$', n)) != std::string::npos) {
    const size_t nStar = s.find('*', n);
    if (nStar == std::string::npos || nStar + 4 >= s.size() + 1) break;
    const std::string sBody = s.substr(n + 1, nStar - n - 1);
    U8 u = 0;
    for (char c : sBody) u ^= static_cast<U8>(c);
    char ac[3];
    std::snprintf(ac, sizeof ac, "%02X", u);
    EXPECT_EQ(s.substr(nStar + 1, 4), std::string(ac) + "\r\n") << sBody;
    v.push_back(sBody);
    n = nStar;
  }
  return v;
}

class NmeaOut : public ::testing::Test {
 protected:
  void SetUp() override {
    FreshKernel();
    U_CONVERT_vInitialiseConversionUtility();
    T_NMEA_vResetState();
    T_NMEA_vSetSystemState(STATE_NORMAL_RUN);
    lines.Open();
    StartChannelTask();
    Bool("SNOE", TRUE);
    Bool("SNGE", TRUE);
    Bool("SNNE", TRUE);
  }
  void TearDown() override {
    StopChannelTask();
    lines.Close();
    T_NMEA_vResetState();
  }
  static FOURCHARID Id(const char* pc) { return H_DATABASE_fcidFromText(pc); }
  static void Bool(const char* pc, BOOLEAN b) {
    ASSERT_FALSE(H_DATABASE_bUpdateEverythingBoolean(Id(pc), b, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT));
  }
  static void Float(const char* pc, double d, DATA_TYPE e = D_FLOAT) {
    ASSERT_FALSE(H_DATABASE_bUpdateEverythingFloat(Id(pc), static_cast<float>(d), P_NORMAL, e, nullptr, 10));
  }
  static void U32v(const char* pc, U32 u) {
    ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(Id(pc), u, P_NORMAL, D_UNKNOWN, nullptr, 10));
  }
  static void S32v(const char* pc, S32 s) {
    ASSERT_FALSE(H_DATABASE_bUpdateEverythingS32(Id(pc), s, P_NORMAL, D_UNKNOWN, nullptr, 10));
  }
  // A fix at 48°07.038' N 11°31.000' E, 2024-07-15 12:35:19 UTC, 10 knots at 84.4°.
  void Fix() {
    POINT m{};
    const POSITION p = {48.0 + 7.038 / 60.0, 11.0 + 31.0 / 60.0};
    ASSERT_EQ(nv_DegrToMeter(&p, &m), NV_OK);
    S32v("ILAT", m.y);
    S32v("ILON", m.x);
    POSITION back{};
    ASSERT_EQ(nv_MeterToDegr(&m, &back), NV_OK);
    char ac[32];
    T_NMEA_vPrintPosition(back, ac);
    sPos = ac;
    S32v("SLTZ", 60);
    S32v("SDST", 0);
    U32v("IPFI", 1);
    U32v("IDTM", 1721046919u);
    Float("IHDG", 84.4);
    Float("ISPD", 10.0 * KNOT);
    Float("IMGV", -3.1);
  }
  // The sentences of n output calls.
  std::vector<std::string> Calls(int n) {
    for (int i = 0; i < n; ++i) T_NMEA_vHandleTransmit();
    return Sentences(lines.Read(0, 1u << 20, 300));
  }
  static std::map<std::string, std::string> ByType(const std::vector<std::string>& v) {
    std::map<std::string, std::string> m;
    for (const std::string& s : v) m[s.substr(2, 3)] = s;
    return m;
  }

  SerialLines lines;
  std::string sPos;
};

TEST(NmeaOutPosition, FormatsHemispheresAndRoundsMinutes) {
  struct CASE {
    POSITION pos;
    const char* pcText;
  };
  const CASE aCases[] = {
      {{-45.5, -122.25}, "4530.0000,S,12215.0000,W,"},
      {{48.1173, 11.516666666}, "4807.0380,N,01131.0000,E,"},
      {{0.0, 0.0}, "0000.0000,N,00000.0000,E,"},
      {{9.99999999, -179.9999999}, "1000.0000,N,18000.0000,W,"},  // 59.99999' is the next degree
  };
  for (const CASE& c : aCases) {
    char ac[32];
    T_NMEA_vPrintPosition(c.pos, ac);
    EXPECT_STREQ(ac, c.pcText);
  }
}

TEST_F(NmeaOut, FourStepCadenceWithEverySentence) {
  Fix();
  U32v("INIP", 1);
  U32v("IOWP", 0xFFFF);
  U32v("IDWP", 0xFFFF);
  Float("ITRK", 90.0);
  Float("IXTE", -0.5 * NM);
  Float("IBRG", 92.0);
  Float("IDTG", 3.25 * NM);
  Float("IDCV", 5.0 * KNOT);
  Bool("IACE", FALSE);
  Bool("IPPD", TRUE);
  Float("IDEP", 12.5, D_DEPTH);
  Float("YDPO", 0.5);
  Float("ITMP", 18.0, D_TEMPERATURE);
  Float("IHDM", 80.0);
  Float("IHDC", 81.5);
  std::vector<std::string> vTypes;
  std::map<std::string, std::string> all;
  for (int nStep = 0; nStep < 4; ++nStep) {
    for (const std::string& s : Calls(1)) {
      vTypes.push_back(s.substr(2, 3));
      all[s.substr(2, 3)] = s;
    }
  }
  EXPECT_EQ(vTypes, (std::vector<std::string>{"DPT", "HDG", "HDT", "APB", "BWR", "GLL", "VTG", "MTW",  //
                                              "DPT", "HDG", "HDT", "RMB", "RMC",                       //
                                              "DPT", "HDG", "HDT", "APB", "BWR", "GGA", "ZDA", "MTW",  //
                                              "DPT", "HDG", "HDT", "RMB", "RMC"}));
  const std::string sDest = ",,,,";  // no destination position from the waypoint store yet
  EXPECT_EQ(all["DPT"], "INDPT,12.0,0.5");
  EXPECT_EQ(all["HDG"], "INHDG,80.0,,,3.1,W");  // no deviation heard: empty
  EXPECT_EQ(all["HDT"], "INHDT,81.5,T");
  EXPECT_EQ(all["GLL"], "INGLL," + sPos + "123519,A");
  EXPECT_EQ(all["VTG"], "INVTG,84.4,T,87.5,M,10.0,N,18.5,K");
  EXPECT_EQ(all["MTW"], "INMTW,18.0,C");
  EXPECT_EQ(all["APB"], "INAPB,A,A,0.500,R,N,V,A,90.0,T,,92.0,T,92.0,T");
  EXPECT_EQ(all["BWR"], "INBWR,123519," + sDest + "92.0,T,95.1,M,3.250,N,");
  EXPECT_EQ(all["RMB"], "INRMB,A,0.500,R,,," + sDest + "3.250,92.0,5.0,A");
  EXPECT_EQ(all["RMC"], "INRMC,123519,A," + sPos + "10.0,84.4,150724,3.1,W");
  EXPECT_EQ(all["GGA"], "INGGA,123519," + sPos + "1,,,,M,,,,");
  EXPECT_EQ(all["ZDA"], "INZDA,123519,15,07,2024,01,00");
}

TEST_F(NmeaOut, FormattingCasesAsTable) {
  struct CASE {
    const char* pcName;
    std::vector<std::pair<const char*, double>> floats;
    std::vector<std::pair<const char*, S32>> ints;
    int nCalls;
    const char* pcType;
    const char* pcExpectedTail;  // the sentence from its first comma
  };
  const CASE aCases[] = {
      {"zone west with summer time", {}, {{"SLTZ", -300}, {"SDST", 1}}, 3, "ZDA", ",123519,15,07,2024,-04,00"},
      {"zone east", {}, {{"SLTZ", 330}, {"SDST", 0}}, 3, "ZDA", ",123519,15,07,2024,05,30"},
      {"vtg magnetic", {{"IHDG", 10.0}, {"IMGV", 15.0}}, {}, 1, "VTG", ",10.0,T,355.0,M,10.0,N,18.5,K"},
      {"xte beyond the rmb limit", {{"IXTE", 12 * NM}}, {}, 1, "APB", ",A,A,12.000,L,N,A,V,90.0,T,,92.0,T,92.0,T"},
      {"xte capped", {{"IXTE", 12 * NM}}, {}, 2, "RMB", ",A,9.990,L,,,,,,,999.900,92.0,5.0,A"},
      {"dtg in bwr", {{"IDTG", 1500 * NM}}, {}, 1, "BWR", ",123519,,,,,92.0,T,95.1,M,1500.000,N,"},
      {"fix 1: no differential fields", {{"IDGA", 2.5}}, {{"IDGS", 12}, {"IPFI", 1}}, 3, "GGA",
       ",123519,@1,08,0.9,545.4,M,,,,"},
      {"fix 2: differential fields", {{"IDGA", 2.5}}, {{"IDGS", 12}, {"IPFI", 2}}, 3, "GGA",
       ",123519,@2,08,0.9,545.4,M,,,2.5,0012"},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcName);
    Fix();
    U32v("INIP", 1);
    U32v("IOWP", 0xFFFF);
    U32v("IDWP", 0xFFFF);
    Float("ITRK", 90.0);
    Float("IXTE", 0.5 * NM);
    Float("IBRG", 92.0);
    Float("IDTG", 1500 * NM);
    Float("IDCV", 5.0 * KNOT);
    Bool("IACE", TRUE);
    Bool("IPPD", FALSE);
    U32v("ISAN", 8);
    Float("IHDP", 0.9);
    Float("IALT", 545.4);
    for (const auto& [pc, d] : c.floats) Float(pc, d);
    for (const auto& [pc, n] : c.ints) {
      if (std::string(pc) == "IDGS" || std::string(pc) == "IPFI") {
        U32v(pc, static_cast<U32>(n));
      } else {
        S32v(pc, n);
      }
    }
    T_NMEA_vResetOutput();
    const std::vector<std::string> v = Calls(c.nCalls);
    const auto m = ByType(v);
    ASSERT_EQ(m.count(c.pcType), 1u);
    std::string sExpected = c.pcExpectedTail;
    if (const size_t n = sExpected.find('@'); n != std::string::npos) sExpected.replace(n, 1, sPos);
    EXPECT_EQ(m.at(c.pcType).substr(5), sExpected);
  }
}

TEST_F(NmeaOut, EnablesAndMissingData) {
  // Nothing valid: the empty forms, navigation off.
  std::map<std::string, std::string> m = ByType(Calls(2));
  EXPECT_EQ(m["DPT"], "INDPT,,");
  EXPECT_EQ(m["HDG"], "INHDG,,,V,,V");
  EXPECT_EQ(m["HDT"], "INHDT,,T");
  EXPECT_EQ(m["GLL"], "INGLL,,,,,,V");
  EXPECT_EQ(m["VTG"], "INVTG,,T,,M,,N,,K");
  EXPECT_EQ(m["MTW"], "INMTW,,");
  EXPECT_EQ(m["RMC"], "INRMC,,V,,,,,,,,,");
  EXPECT_EQ(m.count("APB") + m.count("RMB") + m.count("BWR"), 0u);
  m = ByType(Calls(2));
  EXPECT_EQ(m["GGA"], "INGGA,,,,,,0,,,,,,,,");
  EXPECT_EQ(m["ZDA"], "INZDA,,,,,,");

  // A fix, but heading sensor, true heading and variation never written:
  // their fields go out empty.
  Fix();
  H_DATABASE_vDeleteEntry(Id("IMGV"));
  T_NMEA_vResetOutput();
  m = ByType(Calls(2));
  EXPECT_EQ(m["HDG"], "INHDG,,,,,");
  EXPECT_EQ(m["HDT"], "INHDT,,T");
  EXPECT_EQ(m["VTG"], "INVTG,84.4,T,,M,10.0,N,18.5,K");
  EXPECT_EQ(m["RMC"], "INRMC,123519,A," + sPos + "10.0,84.4,150724,,");

  // Navigating with GPS output off: no GPS sentences, route sentences empty.
  Bool("SNGE", FALSE);
  U32v("INIP", 1);
  T_NMEA_vResetOutput();
  m = ByType(Calls(2));
  EXPECT_EQ(m.count("HDG") + m.count("GLL") + m.count("RMC"), 0u);
  EXPECT_EQ(m["APB"], "INAPB,A,V,,,,V,V,,,,,,,");
  EXPECT_EQ(m["RMB"], "INRMB,V,,,,,,,,,,,,V");
  EXPECT_EQ(m["BWR"], "INBWR,,,,,,,,,,,,");

  // Output off: nothing, and the cycle still moves on.
  Bool("SNOE", FALSE);
  EXPECT_TRUE(Calls(4).empty());
}

// Debian's gpsd reads the unit's output, relayed from channel 0 to a
// pseudo-terminal of its own, and reports the fix the unit holds.
double JsonNumber(const std::string& s, const char* pcKey) {
  const std::string sKey = std::string("\"") + pcKey + "\":";
  const size_t n = s.find(sKey);
  return n == std::string::npos ? NAN : std::atof(s.c_str() + n + sKey.size());
}

TEST_F(NmeaOut, GpsdReportsTheFixTheUnitHolds) {
  if (access("/usr/sbin/gpsd", X_OK) != 0 || access("/usr/bin/gpspipe", X_OK) != 0) GTEST_SKIP() << "no gpsd";
  Fix();
  int nMaster = -1, nSlave = -1;
  char acName[64];
  ASSERT_EQ(openpty(&nMaster, &nSlave, acName, nullptr, nullptr), 0);
  const int nPort = 20000 + getpid() % 20000;
  const std::string sPort = std::to_string(nPort), sSocket = TEST_sTempDir() + "/gpsd.sock";
  const pid_t gpsd = fork();
  ASSERT_GE(gpsd, 0);
  if (gpsd == 0) {
    // The unit's threads block the signals their own handlers wait for; gpsd
    // must see SIGTERM, and keeps nothing of this process's output.
    sigset_t all;
    sigemptyset(&all);
    sigprocmask(SIG_SETMASK, &all, nullptr);
    const int nNull = open("/dev/null", O_RDWR);
    dup2(nNull, 0);
    dup2(nNull, 1);
    dup2(nNull, 2);
    for (int fd = 3; fd < 1024; ++fd) close(fd);
    execl("/usr/sbin/gpsd", "gpsd", "-N", "-n", "-b", "-S", sPort.c_str(), "-F", sSocket.c_str(), acName,
          static_cast<char*>(nullptr));
    _exit(127);
  }
  const bool bListening = WaitFor([&] {
    const int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(static_cast<uint16_t>(nPort));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    const bool b = connect(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) == 0;
    close(fd);
    return b;
  });
  std::string sJson;
  if (bListening) {
    FILE* pipe = popen(("timeout -s KILL 20 gpspipe -w -n 10 localhost:" + sPort).c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::thread feeder([&] {
      for (int i = 0; i < 16; ++i) {
        T_NMEA_vHandleTransmit();
        const std::string s = lines.Read(0, 1u << 20, 150);
        if (write(nMaster, s.data(), s.size()) < 0) break;
      }
    });
    char ac[4096];
    while (fgets(ac, sizeof ac, pipe) != nullptr) {
      if (std::strstr(ac, "\"class\":\"TPV\"") != nullptr && std::strstr(ac, "\"lat\"") != nullptr) sJson = ac;
    }
    feeder.join();
    (void)pclose(pipe);
  }
  kill(gpsd, SIGTERM);
  if (!WaitFor([&] { return waitpid(gpsd, nullptr, WNOHANG) == gpsd; }, 3000)) {
    kill(gpsd, SIGKILL);
    (void)waitpid(gpsd, nullptr, 0);
  }
  close(nMaster);
  close(nSlave);
  ASSERT_TRUE(bListening);
  ASSERT_FALSE(sJson.empty());
  EXPECT_NEAR(JsonNumber(sJson, "lat"), 48.0 + 7.038 / 60.0, 2e-6) << sJson;
  EXPECT_NEAR(JsonNumber(sJson, "lon"), 11.0 + 31.0 / 60.0, 2e-6);
  EXPECT_NEAR(JsonNumber(sJson, "speed"), 10.0 * KNOT, 0.01);
  EXPECT_NEAR(JsonNumber(sJson, "track"), 84.4, 1e-3);
  EXPECT_NEAR(JsonNumber(sJson, "magvar"), -3.1, 1e-3);
  EXPECT_NE(sJson.find("\"time\":\"2024-07-15T12:35:19.000Z\""), std::string::npos) << sJson;
}

// The unit as a user meets it: a receiver's fix comes in on channel 0, the
// speed task makes its speed the unit's speed, and gpsdecode (gpsd-clients),
// reading the far end of channel 0, finds in the output the fix the receiver
// gave: position, time, speed and course.
TEST_F(NmeaOut, GpsdecodeReadsTheReceiversFixInTheOutput) {
  if (access("/usr/bin/gpsdecode", X_OK) != 0) GTEST_SKIP() << "no gpsdecode";
  S32v("SLTZ", -300);
  S32v("SDST", 0);
  ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(Id("CCST"), STATE_NORMAL_RUN, P_NORMAL, D_UNKNOWN, nullptr,
                                               DB_NEVER_TIMES_OUT));
  NMEA_PORT_INFO* pGps = T_NMEA_pInitPortInfo(ID_EXTERNAL_GPS);
  ASSERT_NE(pGps, nullptr);
  auto fnSpeedTask = +[]() -> BOOLEAN { return L_TASK_bIsRunning(SPEEDTASK); };
  ASSERT_EQ(L_TASK_Start(SPEEDTASK), lsSUCCESS);
  struct STOP_SPEED_TASK {
    BOOLEAN (*pfRunning)();
    ~STOP_SPEED_TASK() { StopTask(SPEEDTASK, SEMA_MBOX_SPEED, pfRunning); }
  } stop{fnSpeedTask};
  ASSERT_TRUE(WaitFor([&] { return fnSpeedTask() != FALSE; }));
  GENERIC_MESSAGE run{};
  run.Cmd = CMD_ID_RUN_SYSTEM;
  RunAs(PCCTASK, [&] { EXPECT_EQ(L_MBOX_SendWaitTicks(M_SPEED, &run, 3, SEMA_REQUEST_ACK, 10000), lsSUCCESS); });

  // Ten seconds of a receiver at 48°07.038' N 11°31.000' E, 10 knots at
  // 84.4°, fill the speed smoothing; then each further second is sent on.
  auto fnSecond = [&](int nSecond) {
    char ac[96];
    std::snprintf(ac, sizeof ac, "GPGGA,1235%02d,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,,", nSecond);
    std::string s = nmea_frames::Sentence(ac);
    std::snprintf(ac, sizeof ac, "GPRMC,1235%02d,A,4807.038,N,01131.000,E,010.0,084.4,150724,003.1,W", nSecond);
    s += nmea_frames::Sentence(ac);
    for (char c : s) T_NMEA_vReceiveElement(pGps, static_cast<U8>(c));
  };
  for (int n = 0; n < 10; ++n) fnSecond(n);
  float fSpeed = 0.0f;
  BOOLEAN bValid = FALSE;
  EXPECT_TRUE(WaitFor([&] {
    return H_DATABASE_bFetchFloat(Id("ISPD"), &fSpeed, &bValid) && bValid && std::fabs(fSpeed - 10.0 * KNOT) < 0.01;
  })) << "the speed task published no speed";
  // What comes out at the far end of channel 0, decoded by gpsdecode.
  std::string sOut;
  for (int n = 10; n < 14; ++n) {
    fnSecond(n);
    for (int i = 0; i < 2; ++i) T_NMEA_vHandleTransmit();
    sOut += lines.Read(0, 1u << 20, 300);
  }
  const std::string sFile = TEST_sTempDir() + "/out.nmea";
  {
    FILE* f = std::fopen(sFile.c_str(), "w");
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(std::fwrite(sOut.data(), 1, sOut.size(), f), sOut.size());
    std::fclose(f);
  }
  std::string sJson, sAll;
  FILE* pipe = popen(("timeout -s KILL 20 /usr/bin/gpsdecode < " + sFile).c_str(), "r");
  ASSERT_NE(pipe, nullptr);
  char acLine[4096];
  while (fgets(acLine, sizeof acLine, pipe) != nullptr) {
    sAll += acLine;
    if (std::strstr(acLine, "\"class\":\"TPV\"") != nullptr && std::strstr(acLine, "\"lat\"") != nullptr) sJson = acLine;
  }
  (void)pclose(pipe);
  ASSERT_FALSE(sJson.empty()) << "gpsdecode found no fix in: " << sAll;
  EXPECT_NEAR(JsonNumber(sJson, "lat"), 48.0 + 7.038 / 60.0, 2e-6) << sJson;
  EXPECT_NEAR(JsonNumber(sJson, "lon"), 11.0 + 31.0 / 60.0, 2e-6);
  EXPECT_GE(JsonNumber(sJson, "mode"), 2.0);
  EXPECT_NEAR(JsonNumber(sJson, "speed"), 10.0 * KNOT, 0.01);
  EXPECT_NEAR(JsonNumber(sJson, "track"), 84.4, 1e-3);
  EXPECT_NE(sJson.find("\"time\":\"2024-07-15T12:35:1"), std::string::npos) << sJson;
}

}  // namespace
