// Screen snapshots: the frozen 800 x 480 frame as S%05d.PNG with its
// thumbnail file S%05d.DAT in the card's SNAPSHOT (or IMAGES) folder, a
// waypoint at the place, and pictures received from the trolling-motor link
// as S%05d.PNG in PIVORA. Runs in the card task. Deflate takes its memory
// from a fixed arena sized for what zlib asks on this build; a snapshot that
// cannot start deflate fails like any other write.
#pragma once

#include <cstddef>

#include "platform/t_mmc_thumbnail.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"

// The picture: 480 rows of the filter byte and 800 RGB pixels.
constexpr U32 T_MMC_PNG_WIDTH = 800;
constexpr U32 T_MMC_PNG_HEIGHT = 480;
constexpr U32 T_MMC_PNG_ROW_BYTES = 1 + 3 * T_MMC_PNG_WIDTH;
constexpr U32 T_MMC_PNG_IDAT_BYTES = 16384;
// Deflate parameters: fast, a 4 KB window and a small hash.
constexpr int T_MMC_PNG_LEVEL = 1;
constexpr int T_MMC_PNG_WINDOW_BITS = 12;
constexpr int T_MMC_PNG_MEMORY_LEVEL = 5;
// The deflate arena; zlib asks 38,720 bytes with these parameters on a
// 64-bit build, and other zlib releases a little more.
constexpr size_t T_MMC_PNG_ARENA_SIZE = 48 * 1024;
// Snapshot numbers run from 1 to 99,999 (SFID).
constexpr U32 T_MMC_SNAPSHOT_NUMBERS = 100000;
constexpr U8 T_MMC_SNAPSHOT_MARK_ICON = 29;

// CMD_ID_SCREEN_DUMP: saves the frame, shows the outcome, releases the
// bitmap (semaphore 135) and tells the view task.
void T_MMC_vScreenDump(const BITMAP* pBitmap);
// CMD_ID_PIVORA_SCREENSHOT: saves the bytes as a picture; frees them.
void T_MMC_vSavePivoraScreenshot(U8* pData, U32 u32Length);

// Start-up check: deflate's need on this build fits the arena. Logs the need.
[[nodiscard]] BOOLEAN T_MMC_bCheckPngArena();
// Bytes deflate took from the arena at its last start.
[[nodiscard]] size_t T_MMC_nPngArenaUsed();

// The pieces, open to tests and the benchmark: one PNG row (filter byte 0
// and R, G, B of each pixel, the low bits zero) of the picture's row r, and
// the two files of a frame. TRUE when everything was written and closed; the
// caller deletes the files on FALSE.
void T_MMC_vConvertRow(const BITMAP* pBitmap, U32 u32Row, U8* pu8Out);
[[nodiscard]] BOOLEAN T_MMC_bWriteSnapshotFiles(const BITMAP* pBitmap, const char* pcPngFile, const char* pcDatFile,
                                                const THUMBNAIL_FILE_HEADER* pHeader);
// The next free snapshot number in the folder after SFID (stored back in
// SFID); FALSE when all 99,999 are taken.
[[nodiscard]] BOOLEAN T_MMC_bNextSnapshotNumber(const char* pcFolder, U32* pu32Number);

// Test hook: the arena bytes deflate may use (default: the whole arena).
void T_MMC_vSetPngArenaLimit(size_t nBytes);
