// NMEA 0183 output on channel 0, one call a second from the supervision
// tick, in the NMEA task. Each call gathers a fresh record from the settings,
// sends DPT, HDG and HDT, then the sentences of its step of a four-step
// cycle. Every sentence has a valid form and a fixed empty form: the enable
// says whether it is sent, the data's validity which form. A field whose
// source was never written is sent empty, never from a stale value.
//
// $INRMC,123519,A,4807.0380,N,01131.0000,E,22.4,84.4,230394,3.1,W*hh
//   time, status, position, knots, course true, date, variation, E/W
#include "instruments/t_nmea_out.h"

#include <cmath>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "chartlib/nv_conv.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_ui.h"
#include "instruments/t_nmea_int.h"
#include "instruments/t_nmea_sat.h"
#include "instruments/u_uart.h"
#include "navdb/t_nav_twr.h"
#include "runtime/h_database.h"
#include "ui/u_convert.h"

namespace {


constexpr U8 OUTPUT_CHANNEL = 0;
constexpr int CYCLE_STEPS = 4;
constexpr double RMB_XTE_MAX_NM = 9.99;
constexpr double RMB_DTG_MAX_NM = 999.9;

int s_nState = 0;

// The validity of fields the record holds without a flag of its own.
struct OUT_KNOWN {
  bool bVariation;
  bool bHeadingTrue;
  bool bSensorHeading;
};

// Checksums, terminates and queues one sentence body ("IN..." without "$" and "*").
void vSend(const char* pcFormat, ...) __attribute__((format(printf, 1, 2)));
void vSend(const char* pcFormat, ...) {
  char acBody[NMEA_FRAME_SIZE];
  va_list args;
  va_start(args, pcFormat);
  const int n = std::vsnprintf(acBody, sizeof acBody, pcFormat, args);
  va_end(args);
  if (n < 0 || static_cast<size_t>(n) >= sizeof acBody) return;
  char acOut[NMEA_FRAME_SIZE + 8];
  const size_t nOut = T_NMEA_nFinishSentence(acBody, acOut, sizeof acOut);
  if (nOut > 0) (void)U_UART_bTransmitData(OUTPUT_CHANNEL, acOut, static_cast<int>(nOut));
}

double dKnots(float fSpeed) { return dConvertFromInternal(fSpeed, D_SPEED, U_KNOTS); }
double dNm(float fDistance) { return dConvertFromInternal(fDistance, D_DISTANCE, U_NAUT_MILES); }
char cEastWest(float f) { return f < 0.0f ? 'W' : 'E'; }
char cSteer(float fXte) { return fXte < 0.0f ? 'R' : 'L'; }
char cFlag(BOOLEAN b) { return b ? 'A' : 'V'; }
float fMagnetic(float fTrue, float fVariation) { return std::fmod(fTrue - fVariation + 360.0f, 360.0f); }

OUT_KNOWN s_Known{};

void vGatherGps(NMEA_OUT_DATA* d) {
  S32 s32Zone = 0, s32Dst = 0, s32Lat = 0, s32Lon = 0;
  U32 u32Time = 0;
  BOOLEAN bLat = FALSE, bLon = FALSE;
  POSITION pos{};
  const bool bValid = H_DATABASE_bFetchS32(KEY_SDST, &s32Dst) && H_DATABASE_bFetchS32(KEY_SLTZ, &s32Zone) &&
                      H_KEY_bRead(KEY_IPFI, &d->nFixIndicator) && d->nFixIndicator != 0 &&
                      H_DATABASE_bFetchS32(KEY_ILAT, &s32Lat, &bLat) && bLat && H_DATABASE_bFetchS32(KEY_ILON, &s32Lon, &bLon) &&
                      bLon && [&] {
                        const POINT pt = {s32Lon, s32Lat};
                        return nv_MeterToDegr(&pt, &pos) == NV_OK;
                      }() && H_KEY_bRead(KEY_IDTM, &u32Time) && H_KEY_bRead(KEY_IHDG, &d->fHeading) &&
                      H_KEY_bRead(KEY_ISPD, &d->fSpeed);
  if (!bValid) {
    std::snprintf(d->sTime, sizeof d->sTime, ",");
    std::snprintf(d->sDate, sizeof d->sDate, ",");
    std::snprintf(d->sPosition, sizeof d->sPosition, ",");
    return;
  }
  d->bGPSValid = TRUE;
  d->nLocalTimeZone = s32Zone + (s32Dst != 0 ? 60 : 0);
  // The sentences carry UTC; the zone goes separately in ZDA.
  const time_t t = static_cast<time_t>(u32Time);
  tm parts{};
  gmtime_r(&t, &parts);
  auto fnTwo = [](int n) { return static_cast<unsigned>((n % 100 + 100) % 100); };
  std::snprintf(d->sTime, sizeof d->sTime, "%02u%02u%02u,", fnTwo(parts.tm_hour), fnTwo(parts.tm_min),
                fnTwo(parts.tm_sec));
  std::snprintf(d->sDate, sizeof d->sDate, "%02u%02u%02u,", fnTwo(parts.tm_mday), fnTwo(parts.tm_mon + 1),
                fnTwo(parts.tm_year));  // tm_year counts from 1900
  T_NMEA_vPrintPosition(pos, d->sPosition);
}

void vGatherNav(NMEA_OUT_DATA* d) {
  U32 u32Origin = 0, u32Dest = 0;
  BOOLEAN bAce = FALSE, bPpd = FALSE;
  d->bNavValid = d->bGPSValid && H_DATABASE_bFetchU32(KEY_IOWP, &u32Origin) && H_DATABASE_bFetchU32(KEY_IDWP, &u32Dest) &&
                 H_DATABASE_bFetchFloat(KEY_ITRK, &d->fTRK) && H_DATABASE_bFetchFloat(KEY_IXTE, &d->fXTE) &&
                 H_DATABASE_bFetchFloat(KEY_IBRG, &d->fBRG) && H_DATABASE_bFetchFloat(KEY_IDTG, &d->fDTG) &&
                 H_DATABASE_bFetchFloat(KEY_IDCV, &d->fDCV) && H_DATABASE_bFetchBoolean(KEY_IACE, &bAce) &&
                 H_DATABASE_bFetchBoolean(KEY_IPPD, &bPpd);
  if (!d->bNavValid) return;
  d->bACE = bAce;
  d->bPPD = bPpd;
  T_NAV_vCopyWaypointName(u32Origin, d->sOrigName, sizeof d->sOrigName);
  T_NAV_vCopyWaypointName(u32Dest, d->sDestName, sizeof d->sDestName);
  POINT pt{};
  POSITION pos{};
  const bool bDest = u32Dest <= 0xFFFFu && T_NAV_TWR_bIsWaypointId(static_cast<U16>(u32Dest));
  if (bDest) T_NAV_vCopyWaypointPoint(static_cast<U16>(u32Dest), &pt);
  if (bDest && nv_MeterToDegr(&pt, &pos) == NV_OK) {
    T_NMEA_vPrintPosition(pos, d->sDestPosition);
  } else {
    std::snprintf(d->sDestPosition, sizeof d->sDestPosition, ",,,,");
  }
}

void vTransmitDPT(const NMEA_OUT_DATA* d) {
  if (!d->bNMEAOutEnabled) return;
  if (!d->bDepthValid) return vSend("INDPT,,");
  const double dOffset = dConvertFromInternal(d->fDepthOffset, D_DEPTH, U_METRES);
  vSend("INDPT,%3.1f,%3.1f", dConvertFromInternal(d->fDepth, D_DEPTH, U_METRES) - dOffset, dOffset);
}

void vTransmitHDG(const NMEA_OUT_DATA* d) {
  if (!d->bGPSOutEnabled) return;
  if (!d->bGPSValid) return vSend("INHDG,,,V,,V");
  char acHeading[16] = "", acDeviation[16] = ",", acVariation[16] = ",";
  if (s_Known.bSensorHeading) {
    std::snprintf(acHeading, sizeof acHeading, "%3.1f", static_cast<double>(d->fMagneticSensorHeading));
  }
  float fDeviation = 0.0f;
  char cDirection = 0;
  if (T_NMEA_bMagDeviation(&fDeviation, &cDirection)) {
    std::snprintf(acDeviation, sizeof acDeviation, "%3.1f,%c", static_cast<double>(fDeviation), cDirection);
  }
  if (s_Known.bVariation) {
    std::snprintf(acVariation, sizeof acVariation, "%3.1f,%c", std::fabs(static_cast<double>(d->fMagneticVariation)),
                  cEastWest(d->fMagneticVariation));
  }
  vSend("INHDG,%s,%s,%s", acHeading, acDeviation, acVariation);
}

void vTransmitHDT(const NMEA_OUT_DATA* d) {
  if (!d->bGPSOutEnabled) return;
  if (!d->bGPSValid || !s_Known.bHeadingTrue) return vSend("INHDT,,T");
  vSend("INHDT,%3.1f,T", static_cast<double>(d->fHeadingTrue));
}

void vTransmitGLL(const NMEA_OUT_DATA* d) {
  if (!d->bGPSOutEnabled) return;
  if (!d->bGPSValid) return vSend("INGLL,,,,,,V");
  vSend("INGLL,%s%sA", d->sPosition, d->sTime);
}

void vTransmitVTG(const NMEA_OUT_DATA* d) {
  if (!d->bGPSOutEnabled) return;
  if (!d->bGPSValid) return vSend("INVTG,,T,,M,,N,,K");
  char acMagnetic[16] = "";
  if (s_Known.bVariation) {
    std::snprintf(acMagnetic, sizeof acMagnetic, "%3.1f",
                  static_cast<double>(fMagnetic(d->fHeading, d->fMagneticVariation)));
  }
  vSend("INVTG,%3.1f,T,%s,M,%3.1f,N,%3.1f,K", static_cast<double>(d->fHeading), acMagnetic, dKnots(d->fSpeed),
        dConvertFromInternal(d->fSpeed, D_SPEED, U_KPH));
}

void vTransmitGGA(const NMEA_OUT_DATA* d) {
  if (!d->bGPSOutEnabled) return;
  if (!d->bGPSValid) return vSend("INGGA,,,,,,0,,,,,,,,");
  char acSats[8] = "", acHdop[16] = "", acAlt[16] = "", acAge[16] = "", acStation[8] = "";
  U32 u32 = 0;
  float f = 0.0f;
  if (H_KEY_bRead(KEY_ISAN, &u32)) std::snprintf(acSats, sizeof acSats, "%02u", u32 % 100);
  if (H_KEY_bRead(KEY_IHDP, &f)) std::snprintf(acHdop, sizeof acHdop, "%3.1f", static_cast<double>(f));
  if (H_KEY_bRead(KEY_IALT, &f)) std::snprintf(acAlt, sizeof acAlt, "%3.1f", static_cast<double>(f));
  float fAge = 0.0f;
  U32 u32Station = 0;
  if (d->nFixIndicator == 2 && H_KEY_bRead(KEY_IDGA, &fAge) && H_KEY_bRead(KEY_IDGS, &u32Station)) {
    std::snprintf(acAge, sizeof acAge, "%3.1f", static_cast<double>(fAge));
    std::snprintf(acStation, sizeof acStation, "%04u", u32Station % 10000);
  }
  vSend("INGGA,%s%s%u,%s,%s,%s,M,%s,%s,%s", d->sTime, d->sPosition, d->nFixIndicator, acSats, acHdop, acAlt, ",",
        acAge, acStation);
}

void vTransmitZDA(const NMEA_OUT_DATA* d) {
  if (!d->bGPSOutEnabled) return;
  if (!d->bGPSValid) return vSend("INZDA,,,,,,");
  const int nZone = std::abs(static_cast<int>(d->nLocalTimeZone));
  vSend("INZDA,%s%c%c,%c%c,20%c%c,%s%02d,%02d", d->sTime, d->sDate[0], d->sDate[1], d->sDate[2], d->sDate[3],
        d->sDate[4], d->sDate[5], d->nLocalTimeZone < 0 ? "-" : "", nZone / 60 % 100, nZone % 60);
}

}  // namespace

void T_NMEA_vGatherOutData(NMEA_OUT_DATA* d) {
  *d = {};
  s_Known = {};
  if (!H_KEY_tStored(KEY_SNOE, FALSE)) return;
  d->bNMEAOutEnabled = TRUE;
  d->bGPSOutEnabled = H_KEY_tStored(KEY_SNGE, FALSE) ? TRUE : FALSE;
  s_Known.bVariation = H_DATABASE_bFetchFloat(KEY_IMGV, &d->fMagneticVariation) != FALSE;
  s_Known.bHeadingTrue = H_DATABASE_bFetchFloat(KEY_IHDC, &d->fHeadingTrue) != FALSE;
  s_Known.bSensorHeading = H_DATABASE_bFetchFloat(KEY_IHDM, &d->fMagneticSensorHeading) != FALSE;
  if (d->bGPSOutEnabled) {
    vGatherGps(d);
  } else {
    std::snprintf(d->sTime, sizeof d->sTime, ",");
    std::snprintf(d->sDate, sizeof d->sDate, ",");
    std::snprintf(d->sPosition, sizeof d->sPosition, ",");
  }
  U32 u32Nav = 0;
  if (H_KEY_tStored(KEY_SNNE, FALSE) && H_DATABASE_bFetchU32(KEY_INIP, &u32Nav) && u32Nav != 0) {
    d->bNavOutEnabled = TRUE;
    vGatherNav(d);
  }
  BOOLEAN bDepth = FALSE;
  d->bDepthValid = H_DATABASE_bFetchFloat(KEY_IDEP, &d->fDepth, &bDepth) && bDepth && H_DATABASE_bFetchFloat(KEY_YDPO, &d->fDepthOffset);
  d->bTempValid = H_KEY_bRead(KEY_ITMP, &d->fTemp) ? TRUE : FALSE;
}

void T_NMEA_vTransmitAPB(NMEA_OUT_DATA* d) {
  if (!d->bNavOutEnabled) return;
  if (!d->bNavValid) return vSend("INAPB,A,V,,,,V,V,,,,,,,");
  vSend("INAPB,A,A,%5.3f,%c,N,%c,%c,%3.1f,T,%s,%3.1f,T,%3.1f,T", std::fabs(dNm(d->fXTE)), cSteer(d->fXTE),
        cFlag(d->bACE), cFlag(d->bPPD), static_cast<double>(d->fTRK), d->sDestName, static_cast<double>(d->fBRG),
        static_cast<double>(d->fBRG));
}

void T_NMEA_vTransmitMTW(NMEA_OUT_DATA* d) {
  if (!d->bNMEAOutEnabled) return;
  if (!d->bTempValid) return vSend("INMTW,,");
  vSend("INMTW,%3.1f,C", dConvertFromInternal(d->fTemp, D_TEMPERATURE, U_CELSIUS));
}

void T_NMEA_vTransmitRMB(NMEA_OUT_DATA* d) {
  if (!d->bNavOutEnabled) return;
  if (!d->bNavValid) return vSend("INRMB,V,,,,,,,,,,,,V");
  const double dXte = std::fmin(std::fabs(dNm(d->fXTE)), RMB_XTE_MAX_NM);
  const double dDtg = std::fmin(dNm(d->fDTG), RMB_DTG_MAX_NM);
  vSend("INRMB,A,%5.3f,%c,%s,%s,%s%5.3f,%3.1f,%3.1f,%c", dXte, cSteer(d->fXTE), d->sOrigName, d->sDestName,
        d->sDestPosition, dDtg, static_cast<double>(d->fBRG), dKnots(d->fDCV), cFlag(d->bACE || d->bPPD));
}

void T_NMEA_vTransmitRMC(NMEA_OUT_DATA* d) {
  if (!d->bGPSOutEnabled) return;
  if (!d->bGPSValid) return vSend("INRMC,,V,,,,,,,,,");
  char acVariation[16] = ",";
  if (s_Known.bVariation) {
    std::snprintf(acVariation, sizeof acVariation, "%3.1f,%c", std::fabs(static_cast<double>(d->fMagneticVariation)),
                  cEastWest(d->fMagneticVariation));
  }
  vSend("INRMC,%sA,%s%3.1f,%3.1f,%s%s", d->sTime, d->sPosition, dKnots(d->fSpeed), static_cast<double>(d->fHeading),
        d->sDate, acVariation);
}

void T_NMEA_vTransmitBWR(NMEA_OUT_DATA* d) {
  if (!d->bNavOutEnabled) return;
  if (!d->bNavValid) return vSend("INBWR,,,,,,,,,,,,");
  char acMagnetic[16] = "";
  if (s_Known.bVariation) {
    std::snprintf(acMagnetic, sizeof acMagnetic, "%3.1f", static_cast<double>(fMagnetic(d->fBRG, d->fMagneticVariation)));
  }
  vSend("INBWR,%s%s%3.1f,T,%s,M,%5.3f,N,%s", d->sTime, d->sDestPosition, static_cast<double>(d->fBRG), acMagnetic,
        dNm(d->fDTG), d->sDestName);
}

void T_NMEA_vHandleTransmit() {
  NMEA_OUT_DATA d;
  T_NMEA_vGatherOutData(&d);
  if (d.bNMEAOutEnabled) {
    vTransmitDPT(&d);
    vTransmitHDG(&d);
    vTransmitHDT(&d);
    if (s_nState % 2 == 1) {
      T_NMEA_vTransmitRMB(&d);
      T_NMEA_vTransmitRMC(&d);
    } else {
      T_NMEA_vTransmitAPB(&d);
      T_NMEA_vTransmitBWR(&d);
      if (s_nState == 0) {
        vTransmitGLL(&d);
        vTransmitVTG(&d);
      } else {
        vTransmitGGA(&d);
        vTransmitZDA(&d);
      }
      T_NMEA_vTransmitMTW(&d);
    }
  }
  s_nState = (s_nState + 1) % CYCLE_STEPS;
}

void T_NMEA_vPrintPosition(POSITION pos, char* string) {
  // Minutes are rounded before they are split off, so 59.99999 minutes
  // become the next whole degree rather than "60.0000".
  auto fnSplit = [](double d, int* pnDegrees, double* pdMinutes) {
    const long lTenThousandths = std::lround(std::fabs(d) * 600000.0);
    *pnDegrees = static_cast<int>(lTenThousandths / 600000);
    *pdMinutes = static_cast<double>(lTenThousandths % 600000) / 10000.0;
  };
  int nLatDeg = 0, nLonDeg = 0;
  double dLatMin = 0.0, dLonMin = 0.0;
  fnSplit(pos.lat, &nLatDeg, &dLatMin);
  fnSplit(pos.lon, &nLonDeg, &dLonMin);
  char ac[64];
  std::snprintf(ac, sizeof ac, "%02d%07.4f,%c,%03d%07.4f,%c,", nLatDeg % 100, dLatMin, pos.lat < 0.0 ? 'S' : 'N',
                nLonDeg % 1000, dLonMin, pos.lon < 0.0 ? 'W' : 'E');
  constexpr size_t POSITION_TEXT_SIZE = 26;  // 25 characters and the terminator
  std::memcpy(string, ac, POSITION_TEXT_SIZE - 1);
  string[POSITION_TEXT_SIZE - 1] = '\0';
}

size_t T_NMEA_nFinishSentence(const char* pcBody, char* pcOut, size_t nSize) {
  char acSum[2];
  const size_t nBody = std::strlen(pcBody);
  T_NMEA_vChecksumDigits(pcBody, nBody, acSum);
  const int n = std::snprintf(pcOut, nSize, "$%s*%c%c\r\n", pcBody, acSum[0], acSum[1]);
  return n > 0 && static_cast<size_t>(n) < nSize ? static_cast<size_t>(n) : 0;
}

void T_NMEA_vResetOutput() { s_nState = 0; }
