// STAND-IN: no recording is ever open.
#include "platform/t_mmc_ping_standin.h"

#include <atomic>

namespace {
constexpr S32 IDLE_DELAY_MS = 300;
std::atomic<T_MMC_PING_READER> s_pfReader{nullptr};
}  // namespace

U32 T_MMC_u32ReadPingFromMMC(PING_DESCRIPTOR* pPing, S32* ps32DelayMs, PLAYBACK_MODE_TYPE ePlaybackMode,
                             BOOLEAN* pbNeedSeekPing) {
  const T_MMC_PING_READER pf = s_pfReader.load();
  if (pf != nullptr) return pf(pPing, ps32DelayMs, ePlaybackMode, pbNeedSeekPing);
  if (ps32DelayMs != nullptr) *ps32DelayMs = IDLE_DELAY_MS;
  return MMC_PING_NOTHING_READ;
}

BOOLEAN T_MMC_bOpenPlaybackFile(BOOLEAN, const char*) { return FALSE; }

void T_MMC_vCleanupDatabaseAfterPlayback() {}

void T_MMC_vSetPingReader(T_MMC_PING_READER pfReader) { s_pfReader.store(pfReader); }
