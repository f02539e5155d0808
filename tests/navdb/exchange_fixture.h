// Shared pieces of the exchange tests: a host root of the test's own with a
// card folder in slot 0 (mounted by the card task's own check, run in the
// test thread), the independent Python reader and writer, the notes the
// user was shown, and unit contents built through the stores.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "nav/t_nav_alarm.h"
#include "navdb/t_nav_data_exchange.h"
#include "navdb/t_nav_data_space.h"
#include "navdb/t_nav_group_data.h"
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

  std::string m_sRoot;
  std::vector<std::string> m_asCards;
  bool m_bCardTask = false;
};
