// Drawing of the track screens (see t_nav_edit_track.h): a panel of rows
// (Name, Visibility, Style, Colour, Save) whose height follows the rows the
// screen shows, the style as a sample drawn by the chart graphics library,
// and the saved track's information box; and the saved-track picker's list.
// Runs in the view task under NAV_EDIT_LOCK (taken by the frame's render).
#include <algorithm>
#include <cstdio>
#include <cstring>

#include "chartlib/gf_bitmap.h"
#include "chartlib/gf_line.h"
#include "chartlib/gr_context.h"
#include "generated/phrases/g_phrases_nav_text.h"
#include "generated/phrases/g_phrases_t_nav_edit_phrases.h"
#include "generated/phrases/g_phrases_t_nav_group_phrases.h"
#include "nav/t_nav_overlay.h"
#include "navdb/t_nav_twr.h"
#include "navscreens/t_nav_edit_draw.h"
#include "navscreens/t_nav_edit_pick.h"
#include "navscreens/t_nav_edit_track.h"
#include "runtime/color.h"
#include "ui/g_box.h"
#include "ui/g_fonts.h"
#include "ui/g_string.h"
#include "ui/u_menu_arrow.h"
#include "runtime/language.h"

namespace {

constexpr U32 WHITE = 128, LIGHT_GREY = 129, DARK_GREY = 130, BLACK = 131;
constexpr S32 LABEL_X = 300, VALUE_X = 432, SAMPLE_X = 436, SAMPLE_LENGTH = 224;
constexpr S32 CRUMB_PITCH = 13, CRUMB_SPAN = 221;
constexpr SINT LIBRARY_COLOR_BLACK = 0;  // the chart palette's first entry: track colour 0
constexpr GL_COLOUR CRUMB_TRANSPARENT = 15;
// The random choice's swatch: palette entries 163 down to 148.
constexpr U32 STRIPE_FIRST = 163, STRIPE_WIDE = 14, STRIPES_WIDE = 14, STRIPE_NARROW = 13;
constexpr size_t INFO_TEXT = 41;  // a line of the information box: 40 characters

COLOR col(U32 u32Entry) { return COLOR_colEntry(u32Entry); }
const FONT_DEF* pFont() { return std_16x17_font_def_ptr.load(); }
S32 s32Width(const char* pc) { return static_cast<S32>(G_STRING_u32GetWidth(pFont(), pc)); }

void vText(BITMAP* p, S32 x, S32 y, const char* pc) {
  POINT a{x, y};
  G_STRING_vPut(p, col(BLACK), &a, pFont(), pc);
}

// The black double frame and light-grey face inside the white panel; on the
// saved track's screen they hold the rows only.
void vFrame(BITMAP* p, S32 x, S32 y, S32 w, S32 h) {
  T_NAV_EDIT_vDrawRounded(p, BLACK, x, y, w, h, 5, false);
  T_NAV_EDIT_vDrawRounded(p, BLACK, x + 1, y + 1, w - 2, h - 2, 3, false);
  T_NAV_EDIT_vDrawRounded(p, LIGHT_GREY, x + 2, y + 2, w - 4, h - 4, 3, true);
}

// A row's label, framed while the row is selected.
void vLabel(BITMAP* p, S32 L, const char* pc, bool bSelected) {
  if (bSelected) {
    const S32 w = s32Width(pc);
    T_NAV_EDIT_vDrawRounded(p, DARK_GREY, 295, L - 5, w + 9, 27, 3, false);
    T_NAV_EDIT_vDrawRounded(p, WHITE, 296, L - 4, w + 7, 25, 3, true);
  }
  vText(p, LABEL_X, L, pc);
}

// A value's box, white under its outline while the value is edited.
void vValueBox(BITMAP* p, S32 L, S32 wOutline, S32 wFill, bool bEditing) {
  if (bEditing) T_NAV_EDIT_vDrawRounded(p, WHITE, VALUE_X, L - 4, wFill, 25, 3, true);
  T_NAV_EDIT_vDrawRounded(p, DARK_GREY, VALUE_X, L - 5, wOutline, 27, 3, false);
}

void vVisibilityRow(BITMAP* p, const NAV_TRK_EDIT& t, U32 nLang, S32 L) {
  vLabel(p, L, T_NAV_EDIT_PHRASES::Visibility[nLang], t.eState == TRK_EDIT_VISIBILITY);
  const S32 m = std::max(s32Width(NAV_TEXT::Hidden[nLang]), s32Width(NAV_TEXT::Visible[nLang]));
  vValueBox(p, L, m + 21, m + 19, t.eState == TRK_EDIT_VISIBILITY_VALUE);
  vText(p, 437, L, t.bVisible ? NAV_TEXT::Visible[nLang] : NAV_TEXT::Hidden[nLang]);
}

// The style's sample, drawn as the chart draws tracks: dots of the track's
// breadcrumb bitmap, or a dashed, thin or wide black line; by depth as text.
void vStyleSample(BITMAP* p, U32 u32Style, U32 nLang, S32 L) {
  if (u32Style >= TRACK_STYLE_COLOR_BY_DEPTH) {
    vText(p, 437, L, T_NAV_GROUP_PHRASES::Color_By_Depth[nLang]);
    return;
  }
  GR_CONTEXT gc{};
  (void)gr_InitGC(&gc, static_cast<SINT>(p->__u32PixelWidthOfBuffer), p->pixels_high_full_screen,
                  reinterpret_cast<VSCREENPTR>(p->pBuffer));
  (void)gr_SetClipArea(&gc, p->s32ClipLeft, p->s32ClipBottom, p->s32ClipRight - p->s32ClipLeft + 1,
                       p->s32ClipTop - p->s32ClipBottom + 1);
  (void)gr_SetColor(&gc, LIBRARY_COLOR_BLACK);
  const SINT y = L + 7;
  if (u32Style == TRACK_STYLE_BREADCRUMBS) {
    (void)gr_SetBitmapZoom(&gc, 1, 1);
    (void)gr_SetBitmapDirection(&gc, 0);
    (void)gr_SetPatternStatus(&gc, FALSE);
    (void)gr_SetTranspAttr(&gc, 0, CRUMB_TRANSPARENT);
    for (SINT x = SAMPLE_X; x <= SAMPLE_X + CRUMB_SPAN; x += CRUMB_PITCH) {
      (void)gr_SetAbsPenPos(&gc, x, y);
      (void)gr_PrintBitmapWithType(&gc, NAV_DOT_BITMAP_CURRENT, 0);
    }
    return;
  }
  (void)gr_SetDrawingTool(&gc, u32Style == TRACK_STYLE_WIDE_LINE ? BRUSH : STD_PEN);
  (void)gr_SetPixelSize(&gc, u32Style == TRACK_STYLE_WIDE_LINE ? 2 : 1);
  if (u32Style == TRACK_STYLE_SHORT_DASHED_LINE) {
    (void)gr_SetPatternType(&gc, NAV_DASH_PATTERN_TABLE);
    (void)gr_SetPatternIndex(&gc, 0);
    (void)gr_ResetPattern(&gc);
    (void)gr_SetPatternStatus(&gc, TRUE);
  } else {
    (void)gr_SetPatternStatus(&gc, FALSE);
  }
  (void)gr_SetAbsPenPos(&gc, SAMPLE_X, y);
  (void)gr_DrawAbsLine(&gc, SAMPLE_X + SAMPLE_LENGTH, y);
}

void vStyleRow(BITMAP* p, const NAV_TRK_EDIT& t, U32 nLang, S32 L) {
  vLabel(p, L, T_NAV_GROUP_PHRASES::Style[nLang], t.eState == TRK_EDIT_STYLE);
  vValueBox(p, L, 232, 232, t.eState == TRK_EDIT_STYLE_VALUE);
  vStyleSample(p, t.u32Style, nLang, L);
}

void vColorRow(BITMAP* p, const NAV_TRK_EDIT& t, U32 nLang, S32 L, bool bRandomChoice) {
  vLabel(p, L, T_NAV_GROUP_PHRASES::Color[nLang], t.eState == TRK_EDIT_COLOR);
  vValueBox(p, L, 232, 232, t.eState == TRK_EDIT_COLOR_VALUE);
  const POINT frame{436, L - 1};
  G_BOX_vDraw(p, col(DARK_GREY), &frame, 224, 19);
  if (!bRandomChoice) {
    const POINT swatch{437, L};
    G_BOX_vDrawFilled(p, col(T_NAV_EDIT_u32TrackColorEntry(t.u32ActualColor)), &swatch, 222, 17);
    return;
  }
  S32 x = 437;
  for (U32 i = 0; i < TRK_EDIT_COLORS; ++i) {
    const U32 w = i < STRIPES_WIDE ? STRIPE_WIDE : STRIPE_NARROW;
    const POINT stripe{x, L};
    G_BOX_vDrawFilled(p, col(STRIPE_FIRST - i), &stripe, w, 17);
    x += static_cast<S32>(w);
  }
}

void vSaveRow(BITMAP* p, const NAV_TRK_EDIT& t, U32 nLang, S32 L) {
  const char* pc = T_NAV_EDIT_PHRASES::Save[nLang];
  const S32 w = s32Width(pc);
  const bool bSelected = t.eState == TRK_EDIT_SAVE;
  if (bSelected) T_NAV_EDIT_vDrawRounded(p, WHITE, 295, L - 4, w + 18, 25, 3, true);
  T_NAV_EDIT_vDrawRounded(p, DARK_GREY, 295, L - 5, w + 20, 27, 3, false);
  vText(p, LABEL_X, L, pc);
  if (bSelected) U_MENU_vDrawArrowRight(p, POINT{w + 301, L}, 17, col(BLACK));
}

// Panel and row heights of one screen; a row at height 0 is not shown.
struct LAYOUT {
  S32 y;
  S32 h;
  S32 yFrame;  // the frame's bottom and height
  S32 hFrame;
  S32 L[5];  // Name, Visibility, Style, Colour, Save
};

void vPanelAndRows(BITMAP* p, const LAYOUT& l, bool bRandomChoice) {
  const NAV_TRK_EDIT& t = T_NAV_EDIT_rTrkEdit();
  const U32 nLang = LANGUAGE_u32Index(t.nLang);
  T_NAV_EDIT_vDrawRounded(p, WHITE, 289, l.y, 382, l.h, 6, true);
  T_NAV_vDrawTitleBox(p, T_NAV_EDIT_pTitle(), nLang);
  vFrame(p, 290, l.yFrame, 380, l.hFrame);
  if (l.L[1] != 0) vVisibilityRow(p, t, nLang, l.L[1]);
  if (l.L[2] != 0 && T_NAV_EDIT_bTrackStyleRowShown()) vStyleRow(p, t, nLang, l.L[2]);
  if (l.L[3] != 0 && T_NAV_EDIT_bTrackColorRowShown()) vColorRow(p, t, nLang, l.L[3], bRandomChoice);
  vSaveRow(p, t, nLang, l.L[4]);
}

// The name, one character at a time while edited: the cursor's character
// framed and set apart.
void vName(BITMAP* p, const NAV_TRK_EDIT& t) {
  const bool bEditing = t.eState == TRK_EDIT_NAME_VALUE;
  if (bEditing) T_NAV_EDIT_vDrawRounded(p, WHITE, 391, 353, 273, 25, 3, true);
  T_NAV_EDIT_vDrawRounded(p, DARK_GREY, 390, 352, 275, 27, 3, false);
  char acName[TRK_EDIT_NAME_SIZE];
  std::snprintf(acName, sizeof acName, "%.*s", static_cast<int>(sizeof acName - 1), t.sName);
  if (!bEditing) {
    vText(p, 395, 357, acName);
    return;
  }
  S32 x = 395;
  const S32 n = static_cast<S32>(std::strlen(acName));
  for (S32 i = 0; i < n || i == t.nPosition; ++i) {
    if (i >= static_cast<S32>(TRK_EDIT_NAME_SIZE) - 1) break;
    const char ac[2] = {i < n ? acName[i] : ' ', '\0'};
    const S32 w = s32Width(ac);
    if (i == t.nPosition) {
      const POINT frame{x, 354};
      G_BOX_vDraw(p, col(DARK_GREY), &frame, static_cast<U32>(w + 5), 23);
      vText(p, x + 3, 357, ac);
      x += w + 6;
    } else {
      vText(p, x, 357, ac);
      x += w;
    }
  }
}

// The lower box's two lines: when the track was made and its point count.
void vTrackInfo(BITMAP* p, U32 u32DateTime, U16 u16Count, U32 nLang, S32 yCreated, S32 yCount) {
  T_NAV_EDIT_vDrawCreatedLine(p, NAV_EDIT_FOOTER_X, yCreated, u32DateTime, nLang);
  char ac[INFO_TEXT];
  std::snprintf(ac, sizeof ac, "%d %s", static_cast<int>(u16Count), T_NAV_GROUP_PHRASES::Trackpoints[nLang]);
  vText(p, 306, yCount, ac);
}

constexpr S32 PICK_X = 343, PICK_Y = 109, PICK_W = 274, PICK_H = 296;
constexpr S32 PICK_FIRST = 372, PICK_PITCH = 32;

}  // namespace

void T_NAV_vCurrentTrackAppearanceRender(BITMAP* pBitmap) {
  if (T_NAV_EDIT_rTrkEdit().bVisible) {
    vPanelAndRows(pBitmap, LAYOUT{216, 198, 217, 196, {0, 374, 336, 298, 241}}, false);
  } else {
    vPanelAndRows(pBitmap, LAYOUT{314, 100, 315, 98, {0, 377, 0, 0, 339}}, false);
  }
}

void T_NAV_vTrackDefaultsRender(BITMAP* pBitmap) {
  vPanelAndRows(pBitmap, LAYOUT{151, 262, 152, 260, {0, 357, 297, 237, 177}},
                T_NAV_EDIT_rTrkEdit().bUseRandomColor != FALSE);
}

void T_NAV_vEditTrackRender(BITMAP* pBitmap) {
  const NAV_TRK_EDIT& t = T_NAV_EDIT_rTrkEdit();
  const U32 nLang = LANGUAGE_u32Index(t.nLang);
  vPanelAndRows(pBitmap, LAYOUT{17, 396, 92, 320, {357, 297, 237, 177, 117}}, false);
  vLabel(pBitmap, 357, T_NAV_EDIT_PHRASES::Name[nLang], t.eState == TRK_EDIT_NAME);
  vName(pBitmap, t);
  T_NAV_EDIT_vDrawRounded(pBitmap, BLACK, 290, 18, 380, 76, 5, false);
  T_NAV_EDIT_vDrawRounded(pBitmap, BLACK, 291, 19, 378, 74, 3, false);
  vTrackInfo(pBitmap, t.u32DateTime, t.u16Count, nLang, 32, 62);
}

void T_NAV_vSelectTrackRender(BITMAP* pBitmap) {
  const NAV_TRK_SEL& s = T_NAV_EDIT_rTrkSel();
  const U32 nLang = LANGUAGE_u32Index(s.nLang);
  T_NAV_vDrawTitleBox(pBitmap, T_NAV_EDIT_pTitle(), nLang);
  T_NAV_EDIT_vDrawRounded(pBitmap, WHITE, PICK_X, PICK_Y, PICK_W, PICK_H, 4, false);
  T_NAV_EDIT_vDrawRounded(pBitmap, BLACK, PICK_X + 1, PICK_Y + 1, PICK_W - 2, PICK_H - 2, 4, false);
  T_NAV_EDIT_vDrawRounded(pBitmap, BLACK, PICK_X + 2, PICK_Y + 2, PICK_W - 4, PICK_H - 4, 2, false);
  T_NAV_EDIT_vDrawRounded(pBitmap, LIGHT_GREY, PICK_X + 3, PICK_Y + 3, PICK_W - 6, PICK_H - 6, 2, true);
  const POINT tab{615, 110};
  T_NAV_vDrawScrollTab(pBitmap, &tab, s.nTop != 0 ? TRUE : FALSE,
                       s.nTop + NAV_EDIT_LIST_ROWS < static_cast<S32>(s.nCount) ? TRUE : FALSE);
  const U32 nCount = std::min<U32>(s.nCount, TRK_EDIT_TRACKS);
  for (S32 i = 0; i < NAV_EDIT_LIST_ROWS; ++i) {
    const S32 nRow = s.nTop + i;
    if (nRow < 0 || static_cast<U32>(nRow) >= nCount) break;
    const S32 y = PICK_FIRST - PICK_PITCH * i;
    const bool bLit = nRow == s.nPosition;
    if (bLit) {
      T_NAV_EDIT_vDrawRounded(pBitmap, DARK_GREY, 350, y - 3, 260, 23, 2, false);
      T_NAV_EDIT_vDrawRounded(pBitmap, WHITE, 351, y - 2, 258, 21, 2, true);
    }
    char acName[TRK_EDIT_NAME_SIZE] = "";
    T_NAV_vCopyTrackInfo(s.au16SortedIndexes[nRow], acName, sizeof acName, nullptr, nullptr);
    POINT at{356, y};
    T_NAV_EDIT_vRenderWyptRteTrkName(pBitmap, col(BLACK), &at, pFont(), acName);
    if (bLit) U_MENU_vDrawArrowRight(pBitmap, POINT{592, y}, 17, col(BLACK));
  }
  // The highlighted track's information below the list.
  T_NAV_EDIT_vDrawRounded(pBitmap, WHITE, 289, 7, 382, 78, 6, true);
  T_NAV_EDIT_vDrawRounded(pBitmap, BLACK, 290, 8, 380, 76, 5, false);
  T_NAV_EDIT_vDrawRounded(pBitmap, BLACK, 291, 9, 378, 74, 3, false);
  if (s.nPosition >= 0 && static_cast<U32>(s.nPosition) < nCount) {
    char acName[TRK_EDIT_NAME_SIZE] = "";
    U16 u16Count = 0;
    U32 u32Date = 0;
    T_NAV_vCopyTrackInfo(s.au16SortedIndexes[s.nPosition], acName, sizeof acName, &u16Count, &u32Date);
    vTrackInfo(pBitmap, u32Date, u16Count, nLang, 22, 52);
  }
}
