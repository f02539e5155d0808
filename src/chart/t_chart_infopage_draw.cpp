// Drawing of the cursor info page (layer NAV_INFO_LAYER), called by the view
// task once a frame under mutex 12: the photo in its frames, or the title,
// the text box with its scroll tab, the weather icons and the graph; the
// "Retrieving Data" notice over any of them. The text box is kept drawn in a
// static cache between changes of the page.
#include <algorithm>
#include <array>

#include "chart/t_chart_infopage.h"
#include "chart/t_chart_infopage_int.h"
#include "generated/g_mutexes.h"
#include "generated/phrases/g_phrases_t_nav_info_phrases.h"
#include "navscreens/t_nav_edit_draw.h"
#include "runtime/color.h"
#include "runtime/l_mutex.h"
#include "ui/g_bmp.h"
#include "ui/g_box.h"
#include "ui/g_buffers.h"
#include "ui/g_fonts.h"
#include "ui/g_icon.h"
#include "ui/g_string.h"
#include "ui/u_dialog.h"
#include "runtime/language.h"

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

// The text box with its visible lines, drawn with its lower-left corner at
// (x0, y0) of pBitmap.
void vBox(BITMAP* pBitmap, const NAV_INFO_PAGE& info, S32 x0, S32 y0, U32 h, U32 u32Rows) {
  vRounded(pBitmap, COLOUR_OUTER, x0, y0, BOX_WIDTH, h, 4);
  vRounded(pBitmap, COLOUR_INNER, x0 + 1, y0 + 1, BOX_WIDTH - 2, h - 2, 4);
  vRounded(pBitmap, COLOUR_INNER, x0 + 2, y0 + 2, BOX_WIDTH - 4, h - 4, 2);
  const POINT fill{x0 + 3, y0 + 3};
  G_BOX_vDrawRoundedFilled(pBitmap, colour(COLOUR_FILL), &fill, BOX_WIDTH - 6, h - 6, 2);
  const FONT_DEF* pFont = std_16x17_font_def_ptr;
  const U32 u32End = std::min(info.nCount, info.nTop + u32Rows);
  const S32 s32FirstY = y0 + (TEXT_FIRST_Y - (h == BOX_HEIGHT ? BOX_Y : BOX_Y_GRAPH));
  for (U32 i = info.nTop; i < u32End; ++i) {
    if (info.sLine[i] == nullptr) continue;
    POINT pen{x0 + (TEXT_X - BOX_X) + static_cast<S32>(NAV_INFO_INDENT_PIXELS * info.nIndent[i]),
              s32FirstY - TEXT_STEP * static_cast<S32>(i - info.nTop)};
    G_STRING_vPut(pBitmap, colour(COLOUR_INNER), &pen, pFont, info.sLine[i]);
  }
}

// The text box changes only with the lines, the scrolling, the graph and the
// colours: it is drawn into this cache when one of them changed, and every
// frame copies it. The corners keep what lies under the rounded box.
struct BOX_CACHE_KEY {
  U32 u32Generation;
  U32 nTop;
  U32 nCount;
  U32 h;
  std::array<COLOR, 3> aColours;
  bool operator==(const BOX_CACHE_KEY&) const = default;
};
constexpr U32 CACHE_ROWS = BOX_HEIGHT + 1;  // an even number of buffer rows
constexpr COLOR CACHE_KEY_COLOUR = 0x0821;  // a colour no box part uses
constexpr U32 CORNER_ROWS = 4;
alignas(16) U32 s_aBoxCache[BOX_WIDTH * CACHE_ROWS / 2];
BITMAP s_BoxCache{};
BOOLEAN s_bCacheValid = FALSE;
BOX_CACHE_KEY s_sCacheKey{};

void vCachedBox(BITMAP* pBitmap, const NAV_INFO_PAGE& info, S32 y, U32 h, U32 u32Rows) {
  const BOX_CACHE_KEY key{info.u32Generation, info.nTop, info.nCount, h,
                          {colour(COLOUR_OUTER), colour(COLOUR_FILL), colour(COLOUR_INNER)}};
  if (!s_bCacheValid || !(key == s_sCacheKey)) {
    (void)G_BUFFERS_pCreateBitmap(BOX_WIDTH, BOX_HEIGHT, &s_BoxCache, s_aBoxCache);
    G_BMP_vSet(&s_BoxCache, CACHE_KEY_COLOUR);
    vBox(&s_BoxCache, info, 0, 0, h, u32Rows);
    s_sCacheKey = key;
    s_bCacheValid = TRUE;
  }
  // The box whole but for its four corner squares, which skip the key colour.
  const S32 c = static_cast<S32>(CORNER_ROWS);
  const POINT middle{BOX_X, y + c}, middleSrc{0, c};
  G_BMP_vPlaceLogicalOnLogical(pBitmap, &middle, &s_BoxCache, &middleSrc, BOX_WIDTH, h - 2 * CORNER_ROWS);
  const S32 s32Top = static_cast<S32>(h) - c;
  for (S32 s32Row : {0, s32Top}) {
    const POINT band{BOX_X + c, y + s32Row}, bandSrc{c, s32Row};
    G_BMP_vPlaceLogicalOnLogical(pBitmap, &band, &s_BoxCache, &bandSrc, BOX_WIDTH - 2 * CORNER_ROWS, CORNER_ROWS);
    // Physical rows of the cache count from its top: logical row L is row 222 - L.
    const S32 s32Physical = static_cast<S32>(BOX_HEIGHT) - 1 - (s32Row + c - 1);
    for (S32 s32Column : {0, static_cast<S32>(BOX_WIDTH) - c}) {
      const POINT corner{BOX_X + s32Column, y + s32Row}, cornerSrc{s32Column, s32Physical};
      G_BMP_vCopyPhysicalToLogical(pBitmap, &corner, &s_BoxCache, &cornerSrc, CORNER_ROWS, CORNER_ROWS,
                                   CACHE_KEY_COLOUR);
    }
  }
}

void vText(BITMAP* pBitmap, const NAV_INFO_PAGE& info) {
  const BOOLEAN bGraph = info.graph.bGraphPresent && info.graph.pGraphBitmap != nullptr;
  T_NAV_vDrawTitleBox(pBitmap, info.psTitle, info.nLang);
  const S32 y = bGraph ? BOX_Y_GRAPH : BOX_Y;
  const U32 h = bGraph ? BOX_HEIGHT_GRAPH : BOX_HEIGHT;
  const U32 u32Rows = bGraph ? NAV_INFO_ROWS_GRAPH : NAV_INFO_ROWS;
  vCachedBox(pBitmap, info, y, h, u32Rows);
  const POINT tab{TAB_X, y + 1};
  T_NAV_vDrawScrollTab(pBitmap, &tab, info.nTop > 0 ? TRUE : FALSE,
                       info.nTop + u32Rows < info.nCount ? TRUE : FALSE);
  const U32 u32End = std::min(info.nCount, info.nTop + u32Rows);
  for (U32 i = info.nTop; i < u32End; ++i) {
    const ICON* pIcon = pLineIcon(info, i);
    const POINT iconAt{TEXT_X + static_cast<S32>(NAV_INFO_INDENT_PIXELS * info.nIndent[i]) + ICON_DX,
                       TEXT_FIRST_Y - TEXT_STEP * static_cast<S32>(i - info.nTop)};
    if (pIcon != nullptr && iconAt.y <= ICON_MAX_Y) G_ICON_vPut(pBitmap, pIcon, &iconAt);
  }
  if (bGraph) vGraph(pBitmap, info);
}

void vNotice(BITMAP* pBitmap, const NAV_INFO_PAGE& info) {
  const FONT_DEF* pFont = std_16x17_font_def_ptr;
  const char* pc = T_NAV_INFO_PHRASES::Retrieving_Data[LANGUAGE_u32Index(info.nLang)];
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
