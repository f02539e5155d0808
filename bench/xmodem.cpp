// Speed of the XMODEM-1K transfer of the PC link: 1 MiB sent by the unit and
// 1 MiB received by it through channel 0 on a pseudo-terminal pair, each
// beside a raw write and read of the same bytes through the same pair and
// the same path (the unit's queues, the channel task, the line driver), so
// the ratio of the rates is what the protocol costs. The PC's end is a
// thread here on the pair's far side. The goal: XMODEM at least 90% of the
// raw rate in each direction (the counter ratio_pct).
#include <benchmark/benchmark.h>
#include <poll.h>
#include <pty.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "generated/g_mailboxes.h"
#include "generated/g_queues.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "instruments/t_uart.h"
#include "instruments/u_uart.h"
#include "instruments/u_xmodem.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_mbox.h"
#include "runtime/l_options.h"
#include "runtime/l_queue.h"
#include "runtime/l_task.h"

namespace {

constexpr size_t TRANSFER = 1 << 20;
constexpr U8 PORT = 0;

std::vector<U8> Data() {
  std::vector<U8> v(TRANSFER);
  for (size_t i = 0; i < v.size(); ++i) v[i] = static_cast<U8>(i * 131 + i / 977);
  return v;
}

U16 u16Crc(const U8* p, size_t n) { return U_XMODEM_u16Crc(p, static_cast<U32>(n)); }

// The unit with its channel task and channel 0 on a pseudo-terminal whose
// far end (the PC's) this program holds.
class Line {
 public:
  static Line& Get() {
    static Line s_line;
    return s_line;
  }
  int Pc() const { return m_nMaster; }

  // Runs fn as the PC link's task, which owns channel 0, and waits for it.
  template <typename F>
  void RunAsUnit(F fn) {
    m_fn = fn;
    std::promise<void> done;
    m_pDone = &done;
    (void)L_TASK_StartEntry(PCCTASK, &Line::vEntry, this);
    done.get_future().wait();
    while (L_TASK_bIsRunning(PCCTASK)) L_CLOCK_Sleep(1);
  }

  // Reads exactly n bytes from the PC's end.
  void PcRead(U8* p, size_t n) const {
    size_t nGot = 0;
    while (nGot < n) {
      const ssize_t r = read(m_nMaster, p + nGot, n - nGot);
      if (r > 0) nGot += static_cast<size_t>(r);
    }
  }
  void PcWrite(const U8* p, size_t n) const {
    size_t nDone = 0;
    while (nDone < n) {
      const ssize_t w = write(m_nMaster, p + nDone, n - nDone);
      if (w > 0) nDone += static_cast<size_t>(w);
    }
  }

 private:
  Line() {
    opt_nolog = TRUE;
    char acRoot[] = "/tmp/tolvex_bench_xmodem_XXXXXX";
    m_sRoot = mkdtemp(acRoot);
    (void)mkdir((m_sRoot + "/dev").c_str(), 0755);
    setenv("TOLVEX_HOST_ROOT", m_sRoot.c_str(), 1);
    char acName[64];
    (void)openpty(&m_nMaster, &m_nSlave, acName, nullptr, nullptr);
    (void)symlink(acName, (m_sRoot + "/dev/ttyS0").c_str());
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    (void)L_MBOX_DefineSema(M_COM1A, SEMA_MBOX_COM1A);
    T_UART_vSetInitialPeriod(1);
    (void)L_TASK_Start(UARTTASK);
    while (!T_UART_bRunning() || T_UART_bInitialPeriod()) L_CLOCK_Sleep(1);
    RunAsUnit([] { (void)U_UART_bAllocateChannel(PORT); });
    while (T_UART_s32Owner(PORT) != PCCTASK) L_CLOCK_Sleep(1);
  }

  // The host root goes with the program; the line stays open until its end.
  ~Line() {
    std::error_code ec;
    std::filesystem::remove_all(m_sRoot, ec);
  }

  static void vEntry(void* pv) {
    auto* p = static_cast<Line*>(pv);
    p->m_fn();
    p->m_pDone->set_value();
  }

  std::string m_sRoot;
  int m_nMaster = -1;
  int m_nSlave = -1;
  std::function<void()> m_fn;
  std::promise<void>* m_pDone = nullptr;
};

// ---- the four transfers, each checked ----

bool RawSend(Line& line, const std::vector<U8>& data) {
  std::vector<U8> got(data.size());
  std::thread pc([&] { line.PcRead(got.data(), got.size()); });
  line.RunAsUnit([&] { (void)U_UART_bTransmitData(PORT, reinterpret_cast<const char*>(data.data()), TRANSFER); });
  pc.join();
  return got == data;
}

// The PC as an XMODEM-1K receiver: "C", then each block checked and
// acknowledged, EOT acknowledged.
void PcReceive(const Line& line, std::vector<U8>* pGot) {
  pGot->clear();
  const U8 c = XMODEM_BYTE_CRC;
  line.PcWrite(&c, 1);
  U8 a[3 + XMODEM_LONG_BLOCK + 2];
  for (;;) {
    line.PcRead(a, 1);
    if (a[0] == XMODEM_BYTE_EOT) break;
    line.PcRead(a + 1, sizeof a - 1);
    const U8* pData = a + 3;
    const U16 u16 = static_cast<U16>((a[3 + XMODEM_LONG_BLOCK] << 8) | a[4 + XMODEM_LONG_BLOCK]);
    const U8 r = u16 == u16Crc(pData, XMODEM_LONG_BLOCK) ? XMODEM_BYTE_ACK : XMODEM_BYTE_NAK;
    if (r == XMODEM_BYTE_ACK) pGot->insert(pGot->end(), pData, pData + XMODEM_LONG_BLOCK);
    line.PcWrite(&r, 1);
  }
  const U8 ack = XMODEM_BYTE_ACK;
  line.PcWrite(&ack, 1);
}

bool XmodemSend(Line& line, std::vector<U8>& data) {
  std::vector<U8> got;
  BOOLEAN bOk = FALSE;
  std::thread pc([&] { PcReceive(line, &got); });
  line.RunAsUnit([&] {
    bOk = U_XMODEM_bTransmit(PORT, reinterpret_cast<char*>(data.data()), TRANSFER, nullptr, nullptr);
  });
  pc.join();
  return bOk && got == data;
}

// The channel's receive queue holds 1,050 bytes and the channel task drops
// what finds it full, so the raw writer keeps at most 1 KiB ahead of what the
// unit has read: the line is never idle and nothing is lost.
constexpr size_t RAW_WINDOW = 1024;
constexpr size_t RAW_CHUNK = 256;

bool RawReceive(Line& line, const std::vector<U8>& data) {
  std::vector<U8> got(data.size());
  std::atomic<size_t> nRead{0};
  std::thread pc([&] {
    for (size_t n = 0; n < data.size(); n += RAW_CHUNK) {
      for (size_t nNow = nRead.load(); n + RAW_CHUNK > nNow + RAW_WINDOW; nNow = nRead.load()) nRead.wait(nNow);
      line.PcWrite(data.data() + n, RAW_CHUNK);
    }
  });
  line.RunAsUnit([&] {
    for (size_t n = 0; n < got.size(); ++n) {
      U16 u16 = 0;
      (void)L_QUEUE_GetWaitTicks(Q_RECEIVE_UART0, &u16, 1000);
      got[n] = static_cast<U8>(u16);
      nRead.store(n + 1);
      if ((n + 1) % RAW_CHUNK == 0) nRead.notify_one();
    }
  });
  pc.join();
  return got == data;
}

// The PC as an XMODEM-1K sender: waits for "C", sends each block whole and
// waits for its ACK, then EOT until it is acknowledged.
void PcSend(const Line& line, const std::vector<U8>& data) {
  U8 b = 0;
  do line.PcRead(&b, 1);
  while (b != XMODEM_BYTE_CRC);
  U8 a[3 + XMODEM_LONG_BLOCK + 2];
  for (size_t n = 0; n < data.size(); n += XMODEM_LONG_BLOCK) {
    const U8 u8Number = static_cast<U8>(n / XMODEM_LONG_BLOCK + 1);
    a[0] = XMODEM_BYTE_STX;
    a[1] = u8Number;
    a[2] = static_cast<U8>(~u8Number);
    memcpy(a + 3, data.data() + n, XMODEM_LONG_BLOCK);
    const U16 u16 = u16Crc(a + 3, XMODEM_LONG_BLOCK);
    a[3 + XMODEM_LONG_BLOCK] = static_cast<U8>(u16 >> 8);
    a[4 + XMODEM_LONG_BLOCK] = static_cast<U8>(u16);
    do {
      line.PcWrite(a, sizeof a);
      do line.PcRead(&b, 1);
      while (b != XMODEM_BYTE_ACK && b != XMODEM_BYTE_NAK);
    } while (b != XMODEM_BYTE_ACK);
  }
  do {
    const U8 eot = XMODEM_BYTE_EOT;
    line.PcWrite(&eot, 1);
    line.PcRead(&b, 1);
  } while (b != XMODEM_BYTE_ACK);
}

void vSink(U32 u32Count, const char* pc, const void* pv) {
  auto* p = static_cast<std::vector<U8>*>(const_cast<void*>(pv));
  if (pc != nullptr) p->insert(p->end(), pc, pc + u32Count);
}

bool XmodemReceive(Line& line, const std::vector<U8>& data) {
  std::vector<U8> got;
  BOOLEAN bOk = FALSE;
  std::thread pc([&] { PcSend(line, data); });
  line.RunAsUnit([&] {
    static char s_acBlock[XMODEM_LONG_BLOCK];
    S32 s32Size = sizeof s_acBlock;
    bOk = U_XMODEM_bReceive(PORT, s_acBlock, &s32Size, vSink, &got);
  });
  pc.join();
  return bOk && got == data;
}

// ---- benchmarks ----

// The goal's measure: raw and XMODEM one after the other in each iteration,
// so both meet the same load on the machine; ratio_pct is the XMODEM rate in
// percent of the raw rate over all iterations.
template <typename RAW, typename XMODEM>
void Ratio(benchmark::State& state, RAW fnRaw, XMODEM fnXmodem) {
  Line& line = Line::Get();
  std::vector<U8> data = Data();
  bool bOk = true;
  double dRaw = 0, dXmodem = 0;
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    bOk = fnRaw(line, data) && bOk;
    const auto t1 = std::chrono::steady_clock::now();
    bOk = fnXmodem(line, data) && bOk;
    const auto t2 = std::chrono::steady_clock::now();
    dRaw += std::chrono::duration<double>(t1 - t0).count();
    dXmodem += std::chrono::duration<double>(t2 - t1).count();
  }
  if (!bOk) state.SkipWithError("the bytes did not arrive as sent");
  const double dBytes = static_cast<double>(state.iterations() * TRANSFER);
  state.counters["raw_kBps"] = dBytes / dRaw / 1000;
  state.counters["xmodem_kBps"] = dBytes / dXmodem / 1000;
  state.counters["ratio_pct"] = 100 * dRaw / dXmodem;
}

void BM_SendRatio(benchmark::State& state) { Ratio(state, RawSend, XmodemSend); }
void BM_ReceiveRatio(benchmark::State& state) { Ratio(state, RawReceive, XmodemReceive); }

// One byte out and one back: the latency an XMODEM block pays once.
void BM_RoundTrip(benchmark::State& state) {
  Line& line = Line::Get();
  constexpr int TRIPS = 200;
  for (auto _ : state) {
    std::thread pc([&] {
      U8 b = 0;
      for (int i = 0; i < TRIPS; ++i) {
        line.PcRead(&b, 1);
        line.PcWrite(&b, 1);
      }
    });
    line.RunAsUnit([&] {
      for (int i = 0; i < TRIPS; ++i) {
        const char c = 'x';
        (void)U_UART_bTransmitData(PORT, &c, 1);
        U16 u16 = 0;
        (void)L_QUEUE_GetWaitTicks(Q_RECEIVE_UART0, &u16, 1000);
      }
    });
    pc.join();
  }
  state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * TRIPS));
}

// One iteration of a ratio moves 2 MiB and takes seconds: longer runs for a
// steadier figure with --benchmark_min_time=30 or --benchmark_repetitions.
BENCHMARK(BM_RoundTrip)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_SendRatio)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_ReceiveRatio)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
