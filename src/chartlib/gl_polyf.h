// The chart library's scan-line polygon fill. A polygon's edges go into an
// edge table, are scan-converted with the even-odd rule into a one-bit work
// bitmap, and the work bitmap is painted into a graphic context in a colour
// or the context's pattern. A second one-bit bitmap, the inverse mask, keeps
// the pixels no solid fill has covered yet, so the chart view can paint all
// of them at once at the end of a frame.
//
// One descriptor GL_POLYFILL serves a whole frame: gr_PolyFillInit once per
// image, then per polygon gr_PolyFillStart, gr_PolyFillAddVertices (any number
// of times), gr_PolyFillProcess, gr_PolyFillDraw (once per fill style) and,
// for a solid fill, gr_PolyFillAddToInverseMask. Long loops poll the caller's
// cancel callback so an abandoned view update stops early.
//
// Bounds held for any input: the edge table takes at most GL_EDGES_MAX edges
// (more is refused whole with GL_ERR_EDGES_FULL); no writer touches a word of
// the work bitmap, the mask or the image outside their own geometry; edges
// far outside the area cost no rows. A polygon fills the columns from its
// left edge up to, not including, its right edge, clipped to the area or not:
// the last column of the area is filled by both kinds alike.
//
// Runs in the caller's thread (the chart rendering task); the descriptor, the
// bitmaps and the mask belong to that caller. The descriptor holds the edge
// table (1.5 MiB): keep it as a static object.
#pragma once

#include "chartlib/gr_context.h"

constexpr ERRORCODE GL_WARN_NOTHING_TO_FILL = 0x10000407u;  // zero size, no edges, skipped or empty box
constexpr ERRORCODE GL_ERR_CANCELLED = 0x400u;              // the cancel callback asked to stop
constexpr ERRORCODE GL_ERR_EDGES_FULL = 0x41Eu;             // the edge table cannot take the vertices

constexpr SINT GL_EDGES_MAX = 65536;

// Device coordinates (x, row), bounds inclusive; a field of -1 marks an empty box.
struct GL_BOUNDINGBOX {
  SINT xmin;
  SINT ymin;
  SINT xmax;
  SINT ymax;
};

// The work bitmap's geometry: one bit per pixel, LSB the leftmost pixel,
// row r at word r * rowsize.
struct GL_POLYFILLCTX {
  VSCREENPTR vsptr;  // the work bitmap (caller's)
  SINT npix;         // pixels per word, 32
  UINT32 nbytes;     // bitmap size in bytes
  PIXELDIM pixdim;
  GL_BOUNDINGBOX scrbox;  // the whole area
  SCREENDIM scrdim;       // rowsize = (width + 31) / 32 words
  GL_BOUNDINGBOX clipbox;  // what the current polygon may touch (the dirty box)
};

// Edges by parallel arrays; x values are fixed point with 10 fraction bits,
// kept in 64 bits so that no vertex coordinate can overflow them.
struct GL_EDGESTABLE {
  SINT ymin[GL_EDGES_MAX];  // top row of the edge
  SINT ymax[GL_EDGES_MAX];  // row below its last row
  S64 xval[GL_EDGES_MAX];   // x at the current row
  S64 invslope[GL_EDGES_MAX];  // x change per row
};

enum GL_POLYFILL_STATUS : U32 {
  GL_POLYFILL_SKIP = 0,     // box wholly outside the area: nothing to do
  GL_POLYFILL_NOCLIP = 1,   // box inside the area
  GL_POLYFILL_CLIPPED = 2,  // box partly outside
  GL_POLYFILL_USECLIP = 3,  // no box given: grown while scanning
};

struct GL_POLYFILL {
  GL_POLYFILLCTX polyctx;
  GL_EDGESTABLE edgestable;
  SINT gtblnoedges;     // edges stored
  SINT gtblfirstentry;  // first edge not yet activated
  SINT atblnoedges;     // active edges (indices 0 .. atblnoedges - 1)
  GL_POLYFILL_STATUS status;
  VSCREENPTR inversefillmask;  // same geometry as the work bitmap, or null
};
typedef GL_POLYFILL* GL_POLYFILL_PTR;

// TRUE asks a long fill to stop (the chart view's render checkpoint fits).
typedef BOOLEAN (*GL_CANCEL_FN)();

// Sets the geometry and clears the work bitmap. GL_WARN_NOTHING_TO_FILL for a
// zero size or a null bitmap: every later call then fills nothing.
ERRORCODE gr_PolyFillInit(GL_POLYFILL* pf, SINT width, SINT height, VSCREENPTR workBitmap);
// Starts a polygon. mode 1 first wipes what the previous polygon left in the
// work bitmap. box (device coordinates) bounds the polygon, or null to grow
// the box while scanning.
ERRORCODE gr_PolyFillStart(GL_POLYFILL* pf, const GL_BOUNDINGBOX* box, SINT mode);
// n vertices as (x, y) pairs, logical coordinates (y upward); one edge per
// consecutive pair, horizontal ones dropped; a ring repeats its first vertex.
[[nodiscard]] ERRORCODE gr_PolyFillAddVertices(GL_POLYFILL* pf, const SINT* points, SINT n);
// Scan-converts the stored edges into the work bitmap (even-odd).
[[nodiscard]] ERRORCODE gr_PolyFillProcess(GL_POLYFILL* pf, GL_CANCEL_FN cancel);
// Paints the work bitmap's set pixels into gc: colour as gr_SetColor takes it,
// the context's pattern when its status is on; the context's colour is kept.
[[nodiscard]] ERRORCODE gr_PolyFillDraw(GL_POLYFILL* pf, GR_CONTEXT* gc, SINT colour, GL_CANCEL_FN cancel);
// The inverse mask: all set (nothing covered), reduced by each solid fill,
// painted at the end of the frame. No effect while the mask is null.
ERRORCODE gr_PolyFillClearInverseMask(GL_POLYFILL* pf);
ERRORCODE gr_PolyFillAddToInverseMask(GL_POLYFILL* pf);
[[nodiscard]] ERRORCODE gr_PolyFillDrawInverseMask(GL_POLYFILL* pf, GR_CONTEXT* gc, SINT colour,
                                                   GL_CANCEL_FN cancel);

// Words a work bitmap or mask of this size needs.
[[nodiscard]] constexpr SINT GL_nPolyFillWords(SINT width, SINT height) {
  return width > 0 && height > 0 ? ((width + 31) / 32) * height : 0;
}
