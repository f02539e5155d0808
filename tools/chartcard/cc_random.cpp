// Random chart descriptions, drawn from one Mersenne twister by remainders
// so that a seed means the same chart with every compiler.
#include "cc_random.h"

#include <algorithm>
#include <random>
#include <set>

namespace {

constexpr S32 MAX_X = 20038300, MAX_Y = 15433198, WORLD = 40076600;

struct RNG {
  std::mt19937 e;
  U32 r() { return static_cast<U32>(e()); }
  U32 u32Below(U32 n) { return n == 0 ? 0 : r() % n; }
  S32 s32Between(S32 lo, S32 hi) {  // inclusive
    return static_cast<S32>(lo + static_cast<S64>(r() % (static_cast<U64>(static_cast<S64>(hi) - lo) + 1)));
  }
  bool bChance(U32 percent) { return u32Below(100) < percent; }
  std::vector<U8> vBytes(U32 nMax) {
    std::vector<U8> v(u32Below(nMax + 1));
    for (U8& b : v) b = static_cast<U8>(r());
    return v;
  }
};

U8 u8Width(RNG& g) {
  const U8 widths[] = {CC_WIDTH_AUTO, CC_WIDTH_AUTO, 1, 2, 4, CC_WIDTH_4_AS_11};
  return widths[g.u32Below(6)];
}

CC_VECTOR vVector(RNG& g, const CC_RANDOM_LIMITS& lim, const CC_MAP& map, U32 nMaxBlocks) {
  CC_VECTOR v(g.u32Below(nMaxBlocks + 1));
  const U16 u16MaxX = static_cast<U16>(std::clamp(map.s32ResolutionX, 1, 0xFFFF));
  const U16 u16MaxY = static_cast<U16>(std::clamp(map.s32ResolutionY, 1, 0xFFFF));
  for (CC_COORDS& c : v) {
    c.bHidden = g.bChance(20);
    c.bNewRing = g.bChance(20);
    const U32 n = 1 + g.u32Below(lim.u32MaxPoints);
    CC_XY p{static_cast<U16>(g.u32Below(u16MaxX + 1u)), static_cast<U16>(g.u32Below(u16MaxY + 1u))};
    for (U32 i = 0; i < n; ++i) {
      c.points.push_back(p);
      // Small steps mostly, now and then a long one.
      const S32 span = g.bChance(80) ? 9 : (g.bChance(70) ? 300 : 40000);
      p.x = static_cast<U16>(std::clamp<S32>(p.x + g.s32Between(-span, span), 0, u16MaxX));
      p.y = static_cast<U16>(std::clamp<S32>(p.y + g.s32Between(-span, span), 0, u16MaxY));
    }
  }
  return v;
}

S32 s32InMap(RNG& g, S32 lo, S32 hi) { return lo <= hi ? g.s32Between(lo, hi) : g.s32Between(hi, lo); }

CC_FEATURE sFeature(RNG& g, const CC_RANDOM_LIMITS& lim, const CC_MAP& map, U32 nDepth) {
  static constexpr U8 TYPES[] = {24, 25, 26, 32, 33, 34, 40, 41, 42, 44, 45, 54, 19, 7};
  CC_FEATURE f;
  f.u8Type = TYPES[g.u32Below(nDepth > 1 ? 12 : 14)];
  f.bDeleted = g.bChance(10);
  f.bGroupFlag = g.bChance(20);
  f.u8Width = u8Width(g);
  f.u8S57Type = static_cast<U8>(g.u32Below(256));
  f.u8Zoom = static_cast<U8>(g.u32Below(256));
  f.attributes = g.vBytes(6);
  const S32 y0 = std::min(map.bottom, map.top), y1 = std::max(map.bottom, map.top);
  auto point = [&](S32* x, S32* y) {
    *x = s32InMap(g, map.left, map.left + 30000);
    *y = s32InMap(g, y0, std::min(y1, y0 + 30000));
  };
  switch (f.u8Type) {
    case 24:
    case 32:
      f.boundary = vVector(g, lim, map, 3);
      if (f.u8Type == 24) f.second = vVector(g, lim, map, 1);
      break;
    case 25:
    case 26:
    case 33:
    case 34:
    case 41:
    case 42:
    case 45:
      for (U32 i = 1 + g.u32Below(3); i > 0; --i) {
        CC_MEMBER m;
        m.u8Zoom = static_cast<U8>(g.u32Below(256));
        m.u8S57Type = static_cast<U8>(g.u32Below(256));
        m.attributes = g.vBytes(4);
        if (f.u8Type <= 34) {
          m.boundary = vVector(g, lim, map, 2);
          if (f.u8Type <= 26) m.second = vVector(g, lim, map, 1);
        }
        point(&m.x, &m.y);
        m.u16Value = static_cast<U16>(g.r());
        f.members.push_back(m);
      }
      break;
    case 40:
    case 44:
      point(&f.x, &f.y);
      f.u16Value = static_cast<U16>(g.r());
      break;
    case 54:
      for (U32 i = g.u32Below(4); i > 0; --i) f.relations.push_back(CC_RELATION{static_cast<U8>(g.r()), g.r()});
      break;
    case 19:
      f.bFullBox = g.bChance(50);
      f.box32 = CC_BOX32{static_cast<S32>(g.r()), static_cast<S32>(g.r()), static_cast<S32>(g.r()),
                         static_cast<S32>(g.r())};
      f.box16 = CC_BOX16{static_cast<U16>(g.r()), static_cast<U16>(g.r()), static_cast<U16>(g.r()),
                         static_cast<U16>(g.r())};
      for (U32 i = 1 + g.u32Below(2); i > 0; --i) f.children.push_back(sFeature(g, lim, map, nDepth + 1));
      break;
    default:
      f.body = g.vBytes(8);
      break;
  }
  return f;
}

// A rectangle of the plane, sometimes one that lies partly off it or across 180.
CC_BOX32 sBox(RNG& g) {
  const S32 x = g.s32Between(-MAX_X, MAX_X), y = g.s32Between(-MAX_Y, MAX_Y);
  S32 x2 = static_cast<S32>(std::min<S64>(MAX_X, static_cast<S64>(x) + g.u32Below(4000000)));
  const S32 y2 = static_cast<S32>(std::min<S64>(MAX_Y, static_cast<S64>(y) + g.u32Below(4000000)));
  if (g.bChance(10)) x2 = static_cast<S32>(static_cast<S64>(x2) - WORLD + g.u32Below(1000));
  return CC_BOX32{x, y, x2, y2};
}

std::vector<CC_LAYER> vLayers(RNG& g, const CC_RANDOM_LIMITS& lim, const CC_MAP& map, U32* pnLeft, U32 nDepth) {
  std::vector<CC_LAYER> v;
  for (U32 n = g.u32Below(*pnLeft + 1); n > 0 && *pnLeft > 0; --n) {
    --*pnLeft;
    CC_LAYER l;
    const U32 kind = g.u32Below(100);
    if (kind < 15 && nDepth < 2) {
      l.u8Type = 19;
      l.box = sBox(g);
      l.children = vLayers(g, lim, map, pnLeft, nDepth + 1);
    } else if (kind < 20) {
      l.u8Type = static_cast<U8>(1 + g.u32Below(3));  // not a layer, not a link
      l.body = g.vBytes(12);
    } else {
      l.u8Code = g.bChance(30) ? 38 : static_cast<U8>(g.u32Below(256));
      l.u8Unit = static_cast<U8>(g.u32Below(4));
      l.u16Description = static_cast<U16>(g.r());
      l.u32SpatialOrCategory = g.r();
      const S32 limits[] = {0, 0x7FFFFFFE, 0x7FFFFFFF, g.s32Between(-100, 3000), g.s32Between(0, 600)};
      l.s32Lower = limits[g.u32Below(5)];
      l.s32Upper = limits[g.u32Below(5)];
      for (U32 i = g.u32Below(4); i > 0; --i)
        l.masks.push_back(CC_MASK{static_cast<U8>(g.r()), g.r(), g.bChance(50) ? 0 : g.r()});
      for (U32 i = g.u32Below(lim.u32MaxFeatures + 1); i > 0; --i) l.features.push_back(sFeature(g, lim, map, 0));
    }
    l.bDeleted = g.bChance(5);
    l.u8Width = u8Width(g);
    v.push_back(l);
  }
  return v;
}

CC_MAP sMap(RNG& g, const CC_RANDOM_LIMITS& lim) {
  CC_MAP m;
  m.u16Code = static_cast<U16>(g.r());
  m.s16Type = static_cast<S16>(g.r());
  const S32 w = 1000 + static_cast<S32>(g.u32Below(3000000)), h = 1000 + static_cast<S32>(g.u32Below(3000000));
  m.left = g.s32Between(-MAX_X, MAX_X - w);
  m.right = m.left + w;
  m.bottom = g.s32Between(-MAX_Y, MAX_Y - h);
  m.top = m.bottom + h;
  const U32 kind = g.u32Below(100);
  if (kind < 10) {
    // Across 180 degrees: the right edge lies west of the left.
    m.left = g.s32Between(MAX_X - w + 1, MAX_X);
    m.right = m.left + w - WORLD;
  } else if (kind < 15) {
    m.left = MAX_X + 1 + static_cast<S32>(g.u32Below(1000));  // beyond the plane
  }
  m.u16Title = static_cast<U16>(g.r());
  m.u16Notes = static_cast<U16>(g.r());
  m.s32ResolutionX = g.bChance(5) ? 0 : 1 + static_cast<S32>(g.u32Below(65535));
  m.s32ResolutionY = g.bChance(5) ? 0 : 1 + static_cast<S32>(g.u32Below(65535));
  m.u16Usage = static_cast<U16>(g.r());
  m.u16Limitations = static_cast<U16>(g.r());
  m.s32RangeUpper = static_cast<S32>(g.r());
  m.s32RangeLower = static_cast<S32>(g.r());
  m.u32SpatialData = g.r();
  m.u8Width = g.bChance(50) ? CC_WIDTH_AUTO : (g.bChance(50) ? 4 : CC_WIDTH_4_AS_11);
  U32 nLeft = lim.u32MaxLayers;
  m.layers = vLayers(g, lim, m, &nLeft, 0);
  return m;
}

}  // namespace

CC_CHART CC_sRandomChart(U32 u32Seed, const CC_RANDOM_LIMITS& limits) {
  RNG g{std::mt19937(u32Seed)};
  CC_CHART c;
  for (U32 n = g.u32Below(limits.u32MaxMaps + 1); n > 0; --n) c.maps.push_back(sMap(g, limits));
  for (U32 n = g.u32Below(limits.u32MaxLanguages + 1); n > 0; --n) {
    CC_LANGUAGE l;
    l.acCode[0] = static_cast<char>('a' + g.u32Below(26));
    l.acCode[1] = static_cast<char>('a' + g.u32Below(26));
    l.u8Unicode = g.bChance(30) ? 1 : 0;
    l.u32TextsPerRecord = 1 + g.u32Below(6);
    std::set<U16> ids;
    for (U32 i = g.u32Below(limits.u32MaxTexts + 1); i > 0; --i) ids.insert(static_cast<U16>(9 + g.u32Below(3000)));
    for (U16 id : ids) {
      const std::vector<U8> b = g.vBytes(20);
      l.texts.push_back(CC_TEXT{id, std::string(b.begin(), b.end())});
    }
    c.languages.push_back(l);
  }
  for (U32 n = g.u32Below(3); n > 0; --n) c.portTables.push_back(g.vBytes(16));
  c.bPortDirectory = g.bChance(50);
  c.bMapDirectory = !g.bChance(5);
  return c;
}
