// Sorting a group's items: the six orders over one scene of every kind, the
// comparisons as strict weak orders with ties by id, the distances of groups,
// routes and Wakelines, and the stepping of the order.
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_nav.h"
#include "manager_fixture.h"
#include "navscreens/t_nav_group_sort.h"
#include "runtime/l_sema.h"
#include "test_settings.h"
#include "ui/u_convert.h"

namespace {

// One waypoint of the scene: its name, icon, time and x (metres east of 0, 0).
U16 u16Placed(const char* pcName, U8 u8Icon, U32 u32Time, S32 x) {
  const U16 id = NavGroupTest::u16Waypoint(pcName);
  WAYPOINT* p = T_NAV_pGetWaypoint(id);
  p->u8Icon = u8Icon;
  p->u32DateTime = u32Time;
  p->pt = POINT{x, 0};
  return id;
}

class ManagerSort : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    T_NAV_GROUP_vSortTestReset();
  }
  void TearDown() override {
    T_NAV_GROUP_vSortTestReset();
    ManagerTest::TearDown();
  }
  // The names of the list, in order.
  std::vector<std::string> vNames() const {
    std::vector<std::string> v;
    for (U16 id : vList()) v.push_back(m_names.at(id));
    return v;
  }
  std::map<U16, std::string> m_names;
};

// Boat position unset: distances from latitude 0, longitude 0.
TEST_F(ManagerSort, EverySixOrdersOverOneSceneOfEveryKind) {
  const U16 a1 = u16Placed("Alpha", 5, 100, 1000), a2 = u16Placed("alpha", 5, 200, 2000);
  const U16 b = u16Placed("beta", 3, 300, 3000);
  const U16 g = u16Group("G", m_u16Root), s = u16Group("S", g);
  pHeader(g)->u32DateTime = 150;
  const U16 far = u16Placed("far", 9, 1, 50000);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(s, far));
  const U16 r = u16Route("R", {});
  ASSERT_NE(r, NAV_NO_ID);
  T_NAV_pGetRoute(static_cast<U16>(T_NAV_TWR_u32RouteIndex(r)))->u32DateTime = 50;
  const U16 t = u16Track(2, "T", 400);
  const U16 k = u16Wakeline(4, "K", POINT{4000, 0}, 250);
  for (U16 id : {a1, a2, b, r}) ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, id));
  vPoke(m_u16Root, t);
  vPoke(m_u16Root, k);
  vPoke(m_u16Root, m_u16Root);  // the root among its own items is dropped by the sort
  m_names = {{a1, "Alpha"}, {a2, "alpha"}, {b, "beta"}, {g, "G"}, {r, "R"}, {t, "T"}, {k, "K"}};

  struct CASE {
    SORTBY_ORDER order;
    std::vector<std::string> v;
  };
  const CASE cases[] = {
      {SORTBY_ATOZ, {"Alpha", "G", "K", "R", "T", "alpha", "beta"}},
      {SORTBY_ZTOA, {"T", "R", "K", "G", "beta", "alpha", "Alpha"}},
      {SORTBY_NEWEST, {"T", "beta", "K", "alpha", "G", "Alpha", "R"}},
      {SORTBY_OLDEST, {"R", "Alpha", "G", "alpha", "K", "beta", "T"}},
      // Track 0 first, the group at its sub-group's far waypoint, the empty route last.
      {SORTBY_DISTANCE, {"T", "Alpha", "alpha", "beta", "K", "G", "R"}},
      {SORTBY_ICON, {"K", "T", "R", "G", "Alpha", "alpha", "beta"}},
  };
  for (const CASE& c : cases) {
    ASSERT_TRUE(T_NAV_GROUP_bFillList(m_u16Root));
    ASSERT_EQ(T_NAV_GROUP_rState().s_u16ListCount, 8u);
    T_NAV_GROUP_vSortByOrder(c.order);
    EXPECT_EQ(vNames(), c.v) << "order " << c.order;
    EXPECT_EQ(T_NAV_GROUP_rState().s_u16ListIDs[7], NAV_NO_ID);
  }
}

TEST_F(ManagerSort, TiesGoByIdAndNamesAreReadWithinTheirFields) {
  const U16 x1 = u16Placed("SAME", 7, 500, 100), x2 = u16Placed("SAME", 7, 500, 100);
  const U16 k1 = u16Wakeline(1, "B", POINT{0, 0}, 100), k2 = u16Wakeline(2, "A", POINT{0, 0}, 100);
  const U16 full = u16Placed("", 7, 500, 100);
  memcpy(T_NAV_pGetWaypoint(full)->sName, "ZZZZZZZZZZZZ", 12);  // no NUL in the field
  for (U16 id : {x2, x1, full}) vPoke(m_u16Root, id);  // equal records: the database would link one
  vPoke(m_u16Root, k1);
  vPoke(m_u16Root, k2);
  const std::vector<U16> byIcon{k2, k1, x1, x2, full};
  struct CASE {
    SORTBY_ORDER order;
    std::vector<U16> v;
  };
  const CASE cases[] = {
      {SORTBY_ATOZ, {k2, k1, x1, x2, full}},
      {SORTBY_ZTOA, {full, x1, x2, k1, k2}},
      {SORTBY_NEWEST, {x1, x2, full, k1, k2}},  // the Wakelines' time is older
      {SORTBY_ICON, byIcon},                     // Wakelines B and A read A, B
  };
  for (const CASE& c : cases) {
    ASSERT_TRUE(T_NAV_GROUP_bFillList(m_u16Root));
    T_NAV_GROUP_vSortByOrder(c.order);
    EXPECT_EQ(vList(), c.v) << "order " << c.order;
  }
}

// Every comparison is irreflexive, antisymmetric and transitive over names
// that differ in case, length and termination.
TEST(ManagerCompare, EachOrderIsAStrictWeakOrder) {
  static const char aacNames[][12] = {"", "a", "A", "ab", "aB", "Ab", "AB", "b", "abc", "a", "~"};
  static const char acFull[12] = {'a', 'b', 'c', 'd', 'e', 'f', 'g', 'h', 'i', 'j', 'k', 'l'};
  std::vector<CMP_DATA> v;
  U16 id = 0;
  for (const auto& ac : aacNames) {
    v.push_back(CMP_DATA{ac, 12, static_cast<U32>(id % 3), static_cast<float>(id % 4), static_cast<U16>(id % 2), id});
    ++id;
  }
  v.push_back(CMP_DATA{acFull, 12, 1, NAN, 1, id++});
  v.push_back(CMP_DATA{nullptr, 0, 1, 2.0f, 1, id++});
  using CMP = int (*)(const CMP_DATA&, const CMP_DATA&);
  const CMP aCmp[] = {T_NAV_GROUP_iCmpA2Z,    T_NAV_GROUP_iiCmpZ2A,     T_NAV_GROUP_iCmpNewest,
                      T_NAV_GROUP_iCmpOldest, T_NAV_GROUP_iCmpDistance, T_NAV_GROUP_iCmpIcon};
  const auto sign = [](int i) { return (i > 0) - (i < 0); };
  for (size_t f = 0; f < std::size(aCmp); ++f) {
    for (const CMP_DATA& a : v) {
      EXPECT_EQ(aCmp[f](a, a), 0) << f;
      for (const CMP_DATA& b : v) {
        if (a.u16ListIDs != b.u16ListIDs) {
          EXPECT_NE(aCmp[f](a, b), 0) << "ids separate every tie " << f;
        }
        EXPECT_EQ(sign(aCmp[f](a, b)), -sign(aCmp[f](b, a))) << f;
        for (const CMP_DATA& c : v) {
          if (aCmp[f](a, b) < 0 && aCmp[f](b, c) < 0) {
            EXPECT_LT(aCmp[f](a, c), 0) << f;
          }
        }
      }
    }
  }
  // The case rules: small before capital at a case-only difference in Z to A.
  const CMP_DATA alpha{"alpha", 12, 0, 0, 0, 1}, Alpha{"Alpha", 12, 0, 0, 0, 2}, beta{"beta", 12, 0, 0, 0, 3};
  EXPECT_LT(T_NAV_GROUP_iiCmpZ2A(beta, alpha), 0);
  EXPECT_LT(T_NAV_GROUP_iiCmpZ2A(alpha, Alpha), 0);
  EXPECT_LT(T_NAV_GROUP_iCmpA2Z(Alpha, alpha), 0);
}

TEST_F(ManagerSort, DistancesOfGroupsRoutesAndUnits) {
  const U16 near = u16Placed("N", 1, 1, 1852), farther = u16Placed("F", 1, 1, 18520);
  const U16 g = u16Group("G", m_u16Root), s = u16Group("S", g);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, near));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(s, farther));
  vPoke(s, g);  // a sub-group holding its parent: each walked once
  double dGroup = 0.0, dNear = 0.0;
  T_NAV_GROUP_vCalGroupDistance(g, &dGroup);
  T_NAV_GROUP_vCalDistance(T_NAV_pGetWaypoint(farther)->pt, &dNear);
  EXPECT_DOUBLE_EQ(dGroup, dNear) << "the sub-group's farther waypoint";
  double dEmpty = -1.0;
  T_NAV_GROUP_vCalGroupDistance(u16Group("E", m_u16Root), &dEmpty);
  EXPECT_EQ(dEmpty, 0.0);

  // A route's nearest point; a count past 50 read as 50.
  const U16 r = u16Route("R", {farther, near});
  ROUTE* pRoute = T_NAV_pGetRoute(static_cast<U16>(T_NAV_TWR_u32RouteIndex(r)));
  pRoute->nCount = 0x3FFFFFFF;
  T_NAV_GROUP_vCalDistance(T_NAV_pGetWaypoint(near)->pt, &dNear);
  EXPECT_FLOAT_EQ(T_NAV_GROUP_sSortKey(r, SORTBY_DISTANCE, POINT{0, 0}).fDistance, static_cast<float>(dNear));

  // The user's unit: statute miles and kilometres from nautical miles.
  const double dNm = T_NAV_GROUP_dDistanceFrom(POINT{0, 0}, POINT{0, 185200});
  EXPECT_NEAR(dNm, 100.0, 1.0);
  test_settings::Publish(KEY_SUDS, U_KM);
  EXPECT_NEAR(T_NAV_GROUP_dDistanceFrom(POINT{0, 0}, POINT{0, 185200}), dNm * 1.852, 1e-6);
  test_settings::Publish(KEY_SUDS, U_STAT_MILES);
  EXPECT_NEAR(T_NAV_GROUP_dDistanceFrom(POINT{0, 0}, POINT{0, 185200}), dNm * 1.150779, 1e-6);
  test_settings::Publish(KEY_SUDS, U_NAUT_MILES);

  // The boat position moves the origin.
  test_settings::PublishS(KEY_ILON, 18520);
  test_settings::PublishS(KEY_ILAT, 0);
  double dAtBoat = -1.0;
  T_NAV_GROUP_vCalDistance(T_NAV_pGetWaypoint(farther)->pt, &dAtBoat);
  EXPECT_NEAR(dAtBoat, 0.0, 1e-9);
}

bool bTook(SEMA s) { return L_SEMA_WaitTicks(s, 0) == lsSUCCESS; }

TEST_F(ManagerSort, SteppingTheOrderMovesBetweenTheEndsAndClearsTheHighlight) {
  while (bTook(SEMA_KEYCLICK_GOOD) || bTook(SEMA_KEYCLICK_BAD)) {
  }
  const U16 a = u16Placed("A", 1, 1, 1), b = u16Placed("B", 1, 2, 2);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, a));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, b));
  ASSERT_TRUE(T_NAV_GROUP_bFillList(m_u16Root));
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  s.s_GroupMgrMode = MODE_BROWSE;
  s.s_u16HighlightIndex = 1;
  EXPECT_FALSE(T_NAV_GROUP_bStepSortOrder(CURSOR_WEST)) << "A to Z is the first";
  EXPECT_TRUE(bTook(SEMA_KEYCLICK_BAD));
  EXPECT_TRUE(T_NAV_GROUP_bStepSortOrder(CURSOR_EAST));
  EXPECT_TRUE(bTook(SEMA_KEYCLICK_GOOD));
  EXPECT_EQ(T_NAV_GROUP_eSortOrder(), SORTBY_ZTOA);
  EXPECT_EQ(vList(), (std::vector<U16>{b, a}));
  EXPECT_EQ(s.s_u16HighlightIndex, NAV_NO_ID);
  EXPECT_EQ(s.s_u16ShowItemIDs[0], b);
  for (int i = 0; i < 4; ++i) EXPECT_TRUE(T_NAV_GROUP_bStepSortOrder(CURSOR_EAST));
  EXPECT_EQ(T_NAV_GROUP_eSortOrder(), SORTBY_ICON);
  EXPECT_FALSE(T_NAV_GROUP_bStepSortOrder(CURSOR_EAST)) << "Icon is the last";
  s.s_GroupMgrMode = MODE_SEARCH;
  EXPECT_FALSE(T_NAV_GROUP_bStepSortOrder(CURSOR_WEST)) << "search results keep their order";
  s.s_GroupMgrMode = MODE_BROWSE;
  const U16 r = u16Route("R", {a, b});
  ASSERT_TRUE(T_NAV_GROUP_bFillList(r));
  EXPECT_FALSE(T_NAV_GROUP_bStepSortOrder(CURSOR_WEST)) << "a route's points keep their order";
  EXPECT_EQ(T_NAV_GROUP_eSortOrder(), SORTBY_ICON);
  EXPECT_EQ(vList(), (std::vector<U16>{a, b}));
}

}  // namespace
