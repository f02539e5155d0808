// Check values of the two CRCs, SHA-1 against the FIPS 180 vectors and the
// openssl command line, AES against the FIPS 197 appendix vectors.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/u_aes.h"
#include "runtime/u_crc16.h"
#include "runtime/u_crcst.h"
#include "runtime/u_sha1.h"
#include "test_support.h"

namespace {

std::vector<U8> Hex(const char* pc) {
  std::vector<U8> v;
  for (size_t i = 0; pc[i] && pc[i + 1]; i += 2) {
    unsigned x = 0;
    sscanf(pc + i, "%2x", &x);
    v.push_back(static_cast<U8>(x));
  }
  return v;
}

std::string ToHex(const U8* p, size_t n) {
  std::string s;
  char b[3];
  for (size_t i = 0; i < n; ++i) {
    snprintf(b, sizeof b, "%02x", p[i]);
    s += b;
  }
  return s;
}

std::string Sha1Hex(const std::string& sData) {
  SHA1_CTX ctx;
  U_SHA1_vReset(&ctx);
  U_SHA1_vInput(&ctx, sData.data(), static_cast<U32>(sData.size()));
  EXPECT_EQ(U_SHA1_bFinal(&ctx), FALSE);
  U8 d[20];
  for (int i = 0; i < 5; ++i)
    for (int k = 0; k < 4; ++k) d[4 * i + k] = static_cast<U8>(ctx.H[i] >> (24 - 8 * k));
  return ToHex(d, 20);
}

// Runs a shell command and returns its standard output.
std::string RunShell(const std::string& sCmd) {
  std::string s;
  FILE* f = popen(sCmd.c_str(), "r");
  if (!f) return s;
  char buf[256];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) s.append(buf, n);
  pclose(f);
  return s;
}

}  // namespace

TEST(Crc16, CheckValuesAndPieces) {
  struct {
    const char* pc;
    size_t n;
    U16 u16Expected;
  } const cases[] = {
      {"123456789", 9, 0xBEEF},
      {"abc", 3, 0x1EE4},
      {"123456789\0\0", 11, 0x31C3},
  };
  for (const auto& c : cases) {
    U16 u16 = 0xFFFF;
    U_CRC16_vCrc16(&u16, reinterpret_cast<const U8*>(c.pc), static_cast<U16>(c.n), TRUE);
    EXPECT_EQ(u16, c.u16Expected) << c.pc;
  }
  // Extending a register over a second piece gives the one-call result.
  U16 u16 = 0;
  U_CRC16_vCrc16(&u16, reinterpret_cast<const U8*>("123"), 3, TRUE);
  U_CRC16_vCrc16(&u16, reinterpret_cast<const U8*>("456789"), 6, FALSE);
  EXPECT_EQ(u16, 0xBEEF);
  // Zero bytes leave the register as it is.
  U_CRC16_vCrc16(&u16, nullptr, 0, FALSE);
  EXPECT_EQ(u16, 0xBEEF);
}

TEST(Crc16, HighLowWord) {
  U16 u16 = 0x5555;
  const U16 v = 0x1234;
  U_CRC16_vCrcU16HighLow(&u16, &v, TRUE);
  EXPECT_EQ(u16, 0x1234);
  // Without the flag: the high byte, then the low byte shifted in.
  U16 u16Words = 0x1D0F, u16Bytes = 0x1D0F;
  const U8 au8[2] = {0xAB, 0xCD};
  const U16 w = 0xABCD;
  U_CRC16_vCrcU16HighLow(&u16Words, &w, FALSE);
  U_CRC16_vCrc16(&u16Bytes, au8, 2, FALSE);
  EXPECT_EQ(u16Words, u16Bytes);
}

// Bitwise CRC-32/MPEG-2, the reference the table version is checked against.
U32 Mpeg2(const std::string& s) {
  U32 u32Ref = 0xFFFFFFFFu;
  for (char c : s) {
    u32Ref ^= static_cast<U32>(static_cast<U8>(c)) << 24;
    for (int k = 0; k < 8; ++k) u32Ref = (u32Ref & 0x80000000u) ? (u32Ref << 1) ^ 0x04C11DB7u : (u32Ref << 1);
  }
  return u32Ref;
}

TEST(Crc32, Mpeg2OfBigEndianWords) {
  ASSERT_EQ(Mpeg2("123456789"), 0x0376E6E7u);  // the variant's published check value
  // "12345678" as two words, most significant byte first.
  const U32 au32[2] = {0x31323334u, 0x35363738u};
  EXPECT_EQ(U_CRCST_u32Calc(0xFFFFFFFFu, au32, 2), Mpeg2("12345678"));
  // An odd word count (one word before the pairs) against the same reference.
  const U32 au32Three[3] = {0x01020304u, 0xA0B0C0D0u, 0xDEADBEEFu};
  U32 u32RefThree = 0xFFFFFFFFu;
  for (U32 w : au32Three)
    for (int b = 3; b >= 0; --b) {
      u32RefThree ^= ((w >> (8 * b)) & 0xFFu) << 24;
      for (int k = 0; k < 8; ++k)
        u32RefThree = (u32RefThree & 0x80000000u) ? (u32RefThree << 1) ^ 0x04C11DB7u : (u32RefThree << 1);
    }
  EXPECT_EQ(U_CRCST_u32Calc(0xFFFFFFFFu, au32Three, 3), u32RefThree);
  EXPECT_EQ(U_CRCST_u32Calc(0x12345678u, au32, 0), 0x12345678u);
}

TEST(Sha1, Fips180Vectors) {
  EXPECT_EQ(Sha1Hex(""), "da39a3ee5e6b4b0d3255bfef95601890afd80709");
  EXPECT_EQ(Sha1Hex("abc"), "a9993e364706816aba3e25717850c26c9cd0d89d");
  EXPECT_EQ(Sha1Hex("abcdbcdecdefdefgefghfghighijhijkijkljklmklmnlmnomnopnopq"),
            "84983e441c3bd26ebaae4aa1f95129e5e54670f1");
  SHA1_CTX ctx;
  U_SHA1_vReset(&ctx);
  const std::string sChunk(1000, 'a');
  for (int i = 0; i < 1000; ++i) U_SHA1_vInput(&ctx, sChunk.data(), 1000);
  ASSERT_EQ(U_SHA1_bFinal(&ctx), FALSE);
  EXPECT_EQ(ctx.H[0], 0x34aa973cu);
  EXPECT_EQ(ctx.H[4], 0x6534016fu);
}

TEST(Sha1, PaddingBoundariesAgainstOpenssl) {
  const std::string sDir = TEST_sTempDir();
  for (int n : {55, 56, 63, 64, 119, 120}) {
    std::string s;
    for (int i = 0; i < n; ++i) s += static_cast<char>('A' + (i * 7) % 26);
    const std::string sPath = sDir + "/m" + std::to_string(n);
    FILE* f = fopen(sPath.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    fwrite(s.data(), 1, s.size(), f);
    fclose(f);
    const std::string sOut = RunShell("openssl dgst -sha1 -r " + sPath);
    ASSERT_GE(sOut.size(), 40u) << "openssl missing";
    EXPECT_EQ(Sha1Hex(s), sOut.substr(0, 40)) << n;
  }
}

TEST(Sha1, MisuseMarksCorrupted) {
  SHA1_CTX ctx;
  U_SHA1_vReset(&ctx);
  U_SHA1_vInput(&ctx, "abc", 3);
  ASSERT_EQ(U_SHA1_bFinal(&ctx), FALSE);
  const U32 u32H0 = ctx.H[0];
  EXPECT_EQ(U_SHA1_bFinal(&ctx), FALSE);  // a second final changes nothing
  EXPECT_EQ(ctx.H[0], u32H0);
  U_SHA1_vInput(&ctx, "d", 1);
  EXPECT_EQ(U_SHA1_bFinal(&ctx), TRUE);
  EXPECT_EQ(ctx.H[0], u32H0);
}

TEST(Aes, Fips197AppendixVectors) {
  struct {
    int nBits;
    const char* pcKey;
    const char* pcPlain;
    const char* pcCipher;
    int nRounds;
  } const cases[] = {
      // Appendix B.
      {128, "2b7e151628aed2a6abf7158809cf4f3c", "3243f6a8885a308d313198a2e0370734", "3925841d02dc09fbdc118597196a0b32", 10},
      // Appendix C.1 to C.3.
      {128, "000102030405060708090a0b0c0d0e0f", "00112233445566778899aabbccddeeff", "69c4e0d86a7b0430d8cdb78070b4c55a", 10},
      {192, "000102030405060708090a0b0c0d0e0f1011121314151617", "00112233445566778899aabbccddeeff",
       "dda97ca4864cdfe06eaf70a0ec0d7191", 12},
      {256, "000102030405060708090a0b0c0d0e0f101112131415161718191a1b1c1d1e1f", "00112233445566778899aabbccddeeff",
       "8ea2b7ca516745bfeafc49904b496089", 14},
  };
  for (const auto& c : cases) {
    const auto key = Hex(c.pcKey);
    const auto plain = Hex(c.pcPlain);
    U32 rkE[U_AES_MAX_RKEY_WORDS], rkD[U_AES_MAX_RKEY_WORDS];
    ASSERT_EQ(U_AES_nSetupEncrypt(rkE, key.data(), c.nBits), c.nRounds);
    ASSERT_EQ(U_AES_nSetupDecrypt(rkD, key.data(), c.nBits), c.nRounds);
    U8 out[16], back[16];
    U_AES_vEncrypt(rkE, c.nRounds, plain.data(), out);
    EXPECT_EQ(ToHex(out, 16), c.pcCipher) << c.nBits;
    U_AES_vDecrypt(rkD, c.nRounds, out, back);
    EXPECT_EQ(ToHex(back, 16), c.pcPlain);
    // In place.
    U8 inplace[16];
    memcpy(inplace, plain.data(), 16);
    U_AES_vEncrypt(rkE, c.nRounds, inplace, inplace);
    EXPECT_EQ(ToHex(inplace, 16), c.pcCipher);
  }
  // FIPS-197 A.1: the last word of the 128-bit expansion.
  const auto key = Hex("2b7e151628aed2a6abf7158809cf4f3c");
  U32 rk[U_AES_MAX_RKEY_WORDS];
  ASSERT_EQ(U_AES_nSetupEncrypt(rk, key.data(), 128), 10);
  EXPECT_EQ(rk[43], 0xb6630ca6u);
  EXPECT_EQ(U_AES_nSetupEncrypt(rk, key.data(), 100), 0);
  EXPECT_EQ(U_AES_nSetupDecrypt(rk, key.data(), 100), 0);
}
