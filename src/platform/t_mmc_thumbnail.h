// Capture list and thumbnail files. The card task lists the snapshots and
// sonar recordings of both cards (folders IMAGES, SNAPSHOT and RECORD),
// newest first; the view task and the navigation task page through it, and
// the card task loads thumbnails and recording summaries for them and deletes
// captures. The list is built lazily by whichever caller finds it stale and is
// built and read under one lock. Card files store every number big-endian;
// the records here are their native form, with encoders and decoders.
#pragma once

#include <cstddef>

#include "platform/u_file.h"
#include "runtime/color.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"

// A capture's path and file name ("<mount>/SNAPSHOT/S00001.DAT"): room for
// a folder path of the longest card path and a .DAT name.
constexpr size_t T_MMC_THUMBNAIL_NAME_SIZE = 144;
// The list's fields: a folder path with its final "/", and a .DAT name.
constexpr size_t T_MMC_THUMBNAIL_PATH_SIZE = U_FILE_NAME_SIZE;
constexpr size_t T_MMC_THUMBNAIL_FILE_SIZE = 14;

enum THUMBNAIL_TYPE : S32 {
  THUMBNAIL_NONE = 0,
  THUMBNAIL_IMAGE_TYPE = 1,
  THUMBNAIL_RECORDING_TYPE = 2,
};

// A waypoint as card files hold it, 28 bytes: status, icon, depth in
// hundredths, date and time, position (x, y), name zero-filled.
struct WAYPOINT_V2 {
  U8 u8Status;
  U8 u8Icon;
  U16 u16Depth;
  U32 u32DateTime;
  POINT pt;
  char sName[12];
};
constexpr size_t WAYPOINT_V2_FILE_SIZE = 28;

// Header of a snapshot's thumbnail file, 32 bytes.
struct THUMBNAIL_FILE_HEADER {
  U8 Version;
  BOOLEAN WaypointValid;
  U8 Priority;
  WAYPOINT_V2 Image_Waypoint;
};
constexpr size_t THUMBNAIL_FILE_HEADER_SIZE = 32;

// The thumbnail: every 4th pixel of every 4th row of the screen, bottom row
// first.
constexpr U32 THUMBNAIL_WIDTH = 200;
constexpr U32 THUMBNAIL_HEIGHT = 120;
constexpr U32 THUMBNAIL_PIXELS = THUMBNAIL_WIDTH * THUMBNAIL_HEIGHT;
struct THUMBNAIL_DATA_FILE {
  THUMBNAIL_FILE_HEADER Header;
  COLOR ImageData[THUMBNAIL_PIXELS];
};
constexpr size_t THUMBNAIL_DATA_FILE_SIZE = THUMBNAIL_FILE_HEADER_SIZE + 2 * THUMBNAIL_PIXELS;
static_assert(THUMBNAIL_DATA_FILE_SIZE == 48032);

// Summary file of a sonar recording (R%05d.DAT), 64 bytes.
struct SONAR_RECORD_THUMB_HEADER {
  U8 u8Version;
  U8 u8WaterType;
  U8 u8BatteryVoltage;
  BOOLEAN bWaypointValid;
  U32 u32ModelNumber;
  U32 u32Temperature;
  U32 u32Pressure;
  WAYPOINT_V2 RecordingStartWaypoint;
  U32 u32NumberOfPings;
  U32 u32TotalTimeMs;
  U32 u32PingSizeBytes;
  U32 u32FirstPingPeriodMs;
  U32 u32BeamMask;
};
constexpr size_t SONAR_RECORD_THUMB_HEADER_SIZE = 64;

// What a load fills for the view task; the caller owns the two buffers.
struct THUMBNAIL_HEADER_TYPE {
  BOOLEAN bWrongSizeThumbnail;
  U32 u32CardSizeKB;
  U32 u32CardAvailableKB;
  THUMBNAIL_TYPE eType;
  char sName[T_MMC_THUMBNAIL_NAME_SIZE];
  THUMBNAIL_DATA_FILE* snapshot;
  SONAR_RECORD_THUMB_HEADER* recording;
};

// File forms.
void T_MMC_vEncodeWaypoint(const WAYPOINT_V2* pWaypoint, U8* pu8Out);
void T_MMC_vDecodeWaypoint(const U8* pu8In, WAYPOINT_V2* pWaypoint);
void T_MMC_vEncodeThumbnailHeader(const THUMBNAIL_FILE_HEADER* pHeader, U8* pu8Out);
void T_MMC_vDecodeThumbnailHeader(const U8* pu8In, THUMBNAIL_FILE_HEADER* pHeader);
void T_MMC_vEncodeRecordSummary(const SONAR_RECORD_THUMB_HEADER* pHeader, U8* pu8Out);
void T_MMC_vDecodeRecordSummary(const U8* pu8In, SONAR_RECORD_THUMB_HEADER* pHeader);

// The list. Every function rebuilds it first when it is stale. Name buffers
// take T_MMC_THUMBNAIL_NAME_SIZE bytes and receive path + file name, or the
// phrase "None" when nothing is found; a null buffer or position is skipped.
[[nodiscard]] U32 T_MMC_u32ThumbNailsInList();
THUMBNAIL_TYPE T_MMC_eFindFirstThumbNail(char* pcName, U32* pu32Position);
THUMBNAIL_TYPE T_MMC_eFindLastThumbNail(char* pcName, U32* pu32Position);
THUMBNAIL_TYPE T_MMC_eFindFirstThumbNailImage(char* pcName, U32* pu32Position);
THUMBNAIL_TYPE T_MMC_eFindLastThumbNailImage(char* pcName, U32* pu32Position);
// The entry after or before the one named pcCurrent (path + file name); no
// wrap-around. The position is set to 0 first.
THUMBNAIL_TYPE T_MMC_eFindNextThumbNail(const char* pcCurrent, char* pcName, U32* pu32Position);
THUMBNAIL_TYPE T_MMC_eFindPreviousThumbNail(const char* pcCurrent, char* pcName, U32* pu32Position);
THUMBNAIL_TYPE T_MMC_eFindNextThumbNailImage(const char* pcCurrent, char* pcName, U32* pu32Position);
THUMBNAIL_TYPE T_MMC_eFindPreviousThumbNailImage(const char* pcCurrent, char* pcName, U32* pu32Position);
// The latest capture of the type: the entry named S%05d.DAT with SFID for an
// image, R%05d.DAT with SFSR for a recording.
THUMBNAIL_TYPE T_MMC_eFindLatestThumbnail(char* pcName, THUMBNAIL_TYPE eType, U32* pu32Position);
// The first image taken at the waypoint's position, loaded into the preview
// buffer with its full name; null when there is none. The buffer stays valid
// until the next call.
[[nodiscard]] THUMBNAIL_HEADER_TYPE* T_MMC_pFindThumbNailInListByLocation(U32 u32Waypoint);

// Rebuilds the list from the cards now.
void T_MMC_vBuildThumbNailList();
// The card contents changed: the next list call rebuilds.
void T_MMC_vInvalidateThumbNailList();
// Frees the list (task start).
void T_MMC_vFreeThumbNailList();

// The lock under which the card task writes what its loads fill for another
// task (a THUMBNAIL_HEADER_TYPE with its buffers, a picture's bitmap) and
// under which that task reads, clears or gives those buffers up, so that a
// frame never shows half a load and a buffer is never let go under a load.
// It nests; taken after the list's lock, never before it.
void T_MMC_vLockLoads();
void T_MMC_vUnlockLoads();
class T_MMC_LOAD_GUARD {
 public:
  T_MMC_LOAD_GUARD() { T_MMC_vLockLoads(); }
  ~T_MMC_LOAD_GUARD() { T_MMC_vUnlockLoads(); }
  T_MMC_LOAD_GUARD(const T_MMC_LOAD_GUARD&) = delete;
  T_MMC_LOAD_GUARD& operator=(const T_MMC_LOAD_GUARD&) = delete;
};

// Card task work: loads of a snapshot thumbnail or a recording summary into
// the destination, and deletion of a capture, "all images" or "all
// recordings". The deletion reports through the message layer and the view
// task's completion calls.
void T_MMC_vLoadThumbnail(const char* pcFileName, THUMBNAIL_HEADER_TYPE* pDestination);
void T_MMC_vLoadRecording(const char* pcFileName, THUMBNAIL_HEADER_TYPE* pDestination);
void T_MMC_vDeleteCapture(const char* pcName);
