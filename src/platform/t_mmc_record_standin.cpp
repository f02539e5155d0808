// STAND-IN: a recording is a flag and a count.
#include "platform/t_mmc_record_standin.h"

#include <mutex>

namespace {
std::mutex s_Lock;
BOOLEAN s_bCardPresent = FALSE;
T_MMC_RECORD_STANDIN_LOG s_Log{};
}  // namespace

BOOLEAN T_MMC_bOpenSonarMMCFiles() {
  std::lock_guard<std::mutex> guard(s_Lock);
  ++s_Log.u32Opens;
  s_Log.bOpen = s_bCardPresent;
  return s_bCardPresent;
}

void T_MMC_vSaveRawDataToMMC(PING_DESCRIPTOR* pPing) {
  std::lock_guard<std::mutex> guard(s_Lock);
  if (s_Log.bOpen && pPing != nullptr) ++s_Log.u32Saves;
}

void T_MMC_vCloseSonarMMCFiles(BOOLEAN) {
  std::lock_guard<std::mutex> guard(s_Lock);
  ++s_Log.u32Closes;
  s_Log.bOpen = FALSE;
}

void T_MMC_vDrawErrorMessage() {
  std::lock_guard<std::mutex> guard(s_Lock);
  ++s_Log.u32ErrorMessages;
}

void T_MMC_vSeekPingsInPlaybackFile(U32* pu32TimeStamps) {
  std::lock_guard<std::mutex> guard(s_Lock);
  ++s_Log.u32Seeks;
  for (U32 b = 0; b < SONAR_BEAMS; ++b) s_Log.au32LastSeek[b] = pu32TimeStamps[b];
}

T_MMC_RECORD_STANDIN_LOG T_MMC_sRecordStandinLog() {
  std::lock_guard<std::mutex> guard(s_Lock);
  return s_Log;
}

void T_MMC_vSetRecordingCardPresent(BOOLEAN bPresent) {
  std::lock_guard<std::mutex> guard(s_Lock);
  s_bCardPresent = bPresent;
  s_Log = {};
}
