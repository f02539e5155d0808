// The sky plot of the GPS diagnostics page. Each satellite of the twenty slot
// keys is a dot at its elevation and azimuth (the centre straight up, the
// outer circle the horizon, north up) joined by a line to its label on a
// circle of radius 128: a rounded box with its number and a bar as wide as
// its signal is strong. Labels are spread around the circle in azimuth order
// and then moved toward their satellites as far as the two limit tables let
// neighbouring labels come; the tables keep boxes of 64 x 18 pixels apart.
#include <algorithm>
#include <array>
#include <cstdio>

#include "instruments/t_nmea_diag.h"
#include "instruments/t_nmea_sat.h"
#include "nav/u_nav.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "ui/g_box.h"
#include "ui/g_circle.h"
#include "ui/g_fonts.h"
#include "ui/g_line.h"
#include "ui/g_string.h"
#include "ui/t_info.h"

namespace {

constexpr U32 COLOR_BACKGROUND = 128, COLOR_DIM = 129, COLOR_MIDDLE = 130, COLOR_TEXT = 131;
constexpr U32 SIGNAL_BAR_MAX = 24;

// Label separation s(θ) every tenth degree over half a turn; it repeats every 180°.
constexpr std::array<S32, 19> s_anSeparation = {33, 28, 23, 19, 16, 14, 13, 12, 12, 12,
                                                12, 13, 15, 17, 24, 33, 32, 32, 33};

// s(θ) between the tenths, interpolated and rounded to the nearest degree.
constexpr S32 s32Separation(S32 nAngle) {
  const S32 t = nAngle % 180, a = s_anSeparation[t / 10], b = s_anSeparation[t / 10 + 1], k = t % 10;
  return (10 * a + (b - a) * k + 5) / 10;
}

constexpr std::array<S16, 360> s_nUpperLimit = [] {
  std::array<S16, 360> a{};
  for (S32 t = 0; t < 360; ++t) a[t] = static_cast<S16>((t + s32Separation(t)) % 360);
  return a;
}();

// The mirror image of the upper table.
constexpr std::array<S16, 360> s_nLowerLimit = [] {
  std::array<S16, 360> a{};
  for (S32 t = 0; t < 360; ++t) a[t] = static_cast<S16>((360 - s_nUpperLimit[(360 - t) % 360]) % 360);
  return a;
}();

static_assert(s_nUpperLimit[0] == 33 && s_nUpperLimit[90] == 102 && s_nUpperLimit[180] == 213 &&
              s_nUpperLimit[359] == 32);
static_assert(s_nLowerLimit[0] == 327 && s_nLowerLimit[90] == 78 && s_nLowerLimit[180] == 147);

COLOR colour(U32 u32Entry) { return COLOR_colEntry(u32Entry); }

int nNext(int i, int n) { return i + 1 < n ? i + 1 : 0; }
int nPrev(int i, int n) { return i > 0 ? i - 1 : n - 1; }

// Where a label's neighbours let it stand: clockwise of the label before it,
// anticlockwise of the label after it.
U16 nAfter(const SAT_INFO& s) { return static_cast<U16>(s_nUpperLimit[s.nAngle]); }
U16 nBefore(const SAT_INFO& s) { return static_cast<U16>(s_nLowerLimit[s.nAngle]); }

// A label moves toward its satellite's azimuth as far as its neighbour
// allows; one already too close has a negative limit and moves away.
void vSettle(SAT_INFO* s, int i, int n) {
  const S16 d = U_NAV_nHeadingDiff(s[i].nAzimuth, s[i].nAngle);
  if (d > 0) {
    const S16 limit = U_NAV_nHeadingDiff(nBefore(s[nNext(i, n)]), s[i].nAngle);
    s[i].nAngle = U_NAV_nHeadingSum(s[i].nAngle, std::min(d, limit));
  } else if (d < 0) {
    const S16 limit = U_NAV_nHeadingDiff(nAfter(s[nPrev(i, n)]), s[i].nAngle);
    s[i].nAngle = U_NAV_nHeadingSum(s[i].nAngle, std::max(d, limit));
  }
}

// Two labels that rest against each other and press toward each other share
// the way between them (the halving truncates toward zero).
void vBalance(SAT_INFO* s, int i, int n) {
  const int j = nNext(i, n), k = nNext(j, n);
  if (s[i].nAngle != nBefore(s[j])) return;
  const S32 a = U_NAV_nHeadingDiff(s[i].nAzimuth, s[i].nAngle);
  const S32 b = U_NAV_nHeadingDiff(s[j].nAngle, s[j].nAzimuth);
  if (a < 0 || b < 0) return;
  if (b + 1 < a) {
    const S32 shift = std::min<S32>((a - b) / 2, U_NAV_nHeadingDiff(nBefore(s[k]), s[j].nAngle));
    s[j].nAngle = U_NAV_nHeadingSum(s[j].nAngle, static_cast<S16>(shift));
    s[i].nAngle = nBefore(s[j]);
  } else if (a + 1 < b) {
    const S32 shift = std::max<S32>((a - b) / 2, U_NAV_nHeadingDiff(nAfter(s[nPrev(i, n)]), s[i].nAngle));
    s[i].nAngle = U_NAV_nHeadingSum(s[i].nAngle, static_cast<S16>(shift));
    s[j].nAngle = nAfter(s[i]);
  }
}

void vDrawCompassLetter(BITMAP* p, const char* const* ppcLetter, S32 x, S32 y, U32 nLang) {
  const FONT_DEF* pFont = std_11x14_font_def_ptr;
  const char* pc = ppcLetter[nLang];
  const S32 w = static_cast<S32>(G_STRING_u32GetWidth(pFont, pc));
  const POINT a = {x - w / 2, y};
  G_BOX_vDrawFilled(p, colour(COLOR_BACKGROUND), &a, static_cast<U32>(w + 1), 16);
  POINT pt = {a.x + 1, a.y + 1};
  G_STRING_vPut(p, colour(COLOR_MIDDLE), &pt, pFont, pc);
}

void vDrawSatellite(BITMAP* p, const SAT_INFO& sat) {
  const COLOR cMarks = colour(sat.bUsed ? COLOR_TEXT : COLOR_MIDDLE);
  const COLOR cBar = colour(sat.bUsed ? COLOR_MIDDLE : COLOR_DIM);
  POINT ptSky = T_NMEA_ptSkyPoint(sat);
  POINT ptLabel = T_NMEA_ptLabelPoint(sat);
  G_CIRCLE_vDrawFilled(p, cMarks, &ptSky, 10);
  G_LINE_vDraw(p, cMarks, &ptSky, &ptLabel);
  const POINT ptFill = {ptLabel.x - 31, ptLabel.y - 8};
  G_BOX_vDrawRoundedFilled(p, colour(COLOR_BACKGROUND), &ptFill, 62, 16, 6);
  const POINT ptOutline = {ptLabel.x - 32, ptLabel.y - 9};
  G_BOX_vDrawRounded(p, cMarks, &ptOutline, 64, 18, 6);
  char ac[8];
  std::snprintf(ac, sizeof ac, "%d", static_cast<int>(sat.nSatNum));
  const FONT_DEF* pFont = std_11x14_font_def_ptr;
  POINT ptNumber = {ptLabel.x - 15 - static_cast<S32>(G_STRING_u32GetWidth(pFont, ac)) / 2, ptLabel.y - 7};
  G_STRING_vPut(p, cMarks, &ptNumber, pFont, ac);
  POINT ptTop = {ptLabel.x, ptLabel.y + 8}, ptBottom = {ptLabel.x, ptLabel.y - 8};
  G_LINE_vDraw(p, cMarks, &ptBottom, &ptTop);
  const U32 u32Bar = T_NMEA_u32SignalBarWidth(sat.nSNR);
  const POINT ptBar = {ptLabel.x + 4, ptLabel.y - 7};
  if (u32Bar > 0) G_BOX_vDrawFilled(p, cBar, &ptBar, u32Bar, 14);
}

}  // namespace

S16 T_NMEA_nUpperLimit(U16 nAngle) { return s_nUpperLimit[nAngle % 360]; }
S16 T_NMEA_nLowerLimit(U16 nAngle) { return s_nLowerLimit[nAngle % 360]; }

int T_NMEA_nCollectSatellites(SAT_INFO aSatInfo[SKY_MAX_SATELLITES]) {
  std::fill(aSatInfo, aSatInfo + SKY_MAX_SATELLITES, SAT_INFO{});
  int n = 0;
  for (int nSlot = 1; nSlot <= SAT_SLOT_COUNT; ++nSlot) {
    U32 u32Word = 0;
    BOOLEAN bValid = FALSE;
    if (!H_DATABASE_bFetchU32(T_NMEA_fcidSatSlot(nSlot), &u32Word, &bValid) || !bValid || u32Word == 0) continue;
    const SAT_INFO sat = {static_cast<U8>(u32Word & 0x7F), static_cast<U8>(T_NMEA_u32SatElevation(u32Word)),
                          static_cast<U16>(T_NMEA_u32SatAzimuth(u32Word)), static_cast<U8>(T_NMEA_u32SatSnr(u32Word)),
                          static_cast<BOOLEAN>(T_NMEA_bSatUsed(u32Word) ? TRUE : FALSE), 0};
    SAT_INFO* pSame = std::find_if(aSatInfo, aSatInfo + n, [&](const SAT_INFO& s) { return s.nSatNum == sat.nSatNum; });
    if (pSame != aSatInfo + n) {
      *pSame = sat;
      continue;
    }
    SAT_INFO* pAt = std::find_if(aSatInfo, aSatInfo + n, [&](const SAT_INFO& s) { return s.nAzimuth >= sat.nAzimuth; });
    std::copy_backward(pAt, aSatInfo + n, aSatInfo + n + 1);
    *pAt = sat;
    ++n;
  }
  return n;
}

void T_NMEA_vPlaceSatelliteLabels(SAT_INFO* s, int n) {
  for (int i = 0; i < n; ++i) s[i].nAngle = static_cast<U16>(360 * i / n);
  if (n < 5) return;
  for (int i = n - 1; i >= 0; --i) vSettle(s, i, n);
  for (int i = 0; i < n; ++i) vSettle(s, i, n);
  for (int i = n - 1; i >= 0; --i) vBalance(s, i, n);
  for (int i = n - 1; i >= 0; --i) vSettle(s, i, n);
}

POINT T_NMEA_ptSkyPoint(const SAT_INFO& sat) {
  const S32 r = 90 - static_cast<S32>(sat.nElevation);
  return {SKY_CENTER.x + 2 * (((r * U_NAV_nIntSin(sat.nAzimuth)) / 2 + 32768) >> 16),
          SKY_CENTER.y + 2 * (((r * U_NAV_nIntCos(sat.nAzimuth)) / 2 + 32768) >> 16)};
}

POINT T_NMEA_ptLabelPoint(const SAT_INFO& sat) {
  return {SKY_CENTER.x + 2 * (((U_NAV_nIntSin(sat.nAngle) + 512) * (SKY_LABEL_RADIUS / 2)) >> 16),
          SKY_CENTER.y + 2 * (((U_NAV_nIntCos(sat.nAngle) + 512) * (SKY_LABEL_RADIUS / 2)) >> 16)};
}

U32 T_NMEA_u32SignalBarWidth(U32 u32SNR) { return std::min(2 * (u32SNR / 4), SIGNAL_BAR_MAX); }

void T_NMEA_vDrawSkyChart(BITMAP* p, U32 nLang) {
  T_INFO_vDrawInfoBar(p, 426, p->pixels_high - 179, 160, 149, IBS_GRAY_ROUNDED_BORDER);
  POINT c = SKY_CENTER;
  for (U32 u32Diameter : {58u, 118u, 178u}) G_CIRCLE_vDraw(p, colour(COLOR_MIDDLE), &c, u32Diameter);
  vDrawCompassLetter(p, Direction_N, c.x, c.y + 80, nLang);
  vDrawCompassLetter(p, Direction_E, c.x + 88, c.y - 8, nLang);
  vDrawCompassLetter(p, Direction_S, c.x, c.y - 96, nLang);
  vDrawCompassLetter(p, Direction_W, c.x - 88, c.y - 8, nLang);
  std::array<SAT_INFO, SKY_MAX_SATELLITES> aSatInfo{};
  const int nSatCount = T_NMEA_nCollectSatellites(aSatInfo.data());
  T_NMEA_vPlaceSatelliteLabels(aSatInfo.data(), nSatCount);
  for (int i = 0; i < nSatCount; ++i) vDrawSatellite(p, aSatInfo[i]);
}
