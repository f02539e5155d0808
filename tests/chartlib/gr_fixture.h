// A small pixel buffer with a graphic context over it, read back by its own
// index arithmetic, for the raster graphics tests.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <set>
#include <utility>
#include <vector>

#include "chartlib/gr_context.h"

class GrCanvas {
 public:
  // Pixels start at 0; the palette entry i holds 0x1000 + i.
  GrCanvas(SINT w, SINT h) : m_w(w), m_h(h), m_words(static_cast<size_t>((w + 1) / 2) * h, 0) {
    for (size_t i = 0; i < m_palette.size(); ++i) m_palette[i] = static_cast<COLOR>(0x1000 + i);
    m_pSavedPalette = gl_pucPalette;
    (void)gr_SetColorPalette(m_palette.data());
    (void)gr_InitGC(&gc, w, h, reinterpret_cast<VSCREENPTR>(m_words.data()));
  }
  ~GrCanvas() { (void)gr_SetColorPalette(m_pSavedPalette); }
  GrCanvas(const GrCanvas&) = delete;
  GrCanvas& operator=(const GrCanvas&) = delete;

  // Device coordinates: row 0 first in memory.
  [[nodiscard]] U16 dev(SINT x, SINT row) const {
    const U32 w = m_words[static_cast<size_t>(row) * ((m_w + 1) / 2) + x / 2];
    return static_cast<U16>(x % 2 == 0 ? w & 0xFFFF : w >> 16);
  }
  // The device pixels that are not 0.
  [[nodiscard]] std::set<std::pair<SINT, SINT>> lit() const {
    std::set<std::pair<SINT, SINT>> s;
    for (SINT r = 0; r < m_h; ++r) {
      for (SINT x = 0; x < m_w; ++x) {
        if (dev(x, r) != 0) s.insert({x, r});
      }
    }
    return s;
  }
  [[nodiscard]] std::vector<U32>& words() { return m_words; }
  [[nodiscard]] const COLOR* palette() const { return m_palette.data(); }

  GR_CONTEXT gc{};

 private:
  SINT m_w, m_h;
  std::vector<U32> m_words;
  std::array<COLOR, 64> m_palette{};
  const COLOR* m_pSavedPalette = nullptr;
};

using PIXELS = std::set<std::pair<SINT, SINT>>;

// Installs a pattern table in a spare slot for one test.
class PatternSlot {
 public:
  PatternSlot(SINT slot, const UCHAR* p, SINT w, SINT h, SINT n) : m_slot(slot), m_saved(PatternInfo[slot]) {
    (void)gr_InitPattern(p, slot, w, h, n);
  }
  ~PatternSlot() { PatternInfo[m_slot] = m_saved; }
  PatternSlot(const PatternSlot&) = delete;
  PatternSlot& operator=(const PatternSlot&) = delete;

 private:
  SINT m_slot;
  PATTERN_INFO m_saved;
};
