// The progress bar of the review view: a framed track whose fill and slider
// show how far a playback or a recording has got (or how full the card of a
// browsed image is), its time and size labels, and for recordings the row of
// mode icons. Runs in the view task; the fractions are held to 0..1 whatever
// the statistics say.
#include <cstdio>

#include "g_icons.h"
#include "ui/g_box.h"
#include "ui/g_fonts.h"
#include "ui/g_icon.h"
#include "ui/g_string.h"
#include "ui/t_view_playback.h"
#include "ui/t_view_review_int.h"

namespace {

constexpr S32 X0 = 348;  // the track's left end
constexpr S32 Y0 = 69;   // its lower edge
constexpr S32 TRACK_LENGTH = 401;
constexpr U32 TRACK_HEIGHT = 22;
constexpr U32 TEXT = 32, TRACK = 33, RECORDED = 36, PLAYED = 39, SHADE = 64, CARD_TAKEN = 65;
constexpr S32 ROW_GAP = 26;

struct BAR_TEXTS {
  char acEndTime[16];
  char acCurrentTime[16];
  char acEndSize[16];
  char acCurrentSize[16];
  BOOLEAN bTimes;
  BOOLEAN bSlider;
  BOOLEAN bRecording;
  double f;  // how far along the track
  double a;  // where the taken part of the card begins (recording)
};

double fFraction(U32 u32Part, U32 u32Whole) {
  if (u32Whole == 0) return 0.0;
  const double f = static_cast<double>(u32Part) / u32Whole;
  return f < 0.0 ? 0.0 : f > 1.0 ? 1.0 : f;
}

S32 s32Along(double f, S32 s32Length) { return static_cast<S32>(f * s32Length); }

BAR_TEXTS sTexts(THUMBNAIL_TYPE eType, const THUMBNAIL_HEADER_TYPE* pSlot) {
  const T_VIEW_RECORD_STATS& s = g_sViewRecordStats;
  BAR_TEXTS t{};
  t.bTimes = TRUE;
  t.bSlider = TRUE;
  switch (g_sViewReview.eState) {
    case SR_VIEW_PLAYBACK:
      T_VIEW_PLAYBACK_vFormatTime(s.u32TotalFileTime, t.acEndTime, sizeof t.acEndTime);
      T_VIEW_PLAYBACK_vFormatTime(s.u32TimeFromStart, t.acCurrentTime, sizeof t.acCurrentTime);
      t.f = fFraction(s.u32TimeFromStart, s.u32TotalFileTime);
      break;
    case SR_VIEW_RECORDING:
      t.bRecording = TRUE;
      T_VIEW_PLAYBACK_vFormatSize(s.u32TotalCardSize, t.acEndSize, sizeof t.acEndSize);
      T_VIEW_PLAYBACK_vFormatTime(s.u32TotalCardTime, t.acEndTime, sizeof t.acEndTime);
      T_VIEW_PLAYBACK_vFormatTime(s.u32TimeFromStart, t.acCurrentTime, sizeof t.acCurrentTime);
      snprintf(t.acCurrentSize, sizeof t.acCurrentSize, "%.1fMB", s.u32SizeFromStart / 1024.0);
      t.f = fFraction(s.u32SizeFromStart, s.u32TotalCardSize);
      t.a = fFraction(s.u32AvailableCardSize, s.u32TotalCardSize);
      break;
    default:
      if (eType == THUMBNAIL_RECORDING_TYPE) {
        T_VIEW_PLAYBACK_vFormatTime(pSlot->recording->u32TotalTimeMs, t.acEndTime, sizeof t.acEndTime);
        snprintf(t.acCurrentTime, sizeof t.acCurrentTime, "0:00");
      } else {
        t.bTimes = FALSE;
        t.bSlider = FALSE;
        T_VIEW_PLAYBACK_vFormatSize(pSlot->u32CardSizeKB, t.acEndSize, sizeof t.acEndSize);
        t.f = fFraction(pSlot->u32CardAvailableKB, pSlot->u32CardSizeKB);
      }
      break;
  }
  return t;
}

void vFill(BITMAP* pBitmap, U32 u32Entry, S32 x, S32 s32Width) {
  if (s32Width <= 0) return;
  const POINT pt = {x, Y0};
  G_BOX_vDrawFilled(pBitmap, T_VIEW_REVIEW_color(u32Entry), &pt, static_cast<U32>(s32Width), TRACK_HEIGHT);
}

// Text whose right end (bRight) or centre lies at x.
void vText(BITMAP* pBitmap, const char* pcText, S32 x, S32 y, BOOLEAN bRight) {
  if (pcText[0] == '\0') return;
  const FONT_DEF* pFont = std_11x14_font_def_ptr;
  const S32 w = static_cast<S32>(G_STRING_u32GetWidth(pFont, pcText));
  POINT pt = {bRight ? x - w : x - w / 2, y};
  G_STRING_vPut(pBitmap, T_VIEW_REVIEW_color(TEXT), &pt, pFont, pcText);
}

void vFrame(BITMAP* pBitmap) {
  const COLOR c = T_VIEW_REVIEW_color(TEXT);
  POINT pt = {310, 13};
  G_BOX_vDrawRounded(pBitmap, c, &pt, 478, 202, 3);
  pt = {311, 14};
  G_BOX_vDrawRounded(pBitmap, c, &pt, 476, 200, 3);
  pt = {X0, 70};
  G_BOX_vDrawFilled(pBitmap, T_VIEW_REVIEW_color(TRACK), &pt, 400, TRACK_HEIGHT);
  pt = {X0 + 1, 68};
  G_BOX_vDrawFilled(pBitmap, T_VIEW_REVIEW_color(SHADE), &pt, 400, TRACK_HEIGHT);
  pt = {X0 + 1, 69};
  G_BOX_vDrawFilled(pBitmap, c, &pt, 399, TRACK_HEIGHT);
  for (S32 x : {X0, X0 + 398}) {
    pt = {x, 57};
    G_BOX_vDrawFilled(pBitmap, c, &pt, 3, 11);
  }
}

void vModeIcons(BITMAP* pBitmap) {
  const T_VIEW_MODE_ICONS& m = T_VIEW_PLAYBACK_sModeIcons();
  POINT pt = {X0 + (TRACK_LENGTH - static_cast<S32>(m.u32Row1Width)) / 2, Y0 + 110};
  for (U32 u = 0; u < 7; ++u) {
    G_ICON_vPut(pBitmap, m.apIcon[u], &pt);
    pt.x += static_cast<S32>(G_ICON_u32GetWidth(m.apIcon[u])) + ROW_GAP;
  }
  pt = {X0 + (TRACK_LENGTH - static_cast<S32>(m.u32Row2Width)) / 2, Y0 + 80};
  for (U32 u = 7; u < 9; ++u) {
    G_ICON_vPut(pBitmap, m.apIcon[u], &pt);
    pt.x += static_cast<S32>(G_ICON_u32GetWidth(m.apIcon[u])) + ROW_GAP;
  }
}

}  // namespace

void T_VIEW_vDrawProgressBar(BITMAP* pBitmap, THUMBNAIL_TYPE eCurrentThumbnail,
                             const THUMBNAIL_HEADER_TYPE* pCurrentThumbnail) {
  const BAR_TEXTS t = sTexts(eCurrentThumbnail, pCurrentThumbnail);
  vFrame(pBitmap);
  if (g_sViewReview.eState == SR_VIEW_PLAYBACK) vFill(pBitmap, PLAYED, X0 + 1, s32Along(t.f, TRACK_LENGTH));
  if (t.bRecording) {
    vFill(pBitmap, RECORDED, X0 + 1, s32Along(t.f, TRACK_LENGTH));
    vFill(pBitmap, CARD_TAKEN, X0 + s32Along(t.a, TRACK_LENGTH), s32Along(1.0 - t.a, TRACK_LENGTH));
  }
  const FONT_DEF* pFont = std_11x14_font_def_ptr;
  const S32 w0 = 2 * static_cast<S32>(G_STRING_u32GetWidth(pFont, "0")) +
                 static_cast<S32>(G_STRING_u32GetWidth(pFont, ":")) / 2;
  if (t.bTimes) {
    vText(pBitmap, "0:00", X0 + 2 + w0, Y0 - 28, TRUE);
    vText(pBitmap, t.acEndTime, X0 + TRACK_LENGTH + w0, Y0 - 28, TRUE);
    vText(pBitmap, t.acEndSize, X0 + TRACK_LENGTH + w0, Y0 - 46, TRUE);
  } else {
    vText(pBitmap, "0", X0 + 2, Y0 - 28, FALSE);
    vText(pBitmap, t.acEndSize, X0 + 395, Y0 - 28, FALSE);
  }
  if (t.bSlider) {
    const ICON* pSlider = &slider_icon;
    const POINT pt = {X0 + 2 + s32Along(t.f, 399) - static_cast<S32>(G_ICON_u32GetWidth(pSlider)) / 2,
                      Y0 + static_cast<S32>(TRACK_HEIGHT) / 2 - static_cast<S32>(G_ICON_u32GetHeight(pSlider)) / 2};
    G_ICON_vPut(pBitmap, pSlider, &pt);
    vText(pBitmap, t.acCurrentTime, X0 + s32Along(t.f, TRACK_LENGTH) + 3 + w0, Y0 + 38, TRUE);
    vText(pBitmap, t.acCurrentSize, X0 + s32Along(t.f, TRACK_LENGTH), Y0 + 55, FALSE);
  } else {
    vFill(pBitmap, RECORDED, X0 + s32Along(t.f, TRACK_LENGTH), s32Along(1.0 - t.f, TRACK_LENGTH));
  }
  const SR_VIEW_STATE e = g_sViewReview.eState;
  if (eCurrentThumbnail == THUMBNAIL_RECORDING_TYPE || e == SR_VIEW_RECORDING || e == SR_VIEW_PLAYBACK) {
    vModeIcons(pBitmap);
  }
}
