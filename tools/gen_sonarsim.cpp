// Generator of the sonar simulator's recording: writes the file pair
// BASE/SONARSIM/PKREV2.SON and PKREV2.IDX from the coprocessor stand-in's
// echo model, so the simulator needs no recorded data.
//
// Usage: gen_sonarsim BASE [options]
// Without options it writes the simulator's default recording: the course's
// bottom under two fish, at 2 m and 3 m, for about 40 s of pinging.
//   --pings N        records to write (default 1500)
//   --beams LIST     beams in turn, e.g. 1 or 0,1,2,3 (default 1)
//   --depth M        a flat bottom at M metres (default: the simulator's course)
//   --range M        metres listened to per ping (default 20)
//   --samples N      samples per record instead of the range's count
//   --fish D:P       a fish at D metres with gain-corrected peak P (up to 8;
//                    none given: the default recording's two fish)
//   --second-return  a second bottom return at twice the depth
//   --marks FILE     one target per record, for telling records apart on
//                    screen: record i echoes a fish-like target at the depth
//                    (metres) on line i of FILE, cycling, its peak as --mark-peak
//                    gives (default 200); a depth of 0 is no target
//   --mark-peak P    the marks' gain-corrected peak
//   --seed S         seed of the noise (default 1)
//   --background B   the water's echo between targets is 1 to B at random
//                    (default 0, quiet water, in which Fish ID finds the fish)
//
// Beams 0, 1, 2, 3 ping at 83, 200, 455 and 455 kHz. Samples are 26 us apart
// at 1463 m/s. The raw samples are the echo model's gain-corrected echoes with
// the gain curve applied inversely. Every record carries the boat
// simulator's start as its position. Exit status 0, 1 for bad usage, 2 when a
// file cannot be written.
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include "chartlib/nv_conv.h"
#include "nav/t_nav_sim.h"
#include "platform/host/h_sonarecho.h"
#include "sonar/s_synthsim.h"

namespace {

// The default recording's fish: above the shallowest bottom its stretch of
// the course reaches (4.8 m at its start).
constexpr H_SONARECHO_FISH s_asDefaultFish[] = {{2.0f, 90}, {3.0f, 100}};

struct OPTIONS {
  U32 u32Pings = 1500;
  bool bFishGiven = false;
  std::vector<U8> beams{1};
  float fRange = 20.0f;
  long lSamples = -1;
  U32 u32Seed = 1;
  H_SONARECHO_SCENE scene;
  std::vector<float> marks;  // metres, one a record, cycling
  U8 u8MarkPeak = 200;
};

struct BEAM_PING {
  U32 u32FrequencyHertz;
  U8 u8Cycles;
  H_SONARECHO_SIDE eSide;
};
constexpr BEAM_PING s_asBeams[4] = {{83000, 8, H_SONARECHO_SIDE::Down},
                                    {200000, 8, H_SONARECHO_SIDE::Down},
                                    {455000, 7, H_SONARECHO_SIDE::Left},
                                    {455000, 7, H_SONARECHO_SIDE::Right}};
constexpr U8 TRANSMIT_POWER = 1;

int Usage(const char* pcWhy) {
  fprintf(
      stderr,
      "gen_sonarsim: %s\nusage: gen_sonarsim BASE [--pings N] [--beams LIST] [--depth M] [--range M] "
      "[--samples N] [--fish D:P]... [--second-return] [--seed S] [--background B] [--marks FILE] [--mark-peak P]\n",
      pcWhy);
  return 1;
}

bool bNumber(const char* pc, double* pd) {
  char* pcEnd = nullptr;
  errno = 0;
  *pd = strtod(pc, &pcEnd);
  return errno == 0 && pcEnd != pc && *pcEnd == '\0';
}

bool bParseBeams(const char* pc, std::vector<U8>* pBeams) {
  pBeams->clear();
  for (const char* p = pc; *p != '\0'; ++p) {
    if (*p >= '0' && *p <= '3') {
      pBeams->push_back(static_cast<U8>(*p - '0'));
    } else if (*p != ',') {
      return false;
    }
  }
  return !pBeams->empty();
}

bool bReadMarks(const char* pcPath, std::vector<float>* pMarks) {
  std::ifstream in(pcPath);
  double d = 0;
  std::string s;
  while (in >> s) {
    if (!bNumber(s.c_str(), &d) || d < 0) return false;
    pMarks->push_back(static_cast<float>(d));
  }
  return in.eof() && !pMarks->empty();
}

bool bParseFish(const char* pc, H_SONARECHO_SCENE* pScene) {
  const char* pcColon = strchr(pc, ':');
  if (pcColon == nullptr || pScene->u32Fish >= H_SONARECHO_MAX_FISH) return false;
  double dDepth, dPeak;
  if (!bNumber(std::string(pc, pcColon).c_str(), &dDepth) || !bNumber(pcColon + 1, &dPeak)) return false;
  if (!(dDepth > 0) || dPeak < 1 || dPeak > 255) return false;
  pScene->aFish[pScene->u32Fish++] = {static_cast<float>(dDepth), static_cast<U8>(dPeak)};
  return true;
}

// 0 when parsed, else the exit status.
int nParse(int argc, char** argv, OPTIONS* pOpt) {
  for (int i = 2; i < argc; ++i) {
    const std::string s = argv[i];
    const char* pcValue = i + 1 < argc ? argv[i + 1] : nullptr;
    double d = 0;
    if (s == "--second-return") {
      pOpt->scene.bSecondReturn = TRUE;
      continue;
    }
    if (pcValue == nullptr) return Usage(("missing value after " + s).c_str());
    ++i;
    if (s == "--beams") {
      if (!bParseBeams(pcValue, &pOpt->beams)) return Usage("beams are 0 to 3");
    } else if (s == "--fish") {
      if (!bParseFish(pcValue, &pOpt->scene)) return Usage("a fish is DEPTH:PEAK, at most 8");
      pOpt->bFishGiven = true;
    } else if (s == "--marks") {
      if (!bReadMarks(pcValue, &pOpt->marks)) return Usage("the marks file holds depths in metres, at least one");
    } else if (!bNumber(pcValue, &d) || d < 0) {
      return Usage(("bad number after " + s).c_str());
    } else if (s == "--pings") {
      pOpt->u32Pings = static_cast<U32>(d);
    } else if (s == "--depth") {
      pOpt->scene.fBottomMetres = static_cast<float>(d);
    } else if (s == "--range") {
      pOpt->fRange = static_cast<float>(d);
    } else if (s == "--samples") {
      pOpt->lSamples = static_cast<long>(d);
    } else if (s == "--seed") {
      pOpt->u32Seed = static_cast<U32>(d);
    } else if (s == "--background") {
      if (d > 255) return Usage("the background is 0 to 255");
      pOpt->scene.u8BackgroundMax = static_cast<U8>(d);
    } else if (s == "--mark-peak") {
      if (d < 1 || d > 255) return Usage("a mark's peak is 1 to 255");
      pOpt->u8MarkPeak = static_cast<U8>(d);
    } else {
      return Usage(("unknown option " + s).c_str());
    }
  }
  if (!pOpt->bFishGiven) {
    for (const H_SONARECHO_FISH& f : s_asDefaultFish) pOpt->scene.aFish[pOpt->scene.u32Fish++] = f;
  }
  return 0;
}

void vPutBe32(U8* pu8, U32 u32) {
  pu8[0] = static_cast<U8>(u32 >> 24);
  pu8[1] = static_cast<U8>(u32 >> 16);
  pu8[2] = static_cast<U8>(u32 >> 8);
  pu8[3] = static_cast<U8>(u32);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) return Usage("no base folder");
  OPTIONS opt;
  if (const int n = nParse(argc, argv, &opt); n != 0) return n;
  if (!opt.marks.empty() && opt.scene.u32Fish >= H_SONARECHO_MAX_FISH)
    return Usage("marks need room for one more fish");

  const std::string sFolder = std::string(argv[1]) + "/" + SYNTHSIM_FOLDER;
  (void)mkdir(argv[1], 0755);
  if (mkdir(sFolder.c_str(), 0755) != 0 && errno != EEXIST) {
    perror(sFolder.c_str());
    return 2;
  }
  FILE* pData = fopen((sFolder + "/" + SYNTHSIM_DATA_FILE).c_str(), "wb");
  FILE* pIndex = fopen((sFolder + "/" + SYNTHSIM_INDEX_FILE).c_str(), "wb");
  if (pData == nullptr || pIndex == nullptr) {
    perror(sFolder.c_str());
    return 2;
  }

  const U32 u32Samples = opt.lSamples >= 0 ? static_cast<U32>(opt.lSamples)
                                           : H_SONARECHO_u32DepthToSample(opt.fRange, opt.scene.u32SpeedOfSound);
  std::vector<U8> samples(u32Samples);
  U32 u32Seed = opt.u32Seed;
  U32 u32Offset = 0;
  U64 u64CourseMicros = 0;
  // The pings were taken where a new user's boat simulator starts.
  POINT ptStart{0, 0};
  (void)nv_DegrToMeter(&T_NAV_SIM_START, &ptStart);
  bool bOk = true;
  for (U32 i = 0; i < opt.u32Pings && bOk; ++i) {
    const U8 u8Beam = opt.beams[i % opt.beams.size()];
    const BEAM_PING& beam = s_asBeams[u8Beam];
    // The course moves on by each ping's listen time, one count per 20 ms.
    const U32 u32Count = static_cast<U32>((u64CourseMicros / 20000) % H_SONARECHO_COURSE_COUNTS) + 1;
    u64CourseMicros += static_cast<U64>(u32Samples) * H_SONARECHO_SAMPLE_US;
    const H_SONARECHO_BOTTOM bottom = H_SONARECHO_sBottom(opt.scene, u32Count, beam.eSide);
    H_SONARECHO_SCENE scene = opt.scene;
    if (!opt.marks.empty() && opt.marks[i % opt.marks.size()] > 0.0f)
      scene.aFish[scene.u32Fish++] = {opt.marks[i % opt.marks.size()], opt.u8MarkPeak};
    H_SONARECHO_vRawEcho(scene, bottom, {beam.u32FrequencyHertz, beam.u8Cycles, TRUE}, samples.data(), u32Samples,
                         &u32Seed);

    SYNTHSIM_RECORD_HEADER header{u8Beam, beam.u32FrequencyHertz, ptStart.x, ptStart.y, beam.u8Cycles, TRANSMIT_POWER,
                                  u32Samples, H_SONARECHO_SAMPLE_US};
    U8 au8Header[SYNTHSIM_RECORD_HEADER_SIZE];
    S_SYNTHSIM_vEncodeRecordHeader(header, au8Header);
    U8 au8Entry[SYNTHSIM_INDEX_ENTRY_SIZE];
    vPutBe32(au8Entry, u32Offset);
    bOk = fwrite(au8Entry, 1, sizeof au8Entry, pIndex) == sizeof au8Entry &&
          fwrite(au8Header, 1, sizeof au8Header, pData) == sizeof au8Header &&
          fwrite(samples.data(), 1, samples.size(), pData) == samples.size();
    u32Offset += SYNTHSIM_RECORD_HEADER_SIZE + u32Samples;
  }
  bOk = fclose(pData) == 0 && bOk;
  bOk = fclose(pIndex) == 0 && bOk;
  if (!bOk) {
    fprintf(stderr, "gen_sonarsim: writing %s failed\n", sFolder.c_str());
    return 2;
  }
  return 0;
}
