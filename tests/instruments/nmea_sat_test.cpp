// Satellite and heading sentences through the dispatcher: GSA fix mode and
// the used mark, GSV slots with their edges and the clearing of the last
// sentence, the sky owner between ports, the gateway copies for the link
// box, HDG with its offset, deviation, variation and the five-sample filter
// across north.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "generated/g_mailboxes.h"
#include "instruments/t_nmea_int.h"
#include "instruments/t_nmea_sat.h"
#include "nmea_fixture.h"
#include "runtime/l_mbox.h"
#include "test_settings.h"

namespace {

using test_settings::Get;
using test_settings::GetF;
using test_settings::IsValid;
using test_settings::Refuses;
using nmea_fixture::NmeaDirect;

constexpr FOURCHARID IGSM = MAKE_FCID("IGSM"), IHDM = MAKE_FCID("IHDM"), IHDC = MAKE_FCID("IHDC");
constexpr FOURCHARID SCHO = MAKE_FCID("SCHO"), TX03 = MAKE_FCID("TX03");

U32 s_u32ClockMs = 100000;
U32 TestClock() { return s_u32ClockMs; }

class NmeaSat : public NmeaDirect {
 protected:
  void SetUp() override {
    NmeaDirect::SetUp();
    s_u32ClockMs = 100000;
    T_NMEA_vSetSatClock(TestClock);
  }
  void TearDown() override {
    T_NMEA_vSetSatClock(nullptr);
    DrainGateway();
    NmeaDirect::TearDown();
  }
  static U32 Slot(int n) { return Get(T_NMEA_fcidSatSlot(n)); }
  static bool SlotSet(int n) { return IsValid(T_NMEA_fcidSatSlot(n)); }
  static void ListenAsLinkBox() {
    ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(TX03, M_GATEWAY, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_TIMES_OUT));
  }
  // The gateway messages sent so far: type and a copy of the record.
  struct GW {
    GATEWAY_DATA_IDS eType;
    std::vector<U8> data;
  };
  static std::vector<GW> DrainGateway() {
    std::vector<GW> v;
    while (void* pv = L_MBOX_Receive(M_GATEWAY)) {
      auto* m = static_cast<GATEWAY_DATA_MESSAGE*>(pv);
      const size_t n = m->datatype == GW_GSA_Data ? sizeof(GSA_GPS_DATA)
                       : m->datatype == GW_GSV_Data ? sizeof(GSV_GPS_DATA)
                       : m->datatype == GW_HDG_Data ? sizeof(HDG_GPS_DATA)
                                                    : 0;
      const auto* pu8 = static_cast<const U8*>(m->gwdata);
      v.push_back({m->datatype, std::vector<U8>(pu8, pu8 + n)});
      H_MEMORY_vFree(m->gwdata);
      H_MEMORY_vFree(m);
    }
    return v;
  }
};

TEST(NmeaSatWord, PacksAndFindsItsKeys) {
  constexpr U32 w = T_NMEA_u32PackSatellite(99, 90, 359, 99, true);
  static_assert(T_NMEA_u32SatNumber(w) == 99 && T_NMEA_u32SatElevation(w) == 90 && T_NMEA_u32SatAzimuth(w) == 359 &&
                T_NMEA_u32SatSnr(w) == 99 && T_NMEA_bSatUsed(w));
  EXPECT_EQ(T_NMEA_u32PackSatellite(1, 40, 83, 46, false), 1u | 40u << 8 | 83u << 15 | 46u << 24);
  EXPECT_EQ(T_NMEA_fcidSatSlot(1), MAKE_FCID("ISA1"));
  EXPECT_EQ(T_NMEA_fcidSatSlot(9), MAKE_FCID("ISA9"));
  EXPECT_EQ(T_NMEA_fcidSatSlot(10), MAKE_FCID("ISAA"));
  EXPECT_EQ(T_NMEA_fcidSatSlot(20), MAKE_FCID("ISAK"));
}

TEST_F(NmeaSat, GsaWritesFixModeAndMarksUsedSatellitesInTheNextGsv) {
  Parse(external, "GPGSA,A,3,04,05,,09,12,,,24,,,,,2.5,1.3,2.1*39");
  EXPECT_EQ(Get(IGSM), 3u);
  EXPECT_TRUE(Refuses(IGSM, P_EXTERNAL_GPS + 1));
  ASSERT_NE(external->pnSatsInUse, nullptr);
  const int anExpected[12] = {4, 5, 0, 9, 12, 0, 0, 24, 0, 0, 0, 0};
  for (int i = 0; i < 12; ++i) EXPECT_EQ(external->pnSatsInUse[i], anExpected[i]) << i;
  EXPECT_EQ(external->pGatewayGPSData->GSA_Data.SolutionMode, 3);
  EXPECT_EQ(external->pGatewayGPSData->GSA_Data.SatelliteIds[7], 24);

  // The used list is read up to its first empty entry: 04 and 05 only.
  Parse(external, "GPGSV,1,1,03,04,40,083,46,05,17,308,41,09,07,344,39*75");
  EXPECT_TRUE(T_NMEA_bSatUsed(Slot(1)));
  EXPECT_TRUE(T_NMEA_bSatUsed(Slot(2)));
  EXPECT_FALSE(T_NMEA_bSatUsed(Slot(3)));
  EXPECT_EQ(Slot(1), T_NMEA_u32PackSatellite(4, 40, 83, 46, true));

  // A GSA without satellite 4: the next GSV clears its mark.
  Parse(external, "GPGSA,A,3,05,,,,,,,,,,,,2.5,1.3,2.1*39");
  Parse(external, "GPGSV,1,1,03,04,40,083,46,05,17,308,41,09,07,344,39*75");
  EXPECT_FALSE(T_NMEA_bSatUsed(Slot(1)));
  EXPECT_TRUE(T_NMEA_bSatUsed(Slot(2)));
}

TEST_F(NmeaSat, GsaCutShortKeepsWhatCameBefore) {
  Parse(external, "GPGSA,A,2,07,08");
  EXPECT_EQ(Get(IGSM), 2u);
  EXPECT_EQ(external->pnSatsInUse[0], 7);
  EXPECT_EQ(external->pnSatsInUse[1], 0);  // no comma after it: not read
  Parse(network, "GPGSA,A");
  EXPECT_FALSE(Refuses(IGSM, P_EXTERNAL_GPS));  // nothing written by the network port
}

TEST_F(NmeaSat, GsvSlotWordsAndOutOfRangeSatellites) {
  struct CASE {
    const char* pcGroup;
    U32 u32Word;
  };
  const CASE aCases[] = {
      {"01,40,083,46", T_NMEA_u32PackSatellite(1, 40, 83, 46, false)},
      {"99,90,359,99", T_NMEA_u32PackSatellite(99, 90, 359, 99, false)},
      {"12,,,", T_NMEA_u32PackSatellite(12, 0, 0, 0, false)},  // empty fields give 0
      {"00,40,083,46", 0},                                     // no number
      {"100,40,083,46", 0},
      {"07,91,083,46", 0},  // elevation above 90
      {"07,-1,083,46", 0},
      {"07,40,360,46", 0},  // azimuth 360
      {"07,40,083,100", 0},  // SNR 100
  };
  for (const CASE& c : aCases) {
    H_DATABASE_vDeleteEntry(T_NMEA_fcidSatSlot(1));
    Parse(external, std::string("GPGSV,1,1,01,") + c.pcGroup + "*00");
    EXPECT_EQ(Slot(1), c.u32Word) << c.pcGroup;
  }
}

TEST_F(NmeaSat, LastGsvClearsTheSlotsBeyondItsGroup) {
  for (int n = 1; n <= 20; ++n) {
    ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(T_NMEA_fcidSatSlot(n), 0x1234, P_DEFAULT_SETTING, D_SAT_DATA,
                                                 nullptr, 4));
  }
  Parse(external, "GPGSV,3,1,09,01,40,083,46,02,17,308,41,03,07,344,39,04,22,228,45*75");
  Parse(external, "GPGSV,3,2,09,05,40,083,46,06,17,308,41,07,07,344,39,08,22,228,45*75");
  Parse(external, "GPGSV,3,3,09,09,40,083,46*75");
  for (int n = 1; n <= 9; ++n) EXPECT_EQ(T_NMEA_u32SatNumber(Slot(n)), static_cast<U32>(n)) << n;
  for (int n = 10; n <= 12; ++n) EXPECT_EQ(Slot(n), 0x1234u) << n;  // left to expire
  for (int n = 13; n <= 20; ++n) EXPECT_EQ(Slot(n), 0u) << n;

  // A message number of 0 is ignored; a sixth message carries no slots.
  Parse(external, "GPGSV,3,0,09,11,40,083,46*75");
  Parse(external, "GPGSV,6,6,24,11,40,083,46*75");
  EXPECT_EQ(T_NMEA_u32SatNumber(Slot(1)), 1u);
  // Satellite slots are written at the port's source number.
  EXPECT_TRUE(Refuses(T_NMEA_fcidSatSlot(1), ID_EXTERNAL_GPS + 1));
  EXPECT_FALSE(Refuses(T_NMEA_fcidSatSlot(1), ID_EXTERNAL_GPS));
}

// A group size as large as a sentence may give: the last sentence of a group
// of five or more leaves no slot to empty, and no key outside the twenty
// slots is ever made (the size was once multiplied past the integer's range).
TEST_F(NmeaSat, HugeGroupSizesTouchNoSlot) {
  const char* const apcSentences[] = {
      "GPGSV,5,5,20,17,40,083,46*00",
      "GPGSV,6,6,24,17,40,083,46*00",
      "GPGSV,1073741824,1073741824,08*00",     // four times it is 2^32
      "GPGSV,2147483647,2147483647,08*00",     // the largest int
      "GPGSV,99999999999,99999999999,08*00",   // saturates to it
      "GPGSV,1610612736,1610612736,08*00",     // four times it wraps negative
  };
  for (const char* pc : apcSentences) {
    SCOPED_TRACE(pc);
    for (int n = 1; n <= 20; ++n) {
      H_DATABASE_vDeleteEntry(T_NMEA_fcidSatSlot(n));
      ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(T_NMEA_fcidSatSlot(n), 0x1234, P_DEFAULT_SETTING, D_SAT_DATA,
                                                   nullptr, 4));
    }
    Parse(external, pc);
    const bool bFifth = std::strncmp(pc, "GPGSV,5,5", 9) == 0;
    for (int n = 1; n <= 20; ++n) {
      EXPECT_EQ(Slot(n), bFifth && n == 17 ? T_NMEA_u32PackSatellite(17, 40, 83, 46, false) : 0x1234u) << n;
    }
  }
  for (int n : {-3, 0, 21, 1 << 30}) EXPECT_EQ(T_NMEA_fcidSatSlot(n), 0u) << n;
}

TEST_F(NmeaSat, GatewayGetsTheGroupOnlyWhenWhole) {
  ListenAsLinkBox();
  Parse(external, "GPGSA,A,3,04,05,,,,,,,,,,,2.5,1.3,2.1*39");
  Parse(external, "GPGSV,2,1,05,01,40,083,46,02,17,308,41,03,07,344,39,04,22,228,45*75");
  Parse(external, "GPGSV,2,2,05,05,40,083,46*75");
  std::vector<GW> v = DrainGateway();
  ASSERT_EQ(v.size(), 2u);
  EXPECT_EQ(v[0].eType, GW_GSA_Data);
  ASSERT_EQ(v[1].eType, GW_GSV_Data);
  GSV_GPS_DATA gsv{};
  std::memcpy(&gsv, v[1].data.data(), sizeof gsv);
  EXPECT_EQ(gsv.SatelliteInfo[4], T_NMEA_u32PackSatellite(5, 40, 83, 46, true));
  EXPECT_EQ(external->pGatewayGPSData->GSV_Data.SatelliteInfo[0], 0u);  // cleared after sending

  // Four sentences with the third lost: nothing sent, the record cleared all the same.
  Parse(external, "GPGSV,4,1,16,01,40,083,46,02,17,308,41,03,07,344,39,04,22,228,45*75");
  Parse(external, "GPGSV,4,2,16,05,40,083,46,06,17,308,41,07,07,344,39,08,22,228,45*75");
  Parse(external, "GPGSV,4,4,16,13,40,083,46,14,17,308,41,15,07,344,39,16,22,228,45*75");
  EXPECT_TRUE(DrainGateway().empty());
  EXPECT_EQ(external->pGatewayGPSData->GSV_Data.SatelliteInfo[0], 0u);
  // The next whole group is sent again: the count restarted.
  Parse(external, "GPGSV,1,1,01,01,40,083,46*75");
  v = DrainGateway();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].eType, GW_GSV_Data);
}

TEST_F(NmeaSat, BetterPortOwnsTheSkyForThreeSeconds) {
  Parse(external, "GPGSV,1,1,01,01,40,083,46*75");  // priority 6
  EXPECT_EQ(T_NMEA_u32SatNumber(Slot(1)), 1u);
  // The network port (priority 4) outranks it and takes the sky at once.
  s_u32ClockMs += 500;
  Parse(network, "GPGSV,1,1,01,02,40,083,46*75");
  EXPECT_EQ(T_NMEA_u32SatNumber(Slot(1)), 2u);
  // The worse port stays out while the better one keeps talking.
  for (int i = 0; i < 8; ++i) {
    s_u32ClockMs += 1000;
    Parse(external, "GPGSV,1,1,01,03,40,083,46*75");
    EXPECT_EQ(T_NMEA_u32SatNumber(Slot(1)), 2u) << i;
    if (i % 2 == 0) Parse(network, "GPGSV,1,1,01,02,40,083,46*75");
  }
  // More than 3 s of silence from the owner: the worse port takes over (and
  // the owner's slot has expired in the settings).
  s_u32ClockMs += 3001;
  H_DATABASE_vTestAdvanceClock(5);
  Parse(external, "GPGSV,1,1,01,03,40,083,46*75");
  H_DATABASE_vTestAdvanceClock(-5);
  EXPECT_EQ(T_NMEA_u32SatNumber(Slot(1)), 3u);
}

struct HDG_CASE {
  const char* pcSentence;
  S32 s32Offset;
  float fHdm;
  float fTrue;  // NAN: no true heading
};

TEST_F(NmeaSat, HdgHeadingsAsTable) {
  const HDG_CASE aCases[] = {
      {"HCHDG,12.0,0.0,E,3.0,W*00", 0, 12.0f, 9.0f},
      {"HCHDG,12.0,0.0,E,3.0,E*00", 0, 12.0f, 15.0f},
      {"HCHDG,1.0,0.0,E,3.0,W*00", 0, 1.0f, 358.0f},     // wraps below 0
      {"HCHDG,350.0,0.0,E,3.0,W*00", 20, 10.0f, 7.0f},   // offset wraps past 360
      {"HCHDG,10.0,0.0,E,3.0,W*00", -20, 350.0f, 347.0f},
      {"HCHDG,10.0,1.5,X,3.0,W*00", 0, 10.0f, NAN},      // bad deviation letter
      {"HCHDG,10.0,1.5,E,3.0,N*00", 0, 10.0f, NAN},      // bad variation letter
  };
  for (const HDG_CASE& c : aCases) {
    T_NMEA_vResetSatState();
    ASSERT_FALSE(H_DATABASE_bUpdateEverythingS32(SCHO, c.s32Offset, P_NORMAL, D_SIGNED32, nullptr, DB_NEVER_TIMES_OUT));
    H_DATABASE_vDeleteEntry(IHDC);
    Parse(external, c.pcSentence);
    EXPECT_FLOAT_EQ(GetF(IHDM), c.fHdm) << c.pcSentence;
    if (std::isnan(c.fTrue)) {
      EXPECT_FALSE(IsValid(IHDC)) << c.pcSentence;
    } else {
      EXPECT_NEAR(GetF(IHDC), c.fTrue, 1e-4) << c.pcSentence;
    }
  }
}

TEST_F(NmeaSat, HdgDeviationIsKeptForTheOutputAndGatewayGetsTheRecord) {
  float f = 0.0f;
  char c = 0;
  EXPECT_FALSE(T_NMEA_bMagDeviation(&f, &c));  // nothing heard: the output sends it empty
  ListenAsLinkBox();
  Parse(external, "HCHDG,98.3,1.5,W,12.6,W*57");
  ASSERT_TRUE(T_NMEA_bMagDeviation(&f, &c));
  EXPECT_FLOAT_EQ(f, 1.5f);
  EXPECT_EQ(c, 'W');
  const std::vector<GW> v = DrainGateway();
  ASSERT_EQ(v.size(), 1u);
  EXPECT_EQ(v[0].eType, GW_HDG_Data);
  HDG_GPS_DATA h{};
  std::memcpy(&h, v[0].data.data(), sizeof h);
  EXPECT_FLOAT_EQ(h.MagSensorHeading, 98.3f);
  EXPECT_FLOAT_EQ(h.MagneticDeviation, 1.5f);
  EXPECT_FLOAT_EQ(h.MagneticVariation, 12.6f);
}

TEST_F(NmeaSat, HeadingFilterAveragesAcrossNorthAndWritesEverySecondSample) {
  // True heading = sensor heading here (variation 0 E).
  const float afIn[] = {350, 355, 359, 358, 357, 2, 5};
  std::vector<float> vOut;
  for (float fIn : afIn) {
    H_DATABASE_vDeleteEntry(IHDC);
    char ac[64];
    std::snprintf(ac, sizeof ac, "HCHDG,%.1f,0.0,E,0.0,E*00", static_cast<double>(fIn));
    Parse(external, ac);
    vOut.push_back(IsValid(IHDC) ? GetF(IHDC) : -1.0f);
  }
  // Written after the 1st, 3rd, 5th and 7th sentence; until five samples
  // are held the heading goes out unfiltered.
  EXPECT_FLOAT_EQ(vOut[0], 350.0f);
  EXPECT_FLOAT_EQ(vOut[1], -1.0f);
  EXPECT_FLOAT_EQ(vOut[2], 359.0f);
  EXPECT_FLOAT_EQ(vOut[3], -1.0f);
  EXPECT_FLOAT_EQ(vOut[4], 357.0f);
  EXPECT_FLOAT_EQ(vOut[5], -1.0f);
  // The 2 was stored as 362 and the 5 as 365: mean of 362, 365, 359, 358, 357.
  EXPECT_NEAR(vOut[6], std::fmod((362 + 365 + 359 + 358 + 357) / 5.0f - 360.0f, 360.0f), 1e-3);
}

}  // namespace
