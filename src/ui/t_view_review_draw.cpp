// The draw function of the review view (view 71): the column of three
// thumbnails with its scroll bar and the panel and progress bar of the top
// one, the empty list, the full-size picture, and the screen of a recording
// or playback in progress. It runs in the view task like every draw
// function; before drawing thumbnails it runs the searches, loads and
// deletions the review's flags ask for. Slot contents and the picture are
// read under the card task's loads' lock; list queries are made outside it.
#include <cstring>

#include "g_icons.h"
#include "platform/t_mmc.h"
#include "runtime/color.h"
#include "runtime/language.h"
#include "ui/g_bmp.h"
#include "ui/g_box.h"
#include "ui/g_fonts.h"
#include "ui/g_icon.h"
#include "ui/g_pixel.h"
#include "ui/g_string.h"
#include "ui/t_view_playback.h"
#include "ui/t_view_review_int.h"
#include "ui/u_dialog.h"
#include "generated/phrases/g_phrases_t_view_review_draw_phrases.h"

namespace {

constexpr U32 FRAME = 36, FRAME_INNER = 35, BACKGROUND = 34, TRACK = 33, TEXT = 32, OTHER_SLOT = 131;
constexpr S32 PICTURE_LEFT = 36;
constexpr S32 PICTURE_WIDTH = static_cast<S32>(THUMBNAIL_WIDTH);
constexpr S32 PICTURE_HEIGHT = static_cast<S32>(THUMBNAIL_HEIGHT);
constexpr S32 s_as32PictureBottom[] = {315, 148, 14};
constexpr S32 SCROLL_X = 6;
constexpr S32 SCROLL_TRACK_BOTTOM = 23;
constexpr S32 SCROLL_TRACK_LENGTH = 434;

using namespace T_VIEW_REVIEW_DRAW_PHRASES;

S32 s32W(const ICON* p) { return static_cast<S32>(G_ICON_u32GetWidth(p)); }
S32 s32H(const ICON* p) { return static_cast<S32>(G_ICON_u32GetHeight(p)); }

void vIcon(BITMAP* pBitmap, const ICON* pIcon, S32 x, S32 y) {
  const POINT pt = {x, y};
  G_ICON_vPut(pBitmap, pIcon, &pt);
}

void vBox(BITMAP* pBitmap, U32 u32Entry, S32 x, S32 y, S32 w, S32 h, BOOLEAN bFilled) {
  const POINT pt = {x, y};
  if (bFilled) {
    G_BOX_vDrawFilled(pBitmap, T_VIEW_REVIEW_color(u32Entry), &pt, static_cast<U32>(w), static_cast<U32>(h));
  } else {
    G_BOX_vDraw(pBitmap, T_VIEW_REVIEW_color(u32Entry), &pt, static_cast<U32>(w), static_cast<U32>(h));
  }
}

void vClearScreen(BITMAP* pBitmap) { G_BMP_vSet(pBitmap, T_VIEW_REVIEW_color(BACKGROUND)); }

// The 200 x 120 pixels of a thumbnail, its first row lowest.
void vPicture(BITMAP* pBitmap, const COLOR* pPixels, S32 y) {
  for (S32 row = 0; row < PICTURE_HEIGHT; ++row) {
    const S32 yRow = y + row;
    if (!G_PIXEL_bInClip(pBitmap, PICTURE_LEFT, yRow) ||
        !G_PIXEL_bInClip(pBitmap, PICTURE_LEFT + PICTURE_WIDTH - 1, yRow)) {
      continue;
    }
    memcpy(G_PIXEL_pLogical(pBitmap, PICTURE_LEFT, yRow), pPixels + static_cast<size_t>(row) * PICTURE_WIDTH,
           static_cast<size_t>(PICTURE_WIDTH) * sizeof(COLOR));
  }
}

struct SLOT_CONTEXT {
  THUMBNAIL_SCROLL_STATE eScroll;
  U32 u32Top;    // the top slot's position
  U32 u32Count;  // files in the list
};

void vTopArrows(BITMAP* pBitmap, const THUMBNAIL_HEADER_TYPE* pSlot, S32 y, THUMBNAIL_TYPE eBefore,
                THUMBNAIL_TYPE eAfter, const SLOT_CONTEXT& c) {
  const S32 xCentre = PICTURE_LEFT + PICTURE_WIDTH / 2;
  if (eBefore != THUMBNAIL_NONE || c.u32Top == 1) {
    const ICON* p = c.eScroll == THUMBNAIL_SCROLL_STATE_UP ? &arrow_up_highlight_icon : &arrow_up_icon;
    vIcon(pBitmap, p, xCentre - s32W(p) / 2, y + 127);
  }
  if (eAfter != THUMBNAIL_NONE || c.u32Top == c.u32Count) {
    const ICON* p = c.eScroll == THUMBNAIL_SCROLL_STATE_DOWN ? &arrow_down_highlight_icon : &arrow_down_icon;
    vIcon(pBitmap, p, xCentre - s32W(p) / 2, y - 7 - s32H(p));
  }
  if (pSlot->bWrongSizeThumbnail) return;
  const ICON* pArrow = c.eScroll == THUMBNAIL_SCROLL_STATE_RIGHT ? &arrow_right_highlight_icon : &arrow_right_icon;
  const S32 xArrow = 243;
  vIcon(pBitmap, pArrow, xArrow, y + (PICTURE_HEIGHT - s32H(pArrow)) / 2);
  const ICON* pAction = pSlot->eType == THUMBNAIL_RECORDING_TYPE ? &start_playback_icon : &Zoom_in_icon;
  vIcon(pBitmap, pAction, xArrow + s32W(pArrow) + 4, y + (PICTURE_HEIGHT - s32H(pAction)) / 2);
}

void vDrawThumbNail(BITMAP* pBitmap, const THUMBNAIL_HEADER_TYPE* pSlot, THUMBNAIL_LOCATION eLocation,
                    THUMBNAIL_TYPE eBefore, THUMBNAIL_TYPE eAfter, const SLOT_CONTEXT& c) {
  const S32 y = s_as32PictureBottom[eLocation];
  const BOOLEAN bTop = eLocation == THUMBNAIL_LOCATION_TOP ? TRUE : FALSE;
  const U32 u32Colour = bTop ? FRAME : OTHER_SLOT;
  if (pSlot->eType == THUMBNAIL_IMAGE_TYPE && !pSlot->bWrongSizeThumbnail) {
    vBox(pBitmap, u32Colour, PICTURE_LEFT - 3, y - 3, PICTURE_WIDTH + 6, PICTURE_HEIGHT + 6, TRUE);
    vPicture(pBitmap, pSlot->snapshot->ImageData, y);
  } else {
    if (bTop) {
      for (S32 i = 1; i <= 3; ++i) {
        vBox(pBitmap, u32Colour, PICTURE_LEFT - i, y - i, PICTURE_WIDTH + 2 * i, PICTURE_HEIGHT + 2 * i, FALSE);
      }
    }
    const BOOLEAN bRecording = pSlot->eType == THUMBNAIL_RECORDING_TYPE ? TRUE : FALSE;
    const ICON* pIcon = bRecording ? &recording_thumbnail_icon : &improper_screen_icon;
    const S32 yIcon = y + (PICTURE_HEIGHT - s32H(pIcon)) / 2;
    vIcon(pBitmap, pIcon, PICTURE_LEFT + (PICTURE_WIDTH - s32W(pIcon)) / 2, yIcon);
    const char* pcName = pSlot->recording->RecordingStartWaypoint.sName;
    if (bRecording && pcName[0] != '\0') {
      char acName[12];
      const size_t n = strnlen(pcName, 11);
      memcpy(acName, pcName, n);
      acName[n] = '\0';
      acName[strcspn(acName, ".")] = '\0';
      const FONT_DEF* pFont = std_11x14_font_def_ptr;
      POINT pt = {PICTURE_LEFT + PICTURE_WIDTH / 2 - static_cast<S32>(G_STRING_u32GetWidth(pFont, acName)) / 2,
                  yIcon + 3};
      G_STRING_vPut(pBitmap, T_VIEW_REVIEW_color(FRAME), &pt, pFont, acName);
    }
  }
  if (bTop) vTopArrows(pBitmap, pSlot, y, eBefore, eAfter, c);
}

void vDrawScrollBar(BITMAP* pBitmap, const THUMBNAIL_SCROLL_INFO& s, U32 u32Count) {
  const BOOLEAN bMoving =
      s.eScrollState == THUMBNAIL_SCROLL_STATE_UP || s.eScrollState == THUMBNAIL_SCROLL_STATE_DOWN ? TRUE : FALSE;
  vIcon(pBitmap, s.eScrollState == THUMBNAIL_SCROLL_STATE_UP ? &scroll_up_arrow_sel_icon : &scroll_up_arrow_icon,
        SCROLL_X, 457);
  vIcon(pBitmap,
        s.eScrollState == THUMBNAIL_SCROLL_STATE_DOWN ? &scroll_down_arrow_sel_icon : &scroll_down_arrow_icon,
        SCROLL_X, 6);
  vBox(pBitmap, TRACK, 7, SCROLL_TRACK_BOTTOM, 19, SCROLL_TRACK_LENGTH, TRUE);
  if (u32Count == 0) return;
  const U32 u32Bottom = s.nThumbNailsDisplayed == 1   ? s.u32TopThumbNailPosition
                        : s.nThumbNailsDisplayed == 2 ? s.u32MiddleThumbNailPosition
                                                      : s.u32BottomThumbNailPosition;
  const S32 n = static_cast<S32>(u32Count);
  const S32 L = n < 3 ? 43400 : (300 / n) * SCROLL_TRACK_LENGTH;
  const S32 s32Length = L / 100 < 10 ? 10 : L / 100;
  const S32 yLow = (100 - static_cast<S32>(u32Bottom) * 100 / n) * SCROLL_TRACK_LENGTH / 100 + SCROLL_TRACK_BOTTOM;
  vIcon(pBitmap, bMoving ? &scroll_indicator_bottom_sel_icon : &scroll_indicator_bottom_icon, SCROLL_X, yLow);
  const ICON* pMiddle = bMoving ? &scroll_indicator_middle_sel_icon : &scroll_indicator_middle_icon;
  const S32 yTop = yLow - 5 + s32Length;
  for (S32 y = yLow + 5; y < yTop; ++y) vIcon(pBitmap, pMiddle, SCROLL_X, y);
  vIcon(pBitmap, bMoving ? &scroll_indicator_top_sel_icon : &scroll_indicator_top_icon, SCROLL_X, yTop);
}

// The top slot: its thumbnail, panel, text and progress bar.
void vDrawCurrent(BITMAP* pBitmap, const SLOT_CONTEXT& c) {
  T_VIEW_REVIEW& r = g_sViewReview;
  const THUMBNAIL_TYPE eType = r.pCurrent->eType;
  vDrawThumbNail(pBitmap, r.pCurrent, THUMBNAIL_LOCATION_TOP, r.ePreviousThumbNail, r.pNext->eType, c);
  g_sViewReviewFlags.bAllDeleted = FALSE;
  T_VIEW_vDrawImageInfoBox(pBitmap, eType);
  T_VIEW_vDrawImageInfoText(pBitmap, eType);
  T_VIEW_vDrawProgressBar(pBitmap, eType, r.pCurrent);
}

void vDrawThumbnails(BITMAP* pBitmap) {
  T_VIEW_REVIEW& r = g_sViewReview;
  vClearScreen(pBitmap);
  T_VIEW_vDrawSnapshotPreviewBorder(pBitmap);
  T_VIEW_REVIEW_vFindLatest();
  if (g_sViewReviewFlags.bInitialThumbNailSearch && !T_VIEW_REVIEW_bInitialSearch()) {
    T_VIEW_REVIEW_vDrawEmptyList(pBitmap);
  }
  const SLOT_CONTEXT c = {r.scroll.eScrollState, r.scroll.u32TopThumbNailPosition, T_MMC_u32ThumbNailsInList()};
  {
    T_MMC_LOAD_GUARD guard;
    if (r.pCurrent->eType == THUMBNAIL_RECORDING_TYPE) T_VIEW_PLAYBACK_vBrowseStatistics(r.pCurrent->recording);
    r.scroll.nThumbNailsDisplayed = 0;
    if (r.pCurrent->eType != THUMBNAIL_NONE) {
      vDrawCurrent(pBitmap, c);
      ++r.scroll.nThumbNailsDisplayed;
    }
    if (r.pNext->eType != THUMBNAIL_NONE) {
      vDrawThumbNail(pBitmap, r.pNext, THUMBNAIL_LOCATION_MIDDLE, THUMBNAIL_NONE, THUMBNAIL_NONE, c);
      ++r.scroll.nThumbNailsDisplayed;
    }
    if (r.pNextNext->eType != THUMBNAIL_NONE) {
      vDrawThumbNail(pBitmap, r.pNextNext, THUMBNAIL_LOCATION_BOTTOM, THUMBNAIL_NONE, THUMBNAIL_NONE, c);
      ++r.scroll.nThumbNailsDisplayed;
    }
  }
  if (r.scroll.nThumbNailsDisplayed > 0) vDrawScrollBar(pBitmap, r.scroll, c.u32Count);
  r.scroll.eScrollState = THUMBNAIL_SCROLL_STATE_NONE;
  T_VIEW_REVIEW_vTakePendingDeletions();
  if (g_sViewReviewFlags.bAllDeleted) T_VIEW_REVIEW_vDrawEmptyList(pBitmap);
}

void vDrawFullImage(BITMAP* pBitmap) {
  T_VIEW_REVIEW& r = g_sViewReview;
  {
    T_MMC_LOAD_GUARD guard;
    const BITMAP* pImage = r.pFileImage;
    if (r.pCurrent->eType == THUMBNAIL_IMAGE_TYPE && pImage != nullptr) {
      for (S32 y = 0; y < G_SCREEN_HEIGHT; ++y) {
        memcpy(G_PIXEL_pLogical(pBitmap, 0, y), G_PIXEL_pLogical(pImage, 0, y), G_SCREEN_WIDTH * sizeof(COLOR));
      }
    } else {
      vClearScreen(pBitmap);
    }
  }
  T_VIEW_vDrawSnapshotPreviewBorder(pBitmap);
  const THUMBNAIL_SCROLL_STATE e = r.scroll.eScrollState;
  const ICON* pUp = e == THUMBNAIL_SCROLL_STATE_UP ? &arrow_up_highlight_icon : &arrow_up_icon;
  vIcon(pBitmap, pUp, (G_SCREEN_WIDTH - s32W(pUp)) / 2, 473 - s32H(pUp) + 1);
  const ICON* pDown = e == THUMBNAIL_SCROLL_STATE_DOWN ? &arrow_down_highlight_icon : &arrow_down_icon;
  vIcon(pBitmap, pDown, (G_SCREEN_WIDTH - s32W(pDown)) / 2, 7);
  const ICON* pZoom = &Zoom_out_icon;
  vIcon(pBitmap, pZoom, 7, 240 - s32H(pZoom) / 2);
  const ICON* pLeft = e == THUMBNAIL_SCROLL_STATE_LEFT ? &arrow_left_highlight_icon : &arrow_left_icon;
  vIcon(pBitmap, pLeft, 7 + s32W(pZoom) + 2, 240 - s32H(pLeft) / 2);
  r.scroll.eScrollState = THUMBNAIL_SCROLL_STATE_NONE;
}

void vDrawInProgress(BITMAP* pBitmap) {
  T_VIEW_REVIEW& r = g_sViewReview;
  vClearScreen(pBitmap);
  T_VIEW_vDrawSnapshotPreviewBorder(pBitmap);
  T_MMC_LOAD_GUARD guard;
  const THUMBNAIL_TYPE eType = r.pCurrent->eType;
  T_VIEW_vDrawImageInfoBox(pBitmap, eType);
  T_VIEW_vDrawImageInfoText(pBitmap, eType);
  T_VIEW_vDrawProgressBar(pBitmap, eType, r.pCurrent);
  const ICON* pIcon = &recording_thumbnail_icon;
  vIcon(pBitmap, pIcon, PICTURE_LEFT + (PICTURE_WIDTH - s32W(pIcon)) / 2,
        s_as32PictureBottom[THUMBNAIL_LOCATION_TOP] + (PICTURE_HEIGHT - s32H(pIcon)) / 2);
}

}  // namespace

COLOR T_VIEW_REVIEW_color(U32 u32Entry) { return COLOR_colEntry(u32Entry); }

void T_VIEW_vDrawSnapshotPreviewBorder(BITMAP* pBitmap) {
  for (S32 i = 0; i <= 4; ++i) {
    vBox(pBitmap, FRAME, i, i, G_SCREEN_WIDTH - 2 * i, G_SCREEN_HEIGHT - 2 * i, FALSE);
  }
  vBox(pBitmap, FRAME_INNER, 5, 5, 790, 470, FALSE);
}

void T_VIEW_REVIEW_vDrawEmptyList(BITMAP* pBitmap) {
  const FONT_DEF* pFont = std_16x17_font_def_ptr;
  const char* pcMessage = LANGUAGE_pcText(s_apcNoImages);
  const S32 w = static_cast<S32>(G_STRING_u32GetWidth(pFont, pcMessage)) + 10;
  POINT anchor = {(G_SCREEN_WIDTH + 160 - w) / 2, G_SCREEN_HEIGHT / 2};
  U_DIALOG_vDrawMessageBlockOutlined(pBitmap, pcMessage, pFont, 0, JUSTIFICATION_CENTER, JUSTIFICATION_BOTTOM,
                                     &anchor, static_cast<U32>(w), T_VIEW_REVIEW_color(FRAME_INNER),
                                     T_VIEW_REVIEW_color(TEXT), T_VIEW_REVIEW_color(TEXT));
  const char* pcTitle = LANGUAGE_pcText(s_apcTitle);
  POINT pt = {(G_SCREEN_WIDTH - 14 - static_cast<S32>(G_STRING_u32GetWidth(pFont, pcTitle))) / 2,
              static_cast<S32>(G_STRING_u32GetHeight(pFont)) / 2 + 7};
  G_STRING_vPut(pBitmap, T_VIEW_REVIEW_color(TEXT), &pt, pFont, pcTitle);
}

void T_VIEW_vDrawCaptureReviewView(BITMAP* pBitmap, WINDOW_SPECIFICATION*) {
  switch (g_sViewReview.eState) {
    case SR_VIEW_THUMBNAILS:
      vDrawThumbnails(pBitmap);
      break;
    case SR_VIEW_FULLIMAGE:
      vDrawFullImage(pBitmap);
      break;
    case SR_VIEW_RECORDING:
    case SR_VIEW_PLAYBACK:
      vDrawInProgress(pBitmap);
      break;
    default:
      vClearScreen(pBitmap);
      break;
  }
}
