// Generator of chart cards: writes a card folder with a vector chart in the
// chart library's record format, so the unit shows a chart without any
// vendor card.
//
// Usage: gen_chartcard DIR [options]
//   --center LAT,LON  the demonstration chart around this position, in
//                     degrees (default: where a new user's boat simulator
//                     starts)
//   --random SEED     a small random chart instead, from the description
//                     generator the tests use
//   --name NAME       the chart's file name before ".NV2" (default DEMO, or
//                     RANDOM with --random); at most 8 characters
//   --photos yes      also an aerial-photo index NAME.AP, four photos over
//                     each map, with their (empty) image files under TOPDOWN/
//
// Writes DIR/VUVEDADI/CHARTS/NAME.NV2. The demonstration chart holds an
// overview, a coastal and a harbour map: shore and land, depth areas and
// contours, soundings, a wreck, and a harbour with piers, lateral buoys and
// lights. Exit status 0, 1 for bad usage, 2 when the card cannot be written.
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "chartcard/cc_demo.h"
#include "chartcard/cc_random.h"
#include "nav/t_nav_sim.h"

namespace {

int Usage(const char* pcWhy) {
  fprintf(stderr, "gen_chartcard: %s\nusage: gen_chartcard DIR [--center LAT,LON] [--random SEED] [--name NAME] [--photos yes]\n",
          pcWhy);
  return 1;
}

bool bNumber(const char* pc, const char* pcEnd, double* pd) {
  char* pcStop = nullptr;
  errno = 0;
  *pd = strtod(pc, &pcStop);
  return errno == 0 && pcStop != pc && pcStop == pcEnd;
}

bool bParseCentre(const char* pc, POSITION* pPos) {
  const char* pcComma = strchr(pc, ',');
  return pcComma != nullptr && bNumber(pc, pcComma, &pPos->lat) && bNumber(pcComma + 1, pc + strlen(pc), &pPos->lon);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2 || argv[1][0] == '-') return Usage("no card folder");
  POSITION centre = T_NAV_SIM_START;
  bool bRandom = false;
  bool bPhotos = false;
  U32 u32Seed = 0;
  std::string sName;
  for (int i = 2; i < argc; i += 2) {
    const std::string s = argv[i];
    if (i + 1 >= argc) return Usage(("missing value after " + s).c_str());
    const char* pcValue = argv[i + 1];
    double d = 0;
    if (s == "--center") {
      if (!bParseCentre(pcValue, &centre)) return Usage("the centre is LAT,LON in degrees");
    } else if (s == "--random") {
      if (!bNumber(pcValue, pcValue + strlen(pcValue), &d) || d < 0 || d > 4294967295.0)
        return Usage("the seed is a number from 0 to 4294967295");
      bRandom = true;
      u32Seed = static_cast<U32>(d);
    } else if (s == "--name") {
      sName = pcValue;
      if (sName.empty() || sName.size() > 8 || sName.find_first_of("./") != std::string::npos)
        return Usage("the name is 1 to 8 characters without '.' or '/'");
    } else if (s == "--photos") {
      if (std::string(pcValue) != "yes" && std::string(pcValue) != "no") return Usage("--photos takes yes or no");
      bPhotos = std::string(pcValue) == "yes";
    } else {
      return Usage(("unknown option " + s).c_str());
    }
  }
  CC_CHART chart;
  if (bRandom) {
    chart = CC_sRandomChart(u32Seed, CC_SMALL_LIMITS);
  } else if (!CC_bDemoChart(centre, &chart)) {
    return Usage("the centre must lie within 79 degrees of the equator and away from 180 degrees");
  }
  if (sName.empty()) sName = bRandom ? "RANDOM" : CC_DEMO_NAME;
  std::string sWhy;
  const CC_AERIAL_INDEX photos = CC_sDemoAerialIndex(chart);
  if (!CC_bWriteCard(argv[1], sName, chart, bPhotos ? &photos : nullptr, &sWhy)) {
    fprintf(stderr, "gen_chartcard: %s\n", sWhy.c_str());
    return 2;
  }
  return 0;
}
