// The Ethernet task: the interfaces file against golden texts, written
// through a temporary file and followed by the interface restart; the
// multicast groups, the hardware address derivation, the unit name; events
// and alarms as tables; and the task itself on its mailbox.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <arpa/inet.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "generated/g_cmd_id.h"
#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_network.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_ui.h"
#include "network/t_ethernet.h"
#include "netns_fixture.h"
#include "network/t_ethernet_sources.h"
#include "network/t_netmenu.h"
#include "platform/host/h_shell.h"
#include "platform/t_startup_edit.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_options.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/system_state.h"
#include "test_settings.h"
#include "test_support.h"
#include "test_wait.h"
#include "ui/t_alarm.h"
#include "ui/t_tone.h"

namespace {

using test_settings::Get;
using test_settings::Set;

const std::string HEADER =
    "# /etc/network/interfaces -- configuration file ofr ifup/ifdown -- written by Tolvex application.\n"
    "auto lo\n"
    "iface lo inet loopback\n"
    "\n";
const std::string RADAR =
    "auto eth0:radar\n"
    "iface eth0:radar inet static\n"
    "\taddress 192.168.0.2\n"
    "\tnetmask 255.255.0.0\n"
    "\tnetwork 192.168.0.0\n"
    "\tbroadcast 192.168.255.255\n";

std::string ReadFile(const std::string& s) {
  std::ifstream in(s);
  std::stringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

std::vector<std::string> Shell() {
  std::vector<std::string> v;
  for (U32 i = 0; i < H_SHELL_u32Count(); ++i) {
    char ac[256];
    if (H_SHELL_bGet(i, ac, sizeof ac)) v.emplace_back(ac);
  }
  return v;
}

class Ethernet : public ::testing::Test {
 protected:
  std::string m_sRoot;
  void SetUp() override {
    m_sRoot = TEST_sTempDir() + "/ethroot";
    ASSERT_EQ(system(("rm -rf " + m_sRoot + " && mkdir -p " + m_sRoot + "/etc/network").c_str()), 0);
    ASSERT_EQ(setenv("TOLVEX_HOST_ROOT", m_sRoot.c_str(), 1), 0);
    H_SHELL_vTestReset();
    T_ETHERNET_vTestReset();
    while (void* p = L_MBOX_Receive(M_ALARM)) H_MEMORY_vDumpMail(static_cast<RTXCMSG*>(p));
  }
  void TearDown() override {
    unsetenv("TOLVEX_HOST_ROOT");
    while (void* p = L_MBOX_Receive(M_ALARM)) H_MEMORY_vDumpMail(static_cast<RTXCMSG*>(p));
  }
  std::string File() const { return ReadFile(m_sRoot + "/etc/network/interfaces"); }
  // The hardware address text as the unit writes it.
  static std::string Hardware() {
    char ac[STARTUP_EDIT_MAC_TEXT];
    T_STARTUP_EDIT_vFormatMACAddress(ac);
    return ac;
  }
};

TEST_F(Ethernet, InterfacesFileGoldenTexts) {
  Set(KEY_SMAC, 0xA51234);
  const std::string sHw = Hardware();
  ASSERT_EQ(sHw.substr(8), ":a5:12:34");
  ASSERT_TRUE(T_ETHERNET_bWriteInterfaces(TRUE, "1.2.3.4", "5.6.7.8", "9.9.9.9"));
  EXPECT_EQ(File(), HEADER + "auto eth0\niface eth0 inet dhcp\n\thwaddress ether " + sHw + "\n" + RADAR);
  ASSERT_TRUE(T_ETHERNET_bWriteInterfaces(FALSE, "10.0.0.5", "255.255.255.0", "10.0.0.1"));
  EXPECT_EQ(File(), HEADER +
                        "auto eth0\niface eth0 inet static\n\taddress 10.0.0.5\n\tnetmask 255.255.255.0\n"
                        "\tgateway 10.0.0.1\n\thwaddress ether " +
                        sHw + "\n" + RADAR);
  // Each write restarts the interface; no temporary file stays behind.
  EXPECT_EQ(Shell(), (std::vector<std::string>{"/sbin/ifdown eth0", "/sbin/ifup eth0", "/sbin/ifdown eth0",
                                               "/sbin/ifup eth0"}));
  struct stat st;
  EXPECT_NE(stat((m_sRoot + "/etc/network/interfaces.tmp").c_str(), &st), 0);
}

TEST_F(Ethernet, InterfacesFileNotWritableKeepsTheOldOneAndRestartsNothing) {
  ASSERT_TRUE(T_ETHERNET_bWriteInterfaces(TRUE, "", "", ""));
  const std::string sBefore = File();
  H_SHELL_vTestReset();
  // The folder cannot take the temporary file: the old file stays whole.
  ASSERT_EQ(chmod((m_sRoot + "/etc/network").c_str(), 0500), 0);
  const bool bRootIgnoresModes = access((m_sRoot + "/etc/network").c_str(), W_OK) == 0;
  if (!bRootIgnoresModes) {
    EXPECT_FALSE(T_ETHERNET_bWriteInterfaces(FALSE, "10.0.0.5", "255.255.255.0", "10.0.0.1"));
    EXPECT_EQ(File(), sBefore);
    EXPECT_EQ(H_SHELL_u32Count(), 0u);
  }
  ASSERT_EQ(chmod((m_sRoot + "/etc/network").c_str(), 0700), 0);
  // A missing folder fails the same way.
  ASSERT_EQ(system(("rm -rf " + m_sRoot + "/etc/network").c_str()), 0);
  EXPECT_FALSE(T_ETHERNET_bWriteInterfaces(TRUE, "", "", ""));
  EXPECT_EQ(H_SHELL_u32Count(), 0u);
  // Without a host root the PC's own file is never touched.
  unsetenv("TOLVEX_HOST_ROOT");
  EXPECT_FALSE(T_ETHERNET_bWriteInterfaces(TRUE, "", "", ""));
  EXPECT_EQ(H_SHELL_u32Count(), 0u);
}

TEST(EthernetGroups, GroupPerKindOfStream) {
  in_addr a{};
  ASSERT_EQ(inet_pton(AF_INET, "169.254.12.34", &a), 1);
  const struct {
    U32 u32Source;
    const char* pcGroup;
  } aCases[] = {
      {SONAR_SOURCE_2D, "239.0.12.34"}, {SONAR_SOURCE_PK, "239.2.12.34"}, {SONAR_SOURCE_FK, "239.2.12.34"},
      {SONAR_SOURCE_ORB, "239.4.12.34"}, {RADAR_SOURCE, "239.1.12.34"},  {TEMP_SOURCE, "239.9.12.34"},
      {GPS_SOURCE, "239.9.12.34"},      {STATUS_SOURCE, "239.9.12.34"},   {INVALID_SOURCE, "239.9.12.34"},
  };
  for (const auto& c : aCases) {
    in_addr g{};
    g.s_addr = T_ETHERNET_u32MulticastGroup(c.u32Source, a.s_addr);
    char ac[INET_ADDRSTRLEN];
    EXPECT_STREQ(inet_ntop(AF_INET, &g, ac, sizeof ac), c.pcGroup) << c.u32Source;
  }
}

TEST(EthernetMac, DerivationAsTable) {
  constexpr U32 UNSET = 0xDEADBEEF;
  const struct {
    const char* pcName;
    U32 u32Mac, u32Senu, u32Sedu;  // UNSET: key not written
    U32 u32Expected;
    bool bDefaultPriority;
  } aCases[] = {
      {"derived", 1, 0x1234, 0xA5, 0xA51234, false},
      {"only the low parts", 1, 0xABCD1234, 0x1A5, 0xA51234, false},
      {"SENU 1", 1, 1, 0xA5, 0, true},
      {"SENU 0", 1, 0, 0xA5, 0, true},
      {"SENU all ones", 1, 0xFFFFFFFF, 0xA5, 0, true},
      {"SEDU 0", 1, 0x1234, 0, 0, true},
      {"SEDU missing", 1, 0x1234, UNSET, 0, true},
      {"SMAC kept", 0x123456, 0x1234, 0xA5, 0x123456, false},
      {"SMAC missing", UNSET, 0x1234, 0xA5, 0, true},
  };
  for (const auto& c : aCases) {
    ASSERT_TRUE(TEST_bResetUnit());
    // The request (1) stands as a default would; a real suffix as owned.
    if (c.u32Mac != UNSET) {
      (void)H_DATABASE_bUpdateValueU32(KEY_SMAC, c.u32Mac, c.u32Mac == 1 ? P_DEFAULT_SETTING : P_NORMAL);
    }
    if (c.u32Senu != UNSET) Set(KEY_SENU, c.u32Senu);
    if (c.u32Sedu != UNSET) Set(KEY_SEDU, c.u32Sedu);
    T_ETHERNET_vDeriveMac();
    EXPECT_EQ(Get(KEY_SMAC), c.u32Expected) << c.pcName;
    // Only a value written at default priority gives way to a lower priority.
    EXPECT_EQ(H_DATABASE_bUpdateValueU32(KEY_SMAC, 0x777, P_NVR) == FALSE, c.bDefaultPriority) << c.pcName;
  }
}

TEST(EthernetName, DefaultNameAndKeys) {
  const struct {
    U32 u32Sedu, u32Seiu, u32Senu;
    const char* pcName;
  } aCases[] = {
      {123456, 7, 89, "123456070089"},
      {0, 0, 0, "000000000000"},
      {1234567, 123, 12345, "234567232345"},
      {0xFFFFFFFF, 0xFFFFFFFF, 0xFFFFFFFF, "967295957295"},
  };
  for (const auto& c : aCases) {
    char ac[ETH_NAME_LENGTH + 1];
    memset(ac, 'x', sizeof ac);
    T_ETHERNET_vDefaultUnitName(c.u32Sedu, c.u32Seiu, c.u32Senu, ac);
    EXPECT_STREQ(ac, c.pcName);
  }
  // Four characters per key, the first in the most significant byte; a short
  // name ends at its NUL and the rest of its key is 0.
  T_ETHERNET_vSetUnitName("Helm", THIS_UNIT_NAME, P_NORMAL);
  EXPECT_EQ(Get(KEY_SUN0), 0x48656C6Du);
  EXPECT_EQ(Get(KEY_SUN1), 0u);
  T_ETHERNET_vSetUnitName("Flybridge 12345", THIS_UNIT_NAME, P_NORMAL);
  EXPECT_EQ(Get(KEY_SUN2), 0x65203132u);  // "e 12"
  char ac[ETH_NAME_LENGTH + 1];
  T_ETHERNET_vGetUnitName(ac, THIS_UNIT_NAME);
  EXPECT_STREQ(ac, "Flybridge 12");
  T_ETHERNET_vSetUnitName("Bow", THIS_UNIT_NAME, P_NORMAL);
  T_ETHERNET_vGetUnitName(ac, THIS_UNIT_NAME);
  EXPECT_STREQ(ac, "Bow");
}

TEST_F(Ethernet, EventsAsTable) {
  const struct {
    const char* pcName;
    BOOLEAN bDhcp;
    std::vector<U32> aEvents;
    BOOLEAN bInterfaceUp;
    U32 u32Ready;  // IERD after, 0xDEADBEEF when never written
    std::vector<U32> aAlarms;
  } aCases[] = {
      {"DHCP up", TRUE, {1}, TRUE, 0xDEADBEEF, {}},
      {"DHCP down with DHCP", TRUE, {1, 2}, FALSE, 0xDEADBEEF, {}},
      {"DHCP down with a static address", FALSE, {1, 2}, TRUE, 0xDEADBEEF, {}},
      {"address ready", TRUE, {3}, FALSE, TRUE, {}},
      {"ready again does nothing", TRUE, {3, 3}, FALSE, TRUE, {}},
      {"address down after ready", TRUE, {3, 4}, FALSE, FALSE, {}},
      {"link down after ready", TRUE, {3, 12}, FALSE, FALSE, {}},
      {"DHCP error", TRUE, {1, 5}, FALSE, 0xDEADBEEF, {DHCP_ERROR_ALARM}},
      {"conflicts and setup", TRUE, {1, 6, 7, 8}, FALSE, 0xDEADBEEF,
       {IP_ADDRESS_CONFLICT_ALARM, MAC_ADDRESS_CONFLICT_ALARM, IP_SETUP_ERROR_ALARM}},
      {"connection fault keeps the interface", TRUE, {1, 9}, TRUE, 0xDEADBEEF, {ETHERNET_CONNECTION_FAULT_ALARM}},
      {"fatal", TRUE, {1, 10}, FALSE, 0xDEADBEEF, {FATAL_ETHERNET_ERROR_ALARM}},
      {"netlink up and unknown", TRUE, {11, 13, 0}, FALSE, 0xDEADBEEF, {}},
  };
  for (const auto& c : aCases) {
    SetUp();
    ASSERT_TRUE(TEST_bResetUnit());
    Set(KEY_SIPD, c.bDhcp);
    for (U32 e : c.aEvents) T_ETHERNET_vHandleEvent(e);
    EXPECT_EQ(Get(KEY_IEIF, FALSE), static_cast<U32>(c.bInterfaceUp)) << c.pcName;
    EXPECT_EQ(Get(KEY_IERD), c.u32Ready) << c.pcName;
    // The tasks waiting for an address ask the same readiness the events set.
    EXPECT_EQ(T_ETHERNET_bIsAddressReady(), c.u32Ready == TRUE ? TRUE : FALSE) << c.pcName;
    std::vector<U32> aAlarms;
    while (auto* p = static_cast<ALARM_SET_MESSAGE*>(L_MBOX_Receive(M_ALARM))) {
      EXPECT_EQ(p->header.Cmd, CMD_ID_SET_ALARM);
      EXPECT_EQ(p->InitialToneID, TONE_GENERAL_ALERT);
      EXPECT_EQ(p->ReminderToneID, 0);
      ASSERT_NE(p->pMessageString, nullptr);
      aAlarms.push_back(p->Priority);
      H_MEMORY_vDumpMail(&p->header.msghdr);
    }
    EXPECT_EQ(aAlarms, c.aAlarms) << c.pcName;
  }
  EXPECT_EQ(T_ETHERNET_u32AlarmOf(5), static_cast<U32>(DHCP_ERROR_ALARM));
  EXPECT_EQ(T_ETHERNET_u32AlarmOf(3), 0u);
}

TEST_F(Ethernet, FirstReadinessSetsFirstEnableOutsideInlineTest) {
  const struct {
    U32 u32Sitp, u32State, u32Expected;
  } aCases[] = {{TRUE, STATE_NORMAL_RUN, TRUE}, {TRUE, STATE_INLINE_TEST, 0xDEADBEEF}, {FALSE, STATE_NORMAL_RUN,
                                                                                         0xDEADBEEF}};
  for (const auto& c : aCases) {
    ASSERT_TRUE(TEST_bResetUnit());
    T_ETHERNET_vTestReset();
    Set(KEY_SITP, c.u32Sitp);
    Set(KEY_CCST, c.u32State);
    T_ETHERNET_vHandleEvent(ETHERNET_EVENT_ADDRESS_READY);
    EXPECT_EQ(Get(KEY_SFEF), c.u32Expected) << c.u32Sitp << " " << c.u32State;
  }
}

TEST_F(Ethernet, TaskStartsWritesDefaultsAndSavesTheSetup) {
  Set(KEY_SMAC, 1);
  Set(KEY_SENU, 0x1234);
  Set(KEY_SEDU, 0xA5);
  Set(KEY_SEIU, 3);
  // A source listed before the defaults pass, which empties the lists.
  T_ETHERNET_vAddNetSource("BOW", 3, 1, 1, 0x10, SONAR_SOURCE_2D, FALSE);
  ASSERT_EQ(T_ETHERNET_u32SourceCount(ETH_TAB_2D), 1u);
  // An interface the PC does not have: the task's watch sees no link.
  ASSERT_EQ(setenv("TOLVEX_NET_IF", "tvnone0", 1), 0);
  (void)L_MBOX_DefineSema(M_ETHERNET, SEMA_MBOX_ETHERNET);
  ASSERT_EQ(L_TASK_Start(ETHERNETTASK), lsSUCCESS);
  // Nothing until the temperature task has started.
  (void)L_SEMA_Signal(SEMA_TEMP_INIT);
  // SEND is the last of these defaults the pass writes.
  ASSERT_TRUE(test_wait::bUntil([] { return Get(KEY_SEND) != 0xDEADBEEF; }, 10000));
  EXPECT_EQ(Get(KEY_TETH), static_cast<U32>(M_ETHERNET));
  EXPECT_EQ(Get(KEY_SMAC), 0xA51234u);
  EXPECT_EQ(Get(KEY_SIPD), static_cast<U32>(TRUE));
  EXPECT_EQ(Get(KEY_IERD), static_cast<U32>(FALSE));
  EXPECT_EQ(Get(KEY_SEND), static_cast<U32>(TRUE));
  EXPECT_EQ(Get(KEY_ITMC), 0u);
  char ac[ETH_NAME_LENGTH + 1];
  T_ETHERNET_vGetUnitName(ac, THIS_UNIT_NAME);
  EXPECT_STREQ(ac, "000165034660");
  EXPECT_TRUE(test_wait::bUntil([] { return T_ETHERNET_u32SourceCount(ETH_TAB_2D) == 0; }, 10000));
  // This unit's own sources, known by the derived hardware address, carry its name.
  EXPECT_TRUE(test_wait::bUntil(
      [] {
        T_ETHERNET_vAddNetSource("peer name", 3, 1, 1, 0xA51234, SONAR_SOURCE_2D, FALSE);
        NETSOURCE_ITEM s{};
        return T_ETHERNET_bSourceAt(ETH_TAB_2D, 0, &s) && std::string(s.sourceName) == "000165034660";
      },
      10000));
  EXPECT_EQ(T_ETHERNET_u32SourceCount(ETH_TAB_2D), 1u);
  // The address editor's save: a static setup.
  auto* pSave = static_cast<MSG_SAVE_IP_SETUP*>(H_MEMORY_pvMalloc(sizeof(MSG_SAVE_IP_SETUP)));
  *pSave = {};
  pSave->header.Cmd = CMD_ID_SAVE_IP_SETUP;
  Set(KEY_SIPD, FALSE);
  strcpy(pSave->sIPAddress, "10.0.0.5");
  strcpy(pSave->sSubnetMask, "255.255.255.0");
  strcpy(pSave->sDefaultGateway, "10.0.0.1");
  ASSERT_EQ(L_MBOX_Send(M_ETHERNET, pSave, 3, 0), lsSUCCESS);
  ASSERT_TRUE(test_wait::bUntil([&] { return File().find("address 10.0.0.5") != std::string::npos; }, 10000));
  EXPECT_NE(File().find("\tnetmask 255.255.255.0\n\tgateway 10.0.0.1\n\thwaddress ether " + Hardware()),
            std::string::npos);
  // An event through the mailbox.
  auto* pEvent = static_cast<MSG_ETHERNET_EVENT*>(H_MEMORY_pvMalloc(sizeof(MSG_ETHERNET_EVENT)));
  *pEvent = {};
  pEvent->header.Cmd = CMD_ID_ETHERNET_EVENT;
  pEvent->eEvent = ETHERNET_EVENT_ADDRESS_READY;
  ASSERT_EQ(L_MBOX_Send(M_ETHERNET, pEvent, 3, 0), lsSUCCESS);
  EXPECT_TRUE(test_wait::bUntil([] { return Get(KEY_IERD) == TRUE; }, 10000));
}

// What the task hands the menu task, by command: the Network tab and its
// items registered or taken away.
struct MENU_MAIL {
  U32 u32TabsAdded = 0, u32TabsRemoved = 0;
  void Take() {
    while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_MENU))) {
      if (p->Cmd == CMD_ID_REGISTER_MENU_TAB) ++u32TabsAdded;
      if (p->Cmd == CMD_ID_UNREGISTER_MENU_TAB) ++u32TabsRemoved;
      H_MEMORY_vDumpMail(&p->msghdr);
    }
  }
};

void vSendKey(CURSOR_POSITION eCursor, U32 u32Key = KEYMASK_CURSOR) {
  auto* p = static_cast<MSG_KEY_CHANGE*>(H_MEMORY_pvMalloc(sizeof(MSG_KEY_CHANGE)));
  *p = {};
  p->header.Cmd = CMD_ID_KEY_CHANGE;
  p->key = u32Key;
  p->state = KEY_DOWN;
  p->count = 1;
  p->cursor = eCursor;
  ASSERT_EQ(L_MBOX_Send(M_ETHERNET, p, 3, 0), lsSUCCESS);
}

void vSendCommand(U32 u32Cmd, U32 u32Event = 0) {
  auto* p = static_cast<MSG_ETHERNET_EVENT*>(H_MEMORY_pvMalloc(sizeof(MSG_ETHERNET_EVENT)));
  *p = {};
  p->header.Cmd = static_cast<CMD_ID>(u32Cmd);
  p->eEvent = static_cast<ETHERNET_EVENT>(u32Event);
  ASSERT_EQ(L_MBOX_Send(M_ETHERNET, p, 3, 0), lsSUCCESS);
}

// The Network tab is offered from the first address readiness on (once, not
// at a repeated readiness), and taken away by a defaults pass without an
// address; the keys of the source screen reach it through the task's
// mailbox; a reset to defaults closes the screen, and the next readiness
// offers the tab again.
TEST_F(Ethernet, NetworkMenusFollowReadinessKeysAndDefaults) {
  ASSERT_TRUE(TEST_bResetUnit());
  Set(KEY_SMAC, 0x000111);
  Set(KEY_TMNU, M_MENU);
  while (void* p = L_MBOX_Receive(M_MENU)) H_MEMORY_vDumpMail(static_cast<RTXCMSG*>(p));
  ASSERT_EQ(setenv("TOLVEX_NET_IF", "tvnone0", 1), 0);
  (void)L_MBOX_DefineSema(M_ETHERNET, SEMA_MBOX_ETHERNET);
  ASSERT_EQ(L_TASK_Start(ETHERNETTASK), lsSUCCESS);
  (void)L_SEMA_Signal(SEMA_TEMP_INIT);
  MENU_MAIL mail;
  ASSERT_TRUE(test_wait::WaitFor([&] { mail.Take(); return mail.u32TabsRemoved == 1; }));
  EXPECT_EQ(mail.u32TabsAdded, 0u) << "no address yet";

  vSendCommand(CMD_ID_ETHERNET_EVENT, ETHERNET_EVENT_ADDRESS_READY);
  ASSERT_TRUE(test_wait::WaitFor([&] { mail.Take(); return mail.u32TabsAdded == 1; }));
  vSendCommand(CMD_ID_ETHERNET_EVENT, ETHERNET_EVENT_ADDRESS_DOWN);
  vSendCommand(CMD_ID_ETHERNET_EVENT, ETHERNET_EVENT_ADDRESS_READY);
  ASSERT_TRUE(test_wait::WaitFor([] { return Get(KEY_IERD) == TRUE; }));

  // The source screen, opened from the menu, moves by the keys the task takes.
  T_ETHERNET_vAddNetSource("BOW", 3, 1, 1, 0x0000C3, SONAR_SOURCE_2D, FALSE);
  T_ETHERNET_vNetworkSourceSetup();
  vSendKey(CURSOR_EAST);
  vSendKey(CURSOR_SOUTH);
  vSendKey(CURSOR_EAST);
  EXPECT_TRUE(test_wait::WaitFor([] { return Get(KEY_SN2D) == 0x0000C3u; })) << "BOW chosen by keys";
  EXPECT_EQ(T_ETHERNET_sMenuView().activeTab, ETH_TAB_2D);
  EXPECT_EQ(T_ETHERNET_sMenuView().eEthMenuState, NET_SOURCE_SELECT);
  EXPECT_TRUE(T_ETHERNET_sMenuView().bKeysRegistered);

  // A reset to defaults: no screen, Status tab, keys given back, lists
  // emptied; the interface here has no address, so the tab goes until the
  // next readiness.
  vSendCommand(CMD_ID_RESET_POS);
  EXPECT_TRUE(test_wait::WaitFor([&] { mail.Take(); return mail.u32TabsRemoved == 2; })) << mail.u32TabsRemoved;
  const ETH_MENU_VIEW v = T_ETHERNET_sMenuView();
  EXPECT_EQ(v.eEthMenuState, ETH_MENU_NONE);
  EXPECT_EQ(v.activeTab, ETH_TAB_STATUS);
  EXPECT_FALSE(v.bKeysRegistered);
  EXPECT_EQ(T_ETHERNET_psFindItem(ETH_TAB_2D, 0x0000C3, 1), nullptr);
  vSendCommand(CMD_ID_ETHERNET_EVENT, ETHERNET_EVENT_ADDRESS_DOWN);
  vSendCommand(CMD_ID_ETHERNET_EVENT, ETHERNET_EVENT_ADDRESS_READY);
  EXPECT_TRUE(test_wait::WaitFor([&] { mail.Take(); return mail.u32TabsAdded == 2; })) << mail.u32TabsAdded;
  EXPECT_EQ(mail.u32TabsRemoved, 2u) << "once per defaults pass without an address";
  ASSERT_EQ(unsetenv("TOLVEX_NET_IF"), 0);
}

// The address of "eth0", else of its link-local alias, through the host
// interface layer.
TEST_F(Ethernet, AddressTextOfTheInterfaceOrItsAlias) {
  char ac[ETH_ADDRESS_TEXT];
  ASSERT_EQ(setenv("TOLVEX_NET_ADDR", "169.254.12.34", 1), 0);
  EXPECT_TRUE(T_ETHERNET_vGetIPAddress(ac));
  EXPECT_STREQ(ac, "169.254.12.34");
  ASSERT_EQ(unsetenv("TOLVEX_NET_ADDR"), 0);
  ASSERT_EQ(setenv("TOLVEX_NET_IF", "lo", 1), 0);
  EXPECT_TRUE(T_ETHERNET_vGetIPAddress(ac));
  EXPECT_STREQ(ac, "127.0.0.1");
  ASSERT_EQ(setenv("TOLVEX_NET_IF", "tvnone0", 1), 0);
  EXPECT_FALSE(T_ETHERNET_vGetIPAddress(ac));
  EXPECT_STREQ(ac, "");
}

// ---- a unit in a namespace: readiness and interface follow link and address ----

constexpr const char* UNIT_FILTER = "EthernetUnit.DISABLED_Unit";

TEST(EthernetUnit, DISABLED_Unit) {
  ASSERT_NE(getenv("TOLVEX_UNIT_ROLE"), nullptr);
  opt_nolog = TRUE;
  (void)L_MBOX_DefineSema(M_ETHERNET, SEMA_MBOX_ETHERNET);
  ASSERT_EQ(L_TASK_Start(ETHERNETTASK), lsSUCCESS);
  (void)L_SEMA_Signal(SEMA_TEMP_INIT);
  printf("UNIT READY\n");
  fflush(stdout);
  char acLine[256];
  while (fgets(acLine, sizeof acLine, stdin) != nullptr) {
    const std::string sCmd(acLine, strcspn(acLine, " \n"));
    if (sCmd == "STATUS") {
      printf("UNIT STATUS ierd=%u ieif=%u ready=%d\n", Get(KEY_IERD), Get(KEY_IEIF),
             T_ETHERNET_bIsAddressReady() ? 1 : 0);
    } else {
      printf("UNIT %s\n", sCmd.c_str());
    }
    fflush(stdout);
  }
}

TEST(EthernetNamespaces, ReadinessAndInterfaceFollowLinkAndAddress) {
  using namespace netns_fixture;
  NETWORK net(1, 72);
  if (!net.bUp) GTEST_SKIP() << "no network namespaces here";
  const std::string& sNs = net.asUnit[0];
  UNIT unit(sNs, "unit", UNIT_FILTER);
  ASSERT_NE(unit.Line("UNIT READY"), "") << unit.sSeen;
  const struct {
    const char* pcWhat;
    std::string sCommand;  // run outside the unit, "" for none
    U32 u32Ierd, u32Ieif;
  } aSteps[] = {
      {"up with an address", "", TRUE, TRUE},
      {"link down", "ip -n " + sNs + " link set eth0 down", FALSE, FALSE},
      {"link up again, the address kept", "ip -n " + sNs + " link set eth0 up", TRUE, TRUE},
      {"address removed", "ip -n " + sNs + " addr flush dev eth0", FALSE, TRUE},
      {"address given again", "ip -n " + sNs + " addr add " + net.asAddress[0] + "/24 dev eth0", TRUE, TRUE},
  };
  for (const auto& s : aSteps) {
    SCOPED_TRACE(s.pcWhat);
    if (!s.sCommand.empty()) {
      ASSERT_TRUE(bRun(s.sCommand)) << s.sCommand;
    }
    const FIELDS f = unit.WaitStatus(
        [&](const FIELDS& st) { return U(st, "ierd") == s.u32Ierd && U(st, "ieif") == s.u32Ieif; });
    EXPECT_EQ(U(f, "ierd"), s.u32Ierd);
    EXPECT_EQ(U(f, "ieif"), s.u32Ieif);
    EXPECT_EQ(U(f, "ready"), s.u32Ierd);
  }
}

}  // namespace
