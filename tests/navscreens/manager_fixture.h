// Shared set-up of the manager tests: the group-tree fixture of the
// navigation database (empty tables, a fresh root) with helpers that add the
// item kinds the manager lists, and writers that put raw entries and bodies
// into the tables, for trees the database's own links would refuse.
#pragma once

#include <string>
#include <vector>

#include "../navdb/group_fixture.h"
#include "navscreens/t_nav_group_note.h"
#include "navscreens/t_nav_group_state.h"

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
  static std::vector<std::string> vPath() {
    const NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    std::vector<std::string> v;
    for (U32 i = 0; i < s.s_u16CurrentGroupPathDepth; ++i) v.emplace_back(s.s_strGroupPath[i]);
    return v;
  }
};
