// Clipping of polygon outlines to a rectangle before they are filled. Chart
// outlines are often far larger than the image: the area layer and the
// perspective view clip each run of outline vertices here and hand the edges
// to the chart library's scan-line fill, so the area inside the rectangle is
// filled exactly and the outline follows the rectangle's sides where it
// leaves it. Plain integer arithmetic, no state between calls, the caller's
// thread.
//
// A run is (x, y) pairs, y upward. Each run is clipped on its own: its first
// and last vertices are pulled onto the rectangle, so runs that meet at a
// vertex still meet after clipping. Results of any length are handled; the
// fill's edge table takes them in batches of 128 vertices.
#pragma once

#include "chartlib/gl_polyf.h"

// More clipped vertices than the caller's output array holds.
constexpr SINT U_POLY_NO_ROOM = -1;

// Vertices gathered before they are handed to the edge table.
constexpr SINT U_POLY_CHUNK = 128;

// One clip's working record (on the caller's stack): the vertices gathered,
// then per side, in the order left, right, top, bottom, its coordinate and
// the last point its stage received.
struct POLY_CLIP_CONTEXT {
  SINT anResult[2 * U_POLY_CHUNK];
  SINT nResult;
  SINT nLeft, nXPrevLeft, nYPrevLeft;
  SINT nRight, nXPrevRight, nYPrevRight;
  SINT nTop, nXPrevTop, nYPrevTop;
  SINT nBottom, nXPrevBottom, nYPrevBottom;
};

// Clips n vertices to left <= x <= right, bottom <= y <= top into the
// caller's output of nOutCapacity vertices (the input is not changed). The
// clipped vertex count; 0 when fewer than 2 remain; U_POLY_NO_ROOM, with
// nothing written past the output, when more than nOutCapacity would.
[[nodiscard]] SINT U_POLY_nClip(SINT nLeft, SINT nRight, SINT nTop, SINT nBottom, const SINT* pzzVertices,
                                SINT izzNoVertices, SINT* pzzOut, SINT izzOutCapacity);

// Clips a run to the fill's area and adds its edges to the polygon being
// built. The rectangle reaches one pixel past the last column and below the
// bottom row, where a polygon's excluded edges lie, so a clipped polygon
// fills the last column and the bottom row as the fill's own clipping does
// (crossing points are truncated to whole pixels).
// GL_ERR_EDGES_FULL when the edge table cannot take the whole run (it is then
// left as it was); success, adding nothing, when fewer than 2 vertices remain.
[[nodiscard]] ERRORCODE U_POLY_eClipSegment(GL_POLYFILL_PTR pzzPolyFill, const SINT* pzzVertices,
                                            const SINT izzNoVertices);
