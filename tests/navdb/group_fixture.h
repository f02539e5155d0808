// Shared set-up of the group-tree tests: empty tables with their partitions
// computed and a fresh root, helpers that add items, and a reader of the
// tree written here from the record layouts alone (it follows the chains
// itself and reports a body met twice), so the tests do not trust the walks
// they check.
#pragma once

#include <map>
#include <set>
#include <string>
#include <vector>

#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_twr_int.h"
#include "navdb/t_nav_twr_route.h"
#include "navdb/t_nav_twr_track.h"
#include "navdb_fixture.h"

// The members of one group as its chain holds them (empty entries left out),
// the bodies it passed, and whether a body came twice.
struct NAVDB_CHAIN {
  std::vector<U16> vMembers;
  std::vector<U16> vBodies;
  bool bLooped = false;
};

inline const WAYPOINT* NAVDB_pSlot(U16 id) {
  const U32 u32Slot = T_NAV_TWR_u32GroupSlot(id);
  return u32Slot < NAV_WAYPOINT_SLOTS ? &s_Waypoint[0][u32Slot] : nullptr;
}

// Walks from a body id to 0xFFFF (0xCFFF is followed like any body, unless
// the walk is to stop there).
inline NAVDB_CHAIN NAVDB_sChainFrom(U16 u16First, bool bStopAt2999 = false) {
  NAVDB_CHAIN c;
  std::set<U32> seen;
  for (U16 b = u16First; b != NAV_NO_ID && !(bStopAt2999 && b == NAV_GROUP_ID_SLOT_2999 && b != u16First);) {
    const WAYPOINT* p = NAVDB_pSlot(b);
    if (p == nullptr || p->u8Status != WAYPOINT_STATUS_GROUP_BODY) break;
    if (!seen.insert(T_NAV_TWR_u32GroupSlot(b)).second) {
      c.bLooped = true;
      break;
    }
    c.vBodies.push_back(b);
    const auto* pBody = reinterpret_cast<const GROUP_BODY*>(p);
    for (U16 m : pBody->u16Item) {
      if (m != NAV_NO_ID) c.vMembers.push_back(m);
    }
    b = pBody->u16NextIndex;
  }
  return c;
}

inline const GROUP_HEADER* NAVDB_pHeader(U16 id) {
  const WAYPOINT* p = NAVDB_pSlot(id);
  return (p != nullptr && p->u8Status == WAYPOINT_STATUS_GROUP_HEADER) ? reinterpret_cast<const GROUP_HEADER*>(p)
                                                                       : nullptr;
}

inline NAVDB_CHAIN NAVDB_sGroup(U16 id) {
  const GROUP_HEADER* p = NAVDB_pHeader(id);
  return p != nullptr ? NAVDB_sChainFrom(p->u16FirstBodyIndex) : NAVDB_CHAIN{};
}

inline std::multiset<U16> NAVDB_msMembers(U16 id) {
  const NAVDB_CHAIN c = NAVDB_sGroup(id);
  return std::multiset<U16>(c.vMembers.begin(), c.vMembers.end());
}

inline bool NAVDB_bIsGroup(U16 id) { return (id & 0xC000u) == 0xC000u && (id & 0x3FFFu) < NAV_WAYPOINT_SLOTS; }

// Every body reached from the root, through every group below it; a body
// reached twice is counted in nRepeated.
struct NAVDB_TREE {
  std::map<U16, std::multiset<U16>> mGroups;  // group -> members
  size_t nRepeated = 0;
  bool bLooped = false;
};

inline NAVDB_TREE NAVDB_sTree(U16 u16Root) {
  NAVDB_TREE t;
  std::set<U32> bodies;
  std::vector<U16> todo{u16Root};
  std::set<U16> groups;
  while (!todo.empty()) {
    const U16 g = todo.back();
    todo.pop_back();
    if (!groups.insert(g).second || NAVDB_pHeader(g) == nullptr) continue;
    const NAVDB_CHAIN c = NAVDB_sGroup(g);
    t.bLooped |= c.bLooped;
    for (U16 b : c.vBodies) t.nRepeated += bodies.insert(T_NAV_TWR_u32GroupSlot(b)).second ? 0 : 1;
    t.mGroups[g] = std::multiset<U16>(c.vMembers.begin(), c.vMembers.end());
    for (U16 m : c.vMembers) {
      if (NAVDB_bIsGroup(m)) todo.push_back(m);
    }
  }
  return t;
}

class NavGroupTest : public NavDbTest {
 protected:
  void SetUp() override {
    NavDbTest::SetUp();
    T_NAV_TWR_vStatisticWaypointStore(FALSE);
    T_NAV_TWR_vStatisticRouteStore(FALSE);
    ASSERT_TRUE(T_NAV_GROUP_DATA_bBuildRootGroup());
    m_u16Root = T_NAV_GROUP_DATA_nGetRootGroup();
  }

 public:
  static U16 u16Waypoint(const std::string& sName, BOOLEAN bNotShared = FALSE, U8 u8Status = WAYPOINT_STATUS_SAVED) {
    static S32 s_x = 0;
    WAYPOINT w = NAVDB_sWaypoint(sName.c_str(), ++s_x * 10, 100, u8Status, bNotShared);
    return T_NAV_u16WaypointAdd(&w, FALSE, FALSE);
  }

  // A new group linked into its parent.
  static U16 u16Group(const std::string& sName, U16 u16Parent, BOOLEAN bNotShared = FALSE) {
    GROUP_HEADER h = T_NAV_GROUP_DATA_sMakeHeader(bNotShared, u16Parent, sName.c_str());
    h.u32DateTime = 1600000000u;
    const U16 id = T_NAV_GROUP_DATA_nNewGroup(&h);
    if (id != NAV_NO_ID && u16Parent != NAV_NO_ID) {
      EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(u16Parent, id)) << sName;
    }
    return id;
  }

  static U16 u16Route(const std::string& sName, std::initializer_list<U16> points, BOOLEAN bNotShared = FALSE) {
    ROUTE r{};
    r.bRtNotShared = bNotShared;
    r.u32DateTime = 1600000100u;
    T_NAV_TWR_vCopyName(r.sName, sizeof r.sName, sName.c_str());
    for (U16 p : points) r.anWaypoint[r.nCount++] = p;
    const U16 n = T_NAV_nAddRoute(&r);
    return n == NAV_NO_ID ? NAV_NO_ID : T_NAV_TWR_u16MakeRouteId(n);
  }

  // The locked chain of the root begins at slot 2999, and the shared chain
  // ends in it.
  void vExpectRootChains() const {
    const GROUP_HEADER* pRoot = NAVDB_pHeader(m_u16Root);
    ASSERT_NE(pRoot, nullptr);
    EXPECT_EQ(pRoot->u16ParentIndex, NAV_NO_ID);
    EXPECT_EQ(s_Waypoint[0][2999].u8Status, WAYPOINT_STATUS_GROUP_BODY);
    EXPECT_TRUE(s_Waypoint[0][2999].bWpNotShared);
    const NAVDB_CHAIN c = NAVDB_sChainFrom(pRoot->u16FirstBodyIndex);
    ASSERT_FALSE(c.vBodies.empty());
    EXPECT_NE(c.vBodies.front(), NAV_GROUP_ID_SLOT_2999) << "the root keeps a shared body";
    EXPECT_NE(std::find(c.vBodies.begin(), c.vBodies.end(), NAV_GROUP_ID_SLOT_2999), c.vBodies.end());
  }

  U16 m_u16Root = NAV_NO_ID;
};
