// The 3-D view geometry; see u_chart_3d_view.h.
#include "chart/u_chart_3d_view.h"

#include <cmath>

#include "chart/u_chart_3d_gl.h"
#include "chart/u_chart_3d_soft.h"
#include "nav/u_nav.h"
#include "platform/u_reset.h"
#include "runtime/l_testreset.h"
#include "runtime/runtime_error.h"

namespace {

constexpr S32 STACK_ENTRIES = 4;
constexpr S32 SCREEN_WIDTH = 800;
constexpr S32 SCREEN_HEIGHT = 480;
constexpr S64 WORLD_MM = 2 * S64{CHART_3D_HALF_WORLD_MM};

tsDisplay sDisplayAtStart() {
  tsDisplay d;
  tsDisplay_vInitRecord(&d, SCREEN_WIDTH, SCREEN_HEIGHT, nullptr, nullptr);
  return d;
}

tsDisplay s_Display = sDisplayAtStart();
NAV_VIEW_INFO s_NVI{};
// Entries 1 to 3 live here: the stack never holds more.
NAV_VIEW_INFO s_aCopies[STACK_ENTRIES - 1]{};
NAV_VIEW_INFO* s_NVIStack[STACK_ENTRIES] = {&s_NVI, nullptr, nullptr, nullptr};
S32 s_nNVIStackPtr = 0;
BOOLEAN s_bReload = FALSE;

// What the clip factors were computed for. The factors depend on the
// window's size, the eye offset and the centre column, so all four key them.
struct CLIP_KEY {
  S32 nWidth;
  S32 nHeight;
  S32 nEyeOffsetMM;
  S32 nCenterColumn;
  bool operator==(const CLIP_KEY&) const = default;
};
bool s_bClipKeyValid = false;
CLIP_KEY s_ClipKey{};

S32 s32Wrapped(S64 x) { return T_CHART_3D_s32WrapX(x); }

// The 24.8 value of whole metres, wrapping as the renderer's integers do.
S32 s32Fix8(S32 v) { return static_cast<S32>(static_cast<U32>(v) << 8); }

void vFatal(const char* pcText) {
  ERROR_error("t_chart_3d", __LINE__, pcText);
  U_RESET_vReset();
}

void vResetForTest() {
  s_Display = sDisplayAtStart();
  s_NVI = NAV_VIEW_INFO{};
  for (NAV_VIEW_INFO& c : s_aCopies) c = NAV_VIEW_INFO{};
  s_NVIStack[0] = &s_NVI;
  for (S32 i = 1; i < STACK_ENTRIES; ++i) s_NVIStack[i] = nullptr;
  s_nNVIStackPtr = 0;
  s_bReload = FALSE;
  s_bClipKeyValid = false;
}
TEST_RESET(TEST_RESET_UI, vResetForTest);

}  // namespace

S32 T_CHART_3D_s32WrapX(S64 x) {
  if (x > CHART_3D_HALF_WORLD_MM) x -= WORLD_MM;
  else if (x < -CHART_3D_HALF_WORLD_MM) x += WORLD_MM;
  return static_cast<S32>(static_cast<U32>(static_cast<U64>(x)));
}

tsDisplay* T_CHART_3D_pDisplay() { return &s_Display; }
NAV_VIEW_INFO* T_CHART_3D_pTaskView() { return &s_NVI; }

NAV_VIEW_INFO* T_CHART_3D_pPush3DView() {
  if (s_nNVIStackPtr > STACK_ENTRIES - 2) vFatal("3D View Stack Overflow");
  tsDisplay_MatrixMode(&s_Display, TS_MATRIX_PROJECTION);
  tsDisplay_PushMatrix(&s_Display);
  tsDisplay_MatrixMode(&s_Display, TS_MATRIX_MODELVIEW);
  tsDisplay_PushMatrix(&s_Display);
  NAV_VIEW_INFO* p = &s_aCopies[s_nNVIStackPtr];
  *p = *s_NVIStack[s_nNVIStackPtr];
  s_NVIStack[++s_nNVIStackPtr] = p;
  return p;
}

NAV_VIEW_INFO* T_CHART_3D_pPop3DView() {
  if (s_nNVIStackPtr < 1) vFatal("3D View Stack Underflow");
  tsDisplay_MatrixMode(&s_Display, TS_MATRIX_PROJECTION);
  tsDisplay_PopMatrix(&s_Display);
  tsDisplay_MatrixMode(&s_Display, TS_MATRIX_MODELVIEW);
  tsDisplay_PopMatrix(&s_Display);
  tsDisplay_CombineMatrices(&s_Display);
  s_NVIStack[s_nNVIStackPtr--] = nullptr;
  NAV_VIEW_INFO* pTop = s_NVIStack[s_nNVIStackPtr];
  T_CHART_3D_vCalculateClipFactors(pTop);
  return pTop;
}

U32 T_CHART_3D_u32ViewStackDepth() { return static_cast<U32>(s_nNVIStackPtr); }

BOOLEAN T_CHART_3D_bTakeTileReload() {
  const BOOLEAN b = s_bReload;
  s_bReload = FALSE;
  return b;
}

void T_CHART_3D_vUpdate3DView(NAV_VIEW_INFO* pNVI) {
  tsDisplay* d = &s_Display;
  const S32 width = pNVI->nWindowWidth, height = pNVI->nWindowHeight;
  // A window without pixels has no perspective: the matrices stay as they are.
  if (width <= 0 || height <= 0) return;
  const S32 dx = s32Wrapped(S64{pNVI->ptOffsetCenterMM.x} - pNVI->ptDataOrigin.x);
  const S32 dy = static_cast<S32>(static_cast<U32>(pNVI->ptOffsetCenterMM.y) - static_cast<U32>(pNVI->ptDataOrigin.y));
  if (d->Width != width || d->Height != height) tsDisplay_Resize(d, width, height);

  tsDisplay_MatrixMode(d, TS_MATRIX_PROJECTION);
  tsDisplay_LoadIdentity(d);
  // The view centre is drawn at column CenterOffset.x.
  tsDisplay_Translatex(d, static_cast<S32>(((2 * S64{pNVI->CenterOffset.x} - width) << 16) / width), 0, 0);
  tsDisplay_Perspective(d, CHART_3D_FOV_DEGREES, static_cast<float>(width) / static_cast<float>(height), 0.1f,
                        10000.0f);

  tsDisplay_MatrixMode(d, TS_MATRIX_MODELVIEW);
  tsDisplay_LoadIdentity(d);
  // The eye stands nEyeOffsetMM behind the view centre along the heading and
  // half that above the water.
  const double h = pNVI->fHeading;
  const S32 eye = pNVI->nEyeOffsetMM;
  const S32 yaw = static_cast<S32>(h * 728.1778 + 0.5);
  const double r = h * M_PI / 180.0;
  S32 centre[3] = {
      static_cast<S32>(static_cast<U32>(static_cast<S32>(eye * std::sin(r) * 256.0)) - static_cast<U32>(s32Fix8(dx))),
      s32Fix8(eye >> 1),
      static_cast<S32>(static_cast<U32>(static_cast<S32>(eye * std::cos(r) * 256.0)) - static_cast<U32>(s32Fix8(dy)))};

  if (d->UpdateOpenGlMatrix) {
    S64 ox = S64{centre[0]} - d->vertOffsetX;
    S64 oz = S64{centre[2]} - d->vertOffsetY;
    if (ox > CHART_3D_ORIGIN_SLACK || ox < -CHART_3D_ORIGIN_SLACK || oz > CHART_3D_ORIGIN_SLACK ||
        oz < -CHART_3D_ORIGIN_SLACK) {
      d->vertOffsetX = centre[0];
      d->vertOffsetY = centre[2];
      ox = oz = 0;
      s_bReload = TRUE;
    }
    const S32 local[3] = {static_cast<S32>(ox), centre[1], static_cast<S32>(oz)};
    tsMatrix gpu;
    tsMatrix_Set(&gpu, yaw, CHART_3D_PITCH, 0, local);
    tsDisplay_LoadMatrixx(d, &gpu);
    tsDisplay_CombineMatrices(d);
    d->OpenGlMatrix = d->Combine;
    tsDisplay_LoadIdentity(d);
  }

  tsMatrix camera;
  tsMatrix_Set(&camera, yaw, CHART_3D_PITCH, 0, centre);
  tsDisplay_LoadMatrixx(d, &camera);
  tsDisplay_CombineMatrices(d);
  T_CHART_3D_vCalculateClipFactors(pNVI);
}

void T_CHART_3D_vCalculateClipFactors(NAV_VIEW_INFO* pNVI) {
  const CLIP_KEY key{pNVI->nWindowWidth, pNVI->nWindowHeight, pNVI->nEyeOffsetMM, pNVI->CenterOffset.x};
  if (s_bClipKeyValid && key == s_ClipKey) return;
  if (key.nWidth <= 0 || key.nHeight <= 0) return;
  s_ClipKey = key;
  s_bClipKeyValid = true;

  // The factors hold for heading 0. The nested update must not touch the
  // GPU matrix of the frame being set up, nor its vertex origin.
  NAV_VIEW_INFO* p = T_CHART_3D_pPush3DView();
  *p = *pNVI;
  p->fHeading = 0.0f;
  const BOOLEAN bGpu = s_Display.UpdateOpenGlMatrix;
  s_Display.UpdateOpenGlMatrix = FALSE;
  T_CHART_3D_vUpdate3DView(p);
  s_Display.UpdateOpenGlMatrix = bGpu;

  const S32 dx = s32Wrapped(S64{p->ptOffsetCenterMM.x} - p->ptDataOrigin.x);
  const S32 dy = static_cast<S32>(static_cast<U32>(p->ptOffsetCenterMM.y) - static_cast<U32>(p->ptDataOrigin.y));
  const S32 x = s32Fix8(dx);
  S32 z94 = 0, z479 = 0;
  tsDisplay_CalcZ(&s_Display, CHART_3D_HORIZON_ROW, x, 0, &z94);
  tsDisplay_CalcZ(&s_Display, CHART_3D_BOTTOM_ROW, x, 0, &z479);
  S32 xl94 = 0, xr94 = 0, xl479 = 0, xr479 = 0;
  tsDisplay_CalcX(&s_Display, 0, &xl94, 0, z94);
  tsDisplay_CalcX(&s_Display, key.nWidth - 1, &xr94, 0, z94);
  tsDisplay_CalcX(&s_Display, 0, &xl479, 0, z479);
  tsDisplay_CalcX(&s_Display, key.nWidth - 1, &xr479, 0, z479);
  (void)T_CHART_3D_pPop3DView();

  pNVI->nHorizonMM = (z94 >> 8) - dy;
  pNVI->nClipBottom = (z479 >> 8) - dy;
  pNVI->nClipLeftHorizon = (xl94 >> 8) - dx;
  pNVI->nClipRightHorizon = (xr94 >> 8) - dx;
  pNVI->nClipLeftBottom = (xl479 >> 8) - dx;
  pNVI->nClipRightBottom = (xr479 >> 8) - dx;
}

void T_CHART_3D_vProjectPoint(POINT* ppt, S32 nAltitude, const POINT* pptOffsetCenterMM, const POINT* pptDataOrigin,
                              const tsDisplay* pDisplay) {
  const tsDisplay* d = pDisplay != nullptr ? pDisplay : &s_Display;
  const S32 x = s32Wrapped(S64{s32Wrapped(S64{ppt->x} + pptOffsetCenterMM->x)} - pptDataOrigin->x);
  const S32 y = static_cast<S32>(static_cast<U32>(ppt->y) + static_cast<U32>(pptOffsetCenterMM->y) -
                                 static_cast<U32>(pptDataOrigin->y));
  S32 sx = 0, sy = 0;
  if (tsDisplay_ProjectPoint(d, s32Fix8(x), s32Fix8(y), s32Fix8(nAltitude), &sx, &sy) == 0) return;
  *ppt = POINT{sx, CHART_3D_BOTTOM_ROW - sy};
}

BOOLEAN T_CHART_3D_bIn3DView(const POINT* ppt, U32 u32ClipMask, const NAV_VIEW_INFO* pNVI) {
  const BOOLEAN bNear = U_NAV_bDistanceLessThanOrEqual(*ppt, pNVI->nHorizonMM);
  if (u32ClipMask == 0) return bNear;
  const S32 x = s32Wrapped(S64{s32Wrapped(S64{ppt->x} + pNVI->ptOffsetCenterMM.x)} - pNVI->ptDataOrigin.x);
  const S32 y = static_cast<S32>(static_cast<U32>(ppt->y) + static_cast<U32>(pNVI->ptOffsetCenterMM.y) -
                                 static_cast<U32>(pNVI->ptDataOrigin.y));
  if (!tsDisplay_ClipCheck(&s_Display, s32Fix8(x), s32Fix8(y), 0, u32ClipMask)) return FALSE;
  return u32ClipMask == CHART_3D_CLIP_ALL ? bNear : TRUE;
}

BOOLEAN T_CHART_3D_bClipLineTo3DView(POINT* ppt0, POINT* ppt1, const GP_ROTCONTEXT* pRotContext,
                                     const NAV_VIEW_INFO* pNVI) {
  POINT p0{}, p1{};
  (void)gr_RotatePoint(pRotContext, ppt0->x, ppt0->y, &p0.x, &p0.y);
  (void)gr_RotatePoint(pRotContext, ppt1->x, ppt1->y, &p1.x, &p1.y);
  const S32 H = pNVI->nHorizonMM;
  const S32 chordY = static_cast<S32>(S64{H} * 887 / 1024);  // cos 30 degrees
  struct EDGE {
    POINT from, to;
    bool bEnterNegative;
  };
  const EDGE aEdges[] = {
      {{pNVI->nClipRightBottom, pNVI->nClipBottom}, {pNVI->nClipRightHorizon, H}, true},
      {{pNVI->nClipLeftBottom, pNVI->nClipBottom}, {pNVI->nClipLeftHorizon, H}, false},
      {{pNVI->nClipLeftBottom, pNVI->nClipBottom}, {pNVI->nClipRightBottom, pNVI->nClipBottom}, true},
      {{-H / 2, chordY}, {0, H}, false},
      {{0, H}, {H / 2, chordY}, false},
  };
  S32 u0 = 0, u1 = 0x10000;
  for (const EDGE& e : aEdges) {
    S32 cross = 0;
    const S32 t = U_NAV_s32LineSegmentIntersection(p0, p1, e.from, e.to, &cross);
    if (t == NAV_NO_INTERSECTION) continue;
    if ((cross < 0) == e.bEnterNegative) {
      if (t > u0) u0 = t;
    } else if (t < u1) {
      u1 = t;
    }
    if (u0 >= u1) return FALSE;
  }
  // The ends move one parameter step inside, on the unrotated points.
  const POINT a = *ppt0;
  const S64 ddx = S64{ppt1->x} - a.x, ddy = S64{ppt1->y} - a.y;
  const auto at = [&](S64 u) {
    return POINT{static_cast<S32>(a.x + ddx * u / 65536), static_cast<S32>(a.y + ddy * u / 65536)};
  };
  if (u0 > 0) *ppt0 = at(S64{u0} + 1);
  *ppt1 = at(u1 == 0x10000 ? u1 : u1 - 1);
  return TRUE;
}

BOOLEAN T_CHART_3D_bDrawClippedLine(const POINT* ppt1, S32 nAlt1, const POINT* ppt2, S32 nAlt2,
                                    const NAV_VIEW_INFO* pNVI) {
  // Mesh vertices: 1/8 metre relative to the dataset origin.
  const auto vertex = [pNVI](const POINT* p, S32 nAlt, S32* v) {
    const S32 x = s32Wrapped(S64{s32Wrapped(S64{p->x} + pNVI->ptOffsetCenterMM.x)} - pNVI->ptDataOrigin.x);
    const S32 y = static_cast<S32>(static_cast<U32>(p->y) + static_cast<U32>(pNVI->ptOffsetCenterMM.y) -
                                   static_cast<U32>(pNVI->ptDataOrigin.y));
    v[0] = static_cast<S32>(static_cast<U32>(x) * 8u);
    v[1] = static_cast<S32>(static_cast<U32>(y) * 8u);
    v[2] = static_cast<S32>(static_cast<U32>(nAlt) * 8u);
  };
  S32 aVertices[6];
  vertex(ppt1, nAlt1, &aVertices[0]);
  vertex(ppt2, nAlt2, &aVertices[3]);
  tsDisplay* d = &s_Display;
  tsDisplay_VertexPointer(d, 3, 5, 12, aVertices);
  d->RenderMode = 0;  // heights used
  const S32 aIndices[2] = {0, 1};
  const bool bVisible = tsDisplay_ProcessVertices(d, 0, 2) != FALSE;
  if (bVisible) tsDisplay_DrawLineStrip(d, 1, aIndices);
  d->RenderMode = 1;
  tsDisplay_VertexPointer(d, 3, 5, 12, nullptr);
  return bVisible ? TRUE : FALSE;
}
