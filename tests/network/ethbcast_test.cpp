// The NMEA 2000 broadcast receiver: datagram checks as a table, items and the
// heartbeat reaching the data sources, the choice among NMEA 2000 GPS sources
// on a stepped clock, simulated rows, the task on a loopback socket and in
// network namespaces (a sender broadcasting from a second namespace), and the
// table's lock beside the network and source-list locks.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>
#include <string>
#include <vector>

#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/g_cmd_id.h"
#include "generated/g_semaphores.h"
#include "generated/g_mailboxes.h"
#include "generated/g_tasks.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_network.h"
#include "instruments/u_nmea_adaptor.h"
#include "n2k/nmea2k_source_standin.h"
#include "n2k_datagram.h"
#include "netns_fixture.h"
#include "network/t_ethbcast.h"
#include "network/t_ethernet_sources.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/l_mbox.h"
#include "runtime/h_memory.h"
#include "runtime/l_options.h"
#include "runtime/l_task.h"
#include "runtime/system_state.h"
#include "runtime/u_crc16.h"
#include "test_mail.h"
#include "test_settings.h"
#include "test_support.h"
#include "test_wait.h"

namespace {

using n2k_datagram::DATAGRAM;
using n2k_datagram::FloatBits;
using n2k_datagram::Item;
using n2k_datagram::Position;
using n2k_datagram::Source;

constexpr U32 LAT = 129, LON = 130;

ETH_ITEM_CHECK Feed(const DATAGRAM& d, U32 u32Length = 96) { return T_ETHBCAST_eHandleDatagram(d.data(), u32Length); }

std::atomic<U32> s_u32Clock{100000};
U32 u32Clock() { return s_u32Clock.load(); }

std::vector<NMEA2K_STANDIN_ITEM> Items() {
  std::vector<NMEA2K_STANDIN_ITEM> v;
  const U32 n = NMEA2kSource_u32StandInItems();
  for (U32 i = n > NMEA2K_STANDIN_ITEMS ? n - NMEA2K_STANDIN_ITEMS : 0; i < n; ++i) {
    NMEA2K_STANDIN_ITEM it{};
    if (NMEA2kSource_bStandInItem(i, &it)) v.push_back(it);
  }
  return v;
}

class Ethbcast : public ::testing::Test {
 protected:
  void SetUp() override {
    T_ETHBCAST_vTestReset();
    NMEA2kSource_vStandInReset();
    T_ETHERNET_vSourcesTestReset();
    U_NMEA_Adaptor_vReset();
    s_u32Clock = 100000;
    T_ETHBCAST_vSetClock(u32Clock);
  }
  void TearDown() override {
    T_ETHERNET_vSetAddressReady(FALSE);
    U_NMEA_Adaptor_vReset();
  }
};

// ---- the datagram ----

TEST(EthbcastCrc, ShiftedInFormOfPolynomial1021) {
  U16 u16 = 0xFFFF;
  U_CRC16_vCrc16(&u16, reinterpret_cast<const U8*>("abc"), 3, TRUE);
  EXPECT_EQ(u16, 0x1EE4);
  // The register shifts bytes in: 1 then two zero bytes gives the table's T[1].
  const U8 au8[3] = {1, 0, 0};
  u16 = 0;
  U_CRC16_vCrc16(&u16, au8, 1, TRUE);
  EXPECT_EQ(u16, 0x0001);
  U_CRC16_vCrc16(&u16, au8 + 1, 2, FALSE);
  EXPECT_EQ(u16, 0x1021);
}

TEST(EthbcastDecode, ChecksAsTable) {
  const std::string sGps = Source("GPS", 1000);
  struct CASE {
    const char* pcName;
    DATAGRAM d;
    U32 u32Length;
    ETH_ITEM_CHECK e;
  };
  auto Changed = [](DATAGRAM d, size_t nAt, U8 u8, bool bSeal) {
    d[nAt] = u8;
    if (bSeal) n2k_datagram::Seal(d);
    return d;
  };
  auto Le = [](DATAGRAM d, size_t nAt, U32 u32, size_t nBytes) {
    n2k_datagram::PutLe(d, nAt, u32, nBytes);
    n2k_datagram::Seal(d);
    return d;
  };
  const DATAGRAM good = Item(8, D_FLOAT, FloatBits(12.5f), "Depth");
  const float fNan = std::numeric_limits<float>::quiet_NaN(), fInf = std::numeric_limits<float>::infinity();
  const CASE aCases[] = {
      {"accepted", good, 96, ETH_ITEM_OK},
      {"95 bytes", good, 95, ETH_ITEM_BAD_SIZE},
      {"28 bytes", good, 28, ETH_ITEM_BAD_SIZE},
      {"92 bytes, a multiple of 4", good, 92, ETH_ITEM_BAD_SIZE},
      {"start tag", Changed(good, 0, 0x84, true), 96, ETH_ITEM_BAD_TAG},
      {"end tag", Changed(good, 95, 0x46, true), 96, ETH_ITEM_BAD_TAG},
      {"crc field", Changed(good, 4, static_cast<U8>(good[4] ^ 1), false), 96, ETH_ITEM_BAD_CRC},
      {"version 2", Changed(good, 8, 2, true), 96, ETH_ITEM_BAD_VERSION},
      {"len 85", Le(good, 6, 85, 2), 96, ETH_ITEM_BAD_LEN},
      {"data id 333", Item(333, D_UNSIGNED32, 0xAA55A55A, "GW"), 96, ETH_ITEM_OK},
      {"data id 334", Item(334, D_UNSIGNED32, 0, "GW"), 96, ETH_ITEM_BAD_ID},
      {"data type 33", Item(8, 33, 0, "Depth"), 96, ETH_ITEM_OK},
      {"data type 34", Item(8, 34, 0, "Depth"), 96, ETH_ITEM_BAD_TYPE},
      {"latitude -90", Position(LAT, -90.0f, sGps), 96, ETH_ITEM_OK},
      {"latitude 90.5", Position(LAT, 90.5f, sGps), 96, ETH_ITEM_BAD_POSITION},
      {"latitude NaN", Position(LAT, fNan, sGps), 96, ETH_ITEM_BAD_POSITION},
      {"longitude 180", Position(LON, 180.0f, sGps), 96, ETH_ITEM_OK},
      {"longitude -181", Position(LON, -181.0f, sGps), 96, ETH_ITEM_BAD_POSITION},
      {"longitude infinite", Position(LON, fInf, sGps), 96, ETH_ITEM_BAD_POSITION},
      {"other item NaN", Item(8, D_FLOAT, FloatBits(fNan), "Depth"), 96, ETH_ITEM_OK},
  };
  for (const CASE& c : aCases) {
    ETH_DATA_ITEM item{};
    EXPECT_EQ(U_ETHBCAST_eDecode(c.d.data(), c.u32Length, &item), c.e) << c.pcName;
  }
  // Any byte that the CRC covers, changed, drops the datagram.
  for (size_t i = ETH_ITEM_CRC_OFFSET; i < ETH_ITEM_CRC_OFFSET + ETH_ITEM_CRC_LEN; ++i) {
    ETH_DATA_ITEM item{};
    const DATAGRAM d = Changed(good, i, static_cast<U8>(good[i] ^ 0x10), false);
    EXPECT_EQ(U_ETHBCAST_eDecode(d.data(), 96, &item), ETH_ITEM_BAD_CRC) << "byte " << i;
  }
}

TEST(EthbcastDecode, FieldsAndUnterminatedSourceText) {
  const std::string s64(64, 'x');
  DATAGRAM d = Item(146, D_UNSIGNED32, 0x01020304, s64);
  n2k_datagram::PutLe(d, 16, 77, 4);
  d[9] = 5;
  d[10] = 6;
  n2k_datagram::Seal(d);
  ETH_DATA_ITEM item{};
  ASSERT_EQ(U_ETHBCAST_eDecode(d.data(), 96, &item), ETH_ITEM_OK);
  EXPECT_EQ(item.u32DataId, 146u);
  EXPECT_EQ(item.eDataType, D_UNSIGNED32);
  EXPECT_EQ(item.u32Value, 0x01020304u);
  EXPECT_EQ(item.u32Sequence, 77u);
  EXPECT_EQ(item.u32Ip, 0x0A000001u);
  EXPECT_EQ(item.u8PacketType, 5);
  EXPECT_EQ(item.u8SourceType, 6);
  EXPECT_EQ(std::string(item.acSourceInfo), s64);
}

TEST(EthbcastDecode, SerialOfSourceText) {
  const struct {
    std::string s;
    U32 u32;
  } aCases[] = {
      {"GPS\nMaker,Model,Instance 0\n1000", 1000},
      {"GPS\nMaker,Model,Instance 0\n2000 rev B", 2000},
      {"GPS\nMaker,Model,Instance 0", 0},
      {"GPS\nMaker\nSN 12", 0},
      {"GPS\nM\n4294967295", 4294967295u},
      {"GPS\nM\n4294967296", 0},
      {"", 0},
  };
  for (const auto& c : aCases) EXPECT_EQ(U_ETHBCAST_u32Serial(c.s.c_str()), c.u32) << c.s;
  // A text of 64 bytes without its NUL is read no further than 64 bytes.
  char ac[80];
  memset(ac, '7', sizeof ac);
  memcpy(ac, "A\nB\n", 4);
  ac[64] = 'Z';
  EXPECT_EQ(U_ETHBCAST_u32Serial(ac), 0u);  // 60 digits: beyond a serial
  memcpy(ac + 4, "123", 3);
  ac[7] = '\0';
  EXPECT_EQ(U_ETHBCAST_u32Serial(ac), 123u);
}

// ---- items ----

TEST_F(Ethbcast, ItemsAndHeartbeatReachTheDataSources) {
  ASSERT_EQ(Feed(Item(333, D_UNSIGNED32, 0xAA55A55A, "GW")), ETH_ITEM_OK);
  EXPECT_EQ(NMEA2kSource_u32StandInHeartbeats(), 1u);
  EXPECT_EQ(NMEA2kSource_u32StandInItems(), 0u);
  EXPECT_EQ(NMEA2kSource_u32StandInRefreshes(), 0u);
  ASSERT_EQ(Feed(Item(8, D_FLOAT, FloatBits(12.5f), "Depth A")), ETH_ITEM_OK);
  ASSERT_EQ(Feed(Item(8, D_FLOAT, FloatBits(3.0f), "Depth B")), ETH_ITEM_OK);
  ASSERT_EQ(Feed(Item(154, D_UNSIGNED32, 3600, "Depth A")), ETH_ITEM_OK);
  ASSERT_EQ(Feed(Item(334, D_UNSIGNED32, 1, "Depth A")), ETH_ITEM_BAD_ID);
  const auto v = Items();
  ASSERT_EQ(v.size(), 3u);
  EXPECT_EQ(v[0].dataId, 8u);
  EXPECT_EQ(v[0].dataType, D_FLOAT);
  EXPECT_EQ(v[0].u32Value, FloatBits(12.5f));
  EXPECT_EQ(v[1].u32Index, 2u);  // a second source of the same category
  EXPECT_EQ(v[2].u32Value, 3600u);
  EXPECT_EQ(v[2].dataType, D_UNSIGNED32);
  EXPECT_EQ(NMEA2kSource_u32StandInRefreshes(), 3u);
  EXPECT_EQ(T_ETHBCAST_u32Dropped(ETH_ITEM_BAD_ID), 1u);
  // Not a GPS item: no GPS source appears.
  EXPECT_EQ(T_ETHBCAST_u32GpsSources(), 0u);
}

// ---- GPS sources ----

struct GPS_STEP {
  U32 u32AtMs;           // clock after the start
  const char* pcSource;  // "A", "B", ... a source of that serial
  U32 u32DataId;
  float fValue;
};
struct GPS_CASE {
  const char* pcName;
  std::vector<std::pair<const char*, U32>> aSerials;  // source name and serial
  std::vector<GPS_STEP> aSteps;
  const char* pcChosen;  // "" none
  std::string sAvailable;  // one letter per table entry: 1 available, 0 lost
  const char* pcGrey;  // per slot from 1, as the GPS list shows it: 1 greyed, 0 shown
};

std::string SourceOf(const GPS_CASE& c, const char* pcName) {
  for (const auto& [pc, u32] : c.aSerials) {
    if (std::string(pc) == pcName) return Source(pc, u32);
  }
  return Source(pcName, 0);
}

TEST_F(Ethbcast, GpsSwitchingAsTable) {
  const std::vector<GPS_CASE> aCases = {
      {"larger serial chosen", {{"A", 1000}, {"B", 2000}}, {{0, "A", LAT, 10}, {10, "B", LAT, 11}}, "B", "11", "00"},
      {"tie keeps the first", {{"A", 1500}, {"B", 1500}}, {{0, "A", LAT, 10}, {10, "B", LAT, 11}}, "A", "11", "00"},
      {"larger serial first stays", {{"A", 2000}, {"B", 1000}}, {{0, "A", LAT, 10}, {10, "B", LAT, 11}}, "A", "11",
       "00"},
      {"silent 5001 ms: lost and greyed, choice falls to the other",
       {{"A", 1000}, {"B", 2000}},
       {{0, "A", LAT, 10}, {0, "B", LAT, 11}, {3000, "A", LAT, 10}, {5001, "A", LAT, 10}},
       "A",
       "10",
       "01"},
      {"silent exactly 5000 ms: still there",
       {{"A", 1000}, {"B", 2000}},
       {{0, "A", LAT, 10}, {0, "B", LAT, 11}, {5000, "A", LAT, 10}},
       "B",
       "11",
       "00"},
      {"a lost source that sends again is chosen and shown again",
       {{"A", 1000}, {"B", 2000}},
       {{0, "A", LAT, 10}, {0, "B", LAT, 11}, {6000, "A", LAT, 10}, {7000, "B", LAT, 11}},
       "B",
       "11",
       "00"},
      {"two sources lost one after the other: both greyed",
       {{"A", 1000}, {"B", 2000}, {"C", 500}},
       {{0, "A", LAT, 10}, {2000, "B", LAT, 11}, {2000, "C", LAT, 12}, {5001, "C", LAT, 12}, {7001, "C", LAT, 12}},
       "C",
       "001",
       "110"},
      {"without position items nobody is lost",
       {{"A", 1000}, {"B", 2000}},
       {{0, "A", LAT, 10}, {0, "B", LAT, 11}, {9000, "A", LON, 10}},
       "B",
       "11",
       "00"},
      {"other GPS items make a source", {{"A", 1000}}, {{0, "A", 2, 3.5f}}, "A", "1", "0"},
  };

  for (const GPS_CASE& c : aCases) {
    SetUp();
    for (const GPS_STEP& s : c.aSteps) {
      s_u32Clock = 100000 + s.u32AtMs;
      const std::string sSource = SourceOf(c, s.pcSource);
      const DATAGRAM d = s.u32DataId == LAT || s.u32DataId == LON ? Position(s.u32DataId, s.fValue, sSource)
                                                                   : Item(s.u32DataId, D_FLOAT, FloatBits(s.fValue),
                                                                          sSource);
      ASSERT_EQ(Feed(d), ETH_ITEM_OK) << c.pcName;
    }
    std::string sAvail;
    for (U32 i = 0; i < T_ETHBCAST_u32GpsSources(); ++i) {
      ETHBCAST_GPS_VIEW g{};
      ASSERT_TRUE(T_ETHBCAST_bGpsSource(i, &g));
      sAvail += g.bAvail ? '1' : '0';
    }
    EXPECT_EQ(sAvail, c.sAvailable) << c.pcName;
    char acChosen[65];
    NMEA2kSource_vStandInSelectedGPS(acChosen);
    EXPECT_EQ(std::string(acChosen), SourceOf(c, c.pcChosen)) << c.pcName;
    std::string sGrey(T_ETHERNET_u32SourceCount(ETH_TAB_GPS), '?');
    for (U32 i = 0; i < sGrey.size(); ++i) {
      NETSOURCE_ITEM s{};
      ASSERT_TRUE(T_ETHERNET_bSourceAt(ETH_TAB_GPS, i, &s));
      ASSERT_EQ(s.eModel, ETH_MODEL_NMEA2K);
      ASSERT_GE(s.eCol4Val, 1u);
      ASSERT_LE(s.eCol4Val, sGrey.size());
      sGrey[s.eCol4Val - 1] = s.bGrayed ? '1' : '0';
    }
    EXPECT_EQ(sGrey, c.pcGrey) << c.pcName;
  }
}

TEST_F(Ethbcast, PositionOnlyFromTheChosenSource) {
  const std::string sA = Source("A", 2000), sB = Source("B", 1000);
  float fLat = 0, fLon = 0;
  EXPECT_FALSE(T_ETHBCAST_bFetctNMEA2kPosition(&fLat, &fLon));
  for (const DATAGRAM& d : {Position(LAT, 48.5f, sA), Position(LON, -11.25f, sA), Position(LAT, 10.0f, sB),
                            Position(LON, 20.0f, sB)}) {
    ASSERT_EQ(Feed(d), ETH_ITEM_OK);
  }
  ASSERT_TRUE(T_ETHBCAST_bFetctNMEA2kPosition(&fLat, &fLon));
  EXPECT_FLOAT_EQ(fLat, 48.5f);
  EXPECT_FLOAT_EQ(fLon, -11.25f);
  // A position out of range is dropped, the last good one stays.
  ASSERT_EQ(Feed(Position(LAT, 95.0f, sA)), ETH_ITEM_BAD_POSITION);
  ASSERT_TRUE(T_ETHBCAST_bFetctNMEA2kPosition(&fLat, &fLon));
  EXPECT_FLOAT_EQ(fLat, 48.5f);
  // Both sources reach the data sources and keep their availability.
  EXPECT_EQ(NMEA2kSource_u32StandInItems(), 4u);
  ETHBCAST_GPS_VIEW g{};
  ASSERT_TRUE(T_ETHBCAST_bGpsSource(1, &g));
  EXPECT_TRUE(g.bAvail);
  EXPECT_EQ(g.u32Serial, 1000u);
  T_ETHBCAST_vRestoreDefault();
  EXPECT_EQ(T_ETHBCAST_u32GpsSources(), 0u);
  EXPECT_EQ(T_ETHBCAST_u8SelectedGps(), ETHBCAST_NO_GPS);
}

TEST_F(Ethbcast, EleventhGpsSourceIgnored) {
  for (U32 i = 0; i < 11; ++i) {
    ASSERT_EQ(Feed(Position(LAT, 1.0f, Source("G" + std::to_string(i), 100 + i))), ETH_ITEM_OK);
  }
  EXPECT_EQ(T_ETHBCAST_u32GpsSources(), ETHBCAST_GPS_SOURCES);
  // The largest serial of the ten kept is chosen; the eleventh never is.
  EXPECT_EQ(T_ETHBCAST_u8SelectedGps(), 9);
  // A source already in the table is not added twice.
  T_ETHBCAST_vRestoreDefault();
  T_ETHBCAST_vAddGPSinfo("X", 5, 1);
  T_ETHBCAST_vAddGPSinfo("X", 5, 1);
  EXPECT_EQ(T_ETHBCAST_u32GpsSources(), 1u);
}

// The NMEA 2000 GPS that the user chose keeps the choice over a larger
// serial, and its loss and return move the NMEA task's receiver choice.
TEST_F(Ethbcast, ChosenGpsWinsAndSetsTheReceiverChoice) {
  const std::string sA = Source("A", 1000), sB = Source("B", 2000);
  ASSERT_EQ(Feed(Position(LAT, 1.0f, sA)), ETH_ITEM_OK);
  U_NMEA_Adaptor_vUnregisterToNMEA2kView(0);
  ASSERT_TRUE(U_NMEA_Adaptor_bNMEA2kGPSSelected());
  ASSERT_EQ(Feed(Position(LAT, 2.0f, sB)), ETH_ITEM_OK);
  EXPECT_EQ(T_ETHBCAST_u8SelectedGps(), 0);
  test_settings::Set(KEY_SGPP, 0);
  s_u32Clock = 100000 + 6000;
  ASSERT_EQ(Feed(Position(LAT, 2.0f, sB)), ETH_ITEM_OK);
  EXPECT_EQ(test_settings::Get(KEY_SGPP), P_NVR);
  EXPECT_EQ(T_ETHBCAST_u8SelectedGps(), 1);
  // B is now the chosen one; A returns and does not take over.
  ASSERT_EQ(Feed(Position(LAT, 1.0f, sA)), ETH_ITEM_OK);
  EXPECT_EQ(T_ETHBCAST_u8SelectedGps(), 1);
}

// ---- simulation ----

TEST_F(Ethbcast, SimulatedRowsOnSteppedTicks) {
  test_settings::Set(KEY_CSIM, TRUE);
  EXPECT_FALSE(T_SIMULATION_bGetSimulationMode());
  struct SAMPLE {
    U32 u32Entry;
    U32 u32Tick;
    float fValue;
  };
  // Entry 1: speed through water 10 to 30 by 1 every 10 ticks; entry 56:
  // pitch between -5 and 5 from 5; entry 94: a flag every 300 ticks.
  const SAMPLE aSamples[] = {
      {1, 1, 10},    {1, 9, 10},     {1, 10, 11},    {1, 200, 30},  {1, 210, 30},  {1, 220, 29},  {1, 400, 11},
      {1, 410, 10},  {1, 420, 10},   {1, 430, 11},   {56, 10, 5},   {56, 20, 4},   {56, 110, -5}, {56, 120, -5},
      {56, 130, -4}, {94, 299, 0},   {94, 300, 1},   {94, 600, 1},  {94, 900, 0},  {94, 1200, 0}, {94, 1500, 1},
  };
  U32 u32Tick = 0;
  for (const SAMPLE& s : aSamples) {
    if (s.u32Tick < u32Tick) {
      T_SIMULATION_vClearIDMAP();
      T_ETHBCAST_vTestReset();
      test_settings::Set(KEY_CSIM, TRUE);
      u32Tick = 0;
    }
    while (u32Tick < s.u32Tick) {
      T_ETHBCAST_vSimulationTick();
      ++u32Tick;
    }
    EXPECT_FLOAT_EQ(T_ETHBCAST_fSimulationValue(s.u32Entry), s.fValue) << s.u32Entry << " at " << s.u32Tick;
  }
  EXPECT_TRUE(T_SIMULATION_bGetSimulationMode());
}

TEST_F(Ethbcast, SimulatedItemsAndGps) {
  test_settings::Set(KEY_CSIM, TRUE);
  T_ETHBCAST_vSimulationTick();
  const auto v = Items();
  // The 83 rows that move, each sent once a tick.
  ASSERT_EQ(v.size(), 83u);
  bool bLat = false, bRpm = false;
  for (const auto& it : v) {
    EXPECT_NE(it.dataId, 0u);
    EXPECT_NE(it.dataId, 333u);
    if (it.dataId == LAT) {
      bLat = true;
      EXPECT_EQ(it.u32Value, FloatBits(26.30124f));
    }
    if (it.dataId == 71) {
      EXPECT_EQ(it.dataType, D_UNSIGNED32);
    }
    if (it.dataId == 42 && it.u32Value == FloatBits(3001.0f)) bRpm = true;
  }
  EXPECT_TRUE(bLat);
  EXPECT_TRUE(bRpm);
  // The simulated GPS is the NMEA 2000 GPS and not a network GPS source.
  char ac[65];
  NMEA2kSource_vStandInSelectedGPS(ac);
  EXPECT_EQ(std::string(ac, 8), "SIMUDATA");
  EXPECT_NE(std::string(ac).find("GPS"), std::string::npos);
  EXPECT_EQ(T_ETHBCAST_u32GpsSources(), 0u);
  double dLat = 0, dLon = 0;
  T_ETHBCAST_vLastPosition(&dLat, &dLon);
  EXPECT_DOUBLE_EQ(dLat, 26.30124);
  EXPECT_DOUBLE_EQ(dLon, -78.47445);
}

// ---- the task ----

// The first nBytes of the datagram to the loopback port (an empty one with 0).
void vSend(U16 u16Port, const DATAGRAM& d, size_t nBytes = 96) {
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  sa.sin_port = htons(u16Port);
  (void)sendto(fd, d.data(), nBytes, 0, reinterpret_cast<sockaddr*>(&sa), sizeof sa);
  close(fd);
}

TEST_F(Ethbcast, TaskReceivesOnItsPort) {
  T_ETHBCAST_vSetClock(nullptr);
  T_ETHBCAST_vSetPort(0);
  test_settings::Set(KEY_CCST, STATE_NORMAL_RUN);
  T_ETHERNET_vSetAddressReady(TRUE);
  ASSERT_EQ(L_TASK_Start(ETHBCASTTASK), lsSUCCESS);
  ASSERT_TRUE(test_wait::bUntil([] { return T_ETHBCAST_u16BoundPort() != 0; }, 10000));
  EXPECT_EQ(test_settings::Get(KEY_CSIM), static_cast<U32>(FALSE));
  const U16 u16Port = T_ETHBCAST_u16BoundPort();
  DATAGRAM bad = Item(8, D_FLOAT, FloatBits(1.0f), "Depth");
  bad[50] ^= 1;
  vSend(u16Port, bad);
  // An empty datagram is dropped like any other malformed one; the socket stays open.
  vSend(u16Port, bad, 0);
  vSend(u16Port, Item(333, D_UNSIGNED32, 0xAA55A55A, "GW"));
  vSend(u16Port, Item(8, D_FLOAT, FloatBits(7.5f), "Depth"));
  ASSERT_TRUE(test_wait::bUntil([] { return NMEA2kSource_u32StandInItems() == 1; }, 10000));
  EXPECT_EQ(NMEA2kSource_u32StandInHeartbeats(), 1u);
  EXPECT_EQ(T_ETHBCAST_u32Dropped(ETH_ITEM_BAD_CRC), 1u);
  EXPECT_EQ(T_ETHBCAST_u32Dropped(ETH_ITEM_BAD_SIZE), 1u);
  EXPECT_EQ(T_ETHBCAST_u16BoundPort(), u16Port);
  EXPECT_EQ(Items()[0].u32Value, FloatBits(7.5f));
}

TEST_F(Ethbcast, TaskRetriesAPortInUse) {
  // Another socket holds the port: the task keeps trying and binds once it is free.
  const int fd = socket(AF_INET, SOCK_DGRAM, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  socklen_t n = sizeof sa;
  ASSERT_EQ(bind(fd, reinterpret_cast<sockaddr*>(&sa), sizeof sa), 0);
  ASSERT_EQ(getsockname(fd, reinterpret_cast<sockaddr*>(&sa), &n), 0);
  const U16 u16Port = ntohs(sa.sin_port);
  T_ETHBCAST_vSetPort(u16Port);
  test_settings::Set(KEY_CCST, STATE_UPDATING_CODE);
  T_ETHERNET_vSetAddressReady(TRUE);
  ASSERT_EQ(L_TASK_Start(ETHBCASTTASK), lsSUCCESS);
  ASSERT_TRUE(test_wait::bUntil([] { return T_ETHBCAST_u32BindFailures() >= 2; }, 10000));
  EXPECT_EQ(test_settings::Get(KEY_CSIM), static_cast<U32>(FALSE));
  EXPECT_EQ(T_ETHBCAST_u16BoundPort(), 0u);
  close(fd);
  ASSERT_TRUE(test_wait::bUntil([&] { return T_ETHBCAST_u16BoundPort() == u16Port; }, 10000));
  vSend(u16Port, Item(8, D_FLOAT, FloatBits(2.0f), "Depth"));
  EXPECT_TRUE(test_wait::bUntil([] { return NMEA2kSource_u32StandInItems() == 1; }, 10000));
}

TEST_F(Ethbcast, TaskSimulatesInSimulationState) {
  test_settings::Set(KEY_CCST, STATE_SIMULATION);
  ASSERT_EQ(L_TASK_Start(ETHBCASTTASK), lsSUCCESS);
  ASSERT_TRUE(test_wait::bUntil([] { return T_ETHBCAST_u32SimulationTicks() >= 2; }, 10000));
  EXPECT_EQ(test_settings::Get(KEY_CSIM), static_cast<U32>(TRUE));
  EXPECT_TRUE(T_SIMULATION_bGetSimulationMode());
  EXPECT_GE(NMEA2kSource_u32StandInItems(), 83u);
}

// The receiver busy with GPS positions while the Ethernet task's side (lock
// 82 held) and the NMEA 2000 side (lock 95 held) call into the GPS table: the
// table's lock is never held across either, so no order of locks inverts.
TEST_F(Ethbcast, TableCallsUnderNetworkAndSourceLocks) {
  // Each side runs as a task of its own: the numbered locks belong to tasks.
  std::atomic<bool> bStop{false};
  std::atomic<int> nDone{0};
  TEST_vRunAsTask(ETHBCASTTASK, [&] {
    for (U32 i = 0; !bStop; ++i) {
      const std::string s = Source("G" + std::to_string(i % 4), 1000 + i % 4);
      (void)Feed(Position(LAT, 1.0f, s));
      (void)Feed(Position(LON, 2.0f, s));
    }
    ++nDone;
  });
  TEST_vRunAsTask(ETHERNETTASK, [&] {
    while (!bStop) {
      const L_MUTEX_GUARD g82(RES_NET_DIALOG);
      T_ETHBCAST_vAddGPSinfo(Source("G1", 1001).c_str(), 1001, 2);
      T_ETHBCAST_vSwtichGPS();
      T_ETHBCAST_vRestoreDefault();
    }
    ++nDone;
  });
  TEST_vRunAsTask(ETHUPDATERTASK, [&] {
    while (!bStop) {
      const L_MUTEX_GUARD g82(RES_NET_DIALOG);
      const L_MUTEX_GUARD g95(RES_NMEASRC_MGR);
      T_ETHBCAST_vSwtichGPS();
      float fLat, fLon;
      (void)T_ETHBCAST_bFetctNMEA2kPosition(&fLat, &fLon);
    }
    ++nDone;
  });
  EXPECT_TRUE(test_wait::bUntil([] { return NMEA2kSource_u32StandInItems() > 2000; }, 20000));
  bStop = true;
  EXPECT_TRUE(test_wait::bUntil([&] { return nDone == 3; }, 20000));
}

// The receiver busy with new NMEA 2000 GPS sources, which the NMEA 2000 side
// lists after releasing its lock 95 (the lists take 82); the Ethernet task
// busy with its mailbox (texts again, its own GPS, events); a third task
// choosing the listed NMEA 2000 GPS (82, then 95 inside it) and emptying the
// lists so that the sources come again. The saved choice is one of them, so
// listing it chooses it under 82 too. Under TSan an inversion of 82 and 95
// is reported.
TEST_F(Ethbcast, ReceiverAndEthernetTaskBusyTakeLocks82Before95) {
  ASSERT_EQ(setenv("TOLVEX_NET_IF", "tvnone0", 1), 0);
  test_settings::Set(KEY_SMAC, 0x123456);
  char acSaved[ETH_NMEA2K_TEXT] = {};
  const std::string sSaved = Source("G1", 1001);
  memcpy(acSaved, sSaved.data(), sSaved.size());
  static constexpr FOURCHARID SNN[16] = {KEY_SNN0, KEY_SNN1, KEY_SNN2, KEY_SNN3, KEY_SNN4, KEY_SNN5,
                                         KEY_SNN6, KEY_SNN7, KEY_SNN8, KEY_SNN9, KEY_SNNA, KEY_SNNB,
                                         KEY_SNNC, KEY_SNND, KEY_SNNF, KEY_SNNG};
  for (U32 k = 0; k < 16; ++k) {
    U32 u32 = 0;
    memcpy(&u32, acSaved + 4 * k, 4);
    test_settings::Set(SNN[k], u32);
  }
  test_settings::Set(KEY_SGPD, TRUE);
  ASSERT_EQ(L_TASK_Start(ETHERNETTASK), lsSUCCESS);
  (void)L_SEMA_Signal(SEMA_TEMP_INIT);
  auto vSend = [](ETHERNET_EVENT e) {
    auto* p = static_cast<MSG_ETHERNET_EVENT*>(H_MEMORY_pvMalloc(sizeof(MSG_ETHERNET_EVENT)));
    *p = {};
    p->header.Cmd = CMD_ID_ETHERNET_EVENT;
    p->eEvent = e;
    if (L_MBOX_Send(M_ETHERNET, p, 3, 0) != lsSUCCESS) H_MEMORY_vFree(p);
  };
  vSend(ETHERNET_EVENT_ADDRESS_READY);
  ASSERT_TRUE(test_wait::bUntil([] { return test_settings::Get(KEY_IERD) == TRUE; }, 10000));

  std::atomic<bool> bStop{false};
  std::atomic<int> nDone{0};
  std::atomic<U32> u32Chosen{0}, u32Fed{0};
  TEST_vRunAsTask(ETHBCASTTASK, [&] {
    for (U32 i = 0; !bStop; ++i) {
      const std::string sSource = Source("G" + std::to_string(i % 6), 1000 + i % 6);
      (void)Feed(Position(LAT, 1.0f, sSource));
      ++u32Fed;
      if (i % 64 == 63) NMEA2kSource_vStandInReset();
    }
    ++nDone;
  });
  TEST_vRunAsTask(SLPCLIENTTASK, [&] {
    for (U32 i = 0; !bStop; ++i) {
      {
        const L_MUTEX_GUARD g82(RES_NET_DIALOG);
        NETSOURCE_ITEM s{};
        NETSOURCE_ITEM* p = T_ETHERNET_bSourceAt(ETH_TAB_GPS, i % 4, &s)
                                ? T_ETHERNET_psFindItem(ETH_TAB_GPS, s.id, ETH_MODEL_NMEA2K)
                                : nullptr;
        if (p != nullptr && T_ETHERNET_bSelectNetSource(ETH_TAB_GPS, p, FALSE)) ++u32Chosen;
      }
      if (i % 32 == 31) T_ETHERNET_vRemoveAllNetSources();
    }
    ++nDone;
  });
  for (U32 i = 0; i < 200; ++i) {
    test_settings::Set(KEY_SLNG, i % 2);
    test_settings::Set(KEY_GPSE, i % 2);
    vSend(i % 2 != 0 ? ETHERNET_EVENT_DHCP_UP : ETHERNET_EVENT_DHCP_DOWN);
  }
  // The chosen NMEA 2000 GPS feeds the NMEA task, which the test stands in for.
  auto vDrainNmea = [] { test_mail::Drain(M_NMEA); };
  EXPECT_TRUE(test_wait::bUntil(
      [&] {
        vDrainNmea();
        return u32Fed > 5000 && u32Chosen > 200;
      },
      30000))
      << u32Fed.load() << " fed, " << u32Chosen.load() << " chosen";
  bStop = true;
  EXPECT_TRUE(test_wait::bUntil(
      [&] {
        vDrainNmea();
        return nDone == 2;
      },
      20000))
      << nDone.load();
}

// ---- two namespaces: a gateway broadcasts to 255.255.255.255:60000 ----

constexpr const char* UNIT_FILTER = "EthbcastUnit.DISABLED_Unit";

TEST(EthbcastUnit, DISABLED_Unit) {
  const char* pcRole = getenv("TOLVEX_UNIT_ROLE");
  ASSERT_NE(pcRole, nullptr);
  const bool bReceiver = std::string(pcRole) == "receiver";
  opt_nolog = TRUE;
  if (bReceiver) {
    test_settings::Set(KEY_CCST, STATE_NORMAL_RUN);
    T_ETHERNET_vSetAddressReady(TRUE);
    ASSERT_EQ(L_TASK_Start(ETHBCASTTASK), lsSUCCESS);
    ASSERT_TRUE(test_wait::bUntil([] { return T_ETHBCAST_u16BoundPort() == ETHBCAST_PORT; }, 10000));
  }
  printf("UNIT READY\n");
  fflush(stdout);
  char acLine[256];
  while (fgets(acLine, sizeof acLine, stdin) != nullptr) {
    std::istringstream in(acLine);
    std::string sCmd;
    in >> sCmd;
    if (sCmd == "SEND") {
      // The gateway: a heartbeat, a depth, a position of one GPS and a corrupt item.
      const int fd = socket(AF_INET, SOCK_DGRAM, 0);
      const int nOn = 1;
      (void)setsockopt(fd, SOL_SOCKET, SO_BROADCAST, &nOn, sizeof nOn);
      sockaddr_in sa{};
      sa.sin_family = AF_INET;
      sa.sin_addr.s_addr = htonl(INADDR_BROADCAST);
      sa.sin_port = htons(ETHBCAST_PORT);
      const std::string sGps = Source("GPS", 4242);
      DATAGRAM bad = Item(8, D_FLOAT, FloatBits(9.0f), "Depth");
      bad[40] ^= 1;
      int nSent = 0;
      for (const DATAGRAM& d : {Item(333, D_UNSIGNED32, 0xAA55A55A, "GW"), Item(8, D_FLOAT, FloatBits(4.5f), "Depth"),
                                Position(LAT, 59.25f, sGps), Position(LON, 10.5f, sGps), bad}) {
        if (sendto(fd, d.data(), d.size(), 0, reinterpret_cast<sockaddr*>(&sa), sizeof sa) == 96) ++nSent;
      }
      close(fd);
      printf("UNIT SEND sent=%d\n", nSent);
    } else if (sCmd == "STATUS") {
      float fLat = 0, fLon = 0;
      const bool bPos = T_ETHBCAST_bFetctNMEA2kPosition(&fLat, &fLon) != FALSE;
      printf("UNIT STATUS items=%u heartbeats=%u crc=%u pos=%d lat1000=%d lon1000=%d\n",
             NMEA2kSource_u32StandInItems(), NMEA2kSource_u32StandInHeartbeats(),
             T_ETHBCAST_u32Dropped(ETH_ITEM_BAD_CRC), bPos ? 1 : 0, static_cast<int>(std::lround(fLat * 1000)),
             static_cast<int>(std::lround(fLon * 1000)));
    } else {
      printf("UNIT %s\n", sCmd.c_str());
    }
    fflush(stdout);
  }
}

TEST(EthbcastNamespaces, GatewayBroadcastReachesTheReceiver) {
  using namespace netns_fixture;
  NETWORK net(2, 70);
  if (!net.bUp) GTEST_SKIP() << "no network namespaces here";
  UNIT receiver(net.asUnit[0], "receiver", UNIT_FILTER);
  UNIT gateway(net.asUnit[1], "gateway", UNIT_FILTER);
  for (UNIT* u : {&receiver, &gateway}) ASSERT_NE(u->Line("UNIT READY"), "") << u->sSeen;
  EXPECT_EQ(U(gateway.Command("SEND"), "sent"), 5u);
  const FIELDS f = receiver.WaitStatus([](const FIELDS& s) { return U(s, "items") >= 3 && U(s, "crc") >= 1; });
  EXPECT_EQ(U(f, "items"), 3u);
  EXPECT_EQ(U(f, "heartbeats"), 1u);
  EXPECT_EQ(U(f, "crc"), 1u);
  EXPECT_EQ(U(f, "pos"), 1u);
  EXPECT_EQ(S(f, "lat1000"), 59250);
  EXPECT_EQ(S(f, "lon1000"), 10500);
}

}  // namespace
