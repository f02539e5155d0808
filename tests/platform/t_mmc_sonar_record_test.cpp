// Recording formats: the 67-byte ping header byte for byte, and the record
// parser over well-formed and malformed records.
#include <gtest/gtest.h>

#include <span>
#include <string>
#include <vector>

#include "platform/t_mmc_sonar_record.h"

namespace {

SON_RECORD_STATUS Parse(const std::vector<U8>& v, SON_PING_HEADER* pHeader, size_t* pnHeader = nullptr) {
  size_t n = 0;
  const SON_RECORD_STATUS e = T_MMC_eParsePingHeader(std::span(v.data(), v.size()), pHeader, &n);
  if (pnHeader != nullptr) *pnHeader = n;
  return e;
}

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
  SON_PING_HEADER h;
  size_t nHeader = 0;
  ASSERT_EQ(Parse(Cat(kSampleHeader, {0x11, 0x22, 0x33, 0x44}), &h, &nHeader), SON_RECORD_STATUS::OK);
  EXPECT_EQ(nHeader, SON_HEADER_SIZE);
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
  EXPECT_EQ(T_MMC_u32SamplesToRead(h), 4u);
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
    SON_PING_HEADER h;
    size_t nHeader = 99;
    EXPECT_EQ(Parse(c.bytes, &h, &nHeader), c.eWant) << c.pcWhat;
    if (c.eWant != SON_RECORD_STATUS::OK) {
      EXPECT_EQ(nHeader, 0u) << c.pcWhat;
    }
  }
}

TEST(SonarRecordFormat, UnknownFieldsAreSkippedBySize) {
  // Field 6 with no payload, field 40 with 1 byte, field 41 with 4, field 62
  // with 8, between known ones; a beam given in 4 bytes keeps its low byte.
  const std::vector<U8> bytes = {0xC0, 0xDE, 0xAB, 0x21, 0x06, 0x68, 0xAA, 0x81, 0x00, 0x00, 0x01, 0x00,
                                 0xA9, 1,    2,    3,    4,    0xFE, 1,    2,    3,    4,    5,    6,
                                 7,    8,    0x90, 0,    0,    1,    0x03, 0xA0, 0,    0,    0,    2,
                                 0x21, 0x55, 0x66};
  SON_PING_HEADER h;
  size_t nHeader = 0;
  ASSERT_EQ(Parse(bytes, &h, &nHeader), SON_RECORD_STATUS::OK);
  EXPECT_EQ(bytes[nHeader], 0x55);
  EXPECT_EQ(h.u32TimeStamp, 256u);
  EXPECT_EQ(h.u8Beam, 3);
  EXPECT_EQ(h.u32NumberOfSamples, 2u);
  EXPECT_FALSE(SON_bHasField(h, SON_FIELD_LONGITUDE));
}

// A record's samples start within SON_MAX_HEADER_SIZE bytes, or it is
// refused; what the header promises is capped at one ping's room.
TEST(SonarRecordFormat, HeadersAreBoundedAndSamplesCapped) {
  std::vector<U8> longest = {0xC0, 0xDE, 0xAB, 0x21};
  for (U32 u = 0; u + 1 < SON_MAX_FIELDS; ++u) longest.insert(longest.end(), {0xFF, 0, 0, 0, 0, 0, 0, 0, 0});
  longest.push_back(0x21);
  SON_PING_HEADER h;
  size_t nHeader = 0;
  ASSERT_EQ(Parse(longest, &h, &nHeader), SON_RECORD_STATUS::OK);
  EXPECT_LE(nHeader, SON_MAX_HEADER_SIZE);
  longest.insert(longest.end() - 1, {0xFF, 0, 0, 0, 0, 0, 0, 0, 0});
  EXPECT_EQ(Parse(longest, &h), SON_RECORD_STATUS::STREAM_ERROR);
  for (U32 u32Count : {0u, 1u, MAX_SAMPLES_PER_PING, MAX_SAMPLES_PER_PING + 1, 0xFFFFFFFFu}) {
    h = SON_PING_HEADER{};
    h.u32NumberOfSamples = u32Count;
    EXPECT_EQ(T_MMC_u32SamplesToRead(h), 0u) << "no count field read";
    h.u64FieldsRead = U64{1} << SON_FIELD_SAMPLE_COUNT;
    EXPECT_EQ(T_MMC_u32SamplesToRead(h), u32Count < MAX_SAMPLES_PER_PING ? u32Count : MAX_SAMPLES_PER_PING);
  }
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
