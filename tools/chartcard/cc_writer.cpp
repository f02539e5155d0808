// Chart card writer: records, chains, coordinate blocks and directories.
#include "cc_writer.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <functional>
#include <unordered_map>

namespace {

constexpr U16 HEAD_VALID = 0x8000;
constexpr U16 HEAD_GROUP = 0x4000;
constexpr U16 HEAD_FULL_BOX = 0x0300;
constexpr U32 CHAIN_END = 0xFFFFFFFFu;
constexpr U32 POINTER_ADDRESS_MASK = 0x3FFFFFFFu;
constexpr U32 POINTER_HIDDEN = 0x40000000u;
constexpr U32 POINTER_NEW_RING = 0x80000000u;
constexpr U8 TYPE_LINK = 0, TYPE_HEAD = 1, TYPE_DIRECTORY = 4, TYPE_LANGUAGES = 5, TYPE_PORTS = 6;
constexpr U8 TYPE_CHART_INFO = 16, TYPE_HEADER = 17, TYPE_LAYER = 18, TYPE_GROUP = 19, TYPE_TEXTS = 48;
constexpr size_t CHART_INFO_VALUES = 126;  // the record is at least 130 bytes with its 4 unused ones
constexpr U8 FILLER = 0xEE;                // bytes a link passes over
constexpr size_t FILLER_BYTES = 16;

using BYTES = std::vector<U8>;

void vPut(BYTES* p, U32 v, U8 width) {
  for (U8 i = 0; i < width; ++i) p->push_back(static_cast<U8>(v >> (8 * i)));
}
void vPut16(BYTES* p, U32 v) { vPut(p, v, 2); }
void vPut32(BYTES* p, U32 v) { vPut(p, v, 4); }
void vPatch32(BYTES* p, U32 at, U32 v) {
  for (U32 i = 0; i < 4; ++i) (*p)[at + i] = static_cast<U8>(v >> (8 * i));
}
U32 u32Here(const BYTES& b) { return static_cast<U32>(b.size()); }

bool bFits(U64 v, U8 width) { return width >= 4 ? v <= 0xFFFFFFFFu : v < (1ull << (8 * width)); }

struct WRITER {
  BYTES* pOut;
  std::string sWhy;
  std::unordered_map<const CC_COORDS*, U32> blocks;  // coordinate block addresses
};

bool bFail(WRITER* w, const std::string& s) {
  if (w->sWhy.empty()) w->sWhy = s;
  return false;
}

// One record: head word, length of the chosen width, body. The body may hold
// counts of the record's width, so it is built for the width tried; the
// largest count must fit it too. Returns the body's address, or 0 on failure.
U32 u32Record(WRITER* w, U8 u8Type, U16 u16HeadBits, bool bDeleted, U8 u8Wanted, U64 u64MaxCount,
              const std::function<void(U8, BYTES*)>& build) {
  BYTES body;
  U8 u8Width = 0;
  U16 u16WidthBits = 0;
  if (u8Wanted == CC_WIDTH_AUTO) {
    for (U8 u8Try : {U8{1}, U8{2}, U8{4}}) {
      body.clear();
      build(u8Try, &body);
      if (bFits(body.size(), u8Try) && bFits(u64MaxCount, u8Try)) {
        u8Width = u8Try;
        break;
      }
    }
    if (u8Width == 0) return bFail(w, "record longer than 4 GiB"), 0;
  } else {
    u8Width = u8Wanted == CC_WIDTH_4_AS_11 ? 4 : u8Wanted;
    if (u8Width != 1 && u8Width != 2 && u8Width != 4) return bFail(w, "length width not 1, 2 or 4"), 0;
    build(u8Width, &body);
    if (!bFits(body.size(), u8Width) || !bFits(u64MaxCount, u8Width))
      return bFail(w, "record body or count beyond its length width"), 0;
  }
  u16WidthBits = u8Wanted == CC_WIDTH_4_AS_11 ? 0x00C0 : (u8Width == 1 ? 0x0000 : (u8Width == 2 ? 0x0040 : 0x0080));
  const U16 u16Head = static_cast<U16>((u8Type & 0x3F) | u16WidthBits | u16HeadBits | (bDeleted ? 0 : HEAD_VALID));
  vPut16(w->pOut, u16Head);
  vPut(w->pOut, static_cast<U32>(body.size()), u8Width);
  const U32 u32Body = u32Here(*w->pOut);
  w->pOut->insert(w->pOut->end(), body.begin(), body.end());
  return u32Body;
}

U32 u32Link(WRITER* w, U32 u32Next) {
  const U32 u32At = u32Here(*w->pOut);
  (void)u32Record(w, TYPE_LINK, 0, false, 1, 0, [u32Next](U8, BYTES* b) { vPut32(b, u32Next); });
  return u32At;
}

// ---- coordinate blocks ----

int nNibble(int v) { return v & 0xF; }  // -7..7 as a nibble

void vEncodeStep(BYTES* p, int dx, int dy, CC_XY to) {
  const bool bShortX = dx >= -7 && dx <= 7, bShortY = dy >= -7 && dy <= 7;
  const bool bByteX = dx >= -128 && dx <= 127, bByteY = dy >= -128 && dy <= 127;
  if (bShortX && bShortY && (dx != 0 || dy != 0)) {
    p->push_back(static_cast<U8>(nNibble(dx) << 4 | nNibble(dy)));
  } else if (bShortX && bByteY) {
    p->push_back(static_cast<U8>(nNibble(dx) << 4 | 0x8));  // (dx, byte)
    p->push_back(static_cast<U8>(dy));
  } else if (bShortY && dy != -7 && bByteX) {
    p->push_back(static_cast<U8>(0x80 | nNibble(dy)));  // (byte, dy); 0x88 and 0x89 are taken
    p->push_back(static_cast<U8>(dx));
  } else if (bByteX && bByteY) {
    p->push_back(0x89);
    p->push_back(static_cast<U8>(dx));
    p->push_back(static_cast<U8>(dy));
  } else {
    p->push_back(0x88);
    vPut16(p, to.x);
    vPut16(p, to.y);
  }
}

bool bEmitBlock(WRITER* w, const CC_COORDS& c) {
  if (c.points.empty()) return bFail(w, "coordinate block without a point");
  const U32 u32At = u32Here(*w->pOut);
  if (u32At > POINTER_ADDRESS_MASK) return bFail(w, "coordinate block beyond 1 GiB");
  BYTES* p = w->pOut;
  vPut16(p, c.points[0].x);
  vPut16(p, c.points[0].y);
  for (size_t i = 1; i < c.points.size(); ++i) {
    const CC_XY a = c.points[i - 1], b = c.points[i];
    vEncodeStep(p, static_cast<int>(b.x) - a.x, static_cast<int>(b.y) - a.y, b);
  }
  p->push_back(0x00);
  w->blocks[&c] = u32At;
  return true;
}

void vForEachVector(const CC_FEATURE& f, const std::function<void(const CC_VECTOR&)>& fn) {
  fn(f.boundary);
  fn(f.second);
  for (const CC_MEMBER& m : f.members) {
    fn(m.boundary);
    fn(m.second);
  }
  for (const CC_FEATURE& c : f.children) vForEachVector(c, fn);
}

bool bEmitBlocks(WRITER* w, const std::vector<CC_FEATURE>& features) {
  bool bOk = true;
  for (const CC_FEATURE& f : features)
    vForEachVector(f, [&](const CC_VECTOR& v) {
      for (const CC_COORDS& c : v) bOk = bOk && bEmitBlock(w, c);
    });
  return bOk;
}

// C1: the count, then the block pointers.
void vPutPointers(const WRITER& w, BYTES* p, const CC_VECTOR& v, U8 u8Width) {
  vPut(p, static_cast<U32>(v.size()), u8Width);
  for (const CC_COORDS& c : v) {
    const U32 u32Ptr = (w.blocks.at(&c) & POINTER_ADDRESS_MASK) | (c.bHidden ? POINTER_HIDDEN : 0) |
                       (c.bNewRing ? POINTER_NEW_RING : 0);
    vPut32(p, u32Ptr);
  }
}

void vPutAttributes(BYTES* p, const std::vector<U8>& a, U8 u8Width) {
  vPut(p, static_cast<U32>(a.size()), u8Width);
  p->insert(p->end(), a.begin(), a.end());
}

CC_BOX16 sBoxOf(const std::vector<const CC_VECTOR*>& lists) {
  CC_BOX16 b{0xFFFF, 0xFFFF, 0, 0};
  bool bAny = false;
  for (const CC_VECTOR* v : lists)
    for (const CC_COORDS& c : *v)
      for (const CC_XY& xy : c.points) {
        bAny = true;
        b.x1 = std::min(b.x1, xy.x);
        b.y1 = std::min(b.y1, xy.y);
        b.x2 = std::max(b.x2, xy.x);
        b.y2 = std::max(b.y2, xy.y);
      }
  return bAny ? b : CC_BOX16{0, 0, 0, 0};
}

void vPutBox16(BYTES* p, const CC_BOX16& b) {
  vPut16(p, b.x1);
  vPut16(p, b.y1);
  vPut16(p, b.x2);
  vPut16(p, b.y2);
}
void vPutBox32(BYTES* p, const CC_BOX32& b) {
  vPut32(p, static_cast<U32>(b.x1));
  vPut32(p, static_cast<U32>(b.y1));
  vPut32(p, static_cast<U32>(b.x2));
  vPut32(p, static_cast<U32>(b.y2));
}

// The largest count or length a feature stores with its record's width.
U64 u64MaxCount(const CC_FEATURE& f) {
  U64 m = std::max<U64>({f.attributes.size(), f.boundary.size(), f.second.size()});
  for (const CC_MEMBER& mb : f.members) m = std::max<U64>({m, mb.attributes.size(), mb.boundary.size(), mb.second.size()});
  return m;
}

// The members of a point group, west to east as the reader expects them.
std::vector<const CC_MEMBER*> vSortedMembers(const CC_FEATURE& f) {
  std::vector<const CC_MEMBER*> v;
  for (const CC_MEMBER& m : f.members) v.push_back(&m);
  std::stable_sort(v.begin(), v.end(), [](const CC_MEMBER* a, const CC_MEMBER* b) { return a->x < b->x; });
  return v;
}

bool bFeatureBody(const WRITER& w, const CC_FEATURE& f, U8 u8W, BYTES* p, std::string* psWhy) {
  auto lineBox = [&]() {
    std::vector<const CC_VECTOR*> lists{&f.boundary, &f.second};
    for (const CC_MEMBER& m : f.members) {
      lists.push_back(&m.boundary);
      lists.push_back(&m.second);
    }
    vPutBox16(p, sBoxOf(lists));
  };
  switch (f.u8Type) {
    case 24:
    case 32:
      lineBox();
      p->push_back(f.u8S57Type);
      p->push_back(f.u8Zoom);
      vPutAttributes(p, f.attributes, u8W);
      vPutPointers(w, p, f.boundary, u8W);
      if (f.u8Type == 24) vPutPointers(w, p, f.second, u8W);
      return true;
    case 25:
    case 26:
    case 33:
    case 34: {
      const bool bOwnZoom = f.u8Type == 25 || f.u8Type == 33, bArea = f.u8Type == 25 || f.u8Type == 26;
      lineBox();
      p->push_back(f.u8S57Type);
      if (!bOwnZoom) p->push_back(f.u8Zoom);
      for (const CC_MEMBER& m : f.members) {
        if (bOwnZoom) p->push_back(m.u8Zoom);
        vPutAttributes(p, m.attributes, u8W);
        vPutPointers(w, p, m.boundary, u8W);
        if (bArea) vPutPointers(w, p, m.second, u8W);
      }
      return true;
    }
    case 40:
    case 44:
      p->push_back(f.u8S57Type);
      p->push_back(f.u8Zoom);
      vPutAttributes(p, f.attributes, u8W);
      if (f.u8Type == 44) vPut16(p, f.u16Value);
      vPut32(p, static_cast<U32>(f.x));
      vPut32(p, static_cast<U32>(f.y));
      return true;
    case 41:
    case 42:
    case 45: {
      const std::vector<const CC_MEMBER*> members = vSortedMembers(f);
      S64 x0 = 0, y0 = 0, x1 = 0, y1 = 0;
      for (size_t i = 0; i < members.size(); ++i) {
        const S64 x = members[i]->x, y = members[i]->y;
        x0 = i == 0 ? x : std::min(x0, x);
        y0 = i == 0 ? y : std::min(y0, y);
        x1 = i == 0 ? x : std::max(x1, x);
        y1 = i == 0 ? y : std::max(y1, y);
      }
      if (x1 - x0 > 0xFFFF || y1 - y0 > 0xFFFF) {
        *psWhy = "point group wider than 65,535 m";
        return false;
      }
      vPut32(p, static_cast<U32>(x0));
      vPut32(p, static_cast<U32>(y0));
      vPut16(p, static_cast<U32>(x1 - x0));
      vPut16(p, static_cast<U32>(y1 - y0));
      if (f.u8Type == 41) {
        p->push_back(f.u8Zoom);
      } else {
        p->push_back(f.u8S57Type);
        p->push_back(f.u8Zoom);
      }
      if (f.u8Type == 45) vPutAttributes(p, f.attributes, u8W);
      for (const CC_MEMBER* m : members) {
        if (f.u8Type == 41) p->push_back(m->u8S57Type);
        if (f.u8Type == 45) {
          vPut16(p, m->u16Value);
        } else {
          vPutAttributes(p, m->attributes, u8W);
        }
        vPut16(p, static_cast<U32>(m->x - x0));
        vPut16(p, static_cast<U32>(m->y - y0));
      }
      return true;
    }
    case 54:
      p->push_back(f.u8S57Type);
      vPutAttributes(p, f.attributes, u8W);
      for (const CC_RELATION& r : f.relations) {
        p->push_back(r.u8Kind);
        vPut32(p, r.u32Address);
      }
      return true;
    default:
      p->insert(p->end(), f.body.begin(), f.body.end());
      return true;
  }
}

bool bEmitFeatures(WRITER* w, const std::vector<CC_FEATURE>& features);

// A spatial-index group of either chain: its box, then the address past the
// records inside it, patched once they are written.
template <class EMIT>
bool bEmitGroup(WRITER* w, bool bDeleted, U8 u8Width, U16 u16HeadBits, const std::function<void(BYTES*)>& putBox,
                EMIT emitChildren) {
  const U32 u32Body = u32Record(w, TYPE_GROUP, u16HeadBits, bDeleted, u8Width, 0, [&](U8, BYTES* b) {
    putBox(b);
    vPut32(b, 0);
  });
  if (u32Body == 0) return false;
  const U32 u32Skip = u32Here(*w->pOut) - 4;
  if (!emitChildren()) return false;
  vPatch32(w->pOut, u32Skip, u32Here(*w->pOut));
  return true;
}

bool bEmitFeatures(WRITER* w, const std::vector<CC_FEATURE>& features) {
  for (const CC_FEATURE& f : features) {
    if (f.u8Type == TYPE_GROUP) {
      const bool bOk = bEmitGroup(
          w, f.bDeleted, f.u8Width, f.bFullBox ? HEAD_FULL_BOX : 0,
          [&f](BYTES* b) { f.bFullBox ? vPutBox32(b, f.box32) : vPutBox16(b, f.box16); },
          [w, &f] { return bEmitFeatures(w, f.children); });
      if (!bOk) return false;
      continue;
    }
    std::string sWhy;
    bool bBody = true;
    const U32 u32Body = u32Record(w, f.u8Type, f.bGroupFlag ? HEAD_GROUP : 0, f.bDeleted, f.u8Width, u64MaxCount(f),
                                  [&](U8 u8W, BYTES* b) { bBody = bFeatureBody(*w, f, u8W, b, &sWhy); });
    if (!bBody) return bFail(w, sWhy);
    if (u32Body == 0) return false;
  }
  return true;
}

// ---- layers ----

void vForEachLayer(const std::vector<CC_LAYER>& layers, const std::function<void(const CC_LAYER&)>& fn) {
  for (const CC_LAYER& l : layers) {
    fn(l);
    vForEachLayer(l.children, fn);
  }
}

bool bEmitLayers(WRITER* w, const std::vector<CC_LAYER>& layers,
                 const std::unordered_map<const CC_LAYER*, U32>& firstFeature, CC_MAP_LAYOUT* pLayout) {
  for (const CC_LAYER& l : layers) {
    pLayout->layers.push_back(u32Here(*w->pOut));
    if (l.u8Type == TYPE_GROUP) {
      const bool bOk = bEmitGroup(
          w, l.bDeleted, l.u8Width, 0, [&l](BYTES* b) { vPutBox32(b, l.box); },
          [&] { return bEmitLayers(w, l.children, firstFeature, pLayout); });
      if (!bOk) return false;
      continue;
    }
    const auto it = firstFeature.find(&l);
    const U32 u32First = it != firstFeature.end() ? it->second : 0;
    const U32 u32Body =
        u32Record(w, l.u8Type, static_cast<U16>((l.u8Unit & 7) << 8), l.bDeleted, l.u8Width, 0, [&](U8, BYTES* b) {
          if (l.u8Type != TYPE_LAYER) {
            b->insert(b->end(), l.body.begin(), l.body.end());
            return;
          }
          b->push_back(l.u8Code);
          vPut16(b, l.u16Description);
          vPut32(b, u32First);
          vPut32(b, l.u32SpatialOrCategory);
          vPut32(b, static_cast<U32>(l.s32Lower));
          vPut32(b, static_cast<U32>(l.s32Upper));
          for (const CC_MASK& m : l.masks) {
            b->push_back(m.u8S57Type);
            vPut32(b, m.u32Mask1);
            vPut32(b, m.u32Mask2);
          }
        });
    if (u32Body == 0) return false;
  }
  return true;
}

bool bEmitMap(WRITER* w, const CC_MAP& map, CC_MAP_LAYOUT* pLayout) {
  // Coordinates first, then each layer's feature chain, so that every
  // address a record holds is known when it is written.
  bool bOk = true;
  vForEachLayer(map.layers, [&](const CC_LAYER& l) { bOk = bOk && bEmitBlocks(w, l.features); });
  std::unordered_map<const CC_LAYER*, U32> firstFeature;
  vForEachLayer(map.layers, [&](const CC_LAYER& l) {
    if (l.u8Type != TYPE_LAYER) return;
    firstFeature[&l] = u32Here(*w->pOut);
    bOk = bOk && bEmitFeatures(w, l.features);
    (void)u32Link(w, CHAIN_END);
  });
  if (!bOk) return false;
  pLayout->u32FirstLayer = u32Here(*w->pOut);
  if (!bEmitLayers(w, map.layers, firstFeature, pLayout)) return false;
  (void)u32Link(w, CHAIN_END);
  pLayout->u32Header = u32Here(*w->pOut);
  return u32Record(w, TYPE_HEADER, 0, false, map.u8Width, 0, [&](U8, BYTES* b) {
           vPut16(b, map.u16Code);
           vPut16(b, static_cast<U16>(map.s16Type));
           vPut32(b, static_cast<U32>(map.left));
           vPut32(b, static_cast<U32>(map.bottom));
           vPut32(b, static_cast<U32>(map.right));
           vPut32(b, static_cast<U32>(map.top));
           vPut16(b, map.u16Title);
           vPut16(b, map.u16Notes);
           vPut32(b, static_cast<U32>(map.s32ResolutionX));
           vPut32(b, static_cast<U32>(map.s32ResolutionY));
           vPut16(b, map.u16Usage);
           vPut16(b, map.u16Limitations);
           vPut32(b, static_cast<U32>(map.s32RangeUpper));
           vPut32(b, static_cast<U32>(map.s32RangeLower));
           vPut32(b, map.u32SpatialData);
           vPut32(b, pLayout->u32FirstLayer);
         }) != 0;
}

// ---- texts ----

U32 u32EmitTexts(WRITER* w, const CC_LANGUAGE& lang) {
  const U32 u32Start = u32Here(*w->pOut);
  std::vector<const CC_TEXT*> texts;
  for (const CC_TEXT& t : lang.texts) texts.push_back(&t);
  std::stable_sort(texts.begin(), texts.end(), [](const CC_TEXT* a, const CC_TEXT* b) { return a->u16Id < b->u16Id; });
  for (const CC_TEXT* t : texts)
    if (t->bytes.size() > 0xFFFF) return bFail(w, "text longer than 65,535 bytes"), u32Start;
  const size_t nPer = lang.u32TextsPerRecord == 0 ? 1 : lang.u32TextsPerRecord;
  for (size_t i = 0; i < texts.size(); i += nPer) {
    const size_t nEnd = std::min(texts.size(), i + nPer);
    (void)u32Record(w, TYPE_TEXTS, 0, false, CC_WIDTH_AUTO, 0, [&](U8, BYTES* b) {
      vPut16(b, texts[i]->u16Id);
      vPut16(b, texts[nEnd - 1]->u16Id);
      for (size_t k = i; k < nEnd; ++k) {
        vPut16(b, texts[k]->u16Id);
        vPut16(b, static_cast<U32>(texts[k]->bytes.size()));
        b->insert(b->end(), texts[k]->bytes.begin(), texts[k]->bytes.end());
      }
    });
  }
  (void)u32Link(w, CHAIN_END);
  return u32Start;
}

bool bMakeDirs(const std::string& sPath) {
  for (size_t n = 1; n <= sPath.size(); ++n) {
    if (n < sPath.size() && sPath[n] != '/') continue;
    const std::string s = sPath.substr(0, n);
    if (mkdir(s.c_str(), 0755) != 0 && errno != EEXIST) return false;
  }
  return true;
}

bool bWriteFile(const std::string& sPath, const BYTES& bytes) {
  FILE* pf = fopen(sPath.c_str(), "wb");
  if (pf == nullptr) return false;
  const bool bOk = bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), pf) == bytes.size();
  return fclose(pf) == 0 && bOk;
}

}  // namespace

bool CC_bWriteChart(const CC_CHART& chart, std::vector<U8>* pBytes, CC_LAYOUT* pLayout, std::string* psWhy) {
  pBytes->clear();
  CC_LAYOUT layout{};
  WRITER w{pBytes, {}, {}};
  // The head record holds the signature at offset 4.
  (void)u32Record(&w, TYPE_HEAD, 0, false, 2, 0, [&](U8, BYTES* b) { vPut32(b, chart.u32Signature); });
  layout.u32TopLink = u32Link(&w, 0);
  bool bOk = true;
  for (const CC_LANGUAGE& lang : chart.languages) layout.languages.push_back(u32EmitTexts(&w, lang));
  for (const CC_MAP& map : chart.maps) {
    layout.maps.emplace_back();
    bOk = bOk && bEmitMap(&w, map, &layout.maps.back());
  }
  for (const std::vector<U8>& t : chart.portTables) {
    layout.portTables.push_back(u32Here(*pBytes));
    pBytes->insert(pBytes->end(), t.begin(), t.end());
  }

  // The chain searched from offset 0 continues here: a deleted directory the
  // search passes over, a link over bytes that are no record, and the
  // directories.
  vPatch32(pBytes, layout.u32TopLink + 3, u32Here(*pBytes));
  layout.u32DeletedDirectory = u32Here(*pBytes);
  (void)u32Record(&w, TYPE_DIRECTORY, 0, true, CC_WIDTH_AUTO, 0, [](U8, BYTES* b) {
    vPut32(b, 0xDEADBEEFu);
    vPut32(b, 0xDEADBEEFu);
  });
  layout.u32DirectoryLink = u32Link(&w, u32Here(*pBytes) + 7 + FILLER_BYTES);
  pBytes->insert(pBytes->end(), FILLER_BYTES, FILLER);
  if (chart.bMapDirectory) {
    layout.u32Directory = u32Here(*pBytes);
    bOk = bOk && u32Record(&w, TYPE_DIRECTORY, 0, false, CC_WIDTH_AUTO, 0, [&](U8, BYTES* b) {
                   for (const CC_MAP_LAYOUT& m : layout.maps) vPut32(b, m.u32Header);
                 }) != 0;
  }
  if (!chart.languages.empty()) {
    layout.u32LanguageDirectory = u32Here(*pBytes);
    bOk = bOk && u32Record(&w, TYPE_LANGUAGES, 0, false, CC_WIDTH_AUTO, 0, [&](U8, BYTES* b) {
                   for (size_t i = 0; i < chart.languages.size(); ++i) {
                     b->push_back(static_cast<U8>(chart.languages[i].acCode[0]));
                     b->push_back(static_cast<U8>(chart.languages[i].acCode[1]));
                     b->push_back(chart.languages[i].u8Unicode);
                     vPut32(b, layout.languages[i]);
                   }
                 }) != 0;
  }
  if (chart.bPortDirectory || !chart.portTables.empty()) {
    layout.u32PortDirectory = u32Here(*pBytes);
    bOk = bOk && u32Record(&w, TYPE_PORTS, 0, false, CC_WIDTH_AUTO, 0, [&](U8, BYTES* b) {
                   for (U32 a : layout.portTables) vPut32(b, a);
                 }) != 0;
  }
  layout.u32EndLink = u32Link(&w, CHAIN_END);
  if (pLayout != nullptr) *pLayout = layout;
  if (!bOk && psWhy != nullptr) *psWhy = w.sWhy;
  return bOk && w.sWhy.empty();
}

bool CC_bWriteAerialIndex(const CC_AERIAL_INDEX& index, std::vector<U8>* pBytes) {
  pBytes->clear();
  WRITER w{pBytes, {}, {}};
  // The chart information comes first; its 4 unused bytes are the signature.
  (void)u32Record(&w, TYPE_CHART_INFO, 0, false, 2, 0, [&](U8, BYTES* b) {
    vPut32(b, index.u32Signature);
    b->insert(b->end(), index.chartInfo.begin(), index.chartInfo.end());
    if (index.chartInfo.size() < CHART_INFO_VALUES) b->resize(4 + CHART_INFO_VALUES, 0);
  });
  // The directory names the first photo record, which follows it.
  const U32 u32Directory = u32Here(*pBytes);
  (void)u32Record(&w, TYPE_DIRECTORY, 0, false, 1, 0, [&](U8, BYTES* b) { vPut32(b, u32Directory + 7); });
  std::function<bool(const std::vector<CC_PHOTO_ITEM>&)> emit = [&](const std::vector<CC_PHOTO_ITEM>& items) {
    for (const CC_PHOTO_ITEM& it : items) {
      if (it.bGroup) {
        if (!bEmitGroup(&w, false, CC_WIDTH_AUTO, 0,
                        [&it](BYTES* b) { vPutBox32(b, it.box); }, [&] { return emit(it.children); }))
          return false;
        continue;
      }
      const CC_PHOTO& ph = it.photo;
      if (ph.sPath.size() > 255) return bFail(&w, "photo path longer than 255 bytes");
      (void)u32Record(&w, TYPE_HEADER, 0, false, CC_WIDTH_AUTO, 0, [&](U8, BYTES* b) {
        vPut32(b, 0);
        vPut32(b, static_cast<U32>(ph.left));
        vPut32(b, static_cast<U32>(ph.bottom));
        vPut32(b, static_cast<U32>(ph.right));
        vPut32(b, static_cast<U32>(ph.top));
        vPut32(b, 0);
        vPut32(b, ph.u32ResolutionX);
        vPut32(b, ph.u32ResolutionY);
        vPut32(b, 0);
        vPut32(b, static_cast<U32>(ph.s32UpperRange));
        vPut32(b, static_cast<U32>(ph.s32LowerRange));
        b->insert(b->end(), 8, 0);
        b->push_back(ph.u8Extras);
        b->insert(b->end(), 16u * ph.u8Extras, 0);
        b->push_back(static_cast<U8>(ph.sPath.size()));
        b->insert(b->end(), ph.sPath.begin(), ph.sPath.end());
      });
    }
    return true;
  };
  const bool bOk = emit(index.items);
  (void)u32Link(&w, CHAIN_END);
  return bOk && w.sWhy.empty();
}

std::string CC_sChartPath(const std::string& sDir, const std::string& sName) {
  return sDir + "/VUVEDADI/CHARTS/" + sName + ".NV2";
}

bool CC_bWriteCard(const std::string& sDir, const std::string& sName, const CC_CHART& chart,
                   const CC_AERIAL_INDEX* pAerial, std::string* psWhy) {
  const std::string sCharts = sDir + "/VUVEDADI/CHARTS";
  auto fail = [psWhy](const std::string& s) {
    if (psWhy != nullptr) *psWhy = s;
    return false;
  };
  std::vector<U8> bytes;
  if (!CC_bWriteChart(chart, &bytes, nullptr, psWhy)) return false;
  if (!bMakeDirs(sCharts)) return fail("cannot make " + sCharts);
  if (!bWriteFile(CC_sChartPath(sDir, sName), bytes)) return fail("cannot write " + CC_sChartPath(sDir, sName));
  if (pAerial == nullptr) return true;
  if (!CC_bWriteAerialIndex(*pAerial, &bytes)) return fail("aerial-photo index cannot be written");
  if (!bWriteFile(sCharts + "/" + sName + ".AP", bytes)) return fail("cannot write the aerial-photo index");
  std::function<bool(const std::vector<CC_PHOTO_ITEM>&)> photos = [&](const std::vector<CC_PHOTO_ITEM>& items) {
    for (const CC_PHOTO_ITEM& it : items) {
      if (it.bGroup ? !photos(it.children) : !bWriteFile(sCharts + "/TOPDOWN/" + it.photo.sPath, {})) return false;
    }
    return true;
  };
  if (!bMakeDirs(sCharts + "/TOPDOWN") || !photos(pAerial->items)) return fail("cannot write the photo files");
  return true;
}

U16 CC_u16ValueWord(double dValue) {
  constexpr double SCALES[4] = {0.1, 1.0, 10.0, 100.0};
  for (U16 u16Scale = 0; u16Scale < 4; ++u16Scale) {
    const double n = std::round(dValue / SCALES[u16Scale]);
    if (n >= -8192.0 && n <= 8191.0) return static_cast<U16>(u16Scale << 14 | (static_cast<int>(n) & 0x3FFF));
  }
  return static_cast<U16>(3u << 14 | (dValue < 0 ? 0x2000 : 0x1FFF));
}

CC_XY CC_xyToFile(const CC_MAP& map, S32 x, S32 y) {
  auto scale = [](S64 v, S64 lo, S64 span, S32 res) {
    if (span <= 0) return U16{0};
    const double d = std::round(static_cast<double>(v - lo) * res / static_cast<double>(span));
    const double dMax = std::min<double>(res, 0xFFFF);
    return static_cast<U16>(d < 0.0 ? 0.0 : (d > dMax ? dMax : d));
  };
  S64 w = static_cast<S64>(map.right) - map.left;
  S64 dx = static_cast<S64>(x);
  if (w < 0) {
    w += 40076600;  // across 180 degrees
    if (dx < map.left) dx += 40076600;
  }
  return CC_XY{scale(dx, map.left, w, map.s32ResolutionX),
               scale(y, map.bottom, static_cast<S64>(map.top) - map.bottom, map.s32ResolutionY)};
}

void CC_vPutU8(std::vector<U8>* p, U8 v) { p->push_back(v); }
void CC_vPutU16(std::vector<U8>* p, U16 v) { vPut16(p, v); }
void CC_vPutU32(std::vector<U8>* p, U32 v) { vPut32(p, v); }
