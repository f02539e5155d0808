// Tile files of a lake-chart card: the sub-file index of a grid, the trailer
// and multi-level index of a tile file, the decoding of a tile (LZO1X, then a
// run-length code) into a bitmap image, the two spare palette entries of a
// tile, and the five-tile cache used by the point queries of contour
// following. Module-wide state under the caller's chart-instance lock.
//
// A decoded tile is a bitmap file image: a 54-byte header, 256 palette
// entries {blue, green, red, marker} and width x height pixels, bottom row
// first.
#pragma once

#include <cstdio>

#include "lakechart/cl_types.h"
#include "lakechart/fnw_card.h"
#include "lakechart/fnw_view.h"

constexpr S32 FNW_TRAILER_SIZE = 24;
constexpr S32 FNW_MAX_INDEX_ENTRIES = 65;
constexpr S32 FNW_MAX_INDEX_LEVELS = 8;
constexpr S32 FNW_MAX_TILE_SIDE = 1024;
constexpr S32 FNW_BMP_HEADER = 54;
constexpr S32 FNW_PALETTE_BYTES = 1024;
constexpr S32 FNW_PIXEL_OFFSET = FNW_BMP_HEADER + FNW_PALETTE_BYTES;
constexpr S32 FNW_TILE_CACHE_SLOTS = 5;
constexpr S32 FNW_SUBFILE_RECORD = 16;
constexpr S32 FNW_CONTOUR_TEXT_GRID = -2;  // ImageBoundsInFileBounds: the contour-text index

// The last 24 bytes of a tile file.
struct FNW_TRAILER {
  S32 s32Width;
  S32 s32Height;
  S32 s32Entries;  // entries per index block (the stored value plus one), 1 to 65
  S32 s32Levels;   // index levels, 0 to 8
  S32 s32Root;     // file offset of the root index block
  S32 s32Reserved;
};

// A decoded tile; record and image share one engine-heap block. With the
// cache flag a fetched tile belongs to the cache; otherwise the caller frees
// it with cl_free.
struct FNW_TILE {
  S32 s32TileWidth;
  S32 s32TileHeight;
  S32 s32SrcX, s32SrcY, s32SrcWidth, s32SrcHeight;      // tile pixels: the whole tile
  S32 s32DestX, s32DestY, s32DestWidth, s32DestHeight;  // work-image pixels
  S32 s32Cell;
  S32 s32Grid;
  U8 u8SubFile;
  S32 s32Stamp;  // last use in the cache
  S32 s32MinX, s32MinY, s32MaxX, s32MaxY;          // cell bounds, UTM metres
  S32 s32MinX64, s32MinY64, s32MaxX64, s32MaxY64;  // the same x 64
  S32 s32IterX, s32IterY;                          // where the render's tile walk goes on
  S32 s32PaletteInUse;                             // entries the colour conversion visits
  S32 as32Spare[2];                                // palette entries free for selection colours
  U32 au32Present[8];                              // palette indices the pixels hold, as bits
  U8 au8Palette[256][4];                           // {blue, green, red, marker}
  U8* pu8Pixels;                                   // first (bottom) pixel row
  U8* pu8Image;                                    // the decoded image
  S32 s32ImageSize;                                // 1078 + width x height
};

// The sub-file index of the grid asked for last.
extern FNW_BOUNDS SubFileBounds[FNW_MAX_SUBFILES];
extern S32 NumSubFileBounds;

// Whether sub-file *pu8Letter of grid s32Grid (or of the contour-text index
// for -2) overlaps the image window. A letter beyond the index's records
// becomes the card's last letter (ending a walk over letters) with FALSE; no
// index, or one larger than 32 records, is FALSE.
[[nodiscard]] CL_BOOL ImageBoundsInFileBounds(S32 s32Grid, U8* pu8Letter);

// Reads and checks a tile file's trailer; FALSE when it is unreadable or
// outside the format (sides 1 to 1024, 1 to 65 entries, 0 to 8 levels).
[[nodiscard]] CL_BOOL FnwReadTrailer(FILE* pFile, FNW_TRAILER* pTrailer);

enum class FNW_FIND : U8 { FOUND, ABSENT, UNREADABLE };
struct FNW_CELL_RECORD {
  S32 s32Length;    // FOUND: bytes of the compressed tile, the file at its first byte
  S32 s32NextCell;  // ABSENT: the next cell the index holds, -1 none known
};
// Looks cell s32Cell up through the index of an open tile file.
[[nodiscard]] FNW_FIND FnwFindCell(FILE* pFile, const FNW_TRAILER& sTrailer, S32 s32Cell, FNW_CELL_RECORD* pRecord);
// Reads the found record and decodes it into a new tile of grid s32Grid (the
// current grid); null when it cannot be read, has a length outside the
// format, does not decode to a whole image, or memory runs out (*pbDecode
// tells a decoding failure apart).
[[nodiscard]] FNW_TILE* FnwReadTile(FILE* pFile, const FNW_TRAILER& sTrailer, S32 s32Grid, S32 s32Cell, U8 u8Letter,
                                    S32 s32Length, CL_BOOL* pbDecodeFailed);

// LZO, then run-length, into exactly s32DestSize bytes; FALSE otherwise.
// With as32Counts (256 counts, zeroed by the caller) each byte value written
// is counted.
[[nodiscard]] CL_BOOL DecompressTile(U8* pu8Dest, S32 s32DestSize, const U8* pu8Data, S32 s32Length,
                                     S32* as32Counts = nullptr);
// Run-length code: a signed count k, then k bytes (k > 0) or one byte written
// -k times (k < 0); (0, byte) writes nothing. Bytes written, 0 when the output
// would overflow or the code is cut short.
[[nodiscard]] S32 DeCompressByteArray(const U8* pu8Code, S32 s32Length, U8* pu8Dest, S32 s32DestSize);
// LZO1X alone; the decompressed length, 0 on error.
[[nodiscard]] S32 DecompressBinaryRecord(U8* pu8Dest, S32 s32DestSize, const U8* pu8Data, S32 s32Length);
// Chooses the tile's two spare palette entries and marks the indices its
// pixels hold; the entries in use.
S32 GetLeastUsedPaletteEntry(FNW_TILE* pTile);

struct FtcRequest;
// A tile of the grid for a cell: error 2 when the grid has no cells, 1 when
// the cell is in no sub-file or does not decode, 0 with the tile. With the
// cache flag a cached tile comes back at once and a new one joins the cache.
[[nodiscard]] FNW_TILE* GetFnwImageTileFromScaleAndID(S32 s32Grid, S32 s32Cell, FtcRequest* pRequest, S32* ps32Error,
                                                      CL_BOOL bUseCache);

[[nodiscard]] FNW_TILE* GetTileFromBuffer(S32 s32Grid, S32 s32Cell);
// Puts a tile into the cache, evicting (and freeing) the least recently used.
void AddTileToBuffer(FNW_TILE* pTile);
// Frees every cached tile.
void ClearPivoraTileBuffer();
// The image tile buffer never holds tiles and is not allocated; emptying it
// is nothing.
void ClearImageTileBuffer();

// A card starts or closes: cached tiles freed, sub-file index forgotten.
void FnwTileReset();
