// Full-screen golden frames: three 800 x 480 scenes drawn with the drawing
// primitives, the colour table and the image painters, compared pixel for
// pixel with PNG files under tests/ui/golden/.
//
// To make or remake the goldens after a deliberate change of drawing rules:
//   TOLVEX_UPDATE_GOLDEN=1 build/test_ui --gtest_filter='Golden.*'
// then look at every tests/ui/golden/*.png in an image viewer and commit them.
// PNG pixels hold RGB565 widened to 8 bits by bit replication, which the
// reader narrows back exactly.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

#include "test_png.h"
#include "runtime/color.h"
#include "ui/g_arc.h"
#include "ui/g_bmp.h"
#include "ui/g_box.h"
#include "ui/g_buffers.h"
#include "ui/g_circle.h"
#include "ui/g_image.h"
#include "ui/g_image32.h"
#include "ui/g_line.h"
#include "ui/g_pixel.h"

namespace {


constexpr int W = 800, H = 480;

// Physical rows of the frame, top row first.
std::vector<U16> frameRows(const BITMAP* p) {
  std::vector<U16> v(static_cast<size_t>(W) * H);
  for (int row = 0; row < H; ++row) {
    for (int x = 0; x < W; ++x) v[static_cast<size_t>(row) * W + x] = G_PIXEL_colorGetPhysicalPixel(p, x, row);
  }
  return v;
}

// Draws the scene into a fresh full-screen surface and compares it with (or,
// when asked to, writes) the golden frame of that name.
template <typename SCENE>
void vCheckGolden(const char* pcName, SCENE&& fnScene) {
  COLOR_vResetColorTable();
  BITMAP* p = G_BUFFERS_pCreateFullScreenBitmap();
  ASSERT_NE(p, nullptr);
  ASSERT_NE(p->pBuffer, nullptr);
  fnScene(p);
  const std::vector<U16> frame = frameRows(p);
  G_BUFFERS_vFreeFullScreenBitmap(p);
  testpng::vCheckGolden("ui", pcName, frame);
}

COLOR colorTable(U32 i) { return gCOLOR_pcolColorTable[i]; }

// Lines, boxes, rounded boxes, circles and arcs on a dark background, with a
// clipped pane on the right.
void vShapes(BITMAP* p) {
  G_BMP_vSet(p, colorTable(13));
  // A fan of lines from one point in every direction.
  POINT centre{150, 330};
  for (int k = 0; k < 48; ++k) {
    const double a = k * std::numbers::pi / 24;
    POINT end{centre.x + static_cast<S32>(std::lround(120 * std::cos(a))),
              centre.y + static_cast<S32>(std::lround(120 * std::sin(a)))};
    POINT start = centre;
    G_LINE_vDraw(p, colorTable(16 + k % 16), &start, &end);
  }
  // Blended and patterned lines.
  for (int i = 0; i < 8; ++i) {
    POINT a{300, 200 + 4 * i}, b{500, 200 + 4 * i};
    G_LINE_vDrawAlpha(p, 0xFFFF, &a, &b, static_cast<U8>(32 * i));
    POINT c{300 + 6 * i, 160}, d{300 + 6 * i, 190};
    G_LINE_vDrawPatterned(p, colorTable(36 + i % 4), &c, &d, static_cast<PATTERN>(0xF0F0 >> i));
  }
  // Boxes: plain, filled, blended, rounded.
  POINT b1{300, 380};
  G_BOX_vDraw(p, colorTable(36), &b1, 60, 40);
  POINT b2{380, 380};
  G_BOX_vDrawFilled(p, colorTable(37), &b2, 60, 40);
  POINT b3{410, 395};
  G_BOX_vDrawFilledAlpha(p, colorTable(40), &b3, 60, 40, 128);
  POINT b4{300, 300};
  G_BOX_vDrawRounded(p, colorTable(38), &b4, 80, 50, 6);
  POINT b5{400, 300};
  G_BOX_vDrawRoundedFilled(p, colorTable(39), &b5, 80, 50, 11);
  POINT b6{440, 280};
  G_BOX_vDrawRoundedFilledAlpha(p, 0xFFFF, &b6, 80, 50, 4, 96);
  POINT b7{300, 250};
  G_BOX_vDrawRoundedAlpha(p, 0xFFFF, &b7, 200, 30, 9, 64);
  // Circles and arcs.
  for (int i = 0; i < 6; ++i) {
    POINT c{600, 380};
    G_CIRCLE_vDraw(p, colorTable(48 + i), &c, 20 + 30 * i);
  }
  POINT f{720, 400};
  G_CIRCLE_vDrawFilled(p, colorTable(50), &f, 61);
  POINT edge{10, 60};
  G_CIRCLE_vDraw(p, colorTable(52), &edge, 80);  // partly beyond the left edge
  POINT arcCentre{600, 150};
  for (int i = 0; i < 8; ++i) {
    G_ARC_vDraw(p, colorTable(16 + 2 * i), &arcCentre, 20 + 12 * i, static_cast<float>(45 * i),
                static_cast<float>(45 * i + 100));
  }
  G_ARC_vDraw(p, 0xFFFF, &arcCentre, 118, 350.0f, 10.0f);
  // A pane with a narrower clip rectangle: a box, lines and a circle cut at it.
  BITMAP pane = *p;
  pane.s32ClipLeft = 650;
  pane.s32ClipRight = 780;
  pane.s32ClipBottom = 20;
  pane.s32ClipTop = 120;
  POINT pb{630, 10};
  G_BOX_vDrawRoundedFilled(&pane, colorTable(22), &pb, 170, 130, 8);
  POINT l1{600, 0}, l2{800, 140};
  G_LINE_vDraw(&pane, 0xFFFF, &l1, &l2);
  POINT pc{720, 70};
  G_CIRCLE_vDrawWithNoBound(&pane, colorTable(49), &pc, 150);
  POINT pl1{0, 70}, pl2{799, 70};
  G_LINE_vDrawPatterned(&pane, 0x0000, &pl1, &pl2, 0xCCCC);
}

// The 256 colours of the table as 16 x 16 swatches, and the link colours.
void vPalette(BITMAP* p) {
  G_BMP_vSet(p, 0x0000);
  for (U32 i = 0; i < 256; ++i) {
    POINT a{static_cast<S32>(40 + 26 * (i % 16)), static_cast<S32>(440 - 26 * (i / 16) - 24)};
    G_BOX_vDrawFilled(p, colorTable(i), &a, 24, 24);
  }
  for (U32 i = 0; i < COLOR_PIVORA_TABLE_SIZE; ++i) {
    POINT a{static_cast<S32>(500 + 40 * (i % 7)), static_cast<S32>(400 - 40 * (i / 7))};
    G_BOX_vDrawRoundedFilled(p, COLOR_vGetPivoraColorDef(i), &a, 36, 36, 5);
    G_BOX_vDrawRounded(p, 0xFFFF, &a, 36, 36, 5);
  }
}

// Pictures made in code: a run-coded 16-bit gradient, a 32-bit disc with soft
// edges, a pointer, a bar.
std::vector<U16> gradient16(int w, int h) {
  std::vector<U16> v;
  for (int r = 0; r < h; ++r) {
    for (int c = 0; c < w;) {
      const U16 colour = static_cast<U16>(((r * 31 / h) << 11) | ((c * 63 / w) << 5) | 8);
      v.push_back(colour);
      v.push_back(0xFFFF);
      v.push_back(7);  // eight pixels a step
      c += 8;
    }
  }
  return v;
}

std::vector<U8> disc32(int d, bool bRunCoded) {
  std::vector<U8> v;
  for (int y = 0; y < d; ++y) {
    int run = 0;
    for (int x = 0; x < d; ++x) {
      const double dist = std::hypot(x + 0.5 - d / 2.0, y + 0.5 - d / 2.0);
      const double edge = d / 2.0 - dist;
      const U8 a = edge >= 2 ? 255 : edge <= 0 ? 0 : static_cast<U8>(edge * 127);
      const U8 r = static_cast<U8>(255 * x / d), g = static_cast<U8>(255 * y / d);
      const bool bSame = bRunCoded && x > 0 && a == 0 && v[v.size() - 1] == 0 && run < 65535 && v.size() >= 4 &&
                         v[v.size() - 4] != 90;
      if (bSame) {
        ++run;
        continue;
      }
      if (run > 0) {
        v.insert(v.end(), {90, static_cast<U8>(run & 0xFF), static_cast<U8>(run >> 8), 0});
        run = 0;
      }
      v.insert(v.end(), {a == 0 ? U8(0) : r, g, 160, a});
    }
    if (run > 0) v.insert(v.end(), {90, static_cast<U8>(run & 0xFF), static_cast<U8>(run >> 8), 0});
  }
  return v;
}

std::vector<U8> pointer32(int w, int h) {
  std::vector<U8> v;
  for (int y = 0; y < h; ++y) {
    for (int x = 0; x < w; ++x) {
      const double half = (w / 2.0) * (1.0 - static_cast<double>(y) / h);
      const double dx = std::abs(x + 0.5 - w / 2.0);
      const U8 a = dx <= half - 1 ? 255 : dx >= half ? 0 : 128;
      v.insert(v.end(), {255, static_cast<U8>(60 + y), 0, a});
    }
  }
  return v;
}

void vImages(BITMAP* p) {
  G_BMP_vSet(p, colorTable(33));
  const std::vector<U16> grad = gradient16(160, 120);
  IMAGE img16{grad.data(), nullptr, 160, 120, 0};
  POINT a{20, 340};
  G_IMAGE_vPut(p, &img16, &a);
  POINT aPart{200, 340};
  G_IMAGE_PART_vPutNew(p, &img16, &aPart, 1.0f, 0.4f);
  POINT aClip{740, 420};
  G_IMAGE_vPut(p, &img16, &aClip);  // runs off the right and top edges

  const std::vector<U8> disc = disc32(100, true);
  IMAGE32 img32{disc.data(), nullptr, 100, 100, 0};
  POINT d1{380, 350};
  G_IMAGE32_vPut(p, &img32, &d1);
  ICON icon{disc.data(), nullptr, 100, 100, ICON_PNG_IMAGE32};
  POINT d2{500, 350};
  G_IMAGE32_vPutOld(p, &icon, &d2);
  POINT d3{620, 350};
  G_IMAGE32_PART_vPutNew(p, &img32, &d3, 1.0f, 0.6f);
  POINT d4{740, 10};
  G_IMAGE32_vPut(p, &img32, &d4);  // runs off the right and bottom edges

  // A dial: the face filled in a sector, a half-plane cut, and pointers.
  const std::vector<U8> face = disc32(160, false);
  IMAGE32 faceImg{face.data(), nullptr, 160, 160, 0};
  POINT faceAt{40, 60}, apex{120, 140};
  G_IMAGE32_vPutCondition(p, &faceImg, &faceAt, 80, 0.0f, 135.0f, &apex, 1);
  POINT faceAt2{240, 60}, apex2{320, 140};
  G_IMAGE32_vPutCondition(p, &faceImg, &faceAt2, 80, 200.0f, 60.0f, &apex2, -1);
  IMAGE32 discImg{disc.data(), nullptr, 100, 100, 0};
  POINT halfAt{430, 90}, halfCentre{480, 140};
  G_IMAGE32_PART_vPut(p, &discImg, &halfAt, &halfCentre, 60);

  const std::vector<U8> ptr = pointer32(16, 70);
  IMAGE32 ptrImg{ptr.data(), nullptr, 16, 70, 0};
  ICON ptrIcon{ptr.data(), nullptr, 16, 70, ICON_PNG_IMAGE32};
  POINT pivot{8, 4};
  for (int i = 0; i < 6; ++i) {
    POINT anchor{600 + 0 * i, 150};
    G_IMAGE32_vPutRotated(p, &ptrImg, &anchor, &pivot, -1.2 + 0.5 * i);
  }
  POINT anchorOld{720, 150};
  G_IMAGE32_vPutRotatedOld(p, &ptrIcon, &anchorOld, &pivot, 0.9);
  POINT anchorUp{720, 150};
  G_IMAGE32_vPutRotated(p, &ptrImg, &anchorUp, &pivot, 0.0);
}

}  // namespace

TEST(Golden, Shapes) { vCheckGolden("shapes", vShapes); }
TEST(Golden, Palette) { vCheckGolden("palette", vPalette); }
TEST(Golden, Images) { vCheckGolden("images", vImages); }
