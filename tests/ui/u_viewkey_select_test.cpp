// The VIEW and EXIT rotation over a layer list of views and overlays.
#include <gtest/gtest.h>

#include <vector>

#include "ui/u_viewkey_select.h"

namespace {

struct ITEM {
  LAYER_ID layer;
  LAYER_ID where_used;
  BOOLEAN bCurrentDisplayMode;
  ITEM* next;
};

// A list in ascending ids: the given views (hidden ones negated), with a
// start-up layer before them and two overlays after.
struct LIST {
  std::vector<ITEM> items;
  explicit LIST(std::initializer_list<int> views) {
    items.push_back({STARTUP_SPLASH_VIEW_PRIORITY, USED_BY_ALL, TRUE, nullptr});
    for (const int v : views) items.push_back({static_cast<LAYER_ID>(v < 0 ? -v : v), USED_BY_NONE, v > 0, nullptr});
    items.push_back({BUTTON_MESSAGE_LAYER, USED_BY_ALL, TRUE, nullptr});
    items.push_back({SHUTDOWN_LAYER, CHART_VIEW_PRIORITY, TRUE, nullptr});
    for (size_t i = 0; i + 1 < items.size(); ++i) items[i].next = &items[i + 1];
  }
  const ITEM* head() const { return &items.front(); }
};

TEST(ViewRotation, ViewStepsForwardAndExitBackWithWrapAround) {
  const LIST l({23, 28, 49});
  struct {
    LAYER_ID eFrom, eView, eExit;
  } aCases[] = {
      {CHART_VIEW_PRIORITY, SONAR_VIEW_PRIORITY, BIRDS_EYE_VIEW_PRIORITY},
      {SONAR_VIEW_PRIORITY, BIRDS_EYE_VIEW_PRIORITY, CHART_VIEW_PRIORITY},
      {BIRDS_EYE_VIEW_PRIORITY, CHART_VIEW_PRIORITY, SONAR_VIEW_PRIORITY},
  };
  for (const auto& c : aCases) {
    EXPECT_EQ(U_VIEWKEY_eNextView(l.head(), c.eFrom), c.eView) << c.eFrom;
    EXPECT_EQ(U_VIEWKEY_ePreviousView(l.head(), c.eFrom), c.eExit) << c.eFrom;
  }
  // Round trips: three VIEWs or three EXITs come back to the start.
  LAYER_ID eV = CHART_VIEW_PRIORITY, eE = CHART_VIEW_PRIORITY;
  for (int i = 0; i < 3; ++i) {
    eV = U_VIEWKEY_eNextView(l.head(), eV);
    eE = U_VIEWKEY_ePreviousView(l.head(), eE);
  }
  EXPECT_EQ(eV, CHART_VIEW_PRIORITY);
  EXPECT_EQ(eE, CHART_VIEW_PRIORITY);
}

TEST(ViewRotation, HiddenOrUnknownCurrentViewAndEmptyLists) {
  const LIST l({23, -28, 49, 51});
  // A current view hidden meanwhile: VIEW to the first shown view, EXIT to the
  // last shown view before its place.
  EXPECT_EQ(U_VIEWKEY_eNextView(l.head(), CHART_VIEW_PRIORITY), BIRDS_EYE_VIEW_PRIORITY);
  EXPECT_EQ(U_VIEWKEY_ePreviousView(l.head(), CHART_VIEW_PRIORITY), BIRDS_EYE_VIEW_PRIORITY);
  // Hidden views are stepped over.
  EXPECT_EQ(U_VIEWKEY_eNextView(l.head(), BIRDS_EYE_VIEW_PRIORITY), SONAR_VIEW_PRIORITY);
  EXPECT_EQ(U_VIEWKEY_ePreviousView(l.head(), SONAR_VIEW_PRIORITY), BIRDS_EYE_VIEW_PRIORITY);
  // A view not in the list: first of the list, or the last when going back.
  EXPECT_EQ(U_VIEWKEY_eNextView(l.head(), RADAR_VIEW_PRIORITY), BIRDS_EYE_VIEW_PRIORITY);
  EXPECT_EQ(U_VIEWKEY_ePreviousView(l.head(), RADAR_VIEW_PRIORITY), SONAR_DUAL_BEAM_VIEW_PRIORITY);
  EXPECT_EQ(U_VIEWKEY_eNextView(l.head(), NO_VIEW_PRIORITY), BIRDS_EYE_VIEW_PRIORITY);

  const LIST none({-23, -49});
  EXPECT_EQ(U_VIEWKEY_eNextView(none.head(), BIRDS_EYE_VIEW_PRIORITY), NO_VIEW_PRIORITY);
  EXPECT_EQ(U_VIEWKEY_ePreviousView(none.head(), BIRDS_EYE_VIEW_PRIORITY), NO_VIEW_PRIORITY);
  EXPECT_EQ(U_VIEWKEY_eNextView<ITEM>(nullptr, CHART_VIEW_PRIORITY), NO_VIEW_PRIORITY);
  EXPECT_EQ(U_VIEWKEY_ePreviousView<ITEM>(nullptr, CHART_VIEW_PRIORITY), NO_VIEW_PRIORITY);
}

}  // namespace
