// Marks: at the boat, at the chart cursor (which then rests on the new
// waypoint), at the sonar cursor with its depth; the refusals (no fix, a
// sonar cursor off the picture, a duplicate at the same spot, a full store);
// the notes; the manager's save of a given point.
#include <gtest/gtest.h>

#include "nav/t_nav_mark.h"
#include "nav_action_fixture.h"

namespace {

using namespace nav_test;

class NavMark : public NavActionFixture {
 protected:
  static std::vector<U16> aSaved() {
    std::vector<U16> v;
    for (U32 s = 0; s < NAV_WAYPOINT_SLOTS; ++s) {
      if (T_NAV_pGetWaypoint(static_cast<U16>(s))->u8Status == WAYPOINT_STATUS_SAVED) v.push_back(static_cast<U16>(s));
    }
    return v;
  }
};

TEST_F(NavMark, AtTheBoatOnceAndTheDuplicate) {
  test_settings::Set(KEY_SWDI, 7);
  test_settings::SetF(KEY_IDEP, 12.35f);
  (void)aTexts();
  T_NAV_vHandleMark();
  ASSERT_EQ(aSaved().size(), 1u);
  const WAYPOINT& w = *T_NAV_pGetWaypoint(aSaved()[0]);
  EXPECT_EQ(w.pt.x, m_ptBoat.x);
  EXPECT_EQ(w.pt.y, m_ptBoat.y);
  EXPECT_EQ(w.u8Icon, 7) << "the default icon SWDI";
  EXPECT_EQ(w.u16Depth, 1235);
  EXPECT_EQ(test_settings::Get(KEY_CLWC), aSaved()[0]) << "the last created waypoint";
  EXPECT_EQ(cClick(), 'g');
  const std::string sName(w.sName, strnlen(w.sName, sizeof w.sName));
  EXPECT_EQ(aTexts().back(), "Waypoint " + sName + " Created");

  T_NAV_vHandleMark();
  EXPECT_EQ(aSaved().size(), 1u);
  EXPECT_EQ(cClick(), 'g');
  EXPECT_EQ(aTexts().back(), "Waypoint " + sName + " already exists at this location");
}

// Where the mark goes, and what refuses it.
TEST_F(NavMark, PlaceByViewAndCursor) {
  const POINT ptCursor{m_ptBoat.x + 400, m_ptBoat.y - 300};
  struct CASE {
    const char* pcName;
    LAYER_ID eView;
    bool bCursor;
    BOOLEAN bSonarOnPicture;
    float fCursorDepth;
    bool bFix;
    bool bStored;
    U16 u16Depth;
  };
  const CASE aCases[] = {
      {"chart cursor", CHART_VIEW_PRIORITY, true, FALSE, 0, true, true, 0},
      {"radar cursor", RADAR_VIEW_PRIORITY, true, FALSE, 0, true, true, 0},
      {"sonar cursor", SONAR_VIEW_PRIORITY, true, TRUE, 700.0f, true, true, 65535},
      {"sonar cursor off the picture", SONAR_VIEW_PRIORITY, true, FALSE, 3.0f, true, false, 0},
      {"a view without our cursor", DOWNRIGGER_VIEW_PRIORITY, true, FALSE, 0, true, false, 0},
      {"no cursor, no fix", CHART_VIEW_PRIORITY, false, FALSE, 0, false, false, 0},
  };
  for (const CASE& c : aCases) {
    T_NAV_TWR_vClearTables();
    vView(c.eView, SPLIT_FULL_WINDOW);
    test_settings::Set(KEY_ICAC, c.bCursor ? TRUE : FALSE);
    test_settings::SetS(KEY_ICLT, ptCursor.y);
    test_settings::SetS(KEY_ICLN, ptCursor.x);
    test_settings::Set(KEY_ICLV, c.bSonarOnPicture);
    test_settings::SetF(KEY_ICDP, c.fCursorDepth);
    if (c.bFix) {
      vFix(m_ptBoat);
    } else {
      H_DATABASE_vDeleteEntry(MAKE_FCID("ILON"));
    }
    test_settings::Set(KEY_ICWP, NAV_NO_ID);
    (void)aTexts();
    POINT ptUsed{};
    BOOLEAN bValid = TRUE;
    T_NAV_vHandleNamedMarkWithIcon("A LONG NAME HERE", 3, &ptUsed, &bValid);
    EXPECT_EQ(aSaved().size(), c.bStored ? 1u : 0u) << c.pcName;
    EXPECT_EQ(bValid, c.bStored ? TRUE : FALSE) << c.pcName;
    EXPECT_EQ(cClick(), c.bStored ? 'g' : 'b') << c.pcName;
    if (!c.bStored) {
      if (!c.bFix) {
        EXPECT_EQ(aTexts().back(), "GPS Fix required for this operation");
      }
      continue;
    }
    const WAYPOINT& w = *T_NAV_pGetWaypoint(aSaved()[0]);
    EXPECT_EQ(w.pt.x, ptCursor.x) << c.pcName;
    EXPECT_EQ(ptUsed.x, ptCursor.x) << c.pcName;
    EXPECT_EQ(w.u16Depth, c.u16Depth) << c.pcName;
    EXPECT_EQ(std::string(w.sName, strnlen(w.sName, sizeof w.sName)), "A LONG NAME") << "11 characters kept";
    EXPECT_EQ(test_settings::Get(KEY_ICWP), aSaved()[0]) << "the cursor rests on the new waypoint";
  }
}

TEST_F(NavMark, HoldfastNotesAndTheManagersPoint) {
  (void)aTexts();
  T_NAV_vHandleNamedMarkWithIcon("HF", PIVORA_HOLDFAST_ICON, nullptr, nullptr);
  EXPECT_EQ(aTexts().back(), "Holdfast HF Created");

  // The manager's point: marked where given, with IDEP, the plain note.
  H_DATABASE_vDeleteEntry(MAKE_FCID("ILAT"));
  test_settings::SetF(KEY_IDEP, 2.5f);
  POINT pt{m_ptBoat.x - 800, m_ptBoat.y};
  T_NAV_vHandleNamedMarkWithoutUpdatingPos("PT", PIVORA_HOLDFAST_ICON, &pt, nullptr);
  const U16 id = T_NAV_nFindWaypointAtPosition(pt.x, pt.y, FALSE);
  ASSERT_NE(id, NAV_NO_ID);
  EXPECT_EQ(T_NAV_pGetWaypoint(id)->u16Depth, 250);
  EXPECT_EQ(aTexts().back(), "Waypoint PT Created");
}

TEST_F(NavMark, FullStoreRefusesWithTheError) {
  WAYPOINT w{};
  w.u8Status = WAYPOINT_STATUS_SAVED;
  while (T_NAV_u16WaypointAdd(&w, TRUE, FALSE) != NAV_NO_ID) w.pt.x += 10;
  (void)aTexts();
  vClearClicks();
  T_NAV_vHandleMark();
  EXPECT_EQ(cClick(), 'b');
  EXPECT_EQ(aTexts().back(), "No more waypoints can be saved. Out of waypoint memory.");
}

}  // namespace
