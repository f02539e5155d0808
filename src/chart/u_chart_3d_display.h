// The 3-D renderer's state and its CPU side: matrix modes and stacks in 16.16
// in the manner of OpenGL ES 1, perspective and translation, the combined
// matrix, and the integer queries on it (project a point, clip-test a point,
// find the ground under a screen row or column). World points are 24.8
// (metres x 256) relative to the open dataset's origin and enter the
// matrices as the row (east, -height, north, 1). Clip space: x to the right,
// y downward, depth in [0, w]. No lock: the owner's thread only; other tasks
// project with copies.
#pragma once

#include "chart/u_chart_3d_math.h"
#include "runtime/l_types.h"

constexpr S32 TS_MATRIX_MODELVIEW = 0;
constexpr S32 TS_MATRIX_PROJECTION = 1;
// Levels of each matrix stack (a push from index 14 fails).
constexpr S32 TS_MATRIX_STACK_DEPTH = 16;
constexpr S32 TS_MAX_PUSH_INDEX = 13;
// Errors of the matrix stacks, kept in Error.
constexpr S32 TS_ERROR_MODELVIEW_OVERFLOW = static_cast<S32>(0x80000001u);
constexpr S32 TS_ERROR_PROJECTION_OVERFLOW = static_cast<S32>(0x80000002u);
constexpr S32 TS_ERROR_MODELVIEW_UNDERFLOW = static_cast<S32>(0x80000003u);
constexpr S32 TS_ERROR_PROJECTION_UNDERFLOW = static_cast<S32>(0x80000004u);

// Out-code bits of a clip-space point.
constexpr U32 TS_CLIP_BELOW = 1;   // y < -w
constexpr U32 TS_CLIP_ABOVE = 2;   // y > w
constexpr U32 TS_CLIP_LEFT = 4;    // x < -w
constexpr U32 TS_CLIP_RIGHT = 8;   // x > w
constexpr U32 TS_CLIP_NEAR = 16;   // depth < 0
constexpr U32 TS_CLIP_FAR = 32;    // depth > w
constexpr U32 TS_CLIP_W_ZERO = 64;
constexpr U32 TS_CLIP_ALL = 127;

// The CPU surfaces: 800 x 480 RGB565, rows 800 pixels apart; the software
// path never draws outside them whatever the viewport.
constexpr S32 TS_SURFACE_WIDTH = 800;
constexpr S32 TS_SURFACE_HEIGHT = 480;
// Vertices the software path transforms in one call (its own buffers).
constexpr S32 TS_VERTEX_CAPACITY = 8192;
// Vertices of a polygon while it is clipped.
constexpr S32 TS_CLIP_VERTICES = 72;

// A vertex in clip space (low 32 bits of the 64-bit products), its texture
// coordinates and out-code.
typedef struct {
  S32 x, y, z, w;
  S32 u, v;
  S32 color;
  S32 clip;
} tsTVertex;

// A vertex on screen: x, y in 16.16 pixels (rows from the top), w and iw = 2^32 / w.
typedef struct {
  S32 x, y;
  S32 w;
  S64 iw;
  S32 u, v;
  S32 color;
} tsVertex;

// One screen row of the polygon being filled: the edges that reached it,
// both ends (16.16), the row's reciprocal depth and the texture coordinates
// over depth at each end.
typedef struct _tsScan {
  S32 points;
  S32 x1;
  S64 z1;
  S64 u1, v1;
  S32 x2;
  S64 u2, v2;
} tsScanInfo;

typedef struct _tsDisplay {
  S32 Width;
  S32 Height;
  S32 DispSize;
  S32 RenderPitch;
  U32 ClientState;
  U32 GeneralState;
  S32 Error;
  S32 RenderMode;  // 1: CPU vertex transforms ignore the height
  U32 CurColor;
  U32 ClearColor;
  // Client arrays of the software path: vertices as (east, north, height)
  // in 1/8 metre, texture coordinates as (u, v) 0 to 0xFFFF.
  const S32* VertexArray;
  S32 VertexSize, VertexStride, VertexType;
  const S32* ColorArray;
  S32 ColorSize, ColorStride, ColorType;
  const S32* TexCoordArray;
  S32 TexCoordSize, TexCoordStride, TexCoordType;
  tsTVertex* TVerts;  // transformed vertices and their capacity
  S32 TVertCount;
  tsVertex* SVerts;  // screen vertices and their capacity
  S32 SVertCount;
  S32 ProcessedCount;  // vertices of the last processing, 0 after a refused one
  S32 MatrixMode;
  S32 MVStackPtr;
  S32 ProjStackPtr;
  BOOLEAN UpdateOpenGlMatrix;  // the next view update also computes OpenGlMatrix
  tsMatrix OpenGlMatrix;       // model-view x projection relative to the vertex origin
  S32 vertOffsetX;             // the vertex origin (east, north; 24.8) of GPU vertex data
  S32 vertOffsetY;
  tsMatrix Combine;  // model-view x projection of the stack tops
  tsMatrix ModelView[TS_MATRIX_STACK_DEPTH];
  tsMatrix Projection[TS_MATRIX_STACK_DEPTH];
  U32* BackBuffer;
  U32* FrontBuffer;
  U32* RenderSurface;
  S32 ViewScaleX;  // Width / 2
  S32 ViewScaleY;
  S32 ViewTransX;  // (Width / 2) << 16
  S32 ViewTransY;
  const U16* CurTexturePtr;  // 512 x 512 RGB565 in 16 x 16 blocks
  S32 MinScan, MaxScan;
  tsScanInfo Scans[TS_SURFACE_HEIGHT];
} tsDisplay;

// Clears the record and sets the size, the buffers and RenderMode 1 (the
// CPU side of tsDisplay_Init, u_chart_3d_gl.h; no graphics library needed).
void tsDisplay_vInitRecord(tsDisplay* m, S32 width, S32 height, void* front, void* back);
// The size and the fields that follow from it (the CPU side of tsDisplay_Resize).
void tsDisplay_vSetSize(tsDisplay* m, S32 width, S32 height);
void tsDisplay_MatrixMode(tsDisplay* m, S32 mode);
void tsDisplay_LoadIdentity(tsDisplay* m);
void tsDisplay_PushMatrix(tsDisplay* m);
void tsDisplay_PopMatrix(tsDisplay* m);
void tsDisplay_LoadMatrixx(tsDisplay* m, const tsMatrix* mat);
// Top = T x top, T translating by (x, y, z) in 16.16.
void tsDisplay_Translatex(tsDisplay* m, S32 x, S32 y, S32 z);
void tsDisplay_Rotatex(tsDisplay* m, S32 amount, S32 x, S32 y, S32 z);
// Top = F x top, F from tsMatrix_SetFOV.
void tsDisplay_Perspective(tsDisplay* m, float fov, float aspect, float znear, float zfar);
void tsDisplay_CombineMatrices(tsDisplay* m);
// Screen pixel (rows from the top) of a 24.8 world point; x and y are
// clamped to the window's edges. 0 and nothing written when w is 0.
[[nodiscard]] S32 tsDisplay_ProjectPoint(const tsDisplay* m, S32 x, S32 y, S32 z, S32* sx, S32* sy);
// Clip x, y, depth and w of a 24.8 world point (z its height): the row
// (x, -z, y, 1) times Combine, 64-bit and wrapping.
void tsDisplay_vClip(const tsDisplay* m, S32 x, S32 y, S32 z, S64* pClip);
// Out-code of clip coordinates.
[[nodiscard]] U32 tsDisplay_u32ClipCode(S64 x, S64 y, S64 depth, S64 w);
// Out-code of a 24.8 world point (z its height).
[[nodiscard]] U32 tsDisplay_u32OutCode(const tsDisplay* m, S32 x, S32 y, S32 z);
// TRUE when w is not 0 and none of the clipCheck bits is in the out-code.
[[nodiscard]] S32 tsDisplay_ClipCheck(const tsDisplay* m, S32 x, S32 y, S32 z, U32 clipCheck);
// North coordinate z of the point at east x and height y seen on screen row screenY.
void tsDisplay_CalcZ(const tsDisplay* display, S32 screenY, S32 x, S32 y, S32* z);
// East coordinate x of the point at height y and north z seen on screen column screenX.
void tsDisplay_CalcX(const tsDisplay* display, S32 screenX, S32* x, S32 y, S32 z);
