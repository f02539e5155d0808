// Shared set-up of the manager tests: the group-tree fixture of the
// navigation database (empty tables, a fresh root) with helpers that add the
// item kinds the manager lists, and writers that put raw entries and bodies
// into the tables, for trees the database's own links would refuse.
#pragma once

#include <cstring>
#include <string>
#include <vector>

#include "../navdb/group_fixture.h"
#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_nav.h"
#include "navscreens/t_nav_group_note.h"
#include "popup_keys.h"
#include "navscreens/t_nav_group_state.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "ui/t_alarm.h"

class ManagerTest : public NavGroupTest {
 protected:
  void SetUp() override {
    NavGroupTest::SetUp();
    T_NAV_GROUP_vTestReset();
  }
  void TearDown() override {
    T_NAV_GROUP_vTestReset();
    NavGroupTest::TearDown();
  }

 public:
  // A saved track of this unit in slot n; its id.
  static U16 u16Track(U32 n, const char* pcName, U32 u32Time = 1600000200u) {
    TRACK_HEADER* p = T_NAV_pGetTrackHeader(static_cast<U16>(n));
    p->u16Count = 2;
    p->u32DateTime = u32Time;
    T_NAV_TWR_vCopyName(p->sName, sizeof p->sName, pcName);
    return T_NAV_TWR_u16MakeTrackId(T_NAV_GROUP_DATA_u16Getu7UnitID(), n);
  }
  // A Wakeline in slot n with one point at pt; its id.
  static U16 u16Wakeline(U32 n, const char* pcName, POINT pt = POINT{0, 0}, U32 u32Time = 1600000300u) {
    WAKELINE* p = T_NAV_pGetWakeline(static_cast<U16>(n));
    p->tHeader.nCount = 1;
    p->tHeader.u32DateTime = u32Time;
    p->aTrackPoints[0] = pt;
    T_NAV_TWR_vCopyName(p->tHeader.sName, sizeof p->tHeader.sName, pcName);
    return T_NAV_TWR_u16MakeWakelineId(n);
  }
  // A waypoint of peer table 1 in slot n; its id.
  static U16 u16Peer(U32 n, const char* pcName) {
    s_Waypoint[1][n] = NAVDB_sWaypoint(pcName, 5, 5);
    return T_NAV_TWR_u16MakeWaypointId(1, n);
  }
  // Puts an id into the first empty entry of a group's chain, as a store
  // from elsewhere may have left it.
  static void vPoke(U16 u16Group, U16 id) {
    for (U16 b : NAVDB_sGroup(u16Group).vBodies) {
      auto* pBody = reinterpret_cast<GROUP_BODY*>(&s_Waypoint[0][T_NAV_TWR_u32GroupSlot(b)]);
      for (U16& m : pBody->u16Item) {
        if (m == NAV_NO_ID) {
          m = id;
          return;
        }
      }
    }
    ADD_FAILURE() << "no empty entry in group " << u16Group;
  }
  static GROUP_HEADER* pHeader(U16 id) { return reinterpret_cast<GROUP_HEADER*>(&s_Waypoint[0][T_NAV_TWR_u32GroupSlot(id)]); }
  // The list as a vector.
  static std::vector<U16> vList() {
    const NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    return std::vector<U16>(s.s_u16ListIDs, s.s_u16ListIDs + s.s_u16ListCount);
  }
  // Browses the directory with the item highlighted (0xFFFF: none).
  static void vBrowseAt(U16 u16Dir, U16 u16Item) {
    NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    s.s_GroupMgrMode = MODE_BROWSE;
    s.s_InputState = STATE_ITEM_LIST;
    T_NAV_GROUP_vSetMaxShowItems(32);
    ASSERT_TRUE(T_NAV_GROUP_bFillList(u16Dir));
    T_NAV_GROUP_vRebuildShownRows(0);
    s.s_u16HighlightIndex = NAV_NO_ID;
    for (U16 i = 0; i < s.s_u16ShowItemsCount; ++i) {
      if (s.s_u16ShowItemIDs[i] == u16Item) s.s_u16HighlightIndex = i;
    }
  }
  // The key clicks since the last look: "+" good, "-" bad, both forgotten.
  static std::string sClicks() {
    std::string s;
    while (L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, 0) == lsSUCCESS) s += "+";
    while (L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 0) == lsSUCCESS) s += "-";
    return s;
  }
  // Presses keys on the manager's active popup, written as letters: u d r l
  // (cursor), x EXIT, m MARK. FALSE when no popup with keys is open.
  static bool bPress(const char* pcKeys) {
    for (const char* pc = pcKeys; *pc != '\0'; ++pc) {
      POPUP_WINDOW* p = T_NAV_GROUP_rState().s_pActivePopup;
      if (p == nullptr || !p->bActive || p->pKeyHandleFunc == nullptr) return false;
      MSG_KEY_CHANGE m = popup_keys::Key(*pc);
      (void)p->pKeyHandleFunc(p, &m);
    }
    return true;
  }
  // Notes and errors go to a mailbox the test reads (vPosted).
  static void vCaptureNotes() { (void)H_DATABASE_bUpdateValueU32(KEY_TALR, M_ALARM, P_NORMAL); }
  // The texts of the notes and errors posted since the last call.
  static std::vector<std::string> vPosted() {
    std::vector<std::string> v;
    while (void* pv = L_MBOX_Receive(M_ALARM)) {
      const auto* p = static_cast<ALARM_SET_MESSAGE*>(pv);
      if (p->header.Cmd == CMD_ID_SET_ALARM && p->pMessageString != nullptr) v.emplace_back(p->pMessageString);
      H_MEMORY_vFree(pv);
    }
    return v;
  }
  // Fills the free own slots with waypoints, shared ones up to the separator
  // of a full store but u32LeaveShared slots, locked ones above it, and
  // counts the store again.
  static void vFillStore(U32 u32LeaveShared) {
    constexpr U32 SHARED_LAST = 1494, LOCKED_FIRST = 1506;
    for (U32 n = 0; n < NAV_WAYPOINT_SLOTS - 1; ++n) {
      if (s_Waypoint[0][n].u8Status != WAYPOINT_STATUS_FREE) continue;
      if (n + u32LeaveShared <= SHARED_LAST) {
        s_Waypoint[0][n] = NAVDB_sWaypoint("FS", static_cast<S32>(n), 7);
      } else if (n >= LOCKED_FIRST) {
        s_Waypoint[0][n] = NAVDB_sWaypoint("FL", static_cast<S32>(n), 7, WAYPOINT_STATUS_SAVED, TRUE);
      }
    }
    T_NAV_TWR_vStatisticWaypointStore(FALSE);
    T_NAV_TWR_vInitialScan();
  }
  // A waypoint equal to another in every field, in the given state.
  static U16 u16EqualWaypoint(U16 u16Of, BOOLEAN bNotShared) {
    WAYPOINT w = s_Waypoint[0][u16Of];
    w.bWpNotShared = bNotShared;
    return T_NAV_u16WaypointAdd(&w, FALSE, FALSE);
  }
  static const WAYPOINT& rWp(U16 id) { return s_Waypoint[0][id & 0xFFFu]; }
  static bool bSameFields(const WAYPOINT& a, const WAYPOINT& b) {
    return a.u8Icon == b.u8Icon && a.u16Depth == b.u16Depth && a.u32DateTime == b.u32DateTime && a.pt.x == b.pt.x &&
           a.pt.y == b.pt.y && std::strncmp(a.sName, b.sName, sizeof a.sName) == 0;
  }
  static std::string sName(const char* pc, size_t n) { return std::string(pc, strnlen(pc, n)); }
  // The only member of a group of one kind with that name; 0xFFFF when not
  // exactly one.
  static U16 u16Member(U16 u16Group, const std::string& sWanted) {
    U16 u16Found = NAV_NO_ID;
    int n = 0;
    for (U16 m : NAVDB_sGroup(u16Group).vMembers) {
      std::string s;
      if (NAVDB_bIsGroup(m)) {
        s = sName(NAVDB_pHeader(m)->sName, 12);
      } else if (T_NAV_TWR_bIsRouteId(m)) {
        s = sName(T_NAV_pGetRoute(static_cast<U16>(T_NAV_TWR_u32RouteIndex(m)))->sName, 20);
      } else if (T_NAV_TWR_bIsWaypointId(m)) {
        s = sName(rWp(m).sName, 12);
      } else {
        continue;
      }
      if (s == sWanted) {
        u16Found = m;
        ++n;
      }
    }
    return n == 1 ? u16Found : NAV_NO_ID;
  }
  static std::vector<std::string> vPath() {
    const NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    std::vector<std::string> v;
    for (U32 i = 0; i < s.s_u16CurrentGroupPathDepth; ++i) v.emplace_back(s.s_strGroupPath[i]);
    return v;
  }
};
