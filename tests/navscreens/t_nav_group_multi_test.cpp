// Multi-select mode: entry of the ten bulk commands, admission and refusals,
// the autopilot counters, the done button (paste into the directory shown,
// the icon dialog, marks of deleted items dropped), the cancels that keep the
// marks, the return to browse mode and group membership editing.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>
#include <vector>

#include "generated/g_semaphores.h"
#include "generated/phrases/g_phrases_t_nav_group_phrases.h"
#include "linkbox/t_gateway_standin.h"
#include "manager_fixture.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_conf.h"
#include "nav/t_nav_standin_log.h"
#include "navscreens/t_nav_group_menu.h"
#include "navscreens/t_nav_group_multi.h"
#include "navscreens/t_nav_group_select.h"
#include "runtime/l_sema.h"

namespace {

using ENTRY = void (*)(U32);

class ManagerMulti : public ManagerTest {
 protected:
  void SetUp() override {
    ManagerTest::SetUp();
    T_NAV_STANDIN_vReset();
    T_GATEWAY_NAV_vStandInReset();
    T_NAV_GROUP_vSetMaxShowItems(32);
    vDrainClicks();
  }
  void TearDown() override {
    T_NAV_STANDIN_vReset();
    T_GATEWAY_NAV_vStandInReset();
    ManagerTest::TearDown();
  }

 public:
  static void vDrainClicks() {
    while (L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 0) == lsSUCCESS) {
    }
    while (L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, 0) == lsSUCCESS) {
    }
  }
  // The clicks given since the last call: -1 bad, 1 good, 0 none (both: 2).
  static int nClick() {
    const bool bBad = L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 0) == lsSUCCESS;
    const bool bGood = L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, 0) == lsSUCCESS;
    vDrainClicks();
    return bBad && bGood ? 2 : (bBad ? -1 : (bGood ? 1 : 0));
  }
  static void vShow(U16 u16Dir) {
    NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    ASSERT_TRUE(T_NAV_GROUP_bFillList(u16Dir));
    T_NAV_GROUP_vRebuildShownRows(0);
    s.s_u16HighlightIndex = s.s_u16ListCount > 0 ? 0 : NAV_NO_ID;
  }
  static void vHighlight(U16 u16Item) {
    NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    s.s_u16HighlightIndex = NAV_NO_ID;
    for (U16 i = 0; i < s.s_u16ShowItemsCount; ++i) {
      if (s.s_u16ShowItemIDs[i] == u16Item) s.s_u16HighlightIndex = i;
    }
    ASSERT_NE(s.s_u16HighlightIndex, NAV_NO_ID) << "item " << u16Item << " not shown";
  }
  // Browses the directory and enters the command there.
  static void vEnter(U16 u16Dir, ENTRY pfEntry) {
    T_NAV_GROUP_rState().s_GroupMgrMode = MODE_BROWSE;
    vShow(u16Dir);
    pfEntry(0);
    vDrainClicks();
  }
  // The select key on an item of the directory shown; the click it gave.
  static int nPress(U16 u16Item) {
    vHighlight(u16Item);
    T_NAV_GROUP_vMultiSelectSelectKey();
    return nClick();
  }
  static std::vector<U16> vMarked() {
    const NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    return std::vector<U16>(s.s_u16SelectedIDs, s.s_u16SelectedIDs + s.s_u16SelectedCount);
  }
};

// ---- entry ----

TEST_F(ManagerMulti, EntryCommandsArmTheirCommand) {
  const struct {
    ENTRY pfEntry;
    GROUP_MGR_MULTI_SELECT_MODE eMode;
    const char* pcButton;
    const char* pcInstruction;
  } aCases[] = {
      {T_NAV_GROUP_vSelectMultipleAndDelete, GROUP_MULTI_SELECT_DELETE, "Done", "Select items to Delete"},
      {T_NAV_GROUP_vSelectMultipleAndExport, GROUP_MULTI_SELECT_EXPORT, "Export Selected", "Select items to Export"},
      {T_NAV_GROUP_vSelectMultipleAndDuplicate, GROUP_MULTI_SELECT_DUPLICATE, "Paste here", "Select items to Duplicate"},
      {T_NAV_GROUP_vSelectMultipleAndMove, GROUP_MULTI_SELECT_MOVE, "Paste here", "Select items to Move"},
      {T_NAV_GROUP_vSelectMultipleAndShare, GROUP_MULTI_SELECT_SHARE, "Done", "Select items to Share"},
      {T_NAV_GROUP_vSelectMultipleAndLock, GROUP_MULTI_SELECT_LOCK, "Done", "Select items to Lock"},
      {T_NAV_GROUP_vSelectMultipleAndShow, GROUP_MULTI_SELECT_SHOW, "Done", "Select items to Show"},
      {T_NAV_GROUP_vSelectMultipleAndHide, GROUP_MULTI_SELECT_HIDE, "Done", "Select items to Hide"},
      {T_NAV_GROUP_vSelectMultipleAndSetWaypointIcon, GROUP_MULTI_SELECT_SETWAYPOINTICON, "Select Icon",
       "Select items to Set Waypoint Icon"},
      {T_NAV_GROUP_vSelectMultipleAndExportToPivora, GROUP_MULTI_SELECT_EXPORT_TO_PIVORA,
       "Export Selected to Pivora", "Select upto 16 Wakelines and 16 waypoints to store on Pivora."},
  };
  const U16 W = u16Waypoint("W");
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, W));
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pcInstruction);
    NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    s.s_u16SelectedCount = 1;  // left from before: emptied on entry
    s.s_InputState = STATE_OPTIONS_MENU;
    s.s_nWaypointsSelected = 5;
    vEnter(m_u16Root, c.pfEntry);
    EXPECT_EQ(s.s_GroupMgrMode, MODE_MULTI_SELECT);
    EXPECT_EQ(s.s_GroupMultiSelectMode, c.eMode);
    EXPECT_NE(s.s_FuncPtr_MultiSelectDone, nullptr);
    EXPECT_EQ(s.s_u16SelectedCount, 0);
    EXPECT_EQ(s.s_InputState, STATE_ITEM_LIST);
    EXPECT_EQ(s.s_u16HighlightIndex, 0);
    EXPECT_STREQ(s.s_strLowSelectionBarText, c.pcButton);
    EXPECT_STREQ(s.s_strInstructionText, c.pcInstruction);
    if (c.eMode == GROUP_MULTI_SELECT_EXPORT_TO_PIVORA) {
      EXPECT_EQ(s.s_nWaypointsSelected, 0);
    }
  }
}

// Share and lock only from a directory of the right state or the root.
TEST_F(ManagerMulti, ShareAndLockAreRefusedInTheOtherState) {
  const U16 S = u16Group("S", m_u16Root);
  const U16 L = u16Group("L", m_u16Root, TRUE);
  const U16 RS = u16Route("RS", {u16Waypoint("P1"), u16Waypoint("P2")});
  const U16 RL = u16Route("RL", {u16Waypoint("Q1", TRUE), u16Waypoint("Q2", TRUE)}, TRUE);
  pHeader(m_u16Root)->bWpNotShared = 1;  // the root enters whatever its own flags
  const struct {
    const char* pcName;
    U16 u16Dir;
    ENTRY pfEntry;
    const PHRASE* pNote;  // null: entered
  } aCases[] = {
      {"share in locked group", L, T_NAV_GROUP_vSelectMultipleAndShare, &T_NAV_GROUP_PHRASES::Can_not_be_shared},
      {"share in shared group", S, T_NAV_GROUP_vSelectMultipleAndShare, nullptr},
      {"share in root", m_u16Root, T_NAV_GROUP_vSelectMultipleAndShare, nullptr},
      {"share in locked route", RL, T_NAV_GROUP_vSelectMultipleAndShare, &T_NAV_GROUP_PHRASES::Can_not_be_shared},
      {"share in shared route", RS, T_NAV_GROUP_vSelectMultipleAndShare, nullptr},
      {"lock in shared group", S, T_NAV_GROUP_vSelectMultipleAndLock, &T_NAV_GROUP_PHRASES::can_not_be_locked},
      {"lock in locked group", L, T_NAV_GROUP_vSelectMultipleAndLock, nullptr},
      {"lock in root", m_u16Root, T_NAV_GROUP_vSelectMultipleAndLock, nullptr},
      {"lock in shared route", RS, T_NAV_GROUP_vSelectMultipleAndLock, &T_NAV_GROUP_PHRASES::can_not_be_locked},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pcName);
    T_NAV_GROUP_rState().s_GroupMultiSelectMode = GROUP_MULTI_SELECT_INVALID;
    if (c.u16Dir == RS || c.u16Dir == RL) {
      ASSERT_TRUE(T_NAV_GROUP_bFillList(m_u16Root));  // a route is entered from a group
    }
    vEnter(c.u16Dir, c.pfEntry);
    if (c.pNote != nullptr) {
      EXPECT_EQ(T_NAV_pLastNote(), c.pNote);
      EXPECT_EQ(T_NAV_GROUP_rState().s_GroupMgrMode, MODE_BROWSE);
    } else {
      EXPECT_EQ(T_NAV_GROUP_rState().s_GroupMgrMode, MODE_MULTI_SELECT);
    }
  }
}

// ---- admission ----

TEST_F(ManagerMulti, AdmissionOfItemsByCommand) {
  const U16 W = u16Waypoint("W");
  const U16 M = u16Waypoint("MOB", FALSE, WAYPOINT_STATUS_MOB);
  const U16 T = u16Track(1, "T");
  const U16 K = u16Wakeline(2, "K");
  const U16 Peer = u16Peer(7, "Peer");
  // In the root, which enters every command.
  const U16 G = m_u16Root;
  for (U16 id : {W, M, T, K}) ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(G, id));
  vPoke(G, Peer);
  // Admitted (true) or refused, by item: W, M, T, K, Peer.
  const struct {
    ENTRY pfEntry;
    bool abAdmit[5];
  } aCases[] = {
      {T_NAV_GROUP_vSelectMultipleAndDelete, {true, true, true, true, false}},
      {T_NAV_GROUP_vSelectMultipleAndExport, {true, true, true, true, false}},
      {T_NAV_GROUP_vSelectMultipleAndDuplicate, {true, false, true, true, false}},
      {T_NAV_GROUP_vSelectMultipleAndMove, {true, false, true, true, false}},
      {T_NAV_GROUP_vSelectMultipleAndShare, {true, false, true, false, false}},
      {T_NAV_GROUP_vSelectMultipleAndLock, {true, false, true, false, false}},
      {T_NAV_GROUP_vSelectMultipleAndShow, {true, false, true, true, false}},
      {T_NAV_GROUP_vSelectMultipleAndHide, {true, false, true, true, false}},
      {T_NAV_GROUP_vSelectMultipleAndSetWaypointIcon, {true, false, false, false, false}},
      {T_NAV_GROUP_vSelectMultipleAndExportToPivora, {true, true, false, true, false}},
  };
  const U16 aItems[] = {W, M, T, K, Peer};
  int nCase = 0;
  for (const auto& c : aCases) {
    vEnter(G, c.pfEntry);
    for (int i = 0; i < 5; ++i) {
      SCOPED_TRACE(::testing::Message() << "command " << nCase << " item " << i);
      const std::vector<U16> vBefore = vMarked();
      EXPECT_EQ(nPress(aItems[i]), c.abAdmit[i] ? 1 : -1);
      if (c.abAdmit[i]) {
        EXPECT_EQ(vMarked().size(), vBefore.size() + 1);
        EXPECT_EQ(vMarked().back(), aItems[i]);
        EXPECT_EQ(T_NAV_GROUP_rState().s_u16SelectedIDParents[vBefore.size()], G);
      } else {
        EXPECT_EQ(vMarked(), vBefore) << "a refusal changes nothing";
      }
    }
    ++nCase;
  }
}

// A group or route gets its selection menu, or is opened at once while
// choosing icons or the autopilot export.
TEST_F(ManagerMulti, GroupsAndRoutesOpenMenusOrDirectories) {
  const U16 G = u16Group("G", m_u16Root);
  const U16 H = u16Group("H", G);
  const U16 R = u16Route("R", {u16Waypoint("P1"), u16Waypoint("P2")});
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(G, R));
  const struct {
    const char* pcName;
    ENTRY pfEntry;
    U16 u16Item;
    NAV_GROUP_MENU_TREE eTree;  // NAV_MENU_TREES: opened at once
    U32 u32Entries;             // shown entries of the menu
  } aCases[] = {
      {"delete group", T_NAV_GROUP_vSelectMultipleAndDelete, H, NAV_MENU_MSB_OPEN, 2},
      {"move route", T_NAV_GROUP_vSelectMultipleAndMove, R, NAV_MENU_MSB_OPEN, 2},
      {"duplicate route", T_NAV_GROUP_vSelectMultipleAndDuplicate, R, NAV_MENU_MSB_OPEN, 2},
      {"duplicate group", T_NAV_GROUP_vSelectMultipleAndDuplicate, H, NAV_MENU_MSB_OPEN_FOR_DUPLICATE, 1},
      {"share group", T_NAV_GROUP_vSelectMultipleAndShare, H, NAV_MENU_MSB_SELECT_FOR_SHARE_OR_LOCK, 1},
      {"icon group", T_NAV_GROUP_vSelectMultipleAndSetWaypointIcon, H, NAV_MENU_TREES, 0},
      {"autopilot route", T_NAV_GROUP_vSelectMultipleAndExportToPivora, R, NAV_MENU_TREES, 0},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pcName);
    T_NAV_STANDIN_vReset();
    T_NAV_GROUP_rState().s_pActivePopup = nullptr;
    vEnter(G, c.pfEntry);
    EXPECT_EQ(nPress(c.u16Item), 0);
    EXPECT_EQ(T_NAV_GROUP_rState().s_u16SelectedCount, 0) << "not marked by the key itself";
    const POPUP_WINDOW* p = T_NAV_GROUP_rState().s_pActivePopup;
    if (c.eTree == NAV_MENU_TREES) {
      EXPECT_EQ(p, nullptr);
      EXPECT_EQ(T_NAV_GROUP_rState().s_u16CurrentGroupID, c.u16Item) << "opened";
      continue;
    }
    ASSERT_NE(p, nullptr);
    const auto* pMenu = reinterpret_cast<const POPUP_MENU_WINDOW*>(p);
    EXPECT_EQ(pMenu->pMenu, T_NAV_GROUP_pMenuTree(c.eTree));
    const GROUP_MGR_MENU_ITEM* ap[8];
    EXPECT_EQ(T_NAV_GROUP_u32ShownMenuEntries(pMenu->pMenu, ap, 8), c.u32Entries);
  }
}

// Mode 10 counts waypoints and Wakelines apart, 16 of each.
TEST_F(ManagerMulti, AutopilotExportCountsSixteenOfEachKind) {
  const U16 G = u16Group("G", m_u16Root);
  std::vector<U16> vW;
  for (int i = 0; i < 17; ++i) {
    vW.push_back(u16Waypoint("W" + std::to_string(i)));
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(G, vW.back()));
  }
  const U16 K = u16Wakeline(0, "K");
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(G, K));
  vEnter(G, T_NAV_GROUP_vSelectMultipleAndExportToPivora);
  for (int i = 0; i < 16; ++i) ASSERT_EQ(nPress(vW[i]), 1) << i;
  EXPECT_EQ(nPress(vW[16]), -1) << "the seventeenth waypoint";
  EXPECT_EQ(T_NAV_GROUP_rState().s_nWaypointsSelected, 16);
  EXPECT_EQ(nPress(K), 1) << "a Wakeline still fits";
  EXPECT_EQ(T_NAV_GROUP_rState().s_nWakelinesSelected, 1);
  EXPECT_EQ(nPress(vW[3]), 1) << "unmarked";
  EXPECT_EQ(T_NAV_GROUP_rState().s_nWaypointsSelected, 15);
  EXPECT_EQ(nPress(vW[16]), 1) << "now it fits";
  const std::vector<U16> v = vMarked();
  EXPECT_EQ(std::set<U16>(v.begin(), v.end()).count(vW[3]), 0u);
  EXPECT_EQ(v.size(), 17u);
}

// ---- done ----

// The duplicate and move paste into the directory shown at the done press.
TEST_F(ManagerMulti, DuplicateAndMovePasteIntoTheDirectoryShownAtDone) {
  const U16 A = u16Group("A", m_u16Root);
  const U16 B = u16Group("B", m_u16Root);
  const U16 C = u16Group("C", B);
  const U16 W = u16Waypoint("W"), X = u16Waypoint("X");
  for (U16 id : {W, X}) ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(A, id));
  const U16 H = u16Group("H", A);
  const struct {
    const char* pcName;
    ENTRY pfEntry;
    std::multiset<U16> msA, msC;
  } aCases[] = {
      {"duplicate", T_NAV_GROUP_vSelectMultipleAndDuplicate, {W, X, H}, {W, X}},
      {"move", T_NAV_GROUP_vSelectMultipleAndMove, {H}, {W, X}},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pcName);
    for (U16 id : {W, X}) (void)T_NAV_GROUP_DATA_bRemoveLink(C, id);
    vEnter(A, c.pfEntry);
    EXPECT_EQ(nPress(W), 1);
    EXPECT_EQ(nPress(X), 1);
    vShow(B);  // walked on, then into C
    vShow(C);
    T_NAV_GROUP_vMultiSelectDone();
    EXPECT_EQ(nClick(), 1);
    EXPECT_EQ(NAVDB_msMembers(A), c.msA);
    EXPECT_EQ(NAVDB_msMembers(C), c.msC);
    EXPECT_EQ(NAVDB_msMembers(B), std::multiset<U16>{C});
    const NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    EXPECT_EQ(s.s_GroupMgrMode, MODE_BROWSE);
    EXPECT_EQ(s.s_GroupMultiSelectMode, GROUP_MULTI_SELECT_INVALID);
    EXPECT_EQ(s.s_FuncPtr_MultiSelectDone, nullptr);
    EXPECT_EQ(s.s_u16SelectedCount, 0);
    EXPECT_STREQ(s.s_strLowSelectionBarText, "Options");
    for (U16 id : {W, X}) (void)T_NAV_GROUP_DATA_bAddLink(A, id);
  }
}

// "No" to the delete question re-arms the command with every mark kept;
// marks of items deleted meanwhile are dropped at the done press.
TEST_F(ManagerMulti, CancelKeepsMarksAndDoneDropsVanishedItems) {
  const U16 G = u16Group("G", m_u16Root);
  const U16 W = u16Waypoint("W"), X = u16Waypoint("X"), Y = u16Waypoint("Y");
  for (U16 id : {W, X, Y}) ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(G, id));
  vEnter(G, T_NAV_GROUP_vSelectMultipleAndDelete);
  for (U16 id : {W, X, Y}) ASSERT_EQ(nPress(id), 1);
  T_NAV_CONF_vReset(0xFFFFFFFF);
  T_NAV_GROUP_vMultiSelectDone();
  const char* apc[4] = {};
  ASSERT_EQ(T_NAV_CONF_u32Queued(apc, 4), 1u);
  EXPECT_STREQ(apc[0], "Confirm deletion");
  EXPECT_EQ(T_NAV_GROUP_rState().s_GroupMultiSelectMode, GROUP_MULTI_SELECT_INVALID) << "cleared while asked";
  T_NAV_GROUP_vNavConfNo();
  EXPECT_EQ(nClick(), 1);
  EXPECT_EQ(T_NAV_GROUP_rState().s_GroupMultiSelectMode, GROUP_MULTI_SELECT_DELETE);
  EXPECT_EQ(vMarked(), (std::vector<U16>{W, X, Y}));

  ASSERT_TRUE(T_NAV_bDeleteWaypoint(X, TRUE));
  T_NAV_CONF_vReset(0xFFFFFFFF);
  T_NAV_GROUP_vMultiSelectDone();
  EXPECT_EQ(T_NAV_CONF_u32Queued(apc, 4), 1u) << "asked again";
  T_NAV_CONF_vReset(0xFFFFFFFF);
  EXPECT_EQ(vMarked(), (std::vector<U16>{W, Y}));
}

// Choosing icons: nothing marked returns to browse mode; a mark opens the
// dialog, whose cancel returns to marking with the mark kept.
TEST_F(ManagerMulti, IconDoneWithAndWithoutMarks) {
  const U16 G = u16Group("G", m_u16Root);
  const U16 W = u16Waypoint("W");
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(G, W));
  vEnter(G, T_NAV_GROUP_vSelectMultipleAndSetWaypointIcon);
  T_NAV_GROUP_vMultiSelectDone();
  EXPECT_EQ(nClick(), 1);
  EXPECT_EQ(T_NAV_GROUP_rState().s_GroupMgrMode, MODE_BROWSE);
  EXPECT_EQ(T_NAV_GROUP_rState().s_pActivePopup, nullptr) << "no dialog";

  vEnter(G, T_NAV_GROUP_vSelectMultipleAndSetWaypointIcon);
  ASSERT_EQ(nPress(W), 1);
  T_NAV_GROUP_vMultiSelectDone();
  ASSERT_NE(T_NAV_GROUP_rState().s_pActivePopup, nullptr);
  EXPECT_TRUE(T_NAV_GROUP_rState().s_pActivePopup->bActive) << "the icon dialog";
  T_NAV_GROUP_vCancelWaypointIconForMultiSelect(0);
  EXPECT_EQ(T_NAV_GROUP_rState().s_GroupMultiSelectMode, GROUP_MULTI_SELECT_SETWAYPOINTICON);
  EXPECT_EQ(T_NAV_GROUP_rState().s_GroupMgrMode, MODE_MULTI_SELECT);
  EXPECT_EQ(vMarked(), std::vector<U16>{W});
}

// ---- browse and group editing ----

TEST_F(ManagerMulti, BrowseInstructionShowsTheDefaultGroupPathWithinItsBound) {
  const U16 A = u16Group("Alpha", m_u16Root);
  const U16 B = u16Group("Bravo", A);
  // Eleven names of 11 characters below the root: the innermost 10 fit 127
  // characters with their separators, the eleventh and the root do not.
  std::vector<U16> vDeep{m_u16Root};
  std::vector<std::string> vNames;
  for (int i = 0; i < 11; ++i) {
    vNames.push_back("Name" + std::string(7, static_cast<char>('a' + i)));
    vDeep.push_back(u16Group(vNames.back(), vDeep.back()));
  }
  std::string sDeep = vNames[1];
  for (int i = 2; i < 11; ++i) sDeep += "/" + vNames[i];
  ASSERT_EQ(sDeep.size(), 119u);
  const struct {
    U16 u16Default;
    std::string sInstruction;
  } aCases[] = {
      {m_u16Root, "Default Group: Home"},
      {B, "Default Group: Home/Alpha/Bravo"},
      {vDeep.back(), "Default Group: " + sDeep},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.sInstruction);
    ASSERT_TRUE(T_NAV_GROUP_DATA_bSetDefaultGroup(c.u16Default));
    ASSERT_TRUE(T_NAV_GROUP_bFillList(A));
    T_NAV_GROUP_vSwitchToBrowseMode();
    const NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    EXPECT_EQ(std::string(s.s_strInstructionText), c.sInstruction);
    EXPECT_STREQ(s.s_strHighSelectionBarText, "Sort By");
    EXPECT_STREQ(s.s_strLowSelectionBarText, "Options");
    EXPECT_EQ(s.s_GroupMgrMode, MODE_BROWSE);
  }
}

TEST_F(ManagerMulti, AddRemoveEntersGroupEditing) {
  const U16 G = u16Group("Lake", m_u16Root);
  const U16 W = u16Waypoint("W");
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, W));
  T_NAV_GROUP_rState().s_GroupMgrMode = MODE_BROWSE;
  vShow(m_u16Root);
  vHighlight(W);
  T_NAV_GROUP_vAddRemoveGroup(0);
  EXPECT_EQ(nClick(), -1) << "not a group";
  EXPECT_EQ(T_NAV_GROUP_rState().s_GroupMgrMode, MODE_BROWSE);
  vHighlight(G);
  T_NAV_GROUP_rState().s_u32GroupEditUndoListCount = 4;
  T_NAV_GROUP_vAddRemoveGroup(0);
  const NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  EXPECT_EQ(s.s_GroupMgrMode, MODE_EDIT_GROUP);
  EXPECT_EQ(s.s_u16CurrentEditGroupID, G);
  EXPECT_EQ(s.s_u32GroupEditUndoListCount, 0u);
  EXPECT_STREQ(s.s_strLowSelectionBarText, "Save Lake");
  EXPECT_STREQ(s.s_strInstructionText, "Edit Group: Lake, then select Save");
}

TEST_F(ManagerMulti, SelectAllDeleteSharedAsksTheLinkBox) {
  T_NAV_GROUP_vSelectAllAndDeleteShared(0);
  EXPECT_EQ(T_GATEWAY_NAV_sStandInCalls().u32DeleteSharedAsked, 1u);
}

}  // namespace
