// Tile palette conversion. Each entry in use falls into one class, tested in
// this order: overlay marker (marker byte 1 while an overlay is drawn), the
// two resolution markers, a depth symbol, the white marker, any other colour.
// Layer type 3 keeps the palette as stored on the card; types 1 and 2 make
// plain colours transparent in an overlay, type 2 also the water.
#include "lakechart/fnw_colors.h"

#include <algorithm>
#include <cstring>

#include "lakechart/fnw_card.h"
#include "lakechart/fnw_objects.h"
#include "lakechart/fnw_testreset.h"
#include "runtime/l_testreset.h"

S32 DepthOffset = 0;
S32 ShowDepthColors = 0;
S32 DepthFactor = 1;
S32 ShowContourLines = 0;
S32 HighlightDepth = 0;
S32 HighlightDepthRange = 0;
CL_BOOL ShowHazardAreas = FALSE;
S32 HazardDepth = 0;
CL_BOOL g_bRenderingOverlay = FALSE;
S32 g_eLayerType = 0;

namespace {

constexpr S32 LAYER_KEEP = 3;         // the palette as stored
constexpr S32 LAYER_WATER_CLEAR = 2;  // water transparent in an overlay
constexpr S32 LAYER_PLAIN_CLEAR = 1;  // plain colours transparent in an overlay

FNW_QUAD sQuad(const U8* p) { return FNW_QUAD{p[0], p[1], p[2], p[3]}; }

bool bSame3(const U8* p, const FNW_QUAD& q) { return p[0] == q[0] && p[1] == q[1] && p[2] == q[2]; }

FNW_QUAD sTuned(const U8 (&au8)[4]) { return FNW_QUAD{au8[0], au8[1], au8[2], 0}; }

bool bWaterClear() { return g_bRenderingOverlay && g_eLayerType == LAYER_WATER_CLEAR; }

bool bInBand(S32 a, S32 b, S32 h, S32 r) { return S64{a} < S64{h} + r && S64{h} - r < S64{b}; }

// The colour of a depth symbol with depths (d1, d2) on the card.
FNW_QUAD sSymbolColour(S32 d1, S32 d2) {
  const FNW_QUAD sAbove = bWaterClear() ? FNW_TRANSPARENT : sTuned(g_sFnwTuning.au8DepthOffsetColor);
  const FNW_QUAD sHazard = sTuned(g_sFnwTuning.au8HazardDepthColor);
  if (d2 != 0) {
    // An area between two contours.
    const S32 s32Lower = DepthOffset + d1, s32Upper = DepthOffset + d2;
    if (s32Lower < 0 || s32Upper < 0) return sAbove;
    if (ShowHazardAreas && (s32Lower < HazardDepth || s32Upper < HazardDepth)) return sHazard;
    return DepthColor(s32Lower, s32Upper, HighlightDepth, HighlightDepthRange, ShowDepthColors);
  }
  // A contour line at depth D.
  const S32 D = DepthOffset + d1;
  if (ShowContourLines >= 1) {
    // Highlight depth 0 means no highlight: the shore line stays a line.
    if (HighlightDepth != 0 && D == HighlightDepth && HighlightDepthRange == 0) return HighlightDepthColor;
    if (D < 0) return sTuned(g_sFnwTuning.au8DepthOffsetColor);
    if (ShowContourLines > 1 && D % (ShowContourLines - 1) != 0)
      return DepthColor(D, D, HighlightDepth, HighlightDepthRange, ShowDepthColors);
    return FNW_CONTOUR_COLOR;
  }
  if (D < 0) return sAbove;
  if (ShowHazardAreas && D < HazardDepth) return sHazard;
  return DepthColor(D, D, HighlightDepth, HighlightDepthRange, ShowDepthColors);
}

}  // namespace

CL_BOOL FnwIsDepthSymbol(const U8* p, S32* ps32Symbol) {
  if (p[0] < 254 || (p[1] == 255 && p[2] == 255)) return FALSE;
  *ps32Symbol = p[2] + 256 * p[1] - FNW_SYMBOL_BIAS;
  return TRUE;
}

FNW_QUAD ColorOfDepth(S32 s32Depth) {
  const S64 f = DepthFactor;
  S64 d = s32Depth;
  if (f < 4) {
    d *= 5 - f;
  } else if (f > 4) {
    d /= f - 3;
  }
  const S64 v = std::clamp<S64>(d / 2 * 2, 0, 127);
  const U8 u8 = static_cast<U8>(255 - 2 * v);
  return FNW_QUAD{255, u8, u8, 0};
}

FNW_QUAD DepthColor(S32 a, S32 b, S32 h, S32 r, S32 c) {
  bool bHighlight = false;
  if (c == 0) {
    bHighlight = h != 0 && r != 0 && bInBand(a, b, h, r);
  } else if (h != 0) {
    bHighlight = (r == 0 && a == h && b == h) || bInBand(a, b, h, r);
  }
  if (bHighlight) return HighlightDepthColor;
  if (bWaterClear()) return FNW_TRANSPARENT;
  return c == 0 ? FNW_FLAT_WATER : ColorOfDepth(static_cast<S32>((S64{a} + b) / 2));
}

CL_BOOL ConvertCorvaneColors(S32 s32Count, U8 (*pau8Palette)[4]) {
  if (g_eLayerType == LAYER_KEEP || pau8Palette == nullptr) return TRUE;
  const bool bPlainClear =
      g_bRenderingOverlay && (g_eLayerType == LAYER_WATER_CLEAR || g_eLayerType == LAYER_PLAIN_CLEAR);
  const S32 n = std::clamp(s32Count, 0, 256);
  for (S32 i = 0; i < n; ++i) {
    U8* p = pau8Palette[i];
    FNW_QUAD q = sQuad(p);
    S32 s32Symbol = 0;
    if (g_bRenderingOverlay && p[3] == 1) {
      q = FNW_TRANSPARENT;
    } else if (bSame3(p, StandardResColorIn) && p[3] == 0) {
      q = bWaterClear() ? FNW_TRANSPARENT : sTuned(g_sFnwTuning.au8StandardResColor);
    } else if (bSame3(p, CalveraColorIn) && p[3] == 0) {
      q = bWaterClear() ? FNW_TRANSPARENT : sTuned(g_sFnwTuning.au8CalveraColor);
    } else if (FnwIsDepthSymbol(p, &s32Symbol)) {
      S32 d1 = 0, d2 = 0;
      if (!FnwSymbolDepths(s32Symbol, &d1, &d2)) continue;  // not in the list: left as stored
      q = sSymbolColour(d1, d2);
    } else if (bSame3(p, FNW_KEPT_COLOR)) {
      continue;
    } else if (bPlainClear) {
      q = FNW_TRANSPARENT;  // the white marker and plain colours
    } else {
      continue;
    }
    memcpy(p, q.data(), 4);
  }
  return TRUE;
}

void ClSetLayerType(S32 s32Type) { g_eLayerType = s32Type; }
void SetOverlayInProgressFenwater(CL_BOOL bOverlay) { g_bRenderingOverlay = bOverlay ? TRUE : FALSE; }
void SetShowContourLines(S32 s32Value) { ShowContourLines = s32Value; }
void SetShowDepthColors(S32 s32Value) {
  ShowDepthColors = s32Value;
  DepthFactor = std::max(1, s32Value);
}
void SetHighlightDepth(S32 s32Depth) { HighlightDepth = s32Depth; }

void FNW_COLORS_vTestReset() {
  DepthOffset = 0;
  ShowDepthColors = 0;
  DepthFactor = 1;
  ShowContourLines = 0;
  HighlightDepth = 0;
  HighlightDepthRange = 0;
  ShowHazardAreas = FALSE;
  HazardDepth = 0;
  g_bRenderingOverlay = FALSE;
  g_eLayerType = 0;
}
TEST_RESET(TEST_RESET_LAKECHART - 1, FNW_COLORS_vTestReset);
