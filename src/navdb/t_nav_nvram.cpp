// Record files of the navigation database. A waypoint file (wpts/2999), 36
// bytes:
//
//   10 42 02 00 | 02 | 03 | B7 0B | 28 bytes of the slot (t_nav_twr_records.h)
//   magic        type  ver  index 2999
//
// Routes (type 3, 128 bytes), tracks (type 1, 131,072 bytes) and Wakelines
// (type 4, version 1, 3,072 bytes) follow the same header. A save writes
// ".<index>.new" in the folder, flushes it to the disk, renames it over the
// record's file and flushes the folder, so a power cut leaves the old record
// or the new one; the scan removes the leftover of a save that was cut short.
#include "navdb/t_nav_nvram.h"

#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <initializer_list>

#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_nav.h"
#include "nav/u_nav_track.h"
#include "navdb/t_nav_data.h"
#include "runtime/h_database.h"
#include "runtime/l_fs.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/l_utils.h"
#include "runtime/system_state.h"

namespace {

constexpr const char* s_apcDirNames[NAV_DIR_COUNT] = {"wpts", "routes", "tracks", "cr_track", "wakelines"};
constexpr size_t PATH_SIZE = 512;
constexpr const char* TEMP_SUFFIX = ".new";
constexpr U32 TRACK_DELTAS_PER_CHUNK = 1024;

struct RECORD_KIND {
  NAV_FLASH_DIR eDir;
  NAV_FLASH_TYPE eType;
  U8 u8Version;
  U32 u32Bound;  // indexes below it
  U32 u32Bytes;  // the record after the header
};
constexpr RECORD_KIND KIND_WAYPOINT{NAV_DIR_WAYPOINTS, NAV_FLASH_TYPE_WAYPOINT, 3, NAV_WAYPOINT_SLOTS, NAV_SLOT_BYTES};
constexpr RECORD_KIND KIND_ROUTE{NAV_DIR_ROUTES, NAV_FLASH_TYPE_ROUTE, 3, NAV_ROUTES, NAV_ROUTE_BYTES};
constexpr RECORD_KIND KIND_TRACK{NAV_DIR_TRACKS, NAV_FLASH_TYPE_TRACK, 3, NAV_TRACKS, NAV_TRACK_BYTES};
constexpr RECORD_KIND KIND_WAKELINE{NAV_DIR_WAKELINES, NAV_FLASH_TYPE_WAKELINE, 1, NAV_WAKELINES, NAV_WAKELINE_BYTES};

size_t nDefaultWrite(const void* pv, size_t n, FILE* f) { return fwrite(pv, 1, n, f); }
NAV_NVRAM_WRITE s_pfWrite = nDefaultWrite;

// The one full-track buffer, guarded by RES_STATIC_TRACK.
TRACK s_StaticTrack;
// Bumped whenever a saved track's file may change, for those who keep a
// track read from it.
std::atomic<U32> s_au32TrackGeneration[NAV_TRACKS];

void vTrackChanges(U32 u32Index) {
  if (u32Index < NAV_TRACKS) ++s_au32TrackGeneration[u32Index];
}

BOOLEAN bPath(char* pcOut, NAV_FLASH_DIR eDir, const char* pcName) {
  const int n = snprintf(pcOut, PATH_SIZE, "%s/%s/%s", L_UTILS_cpGetPathnamePtr(), s_apcDirNames[eDir], pcName);
  return (n > 0 && static_cast<size_t>(n) < PATH_SIZE) ? TRUE : FALSE;
}

BOOLEAN bRecordPath(char* pcOut, NAV_FLASH_DIR eDir, U32 u32Index) {
  char acName[16];
  snprintf(acName, sizeof acName, "%u", u32Index);
  return bPath(pcOut, eDir, acName);
}

BOOLEAN bWriteAllowed(BOOLEAN bOverridePointOfSale) {
  if (bOverridePointOfSale) return TRUE;
  U32 u32State = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(KEY_CCST, &u32State, &bValid) || !bValid) return FALSE;
  return u32State == STATE_POINT_OF_SALE ? FALSE : TRUE;
}

void vPutHeader(U8* p, const RECORD_KIND& k, U32 u32Index) {
  T_NAV_TWR_vPutLe32(p, NAV_FLASH_MAGIC);
  p[4] = k.eType;
  p[5] = k.u8Version;
  T_NAV_TWR_vPutLe16(&p[6], u32Index);
}

// Saves and deletes of waypoint slots and routes made in a batch (a bulk
// change): each save is written beside its record, and all take their
// records' places, and the deleted records leave, at the end of the batch
// after one flush of the data, so a bulk change of thousands of slots costs
// two flushes instead of two per slot. These records are read back only at
// start, so until then they live in memory. Guarded by RES_NAV_DATA, which
// every save and batch holds.
struct BATCH {
  U32 u32Depth;
  bool abPending[NAV_DIR_COUNT][NAV_WAYPOINT_SLOTS];
  bool abDeletePending[NAV_DIR_COUNT][NAV_WAYPOINT_SLOTS];
  bool abDirPending[NAV_DIR_COUNT];
};
BATCH s_Batch;

bool bBatchedDir(NAV_FLASH_DIR eDir) {
  return s_Batch.u32Depth > 0 && (eDir == NAV_DIR_WAYPOINTS || eDir == NAV_DIR_ROUTES);
}
bool bBatched(const RECORD_KIND& k) { return bBatchedDir(k.eDir); }

BOOLEAN bTempPath(char* pcOut, NAV_FLASH_DIR eDir, U32 u32Index) {
  char acTempName[24];
  snprintf(acTempName, sizeof acTempName, ".%u%s", u32Index, TEMP_SUFFIX);
  return bPath(pcOut, eDir, acTempName);
}

// Writes through the test hook and remembers the first failure.
struct SINK {
  FILE* pFile;
  BOOLEAN bOk;
  void vPut(const U8* pu8, size_t n) {
    if (bOk && s_pfWrite(pu8, n, pFile) != n) bOk = FALSE;
  }
};

// Writes a record file whole through a temporary file; fnWrite puts the
// bytes after the header.
template <class FN>
void vSaveRecord(const RECORD_KIND& k, U32 u32Index, BOOLEAN bOverridePointOfSale, FN&& fnWrite) {
  if (u32Index >= k.u32Bound || !bWriteAllowed(bOverridePointOfSale)) return;
  char acPath[PATH_SIZE], acTemp[PATH_SIZE];
  if (!bRecordPath(acPath, k.eDir, u32Index) || !bTempPath(acTemp, k.eDir, u32Index)) return;
  FILE* pFile = fopen(acTemp, "wb");
  if (pFile == nullptr) {
    log_me("navigation file %s not written: %s", acPath, strerror(errno));
    return;
  }
  SINK sink{pFile, TRUE};
  U8 au8Header[NAV_FLASH_HEADER_BYTES];
  vPutHeader(au8Header, k, u32Index);
  sink.vPut(au8Header, sizeof au8Header);
  fnWrite(sink);
  // The data reach the disk before the rename names them, or a power cut
  // could leave an empty record where an acknowledged one stood.
  const bool bBatch = bBatched(k);
  if (ferror(pFile) != 0 || (bBatch ? fflush(pFile) != 0 : !FS_bSyncStream(pFile))) sink.bOk = FALSE;
  if (LS_fclose(pFile) != 0) sink.bOk = FALSE;
  if (!sink.bOk) {
    log_me("navigation file %s not written (short write), the old one kept", acPath);
    (void)unlink(acTemp);
    if (bBatch) s_Batch.abPending[k.eDir][u32Index] = false;
  } else if (bBatch) {
    s_Batch.abPending[k.eDir][u32Index] = s_Batch.abDirPending[k.eDir] = true;
    s_Batch.abDeletePending[k.eDir][u32Index] = false;
  } else if (!FS_bReplaceFile(acTemp, acPath)) {
    log_me("navigation file %s not written, the old one kept: %s", acPath, strerror(errno));
    (void)unlink(acTemp);
  }
}

void vDeleteRecord(NAV_FLASH_DIR eDir, U16 u16Index, BOOLEAN bOverridePointOfSale) {
  if (!bWriteAllowed(bOverridePointOfSale)) return;
  char acPath[PATH_SIZE];
  // A save of the batch not yet in place would bring the record back.
  if (u16Index < NAV_WAYPOINT_SLOTS && s_Batch.abPending[eDir][u16Index] && bTempPath(acPath, eDir, u16Index)) {
    (void)unlink(acPath);
    s_Batch.abPending[eDir][u16Index] = false;
  }
  // In a batch the record leaves with the batch's saves, so a power cut
  // before the end keeps it beside the records it was replaced by.
  if (bBatchedDir(eDir) && u16Index < NAV_WAYPOINT_SLOTS) {
    s_Batch.abDeletePending[eDir][u16Index] = s_Batch.abDirPending[eDir] = true;
    return;
  }
  if (bRecordPath(acPath, eDir, u16Index)) (void)FS_Remove(acPath);
}

// The saves of the batch into their records' places: their data flushed at
// once, each renamed, then each folder flushed.
void vPlaceBatch() {
  bool bFlushed = false;
  for (U32 d = 0; d < NAV_DIR_COUNT; ++d) {
    if (!s_Batch.abDirPending[d]) continue;
    s_Batch.abDirPending[d] = false;
    const auto eDir = static_cast<NAV_FLASH_DIR>(d);
    char acDir[PATH_SIZE];
    T_NAV_NVRAM_vDirectory(eDir, acDir, sizeof acDir);
    if (!bFlushed && !FS_bSyncFileSystem(acDir)) log_me("navigation files in %s: flush failed", acDir);
    bFlushed = true;
    for (U32 i = 0; i < NAV_WAYPOINT_SLOTS; ++i) {
      if (!s_Batch.abPending[d][i]) continue;
      s_Batch.abPending[d][i] = false;
      char acPath[PATH_SIZE], acTemp[PATH_SIZE];
      if (!bRecordPath(acPath, eDir, i) || !bTempPath(acTemp, eDir, i)) continue;
      if (rename(acTemp, acPath) != 0) {
        log_me("navigation file %s not written, the old one kept: %s", acPath, strerror(errno));
        (void)unlink(acTemp);
      }
    }
    for (U32 i = 0; i < NAV_WAYPOINT_SLOTS; ++i) {
      if (!s_Batch.abDeletePending[d][i]) continue;
      s_Batch.abDeletePending[d][i] = false;
      char acPath[PATH_SIZE];
      if (bRecordPath(acPath, eDir, i)) (void)unlink(acPath);
    }
    if (!FS_bSyncFolder(acDir)) log_me("navigation folder %s: flush failed", acDir);
  }
}

BOOLEAN bEndsWith(const char* pc, const char* pcSuffix) {
  const size_t n = strlen(pc), m = strlen(pcSuffix);
  return (n >= m && strcmp(pc + n - m, pcSuffix) == 0) ? TRUE : FALSE;
}

BOOLEAN bReadExact(FILE* pFile, U8* pu8, size_t n) { return fread(pu8, 1, n, pFile) == n ? TRUE : FALSE; }

// The file holds at least the header and the record.
BOOLEAN bLongEnough(FILE* pFile, U32 u32Record) {
  const U32 u32Size = FS_GetFileSize(pFile);
  return (u32Size != 0xFFFFFFFFu && u32Size >= NAV_FLASH_HEADER_BYTES + u32Record) ? TRUE : FALSE;
}

const RECORD_KIND* pKindOfDir(const char* pDirName) {
  const char* pcSlash = strrchr(pDirName, '/');
  const char* pcName = pcSlash != nullptr ? pcSlash + 1 : pDirName;
  for (const RECORD_KIND* k : {&KIND_WAYPOINT, &KIND_ROUTE, &KIND_TRACK, &KIND_WAKELINE}) {
    if (strcmp(pcName, s_apcDirNames[k->eDir]) == 0) return k;
  }
  return nullptr;
}

// Reads one record file into its table slot. FALSE when the file was not
// loaded; *pbDelete asks for the file to be removed.
BOOLEAN bLoadFile(FILE* pFile, const char* pcPath, const RECORD_KIND& k, void* pNavData, U32* pu32Index,
                  BOOLEAN* pbDelete) {
  U8 au8Header[NAV_FLASH_HEADER_BYTES];
  if (!bReadExact(pFile, au8Header, sizeof au8Header)) {
    log_me("navigation file %s is shorter than its header: kept, not loaded", pcPath);
    return FALSE;
  }
  if (T_NAV_TWR_u32GetLe32(au8Header) != NAV_FLASH_MAGIC) {
    *pbDelete = TRUE;
    return FALSE;
  }
  if (au8Header[4] != k.eType) return FALSE;  // another kind of file: left alone
  const U32 u32Index = T_NAV_TWR_u16GetLe16(&au8Header[6]);
  if (u32Index >= k.u32Bound) {
    *pbDelete = TRUE;
    return FALSE;
  }
  if (!bLongEnough(pFile, k.u32Bytes)) {
    log_me("navigation file %s is shorter than its record: kept, not loaded", pcPath);
    return FALSE;
  }
  *pu32Index = u32Index;
  BOOLEAN bSound = TRUE;
  if (k.eType == NAV_FLASH_TYPE_WAYPOINT) {
    U8 au8[NAV_SLOT_BYTES];
    if (!bReadExact(pFile, au8, sizeof au8)) return FALSE;
    WAYPOINT* p = static_cast<WAYPOINT*>(pNavData) + u32Index;
    T_NAV_TWR_vDecodeSlot(au8, p);
    T_NAV_DATA_vFixBadHoldfastIcon(p, static_cast<U16>(u32Index), au8Header[5]);
  } else if (k.eType == NAV_FLASH_TYPE_ROUTE) {
    U8 au8[NAV_ROUTE_BYTES];
    ROUTE r{};
    if (!bReadExact(pFile, au8, sizeof au8)) return FALSE;
    T_NAV_TWR_vDecodeRoute(au8, &r);
    bSound = r.nCount <= NAV_ROUTE_POINTS ? TRUE : FALSE;
    if (bSound) static_cast<ROUTE*>(pNavData)[u32Index] = r;
  } else if (k.eType == NAV_FLASH_TYPE_TRACK) {
    U8 au8[NAV_TRACK_HEADER_BYTES];
    TRACK_HEADER h{};
    if (!bReadExact(pFile, au8, sizeof au8)) return FALSE;
    T_NAV_TWR_vDecodeTrackHeader(au8, &h);
    bSound = T_NAV_TWR_bTrackHeaderSound(&h);
    if (bSound) static_cast<TRACK_HEADER*>(pNavData)[u32Index] = h;
  } else {
    static U8 s_au8Wakeline[NAV_WAKELINE_BYTES];  // scans run one at a time, at start
    if (!bReadExact(pFile, s_au8Wakeline, sizeof s_au8Wakeline)) return FALSE;
    WAKELINE_HEADER h{};
    T_NAV_TWR_vDecodeWakelineHeader(s_au8Wakeline, &h);
    bSound = h.nCount <= NAV_WAKELINE_POINTS ? TRUE : FALSE;
    if (bSound) T_NAV_TWR_vDecodeWakeline(s_au8Wakeline, static_cast<WAKELINE*>(pNavData) + u32Index);
  }
  if (!bSound) log_me("navigation file %s holds a record out of its limits: kept, not loaded", pcPath);
  return bSound;
}

// ---- current-track log ----

S32 s_currentTrackOffset = 0;
// A write failed after track.2 had records: the next point starts a new
// track.2 with an absolute record, so later points never shift.
BOOLEAN s_bRestartTrackLog = FALSE;

struct LOG_RECORD {
  S32 x;
  S32 y;
  U16 u16Depth;
};

BOOLEAN bLogPath(char* pcOut, const char* pcName) { return bPath(pcOut, NAV_DIR_CURRENT_TRACK, pcName); }

BOOLEAN bCurrentStateIsNormalRun() {
  U32 u32State = 0;
  BOOLEAN bValid = FALSE;
  return (H_DATABASE_bFetchU32(KEY_CCST, &u32State, &bValid) && bValid && u32State == STATE_NORMAL_RUN) ? TRUE : FALSE;
}

void vRotateTrackLog() {
  char ac1[PATH_SIZE], ac2[PATH_SIZE];
  if (!bLogPath(ac1, "track.1") || !bLogPath(ac2, "track.2")) return;
  (void)FS_Remove(ac1);
  if (rename(ac2, ac1) != 0 && errno != ENOENT) {
    log_me("current track log %s not rotated: %s; it starts anew", ac2, strerror(errno));
    (void)FS_Remove(ac2);
  }
  s_currentTrackOffset = 0;
  s_bRestartTrackLog = FALSE;
}

S32 s32WrapX(S64 x) {
  if (x > NAV_MERCATOR_HALF) x -= NAV_MERCATOR_CIRCUMFERENCE;
  if (x < -NAV_MERCATOR_HALF) x += NAV_MERCATOR_CIRCUMFERENCE;
  return static_cast<S32>(x);
}

BOOLEAN bIsMarker(const TRACK_DELTA_DEPTH_TRIPLE& d, S16 s16) { return (d.x == s16 && d.y == s16) ? TRUE : FALSE; }

// The point that the entry at u32UnitEnd leads to: ptLast taken back over
// every entry after it up to the newest (gap markers move nothing).
BOOLEAN bPointOfEntry(const TRACK* pTrack, U32 u32UnitEnd, U32 u32Last, POINT* pPoint) {
  S64 x = pTrack->sHeader.ptLast.x, y = pTrack->sHeader.ptLast.y;
  U32 u32Pos = u32UnitEnd;
  for (U32 u32Steps = 0; u32Pos != u32Last; ++u32Steps) {
    if (u32Steps >= NAV_TRACK_DELTAS) return FALSE;
    u32Pos = (u32Pos + 1) % NAV_TRACK_DELTAS;
    const TRACK_DELTA_DEPTH_TRIPLE& d = pTrack->aDelta[u32Pos];
    if (bIsMarker(d, 0x7FFF) || bIsMarker(d, static_cast<S16>(-32768))) continue;
    x -= d.x;
    y -= d.y;
  }
  *pPoint = POINT{s32WrapX(x), static_cast<S32>(y)};
  return TRUE;
}

void vPutAbsolute(U8* p, POINT pt, U16 u16Depth) {
  T_NAV_TWR_vPutLe32(p, static_cast<U32>(pt.x));
  T_NAV_TWR_vPutLe32(p + 4, static_cast<U32>(pt.y));
  T_NAV_TWR_vPutLe16(p + 8, u16Depth);
}

void vPutDelta(U8* p, S32 dx, S32 dy, U16 u16Depth) {
  T_NAV_TWR_vPutLe16(p, static_cast<U16>(dx));
  T_NAV_TWR_vPutLe16(p + 2, static_cast<U16>(dy));
  T_NAV_TWR_vPutLe16(p + 4, u16Depth);
}

BOOLEAN bReadLogRecord(FILE* pFile, LOG_RECORD* pRecord) {
  U8 au8[NAV_TRACK_LOG_DELTA_BYTES];
  if (!bReadExact(pFile, au8, sizeof au8)) return FALSE;
  pRecord->x = static_cast<S16>(T_NAV_TWR_u16GetLe16(au8));
  pRecord->y = static_cast<S16>(T_NAV_TWR_u16GetLe16(au8 + 2));
  pRecord->u16Depth = T_NAV_TWR_u16GetLe16(au8 + 4);
  return TRUE;
}

BOOLEAN bIs(const LOG_RECORD& r, S32 x, S32 y) { return (r.x == x && r.y == y) ? TRUE : FALSE; }

}  // namespace

void T_NAV_NVRAM_vDirectory(NAV_FLASH_DIR eDir, char* pcOut, size_t nOut) {
  if (nOut == 0) return;
  if (eDir >= NAV_DIR_COUNT) {
    pcOut[0] = '\0';
    return;
  }
  snprintf(pcOut, nOut, "%s/%s", L_UTILS_cpGetPathnamePtr(), s_apcDirNames[eDir]);
}

BOOLEAN T_NAV_NVRAM_bWritesAllowed() { return bWriteAllowed(FALSE); }

void T_NAV_NVRAM_vBeginBatch() { ++s_Batch.u32Depth; }

void T_NAV_NVRAM_vEndBatch() {
  if (s_Batch.u32Depth == 0 || --s_Batch.u32Depth > 0) return;
  vPlaceBatch();
}

void T_NAV_NVRAM_vSaveWaypoint(const WAYPOINT* pWaypoint, U16 u16Index, BOOLEAN bOverridePointOfSale) {
  vSaveRecord(KIND_WAYPOINT, u16Index, bOverridePointOfSale, [pWaypoint](SINK& sink) {
    U8 au8[NAV_SLOT_BYTES];
    T_NAV_TWR_vEncodeSlot(pWaypoint, au8);
    sink.vPut(au8, sizeof au8);
  });
}

void T_NAV_NVRAM_vSaveRoute(const ROUTE* pRoute, U16 u16Index, BOOLEAN bOverridePointOfSale) {
  vSaveRecord(KIND_ROUTE, u16Index, bOverridePointOfSale, [pRoute](SINK& sink) {
    U8 au8[NAV_ROUTE_BYTES];
    T_NAV_TWR_vEncodeRoute(pRoute, au8);
    sink.vPut(au8, sizeof au8);
  });
}

void T_NAV_NVRAM_vSaveTrack(const TRACK* pTrack, U16 u16Index, BOOLEAN bOverridePointOfSale) {
  vTrackChanges(u16Index);
  vSaveRecord(KIND_TRACK, u16Index, bOverridePointOfSale, [pTrack](SINK& sink) {
    U8 au8Header[NAV_TRACK_HEADER_BYTES];
    T_NAV_TWR_vEncodeTrackHeader(&pTrack->sHeader, au8Header);
    sink.vPut(au8Header, sizeof au8Header);
    U8 au8Chunk[TRACK_DELTAS_PER_CHUNK * 6];
    for (U32 i = 0; i < NAV_TRACK_DELTAS; i += TRACK_DELTAS_PER_CHUNK) {
      const U32 n = (NAV_TRACK_DELTAS - i) < TRACK_DELTAS_PER_CHUNK ? NAV_TRACK_DELTAS - i : TRACK_DELTAS_PER_CHUNK;
      for (U32 k = 0; k < n; ++k) T_NAV_TWR_vEncodeTrackDelta(&pTrack->aDelta[i + k], &au8Chunk[6 * k]);
      sink.vPut(au8Chunk, 6 * n);
    }
    U8 au8Reserved[2];
    T_NAV_TWR_vPutLe16(au8Reserved, pTrack->u16Reserved);
    sink.vPut(au8Reserved, sizeof au8Reserved);
  });
}

void T_NAV_NVRAM_vSaveWakeline(const WAKELINE* pWakeline, U16 u16Index, BOOLEAN bOverridePointOfSale) {
  vSaveRecord(KIND_WAKELINE, u16Index, bOverridePointOfSale, [pWakeline](SINK& sink) {
    U8 au8[NAV_WAKELINE_BYTES];
    T_NAV_TWR_vEncodeWakeline(pWakeline, au8);
    sink.vPut(au8, sizeof au8);
  });
}

void T_NAV_NVRAM_vDeleteWaypoint(U16 u16Index, BOOLEAN bOverridePointOfSale) {
  vDeleteRecord(NAV_DIR_WAYPOINTS, u16Index, bOverridePointOfSale);
}
void T_NAV_NVRAM_vDeleteRoute(U16 u16Index, BOOLEAN bOverridePointOfSale) {
  vDeleteRecord(NAV_DIR_ROUTES, u16Index, bOverridePointOfSale);
}
void T_NAV_NVRAM_vDeleteTrack(U16 u16Index, BOOLEAN bOverridePointOfSale) {
  vTrackChanges(u16Index);
  vDeleteRecord(NAV_DIR_TRACKS, u16Index, bOverridePointOfSale);
}
void T_NAV_NVRAM_vDeleteWakeline(U16 u16Index, BOOLEAN bOverridePointOfSale) {
  vDeleteRecord(NAV_DIR_WAKELINES, u16Index, bOverridePointOfSale);
}

void T_NAV_NVRAM_vScanData(void* pNavData, const char* pDirName, S32* s32Out) {
  const RECORD_KIND* pKind = pNavData != nullptr && pDirName != nullptr ? pKindOfDir(pDirName) : nullptr;
  if (pKind == nullptr) return;
  TOLVEX_DIR* pDir = FS_OpenDir(pDirName);
  if (pDir == nullptr) return;
  while (TOLVEX_DIRENT* pEntry = FS_ReadDir(pDir)) {
    char acName[FS_NAME_SIZE], acPath[PATH_SIZE];
    FS_DirEnt2Name(pEntry, acName, sizeof acName);
    if (snprintf(acPath, sizeof acPath, "%s/%s", pDirName, acName) >= static_cast<int>(sizeof acPath)) continue;
    if (acName[0] == '.' && bEndsWith(acName, TEMP_SUFFIX)) {
      (void)FS_Remove(acPath);  // a save cut short: the record's own file is whole
      continue;
    }
    FILE* pFile = fopen(acPath, "rb");
    if (pFile == nullptr) continue;
    U32 u32Index = 0;
    BOOLEAN bDelete = FALSE;
    const BOOLEAN bLoaded = bLoadFile(pFile, acPath, *pKind, pNavData, &u32Index, &bDelete);
    fclose(pFile);
    if (bDelete) {
      log_me("navigation file %s is not a record of its folder: deleted", acPath);
      (void)FS_Remove(acPath);
    }
    const bool bCounts = pKind->eType == NAV_FLASH_TYPE_WAYPOINT || pKind->eType == NAV_FLASH_TYPE_WAKELINE;
    if (bLoaded && bCounts && s32Out != nullptr && *s32Out < static_cast<S32>(u32Index) + 1) {
      *s32Out = static_cast<S32>(u32Index) + 1;
    }
  }
  FS_CloseDir(pDir);
}

void T_NAV_NVRAM_vScan(TRACK_HEADER* pTrackHeader, WAYPOINT* pWaypoint, S32* pnWaypointsUsed, ROUTE* pRoute) {
  char acDir[PATH_SIZE];
  T_NAV_NVRAM_vDirectory(NAV_DIR_WAYPOINTS, acDir, sizeof acDir);
  T_NAV_NVRAM_vScanData(pWaypoint, acDir, pnWaypointsUsed);
  T_NAV_NVRAM_vDirectory(NAV_DIR_ROUTES, acDir, sizeof acDir);
  T_NAV_NVRAM_vScanData(pRoute, acDir, nullptr);
  T_NAV_NVRAM_vDirectory(NAV_DIR_TRACKS, acDir, sizeof acDir);
  T_NAV_NVRAM_vScanData(pTrackHeader, acDir, nullptr);
}

void T_NAV_NVRAM_vScanWakeline(WAKELINE* pWakeline, S32* pnWakelinesUsed) {
  char acDir[PATH_SIZE];
  T_NAV_NVRAM_vDirectory(NAV_DIR_WAKELINES, acDir, sizeof acDir);
  T_NAV_NVRAM_vScanData(pWakeline, acDir, pnWakelinesUsed);
}

TRACK* T_NAV_NVRAM_pLoadTrack(S32 nIndex) {
  (void)L_MUTEX_LockWait(RES_STATIC_TRACK);
  TRACK* pTrack = &s_StaticTrack;
  char acPath[PATH_SIZE];
  FILE* pFile = nullptr;
  if (nIndex >= 0 && static_cast<U32>(nIndex) < NAV_TRACKS && bRecordPath(acPath, NAV_DIR_TRACKS, static_cast<U32>(nIndex))) {
    pFile = fopen(acPath, "rb");
  }
  BOOLEAN bLoaded = FALSE;
  if (pFile != nullptr) {
    U8 au8Header[NAV_FLASH_HEADER_BYTES];
    static U8 s_au8Chunk[TRACK_DELTAS_PER_CHUNK * 6];  // the buffer's lock guards it too
    bLoaded = (bReadExact(pFile, au8Header, sizeof au8Header) && T_NAV_TWR_u32GetLe32(au8Header) == NAV_FLASH_MAGIC &&
               au8Header[4] == NAV_FLASH_TYPE_TRACK && T_NAV_TWR_u16GetLe16(&au8Header[6]) == nIndex &&
               bLongEnough(pFile, NAV_TRACK_BYTES))
                  ? TRUE
                  : FALSE;
    if (bLoaded && bReadExact(pFile, s_au8Chunk, NAV_TRACK_HEADER_BYTES)) {
      T_NAV_TWR_vDecodeTrackHeader(s_au8Chunk, &pTrack->sHeader);
      bLoaded = T_NAV_TWR_bTrackHeaderSound(&pTrack->sHeader);
    } else {
      bLoaded = FALSE;
    }
    for (U32 i = 0; bLoaded && i < NAV_TRACK_DELTAS; i += TRACK_DELTAS_PER_CHUNK) {
      const U32 n = (NAV_TRACK_DELTAS - i) < TRACK_DELTAS_PER_CHUNK ? NAV_TRACK_DELTAS - i : TRACK_DELTAS_PER_CHUNK;
      bLoaded = bReadExact(pFile, s_au8Chunk, 6 * n);
      for (U32 k = 0; bLoaded && k < n; ++k) T_NAV_TWR_vDecodeTrackDelta(&s_au8Chunk[6 * k], &pTrack->aDelta[i + k]);
    }
    if (bLoaded && bReadExact(pFile, s_au8Chunk, 2)) pTrack->u16Reserved = T_NAV_TWR_u16GetLe16(s_au8Chunk);
    else bLoaded = FALSE;
    fclose(pFile);
    if (!bLoaded) log_me("saved track %d is damaged: shown empty", nIndex);
  }
  if (!bLoaded) std::memset(static_cast<void*>(pTrack), 0, sizeof *pTrack);
  return pTrack;
}

void T_NAV_NVRAM_vReleaseTrack() { (void)L_MUTEX_Unlock(RES_STATIC_TRACK); }

BOOLEAN T_NAV_NVRAM_bReadTrackImage(S32 nIndex, U8* pu8Image) {
  if (pu8Image == nullptr) return FALSE;
  char acPath[PATH_SIZE];
  FILE* pFile = nullptr;
  if (nIndex >= 0 && static_cast<U32>(nIndex) < NAV_TRACKS && bRecordPath(acPath, NAV_DIR_TRACKS, static_cast<U32>(nIndex))) {
    pFile = fopen(acPath, "rb");
  }
  BOOLEAN bLoaded = FALSE;
  if (pFile != nullptr) {
    U8 au8Header[NAV_FLASH_HEADER_BYTES];
    bLoaded = (bReadExact(pFile, au8Header, sizeof au8Header) && T_NAV_TWR_u32GetLe32(au8Header) == NAV_FLASH_MAGIC &&
               au8Header[4] == NAV_FLASH_TYPE_TRACK && T_NAV_TWR_u16GetLe16(&au8Header[6]) == nIndex &&
               bReadExact(pFile, pu8Image, NAV_TRACK_BYTES))
                  ? TRUE
                  : FALSE;
    fclose(pFile);
    TRACK_HEADER h{};
    if (bLoaded) T_NAV_TWR_vDecodeTrackHeader(pu8Image, &h);
    if (bLoaded && !T_NAV_TWR_bTrackHeaderSound(&h)) bLoaded = FALSE;
    if (!bLoaded) log_me("saved track %d is damaged: shown empty", nIndex);
  }
  if (!bLoaded) std::memset(pu8Image, 0, NAV_TRACK_BYTES);
  return bLoaded;
}

void T_NAV_NVRAM_vInit() {
  for (U32 d = 0; d < NAV_DIR_COUNT; ++d) {
    char acDir[PATH_SIZE];
    T_NAV_NVRAM_vDirectory(static_cast<NAV_FLASH_DIR>(d), acDir, sizeof acDir);
    TOLVEX_DIR* pDir = FS_OpenDir(acDir);
    if (pDir != nullptr) {
      FS_CloseDir(pDir);
    } else if (mkdir(acDir, 0777) != 0) {
      log_me("navigation folder %s not made: %s", acDir, strerror(errno));
    }
  }
}

void T_NAV_NVRAM_vErase() {
  for (U32 d = 0; d < NAV_DIR_COUNT; ++d) {
    char acDir[PATH_SIZE];
    T_NAV_NVRAM_vDirectory(static_cast<NAV_FLASH_DIR>(d), acDir, sizeof acDir);
    T_NAV_NVRAM_vRemoveDir(acDir);
  }
  s_currentTrackOffset = 0;
  s_bRestartTrackLog = FALSE;
  s_Batch = BATCH{};  // its files went with the folders
  for (U32 n = 0; n < NAV_TRACKS; ++n) vTrackChanges(n);
}

U32 T_NAV_NVRAM_u32TrackGeneration(U16 u16Index) {
  return u16Index < NAV_TRACKS ? s_au32TrackGeneration[u16Index].load() : 0;
}

void T_NAV_NVRAM_vRemoveDir(const char* pFullDirName) {
  TOLVEX_DIR* pDir = FS_OpenDir(pFullDirName);
  if (pDir == nullptr) return;
  while (TOLVEX_DIRENT* pEntry = FS_ReadDir(pDir)) {
    char acName[FS_NAME_SIZE], acPath[PATH_SIZE];
    FS_DirEnt2Name(pEntry, acName, sizeof acName);
    if (snprintf(acPath, sizeof acPath, "%s/%s", pFullDirName, acName) < static_cast<int>(sizeof acPath)) {
      (void)FS_Remove(acPath);
    }
  }
  FS_CloseDir(pDir);
  if (rmdir(pFullDirName) != 0) log_me("navigation folder %s not removed: %s", pFullDirName, strerror(errno));
}

void T_NAV_NVRAM_vAddCurrentTrackPoint(TRACK* pTrack, U16 nDeltaIndex, U16 nLastDeltaIndex, BOOLEAN bGapPoint) {
  if (pTrack == nullptr || nDeltaIndex >= NAV_TRACK_DELTAS ||
      (nLastDeltaIndex != NAV_NO_ID && nLastDeltaIndex >= NAV_TRACK_DELTAS)) {
    return;
  }
  if (s_currentTrackOffset > NAV_TRACK_LOG_ROTATE_BYTES - 1 || s_bRestartTrackLog) vRotateTrackLog();
  U8 au8[NAV_TRACK_LOG_ABSOLUTE_BYTES + 3 * NAV_TRACK_LOG_DELTA_BYTES];
  U32 n = 0;
  if (s_currentTrackOffset == 0) {
    // A new file: the absolute record stands for the point of this delta.
    POINT pt = pTrack->sHeader.ptLast;
    U16 u16Depth = 0;
    if (nLastDeltaIndex != NAV_NO_ID) {
      const U32 u32UnitEnd = (nDeltaIndex + (bGapPoint ? 2u : 0u)) % NAV_TRACK_DELTAS;
      if (!bPointOfEntry(pTrack, u32UnitEnd, nLastDeltaIndex, &pt)) return;
      u16Depth = pTrack->aDelta[u32UnitEnd].u16Depth;
    }
    vPutAbsolute(au8, pt, u16Depth);
    n = NAV_TRACK_LOG_ABSOLUTE_BYTES;
    if (bGapPoint) {
      vPutDelta(&au8[n], 0x7FFF, 0x7FFF, u16Depth);
      vPutDelta(&au8[n + 6], -32768, -32768, u16Depth);
      vPutDelta(&au8[n + 12], 1, 1, u16Depth);
      n += 3 * NAV_TRACK_LOG_DELTA_BYTES;
    }
  } else {
    if (nLastDeltaIndex == NAV_NO_ID) return;  // a single point has no delta to log
    for (U32 i = 0; i < (bGapPoint ? 3u : 1u); ++i) {
      const TRACK_DELTA_DEPTH_TRIPLE& d = pTrack->aDelta[(nDeltaIndex + i) % NAV_TRACK_DELTAS];
      vPutDelta(&au8[n], d.x, d.y, d.u16Depth);
      n += NAV_TRACK_LOG_DELTA_BYTES;
    }
  }
  char acPath[PATH_SIZE];
  if (!bLogPath(acPath, "track.2")) return;
  FILE* pFile = fopen(acPath, "ab");
  if (pFile == nullptr) return;  // this point is not logged
  setvbuf(pFile, nullptr, _IONBF, 0);
  if (s_pfWrite(au8, n, pFile) == n) {
    s_currentTrackOffset += static_cast<S32>(n);
  } else {
    // Cut back to the last whole record; a file that had records restarts
    // with an absolute record at the next point.
    const int nErr = errno;
    const bool bCut = ftruncate(fileno(pFile), s_currentTrackOffset) == 0;
    log_me("current track log %s: write failed (%s), %s", acPath, strerror(nErr),
           bCut ? "cut back to its last whole record" : "not cut back");
    if (s_currentTrackOffset > 0 || !bCut) s_bRestartTrackLog = TRUE;
  }
  (void)LS_fclose(pFile);
}

S32 T_NAV_NVRAM_vScanCurrentTrackFile(TRACK* pTrack, const char* pFullFileName) {
  FILE* pFile = fopen(pFullFileName, "rb");
  if (pFile == nullptr) return 0;
  U8 au8[NAV_TRACK_LOG_ABSOLUTE_BYTES];
  if (!bReadExact(pFile, au8, sizeof au8)) {
    fclose(pFile);
    return 0;
  }
  const POINT ptAbsolute{static_cast<S32>(T_NAV_TWR_u32GetLe32(au8)), static_cast<S32>(T_NAV_TWR_u32GetLe32(au8 + 4))};
  const U16 u16AbsoluteDepth = T_NAV_TWR_u16GetLe16(au8 + 8);
  S32 s32Count = NAV_TRACK_LOG_ABSOLUTE_BYTES;
  BOOLEAN bPending = TRUE;
  LOG_RECORD next{};
  BOOLEAN bHaveNext = bReadLogRecord(pFile, &next);
  while (bHaveNext) {
    LOG_RECORD cur = next;
    bHaveNext = bReadLogRecord(pFile, &next);
    S32 s32Bytes = NAV_TRACK_LOG_DELTA_BYTES;
    BOOLEAN bGap = FALSE;
    if (bIs(cur, 0x7FFF, 0x7FFF) && bHaveNext && bIs(next, -32768, -32768)) {
      if (!bReadLogRecord(pFile, &cur)) break;  // a gap cut short at the end: not part of the log
      bGap = TRUE;
      s32Bytes = 3 * NAV_TRACK_LOG_DELTA_BYTES;
      bHaveNext = bReadLogRecord(pFile, &next);
    }
    s32Count += s32Bytes;
    if (bPending) {
      bPending = FALSE;
      if (bGap && bIs(cur, 1, 1)) {
        U_NAV_vAddTrackPoint(pTrack, ptAbsolute, u16AbsoluteDepth, TRUE);  // the absolute point begins a segment
        continue;
      }
      U_NAV_vAddTrackPoint(pTrack, ptAbsolute, u16AbsoluteDepth, FALSE);
    }
    const POINT& ptLast = pTrack->sHeader.ptLast;
    const S64 y = static_cast<S64>(ptLast.y) + cur.y;
    const POINT pt{s32WrapX(static_cast<S64>(ptLast.x) + cur.x),
                   static_cast<S32>(y > TRACK_MAX_Y ? TRACK_MAX_Y : (y < -TRACK_MAX_Y ? -TRACK_MAX_Y : y))};
    U_NAV_vAddTrackPoint(pTrack, pt, cur.u16Depth, bGap);
  }
  if (bPending) U_NAV_vAddTrackPoint(pTrack, ptAbsolute, u16AbsoluteDepth, FALSE);
  fclose(pFile);
  return s32Count;
}

void T_NAV_NVRAM_vScanCurrentTrack(TRACK* pTrack) {
  if (pTrack == nullptr || !bCurrentStateIsNormalRun()) return;
  U_NAV_vClearTrack(&pTrack->sHeader);
  char ac1[PATH_SIZE], ac2[PATH_SIZE];
  if (!bLogPath(ac1, "track.1") || !bLogPath(ac2, "track.2")) return;
  (void)T_NAV_NVRAM_vScanCurrentTrackFile(pTrack, ac1);
  s_currentTrackOffset = T_NAV_NVRAM_vScanCurrentTrackFile(pTrack, ac2);
  s_bRestartTrackLog = FALSE;
  struct stat st;
  if (stat(ac2, &st) == 0 && st.st_size > s_currentTrackOffset) {
    // A tail that is not a whole record would shift every later point.
    if (truncate(ac2, s_currentTrackOffset) != 0) s_bRestartTrackLog = TRUE;
  }
}

void T_NAV_NVRAM_vEraseCurrentTrack() {
  if (!bCurrentStateIsNormalRun()) return;
  char ac1[PATH_SIZE], ac2[PATH_SIZE];
  if (bLogPath(ac1, "track.1")) (void)FS_Remove(ac1);
  if (bLogPath(ac2, "track.2")) (void)FS_Remove(ac2);
  s_currentTrackOffset = 0;
  s_bRestartTrackLog = FALSE;
}

S32 T_NAV_NVRAM_s32CurrentTrackOffset() { return s_currentTrackOffset; }

void T_NAV_NVRAM_vSetWriteFunction(NAV_NVRAM_WRITE pfWrite) { s_pfWrite = pfWrite != nullptr ? pfWrite : nDefaultWrite; }
