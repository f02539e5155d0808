// STAND-IN for the terrain engine: what the 3-D chart task asks of it, over
// a dataset of the project's own simple files (written by the tests' terrain
// writer). A dataset is a grid of square tiles; each tile has a regular grid
// of heights and water depths, a height map and a shade map. Files, all
// little-endian:
//   NAME.DDS   descriptor: "TDDS", version 1, columns, rows, tile size in
//              metres, origin (Mercator metres, the south-west corner)
//   NAME.D2T   texture-link index: "TD2T", count, then per entry the tile,
//              the map type, a 17-byte image name and the source rectangle
//   3D/Tnnnnn.TTL  tile nnnnn (row x columns + column, rows from the south):
//              "TTIL", version 1, grid samples per side, height and shade map
//              sizes, the grid's heights and depths (S32, 1/8 metre, rows
//              from the south), then the height and the shade map (bytes,
//              rows from the north)
// Tile numbers stay put while the dataset is open; GetTilesInRect lists tiles
// south row first, west to east. Not thread-safe: the 3-D chart task is its
// only caller. Replaced by the terrain and imagery engine.
#pragma once

#include <cstddef>

#include "runtime/l_types.h"

// The engine's fixed point: metres x 8 (32 bits, as the board's long).
typedef S32 damFixed;

// A rectangle in metres (absolute Mercator or dataset-relative).
typedef struct {
  double west;
  double south;
  double east;
  double north;
} DamRect;

// A map read into the caller's image.
typedef struct {
  S32 id;
  S32 width;
  S32 height;
  U8* image;
  S32 bytesPerPixel;
} DamTexture;

typedef struct {
  S32 width;
  S32 height;
  S32 bytesPerPixel;
  S32 present;
} DamTextureInfo;

// A mesh vertex: east, north, height in 1/8 metre from the dataset origin.
typedef struct {
  damFixed x;
  damFixed y;
  damFixed z;
} DF_Point3d;
typedef DF_Point3d IPoint3d;
static_assert(sizeof(DF_Point3d) == 12, "three 32-bit words, as the renderer reads them");

// Map types.
constexpr S32 DAM_MAP_HEIGHT = 1;
constexpr S32 DAM_MAP_SHADE = 2;
// Rectangle modes.
constexpr S32 DAM_ABSOLUTE = 0;
constexpr S32 DAM_RELATIVE = 1;
// Longest data path (with its terminator).
constexpr size_t DAM_PATH_SIZE = 260;
// Image names of the texture-link index (with the terminator).
constexpr size_t DAM_LINK_NAME_SIZE = 17;
// The descriptor's and the tile header's sizes.
constexpr size_t DAM_DDS_SIZE = 24;
constexpr size_t DAM_TILE_HEADER_SIZE = 16;
constexpr size_t DAM_D2T_HEADER_SIZE = 8;
constexpr size_t DAM_D2T_ENTRY_SIZE = 40;
// Limits of the files the stand-in reads.
constexpr S32 DAM_MAX_TILES = 16384;
constexpr S32 DAM_MAX_GRID = 33;
constexpr S32 DAM_MAX_MAP = 2048;

// The descriptor's fields.
typedef struct {
  U16 u16Version;
  U16 u16Columns;
  U16 u16Rows;
  U32 u32TileMM;
  S32 s32OriginX;
  S32 s32OriginY;
} DAM_DESCRIPTOR;
// FALSE when the bytes are not a descriptor this engine reads.
[[nodiscard]] BOOLEAN DAM_bDecodeDescriptor(const U8* pu8, size_t nBytes, DAM_DESCRIPTOR* pOut);
void DAM_vEncodeDescriptor(const DAM_DESCRIPTOR* pIn, U8* pu8Out);

typedef struct {
  U16 u16Version;
  U16 u16Grid;       // samples per side
  U16 u16HeightMap;  // map size (square), 0: none
  U16 u16ShadeMap;
  U32 u32Reserved;
} DAM_TILE_HEADER;
[[nodiscard]] BOOLEAN DAM_bDecodeTileHeader(const U8* pu8, size_t nBytes, DAM_TILE_HEADER* pOut);
void DAM_vEncodeTileHeader(const DAM_TILE_HEADER* pIn, U8* pu8Out);

typedef struct {
  S32 s32Tile;
  S32 s32Type;
  char acName[DAM_LINK_NAME_SIZE];
  S32 s32Left, s32Top, s32Width, s32Height;
} DAM_LINK;
[[nodiscard]] BOOLEAN DAM_bDecodeLink(const U8* pu8, size_t nBytes, DAM_LINK* pOut);
void DAM_vEncodeLink(const DAM_LINK* pIn, U8* pu8Out);

// Set-up in the caller's static memory: working memory (loaded tiles' grids)
// and the block cache (unused by the stand-in).
void InitDamLib(U32 u32WorkSize, void* pvWork, U32 u32BlockSize, U32 u32BlockCount, void* pvBlockCache);
void ShutDownDamLib();

// Non-zero when the descriptor was read; the data path becomes its folder.
[[nodiscard]] S32 OpenDataset(const char* pcDescriptor);
void CloseDataset();
[[nodiscard]] S32 OpenTextureLinkFile(const char* pcPath);
void CloseTextureLinkFile();
// TRUE and the bounds (absolute Mercator metres) when the descriptor reads.
[[nodiscard]] BOOLEAN ReadDatasetExtents(const char* pcDescriptor, DamRect* pOut);
void GetDatasetOrigin(double* pdX, double* pdY);
// The data path, cut to nSize bytes (DAM_PATH_SIZE holds any).
void GetDataPath(char* pcBuffer, size_t nSize);
void SetDataPath(const char* pcPath);

// The tile holding the point (mode DAM_ABSOLUTE or DAM_RELATIVE); -1 for none.
[[nodiscard]] S32 GetTileByPos(double dX, double dY, S32 nMode);
// The tile's extents, dataset-relative; FALSE (nothing written) for no such tile.
BOOLEAN GetTileExtents(S32 nTile, DamRect* pOut);
// Tiles of the open dataset meeting the rectangle; at most nCapacity listed.
[[nodiscard]] S32 GetTilesInRect(const DamRect* pRect, S32 nMode, S32* pnList, S32 nCapacity);
// 1 with the height and water depth (1/8 metre, exaggerated) when the
// point's tile is loaded; 0 otherwise. pnTile may be null.
[[nodiscard]] S32 GetZValue(double dX, double dY, S32 nMode, damFixed* pZ, damFixed* pDepth, S32* pnTile);

// 1 when the tile is loaded (also when it already was); 0 when it cannot be.
S32 LoadTile(S32 nTile);
S32 ReleaseTile(S32 nTile);
// Loaded tiles (tests).
[[nodiscard]] S32 DAM_nLoadedTiles();

// TRUE with the map's size when the loaded tile has that map.
[[nodiscard]] BOOLEAN GetTextureInfo(S32 nTile, S32 nType, DamTextureInfo* pInfo);
// TRUE when the index links the tile's map to a photo: its name and the
// rectangle in it. pcName gets DAM_LINK_NAME_SIZE bytes.
[[nodiscard]] BOOLEAN GetTextureLink(S32 nTile, S32 nType, char* pcName, S32* pnLeft, S32* pnTop, S32* pnWidth,
                                     S32* pnHeight);
// Reads the map into the texture's image; it must have the map's size.
[[nodiscard]] S32 ReadTexture(S32 nTile, S32 nType, DamTexture* pTexture);
// The loaded tile's triangle list (three vertices a triangle, counter-clockwise
// seen from above) with 16.16 texture coordinates, at most nCapacity
// vertices (the grid thinned until it fits); 0 when none.
[[nodiscard]] S32 RefineTileMesh_Fix(S32 nTile, DF_Point3d* pVerts, void* pvNone, S32* pnTexCoords, S32 nCapacity);

// The view-dependent refinement's camera; the stand-in's mesh is regular, so
// only the exaggeration changes what it gives.
void BeginNewRefinement();
void SetVerticalExageration(float f);
void SetScreenError(float fPixels);
void SetFieldOfViewParams(float fHorizontal, float fVertical, S32 nScreenWidth);
void SetCameraPos(float fX, float fY, float fHeight);
void SetCameraViewDirection(float fX, float fY, float fZ);
