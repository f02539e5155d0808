// Kernel speed: a mailbox send-to-receive round trip between two tasks beside a
// bare condition-variable ping-pong, and a pool allocate/free pair beside
// malloc/free. Goals: the round trip within 2x of the ping-pong, the pool pair
// faster than malloc/free.
#include <benchmark/benchmark.h>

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

void BM_MailboxRoundTrip(benchmark::State& state) {
  (void)L_MBOX_DefineSema(PING_BOX, PING_MAIL);
  (void)L_MBOX_DefineSema(PONG_BOX, PONG_MAIL);
  if (L_TASK_StartEntry(35, vEcho, nullptr) != 0) {
    state.SkipWithError("echo task did not start");
    return;
  }
  auto* pMsg = static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE)));
  pMsg->Cmd = CMD_ID_NEW_DATA;
  for (auto _ : state) {
    (void)L_MBOX_Send(PING_BOX, pMsg, 2, 0);
    (void)L_SEMA_Wait(PONG_MAIL);
    pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(PONG_BOX));
  }
  pMsg->Cmd = CMD_ID_SHUTDOWN;
  (void)L_MBOX_Send(PING_BOX, pMsg, 2, 0);
  (void)L_SEMA_Wait(PONG_MAIL);
  H_MEMORY_vFree(L_MBOX_Receive(PONG_BOX));
}
BENCHMARK(BM_MailboxRoundTrip)->UseRealTime();

void BM_CondVarPingPong(benchmark::State& state) {
  std::mutex m;
  std::condition_variable cv;
  int nTurn = 0;  // 0 main, 1 echo, 2 stop
  std::thread echo([&] {
    std::unique_lock<std::mutex> lock(m);
    for (;;) {
      cv.wait(lock, [&] { return nTurn != 0; });
      if (nTurn == 2) return;
      nTurn = 0;
      cv.notify_all();
    }
  });
  for (auto _ : state) {
    std::unique_lock<std::mutex> lock(m);
    nTurn = 1;
    cv.notify_all();
    cv.wait(lock, [&] { return nTurn == 0; });
  }
  {
    std::lock_guard<std::mutex> lock(m);
    nTurn = 2;
  }
  cv.notify_all();
  echo.join();
}
BENCHMARK(BM_CondVarPingPong)->UseRealTime();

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

}  // namespace

BENCHMARK_MAIN();
