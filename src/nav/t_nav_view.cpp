// View predicates as one table: for each view that shows a chart or a highway
// view, the panes in which each predicate holds.
#include "nav/t_nav_view.h"

#include <array>

namespace {

// Panes in which a predicate holds.
enum PANES : U8 { NONE = 0, LEFT = 1, RIGHT = 2, ANY = LEFT | RIGHT | 4 };

struct VIEW_PANES {
  LAYER_ID eView;
  PANES chart;           // T_NAV_bIsMyChartView, pane not looked at
  PANES birdsEye;        // T_NAV_bIsMyBirdsEyeView, pane not looked at
  PANES chartPlusChart;  // both chart-plus-chart predicates
  PANES birdsEyeCursor;
  PANES chartCursor;
  PANES chartMain;
  PANES myView;
};

constexpr std::array<VIEW_PANES, 12> s_aViews = {{
    // view                              chart birds c+c   beCur  chCur  main   mine
    {BIRDS_EYE_VIEW_PRIORITY, NONE, ANY, NONE, ANY, NONE, NONE, ANY},
    {CHART_PLUS_BIRDS_EYE_VIEW_PRIORITY, ANY, ANY, NONE, LEFT, RIGHT, RIGHT, ANY},
    {CHART_PLUS_CHART_VIEW_PRIORITY, ANY, NONE, ANY, NONE, ANY, RIGHT, ANY},
    {CHART_VIEW_PRIORITY, ANY, NONE, NONE, NONE, ANY, ANY, ANY},
    {CHART_PLUS_PILOT_BOOK_VIEW_PRIORITY, ANY, NONE, NONE, NONE, LEFT, LEFT, LEFT},
    {CHART_PLUS_PLUMBSCOPE_VIEW_PRIORITY, ANY, NONE, NONE, NONE, RIGHT, RIGHT, RIGHT},
    {CHART_PLUS_2D_VIEW_PRIORITY, ANY, NONE, NONE, NONE, RIGHT, RIGHT, RIGHT},
    {RADAR_PLUS_CHART_VIEW_PRIORITY, ANY, NONE, NONE, NONE, LEFT, LEFT, LEFT},
    {CHART_PLUS_DOWNRIGGER_VIEW_PRIORITY, ANY, NONE, NONE, NONE, RIGHT, RIGHT, RIGHT},
    {XMWEATHER_VIEW_PRIORITY, ANY, NONE, NONE, NONE, ANY, NONE, ANY},
    {CHART_PLUS_XMWEATHER_VIEW_PRIORITY, ANY, NONE, NONE, NONE, ANY, LEFT, ANY},
    {NO_VIEW_PRIORITY, NONE, NONE, NONE, NONE, NONE, NONE, NONE},
}};

const VIEW_PANES& rFind(LAYER_ID eView) {
  if (eView == UNKNOWN_VIEW) eView = U_VIEW_eCurrentView();
  size_t i = 0;
  while (i < s_aViews.size() - 1 && s_aViews[i].eView != eView) ++i;
  return s_aViews[i];
}

// Whether the panes hold the pane asked for; a pane other than left or right
// (a full-screen view's) meets only ANY.
BOOLEAN bIn(PANES ePanes, SPLIT_WINDOW_TYPE eSplit) {
  if (ePanes == ANY) return TRUE;
  if (eSplit == UNKNOWN_SPLIT) eSplit = U_VIEW_eCurrentSplit();
  if (eSplit == SPLIT_LEFT_WINDOW) return (ePanes & LEFT) != 0 ? TRUE : FALSE;
  if (eSplit == SPLIT_RIGHT_WINDOW) return (ePanes & RIGHT) != 0 ? TRUE : FALSE;
  return FALSE;
}

BOOLEAN bAnyPane(PANES ePanes) { return ePanes != NONE ? TRUE : FALSE; }

}  // namespace

BOOLEAN T_NAV_bIsMyChartView(LAYER_ID eView) { return bAnyPane(rFind(eView).chart); }
BOOLEAN T_NAV_bIsMyBirdsEyeView(LAYER_ID eView) { return bAnyPane(rFind(eView).birdsEye); }
BOOLEAN T_NAV_bIsMyChartPlusChartView(LAYER_ID eView) { return bAnyPane(rFind(eView).chartPlusChart); }
BOOLEAN T_NAV_bIsMyChartPlusChartLeftView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit) {
  const PANES e = rFind(eView).chartPlusChart;
  return e != NONE && bIn(LEFT, eSplit) ? TRUE : FALSE;
}
BOOLEAN T_NAV_bIsMyBirdsEyeCursorView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit) {
  return bIn(rFind(eView).birdsEyeCursor, eSplit);
}
BOOLEAN T_NAV_bIsMyChartCursorView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit) {
  return bIn(rFind(eView).chartCursor, eSplit);
}
BOOLEAN T_NAV_bIsMyChartMainView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit) {
  return bIn(rFind(eView).chartMain, eSplit);
}
BOOLEAN T_NAV_bIsMyView(LAYER_ID eView, SPLIT_WINDOW_TYPE eSplit) { return bIn(rFind(eView).myView, eSplit); }

void T_NAV_vActivePane(LAYER_ID* peView, SPLIT_WINDOW_TYPE* peSplit) {
  *peView = U_VIEW_eCurrentView();
  *peSplit = *peView == CHART_VIEW_PRIORITY ? SPLIT_FULL_WINDOW : U_VIEW_eCurrentSplit();
}
