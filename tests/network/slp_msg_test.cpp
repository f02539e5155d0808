// Service location messages: a request laid out byte by byte as the protocol
// defines it, every kind written and read back, damaged datagrams refused,
// and the texts the agents compare (types, filters, attribute values) as
// tables.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "network/u_slp_msg.h"

namespace {

SLP_TEXT T(const char* pc) { return SLP_TEXT{pc, static_cast<U16>(strlen(pc))}; }
std::string S(SLP_TEXT s) { return s.pc != nullptr ? std::string(s.pc, s.u16Length) : std::string(); }

std::vector<U8> Encode(const SLP_MESSAGE& m) {
  std::vector<U8> v(SLP_MAX_DATAGRAM);
  v.resize(U_SLP_u32Encode(&m, v.data(), static_cast<U32>(v.size())));
  return v;
}

TEST(SlpWire, ServiceRequestByteByByte) {
  SLP_MESSAGE m{};
  m.header = {SLP_SRVRQST, SLP_FLAG_MCAST, 0x1234, T("en"), 0};
  m.sServiceType = T("service:gpsStream.varnel");
  m.sScopes = T("DEFAULT");
  m.sPredicate = T("(unitState=Normal)");
  const std::vector<U8> v = Encode(m);
  std::vector<U8> want = {2, 1, 0, 0, 0, 0x20, 0, 0, 0, 0, 0x12, 0x34, 0, 2, 'e', 'n', 0, 0, 0, 24};
  for (char c : std::string("service:gpsStream.varnel")) want.push_back(static_cast<U8>(c));
  want.insert(want.end(), {0, 7, 'D', 'E', 'F', 'A', 'U', 'L', 'T', 0, 18});
  for (char c : std::string("(unitState=Normal)")) want.push_back(static_cast<U8>(c));
  want.insert(want.end(), {0, 0});
  want[4] = static_cast<U8>(want.size());
  EXPECT_EQ(v, want);
}

TEST(SlpWire, EveryKindWrittenAndReadBack) {
  std::vector<SLP_MESSAGE> aMessages;
  SLP_MESSAGE m{};
  m.header = {SLP_SRVRQST, SLP_FLAG_MCAST, 1, T("en"), 0};
  m.sPrList = T("10.9.1.2");
  m.sServiceType = T("service:client.varnel");
  m.sScopes = T("DEFAULT");
  m.sPredicate = T("(&(instance=base)(address=10.9.1.1))");
  aMessages.push_back(m);
  m = {};
  m.header = {SLP_SRVRPLY, 0, 2, T("en"), 0};
  m.u32Urls = 2;
  m.asUrls[0] = {65535, T("service:client.varnel://10.9.1.1:50560/base")};
  m.asUrls[1] = {300, T("service:client.varnel://10.9.1.2:50560/NULL")};
  aMessages.push_back(m);
  m = {};
  m.header = {SLP_SRVREG, SLP_FLAG_FRESH, 3, T("en"), 0};
  m.sEntry = {65535, T("service:gpsStream.varnel://10.9.1.1:50688/NULL")};
  m.sServiceType = T("service:gpsStream.varnel");
  m.sScopes = T("DEFAULT");
  m.sAttributes = T("(service=gpsStream),(instance=NULL),(address=10.9.1.1),(port=50688),");
  aMessages.push_back(m);
  m = {};
  m.header = {SLP_SRVDEREG, 0, 4, T("en"), 0};
  m.sScopes = T("DEFAULT");
  m.sEntry = {0, T("service:gpsStream.varnel://10.9.1.1:50688/NULL")};
  aMessages.push_back(m);
  m = {};
  m.header = {SLP_SRVACK, 0, 5, T("en"), 0};
  m.u16Error = SLP_WIRE_INVALID_REGISTRATION;
  aMessages.push_back(m);
  m = {};
  m.header = {SLP_ATTRRQST, 0, 6, T("en"), 0};
  m.sUrl = T("service:client.varnel://10.9.1.1:50560/base");
  m.sScopes = T("DEFAULT");
  m.sTags = T("unitname,port");
  aMessages.push_back(m);
  m = {};
  m.header = {SLP_ATTRRPLY, 0, 7, T("en"), 0};
  m.sAttributes = T("(unitname=Helm),(port=50560)");
  aMessages.push_back(m);
  m = {};
  m.header = {SLP_SRVTYPERQST, SLP_FLAG_MCAST, 8, T("en"), 0};
  m.sServiceType = T("varnel");
  m.sScopes = T("DEFAULT");
  aMessages.push_back(m);
  m.header.u16Xid = 9;
  m.bAllAuthorities = TRUE;
  m.sServiceType = {};
  aMessages.push_back(m);
  m = {};
  m.header = {SLP_SRVTYPERPLY, 0, 10, T("en"), 0};
  m.sTypes = T("service:client.varnel,service:gpsStream.varnel");
  aMessages.push_back(m);
  for (const SLP_MESSAGE& w : aMessages) {
    SCOPED_TRACE(static_cast<int>(w.header.u16Xid));
    const std::vector<U8> v = Encode(w);
    ASSERT_FALSE(v.empty());
    SLP_MESSAGE r{};
    ASSERT_EQ(U_SLP_eDecode(v.data(), static_cast<U32>(v.size()), &r), SLP_CHECK_OK);
    EXPECT_EQ(r.header.u8Function, w.header.u8Function);
    EXPECT_EQ(r.header.u16Flags, w.header.u16Flags);
    EXPECT_EQ(r.header.u16Xid, w.header.u16Xid);
    EXPECT_EQ(r.header.u32Length, v.size());
    EXPECT_EQ(S(r.header.sLanguage), "en");
    EXPECT_EQ(r.u16Error, w.u16Error);
    EXPECT_EQ(S(r.sPrList), S(w.sPrList));
    EXPECT_EQ(S(r.sServiceType), S(w.sServiceType));
    EXPECT_EQ(r.bAllAuthorities, w.bAllAuthorities);
    EXPECT_EQ(S(r.sScopes), S(w.sScopes));
    EXPECT_EQ(S(r.sPredicate), S(w.sPredicate));
    EXPECT_EQ(S(r.sUrl), S(w.sUrl));
    EXPECT_EQ(S(r.sTags), S(w.sTags));
    EXPECT_EQ(S(r.sAttributes), S(w.sAttributes));
    EXPECT_EQ(S(r.sTypes), S(w.sTypes));
    EXPECT_EQ(S(r.sEntry.sUrl), S(w.sEntry.sUrl));
    EXPECT_EQ(r.sEntry.u16Lifetime, w.sEntry.u16Lifetime);
    ASSERT_EQ(r.u32Urls, w.u32Urls);
    for (U32 i = 0; i < r.u32Urls; ++i) {
      EXPECT_EQ(S(r.asUrls[i].sUrl), S(w.asUrls[i].sUrl));
      EXPECT_EQ(r.asUrls[i].u16Lifetime, w.asUrls[i].u16Lifetime);
    }
  }
}

TEST(SlpWire, DamagedDatagramsRefused) {
  SLP_MESSAGE m{};
  m.header = {SLP_SRVRQST, 0, 1, T("en"), 0};
  m.sServiceType = T("service:client.varnel");
  m.sScopes = T("DEFAULT");
  const std::vector<U8> good = Encode(m);
  ASSERT_FALSE(good.empty());
  struct CASE {
    const char* pcWhat;
    std::vector<U8> v;
    SLP_CHECK e;
  };
  std::vector<CASE> aCases;
  aCases.push_back({"shorter than a header", std::vector<U8>(good.begin(), good.begin() + 10), SLP_CHECK_SHORT});
  std::vector<U8> v = good;
  v[0] = 1;
  aCases.push_back({"version 1", v, SLP_CHECK_VERSION});
  v = good;
  v.push_back(0);
  aCases.push_back({"a datagram longer than its stated length", v, SLP_CHECK_LENGTH});
  v = good;
  v[19] = 200;  // the service type's length
  aCases.push_back({"a field longer than the datagram", v, SLP_CHECK_SHORT});
  v = good;
  v[1] = 12;
  aCases.push_back({"an unknown function", v, SLP_CHECK_FUNCTION});
  v = good;
  v[9] = 3;
  aCases.push_back({"an extension inside the header", v, SLP_CHECK_EXTENSION});
  v = good;
  v[12] = 0x40;
  aCases.push_back({"a language tag past the end", v, SLP_CHECK_SHORT});
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    SLP_MESSAGE r{};
    EXPECT_EQ(U_SLP_eDecode(c.v.data(), static_cast<U32>(c.v.size()), &r), c.e);
  }
  // A reply that states more URL entries than it holds.
  SLP_MESSAGE rp{};
  rp.header = {SLP_SRVRPLY, 0, 2, T("en"), 0};
  rp.u32Urls = 1;
  rp.asUrls[0] = {10, T("service:client.varnel://10.9.1.1:1/x")};
  v = Encode(rp);
  v[19] = 2;  // the count of URL entries
  SLP_MESSAGE r{};
  EXPECT_EQ(U_SLP_eDecode(v.data(), static_cast<U32>(v.size()), &r), SLP_CHECK_SHORT);
  // A message too long for the buffer is not written at all.
  U8 au8[20];
  EXPECT_EQ(U_SLP_u32Encode(&m, au8, sizeof au8), 0u);
}

TEST(SlpTexts, TypesAsTable) {
  const struct {
    const char* pcAsked;
    const char* pcConcrete;
    bool bMatch;
  } aCases[] = {
      {"service:client.varnel", "service:client.varnel", true},
      {"service:client.varnel", "service:CLIENT.varnel://10.9.1.1:50560/base", true},
      {"service:ethhost.varnel", "service:ethhost.varnel:0001:x://10.9.1.1:50001/NULL", true},
      {"service:ethhost.varnel", "service:ethhostx.varnel", false},
      {"service:client.varnel", "service:client", false},
      {"service:client.varnel:0001", "service:client.varnel", false},
      {"", "service:client.varnel", false},
      {"client.varnel", "service:client.varnel://10.9.1.1:50560/base", true},
      {"service:MyServiceA.varnel", "MyServiceA.varnel", true},
      {"service:", "service:client.varnel", false},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(std::string(c.pcAsked) + " / " + c.pcConcrete);
    EXPECT_EQ(U_SLP_bTypeMatches(T(c.pcAsked), c.pcConcrete) != FALSE, c.bMatch);
  }
}

TEST(SlpTexts, FiltersAsTable) {
  const char* pcAttributes =
      "(service=client),(instance=base),(address=10.9.1.1),(port=50560),(unitname=Mast\\2C Fore),(unitState=Normal)";
  const struct {
    const char* pcPredicate;
    bool bMatch;
  } aCases[] = {
      {"", true},
      {"(instance=base)", true},
      {"(instance=aux)", false},
      {"(&(instance=base)(address=10.9.1.1))", true},
      {"(&(instance=base)(address=10.9.1.2))", false},
      {"(&(instance=base)(unitState=normal))", true},
      {"(unitname=Mast\\2C Fore)", true},
      {"(unitname=Mast*)", true},
      {"(missing=1)", false},
      {"(&)", false},
      {"(instance=base", false},
      {"(|(instance=base)(instance=aux))", false},
      {"(instance=base)(port=50560)", false},
      {"(&(instance=base)(port=50560)", false},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pcPredicate);
    EXPECT_EQ(U_SLP_bFilterMatches(T(c.pcPredicate), pcAttributes) != FALSE, c.bMatch);
  }
}

TEST(SlpTexts, AttributeValuesAsTable) {
  const char* pcList = "(service=client),(unitname=Mast\\2C Fore),(queue=NAVQ),keyword,(empty=)";
  const struct {
    const char* pcTag;
    U32 u32Out;
    bool bFound;
    const char* pcValue;
  } aCases[] = {
      {"service", 32, true, "client"},  {"UNITNAME", 32, true, "Mast, Fore"}, {"queue", 32, true, "NAVQ"},
      {"empty", 32, true, ""},          {"keyword", 32, false, ""},           {"missing", 32, false, ""},
      {"unitname", 10, false, ""},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pcTag);
    char ac[32] = {};
    EXPECT_EQ(U_SLP_bAttributeValue(pcList, c.pcTag, ac, c.u32Out) != FALSE, c.bFound);
    if (c.bFound) {
      EXPECT_STREQ(ac, c.pcValue);
    }
  }
}

TEST(SlpTexts, BrokenEscapesAsTable) {
  const char* apcLists[] = {"(unitname=broken\\2", "(unitname=bad\\zz)", "(unitname=cut\\4)"};
  for (const char* pc : apcLists) {
    SCOPED_TRACE(pc);
    char ac[128];
    EXPECT_FALSE(U_SLP_bAttributeValue(pc, "unitname", ac, sizeof ac));
  }
}

TEST(SlpTexts, SelectedAttributesAsTable) {
  const char* pcList = "(service=client),(unitname=Mast\\2C Fore),(queue=NAVQ),keyword,(empty=)";
  const struct {
    const char* pcTags;
    U32 u32Out;
    bool bFits;
    const char* pcSelected;
  } aCases[] = {
      {"queue,service", 128, true, "(service=client),(queue=NAVQ)"},
      {"UNITNAME", 128, true, "(unitname=Mast\\2C Fore)"},
      {"keyword,missing", 128, true, "keyword"},
      {"", 128, true, pcList},
      {"", 20, false, ""},
      {"missing", 1, true, ""},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(std::string(c.pcTags) + " in " + std::to_string(c.u32Out));
    char ac[128] = {};
    EXPECT_EQ(U_SLP_bSelectAttributes(pcList, T(c.pcTags), ac, c.u32Out) != FALSE, c.bFits);
    if (c.bFits) {
      EXPECT_STREQ(ac, c.pcSelected);
    }
  }
}

}  // namespace
