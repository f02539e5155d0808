// Lake-chart folders in the card slots of a test's host root.
#include "lake_slots.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "chart/t_chart_readb.h"
#include "chart/u_chart_cache.h"
#include "chart/u_chart_generic.h"
#include "generated/keys/g_keys_ui.h"
#include "lakechart/cl_utm.h"
#include "runtime/h_database.h"
#include "test_support.h"

POSITION TEST_LAKE_posBasin(const lakecard::CARD& card, double dDepth, double dAngle, double dOutside) {
  const double a = dAngle * M_PI / 180.0, r = lakecard::dContourRadius(card.basin, dDepth) + dOutside;
  CL_DPOINT p{card.basin.dCentreE + r * std::cos(a), card.basin.dCentreN + r * std::sin(a)};
  EXPECT_TRUE(ConvertUTMtoLatLon(&p, card.s32Zone, card.s32Hemisphere));
  return POSITION{p.y, p.x};
}

POINT TEST_LAKE_ptBasin(const lakecard::CARD& card, double dDepth, double dAngle, double dOutside) {
  const POSITION pos = TEST_LAKE_posBasin(card, dDepth, dAngle, dOutside);
  POINT pt{};
  EXPECT_EQ(nv_DegrToMeter(&pos, &pt), NV_OK);
  return pt;
}

TEST_LAKE_SLOTS::TEST_LAKE_SLOTS() : m_sRoot(TEST_sTempDir()) {
  EXPECT_EQ(setenv("TOLVEX_HOST_ROOT", m_sRoot.c_str(), 1), 0);
}

TEST_LAKE_SLOTS::~TEST_LAKE_SLOTS() {
  U_CHART_GENERIC_vChartCardClose();
  std::error_code ec;
  std::filesystem::remove_all(m_sRoot, ec);
}

std::string TEST_LAKE_SLOTS::Slot(U32 u32Slot) const {
  const std::string s = m_sRoot + "/mnt/mmc" + std::to_string(u32Slot) + "/";
  std::filesystem::create_directories(s);
  return s;
}

void TEST_LAKE_SLOTS::Mark(U32 u32Slot, const std::string& sDir) const {
  const std::string sFolder = Slot(u32Slot) + sDir + "Fenwater/";
  std::filesystem::create_directories(sFolder);
  std::ofstream(sFolder + "setup.bin", std::ios::binary) << "marker";
}

lakecard::CARD TEST_LAKE_SLOTS::Card(U32 u32Slot, const std::string& sDir,
                                     const std::vector<lakecard::LAKE_ENTRY>& lakes, bool bDefault) const {
  const std::string sFolder = Slot(u32Slot) + sDir + "Fenwater/";
  std::filesystem::create_directories(sFolder);
  lakecard::CARD card = lakecard::DefaultCard(sFolder, bDefault ? 256 : 16);
  if (!bDefault) {
    card.grids = {lakecard::GRID{7, 128.0, 2, 1, 1}};
    card.bSkipLand = false;
  }
  card.lakes = lakes;
  EXPECT_TRUE(lakecard::bWriteCard(card)) << sFolder;
  return card;
}

void TEST_LAKE_SLOTS::ChartFile(U32 u32Slot, const std::string& sName, const std::vector<U8>& bytes) const {
  const std::string sFolder = Slot(u32Slot) + "VUVEDADI/CHARTS/";
  std::filesystem::create_directories(sFolder);
  std::ofstream(sFolder + sName, std::ios::binary).write(reinterpret_cast<const char*>(bytes.data()),
                                                       static_cast<std::streamsize>(bytes.size()));
}

void TEST_LAKE_SLOTS::ScanCards() const {
  static CHARTCONFIG2 s_aList[T_CHART_READB_LIST_SIZE];
  static MAPDIRECTORY2* s_apDir[T_CHART_READB_LIST_SIZE];
  for (U32 u32Slot = 0; u32Slot < 2; ++u32Slot) {
    const bool bIn = std::filesystem::exists(m_sRoot + "/mnt/mmc" + std::to_string(u32Slot));
    (void)H_DATABASE_bUpdateValueBoolean(u32Slot == 0 ? KEY_CSD0 : KEY_CSD1, bIn ? TRUE : FALSE, P_NORMAL);
  }
  (void)T_CHART_READB_nInitCharts(s_aList, s_apDir);
  U_CHART_CACHE_vCloseAllChartFiles();
}

void TEST_LAKE_SLOTS::Open() const {
  (void)Card(0);
  U_CHART_GENERIC_vChartCardOpen(0, PLOTSMITH_BASE, 1024, 768);
  EXPECT_TRUE(U_CHART_GENERIC_bIsChartCardOpen());
}

lakecard::CARD TEST_LAKE_SLOTS::OpenBasin() const {
  const std::string sFolder = Slot(0) + "Fenwater/";
  std::filesystem::create_directories(sFolder);
  const lakecard::CARD card = lakecard::BasinCard(sFolder);
  EXPECT_TRUE(lakecard::bWriteCard(card)) << sFolder;
  U_CHART_GENERIC_vChartCardOpen(0, PLOTSMITH_BASE, 1024, 768);
  EXPECT_TRUE(U_CHART_GENERIC_bIsChartCardOpen());
  return card;
}

void TEST_LAKE_SLOTS::Remove(U32 u32Slot) const {
  std::error_code ec;
  std::filesystem::remove_all(m_sRoot + "/mnt/mmc" + std::to_string(u32Slot), ec);
}
