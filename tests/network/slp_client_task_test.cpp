// The discovery task on its own thread with a shortened clock (a tick of
// 50 ms, renewal after 400 ms), on the loopback address so that nothing
// leaves the PC: what the unit announces follows its settings, renewal
// replaces its registrations, an unplugged transducer's streams are withdrawn
// once, the radar master's state follows the system state, and the network
// going down and up is followed.
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <string>
#include <vector>

#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "generated/keys/g_keys_accessories.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_network.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar.h"
#include "network/service.h"
#include "network/t_ethernet.h"
#include "network/t_slp_client.h"
#include "network/u_slp_agent.h"
#include "platform/t_startup_edit.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_task.h"
#include "runtime/system_state.h"
#include "sonar_view/s_transducer.h"
#include "test_settings.h"
#include "test_support.h"
#include "test_wait.h"

namespace {

using test_settings::Get;
using test_settings::Set;
using test_wait::WaitFor;

constexpr const char* OWN = "127.0.0.1";
constexpr U32 TICK_MS = 50, RENEW_MS = 400;
constexpr U32 DOWN_LOOKING_AND_2D = 17;  // a transducer with the 2D and down-looking streams

struct OWN_SERVICE {
  std::string sUrl, sAttributes;
};

// This unit's registrations of a class, with their attribute lists.
std::vector<OWN_SERVICE> Own(const char* pcClass) {
  std::vector<OWN_SERVICE> a;
  SERVICE_HANDLE h = SERVICE_hOpenServiceHandle();
  SERVICE_SEARCH_INFO info{0, nullptr};
  if (SERVICE_bSearch(h, &info, pcClass, nullptr, 0, nullptr, SERVICE_SEARCH_LOCAL)) {
    for (int i = 0; i < info.nCount; ++i) {
      char* pc = nullptr;
      (void)SERVICE_bGetAttributes(h, &info.ServiceInfoArray[i], "", &pc);
      a.push_back({info.ServiceInfoArray[i].pcURL, pc != nullptr ? pc : ""});
      (void)SERVICE_bFreeAttribute(pc);
    }
  }
  (void)SERVICE_bFreeSearchInfo(&info);
  SERVICE_vCloseServiceHandle(h);
  std::sort(a.begin(), a.end(), [](const OWN_SERVICE& x, const OWN_SERVICE& y) { return x.sUrl < y.sUrl; });
  return a;
}

std::vector<std::string> OwnUrls(const char* pcClass) {
  std::vector<std::string> a;
  for (const OWN_SERVICE& s : Own(pcClass)) a.push_back(s.sUrl);
  return a;
}

std::string Url(const char* pcClass, U32 u32Port, const char* pcInstance) {
  return std::string("service:") + pcClass + ".varnel://127.0.0.1:" + std::to_string(u32Port) + "/" + pcInstance;
}

// The group of a kind of stream at the loopback address, as text.
std::string Group(U32 u32Kind) {
  const U32 u32 = T_ETHERNET_u32MulticastGroup(u32Kind, 0x0100007F);
  const U8* pu8 = reinterpret_cast<const U8*>(&u32);
  return std::to_string(pu8[0]) + "." + std::to_string(pu8[1]) + "." + std::to_string(pu8[2]) + "." +
         std::to_string(pu8[3]);
}

// The task told to shut down, as the system does; it withdraws what it announced.
void Shutdown() {
  GENERIC_MESSAGE m{};
  m.Cmd = CMD_ID_SHUTDOWN;
  ASSERT_EQ(L_MBOX_SendWaitTicks(M_SLPCLIENT, &m, 3, CBUGSEMA, 10000), lsSUCCESS);
  ASSERT_TRUE(WaitFor([] { return !L_TASK_bIsRunning(SLPCLIENTTASK); }));
}

class SlpClientTask : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(setenv("TOLVEX_NET_ADDR", OWN, 1), 0);
    T_ETHERNET_vSetAddressReady(TRUE);
    Set(KEY_SMAC, 0x00000A);
    Set(KEY_SSEN, 1);
    Set(KEY_ITXD, 1);
    Set(KEY_SSTS, DOWN_LOOKING_AND_2D);
    Set(KEY_CCST, STATE_NORMAL_RUN);
  }
  void TearDown() override {
    EXPECT_TRUE(TEST_bEndTasks());
    T_ETHERNET_vSetAddressReady(FALSE);
    unsetenv("TOLVEX_NET_SERV_ADDR");
  }
  static void Start() {
    T_SLP_CLIENT_vTestReset();
    T_SLP_CLIENT_vSetPeriods(TICK_MS, RENEW_MS);
    ASSERT_EQ(L_TASK_Start(SLPCLIENTTASK), lsSUCCESS);
    ASSERT_TRUE(WaitFor([] { return T_SLP_CLIENT_sStatus().bServicesRegistered; }));
  }
};

TEST_F(SlpClientTask, AnnouncesWhatItsSettingsOffer) {
  Set(KEY_GPSE, 1);
  Set(KEY_GPSI, 1);
  Set(KEY_IFTS, 1);
  Set(KEY_IFTA, 1);
  (void)H_DATABASE_bUpdateValueBoolean(KEY_SEND, TRUE, P_NORMAL);
  Start();
  EXPECT_EQ(Get(KEY_TSLC), static_cast<U32>(M_SLPCLIENT));
  // The external receiver is offered once the unit's own GPS counts as
  // available, which the first renewal brings.
  ASSERT_TRUE(WaitFor([] { return OwnUrls("gpsStream").size() == 2; }));

  struct CASE {
    const char* pcClass;
    std::vector<std::string> asUrls;
  };
  const CASE aCases[] = {
      {"sonar2DStream", {Url("sonar2DStream", 50688, "base")}},
      {"sonarPKStream", {Url("sonarPKStream", 50688, "base")}},
      {"sonarFKStream", {}},
      {"sonarOrbStream", {}},
      {"gpsStream", {Url("gpsStream", 50560, "aux"), Url("gpsStream", 50560, "base")}},
      {"temperatureStream", {Url("temperatureStream", 50624, "aux"), Url("temperatureStream", 50624, "base")}},
      {"navigation", {Url("navigation", 50816, "base")}},
      {"client", {Url("client", 49152, "base")}},
      {"radarMaster", {}},
  };
  for (const CASE& c : aCases) EXPECT_EQ(OwnUrls(c.pcClass), c.asUrls) << c.pcClass;

  // The attributes of each kind, spelled as peers read them.
  char acMac[STARTUP_EDIT_MAC_TEXT], acName[ETH_NAME_LENGTH + 1];
  T_STARTUP_EDIT_vFormatMACAddress(acMac);
  T_ETHERNET_vGetUnitName(acName, THIS_UNIT_NAME);
  const std::string sName = acName, sMac = acMac;
  const std::string s2D = "(service=sonar2DStream),(instance=base),(address=127.0.0.1),(port=50688),(unitname=" +
                          sName + "),(unitmodel=63),(transducer=17),(transducer-beams=" +
                          std::to_string(S_TRANSDUCER_u32GetBeamsForTransducerAndSource(17, 0)) + "),(macaddress=" +
                          sMac + "),(supported-beams=" + std::to_string(S_TRANSDUCER_u32GetBeamsSupportedByModel()) +
                          "),(multicastaddress=" + Group(0) + ")";
  EXPECT_EQ(Own("sonar2DStream").at(0).sAttributes, s2D);
  EXPECT_NE(Own("sonarPKStream").at(0).sAttributes.find("(multicastaddress=" + Group(1) + ")"), std::string::npos);
  const std::vector<OWN_SERVICE> gps = Own("gpsStream");
  EXPECT_NE(gps.at(0).sAttributes.find("(type=1),(fix="), std::string::npos) << "aux: the internal receiver";
  EXPECT_NE(gps.at(1).sAttributes.find("(type=0),(fix="), std::string::npos) << "base: the external receiver";
  const std::vector<OWN_SERVICE> temp = Own("temperatureStream");
  // The spaces after the commas of these lists are folded away by the agent.
  EXPECT_EQ(temp.at(0).sAttributes, "(service=temperatureStream),(instance=aux),(address=127.0.0.1),(port=50624),"
                                    "(unitname=" + sName + "),(unitmodel=63),(macaddress=" + sMac + "),(source=1)");
  EXPECT_NE(temp.at(1).sAttributes.find(",(source=0)"), std::string::npos) << temp.at(1).sAttributes;
  EXPECT_EQ(Own("client").at(0).sAttributes, "(service=client),(instance=base),(address=127.0.0.1),(port=49152),"
                                             "(unitname=" + sName + "),(unitmodel=63),(macaddress=" + sMac + ")");

  // Settings withdrawn: sharing off, the auxiliary sensor and the internal receiver gone.
  (void)H_DATABASE_bUpdateValueBoolean(KEY_SEND, FALSE, P_NORMAL);
  Set(KEY_IFTA, 0);
  Set(KEY_GPSI, 0);
  EXPECT_TRUE(WaitFor([] {
    return OwnUrls("navigation").empty() && OwnUrls("temperatureStream").size() == 1 &&
           OwnUrls("gpsStream").size() == 1;
  }));
  EXPECT_EQ(OwnUrls("temperatureStream"), std::vector<std::string>{Url("temperatureStream", 50624, "base")});
  EXPECT_EQ(OwnUrls("gpsStream"), std::vector<std::string>{Url("gpsStream", 50560, "base")});
}

TEST_F(SlpClientTask, RenewalReplacesAndUnpluggingWithdrawsOnce) {
  Start();
  const U32 u32Held = U_SLP_AGENT_u32Registrations();
  const SLP_CLIENT_STATUS first = T_SLP_CLIENT_sStatus();
  ASSERT_TRUE(WaitFor([&] { return T_SLP_CLIENT_sStatus().u32Registrations >= first.u32Registrations + 2; }));
  const SLP_CLIENT_STATUS later = T_SLP_CLIENT_sStatus();
  const U32 u32Each = (later.u32LastRegistered - first.u32LastRegistered) /
                      (later.u32Registrations - first.u32Registrations);
  // Renewed on the tick after the age passes the period: more than it, within a few ticks.
  EXPECT_GT(u32Each, RENEW_MS);
  EXPECT_LT(u32Each, RENEW_MS + 20 * TICK_MS);
  EXPECT_EQ(U_SLP_AGENT_u32Registrations(), u32Held) << "renewal replaces, never adds";

  Set(KEY_ITXD, 0);
  ASSERT_TRUE(WaitFor([] { return OwnUrls("sonar2DStream").empty() && OwnUrls("sonarPKStream").empty(); }));
  const U32 u32Now = T_SLP_CLIENT_sStatus().u32Registrations;
  ASSERT_TRUE(WaitFor([&] { return T_SLP_CLIENT_sStatus().u32Registrations >= u32Now + 2; }));
  const SLP_CLIENT_STATUS s = T_SLP_CLIENT_sStatus();
  EXPECT_EQ(s.au32Withdrawn[SERVICE_SONAR_2D], 1u);
  EXPECT_EQ(s.au32Withdrawn[SERVICE_SONAR_PK], 1u);
  EXPECT_EQ(s.au32Withdrawn[SERVICE_SONAR_FK], 0u);
  EXPECT_EQ(U_SLP_AGENT_u32Registrations(), u32Held - 2);
}

TEST_F(SlpClientTask, RadarMasterStateFollowsTheSystemState) {
  ASSERT_EQ(setenv("TOLVEX_NET_SERV_ADDR", OWN, 1), 0);
  struct CASE {
    SYSTEM_STATE eState;
    const char* pcUnitState;  // none: not announced
  };
  const CASE aCases[] = {{STATE_NORMAL_RUN, "Normal"},
                         {STATE_SIMULATION, "Simulation"},
                         {STATE_POINT_OF_SALE, "Simulation"},
                         {STATE_DIAGNOSTIC, nullptr}};
  for (const CASE& c : aCases) {
    Set(KEY_CCST, c.eState);
    T_SLP_CLIENT_vTestReset();
    T_SLP_CLIENT_vSetPeriods(TICK_MS, RENEW_MS);
    ASSERT_EQ(L_TASK_Start(SLPCLIENTTASK), lsSUCCESS);
    ASSERT_TRUE(WaitFor([] { return !OwnUrls("client").empty(); })) << c.eState;
    if (c.pcUnitState == nullptr) {
      // No radar master, and the services never count as registered: tried again each tick.
      EXPECT_FALSE(test_wait::bUntil([] { return !OwnUrls("radarMaster").empty(); }, 10 * TICK_MS));
      EXPECT_FALSE(T_SLP_CLIENT_sStatus().bServicesRegistered);
      EXPECT_EQ(T_SLP_CLIENT_sStatus().u32Refreshes, 0u);
    } else {
      ASSERT_TRUE(WaitFor([] { return !OwnUrls("radarMaster").empty(); })) << c.eState;
      const std::string s = Own("radarMaster").at(0).sAttributes;
      EXPECT_NE(s.find("(multicastaddress=" + Group(7) + "),(unitState=" + std::string(c.pcUnitState) + ")"),
                std::string::npos)
          << s;
      U32 u32 = 0;
      EXPECT_TRUE(T_SLP_CLIENT_bIsRadarMaster(&u32));
    }
    Shutdown();
    if (c.pcUnitState != nullptr) {
      EXPECT_TRUE(OwnUrls("client").empty()) << "withdrawn at shutdown";
    }
  }
}

// Drains a mailbox; the commands found (and, for Ethernet events, the event).
std::vector<S32> Drain(MBOX m) {
  std::vector<S32> a;
  while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(m))) {
    a.push_back(p->Cmd == CMD_ID_ETHERNET_EVENT ? static_cast<S32>(reinterpret_cast<MSG_ETHERNET_EVENT*>(p)->eEvent)
                                                : p->Cmd);
    H_MEMORY_vDumpMail(&p->msghdr);
  }
  return a;
}

TEST_F(SlpClientTask, NetworkDownAndUp) {
  (void)Drain(M_ETHERNET);
  (void)Drain(M_SUDPIN);
  Start();
  EXPECT_EQ(Drain(M_ETHERNET), std::vector<S32>{ETHERNET_EVENT_ADDRESS_READY}) << "once per up period";
  T_ETHERNET_vSetAddressReady(FALSE);
  ASSERT_TRUE(WaitFor([] { return !T_SLP_CLIENT_sStatus().bNetworkUp; }));
  EXPECT_EQ(Drain(M_SUDPIN), std::vector<S32>{CMD_ID_SUDP_IN_MULTICAST_RESET});
  T_ETHERNET_vSetAddressReady(TRUE);
  ASSERT_TRUE(WaitFor([] { return T_SLP_CLIENT_sStatus().u32AddressReadySent == 2; }));
  const U32 u32Registrations = T_SLP_CLIENT_sStatus().u32Registrations;
  ASSERT_TRUE(WaitFor([&] { return T_SLP_CLIENT_sStatus().u32Registrations >= u32Registrations + 1; }));
  EXPECT_EQ(Drain(M_ETHERNET), std::vector<S32>{ETHERNET_EVENT_ADDRESS_READY});
}

}  // namespace
