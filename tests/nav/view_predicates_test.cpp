// View predicates: every predicate for every chart, highway and other view in
// both panes, as one table, and the current view standing in for UNKNOWN_VIEW.
#include <gtest/gtest.h>

#include <string>

#include "nav/t_nav_view.h"
#include "runtime/h_database.h"

namespace {

constexpr FOURCHARID CVEW = MAKE_FCID("CVEW");
constexpr FOURCHARID CVAS = MAKE_FCID("CVAS");

// Expected answers, as letters per predicate: for the pane-free predicates
// one letter (T/F), for the others two, left pane then right pane.
struct VIEW_CASE {
  LAYER_ID eView;
  const char* pcChart;           // T_NAV_bIsMyChartView
  const char* pcBirdsEye;        // T_NAV_bIsMyBirdsEyeView
  const char* pcChartPlusChart;  // T_NAV_bIsMyChartPlusChartView
  const char* pcC2Left;          // T_NAV_bIsMyChartPlusChartLeftView
  const char* pcBirdsEyeCursor;
  const char* pcChartCursor;
  const char* pcChartMain;
  const char* pcMyView;
};

const VIEW_CASE s_aCases[] = {
    // view                                 chart birds c+c  c+cL  beCur chCur main  mine
    {BIRDS_EYE_VIEW_PRIORITY, "F", "T", "F", "FF", "TT", "FF", "FF", "TT"},
    {CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY, "T", "T", "F", "FF", "TF", "FT", "FT", "TT"},
    {CHART_PLUS_CHART_VIEW_PRIORITY, "T", "F", "T", "TF", "FF", "TT", "FT", "TT"},
    {CHART_VIEW_PRIORITY, "T", "F", "F", "FF", "FF", "TT", "TT", "TT"},
    {CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY, "T", "F", "F", "FF", "FF", "TF", "TF", "TF"},
    {CHART_PLUS_PLUMBSCOPE_VIEW_PRIORITY, "T", "F", "F", "FF", "FF", "FT", "FT", "FT"},
    {CHART_PLUS_2D_VIEW_PRIORITY, "T", "F", "F", "FF", "FF", "FT", "FT", "FT"},
    {RADAR_PLUS_CHART_VIEW_PRIORITY, "T", "F", "F", "FF", "FF", "TF", "TF", "TF"},
    {CHART_PLUS_DOWNRIGGER_VIEW_PRIORITY, "T", "F", "F", "FF", "FF", "FT", "FT", "FT"},
    {XMWEATHER_VIEW_PRIORITY, "T", "F", "F", "FF", "FF", "TT", "FF", "TT"},
    {CHART_PLUS_XMWEATHER_VIEW_PRIORITY, "T", "F", "F", "FF", "FF", "TT", "TF", "TT"},
    {SONAR_VIEW_PRIORITY, "F", "F", "F", "FF", "FF", "FF", "FF", "FF"},
    {CHART_PLUS_FK_VIEW_PRIORITY, "F", "F", "F", "FF", "FF", "FF", "FF", "FF"},
};

std::string Panes(BOOLEAN (*pf)(LAYER_ID, SPLIT_WINDOW_TYPE), LAYER_ID v) {
  return std::string(1, pf(v, SPLIT_LEFT_WINDOW) ? 'T' : 'F') + (pf(v, SPLIT_RIGHT_WINDOW) ? 'T' : 'F');
}
std::string One(BOOLEAN (*pf)(LAYER_ID), LAYER_ID v) { return pf(v) ? "T" : "F"; }

TEST(ViewPredicates, EveryViewAndPane) {
  for (const VIEW_CASE& c : s_aCases) {
    SCOPED_TRACE(static_cast<int>(c.eView));
    EXPECT_EQ(One(T_NAV_bIsMyChartView, c.eView), c.pcChart);
    EXPECT_EQ(One(T_NAV_bIsMyBirdsEyeView, c.eView), c.pcBirdsEye);
    EXPECT_EQ(One(T_NAV_bIsMyChartPlusChartView, c.eView), c.pcChartPlusChart);
    EXPECT_EQ(Panes(T_NAV_bIsMyChartPlusChartLeftView, c.eView), c.pcC2Left);
    EXPECT_EQ(Panes(T_NAV_bIsMyBirdsEyeCursorView, c.eView), c.pcBirdsEyeCursor);
    EXPECT_EQ(Panes(T_NAV_bIsMyChartCursorView, c.eView), c.pcChartCursor);
    EXPECT_EQ(Panes(T_NAV_bIsMyChartMainView, c.eView), c.pcChartMain);
    EXPECT_EQ(Panes(T_NAV_bIsMyView, c.eView), c.pcMyView);
  }
}

// UNKNOWN_VIEW and UNKNOWN_SPLIT read the view and pane shown now.
TEST(ViewPredicates, UnknownMeansTheCurrentViewAndPane) {
  H_DATABASE_vInit();
  ASSERT_FALSE(H_DATABASE_bUpdateEverythingS32(CVEW, CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY, P_NORMAL, D_UNKNOWN, nullptr,
                                               DB_NEVER_TIMES_OUT));
  ASSERT_FALSE(H_DATABASE_bUpdateEverythingS32(CVAS, SPLIT_LEFT_WINDOW, P_NORMAL, D_UNKNOWN, nullptr,
                                               DB_NEVER_TIMES_OUT));
  EXPECT_TRUE(T_NAV_bIsMyChartView(UNKNOWN_VIEW));
  EXPECT_TRUE(T_NAV_bIsMyBirdsEyeCursorView(UNKNOWN_VIEW, UNKNOWN_SPLIT));
  EXPECT_FALSE(T_NAV_bIsMyChartCursorView(UNKNOWN_VIEW, UNKNOWN_SPLIT));
  ASSERT_FALSE(H_DATABASE_bUpdateValueS32(CVAS, SPLIT_RIGHT_WINDOW, P_NORMAL));
  EXPECT_TRUE(T_NAV_bIsMyChartCursorView(UNKNOWN_VIEW, UNKNOWN_SPLIT));
  ASSERT_FALSE(H_DATABASE_bUpdateValueS32(CVEW, BIRDS_EYE_VIEW_PRIORITY, P_NORMAL));
  EXPECT_FALSE(T_NAV_bIsMyChartView(UNKNOWN_VIEW));
  EXPECT_TRUE(T_NAV_bIsMyBirdsEyeView(UNKNOWN_VIEW));
  H_DATABASE_vInit();
  // With nothing shown no view qualifies.
  EXPECT_FALSE(T_NAV_bIsMyChartView(UNKNOWN_VIEW));
  EXPECT_FALSE(T_NAV_bIsMyChartMainView(UNKNOWN_VIEW, UNKNOWN_SPLIT));
}

}  // namespace
