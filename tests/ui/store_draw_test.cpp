// The store demonstration's layer: the balloon with its markup, the offer of
// more information, the exit box, a script error, and nothing at all for the
// fixed cycle. Goldens in tests/ui/golden (see golden_support.h); the balloon
// golden is also what the unit shows in the end-to-end tour.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "golden_support.h"
#include "ui/g_bmp.h"
#include "ui/g_pixel.h"
#include "ui/t_keyboard_pos.h"

namespace {

constexpr COLOR BLACK = 0;

// The balloon of the end-to-end tour's card script.
D_BALLOON TourBalloon() {
  D_BALLOON b{};
  strcpy(b.title, "Tour balloon");
  b.widthPixels = 360;
  b.heightLines = 3;
  b.llAnchor = POINT{60, 200};
  b.pointerAnchor = POINT{-1, -1};
  strcpy(b.text, "[BULLET]Bullet point\n[HSPACE 13]Indented by thirteen\nPlain line\n\r");
  b.bActive = TRUE;
  return b;
}

TEST(StoreDraw, BalloonWithBulletAndIndent) {
  golden::vCheck("store_balloon", [](BITMAP* p) {
    G_BMP_vSet(p, BLACK);
    T_KEYBOARD_vDrawBalloon(p, TourBalloon());
  });
  EXPECT_EQ(g_sPOS.scriptError, NO_ERROR);
}

// The whole layer: a balloon that offers more information under the exit box
// at its default place.
TEST(StoreDraw, LayerWithMoreInformationAndExitBox) {
  g_sPOS.curBalloon = TourBalloon();
  g_sPOS.curBalloon.bMoreInfo = TRUE;
  g_sPOS.curBalloon.heightLines = 4;
  g_sPOS.exitBoxAnchor = T_KEYBOARD_sDefaultExitBoxAnchor();
  golden::vCheck("store_layer_more_information", [](BITMAP* p) {
    G_BMP_vSet(p, BLACK);
    T_KEYBOARD_vDrawPOSMessage(p, nullptr);
  });
}

// A script error replaces the balloon; the exit box stays.
TEST(StoreDraw, ErrorInsteadOfTheBalloon) {
  g_sPOS.curBalloon = TourBalloon();
  g_sPOS.scriptError = ERR_BAD_VIEW;
  g_sPOS.exitBoxAnchor = T_KEYBOARD_sDefaultExitBoxAnchor();
  golden::vCheck("store_error", [](BITMAP* p) {
    G_BMP_vSet(p, BLACK);
    T_KEYBOARD_vDrawPOSMessage(p, nullptr);
  });
}

TEST(StoreDraw, FixedCycleDrawsNothing) {
  g_sPOS.curBalloon = TourBalloon();
  g_sPOS.exitBoxAnchor = POINT{10, 10};
  g_sPOS.bUseDefaultPOS = TRUE;
  BITMAP* p = G_BUFFERS_pCreateFullScreenBitmap();
  ASSERT_NE(p, nullptr);
  G_BMP_vSet(p, BLACK);
  T_KEYBOARD_vDrawPOSMessage(p, nullptr);
  int nDrawn = 0;
  for (int row = 0; row < golden::H; ++row) {
    for (int x = 0; x < golden::W; ++x) nDrawn += G_PIXEL_colorGetPhysicalPixel(p, x, row) != BLACK;
  }
  G_BUFFERS_vFreeFullScreenBitmap(p);
  EXPECT_EQ(nDrawn, 0);
}

// The text area of a balloon (inside the panel, above its rounded corners and
// below the title's rule) with the given text, as rows from the bottom up.
constexpr PIXEL AX = 100, AY = 100, WIDTH = 300;
constexpr U8 LINES = 3;
constexpr PIXEL CROP_BOTTOM = AY + 9 + 8;
struct CROP {
  std::vector<COLOR> v;
  COLOR at(int x, int y) const { return v[static_cast<size_t>(y) * WIDTH + x]; }
};
constexpr int CROP_H = AY + 20 * LINES + 26 - CROP_BOTTOM;

CROP TextArea(const char* pcText) {
  D_BALLOON b{};
  strcpy(b.title, "T");
  b.widthPixels = WIDTH;
  b.heightLines = LINES;
  b.llAnchor = POINT{AX, AY};
  snprintf(b.text, sizeof b.text, "%s\n\r", pcText);
  BITMAP* p = G_BUFFERS_pCreateFullScreenBitmap();
  G_BMP_vSet(p, BLACK);
  T_KEYBOARD_vDrawBalloon(p, b);
  CROP c;
  for (int y = 0; y < CROP_H; ++y) {
    for (int x = 0; x < WIDTH; ++x) {
      c.v.push_back(G_PIXEL_colorGetPhysicalPixel(p, AX + 9 + x, golden::H - 1 - (CROP_BOTTOM + y)));
    }
  }
  G_BUFFERS_vFreeFullScreenBitmap(p);
  return c;
}

// Markup against a plain text: the same picture moved by (dx, dy), or a
// script error.
struct MARKUP_CASE {
  const char* pcName;
  const char* pcText;
  const char* pcReference;
  int dx;
  int dy;
  ERROR_CODE eError;
};

class Markup : public ::testing::TestWithParam<MARKUP_CASE> {};

TEST_P(Markup, MovesTheTextOrStopsTheTour) {
  const MARKUP_CASE& c = GetParam();
  COLOR_vResetColorTable();
  const CROP got = TextArea(c.pcText);
  EXPECT_EQ(g_sPOS.scriptError, c.eError);
  if (c.eError != NO_ERROR) return;
  const CROP ref = TextArea(c.pcReference);
  const COLOR panel = COLOR_colEntry(35);
  int nDiffer = 0;
  for (int y = 0; y < CROP_H; ++y) {
    for (int x = 0; x < WIDTH; ++x) {
      const int rx = x - c.dx, ry = y - c.dy;
      const COLOR want = rx >= 0 && rx < WIDTH && ry >= 0 && ry < CROP_H ? ref.at(rx, ry) : panel;
      nDiffer += got.at(x, y) != want;
    }
  }
  EXPECT_EQ(nDiffer, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Markup,
    ::testing::Values(MARKUP_CASE{"HspaceIndents", "[HSPACE 13]Ab", "Ab", 13, 0, NO_ERROR},
                      MARKUP_CASE{"TagInAnyCase", "[hspace 13]Ab", "Ab", 13, 0, NO_ERROR},
                      MARKUP_CASE{"HspaceTooShortCountsZero", "[HS 13]Ab", "Ab", 0, 0, NO_ERROR},
                      MARKUP_CASE{"BlanksAfterATagAreSkipped", "[HSPACE 13] \tAb", "[HSPACE 13]Ab", 0, 0, NO_ERROR},
                      MARKUP_CASE{"IconTagDrawsNothing", "[ICON boat]Ab", "Ab", 0, 0, NO_ERROR},
                      MARKUP_CASE{"BigTagDrawsNothing", "[BIG]Ab", "Ab", 0, 0, NO_ERROR},
                      MARKUP_CASE{"VspaceLowersTheLine", "\n[VSPACE 10]Ab", "\nAb", 0, -10, NO_ERROR},
                      MARKUP_CASE{"VspaceStartsANewLine", "A[VSPACE 10]b", "A\n[VSPACE 10]b", 0, 0, NO_ERROR},
                      MARKUP_CASE{"UnknownTag", "[XX]Ab", "", 0, 0, ERR_BAD_ANNOTATION},
                      MARKUP_CASE{"TagWithoutItsEnd", "[HSPACE 13 Ab", "", 0, 0, ERR_BAD_ANNOTATION},
                      MARKUP_CASE{"TagCutByTheLineEnd", "[HSPACE\n13]Ab", "", 0, 0, ERR_BAD_ANNOTATION}),
    [](const auto& info) { return std::string(info.param.pcName); });

// A bullet: a dot in the 13 pixels it moves the text by.
TEST(StoreDraw, BulletDotAndIndent) {
  COLOR_vResetColorTable();
  const CROP bullet = TextArea("[BULLET]Ab");
  const CROP indent = TextArea("[HSPACE 13]Ab");
  const COLOR dark = COLOR_colEntry(32);
  int nDot = 0, nDiffer = 0;
  for (int y = 0; y < CROP_H; ++y) {
    for (int x = 0; x < WIDTH; ++x) {
      if (x < 13) {
        nDot += bullet.at(x, y) == dark;
      } else {
        nDiffer += bullet.at(x, y) != indent.at(x, y);
      }
    }
  }
  EXPECT_GE(nDot, 9);
  EXPECT_LE(nDot, 30);
  EXPECT_EQ(nDiffer, 0);
}

}  // namespace
