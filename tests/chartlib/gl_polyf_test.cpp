// The scan-line polygon fill, pixel for pixel on small images: rectangles,
// holes, rounding of sloped edges, the box modes and the last column,
// patterns, the inverse mask, zero sizes, the full edge table and cancel.
#include <gtest/gtest.h>

#include <climits>
#include <memory>
#include <string>
#include <vector>

#include "chartlib/gl_polyf.h"
#include "gr_fixture.h"

namespace {

using RING = std::vector<std::pair<SINT, SINT>>;  // logical (x, y), closed by the helper
using PICTURE = std::vector<std::string>;         // device rows, top first

// A fill descriptor with its work bitmap and inverse mask over a canvas of
// the same size.
struct FillBench {
  FillBench(SINT w, SINT h)
      : canvas(w, h), work(static_cast<size_t>(GL_nPolyFillWords(w, h)) + 1, 0),
        mask(static_cast<size_t>(GL_nPolyFillWords(w, h)) + 1, 0) {
    initStatus = gr_PolyFillInit(pf.get(), w, h, work.data());
  }
  // Start, every ring, process; the process status.
  ERRORCODE scan(const std::vector<RING>& rings, const GL_BOUNDINGBOX* box = nullptr) {
    (void)gr_PolyFillStart(pf.get(), box, 1);
    for (const RING& r : rings) {
      std::vector<SINT> v;
      for (const auto& [x, y] : r) v.insert(v.end(), {x, y});
      v.insert(v.end(), {r.front().first, r.front().second});
      EXPECT_EQ(gr_PolyFillAddVertices(pf.get(), v.data(), static_cast<SINT>(r.size() + 1)), GR_OK);
    }
    return gr_PolyFillProcess(pf.get(), nullptr);
  }
  ERRORCODE fill(const std::vector<RING>& rings, SINT colour = 1, const GL_BOUNDINGBOX* box = nullptr) {
    (void)scan(rings, box);
    return gr_PolyFillDraw(pf.get(), &canvas.gc, colour, nullptr);
  }
  // '.' for 0, 'A', 'B', 'C' for palette entries 1 to 3.
  [[nodiscard]] PICTURE picture() const {
    PICTURE p;
    for (SINT r = 0; r < canvas.gc.pixdim.ph; ++r) {
      std::string s;
      for (SINT x = 0; x < canvas.gc.pixdim.pw; ++x) {
        const U16 v = canvas.dev(x, r);
        s += v == 0 ? '.' : (v >= 0x1001 && v <= 0x1003) ? static_cast<char>('A' + v - 0x1001) : '?';
      }
      p.push_back(s);
    }
    return p;
  }
  [[nodiscard]] bool workIsClear() const {
    for (S32 w : work) {
      if (w != 0) return false;
    }
    return true;
  }

  std::unique_ptr<GL_POLYFILL> pf = std::make_unique<GL_POLYFILL>();
  GrCanvas canvas;
  std::vector<S32> work, mask;
  ERRORCODE initStatus;
};

RING rect(SINT x0, SINT y0, SINT x1, SINT y1) { return {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}}; }

struct FillCase {
  const char* name;
  SINT w, h;
  std::vector<RING> rings;
  PICTURE want;
};

TEST(GlPolyFill, FillsByTheEvenOddRuleFromTheLeftEdgeToBeforeTheRight) {
  const std::vector<FillCase> cases = {
      // Columns 2 ... 9, logical rows 3 ... 8: the right column and the bottom row stay empty.
      {"rectangle", 12, 10, {rect(2, 2, 10, 8)},
       {"............", "..AAAAAAAA..", "..AAAAAAAA..", "..AAAAAAAA..", "..AAAAAAAA..", "..AAAAAAAA..",
        "..AAAAAAAA..", "............", "............", "............"}},
      {"hole", 12, 10, {rect(1, 1, 11, 9), {{4, 3}, {4, 6}, {8, 6}, {8, 3}}},
       {".AAAAAAAAAA.", ".AAAAAAAAAA.", ".AAAAAAAAAA.", ".AAA....AAA.", ".AAA....AAA.", ".AAA....AAA.",
        ".AAAAAAAAAA.", ".AAAAAAAAAA.", "............", "............"}},
      {"two rings with empty rows between", 12, 10, {rect(1, 6, 5, 9), rect(6, 0, 11, 3)},
       {".AAAA.......", ".AAAA.......", ".AAAA.......", "............", "............", "............",
        "......AAAAA.", "......AAAAA.", "......AAAAA.", "............"}},
      {"slope of one", 10, 9, {{{0, 0}, {8, 8}, {8, 0}}},
       {"..........", ".......A..", "......AA..", ".....AAA..", "....AAAA..", "...AAAAA..", "..AAAAAA..",
        ".AAAAAAA..", ".........."}},
      // x steps of -7/3 truncated to 1/1024 and rounded to the nearer column.
      {"slope of seven thirds", 9, 4, {{{0, 0}, {7, 3}, {7, 0}}}, {".........", ".....AA..", "..AAAAA..", "........."}},
      {"overlapping rings cancel", 12, 4, {rect(1, 0, 7, 3), rect(4, 0, 10, 3)},
       {".AAA...AAA..", ".AAA...AAA..", ".AAA...AAA..", "............"}},
      {"partly outside left and top", 12, 10, {rect(-5, 3, 4, 20)},
       {"AAAA........", "AAAA........", "AAAA........", "AAAA........", "AAAA........", "AAAA........",
        "............", "............", "............", "............"}},
      {"wider than a word", 70, 2, {rect(1, 0, 69, 1)},
       {"." + std::string(68, 'A') + ".", std::string(70, '.')}},
  };
  for (const FillCase& c : cases) {
    FillBench b(c.w, c.h);
    EXPECT_EQ(b.fill(c.rings), GR_OK) << c.name;
    EXPECT_EQ(b.picture(), c.want) << c.name;
  }
}

TEST(GlPolyFill, ClippedAndUnclippedPolygonsFillTheSameLastColumn) {
  // The right edge at x = 12 (the width) and beyond: the last column 11 is
  // filled whether the polygon is clipped to the area, declared inside it,
  // or grows its box while scanning.
  const PICTURE want = {"............", "........AAAA", "........AAAA",
                        "........AAAA", "............", "............"};
  const GL_BOUNDINGBOX inside = {8, 1, 11, 4}, across = {8, 1, 20, 4};
  struct Mode {
    const char* name;
    const GL_BOUNDINGBOX* box;
    GL_POLYFILL_STATUS status;
  };
  for (SINT xRight : {12, 16}) {
    for (const Mode& m : {Mode{"grown", nullptr, GL_POLYFILL_USECLIP}, Mode{"inside", &inside, GL_POLYFILL_NOCLIP},
                          Mode{"clipped", &across, GL_POLYFILL_CLIPPED}}) {
      FillBench b(12, 6);
      EXPECT_EQ(b.fill({rect(8, 1, xRight, 4)}, 1, m.box), GR_OK) << m.name;
      EXPECT_EQ(b.pf->status, m.status) << m.name;
      EXPECT_EQ(b.picture(), want) << m.name << " " << xRight;
    }
  }
}

TEST(GlPolyFill, BoxModesSkipCutAndGrow) {
  // A box wholly outside: nothing is stored, processed or drawn.
  FillBench b(12, 10);
  const GL_BOUNDINGBOX outside = {20, 2, 30, 5};
  EXPECT_EQ(b.scan({rect(2, 2, 10, 8)}, &outside), GL_WARN_NOTHING_TO_FILL);
  EXPECT_EQ(b.pf->status, GL_POLYFILL_SKIP);
  EXPECT_EQ(gr_PolyFillDraw(b.pf.get(), &b.canvas.gc, 1, nullptr), GL_WARN_NOTHING_TO_FILL);
  EXPECT_TRUE(b.canvas.lit().empty());

  // A declared box smaller than the polygon: no bit escapes it, so the next
  // start leaves the work bitmap clean.
  const GL_BOUNDINGBOX small = {3, 2, 6, 4};
  EXPECT_EQ(b.fill({rect(0, 0, 12, 10)}, 1, &small), GR_OK);
  EXPECT_EQ(b.picture(), (PICTURE{"............", "............", "...AAAA.....", "...AAAA.....", "...AAAA.....",
                                  "............", "............", "............", "............", "............"}));
  (void)gr_PolyFillStart(b.pf.get(), nullptr, 1);
  EXPECT_TRUE(b.workIsClear());

  // No box: the grown box is the rows scanned (to the row where the last
  // edges end) and the columns written, and the next start clears exactly
  // the words of that box.
  FillBench g(70, 10);
  EXPECT_EQ(g.scan({rect(35, 2, 40, 5)}), GR_OK);
  const GL_BOUNDINGBOX& cb = g.pf->polyctx.clipbox;
  EXPECT_EQ(cb.xmin, 35);
  EXPECT_EQ(cb.xmax, 39);
  EXPECT_EQ(cb.ymin, 4);  // logical y 5
  EXPECT_EQ(cb.ymax, 7);  // logical y 2, where the edges end
  g.work[0] = 1;          // a word outside the box
  g.work[3 * 3 + 2] = 1;  // row 3, outside the box's rows
  (void)gr_PolyFillStart(g.pf.get(), nullptr, 1);
  for (size_t i = 0; i < g.work.size(); ++i) EXPECT_EQ(g.work[i], (i == 0 || i == 11) ? 1 : 0) << i;
  // A grown box with no span in it draws nothing.
  EXPECT_EQ(g.scan({rect(80, 2, 90, 5)}), GR_OK);
  EXPECT_EQ(gr_PolyFillDraw(g.pf.get(), &g.canvas.gc, 1, nullptr), GL_WARN_NOTHING_TO_FILL);
}

TEST(GlPolyFill, PaintsThroughPatternsAndTheContextClip) {
  // Even columns of odd logical rows: the pattern is anchored at the logical origin.
  static const UCHAR s_stripes[8] = {0x55, 0, 0x55, 0, 0x55, 0, 0x55, 0};
  static const UCHAR s_full[8] = {0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF, 0xFF};
  PatternSlot stripes(47, s_stripes, 8, 8, 8), full(48, s_full, 8, 8, 8);
  FillBench p(12, 10);
  (void)gr_SetPatternType(&p.canvas.gc, 47);
  (void)gr_SetPatternStatus(&p.canvas.gc, TRUE);
  const GL_COLOUR before = p.canvas.gc.colour;
  EXPECT_EQ(p.fill({rect(2, 2, 10, 8)}), GR_OK);
  EXPECT_EQ(p.picture(), (PICTURE{"............", "............", "..A.A.A.A...", "............", "..A.A.A.A...",
                                  "............", "..A.A.A.A...", "............", "............", "............"}));
  EXPECT_EQ(p.canvas.gc.colour, before);

  // A full pattern covers exactly the solid fill, up to the last column.
  FillBench solid(12, 6), patterned(12, 6);
  (void)gr_SetPatternType(&patterned.canvas.gc, 48);
  (void)gr_SetPatternStatus(&patterned.canvas.gc, TRUE);
  for (FillBench* b : {&solid, &patterned}) EXPECT_EQ(b->fill({rect(8, 1, 14, 4), rect(0, 2, 3, 5)}), GR_OK);
  EXPECT_EQ(patterned.picture(), solid.picture());

  // The context's clip cuts runs to the pixel, inside a word too.
  FillBench c(12, 6);
  (void)gr_SetClipArea(&c.canvas.gc, 3, 1, 6, 3);  // columns 3 ... 8, logical rows 1 ... 3
  EXPECT_EQ(c.fill({rect(0, 0, 12, 6)}), GR_OK);
  EXPECT_EQ(c.picture(), (PICTURE{"............", "............", "...AAAAAA...", "...AAAAAA...", "...AAAAAA...",
                                  "............"}));
}

TEST(GlPolyFill, InverseMaskPaintsWhatNoSolidFillCovered) {
  FillBench b(12, 6);
  b.pf->inversefillmask = b.mask.data();
  (void)gr_PolyFillClearInverseMask(b.pf.get());
  EXPECT_EQ(b.fill({rect(1, 1, 4, 4)}, 1), GR_OK);
  (void)gr_PolyFillAddToInverseMask(b.pf.get());
  EXPECT_EQ(b.fill({rect(6, 0, 11, 2)}, 2), GR_OK);
  (void)gr_PolyFillAddToInverseMask(b.pf.get());
  EXPECT_EQ(gr_PolyFillDrawInverseMask(b.pf.get(), &b.canvas.gc, 3, nullptr), GR_OK);
  EXPECT_EQ(b.picture(), (PICTURE{"CCCCCCCCCCCC", "CAAACCCCCCCC", "CAAACCCCCCCC", "CAAACCBBBBBC", "CCCCCCBBBBBC",
                                  "CCCCCCCCCCCC"}));
  // Nothing beyond the last column is marked, so the guard word stays clear.
  EXPECT_EQ(b.mask.back(), 0);

  // Cleared and never reduced: the whole area.
  FillBench all(12, 3);
  all.pf->inversefillmask = all.mask.data();
  (void)gr_PolyFillClearInverseMask(all.pf.get());
  EXPECT_EQ(gr_PolyFillDrawInverseMask(all.pf.get(), &all.canvas.gc, 3, nullptr), GR_OK);
  EXPECT_EQ(all.picture(), (PICTURE(3, std::string(12, 'C'))));
  // No mask: every mask call does nothing.
  FillBench none(12, 3);
  (void)gr_PolyFillClearInverseMask(none.pf.get());
  (void)gr_PolyFillAddToInverseMask(none.pf.get());
  EXPECT_EQ(gr_PolyFillDrawInverseMask(none.pf.get(), &none.canvas.gc, 3, nullptr), GR_OK);
  EXPECT_TRUE(none.canvas.lit().empty());
}

TEST(GlPolyFill, ZeroSizeOrNoBitmapFillsNothing) {
  struct Size {
    SINT w, h;
    bool bBitmap;
  };
  for (const Size& s : {Size{0, 10, true}, Size{12, 0, true}, Size{-3, 10, true}, Size{12, 10, false}}) {
    FillBench b(12, 10);
    b.pf->gtblnoedges = 7;  // left over from an earlier frame
    EXPECT_EQ(gr_PolyFillInit(b.pf.get(), s.w, s.h, s.bBitmap ? b.work.data() : nullptr), GL_WARN_NOTHING_TO_FILL);
    EXPECT_EQ(b.pf->gtblnoedges, 0);
    b.pf->inversefillmask = b.mask.data();
    EXPECT_EQ(b.scan({rect(2, 2, 10, 8)}), GL_WARN_NOTHING_TO_FILL);
    EXPECT_EQ(gr_PolyFillDraw(b.pf.get(), &b.canvas.gc, 1, nullptr), GL_WARN_NOTHING_TO_FILL);
    (void)gr_PolyFillClearInverseMask(b.pf.get());
    (void)gr_PolyFillAddToInverseMask(b.pf.get());
    EXPECT_EQ(gr_PolyFillDrawInverseMask(b.pf.get(), &b.canvas.gc, 3, nullptr), GR_OK);
    EXPECT_TRUE(b.canvas.lit().empty());
    EXPECT_TRUE(b.workIsClear());
  }
}

// A ring of n vertices zigzagging down the area (no horizontal edge).
std::vector<SINT> zigzag(SINT n) {
  std::vector<SINT> v;
  for (SINT i = 0; i < n; ++i) v.insert(v.end(), {i % 2 == 0 ? 1 : 10, i % 9});
  return v;
}

TEST(GlPolyFill, EdgeTableRefusesWhatItCannotHoldWhole) {
  FillBench b(12, 10);
  (void)gr_PolyFillStart(b.pf.get(), nullptr, 1);
  const std::vector<SINT> v = zigzag(40000);
  EXPECT_EQ(gr_PolyFillAddVertices(b.pf.get(), v.data(), 30001), GR_OK);
  EXPECT_EQ(b.pf->gtblnoedges, 30000);
  EXPECT_EQ(gr_PolyFillAddVertices(b.pf.get(), v.data(), 40000), GL_ERR_EDGES_FULL);
  EXPECT_EQ(b.pf->gtblnoedges, 30000);
  // A count far beyond the vertices is refused before any is read.
  EXPECT_EQ(gr_PolyFillAddVertices(b.pf.get(), v.data(), INT_MAX), GL_ERR_EDGES_FULL);
  EXPECT_EQ(gr_PolyFillAddVertices(b.pf.get(), v.data(), GL_EDGES_MAX - 30000), GL_ERR_EDGES_FULL);
  EXPECT_EQ(gr_PolyFillAddVertices(b.pf.get(), v.data(), GL_EDGES_MAX - 30001), GR_OK);
  EXPECT_EQ(b.pf->gtblnoedges, GL_EDGES_MAX - 2);
  EXPECT_EQ(gr_PolyFillProcess(b.pf.get(), nullptr), GR_OK);
  // Fewer than two vertices add nothing.
  (void)gr_PolyFillStart(b.pf.get(), nullptr, 1);
  EXPECT_EQ(gr_PolyFillAddVertices(b.pf.get(), v.data(), 1), GR_OK);
  EXPECT_EQ(gr_PolyFillProcess(b.pf.get(), nullptr), GL_WARN_NOTHING_TO_FILL);
}

TEST(GlPolyFill, CoordinatesFarOutsideNeitherOverflowNorCostRows) {
  // The whole 32-bit range: every pixel; a sliver far away: none.
  FillBench b(12, 10);
  EXPECT_EQ(b.fill({rect(INT_MIN, INT_MIN, INT_MAX, INT_MAX)}), GR_OK);
  EXPECT_EQ(b.picture(), PICTURE(10, std::string(12, 'A')));
  FillBench far(12, 10);
  EXPECT_EQ(far.fill({{{INT_MIN, INT_MIN}, {INT_MIN + 1, INT_MAX}, {INT_MIN, INT_MAX}}}), GL_WARN_NOTHING_TO_FILL);
  EXPECT_TRUE(far.canvas.lit().empty());
  // A long edge entering from far above meets the area where its line does.
  FillBench s(10, 9);
  EXPECT_EQ(s.fill({{{0, 0}, {8000008, 8000008}, {8000008, 0}}}), GR_OK);
  EXPECT_EQ(s.picture(), (PICTURE{"........AA", ".......AAA", "......AAAA", ".....AAAAA", "....AAAAAA",
                                  "...AAAAAAA", "..AAAAAAAA", ".AAAAAAAAA", ".........."}));
}

// The cancel callback answers TRUE from its s_nStopAt-th call on.
SINT s_nCalls = 0, s_nStopAt = 0;
BOOLEAN bStopAt() { return ++s_nCalls >= s_nStopAt ? TRUE : FALSE; }

TEST(GlPolyFill, CancelStopsAfterTheCurrentRowAndKeepsTheCounters) {
  FillBench b(12, 10);
  (void)gr_PolyFillStart(b.pf.get(), nullptr, 1);
  const std::vector<SINT> r = {2, 2, 10, 2, 10, 8, 2, 8, 2, 2};
  ASSERT_EQ(gr_PolyFillAddVertices(b.pf.get(), r.data(), 5), GR_OK);
  s_nCalls = 0;
  s_nStopAt = 3;
  EXPECT_EQ(gr_PolyFillProcess(b.pf.get(), bStopAt), GL_ERR_CANCELLED);
  EXPECT_EQ(s_nCalls, 3);
  EXPECT_EQ(b.pf->gtblnoedges, 2);
  EXPECT_EQ(b.pf->gtblfirstentry, 2);
  EXPECT_EQ(b.pf->atblnoedges, 2);
  // Three rows were written and can be painted.
  EXPECT_EQ(gr_PolyFillDraw(b.pf.get(), &b.canvas.gc, 1, nullptr), GR_OK);
  EXPECT_EQ(b.picture(), (PICTURE{"............", "..AAAAAAAA..", "..AAAAAAAA..", "..AAAAAAAA..", "............",
                                  "............", "............", "............", "............", "............"}));
  // The next start wipes the partial result.
  (void)gr_PolyFillStart(b.pf.get(), nullptr, 1);
  EXPECT_TRUE(b.workIsClear());
  EXPECT_EQ(b.pf->gtblnoedges, 0);

  // While sorting: polled every 64th swap, nothing written.
  const std::vector<SINT> z = zigzag(500);
  ASSERT_EQ(gr_PolyFillAddVertices(b.pf.get(), z.data(), 500), GR_OK);
  s_nCalls = 0;
  s_nStopAt = 1;
  EXPECT_EQ(gr_PolyFillProcess(b.pf.get(), bStopAt), GL_ERR_CANCELLED);
  EXPECT_EQ(b.pf->gtblnoedges, 499);
  EXPECT_TRUE(b.workIsClear());

  // While painting: polled every 64th word (two words a row here), and the
  // context's colour is kept.
  FillBench p(64, 40);
  ASSERT_EQ(p.scan({rect(0, 0, 64, 40)}), GR_OK);
  const GL_COLOUR before = p.canvas.gc.colour;
  s_nCalls = 0;
  s_nStopAt = 1;
  EXPECT_EQ(gr_PolyFillDraw(p.pf.get(), &p.canvas.gc, 1, bStopAt), GL_ERR_CANCELLED);
  EXPECT_EQ(p.canvas.gc.colour, before);
  const PICTURE pic = p.picture();
  for (SINT row = 0; row < 40; ++row) EXPECT_EQ(pic[row], std::string(64, row < 32 ? 'A' : '.')) << row;
}

}  // namespace
