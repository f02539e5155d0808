// Network source connections: the selector rows' states and what each step
// sends the consumer and the stream receiver, as one table; reports naming
// no row or no dialog dropped; a lost source offering another unit, whose
// Yes chooses it; the not-found check at 75 s; the client monitors' one
// time-out about 40 s after a client stops announcing itself; navigation
// sharing with the other units only. The clock is stepped.
#include <gtest/gtest.h>

#include <arpa/inet.h>

#include <string>
#include <vector>

#include "generated/g_mailboxes.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_network.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar.h"
#include "netsrc_fixture.h"
#include "network/t_ethernet.h"
#include "network/t_ethernet_sources.h"
#include "network/t_netmenu.h"
#include "network/t_netsrc.h"
#include "network/u_sudp.h"
#include "platform/t_startup.h"
#include "runtime/u_gmsg.h"
#include "test_mail.h"
#include "test_settings.h"
#include "test_support.h"

namespace {

using netsrc_fixture::Item;
using netsrc_fixture::Take;
using netsrc_fixture::UNIT;
using test_settings::Get;
using test_settings::Set;

constexpr U32 NONE = SLP_CLIENT_NO_CHOICE;
constexpr U32 ANY = 0xDEADBEEFu;
constexpr UNIT OWN{0x000111, "10.0.1.17", "HELM"};
constexpr UNIT A{0x0000A1, "10.0.0.161", "AFT"};
constexpr UNIT C{0x0000C3, "10.0.0.195", "BOW"};
// A unit named like an instance, announcing its external GPS only.
constexpr UNIT D{0x0000D4, "10.0.0.212", "aux"};
constexpr MBOX CONSUMER_OF_ROW[SLP_CLIENT_SELECTOR_ROWS] = {M_PING, M_PING,  M_PING,  M_PING, M_NMEA,
                                                             M_WTEMP, M_WTEMP, M_WTEMP, M_WTEMP};
constexpr MBOX WATCHED[] = {M_PING, M_NMEA, M_WTEMP, M_NAV, M_SUDPIN};

U32 s_u32Now = 0;
U32 Now() { return s_u32Now; }

U32 Ip(const char* pc) {
  in_addr a{};
  EXPECT_EQ(inet_pton(AF_INET, pc, &a), 1);
  return a.s_addr;
}

std::vector<std::string> Units() {
  return {Item("sonar2DStream", A, "base", 50688, "(multicastaddress=239.0.0.161)"),
          Item("sonarPKStream", A, "base", 50688, "(multicastaddress=239.2.0.161)"),
          Item("sonarOrbStream", A, "base", 50688, "(multicastaddress=239.3.0.161)"),
          Item("gpsStream", A, "base"),
          Item("gpsStream", A, "aux", 50689),
          Item("temperatureStream", A, "base"),
          Item("temperatureStream", A, "aux", 50690),
          Item("sonar2DStream", C, "base", 50688, "(multicastaddress=239.0.0.195)"),
          Item("gpsStream", C, "base"),
          Item("gpsStream", D, "base")};
}

class NetSrc : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(TEST_bResetUnit());
    T_ETHERNET_vSourcesTestReset();
    Set(KEY_ITMC, 0);
    Set(KEY_SLNG, 0);
    Set(KEY_SMAC, OWN.u32Mac);
    T_ETHERNET_vSetUnitName(OWN.pcName, THIS_UNIT_NAME, P_NORMAL);
    T_ETHERNET_vSetLocalUniqueId(OWN.u32Mac);
    T_ETHERNET_vSetAddressReady(TRUE);
    for (U32 i = 0; i < SLP_CLIENT_SELECTOR_ROWS; ++i) Set(T_SLP_CLIENT_sSelectorRow(i).u32Fcid, NONE);
    T_SLP_CLIENT_vDeriveSelectorTable();
    s_u32Now = 1000000;
    T_SLP_CLIENT_vSetConnectionClock(Now);
    for (MBOX m : WATCHED) test_mail::Drain(m);
  }
  void TearDown() override {
    netsrc_fixture::InstallDirectory({});
    for (MBOX m : WATCHED) test_mail::Drain(m);
    T_ETHERNET_vSetAddressReady(FALSE);
    g_sStartupScreen.bTransducerConnected = TRUE;
  }
  static std::vector<NETWORK_REGISTER_4DATA_MESSAGE> Registrations(MBOX m) {
    return Take<NETWORK_REGISTER_4DATA_MESSAGE>(m, CMD_ID_NETWORK_REGISTER_4DATA);
  }
  static void Report(U32 u32Cmd, U32 u32Row, U32 u32Dialog, CONNECTION_LOST_REASON eReason, const UNIT& u) {
    GMSG_ADDRESS a{};
    GMSG_vMakeSocketAddress(&a, Ip(u.pcAddress), 50688);
    if (u32Cmd == CMD_ID_NETWORK_SERVER_CONNECT_MESSAGE) {
      NETWORK_SERVER_CONNECT_MESSAGE m{};
      m.header.Cmd = static_cast<CMD_ID>(u32Cmd);
      m.sServerAddress = a;
      m.eService = static_cast<SERVICE_SEL>(u32Row);
      T_SLP_CLIENT_vConsumerReport(&m.header);
    } else if (u32Cmd == CMD_ID_NETWORK_SERVER_CONNECTION_SUCCESS_MESSAGE) {
      NETWORK_SERVER_CONNECTION_SUCCESS_MESSAGE m{};
      m.header.Cmd = static_cast<CMD_ID>(u32Cmd);
      m.sServerAddress = a;
      m.eServiceSel = static_cast<SERVICE_SEL>(u32Row);
      m.eConnectionReason = CONNECTION_SUCCESS_REG_SUCCESS;
      T_SLP_CLIENT_vConsumerReport(&m.header);
    } else {
      NETWORK_SERVER_CONNECTION_LOST_MESSAGE m{};
      m.header.Cmd = static_cast<CMD_ID>(u32Cmd);
      m.sServerAddress = a;
      m.u32SourceEnum = u32Dialog;
      m.eConnectionLostReason = eReason;
      T_SLP_CLIENT_vConsumerReport(&m.header);
    }
  }
  static S32 ShownDialogTab() {
    for (U8 t = 0; t < ETH_TAB_STATUS; ++t) {
      if (T_ETHERNET_sDialog(t).bShown) return t;
    }
    return -1;
  }
};

enum EVENT { MANAGE, CONNECT, LOST };

struct STATE_CASE {
  const char* pcName;
  U32 u32Row;
  CLIENT_STATE_TYPE eFrom;
  U32 u32FromMac;  // the choice the row acts on
  U32 u32Key;      // the key's value at the event
  bool bDirectory;
  U32 u32AdvanceMs;  // after the row entered its state
  EVENT eEvent;
  CONNECTION_LOST_REASON eReason;
  bool bLocalGps;
  CLIENT_STATE_TYPE eTo;
  int nRegisters, nLeaves;  // messages to the row's consumer
  U32 u32UserData;          // of the registration (ANY: not checked)
  int nJoins;               // stream joins asked of the receive task
  S32 s32DialogTab;         // -1: none shown
};

constexpr CLIENT_STATE_TYPE S0 = CLIENT_STATE_UNSELECTED, S1 = CLIENT_STATE_LOCAL,
                            S2 = CLIENT_STATE_REMOTE_DISCONNECTED, S3 = CLIENT_STATE_REMOTE_REGISTER,
                            S4 = CLIENT_STATE_REMOTE_CONNECTED, S5 = CLIENT_STATE_REMOTE_TIMEOUT,
                            S6 = CLIENT_STATE_REMOTE_TIMEOUT_REGISTER;
constexpr CONNECTION_LOST_REASON NO_REASON = static_cast<CONNECTION_LOST_REASON>(0);
constexpr U32 AUX = 0x01000000;

const STATE_CASE STATE_CASES[] = {
    {"another unit's 2D chosen: registration with SN2D and the stream joined", 0, S0, NONE, A.u32Mac, true, 0, MANAGE,
     NO_REASON, false, S3, 1, 0, KEY_SN2D, 1, -1},
    {"chosen unit not in the directory: waits disconnected", 0, S0, NONE, A.u32Mac, false, 0, MANAGE, NO_REASON, false,
     S2, 0, 0, ANY, 0, -1},
    {"no directory at all changes nothing further", 0, S2, A.u32Mac, A.u32Mac, false, 0, MANAGE, NO_REASON, false, S2,
     0, 0, ANY, 0, -1},
    {"registration unanswered for 5 s: back to disconnected", 0, S3, A.u32Mac, A.u32Mac, false, 5001, MANAGE,
     NO_REASON, false, S2, 0, 0, ANY, 0, -1},
    {"registration unanswered for 5 s, service listed: asked again", 0, S3, A.u32Mac, A.u32Mac, true, 5001, MANAGE,
     NO_REASON, false, S3, 1, 0, KEY_SN2D, 1, -1},
    {"registration within 5 s: waits", 0, S3, A.u32Mac, A.u32Mac, true, 4999, MANAGE, NO_REASON, false, S3, 0, 0, ANY,
     0, -1},
    {"re-registration unanswered for 5 s: timed out", 0, S6, A.u32Mac, A.u32Mac, false, 5001, MANAGE, NO_REASON,
     false, S5, 0, 0, ANY, 0, -1},
    {"timed out, service listed: registers again", 0, S5, A.u32Mac, A.u32Mac, true, 0, MANAGE, NO_REASON, false, S6, 1,
     0, KEY_SN2D, 1, -1},
    {"timed out for 60 s, not listed: disconnected", 0, S5, A.u32Mac, A.u32Mac, false, 60001, MANAGE, NO_REASON, false,
     S2, 0, 0, ANY, 0, -1},
    {"timed out under 60 s, not listed: still timed out", 0, S5, A.u32Mac, A.u32Mac, false, 59999, MANAGE, NO_REASON,
     false, S5, 0, 0, ANY, 0, -1},
    {"connect report while registering", 0, S3, A.u32Mac, A.u32Mac, true, 0, CONNECT, NO_REASON, false, S4, 0, 0, ANY,
     1, -1},
    {"connect report after a re-registration", 0, S6, A.u32Mac, A.u32Mac, true, 0, CONNECT, NO_REASON, false, S4, 0, 0,
     ANY, 1, -1},
    {"connect report while disconnected changes nothing", 0, S2, A.u32Mac, A.u32Mac, true, 0, CONNECT, NO_REASON, false,
     S2, 0, 0, ANY, 0, -1},
    {"registration failed", 0, S3, A.u32Mac, A.u32Mac, true, 0, LOST, CONNECTION_LOST_REG_FAILED, false, S5, 0, 0, ANY,
     0, -1},
    {"connected, consumer's time-out: lost dialog", 0, S4, A.u32Mac, A.u32Mac, true, 0, LOST, CONNECTION_LOST_TIMEOUT,
     false, S2, 0, 0, ANY, 0, ETH_TAB_2D},
    {"time-out while registering is ignored", 0, S3, A.u32Mac, A.u32Mac, true, 0, LOST, CONNECTION_LOST_TIMEOUT, false,
     S3, 0, 0, ANY, 0, -1},
    {"connected, disconnect: timed out with the lost dialog", 0, S4, A.u32Mac, A.u32Mac, true, 0, LOST,
     CONNECTION_LOST_DISCONNECT, false, S5, 0, 0, ANY, 0, ETH_TAB_2D},
    {"disconnect while disconnected is ignored", 0, S2, A.u32Mac, A.u32Mac, true, 0, LOST, CONNECTION_LOST_DISCONNECT,
     false, S2, 0, 0, ANY, 0, -1},
    {"GPS disconnect while this unit has a GPS: no dialog", 4, S4, A.u32Mac, A.u32Mac, true, 0, LOST,
     CONNECTION_LOST_DISCONNECT, true, S4, 0, 0, ANY, 0, -1},
    {"GPS disconnect without a GPS of this unit: lost dialog", 4, S4, A.u32Mac, A.u32Mac, true, 0, LOST,
     CONNECTION_LOST_DISCONNECT, false, S5, 0, 0, ANY, 0, ETH_TAB_GPS},
    {"not-found report: disconnected with the not-found dialog", 0, S4, A.u32Mac, A.u32Mac, true, 0, LOST,
     CONNECTION_LOST_NOT_FOUND, false, S2, 0, 0, ANY, 0, ETH_TAB_2D},
    {"connected, another unit chosen: old server left, new one asked", 0, S4, A.u32Mac, C.u32Mac, true, 0, MANAGE,
     NO_REASON, false, S3, 1, 1, KEY_SN2D, 1, -1},
    {"connected, nothing chosen: server left", 0, S4, A.u32Mac, NONE, true, 0, MANAGE, NO_REASON, false, S0, 0, 1, ANY,
     0, -1},
    {"connected, this unit chosen: server left", 0, S4, A.u32Mac, OWN.u32Mac, true, 0, MANAGE, NO_REASON, false, S1, 0,
     1, ANY, 0, -1},
    {"GPS with top byte 1: the internal receiver (instance aux)", 4, S0, NONE, AUX | A.u32Mac, true, 0, MANAGE,
     NO_REASON, false, S3, 1, 0, 1, 0, -1},
    {"GPS with top byte 1 of a unit without one: not found", 4, S0, NONE, AUX | C.u32Mac, true, 0, MANAGE, NO_REASON,
     false, S2, 0, 0, ANY, 0, -1},
    {"a unit named aux is not an aux instance", 4, S0, NONE, AUX | D.u32Mac, true, 0, MANAGE, NO_REASON, false, S2, 0, 0,
     ANY, 0, -1},
    {"temperature tab 2, auxiliary sensor", 6, S0, NONE, 0x41000000 | A.u32Mac, true, 0, MANAGE, NO_REASON, false, S3, 1,
     0, 0x41, 0, -1},
    {"rotating sonar: neither registration nor stream, but waits registered", 3, S0, NONE, A.u32Mac, true, 0, MANAGE,
     NO_REASON, false, S3, 0, 0, ANY, 0, -1},
};

TEST_F(NetSrc, StatesOfASelectorRow) {
  for (const STATE_CASE& c : STATE_CASES) {
    SCOPED_TRACE(c.pcName);
    SetUp();
    netsrc_fixture::InstallDirectory(c.bDirectory ? Units() : std::vector<std::string>{});
    const FOURCHARID fcid = T_SLP_CLIENT_sSelectorRow(c.u32Row).u32Fcid;
    Set(fcid, c.u32Key);
    T_SLP_CLIENT_vSetSelectorState(c.u32Row, c.eFrom, c.u32FromMac, c.u32FromMac == NONE ? 0 : c.u32FromMac >> 24);
    T_SLP_CLIENT_vSetLocalSourceAvailable(c.u32Row, c.bLocalGps ? TRUE : FALSE);
    s_u32Now += c.u32AdvanceMs;
    const U32 u32Row = c.u32Row;
    const U32 u32Lost = T_SLP_CLIENT_sSelectorRow(u32Row).eDialogEnumLost;
    const U32 u32NotFound = T_SLP_CLIENT_sSelectorRow(u32Row).eDialogEnumNotFound;
    switch (c.eEvent) {
      case MANAGE:
        (void)T_SLP_CLIENT_bManageNetworkConnection(static_cast<int>(u32Row));
        break;
      case CONNECT:
        Report(CMD_ID_NETWORK_SERVER_CONNECT_MESSAGE, u32Row, 0, NO_REASON, A);
        break;
      case LOST:
        Report(CMD_ID_NETWORK_SERVER_CONNECTION_LOST_MESSAGE, u32Row,
               c.eReason == CONNECTION_LOST_NOT_FOUND ? u32NotFound : u32Lost, c.eReason, A);
        break;
    }
    EXPECT_EQ(T_SLP_CLIENT_sSelectorRow(u32Row).eClientState, c.eTo);
    int nRegisters = 0, nLeaves = 0;
    U32 u32UserData = ANY;
    for (const auto& m : Registrations(CONSUMER_OF_ROW[u32Row])) {
      if (m.bRegister) {
        ++nRegisters;
        u32UserData = m.userData;
      } else {
        ++nLeaves;
      }
    }
    EXPECT_EQ(nRegisters, c.nRegisters);
    EXPECT_EQ(nLeaves, c.nLeaves);
    if (c.u32UserData != ANY) {
      EXPECT_EQ(u32UserData, c.u32UserData);
    }
    int nJoins = 0;
    for (const auto& m : Take<MSG_SUDP_IN_REGISTER>(M_SUDPIN, CMD_ID_SUDP_IN_REGISTER)) nJoins += m.doRegister;
    EXPECT_EQ(nJoins, c.nJoins);
    EXPECT_EQ(ShownDialogTab(), c.s32DialogTab);
  }
}

TEST_F(NetSrc, ChosenServerRegistrationAndStream) {
  netsrc_fixture::InstallDirectory(Units());
  Set(KEY_SN2D, A.u32Mac);
  ASSERT_TRUE(T_SLP_CLIENT_bManageNetworkConnection(0));
  const auto regs = Registrations(M_PING);
  ASSERT_EQ(regs.size(), 1u);
  EXPECT_EQ(regs[0].ip, Ip(A.pcAddress));
  EXPECT_EQ(regs[0].port, 50688u);
  EXPECT_EQ(regs[0].userData, static_cast<U32>(KEY_SN2D));
  const auto streams = Take<MSG_SUDP_IN_REGISTER>(M_SUDPIN, CMD_ID_SUDP_IN_REGISTER);
  ASSERT_EQ(streams.size(), 2u) << "the old membership is left before the join";
  EXPECT_EQ(streams[0].doRegister, 0u);
  EXPECT_EQ(streams[1].doRegister, 1u);
  EXPECT_STREQ(streams[1].mcastAddress, "239.0.0.161");
  EXPECT_EQ(streams[1].port, 50880u);
  EXPECT_EQ(streams[1].mailBox, static_cast<U32>(M_NETPING));
  // The connect report marks the source present in the 2D list.
  T_ETHERNET_vAddNetSource(A.pcName, 3, 1, 1, A.u32Mac, SONAR_SOURCE_2D, TRUE);
  Report(CMD_ID_NETWORK_SERVER_CONNECT_MESSAGE, 0, 0, NO_REASON, A);
  NETSOURCE_ITEM e{};
  ASSERT_TRUE(T_ETHERNET_bSourceAt(ETH_TAB_2D, 0, &e));
  EXPECT_FALSE(e.bGrayed);
}

TEST_F(NetSrc, ReportsNamingNoRowOrNoDialogAreDropped) {
  const struct {
    const char* pcName;
    U32 u32Cmd, u32Row, u32Dialog;
  } aCases[] = {
      {"connect for the radar (row 9)", CMD_ID_NETWORK_SERVER_CONNECT_MESSAGE, 9, 0},
      {"connect for row 0xFFFFFFFF", CMD_ID_NETWORK_SERVER_CONNECT_MESSAGE, 0xFFFFFFFFu, 0},
      {"success for row 9", CMD_ID_NETWORK_SERVER_CONNECTION_SUCCESS_MESSAGE, 9, 0},
      {"loss naming dialog 0", CMD_ID_NETWORK_SERVER_CONNECTION_LOST_MESSAGE, 0, 0},
      {"loss naming dialog 19", CMD_ID_NETWORK_SERVER_CONNECTION_LOST_MESSAGE, 0, 19},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pcName);
    T_SLP_CLIENT_vSetSelectorState(0, S3, A.u32Mac, 0);
    const U32 u32Before = T_SLP_CLIENT_u32ReportsDropped();
    Report(c.u32Cmd, c.u32Row, c.u32Dialog, CONNECTION_LOST_NOT_FOUND, A);
    EXPECT_EQ(T_SLP_CLIENT_u32ReportsDropped(), u32Before + 1);
    EXPECT_EQ(T_SLP_CLIENT_sSelectorRow(0).eClientState, S3);
    EXPECT_EQ(ShownDialogTab(), -1);
  }
  // A dialog number outside 1 to 18 shows nothing either.
  const U32 u32Before = T_ETHERNET_u32DialogsDropped();
  T_ETHERNET_vShowDialog(static_cast<DIALOG_TYPE_ENUM>(19), NONE);
  T_ETHERNET_vShowDialog(DIA_NONE, NONE);
  EXPECT_EQ(T_ETHERNET_u32DialogsDropped(), u32Before + 2);
  EXPECT_EQ(ShownDialogTab(), -1);
}

TEST_F(NetSrc, LostSourceOffersTheOtherUnitAndYesChoosesIt) {
  netsrc_fixture::InstallDirectory(Units());
  T_ETHERNET_vAddNetSource(A.pcName, 3, 1, 1, A.u32Mac, SONAR_SOURCE_2D, FALSE);
  T_ETHERNET_vAddNetSource(C.pcName, 3, 1, 1, C.u32Mac, SONAR_SOURCE_2D, FALSE);
  ASSERT_TRUE(T_ETHERNET_bMarkChosen(ETH_TAB_2D, A.u32Mac, 1));
  Set(KEY_SN2D, A.u32Mac);
  ASSERT_TRUE(T_SLP_CLIENT_bManageNetworkConnection(0));
  Report(CMD_ID_NETWORK_SERVER_CONNECT_MESSAGE, 0, 0, NO_REASON, A);
  ASSERT_EQ(T_SLP_CLIENT_sSelectorRow(0).eClientState, S4);
  for (MBOX m : WATCHED) test_mail::Drain(m);

  // A stops: its server monitor times out.
  Report(CMD_ID_NETWORK_SERVER_CONNECTION_LOST_MESSAGE, 0, DIA_SONAR_2D_SOURCE_LOST, CONNECTION_LOST_TIMEOUT, A);
  const ETH_DIALOG_CTRL d = T_ETHERNET_sDialog(ETH_TAB_2D);
  EXPECT_TRUE(d.bShown);
  EXPECT_STREQ(d.sText1, "2D Sonar Source lost.");
  EXPECT_STREQ(d.sText2, "Switch to BOW?");
  EXPECT_EQ(d.u32UniqueID & 0xFFFFFF, C.u32Mac);
  EXPECT_EQ(T_ETHERNET_sMenuView().eNetDialogState, NET_DIALOG_SHOWN);
  NETSOURCE_ITEM e{};
  ASSERT_TRUE(T_ETHERNET_bSourceAt(ETH_TAB_2D, 0, &e));
  EXPECT_STREQ(e.sourceName, "AFT");
  EXPECT_TRUE(e.bGrayed) << "the lost unit's entry is greyed";

  // Yes (Right) chooses BOW; the next tick registers with it.
  MSG_KEY_CHANGE k{};
  k.header.Cmd = CMD_ID_KEY_CHANGE;
  k.key = KEYMASK_CURSOR;
  k.state = KEY_DOWN;
  k.count = 1;
  k.cursor = CURSOR_EAST;
  T_ETHERNET_vHandleMenuKey(&k);
  EXPECT_FALSE(T_ETHERNET_sDialog(ETH_TAB_2D).bShown);
  EXPECT_EQ(T_ETHERNET_sMenuView().eNetDialogState, NET_DIALOG_HIDDEN);
  EXPECT_EQ(Get(KEY_SN2D) & 0xFFFFFF, C.u32Mac);
  ASSERT_TRUE(T_SLP_CLIENT_bManageNetworkConnection(0));
  const auto regs = Registrations(M_PING);
  ASSERT_FALSE(regs.empty());
  EXPECT_TRUE(regs.back().bRegister);
  EXPECT_EQ(regs.back().ip, Ip(C.pcAddress));
  EXPECT_EQ(T_SLP_CLIENT_sSelectorRow(0).eClientState, S3);
}

TEST_F(NetSrc, AbsentChosenUnitShowsNotFoundAt75Seconds) {
  netsrc_fixture::InstallDirectory({Item("sonar2DStream", C, "base")});
  Set(KEY_SN2D, A.u32Mac);    // A is absent
  Set(KEY_SNGP, C.u32Mac);    // C's GPS is absent too, but its sonar is listed
  Set(KEY_SNT1, OWN.u32Mac);  // this unit, found or not, without a transducer
  g_sStartupScreen.bTransducerConnected = FALSE;
  T_SLP_CLIENT_vDeriveSelectorTable();
  s_u32Now = 74999;
  T_SLP_CLIENT_vCheckForPeersAndWarn();
  EXPECT_EQ(ShownDialogTab(), -1) << "before 75 s";
  s_u32Now = 75000;
  T_SLP_CLIENT_vCheckForPeersAndWarn();
  const ETH_DIALOG_CTRL d = T_ETHERNET_sDialog(ETH_TAB_2D);
  EXPECT_TRUE(d.bShown);
  EXPECT_STREQ(d.sText1, "2D Sonar Source not found.");
  EXPECT_EQ(T_SLP_CLIENT_sSelectorRow(0).eClientState, S2);
  EXPECT_TRUE(T_ETHERNET_sDialog(ETH_TAB_GPS).bShown);
  EXPECT_STREQ(T_ETHERNET_sDialog(ETH_TAB_GPS).sText1, "GPS Source not found.");
  EXPECT_TRUE(T_ETHERNET_sDialog(ETH_TAB_TEMP1).bShown) << "no transducer: this unit's own choice is checked";
  // Once only.
  T_ETHERNET_vDismissDialogByMessage(DIA_SONAR_2D_SOURCE_NOT_FOUND);
  s_u32Now = 80000;
  T_SLP_CLIENT_vCheckForPeersAndWarn();
  EXPECT_FALSE(T_ETHERNET_sDialog(ETH_TAB_2D).bShown);
}

TEST_F(NetSrc, ClientThatStopsAnnouncingIsReportedOnceAbout40sLater) {
  const std::vector<std::string> withClient = {Item("client", A, "base", 50700), Item("client", C, "base", 50700)};
  const std::vector<std::string> withoutA = {Item("client", C, "base", 50700)};
  U32 u32Stopped = 0;
  std::vector<U32> aReportedAt[3];
  constexpr MBOX CONSUMERS[3] = {M_PING, M_WTEMP, M_NMEA};
  for (s_u32Now = 0; s_u32Now <= 120000; s_u32Now += 1000) {
    if (s_u32Now == 10000) u32Stopped = s_u32Now;
    netsrc_fixture::InstallDirectory(s_u32Now < 10000 ? withClient : withoutA);
    T_SLP_CLIENT_vCheckForClientTimeouts();
    for (U32 i = 0; i < 3; ++i) {
      for (const auto& m : Take<MSG_GMSG_DISCONNECT>(CONSUMERS[i], CMD_ID_CLIENT_MONITOR_TIMEOUT)) {
        EXPECT_EQ(m.Address.u.Socket.u32Address, Ip(A.pcAddress));
        EXPECT_EQ(m.Address.u.Socket.u32Port, 50700u);
        aReportedAt[i].push_back(s_u32Now);
      }
    }
  }
  for (U32 i = 0; i < 3; ++i) {
    ASSERT_EQ(aReportedAt[i].size(), 1u) << "consumer " << i;
    EXPECT_GT(aReportedAt[i][0], u32Stopped + 39000);
    EXPECT_LE(aReportedAt[i][0], u32Stopped + 41000);
  }
}

TEST_F(NetSrc, ClientMonitorsWatchNineClients) {
  std::vector<std::string> items;
  static const char* const s_apcAddress[] = {"10.0.2.1", "10.0.2.2", "10.0.2.3", "10.0.2.4", "10.0.2.5",
                                             "10.0.2.6", "10.0.2.7", "10.0.2.8", "10.0.2.9", "10.0.2.10"};
  for (U32 i = 0; i < 10; ++i) items.push_back(Item("client", UNIT{0x200 + i, s_apcAddress[i], "U"}, "base", 50700));
  netsrc_fixture::InstallDirectory(items);
  T_SLP_CLIENT_vCheckForClientTimeouts();
  netsrc_fixture::InstallDirectory({});
  s_u32Now += 41000;
  T_SLP_CLIENT_vCheckForClientTimeouts();
  EXPECT_EQ(Take<MSG_GMSG_DISCONNECT>(M_PING, CMD_ID_CLIENT_MONITOR_TIMEOUT).size(), 9u);
}

TEST_F(NetSrc, NavigationSharingRegistersWithTheOtherUnitsOnly) {
  const std::vector<std::string> items = {Item("navigation", A, "base", 50701), Item("navigation", A, "aux", 50702),
                                          Item("navigation", OWN, "base", 50701),
                                          Item("navigation", C, "base", 0)};  // no sound port
  netsrc_fixture::InstallDirectory(items);
  ServiceDirectoryType* p = U_SERVICE_DIRECTORY_pObtainGobalServiceDirectory();
  ASSERT_NE(p, nullptr);
  const struct {
    const char* pcName;
    BOOLEAN bSend, bAdd, bReady;
    size_t nMessages;
  } aCases[] = {
      {"sharing on, adding", TRUE, TRUE, TRUE, 1},
      {"sharing on, removing", TRUE, FALSE, TRUE, 1},
      {"sharing on, adding while the network is down", TRUE, TRUE, FALSE, 1},
      {"sharing off", FALSE, TRUE, TRUE, 0},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pcName);
    (void)H_DATABASE_bUpdateValueBoolean(KEY_SEND, c.bSend, P_NORMAL);
    T_ETHERNET_vSetAddressReady(c.bReady);
    SLP_CLIENT_ITEMS sItems{};
    T_SLP_CLIENT_vItemsOf(p, &sItems);
    T_SLP_CLIENT_vUpdateNavigationSharing(&sItems, c.bAdd);
    const auto regs = Registrations(M_NAV);
    ASSERT_EQ(regs.size(), c.nMessages);
    if (c.nMessages == 0) continue;
    EXPECT_EQ(regs[0].bRegister, c.bAdd && c.bReady) << "a registration only while the network is up";
    EXPECT_EQ(regs[0].ip, Ip(A.pcAddress));
    EXPECT_EQ(regs[0].port, 50701u);
  }
  U_SERVICE_DIRECTORY_vReleaseGobalServiceDirectory(p);
}

}  // namespace
