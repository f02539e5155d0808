// The NMEA 2000 GPS adaptor: data items as a table of the messages the NMEA
// task gets, the satellite table's GSV and GSA texts (grouping, ageing, the
// 1.5 s spacing, the used list), satellite numbers that the GSV parser takes,
// and the selection flag.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "generated/g_mailboxes.h"
#include "instruments/t_nmea.h"
#include "instruments/t_nmea_sat.h"
#include "instruments/u_nmea_adaptor.h"
#include "nmea_fixture.h"
#include "runtime/l_mbox.h"
#include "test_settings.h"

namespace {

using test_settings::Get;
using nmea_fixture::NmeaDirect;

U32 s_u32Now = 50000;
U32 Now() { return s_u32Now; }

U32 Bits(float f) {
  U32 u = 0;
  std::memcpy(&u, &f, sizeof u);
  return u;
}

class NmeaAdaptor : public NmeaDirect {
 protected:
  void SetUp() override {
    NmeaDirect::SetUp();
    while (L_MBOX_Receive(M_NMEA) != nullptr) {
    }
    s_u32Now = 50000;
    U_NMEA_Adaptor_vSetClock(Now);
    T_NMEA_vSetSatClock(Now);
  }
  void TearDown() override {
    while (void* pv = L_MBOX_Receive(M_NMEA)) H_MEMORY_vFree(pv);
    U_NMEA_Adaptor_vSetClock(nullptr);
    T_NMEA_vSetSatClock(nullptr);
    NmeaDirect::TearDown();
  }
  static void Item(U32 u32Di, U32 u32Raw) {
    U_NMEA_Adaptor_vDataAdapt(FALSE, static_cast<DATA_ID>(u32Di), 0, &u32Raw, D_UNKNOWN, nullptr);
  }
  // Satellite in slot k: status and signal.
  static void Sat(U32 k, U32 u32Elevation, U32 u32Azimuth, float fSnr, bool bUsed) {
    Item(DI_GNSS_PRN_1_STATUS + k, u32Elevation << 8 | u32Azimuth << 16 | (bUsed ? 0x80000000u : 0));
    Item(DI_GNSS_SNR_1 + k, Bits(fSnr));
  }
  struct FETCH {
    BOOLEAN b;
    std::string sGSA;
    std::vector<std::string> vGSV;
  };
  static FETCH Fetch() {
    char acGSA[100] = "", ac[5][100] = {};
    FETCH f;
    f.b = U_NMEA_Adaptor_bFetchSatellites(acGSA, ac[0], ac[1], ac[2], ac[3], ac[4]);
    f.sGSA = acGSA;
    for (auto& a : ac) {
      if (a[0] != '\0') f.vGSV.push_back(a);
    }
    return f;
  }
};

TEST_F(NmeaAdaptor, DataItemsBecomeMessagesForTheNmeaTask) {
  struct CASE {
    U32 u32Di;
    U32 u32Raw;
    const char* pcKey;
    DATA_TYPE eType;
    U32 u32Value;  // as the message carries it
  };
  const CASE aCases[] = {
      {DI_SPEED_OVER_GROUND_GPS_SPEED, Bits(36.0f), "ISOG", D_FLOAT, Bits(10.0f)},
      {DI_COURSE_OVER_GROUND_TRUE, Bits(84.5f), "IHDG", D_FLOAT, Bits(84.5f)},
      {DI_POSITION_1, Bits(48.1f), "ILTD", D_POINTER, Bits(48.1f)},
      {DI_POSITION_2, Bits(11.5f), "ILND", D_POINTER, Bits(11.5f)},
      {DI_ALTITUDE, Bits(12.5f), "IALT", D_FLOAT, Bits(12.5f)},
      {DI_HORIZONTAL_DILUTION_OF_PRECISION, Bits(1.2f), "IHDP", D_FLOAT, Bits(1.2f)},
      {DI_CURRENT_LOCAL_TIME, 45319, "ITME", D_UNSIGNED32, 45319},
      {DI_CURRENT_LOCAL_DATE, 1721046919u, "IDTM", D_UNSIGNED32, 1721046919u},
      {DI_GPS_FIX_TYPE, 0, "IGSM", D_UNSIGNED32, 1},  {DI_GPS_FIX_TYPE, 9, "IGSM", D_UNSIGNED32, 1},
      {DI_GPS_FIX_TYPE, 17, "IGSM", D_UNSIGNED32, 1}, {DI_GPS_FIX_TYPE, 21, "IGSM", D_UNSIGNED32, 1},
      {DI_GPS_FIX_TYPE, 1, "IGSM", D_UNSIGNED32, 3},  {DI_GPS_FIX_TYPE, 8, "IGSM", D_UNSIGNED32, 3},
      {DI_GPS_FIX_TYPE, 18, "IGSM", D_UNSIGNED32, 3}, {DI_GPS_FIX_TYPE, 20, "IGSM", D_UNSIGNED32, 3},
  };
  for (const CASE& c : aCases) {
    Item(c.u32Di, c.u32Raw);
    auto* m = static_cast<NMEA2K_MESSAGE*>(L_MBOX_Receive(M_NMEA));
    ASSERT_NE(m, nullptr) << c.u32Di;
    EXPECT_EQ(m->Generic.Cmd, CMD_ID_NMEA2K_MESSAGE);
    EXPECT_EQ(m->fcid, H_DATABASE_fcidFromText(c.pcKey));
    EXPECT_EQ(m->dtype, c.eType);
    if (c.eType == D_FLOAT) {
      EXPECT_NEAR(m->dbdata.fVal, [&] { float f; std::memcpy(&f, &c.u32Value, 4); return f; }(), 1e-5) << c.pcKey;
    } else {
      EXPECT_EQ(m->dbdata.u32Val, c.u32Value) << c.pcKey << " " << c.u32Raw;
    }
    H_MEMORY_vFree(m);
  }
  // Satellite items, other items and the local direction send nothing.
  Sat(3, 45, 200, 40.0f, false);
  Item(999, 1);
  U32 u32 = 5;
  U_NMEA_Adaptor_vDataAdapt(TRUE, DI_ALTITUDE, MAKE_FCID("IALT"), &u32, D_FLOAT, nullptr);
  EXPECT_EQ(L_MBOX_Receive(M_NMEA), nullptr);
}

TEST_F(NmeaAdaptor, SatelliteTextsAndTheirOwnNumbers) {
  Item(DI_GPS_FIX_TYPE, 1);
  Item(DI_HORIZONTAL_DILUTION_OF_PRECISION, Bits(1.2f));
  Sat(4, 45, 200, 40.0f, false);
  Sat(17, 12, 31, 28.0f, true);
  FETCH f = Fetch();
  ASSERT_TRUE(f.b);
  ASSERT_EQ(f.vGSV.size(), 1u);
  EXPECT_EQ(f.vGSV[0], "NMGSV,1,1,2,05,45,200,40,18,12,031,28,*55");
  EXPECT_EQ(f.sGSA, "NMGSA,A,3,18,,,,,,,,,,,,0.0,1.2,0.0*55");
  // Within 1.5 s: nothing new.
  s_u32Now += 1499;
  EXPECT_FALSE(Fetch().b);

  // GNSS satellite 1 (slot 0) goes out as 1, and the GSV parser takes it.
  s_u32Now += 1;
  Sat(0, 30, 90, 35.0f, false);
  f = Fetch();
  ASSERT_TRUE(f.b);
  EXPECT_EQ(f.vGSV[0].substr(0, 25), "NMGSV,1,1,3,01,30,090,35,");
  while (L_MBOX_Receive(M_NMEA) != nullptr) {
  }
  std::string s = f.vGSV[0];
  T_NMEA_vParseSentence(s.data(), T_NMEA_pInitPortInfo(ID_NMEA2K_GPS));
  EXPECT_EQ(T_NMEA_u32SatNumber(Get(T_NMEA_fcidSatSlot(1))), 1u);
}

TEST_F(NmeaAdaptor, GroupingAgeingAndTheUsedList) {
  struct CASE {
    int nSats;
    int nUsed;
    size_t nSentences;
  };
  for (const CASE& c : {CASE{4, 0, 1}, CASE{5, 0, 2}, CASE{20, 14, 5}, CASE{24, 0, 5}}) {
    SCOPED_TRACE(c.nSats);
    U_NMEA_Adaptor_vReset();
    s_u32Now += 2000;
    for (int k = 0; k < c.nSats; ++k) Sat(static_cast<U32>(k), 10, 20, 30.0f, k < c.nUsed);
    const FETCH f = Fetch();
    ASSERT_TRUE(f.b);
    ASSERT_EQ(f.vGSV.size(), c.nSentences);
    const int nListed = c.nSats < 20 ? c.nSats : 20;
    for (size_t m = 0; m < f.vGSV.size(); ++m) {
      const std::string sHead = "NMGSV," + std::to_string(c.nSentences) + "," + std::to_string(m + 1) + "," +
                                std::to_string(nListed) + ",";
      EXPECT_EQ(f.vGSV[m].substr(0, sHead.size()), sHead);
    }
    if (c.nUsed == 14) {
      EXPECT_EQ(f.sGSA, "NMGSA,A,0,01,02,03,04,05,06,07,08,09,10,11,12,0.0,0.0,0.0*55");
    }
  }
  // Ageing: 5,000 ms after its last status a satellite is still listed; at 5,001 it is gone.
  U_NMEA_Adaptor_vReset();
  Sat(2, 10, 20, 30.0f, false);
  Sat(6, 10, 20, 30.0f, false);
  s_u32Now += 1;
  Sat(6, 10, 20, 30.0f, false);
  s_u32Now += 4999;
  EXPECT_EQ(Fetch().vGSV.size(), 1u);
  s_u32Now += 1500;
  Sat(6, 10, 20, 30.0f, false);
  const FETCH f = Fetch();
  ASSERT_EQ(f.vGSV.size(), 1u);
  EXPECT_EQ(f.vGSV[0].substr(0, 12), "NMGSV,1,1,1,");
  // No satellite: FALSE.
  U_NMEA_Adaptor_vReset();
  EXPECT_FALSE(Fetch().b);
}

TEST_F(NmeaAdaptor, SelectionEmptiesTheGnssHalf) {
  EXPECT_FALSE(U_NMEA_Adaptor_bNMEA2kGPSSelected());
  Sat(1, 10, 20, 30.0f, false);
  Item(DI_WASS_PRN_1_STATUS, 10u << 8);
  U_NMEA_Adaptor_vUnregisterToNMEA2kView(0);
  EXPECT_TRUE(U_NMEA_Adaptor_bNMEA2kGPSSelected());
  const FETCH f = Fetch();
  ASSERT_EQ(f.vGSV.size(), 1u);
  EXPECT_EQ(f.vGSV[0].substr(0, 14), "NMGSV,1,1,1,33");  // only the WAAS satellite
  U_NMEA_Adaptor_vRegisterToNMEA2kView(0, 0);
  EXPECT_FALSE(U_NMEA_Adaptor_bNMEA2kGPSSelected());
}

}  // namespace
