// The card import and the insert: a unit's export read by a fresh unit, the
// files the independent Python writer makes, data without groups, a link
// box without room, groups merged into equal ones, and what the user is
// told.
#include "exchange_fixture.h"
#include "nav/t_nav_conf.h"
#include "navdb/t_nav_twr_find.h"
#include "navscreens/t_nav_group_group.h"
#include "navscreens/t_nav_group_state.h"

namespace {

// The import the user said Yes to.
void Import() {
  T_NAV_DATA_vImportFromMMC(0);
  T_NAV_CONF_vReset(0);  // the question, answered here
  T_NAV_DATA_vDoImportFromMMC();
}

// The unit's waypoints of a name.
std::vector<const WAYPOINT*> Named(const char* pcName) {
  std::vector<const WAYPOINT*> v;
  for (U16 s = 0; s < NAV_WAYPOINT_SLOTS; ++s) {
    const WAYPOINT* p = T_NAV_pGetWaypoint(s);
    if (T_NAV_TWR_bIsWaypointStatus(p->u8Status) && strncmp(p->sName, pcName, sizeof p->sName) == 0) v.push_back(p);
  }
  return v;
}

U32 RoutesUsed() {
  U32 n = 0;
  for (U16 r = 0; r < NAV_ROUTES; ++r) n += T_NAV_TWR_bIsRouteUsed(T_NAV_pGetRoute(r)) ? 1 : 0;
  return n;
}

}  // namespace

// A unit's export read by a fresh unit gives the same waypoints, routes (by
// their points' content), tracks, Wakelines and group tree; reading the
// card again finds nothing new.
TEST_F(ExchangeTest, UnitThenCardThenFreshUnitGivesTheSameData) {
  BuildUnit();
  const std::string sBefore = sTree();
  ASSERT_NE(sBefore.find("Trail"), std::string::npos);
  (void)InsertCard();
  T_NAV_DATA_vExportAllTracksWaypointsRoutes();
  ASSERT_EQ(sLastNote(), "Nav data successfully exported to MMC/SD card.");

  NAVDB_vReset();  // a fresh unit; the card stays in its slot
  T_NAV_DATA_vSetImportSleep([](U32) {});
  T_NAV_GROUP_DATA_vInitGroups();
  const S32 s32GroupCounter = T_NAV_GROUP_s32GroupNameNumber();
  T_NAV_GROUP_rState().s_u16CurrentGroupID = NAV_NO_ID;
  Import();
  EXPECT_EQ(sLastRawNote(), "Loaded 2 tracks, 6 waypoints, 1 routes, 2 groups and 1 wakelines");
  EXPECT_EQ(sTree(), sBefore);
  EXPECT_EQ(T_NAV_pGetImportSpace(), nullptr);  // the import buffer is gone
  EXPECT_FALSE(T_NAV_DATA_vGetMMCLoading());
  // The manager's directory is refreshed: the default group, with what came in.
  EXPECT_EQ(T_NAV_GROUP_rState().s_u16CurrentGroupID, T_NAV_GROUP_DATA_nGetDefaultGroup());
  EXPECT_GT(T_NAV_GROUP_rState().s_u16ListCount, 0u);
  EXPECT_EQ(T_NAV_GROUP_s32GroupNameNumber(), s32GroupCounter + 2) << "the name counter moves on per group";
  // Shared waypoints and the route go to the link box; the locked one does not.
  EXPECT_EQ(T_GATEWAY_NAV_sStandInCalls().u32BulkAdds, 1u);
  EXPECT_EQ(T_GATEWAY_NAV_sStandInCalls().u32BulkWaypoints, 5u);
  EXPECT_EQ(T_GATEWAY_NAV_sStandInCalls().u32BulkRoutes, 1u);

  Import();
  EXPECT_EQ(sLastRawNote(), "No new nav data found.");
  EXPECT_EQ(sTree(), sBefore);
  EXPECT_EQ(T_GATEWAY_NAV_sStandInCalls().u32BulkWaypoints, 0u);  // fresh, empty lists for this import
}

// The files the Python writer makes: lower-case names are read, a name
// without its dot and other files are not; a version-2 QH waypoint gets the
// position-hold icon; the version-2 track comes in with its oldest delta
// first; a route naming a slot the file does not give is dropped, whatever
// its time.
TEST_F(ExchangeTest, FilesOfTheIndependentWriterComeInAsTheirCasesSay) {
  T_NAV_GROUP_DATA_vInitGroups();
  const std::string sFolder = InsertCard();
  std::filesystem::create_directories(sFolder);
  (void)Python("card " + sFolder + " groups");
  Import();
  EXPECT_EQ(sLastRawNote(), "Loaded 2 tracks, 3 waypoints, 1 routes, 1 groups and 1 wakelines");

  ASSERT_EQ(Named("QH003").size(), 1u);
  EXPECT_EQ(Named("QH003")[0]->u8Icon, PIVORA_HOLDFAST_ICON);
  ASSERT_EQ(Named("XQH").size(), 1u);
  EXPECT_EQ(Named("XQH")[0]->u8Icon, NAV_BAD_ICE_HOLE_ICON);
  ASSERT_EQ(Named("MOB1").size(), 1u);
  EXPECT_EQ(Named("MOB1")[0]->u8Status, WAYPOINT_STATUS_MOB);

  ASSERT_EQ(RoutesUsed(), 1u);
  const ROUTE* r = nullptr;
  for (U16 n = 0; n < NAV_ROUTES && r == nullptr; ++n) {
    if (T_NAV_TWR_bIsRouteUsed(T_NAV_pGetRoute(n))) r = T_NAV_pGetRoute(n);
  }
  EXPECT_STREQ(r->sName, "Three");
  ASSERT_EQ(r->nCount, 3u);
  const char* apcPoints[] = {"QH003", "XQH", "MOB1"};
  for (U32 j = 0; j < 3; ++j) EXPECT_STREQ(T_NAV_pGetWaypoint(r->anWaypoint[j])->sName, apcPoints[j]) << j;

  const std::string sTreeNow = sTree();
  EXPECT_NE(sTreeNow.find("G(Lakes 0 0 4 1500000000 { W(MOB1"), std::string::npos) << sTreeNow;
  // The old track: 1,999 points, the delta of ring index 1,998 first, then index 0.
  const auto dx = [](U32 i) { return static_cast<S16>(i % 7 - 3); };
  const auto dy = [](U32 i) { return static_cast<S16>((i * 5) % 11 - 5); };
  BOOLEAN bOld = FALSE, bNew = FALSE;
  for (U16 n = 0; n < NAV_TRACKS; ++n) {
    const TRACK_HEADER* h = T_NAV_pGetTrackHeader(n);
    if (h->u16Count == 0) continue;
    const TRACK* t = T_NAV_NVRAM_pLoadTrack(n);
    if (strcmp(h->sName, "Old") == 0) {
      bOld = TRUE;
      EXPECT_EQ(h->u16Count, 1999u);
      EXPECT_EQ(h->u16FirstDelta, 0u);
      EXPECT_EQ(t->aDelta[0].x, dx(1998));
      EXPECT_EQ(t->aDelta[0].y, dy(1998));
      EXPECT_EQ(t->aDelta[1].x, dx(0));
      EXPECT_EQ(t->aDelta[1].y, dy(0));
      EXPECT_EQ(t->aDelta[1].u16Depth, 0u);
    }
    if (strcmp(h->sName, "New") == 0) {
      bNew = TRUE;
      EXPECT_EQ(h->u16Count, 40u);
      EXPECT_EQ(t->aDelta[39].u16Depth, 39u);
    }
    T_NAV_NVRAM_vReleaseTrack();
  }
  EXPECT_TRUE(bOld);
  EXPECT_TRUE(bNew);
  EXPECT_EQ(sTreeNow.find("Dangling"), std::string::npos);
  EXPECT_EQ(sTreeNow.find("Timed"), std::string::npos);
  EXPECT_NE(sTreeNow.find("K(Wake 3 1400000500 10,20 30,40 50,60)"), std::string::npos) << sTreeNow;
}

// Card data without any group slot goes flat under the root.
TEST_F(ExchangeTest, DataWithoutGroupsGoesUnderTheRoot) {
  T_NAV_GROUP_DATA_vInitGroups();
  const std::string sFolder = InsertCard();
  std::filesystem::create_directories(sFolder);
  (void)Python("card " + sFolder + " flat");
  Import();
  EXPECT_EQ(sLastRawNote(), "Loaded 0 tracks, 2 waypoints and 1 routes.");
  const std::string s = sTree();
  EXPECT_NE(s.find("R(FlatRoute 2 0 0 1450000100 W(FlatA"), std::string::npos) << s;
  EXPECT_NE(s.find("W(FlatB"), std::string::npos) << s;
}

// A link box without room locks what the card brings, tells the user, and
// gets none of it.
TEST_F(ExchangeTest, LinkBoxWithoutRoomLocksTheCardData) {
  T_NAV_GROUP_DATA_vInitGroups();
  T_GATEWAY_NAV_vStandInSetEmptyWaypoints(0);
  T_GATEWAY_NAV_vStandInSetEmptyRoutes(0);
  const std::string sFolder = InsertCard();
  std::filesystem::create_directories(sFolder);
  (void)Python("card " + sFolder + " flat");
  Import();
  EXPECT_EQ(sLastNote(),
            "MMC/SD card data is too big for Vellicor.  Excess waypoints and routes have been locked.");
  for (const char* pc : {"FlatA", "FlatB"}) {
    ASSERT_EQ(Named(pc).size(), 1u) << pc;
    EXPECT_TRUE(Named(pc)[0]->bWpNotShared) << pc;
  }
  EXPECT_EQ(T_GATEWAY_NAV_sStandInCalls().u32BulkWaypoints, 0u);
  EXPECT_EQ(T_GATEWAY_NAV_sStandInCalls().u32BulkRoutes, 0u);
}

// A card group equal to a child of the root is merged into it: only its
// missing members are added, and no group is counted.
TEST_F(ExchangeTest, EqualGroupIsMergedIntoTheExistingOne) {
  T_NAV_GROUP_DATA_vInitGroups();
  const U16 u16Root = T_NAV_GROUP_DATA_nGetRootGroup();
  GROUP_HEADER g = T_NAV_GROUP_DATA_sMakeHeader(FALSE, u16Root, "Lakes");
  g.u8Icon = 4;
  g.u32DateTime = 1500000000u;
  const U16 u16G = T_NAV_GROUP_DATA_nNewGroup(&g);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(u16Root, u16G));
  WAYPOINT w = NAVDB_sWaypoint("XQH", 100100, 200100);
  w.u8Icon = NAV_BAD_ICE_HOLE_ICON;
  w.u16Depth = 0;
  w.u32DateTime = 1400000001u;
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(u16G, T_NAV_u16WaypointAdd(&w, FALSE, FALSE)));
  const std::string sFolder = InsertCard();
  std::filesystem::create_directories(sFolder);
  (void)Python("card " + sFolder + " groups");
  Import();
  EXPECT_EQ(sLastRawNote(), "Loaded 2 tracks, 2 waypoints, 1 routes and 1 wakelines.");
  EXPECT_EQ(Named("XQH").size(), 1u);
  const std::string s = sTree();
  EXPECT_EQ(s.find("G(Lakes"), s.rfind("G(Lakes")) << s;  // one group of the name
}

// Nothing to read: no folder on the card.
TEST_F(ExchangeTest, CardWithoutTheFolderHasNothingNew) {
  T_NAV_GROUP_DATA_vInitGroups();
  (void)InsertCard();
  Import();
  EXPECT_EQ(sLastRawNote(), "No new nav data found.");
  EXPECT_FALSE(T_NAV_DATA_vGetMMCLoading());
  EXPECT_EQ(T_GATEWAY_NAV_sStandInCalls().u32BulkAdds, 1u);
}

// The offer asks the user first; only Yes reads the card.
TEST_F(ExchangeTest, TheOfferAsksBeforeReading) {
  T_NAV_GROUP_DATA_vInitGroups();
  const std::string sFolder = InsertCard();
  std::filesystem::create_directories(sFolder);
  (void)Python("card " + sFolder + " flat");
  T_NAV_DATA_vImportFromMMC(0);
  const char* apc[2] = {};
  ASSERT_EQ(T_NAV_CONF_u32Queued(apc, 2), 1u);
  EXPECT_STREQ(apc[0], "Upload Nav Data from SD card?");
  EXPECT_TRUE(Named("FlatA").empty());
  T_NAV_CONF_vReset(0);
}

// The loading indicator and the template splitter.
TEST_F(ExchangeTest, LoadingIndicatorAndTemplateSplitter) {
  EXPECT_EQ(T_NAV_DATA_vDisplayMMCLoading(), MMC_STRING_INITIAL);  // 0 stays 0
  struct Case {
    const char* pcTemplate;
    int nMaxMessage;
    int nMaxStrings;
    std::vector<std::string> pieces;
  };
  const Case aCases[] = {
      {"Loaded # tracks.", 255, 2, {"Loaded ", " tracks."}},
      {"a#b#c", 255, 5, {"a", "b", "c"}},
      {"a#b#c", 255, 2, {"a", "b#c"}},
      {"a#b#c", 2, 5, {"a", "b#c"}},
      {"a#b", 0, 5, {"a#b"}},
      {"a#b", 255, 1, {"a#b"}},
      {"", 255, 5, {""}},
      {"#", 255, 5, {"", ""}},
  };
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.pcTemplate);
    char ac[64];
    snprintf(ac, sizeof ac, "%s", c.pcTemplate);
    char* apc[8] = {};
    const int n = T_NAV_DATA_nSplitString(ac, apc, c.nMaxMessage, c.nMaxStrings);
    ASSERT_EQ(n, static_cast<int>(c.pieces.size()));
    for (int i = 0; i < n; ++i) EXPECT_EQ(apc[i], c.pieces[i]) << i;
  }
}
