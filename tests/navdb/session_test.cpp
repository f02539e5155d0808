// Whole sessions: a scripted session written by one process and loaded by a
// fresh one, the deletion of everything and of the shared data, and the
// records a PC sends.
#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>

#include "autopilot/u_pivora_common.h"
#include "autopilot/u_pivora_standin.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_navdb.h"
#include "group_fixture.h"
#include "nav/u_nav_track.h"
#include "navdb/t_nav_data.h"
#include "navdb/t_nav_network.h"
#include "navdb/t_nav_phrases.h"
#include "navdb/t_nav_twr_find.h"
#include "nav/t_nav_alarm.h"
#include "runtime/l_utils.h"

extern char** environ;

namespace {

constexpr const char* SESSION_DIR = "NAVDB_SESSION_DIR";
constexpr const char* SESSION_DUMP = "NAVDB_SESSION_DUMP";
// The settings a restart keeps (the settings-file task persists S keys).
constexpr FOURCHARID s_aKept[] = {KEY_SNDG, KEY_SUID, KEY_SWID, KEY_SIID, KEY_SNC1,
                                  KEY_SNS1, KEY_SNTV, KEY_CGRP};

// Everything a restart must bring back, as bytes: the own table, routes,
// track headers and Wakelines in their stored forms (a free slot as zeros:
// a deletion clears only its status), the partitions, the tree's ids, then
// the kept settings.
std::vector<U8> vDump() {
  std::vector<U8> v;
  auto put = [&v](const U8* p, size_t n) { v.insert(v.end(), p, p + n); };
  auto put32 = [&v](U32 u) {
    for (int i = 0; i < 4; ++i) v.push_back(static_cast<U8>(u >> (8 * i)));
  };
  U8 au8[NAV_WAKELINE_BYTES];
  for (const WAYPOINT& w : s_Waypoint[0]) {
    T_NAV_TWR_vEncodeSlot(&w, au8);
    if (w.u8Status == WAYPOINT_STATUS_FREE) std::memset(au8, 0, NAV_SLOT_BYTES);
    put(au8, NAV_SLOT_BYTES);
  }
  for (const ROUTE& r : s_Route) {
    T_NAV_TWR_vEncodeRoute(&r, au8);
    put(au8, NAV_ROUTE_BYTES);
  }
  for (const TRACK_HEADER& h : s_TrackHeader) {
    T_NAV_TWR_vEncodeTrackHeader(&h, au8);
    put(au8, NAV_TRACK_HEADER_BYTES);
  }
  for (const WAKELINE& w : s_Wakeline) {
    T_NAV_TWR_vEncodeWakeline(&w, au8);
    if (w.tHeader.nCount == 0) std::memset(au8, 0, NAV_WAKELINE_BYTES);
    put(au8, NAV_WAKELINE_BYTES);
  }
  const NAV_WAYPOINT_COUNTS w = T_NAV_TWR_sGetWaypointCounts();
  const NAV_ROUTE_COUNTS r = T_NAV_TWR_sGetRouteCounts();
  for (S32 s : {w.nMaxShare, w.nMinLock, w.nSeparator, static_cast<S32>(r.nMaxShare), static_cast<S32>(r.nMinLock),
                static_cast<S32>(r.nSeparator), static_cast<S32>(r.nUsed), static_cast<S32>(r.nLocked),
                static_cast<S32>(T_NAV_TWR_u16GetWakelineCount())}) {
    put32(static_cast<U32>(s));
  }
  put32(T_NAV_GROUP_DATA_nGetRootGroup());
  put32(T_NAV_GROUP_DATA_nGetDefaultGroup());
  put32(T_NAV_GROUP_DATA_u16Getu7UnitID());
  for (FOURCHARID id : s_aKept) {
    U32 u32 = 0;
    BOOLEAN bValid = FALSE;
    put32(H_DATABASE_bFetchU32(id, &u32, &bValid) && bValid ? 1 : 0);
    put32(u32);
  }
  return v;
}

// Where two dumps first differ, in words.
std::string sFirstDifference(const std::vector<U8>& a, const std::vector<U8>& b) {
  const size_t nSlots = NAV_WAYPOINT_SLOTS * NAV_SLOT_BYTES, nRoutes = NAV_ROUTES * NAV_ROUTE_BYTES;
  const size_t nTracks = NAV_TRACKS * NAV_TRACK_HEADER_BYTES, nWakelines = NAV_WAKELINES * NAV_WAKELINE_BYTES;
  if (a.size() != b.size()) return "sizes differ";
  for (size_t i = 0; i < a.size(); ++i) {
    if (a[i] == b[i]) continue;
    if (i < nSlots) return "slot " + std::to_string(i / NAV_SLOT_BYTES);
    if ((i -= nSlots) < nRoutes) return "route " + std::to_string(i / NAV_ROUTE_BYTES);
    if ((i -= nRoutes) < nTracks) return "track " + std::to_string(i / NAV_TRACK_HEADER_BYTES);
    if ((i -= nTracks) < nWakelines) return "Wakeline " + std::to_string(i / NAV_WAKELINE_BYTES);
    return "mark or setting word " + std::to_string((i - nWakelines) / 4);
  }
  return "";
}

TRACK* pTrack(S32 x0, U32 nPoints, S32 nStep) {
  static TRACK s_track;
  std::memset(static_cast<void*>(&s_track), 0, sizeof s_track);
  for (U32 i = 0; i < nPoints; ++i) {
    U_NAV_vAddTrackPoint(&s_track, POINT{x0 + static_cast<S32>(i) * nStep, 6000000}, static_cast<U16>(i), FALSE);
  }
  return &s_track;
}

// The script: waypoints of both parts, a peer's waypoints copied into
// routes, groups nested four deep, tracks, Wakelines, a deletion and a
// collection.
void vRunScript() {
  T_NAV_vInitTracksWaypointsRoutes();
  const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
  ASSERT_NE(root, NAV_NO_ID);
  std::vector<U16> w, l;
  // Names that do not look like default names leave the name counter alone.
  for (int i = 0; i < 20; ++i) w.push_back(NavGroupTest::u16Waypoint("PT-" + std::to_string(i)));
  for (int i = 0; i < 5; ++i) l.push_back(NavGroupTest::u16Waypoint("LK-" + std::to_string(i), TRUE));
  const U16 mob = NavGroupTest::u16Waypoint("MOB", FALSE, WAYPOINT_STATUS_MOB);
  ASSERT_EQ(T_NAV_NETWORK_nAddPeer(0x0A000002), 1);
  WAYPOINT peer[3];
  for (int i = 0; i < 3; ++i) peer[i] = NAVDB_sWaypoint(("PEER" + std::to_string(i)).c_str(), 7000 + i, 50);
  ASSERT_TRUE(T_NAV_NETWORK_bSetWaypointData(0x0A000002, 0, 3, peer, NAV_NETWORK_OP_ADD));
  const U16 r1 = NavGroupTest::u16Route("R1", {w[0], T_NAV_TWR_u16CopyLocal(0x1000), w[1], T_NAV_TWR_u16CopyLocal(0x1001)});
  const U16 r2 = NavGroupTest::u16Route("R2", {l[0], l[1]}, TRUE);
  const U16 g1 = NavGroupTest::u16Group("G1", root);
  const U16 g2 = NavGroupTest::u16Group("G2", g1);
  const U16 g3 = NavGroupTest::u16Group("G3", g2);
  const U16 g4 = NavGroupTest::u16Group("G4", g3);
  const U16 lg = NavGroupTest::u16Group("LG", root, TRUE);
  for (int i = 3; i < 7; ++i) ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g4, w[i]));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g3, w[7]));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g2, r1));
  for (int i = 8; i < 20; ++i) ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g1, w[i]));
  for (U16 id : {r2, l[3], l[4], mob}) ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(root, id));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(lg, l[2]));
  const U16 t1 = T_NAV_nAddTrack(pTrack(1000, 40, 25), 1650000000u, nullptr, FALSE);
  const U16 t2 = T_NAV_nAddTrack(pTrack(-9000, 300, -7), 1650000100u, "LONG", FALSE);
  ASSERT_NE(t2, NAV_NO_ID);
  const U16 u16Unit = T_NAV_GROUP_DATA_u16Getu7UnitID();
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g1, T_NAV_TWR_u16MakeTrackId(u16Unit, t1)));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g4, T_NAV_TWR_u16MakeTrackId(u16Unit, t2)));
  T_NAV_vRenameTrack(t1, "FIRST");
  ASSERT_TRUE(T_NAV_GROUP_DATA_bSetDefaultGroup(g2));
  WAKELINE k{};
  k.tHeader.nCount = 3;
  std::strcpy(k.tHeader.sName, "KAYAK");
  for (U32 i = 0; i < 3; ++i) k.aTrackPoints[i] = POINT{static_cast<S32>(100 * i), 8000};
  U_PIVORA_COMMON_vGenerateWakelineUID(&k);
  ASSERT_NE(T_NAV_u16SaveWakelineFromPivora(&k), NAV_NO_ID);
  (void)H_DATABASE_bUpdateEverythingFloat(KEY_SIBT, 3000.0f, P_NORMAL, D_DISTANCE, nullptr, DB_NEVER_TIMES_OUT);
  NAVDB_vSetCurrentTrack(pTrack(50000, 100, 20));
  T_NAV_TWR_vCreateBackTrackWkln(10.0f);
  NAVDB_vSetCurrentTrack(nullptr);
  ASSERT_TRUE(T_NAV_bDeleteWaypoint(w[10], FALSE));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bRemoveLink(g1, w[11]));
  T_NAV_GROUP_DATA_vScanGroupForGarbageCollection(root);
  EXPECT_EQ(T_NAV_pGetWaypoint(w[11])->u8Status, WAYPOINT_STATUS_FREE);
}

// Runs this test binary again, filtered to one test, with extra variables;
// its exit status (-1 when it had to be stopped).
int nRunChild(const std::string& sFilter, const std::vector<std::string>& vEnv) {
  std::vector<std::string> vArgs{"/proc/self/exe", "--gtest_filter=" + sFilter};
  std::vector<char*> argv, envp;
  for (auto& s : vArgs) argv.push_back(s.data());
  argv.push_back(nullptr);
  std::vector<std::string> vAll(vEnv);
  for (char** pp = environ; *pp != nullptr; ++pp) vAll.emplace_back(*pp);
  for (auto& s : vAll) envp.push_back(s.data());
  envp.push_back(nullptr);
  int fd[2];
  if (pipe2(fd, O_CLOEXEC) != 0) return -1;
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fd[1], 1);
  pid_t pid = 0;
  const int nSpawn = posix_spawn(&pid, "/proc/self/exe", &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  close(fd[1]);
  if (nSpawn != 0) {
    close(fd[0]);
    return -1;
  }
  // The child's output ends when it exits; a minute is far more than it needs.
  const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(60);
  char ac[512];
  bool bOpen = true;
  while (bOpen && std::chrono::steady_clock::now() < tEnd) {
    pollfd p{fd[0], POLLIN, 0};
    if (poll(&p, 1, 100) > 0) bOpen = read(fd[0], ac, sizeof ac) > 0;
  }
  close(fd[0]);
  if (bOpen) kill(pid, SIGKILL);
  int nStatus = 0;
  waitpid(pid, &nStatus, 0);
  return (!bOpen && WIFEXITED(nStatus)) ? WEXITSTATUS(nStatus) : -1;
}

using NavSession = NavDbTest;

TEST_F(NavSession, ScriptedSessionSurvivesARestart) {
  if (const char* pcDump = getenv(SESSION_DUMP)) {
    // The first process: write the session into the parent's folder.
    setenv("TOLVEX_CWD", getenv(SESSION_DIR), 1);
    L_UTILS_vTestReset();
    vRunScript();
    const std::vector<U8> v = vDump();
    std::ofstream(pcDump, std::ios::binary).write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size()));
    setenv("TOLVEX_CWD", NAVDB_sBaseDir().c_str(), 1);
    L_UTILS_vTestReset();
    return;
  }
  const std::string sDump = NAVDB_sBaseDir() + "/session.dump";
  ASSERT_EQ(nRunChild("NavSession.ScriptedSessionSurvivesARestart",
                      {std::string(SESSION_DIR) + "=" + NAVDB_sBaseDir(), std::string(SESSION_DUMP) + "=" + sDump}),
            0);
  std::ifstream f(sDump, std::ios::binary);
  const std::vector<U8> vWritten((std::istreambuf_iterator<char>(f)), {});
  ASSERT_FALSE(vWritten.empty());
  // The second process: the kept settings, then the start-up load.
  const size_t nSettings = sizeof s_aKept / sizeof s_aKept[0];
  for (size_t i = 0; i < nSettings; ++i) {
    const U8* p = &vWritten[vWritten.size() - 8 * (nSettings - i)];
    if (T_NAV_TWR_u32GetLe32(p) != 0) test_settings::Publish(s_aKept[i], T_NAV_TWR_u32GetLe32(p + 4), D_UNSIGNED32);
  }
  T_NAV_vInitTracksWaypointsRoutes();
  const std::vector<U8> vLoaded = vDump();
  EXPECT_EQ(sFirstDifference(vWritten, vLoaded), "");

  // The tree as read from the slots: four groups deep, nothing met twice.
  const NAVDB_TREE t = NAVDB_sTree(T_NAV_GROUP_DATA_nGetRootGroup());
  EXPECT_EQ(t.mGroups.size(), 6u);
  EXPECT_EQ(t.nRepeated, 0u);
  EXPECT_EQ(std::filesystem::remove(sDump), true);
}


// A table with something of every kind, and the cursor on a waypoint.
void vFillSomething() {
  T_NAV_vInitTracksWaypointsRoutes();
  const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
  const U16 a = NavGroupTest::u16Waypoint("AAA"), b = NavGroupTest::u16Waypoint("BBB", TRUE);
  const U16 g = NavGroupTest::u16Group("G", root);
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, a));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(root, b));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, NavGroupTest::u16Route("R", {a})));
  ASSERT_NE(T_NAV_nAddTrack(pTrack(0, 10, 5), 1, nullptr, FALSE), NAV_NO_ID);
  WAKELINE k{};
  k.tHeader.nCount = 2;
  ASSERT_NE(T_NAV_u16SaveWakelineFromPivora(&k), NAV_NO_ID);
  test_settings::Publish(KEY_ICWP, a, D_UNSIGNED32);
  test_settings::PublishS(KEY_SWID, 17, D_SIGNED32);
}

std::set<std::string> sFiles(NAV_FLASH_DIR e) {
  std::set<std::string> s;
  for (const auto& f : std::filesystem::directory_iterator(NavDbTest::sDir(e))) s.insert(f.path().filename());
  return s;
}

TEST_F(NavSession, DeleteAllLeavesANewRootAndNothingElse) {
  struct CASE {
    const char* pcLinkBox;
    BOOLEAN bFound;
    U16 u16Answer;
    U32 u32BulkDeletes, u32StorageRequests;
    S32 s32Offline;
  } aCases[] = {
      {"answering", TRUE, 1, 1, 0, 2},
      {"silent", FALSE, 0, 0, 1, 0},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcLinkBox);
    NAVDB_vReset();
    vFillSomething();
    T_GATEWAY_NAV_vStandInSetLink(c.bFound, c.u16Answer);
    const U32 u32PeerDeletes = NAVDB_sPeerCalls().u32Deletes;
    T_NAV_vDeleteAllTracksWaypointsRoutes(FALSE);

    const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
    ASSERT_NE(NAVDB_pHeader(root), nullptr);
    const NAVDB_CHAIN chain = NAVDB_sGroup(root);
    EXPECT_TRUE(chain.vMembers.empty());
    // The only files left are the new root's three slots.
    std::set<std::string> expected{std::to_string(T_NAV_TWR_u32GroupSlot(root))};
    for (U16 b : chain.vBodies) expected.insert(std::to_string(T_NAV_TWR_u32GroupSlot(b)));
    EXPECT_EQ(expected.size(), 3u);
    EXPECT_EQ(sFiles(NAV_DIR_WAYPOINTS), expected);
    for (NAV_FLASH_DIR e : {NAV_DIR_ROUTES, NAV_DIR_TRACKS, NAV_DIR_WAKELINES}) EXPECT_TRUE(sFiles(e).empty()) << e;
    const NAV_WAYPOINT_COUNTS w = T_NAV_TWR_sGetWaypointCounts();
    EXPECT_EQ(w.nUsed, 0);
    EXPECT_EQ(w.nShared, 0);
    EXPECT_EQ(w.nLocked, 0);
    EXPECT_EQ(T_NAV_TWR_sGetRouteCounts().nUsed, 0);
    EXPECT_EQ(T_NAV_TWR_u16GetWakelineCount(), 0);
    EXPECT_EQ(T_NAV_TWR_nGetWaypointCount(), 0);
    S32 s32 = -1;
    EXPECT_TRUE(H_DATABASE_bFetchS32(KEY_SWID, &s32));
    EXPECT_EQ(s32, 0);
    const T_GATEWAY_NAV_CALLS g = T_GATEWAY_NAV_sStandInCalls();
    EXPECT_EQ(g.u32DeleteShared, 1u);
    EXPECT_EQ(g.u32BulkDeletes, c.u32BulkDeletes);
    EXPECT_EQ(g.u32StorageRequests, c.u32StorageRequests);
    EXPECT_EQ(g.s32OfflineOperations, c.s32Offline);
    EXPECT_EQ(U_PIVORA_sStandInNavCalls().u32DeleteAll, 1u);
    EXPECT_EQ(NAVDB_sPeerCalls().u32Deletes, u32PeerDeletes + 1);
    EXPECT_EQ(NAVDB_sPeerCalls().u16LastCount, NAV_WAYPOINT_SLOTS);
    U32 u32Cursor = 0;
    EXPECT_TRUE(H_DATABASE_bFetchU32(KEY_ICWP, &u32Cursor));
    EXPECT_EQ(u32Cursor, NAV_NO_ID) << "the cursor waypoint was deleted";
    // A new waypoint after it is marked and decluttered as before.
    const U16 n = NavGroupTest::u16Waypoint("NEW");
    WAYPOINT twin = *T_NAV_pGetWaypoint(n);
    const U16 n2 = T_NAV_u16WaypointAdd(&twin, FALSE, FALSE);
    EXPECT_TRUE(T_NAV_TWR_bIsDuplicateWaypoint(n2));
    // And the next start finds the same empty tree.
    T_NAV_TWR_vTestReset();
    T_NAV_TWR_vSetDeleteAllWaits(0, 0);
    T_NAV_NETWORK_vTestSetCallback(NAVDB_vPeerCallback);
    T_NAV_vInitTracksWaypointsRoutes();
    EXPECT_EQ(T_NAV_GROUP_DATA_nGetRootGroup(), root);
  }
}

TEST_F(NavSession, DeleteSharedKeepsWhatALockedRouteUses) {
  T_NAV_vInitTracksWaypointsRoutes();
  const U16 root = T_NAV_GROUP_DATA_nGetRootGroup();
  const U16 kept = NavGroupTest::u16Waypoint("KEPT"), gone = NavGroupTest::u16Waypoint("GONE");
  const U16 locked = NavGroupTest::u16Waypoint("LOCKED", TRUE);
  const U16 g = NavGroupTest::u16Group("G", root);
  const U16 shared = NavGroupTest::u16Route("SHARED", {kept, gone});
  // A locked route through a shared waypoint, as an older table may hold.
  ROUTE r{};
  r.bRtNotShared = 1;
  r.u32DateTime = 5;
  r.nCount = 2;
  r.anWaypoint[0] = kept;
  r.anWaypoint[1] = locked;
  const U16 n = T_NAV_u16RouteAdd(&r);
  ASSERT_NE(n, NAV_NO_ID);
  for (U16 id : {gone, kept, shared}) ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(g, id));
  ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(root, locked));
  T_NAV_TWR_vDeleteSharedNavData();
  EXPECT_EQ(T_NAV_pGetWaypoint(gone)->u8Status, WAYPOINT_STATUS_FREE);
  EXPECT_EQ(T_NAV_pGetWaypoint(kept)->u8Status, WAYPOINT_STATUS_SAVED);
  EXPECT_TRUE(T_NAV_pGetWaypoint(kept)->bWpNotShared) << "now locked";
  EXPECT_EQ(T_NAV_pGetWaypoint(locked)->u8Status, WAYPOINT_STATUS_SAVED);
  EXPECT_FALSE(T_NAV_TWR_bIsRouteUsed(T_NAV_pGetRoute(static_cast<U16>(T_NAV_TWR_u32RouteIndex(shared)))));
  EXPECT_TRUE(T_NAV_TWR_bIsRouteUsed(T_NAV_pGetRoute(n)));
  EXPECT_EQ(NAVDB_msMembers(g).count(shared), 0u);
  EXPECT_EQ(NAVDB_msMembers(g).count(gone), 0u);
  EXPECT_EQ(T_NAV_pLastNote(), &T_NAV_DB_PHRASES::PHRASE_Shared_Deleted);
  EXPECT_EQ(NAVDB_sPeerCalls().u16LastCount, NAV_WAYPOINT_SLOTS) << "the whole own table goes to the peers";
  EXPECT_FALSE(std::filesystem::exists(sFile(NAV_DIR_WAYPOINTS, gone)));
}

TEST_F(NavSession, RecordsFromAPcAreStoredAtTheirIndex) {
  T_NAV_vInitTracksWaypointsRoutes();
  // A slot, a route of version 1 and a track of version 2, as the PC sends them.
  auto vRecord = [](U8 u8Type, U8 u8Version, U16 u16Index, const std::vector<U8>& vBody) {
    NAV_DATA_STRUCTURE_HEADER h{u8Type, u8Version, static_cast<U16>(u8Type == 1 ? 0 : 8 + vBody.size()), u16Index, 0};
    std::vector<U8> v(NAV_DATA_TRACK_RECORD_BYTES, 0);
    T_NAV_DATA_vHeaderToBytes(&h, v.data());
    std::copy(vBody.begin(), vBody.end(), v.begin() + 8);
    return v;
  };
  std::vector<U8> vSlot(28, 0);
  vSlot[0] = WAYPOINT_STATUS_SAVED;
  vSlot[1] = 4;
  vSlot[11] = 0x2A;  // x = 42, big-endian
  std::memcpy(&vSlot[16], "PC", 2);
  std::vector<U8> vRoute(68, 0);
  vRoute[3] = 2;                 // two points
  vRoute[7] = 9;                 // date
  vRoute[9] = 7, vRoute[11] = 8;  // points 7 and 8
  std::memcpy(&vRoute[48], "OLD", 3);
  std::vector<U8> vTrack(NAV_TRACK_V2_BYTES, 0);
  vTrack[1] = 3;  // three points
  vTrack[7] = 1;
  vTrack[25] = 5;  // first delta x = 5
  std::vector<U8> v = vRecord(2, 2, 2998, vSlot);
  T_NAV_vConvertAndSaveItem(v.data());
  v = vRecord(3, 1, 7, vRoute);
  T_NAV_vConvertAndSaveItem(v.data());
  v = vRecord(1, 2, 9, vTrack);
  T_NAV_vConvertAndSaveItem(v.data());
  v = vRecord(5, 3, 1, vSlot);  // a kind the unit does not know
  T_NAV_vConvertAndSaveItem(v.data());
  EXPECT_STREQ(T_NAV_pGetWaypoint(2998)->sName, "PC");
  EXPECT_EQ(T_NAV_pGetWaypoint(2998)->pt.x, 42);
  EXPECT_TRUE(std::filesystem::exists(sFile(NAV_DIR_WAYPOINTS, 2998)));
  const ROUTE* pRoute = T_NAV_pGetRoute(7);
  EXPECT_EQ(pRoute->nCount, 2u);
  EXPECT_EQ(pRoute->anWaypoint[1], 8);
  EXPECT_STREQ(pRoute->sName, "OLD");
  EXPECT_TRUE(std::filesystem::exists(sFile(NAV_DIR_ROUTES, 7)));
  EXPECT_EQ(T_NAV_pGetTrackHeader(9)->u16Count, 3);
  TRACK* pLoaded = T_NAV_NVRAM_pLoadTrack(9);
  EXPECT_EQ(pLoaded->aDelta[0].x, 5);
  T_NAV_NVRAM_vReleaseTrack();
  EXPECT_TRUE(T_NAV_bGetTrackVisibility(9));
}

}  // namespace
