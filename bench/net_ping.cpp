// Reception of another unit's 55,000-sample raw ping, beside memcpy of its
// 55,276 bytes in the same binary: the 55 parts put together by the UDP
// receive task's slot, the reception task's checks and its copy into a pool
// descriptor, handed on and given back as the processing task would. The
// socket reads are not part of it. Goal: within 3x of the memcpy.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "generated/g_mailboxes.h"
#include "generated/g_queues.h"
#include "network/t_sudp_in.h"
#include "network/u_sudp.h"
#include "platform/t_main.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_options.h"
#include "runtime/l_queue.h"
#include "runtime/u_gmsg.h"
#include "sonar/t_n_ping_int.h"
#include "sonar/t_net_ping_receive.h"
#include "sonar/u_ping.h"
#include "ui/u_convert.h"

namespace {

constexpr U32 MESSAGE_BYTES = PING_IMAGE_SIZE + MAX_SAMPLES_PER_PING;
// The server 10.0.7.12 and its down-looking stream's group.
constexpr U32 SERVER = 10u | 0u << 8 | 7u << 16 | 12u << 24;
constexpr const char* GROUP = "239.2.7.12";

// The unit as a connected client of the server's down-looking source, and
// the server's ping cut into the datagrams its send task puts on the wire.
std::vector<std::vector<U8>> Datagrams() {
  static std::vector<std::vector<U8>> s_v;
  if (!s_v.empty()) return s_v;
  opt_nolog = TRUE;
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  U_CONVERT_vInitialiseConversionUtility();
  T_MAIN_vSetupMailboxes();
  vInitialisePingDescriptorQueue();
  T_NET_PING_RECEIVE_vReset();
  U_PING_vSetSystemState(STATE_NORMAL_RUN);
  GMSG_ADDRESS server;
  GMSG_vMakeSocketAddress(&server, SERVER, SONAR_SERVICE_PORT);
  U_PING_vSetServerAddress(server, SONAR_SOURCE_PK);
  U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE_CONNECTED, SONAR_SOURCE_PK);

  std::vector<U8> samples(MAX_SAMPLES_PER_PING);
  for (U32 k = 0; k < MAX_SAMPLES_PER_PING; ++k) samples[k] = static_cast<U8>(k * 7);
  PING_DESCRIPTOR d{};
  d.Beam = BEAM_IMAGING_LEFT;
  d.u32NumberOfSamples = MAX_SAMPLES_PER_PING;
  d.u32SamplePeriodMicroSeconds = SAMPLE_PERIOD_US;
  d.u32TransmitFrequencyHertz = 455000;
  std::vector<U8> message(MESSAGE_BYTES);
  T_N_PING_vEncodePingImage(&d, MAX_SAMPLES_PER_PING, message.data());
  memcpy(message.data() + PING_IMAGE_SIZE, samples.data(), MAX_SAMPLES_PER_PING);
  const U32 u32Parts = (MESSAGE_BYTES + SUDP_PAYLOAD_SIZE - 1) / SUDP_PAYLOAD_SIZE;
  for (U32 i = 0; i < u32Parts; ++i) {
    std::vector<U8> part(SUDP_PACKET_SIZE, 0);
    U_SUDP_vEncodePartHeader({0, i, u32Parts, MESSAGE_BYTES}, part.data());
    const U32 u32At = i * SUDP_PAYLOAD_SIZE;
    const U32 u32N = std::min(SUDP_PAYLOAD_SIZE, MESSAGE_BYTES - u32At);
    memcpy(part.data() + SUDP_HEADER_SIZE, message.data() + u32At, u32N);
    s_v.push_back(std::move(part));
  }
  return s_v;
}

void BM_MemcpyRawPing(benchmark::State& state) {
  std::vector<U8> a(MESSAGE_BYTES, 7), b(MESSAGE_BYTES);
  for (auto _ : state) {
    memcpy(b.data(), a.data(), MESSAGE_BYTES);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * MESSAGE_BYTES));
}
BENCHMARK(BM_MemcpyRawPing);

void BM_ReceiveRawPing(benchmark::State& state) {
  std::vector<std::vector<U8>> datagrams = Datagrams();
  sudpReceiverContextType slot{};
  slot.readSocket = -1;
  slot.isRaw = 1;
  slot.isMultiPacket = 1;
  slot.mailBox = M_NETPING;
  slot.u32Source = SERVER;
  strcpy(slot.mcastAddress, GROUP);
  U32 u32Sequence = 0, u32Pings = 0;
  // Each ping its own message number, as the sender counts them. The next
  // ping's number is written once this ping is handled: a datagram's header
  // written just before it is read would stall the read on the store, which
  // the task never sees (the socket read wrote it long before).
  auto vNumber = [&](U32 u32Number) {
    for (U32 i = 0; i < datagrams.size(); ++i) {
      U_SUDP_vEncodePartHeader({u32Number, i, static_cast<U32>(datagrams.size()), MESSAGE_BYTES}, datagrams[i].data());
    }
  };
  vNumber(++u32Sequence);
  for (auto _ : state) {
    for (std::vector<U8>& d : datagrams) T_SUDP_IN_vHandleDatagram(&slot, d.data(), SUDP_PACKET_SIZE, SERVER);
    while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_NETPING))) T_NET_PING_RECEIVE_vHandleMessage(pMsg);
    while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_PROCESS))) {
      if (pMsg->Cmd == CMD_ID_SONAR_PROCESS_PING) {
        PING_DESCRIPTOR* p = reinterpret_cast<PING_MESSAGE*>(pMsg)->pReturnDescriptor;
        benchmark::DoNotOptimize(p->pu8RawSonarData[MAX_SAMPLES_PER_PING - 1]);
        (void)L_QUEUE_Put(Q_PING, &p);
        ++u32Pings;
      }
      H_MEMORY_vDumpMail(&pMsg->msghdr);
    }
    vNumber(++u32Sequence);
  }
  H_MEMORY_vFree(slot.messageBuffer);
  if (u32Pings != state.iterations()) state.SkipWithError("a ping did not reach the processing task");
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * MESSAGE_BYTES));
}
BENCHMARK(BM_ReceiveRawPing);

// What the reception costs at least as it is built: its two copies alone,
// each part's payload into a pool block for the message, then the samples
// into the next descriptor of the pool (taken and given back as the
// reception and the processing task do), without a check or a message.
void BM_TwoCopiesAlone(benchmark::State& state) {
  const std::vector<std::vector<U8>> datagrams = Datagrams();
  for (auto _ : state) {
    auto* pu8Message = static_cast<U8*>(H_MEMORY_pvMallocNoWait(MESSAGE_BYTES));
    if (pu8Message == nullptr) {
      state.SkipWithError("no block");
      break;
    }
    for (U32 i = 0; i < datagrams.size(); ++i) {
      const U32 u32At = i * SUDP_PAYLOAD_SIZE;
      memmove(pu8Message + u32At, datagrams[i].data() + SUDP_HEADER_SIZE,
              std::min(SUDP_PAYLOAD_SIZE, MESSAGE_BYTES - u32At));
    }
    PING_DESCRIPTOR* p = nullptr;
    if (L_QUEUE_GetWaitTicks(Q_PING, &p, 0) != lsSUCCESS || p == nullptr) {
      H_MEMORY_vFree(pu8Message);
      state.SkipWithError("no descriptor");
      break;
    }
    memcpy(p->pu8RawSonarData, pu8Message + PING_IMAGE_SIZE, MAX_SAMPLES_PER_PING);
    H_MEMORY_vFree(pu8Message);
    (void)L_QUEUE_Put(Q_PING, &p);
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * MESSAGE_BYTES));
}
BENCHMARK(BM_TwoCopiesAlone);

}  // namespace

BENCHMARK_MAIN();
