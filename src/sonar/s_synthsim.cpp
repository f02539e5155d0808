// Sonar simulator: replay of the recorded pings and the simulated course.
// The two files are opened on first use, each read through a static 16 KB
// buffer, and stay open; the replay position persists between pings and
// wraps at the end of the recording. A ping that cannot be read is reported,
// never handed on half-filled: a missing index file, an empty index or a run
// of unreadable records gives a descriptor marked BEAM_NONE.
#include "s_synthsim.h"

#include <cmath>
#include <cstdio>

#include "generated/keys/g_keys_nav.h"
#include "platform/u_mmc.h"
#include "runtime/h_database.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_utils.h"

namespace {

constexpr int FILE_BUFFER_SIZE = 16384;

struct DEPTH_DATA {
  U32 u32PingCount;
  float fDepthMetres;
  U8 u8Hardness;
  float fLeftOffset;
  float fRightOffset;
};

constexpr DEPTH_DATA DepthData[] = {
    {0, 4.8f, 64, 0.0f, 0.0f},      {1100, 8.5f, 64, 1.0f, -1.0f},  {1400, 8.5f, 64, -1.0f, 1.0f},
    {2300, 5.5f, 64, 0.0f, 0.0f},   {2800, 3.0f, 64, 2.0f, 2.0f},   {2950, 3.2f, 64, 1.0f, -1.0f},
    {3150, 3.5f, 180, 1.0f, -1.0f}, {3400, 3.5f, 180, 2.0f, 2.0f},  {4000, 4.0f, 64, 0.0f, 0.0f},
    {4350, 4.8f, 64, 1.0f, -1.0f},  {4600, 6.8f, 64, 0.0f, 0.0f},   {4850, 7.7f, 48, 1.0f, -1.0f},
    {5000, 8.5f, 32, 0.0f, 0.0f},   {5200, 8.3f, 32, 0.0f, 0.0f},   {5600, 8.7f, 32, 1.0f, -1.0f},
    {5700, 8.6f, 32, 1.0f, -1.0f},  {6000, 8.9f, 64, 0.0f, 0.0f},   {6350, 8.5f, 48, 0.0f, 0.0f},
    {6500, 7.0f, 64, 1.0f, -1.0f},  {7200, 4.8f, 64, 0.0f, 0.0f},
};
constexpr U32 DEPTH_DATA_ROWS = sizeof DepthData / sizeof DepthData[0];
static_assert(DEPTH_DATA_ROWS == 20 && DepthData[DEPTH_DATA_ROWS - 1].u32PingCount == SYNTHSIM_COURSE_COUNTS);

enum class RECORD { Read, Unreadable };

char s_acDataBuffer[FILE_BUFFER_SIZE];
char s_acIndexBuffer[FILE_BUFFER_SIZE];
BUFFERED_IO_CONTROL* s_pDataFile = nullptr;
BUFFERED_IO_CONTROL* s_pIndexFile = nullptr;
U32 s_u32DataFileSize = 0;
BOOLEAN s_bIndexMissing = FALSE;
BOOLEAN s_bFailureLogged = FALSE;

U32 s_u32CourseCount = 0;
U32 s_u32LastAdvanceMs = 0;
U32 (*s_pfMillis)() = nullptr;

U32 u32Now() { return s_pfMillis != nullptr ? s_pfMillis() : H_TICK_u32ReadFreeRunningTimerInMilliSeconds(); }

// Logs the first failure of a run of failures only.
void vLogOnce(const char* pcWhat) {
  if (s_bFailureLogged) return;
  s_bFailureLogged = TRUE;
  log_me("simulator: %s; pings not filled", pcWhat);
}

BUFFERED_IO_CONTROL* pOpen(const char* pcName, char* pcBuffer) {
  char acPath[256];
  snprintf(acPath, sizeof acPath, "%s/%s/%s", L_UTILS_cpGetPathnamePtr(), SYNTHSIM_FOLDER, pcName);
  return U_MMC_psBufferedOpen(acPath, "rb", pcBuffer, FILE_BUFFER_SIZE);
}

// Opens the data file, then the index file; a missing data file is tried
// again on the next ping, a missing index file never.
BOOLEAN bOpenFiles() {
  if (s_bIndexMissing) return FALSE;
  if (s_pIndexFile != nullptr) return TRUE;
  if (s_pDataFile == nullptr) {
    s_pDataFile = pOpen(SYNTHSIM_DATA_FILE, s_acDataBuffer);
    if (s_pDataFile == nullptr) {
      vLogOnce("no recording");
      return FALSE;
    }
    s_u32DataFileSize = FS_GetFileSize(s_pDataFile->pFile);
  }
  s_pIndexFile = pOpen(SYNTHSIM_INDEX_FILE, s_acIndexBuffer);
  if (s_pIndexFile == nullptr) {
    s_bIndexMissing = TRUE;
    vLogOnce("no recording index");
    return FALSE;
  }
  return TRUE;
}

BOOLEAN bReadIndexEntry(U32* pu32Offset) {
  U8 au8[SYNTHSIM_INDEX_ENTRY_SIZE];
  if (U_MMC_nBufferedRead(au8, SYNTHSIM_INDEX_ENTRY_SIZE, s_pIndexFile) != static_cast<int>(SYNTHSIM_INDEX_ENTRY_SIZE))
    return FALSE;
  *pu32Offset = (static_cast<U32>(au8[0]) << 24) | (static_cast<U32>(au8[1]) << 16) | (static_cast<U32>(au8[2]) << 8) |
                au8[3];
  return TRUE;
}

// The next record's offset. At the end of the index both files start over,
// and so they do at an entry that points at or past the end of the data
// file, where no record can begin. FALSE when the index holds no entry.
BOOLEAN bNextIndexEntry(U32* pu32Offset) {
  if (bReadIndexEntry(pu32Offset) && *pu32Offset < s_u32DataFileSize) return TRUE;
  if (U_MMC_nBufferedSeek(s_pIndexFile, 0, 0) != 0 || U_MMC_nBufferedSeek(s_pDataFile, 0, 0) != 0) return FALSE;
  return bReadIndexEntry(pu32Offset);
}

BOOLEAN bRead(void* pv, U32 u32Bytes) {
  return U_MMC_nBufferedRead(pv, static_cast<int>(u32Bytes), s_pDataFile) == static_cast<int>(u32Bytes) ? TRUE : FALSE;
}

RECORD eReadRecord(U32 u32Offset, PING_DESCRIPTOR* pPing) {
  if (u32Offset > 0x7FFFFFFFu || U_MMC_nBufferedSeek(s_pDataFile, static_cast<int>(u32Offset), 0) != 0)
    return RECORD::Unreadable;
  U8 au8Header[SYNTHSIM_RECORD_HEADER_SIZE];
  if (!bRead(au8Header, SYNTHSIM_RECORD_HEADER_SIZE)) return RECORD::Unreadable;
  SYNTHSIM_RECORD_HEADER header;
  S_SYNTHSIM_vDecodeRecordHeader(au8Header, &header);
  // A record outside the format (a damaged recording) is passed over like an
  // unreadable one: the pings go unfilled, the unit runs on.
  if (header.u8Beam > BEAM_IMAGING_RIGHT || header.u32NumberOfSamples > MAX_SAMPLES_PER_PING) {
    vLogOnce("a record outside the format");
    return RECORD::Unreadable;
  }
  if (header.u32NumberOfSamples > 0 && (pPing->pu8RawSonarData == nullptr ||
                                        !bRead(pPing->pu8RawSonarData, header.u32NumberOfSamples))) {
    return RECORD::Unreadable;
  }
  pPing->Beam = header.u8Beam;
  pPing->u32TransmitFrequencyHertz = header.u32TransmitFrequencyHertz;
  pPing->Location.s32LongitudeMM = header.s32LongitudeMM;
  pPing->Location.s32LatitudeMM = header.s32LatitudeMM;
  pPing->u8TransmitCycles = header.u8TransmitCycles;
  pPing->u8TransmitPower = header.u8TransmitPower;
  pPing->u32NumberOfSamples = header.u32NumberOfSamples;
  pPing->u32SamplePeriodMicroSeconds = header.u32SamplePeriodMicroSeconds;
  return RECORD::Read;
}

// The unit's present position replaces the recorded one.
void vTakePresentPosition(PING_DESCRIPTOR* pPing) {
  BOOLEAN bLatValid = FALSE, bLonValid = FALSE;
  const BOOLEAN bLat = H_DATABASE_bFetchS32(KEY_ILAT, &pPing->Location.s32LatitudeMM, &bLatValid);
  const BOOLEAN bLon = H_DATABASE_bFetchS32(KEY_ILON, &pPing->Location.s32LongitudeMM, &bLonValid);
  pPing->Location.bPositionValid = bLat && bLatValid && bLon && bLonValid ? TRUE : FALSE;
}

void vMarkNotFilled(PING_DESCRIPTOR* pPing) {
  pPing->Beam = BEAM_NONE;
  pPing->u32NumberOfSamples = 0;
}

float fRowDepth(const DEPTH_DATA& row, BEAM Beam) {
  if (Beam == BEAM_IMAGING_LEFT) return row.fDepthMetres + row.fLeftOffset;
  if (Beam == BEAM_IMAGING_RIGHT) return row.fDepthMetres + row.fRightOffset;
  return row.fDepthMetres;
}

}  // namespace

BOOLEAN S_SYNTHSIM_bReplayPing(PING_DESCRIPTOR* pPing) {
  if (pPing == nullptr) return FALSE;
  if (!bOpenFiles()) {
    vMarkNotFilled(pPing);
    return FALSE;
  }
  for (U32 u32Attempt = 0; u32Attempt < SYNTHSIM_MAX_RECORD_ATTEMPTS; ++u32Attempt) {
    U32 u32Offset = 0;
    if (!bNextIndexEntry(&u32Offset)) {
      vLogOnce("empty recording index");
      break;
    }
    if (eReadRecord(u32Offset, pPing) == RECORD::Read) {
      vTakePresentPosition(pPing);
      pPing->bSimulated = FALSE;
      s_bFailureLogged = FALSE;
      return TRUE;
    }
  }
  vLogOnce("recording unreadable");
  vMarkNotFilled(pPing);
  return FALSE;
}

float S_SYNTHSIM_fSynthesizeReturn(PING_DESCRIPTOR* pPing) {
  if (pPing != nullptr) return S_SYNTHSIM_bReplayPing(pPing) ? 0.0f : SYNTHSIM_NOT_FILLED;
  // About one count per 20 ms since the last advance.
  const U32 u32Time = u32Now();
  const U32 u32Elapsed = u32Time - s_u32LastAdvanceMs;
  if (u32Elapsed > 1) {
    U64 u64Count = s_u32CourseCount + 100ull * (u32Elapsed / 2) / 1000;
    if (u64Count > SYNTHSIM_COURSE_COUNTS) u64Count = (u64Count - 1) % SYNTHSIM_COURSE_COUNTS + 1;
    s_u32CourseCount = static_cast<U32>(u64Count);
    s_u32LastAdvanceMs = u32Time;
  }
  return S_SYNTHSIM_fCourseDepth(s_u32CourseCount, BEAM_200, nullptr, nullptr);
}

float S_SYNTHSIM_fCourseDepth(U32 u32Count, BEAM Beam, U8* pu8Hardness, float* pfSlope) {
  U32 k = 1;
  while (k < DEPTH_DATA_ROWS - 1 && DepthData[k].u32PingCount < u32Count) ++k;
  const DEPTH_DATA& rowJ = DepthData[k - 1];
  const DEPTH_DATA& rowK = DepthData[k];
  float t = (static_cast<float>(u32Count) - static_cast<float>(rowJ.u32PingCount)) /
            static_cast<float>(rowK.u32PingCount - rowJ.u32PingCount);
  if (t > 1.0f) t = 1.0f;
  const float w = (1.0f - std::cos(3.14159f * t)) / 2.0f;
  const float dJ = fRowDepth(rowJ, Beam), dK = fRowDepth(rowK, Beam);
  if (pu8Hardness != nullptr) {
    *pu8Hardness = static_cast<U8>(rowJ.u8Hardness + w * (static_cast<float>(rowK.u8Hardness) - rowJ.u8Hardness));
  }
  if (pfSlope != nullptr) *pfSlope = (dJ - dK) * std::sin(3.14159f * t);
  return dJ + w * (dK - dJ);
}

U32 S_SYNTHSIM_u32CourseCount() { return s_u32CourseCount; }

void S_SYNTHSIM_vSetClock(U32 (*pfMillis)()) { s_pfMillis = pfMillis; }

void S_SYNTHSIM_vRestart() {
  if (s_pIndexFile != nullptr) (void)U_MMC_nBufferedClose(s_pIndexFile);
  if (s_pDataFile != nullptr) (void)U_MMC_nBufferedClose(s_pDataFile);
  s_pIndexFile = nullptr;
  s_pDataFile = nullptr;
  s_u32DataFileSize = 0;
  s_bIndexMissing = FALSE;
  s_bFailureLogged = FALSE;
  s_u32CourseCount = 0;
  s_u32LastAdvanceMs = 0;
}
