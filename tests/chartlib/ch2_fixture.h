// Small hand-made chart images for the record, directory and layer tests:
// records appended head, length and body, little-endian, at known addresses.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <initializer_list>
#include <vector>

#include "chart_read.h"
#include "chartlib/ch2_layer.h"
#include "chartlib/ch2_types.h"
#include "chartlib/nv_conv.h"

class ChartImage {
 public:
  // Starts with a head record holding the signature at offset 4.
  explicit ChartImage(U32 u32Signature = CH2_CHART_SIGNATURE) {
    u16(0x8041);  // type 1, 2-byte length, valid
    u16(4);
    u32(u32Signature);
  }
  [[nodiscard]] U32 here() const { return static_cast<U32>(m_bytes.size()); }
  void u8(U32 v) { m_bytes.push_back(static_cast<U8>(v)); }
  void u16(U32 v) {
    u8(v);
    u8(v >> 8);
  }
  void u32(U32 v) {
    u16(v);
    u16(v >> 16);
  }
  // A record with the head word given (its width bits decide the length's
  // size) and the body; returns the record's address.
  U32 record(U16 u16Head, const std::vector<U8>& body) {
    const U32 at = here();
    u16(u16Head);
    switch ((u16Head >> 6) & 3) {
      case 0:
        u8(static_cast<U32>(body.size()));
        break;
      case 1:
        u16(static_cast<U32>(body.size()));
        break;
      default:
        u32(static_cast<U32>(body.size()));
        break;
    }
    m_bytes.insert(m_bytes.end(), body.begin(), body.end());
    return at;
  }
  // A valid record of the type with a 1-byte length.
  U32 record(U8 u8Type, const std::vector<U8>& body) { return record(static_cast<U16>(0x8000 | u8Type), body); }
  U32 link(U32 u32Next) { return record(U8{0}, le32({u32Next})); }
  void patch32(U32 at, U32 v) {
    for (U32 i = 0; i < 4; ++i) m_bytes[at + i] = static_cast<U8>(v >> (8 * i));
  }
  [[nodiscard]] const std::vector<U8>& bytes() const { return m_bytes; }

  static std::vector<U8> le32(std::initializer_list<U32> values) {
    std::vector<U8> v;
    for (U32 x : values)
      for (U32 i = 0; i < 4; ++i) v.push_back(static_cast<U8>(x >> (8 * i)));
    return v;
  }

 private:
  std::vector<U8> m_bytes;
};

// An attribute-mask triple of a layer record.
struct LAYER_MASK {
  U8 type;
  U32 m1, m2;
};

// The body of a layer record.
inline std::vector<U8> LayerBody(U8 code, S32 lower, S32 upper, const std::vector<LAYER_MASK>& masks = {},
                                 U16 desc = 0x0102, U32 first = 0x11223344, U32 spatial = 0x55667788) {
  std::vector<U8> v{code, static_cast<U8>(desc), static_cast<U8>(desc >> 8)};
  for (U32 x : {first, spatial, static_cast<U32>(lower), static_cast<U32>(upper)}) {
    const std::vector<U8> b = ChartImage::le32({x});
    v.insert(v.end(), b.begin(), b.end());
  }
  for (const LAYER_MASK& m : masks) {
    v.push_back(m.type);
    const std::vector<U8> b = ChartImage::le32({m.m1, m.m2});
    v.insert(v.end(), b.begin(), b.end());
  }
  return v;
}

// A layer record: unit in head bits 8-10.
inline U32 Layer(ChartImage* img, U8 code, S32 lower = CH2_LIMIT_NONE, S32 upper = CH2_LIMIT_NONE, U16 unit = 0,
                 const std::vector<LAYER_MASK>& masks = {}) {
  return img->record(static_cast<U16>(0x8052 | unit << 8), LayerBody(code, lower, upper, masks));
}

// The body of a map header record.
inline std::vector<U8> MapHeaderBody(S32 left, S32 bottom, S32 right, S32 top, S32 resX, S32 resY,
                                     U32 u32FirstLayer = 0) {
  std::vector<U8> v;
  auto put16 = [&v](U32 x) {
    v.push_back(static_cast<U8>(x));
    v.push_back(static_cast<U8>(x >> 8));
  };
  auto put32 = [&](U32 x) {
    put16(x);
    put16(x >> 16);
  };
  put16(7);     // code
  put16(2);     // type
  put32(static_cast<U32>(left));
  put32(static_cast<U32>(bottom));
  put32(static_cast<U32>(right));
  put32(static_cast<U32>(top));
  put16(21);    // title
  put16(22);    // notes
  put32(static_cast<U32>(resX));
  put32(static_cast<U32>(resY));
  put16(3);     // usage
  put16(4);     // limitations
  put32(100);   // range upper
  put32(10);    // range lower
  put32(0x55);  // spatial data
  put32(u32FirstLayer);
  return v;
}

// A map context holding a header with the extent and absolute resolutions
// given, iMaxScale as a loaded header has it, and the envelope {6, 14}.
inline MAPCONTEXT2 MapContext(S32 left, S32 bottom, S32 right, S32 top, S32 resX, S32 resY, SINT maxScale) {
  MAPCONTEXT2 c{};
  c.sMapHeader.slLeftInMercatorMeters = left;
  c.sMapHeader.slBottomInMercatorMeters = bottom;
  c.sMapHeader.slRightInMercatorMeters = right;
  c.sMapHeader.slTopInMercatorMeters = top;
  c.sMapHeader.slResolutionX = resX;
  c.sMapHeader.slResolutionY = resY;
  c.sMapHeader.iMaxScale = maxScale;
  c.sMapHeader.sEnvLim = LIMITS2{CH2_ENV_MAX_SCALE, CH2_ENV_MAX_OVZ};
  c.sMapZoom.fEle = 1.0;
  return c;
}

// The ground field along a meridian between two Mercator y values, from the
// system's own latitudes, scaled by 2^(b - a) and rounded to single precision.
inline double FieldFromLatitudes(S32 y1, S32 y2, int a, int b) {
  POSITION p1{}, p2{};
  const POINT m1{0, y1}, m2{0, y2};
  EXPECT_EQ(nv_MeterToDegr(&m1, &p1), NV_OK);
  EXPECT_EQ(nv_MeterToDegr(&m2, &p2), NV_OK);
  return static_cast<float>(std::fabs(p2.lat - p1.lat) * 111136.2 / std::ldexp(1.0, a - b));
}
