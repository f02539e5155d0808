// The track screens against golden frames, with the swatch and the random
// choice's stripes read back pixel by pixel.
//
// To remake the goldens after a deliberate change of the layout:
//   TOLVEX_UPDATE_GOLDEN=1 build/test_navscreens --gtest_filter='TrackScreensGolden.*'
// then look at tests/navscreens/golden/track_*.png before committing them.
#include <gtest/gtest.h>

#include <string>

#include "chartlib/gr_context.h"
#include "edit_fixture.h"
#include "generated/phrases/g_phrases_t_nav_group_phrases.h"
#include "nav/t_nav_overlay.h"
#include "navscreens/t_nav_edit_track.h"
#include "runtime/color.h"
#include "test_frame.h"
#include "test_png.h"

namespace {

class TrackScreensGolden : public NavEditTest {
 protected:
  void SetUp() override {
    NavEditTest::SetUp();
    vFrameClock();
    // The chart graphics library draws the style samples: its palette and
    // the track's dot and dash, as the platform installs them.
    (void)gr_SetColorPalette(gCOLOR_pcolColorTable + 148);
    T_NAV_vInstallOverlayGraphics();
  }

 public:
  static void vFrame(const char* pcGolden) {
    testframe::SCREEN screen;
    T_NAV_EDIT_vRender(screen.p(), nullptr);
    testpng::vCheckGolden("navscreens", pcGolden, testframe::vRows(screen.p()));
  }
  static COLOR colEntry(U32 u32Entry) { return COLOR_colEntry(u32Entry); }
};

TEST_F(TrackScreensGolden, CurrentTrackHiddenShowsTwoRows) {
  (void)H_DATABASE_bUpdateValueBoolean(KEY_SCTV, FALSE, P_NORMAL);
  T_NAV_EDIT_vCurrentTrackAppearanceSetup();
  vFrame("track_current_hidden");
}

TEST_F(TrackScreensGolden, CurrentTrackBreadcrumbsHaveNoColourRow) {
  test_settings::Set(KEY_SNCP, TRACK_STYLE_BREADCRUMBS);
  T_NAV_EDIT_vCurrentTrackAppearanceSetup();
  (void)Press("dr");
  vFrame("track_current_breadcrumbs");
}

TEST_F(TrackScreensGolden, CurrentTrackSwatchOfACorruptColourIsTheDefault) {
  test_settings::Set(KEY_SNCP, TRACK_STYLE_THIN_LINE);
  test_settings::Set(KEY_SNCC, 200);
  T_NAV_EDIT_vCurrentTrackAppearanceSetup();
  testframe::SCREEN screen;
  T_NAV_EDIT_vRender(screen.p(), nullptr);
  // The Colour row's swatch (L = 298): SNCC's default 7.
  EXPECT_EQ(testframe::colAt(screen.p(), 500, 306), colEntry(148 + 7));
  EXPECT_EQ(testframe::colAt(screen.p(), 437, 298), colEntry(148 + 7));
  EXPECT_EQ(testframe::colAt(screen.p(), 658, 314), colEntry(148 + 7));
  // The thin line's sample at L + 7 of the Style row (L = 336) is colour 0.
  EXPECT_EQ(testframe::colAt(screen.p(), 500, 343), colEntry(148));
}

TEST_F(TrackScreensGolden, DefaultsByDepthAndTheRandomStripes) {
  test_settings::Set(KEY_SNDS, TRACK_STYLE_COLOR_BY_DEPTH);
  T_NAV_EDIT_vTrackDefaultsSetup();
  (void)Press("d");
  vFrame("track_defaults_by_depth");
  T_NAV_EDIT_vResetState();

  test_settings::Set(KEY_SNDS, TRACK_STYLE_WIDE_LINE);
  test_settings::Set(KEY_SNRC, 16);
  test_settings::Set(KEY_SNDC, 4);
  T_NAV_EDIT_vTrackDefaultsSetup();
  (void)Press("ddr");
  vFrame("track_defaults_random");
  testframe::SCREEN screen;
  T_NAV_EDIT_vRender(screen.p(), nullptr);
  // 14 stripes 14 pixels wide from entry 163 down, then 149 and 148 13 wide
  // (Colour row L = 237).
  for (U32 i = 0; i < 16; ++i) {
    const S32 x = 437 + static_cast<S32>(i < 14 ? 14 * i : 196 + 13 * (i - 14));
    const S32 w = i < 14 ? 14 : 13;
    EXPECT_EQ(testframe::colAt(screen.p(), x, 245), colEntry(163 - i)) << "stripe " << i;
    EXPECT_EQ(testframe::colAt(screen.p(), x + w - 1, 245), colEntry(163 - i)) << "stripe " << i;
  }
  EXPECT_EQ(testframe::colAt(screen.p(), 658, 245), colEntry(148));
}

TEST_F(TrackScreensGolden, SavedTrackEditingItsName) {
  (void)u16Track(6, "Northern Shoreline", 1600000200u);
  (void)T_NAV_bSetTrackStyle(6, TRACK_STYLE_SHORT_DASHED_LINE);
  (void)T_NAV_bSetTrackColor(6, 9);
  TRACK_HEADER* p = T_NAV_pGetTrackHeader(6);
  p->u16Count = 1234;
  T_NAV_EDIT_vEditTrackSetup(6, nullptr, nullptr, &T_NAV_GROUP_PHRASES::Edit_Track);
  vFrame("track_edit");
  (void)Press("rrrrr");
  vFrame("track_edit_name");
}

TEST_F(TrackScreensGolden, TrackPickerScrolled) {
  const char* apc[] = {"Dawn", "Weeds", "Point", "Channel", "Flats", "Bar", "Dropoff", "Hump", "Cove", "Bridge",
                       "Narrows", "Inlet"};
  U32 n = 0;
  for (const char* pc : apc) {
    (void)u16Track(n, pc, 1600000000u + 3600u * n);
    ++n;
  }
  ASSERT_TRUE(T_NAV_EDIT_bSelectTrackSetup(nullptr, nullptr, &T_NAV_GROUP_PHRASES::Edit_Track));
  (void)Press(std::string(10, 'd'));
  vFrame("track_picker");
}

}  // namespace
