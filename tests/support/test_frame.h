// Drawing surfaces for frame tests: a full-screen surface over the default
// colour table, and its physical rows (top row first) as the golden-frame
// helpers of test_png.h compare them.
#pragma once

#include <vector>

#include "runtime/color.h"
#include "ui/g_box.h"
#include "ui/g_buffers.h"
#include "ui/g_pixel.h"

namespace testframe {

// An 800 x 480 surface filled with one colour, freed with the object.
class SCREEN {
 public:
  explicit SCREEN(COLOR colBackground = 0) : m_p(G_BUFFERS_pCreateFullScreenBitmap()) {
    COLOR_vResetColorTable();
    const POINT origin{0, 0};
    if (m_p != nullptr) G_BOX_vDrawFilled(m_p, colBackground, &origin, G_SCREEN_WIDTH, G_SCREEN_HEIGHT);
  }
  ~SCREEN() { G_BUFFERS_vFreeFullScreenBitmap(m_p); }
  SCREEN(const SCREEN&) = delete;
  SCREEN& operator=(const SCREEN&) = delete;
  BITMAP* p() const { return m_p; }

 private:
  BITMAP* m_p;
};

inline std::vector<U16> vRows(const BITMAP* p) {
  std::vector<U16> v(static_cast<size_t>(G_SCREEN_WIDTH) * G_SCREEN_HEIGHT);
  for (S32 row = 0; row < G_SCREEN_HEIGHT; ++row) {
    for (S32 x = 0; x < G_SCREEN_WIDTH; ++x) {
      v[static_cast<size_t>(row) * G_SCREEN_WIDTH + x] = G_PIXEL_colorGetPhysicalPixel(p, x, row);
    }
  }
  return v;
}

// The pixel at logical (x, y), y upwards from the bottom row.
inline COLOR colAt(const BITMAP* p, S32 x, S32 y) { return G_PIXEL_colorGetPhysicalPixel(p, x, G_SCREEN_HEIGHT - 1 - y); }

}  // namespace testframe
