// Shared set-up of the chart pane tests: an 800 x 480 frame, the pane's
// window layout, the boat's keys, distinct colours for the entries
// the pane draws with, charts set up from the card folders of a private host
// root, and chart images "rendered" by painting them from the test's own
// Mercator arithmetic: a land square in metres, turned by the image's
// rotation about its centre pixel.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <vector>

#include "chart/t_chart_image.h"
#include "chart/t_chart_setup.h"
#include "chart/t_chart_render.h"
#include "chart/t_chart_task.h"
#include "chart/t_chart_view.h"
#include "chart/u_chart_cache.h"
#include "chartlib/gr_context.h"
#include "chartlib/gr_rotcontext.h"
#include "generated/g_language.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_ui.h"
#include "lake_slots.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "test_settings.h"
#include "ui/g_buffers.h"
#include "ui/g_fonts.h"
#include "ui/g_string.h"

namespace chart_view_test {

constexpr COLOR BACKGROUND = 0x0011;  // entry 100
constexpr COLOR TEXT = 0xFFE0;        // entry 103
constexpr COLOR BAR_DARK = 0x07E0;    // entry 104
constexpr COLOR BAR_LIGHT = 0x001F;   // entry 105
constexpr COLOR LAND = 0xC618;        // painted into images
constexpr COLOR WATER = 0x041F;
constexpr COLOR GRID_DEGREE = 0x1234;  // library colours 16, 17, 18, 24
constexpr COLOR GRID_MINUTE = 0x2345;
constexpr COLOR GRID_OTHER = 0x3456;
constexpr COLOR BORDER = 0x4567;

constexpr S32 SCALE = 17;  // 2^15 pixels per 2^20 metres: 32 m a pixel
constexpr S32 PPM = 1 << (32 - SCALE);
constexpr POINT BOAT = {1500000, 6500000};

// The land square of the tests, in Mercator metres.
struct SQUARE {
  S32 left, bottom, right, top;
  [[nodiscard]] bool bHas(double x, double y) const { return x >= left && x < right && y >= bottom && y < top; }
};
constexpr SQUARE LAND_SQUARE = {BOAT.x + 3200, BOAT.y - 1600, BOAT.x + 6400, BOAT.y + 4800};

// A map context of 2^22 metres square from its lower-left corner (x0, y0),
// its own pixel frame nMetresPerPixel metres a pixel.
inline void vPlainMap(MAPCONTEXT2* pMap, S32 x0, S32 y0, S32 nMetresPerPixel) {
  *pMap = MAPCONTEXT2{};
  MAPHEADER2& h = pMap->sMapHeader;
  h.slLeftInMercatorMeters = x0;
  h.slBottomInMercatorMeters = y0;
  h.slRightInMercatorMeters = x0 + (1 << 22);
  h.slTopInMercatorMeters = y0 + (1 << 22);
  h.slResolutionX = (1 << 22) / nMetresPerPixel;
  h.slResolutionY = (1 << 22) / nMetresPerPixel;
  pMap->sMapView.sLeftBottomInMM = POINT{x0, y0};
  pMap->sMapView.sRightTopInMM = POINT{x0 + (1 << 22), y0 + (1 << 22)};
}

struct PAINTED_IMAGE {
  POINT ptCentre = BOAT;  // metres at the image's centre pixel (512, 384)
  S32 nScale = SCALE;
  S32 nRotation = 0;
  BOOLEAN bComplete = TRUE;
  U8 u8Type = 0;
  SINT iScaling = 0;  // negative: the map shown beyond its own scale
  BOOLEAN bChartView = TRUE;  // FALSE: an image of the weather pane
};

inline void vPut(BITMAP* p, S32 x, S32 y, COLOR c) {
  auto* pu16 = reinterpret_cast<U16*>(p->pBuffer);
  pu16[static_cast<size_t>(x) + static_cast<size_t>(p->__u32PixelWidthOfBuffer) *
                                    static_cast<size_t>(p->pixels_high_full_screen - 1 - y)] = c;
}
inline COLOR colGet(const BITMAP* p, S32 x, S32 y) {
  const auto* pu16 = reinterpret_cast<const U16*>(p->pBuffer);
  return pu16[static_cast<size_t>(x) + static_cast<size_t>(p->__u32PixelWidthOfBuffer) *
                                           static_cast<size_t>(p->pixels_high_full_screen - 1 - y)];
}

// A pixel offset from a view's centre pixel back to metres offset: turned
// back by the rotation (the chart turns counter-clockwise by it).
inline void vPixelToMetres(double dx, double dy, S32 nRotation, S32 nPixelsPerMMM, double* px, double* py) {
  const double a = -nRotation * M_PI / 180.0;
  const double rx = dx * std::cos(a) - dy * std::sin(a);
  const double ry = dx * std::sin(a) + dy * std::cos(a);
  *px = rx * 1048576.0 / nPixelsPerMMM;
  *py = ry * 1048576.0 / nPixelsPerMMM;
}

// Takes an image, paints land and water around its centre, describes it.
inline CHART_IMAGE* pRenderImage(const PAINTED_IMAGE& im) {
  CHART_IMAGE* p = T_CHART_pTakeChartImage();
  if (p == nullptr) return nullptr;
  const S32 nPixelsPerMMM = 1 << (32 - im.nScale);
  const S32 nMetresPerPixel = (1 << 20) / nPixelsPerMMM;
  vPlainMap(&p->MapContext, im.ptCentre.x - (1 << 21), im.ptCentre.y - (1 << 21), nMetresPerPixel);
  p->MapContext.sChartView.iScaling = im.iScaling;
  for (S32 y = 0; y < T_CHART_IMAGE_HEIGHT; ++y) {
    for (S32 x = 0; x < T_CHART_IMAGE_WIDTH; ++x) {
      double mx = 0, my = 0;
      vPixelToMetres(x - 512, y - 384, im.nRotation, nPixelsPerMMM, &mx, &my);
      vPut(p->pBitmap, x, y, LAND_SQUARE.bHas(im.ptCentre.x + mx, im.ptCentre.y + my) ? LAND : WATER);
    }
  }
  CHART_IMAGE_VIEW v{};
  v.nPixelsPerMMM = nPixelsPerMMM;
  T_CHART_vConvertMMtoRelPixel(&p->MapContext, &im.ptCentre, &v.ptCenterRel);
  (void)gr_ResetRotationContext(&v.RotContext);
  if (im.nRotation != 0) (void)gr_SetRotationAngle(&v.RotContext, im.nRotation);
  v.nSuitability = 0;
  v.bChartView = im.bChartView;
  v.nChartRotation = im.nRotation;
  v.nChartScale = im.nScale;
  char acPath[U_CHART_GENERIC_PATH_SIZE + 1] = "";
  U_CHART_GENERIC_vGetCurrentPathName(acPath);
  v.pcPath = acPath;
  v.Chart_Type = im.u8Type;
  T_CHART_vDescribeChartImage(p, &v);
  T_CHART_vSetChartImageComplete(p, im.bComplete);
  return p;
}

// Land and water of the pane against the square, BOAT drawn at
// ptCentrePixel; away from the square's edges by more than one pixel and
// away from the boat symbol there.
inline void vExpectLand(const std::vector<U16>& frame, POINT ptCentrePixel, S32 nRotation, const char* pcCase) {
  S32 nLand = 0, nWrong = 0;
  for (S32 y = 0; y < G_SCREEN_HEIGHT; ++y) {
    for (S32 x = 0; x < G_SCREEN_WIDTH; ++x) {
      if (std::abs(x - ptCentrePixel.x) < 40 && std::abs(y - ptCentrePixel.y) < 40) continue;
      if (x > G_SCREEN_WIDTH - 160 && y > G_SCREEN_HEIGHT - 60) continue;  // corner texts
      bool bIn = true, bOut = true;
      for (double ox : {-1.0, 1.0}) {
        for (double oy : {-1.0, 1.0}) {
          double mx = 0, my = 0;
          vPixelToMetres(x + ox - ptCentrePixel.x, y + oy - ptCentrePixel.y, nRotation, PPM, &mx, &my);
          const bool b = LAND_SQUARE.bHas(BOAT.x + mx, BOAT.y + my);
          bIn = bIn && b;
          bOut = bOut && !b;
        }
      }
      const COLOR c = frame[static_cast<size_t>(G_SCREEN_HEIGHT - 1 - y) * G_SCREEN_WIDTH + x];
      if (bIn) {
        ++nLand;
        nWrong += c == LAND ? 0 : 1;
      } else if (bOut) {
        nWrong += c == LAND ? 1 : 0;
      }
    }
  }
  EXPECT_GT(nLand, 1000) << pcCase << ": the square shows";
  EXPECT_EQ(nWrong, 0) << pcCase;
}

// Whether a text stands in the pane's upper right corner on a line (1 top):
// the text drawn by the test at the place the layout gives matches the
// frame's text pixels there.
inline bool bTextOnLine(const BITMAP& frame, const char* pcText, S32 nLine, S32 nTop) {
  const FONT_DEF* pFont = std_11x14_font_def_ptr;
  const S32 h = static_cast<S32>(G_FONTS_u32GetHeight(pFont) - G_FONTS_u32GetAscenderHeight(pFont));
  const S32 w = static_cast<S32>(G_STRING_u32GetWidth(pFont, pcText));
  const S32 x = G_SCREEN_WIDTH - 1 - w, y = nTop - nLine * (h + 1);
  auto pu32 = std::make_unique<U32[]>(G_SCREEN_WIDTH * G_SCREEN_HEIGHT / 2);
  BITMAP expect{};
  (void)G_BUFFERS_pCreateBitmap(G_SCREEN_WIDTH, G_SCREEN_HEIGHT, &expect, pu32.get());
  POINT at{x + 1, y + static_cast<S32>(G_FONTS_u32GetDescenderHeight(pFont))};
  G_STRING_vPut(&expect, TEXT, &at, pFont, pcText);
  S32 nText = 0;
  for (S32 yy = y; yy <= y + h; ++yy) {
    for (S32 xx = x; xx <= x + w; ++xx) {
      const bool bWant = colGet(&expect, xx, yy) == TEXT;
      const COLOR got = colGet(&frame, xx, yy);
      if (bWant != (got == TEXT)) return false;
      if (!bWant && got != BACKGROUND) return false;
      nText += bWant ? 1 : 0;
    }
  }
  return nText > 0;
}

class ChartViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    T_CHART_vResetChartMemory();
    T_CHART_vInitChartImages();
    T_CHART_vResetChartView();
    m_pu32 = std::make_unique<U32[]>(G_SCREEN_WIDTH * G_SCREEN_HEIGHT / 2);
    (void)G_BUFFERS_pCreateBitmap(G_SCREEN_WIDTH, G_SCREEN_HEIGHT, &m_frame, m_pu32.get());
    Pane(0, G_SCREEN_WIDTH - 1);
    const COLOR aEntries[][2] = {{100, BACKGROUND}, {103, TEXT}, {104, BAR_DARK}, {105, BAR_LIGHT},
                                 {148 + 16, GRID_DEGREE}, {148 + 17, GRID_MINUTE}, {148 + 18, GRID_OTHER},
                                 {148 + 24, BORDER}};
    for (const auto& e : aEntries) COLOR_vSetColorTableSection(e[0], 1, &e[1]);
    (void)gr_SetColorPalette(gCOLOR_pcolColorTable + 148);  // the platform's set-up
    T_NAV_vInstallOverlayGraphics();
    test_settings::Set(KEY_SCOR, 0);
    test_settings::SetS(KEY_SNCS, SCALE);
    test_settings::SetS(KEY_SNCL, SCALE);
    Boat(BOAT, 0.0f);
  }
  void TearDown() override {
    U_CHART_CACHE_vCloseAllChartFiles();
    COLOR_vResetColorTable();
  }

  void Pane(S32 nLeft, S32 nRight, LAYER_ID eLayer = CHART_VIEW_PRIORITY,
            SPLIT_WINDOW_TYPE eDraw = SPLIT_FULL_WINDOW, SPLIT_WINDOW_TYPE eActive = SPLIT_FULL_WINDOW) {
    m_window = WINDOW_SPECIFICATION{};
    m_window.currentLayer = eLayer;
    m_window.activeWindow = eActive;
    m_window.drawWindowType = eDraw;
    m_window.drawWindow = WINDOW_LOCATION{nLeft, G_SCREEN_HEIGHT - 1, nRight, 0};
  }
  // A boat with a position fix there.
  static void Boat(POINT pt, float fHeading) {
    test_settings::Set(KEY_IPFI, 1);
    test_settings::SetS(KEY_ILAT, pt.y);
    test_settings::SetS(KEY_ILON, pt.x);
    test_settings::SetF(KEY_IHDG, fHeading);
  }
  // Charts set up from the (empty or filled) card slots of the host root.
  void Charts() {
    for (U32 u32Slot = 0; u32Slot < 2; ++u32Slot) {
      test_settings::Set(u32Slot == 0 ? KEY_CSD0 : KEY_CSD1, 0);
    }
    T_CHART_vReloadCharts(LANGUAGE_ENGLISH, FALSE);
  }
  void Draw() { T_CHART_vDrawChartView(&m_frame, &m_window); }
  [[nodiscard]] COLOR At(S32 x, S32 y) const { return colGet(&m_frame, x, y); }

  TEST_LAKE_SLOTS m_slots;
  std::unique_ptr<U32[]> m_pu32;
  BITMAP m_frame{};
  WINDOW_SPECIFICATION m_window{};
};

}  // namespace chart_view_test
