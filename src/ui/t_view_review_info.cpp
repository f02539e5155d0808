// The information panel of the review view: one row of three cells for an
// image (name, time and date, position), two rows for a recording and while
// recording or playing (adding the current and average ping periods and
// what remains). Runs in the view task, within the loads' lock its caller
// holds.
#include <cstdio>
#include <cstring>
#include <ctime>

#include "chartlib/nv_conv.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_ui.h"
#include "nav/u_datum.h"
#include "nav/u_nav.h"
#include "runtime/language.h"
#include "ui/g_box.h"
#include "ui/g_fonts.h"
#include "ui/g_string.h"
#include "ui/t_info.h"
#include "ui/t_view_playback.h"
#include "ui/t_view_review_int.h"
#include "generated/phrases/g_phrases_t_view_review_info_phrases.h"

namespace {

constexpr U32 PANEL = 128, OUTLINE = 36, TEXT = 131;
constexpr S32 PANEL_LEFT = 310, PANEL_TOP = 434, CELL_WIDTH = 158, CELL_HEIGHT = 60;
constexpr size_t LINE = 40;
static_assert(T_INFO_MAX_TEXT + 1 <= static_cast<S32>(LINE));

using namespace T_VIEW_REVIEW_INFO_PHRASES;

struct CELL_TEXTS {
  char acLine[6][2][LINE];  // cell 0 uses its first line only
};

bool bTwoRows(THUMBNAIL_TYPE eType) {
  const SR_VIEW_STATE e = g_sViewReview.eState;
  return eType == THUMBNAIL_RECORDING_TYPE || e == SR_VIEW_RECORDING || e == SR_VIEW_PLAYBACK;
}

void vRect(BITMAP* pBitmap, U32 u32Entry, S32 x, S32 y, S32 w, S32 h, bool bFilled) {
  const POINT pt = {x, y};
  const COLOR c = T_VIEW_REVIEW_color(u32Entry);
  if (bFilled) {
    G_BOX_vDrawFilled(pBitmap, c, &pt, static_cast<U32>(w), static_cast<U32>(h));
  } else {
    G_BOX_vDraw(pBitmap, c, &pt, static_cast<U32>(w), static_cast<U32>(h));
  }
}

void vCentred(BITMAP* pBitmap, const char* pcText, S32 x, S32 y) {
  const FONT_DEF* pFont = std_11x14_font_def_ptr;
  POINT pt = {x - static_cast<S32>(G_STRING_u32GetWidth(pFont, pcText)) / 2, y};
  G_STRING_vPut(pBitmap, T_VIEW_REVIEW_color(TEXT), &pt, pFont, pcText);
}

void vTime(U32 u32DateTime, CELL_TEXTS* pTexts) {
  char acTime[LINE] = "";
  char acDate[LINE] = "";
  T_INFO_vFormatTime(static_cast<time_t>(u32DateTime), TRUE, TRUE, acTime, acDate, nullptr);
  snprintf(pTexts->acLine[1][0], LINE, "%s", acTime);
  snprintf(pTexts->acLine[1][1], LINE, "%s", acDate);
}

// A Mercator position as the user's latitude and longitude texts.
void vPosition(S32 s32X, S32 s32Y, CELL_TEXTS* pTexts) {
  const POINT m = {s32X, s32Y};
  POSITION deg{};
  (void)nv_MeterToDegr(&m, &deg);
  U32 u32Datum = 0;
  if (H_DATABASE_bFetchU32(KEY_SDTM, &u32Datum)) {
    WGS84_2_Datum(deg.lat, deg.lon, &deg.lat, &deg.lon, static_cast<DATUM_PLANE>(u32Datum));
  }
  U32 u32Format = F_DD_MM_MMM;
  if (!H_DATABASE_bFetchU32(KEY_SIPF, &u32Format)) u32Format = F_DD_MM_MMM;
  const NAV_FORMAT_ENUM eFormat = static_cast<NAV_FORMAT_ENUM>(u32Format);
  char ac[LINE];
  static_assert(NAV_POSITION_TEXT_SIZE <= LINE);
  U_NAV_vFormatPosition(D_POSITION_LAT, deg.lat, ac, eFormat, nCurrentLanguage(), IPS_SPACE);
  snprintf(pTexts->acLine[2][0], LINE, "%s", ac);
  U_NAV_vFormatPosition(D_POSITION_LON, deg.lon, ac, eFormat, nCurrentLanguage(), IPS_SPACE);
  snprintf(pTexts->acLine[2][1], LINE, "%s", ac);
}

void vName(const char* pcName, size_t nMax, CELL_TEXTS* pTexts) {
  snprintf(pTexts->acLine[0][0], LINE, "%.*s", static_cast<int>(strnlen(pcName, nMax)), pcName);
}

// Cells 3 to 5 from the statistics.
void vStatistics(BOOLEAN bWithSize, CELL_TEXTS* pTexts) {
  const T_VIEW_RECORD_STATS& s = g_sViewRecordStats;
  const U32 u32Language = nCurrentLanguage();
  snprintf(pTexts->acLine[3][0], LINE, "%s:", s_apcCurrentPing[u32Language]);
  snprintf(pTexts->acLine[3][1], LINE, "%u mS", s.u32CurrentPingPeriod);
  snprintf(pTexts->acLine[4][0], LINE, "%s:", s_apcAveragePing[u32Language]);
  snprintf(pTexts->acLine[4][1], LINE, "%u mS", s.u32AveragePingPeriod);
  snprintf(pTexts->acLine[5][0], LINE, "%s:", s_apcRemaining[u32Language]);
  T_VIEW_PLAYBACK_vFormatRemaining(s.s32RemainingTime, bWithSize, s.u32RemainingSize, pTexts->acLine[5][1], LINE);
}

void vInProgressTexts(const THUMBNAIL_HEADER_TYPE* pSlot, CELL_TEXTS* pTexts) {
  const T_VIEW_RECORD_STATS& s = g_sViewRecordStats;
  T_VIEW_PLAYBACK_vLiveStatistics();
  if (s.position.bPositionValid) vPosition(s.position.s32LongitudeMM, s.position.s32LatitudeMM, pTexts);
  if (g_sViewReview.eState == SR_VIEW_PLAYBACK) {
    if (pSlot->eType == THUMBNAIL_RECORDING_TYPE) {
      const WAYPOINT_V2& w = pSlot->recording->RecordingStartWaypoint;
      vName(w.sName, sizeof w.sName, pTexts);
    }
    U32 u32Time = 0;
    BOOLEAN bValid = FALSE;
    if (H_DATABASE_bFetchU32(KEY_IDTM, &u32Time, &bValid) && bValid) vTime(u32Time, pTexts);
    vStatistics(FALSE, pTexts);
  } else {
    vName(s.acFileName, sizeof s.acFileName, pTexts);
    if (s.u32StartDateTime != 0) vTime(s.u32StartDateTime + s.u32TimeFromStart / 1000, pTexts);
    vStatistics(TRUE, pTexts);
  }
}

}  // namespace

void T_VIEW_vDrawImageInfoBox(BITMAP* pBitmap, THUMBNAIL_TYPE eType) {
  const bool bTwo = bTwoRows(eType);
  const S32 h = bTwo ? 2 * CELL_HEIGHT : CELL_HEIGHT;
  const S32 y = PANEL_TOP - h;
  const S32 w = 474;
  vRect(pBitmap, PANEL, PANEL_LEFT, y, w, h, true);
  vRect(pBitmap, OUTLINE, PANEL_LEFT - 1, y - 1, w + 2, h + 2, false);
  vRect(pBitmap, OUTLINE, PANEL_LEFT - 2, y - 2, w + 4, h + 4, false);
  vRect(pBitmap, PANEL, PANEL_LEFT - 3, y - 3, w + 6, h + 6, false);
  for (S32 row = 0; row < (bTwo ? 2 : 1); ++row) {
    const S32 yRow = PANEL_TOP - (row + 1) * CELL_HEIGHT;
    for (S32 x : {467, 625}) vRect(pBitmap, OUTLINE, x, yRow, 2, CELL_HEIGHT, true);
  }
  if (bTwo) {
    for (S32 x : {312, 470, 628}) vRect(pBitmap, OUTLINE, x, 373, 154, 2, true);
  }
}

void T_VIEW_vDrawImageInfoText(BITMAP* pBitmap, THUMBNAIL_TYPE eType) {
  const T_VIEW_REVIEW& r = g_sViewReview;
  const THUMBNAIL_HEADER_TYPE* pSlot = r.pCurrent;
  CELL_TEXTS texts;
  for (auto& cell : texts.acLine) {
    snprintf(cell[0], LINE, " ");
    snprintf(cell[1], LINE, " ");
  }
  const bool bTwo = bTwoRows(eType);
  if (r.eState == SR_VIEW_RECORDING || r.eState == SR_VIEW_PLAYBACK) {
    vInProgressTexts(pSlot, &texts);
  } else if (eType == THUMBNAIL_RECORDING_TYPE) {
    const SONAR_RECORD_THUMB_HEADER& h = *pSlot->recording;
    vName(h.RecordingStartWaypoint.sName, sizeof h.RecordingStartWaypoint.sName, &texts);
    if (h.bWaypointValid) {
      vTime(h.RecordingStartWaypoint.u32DateTime, &texts);
      vPosition(h.RecordingStartWaypoint.pt.x, h.RecordingStartWaypoint.pt.y, &texts);
    }
    vStatistics(TRUE, &texts);
  } else if (eType == THUMBNAIL_IMAGE_TYPE) {
    const THUMBNAIL_FILE_HEADER& h = pSlot->snapshot->Header;
    vName(h.Image_Waypoint.sName, sizeof h.Image_Waypoint.sName, &texts);
    if (h.WaypointValid) {
      vTime(h.Image_Waypoint.u32DateTime, &texts);
      vPosition(h.Image_Waypoint.pt.x, h.Image_Waypoint.pt.y, &texts);
    }
  }
  const S32 nCells = bTwo ? 6 : 3;
  for (S32 k = 0; k < nCells; ++k) {
    const S32 x = PANEL_LEFT + (k % 3) * CELL_WIDTH;
    const S32 yLow = PANEL_TOP - (k / 3 + 1) * CELL_HEIGHT;
    if (k == 0) {
      vCentred(pBitmap, texts.acLine[0][0], 389, yLow + 22);
    } else {
      vCentred(pBitmap, texts.acLine[k][0], x + 79, yLow + 34);
      vCentred(pBitmap, texts.acLine[k][1], x + 79, yLow + 10);
    }
  }
}
