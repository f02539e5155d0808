// The pickers and the waypoint edit screen against golden frames.
//
// To remake the goldens after a deliberate change of the layout:
//   TOLVEX_UPDATE_GOLDEN=1 build/test_navscreens --gtest_filter='NavEditGolden.*'
// then look at tests/navscreens/golden/edit_*.png before committing them.
#include <gtest/gtest.h>

#include <vector>

#include "chartlib/nv_conv.h"
#include "edit_fixture.h"
#include "generated/phrases/g_phrases_nav_text.h"
#include "test_frame.h"
#include "test_png.h"

namespace {

class NavEditGolden : public NavEditTest {
 protected:
  void SetUp() override {
    NavEditTest::SetUp();
    vFrameClock();
    test_settings::Set(KEY_SIPF, F_DD_MM_MMM);
    test_settings::Set(KEY_SNWS, 0u);
  }

 public:
  static U16 u16Deg(const char* pcName, double dLat, double dLon, U32 u32Time) {
    const POSITION deg{dLat, dLon};
    POINT pt{};
    EXPECT_EQ(nv_DegrToMeter(&deg, &pt), NV_OK);
    return u16At(pcName, pt.x, pt.y, u32Time);
  }
  static void vFrame(const char* pcGolden) {
    testframe::SCREEN screen;
    T_NAV_EDIT_vRender(screen.p(), nullptr);
    testpng::vCheckGolden("navscreens", pcGolden, testframe::vRows(screen.p()));
  }
  static std::vector<U16> vTwelve() {
    const char* apc[] = {"Anchorage", "Bluff", "Cove", "Dock", "Eddy", "Ferry", "Gap", "Harbor", "Inlet", "Jetty",
                         "Knoll", "Ledge"};
    U32 t = 1600000000u;
    double d = 45.0;
    std::vector<U16> v;
    for (const char* pc : apc) v.push_back(u16Deg(pc, d += 0.01, -93.2, t += 3600));
    return v;
  }
};

TEST_F(NavEditGolden, WaypointPickerOnItsSortRowAndOnAWaypoint) {
  (void)vTwelve();
  ASSERT_TRUE(T_NAV_EDIT_bSelectWaypointSetup(vIndexCall, nullptr, &NAV_TEXT::Select_Waypoint_To_Move_Cursor_To,
                                              FALSE));
  vFrame("edit_waypoint_picker_sort");
  (void)Press(std::string(10, 'd'));
  vFrame("edit_waypoint_picker_row");
}

TEST_F(NavEditGolden, PointPickerOnARouteEnd) {
  const std::vector<U16> v = vTwelve();
  ROUTE* r = T_NAV_pGetRoute(1);
  *r = ROUTE{};
  r->nCount = 2;
  r->u32DateTime = 1600100000u;
  r->anWaypoint[0] = v[0];
  r->anWaypoint[1] = v[1];
  T_NAV_TWR_vCopyName(r->sName, sizeof r->sName, "Evening");
  test_settings::Set(KEY_SNWS, 5u);
  ASSERT_TRUE(T_NAV_EDIT_bSelectTWRPointSetup(vPointCall, nullptr, &NAV_TEXT::Select_Point_to_Go_To, FALSE, TRUE));
  vFrame("edit_point_picker_sort");
  (void)Press("d");
  vFrame("edit_point_picker_row");
  *r = ROUTE{};
}

TEST_F(NavEditGolden, WaypointEditScreenEditingTheLatitude) {
  const U16 id = u16Deg("Harbor", 45.5, -93.25, 1600000000u);
  T_NAV_EDIT_vEditWaypointSetup(id, nullptr, nullptr, &NAV_TEXT::Waypoint);
  vFrame("edit_waypoint_name");
  (void)Press("drrr");
  vFrame("edit_waypoint_latitude");
}

}  // namespace
