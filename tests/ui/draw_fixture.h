// A small drawing surface for the drawing tests, read back pixel by pixel
// through its own index arithmetic, and a picture of it as text rows.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/g_bmp.h"
#include "ui/g_buffers.h"
#include "ui/g_types.h"

class Surface {
 public:
  Surface(U32 w, U32 h, COLOR background = 0) {
    m_p = G_BUFFERS_pCreateBitmap(w, h, nullptr, nullptr);
    EXPECT_NE(m_p, nullptr);
    EXPECT_NE(m_p->pBuffer, nullptr);
    G_BMP_vSet(m_p, background);
  }
  ~Surface() { G_BUFFERS_vFreeBitmap(m_p); }
  Surface(const Surface&) = delete;
  Surface& operator=(const Surface&) = delete;

  BITMAP* operator->() const { return m_p; }
  BITMAP* p() const { return m_p; }

  // Logical (x, y): y upwards from the bottom row.
  U16& at(S32 x, S32 y) const {
    auto* pu16 = reinterpret_cast<U16*>(m_p->pBuffer);
    return pu16[static_cast<size_t>(m_p->pixels_high_full_screen - 1 - y) * m_p->__u32PixelWidthOfBuffer + x];
  }

  // The surface as text, top row first: '#' for colour `ink`, '.' for
  // `background`, '?' for anything else.
  std::vector<std::string> art(COLOR ink, COLOR background = 0) const {
    std::vector<std::string> rows;
    for (S32 y = m_p->pixels_high - 1; y >= 0; --y) {
      std::string row;
      for (S32 x = 0; x < m_p->pixels_wide; ++x) {
        const U16 v = at(x, y);
        row += v == ink ? '#' : v == background ? '.' : '?';
      }
      rows.push_back(row);
    }
    return rows;
  }

  // Number of pixels of one colour.
  int count(COLOR color) const {
    int n = 0;
    for (S32 y = 0; y < m_p->pixels_high; ++y) {
      for (S32 x = 0; x < m_p->pixels_wide; ++x) n += at(x, y) == color;
    }
    return n;
  }

  void setClip(S32 left, S32 bottom, S32 right, S32 top) const {
    m_p->s32ClipLeft = left;
    m_p->s32ClipBottom = bottom;
    m_p->s32ClipRight = right;
    m_p->s32ClipTop = top;
  }

 private:
  BITMAP* m_p;
};

inline COLOR rgb565(U32 r5, U32 g6, U32 b5) { return static_cast<COLOR>((r5 << 11) | (g6 << 5) | b5); }
