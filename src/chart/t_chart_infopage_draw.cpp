// Drawing of the cursor info page (layer NAV_INFO_LAYER), called by the view
// task once a frame under mutex 12: the photo in its frames, or the title,
// the text box with its scroll tab, the weather icons and the graph; the
// "Retrieving Data" notice over any of them.
#include <algorithm>

#include "chart/t_chart_infopage.h"
#include "chart/t_chart_infopage_int.h"
#include "generated/g_mutexes.h"
#include "generated/phrases/g_phrases_t_nav_info_phrases.h"
#include "navscreens/t_nav_draw_standin.h"
#include "runtime/color.h"
#include "runtime/l_mutex.h"
#include "ui/g_bmp.h"
#include "ui/g_box.h"
#include "ui/g_fonts.h"
#include "ui/g_icon.h"
#include "ui/g_string.h"
#include "ui/u_dialog.h"

namespace {

constexpr U32 COLOUR_OUTER = 128;
constexpr U32 COLOUR_FILL = 129;
constexpr U32 COLOUR_INNER = 131;

constexpr POINT PHOTO_AT{160, 0};
constexpr POINT GRAPH_AT{250, 42};
constexpr S32 BOX_X = 295;
constexpr U32 BOX_WIDTH = 370;
constexpr S32 BOX_Y = 186;
constexpr U32 BOX_HEIGHT = 223;
constexpr S32 BOX_Y_GRAPH = 282;
constexpr U32 BOX_HEIGHT_GRAPH = 127;
constexpr S32 TAB_X = 663;
constexpr S32 TEXT_X = 302;
constexpr S32 TEXT_FIRST_Y = 385;
constexpr S32 TEXT_STEP = 24;
constexpr S32 ICON_DX = 40;
constexpr S32 ICON_MAX_Y = 383;
constexpr U32 NOTICE_MARGIN = 28;
constexpr U32 NOTICE_MAX_WIDTH = 533;

COLOR colour(U32 u32Entry) { return COLOR_colEntry(u32Entry); }

void vRect(BITMAP* p, U32 u32Colour, S32 x, S32 y, U32 w, U32 h) {
  const POINT a{x, y};
  G_BOX_vDraw(p, colour(u32Colour), &a, w, h);
}
void vRounded(BITMAP* p, U32 u32Colour, S32 x, S32 y, U32 w, U32 h, U32 r) {
  const POINT a{x, y};
  G_BOX_vDrawRounded(p, colour(u32Colour), &a, w, h, r);
}

void vPhoto(BITMAP* pBitmap, const NAV_INFO_PAGE& info) {
  if (!info.bPhotoPresent || info.pPhotoBitmap == nullptr) return;
  const POINT src{0, 0};
  G_BMP_vPlaceLogicalOnLogical(pBitmap, &PHOTO_AT, info.pPhotoBitmap, &src, NAV_INFO_PHOTO_WIDTH,
                               NAV_INFO_PHOTO_HEIGHT);
  vRect(pBitmap, COLOUR_OUTER, 160, 0, 640, 480);
  vRect(pBitmap, COLOUR_INNER, 161, 1, 638, 478);
  vRect(pBitmap, COLOUR_INNER, 162, 2, 636, 476);
}

void vGraph(BITMAP* pBitmap, const NAV_INFO_PAGE& info) {
  const POINT src{0, 0};
  G_BMP_vPlaceLogicalOnLogical(pBitmap, &GRAPH_AT, info.graph.pGraphBitmap, &src, NAV_INFO_GRAPH_WIDTH,
                               NAV_INFO_GRAPH_HEIGHT);
  vRounded(pBitmap, COLOUR_OUTER, 247, 39, 466, 186, 4);
  vRounded(pBitmap, COLOUR_INNER, 248, 40, 464, 184, 4);
  vRounded(pBitmap, COLOUR_INNER, 249, 41, 462, 182, 2);
}

// The forecast icon a drawn line carries: the last of day 1, night 1, day 2,
// night 2, day 3, night 3 whose line number is the line's index.
const ICON* pLineIcon(const NAV_INFO_PAGE& info, U32 u32Index) {
  const ICON* pIcon = nullptr;
  for (U32 d = 0; d < 3; ++d) {
    if (info.u8IconDayLineNumber[d] != 0 && info.u8IconDayLineNumber[d] == u32Index) pIcon = info.pForecastIconDay[d];
    if (info.u8IconNightLineNumber[d] != 0 && info.u8IconNightLineNumber[d] == u32Index) {
      pIcon = info.pForecastIconNight[d];
    }
  }
  return pIcon;
}

void vText(BITMAP* pBitmap, const NAV_INFO_PAGE& info) {
  const BOOLEAN bGraph = info.graph.bGraphPresent && info.graph.pGraphBitmap != nullptr;
  T_NAV_vDrawTitleBox(pBitmap, info.psTitle, info.nLang);
  const S32 y = bGraph ? BOX_Y_GRAPH : BOX_Y;
  const U32 h = bGraph ? BOX_HEIGHT_GRAPH : BOX_HEIGHT;
  const U32 u32Rows = bGraph ? NAV_INFO_ROWS_GRAPH : NAV_INFO_ROWS;
  vRounded(pBitmap, COLOUR_OUTER, BOX_X, y, BOX_WIDTH, h, 4);
  vRounded(pBitmap, COLOUR_INNER, BOX_X + 1, y + 1, BOX_WIDTH - 2, h - 2, 4);
  vRounded(pBitmap, COLOUR_INNER, BOX_X + 2, y + 2, BOX_WIDTH - 4, h - 4, 2);
  const POINT fill{BOX_X + 3, y + 3};
  G_BOX_vDrawRoundedFilled(pBitmap, colour(COLOUR_FILL), &fill, BOX_WIDTH - 6, h - 6, 2);
  const POINT tab{TAB_X, y + 1};
  T_NAV_vDrawScrollTab(pBitmap, &tab, info.nTop > 0 ? TRUE : FALSE,
                       info.nTop + u32Rows < info.nCount ? TRUE : FALSE);
  const FONT_DEF* pFont = std_16x17_font_def_ptr;
  const U32 u32End = std::min(info.nCount, info.nTop + u32Rows);
  for (U32 i = info.nTop; i < u32End; ++i) {
    if (info.sLine[i] == nullptr) continue;
    const POINT at{TEXT_X + static_cast<S32>(NAV_INFO_INDENT_PIXELS * info.nIndent[i]),
                   TEXT_FIRST_Y - TEXT_STEP * static_cast<S32>(i - info.nTop)};
    POINT pen = at;  // the string moves its anchor along the text
    G_STRING_vPut(pBitmap, colour(COLOUR_INNER), &pen, pFont, info.sLine[i]);
    const ICON* pIcon = pLineIcon(info, i);
    if (pIcon != nullptr && at.y <= ICON_MAX_Y) {
      const POINT iconAt{at.x + ICON_DX, at.y};
      G_ICON_vPut(pBitmap, pIcon, &iconAt);
    }
  }
  if (bGraph) vGraph(pBitmap, info);
}

void vNotice(BITMAP* pBitmap, const NAV_INFO_PAGE& info) {
  const FONT_DEF* pFont = std_16x17_font_def_ptr;
  const char* pc = T_NAV_INFO_PHRASES::Retrieving_Data[info.nLang < NUMBER_OF_LANGUAGES ? info.nLang : 0];
  const U32 w = std::min(G_STRING_u32GetWidth(pFont, pc) + NOTICE_MARGIN, NOTICE_MAX_WIDTH);
  U_DIALOG_vDrawDialog(pBitmap, pc, pFont, 0, static_cast<U16>(w), nullptr, nullptr, JUSTIFICATION_CENTER,
                       JUSTIFICATION_CENTER);
}

}  // namespace

void T_NAV_INFO_vRender(BITMAP* pBitmap, WINDOW_SPECIFICATION*) {
  if (pBitmap == nullptr) return;
  const L_MUTEX_GUARD lock(RES_NAV_INFO);
  const NAV_INFO_PAGE& info = T_NAV_INFO_sPage();
  if (!info.bActive) return;
  if (info.bPhotoActive) {
    vPhoto(pBitmap, info);
  } else {
    vText(pBitmap, info);
  }
  if (info.bRetrievingData) vNotice(pBitmap, info);
}
