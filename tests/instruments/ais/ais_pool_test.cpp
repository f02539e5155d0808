// The AIS target pool: order by MMSI, removal with everything a slot holds,
// the full pool, the silence time-out, the index look-ups, the ship-type text
// and the country of an MMSI.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "ais_encoder.h"
#include "generated/g_mutexes.h"
#include "instruments/ais/ais_manager.h"
#include "navscreens/t_nav_ais_list.h"
#include "instruments/ais/t_nmea_ais.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_mutex.h"

namespace {

constexpr FOURCHARID IDTM = MAKE_FCID("IDTM");

aisTargetINFO Target(ULONG ulMmsi) {
  aisTargetINFO t{};
  t.validTarget = TRUE;
  t.MMSI = ulMmsi;
  t.validityFlag[MMSI_FLAG_INDEX] = TRUE;
  return t;
}

class AisPool : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    T_NMEA_vInitAisPool();
  }
  void TearDown() override {
    T_NMEA_vInitAisPool();
    H_DATABASE_vInit();
  }
  static U32 Decode(const std::string& s, U32 u32Time) {
    std::string c = s;
    return T_NMEA_u32DecodeAis(c.data(), 0, u32Time);
  }
  static ais_DeviceInfo* Slot(S32 i) {
    ais_DeviceInfo* p = nullptr;
    EXPECT_TRUE(T_NMEA_bScanAisPoints(i, &p)) << i;
    return p;
  }
  static void SetNow(U32 u32Seconds) {
    ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(IDTM, u32Seconds, P_NORMAL, D_UNKNOWN, nullptr,
                                                 DB_NEVER_TIMES_OUT));
  }
};

TEST_F(AisPool, OrderedByMmsiAndRemovalMovesWholeSlots) {
  static AISPOOL pool;
  ASSERT_EQ(ais_InitStruct(&pool), AIS_SUCCESS);
  EXPECT_EQ(pool.TargetStruct[7].aisInfo.NavStatus, NAV_STATUS_NOT_DEFINED);
  EXPECT_EQ(pool.TargetStruct[7].aisInfo.PosAccuracy, LOWER_TEN_METERS);
  for (ULONG m : {500ul, 100ul, 900ul}) {
    const aisTargetINFO t = Target(m);
    ASSERT_EQ(ais_InsertTarget(&pool, &t, m / 100), AIS_SUCCESS);
  }
  ASSERT_EQ(pool.NumOfTargets, 3u);
  EXPECT_EQ(pool.TargetStruct[0].aisInfo.MMSI, 100u);
  EXPECT_EQ(pool.TargetStruct[1].aisInfo.MMSI, 500u);
  EXPECT_EQ(pool.TargetStruct[2].aisInfo.MMSI, 900u);
  // Alarm state and text travel with their target.
  pool.TargetStruct[1].bAisAlarmActive = TRUE;
  std::strcpy(pool.TargetStruct[1].sAlarmString, "AIS Alarm for <500>");
  const aisTargetINFO t = Target(50);
  ASSERT_EQ(ais_InsertTarget(&pool, &t, 0), AIS_SUCCESS);
  EXPECT_EQ(pool.TargetStruct[2].aisInfo.MMSI, 500u);
  EXPECT_TRUE(pool.TargetStruct[2].bAisAlarmActive);
  EXPECT_STREQ(pool.TargetStruct[2].sAlarmString, "AIS Alarm for <500>");
  EXPECT_STREQ(pool.TargetStruct[0].sAlarmString, "");
  ais_RemoveTarget(&pool, 0);
  ais_RemoveTarget(&pool, 0);
  ASSERT_EQ(pool.NumOfTargets, 2u);
  EXPECT_EQ(pool.TargetStruct[0].aisInfo.MMSI, 500u);
  EXPECT_EQ(pool.TargetStruct[0].ReceiveLastTime, 5);
  EXPECT_TRUE(pool.TargetStruct[0].bAisAlarmActive);
  EXPECT_STREQ(pool.TargetStruct[0].sAlarmString, "AIS Alarm for <500>");
  EXPECT_EQ(pool.TargetStruct[1].aisInfo.MMSI, 900u);
  EXPECT_FALSE(pool.TargetStruct[1].bAisAlarmActive);
  ais_RemoveTarget(&pool, 2);  // beyond the count: nothing
  EXPECT_EQ(pool.NumOfTargets, 2u);
}

// A 151st MMSI is refused; the pool stays whole and known targets still update.
TEST_F(AisPool, FullPoolRefusesNewTargets) {
  for (U32 i = 0; i < AIS_POOL_SIZE; ++i) {
    ASSERT_EQ(Decode(ais_encoder::PositionReport(1000 + i, 10, 10, 5, 90), 1), AIS_SUCCESS) << i;
  }
  EXPECT_EQ(Decode(ais_encoder::PositionReport(1, 10, 10, 5, 90), 2), AIS_ERR_POOL_FULL);
  EXPECT_EQ(Decode(ais_encoder::PositionReport(999999, 10, 10, 5, 90), 2), AIS_ERR_POOL_FULL);
  EXPECT_EQ(T_NMEA_u32GetAisNumOfTargets(), AIS_POOL_SIZE);
  EXPECT_EQ(Slot(0)->aisInfo.MMSI, 1000u);
  EXPECT_EQ(Slot(AIS_POOL_SIZE - 1)->aisInfo.MMSI, 1000u + AIS_POOL_SIZE - 1);
  EXPECT_EQ(Decode(ais_encoder::PositionReport(1075, 11, 10, 5, 90), 3), AIS_SUCCESS);
  EXPECT_DOUBLE_EQ(Slot(75)->aisInfo.Latitude, 11.0);
}

TEST_F(AisPool, LookUpsAndTimeOut) {
  ASSERT_EQ(Decode(ais_encoder::PositionReport(300, 10, 10, 5, 90), 1000), AIS_SUCCESS);
  ASSERT_EQ(Decode(ais_encoder::PositionReport(200, 10, 10, 5, 90), 1041), AIS_SUCCESS);
  ASSERT_EQ(Decode(ais_encoder::PositionReport(100, 10, 10, 5, 90), 1040), AIS_SUCCESS);
  EXPECT_EQ(T_NMEA_s32GetAisIndex(200), 1);
  EXPECT_EQ(T_NMEA_s32GetAisIndex(201), -1);
  ais_DeviceInfo* p = nullptr;
  EXPECT_FALSE(T_NMEA_bScanAisPoints(-1, &p));
  EXPECT_FALSE(T_NMEA_bScanAisPoints(3, &p));
  // 959 s of silence keep a target; 960 s remove it and tell the list.
  SetNow(1000 + 959);
  EXPECT_FALSE(T_NMEA_bAisCheckTimeout(Slot(2), 2));
  SetNow(1000 + 960);
  {
    // The target list highlights the last target: it moves to the one before.
    const L_MUTEX_GUARD lock(RES_AIS_DATA);
    T_NAV_EDIT_rAisList().nMMSI = 300;
  }
  EXPECT_TRUE(T_NMEA_bAisCheckTimeout(Slot(2), 2));
  {
    const L_MUTEX_GUARD lock(RES_AIS_DATA);
    EXPECT_EQ(T_NAV_EDIT_rAisList().nMMSI, 200u);
    T_NAV_EDIT_rAisList() = NAV_AIS_TARGET_LIST{};
  }
  EXPECT_EQ(T_NMEA_u32GetAisNumOfTargets(), 2u);
  // The IDTM clock wraps like any elapsed time.
  T_NMEA_vInitAisPool();
  ASSERT_EQ(Decode(ais_encoder::PositionReport(400, 10, 10, 5, 90), 0xFFFFFF00u), AIS_SUCCESS);
  SetNow(100);
  EXPECT_FALSE(T_NMEA_bAisCheckTimeout(Slot(0), 0));
}

TEST(AisText, ShipTypes) {
  struct CASE {
    ULONG ulType;
    const char* pcText;
  } const aCases[] = {{0, " "},          {19, " "},          {20, "Wing in ground"}, {30, "Fishing"},
                      {32, "Towing"},    {37, "Passenger"},  {39, "Reserved"},       {51, " "},
                      {52, "Tugs"},      {59, "RR resolution N18"}, {65, "Passenger"}, {79, "Cargo"},
                      {80, "Tanker"},    {99, "Unknown"},    {100, " "},             {255, " "}};
  for (const CASE& c : aCases) {
    char ac[64];
    T_NMEA_vGetShipTypeStr(c.ulType, 0, ac);
    EXPECT_STREQ(ac, c.pcText) << c.ulType;
  }
}

TEST(AisText, CountryOfMmsi) {
  struct CASE {
    ULONG ulMmsi;
    const char* pcCountry;
  } const aCases[] = {
      {366123456, "United States of America"}, {232000001, "United Kingdom"}, {244670316, "Netherlands"},
      {211000000, "Germany"}, {503123456, "Australia"}, {775999999, "Venezuela"}, {123456789, "UnKnown"},
      {36612, "United States of America"},  // fewer than nine digits: still the first three
      {0, "UnKnown"}, {1073741823, "UnKnown"},
  };
  for (const CASE& c : aCases) EXPECT_STREQ(GetRegInfoFromMMSI(c.ulMmsi), c.pcCountry) << c.ulMmsi;
  unsigned char ac[72];
  EXPECT_STREQ(reinterpret_cast<char*>(ut_ltoa(-42, ac, 10)), "-42");
  EXPECT_STREQ(reinterpret_cast<char*>(ut_ltoa(255, ac, 16)), "ff");
  EXPECT_STREQ(reinterpret_cast<char*>(ut_ltoa(5, ac, 2)), "101");
  EXPECT_EQ(ut_ltoa(5, ac, 8), nullptr);
}

}  // namespace
