// Lake-chart folders in the card slots of a test's host root.
#include "lake_slots.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "chart/u_chart_generic.h"
#include "test_support.h"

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

void TEST_LAKE_SLOTS::Remove(U32 u32Slot) const {
  std::error_code ec;
  std::filesystem::remove_all(m_sRoot + "/mnt/mmc" + std::to_string(u32Slot), ec);
}
