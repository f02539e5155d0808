// Readout boxes and bars: the background of a box in one of 20 styles, the
// box of one settings value (value with its tenths, units, title, dashes for
// values the autopilot makes meaningless, a blinking invalid value, the
// autopilot propeller), the text helpers, the debug boxes and the
// man-overboard panel. Called by the readout column, the cursor strip and
// many other screens, always in the view task; reads settings, the blink
// phase, the propeller frame and the readout alpha, and may reset the
// propeller frame.
#include <algorithm>
#include <cstring>

#include "autopilot/u_pivora_standin.h"
#include "generated/keys/g_keys_instruments.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_ui.h"
#include "nav/t_nav_icons.h"
#include "navdb/t_nav_twr.h"
#include "radar/t_radar_view.h"
#include "ui/g_box.h"
#include "ui/g_fonts.h"
#include "ui/g_icon.h"
#include "ui/g_string.h"
#include "ui/t_info_int.h"

namespace {

constexpr U32 MODE_POSITION_HOLD = 3;
constexpr U32 MODE_CONTOUR = 9;
constexpr char DASHES[] = "---";
constexpr S32 VALUE_BUFFER = 20;
constexpr S32 TITLE_X_WITHOUT_UNITS = 106;

// ---- bars ------------------------------------------------------------------------

// What a style paints.
enum class BAR { NONE, BORDER, BORDER_ALPHA, ROUNDED, FILLED, FILLED_ALPHA, ROUNDED_ALPHA };
struct BAR_STYLE {
  BAR eKind;
  U32 u32Colour;  // the fill, or the border's colour
};
// By INFO_BOX_STYLE (index 0 unused).
constexpr BAR_STYLE s_aBars[21] = {
    {BAR::NONE, 0},
    {BAR::NONE, 0},                                         // 1 none
    {BAR::BORDER, T_INFO_COLOR_DARK},                       // 2 grey border
    {BAR::NONE, 0},                                         // 3 grey border without background
    {BAR::BORDER, T_INFO_COLOR_RED},                        // 4 red border
    {BAR::ROUNDED, T_INFO_COLOR_TEXT},                      // 5 black rounded
    {BAR::ROUNDED, T_INFO_COLOR_BLACK},                     // 6 always black rounded
    {BAR::ROUNDED, T_INFO_COLOR_DARK},                      // 7 dark grey rounded
    {BAR::ROUNDED, T_INFO_COLOR_LIGHT},                     // 8 light grey rounded
    {BAR::ROUNDED, T_INFO_COLOR_BACKGROUND},                // 9 white rounded
    {BAR::ROUNDED, T_INFO_COLOR_RADAR_TEXT},                // 10 always white rounded
    {BAR::FILLED, T_INFO_COLOR_TEXT},                       // 11 black
    {BAR::FILLED, T_INFO_COLOR_BLACK},                      // 12 always black
    {BAR::NONE, 0},                                         // 13 red bar: nothing
    {BAR::FILLED, T_INFO_COLOR_DARK},                       // 14 dark grey
    {BAR::FILLED, T_INFO_COLOR_LIGHT},                      // 15 light grey
    {BAR::FILLED, T_INFO_COLOR_BACKGROUND},                 // 16 white
    {BAR::FILLED, T_INFO_COLOR_RADAR_TEXT},                 // 17 always white
    {BAR::FILLED_ALPHA, T_INFO_COLOR_BACKGROUND},           // 18 semi-transparent white
    {BAR::ROUNDED_ALPHA, T_INFO_COLOR_BACKGROUND},          // 19 semi-transparent white rounded
    {BAR::BORDER_ALPHA, T_INFO_COLOR_DARK},                 // 20 semi-transparent grey border
};
constexpr U32 BAR_RADIUS = 10;

// Three nested rounded outlines, then the inside filled three pixels in.
void vBorder(BITMAP* pBitmap, COLOR colorBorder, POINT pt, U32 w, U32 h, bool bAlpha) {
  if (w < 7 || h < 7) return;
  G_BOX_vDrawRounded(pBitmap, colorBorder, &pt, w, h, 5);
  const POINT pt1{pt.x + 1, pt.y + 1}, pt2{pt.x + 2, pt.y + 2}, pt3{pt.x + 3, pt.y + 3};
  G_BOX_vDrawRounded(pBitmap, colorBorder, &pt1, w - 2, h - 2, 3);
  G_BOX_vDrawRounded(pBitmap, colorBorder, &pt2, w - 4, h - 4, 3);
  if (bAlpha) {
    G_BOX_vDrawRoundedFilledAlpha(pBitmap, T_INFO_colour(T_INFO_COLOR_BACKGROUND), &pt3, w - 6, h - 6, 3, T_INFO_u8Alpha());
  } else {
    G_BOX_vDrawRoundedFilled(pBitmap, T_INFO_colour(T_INFO_COLOR_BACKGROUND), &pt3, w - 6, h - 6, 3);
  }
}

// ---- one readout -------------------------------------------------------------------

// Everything about a box that its drawing and its measuring share.
struct READOUT {
  char acValue[VALUE_BUFFER] = {};
  char acUnits[T_INFO_MAX_TEXT + 1] = {};
  BOOLEAN bValid = FALSE;
  bool bDashes = false;
  S32 nValueWidth = 0;
  S32 nUnitsWidth = 0;
  S32 nWidth = 0;
  const FONT_DEF* pTenthsFont = nullptr;
};

bool bIsOneOf(FOURCHARID fcid, std::initializer_list<FOURCHARID> l) {
  return std::find(l.begin(), l.end(), fcid) != l.end();
}

// Values the navigation state makes meaningless show dashes.
bool bDashedByNavigation(FOURCHARID fcid) {
  if (bIsOneOf(fcid, {KEY_IXTE, KEY_IVMG}) && T_INFO_bOn(KEY_SNCM) && T_INFO_bOn(KEY_CCNC)) return true;
  const bool bLink = T_INFO_bOn(KEY_KVUF);
  const U32 u32Mode = bLink ? H_KEY_tStored(KEY_KVMD, 0) : 0;
  const bool bPaused = T_PIVORA_bIsNavigationPaused();
  if (fcid == KEY_IXTE && bLink && bPaused) return true;
  if (u32Mode == MODE_CONTOUR && fcid == KEY_ITTG) return true;
  return (u32Mode == MODE_POSITION_HOLD || bPaused) &&
         bIsOneOf(fcid, {KEY_IXTE, KEY_IDTG, KEY_IDST, KEY_ITTG, KEY_IVMG});
}


// FALSE when the key does not exist.
bool bPrepare(READOUT& r, S32 nMinWidth, FOURCHARID fcid, const FONT_DEF* pValueFont, const FONT_DEF* pUnitsFont,
              const FONT_DEF* pTenthsFont, DIGITS_FORMAT eForceFormat, U32 nLang) {
  const DIGITS_FORMAT eFormat = T_INFO_eDigitsFormat(eForceFormat);
  r.pTenthsFont = eFormat == LARGE_TENTHS ? pValueFont : pTenthsFont;
  if (fcid == KEY_INVL) {
    r.bDashes = true;
    r.bValid = TRUE;
  } else {
    if (T_INFO_nInfoStrings(r.acValue, r.acUnits, &r.bValid, nMinWidth, fcid, pValueFont, pUnitsFont, r.pTenthsFont,
                            eFormat, nLang, VALUE_BUFFER, &r.nValueWidth, &r.nUnitsWidth) == 0 &&
        !H_DATABASE_bFetch(fcid, nullptr, nullptr, nullptr)) {
      return false;
    }
    r.bDashes = bDashedByNavigation(fcid);
  }
  if (r.bDashes) {
    std::strcpy(r.acValue, DASHES);
    r.acUnits[0] = '\0';
    r.nValueWidth = T_INFO_s32Width(pValueFont, DASHES);
    r.nUnitsWidth = 0;
    r.nWidth = std::max({r.nValueWidth, S32{4}, nMinWidth});
  } else {
    r.nWidth = std::max({r.nValueWidth, r.nUnitsWidth + 4, nMinWidth});
  }
  return true;
}

// The value: up to and including its point in the value font, the rest in
// the tenths font when that differs. A value without a point (a whole
// number, or any value without tenths) is all in the value font.
void vDrawValue(BITMAP* pBitmap, COLOR colorText, POINT pt, const char* pcValue, const FONT_DEF* pValueFont,
                const FONT_DEF* pTenthsFont) {
  char acInteger[VALUE_BUFFER] = {};
  const char* pcTenths = nullptr;
  if (pTenthsFont != nullptr && pTenthsFont != pValueFont &&
      T_INFO_pSplitTenths(pcValue, acInteger, &pcTenths, TRUE)) {
    G_STRING_vPut(pBitmap, colorText, &pt, pValueFont, acInteger);
    G_STRING_vPut(pBitmap, colorText, &pt, pTenthsFont, pcTenths);
    return;
  }
  G_STRING_vPut(pBitmap, colorText, &pt, pValueFont, pcValue);
}

// The title's phrase for a key, or null.
const char* const* ppcTitle(FOURCHARID fcid) {
  using namespace T_INFO_PHRASE;
  struct TITLE {
    FOURCHARID id;
    const char* const* ppc;
    const char* const* ppcNumbered;
  };
  static const TITLE s_aTitles[] = {
      {KEY_IDEP, Depth, Depth},
      {KEY_IDER, R_Depth, R_Depth},
      {KEY_ITMP, Temp, Temp_1},
      {KEY_ITMT, Temp, Temp_1},
      {KEY_ITMS, Aux_Temp_InfoTitle, Temp_2},
      {KEY_IRTP, R_Temp, Temp_3},
      {KEY_IRTS, R_A_Temp, Temp_4},
      {KEY_ISPD, Speed, Speed},
      {KEY_ISOG, SOG, SOG},
      {KEY_ISTW, STW, STW},
      {KEY_IHDC, Heading, Heading},
      {KEY_IHDG, COG, COG},
      {KEY_IBRG, Bearing, Bearing},
      {KEY_IDTG, DTG, DTG},
      {KEY_IDST, DIST, DIST},
      {KEY_ITTG, TTG, TTG},
      {KEY_IXTE, XTE, XTE},
      {KEY_IVMG, VMG, VMG},
      {KEY_IVLT, VLT, VLT},
      {KEY_ITMO, Time, Time},
      {KEY_ITAW, Timer_, Timer_},
      {KEY_IPTH, Pitch, Pitch},
      {KEY_IROL, Roll, Roll},
  };
  for (const TITLE& t : s_aTitles) {
    if (t.id != fcid) continue;
    // The temperatures are numbered when several sensors are fitted (SFEF 1).
    return (t.ppcNumbered != t.ppc && H_KEY_tStored(KEY_SFEF, FALSE) == TRUE) ? t.ppcNumbered : t.ppc;
  }
  return nullptr;
}

bool bSmallFont(const FONT_DEF* pFont) {
  return pFont == &tolvex_11x14_font_def || pFont == &tolvex_11x14_Cro_Rus_font_def;
}

// Where a title placed at pt ends: a gap left of pt (the units, with the tick
// between), 2 pixels further right in the small font.
S32 s32TitleRight(const POINT& pt, const FONT_DEF* pFont) {
  constexpr S32 TITLE_GAP = 8;
  return pt.x - TITLE_GAP + (bSmallFont(pFont) ? 2 : 0);
}

// Where a title of that key and font starts when it ends at xRight.
S32 s32TitleLeft(S32 xRight, FOURCHARID fcid, const FONT_DEF* pFont, U32 nLang) {
  const char* const* ppc = ppcTitle(fcid);
  return xRight - (ppc != nullptr ? T_INFO_s32Width(pFont, T_INFO_pcText(ppc, nLang)) : 0);
}

// The title ending at xRight; the small font raises it one pixel.
void vDrawTitle(BITMAP* pBitmap, S32 xRight, S32 y, FOURCHARID fcid, const FONT_DEF* pFont, U32 nLang) {
  const char* const* ppc = ppcTitle(fcid);
  if (pBitmap == nullptr || pFont == nullptr || ppc == nullptr) return;
  const COLOR c = T_INFO_colour(T_INFO_bRadarInfoView() ? T_INFO_COLOR_RADAR_TEXT : T_INFO_COLOR_TEXT);
  POINT pt{s32TitleLeft(xRight, fcid, pFont, nLang), y + (bSmallFont(pFont) ? 1 : 0)};
  G_STRING_vPut(pBitmap, c, &pt, pFont, T_INFO_pcText(ppc, nLang));
}

// Under the title (its left end), above the value.
void vDrawPropeller(BITMAP* pBitmap, FOURCHARID fcid, S32 xTitleRight, const FONT_DEF* pUnitsFont, U32 nLang,
                    S32 yUnits) {
  if (!T_INFO_bOn(KEY_KVUF) || (fcid != KEY_ISOG && fcid != KEY_ISPD) || !U_NAV_PIVORA_bIsPivoraNavigationEnabled())
    return;
  const S32 xTitle = s32TitleLeft(xTitleRight, fcid, pUnitsFont, nLang);
  static const ICON* const s_apFrames[3] = {&PivoraNav_prop_A_icon, &PivoraNav_prop_C_icon, &PivoraNav_prop_B_icon};
  const U32 u32Mode = H_KEY_tStored(KEY_KVMD, 0);
  const bool bCruise = T_INFO_bOn(KEY_KVCA);
  const ICON* pFrame = nullptr;
  if (T_INFO_bOn(KEY_KVRP)) {
    float fSpeed = 0;
    if (H_DATABASE_bFetchFloat(KEY_KVPT, &fSpeed) && fSpeed != 0.0f) {
      pFrame = s_apFrames[T_INFO_u8PropellerIndex() % 3];
    } else {
      T_INFO_vResetPropellerIndex();
      pFrame = s_apFrames[0];
    }
  } else if (u32Mode != 0 || static_cast<S32>(H_KEY_tStored(KEY_KVAH, 0)) > 0 || bCruise || T_INFO_bOn(KEY_KVRA)) {
    T_INFO_vResetPropellerIndex();
    if (T_INFO_bBlinkState()) pFrame = s_apFrames[0];
  }
  if (pFrame == nullptr) return;
  const S32 h = static_cast<S32>(G_ICON_u32GetHeight(pFrame));
  const POINT pt{xTitle, yUnits - h - (u32Mode == 0 ? 8 : 4)};
  G_ICON_vPut(pBitmap, pFrame, &pt);
  if (bCruise) {
    const POINT ptCruise{pt.x + static_cast<S32>(G_ICON_u32GetWidth(pFrame)) + 5, pt.y};
    G_ICON_vPut(pBitmap, &Pivora_Cruise_icon, &ptCruise);
  }
}

S32 s32Draw(BITMAP* pBitmap, S32 nMinWidth, S32 nHeight, S32 nXPosition, S32 nYPosition, FOURCHARID fcid,
            const FONT_DEF* pValueFont, const FONT_DEF* pUnitsFont, const FONT_DEF* pTenthsFont,
            DIGITS_FORMAT eForceFormat, INFO_BOX_STYLE eBoxStyle, INFO_JUSTIFICATION eJustification, U32 nLang) {
  if (pBitmap == nullptr || pValueFont == nullptr || pUnitsFont == nullptr) return 0;
  READOUT r;
  if (!bPrepare(r, nMinWidth, fcid, pValueFont, pUnitsFont, pTenthsFont, eForceFormat, nLang)) return 0;
  const bool bRadar = T_INFO_bRadarInfoView() && !bIsOneOf(fcid, {KEY_MOBT, KEY_MOBX, KEY_MOBY});
  const COLOR colorBack = T_INFO_colour(bRadar ? T_INFO_COLOR_RADAR_LIGHT : T_INFO_COLOR_LIGHT);
  const COLOR colorText = T_INFO_colour(bRadar ? T_INFO_COLOR_RADAR_TEXT : T_INFO_COLOR_TEXT);
  const POINT ptBox = T_INFO_ptResolve(pBitmap, nXPosition, nYPosition);
  T_INFO_vDrawInfoBar(pBitmap, r.nWidth, nHeight, ptBox.x, ptBox.y, eBoxStyle);

  const S32 yValue = ptBox.y + 4;
  POINT ptUnits{ptBox.x + r.nWidth - r.nUnitsWidth - 2,
                ptBox.y + nHeight - static_cast<S32>(G_FONTS_u32GetCoreHeight(pUnitsFont)) - 2};
  S32 xValue = ptBox.x + r.nWidth - r.nValueWidth;
  const bool bUnitsBesideValue = eJustification == JUSTIFY_LEFT || eJustification == JUSTIFY_LEFT_INDENTED;
  switch (eJustification) {
    case JUSTIFY_LEFT:
    case JUSTIFY_LEFT_INDENTED:
      xValue = ptBox.x + (eJustification == JUSTIFY_LEFT ? 4 : 12);
      ptUnits = POINT{xValue + r.nValueWidth + 2, yValue + 2};
      break;
    case INSTRUMENTATION_JUSTIFY_LEFT:
      xValue = ptBox.x + r.nWidth - r.nUnitsWidth - r.nValueWidth - 4;
      break;
    case INSTRUMENTATION_JUSTIFY_CENTER:
    case JUSTIFY_CENTER:
      xValue = ptBox.x + (r.nWidth - r.nValueWidth) / 2;
      break;
    default:
      break;
  }
  if (r.bValid || T_INFO_bBlinkState()) {
    vDrawValue(pBitmap, colorText, POINT{xValue, yValue}, r.acValue, pValueFont, r.bDashes ? nullptr : r.pTenthsFont);
  }
  if (r.acUnits[0] != '\0') {
    if (eJustification == INSTRUMENTATION_JUSTIFY_RIGHT && r.nWidth > 155) {
      const POINT ptTick{ptUnits.x - 4, ptUnits.y};
      G_BOX_vDrawFilled(pBitmap, colorBack, &ptTick, 2, G_FONTS_u32GetCoreHeight(pUnitsFont));
    }
    POINT pt = ptUnits;
    G_STRING_vPut(pBitmap, colorText, &pt, pUnitsFont, r.acUnits);
  }
  // The title stands left of the units at the top right. Left-justified
  // boxes carry their units beside the value, so there the title takes the
  // top right corner itself, clear of the value's digits.
  const S32 yTop = ptBox.y + nHeight - static_cast<S32>(G_FONTS_u32GetCoreHeight(pUnitsFont)) - 2;
  S32 xTitleRight = ptBox.x + r.nWidth - 2;
  S32 yTitle = yTop;
  if (!bUnitsBesideValue) {
    const POINT ptTitle = r.acUnits[0] != '\0' ? ptUnits : POINT{ptBox.x + TITLE_X_WITHOUT_UNITS, ptUnits.y};
    xTitleRight = s32TitleRight(ptTitle, pUnitsFont);
    yTitle = ptTitle.y;
  }
  vDrawTitle(pBitmap, xTitleRight, yTitle, fcid, pUnitsFont, nLang);
  vDrawPropeller(pBitmap, fcid, xTitleRight, pUnitsFont, nLang, ptUnits.y);
  return r.nWidth;
}

void vDrawPhrase(BITMAP* pBitmap, COLOR color, S32 x, S32 y, const char* const* ppcPhrase, const FONT_DEF* pFont,
                 U32 nLang) {
  if (pBitmap == nullptr || pFont == nullptr) return;
  POINT pt{x, y};
  G_STRING_vPut(pBitmap, color, &pt, pFont, T_INFO_pcText(ppcPhrase, nLang));
}

}  // namespace

// ---- shared inside the readouts ---------------------------------------------------

S32 T_INFO_s32Width(const FONT_DEF* pFont, const char* pc) {
  return pFont != nullptr ? static_cast<S32>(G_STRING_u32GetWidth(pFont, pc)) : 0;
}

void T_INFO_vFill(BITMAP* pBitmap, COLOR color, S32 x, S32 y, S32 w, S32 h) {
  if (w <= 0 || h <= 0) return;
  const POINT pt{x, y};
  G_BOX_vDrawFilled(pBitmap, color, &pt, static_cast<U32>(w), static_cast<U32>(h));
}

DIGITS_FORMAT T_INFO_eDigitsFormat(DIGITS_FORMAT eForce) {
  if (eForce != DONT_FORCE) return eForce;
  const U32 u32 = H_KEY_tStored(KEY_SFMT, SMALL_TENTHS);
  return (u32 >= SMALL_TENTHS && u32 <= NO_TENTHS) ? static_cast<DIGITS_FORMAT>(u32) : SMALL_TENTHS;
}

POINT T_INFO_ptResolve(const BITMAP* pBitmap, S32 x, S32 y) {
  return POINT{x < 0 ? x + pBitmap->pixels_wide : x, y < 0 ? y + pBitmap->pixels_high : y};
}

BOOLEAN T_INFO_bRadarInfoView() { return T_RADAR_bIsMyRadarInfoView(UNKNOWN_VIEW); }

// ---- public ---------------------------------------------------------------------------

void T_INFO_vDrawInfoBar(BITMAP* pBitmap, S32 nBoxWidth, S32 nHeight, S32 nXPosition, S32 nYPosition,
                         INFO_BOX_STYLE eBoxStyle) {
  if (pBitmap == nullptr || nBoxWidth <= 0 || nHeight <= 0 || eBoxStyle >= sizeof s_aBars / sizeof s_aBars[0]) return;
  const POINT pt = T_INFO_ptResolve(pBitmap, nXPosition, nYPosition);
  const U32 w = static_cast<U32>(nBoxWidth), h = static_cast<U32>(nHeight);
  const BAR_STYLE& b = s_aBars[eBoxStyle];
  const COLOR c = T_INFO_colour(b.u32Colour);
  switch (b.eKind) {
    case BAR::BORDER:
      vBorder(pBitmap, c, pt, w, h, false);
      break;
    case BAR::BORDER_ALPHA:
      vBorder(pBitmap, c, pt, w, h, true);
      break;
    case BAR::ROUNDED:
      G_BOX_vDrawRoundedFilled(pBitmap, c, &pt, w, h, BAR_RADIUS);
      break;
    case BAR::FILLED:
      G_BOX_vDrawFilled(pBitmap, c, &pt, w, h);
      break;
    case BAR::FILLED_ALPHA:
      G_BOX_vDrawFilledAlpha(pBitmap, c, &pt, w, h, T_INFO_u8Alpha());
      break;
    case BAR::ROUNDED_ALPHA:
      G_BOX_vDrawRoundedFilledAlpha(pBitmap, c, &pt, w, h, BAR_RADIUS, T_INFO_u8Alpha());
      break;
    case BAR::NONE:
      break;
  }
}

S32 T_INFO_nDrawDigitsInfoBox(BITMAP* pBitmap, S32 nMinWidth, S32 nHeight, S32 nXPosition, S32 nYPosition,
                              FOURCHARID fcid, const FONT_DEF* pValueFont, const FONT_DEF* pUnitsFont,
                              const FONT_DEF* pTenthsFont, DIGITS_FORMAT eForceFormat, INFO_BOX_STYLE eBoxStyle,
                              INFO_JUSTIFICATION eJustification, U32 nLang) {
  return s32Draw(pBitmap, nMinWidth, nHeight, nXPosition, nYPosition, fcid, pValueFont, pUnitsFont, pTenthsFont,
                 eForceFormat, eBoxStyle, eJustification, nLang);
}

S32 T_INFO_nDrawInfoBox(BITMAP* pBitmap, S32 nMinWidth, S32 nHeight, S32 nXPosition, S32 nYPosition,
                        FOURCHARID fcid, const FONT_DEF* pValueFont, const FONT_DEF* pUnitsFont,
                        INFO_BOX_STYLE eBoxStyle, INFO_JUSTIFICATION eJustification, U32 nLang) {
  return s32Draw(pBitmap, nMinWidth, nHeight, nXPosition, nYPosition, fcid, pValueFont, pUnitsFont, pValueFont,
                 DONT_FORCE, eBoxStyle, eJustification, nLang);
}

S32 T_INFO_nMeasureDigitsInfoBox(S32 nMinWidth, FOURCHARID fcid, const FONT_DEF* pValueFont,
                                 const FONT_DEF* pUnitsFont, const FONT_DEF* pTenthsFont,
                                 DIGITS_FORMAT eForceFormat, INFO_BOX_STYLE, U32 nLang) {
  READOUT r;
  if (!bPrepare(r, nMinWidth, fcid, pValueFont, pUnitsFont, pTenthsFont, eForceFormat, nLang)) return nMinWidth;
  return r.nWidth;
}

S32 T_INFO_nMeasureInfoBox(S32 nMinWidth, FOURCHARID fcid, const FONT_DEF* pValueFont, const FONT_DEF* pUnitsFont,
                           INFO_BOX_STYLE eBoxStyle, U32 nLang) {
  return T_INFO_nMeasureDigitsInfoBox(nMinWidth, fcid, pValueFont, pUnitsFont, pValueFont, DONT_FORCE, eBoxStyle,
                                      nLang);
}

void T_INFO_vGetData(FOURCHARID fcid, BOOLEAN* pbDataValid, char* pcValue, char* pcUnits, const FONT_DEF* pValueFont,
                     const FONT_DEF* pUnitsFont, U32 nLang) {
  BOOLEAN bValid = FALSE;
  (void)T_INFO_nInfoStrings(pcValue, pcUnits, &bValid, 0, fcid, pValueFont, pUnitsFont, pValueFont,
                            T_INFO_eDigitsFormat(DONT_FORCE), nLang, T_INFO_MAX_TEXT + 1, nullptr, nullptr);
  if (pbDataValid != nullptr) *pbDataValid = bValid;
}

void T_INFO_vDrawInfoBoxTitle(BITMAP* pBitmap, POINT* ppt, FOURCHARID fcid, const FONT_DEF* pUnitsFont, U32 nLang) {
  if (ppt == nullptr || pUnitsFont == nullptr) return;
  vDrawTitle(pBitmap, s32TitleRight(*ppt, pUnitsFont), ppt->y, fcid, pUnitsFont, nLang);
}

void T_INFO_vDrawText(BITMAP* pBitmap, S32 x, S32 y, const char* const* ppcPhrase, const FONT_DEF* pFont, U32 nLang) {
  vDrawPhrase(pBitmap, T_INFO_colour(T_INFO_bRadarInfoView() ? T_INFO_COLOR_BLACK : T_INFO_COLOR_TEXT), x, y, ppcPhrase,
              pFont, nLang);
}

void T_INFO_vDrawTextRight(BITMAP* pBitmap, S32 x, S32 y, const char* const* ppcPhrase, const FONT_DEF* pFont,
                           U32 nLang) {
  const S32 w = T_INFO_s32Width(pFont, T_INFO_pcText(ppcPhrase, nLang));
  vDrawPhrase(pBitmap, T_INFO_colour(T_INFO_COLOR_TEXT), std::max(x - w, S32{0}), y, ppcPhrase, pFont, nLang);
}

void T_INFO_vDrawInfoTitleText(BITMAP* pBitmap, S32 x, S32 y, const char* const* ppcPhrase, const FONT_DEF* pFont,
                               U32 nLang) {
  vDrawPhrase(pBitmap, T_INFO_colour(T_INFO_bRadarInfoView() ? T_INFO_COLOR_RADAR_TEXT : T_INFO_COLOR_TEXT), x, y,
              ppcPhrase, pFont, nLang);
}

void T_INFO_vDrawInfoLayer_Debug(BITMAP* pBitmap, INFO_JUSTIFICATION eJustification, U32 nLang) {
  static constexpr FOURCHARID s_afcid[6] = {KEY_DBB1, KEY_DBB2, KEY_DBB3, KEY_DBB4, KEY_DBB5, KEY_DBB6};
  const FONT_DEF* pFont = std_11x14_font_def_ptr;
  for (S32 i = 0; i < 6; ++i) {
    (void)T_INFO_nDrawInfoBox(pBitmap, 20, 24, 0, -24 * (i + 1), s_afcid[i], pFont, pFont, IBS_WHITE_BAR,
                              eJustification, nLang);
  }
}

// The panel: "MOB at:" over the man-overboard position, "Elapsed Time:" over
// the time since, and the destination's large icon, each in its own cell
// divided by light lines, on one semi-transparent bar framed in the text
// colour.
void T_INFO_vDrawMOBPanel(BITMAP* pBitmap, const POINT* ppt, U32 nLang) {
  constexpr S32 HEIGHT = 74, PAD = 8, ROW = 24, FRAME = 3;
  const FONT_DEF* pUnits = std_16x17_font_def_ptr;
  const FONT_DEF* pTime = &f15x21_font_def;
  const COLOR colorText = T_INFO_colour(T_INFO_COLOR_TEXT), colorLight = T_INFO_colour(T_INFO_COLOR_LIGHT);
  const S32 x0 = ppt->x, y0 = ppt->y;
  const char* pcMob = T_INFO_pcText(T_INFO_PHRASE::MOB_at, nLang);
  const char* pcElapsed = T_INFO_pcText(T_INFO_PHRASE::Elapsed_Time, nLang);
  const S32 w1 =
      std::max({T_INFO_s32Width(pUnits, pcMob), T_INFO_nMeasureInfoBox(0, KEY_MOBY, pUnits, pUnits, IBS_NONE, nLang),
                T_INFO_nMeasureInfoBox(0, KEY_MOBX, pUnits, pUnits, IBS_NONE, nLang)}) +
      2 * PAD;
  const S32 w2 = std::max(T_INFO_s32Width(pUnits, pcElapsed),
                          T_INFO_nMeasureInfoBox(0, KEY_MOBT, pTime, pUnits, IBS_NONE, nLang)) +
                 2 * PAD;
  WAYPOINT w{};
  T_NAV_vCopyWaypoint(T_NAV_TWR_u16IdFromU32(H_KEY_tStored(KEY_IDWP, 0xFFFF)), &w);
  const ICON* pIcon = g_NAV_Icons_Large[w.u8Icon < NAV_ICON_COUNT ? w.u8Icon : 0];
  const S32 w3 = static_cast<S32>(G_ICON_u32GetWidth(pIcon)) + 2 * PAD;
  const S32 wAll = w1 + w2 + w3 + 4;

  T_INFO_vDrawInfoBar(pBitmap, wAll, HEIGHT - FRAME, x0, y0, IBS_SEMITRANSPARENT_WHITE_BAR);
  const POINT ptTop{x0, y0 + HEIGHT - FRAME}, ptRight{x0 + wAll, y0};
  G_BOX_vDrawFilled(pBitmap, colorText, &ptTop, static_cast<U32>(wAll + FRAME), FRAME);
  G_BOX_vDrawFilled(pBitmap, colorText, &ptRight, FRAME, HEIGHT);
  const POINT ptDivide1{x0 + w1, y0}, ptDivide2{x0 + w1 + 2 + w2, y0};
  G_BOX_vDrawFilled(pBitmap, colorLight, &ptDivide1, 2, HEIGHT - FRAME);
  G_BOX_vDrawFilled(pBitmap, colorLight, &ptDivide2, 2, HEIGHT - FRAME);

  const S32 yHeading = y0 + HEIGHT - FRAME - static_cast<S32>(G_FONTS_u32GetCoreHeight(pUnits)) - 4;
  POINT pt{x0 + PAD, yHeading};
  G_STRING_vPut(pBitmap, colorText, &pt, pUnits, pcMob);
  (void)T_INFO_nDrawInfoBox(pBitmap, 0, ROW, x0 + PAD - 4, y0 + ROW, KEY_MOBY, pUnits, pUnits, IBS_NONE, JUSTIFY_LEFT,
                            nLang);
  (void)T_INFO_nDrawInfoBox(pBitmap, 0, ROW, x0 + PAD - 4, y0, KEY_MOBX, pUnits, pUnits, IBS_NONE, JUSTIFY_LEFT, nLang);
  pt = POINT{x0 + w1 + 2 + PAD, yHeading};
  G_STRING_vPut(pBitmap, colorText, &pt, pUnits, pcElapsed);
  (void)T_INFO_nDrawInfoBox(pBitmap, 0, 2 * ROW, x0 + w1 + 2 + PAD - 4, y0, KEY_MOBT, pTime, pUnits, IBS_NONE,
                            JUSTIFY_LEFT, nLang);
  const POINT ptIcon{x0 + w1 + w2 + 4 + PAD,
                     y0 + (HEIGHT - FRAME - static_cast<S32>(G_ICON_u32GetHeight(pIcon))) / 2};
  G_ICON_vPut(pBitmap, pIcon, &ptIcon);
}
