// Writes JPEG test photos with libjpeg: an image split into four solid
// quadrants, and the RGB565 word a decoder gives back for each colour.
#pragma once

#include <array>
#include <string>

#include "runtime/l_types.h"

struct TEST_RGB {
  U8 r, g, b;
};
// Quadrants in order upper-left, upper-right, lower-left, lower-right.
using TEST_QUADRANTS = std::array<TEST_RGB, 4>;
// Colours far apart in every channel, so JPEG's small errors never make
// one look like another.
inline constexpr TEST_QUADRANTS TEST_JPEG_QUADRANTS = {
    {{255, 0, 0}, {0, 255, 0}, {0, 0, 255}, {255, 255, 255}}};

// Writes the photo at best quality; false when the file cannot be written.
[[nodiscard]] bool TEST_bWriteQuadrantJpeg(const std::string& sPath, S32 s32Width, S32 s32Height,
                                           const TEST_QUADRANTS& q = TEST_JPEG_QUADRANTS);
// The colour of a pixel of such a photo.
[[nodiscard]] TEST_RGB TEST_sQuadrantColour(S32 x, S32 y, S32 s32Width, S32 s32Height,
                                            const TEST_QUADRANTS& q = TEST_JPEG_QUADRANTS);
[[nodiscard]] U16 TEST_u16Rgb565(TEST_RGB c);
// TRUE when two RGB565 words differ by at most the tolerance per channel
// (in the channel's own bits).
[[nodiscard]] bool TEST_bNear565(U16 a, U16 b, S32 s32Tolerance);
