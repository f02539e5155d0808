// Saved tracks (names, styles, colours, visibility, the draw iterator) and
// Wakelines (storing, deleting, the BackTrack, closest points and the
// nearby search).
#include <filesystem>

#include "autopilot/u_pivora_standin.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_navdb.h"
#include "group_fixture.h"
#include "nav/t_nav.h"
#include "nav/t_nav_action_phrases.h"
#include "nav/t_nav_settings.h"
#include "nav/u_nav_track.h"
#include "navdb/t_nav_twr_find.h"
#include "ui/u_convert.h"

namespace {

class NavTracks : public NavGroupTest {
 protected:
  // A track along the equator (where a Mercator metre is a metre), east from
  // x0 in steps, with extra jumps after some points.
  static TRACK* pTrack(const std::vector<S32>& vX) {
    static TRACK s_track;
    std::memset(static_cast<void*>(&s_track), 0, sizeof s_track);
    for (S32 x : vX) U_NAV_vAddTrackPoint(&s_track, POINT{x, 1000}, 0, FALSE);
    return &s_track;
  }
  static std::vector<S32> vSteps(S32 x0, U32 n, S32 nStep) {
    std::vector<S32> v;
    for (U32 i = 0; i < n; ++i) v.push_back(x0 + static_cast<S32>(i) * nStep);
    return v;
  }
  static void vSetFloat(FOURCHARID id, float f) {
    (void)H_DATABASE_bUpdateEverythingFloat(id, f, P_NORMAL, D_DISTANCE, nullptr, DB_NEVER_TIMES_OUT);
  }
};

TEST_F(NavTracks, AddingNamesAndAppearance) {
  for (int i = 0; i < 4; ++i) ASSERT_EQ(T_NAV_nAddTrack(pTrack(vSteps(0, 3, 10)), 7, "NAMED", FALSE), i);
  test_settings::Publish(KEY_SNRC, 16, D_UNSIGNED32);
  test_settings::Publish(KEY_SNDS, TRACK_STYLE_WIDE_LINE, D_UNSIGNED32);
  test_settings::Publish(KEY_SNDV, 0x100, D_UNSIGNED32);  // low byte 0: a new track starts hidden
  TRACK* p = pTrack(vSteps(0, 3, 10));
  ASSERT_EQ(T_NAV_nAddTrack(p, 1650000000u, nullptr, FALSE), 4);
  EXPECT_STREQ(T_NAV_pGetTrackHeader(4)->sName, "05");
  EXPECT_EQ(T_NAV_pGetTrackHeader(4)->u32DateTime, 1650000000u);
  EXPECT_LT(T_NAV_nGetTrackColor(4), 15u) << "16 means a random colour 0-14";
  EXPECT_EQ(T_NAV_nGetTrackStyle(4), TRACK_STYLE_WIDE_LINE);
  EXPECT_FALSE(T_NAV_bGetTrackVisibility(4));
  EXPECT_TRUE(std::filesystem::exists(sFile(NAV_DIR_TRACKS, 4)));
  TRACK empty{};
  EXPECT_EQ(T_NAV_nAddTrack(&empty, 1, "E", FALSE), NAV_NO_ID) << "a track without points";
  for (U32 n = 5; n < NAV_TRACKS; ++n) ASSERT_NE(T_NAV_nAddTrack(pTrack(vSteps(0, 2, 1)), 1, "F", FALSE), NAV_NO_ID);
  EXPECT_EQ(T_NAV_nAddTrack(pTrack(vSteps(0, 2, 1)), 1, "F", FALSE), NAV_NO_ID) << "all 50 used";

  // Renaming reaches the file; deleting 40 sets bit 8 of SNV2.
  T_NAV_vRenameTrack(4, "RENAMED-TO-A-LONG-NAME");
  EXPECT_STREQ(T_NAV_pGetTrackHeader(4)->sName, "RENAMED-TO-A-LONG-N");
  TRACK* pLoaded = T_NAV_NVRAM_pLoadTrack(4);
  EXPECT_STREQ(pLoaded->sHeader.sName, "RENAMED-TO-A-LONG-N");
  EXPECT_EQ(pLoaded->sHeader.u16Count, 3);
  T_NAV_NVRAM_vReleaseTrack();
  test_settings::Publish(KEY_SNV2, 0, D_UNSIGNED32);
  T_NAV_vDeleteTrack(40, FALSE);
  U32 u32 = 0;
  EXPECT_TRUE(H_DATABASE_bFetchU32(KEY_SNV2, &u32));
  EXPECT_EQ(u32, 1u << 8);
  EXPECT_EQ(T_NAV_pGetTrackHeader(40)->u16Count, 0);
  EXPECT_FALSE(std::filesystem::exists(sFile(NAV_DIR_TRACKS, 40)));
  // A track whose file is gone keeps its points: the name changes in memory.
  std::filesystem::remove(sFile(NAV_DIR_TRACKS, 3));
  T_NAV_vRenameTrack(3, "MEMORY");
  EXPECT_STREQ(T_NAV_pGetTrackHeader(3)->sName, "MEMORY");
  EXPECT_EQ(T_NAV_pGetTrackHeader(3)->u16Count, 3);
}

TEST_F(NavTracks, VisibleTrackIteratorSkipsFreeSlotsAndWrapsEastWest) {
  *T_NAV_pGetTrackHeader(1) = TRACK_HEADER{2, 0, 1, {}, {}, {-100, -100}, {100, 100}, "A"};
  *T_NAV_pGetTrackHeader(2) = TRACK_HEADER{2, 0, 1, {}, {}, {20038000, 0}, {20038200, 10}, "B"};
  *T_NAV_pGetTrackHeader(3) = TRACK_HEADER{2, 0, 1, {}, {}, {5000, 5000}, {6000, 6000}, "C"};
  T_NAV_vSetTrackVisibility(3, FALSE);
  T_NAV_vSetTrackVisibility(4, TRUE);  // a free slot whose bit is set
  struct CASE {
    POINT ptCentre;
    S32 nClip;
    std::vector<S32> vExpected;
  } aCases[] = {
      {{0, 0}, 50, {1}},
      {{0, 0}, 10000, {1}},                  // 3 is hidden, 4 is free
      {{-20038200, 5}, 300, {2}},            // across the antimeridian
      {{300, 300}, 150, {}},
  };
  for (const CASE& c : aCases) {
    std::vector<S32> v;
    S32 n = -1;
    TRACK_HEADER* p = nullptr;
    while (T_NAV_bScanVisibleTracks(&c.ptCentre, c.nClip, &n, &p)) {
      v.push_back(n);
      EXPECT_EQ(p, T_NAV_pGetTrackHeader(static_cast<U16>(n)));
    }
    EXPECT_EQ(v, c.vExpected) << c.ptCentre.x << "," << c.ptCentre.y << " clip " << c.nClip;
  }
}

TEST_F(NavTracks, WakelinesStoreAndDelete) {
  WAKELINE k{};
  k.tHeader.nCount = 2;
  std::strcpy(k.tHeader.sName, "K");
  k.aTrackPoints[1] = POINT{5, 5};
  const U16 n = T_NAV_u16SaveWakelineFromPivora(&k);
  ASSERT_EQ(n, 0);
  const WAKELINE_HEADER* p = T_NAV_pGetWakelineHeader(n);
  EXPECT_EQ(p->u32Style, WAKELINE_STYLE_WIDE_LINE);
  EXPECT_EQ(p->u32Color, NAV_WAKELINE_COLOR_PIVORA);
  EXPECT_EQ(p->u32DateTime, 1700000000u) << "IDTM";
  EXPECT_TRUE(T_NAV_GROUP_DATA_bIsInAnyGroup(T_NAV_TWR_u16MakeWakelineId(n)));
  EXPECT_EQ(T_NAV_TWR_u16GetWakelineCount(), 1);
  EXPECT_TRUE(std::filesystem::exists(sFile(NAV_DIR_WAKELINES, n)));
  EXPECT_EQ(T_NAV_u16FindWakeline(T_NAV_pGetWakeline(n)), n);
  k.tHeader.nCount = 3;
  EXPECT_TRUE(T_NAV_bSaveWakeline(7, &k, FALSE));
  EXPECT_EQ(T_NAV_TWR_u16GetWakelineCount(), 2);
  EXPECT_EQ(T_NAV_TWR_u16GetMaxUsedWakeline(), 8);
  EXPECT_FALSE(T_NAV_bSaveWakeline(50, &k, FALSE));
  k.tHeader.nCount = 0;
  EXPECT_TRUE(T_NAV_bSaveWakeline(7, &k, FALSE));  // an empty record frees the slot and its file
  EXPECT_EQ(T_NAV_TWR_u16GetWakelineCount(), 1);
  EXPECT_FALSE(std::filesystem::exists(sFile(NAV_DIR_WAKELINES, 7)));
  T_NAV_vSetCursorToWaypointMenu(&NAV_TEXT::Cursor_to_Waypoint);
  EXPECT_TRUE(T_NAV_bDeleteWakeline(n, FALSE));
  EXPECT_FALSE(T_NAV_bCursorToWaypointMenuCreated()) << "nothing left to put the cursor on: the menu goes";
  EXPECT_FALSE(T_NAV_bDeleteWakeline(n, FALSE));
  EXPECT_FALSE(T_NAV_bDeleteWakeline(50, FALSE));
  EXPECT_EQ(T_NAV_TWR_u16GetWakelineCount(), 0);
  WAKELINE big{};
  big.tHeader.nCount = NAV_WAKELINE_POINTS + 1;
  EXPECT_EQ(T_NAV_u16WakelineAdd(&big), NAV_NO_ID);
}

TEST_F(NavTracks, BackTrackCases) {
  const float fTwoMiles = static_cast<float>(dConvertToInternal(2.0, D_DISTANCE, U_STAT_MILES));
  struct CASE {
    const char* pcWhat;
    std::vector<S32> vX;  // the recorded track, oldest first
    float fLongest;       // SIBT, 0 for missing
    U32 u32Expected;      // points of the BackTrack, 0 for none
  } aCases[] = {
      {"four points give none", vSteps(0, 4, 20), fTwoMiles, 0},
      {"500 m spaced 20 m: every point, newest first", vSteps(0, 26, 20), fTwoMiles, 26},
      {"a gap of 0.11 NM ends it", [] {
         std::vector<S32> v = vSteps(0, 10, 20);
         for (S32 x : vSteps(180 + 204, 10, 20)) v.push_back(x);
         return v;
       }(),
       fTwoMiles, 10},
      {"SIBT missing: at most 0.1 statute miles", vSteps(0, 26, 20), 0.0f, 9},
      // Every third point lies beyond the 10 m spacing (15 m): 14 of them, and the oldest.
      {"points closer than the spacing are passed over", vSteps(0, 41, 5), fTwoMiles, 15},
  };
  U32 u32Counter = 1;
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    NAVDB_vReset();
    SetUp();
    if (c.fLongest > 0.0f) vSetFloat(KEY_SIBT, c.fLongest);
    test_settings::Publish(KEY_SIID, u32Counter, D_UNSIGNED32);
    TRACK* p = pTrack(c.vX);
    NAVDB_vSetCurrentTrack(p);
    T_NAV_TWR_vCreateBackTrackWkln(10.0f);
    NAVDB_vSetCurrentTrack(nullptr);
    if (c.u32Expected == 0) {
      EXPECT_EQ(T_NAV_TWR_u16GetWakelineCount(), 0);
      EXPECT_EQ(U_PIVORA_sStandInNavCalls().u32FollowBackTrack, 0u);
      continue;
    }
    ASSERT_EQ(T_NAV_TWR_u16GetWakelineCount(), 1);
    const WAKELINE* w = T_NAV_pGetWakeline(0);
    EXPECT_EQ(w->tHeader.nCount, c.u32Expected);
    char acName[12];
    snprintf(acName, sizeof acName, "WL%04u", u32Counter);
    EXPECT_STREQ(w->tHeader.sName, acName);
    U32 u32Next = 0;
    EXPECT_TRUE(H_DATABASE_bFetchU32(KEY_SIID, &u32Next));
    EXPECT_EQ(u32Next, u32Counter + 1);
    // Newest first, each kept point farther than the spacing from the one before.
    EXPECT_EQ(w->aTrackPoints[0].x, c.vX.back());
    // The last point of the walk is taken however near it is.
    for (U32 i = 1; i + 1 < w->tHeader.nCount; ++i) EXPECT_LT(w->aTrackPoints[i].x, w->aTrackPoints[i - 1].x - 10);
    const S32 nSpan = w->aTrackPoints[0].x - w->aTrackPoints[w->tHeader.nCount - 1].x;
    // A Mercator metre at the equator is 40,003,200 / 40,076,600 of a metre
    // on the chart library's earth (1 NM = 1,852 m, 21,600 NM round).
    EXPECT_NEAR(w->tHeader.u32TotalLengthFt, nSpan * (40003200.0 / 40076600.0) / 0.3048, 2.0);
    if (c.fLongest == 0.0f) {
      EXPECT_LE(w->tHeader.u32TotalLengthFt, 528u);
    }
    EXPECT_EQ(w->tHeader.u32Visible, 1u);
    EXPECT_EQ(w->tHeader.ptLowerLeft.x, w->aTrackPoints[w->tHeader.nCount - 1].x);
    EXPECT_TRUE(T_NAV_TWR_bWakelineHasValidUid(&w->tHeader));
    EXPECT_EQ(U_PIVORA_sStandInNavCalls().u32FollowBackTrack, 1u);
    EXPECT_EQ(U_PIVORA_sStandInNavCalls().u32LastBackTrackSlot, 0u);
    ++u32Counter;
  }
}

TEST_F(NavTracks, ClosestPointsAndTheNearbyWakeline) {
  WAKELINE k{};
  k.tHeader.nCount = 5;
  k.tHeader.u32DateTime = 1;
  for (U32 i = 0; i < 5; ++i) k.aTrackPoints[i] = POINT{static_cast<S32>(1000 * i), 0};
  k.aTrackPoints[3] = k.aTrackPoints[1];  // the line comes back: points 1 and 3 are one place
  const U16 n = T_NAV_u16WakelineAdd(&k);
  // The boat nearest to points 1 and 3: the earlier one wins.
  test_settings::PublishS(KEY_ILON, 1200, D_SIGNED32);
  test_settings::PublishS(KEY_ILAT, 0, D_SIGNED32);
  U32 u32Bearing = 0, u32Distance = 0;
  EXPECT_EQ(T_NAV_u32FindClosestWakelinePoint(T_NAV_pGetWakeline(n), &u32Bearing, &u32Distance), 1u);
  EXPECT_NEAR(u32Distance, 200.0, 2.0) << "metres, the internal unit";
  EXPECT_NEAR(u32Bearing, 270.0, 1.0);
  const POINT pos{3900, 100};
  EXPECT_EQ(T_NAV_u32FindClosestWakelinePoint2Pos(&pos, T_NAV_pGetWakeline(n), &u32Bearing, &u32Distance), 4u);
  T_NAV_vSetAllWakelineClosest();
  EXPECT_EQ(T_NAV_pGetWakelineHeader(n)->u32ClosestTP, 1u);
  T_NAV_vSetAllWakelineClosest2Pos(&pos);
  EXPECT_EQ(T_NAV_pGetWakelineHeader(n)->u32ClosestTP, 4u);

  struct CASE {
    const char* pcWhat;
    U32 u32Visible, u32OnChart;
    POINT pos;
    S32 nWidth, nLength;
    U16 u16Expected;
    U32 u32Closest;
  } aCases[] = {
      {"within the box", 1, 1, {2100, 50}, 100, 200, n, 2},
      {"the closest point decides", 1, 1, {3400, 50}, 100, 300, NAV_NO_ID, 0},
      {"beyond it", 1, 1, {2100, 500}, 100, 200, NAV_NO_ID, 0},
      {"hidden", 0, 1, {2100, 50}, 100, 200, NAV_NO_ID, 0},
      {"not on the chart", 1, 0, {2100, 50}, 100, 200, NAV_NO_ID, 0},
  };
  for (const CASE& c : aCases) {
    WAKELINE_HEADER& h = *T_NAV_pGetWakelineHeader(n);
    h.u32Visible = c.u32Visible;
    h.u32DisplayedOnChart = c.u32OnChart;
    h.u32ClosestTP = 0;
    EXPECT_EQ(T_NAV_nFindNearbyWakeline(c.pos, c.nWidth, c.nLength), c.u16Expected) << c.pcWhat;
    EXPECT_EQ(h.u32ClosestTP, c.u32Closest) << c.pcWhat;
  }
}

}  // namespace
