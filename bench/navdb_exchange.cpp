// Navigation exchange: the export of a full set (3,000 waypoint slots, 50
// routes, 50 tracks of 21,835 points) to a card folder, beside writing the
// same files with the same number of bytes through plain fopen and fwrite;
// and one 1,024-byte segment of the PC stream over the same set, beside a
// memcpy of 1,024 bytes.
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "generated/keys/g_keys_nav.h"
#include "navdb/t_nav_data_exchange.h"
#include "navdb/t_nav_nvram.h"
#include "navdb/t_nav_twr.h"
#include "navdb/t_nav_twr_init.h"
#include "navdb/t_nav_twr_route.h"
#include "navdb/t_nav_twr_track.h"
#include "platform/dd_sd.h"
#include "platform/host/h_sdcard.h"
#include "platform/t_mmc.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_fs.h"
#include "runtime/system_state.h"
#include "ui/u_convert.h"

namespace {

// The folders the run makes, removed at its end (the card unmounted first).
std::vector<std::string>& vsFolders() {
  static std::vector<std::string> s_v;
  return s_v;
}

std::string sTemp() {
  char ac[] = "/tmp/tolvex-bench-XXXXXX";
  vsFolders().emplace_back(mkdtemp(ac));
  return vsFolders().back();
}

void vCleanUp() {
  T_MMC_vShutdownCards();
  std::error_code ec;
  for (const std::string& s : vsFolders()) std::filesystem::remove_all(s, ec);
}

// The full set in the tables and on flash, and a card in slot 0; the card's
// exchange folder.
const std::string& sSetUp() {
  static const std::string s_sFolder = [] {
    const std::string sBase = sTemp(), sRoot = sTemp(), sCard = sTemp();
    setenv("TOLVEX_CWD", sBase.c_str(), 1);
    setenv("TOLVEX_HOST_ROOT", sRoot.c_str(), 1);
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    U_CONVERT_vInitialiseConversionUtility();
    LS_sync_vSetFlush([] {});  // the plain writes flush nothing either
    (void)H_DATABASE_bUpdateEverythingU32(KEY_CCST, STATE_NORMAL_RUN, P_NORMAL, D_UNSIGNED32, nullptr,
                                          DB_NEVER_TIMES_OUT);
    T_NAV_TWR_vTestReset();
    T_NAV_NVRAM_vInit();
    for (U32 i = 0; i < NAV_WAYPOINT_SLOTS; ++i) {
      WAYPOINT w{};
      w.u8Status = WAYPOINT_STATUS_SAVED;
      w.u32DateTime = 1600000000u + i;
      w.pt = POINT{static_cast<S32>(i * 37), static_cast<S32>(i * 11)};
      snprintf(w.sName, sizeof w.sName, "W%04u", i);
      (void)T_NAV_u16WaypointAdd(&w, FALSE, FALSE);
    }
    for (U32 r = 0; r < NAV_ROUTES; ++r) {
      ROUTE route{};
      route.nCount = NAV_ROUTE_POINTS;
      route.u32DateTime = 1600000000u + r;
      for (U32 j = 0; j < NAV_ROUTE_POINTS; ++j) route.anWaypoint[j] = static_cast<U16>(r * 50 + j);
      (void)T_NAV_nAddRoute(&route);
    }
    auto* pTrack = new TRACK{};
    pTrack->sHeader.u16Count = NAV_TRACK_DELTAS;
    for (U32 i = 0; i < NAV_TRACK_DELTAS; ++i) {
      pTrack->aDelta[i] = TRACK_DELTA_DEPTH_TRIPLE{static_cast<S16>(i % 7), static_cast<S16>(i % 5), 100};
    }
    for (U32 t = 0; t < NAV_TRACKS; ++t) (void)T_NAV_nAddTrack(pTrack, 1600000000u + t, nullptr, TRUE);
    delete pTrack;
    const H_SDCARD_CARD card{sCard.c_str(), TRUE, TRUE, FALSE, nullptr, "SD"};
    (void)H_SDCARD_bInsert(0, &card);
    DD_SD_vSetTimings(20, 5);
    DD_SD_vInit();
    T_MMC_vSetSleep([](U32) {});
    T_MMC_vInit();
    T_MMC_vHandleTimer();
    std::atexit(vCleanUp);
    return sRoot + "/mnt/mmc0/TOLVEX";
  }();
  return s_sFolder;
}

void BM_ExportFullSetToCard(benchmark::State& state) {
  (void)sSetUp();
  for (auto _ : state) T_NAV_DATA_vExportAllTracksWaypointsRoutes();
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          (NAV_WAYPOINT_SLOTS * NAV_DATA_SLOT_RECORD_BYTES + NAV_ROUTES * NAV_DATA_ROUTE_RECORD_BYTES +
                           NAV_TRACKS * NAV_DATA_TRACK_RECORD_BYTES));
}
BENCHMARK(BM_ExportFullSetToCard)->Unit(benchmark::kMillisecond);

// The same files and bytes, written plainly (the old ones replaced).
void BM_PlainWriteOfTheSameFiles(benchmark::State& state) {
  const std::string sFolder = sSetUp() + "_plain";
  (void)mkdir(sFolder.c_str(), 0777);
  std::vector<char> data(NAV_WAYPOINT_SLOTS * NAV_DATA_SLOT_RECORD_BYTES + NAV_ROUTES * NAV_DATA_ROUTE_RECORD_BYTES, 7);
  std::vector<char> track(NAV_DATA_TRACK_RECORD_BYTES, 9);
  const auto vWrite = [](const std::string& s, const std::vector<char>& v) {
    FILE* p = fopen(s.c_str(), "wb");
    if (p == nullptr) return;
    (void)fwrite(v.data(), 1, v.size(), p);
    fclose(p);
  };
  for (auto _ : state) {
    vWrite(sFolder + "/DATA.CWR", data);
    for (U32 t = 0; t < NAV_TRACKS; ++t) {
      char ac[16];
      snprintf(ac, sizeof ac, "/%03u.CT", t);
      vWrite(sFolder + ac, track);
    }
    vWrite(sFolder + "/DATA.CIT", {});
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) *
                          static_cast<int64_t>(data.size() + NAV_TRACKS * track.size()));
}
BENCHMARK(BM_PlainWriteOfTheSameFiles)->Unit(benchmark::kMillisecond);

// One segment of the PC stream, on average over whole streams (the tracks'
// loading and conversion included).
void BM_FillOnePcSegment(benchmark::State& state) {
  (void)sSetUp();
  U8 au8[NAV_DATA_SEGMENT_BYTES];
  T_NAV_DATA_vFillBufferInit();
  for (auto _ : state) {
    if (T_NAV_DATA_u32FillBufferSegment(au8, nullptr) == 0) T_NAV_DATA_vFillBufferInit();
    benchmark::DoNotOptimize(au8);
  }
  T_NAV_DATA_vFillBufferAbandon();
}
BENCHMARK(BM_FillOnePcSegment)->Unit(benchmark::kMicrosecond);

void BM_Memcpy1024(benchmark::State& state) {
  static U8 s_au8From[NAV_DATA_SEGMENT_BYTES], s_au8To[NAV_DATA_SEGMENT_BYTES];
  for (auto _ : state) {
    std::memcpy(s_au8To, s_au8From, sizeof s_au8To);
    benchmark::DoNotOptimize(s_au8To);
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_Memcpy1024)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
