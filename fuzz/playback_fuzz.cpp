// libFuzzer target: a sonar recording on a card played back, as the ping
// task's playback loop reads it. The input holds, separated by lines "--",
// the steps, then the data (.SON) and index (.IDX) files of beams 0 and 1 of
// RECORD/R00001. Each step byte chooses a playback mode (its value modulo the
// 16 modes, plus one); a step byte of 0xFF instead asks for a seek to the
// time stamps of the next 16 step bytes, which also become the history's
// newest columns. Whatever the files hold, every call returns one of the
// reader's results within its delays, a ping read holds at most a ping's
// samples of a recorded beam, and no byte outside the ping buffer is written.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "card_standins.h"
#include "fuzz_support.h"
#include "platform/t_mmc_playback.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_options.h"

namespace {

constexpr size_t MAX_STEPS = 48;
constexpr S32 MAX_DELAY_MS = 4000;  // a 2 s ping gap played at half speed
constexpr U32 MODES = 16;
std::string s_sSummary;
std::string s_sFolder;
std::vector<U8> s_au8Samples(MAX_SAMPLES_PER_PING);

U32 u32Millis() { return 1000; }

U32 u32Be(const uint8_t* p) {
  return static_cast<U32>(p[0]) << 24 | static_cast<U32>(p[1]) << 16 | static_cast<U32>(p[2]) << 8 | p[3];
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  opt_nolog = TRUE;
  s_sFolder = FUZZ_sTempDir() + "/RECORD/R00001";
  s_sSummary = FUZZ_sTempDir() + "/RECORD/R00001.DAT";
  (void)FUZZ_bMakeDirs(s_sFolder);
  (void)FUZZ_bWriteFile(s_sSummary, "");
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  T_MMC_vSetPlaybackClock(u32Millis);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  const auto parts = FUZZ_vSplit(pu8Data, nSize, "\n--\n", 5);
  const char* apcFiles[] = {"/B000.SON", "/B000.IDX", "/B001.SON", "/B001.IDX"};
  for (size_t i = 0; i < 4; ++i) {
    if (!FUZZ_bWriteFile(s_sFolder + apcFiles[i], parts[i + 1])) abort();
  }
  memset(&g_sFuzzCard, 0, sizeof g_sFuzzCard);
  const bool bOpened = T_MMC_bOpenPlaybackFile(TRUE, s_sSummary.c_str()) != FALSE;
  const std::string_view steps = parts[0];
  for (size_t n = 0, i = 0; bOpened && n < MAX_STEPS && i < steps.size(); ++n, ++i) {
    const auto* pu8 = reinterpret_cast<const uint8_t*>(steps.data());
    if (pu8[i] == 0xFF && i + 16 < steps.size()) {
      U32 au32[SONAR_BEAMS];
      for (U32 b = 0; b < SONAR_BEAMS; ++b) au32[b] = u32Be(pu8 + i + 1 + 4 * b);
      memcpy(g_sFuzzCard.au32Columns, au32, sizeof au32);
      T_MMC_vSeekPingsInPlaybackFile(au32);
      i += 16;
      continue;
    }
    const auto eMode = static_cast<PLAYBACK_MODE_TYPE>(pu8[i] % MODES + 1);
    PING_DESCRIPTOR ping{};
    ping.pu8RawSonarData = s_au8Samples.data();
    S32 s32Delay = -1;
    BOOLEAN bNeedSeek = (pu8[i] & 0x40) != 0 ? TRUE : FALSE;
    const U32 u32Result = T_MMC_u32ReadPingFromMMC(&ping, &s32Delay, eMode, &bNeedSeek);
    if (u32Result != MMC_PING_NOTHING_READ && u32Result != MMC_PING_READ && u32Result != MMC_PING_BEAM_ENDED &&
        u32Result != MMC_PING_GAP) {
      abort();
    }
    if (s32Delay < 0 || s32Delay > MAX_DELAY_MS) abort();
    if (u32Result == MMC_PING_READ && (ping.u32NumberOfSamples > MAX_SAMPLES_PER_PING || ping.Beam > 1)) abort();
    if (u32Result == MMC_PING_GAP && (ping.u32NumberOfSamples != 0 || ping.Beam > 1)) abort();
  }
  (void)T_MMC_bOpenPlaybackFile(FALSE, nullptr);
  return 0;
}
