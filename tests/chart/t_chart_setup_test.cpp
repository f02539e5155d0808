// The chart card set-up over card folders in the slots of the test's host
// root: lake-chart folders of the lake card writer and vendor chart files of
// the chart card writer. The engine choice, the vendor scan with its limits,
// the per-chart set-up (languages, port tables, best scales, the published
// keys and semaphore), read errors that repeat, a card taken out during a
// set-up, and the chart-task memory running out.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "chart/t_chart_image.h"
#include "chart/t_chart_setup.h"
#include "chart/u_chart_cache.h"
#include "chartcard/cc_writer.h"
#include "chartlib/ch2_text.h"
#include "generated/g_language.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_ui.h"
#include "lake_slots.h"
#include "platform/u_file.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_sema.h"
#include "test_settings.h"

namespace {

CC_LANGUAGE Language(const char* pcCode, const char* pcText) {
  CC_LANGUAGE l;
  l.acCode[0] = pcCode[0];
  l.acCode[1] = pcCode[1];
  l.texts = {{9, pcText}};
  return l;
}

// A chart of one map of about 30 km with the languages given (none: no
// language directory) and, with bPorts, a port-services table.
CC_CHART Chart(const std::vector<const char*>& aCodes = {"EN"}, bool bPorts = false) {
  CC_CHART chart;
  CC_MAP map;
  map.left = 1000000;
  map.bottom = 6000000;
  map.right = 1030000;
  map.top = 6030000;
  chart.maps = {map};
  for (const char* pc : aCodes) chart.languages.push_back(Language(pc, pc));
  if (bPorts) {
    chart.portTables = {{1, 2, 3, 4, 5, 6, 7, 8}};
    chart.bPortDirectory = true;
  }
  return chart;
}

std::vector<U8> Bytes(const CC_CHART& chart, CC_LAYOUT* pLayout = nullptr) {
  std::vector<U8> v;
  EXPECT_TRUE(CC_bWriteChart(chart, &v, pLayout));
  return v;
}

// A chart whose language directory sends the text reader past the end of
// the file: its map directory loads, its texts cannot be read.
std::vector<U8> DamagedTexts() {
  CC_LAYOUT layout;
  std::vector<U8> v = Bytes(Chart({"EN"}), &layout);
  const U32 u32Want = layout.languages.at(0);
  for (size_t i = layout.u32LanguageDirectory; i + 4 <= v.size(); ++i) {
    U32 u = 0;
    std::memcpy(&u, &v[i], 4);
    if (u == u32Want) {
      const U32 u32Far = 0x7FFFFF00u;
      std::memcpy(&v[i], &u32Far, 4);
      return v;
    }
  }
  ADD_FAILURE() << "no language address found";
  return v;
}

class ChartSetup : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    T_CHART_vResetChartMemory();
    s_nRestarts = 0;
  }
  void TearDown() override {
    U_CHART_CACHE_vCloseAllChartFiles();
    U_CHART_GENERIC_vChartCardClose();
  }

  // Slots whose folder exists are filled; folder scans of both.
  void Insert() const {
    for (U32 u32Slot = 0; u32Slot < 2; ++u32Slot) {
      const bool bIn = std::filesystem::exists(m_slots.Root() + "/mnt/mmc" + std::to_string(u32Slot));
      test_settings::Set(u32Slot == 0 ? KEY_CSD0 : KEY_CSD1, bIn ? TRUE : FALSE);
      (void)U_CHART_GENERIC_vScanPlotsmithFolders(u32Slot);
    }
  }
  static std::string Path() {
    char ac[U_CHART_GENERIC_PATH_SIZE];
    U_CHART_GENERIC_vGetCurrentPathName(ac);
    return U_CHART_GENERIC_bIsChartCardOpen() ? std::string(ac, strnlen(ac, sizeof ac)) : std::string("closed");
  }
  std::string InternalFolder() const {
    char* pc = U_FILE_psCreateDeviceName("mvn", 0);
    std::string s = std::string(pc) + "VUVEDADI/CHARTS/";
    H_MEMORY_vFree(pc);
    std::filesystem::create_directories(s);
    return s;
  }
  static const T_CHART_SETUP_TABLES& T() { return T_CHART_SETUP_sTables(); }
  static S32 Charts() {
    S32 n = 0;
    for (S32 k = 0; k < T().nNumCharts; ++k) n += T().aChartList[k].iChartId >= 0 ? 1 : 0;
    return n;
  }

  static inline int s_nRestarts = 0;
  TEST_LAKE_SLOTS m_slots;
};

TEST_F(ChartSetup, EngineChoice) {
  struct CASE {
    const char* pcName;
    std::vector<std::string> aLake0, aLake1;  // folders with lake-chart data per slot
    bool bIn0, bIn1;
    U32 u32Select;  // SCSL
    S32 s32Right;   // CACR; -1 not an express set-up
    const char* pcBasePath;  // "" none set
    std::string sOpen;       // current path, or "closed"
    S32 s32Active;
  };
  const CASE aCases[] = {
      {"internal charts selected beside a lake card", {""}, {}, true, false, 1, -1, "", "closed", -1},
      {"vendor card selected", {""}, {}, true, false, 3, -1, "", "closed", -1},
      {"first card selected", {""}, {}, true, false, 2, -1, "", "0", 0},
      {"second card selected", {}, {""}, true, true, 4, -1, "", "1", 1},
      {"second card selected, no lake chart there", {""}, {}, true, true, 4, -1, "", "closed", -1},
      {"automatic, lake card in 0", {""}, {}, true, false, 0, -1, "", "0", 0},
      {"automatic, lake card in 1", {}, {""}, false, true, 0, -1, "", "1", 1},
      {"automatic, both lake cards", {""}, {""}, true, true, 0, -1, "", "0", 0},
      {"automatic, both, custom maps on 1: the base path", {""}, {"", "ZP/"}, true, true, 0, -1, "1", "1", -1},
      {"automatic, lake card in 1 beside a filled 0", {}, {""}, true, true, 0, -1, "", "1", -1},
      {"automatic, no lake chart", {}, {}, true, true, 0, -1, "", "closed", -1},
      {"automatic, custom maps in 0 only", {"ZP/", "FK/"}, {}, true, false, 0, -1, "", "closed", 0},
      {"right pane's card 1", {""}, {""}, true, true, 0, 1, "", "1", 1},
      {"right pane's card unknown", {""}, {""}, true, true, 0, 5, "", "closed", -1},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcName);
    for (U32 u32Slot = 0; u32Slot < 2; ++u32Slot) m_slots.Remove(u32Slot);
    if (c.bIn0) (void)m_slots.Slot(0);
    if (c.bIn1) (void)m_slots.Slot(1);
    for (const std::string& s : c.aLake0) (void)m_slots.Card(0, s);
    for (const std::string& s : c.aLake1) (void)m_slots.Card(1, s);
    Insert();
    test_settings::Set(KEY_SCSL, c.u32Select);
    if (c.s32Right >= 0) test_settings::Set(KEY_CACR, static_cast<U32>(c.s32Right));
    if (c.pcBasePath[0] != '\0') T_CHART_vResetPlotsmithDB(static_cast<U32>(c.pcBasePath[0] - '0'), FALSE);
    test_settings::Set(KEY_CCAO, 9);
    T_CHART_vReloadCharts(LANGUAGE_ENGLISH, c.s32Right >= 0 ? TRUE : FALSE);
    EXPECT_EQ(Path(), c.sOpen);
    EXPECT_EQ(T_CHART_nActiveFenwaterDevice(), c.s32Active);
    EXPECT_EQ(test_settings::Get(KEY_IPCS) == 1u, c.sOpen != "closed");
    EXPECT_TRUE(T_CHART_bChartsAvailable());
    if (c.s32Active >= 0 && c.s32Right >= 0) {
      EXPECT_EQ(test_settings::Get(KEY_CARB), static_cast<U32>(c.s32Active));
      EXPECT_STREQ(T_CHART_pcBasePlotsmithPath(TRUE), std::to_string(c.s32Active).c_str());
    }
    U_CHART_GENERIC_vChartCardClose();
  }
}

TEST_F(ChartSetup, VendorScanOfCardsAndInternalStorage) {
  // Slot 0: a lake card that also carries a vendor chart folder.
  (void)m_slots.Card(0);
  m_slots.ChartFile(0, "HIDDEN.NV2", Bytes(Chart()));
  // Slot 1: an empty file naming the card, files of every kind and some that
  // are not chart files.
  std::filesystem::create_directories(m_slots.Slot(1));
  { std::ofstream(m_slots.Slot(1) + "mycard.dat"); }
  m_slots.ChartFile(1, "chart.nv2", Bytes(Chart()));
  m_slots.ChartFile(1, "CHART.NV2", Bytes(Chart()));
  m_slots.ChartFile(1, "nv2", Bytes(Chart()));
  m_slots.ChartFile(1, "readme.txt", {1, 2, 3});
  m_slots.ChartFile(1, "FISH.NV3", Bytes(Chart()));
  m_slots.ChartFile(1, "CHART.BP2", Bytes(Chart({}, true)));
  CC_CHART noDirectory = Chart();
  noDirectory.bMapDirectory = false;
  m_slots.ChartFile(1, "NODIR.NV2", Bytes(noDirectory));
  // Internal storage: two of the names looked for and one that is not.
  const std::string sInternal = InternalFolder();
  const std::vector<U8> internal = Bytes(Chart());
  std::ofstream(sInternal + "world.nv2", std::ios::binary)
      .write(reinterpret_cast<const char*>(internal.data()), static_cast<std::streamsize>(internal.size()));
  std::filesystem::copy_file(sInternal + "world.nv2", sInternal + "MI.nv2");
  std::filesystem::copy_file(sInternal + "world.nv2", sInternal + "EXTRA.nv2");
  Insert();
  test_settings::Set(KEY_SCSL, 1);
  T_CHART_vReloadCharts(LANGUAGE_ENGLISH, FALSE);

  EXPECT_TRUE(T_CHART_READB_bIsChartCard(0)) << "lake charts";
  EXPECT_TRUE(T_CHART_READB_bIsChartCard(1));
  EXPECT_FALSE(T_CHART_READB_bIsFishNChipCard(0));
  EXPECT_TRUE(T_CHART_READB_bIsFishNChipCard(1));
  EXPECT_STREQ(T_CHART_READB_pcFirstChartName(1), "MYCARD");
  void* pv = nullptr;
  ASSERT_TRUE(H_DATABASE_bFetchVoidPointer(KEY_CCHA, &pv));
  EXPECT_STREQ(static_cast<const char*>(pv), "TEST LAKE") << "the lake card's own name";
  ASSERT_TRUE(H_DATABASE_bFetchVoidPointer(KEY_CCH1, &pv));
  EXPECT_STREQ(static_cast<const char*>(pv), "MYCARD");
  EXPECT_TRUE(test_settings::Get(KEY_IPEN)) << "a port-services file is open";

  struct SEEN {
    U32 u32Slot1, u32Internal, u32Fish, u32Failed, u32Removable;
  } seen{};
  for (S32 k = 0; k < T().nNumCharts; ++k) {
    const CHARTCONFIG2& e = T().aChartList[k];
    if (e.iChartId < 0) {
      ++seen.u32Failed;
      continue;
    }
    char acName[256];
    ASSERT_TRUE(U_CHART_CACHE_bGetChartFilename(e.iChartId, acName));
    EXPECT_NE(std::string(acName), "HIDDEN.NV2") << "a lake card is not searched for vendor files";
    EXPECT_EQ(T().anEntryOfSlot[e.iChartId], k);
    EXPECT_EQ(T().aeChartSelectFileType[e.iChartId], e.ucChartSelectFileType);
    EXPECT_EQ(T().abChartDeviceIsRemovable[e.iChartId], e.bDeviceIsRemovable);
    seen.u32Removable += e.bDeviceIsRemovable ? 1 : 0;
    if (e.ucChartSelectFileType == CHART_SELECT_INTERNAL) ++seen.u32Internal;
    if (e.ucChartSelectFileType == CHART_SELECT_TOPFISHNCHIP) ++seen.u32Fish;
    if (e.ucChartSelectFileType == CHART_SELECT_TOPCHART || std::string(acName) == "CHART.BP2") ++seen.u32Slot1;
  }
  EXPECT_EQ(seen.u32Slot1, 3u) << "chart.nv2, CHART.NV2 and CHART.BP2; not nv2 nor readme.txt";
  EXPECT_EQ(seen.u32Fish, 1u);
  EXPECT_EQ(seen.u32Internal, 2u) << "world.nv2 and MI.nv2";
  EXPECT_EQ(seen.u32Failed, 1u) << "the chart without a map directory keeps an entry of -1";
  EXPECT_EQ(seen.u32Removable, 4u);
}

TEST_F(ChartSetup, CardAndListLimits) {
  const std::vector<U8> chart = Bytes(Chart({}));
  struct CASE {
    const char* pcName;
    U32 u32Files0, u32Files1;
    S32 s32Charts;
  };
  const CASE aCases[] = {
      {"400 files on one card", 400, 0, T_CHART_READB_CARD_FILES},
      {"both cards together", 400, 200, T_CHART_READB_LIST_SIZE},
  };
  for (const CASE& c : aCases) {
    for (U32 u32Slot = 0; u32Slot < 2; ++u32Slot) m_slots.Remove(u32Slot);
    for (U32 i = 0; i < c.u32Files0; ++i) m_slots.ChartFile(0, "A" + std::to_string(i) + ".NV2", chart);
    for (U32 i = 0; i < c.u32Files1; ++i) m_slots.ChartFile(1, "B" + std::to_string(i) + ".NV2", chart);
    Insert();
    test_settings::Set(KEY_SCSL, 1);
    T_CHART_vReloadCharts(LANGUAGE_ENGLISH, FALSE);
    EXPECT_EQ(T().nNumCharts, c.s32Charts) << c.pcName;
    EXPECT_EQ(Charts(), c.s32Charts) << c.pcName;
  }
}

TEST_F(ChartSetup, LanguagesPortTablesAndBestScales) {
  struct CASE {
    const char* pcName;
    std::vector<const char*> aCodes;
    U32 u32Language;
    U32 u32MissingPort;  // port-services languages the tables lack (mask)
    const char* pcChosen;  // "" no language directory
    U32 u32Port;
  };
  const CASE aCases[] = {
      {"local language first", {"EN", "DE", "LL"}, LANGUAGE_GERMAN, 0, "LL", 4},
      {"the interface language", {"EN", "DE"}, LANGUAGE_GERMAN, 0, "DE", 4},
      {"neither: English", {"FR", "EN", "IT"}, LANGUAGE_GERMAN, 0, "EN", 4},
      {"Spanish ports", {"EN", "ES"}, LANGUAGE_SPANISH, 0, "ES", 5},
      {"port language missing: the first", {"EN"}, LANGUAGE_ITALIAN, 1u << 2, "EN", 1},
      {"Czech uses port language 1", {"CS"}, LANGUAGE_CZECH, 0, "CS", 1},
      {"no language directory", {}, LANGUAGE_FRENCH, 0, "", 3},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcName);
    m_slots.Remove(0);
    m_slots.ChartFile(0, "PORTS.NV2", Bytes(Chart(c.aCodes, true)));
    const std::vector<U8> linked = Bytes(Chart({}, true));
    m_slots.ChartFile(0, "PORTS.BP2", linked);
    Insert();
    test_settings::Set(KEY_SCSL, 1);
    BP_STANDIN_vSetMissingLanguages(c.u32MissingPort);
    T_CHART_vReloadCharts(c.u32Language, FALSE);
    S32 kChart = -1;
    for (S32 k = 0; k < T().nNumCharts; ++k) {
      if (U_CHART_CACHE_eGetChartFileType(T().aChartList[k].iChartId) == CHART_FILETYPE_NV2) kChart = k;
    }
    ASSERT_GE(kChart, 0);
    RESOURCECONTEXT2* rc = T().apResourceContext[kChart];
    ASSERT_NE(rc, nullptr);
    UCHAR acCode[2] = {};
    (void)ch2_GetLanguage(acCode, rc);
    if (c.pcChosen[0] != '\0') {
      EXPECT_EQ(std::string(reinterpret_cast<char*>(acCode), 2), c.pcChosen);
    } else {
      EXPECT_EQ(rc->sLanguageDirectory.iNumOfLanguages, 0);
    }
    const BPTABLE* pOwn = T().apBluePagesTable[kChart];
    const BPTABLE* pLinked = T().apBluePagesTable2[kChart];
    ASSERT_NE(pOwn, nullptr);
    ASSERT_NE(pLinked, nullptr);
    EXPECT_EQ(pOwn->u32Status, 2u);
    EXPECT_EQ(pLinked->u32Status, 3u);
    U32 u32Start = 0;
    std::memcpy(&u32Start, linked.data(), 4);
    EXPECT_EQ(pLinked->u32TableAddress, u32Start) << "read from the start of the linked file";
    EXPECT_EQ(pOwn->u32Language, c.u32Port);
    EXPECT_EQ(pLinked->u32Language, c.u32Port);
    // The map's best scale from its header.
    const MAPDIRECTORY2* pDir = T().apMapDirectory[kChart];
    ASSERT_NE(pDir, nullptr);
    ASSERT_EQ(pDir->iNumOfMaps, 1);
    const MAPHEADER2& h = pDir->sMapHeader[0];
    EXPECT_EQ(T().apnBestChartScale[kChart][0], T_CHART_nBestChartScale(h.fMinField, h.sEnvLim.iMaxOvz));
  }
}

TEST_F(ChartSetup, BestScaleOfAField) {
  struct CASE {
    double dField;
    S32 s32Ovz;
    S32 s32Scale;
  };
  const CASE aCases[] = {
      {3704.54, 0, 15}, {7409.08, 0, 16}, {1852.27, 3, 17}, {3704.54 * 1024, -2, 23}, {3704.54 * 1.4, 0, 15},
      {3704.54 * 1.5, 0, 16},
  };
  for (const CASE& c : aCases) {
    EXPECT_EQ(T_CHART_nBestChartScale(c.dField, c.s32Ovz), c.s32Scale) << c.dField << " " << c.s32Ovz;
  }
}

TEST_F(ChartSetup, SignalsTheThreeDTaskAtTheEndOfEverySetup) {
  struct CASE {
    const char* pcName;
    bool bChart;
  };
  const CASE aCases[] = {{"no chart", false}, {"a chart", true}};
  for (const CASE& c : aCases) {
    m_slots.Remove(0);
    if (c.bChart) m_slots.ChartFile(0, "ONE.NV2", Bytes(Chart()));
    Insert();
    (void)L_SEMA_SetPending(SEMA_CHART3D_SETUP);
    T_CHART_vReloadCharts(LANGUAGE_ENGLISH, FALSE);
    EXPECT_EQ(L_SEMA_WaitTicks(SEMA_CHART3D_SETUP, 2000), lsSUCCESS) << c.pcName;
    EXPECT_EQ(Charts(), c.bChart ? 1 : 0) << c.pcName;
    EXPECT_FALSE(test_settings::Get(KEY_IPEN)) << c.pcName << ": no file above NV2";
  }
}

TEST_F(ChartSetup, ARepeatingReadErrorLeavesTheChartOut) {
  m_slots.ChartFile(0, "GOOD1.NV2", Bytes(Chart()));
  m_slots.ChartFile(0, "BAD.NV2", DamagedTexts());
  m_slots.ChartFile(0, "GOOD2.NV2", Bytes(Chart()));
  Insert();
  test_settings::Set(KEY_SCSL, 1);
  T_CHART_SETUP_vSetRestartHook([] { ++s_nRestarts; });
  T_CHART_vReloadCharts(LANGUAGE_ENGLISH, FALSE);
  EXPECT_EQ(s_nRestarts, 1) << "one pass more, without the damaged chart";
  EXPECT_EQ(Charts(), 2);
  for (S32 k = 0; k < T().nNumCharts; ++k) {
    const S32 id = T().aChartList[k].iChartId;
    if (id < 0) {
      EXPECT_EQ(T().apResourceContext[k], nullptr);
      continue;
    }
    char acName[256];
    ASSERT_TRUE(U_CHART_CACHE_bGetChartFilename(id, acName));
    EXPECT_NE(std::string(acName), "BAD.NV2");
    EXPECT_NE(T().apResourceContext[k], nullptr) << acName;
  }
}

TEST_F(ChartSetup, ACardTakenOutDuringTheSetupLeavesTheOtherCardsCharts) {
  m_slots.ChartFile(0, "LEFT.NV2", Bytes(Chart()));
  m_slots.ChartFile(1, "RIGHT1.NV2", Bytes(Chart()));
  m_slots.ChartFile(1, "RIGHT2.NV2", DamagedTexts());
  Insert();
  test_settings::Set(KEY_SCSL, 1);
  static const TEST_LAKE_SLOTS* s_pSlots = nullptr;
  s_pSlots = &m_slots;
  // The read fails because the card went: it is gone when the set-up starts over.
  T_CHART_SETUP_vSetRestartHook([] {
    ++s_nRestarts;
    s_pSlots->Remove(1);
    test_settings::Set(KEY_CSD1, FALSE);
  });
  T_CHART_vReloadCharts(LANGUAGE_ENGLISH, FALSE);
  EXPECT_EQ(s_nRestarts, 1);
  EXPECT_EQ(Charts(), 1);
  EXPECT_FALSE(T_CHART_READB_bIsChartCard(1));
  for (S32 id = 0; id < static_cast<S32>(U_CHART_CACHE_FILE_SLOTS); ++id) {
    char acName[256];
    if (U_CHART_CACHE_eGetChartFileType(id) == CHART_FILETYPE_UNKNOWN) continue;
    ASSERT_TRUE(U_CHART_CACHE_bGetChartFilename(id, acName));
    EXPECT_EQ(std::string(acName), "LEFT.NV2") << "no file of the card taken out stays open";
  }
}

TEST_F(ChartSetup, ChartMemoryRunningOutLeavesChartsOutWithoutReset) {
  const std::vector<U8> chart = Bytes(Chart({"EN"}, true));
  for (U32 i = 0; i < 40; ++i) m_slots.ChartFile(0, "M" + std::to_string(i) + ".NV2", chart);
  Insert();
  test_settings::Set(KEY_SCSL, 1);
  U_CHART_CACHE_vCloseAllChartFiles();
  T_CHART_vResetChartMemory();
  // No room at all.
  for (U32 u32Chunk = 1u << 20; u32Chunk >= 8; u32Chunk /= 2) {
    while (T_CHART_pvMalloc(u32Chunk) != nullptr) {
    }
  }
  T_CHART_vSetupCharts(LANGUAGE_ENGLISH, FALSE);
  EXPECT_EQ(T().nNumCharts, 40);
  EXPECT_EQ(Charts(), 0) << "no map directory fitted";
  // With a megabyte left the directories fit, not every chart's texts.
  U_CHART_CACHE_vCloseAllChartFiles();
  T_CHART_vResetChartMemory();
  while (T_CHART_pvMalloc(1u << 20) != nullptr) {
  }
  T_CHART_vSetupCharts(LANGUAGE_ENGLISH, FALSE);
  EXPECT_EQ(Charts(), 40);
  U32 u32WithTexts = 0;
  for (S32 k = 0; k < T().nNumCharts; ++k) u32WithTexts += T().apResourceContext[k] != nullptr ? 1 : 0;
  EXPECT_LT(u32WithTexts, 40u) << "texts that did not fit are left out";
}

}  // namespace

namespace {

TEST_F(ChartSetup, LoadingACardAndSwitchingWithTheActivePane) {
  // Slot 0: only custom maps in ZP/; slot 1: a lake card.
  (void)m_slots.Card(0, "ZP/");
  (void)m_slots.Card(1);
  Insert();
  // The base folder first, else the folder kind asked for.
  T_CHART_vLoadLeftOrRightCard(0, PLOTSMITH_ZP, FALSE);
  EXPECT_EQ(Path(), "0A0");
  EXPECT_EQ(test_settings::Get(KEY_CCAB), 0u);
  EXPECT_EQ(T_CHART_nActiveFenwaterDevice(), 0);
  T_CHART_vLoadLeftOrRightCard(1, PLOTSMITH_ZP, TRUE);
  EXPECT_EQ(Path(), "1");
  EXPECT_EQ(test_settings::Get(KEY_CACR), 1u);
  EXPECT_STREQ(T_CHART_pcBasePlotsmithPath(TRUE), "1");
  // The chart+chart view with lake cards in both slots.
  (void)m_slots.Card(0);
  struct CASE {
    const char* pcName;
    SPLIT_WINDOW_TYPE eSide;
    U32 u32Right;   // CACR
    U32 u32Select;  // SCSL
    const char* pcPath;
  };
  const CASE aCases[] = {
      {"right pane on card 1", SPLIT_RIGHT_WINDOW, 1, 0, "1"},
      {"full window follows the right pane's card 0", SPLIT_FULL_WINDOW, 0, 0, "0"},
      {"left pane, second card selected", SPLIT_LEFT_WINDOW, 0, 4, "1"},
      {"left pane, automatic: first card", SPLIT_LEFT_WINDOW, 1, 0, "0"},
      {"left pane, internal charts: unchanged", SPLIT_LEFT_WINDOW, 1, 1, "0"},
  };
  for (const CASE& c : aCases) {
    test_settings::Set(KEY_CACR, c.u32Right);
    test_settings::Set(KEY_SCSL, c.u32Select);
    T_CHART_vSwitchDualMMC(c.eSide);
    EXPECT_EQ(Path(), c.pcPath) << c.pcName;
  }
}

}  // namespace
