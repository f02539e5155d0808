// Sonar recorder: records the pings the processing task hands it onto a
// writable card, one folder per recording (RECORD/R%05d/ with a .SON data
// file and an .IDX index per beam) and a 64-byte summary beside the folder
// (RECORD/R%05d.DAT). One recording at a time; all of it runs in the
// processing task's thread, which starts a recording when CSRE becomes TRUE,
// hands over every ping and ends it when CSRE becomes FALSE. A write error,
// a full card or a data file at its largest size end the recording by
// themselves, keep what was recorded, report through the card message layer
// and write CSRE FALSE. The reference-beam statistics (CRCP, CRAV, CRPB)
// are shared with the playback reader.
#pragma once

#include "platform/t_mmc_sonar_record.h"
#include "runtime/l_types.h"
#include "sonar/s_sonar_types.h"

// Recording numbers run from 1 to 99,999; SFSR holds the last one used.
constexpr U32 T_MMC_RECORDING_NUMBERS = 99999;
// Folder numbers tried before a start gives up.
constexpr U32 T_MMC_RECORDING_TRIES = 21;
// A recording starts, and goes on, only while more than this is free.
constexpr U32 T_MMC_RECORD_RESERVE_KB = 200;
// Icon of the waypoint placed where a recording starts.
constexpr U8 T_MMC_RECORDING_MARK_ICON = 28;
// The summary's version byte.
constexpr U8 T_MMC_RECORDING_VERSION = 0xC1;
// The largest a beam's data file grows: a FAT file's limit, and the largest
// offset an index record holds.
constexpr U64 T_MMC_RECORD_FILE_LIMIT = 0xFFFFFFFFu;

// Starts a recording: folder, summary, CMD_ID_PING_START to the view task and
// a waypoint. FALSE (with nothing left on the card) when no card, folder
// number or space is available.
[[nodiscard]] BOOLEAN T_MMC_bOpenSonarMMCFiles();
// Appends one ping to the open recording; does nothing when none is open.
void T_MMC_vSaveRawDataToMMC(const PING_DESCRIPTOR* pPing);
// Ends the recording: the summary written, the view told; with bRemove the
// recording is deleted instead.
void T_MMC_vCloseSonarMMCFiles(BOOLEAN bRemove);
// "Error creating file.  Recording has stopped." unless a message is up.
void T_MMC_vDrawErrorMessage();

[[nodiscard]] BOOLEAN T_MMC_bIsRecording();
// Pings refused since the process started: more samples than a ping can
// hold, or samples without a buffer.
[[nodiscard]] U32 T_MMC_u32RefusedPings();

// Period statistics of the reference beam as the settings CRCP (last
// period, ms), CRAV (mean period), CRPB (bytes between two of its pings),
// with CRTS (time) and CRBS (bytes); written at priority 2.
struct T_MMC_RECORD_STATS {
  BOOLEAN bHavePrevious;
  U32 u32PreviousTime;
  U32 u32PreviousBytes;
  U32 u32Periods;
  U64 u64PeriodSum;
};
// All five keys anew: CRCP and CRAV 0, CRPB u32PingBytes. The ping given
// is the previous one for the next period.
void T_MMC_vStatsReset(T_MMC_RECORD_STATS* pStats, U32 u32Time, U32 u32PingBytes, U32 u32Bytes);
// A ping of the reference beam: all five keys.
void T_MMC_vStatsReferencePing(T_MMC_RECORD_STATS* pStats, U32 u32Time, U32 u32Bytes);

// Test hook: the largest size of a beam's data file (0: the default).
void T_MMC_vSetRecordFileLimit(U64 u64Bytes);
