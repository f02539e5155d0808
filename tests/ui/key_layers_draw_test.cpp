// The countdown layer draws a box in the middle as wide as its text; the
// soft-key layer with nothing to show draws nothing.
#include <gtest/gtest.h>

#include "draw_fixture.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "ui/t_button.h"
#include "ui/t_keyboard.h"

namespace {

constexpr COLOR BACKGROUND = 0x1234;

// Rows (from the bottom) and columns that hold anything but the background.
struct EXTENT {
  S32 left = 10000, right = -1, bottom = 10000, top = -1;
};
EXTENT Extent(const Surface& s) {
  EXTENT e;
  for (S32 y = 0; y < s->pixels_high; ++y)
    for (S32 x = 0; x < s->pixels_wide; ++x)
      if (s.at(x, y) != BACKGROUND) {
        e.left = std::min(e.left, x);
        e.right = std::max(e.right, x);
        e.bottom = std::min(e.bottom, y);
        e.top = std::max(e.top, y);
      }
  return e;
}

TEST(KeyLayers, CountdownBoxInTheMiddleAndNoHintWhenIdle) {
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  Surface s(800, 480, BACKGROUND);
  T_KEYBOARD_vDrawShutdownMessage(s.p(), nullptr);  // before any countdown: an empty box
  const EXTENT e = Extent(s);
  ASSERT_GE(e.right, 0) << "the box is drawn";
  EXPECT_NEAR(e.bottom + e.top, 479, 1) << "centred up and down";
  EXPECT_LT(e.right - e.left, 40) << "as wide as the text and a margin";

  // The soft-key layer with nothing to show draws nothing.
  Surface h(800, 480, BACKGROUND);
  T_BUTTON_vDrawMessage(h.p(), nullptr);
  EXPECT_LT(Extent(h).right, 0);
}

}  // namespace
