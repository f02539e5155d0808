// STAND-IN chart-view half of contour following; see the header.
#include "lakechart/t_nav_lakechart_standin.h"

#include <cstdio>
#include <cstring>
#include <mutex>

namespace {
std::mutex s_Lock;
char s_aacFolder[2][8];
char s_acOpen[8];
}  // namespace

S32 T_CHART_nGetFTCPaths(char apcPaths[2][8]) {
  std::lock_guard<std::mutex> guard(s_Lock);
  S32 n = 0;
  for (const auto& ac : s_aacFolder) {
    if (ac[0] != '\0') std::memcpy(apcPaths[n++], ac, sizeof ac);
  }
  return n;
}

void T_CHART_vSetPivoraPath(const char* pcPath) {
  {
    std::lock_guard<std::mutex> guard(s_Lock);
    std::snprintf(s_acOpen, sizeof s_acOpen, "%s", pcPath != nullptr ? pcPath : "");
  }
  T_FNW_vStandInSetInstanceFolder(pcPath);
}

void T_FNW_vStandInSetFolders(const char* pcFirst, const char* pcSecond) {
  std::lock_guard<std::mutex> guard(s_Lock);
  std::snprintf(s_aacFolder[0], sizeof s_aacFolder[0], "%s", pcFirst != nullptr ? pcFirst : "");
  std::snprintf(s_aacFolder[1], sizeof s_aacFolder[1], "%s", pcSecond != nullptr ? pcSecond : "");
}

const char* T_FNW_pcStandInOpenPath() { return s_acOpen; }

void T_FNW_vStandInReset() {
  {
    std::lock_guard<std::mutex> guard(s_Lock);
    std::memset(s_aacFolder, 0, sizeof s_aacFolder);
    std::memset(s_acOpen, 0, sizeof s_acOpen);
  }
  T_FNW_vStandInResetEngine();
}
