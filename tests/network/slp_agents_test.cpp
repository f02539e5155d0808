// The service location agents: the service agent's answers to requests as a
// table, the calls of the C interface (URL and attribute parsing, handles,
// registration outcomes), and three units in network namespaces on one
// bridge, each this test binary started again (SlpUnit.DISABLED_Unit) and
// driven by one-line commands: global, directed and filtered searches find
// each service once, types and attributes are answered, a withdrawn service
// and a stopped unit are gone, and a malformed datagram is dropped and counted.
#include <arpa/inet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <sstream>
#include <string>
#include <vector>

#include "generated/g_tasks.h"
#include "generated/keys/g_keys_network.h"
#include "netns_fixture.h"
#include "network/t_ethernet.h"
#include "network/t_slptest.h"
#include "network/u_slp_api.h"
#include "platform/t_main.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_options.h"
#include "runtime/l_task.h"
#include "test_support.h"

namespace {

SLP_TEXT T(const char* pc) { return SLP_TEXT{pc, static_cast<U16>(strlen(pc))}; }
std::string S(SLP_TEXT s) { return s.pc != nullptr ? std::string(s.pc, s.u16Length) : std::string(); }

U32 u32Ip(const char* pc) {
  in_addr a{};
  (void)inet_pton(AF_INET, pc, &a);
  return a.s_addr;
}

// ---- the service agent's answers ----

struct AnswerTest : ::testing::Test {
  void SetUp() override {
    for (const auto& [pcUrl, pcAttrs] : {
             std::pair{"service:client.varnel://10.9.1.1:50560/base",
                       "(service=client),(instance=base),(address=10.9.1.1),(port=50560),(unitState=Normal)"},
             {"service:client.varnel://10.9.1.1:50561/aux",
              "(service=client),(instance=aux),(address=10.9.1.1),(port=50561),(unitState=Standby)"},
             {"service:gpsStream.varnel://10.9.1.1:50688/NULL",
              "(service=gpsStream),(instance=NULL),(address=10.9.1.1),(port=50688),(unitname=Mast\\2C Fore)"},
             {"service:ethhost.varnel:0001://10.9.1.1:50001/NULL", "(service=ethhost)"},
             {"service:printer://10.9.1.1:515/queue", "(queue=lp)"},
         }) {
      ASSERT_EQ(U_SLP_AGENT_u16Register(pcUrl, 65535, pcAttrs), SLP_WIRE_OK) << pcUrl;
    }
  }
  void TearDown() override { U_SLP_AGENT_vStop(); }

  // The answer to the request, decoded; FALSE when the agent keeps quiet.
  bool bAnswer(const SLP_MESSAGE& q, SLP_MESSAGE* pReply, U32 u32Own = 0) {
    U8 au8Q[SLP_MAX_DATAGRAM];
    const U32 n = U_SLP_u32Encode(&q, au8Q, sizeof au8Q);
    EXPECT_NE(n, 0u);
    const U32 u32Reply = U_SLP_AGENT_u32Answer(au8Q, n, u32Own, m_au8Reply, sizeof m_au8Reply);
    if (u32Reply == 0) return false;
    EXPECT_EQ(U_SLP_eDecode(m_au8Reply, u32Reply, pReply), SLP_CHECK_OK);
    EXPECT_EQ(pReply->header.u16Xid, q.header.u16Xid);
    EXPECT_EQ(pReply->header.u8Function, q.header.u8Function + 1);
    return true;
  }
  U8 m_au8Reply[SLP_MAX_DATAGRAM];
};

SLP_MESSAGE Request(U8 u8Function, bool bMulticast, const char* pcType, const char* pcPredicate = "",
                    const char* pcPrList = "", const char* pcScopes = "DEFAULT") {
  SLP_MESSAGE q{};
  q.header = {u8Function, static_cast<U16>(bMulticast ? SLP_FLAG_MCAST : 0), 0x4242, T("en"), 0};
  q.sServiceType = T(pcType);
  q.sPredicate = T(pcPredicate);
  q.sPrList = T(pcPrList);
  q.sScopes = T(pcScopes);
  return q;
}

TEST_F(AnswerTest, ServiceRequestsAsTable) {
  const struct {
    const char* pcWhat;
    SLP_MESSAGE q;
    U32 u32Own;
    bool bAnswered;
    std::vector<std::string> asUrls;
  } aCases[] = {
      {"one type, every instance",
       Request(SLP_SRVRQST, true, "service:client.varnel"),
       0,
       true,
       {"service:client.varnel://10.9.1.1:50560/base", "service:client.varnel://10.9.1.1:50561/aux"}},
      {"the type without its prefix",
       Request(SLP_SRVRQST, true, "gpsStream.varnel"),
       0,
       true,
       {"service:gpsStream.varnel://10.9.1.1:50688/NULL"}},
      {"an abstract type finds its concrete one",
       Request(SLP_SRVRQST, true, "service:ethhost.varnel"),
       0,
       true,
       {"service:ethhost.varnel:0001://10.9.1.1:50001/NULL"}},
      {"a filter of two terms",
       Request(SLP_SRVRQST, true, "service:client.varnel", "(&(instance=base)(address=10.9.1.1))"),
       0,
       true,
       {"service:client.varnel://10.9.1.1:50560/base"}},
      {"a filter on the state",
       Request(SLP_SRVRQST, true, "service:client.varnel", "(unitState=standby)"),
       0,
       true,
       {"service:client.varnel://10.9.1.1:50561/aux"}},
      {"an escaped value",
       Request(SLP_SRVRQST, true, "service:gpsStream.varnel", "(unitname=Mast\\2C Fore)"),
       0,
       true,
       {"service:gpsStream.varnel://10.9.1.1:50688/NULL"}},
      {"multicast, nothing matches",
       Request(SLP_SRVRQST, true, "service:client.varnel", "(instance=none)"),
       0,
       false,
       {}},
      {"directed, nothing matches: an empty reply",
       Request(SLP_SRVRQST, false, "service:client.varnel", "(instance=none)"),
       0,
       true,
       {}},
      {"this unit already answered",
       Request(SLP_SRVRQST, true, "service:client.varnel", "", "10.9.1.7,10.9.1.1"),
       u32Ip("10.9.1.1"),
       false,
       {}},
      {"another unit answered",
       Request(SLP_SRVRQST, true, "service:gpsStream.varnel", "", "10.9.1.7"),
       u32Ip("10.9.1.1"),
       true,
       {"service:gpsStream.varnel://10.9.1.1:50688/NULL"}},
      {"a scope not served, multicast",
       Request(SLP_SRVRQST, true, "service:client.varnel", "", "", "OTHER"),
       0,
       false,
       {}},
      {"no directory agent here", Request(SLP_SRVRQST, true, "service:directory-agent"), 0, false, {}},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    SLP_MESSAGE r{};
    ASSERT_EQ(bAnswer(c.q, &r, c.u32Own), c.bAnswered);
    if (!c.bAnswered) continue;
    EXPECT_EQ(r.u16Error, SLP_WIRE_OK);
    std::vector<std::string> as;
    for (U32 i = 0; i < r.u32Urls; ++i) as.push_back(S(r.asUrls[i].sUrl));
    EXPECT_EQ(as, c.asUrls);
  }
}

TEST_F(AnswerTest, AttributeAndTypeRequestsAsTable) {
  const auto Attr = [&](const char* pcUrl, const char* pcTags, bool bMulticast) {
    SLP_MESSAGE q = Request(SLP_ATTRRQST, bMulticast, "");
    q.sUrl = T(pcUrl);
    q.sTags = T(pcTags);
    return q;
  };
  SLP_MESSAGE qAll = Request(SLP_SRVTYPERQST, true, "");
  qAll.bAllAuthorities = TRUE;
  const struct {
    const char* pcWhat;
    SLP_MESSAGE q;
    bool bAnswered;
    const char* pcText;  // the attribute list or type list
  } aCases[] = {
      {"tags of one URL", Attr("service:client.varnel://10.9.1.1:50561/aux", "instance,port", true), true,
       "(instance=aux),(port=50561)"},
      {"every attribute", Attr("service:ethhost.varnel:0001://10.9.1.1:50001/NULL", "", true), true,
       "(service=ethhost)"},
      {"an escaped value stays escaped", Attr("service:gpsStream.varnel://10.9.1.1:50688/NULL", "unitname", true), true,
       "(unitname=Mast\\2C Fore)"},
      {"by type", Attr("service:printer", "queue", true), true, "(queue=lp)"},
      {"an unknown URL, multicast", Attr("service:client.varnel://10.9.1.9:1/x", "", true), false, ""},
      {"an unknown URL, directed", Attr("service:client.varnel://10.9.1.9:1/x", "", false), true, ""},
      {"types of the naming authority", Request(SLP_SRVTYPERQST, true, "varnel"), true,
       "service:client.varnel,service:gpsStream.varnel,service:ethhost.varnel:0001"},
      {"types of every authority", qAll, true,
       "service:client.varnel,service:gpsStream.varnel,service:ethhost.varnel:0001,service:printer"},
      {"types of the IANA authority", Request(SLP_SRVTYPERQST, true, ""), true, "service:printer"},
      {"an authority with no types", Request(SLP_SRVTYPERQST, true, "other"), false, ""},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    SLP_MESSAGE r{};
    ASSERT_EQ(bAnswer(c.q, &r), c.bAnswered);
    if (!c.bAnswered) continue;
    EXPECT_EQ(S(c.q.header.u8Function == SLP_ATTRRQST ? r.sAttributes : r.sTypes), c.pcText);
  }
}

TEST_F(AnswerTest, MalformedRequestsDroppedAndCounted) {
  U8 au8[SLP_MAX_DATAGRAM];
  const SLP_MESSAGE q = Request(SLP_SRVRQST, false, "service:client.varnel");
  const U32 n = U_SLP_u32Encode(&q, au8, sizeof au8);
  ASSERT_NE(n, 0u);
  const U32 u32Before = U_SLP_AGENT_sCounts().u32Malformed;
  const struct {
    const char* pcWhat;
    U32 u32At;
    U8 u8;
    U32 u32Length;
  } aCases[] = {
      {"cut short", 0, 2, n - 3},
      {"version 1", 0, 1, n},
      {"type longer than the datagram", 19, 0xF0, n},
      {"a registration sent to the agent", 1, SLP_SRVREG, n},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    U8 au8Bad[SLP_MAX_DATAGRAM];
    memcpy(au8Bad, au8, n);
    au8Bad[c.u32At] = c.u8;
    EXPECT_EQ(U_SLP_AGENT_u32Answer(au8Bad, c.u32Length, 0, m_au8Reply, sizeof m_au8Reply), 0u);
  }
  EXPECT_EQ(U_SLP_AGENT_sCounts().u32Malformed, u32Before + 4);
  // The agent still answers.
  EXPECT_NE(U_SLP_AGENT_u32Answer(au8, n, 0, m_au8Reply, sizeof m_au8Reply), 0u);
}

TEST_F(AnswerTest, ManyMatchesFillOneDatagramAndSayOverflow) {
  for (U32 i = 0; i < 60; ++i) {
    char acUrl[96];
    snprintf(acUrl, sizeof acUrl, "service:status.varnel://10.9.1.%u:50%03u/instance-with-a-long-name", i + 1, i);
    ASSERT_EQ(U_SLP_AGENT_u16Register(acUrl, 300, "(service=status)"), SLP_WIRE_OK);
  }
  SLP_MESSAGE r{};
  ASSERT_TRUE(bAnswer(Request(SLP_SRVRQST, false, "service:status.varnel"), &r));
  EXPECT_NE(r.header.u16Flags & SLP_FLAG_OVERFLOW, 0);
  EXPECT_GT(r.u32Urls, 10u);
  EXPECT_LE(r.header.u32Length, SLP_MAX_DATAGRAM);
}

TEST_F(AnswerTest, RegistrationsReplacedRemovedAndBounded) {
  EXPECT_EQ(U_SLP_AGENT_u32Registrations(), 5u);
  ASSERT_EQ(U_SLP_AGENT_u16Register("service:printer://10.9.1.1:515/queue", 10, "(queue=lp2)"), SLP_WIRE_OK);
  EXPECT_EQ(U_SLP_AGENT_u32Registrations(), 5u);
  SLP_MESSAGE q = Request(SLP_ATTRRQST, false, "");
  q.sUrl = T("service:printer://10.9.1.1:515/queue");
  SLP_MESSAGE r{};
  ASSERT_TRUE(bAnswer(q, &r));
  EXPECT_EQ(S(r.sAttributes), "(queue=lp2)");
  EXPECT_EQ(U_SLP_AGENT_u16Deregister("service:printer://10.9.1.1:515/queue"), SLP_WIRE_OK);
  EXPECT_EQ(U_SLP_AGENT_u16Deregister("service:printer://10.9.1.1:515/queue"), SLP_WIRE_INVALID_REGISTRATION);
  const std::string sLong(SLP_AGENT_URL_CHARS, 'x');
  EXPECT_EQ(U_SLP_AGENT_u16Register(("service:x://" + sLong).c_str(), 1, ""), SLP_WIRE_INVALID_REGISTRATION);
  EXPECT_EQ(U_SLP_AGENT_u16Register("no-separator", 1, ""), SLP_WIRE_INVALID_REGISTRATION);
  std::string sMany;
  for (U32 i = 0; i <= SLP_MAX_ATTRIBUTES; ++i) sMany += "(a" + std::to_string(i) + "=1),";
  EXPECT_EQ(U_SLP_AGENT_u16Register("service:x://10.9.1.1:1/many", 1, sMany.c_str()), SLP_WIRE_INVALID_REGISTRATION);
  U32 u32Taken = 0;
  for (U32 i = 0; i < SLP_AGENT_MAX_REGISTRATIONS + 4; ++i) {
    const std::string s = "service:fill.varnel://10.9.9.9:" + std::to_string(i) + "/NULL";
    u32Taken += U_SLP_AGENT_u16Register(s.c_str(), 1, "") == SLP_WIRE_OK ? 1 : 0;
  }
  EXPECT_EQ(U_SLP_AGENT_u32Registrations(), SLP_AGENT_MAX_REGISTRATIONS);
  EXPECT_EQ(u32Taken, SLP_AGENT_MAX_REGISTRATIONS - 4);
}

// ---- the calls of the C interface ----

TEST(SlpCalls, ServiceUrlsParsedAsTable) {
  H_MEMORY_vInit();
  const struct {
    const char* pcUrl;
    SLPError e;
    const char* pcType;
    const char* pcHost;
    int nPort;
    const char* pcPart;
  } aCases[] = {
      {"service:gpsStream.varnel://192.168.1.20:50688/NULL", SLP_OK, "service:gpsStream.varnel", "192.168.1.20", 50688,
       "/NULL"},
      {"service:client.varnel://10.9.1.1:0/base", SLP_OK, "service:client.varnel", "10.9.1.1", 0, "/base"},
      {"service:ethhost.varnel:0001://10.9.1.1", SLP_OK, "service:ethhost.varnel:0001", "10.9.1.1", 0, ""},
      {"service:x://10.9.1.1:99999/a", SLP_PARSE_ERROR, "", "", 0, ""},
      {"service:x://10.9.1.1:/a", SLP_PARSE_ERROR, "", "", 0, ""},
      {"service:x://10.9.1.1:12ab/a", SLP_PARSE_ERROR, "", "", 0, ""},
      {"no-separator", SLP_PARSE_ERROR, "", "", 0, ""},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pcUrl);
    SLPSrvURL* p = nullptr;
    ASSERT_EQ(SLPParseSrvURL(c.pcUrl, &p), c.e);
    if (c.e != SLP_OK) {
      EXPECT_EQ(p, nullptr);
      continue;
    }
    ASSERT_NE(p, nullptr);
    EXPECT_STREQ(p->s_pcSrvType, c.pcType);
    EXPECT_STREQ(p->s_pcHost, c.pcHost);
    EXPECT_EQ(p->s_iPort, c.nPort);
    EXPECT_STREQ(p->s_pcSrvPart, c.pcPart);
    EXPECT_STREQ(p->s_pcNetFamily, "");
    SLPFree(p);
  }
}

TEST(SlpCalls, AttributeValuesParsedAsTable) {
  H_MEMORY_vInit();
  const char* pcList = "(service=client),(queue=NAVQ),(unitname=Mast\\2C Fore),(broken=\\zz)";
  const struct {
    const char* pcId;
    SLPError e;
    const char* pcValue;
  } aCases[] = {{"queue", SLP_OK, "NAVQ"},
                {"unitname", SLP_OK, "Mast, Fore"},
                {"missing", SLP_PARSE_ERROR, ""},
                {"broken", SLP_PARSE_ERROR, ""}};
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pcId);
    char* pc = nullptr;
    ASSERT_EQ(SLPParseAttrs(pcList, c.pcId, &pc), c.e);
    if (c.e != SLP_OK) {
      EXPECT_EQ(pc, nullptr);
      continue;
    }
    EXPECT_STREQ(pc, c.pcValue);
    SLPFree(pc);
  }
}

void vStoreError(SLPHandle, SLPError e, void* pv) { *static_cast<SLPError*>(pv) = e; }

TEST(SlpCalls, HandlesAreBoundedAndRegistrationsReportTheirOutcome) {
  std::vector<SLPHandle> a;
  for (U32 i = 0; i < SLP_API_MAX_HANDLES; ++i) {
    SLPHandle h = nullptr;
    ASSERT_EQ(SLPOpen("en", SLP_FALSE, &h), SLP_OK);
    a.push_back(h);
  }
  SLPHandle h = nullptr;
  EXPECT_EQ(SLPOpen("en", SLP_FALSE, &h), SLP_MEMORY_ALLOC_FAILED);
  EXPECT_EQ(h, nullptr);
  SLPClose(a.back());
  a.pop_back();
  EXPECT_EQ(SLPOpen("en", SLP_TRUE, &h), SLP_NOT_IMPLEMENTED);
  ASSERT_EQ(SLPOpen("en", SLP_FALSE, &h), SLP_OK);
  a.push_back(h);
  SLPError e = SLP_INTERNAL_SYSTEM_ERROR;
  ASSERT_EQ(
      SLPReg(h, "service:MyServiceA.varnel://10.9.1.1:50000/NULL", 65535, "", "(Option=1)", SLP_TRUE, vStoreError, &e),
      SLP_OK);
  EXPECT_EQ(e, SLP_OK);
  ASSERT_EQ(SLPReg(h, "not a URL", 65535, "", "", SLP_TRUE, vStoreError, &e), SLP_OK);
  EXPECT_EQ(e, SLP_INVALID_REGISTRATION);
  ASSERT_EQ(SLPDereg(h, "service:MyServiceA.varnel://10.9.1.1:50000/NULL", vStoreError, &e), SLP_OK);
  EXPECT_EQ(e, SLP_OK);
  ASSERT_EQ(SLPDereg(h, "service:MyServiceA.varnel://10.9.1.1:50000/NULL", vStoreError, &e), SLP_OK);
  EXPECT_EQ(e, SLP_INVALID_REGISTRATION);
  EXPECT_EQ(SLPAssociateIP(h, "10.9.1.300"), SLP_PARAMETER_BAD);
  SLPHandle hClosed = a.front();
  SLPClose(hClosed);
  EXPECT_EQ(SLPReg(hClosed, "service:x://1.2.3.4:1/a", 1, "", "", SLP_TRUE, vStoreError, &e), SLP_HANDLE_IN_USE);
  for (SLPHandle x : a) SLPClose(x);
  U_SLP_AGENT_vStop();
}

// ---- three units on a network ----

constexpr const char* UNIT_FILTER = "SlpUnit.DISABLED_Unit";

SLPBoolean bUrl(SLPHandle, const char* pc, unsigned short, SLPError e, void* pv) {
  if (e == SLP_OK && pc != nullptr) static_cast<std::vector<std::string>*>(pv)->push_back(pc);
  return SLP_TRUE;
}
SLPBoolean bList(SLPHandle, const char* pc, SLPError e, void* pv) {
  if (e == SLP_OK && pc != nullptr) *static_cast<std::string*>(pv) = pc;
  return SLP_TRUE;
}

// One command line of the harness; FALSE at the end of the input.
bool bUnitCommand(SLPHandle h) {
  char acLine[1024];
  if (fgets(acLine, sizeof acLine, stdin) == nullptr) return false;
  std::istringstream in(acLine);
  std::string sCmd, s1, s2, s3;
  in >> sCmd >> s1 >> s2 >> s3;
  const auto Arg = [](const std::string& s) { return s == "-" ? std::string() : s; };
  std::string sOut;
  if (sCmd == "REG" || sCmd == "DEREG") {
    SLPError e = SLP_INTERNAL_SYSTEM_ERROR;
    const SLPError eCall = sCmd == "REG" ? SLPReg(h, s1.c_str(), 65535, "", Arg(s2).c_str(), SLP_TRUE, vStoreError, &e)
                                         : SLPDereg(h, s1.c_str(), vStoreError, &e);
    sOut = " err=" + std::to_string(eCall != SLP_OK ? eCall : e);
  } else if (sCmd == "FIND") {
    // FIND <type> <address or -> <filter or ->
    std::vector<std::string> as;
    (void)SLPAssociateIP(h, Arg(s2).c_str());
    const auto t0 = std::chrono::steady_clock::now();
    const SLPError e = SLPFindSrvs(h, s1.c_str(), "", Arg(s3).c_str(), bUrl, &as);
    const auto ms = std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - t0);
    (void)SLPAssociateIP(h, "");
    std::string sUrls;
    for (const std::string& s : as) sUrls += (sUrls.empty() ? "" : "|") + s;
    sOut = " err=" + std::to_string(e) + " n=" + std::to_string(as.size()) + " ms=" + std::to_string(ms.count()) +
           " urls=" + sUrls;
  } else if (sCmd == "TYPES") {
    std::string s;
    const SLPError e = SLPFindSrvTypes(h, "varnel", "", bList, &s);
    sOut = " err=" + std::to_string(e) + " types=" + s;
  } else if (sCmd == "ATTRS") {
    std::string s;
    const SLPError e = SLPFindAttrs(h, s1.c_str(), "", Arg(s2).c_str(), bList, &s);
    sOut = " err=" + std::to_string(e) + " attrs=" + s;
  } else if (sCmd == "JUNK") {
    // A datagram no agent can read, to the unit at s1.
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in to{};
    to.sin_family = AF_INET;
    to.sin_port = htons(SLP_PORT);
    to.sin_addr.s_addr = u32Ip(s1.c_str());
    const U8 au8[] = {2, 1, 0, 0, 99, 0, 0, 0, 0, 0, 0, 1, 0, 2, 'e', 'n'};
    (void)sendto(fd, au8, sizeof au8, 0, reinterpret_cast<sockaddr*>(&to), sizeof to);
    close(fd);
  } else if (sCmd == "ISLP") {
    // The test task started on first use, switched by its setting.
    static bool s_bStarted = false;
    if (!s_bStarted) s_bStarted = L_TASK_Start(SLPTESTTASK) == lsSUCCESS;
    (void)H_DATABASE_bUpdateValueBoolean(KEY_ISLP, s1 == "1" ? TRUE : FALSE, P_NORMAL);
  } else if (sCmd == "COUNTS" || sCmd == "STATUS") {
    const SLP_AGENT_COUNTS c = U_SLP_AGENT_sCounts();
    sOut = " malformed=" + std::to_string(c.u32Malformed) + " answered=" + std::to_string(c.u32Answered) +
           " announced=" + std::to_string(T_SLPTEST_bAnnounced()) + " rounds=" + std::to_string(T_SLPTEST_u32Rounds());
  } else if (sCmd == "STOP") {
    U_SLP_AGENT_vStop();
  }
  printf("UNIT %s%s\n", sCmd.c_str(), sOut.c_str());
  fflush(stdout);
  return true;
}

TEST(SlpUnit, DISABLED_Unit) {
  opt_nolog = getenv("TOLVEX_UNIT_LOG") == nullptr ? TRUE : FALSE;
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  T_MAIN_vSetupMailboxes();
  SLPHandle h = nullptr;
  ASSERT_EQ(SLPOpen("en", SLP_FALSE, &h), SLP_OK);
  printf("UNIT READY running=%d\n", U_SLP_AGENT_bRunning() ? 1 : 0);
  fflush(stdout);
  while (bUnitCommand(h)) {
  }
  SLPClose(h);
  U_SLP_AGENT_vStop();
  fflush(stdout);
  _exit(0);
}

using namespace netns_fixture;

std::vector<std::string> Urls(const FIELDS& f) {
  std::vector<std::string> a;
  auto it = f.find("urls");
  if (it == f.end()) return a;
  std::stringstream in(it->second);
  std::string s;
  while (std::getline(in, s, '|')) a.push_back(s);
  std::sort(a.begin(), a.end());
  return a;
}

std::string Url(const char* pcClass, const std::string& sAddress, const char* pcPort, const char* pcInstance) {
  return std::string("service:") + pcClass + ".varnel://" + sAddress + ":" + pcPort + "/" + pcInstance;
}

TEST(SlpThreeUnits, SearchesFindEachServiceOnce) {
  NETWORK net(3, 4);
  if (!net.bUp) GTEST_SKIP() << "network namespaces cannot be made here (they need root and iproute2)";
  UNIT a(net.asUnit[0], "a", UNIT_FILTER), b(net.asUnit[1], "b", UNIT_FILTER), c(net.asUnit[2], "c", UNIT_FILTER);
  for (UNIT* p : {&a, &b, &c}) ASSERT_EQ(p->Line("UNIT READY"), "UNIT READY running=1");
  const std::string& sA = net.asAddress[0];
  const std::string& sB = net.asAddress[1];
  const std::string& sC = net.asAddress[2];
  const std::string sClientA = Url("client", sA, "50560", "base"), sClientB = Url("client", sB, "50560", "base"),
                    sClientC = Url("client", sC, "50560", "base");
  const std::string sGpsA = Url("gpsStream", sA, "50688", "NULL");
  const std::string sHostA = "service:ethhost.varnel:0001://" + sA + ":50001/NULL";
  EXPECT_EQ(U(a.Command("REG " + sClientA + " (service=client),(unitname=Helm),(unitState=Normal)"), "err"), 0u);
  EXPECT_EQ(U(a.Command("REG " + sGpsA + " (service=gpsStream)"), "err"), 0u);
  EXPECT_EQ(U(a.Command("REG " + sHostA + " (service=ethhost)"), "err"), 0u);
  EXPECT_EQ(U(b.Command("REG " + sClientB + " (service=client),(unitname=Bow),(unitState=Normal)"), "err"), 0u);
  EXPECT_EQ(U(c.Command("REG " + sClientC + " (service=client),(unitname=Aft),(unitState=Standby)"), "err"), 0u);

  // Global: every unit's client, the asking unit's own included, each once.
  FIELDS f = c.Command("FIND service:client.varnel - -");
  EXPECT_EQ(Urls(f), (std::vector<std::string>{sClientA, sClientB, sClientC}));
  EXPECT_LE(U(f, "ms"), SLP_AGENT_SEARCH_MS + 400);
  // Directed to A and to the unit itself.
  EXPECT_EQ(Urls(c.Command("FIND service:client.varnel " + sA + " -")), std::vector<std::string>{sClientA});
  EXPECT_EQ(Urls(c.Command("FIND service:client.varnel " + sC + " -")), std::vector<std::string>{sClientC});
  // Filtered.
  EXPECT_EQ(Urls(c.Command("FIND service:client.varnel - (unitState=Normal)")),
            (std::vector<std::string>{sClientA, sClientB}));
  EXPECT_EQ(Urls(b.Command("FIND service:client.varnel - (&(unitname=Aft)(unitState=Standby))")),
            std::vector<std::string>{sClientC});
  // An abstract type, types and attributes.
  EXPECT_EQ(Urls(b.Command("FIND service:ethhost.varnel - -")), std::vector<std::string>{sHostA});
  f = c.Command("TYPES");
  for (const char* pc : {"service:client.varnel", "service:gpsStream.varnel", "service:ethhost.varnel:0001"}) {
    EXPECT_NE(f["types"].find(pc), std::string::npos) << pc;
  }
  EXPECT_EQ(c.Command("ATTRS " + sClientA + " unitname")["attrs"], "(unitname=Helm)");

  // A malformed datagram is dropped and counted; A answers on.
  (void)c.Command("JUNK " + sA);
  const FIELDS fa =
      a.WaitStatus([](const FIELDS& x) { return U(x, "malformed") != 0xFFFFFFFFul && U(x, "malformed") >= 1; }, 10);
  EXPECT_EQ(U(fa, "malformed"), 1u);

  // The test task of A announces its three services while ISLP is on.
  (void)a.Command("ISLP 1");
  EXPECT_EQ(U(a.WaitStatus([](const FIELDS& x) { return U(x, "rounds") >= 1 && U(x, "rounds") < 1000; }), "announced"),
            1u);
  for (const auto& [pc, pcPort] :
       {std::pair{"MyServiceA", "50000"}, {"MyServiceB", "50001"}, {"MyServiceC", "50002"}}) {
    EXPECT_EQ(Urls(c.Command(std::string("FIND service:") + pc + ".varnel - -")),
              std::vector<std::string>{Url(pc, sA, pcPort, "NULL")});
  }
  (void)a.Command("ISLP 0");
  EXPECT_EQ(U(a.WaitStatus([](const FIELDS& x) { return U(x, "announced") == 0; }), "announced"), 0u);
  EXPECT_TRUE(Urls(c.Command("FIND service:MyServiceA.varnel - -")).empty());

  // Withdrawn, and stopped: gone.
  EXPECT_EQ(U(a.Command("DEREG " + sGpsA), "err"), 0u);
  EXPECT_TRUE(Urls(c.Command("FIND service:gpsStream.varnel - -")).empty());
  (void)b.Command("STOP");
  EXPECT_EQ(Urls(c.Command("FIND service:client.varnel - -")), (std::vector<std::string>{sClientA, sClientC}));
  EXPECT_TRUE(Urls(c.Command("FIND service:client.varnel " + sB + " -")).empty());
}

}  // namespace
