// Tile files. A tile file, e.g. mn3A.bin (grid id 3, sub-file A):
//   records, in cell order:  S32 cell | S32 length L | L bytes (LZO1X of the
//                            run-length code of the bitmap image); a negative
//                            length ends a run of records
//   index blocks:            (entries) x {S32 first cell, S32 file offset},
//                            ascending; a negative offset ends a block early;
//                            the last level points at runs of records
//   trailer (last 24 bytes): S32 width, height, entries - 1, levels, root
//                            offset, reserved
// mn3X.bin holds the sub-file index: up to 32 records of four S32 (min
// easting, min northing, max easting, max northing), record i for letter
// 'A' + i.
#include "lakechart/fnw_tile.h"
#include "lakechart/fnw_testreset.h"

#include <lzo/lzo1x.h>

#include <algorithm>
#include <climits>
#include <cstring>

#include "lakechart/cl_byteswap.h"
#include "lakechart/cl_fs.h"
#include "lakechart/cl_malloc.h"
#include "lakechart/fnw_contour.h"
#include "runtime/l_testreset.h"

FNW_BOUNDS SubFileBounds[FNW_MAX_SUBFILES];
S32 NumSubFileBounds = 0;

namespace {

constexpr S32 NO_INDEX = INT_MIN;  // no sub-file index read yet
constexpr S32 SITE_TRAILER = 4;
constexpr S32 SITE_INDEX = 5;
constexpr S32 SITE_RECORD = 8;
constexpr S32 SITE_SUBFILES = 9;

S32 s_s32IndexGrid = NO_INDEX;  // grid whose sub-file index SubFileBounds holds
FNW_TILE* s_apCache[FNW_TILE_CACHE_SLOTS];
S32 s_s32UseCounter = 0;

S32 s32ImageSize(const FNW_TRAILER& t) { return FNW_PIXEL_OFFSET + t.s32Width * t.s32Height; }

// The longest compressed record an image of this size can need: LZO's worst
// case over the run-length code's worst case, with room to spare.
S32 s32MaxRecord(S32 s32Image) { return 2 * s32Image + 4096; }

void vLoadSubFileIndex(S32 s32Grid) {
  s_s32IndexGrid = s32Grid;
  NumSubFileBounds = 0;
  char acName[32];
  if (s32Grid == FNW_CONTOUR_TEXT_GRID) {
    snprintf(acName, sizeof acName, "ctextX.bin");
  } else if (s32Grid >= 0 && s32Grid < NumGrids) {
    snprintf(acName, sizeof acName, "%ldX.bin", static_cast<long>(GridDefs[s32Grid].s32Id));
  } else {
    return;
  }
  char acPath[FNW_PATH_SIZE];
  if (!FnwCardFilePath(acPath, sizeof acPath, acName, TRUE)) return;
  FILE* pFile = db_fopen2(acPath, "rb");
  if (pFile == nullptr) return;
  const S32 s32Size = ClFileSize(pFile);
  U8 au8[FNW_MAX_SUBFILES * FNW_SUBFILE_RECORD];
  // An index of more records than letters is outside the format.
  const S32 s32Count = s32Size >= 0 && s32Size <= static_cast<S32>(sizeof au8) ? s32Size / FNW_SUBFILE_RECORD : 0;
  const S32 s32Bytes = s32Count * FNW_SUBFILE_RECORD;
  if (s32Count > 0 && db_fread(au8, SITE_SUBFILES, s32Bytes, pFile) == s32Bytes) {
    for (S32 i = 0; i < s32Count; ++i) {
      const U8* p = au8 + i * FNW_SUBFILE_RECORD;
      SubFileBounds[i] = FNW_BOUNDS{CL_s32Le(p), CL_s32Le(p + 4), CL_s32Le(p + 8), CL_s32Le(p + 12)};
    }
    NumSubFileBounds = s32Count;
  }
  db_fclose(pFile);
}

void vStamp(FNW_TILE* pTile) {
  if (s_s32UseCounter == INT_MAX) {
    // Renumber the cached tiles 0, 1, ... in their order of use.
    FNW_TILE* apOrder[FNW_TILE_CACHE_SLOTS];
    S32 n = 0;
    for (FNW_TILE* p : s_apCache) {
      if (p != nullptr) apOrder[n++] = p;
    }
    for (S32 i = 1; i < n; ++i) {
      for (S32 k = i; k > 0 && apOrder[k - 1]->s32Stamp > apOrder[k]->s32Stamp; --k) std::swap(apOrder[k - 1], apOrder[k]);
    }
    for (S32 i = 0; i < n; ++i) apOrder[i]->s32Stamp = i;
    s_s32UseCounter = n;
  }
  pTile->s32Stamp = s_s32UseCounter++;
}

void vCellBounds(S32 s32Cell, FNW_TILE* pTile) {
  const S64 s64Col = s32Cell % nGridCol;
  const S64 s64Row = s32Cell / nGridCol;
  pTile->s32MinX = static_cast<S32>(GridMinX + s64Col * GridWidth);
  pTile->s32MinY = static_cast<S32>(GridMinY + s64Row * GridHeight);
  pTile->s32MaxX = pTile->s32MinX + GridWidth;
  pTile->s32MaxY = pTile->s32MinY + GridHeight;
  pTile->s32MinX64 = pTile->s32MinX * 64;
  pTile->s32MinY64 = pTile->s32MinY * 64;
  pTile->s32MaxX64 = pTile->s32MaxX * 64;
  pTile->s32MaxY64 = pTile->s32MaxY * 64;
}

}  // namespace

CL_BOOL ImageBoundsInFileBounds(S32 s32Grid, U8* pu8Letter) {
  if (s32Grid != s_s32IndexGrid) vLoadSubFileIndex(s32Grid);
  if (NumSubFileBounds == 0) return FALSE;
  const S32 s32Index = *pu8Letter - FNW_FIRST_SUBFILE;
  if (s32Index < 0) return FALSE;
  if (s32Index >= NumSubFileBounds) {
    *pu8Letter = MaxSubFileID;
    return FALSE;
  }
  return FnwBoundsOverlap(SubFileBounds[s32Index], CorvaneImageBounds);
}

CL_BOOL FnwReadTrailer(FILE* pFile, FNW_TRAILER* pTrailer) {
  U8 au8[FNW_TRAILER_SIZE];
  if (db_fseek(pFile, -FNW_TRAILER_SIZE, SEEK_END) != 0) return FALSE;
  const S32 s32End = db_ftell(pFile);
  if (db_fread(au8, SITE_TRAILER, FNW_TRAILER_SIZE, pFile) != FNW_TRAILER_SIZE) return FALSE;
  FNW_TRAILER t{CL_s32Le(au8),     CL_s32Le(au8 + 4),  CL_s32Le(au8 + 8),
                CL_s32Le(au8 + 12), CL_s32Le(au8 + 16), CL_s32Le(au8 + 20)};
  if (t.s32Entries < 0 || t.s32Entries > FNW_MAX_INDEX_ENTRIES - 1) return FALSE;
  t.s32Entries += 1;
  if (t.s32Width < 1 || t.s32Width > FNW_MAX_TILE_SIDE || t.s32Height < 1 || t.s32Height > FNW_MAX_TILE_SIDE ||
      t.s32Levels < 0 || t.s32Levels > FNW_MAX_INDEX_LEVELS || t.s32Root < 0 || t.s32Root >= s32End) {
    return FALSE;
  }
  *pTrailer = t;
  return TRUE;
}

FNW_FIND FnwFindCell(FILE* pFile, const FNW_TRAILER& sTrailer, S32 s32Cell, FNW_CELL_RECORD* pRecord) {
  pRecord->s32Length = 0;
  pRecord->s32NextCell = -1;
  const auto vNext = [pRecord](S32 s32Key) {
    if (pRecord->s32NextCell < 0 || s32Key < pRecord->s32NextCell) pRecord->s32NextCell = s32Key;
  };
  if (db_fseek(pFile, sTrailer.s32Root, SEEK_SET) != 0) return FNW_FIND::UNREADABLE;
  U8 au8Block[FNW_MAX_INDEX_ENTRIES * 8];
  const S32 s32BlockBytes = sTrailer.s32Entries * 8;
  for (S32 s32Level = 0; s32Level < sTrailer.s32Levels; ++s32Level) {
    if (db_fread(au8Block, SITE_INDEX, s32BlockBytes, pFile) != s32BlockBytes) return FNW_FIND::UNREADABLE;
    if (CL_s32Le(au8Block + 4) < 0) return FNW_FIND::ABSENT;  // an empty block
    if (s32Cell < CL_s32Le(au8Block)) {
      vNext(CL_s32Le(au8Block));
      return FNW_FIND::ABSENT;
    }
    S32 s32Chosen = 0;
    for (S32 i = 1; i < sTrailer.s32Entries; ++i) {
      const U8* p = au8Block + 8 * i;
      if (CL_s32Le(p + 4) < 0) break;
      if (CL_s32Le(p) > s32Cell) {
        vNext(CL_s32Le(p));
        break;
      }
      s32Chosen = i;
    }
    const S32 s32Offset = CL_s32Le(au8Block + 8 * s32Chosen + 4);
    if (db_fseek(pFile, s32Offset, SEEK_SET) != 0) return FNW_FIND::UNREADABLE;
  }
  // The run of records: cells ascend, a negative length ends it. Every step
  // moves forward, so the walk ends at the file's end at the latest.
  for (;;) {
    U8 au8[8];
    if (db_fread(au8, SITE_INDEX, 8, pFile) != 8) return FNW_FIND::UNREADABLE;
    const S32 s32Id = CL_s32Le(au8);
    const S32 s32Length = CL_s32Le(au8 + 4);
    if (s32Length < 0) return FNW_FIND::ABSENT;
    if (s32Id == s32Cell) {
      pRecord->s32Length = s32Length;
      return FNW_FIND::FOUND;
    }
    if (s32Id > s32Cell) {
      vNext(s32Id);
      return FNW_FIND::ABSENT;
    }
    if (db_fseek(pFile, s32Length, SEEK_CUR) != 0) return FNW_FIND::UNREADABLE;
  }
}

namespace {

// Short codes dominate a tile (contour lines cut the runs into pieces), and
// which kind comes next is not predictable, so while the destination has
// room for 128 bytes and the code 17 more, a code is expanded without asking
// its kind: 16 bytes of either its literals or its run byte, then 48 more of
// the run byte; only runs longer than 64 and literals longer than 16 take a
// further step. Bytes stored past a code are written again by the codes
// after it. With COUNT the bytes written are counted per value as they go:
// a run at once, literals one by one.
template <bool COUNT>
S32 s32Expand(const U8* pu8Code, S32 s32Length, U8* pu8Dest, S32 s32DestSize, S32* as32Counts) {
  const U8* p = pu8Code;
  const U8* const pEnd = pu8Code + s32Length;
  U8* d = pu8Dest;
  U8* const dEnd = pu8Dest + s32DestSize;
  while (pEnd - p >= 18 && dEnd - d >= 128) {
    const S32 k = static_cast<S8>(p[0]);
    const U64 u64 = p[1] * U64{0x0101010101010101};
    const U64 au64[2] = {u64, u64};
    for (int i = 16; i < 64; i += 16) memcpy(d + i, au64, 16);
    const bool bLiteral = k > 0;
    U8 au8[16];
    memcpy(au8, bLiteral ? p + 1 : reinterpret_cast<const U8*>(au64), 16);
    memcpy(d, au8, 16);
    const S32 s32Out = bLiteral ? k : -k;
    if (s32Out > (bLiteral ? 16 : 64)) {
      if (bLiteral) {
        if (pEnd - p - 1 < k) return 0;
        memcpy(d, p + 1, static_cast<size_t>(k));
      } else {
        for (S32 i = 64; i < s32Out; i += 16) memcpy(d + i, au64, 16);
      }
    }
    if constexpr (COUNT) {
      if (bLiteral) {
        for (S32 i = 1; i <= k; ++i) ++as32Counts[p[i]];
      } else {
        as32Counts[p[1]] += s32Out;
      }
    }
    d += s32Out;
    p += bLiteral ? k + 1 : 2;
  }
  while (p < pEnd) {
    const S32 k = static_cast<S8>(*p++);
    if (k > 0) {
      if (pEnd - p < k || dEnd - d < k) return 0;
      memcpy(d, p, static_cast<size_t>(k));
      if constexpr (COUNT) {
        for (S32 i = 0; i < k; ++i) ++as32Counts[p[i]];
      }
      p += k;
      d += k;
    } else {
      if (p == pEnd || dEnd - d < -k) return 0;
      if constexpr (COUNT) as32Counts[*p] -= k;
      memset(d, *p++, static_cast<size_t>(-k));
      d -= k;
    }
  }
  return static_cast<S32>(d - pu8Dest);
}

// The spare entries and the entries in use from the uses of each index.
S32 s32SpareEntries(FNW_TILE* pTile, const S32* as32Uses) {
  memset(pTile->au32Present, 0, sizeof pTile->au32Present);
  for (S32 k = 0; k < 256; ++k) {
    if (as32Uses[k] != 0) pTile->au32Present[k >> 5] |= 1u << (k & 31);
  }
  if (as32Uses[255] == 0) {
    S32 s32Highest = 254;
    while (s32Highest >= 0 && as32Uses[s32Highest] == 0) --s32Highest;
    if (s32Highest < 254) {
      pTile->as32Spare[0] = s32Highest + 1;
      pTile->as32Spare[1] = s32Highest + 2;
      return s32Highest + 3;
    }
  }
  S32 s32First = 0;
  for (S32 i = 1; i < 256; ++i) {
    if (as32Uses[i] < as32Uses[s32First]) s32First = i;
  }
  S32 s32Second = s32First == 0 ? 1 : 0;
  for (S32 i = 0; i < 256; ++i) {
    if (i != s32First && as32Uses[i] < as32Uses[s32Second]) s32Second = i;
  }
  pTile->as32Spare[0] = s32First;
  pTile->as32Spare[1] = s32Second;
  return 256;
}

}  // namespace

S32 DeCompressByteArray(const U8* pu8Code, S32 s32Length, U8* pu8Dest, S32 s32DestSize) {
  return s32Expand<false>(pu8Code, s32Length, pu8Dest, s32DestSize, nullptr);
}

S32 DecompressBinaryRecord(U8* pu8Dest, S32 s32DestSize, const U8* pu8Data, S32 s32Length) {
  if (!InitLZO() || s32Length <= 0 || s32DestSize <= 0) return 0;
  lzo_uint uOut = static_cast<lzo_uint>(s32DestSize);
  const int nResult = lzo1x_decompress_safe(pu8Data, static_cast<lzo_uint>(s32Length), pu8Dest, &uOut, nullptr);
  return nResult == LZO_E_OK ? static_cast<S32>(uOut) : 0;
}

CL_BOOL DecompressTile(U8* pu8Dest, S32 s32DestSize, const U8* pu8Data, S32 s32Length, S32* as32Counts) {
  if (!InitLZO() || s32DestSize <= 0) return FALSE;
  const U32 u32Start = GetClockTicks();
  // The run-length code of a whole image is never longer than the image plus
  // one count byte in 127; anything longer does not fit the destination.
  const S32 s32CodeRoom = s32DestSize + s32DestSize / 127 + 16;
  U8* pu8Code = static_cast<U8*>(cl_malloc(s32CodeRoom));
  if (pu8Code == nullptr) return FALSE;
  const S32 s32Code = DecompressBinaryRecord(pu8Code, s32CodeRoom, pu8Data, s32Length);
  S32 s32Written = 0;
  if (s32Code > 0) {
    s32Written = as32Counts != nullptr ? s32Expand<true>(pu8Code, s32Code, pu8Dest, s32DestSize, as32Counts)
                                       : s32Expand<false>(pu8Code, s32Code, pu8Dest, s32DestSize, nullptr);
  }
  cl_free(pu8Code);
  GetReadStats()->s32DecompressTime += static_cast<S32>(GetClockTicks() - u32Start);
  // A code that ends before the image does is a damaged tile.
  return s32Written == s32DestSize ? TRUE : FALSE;
}

S32 GetLeastUsedPaletteEntry(FNW_TILE* pTile) {
  // Four counts side by side: neighbouring pixels mostly share a value, and
  // one count would wait for its own last increment.
  S32 aas32Uses[4][256] = {};
  const S32 s32Pixels = pTile->s32TileWidth * pTile->s32TileHeight;
  const U8* pu8 = pTile->pu8Pixels;
  S32 i = 0;
  for (; i + 4 <= s32Pixels; i += 4) {
    ++aas32Uses[0][pu8[i]];
    ++aas32Uses[1][pu8[i + 1]];
    ++aas32Uses[2][pu8[i + 2]];
    ++aas32Uses[3][pu8[i + 3]];
  }
  for (; i < s32Pixels; ++i) ++aas32Uses[0][pu8[i]];
  S32 as32Uses[256];
  for (S32 k = 0; k < 256; ++k) as32Uses[k] = aas32Uses[0][k] + aas32Uses[1][k] + aas32Uses[2][k] + aas32Uses[3][k];
  return s32SpareEntries(pTile, as32Uses);
}

FNW_TILE* FnwReadTile(FILE* pFile, const FNW_TRAILER& sTrailer, S32 s32Grid, S32 s32Cell, U8 u8Letter,
                      S32 s32Length, CL_BOOL* pbDecodeFailed) {
  *pbDecodeFailed = FALSE;
  const S32 s32Image = s32ImageSize(sTrailer);
  if (s32Length <= 0 || s32Length > s32MaxRecord(s32Image)) {
    *pbDecodeFailed = TRUE;
    return nullptr;
  }
  U8* pu8Data = static_cast<U8*>(cl_malloc(s32Length));
  if (pu8Data == nullptr) return nullptr;
  if (db_fread(pu8Data, SITE_RECORD, s32Length, pFile) != s32Length) {
    cl_free(pu8Data);
    return nullptr;
  }
  auto* pTile = static_cast<FNW_TILE*>(cl_malloc(static_cast<S32>(sizeof(FNW_TILE)) + s32Image));
  if (pTile == nullptr) {
    cl_free(pu8Data);
    return nullptr;
  }
  memset(pTile, 0, sizeof *pTile);
  pTile->pu8Image = reinterpret_cast<U8*>(pTile + 1);
  pTile->s32ImageSize = s32Image;
  // The uses of each palette index are counted as the image unpacks, which
  // spares a pass over the pixels.
  S32 as32Uses[256] = {};
  const CL_BOOL bDecoded = DecompressTile(pTile->pu8Image, s32Image, pu8Data, s32Length, as32Uses);
  cl_free(pu8Data);
  if (!bDecoded) {
    cl_free(pTile);
    *pbDecodeFailed = TRUE;
    return nullptr;
  }
  pTile->s32TileWidth = sTrailer.s32Width;
  pTile->s32TileHeight = sTrailer.s32Height;
  pTile->s32SrcWidth = sTrailer.s32Width;
  pTile->s32SrcHeight = sTrailer.s32Height;
  memcpy(pTile->au8Palette, pTile->pu8Image + FNW_BMP_HEADER, FNW_PALETTE_BYTES);
  pTile->pu8Pixels = pTile->pu8Image + FNW_PIXEL_OFFSET;
  pTile->s32Grid = s32Grid;
  pTile->s32Cell = s32Cell;
  pTile->u8SubFile = u8Letter;
  vCellBounds(s32Cell, pTile);
  S32 s32X2 = 0, s32Y2 = 0;
  WorldPointToImagePoint(pTile->s32MinX, pTile->s32MaxY, &pTile->s32DestX, &pTile->s32DestY);
  WorldPointToImagePoint(pTile->s32MaxX, pTile->s32MinY, &s32X2, &s32Y2);
  pTile->s32DestWidth = static_cast<S32>(std::clamp<S64>(static_cast<S64>(s32X2) - pTile->s32DestX, 0, INT_MAX));
  pTile->s32DestHeight = static_cast<S32>(std::clamp<S64>(static_cast<S64>(s32Y2) - pTile->s32DestY, 0, INT_MAX));
  for (S32 i = 0; i < FNW_PIXEL_OFFSET; ++i) --as32Uses[pTile->pu8Image[i]];
  pTile->s32PaletteInUse = s32SpareEntries(pTile, as32Uses);
  return pTile;
}

FNW_TILE* GetFnwImageTileFromScaleAndID(S32 s32Grid, S32 s32Cell, FtcRequest* pRequest, S32* ps32Error,
                                        CL_BOOL bUseCache) {
  *ps32Error = 0;
  if (s32Grid < 0 || s32Grid >= NumGrids || GridDefs[s32Grid].s32Cols <= 0 || GridDefs[s32Grid].s32Rows <= 0) {
    *ps32Error = 2;
    return nullptr;
  }
  SetGridVals(s32Grid);
  if (bUseCache) {
    if (FNW_TILE* pCached = GetTileFromBuffer(s32Grid, s32Cell)) return pCached;
  }
  if (s32Cell < 0 || s32Cell / nGridCol >= nGridRow) {
    *ps32Error = 1;
    return nullptr;
  }
  FNW_TILE* pTile = nullptr;
  for (S32 s32Letter = FNW_FIRST_SUBFILE; s32Letter <= MaxSubFileID && pTile == nullptr; ++s32Letter) {
    U8 u8Letter = static_cast<U8>(s32Letter);
    if (!ImageBoundsInFileBounds(s32Grid, &u8Letter)) {
      s32Letter = u8Letter;
      continue;
    }
    char acName[32];
    snprintf(acName, sizeof acName, "%ld%c.bin", static_cast<long>(GridDefs[s32Grid].s32Id), u8Letter);
    char acPath[FNW_PATH_SIZE];
    if (!FnwCardFilePath(acPath, sizeof acPath, acName, TRUE)) continue;
    FILE* pFile = db_fopen(acPath, "rb");
    if (pFile == nullptr) continue;
    FNW_TRAILER sTrailer;
    FNW_CELL_RECORD sRecord;
    CL_BOOL bDecodeFailed = FALSE;
    if (FnwReadTrailer(pFile, &sTrailer) && FnwFindCell(pFile, sTrailer, s32Cell, &sRecord) == FNW_FIND::FOUND) {
      pTile = FnwReadTile(pFile, sTrailer, s32Grid, s32Cell, u8Letter, sRecord.s32Length, &bDecodeFailed);
    }
    db_fclose(pFile);
    if (bDecodeFailed) *ps32Error = 1;
  }
  if (pTile == nullptr) {
    *ps32Error = 1;
    return nullptr;
  }
  *ps32Error = 0;
  if (pRequest != nullptr) ProcessPivoraCrossingPoints(pRequest, pTile);
  if (bUseCache) AddTileToBuffer(pTile);
  return pTile;
}

FNW_TILE* GetTileFromBuffer(S32 s32Grid, S32 s32Cell) {
  for (FNW_TILE* p : s_apCache) {
    if (p != nullptr && p->s32Grid == s32Grid && p->s32Cell == s32Cell) {
      vStamp(p);
      return p;
    }
  }
  return nullptr;
}

void AddTileToBuffer(FNW_TILE* pTile) {
  if (pTile == nullptr) return;
  FNW_TILE** ppSlot = nullptr;
  for (FNW_TILE*& p : s_apCache) {
    if (p == pTile) {
      vStamp(pTile);
      return;
    }
    if (p == nullptr && ppSlot == nullptr) ppSlot = &p;
  }
  if (ppSlot == nullptr) {
    ppSlot = &s_apCache[0];
    for (FNW_TILE*& p : s_apCache) {
      if (p->s32Stamp < (*ppSlot)->s32Stamp) ppSlot = &p;
    }
    cl_free(*ppSlot);
  }
  *ppSlot = pTile;
  vStamp(pTile);
}

void ClearPivoraTileBuffer() {
  for (FNW_TILE*& p : s_apCache) {
    if (p != nullptr) cl_free(p);
    p = nullptr;
  }
}

void ClearImageTileBuffer() {}

void FnwTileReset() {
  ClearPivoraTileBuffer();
  s_s32UseCounter = 0;
  s_s32IndexGrid = NO_INDEX;
  NumSubFileBounds = 0;
}

void FNW_TILE_vTestReset() {
  for (FNW_TILE*& p : s_apCache) p = nullptr;
  s_s32UseCounter = 0;
  s_s32IndexGrid = NO_INDEX;
  NumSubFileBounds = 0;
}
TEST_RESET(TEST_RESET_LAKECHART + 1, FNW_TILE_vTestReset);
