// Shared pieces of the exchange tests: a host root of the test's own with a
// card folder in slot 0 (mounted by the card task's own check, run in the
// test thread), the independent Python reader and writer, the notes the
// user was shown, and unit contents built through the stores.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <algorithm>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "nav/t_nav_alarm.h"
#include "navdb/t_nav_data_exchange.h"
#include "navdb/t_nav_data_space.h"
#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_twr_find.h"
#include "navdb/t_nav_twr_route.h"
#include "navdb/t_nav_twr_track.h"
#include "navdb_fixture.h"
#include "platform/dd_sd.h"
#include "platform/host/h_sdcard.h"
#include "platform/t_mmc.h"

class ExchangeTest : public NavDbTest {
 protected:
  void SetUp() override {
    NavDbTest::SetUp();
    m_sRoot = TEST_sTempDir();
    setenv("TOLVEX_HOST_ROOT", m_sRoot.c_str(), 1);
    T_NAV_ALARM_vReset();
    T_NAV_DATA_vSetImportSleep([](U32) {});
  }
  void TearDown() override {
    if (m_bCardTask) T_MMC_vShutdownCards();
    NavDbTest::TearDown();
    std::error_code ec;
    std::filesystem::remove_all(m_sRoot, ec);
    for (const std::string& s : m_asCards) std::filesystem::remove_all(s, ec);
  }

  // A card in slot 0 whose content is a fresh folder, mounted by the card
  // check; its exchange folder's path.
  std::string InsertCard() {
    const std::string sCard = TEST_sTempDir();
    m_asCards.push_back(sCard);
    const H_SDCARD_CARD card{sCard.c_str(), TRUE, TRUE, FALSE, nullptr, "SD"};
    EXPECT_TRUE(H_SDCARD_bInsert(0, &card));
    DD_SD_vSetTimings(20, 5);
    DD_SD_vInit();
    T_MMC_vSetSleep([](U32) {});
    T_MMC_vInit();
    m_bCardTask = true;
    T_MMC_vHandleTimer();
    EXPECT_TRUE(T_MMC_bIsCardPresent(0));
    return Folder();
  }
  std::string Folder() const { return m_sRoot + "/mnt/mmc0/TOLVEX"; }

 public:

  static std::string sLastNote() {
    const PHRASE* p = T_NAV_pLastNote();
    return p != nullptr ? (*p)[0] : "";
  }
  static std::string sLastRawNote() {
    char ac[300] = {};
    T_NAV_vLastRawNote(ac, sizeof ac);
    return ac;
  }

  // The Python tool's output lines for a command; the test fails on ERROR.
  static std::vector<std::string> Python(const std::string& sArgs) {
    const std::string sCmd = std::string("python3 ") + TOLVEX_SOURCE_DIR + "/tests/navdb/nav_exchange.py " + sArgs;
    std::vector<std::string> v;
    FILE* p = popen(sCmd.c_str(), "r");
    if (p == nullptr) {
      ADD_FAILURE() << "cannot run " << sCmd;
      return v;
    }
    char ac[4096];
    while (fgets(ac, sizeof ac, p) != nullptr) {
      std::string s(ac);
      if (!s.empty() && s.back() == '\n') s.pop_back();
      v.push_back(s);
    }
    const int rc = pclose(p);
    EXPECT_EQ(rc, 0) << sCmd << (v.empty() ? "" : ": " + v.back());
    return v;
  }
  // The lines beginning with a word.
  static std::vector<std::string> Lines(const std::vector<std::string>& v, const std::string& sWord) {
    std::vector<std::string> out;
    for (const std::string& s : v) {
      if (s.rfind(sWord + " ", 0) == 0) out.push_back(s);
    }
    return out;
  }

  // A name as the tool prints it: hex of its bytes up to the NUL.
  static std::string sHex(const char* pc, size_t n) {
    std::string s;
    char ac[3];
    for (size_t i = 0; i < n && pc[i] != '\0'; ++i) {
      snprintf(ac, sizeof ac, "%02x", static_cast<unsigned char>(pc[i]));
      s += ac;
    }
    return s.empty() ? "-" : s;
  }
  // The tool's check sum of a track's deltas.
  static U32 u32DeltaSum(const TRACK& t) {
    U32 u = 0;
    for (U32 i = 0; i < t.sHeader.u16Count && i < NAV_TRACK_DELTAS; ++i) {
      const TRACK_DELTA_DEPTH_TRIPLE& d = t.aDelta[i];
      u += ((static_cast<U16>(d.x)) + 3u * static_cast<U16>(d.y) + 7u * d.u16Depth) * (i + 1);
    }
    return u;
  }

  // ---- unit contents ----
  static U16 AddWaypoint(const char* pcName, S32 x, S32 y, U8 u8Status = WAYPOINT_STATUS_SAVED) {
    WAYPOINT w = NAVDB_sWaypoint(pcName, x, y, u8Status);
    const U16 id = T_NAV_u16WaypointAdd(&w, FALSE, FALSE);
    EXPECT_NE(id, NAV_NO_ID) << pcName;
    if (u8Status != WAYPOINT_STATUS_TEMPORARY && T_NAV_GROUP_DATA_nGetRootGroup() != NAV_NO_ID) {
      EXPECT_TRUE(T_NAV_GROUP_DATA_bAddLink(T_NAV_GROUP_DATA_nGetRootGroup(), id));
    }
    return id;
  }
  // A saved track of nPoints deltas in slot n (through the track store).
  static U16 AddTrack(const char* pcName, U32 nPoints) {
    static TRACK s_t;
    s_t = TRACK{};
    s_t.sHeader.u16Count = static_cast<U16>(nPoints);
    s_t.sHeader.ptFirst = POINT{1000, 2000};
    s_t.sHeader.ptLast = POINT{1000 + static_cast<S32>(nPoints), 2000};
    s_t.sHeader.ptLowerLeft = POINT{1000, 1990};
    s_t.sHeader.ptUpperRight = POINT{1000 + static_cast<S32>(nPoints), 2010};
    for (U32 i = 0; i < nPoints; ++i) {
      s_t.aDelta[i] = TRACK_DELTA_DEPTH_TRIPLE{1, static_cast<S16>(i % 3 - 1), static_cast<U16>(i % 500)};
    }
    const U16 n = T_NAV_nAddTrack(&s_t, 1600000000u + nPoints, pcName, TRUE);
    EXPECT_NE(n, NAV_NO_ID);
    return n;
  }

  // The whole stream of a fill operation, segment by segment; the sizes of
  // the segments when asked.
  static std::vector<U8> Stream(U32 (*pfFill)(U8*, void*), std::vector<U32>* pSizes = nullptr) {
    std::vector<U8> all;
    T_NAV_DATA_vFillBufferInit();
    for (int i = 0; i < 100000; ++i) {
      U8 au8[NAV_DATA_SEGMENT_BYTES];
      const U32 n = pfFill(au8, nullptr);
      if (pSizes != nullptr) pSizes->push_back(n);
      if (n == 0) break;
      all.insert(all.end(), au8, au8 + n);
    }
    return all;
  }
  static void WriteFile(const std::string& s, const std::vector<U8>& v) {
    std::ofstream(s, std::ios::binary)
        .write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size()));
  }

  static std::vector<U8> Slurp(const std::string& s) {
    std::ifstream f(s, std::ios::binary);
    return std::vector<U8>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
  }
  static size_t FileSize(const std::string& s) {
    std::error_code ec;
    const auto n = std::filesystem::file_size(s, ec);
    return ec ? 0 : static_cast<size_t>(n);
  }
  // The names in a folder.
  static std::vector<std::string> Names(const std::string& sFolder) {
    std::vector<std::string> v;
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(sFolder, ec)) v.push_back(e.path().filename().string());
    std::sort(v.begin(), v.end());
    return v;
  }

  // Unit contents of every kind under a small tree, built through the stores.
  static void BuildUnit() {
    T_NAV_GROUP_DATA_vInitGroups();
    const U16 u16Root = T_NAV_GROUP_DATA_nGetRootGroup();
    GROUP_HEADER g = T_NAV_GROUP_DATA_sMakeHeader(FALSE, u16Root, "Lakes");
    g.u8Icon = 4;
    g.u32DateTime = 1500000000u;
    const U16 u16G = T_NAV_GROUP_DATA_nNewGroup(&g);
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(u16Root, u16G));
    const GROUP_HEADER s = T_NAV_GROUP_DATA_sMakeHeader(FALSE, u16G, "Deep");
    const U16 u16S = T_NAV_GROUP_DATA_nNewGroup(&s);
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(u16G, u16S));
    U16 ids[6];
    for (int i = 0; i < 6; ++i) {
      WAYPOINT w = NAVDB_sWaypoint(("P" + std::to_string(i)).c_str(), 1000 * i, -700 * i,
                                   i == 5 ? WAYPOINT_STATUS_MOB : WAYPOINT_STATUS_SAVED, i == 4 ? TRUE : FALSE);
      w.u8Icon = static_cast<U8>(i + 1);
      w.bHide = i == 2 ? 1 : 0;
      ids[i] = T_NAV_u16WaypointAdd(&w, FALSE, FALSE);
      ASSERT_NE(ids[i], NAV_NO_ID);
      ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(i < 2 ? u16Root : (i < 4 ? u16G : (i == 4 ? u16Root : u16S)), ids[i]));
    }
    ROUTE r{};
    r.nCount = 3;
    r.u32DateTime = 1600000300u;
    T_NAV_TWR_vCopyName(r.sName, sizeof r.sName, "Loop");
    r.anWaypoint[0] = ids[0];
    r.anWaypoint[1] = ids[2];
    r.anWaypoint[2] = ids[5];
    const U16 n = T_NAV_nAddRoute(&r);
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(u16G, T_NAV_TWR_u16MakeRouteId(n)));
    for (U32 k = 0; k < 2; ++k) {
      const U16 t = AddTrack(k == 0 ? "Morning" : "Evening", 100 + 900 * k);
      ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(k == 0 ? u16Root : u16S,
                                            T_NAV_TWR_u16MakeTrackId(T_NAV_GROUP_DATA_u16Getu7UnitID(), t)));
    }
    WAKELINE k{};
    k.tHeader.nCount = 3;
    k.tHeader.u32DateTime = 1600000400u;
    T_NAV_TWR_vCopyName(k.tHeader.sName, sizeof k.tHeader.sName, "Trail");
    for (U32 i = 0; i < 3; ++i) k.aTrackPoints[i] = POINT{static_cast<S32>(100 * i), static_cast<S32>(-9 * i)};
    const U16 u16K = T_NAV_u16WakelineAdd(&k);
    ASSERT_NE(u16K, NAV_NO_ID);
    ASSERT_TRUE(T_NAV_GROUP_DATA_bAddLink(u16G, T_NAV_TWR_u16MakeWakelineId(u16K)));
  }

  // The unit's group tree by content, members sorted, so two units holding
  // the same data under other numbers give the same text: groups by name
  // with their members, waypoints by their fields, routes by theirs and
  // their points' names and places, tracks by header and deltas, Wakelines
  // by header and points.
  static std::string sTree() {
    const U16 u16Root = T_NAV_GROUP_DATA_nGetRootGroup();
    std::vector<U16> seen;
    return sGroup(u16Root, &seen);
  }
  static std::string sWaypointText(U16 id) {
    const WAYPOINT* p = T_NAV_pGetWaypoint(id);
    if (p == nullptr) return "W?";
    std::ostringstream o;
    o << "W(" << std::string(p->sName, strnlen(p->sName, sizeof p->sName)) << ' ' << int(p->u8Status) << ' '
      << int(p->bHide) << ' ' << int(p->bWpNotShared) << ' ' << int(p->u8Icon) << ' ' << p->u16Depth << ' '
      << p->u32DateTime << ' ' << p->pt.x << ' ' << p->pt.y << ')';
    return o.str();
  }
  static std::string sMember(U16 m, std::vector<U16>* pSeen) {
    std::ostringstream o;
    if (T_NAV_TWR_bIsWaypointId(m)) return sWaypointText(m);
    if ((m & 0xC000u) == 0xC000u) return sGroup(m, pSeen);
    if (T_NAV_TWR_bIsRouteId(m)) {
      const ROUTE* r = T_NAV_pGetRoute(static_cast<U16>(T_NAV_TWR_u32RouteIndex(m)));
      o << "R(" << std::string(r->sName, strnlen(r->sName, sizeof r->sName)) << ' ' << r->nCount << ' ' << r->bHide
        << ' ' << r->bRtNotShared << ' ' << r->u32DateTime;
      for (U32 j = 0; j < r->nCount && j < NAV_ROUTE_POINTS; ++j) o << ' ' << sWaypointText(r->anWaypoint[j]);
      o << ')';
      return o.str();
    }
    if (T_NAV_TWR_bIsTrackId(m)) {
      const TRACK* t = T_NAV_NVRAM_pLoadTrack(static_cast<S32>(T_NAV_TWR_u32TrackIndex(m)));
      const TRACK_HEADER& h = t->sHeader;
      o << "T(" << std::string(h.sName, strnlen(h.sName, sizeof h.sName)) << ' ' << h.u16Count << ' '
        << h.u16FirstDelta << ' ' << h.u32DateTime << ' ' << h.ptFirst.x << ' ' << h.ptLast.y << ' '
        << h.ptLowerLeft.x << ' ' << h.ptUpperRight.y << ' ' << u32DeltaSum(*t) << ')';
      T_NAV_NVRAM_vReleaseTrack();
      return o.str();
    }
    if (T_NAV_TWR_bIsWakelineId(m)) {
      const WAKELINE* k = T_NAV_pGetWakeline(static_cast<U16>(T_NAV_TWR_u32WakelineIndex(m)));
      o << "K(" << std::string(k->tHeader.sName, strnlen(k->tHeader.sName, sizeof k->tHeader.sName)) << ' '
        << k->tHeader.nCount << ' ' << k->tHeader.u32DateTime;
      for (U32 i = 0; i < k->tHeader.nCount && i < NAV_WAKELINE_POINTS; ++i) {
        o << ' ' << k->aTrackPoints[i].x << ',' << k->aTrackPoints[i].y;
      }
      o << ')';
      return o.str();
    }
    o << "?" << m;
    return o.str();
  }
  static std::string sGroup(U16 id, std::vector<U16>* pSeen) {
    const GROUP_HEADER* h = T_NAV_pGetGroupSlotEX(nullptr, id);
    if (h == nullptr || h->u8Status != WAYPOINT_STATUS_GROUP_HEADER) return "G?";
    if (std::find(pSeen->begin(), pSeen->end(), id) != pSeen->end()) return "G-loop";
    pSeen->push_back(id);
    std::vector<std::string> members;
    std::vector<U16> bodies;
    for (U16 b = h->u16FirstBodyIndex; b != NAV_NO_ID && bodies.size() < NAV_WAYPOINT_SLOTS;) {
      const GROUP_HEADER* p = T_NAV_pGetGroupSlotEX(nullptr, b);
      if (p == nullptr || p->u8Status != WAYPOINT_STATUS_GROUP_BODY) break;
      if (std::find(bodies.begin(), bodies.end(), b) != bodies.end()) break;
      bodies.push_back(b);
      const GROUP_BODY* body = reinterpret_cast<const GROUP_BODY*>(p);
      for (U16 m : body->u16Item) {
        if (m != NAV_NO_ID) members.push_back(sMember(m, pSeen));
      }
      b = body->u16NextIndex;
    }
    std::sort(members.begin(), members.end());
    std::ostringstream o;
    o << "G(" << std::string(h->sName, strnlen(h->sName, sizeof h->sName)) << ' ' << int(h->bHide) << ' '
      << int(h->bWpNotShared) << ' ' << int(h->u8Icon) << ' ' << h->u32DateTime << " {";
    for (const std::string& s : members) o << ' ' << s;
    o << " })";
    return o.str();
  }

  std::string m_sRoot;
  std::vector<std::string> m_asCards;
  bool m_bCardTask = false;
};
