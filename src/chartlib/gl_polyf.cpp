// The chart library's scan-line polygon fill: edge table, even-odd scan
// conversion into a one-bit work bitmap, painting of the bitmap's runs into a
// graphic context, and the inverse mask of pixels no solid fill has covered.
// Called by the area layer in the chart rendering task; no allocation (the
// edge table lives in the caller's descriptor, the bitmaps are the caller's).
//
// Every write is bounded by the geometry set at gr_PolyFillInit: spans are
// clamped to the polygon's box (the declared one, or the whole area while a
// box is grown), edges are cut to the area's rows when stored, and painting
// is clamped to both the descriptor's and the context's size and clip.
#include "chartlib/gl_polyf.h"

#include <algorithm>
#include <bit>
#include <cstring>

#include "chartlib/gf_line.h"
#include "chartlib/gf_pattern.h"

namespace {

constexpr SINT kFrac = 10;  // fraction bits of the edges' x values
constexpr S64 kHalf = S64{1} << (kFrac - 1);
constexpr SINT kCancelEvery = 64;  // sort swaps or painted words between polls

[[nodiscard]] bool bUsable(const GL_POLYFILLCTX& c) {
  return c.vsptr != nullptr && c.pixdim.pw > 0 && c.pixdim.ph > 0;
}

[[nodiscard]] U32* pu32Row(const GL_POLYFILLCTX& c, VSCREENPTR bits, SINT row) {
  return reinterpret_cast<U32*>(bits) + static_cast<size_t>(row) * static_cast<size_t>(c.scrdim.rowsize);
}

constexpr GL_BOUNDINGBOX kNoBox = {-1, -1, -1, -1};

[[nodiscard]] bool bEmpty(const GL_BOUNDINGBOX& b) {
  return b.xmin == -1 || b.ymin == -1 || b.xmax == -1 || b.ymax == -1 || b.xmin > b.xmax || b.ymin > b.ymax;
}

// The box cut to the area; false when nothing of it is left.
[[nodiscard]] bool bClampToArea(const GL_POLYFILLCTX& c, const GL_BOUNDINGBOX& b, GL_BOUNDINGBOX* pOut) {
  if (!bUsable(c) || bEmpty(b)) return false;
  *pOut = {std::max(b.xmin, 0), std::max(b.ymin, 0), std::min(b.xmax, c.pixdim.pw - 1),
           std::min(b.ymax, c.pixdim.ph - 1)};
  return pOut->xmin <= pOut->xmax && pOut->ymin <= pOut->ymax;
}

// Calls fn(row, first word, last word) for the words covering the box.
template <typename FN>
void vForBoxWords(const GL_POLYFILLCTX& c, const GL_BOUNDINGBOX& box, FN fn) {
  GL_BOUNDINGBOX b;
  if (!bClampToArea(c, box, &b)) return;
  for (SINT row = b.ymin; row <= b.ymax; ++row) fn(row, b.xmin / 32, b.xmax / 32);
}

// Bits lo ... hi of a word (0 <= lo <= hi <= 31).
[[nodiscard]] constexpr U32 u32Bits(SINT lo, SINT hi) { return (~0u << lo) & (~0u >> (31 - hi)); }

// Inverts columns l ... r - 1 of a row (l < r).
void vXorSpan(U32* pRow, SINT l, SINT r) {
  const SINT wl = l >> 5, wr = (r - 1) >> 5;
  if (wl == wr) {
    pRow[wl] ^= u32Bits(l & 31, (r - 1) & 31);
    return;
  }
  pRow[wl] ^= u32Bits(l & 31, 31);
  for (SINT w = wl + 1; w < wr; ++w) pRow[w] = ~pRow[w];
  pRow[wr] ^= u32Bits(0, (r - 1) & 31);
}

// ---- the edge table ----
void vMoveEdge(GL_EDGESTABLE& t, SINT to, SINT from) {
  t.ymin[to] = t.ymin[from];
  t.ymax[to] = t.ymax[from];
  t.xval[to] = t.xval[from];
  t.invslope[to] = t.invslope[from];
}
void vSwapEdges(GL_EDGESTABLE& t, SINT a, SINT b) {
  std::swap(t.ymin[a], t.ymin[b]);
  std::swap(t.ymax[a], t.ymax[b]);
  std::swap(t.xval[a], t.xval[b]);
  std::swap(t.invslope[a], t.invslope[b]);
}

// In-place heap sort of edges 0 ... n - 1 by key(i), polling the cancel
// callback (when given) every 64th swap; false when cancelled.
template <typename KEY>
[[nodiscard]] bool bHeapSort(GL_EDGESTABLE& t, SINT n, KEY key, GL_CANCEL_FN cancel) {
  SINT nSwaps = 0;
  const auto swap = [&](SINT a, SINT b) {
    vSwapEdges(t, a, b);
    return !(++nSwaps % kCancelEvery == 0 && cancel != nullptr && cancel());
  };
  for (SINT i = 1; i < n; ++i) {  // build: sift each element up
    for (SINT c = i; c > 0 && key((c - 1) / 2) < key(c); c = (c - 1) / 2) {
      if (!swap(c, (c - 1) / 2)) return false;
    }
  }
  for (SINT end = n - 1; end > 0; --end) {
    if (!swap(0, end)) return false;
    for (SINT p = 0;;) {  // sift the new root down within 0 ... end - 1
      SINT c = 2 * p + 1;
      if (c >= end) break;
      if (c + 1 < end && key(c + 1) > key(c)) ++c;
      if (key(p) >= key(c)) break;
      if (!swap(p, c)) return false;
      p = c;
    }
  }
  return true;
}

// The active edges by x. From one row to the next they are nearly in order,
// which insertion sorts in a pass; a row that would cost more (many edges
// newly activated at once) is heap-sorted instead.
void vSortActiveByX(GL_EDGESTABLE& t, SINT n) {
  S64 nBudget = 8 * static_cast<S64>(n);
  for (SINT i = 1; i < n; ++i) {
    for (SINT j = i; j > 0 && t.xval[j - 1] > t.xval[j]; --j) {
      vSwapEdges(t, j - 1, j);
      if (--nBudget == 0) {
        (void)bHeapSort(t, n, [&t](SINT k) { return t.xval[k]; }, nullptr);
        return;
      }
    }
  }
}

[[nodiscard]] S64 nColumn(S64 x) { return (x + kHalf) / (S64{1} << kFrac); }

// Writes the spans of one row: pairs of the sorted x values, clamped to the
// box's columns. With bGrow the box is the whole area and the written spans
// and rows widen the polygon's dirty box.
void vWriteSpans(GL_POLYFILL* pf, SINT row, const GL_BOUNDINGBOX& box, bool bGrow) {
  GL_POLYFILLCTX& c = pf->polyctx;
  if (row < box.ymin || row > box.ymax) return;
  if (bGrow) {
    c.clipbox.ymin = std::min(c.clipbox.ymin, row);
    c.clipbox.ymax = std::max(c.clipbox.ymax, row);
  }
  U32* pRow = pu32Row(c, c.vsptr, row);
  const GL_EDGESTABLE& t = pf->edgestable;
  for (SINT i = 0; i + 1 < pf->atblnoedges; i += 2) {
    const S64 l = std::max<S64>(nColumn(t.xval[i]), box.xmin);
    const S64 r = std::min<S64>(nColumn(t.xval[i + 1]), S64{box.xmax} + 1);
    if (l >= r) continue;
    vXorSpan(pRow, static_cast<SINT>(l), static_cast<SINT>(r));
    if (bGrow) {
      c.clipbox.xmin = std::min(c.clipbox.xmin, static_cast<SINT>(l));
      c.clipbox.xmax = std::max(c.clipbox.xmax, static_cast<SINT>(r - 1));
    }
  }
}

void vResetCounters(GL_POLYFILL* pf) { pf->gtblnoedges = pf->gtblfirstentry = pf->atblnoedges = 0; }

// ---- painting ----
// Paints the set bits of `bits` inside box into gc, run by run.
[[nodiscard]] ERRORCODE ePaint(const GL_POLYFILLCTX& c, VSCREENPTR bits, const GL_BOUNDINGBOX& box, GR_CONTEXT* gc,
                               SINT colour, GL_CANCEL_FN cancel) {
  GL_BOUNDINGBOX b;
  if (!bClampToArea(c, box, &b)) return GR_OK;
  // The context's clip, and its size should it differ from the descriptor's.
  const SINT r0 = std::max({b.ymin, gc->cliporig.py, 0});
  const SINT r1 = std::min({b.ymax, gc->cliplim.py, gc->pixdim.ph - 1});
  const SINT c0 = std::max({b.xmin, gc->cliporig.px, 0});
  const SINT c1 = std::min({b.xmax, gc->cliplim.px, gc->pixdim.pw - 1});
  if (r0 > r1 || c0 > c1) return GR_OK;
  const GL_COLOUR saved = gc->colour;
  (void)gr_SetColor(gc, colour);
  const bool bPattern = gc->ptrnattrib.status != 0;
  // Both draw columns s ... e - 1; the patterned run counts its length inclusively.
  const auto run = [&](SINT row, SINT s, SINT e) {
    if (bPattern) {
      (void)gf_HorLineWithPattern(gc, s, row, e - s - 1);
    } else {
      gf_HorLine(gc, s, row, e - s);
    }
  };
  const SINT w0 = c0 / 32, w1 = c1 / 32;
  SINT nWords = 0;
  for (SINT row = r0; row <= r1; ++row) {
    const U32* pRow = pu32Row(c, bits, row);
    SINT s = -1;  // start of the open run
    for (SINT w = w0; w <= w1; ++w) {
      U32 u = pRow[w];
      if (w == w0) u &= u32Bits(c0 & 31, 31);
      if (w == w1) u &= u32Bits(0, c1 & 31);
      const SINT base = w * 32;
      if (u == 0) {
        if (s >= 0) run(row, s, base);
        s = -1;
      } else if (u == ~0u) {
        if (s < 0) s = base;
      } else {
        for (SINT pos = 0; pos < 32;) {
          const U32 rest = (s < 0 ? u : ~u) >> pos;
          if (rest == 0) break;
          pos += std::countr_zero(rest);
          if (s < 0) {
            s = base + pos;
          } else {
            run(row, s, base + pos);
            s = -1;
          }
        }
      }
    }
    if (s >= 0) run(row, s, c1 + 1);
    // Polled between rows, about every 64th word, so a cancelled paint ends on a whole row.
    nWords += w1 - w0 + 1;
    if (nWords >= kCancelEvery) {
      nWords -= kCancelEvery;
      if (cancel != nullptr && cancel()) {
        gc->colour = saved;
        return GL_ERR_CANCELLED;
      }
    }
  }
  gc->colour = saved;
  return GR_OK;
}

}  // namespace

ERRORCODE gr_PolyFillInit(GL_POLYFILL* pf, SINT width, SINT height, VSCREENPTR workBitmap) {
  vResetCounters(pf);
  pf->status = GL_POLYFILL_SKIP;
  GL_POLYFILLCTX& c = pf->polyctx;
  c.clipbox = kNoBox;
  c.npix = 32;
  c.vsptr = workBitmap;
  if (width <= 0 || height <= 0 || workBitmap == nullptr) {
    // Nothing can be filled: every later call finds a zero-size area.
    c.pixdim = {0, 0};
    c.scrdim = {0, 0};
    c.scrbox = {0, 0, -1, -1};
    c.nbytes = 0;
    return GL_WARN_NOTHING_TO_FILL;
  }
  c.pixdim = {width, height};
  c.scrdim = {(width + 31) / 32, height};
  c.scrbox = {0, 0, width - 1, height - 1};
  c.nbytes = static_cast<UINT32>(static_cast<size_t>(c.scrdim.rowsize) * static_cast<size_t>(height) * 4u);
  std::memset(workBitmap, 0, static_cast<size_t>(c.scrdim.rowsize) * static_cast<size_t>(height) * 4u);
  return GR_OK;
}

ERRORCODE gr_PolyFillStart(GL_POLYFILL* pf, const GL_BOUNDINGBOX* box, SINT mode) {
  GL_POLYFILLCTX& c = pf->polyctx;
  if (mode == 1) {
    vForBoxWords(c, c.clipbox, [&c](SINT row, SINT w0, SINT w1) {
      U32* pRow = pu32Row(c, c.vsptr, row);
      std::fill(pRow + w0, pRow + w1 + 1, 0u);
    });
    c.clipbox = kNoBox;
  }
  vResetCounters(pf);
  if (!bUsable(c)) {
    pf->status = GL_POLYFILL_SKIP;
    c.clipbox = kNoBox;
    return GR_OK;
  }
  const GL_BOUNDINGBOX& s = c.scrbox;
  if (box == nullptr) {
    // Empty for any area size; spans widen it.
    pf->status = GL_POLYFILL_USECLIP;
    c.clipbox = {s.xmax + 1, s.ymax + 1, -1, -1};
    return GR_OK;
  }
  const GL_BOUNDINGBOX b = {std::min(box->xmin, box->xmax), std::min(box->ymin, box->ymax),
                            std::max(box->xmin, box->xmax), std::max(box->ymin, box->ymax)};
  const auto outcode = [&s](SINT x, SINT row) {
    return (row > s.ymax ? 1 : 0) | (row < s.ymin ? 2 : 0) | (x > s.xmax ? 4 : 0) | (x < s.xmin ? 8 : 0);
  };
  const int o1 = outcode(b.xmin, b.ymin), o2 = outcode(b.xmax, b.ymax);
  if ((o1 | o2) == 0) {
    pf->status = GL_POLYFILL_NOCLIP;
    c.clipbox = b;
  } else if ((o1 & o2) != 0) {
    pf->status = GL_POLYFILL_SKIP;
    c.clipbox = kNoBox;
  } else {
    pf->status = GL_POLYFILL_CLIPPED;
    c.clipbox = {std::max(b.xmin, s.xmin), std::max(b.ymin, s.ymin), std::min(b.xmax, s.xmax),
                 std::min(b.ymax, s.ymax)};
  }
  return GR_OK;
}

ERRORCODE gr_PolyFillAddVertices(GL_POLYFILL* pf, const SINT* points, SINT n) {
  if (n < 2 || points == nullptr || pf->status == GL_POLYFILL_SKIP) return GR_OK;
  if (static_cast<S64>(n) + pf->gtblnoedges >= GL_EDGES_MAX) return GL_ERR_EDGES_FULL;
  GL_EDGESTABLE& t = pf->edgestable;
  const S64 ph = pf->polyctx.pixdim.ph;
  for (SINT i = 0; i + 1 < n; ++i) {
    S64 xa = points[2 * i], ra = ph - 1 - points[2 * i + 1];
    S64 xb = points[2 * i + 2], rb = ph - 1 - points[2 * i + 3];
    if (ra == rb) continue;
    if (ra > rb) {
      std::swap(xa, xb);
      std::swap(ra, rb);
    }
    // Rows ra ... rb - 1; an edge wholly above or below the area never
    // reaches a row that is drawn, and one that starts above starts at row 0
    // with the x it would have reached there.
    if (rb <= 0 || ra >= ph) continue;
    const S64 invslope = ((xb - xa) * (S64{1} << kFrac)) / (rb - ra);
    S64 xval = xa * (S64{1} << kFrac);
    if (ra < 0) {
      xval += -ra * invslope;
      ra = 0;
    }
    const SINT k = pf->gtblnoedges++;
    t.ymin[k] = static_cast<SINT>(ra);
    t.ymax[k] = static_cast<SINT>(std::min(rb, ph));
    t.xval[k] = xval;
    t.invslope[k] = invslope;
  }
  return GR_OK;
}

ERRORCODE gr_PolyFillProcess(GL_POLYFILL* pf, GL_CANCEL_FN cancel) {
  const SINT n = pf->gtblnoedges;
  if (n == 0) {
    vResetCounters(pf);
    return GL_WARN_NOTHING_TO_FILL;
  }
  const bool bGrow = pf->status != GL_POLYFILL_NOCLIP && pf->status != GL_POLYFILL_CLIPPED;
  const GL_BOUNDINGBOX box = bGrow ? pf->polyctx.scrbox : pf->polyctx.clipbox;
  GL_EDGESTABLE& t = pf->edgestable;
  if (!bHeapSort(t, n, [&t](SINT k) { return t.ymin[k]; }, cancel)) return GL_ERR_CANCELLED;
  pf->gtblfirstentry = 0;
  pf->atblnoedges = 0;
  for (SINT row = t.ymin[0];;) {
    while (pf->gtblfirstentry < n && t.ymin[pf->gtblfirstentry] == row) {
      vMoveEdge(t, pf->atblnoedges++, pf->gtblfirstentry++);
    }
    for (SINT i = 0; i < pf->atblnoedges;) {
      if (t.ymax[i] == row) {
        vMoveEdge(t, i, --pf->atblnoedges);
      } else {
        ++i;
      }
    }
    vSortActiveByX(t, pf->atblnoedges);
    vWriteSpans(pf, row, box, bGrow);
    for (SINT i = 0; i < pf->atblnoedges; ++i) t.xval[i] += t.invslope[i];
    if (cancel != nullptr && cancel()) return GL_ERR_CANCELLED;
    if (pf->atblnoedges > 0) {
      ++row;
    } else if (pf->gtblfirstentry < n) {
      row = t.ymin[pf->gtblfirstentry];
    } else {
      break;
    }
  }
  vResetCounters(pf);
  return GR_OK;
}

ERRORCODE gr_PolyFillDraw(GL_POLYFILL* pf, GR_CONTEXT* gc, SINT colour, GL_CANCEL_FN cancel) {
  if (pf->status == GL_POLYFILL_SKIP || !bUsable(pf->polyctx)) return GL_WARN_NOTHING_TO_FILL;
  if (pf->status == GL_POLYFILL_USECLIP && bEmpty(pf->polyctx.clipbox)) return GL_WARN_NOTHING_TO_FILL;
  return ePaint(pf->polyctx, pf->polyctx.vsptr, pf->polyctx.clipbox, gc, colour, cancel);
}

ERRORCODE gr_PolyFillClearInverseMask(GL_POLYFILL* pf) {
  const GL_POLYFILLCTX& c = pf->polyctx;
  if (pf->inversefillmask == nullptr) return GR_OK;
  vForBoxWords(c, c.scrbox, [pf, &c, xmax = c.scrbox.xmax](SINT row, SINT w0, SINT w1) {
    U32* pRow = pu32Row(c, pf->inversefillmask, row);
    std::fill(pRow + w0, pRow + w1, ~0u);
    pRow[w1] = u32Bits(0, xmax & 31);  // no bit beyond the last column
  });
  return GR_OK;
}

ERRORCODE gr_PolyFillAddToInverseMask(GL_POLYFILL* pf) {
  const GL_POLYFILLCTX& c = pf->polyctx;
  if (pf->inversefillmask == nullptr) return GR_OK;
  vForBoxWords(c, c.clipbox, [pf, &c](SINT row, SINT w0, SINT w1) {
    U32* pRow = pu32Row(c, pf->inversefillmask, row);
    const U32* pWork = pu32Row(c, c.vsptr, row);
    for (SINT w = w0; w <= w1; ++w) pRow[w] &= ~pWork[w];
  });
  return GR_OK;
}

ERRORCODE gr_PolyFillDrawInverseMask(GL_POLYFILL* pf, GR_CONTEXT* gc, SINT colour, GL_CANCEL_FN cancel) {
  if (pf->inversefillmask == nullptr) return GR_OK;
  return ePaint(pf->polyctx, pf->inversefillmask, pf->polyctx.scrbox, gc, colour, cancel);
}
