// The two built-in pictures of the point-of-sale views: complete 800 x 480
// RGB PNG files in read-only data (a weather map with a storm cell, and a
// lake with its shore and an island), read through memory readers that copy
// like a file read. Every row has filter byte 0.
//
// The files are made at compile time. Each picture is a list of coloured
// runs per row; a row is coded in one fixed-Huffman deflate block as its
// filter byte and, per run, one pixel as literals followed by matches at
// distance 3 that repeat it; a row equal to the one above is a match at the
// row's distance. Adler-32 is summed per run in closed form. A text chunk
// pads each file to its fixed size.
#include <array>
#include <cstring>

#include "platform/u_mmc.h"

namespace {

constexpr U32 WIDTH = 800;
constexpr U32 HEIGHT = 480;
constexpr U32 ROW_BYTES = 1 + 3 * WIDTH;
constexpr size_t WEATHER_IMAGE_SIZE = 91603;
constexpr size_t FENWATER_IMAGE_SIZE = 152394;

constexpr std::array<U32, 256> aCrcTable() {
  std::array<U32, 256> a{};
  for (U32 n = 0; n < 256; ++n) {
    U32 c = n;
    for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
    a[n] = c;
  }
  return a;
}
constexpr std::array<U32, 256> s_au32Crc = aCrcTable();

struct COLOUR {
  U8 r, g, b;
  constexpr bool operator==(const COLOUR&) const = default;
};

struct RUN {
  COLOUR c;
  U32 n;  // pixels
  constexpr bool operator==(const RUN&) const = default;
};

// A row: at most 24 runs covering 800 pixels.
struct ROW {
  std::array<RUN, 24> a{};
  U32 n = 0;
  constexpr bool operator==(const ROW& o) const {
    if (n != o.n) return false;
    for (U32 i = 0; i < n; ++i) {
      if (!(a[i] == o.a[i])) return false;
    }
    return true;
  }
};

// A horizontal span [x0, x1) of one colour; later spans lie over earlier ones.
struct SPAN {
  S32 x0, x1;
  COLOUR c;
};

// The runs of a row painted from a background and spans.
constexpr ROW sPaint(COLOUR background, const SPAN* pSpans, U32 nSpans) {
  std::array<S32, 2 * 8 + 2> aEdges{};
  U32 nEdges = 0;
  aEdges[nEdges++] = 0;
  aEdges[nEdges++] = static_cast<S32>(WIDTH);
  for (U32 i = 0; i < nSpans; ++i) {
    for (S32 x : {pSpans[i].x0, pSpans[i].x1}) aEdges[nEdges++] = x < 0 ? 0 : x > S32{WIDTH} ? S32{WIDTH} : x;
  }
  for (U32 i = 1; i < nEdges; ++i) {  // insertion sort: a handful of edges
    for (U32 j = i; j > 0 && aEdges[j - 1] > aEdges[j]; --j) {
      const S32 t = aEdges[j - 1];
      aEdges[j - 1] = aEdges[j];
      aEdges[j] = t;
    }
  }
  ROW row;
  for (U32 i = 0; i + 1 < nEdges; ++i) {
    const S32 x0 = aEdges[i], x1 = aEdges[i + 1];
    if (x0 == x1) continue;
    COLOUR c = background;
    for (U32 k = 0; k < nSpans; ++k) {
      if (pSpans[k].x0 <= x0 && x1 <= pSpans[k].x1) c = pSpans[k].c;
    }
    if (row.n > 0 && row.a[row.n - 1].c == c) row.a[row.n - 1].n += static_cast<U32>(x1 - x0);
    else row.a[row.n++] = RUN{c, static_cast<U32>(x1 - x0)};
  }
  return row;
}

constexpr S32 s32Isqrt(S32 v) {
  S32 lo = 0, hi = 1 << 12;  // radii stay far below 4096
  while (hi - lo > 1) {
    const S32 mid = (lo + hi) / 2;
    if (mid * mid <= v) lo = mid;
    else hi = mid;
  }
  return lo;
}

// Half the width of a disc of radius r at dy rows from its centre, -1 outside.
constexpr S32 s32HalfChord(S32 r, S32 dy) { return dy * dy < r * r ? s32Isqrt(r * r - dy * dy) : -1; }

constexpr U8 u8Clamp(S32 v) { return static_cast<U8>(v < 0 ? 0 : v > 255 ? 255 : v); }

// Rings of a disc around (cx, y of the centre), outermost first.
struct RING {
  S32 r;
  COLOUR c;
};
template <size_t K>
constexpr U32 nDiscSpans(S32 cx, S32 dy, const RING (&aRings)[K], SPAN* pOut) {
  U32 n = 0;
  for (const RING& ring : aRings) {
    const S32 h = s32HalfChord(ring.r, dy);
    if (h >= 0) pOut[n++] = SPAN{cx - h, cx + h + 1, ring.c};
  }
  return n;
}

// Weather map: a sky that darkens downwards in bands of 16 rows and a storm
// cell of four intensities.
constexpr ROW sWeatherRow(U32 y) {
  const S32 band = static_cast<S32>(y / 16);
  const COLOUR sky{u8Clamp(70 - band), u8Clamp(110 - band), u8Clamp(170 - 2 * band)};
  constexpr RING aStorm[] = {{170, {40, 170, 40}}, {110, {230, 220, 30}}, {60, {240, 140, 20}}, {25, {210, 20, 20}}};
  SPAN aSpans[8]{};
  const U32 n = nDiscSpans(520, static_cast<S32>(y) - 250, aStorm, aSpans);
  return sPaint(sky, aSpans, n);
}

// Lake: water that deepens in bands of 12 rows, a wooded shore on the left
// whose line zigzags, its beach, and an island with a beach ring.
constexpr ROW sLakeRow(U32 y) {
  const S32 band = static_cast<S32>(y / 12);
  const COLOUR water{u8Clamp(90 - band), u8Clamp(160 - 2 * band), u8Clamp(220 - band)};
  const S32 zig = static_cast<S32>((y * 3) % 160);
  const S32 shore = 120 + (zig < 80 ? zig : 160 - zig);
  SPAN aSpans[8]{};
  aSpans[0] = SPAN{0, shore + 12, {214, 196, 150}};
  aSpans[1] = SPAN{0, shore, {60, 120, 50}};
  constexpr RING aIsland[] = {{72, {214, 196, 150}}, {58, {80, 140, 60}}};
  const U32 n = 2 + nDiscSpans(560, static_cast<S32>(y) - 200, aIsland, aSpans + 2);
  return sPaint(water, aSpans, n);
}

template <size_t N>
struct PNG_WRITER {
  std::array<U8, N> a{};
  size_t n = 0;
  constexpr void vByte(U8 u) { a[n++] = u; }
  constexpr void vU32(U32 u) {
    for (int i = 3; i >= 0; --i) vByte(static_cast<U8>(u >> (8 * i)));
  }
  constexpr void vType(const char* pc) {
    for (int i = 0; i < 4; ++i) vByte(static_cast<U8>(pc[i]));
  }
  // The CRC of the chunk type and data written since nStart.
  constexpr void vCrcFrom(size_t nStart) {
    U32 c = 0xFFFFFFFFu;
    for (size_t i = nStart; i < n; ++i) c = s_au32Crc[(c ^ a[i]) & 0xFF] ^ (c >> 8);
    vU32(c ^ 0xFFFFFFFFu);
  }
};

// The fixed Huffman codes, bit-reversed as the stream sends them: 288
// literal and length symbols, then 30 distance codes.
struct FIXED_CODES {
  std::array<U16, 288> au16Symbol{};
  std::array<U8, 288> au8SymbolBits{};
  std::array<U8, 30> au8Distance{};
};
constexpr U32 u32Reverse(U32 u32Code, int nLength) {
  U32 u = 0;
  for (int i = 0; i < nLength; ++i) u |= ((u32Code >> i) & 1u) << (nLength - 1 - i);
  return u;
}
constexpr FIXED_CODES sFixedCodes() {
  FIXED_CODES f;
  for (U32 v = 0; v < 288; ++v) {
    const U32 u32Code = v < 144 ? 0x30 + v : v < 256 ? 0x190 + v - 144 : v < 280 ? v - 256 : 0xC0 + v - 280;
    const int nLength = v < 144 ? 8 : v < 256 ? 9 : v < 280 ? 7 : 8;
    f.au16Symbol[v] = static_cast<U16>(u32Reverse(u32Code, nLength));
    f.au8SymbolBits[v] = static_cast<U8>(nLength);
  }
  for (U32 d = 0; d < 30; ++d) f.au8Distance[d] = static_cast<U8>(u32Reverse(d, 5));
  return f;
}
constexpr FIXED_CODES s_FixedCodes = sFixedCodes();

// Fixed-Huffman deflate straight into the file being written, with the
// Adler-32 of what it codes.
template <size_t N>
struct DEFLATE {
  PNG_WRITER<N>& w;
  U32 u32Bits = 0;
  int nBits = 0;
  U64 A = 1, B = 0;

  static constexpr U16 s_au16LenBase[29] = {3,  4,  5,  6,  7,  8,  9,  10, 11,  13,  15,  17,  19,  23, 27,
                                            31, 35, 43, 51, 59, 67, 83, 99, 115, 131, 163, 195, 227, 258};
  static constexpr U8 s_au8LenExtra[29] = {0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2,
                                           2, 3, 3, 3, 3, 4, 4, 4, 4, 5, 5, 5, 5, 0};
  static constexpr U16 s_au16DistBase[30] = {1,   2,   3,   4,   5,   7,    9,    13,   17,   25,
                                             33,  49,  65,  97,  129, 193,  257,  385,  513,  769,
                                             1025, 1537, 2049, 3073, 4097, 6145, 8193, 12289, 16385, 24577};
  static constexpr U8 s_au8DistExtra[30] = {0, 0, 0, 0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5, 6,
                                            6, 7, 7, 8, 8, 9, 9, 10, 10, 11, 11, 12, 12, 13, 13};

  constexpr void vBits(U32 v, int k) {
    u32Bits |= v << nBits;
    nBits += k;
    while (nBits >= 8) {
      w.vByte(static_cast<U8>(u32Bits));
      u32Bits >>= 8;
      nBits -= 8;
    }
  }
  constexpr void vSymbol(U32 v) { vBits(s_FixedCodes.au16Symbol[v], s_FixedCodes.au8SymbolBits[v]); }
  constexpr void vLiteral(U8 u) {
    vSymbol(u);
    A = (A + u) % 65521;
    B = (B + A) % 65521;
  }
  // Copies len (3..258) bytes from dist back; the checksum is the caller's.
  constexpr void vMatch(U32 len, U32 dist) {
    U32 i = 28;
    while (s_au16LenBase[i] > len) --i;
    vSymbol(257 + i);
    vBits(len - s_au16LenBase[i], s_au8LenExtra[i]);
    U32 d = 29;
    while (s_au16DistBase[d] > dist) --d;
    vBits(s_FixedCodes.au8Distance[d], 5);
    vBits(dist - s_au16DistBase[d], s_au8DistExtra[d]);
  }
  constexpr void vMatches(U32 len, U32 dist) {
    while (len > 0) {
      // Never leave a tail shorter than a match can be.
      U32 k = len > 258 ? 258 : len;
      if (len > 258 && len - 258 < 3) k = len - 3;
      vMatch(k, dist);
      len -= k;
    }
  }
  // Checksum of k repeats of one pixel: per pixel A grows by s, B by 3A + w.
  constexpr void vAdlerPixels(const COLOUR& c, U64 k) {
    const U64 s = U64{c.r} + c.g + c.b, w = 3 * U64{c.r} + 2 * U64{c.g} + c.b;
    B = (B + 3 * k * A + (3 * s * (k * (k - 1) / 2) % 65521) + k * w) % 65521;
    A = (A + k * s) % 65521;
  }
  constexpr void vAdlerRow(const ROW& row) {
    B = (B + A) % 65521;  // the filter byte 0
    for (U32 i = 0; i < row.n; ++i) vAdlerPixels(row.a[i].c, row.a[i].n);
  }
  constexpr void vRow(const ROW& row) {
    vLiteral(0);
    for (U32 i = 0; i < row.n; ++i) {
      const RUN& r = row.a[i];
      vLiteral(r.c.r);
      vLiteral(r.c.g);
      vLiteral(r.c.b);
      if (r.n > 1) {
        vMatches(3 * (r.n - 1), 3);
        vAdlerPixels(r.c, r.n - 1);
      }
    }
  }
  constexpr void vCopyRow(const ROW& row) {
    vMatches(ROW_BYTES, ROW_BYTES);
    vAdlerRow(row);
  }
  constexpr void vFinish() {
    vSymbol(256);
    if (nBits > 0) vBits(0, 8 - nBits);
  }
};

template <size_t N>
constexpr std::array<U8, N> aMakePng(ROW (*pfRow)(U32)) {
  PNG_WRITER<N> w;
  for (U8 u : {U8{0x89}, U8{'P'}, U8{'N'}, U8{'G'}, U8{0x0D}, U8{0x0A}, U8{0x1A}, U8{0x0A}}) w.vByte(u);
  w.vU32(13);
  size_t nStart = w.n;
  w.vType("IHDR");
  w.vU32(WIDTH);
  w.vU32(HEIGHT);
  for (U8 u : {U8{8}, U8{2}, U8{0}, U8{0}, U8{0}}) w.vByte(u);  // 8-bit RGB, not interlaced
  w.vCrcFrom(nStart);

  // The image data chunk; its length goes in once the stream is known.
  const size_t nLength = w.n;
  w.vU32(0);
  nStart = w.n;
  w.vType("IDAT");
  w.vByte(0x78);  // deflate, 32 KB window
  w.vByte(0x01);
  DEFLATE<N> z{w};
  z.vBits(1, 1);  // the last block,
  z.vBits(1, 2);  // fixed codes
  ROW prev;
  for (U32 y = 0; y < HEIGHT; ++y) {
    const ROW row = pfRow(y);
    if (y > 0 && row == prev) z.vCopyRow(row);
    else z.vRow(row);
    prev = row;
  }
  z.vFinish();
  w.vU32(static_cast<U32>(z.B << 16 | z.A));
  const size_t nEnd = w.n;
  w.n = nLength;
  w.vU32(static_cast<U32>(nEnd - nStart - 4));
  w.n = nEnd;
  w.vCrcFrom(nStart);

  // The padding text chunk, then the end chunk (12 bytes each without data).
  const size_t nText = N - w.n - 12 - 12;
  w.vU32(static_cast<U32>(nText));
  nStart = w.n;
  w.vType("tEXt");
  for (const char c : {'C', 'o', 'm', 'm', 'e', 'n', 't', '\0'}) w.vByte(static_cast<U8>(c));
  for (size_t i = 8; i < nText; ++i) w.a[w.n++] = ' ';
  w.vCrcFrom(nStart);
  w.vU32(0);
  nStart = w.n;
  w.vType("IEND");
  w.vCrcFrom(nStart);
  return w.a;
}

constexpr std::array<U8, WEATHER_IMAGE_SIZE> s_u8WeatherImage_code = aMakePng<WEATHER_IMAGE_SIZE>(sWeatherRow);
constexpr std::array<U8, FENWATER_IMAGE_SIZE> s_u8FenwaterImage_code = aMakePng<FENWATER_IMAGE_SIZE>(sLakeRow);

template <size_t N>
int nImageRead(const std::array<U8, N>& a, void* pvBuffer, int nCount, int* pnPosition) {
  if (pvBuffer == nullptr || pnPosition == nullptr || nCount <= 0 || *pnPosition < 0 ||
      static_cast<size_t>(*pnPosition) >= N) {
    return 0;
  }
  const size_t nLeft = N - static_cast<size_t>(*pnPosition);
  const size_t n = static_cast<size_t>(nCount) < nLeft ? static_cast<size_t>(nCount) : nLeft;
  memcpy(pvBuffer, a.data() + *pnPosition, n);
  *pnPosition += static_cast<int>(n);
  return static_cast<int>(n);
}

}  // namespace

int U_MMC_nWeatherImageRead(void* pvBuffer, int nCount, int* pnPosition) {
  return nImageRead(s_u8WeatherImage_code, pvBuffer, nCount, pnPosition);
}
int U_MMC_nXMWeatherImageSize() { return static_cast<int>(WEATHER_IMAGE_SIZE); }
int U_MMC_nFenwaterImageRead(void* pvBuffer, int nCount, int* pnPosition) {
  return nImageRead(s_u8FenwaterImage_code, pvBuffer, nCount, pnPosition);
}
int U_MMC_nFenwaterImageSize() { return static_cast<int>(FENWATER_IMAGE_SIZE); }
