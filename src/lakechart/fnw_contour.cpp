// Contour tracing on the depth image; see the header. A walk holds no tile
// across a fetch: the pick tile is fetched anew for every walk, and the
// current tile is made the most recently used at every step so the fetches
// of its neighbours never evict it.
#include "lakechart/fnw_contour.h"

#include <array>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "lakechart/cl_malloc.h"
#include "lakechart/fnw_card.h"
#include "lakechart/fnw_depth.h"
#include "lakechart/fnw_request.h"
#include "lakechart/fnw_trackgeom.h"

namespace {

constexpr S32 RING1 = 8;

constexpr std::array<FNW_POINT, FNW_RING_CANDIDATES> aRings() {
  std::array<FNW_POINT, FNW_RING_CANDIDATES> a{};
  const FNW_POINT ring1[RING1] = {{-1, 0}, {0, 1}, {1, 0}, {0, -1}, {-1, 1}, {1, 1}, {1, -1}, {-1, -1}};
  S32 n = 0;
  for (const FNW_POINT& p : ring1) a[n++] = p;
  for (S32 r = 2; r <= FNW_RING_MAX; ++r) {
    for (S32 y = 0; y <= r; ++y) a[n++] = {-r, y};       // up the left column
    for (S32 x = -r + 1; x <= r; ++x) a[n++] = {x, r};   // along the top row
    for (S32 y = r - 1; y >= -r; --y) a[n++] = {r, y};   // down the right column
    for (S32 x = r - 1; x >= -r; --x) a[n++] = {x, -r};  // back along the bottom row
    for (S32 y = -r + 1; y <= -1; ++y) a[n++] = {-r, y};  // up the left column again
  }
  return a;
}

constexpr std::array<FNW_POINT, FNW_RING_CANDIDATES> s_aRings = aRings();
static_assert(s_aRings[RING1].x == -2 && s_aRings[RING1].y == 0, "ring 2 starts left");
static_assert(s_aRings[FNW_RING_CANDIDATES - 1].x == -5 && s_aRings[FNW_RING_CANDIDATES - 1].y == -1);

CL_BOOL s_bIncomplete = FALSE;

bool bInside(const FNW_TILE* p, S32 x, S32 y) { return x >= 0 && y >= 0 && x < p->s32TileWidth && y < p->s32TileHeight; }

U8& u8Pixel(const FNW_TILE* p, S32 x, S32 y) { return p->pu8Pixels[static_cast<size_t>(y) * p->s32TileWidth + x]; }

FNW_BOUNDS sBounds(const FNW_TILE* p) { return FNW_BOUNDS{p->s32MinX, p->s32MinY, p->s32MaxX, p->s32MaxY}; }

void vAddCrossing(FtcRequest* r, FNW_POINT p) {
  if (r->crossingPoints == nullptr || r->crossingCount >= r->crossingCapacity) return;
  r->crossingPoints[r->crossingCount++] = p;
}

FNW_TILE* pFetch(FtcRequest* r, S32 s32Cell) {
  S32 s32Error = 0;
  return GetFnwImageTileFromScaleAndID(r->layer, s32Cell, r, &s32Error, TRUE);
}

S32& rStepCount(FtcRequest* r, S32 dir) { return dir == 1 ? r->stepCount1 : r->stepCount2; }
FNW_POINT* pSteps(FtcRequest* r, S32 dir) { return dir == 1 ? r->firstSteps1 : r->firstSteps2; }
S32* pCells(FtcRequest* r, S32 dir) { return dir == 1 ? r->firstCells1 : r->firstCells2; }
U8* pColours(FtcRequest* r, S32 dir) { return dir == 1 ? r->firstColors1 : r->firstColors2; }

bool bPickOrRetrace(S32 s) { return s == FTC_STATE_PICK || (s >= 5 && s <= 8); }

// What one walk is asked to do and what it found.
struct WALK {
  S32 s32Direction;
  S32 s32StopAt = -1;     // the step at which a loop's walk stops
  S32 s32QuarterAt = -1;  // the step whose position is a loop's quarter point
  bool bQuarter = false;
  FNW_POINT sQuarter{};
  S32 s32Steps = 0;  // steps made
  FNW_POINT sLast{};
  S32 s32LastCell = -1;
  bool bLastValid = false;
};

// One walk from the pick pixel.
void vWalk(FtcRequest* r, WALK* w) {
  FNW_TILE* pTile = pFetch(r, r->pickCell);
  if (pTile == nullptr) return;
  S32 s32Index = FnwContourIndex(pTile, r);
  FNW_POINT px{r->pickColumn, r->pickRow};
  const S32 s32Slot = w->s32Direction == 2 ? 1 : 0;
  vAddCrossing(r, FnwTilePixelWorldRounded(pTile, px.x, px.y));
  const bool bTrace = r->state == FTC_STATE_TRACE;
  const S32 s32Unchecked = bTrace ? FnwTraceCheckInterval(r->spacing, GridDefs[r->layer].dResolution) + 1 : 0;
  const double dMaxLength = r->maxPoints * r->spacing;
  double dLength = 0.0;
  S32 s32Wait = s32Unchecked;
  // Back at its start after having left it, a walk has gone round a loop:
  // it ends there even when a tile behind it was decoded afresh.
  const CL_DPOINT sStart = FnwTilePixelWorld(pTile, px.x, px.y);
  const double dPixel = (static_cast<double>(pTile->s32MaxX) - pTile->s32MinX) / pTile->s32TileWidth;
  bool bLeft = false;
  for (S32 k = 0; k < FNW_WALK_MAX_STEPS; ++k) {
    w->s32Steps = k + 1;
    w->sLast = px;
    w->s32LastCell = pTile->s32Cell;
    w->bLastValid = true;
    if (bInside(pTile, px.x, px.y)) u8Pixel(pTile, px.x, px.y) = static_cast<U8>(pTile->as32Spare[s32Slot]);
    SetSurroundingPixels(px.x, px.y, pTile, r, FALSE, s32Slot, s32Index);
    if (k == w->s32QuarterAt) {
      w->bQuarter = true;
      w->sQuarter = FnwTilePixelWorldRounded(pTile, px.x, px.y);
    }
    if (bPickOrRetrace(r->state) && k < FTC_FIRST_STEPS) {
      pSteps(r, w->s32Direction)[k] = px;
      pCells(r, w->s32Direction)[k] = pTile->s32Cell;
      pColours(r, w->s32Direction)[k] = static_cast<U8>(s32Index);
      rStepCount(r, w->s32Direction) = k + 1;
      if (k == FTC_FIRST_STEPS - 1) {
        (w->s32Direction == 1 ? r->dirPoint1 : r->dirPoint2) = FnwTilePixelWorld(pTile, px.x, px.y);
        if (r->state != FTC_STATE_PICK) break;
      }
    }
    if (k == w->s32StopAt) {
      if (r->state == FTC_STATE_PICK) r->loopMeetPoint = FnwTilePixelWorldRounded(pTile, px.x, px.y);
      break;
    }
    if (bTrace && k > 0) {
      if (s32Wait > 0) {
        --s32Wait;
      } else {
        const CL_DPOINT p = FnwTilePixelWorld(pTile, px.x, px.y);
        const double d = distpd(p, r->linePoints[r->lineCount - 1]);
        if (d >= r->spacing) {
          r->linePoints[r->lineCount++] = p;
          dLength += d;
          s32Wait = s32Unchecked;
          if (r->lineCount >= r->maxPoints || (dMaxLength > 1.0 && dLength >= dMaxLength)) {
            vAddCrossing(r, FnwTilePixelWorldRounded(pTile, px.x, px.y));
            break;
          }
        }
      }
    }
    if (dPixel > 0.0) {
      const CL_DPOINT p = FnwTilePixelWorld(pTile, px.x, px.y);
      const double dAway = (std::fabs(p.x - sStart.x) + std::fabs(p.y - sStart.y)) / dPixel;
      if (dAway > 2 * FNW_LOOP_PIXELS) bLeft = true;
      if (bLeft && dAway <= FNW_LOOP_PIXELS) break;
    }
    if (!GetNextDepthPixel(&px, &pTile, r, k + 1, TRUE, &s32Index)) break;
  }
}

// The walk ended near the start: |dx| + |dy| in the last tile's pixels.
bool bClosedLoop(FtcRequest* r, const WALK& w) {
  if (w.s32Steps < 2 || !w.bLastValid) return false;
  FNW_TILE* pTile = GetTileFromBuffer(r->layer, w.s32LastCell);
  if (pTile == nullptr) pTile = pFetch(r, w.s32LastCell);
  if (pTile == nullptr) return false;
  S32 x = 0, y = 0;
  WorldPointToTilePoint(r->startPoint.x, r->startPoint.y, sBounds(pTile), pTile->s32TileWidth, pTile->s32TileHeight,
                        &x, &y);
  return std::abs(w.sLast.x - x) + std::abs(w.sLast.y - y) <= FNW_LOOP_PIXELS;
}

CL_BOOL bWalkBoth(FtcRequest* r);

}  // namespace

FtcRequest* PivoraCreateSelectionImage = nullptr;

const FNW_POINT* FnwRingOffsets() { return s_aRings.data(); }

S32 FnwContourIndex(const FNW_TILE* pTile, const FtcRequest* pRequest) {
  if (pTile == nullptr || pRequest == nullptr) return FNW_NO_CONTOUR_INDEX;
  const S32 i = GetPaletteIndexForColor(pRequest->pickCode, pTile);
  return i >= 0 ? i : FNW_NO_CONTOUR_INDEX;
}

CL_DPOINT FnwTilePixelWorld(const FNW_TILE* pTile, S32 s32X, S32 s32Y) {
  CL_DPOINT p;
  TilePointToWorldPoint2(s32X, s32Y, sBounds(pTile), pTile->s32TileWidth, pTile->s32TileHeight, &p.x, &p.y);
  return p;
}

FNW_POINT FnwTilePixelWorldRounded(const FNW_TILE* pTile, S32 s32X, S32 s32Y) {
  return DPOINTtoCL_POINT(FnwTilePixelWorld(pTile, s32X, s32Y));
}

CL_BOOL GoToNextPoint(FNW_POINT* pCurrent, FNW_POINT* pCandidate, FNW_TILE** ppTile, FtcRequest* r, CL_BOOL bCross,
                      S32* ps32Index) {
  FNW_TILE* pTile = *ppTile;
  if (bInside(pTile, pCandidate->x, pCandidate->y)) {
    return u8Pixel(pTile, pCandidate->x, pCandidate->y) == *ps32Index ? TRUE : FALSE;
  }
  if (!bCross || r == nullptr) return FALSE;
  if (r->state == FTC_STATE_PICK) {
    const FNW_POINT w = FnwTilePixelWorldRounded(pTile, pCandidate->x, pCandidate->y);
    if (!PointInBound(w.x, w.y, CorvaneImageBounds)) return FALSE;
  }
  // Room for the pair of border pixels first: a full list ends the walk at
  // the border rather than losing where it crossed.
  if (r->crossingPoints == nullptr || r->crossingCount >= r->crossingCapacity - 1) return FALSE;
  S32 x = pCandidate->x, y = pCandidate->y;
  FNW_TILE* pNext = pTile;
  if (!GetAdjoiningTile(&x, &y, &pNext, r)) return FALSE;
  const S32 s32Index = FnwContourIndex(pNext, r);
  if (s32Index == FNW_NO_CONTOUR_INDEX || u8Pixel(pNext, x, y) != s32Index) return FALSE;
  vAddCrossing(r, FnwTilePixelWorldRounded(pTile, pCurrent->x, pCurrent->y));
  vAddCrossing(r, FnwTilePixelWorldRounded(pNext, x, y));
  *ppTile = pNext;
  *pCandidate = FNW_POINT{x, y};
  *ps32Index = s32Index;
  return TRUE;
}

CL_BOOL GetNextDepthPixel(FNW_POINT* pPixel, FNW_TILE** ppTile, FtcRequest* r, S32 s32Step, CL_BOOL bCross,
                          S32* ps32Index) {
  FNW_TILE* pTile = *ppTile;
  if (pTile == nullptr) return FALSE;
  if (r != nullptr && r->state == FTC_STATE_TRACE && (r->direction == 1 || r->direction == 2) &&
      s32Step < rStepCount(r, r->direction) && s32Step < FTC_FIRST_STEPS) {
    const S32 s32Cell = pCells(r, r->direction)[s32Step];
    if (s32Cell != pTile->s32Cell) {
      if (!bCross) return FALSE;
      FNW_TILE* pNext = pFetch(r, s32Cell);
      if (pNext == nullptr) return FALSE;
      *ppTile = pNext;
    }
    *pPixel = pSteps(r, r->direction)[s32Step];
    *ps32Index = pColours(r, r->direction)[s32Step];
    return TRUE;
  }
  // The current tile becomes the most recently used of the tile list.
  if (r != nullptr) (void)GetTileFromBuffer(pTile->s32Grid, pTile->s32Cell);
  FNW_POINT sCurrent = *pPixel;
  for (const FNW_POINT& d : s_aRings) {
    FNW_POINT c{sCurrent.x + d.x, sCurrent.y + d.y};
    FNW_TILE* pAt = pTile;
    S32 s32Index = *ps32Index;
    if (GoToNextPoint(&sCurrent, &c, &pAt, r, bCross, &s32Index)) {
      *pPixel = c;
      *ppTile = pAt;
      *ps32Index = s32Index;
      return TRUE;
    }
  }
  if (bCross) s_bIncomplete = TRUE;
  return FALSE;
}

S32 FnwTraceCheckInterval(double dSpacing, double dLayerScale) {
  if (dLayerScale <= 0.0) return 0;
  return FnwClampS32(dSpacing / dLayerScale) / 3;
}

CL_BOOL FnwTraceSetUp(FtcRequest* r) {
  if (r->linePoints != nullptr) cl_free(r->linePoints);
  r->lineCount = 0;
  r->linePoints = nullptr;
  if (r->maxPoints <= 0) return FALSE;
  r->linePoints = static_cast<CL_DPOINT*>(cl_malloc(r->maxPoints * static_cast<S32>(sizeof(CL_DPOINT))));
  if (r->linePoints == nullptr) return FALSE;
  r->linePoints[0] = r->startPoint;
  r->lineCount = 1;
  r->loopHalfIndex = 0;
  return TRUE;
}

CL_BOOL FnwWalkContour(FtcRequest* r) {
  s_bIncomplete = FALSE;
  if (r == nullptr || r->layer < 0 || r->layer >= NumGrids) return FALSE;
  ClearPivoraTileBuffer();
  const CL_BOOL b = bWalkBoth(r);
  // Painted tiles never serve a depth query or the next pass.
  ClearPivoraTileBuffer();
  return b;
}

namespace {

CL_BOOL bWalkBoth(FtcRequest* r) {
  FNW_TILE* pPick = pFetch(r, r->pickCell);
  if (pPick == nullptr || !bInside(pPick, r->pickColumn, r->pickRow)) return FALSE;
  const S32 s32Index = FnwContourIndex(pPick, r);
  if (s32Index == FNW_NO_CONTOUR_INDEX || u8Pixel(pPick, r->pickColumn, r->pickRow) != s32Index) return FALSE;
  r->startPoint = FnwTilePixelWorld(pPick, r->pickColumn, r->pickRow);
  if (r->state == FTC_STATE_TRACE) {
    if (r->linePoints == nullptr || r->lineCount < 1) return FALSE;
    r->linePoints[0] = r->startPoint;
    WALK w{r->direction == 2 ? 2 : 1};
    vWalk(r, &w);
    if (r->lineCount > 2) {
      r->resumePoint = r->linePoints[r->lineCount - 1];
      r->aheadPoint = r->linePoints[r->lineCount - 2];
    }
    r->continuous = distpd(r->linePoints[r->lineCount - 1], r->startPoint) < 2.0 * r->spacing ? TRUE : FALSE;
    return TRUE;
  }
  WALK w1{1};
  vWalk(r, &w1);
  S32 h = -1;
  WALK w1again{1};
  if (r->state == FTC_STATE_PICK && bClosedLoop(r, w1)) {
    // Walk the first half of the loop again on clean tiles; the second
    // direction then takes the other half.
    r->crossingCount = 0;
    ClearPivoraTileBuffer();
    h = w1.s32Steps / 2;
    w1again.s32StopAt = h;
    w1again.s32QuarterAt = h / 2;
    vWalk(r, &w1again);
  }
  if (w1again.bQuarter) vAddCrossing(r, w1again.sQuarter);
  r->loopHalfIndex = r->crossingCount;
  WALK w2{2};
  if (h >= 0) w2.s32QuarterAt = h / 2;
  vWalk(r, &w2);
  if (w2.bQuarter) vAddCrossing(r, w2.sQuarter);
  if (h >= 0 && r->crossingCount > 0) vAddCrossing(r, r->crossingPoints[0]);
  r->busy = 0;
  return TRUE;
}

}  // namespace

CL_BOOL FnwWalkIncomplete() { return s_bIncomplete; }

void ProcessPivoraCrossingPoints(FtcRequest* r, FNW_TILE* pTile) {
  if (r == nullptr || pTile == nullptr || pTile->pu8Pixels == nullptr) return;
  if (r->state == FTC_STATE_HIGHLIGHT && !r->highlightOn) return;
  for (S32 s = 0; s < 2; ++s) {
    const S32 e = pTile->as32Spare[s];
    if (e >= 0 && e < 256) std::memcpy(pTile->au8Palette[e], s == 0 ? r->color1 : r->color2, 4);
  }
  // While a command walks, the walk paints what it follows and ends back
  // at its start; following anchors into its fresh tiles would close the
  // way ahead of it.
  if (r->state != FTC_STATE_SELECTION && r->state != FTC_STATE_HIGHLIGHT) return;
  const S32 s32Index = FnwContourIndex(pTile, r);
  if (s32Index == FNW_NO_CONTOUR_INDEX || r->crossingPoints == nullptr || r->crossingCount <= 0) return;
  const S32 W = pTile->s32TileWidth, H = pTile->s32TileHeight;
  // Wide lines are drawn into a copy, so the widening never feeds the
  // following of the contour; a trace draws thin lines.
  const bool bWide = r->wideLines && r->state != FTC_STATE_TRACE;
  U8* pu8Draw = pTile->pu8Pixels;
  if (bWide) {
    pu8Draw = static_cast<U8*>(cl_malloc(W * H));
    if (pu8Draw == nullptr) return;
    std::memcpy(pu8Draw, pTile->pu8Pixels, static_cast<size_t>(W) * H);
  }
  const FNW_POINT sSize{W, H};
  const FNW_BOUNDS b = sBounds(pTile);
  const auto bToPixel = [&](FNW_POINT w, FNW_POINT* p) {
    if (!PointInBound(w.x, w.y, b)) return false;
    WorldPointToTilePoint(w.x, w.y, b, W, H, &p->x, &p->y);
    return bInside(pTile, p->x, p->y);
  };
  const U8 u8Slot1 = static_cast<U8>(pTile->as32Spare[0]);
  FNW_POINT px;
  for (const S32 j : {S32{0}, r->crossingCount - 1}) {
    if (bToPixel(r->crossingPoints[j], &px)) SetWidePoint(pu8Draw, px.x, px.y, u8Slot1, sSize, 2);
  }
  const bool bShown = r->state == FTC_STATE_SELECTION;
  FNW_POINT sStop{-1, -1};
  if (bShown) {
    if (bToPixel(r->loopMeetPoint, &px)) SetWidePoint(pu8Draw, px.x, px.y, u8Slot1, sSize, 1);
    if (r->loopHalfIndex > 0 && r->loopHalfIndex < r->crossingCount) {
      (void)bToPixel(r->crossingPoints[r->loopHalfIndex], &sStop);
    }
  }
  S32 s32Run = 0;
  for (S32 j = 0; j < r->crossingCount - 1; ++j) {
    if (!bToPixel(r->crossingPoints[j], &px)) continue;
    const S32 s32Slot = bShown && r->loopHalfIndex > 0 && j >= r->loopHalfIndex ? 1 : 0;
    const U8 u8Paint = static_cast<U8>(pTile->as32Spare[s32Slot]);
    S32 s32At = s32Index;
    FNW_TILE* pAt = pTile;
    // Each step paints a contour pixel of the tile, so the following ends.
    for (S32 k = 0; k < W * H; ++k) {
      // The anchor itself may have been rounded off the line.
      if (u8Pixel(pTile, px.x, px.y) == s32At) u8Pixel(pTile, px.x, px.y) = u8Paint;
      if (bWide) {
        pu8Draw[static_cast<size_t>(px.y) * W + px.x] = u8Paint;
        if (s32Slot == 0 || !r->dashed || (s32Run & 8) != 0) SetWidePoint(pu8Draw, px.x, px.y, u8Paint, sSize, 1);
        ++s32Run;
      }
      SetSurroundingPixels(px.x, px.y, pTile, nullptr, FALSE, s32Slot, s32Index);
      if (!GetNextDepthPixel(&px, &pAt, nullptr, k + 1, FALSE, &s32At)) break;
      if (px.x == sStop.x && px.y == sStop.y) break;
    }
  }
  if (bWide) {
    std::memcpy(pTile->pu8Pixels, pu8Draw, static_cast<size_t>(W) * H);
    cl_free(pu8Draw);
  }
}
