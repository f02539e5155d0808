// Kernel speed beside its anchors, measured in the same run: a mailbox
// send-to-receive round trip between two tasks beside a bare
// condition-variable ping-pong between two threads, and a pool allocate/free
// pair beside malloc/free. Goals: the round trip within 2x of the ping-pong,
// the pool pair faster than malloc/free.
//
// The *VsAnchor benchmarks run the two sides in alternating rounds, so both
// meet the same machine load, and report ns per operation of each side and
// their ratio (counter "ratio": below 1 is faster than the anchor). The plain
// benchmarks time each side alone.
#include <benchmark/benchmark.h>

#include <ctime>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <thread>

#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"

namespace {

constexpr MBOX PING_BOX = 37, PONG_BOX = 34;
constexpr SEMA PING_MAIL = 62, PONG_MAIL = 58;
constexpr TASK ECHO_TASK = 35;

// Nanoseconds on the wall clock, for round trips, whose cost is the waiting.
U64 u64WallNanos() {
  struct timespec ts;
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return static_cast<U64>(ts.tv_sec) * 1000000000ull + static_cast<U64>(ts.tv_nsec);
}

// Nanoseconds of this thread's processor time, for work that never waits:
// time spent preempted by other programs counts for neither side.
U64 u64CpuNanos() {
  struct timespec ts;
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return static_cast<U64>(ts.tv_sec) * 1000000000ull + static_cast<U64>(ts.tv_nsec);
}

// Runs fnSide(n) for the measured side and fnAnchor(n) for the anchor in
// alternating rounds of n operations and reports both and their ratio.
template <typename SIDE, typename ANCHOR>
void vAlternate(benchmark::State& state, int nRound, U64 (*pfClock)(), SIDE fnSide, ANCHOR fnAnchor) {
  U64 u64Side = 0, u64Anchor = 0;
  for (auto _ : state) {
    const U64 t0 = pfClock();
    fnSide(nRound);
    const U64 t1 = pfClock();
    fnAnchor(nRound);
    const U64 t2 = pfClock();
    u64Side += t1 - t0;
    u64Anchor += t2 - t1;
  }
  const double dOps = static_cast<double>(state.iterations()) * nRound;
  state.counters["ns"] = static_cast<double>(u64Side) / dOps;
  state.counters["anchor_ns"] = static_cast<double>(u64Anchor) / dOps;
  state.counters["ratio"] = static_cast<double>(u64Side) / static_cast<double>(u64Anchor);
}

// Echo task: returns every message to the pong mailbox; a message with
// command CMD_ID_SHUTDOWN ends it.
void vEcho(void*) {
  const SEMA list[] = {PING_MAIL, 0};
  for (;;) {
    (void)L_SEMA_WaitMultiple(list);
    while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(PING_BOX))) {
      const bool bEnd = p->Cmd == CMD_ID_SHUTDOWN;
      (void)L_MBOX_Send(PONG_BOX, p, 2, 0);
      if (bEnd) return;
    }
  }
}

// The echo task and one message, for as long as a benchmark runs.
class MAIL_ECHO {
 public:
  MAIL_ECHO() {
    (void)L_MBOX_DefineSema(PING_BOX, PING_MAIL);
    (void)L_MBOX_DefineSema(PONG_BOX, PONG_MAIL);
    m_bStarted = L_TASK_StartEntry(ECHO_TASK, vEcho, nullptr) == 0;
    m_pMsg = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE)));
    m_pMsg->Cmd = CMD_ID_NEW_DATA;
  }
  ~MAIL_ECHO() {
    if (m_bStarted) {
      m_pMsg->Cmd = CMD_ID_SHUTDOWN;
      vRoundTrip();
    }
    H_MEMORY_vFree(m_pMsg);
  }
  bool bStarted() const { return m_bStarted; }
  void vRoundTrip() {
    (void)L_MBOX_Send(PING_BOX, m_pMsg, 2, 0);
    (void)L_SEMA_Wait(PONG_MAIL);
    m_pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(PONG_BOX));
  }

 private:
  bool m_bStarted = false;
  GENERIC_MESSAGE* m_pMsg = nullptr;
};

// A thread that answers every turn, over one mutex and condition variable.
class CONDVAR_ECHO {
 public:
  CONDVAR_ECHO()
      : m_Echo([this] {
          std::unique_lock<std::mutex> lock(m_Mutex);
          for (;;) {
            m_Cond.wait(lock, [this] { return m_nTurn != 0; });
            if (m_nTurn == 2) return;
            m_nTurn = 0;
            m_Cond.notify_all();
          }
        }) {}
  ~CONDVAR_ECHO() {
    {
      std::lock_guard<std::mutex> lock(m_Mutex);
      m_nTurn = 2;
    }
    m_Cond.notify_all();
    m_Echo.join();
  }
  void vRoundTrip() {
    std::unique_lock<std::mutex> lock(m_Mutex);
    m_nTurn = 1;
    m_Cond.notify_all();
    m_Cond.wait(lock, [this] { return m_nTurn == 0; });
  }

 private:
  std::mutex m_Mutex;
  std::condition_variable m_Cond;
  int m_nTurn = 0;  // 0 caller, 1 echo, 2 stop
  std::thread m_Echo;
};

void BM_MailboxRoundTrip(benchmark::State& state) {
  MAIL_ECHO echo;
  if (!echo.bStarted()) {
    state.SkipWithError("echo task did not start");
    return;
  }
  for (auto _ : state) echo.vRoundTrip();
}
BENCHMARK(BM_MailboxRoundTrip)->UseRealTime();

void BM_CondVarPingPong(benchmark::State& state) {
  CONDVAR_ECHO echo;
  for (auto _ : state) echo.vRoundTrip();
}
BENCHMARK(BM_CondVarPingPong)->UseRealTime();

void BM_MailboxVsAnchor(benchmark::State& state) {
  MAIL_ECHO mail;
  if (!mail.bStarted()) {
    state.SkipWithError("echo task did not start");
    return;
  }
  CONDVAR_ECHO condvar;
  vAlternate(
      state, 20, u64WallNanos,
      [&](int n) {
        for (int i = 0; i < n; ++i) mail.vRoundTrip();
      },
      [&](int n) {
        for (int i = 0; i < n; ++i) condvar.vRoundTrip();
      });
}
BENCHMARK(BM_MailboxVsAnchor)->UseRealTime()->Iterations(1000);

void BM_PoolAllocFree(benchmark::State& state) {
  const U32 u32Size = static_cast<U32>(state.range(0));
  for (auto _ : state) {
    void* p = H_MEMORY_pvMalloc(u32Size);
    benchmark::DoNotOptimize(p);
    H_MEMORY_vFree(p);
  }
}
BENCHMARK(BM_PoolAllocFree)->Arg(32)->Arg(1000)->Arg(60000);

void BM_MallocFree(benchmark::State& state) {
  const size_t n = static_cast<size_t>(state.range(0));
  for (auto _ : state) {
    void* p = malloc(n);
    benchmark::DoNotOptimize(p);
    free(p);
  }
}
BENCHMARK(BM_MallocFree)->Arg(32)->Arg(1000)->Arg(60000);

void BM_PoolVsAnchor(benchmark::State& state) {
  const U32 u32Size = static_cast<U32>(state.range(0));
  vAlternate(
      state, 10000, u64CpuNanos,
      [u32Size](int n) {
        for (int i = 0; i < n; ++i) {
          void* p = H_MEMORY_pvMalloc(u32Size);
          benchmark::DoNotOptimize(p);
          H_MEMORY_vFree(p);
        }
      },
      [u32Size](int n) {
        for (int i = 0; i < n; ++i) {
          void* p = malloc(u32Size);
          benchmark::DoNotOptimize(p);
          free(p);
        }
      });
}
BENCHMARK(BM_PoolVsAnchor)->Arg(32)->Arg(1000);

}  // namespace

BENCHMARK_MAIN();
