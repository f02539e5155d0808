// The service agent answering a filtered service request among 200
// registrations, beside memcpy of the request and reply datagrams (the
// anchor) in the same binary. The worst case: every registration is of the
// type asked, so the filter reads each attribute list, and one matches.
// Goal: an answer in under 20 us.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "network/u_slp_agent.h"
#include "runtime/l_options.h"

namespace {

constexpr U32 REGISTRATIONS = 200;

struct SCENE {
  U8 au8Request[SLP_MAX_DATAGRAM];
  U32 u32Request = 0;
  U8 au8Reply[SLP_MAX_DATAGRAM];
  U32 u32Reply = 0;
};

SLP_TEXT T(const char* pc) { return SLP_TEXT{pc, static_cast<U16>(strlen(pc))}; }

const SCENE& Scene() {
  static SCENE s_Scene = [] {
    opt_nolog = TRUE;
    SCENE s;
    for (U32 i = 0; i < REGISTRATIONS; ++i) {
      char acUrl[96], acAttributes[512];
      snprintf(acUrl, sizeof acUrl, "service:client.varnel://10.9.%u.%u:50560/base", i / 250, i % 250 + 1);
      snprintf(acAttributes, sizeof acAttributes,
               "(service=client),(instance=base),(address=10.9.%u.%u),(port=50560),(unitname=Unit %03u),"
               "(unitmodel=1199),(macaddress=00:01:65:03:%02x:%02x),(transducer=83),(transducer-beams=3),"
               "(supported-beams=7),(multicastaddress=239.0.%u.%u),(unitState=Normal)",
               i / 250, i % 250 + 1, i, i / 256, i % 256, i / 250, i % 250 + 1);
      if (U_SLP_AGENT_u16Register(acUrl, 65535, acAttributes) != SLP_WIRE_OK) std::abort();
    }
    SLP_MESSAGE q{};
    q.header = {SLP_SRVRQST, SLP_FLAG_MCAST, 0x1234, T("en"), 0};
    q.sPrList = T("10.9.0.7,10.9.0.9");
    q.sServiceType = T("service:client.varnel");
    q.sScopes = T("DEFAULT");
    q.sPredicate = T("(&(instance=base)(macaddress=00:01:65:03:00:c7)(unitState=Normal))");
    s.u32Request = U_SLP_u32Encode(&q, s.au8Request, sizeof s.au8Request);
    s.u32Reply = U_SLP_AGENT_u32Answer(s.au8Request, s.u32Request, 0, s.au8Reply, sizeof s.au8Reply);
    SLP_MESSAGE r;
    if (s.u32Reply == 0 || U_SLP_eDecode(s.au8Reply, s.u32Reply, &r) != SLP_CHECK_OK || r.u32Urls != 1) std::abort();
    return s;
  }();
  return s_Scene;
}

void BM_MemcpyOfTheDatagrams(benchmark::State& state) {
  const SCENE& s = Scene();
  U8 au8In[SLP_MAX_DATAGRAM], au8Out[SLP_MAX_DATAGRAM];
  for (auto _ : state) {
    memcpy(au8In, s.au8Request, s.u32Request);
    memcpy(au8Out, s.au8Reply, s.u32Reply);
    benchmark::DoNotOptimize(au8In);
    benchmark::DoNotOptimize(au8Out);
    benchmark::ClobberMemory();
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MemcpyOfTheDatagrams);

void BM_AnswerAFilteredRequestAmong200(benchmark::State& state) {
  const SCENE& s = Scene();
  U8 au8Out[SLP_MAX_DATAGRAM];
  for (auto _ : state) {
    benchmark::DoNotOptimize(U_SLP_AGENT_u32Answer(s.au8Request, s.u32Request, 0, au8Out, sizeof au8Out));
  }
  state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_AnswerAFilteredRequestAmong200);

}  // namespace

BENCHMARK_MAIN();
