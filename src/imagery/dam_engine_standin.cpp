// STAND-IN terrain engine; see the header. A descriptor as written for a
// dataset of 8 x 8 tiles of 4096 m at (1000000, 6000000):
//   54 44 44 53  01 00  08 00  08 00  00 00  00 10 00 00  40 42 0F 00  80 8D 5B 00
//   "TDDS"       ver    cols   rows   pad    tile 4096    origin x     origin y
// A texture-link entry (40 bytes): tile S32, type S32, name 17 bytes (NUL
// padded), 3 bytes padding, left, top, width, height S32 (only the first
// three of the four after the name are read as the rectangle with width =
// height). Loaded tiles keep their grids in the working memory given at
// set-up, one fixed slot each; maps are read from the tile file on demand.
#include "imagery/dam_engine_standin.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <cstdio>
#include <cstring>

#include "runtime/l_testreset.h"

namespace {

constexpr char DDS_MAGIC[4] = {'T', 'D', 'D', 'S'};
constexpr char TILE_MAGIC[4] = {'T', 'T', 'I', 'L'};
constexpr char D2T_MAGIC[4] = {'T', 'D', '2', 'T'};
constexpr S32 MAX_LINKS = 4 * DAM_MAX_TILES;
constexpr S32 MAX_SLOTS = 128;
constexpr double HALF_WORLD = 20038300.0;

U16 u16At(const U8* p) { return static_cast<U16>(p[0] | (p[1] << 8)); }
U32 u32At(const U8* p) { return U32{p[0]} | (U32{p[1]} << 8) | (U32{p[2]} << 16) | (U32{p[3]} << 24); }
S32 s32At(const U8* p) { return static_cast<S32>(u32At(p)); }
void vPut16(U8* p, U16 v) {
  p[0] = static_cast<U8>(v);
  p[1] = static_cast<U8>(v >> 8);
}
void vPut32(U8* p, U32 v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<U8>(v >> (8 * i));
}

// One loaded tile: its number, grid size, maps and the grid's heights and
// depths (in the slot's share of the working memory).
struct SLOT {
  S32 nTile;  // -1 free
  DAM_TILE_HEADER h;
  S32* ps32Z;
  S32* ps32Depth;
};

struct ENGINE {
  U8* pu8Work = nullptr;
  S32 nSlots = 0;
  SLOT aSlots[MAX_SLOTS]{};
  bool bOpen = false;
  DAM_DESCRIPTOR dds{};
  char acPath[DAM_PATH_SIZE] = "";
  float fExaggeration = 1.0f;
  // The texture-link index, read whole when opened.
  DAM_LINK* pLinks = nullptr;
  S32 nLinks = 0;
};
ENGINE s_E;

// A height or depth times the vertical exaggeration, held to the fixed
// type's range (a stored sample may be anything).
damFixed zExaggerated(S32 s32) {
  const double d = static_cast<double>(s32) * s_E.fExaggeration;
  constexpr double LO = std::numeric_limits<damFixed>::min(), HI = std::numeric_limits<damFixed>::max();
  return static_cast<damFixed>(d < LO ? LO : (d > HI ? HI : d));
}
// The index lives here (the stand-in's own static memory).
DAM_LINK s_aLinks[MAX_LINKS];

void vCloseAll() {
  for (S32 i = 0; i < s_E.nSlots; ++i) s_E.aSlots[i].nTile = -1;
  s_E.bOpen = false;
  s_E.dds = DAM_DESCRIPTOR{};
}

void vResetForTest() {
  s_E = ENGINE{};
}
TEST_RESET(TEST_RESET_UI, vResetForTest);

// Reads at most nMax bytes of the file's start; the count read, -1 when it
// cannot be opened.
long nReadStart(const char* pcPath, U8* pu8, size_t nMax) {
  std::FILE* pf = std::fopen(pcPath, "rb");
  if (pf == nullptr) return -1;
  const size_t n = std::fread(pu8, 1, nMax, pf);
  (void)std::fclose(pf);
  return static_cast<long>(n);
}

bool bReadDescriptor(const char* pcPath, DAM_DESCRIPTOR* pOut) {
  if (pcPath == nullptr) return false;
  U8 au8[DAM_DDS_SIZE];
  const long n = nReadStart(pcPath, au8, sizeof au8);
  return n >= 0 && DAM_bDecodeDescriptor(au8, static_cast<size_t>(n), pOut);
}

double dTile() { return static_cast<double>(s_E.dds.u32TileMM); }

// A point made dataset-relative.
void vRelative(double* pdX, double* pdY, S32 nMode) {
  if (nMode != DAM_ABSOLUTE) return;
  double x = *pdX - s_E.dds.s32OriginX;
  if (x > HALF_WORLD) x -= 2 * HALF_WORLD;
  if (x < -HALF_WORLD) x += 2 * HALF_WORLD;
  *pdX = x;
  *pdY -= s_E.dds.s32OriginY;
}

bool bTileExists(S32 nTile) {
  return s_E.bOpen && nTile >= 0 && nTile < S32{s_E.dds.u16Columns} * s_E.dds.u16Rows;
}

SLOT* pSlot(S32 nTile) {
  for (S32 i = 0; i < s_E.nSlots; ++i)
    if (s_E.aSlots[i].nTile == nTile && nTile >= 0) return &s_E.aSlots[i];
  return nullptr;
}

// The tile file's path; FALSE when it does not fit.
bool bTilePath(S32 nTile, char* pc, size_t n) {
  const int k = std::snprintf(pc, n, "%sT%05d.TTL", s_E.acPath, static_cast<int>(nTile));
  return k > 0 && static_cast<size_t>(k) < n;
}

size_t nGridBytes(const DAM_TILE_HEADER& h) { return size_t{h.u16Grid} * h.u16Grid * 4u; }

}  // namespace

// ---- records ----

BOOLEAN DAM_bDecodeDescriptor(const U8* pu8, size_t nBytes, DAM_DESCRIPTOR* pOut) {
  if (pu8 == nullptr || pOut == nullptr || nBytes < DAM_DDS_SIZE) return FALSE;
  if (std::memcmp(pu8, DDS_MAGIC, 4) != 0) return FALSE;
  DAM_DESCRIPTOR d{u16At(pu8 + 4), u16At(pu8 + 6), u16At(pu8 + 8), u32At(pu8 + 12), s32At(pu8 + 16), s32At(pu8 + 20)};
  if (d.u16Version != 1 || d.u16Columns == 0 || d.u16Rows == 0) return FALSE;
  if (S64{d.u16Columns} * d.u16Rows > DAM_MAX_TILES) return FALSE;
  if (d.u32TileMM < 256 || d.u32TileMM > 65536) return FALSE;
  // The whole dataset lies on the Mercator plane.
  const double east = static_cast<double>(d.s32OriginX) + static_cast<double>(d.u16Columns) * d.u32TileMM;
  const double north = static_cast<double>(d.s32OriginY) + static_cast<double>(d.u16Rows) * d.u32TileMM;
  if (d.s32OriginX < -HALF_WORLD || east > HALF_WORLD) return FALSE;
  if (d.s32OriginY < -15433198.0 || north > 15433198.0) return FALSE;
  *pOut = d;
  return TRUE;
}

void DAM_vEncodeDescriptor(const DAM_DESCRIPTOR* pIn, U8* pu8Out) {
  std::memcpy(pu8Out, DDS_MAGIC, 4);
  vPut16(pu8Out + 4, pIn->u16Version);
  vPut16(pu8Out + 6, pIn->u16Columns);
  vPut16(pu8Out + 8, pIn->u16Rows);
  vPut16(pu8Out + 10, 0);
  vPut32(pu8Out + 12, pIn->u32TileMM);
  vPut32(pu8Out + 16, static_cast<U32>(pIn->s32OriginX));
  vPut32(pu8Out + 20, static_cast<U32>(pIn->s32OriginY));
}

BOOLEAN DAM_bDecodeTileHeader(const U8* pu8, size_t nBytes, DAM_TILE_HEADER* pOut) {
  if (pu8 == nullptr || pOut == nullptr || nBytes < DAM_TILE_HEADER_SIZE) return FALSE;
  if (std::memcmp(pu8, TILE_MAGIC, 4) != 0) return FALSE;
  DAM_TILE_HEADER h{u16At(pu8 + 4), u16At(pu8 + 6), u16At(pu8 + 8), u16At(pu8 + 10), u32At(pu8 + 12)};
  if (h.u16Version != 1 || h.u16Grid < 2 || h.u16Grid > DAM_MAX_GRID) return FALSE;
  if (h.u16HeightMap > DAM_MAX_MAP || h.u16ShadeMap > DAM_MAX_MAP) return FALSE;
  *pOut = h;
  return TRUE;
}

void DAM_vEncodeTileHeader(const DAM_TILE_HEADER* pIn, U8* pu8Out) {
  std::memcpy(pu8Out, TILE_MAGIC, 4);
  vPut16(pu8Out + 4, pIn->u16Version);
  vPut16(pu8Out + 6, pIn->u16Grid);
  vPut16(pu8Out + 8, pIn->u16HeightMap);
  vPut16(pu8Out + 10, pIn->u16ShadeMap);
  vPut32(pu8Out + 12, pIn->u32Reserved);
}

BOOLEAN DAM_bDecodeLink(const U8* pu8, size_t nBytes, DAM_LINK* pOut) {
  if (pu8 == nullptr || pOut == nullptr || nBytes < DAM_D2T_ENTRY_SIZE) return FALSE;
  DAM_LINK l{};
  l.s32Tile = s32At(pu8);
  l.s32Type = s32At(pu8 + 4);
  std::memcpy(l.acName, pu8 + 8, DAM_LINK_NAME_SIZE);
  // A name that fills the field has no terminator: cut it to 16 characters.
  l.acName[DAM_LINK_NAME_SIZE - 1] = '\0';
  l.s32Left = s32At(pu8 + 28);
  l.s32Top = s32At(pu8 + 32);
  l.s32Width = s32At(pu8 + 36);
  l.s32Height = l.s32Width;
  if (l.s32Type != DAM_MAP_HEIGHT && l.s32Type != DAM_MAP_SHADE) return FALSE;
  *pOut = l;
  return TRUE;
}

void DAM_vEncodeLink(const DAM_LINK* pIn, U8* pu8Out) {
  std::memset(pu8Out, 0, DAM_D2T_ENTRY_SIZE);
  vPut32(pu8Out, static_cast<U32>(pIn->s32Tile));
  vPut32(pu8Out + 4, static_cast<U32>(pIn->s32Type));
  std::memcpy(pu8Out + 8, pIn->acName, strnlen(pIn->acName, DAM_LINK_NAME_SIZE - 1));
  vPut32(pu8Out + 28, static_cast<U32>(pIn->s32Left));
  vPut32(pu8Out + 32, static_cast<U32>(pIn->s32Top));
  vPut32(pu8Out + 36, static_cast<U32>(pIn->s32Width));
}

// ---- set-up ----

void InitDamLib(U32 u32WorkSize, void* pvWork, U32, U32, void*) {
  s_E = ENGINE{};
  s_E.pu8Work = static_cast<U8*>(pvWork);
  const size_t nSlotBytes = size_t{DAM_MAX_GRID} * DAM_MAX_GRID * 8u;
  s_E.nSlots = pvWork == nullptr ? 0 : static_cast<S32>(std::min<size_t>(u32WorkSize / nSlotBytes, MAX_SLOTS));
  for (S32 i = 0; i < s_E.nSlots; ++i) {
    SLOT& s = s_E.aSlots[i];
    s.nTile = -1;
    s.ps32Z = reinterpret_cast<S32*>(s_E.pu8Work + i * nSlotBytes);
    s.ps32Depth = s.ps32Z + DAM_MAX_GRID * DAM_MAX_GRID;
  }
}

void ShutDownDamLib() {
  vCloseAll();
  CloseTextureLinkFile();
  s_E.nSlots = 0;
  s_E.pu8Work = nullptr;
}

S32 OpenDataset(const char* pcDescriptor) {
  vCloseAll();
  DAM_DESCRIPTOR d{};
  if (!bReadDescriptor(pcDescriptor, &d)) return 0;
  // The data path is the descriptor's folder.
  const char* pcSlash = std::strrchr(pcDescriptor, '/');
  const size_t n = pcSlash == nullptr ? 0 : static_cast<size_t>(pcSlash - pcDescriptor + 1);
  if (n >= DAM_PATH_SIZE) return 0;
  std::memcpy(s_E.acPath, pcDescriptor, n);
  s_E.acPath[n] = '\0';
  s_E.dds = d;
  s_E.bOpen = true;
  return 1;
}

void CloseDataset() { vCloseAll(); }

S32 OpenTextureLinkFile(const char* pcPath) {
  CloseTextureLinkFile();
  if (pcPath == nullptr) return 0;
  std::FILE* pf = std::fopen(pcPath, "rb");
  if (pf == nullptr) return 0;
  U8 au8[DAM_D2T_ENTRY_SIZE];
  bool bOk = std::fread(au8, 1, DAM_D2T_HEADER_SIZE, pf) == DAM_D2T_HEADER_SIZE && std::memcmp(au8, D2T_MAGIC, 4) == 0;
  const U32 u32Count = bOk ? u32At(au8 + 4) : 0;
  bOk = bOk && u32Count <= static_cast<U32>(MAX_LINKS);
  S32 n = 0;
  for (U32 i = 0; bOk && i < u32Count; ++i) {
    // A short or broken entry ends the index: the entries before it serve.
    if (std::fread(au8, 1, sizeof au8, pf) != sizeof au8) break;
    if (DAM_bDecodeLink(au8, sizeof au8, &s_aLinks[n])) ++n;
  }
  (void)std::fclose(pf);
  if (!bOk) return 0;
  s_E.pLinks = s_aLinks;
  s_E.nLinks = n;
  return 1;
}

void CloseTextureLinkFile() {
  s_E.pLinks = nullptr;
  s_E.nLinks = 0;
}

BOOLEAN ReadDatasetExtents(const char* pcDescriptor, DamRect* pOut) {
  DAM_DESCRIPTOR d{};
  if (pOut == nullptr || !bReadDescriptor(pcDescriptor, &d)) return FALSE;
  pOut->west = d.s32OriginX;
  pOut->south = d.s32OriginY;
  pOut->east = static_cast<double>(d.s32OriginX) + static_cast<double>(d.u16Columns) * d.u32TileMM;
  pOut->north = static_cast<double>(d.s32OriginY) + static_cast<double>(d.u16Rows) * d.u32TileMM;
  return TRUE;
}

void GetDatasetOrigin(double* pdX, double* pdY) {
  if (pdX != nullptr) *pdX = s_E.dds.s32OriginX;
  if (pdY != nullptr) *pdY = s_E.dds.s32OriginY;
}

void GetDataPath(char* pcBuffer, size_t nSize) {
  if (pcBuffer == nullptr || nSize == 0) return;
  std::snprintf(pcBuffer, nSize, "%s", s_E.acPath);
}

void SetDataPath(const char* pcPath) {
  if (pcPath == nullptr || std::strlen(pcPath) >= DAM_PATH_SIZE) return;
  std::snprintf(s_E.acPath, sizeof s_E.acPath, "%s", pcPath);
}

// ---- tiles ----

S32 GetTileByPos(double dX, double dY, S32 nMode) {
  if (!s_E.bOpen) return -1;
  vRelative(&dX, &dY, nMode);
  const double c = std::floor(dX / dTile()), r = std::floor(dY / dTile());
  if (c < 0 || r < 0 || c >= s_E.dds.u16Columns || r >= s_E.dds.u16Rows) return -1;
  return static_cast<S32>(r) * s_E.dds.u16Columns + static_cast<S32>(c);
}

BOOLEAN GetTileExtents(S32 nTile, DamRect* pOut) {
  if (pOut == nullptr || !bTileExists(nTile)) return FALSE;
  const S32 c = nTile % s_E.dds.u16Columns, r = nTile / s_E.dds.u16Columns;
  pOut->west = c * dTile();
  pOut->east = (c + 1) * dTile();
  pOut->south = r * dTile();
  pOut->north = (r + 1) * dTile();
  return TRUE;
}

S32 GetTilesInRect(const DamRect* pRect, S32 nMode, S32* pnList, S32 nCapacity) {
  if (pRect == nullptr || !s_E.bOpen) return 0;
  double w = pRect->west, s = pRect->south, e = pRect->east, n = pRect->north;
  vRelative(&w, &s, nMode);
  vRelative(&e, &n, nMode);
  // Tiles whose inside meets the rectangle's.
  const S32 c0 = std::max(0, static_cast<S32>(std::floor(w / dTile())));
  const S32 r0 = std::max(0, static_cast<S32>(std::floor(s / dTile())));
  const S32 c1 = std::min<S32>(s_E.dds.u16Columns - 1, static_cast<S32>(std::ceil(e / dTile())) - 1);
  const S32 r1 = std::min<S32>(s_E.dds.u16Rows - 1, static_cast<S32>(std::ceil(n / dTile())) - 1);
  S32 nCount = 0;
  for (S32 r = r0; r <= r1; ++r) {
    for (S32 c = c0; c <= c1; ++c) {
      if (nCount < nCapacity && pnList != nullptr) pnList[nCount] = r * s_E.dds.u16Columns + c;
      ++nCount;
    }
  }
  return std::min(nCount, std::max(nCapacity, 0));
}

S32 LoadTile(S32 nTile) {
  if (!bTileExists(nTile)) return 0;
  if (pSlot(nTile) != nullptr) return 1;
  SLOT* pFree = nullptr;
  for (S32 i = 0; i < s_E.nSlots && pFree == nullptr; ++i)
    if (s_E.aSlots[i].nTile < 0) pFree = &s_E.aSlots[i];
  char acPath[DAM_PATH_SIZE + 16];
  if (pFree == nullptr || !bTilePath(nTile, acPath, sizeof acPath)) return 0;
  std::FILE* pf = std::fopen(acPath, "rb");
  if (pf == nullptr) return 0;
  U8 au8[DAM_TILE_HEADER_SIZE];
  DAM_TILE_HEADER h{};
  bool bOk = std::fread(au8, 1, sizeof au8, pf) == sizeof au8 && DAM_bDecodeTileHeader(au8, sizeof au8, &h);
  const size_t nGrid = bOk ? nGridBytes(h) : 0;
  bOk = bOk && std::fread(pFree->ps32Z, 1, nGrid, pf) == nGrid && std::fread(pFree->ps32Depth, 1, nGrid, pf) == nGrid;
  (void)std::fclose(pf);
  if (!bOk) return 0;
  // The grid as stored (little-endian) into native words.
  const size_t nWords = nGrid / 4;
  for (S32* p : {pFree->ps32Z, pFree->ps32Depth}) {
    for (size_t i = 0; i < nWords; ++i) p[i] = s32At(reinterpret_cast<const U8*>(p + i));
  }
  pFree->h = h;
  pFree->nTile = nTile;
  return 1;
}

S32 ReleaseTile(S32 nTile) {
  SLOT* p = pSlot(nTile);
  if (p == nullptr) return 0;
  p->nTile = -1;
  return 1;
}

S32 DAM_nLoadedTiles() {
  S32 n = 0;
  for (S32 i = 0; i < s_E.nSlots; ++i) n += s_E.aSlots[i].nTile >= 0 ? 1 : 0;
  return n;
}

S32 GetZValue(double dX, double dY, S32 nMode, damFixed* pZ, damFixed* pDepth, S32* pnTile) {
  const S32 nTile = GetTileByPos(dX, dY, nMode);
  if (pnTile != nullptr) *pnTile = nTile;
  const SLOT* p = pSlot(nTile);
  if (p == nullptr) return 0;
  vRelative(&dX, &dY, nMode);
  DamRect r{};
  (void)GetTileExtents(nTile, &r);
  // The nearest grid sample.
  const S32 g = p->h.u16Grid;
  const S32 i = std::clamp(static_cast<S32>(std::lround((dX - r.west) / dTile() * (g - 1))), 0, g - 1);
  const S32 j = std::clamp(static_cast<S32>(std::lround((dY - r.south) / dTile() * (g - 1))), 0, g - 1);
  if (pZ != nullptr) *pZ = zExaggerated(p->ps32Z[j * g + i]);
  if (pDepth != nullptr) *pDepth = zExaggerated(p->ps32Depth[j * g + i]);
  return 1;
}

// ---- maps ----

BOOLEAN GetTextureInfo(S32 nTile, S32 nType, DamTextureInfo* pInfo) {
  const SLOT* p = pSlot(nTile);
  if (p == nullptr || pInfo == nullptr || (nType != DAM_MAP_HEIGHT && nType != DAM_MAP_SHADE)) return FALSE;
  const S32 n = nType == DAM_MAP_HEIGHT ? p->h.u16HeightMap : p->h.u16ShadeMap;
  if (n == 0) return FALSE;
  *pInfo = DamTextureInfo{n, n, 1, 1};
  return TRUE;
}

BOOLEAN GetTextureLink(S32 nTile, S32 nType, char* pcName, S32* pnLeft, S32* pnTop, S32* pnWidth, S32* pnHeight) {
  for (S32 i = 0; i < s_E.nLinks; ++i) {
    const DAM_LINK& l = s_E.pLinks[i];
    if (l.s32Tile != nTile || l.s32Type != nType) continue;
    if (pcName != nullptr) std::memcpy(pcName, l.acName, DAM_LINK_NAME_SIZE);
    if (pnLeft != nullptr) *pnLeft = l.s32Left;
    if (pnTop != nullptr) *pnTop = l.s32Top;
    if (pnWidth != nullptr) *pnWidth = l.s32Width;
    if (pnHeight != nullptr) *pnHeight = l.s32Height;
    return TRUE;
  }
  return FALSE;
}

S32 ReadTexture(S32 nTile, S32 nType, DamTexture* pTexture) {
  DamTextureInfo info{};
  if (pTexture == nullptr || pTexture->image == nullptr || !GetTextureInfo(nTile, nType, &info)) return 0;
  if (pTexture->width != info.width || pTexture->height != info.height || pTexture->bytesPerPixel != 1) return 0;
  const SLOT* p = pSlot(nTile);
  const size_t nHeight = size_t{p->h.u16HeightMap} * p->h.u16HeightMap;
  const size_t nShade = size_t{p->h.u16ShadeMap} * p->h.u16ShadeMap;
  const long nOffset =
      static_cast<long>(DAM_TILE_HEADER_SIZE + 2 * nGridBytes(p->h) + (nType == DAM_MAP_SHADE ? nHeight : 0));
  const size_t nBytes = nType == DAM_MAP_SHADE ? nShade : nHeight;
  char acPath[DAM_PATH_SIZE + 16];
  if (!bTilePath(nTile, acPath, sizeof acPath)) return 0;
  std::FILE* pf = std::fopen(acPath, "rb");
  if (pf == nullptr) return 0;
  const bool bOk = std::fseek(pf, nOffset, SEEK_SET) == 0 && std::fread(pTexture->image, 1, nBytes, pf) == nBytes;
  (void)std::fclose(pf);
  return bOk ? 1 : 0;
}

// ---- mesh ----

S32 RefineTileMesh_Fix(S32 nTile, DF_Point3d* pVerts, void*, S32* pnTexCoords, S32 nCapacity) {
  const SLOT* p = pSlot(nTile);
  if (p == nullptr || pVerts == nullptr || pnTexCoords == nullptr) return 0;
  const S32 g = p->h.u16Grid;
  // Every step-th sample, the step doubled until the list fits.
  S32 nStep = 1;
  auto cells = [g](S32 s) { return (g - 1 + s - 1) / s; };
  while (nStep < g && S64{cells(nStep)} * cells(nStep) * 6 > nCapacity) nStep *= 2;
  if (S64{cells(nStep)} * cells(nStep) * 6 > nCapacity) return 0;
  DamRect r{};
  (void)GetTileExtents(nTile, &r);
  const double dCell = dTile() / (g - 1);
  S32 n = 0;
  auto put = [&](S32 i, S32 j) {
    pVerts[n].x = static_cast<damFixed>(std::lround((r.west + i * dCell) * 8.0));
    pVerts[n].y = static_cast<damFixed>(std::lround((r.south + j * dCell) * 8.0));
    pVerts[n].z = zExaggerated(p->ps32Z[j * g + i]);
    pnTexCoords[2 * n] = static_cast<S32>((S64{i} << 16) / (g - 1));
    pnTexCoords[2 * n + 1] = static_cast<S32>((S64{j} << 16) / (g - 1));
    ++n;
  };
  for (S32 j = 0; j < g - 1; j += nStep) {
    const S32 j1 = std::min(j + nStep, g - 1);
    for (S32 i = 0; i < g - 1; i += nStep) {
      const S32 i1 = std::min(i + nStep, g - 1);
      put(i, j), put(i1, j), put(i1, j1);
      put(i, j), put(i1, j1), put(i, j1);
    }
  }
  return n;
}

void BeginNewRefinement() {}
void SetVerticalExageration(float f) { s_E.fExaggeration = std::isfinite(f) && f > 0.0f ? f : 1.0f; }
void SetScreenError(float) {}
void SetFieldOfViewParams(float, float, S32) {}
void SetCameraPos(float, float, float) {}
void SetCameraViewDirection(float, float, float) {}
