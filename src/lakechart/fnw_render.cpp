// Rendering and the tile iteration. A render chooses its grid, then runs
// passes: the chosen grid, then coarser ones while a pass leaves pixels of
// the image uncovered (only down to grid 6: the coarse grids of a card are
// overviews). Every tile is decoded, its palette converted, stretched into
// the work image and freed before the next; only the open tile file and the
// walk position stay between tiles.
#include "lakechart/fnw_render.h"

#include <algorithm>
#include <cmath>

#include "lakechart/cl_fs.h"
#include "lakechart/cl_malloc.h"
#include "lakechart/cl_utm.h"
#include "lakechart/fnw_card.h"
#include "lakechart/fnw_cellwalk.h"
#include "lakechart/fnw_colors.h"
#include "lakechart/fnw_contour.h"
#include "lakechart/fnw_pivora.h"
#include "lakechart/fnw_testreset.h"
#include "runtime/l_testreset.h"

CL_BOOL DisplayContourText = FALSE;

namespace {

constexpr S32 COARSEST_PASS = 6;  // coarser passes go no further than this grid

// The tile iteration of one sub-file.
struct ITERATION {
  FILE* pFile;
  FNW_TRAILER trailer;
  S32 s32Grid;
  U8 u8Letter;
  FNW_CELL_WALK walk;
  FtcRequest* pRequest;
  CL_BOOL* pbDataError;
};

ITERATION s_Iter{};
S32 s_s32LastGrid = -1;          // grid of the last iteration: a change empties the read buffer
bool s_bLastHadRequest = false;  // the last pass drew a contour-following request

void vDataError() {
  if (s_Iter.pbDataError != nullptr) *s_Iter.pbDataError = TRUE;
}

// Pixels of a destination rectangle inside the image.
S64 s64CoveredBy(const FNW_TILE* p, S32 s32Width, S32 s32Height) {
  const S64 x0 = std::clamp<S64>(p->s32DestX, 0, s32Width);
  const S64 x1 = std::clamp<S64>(S64{p->s32DestX} + p->s32DestWidth, 0, s32Width);
  const S64 y0 = std::clamp<S64>(p->s32DestY, 0, s32Height);
  const S64 y1 = std::clamp<S64>(S64{p->s32DestY} + p->s32DestHeight, 0, s32Height);
  return (x1 - x0) * (y1 - y0);
}

// Contour lines kept at a scale: none above twice the limit, only every
// fourth depth unit above the limit.
S32 s32ContourLinesAt(S32 s32Wanted, double dScale) {
  const double dLimit = g_sFnwTuning.s32MaxContourLineScale;
  if (s32Wanted == 0 || dScale <= dLimit) return s32Wanted;
  return dScale > 2 * dLimit ? 0 : 5;
}

}  // namespace

S32 FnwGridForScale(double dScale) {
  if (NumGrids <= 0) return -1;
  if (NumGrids == 1) return 0;
  for (S32 i = 1; i < NumGrids; ++i) {
    if (GridDefs[i].dResolution <= dScale) return i;
  }
  return NumGrids - 1;
}

double AdjustToClosestScale(double dScale) {
  if (NumGrids <= 0 || dScale >= GridDefs[0].dResolution) return dScale;
  for (S32 i = 1; i < NumGrids; ++i) {
    const double dFine = GridDefs[i].dResolution, dCoarse = GridDefs[i - 1].dResolution;
    if (dFine <= dScale) return dScale - dFine <= dCoarse - dScale ? dFine : dCoarse;
  }
  return GridDefs[NumGrids - 1].dResolution;
}

double ClAdjustToClosestScale(double dScale) { return AdjustToClosestScale(dScale); }

S32 GetClosestScaleIndex(double dScale) {
  for (S32 i = 0; i < NumGrids; ++i) {
    if (GridDefs[i].dResolution <= dScale) return i;
  }
  return NumGrids > 0 ? NumGrids - 1 : 0;
}

CL_BOOL GeoToBitmapCoord(double dLatitude, double dLongitude, S32 s32Zone, S32* ps32Easting, S32* ps32Northing) {
  double dNorthing = 0.0, dEasting = 0.0;
  char acZone[CL_ZONE_TEXT_SIZE];
  if (!LLtoUTM(CL_WGS84, dLatitude, dLongitude, &dNorthing, &dEasting, s32Zone, acZone, UTMHemisphere)) return FALSE;
  if (!(std::fabs(dEasting) < 2e9) || !(std::fabs(dNorthing) < 2e9)) return FALSE;
  *ps32Easting = static_cast<S32>(dEasting);
  *ps32Northing = static_cast<S32>(dNorthing);
  return TRUE;
}

CL_BOOL GetFnwImageInit(S32 s32Width, S32 s32Height, S32 s32CentreEasting, S32 s32CentreNorthing, double dScale,
                        S32 s32Grid, U8 u8Letter, FtcRequest* pRequest, CL_BOOL* pbDataError) {
  GetFnwImageTerminate();
  FnwSetImageGeometry(s32Width, s32Height, s32CentreEasting, s32CentreNorthing, dScale);
  if (s32Grid < 0) s32Grid = FnwGridForScale(dScale);
  if (NumGrids > 1 && s32Grid < 1) s32Grid = 1;
  if (s32Grid < 0 || s32Grid >= NumGrids) return FALSE;
  if (s32Grid != s_s32LastGrid) {
    ClearReadBuffer(FALSE, -1);
    s_s32LastGrid = s32Grid;
  }
  SetGridVals(s32Grid);
  s_Iter.s32Grid = s32Grid;
  s_Iter.u8Letter = u8Letter;
  s_Iter.pRequest = pRequest;
  s_Iter.pbDataError = pbDataError;
  FnwCellWalkBegin(&s_Iter.walk, s32Grid, CorvaneImageBounds);
  char acName[32];
  snprintf(acName, sizeof acName, "%ld%c.bin", static_cast<long>(GridDefs[s32Grid].s32Id), u8Letter);
  char acPath[FNW_PATH_SIZE];
  if (!FnwCardFilePath(acPath, sizeof acPath, acName, TRUE)) return FALSE;
  s_Iter.pFile = db_fopen2(acPath, "rb");
  if (s_Iter.pFile == nullptr) return FALSE;
  if (!FnwReadTrailer(s_Iter.pFile, &s_Iter.trailer)) {
    // A tile file without a sound trailer is damaged.
    vDataError();
    GetFnwImageTerminate();
    return FALSE;
  }
  return TRUE;
}

FNW_TILE* GetFnwImageTile() {
  if (s_Iter.pFile == nullptr) return nullptr;
  S32 s32Cell = -1, s32Length = 0;
  switch (FnwNextPresentCell(&s_Iter.walk, s_Iter.pFile, s_Iter.trailer, &s32Cell, &s32Length)) {
    case FNW_CELL_STEP::END:
      return nullptr;
    case FNW_CELL_STEP::UNREADABLE:
      vDataError();
      return nullptr;
    case FNW_CELL_STEP::CELL:
      break;
  }
  CL_BOOL bDecodeFailed = FALSE;
  FNW_TILE* pTile =
      FnwReadTile(s_Iter.pFile, s_Iter.trailer, s_Iter.s32Grid, s32Cell, s_Iter.u8Letter, s32Length, &bDecodeFailed);
  if (pTile == nullptr) {
    // The rest of this sub-file is not read: its index may be as damaged.
    vDataError();
    FnwCellWalkStop(&s_Iter.walk);
    return nullptr;
  }
  const FNW_POINT sNext = GetGridPoint(s_Iter.walk.s32Col + s_Iter.walk.s32Row * nGridCol);
  pTile->s32IterX = sNext.x;
  pTile->s32IterY = sNext.y;
  if (s_Iter.pRequest != nullptr) ProcessPivoraCrossingPoints(s_Iter.pRequest, pTile);
  return pTile;
}

void GetFnwImageTerminate() {
  if (s_Iter.pFile != nullptr) db_fclose(s_Iter.pFile);
  s_Iter.pFile = nullptr;
}

CL_BOOL FenwaterToCorvaneImage2(BM_IMAGE* pWork, const FNW_RENDER* r, S32 s32Grid, FtcRequest* pRequest,
                                S32* ps32Covered, CL_BOOL* pbDataError) {
  CorvaneImageBounds = FnwImageWindow(r->s32Width, r->s32Height, r->s32CentreEasting, r->s32CentreNorthing, r->dScale);
  FnwSetImageGeometry(r->s32Width, r->s32Height, r->s32CentreEasting, r->s32CentreNorthing, r->dScale);
  if ((pRequest != nullptr) != s_bLastHadRequest) ClearImageTileBuffer();
  s_bLastHadRequest = pRequest != nullptr;
  // A command pass looks beyond the picture; once it completed, the picture's
  // own window is walked again.
  if (pRequest != nullptr && ProcessPivoraCommand(pRequest, r->dScale)) {
    CorvaneImageBounds =
        FnwImageWindow(r->s32Width, r->s32Height, r->s32CentreEasting, r->s32CentreNorthing, r->dScale);
    FnwSetImageGeometry(r->s32Width, r->s32Height, r->s32CentreEasting, r->s32CentreNorthing, r->dScale);
  }
  CL_READ_STATS* pStats = GetReadStats();
  S64 s64Covered = 0;
  for (S32 s32Letter = FNW_FIRST_SUBFILE; s32Letter <= MaxSubFileID; ++s32Letter) {
    U8 u8Letter = static_cast<U8>(s32Letter);
    if (!ImageBoundsInFileBounds(s32Grid, &u8Letter)) {
      s32Letter = u8Letter;
      continue;
    }
    const S32 s32ReadsBefore = pStats->s32Reads;
    S32 s32Tiles = 0;
    if (GetFnwImageInit(r->s32Width, r->s32Height, r->s32CentreEasting, r->s32CentreNorthing, r->dScale, s32Grid,
                        u8Letter, pRequest, pbDataError)) {
      while (FNW_TILE* p = GetFnwImageTile()) {
        ++s32Tiles;
        (void)ConvertCorvaneColors(p->s32PaletteInUse, p->au8Palette);
        s64Covered += s64CoveredBy(p, r->s32Width, r->s32Height);
        if (pWork != nullptr) {
          (void)StretchCorvaneBits(pWork, p->s32DestX, p->s32DestY, p->s32DestWidth, p->s32DestHeight, p->s32SrcX,
                                   p->s32SrcY, p->s32SrcWidth, p->s32SrcHeight, p->pu8Pixels, p->s32TileWidth,
                                   p->s32TileHeight, p->s32PaletteInUse, &p->au8Palette[0][0], p->au32Present);
        }
        cl_free(p);
        if (r->pfnAbort != nullptr && r->pfnAbort(r->hInstance, r->pvAbortData)) {
          GetFnwImageTerminate();
          ClearReadBuffer(FALSE, -1);
          ClearImageTileBuffer();
          *ps32Covered = static_cast<S32>(std::min<S64>(*ps32Covered + s64Covered, 0x7FFFFFFF));
          return FALSE;
        }
      }
    }
    GetFnwImageTerminate();
    if (s32Tiles == 0) pStats->s32ReadsNotNeeded += pStats->s32Reads - s32ReadsBefore;
  }
  *ps32Covered = static_cast<S32>(std::min<S64>(*ps32Covered + s64Covered, 0x7FFFFFFF));
  return TRUE;
}

CL_BOOL FenwaterToCorvaneImage_internal(BM_IMAGE* pWork, FNW_RENDER* r, FtcRequest* pRequest, CL_BOOL* pbDataError) {
  CL_BOOL bDataError = FALSE;
  if (pbDataError == nullptr) pbDataError = &bDataError;
  *pbDataError = FALSE;
  ClearReadStats();
  if (r->s32DepthOffset == -1 && g_sFnwTuning.s32Dbug != 0) SetReadTiming(TRUE);
  CL_READ_STATS* pStats = GetReadStats();
  const U32 u32Start = GetClockTicks();
  DepthOffset = r->s32DepthOffset;
  SetShowDepthColors(r->s32DepthColors);
  HighlightDepth = r->s32HighlightDepth;
  HighlightDepthRange = r->s32HighlightRange;
  ShowHazardAreas = r->bHazard ? TRUE : FALSE;
  HazardDepth = r->s32HazardDepth;
  ShowContourLines = s32ContourLinesAt(r->s32ContourLines, r->dScale);
  if (r->bSnap) r->dScale = AdjustToClosestScale(r->dScale);
  DisplayContourText = ShowContourLines != 0 && r->dScale <= g_sFnwTuning.s32MaxContourTextScale ? TRUE : FALSE;
  S32 s32Grid = FnwGridForScale(r->dScale);
  CL_BOOL bDone = TRUE;
  const S64 s64Pixels = S64{r->s32Width} * r->s32Height;
  while (s32Grid >= 0) {
    S32 s32Covered = 0;
    bDone = FenwaterToCorvaneImage2(pWork, r, s32Grid, pRequest, &s32Covered, pbDataError);
    if (!bDone || s32Grid - 1 < COARSEST_PASS || s32Covered >= s64Pixels) break;
    --s32Grid;
  }
  ++pStats->s32ImageCalls;
  pStats->s32ImageTime = static_cast<S32>(GetClockTicks() - u32Start);
  if (!bDone) ++pStats->s32AbortedImages;
  return bDone;
}

CL_BOOL FenwaterToCorvaneImage(BM_IMAGE* pWork, FNW_RENDER* pRender, CL_BOOL* pbDataError) {
  return FenwaterToCorvaneImage_internal(pWork, pRender, PivoraCreateSelectionImage, pbDataError);
}

void FnwRenderReset() {
  GetFnwImageTerminate();
  s_Iter = ITERATION{};
  s_s32LastGrid = -1;
  s_bLastHadRequest = false;
}

void FNW_RENDER_vTestReset() {
  s_Iter = ITERATION{};
  s_s32LastGrid = -1;
  s_bLastHadRequest = false;
  DisplayContourText = FALSE;
}
TEST_RESET(TEST_RESET_LAKECHART - 3, FNW_RENDER_vTestReset);
