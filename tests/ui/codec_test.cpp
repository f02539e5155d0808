// Run-length (byte and nibble) and hexadecimal codecs: the documented codings,
// round trips over mixed data, and malformed input.
#include <gtest/gtest.h>

#include <random>
#include <vector>

#include "ui/u_hex.h"
#include "ui/u_rle.h"
#include "ui/u_rle_nibble.h"

namespace {

std::vector<U8> Compress(const std::vector<U8>& in) {
  std::vector<U8> out(in.size() + in.size() / 256 + 1);
  out.resize(static_cast<size_t>(U_RLE_Compress(in.data(), out.data(), static_cast<unsigned>(in.size()))));
  return out;
}

std::vector<U8> Nibbles(const std::vector<U8>& code, size_t n) {
  std::vector<U8> v;
  for (size_t i = 0; i < n; ++i) v.push_back((i & 1) ? (code[i / 2] & 0xF) : (code[i / 2] >> 4));
  return v;
}

// Mixed data: runs of every length class, marker-like values and noise.
std::vector<U8> MixedData(unsigned seed, size_t n) {
  std::mt19937 rng(seed);
  std::vector<U8> v;
  while (v.size() < n) {
    const U8 b = static_cast<U8>(rng() % 6);
    const size_t len = (rng() % 4 == 0) ? rng() % 300 : 1 + rng() % 3;
    for (size_t k = 0; k < len && v.size() < n; ++k) v.push_back(b);
  }
  return v;
}

}  // namespace

TEST(ByteRle, DocumentedCodings) {
  std::vector<U8> five(5, 7);
  EXPECT_EQ(Compress(five), (std::vector<U8>{0, 0, 4, 7}));
  std::vector<U8> back(5);
  const std::vector<U8> code{0, 0, 4, 7};
  U_RLE_Uncompress(code.data(), back.data(), 4);
  EXPECT_EQ(back, five);

  // 200 equal bytes: marker, 0x80, 199, symbol.
  EXPECT_EQ(Compress(std::vector<U8>(200, 9)), (std::vector<U8>{0, 0, 0x80, 199, 9}));

  // 40,000 bytes split into 32,768 and 7,232.
  const auto big = Compress(std::vector<U8>(40000, 1));
  EXPECT_EQ(big, (std::vector<U8>{0, 0, 0xFF, 0xFF, 1, 0, 0x9C, 0x3F, 1}));
  std::vector<U8> bigBack(40000);
  U32 u32Written = 0;
  ASSERT_TRUE(U_RLE_bUncompressChecked(big.data(), static_cast<U32>(big.size()), bigBack.data(), 40000, &u32Written));
  EXPECT_EQ(u32Written, 40000u);
  EXPECT_EQ(bigBack, std::vector<U8>(40000, 1));

  // Short runs of the marker itself: marker, count - 1.
  std::vector<U8> withMarker;
  for (int k = 0; k < 3; ++k)
    for (int v = 1; v < 256; ++v) withMarker.push_back(static_cast<U8>(v));
  withMarker.push_back(0);
  withMarker.push_back(0);
  const auto code2 = Compress(withMarker);
  EXPECT_EQ(code2.front(), 0);
  EXPECT_EQ(code2[code2.size() - 2], 0);
  EXPECT_EQ(code2.back(), 1);
  EXPECT_EQ(Compress({}), std::vector<U8>{});
}

TEST(ByteRle, RoundTripsAndStaysWithinBound) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    const auto in = MixedData(seed, 5000);
    const auto code = Compress(in);
    EXPECT_LE(code.size(), in.size() + in.size() / 256 + 1);
    std::vector<U8> out(in.size());
    U32 n = 0;
    ASSERT_TRUE(U_RLE_bUncompressChecked(code.data(), static_cast<U32>(code.size()), out.data(),
                                         static_cast<U32>(out.size()), &n));
    EXPECT_EQ(n, in.size());
    EXPECT_EQ(out, in);
  }
  // Uniform noise where every byte value occurs: the marker costs one byte each.
  std::vector<U8> noise;
  for (int k = 0; k < 4; ++k)
    for (int v = 0; v < 256; ++v) noise.push_back(static_cast<U8>(v * 7 + k));
  const auto code = Compress(noise);
  EXPECT_LE(code.size(), noise.size() + noise.size() / 256 + 1);
  std::vector<U8> out(noise.size());
  U_RLE_Uncompress(code.data(), out.data(), static_cast<unsigned>(code.size()));
  EXPECT_EQ(out, noise);
}

TEST(ByteRle, CheckedDecoderRejectsMalformedInput) {
  struct Case {
    const char* name;
    std::vector<U8> code;
    U32 outSize;
  };
  const Case cases[] = {
      {"marker without count", {0, 5, 0}, 10},
      {"long count cut short", {0, 0, 0x81}, 1000},
      {"run without symbol", {0, 0, 10}, 100},
      {"long run without symbol", {0, 0, 0x81, 0x00}, 1000},
      {"run past the output", {0, 0, 10, 3}, 5},
      {"plain bytes past the output", {0, 1, 2, 3}, 2},
  };
  for (const auto& c : cases) {
    std::vector<U8> out(c.outSize + 16, 0xEE);
    EXPECT_FALSE(U_RLE_bUncompressChecked(c.code.data(), static_cast<U32>(c.code.size()), out.data(), c.outSize,
                                          nullptr))
        << c.name;
    for (size_t i = c.outSize; i < out.size(); ++i) ASSERT_EQ(out[i], 0xEE) << c.name;
  }
  // The trusting decoder drops a cut item rather than reading past the data.
  std::vector<U8> out(4, 0xEE);
  const std::vector<U8> cut{0, 1, 0};
  U_RLE_Uncompress(cut.data(), out.data(), 3);
  EXPECT_EQ(out, (std::vector<U8>{1, 0xEE, 0xEE, 0xEE}));
}

TEST(NibbleRle, DocumentedCodings) {
  // Five 3s among other nibbles with marker 0: 0, 4, 3.
  std::vector<U8> in{0x13, 0x33, 0x33, 0x51};
  in.insert(in.end(), 16, 0x11);
  // Nibble 0 is absent, so it is the marker.
  std::vector<U8> code(in.size());
  const int n = U_RLE_NIBBLE_nCompress(in.data(), code.data(), static_cast<int>(in.size()));
  ASSERT_GT(n, 0);
  const auto nib = Nibbles(code, 6);
  EXPECT_EQ(nib, (std::vector<U8>{0, 1, 0, 4, 3, 5}));

  // Twenty 3s: 0, 9, 3, 3 (count 19 = 1 * 16 + 3).
  std::vector<U8> twenty(10, 0x33);
  twenty.push_back(0x12);
  twenty.push_back(0x45);
  std::vector<U8> code2(twenty.size());
  ASSERT_GT(U_RLE_NIBBLE_nCompress(twenty.data(), code2.data(), static_cast<int>(twenty.size())), 0);
  EXPECT_EQ(Nibbles(code2, 5), (std::vector<U8>{0, 0, 9, 3, 3}));

  // No runs: no gain.
  std::vector<U8> plain{0x01, 0x23, 0x45, 0x67, 0x89, 0xAB, 0xCD, 0xEF};
  std::vector<U8> code3(plain.size());
  EXPECT_EQ(U_RLE_NIBBLE_nCompress(plain.data(), code3.data(), 8), -1);
  EXPECT_EQ(U_RLE_NIBBLE_nCompress(plain.data(), code3.data(), 0), 1);
  EXPECT_TRUE(U_RLE_NIBBLE_bVerify(plain.data(), code3.data(), 0));
}

TEST(NibbleRle, StreamingDecoderFollowsTheFormat) {
  // Marker 0xF; F1 -> F twice; F5 2 -> 2 six times; F9 0 7 -> 7 seventeen times.
  const U8 code[] = {0xF3, 0xF1, 0xF5, 0x2F, 0x90, 0x74};
  NIBBLE_RLE_STATE s;
  U_RLE_NIBBLE_vInit(&s, code);
  std::vector<U8> got;
  for (int i = 0; i < 1 + 2 + 6 + 17 + 1; ++i) got.push_back(U_RLE_NIBBLE_u8GetNext(&s));
  std::vector<U8> want{3, 0xF, 0xF};
  want.insert(want.end(), 6, 2);
  want.insert(want.end(), 17, 7);
  want.push_back(4);
  EXPECT_EQ(got, want);
}

TEST(NibbleRle, RoundTripsMixedData) {
  for (unsigned seed = 1; seed <= 20; ++seed) {
    auto in = MixedData(seed, 3000);
    for (auto& b : in) b = static_cast<U8>((b << 4) | b);
    std::vector<U8> code(in.size());
    const int n = U_RLE_NIBBLE_nCompress(in.data(), code.data(), static_cast<int>(in.size()));
    ASSERT_GT(n, 0) << seed;
    EXPECT_TRUE(U_RLE_NIBBLE_bVerify(in.data(), code.data(), static_cast<int>(in.size())));
    std::vector<U8> out(in.size());
    U_RLE_NIBBLE_vDecompress(out.data(), code.data(), static_cast<int>(out.size()));
    EXPECT_EQ(out, in);
    ASSERT_TRUE(U_RLE_NIBBLE_bDecompressChecked(out.data(), static_cast<U32>(out.size()), code.data(),
                                                static_cast<U32>(n)));
    EXPECT_EQ(out, in);
    // One coded byte short: the checked decoder notices.
    EXPECT_FALSE(U_RLE_NIBBLE_bDecompressChecked(out.data(), static_cast<U32>(out.size()), code.data(),
                                                 static_cast<U32>(n - 1)));
    in[in.size() / 2] ^= 0x10;
    EXPECT_FALSE(U_RLE_NIBBLE_bVerify(in.data(), code.data(), static_cast<int>(in.size())));
  }
}

TEST(NibbleRle, CheckedDecoderRejectsTruncatedItems) {
  const std::vector<std::vector<U8>> cases{
      {0xF1, 0xF9},  // long count without its second nibble and symbol
      {0xF1, 0xF5},  // run without symbol
      {},            // nothing at all
  };
  for (const auto& c : cases) {
    U8 out[8];
    EXPECT_FALSE(U_RLE_NIBBLE_bDecompressChecked(out, 8, c.data(), static_cast<U32>(c.size())));
  }
}

TEST(Hex, EncodesAndDecodes) {
  const U8 bytes[] = {0x0A, 0xFF};
  char text[5] = {};
  U_HEX_v2ASCII(bytes, text, 2);
  EXPECT_STREQ(text, "0AFF");
  U8 back[2] = {};
  U_HEX_v2Hex("0aff", back, 2);
  EXPECT_EQ(back[0], 0x0A);
  EXPECT_EQ(back[1], 0xFF);

  std::vector<U8> all(256);
  for (int i = 0; i < 256; ++i) all[static_cast<size_t>(i)] = static_cast<U8>(i);
  std::vector<char> hex(513, 0);
  U_HEX_v2ASCII(all.data(), hex.data(), 256);
  std::vector<U8> again(256);
  ASSERT_TRUE(U_HEX_bToBytes(hex.data(), again.data(), 256));
  EXPECT_EQ(again, all);
}

TEST(Hex, OutsideTextWithNonHexCharactersIsRejected) {
  const char* bad[] = {"0G", "g0", " 1", "1 ", ":1", "1@", "0x", "1", "", "/0", "[0", "`0"};
  for (const char* s : bad) {
    U8 out[1] = {0x5A};
    EXPECT_FALSE(U_HEX_bToBytes(s, out, 1)) << s;
    EXPECT_EQ(out[0], 0x5A) << s;
  }
  // The trusting form never reads past a terminator and zeroes what it could not read.
  U8 out[3] = {1, 2, 3};
  U_HEX_v2Hex("AB", out, 3);
  EXPECT_EQ(out[0], 0xAB);
  EXPECT_EQ(out[1], 0);
  EXPECT_EQ(out[2], 0);
}
