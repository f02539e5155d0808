// Sonar recording on a card: 1,000 two-beam pings of 55,000 samples recorded
// (data, index, summary), then played back forward, beside fwrite and fread
// of the same records in the same folder, in the same binary. Goal: the
// recorder and the player each within 1.3x of their plain stdio anchor.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/dd_sd.h"
#include "platform/host/h_sdcard.h"
#include "platform/t_mmc.h"
#include "platform/t_mmc_playback.h"
#include "platform/t_mmc_record.h"
#include "platform/t_mmc_sonar_record.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_fs.h"

namespace {

namespace fs = std::filesystem;

constexpr U32 PINGS_PER_BEAM = 1000;
constexpr U32 SAMPLES = MAX_SAMPLES_PER_PING;
constexpr U32 RECORD_BYTES = static_cast<U32>(SON_HEADER_SIZE) + SAMPLES;

void vNoFlush() {}

// A card in slot 0 mounted by the card check, and one ping's samples.
struct CARD {
  std::string sRoot;
  std::string sCard;
  std::vector<U8> au8Samples;
  bool bOk = false;
  CARD() : au8Samples(SAMPLES) {
    char acRoot[] = "/tmp/tolvex-bench-XXXXXX";
    char acCard[] = "/tmp/tolvex-bench-card-XXXXXX";
    sRoot = mkdtemp(acRoot) != nullptr ? acRoot : "";
    sCard = mkdtemp(acCard) != nullptr ? acCard : "";
    if (sRoot.empty() || sCard.empty()) return;
    setenv("TOLVEX_HOST_ROOT", sRoot.c_str(), 1);
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    LS_sync_vSetFlush(vNoFlush);
    DD_SD_vSetTimings(1, 1);
    DD_SD_vInit();
    const H_SDCARD_CARD card{sCard.c_str(), TRUE, TRUE, FALSE, nullptr, "SD"};
    if (!H_SDCARD_bInsert(0, &card)) return;
    T_MMC_vHandleTimer();
    U32 u32Seed = 7;
    for (U8& u : au8Samples) {
      u32Seed = u32Seed * 1103515245u + 12345u;
      u = static_cast<U8>(u32Seed >> 24);
    }
    bOk = T_MMC_bIsCardWriteable(0) != FALSE;
  }
  ~CARD() {
    std::error_code ec;
    fs::remove_all(sRoot, ec);
    fs::remove_all(sCard, ec);
  }
  std::string Record() const { return sCard + "/RECORD"; }
};

CARD& Card() {
  static CARD s_Card;
  return s_Card;
}

void vClearRecordings() {
  std::error_code ec;
  for (const auto& e : fs::directory_iterator(Card().Record(), ec)) fs::remove_all(e.path(), ec);
}

// The recording that BM_Play reads, made once.
const std::string& Recorded() {
  static std::string s;
  if (!s.empty()) return s;
  CARD& c = Card();
  vClearRecordings();
  if (!T_MMC_bOpenSonarMMCFiles()) return s;
  PING_DESCRIPTOR d{};
  d.pu8RawSonarData = c.au8Samples.data();
  d.u32NumberOfSamples = SAMPLES;
  for (U32 n = 0; n < 2 * PINGS_PER_BEAM; ++n) {
    d.Beam = static_cast<BEAM>(n % 2);
    d.u32TimeStampMilliSeconds = 50 * n;
    T_MMC_vSaveRawDataToMMC(&d);
  }
  T_MMC_vCloseSonarMMCFiles(FALSE);
  U32 u32Number = 0;
  (void)H_DATABASE_bFetchU32(MAKE_FCID("SFSR"), &u32Number);
  char ac[16];
  snprintf(ac, sizeof ac, "/R%05u.DAT", u32Number);
  s = c.Record() + ac;
  return s;
}

// The anchor: the same records written with fwrite, an index record each.
void BM_FwriteAnchor(benchmark::State& state) {
  CARD& c = Card();
  if (!c.bOk) {
    state.SkipWithError("no card");
    return;
  }
  std::vector<U8> record(RECORD_BYTES, 0x21);
  std::copy(c.au8Samples.begin(), c.au8Samples.end(), record.begin() + SON_HEADER_SIZE);
  const std::string sFolder = c.Record() + "/ANCHOR";
  for (auto _ : state) {
    fs::create_directories(sFolder);
    FILE* apData[2] = {fopen((sFolder + "/B000.SON").c_str(), "wb"), fopen((sFolder + "/B001.SON").c_str(), "wb")};
    FILE* apIndex[2] = {fopen((sFolder + "/B000.IDX").c_str(), "wb"), fopen((sFolder + "/B001.IDX").c_str(), "wb")};
    for (U32 n = 0; n < 2 * PINGS_PER_BEAM; ++n) {
      U8 au8Index[SON_INDEX_RECORD_SIZE];
      T_MMC_vEncodeIndexRecord(50 * n, (n / 2) * RECORD_BYTES, au8Index);
      if (fwrite(record.data(), 1, record.size(), apData[n % 2]) != record.size() ||
          fwrite(au8Index, 1, sizeof au8Index, apIndex[n % 2]) != sizeof au8Index) {
        state.SkipWithError("fwrite failed");
      }
    }
    for (FILE* pf : {apData[0], apData[1], apIndex[0], apIndex[1]}) fclose(pf);
    state.PauseTiming();
    std::error_code ec;
    fs::remove_all(sFolder, ec);
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * PINGS_PER_BEAM * RECORD_BYTES);
}
BENCHMARK(BM_FwriteAnchor)->Unit(benchmark::kMillisecond);

// The recorder: start, 2,000 pings, close with the summary.
void BM_Record(benchmark::State& state) {
  CARD& c = Card();
  if (!c.bOk) {
    state.SkipWithError("no card");
    return;
  }
  PING_DESCRIPTOR d{};
  d.pu8RawSonarData = c.au8Samples.data();
  d.u32NumberOfSamples = SAMPLES;
  for (auto _ : state) {
    if (!T_MMC_bOpenSonarMMCFiles()) state.SkipWithError("no recording");
    for (U32 n = 0; n < 2 * PINGS_PER_BEAM; ++n) {
      d.Beam = static_cast<BEAM>(n % 2);
      d.u32TimeStampMilliSeconds = 50 * n;
      T_MMC_vSaveRawDataToMMC(&d);
    }
    if (!T_MMC_bIsRecording()) state.SkipWithError("the recording stopped");
    T_MMC_vCloseSonarMMCFiles(FALSE);
    state.PauseTiming();
    vClearRecordings();
    state.ResumeTiming();
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * PINGS_PER_BEAM * RECORD_BYTES);
}
BENCHMARK(BM_Record)->Unit(benchmark::kMillisecond);

// The anchor of playback: the recorded files read back with fread, index
// record, header and samples of each ping in turn.
void BM_FreadAnchor(benchmark::State& state) {
  const std::string& sSummary = Recorded();
  if (sSummary.empty()) {
    state.SkipWithError("no recording");
    return;
  }
  const std::string sFolder = sSummary.substr(0, sSummary.size() - 4);
  std::vector<U8> header(SON_HEADER_SIZE);
  std::vector<U8> samples(SAMPLES);
  for (auto _ : state) {
    FILE* apData[2] = {fopen((sFolder + "/B000.SON").c_str(), "rb"), fopen((sFolder + "/B001.SON").c_str(), "rb")};
    FILE* apIndex[2] = {fopen((sFolder + "/B000.IDX").c_str(), "rb"), fopen((sFolder + "/B001.IDX").c_str(), "rb")};
    for (U32 n = 0; n < 2 * PINGS_PER_BEAM; ++n) {
      U8 au8Index[SON_INDEX_RECORD_SIZE];
      if (fread(au8Index, 1, sizeof au8Index, apIndex[n % 2]) != sizeof au8Index ||
          fread(header.data(), 1, header.size(), apData[n % 2]) != header.size() ||
          fread(samples.data(), 1, samples.size(), apData[n % 2]) != samples.size()) {
        state.SkipWithError("fread failed");
      }
    }
    for (FILE* pf : {apData[0], apData[1], apIndex[0], apIndex[1]}) fclose(pf);
    benchmark::DoNotOptimize(samples.data());
  }
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * PINGS_PER_BEAM * RECORD_BYTES);
}
BENCHMARK(BM_FreadAnchor)->Unit(benchmark::kMillisecond);

// The player: the recording played forward to the end of both beams.
void BM_Play(benchmark::State& state) {
  const std::string& sSummary = Recorded();
  if (sSummary.empty()) {
    state.SkipWithError("no recording");
    return;
  }
  std::vector<U8> samples(SAMPLES);
  PING_DESCRIPTOR d{};
  d.pu8RawSonarData = samples.data();
  U32 u32Pings = 0;
  for (auto _ : state) {
    if (!T_MMC_bOpenPlaybackFile(TRUE, sSummary.c_str())) state.SkipWithError("cannot open");
    u32Pings = 0;
    U32 u32Ended = 0;
    while (u32Ended < 2) {
      S32 s32Delay = 0;
      const U32 u = T_MMC_u32ReadPingFromMMC(&d, &s32Delay, PLAYBACK_MODE_FORWARD, nullptr);
      if (u == MMC_PING_READ) ++u32Pings;
      else if (u == MMC_PING_BEAM_ENDED) ++u32Ended;
      else break;
    }
    (void)T_MMC_bOpenPlaybackFile(FALSE, nullptr);
  }
  if (u32Pings != 2 * (PINGS_PER_BEAM - 1)) state.SkipWithError("pings missing");
  state.counters["pings"] = u32Pings;
  state.SetBytesProcessed(static_cast<int64_t>(state.iterations()) * 2 * PINGS_PER_BEAM * RECORD_BYTES);
}
BENCHMARK(BM_Play)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
