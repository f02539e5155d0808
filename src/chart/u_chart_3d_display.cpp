// The 3-D renderer's matrix stacks and CPU queries; see u_chart_3d_display.h.
#include "chart/u_chart_3d_display.h"

namespace {

// The top of the selected stack; none for an unknown mode.
tsMatrix* pTop(tsDisplay* m) {
  if (m->MatrixMode == TS_MATRIX_MODELVIEW) return &m->ModelView[m->MVStackPtr];
  if (m->MatrixMode == TS_MATRIX_PROJECTION) return &m->Projection[m->ProjStackPtr];
  return nullptr;
}

// Clip coordinates of a 24.8 world point: the row (x, -z, y, 1) x Combine.
struct CLIP {
  S64 x, y, depth, w;
};

S64 s64Column(const tsMatrix& c, S64 x, S64 h, S64 y, int col) {
  const U64 sum = static_cast<U64>(x) * static_cast<U64>(c.m[0][col]) -
                  static_cast<U64>(h) * static_cast<U64>(c.m[1][col]) +
                  static_cast<U64>(y) * static_cast<U64>(c.m[2][col]);
  return static_cast<S64>(static_cast<U64>(static_cast<S64>(sum) >> 16) + static_cast<U64>(c.m[3][col]));
}

CLIP sClip(const tsDisplay* m, S32 x, S32 y, S32 z) {
  S64 a[4];
  tsDisplay_vClip(m, x, y, z, a);
  return CLIP{a[0], a[1], a[2], a[3]};
}

U32 u32Code(const CLIP& p) { return tsDisplay_u32ClipCode(p.x, p.y, p.depth, p.w); }

// Normalised device coordinate (16.16) of a screen row or column.
S64 s64Normalised(S32 screen, S32 trans, S32 scale) {
  if (scale == 0) return 0;
  return (S64{screen} * 65536 - trans + scale - 1) / scale;
}

S64 s64Mul(S64 a, S64 b) { return TS_s64MulFix(a, b); }

// numerator / divisor in 16.16; 1 or -1 for a zero divisor.
S32 s32Solve(S64 numerator, S64 divisor) {
  if (divisor == 0) return numerator < 0 ? 1 : -1;
  return static_cast<S32>(static_cast<S64>(static_cast<U64>(numerator) << 16) / divisor);
}

}  // namespace

void tsDisplay_vClip(const tsDisplay* m, S32 x, S32 y, S32 z, S64* pClip) {
  for (int col = 0; col < 4; ++col) pClip[col] = s64Column(m->Combine, x, z, y, col);
}

U32 tsDisplay_u32ClipCode(S64 x, S64 y, S64 depth, S64 w) {
  if (w == 0) return TS_CLIP_W_ZERO;
  U32 code = 0;
  if (y < -w) code |= TS_CLIP_BELOW;
  if (y > w) code |= TS_CLIP_ABOVE;
  if (x < -w) code |= TS_CLIP_LEFT;
  if (x > w) code |= TS_CLIP_RIGHT;
  if (depth < 0) code |= TS_CLIP_NEAR;
  if (depth > w) code |= TS_CLIP_FAR;
  return code;
}

void tsDisplay_vSetSize(tsDisplay* m, S32 width, S32 height) {
  m->Width = width;
  m->Height = height;
  m->DispSize = width * height;
  m->RenderPitch = width * 2;
  m->ViewScaleX = width / 2;
  m->ViewScaleY = height / 2;
  m->ViewTransX = (width / 2) * 0x10000;
  m->ViewTransY = (height / 2) * 0x10000;
}

void tsDisplay_vInitRecord(tsDisplay* m, S32 width, S32 height, void* front, void* back) {
  *m = tsDisplay{};
  m->FrontBuffer = static_cast<U32*>(front);
  m->BackBuffer = static_cast<U32*>(back);
  m->RenderSurface = m->BackBuffer;
  tsDisplay_vSetSize(m, width, height);
  m->RenderMode = 1;
  tsMatrix_Identity(&m->ModelView[0]);
  tsMatrix_Identity(&m->Projection[0]);
  tsMatrix_Identity(&m->Combine);
}

void tsDisplay_MatrixMode(tsDisplay* m, S32 mode) { m->MatrixMode = mode; }

void tsDisplay_LoadIdentity(tsDisplay* m) {
  if (tsMatrix* t = pTop(m)) tsMatrix_Identity(t);
}

void tsDisplay_LoadMatrixx(tsDisplay* m, const tsMatrix* mat) {
  if (tsMatrix* t = pTop(m)) *t = *mat;
}

void tsDisplay_PushMatrix(tsDisplay* m) {
  const bool bMV = m->MatrixMode == TS_MATRIX_MODELVIEW;
  if (!bMV && m->MatrixMode != TS_MATRIX_PROJECTION) return;
  S32& ptr = bMV ? m->MVStackPtr : m->ProjStackPtr;
  tsMatrix* stack = bMV ? m->ModelView : m->Projection;
  if (ptr > TS_MAX_PUSH_INDEX) {
    m->Error = bMV ? TS_ERROR_MODELVIEW_OVERFLOW : TS_ERROR_PROJECTION_OVERFLOW;
    return;
  }
  stack[ptr + 1] = stack[ptr];
  ++ptr;
}

void tsDisplay_PopMatrix(tsDisplay* m) {
  const bool bMV = m->MatrixMode == TS_MATRIX_MODELVIEW;
  if (!bMV && m->MatrixMode != TS_MATRIX_PROJECTION) return;
  S32& ptr = bMV ? m->MVStackPtr : m->ProjStackPtr;
  if (ptr < 1) {
    m->Error = bMV ? TS_ERROR_MODELVIEW_UNDERFLOW : TS_ERROR_PROJECTION_UNDERFLOW;
    return;
  }
  --ptr;
}

void tsDisplay_Translatex(tsDisplay* m, S32 x, S32 y, S32 z) {
  tsMatrix* t = pTop(m);
  if (t == nullptr) return;
  tsMatrix T;
  tsMatrix_Identity(&T);
  tsMatrix_Translatex(&T, x, y, z);
  const tsMatrix top = *t;
  tsMatrix_Multiply(t, &top, &T);
}

void tsDisplay_Rotatex(tsDisplay*, S32, S32, S32, S32) {}

void tsDisplay_Perspective(tsDisplay* m, float fov, float aspect, float znear, float zfar) {
  tsMatrix* t = pTop(m);
  if (t == nullptr) return;
  tsMatrix F;
  tsMatrix_SetFOV(&F, fov, aspect, znear, zfar);
  const tsMatrix top = *t;
  tsMatrix_Multiply(t, &top, &F);
}

void tsDisplay_CombineMatrices(tsDisplay* m) {
  tsMatrix_Multiply(&m->Combine, &m->Projection[m->ProjStackPtr], &m->ModelView[m->MVStackPtr]);
}

S32 tsDisplay_ProjectPoint(const tsDisplay* m, S32 x, S32 y, S32 z, S32* sx, S32* sy) {
  CLIP p = sClip(m, x, y, z);
  if (p.w == 0) return 0;
  const auto clamp = [w = p.w](S64 v) { return v < -w ? -w : (v > w ? w : v); };
  p.x = clamp(p.x);
  p.y = clamp(p.y);
  const S64 iw = (S64{1} << 32) / p.w;  // 1 / w in 16.16
  const auto screen = [iw](S64 v, S32 scale, S32 trans) {
    const S64 ndc = static_cast<S64>(static_cast<U64>(v) * static_cast<U64>(iw)) >> 16;  // v / w, 16.16
    return static_cast<S32>((ndc * scale + trans + 0x8000) >> 16);
  };
  *sx = screen(p.x, m->ViewScaleX, m->ViewTransX);
  *sy = screen(p.y, m->ViewScaleY, m->ViewTransY);
  return 1;
}

U32 tsDisplay_u32OutCode(const tsDisplay* m, S32 x, S32 y, S32 z) { return u32Code(sClip(m, x, y, z)); }

S32 tsDisplay_ClipCheck(const tsDisplay* m, S32 x, S32 y, S32 z, U32 clipCheck) {
  const U32 code = tsDisplay_u32OutCode(m, x, y, z);
  return (code & TS_CLIP_W_ZERO) == 0 && (code & clipCheck) == 0 ? TRUE : FALSE;
}

void tsDisplay_CalcZ(const tsDisplay* display, S32 screenY, S32 x, S32 y, S32* z) {
  const tsMatrix& c = display->Combine;
  const auto& M = c.m;
  const S64 n = s64Normalised(screenY, display->ViewTransY, display->ViewScaleY);
  const S64 numerator = M[3][1] - s64Mul(y, M[1][1]) + s64Mul(x, M[0][1]) -
                        s64Mul(n, M[3][3] - s64Mul(y, M[1][3]) + s64Mul(x, M[0][3]));
  *z = s32Solve(numerator, s64Mul(n, M[2][3]) - M[2][1]);
}

void tsDisplay_CalcX(const tsDisplay* display, S32 screenX, S32* x, S32 y, S32 z) {
  const tsMatrix& c = display->Combine;
  const auto& M = c.m;
  const S64 n = s64Normalised(screenX, display->ViewTransX, display->ViewScaleX);
  const S64 numerator = M[3][0] - s64Mul(y, M[1][0]) + s64Mul(z, M[2][0]) -
                        s64Mul(n, M[3][3] - s64Mul(y, M[1][3]) + s64Mul(z, M[2][3]));
  *x = s32Solve(numerator, s64Mul(n, M[0][3]) - M[0][0]);
}
