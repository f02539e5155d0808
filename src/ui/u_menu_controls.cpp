// Menu control drawing. No state: every function draws into the BITMAP it is
// given from the values it is given, formatting into stack buffers, and runs
// in the view task's thread inside a layer's draw function.
#include "ui/u_menu_controls.h"

#include <algorithm>
#include <cstdio>

#include "runtime/color.h"
#include "ui/g_box.h"
#include "ui/g_fonts.h"
#include "ui/g_icon.h"
#include "ui/g_string.h"
#include "runtime/language.h"

namespace {

constexpr U32 C_POPUP_SELECTED = 64;
constexpr U32 C_TROUGH = 65;
constexpr U32 C_BOX = 66;
constexpr U32 C_FRAME = 67;
constexpr U32 C_TEXT = 68;

COLOR colour(U32 u32Entry) { return COLOR_colEntry(u32Entry); }
const FONT_DEF* pFont() { return std_11x14_font_def_ptr; }
S32 s32Width(const char* pc) { return pc != nullptr ? static_cast<S32>(G_STRING_u32GetWidth(pFont(), pc)) : 0; }
S32 s32FontHeight() { return static_cast<S32>(G_FONTS_u32GetHeight(pFont())); }
S32 s32Descender() { return static_cast<S32>(G_FONTS_u32GetDescenderHeight(pFont())); }

void vText(BITMAP* pBitmap, S32 x, S32 y, const char* pc, COLOR c = 0, BOOLEAN bDefault = TRUE) {
  if (pc == nullptr) return;
  POINT a{x, y};
  G_STRING_vPut(pBitmap, bDefault ? colour(C_TEXT) : c, &a, pFont(), pc);
}

const char* pcLeft(const U_MENU_RANGE* r) { return r->pcCtrlTextLeft != nullptr ? r->pcCtrlTextLeft : r->pcMinString; }
const char* pcRight(const U_MENU_RANGE* r) {
  return r->pcCtrlTextRight != nullptr ? r->pcCtrlTextRight : r->pcMaxString;
}

// Side texts at the common height; the x offsets differ per control.
void vSideTexts(BITMAP* pBitmap, POINT anchor, const U_MENU_RANGE* r, U32 h, S32 s32LeftEnd, S32 s32RightStart) {
  const S32 y = anchor.y + (static_cast<S32>(h) - 4) / 2 + s32Descender() - s32FontHeight() / 2 + 1;
  vText(pBitmap, s32LeftEnd - s32Width(pcLeft(r)), y, pcLeft(r));
  vText(pBitmap, s32RightStart, y, pcRight(r));
}

// value compared with a bound in the row's format: -1, 0 or 1.
int nCompare(DB_DATA_TYPE a, DB_DATA_TYPE b, DATA_FORMAT f) {
  if (f == DF_FLOAT) return a.fVal < b.fVal ? -1 : (a.fVal > b.fVal ? 1 : 0);
  if (f == DF_UNSIGNED32) return a.u32Val < b.u32Val ? -1 : (a.u32Val > b.u32Val ? 1 : 0);
  return a.s32Val < b.s32Val ? -1 : (a.s32Val > b.s32Val ? 1 : 0);
}

// The filled length of a slider (span = width - 6) or bar (span = width - 2).
S32 s32Filled(DB_DATA_TYPE v, const U_MENU_RANGE* r, S32 s32Span) {
  if (nCompare(v, r->minValue, r->dataFormat) < 0 || nCompare(r->minValue, r->maxValue, r->dataFormat) == 0) {
    return -1;
  }
  if (r->dataFormat == DF_FLOAT) {
    const float f = (v.fVal - r->minValue.fVal) * 100.0f / (r->maxValue.fVal - r->minValue.fVal) * 0.01f *
                    static_cast<float>(s32Span);
    return static_cast<S32>(f);
  }
  if (r->dataFormat == DF_UNSIGNED32) {
    const U32 pct = (v.u32Val - r->minValue.u32Val) * 100u / (r->maxValue.u32Val - r->minValue.u32Val);
    return static_cast<S32>(static_cast<U32>(s32Span) * pct / 100u);
  }
  const S32 pct = (v.s32Val - r->minValue.s32Val) * 100 / (r->maxValue.s32Val - r->minValue.s32Val);
  return s32Span * pct / 100;
}

void vFormatValue(char* pc, DB_DATA_TYPE v, const U_MENU_RANGE* r) {
  if (r->dataFormat == DF_FLOAT) {
    U_MENU_vPrecisionFormat(pc, v.fVal, r->u8precision);
  } else if (r->dataFormat == DF_UNSIGNED32) {
    std::snprintf(pc, 48, "%u", v.u32Val);
  } else {
    std::snprintf(pc, 48, "%d", v.s32Val);
  }
}

// Odd heights keep their size, even ones lose a row.
U32 u32Odd(S32 h) { return h <= 0 ? 0 : static_cast<U32>((h & 1) != 0 ? h : h - 1); }

void vRightMarker(BITMAP* pBitmap, S32 x, S32 y, S32 s32Size) {
  if (s32Size > 0) U_MENU_vDrawArrowRight(pBitmap, POINT{x, y}, static_cast<U32>(s32Size), colour(C_FRAME));
}

S32 s32WidestChoice(const char* const* ppc, U32 n) {
  S32 w = 0;
  for (U32 i = 0; ppc != nullptr && i < n; ++i) w = std::max(w, s32Width(ppc[i]));
  return w;
}

}  // namespace

void U_MENU_vDrawSlider(BITMAP* pBitmap, POINT anchor, DB_DATA_TYPE dbValue, const U_MENU_RANGE* pRange,
                        U32 u32sliderWidth, U32 u32sliderHeight) {
  const U32 w = u32sliderWidth, h = u32sliderHeight;
  vSideTexts(pBitmap, anchor, pRange, h, anchor.x - 1, anchor.x + static_cast<S32>(w) + 2);
  G_BOX_vDrawRoundedFilled(pBitmap, colour(C_TROUGH), &anchor, w, h, 4);
  G_BOX_vDrawRounded(pBitmap, colour(C_FRAME), &anchor, w, h, 4);
  S32 p = s32Filled(dbValue, pRange, static_cast<S32>(w) - 6);
  if (p < 0) p = 0;
  if (p > 2) {
    G_BOX_vDrawRoundedFilled(pBitmap, colour(C_FRAME), &anchor, static_cast<U32>(p + 2), h, 2);
  } else {
    const POINT a{anchor.x + 1, anchor.y};
    G_BOX_vDrawFilled(pBitmap, colour(C_FRAME), &a, 4, h);
  }
  const POINT t0{anchor.x + p + 1, anchor.y - 1};
  const POINT t1{t0.x, t0.y + 1};
  const POINT t2{t1.x + 1, t1.y};
  G_BOX_vDrawFilled(pBitmap, colour(C_FRAME), &t0, 4, h + 3);
  G_BOX_vDrawFilled(pBitmap, colour(C_TROUGH), &t1, 3, h + 2);
  G_BOX_vDrawFilled(pBitmap, colour(C_BOX), &t2, 2, h + 1);
}

void U_MENU_vDrawProgressBar(BITMAP* pBitmap, POINT anchor, DB_DATA_TYPE dbValue, const U_MENU_RANGE* pRange,
                             U32 u32barWidth, U32 u32barHeight) {
  const U32 w = u32barWidth, h = u32barHeight;
  vSideTexts(pBitmap, anchor, pRange, h, anchor.x - 1, anchor.x + static_cast<S32>(w) + 4);
  G_BOX_vDrawRoundedFilled(pBitmap, colour(C_TROUGH), &anchor, w, h, 4);
  G_BOX_vDrawRounded(pBitmap, colour(C_FRAME), &anchor, w, h, 4);
  const S32 p = s32Filled(dbValue, pRange, static_cast<S32>(w) - 2);
  if (p <= 0 || h < 3) return;
  const POINT a{anchor.x + 1, anchor.y + 1};
  G_BOX_vDrawFilled(pBitmap, colour(C_FRAME), &a, static_cast<U32>(p), h - 2);
}

void U_MENU_vDrawNumericEntry(BITMAP* pBitmap, POINT anchor, DB_DATA_TYPE dbValue, const U_MENU_RANGE* pRange,
                              U32 u32numboxWidth, U32 u32numboxHeight) {
  const S32 w = static_cast<S32>(u32numboxWidth), h = static_cast<S32>(u32numboxHeight);
  vSideTexts(pBitmap, anchor, pRange, u32numboxHeight, anchor.x - h / 2 - 8, anchor.x + w + h / 2 + 4);
  const BOOLEAN bAtMin = nCompare(dbValue, pRange->minValue, pRange->dataFormat) == 0 ? TRUE : FALSE;
  const BOOLEAN bAtMax = nCompare(dbValue, pRange->maxValue, pRange->dataFormat) == 0 ? TRUE : FALSE;
  char acValue[48];
  const char* pcValue = acValue;
  if (bAtMin && pRange->pcCtrlTextLeft != nullptr) {
    pcValue = pRange->pcCtrlTextLeft;
  } else if (bAtMin) {
    vFormatValue(acValue, pRange->minValue, pRange);
  } else if (bAtMax && pRange->pcCtrlTextRight != nullptr) {
    pcValue = pRange->pcCtrlTextRight;
  } else {
    vFormatValue(acValue, dbValue, pRange);
  }
  const U32 u32Arrow = u32Odd(h);
  if (!bAtMin) U_MENU_vDrawArrowLeft(pBitmap, POINT{anchor.x - 4, anchor.y}, u32Arrow, colour(C_FRAME));
  // A value on both bounds hides only the left triangle.
  if (!bAtMax || bAtMin) U_MENU_vDrawArrowRight(pBitmap, POINT{anchor.x + w + 1, anchor.y}, u32Arrow, colour(C_FRAME));
  G_BOX_vDraw(pBitmap, colour(C_FRAME), &anchor, u32numboxWidth, u32numboxHeight);
  const POINT inner{anchor.x + 1, anchor.y + 1};
  if (w > 2 && h > 2) G_BOX_vDrawFilled(pBitmap, colour(C_BOX), &inner, static_cast<U32>(w - 2), static_cast<U32>(h - 2));
  vText(pBitmap, anchor.x + 1 + (w - s32Width(pcValue) - 4) / 2,
        anchor.y + 1 + (h - 4) / 2 + s32Descender() - s32FontHeight() / 2, pcValue);
}

void U_MENU_vDrawSelectionBox(BITMAP* pBitmap, POINT anchor, U8 u8CurSel, U32 u32NumberSelections,
                              const char* pcText, const ICON* pIcon, U32 u32selectorWidth, U32 u32selectorHeight,
                              COLOR backgroundColor) {
  const S32 w = static_cast<S32>(u32selectorWidth), h = static_cast<S32>(u32selectorHeight);
  const U32 u32Arrow = u32Odd(h);
  if (u8CurSel > 0) U_MENU_vDrawArrowLeft(pBitmap, POINT{anchor.x - 6, anchor.y}, u32Arrow, colour(C_FRAME));
  if (static_cast<U32>(u8CurSel) + 1 != u32NumberSelections) {
    U_MENU_vDrawArrowRight(pBitmap, POINT{anchor.x + w + 4, anchor.y}, u32Arrow, colour(C_FRAME));
  }
  G_BOX_vDrawRounded(pBitmap, colour(C_BOX), &anchor, u32selectorWidth, u32selectorHeight, 2);
  const POINT inner{anchor.x + 1, anchor.y};
  if (w > 1 && h > 1) {
    G_BOX_vDrawRoundedFilled(pBitmap, backgroundColor, &inner, static_cast<U32>(w - 1), static_cast<U32>(h - 1), 2);
  }
  if (pcText != nullptr) {
    vText(pBitmap, anchor.x + 1 + (w - s32Width(pcText) - 2) / 2,
          anchor.y + (h - 1) / 2 + s32Descender() - s32FontHeight() / 2 + 1, pcText);
  } else if (pIcon != nullptr) {
    const POINT a{anchor.x + 1 + (w - static_cast<S32>(G_ICON_u32GetWidth(pIcon)) - 2) / 2,
                  anchor.y + (h - 1) / 2 - static_cast<S32>(G_ICON_u32GetHeight(pIcon)) / 2};
    G_ICON_vPut(pBitmap, pIcon, &a);
  }
}

void U_MENU_vDrawControlAction(BITMAP* pBitmap, POINT anchor, U32 u32value, U32 u32menuWidth, U32 u32subMenuHeight) {
  (void)u32value;
  const S32 rh = static_cast<S32>(u32subMenuHeight);
  vRightMarker(pBitmap, anchor.x + static_cast<S32>(u32menuWidth) - rh + 10, anchor.y + 3,
               (rh & 1) != 0 ? rh - 6 : rh - 5);
}

void U_MENU_vDrawSubMenuChoices(BITMAP* pBitmap, POINT anchor, U32 u32value, BOOLEAN bIsActive,
                                const char* const* ppcChoices, U32 u32NumberChoices, U32 u32menuWidth,
                                U32 u32subMenuHeight) {
  const S32 rh = static_cast<S32>(u32subMenuHeight);
  if (!bIsActive || u32NumberChoices == 1) {
    vRightMarker(pBitmap, anchor.x + static_cast<S32>(u32menuWidth) - rh + 5, anchor.y + 6,
                 (rh & 1) != 0 ? rh - 6 : rh - 5);
    return;
  }
  const S32 n = static_cast<S32>(u32NumberChoices);
  const S32 w = s32WidestChoice(ppcChoices, u32NumberChoices) + 22;
  S32 x = anchor.x + static_cast<S32>(u32menuWidth) - 1;
  if (x + w >= pBitmap->pixels_wide) x = pBitmap->pixels_wide - w;
  S32 y = anchor.y + rh * n / 2;
  if (y + rh >= pBitmap->pixels_high) {
    S32 c = y;
    while (c >= pBitmap->pixels_high) c -= rh;
    y = c - rh;
  } else if (y + rh * (1 - n) <= 0) {
    S32 k = 0;
    while (y + rh * (2 - n + k) <= 0) ++k;
    y += rh * (1 + k);
  }
  for (S32 i = 0; i < n; ++i) {
    const POINT row{x, y - i * (rh - 1)};
    const BOOLEAN bCurrent = static_cast<U32>(i) == u32value ? TRUE : FALSE;
    G_BOX_vDrawRoundedFilled(pBitmap, colour(bCurrent ? C_POPUP_SELECTED : C_TROUGH), &row, static_cast<U32>(w),
                             u32subMenuHeight, 4);
    G_BOX_vDrawRounded(pBitmap, colour(C_FRAME), &row, static_cast<U32>(w), u32subMenuHeight, 4);
    vText(pBitmap, row.x + 4, row.y + 4, ppcChoices != nullptr ? ppcChoices[i] : nullptr);
    if (bCurrent) vRightMarker(pBitmap, x + w - rh / 2, row.y + (rh - 17) / 2 + 1, 17);
  }
}

void U_MENU_vDrawActionListChoices(BITMAP* pBitmap, POINT anchor, U32 u32value, BOOLEAN bIsActive,
                                   const char* const* ppcChoices, U32 u32NumberChoices, U32 u32menuWidth,
                                   U32 u32actionListHeight) {
  const S32 rh = static_cast<S32>(u32actionListHeight);
  if (!bIsActive || u32NumberChoices == 1) {
    vRightMarker(pBitmap, anchor.x + static_cast<S32>(u32menuWidth) - rh + 10, anchor.y + 3,
                 (rh & 1) != 0 ? rh - 10 : rh - 11);
    return;
  }
  const S32 n = static_cast<S32>(u32NumberChoices);
  const S32 w = s32WidestChoice(ppcChoices, u32NumberChoices) + 28;
  S32 x = anchor.x + static_cast<S32>(u32menuWidth) - 1;
  if (x + w >= pBitmap->pixels_wide) x = pBitmap->pixels_wide - w;
  S32 y = anchor.y + rh * n / 2;
  if (y + rh >= pBitmap->pixels_high) {
    S32 c = y;
    while (c >= pBitmap->pixels_high) c -= rh;
    y = c - rh;
  } else {
    while (y + rh * (1 - n) <= 0) y += rh;
  }
  const S32 asc = static_cast<S32>(G_FONTS_u32GetAscenderHeight(pFont()));
  for (S32 i = 0; i < n; ++i) {
    const POINT row{x, y - i * (rh - 1)};
    const BOOLEAN bCurrent = static_cast<U32>(i) == u32value ? TRUE : FALSE;
    G_BOX_vDrawRoundedFilled(pBitmap, colour(bCurrent ? C_POPUP_SELECTED : C_TROUGH), &row, static_cast<U32>(w),
                             u32actionListHeight, 2);
    vText(pBitmap, row.x + 6, row.y + (s32Descender() + asc + rh + 1 - s32FontHeight()) / 2,
          ppcChoices != nullptr ? ppcChoices[i] : nullptr);
    if (bCurrent) vRightMarker(pBitmap, x + w - rh / 2 - 1, row.y + (rh - 17) / 2 + 1, 17);
  }
  const POINT lowest{x, y - (n - 1) * (rh - 1)};
  G_BOX_vDrawRounded(pBitmap, colour(C_FRAME), &lowest, static_cast<U32>(w), static_cast<U32>(n * (rh - 1) + 1), 2);
  const POINT outer{lowest.x - 1, lowest.y - 1};
  G_BOX_vDrawRounded(pBitmap, colour(C_POPUP_SELECTED), &outer, static_cast<U32>(w + 2),
                     static_cast<U32>((rh - 1) * n + 3), 2);
}

void U_MENU_vDrawControlCheckBox(BITMAP* pBitmap, POINT anchor, U32 u32value, U32 u32menuWidth,
                                 U32 u32subMenuHeight) {
  (void)u32subMenuHeight;  // the mark sits in a fixed 60-pixel row
  if (u32value == 0) return;
  const POINT a{anchor.x + static_cast<S32>(u32menuWidth) - 35,
                anchor.y + (60 - static_cast<S32>(G_ICON_u32GetHeight(&selected_radio_button))) / 2 - 1};
  G_ICON_vPut(pBitmap, &unselected_radio_button, &a);
  G_ICON_vPut(pBitmap, &selected_radio_button, &a);
}

void U_MENU_vDrawControlCheckList(BITMAP* pBitmap, POINT anchor, U32 u32value, U32 u32menuWidth,
                                  U32 u32subMenuHeight) {
  U_MENU_vDrawControlCheckBox(pBitmap, anchor, u32value, u32menuWidth, u32subMenuHeight);
}

void U_PALETTE_vChangePalette(U32 palette) { (void)palette; }
void U_PALETTE_vRegisterMenuItem() {}

// ---- the row controls over the registration parameter blocks ------------------

namespace {

const char* pcPhrase(MENU_NAME p) { return p != nullptr ? LANGUAGE_pcText(*p) : nullptr; }

U_MENU_RANGE sRange(DB_DATA_TYPE minV, DB_DATA_TYPE maxV, DATA_FORMAT f, MENU_NAME pLeft, MENU_NAME pRight,
                    const char* pcMin, const char* pcMax, U8 u8Precision) {
  U_MENU_RANGE r{};
  r.minValue = minV;
  r.maxValue = maxV;
  r.dataFormat = f;
  r.pcCtrlTextLeft = pcPhrase(pLeft);
  r.pcCtrlTextRight = pcPhrase(pRight);
  r.pcMinString = pcMin;
  r.pcMaxString = pcMax;
  r.u8precision = u8Precision;
  return r;
}

// The choice texts of a list in the current language, at most the row's
// limit of choices.
U32 u32ChoiceTexts(const MENU_NAME* pNames, U32 n, const char** apc) {
  const U32 u = std::min<U32>(n, MENU_MAX_SUB_MENU_CHOICES);
  for (U32 i = 0; i < u; ++i) apc[i] = pNames != nullptr ? pcPhrase(pNames[i]) : "";
  return u;
}

}  // namespace

void U_MENU_vDrawControlSlider(BITMAP* pBitmap, POINT anchor, DB_DATA_TYPE dbValue,
                               const M_SLIDER_PARAMETERS* parameters, DATA_FORMAT dataFormat, U32 u32sliderWidth,
                               U32 u32sliderHeight) {
  const U_MENU_RANGE r = sRange(parameters->minValue, parameters->maxValue, dataFormat, parameters->pCtrlTextLeft,
                                parameters->pCtrlTextRight, parameters->minString, parameters->maxString,
                                parameters->u8precision);
  U_MENU_vDrawSlider(pBitmap, anchor, dbValue, &r, u32sliderWidth, u32sliderHeight);
}

void U_MENU_vDrawControlProgressBar(BITMAP* pBitmap, POINT anchor, DB_DATA_TYPE dbValue,
                                    const M_PROGRESS_BAR_PARAMETERS* parameters, DATA_FORMAT dataFormat,
                                    U32 u32barWidth, U32 u32barHeight) {
  const U_MENU_RANGE r = sRange(parameters->minValue, parameters->maxValue, dataFormat, parameters->pCtrlTextLeft,
                                parameters->pCtrlTextRight, parameters->minString, parameters->maxString,
                                parameters->u8precision);
  U_MENU_vDrawProgressBar(pBitmap, anchor, dbValue, &r, u32barWidth, u32barHeight);
}

void U_MENU_vDrawControlNumericEntry(BITMAP* pBitmap, POINT anchor, DB_DATA_TYPE dbValue,
                                     const M_NUMERIC_ENTRY_PARAMETERS* parameters, DATA_FORMAT dataFormat,
                                     U32 u32numboxWidth, U32 u32numboxHeight) {
  const U_MENU_RANGE r = sRange(parameters->minValue, parameters->maxValue, dataFormat, parameters->pCtrlTextLeft,
                                parameters->pCtrlTextRight, parameters->minString, parameters->maxString,
                                parameters->u8precision);
  U_MENU_vDrawNumericEntry(pBitmap, anchor, dbValue, &r, u32numboxWidth, u32numboxHeight);
}

void U_MENU_vDrawControlSelectionBox(BITMAP* pBitmap, POINT anchor, U8 u8CurSel,
                                     const M_SELECTION_BOX_PARAMETERS* parameters, U32 u32selectorWidth,
                                     U32 u32selectorHeight, COLOR backgroundColor) {
  const BOOLEAN bInRange = u8CurSel < parameters->numberSelections ? TRUE : FALSE;
  const char* pcText =
      (parameters->pSelectionList != nullptr && bInRange) ? pcPhrase(parameters->pSelectionList[u8CurSel]) : nullptr;
  const ICON* pIcon = (parameters->pSelectionList == nullptr && parameters->pSelectionIcons != nullptr && bInRange)
                          ? parameters->pSelectionIcons[u8CurSel]
                          : nullptr;
  U_MENU_vDrawSelectionBox(pBitmap, anchor, u8CurSel, parameters->numberSelections, pcText, pIcon, u32selectorWidth,
                           u32selectorHeight, backgroundColor);
}

void U_MENU_vDrawControlSubMenu(BITMAP* pBitmap, POINT anchor, U32 u32value, const M_SUB_MENU_PARAMETERS* parameters,
                                U32 u32menuWidth, U32 u32subMenuHeight) {
  const char* apc[MENU_MAX_SUB_MENU_CHOICES];
  const U32 n = u32ChoiceTexts(parameters->pSubMenuChoices, parameters->numberChoices, apc);
  U_MENU_vDrawSubMenuChoices(pBitmap, anchor, u32value, parameters->bIsActive, apc,
                             parameters->numberChoices == 1 ? 1 : n, u32menuWidth, u32subMenuHeight);
}

void U_MENU_vDrawControlSubMenuWithNoArrow(BITMAP* pBitmap, POINT anchor, U32 u32value,
                                           const M_SUB_MENU_PARAMETERS* parameters, U32 u32menuWidth,
                                           U32 u32subMenuHeight) {
  U_MENU_vDrawControlSubMenu(pBitmap, anchor, u32value, parameters, u32menuWidth, u32subMenuHeight);
}

void U_MENU_vDrawControlActionList(BITMAP* pBitmap, POINT anchor, U32 u32value,
                                   const M_ACTION_LIST_PARAMETERS* parameters, U32 u32menuWidth,
                                   U32 u32actionListHeight) {
  const char* apc[MENU_MAX_SUB_MENU_CHOICES];
  const U32 n = u32ChoiceTexts(parameters->pActionListChoices, parameters->numberChoices, apc);
  U_MENU_vDrawActionListChoices(pBitmap, anchor, u32value, parameters->bIsActive, apc,
                                parameters->numberChoices == 1 ? 1 : n, u32menuWidth, u32actionListHeight);
}
