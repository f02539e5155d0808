// The 3-D renderer's software path over the same renderer state: client
// vertex arrays in the manner of OpenGL ES 1, transformation into clip space
// with out-codes, clipping of quads and segments against the view volume
// (the near plane first), and rasterising into the CPU surface: textured
// quads by a scan-line table with perspective-correct span ends, lines by
// Bresenham's algorithm. Integer arithmetic only. Rows and pixels stay
// inside the 800 x 480 surface and its 480-row table whatever the viewport;
// more vertices than the buffers hold are refused, and nothing of them is
// drawn. The renderer's owner thread only.
#pragma once

#include "chart/u_chart_3d_display.h"

// Texel (tx, ty) of a 512 x 512 texture stored in 16 x 16 blocks.
[[nodiscard]] constexpr U32 TS_u32TexelIndex(U32 tx, U32 ty) {
  return ((ty >> 4) << 13) | ((tx >> 4) << 8) | ((ty & 15) << 4) | (tx & 15);
}

// The caller's buffers (count vertices each) in place of the renderer's own.
void tsDisplay_SetVertexBuffers(tsDisplay* m, tsTVertex* trans, tsVertex* screen, S32 count);
void tsDisplay_VertexPointer(tsDisplay* m, S32 size, S32 type, S32 stride, const void* ptr);
void tsDisplay_ColorPointer(tsDisplay* m, S32 size, S32 type, S32 stride, const void* ptr);
void tsDisplay_TexCoordPointer(tsDisplay* m, S32 size, S32 type, S32 stride, const void* ptr);
void tsDisplay_Enable(tsDisplay* m, U32 state);
void tsDisplay_Disable(tsDisplay* m, U32 state);
// Transforms and projects vertices start to end - 1 (kept at 0 to n - 1).
// TRUE unless all share an out-code bit; FALSE, and nothing to draw, when
// there are more than the vertex buffers hold.
[[nodiscard]] S32 tsDisplay_ProcessVertices(tsDisplay* m, S32 startVertex, S32 endVertex);
// count / 4 quads from groups of four indices, textured with CurTexturePtr.
void tsDisplay_DrawTextureQuad(tsDisplay* m, S32 count, const S32* indices);
// count segments (indices k, k + 1) in CurColor.
void tsDisplay_DrawLineStrip(tsDisplay* m, S32 count, const S32* indices);
// One polygon edge into the scan-line table; the table filled.
S32 tsDisplay_CalcScans(tsDisplay* m, const tsVertex* vtx0, const tsVertex* vtx1);
S32 tsDisplay_DrawScans(tsDisplay* m);
