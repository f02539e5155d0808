// Object texts at a position and contour depth texts.
//
// The first step of an object-text enumeration decides what follows: at a
// lake-level scale (grid index below MaxDepthLayer) the answer is the most
// populous lake name near the position and nothing after it; otherwise the
// depth under the position (the nearest exact contour depth in a square
// round it, else the area's text) and then the texts of the symbols nearby.
//
// Contour-text file (mnctextA.bin), the object-file frame with 12-byte
// records, e.g. the label "15" near the middle of its cell:
//   00 00 31 00 | E8 03 88 13 | 0E 00 84 03    position 0, '1', x 1,000,
//                                              y 5,000 (from the north edge),
//                                              font 14, angle 90.0 degrees
//   01 00 35 00 | B0 04 88 13 | 0E 00 84 03    position 1, '5', x 1,200
// A record of position 0 starts a label; a '!' record right before the label
// ends marks it to be drawn without the nearby-label filter.
#include "lakechart/fnw_objtext.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstring>

#include "lakechart/cl_fs.h"
#include "lakechart/cl_malloc.h"
#include "lakechart/fnw_card.h"
#include "lakechart/fnw_depth.h"
#include "lakechart/fnw_render.h"
#include "lakechart/fnw_testreset.h"
#include "runtime/l_testreset.h"

FILE* FidIndexCT = nullptr;
S32 nTextInImage = 0;
FNW_LABEL_SPOT* TextInImageBuffer = nullptr;
CL_BOOL DoFilter = TRUE;

namespace {

constexpr double NO_PICK = 1e9;
constexpr S32 FNW_MAX_RADIUS = 1 << 30;

FNW_OBJECT_TRAILER s_sCTextTrailer;  // its grid id replaced by the grid's index
U8 s_u8CTextLetter = 0;
double s_dCTextScale = 0.0;

S32 s32Clamp64(S64 s64) { return s64 > INT_MAX ? INT_MAX : s64 < INT_MIN ? INT_MIN : static_cast<S32>(s64); }

S32 s32Radius(double dRadius) {
  const double d = dRadius + 0.5;
  return d > 0 ? static_cast<S32>(std::min<double>(d, FNW_MAX_RADIUS)) : 0;
}

S32 s32SearchPixels(double dRadius, double dMetersPerPixel) {
  if (!(dMetersPerPixel > 0.0) || !(dRadius > 0.0)) return 0;
  return static_cast<S32>(std::min<double>(dRadius / dMetersPerPixel, FNW_MAX_SEARCH_PIXELS));
}

void vCopyCut(char* pcOut, const char* pcText, S32 s32Length, S32 s32Max) {
  const S32 n = std::clamp(std::min(s32Length, s32Max), 0, INT_MAX);
  memcpy(pcOut, pcText, static_cast<size_t>(n));
  pcOut[n] = '\0';
}

// The best exact depth of the search so far.
struct PICK {
  double dDistance = NO_PICK;
  bool bFallback = false;
  char acText[FNW_DEPTH_TEXT_SIZE] = "";
  char acFallback[FNW_DEPTH_TEXT_SIZE] = "";
};

void vTake(ObjectTextEnumerator* h, PICK* pPick, const FNW_TILE* p, S32 u, S32 v, S32 s32Distance) {
  pPick->dDistance = s32Distance;
  (void)GetTileElevAtPoint(u, v, p, h->pickCode, pPick->acText);
  double dE = 0.0, dN = 0.0;
  TilePointToWorldPoint2(u, v, FNW_BOUNDS{p->s32MinX, p->s32MinY, p->s32MaxX, p->s32MaxY}, p->s32TileWidth,
                         p->s32TileHeight, &dE, &dN);
  h->pickLayer = p->s32Grid;
  h->pickX = static_cast<S32>(std::round(dE));
  h->pickY = static_cast<S32>(std::round(dN));
  h->pickCell = p->s32Cell;
  h->pickColumn = u;
  h->pickRow = v;
}

// The pixel of the position in one tile, and the exact depths in the square
// round it, nearest (city-block) first, column u + k before u - k, row v + j
// before v - j; the centre's own row and column are not searched.
void vSearchTile(ObjectTextEnumerator* h, PICK* pPick, const FNW_TILE* p) {
  const double dSpanX = static_cast<double>(p->s32MaxX) - p->s32MinX;
  const double dSpanY = static_cast<double>(p->s32MaxY) - p->s32MinY;
  if (dSpanX <= 0 || dSpanY <= 0) return;
  const double dU = std::trunc((h->x - static_cast<double>(p->s32MinX)) * p->s32TileWidth / dSpanX);
  const double dV = std::trunc((h->y - static_cast<double>(p->s32MinY)) * p->s32TileHeight / dSpanY);
  const S32 s32Half = h->pixels / 2;
  // Positions whose square misses the tile.
  if (dU < -s32Half || dV < -s32Half || dU >= p->s32TileWidth + s32Half || dV >= p->s32TileHeight + s32Half) return;
  const S32 u = static_cast<S32>(dU), v = static_cast<S32>(dV);
  char acText[FNW_DEPTH_TEXT_SIZE];
  U8 au8Entry[4];
  const S32 s32Centre = GetTileElevAtPoint(u, v, p, au8Entry, acText);
  if (s32Centre == FNW_ELEV_CONTOUR) {
    vTake(h, pPick, p, u, v, 0);
    return;
  }
  if (s32Centre == FNW_ELEV_AREA) {
    memcpy(pPick->acFallback, acText, sizeof acText);
    pPick->bFallback = true;
  }
  for (S32 k = 1; k < s32Half && k + 1 < pPick->dDistance; ++k) {
    for (const S32 s32Col : {u + k, u - k}) {
      if (s32Col < 0 || s32Col >= p->s32TileWidth) continue;
      for (S32 j = 1; j < s32Half && k + j < pPick->dDistance; ++j) {
        if (v + j >= p->s32TileHeight && v - j < 0) break;
        for (const S32 s32Row : {v + j, v - j}) {
          if (FnwIsContourPixel(s32Col, s32Row, p)) {
            vTake(h, pPick, p, s32Col, s32Row, k + j);
            break;
          }
        }
      }
    }
  }
}

// The depth under the position on the tiles of a layer, sub-file by sub-file.
void vSearchDepth(ObjectTextEnumerator* h, S32 s32Layer, PICK* pPick) {
  const S32 s32Side = static_cast<S32>(std::clamp<double>(std::trunc(h->radius), 1, FNW_MAX_SEARCH_PIXELS));
  const double dScale = GridDefs[s32Layer].dResolution;
  for (S32 s32Letter = FNW_FIRST_SUBFILE; s32Letter <= MaxSubFileID && pPick->dDistance > 0; ++s32Letter) {
    U8 u8Letter = static_cast<U8>(s32Letter);
    if (!ImageBoundsInFileBounds(s32Layer, &u8Letter)) {
      s32Letter = u8Letter;
      continue;
    }
    if (GetFnwImageInit(s32Side, s32Side, h->x, h->y, dScale, s32Layer, u8Letter, nullptr, nullptr)) {
      while (pPick->dDistance > 0) {
        FNW_TILE* p = GetFnwImageTile();
        if (p == nullptr) break;
        vSearchTile(h, pPick, p);
        cl_free(p);
      }
    }
    GetFnwImageTerminate();
  }
}

// The most populous lake name with a text round the position.
bool bLakeName(ObjectTextEnumerator* h, char* pcBuffer, S32 s32Max) {
  h->bNames = TRUE;
  if (!FnwBeginEnumObjects(h->x, h->y, h->radius, h->metresPerPixel, FNW_KIND_LAKE, &h->pObjects)) return false;
  MapObject* pBest = nullptr;
  MapObject* p = nullptr;
  while (FnwEnumNextName(h->pObjects, &p)) {
    if (p->textLength > 0 && (pBest == nullptr || p->population > pBest->population)) {
      if (pBest != nullptr) cl_free(pBest);
      pBest = p;
    } else {
      cl_free(p);
    }
  }
  if (pBest == nullptr) return false;
  vCopyCut(pcBuffer, pBest->text, pBest->textLength, s32Max);
  cl_free(pBest);
  return true;
}

bool bNextObjectText(ObjectTextEnumerator* h, char* pcBuffer, S32 s32Max) {
  if (h->bNames || h->pObjects == nullptr) return false;
  MapObject* p = nullptr;
  if (!FnwEnumNextObject(h->pObjects, &p)) return false;
  if (p->textLength > 0) {
    vCopyCut(pcBuffer, p->text, p->textLength, s32Max);
  } else {
    (void)FnwGetObjectNameFromID(p->symbol, pcBuffer, std::min(s32Max, INT_MAX - 1) + 1);
  }
  cl_free(p);
  return true;
}

bool bFirstStep(ObjectTextEnumerator* h, char* pcBuffer, S32 s32Max) {
  h->firstCall = FALSE;
  h->pickState = FNW_PICK_NONE;
  MinPopulation = 0;
  if (NumGrids <= 0) return false;
  S32 s32Layer = NumGrids - 1;
  for (S32 i = 0; i < NumGrids; ++i) {
    if (GridDefs[i].dResolution <= h->metresPerPixel) {
      s32Layer = i;
      break;
    }
  }
  // A zoom that is not known: the square is counted in the layer's pixels.
  if (!(h->metresPerPixel > 0.0)) h->pixels = s32SearchPixels(h->radius, GridDefs[s32Layer].dResolution);
  if (s32Layer < MaxDepthLayer) return bLakeName(h, pcBuffer, s32Max);
  PICK sPick;
  vSearchDepth(h, s32Layer, &sPick);
  (void)FnwBeginEnumObjects(h->x, h->y, h->radius, h->metresPerPixel, FNW_KIND_NAVAID, &h->pObjects);
  if (sPick.dDistance < NO_PICK) {
    h->pickState = FNW_PICK_EXACT;
    vCopyCut(pcBuffer, sPick.acText, static_cast<S32>(strlen(sPick.acText)), s32Max);
    return true;
  }
  if (sPick.bFallback) {
    h->pickState = FNW_PICK_TEXT;
    vCopyCut(pcBuffer, sPick.acFallback, static_cast<S32>(strlen(sPick.acFallback)), s32Max);
    return true;
  }
  // No depth here: the objects nearby are the first texts.
  return bNextObjectText(h, pcBuffer, s32Max);
}

}  // namespace

CL_BOOL FnwBeginEnumObjectsText(S32 s32X, S32 s32Y, double dRadius, double dMetersPerPixel,
                                ObjectTextEnumerator** ppHandle) {
  if (ppHandle == nullptr) return FALSE;
  *ppHandle = nullptr;
  const S64 d = s32Radius(dRadius);
  CorvaneImageBounds = FNW_BOUNDS{s32Clamp64(s32X - d - 1), s32Clamp64(s32Y - d - 1), s32Clamp64(s32X + d + 1),
                                  s32Clamp64(s32Y + d + 1)};
  auto* h = static_cast<ObjectTextEnumerator*>(cl_malloc(sizeof(ObjectTextEnumerator)));
  if (h == nullptr) return FALSE;
  memset(h, 0, sizeof *h);
  h->x = s32X;
  h->y = s32Y;
  h->radius = dRadius > 0.0 ? std::min<double>(dRadius, FNW_MAX_RADIUS) : 0.0;
  h->metresPerPixel = dMetersPerPixel;
  h->pixels = s32SearchPixels(h->radius, dMetersPerPixel);
  h->firstCall = TRUE;
  WantExtendedText = TRUE;
  *ppHandle = h;
  return TRUE;
}

CL_BOOL FnwEnumNextObjectText(ObjectTextEnumerator* h, char* pcBuffer, S32 s32MaxChars) {
  if (h == nullptr || pcBuffer == nullptr || s32MaxChars < 0) return FALSE;
  pcBuffer[0] = '\0';
  const bool bText = h->firstCall ? bFirstStep(h, pcBuffer, s32MaxChars) : bNextObjectText(h, pcBuffer, s32MaxChars);
  if (!bText) pcBuffer[0] = '\0';
  return bText ? TRUE : FALSE;
}

void FnwEndEnumObjectsText(ObjectTextEnumerator* h) {
  if (h == nullptr) return;
  if (h->pObjects != nullptr) FnwEndEnumObjects(h->pObjects);
  cl_free(h);
}

CL_BOOL ClBeginEnumObjectsText(ClInstanceHandle hInstance, double dLatitude, double dLongitude, double dRadius,
                               double dMetersPerPixel, ObjectTextEnumerator** ppHandle) {
  if (ppHandle != nullptr) *ppHandle = nullptr;
  S32 s32X = 0, s32Y = 0;
  if (hInstance == nullptr || !GeoToBitmapCoord(dLatitude, dLongitude, UTMZone, &s32X, &s32Y)) return FALSE;
  return FnwBeginEnumObjectsText(s32X, s32Y, dRadius, dMetersPerPixel, ppHandle);
}

CL_BOOL ClEnumNextObjectText(ObjectTextEnumerator* pHandle, char* pcBuffer, S32 s32Capacity) {
  if (s32Capacity < 1) return FALSE;
  return FnwEnumNextObjectText(pHandle, pcBuffer, s32Capacity - 1);
}

void ClEndEnumObjectsText(ObjectTextEnumerator* pHandle) { FnwEndEnumObjectsText(pHandle); }

CL_BOOL GetFnwCTextInit(S32 s32Width, S32 s32Height, S32 s32CentreX, S32 s32CentreY, double dMetersPerPixel,
                        FNW_CELL_WALK* pWalk, U8 u8Letter) {
  FnwSetImageGeometry(s32Width, s32Height, s32CentreX, s32CentreY, dMetersPerPixel);
  GetFnwCTextTerminate();
  FnwCellWalkBegin(pWalk, -1, FNW_BOUNDS{});
  char acName[32];
  snprintf(acName, sizeof acName, "ctext%c.bin", u8Letter);
  char acPath[FNW_PATH_SIZE];
  if (!FnwCardFilePath(acPath, sizeof acPath, acName, TRUE)) return FALSE;
  FidIndexCT = db_fopen2(acPath, "rb");
  const S32 s32Grid = FidIndexCT != nullptr && FnwReadObjectTrailer(FidIndexCT, &s_sCTextTrailer)
                          ? FnwGridIndexOfId(s_sCTextTrailer.s32Grid)
                          : -1;
  if (s32Grid < 0) {
    GetFnwCTextTerminate();
    return FALSE;
  }
  s_sCTextTrailer.s32Grid = s32Grid;
  s_u8CTextLetter = u8Letter;
  s_dCTextScale = dMetersPerPixel;
  SetGridVals(s32Grid);
  FnwSetDepthFilters(dMetersPerPixel);
  const double dW = std::trunc(dMetersPerPixel * (s32Width / 2)), dH = std::trunc(dMetersPerPixel * (s32Height / 2));
  const S64 w = std::isfinite(dW) ? static_cast<S64>(std::clamp(dW, 0.0, 2e9)) : 0;
  const S64 h = std::isfinite(dH) ? static_cast<S64>(std::clamp(dH, 0.0, 2e9)) : 0;
  CorvaneImageBounds = FNW_BOUNDS{s32Clamp64(s32CentreX - w - 1), s32Clamp64(s32CentreY - h - 1),
                                  s32Clamp64(s32CentreX + w + 1), s32Clamp64(s32CentreY + h + 1)};
  FnwCellWalkBegin(pWalk, s32Grid, CorvaneImageBounds);
  nTextInImage = 0;
  TextInImageBuffer =
      static_cast<FNW_LABEL_SPOT*>(cl_malloc(static_cast<S32>(sizeof(FNW_LABEL_SPOT)) * FNW_MAX_LABELS_IN_IMAGE));
  return TRUE;
}

ContourTextBlock* GetFnwCTextTile(FNW_CELL_WALK* pWalk) {
  if (FidIndexCT == nullptr || pWalk == nullptr || pWalk->s32Grid != s_sCTextTrailer.s32Grid) return nullptr;
  SetGridVals(s_sCTextTrailer.s32Grid);
  FnwSetDepthFilters(s_dCTextScale);
  S32 s32Cell = -1, s32Length = 0;
  if (FnwNextPresentCell(
          pWalk, FidIndexCT,
          FNW_TRAILER{0, 0, s_sCTextTrailer.s32Entries, s_sCTextTrailer.s32Levels, s_sCTextTrailer.s32Root, 0},
          &s32Cell, &s32Length) != FNW_CELL_STEP::CELL) {
    FnwCellWalkStop(pWalk);
    return nullptr;
  }
  CL_BOOL bDamaged = FALSE;
  S32 s32Count = 0;
  auto* p = static_cast<ContourTextBlock*>(FnwReadCellData(
      FidIndexCT, s32Length, FNW_CTEXT_RECORD_SIZE, static_cast<S32>(sizeof(ContourTextBlock)), &s32Count, &bDamaged));
  if (p == nullptr) {
    FnwCellWalkStop(pWalk);
    return nullptr;
  }
  *p = ContourTextBlock{s32Cell,
                        s_u8CTextLetter,
                        s32Count,
                        FNW_POINT{pWalk->s32Col, pWalk->s32Row},
                        FnwCellWalkBounds(pWalk, s32Cell),
                        reinterpret_cast<U8*>(p + 1)};
  return p;
}

void GetFnwCTextTerminate() {
  if (FidIndexCT != nullptr) db_fclose(FidIndexCT);
  FidIndexCT = nullptr;
  if (TextInImageBuffer != nullptr) cl_free(TextInImageBuffer);
  TextInImageBuffer = nullptr;
  nTextInImage = 0;
}

CL_BOOL FilterNearbyText(S32 s32Depth, S32 s32X, S32 s32Y) {
  if (!DoFilter) return FALSE;
  if (!PointInBound(s32X, s32Y, CorvaneImageBounds)) return TRUE;
  const S32 n = TextInImageBuffer != nullptr ? std::clamp(nTextInImage, 0, FNW_MAX_LABELS_IN_IMAGE) : 0;
  for (S32 i = 0; i < n; ++i) {
    const FNW_LABEL_SPOT& s = TextInImageBuffer[i];
    const S64 s64Distance = std::abs(S64{s32Y} - s.y) + std::abs(S64{s32X} - s.x);
    if (s64Distance < (s32Depth == s.depth ? SameDepthFilter : DiffDepthFilter)) return TRUE;
  }
  // A full list lets further labels through unrecorded.
  if (TextInImageBuffer == nullptr || n >= FNW_MAX_LABELS_IN_IMAGE) return FALSE;
  TextInImageBuffer[n] = FNW_LABEL_SPOT{s32X, s32Y, s32Depth};
  nTextInImage = n + 1;
  return FALSE;
}

CL_BOOL TilePointOnScreen(S32 s32X, S32 s32Y, const FNW_TILE* pTile) {
  if (pTile == nullptr || pTile->s32TileWidth <= 0 || pTile->s32TileHeight <= 0) return FALSE;
  const double x = pTile->s32MinX + (static_cast<double>(pTile->s32MaxX) - pTile->s32MinX) * s32X / pTile->s32TileWidth;
  const double y =
      pTile->s32MinY + (static_cast<double>(pTile->s32MaxY) - pTile->s32MinY) * s32Y / pTile->s32TileHeight;
  const FNW_BOUNDS& b = CorvaneImageBounds;
  return x >= b.s32MinX && x <= b.s32MaxX && y >= b.s32MinY && y <= b.s32MaxY ? TRUE : FALSE;
}

void AddCTextTileToBuffer(ContourTextBlock*) {}
ContourTextBlock* GetCTextTileFromBuffer(S32, U8) { return nullptr; }

void FnwDrawContourTextBlock(const ContourTextBlock* pBlock, FNW_DEPTH_LABEL_FN pfnDraw, void* pvContext) {
  if (pBlock == nullptr || pfnDraw == nullptr) return;
  struct LABEL {
    char acDigits[FNW_LABEL_CHARS + 1];
    S32 n = 0;
    S64 s64SumX = 0, s64SumY = 0, s64SumAngle = 0;
    bool bOverflow = false;  // a fifth character: the label is damaged
  } sLabel;
  bool bNoFilter = false;
  S32 s32Size = 0;
  const FNW_BOUNDS& b = pBlock->bounds;
  const auto vComplete = [&]() {
    if (sLabel.n > 0 && !sLabel.bOverflow) {
      sLabel.acDigits[sLabel.n] = '\0';
      const S32 s32AvgX = static_cast<S32>(sLabel.s64SumX / sLabel.n);
      const S32 s32AvgY = static_cast<S32>(sLabel.s64SumY / sLabel.n);
      const S32 x = FnwCellFractionToWorld(b.s32MinX, b.s32MaxX - b.s32MinX, s32AvgX);
      const S32 y = FnwCellFractionToWorld(b.s32MinY, b.s32MaxY - b.s32MinY, 10000 - s32AvgY);
      pfnDraw(pvContext, sLabel.acDigits, sLabel.n, x, y, static_cast<S32>(sLabel.s64SumAngle / sLabel.n), s32Size,
              bNoFilter ? TRUE : FALSE);
    }
    sLabel = LABEL{};
  };
  for (S32 i = 0; i < pBlock->s32Count; ++i) {
    FNW_CTEXT_REC r;
    DecodeTextRec(&r, pBlock->pu8Records + static_cast<size_t>(i) * FNW_CTEXT_RECORD_SIZE);
    if (r.s16Position == 0 && (sLabel.n > 0 || sLabel.bOverflow)) vComplete();
    s32Size = r.s16FontSize;
    if (r.u8Char == '!') {
      bNoFilter = true;
      continue;
    }
    bNoFilter = false;
    if (sLabel.n == FNW_LABEL_CHARS || sLabel.bOverflow) {
      sLabel.bOverflow = true;
      continue;
    }
    sLabel.acDigits[sLabel.n++] = static_cast<char>(r.u8Char);
    sLabel.s64SumX += r.s16X;
    sLabel.s64SumY += r.s16Y;
    sLabel.s64SumAngle += r.s16Angle;
  }
  vComplete();
}

void FnwObjTextClose() { GetFnwCTextTerminate(); }

void FNW_OBJTEXT_vTestReset() {
  FidIndexCT = nullptr;
  TextInImageBuffer = nullptr;
  nTextInImage = 0;
  DoFilter = TRUE;
  s_u8CTextLetter = 0;
  s_dCTextScale = 0.0;
}
TEST_RESET(TEST_RESET_LAKECHART - 4, FNW_OBJTEXT_vTestReset);
