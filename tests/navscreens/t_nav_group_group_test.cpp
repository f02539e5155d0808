// The group windows: the default name and its counter SGID (taken, given
// back, kept, and started again at 1 when it cannot serve), the refusals of
// New and Edit Group, their rows and update, and Set As Default.
#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "generated/keys/g_keys_nav.h"
#include "generated/phrases/g_phrases_t_nav_group_phrases.h"
#include "navdb/t_nav_group_data.h"
#include "navscreens/t_nav_group_group.h"
#include "test_settings.h"
#include "window_fixture.h"

namespace {

namespace P = T_NAV_GROUP_PHRASES;
using popup_keys::Click;
using popup_keys::Press;

class ManagerGroup : public ManagerWindowTest {
 protected:
  void TearDown() override {
    H_DATABASE_vDeleteEntry(KEY_SGID);
    ManagerWindowTest::TearDown();
  }

 public:
  static void vCounter(bool bSet, S32 s32) {
    if (bSet) {
      test_settings::SetS(KEY_SGID, s32);
    } else {
      H_DATABASE_vDeleteEntry(KEY_SGID);
    }
  }
};

TEST_F(ManagerGroup, DefaultNameTakesTheCounterAndExitGivesItBack) {
  struct CASE {
    const char* pcWhat;
    bool bSet;
    S32 s32Counter;
    const char* pcName;
    S32 s32Taken;  // the counter the name took
  };
  const CASE aCases[] = {
      {"missing", false, 0, "GP001", 1},
      {"seven", true, 7, "GP007", 7},
      {"zero", true, 0, "GP001", 1},
      {"negative", true, -5, "GP001", 1},
      {"the longest that fits", true, 999999999, "GP999999999", 999999999},
      {"one digit too long", true, 1000000000, "GP001", 1},
      {"the largest counter", true, INT_MAX, "GP001", 1},
  };
  for (const CASE& c : aCases) {
    for (const bool bSave : {false, true}) {
      SCOPED_TRACE(std::string(c.pcWhat) + (bSave ? " saved" : " left"));
      vCounter(c.bSet, c.s32Counter);
      vShow(m_u16Root);
      vRun(T_NAV_GROUP_vNewGroup);
      POPUP_EDIT_WINDOW* w = pEditWindow();
      ASSERT_NE(w, nullptr);
      EXPECT_EQ(sRow(w, 0), c.pcName);
      EXPECT_EQ(w->parent.strTitle, P::Create_New_Group);
      EXPECT_EQ(test_settings::GetS(KEY_SGID), c.s32Taken + 1);
      if (bSave) {
        // Name, shared, visible, "Add Items".
        EXPECT_EQ(Press("dddr"), "++++");
        EXPECT_EQ(test_settings::GetS(KEY_SGID), c.s32Taken + 1) << "a saved group keeps its number";
        const GROUP_HEADER* pNew = T_NAV_GROUP_pGroupHeader(T_NAV_GROUP_rState().s_u16CurrentEditGroupID);
        ASSERT_NE(pNew, nullptr);
        EXPECT_EQ(std::string(pNew->sName, strnlen(pNew->sName, sizeof pNew->sName)), c.pcName);
        EXPECT_EQ(T_NAV_GROUP_rState().s_GroupMgrMode, MODE_EDIT_GROUP) << "members are picked next";
      } else {
        EXPECT_EQ(Press("x"), "+");
        EXPECT_EQ(test_settings::GetS(KEY_SGID), c.s32Taken) << "EXIT without changes gives the number back";
      }
      EXPECT_EQ(pEditWindow(), nullptr);
    }
  }
}

TEST_F(ManagerGroup, CounterAdvanceStartsAgainWhereItCannotServe) {
  struct CASE {
    bool bSet;
    S32 s32Counter;
    S32 s32After;
  };
  const CASE aCases[] = {{false, 0, 2}, {true, 5, 6}, {true, 0, 2}, {true, 999999999, 1000000000}, {true, INT_MAX, 2}};
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.s32Counter);
    vCounter(c.bSet, c.s32Counter);
    T_NAV_GROUP_vUpdateGroupNameCounter();
    EXPECT_EQ(test_settings::GetS(KEY_SGID), c.s32After);
  }
}

// Both refusals come after the number was taken, and keep it taken.
TEST_F(ManagerGroup, NewGroupRefusals) {
  const U16 w1 = u16Waypoint("A");
  const U16 r = u16Route("ROUTE", {w1});
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, r));
  vCounter(true, 4);
  vShow(r);
  vRun(T_NAV_GROUP_vNewGroup);
  EXPECT_EQ(Click(), "");
  EXPECT_EQ(pEditWindow(), nullptr);
  EXPECT_EQ(test_settings::GetS(KEY_SGID), 5);
  // A store without a free shared slot.
  for (U32 i = 0; i < NAV_WAYPOINT_SLOTS; ++i) {
    if (s_Waypoint[0][i].u8Status == WAYPOINT_STATUS_FREE) s_Waypoint[0][i] = NAVDB_sWaypoint("F", 1, 1);
  }
  vShow(m_u16Root);
  vRun(T_NAV_GROUP_vNewGroup);
  EXPECT_EQ(Click(), "-");
  EXPECT_EQ(T_NAV_pLastError(), &P::No_Groups);
  EXPECT_EQ(pEditWindow(), nullptr);
  EXPECT_EQ(test_settings::GetS(KEY_SGID), 6);
}

TEST_F(ManagerGroup, EditGroupOpensOnlyOnAGroup) {
  const U16 g = u16Group("LAKES", m_u16Root, TRUE);
  pHeader(g)->bHide = 1;
  const U16 w1 = u16Waypoint("A");
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, w1));
  for (U16 id : {w1, NAV_NO_ID}) {
    SCOPED_TRACE(id);
    vShow(m_u16Root, id);
    vRun(T_NAV_GROUP_vEditGroup);
    EXPECT_EQ(Click(), "-");
    EXPECT_EQ(pEditWindow(), nullptr);
  }
  vShow(m_u16Root, g);
  vRun(T_NAV_GROUP_vEditGroup);
  POPUP_EDIT_WINDOW* w = pEditWindow();
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->u32Index, g);
  EXPECT_EQ(w->parent.strTitle, P::Edit_group);
  EXPECT_EQ(sRow(w, 0), "LAKES");
  EXPECT_EQ(u8Row(w, 1), 0) << "locked";
  EXPECT_EQ(u8Row(w, 2), 0) << "hidden";
  EXPECT_FALSE(w->pEditFields[1].bDisabled) << "changeable in the root";
  // Shared and visible on, a new name: the record carries them to the save.
  snprintf(w->pEditFields[0].value_string, 12, "PONDS  ");
  EXPECT_EQ(Press("dru"), "+++");
  EXPECT_EQ(Press("ldru"), "++++");
  EXPECT_EQ(Press("ldr"), "+++");
  const auto* p = static_cast<const GROUP_HEADER*>(w->pData);
  EXPECT_STREQ(p->sName, "PONDS");
  EXPECT_EQ(p->bWpNotShared, 0);
  EXPECT_EQ(p->bHide, 0);
  // Now shared: a copy in the shared half stands where the group stood.
  const U16 u16Copy = T_NAV_GROUP_rState().s_u16CurrentEditGroupID;
  ASSERT_NE(u16Copy, g);
  const GROUP_HEADER* pCopy = T_NAV_GROUP_pGroupHeader(u16Copy);
  ASSERT_NE(pCopy, nullptr);
  EXPECT_STREQ(pCopy->sName, "PONDS");
  EXPECT_EQ(pCopy->bWpNotShared, 0);
  EXPECT_EQ(pCopy->bHide, 0);
  EXPECT_FALSE(T_NAV_GROUP_DATA_bIsInGroup(m_u16Root, g, nullptr));
}

TEST_F(ManagerGroup, SetAsDefaultOnlyForGroups) {
  const U16 g = u16Group("HOME2", m_u16Root);
  const U16 w1 = u16Waypoint("A");
  const U16 r = u16Route("ROUTE", {w1});
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, r));
  const U16 u16Default = T_NAV_GROUP_DATA_nGetDefaultGroup();
  vShow(r);
  vRun(T_NAV_GROUP_vSetAsDefaultGroup);
  EXPECT_EQ(Click(), "-");
  char ac[64] = "";
  EXPECT_TRUE(T_NAV_GROUP_bGetNote(ac, sizeof ac, nullptr));
  EXPECT_STREQ(ac, "Only groups can be set as the default");
  EXPECT_EQ(T_NAV_GROUP_DATA_nGetDefaultGroup(), u16Default);

  vShow(g);
  T_NAV_GROUP_rState().s_GroupMgrMode = MODE_MULTI_SELECT;
  vRun(T_NAV_GROUP_vSetAsDefaultGroup);
  EXPECT_EQ(T_NAV_GROUP_DATA_nGetDefaultGroup(), g);
  EXPECT_EQ(T_NAV_GROUP_rState().s_GroupMgrMode, MODE_BROWSE);
}

}  // namespace
