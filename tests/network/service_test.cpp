// Service registration wrapper and service directories: URLs, attribute
// lists, predicates and type lists as tables; entries completed from their
// URLs (socket and queue addresses, no instance); searches of this unit
// answered in-process; the free operations leave their records empty; the
// directories' filters, set difference and growth as tables, and the global
// directory held by one thread while another replaces it.
#include "network/service.h"

#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "generated/g_tasks.h"
#include "network/u_service_directory.h"
#include "runtime/h_memory.h"
#include "test_support.h"
#include "test_wait.h"

namespace {

constexpr const char* OWN = "10.9.1.1";

U32 u32Ip(const char* pc) {
  in_addr a{};
  (void)inet_pton(AF_INET, pc, &a);
  return a.s_addr;
}

GMSG_ADDRESS Socket(const char* pc, U32 u32Port) {
  GMSG_ADDRESS a;
  GMSG_vMakeSocketAddress(&a, u32Ip(pc), u32Port);
  return a;
}
GMSG_ADDRESS Queue(const char* pcName) {
  GMSG_ADDRESS a{};
  a.MsgAddressType = GMSG_ADDRESS_QUEUE;
  memcpy(a.u.Queue.acName, pcName, strnlen(pcName, sizeof a.u.Queue.acName));
  return a;
}

struct ServiceTest : ::testing::Test {
  void SetUp() override {
    H_MEMORY_vInit();
    // The unit's own address: the environment's, as on a PC without root.
    setenv("TOLVEX_NET_ADDR", OWN, 1);
  }
  void TearDown() override {
    unsetenv("TOLVEX_NET_ADDR");
    U_SLP_AGENT_vStop();
  }
};

TEST_F(ServiceTest, UrlsAndAttributeListsAsTable) {
  GMSG_ADDRESS bad = Socket("1.2.3.4", 1);
  bad.MsgAddressType = 7;
  const struct {
    const char* pcWhat;
    const char* pcService;
    const char* pcInstance;
    GMSG_ADDRESS a;
    const char* pcAttributes;
    bool bOk;
    const char* pcUrl;
    const char* pcList;
  } aCases[] = {
      {"no instance, no further attributes", "gpsStream", "", Socket("192.168.1.20", 50560), nullptr, true,
       "service:gpsStream.varnel://192.168.1.20:50560/NULL",
       "(service=gpsStream),(instance=NULL),(address=192.168.1.20),(port=50560),"},
      {"a port above 32767 unsigned", "sonar2D", "base", Socket("10.9.1.2", 50688), "(unitname=Helm)", true,
       "service:sonar2D.varnel://10.9.1.2:50688/base",
       "(service=sonar2D),(instance=base),(address=10.9.1.2),(port=50688),(unitname=Helm)"},
      {"a queue address: own address, port 0", "client", "aux", Queue("NAVQ"), "(unitState=Normal)", true,
       "service:client.varnel://10.9.1.1:0/aux",
       "(service=client),(instance=aux),(address=10.9.1.1),(queue=NAVQ),(unitState=Normal)"},
      {"a queue name of 16 characters", "client", nullptr, Queue("ABCDEFGHIJKLMNOP"), "", true,
       "service:client.varnel://10.9.1.1:0/NULL",
       "(service=client),(instance=NULL),(address=10.9.1.1),(queue=ABCDEFGHIJKLMNOP),"},
      {"another address type", "client", "base", bad, "", false, "", ""},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    char acUrl[256], acList[512];
    ASSERT_EQ(SERVICE_bServiceUrl(c.pcService, c.pcInstance, &c.a, acUrl, sizeof acUrl) != FALSE, c.bOk);
    ASSERT_EQ(SERVICE_bAttributeList(c.pcService, c.pcInstance, &c.a, c.pcAttributes, acList, sizeof acList) != FALSE,
              c.bOk);
    if (!c.bOk) continue;
    EXPECT_STREQ(acUrl, c.pcUrl);
    EXPECT_STREQ(acList, c.pcList);
  }
  // A queue address needs an address of the unit's own.
  setenv("TOLVEX_NET_ADDR", "", 1);
  setenv("TOLVEX_NET_IF", "tvnone0", 1);
  const GMSG_ADDRESS q = Queue("NAVQ");
  char ac[256];
  EXPECT_FALSE(SERVICE_bServiceUrl("client", "", &q, ac, sizeof ac));
  unsetenv("TOLVEX_NET_IF");
  // A text that does not fit is refused, never cut.
  const GMSG_ADDRESS s = Socket("10.9.1.2", 50688);
  EXPECT_FALSE(SERVICE_bServiceUrl("gpsStream", "", &s, ac, 20));
}

TEST_F(ServiceTest, PredicatesAsTable) {
  const struct {
    const char* pcInstance;
    const char* pcAddress;
    const char* pcFilter;
    const char* pcPredicate;
  } aCases[] = {
      {nullptr, nullptr, nullptr, ""},
      {"", nullptr, "", ""},
      {"base", nullptr, "(unitState=Normal)", "(&(instance=base)(unitState=Normal))"},
      {nullptr, "10.9.1.2", nullptr, "(&(address=10.9.1.2))"},
      {"aux", "10.9.1.2", "(macaddress=00:01:02:03:04:05)(unitState=Normal)",
       "(&(instance=aux)(address=10.9.1.2)(macaddress=00:01:02:03:04:05)(unitState=Normal))"},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pcPredicate);
    char ac[256];
    ASSERT_TRUE(
        SERVICE_bPredicate(c.pcInstance, c.pcAddress != nullptr ? u32Ip(c.pcAddress) : 0, c.pcFilter, ac, sizeof ac));
    EXPECT_STREQ(ac, c.pcPredicate);
  }
}

TEST_F(ServiceTest, TypeListsSplitAsTable) {
  const struct {
    const char* pcList;
    std::vector<std::string> asTypes;
  } aCases[] = {
      {"service:gpsStream.varnel", {"service:gpsStream"}},
      {"service:gpsStream.varnel,,service:client.varnel,", {"service:gpsStream", "service:client"}},
      {"service:ethhost.varnel:0001,nodot,service:MyServiceA.varnel", {"service:ethhost", "service:MyServiceA"}},
      {"", {}},
      {"service:a.b,service:c.d,service:e.f,service:g.h,service:i.j",
       {"service:a", "service:c", "service:e", "service:g", "service:i"}},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pcList);
    SERVICE_TYPE_INFO info{0, nullptr};
    ASSERT_TRUE(SERVICE_bAddServiceTypes(&info, c.pcList));
    std::vector<std::string> as;
    for (int i = 0; i < info.nCount; ++i) as.push_back(info.pcServiceTypes[i]);
    EXPECT_EQ(as, c.asTypes);
    EXPECT_TRUE(SERVICE_bFreeServiceTypeInfo(&info));
    EXPECT_EQ(info.nCount, 0);
    EXPECT_EQ(info.pcServiceTypes, nullptr);
  }
}

TEST_F(ServiceTest, EntriesCompletedFromTheirUrlsAsTable) {
  SERVICE_HANDLE h = SERVICE_hOpenServiceHandle();
  ASSERT_NE(h, nullptr);
  const GMSG_ADDRESS navq = Queue("NAVQ");
  ASSERT_TRUE(SERVICE_bRegister(h, "client", "base", &navq, "(unitname=Helm)"));
  // The queue attribute is asked of this unit alone: nothing leaves the PC.
  ASSERT_EQ(SLPAssociateIP(h, OWN), SLP_OK);
  const struct {
    const char* pcUrl;
    bool bOk;
    const char* pcService;
    const char* pcInstance;  // nullptr: none
    U32 u32Type;
    const char* pcAddressOrQueue;
    U32 u32Port;
  } aCases[] = {
      {"service:gpsStream.varnel://10.9.1.2:50688/NULL", true, "gpsStream", nullptr, GMSG_ADDRESS_SOCKET, "10.9.1.2",
       50688},
      {"service:sonar2D.varnel://10.9.1.2:50880/null", true, "sonar2D", nullptr, GMSG_ADDRESS_SOCKET, "10.9.1.2",
       50880},
      {"service:client.varnel://10.9.1.3:50560/aux", true, "client", "aux", GMSG_ADDRESS_SOCKET, "10.9.1.3", 50560},
      {"service:client.varnel://10.9.1.1:0/base", true, "client", "base", GMSG_ADDRESS_QUEUE, "NAVQ", 0},
      {"service:client.varnel://10.9.1.1:0/nosuch", false, "", nullptr, 0, "", 0},
      {"service:client.varnel://unit-a:50560/base", false, "", nullptr, 0, "", 0},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pcUrl);
    SERVICE_SEARCH_INFO info{0, nullptr};
    info.ServiceInfoArray = static_cast<SERVICE_ENTRY*>(H_MEMORY_pvCalloc(1, sizeof(SERVICE_ENTRY)));
    info.nCount = 1;
    SERVICE_ENTRY& e = info.ServiceInfoArray[0];
    e.pcURL = static_cast<char*>(H_MEMORY_pvMalloc(static_cast<U32>(strlen(c.pcUrl) + 1)));
    strcpy(e.pcURL, c.pcUrl);
    ASSERT_EQ(SERVICE_bCompleteEntry(h, &e) != FALSE, c.bOk);
    if (c.bOk) {
      EXPECT_STREQ(e.pcService, c.pcService);
      if (c.pcInstance == nullptr) {
        EXPECT_EQ(e.pcInstance, nullptr);
      } else {
        EXPECT_STREQ(e.pcInstance, c.pcInstance);
      }
      EXPECT_EQ(e.MsgAddress.MsgAddressType, c.u32Type);
      if (c.u32Type == GMSG_ADDRESS_SOCKET) {
        EXPECT_EQ(e.MsgAddress.u.Socket.u32Address, u32Ip(c.pcAddressOrQueue));
        EXPECT_EQ(e.MsgAddress.u.Socket.u32Port, c.u32Port);
      } else {
        EXPECT_EQ(std::string(e.MsgAddress.u.Queue.acName, strnlen(e.MsgAddress.u.Queue.acName, 16)),
                  c.pcAddressOrQueue);
      }
    }
    // Released whole, the record is empty: a second release is harmless.
    EXPECT_TRUE(SERVICE_bFreeSearchInfo(&info));
    EXPECT_EQ(info.nCount, 0);
    EXPECT_EQ(info.ServiceInfoArray, nullptr);
    EXPECT_TRUE(SERVICE_bFreeSearchInfo(&info));
  }
  SERVICE_vCloseServiceHandle(h);
}

TEST_F(ServiceTest, SearchesOfThisUnitFindItsServices) {
  SERVICE_HANDLE h = SERVICE_hOpenServiceHandle();
  ASSERT_NE(h, nullptr);
  const GMSG_ADDRESS gps = Socket(OWN, 50688), base = Socket(OWN, 50560), aux = Socket(OWN, 50561);
  ASSERT_TRUE(SERVICE_bRegister(h, "gpsStream", nullptr, &gps, "(unitState=Normal)"));
  ASSERT_TRUE(SERVICE_bRegister(h, "client", "base", &base, "(unitState=Normal)"));
  ASSERT_TRUE(SERVICE_bRegister(h, "client", "aux", &aux, "(unitState=Standby)"));
  const struct {
    const char* pcService;
    const char* pcInstance;
    const char* pcFilter;
    SERVICE_SEARCH_SCOPE e;
    std::vector<std::string> asInstances;  // "-" for none
  } aCases[] = {
      {"client", nullptr, nullptr, SERVICE_SEARCH_LOCAL, {"base", "aux"}},
      {"client", "aux", nullptr, SERVICE_SEARCH_LOCAL, {"aux"}},
      {"client", nullptr, "(unitState=Normal)", SERVICE_SEARCH_ADDRESS, {"base"}},
      {"gpsStream", nullptr, nullptr, SERVICE_SEARCH_ADDRESS, {"-"}},
      {"radar", nullptr, nullptr, SERVICE_SEARCH_LOCAL, {}},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(std::string(c.pcService) + " " + (c.pcFilter != nullptr ? c.pcFilter : ""));
    SERVICE_SEARCH_INFO info{0, nullptr};
    ASSERT_TRUE(SERVICE_bSearch(h, &info, c.pcService, c.pcInstance, u32Ip(OWN), c.pcFilter, c.e));
    std::vector<std::string> as;
    for (int i = 0; i < info.nCount; ++i) {
      const SERVICE_ENTRY& s = info.ServiceInfoArray[i];
      as.push_back(s.pcInstance != nullptr ? s.pcInstance : "-");
      EXPECT_STREQ(s.pcService, c.pcService);
      EXPECT_EQ(s.MsgAddress.u.Socket.u32Address, u32Ip(OWN));
    }
    EXPECT_EQ(as, c.asInstances);
    EXPECT_TRUE(SERVICE_bFreeSearchInfo(&info));
  }
  SERVICE_SEARCH_INFO info{0, nullptr};
  EXPECT_FALSE(SERVICE_bSearch(h, &info, nullptr, nullptr, 0, nullptr, SERVICE_SEARCH_LOCAL));
  EXPECT_FALSE(SERVICE_bSearch(h, &info, "client", nullptr, 0, nullptr, static_cast<SERVICE_SEARCH_SCOPE>(3)));
  // A withdrawn service is gone.
  ASSERT_TRUE(SERVICE_bUnregister(h, "client", "aux", &aux));
  EXPECT_FALSE(SERVICE_bUnregister(h, "client", "aux", &aux));
  ASSERT_TRUE(SERVICE_bSearch(h, &info, "client", "aux", 0, nullptr, SERVICE_SEARCH_LOCAL));
  EXPECT_EQ(info.nCount, 0);
  EXPECT_TRUE(SERVICE_bFreeSearchInfo(&info));
  // Attributes of an entry, and one value out of them.
  ASSERT_TRUE(SERVICE_bSearch(h, &info, "client", "base", 0, nullptr, SERVICE_SEARCH_LOCAL));
  ASSERT_EQ(info.nCount, 1);
  char* pcList = nullptr;
  char* pcValue = nullptr;
  ASSERT_TRUE(SERVICE_bGetAttributes(h, &info.ServiceInfoArray[0], "unitState,port", &pcList));
  ASSERT_NE(pcList, nullptr);
  EXPECT_STREQ(pcList, "(port=50560),(unitState=Normal)");
  ASSERT_TRUE(SERVICE_bParseAttribute(pcList, "unitState", &pcValue));
  EXPECT_STREQ(pcValue, "Normal");
  EXPECT_FALSE(SERVICE_bParseAttribute(pcList, "missing", &pcValue));
  EXPECT_EQ(pcValue, nullptr);
  EXPECT_TRUE(SERVICE_bFreeAttribute(pcList));
  EXPECT_TRUE(SERVICE_bFreeSearchInfo(&info));
  SERVICE_vCloseServiceHandle(h);
}

// ---- directories ----

char* Pool(const char* pc) {
  auto* p = static_cast<char*>(H_MEMORY_pvMalloc(static_cast<U32>(strlen(pc) + 1)));
  strcpy(p, pc);
  return p;
}

ServiceDirectoryType* Directory(const std::vector<const char*>& apc) {
  ServiceDirectoryType* p = U_SERVICE_DIRECTORY_pNew();
  for (const char* pc : apc) EXPECT_TRUE(U_SERVICE_DIRECTORY_bAddElement(p, Pool(pc)));
  return p;
}

// The items; {"<none>"} for no directory.
std::vector<std::string> Items(const ServiceDirectoryType* p) {
  if (p == nullptr) return {"<none>"};
  std::vector<std::string> as;
  for (U32 i = 0; i < U_SERVICE_DIRECTORY_u32GetNumberOfItems(p); ++i)
    as.push_back(U_SERVICE_DIRECTORY_u32GetItem(p, i));
  return as;
}

const char* CLIENT_A = "(service=client),(instance=base),(address=10.9.1.1),(macaddress=00:00:00:00:00:0a)";
const char* CLIENT_B = "(service=client),(instance=base),(address=10.9.1.2),(macaddress=00:00:00:00:00:0b)";
const char* SONAR_A = "(service=sonar2D),(instance=base),(address=10.9.1.1),(macaddress=00:00:00:00:00:0a)";
const char* RADAR_B = "(service=radar),(instance=NULL),(address=10.9.1.2),(macaddress=00:00:00:00:00:0b)";

TEST(ServiceDirectory, FiltersAsTable) {
  H_MEMORY_vInit();
  ServiceDirectoryType* p = Directory({CLIENT_A, SONAR_A, CLIENT_B, RADAR_B});
  const struct {
    std::vector<const char*> apcTexts;
    std::vector<std::string> asItems;
  } aCases[] = {
      {{"(service=client)"}, {CLIENT_A, CLIENT_B}},
      {{"(macaddress=00:00:00:00:00:0a)"}, {CLIENT_A, SONAR_A}},
      {{"(service=client)", "(macaddress=00:00:00:00:00:0b)"}, {CLIENT_B}},
      {{"(service=client)", "(address=10.9.1.2)", "(instance=base)"}, {CLIENT_B}},
      {{"(service=CLIENT)"}, {"<none>"}},
      {{"(service=radar)", "(instance=base)"}, {"<none>"}},
      {{}, {"<none>"}},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.apcTexts.empty() ? "no text" : c.apcTexts[0]);
    const char* apc[4] = {nullptr, nullptr, nullptr, nullptr};
    for (size_t i = 0; i < c.apcTexts.size(); ++i) apc[i] = c.apcTexts[i];
    ServiceDirectoryType* pFound =
        U_SERVICE_DIRECTORY_pcFindElementsMatchingAttributes(p, apc[0], apc[1], apc[2], apc[3]);
    EXPECT_EQ(Items(pFound), c.asItems);
    U_SERVICE_DIRECTORY_vFree(pFound);
  }
  // The source is left as it was.
  EXPECT_EQ(Items(p), (std::vector<std::string>{CLIENT_A, SONAR_A, CLIENT_B, RADAR_B}));
  EXPECT_EQ(U_SERVICE_DIRECTORY_pcFindElementsMatchingAttribute(nullptr, "(service=client)"), nullptr);
  EXPECT_TRUE(U_SERVICE_DIRECTORY_pcContainsItem(p, CLIENT_B));
  EXPECT_FALSE(U_SERVICE_DIRECTORY_pcContainsItem(p, "(service=client)"));
  EXPECT_EQ(U_SERVICE_DIRECTORY_u32GetItem(p, 4), nullptr);
  EXPECT_FALSE(U_SERVICE_DIRECTORY_bRemoveElement(p, CLIENT_A));
  U_SERVICE_DIRECTORY_vFree(p);
}

TEST(ServiceDirectory, SetDifferencesAsTable) {
  H_MEMORY_vInit();
  const struct {
    const char* pcWhat;
    std::vector<const char*> apcA, apcB;
    std::vector<std::string> asDifference;
  } aCases[] = {
      {"a directory less itself", {CLIENT_A, CLIENT_B}, {CLIENT_A, CLIENT_B}, {}},
      {"less an empty one", {CLIENT_A, SONAR_A}, {}, {CLIENT_A, SONAR_A}},
      {"the new items, in A's order", {RADAR_B, CLIENT_A, CLIENT_B, SONAR_A}, {CLIENT_A, SONAR_A}, {RADAR_B, CLIENT_B}},
      {"duplicates kept", {CLIENT_B, CLIENT_B}, {CLIENT_A}, {CLIENT_B, CLIENT_B}},
      {"only exact equals removed", {CLIENT_A}, {"(service=client)"}, {CLIENT_A}},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    ServiceDirectoryType* pA = Directory(c.apcA);
    ServiceDirectoryType* pB = Directory(c.apcB);
    ServiceDirectoryType* pD = U_SERVICE_DIRECTORY_pcSetDifference(pA, pB);
    EXPECT_EQ(Items(pD), c.asDifference);
    EXPECT_EQ(U_SERVICE_DIRECTORY_pcSetDifference(pA, nullptr), nullptr);
    EXPECT_EQ(U_SERVICE_DIRECTORY_pcSetDifference(nullptr, pB), nullptr);
    for (ServiceDirectoryType* p : {pA, pB, pD}) U_SERVICE_DIRECTORY_vFree(p);
  }
}

TEST(ServiceDirectory, GrowsThirtyTwoAtATime) {
  H_MEMORY_vInit();
  ServiceDirectoryType* p = U_SERVICE_DIRECTORY_pNew();
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->u32Allocated, 0u);
  EXPECT_EQ(p->pValueArray, nullptr);
  for (U32 i = 0; i < 33; ++i) {
    ASSERT_TRUE(U_SERVICE_DIRECTORY_bAddElement(p, Pool(("(service=s" + std::to_string(i) + ")").c_str())));
    EXPECT_EQ(p->u32Allocated, i < 32 ? 32u : 64u) << i;
  }
  EXPECT_EQ(U_SERVICE_DIRECTORY_u32GetNumberOfItems(p), 33u);
  EXPECT_STREQ(U_SERVICE_DIRECTORY_u32GetItem(p, 32), "(service=s32)");
  EXPECT_FALSE(U_SERVICE_DIRECTORY_bAddElement(nullptr, nullptr));
  U_SERVICE_DIRECTORY_vFree(p);
}

TEST(ServiceDirectory, ReplacingTheGlobalDirectoryWaitsForItsHolder) {
  H_MEMORY_vInit();
  EXPECT_EQ(U_SERVICE_DIRECTORY_pObtainGobalServiceDirectory(), nullptr);
  ASSERT_TRUE(U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(Directory({CLIENT_A})));
  std::atomic<int> nStage{0};
  std::atomic<bool> bRelease{false};
  std::vector<std::string> asSeen;
  // Two tasks: the kernel's mutexes let their holding task take them again.
  TEST_vRunAsTask(SLPCLIENTTASK, [&] {
    ServiceDirectoryType* p = U_SERVICE_DIRECTORY_pObtainGobalServiceDirectory();
    asSeen = Items(p);
    nStage = 1;
    (void)test_wait::WaitFor([&] { return bRelease.load(); });
    asSeen = Items(p);  // still the holder's to read
    U_SERVICE_DIRECTORY_vReleaseGobalServiceDirectory(p);
    nStage = 2;
  });
  // The tasks use this test's locals: it waits for them however it goes.
  test_wait::vAwaitUntil([&] { return nStage.load() == 1; }, 10000, "the holding task");
  std::atomic<bool> bSet{false};
  TEST_vRunAsTask(SLPTESTTASK, [&] {
    (void)U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(Directory({CLIENT_B}));
    bSet = true;
  });
  // The replacement waits while the directory is held.
  EXPECT_FALSE(test_wait::bUntil([&] { return bSet.load(); }, 100));
  bRelease = true;
  test_wait::vAwaitUntil([&] { return bSet.load() && nStage.load() == 2; }, 10000, "the two tasks");
  EXPECT_EQ(asSeen, std::vector<std::string>{CLIENT_A});
  ServiceDirectoryType* p = U_SERVICE_DIRECTORY_pObtainGobalServiceDirectory();
  EXPECT_EQ(Items(p), std::vector<std::string>{CLIENT_B});
  U_SERVICE_DIRECTORY_vReleaseGobalServiceDirectory(p);
  EXPECT_TRUE(U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(nullptr));
  EXPECT_EQ(U_SERVICE_DIRECTORY_pObtainGobalServiceDirectory(), nullptr);
}

}  // namespace
