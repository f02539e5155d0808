// Setting profiles against the real settings database: which keys a load
// reads, which values a switch writes (counted through a subscription that
// reports every update), and what the menu and non-menu saves change.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>
#include <vector>

#include "chart/t_chart_layer.h"
#include "generated/keys/g_keys_chart.h"
#include "generated/g_mailboxes.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/h_profile.h"
#include "runtime/l_mbox.h"
#include "test_settings.h"
#include "ui/u_menu.h"

namespace {

constexpr MBOX MB_WATCH = M_CBUG;
constexpr U32 PAIR_SSBR = 36, PAIR_YSWA = 5, PAIR_SCTC = 4, PAIR_SLAY = 8;
constexpr MENU_PRIORITY MENU_SONAR_ZOOM = static_cast<MENU_PRIORITY>(46);

DB_DATA_TYPE V(U32 u) {
  DB_DATA_TYPE v{};
  v.u32Val = u;
  return v;
}

std::string Name(FOURCHARID id) {
  return std::string{static_cast<char>(id), static_cast<char>(id >> 8), static_cast<char>(id >> 16),
                     static_cast<char>(id >> 24)};
}

class Profiles : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    H_PROFILE_vReset();
    Drain();
  }
  void TearDown() override {
    Drain();
    H_PROFILE_vReset();
    H_DATABASE_vInit();
  }

  // Every later write of a pair key of the profile reaches the test's mailbox.
  static void WatchSonarKeys() {
    SONAR_PROFILE_TYPE d{};
    ASSERT_TRUE(H_PROFILE_bGetSonarProfile(H_PROFILE_DEFAULT, &d));
    for (const FCID_DB_PAIR& p : d.Settings) {
      (void)H_DATABASE_bRegisterForDataWithConditions(p.fcid, MB_WATCH, FALSE, FALSE, TRUE);
    }
  }
  // The writes reported since the last drain, as key and value.
  static std::vector<std::pair<std::string, U32>> Drain() {
    std::vector<std::pair<std::string, U32>> v;
    while (auto* p = static_cast<MESSAGE_NEW_DATA*>(L_MBOX_Receive(MB_WATCH))) {
      v.emplace_back(Name(p->FourCharId), p->dbValue.u32Val);
      H_MEMORY_vDumpMail(&p->Header.msghdr);
    }
    return v;
  }
  static SONAR_PROFILE_TYPE Sonar(U32 n) {
    SONAR_PROFILE_TYPE s{};
    EXPECT_TRUE(H_PROFILE_bGetSonarProfile(n, &s));
    return s;
  }
  static CHART_PROFILE_TYPE Chart(U32 n) {
    CHART_PROFILE_TYPE c{};
    EXPECT_TRUE(H_PROFILE_bGetChartProfile(n, &c));
    return c;
  }
  template <typename T>
  static bool Same(const T& a, const T& b) {
    for (size_t i = 0; i < sizeof a.Settings / sizeof a.Settings[0]; ++i) {
      if (a.Settings[i].fcid != b.Settings[i].fcid || a.Settings[i].value.RawData != b.Settings[i].value.RawData) {
        return false;
      }
    }
    return true;
  }
};

TEST_F(Profiles, Cases) {
  struct CASE {
    const char* pcName;
    std::function<void()> fn;
  };
  const CASE aCases[] = {
      {"load with nothing set: every profile is the default, profile 0 in force",
       [] {
         ASSERT_TRUE(H_PROFILE_bLoadSonarProfile(0));
         ASSERT_TRUE(H_PROFILE_bLoadChartProfile(0));
         for (U32 p = 0; p < H_PROFILE_COUNT; ++p) {
           EXPECT_TRUE(Same(Sonar(p), Sonar(H_PROFILE_DEFAULT)));
           EXPECT_TRUE(Same(Chart(p), Chart(H_PROFILE_DEFAULT)));
         }
         EXPECT_EQ(H_PROFILE_s32CurrentSonarProfile(), 0);
         EXPECT_EQ(H_PROFILE_s32CurrentChartProfile(), 0);
         EXPECT_EQ(Chart(0).Settings[PAIR_SLAY].value.u32Val, 0xFFFFFFFFu);
         EXPECT_EQ(Chart(0).Settings[19].value.u32Val, 2u);
       }},
      {"a switch that differs only in SSBR writes SSBR alone",
       [] {
         test_settings::Set(H_PROFILE_fcidSonarStoredKey(1, PAIR_SSBR), 5);
         ASSERT_TRUE(H_PROFILE_bLoadSonarProfile(0));
         WatchSonarKeys();
         ASSERT_TRUE(H_PROFILE_bUpdateSonarMenuSetting(1));
         const auto writes = Drain();
         ASSERT_EQ(writes.size(), 1u);
         EXPECT_EQ(writes[0], (std::pair<std::string, U32>{"SSBR", 5}));
         EXPECT_EQ(H_PROFILE_s32CurrentSonarProfile(), 1);
         // Back to profile 0 writes the default again, and only that.
         ASSERT_TRUE(H_PROFILE_bUpdateSonarMenuSetting(0));
         EXPECT_EQ(Drain(), (std::vector<std::pair<std::string, U32>>{{"SSBR", 0}}));
       }},
      {"a switch to the profile in force writes nothing",
       [] {
         ASSERT_TRUE(H_PROFILE_bLoadSonarProfile(0));
         WatchSonarKeys();
         ASSERT_TRUE(H_PROFILE_bUpdateSonarMenuSetting(0));
         EXPECT_TRUE(Drain().empty());
       }},
      {"an unknown menu item gives FALSE and changes nothing; a known one sets its pair",
       [] {
         ASSERT_TRUE(H_PROFILE_bLoadSonarProfile(0));
         const SONAR_PROFILE_TYPE before = Sonar(0);
         EXPECT_FALSE(H_PROFILE_bSaveSonarMenuSetting(static_cast<MENU_PRIORITY>(5), V(9)));
         EXPECT_FALSE(H_PROFILE_bSaveChartMenuSetting(MENU_SONAR_ZOOM, V(9)));
         EXPECT_TRUE(Same(Sonar(0), before));
         EXPECT_TRUE(H_PROFILE_bSaveSonarMenuSetting(MENU_SONAR_ZOOM, V(9)));
         EXPECT_EQ(Sonar(0).Settings[PAIR_SSBR].value.u32Val, 9u);
         EXPECT_EQ(Sonar(1).Settings[PAIR_SSBR].value.u32Val, 0u);
       }},
      {"save, then load: the three profiles come back unchanged",
       [] {
         ASSERT_TRUE(H_PROFILE_bLoadSonarProfile(0));
         ASSERT_TRUE(H_PROFILE_bLoadChartProfile(0));
         U32 u32Rows = 0;
         const FCID_MENU_PRIORITY_PAIR* pSonar = H_PROFILE_psSonarMenuTable(&u32Rows);
         const FCID_MENU_PRIORITY_PAIR* pChart = H_PROFILE_psChartMenuTable(nullptr);
         for (U32 p = 0; p < H_PROFILE_COUNT; ++p) {
           ASSERT_TRUE(H_PROFILE_bUpdateSonarMenuSetting(p));
           ASSERT_TRUE(H_PROFILE_bUpdateChartMenuSetting(p));
           for (U32 i = 0; i < 5; ++i) {
             ASSERT_TRUE(H_PROFILE_bSaveSonarMenuSetting(pSonar[(p * 7 + i) % u32Rows].priority, V(100 * p + i)));
             ASSERT_TRUE(H_PROFILE_bSaveChartMenuSetting(pChart[p * 5 + i].priority, V(200 * p + i)));
           }
         }
         SONAR_PROFILE_TYPE aSonar[H_PROFILE_COUNT];
         CHART_PROFILE_TYPE aChart[H_PROFILE_COUNT];
         for (U32 p = 0; p < H_PROFILE_COUNT; ++p) {
           aSonar[p] = Sonar(p);
           aChart[p] = Chart(p);
         }
         ASSERT_TRUE(H_PROFILE_bSaveSonarProfile(0));
         ASSERT_TRUE(H_PROFILE_bSaveChartProfile(0));
         ASSERT_TRUE(H_PROFILE_bResetSonarMenuSetting());
         ASSERT_TRUE(H_PROFILE_bResetChartMenuSetting());
         EXPECT_FALSE(Same(Sonar(2), aSonar[2]));
         ASSERT_TRUE(H_PROFILE_bLoadSonarProfile(0));
         ASSERT_TRUE(H_PROFILE_bLoadChartProfile(0));
         for (U32 p = 0; p < H_PROFILE_COUNT; ++p) {
           EXPECT_TRUE(Same(Sonar(p), aSonar[p])) << "sonar profile " << p;
           EXPECT_TRUE(Same(Chart(p), aChart[p])) << "chart profile " << p;
         }
       }},
      {"a stored profile number outside 0 to 2 is taken as 0; a passed one is refused",
       [] {
         test_settings::Set(KEY_SUPS, 7);
         test_settings::Set(KEY_SUPC, 2);
         ASSERT_TRUE(H_PROFILE_bLoadSonarProfile(0));
         ASSERT_TRUE(H_PROFILE_bLoadChartProfile(0));
         EXPECT_EQ(H_PROFILE_s32CurrentSonarProfile(), 0);
         EXPECT_EQ(H_PROFILE_s32CurrentChartProfile(), 2);
         EXPECT_FALSE(H_PROFILE_bUpdateSonarMenuSetting(3));
         EXPECT_FALSE(H_PROFILE_bUpdateChartMenuSetting(0xFFFFFFFFu));
         EXPECT_EQ(H_PROFILE_s32CurrentSonarProfile(), 0);
         EXPECT_EQ(H_PROFILE_s32CurrentChartProfile(), 2);
       }},
      {"before a load nothing is in force: switches, restores and non-menu saves are FALSE",
       [] {
         EXPECT_EQ(H_PROFILE_s32CurrentSonarProfile(), -1);
         EXPECT_FALSE(H_PROFILE_bUpdateSonarMenuSetting(1));
         EXPECT_FALSE(H_PROFILE_bUpdateChartMenuSetting(1));
         EXPECT_FALSE(H_PROFILE_bRestoreSonarMenuSetting());
         EXPECT_FALSE(H_PROFILE_bSaveSonarMenuSetting(MENU_SONAR_ZOOM, V(1)));
         EXPECT_FALSE(H_PROFILE_bSaveSonarNonMenuSetting(KEY_SSWA, V(1)));
         EXPECT_FALSE(H_PROFILE_bSaveChartNonMenuSetting(KEY_SLAY, V(1)));
         EXPECT_EQ(test_settings::Get(KEY_JL00, 7u), 7u) << "the layer mirrors were not set up";
       }},
      {"non-menu changes: SSWA feeds YSWA, SLAY its own pair, other keys nothing",
       [] {
         ASSERT_TRUE(H_PROFILE_bLoadSonarProfile(0));
         ASSERT_TRUE(H_PROFILE_bLoadChartProfile(0));
         EXPECT_TRUE(H_PROFILE_bSaveSonarNonMenuSetting(KEY_SSWA, V(2)));
         EXPECT_TRUE(H_PROFILE_bSaveSonarNonMenuSetting(KEY_SSBR, V(3)));
         EXPECT_EQ(Sonar(0).Settings[PAIR_YSWA].value.u32Val, 2u);
         EXPECT_EQ(Sonar(0).Settings[PAIR_SSBR].value.u32Val, 0u);
         EXPECT_TRUE(H_PROFILE_bSaveChartNonMenuSetting(KEY_SLAY, V(0x1234)));
         EXPECT_EQ(Chart(0).Settings[PAIR_SLAY].value.u32Val, 0x1234u);
         EXPECT_EQ(Chart(0).Settings[PAIR_SCTC].value.u32Val, 0u);
       }},
      {"a chart switch has the chart layers re-read their settings",
       [] {
         ASSERT_TRUE(H_PROFILE_bLoadChartProfile(0));
         ASSERT_TRUE(H_PROFILE_bUpdateChartMenuSetting(1));
         EXPECT_EQ(test_settings::Get(KEY_SLAY), T_CHART_LAYER_DEFAULT_MASK);
         EXPECT_EQ(test_settings::Get(KEY_JL00), 1u) << "and mirrored its rows";
         EXPECT_EQ(test_settings::Get(KEY_JL17), 0u);
       }},
      {"defaults come from the database; restore writes what differs from them; reset copies them",
       [] {
         test_settings::Set(KEY_YTVG, 4);
         test_settings::Set(KEY_SCOR, 1);
         test_settings::Set(KEY_SNWD, 3);
         test_settings::Set(KEY_SCTC, 6);
         H_PROFILE_vSetSonarDefaultValue();
         H_PROFILE_vSetChartDefaultValue();
         H_PROFILE_vSetChartLayerDefaultValue();
         EXPECT_EQ(Sonar(H_PROFILE_DEFAULT).Settings[0].value.u32Val, 4u);
         EXPECT_EQ(Chart(H_PROFILE_DEFAULT).Settings[9].value.u32Val, 1u);
         EXPECT_EQ(Chart(H_PROFILE_DEFAULT).Settings[0].value.u32Val, 0u) << "SNWD is a navigation default";
         EXPECT_EQ(Chart(H_PROFILE_DEFAULT).Settings[PAIR_SCTC].value.u32Val, 6u);
         H_PROFILE_vSetNavDefaultValue();
         EXPECT_EQ(Chart(H_PROFILE_DEFAULT).Settings[0].value.u32Val, 3u);
         EXPECT_EQ(Chart(H_PROFILE_DEFAULT).Settings[PAIR_SLAY].value.u32Val, 0xFFFFFFFFu) << "SLAY not set";

         test_settings::Set(H_PROFILE_fcidSonarStoredKey(0, PAIR_SSBR), 8);
         ASSERT_TRUE(H_PROFILE_bLoadSonarProfile(0));
         WatchSonarKeys();
         ASSERT_TRUE(H_PROFILE_bRestoreSonarMenuSetting());
         EXPECT_EQ(Drain(), (std::vector<std::pair<std::string, U32>>{{"SSBR", 8}}));
         ASSERT_TRUE(H_PROFILE_bResetSonarMenuSetting());
         EXPECT_TRUE(Same(Sonar(0), Sonar(H_PROFILE_DEFAULT)));
       }},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcName);
    SetUp();
    c.fn();
    TearDown();
  }
}

// Sonar profile 1 is stored under S121 to S159 without S146 and S148; chart
// profile 3 under S301 to S320.
TEST_F(Profiles, StoredKeys) {
  std::set<std::string> sonar;
  for (U32 i = 0; i < H_PROFILE_SONAR_PAIRS; ++i) sonar.insert(Name(H_PROFILE_fcidSonarStoredKey(0, i)));
  std::set<std::string> want;
  for (int n = 21; n <= 59; ++n) {
    if (n != 46 && n != 48) want.insert("S1" + std::to_string(n));
  }
  EXPECT_EQ(sonar, want);
  EXPECT_EQ(Name(H_PROFILE_fcidSonarStoredKey(0, 4)), "S158");
  EXPECT_EQ(Name(H_PROFILE_fcidSonarStoredKey(1, 27)), "S247");
  EXPECT_EQ(Name(H_PROFILE_fcidChartStoredKey(2, 0)), "S301");
  EXPECT_EQ(Name(H_PROFILE_fcidChartStoredKey(2, 19)), "S320");
  EXPECT_EQ(H_PROFILE_fcidChartStoredKey(3, 0), 0u);
  EXPECT_EQ(H_PROFILE_fcidSonarStoredKey(0, H_PROFILE_SONAR_PAIRS), 0u);
}

}  // namespace
