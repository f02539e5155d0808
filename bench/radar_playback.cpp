// One playback step of a radar recording on the master in simulation (read
// the mark and the 4,320-byte body, check it, write range and gain, hand the
// packet to the data task) beside a pread of the same 4,324-byte record, the
// anchor, in the same binary. The recording is a turn of 256 records of 4
// sweeps of 256 bytes in a folder in memory, a client registered. Goal: a
// step within 3x of the anchor.
#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "bench_runtime.h"

#include "generated/g_mailboxes.h"
#include "radar/t_radar_server_int.h"
#include "radar/t_radar_server_playback.h"
#include "radar/t_radar_share.h"
#include "radar/u_radar_data.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"
#include "runtime/l_options.h"
#include "runtime/l_utils.h"

namespace {

constexpr U32 RECORDS = 256;

// The folder of the recording, written once.
const std::string& Folder() {
  static const std::string s = [] {
    char ac[] = "/dev/shm/radar_playback_XXXXXX";
    char acTmp[] = "/tmp/radar_playback_XXXXXX";
    const char* pc = mkdtemp(ac);
    if (pc == nullptr) pc = mkdtemp(acTmp);
    const std::string sDir = pc != nullptr ? pc : "/tmp";
    FILE* f = fopen((sDir + "/RadarRecording").c_str(), "wb");
    auto m = std::make_unique<MSG_RADAR_DATA>();
    *m = {};
    m->u32Step = 4;
    m->u32DataLen = RADAR_PACKET_HEAD + 4 * RADAR_ROW_BYTES;
    m->u32SweepsPerRevolution = 1024;
    m->u32SweepsPerPacket = 4;
    m->u32RangeIdx = 3;
    m->u32Gain = 50;
    std::vector<U8> body(RADAR_RECORD_BODY_BYTES);
    for (U32 i = 0; i < RECORDS && f != nullptr; ++i) {
      m->u32SweepPosition = 4 * i;
      U_RADAR_DATA_vEncodeBody(*m, std::span<U8, RADAR_RECORD_BODY_BYTES>(body.data(), body.size()));
      (void)fwrite(RADAR_RECORD_MARK, 1, RADAR_RECORD_MARK_BYTES, f);
      (void)fwrite(body.data(), 1, body.size(), f);
    }
    if (f != nullptr) fclose(f);
    return sDir;
  }();
  // The folder goes when the binary ends.
  static const struct REMOVER {
    ~REMOVER() {
      (void)unlink((s + "/RadarRecording").c_str());
      (void)rmdir(s.c_str());
    }
  } s_Remover;
  return s;
}

void BM_PreadOfARecord(benchmark::State& state) {
  const int fd = open((Folder() + "/RadarRecording").c_str(), O_RDONLY);
  std::vector<U8> au8(RADAR_RECORD_BYTES);
  U32 i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(pread(fd, au8.data(), au8.size(), static_cast<off_t>(i++ % RECORDS) * RADAR_RECORD_BYTES));
    benchmark::ClobberMemory();
  }
  close(fd);
}
BENCHMARK(BM_PreadOfARecord);

void BM_PlaybackStep(benchmark::State& state) {
  BENCH_vStartRuntime();
  setenv("TOLVEX_CWD", Folder().c_str(), 1);
  L_UTILS_vTestReset();
  // One client unit: every packet is copied for the multicast too.
  GMSG_ADDRESS client;
  GMSG_vMakeSocketAddress(&client, 0x0900000A, 50113);
  (void)T_RADAR_SERVER_bRegisterNetworkDestination(T_RADAR_SERVER_pvClientList(), &client, TRUE, 9);
  g_sRadarServer.bTransmissionOn = TRUE;
  T_RADAR_SERVER_vOpenPlayback();
  for (auto _ : state) {
    T_RADAR_SERVER_vSimulateRadar();
    // The data task takes each packet as it comes.
    if (auto* p = static_cast<RTXCMSG*>(L_MBOX_Receive(M_RADAR_DATA))) H_MEMORY_vDumpMail(p);
  }
  if (T_RADAR_SERVER_u32PlayedRecords() == 0) state.SkipWithError("nothing played");
  T_RADAR_SERVER_vClosePlayback();
}
BENCHMARK(BM_PlaybackStep);

}  // namespace

BENCHMARK_MAIN();
