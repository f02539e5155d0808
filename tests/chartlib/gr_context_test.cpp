// Graphic context state: set-up, colours and direct colours, raster mode and
// tool warnings, pen and clip in device coordinates, font, pattern and icon
// registries.
#include <gtest/gtest.h>

#include "chartlib/gf_line.h"
#include "chartlib/gr_context.h"
#include "gr_fixture.h"

namespace {

TEST(GrContext, InitDescribesTheBufferAndTheDefaults) {
  GrCanvas c(5, 3);
  EXPECT_EQ(c.gc.scrdim.rowsize, 3);
  EXPECT_EQ(c.gc.nbytes, 36u);
  EXPECT_EQ(c.gc.npix, 2);
  EXPECT_EQ(c.gc.cliporig.px, 0);
  EXPECT_EQ(c.gc.cliporig.py, 0);
  EXPECT_EQ(c.gc.cliplim.px, 4);
  EXPECT_EQ(c.gc.cliplim.py, 2);
  EXPECT_EQ(c.gc.colour, 0xFFFFu);
  EXPECT_EQ(c.gc.PixelSize, 1);
  EXPECT_EQ(c.gc.DrTool, STD_PEN);
  EXPECT_EQ(c.gc.mode, GR_MODE_REPLACE);
}

TEST(GrContext, ColoursComeFromThePaletteOrDirect) {
  GrCanvas c(4, 4);
  EXPECT_EQ(gr_SetColor(&c.gc, 3), GR_OK);
  EXPECT_EQ(gr_GetColor(&c.gc), 0x1003u);
  (void)gr_SetColor(&c.gc, static_cast<SINT>(0x8000FFFFu));
  EXPECT_EQ(gr_GetColor(&c.gc), 0xFFFFu);
  (void)gr_SetColor(&c.gc, GR_DIRECT_COLOUR(0x0008));
  EXPECT_EQ(gr_GetColor(&c.gc), 0x0008u);
}

TEST(GrContext, SettersReportTheirWarningsAndKeepTheValue) {
  GrCanvas c(4, 4);
  (void)gr_SetDrawingTool(&c.gc, BRUSH);
  EXPECT_EQ(gr_SetGMode(&c.gc, GR_MODE_XOR), GR_WARN_XOR_BRUSH);
  EXPECT_EQ(c.gc.mode, GR_MODE_XOR);
  EXPECT_EQ(gr_SetDrawingTool(&c.gc, BRUSH), GR_WARN_BRUSH_XOR);
  EXPECT_EQ(gr_SetGMode(&c.gc, GR_MODE_REPLACE), GR_OK);

  EXPECT_EQ(gr_SetPixelSize(&c.gc, 0), GR_ERR_PEN_WIDTH);
  EXPECT_EQ(gr_SetPixelSize(&c.gc, -3), GR_ERR_PEN_WIDTH);
  EXPECT_EQ(c.gc.PixelSize, 1);
  EXPECT_EQ(gr_SetPixelSize(&c.gc, 2), GR_OK);
  EXPECT_EQ(c.gc.PixelSize, 2);

  EXPECT_EQ(gr_SetPrintingDirection(&c.gc, 360), GR_ERR_DIRECTION);
  EXPECT_EQ(gr_SetPrintingDirection(&c.gc, -1), GR_ERR_DIRECTION);
  EXPECT_EQ(gr_SetPrintingDirection(&c.gc, 359), GR_OK);
  EXPECT_EQ(c.gc.PrintDir, 359);
}

TEST(GrContext, PenIsStoredInDeviceRows) {
  GrCanvas c(5, 3);
  EXPECT_EQ(gr_SetAbsPenPos(&c.gc, 0, 0), GR_OK);
  EXPECT_EQ(c.gc.cp.py, 2);  // the last row in memory
  SINT out[2] = {9, 9};
  (void)gr_GetLogicPosition(&c.gc, out);
  EXPECT_EQ(out[0], 0);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(gr_SetRelPenPos(&c.gc, 1, 2), GR_OK);
  EXPECT_EQ(c.gc.cp.px, 1);
  EXPECT_EQ(c.gc.cp.py, 0);
  EXPECT_EQ(gr_SetAbsPenPos(&c.gc, -1, 0), GR_WARN_CLIPPED);  // moved all the same
  EXPECT_EQ(c.gc.cp.px, -1);
}

struct CLIP_CASE {
  SINT x, y, w, h;
  ERRORCODE e;
  PIXELPOS orig, lim;
};

TEST(GrContext, ClipAreaOrdersAndClampsItsBounds) {
  // A 10 x 8 buffer: logical y 0 is device row 7.
  const CLIP_CASE cases[] = {
      {2, 1, 3, 4, GR_OK, {2, 3}, {4, 6}},
      {-5, 0, 10, 8, GR_WARN_CLIPPED, {0, 0}, {4, 7}},
      {4, 2, 0, 1, GR_OK, {3, 5}, {4, 5}},   // w 0: the columns x - 1 and x
      {6, 3, -2, 1, GR_OK, {3, 4}, {6, 4}},  // a negative width spans to the left: x + w - 1 = 3
      {0, 0, 20, 20, GR_WARN_CLIPPED, {0, 0}, {9, 7}},
  };
  for (const auto& k : cases) {
    GrCanvas c(10, 8);
    EXPECT_EQ(gr_SetClipArea(&c.gc, k.x, k.y, k.w, k.h), k.e) << k.x << "," << k.y;
    EXPECT_EQ(c.gc.cliporig.px, k.orig.px) << k.x << "," << k.y;
    EXPECT_EQ(c.gc.cliporig.py, k.orig.py) << k.x << "," << k.y;
    EXPECT_EQ(c.gc.cliplim.px, k.lim.px) << k.x << "," << k.y;
    EXPECT_EQ(c.gc.cliplim.py, k.lim.py) << k.x << "," << k.y;
  }
}

TEST(GrContext, ClipWhollyOutsideRejectsEveryDrawing) {
  GrCanvas c(10, 8);
  (void)gr_SetClipArea(&c.gc, 20, 20, 3, 3);
  EXPECT_EQ(gr_SetPixel(&c.gc, 5, 5), GR_WARN_CLIPPED);
  (void)gr_SetAbsPenPos(&c.gc, 0, 0);
  EXPECT_EQ(gr_DrawAbsLine(&c.gc, 9, 7), GR_WARN_CLIPPED);
  EXPECT_EQ(gr_DrawRectangle(&c.gc, 0, 0, 10, 8), GR_WARN_CLIPPED);
  EXPECT_TRUE(c.lit().empty());
}

TEST(GrContext, FontSlotsBeyondTheRackAreRefused) {
  GrCanvas c(4, 4);
  static FONT s_font{};
  const FONT* pSaved69 = FontsRack[69];
  EXPECT_EQ(gr_AddFont(&s_font, 70), GR_ERR_FONT_SLOT);
  EXPECT_EQ(gr_AddFont(&s_font, 69), GR_OK);
  EXPECT_EQ(gr_SetFontType(&c.gc, 69), GR_OK);
  EXPECT_EQ(c.gc.fntattrib.Fptr, &s_font);
  EXPECT_EQ(gr_SetFontType(&c.gc, 70), GR_ERR_FONT_SLOT);
  EXPECT_EQ(c.gc.fntattrib.Ftyp, 69);
  EXPECT_EQ(c.gc.fntattrib.Fptr, &s_font);
  (void)gr_AddFont(pSaved69, 69);
}

TEST(GrContext, PatternSelectionResetsItsCountersAndZoom) {
  GrCanvas c(4, 4);
  static const UCHAR s_aPatterns[16] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16};
  const PATTERN_INFO saved = PatternInfo[40];
  (void)gr_InitPattern(s_aPatterns, 40, 8, 8, 8);
  c.gc.ptrnattrib.curbyte = 3;
  c.gc.ptrnattrib.zx = 4;
  (void)gr_SetPatternType(&c.gc, 40);
  EXPECT_EQ(c.gc.ptrnattrib.ptr, s_aPatterns);
  EXPECT_EQ(c.gc.ptrnattrib.curbyte, 0);
  EXPECT_EQ(c.gc.ptrnattrib.zx, 1);
  (void)gr_SetPatternIndex(&c.gc, 1);
  EXPECT_EQ(c.gc.ptrnattrib.ptr, s_aPatterns + 8);
  c.gc.ptrnattrib.curbit = 5;
  (void)gr_SetPatternStatus(&c.gc, TRUE);
  EXPECT_EQ(c.gc.ptrnattrib.curbit, 0);
  EXPECT_TRUE(c.gc.ptrnattrib.status);
  PatternInfo[40] = saved;
}

}  // namespace
