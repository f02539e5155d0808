// Depth texts of tile pixels and the pixel helpers of contour following.
// A depth symbol's entry (blue 254 or 255) names an area code of the symbol
// depth list: {shallow, 0} is a contour line, {shallow, deep} the area
// between two contours.
#include "lakechart/fnw_depth.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lakechart/cl_fs.h"
#include "lakechart/cl_malloc.h"
#include "lakechart/fnw_card.h"
#include "lakechart/fnw_colors.h"
#include "lakechart/fnw_objects.h"
#include "lakechart/fnw_objtext.h"
#include "lakechart/fnw_request.h"

namespace {

constexpr double DEPTH_SAMPLING_SCALE = 1.0;  // metres per pixel sought for depths
constexpr S32 NO_CONTOUR = 255;               // the contour index of a tile without the pick's colour

bool bInside(S32 x, S32 y, const FNW_TILE* p) {
  return x >= 0 && y >= 0 && x < p->s32TileWidth && y < p->s32TileHeight;
}

U8& u8PixelAt(const FNW_TILE* p, S32 x, S32 y) { return p->pu8Pixels[static_cast<size_t>(y) * p->s32TileWidth + x]; }

bool bSame3(const U8* a, const U8* b) { return a[0] == b[0] && a[1] == b[1] && a[2] == b[2]; }

// Resolution markers and their display colours carry no depth.
bool bResolutionColour(const U8* p) {
  return bSame3(p, StandardResColorIn.data()) || bSame3(p, CalveraColorIn.data()) ||
         bSame3(p, g_sFnwTuning.au8StandardResColor) || bSame3(p, g_sFnwTuning.au8CalveraColor);
}

// The square ring at distance r round a point, as offsets: r = 1 gives the
// eight neighbours.
template <typename FN>
void vForRing(S32 r, FN&& fn) {
  for (S32 dy = -r; dy <= r; ++dy) {
    for (S32 dx = -r; dx <= r; ++dx) {
      if (std::max(std::abs(dx), std::abs(dy)) == r) fn(dx, dy);
    }
  }
}

S32 s32ContourIndexOf(const FNW_TILE* p, const FtcRequest* pRequest) {
  if (pRequest == nullptr) return NO_CONTOUR;
  const S32 i = GetPaletteIndexForColor(pRequest->pickCode, p);
  return i >= 0 ? i : NO_CONTOUR;
}

}  // namespace

S32 GetTileElevAtPoint(S32 s32X, S32 s32Y, const FNW_TILE* pTile, U8 au8Entry[4], char* pcText) {
  if (pcText != nullptr) pcText[0] = '\0';
  if (pTile == nullptr || !bInside(s32X, s32Y, pTile)) return FNW_ELEV_NONE;
  const U8* pEntry = pTile->au8Palette[u8PixelAt(pTile, s32X, s32Y)];
  if (au8Entry != nullptr) memcpy(au8Entry, pEntry, 4);
  char acText[FNW_DEPTH_TEXT_SIZE];
  S32 s32Symbol = 0, d1 = 0, d2 = 0;
  S32 s32Result = FNW_ELEV_AREA;
  if (FnwIsDepthSymbol(pEntry, &s32Symbol) && FnwSymbolDepths(s32Symbol, &d1, &d2)) {
    const char* pcTag = !GetReadTiming() ? "" : pEntry[0] == 254 ? "(SR)" : "(QM)";
    const S64 s64Shallow = std::max<S64>(0, S64{d1} + DepthOffset);
    const S64 s64Deep = std::max<S64>(0, S64{d2} + DepthOffset);
    if (d2 == 0) {
      snprintf(acText, sizeof acText, "%lld feet %s", static_cast<long long>(s64Shallow), pcTag);
      s32Result = FNW_ELEV_CONTOUR;
    } else if (s64Shallow != s64Deep) {
      snprintf(acText, sizeof acText, "%lld to %lld feet %s", static_cast<long long>(s64Shallow),
               static_cast<long long>(s64Deep), pcTag);
    } else {
      snprintf(acText, sizeof acText, "%lld feet %s", static_cast<long long>(s64Shallow), pcTag);
    }
  } else if (bResolutionColour(pEntry)) {
    return FNW_ELEV_NONE;
  } else {
    snprintf(acText, sizeof acText, "%d", FNW_NO_DEPTH_VALUE);
  }
  if (pcText != nullptr) memcpy(pcText, acText, sizeof acText);
  return s32Result;
}

CL_BOOL FnwIsContourPixel(S32 s32X, S32 s32Y, const FNW_TILE* pTile) {
  if (!bInside(s32X, s32Y, pTile)) return FALSE;
  S32 s32Symbol = 0, d1 = 0, d2 = 0;
  const U8* pEntry = pTile->au8Palette[u8PixelAt(pTile, s32X, s32Y)];
  return FnwIsDepthSymbol(pEntry, &s32Symbol) && FnwSymbolDepths(s32Symbol, &d1, &d2) && d2 == 0 ? TRUE : FALSE;
}

double GetDepthAtPoint(S32 s32Easting, S32 s32Northing) {
  // The usable grid nearest 1 m per pixel, among the first at or below it and
  // the usable one before; the finest usable grid when none is that fine.
  double dResolution = -1.0;
  S32 s32Before = -1;
  for (S32 i = 0; i < NumGrids; ++i) {
    if (!GridDefsValid[i]) continue;
    const double d = GridDefs[i].dResolution;
    if (d <= DEPTH_SAMPLING_SCALE) {
      if (i == 0) {
        dResolution = DEPTH_SAMPLING_SCALE;
      } else if (s32Before < 0) {
        dResolution = d;
      } else {
        const double dPrev = GridDefs[s32Before].dResolution;
        dResolution = DEPTH_SAMPLING_SCALE - d <= dPrev - DEPTH_SAMPLING_SCALE ? d : dPrev;
      }
      break;
    }
    s32Before = i;
    dResolution = d;
  }
  if (dResolution <= 0.0) return 0.0;
  const S32 h = static_cast<S32>(std::lround(dResolution));
  const FNW_BOUNDS sSaved = CorvaneImageBounds;
  CorvaneImageBounds = FNW_BOUNDS{s32Easting - 1 - h, s32Northing - 1 - h, s32Easting + 1 + h, s32Northing + 1 + h};
  double dDepth = 0.0;
  ObjectTextEnumerator* pEnum = nullptr;
  if (FnwBeginEnumObjectsText(s32Easting, s32Northing, h, dResolution, &pEnum)) {
    char acText[FNW_DEPTH_TEXT_SIZE];
    if (FnwEnumNextObjectText(pEnum, acText, sizeof acText - 1) &&
        (pEnum->pickState == FNW_PICK_EXACT || pEnum->pickState == FNW_PICK_TEXT)) {
      long lA = 0, lB = 0;
      const int n = sscanf(acText, "%ld to %ld", &lA, &lB);
      dDepth = n == 2 ? (static_cast<double>(lA) + lB) / 2.0 : n == 1 ? static_cast<double>(lA) : 0.0;
    }
    FnwEndEnumObjectsText(pEnum);
  }
  CorvaneImageBounds = sSaved;
  return dDepth;
}

S32 GetPaletteIndexForColor(const U8* pu8Colour, const FNW_TILE* pTile) {
  if (pu8Colour == nullptr || pTile == nullptr) return -1;
  const S32 n = std::clamp(pTile->s32PaletteInUse, 0, 256);
  for (S32 i = 0; i < n; ++i) {
    if (bSame3(pTile->au8Palette[i], pu8Colour)) return i;
  }
  return -1;
}

CL_BOOL IsPixelValue(S32 s32X, S32 s32Y, U8 u8Value, const FNW_TILE* pTile) {
  return pTile != nullptr && bInside(s32X, s32Y, pTile) && u8PixelAt(pTile, s32X, s32Y) == u8Value ? TRUE : FALSE;
}

void SetWidePoint(U8* pu8Pixels, S32 s32X, S32 s32Y, U8 u8Value, FNW_POINT sSize, S32 s32Level) {
  if (pu8Pixels == nullptr) return;
  const auto vSet = [&](S32 dx, S32 dy) {
    const S64 x = S64{s32X} + dx, y = S64{s32Y} + dy;
    if (x >= 0 && y >= 0 && x < sSize.x && y < sSize.y) pu8Pixels[y * sSize.x + x] = u8Value;
  };
  vSet(0, 0);
  vForRing(1, vSet);
  for (S32 r = 2; r <= 4 && s32Level >= r; ++r) vForRing(r, vSet);
}

CL_BOOL GetAdjoiningTile(S32* ps32X, S32* ps32Y, FNW_TILE** ppTile, FtcRequest* pRequest) {
  const FNW_TILE* p = *ppTile;
  if (p == nullptr || bInside(*ps32X, *ps32Y, p) || p->s32Grid < 0 || p->s32Grid >= NumGrids) return FALSE;
  const FNW_GRID_DEF& g = GridDefs[p->s32Grid];
  if (g.s32Cols <= 0) return FALSE;
  S32 x = *ps32X, y = *ps32Y;
  S32 s32Col = p->s32Cell % g.s32Cols, s32Row = p->s32Cell / g.s32Cols;
  if (x < 0) {
    x += p->s32TileWidth;
    --s32Col;
  } else if (x >= p->s32TileWidth) {
    x -= p->s32TileWidth;
    ++s32Col;
  }
  if (y < 0) {
    y += p->s32TileHeight;
    --s32Row;
  } else if (y >= p->s32TileHeight) {
    y -= p->s32TileHeight;
    ++s32Row;
  }
  // Only the next cell across each edge, and never round the grid's edge
  // into the other end of a row.
  if (!bInside(x, y, p) || s32Col < 0 || s32Col >= g.s32Cols || s32Row < 0 || s32Row >= g.s32Rows) return FALSE;
  const S32 s32Cell = s32Col + s32Row * g.s32Cols;
  if (s32Cell == p->s32Cell) return FALSE;
  S32 s32Error = 0;
  FNW_TILE* pNext = GetFnwImageTileFromScaleAndID(p->s32Grid, s32Cell, pRequest, &s32Error, TRUE);
  if (pNext == nullptr) return FALSE;
  *ps32X = x;
  *ps32Y = y;
  *ppTile = pNext;
  return TRUE;
}

void SetSurroundingPixels(S32 s32X, S32 s32Y, FNW_TILE* pTile, FtcRequest* pRequest, CL_BOOL bRing2, S32 s32Slot,
                          S32 s32ContourIndex) {
  if (pTile == nullptr || s32Slot < 0 || s32Slot > 1) return;
  // Made the most recently used, a cached current tile stays in the cache
  // while the (at most three) adjoining tiles are fetched.
  (void)GetTileFromBuffer(pTile->s32Grid, pTile->s32Cell);
  const auto vMark = [&](S32 dx, S32 dy) {
    S32 x = s32X + dx, y = s32Y + dy;
    if (bInside(x, y, pTile)) {
      U8& u8 = u8PixelAt(pTile, x, y);
      if (u8 == s32ContourIndex) u8 = static_cast<U8>(pTile->as32Spare[s32Slot]);
      return;
    }
    if (pRequest == nullptr) return;
    FNW_TILE* pNext = pTile;
    if (!GetAdjoiningTile(&x, &y, &pNext, pRequest)) return;
    U8& u8 = u8PixelAt(pNext, x, y);
    if (u8 == s32ContourIndexOf(pNext, pRequest)) u8 = static_cast<U8>(pNext->as32Spare[s32Slot]);
  };
  vForRing(1, vMark);
  if (bRing2) vForRing(2, vMark);
}

void FixTopAndRightEdge(FNW_TILE* pTile, FtcRequest* pRequest, U8 v, U8 w) {
  if (pTile == nullptr || pRequest == nullptr || pTile->s32Grid < 0 || pTile->s32Grid >= NumGrids) return;
  if (pRequest->state != FTC_STATE_PICK && pRequest->state != FTC_STATE_TRACE) return;
  const FNW_GRID_DEF& g = GridDefs[pTile->s32Grid];
  if (g.s32Cols <= 0) return;
  const S32 s32Col = pTile->s32Cell % g.s32Cols, s32Row = pTile->s32Cell / g.s32Cols;
  const S32 W = pTile->s32TileWidth, H = pTile->s32TileHeight;
  // The neighbour is fetched without the request: its own selection would
  // fix its edges in turn.
  const auto pFetch = [&](S32 s32Cell) -> FNW_TILE* {
    S32 s32Error = 0;
    FNW_TILE* p = GetFnwImageTileFromScaleAndID(pTile->s32Grid, s32Cell, nullptr, &s32Error, FALSE);
    if (p != nullptr && (p->s32TileWidth != W || p->s32TileHeight != H)) {
      cl_free(p);
      return nullptr;
    }
    return p;
  };
  if (s32Row + 1 < g.s32Rows) {
    if (FNW_TILE* pNorth = pFetch(pTile->s32Cell + g.s32Cols)) {
      const S32 s32Sel = s32ContourIndexOf(pNorth, pRequest);
      for (S32 x = 1; x + 1 < W; ++x) {
        if (u8PixelAt(pTile, x, H - 1) == v && u8PixelAt(pTile, x - 1, H - 1) == v &&
            u8PixelAt(pTile, x + 1, H - 1) == v && u8PixelAt(pNorth, x, 0) == s32Sel) {
          u8PixelAt(pTile, x, H - 1) = w;
        }
      }
      cl_free(pNorth);
    }
  }
  if (s32Col + 1 < g.s32Cols) {
    if (FNW_TILE* pEast = pFetch(pTile->s32Cell + 1)) {
      const S32 s32Sel = s32ContourIndexOf(pEast, pRequest);
      for (S32 y = 1; y + 1 < H; ++y) {
        if (u8PixelAt(pTile, W - 1, y) == v && u8PixelAt(pTile, W - 1, y - 1) == v &&
            u8PixelAt(pTile, W - 1, y + 1) == v && u8PixelAt(pEast, 0, y) == s32Sel) {
          u8PixelAt(pTile, W - 1, y) = w;
        }
      }
      cl_free(pEast);
    }
  }
}
