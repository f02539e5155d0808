// Label placement. The name list lives in the engine heap for one run only.
#include "lakechart/fnw_labels.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "lakechart/cl_fs.h"
#include "lakechart/cl_malloc.h"
#include "lakechart/fnw_card.h"
#include "lakechart/fnw_objects.h"
#include "lakechart/fnw_render.h"
#include "lakechart/fnw_objtext.h"
#include "lakechart/fnw_testreset.h"
#include "lakechart/fnw_tile.h"
#include "runtime/l_testreset.h"

NameOnScreen* NamesOnScreenBuffer = nullptr;
S32 nNamesOnScreen = 0;
S32 MaxNamesOnScreen = 0;
S32 MinDistBetweenShields = 0;
S32 TotPRTime = 0;
S32 nPRTAborts = 0;

namespace {

constexpr S32 PICTURE_PERCENT = 100;
constexpr S32 DEBUG_TEXT_SIZE = 16;
constexpr S32 DEBUG_TEXT_COLOUR = 164;

// The run: its context, abort callback and what it has asked.
struct RUN {
  CL_LABEL_CONTEXT* pCtx;
  ClAbortCallback pfnAbort;
  void* pvData;
  bool bAborted;
  bool Ask() {
    if (!bAborted && pfnAbort != nullptr && pfnAbort(pCtx->hInstance, pvData)) bAborted = true;
    return bAborted;
  }
};

void vAllocNames(S32 w, S32 h) {
  if (NamesOnScreenBuffer != nullptr) return;
  MaxNamesOnScreen = std::max(0, FnwClampS32(0.0004 * w * h));
  nNamesOnScreen = 0;
  if (MaxNamesOnScreen > 0) {
    NamesOnScreenBuffer =
        static_cast<NameOnScreen*>(cl_malloc(MaxNamesOnScreen * static_cast<S32>(sizeof(NameOnScreen))));
  }
  if (NamesOnScreenBuffer == nullptr) MaxNamesOnScreen = 0;
}

void vFreeNames() {
  if (NamesOnScreenBuffer != nullptr) cl_free(NamesOnScreenBuffer);
  NamesOnScreenBuffer = nullptr;
  nNamesOnScreen = 0;
}

// Contour depth labels of every sub-file whose rectangle meets the window.
void vContourLabels(RUN* pRun, S32 w, S32 h, S32 x, S32 y, double s) {
  const S32 nLetters = std::min<S32>(MaxSubFileID - FNW_FIRST_SUBFILE + 1, FNW_MAX_SUBFILES);
  for (S32 i = 0; i < nLetters && !pRun->bAborted; ++i) {
    U8 u8Letter = static_cast<U8>(FNW_FIRST_SUBFILE + i);
    if (!ImageBoundsInFileBounds(-2, &u8Letter)) {
      if (u8Letter != FNW_FIRST_SUBFILE + i) break;  // past the index's records
      continue;
    }
    const S32 s32Reads = GetReadStats()->s32Reads;
    const S32 s32Calls = nDisplayTextChar;
    FNW_CELL_WALK walk;
    if (GetFnwCTextInit(w, h, x, y, s, &walk, u8Letter)) {
      while (ContourTextBlock* p = GetFnwCTextTile(&walk)) {
        FnwDrawContourTextBlock(p, DisplayTextChar, pRun->pCtx);
        cl_free(p);
        if (pRun->Ask()) break;
      }
    }
    GetFnwCTextTerminate();
    if (nDisplayTextChar == s32Calls) GetReadStats()->s32ReadsNotNeeded += GetReadStats()->s32Reads - s32Reads;
  }
}

// Every object of a kind round the centre through the handler; stops when
// the run is abandoned. bNames: a name file, with its limits set once open.
template <typename FN>
void vEnumerate(RUN* pRun, S32 x, S32 y, double r, double s, S32 s32Kind, S32 s32PopulationDivisor, FN fn) {
  ObjectEnumerator* e = nullptr;
  if (pRun->bAborted || !FnwBeginEnumObjects(x, y, r, s, s32Kind, &e)) return;
  const bool bNames = s32PopulationDivisor > 0;
  if (bNames) {
    const S32 w = ImageWidth, h = ImageHeight;
    const double dCells = static_cast<double>(GridWidth) * GridHeight / (s * s * w * h) * 2048.0;
    MaxNamesPerTile = FnwClampS32(dCells) + 1;
    const S64 k = std::max<S64>(0, FnwClampS32(s - 50.0));
    MinPopulation = static_cast<S32>(std::min<S64>(k * k / s32PopulationDivisor, 0x7FFFFFFF));
  }
  MapObject* p = nullptr;
  while (bNames ? FnwEnumNextName(e, &p) : FnwEnumNextObject(e, &p)) {
    fn(*p);
    cl_free(p);
    if (pRun->Ask()) break;
  }
  FnwEndEnumObjects(e);
}

void vOffer(const MapObject& o, S32 s32Shield, S32 s32Priority, S32 s32Size, U32 u32Colour, double s) {
  const S32 n = std::min(o.textLength, FNW_CHART_TEXT_CHARS);
  if (n <= 0) return;
  (void)RoomForNameOnScreen(o.text, n, s32Shield, s32Priority, s32Size, static_cast<S32>(u32Colour), FNW_WHITE,
                            FnwLabelBox(o.x, o.y, n, s32Size, s));
}

void vDrawNames(CL_LABEL_CONTEXT* pCtx) {
  char acPath[FNW_PATH_SIZE + 16];
  for (S32 i = 0; i < nNamesOnScreen; ++i) {
    const NameOnScreen& n = NamesOnScreenBuffer[i];
    const S32 x = n.box.s32MinX + (n.box.s32MaxX - n.box.s32MinX) / 2;
    const S32 y = n.box.s32MinY + (n.box.s32MaxY - n.box.s32MinY) / 2;
    const S32 s32Length = static_cast<S32>(strlen(n.text));
    S32 s32Colour = n.color, s32Background = n.background;
    if (n.shield != 0) {
      FnwShieldPicturePath(acPath, sizeof acPath, n.shield, s32Length);
      CorvaneDisplayBitmap(pCtx, acPath, PICTURE_PERCENT, x, y);
      // White text on these shields, and no background box over them.
      if (n.shield == 5001) s32Colour = FNW_WHITE;
      if (n.shield == 5001 || n.shield == 5002 || n.shield == 5100 || n.shield == 5200) s32Background = 0;
    }
    CorvaneDisplayTextChar(pCtx, n.text, s32Length, x, y, 0, n.fontSize, static_cast<U32>(s32Colour),
                           static_cast<U32>(s32Background));
  }
}

void vDebugLine(CL_LABEL_CONTEXT* pCtx, double s, S32 s32Row, const char* pcText) {
  CorvaneDisplayTextChar(pCtx, pcText, static_cast<S32>(strlen(pcText)), CorvaneImageCenterWorld.x,
                         CorvaneImageCenterWorld.y + FnwClampS32(s32Row * s), 0, DEBUG_TEXT_SIZE, DEBUG_TEXT_COLOUR,
                         FNW_WHITE);
}

void vDebugStatistics(CL_LABEL_CONTEXT* pCtx, S32 w, S32 h, double s) {
  const CL_READ_STATS* st = GetReadStats();
  char ac[512];
  snprintf(ac, sizeof ac, "PARM  X-%i  Y-%i  IW-%i  IH-%i  SCL-%f LEV-%i AB-%i IC-%i", CorvaneImageCenterWorld.x,
           CorvaneImageCenterWorld.y, w, h, s, CurrentGridIndex, nPRTAborts, 0);
  vDebugLine(pCtx, s, 120, ac);
  snprintf(ac, sizeof ac, "DBTIMES  NC-%i  TI-%i  NS-%i  TS-%i  PR-%i RD-%i EX-%i", st->s32ImageCalls,
           st->s32ImageTime, st->s32StretchCalls, st->s32StretchTime, TotPRTime, st->s32ReadTime,
           st->s32DecompressTime);
  vDebugLine(pCtx, s, 90, ac);
  snprintf(ac, sizeof ac, "IO  opens %i maxopentime %i seeks %i  maxtime %i  reads %i  totread %lli:%lli  nnread %i no %i",
           st->s32Opens, st->s32LongestOpen, st->s32Seeks, st->s32LongestSeek, st->s32Reads,
           static_cast<long long>(st->s64BytesRequested), static_cast<long long>(st->s64BytesRead),
           st->s32ReadsNotNeeded, 0);
  vDebugLine(pCtx, s, 60, ac);
  for (const auto& [s32Row, pas32] : {std::pair{30, st->as32SiteReads}, std::pair{0, st->as32SiteTime}}) {
    S32 n = 0;
    for (S32 i = 1; i < CL_READ_SITES; ++i) n += snprintf(ac + n, sizeof ac - static_cast<size_t>(n), "%i ", pas32[i]);
    vDebugLine(pCtx, s, s32Row, ac);
  }
  SortFileTimes();
  S32 n = 0;
  for (S32 i = 0; i < 5; ++i) {
    const S32 f = st->as32FileOrder[i];
    n += snprintf(ac + n, sizeof ac - static_cast<size_t>(n), "%s-%i-%lli   ", f >= 0 ? "file" : "", f >= 0 ? st->as32FileTime[f] : 0,
                  f >= 0 ? static_cast<long long>(st->as64FileBytes[f]) : 0LL);
  }
  vDebugLine(pCtx, s, -30, ac);
  snprintf(ac, sizeof ac, "IAborts: %i PAborts: %i KVCPtim: %i KVTLtim: %i KVDtim: %i", st->s32AbortedImages,
           nPRTAborts, 0, 0, 0);
  vDebugLine(pCtx, s, -60, ac);
  snprintf(ac, sizeof ac, "KVOpt1: %i KVOpt3: %i KVOOff: %i KVTrk: %i", 0, 0, 0, 0);
  vDebugLine(pCtx, s, -90, ac);
}

}  // namespace

FNW_BOUNDS FnwLabelBox(S32 x, S32 y, S32 n, S32 z, double s) {
  const double dHalfWidth = s * 0.5 * z * (n / 2 + 1);
  const double dHalfHeight = s * (z + 1);
  return FNW_BOUNDS{FnwClampS32(x - dHalfWidth), FnwClampS32(y - dHalfHeight), FnwClampS32(x + dHalfWidth),
                    FnwClampS32(y + dHalfHeight)};
}

void FnwShieldPicturePath(char* pcPath, S32 s32Size, S32 s32Shield, S32 s32TextLength) {
  const int n = snprintf(pcPath, static_cast<size_t>(s32Size), "%ssh%i%c.bmp", FnwPath, s32Shield,
                         s32TextLength <= 2 ? 'a' : 'b');
  if (n < 0 || n >= s32Size) pcPath[0] = '\0';
}

CL_BOOL RoomForNameOnScreen(const char* pcText, S32 s32Length, S32 s32Shield, S32 s32Priority, S32 s32Size,
                            S32 s32Colour, S32 s32Background, const FNW_BOUNDS& box) {
  if (NamesOnScreenBuffer == nullptr || pcText == nullptr) return FALSE;
  NameOnScreen sNew{box, s32Priority, s32Size, s32Colour, s32Background, s32Shield, {}};
  const size_t n = static_cast<size_t>(std::clamp(s32Length, 0, FNW_NAME_CHARS));
  memcpy(sNew.text, pcText, n);
  sNew.text[n] = '\0';
  for (S32 i = 0; i < nNamesOnScreen; ++i) {
    NameOnScreen& e = NamesOnScreenBuffer[i];
    if (FnwBoundsOverlap(e.box, box)) {
      if (e.priority < s32Priority) e = sNew;
      return FALSE;
    }
    if (e.shield == s32Shield && strcmp(e.text, sNew.text) == 0) {
      FNW_BOUNDS a = e.box, b = box;
      InflateMnMxL(&a, MinDistBetweenShields);
      InflateMnMxL(&b, MinDistBetweenShields);
      if (FnwBoundsOverlap(a, b)) return FALSE;
    }
  }
  if (nNamesOnScreen >= MaxNamesOnScreen) return FALSE;
  NamesOnScreenBuffer[nNamesOnScreen++] = sNew;
  return TRUE;
}

CL_BOOL FnwPostRotationProcessing(CL_LABEL_CONTEXT* pCtx, S32 w, S32 h, S32 x, S32 y, double s,
                                  S32 s32ContourLines, ClAbortCallback pfnAbort, void* pvAbortData) {
  const U32 u32Start = GetClockTicks();
  RUN run{pCtx, pfnAbort, pvAbortData, false};
  FnwSetImageGeometry(w, h, x, y, s);
  CorvaneImageBounds = FnwImageWindow(w, h, x, y, s);
  MinDistBetweenShields = FnwClampS32(100.0 * s);
  WantExtendedText = FALSE;
  const FNW_TUNING& t = g_sFnwTuning;

  if (s32ContourLines != 0 && DisplayContourText && s < t.s32MaxContourTextScale) vContourLabels(&run, w, h, x, y, s);
  const double r = s * std::max(w, h) * 0.5;
  if (s < t.s32MaxChartObjectScale) {
    char acPath[FNW_PATH_SIZE + 16];
    vEnumerate(&run, x, y, r, s, -FNW_KIND_NAVAID, 0, [&](const MapObject& o) {
      snprintf(acPath, sizeof acPath, "%s%s%i.bmp", FnwPath, MapPrefix, o.symbol);
      CorvaneDisplayBitmap(pCtx, acPath, PICTURE_PERCENT, o.x, o.y);
    });
  }
  vAllocNames(w, h);
  if (s < t.s32MaxChartTextScale) {
    vEnumerate(&run, x, y, r, s, FNW_KIND_CHART_TEXT, 0, [&](const MapObject& o) {
      vOffer(o, 0, 0, t.s32ChartTextSize, t.u32ChartTextColor, s);
    });
  }
  if (s > t.s32MinLakeTextScale) {
    vEnumerate(&run, x, y, r, s, FNW_KIND_LAKE, 7, [&](const MapObject& o) {
      vOffer(o, 0, o.population, t.s32LakeTextSize, t.u32LakeTextColor, s);
    });
  }
  if (s > t.s32MinCityTextScale) {
    vEnumerate(&run, x, y, r, s, FNW_KIND_CITY, 50, [&](const MapObject& o) {
      vOffer(o, 0, o.population, t.s32CityTextSize, t.u32CityTextColor, s);
    });
  }
  vEnumerate(&run, x, y, r, s, FNW_KIND_GRID_OBJECT, 0, [&](const MapObject& o) {
    vOffer(o, o.symbol, 0, t.s32ChartTextSize, t.u32ChartTextColor, s);
  });
  if (run.bAborted) {
    vFreeNames();
    ClearReadBuffer(FALSE, -1);
    ClearImageTileBuffer();
    ++nPRTAborts;
    return FALSE;
  }
  vDrawNames(pCtx);
  vFreeNames();
  if (t.s32Dbug != 0) {
    TotPRTime = static_cast<S32>(GetClockTicks() - u32Start);
    vDebugStatistics(pCtx, w, h, s);
  }
  return TRUE;
}

void FNW_LABELS_vTestReset() {
  NamesOnScreenBuffer = nullptr;
  nNamesOnScreen = 0;
  MaxNamesOnScreen = 0;
  MinDistBetweenShields = 0;
  TotPRTime = 0;
  nPRTAborts = 0;
}
TEST_RESET(TEST_RESET_LAKECHART - 6, FNW_LABELS_vTestReset);
