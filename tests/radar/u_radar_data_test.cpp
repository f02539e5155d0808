// The radar image's data: checks of sweep messages, storing and unpacking,
// sector blanking, the scan conversion against an independent polar
// reference (atan2 and sqrt per pixel), and the record of recording files.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <memory>
#include <numbers>
#include <vector>

#include "radar/u_radar_data.h"
#include "radar_data_records.h"

namespace {

constexpr S32 C = RADAR_IMAGE_CENTRE;

struct Store {
  std::unique_ptr<RADAR_RAW_DATA_STRUCT> raw = std::make_unique<RADAR_RAW_DATA_STRUCT>();
  std::unique_ptr<RADAR_IMAGE_DATA_STRUCT> img = std::make_unique<RADAR_IMAGE_DATA_STRUCT>();
  Store() {
    memset(raw.get(), 0, sizeof *raw);
    memset(img.get(), 0, sizeof *img);
  }
  U8 Pixel(S32 a, S32 b) const { return img->u8ImageLayout[a][b]; }
};

// Bearing of pixel [a][b] in positions (0 up, clockwise) and its distance.
double dBearing(S32 a, S32 b) {
  double d = std::atan2(static_cast<double>(a - C), static_cast<double>(b - C)) * 1024.0 / (2.0 * std::numbers::pi);
  return d < 0 ? d + 1024.0 : d;
}
// How far a bearing lies outside row n's span [n, n + 1), around the circle.
double dOutside(double dPos, U32 n) {
  auto circ = [](double d) {
    d = std::fmod(std::fabs(d), 1024.0);
    return d > 512.0 ? 1024.0 - d : d;
  };
  if (circ(dPos - (n + 0.5)) <= 0.5) return 0.0;
  return std::min(circ(dPos - n), circ(dPos - (n + 1.0)));
}

TEST(RadarImage, EveryWrittenPixelComesFromItsBearingAndDistance) {
  Store s;
  // Pass 1: each row's samples name the row; pass 2: each sample names its index.
  for (U32 n = 0; n < RADAR_POSITIONS; ++n) memset(s.raw->u8Data[n], static_cast<int>(n % 251 + 1), RADAR_ROW_SAMPLES);
  U_RADAR_DATA_vScanConvert(*s.raw, s.img.get());
  Store t;
  for (U32 n = 0; n < RADAR_POSITIONS; ++n)
    for (U32 k = 0; k < RADAR_ROW_SAMPLES; ++k) t.raw->u8Data[n][k] = static_cast<U8>(k % 250 + 1);
  U_RADAR_DATA_vScanConvert(*t.raw, t.img.get());

  U32 u32Written = 0, u32Faults = 0;
  for (S32 a = 0; a < 1024; ++a) {
    for (S32 b = 0; b < 1024; ++b) {
      const S32 x = a - C, y = b - C;
      const S64 r2 = static_cast<S64>(x) * x + static_cast<S64>(y) * y;
      const bool bInside = a < 1023 && b < 1023 && r2 > 3 && r2 <= 262144;
      const U8 u8Row = s.Pixel(a, b), u8Sample = t.Pixel(a, b);
      if (!bInside) {
        if (u8Row != 0 || u8Sample != 0) ++u32Faults;
        continue;
      }
      ++u32Written;
      const U32 u32R = std::min<U32>(static_cast<U32>(std::sqrt(static_cast<double>(r2))), 511);
      if (u8Sample != u32R % 250 + 1) ++u32Faults;
      // The row's value is known modulo 251: find the row near the bearing.
      const double dPos = dBearing(a, b);
      bool bNear = false;
      for (int d = -3; d <= 3 && !bNear; ++d) {
        const U32 n = static_cast<U32>(static_cast<int>(std::floor(dPos)) + d + 1024) % 1024;
        bNear = n % 251 + 1 == u8Row && dOutside(dPos, n) <= 1.0;
      }
      if (!bNear) {
        ++u32Faults;
        if (u32Faults < 5) ADD_FAILURE() << "pixel " << a << "," << b << " bearing " << dPos << " row value " << +u8Row;
      }
    }
  }
  EXPECT_EQ(u32Faults, 0u);
  EXPECT_GT(u32Written, 820000u);  // the whole disc of radius 512
}

TEST(RadarImage, CentreAxesAndEdgeAsTheRowsSay) {
  Store s;
  for (U32 n = 0; n < RADAR_POSITIONS; ++n)
    for (U32 k = 0; k < RADAR_ROW_SAMPLES; ++k) s.raw->u8Data[n][k] = static_cast<U8>(1 + (n * 7 + k) % 200);
  U_RADAR_DATA_vScanConvert(*s.raw, s.img.get());
  auto row = [&](U32 n, U32 k) { return s.raw->u8Data[n][k]; };
  struct CASE {
    const char* pcWhat;
    S32 a, b;
    int nExpected;  // -1: never written (stays 0)
  };
  const CASE CASES[] = {
      {"centre", C, C, -1},
      {"above centre", C, C + 1, -1},
      {"below centre", C, C - 1, -1},
      {"right of centre", C + 1, C, -1},
      {"left of centre", C - 1, C, -1},
      {"upper right of centre", C + 1, C + 1, -1},
      {"upper left of centre", C - 1, C + 1, -1},
      {"lower right of centre", C + 1, C - 1, -1},
      {"lower left of centre", C - 1, C - 1, -1},
      {"two above: row 0 sample 2", C, C + 2, row(0, 2)},
      {"up axis: row 0", C, C + 100, row(0, 100)},
      {"down axis: row 512", C, C - 100, row(512, 100)},
      {"right axis: row 256", C + 100, C, row(256, 100)},
      {"left axis: row 768", C - 100, C, row(768, 100)},
      {"up axis at 511: last sample", C, C + 511, row(0, 511)},
      {"diagonal up right: row 127", C + 300, C + 300, row(127, 424)},
      {"first pixel right of the up axis: row 0", C + 1, C + 400, row(0, 400)},
      {"distance 512 diagonally: never written", C + 363, C + 362, -1},
      {"corner: never written", 0, 0, -1},
      {"row 1023 stays 0", 1023, C, -1},
      {"column 1023 stays 0", C, 1023, -1},
  };
  for (const CASE& c : CASES) {
    EXPECT_EQ(s.Pixel(c.a, c.b), c.nExpected < 0 ? 0 : c.nExpected) << c.pcWhat;
  }
}

TEST(RadarImage, SectorBlankingFillsTheRowsBetweenItsEnds) {
  struct CASE {
    U32 u32Start, u32End;
    std::vector<U32> blanked;
  };
  const CASE CASES[] = {
      {10, 20, {10, 11, 12, 13, 14, 15, 16, 17, 18}},
      {1020, 4, {1020, 1021, 1022, 1023, 0, 1, 2}},
      {300, 300, {}},
      {0, 1, {}},
      {1023, 0, {}},
  };
  for (const CASE& c : CASES) {
    Store s;
    U_RADAR_DATA_vBlankFill(s.raw.get(), c.u32Start, c.u32End);
    for (U32 n = 0; n < RADAR_POSITIONS; ++n) {
      const bool bBlank = std::find(c.blanked.begin(), c.blanked.end(), n) != c.blanked.end();
      for (U32 k : {0u, 255u, 511u})
        ASSERT_EQ(s.raw->u8Data[n][k], bBlank ? RADAR_BLANK_SAMPLE : 0) << c.u32Start << "-" << c.u32End << " row " << n;
    }
  }
}

TEST(RadarImage, CheckRefusesWhatDoesNotFit) {
  struct CASE {
    const char* pcWhat;
    U32 u32Len, u32Sweeps, u32Position, u32Range;
    RADAR_DATA_CHECK e;
  };
  const CASE CASES[] = {
      {"four sweeps of 256", 1068, 4, 12, 3, RADAR_DATA_CHECK::OK},
      {"head only, no sweeps", 44, 0, 0, 0, RADAR_DATA_CHECK::OK},
      {"whole data field", 4272, 16, 1020, 16, RADAR_DATA_CHECK::OK},
      {"shorter than the head", 43, 0, 0, 0, RADAR_DATA_CHECK::BAD_LENGTH},
      {"longer than the data field", 4273, 4, 0, 0, RADAR_DATA_CHECK::BAD_LENGTH},
      {"huge sweep count", 4272, 0xFFFFFFFF, 0, 0, RADAR_DATA_CHECK::BAD_SWEEPS},
      {"more sweeps than bytes", 50, 7, 0, 0, RADAR_DATA_CHECK::BAD_SWEEPS},
      {"first position past the turn", 1068, 4, 1024, 0, RADAR_DATA_CHECK::BAD_POSITION},
      {"range index 17", 1068, 4, 0, 17, RADAR_DATA_CHECK::BAD_RANGE},
  };
  auto m = std::make_unique<MSG_RADAR_DATA>();
  for (const CASE& c : CASES) {
    *m = {};
    m->u32DataLen = c.u32Len;
    m->u32SweepsPerPacket = c.u32Sweeps;
    m->u32SweepPosition = c.u32Position;
    m->u32RangeIdx = c.u32Range;
    EXPECT_EQ(U_RADAR_DATA_eCheck(*m), c.e) << c.pcWhat;
  }
}

TEST(RadarImage, StoredSweepsUnpackHighNibbleFirstAndTheLaterWins) {
  Store s;
  // Row 5 holds old samples; a short sweep rewrites only its own.
  memset(s.raw->u8Data[5], 3, RADAR_ROW_SAMPLES);
  auto m = radar_data_records::Message(5, {{0x12, 0x34, 0x56, 0x78}, {0xAB, 0xCD, 0xEF, 0x01}}, 2);
  ASSERT_EQ(U_RADAR_DATA_eCheck(*m), RADAR_DATA_CHECK::OK);
  auto later = radar_data_records::Message(6, {{0x98, 0x76, 0x54, 0x32}}, 2);
  const RADAR_STORE_RESULT r1 = U_RADAR_DATA_sStoreSweeps(s.raw.get(), *m);
  const RADAR_STORE_RESULT r2 = U_RADAR_DATA_sStoreSweeps(s.raw.get(), *later);
  EXPECT_EQ(r1.u32Stored + r2.u32Stored, 3u);
  EXPECT_EQ(s.raw->s32Line, 3);
  EXPECT_EQ(s.raw->BufLine[0].u32RangeIdx, 2u);
  U_RADAR_DATA_vUnpack(s.raw.get());
  EXPECT_EQ(s.raw->s32Line, 0);
  const U8 au8Row5[] = {1, 2, 3, 4, 5, 6, 7, 8, 3, 3};
  EXPECT_EQ(0, memcmp(s.raw->u8Data[5], au8Row5, sizeof au8Row5));
  const U8 au8Row6[] = {9, 8, 7, 6, 5, 4, 3, 2, 0};  // the later sweep for 6 won
  EXPECT_EQ(0, memcmp(s.raw->u8Data[6], au8Row6, sizeof au8Row6));
}

TEST(RadarImage, LongSweepsAreClippedAndLinesPastTheTurnOrTheBufferDropped) {
  Store s;
  // Two sweeps of 300 bytes from position 1023: the second lies past the turn.
  std::vector<std::vector<U8>> sweeps(2, std::vector<U8>(300, 0x77));
  sweeps[0][255] = 0x12;
  sweeps[0][256] = 0x34;
  auto m = radar_data_records::Message(1023, sweeps, 0);
  RADAR_STORE_RESULT r = U_RADAR_DATA_sStoreSweeps(s.raw.get(), *m);
  EXPECT_EQ(r.u32Stored, 1u);
  EXPECT_EQ(r.u32Dropped, 1u);
  EXPECT_TRUE(r.bClipped);
  EXPECT_EQ(s.raw->BufLine[0].s32BytesInLine, 256);
  U_RADAR_DATA_vUnpack(s.raw.get());
  EXPECT_EQ(s.raw->u8Data[1023][510], 1);
  EXPECT_EQ(s.raw->u8Data[1023][511], 2);
  // A full pending buffer drops what comes next.
  s.raw->s32Line = RADAR_POSITIONS;
  auto one = radar_data_records::Message(0, {{0x11}}, 0);
  r = U_RADAR_DATA_sStoreSweeps(s.raw.get(), *one);
  EXPECT_EQ(r.u32Stored, 0u);
  EXPECT_EQ(r.u32Dropped, 1u);
  EXPECT_EQ(s.raw->s32Line, static_cast<S32>(RADAR_POSITIONS));
}

TEST(RadarImage, TangentTableFollowsItsRule) {
  const auto& t = U_RADAR_DATA_afTangentTable();
  EXPECT_EQ(t[0], 2147483648.0f);
  EXPECT_NEAR(t[4], 10681740.0, 1500.0);
  EXPECT_NEAR(t[256], 158218.0, 2.0);
  EXPECT_NEAR(t[508], 66345.0, 2.0);
}

TEST(RadarRecordFile, BodyIsWrittenFieldByFieldAndReadBack) {
  auto m = radar_data_records::Message(12, {{1, 2, 3, 4}, {5, 6, 7, 8}}, 9);
  m->u32Step = 4;
  m->u32SweepsPerRevolution = 1024;
  m->u32Gain = 77;
  m->header.msghdr.task = 5;  // memory of the sender: not written
  std::vector<U8> body(RADAR_RECORD_BODY_BYTES);
  U_RADAR_DATA_vEncodeBody(*m, std::span<U8, RADAR_RECORD_BODY_BYTES>(body.data(), body.size()));
  const radar_data_records::RECORD r = radar_data_records::Decode(body.data());
  EXPECT_TRUE(r.bHeadZero);
  EXPECT_EQ(r.u32Cmd, 131u);
  EXPECT_EQ(r.u32Step, 4u);
  EXPECT_EQ(r.u32Position, 12u);
  EXPECT_EQ(r.u32DataLen, 44u + 8u);
  EXPECT_EQ(r.u32PerRevolution, 1024u);
  EXPECT_EQ(r.u32PerPacket, 2u);
  EXPECT_EQ(r.u32RangeIdx, 9u);
  EXPECT_EQ(r.u32Gain, 77u);
  EXPECT_EQ(0, memcmp(r.data.data(), U_RADAR_DATA_pu8Packet(m.get()), RADAR_DATA_BYTES));

  auto back = std::make_unique<MSG_RADAR_DATA>();
  ASSERT_TRUE(U_RADAR_DATA_bDecodeBody(std::span<const U8, RADAR_RECORD_BODY_BYTES>(body.data(), body.size()), back.get()));
  EXPECT_EQ(back->u32SweepPosition, 12u);
  EXPECT_EQ(back->u32Gain, 77u);
  EXPECT_EQ(0, memcmp(back->u32Data, m->u32Data, RADAR_DATA_BYTES));
  // A body of another command, or one that does not fit the store, is refused.
  body[16] = 130;
  EXPECT_FALSE(U_RADAR_DATA_bDecodeBody(std::span<const U8, RADAR_RECORD_BODY_BYTES>(body.data(), body.size()), back.get()));
  body[16] = 131;
  body[20 + 4 * 5] = 17;  // range index 17
  EXPECT_FALSE(U_RADAR_DATA_bDecodeBody(std::span<const U8, RADAR_RECORD_BODY_BYTES>(body.data(), body.size()), back.get()));
}

}  // namespace
