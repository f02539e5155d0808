// The group tree of a data space: links in its two root chains, cut damaged
// chains, its collection, the integrity check, the items no group reaches
// and the merge of a space group into the unit.
#include "navdb/t_nav_data_exchange.h"
#include "navdb/t_nav_data_space.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_group_space.h"
#include "navdb/t_nav_twr_find.h"
#include "navdb/t_nav_twr_route.h"
#include "navdb_fixture.h"

namespace {

// A selection space with its root "Home" in slot 0, the shared body in
// slot 1 (linking to 0xCFFF) and the locked body in slot 2999.
class GroupSpaceTest : public NavDbTest {
 protected:
  void SetUp() override {
    NavDbTest::SetUp();
    T_NAV_vInitializeNavDataBuffer();
    p = T_NAV_nGetSelectNavDataSpace();
    ASSERT_NE(p, nullptr);
    T_NAV_DATA_vCopySelectedBufferSegment(p);  // nothing selected: the bare tree
    root = T_NAV_vGetRootGroupIDEx(p);
    ASSERT_EQ(root, T_NAV_TWR_u16MakeGroupId(0));
  }
  void TearDown() override {
    T_NAV_vFreeNavDataBuffer();
    NavDbTest::TearDown();
  }
  U16 Waypoint(const char* pcName, BOOLEAN bLocked = FALSE, U8 u8Status = WAYPOINT_STATUS_SAVED) {
    WAYPOINT w = NAVDB_sWaypoint(pcName, static_cast<S32>(strlen(pcName)) * 100, 7, u8Status, bLocked);
    return T_NAV_nAddWaypointEX(p, &w, FALSE);
  }
  U16 Group(const char* pcName, U16 u16Parent) {
    const GROUP_HEADER h = T_NAV_GROUP_DATA_sMakeHeader(FALSE, u16Parent, pcName);
    const U16 id = T_NAV_GROUP_DATA_nNewGroupEX(p, &h);
    EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLinkEX(p, u16Parent, id));
    return id;
  }
  U16 Route(const char* pcName, std::initializer_list<U16> points, U32 u32Time = 1600000000u) {
    ROUTE r{};
    r.u32DateTime = u32Time;
    T_NAV_TWR_vCopyName(r.sName, sizeof r.sName, pcName);
    const U16 n = T_NAV_nAddRouteEX(p, &r);
    for (U16 w : points) EXPECT_TRUE(T_NAV_GROUP_DATA_bRouteAddLinkEX(p, T_NAV_TWR_u16MakeRouteId(n), w));
    return T_NAV_TWR_u16MakeRouteId(n);
  }
  const GROUP_BODY& Body(U16 slot) const { return *reinterpret_cast<const GROUP_BODY*>(&p->pWaypoint[slot]); }
  const GROUP_HEADER& Header(U16 id) const { return *reinterpret_cast<const GROUP_HEADER*>(&p->pWaypoint[id & 0xFFFu]); }

  NAV_DATA_SPACE* p = nullptr;
  U16 root = NAV_NO_ID;
};

}  // namespace

// Shared items go into the root's shared chain, locked ones into slot
// 2999's; a full body gets a successor between it and 0xCFFF; an item once
// per group; removal frees an emptied body and keeps the chain.
TEST_F(GroupSpaceTest, LinksFollowTheRootsTwoChains) {
  const U16 u16Locked = Waypoint("Locked", TRUE);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLinkEX(p, root, u16Locked));
  EXPECT_EQ(Body(2999).u16Item[0], u16Locked);
  std::vector<U16> shared;
  for (int i = 0; i < 13; ++i) {
    shared.push_back(Waypoint(("S" + std::to_string(i)).c_str()));
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLinkEX(p, root, shared.back()));
  }
  EXPECT_FALSE(T_NAV_GROUP_DATA_bAddLinkEX(p, root, shared[4]));
  EXPECT_FALSE(T_NAV_GROUP_DATA_bAddLinkEX(p, root, NAV_NO_ID));
  const U16 u16Second = Body(1).u16NextIndex;
  ASSERT_NE(u16Second, NAV_GROUP_ID_SLOT_2999);
  EXPECT_EQ(Body(u16Second & 0xFFFu).u16Item[0], shared[12]);
  EXPECT_EQ(Body(u16Second & 0xFFFu).u16NextIndex, NAV_GROUP_ID_SLOT_2999);
  EXPECT_EQ(Body(u16Second & 0xFFFu).bWpNotShared, 0);

  EXPECT_TRUE(T_NAV_GROUP_DATA_bRemoveLinkEX(p, root, shared[12]));  // its body empties and goes
  EXPECT_EQ(Body(1).u16NextIndex, NAV_GROUP_ID_SLOT_2999);
  EXPECT_EQ(p->pWaypoint[u16Second & 0xFFFu].u8Status, WAYPOINT_STATUS_FREE);
  EXPECT_FALSE(T_NAV_GROUP_DATA_bRemoveLinkEX(p, root, shared[12]));
  EXPECT_TRUE(T_NAV_GROUP_DATA_bRemoveLinkEX(p, root, u16Locked));  // the walk reaches the locked chain
  EXPECT_TRUE(T_NAV_GROUP_DATA_bReplaceLinkEX(p, root, shared[0], shared[12]));
  EXPECT_EQ(Body(1).u16Item[0], shared[12]);
  EXPECT_FALSE(T_NAV_GROUP_DATA_bReplaceLinkEX(p, root, shared[0], shared[12]));

  const U16 r = Route("R", {shared[1], shared[2]});
  EXPECT_FALSE(T_NAV_GROUP_DATA_bRouteAddLinkEX(p, r, shared[1]));  // held anywhere, not only last
  EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLinkEX(p, r, shared[3]));       // a route id as the group
  EXPECT_FALSE(T_NAV_GROUP_DATA_bRouteAddLinkEX(p, r, 0x1005));     // not a slot of the space
  EXPECT_TRUE(T_NAV_GROUP_DATA_bRemoveLinkEX(p, r, shared[2]));
  const ROUTE* pRoute = T_NAV_pGetRouteEX(p, static_cast<U16>(T_NAV_TWR_u32RouteIndex(r)));
  ASSERT_EQ(pRoute->nCount, 2u);
  EXPECT_EQ(pRoute->anWaypoint[1], shared[3]);
  EXPECT_FALSE(T_NAV_GROUP_DATA_bRouteRemoveLinkEX(p, r, shared[2]));
  ROUTE full{};
  full.u32DateTime = 1;
  const U16 u16Full = T_NAV_TWR_u16MakeRouteId(T_NAV_nAddRouteEX(p, &full));
  for (U16 i = 0; i < NAV_ROUTE_POINTS; ++i) ASSERT_TRUE(T_NAV_GROUP_DATA_bRouteAddLinkEX(p, u16Full, 100 + i));
  EXPECT_FALSE(T_NAV_GROUP_DATA_bRouteAddLinkEX(p, u16Full, 200));
}

// A chain whose next link names no body is cut where it breaks; a group
// deleted takes its sub-groups' headers along and nothing else.
TEST_F(GroupSpaceTest, DamagedChainIsCutAndGroupsDeleteWithTheirSubGroups) {
  const U16 g = Group("G", root);
  for (int i = 0; i < 12; ++i) ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLinkEX(p, g, Waypoint(("W" + std::to_string(i)).c_str())));
  const U16 u16First = Header(g).u16FirstBodyIndex;
  GROUP_BODY* pFirst = reinterpret_cast<GROUP_BODY*>(&p->pWaypoint[u16First & 0xFFFu]);
  pFirst->u16NextIndex = T_NAV_TWR_u16MakeGroupId(2000);  // a free slot
  const U16 extra = Waypoint("Extra");
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLinkEX(p, g, extra));
  EXPECT_NE(pFirst->u16NextIndex, T_NAV_TWR_u16MakeGroupId(2000));
  EXPECT_EQ(Body(pFirst->u16NextIndex & 0xFFFu).u16Item[0], extra);

  const U16 s = Group("S", g);
  const U16 w = Waypoint("InS");
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLinkEX(p, s, w));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLinkEX(p, s, g));  // a loop back up
  EXPECT_TRUE(T_NAV_GROUP_DATA_bDeleteGroupEX(p, g));
  EXPECT_EQ(p->pWaypoint[g & 0xFFFu].u8Status, WAYPOINT_STATUS_FREE);
  EXPECT_EQ(p->pWaypoint[s & 0xFFFu].u8Status, WAYPOINT_STATUS_FREE);
  EXPECT_EQ(p->pWaypoint[w].u8Status, WAYPOINT_STATUS_SAVED);  // members stay for the collection
  EXPECT_FALSE(T_NAV_GROUP_DATA_bDeleteGroupEX(p, g));
}

// The space's collection deletes what its tree does not reach, temporary
// waypoints included; a route keeps its points; a loop ends the walk.
TEST_F(GroupSpaceTest, CollectionDeletesWhatTheTreeDoesNotReach) {
  const U16 kept = Waypoint("Kept"), viaRoute = Waypoint("ViaRoute"), lost = Waypoint("Lost");
  const U16 temp = Waypoint("Temp", FALSE, WAYPOINT_STATUS_TEMPORARY);
  const U16 g = Group("G", root);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLinkEX(p, g, kept));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLinkEX(p, g, g));  // inside itself
  const U16 r = Route("R", {viaRoute});
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLinkEX(p, g, r));
  const U16 rLost = Route("Lost", {lost});
  TRACK_HEADER h{};
  h.u16Count = 3;
  ASSERT_EQ(T_NAV_nAddTrackEX(p, reinterpret_cast<TRACK*>(&h), 1, "T", FALSE, 4), 4u);
  ASSERT_EQ(T_NAV_nAddTrackEX(p, reinterpret_cast<TRACK*>(&h), 1, "T", FALSE, 5), 5u);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLinkEX(p, g, T_NAV_TWR_u16MakeTrackId(T_NAV_GROUP_DATA_u16Getu7UnitID(), 4)));
  WAKELINE_HEADER k{};
  k.nCount = 2;
  ASSERT_EQ(T_NAV_nAddWakelineHeaderEX(p, &k, FALSE), 0u);
  ASSERT_EQ(T_NAV_nAddWakelineHeaderEX(p, &k, FALSE), 1u);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLinkEX(p, g, T_NAV_TWR_u16MakeWakelineId(1)));

  T_NAV_GROUP_DATA_vScanGroupForGarbageCollectionEX(p, root);
  for (U16 s : {kept, viaRoute}) EXPECT_EQ(p->pWaypoint[s].u8Status, WAYPOINT_STATUS_SAVED) << s;
  for (U16 s : {lost, temp}) EXPECT_EQ(p->pWaypoint[s].u8Status, WAYPOINT_STATUS_FREE) << s;
  EXPECT_TRUE(T_NAV_TWR_bIsRouteUsed(&p->pRoute[T_NAV_TWR_u32RouteIndex(r)]));
  EXPECT_FALSE(T_NAV_TWR_bIsRouteUsed(&p->pRoute[T_NAV_TWR_u32RouteIndex(rLost)]));
  EXPECT_EQ(p->pTrackHeader[4].u16Count, 3u);
  EXPECT_EQ(p->pTrackHeader[5].u16Count, 0u);
  EXPECT_EQ(p->pWakelineHeader[0].nCount, 0u);
  EXPECT_EQ(p->pWakelineHeader[1].nCount, 2u);
  EXPECT_EQ(p->pWaypoint[0].u8Status, WAYPOINT_STATUS_GROUP_HEADER);

  // Without a root nothing is garbage.
  p->pWaypoint[0].u8Status = WAYPOINT_STATUS_FREE;
  const U16 alone = Waypoint("Alone");
  T_NAV_GROUP_DATA_vScanGroupForGarbageCollectionEX(p, root);
  EXPECT_EQ(p->pWaypoint[alone].u8Status, WAYPOINT_STATUS_SAVED);
}

// The integrity check: whole trees pass, a tree without a root passes, and
// each fault fails; the answer of one call does not carry into the next.
TEST_F(GroupSpaceTest, IntegrityCheck) {
  EXPECT_FALSE(T_NAV_GROUP_DATA_bIsGroupNavDataIntegralEX(p, root));  // nothing has passed a test yet
  const U16 g = Group("G", root), s = Group("S", g);
  const U16 a = Waypoint("A"), b = Waypoint("B");
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLinkEX(p, s, a));
  const U16 r = Route("R", {a, b});
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLinkEX(p, g, r));
  EXPECT_TRUE(T_NAV_GROUP_DATA_bIsGroupNavDataIntegralEX(p, root));

  struct Case {
    const char* pcWhat;
    std::function<void()> fnBreak;
    std::function<void()> fnMend;
  };
  WAYPOINT saved{};
  const Case aCases[] = {
      {"a sub-group linked twice", [&] { ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLinkEX(p, root, s)); },
       [&] { ASSERT_TRUE(T_NAV_GROUP_DATA_bRemoveLinkEX(p, root, s)); }},
      {"a route naming a free slot",
       [&] {
         saved = p->pWaypoint[b];
         p->pWaypoint[b].u8Status = WAYPOINT_STATUS_FREE;
       },
       [&] { p->pWaypoint[b] = saved; }},
      {"a member waypoint that is free",
       [&] {
         saved = p->pWaypoint[a];
         p->pWaypoint[a].u8Status = WAYPOINT_STATUS_FREE;
       },
       [&] { p->pWaypoint[a] = saved; }},
      {"a body linking to itself",
       [&] {
         GROUP_BODY* pBody = reinterpret_cast<GROUP_BODY*>(&p->pWaypoint[Header(s).u16FirstBodyIndex & 0xFFFu]);
         pBody->u16NextIndex = Header(s).u16FirstBodyIndex;
       },
       [&] {
         reinterpret_cast<GROUP_BODY*>(&p->pWaypoint[Header(s).u16FirstBodyIndex & 0xFFFu])->u16NextIndex = NAV_NO_ID;
       }},
  };
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    c.fnBreak();
    EXPECT_FALSE(T_NAV_GROUP_DATA_bIsGroupNavDataIntegralEX(p, root));
    c.fnMend();
    EXPECT_TRUE(T_NAV_GROUP_DATA_bIsGroupNavDataIntegralEX(p, root));
  }
  p->pWaypoint[0].u8Status = WAYPOINT_STATUS_FREE;  // no root: a set without a tree
  EXPECT_TRUE(T_NAV_GROUP_DATA_bIsGroupNavDataIntegralEX(p, NAV_NO_ID));
}

// The space's items no group reaches go under the unit's root; a route's
// points become the unit waypoints its space points became.
TEST_F(GroupSpaceTest, UnreachedItemsGoUnderTheUnitRoot) {
  T_NAV_GROUP_DATA_vInitGroups();
  WAYPOINT first = NAVDB_sWaypoint("UnitOwn", 9, 9);
  (void)T_NAV_u16WaypointAdd(&first, FALSE, FALSE);  // the unit's slots differ from the space's
  const U16 a = Waypoint("SpA"), b = Waypoint("SpB");
  const U16 reached = Waypoint("Reached");
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLinkEX(p, root, reached));
  (void)Route("SpRoute", {a, b});
  T_NAV_GROUP_DATA_vScanGroupForAddLinkIndependentNavData(T_NAV_GROUP_DATA_nGetRootGroup(), p);
  const U16 ua = T_NAV_TWR_u16FindWaypoint(&p->pWaypoint[a]), ub = T_NAV_TWR_u16FindWaypoint(&p->pWaypoint[b]);
  ASSERT_NE(ua, NAV_NO_ID);
  ASSERT_NE(ub, NAV_NO_ID);
  EXPECT_NE(ua, a);
  EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInGroup(T_NAV_GROUP_DATA_nGetRootGroup(), ua, nullptr));
  EXPECT_EQ(T_NAV_TWR_u16FindWaypoint(&p->pWaypoint[reached]), NAV_NO_ID);  // reached: stays in the space
  U16 n = NAV_NO_ID;
  for (U16 i = 0; i < NAV_ROUTES && n == NAV_NO_ID; ++i) {
    if (strcmp(T_NAV_pGetRoute(i)->sName, "SpRoute") == 0) n = i;
  }
  ASSERT_NE(n, NAV_NO_ID);
  ASSERT_EQ(T_NAV_pGetRoute(n)->nCount, 2u);
  EXPECT_EQ(T_NAV_pGetRoute(n)->anWaypoint[0], ua);
  EXPECT_EQ(T_NAV_pGetRoute(n)->anWaypoint[1], ub);
  EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInGroup(T_NAV_GROUP_DATA_nGetRootGroup(), T_NAV_TWR_u16MakeRouteId(n), nullptr));
}

// The merge: equal waypoints and routes the unit holds are passed over, an
// equal sub-group is merged into the unit's, locked items, this unit's
// tracks and Wakelines stay behind, a peer's track is linked as it is.
TEST_F(GroupSpaceTest, MergeBringsOnlyWhatTheUnitLacks) {
  T_NAV_GROUP_DATA_vInitGroups();
  const U16 u16UnitRoot = T_NAV_GROUP_DATA_nGetRootGroup();
  WAYPOINT have = NAVDB_sWaypoint("Have", 400, 7);
  const U16 u16Have = T_NAV_u16WaypointAdd(&have, FALSE, FALSE);
  GROUP_HEADER sub = T_NAV_GROUP_DATA_sMakeHeader(FALSE, u16UnitRoot, "Sub");
  const U16 u16UnitSub = T_NAV_GROUP_DATA_nNewGroup(&sub);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(u16UnitRoot, u16UnitSub));

  const U16 g = Group("G", root);
  const U16 s = Group("Sub", g);
  const U16 newW = Waypoint("NewOne"), lockedW = Waypoint("Locked", TRUE);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLinkEX(p, g, Waypoint("Have")));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLinkEX(p, g, lockedW));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLinkEX(p, s, newW));
  const U16 r = Route("Rt", {newW});
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLinkEX(p, g, r));
  const U16 peer = T_NAV_TWR_u16MakeTrackId(static_cast<U16>(T_NAV_GROUP_DATA_u16Getu7UnitID() ^ 0x0040), 3);
  const U16 own = T_NAV_TWR_u16MakeTrackId(T_NAV_GROUP_DATA_u16Getu7UnitID(), 3);
  for (U16 id : {peer, own, T_NAV_TWR_u16MakeWakelineId(2)}) ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLinkEX(p, g, id));

  for (int nPass = 0; nPass < 2; ++nPass) {  // the second merge finds everything there
    SCOPED_TRACE(nPass);
    ASSERT_TRUE(T_NAV_GROUP_DATA_vMergeGroupedNavDataToLocal(p, &Header(g), u16UnitRoot));
    EXPECT_FALSE(T_NAV_GROUP_DATA_bIsInGroup(u16UnitRoot, u16Have, nullptr));  // equal: neither copied nor linked
    WAYPOINT lookFor = p->pWaypoint[lockedW];
    EXPECT_EQ(T_NAV_TWR_u16FindWaypoint(&lookFor), NAV_NO_ID);
    const U16 u16New = T_NAV_TWR_u16FindWaypoint(&p->pWaypoint[newW]);
    ASSERT_NE(u16New, NAV_NO_ID);
    EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInGroup(u16UnitSub, u16New, nullptr));  // merged into the existing "Sub"
    EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInGroup(u16UnitRoot, peer, nullptr));
    EXPECT_FALSE(T_NAV_GROUP_DATA_bIsInGroup(u16UnitRoot, own, nullptr));
    EXPECT_FALSE(T_NAV_GROUP_DATA_bIsInGroup(u16UnitRoot, T_NAV_TWR_u16MakeWakelineId(2), nullptr));
    U32 nRoutes = 0;
    for (U16 i = 0; i < NAV_ROUTES; ++i) {
      const ROUTE* pR = T_NAV_pGetRoute(i);
      if (strcmp(pR->sName, "Rt") != 0) continue;
      ++nRoutes;
      ASSERT_EQ(pR->nCount, 1u);
      EXPECT_EQ(pR->anWaypoint[0], u16New);
    }
    EXPECT_EQ(nRoutes, 1u);
  }
  EXPECT_TRUE(T_NAV_GROUP_DATA_vMergeGroupedNavDataToLocal(p, nullptr, u16UnitRoot));
}

// Without a space every operation is the unit tree's and its answer.
TEST_F(GroupSpaceTest, WithoutASpaceTheUnitsAnswersComeBack) {
  T_NAV_GROUP_DATA_vInitGroups();
  const U16 u16Root = T_NAV_GROUP_DATA_nGetRootGroup();
  WAYPOINT w = NAVDB_sWaypoint("U", 1, 1);
  const U16 id = T_NAV_u16WaypointAdd(&w, FALSE, FALSE);
  EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLinkEX(nullptr, u16Root, id));
  EXPECT_FALSE(T_NAV_GROUP_DATA_bAddLinkEX(nullptr, u16Root, id));
  EXPECT_TRUE(T_NAV_GROUP_DATA_bRemoveLinkEX(nullptr, u16Root, id));
  EXPECT_FALSE(T_NAV_GROUP_DATA_bRemoveLinkEX(nullptr, u16Root, id));
  const GROUP_HEADER h = T_NAV_GROUP_DATA_sMakeHeader(FALSE, u16Root, "N");
  const U16 g = T_NAV_GROUP_DATA_nNewGroupEX(nullptr, &h);
  EXPECT_NE(g, NAV_NO_ID);
  EXPECT_TRUE(T_NAV_GROUP_DATA_bDeleteGroupEX(nullptr, g));
  EXPECT_FALSE(T_NAV_GROUP_DATA_bDeleteGroupEX(nullptr, g));
}
