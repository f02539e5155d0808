// Transverse Mercator series (USGS) for the card's zone, its Newton
// refinement, and the LLTRAN.txt grid correction.
//
// LLTRAN.txt: a 100-byte text header "n reclen cellw cellh x0 y0", e.g.
//   "2 120 1000.0 1000.0 450000.0 4970000.0" padded with blanks to 100 bytes,
// then (n + 1) x (n + 1) records of reclen bytes, row by row; record (column
// h, row f) starts at 100 + (h + f x (n + 1)) x reclen and reads, after two
// leading characters, thirteen numbers: x min, y min, x max, y max, base x,
// base y, A1, B1, C1, A2, B2, C2 and one unused.
#include "lakechart/cl_utm.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lakechart/cl_fs.h"
#include "lakechart/fnw_card.h"

const CL_ELLIPSOID ellipsoid[CL_ELLIPSOIDS] = {
    {-1, "Placeholder", 0, 0},
    {1, "Airy", 6377563, 0.00667054},
    {2, "Australian National", 6378160, 0.006694542},
    {3, "Bessel 1841", 6377397, 0.006674372},
    {4, "Bessel 1841 (Nambia) ", 6377484, 0.006674372},
    {5, "Clarke 1866", 6378206, 0.006768658},
    {6, "Clarke 1880", 6378249, 0.006803511},
    {7, "Everest", 6377276, 0.006637847},
    {8, "Fischer 1960 (Mercury) ", 6378166, 0.006693422},
    {9, "Fischer 1968", 6378150, 0.006693422},
    {10, "GRS 1967", 6378160, 0.006694605},
    {11, "GRS 1980", 6378137, 0.00669438},
    {12, "Helmert 1906", 6378200, 0.006693422},
    {13, "Hough", 6378270, 0.00672267},
    {14, "International", 6378388, 0.00672267},
    {15, "Krassovsky", 6378245, 0.006693422},
    {16, "Modified Airy", 6377340, 0.00667054},
    {17, "Modified Everest", 6377304, 0.006637847},
    {18, "Modified Fischer 1960", 6378155, 0.006693422},
    {19, "South American 1969", 6378160, 0.006694542},
    {20, "WGS 60", 6378165, 0.006693422},
    {21, "WGS 66", 6378145, 0.006694542},
    {22, "WGS-72", 6378135, 0.006694318},
    {23, "WGS-84", 6378137, 0.00669438},
};

namespace {

constexpr double K0 = 0.9996;
constexpr double DEG_TO_RAD = 0.017453292519943295;
constexpr double RAD_TO_DEG = 57.29577951308232;
constexpr double FALSE_EASTING = 500000.0;
constexpr double FALSE_NORTHING_SOUTH = 10000000.0;
constexpr double REFINE_STEP_DEG = 0.001;
constexpr double REFINE_TOLERANCE_M2 = 0.0025;
constexpr int REFINE_ROUNDS = 3;

bool bSouth(S32 s32Hemisphere) { return s32Hemisphere < 1; }
double dCentralMeridian(S32 s32Zone) { return 6.0 * s32Zone - 183.0; }
bool bRowKnown(S32 s32Row) { return s32Row > 0 && s32Row < CL_ELLIPSOIDS; }

// The zone a normalised position lies in, with the Norway and Svalbard cuts.
S32 s32NaturalZone(double dLat, double dLon) {
  S32 s32Zone = static_cast<S32>((dLon + 180.0) / 6.0) + 1;
  if (dLat >= 56.0 && dLat < 64.0 && dLon >= 3.0 && dLon < 12.0) s32Zone = 32;
  if (dLat >= 72.0 && dLat < 84.0) {
    if (dLon >= 0.0 && dLon < 9.0) {
      s32Zone = 31;
    } else if (dLon >= 9.0 && dLon < 21.0) {
      s32Zone = 33;
    } else if (dLon >= 21.0 && dLon < 33.0) {
      s32Zone = 35;
    } else if (dLon >= 33.0 && dLon < 42.0) {
      s32Zone = 37;
    }
  }
  return s32Zone;
}

// The correction record of LLTRAN.txt applied last.
struct GRID_RECORD {
  double dMinX, dMinY, dMaxX, dMaxY;
  double dBaseX, dBaseY;
  double dA1, dB1, dC1, dA2, dB2, dC2;
};
GRID_RECORD s_Record;
bool s_bRecordLoaded = false;

constexpr S32 GRID_HEADER = 100;
constexpr S32 GRID_MAX_RECORD = 1024;

bool bInRecord(const GRID_RECORD& r, double x, double y) {
  return x >= r.dMinX && x <= r.dMaxX && y >= r.dMinY && y <= r.dMaxY;
}

void vApply(const GRID_RECORD& r, CL_DPOINT* pPoint) {
  const double dx = pPoint->x - r.dBaseX;
  const double dy = pPoint->y - r.dBaseY;
  pPoint->x = r.dA1 + r.dB1 * dx + r.dC1 * dy;
  pPoint->y = r.dA2 + r.dC2 * dx + r.dB2 * dy;
}

// The cell number of a coordinate, or -1 outside 0 ... n (truncated).
S32 s32GridCell(double dValue, double dOrigin, double dCell, S32 n) {
  const double q = (dValue - dOrigin) / dCell;
  if (!(q > -1.0 && q < static_cast<double>(n) + 1.0)) return -1;
  return static_cast<S32>(q);
}

bool bReadRecord(FILE* pFile, CL_DPOINT* pPoint) {
  char acHead[GRID_HEADER + 1];
  if (db_fread(acHead, 3, GRID_HEADER, pFile) != GRID_HEADER) return false;
  acHead[GRID_HEADER] = '\0';
  int n = 0, nLength = 0;
  double dCellW = 0, dCellH = 0, dX0 = 0, dY0 = 0;
  if (sscanf(acHead, "%i %i %lf %lf %lf %lf", &n, &nLength, &dCellW, &dCellH, &dX0, &dY0) != 6) return false;
  if (n < 0 || n > 100000 || nLength < 3 || nLength > GRID_MAX_RECORD || !(dCellW > 0) || !(dCellH > 0) ||
      !std::isfinite(dCellW) || !std::isfinite(dCellH) || !std::isfinite(dX0) || !std::isfinite(dY0)) {
    return false;
  }
  const S32 f = s32GridCell(pPoint->y, dY0, dCellH, n);
  const S32 h = s32GridCell(pPoint->x, dX0, dCellW, n);
  if (f < 0 || h < 0) return false;
  const S64 s64Offset = GRID_HEADER + (static_cast<S64>(h) + static_cast<S64>(f) * (n + 1)) * nLength;
  if (s64Offset > 0x7FFFFFFF - nLength) return false;
  char acRecord[GRID_MAX_RECORD + 1];
  if (db_fseek(pFile, static_cast<S32>(s64Offset), SEEK_SET) != 0 || db_fread(acRecord, 3, nLength, pFile) != nLength) {
    return false;
  }
  acRecord[nLength] = '\0';
  GRID_RECORD r{};
  double dUnused = 0;
  if (sscanf(acRecord + 2, "%lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf %lf", &r.dMinX, &r.dMinY, &r.dMaxX,
             &r.dMaxY, &r.dBaseX, &r.dBaseY, &r.dA1, &r.dB1, &r.dC1, &r.dA2, &r.dB2, &r.dC2, &dUnused) != 13) {
    return false;
  }
  s_Record = r;
  s_bRecordLoaded = true;
  return true;
}

}  // namespace

char UTMLetterDesignator(double dLat) {
  if (!(dLat <= 84.0 && dLat >= -80.0)) return 'Z';
  if (dLat >= 72.0) return 'X';
  static constexpr char s_acBands[] = "CDEFGHJKLMNPQRSTUVW";  // from -80, 8 degrees each
  return s_acBands[static_cast<int>((dLat + 80.0) / 8.0)];
}

CL_BOOL LLtoUTM(S32 s32Ellipsoid, double dLat, double dLon, double* pdNorthing, double* pdEasting, S32 s32Zone,
                char* pcZoneText, S32 s32Hemisphere) {
  *pdNorthing = NAN;
  *pdEasting = NAN;
  if (pcZoneText != nullptr) snprintf(pcZoneText, CL_ZONE_TEXT_SIZE, "0Z");
  if (!bRowKnown(s32Ellipsoid) || !std::isfinite(dLat) || !std::isfinite(dLon) || std::fabs(dLat) > 90.0) {
    return FALSE;
  }
  const double a = ellipsoid[s32Ellipsoid].dEquatorialRadius;
  const double e2 = ellipsoid[s32Ellipsoid].dEccentricitySquared;
  const double dLonNorm = (dLon + 180.0) - std::trunc((dLon + 180.0) * 0.002777777777777778) * 360.0 - 180.0;
  if (pcZoneText != nullptr) {
    snprintf(pcZoneText, CL_ZONE_TEXT_SIZE, "%d%c", s32NaturalZone(dLat, dLonNorm), UTMLetterDesignator(dLat));
  }
  const double dPhi = dLat * DEG_TO_RAD;
  const double dLambda = (dLonNorm - dCentralMeridian(s32Zone)) * DEG_TO_RAD;
  const double ep2 = e2 / (1.0 - e2);
  const double dSin = std::sin(dPhi), dCos = std::cos(dPhi), dTan = std::tan(dPhi);
  const double N = a / std::sqrt(1.0 - e2 * dSin * dSin);
  const double T = dTan * dTan;
  const double C = ep2 * dCos * dCos;
  const double A = dCos * dLambda;
  const double e4 = e2 * e2, e6 = e4 * e2;
  const double M = a * ((1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256) * dPhi -
                        (3 * e2 / 8 + 3 * e4 / 32 + 45 * e6 / 1024) * std::sin(2 * dPhi) +
                        (15 * e4 / 256 + 45 * e6 / 1024) * std::sin(4 * dPhi) - (35 * e6 / 3072) * std::sin(6 * dPhi));
  const double A2 = A * A, A3 = A2 * A, A4 = A3 * A, A5 = A4 * A, A6 = A5 * A;
  *pdEasting = FALSE_EASTING + K0 * N * (A + (1 - T + C) * A3 / 6 + (5 - 18 * T + T * T + 72 * C - 58 * ep2) * A5 / 120);
  double dNorthing = K0 * (M + N * dTan *
                                   (A2 / 2 + (5 - T + 9 * C + 4 * C * C) * A4 / 24 +
                                    (61 - 58 * T + T * T + 600 * C - 330 * ep2) * A6 / 720));
  if (bSouth(s32Hemisphere)) dNorthing += FALSE_NORTHING_SOUTH;
  *pdNorthing = dNorthing;
  return TRUE;
}

CL_BOOL UTMtoLL(S32 s32Ellipsoid, double dNorthing, double dEasting, S32 s32Zone, S32 s32Hemisphere, double* pdLat,
                double* pdLon) {
  *pdLat = 0;
  *pdLon = 0;
  if (!bRowKnown(s32Ellipsoid) || !std::isfinite(dNorthing) || !std::isfinite(dEasting)) return FALSE;
  const double a = ellipsoid[s32Ellipsoid].dEquatorialRadius;
  const double e2 = ellipsoid[s32Ellipsoid].dEccentricitySquared;
  const double ep2 = e2 / (1.0 - e2);
  const double x = dEasting - FALSE_EASTING;
  const double y = bSouth(s32Hemisphere) ? dNorthing - FALSE_NORTHING_SOUTH : dNorthing;
  const double dLon0 = dCentralMeridian(s32Zone);
  const double e4 = e2 * e2, e6 = e4 * e2;
  const double mu = (y / K0) / (a * (1 - e2 / 4 - 3 * e4 / 64 - 5 * e6 / 256));
  const double e1 = (1 - std::sqrt(1 - e2)) / (1 + std::sqrt(1 - e2));
  const double phi1 = mu + (3 * e1 / 2 - 27 * e1 * e1 * e1 / 32) * std::sin(2 * mu) +
                      (21 * e1 * e1 / 16 - 55 * e1 * e1 * e1 * e1 / 32) * std::sin(4 * mu) +
                      (151 * e1 * e1 * e1 / 96) * std::sin(6 * mu);
  const double dSin = std::sin(phi1), dCos = std::cos(phi1), dTan = std::tan(phi1);
  const double N1 = a / std::sqrt(1 - e2 * dSin * dSin);
  const double T1 = dTan * dTan;
  const double C1 = ep2 * dCos * dCos;
  const double R1 = a * (1 - e2) / std::pow(1 - e2 * dSin * dSin, 1.5);
  const double D = x / (N1 * K0);
  const double D2 = D * D, D3 = D2 * D, D4 = D3 * D, D5 = D4 * D, D6 = D5 * D;
  double dLat = phi1 - (N1 * dTan / R1) * (D2 / 2 - (5 + 3 * T1 + 10 * C1 - 4 * C1 * C1 - 9 * ep2) * D4 / 24 +
                                           (61 + 90 * T1 + 298 * C1 + 45 * T1 * T1 - 252 * ep2 - 3 * C1 * C1) * D6 / 720);
  dLat *= RAD_TO_DEG;
  double dLon = dLon0 + (D - (1 + 2 * T1 + C1) * D3 / 6 +
                         (5 - 2 * C1 + 28 * T1 - 3 * C1 * C1 + 8 * ep2 + 24 * T1 * T1) * D5 / 120) /
                            dCos * RAD_TO_DEG;
  *pdLat = dLat;
  *pdLon = dLon;
  // Far from the zone, in the wrong hemisphere or off the globe, the series
  // result stands as it is.
  if (!std::isfinite(dLat) || !std::isfinite(dLon) || std::fabs(dLon - dLon0) > 60.0 ||
      (!bSouth(s32Hemisphere) && dLat < -45.0) || (bSouth(s32Hemisphere) && dLat > 45.0) || std::fabs(dLat) > 90.0 ||
      std::fabs(dLon) > 180.0) {
    return TRUE;
  }
  double dJac[2][2] = {};  // d(easting, northing) / d(lat, lon) per REFINE_STEP_DEG
  bool bJacobian = false;
  for (int nRound = 0; nRound < REFINE_ROUNDS; ++nRound) {
    double n0, e0;
    if (!LLtoUTM(s32Ellipsoid, dLat, dLon, &n0, &e0, s32Zone, nullptr, s32Hemisphere)) break;
    const double de = dEasting - e0;
    const double dn = dNorthing - n0;
    if (de * de + dn * dn < REFINE_TOLERANCE_M2) break;
    if (!bJacobian) {
      double n1, e1v, n2, e2v;
      if (!LLtoUTM(s32Ellipsoid, dLat + REFINE_STEP_DEG, dLon, &n1, &e1v, s32Zone, nullptr, s32Hemisphere) ||
          !LLtoUTM(s32Ellipsoid, dLat, dLon + REFINE_STEP_DEG, &n2, &e2v, s32Zone, nullptr, s32Hemisphere)) {
        break;
      }
      dJac[0][0] = e1v - e0;
      dJac[0][1] = e2v - e0;
      dJac[1][0] = n1 - n0;
      dJac[1][1] = n2 - n0;
      bJacobian = true;
    }
    const double dDet = dJac[0][0] * dJac[1][1] - dJac[0][1] * dJac[1][0];
    if (dDet == 0.0 || !std::isfinite(dDet)) break;
    dLat += (de * dJac[1][1] - dJac[0][1] * dn) / dDet * REFINE_STEP_DEG;
    dLon += (dJac[0][0] * dn - dJac[1][0] * de) / dDet * REFINE_STEP_DEG;
  }
  *pdLat = dLat;
  *pdLon = dLon;
  return TRUE;
}

S32 Convert_Geodetic_To_UTM(double dLat, double dLon, S32 s32Zone, S32* ps32ZoneOut, char* /*pcIgnored*/,
                            double* pdEasting, double* pdNorthing, S32 s32Hemisphere) {
  char acZone[CL_ZONE_TEXT_SIZE];
  const CL_BOOL bDone = LLtoUTM(CL_WGS84, dLat, dLon, pdNorthing, pdEasting, s32Zone, acZone, s32Hemisphere);
  if (ps32ZoneOut != nullptr) *ps32ZoneOut = atoi(acZone);
  return bDone ? 0 : 1;
}

CL_BOOL ConvertLatLontoUTM(CL_DPOINT* pPoint, S32 s32Zone, char* pcZoneText, S32 s32Hemisphere) {
  double dNorthing, dEasting;
  if (!LLtoUTM(CL_WGS84, pPoint->y, pPoint->x, &dNorthing, &dEasting, s32Zone, pcZoneText, s32Hemisphere)) {
    return FALSE;
  }
  pPoint->x = dEasting;
  pPoint->y = dNorthing;
  return TRUE;
}

CL_BOOL ConvertUTMtoLatLon(CL_DPOINT* pPoint, S32 s32Zone, S32 s32Hemisphere) {
  double dLat, dLon;
  if (!UTMtoLL(CL_WGS84, pPoint->y, pPoint->x, s32Zone, s32Hemisphere, &dLat, &dLon)) return FALSE;
  pPoint->x = dLon;
  pPoint->y = dLat;
  return TRUE;
}

void ConvertUTMtoLatLon_grid(CL_DPOINT* pPoint, CL_BOOL bReload) {
  if (!bReload && s_bRecordLoaded && bInRecord(s_Record, pPoint->x, pPoint->y)) {
    vApply(s_Record, pPoint);
    return;
  }
  char acPath[FNW_PATH_SIZE];
  if (!FnwCardFilePath(acPath, sizeof acPath, "LLTRAN.txt", FALSE)) return;
  FILE* pFile = db_fopen(acPath, "rb");
  if (pFile == nullptr) return;
  if (bReadRecord(pFile, pPoint) && bInRecord(s_Record, pPoint->x, pPoint->y)) vApply(s_Record, pPoint);
  db_fclose(pFile);
}

void ClearUtmGridCorrection() { s_bRecordLoaded = false; }
