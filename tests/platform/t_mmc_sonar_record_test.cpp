// Recording formats: the 67-byte ping header byte for byte, and the record
// parser over well-formed and malformed records.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "platform/t_mmc_sonar_record.h"

namespace {

// The parser reads from a stream over these bytes.
struct MEM_STREAM {
  explicit MEM_STREAM(const std::vector<U8>& v) : m_v(v) {
    m_pf = fmemopen(m_v.empty() ? static_cast<void*>(m_acEmpty) : m_v.data(), m_v.size(), "rb");
  }
  ~MEM_STREAM() {
    if (m_pf != nullptr) fclose(m_pf);
  }
  FILE* get() const { return m_pf; }
  std::vector<U8> m_v;
  char m_acEmpty[1] = {};
  FILE* m_pf = nullptr;
};

// The header of the sample record in t_mmc_sonar_record.cpp's comment.
SON_PING_HEADER Sample() {
  SON_PING_HEADER h{};
  h.u32StartCode = SON_START_CODE_SIMULATED;
  h.u32RecordIndex = 1;
  h.u32TimeStamp = 100;
  h.s32Longitude = -15918528;
  h.s32Latitude = 6000000;
  h.u32Heading = SON_VALUE_VALID | 1234;
  h.u32Speed = SON_VALUE_VALID | 42;
  h.u32Depth = 123;
  h.u8Beam = 1;
  h.u8Transducer = 2;
  h.u32TransmitFrequencyHertz = 200000;
  h.u8TransmitCycles = 16;
  h.u8TransmitPower = 3;
  h.u32SamplePeriodMicroSeconds = 26;
  h.u8NoiseLevel = 5;
  h.u8PeakNoiseLevel = 9;
  h.u32NumberOfSamples = 4;
  return h;
}

const std::vector<U8> kSampleHeader = {
    0xC0, 0xDE, 0xAB, 0x20, 0x80, 0x00, 0x00, 0x00, 0x01, 0x81, 0x00, 0x00, 0x00, 0x64, 0x82, 0xFF, 0x0D,
    0x1A, 0x40, 0x83, 0x00, 0x5B, 0x8D, 0x80, 0x84, 0x00, 0x01, 0x04, 0xD2, 0x85, 0x00, 0x01, 0x00, 0x2A,
    0x87, 0x00, 0x00, 0x00, 0x7B, 0x50, 0x01, 0x51, 0x02, 0x92, 0x00, 0x03, 0x0D, 0x40, 0x53, 0x10, 0x54,
    0x03, 0x95, 0x00, 0x00, 0x00, 0x1A, 0x56, 0x05, 0x57, 0x09, 0xA0, 0x00, 0x00, 0x00, 0x04, 0x21};

std::vector<U8> Cat(std::vector<U8> a, const std::vector<U8>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace

TEST(SonarRecordFormat, HeaderHoldsTheFieldsInTheirPlaces) {
  ASSERT_EQ(kSampleHeader.size(), SON_HEADER_SIZE);
  const SON_PING_HEADER h = Sample();
  std::vector<U8> out(SON_HEADER_SIZE);
  T_MMC_vEncodePingHeader(&h, out.data());
  EXPECT_EQ(out, kSampleHeader);
  // A live ping's start code.
  SON_PING_HEADER live = h;
  live.u32StartCode = SON_START_CODE;
  T_MMC_vEncodePingHeader(&live, out.data());
  EXPECT_EQ(std::vector<U8>(out.begin(), out.begin() + 4), (std::vector<U8>{0xC0, 0xDE, 0xAB, 0x21}));
}

TEST(SonarRecordFormat, ParserReadsWhatTheRecorderWrites) {
  const MEM_STREAM s(Cat(kSampleHeader, {0x11, 0x22, 0x33, 0x44}));
  SON_PING_HEADER h;
  ASSERT_EQ(T_MMC_eReadPingHeader(s.get(), &h), SON_RECORD_STATUS::OK);
  const SON_PING_HEADER want = Sample();
  EXPECT_EQ(h.u32StartCode, want.u32StartCode);
  EXPECT_EQ(h.u32RecordIndex, 1u);
  EXPECT_EQ(h.u32TimeStamp, 100u);
  EXPECT_EQ(h.s32Longitude, -15918528);
  EXPECT_EQ(h.s32Latitude, 6000000);
  EXPECT_EQ(h.u32Heading, want.u32Heading);
  EXPECT_EQ(h.u32Speed, want.u32Speed);
  EXPECT_EQ(h.u32Depth, 123u);
  EXPECT_EQ(h.u8Beam, 1);
  EXPECT_EQ(h.u8Transducer, 2);
  EXPECT_EQ(h.u32TransmitFrequencyHertz, 200000u);
  EXPECT_EQ(h.u8TransmitCycles, 16);
  EXPECT_EQ(h.u8TransmitPower, 3);
  EXPECT_EQ(h.u32SamplePeriodMicroSeconds, 26u);
  EXPECT_EQ(h.u8NoiseLevel, 5);
  EXPECT_EQ(h.u8PeakNoiseLevel, 9);
  EXPECT_EQ(h.u32NumberOfSamples, 4u);
  EXPECT_TRUE(SON_bHasField(h, SON_FIELD_LATITUDE));
  EXPECT_FALSE(SON_bHasField(h, static_cast<SON_FIELD>(6)));
  U8 au8[8] = {};
  EXPECT_EQ(T_MMC_u32ReadPingSamples(s.get(), h.u32NumberOfSamples, au8), 4u);
  EXPECT_EQ(au8[0], 0x11);
  EXPECT_EQ(au8[3], 0x44);
}

TEST(SonarRecordFormat, MalformedRecordsAreRefused) {
  const std::vector<U8> start = {0xC0, 0xDE, 0xAB, 0x21};
  const std::vector<U8> tooMany = [&] {
    std::vector<U8> v = start;
    for (U32 u = 0; u < SON_MAX_FIELDS; ++u) v.push_back(0x06);  // field 6, no payload
    v.push_back(0x21);
    return v;
  }();
  struct Case {
    const char* pcWhat;
    std::vector<U8> bytes;
    SON_RECORD_STATUS eWant;
  };
  const Case aCases[] = {
      {"empty", {}, SON_RECORD_STATUS::STREAM_ERROR},
      {"short start code", {0xC0, 0xDE, 0xAB}, SON_RECORD_STATUS::STREAM_ERROR},
      {"unknown start code", {0xC0, 0xDE, 0xAB, 0x22, 0x21}, SON_RECORD_STATUS::BAD_START},
      {"zeros", {0, 0, 0, 0, 0x21}, SON_RECORD_STATUS::BAD_START},
      {"no fields", start, SON_RECORD_STATUS::STREAM_ERROR},
      {"payload cut short", Cat(start, {0x81, 0x00, 0x00}), SON_RECORD_STATUS::STREAM_ERROR},
      {"no samples marker", Cat(start, {0x81, 0, 0, 0, 1, 0x50, 0}), SON_RECORD_STATUS::STREAM_ERROR},
      {"fields without end", tooMany, SON_RECORD_STATUS::STREAM_ERROR},
      {"old start code", {0xC0, 0xDE, 0xAB, 0xC1, 0x21}, SON_RECORD_STATUS::OK},
      {"old simulated code", {0xC0, 0xDE, 0xAB, 0xC0, 0x21}, SON_RECORD_STATUS::OK},
  };
  for (const Case& c : aCases) {
    const MEM_STREAM s(c.bytes);
    SON_PING_HEADER h;
    EXPECT_EQ(T_MMC_eReadPingHeader(s.get(), &h), c.eWant) << c.pcWhat;
  }
}

TEST(SonarRecordFormat, UnknownFieldsAreSkippedBySize) {
  // Field 6 with no payload, field 40 with 1 byte, field 41 with 4, field 62
  // with 8, between known ones; a beam given in 4 bytes keeps its low byte.
  const std::vector<U8> bytes = {0xC0, 0xDE, 0xAB, 0x21, 0x06, 0x68, 0xAA, 0x81, 0x00, 0x00, 0x01, 0x00,
                                 0xA9, 1,    2,    3,    4,    0xFE, 1,    2,    3,    4,    5,    6,
                                 7,    8,    0x90, 0,    0,    1,    0x03, 0xA0, 0,    0,    0,    2,
                                 0x21, 0x55, 0x66};
  const MEM_STREAM s(bytes);
  SON_PING_HEADER h;
  ASSERT_EQ(T_MMC_eReadPingHeader(s.get(), &h), SON_RECORD_STATUS::OK);
  EXPECT_EQ(h.u32TimeStamp, 256u);
  EXPECT_EQ(h.u8Beam, 3);
  EXPECT_EQ(h.u32NumberOfSamples, 2u);
  EXPECT_FALSE(SON_bHasField(h, SON_FIELD_LONGITUDE));
  U8 au8[2];
  EXPECT_EQ(T_MMC_u32ReadPingSamples(s.get(), 2, au8), 2u);
  EXPECT_EQ(au8[1], 0x66);
}

TEST(SonarRecordFormat, SamplesAreCappedAndCountedAsRead) {
  std::vector<U8> samples(MAX_SAMPLES_PER_PING + 100, 0x5A);
  {
    const MEM_STREAM s(samples);
    std::vector<U8> dest(MAX_SAMPLES_PER_PING + 100, 0);
    EXPECT_EQ(T_MMC_u32ReadPingSamples(s.get(), 60000, dest.data()), MAX_SAMPLES_PER_PING);
    EXPECT_EQ(dest[MAX_SAMPLES_PER_PING], 0) << "nothing beyond a ping's samples is touched";
  }
  samples.resize(10);
  const MEM_STREAM s(samples);
  U8 au8[100];
  EXPECT_EQ(T_MMC_u32ReadPingSamples(s.get(), 100, au8), 10u);
}

TEST(SonarRecordFormat, NamesKeepFiveDigits) {
  char ac[16];
  ASSERT_TRUE(T_MMC_bRecordingName(1, ac, sizeof ac));
  EXPECT_STREQ(ac, "R00001");
  ASSERT_TRUE(T_MMC_bRecordingName(99999, ac, sizeof ac));
  EXPECT_STREQ(ac, "R99999");
  char acPath[64];
  ASSERT_TRUE(T_MMC_bBeamFileName("/c/RECORD/R00001", 3, "IDX", acPath, sizeof acPath));
  EXPECT_STREQ(acPath, "/c/RECORD/R00001/B003.IDX");
  EXPECT_FALSE(T_MMC_bBeamFileName("/a/long/folder/name", 0, "SON", acPath, 20));
}
