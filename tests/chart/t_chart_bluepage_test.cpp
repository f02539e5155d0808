// Port-services icons on a chart image: each kind of site at the pixel the
// test computes from its own metres-per-pixel, only at the scales that show
// it, only inside the clip distance, across the date line the short way; a
// table whose filter cannot be set draws nothing; a chart read error ends
// the drawing with the stopped result, leaving what was drawn.
#include "chart/t_chart_bluepage.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "chart/t_chart_readb.h"
#include "chart/t_chart_render.h"
#include "chartlib/gr_context.h"
#include "chartlib/gr_rotcontext.h"

namespace {

constexpr SINT W = 1024, H = 768;
constexpr POINT CENTRE_PX{512, 384};
constexpr POINT CENTRE_MM{1000000, 6000000};

// Metres of one pixel at a chart scale (2^20 metres hold 2^(32 - scale) pixels).
S32 MetresPerPixel(S32 s32Scale) { return 1 << (s32Scale - 12); }

class PortIcons : public ::testing::Test {
 protected:
  void SetUp() override {
    for (size_t i = 0; i < m_palette.size(); ++i) m_palette[i] = static_cast<COLOR>(0x1000 + i);
    m_pSavedPalette = gl_pucPalette;
    (void)gr_SetColorPalette(m_palette.data());
    View(15, CENTRE_PX);
  }
  void TearDown() override {
    (void)gr_SetColorPalette(m_pSavedPalette);
    BP_STANDIN_vSetFilterFails(FALSE);
  }

  // A fresh, empty image and the view over it.
  void View(S32 s32Scale, POINT ptCentrePx, POINT ptCentreMM = CENTRE_MM) {
    m_pixels.assign(static_cast<size_t>(W) * H, 0);
    m_nvi = NAV_VIEW_INFO{};
    (void)gr_InitGC(&m_nvi.GrContext, W, H, reinterpret_cast<VSCREENPTR>(m_pixels.data()));
    (void)gr_SetBitmapDirection(&m_nvi.GrContext, 0);
    (void)gr_SetBitmapZoom(&m_nvi.GrContext, 1, 1);
    (void)gr_SetRotationAngle(&m_nvi.RotContext, 0);
    m_nvi.CenterOffset = ptCentrePx;
    m_nvi.ptOffsetCenterMM = ptCentreMM;
    m_nvi.nChartScale = s32Scale;
    m_nvi.nPixelsPerMMM = 1 << (32 - s32Scale);
  }
  // A site dx, dy pixels from the centre at the view's scale.
  [[nodiscard]] POINT Site(S32 dx, S32 dy) const {
    const S32 m = MetresPerPixel(m_nvi.nChartScale);
    return POINT{CENTRE_MM.x + dx * m, CENTRE_MM.y + dy * m};
  }
  // The pixel at (x, y), y upwards.
  [[nodiscard]] U16 At(SINT x, SINT y) const { return m_pixels[static_cast<size_t>(H - 1 - y) * W + x]; }
  [[nodiscard]] int Painted() const {
    int n = 0;
    for (U16 p : m_pixels) n += p != 0 ? 1 : 0;
    return n;
  }
  // Whether the icon of the slot stands whole with its lower-left corner at
  // (x, y): its frame in palette entry 1, its inside in the fill colour.
  void ExpectIcon(SINT nSlot, SINT x, SINT y, U16 u16Fill) const {
    const SINT n = T_CHART_nPortIconSize(nSlot);
    for (SINT i = 0; i < n; ++i) {
      EXPECT_EQ(At(x + i, y), m_palette[1]) << "bottom edge, slot " << nSlot;
      EXPECT_EQ(At(x + i, y + n - 1), m_palette[1]) << "top edge, slot " << nSlot;
      EXPECT_EQ(At(x, y + i), m_palette[1]) << "left edge, slot " << nSlot;
      EXPECT_EQ(At(x + n - 1, y + i), m_palette[1]) << "right edge, slot " << nSlot;
    }
    EXPECT_EQ(At(x + 1, y + 1), u16Fill) << "inside, slot " << nSlot;
    EXPECT_EQ(At(x - 1, y - 1), 0) << "outside, slot " << nSlot;
    EXPECT_EQ(At(x + n, y + n), 0) << "outside, slot " << nSlot;
  }
  ERRORCODE Draw(std::span<BPTABLE* const> tables) { return T_CHART_eRenderPortIcons(&m_nvi, tables); }

  NAV_VIEW_INFO m_nvi{};
  std::vector<U16> m_pixels;
  std::array<COLOR, 64> m_palette{};
  const COLOR* m_pSavedPalette = nullptr;
};

BPTABLE Table(std::span<const BP_STANDIN_SITE> sites) {
  BPTABLE t{};
  bp_ResetBPTable(&t);
  BP_STANDIN_vSetSites(&t, sites);
  return t;
}

TEST_F(PortIcons, EachKindAtItsPixelOnlyAtTheScalesThatShowIt) {
  struct CASE {
    S32 s32Scale;
    bool bStations, bPort;
  };
  const CASE aCases[] = {{12, true, true}, {15, true, true}, {16, true, false}, {18, true, false}, {19, false, false}};
  // Tide and current stations and a port at pixel offsets from the centre; a
  // town and a point of interest on the centre are not drawn.
  constexpr POINT TIDE{100, 50}, CURRENT{-200, -100}, PORT_PX{300, -150};
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.s32Scale);
    View(c.s32Scale, CENTRE_PX);
    const BP_STANDIN_SITE aSites[] = {{TOWN, Site(0, 0), "T"},
                                      {TIDE_STATION, Site(TIDE.x, TIDE.y), "A"},
                                      {CURRENT_STATION, Site(CURRENT.x, CURRENT.y), "B"},
                                      {POINT_OF_INTEREST, Site(5, 5), "P"},
                                      {PORT, Site(PORT_PX.x, PORT_PX.y), "C"}};
    BPTABLE t = Table(aSites);
    BPTABLE* apTables[] = {nullptr, &t};
    EXPECT_EQ(Draw(apTables), T_CHART_RENDER_DONE);
    int nExpected = 0;
    if (c.bStations) {
      // Stations: offset 10 below and left of the site.
      ExpectIcon(T_CHART_ICON_TIDE_STATION, 512 + TIDE.x - 10, 384 + TIDE.y - 10, m_palette[3]);
      ExpectIcon(T_CHART_ICON_CURRENT_STATION, 512 + CURRENT.x - 10, 384 + CURRENT.y - 10, m_palette[4]);
      nExpected += 2 * 20 * 20;
    }
    if (c.bPort) {
      ExpectIcon(T_CHART_ICON_PORT, 512 + PORT_PX.x - 13, 384 + PORT_PX.y - 13, m_palette[5]);
      nExpected += 26 * 26;
    }
    EXPECT_EQ(Painted(), nExpected) << "nothing else drawn";
  }
}

TEST_F(PortIcons, OnlySitesStrictlyInsideTheClipDistanceAreDrawn) {
  // At scale 15 the clip distance is 2^30 / 2^17 = 8,192 m (1,024 pixels of
  // 8 m). The centre pixel is moved so that the icon would still show.
  struct CASE {
    const char* pcName;
    S32 dxM, dyM;
    POINT ptCentrePx;
    bool bDrawn;
  };
  const CASE aCases[] = {
      {"east, just inside", 8191, 0, {-5, 384}, true},
      {"east, at the distance", 8192, 0, {-5, 384}, false},
      {"west, just inside", -8191, 0, {1029, 384}, true},
      {"west, at the distance", -8192, 0, {1029, 384}, false},
      {"north, just inside", 0, 8191, {512, -264}, true},
      {"north, at the distance", 0, 8192, {512, -264}, false},
      {"south, just inside", 0, -8191, {512, 1029}, true},
      {"south, at the distance", 0, -8192, {512, 1029}, false},
  };
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcName);
    View(15, c.ptCentrePx);
    const BP_STANDIN_SITE aSites[] = {{TIDE_STATION, POINT{CENTRE_MM.x + c.dxM, CENTRE_MM.y + c.dyM}, "A"}};
    BPTABLE t = Table(aSites);
    BPTABLE* apTables[] = {&t};
    EXPECT_EQ(Draw(apTables), T_CHART_RENDER_DONE);
    EXPECT_EQ(Painted() > 0, c.bDrawn);
  }
}

TEST_F(PortIcons, SitesAcrossTheDateLineAreTakenTheShortWay) {
  // 400 m across the line at 8 m a pixel: 50 pixels.
  struct CASE {
    S32 s32CentreX, s32SiteX, s32Px;
  };
  const CASE aCases[] = {{20038000, -20038200, 512 + 50}, {-20038000, 20038200, 512 - 50}};
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.s32CentreX);
    View(15, CENTRE_PX, POINT{c.s32CentreX, 0});
    const BP_STANDIN_SITE aSites[] = {{CURRENT_STATION, POINT{c.s32SiteX, 0}, "B"}};
    BPTABLE t = Table(aSites);
    BPTABLE* apTables[] = {&t};
    EXPECT_EQ(Draw(apTables), T_CHART_RENDER_DONE);
    ExpectIcon(T_CHART_ICON_CURRENT_STATION, c.s32Px - 10, 384 - 10, m_palette[4]);
  }
}

TEST_F(PortIcons, ATableWhoseFilterCannotBeSetDrawsNothing) {
  const BP_STANDIN_SITE aSites[] = {{PORT, Site(0, 0), "C"}};
  BPTABLE t = Table(aSites);
  BPTABLE empty = Table({});
  BPTABLE* apTables[] = {&empty, &t};
  BP_STANDIN_vSetFilterFails(TRUE);
  EXPECT_EQ(Draw(apTables), T_CHART_RENDER_DONE);
  EXPECT_EQ(Painted(), 0);
  BP_STANDIN_vSetFilterFails(FALSE);
  EXPECT_EQ(Draw(apTables), T_CHART_RENDER_DONE);
  EXPECT_EQ(Painted(), 26 * 26) << "the table without sites is passed over";
}

TEST_F(PortIcons, AChartReadErrorStopsTheDrawingAndKeepsWhatWasDrawn) {
  const BP_STANDIN_SITE aFirst[] = {{PORT, Site(0, 0), "C"}};
  const BP_STANDIN_SITE aSecond[] = {{TIDE_STATION, Site(100, 0), "A"}};
  BPTABLE t1 = Table(aFirst);
  // The second table belongs to a chart file slot that holds no file: its
  // site reads fail.
  BPTABLE t2 = Table(aSecond);
  t2.s32ChartId = T_CHART_READB_LIST_SIZE - 1;
  BPTABLE* apTables[] = {&t1, &t2};
  EXPECT_EQ(Draw(apTables), T_CHART_RENDER_STOPPED);
  ExpectIcon(T_CHART_ICON_PORT, 512 - 13, 384 - 13, m_palette[5]);
  EXPECT_EQ(Painted(), 26 * 26);
  // The next drawing runs normally.
  BPTABLE* apGood[] = {&t1};
  EXPECT_EQ(Draw(apGood), T_CHART_RENDER_DONE);
}

}  // namespace
