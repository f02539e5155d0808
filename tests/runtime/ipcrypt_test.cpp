// Link cipher: sizes of encrypted bodies, the session block's advance, refusal
// of malformed lengths, and the chaining checked against `openssl enc`.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "runtime/h_memory.h"
#include "runtime/u_ipcrypt.h"
#include "test_support.h"

namespace {

const U8 s_au8DataKey[16] = {0x00, 0x11, 0x22, 0x33, 0x44, 0x55, 0x66, 0x77,
                             0x88, 0x99, 0xAA, 0xBB, 0xCC, 0xDD, 0xEE, 0xFF};
const U8 s_au8Session[16] = {0xFE, 0xFF, 0xFF, 0xFF, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12};

std::string Hex(const U8* p, size_t n) {
  std::string s;
  char b[3];
  for (size_t i = 0; i < n; ++i) {
    snprintf(b, sizeof b, "%02x", p[i]);
    s += b;
  }
  return s;
}

// Runs `openssl enc` over the bytes and returns its output.
std::vector<U8> OpensslEnc(const std::string& sArgs, const std::vector<U8>& in) {
  const std::string sDir = TEST_sTempDir();
  const std::string sIn = sDir + "/in", sOut = sDir + "/out";
  FILE* f = fopen(sIn.c_str(), "wb");
  fwrite(in.data(), 1, in.size(), f);
  fclose(f);
  const std::string sCmd = "openssl enc " + sArgs + " -nopad -in " + sIn + " -out " + sOut + " 2>/dev/null";
  EXPECT_EQ(system(sCmd.c_str()), 0) << sCmd;
  std::vector<U8> out(4096);
  f = fopen(sOut.c_str(), "rb");
  if (!f) return {};
  out.resize(fread(out.data(), 1, out.size(), f));
  fclose(f);
  return out;
}

// Payload of a chosen encoded length (opaque bytes).
template <int N>
struct alignas(4) BYTES {
  U8 a[N];
};

template <int N>
struct CIPHER {
  G_DATA_TYPE payload = DATATYPE_Opaque("payload", N);
  const G_DATA_TYPE* list[2] = {&payload, nullptr};
  G_DATA_TYPE cipher = {"cipher", G_DF_CUSTOM, G_DU_NONE, 0, nullptr, nullptr, -1, 4,
                        U_IPCRYPT_nGmsgSerializer, U_IPCRYPT_nGmsgDeserializer, U_IPCRYPT_nGmsgLength,
                        U_IPCRYPT_nGmsgDeallocator, U_IPCRYPT_nGmsgAlignment, nullptr, nullptr, nullptr, list};
};

template <int N>
std::vector<U8> EncodeBytes(CIPHER<N>& c, const BYTES<N>& b) {
  void* pv = nullptr;
  int nRemaining = 0, nSize = 0;
  const int n = c.cipher.pfSerialize(const_cast<BYTES<N>*>(&b), &pv, &nRemaining, &nSize, &c.cipher);
  EXPECT_GT(n, 0);
  if (n <= 0) return {};
  std::vector<U8> v(static_cast<U8*>(pv), static_cast<U8*>(pv) + n);
  H_MEMORY_vFree(pv);
  return v;
}

class IpcryptTest : public ::testing::Test {
 protected:
  void SetUp() override {
    U_IPCRYPT_vSetDataKey(s_au8DataKey);
    U_IPCRYPT_vSetIVector(s_au8Session);
  }
};

}  // namespace

TEST_F(IpcryptTest, BodySizesAndRoundTrip) {
  CIPHER<14> c14;
  CIPHER<15> c15;
  BYTES<14> b14;
  for (int i = 0; i < 14; ++i) b14.a[i] = static_cast<U8>(i * 3);
  BYTES<15> b15{};
  EXPECT_EQ(EncodeBytes(c14, b14).size(), 32u);
  EXPECT_EQ(EncodeBytes(c15, b15).size(), 48u);

  std::vector<U8> enc = EncodeBytes(c14, b14);
  void* pv = nullptr;
  int nRemaining = static_cast<int>(enc.size()), nSize = 0;
  ASSERT_EQ(c14.cipher.pfDeserialize(&pv, enc.data(), &nRemaining, &nSize, &c14.cipher), 32);
  EXPECT_EQ(memcmp(pv, b14.a, 14), 0);
  EXPECT_EQ(c14.cipher.pfDeallocate(pv, TRUE, &c14.cipher), 0);
}

TEST_F(IpcryptTest, SessionBlockAdvancesBetweenBodies) {
  CIPHER<14> c;
  BYTES<14> b{};
  const std::vector<U8> first = EncodeBytes(c, b);
  const std::vector<U8> second = EncodeBytes(c, b);
  ASSERT_EQ(first.size(), second.size());
  for (size_t k = 0; k < first.size(); k += 16)
    EXPECT_NE(memcmp(first.data() + k, second.data() + k, 16), 0) << "block " << k / 16;
}

TEST_F(IpcryptTest, MalformedLengthsRefusedBeforeDecryption) {
  CIPHER<14> c;
  for (size_t n : {16u, 40u, 0u}) {
    std::vector<U8> v(n, 0x5A);
    const std::vector<U8> before = v;
    void* pv = nullptr;
    int nRemaining = static_cast<int>(n), nSize = 0;
    EXPECT_EQ(c.cipher.pfDeserialize(&pv, v.data(), &nRemaining, &nSize, &c.cipher), -1) << n;
    EXPECT_EQ(v, before) << "decrypted anyway";
  }
  // A length field beyond the body is refused after decryption.
  BYTES<14> b{};
  std::vector<U8> enc = EncodeBytes(c, b);
  std::vector<U8> plain = OpensslEnc("-d -aes-128-cbc -K " + Hex(s_au8DataKey, 16) + " -iv " + std::string(32, '0'), enc);
  ASSERT_EQ(plain.size(), 32u);
  plain[16] = 0xFF;
  plain[17] = 0x00;
  std::vector<U8> bad = OpensslEnc("-aes-128-cbc -K " + Hex(s_au8DataKey, 16) + " -iv " + std::string(32, '0'), plain);
  void* pv = nullptr;
  int nRemaining = 32, nSize = 0;
  EXPECT_EQ(c.cipher.pfDeserialize(&pv, bad.data(), &nRemaining, &nSize, &c.cipher), -1);
  EXPECT_EQ(pv, nullptr);
}

TEST_F(IpcryptTest, ChainingMatchesOpenssl) {
  CIPHER<20> c;
  BYTES<20> b;
  for (int i = 0; i < 20; ++i) b.a[i] = static_cast<U8>(0xA0 + i);
  const std::vector<U8> enc = EncodeBytes(c, b);
  ASSERT_EQ(enc.size(), 48u);
  const std::vector<U8> plain =
      OpensslEnc("-d -aes-128-cbc -K " + Hex(s_au8DataKey, 16) + " -iv " + std::string(32, '0'), enc);
  ASSERT_EQ(plain.size(), 48u);
  // Session block advanced by 11 (0xFFFFFFFE + 11 wraps to 9).
  U8 au8Advanced[16];
  memcpy(au8Advanced, s_au8Session, 16);
  au8Advanced[0] = 9;
  au8Advanced[1] = au8Advanced[2] = au8Advanced[3] = 0;
  EXPECT_EQ(memcmp(plain.data(), au8Advanced, 16), 0);
  EXPECT_EQ(plain[16], 20);
  EXPECT_EQ(plain[17], 0);
  EXPECT_EQ(memcmp(plain.data() + 18, b.a, 20), 0);
  // Filler: the old session block at the same positions of the last block.
  EXPECT_EQ(memcmp(plain.data() + 38, s_au8Session + 6, 10), 0);

  // The authentication block: AES-256 CBC of the 48 bytes from a zero vector.
  U8 au8AuthKey[32];
  for (int i = 0; i < 32; ++i) au8AuthKey[i] = static_cast<U8>(255 - i);
  U_IPCRYPT_vInitKey(au8AuthKey);
  IPCRYPT_AUTH auth;
  for (int i = 0; i < 16; ++i) {
    auth.au8Random[i] = static_cast<U8>(i);
    auth.au8Key[i] = static_cast<U8>(0x40 + i);
    auth.au8Chal[i] = static_cast<U8>(0x80 + i);
  }
  std::vector<U8> clear(reinterpret_cast<U8*>(&auth), reinterpret_cast<U8*>(&auth) + 48);
  const std::vector<U8> expected = OpensslEnc("-aes-256-cbc -K " + Hex(au8AuthKey, 32) + " -iv " + std::string(32, '0'), clear);
  IPCRYPT_AUTH copy = auth;
  U_IPCRYPT_vEncryptAuth(&copy);
  EXPECT_EQ(std::vector<U8>(reinterpret_cast<U8*>(&copy), reinterpret_cast<U8*>(&copy) + 48), expected);
  U_IPCRYPT_vDecryptAuth(&copy);
  EXPECT_EQ(memcmp(&copy, &auth, 48), 0);

  // The response is one AES-128 encryption of the challenge with the data key.
  U8 au8Resp[16];
  U_IPCRYPT_vCalculateResponse(au8Resp, auth.au8Chal);
  const std::vector<U8> ecb =
      OpensslEnc("-aes-128-ecb -K " + Hex(s_au8DataKey, 16), std::vector<U8>(auth.au8Chal, auth.au8Chal + 16));
  EXPECT_EQ(std::vector<U8>(au8Resp, au8Resp + 16), ecb);
}

TEST_F(IpcryptTest, CommandBodyRoundTrip) {
  PIVORA_COMMAND cmd{56, 7, 0xDEADBEEF};
  void* pv = nullptr;
  int nRemaining = 0, nSize = 0;
  const int n = DT_PIVORA_COMMAND.pfSerialize(&cmd, &pv, &nRemaining, &nSize, &DT_PIVORA_COMMAND);
  ASSERT_EQ(n, 48);  // 16-byte payload + 18, rounded up to blocks
  void* pvOut = nullptr;
  nRemaining = n;
  nSize = 0;
  ASSERT_EQ(DT_PIVORA_COMMAND.pfDeserialize(&pvOut, pv, &nRemaining, &nSize, &DT_PIVORA_COMMAND), 48);
  const PIVORA_COMMAND* p = static_cast<PIVORA_COMMAND*>(pvOut);
  EXPECT_EQ(p->u32Command, 56u);
  EXPECT_EQ(p->u32Param2, 0xDEADBEEFu);
  (void)DT_PIVORA_COMMAND.pfDeallocate(pvOut, TRUE, &DT_PIVORA_COMMAND);
  H_MEMORY_vFree(pv);
}
