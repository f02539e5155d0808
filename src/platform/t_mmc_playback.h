// Sonar recording playback: turns a recording back into the stream of pings
// the sonar pipeline takes, beams merged in time order, at the ten speeds and
// directions of PLAYBACK_MODE_TYPE, with blank pings for a beam that has run
// out in reverse. Each played ping republishes position, heading, speed and
// time as live settings and keeps the recording statistics current.
// The ping task's playback loop calls the reader; the view task opens and
// closes the files; the processing task asks for a seek when the history's
// scroll direction changes. All calls may come from any thread: one lock
// keeps a reader call, an open and a close apart, and the seek request is
// handed over whole under a lock of its own.
#pragma once

#include "runtime/l_types.h"
#include "sonar/s_sonar_types.h"

// What the reader returns.
constexpr U32 MMC_PING_NOTHING_READ = 0;  // wait the delay and call again
constexpr U32 MMC_PING_READ = 1;          // wait the delay, then process the ping
constexpr U32 MMC_PING_BEAM_ENDED = 2;    // the descriptor's Beam has no more pings forward
constexpr U32 MMC_PING_GAP = 238;         // a blank ping of the descriptor's Beam

// Opens the recording whose summary is pcFileName (.../RECORD/R00001.DAT),
// with every beam whose .SON and .IDX files both open; TRUE when one did.
// With bOpenFile FALSE closes the playback and returns TRUE.
BOOLEAN T_MMC_bOpenPlaybackFile(BOOLEAN bOpenFile, const char* pcFileName);
// Reads the next ping in the mode into the descriptor (its samples into
// pu8RawSonarData, at most MAX_SAMPLES_PER_PING) and sets the delay in ms.
// *pbNeedSeekPing: the caller waits for a seek; cleared once it was done.
[[nodiscard]] U32 T_MMC_u32ReadPingFromMMC(PING_DESCRIPTOR* pPing, S32* ps32DelayMs, PLAYBACK_MODE_TYPE ePlaybackMode,
                                           BOOLEAN* pbNeedSeekPing);
// Asks the reader to go to the history's column time stamps of beams 0..3
// (0xFFFFFFFF: none) at its next call.
void T_MMC_vSeekPingsInPlaybackFile(const U32* pu32TimeStamps);
// The history has filled the screen at the end of the recording.
void T_MMC_vSetEndFillDone();
// Deletes the settings playback wrote: ILAT, ILON, ILTD, ILND, IHDG, IDTM,
// ISOG, ISPD.
void T_MMC_vCleanupDatabaseAfterPlayback();

// Test hook: the millisecond clock that times a reader call (null: the
// kernel clock).
void T_MMC_vSetPlaybackClock(U32 (*pfMillis)());
// Test hook: a reader that answers T_MMC_u32ReadPingFromMMC in this one's
// place, so that the ping task's handling of each result can be scripted
// (null: this reader).
typedef U32 (*T_MMC_PING_READER)(PING_DESCRIPTOR* pPing, S32* ps32DelayMs, PLAYBACK_MODE_TYPE ePlaybackMode,
                                 BOOLEAN* pbNeedSeekPing);
void T_MMC_vSetPingReader(T_MMC_PING_READER pfReader);
