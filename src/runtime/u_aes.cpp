// AES (FIPS-197) with the combined S-box and MixColumns tables Te0..Te4 and
// their inverses Td0..Td4, generated at compile time. Decryption uses the
// equivalent inverse cipher: the schedule in reverse order with InvMixColumns
// applied to every round key but the first and the last. Bytes map to the
// state column by column; words are read most significant byte first.
#include "u_aes.h"

#include <array>

namespace {

using TABLE = std::array<U32, 256>;

constexpr U8 u8Xtime(U8 x) { return static_cast<U8>((x << 1) ^ ((x & 0x80) ? 0x1B : 0)); }

constexpr U8 u8Mul(U8 a, U8 b) {
  U8 r = 0;
  while (b) {
    if (b & 1) r ^= a;
    a = u8Xtime(a);
    b >>= 1;
  }
  return r;
}

constexpr std::array<U8, 256> s_au8Sbox = [] {
  // Inverses in GF(2^8) from the powers of the generator 3, then the affine map.
  std::array<U8, 256> aExp{}, aLog{};
  U8 x = 1;
  for (int i = 0; i < 255; ++i) {
    aExp[i] = x;
    aLog[x] = static_cast<U8>(i);
    x = static_cast<U8>(x ^ u8Xtime(x));
  }
  std::array<U8, 256> s{};
  for (int v = 0; v < 256; ++v) {
    const U8 inv = v == 0 ? 0 : aExp[(255 - aLog[v]) % 255];
    U8 b = inv;
    U8 r = 0x63;
    for (int k = 0; k < 5; ++k) {
      r ^= b;
      b = static_cast<U8>((b << 1) | (b >> 7));
    }
    s[v] = r;
  }
  return s;
}();
static_assert(s_au8Sbox[0] == 0x63 && s_au8Sbox[0x53] == 0xED);

constexpr std::array<U8, 256> s_au8InvSbox = [] {
  std::array<U8, 256> s{};
  for (int x = 0; x < 256; ++x) s[s_au8Sbox[x]] = static_cast<U8>(x);
  return s;
}();

constexpr U32 u32Word(U8 a, U8 b, U8 c, U8 d) {
  return (static_cast<U32>(a) << 24) | (static_cast<U32>(b) << 16) | (static_cast<U32>(c) << 8) | d;
}
constexpr U32 u32Ror(U32 x, int n) { return (x >> n) | (x << (32 - n)); }

constexpr TABLE tRotated(const TABLE& t, int n) {
  TABLE r{};
  for (int i = 0; i < 256; ++i) r[i] = u32Ror(t[i], n);
  return r;
}

constexpr TABLE Te0 = [] {
  TABLE t{};
  for (int i = 0; i < 256; ++i) {
    const U8 s = s_au8Sbox[i];
    t[i] = u32Word(u8Mul(s, 2), s, s, u8Mul(s, 3));
  }
  return t;
}();
constexpr TABLE Te1 = tRotated(Te0, 8);
constexpr TABLE Te2 = tRotated(Te0, 16);
constexpr TABLE Te3 = tRotated(Te0, 24);
constexpr TABLE Te4 = [] {
  TABLE t{};
  for (int i = 0; i < 256; ++i) t[i] = u32Word(s_au8Sbox[i], s_au8Sbox[i], s_au8Sbox[i], s_au8Sbox[i]);
  return t;
}();
constexpr TABLE Td0 = [] {
  TABLE t{};
  for (int i = 0; i < 256; ++i) {
    const U8 s = s_au8InvSbox[i];
    t[i] = u32Word(u8Mul(s, 0x0E), u8Mul(s, 0x09), u8Mul(s, 0x0D), u8Mul(s, 0x0B));
  }
  return t;
}();
constexpr TABLE Td1 = tRotated(Td0, 8);
constexpr TABLE Td2 = tRotated(Td0, 16);
constexpr TABLE Td3 = tRotated(Td0, 24);
constexpr TABLE Td4 = [] {
  TABLE t{};
  for (int i = 0; i < 256; ++i) t[i] = u32Word(s_au8InvSbox[i], s_au8InvSbox[i], s_au8InvSbox[i], s_au8InvSbox[i]);
  return t;
}();

inline U32 u32Get(const U8* p) { return u32Word(p[0], p[1], p[2], p[3]); }
inline void vPut(U8* p, U32 v) {
  p[0] = static_cast<U8>(v >> 24);
  p[1] = static_cast<U8>(v >> 16);
  p[2] = static_cast<U8>(v >> 8);
  p[3] = static_cast<U8>(v);
}

inline U32 u32SubWord(U32 w) {
  return (Te4[w >> 24] & 0xFF000000u) ^ (Te4[(w >> 16) & 0xFF] & 0x00FF0000u) ^ (Te4[(w >> 8) & 0xFF] & 0x0000FF00u) ^
         (Te4[w & 0xFF] & 0x000000FFu);
}

}  // namespace

int U_AES_nSetupEncrypt(U32* rk, const U8* key, int keybits) {
  int nk = 0;
  switch (keybits) {
    case 128: nk = 4; break;
    case 192: nk = 6; break;
    case 256: nk = 8; break;
    default: return 0;
  }
  const int nRounds = nk + 6;
  const int nWords = 4 * (nRounds + 1);
  for (int i = 0; i < nk; ++i) rk[i] = u32Get(key + 4 * i);
  U8 u8Rcon = 1;
  for (int i = nk; i < nWords; ++i) {
    U32 t = rk[i - 1];
    if (i % nk == 0) {
      t = u32SubWord((t << 8) | (t >> 24)) ^ (static_cast<U32>(u8Rcon) << 24);
      u8Rcon = u8Xtime(u8Rcon);
    } else if (nk > 6 && i % nk == 4) {
      t = u32SubWord(t);
    }
    rk[i] = rk[i - nk] ^ t;
  }
  return nRounds;
}

int U_AES_nSetupDecrypt(U32* rk, const U8* key, int keybits) {
  const int nRounds = U_AES_nSetupEncrypt(rk, key, keybits);
  if (nRounds == 0) return 0;
  // Reverse the order of the round keys.
  for (int i = 0, j = 4 * nRounds; i < j; i += 4, j -= 4) {
    for (int k = 0; k < 4; ++k) {
      const U32 t = rk[i + k];
      rk[i + k] = rk[j + k];
      rk[j + k] = t;
    }
  }
  // InvMixColumns on every round key but the first and the last.
  for (int i = 4; i < 4 * nRounds; ++i) {
    const U32 w = rk[i];
    rk[i] = Td0[Te4[w >> 24] & 0xFF] ^ Td1[Te4[(w >> 16) & 0xFF] & 0xFF] ^ Td2[Te4[(w >> 8) & 0xFF] & 0xFF] ^
            Td3[Te4[w & 0xFF] & 0xFF];
  }
  return nRounds;
}

void U_AES_vEncrypt(const U32* rk, int nrounds, const U8 plaintext[16], U8 ciphertext[16]) {
  U32 s0 = u32Get(plaintext) ^ rk[0];
  U32 s1 = u32Get(plaintext + 4) ^ rk[1];
  U32 s2 = u32Get(plaintext + 8) ^ rk[2];
  U32 s3 = u32Get(plaintext + 12) ^ rk[3];
  for (int r = 1; r < nrounds; ++r) {
    rk += 4;
    const U32 t0 = Te0[s0 >> 24] ^ Te1[(s1 >> 16) & 0xFF] ^ Te2[(s2 >> 8) & 0xFF] ^ Te3[s3 & 0xFF] ^ rk[0];
    const U32 t1 = Te0[s1 >> 24] ^ Te1[(s2 >> 16) & 0xFF] ^ Te2[(s3 >> 8) & 0xFF] ^ Te3[s0 & 0xFF] ^ rk[1];
    const U32 t2 = Te0[s2 >> 24] ^ Te1[(s3 >> 16) & 0xFF] ^ Te2[(s0 >> 8) & 0xFF] ^ Te3[s1 & 0xFF] ^ rk[2];
    const U32 t3 = Te0[s3 >> 24] ^ Te1[(s0 >> 16) & 0xFF] ^ Te2[(s1 >> 8) & 0xFF] ^ Te3[s2 & 0xFF] ^ rk[3];
    s0 = t0;
    s1 = t1;
    s2 = t2;
    s3 = t3;
  }
  rk += 4;
  auto last = [](U32 a, U32 b, U32 c, U32 d, U32 k) {
    return (Te4[a >> 24] & 0xFF000000u) ^ (Te4[(b >> 16) & 0xFF] & 0x00FF0000u) ^ (Te4[(c >> 8) & 0xFF] & 0x0000FF00u) ^
           (Te4[d & 0xFF] & 0x000000FFu) ^ k;
  };
  vPut(ciphertext, last(s0, s1, s2, s3, rk[0]));
  vPut(ciphertext + 4, last(s1, s2, s3, s0, rk[1]));
  vPut(ciphertext + 8, last(s2, s3, s0, s1, rk[2]));
  vPut(ciphertext + 12, last(s3, s0, s1, s2, rk[3]));
}

void U_AES_vDecrypt(const U32* rk, int nrounds, const U8 ciphertext[16], U8 plaintext[16]) {
  U32 s0 = u32Get(ciphertext) ^ rk[0];
  U32 s1 = u32Get(ciphertext + 4) ^ rk[1];
  U32 s2 = u32Get(ciphertext + 8) ^ rk[2];
  U32 s3 = u32Get(ciphertext + 12) ^ rk[3];
  for (int r = 1; r < nrounds; ++r) {
    rk += 4;
    const U32 t0 = Td0[s0 >> 24] ^ Td1[(s3 >> 16) & 0xFF] ^ Td2[(s2 >> 8) & 0xFF] ^ Td3[s1 & 0xFF] ^ rk[0];
    const U32 t1 = Td0[s1 >> 24] ^ Td1[(s0 >> 16) & 0xFF] ^ Td2[(s3 >> 8) & 0xFF] ^ Td3[s2 & 0xFF] ^ rk[1];
    const U32 t2 = Td0[s2 >> 24] ^ Td1[(s1 >> 16) & 0xFF] ^ Td2[(s0 >> 8) & 0xFF] ^ Td3[s3 & 0xFF] ^ rk[2];
    const U32 t3 = Td0[s3 >> 24] ^ Td1[(s2 >> 16) & 0xFF] ^ Td2[(s1 >> 8) & 0xFF] ^ Td3[s0 & 0xFF] ^ rk[3];
    s0 = t0;
    s1 = t1;
    s2 = t2;
    s3 = t3;
  }
  rk += 4;
  auto last = [](U32 a, U32 b, U32 c, U32 d, U32 k) {
    return (Td4[a >> 24] & 0xFF000000u) ^ (Td4[(b >> 16) & 0xFF] & 0x00FF0000u) ^ (Td4[(c >> 8) & 0xFF] & 0x0000FF00u) ^
           (Td4[d & 0xFF] & 0x000000FFu) ^ k;
  };
  vPut(plaintext, last(s0, s3, s2, s1, rk[0]));
  vPut(plaintext + 4, last(s1, s0, s3, s2, rk[1]));
  vPut(plaintext + 8, last(s2, s1, s0, s3, rk[2]));
  vPut(plaintext + 12, last(s3, s2, s1, s0, rk[3]));
}
