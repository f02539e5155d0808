// Service location messages read back by an independent decoder: every kind
// the unit's agents write goes into a capture file (Ethernet, IPv4, UDP port
// 427), Debian's tshark decodes it, and each frame must show the function,
// XID, URL, predicate and attributes that were written, and never the
// malformed-packet mark. Skipped where tshark is not installed.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "network/u_slp_agent.h"
#include "network/u_slp_msg.h"
#include "test_support.h"

namespace {

constexpr const char* TSHARK = "/usr/bin/tshark";

SLP_TEXT T(const char* pc) { return SLP_TEXT{pc, static_cast<U16>(strlen(pc))}; }

void Put16(std::vector<U8>* p, U32 u) {
  p->push_back(static_cast<U8>(u >> 8));
  p->push_back(static_cast<U8>(u));
}
void PutLe32(std::vector<U8>* p, U32 u) {
  for (int i = 0; i < 4; ++i) p->push_back(static_cast<U8>(u >> (8 * i)));
}

// One Ethernet frame carrying the datagram from 10.9.1.2 to 10.9.1.1, both ports 427.
std::vector<U8> Frame(const std::vector<U8>& d) {
  std::vector<U8> f = {0x02, 0, 0, 0, 0, 1, 0x02, 0, 0, 0, 0, 2, 0x08, 0x00};
  const U32 u32Ip = 20 + 8 + static_cast<U32>(d.size());
  const size_t at = f.size();
  f.insert(f.end(), {0x45, 0});
  Put16(&f, u32Ip);
  f.insert(f.end(), {0, 0, 0x40, 0, 64, 17, 0, 0, 10, 9, 1, 2, 10, 9, 1, 1});
  U32 u32Sum = 0;
  for (size_t i = at; i < at + 20; i += 2) u32Sum += static_cast<U32>(f[i] << 8 | f[i + 1]);
  while (u32Sum >> 16) u32Sum = (u32Sum & 0xFFFF) + (u32Sum >> 16);
  f[at + 10] = static_cast<U8>(~u32Sum >> 8);
  f[at + 11] = static_cast<U8>(~u32Sum);
  Put16(&f, SLP_PORT);
  Put16(&f, SLP_PORT);
  Put16(&f, 8 + static_cast<U32>(d.size()));
  Put16(&f, 0);  // no UDP checksum
  f.insert(f.end(), d.begin(), d.end());
  return f;
}

// A capture file (classic pcap, Ethernet) holding one frame per datagram.
bool bWriteCapture(const std::string& sPath, const std::vector<std::vector<U8>>& aDatagrams) {
  std::vector<U8> v;
  PutLe32(&v, 0xA1B2C3D4);
  v.insert(v.end(), {2, 0, 4, 0});  // version 2.4
  PutLe32(&v, 0);
  PutLe32(&v, 0);
  PutLe32(&v, 65535);
  PutLe32(&v, 1);  // Ethernet
  U32 u32Second = 1;
  for (const std::vector<U8>& d : aDatagrams) {
    const std::vector<U8> f = Frame(d);
    PutLe32(&v, u32Second++);
    PutLe32(&v, 0);
    PutLe32(&v, static_cast<U32>(f.size()));
    PutLe32(&v, static_cast<U32>(f.size()));
    v.insert(v.end(), f.begin(), f.end());
  }
  FILE* p = fopen(sPath.c_str(), "wb");
  if (p == nullptr) return false;
  const bool bOk = fwrite(v.data(), 1, v.size(), p) == v.size();
  return fclose(p) == 0 && bOk;
}

// tshark's detailed decoding of every frame of the file, one text per frame.
std::vector<std::string> Decoded(const std::string& sPath) {
  std::string s;
  if (FILE* p = popen(("timeout -s KILL 60 " + std::string(TSHARK) + " -n -r " + sPath + " -V 2>&1").c_str(), "r")) {
    char ac[4096];
    size_t n;
    while ((n = fread(ac, 1, sizeof ac, p)) > 0) s.append(ac, n);
    (void)pclose(p);
  }
  std::vector<std::string> a;
  size_t at = s.find("Frame 1:");
  while (at != std::string::npos) {
    const size_t next = s.find("\nFrame ", at + 1);
    a.push_back(s.substr(at, next == std::string::npos ? std::string::npos : next - at));
    at = next == std::string::npos ? next : next + 1;
  }
  return a;
}

struct CASE {
  SLP_MESSAGE m;
  const char* pcFunction;            // as tshark names it
  std::vector<std::string> asShown;  // lines the decoding must hold
};

SLP_MESSAGE Msg(U8 u8Function, U16 u16Flags, U16 u16Xid) {
  SLP_MESSAGE m{};
  m.header = {u8Function, u16Flags, u16Xid, T("en"), 0};
  return m;
}

std::vector<CASE> Cases() {
  std::vector<CASE> a;
  SLP_MESSAGE m = Msg(SLP_SRVRQST, SLP_FLAG_MCAST, 0x1101);
  m.sPrList = T("10.9.1.3");
  m.sServiceType = T("service:client.varnel");
  m.sScopes = T("DEFAULT");
  m.sPredicate = T("(&(instance=base)(address=10.9.1.1)(unitState=Normal))");
  a.push_back(
      {m,
       "Service Request (1)",
       {"Service Type List: service:client.varnel", "Scope List: DEFAULT",
        "Predicate: (&(instance=base)(address=10.9.1.1)(unitState=Normal))", "Previous Response List: 10.9.1.3"}});
  m = Msg(SLP_SRVRPLY, 0, 0x1101);
  m.u32Urls = 2;
  m.asUrls[0] = {65535, T("service:client.varnel://10.9.1.1:50560/base")};
  m.asUrls[1] = {65535, T("service:gpsStream.varnel://10.9.1.1:50688/NULL")};
  a.push_back({m,
               "Service Reply (2)",
               {"URL: service:client.varnel://10.9.1.1:50560/base",
                "URL: service:gpsStream.varnel://10.9.1.1:50688/NULL", "Error Code: No Error (0)"}});
  m = Msg(SLP_SRVREG, SLP_FLAG_FRESH, 0x1103);
  m.sEntry = {65535, T("service:MyServiceA.varnel://10.9.1.1:50000/NULL")};
  m.sServiceType = T("service:MyServiceA.varnel");
  m.sScopes = T("DEFAULT");
  m.sAttributes = T("(service=MyServiceA),(instance=NULL),(address=10.9.1.1),(port=50000),(Option=1)");
  a.push_back({m,
               "Service Registration (3)",
               {"URL: service:MyServiceA.varnel://10.9.1.1:50000/NULL",
                "Attribute List: (service=MyServiceA),(instance=NULL),(address=10.9.1.1),(port=50000),(Option=1)"}});
  m = Msg(SLP_SRVDEREG, 0, 0x1104);
  m.sScopes = T("DEFAULT");
  m.sEntry = {0, T("service:MyServiceA.varnel://10.9.1.1:50000/NULL")};
  a.push_back({m, "Service Deregister (4)", {"URL: service:MyServiceA.varnel://10.9.1.1:50000/NULL"}});
  m = Msg(SLP_SRVACK, 0, 0x1104);
  a.push_back({m, "Service Acknowledge (5)", {"Error Code: No Error (0)"}});
  m = Msg(SLP_ATTRRQST, 0, 0x1106);
  m.sUrl = T("service:client.varnel://10.9.1.1:50560/base");
  m.sScopes = T("DEFAULT");
  m.sTags = T("queue,unitname");
  a.push_back({m,
               "Attribute Request (6)",
               {"Service URL: service:client.varnel://10.9.1.1:50560/base", "Tag List: queue,unitname"}});
  m = Msg(SLP_ATTRRPLY, 0, 0x1106);
  m.sAttributes = T("(queue=NAVQ),(unitname=Mast\\2C Fore)");
  a.push_back({m, "Attribute Reply (7)", {"Attribute List: (queue=NAVQ),(unitname=Mast\\2C Fore)"}});
  m = Msg(SLP_SRVTYPERQST, SLP_FLAG_MCAST, 0x1109);
  m.sServiceType = T("varnel");
  m.sScopes = T("DEFAULT");
  a.push_back({m, "Service Type Request (9)", {"Naming Authority List: varnel", "Scope List: DEFAULT"}});
  m = Msg(SLP_SRVTYPERPLY, 0, 0x1109);
  m.sTypes = T("service:MyServiceA.varnel,service:MyServiceB.varnel");
  a.push_back(
      {m, "Service Type Reply (10)", {"Service Type List: service:MyServiceA.varnel,service:MyServiceB.varnel"}});
  return a;
}

TEST(SlpTshark, EveryKindDecodesAsWritten) {
  if (access(TSHARK, X_OK) != 0) GTEST_SKIP() << "tshark is not installed (tools/install-deps)";
  std::vector<CASE> aCases = Cases();
  std::vector<std::vector<U8>> aDatagrams;
  for (const CASE& c : aCases) {
    std::vector<U8> v(SLP_MAX_DATAGRAM);
    v.resize(U_SLP_u32Encode(&c.m, v.data(), static_cast<U32>(v.size())));
    ASSERT_FALSE(v.empty()) << c.pcFunction;
    aDatagrams.push_back(v);
  }
  // And the service agent's own answers to requests of each kind.
  ASSERT_EQ(U_SLP_AGENT_u16Register("service:MyServiceB.varnel://10.9.1.1:50001/NULL", 65535,
                                    "(service=MyServiceB),(instance=NULL),(Option=2)"),
            SLP_WIRE_OK);
  std::vector<CASE> aAnswers;
  SLP_MESSAGE q = Msg(SLP_SRVRQST, SLP_FLAG_MCAST, 0x2201);
  q.sServiceType = T("service:MyServiceB.varnel");
  q.sPredicate = T("(Option=2)");
  aAnswers.push_back({q, "Service Reply (2)", {"URL: service:MyServiceB.varnel://10.9.1.1:50001/NULL"}});
  q = Msg(SLP_ATTRRQST, 0, 0x2206);
  q.sUrl = T("service:MyServiceB.varnel://10.9.1.1:50001/NULL");
  q.sTags = T("Option");
  aAnswers.push_back({q, "Attribute Reply (7)", {"Attribute List: (Option=2)"}});
  q = Msg(SLP_SRVTYPERQST, SLP_FLAG_MCAST, 0x2209);
  q.sServiceType = T("varnel");
  aAnswers.push_back({q, "Service Type Reply (10)", {"Service Type List: service:MyServiceB.varnel"}});
  for (CASE& c : aAnswers) {
    U8 au8Q[SLP_MAX_DATAGRAM];
    std::vector<U8> v(SLP_MAX_DATAGRAM);
    const U32 n = U_SLP_u32Encode(&c.m, au8Q, sizeof au8Q);
    v.resize(U_SLP_AGENT_u32Answer(au8Q, n, 0, v.data(), static_cast<U32>(v.size())));
    ASSERT_FALSE(v.empty()) << c.pcFunction;
    aDatagrams.push_back(v);
    aCases.push_back(c);
  }
  U_SLP_AGENT_vStop();
  const std::string sPath = TEST_sTempDir() + "/slp.pcap";
  ASSERT_TRUE(bWriteCapture(sPath, aDatagrams));
  const std::vector<std::string> asFrames = Decoded(sPath);
  ASSERT_EQ(asFrames.size(), aCases.size());
  for (size_t i = 0; i < aCases.size(); ++i) {
    const CASE& c = aCases[i];
    const std::string& s = asFrames[i];
    SCOPED_TRACE(std::string(c.pcFunction) + "\n" + s);
    EXPECT_NE(s.find("Service Location Protocol"), std::string::npos);
    EXPECT_NE(s.find("Version: 2"), std::string::npos);
    EXPECT_NE(s.find("Function: " + std::string(c.pcFunction)), std::string::npos);
    char acXid[32];
    snprintf(acXid, sizeof acXid, "XID: %u\n", c.m.header.u16Xid);
    EXPECT_NE(s.find(acXid), std::string::npos);
    EXPECT_NE(s.find("Packet Length: " + std::to_string(aDatagrams[i].size()) + "\n"), std::string::npos);
    EXPECT_NE(s.find("Lang Tag: en"), std::string::npos);
    for (const std::string& sLine : c.asShown) EXPECT_NE(s.find(sLine), std::string::npos) << sLine;
    EXPECT_EQ(s.find("Malformed"), std::string::npos);
    EXPECT_EQ(s.find("Expert Info (Error"), std::string::npos);
  }
}

}  // namespace
