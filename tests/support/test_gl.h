// Drawing through Mesa's EGL and GLES 2 in tests: the GPU picture read back
// top row first, and the leak checker kept off the GL libraries' own records.
#pragma once

#include <vector>

#include "platform/dd_lcd_gl_api.h"
#include "runtime/l_types.h"

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
// The GL libraries keep small records of their own while they draw that the
// leak checker cannot trace back (no frames to name): what is allocated in
// this scope is not counted.
using MESA_RECORDS = __lsan::ScopedDisabler;
#else
struct MESA_RECORDS {};
#endif

namespace testgl {

// The current GPU surface as RGB565, rows top first; empty without a context.
inline std::vector<U16> aReadBack(int nWidth = 800, int nHeight = 480) {
  std::vector<U16> out;
#if DD_LCD_HAS_GL
  const DD_LCD_GL* gl = DD_LCD_psGl();
  if (gl == nullptr) return out;
  std::vector<U8> rgba(static_cast<size_t>(nWidth) * nHeight * 4);
  gl->glReadPixels(0, 0, nWidth, nHeight, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
  out.resize(static_cast<size_t>(nWidth) * nHeight);
  for (int y = 0; y < nHeight; ++y) {
    const U8* p = rgba.data() + static_cast<size_t>(nHeight - 1 - y) * nWidth * 4;
    for (int x = 0; x < nWidth; ++x, p += 4)
      out[static_cast<size_t>(y) * nWidth + x] = static_cast<U16>(((p[0] >> 3) << 11) | ((p[1] >> 2) << 5) | (p[2] >> 3));
  }
#else
  (void)nWidth;
  (void)nHeight;
#endif
  return out;
}

}  // namespace testgl
