// STAND-IN for the card task's sonar recording calls that the ping task
// makes; the card's recordings are not built yet. Until then no recording
// is ever open and nothing is read, unless a test installs a reader.
#pragma once

#include "sonar/s_sonar_types.h"

// What the reader returns.
constexpr U32 MMC_PING_NOTHING_READ = 0;
constexpr U32 MMC_PING_READ = 1;
constexpr U32 MMC_PING_BEAM_ENDED = 2;
constexpr U32 MMC_PING_GAP = 238;

// Reads the next recorded ping of the beam due next into the descriptor and
// sets the delay in milliseconds before the next read.
U32 T_MMC_u32ReadPingFromMMC(PING_DESCRIPTOR* pPing, S32* ps32DelayMs, PLAYBACK_MODE_TYPE ePlaybackMode,
                             BOOLEAN* pbNeedSeekPing);
// Opens (TRUE and a name) or closes (FALSE) the recording to play back.
BOOLEAN T_MMC_bOpenPlaybackFile(BOOLEAN bOpen, const char* pcName);
// Puts back the settings a playback changed.
void T_MMC_vCleanupDatabaseAfterPlayback();

// For tests: the reader that T_MMC_u32ReadPingFromMMC runs (nullptr: nothing
// is read, with a 300 ms delay).
typedef U32 (*T_MMC_PING_READER)(PING_DESCRIPTOR* pPing, S32* ps32DelayMs, PLAYBACK_MODE_TYPE ePlaybackMode,
                                 BOOLEAN* pbNeedSeekPing);
void T_MMC_vSetPingReader(T_MMC_PING_READER pfReader);
