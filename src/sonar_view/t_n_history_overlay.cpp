// Depth lines, depth scale, the simple overlay, the Nowscan A-scope and the
// temperature chart of the sonar pictures. View task only; integer pixel
// arithmetic per line or column, every text formatted into a bounded buffer.
// The temperature chart reads the history's readings under
// g_TemperatureLock and treats a reading that is no number, or that lies
// beyond what its integer arithmetic holds, as a gap like -300.
#include "sonar_view/t_n_history_overlay.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "generated/keys/g_keys_ui.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/language.h"
#include "sonar_view/t_n_history_int.h"
#include "ui/g_box.h"
#include "ui/g_fonts.h"
#include "ui/g_line.h"
#include "ui/g_string.h"
#include "ui/t_info.h"
#include "ui/u_convert.h"
#include "ui/u_view.h"

std::mutex g_TemperatureLock;

namespace {

constexpr U32 ALPHA_VECTOR = 0x8C8C56;
constexpr S32 SCREEN_HIGH = 480;
// A temperature beyond this (display units) is no reading: 10x of it must
// stay far inside S32.
constexpr float TEMPERATURE_LIMIT = 100000.0f;

S32 s_s32UpperRange = 0;
S32 s_s32LowerRange = 0;

COLOR colEntry(U32 u32Entry) { return COLOR_colEntry(u32Entry); }
U8 u8Alpha() { return T_INFO_u8ConvertAlphaVector(ALPHA_VECTOR); }

void vLine(BITMAP* p, U32 u32Entry, S32 x0, S32 y0, S32 x1, S32 y1) {
  POINT a{x0, y0}, b{x1, y1};
  G_LINE_vDraw(p, colEntry(u32Entry), &a, &b);
}

void vFill(BITMAP* p, U32 u32Entry, S32 x, S32 y, U32 w, U32 h) {
  const POINT a{x, y};
  G_BOX_vDrawFilled(p, colEntry(u32Entry), &a, w, h);
}

// A text on an alpha box of (text width + 1) x u32BoxHeight at the corner.
void vBoxedText(BITMAP* p, const FONT_DEF* pFont, const char* pcText, S32 x, S32 y, U32 u32BoxHeight) {
  const POINT corner{x, y};
  G_BOX_vDrawFilledAlpha(p, colEntry(OVERLAY_BOX), &corner, G_STRING_u32GetWidth(pFont, pcText) + 1, u32BoxHeight,
                         u8Alpha());
  POINT text{x + 1, y + 1};
  G_STRING_vPut(p, colEntry(OVERLAY_TEXT), &text, pFont, pcText);
}

// The mark of a manual range: a small boxed "M".
constexpr U32 MANUAL_MARK_WIDTH = 12;
void vManualMark(BITMAP* p, S32 x, S32 y) {
  vFill(p, OVERLAY_TEXT, x, y, MANUAL_MARK_WIDTH, 14);
  POINT text{x + 1, y};
  G_STRING_vPut(p, colEntry(OVERLAY_BOX), &text, std_11x14_font_def_ptr.load(), "M");
}

bool bDepthLineView(LAYER_ID e) {
  return e == DOWNRIGGER_VIEW_PRIORITY || e == CHART_PLUS_2D_VIEW_PRIORITY ||
         e == CHART_PLUS_DOWNRIGGER_VIEW_PRIORITY || e == CHART_PLUS_PLUMBSCOPE_VIEW_PRIORITY;
}

}  // namespace

U32 T_N_HISTORY_u32DepthLineTenths(U32 k, U32 N, U32 u32Height, U32 U, U32 L) {
  if (N == 0 || U >= L) return 0;
  U32 u32Label = 10 * U + (k * 10 * (L - U) + (N + 1) / 2) / (N + 1);
  if (u32Height / 2 < L - U) u32Label = (u32Label + 5) / 10 * 10;
  return u32Label;
}

void T_N_HISTORY_vDepthLineText(U32 u32Tenths, char* pcText, U32 u32Size) {
  if (u32Size == 0) return;
  pcText[0] = 0;
  if (u32Tenths == 0) return;
  char ac[16];
  const int n = snprintf(ac, sizeof(ac), "%u", u32Tenths);
  if (n <= 0) return;
  if (ac[n - 1] == '0') {
    ac[n - 1] = 0;
    (void)snprintf(pcText, u32Size, "%s", ac);
  } else if (n == 1) {
    (void)snprintf(pcText, u32Size, "0.%c", ac[0]);
  } else {
    (void)snprintf(pcText, u32Size, "%.*s.%c", n - 1, ac, ac[n - 1]);
  }
}

void vDrawDepthLines(BITMAP* pBitmap, U32 N, U32 u32LeftPixel, U32 u32RightPixel, U32 h, U32 top, U32 U, U32 L) {
  if (pBitmap == nullptr || N == 0 || U >= L || h == 0 || h + top > static_cast<U32>(SCREEN_HIGH)) return;
  const FONT_DEF* pFont = std_11x14_font_def_ptr.load();
  const bool bNoLabels = U_VIEW_eCurrentView() == PLUMBSCOPE_PLUS_2D_VIEW_PRIORITY;
  const bool bChartColumn = bDepthLineView(g_sHistory.CurrentView);
  const U32 u32Bottom = static_cast<U32>(SCREEN_HIGH) - h - top;
  for (U32 k = N; k >= 1; --k) {
    const U32 u32Label = T_N_HISTORY_u32DepthLineTenths(k, N, h, U, L);
    char acText[16];
    T_N_HISTORY_vDepthLineText(u32Label, acText, sizeof(acText));
    const U32 u32Span = 10 * (L - U);
    const U32 u32Above = 10 * L > u32Label ? 10 * L - u32Label : 0;
    const S32 y = static_cast<S32>(u32Bottom + (h * u32Above + 5 * (L - U)) / u32Span);
    const S32 w = static_cast<S32>(G_STRING_u32GetWidth(pFont, acText));
    S32 x0 = static_cast<S32>(u32LeftPixel);
    if (u32LeftPixel < 160) {
      x0 = std::max(x0, bChartColumn ? T_INFO_nBoxWidth_TrackChartView(y, y) : T_INFO_nBoxWidth_SonarView(y, y));
    }
    const S32 R = static_cast<S32>(u32RightPixel);
    if (bNoLabels) {
      vLine(pBitmap, OVERLAY_LINE, x0, y, R, y);
      continue;
    }
    vLine(pBitmap, OVERLAY_LINE, x0, y, R - w - 1, y);
    vBoxedText(pBitmap, pFont, acText, R - w, y - 8, 16);
  }
}

void vDrawDepthScale(BITMAP* pBitmap, U32 u32RightPixel, U32 U, U32 L, U32 h, U32 top, BOOLEAN bManualFlag,
                     BOOLEAN bSuppressDivider) {
  if (pBitmap == nullptr || h + top > static_cast<U32>(SCREEN_HIGH)) return;
  const FONT_DEF* pFont = &f15x21_font_def;
  char acUpper[16], acLower[16];
  (void)snprintf(acUpper, sizeof(acUpper), "%u", U);
  (void)snprintf(acLower, sizeof(acLower), "%u", L);
  const S32 R = static_cast<S32>(u32RightPixel);
  S32 xUpper = R - static_cast<S32>(G_STRING_u32GetWidth(pFont, acUpper));
  S32 xLower = R - static_cast<S32>(G_STRING_u32GetWidth(pFont, acLower));
  const S32 yUpper = 457 - static_cast<S32>(top);
  const S32 yLower = SCREEN_HIGH - static_cast<S32>(h + top);
  if (!bSuppressDivider && u32RightPixel != 799) {
    const S32 yTop = 479 - static_cast<S32>(top);
    vLine(pBitmap, OVERLAY_BOX, R, yLower, R, yTop);
    vLine(pBitmap, OVERLAY_TEXT, R - 1, yLower, R - 1, yTop);
    vLine(pBitmap, OVERLAY_BOX, R - 2, yLower, R - 2, yTop);
    xUpper -= 3;
    xLower -= 3;
  }
  vBoxedText(pBitmap, pFont, acUpper, xUpper, yUpper, 23);
  vBoxedText(pBitmap, pFont, acLower, xLower, yLower, 23);
  if (bManualFlag) vManualMark(pBitmap, xLower + 1 - static_cast<S32>(MANUAL_MARK_WIDTH), yLower);
}

void T_N_HISTORY_vDrawSonarSimpleOverlay(BITMAP* pBitmap, U32 u32Width, float fLowerDepth, float fUpperDepth,
                                         U32 u32YOffset) {
  if (u32YOffset >= static_cast<U32>(SCREEN_HIGH)) return;
  const UNIT_TYPE eUnits = H_DATABASE_CurrentUnits(D_DEPTH);
  auto u32Digits = [&](float fMetres) {
    const double d = dConvertFromInternal(fMetres, D_DEPTH, eUnits) + 0.5;
    return d > 0.0 && d < 1e6 ? static_cast<U32>(d) : 0u;
  };
  const U32 U = u32Digits(fUpperDepth), L = u32Digits(fLowerDepth);
  const U32 h = static_cast<U32>(SCREEN_HIGH) - u32YOffset;
  vDrawDepthLines(pBitmap, 3, 0, u32Width, h, 0, U, L);
  vDrawDepthScale(pBitmap, u32Width + 3 > 798 ? 799 : u32Width + 3, U, L, h, 0, FALSE, FALSE);
}

void vDrawAScopeNowscan(BITMAP* pBitmap, const U8* pu8DirectData, U32 u32XOffset, U32 u32Width) {
  if (pBitmap == nullptr || pu8DirectData == nullptr) return;
  const U32 u32FullScale = g_sHistory.s_bSelectTvgView ? 180 : 256;
  const S32 x = static_cast<S32>(u32XOffset);
  vFill(pBitmap, OVERLAY_BOX, x, 0, u32Width, SCREEN_HIGH);
  const U32 s = (u32Width << 16) / u32FullScale;
  for (S32 i = 0; i < SCREEN_HIGH; ++i) {
    // A bar longer than the strip (the 180 full scale) ends at the clip edge.
    const S32 e = std::min(x + static_cast<S32>((s * pu8DirectData[i]) >> 16), pBitmap->s32ClipRight);
    if (e != x) vLine(pBitmap, OVERLAY_TEXT, x, 479 - i, e, 479 - i);
  }
}

void T_N_HISTORY_vTemperatureChartRange(S32* ps32Lower, S32* ps32Upper) {
  *ps32Lower = s_s32LowerRange;
  *ps32Upper = s_s32UpperRange;
}

void T_N_HISTORY_vResetTemperatureChart() {
  s_s32LowerRange = 0;
  s_s32UpperRange = 0;
}

void T_N_HISTORY_vDrawTemperatureChart(BITMAP* pBitmap, const POINT* pt, U32 W, U32 H) {
  if (pBitmap == nullptr || pt == nullptr) return;
  static float s_afReading[TEMPERATURE_READINGS];
  {
    std::lock_guard<std::mutex> guard(g_TemperatureLock);
    if (g_sHistory.bInitialTemperatureCycle.load()) return;
    std::copy(std::begin(g_sHistory.fTemperatureReading), std::end(g_sHistory.fTemperatureReading), s_afReading);
  }
  DB_DATA_TYPE value{};
  BOOLEAN bValid = FALSE;
  DB_ATTRIBUTES attr{};
  DATA_TYPE eType = D_TEMPERATURE;
  if (H_DATABASE_bFetch(KEY_ITMP, &value, &bValid, &attr)) eType = attr.DataType;
  const UNIT_TYPE eUnits = H_DATABASE_CurrentUnits(eType);
  const S32 R = eUnits == U_FAHRENHEIT ? 20 : 10;

  // Display units; NAN marks a gap. The newest usable reading leads the range.
  float fMax = -INFINITY, fMin = INFINITY, t = NAN;
  for (float& f : s_afReading) {
    const float v = f == NO_TEMPERATURE_READING || !std::isfinite(f)
                        ? NAN
                        : static_cast<float>(dConvertFromInternal(f, eType, eUnits));
    f = std::isfinite(v) && std::fabs(v) < TEMPERATURE_LIMIT ? v : NAN;
    if (std::isnan(f)) continue;
    if (std::isnan(t)) t = f;
    fMax = std::max(fMax, f);
    fMin = std::min(fMin, f);
  }
  if (std::isnan(t)) return;

  if (!(t >= static_cast<float>(s_s32LowerRange) && t <= static_cast<float>(s_s32UpperRange) &&
        s_s32UpperRange - s_s32LowerRange == R)) {
    const U32 d = static_cast<U32>(fMax - fMin);
    if (d > static_cast<U32>(R)) {
      s_s32UpperRange = static_cast<S32>(t + static_cast<float>(R / 2));
      s_s32LowerRange = static_cast<S32>(t - static_cast<float>(R / 2));
    } else if (d < static_cast<U32>(R)) {
      const S32 p = ((R - static_cast<S32>(d)) * 10) / 2;
      s_s32LowerRange = (static_cast<S32>(std::floor(10.0f * fMin)) - p) / 10;
      s_s32UpperRange = (p + static_cast<S32>(std::floor(10.0f * fMax))) / 10;
      if (s_s32UpperRange - s_s32LowerRange != R) s_s32LowerRange = s_s32UpperRange - R;
    } else {
      s_s32UpperRange = static_cast<S32>(fMax);
      s_s32LowerRange = static_cast<S32>(fMin);
    }
  }

  // Readings, newest at the right; none behind the readout column.
  const S32 a = T_INFO_nBoxWidth_SonarView(pt->y, pt->y);
  const S32 b = T_INFO_nBoxWidth_SonarView(pt->y - 15, pt->y);
  auto bVisible = [&](S32 x) {
    if (b == 0) return x >= 18;
    if (a == 160) return x >= 180;
    return x >= 180 || x <= 161;
  };
  const S32 x0 = W == 800 ? 799 : pt->x + static_cast<S32>(W);
  const S32 s32Per = static_cast<S32>(H) / R;
  const float fLow10 = 10.0f * static_cast<float>(s_s32LowerRange);
  const float fUp10 = 10.0f * static_cast<float>(s_s32UpperRange);
  const U32 u32Last = std::min<U32>(W, TEMPERATURE_READINGS - 1);
  for (U32 i = W == 800 ? 0 : 1; i <= u32Last; ++i) {
    const S32 x = x0 - static_cast<S32>(i);
    if (x < 0) break;
    const float g = 10.0f * s_afReading[i];
    if (std::isnan(g) || !(g > fLow10 && g < fUp10) || !bVisible(x)) continue;
    const S32 y = pt->y + 5 + s32Per * static_cast<S32>(std::floor(g - fLow10)) / 10;
    vFill(pBitmap, OVERLAY_BOX, x, y, 1, 1);
    vFill(pBitmap, OVERLAY_TEXT, x, y - 4, 1, 4);
    vFill(pBitmap, OVERLAY_BOX, x, y - 5, 1, 1);
  }

  // Scale: ticks every quarter, the range's ends labelled.
  const S32 xl = b == 0 ? pt->x + 2 : pt->x + 165;
  static constexpr U32 au32Tick[] = {10, 5, 10, 5, 10};
  for (S32 k = 0; k < 5; ++k) vFill(pBitmap, OVERLAY_TEXT, xl, pt->y + 10 * k, au32Tick[k], 2);
  const FONT_DEF* pFont = std_11x14_font_def_ptr.load();
  const char* acMark = LANGUAGE_DEGREE_SIGN;
  const U32 u32Mark = G_STRING_u32GetWidth(pFont, acMark);
  auto vLabel = [&](S32 s32Value, S32 y) {
    char ac[16];
    (void)snprintf(ac, sizeof(ac), "%d", static_cast<int>(s32Value));
    const U32 w = G_STRING_u32GetWidth(pFont, ac);
    const POINT corner{xl + 12, y};
    G_BOX_vDrawFilledAlpha(pBitmap, colEntry(OVERLAY_BOX), &corner, w + u32Mark + 4, 16, u8Alpha());
    POINT text{corner.x + 2, corner.y + 1};
    G_STRING_vPut(pBitmap, colEntry(OVERLAY_TEXT), &text, pFont, ac);
    text.x += 2;
    G_STRING_vPut(pBitmap, colEntry(OVERLAY_TEXT), &text, pFont, acMark);
  };
  vLabel(s_s32LowerRange, pt->y - 2 - static_cast<S32>(G_FONTS_u32GetCoreHeight(pFont)));
  vLabel(s_s32UpperRange, pt->y + 42);
}
