// Speed of the message layer: encode and decode of a typical 200-byte body,
// SHA-1 and AES over 1 MiB beside OpenSSL's, and a GMSG request-reply round
// trip over loopback between two registrations of one process beside a bare
// TCP ping-pong of the same 84 bytes (goal: within 5 times, unpinned).
#include <benchmark/benchmark.h>
#include <openssl/aes.h>
#include <openssl/sha.h>

#include <arpa/inet.h>
#include <sched.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "runtime/datatype.h"
#include "runtime/gmsg.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_task.h"
#include "runtime/t_gmsg.h"
#include "runtime/u_aes.h"
#include "runtime/u_gmsg.h"
#include "runtime/u_sha1.h"

#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace {

// A typical body: a few numbers, a name and an array of 40 words (~200 bytes).
struct TYPICAL {
  U32 u32Id;
  S32 s32Lat;
  S32 s32Lon;
  float fDepth;
  char* pcName;
  DYNAMIC_ARRAY daWords;
};
const G_DATA_TYPE* const U32_LIST[] = {&DT_UNSIGNED32, nullptr};
const G_DATA_TYPE D_WORDS = DATATYPE_Descriptor("D_WORDS", G_DF_DYNAMIC_ARRAY, sizeof(DYNAMIC_ARRAY), U32_LIST);
const G_DATA_TYPE* const TYPICAL_LIST[] = {&DT_UNSIGNED32, &DT_SIGNED32, &DT_SIGNED32, &DT_DEPTH,
                                           &DT_PTR_TO_STRING, &D_WORDS, nullptr};
const G_DATA_TYPE D_TYPICAL = DATATYPE_Struct("D_TYPICAL", sizeof(TYPICAL), TYPICAL_LIST);

U32 s_au32Words[40];
char s_acName[] = "WAYPOINT 017";
TYPICAL s_typical{17, 4512345, -1234567, 12.5f, s_acName, {40, s_au32Words}};

void BM_EncodeBody(benchmark::State& state) {
  std::vector<U8> out(512);
  int nLen = 0;
  for (auto _ : state) {
    void* pv = out.data();
    int nRemaining = static_cast<int>(out.size()), nSize = 0;
    nLen = D_TYPICAL.pfSerialize(&s_typical, &pv, &nRemaining, &nSize, &D_TYPICAL);
    benchmark::DoNotOptimize(out.data());
  }
  state.counters["bytes"] = nLen;
}
BENCHMARK(BM_EncodeBody);

void BM_DecodeBody(benchmark::State& state) {
  std::vector<U8> in(512);
  void* pvOut = in.data();
  int nRemaining = static_cast<int>(in.size()), nSize = 0;
  const int nLen = D_TYPICAL.pfSerialize(&s_typical, &pvOut, &nRemaining, &nSize, &D_TYPICAL);
  for (auto _ : state) {
    void* pv = nullptr;
    int nLeft = nLen, nUsed = 0;
    if (D_TYPICAL.pfDeserialize(&pv, in.data(), &nLeft, &nUsed, &D_TYPICAL) < 0) state.SkipWithError("decode");
    (void)D_TYPICAL.pfDeallocate(pv, TRUE, &D_TYPICAL);
  }
  state.counters["bytes"] = nLen;
}
BENCHMARK(BM_DecodeBody);

std::vector<U8> s_mib(1 << 20, 0x5A);

void BM_Sha1_1MiB(benchmark::State& state) {
  for (auto _ : state) {
    SHA1_CTX ctx;
    U_SHA1_vReset(&ctx);
    U_SHA1_vInput(&ctx, s_mib.data(), static_cast<U32>(s_mib.size()));
    benchmark::DoNotOptimize(U_SHA1_bFinal(&ctx));
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(s_mib.size()));
}
BENCHMARK(BM_Sha1_1MiB)->Unit(benchmark::kMillisecond);

void BM_Sha1_1MiB_OpenSSL(benchmark::State& state) {
  unsigned char md[20];
  for (auto _ : state) {
    SHA1(s_mib.data(), s_mib.size(), md);
    benchmark::DoNotOptimize(md);
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(s_mib.size()));
}
BENCHMARK(BM_Sha1_1MiB_OpenSSL)->Unit(benchmark::kMillisecond);

const U8 s_au8Key[16] = {0x2b, 0x7e, 0x15, 0x16, 0x28, 0xae, 0xd2, 0xa6, 0xab, 0xf7, 0x15, 0x88, 0x09, 0xcf, 0x4f, 0x3c};

void BM_Aes128_1MiB(benchmark::State& state) {
  U32 rk[U_AES_MAX_RKEY_WORDS];
  const int nRounds = U_AES_nSetupEncrypt(rk, s_au8Key, 128);
  std::vector<U8> buf(s_mib);
  for (auto _ : state) {
    for (size_t i = 0; i < buf.size(); i += 16) U_AES_vEncrypt(rk, nRounds, &buf[i], &buf[i]);
    benchmark::DoNotOptimize(buf.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(buf.size()));
}
BENCHMARK(BM_Aes128_1MiB)->Unit(benchmark::kMillisecond);

// OpenSSL's block function (its table-driven implementation, without AES-NI).
void BM_Aes128_1MiB_OpenSSL(benchmark::State& state) {
  AES_KEY key;
  AES_set_encrypt_key(s_au8Key, 128, &key);
  std::vector<U8> buf(s_mib);
  for (auto _ : state) {
    for (size_t i = 0; i < buf.size(); i += 16) AES_encrypt(&buf[i], &buf[i], &key);
    benchmark::DoNotOptimize(buf.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * static_cast<int64_t>(buf.size()));
}
BENCHMARK(BM_Aes128_1MiB_OpenSSL)->Unit(benchmark::kMillisecond);

// ---- round trip ----
//
// Goal: a GMSG request and its reply within 5 times a bare TCP ping-pong of
// the same 84 bytes, both unpinned: the threads run where the scheduler puts
// them, as on a multi-core PC, the worst case for a path of four threads.
//
// Where the time goes. The request and its reply cross four threads: the
// client writes the request itself (a synchronous send to a peer already
// connected needs no GMSG-task hop), the socket task wakes on it, reads its
// header and small body in one call and posts it to the server's mailbox,
// the server task decodes it, dispatches it and writes the reply, and the
// socket task posts that to the client's mailbox. That is four wake-ups
// against the ping-pong's two, two of them through mailboxes (a condition,
// whose woken side gives its lock back with one more call), plus composing,
// decoding and pool blocks on both sides. The header and the body were read
// in two calls, one more per message on the way. Nagle is off on every
// connection and nothing waits out a poll period (the socket task is woken
// through its poll set). On a machine busy with other work each wake-up may
// also wait for a CPU: a run's mean then shows the scheduler (p999_us), its
// median the path; each runs five times and the median run is the figure.
// The median and the 99.9th percentile of the round trips, in microseconds.
void vLatencyCounters(benchmark::State& state, std::vector<double>* pUs) {
  if (pUs->empty()) return;
  std::sort(pUs->begin(), pUs->end());
  state.counters["median_us"] = (*pUs)[pUs->size() / 2];
  state.counters["p999_us"] = (*pUs)[pUs->size() * 999 / 1000];
}

struct PAIR_BODY {
  U32 a;
  U32 b;
};
const G_DATA_TYPE* const PAIR_LIST[] = {&DT_UNSIGNED32, &DT_UNSIGNED32, nullptr};
const G_DATA_TYPE D_PAIR = DATATYPE_Struct("D_PAIR", sizeof(PAIR_BODY), PAIR_LIST);
constexpr GMSG_ID_TYPE ID_ECHO = 0x0D0010;

BOOLEAN bEcho(MBOX Mailbox, GMSG_INFO* pInfo, void*, void*) {
  PAIR_BODY* p = static_cast<PAIR_BODY*>(pInfo->pStructMsg);
  if (pInfo->Header.u32MsgFlags & GMSG_FLAG_REQUEST) return U_GMSG_bReply(Mailbox, pInfo, ID_ECHO, &D_PAIR, p);
  return TRUE;
}
const GMSG_MAP_INFO s_EchoTable[] = {{ID_ECHO, bEcho, &D_PAIR, nullptr, nullptr}, {0, nullptr, nullptr, nullptr, nullptr}};

void vServe(void*) {
  for (;;) {
    auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_ReceiveWait(M_NAV));
    if (!pMsg) continue;
    if (pMsg->Cmd == CMD_ID_GMSG_RECEIVE) (void)U_GMSG_bHandleReceive(reinterpret_cast<MSG_GMSG_RECEIVE*>(pMsg));
    H_MEMORY_vDumpMail(&pMsg->msghdr);
  }
}

bool bStartNetwork(GMSG_ADDRESS* pServer) {
  static bool s_bStarted = false, s_bOk = false;
  static GMSG_ADDRESS s_server;
  if (!s_bStarted) {
    s_bStarted = true;
    const unsigned u = static_cast<unsigned>(getpid());
    const std::string sAddr = "127." + std::to_string((u >> 8) & 0xFF) + "." + std::to_string(u & 0xFF) + ".20";
    setenv("TOLVEX_NET_ADDR", sAddr.c_str(), 1);
    (void)L_MBOX_DefineSema(M_GMSG, SEMA_MBOX_GMSG);
    (void)L_TASK_StartEntry(GMSGTASK, [](void*) { T_GMSG_vRun(); }, nullptr);
    (void)L_TASK_Start(GMSGSOCKETTASK);
    // The server registers from its own task; wait for it through its address.
    (void)L_TASK_StartEntry(
        NAVTASK,
        [](void*) {
          if (U_GMSG_bRegisterMailbox(M_NAV, RES_NAV, SEMA_GMSG_NAV, s_EchoTable, 50816)) vServe(nullptr);
        },
        nullptr);
    for (int i = 0; i < 200 && !U_GMSG_bGetMailboxAddress(&s_server, M_NAV); ++i) usleep(10000);
    s_bOk = U_GMSG_bGetMailboxAddress(&s_server, M_NAV) &&
            U_GMSG_bRegisterMailbox(M_NMEA, RES_NMEA, SEMA_GMSG_NMEA, s_EchoTable, 50560);
  }
  *pServer = s_server;
  return s_bOk;
}

void BM_GmsgRoundTrip(benchmark::State& state) {
  GMSG_ADDRESS server;
  if (!bStartNetwork(&server)) {
    state.SkipWithError("no loopback network");
    return;
  }
  std::vector<double> us;
  PAIR_BODY body{1, 2};
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    if (!U_GMSG_bRequest(M_NMEA, &server, ID_ECHO, &D_PAIR, &body, 1)) {
      state.SkipWithError("send");
      break;
    }
    bool bReplied = false;
    while (!bReplied) {
      auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_ReceiveWaitTicks(M_NMEA, 2000));
      if (!pMsg) break;
      if (pMsg->Cmd == CMD_ID_GMSG_RECEIVE) {
        bReplied = reinterpret_cast<MSG_GMSG_RECEIVE*>(pMsg)->MsgInfo.Header.u32MsgFlags & GMSG_FLAG_REPLY;
        (void)U_GMSG_bHandleReceive(reinterpret_cast<MSG_GMSG_RECEIVE*>(pMsg));
      }
      H_MEMORY_vDumpMail(&pMsg->msghdr);
    }
    if (!bReplied) {
      state.SkipWithError("no reply");
      break;
    }
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  vLatencyCounters(state, &us);
}
BENCHMARK(BM_GmsgRoundTrip)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();

// The anchor: the same 84 bytes each way between two threads over a bare
// loopback TCP connection, each side blocked in recv.
bool bReadAll(int fd, U8* pu8, size_t n) {
  while (n > 0) {
    const ssize_t k = recv(fd, pu8, n, 0);
    if (k <= 0) return false;
    pu8 += k;
    n -= static_cast<size_t>(k);
  }
  return true;
}

void BM_TcpPingPong(benchmark::State& state) {
  const int fdListen = socket(AF_INET, SOCK_STREAM, 0);
  sockaddr_in sa{};
  sa.sin_family = AF_INET;
  sa.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t nLen = sizeof sa;
  if (bind(fdListen, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0 || listen(fdListen, 1) != 0 ||
      getsockname(fdListen, reinterpret_cast<sockaddr*>(&sa), &nLen) != 0) {
    close(fdListen);
    state.SkipWithError("no loopback");
    return;
  }
  const int fdClient = socket(AF_INET, SOCK_STREAM, 0);
  if (connect(fdClient, reinterpret_cast<sockaddr*>(&sa), sizeof sa) != 0) {
    close(fdListen);
    close(fdClient);
    state.SkipWithError("connect");
    return;
  }
  const int fdServer = accept(fdListen, nullptr, nullptr);
  std::thread echo([fdServer] {
    U8 au8[84];
    while (bReadAll(fdServer, au8, sizeof au8) && send(fdServer, au8, sizeof au8, MSG_NOSIGNAL) == 84) {
    }
  });
  std::vector<double> us;
  U8 au8[84] = {'G', 'M', 'S', 'G'};
  for (auto _ : state) {
    const auto t0 = std::chrono::steady_clock::now();
    if (send(fdClient, au8, sizeof au8, MSG_NOSIGNAL) != 84 || !bReadAll(fdClient, au8, sizeof au8)) {
      state.SkipWithError("ping-pong");
      break;
    }
    us.push_back(std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count());
  }
  shutdown(fdClient, SHUT_RDWR);
  echo.join();
  close(fdClient);
  close(fdServer);
  close(fdListen);
  vLatencyCounters(state, &us);
}
BENCHMARK(BM_TcpPingPong)->Unit(benchmark::kMicrosecond)->UseRealTime()->Repetitions(5)->ReportAggregatesOnly();

}  // namespace

BENCHMARK_MAIN();
