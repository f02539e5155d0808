// Navigation records on internal flash: one file per record under the base
// directory ($TOLVEX_CWD) in wpts, routes, tracks and wakelines, named by the
// record's index, each an 8-byte header and the record. A save replaces the
// file whole (new file, flushed, renamed over the old), so a file is always
// the old record or the new one. The start-up scan fills caller-given tables;
// a whole saved track is read on demand into one shared buffer. The log of
// the track being recorded lives in cr_track/track.1 (older) and track.2.
//
// No thread of its own and no RES_NAV_DATA: the callers that change the
// tables hold it around the change and the save. RES_STATIC_TRACK guards the
// shared track buffer from T_NAV_NVRAM_pLoadTrack until
// T_NAV_NVRAM_vReleaseTrack.
#pragma once

#include <cstdio>

#include "generated/g_mutexes.h"
#include "navdb/t_nav_twr_records.h"
#include "runtime/l_mutex.h"

constexpr U32 NAV_FLASH_MAGIC = 0x00024210;
constexpr U32 NAV_FLASH_HEADER_BYTES = 8;

enum NAV_FLASH_TYPE : U8 {
  NAV_FLASH_TYPE_TRACK = 1,
  NAV_FLASH_TYPE_WAYPOINT = 2,  // waypoint or group slot
  NAV_FLASH_TYPE_ROUTE = 3,
  NAV_FLASH_TYPE_WAKELINE = 4,
};

struct NAV_FLASH_FILE_HEADER {
  U32 u32Magic;
  U8 u8Type;
  U8 u8Version;  // 3, Wakelines 1; passed on, never checked
  U16 u16Index;  // the record's slot, the same number as the file name
};

// The folders, in the order in which they are made and wiped.
enum NAV_FLASH_DIR : U32 {
  NAV_DIR_WAYPOINTS = 0,
  NAV_DIR_ROUTES = 1,
  NAV_DIR_TRACKS = 2,
  NAV_DIR_CURRENT_TRACK = 3,
  NAV_DIR_WAKELINES = 4,
  NAV_DIR_COUNT = 5,
};
// "<base>/wpts" and so on, in a buffer of the caller.
void T_NAV_NVRAM_vDirectory(NAV_FLASH_DIR eDir, char* pcOut, size_t nOut);

// ---- one record ----
// Nothing when the index is out of bounds, or (unless bOverridePointOfSale)
// when CCST cannot be read or is the point-of-sale state. A write that fails
// keeps the old file and is logged.
void T_NAV_NVRAM_vSaveWaypoint(const WAYPOINT* pWaypoint, U16 u16Index, BOOLEAN bOverridePointOfSale);
void T_NAV_NVRAM_vSaveRoute(const ROUTE* pRoute, U16 u16Index, BOOLEAN bOverridePointOfSale);
void T_NAV_NVRAM_vSaveTrack(const TRACK* pTrack, U16 u16Index, BOOLEAN bOverridePointOfSale);
void T_NAV_NVRAM_vSaveWakeline(const WAKELINE* pWakeline, U16 u16Index, BOOLEAN bOverridePointOfSale);
void T_NAV_NVRAM_vDeleteWaypoint(U16 u16Index, BOOLEAN bOverridePointOfSale);
void T_NAV_NVRAM_vDeleteRoute(U16 u16Index, BOOLEAN bOverridePointOfSale);
void T_NAV_NVRAM_vDeleteTrack(U16 u16Index, BOOLEAN bOverridePointOfSale);
void T_NAV_NVRAM_vDeleteWakeline(U16 u16Index, BOOLEAN bOverridePointOfSale);

// Whether a write or delete without the override would happen now (CCST
// readable and not the point-of-sale state).
[[nodiscard]] BOOLEAN T_NAV_NVRAM_bWritesAllowed();
// A bulk change of waypoint slots and routes (an import, an upload, a
// whole-set store): between these two (nesting), their saves are flushed and
// put in place together at the end, not one by one; a power cut before the
// end leaves the records as they were. The caller holds RES_NAV_DATA from
// the beginning to the end, so no other task's save joins the batch.
void T_NAV_NVRAM_vBeginBatch();
void T_NAV_NVRAM_vEndBatch();
// A batch for the life of the object, RES_NAV_DATA held as long.
class NAV_NVRAM_BATCH {
 public:
  NAV_NVRAM_BATCH() {
    (void)L_MUTEX_LockWait(RES_NAV_DATA);
    T_NAV_NVRAM_vBeginBatch();
  }
  ~NAV_NVRAM_BATCH() {
    T_NAV_NVRAM_vEndBatch();
    (void)L_MUTEX_Unlock(RES_NAV_DATA);
  }
  NAV_NVRAM_BATCH(const NAV_NVRAM_BATCH&) = delete;
  NAV_NVRAM_BATCH& operator=(const NAV_NVRAM_BATCH&) = delete;
};

// ---- loading at start (into tables the caller cleared) ----
// wpts into the 3,000 own slots (raising *pnWaypointsUsed to one past the
// highest slot read), routes into the 50 routes, tracks into the 50 headers.
void T_NAV_NVRAM_vScan(TRACK_HEADER* pTrackHeader, WAYPOINT* pWaypoint, S32* pnWaypointsUsed, ROUTE* pRoute);
void T_NAV_NVRAM_vScanWakeline(WAKELINE* pWakeline, S32* pnWakelinesUsed);
// One folder; the folder's name selects the table pNavData points to. A file
// with a wrong magic or an index out of range is deleted; one of another or
// unknown type, one shorter than header and record, and one whose record is
// out of its limits (route count above 50, track count above 21,836 or first
// delta 21,835 or more, Wakeline count above 352) is kept and not loaded.
// Leftovers of an interrupted save are removed.
void T_NAV_NVRAM_vScanData(void* pNavData, const char* pDirName, S32* s32Out);

// ---- one whole saved track ----
// Takes RES_STATIC_TRACK and returns the shared buffer holding saved track
// nIndex; a missing or damaged file gives an empty, cleared track. The lock
// is held on return in both cases.
[[nodiscard]] TRACK* T_NAV_NVRAM_pLoadTrack(S32 nIndex);
void T_NAV_NVRAM_vReleaseTrack();
// A number that changes whenever saved track u16Index's file may have
// changed (saved, deleted, wiped): a copy read from the file stays good while
// the number stays the same.
[[nodiscard]] U32 T_NAV_NVRAM_u32TrackGeneration(U16 u16Index);
// Saved track nIndex as its stored image (131,072 bytes, the unit's order),
// read whole without the shared buffer; a missing or damaged file gives a
// cleared image and FALSE.
BOOLEAN T_NAV_NVRAM_bReadTrackImage(S32 nIndex, U8* pu8Image);

// ---- folders ----
void T_NAV_NVRAM_vInit();
void T_NAV_NVRAM_vErase();
void T_NAV_NVRAM_vRemoveDir(const char* pFullDirName);

// ---- current-track log (the navigation task, RES_NAV_DATA held) ----
// Appends what the track gained at ring position nDeltaIndex; nLastDeltaIndex
// is the newest entry's position (0xFFFF for a single point), bGapPoint TRUE
// when nDeltaIndex starts a gap. Called only in the normal-run state.
void T_NAV_NVRAM_vAddCurrentTrackPoint(TRACK* pTrack, U16 nDeltaIndex, U16 nLastDeltaIndex, BOOLEAN bGapPoint);
// Adds the points of one log file to the track; the bytes of whole records
// read (a partial tail is left out).
S32 T_NAV_NVRAM_vScanCurrentTrackFile(TRACK* pTrack, const char* pFullFileName);
// In the normal-run state: rebuilds the track from track.1 then track.2.
void T_NAV_NVRAM_vScanCurrentTrack(TRACK* pTrack);
// In the normal-run state: removes both log files.
void T_NAV_NVRAM_vEraseCurrentTrack();

constexpr S32 NAV_TRACK_LOG_ROTATE_BYTES = 131020;  // one absolute record and 21,835 deltas
constexpr U32 NAV_TRACK_LOG_ABSOLUTE_BYTES = 10;
constexpr U32 NAV_TRACK_LOG_DELTA_BYTES = 6;

// Tests: the bytes of track.2 as written or read; the write used by every
// record and log write (null restores fwrite).
[[nodiscard]] S32 T_NAV_NVRAM_s32CurrentTrackOffset();
typedef size_t (*NAV_NVRAM_WRITE)(const void* pvData, size_t nBytes, FILE* pFile);
void T_NAV_NVRAM_vSetWriteFunction(NAV_NVRAM_WRITE pfWrite);
