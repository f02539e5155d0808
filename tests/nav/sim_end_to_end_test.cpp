// The navigation in the simulator end to end: the unit as the README runs
// it, headless with PNG frames, taken into the simulator through the
// start-up menu. The boat starts at the stored simulator start (the
// domestic model's default) with its nine satellites and heads for the
// first corner of its square; one zoom step in, the cursor two steps east
// and GO TO make a temporary waypoint on open water; the simulated boat
// steers for it and its arrival ends the navigation. The unit's log tells
// each step.
#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <regex>
#include <sstream>

#include "chartlib/nv_conv.h"
#include "test_support.h"

namespace {

constexpr int KEY_MENU = 50, KEY_SOUTH = 108, KEY_EAST = 49, KEY_EXIT = 30, KEY_ZOOM_IN = 106, KEY_GOTO = 18;
// The domestic model's simulator start (SNLT, SNLN) and the cursor's steps:
// level 16 is 16 m a pixel (2^16 pixels per 2^20 metres); a press and one
// repeat are 1 + 7 pixels.
constexpr S32 START_LAT_MM = 2944465, START_LON_MM = -8930670;
constexpr int CURSOR_METRES = 8 * 16;

struct FIX {
  double dLat, dLon, dHeading;
};

std::vector<FIX> aFixes(const std::string& s) {
  std::vector<FIX> v;
  const std::regex re("boat simulator at ([-0-9.]+), ([-0-9.]+), heading ([0-9]+)");
  for (std::sregex_iterator it(s.begin(), s.end(), re), end; it != end; ++it) {
    v.push_back(FIX{std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3])});
  }
  return v;
}

TEST(SimEndToEnd, GoToTheCursorOnOpenWaterAndArrive) {
  const std::string sDir = TEST_sTempDir();
  const std::string sKeys = sDir + "/keys.txt";
  {
    // The script's lines in time order: a press and release each, the east
    // key held for a press and one repeat.
    std::ofstream f(sKeys);
    const struct {
      int nMs, nCode, nHoldMs;
    } aPresses[] = {{500, KEY_MENU, 100},   {1500, KEY_SOUTH, 100},     {2500, KEY_EAST, 100},
                    {9000, KEY_EXIT, 100},  {12000, KEY_EXIT, 100},     {14000, KEY_ZOOM_IN, 100},
                    {15000, KEY_EAST, 600}, {17000, KEY_GOTO, 100}};
    for (const auto& p : aPresses) f << p.nMs << ' ' << p.nCode << " 1\n" << p.nMs + p.nHoldMs << ' ' << p.nCode << " 0\n";
  }
  const std::string sPng = sDir + "/png";
  std::filesystem::create_directories(sPng);
  const CHILD_RESULT r = TEST_RunTolvexUntil(
      {"nodisclaimer"},
      {"TOLVEX_CWD=" + sDir, "TOLVEX_HOST_ROOT=" + sDir, "TOLVEX_DISPLAY=png:" + sPng, "TOLVEX_KEY_SCRIPT=" + sKeys},
      "the boat circles its last destination", 300, SIGINT, 150000);
  const std::string& s = r.sStdout;
  EXPECT_EQ(r.nStatus, 2) << s.substr(0, 4000) << r.sStderr.substr(0, 8000);

  // The start: the stored simulator start in degrees, nine satellites, seven used.
  POSITION deg{};
  const POINT ptStart{START_LON_MM, START_LAT_MM};
  ASSERT_EQ(nv_MeterToDegr(&ptStart, &deg), NV_OK);
  char acStart[96];
  std::snprintf(acStart, sizeof acStart, "boat simulator starts at %.6f, %.6f with 9 satellites, 7 used", deg.lat,
                deg.lon);
  EXPECT_NE(s.find(acStart), std::string::npos) << acStart;

  // Under way toward the square's first corner, north: east at rest, turning left.
  const size_t nGoTo = s.find("go-to: temporary waypoint ");
  ASSERT_NE(nGoTo, std::string::npos) << s.substr(0, 4000);
  const std::vector<FIX> aBefore = aFixes(s.substr(0, nGoTo));
  ASSERT_FALSE(aBefore.empty());
  EXPECT_LT(aBefore.back().dHeading, 90.0) << "turning toward the corner north of the start";
  EXPECT_GT(aBefore.back().dLon, deg.lon) << "the boat has moved from its start";

  // The temporary waypoint on open water, about 128 m east of the boat.
  unsigned uId = 0;
  int nX = 0, nY = 0;
  ASSERT_EQ(std::sscanf(s.c_str() + nGoTo, "go-to: temporary waypoint %u at the cursor, %d %d", &uId, &nX, &nY), 3);
  EXPECT_NEAR(nX - START_LON_MM, CURSOR_METRES, 30);
  EXPECT_NEAR(nY - START_LAT_MM, 0, 10);
  const std::string sSteer = "boat simulator steers for waypoint " + std::to_string(uId);
  const size_t nSteer = s.find(sSteer, nGoTo);
  ASSERT_NE(nSteer, std::string::npos) << sSteer;

  // Steering east for it until the arrival ends the navigation.
  const size_t nEnd = s.find("the boat circles its last destination", nSteer);
  ASSERT_NE(nEnd, std::string::npos);
  const std::vector<FIX> aSteering = aFixes(s.substr(nSteer, nEnd - nSteer));
  ASSERT_FALSE(aSteering.empty());
  for (const FIX& f : aSteering) EXPECT_NEAR(f.dHeading, 90.0, 15.0) << "on course for the waypoint";
  POSITION at{};
  const POINT ptWaypoint{nX, nY};
  ASSERT_EQ(nv_MeterToDegr(&ptWaypoint, &at), NV_OK);
  EXPECT_LT(std::fabs(aSteering.back().dLon - at.lon), std::fabs(aSteering.front().dLon - at.lon))
      << "closing in on the waypoint";
}

}  // namespace
