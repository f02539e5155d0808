// The radar's range tables: ranges and rings by index, the ranges per antenna
// model, the zoom keys' stepping, the screen scale at the equator, and the
// bodies of the setting-change and data-request messages.
#include "radar/u_radar.h"

#include <gtest/gtest.h>

#include <vector>

#include "runtime/h_memory.h"
#include "ui/u_keyboard.h"

namespace {

TEST(RadarRanges, RangesAndRingsByIndex) {
  struct CASE {
    U32 u32Idx;
    float fRange;
    U32 u32Rings;
    float fInterval;
  };
  const CASE cases[] = {{0, 0.125f, 2, 0.0625f}, {3, 0.75f, 3, 0.25f}, {4, 1.0f, 4, 0.25f}, {6, 2.0f, 8, 0.25f},
                        {7, 3.0f, 6, 0.5f},      {13, 24.0f, 6, 4.0f}, {15, 36.0f, 6, 6.0f}, {16, 48.0f, 8, 6.0f}};
  for (const CASE& c : cases) {
    EXPECT_EQ(U_RADAR_fConvertIdxToRange(c.u32Idx), c.fRange) << c.u32Idx;
    EXPECT_EQ(U_RADAR_u32NumberOfRangeRings(c.u32Idx), c.u32Rings) << c.u32Idx;
    EXPECT_FLOAT_EQ(U_RADAR_fRingInterval(c.u32Idx), c.fInterval) << c.u32Idx;
  }
  EXPECT_EQ(U_RADAR_u32NumberOfRangeRings(17), 0u);
  EXPECT_EQ(U_RADAR_fRingInterval(17), 0.0f);
}

TEST(RadarRanges, ModelRanges) {
  struct CASE {
    U32 u32Model;
    U32 u32Max;
    float fLongest;
  };
  const CASE cases[] = {{0, 13, 24.0f}, {10, 16, 48.0f}, {14, 15, 36.0f}, {6, 13, 24.0f}, {9, 13, 24.0f},
                        {0xFFFFFFFF, 13, 24.0f}};
  for (const CASE& c : cases) {
    EXPECT_EQ(U_RADAR_u32MaxOperationalRange(c.u32Model), c.u32Max) << c.u32Model;
    const auto ranges = U_RADAR_aModelRanges(c.u32Model);
    ASSERT_EQ(ranges.size(), c.u32Max + 1) << c.u32Model;
    EXPECT_EQ(ranges.front(), 0.125f);
    EXPECT_EQ(ranges.back(), c.fLongest) << c.u32Model;
  }
}

TEST(RadarRanges, ZoomKeys) {
  constexpr U32 IN = KEYMASK_ZOOM_IN, OUT = KEYMASK_ZOOM_OUT;
  static_assert(IN == 32 && OUT == 64);
  struct CASE {
    const char* pcName;
    U32 u32Key;
    float fRange;
    U32 u32Model;
    RADAR_ZOOM eResult;
    float fNew;
  };
  const CASE cases[] = {
      {"model 14 at its longest, longer", OUT, 36.0f, 14, RADAR_ZOOM::REFUSED, 0},
      {"model 14 at 32, longer", OUT, 32.0f, 14, RADAR_ZOOM::CHANGED, 36.0f},
      {"model 10 at 36, longer", OUT, 36.0f, 10, RADAR_ZOOM::CHANGED, 48.0f},
      {"model 0 at 24, longer", OUT, 24.0f, 0, RADAR_ZOOM::REFUSED, 0},
      {"model 0 at 48 beyond its list, longer", OUT, 48.0f, 0, RADAR_ZOOM::REFUSED, 0},
      {"at 0.125, shorter", IN, 0.125f, 10, RADAR_ZOOM::REFUSED, 0},
      {"at 0.25, shorter", IN, 0.25f, 10, RADAR_ZOOM::CHANGED, 0.125f},
      {"at 0.125, longer", OUT, 0.125f, 0, RADAR_ZOOM::CHANGED, 0.25f},
      {"at 48, shorter", IN, 48.0f, 10, RADAR_ZOOM::CHANGED, 36.0f},
      {"at 1.5, longer", OUT, 1.5f, 0, RADAR_ZOOM::CHANGED, 2.0f},
      {"off the list, shorter", IN, 5.0f, 10, RADAR_ZOOM::UNCHANGED, 0},
      {"off the list, longer", OUT, 5.0f, 10, RADAR_ZOOM::UNCHANGED, 0},
      {"below the shortest, shorter", IN, 0.1f, 10, RADAR_ZOOM::REFUSED, 0},
      {"model 0 at 36, shorter: not offered", IN, 36.0f, 0, RADAR_ZOOM::UNCHANGED, 0},
      {"another key", 16, 1.0f, 10, RADAR_ZOOM::REFUSED, 0},
  };
  for (const CASE& c : cases) {
    SCOPED_TRACE(c.pcName);
    float fNew = -1.0f;
    EXPECT_EQ(U_RADAR_eZoomRange(c.u32Key, c.fRange, c.u32Model, &fNew), c.eResult);
    if (c.eResult == RADAR_ZOOM::CHANGED) {
      EXPECT_EQ(fNew, c.fNew);
    } else {
      EXPECT_EQ(fNew, -1.0f) << "nothing to write";
    }
  }
}

TEST(RadarRanges, ScaleAtTheEquator) {
  // The northing of R minutes of latitude at the equator in the charts'
  // Mercator metres, to the metre: 240 pixels span it.
  const std::pair<float, double> cases[] = {{0.125f, 230}, {1.0f, 1843}, {12.0f, 22115}, {48.0f, 88464}};
  for (const auto& [fRange, dNorthing] : cases) {
    EXPECT_FLOAT_EQ(U_RADAR_fPixelsPerMetre(0.0, 0.0, fRange), static_cast<float>(240.0 / dNorthing)) << fRange;
  }
  // Further north a metre of the chart is shorter: more metres, fewer pixels each.
  EXPECT_LT(U_RADAR_fPixelsPerMetre(60.0, 10.0, 1.0f), U_RADAR_fPixelsPerMetre(0.0, 0.0, 1.0f) * 0.6f);
  EXPECT_EQ(U_RADAR_fPixelsPerMetre(0.0, 0.0, 0.0f), 0.0f);
}

TEST(RadarMessages, DescriptorsCarryTheValuesOverTheWire) {
  RADAR_SETTING_CHANGE in{};
  in.Cmd = CMD_ID_RUN_SYSTEM;
  in.FourCharId = 0x43524752;  // CRRG
  in.dbValue.fVal = 36.0f;
  in.bValid = TRUE;
  std::vector<U8> wire(64);
  void* pv = wire.data();
  int nRemaining = static_cast<int>(wire.size()), nSize = 0;
  const int nLen = DT_RADAR_SETTING_CHANGE.pfSerialize(&in, &pv, &nRemaining, &nSize, &DT_RADAR_SETTING_CHANGE);
  ASSERT_GT(nLen, 0);
  // The version, then command, key and value as 32 bits each, then the flag.
  EXPECT_EQ(nLen, 4 + 4 + 4 + 4 + 1);
  RADAR_SETTING_CHANGE out{};
  void* pvOut = &out;
  nRemaining = nLen;
  nSize = 0;
  ASSERT_GE(DT_RADAR_SETTING_CHANGE.pfDeserialize(&pvOut, wire.data(), &nRemaining, &nSize, &DT_RADAR_SETTING_CHANGE),
            0);
  EXPECT_EQ(out.Cmd, in.Cmd);
  EXPECT_EQ(out.FourCharId, in.FourCharId);
  EXPECT_EQ(out.dbValue.fVal, 36.0f);
  EXPECT_EQ(out.bValid, TRUE);

  RADAR_REQUEST_DATA req{1, 0x00ABCDEF}, got{};
  pv = wire.data();
  nRemaining = static_cast<int>(wire.size());
  const int nReq = DT_RADAR_REQUEST_DATA.pfSerialize(&req, &pv, &nRemaining, &nSize, &DT_RADAR_REQUEST_DATA);
  EXPECT_EQ(nReq, 4 + 8);
  pvOut = &got;
  nRemaining = nReq;
  ASSERT_GE(DT_RADAR_REQUEST_DATA.pfDeserialize(&pvOut, wire.data(), &nRemaining, &nSize, &DT_RADAR_REQUEST_DATA), 0);
  EXPECT_EQ(got.registerFlag, 1u);
  EXPECT_EQ(got.u32MacAddress, 0x00ABCDEFu);
}

TEST(RadarMessages, SixteenByteCopiesBothWays) {
  RADAR_SETTING_CHANGE in{};
  in.Cmd = CMD_ID_RUN_SYSTEM;
  in.FourCharId = 0x53525050;  // SRPP
  in.dbValue.u32Val = 0xDEADBEEF;
  in.bValid = TRUE;
  void* pv = nullptr;
  U32 u32Len = 0;
  U_RADAR_vSerializeSettingMessage(&in, &pv, &u32Len);
  ASSERT_NE(pv, nullptr);
  EXPECT_EQ(u32Len, 16u);
  RADAR_SETTING_CHANGE out{};
  out.bValid = 7;
  U_RADAR_vDeSerializeSettingMessage(&out, pv);
  H_MEMORY_vFree(pv);
  EXPECT_EQ(out.Cmd, in.Cmd);
  EXPECT_EQ(out.FourCharId, in.FourCharId);
  EXPECT_EQ(out.dbValue.u32Val, 0xDEADBEEFu);
  EXPECT_EQ(out.bValid, TRUE);
}

}  // namespace
