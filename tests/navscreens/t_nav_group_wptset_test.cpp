// The waypoint settings dialog and the icon popup of a new mark, driven by
// keys through the manager's key entry: settings repaired on opening, the
// stored choice, and MARK twice marking where the first press was.
#include <gtest/gtest.h>

#include <string>

#include "chartlib/nv_conv.h"
#include "generated/keys/g_keys_nav.h"
#include "manager_fixture.h"
#include "nav/t_nav_mark.h"
#include "navscreens/t_nav_group_keys.h"
#include "navscreens/t_nav_group_wptset.h"
#include "navscreens/t_nav_group_state.h"
#include "test_settings.h"

namespace {

class ManagerWaypointSettings : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    vCaptureNotes();
    test_settings::Set(KEY_ICAC, FALSE);
    (void)sClicks();
  }
  void TearDown() override {
    T_NAV_GROUP_rState().s_pActivePopup = nullptr;
    ManagerTest::TearDown();
  }

 public:
  static POPUP_EDIT_WINDOW* pOpen() {
    POPUP_WINDOW* p = T_NAV_GROUP_rState().s_pActivePopup;
    return (p != nullptr && p->bActive) ? reinterpret_cast<POPUP_EDIT_WINDOW*>(p) : nullptr;
  }
  static U8 u8Row(int n) { return static_cast<U8>(pOpen()->pEditFields[n].value_string[0]); }
  // A key through the manager's key entry, as the navigation task hands it.
  static BOOLEAN bKey(U32 u32Key) {
    MSG_KEY_CHANGE m{};
    m.key = u32Key;
    return T_NAV_GROUP_bHandleKeys(&m);
  }
  static void vFix(POINT pt) {
    test_settings::PublishS(KEY_ILAT, pt.y);
    test_settings::PublishS(KEY_ILON, pt.x);
  }
  static U16 u16At(POINT pt) { return T_NAV_nFindWaypointAtPosition(pt.x, pt.y, FALSE); }
};

// Opening repairs a missing or invalid SWDI and STOS before anything is
// saved, and shows the stored values; EXIT closes the dialog and its screen.
TEST_F(ManagerWaypointSettings, OpeningRepairsTheSettings) {
  const struct {
    const char* pcName;
    bool bIconSet;
    U32 u32Icon;
    bool bSelectSet;
    BOOLEAN bSelect;
    U32 u32IconAfter;  // stored
    U8 u8IconIndex;    // shown, category "All"
    BOOLEAN bSelectAfter;
  } aCases[] = {
      {"never set", false, 0, false, FALSE, 0, 0, FALSE},
      {"icon beyond the icons", true, 72, true, TRUE, 0, 0, TRUE},
      {"both set", true, 32, true, TRUE, 32, 32, TRUE},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pcName);
    H_DATABASE_vDeleteEntry(KEY_SWDI);
    H_DATABASE_vDeleteEntry(KEY_STOS);
    if (c.bIconSet) test_settings::Set(KEY_SWDI, c.u32Icon);
    if (c.bSelectSet) test_settings::Set(KEY_STOS, c.bSelect);
    T_NAV_GROUP_vWaypointSettings_Setup();
    ASSERT_NE(pOpen(), nullptr);
    EXPECT_EQ(T_NAV_GROUP_rState().s_GroupMgrMode, MODE_WAYPOINTSETTINGS);
    EXPECT_EQ(test_settings::GetValid(KEY_SWDI), c.u32IconAfter);
    EXPECT_EQ(test_settings::GetValid(KEY_STOS), static_cast<U32>(c.bSelectAfter));
    EXPECT_EQ(u8Row(0), 0);
    EXPECT_EQ(u8Row(1), c.u8IconIndex);
    EXPECT_EQ(u8Row(2), c.bSelectAfter);
    EXPECT_EQ(sClicks(), "+");
    EXPECT_TRUE(bKey(KEYMASK_EXIT));
    EXPECT_EQ(pOpen(), nullptr);
    EXPECT_EQ(T_NAV_GROUP_rState().s_InputState, STATE_SLEEP);
    EXPECT_FALSE(bKey(KEYMASK_EXIT)) << "no screen open any more";
  }
}

// Category "Fish", its third icon and "Select", saved with the keys.
TEST_F(ManagerWaypointSettings, ChoiceIsStored) {
  T_NAV_GROUP_vWaypointSettings_Setup();
  ASSERT_NE(pOpen(), nullptr);
  POPUP_EDIT_WINDOW* w = pOpen();
  ASSERT_TRUE(bPress("ruur" "ruur" "rur" "r"));
  EXPECT_FALSE(w->parent.bActive);
  EXPECT_EQ(test_settings::GetValid(KEY_SWDI), 53u) << "panfish";
  EXPECT_EQ(test_settings::GetValid(KEY_STOS), 1u);
  EXPECT_EQ(T_NAV_GROUP_rState().s_InputState, STATE_SLEEP);
}

// With STOS on, MARK opens the icon popup at the fix of that press; MARK
// again marks there with the icon shown, though the boat has moved.
TEST_F(ManagerWaypointSettings, MarkTwiceMarksWhereTheFirstPressWas) {
  test_settings::Set(KEY_STOS, TRUE);
  test_settings::Set(KEY_SWDI, 53);
  const POINT a{-10360000, 5650000}, b{-10350000, 5660000};
  vFix(a);
  T_NAV_GROUP_vSelectWaypointIconForMark();
  ASSERT_NE(pOpen(), nullptr);
  EXPECT_TRUE(T_NAV_GROUP_rState().s_bMarkFlag);
  EXPECT_EQ(T_NAV_GROUP_u8IconOfRow(&pOpen()->pEditFields[1]), 53);
  vFix(b);
  EXPECT_TRUE(bKey(KEYMASK_MARK));
  EXPECT_EQ(pOpen(), nullptr);
  const U16 id = u16At(a);
  ASSERT_NE(id, NAV_NO_ID);
  EXPECT_EQ(T_NAV_pGetWaypoint(id)->u8Icon, 53);
  EXPECT_EQ(u16At(b), NAV_NO_ID);
  EXPECT_FALSE(T_NAV_GROUP_rState().s_bMarkFlag);
  EXPECT_EQ(T_NAV_GROUP_rState().s_InputState, STATE_SLEEP);

  // EXIT marks nothing, and MARK in a later edit window does not save.
  vFix(b);
  T_NAV_GROUP_vSelectWaypointIconForMark();
  ASSERT_NE(pOpen(), nullptr);
  POPUP_EDIT_WINDOW* w = pOpen();
  EXPECT_TRUE(bKey(KEYMASK_EXIT));
  EXPECT_FALSE(w->parent.bActive);
  EXPECT_EQ(u16At(b), NAV_NO_ID);
  EXPECT_FALSE(T_NAV_GROUP_rState().s_bMarkFlag);
  T_NAV_GROUP_vWaypointSettings_Setup();
  ASSERT_TRUE(bPress("m"));
  EXPECT_NE(pOpen(), nullptr) << "MARK does not save the settings";
  ASSERT_TRUE(bPress("x"));
}

// Without a position to mark the popup does not open.
TEST_F(ManagerWaypointSettings, NoPositionNoPopup) {
  H_DATABASE_vDeleteEntry(KEY_ILAT);
  T_NAV_GROUP_vSelectWaypointIconForMark();
  EXPECT_EQ(pOpen(), nullptr);
  EXPECT_NE(sClicks().find('-'), std::string::npos);
  EXPECT_EQ(vPosted(), std::vector<std::string>{"GPS Fix required for this operation"});
  EXPECT_FALSE(T_NAV_GROUP_rState().s_bMarkFlag);
}

}  // namespace
