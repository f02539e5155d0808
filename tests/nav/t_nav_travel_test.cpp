// Route travel: forward, in reverse and from the cursor waypoint; reversal
// while travelling, back to the waypoint last passed and, for a travel
// started in the middle, on to where it began; a route too long for the
// current route navigates what fits; the autopilot takes the travel over.
#include <gtest/gtest.h>

#include "nav/t_nav_end.h"
#include "autopilot/t_nav_pivora_standin.h"
#include "nav/t_nav_travel.h"
#include "nav_action_fixture.h"

namespace {

using namespace nav_test;

class NavTravel : public NavActionFixture {
 protected:
  void SetUp() override {
    NavActionFixture::SetUp();
    const char* apc[] = {"A", "B", "C", "D"};
    for (U32 i = 0; i < 4; ++i) m_aw[i] = u16Waypoint(apc[i], POINT{m_ptBoat.x + 1000 * static_cast<S32>(i + 1), m_ptBoat.y});
  }
  U16 A() const { return m_aw[0]; }
  U16 B() const { return m_aw[1]; }
  U16 C() const { return m_aw[2]; }
  U16 D() const { return m_aw[3]; }
  // Slot 0 of the routes under the cursor names route n; the cursor rests on w.
  static void vCursorRoute(U16 n, U16 w) {
    test_settings::SetS(KEY_IRT0, n);
    test_settings::Set(KEY_ICWP, w);
  }
  U16 m_aw[4] = {};
};

TEST_F(NavTravel, ForwardReverseAndFromAPoint) {
  vStoredRoute(5, {A(), B(), C(), D()}, "ABCD");
  struct CASE {
    const char* pcName;
    void (*pf)();
    std::vector<U32> aOrder;  // indexes into A..D
    U32 u32Inip;
  };
  const CASE aCases[] = {
      {"forward", T_NAV_vTravelForwardRoute0, {0, 1, 2, 3}, 1},
      {"reverse", T_NAV_vTravelReverseRoute0, {3, 2, 1, 0}, 1},
      {"forward from B", T_NAV_vForwardFromPoint0, {0, 1, 2, 3}, 2},
      {"reverse from B", T_NAV_vReverseFromPoint0, {3, 2, 1, 0}, 3},
  };
  for (const CASE& c : aCases) {
    T_NAV_vCancelNavigation();  // forgets a middle start
    vCursorRoute(5, B());
    (void)aTexts();
    vClearClicks();
    c.pf();
    std::vector<U16> aExpected;
    for (U32 i : c.aOrder) aExpected.push_back(m_aw[i]);
    EXPECT_EQ(aDestinations(), aExpected) << c.pcName;
    EXPECT_EQ(test_settings::Get(KEY_INIP), c.u32Inip) << c.pcName;
    EXPECT_EQ(test_settings::Get(KEY_IDWP), aRoute()[c.u32Inip]) << c.pcName;
    EXPECT_EQ(test_settings::GetS(KEY_CCRT), 5) << c.pcName;
    EXPECT_EQ(cClick(), 'g') << c.pcName;
    const bool bReverse = c.aOrder[0] == 3;
    EXPECT_EQ(aTexts().back(), bReverse ? "Navigation begun along route ABCD in reverse"
                                        : "Navigation begun along route ABCD") << c.pcName;
    EXPECT_EQ(sArgs("U_VELLICOR_u16SendTravelRoute"), bReverse ? "5 1" : "5 0") << c.pcName;
  }
}

// Reversing heads back for the waypoint last passed; on the first leg it
// ends the navigation.
TEST_F(NavTravel, ReverseWhileTravelling) {
  vStoredRoute(2, {A(), B(), C(), D()});
  T_NAV_vTravelSavedRoute(2, 0, FALSE);
  T_NAV_vReverseRoute();
  EXPECT_EQ(test_settings::Get(KEY_INIP), 0u) << "reversing on the first leg ends the navigation";

  T_NAV_vTravelSavedRoute(2, 0, FALSE);
  T_NAV_vOnArrival(nullptr);
  T_NAV_vOnArrival(nullptr);
  ASSERT_EQ(test_settings::Get(KEY_INIP), 3u);  // heading for C
  T_NAV_vReverseRoute();
  EXPECT_EQ(aDestinations(), (std::vector<U16>{D(), C(), B(), A()}));
  EXPECT_EQ(test_settings::Get(KEY_INIP), 3u);
  EXPECT_EQ(test_settings::Get(KEY_IDWP), B()) << "back toward the waypoint last passed";
  // Reversing again turns it forward toward C.
  T_NAV_vReverseRoute();
  EXPECT_EQ(aDestinations(), (std::vector<U16>{A(), B(), C(), D()}));
  EXPECT_EQ(test_settings::Get(KEY_IDWP), C());
}

// Started forward from B and reversed: back to B, then to where it began.
TEST_F(NavTravel, MiddleStartReversedReturnsToItsStart) {
  vStoredRoute(4, {A(), B(), C(), D()});
  vCursorRoute(4, B());
  T_NAV_vForwardFromPoint0();
  ASSERT_EQ(test_settings::Get(KEY_IDWP), B());
  const POINT ptStart = m_ptBoat;
  T_NAV_vOnArrival(nullptr);  // on to C
  ASSERT_EQ(test_settings::Get(KEY_IDWP), C());
  vFix(POINT{m_ptBoat.x + 2500, m_ptBoat.y});
  T_NAV_vReverseRoute();
  const std::vector<U16> v = aDestinations();
  ASSERT_EQ(v.size(), 4u);
  EXPECT_EQ((std::vector<U16>{v[0], v[1], v[2]}), (std::vector<U16>{D(), C(), B()}));
  POINT ptLast{};
  T_NAV_vCopyWaypointPoint(v[3], &ptLast);
  EXPECT_EQ(ptLast.x, ptStart.x) << "the remembered start, not A";
  EXPECT_EQ(ptLast.y, ptStart.y);
  EXPECT_NE(v[3], A());
  EXPECT_EQ(test_settings::Get(KEY_IDWP), B());
}

// A route longer than the current route holds: what fits is navigated, the
// travel counts as failed.
TEST_F(NavTravel, TooLongARouteNavigatesWhatFits) {
  ROUTE* r = T_NAV_pGetRoute(1);
  *r = ROUTE{};
  r->u32DateTime = 1;
  for (U32 i = 0; i < NAV_ROUTE_POINTS; ++i) r->anWaypoint[r->nCount++] = m_aw[i % 4];
  (void)aTexts();
  T_NAV_vTravelSavedRoute(1, 0, FALSE);
  EXPECT_EQ(cClick(), 'b');
  EXPECT_EQ(aRoute().size(), NAV_ROUTE_POINTS) << "the origin and the 49 that fit";
  EXPECT_EQ(test_settings::Get(KEY_INIP), 1u);
  EXPECT_EQ(test_settings::GetS(KEY_CCRT), -1);
  const auto texts = aTexts();
  EXPECT_NE(std::find(texts.begin(), texts.end(), "No more waypoints can be added to the route"), texts.end());
}

TEST_F(NavTravel, MissingRouteAutopilotAndLastSaved) {
  T_NAV_vTravelSavedRoute(60, 0, FALSE);
  EXPECT_EQ(cClick(), 'b');
  T_NAV_vTravelSavedRoute(7, 0, FALSE);  // an empty slot
  EXPECT_EQ(cClick(), 'b');
  EXPECT_EQ(test_settings::Get(KEY_INIP), 0u);

  vStoredRoute(7, {A(), B()});
  test_settings::Set(KEY_KVNE, TRUE);
  T_NAV_vTravelSavedRoute(7, 1, TRUE);
  EXPECT_EQ(sArgs("U_PIVORA_vFollowRouteFromPt"), "7 1 1");
  EXPECT_EQ(test_settings::GetS(KEY_CCRT), 7) << "written although the autopilot travels";
  EXPECT_EQ(test_settings::Get(KEY_INIP), 0u) << "the unit itself does not navigate";
  EXPECT_EQ(cClick(), 'g');
  T_NAV_vReverseRoute();
  EXPECT_EQ(u32Calls("U_PIVORA_vReverseRoute"), 1u);

  test_settings::Set(KEY_KVNE, FALSE);
  test_settings::Set(KEY_CLRT, 7);
  T_NAV_vTravelReverse();
  EXPECT_EQ(aDestinations(), (std::vector<U16>{B(), A()}));
}

// The autopilot's report of a reached route waypoint.
TEST_F(NavTravel, AutopilotReachedAWaypoint) {
  vStoredRoute(3, {A(), B(), C()});
  T_NAV_vTravelSavedRoute(3, 0, FALSE);
  T_NAV_vUnifiedNextRouteWaypoint(3);
  EXPECT_EQ(aDestinations(), (std::vector<U16>{B(), C()})) << "the reached destination leaves the route";
  EXPECT_EQ(test_settings::Get(KEY_IDWP), B());
  T_NAV_vUnifiedNextRouteWaypoint(3);
  ASSERT_EQ(test_settings::Get(KEY_IDWP), C());
  T_NAV_vUnifiedNextRouteWaypoint(3);  // the final waypoint: back the other way
  EXPECT_EQ(aDestinations(), (std::vector<U16>{B(), A()}));
  EXPECT_TRUE(T_NAV_psRouteState()->bCurrentRouteIsInReverse);
}

}  // namespace
