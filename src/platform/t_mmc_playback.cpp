// Sonar recording playback, run in the ping task's playback thread.
//
// Each beam of the recording keeps its data (.SON) file and index (.IDX)
// stream open; a record is read with two positioned reads, one for its
// header and first samples, one for the rest of the samples. The index of a
// beam always stands on the offset word of the record to be read next, whose
// time stamp is already read (s64NextTime). Every
// beam also counts down the time to its next ping (s64Delay): a reader call
// takes the beam due first, subtracts its delay from the others and plays
// that beam's record, so the beams come out merged in time order. Forward,
// a beam ends before its last record (whose successor time is unknown);
// in reverse a beam at its first record plays blank pings at its mean period.
// A record that cannot be used is skipped and counted (2 for an unknown
// start code, 1 for a record that ends early); more than 9 in one call end
// the call. Everything here runs under s_lock; the seek request waits under
// its own lock until the next call takes it.
#include "platform/t_mmc_playback.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "chartlib/nv_conv.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_ui.h"
#include "nav/t_nav_view.h"
#include "nav/u_datum.h"
#include "platform/t_mmc_message.h"
#include "platform/t_mmc_record.h"
#include "platform/t_mmc_sonar_record.h"
#include "platform/u_file.h"
#include "runtime/h_database.h"
#include "runtime/l_clock.h"
#include "runtime/l_fs.h"
#include "runtime/l_sema.h"
#include "sonar_view/t_n_history_tsu.h"
#include "sonar_view/t_n_history_upkeep.h"

namespace {

// Frequency keys of beams 0..3.
constexpr FOURCHARID s_afcidFrequency[SONAR_BEAMS] = {KEY_CPFL, KEY_CPF2, KEY_CPFS,
                                                      KEY_CPFS};
constexpr FOURCHARID s_afcidPlayed[] = {KEY_ILAT, KEY_ILON, KEY_ILTD, KEY_ILND, KEY_IHDG, KEY_IDTM, KEY_ISOG, KEY_ISPD};

constexpr S64 NONE = -1;
// Beam 0 is always a candidate, its delay counted at most this long.
constexpr S64 BEAM0_DELAY_CAP = 20000;
// Mean period of a beam with fewer than BLANK_RECORDS index records.
constexpr S64 DEFAULT_BLANK_DELAY = 300;
constexpr U32 BLANK_RECORDS = 6;
constexpr S64 MAX_PING_DELAY = 2000;
constexpr S32 IDLE_DELAY = 100;
constexpr S32 MODE_DELAY = 300;
constexpr S32 END_DELAY = 50;
constexpr S32 BEAM_END_DELAY = 10;
constexpr S32 FAST_DELAY = 5;
constexpr U32 MAX_UNUSABLE = 9;
constexpr U8 NO_BEAM = 255;
constexpr size_t PATH_SIZE = FS_NAME_SIZE;

enum class POSITIONING : U8 { BEGIN, END, SEEK };

struct PLAYBACK_BEAM {
  int fdData = -1;
  FS_FILE* pIndex = nullptr;
  U32 u32DataSize = 0;
  U32 u32Records = 0;                       // index records
  S64 s64NextTime = NONE;                   // time stamp of the record to be read next
  S64 s64Delay = NONE;                      // until the beam's next ping; NONE: finished
  BOOLEAN bBlank = FALSE;                   // at its start in reverse: blank pings
  S64 s64BlankDelay = DEFAULT_BLANK_DELAY;  // the beam's mean ping period
  U8 u8Skip = 0;                            // pings still to skip in the fast modes
  BOOLEAN bFrequencyReported = FALSE;
  U32 u32Frequency = 0;  // the last one reported
};

struct PLAYBACK {
  PLAYBACK_BEAM aBeam[SON_BEAMS];
  S32 s32LastBeam;      // the beam delivered last; -1 before the first
  U32 u32CurrentTime;   // of the current record
  U32 u32CurrentOffset;
  S64 s64ReverseOffset;
  U32 u32PreviousMode;
  BOOLEAN bFirstPositioning;
  BOOLEAN bStatsReset;
  BOOLEAN bTransducerReset;
  U8 u8Transducer;
  T_MMC_RECORD_STATS sStats;
  U32 u32LastCrts;
};

struct SEEK_REQUEST {
  std::mutex m;
  bool bPending = false;
  S64 as64Time[SON_BEAMS] = {};
};

std::mutex s_lock;
PLAYBACK s_play;
// The start of the record being read: its header and first samples.
U8 s_au8Window[SON_MAX_HEADER_SIZE];
SEEK_REQUEST s_seek;
std::atomic<U32 (*)()> s_pfMillis{nullptr};
std::atomic<T_MMC_PING_READER> s_pfReader{nullptr};

U32 u32Now() {
  U32 (*pf)() = s_pfMillis.load();
  return pf != nullptr ? pf() : static_cast<U32>(L_CLOCK_qwGetTimeInMillis());
}

bool bReverse(U32 m) {
  return (m >= PLAYBACK_MODE_4XREVERSE && m <= PLAYBACK_MODE_REVERSE_SLOW) || m == PLAYBACK_MODE_END_FILL;
}
bool bForward(U32 m) { return m >= PLAYBACK_MODE_FORWARD_SLOW && m <= PLAYBACK_MODE_4XFORWARD; }
bool bPaused(U32 m) {
  return m == PLAYBACK_MODE_PAUSED || m == PLAYBACK_MODE_PAUSED_BEGIN || m == PLAYBACK_MODE_PAUSED_END;
}
bool bDouble(U32 m) { return m == PLAYBACK_MODE_2XREVERSE || m == PLAYBACK_MODE_2XFORWARD; }
bool bQuadruple(U32 m) { return m == PLAYBACK_MODE_4XREVERSE || m == PLAYBACK_MODE_4XFORWARD; }
bool bSlow(U32 m) { return m == PLAYBACK_MODE_REVERSE_SLOW || m == PLAYBACK_MODE_FORWARD_SLOW; }

bool bOpen(const PLAYBACK_BEAM& b) { return b.fdData >= 0 && b.pIndex != nullptr; }

// Up to n bytes at the offset; the bytes read (fewer at the end of the file).
size_t nReadAt(int fd, U8* pu8, size_t n, U64 u64Offset) {
  size_t nDone = 0;
  while (nDone < n) {
    const ssize_t r = pread(fd, pu8 + nDone, n - nDone, static_cast<off_t>(u64Offset + nDone));
    if (r < 0 && errno == EINTR) continue;
    if (r <= 0) break;
    nDone += static_cast<size_t>(r);
  }
  return nDone;
}

void vPut(FOURCHARID id, U32 u) { (void)H_DATABASE_bUpdateValueU32(id, u, P_NORMAL); }

bool bReadU32(FS_FILE* pf, U32* pu) {
  U8 au8[4];
  if (fread(au8, 1, sizeof au8, pf) != sizeof au8) return false;
  *pu = T_MMC_u32GetBigEndian32(au8);
  return true;
}

// Time stamp of index record n; NONE when it cannot be read.
S64 s64IndexTime(FS_FILE* pf, U32 n) {
  U32 u = 0;
  if (fseek(pf, static_cast<long>(n) * static_cast<long>(SON_INDEX_RECORD_SIZE), SEEK_SET) != 0 || !bReadU32(pf, &u)) {
    return NONE;
  }
  return u;
}

void vClearSkips() {
  for (PLAYBACK_BEAM& b : s_play.aBeam) b.u8Skip = 0;
}

void vCloseAll() {
  for (PLAYBACK_BEAM& b : s_play.aBeam) {
    if (b.fdData >= 0) (void)close(b.fdData);
    if (b.pIndex != nullptr) (void)fclose(b.pIndex);
    b = PLAYBACK_BEAM{};
  }
}

// The lowest of beams 0..3 still playing (CSBP), the reference of the
// period statistics.
U8 u8ReferenceBeam() {
  U32 u32Mask = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(KEY_CSBP, &u32Mask, &bValid) || !bValid) return NO_BEAM;
  for (U8 b = 0; b < SONAR_BEAMS; ++b) {
    if (u32Mask & (1u << b)) return b;
  }
  return NO_BEAM;
}

void vPublishStatistics(bool bPing, S32 s32Beam, U32 u32Mode) {
  PLAYBACK& p = s_play;
  const U32 u32Time = p.u32CurrentTime + static_cast<U32>(bReverse(u32Mode) ? p.s64ReverseOffset : 0);
  if (p.bStatsReset) {
    p.bStatsReset = FALSE;
    T_MMC_vStatsReset(&p.sStats, u32Time, 0, p.u32CurrentOffset);
    p.u32LastCrts = u32Time;
    return;
  }
  if (!bPing) {
    const bool bMoved = bReverse(u32Mode) ? u32Time < p.u32LastCrts : bForward(u32Mode) && u32Time > p.u32LastCrts;
    if (bMoved) {
      vPut(KEY_CRTS, u32Time);
      p.u32LastCrts = u32Time;
    }
    vPut(KEY_CRBS, p.u32CurrentOffset);
    return;
  }
  if (s32Beam == u8ReferenceBeam()) {
    T_MMC_vStatsReferencePing(&p.sStats, u32Time, p.u32CurrentOffset);
    p.u32LastCrts = u32Time;
  } else {
    vPut(KEY_CRBS, p.u32CurrentOffset);
  }
}

// Positions every beam: at its first record, at its last (END), or at the
// first record not before the beam's target time (SEEK).
void vSetFilePosition(const S64* ps64Targets, POSITIONING eKind, U32 u32Mode) {
  PLAYBACK& p = s_play;
  vClearSkips();
  p.bStatsReset = TRUE;
  S64 s64Latest = NONE;
  for (U32 u = 0; u < SON_BEAMS; ++u) {
    PLAYBACK_BEAM& b = p.aBeam[u];
    if (!bOpen(b)) continue;
    b.s64NextTime = NONE;
    b.s64Delay = NONE;
    b.bBlank = FALSE;
    if (eKind == POSITIONING::END) {
      if (b.u32Records == 0) continue;
      b.s64NextTime = s64IndexTime(b.pIndex, b.u32Records - 1);
      if (b.s64NextTime > s64Latest) s64Latest = b.s64NextTime;
      continue;
    }
    if (eKind == POSITIONING::BEGIN) {
      b.s64NextTime = s64IndexTime(b.pIndex, 0);
      b.s64Delay = b.s64NextTime;
      b.bBlank = bReverse(u32Mode) ? TRUE : FALSE;
      continue;
    }
    const S64 s64Target = ps64Targets[u];
    if (s64Target < 0) continue;
    if (bReverse(u32Mode) && s64Target == 0) b.bBlank = TRUE;
    if (fseek(b.pIndex, 0, SEEK_SET) != 0) continue;
    U32 u32Time = 0;
    while (bReadU32(b.pIndex, &u32Time)) {
      if (u32Time >= s64Target) {
        b.s64NextTime = u32Time;
        b.s64Delay = u32Time - s64Target;
        break;
      }
      if (fseek(b.pIndex, 4, SEEK_CUR) != 0) break;
    }
  }
  if (eKind == POSITIONING::BEGIN) {
    p.u32CurrentTime = 0;
    p.u32CurrentOffset = 0;
  }
  if (eKind != POSITIONING::END) return;
  // Reverse play starts with the newest ping of any beam.
  for (PLAYBACK_BEAM& b : p.aBeam) {
    if (bOpen(b) && b.s64NextTime >= 0) b.s64Delay = s64Latest - b.s64NextTime;
  }
  if (s64Latest >= 0) p.u32CurrentTime = static_cast<U32>(s64Latest);
}

// The beam due next: the smallest delay, beam 0 always counted (at most
// 20 s), ties to the lower beam. Its delay is taken off the others.
S32 s32ChooseBeam(S64* ps64Delay) {
  PLAYBACK& p = s_play;
  S32 s32Beam = 0;
  S64 s64Best = p.aBeam[0].s64Delay;
  if (s64Best < 0 || s64Best > BEAM0_DELAY_CAP) s64Best = BEAM0_DELAY_CAP;
  for (S32 b = 1; b < static_cast<S32>(SON_BEAMS); ++b) {
    const S64 d = p.aBeam[b].s64Delay;
    if (d >= 0 && d < s64Best) {
      s64Best = d;
      s32Beam = b;
    }
  }
  for (S32 b = 0; b < static_cast<S32>(SON_BEAMS); ++b) {
    if (b != s32Beam && p.aBeam[b].s64Delay >= 0) p.aBeam[b].s64Delay -= s64Best;
  }
  *ps64Delay = s64Best;
  return s32Beam;
}

// How far the history's newest column is from the beam's next record.
void vTakeReverseOffset(S32 s32Beam, U32 u32Mode) {
  PLAYBACK& p = s_play;
  p.s64ReverseOffset = 0;
  if (!bReverse(u32Mode) || s32Beam < 0 || s32Beam >= static_cast<S32>(SONAR_BEAMS)) return;
  U32 au32Columns[SONAR_BEAMS] = {};
  T_N_HISTORY_vLookupColumnPingTimeStamps(TRUE, au32Columns);
  const PLAYBACK_BEAM& b = p.aBeam[s32Beam];
  const S64 s64Column = au32Columns[s32Beam];
  p.s64ReverseOffset = b.bBlank ? s64Column : s64Column - (b.s64NextTime >= 0 ? b.s64NextTime : 0);
}

S32 s32Scaled(S64 s64Delay, U32 u32Mode) {
  if (bSlow(u32Mode)) s64Delay *= 2;
  if (bDouble(u32Mode)) s64Delay /= 2;
  if (bQuadruple(u32Mode)) s64Delay /= 4;
  return static_cast<S32>(s64Delay);
}

U32 u32BlankPing(PING_DESCRIPTOR* pPing, S32* ps32Delay, S32 s32Beam, U32 u32Mode) {
  PLAYBACK& p = s_play;
  PLAYBACK_BEAM& b = p.aBeam[s32Beam];
  const S64 s64Delay = b.s64Delay >= 1 && b.s64Delay <= 1999 ? b.s64Delay : IDLE_DELAY;
  *ps32Delay = u32Mode == PLAYBACK_MODE_END_FILL ? FAST_DELAY : s32Scaled(s64Delay, u32Mode);
  p.u32CurrentTime = 0;
  p.u32CurrentOffset = 0;
  vPublishStatistics(false, s32Beam, u32Mode);
  b.s64Delay = b.s64BlankDelay;
  pPing->Beam = static_cast<BEAM>(s32Beam);
  pPing->u32NumberOfSamples = 0;
  pPing->bReversePing = TRUE;
  return MMC_PING_GAP;
}

// CPTS, and the transmit frequency of the ping's beam, when they changed
// since the last report (or after a reset).
void vSetPlaybackTransducer(const PING_DESCRIPTOR* pPing) {
  PLAYBACK& p = s_play;
  if (p.bTransducerReset) {
    for (PLAYBACK_BEAM& b : p.aBeam) b.bFrequencyReported = FALSE;
  }
  if (p.bTransducerReset || pPing->u8Transducer != p.u8Transducer) vPut(KEY_CPTS, pPing->u8Transducer);
  p.u8Transducer = pPing->u8Transducer;
  p.bTransducerReset = FALSE;
  if (pPing->Beam >= SONAR_BEAMS) return;
  PLAYBACK_BEAM& b = p.aBeam[pPing->Beam];
  if (!b.bFrequencyReported || b.u32Frequency != pPing->u32TransmitFrequencyHertz) {
    vPut(s_afcidFrequency[pPing->Beam], pPing->u32TransmitFrequencyHertz);
  }
  b.bFrequencyReported = TRUE;
  b.u32Frequency = pPing->u32TransmitFrequencyHertz;
}

// Position, heading, speed and time of the played ping as live settings.
void vPublishPing(PING_DESCRIPTOR* pPing, const SON_PING_HEADER& h) {
  vSetPlaybackTransducer(pPing);
  if (pPing->Location.bPositionValid) {
    (void)H_DATABASE_bUpdateEverythingS32(KEY_ILAT, pPing->Location.s32LatitudeMM, P_NORMAL, D_POSITION_LAT_MM, nullptr,
                                          DB_NEVER_TIMES_OUT);
    (void)H_DATABASE_bUpdateEverythingS32(KEY_ILON, pPing->Location.s32LongitudeMM, P_NORMAL, D_POSITION_LON_MM, nullptr,
                                          DB_NEVER_TIMES_OUT);
    const POINT pt{pPing->Location.s32LongitudeMM, pPing->Location.s32LatitudeMM};
    POSITION deg{};
    if (nv_MeterToDegr(&pt, &deg) == NV_OK) {
      U32 u32Datum = 0;
      BOOLEAN bDatum = FALSE;
      if (H_DATABASE_bFetchU32(KEY_SDTM, &u32Datum, &bDatum) && bDatum && u32Datum != DATUM_WGS_84) {
        WGS84_2_Datum(deg.lat, deg.lon, &deg.lat, &deg.lon, static_cast<DATUM_PLANE>(u32Datum));
      }
      (void)H_DATABASE_bUpdateValueFloat(KEY_ILTD, static_cast<float>(deg.lat), P_NORMAL);
      (void)H_DATABASE_bUpdateValueFloat(KEY_ILND, static_cast<float>(deg.lon), P_NORMAL);
    }
  }
  if (h.u32Heading & SON_VALUE_VALID) {
    (void)H_DATABASE_bUpdateValueFloat(KEY_IHDG, static_cast<float>(h.u32Heading & 0xFFFFu) * 0.1f, P_NORMAL);
  }
  if (h.u32Speed & SON_VALUE_VALID) {
    const float fSpeed = static_cast<float>(h.u32Speed & 0xFFFFu) * 0.1f;
    (void)H_DATABASE_bUpdateValueFloat(KEY_ISPD, fSpeed, P_NORMAL);
    (void)H_DATABASE_bUpdateValueFloat(KEY_ISOG, fSpeed, P_NORMAL);
  }
  U32 u32Start = 0;
  BOOLEAN bStart = FALSE;
  if (H_DATABASE_bFetchU32(KEY_CRST, &u32Start, &bStart) && bStart) {
    vPut(KEY_IDTM, u32Start + pPing->u32TimeStampMilliSeconds / 1000);
  }
  if (T_NAV_bIsMyChartView(UNKNOWN_VIEW) || T_NAV_bIsMyBirdsEyeView(UNKNOWN_VIEW)) {
    (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
  }
}

// The record's fields into the descriptor; nothing of an earlier ping stays.
void vFillPing(PING_DESCRIPTOR* pPing, const SON_PING_HEADER& h, S32 s32Beam, U32 u32Samples) {
  pPing->Beam = static_cast<BEAM>(s32Beam);  // the file's beam, whatever the record says
  pPing->bSimulated = FALSE;
  pPing->u32PingIndex = h.u32RecordIndex;
  pPing->u32TimeStampMilliSeconds = s_play.u32CurrentTime;
  pPing->Location.bPositionValid =
      SON_bHasField(h, SON_FIELD_LONGITUDE) && SON_bHasField(h, SON_FIELD_LATITUDE) ? TRUE : FALSE;
  pPing->Location.s32LongitudeMM = h.s32Longitude;
  pPing->Location.s32LatitudeMM = h.s32Latitude;
  pPing->u8Transducer = h.u8Transducer;
  pPing->u32TransmitFrequencyHertz = h.u32TransmitFrequencyHertz;
  pPing->u8TransmitCycles = h.u8TransmitCycles;
  pPing->u8TransmitPower = h.u8TransmitPower;
  pPing->u32SamplePeriodMicroSeconds = h.u32SamplePeriodMicroSeconds;
  pPing->u8NoiseLevel = h.u8NoiseLevel;
  pPing->u8PeakNoiseLevel = h.u8PeakNoiseLevel;
  pPing->u32NumberOfSamples = u32Samples;
}

// The samples of the record in the window: those the window holds, then the
// rest straight into the ping; the bytes there were.
U32 u32ReadSamples(const PLAYBACK_BEAM& b, U32 u32Offset, const SON_PING_HEADER& h, size_t nHeader, size_t nWindow,
                   U8* pu8Dest) {
  const size_t nWant = T_MMC_u32SamplesToRead(h);
  if (pu8Dest == nullptr || nWant == 0) return 0;
  const size_t nHeld = nWindow - nHeader < nWant ? nWindow - nHeader : nWant;
  memcpy(pu8Dest, s_au8Window + nHeader, nHeld);
  const size_t nRest = nHeld < nWant ? nReadAt(b.fdData, pu8Dest + nHeld, nWant - nHeld,
                                               static_cast<U64>(u32Offset) + nWindow)
                                     : 0;
  return static_cast<U32>(nHeld + nRest);
}

// The fast modes play every second (2x) or fourth (4x) ping of beams 0..3.
bool bSkipFast(PLAYBACK_BEAM* pb, S32 s32Beam, const SON_PING_HEADER& h, U32 u32Mode) {
  if (!bDouble(u32Mode) && !bQuadruple(u32Mode)) return false;
  if (!SON_bHasField(h, SON_FIELD_CYCLES) || h.u8TransmitCycles == 0 || s32Beam >= static_cast<S32>(SONAR_BEAMS)) {
    return false;
  }
  if (pb->u8Skip != 0) {
    --pb->u8Skip;
    return true;
  }
  pb->u8Skip = bDouble(u32Mode) ? 1 : 3;
  return false;
}

// Reads the chosen beam's records until one can be played.
U32 u32PlayRecord(PING_DESCRIPTOR* pPing, S32* ps32Delay, S32 s32Beam, S64 s64Scheduled, U32 u32Mode, U32 u32Start) {
  PLAYBACK& p = s_play;
  PLAYBACK_BEAM& b = p.aBeam[s32Beam];
  const bool bBack = bReverse(u32Mode);
  U32 u32Unusable = 0;
  for (;;) {
    U32 u32Offset = 0;
    if (!bReadU32(b.pIndex, &u32Offset)) break;
    if (u32Offset >= b.u32DataSize) break;
    const S64 s64Current = b.s64NextTime;
    U32 u32Next = 0;
    if (!bBack) {
      if (!bReadU32(b.pIndex, &u32Next)) {
        // The last record of a beam is not played forward.
        b.s64Delay = NONE;
        b.s64NextTime = NONE;
        pPing->Beam = static_cast<BEAM>(s32Beam);
        *ps32Delay = BEAM_END_DELAY;
        return MMC_PING_BEAM_ENDED;
      }
      b.s64NextTime = u32Next;
      b.bBlank = FALSE;
    } else if (fseek(b.pIndex, -2 * static_cast<long>(SON_INDEX_RECORD_SIZE), SEEK_CUR) == 0 &&
               bReadU32(b.pIndex, &u32Next)) {
      b.s64NextTime = u32Next;
    } else {
      // At the first record: it stays next, and the beam plays blank.
      b.bBlank = TRUE;
      (void)fseek(b.pIndex, 4, SEEK_SET);
    }
    const S64 s64Distance = b.s64NextTime >= s64Current ? b.s64NextTime - s64Current : s64Current - b.s64NextTime;
    b.s64Delay = b.bBlank ? b.s64BlankDelay : s64Distance;
    const size_t nWindow = nReadAt(b.fdData, s_au8Window, sizeof s_au8Window, u32Offset);
    SON_PING_HEADER h;
    size_t nHeader = 0;
    const SON_RECORD_STATUS eStatus = T_MMC_eParsePingHeader(std::span(s_au8Window, nWindow), &h, &nHeader);
    if (eStatus != SON_RECORD_STATUS::OK) {
      u32Unusable += eStatus == SON_RECORD_STATUS::BAD_START ? 2 : 1;
      if (u32Unusable > MAX_UNUSABLE) {
        *ps32Delay = IDLE_DELAY;
        return MMC_PING_NOTHING_READ;
      }
      continue;
    }
    if (bSkipFast(&b, s32Beam, h, u32Mode)) {
      *ps32Delay = FAST_DELAY;
      return MMC_PING_NOTHING_READ;
    }
    const U32 u32Samples = u32ReadSamples(b, u32Offset, h, nHeader, nWindow, pPing->pu8RawSonarData);
    if (u32Unusable >= MAX_UNUSABLE) {
      *ps32Delay = IDLE_DELAY;
      return MMC_PING_NOTHING_READ;
    }
    p.u32CurrentTime = SON_bHasField(h, SON_FIELD_TIME_STAMP) ? h.u32TimeStamp : static_cast<U32>(s64Current);
    p.u32CurrentOffset = u32Offset;
    p.s32LastBeam = s32Beam;
    vFillPing(pPing, h, s32Beam, u32Samples);
    if (u32Mode == PLAYBACK_MODE_END_FILL) {
      *ps32Delay = FAST_DELAY;
      return MMC_PING_READ;
    }
    vPublishPing(pPing, h);
    S64 s64Delay = s64Scheduled < MAX_PING_DELAY ? s64Scheduled : MAX_PING_DELAY;
    s64Delay = s32Scaled(s64Delay, u32Mode) - static_cast<S64>(u32Now() - u32Start);
    *ps32Delay = s64Delay > 0 ? static_cast<S32>(s64Delay) : 0;
    vPublishStatistics(true, s32Beam, u32Mode);
    return MMC_PING_READ;
  }
  // The end of the recording: playback pauses there.
  vPut(KEY_CPSP, PLAYBACK_MODE_PAUSED);
  *ps32Delay = MODE_DELAY;
  return MMC_PING_NOTHING_READ;
}

bool bTakeSeek(S64* ps64Targets) {
  std::lock_guard<std::mutex> g(s_seek.m);
  if (!s_seek.bPending) return false;
  memcpy(ps64Targets, s_seek.as64Time, sizeof s_seek.as64Time);
  s_seek.bPending = false;
  return true;
}

U32 u32Read(PING_DESCRIPTOR* pPing, S32* ps32Delay, U32 u32Mode, BOOLEAN* pbNeedSeek) {
  PLAYBACK& p = s_play;
  if (u32Mode != p.u32PreviousMode) {
    vClearSkips();
    p.u32PreviousMode = u32Mode;
  }
  if (u32Mode != PLAYBACK_MODE_END_FILL) (void)T_MMC_bChangeStatus(BUSY_ENDFILL, BUSY_ENDFILL_DONE);
  const U32 u32Start = u32Now();
  if (p.bFirstPositioning) {
    p.bFirstPositioning = FALSE;
    vSetFilePosition(nullptr, POSITIONING::BEGIN, u32Mode);
  }
  S64 as64Targets[SON_BEAMS];
  if (bTakeSeek(as64Targets)) {
    vSetFilePosition(as64Targets, POSITIONING::SEEK, u32Mode);
    if (pbNeedSeek != nullptr) *pbNeedSeek = FALSE;
  } else if (pbNeedSeek != nullptr && *pbNeedSeek) {
    *ps32Delay = IDLE_DELAY;
    return MMC_PING_NOTHING_READ;
  }
  if (u32Mode == PLAYBACK_MODE_BEGIN) vSetFilePosition(nullptr, POSITIONING::BEGIN, u32Mode);
  if (u32Mode == PLAYBACK_MODE_END) vSetFilePosition(nullptr, POSITIONING::END, u32Mode);
  S32 s32Beam = p.s32LastBeam;
  S64 s64Scheduled = 0;
  if (!bPaused(u32Mode)) s32Beam = s32ChooseBeam(&s64Scheduled);
  vTakeReverseOffset(s32Beam, u32Mode);
  if (s32Beam < 0 || !bOpen(p.aBeam[s32Beam])) {
    *ps32Delay = IDLE_DELAY;
    return MMC_PING_NOTHING_READ;
  }
  // Blank pings only while playing backwards: a pause holds the history still.
  if (bReverse(u32Mode) && p.aBeam[s32Beam].bBlank) return u32BlankPing(pPing, ps32Delay, s32Beam, u32Mode);
  if (u32Mode == PLAYBACK_MODE_BEGIN) {
    T_N_HISTORY_vPrepareForPlayback();
    vPut(KEY_CPSP, PLAYBACK_MODE_PAUSED_BEGIN);
    p.bTransducerReset = TRUE;
    vPublishStatistics(false, s32Beam, u32Mode);
    *ps32Delay = MODE_DELAY;
    return MMC_PING_NOTHING_READ;
  }
  if (u32Mode == PLAYBACK_MODE_END) {
    vPut(KEY_CPSP, PLAYBACK_MODE_END_FILL);
    if (!T_MMC_bIsMessageShown()) T_MMC_vShowMessageWith(BUSY_ENDFILL, nullptr);
    vPublishStatistics(false, s32Beam, u32Mode);
    *ps32Delay = END_DELAY;
    return MMC_PING_NOTHING_READ;
  }
  if (!bReverse(u32Mode) && !bForward(u32Mode)) {
    vPublishStatistics(false, s32Beam, u32Mode);
    *ps32Delay = MODE_DELAY;
    return MMC_PING_NOTHING_READ;
  }
  pPing->bReversePing = bReverse(u32Mode) ? TRUE : FALSE;
  return u32PlayRecord(pPing, ps32Delay, s32Beam, s64Scheduled, u32Mode, u32Start);
}

}  // namespace

BOOLEAN T_MMC_bOpenPlaybackFile(BOOLEAN bOpenFile, const char* pcFileName) {
  std::lock_guard<std::mutex> g(s_lock);
  vCloseAll();
  if (!bOpenFile) {
    (void)T_MMC_bChangeStatus(BUSY_ENDFILL, BUSY_ENDFILL_DONE);
    return TRUE;
  }
  if (pcFileName == nullptr) return FALSE;
  // The folder is the summary's path without the extension of its name.
  char acFolder[PATH_SIZE];
  if (snprintf(acFolder, sizeof acFolder, "%s", pcFileName) >= static_cast<int>(sizeof acFolder)) return FALSE;
  U_FILE_vCutExtension(acFolder);
  bool bAny = false;
  for (U32 u = 0; u < SON_BEAMS; ++u) {
    char acData[PATH_SIZE];
    char acIndex[PATH_SIZE];
    if (!T_MMC_bBeamFileName(acFolder, u, "SON", acData, sizeof acData) ||
        !T_MMC_bBeamFileName(acFolder, u, "IDX", acIndex, sizeof acIndex)) {
      continue;
    }
    PLAYBACK_BEAM& b = s_play.aBeam[u];
    b.fdData = U_FILE_nOpen(acData, O_RDONLY);
    b.pIndex = b.fdData >= 0 ? U_FILE_pOpen(acIndex, "rb") : nullptr;
    struct stat st {};
    const bool bData = b.pIndex != nullptr && fstat(b.fdData, &st) == 0 && S_ISREG(st.st_mode);
    const U32 u32IndexSize = bData ? FS_GetFileSize(b.pIndex) : 0xFFFFFFFFu;
    if (!bData || u32IndexSize == 0xFFFFFFFFu) {
      if (b.fdData >= 0) (void)close(b.fdData);
      if (b.pIndex != nullptr) (void)fclose(b.pIndex);
      b = PLAYBACK_BEAM{};
      continue;
    }
    // Offsets are 32 bits: a larger file is read up to where they reach.
    b.u32DataSize = st.st_size > 0xFFFFFFFF ? 0xFFFFFFFFu : static_cast<U32>(st.st_size);
    b.u32Records = u32IndexSize / SON_INDEX_RECORD_SIZE;
    if (b.u32Records >= BLANK_RECORDS) {
      const S64 s64Mean = (s64IndexTime(b.pIndex, BLANK_RECORDS - 1) - s64IndexTime(b.pIndex, 0)) / 5;
      if (s64Mean > 0) b.s64BlankDelay = s64Mean;
    }
    bAny = true;
  }
  s_play.s32LastBeam = -1;
  s_play.u32CurrentTime = 0;
  s_play.u32CurrentOffset = 0;
  s_play.s64ReverseOffset = 0;
  s_play.u32PreviousMode = 0;
  s_play.bFirstPositioning = TRUE;
  s_play.bStatsReset = TRUE;
  s_play.bTransducerReset = TRUE;
  s_play.sStats = T_MMC_RECORD_STATS{};
  {
    std::lock_guard<std::mutex> gs(s_seek.m);
    s_seek.bPending = false;
  }
  if (!bAny) vCloseAll();
  return bAny ? TRUE : FALSE;
}

U32 T_MMC_u32ReadPingFromMMC(PING_DESCRIPTOR* pPing, S32* ps32DelayMs, PLAYBACK_MODE_TYPE ePlaybackMode,
                             BOOLEAN* pbNeedSeekPing) {
  if (const T_MMC_PING_READER pf = s_pfReader.load(); pf != nullptr) {
    return pf(pPing, ps32DelayMs, ePlaybackMode, pbNeedSeekPing);
  }
  S32 s32Delay = 0;
  if (ps32DelayMs == nullptr) ps32DelayMs = &s32Delay;
  if (pPing == nullptr) {
    *ps32DelayMs = IDLE_DELAY;
    return MMC_PING_NOTHING_READ;
  }
  std::lock_guard<std::mutex> g(s_lock);
  return u32Read(pPing, ps32DelayMs, ePlaybackMode, pbNeedSeekPing);
}

void T_MMC_vSeekPingsInPlaybackFile(const U32* pu32TimeStamps) {
  if (pu32TimeStamps == nullptr) return;
  std::lock_guard<std::mutex> g(s_seek.m);
  for (U32 u = 0; u < SONAR_BEAMS; ++u) {
    // A stamp beyond the 32-bit signed range stands for "no column".
    s_seek.as64Time[u] = pu32TimeStamps[u] > 0x7FFFFFFFu ? NONE : static_cast<S64>(pu32TimeStamps[u]);
  }
  s_seek.as64Time[SON_BEAMS - 1] = NONE;
  s_seek.bPending = true;
}

void T_MMC_vSetEndFillDone() { (void)T_MMC_bChangeStatus(BUSY_ENDFILL, BUSY_ENDFILL_DONE); }

void T_MMC_vCleanupDatabaseAfterPlayback() {
  for (FOURCHARID id : s_afcidPlayed) H_DATABASE_vDeleteEntry(id);
}

void T_MMC_vSetPlaybackClock(U32 (*pfMillis)()) { s_pfMillis.store(pfMillis); }

void T_MMC_vSetPingReader(T_MMC_PING_READER pfReader) { s_pfReader.store(pfReader); }
