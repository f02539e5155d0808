// The commits of the edit windows, called as the Save row calls them and
// checked through the store's own readers and the link-box stand-in: the
// waypoint edits as a table (shared edits reported, locked not, depth and
// time kept, a changed Shared copied into the other half and the old one
// collected), New Route and New Group entering their member edit, blanks
// only saving nothing, full tables adding nothing, the track and Wakeline
// attributes, and both answers of "Exit and Discard?".
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_navdb.h"
#include "linkbox/t_gateway_standin.h"
#include "nav/t_nav_cursor.h"
#include "navdb/t_nav_nvram.h"
#include "navdb/t_nav_twr_route.h"
#include "navdb/t_nav_twr_track.h"
#include "navscreens/t_nav_group_keys.h"
#include "navscreens/t_nav_group_popup.h"
#include "navscreens/t_nav_group_route.h"
#include "navscreens/t_nav_group_save.h"
#include "navscreens/t_nav_group_track.h"
#include "test_settings.h"
#include "window_fixture.h"

namespace {

class ManagerSave : public ManagerWindowTest {
 protected:
  void SetUp() override {
    ManagerWindowTest::SetUp();
    vBrowseAt(m_u16Root, NAV_NO_ID);
    T_GATEWAY_NAV_vStandInReset();
  }

 public:
  static std::string sName(const char* pc, size_t n) { return std::string(pc, strnlen(pc, n)); }
  // A direct member of the group (or point of the route).
  static bool bLinked(U16 u16Group, U16 id) {
    if (const ROUTE* p = T_NAV_GROUP_pRoute(u16Group)) {
      for (U32 i = 0; i < T_NAV_TWR_u32RoutePoints(p); ++i) {
        if (p->anWaypoint[i] == id) return true;
      }
      return false;
    }
    return NAVDB_msMembers(u16Group).count(id) > 0;
  }
  // A saved own waypoint in the root.
  U16 u16Linked(const char* pcName, BOOLEAN bNotShared) {
    const U16 id = u16Waypoint(pcName, bNotShared);
    EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, id));
    return id;
  }
};

// One edit of a waypoint per row: what the window hands to the save, and
// what the store, the list and the link box show afterwards.
TEST_F(ManagerSave, WaypointEdits) {
  const struct {
    const char* pcWhat;
    BOOLEAN bStoredLocked;
    BOOLEAN bEditedLocked;
    bool bAlsoInGroup;  // another group links the waypoint too
    U32 u32Reports;     // edits sent to the link box
  } aCases[] = {
      {"shared, renamed", FALSE, FALSE, false, 1},
      {"locked, renamed", TRUE, TRUE, false, 0},
      {"locked made shared", TRUE, FALSE, false, 0},
      {"shared made locked", FALSE, TRUE, false, 0},
      {"made locked while a group keeps the old", FALSE, TRUE, true, 0},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    T_GATEWAY_NAV_vStandInReset();
    const U16 id = u16Linked((std::string("W") + std::to_string(&c - aCases)).c_str(), c.bStoredLocked);
    const U16 g = c.bAlsoInGroup ? u16Group("KEEP", m_u16Root, c.bStoredLocked) : NAV_NO_ID;
    if (g != NAV_NO_ID) {
      ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, id));
    }
    vBrowseAt(m_u16Root, id);
    const WAYPOINT stored = *T_NAV_pGetWaypoint(id);
    // The window's record: every field it does not own set to something else.
    WAYPOINT edited = stored;
    T_NAV_TWR_vCopyName(edited.sName, sizeof edited.sName, "RENAMED");
    edited.u8Icon = 9;
    edited.bWpNotShared = c.bEditedLocked;
    edited.u8Status = 0;
    edited.u16Depth = 1;
    edited.u32DateTime = 5;
    edited.pt.x += 100;
    T_NAV_GROUP_vSaveWaypoint(&edited, id);

    const U16 lit = T_NAV_GROUP_u16HighlightedId();
    const WAYPOINT* p = T_NAV_pGetWaypoint(lit);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(sName(p->sName, sizeof p->sName), "RENAMED");
    EXPECT_EQ(p->u8Icon, 9);
    EXPECT_EQ(p->pt.x, stored.pt.x + 100);
    EXPECT_EQ(p->u8Status, WAYPOINT_STATUS_SAVED);
    EXPECT_EQ(p->u16Depth, stored.u16Depth) << "depth never changes";
    EXPECT_EQ(p->u32DateTime, stored.u32DateTime) << "time never changes";
    EXPECT_EQ(p->bWpNotShared, c.bEditedLocked);
    EXPECT_EQ(T_NAV_GROUP_rState().s_InputState, STATE_ITEM_LIST);
    const T_GATEWAY_NAV_CALLS calls = T_GATEWAY_NAV_sStandInCalls();
    EXPECT_EQ(calls.u32Edits, c.u32Reports);
    if (c.u32Reports > 0) {
      EXPECT_EQ(calls.u32LastEditId, id);
      EXPECT_EQ(sName(calls.sLast.sName, sizeof calls.sLast.sName), "RENAMED");
      EXPECT_EQ(calls.sLast.u16Depth, stored.u16Depth);
    }
    if (c.bStoredLocked == c.bEditedLocked) {
      EXPECT_EQ(lit, id) << "edited in place";
      continue;
    }
    // The copy in the other half stands where the old one stood.
    EXPECT_NE(lit, id);
    EXPECT_TRUE(bLinked(m_u16Root, lit));
    EXPECT_FALSE(bLinked(m_u16Root, id));
    if (c.bAlsoInGroup) {
      EXPECT_NE(T_NAV_GROUP_pWaypoint(id), nullptr) << "still linked from the group";
      EXPECT_TRUE(bLinked(g, id));
    } else {
      EXPECT_EQ(T_NAV_GROUP_pWaypoint(id), nullptr) << "collected";
    }
  }
}

// A new waypoint: status saved unless man overboard, linked and lit; the
// store's CLWC names its slot.
TEST_F(ManagerSave, NewWaypointIsLinkedAndPublished) {
  WAYPOINT edited = NAVDB_sWaypoint("NEW", 50, 60, WAYPOINT_STATUS_TEMPORARY);
  T_NAV_GROUP_rState().s_bNewWaypointCreated = TRUE;
  T_NAV_GROUP_vSaveWaypoint(&edited, NAV_NO_ID);
  const U16 id = T_NAV_GROUP_u16HighlightedId();
  const WAYPOINT* p = T_NAV_pGetWaypoint(id);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(sName(p->sName, sizeof p->sName), "NEW");
  EXPECT_EQ(p->u8Status, WAYPOINT_STATUS_SAVED);
  EXPECT_TRUE(bLinked(m_u16Root, id));
  EXPECT_FALSE(T_NAV_GROUP_rState().s_bNewWaypointCreated);
  EXPECT_EQ(test_settings::Get(KEY_CLWC) & 0xFFFFu, T_NAV_TWR_u32IdSlot(id));
}

// New Route: route edit mode on the new route, "Save RTnnn" on the bar and
// the instruction to pick members; the discard removes and unlinks it.
TEST_F(ManagerSave, NewRouteEntersRouteEditAndItsDiscardRemovesIt) {
  const U16 g = u16Group("TRIPS", m_u16Root);
  vBrowseAt(g, NAV_NO_ID);
  ROUTE edited{};
  T_NAV_TWR_vCopyName(edited.sName, sizeof edited.sName, "RT004");
  edited.u32DateTime = 1600000900u;
  T_NAV_GROUP_rState().s_bNewRouteCreated = TRUE;
  T_NAV_GROUP_vSaveRouteHeader(&edited, NAV_NO_ID);
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  const U16 r = s.s_u16CurrentEditGroupID;
  const ROUTE* p = T_NAV_GROUP_pRoute(r);
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->sName, "RT004");
  EXPECT_EQ(s.s_GroupMgrMode, MODE_EDIT_ROUTE);
  EXPECT_STREQ(s.s_strLowSelectionBarText, "Save RT004");
  EXPECT_STREQ(s.s_strInstructionText, "Select items and save");
  EXPECT_EQ(T_NAV_GROUP_u16HighlightedId(), r);
  EXPECT_TRUE(bLinked(g, r));
  EXPECT_FALSE(s.s_bNewRouteCreated);
  // Points picked, then "Exit and Discard?" answered yes.
  const U16 w = u16Linked("PT", FALSE);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bRouteAddLink(r, w));
  T_NAV_GROUP_vDiscardChangesConfirm();
  EXPECT_FALSE(T_NAV_TWR_bIsRouteUsed(T_NAV_pGetRoute(static_cast<U16>(T_NAV_TWR_u32RouteIndex(r)))));
  EXPECT_FALSE(bLinked(g, r));
  EXPECT_EQ(s.s_GroupMgrMode, MODE_BROWSE);
  EXPECT_EQ(s.s_u16RouteIndexBackupForDelete, NAV_NO_ID);
  EXPECT_NE(T_NAV_GROUP_pWaypoint(w), nullptr) << "the point stays";
}

// Edit Route: name and visibility written in place; a changed Shared makes
// the copy in the other half where the route was.
TEST_F(ManagerSave, EditRouteInPlaceAndAcrossHalves) {
  const U16 w = u16Linked("PT", FALSE);
  const U16 x = u16Linked("PX", FALSE);
  const U16 r = u16Route("LAKE", {w, x});
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, r));
  vBrowseAt(m_u16Root, r);
  ROUTE edited = *T_NAV_GROUP_pRoute(r);
  T_NAV_TWR_vCopyName(edited.sName, sizeof edited.sName, "BAY");
  edited.bHide = 1;
  T_NAV_GROUP_vSaveRouteHeader(&edited, r);
  EXPECT_STREQ(T_NAV_GROUP_pRoute(r)->sName, "BAY");
  EXPECT_EQ(T_NAV_GROUP_pRoute(r)->bHide, 1u);
  EXPECT_EQ(T_NAV_GROUP_u16RouteIndexBackupForEdit(), r);
  EXPECT_EQ(T_NAV_GROUP_rState().s_GroupMgrMode, MODE_BROWSE);

  edited = *T_NAV_GROUP_pRoute(r);
  edited.bRtNotShared = 1;
  T_NAV_GROUP_vSaveRouteHeader(&edited, r);
  const U16 copy = T_NAV_GROUP_rState().s_u16CurrentEditGroupID;
  ASSERT_NE(copy, r);
  const ROUTE* p = T_NAV_GROUP_pRoute(copy);
  ASSERT_NE(p, nullptr);
  EXPECT_STREQ(p->sName, "BAY");
  EXPECT_EQ(p->bRtNotShared, 1u);
  EXPECT_EQ(T_NAV_TWR_u32RoutePoints(p), 2u);
  EXPECT_TRUE(bLinked(m_u16Root, copy));
  EXPECT_FALSE(bLinked(m_u16Root, r));
}

// A name of blanks only is not saved: the stored name stays, the list is
// refreshed, the new-item flag cleared.
TEST_F(ManagerSave, BlanksOnlyKeepTheStoredName) {
  const U16 g = u16Group("PONDS", m_u16Root);
  const U16 r = u16Route("LAKE", {u16Linked("PT", FALSE)});
  for (const U16 id : {g, r}) {
    vBrowseAt(m_u16Root, id);
    T_NAV_GROUP_rState().s_bNewGroupCreated = TRUE;
    T_NAV_GROUP_rState().s_bNewRouteCreated = TRUE;
    if (id == g) {
      GROUP_HEADER edited{};
      memcpy(edited.sName, "   ", 3);
      T_NAV_GROUP_vSaveGroupHeader(&edited, g);
      EXPECT_STREQ(T_NAV_GROUP_pGroupHeader(g)->sName, "PONDS");
      EXPECT_FALSE(T_NAV_GROUP_rState().s_bNewGroupCreated);
    } else {
      ROUTE edited = *T_NAV_GROUP_pRoute(r);
      memset(edited.sName, 0, sizeof edited.sName);
      memcpy(edited.sName, " ", 1);
      T_NAV_GROUP_vSaveRouteHeader(&edited, r);
      EXPECT_STREQ(T_NAV_GROUP_pRoute(r)->sName, "LAKE");
      EXPECT_FALSE(T_NAV_GROUP_rState().s_bNewRouteCreated);
    }
    EXPECT_EQ(T_NAV_GROUP_rState().s_InputState, STATE_ITEM_LIST);
  }
}

// New Group: group edit mode on the new group; its discard replays the
// member changes newest first and unlinks the group (the default going back
// to the root with the note).
TEST_F(ManagerSave, NewGroupEditAndItsDiscard) {
  const U16 a = u16Linked("A", FALSE);
  const U16 b = u16Linked("B", FALSE);
  GROUP_HEADER edited{};
  T_NAV_TWR_vCopyName(edited.sName, sizeof edited.sName, "GP007");
  edited.u32DateTime = 1600000700u;
  T_NAV_GROUP_vSaveGroupHeader(&edited, NAV_NO_ID);
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  const U16 g = s.s_u16CurrentEditGroupID;
  ASSERT_NE(T_NAV_GROUP_pGroupHeader(g), nullptr);
  EXPECT_EQ(T_NAV_GROUP_pGroupHeader(g)->u16ParentIndex, m_u16Root);
  EXPECT_TRUE(bLinked(m_u16Root, g));
  EXPECT_EQ(s.s_GroupMgrMode, MODE_EDIT_GROUP);
  EXPECT_STREQ(s.s_strLowSelectionBarText, "Save GP007");
  EXPECT_EQ(s.s_u16GroupIndexBackupForDelete, g);
  // Added a and b, removed a again: undone, a stays out and b goes.
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, a));
  ASSERT_TRUE(T_NAV_GROUP_bNoteGroupEditUndo(a));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, b));
  ASSERT_TRUE(T_NAV_GROUP_bNoteGroupEditUndo(b));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bRemoveLink(g, a));
  ASSERT_TRUE(T_NAV_GROUP_bNoteGroupEditUndo(a | NAV_GROUP_UNDO_REMOVED));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bSetDefaultGroup(g));
  T_NAV_GROUP_vDiscardChangesConfirm();
  EXPECT_FALSE(bLinked(g, a));
  EXPECT_FALSE(bLinked(g, b));
  EXPECT_FALSE(bLinked(m_u16Root, g));
  EXPECT_EQ(T_NAV_GROUP_DATA_nGetDefaultGroup(), m_u16Root);
  EXPECT_EQ(test_settings::Get(KEY_SNDG), m_u16Root);
  char ac[NAV_GROUP_NOTE_TEXT] = "";
  U32 u32Ticks = 0;
  ASSERT_TRUE(T_NAV_GROUP_bGetNote(ac, sizeof ac, &u32Ticks));
  EXPECT_STREQ(ac, "The default group will be deleted and reset to Home.");
  EXPECT_EQ(u32Ticks, 2u);
  EXPECT_EQ(s.s_u32GroupEditUndoListCount, 0u);
  EXPECT_EQ(s.s_GroupMgrMode, MODE_BROWSE);
  EXPECT_EQ(s.s_u16GroupIndexBackupForDelete, NAV_NO_ID);
}

// Discard of an edit of a group that already existed: removals linked again,
// additions unlinked, newest first; the group itself stays.
TEST_F(ManagerSave, GroupEditDiscardReplaysTheUndoList) {
  const U16 g = u16Group("OLD", m_u16Root);
  const U16 a = u16Linked("A", FALSE);
  const U16 b = u16Linked("B", FALSE);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, a));
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  s.s_GroupMgrMode = MODE_EDIT_GROUP;
  s.s_u16CurrentEditGroupID = g;
  s.s_u32GroupEditUndoListCount = 0;
  ASSERT_TRUE(T_NAV_GROUP_DATA_bRemoveLink(g, a));
  ASSERT_TRUE(T_NAV_GROUP_bNoteGroupEditUndo(a | NAV_GROUP_UNDO_REMOVED));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, b));
  ASSERT_TRUE(T_NAV_GROUP_bNoteGroupEditUndo(b));
  T_NAV_GROUP_vDiscardChangesConfirm();
  EXPECT_TRUE(bLinked(g, a));
  EXPECT_FALSE(bLinked(g, b));
  EXPECT_NE(T_NAV_GROUP_pGroupHeader(g), nullptr);
  EXPECT_TRUE(bLinked(m_u16Root, g));
}

// Discard of an edit of an existing route: the copy taken when the edit
// began is written back.
TEST_F(ManagerSave, RouteEditDiscardPutsTheRouteBack) {
  const U16 w = u16Linked("PT", FALSE);
  const U16 x = u16Linked("PX", FALSE);
  const U16 r = u16Route("LAKE", {w});
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, r));
  vBrowseAt(m_u16Root, r);
  T_NAV_GROUP_vAddRemoveRoute(0);
  ASSERT_EQ(T_NAV_GROUP_rState().s_GroupMgrMode, MODE_EDIT_ROUTE);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bRouteAddLink(r, x));
  ASSERT_EQ(T_NAV_TWR_u32RoutePoints(T_NAV_GROUP_pRoute(r)), 2u);
  T_NAV_GROUP_vDiscardChangesConfirm();
  EXPECT_EQ(T_NAV_TWR_u32RoutePoints(T_NAV_GROUP_pRoute(r)), 1u);
  EXPECT_EQ(T_NAV_GROUP_pRoute(r)->anWaypoint[0], w);
  EXPECT_EQ(T_NAV_GROUP_rState().s_GroupMgrMode, MODE_BROWSE);
  EXPECT_EQ(T_NAV_GROUP_u16RouteIndexBackupForEdit(), NAV_NO_ID);
}

// Route Save As: a new route of the record, linked; with the table full it
// stops as New Route does: nothing linked and nothing saved.
TEST_F(ManagerSave, RouteSaveAsAndAFullTable) {
  const U16 w = u16Linked("PT", FALSE);
  const U16 r = u16Route("LAKE", {w});
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, r));
  vBrowseAt(m_u16Root, r);
  ROUTE edited = *T_NAV_GROUP_pRoute(r);
  T_NAV_TWR_vCopyName(edited.sName, sizeof edited.sName, "LAKE 2");
  T_NAV_GROUP_vSaveAsRouteHeader(&edited, r);
  const U16 copy = T_NAV_GROUP_u16HighlightedId();
  ASSERT_NE(copy, r);
  ASSERT_NE(T_NAV_GROUP_pRoute(copy), nullptr);
  EXPECT_STREQ(T_NAV_GROUP_pRoute(copy)->sName, "LAKE 2");
  EXPECT_TRUE(bLinked(m_u16Root, copy));

  for (U32 n = 0; n < NAV_ROUTES; ++n) (void)u16Route("FILL" + std::to_string(n), {w});
  const size_t nMembers = NAVDB_sGroup(m_u16Root).vMembers.size();
  T_NAV_TWR_vCopyName(edited.sName, sizeof edited.sName, "LAKE 3");
  T_NAV_GROUP_vSaveAsRouteHeader(&edited, r);
  EXPECT_EQ(NAVDB_sGroup(m_u16Root).vMembers.size(), nMembers) << "nothing linked";
  for (U16 n = 0; n < NAV_ROUTES; ++n) EXPECT_STRNE(T_NAV_pGetRoute(n)->sName, "LAKE 3");
}

// Edit Track writes only what changed; Save As with every slot used adds
// nothing and changes no track.
TEST_F(ManagerSave, TrackEditAndSaveAsOnAFullTable) {
  const U16 t = u16Track(4, "TRAIL");
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, t));
  vBrowseAt(m_u16Root, t);
  (void)T_NAV_bSetTrackStyle(4, TRACK_STYLE_THIN_LINE);
  (void)T_NAV_bSetTrackColor(4, 3);
  TRACK_INFO edited{};
  edited.trackHeader = *T_NAV_pGetTrackHeader(4);
  T_NAV_TWR_vCopyName(edited.trackHeader.sName, sizeof edited.trackHeader.sName, "TRAIL 2");
  edited.u8TrackVisible = 0;
  edited.u8TrackStyle = TRACK_STYLE_WIDE_LINE;
  edited.u8TrackColor = 3;
  T_NAV_GROUP_vSaveTrack(&edited, t);
  EXPECT_STREQ(T_NAV_pGetTrackHeader(4)->sName, "TRAIL 2");
  EXPECT_FALSE(T_NAV_bGetTrackVisibility(4));
  EXPECT_EQ(T_NAV_nGetTrackStyle(4), U32{TRACK_STYLE_WIDE_LINE});
  EXPECT_EQ(T_NAV_nGetTrackColor(4), 3u);

  for (U32 n = 0; n < NAV_TRACKS; ++n) {
    if (n != 4) (void)u16Track(n, ("T" + std::to_string(n)).c_str());
  }
  const size_t nMembers = NAVDB_sGroup(m_u16Root).vMembers.size();
  TRACK_HEADER copy = *T_NAV_pGetTrackHeader(4);
  T_NAV_TWR_vCopyName(copy.sName, sizeof copy.sName, "COPY");
  T_NAV_GROUP_vDoSaveAsTrack(&copy, t);
  EXPECT_EQ(NAVDB_sGroup(m_u16Root).vMembers.size(), nMembers);
  for (U16 n = 0; n < NAV_TRACKS; ++n) EXPECT_STRNE(T_NAV_pGetTrackHeader(n)->sName, "COPY");
  EXPECT_EQ(T_NAV_nGetTrackStyle(4), U32{TRACK_STYLE_WIDE_LINE});
  EXPECT_FALSE(T_NAV_bGetTrackVisibility(4));
}

// Track Save As with room: the copy takes the source's attributes and is
// linked into the directory shown.
TEST_F(ManagerSave, TrackSaveAsCopiesTheAttributes) {
  const U16 t = u16Track(2, "TRAIL");
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, t));
  // Its points on flash, where the copy reads them.
  auto pTrack = std::make_unique<TRACK>();
  pTrack->sHeader = *T_NAV_pGetTrackHeader(2);
  T_NAV_NVRAM_vSaveTrack(pTrack.get(), 2, TRUE);
  vBrowseAt(m_u16Root, t);
  (void)T_NAV_bSetTrackStyle(2, TRACK_STYLE_SHORT_DASHED_LINE);
  (void)T_NAV_bSetTrackColor(2, 11);
  T_NAV_vSetTrackVisibility(2, FALSE);
  TRACK_HEADER copy = *T_NAV_pGetTrackHeader(2);
  T_NAV_TWR_vCopyName(copy.sName, sizeof copy.sName, "COPY");
  T_NAV_GROUP_vDoSaveAsTrack(&copy, t);
  S32 n = -1;
  for (U16 i = 0; i < NAV_TRACKS; ++i) {
    if (strncmp(T_NAV_pGetTrackHeader(i)->sName, "COPY", 20) == 0) n = i;
  }
  ASSERT_GE(n, 0);
  const U16 u16Slot = static_cast<U16>(n);
  EXPECT_EQ(T_NAV_nGetTrackStyle(u16Slot), U32{TRACK_STYLE_SHORT_DASHED_LINE});
  EXPECT_EQ(T_NAV_nGetTrackColor(u16Slot), 11u);
  EXPECT_FALSE(T_NAV_bGetTrackVisibility(u16Slot));
  EXPECT_TRUE(bLinked(m_u16Root, T_NAV_TWR_u16MakeTrackId(T_NAV_GROUP_DATA_u16Getu7UnitID(), u16Slot)));
}

// Edit Wakeline writes every attribute and its file; hiding the Wakeline
// the chart cursor holds clears the cursor's Wakeline, a visible one keeps it.
TEST_F(ManagerSave, WakelineSaveAndTheCursorWakeline) {
  const U16 k = u16Wakeline(6, "TROLL");
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(m_u16Root, k));
  vBrowseAt(m_u16Root, k);
  for (const U8 u8Visible : {1, 0}) {
    SCOPED_TRACE(int(u8Visible));
    test_settings::Set(KEY_ICIT, 6);
    WAKELINE_INFO edited{};
    edited.WakelineHeader = T_NAV_pGetWakeline(6)->tHeader;
    T_NAV_TWR_vCopyName(edited.WakelineHeader.sName, sizeof edited.WakelineHeader.sName, "TROLL 2");
    edited.u8WakelineVisible = u8Visible;
    edited.u8WakelineStyle = 1;
    edited.u8WakelineColor = 16;
    T_NAV_GROUP_vSaveWakeline(&edited, k);
    EXPECT_EQ(sName(T_NAV_pGetWakeline(6)->tHeader.sName, 12), "TROLL 2");
    EXPECT_EQ(T_NAV_bGetWakelineVisibility(6), u8Visible ? TRUE : FALSE);
    EXPECT_EQ(T_NAV_nGetWakelineStyle(6), 1u);
    EXPECT_EQ(T_NAV_nGetWakelineColor(6), 16u);
    EXPECT_EQ(T_NAV_nCursorWakeline(), u8Visible ? 6u : U32{NAV_NO_ID});
  }
}

}  // namespace
