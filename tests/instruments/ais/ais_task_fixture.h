// The NMEA task running with AIS on, its AIS channel a pseudo-terminal the
// test writes sentences into, and gpsdecode (Debian gpsd-clients) reading the
// same sentences as the oracle: shared by the decoder's and the target
// list's comparisons.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include "../serial_fixture.h"
#include "generated/g_mailboxes.h"
#include "instruments/ais/t_nmea_ais.h"
#include "instruments/t_nmea.h"
#include "linkbox/t_gateway_standin.h"
#include "runtime/system_state.h"
#include "ui/u_convert.h"

namespace ais_task {

constexpr FOURCHARID SAIS = MAKE_FCID("SAIS"), CCST = MAKE_FCID("CCST"), SDTM = MAKE_FCID("SDTM");
constexpr U8 AIS_CHANNEL = 2;

// The gpsdecode program, or "" when it is not installed.
inline std::string sGpsdecode() {
  for (const char* p : {"/usr/bin/gpsdecode", "/usr/local/bin/gpsdecode"}) {
    if (access(p, X_OK) == 0) return p;
  }
  return "";
}

// One JSON report of gpsdecode, read by key.
struct REPORT {
  std::string s;
  bool Has(const std::string& k) const { return s.find("\"" + k + "\":") != std::string::npos; }
  // The value unquoted; "" when the key is missing.
  std::string Raw(const std::string& k) const {
    const size_t n = s.find("\"" + k + "\":");
    if (n == std::string::npos) return "";
    const size_t b = n + k.size() + 3;
    if (s[b] == '"') return s.substr(b + 1, s.find('"', b + 1) - b - 1);
    return s.substr(b, s.find_first_of(",}", b) - b);
  }
  long I(const std::string& k) const {
    const std::string v = Raw(k);
    return v == "true" ? 1 : v == "false" ? 0 : std::stol(v);
  }
};

// Every report gpsdecode makes of the sentences in sFile, in order; with
// bUnscaled its raw fields (-u).
inline std::vector<REPORT> vDecode(const std::string& sTool, const std::string& sFile, bool bUnscaled) {
  std::vector<REPORT> v;
  FILE* p = popen((sTool + (bUnscaled ? " -u" : "") + " < " + sFile).c_str(), "r");
  if (p == nullptr) return v;
  char ac[4096];
  while (std::fgets(ac, sizeof ac, p) != nullptr) {
    REPORT r{ac};
    if (r.Has("mmsi")) v.push_back(r);
  }
  pclose(p);
  return v;
}

// The NMEA and gateway tasks and the serial channels started with AIS on,
// and all stopped and the pool emptied afterwards.
class AisTaskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    serial_fixture::FreshKernel();
    while (L_MBOX_Receive(M_NMEA) != nullptr) {
    }
    (void)L_MBOX_DefineSema(M_NMEA, SEMA_MBOX_NMEA);
    U_CONVERT_vInitialiseConversionUtility();
    T_GATEWAY_vStandInReset();
    lines.Open();
    ASSERT_FALSE(H_DATABASE_bUpdateEverythingS32(SDTM, 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT));
  }
  void TearDown() override {
    serial_fixture::StopTask(NMEATASK, SEMA_MBOX_NMEA, T_NMEA_bRunning);
    serial_fixture::StopTask(GATEWAYTASK, SEMA_MBOX_GATEWAY, T_GATEWAY_bStandInRunning);
    serial_fixture::StopChannelTask();
    lines.Close();
    T_NMEA_vInitAisPool();
  }
  void Start() {
    using namespace serial_fixture;
    ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(CCST, STATE_NORMAL_RUN, P_NORMAL, D_UNKNOWN, nullptr,
                                                 DB_NEVER_TIMES_OUT));
    StartChannelTask();
    ASSERT_EQ(L_TASK_Start(GATEWAYTASK), lsSUCCESS);
    ASSERT_TRUE(WaitFor([] { return T_GATEWAY_bStandInRunning() != FALSE; }));
    ASSERT_EQ(L_TASK_Start(NMEATASK), lsSUCCESS);
    ASSERT_TRUE(WaitFor([] { return T_NMEA_bRunning() != FALSE; }));
    GENERIC_MESSAGE m{};
    m.Cmd = CMD_ID_RUN_SYSTEM;
    RunAs(PCCTASK, [&] { EXPECT_EQ(L_MBOX_SendWaitTicks(M_NMEA, &m, 3, SEMA_REQUEST_ACK, 20000), lsSUCCESS); });
    ASSERT_FALSE(H_DATABASE_bUpdateEverythingBoolean(SAIS, TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT));
  }
  serial_fixture::SerialLines lines;
};

}  // namespace ais_task
