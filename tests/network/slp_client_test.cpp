// The discovery task's reading of the network: peers' attribute values
// checked, the refresh's finish step turning directory changes into the
// source lists, and the queries other tasks make of the global directory.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <tuple>
#include <vector>

#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "network/service.h"
#include "network/t_ethernet_sources.h"
#include "network/t_slp_client.h"
#include "network/u_service_directory.h"
#include "runtime/h_memory.h"
#include "sonar_view/s_transducer.h"
#include "test_settings.h"

namespace {

U32 u32Ip(const char* pc) {
  in_addr a{};
  (void)inet_pton(AF_INET, pc, &a);
  return a.s_addr;
}

// A directory item as a unit announces it: the standard attributes, then the service's own.
std::string Item(const char* pcService, const char* pcInstance, const char* pcAddress, U32 u32Port,
                 const std::string& sOwn) {
  GMSG_ADDRESS a{};
  GMSG_vMakeSocketAddress(&a, u32Ip(pcAddress), u32Port);
  char ac[1024];
  EXPECT_TRUE(SERVICE_bAttributeList(pcService, pcInstance, &a, sOwn.c_str(), ac, sizeof ac));
  return ac;
}

std::string Sonar(const char* pcName, U32 u32Model, U32 u32Transducer, U32 u32Beams, const char* pcMac) {
  return "(unitname=" + std::string(pcName) + "),(unitmodel=" + std::to_string(u32Model) +
         "),(transducer=" + std::to_string(u32Transducer) + "),(transducer-beams=" + std::to_string(u32Beams) +
         "),(macaddress=" + pcMac + "),(supported-beams=3),(multicastaddress=239.0.1.1)";
}
std::string Gps(const char* pcName, const char* pcMac, U32 u32Type, U32 u32Fix) {
  return "(unitname=" + std::string(pcName) + "),(unitmodel=63),(macaddress=" + pcMac +
         "),(type=" + std::to_string(u32Type) + "),(fix=" + std::to_string(u32Fix) + ")";
}
std::string Temp(const char* pcName, const char* pcMac, U32 u32Source) {
  return "(unitname=" + std::string(pcName) + "), (unitmodel=63), (macaddress=" + pcMac +
         "), (source=" + std::to_string(u32Source) + ")";
}

ServiceDirectoryType* Directory(const std::vector<std::string>& as) {
  ServiceDirectoryType* p = U_SERVICE_DIRECTORY_pNew();
  for (const std::string& s : as) {
    auto* pc = static_cast<char*>(H_MEMORY_pvMalloc(static_cast<U32>(s.size() + 1)));
    memcpy(pc, s.c_str(), s.size() + 1);
    EXPECT_TRUE(U_SERVICE_DIRECTORY_bAddElement(p, pc));
  }
  return p;
}

struct ROW {
  std::string sName;
  U32 u32Id, u32Col3, u32Col4, u32Type;
  BOOLEAN bGrey;
  bool operator==(const ROW&) const = default;
};
std::ostream& operator<<(std::ostream& o, const ROW& r) {
  return o << r.sName << " id=" << std::hex << r.u32Id << std::dec << " c3=" << r.u32Col3 << " c4=" << r.u32Col4
            << " type=" << r.u32Type << " grey=" << static_cast<int>(r.bGrey);
}

std::vector<ROW> Rows(U8 u8Tab) {
  std::vector<ROW> a;
  NETSOURCE_ITEM it{};
  for (U32 i = 0; T_ETHERNET_bSourceAt(u8Tab, i, &it); ++i) {
    a.push_back({it.sourceName, it.id, it.eCol3Val, it.eCol4Val, it.eType, it.bGrayed});
  }
  // The lists keep their own order (by name); compared by name and id.
  std::sort(a.begin(), a.end(), [](const ROW& x, const ROW& y) { return std::tie(x.sName, x.u32Id) < std::tie(y.sName, y.u32Id); });
  return a;
}

class SlpClient : public ::testing::Test {
 protected:
  void SetUp() override {
    T_SLP_CLIENT_vTestReset();
    T_ETHERNET_vSourcesTestReset();
    (void)U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(nullptr);
  }
  void TearDown() override { (void)U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(nullptr); }
};

TEST(SlpClientAttributes, PeersValuesAreChecked) {
  struct CASE {
    const char* pcList;
    BOOLEAN bMac;
    U32 u32Mac;
    BOOLEAN bPort;
    U32 u32Port;
    BOOLEAN bAddress;
    U32 u32Transducer;
  };
  const CASE aCases[] = {
      {"(macaddress=00:1a:2b:3c:4d:5e),(port=50688),(address=10.9.1.1),(transducer=17)", TRUE, 0x3c4d5e, TRUE, 50688,
       TRUE, 17},
      {"(macaddress=00:1A:2B:3C:4D:5E),(port=1),(address=255.255.255.255),(transducer=18)", TRUE, 0x3c4d5e, TRUE, 1,
       TRUE, 18},
      {"(macaddress=00:1a:2b:3c:4d),(port=0),(address=10.9.1),(transducer=19)", FALSE, 0, FALSE, 0, FALSE, 0},
      {"(macaddress=00:1a:2b:3c:4d:5e:6f),(port=65536),(address=10.9.1.300),(transducer=-1)", FALSE, 0, FALSE, 0, FALSE,
       0},
      {"(macaddress=0g:1a:2b:3c:4d:5e),(port=5x),(address=ten),(transducer=4294967313)", FALSE, 0, FALSE, 0, FALSE, 0},
      {"(macaddress=00-1a-2b-3c-4d-5e),(port= 80),(address=),(transducer=)", FALSE, 0, FALSE, 0, FALSE, 0},
      {"(unitname=x)", FALSE, 0, FALSE, 0, FALSE, 0},
  };
  for (const CASE& c : aCases) {
    U32 u32Mac = 0, u32Port = 0, u32Address = 0;
    EXPECT_EQ(T_SLP_CLIENT_bAttributeMac(c.pcList, &u32Mac), c.bMac) << c.pcList;
    if (c.bMac) {
      EXPECT_EQ(u32Mac, c.u32Mac) << c.pcList;
    }
    EXPECT_EQ(T_SLP_CLIENT_bAttributePort(c.pcList, &u32Port), c.bPort) << c.pcList;
    if (c.bPort) {
      EXPECT_EQ(u32Port, c.u32Port) << c.pcList;
    }
    EXPECT_EQ(T_SLP_CLIENT_bAttributeAddress(c.pcList, "address", &u32Address), c.bAddress) << c.pcList;
    EXPECT_EQ(T_SLP_CLIENT_u32AttributeTransducer(c.pcList), c.u32Transducer) << c.pcList;
  }
  // Copies are cut to their buffer: a peer's long name cannot overrun it.
  char ac[ETH_NAME_LENGTH + 1];
  EXPECT_TRUE(T_SLP_CLIENT_bAttributeText("(unitname=ABCDEFGHIJKLMNOPQRSTUVWXYZ)", "unitname", ac, sizeof ac));
  EXPECT_STREQ(ac, "ABCDEFGHIJKL");
}

constexpr const char* MAC_A = "00:1a:2b:00:00:0a";
constexpr const char* MAC_C = "00:1a:2b:00:00:0c";

TEST_F(SlpClient, ListsShowTheColumnsOfEachService) {
  const U32 u32Model = S_TRANSDUCER_u32GetBeamsSupportedByModel();
  ServiceDirectoryType* p = Directory({
      Item("sonar2DStream", "base", "10.9.1.1", 50688, Sonar("Helm", 63, 17, 0x300003, MAC_A)),
      Item("sonarPKStream", "base", "10.9.1.1", 50688, Sonar("Helm", 63, 17, 0x300000, MAC_A)),
      // Side-looking from a four-beam transducer is listed as down-looking; from another it keeps its type.
      Item("sonarFKStream", "base", "10.9.1.3", 50688, Sonar("Bow", 63, 2, 0x100, MAC_C)),
      Item("sonarFKStream", "base", "10.9.1.4", 50688, Sonar("Stern", 63, 5, 0x100, "00:1a:2b:00:00:0d")),
      // No beam this model shows, and a unit of the model without sonar: not listed.
      Item("sonar2DStream", "base", "10.9.1.5", 50688, Sonar("Quiet", 63, 7, 0, "00:1a:2b:00:00:0e")),
      Item("sonar2DStream", "base", "10.9.1.6", 50688, Sonar("Box", 24, 1, 0x3, "00:1a:2b:00:00:0f")),
      Item("gpsStream", "base", "10.9.1.3", 50560, Gps("Bow", MAC_C, 0, 5)),
      Item("gpsStream", "aux", "10.9.1.3", 50560, Gps("Bow", MAC_C, 1, 4)),
      // A unit named like an instance is matched by its instance term alone.
      Item("gpsStream", "aux", "10.9.1.7", 50560, Gps("base2", "00:1a:2b:00:00:10", 1, 1)),
      Item("temperatureStream", "aux", "10.9.1.3", 50624, Temp("Bow", MAC_C, 1)),
  });
  T_SLP_CLIENT_vFinishRefresh(p);
  EXPECT_EQ(Rows(ETH_TAB_2D), (std::vector<ROW>{{"Helm", 0x00000a, 17, 0x300003 & u32Model, SONAR_SOURCE_2D, FALSE}}));
  const std::vector<ROW> aAdvanced = Rows(ETH_TAB_ADVANCED);
  ASSERT_NE(0x100 & u32Model, 0u);
  EXPECT_EQ(aAdvanced, (std::vector<ROW>{{"Bow", 0x00000c, 2, 0x100, SONAR_SOURCE_PK, FALSE},
                                         {"Helm", 0x00000a, 17, 0x300000 & u32Model, SONAR_SOURCE_PK, FALSE},
                                         {"Stern", 0x00000d, 5, 0x100, SONAR_SOURCE_FK, FALSE}}));
  EXPECT_EQ(Rows(ETH_TAB_GPS), (std::vector<ROW>{{"Bow", 0x00000c, 0, 5, GPS_SOURCE, FALSE},
                                                 {"Bow", 0x0100000c, 1, 4, GPS_SOURCE, FALSE},
                                                 {"base2", 0x01000010, 1, 1, GPS_SOURCE, FALSE}}));
  EXPECT_EQ(Rows(ETH_TAB_TEMP1), (std::vector<ROW>{{"Bow", 0x0100000c, 1, 0, TEMP_SOURCE, FALSE}}));
}

TEST_F(SlpClient, FinishStepAppliesTheDifferences) {
  const std::string sGps5 = Item("gpsStream", "base", "10.9.1.3", 50560, Gps("Bow", MAC_C, 0, 5));
  const std::string sGps4 = Item("gpsStream", "base", "10.9.1.3", 50560, Gps("Bow", MAC_C, 0, 4));
  const std::string sTemp = Item("temperatureStream", "base", "10.9.1.3", 50624, Temp("Bow", MAC_C, 0));
  const std::string sGpsA = Item("gpsStream", "base", "10.9.1.1", 50560, Gps("Helm", MAC_A, 0, 5));
  T_SLP_CLIENT_vFinishRefresh(Directory({sGpsA, sGps5, sTemp}));
  ASSERT_EQ(Rows(ETH_TAB_GPS).size(), 2u);

  // A new fix: greyed and offered again in the same step, one entry still.
  T_SLP_CLIENT_vFinishRefresh(Directory({sGpsA, sGps4, sTemp}));
  EXPECT_EQ(Rows(ETH_TAB_GPS), (std::vector<ROW>{{"Bow", 0x00000c, 0, 4, GPS_SOURCE, FALSE},
                                                 {"Helm", 0x00000a, 0, 5, GPS_SOURCE, FALSE}}));
  // An empty refresh keeps the picture: the lists and the global directory.
  T_SLP_CLIENT_vFinishRefresh(Directory({}));
  EXPECT_EQ(Rows(ETH_TAB_GPS).size(), 2u);
  ServiceDirectoryType* pGlobal = U_SERVICE_DIRECTORY_pObtainGobalServiceDirectory();
  ASSERT_NE(pGlobal, nullptr);
  EXPECT_EQ(U_SERVICE_DIRECTORY_u32GetNumberOfItems(pGlobal), 3u);
  U_SERVICE_DIRECTORY_vReleaseGobalServiceDirectory(pGlobal);
  // A unit gone: its sources greyed, the others untouched.
  T_SLP_CLIENT_vFinishRefresh(Directory({sGpsA}));
  EXPECT_EQ(Rows(ETH_TAB_GPS), (std::vector<ROW>{{"Bow", 0x00000c, 0, 4, GPS_SOURCE, TRUE},
                                                 {"Helm", 0x00000a, 0, 5, GPS_SOURCE, FALSE}}));
  EXPECT_TRUE(Rows(ETH_TAB_TEMP1).at(0).bGrey);
}

TEST(SlpClientItems, DifferenceKeepsTheOrderOfA) {
  struct CASE {
    std::vector<const char*> a, b, want;
  };
  const CASE aCases[] = {
      {{"(x=3)", "(x=1)", "(x=2)", "(x=1)"}, {"(x=2)"}, {"(x=3)", "(x=1)", "(x=1)"}},
      {{"(x=1)", "(x=2)"}, {"(x=2)", "(x=1)"}, {}},
      {{"(x=1)", "(x=2)"}, {}, {"(x=1)", "(x=2)"}},
      {{}, {"(x=1)"}, {}},
      // Exact text only: a longer or differently spaced item is another item.
      {{"(x=1)", "(x=1),(y=2)", "(x=1), (y=2)"}, {"(x=1),(y=2)"}, {"(x=1)", "(x=1), (y=2)"}},
  };
  for (const CASE& c : aCases) {
    SLP_CLIENT_ITEMS a{}, b{}, out{};
    for (const char* pc : c.a) a.apcItem[a.u32Count++] = pc;
    for (const char* pc : c.b) b.apcItem[b.u32Count++] = pc;
    T_SLP_CLIENT_vItemsDifference(&a, &b, &out);
    EXPECT_EQ(std::vector<const char*>(out.apcItem, out.apcItem + out.u32Count), c.want);
  }
}

TEST_F(SlpClient, QueriesReadTheGlobalDirectory) {
  struct CASE {
    const char* pcWhat;
    std::string sOwn;
    BOOLEAN bFound;
    const char* pcServer;
    const char* pcGroup;
    U32 u32State;
  };
  const CASE aCases[] = {
      {"normal", "(unitname=R),(unitmodel=63),(macaddress=00:1a:2b:00:00:01),(multicastaddress=239.1.1.9),"
                 "(unitState=Normal)",
       TRUE, "10.9.1.9", "239.1.1.9", 3},
      {"simulation", "(unitname=R),(multicastaddress=239.1.1.9),(unitState=Simulation)", TRUE, "10.9.1.9",
       "239.1.1.9", 4},
      {"no state", "(unitname=R),(multicastaddress=239.1.1.9)", FALSE, "10.9.1.9", "239.1.1.9", 4},
      {"a group that is no address", "(multicastaddress=239.1.1.999),(unitState=Normal)", TRUE, "10.9.1.9", "0.0.0.0",
       3},
  };
  for (const CASE& c : aCases) {
    T_SLP_CLIENT_vFinishRefresh(Directory({Item("radarMaster", "base", "10.9.1.9", 50112, c.sOwn)}));
    char acServer[16], acGroup[16];
    U32 u32State = 0;
    EXPECT_EQ(T_SLP_CLIENT_bFindRadarMasterService(acServer, acGroup, &u32State), c.bFound) << c.pcWhat;
    EXPECT_STREQ(acServer, c.pcServer) << c.pcWhat;
    EXPECT_STREQ(acGroup, c.pcGroup) << c.pcWhat;
    EXPECT_EQ(u32State, c.u32State) << c.pcWhat;
    (void)U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(nullptr);
  }
  char acServer[16], acGroup[16];
  U32 u32State = 0;
  EXPECT_FALSE(T_SLP_CLIENT_bFindRadarMasterService(acServer, acGroup, &u32State)) << "no directory";

  // The transducer of a sonar server, by its address and port: the last match; out of range reads 0.
  T_SLP_CLIENT_vFinishRefresh(Directory({
      Item("sonar2DStream", "base", "10.9.1.1", 50688, Sonar("Helm", 63, 17, 3, MAC_A)),
      Item("sonar2DStream", "base", "10.9.1.11", 50688, Sonar("Far", 63, 15, 3, MAC_C)),
      Item("sonarPKStream", "base", "10.9.1.2", 50688, Sonar("Bad", 63, 40, 3, MAC_C)),
  }));
  EXPECT_EQ(T_SLP_CLIENT_u32GetTransducerFromServerIP(u32Ip("10.9.1.1"), 50688, SERVICE_SEL_SONAR_2D), 17u);
  EXPECT_EQ(T_SLP_CLIENT_u32GetTransducerFromServerIP(u32Ip("10.9.1.11"), 50688, SERVICE_SEL_SONAR_2D), 15u);
  EXPECT_EQ(T_SLP_CLIENT_u32GetTransducerFromServerIP(u32Ip("10.9.1.1"), 50688, SERVICE_SEL_SONAR_PK), 0u);
  EXPECT_EQ(T_SLP_CLIENT_u32GetTransducerFromServerIP(u32Ip("10.9.1.2"), 50688, SERVICE_SEL_SONAR_PK), 0u);
  EXPECT_EQ(T_SLP_CLIENT_u32GetTransducerFromServerIP(u32Ip("10.9.1.1"), 50688, SERVICE_SEL_RADAR), 0u);
  EXPECT_EQ(T_SLP_CLIENT_u32GetSupportedBeams(u32Ip("10.9.1.1"), 50688, SERVICE_SEL_SONAR_2D), 3u);
}

}  // namespace
