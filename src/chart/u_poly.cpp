// Polygon outline clipping for the area fills: a Sutherland-Hodgman pipeline
// of four stages (left, right, top, bottom), each passing the points it emits
// to the next, the last appending to the result. A point on a side is
// inside; a crossing point is made only where two points lie strictly on
// opposite sides of a side's line, at the crossing truncated toward zero.
// The last vertex of a run is pulled onto each side it lies beyond instead of
// being dropped, so a run ends where the next one starts.
#include "chart/u_poly.h"

#include <algorithm>

namespace {

enum SIDE : SINT { SIDE_LEFT = 0, SIDE_RIGHT, SIDE_TOP, SIDE_BOTTOM, SIDE_COUNT };

struct VERTEX {
  SINT x;
  SINT y;
};

// The clip's sides and each stage's previous point, over the caller's record.
class Clipper {
 public:
  Clipper(POLY_CLIP_CONTEXT& ctx, SINT nLeft, SINT nRight, SINT nTop, SINT nBottom) : m_ctx(ctx) {
    m_ctx.nLeft = nLeft;
    m_ctx.nRight = nRight;
    m_ctx.nTop = nTop;
    m_ctx.nBottom = nBottom;
  }

  // The first vertex: clamped into the rectangle it starts the result; each
  // stage's previous point is that vertex as the stages before it pass it on.
  template <typename SINK>
  void vStart(VERTEX v, SINK& sink) {
    m_bHaveLast = false;
    VERTEX p = v;
    for (SINT s = SIDE_LEFT; s < SIDE_COUNT; ++s) {
      vSetPrev(s, p);
      p = clamp(s, p);
    }
    vAppend(p, sink);
  }

  template <typename SINK>
  void vFeed(SINT side, VERTEX p, bool bLast, SINK& sink) {
    if (side == SIDE_COUNT) {
      vAppend(p, sink);
      return;
    }
    const VERTEX q = prev(side);
    const S64 dq = nDepth(side, q), dp = nDepth(side, p);
    VERTEX out[2];
    SINT n = 0;
    if ((dq < 0 && dp > 0) || (dq > 0 && dp < 0)) out[n++] = crossing(side, q, p);
    if (dp >= 0) {
      out[n++] = p;
    } else if (bLast) {
      out[n++] = clamp(side, p);
    }
    vSetPrev(side, p);
    for (SINT i = 0; i < n; ++i) vFeed(side + 1, out[i], bLast && i == n - 1, sink);
  }

 private:
  [[nodiscard]] SINT nSide(SINT side) const {
    static constexpr SINT POLY_CLIP_CONTEXT::*s_apSide[SIDE_COUNT] = {
        &POLY_CLIP_CONTEXT::nLeft, &POLY_CLIP_CONTEXT::nRight, &POLY_CLIP_CONTEXT::nTop,
        &POLY_CLIP_CONTEXT::nBottom};
    return m_ctx.*s_apSide[side];
  }
  [[nodiscard]] VERTEX prev(SINT side) const {
    switch (side) {
      case SIDE_LEFT: return {m_ctx.nXPrevLeft, m_ctx.nYPrevLeft};
      case SIDE_RIGHT: return {m_ctx.nXPrevRight, m_ctx.nYPrevRight};
      case SIDE_TOP: return {m_ctx.nXPrevTop, m_ctx.nYPrevTop};
      default: return {m_ctx.nXPrevBottom, m_ctx.nYPrevBottom};
    }
  }
  void vSetPrev(SINT side, VERTEX v) {
    switch (side) {
      case SIDE_LEFT: m_ctx.nXPrevLeft = v.x, m_ctx.nYPrevLeft = v.y; break;
      case SIDE_RIGHT: m_ctx.nXPrevRight = v.x, m_ctx.nYPrevRight = v.y; break;
      case SIDE_TOP: m_ctx.nXPrevTop = v.x, m_ctx.nYPrevTop = v.y; break;
      default: m_ctx.nXPrevBottom = v.x, m_ctx.nYPrevBottom = v.y; break;
    }
  }
  // How far inside the side a point lies: negative outside, 0 on it.
  [[nodiscard]] S64 nDepth(SINT side, VERTEX v) const {
    const S64 s = nSide(side);
    switch (side) {
      case SIDE_LEFT: return v.x - s;
      case SIDE_RIGHT: return s - v.x;
      case SIDE_TOP: return s - v.y;
      default: return v.y - s;
    }
  }
  [[nodiscard]] VERTEX clamp(SINT side, VERTEX v) const {
    const SINT s = nSide(side);
    switch (side) {
      case SIDE_LEFT: return {std::max(v.x, s), v.y};
      case SIDE_RIGHT: return {std::min(v.x, s), v.y};
      case SIDE_TOP: return {v.x, std::min(v.y, s)};
      default: return {v.x, std::max(v.y, s)};
    }
  }
  // Where QP crosses the side's line, computed from P; the product needs
  // more than 64 bits for coordinates across the whole 32-bit range.
  [[nodiscard]] VERTEX crossing(SINT side, VERTEX q, VERTEX p) const {
    const __int128 s = nSide(side);
    if (side == SIDE_LEFT || side == SIDE_RIGHT) {
      const __int128 dy = ((s - p.x) * (static_cast<__int128>(q.y) - p.y)) / (static_cast<__int128>(q.x) - p.x);
      return {static_cast<SINT>(s), static_cast<SINT>(p.y + dy)};
    }
    const __int128 dx = ((s - p.y) * (static_cast<__int128>(q.x) - p.x)) / (static_cast<__int128>(q.y) - p.y);
    return {static_cast<SINT>(p.x + dx), static_cast<SINT>(s)};
  }
  template <typename SINK>
  void vAppend(VERTEX v, SINK& sink) {
    if (m_bHaveLast && v.x == m_last.x && v.y == m_last.y) return;
    m_bHaveLast = true;
    m_last = v;
    sink(v);
  }

  POLY_CLIP_CONTEXT& m_ctx;
  VERTEX m_last{};
  bool m_bHaveLast = false;
};

// Runs the pipeline over a run; false for an empty rectangle.
template <typename SINK>
bool bClipRun(POLY_CLIP_CONTEXT& ctx, SINT nLeft, SINT nRight, SINT nTop, SINT nBottom, const SINT* pv, SINT n,
              SINK& sink) {
  if (pv == nullptr || n < 1 || nLeft > nRight || nBottom > nTop) return false;
  Clipper c(ctx, nLeft, nRight, nTop, nBottom);
  c.vStart(VERTEX{pv[0], pv[1]}, sink);
  for (SINT i = 1; i < n; ++i) c.vFeed(SIDE_LEFT, VERTEX{pv[2 * i], pv[2 * i + 1]}, i == n - 1, sink);
  return true;
}

}  // namespace

SINT U_POLY_nClip(SINT nLeft, SINT nRight, SINT nTop, SINT nBottom, const SINT* pzzVertices, SINT izzNoVertices,
                  SINT* pzzOut, SINT izzOutCapacity) {
  POLY_CLIP_CONTEXT ctx;
  SINT nCount = 0;
  auto sink = [&](VERTEX v) {
    if (nCount < izzOutCapacity) {
      pzzOut[2 * nCount] = v.x;
      pzzOut[2 * nCount + 1] = v.y;
    }
    ++nCount;
  };
  if (!bClipRun(ctx, nLeft, nRight, nTop, nBottom, pzzVertices, izzNoVertices, sink) || nCount < 2) return 0;
  return nCount <= izzOutCapacity ? nCount : U_POLY_NO_ROOM;
}

ERRORCODE U_POLY_eClipSegment(GL_POLYFILL_PTR pzzPolyFill, const SINT* pzzVertices, const SINT izzNoVertices) {
  const GL_BOUNDINGBOX& box = pzzPolyFill->polyctx.scrbox;
  const SINT nEdgesBefore = pzzPolyFill->gtblnoedges;
  POLY_CLIP_CONTEXT ctx;
  ctx.nResult = 0;
  SINT nTotal = 0;
  ERRORCODE e = GR_OK;
  // A full batch goes to the edge table at once; the next batch starts at
  // the last vertex of the one before, so no edge is lost between them.
  const auto flush = [&]() {
    if (e == GR_OK && ctx.nResult >= 2) e = gr_PolyFillAddVertices(pzzPolyFill, ctx.anResult, ctx.nResult);
    ctx.anResult[0] = ctx.anResult[2 * ctx.nResult - 2];
    ctx.anResult[1] = ctx.anResult[2 * ctx.nResult - 1];
    ctx.nResult = 1;
  };
  auto sink = [&](VERTEX v) {
    if (ctx.nResult == U_POLY_CHUNK) flush();
    ctx.anResult[2 * ctx.nResult] = v.x;
    ctx.anResult[2 * ctx.nResult + 1] = v.y;
    ++ctx.nResult;
    ++nTotal;
  };
  if (!bClipRun(ctx, box.xmin, box.xmax + 1, box.ymax, box.ymin - 1, pzzVertices, izzNoVertices, sink) ||
      nTotal < 2) {
    return GR_OK;
  }
  flush();
  if (e != GR_OK) pzzPolyFill->gtblnoedges = nEdgesBefore;  // refused whole
  return e;
}
