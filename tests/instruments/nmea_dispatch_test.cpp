// Sentence dispatch and fix publication, called directly: GGA and RMC with
// their edge cases as tables, speed smoothing, headings, rate of turn,
// position errors, AIS and remote-control routing, playback, UTC dates
// whatever the time zone, and the current position's publication to other
// threads.
#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <cstdlib>
#include <ctime>
#include <string>
#include <thread>

#include "chartlib/nv_conv.h"
#include "generated/g_mailboxes.h"
#include "instruments/ais/t_nmea_ais.h"
#include "instruments/t_nmea_int.h"
#include "runtime/l_mbox.h"
#include "generated/phrases/g_phrases_nav_text.h"
#include "menu_mail.h"
#include "nav/t_nav_ais_menu.h"
#include "nav/u_geomag.h"
#include "nmea_fixture.h"
#include "runtime/system_state.h"
#include "test_settings.h"

namespace {

using test_settings::Get;
using test_settings::GetF;
using test_settings::GetS;
using test_settings::IsValid;
using test_settings::Refuses;
using nmea_fixture::NmeaDirect;

constexpr FOURCHARID ILAT = MAKE_FCID("ILAT"), ILON = MAKE_FCID("ILON"), IMGV = MAKE_FCID("IMGV");
constexpr FOURCHARID ILTD = MAKE_FCID("ILTD"), ILND = MAKE_FCID("ILND"), IPOS = MAKE_FCID("IPOS");
constexpr FOURCHARID IPFI = MAKE_FCID("IPFI"), ISAN = MAKE_FCID("ISAN"), IHDP = MAKE_FCID("IHDP");
constexpr FOURCHARID IEPE = MAKE_FCID("IEPE"), IALT = MAKE_FCID("IALT"), IDGA = MAKE_FCID("IDGA");
constexpr FOURCHARID IDGS = MAKE_FCID("IDGS"), ISOG = MAKE_FCID("ISOG"), IHDG = MAKE_FCID("IHDG");
constexpr FOURCHARID ITME = MAKE_FCID("ITME"), IDTM = MAKE_FCID("IDTM"), IHDT = MAKE_FCID("IHDT");
constexpr FOURCHARID IHDM = MAKE_FCID("IHDM"), IROT = MAKE_FCID("IROT"), CGPS = MAKE_FCID("CGPS");
constexpr FOURCHARID SAIS = MAKE_FCID("SAIS"), SDTM = MAKE_FCID("SDTM");

constexpr double KNOT = 1852.0 / 3600.0;

// The position of the GGA and RMC samples: 48 07.038 N, 11 31.000 E.
constexpr double LAT = 48.0 + 7.038 / 60.0, LON = 11.0 + 31.0 / 60.0;

POINT Mercator(double dLat, double dLon) {
  POINT m{};
  const POSITION p = {dLat, dLon};
  EXPECT_EQ(nv_DegrToMeter(&p, &m), NV_OK);
  return m;
}

U32 Utc(int y, int mo, int d, int h, int mi, int s) {
  tm t{};
  t.tm_year = y - 1900;
  t.tm_mon = mo - 1;
  t.tm_mday = d;
  t.tm_hour = h;
  t.tm_min = mi;
  t.tm_sec = s;
  return static_cast<U32>(timegm(&t));
}

TEST_F(NmeaDirect, GgaPublishesTheFix) {
  ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(IDTM, 1498986000u, P_NORMAL, D_DATETIME, nullptr, 4));
  Parse(external, "GPGGA,123519,4807.038,N,01131.000,E,1,08,0.9,545.4,M,46.9,M,2.5,0012*47");
  const POINT m = Mercator(LAT, LON);
  EXPECT_EQ(GetS(ILAT), m.y);
  EXPECT_EQ(GetS(ILON), m.x);
  EXPECT_EQ(Get(IPFI), 1u);
  EXPECT_EQ(Get(ISAN), 8u);
  EXPECT_FLOAT_EQ(GetF(IHDP), 0.9f);
  EXPECT_FLOAT_EQ(GetF(IALT), 545.4f);
  EXPECT_FLOAT_EQ(GetF(IDGA), 2.5f);
  EXPECT_EQ(Get(IDGS), 12u);
  EXPECT_NEAR(GetF(IMGV), dMagneticVariation(0.0, LAT, LON, 1498986000u), 1e-5);
  EXPECT_NEAR(GetF(ILTD), LAT, 1e-5);  // WGS 84 chart datum
  EXPECT_NEAR(GetF(ILND), LON, 1e-5);
  POSITION pos{};
  ASSERT_TRUE(T_NMEA_bFetchCurrentPosition(&pos));
  EXPECT_NEAR(pos.lat, LAT, 1e-9);
  EXPECT_NEAR(pos.lon, LON, 1e-9);
  // At the external port's priority, 4 s.
  for (FOURCHARID id : {ILAT, ILON, IPFI, ISAN, IHDP, IALT, IPOS}) {
    EXPECT_TRUE(Refuses(id, P_EXTERNAL_GPS + 1)) << id;
  }
  DB_ATTRIBUTES a{};
  DB_DATA_TYPE d;
  ASSERT_TRUE(H_DATABASE_bFetch(ILAT, &d, nullptr, &a));
  EXPECT_EQ(a.u32TimeOut, 4u);
  EXPECT_EQ(a.DataType, D_POSITION_LAT_MM);
  // The gateway record carries the sentence's values.
  const GGA_GPS_DATA& g = external->pGatewayGPSData->GGA_Data;
  EXPECT_FLOAT_EQ(g.Latitude, static_cast<float>(LAT));
  EXPECT_EQ(g.FixType, 1);
  EXPECT_EQ(g.NumberSatellites, 8);
  EXPECT_FLOAT_EQ(g.Altitude, 545.4f);
  EXPECT_EQ(g.ReferenceStation, 12);
}

struct GGA_CASE {
  const char* pcName;
  GPS_TYPE eType;
  const char* pcSentence;
  bool bPosition;
  U32 u32Fix;     // IPFI
  S32 s32Sats;    // ISAN, -1 not written
  float fError;   // IEPE, -1 not written
  S32 s32Station;  // IDGS, -1 not written
};

class Gga : public NmeaDirect, public ::testing::WithParamInterface<GGA_CASE> {};

TEST_P(Gga, Case) {
  const GGA_CASE& c = GetParam();
  external->eGPSType = c.eType;
  Parse(external, c.pcSentence);
  EXPECT_EQ(IsValid(ILAT), c.bPosition);
  EXPECT_EQ(Get(IPFI), c.u32Fix);
  if (c.s32Sats < 0) {
    EXPECT_FALSE(IsValid(ISAN));
  } else {
    EXPECT_EQ(Get(ISAN), static_cast<U32>(c.s32Sats));
  }
  if (c.fError < 0) {
    EXPECT_FALSE(IsValid(IEPE));
  } else {
    EXPECT_FLOAT_EQ(GetF(IEPE), c.fError);
  }
  if (c.s32Station < 0) {
    EXPECT_FALSE(IsValid(IDGS));
  } else {
    EXPECT_EQ(Get(IDGS), static_cast<U32>(c.s32Station));
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Gga,
    ::testing::Values(
        GGA_CASE{"FixWithoutSatellitesCountsTwelve", GPS_TYPE_LEGACY,
                 "GPGGA,1,4807.038,N,01131.000,E,1,00,1.0,5,M,0,M,,*00", true, 1, 12, 5.3f, 0},
        GGA_CASE{"NoFixNoSatellites", GPS_TYPE_LEGACY, "GPGGA,1,4807.038,N,01131.000,E,0,00,1.0,5,M,0,M,,*00", true,
                 0, 0, 5.3f, 0},
        GGA_CASE{"LegacyErrorFromHdop", GPS_TYPE_LEGACY, "GPGGA,1,4807.038,N,01131.000,E,1,05,2.0,5,M,0,M,,*00",
                 true, 1, 5, 10.6f, 0},
        GGA_CASE{"UbloxErrorIsItsOwn", GPS_TYPE_UBLOX, "GPGGA,1,4807.038,N,01131.000,E,1,05,2.0,5,M,0,M,,*00", true,
                 1, 5, -1, 0},
        GGA_CASE{"Beyond80North", GPS_TYPE_LEGACY, "GPGGA,1,8100.000,N,01131.000,E,1,05,2.0,5,M,0,M,,*00", false, 0,
                 -1, -1, -1},
        GGA_CASE{"BadHemisphere", GPS_TYPE_LEGACY, "GPGGA,1,4807.038,X,01131.000,E,1,05,2.0,5,M,0,M,,*00", false, 0,
                 -1, -1, -1},
        GGA_CASE{"EmptyHemisphere", GPS_TYPE_LEGACY, "GPGGA,1,4807.038,,01131.000,E,1,05,2.0,5,M,0,M,,*00", false, 0,
                 -1, -1, -1},
        GGA_CASE{"ThreeLatitudeDigits", GPS_TYPE_LEGACY, "GPGGA,1,807.038,N,01131.000,E,1,05,2.0,5,M,0,M,,*00",
                 false, 0, -1, -1, -1},
        GGA_CASE{"FourLongitudeDigits", GPS_TYPE_LEGACY, "GPGGA,1,4807.038,N,1131.000,E,1,05,2.0,5,M,0,M,,*00",
                 false, 0, -1, -1, -1},
        GGA_CASE{"SixtyMinutes", GPS_TYPE_LEGACY, "GPGGA,1,4860.000,N,01131.000,E,1,05,2.0,5,M,0,M,,*00", false, 0,
                 -1, -1, -1},
        GGA_CASE{"LetterInLatitude", GPS_TYPE_LEGACY, "GPGGA,1,48a7.038,N,01131.000,E,1,05,2.0,5,M,0,M,,*00", false,
                 0, -1, -1, -1},
        GGA_CASE{"EmptyPosition", GPS_TYPE_LEGACY, "GPGGA,1,,,,,0,00,,,M,,M,,*00", false, 0, -1, -1, -1},
        GGA_CASE{"StationWithoutChecksumIsZero", GPS_TYPE_LEGACY,
                 "GPGGA,1,4807.038,N,01131.000,E,2,05,1.0,5,M,0,M,1.5,0031", true, 2, 5, 5.3f, 0},
        GGA_CASE{"EndsAfterTheSatellites", GPS_TYPE_LEGACY, "GPGGA,1,4807.038,N,01131.000,E,1,06", true, 1, -1, -1,
                 -1},
        GGA_CASE{"EndsBeforeThePosition", GPS_TYPE_LEGACY, "GPGGA,1,4807.038,N", false, 0, -1, -1, -1}),
    [](const ::testing::TestParamInfo<GGA_CASE>& i) { return std::string(i.param.pcName); });

// ---- RMC ----

TEST_F(NmeaDirect, RmcPublishesSpeedCourseAndTime) {
  external->eGPSType = GPS_TYPE_UBLOX;  // no smoothing for this receiver
  Parse(external, "GPRMC,123519,A,4807.038,N,01131.000,E,022.4,084.4,230394,003.1,W*6A");
  EXPECT_EQ(GetS(ILAT), Mercator(LAT, LON).y);
  EXPECT_NEAR(GetF(ISOG), 22.4 * KNOT, 1e-4);
  EXPECT_FLOAT_EQ(GetF(IHDG), 84.4f);
  EXPECT_EQ(Get(IDTM), Utc(2094, 3, 23, 12, 35, 19));
  EXPECT_EQ(Get(ITME), Get(IDTM));
  const RMC_GPS_DATA& r = external->pGatewayGPSData->RMC_Data;
  EXPECT_FLOAT_EQ(r.SpeedOvrGnd, 22.4f);
  EXPECT_FLOAT_EQ(r.CourseOvrGnd, 84.4f);
  EXPECT_EQ(r.Time, Get(IDTM));
  EXPECT_FLOAT_EQ(r.Latitude, static_cast<float>(LAT));
  for (FOURCHARID id : {ISOG, IHDG, IDTM, ILAT}) EXPECT_TRUE(Refuses(id, P_EXTERNAL_GPS + 1)) << id;
}

struct RMC_CASE {
  const char* pcName;
  const char* pcSentence;
  bool bPublished;  // a position came out
  U32 u32Time;      // IDTM, 0 not written
  bool bSpeed = true;  // with a position: the speed too
};

class Rmc : public NmeaDirect, public ::testing::WithParamInterface<RMC_CASE> {};

TEST_P(Rmc, DatesAndTimes) {
  external->eGPSType = GPS_TYPE_UBLOX;
  Parse(external, GetParam().pcSentence);
  EXPECT_EQ(IsValid(ILAT), GetParam().bPublished);
  EXPECT_EQ(IsValid(ISOG), GetParam().bPublished && GetParam().bSpeed);
  if (GetParam().u32Time == 0) {
    EXPECT_FALSE(IsValid(IDTM));
  } else {
    EXPECT_EQ(Get(IDTM), GetParam().u32Time);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Rmc,
    ::testing::Values(
        RMC_CASE{"DateIsDayMonthYear", "GPRMC,000000,A,4807.038,N,01131.000,E,1,1,010220,,*00", true,
                 Utc(2020, 2, 1, 0, 0, 0)},
        RMC_CASE{"LeapDay", "GPRMC,235959.50,A,4807.038,N,01131.000,E,1,1,290224,,*00", true,
                 Utc(2024, 2, 29, 23, 59, 59)},
        RMC_CASE{"NotALeapYear", "GPRMC,120000,A,4807.038,N,01131.000,E,1,1,290223,,*00", false, 0},
        RMC_CASE{"ThirtiethOfFebruary", "GPRMC,120000,A,4807.038,N,01131.000,E,1,1,300220,,*00", false, 0},
        RMC_CASE{"MonthThirteen", "GPRMC,120000,A,4807.038,N,01131.000,E,1,1,011320,,*00", false, 0},
        RMC_CASE{"DayZero", "GPRMC,120000,A,4807.038,N,01131.000,E,1,1,000120,,*00", false, 0},
        RMC_CASE{"Hour24", "GPRMC,240000,A,4807.038,N,01131.000,E,1,1,010120,,*00", false, 0},
        RMC_CASE{"Minute60", "GPRMC,126000,A,4807.038,N,01131.000,E,1,1,010120,,*00", false, 0},
        RMC_CASE{"LetterInTime", "GPRMC,12a519,A,4807.038,N,01131.000,E,1,1,010120,,*00", false, 0},
        RMC_CASE{"LetterInDate", "GPRMC,123519,A,4807.038,N,01131.000,E,1,1,01x120,,*00", false, 0},
        RMC_CASE{"ShortTime", "GPRMC,1235,A,4807.038,N,01131.000,E,1,1,010120,,*00", false, 0},
        RMC_CASE{"ShortDate", "GPRMC,123519,A,4807.038,N,01131.000,E,1,1,0101,,*00", false, 0},
        RMC_CASE{"StatusVoid", "GPRMC,123519,V,4807.038,N,01131.000,E,1,1,010120,,*00", false, 0},
        RMC_CASE{"BadHemisphere", "GPRMC,123519,A,4807.038,N,01131.000,Q,1,1,010120,,*00", false, 0},
        RMC_CASE{"WithoutDateField", "GPRMC,123519,A,4807.038,N,01131.000,E,1,1,", true, 0},
        RMC_CASE{"EndsInTheCourse", "GPRMC,123519,A,4807.038,N,01131.000,E,1,1", true, 0, false}),
    [](const ::testing::TestParamInfo<RMC_CASE>& i) { return std::string(i.param.pcName); });

// The date is UTC whatever the process's time zone.
TEST_F(NmeaDirect, RmcTimeIsUtcInAnyTimeZone) {
  const char* pcOld = std::getenv("TZ");
  const std::string sOld = pcOld != nullptr ? pcOld : "";
  external->eGPSType = GPS_TYPE_UBLOX;
  for (const char* pcZone : {"Asia/Kolkata", "America/St_Johns", "Pacific/Chatham", "UTC"}) {
    setenv("TZ", pcZone, 1);
    tzset();
    H_DATABASE_vDeleteEntry(IDTM);
    Parse(external, "GPRMC,010203,A,4807.038,N,01131.000,E,1,1,150724,,*00");
    EXPECT_EQ(Get(IDTM), Utc(2024, 7, 15, 1, 2, 3)) << pcZone;
  }
  if (pcOld != nullptr) {
    setenv("TZ", sOld.c_str(), 1);
  } else {
    unsetenv("TZ");
  }
  tzset();
}

// An empty course field: the speed unsmoothed, the heading kept, and the
// gateway record's course marked as not valid.
TEST_F(NmeaDirect, RmcWithoutCourse) {
  ASSERT_FALSE(H_DATABASE_bUpdateEverythingFloat(IHDG, 45.0f, P_EXTERNAL_GPS, D_HEADING, nullptr, 4));
  Parse(external, "GPRMC,123519,A,4807.038,N,01131.000,E,5.0,,010220,,*00");
  EXPECT_NEAR(GetF(ISOG), 5.0 * KNOT, 1e-5);
  EXPECT_FLOAT_EQ(GetF(IHDG), 45.0f);
  EXPECT_FLOAT_EQ(external->pGatewayGPSData->RMC_Data.CourseOvrGnd, 0.0001f);
}

// A course of 0 is a course; slow speeds keep the heading: below 0.09 m/s on
// the external port, 0.12 m/s elsewhere.
TEST_F(NmeaDirect, RmcHeadingThresholds) {
  struct CASE {
    NMEA_PORT_INFO* p;
    double dSpeed;  // m/s
    float fExpected;
  };
  external->eGPSType = GPS_TYPE_UBLOX;
  network->eGPSType = GPS_TYPE_UBLOX;
  const CASE cases[] = {{external, 0.10, 0.0f}, {external, 0.08, 45.0f}, {network, 0.10, 45.0f}, {network, 0.13, 0.0f}};
  for (const CASE& c : cases) {
    H_DATABASE_vDeleteEntry(IHDG);
    ASSERT_FALSE(H_DATABASE_bUpdateEverythingFloat(IHDG, 45.0f, P_HIGHEST, D_HEADING, nullptr, 4));
    char ac[128];
    std::snprintf(ac, sizeof ac, "GPRMC,123519,A,4807.038,N,01131.000,E,%.4f,0.0,010220,,*00", c.dSpeed / KNOT);
    Parse(c.p, ac);
    EXPECT_FLOAT_EQ(external->pGatewayGPSData->RMC_Data.CourseOvrGnd + network->pGatewayGPSData->RMC_Data.CourseOvrGnd,
                    c.fExpected)
        << c.dSpeed;
    external->pGatewayGPSData->RMC_Data = {};
    network->pGatewayGPSData->RMC_Data = {};
  }
}

// Speed of the external receiver (not u-blox) is averaged over ten
// sentences, the never-filled slots counting as 0; while it is the current
// source only every second sentence writes it.
TEST_F(NmeaDirect, RmcSpeedRing) {
  external->eGPSType = GPS_TYPE_LEGACY;
  ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(CGPS, ID_EXTERNAL_GPS, P_HIGHEST, D_UNKNOWN, nullptr, 60));
  const double dKnots = 1.0 / KNOT;
  char ac[128];
  std::snprintf(ac, sizeof ac, "GPRMC,123519,A,4807.038,N,01131.000,E,%.6f,90.0,010220,,*00", dKnots);
  Parse(external, ac);
  EXPECT_FALSE(IsValid(ISOG)) << "the first of a run is not written while its source is current";
  std::snprintf(ac, sizeof ac, "GPRMC,123520,A,4807.040,N,01131.000,E,%.6f,90.0,010220,,*00", dKnots);
  Parse(external, ac);
  EXPECT_NEAR(GetF(ISOG), 0.2, 1e-5);
}

// A receiver that repeats its position: the repeat contributes speed 0 and
// the previous course.
TEST_F(NmeaDirect, RmcRepeatedPosition) {
  external->eGPSType = GPS_TYPE_LEGACY;
  char ac[128];
  std::snprintf(ac, sizeof ac, "GPRMC,123519,A,4807.038,N,01131.000,E,%.6f,90.0,010220,,*00", 0.05 / KNOT);
  Parse(external, ac);
  EXPECT_NEAR(GetF(ISOG), 0.005, 1e-5);
  std::snprintf(ac, sizeof ac, "GPRMC,123520,A,4807.038,N,01131.000,E,%.6f,180.0,010220,,*00", 0.05 / KNOT);
  Parse(external, ac);
  EXPECT_NEAR(GetF(ISOG), 0.005, 1e-5);  // (0.05 + 0) / 10
  EXPECT_FLOAT_EQ(GetF(IHDG), 90.0f);    // slow: the heading stays
}

// ---- headings, rate of turn, position errors ----

TEST_F(NmeaDirect, HeadingsAndRateOfTurn) {
  struct CASE {
    const char* pcSentence;
    FOURCHARID id;
    float fValue;  // -1000: not written
  };
  const CASE cases[] = {
      {"HEHDT,271.5,T*00", IHDT, 271.5f}, {"HEHDT,271.5", IHDT, -1000.0f}, {"HCHDM,12.0,M*00", IHDM, 12.0f},
      {"TIROT,-3.5,A*00", IROT, -3.5f},  {"TIROT,-3.5,V*00", IROT, -1000.0f}, {"TIROT,-3.5", IROT, -1000.0f},
  };
  for (const CASE& c : cases) {
    H_DATABASE_vDeleteEntry(c.id);
    external->pGatewayGPSData->ROT_Data = {1.0f, DATA_VALID};
    Parse(external, c.pcSentence);
    if (c.fValue == -1000.0f) {
      EXPECT_FALSE(IsValid(c.id)) << c.pcSentence;
    } else {
      EXPECT_FLOAT_EQ(GetF(c.id), c.fValue) << c.pcSentence;
    }
  }
  Parse(external, "TIROT,-3.5,V*00");
  EXPECT_EQ(external->pGatewayGPSData->ROT_Data.eStatus, DATA_INVALID);
  EXPECT_EQ(external->pGatewayGPSData->ROT_Data.RateOfTurn, 0.0f);
  Parse(external, "TIROT,-3.5,A*00");
  EXPECT_EQ(external->pGatewayGPSData->ROT_Data.eStatus, DATA_VALID);
  EXPECT_EQ(external->pGatewayGPSData->ROT_Data.RateOfTurn, -3.5f);
}

TEST_F(NmeaDirect, ProprietaryReceiverSentences) {
  Parse(external, "PUBXEPE,3.25*00");
  EXPECT_EQ(external->eGPSType, GPS_TYPE_UBLOX);
  EXPECT_FLOAT_EQ(GetF(IEPE), 3.25f);
  H_DATABASE_vDeleteEntry(IEPE);
  Parse(external, "PUBXEPE,*00");
  EXPECT_FALSE(IsValid(IEPE)) << "no number, no error";

  external->pSerialInfo->nNewBaudRate = 4800;
  Parse(external, "PSRFEPE,100,A,1.2,7.5,2.0*00");
  EXPECT_EQ(external->eGPSType, GPS_TYPE_NAVMAN);
  EXPECT_EQ(external->pSerialInfo->nNewBaudRate, 38400);
  EXPECT_FLOAT_EQ(GetF(IEPE), 7.5f);
  H_DATABASE_vDeleteEntry(IEPE);
  Parse(external, "PSRFEPE,100,V,1.2,7.5,2.0*00");
  EXPECT_FALSE(IsValid(IEPE)) << "no fix, no error";

  // An online heading sensor stays one.
  external->eGPSType = GPS_TYPE_COMPASS;
  external->eState = NMEA_STATE_ONLINE;
  Parse(external, "PSRF150,1*00");
  EXPECT_EQ(external->eGPSType, GPS_TYPE_COMPASS);
}

// ---- routing ----

TEST_F(NmeaDirect, RemoteControlSentencesGoFirstEverywhere) {
  T_NMEA_vSetSystemState(STATE_PLAYBACK);
  auto fnToRemoteTask = [] {
    U32 n = 0;
    while (void* pv = L_MBOX_Receive(M_BT_REMOTE)) {
      H_MEMORY_vFree(pv);
      ++n;
    }
    return n;
  };
  (void)fnToRemoteTask();
  ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(MAKE_FCID("TBTR"), M_BT_REMOTE, P_NORMAL, D_MAILBOX, nullptr,
                                               DB_NEVER_TIMES_OUT));
  Parse(network, "PVNL103,01*00");
  Parse(external, "PVNL125,4F*00");
  EXPECT_EQ(fnToRemoteTask(), 2u);
  Parse(external, "PVNL104,1*00");
  EXPECT_EQ(fnToRemoteTask(), 0u);
  EXPECT_FALSE(IsValid(CGPS));
}

TEST_F(NmeaDirect, DetectionRunsForUnknownAndBrokenAddresses) {
  struct CASE {
    const char* pcSentence;
    bool bDetected;
  };
  const CASE cases[] = {{"GPZDA,1,2,3*00", true},  {"GPGGAX,1,4807.038,N,01131.000,E,1*00", true},
                        {"PVNL151,1*00", true},    {"PVNL160,1*00", true},
                        {"PVNL999,1*00", false},   {"GPGGA", false}};
  for (const CASE& c : cases) {
    H_DATABASE_vDeleteEntry(CGPS);
    Parse(external, c.pcSentence);
    EXPECT_EQ(IsValid(CGPS), c.bDetected) << c.pcSentence;
    EXPECT_FALSE(IsValid(ILAT)) << c.pcSentence;
  }
}

// Playback: nothing parsed and the port not marked.
TEST_F(NmeaDirect, PlaybackParsesNothing) {
  T_NMEA_vSetSystemState(STATE_PLAYBACK);
  Parse(external, "GPGGA,1,4807.038,N,01131.000,E,1,05,2.0,5,M,0,M,,*00");
  EXPECT_FALSE(IsValid(ILAT));
  EXPECT_FALSE(external->bSentenceReceived);
}

// The first AIS sentence marks its port as an AIS channel; a VDM while AIS is
// off is dropped there, but on another port falls through to detection.
TEST_F(NmeaDirect, AisSentences) {
  NMEA_PORT_INFO* ais = T_NMEA_pInitPortInfo(ID_EXTERNAL_AIS);
  test_menu::REGISTRATIONS menus;
  ASSERT_TRUE(menus.Install());
  T_NMEA_vInitAisPool();
  Parse(ais, "AIVDM,1,1,,A,13aEOK?P00PD2wVMdLDRhgvL289?,0*26");
  EXPECT_TRUE(ais->bChannelIsAIS);
  EXPECT_EQ(menus.Count(&NAV_TEXT::Nearest_Target_Vessel), 1u);
  EXPECT_TRUE(T_NAV_bAISMenusRegistered());
  EXPECT_EQ(T_NMEA_u32GetAisNumOfTargets(), 0u);
  EXPECT_FALSE(IsValid(CGPS));
  // The AIS channel carries nothing else.
  Parse(ais, "GPGGA,1,4807.038,N,01131.000,E,1,05,2.0,5,M,0,M,,*00");
  EXPECT_FALSE(IsValid(ILAT));
  // Another port: the VDM only runs detection, and its GPS sentences count.
  Parse(external, "AIVDM,1,1,,A,13aEOK?P00PD2wVMdLDRhgvL289?,0*26");
  EXPECT_FALSE(external->bChannelIsAIS);
  EXPECT_TRUE(IsValid(CGPS));
  Parse(external, "GPGGA,1,4807.038,N,01131.000,E,1,05,2.0,5,M,0,M,,*00");
  EXPECT_TRUE(IsValid(ILAT));
  // With AIS on, VDMs go to the decoder; the menu is set up once.
  ASSERT_FALSE(H_DATABASE_bUpdateEverythingBoolean(SAIS, TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT));
  Parse(ais, "AIVDM,1,1,,B,13aEOK?P00PD2wVMdLDRhgvL289?,0*25");
  ASSERT_EQ(T_NMEA_u32GetAisNumOfTargets(), 1u);
  EXPECT_EQ(T_NMEA_s32GetAisIndex(244670316), 0);
  EXPECT_EQ(menus.Count(&NAV_TEXT::Nearest_Target_Vessel), 1u);
  ASSERT_FALSE(H_DATABASE_bUpdateEverythingBoolean(SAIS, FALSE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT));
  T_NMEA_vInitAisPool();
}

// Only a whole AIS sentence with a right checksum gives a port the AIS role:
// a line cut short, one without a checksum or one missing fields, coming
// first on the GPS port, leaves it a GPS port (and registers no AIS menu).
TEST_F(NmeaDirect, OnlyAWholeCheckedAisSentenceMakesAnAisPort) {
  using nmea_frames::Sentence;
  const std::string sGga = Sentence("GPGGA,1,4807.038,N,01131.000,E,1,05,2.0,5,M,0,M,,");
  const std::string aBad[] = {
      "!AIVDM,1,1,,A,13aEOK?P00PD2wV\r\n",                       // cut, no checksum
      "!AIVDM,1,1,,A,13aEOK?P00PD2wVMdLDRhgvL289?,0\r\n",        // whole, no checksum
      Sentence("AIVDM,1,1,,A,13aEOK?P00PD2wV", false, '!'),          // cut, checksum of what came
      Sentence("AIVDM,1,1,,A,,0", false, '!'),                       // no payload
      Sentence("AIVDM,1,1,,A,13aEOK?P00PD2wVMdLDRhgvL289?,0,5", false, '!'),  // a field too many
      Sentence("AIVDO,1,1,,A", false, '!'),
      Sentence("AIBBM,1,1,0,2,8,,0", false, '!'),
      Sentence("AIABM,1,1,0,244670316,A,6", false, '!'),
      "!AIVDM,1,1,,A,13aEOK?P00PD2wVMdLDRhgvL289?,0*27\r\n",     // wrong checksum, dropped by the framing
  };
  test_menu::REGISTRATIONS menus;
  ASSERT_TRUE(menus.Install());
  for (const std::string& sBad : aBad) {
    SCOPED_TRACE(sBad);
    H_DATABASE_vDeleteEntry(ILAT);
    Feed(external, sBad + sGga);
    EXPECT_FALSE(external->bChannelIsAIS);
    EXPECT_TRUE(IsValid(ILAT)) << "GPS reception ended";
  }
  EXPECT_EQ(menus.Count(&NAV_TEXT::Nearest_Target_Vessel), 0u);
  // Whole sentences of each formatter, with their checksums, take the role.
  const std::string aWhole[] = {
      Sentence("AIVDM,1,1,,A,13aEOK?P00PD2wVMdLDRhgvL289?,0", false, '!'),
      Sentence("AIVDO,1,1,,A,13aEOK?P00PD2wVMdLDRhgvL289?,0", false, '!'),
      Sentence("AIBBM,1,1,0,2,8,04a9,2", false, '!'),
      Sentence("AIABM,1,1,0,244670316,A,6,04a9,2", false, '!'),
  };
  for (const std::string& sWhole : aWhole) {
    SCOPED_TRACE(sWhole);
    T_NMEA_vResetParseState();
    external->bChannelIsAIS = FALSE;
    Feed(external, sWhole);
    EXPECT_TRUE(external->bChannelIsAIS);
  }
  external->bChannelIsAIS = FALSE;
}

// ---- the current position ----

// IPOS moves only with a position its source was allowed to write.
TEST_F(NmeaDirect, CurrentPositionFollowsOnlyTheOwningSource) {
  Parse(network, "GPGGA,1,1000.000,N,02000.000,E,1,05,2.0,5,M,0,M,,*00");
  POSITION p{};
  ASSERT_TRUE(T_NMEA_bFetchCurrentPosition(&p));
  EXPECT_NEAR(p.lat, 10.0, 1e-9);
  Parse(external, "GPGGA,1,3000.000,N,04000.000,E,1,05,2.0,5,M,0,M,,*00");
  ASSERT_TRUE(T_NMEA_bFetchCurrentPosition(&p));
  EXPECT_NEAR(p.lat, 10.0, 1e-9) << "the less urgent source must not move it";
  EXPECT_NEAR(GetF(ILTD), 10.0, 1e-5);
  void* pv = nullptr;
  ASSERT_TRUE(H_DATABASE_bFetchVoidPointer(IPOS, &pv));
  EXPECT_NEAR(static_cast<const POSITION*>(pv)->lat, 10.0, 1e-9);
  // Once the network source has fallen silent the external one takes over.
  H_DATABASE_vTestAdvanceClock(5);
  Parse(external, "GPGGA,1,3000.000,N,04000.000,E,1,05,2.0,5,M,0,M,,*00");
  H_DATABASE_vTestAdvanceClock(-5);
  ASSERT_TRUE(T_NMEA_bFetchCurrentPosition(&p));
  EXPECT_NEAR(p.lat, 30.0, 1e-9);
  EXPECT_NEAR(p.lon, 40.0, 1e-9);
}

// Two writers (the NMEA task and the link box) and a reader in three
// threads: the reader always sees a position whose halves belong together.
TEST_F(NmeaDirect, ReadersSeeWholePositions) {
  std::atomic<bool> bStop{false};
  std::atomic<U32> u32Reads{0}, u32Torn{0};
  auto fnWriter = [&](double dSign) {
    for (int i = 0; !bStop; i = (i + 1) % 80) {
      const POSITION pos = {dSign * i, dSign * i};
      (void)T_NMEA_bUpdateLatLon(&pos, 1498986000u, P_EXTERNAL_GPS);
    }
  };
  std::thread a(fnWriter, 1.0), b(fnWriter, -1.0);
  std::thread r([&] {
    while (!bStop) {
      POSITION p{};
      if (T_NMEA_bFetchCurrentPosition(&p)) {
        ++u32Reads;
        if (p.lat != p.lon) ++u32Torn;
      }
    }
  });
  const auto tEnd = std::chrono::steady_clock::now() + std::chrono::milliseconds(300);
  while (std::chrono::steady_clock::now() < tEnd && u32Reads < 20000) std::this_thread::yield();
  bStop = true;
  a.join();
  b.join();
  r.join();
  EXPECT_GT(u32Reads.load(), 0u);
  EXPECT_EQ(u32Torn.load(), 0u);
}

TEST_F(NmeaDirect, PositionOutsideTheMercatorRangeWritesNothing) {
  const POSITION far = {80.5, 10.0}, bad = {10.0, 181.0};
  EXPECT_FALSE(T_NMEA_bUpdateLatLon(&far, 0, P_EXTERNAL_GPS));
  EXPECT_FALSE(T_NMEA_bUpdateLatLon(&bad, 0, P_EXTERNAL_GPS));
  EXPECT_FALSE(IsValid(ILAT));
  EXPECT_FALSE(IsValid(IMGV));
}

// Without a chart datum setting no datum position is published.
TEST_F(NmeaDirect, NoDatumNoChartPosition) {
  H_DATABASE_vDeleteEntry(SDTM);
  const POSITION pos = {10.0, 10.0};
  EXPECT_TRUE(T_NMEA_bUpdateLatLon(&pos, 0, P_EXTERNAL_GPS));
  EXPECT_TRUE(IsValid(ILAT));
  EXPECT_FALSE(IsValid(ILTD));
  EXPECT_FALSE(IsValid(IPOS));
}

// The link box's heading rule: one threshold of 0.25 m/s, the given priority.
TEST_F(NmeaDirect, LinkBoxHeadingRule) {
  ASSERT_FALSE(H_DATABASE_bUpdateEverythingFloat(IHDG, 10.0f, P_REMOTE_EXTERNAL_GPS, D_HEADING, nullptr, 4));
  EXPECT_FLOAT_EQ(T_NMEA_fUpdateHeading(TRUE, 200.0f, 0.24f, P_REMOTE_EXTERNAL_GPS), 10.0f);
  EXPECT_FLOAT_EQ(T_NMEA_fUpdateHeading(FALSE, 200.0f, 5.0f, P_REMOTE_EXTERNAL_GPS), 10.0f);
  EXPECT_FLOAT_EQ(T_NMEA_fUpdateHeading(TRUE, 200.0f, 0.25f, P_REMOTE_EXTERNAL_GPS), 200.0f);
  EXPECT_FLOAT_EQ(GetF(IHDG), 200.0f);
  EXPECT_TRUE(Refuses(IHDG, P_REMOTE_INTERNAL_GPS));
}

TEST(NmeaRing, AveragesTenSlots) {
  float afRing[10] = {};
  float fAverage = 0;
  T_NMEA_vCalulateMovingAvgSOGAndCOG(5.0f, 10, 0, afRing, &fAverage);
  EXPECT_FLOAT_EQ(fAverage, 0.5f);
  for (U32 i = 1; i < 12; ++i) T_NMEA_vCalulateMovingAvgSOGAndCOG(2.0f, 10, i, afRing, &fAverage);
  EXPECT_FLOAT_EQ(fAverage, 2.0f);  // the 5 was overwritten at sample 10
}

}  // namespace

namespace {

// Numbers of any length, as a garbled line may hold, stay finite and within
// a float: leading zeros of a fraction and digits beyond a double's reach.
TEST_F(NmeaDirect, LongNumbersStayFinite) {
  const std::string sTiny = "0." + std::string(40, '0') + "1234";
  const std::string sHuge(60, '9');
  Parse(external, "GPGGA,1,4807.038,N,01131.000,E,1,05," + sTiny + "," + sHuge + ",M,0,M,,*00");
  EXPECT_TRUE(std::isfinite(GetF(IHDP)));
  EXPECT_LT(GetF(IHDP), 1e-30f);
  EXPECT_TRUE(std::isfinite(GetF(IALT)));
  EXPECT_GT(GetF(IALT), 1e38f);
  Parse(external, "GPGGA,1,4807." + std::string(300, '0') + "1,N,01131.000,E,1," + sHuge + ",1,1,M,0,M,,*00");
  EXPECT_EQ(Get(ISAN), 2147483647u);
}

}  // namespace
