// The software path of the 3-D renderer; see u_chart_3d_soft.h.
#include "chart/u_chart_3d_soft.h"

#include <algorithm>

namespace {

typedef __int128 S128;

// The renderer's own vertex buffers (the task's renderer is the only one
// that draws in software).
tsTVertex s_aTVerts[TS_VERTEX_CAPACITY];
tsVertex s_aSVerts[TS_VERTEX_CAPACITY];

tsTVertex* pTVerts(const tsDisplay* m) { return m->TVerts != nullptr ? m->TVerts : s_aTVerts; }
tsVertex* pSVerts(const tsDisplay* m) { return m->SVerts != nullptr ? m->SVerts : s_aSVerts; }
S32 s32Capacity(const tsDisplay* m) {
  const S32 t = m->TVerts != nullptr ? m->TVertCount : TS_VERTEX_CAPACITY;
  const S32 s = m->SVerts != nullptr ? m->SVertCount : TS_VERTEX_CAPACITY;
  return std::min(t, s);
}

// The drawable area: the viewport, never beyond the surface and its table.
S32 s32Width(const tsDisplay* m) { return std::clamp(m->Width, 0, TS_SURFACE_WIDTH); }
S32 s32Height(const tsDisplay* m) { return std::clamp(m->Height, 0, TS_SURFACE_HEIGHT); }

// A clip-space vertex while it is clipped, at full width.
struct CV {
  S64 x, y, z, w, u, v;
};

CV sWide(const tsTVertex& t) { return CV{t.x, t.y, t.z, t.w, t.u, t.v}; }

// Projects a vertex with w > 0 to the screen (16.16).
tsVertex sProject(const tsDisplay* m, const CV& c, S32 color) {
  const S64 iw = (S64{1} << 32) / c.w;
  const auto screen = [iw](S64 v, S32 scale, S32 trans) {
    const S64 ndc = static_cast<S64>(static_cast<S128>(v) * iw >> 16);
    return static_cast<S32>(std::clamp<S64>(ndc * scale + trans, -(S64{1} << 30), S64{1} << 30));
  };
  return tsVertex{screen(c.x, m->ViewScaleX, m->ViewTransX), screen(c.y, m->ViewScaleY, m->ViewTransY),
                  static_cast<S32>(c.w), iw, static_cast<S32>(c.u), static_cast<S32>(c.v), color};
}

// Distance inside each plane (>= 0 inside), in the clipping order: near first.
constexpr U32 PLANES[] = {TS_CLIP_NEAR, TS_CLIP_FAR, TS_CLIP_LEFT, TS_CLIP_RIGHT, TS_CLIP_BELOW, TS_CLIP_ABOVE};
S64 s64Inside(const CV& c, U32 plane) {
  switch (plane) {
    case TS_CLIP_NEAR: return c.z;
    case TS_CLIP_FAR: return c.w - c.z;
    case TS_CLIP_LEFT: return c.x + c.w;
    case TS_CLIP_RIGHT: return c.w - c.x;
    case TS_CLIP_BELOW: return c.y + c.w;
    default: return c.w - c.y;
  }
}

// The point where a -> b crosses the plane (da >= 0 > db or the reverse).
CV sCross(const CV& a, const CV& b, S64 da, S64 db) {
  const S128 t = (static_cast<S128>(da) << 16) / (da - db);  // 16.16 along a -> b
  const auto lerp = [t](S64 p, S64 q) { return static_cast<S64>(p + ((static_cast<S128>(q - p) * t) >> 16)); };
  return CV{lerp(a.x, b.x), lerp(a.y, b.y), lerp(a.z, b.z), lerp(a.w, b.w), lerp(a.u, b.u), lerp(a.v, b.v)};
}

U32 u32Code(const CV& c) { return tsDisplay_u32ClipCode(c.x, c.y, c.z, c.w); }

void vResetScans(tsDisplay* m) {
  const S32 lo = std::max(m->MinScan, 0), hi = std::min(m->MaxScan, TS_SURFACE_HEIGHT);
  for (S32 r = lo; r < hi; ++r) m->Scans[r].points = 0;
  m->MinScan = TS_SURFACE_HEIGHT;
  m->MaxScan = 0;
}

void vDrawLine(tsDisplay* m, const tsVertex& a, const tsVertex& b) {
  U16* pu16 = reinterpret_cast<U16*>(m->RenderSurface);
  const S32 W = s32Width(m), H = s32Height(m);
  if (pu16 == nullptr || W == 0 || H == 0) return;
  S32 x0 = std::clamp(a.x >> 16, 0, W - 1), y0 = std::clamp(a.y >> 16, 0, H - 1);
  const S32 x1 = std::clamp(b.x >> 16, 0, W - 1), y1 = std::clamp(b.y >> 16, 0, H - 1);
  const S32 dx = std::abs(x1 - x0), dy = -std::abs(y1 - y0);
  const S32 sx = x0 < x1 ? 1 : -1, sy = y0 < y1 ? 1 : -1;
  const U16 c = static_cast<U16>(m->CurColor);
  S32 err = dx + dy;
  for (;;) {
    pu16[y0 * TS_SURFACE_WIDTH + x0] = c;
    if (x0 == x1 && y0 == y1) break;
    const S32 e2 = 2 * err;
    if (e2 >= dy) {
      err += dy;
      x0 += sx;
    }
    if (e2 <= dx) {
      err += dx;
      y0 += sy;
    }
  }
}

void vFillPolygon(tsDisplay* m, const tsVertex* pv, S32 n) {
  vResetScans(m);
  for (S32 i = 0; i < n; ++i) (void)tsDisplay_CalcScans(m, &pv[i], &pv[(i + 1) % n]);
  (void)tsDisplay_DrawScans(m);
}

// Sutherland-Hodgman against the planes any vertex violates, near first.
S32 s32ClipPolygon(CV* poly, S32 n) {
  CV out[TS_CLIP_VERTICES];
  for (const U32 plane : PLANES) {
    U32 any = 0;
    for (S32 i = 0; i < n; ++i) any |= u32Code(poly[i]);
    if ((any & plane) == 0) continue;
    S32 k = 0;
    for (S32 i = 0; i < n && k < TS_CLIP_VERTICES - 1; ++i) {
      const CV& a = poly[i];
      const CV& b = poly[(i + 1) % n];
      const S64 da = s64Inside(a, plane), db = s64Inside(b, plane);
      if (da >= 0) out[k++] = a;
      if ((da >= 0) != (db >= 0)) out[k++] = sCross(a, b, da, db);
    }
    n = k;
    std::copy(out, out + n, poly);
    if (n < 3) return 0;
  }
  return n;
}

bool bValid(const tsDisplay* m, S32 i) { return i >= 0 && i < m->ProcessedCount; }

}  // namespace

void tsDisplay_SetVertexBuffers(tsDisplay* m, tsTVertex* trans, tsVertex* screen, S32 count) {
  m->TVerts = trans;
  m->SVerts = screen;
  m->TVertCount = count;
  m->SVertCount = count;
  m->ProcessedCount = 0;
}

void tsDisplay_VertexPointer(tsDisplay* m, S32 size, S32 type, S32 stride, const void* ptr) {
  m->VertexSize = size;
  m->VertexType = type;
  m->VertexStride = stride;
  m->VertexArray = static_cast<const S32*>(ptr);
}

void tsDisplay_ColorPointer(tsDisplay* m, S32 size, S32 type, S32 stride, const void* ptr) {
  m->ColorSize = size;
  m->ColorType = type;
  m->ColorStride = stride;
  m->ColorArray = static_cast<const S32*>(ptr);
}

void tsDisplay_TexCoordPointer(tsDisplay* m, S32 size, S32 type, S32 stride, const void* ptr) {
  m->TexCoordSize = size;
  m->TexCoordType = type;
  m->TexCoordStride = stride;
  m->TexCoordArray = static_cast<const S32*>(ptr);
}

void tsDisplay_Enable(tsDisplay* m, U32 state) { m->GeneralState |= state; }
void tsDisplay_Disable(tsDisplay* m, U32 state) { m->GeneralState &= ~state; }

S32 tsDisplay_ProcessVertices(tsDisplay* m, S32 startVertex, S32 endVertex) {
  m->ProcessedCount = 0;
  const S32 n = endVertex - startVertex;
  // Bounded buffers: a mesh larger than they hold is not drawn at all.
  if (n <= 0 || startVertex < 0 || n > s32Capacity(m) || m->VertexArray == nullptr) return FALSE;
  tsTVertex* pT = pTVerts(m);
  tsVertex* pS = pSVerts(m);
  U32 all = TS_CLIP_ALL;
  for (S32 i = 0; i < n; ++i) {
    const S32* v = m->VertexArray + 3 * static_cast<size_t>(startVertex + i);
    const auto fix = [](S32 e) { return static_cast<S32>(static_cast<U32>(e) << 5); };  // 1/8 m to 24.8
    S64 c[4];
    tsDisplay_vClip(m, fix(v[0]), fix(v[1]), m->RenderMode == 1 ? 0 : fix(v[2]), c);
    tsTVertex& t = pT[i];
    t.x = static_cast<S32>(c[0]);
    t.y = static_cast<S32>(c[1]);
    t.z = static_cast<S32>(c[2]);
    t.w = static_cast<S32>(c[3]);
    if (m->TexCoordArray != nullptr) {
      const S32* tc = m->TexCoordArray + 2 * static_cast<size_t>(startVertex + i);
      t.u = tc[0];
      t.v = 0xFFFF - tc[1];  // the texture's rows are flipped
    } else {
      t.u = t.v = 0;
    }
    t.color = static_cast<S32>(m->CurColor);
    const CV wide = sWide(t);
    t.clip = static_cast<S32>(u32Code(wide));
    pS[i] = t.clip == 0 ? sProject(m, wide, t.color) : tsVertex{0, 0, t.w, 0, t.u, t.v, t.color};
    all &= static_cast<U32>(t.clip);
  }
  m->ProcessedCount = n;
  return all == 0 ? TRUE : FALSE;
}

void tsDisplay_DrawLineStrip(tsDisplay* m, S32 count, const S32* indices) {
  const tsTVertex* pT = pTVerts(m);
  const tsVertex* pS = pSVerts(m);
  for (S32 k = 0; k < count; ++k) {
    const S32 ia = indices[k], ib = indices[k + 1];
    if (!bValid(m, ia) || !bValid(m, ib)) continue;
    const U32 ca = static_cast<U32>(pT[ia].clip), cb = static_cast<U32>(pT[ib].clip);
    if ((ca & cb) != 0 || ((ca | cb) & TS_CLIP_W_ZERO) != 0) continue;
    if ((ca | cb) == 0) {
      vDrawLine(m, pS[ia], pS[ib]);
      continue;
    }
    CV a = sWide(pT[ia]), b = sWide(pT[ib]);
    bool bVisible = true;
    for (const U32 plane : PLANES) {
      if (((ca | cb) & plane) == 0) continue;
      const S64 da = s64Inside(a, plane), db = s64Inside(b, plane);
      if (da < 0 && db < 0) {
        bVisible = false;
        break;
      }
      if (da < 0) a = sCross(a, b, da, db);
      else if (db < 0) b = sCross(a, b, da, db);
    }
    if (!bVisible || a.w <= 0 || b.w <= 0) continue;
    vDrawLine(m, sProject(m, a, pT[ia].color), sProject(m, b, pT[ib].color));
  }
}

void tsDisplay_DrawTextureQuad(tsDisplay* m, S32 count, const S32* indices) {
  const tsTVertex* pT = pTVerts(m);
  const tsVertex* pS = pSVerts(m);
  for (S32 q = 0; q + 4 <= count; q += 4) {
    const S32* idx = indices + q;
    if (!std::all_of(idx, idx + 4, [m](S32 i) { return bValid(m, i); })) continue;
    U32 andCode = TS_CLIP_ALL, orCode = 0;
    for (S32 i = 0; i < 4; ++i) {
      andCode &= static_cast<U32>(pT[idx[i]].clip);
      orCode |= static_cast<U32>(pT[idx[i]].clip);
    }
    if (andCode != 0) continue;
    if (orCode == 0) {
      const tsVertex quad[4] = {pS[idx[0]], pS[idx[1]], pS[idx[2]], pS[idx[3]]};
      vFillPolygon(m, quad, 4);
      continue;
    }
    if ((orCode & TS_CLIP_W_ZERO) != 0) continue;
    CV poly[TS_CLIP_VERTICES];
    for (S32 i = 0; i < 4; ++i) poly[i] = sWide(pT[idx[i]]);
    const S32 n = s32ClipPolygon(poly, 4);
    if (n < 3 || std::any_of(poly, poly + n, [](const CV& c) { return c.w <= 0; })) continue;
    tsVertex screen[TS_CLIP_VERTICES];
    for (S32 i = 0; i < n; ++i) screen[i] = sProject(m, poly[i], pT[idx[0]].color);
    vFillPolygon(m, screen, n);
  }
}

S32 tsDisplay_CalcScans(tsDisplay* m, const tsVertex* vtx0, const tsVertex* vtx1) {
  if (vtx0->y == vtx1->y) return 0;
  const tsVertex& top = vtx0->y < vtx1->y ? *vtx0 : *vtx1;
  const tsVertex& bot = vtx0->y < vtx1->y ? *vtx1 : *vtx0;
  const S32 H = s32Height(m), W = s32Width(m);
  const S32 first = std::max((top.y + 0xFFFF) >> 16, 0);
  const S32 end = std::min((bot.y + 0xFFFF) >> 16, H);
  if (first >= end) return 0;
  m->MinScan = std::min(m->MinScan, first);
  m->MaxScan = std::max(m->MaxScan, end);

  // Each quantity with 32 fraction bits, stepped a row at a time from the
  // first row's centre line.
  const S64 dy = S64{bot.y} - top.y;
  const S64 prestep = S64{first} * 65536 - top.y;
  struct STEP {
    S128 acc, inc;
    S64 value() const { return static_cast<S64>(acc >> 32); }
  };
  const auto step = [dy, prestep](S64 a, S64 b) {
    const S128 inc = (static_cast<S128>(b - a) << 48) / dy;
    return STEP{(static_cast<S128>(a) << 32) + ((static_cast<S128>(b - a) << 32) * prestep) / dy, inc};
  };
  STEP x = step(top.x, bot.x);
  STEP z = step(top.iw, bot.iw);
  // Texture coordinates over depth: u x iw.
  STEP u = step(S64{top.u} * top.iw, S64{bot.u} * bot.iw);
  STEP v = step(S64{top.v} * top.iw, S64{bot.v} * bot.iw);
  for (S32 r = first; r < end; ++r) {
    tsScanInfo& s = m->Scans[r];
    const S32 xr = static_cast<S32>(std::clamp<S64>(x.value(), 0, S64{W} << 16));
    if (s.points == 0) {
      s.x1 = s.x2 = xr;
      s.u1 = s.u2 = u.value();
      s.v1 = s.v2 = v.value();
    } else if (xr < s.x1) {
      s.x1 = xr;
      s.u1 = u.value();
      s.v1 = v.value();
    } else {
      s.x2 = xr;
      s.u2 = u.value();
      s.v2 = v.value();
    }
    s.z1 = z.value();
    ++s.points;
    x.acc += x.inc;
    z.acc += z.inc;
    u.acc += u.inc;
    v.acc += v.inc;
  }
  return end - first;
}

S32 tsDisplay_DrawScans(tsDisplay* m) {
  const S32 lo = std::max(m->MinScan, 0), hi = std::min(m->MaxScan, s32Height(m));
  U16* pu16 = reinterpret_cast<U16*>(m->BackBuffer);
  const U16* tex = m->CurTexturePtr;
  const S32 W = s32Width(m);
  S32 nRows = 0;
  for (S32 r = lo; r < hi && pu16 != nullptr && tex != nullptr; ++r) {
    const tsScanInfo& s = m->Scans[r];
    if (s.points < 2 || s.z1 <= 0) continue;
    const S32 xStart = std::max((s.x1 + 0xFFFF) >> 16, 0);
    const S32 xEnd = std::min((s.x2 + 0xFFFF) >> 16, W);
    if (xEnd <= xStart) continue;
    // Span ends perspective-correct, texel coordinates with 15 fraction bits;
    // linear inside the span.
    // u spans 0 to 0xFFFF over 512 texels: u x 256 has 15 fraction bits.
    const S64 tu1 = (s.u1 << 8) / s.z1, tu2 = (s.u2 << 8) / s.z1;
    const S64 tv1 = (s.v1 << 8) / s.z1, tv2 = (s.v2 << 8) / s.z1;
    const S64 span = S64{s.x2} - s.x1;
    const S64 du = span > 0 ? ((tu2 - tu1) << 16) / span : 0;
    const S64 dv = span > 0 ? ((tv2 - tv1) << 16) / span : 0;
    const S64 pre = (S64{xStart} << 16) - s.x1;
    S64 tu = tu1 + ((du * pre) >> 16), tv = tv1 + ((dv * pre) >> 16);
    U16* row = pu16 + static_cast<size_t>(r) * TS_SURFACE_WIDTH;
    for (S32 x = xStart; x < xEnd; ++x, tu += du, tv += dv) {
      const U32 tx = static_cast<U32>(std::clamp<S64>(tu >> 15, 0, 511));
      const U32 ty = static_cast<U32>(std::clamp<S64>(tv >> 15, 0, 511));
      row[x] = tex[TS_u32TexelIndex(tx, ty)];
    }
    ++nRows;
  }
  vResetScans(m);
  return nRows;
}
