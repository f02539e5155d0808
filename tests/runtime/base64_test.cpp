// Base64 against the RFC 4648 test vectors, padding and the validity check.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "runtime/base64.h"

namespace {

std::string sEncode(const std::string& s) {
  char* pc = BASE64_pcEncode(reinterpret_cast<const U8*>(s.data()), static_cast<int>(s.size()));
  if (pc == nullptr) return "<null>";
  std::string out(pc);
  free(pc);
  return out;
}

std::string sDecode(const char* pcText) {
  int n = -1;
  U8* pu8 = BASE64_pu8Decode(pcText, &n);
  EXPECT_NE(pu8, nullptr);
  std::string out(reinterpret_cast<const char*>(pu8), static_cast<size_t>(n));
  free(pu8);
  return out;
}

struct VECTOR {
  const char* pcPlain;
  const char* pcCoded;
};
// RFC 4648 section 10: every input length modulo 3.
constexpr VECTOR s_aVectors[] = {
    {"f", "Zg=="}, {"fo", "Zm8="}, {"foo", "Zm9v"}, {"foob", "Zm9vYg=="}, {"fooba", "Zm9vYmE="}, {"foobar", "Zm9vYmFy"},
};

}  // namespace

TEST(Base64, MatchesRfc4648Vectors) {
  for (const VECTOR& v : s_aVectors) {
    EXPECT_EQ(sEncode(v.pcPlain), v.pcCoded);
    EXPECT_EQ(sDecode(v.pcCoded), v.pcPlain);
    EXPECT_TRUE(BASE64_bIsBase64(v.pcCoded)) << v.pcCoded;
  }
}

TEST(Base64, EncodesEveryByteValueAndDecodesItBack) {
  std::string all;
  for (int i = 0; i < 256; ++i) all += static_cast<char>(i);
  const std::string coded = sEncode(all);
  EXPECT_EQ(coded.size(), (256 + 2) / 3 * 4);
  EXPECT_EQ(coded.substr(0, 8), "AAECAwQF");
  // FC FD FE, then FF alone in the padded final group.
  EXPECT_EQ(coded.substr(coded.size() - 8), "/P3+/w==");
  EXPECT_EQ(sDecode(coded.c_str()), all);
}

TEST(Base64, EmptyAndNullInputs) {
  EXPECT_EQ(BASE64_pcEncode(nullptr, 3), nullptr);
  const U8 au8[1] = {0};
  EXPECT_EQ(BASE64_pcEncode(au8, 0), nullptr);
  EXPECT_EQ(sDecode(""), "");
  int n = 7;
  EXPECT_EQ(BASE64_pu8Decode(nullptr, &n), nullptr);
  EXPECT_EQ(n, 0);
  EXPECT_TRUE(BASE64_bIsBase64(""));
  EXPECT_FALSE(BASE64_bIsBase64(nullptr));
}

TEST(Base64, ShortFinalGroupsCountOnlyTheirBytes) {
  // A missing or "=" second character yields nothing from the group.
  EXPECT_EQ(sDecode("Zm9vY"), "foo");
  EXPECT_EQ(sDecode("Zm9vYg"), "foob");
  EXPECT_EQ(sDecode("Zm9vYmE"), "fooba");
  EXPECT_EQ(sDecode("Zm9v===="), "foo");
}

TEST(Base64, ValidityCheck) {
  struct CASE {
    const char* pcText;
    bool bValid;
  };
  const CASE aCases[] = {
      {"Zm9vYmFy", true}, {"Zm8=", true},  {"Zg==", true},   {"Zm9", false},   {"Zm9vY", false},
      {"Zm 9", false},    {"Zm9*", false}, {"=m9v", false},  {"Z=9v", true},   {"Zm9vYmE-", false},
      {"+/+/", true},     {"Zm9\n", false},
  };
  for (const CASE& c : aCases) EXPECT_EQ(BASE64_bIsBase64(c.pcText), c.bValid ? TRUE : FALSE) << c.pcText;
}
