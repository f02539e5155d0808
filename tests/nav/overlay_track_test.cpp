// Tracks on the chart: the colour swaps against the background palette, the
// depth colours, the five styles, a gap joined to neither neighbour, the
// current track's stretch to the boat, its visibility switch, the store
// demonstration mode and the saved tracks near the view.
#include "overlay_fixture.h"

namespace {

using namespace ovl;

class OverlayTrack : public OverlayTest {
 protected:
  static POINT mm(S32 dx, S32 dy) { return POINT{CX + dx, CY + dy}; }
  // A track through the offsets (m), each with a depth (cm); gap points start a new line.
  static void vFill(TRACK* pTrack, std::initializer_list<std::tuple<POINT, U16, bool>> pts) {
    std::vector<std::tuple<POINT, U16, bool>> abs;
    for (const auto& [off, depth, gap] : pts) abs.emplace_back(mm(off.x, off.y), depth, gap);
    vTrack(pTrack, abs);
  }
  // The colour at the middle of the segment between two offsets.
  [[nodiscard]] COLOR colMid(POINT a, POINT b) const {
    const POINT p = ptExpected((a.x + b.x) / 2.0, (a.y + b.y) / 2.0);
    return at(p.x, p.y);
  }
  TRACK* current() { return T_NAV_pGetCurrentTrackPtr(); }
};

TEST_F(OverlayTrack, ColoursThatWouldVanishOnTheBackgroundAreSwapped) {
  struct SWAP_CASE {
    U32 u32Palette, u32Colour;
    COLOR drawn;
  };
  const SWAP_CASE cases[] = {
      {1, 15, PROJECTION},  // white chart: colour 15 drawn as 0
      {2, 12, PALETTE_15},  // blue chart: 12 as 15
      {3, 0, PALETTE_15},   // black chart: 0 as 15
      {1, 12, TRACK_LINE},
      {3, 15, PALETTE_15},
      {2, 0, PROJECTION},
  };
  for (const auto& k : cases) {
    vClear();
    test_settings::Publish(KEY_SPAL, k.u32Palette, D_UNSIGNED32);
    vFill(current(), {{{-1000, 0}, 0, false}, {{1000, 0}, 0, false}});
    T_NAV_vRenderTrack(current(), &m_nvi, FALSE, TRACK_STYLE_THIN_LINE, k.u32Colour, FALSE);
    EXPECT_EQ(colMid({-1000, 0}, {1000, 0}), k.drawn) << k.u32Palette << "/" << k.u32Colour;
  }
}

TEST_F(OverlayTrack, DepthColoursRunFromGreenToDarkAndYellowBeyondTheRange) {
  test_settings::PublishF(KEY_SNTN, 10.0f, D_FLOAT);  // 10 m: 1,000 cm
  struct DEPTH_CASE {
    U32 u32Palette;
    U16 u16Depth;
    COLOR c;
  };
  const DEPTH_CASE cases[] = {
      {2, 0, 0x07E0},     {2, 500, (128 >> 2) << 5}, {2, 1000, 0x0000}, {2, 1001, 0xFFE0},
      {1, 1001, 0x0000},  {1, 250, ((255 - 63) >> 2) << 5},
  };
  for (const auto& k : cases) {
    vClear();
    test_settings::Publish(KEY_SPAL, k.u32Palette, D_UNSIGNED32);
    EXPECT_EQ(T_NAV_nColorByDepth(k.u16Depth), k.c) << k.u32Palette << " " << k.u16Depth;
    vFill(current(), {{{-1000, 0}, 0, false}, {{1000, 0}, k.u16Depth, false}});
    T_NAV_vRenderTrack(current(), &m_nvi, FALSE, TRACK_STYLE_COLOR_BY_DEPTH, 12, FALSE);
    EXPECT_EQ(colMid({-1000, 0}, {1000, 0}), k.c) << k.u32Palette << " " << k.u16Depth;
    EXPECT_EQ(COLOR_colEntry(176), k.c);
  }
}

TEST_F(OverlayTrack, StylesDrawDotsDashesThinAndThickLines) {
  const POINT a{-1000, 0}, b{1000, 0};
  // Pixels of the track's colour across the line's middle, and along it.
  struct STYLE_CASE {
    U32 u32Style;
    int nAcross;    // rows lit at the middle column
    bool bGaps;     // the line has gaps between its ends
  };
  const STYLE_CASE cases[] = {{TRACK_STYLE_SHORT_DASHED_LINE, 1, true},
                              {TRACK_STYLE_THIN_LINE, 1, false},
                              {TRACK_STYLE_WIDE_LINE, 3, false}};
  for (const auto& k : cases) {
    vClear();
    vFill(current(), {{a, 0, false}, {b, 0, false}});
    T_NAV_vRenderTrack(current(), &m_nvi, FALSE, k.u32Style, 12, FALSE);
    int nAcross = 0;
    for (S32 y = 235; y <= 245; ++y) {
      bool bRow = false;
      for (S32 x = 395; x <= 405; ++x) bRow = bRow || at(x, y) == TRACK_LINE;
      nAcross += bRow;
    }
    int nGaps = 0;
    for (S32 x = 310; x <= 490; ++x) nGaps += at(x, 240) != TRACK_LINE;
    EXPECT_EQ(nAcross, k.nAcross) << k.u32Style;
    EXPECT_EQ(nGaps > 20, k.bGaps) << k.u32Style;
    EXPECT_EQ(m_nvi.GrContext.PixelSize, 1);
    EXPECT_FALSE(m_nvi.GrContext.ptrnattrib.status);
  }
  // Dots: a 3 x 3 bitmap centred on each point, none within 3 pixels of the last.
  vClear();
  vFill(current(), {{{-1000, 0}, 0, false}, {{-980, 0}, 0, false}, {{-900, 0}, 0, false}, {{1000, 500}, 0, false}});
  T_NAV_vRenderTrack(current(), &m_nvi, TRUE, TRACK_STYLE_BREADCRUMBS, 12, FALSE);
  EXPECT_EQ(count(PROJECTION), 27);  // three dots of nine pixels: the second lies 2 pixels from the first
  for (const POINT& p : {POINT{300, 240}, POINT{310, 240}, POINT{500, 290}}) {
    for (S32 dy = -1; dy <= 1; ++dy) {
      for (S32 dx = -1; dx <= 1; ++dx) EXPECT_EQ(at(p.x + dx, p.y + dy), PROJECTION) << p.x << "," << p.y;
    }
  }
}

TEST_F(OverlayTrack, GapPointJoinsNeitherNeighbour) {
  const POINT a{-2000, 0}, b{-1000, 0}, c{0, 500}, d{1000, 0}, e{2000, 0};
  vFill(current(), {{a, 0, false}, {b, 0, false}, {c, 0, true}, {d, 0, false}, {e, 0, false}});
  T_NAV_vRenderTrack(current(), &m_nvi, FALSE, TRACK_STYLE_THIN_LINE, 12, FALSE);
  EXPECT_EQ(colMid(a, b), TRACK_LINE);
  EXPECT_NE(colMid(b, c), TRACK_LINE);
  EXPECT_NE(colMid(c, d), TRACK_LINE);
  EXPECT_EQ(colMid(d, e), TRACK_LINE);
}

TEST_F(OverlayTrack, CurrentTrackRunsOnToTheBoatUnlessAContourIsFollowed) {
  const POINT a{-2000, 0}, b{-1000, 0}, boat{0, 1000};
  m_nvi.ptBoatMM = mm(boat.x, boat.y);
  struct JOIN_CASE {
    bool bContour;
    bool bHidden;  // SCTV off
    bool bLine, bJoined;
  };
  const JOIN_CASE cases[] = {{false, false, true, true}, {true, false, true, false}, {false, true, false, false}};
  for (const auto& k : cases) {
    vClear();
    test_settings::Publish(KEY_KVMD, k.bContour ? PIVORA_CONTOUR_MODE : 0, D_UNSIGNED32);
    test_settings::Publish(KEY_SCTV, k.bHidden ? FALSE : TRUE);
    vFill(current(), {{a, 0, false}, {b, 0, false}});
    T_NAV_vRenderTrack(current(), &m_nvi, TRUE, TRACK_STYLE_THIN_LINE, 12, FALSE);
    EXPECT_EQ(colMid(a, b) == TRACK_LINE, k.bLine) << k.bContour << k.bHidden;
    EXPECT_EQ(colMid(b, boat) == TRACK_LINE, k.bJoined) << k.bContour << k.bHidden;
  }
}

TEST_F(OverlayTrack, StoreDemonstrationModeDrawsNoTrack) {
  test_settings::Publish(KEY_CCST, 6, D_UNSIGNED32);
  test_settings::Publish(KEY_IPCG, TRUE);
  vFill(current(), {{{-1000, 0}, 0, false}, {{1000, 0}, 0, false}});
  T_NAV_vRenderTrack(current(), &m_nvi, FALSE, TRACK_STYLE_THIN_LINE, 12, FALSE);
  EXPECT_EQ(count(TRACK_LINE), 0);
}

TEST_F(OverlayTrack, SavedTracksNearTheViewAreDrawnWithTheirOwnStyleAndColour) {
  // The first crosses the view; the second lies far off; the third is hidden.
  const struct {
    POINT a, b;
  } tracks[] = {{{-1500, 300}, {1500, 300}}, {{60000, 0}, {62000, 0}}, {{-1500, -300}, {1500, -300}}};
  std::vector<U16> slots;
  for (const auto& t : tracks) {
    const U16 n = u16SavedTrack({{mm(t.a.x, t.a.y), 0, false}, {mm(t.b.x, t.b.y), 0, false}});
    (void)T_NAV_bSetTrackStyle(n, TRACK_STYLE_WIDE_LINE);
    (void)T_NAV_bSetTrackColor(n, 12);
    slots.push_back(n);
  }
  T_NAV_vSetTrackVisibility(slots[2], FALSE);
  T_NAV_vRenderSavedTracks(&m_nvi, FALSE);
  EXPECT_EQ(colMid({-1500, 300}, {1500, 300}), TRACK_LINE);
  EXPECT_TRUE(bNear(400, 271, TRACK_LINE, 0));  // wide: a row either side
  EXPECT_NE(colMid({-1500, -300}, {1500, -300}), TRACK_LINE);
}

}  // namespace
