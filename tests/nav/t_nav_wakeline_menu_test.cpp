// The Wakeline under the cursor: its choices by the autopilot's permission
// and whether it is the one navigated, edit and delete refused while in use,
// navigation from either end within reach, and move and copy with their
// preview: the names copies get, a move of 100 feet east checked against
// GeographicLib's RhumbSolve, a move of nothing, and EXIT.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "chartlib/nv_conv.h"
#include "nav/t_nav_wakeline_menu.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_twr_track.h"
#include "navscreens/t_nav_group_edit.h"
#include "oracle_tool.h"
#include "pivora_fixture.h"

namespace {

using namespace nav_test;

constexpr U32 NONE = NAV_NO_ID;

class NavWakelineMenu : public PivoraFixture {
 protected:
  // The manager's edit window open over the chart, null when none.
  static const POPUP_EDIT_WINDOW* pEditOpen() {
    const POPUP_WINDOW* p = T_NAV_GROUP_rState().s_pActivePopup;
    if (p == nullptr || !p->bActive || p->pKeyHandleFunc != T_NAV_GROUP_bEditWindowHandleKeys) return nullptr;
    return reinterpret_cast<const POPUP_EDIT_WINDOW*>(p);
  }
  // Wakeline slot n of three points eastward from the point, named.
  static WAKELINE* pStored(U16 n, const char* pcName, POINT pt) {
    WAKELINE* p = T_NAV_pGetWakeline(n);
    std::memset(static_cast<void*>(p), 0, sizeof(WAKELINE));
    p->tHeader.nCount = 3;
    p->tHeader.u32DateTime = CLOCK;
    p->tHeader.u32Visible = 1;
    p->tHeader.u64UID = 0x1234000060000000ull + n;
    T_NAV_TWR_vCopyName(p->tHeader.sName, sizeof p->tHeader.sName, pcName);
    for (S32 i = 0; i < 3; ++i) p->aTrackPoints[i] = POINT{pt.x + 200 * i, pt.y + 40 * i};
    T_NAV_PIVORA_vCalculateLLURPoints(p);
    return p;
  }
  // The autopilot follows a copy of slot n.
  static void vNavigated(U16 n) {
    U_NAV_PIVORA_vWklnNavStarted(T_NAV_pGetWakeline(n), TRUE, 0, WAKELINE_TYPE_REGULAR);
    ASSERT_EQ(vDeliver(), 1);
    ASSERT_NE(T_NAV_PIVORA_psNavWklnData()->pWakeline, nullptr);
  }
  static std::string sName(const WAKELINE* p) { return std::string(p->tHeader.sName, strnlen(p->tHeader.sName, 12)); }
  // The slot holding a Wakeline of the name, or NONE.
  static U32 u32Named(const char* pcName) {
    for (U16 n = 0; n < NAV_WAKELINES; ++n) {
      const WAKELINE* p = T_NAV_pGetWakeline(n);
      if (p->tHeader.nCount > 0 && sName(p) == pcName) return n;
    }
    return NONE;
  }
  static U32 u32Stored() {
    U32 k = 0;
    for (U16 n = 0; n < NAV_WAKELINES; ++n) k += T_NAV_pGetWakeline(n)->tHeader.nCount > 0 ? 1 : 0;
    return k;
  }
};

TEST_F(NavWakelineMenu, ChoicesFollowPermissionAndNavigation) {
  using V = std::vector<std::string>;
  struct CASE {
    BOOLEAN bAllowed;
    bool bNavigated;
    V aExpected;
  };
  const CASE aCases[] = {
      {FALSE, false, V{"Edit", "Delete", "Move", "Copy"}},
      {TRUE, true, V{"Edit", "Delete", "Navigate to Start", "Navigate to End"}},
      {TRUE, false, V{"Edit", "Delete", "Navigate to Start", "Navigate to End", "Move", "Copy"}},
      {FALSE, true, V{"Edit", "Delete"}},
  };
  (void)pStored(2, "TROLL", m_ptBoat);
  (void)pStored(5, "OTHER", POINT{m_ptBoat.x, m_ptBoat.y + 900});
  for (const CASE& c : aCases) {
    T_NAV_PIVORA_vTestReset();
    test_settings::Set(KEY_KVNE, c.bAllowed);
    if (c.bNavigated) vNavigated(2);
    m_capture.vForget();
    T_NAV_vUpdateCursorWakeline(2);
    const auto items = aFind(m_capture.aDrain(), CMD_ID_REGISTER_MENU_ITEM, "Wakeline");
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].aChoices, c.aExpected) << int{c.bAllowed} << c.bNavigated;
    EXPECT_EQ(items[0].key, MAKE_FCID("ICIT"));
    EXPECT_EQ(items[0].eSplit, SPLIT_FULL_WINDOW);
    EXPECT_EQ(items[0].aConfirm[1], TRUE) << "Delete is confirmed";
    EXPECT_EQ(items[0].aConfirm[0], FALSE);
    EXPECT_EQ(test_settings::Get(KEY_ICIT), 2u);
    EXPECT_EQ(T_NAV_PIVORA_bIsWakelineUnderNavigation(5), FALSE) << "another Wakeline is free";
  }
  m_capture.vForget();
  T_NAV_vUpdateCursorWakeline(NONE);
  EXPECT_EQ(aFind(m_capture.aDrain(), CMD_ID_UNREGISTER_MENU_ITEM, "Wakeline").size(), 1u);
  EXPECT_EQ(test_settings::Get(KEY_ICIT), NONE);
}

TEST_F(NavWakelineMenu, EditAndDeleteAreRefusedWhileNavigated) {
  (void)pStored(3, "TROLL", m_ptBoat);
  test_settings::Set(KEY_ICIT, 3);
  vNavigated(3);
  (void)aTexts();
  T_NAV_vEditCursorWakeline();
  EXPECT_EQ(cClick(), 'b');
  T_NAV_vDeleteCursorWakeline();
  EXPECT_EQ(cClick(), 'b');
  EXPECT_EQ(aTexts(), (std::vector<std::string>{"The selected data is in use and cannot be edited",
                                                 "This Wakeline is in use and cannot be deleted"}));
  EXPECT_EQ(pEditOpen(), nullptr);
  EXPECT_EQ(T_NAV_pGetWakeline(3)->tHeader.nCount, 3u);
  // Free again: edit opens the popup, delete removes it everywhere.
  T_NAV_PIVORA_vTestReset();
  T_NAV_vEditCursorWakeline();
  EXPECT_EQ(cClick(), 'g');
  ASSERT_NE(pEditOpen(), nullptr);
  EXPECT_EQ(pEditOpen()->u32Index, T_NAV_TWR_u16MakeWakelineId(3));
  T_NAV_GROUP_vExitDialog(T_NAV_GROUP_rState().s_pActivePopup);
  T_NAV_GROUP_vTestReset();
  // Linked in the root and a group below it: both links go.
  ASSERT_TRUE(T_NAV_GROUP_DATA_bBuildRootGroup());
  const U16 u16Root = T_NAV_GROUP_DATA_nGetRootGroup();
  GROUP_HEADER h = T_NAV_GROUP_DATA_sMakeHeader(FALSE, u16Root, "G");
  const U16 u16Group = T_NAV_GROUP_DATA_nNewGroup(&h);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(u16Root, u16Group));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(u16Root, 0x4C03));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(u16Group, 0x4C03));
  T_NAV_vDeleteCursorWakeline();
  EXPECT_EQ(cClick(), 'g');
  EXPECT_EQ(T_NAV_pGetWakeline(3)->tHeader.nCount, 0u);
  EXPECT_EQ(sArgs("U_PIVORA_vDeleteWakeline"), "TROLL");
  U32 u32Steps = 0;
  EXPECT_FALSE(T_NAV_GROUP_DATA_bIsInGroup(u16Root, 0x4C03, &u32Steps));
  EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInGroup(u16Root, u16Group, &u32Steps));
  EXPECT_EQ(test_settings::Get(KEY_ICIT), NONE);
}

TEST_F(NavWakelineMenu, NavigateWithinReachFromEitherEnd) {
  (void)pStored(4, "TROLL", m_ptBoat);
  T_NAV_vNavigateToStartCursorWakeline();
  EXPECT_EQ(cClick(), 'b') << "no cursor Wakeline";
  test_settings::Set(KEY_ICIT, 4);
  (void)aTexts();
  T_NAV_vNavigateToEndCursorWakeline();
  EXPECT_EQ(cClick(), 'b');
  EXPECT_EQ(aTexts(), std::vector<std::string>{"Selected location is too far for Pivora navigation"});
  EXPECT_EQ(u32Calls("U_PIVORA_vFollowWakeline"), 0u);
  T_PIVORA_vStandInSetReach(T_PIVORA_REACH_STANDIN{TRUE, FALSE, FALSE});
  T_NAV_vNavigateToStartCursorWakeline();
  EXPECT_EQ(cClick(), 'g');
  EXPECT_EQ(sArgs("U_PIVORA_vFollowWakeline"), "4 1");
  T_NAV_vGoToCursorWakeline_NavToEnd();
  EXPECT_EQ(cClick(), 'g');
  EXPECT_EQ(sArgs("U_PIVORA_vFollowWakeline"), "4 0");
}

TEST_F(NavWakelineMenu, CopiesTakeTheNextFreeName) {
  struct CASE {
    const char* pcName;
    bool bSiid;
    U32 u32Siid;
    std::vector<const char*> aTaken;
    const char* pcExpected;
    U32 u32SiidAfter;
  };
  const CASE aCases[] = {
      {"no counter yet", false, 0, {}, "WL0001", 1},
      {"WL0007 taken", true, 7, {"WL0007"}, "WL0008", 8},
      {"the name of 9999 taken wraps to 1", true, 9999, {"WL9999"}, "WL0001", 1},
      {"two taken in a row", true, 12, {"WL0012", "WL0013"}, "WL0014", 14},
  };
  for (const CASE& c : aCases) {
    T_NAV_TWR_vClearTables();
    if (c.bSiid) {
      test_settings::Set(KEY_SIID, c.u32Siid);
    } else {
      H_DATABASE_vDeleteEntry(MAKE_FCID("SIID"));
    }
    (void)pStored(0, "SOURCE", m_ptBoat);
    S32 nAway = 1;
    for (const char* pc : c.aTaken) {
      (void)pStored(static_cast<U16>(9 + nAway), pc, POINT{m_ptBoat.x, m_ptBoat.y + 1000 * nAway});
      ++nAway;
    }
    test_settings::Set(KEY_ICIT, 0);
    T_NAV_vShowCopyCursorWakelineMenu();
    T_NAV_vCopyCursorWakeline();
    const U32 u32Copy = u32Named(c.pcExpected);
    ASSERT_NE(u32Copy, NONE) << c.pcName;
    EXPECT_EQ(u32Copy, 1u) << "the first free slot";
    EXPECT_EQ(test_settings::Get(KEY_SIID), c.u32SiidAfter) << c.pcName;
    const WAKELINE* pCopy = T_NAV_pGetWakeline(static_cast<U16>(u32Copy));
    EXPECT_NE(pCopy->tHeader.u64UID, T_NAV_pGetWakeline(0)->tHeader.u64UID) << "a new id";
    EXPECT_EQ(T_NAV_pGetWakeline(0)->tHeader.nCount, 3u) << "the source stays";
    EXPECT_EQ(test_settings::Get(KEY_ICIT), NONE);
  }
}

TEST_F(NavWakelineMenu, MoveMenuSlidersAndA100FootMoveEast) {
  ORACLE_REQUIRE("RhumbSolve");
  const POINT ptAt = ptDeg(10.0, -60.0);
  const WAKELINE sSource = *pStored(6, "TROLL", ptAt);
  test_settings::Set(KEY_ICIT, 6);
  m_capture.vForget();
  T_NAV_vShowMoveCursorWakelineMenu();
  std::vector<std::string> aItems;
  for (const REQUEST& r : m_capture.aDrain()) {
    if (r.eCmd == CMD_ID_REGISTER_FLOATING_MENU_ITEM && r.sTab == "Move Wakeline") aItems.push_back(r.sName);
  }
  EXPECT_EQ(aItems, (std::vector<std::string>{"Direction", "Distance", "Move Wakeline"}));
  EXPECT_EQ(T_NAV_u32MoveCopyWakelineId(), 6u);
  EXPECT_FLOAT_EQ(test_settings::GetF(KEY_KVIO), 3.0f);
  // The sliders: 90 degrees, 100 feet; the task's preview follows each change.
  test_settings::SetF(KEY_KVID, 90.0f);
  vNewFloat("KVID", 90.0f);
  test_settings::SetF(KEY_KVIO, 30.48f);
  vNewFloat("KVIO", 30.48f);
  {
    const WAKELINE* pCopy = T_NAV_psMoveCopyWakeline();
    ASSERT_EQ(pCopy->tHeader.nCount, 3u);
    EXPECT_GT(pCopy->aTrackPoints[0].x, ptAt.x);
  }
  T_NAV_vMoveCursorWakeline();
  const U32 u32Moved = u32Named("TROLL");
  ASSERT_NE(u32Moved, NONE);
  EXPECT_EQ(u32Stored(), 1u) << "moved, not copied";
  const WAKELINE* p = T_NAV_pGetWakeline(static_cast<U16>(u32Moved));
  EXPECT_EQ(p->tHeader.u64UID, sSource.tHeader.u64UID);
  EXPECT_EQ(sArgs("U_PIVORA_vDeleteWakeline"), "TROLL");
  std::vector<std::string> in;
  for (U32 i = 0; i < 3; ++i) {
    POSITION a{}, b{};
    ASSERT_EQ(nv_MeterToDegr(&sSource.aTrackPoints[i], &a), NV_OK);
    ASSERT_EQ(nv_MeterToDegr(&p->aTrackPoints[i], &b), NV_OK);
    char ac[128];
    std::snprintf(ac, sizeof ac, "%.10f %.10f %.10f %.10f", a.lat, a.lon, b.lat, b.lon);
    in.emplace_back(ac);
  }
  const auto out = oracle::Run("RhumbSolve -i -e 6378388 1/297", in);
  ASSERT_EQ(out.size(), 3u);
  for (const std::string& s : out) {
    const auto v = oracle::Numbers(s);
    ASSERT_GE(v.size(), 2u) << s;
    EXPECT_NEAR(v[0], 90.0, 1.5) << s;    // whole Mercator metres: under a metre's play
    EXPECT_NEAR(v[1], 30.48, 0.6) << s;
  }
  EXPECT_EQ(T_NAV_u32MoveCopyWakelineId(), NONE);
  EXPECT_FLOAT_EQ(test_settings::GetF(KEY_KVIO), 3.0f);
}

TEST_F(NavWakelineMenu, MoveByNothingKeepsPointsNameAndId) {
  (void)pStored(0, "FILLER", POINT{m_ptBoat.x, m_ptBoat.y + 5000});
  WAKELINE* pSource = pStored(7, "", m_ptBoat);
  std::memcpy(pSource->tHeader.sName, "LONGWAKELINE", 12);  // the whole field, no terminator
  const WAKELINE sSource = *pSource;
  test_settings::Set(KEY_ICIT, 7);
  T_NAV_vShowMoveCursorWakelineMenu();
  test_settings::SetF(KEY_KVIO, 0.0f);
  vNewFloat("KVIO", 0.0f);
  T_NAV_vMoveCursorWakeline();
  const WAKELINE* p = T_NAV_pGetWakeline(1);
  ASSERT_EQ(std::string(p->tHeader.sName, 12), "LONGWAKELINE") << "the first free slot";
  EXPECT_EQ(T_NAV_pGetWakeline(7)->tHeader.nCount, 0u);
  EXPECT_EQ(p->tHeader.u64UID, sSource.tHeader.u64UID);
  for (U32 i = 0; i < 3; ++i) {
    EXPECT_EQ(p->aTrackPoints[i].x, sSource.aTrackPoints[i].x) << i;
    EXPECT_EQ(p->aTrackPoints[i].y, sSource.aTrackPoints[i].y) << i;
  }
}

TEST_F(NavWakelineMenu, ExitStoresNothingAndAMoveWithoutSourceMovesNothing) {
  (void)pStored(8, "TROLL", m_ptBoat);
  test_settings::Set(KEY_ICIT, 8);
  T_NAV_vShowCopyCursorWakelineMenu();
  test_settings::SetF(KEY_KVID, -45.0f);
  vNewFloat("KVID", -45.0f);
  EXPECT_EQ(T_NAV_psMoveCopyWakeline()->tHeader.nCount, 3u);
  T_NAV_vResetMoveCopyWakeline();
  EXPECT_EQ(u32Stored(), 1u);
  EXPECT_FLOAT_EQ(test_settings::GetF(KEY_KVID), 0.0f);
  EXPECT_FLOAT_EQ(test_settings::GetF(KEY_KVIO), 3.0f);
  EXPECT_EQ(T_NAV_psMoveCopyWakeline()->tHeader.nCount, 0u);
  EXPECT_EQ(T_NAV_psMoveCopyWakeline()->tHeader.u32Visible, 0u);
  EXPECT_EQ(T_NAV_u32MoveCopyWakelineId(), NONE);
  // The preview stops with the move: a slider change shifts nothing.
  vNewFloat("KVID", 10.0f);
  EXPECT_EQ(T_NAV_psMoveCopyWakeline()->tHeader.nCount, 0u);
  // No cursor Wakeline: the move's final action leaves every slot alone.
  test_settings::Set(KEY_ICIT, NONE);
  T_NAV_vShowMoveCursorWakelineMenu();
  T_NAV_vMoveCursorWakeline();
  EXPECT_EQ(u32Stored(), 1u);
  EXPECT_EQ(T_NAV_pGetWakeline(8)->tHeader.nCount, 3u);
}

}  // namespace
