// Inside the exchange modules (export, import, insert, upload): the whole
// stored image of a track, card folder names, and the exchange record header
// written in the unit's order. No other module includes this header.
#pragma once

#include <cstddef>

#include "navdb/t_nav_data.h"
#include "navdb/t_nav_twr_records.h"
#include "runtime/l_fs.h"

// A whole track from its stored image (little-endian, 131,072 bytes).
void T_NAV_DATA_vDecodeTrack(const U8* pu8In, TRACK* pTrack);

// Writes a record header {type, version, size, index, 0} in the unit's order
// at pu8Record, the form T_NAV_DATA_vHostToBigEndian takes.
void T_NAV_DATA_vPutHostHeader(U8* pu8Record, U8 u8Type, U8 u8Version, U16 u16Size, U16 u16Index);

// The exchange folder of a card slot ("<card directory>TOLVEX"); FALSE when
// the slot has no directory or the name does not fit.
BOOLEAN T_NAV_DATA_bCardFolder(int nDevice, char* pcOut, size_t nOut);

// The file kinds of the folder, by extension (any case, a character before
// the dot).
enum NAV_DATA_FILE_KIND { NAV_FILE_OTHER, NAV_FILE_TRACK, NAV_FILE_WAYPOINTS, NAV_FILE_WAKELINES };
[[nodiscard]] NAV_DATA_FILE_KIND T_NAV_DATA_eFileKind(const char* pcName);

// The sleep of the card import's waits (a test hook may replace it).
void T_NAV_DATA_vImportSleep(U32 u32Millis);

// The state of one card import that the insert shares (navigation task).
struct NAV_IMPORT_STATE {
  int nImportedMMCDeviceID = 2;           // the card being imported; 2: none
  BOOLEAN bNavDataImportFromHere = FALSE;  // a record was taken by this import
  BOOLEAN bNoNavDataForImport = FALSE;     // the folder is missing or held nothing
  U8* pWayptTransfer = nullptr;  // per own slot: 1 when added as shared (a pool block, fresh per import)
  U8* pRouteTransfer = nullptr;  // per route: 1 when added or linked as shared
  U16 u16BulkWaypts = 0;
  U16 u16BulkRoutes = 0;
  S16 s16AvailableWaypts = 0;  // the link box's free places, read when a waypoint file opens
  S16 s16AvailableRoutes = 0;
  char acTrackFile[NAV_TRACKS][FS_NAME_SIZE + 128] = {};  // the card file each import track place came from
};
extern NAV_IMPORT_STATE s_Import;

// Test resets of the modules.
void T_NAV_DATA_vExportTestReset();
void T_NAV_DATA_vImportTestReset();
void T_NAV_DATA_vUploadTestReset();
