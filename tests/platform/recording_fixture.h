// Shared pieces of the recording tests: ping descriptors with sample buffers
// of their own, a small writer of recordings from a list of records (for the
// player's cases the recorder never writes), and file readers.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/t_mmc_playback.h"
#include "platform/t_mmc_sonar_record.h"
#include "generated/g_keys.h"
#include "runtime/h_database.h"
#include "sonar/s_sonar_types.h"
#include "test_settings.h"

namespace recording_fixture {

namespace fs = std::filesystem;

// A descriptor that owns its sample buffer.
struct PING {
  PING() : au8(MAX_SAMPLES_PER_PING, 0) {
    d = PING_DESCRIPTOR{};
    d.pu8RawSonarData = au8.data();
  }
  PING(const PING&) = delete;
  PING& operator=(const PING&) = delete;
  std::vector<U8> au8;
  PING_DESCRIPTOR d;
};

// The samples of a test ping: a pattern of its beam and time stamp.
inline std::vector<U8> Samples(U32 u32Beam, U32 u32Time, U32 u32Count) {
  std::vector<U8> v(u32Count);
  for (U32 i = 0; i < u32Count; ++i) v[i] = static_cast<U8>(u32Beam * 31 + u32Time + i * 7);
  return v;
}

// One record of a hand-made recording; raw bytes, when given, replace the
// encoded record. A record bAtEnd goes after all others in its data file,
// wherever its index record stands.
struct RECORD {
  U32 u32Beam;
  U32 u32Time;
  U32 u32Samples = 8;
  U8 u8Cycles = 16;
  U32 u32StartCode = SON_START_CODE;
  std::vector<U8> raw = {};
  bool bAtEnd = false;
};

inline std::vector<U8> Encode(const RECORD& r, U32 u32Index) {
  if (!r.raw.empty()) return r.raw;
  SON_PING_HEADER h{};
  h.u32StartCode = r.u32StartCode;
  h.u32RecordIndex = u32Index;
  h.u32TimeStamp = r.u32Time;
  h.s32Longitude = -1000 * static_cast<S32>(r.u32Time);
  h.s32Latitude = 5000000;
  h.u32Heading = SON_VALUE_VALID | (r.u32Time % 3600);
  h.u8Beam = static_cast<U8>(r.u32Beam);
  h.u8Transducer = 7;
  h.u32TransmitFrequencyHertz = r.u32Beam == 0 ? 83000 : 200000;
  h.u8TransmitCycles = r.u8Cycles;
  h.u8TransmitPower = 2;
  h.u32SamplePeriodMicroSeconds = 26;
  h.u32NumberOfSamples = r.u32Samples;
  std::vector<U8> v(SON_HEADER_SIZE);
  T_MMC_vEncodePingHeader(&h, v.data());
  const std::vector<U8> s = Samples(r.u32Beam, r.u32Time, r.u32Samples);
  v.insert(v.end(), s.begin(), s.end());
  return v;
}

inline void Append(const std::string& sPath, const std::vector<U8>& v) {
  std::ofstream f(sPath, std::ios::binary | std::ios::app);
  f.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size()));
}

// Writes the records into <folder>/R00001/B00N.SON and .IDX (an index
// record for each, in the order given) and an empty summary; its path.
inline std::string Write(const std::string& sFolder, const std::vector<RECORD>& records) {
  const std::string sRecording = sFolder + "/R00001";
  fs::create_directories(sRecording);
  std::map<U32, std::vector<U8>> data;
  std::vector<U32> offsets(records.size());
  for (bool bAtEnd : {false, true}) {
    for (size_t n = 0; n < records.size(); ++n) {
      if (records[n].bAtEnd != bAtEnd) continue;
      std::vector<U8>& d = data[records[n].u32Beam];
      offsets[n] = static_cast<U32>(d.size());
      const std::vector<U8> v = Encode(records[n], static_cast<U32>(n));
      d.insert(d.end(), v.begin(), v.end());
    }
  }
  auto name = [&](U32 u32Beam, const char* pcExtension) {
    char ac[16];
    snprintf(ac, sizeof ac, "/B%03u.%s", u32Beam, pcExtension);
    return sRecording + ac;
  };
  for (const auto& [u32Beam, d] : data) Append(name(u32Beam, "SON"), d);
  for (size_t n = 0; n < records.size(); ++n) {
    std::vector<U8> idx(SON_INDEX_RECORD_SIZE);
    T_MMC_vEncodeIndexRecord(records[n].u32Time, offsets[n], idx.data());
    Append(name(records[n].u32Beam, "IDX"), idx);
  }
  const std::string sSummary = sFolder + "/R00001.DAT";
  std::ofstream(sSummary, std::ios::binary).flush();
  return sSummary;
}

inline std::vector<U8> ReadFile(const std::string& sPath) {
  std::ifstream f(sPath, std::ios::binary);
  return std::vector<U8>(std::istreambuf_iterator<char>(f), {});
}

// What one reader call gave.
struct READ {
  U32 u32Result;
  S32 s32Delay;
  U32 u32Beam;
  U32 u32Time;
};

inline READ Read(PING& p, PLAYBACK_MODE_TYPE eMode, BOOLEAN* pbSeek = nullptr) {
  S32 s32Delay = -1;
  const U32 u = T_MMC_u32ReadPingFromMMC(&p.d, &s32Delay, eMode, pbSeek);
  return {u, s32Delay, p.d.Beam, p.d.u32TimeStampMilliSeconds};
}

}  // namespace recording_fixture
