// Contour-following paths: the ordering of a pane's base and overlay, the
// choice that repoints the open lake-chart instance (a real small lake card
// with a depth-layer folder), the candidates without custom-map folders, and
// path strings that stay terminated in their 8 bytes.
#include "chart/t_chart_ftc.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "chart/t_chart_settings.h"
#include "chart/u_chart_generic.h"
#include "lake_slots.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"

namespace {

std::string sCurrent() {
  char ac[U_CHART_GENERIC_PATH_SIZE] = {};
  U_CHART_GENERIC_vGetCurrentPathName(ac);
  return std::string(ac, strnlen(ac, sizeof ac));
}

// "0A0" names slot 0's first depth layer (ZP/), "0A1" its second, "0S0" a
// side-imaging folder, "0I0" an image folder.
TEST(ChartFtc, OrdersBaseAndOverlay) {
  struct Case {
    const char* pcWhat;
    const char* pcBase;
    const char* pcOverlay;
    S32 nCount;
    const char* pcFirst;
    const char* pcSecond;
  };
  const Case cases[] = {
      {"own lake chart under a depth layer", "0", "0A0", 2, "0A0", "0"},
      {"empty base under a depth layer", "", "1A2", 2, "1A2", ""},
      {"a depth layer as base", "0A1", "0I0", 1, "0A1", "0I0"},
      {"own lake chart, no overlay", "1", "", 1, "1", ""},
      {"other kinds only", "0S0", "0I0", 0, "0S0", "0I0"},
      {"other base under a depth layer", "0S0", "0A3", 1, "0A3", "0S0"},
  };
  for (const Case& c : cases) {
    char acFirst[T_CHART_FTC_PATH_SIZE], acSecond[T_CHART_FTC_PATH_SIZE];
    std::memset(acFirst, 'x', sizeof acFirst);
    std::memset(acSecond, 'x', sizeof acSecond);
    EXPECT_EQ(T_CHART_vPrioritizeFTCPaths(c.pcBase, c.pcOverlay, acFirst, acSecond, FALSE), c.nCount) << c.pcWhat;
    EXPECT_STREQ(acFirst, c.pcFirst) << c.pcWhat;
    EXPECT_STREQ(acSecond, c.pcSecond) << c.pcWhat;
  }
}

TEST(ChartFtc, PathsStayTerminatedInTheirEightBytes) {
  // Eight characters without a terminator, as a full buffer would hold.
  const char acBase[T_CHART_FTC_PATH_SIZE] = {'0', 'A', '0', 'Z', 'Z', 'Z', 'Z', 'Z'};
  const char acOverlay[T_CHART_FTC_PATH_SIZE] = {'1', 'I', '0', 'Q', 'Q', 'Q', 'Q', 'Q'};
  char aacOut[3][T_CHART_FTC_PATH_SIZE];
  std::memset(aacOut, 'x', sizeof aacOut);
  (void)T_CHART_vPrioritizeFTCPaths(acBase, acOverlay, aacOut[0], aacOut[1], FALSE);
  for (int i = 0; i < 2; ++i) EXPECT_EQ(aacOut[i][T_CHART_FTC_PATH_SIZE - 1], '\0') << i;
  EXPECT_EQ(aacOut[2][0], 'x') << "nothing written past the second path";
  EXPECT_EQ(std::string(aacOut[0]), std::string(acBase, 7));
  // The same buffers as input and output.
  char acA[T_CHART_FTC_PATH_SIZE] = "1";
  char acB[T_CHART_FTC_PATH_SIZE] = "1A0";
  EXPECT_EQ(T_CHART_vPrioritizeFTCPaths(acA, acB, acA, acB, FALSE), 2);
  EXPECT_STREQ(acA, "1A0");
  EXPECT_STREQ(acB, "1");
}

class ChartFtcCard : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    T_CHART_vResetSettingsState();
    (void)m_slots.Card(0, "ZP/");
    m_slots.Open();
    ASSERT_EQ(sCurrent(), "0");
  }
  void TearDown() override {
    U_CHART_GENERIC_vChartCardClose();
    T_CHART_vResetSettingsState();
  }
  TEST_LAKE_SLOTS m_slots;
};

TEST_F(ChartFtcCard, ChoosesTheDepthLayerAndRepointsTheInstance) {
  struct Case {
    const char* pcWhat;
    const char* pcBase;
    const char* pcOverlay;
    BOOLEAN bPossible;
    const char* pcAfter;  // the instance's path afterwards
  };
  const Case cases[] = {
      {"other kinds: nothing to follow, nothing moved", "0S0", "0I0", FALSE, "0"},
      {"the overlay's depth layer", "0", "0A0", TRUE, "0A0"},
      {"already there: no repointing", "0A0", "", TRUE, "0A0"},
      {"own lake chart", "0", "0I0", TRUE, "0"},
  };
  for (const Case& c : cases) {
    char acCurrent[T_CHART_FTC_PATH_SIZE] = {};
    const std::string s = sCurrent();
    std::strncpy(acCurrent, s.c_str(), sizeof acCurrent - 1);
    EXPECT_EQ(T_CHART_bUpdateFTCPossibilities(c.pcBase, c.pcOverlay, acCurrent), c.bPossible) << c.pcWhat;
    EXPECT_EQ(sCurrent(), c.pcAfter) << c.pcWhat;
    EXPECT_STREQ(acCurrent, c.pcAfter) << c.pcWhat;
    EXPECT_TRUE(U_CHART_GENERIC_bIsChartCardOpen()) << c.pcWhat;
  }
  // Setting the path it already has changes nothing; another one repoints.
  T_CHART_vSetPivoraPath("0A0");
  EXPECT_EQ(sCurrent(), "0A0");
  T_CHART_vSetPivoraPath("0");
  EXPECT_EQ(sCurrent(), "0");
}

TEST_F(ChartFtcCard, WithoutCustomMapFoldersTheCurrentPathIsTheOneCandidate) {
  T_CHART_vSetPlotsmithFolders(0, 0);
  T_CHART_vSetPlotsmithFolders(1, 0);
  char aacPaths[2][T_CHART_FTC_PATH_SIZE];
  std::memset(aacPaths, 'x', sizeof aacPaths);
  ASSERT_EQ(T_CHART_nGetFTCPaths(aacPaths), 1);
  EXPECT_STREQ(aacPaths[0], "0") << "where callers read the first candidate";
  char acCurrent[T_CHART_FTC_PATH_SIZE];
  std::memset(acCurrent, 'x', sizeof acCurrent);
  EXPECT_TRUE(T_CHART_bIsFTCPossible(acCurrent));
  EXPECT_STREQ(acCurrent, "0");
}

}  // namespace
