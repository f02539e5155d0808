// Text images: fonts, text drawing and the drawing callbacks of label
// placement. A loaded font file stays whole in one engine-heap block; the
// slot table points at its glyphs by offset.
#include "lakechart/cl_text.h"

#include <algorithm>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lakechart/cl_byteswap.h"
#include "lakechart/cl_fixedpoint.h"
#include "lakechart/cl_fs.h"
#include "lakechart/cl_malloc.h"
#include "lakechart/cl_palette.h"
#include "lakechart/fnw_card.h"
#include "lakechart/fnw_colors.h"
#include "lakechart/fnw_objtext.h"
#include "lakechart/fnw_testreset.h"
#include "runtime/l_testreset.h"

CL_BOOL TextFlipping = TRUE;
S32 nDisplayTextChar = 0;

namespace {

constexpr S32 READ_SITE_LIST = 21;
constexpr S32 READ_SITE_FONT = 22;
constexpr S32 MAX_GLYPH_SIDE = 4096;
constexpr S32 DEPTH_LABEL_MAX = 7;

S32 s32LoadError(S32 s32Load) {
  return s32Load == CL_LOAD_NO_MEMORY ? clError_TextMemAlloc : clError_FontFileIo;
}

void vFreeGlyphs(TEXT_IMAGES* p) {
  if (p->pu8Glyphs != nullptr) cl_free(p->pu8Glyphs);
  p->pu8Glyphs = nullptr;
  p->s32Size = 0;
  memset(p->aGlyphs, 0, sizeof p->aGlyphs);
}

// One fonts.txt line: "<size> ,<name>" and white space; FALSE otherwise.
bool bParseFontLine(const char* pcLine, CL_FONT_ENTRY* pOut) {
  long lSize = 0;
  int nEnd = 0;
  if (sscanf(pcLine, "%ld ,%127s%n", &lSize, pOut->acFile, &nEnd) != 2) return false;
  const char c = pcLine[nEnd];
  if (c != '\0' && c != '\r' && c != ' ' && c != '\t') return false;  // a longer name
  pOut->s32Size = static_cast<S32>(std::clamp<long>(lSize, INT_MIN, INT_MAX));
  return true;
}

// Whether a font file image is sound: header, records and every glyph's
// pixels inside the file's pixel block.
bool bFontSound(const U8* pu8, S32 s32Length) {
  if (s32Length < 8) return false;
  const S64 s64Total = CL_s32Le(pu8);
  const S64 n = CL_s32Le(pu8 + 4);
  const S64 s64Head = 8 + 16 * n;
  if (n < 0 || s64Head > s64Total || s64Total > s32Length) return false;
  for (S64 i = 0; i < n; ++i) {
    const U8* p = pu8 + 8 + 16 * i;
    const S64 o = CL_s32Le(p + 4), w = CL_s32Le(p + 8), h = CL_s32Le(p + 12);
    if (w < 0 || h < 0 || w > MAX_GLYPH_SIDE || h > MAX_GLYPH_SIDE || o < s64Head || o + w * h > s64Total) {
      return false;
    }
  }
  return true;
}

S32 s32Slot(S32 s32Code) { return s32Code >= 32 && s32Code <= 127 ? s32Code - 31 : 0; }

// The palette index of a colour: found, added, or the nearest when full.
U8 u8ColourIndex(ClPalette* pPalette, U32 u32Colour) {
  S32 s32Index = 0;
  if (PaletteColorAdd(pPalette, u32Colour, &s32Index)) return static_cast<U8>(s32Index);
  const S32 r = u32Colour & 0xFF, g = u32Colour >> 8 & 0xFF, b = u32Colour >> 16 & 0xFF;
  S32 s32Best = INT_MAX;
  for (S32 i = 0; i < std::min(pPalette->nColorCount, CL_PALETTE_SIZE); ++i) {
    const ClColor& c = pPalette->colors[i];
    const S32 d = (c.ucRed - r) * (c.ucRed - r) + (c.ucGreen - g) * (c.ucGreen - g) + (c.ucBlue - b) * (c.ucBlue - b);
    if (d < s32Best) {
      s32Best = d;
      s32Index = i;
    }
  }
  return static_cast<U8>(s32Index);
}

}  // namespace

S32 TextImagesInit(TEXT_IMAGES* pText, const char* pcFolder, S32 s32Size) {
  *pText = TEXT_IMAGES{};
  char acPath[FNW_PATH_SIZE];
  if (pcFolder == nullptr || snprintf(acPath, sizeof acPath, "%sfonts.txt", pcFolder) >= static_cast<int>(sizeof acPath)) {
    return clError_FontFileIo;
  }
  U8* pu8 = nullptr;
  const S32 s32Length = ClLoadFile(acPath, READ_SITE_LIST, CL_FONT_LIST_MAX_BYTES, &pu8);
  if (s32Length < 0) return s32LoadError(s32Length);
  if (s32Length == 0) {
    cl_free(pu8);
    return clError_FontFileEmpty;
  }
  char* pcText = reinterpret_cast<char*>(pu8);
  const S32 nLines = static_cast<S32>(std::count(pcText, pcText + s32Length, '\n')) +
                     (pcText[s32Length - 1] != '\n' ? 1 : 0);
  pText->pFonts = static_cast<CL_FONT_ENTRY*>(cl_malloc(nLines * static_cast<S32>(sizeof(CL_FONT_ENTRY))));
  if (pText->pFonts == nullptr) {
    cl_free(pu8);
    return clError_MemAlloc;
  }
  char* pcLine = pcText;
  S32 s32Error = clError_Success;
  for (S32 i = 0; i < nLines; ++i) {
    char* pcEnd = strchr(pcLine, '\n');
    if (pcEnd != nullptr) *pcEnd = '\0';
    if (!bParseFontLine(pcLine, &pText->pFonts[i])) {
      s32Error = clError_FontFileInvalid;
      break;
    }
    if (pcEnd == nullptr) break;
    pcLine = pcEnd + 1;
  }
  cl_free(pu8);
  if (s32Error != clError_Success) {
    TextImagesDestroy(pText);
    return s32Error;
  }
  pText->s32FontCount = nLines;
  return TextChangeFontSize(pText, pcFolder, s32Size);
}

S32 TextChangeFontSize(TEXT_IMAGES* pText, const char* pcFolder, S32 s32Size) {
  if (pText->pu8Glyphs != nullptr && s32Size == pText->s32Size) return clError_Success;
  vFreeGlyphs(pText);
  const CL_FONT_ENTRY* pEntry = nullptr;
  for (S32 i = 0; i < pText->s32FontCount && pEntry == nullptr; ++i) {
    if (pText->pFonts[i].s32Size == s32Size) pEntry = &pText->pFonts[i];
  }
  if (pEntry == nullptr) return clError_FontFileMissing;
  char acPath[FNW_PATH_SIZE + CL_FONT_NAME_SIZE];
  snprintf(acPath, sizeof acPath, "%s%s", pcFolder != nullptr ? pcFolder : "", pEntry->acFile);
  U8* pu8 = nullptr;
  const S32 s32Length = ClLoadFile(acPath, READ_SITE_FONT, CL_FONT_MAX_BYTES, &pu8);
  if (s32Length < 0) return s32LoadError(s32Length);
  if (!bFontSound(pu8, s32Length)) {
    cl_free(pu8);
    return clError_FontFileInvalid;
  }
  const S32 n = CL_s32Le(pu8 + 4);
  for (S32 i = 0; i < n; ++i) {
    const U8* p = pu8 + 8 + 16 * i;
    const S32 s32Code = CL_s32Le(p);
    pText->aGlyphs[s32Slot(s32Code)] = CL_GLYPH{s32Code, CL_s32Le(p + 4), CL_s32Le(p + 8), CL_s32Le(p + 12)};
  }
  pText->pu8Glyphs = pu8;
  pText->s32Size = s32Size;
  return clError_Success;
}

CL_BOOL TextImagesAreValid(const TEXT_IMAGES* pText) {
  return pText != nullptr && pText->pu8Glyphs != nullptr ? TRUE : FALSE;
}

void TextImagesDestroy(TEXT_IMAGES* pText) {
  if (pText == nullptr) return;
  vFreeGlyphs(pText);
  if (pText->pFonts != nullptr) cl_free(pText->pFonts);
  *pText = TEXT_IMAGES{};
}

const CL_GLYPH* TextGlyphOf(const TEXT_IMAGES* pText, char c) {
  if (!TextImagesAreValid(pText)) return nullptr;
  const CL_GLYPH* p = &pText->aGlyphs[s32Slot(static_cast<unsigned char>(c))];
  return p->s32Code != 0 ? p : nullptr;
}

void TextMeasure(const TEXT_IMAGES* pText, const char* pcText, S32 s32Length, S32* ps32Width, S32* ps32Height) {
  S32 w = 0, h = 0, s32Line = 0, s32LineHeight = 0;
  for (S32 i = 0; i <= s32Length; ++i) {
    if (i == s32Length || pcText[i] == '\n') {
      w = std::max(w, s32Line);
      h += s32LineHeight;
      s32Line = s32LineHeight = 0;
      continue;
    }
    const CL_GLYPH* g = TextGlyphOf(pText, pcText[i]);
    if (g == nullptr) continue;
    s32Line += g->s32Width;
    s32LineHeight = std::max(s32LineHeight, g->s32Height);
  }
  *ps32Width = w;
  *ps32Height = h;
}

void DrawText(const TEXT_IMAGES* pText, S32 s32PivotX, S32 s32PivotY, BM_IMAGE* pBm, S32 x, S32 y, S32 s32Degrees,
              const char* pcText, S32 s32Length, U8 u8Index) {
  if (!TextImagesAreValid(pText) || !BmIsValid(pBm) || pcText == nullptr) return;
  const S64 c = FxCos(FxDegrees(s32Degrees));
  const S64 s = FxSin(FxDegrees(s32Degrees));
  const S32 W = pBm->s32Width, H = pBm->s32Height;
  const auto vPlot = [&](S64 px, S64 py) {
    if (s32Degrees != 0) {
      const S64 dx = px - s32PivotX, dy = py - s32PivotY;
      px = s32PivotX + ((dx * c - dy * s + 128) >> 8);
      py = s32PivotY + ((dx * s + dy * c + 128) >> 8);
    }
    if (px >= 0 && px < W && py >= 0 && py < H) pBm->pu8Pixels[py * W + px] = u8Index;
  };
  S32 s32Row = y;
  S32 i = 0;
  while (i < s32Length) {
    // The line's height is that of its tallest glyph.
    S32 s32End = i;
    S32 s32LineHeight = 0;
    for (; s32End < s32Length && pcText[s32End] != '\n'; ++s32End) {
      const CL_GLYPH* g = TextGlyphOf(pText, pcText[s32End]);
      if (g != nullptr) s32LineHeight = std::max(s32LineHeight, g->s32Height);
    }
    const S32 s32Bottom = s32Row - s32LineHeight;
    S64 s64Pen = x;
    for (; i < s32End; ++i) {
      const CL_GLYPH* g = TextGlyphOf(pText, pcText[i]);
      if (g == nullptr) continue;
      const U8* pu8 = pText->pu8Glyphs + g->s32Offset;
      for (S32 r = 0; r < g->s32Height; ++r) {
        for (S32 col = 0; col < g->s32Width; ++col) {
          if (pu8[r * g->s32Width + col] != 0) vPlot(s64Pen + col, S64{s32Bottom} + r);
        }
      }
      s64Pen += g->s32Width;
    }
    s32Row = s32Bottom;
    i = s32End + 1;  // past the line feed
  }
}

void TextRender(TEXT_IMAGES* pText, BM_IMAGE* pBm, const char* pcText, S32 s32Length, CL_BOOL bCentre, S32 x, S32 y,
                S32 s32Degrees, S32 /*s32Ignored*/, U32 u32Colour, U32 u32Outline) {
  if (!TextImagesAreValid(pText) || !BmIsValid(pBm) || pcText == nullptr || s32Length <= 0) return;
  const U8 u8Colour = u8ColourIndex(&pBm->palette, u32Colour);
  S32 w = 0, h = 0;
  TextMeasure(pText, pcText, s32Length, &w, &h);
  const S32 s32Pivot = pBm->s32Height - y;
  const S32 s32Row = s32Pivot + h / 2;
  const S32 s32Col = bCentre ? x - w / 2 : x;
  if (u32Outline != 0) {
    const U8 u8Outline = u8ColourIndex(&pBm->palette, u32Outline);
    static constexpr S32 SHIFT[4][2] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
    for (const auto& d : SHIFT) {
      DrawText(pText, x + d[0], s32Pivot + d[1], pBm, s32Col + d[0], s32Row + d[1], s32Degrees, pcText, s32Length,
               u8Outline);
    }
  }
  DrawText(pText, x, s32Pivot, pBm, s32Col, s32Row, s32Degrees, pcText, s32Length, u8Colour);
}

void LabelWorldToPixel(const CL_LABEL_CONTEXT* pCtx, S32 s32Easting, S32 s32Northing, S32* ps32X, S32* ps32Y) {
  const double d256 = pCtx->dScale * 256.0;
  const S64 s64Scale = d256 >= 1.0 && d256 < 2147483647.0 ? static_cast<S64>(d256) : 1;
  const S64 dx = (S64{s32Easting} - pCtx->s32CentreEasting) * 256 / s64Scale;
  const S64 dy = (S64{s32Northing} - pCtx->s32CentreNorthing) * 256 / s64Scale;
  S64 x = dx, y = -dy;
  if (pCtx->s32Rotation != 0) {
    const S64 c = FxCos(FxDegrees(-pCtx->s32Rotation));
    const S64 s = FxSin(FxDegrees(-pCtx->s32Rotation));
    x = (dx * c + dy * s + 128) >> 8;
    y = (dx * s - dy * c + 128) >> 8;
  }
  *ps32X = static_cast<S32>(std::clamp<S64>(pCtx->dest.s32Width / 2 + x, -65536, 65536));
  *ps32Y = static_cast<S32>(std::clamp<S64>(pCtx->dest.s32Height / 2 + y, -65536, 65536));
}

S32 LabelDrawingAngle(S32 s32Tenths, S32 s32Rotation) {
  if (s32Tenths == 0) return 0;
  S64 a = (S64{s32Tenths} + 10 * S64{s32Rotation}) % 3600;
  if (a < 0) a += 3600;
  if (a > 900 && a < 2700) a += 1800;
  return static_cast<S32>((a + 5) / 10);
}

void CorvaneDisplayTextChar(CL_LABEL_CONTEXT* pCtx, const char* pcText, S32 s32Length, S32 s32Easting,
                            S32 s32Northing, S32 s32Tenths, S32 s32Size, U32 u32Colour, U32 u32Outline) {
  if (pCtx == nullptr || !TextImagesAreValid(pCtx->pText)) return;
  const S32 s32Error = TextChangeFontSize(pCtx->pText, FnwPath, s32Size);
  if (s32Error != clError_Success) {
    if (pCtx->s32FontError == clError_Success) pCtx->s32FontError = s32Error;
    return;
  }
  S32 x = 0, y = 0;
  LabelWorldToPixel(pCtx, s32Easting, s32Northing, &x, &y);
  TextRender(pCtx->pText, &pCtx->dest, pcText, s32Length, TRUE, x, y, LabelDrawingAngle(s32Tenths, pCtx->s32Rotation),
             0, u32Colour, u32Outline);
}

void FnwDepthLabelText(S32 v, CL_BOOL bMetric, char* pcText, S32 s32Capacity) {
  const size_t n = static_cast<size_t>(s32Capacity);
  if (!bMetric || v % 4 == 0) {
    snprintf(pcText, n, "%i", bMetric ? v / 4 : v);
  } else if (v % 4 == 2) {
    snprintf(pcText, n, "%.1f", v * 0.25);
  } else {
    snprintf(pcText, n, "%.2f", v * 0.25);
  }
}

void DisplayTextChar(void* pvContext, const char* pcDigits, S32 s32Length, S32 s32Easting, S32 s32Northing,
                     S32 s32Tenths, S32 s32Size, CL_BOOL bNoFilter) {
  ++nDisplayTextChar;
  auto* pCtx = static_cast<CL_LABEL_CONTEXT*>(pvContext);
  if (pCtx == nullptr || pcDigits == nullptr || s32Length <= 0 || s32Length > DEPTH_LABEL_MAX) return;
  if (s32Length == 1 && pcDigits[0] == '0') return;
  char acDigits[DEPTH_LABEL_MAX + 1];
  memcpy(acDigits, pcDigits, static_cast<size_t>(s32Length));
  acDigits[s32Length] = '\0';
  const S64 s64Value = strtol(acDigits, nullptr, 10) + S64{DepthOffset};
  if (s64Value < 1 || s64Value > INT_MAX) return;
  const S32 v = static_cast<S32>(s64Value);
  if (!bNoFilter && FilterNearbyText(v, s32Easting, s32Northing)) return;
  char acText[16];
  FnwDepthLabelText(v, isMetricEncoded, acText, sizeof acText);
  FNW_QUAD q{};
  if (ShowHazardAreas && v <= HazardDepth) {
    memcpy(q.data(), g_sFnwTuning.au8HazardDepthColor, 4);
  } else {
    q = DepthColor(v, v, HighlightDepth, HighlightDepthRange, ShowDepthColors);
  }
  const U32 u32Halo = CL_u32Rgb(q[2], q[1], q[0]);
  if (TextFlipping && (s32Tenths < 0 || (s32Tenths >= 901 && s32Tenths <= 2699))) s32Tenths += 1800;
  CorvaneDisplayTextChar(pCtx, acText, static_cast<S32>(strlen(acText)), s32Easting, s32Northing, s32Tenths, s32Size,
                         0, u32Halo);
}

void CorvaneDisplayBitmap(CL_LABEL_CONTEXT* pCtx, const char* pcPath, S32 s32Percent, S32 s32Easting,
                          S32 s32Northing) {
  if (pCtx == nullptr || pcPath == nullptr) return;
  if (!BmIsValid(&pCtx->glyph) || strcmp(pcPath, pCtx->acGlyphPath) != 0) {
    BmDestroy(&pCtx->glyph);
    pCtx->acGlyphPath[0] = '\0';
    const S32 s32Error = BmLoad(&pCtx->glyph, pcPath);
    if (s32Error != clError_Success) {
      if (pCtx->s32BitmapError == clError_Success) pCtx->s32BitmapError = s32Error;
      return;
    }
    snprintf(pCtx->acGlyphPath, sizeof pCtx->acGlyphPath, "%s", pcPath);
  }
  const BM_IMAGE& g = pCtx->glyph;
  const S64 s64Factor = S64{s32Percent} * 256 / 100;
  const auto s32Side = [s64Factor](S32 s32) {
    return static_cast<S32>(std::clamp<S64>(((S64{s32} * 256 * s64Factor >> 8) + 128) >> 8, 0, BM_MAX_SIDE));
  };
  const S32 w = s32Side(g.s32Width), h = s32Side(g.s32Height);
  if (w <= 0 || h <= 0) return;
  S32 x = 0, y = 0;
  LabelWorldToPixel(pCtx, s32Easting, s32Northing, &x, &y);
  U8 au8Quads[4 * CL_PALETTE_SIZE];
  const S32 nColours = std::clamp(g.palette.nColorCount, 0, CL_PALETTE_SIZE);
  PaletteCopyToRgbQuad(au8Quads, nColours, &g.palette);
  (void)TransparentStretchCorvaneBits(&pCtx->dest, x - w / 2, y - h / 2, w, h, 0, 0, g.s32Width, g.s32Height,
                                      g.pu8Pixels, g.s32Width, g.s32Height, nColours, au8Quads, TRUE,
                                      CL_u32Rgb(255, 255, 255));
}

void LabelContextFree(CL_LABEL_CONTEXT* pCtx) {
  if (pCtx == nullptr) return;
  BmDestroy(&pCtx->glyph);
  pCtx->acGlyphPath[0] = '\0';
}

void CL_TEXT_vTestReset() {
  TextFlipping = TRUE;
  nDisplayTextChar = 0;
}
TEST_RESET(TEST_RESET_LAKECHART - 5, CL_TEXT_vTestReset);
