// The drawing of every edit window.
#include <algorithm>
#include <cstring>

#include "g_font_defs.h"
#include "generated/g_language.h"
#include "generated/g_mutexes.h"
#include "generated/phrases/g_phrases_nav_text.h"
#include "generated/phrases/g_phrases_t_nav_group_phrases.h"
#include "nav/t_nav_icons.h"
#include "navscreens/t_nav_group_colours.h"
#include "navscreens/t_nav_group_edit.h"
#include "navscreens/t_nav_group_popup.h"
#include "runtime/color.h"
#include "runtime/l_mutex.h"
#include "runtime/language.h"
#include "ui/g_box.h"
#include "ui/g_fonts.h"
#include "ui/g_icon.h"
#include "ui/g_line.h"
#include "ui/g_string.h"

namespace {

namespace P = T_NAV_GROUP_PHRASES;

// Colour table entries of the edit windows.
constexpr U32 COL_TEXT = NAV_GROUP_COLOR_TEXT;          // texts and frames
constexpr U32 COL_DISABLED = 33;                        // greyed texts and frames
constexpr U32 COL_POPUP = NAV_GROUP_COLOR_LIT_FILL;     // title, footer, focus and editing fills
constexpr U32 COL_BODY = NAV_GROUP_COLOR_LIST;          // body and value boxes
constexpr U32 COL_FIELD_FRAME = NAV_GROUP_COLOR_FRAME;  // value box frames
constexpr U32 COL_VALUE = 131;                          // characters of a text, track-style text
constexpr U32 COL_TRACK_FIRST = 148;                    // the 16 track colours
constexpr U32 TRACK_COLOURS = 16;
constexpr U32 TRACK_STYLES = 5;
constexpr S32 RADIUS = 3;

COLOR col(U32 u32Entry) { return COLOR_colEntry(u32Entry); }
S32 s32Width(const char* pc, const FONT_DEF* pFont = NAV_GROUP_pSmallFont()) {
  return static_cast<S32>(G_STRING_u32GetWidth(pFont, pc));
}
U32 u32Pos(S32 n) { return n > 0 ? static_cast<U32>(n) : 0; }
// A phrase table's text in the current language; "" for none.
const char* pcPhrase(const char* const* pTable) { return pTable != nullptr ? pTable[nCurrentLanguage()] : ""; }

void vText(BITMAP* pBitmap, U32 u32Color, S32 x, S32 y, const char* pc, const FONT_DEF* pFont = NAV_GROUP_pSmallFont()) {
  POINT at{x, y};
  G_STRING_vPut(pBitmap, col(u32Color), &at, pFont, pc);
}

void vFill(BITMAP* pBitmap, COLOR c, S32 x, S32 y, S32 w, S32 h) {
  if (w <= 0 || h <= 0) return;
  const POINT at{x, y};
  G_BOX_vDrawFilled(pBitmap, c, &at, u32Pos(w), u32Pos(h));
}

// The windows' box: two rounded outlines and a rounded fill 2 pixels inside.
void vBox(BITMAP* pBitmap, U32 u32Frame, U32 u32Fill, S32 x, S32 y, S32 w, S32 h, S32 r = RADIUS) {
  if (w <= 4 || h <= 4) return;
  POINT at{x, y};
  G_BOX_vDrawRounded(pBitmap, col(u32Frame), &at, u32Pos(w), u32Pos(h), u32Pos(r));
  at = POINT{x + 1, y + 1};
  G_BOX_vDrawRounded(pBitmap, col(u32Frame), &at, u32Pos(w - 2), u32Pos(h - 2), u32Pos(r));
  at = POINT{x + 2, y + 2};
  G_BOX_vDrawRoundedFilled(pBitmap, col(u32Fill), &at, u32Pos(w - 4), u32Pos(h - 4), u32Pos(r));
}

void vHLine(BITMAP* pBitmap, COLOR c, S32 x0, S32 x1, S32 y) {
  POINT a{x0, y}, b{x1, y};
  G_LINE_vDraw(pBitmap, c, &a, &b);
}

// One row's layout: its value box's bottom, the text baseline in it, and
// the box height.
struct ROW_AT {
  S32 yBox;
  S32 yText;
  S32 hBox;
};

// The window's geometry.
struct FRAME {
  S32 x, y, w, h;  // the window, bottom-left anchored
  S32 fh;          // h of the 11 x 14 font
};

// The entry of a one-value row, as the key handler steps it.
U8 u8Value(const EDIT_FIELD& f) { return f.value_string != nullptr ? static_cast<U8>(f.value_string[0]) : 0; }

// The icon a one-value icon row shows, null when the list has none there.
const ICON* pRowIcon(const EDIT_FIELD& f) {
  switch (f.type) {
    case EDIT_TYPE_ICON: {
      const U8 v = u8Value(f);
      return g_NAV_Icons_Large[v < NAV_ICON_COUNT ? v : 0];
    }
    case EDIT_TYPE_ICON_ARRAY: return f.pDisplayList != nullptr ? g_NAV_Icons_Large[T_NAV_GROUP_u8IconOfRow(&f)] : nullptr;
    case EDIT_TYPE_ICON_VAR:
      if (f.pDisplayList == nullptr || f.nDisplayList == 0) return nullptr;
      return static_cast<const ICON* const*>(f.pDisplayList)[T_NAV_GROUP_u16ListEntry(&f)];
    default: return nullptr;
  }
}

// The phrase a list row shows, "" when its list has none.
const char* pcRowPhrase(const EDIT_FIELD& f) {
  if (f.pDisplayList == nullptr || f.nDisplayList == 0) return "";
  const PHRASE* p = static_cast<const PHRASE* const*>(f.pDisplayList)[T_NAV_GROUP_u16ListEntry(&f)];
  return p != nullptr ? LANGUAGE_pcText(*p) : "";
}

// The value box's x for a box of width w: at its percentage of the window
// (0 means 40 %), or ending 12 pixels before the right edge.
S32 s32ValueX(const FRAME& fr, const EDIT_FIELD& f, S32 w) {
  if (f.left_part_percent < 0) return fr.x + fr.w - 12 - w;
  const S32 pct = f.left_part_percent == 0 ? 40 : f.left_part_percent;
  return fr.x + fr.w * pct / 100;
}

// A text row: each character, the one under the cursor in a box of its own.
void vTextValue(BITMAP* pBitmap, const FRAME& fr, const EDIT_FIELD& f, const ROW_AT& r, U32 u32Frame, U32 u32Fill) {
  const S32 x0 = s32ValueX(fr, f, 0);
  const S32 xEnd = fr.x + fr.w - 12;
  vBox(pBitmap, u32Frame, u32Fill, x0, r.yBox, xEnd - x0, r.hBox);
  if (f.value_string == nullptr) return;
  S32 x = x0 + 6;
  for (S32 i = 0; i < f.string_len && f.value_string[i] != '\0'; ++i) {
    const char ac[2] = {f.value_string[i], '\0'};
    const S32 w = s32Width(ac);
    if (f.highlight == i + 1) {
      vBox(pBitmap, COL_FIELD_FRAME, COL_POPUP, x, r.yBox + 1, w + 6, r.hBox - 2, 2);
      x += 3;
      vText(pBitmap, COL_VALUE, x, r.yText, ac);
      x += w + 3;
    } else {
      vText(pBitmap, COL_VALUE, x, r.yText, ac);
      x += w;
    }
    if (x >= xEnd) break;
  }
  // The cursor may sit on the blank that extends the text.
  if (f.highlight > 0 && f.highlight <= f.string_len && f.value_string[f.highlight - 1] == '\0' && x + 8 < xEnd) {
    vBox(pBitmap, COL_FIELD_FRAME, COL_POPUP, x, r.yBox + 1, 10, r.hBox - 2, 2);
  }
}

// A line sample across a box: 1 or 2 pixels thick, dashed, or a row of dots.
enum class SAMPLE { THIN, WIDE, DASHED, DOTS };
void vLineSample(BITMAP* pBitmap, COLOR c, S32 x0, S32 x1, S32 yMid, SAMPLE e) {
  switch (e) {
    case SAMPLE::THIN: vHLine(pBitmap, c, x0, x1, yMid); break;
    case SAMPLE::WIDE:
      vHLine(pBitmap, c, x0, x1, yMid);
      vHLine(pBitmap, c, x0, x1, yMid + 1);
      break;
    case SAMPLE::DASHED:
      for (S32 x = x0; x <= x1; x += 10) vHLine(pBitmap, c, x, std::min(x + 5, x1), yMid);
      break;
    case SAMPLE::DOTS:
      for (S32 x = x0; x + 3 <= x1; x += 13) vFill(pBitmap, c, x, yMid - 1, 3, 3);
      break;
  }
}

// The value of a one-value row in its box.
void vOneValue(BITMAP* pBitmap, const FRAME& fr, const EDIT_FIELD& f, const ROW_AT& r, U32 u32Frame, U32 u32Fill,
               BOOLEAN bGrey) {
  const U32 u32Text = bGrey ? COL_DISABLED : COL_TEXT;
  switch (f.type) {
    case EDIT_TYPE_YESNO:
    case EDIT_TYPE_STATIC: {
      const char* pcYes = LANGUAGE_pcText(NAV_TEXT::Yes);
      const char* pcNo = LANGUAGE_pcText(NAV_TEXT::No);
      const S32 w = std::max(s32Width(pcYes), s32Width(pcNo)) + 12;
      const S32 x = s32ValueX(fr, f, w);
      const char* pc = u8Value(f) == 1 ? pcYes : pcNo;
      vBox(pBitmap, u32Frame, u32Fill, x, r.yBox, w, r.hBox);
      vText(pBitmap, f.type == EDIT_TYPE_STATIC ? COL_DISABLED : u32Text, x + (w - s32Width(pc)) / 2, r.yText, pc);
      return;
    }
    case EDIT_TYPE_STRING_LIST: {
      const char* pc = pcRowPhrase(f);
      const S32 w = s32Width(pc) + 12;
      const S32 x = s32ValueX(fr, f, w);
      vBox(pBitmap, u32Frame, u32Fill, x, r.yBox, w, r.hBox);
      vText(pBitmap, u32Text, x + 6, r.yText, pc);
      return;
    }
    case EDIT_TYPE_ICON:
    case EDIT_TYPE_ICON_ARRAY:
    case EDIT_TYPE_ICON_VAR: {
      const S32 s = r.hBox;
      const S32 x = s32ValueX(fr, f, s);
      vBox(pBitmap, u32Frame, u32Fill, x, r.yBox, s, s);
      if (const ICON* pIcon = pRowIcon(f)) {
        const POINT at{x + (s - static_cast<S32>(G_ICON_u32GetWidth(pIcon))) / 2,
                       r.yBox + (s - static_cast<S32>(G_ICON_u32GetHeight(pIcon))) / 2};
        G_ICON_vPut(pBitmap, pIcon, &at);
      }
      return;
    }
    default: break;
  }
  // The rows drawn across the rest of the window: colours and line styles.
  const S32 x = s32ValueX(fr, f, 0);
  const S32 w = fr.x + fr.w - 12 - x;
  vBox(pBitmap, u32Frame, u32Fill, x, r.yBox, w, r.hBox);
  const S32 xIn = x + 6, xOut = x + w - 7, yMid = r.yBox + r.hBox / 2;
  const U8 v = u8Value(f);
  switch (f.type) {
    case EDIT_TYPE_COLOR: {
      // A colour the store calls missing (16 and above) shows as the first.
      const U32 u32Entry = COL_TRACK_FIRST + (v < TRACK_COLOURS ? v : 0);
      vFill(pBitmap, col(u32Entry), xIn, r.yBox + 4, xOut - xIn + 1, r.hBox - 8);
      return;
    }
    case EDIT_TYPE_WAKELINECOLOR:
      vFill(pBitmap, COLOR_vGetPivoraColorDef(v), xIn, r.yBox + 4, xOut - xIn + 1, r.hBox - 8);
      return;
    case EDIT_TYPE_TRACKSTYLE: {
      // A style beyond the known ones shows as the store's default, by depth.
      const U8 s = v < TRACK_STYLES ? v : static_cast<U8>(TRACK_STYLE_COLOR_BY_DEPTH);
      const COLOR c = col(COL_TEXT);
      switch (s) {
        case TRACK_STYLE_BREADCRUMBS: vLineSample(pBitmap, c, xIn, xOut, yMid, SAMPLE::DOTS); break;
        case TRACK_STYLE_SHORT_DASHED_LINE: vLineSample(pBitmap, c, xIn, xOut, yMid, SAMPLE::DASHED); break;
        case TRACK_STYLE_THIN_LINE: vLineSample(pBitmap, c, xIn, xOut, yMid, SAMPLE::THIN); break;
        case TRACK_STYLE_WIDE_LINE: vLineSample(pBitmap, c, xIn, xOut, yMid, SAMPLE::WIDE); break;
        default: vText(pBitmap, COL_VALUE, xIn, r.yText, LANGUAGE_pcText(P::Color_By_Depth)); break;
      }
      return;
    }
    case EDIT_TYPE_WAKELINESTYLE:
      vLineSample(pBitmap, col(COL_TEXT), xIn, xOut, yMid, v == WAKELINE_STYLE_WIDE_LINE ? SAMPLE::WIDE : SAMPLE::THIN);
      return;
    default: return;
  }
}

// The Save-type row: a button holding its label, with a small right-pointing
// triangle at its end while focused.
void vSaveButton(BITMAP* pBitmap, const FRAME& fr, const EDIT_FIELD& f, const ROW_AT& r, const char* pcLabel) {
  const BOOLEAN bFocus = f.highlight >= 0 ? TRUE : FALSE;
  const S32 x = fr.x + 6;
  const S32 w = s32Width(pcLabel) + (r.hBox / 2) + 6 + 6;
  vBox(pBitmap, COL_FIELD_FRAME, bFocus ? COL_POPUP : COL_BODY, x, r.yBox, w, r.hBox);
  vText(pBitmap, COL_TEXT, fr.x + 12, r.yText, pcLabel);
  if (!bFocus) return;
  // h/4 columns, each 2 pixels longer at both ends than the one to its right.
  const S32 n = fr.fh / 4;
  const S32 xTip = x + w - 6;
  const S32 yMid = r.yBox + r.hBox / 2;
  for (S32 k = 0; k < n; ++k) {
    const S32 xc = xTip - k;
    POINT a{xc, yMid - 2 * k}, b{xc, yMid + 2 * k};
    G_LINE_vDraw(pBitmap, col(COL_TEXT), &a, &b);
  }
}

}  // namespace

void T_NAV_GROUP_vEditWindowDraw(POPUP_WINDOW* pWin, BITMAP* pBitmap) {
  if (pWin == nullptr || pBitmap == nullptr) return;
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const auto* w = reinterpret_cast<const POPUP_EDIT_WINDOW*>(pWin);  // the base is the first member
  FRAME fr{pWin->ptAnchor.x, pWin->ptAnchor.y, pWin->nWidth, pWin->nHeight, T_NAV_GROUP_s32CharHeight()};
  const S32 h = fr.fh;
  const S32 e = w->bOutside ? 39 - h : 0;

  // Title band at the top edge.
  const S32 hTitle = h + 7 + e;
  const S32 yTitle = fr.y + fr.h - hTitle;
  vBox(pBitmap, COL_TEXT, COL_POPUP, fr.x, yTitle, fr.w, hTitle);
  if (pWin->strTitle != nullptr) {
    const char* pcTitle = pcPhrase(pWin->strTitle);
    vText(pBitmap, COL_TEXT, fr.x + (fr.w - s32Width(pcTitle, NAV_GROUP_pLargeFont())) / 2, yTitle + 7 + e / 2, pcTitle, NAV_GROUP_pLargeFont());
  }

  // Footer at the bottom edge: line 1 lowest, every line from line 1's x.
  S32 nLines = 0;
  while (pWin->ppStrFooter != nullptr && pWin->ppStrFooter[nLines] != nullptr && nLines < 8) ++nLines;
  const S32 hFooter = nLines > 0 ? (h + 6) * nLines + 1 : 0;
  if (nLines > 0) {
    vBox(pBitmap, COL_TEXT, COL_POPUP, fr.x, fr.y, fr.w, hFooter);
    const S32 xLine = fr.x + (fr.w - s32Width(pWin->ppStrFooter[0])) / 2;
    for (S32 i = 0; i < nLines; ++i) vText(pBitmap, COL_TEXT, xLine, fr.y + 9 + i * (h + 6), pWin->ppStrFooter[i]);
  }

  // Body between them.
  vBox(pBitmap, COL_TEXT, COL_BODY, fr.x, fr.y + hFooter, fr.w, yTitle - fr.y - hFooter);

  // Rows, h + 15 apart from just below the title; hidden rows take no place.
  S32 nAt = 0;
  for (const EDIT_FIELD* f = w->pEditFields; f != nullptr && f->type != EDIT_TYPE_INVALID && f->name != nullptr; ++f) {
    if (f->bInactive) continue;
    const ROW_AT r{yTitle - (nAt + 1) * (h + 15) + 5, yTitle - (nAt + 1) * (h + 15) + 8, h + 6};
    ++nAt;
    const char* pcLabel = pcPhrase(f->name);
    if (f->type == EDIT_TYPE_SAVE) {
      vSaveButton(pBitmap, fr, *f, r, pcLabel);
      continue;
    }
    if (f->highlight == 0) vBox(pBitmap, COL_FIELD_FRAME, COL_POPUP, fr.x + 6, r.yBox, s32Width(pcLabel) + 12, r.hBox);
    vText(pBitmap, f->bDisabled ? COL_DISABLED : COL_TEXT, fr.x + 12, r.yText, pcLabel);
    const BOOLEAN bEditing = f->highlight >= 1 ? TRUE : FALSE;
    const U32 u32Frame = f->bDisabled ? COL_DISABLED : COL_FIELD_FRAME;
    const U32 u32Fill = bEditing ? COL_POPUP : COL_BODY;
    if (f->type == EDIT_TYPE_CHAR) {
      vTextValue(pBitmap, fr, *f, r, u32Frame, u32Fill);
    } else {
      vOneValue(pBitmap, fr, *f, r, u32Frame, u32Fill, f->bDisabled);
    }
  }
}
