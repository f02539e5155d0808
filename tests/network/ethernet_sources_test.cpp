// Network data sources: the sorted lists of the tabs, replacement in place,
// greying and un-greying, the temperature tabs and ITMC, side-looking
// sources in the advanced tab, NMEA 2000 GPS texts, the bound on each list,
// as a table of operations and the resulting lists.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "generated/keys/g_keys_accessories.h"
#include "generated/keys/g_keys_network.h"
#include "generated/keys/g_keys_runtime.h"
#include "network/t_ethernet_sources.h"
#include "platform/t_startup.h"
#include "sonar_view/s_transducer.h"
#include "generated/keys/g_keys_platform.h"
#include "runtime/h_database.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "test_settings.h"
#include "test_support.h"

namespace {

using test_settings::Get;
using test_settings::Set;

enum OP_KIND { ADD, ADD_SAVED, DEL, CHOOSE, N2K_STATUS, CONNECTED };

struct OP {
  OP_KIND eKind;
  const char* pcName;  // ADD: the name, or the NMEA 2000 source text (model 255)
  U32 u32Model;
  U32 u32Col3;
  U32 u32Col4;
  U32 u32Id;
  U32 u32Type;  // NET_SOURCE_TYPE; CHOOSE: the tab; CONNECTED: the tab's key
};

struct ROW {
  std::string sName;
  U32 u32Col3;
  BOOLEAN bGrey;
  BOOLEAN bSelected;
};

constexpr U32 ANY = 0xFFFFFFFFu;

struct LIST_CASE {
  const char* pcWhat;
  std::vector<OP> ops;
  U8 u8Tab;
  std::vector<ROW> rows;
  U32 u32ActiveTabs;  // bit per tab shown; ANY: not checked
  U32 u32Itmc;        // ANY: not checked
  U32 u32Refused;
};

OP Add(const char* pcName, U32 u32Id, U32 u32Type, U32 u32Col3, U32 u32Col4 = 0, U32 u32Model = 3) {
  return OP{ADD, pcName, u32Model, u32Col3, u32Col4, u32Id, u32Type};
}
OP Saved(const char* pcName, U32 u32Id, U32 u32Type, U32 u32Col3) {
  return OP{ADD_SAVED, pcName, 3, u32Col3, u32Col3, u32Id, u32Type};
}
OP Del(U32 u32Id, U32 u32Type, U32 u32Col3) { return OP{DEL, nullptr, 0, u32Col3, 0, u32Id, u32Type}; }
OP Choose(U8 u8Tab, U32 u32Id, U32 u32Col3) { return OP{CHOOSE, nullptr, 0, u32Col3, 0, u32Id, u8Tab}; }
OP N2k(const char* pcText, U32 u32DataId, U32 u32Slot) {
  return OP{ADD, pcText, ETH_MODEL_NMEA2K, u32DataId, u32Slot, 0, GPS_SOURCE};
}
OP N2kStatus(BOOLEAN bConnected, U8 u8Slot) { return OP{N2K_STATUS, nullptr, 0, bConnected, u8Slot, 0, 0}; }
OP Connected(const char (&acKey)[5], U32 u32Id) { return OP{CONNECTED, nullptr, 0, 0, 0, u32Id, MAKE_FCID(acKey)}; }

constexpr U32 TAB(U32 t) { return 1u << t; }
constexpr U32 STATUS = TAB(ETH_TAB_STATUS);

void Apply(const OP& op) {
  switch (op.eKind) {
    case ADD:
    case ADD_SAVED:
      T_ETHERNET_vAddNetSource(op.pcName, op.u32Model, op.u32Col3, op.u32Col4, op.u32Id,
                               static_cast<NET_SOURCE_TYPE>(op.u32Type), op.eKind == ADD_SAVED ? TRUE : FALSE);
      break;
    case DEL:
      T_ETHERNET_vDeleteNetSource(op.u32Id, op.u32Col3, op.u32Type);
      break;
    case CHOOSE:
      ASSERT_TRUE(T_ETHERNET_bMarkChosen(static_cast<U8>(op.u32Type), op.u32Id, op.u32Col3));
      break;
    case N2K_STATUS:
      T_ETHERNET_vHandleNMEA2kNetSourceStatus(static_cast<BOOLEAN>(op.u32Col3), static_cast<U8>(op.u32Col4));
      break;
    case CONNECTED:
      T_ETHERNET_vNetsourceConnected(op.u32Type, op.u32Id);
      break;
  }
}

// An NMEA 2000 source text: first line, model, then serial and name.
const char N2K_GOOD[ETH_NMEA2K_TEXT] = "GPS 1\nGP-330\n1234567 Mast\n";
const char N2K_OTHER[ETH_NMEA2K_TEXT] = "GPS 2\nGP-500 Long Model\n99 Helm\n";
const char N2K_ONE_LINE[ETH_NMEA2K_TEXT] = "GPS 3\nGP-330 no more lines";
// Its second newline just past the 64 bytes of a source text.
const char N2K_LATE_NEWLINE[ETH_NMEA2K_TEXT + 2] =
    "GPS4\nXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX\n";
static_assert(sizeof(N2K_LATE_NEWLINE) - 1 == ETH_NMEA2K_TEXT + 1);

const std::vector<LIST_CASE>& Cases() {
  static const std::vector<LIST_CASE> s = {
      {"names ascending: AFT before BOW",
       {Add("BOW", 0x10, SONAR_SOURCE_2D, 1, 1), Add("AFT", 0x20, SONAR_SOURCE_2D, 1, 1)},
       ETH_TAB_2D,
       {{"AFT", 1, FALSE, FALSE}, {"BOW", 1, FALSE, FALSE}},
       TAB(ETH_TAB_2D) | STATUS,
       ANY,
       0},
      {"equal names: larger transducer first",
       {Add("BOW", 0x10, SONAR_SOURCE_2D, 1, 1), Add("BOW", 0x11, SONAR_SOURCE_2D, 5, 5)},
       ETH_TAB_2D,
       {{"BOW", 5, FALSE, FALSE}, {"BOW", 1, FALSE, FALSE}},
       ANY,
       ANY,
       0},
      {"a new transducer of the same unit replaces the entry in place and keeps its choice",
       {Add("AFT", 0x20, SONAR_SOURCE_2D, 1, 1), Add("BOW", 0x10, SONAR_SOURCE_2D, 1, 1), Choose(ETH_TAB_2D, 0x10, 1),
        Add("BOW", 0x10, SONAR_SOURCE_2D, 5, 5)},
       ETH_TAB_2D,
       {{"AFT", 1, FALSE, FALSE}, {"BOW", 5, FALSE, TRUE}},
       ANY,
       ANY,
       0},
      {"ids compare on their low 24 bits",
       {Add("BOW", 0x0A000010, SONAR_SOURCE_2D, 1, 1), Add("BOW", 0x10, SONAR_SOURCE_2D, 1, 1)},
       ETH_TAB_2D,
       {{"BOW", 1, FALSE, FALSE}},
       ANY,
       ANY,
       0},
      {"a restored grey entry seen again is un-greyed, not doubled",
       {Saved("BOW", 0x10, SONAR_SOURCE_2D, 1), Add("BOW", 0x10, SONAR_SOURCE_2D, 1, 1)},
       ETH_TAB_2D,
       {{"BOW", 1, FALSE, FALSE}},
       ANY,
       ANY,
       0},
      {"a restored entry stays grey until its source is seen",
       {Saved("BOW", 0x10, SONAR_SOURCE_2D, 1)},
       ETH_TAB_2D,
       {{"BOW", 1, TRUE, FALSE}},
       TAB(ETH_TAB_2D) | STATUS,
       ANY,
       0},
      {"a lost source is greyed and comes back through its tab's key",
       {Add("BOW", 0x10, SONAR_SOURCE_2D, 1, 1), Add("AFT", 0x20, SONAR_SOURCE_2D, 1, 1),
        Del(0x10, SONAR_SOURCE_2D, 1), Del(0x20, SONAR_SOURCE_2D, 1), Connected("SN2D", 0x20)},
       ETH_TAB_2D,
       {{"AFT", 1, FALSE, FALSE}, {"BOW", 1, TRUE, FALSE}},
       ANY,
       ANY,
       0},
      {"a key of no tab changes nothing",
       {Add("BOW", 0x10, SONAR_SOURCE_2D, 1, 1), Del(0x10, SONAR_SOURCE_2D, 1), Connected("SNXX", 0x10)},
       ETH_TAB_2D,
       {{"BOW", 1, TRUE, FALSE}},
       ANY,
       ANY,
       0},
      {"the first temperature source shows tab 4",
       {Add("BOW", 0x10, TEMP_SOURCE, 0)},
       ETH_TAB_TEMP1,
       {{"BOW", 0, FALSE, FALSE}},
       TAB(4) | STATUS,
       1,
       0},
      {"a third temperature source shows tabs 4 to 6, each listing all three",
       {Add("BOW", 0x10, TEMP_SOURCE, 0), Add("BOW", 0x1000010, TEMP_SOURCE, 1), Add("AFT", 0x20, TEMP_SOURCE, 0)},
       6,
       {{"AFT", 0, FALSE, FALSE}, {"BOW", 1, FALSE, FALSE}, {"BOW", 0, FALSE, FALSE}},
       TAB(4) | TAB(5) | TAB(6) | STATUS,
       3,
       0},
      {"five temperature sources use four tabs",
       {Add("A", 0x1, TEMP_SOURCE, 0), Add("B", 0x2, TEMP_SOURCE, 0), Add("C", 0x3, TEMP_SOURCE, 0),
        Add("D", 0x4, TEMP_SOURCE, 0), Add("E", 0x5, TEMP_SOURCE, 0)},
       7,
       {{"A", 0, FALSE, FALSE}, {"B", 0, FALSE, FALSE}, {"C", 0, FALSE, FALSE}, {"D", 0, FALSE, FALSE},
        {"E", 0, FALSE, FALSE}},
       TAB(4) | TAB(5) | TAB(6) | TAB(7) | STATUS,
       4,
       0},
      {"a side-looking source is listed and greyed in the advanced tab",
       {Add("BOW", 0x10, SONAR_SOURCE_PK, 2, 2), Add("STERN", 0x30, SONAR_SOURCE_FK, 2, 2),
        Del(0x30, SONAR_SOURCE_FK, 2)},
       ETH_TAB_ADVANCED,
       {{"BOW", 2, FALSE, FALSE}, {"STERN", 2, TRUE, FALSE}},
       TAB(ETH_TAB_ADVANCED) | STATUS,
       ANY,
       0},
      {"GPS entries of one unit differ by receiver",
       {Add("BOW", 0x10, GPS_SOURCE, 0, 3), Add("BOW", 0x10, GPS_SOURCE, 1, 3)},
       ETH_TAB_GPS,
       {{"BOW", 1, FALSE, FALSE}, {"BOW", 0, FALSE, FALSE}},
       TAB(ETH_TAB_GPS) | STATUS,
       ANY,
       0},
      {"an NMEA 2000 GPS is named by its third line",
       {N2k(N2K_GOOD, 7, 2), N2k(N2K_OTHER, 7, 3)},
       ETH_TAB_GPS,
       {{"1234567 Mast", 255, FALSE, FALSE}, {"99 Helm", 255, FALSE, FALSE}},
       TAB(ETH_TAB_GPS) | STATUS,
       ANY,
       0},
      {"an NMEA 2000 text without a second newline is refused",
       {N2k(N2K_ONE_LINE, 7, 2), N2k(N2K_LATE_NEWLINE, 7, 3)},
       ETH_TAB_GPS,
       {},
       STATUS,
       ANY,
       2},
      {"an NMEA 2000 GPS revealed by no data id is ignored",
       {N2k(N2K_GOOD, 0, 2)},
       ETH_TAB_GPS,
       {},
       STATUS,
       ANY,
       0},
      {"a lost NMEA 2000 GPS is greyed, only its slot",
       {N2k(N2K_GOOD, 7, 2), N2k(N2K_OTHER, 7, 3), N2kStatus(FALSE, 2)},
       ETH_TAB_GPS,
       {{"1234567 Mast", 255, TRUE, FALSE}, {"99 Helm", 255, FALSE, FALSE}},
       ANY,
       ANY,
       0},
      {"a repeated NMEA 2000 status is ignored; 255 names every slot",
       {N2k(N2K_GOOD, 7, 2), N2k(N2K_OTHER, 7, 3), N2kStatus(FALSE, 255), N2kStatus(FALSE, 3), N2kStatus(TRUE, 2)},
       ETH_TAB_GPS,
       {{"1234567 Mast", 255, FALSE, FALSE}, {"99 Helm", 255, TRUE, FALSE}},
       ANY,
       ANY,
       0},
  };
  return s;
}

class NetSources : public ::testing::Test {
 protected:
  void SetUp() override {
    T_ETHERNET_vSourcesTestReset();
    Set(KEY_ITMC, 0);
    Set(KEY_SLNG, 0);
  }
  void TearDown() override { T_ETHERNET_vSourcesTestReset(); }
  static std::vector<NETSOURCE_ITEM> List(U8 u8Tab) {
    std::vector<NETSOURCE_ITEM> v;
    NETSOURCE_ITEM s{};
    for (U32 i = 0; T_ETHERNET_bSourceAt(u8Tab, i, &s); ++i) v.push_back(s);
    return v;
  }
  static U32 ActiveTabs() {
    U32 u32 = 0;
    for (U8 t = 0; t < ETH_SOURCE_TABS; ++t) u32 |= T_ETHERNET_bTabActive(t) ? 1u << t : 0u;
    return u32;
  }
};

TEST_F(NetSources, ListCases) {
  for (const LIST_CASE& c : Cases()) {
    SCOPED_TRACE(c.pcWhat);
    T_ETHERNET_vSourcesTestReset();
    Set(KEY_ITMC, 0);
    for (const OP& op : c.ops) Apply(op);
    const std::vector<NETSOURCE_ITEM> v = List(c.u8Tab);
    ASSERT_EQ(v.size(), c.rows.size());
    EXPECT_EQ(T_ETHERNET_u32SourceCount(c.u8Tab), c.rows.size());
    for (size_t i = 0; i < v.size(); ++i) {
      SCOPED_TRACE(i);
      EXPECT_EQ(std::string(v[i].sourceName), c.rows[i].sName);
      EXPECT_EQ(v[i].eCol3Val, c.rows[i].u32Col3);
      EXPECT_EQ(v[i].bGrayed, c.rows[i].bGrey);
      EXPECT_EQ(v[i].bSelected, c.rows[i].bSelected);
      // The links agree with the order in both directions.
      EXPECT_EQ(v[i].pPrevItem != nullptr, i > 0);
      EXPECT_EQ(v[i].pNextItem != nullptr, i + 1 < v.size());
    }
    if (c.u32ActiveTabs != ANY) {
      EXPECT_EQ(ActiveTabs(), c.u32ActiveTabs);
    }
    if (c.u32Itmc != ANY) {
      EXPECT_EQ(Get(KEY_ITMC), c.u32Itmc);
    }
    EXPECT_EQ(T_ETHERNET_u32SourcesRefused(), c.u32Refused);
  }
}

TEST_F(NetSources, TemperatureTabsKeepOwnIdsAndItmcNeverShrinks) {
  Set(KEY_ITMC, 3);
  T_ETHERNET_vAddNetSource("BOW", 3, 0, 0, 0x10, TEMP_SOURCE, FALSE);
  EXPECT_EQ(Get(KEY_ITMC), 3u);
  for (U8 t = ETH_TAB_TEMP1; t < ETH_TAB_TEMP1 + ETH_TEMP_TABS; ++t) {
    NETSOURCE_ITEM s{};
    ASSERT_TRUE(T_ETHERNET_bSourceAt(t, 0, &s));
    EXPECT_EQ(s.id, 0x10u | (static_cast<U32>(t - ETH_TAB_TEMP1) << 30));
    EXPECT_NE(T_ETHERNET_psFindItem(t, 0x10, 0), nullptr);
    EXPECT_EQ(T_ETHERNET_psFindItem(t, 0x10, 1), nullptr);
  }
}

TEST_F(NetSources, ColumnTextsAndModelNames) {
  T_ETHERNET_vAddNetSource("BOW", 5, 0, 0, 0x10, TEMP_SOURCE, FALSE);
  T_ETHERNET_vAddNetSource("BOW", 70, 1, 0, 0x1000010, TEMP_SOURCE, FALSE);
  T_ETHERNET_vAddNetSource("AFT", 71, 1, 3, 0x20, GPS_SOURCE, FALSE);
  T_ETHERNET_vAddNetSource("BOW", 200, 0, 3, 0x10, GPS_SOURCE, FALSE);
  T_ETHERNET_vAddNetSource(N2K_OTHER, ETH_MODEL_NMEA2K, 7, 3, 0, GPS_SOURCE, FALSE);
  T_ETHERNET_vAddNetSource("BOW", 5, 1, 0, 0x10, SONAR_SOURCE_2D, FALSE);
  NETSOURCE_ITEM s{};
  ASSERT_TRUE(T_ETHERNET_bSourceAt(ETH_TAB_TEMP1, 0, &s));
  EXPECT_STREQ(s.col3Str, "Aux. Temperature");
  EXPECT_STREQ(s.modelStr, T_ETHERNET_vGetModelFromEnum(70));
  ASSERT_TRUE(T_ETHERNET_bSourceAt(ETH_TAB_TEMP1, 1, &s));
  EXPECT_STREQ(s.col3Str, "Transducer");
  EXPECT_STREQ(s.col4Str, "");
  ASSERT_TRUE(T_ETHERNET_bSourceAt(ETH_TAB_GPS, 0, &s));  // "99 Helm" sorts first
  EXPECT_STREQ(s.modelStr, "GP-500 Long ");               // cut at 12 characters
  EXPECT_STREQ(s.col3Str, "NMEA2K");
  EXPECT_STREQ(s.col4Str, "Fix");
  EXPECT_EQ(s.id, 0xFF00u);
  ASSERT_TRUE(T_ETHERNET_bSourceAt(ETH_TAB_GPS, 1, &s));
  EXPECT_STREQ(s.sourceName, "AFT");
  EXPECT_STREQ(s.col3Str, "Int.");
  EXPECT_STREQ(s.modelStr, "Unknown");
  ASSERT_TRUE(T_ETHERNET_bSourceAt(ETH_TAB_GPS, 2, &s));
  EXPECT_STREQ(s.col3Str, "Ext.");
  EXPECT_STREQ(s.modelStr, "Unknown");
  EXPECT_EQ(s.eModel, NET_NAME_ENUM_UNKNOWN);
  ASSERT_TRUE(T_ETHERNET_bSourceAt(ETH_TAB_2D, 0, &s));
  EXPECT_STREQ(s.col4Str, "None");
  EXPECT_STRNE(s.col3Str, "");
  EXPECT_STRNE(T_ETHERNET_vGetModelFromEnum(0), "Unknown");
}

TEST_F(NetSources, ThisUnitsEntriesCarryItsOwnName) {
  char acOld[ETH_NAME_LENGTH + 1];
  T_ETHERNET_vGetUnitName(acOld, THIS_UNIT_NAME);
  T_ETHERNET_vSetUnitName("Helm", THIS_UNIT_NAME, P_NORMAL);
  T_ETHERNET_vSetLocalUniqueId(0x0A123456);
  T_ETHERNET_vAddNetSource("ignored", 3, 1, 1, 0x123456, SONAR_SOURCE_2D, FALSE);
  NETSOURCE_ITEM s{};
  ASSERT_TRUE(T_ETHERNET_bSourceAt(ETH_TAB_2D, 0, &s));
  EXPECT_STREQ(s.sourceName, "Helm");
  T_ETHERNET_vSetUnitName(acOld, THIS_UNIT_NAME, P_NORMAL);
}

TEST_F(NetSources, EachListIsBoundedAndTheHiddenActiveTabFallsBack) {
  for (U32 i = 0; i < ETH_SOURCES_PER_TAB + 8; ++i) {
    const std::string s = "U" + std::to_string(100 + i);
    T_ETHERNET_vAddNetSource(s.c_str(), 3, 1, 1, 0x100 + i, SONAR_SOURCE_2D, FALSE);
  }
  EXPECT_EQ(T_ETHERNET_u32SourceCount(ETH_TAB_2D), ETH_SOURCES_PER_TAB);
  EXPECT_EQ(T_ETHERNET_u32SourcesRefused(), 8u);
  // The entries stay linked in order from head to tail.
  NETSOURCE_ITEM a{}, b{};
  for (U32 i = 1; i < ETH_SOURCES_PER_TAB; ++i) {
    ASSERT_TRUE(T_ETHERNET_bSourceAt(ETH_TAB_2D, i - 1, &a));
    ASSERT_TRUE(T_ETHERNET_bSourceAt(ETH_TAB_2D, i, &b));
    EXPECT_LT(std::strcmp(a.sourceName, b.sourceName), 0);
  }
  T_ETHERNET_vSetActiveTab(ETH_TAB_2D);
  EXPECT_EQ(T_ETHERNET_u8ActiveTab(), ETH_TAB_2D);
  T_ETHERNET_vRemoveAllNetSources();
  T_ETHERNET_vUpdateNetworkSourceTabs(SONAR_SOURCE_2D);
  EXPECT_FALSE(T_ETHERNET_bTabActive(ETH_TAB_2D));
  EXPECT_EQ(T_ETHERNET_u8ActiveTab(), ETH_TAB_STATUS);
  // The freed entries serve again.
  T_ETHERNET_vAddNetSource("AFT", 3, 1, 1, 0x20, SONAR_SOURCE_2D, FALSE);
  EXPECT_EQ(T_ETHERNET_u32SourceCount(ETH_TAB_2D), 1u);
}

// Choosing, clearing, saving and restoring choices. This unit is 0x123456
// named "Helm"; its transducer is not detected, so no sonar is switched.
class NetChoices : public NetSources {
 protected:
  static constexpr U32 OWN = 0x123456;
  void SetUp() override {
    ASSERT_TRUE(TEST_bResetUnit());
    NetSources::SetUp();
    Set(KEY_SMAC, OWN);
    T_ETHERNET_vSetUnitName("Helm", THIS_UNIT_NAME, P_NORMAL);
    T_ETHERNET_vSetLocalUniqueId(OWN);
  }
  static NETSOURCE_ITEM* Find(U8 u8Tab, U32 u32Id, U32 u32Col3) { return T_ETHERNET_psFindItem(u8Tab, u32Id, u32Col3); }
  static std::string SavedName(ETH_SAVED_NAME_PREFIX e) {
    char ac[ETH_NAME_LENGTH + 1];
    T_ETHERNET_vGetUnitName(ac, e);
    return ac;
  }
};

TEST_F(NetChoices, SelectionCases) {
  const struct {
    const char* pcWhat;
    const char* pcName;
    U32 u32Model, u32Col3, u32Col4, u32Id;
    NET_SOURCE_TYPE eType;
    U8 u8Tab;
    U32 u32FindId;  // the id the entry is listed under
    std::vector<std::pair<FOURCHARID, U32>> keys;
  } aCases[] = {
      {"own 2D sonar: its transducer in YST1",
       "x", 3, 5, 5, OWN, SONAR_SOURCE_2D, ETH_TAB_2D, OWN,
       {{KEY_YST1, 5}, {KEY_SN2D, OWN}, {KEY_S0NS, 0x03050500}}},
      {"own down-looking sonar: YST2",
       "x", 3, 7, 7, OWN, SONAR_SOURCE_PK, ETH_TAB_ADVANCED, OWN,
       {{KEY_YST2, 7}, {KEY_SNPK, OWN}, {KEY_S1NS, 0x03070701}}},
      {"own external GPS: SNGP and SGPP 6",
       "x", 3, 0, 3, OWN, GPS_SOURCE, ETH_TAB_GPS, OWN,
       {{KEY_SNGP, OWN}, {KEY_SGPP, 6}, {KEY_SGPD, FALSE}, {KEY_SDNG, 0x03000305}}},
      {"another unit's GPS: SGPP 4",
       "BOW", 3, 0, 3, 0x10, GPS_SOURCE, ETH_TAB_GPS, 0x10,
       {{KEY_SNGP, 0x10}, {KEY_SGPP, 4}}},
      {"an NMEA 2000 GPS: its text in the 16 SNN keys and SGPP 10",
       N2K_GOOD, ETH_MODEL_NMEA2K, 7, 2, 0, GPS_SOURCE, ETH_TAB_GPS, 0xFF00,
       {{KEY_SNN0, 0x20535047}, {KEY_SNN1, 0x50470A31}, {KEY_SNNG, 0}, {KEY_SGPP, 10}, {KEY_SGPD, TRUE},
        {KEY_SDNG, 0xFF000208}}},
      {"a temperature tab keeps its own copy's id",
       "BOW", 3, 1, 0, 0x10, TEMP_SOURCE, 5, 0x10,
       {{KEY_SNT2, 0x40000010}, {KEY_ST2D, 0x03010004}}},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    SetUp();
    T_ETHERNET_vAddNetSource(c.pcName, c.u32Model, c.u32Col3, c.u32Col4, c.u32Id, c.eType, FALSE);
    const U32 u32Col3 = c.u32Model == ETH_MODEL_NMEA2K ? ETH_MODEL_NMEA2K : c.u32Col3;
    NETSOURCE_ITEM* p = Find(c.u8Tab, c.u32FindId, u32Col3);
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(T_ETHERNET_bSelectNetSource(c.u8Tab, p, TRUE));
    for (const auto& [id, u32] : c.keys) EXPECT_EQ(Get(id), u32) << std::hex << id;
    EXPECT_TRUE(p->bSelected);
    // Choosing it again changes nothing; the user pressing it clears it.
    EXPECT_FALSE(T_ETHERNET_bSelectNetSource(c.u8Tab, p, FALSE));
    EXPECT_TRUE(T_ETHERNET_bSelectNetSource(c.u8Tab, p, TRUE));
    EXPECT_FALSE(p->bSelected);
  }
}

TEST_F(NetChoices, PressingTheChosenOwn2DClearsItsKeys) {
  T_ETHERNET_vAddNetSource("x", 3, 5, 5, OWN, SONAR_SOURCE_2D, FALSE);
  Set(KEY_ELPM, 0x3);
  ASSERT_TRUE(T_ETHERNET_bSetNetSource(SONAR_SOURCE_2D, 0, OWN, 5));
  EXPECT_EQ(Get(KEY_YST1), 5u);
  EXPECT_EQ(SavedName(SONAR_SOURCE_NAME_2D), "Helm");
  ASSERT_TRUE(T_ETHERNET_bSelectNetSource(ETH_TAB_2D, Find(ETH_TAB_2D, OWN, 5), TRUE));
  EXPECT_EQ(Get(KEY_YST1), 0u);
  EXPECT_EQ(Get(KEY_SN2D), 0xFFFFFFFFu);
  EXPECT_EQ(Get(KEY_S0NS), 0xFFFFFFFFu);
  EXPECT_EQ(Get(KEY_ELPM), 0x2u);
}

TEST_F(NetChoices, ChoicesSurviveARestart) {
  T_ETHERNET_vAddNetSource("x", 3, 5, 5, OWN, SONAR_SOURCE_2D, FALSE);
  T_ETHERNET_vAddNetSource("BOW", 3, 1, 0, 0x10, TEMP_SOURCE, FALSE);
  T_ETHERNET_vAddNetSource("AFT", 3, 0, 3, 0x20, GPS_SOURCE, FALSE);
  ASSERT_TRUE(T_ETHERNET_bSetNetSource(SONAR_SOURCE_2D, 0, OWN, 5));
  ASSERT_TRUE(T_ETHERNET_bSetNetSource(TEMP_SOURCE, 1, 0x10, 1));
  ASSERT_TRUE(T_ETHERNET_bSetNetSource(GPS_SOURCE, 0, 0x20, 0));
  // A restart: the lists are gone, the keys stay.
  T_ETHERNET_vSourcesTestReset();
  T_ETHERNET_vRestoreSavedChoices();
  const struct {
    U8 u8Tab;
    const char* pcName;
    U32 u32Col3;
  } aRestored[] = {{ETH_TAB_2D, "Helm", 5}, {5, "BOW", 1}, {ETH_TAB_GPS, "AFT", 0}};
  for (const auto& r : aRestored) {
    SCOPED_TRACE(r.u8Tab);
    NETSOURCE_ITEM s{};
    ASSERT_TRUE(T_ETHERNET_bSourceAt(r.u8Tab, 0, &s));
    EXPECT_STREQ(s.sourceName, r.pcName);
    EXPECT_EQ(s.eCol3Val, r.u32Col3);
    EXPECT_TRUE(s.bGrayed);
    EXPECT_TRUE(s.bSelected);
  }
  // Every temperature tab lists the restored sensor; only tab 5 chose it.
  NETSOURCE_ITEM sTemp{};
  ASSERT_TRUE(T_ETHERNET_bSourceAt(ETH_TAB_TEMP1, 0, &sTemp));
  EXPECT_FALSE(sTemp.bSelected);
  // The source seen again keeps the choice and is no longer grey.
  T_ETHERNET_vAddNetSource("AFT", 3, 0, 3, 0x20, GPS_SOURCE, FALSE);
  NETSOURCE_ITEM s{};
  ASSERT_TRUE(T_ETHERNET_bSourceAt(ETH_TAB_GPS, 0, &s));
  EXPECT_FALSE(s.bGrayed);
  EXPECT_TRUE(s.bSelected);
}

TEST_F(NetChoices, TogglingChoosesAndClearsAndMovesThePingMaskBit) {
  T_ETHERNET_vAddNetSource("BOW", 3, 0, 0, 0x10, TEMP_SOURCE, FALSE);
  T_ETHERNET_vAddNetSource("AFT", 3, 0, 0, 0x20, TEMP_SOURCE, FALSE);
  NETSOURCE_ITEM* pBow = Find(ETH_TAB_TEMP1, 0x10, 0);
  NETSOURCE_ITEM* pAft = Find(ETH_TAB_TEMP1, 0x20, 0);
  ASSERT_TRUE(T_ETHERNET_bToggleNetSource(ETH_TAB_TEMP1, pBow));
  EXPECT_EQ(Get(KEY_SNT1), 0x10u);
  ASSERT_TRUE(T_ETHERNET_bToggleNetSource(ETH_TAB_TEMP1, pAft));
  EXPECT_FALSE(pBow->bSelected);
  EXPECT_EQ(Get(KEY_SNT1), 0x20u);
  ASSERT_TRUE(T_ETHERNET_bToggleNetSource(ETH_TAB_TEMP1, pAft));
  EXPECT_EQ(Get(KEY_SNT1), 0xFFFFFFFFu);
  EXPECT_EQ(Get(KEY_ST1D), 0xFFFFFFFFu);
  // An entry of another tab is not found there.
  EXPECT_FALSE(T_ETHERNET_bToggleNetSource(5, pAft));

  // Sonar: this unit's entry pings locally, another unit's comes from the network.
  Set(KEY_ELPM, 0);
  Set(KEY_ENPM, 0x1);
  T_ETHERNET_vAddNetSource("x", 3, 5, 5, OWN, SONAR_SOURCE_2D, FALSE);
  ASSERT_TRUE(T_ETHERNET_bToggleNetSource(ETH_TAB_2D, Find(ETH_TAB_2D, OWN, 5)));
  EXPECT_EQ(Get(KEY_ELPM), 0x1u);
  EXPECT_EQ(Get(KEY_ENPM), 0x0u);
  ASSERT_TRUE(T_ETHERNET_bToggleNetSource(ETH_TAB_2D, Find(ETH_TAB_2D, OWN, 5)));
  EXPECT_EQ(Get(KEY_ELPM), 0x0u);
  EXPECT_EQ(Get(KEY_SN2D), 0xFFFFFFFFu);
}

TEST_F(NetChoices, LocalGpsFollowsGpse) {
  Set(KEY_GPSE, 1);
  T_ETHERNET_vSetupLocalGPSSources();
  NETSOURCE_ITEM s{};
  ASSERT_TRUE(T_ETHERNET_bSourceAt(ETH_TAB_GPS, 0, &s));
  EXPECT_STREQ(s.sourceName, "Helm");
  EXPECT_EQ(s.id, OWN);
  EXPECT_EQ(s.eCol3Val, 0u);
  EXPECT_FALSE(s.bGrayed);
  EXPECT_TRUE(T_ETHERNET_bTabActive(ETH_TAB_GPS));
  ASSERT_TRUE(T_ETHERNET_bSetNetSource(GPS_SOURCE, 0, OWN, 0));
  EXPECT_EQ(Get(KEY_SGPP), 6u);
  Set(KEY_GPSE, 0);
  T_ETHERNET_vSetupLocalGPSSources();
  ASSERT_TRUE(T_ETHERNET_bSourceAt(ETH_TAB_GPS, 0, &s));
  EXPECT_TRUE(s.bGrayed);
  EXPECT_TRUE(s.bSelected);  // the choice survives the receiver's absence
  EXPECT_EQ(T_ETHERNET_u32SourceCount(ETH_TAB_GPS), 1u);
}

TEST_F(NetChoices, FirstReadinessChoosesOwnGpsWithoutASavedChoice) {
  Set(KEY_GPSE, 1);
  T_ETHERNET_vTestReset();
  T_ETHERNET_vAddressReadyChanged(TRUE);
  NETSOURCE_ITEM s{};
  ASSERT_TRUE(T_ETHERNET_bSourceAt(ETH_TAB_GPS, 0, &s));
  EXPECT_TRUE(s.bSelected);
  EXPECT_EQ(Get(KEY_SNGP), OWN);
  EXPECT_EQ(Get(KEY_SGPP), 6u);
  T_ETHERNET_vTestReset();
}

TEST_F(NetChoices, RefusedChoices) {
  // A saved 2D choice of the down-looking kind is not restored.
  Set(KEY_SN2D, 0x10);
  Set(KEY_S0NS, 0x03010101);
  T_ETHERNET_vRestoreSavedChoices();
  EXPECT_EQ(T_ETHERNET_u32SourceCount(ETH_TAB_2D), 0u);
  // A saved GPS choice of the NMEA 2000 model but another type byte: its
  // name keys are no NMEA 2000 text, so nothing is listed from them.
  Set(KEY_SNGP, 0x10);
  Set(KEY_SDNG, 0xFF000005);
  T_ETHERNET_vRestoreSavedChoices();
  EXPECT_EQ(T_ETHERNET_u32SourceCount(ETH_TAB_GPS), 0u);
  // Nothing to choose from, or no tab of that kind.
  EXPECT_FALSE(T_ETHERNET_bSetNetSource(SONAR_SOURCE_2D, 0, 0x10, 1));
  EXPECT_FALSE(T_ETHERNET_bSetNetSource(RADAR_SOURCE, 0, 0x10, 1));
  EXPECT_FALSE(T_ETHERNET_bSetNetSource(TEMP_SOURCE, 4, 0x10, 1));
  T_ETHERNET_vAddNetSource("BOW", 3, 1, 0, 0x10, TEMP_SOURCE, FALSE);
  EXPECT_FALSE(T_ETHERNET_bSetNetSource(TEMP_SOURCE, 0, 0x10, 0));  // a third column value it lacks
}

// Automatic and default choices: the first-boot rule on a stepped clock,
// the temperature defaults, a saved NMEA 2000 GPS seen again.
U32 s_u32Now = 0;
U32 u32Now() { return s_u32Now; }

enum STEP_KIND { S_ADD, S_ADD_SAVED, S_TICK, S_LOCAL_TEMP };
struct STEP {
  STEP_KIND eKind;
  U32 u32AtMs;
  const char* pcName;
  U32 u32Model, u32Col3, u32Col4, u32Id;
  NET_SOURCE_TYPE eType;
};
STEP At(U32 u32Ms, const char* pcName, U32 u32Id, NET_SOURCE_TYPE eType, U32 u32Col3, U32 u32Col4 = 0,
        U32 u32Model = 3) {
  return STEP{S_ADD, u32Ms, pcName, u32Model, u32Col3, u32Col4, u32Id, eType};
}
STEP Tick(U32 u32Ms) { return STEP{S_TICK, u32Ms, nullptr, 0, 0, 0, 0, SONAR_SOURCE_2D}; }

using KEYS = std::vector<std::pair<FOURCHARID, U32>>;

// The 16 keys of a saved NMEA 2000 GPS text, first byte least significant.
KEYS Nmea2kKeys(const char* pcText) {
  static constexpr FOURCHARID aKeys[16] = {KEY_SNN0, KEY_SNN1, KEY_SNN2, KEY_SNN3, KEY_SNN4, KEY_SNN5,
                                           KEY_SNN6, KEY_SNN7, KEY_SNN8, KEY_SNN9, KEY_SNNA, KEY_SNNB,
                                           KEY_SNNC, KEY_SNND, KEY_SNNF, KEY_SNNG};
  KEYS v;
  const auto* pb = reinterpret_cast<const U8*>(pcText);
  for (U32 k = 0; k < 16; ++k, pb += 4) v.emplace_back(aKeys[k], pb[0] | pb[1] << 8 | pb[2] << 16 | U32{pb[3]} << 24);
  return v;
}

KEYS operator+(KEYS a, const KEYS& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

struct SELECT_CASE {
  const char* pcWhat;
  KEYS before;
  std::vector<STEP> steps;
  KEYS after;
  std::vector<std::pair<U8, std::string>> chosen;  // tab, name of its chosen entry ("" none)
  bool bDetecting;                                 // the detection timer still runs
};

TEST_F(NetChoices, AutomaticAndDefaultChoicesAsTable) {
  constexpr U32 NONE = 0xFFFFFFFFu;
  const KEYS FIRST_BOOT = {{KEY_SSFB, 19}, {KEY_SN2D, NONE}, {KEY_S0NS, NONE}, {KEY_SNGP, NONE}, {KEY_SDNG, NONE}};
  const KEYS SAVED_N2K = KEYS{{KEY_SGPD, TRUE}, {KEY_SGPP, 13}} + Nmea2kKeys(N2K_GOOD);
  const std::vector<SELECT_CASE> aCases = {
      {"first boot: another unit's 2D is not chosen before 2 s",
       FIRST_BOOT,
       {At(0, "BOW", 0x10, SONAR_SOURCE_2D, 1, 1), Tick(1999)},
       {{KEY_SN2D, NONE}, {KEY_SSFB, 18}},
       {{ETH_TAB_2D, ""}},
       true},
      {"first boot: at 2 s the head of the list, not a later source",
       FIRST_BOOT,
       {At(0, "BOW", 0x10, SONAR_SOURCE_2D, 1, 1), At(1500, "DECK", 0x20, SONAR_SOURCE_2D, 2, 2), Tick(1000),
        Tick(2000)},
       {{KEY_SN2D, 0x10}, {KEY_S0NS, 0x03010100}, {KEY_YST1, 1}, {KEY_SSFB, 18}},
       {{ETH_TAB_2D, "BOW"}},
       false},
      {"first boot: this unit's own 2D at once, its transducer in YST1",
       FIRST_BOOT,
       {At(0, "x", OWN, SONAR_SOURCE_2D, 5, 5)},
       {{KEY_SN2D, OWN}, {KEY_YST1, 5}, {KEY_SSFB, 18}},
       {{ETH_TAB_2D, "Helm"}},
       false},
      {"first boot: another unit's GPS 2 s later, SGPP 4",
       FIRST_BOOT,
       {At(0, "BOW", 0x10, GPS_SOURCE, 0, 3), Tick(2000)},
       {{KEY_SNGP, 0x10}, {KEY_SGPP, 4}, {KEY_SSFB, 3}},
       {{ETH_TAB_GPS, "BOW"}},
       false},
      {"first boot: this unit's own GPS at once, SGPP 6",
       FIRST_BOOT,
       {At(0, "x", OWN, GPS_SOURCE, 0, 3)},
       {{KEY_SNGP, OWN}, {KEY_SGPP, 6}, {KEY_SSFB, 3}},
       {{ETH_TAB_GPS, "Helm"}},
       false},
      {"a kind whose first-boot bit is clear is not chosen",
       KEYS{{KEY_SSFB, 0x10}, {KEY_SN2D, NONE}},
       {At(0, "BOW", 0x10, SONAR_SOURCE_2D, 1, 1), Tick(3000)},
       {{KEY_SN2D, NONE}, {KEY_SSFB, 0x10}},
       {{ETH_TAB_2D, ""}},
       false},
      {"a greyed source is never armed",
       FIRST_BOOT,
       {STEP{S_ADD_SAVED, 0, "BOW", 3, 1, 1, 0x10, SONAR_SOURCE_2D}, Tick(2000)},
       {{KEY_SN2D, NONE}},
       {{ETH_TAB_2D, ""}},
       false},
      {"temperature defaults: tab 4 the transducer's sensor, tab 5 the auxiliary one",
       KEYS{{KEY_IFTS, 1}, {KEY_IFTA, 1}},
       {STEP{S_LOCAL_TEMP, 0, nullptr, 0, 0, 0, 0, TEMP_SOURCE}},
       {{KEY_ITMC, 2}, {KEY_SNT1, OWN}, {KEY_ST1D, 0x47000004}, {KEY_SNT2, 0x41123456}, {KEY_ST2D, 0x47010004}},
       {{ETH_TAB_TEMP1, "Helm"}, {ETH_TAB_TEMP1 + 1, "Helm"}},
       false},
      {"temperature defaults: the auxiliary sensor alone goes to tab 4",
       KEYS{{KEY_IFTA, 1}},
       {STEP{S_LOCAL_TEMP, 0, nullptr, 0, 0, 0, 0, TEMP_SOURCE}},
       {{KEY_ITMC, 1}, {KEY_SNT1, 0x01123456}, {KEY_ST1D, 0x47010004}},
       {{ETH_TAB_TEMP1, "Helm"}},
       false},
      {"a saved NMEA 2000 GPS seen again: chosen, its text and SGPP 10 written",
       SAVED_N2K,
       {At(0, N2K_GOOD, 0, GPS_SOURCE, 7, 2, ETH_MODEL_NMEA2K)},
       KEYS{{KEY_SGPP, 10}, {KEY_SGPD, TRUE}} + Nmea2kKeys(N2K_GOOD),
       {{ETH_TAB_GPS, "1234567 Mast"}},
       false},
      {"another NMEA 2000 GPS is not taken for the saved one",
       SAVED_N2K,
       {At(0, N2K_OTHER, 0, GPS_SOURCE, 7, 3, ETH_MODEL_NMEA2K)},
       {{KEY_SGPP, 13}},
       {{ETH_TAB_GPS, ""}},
       false},
  };
  for (const SELECT_CASE& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    SetUp();
    s_u32Now = 100000;
    T_ETHERNET_vSetSourceClock(u32Now);
    for (const auto& [id, u32] : c.before) Set(id, u32);
    for (const STEP& st : c.steps) {
      s_u32Now = 100000 + st.u32AtMs;
      switch (st.eKind) {
        case S_ADD:
        case S_ADD_SAVED:
          T_ETHERNET_vAddNetSource(st.pcName, st.u32Model, st.u32Col3, st.u32Col4, st.u32Id, st.eType,
                                   st.eKind == S_ADD_SAVED ? TRUE : FALSE);
          break;
        case S_TICK:
          T_ETHERNET_vSourceDetection();
          break;
        case S_LOCAL_TEMP:
          T_ETHERNET_vSetupLocalTempSources();
          break;
      }
    }
    for (const auto& [id, u32] : c.after) EXPECT_EQ(Get(id), u32) << std::hex << id;
    for (const auto& [u8Tab, sName] : c.chosen) {
      std::string sChosen;
      for (const NETSOURCE_ITEM& it : List(u8Tab)) {
        if (it.bSelected) sChosen += it.sourceName;
      }
      EXPECT_EQ(sChosen, sName) << "tab " << int{u8Tab};
    }
    EXPECT_EQ(T_ETHERNET_bSourceDetectionActive() != FALSE, c.bDetecting);
    T_ETHERNET_vSourcesTestReset();
  }
}

// A chosen NMEA 2000 GPS is not listed again at a restart; its saved text
// chooses it when the gateway announces it again.
TEST_F(NetChoices, NmeaGpsChoiceSurvivesARestart) {
  T_ETHERNET_vAddNetSource(N2K_GOOD, ETH_MODEL_NMEA2K, 7, 2, 0, GPS_SOURCE, TRUE);
  ASSERT_TRUE(T_ETHERNET_bSelectNetSource(ETH_TAB_GPS, Find(ETH_TAB_GPS, 0xFF00, ETH_MODEL_NMEA2K), FALSE));
  Set(KEY_SGPP, 13);
  T_ETHERNET_vSourcesTestReset();
  T_ETHERNET_vRestoreSavedChoices();
  EXPECT_EQ(T_ETHERNET_u32SourceCount(ETH_TAB_GPS), 0u);
  T_ETHERNET_vAddNetSource(N2K_OTHER, ETH_MODEL_NMEA2K, 7, 1, 0, GPS_SOURCE, TRUE);
  T_ETHERNET_vAddNetSource(N2K_GOOD, ETH_MODEL_NMEA2K, 7, 2, 0, GPS_SOURCE, TRUE);
  const std::vector<NETSOURCE_ITEM> v = List(ETH_TAB_GPS);
  ASSERT_EQ(v.size(), 2u);
  for (const NETSOURCE_ITEM& it : v) EXPECT_EQ(it.bSelected != FALSE, it.eCol4Val == 2) << it.sourceName;
  EXPECT_EQ(Get(KEY_SGPP), 10u);
}

// This unit's sonar sources follow the sonar switch and the transducer.
TEST_F(NetChoices, LocalSonarSourcesFollowTheTransducer) {
  g_sStartupScreen.bTransducerConnected = TRUE;
  Set(KEY_SSEN, 1);
  Set(KEY_ITXD, 1);
  Set(KEY_SSTS, 1);
  T_ETHERNET_vSetupLocalSonarSources();
  const U32 u32Kinds = S_TRANSDUCER_u32GetSonarSources(1);
  ASSERT_NE(u32Kinds & 1u, 0u);
  ASSERT_EQ(List(ETH_TAB_2D).size(), 1u);
  EXPECT_EQ(List(ETH_TAB_2D)[0].id, OWN);
  EXPECT_EQ(List(ETH_TAB_2D)[0].eCol3Val, 1u);
  EXPECT_FALSE(List(ETH_TAB_2D)[0].bGrayed);
  EXPECT_EQ(List(ETH_TAB_ADVANCED).size(), (u32Kinds & 2u) != 0 ? 1u : 0u);
  Set(KEY_SSEN, 0);
  T_ETHERNET_vSetupLocalSonarSources();
  ASSERT_EQ(List(ETH_TAB_2D).size(), 1u);
  EXPECT_TRUE(List(ETH_TAB_2D)[0].bGrayed);
  g_sStartupScreen.bTransducerConnected = FALSE;
}

}  // namespace
