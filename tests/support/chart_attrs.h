// Feature attributes for chart card writer descriptions: each value encoded
// by its attribute's storage letter and divisor, and the attribute bytes of
// a feature in its class's position order with the layer's mask for the
// class. Header-only; used by the presentation tests and benchmarks.
#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

#include "chartcard/cc_writer.h"
#include "chartlib/ch2_attr.h"

namespace chartattrs {

// One stored attribute: its acronym and the bytes as the chart holds them.
struct ATTR {
  const char* acronym;
  std::vector<U8> raw;
};

inline UINT16 Code(const char* acronym) { return ch2_GetAttributeCodeFromAcronym(acronym); }
inline U8 Type(const char* acronym) { return static_cast<U8>(ch2_GetS57TypeFromAcronym(acronym)); }

// A list (L) or string (A, S): a count byte and the values.
inline ATTR List(const char* acronym, std::vector<U8> v) {
  v.insert(v.begin(), static_cast<U8>(v.size()));
  return {acronym, v};
}
inline ATTR Enum(const char* acronym, U8 v) { return {acronym, {v}}; }
inline ATTR TextId(const char* acronym, U16 id) { return {acronym, {static_cast<U8>(id), static_cast<U8>(id >> 8)}}; }
// A number by its storage letter, scaled by the attribute's divisor.
inline ATTR Number(const char* acronym, double value) {
  SINT divisor = 0;
  UCHAR unit[2];
  (void)ch2_GetAttributeDetailsFromAttributeCode(Code(acronym), &divisor, unit);
  const S64 n = std::llround(value * (divisor != 0 ? divisor : 1));
  const char letter = ch2_GetAttributeStorageType(Code(acronym));
  const int bytes = (letter == 'I' || letter == 'K' || letter == 'M' || letter == 'P') ? 4 : 2;
  std::vector<U8> raw;
  for (int i = 0; i < bytes; ++i) raw.push_back(static_cast<U8>(static_cast<U64>(n) >> (8 * i)));
  return {acronym, raw};
}
// The stored "not available" marker of a 16-bit number.
inline ATTR NotAvailable(const char* acronym) { return {acronym, {0xFE, 0xFF}}; }
// A display control: one entry (flags, U16 size and rotation, dx, dy) per
// zoom level of the feature.
struct DISPLAY {
  U8 flags;
  U16 sizeAndRotation;
  S8 dx, dy;
};
inline ATTR Display(const char* acronym, const std::vector<DISPLAY>& entries) {
  std::vector<U8> raw;
  for (const DISPLAY& d : entries) {
    raw.push_back(d.flags);
    raw.push_back(static_cast<U8>(d.sizeAndRotation));
    raw.push_back(static_cast<U8>(d.sizeAndRotation >> 8));
    raw.push_back(static_cast<U8>(d.dx));
    raw.push_back(static_cast<U8>(d.dy));
  }
  return {acronym, raw};
}

// The attribute bytes in the class's position order and the layer's mask for
// the class; FALSE when an attribute is not one of the class's.
inline bool AttrBytes(U8 s57, std::vector<ATTR> attrs, std::vector<U8>* bytes, CC_MASK* mask) {
  std::sort(attrs.begin(), attrs.end(), [s57](const ATTR& a, const ATTR& b) {
    return ch2_PositionOfAttributeInList(s57, Code(a.acronym)) < ch2_PositionOfAttributeInList(s57, Code(b.acronym));
  });
  *mask = CC_MASK{s57, 0, 0};
  bytes->clear();
  for (const ATTR& a : attrs) {
    const SINT p = ch2_PositionOfAttributeInList(s57, Code(a.acronym));
    if (p < 0) return false;
    if (p < 32)
      mask->u32Mask1 |= 0x80000000u >> p;
    else
      mask->u32Mask2 |= 1u << (63 - p);
    bytes->insert(bytes->end(), a.raw.begin(), a.raw.end());
  }
  return true;
}

// Gives the feature its attributes and the layer its class's mask; FALSE
// for an attribute not of the class, or a mask that differs from the one
// the layer already gives the class (the features of one class in one layer
// share it; an empty attribute list reads as every attribute absent).
inline bool Attach(CC_LAYER* layer, CC_FEATURE* f, const std::vector<ATTR>& attrs) {
  if (attrs.empty()) return true;
  CC_MASK mask{};
  if (!AttrBytes(f->u8S57Type, attrs, &f->attributes, &mask)) return false;
  for (const CC_MASK& m : layer->masks)
    if (m.u8S57Type == mask.u8S57Type) return m.u32Mask1 == mask.u32Mask1 && m.u32Mask2 == mask.u32Mask2;
  layer->masks.push_back(mask);
  return true;
}

}  // namespace chartattrs
