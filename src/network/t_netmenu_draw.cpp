// Drawing of the network menus on the view task: the unit-name editor and
// the source screen (layer 277), the dialogs (layer 278) and the save
// question. Each draw takes copies of the menu state and the lists under
// mutex 82 and draws from them. y counts upward from the screen's bottom.
#include <algorithm>
#include <cstring>

#include "g_icons.h"
#include "generated/g_mutexes.h"
#include "generated/phrases/g_phrases_t_netmenu_phrases.h"
#include "network/t_netmenu.h"
#include "runtime/color.h"
#include "runtime/l_mutex.h"
#include "runtime/language.h"
#include "ui/g_box.h"
#include "ui/g_fonts.h"
#include "ui/g_icon.h"
#include "ui/g_line.h"
#include "ui/g_string.h"
#include "ui/u_menu_arrow.h"

using namespace T_NETMENU_PHRASES;

namespace {

constexpr U32 COLOR_OUTLINE = 0x43;
constexpr U32 COLOR_TEXT = 0x44;
constexpr U32 COLOR_GREY_TEXT = 0x46;
constexpr U32 COLOR_BACKGROUND = 0x47;
constexpr U32 COLOR_FILL = 0x41;  // the current box, the open tab, the highlighted row
constexpr U32 COLOR_SHADE = 0x48; // alternate status rows

constexpr S32 SCREEN_W = 800;
constexpr S32 ROW_H = 56;
constexpr S32 TABLE_TOP = 378;
constexpr S32 TABLE_LEFT = 167, TABLE_RIGHT = 793;
constexpr S32 RULE_Y = 381;
constexpr S32 CHECK_LEFT = 745;
constexpr S32 TAB_Y = 410, TAB_H = 36;
constexpr S32 BOX_H = 102;
constexpr S32 ARROW_H = 20;
constexpr U32 ROWS_SHOWN = 6;
constexpr U8 NO_STATUS_TAB = 0xFF;
// The tab each status row reports; the side-looking and rotating rows are not drawn.
constexpr U8 STATUS_ROW_TAB[ETH_STATUS_ROWS] = {ETH_TAB_2D, ETH_TAB_ADVANCED, 4, 5, 6, 7, ETH_TAB_GPS, NO_STATUS_TAB};

COLOR col(U32 u32Entry) { return COLOR_colEntry(u32Entry); }
const FONT_DEF* pBig() { return std_16x17_font_def_ptr.load(); }
const FONT_DEF* pSmall() { return std_11x14_font_def_ptr.load(); }
S32 s32Width(const FONT_DEF* pFont, const char* pc) { return static_cast<S32>(G_STRING_u32GetWidth(pFont, pc)); }
S32 s32Height(const FONT_DEF* pFont) { return static_cast<S32>(G_FONTS_u32GetHeight(pFont)); }

void vText(BITMAP* pBitmap, U32 u32Color, S32 x, S32 y, const FONT_DEF* pFont, const char* pc) {
  POINT at{x, y};
  G_STRING_vPut(pBitmap, col(u32Color), &at, pFont, pc);
}

void vCentred(BITMAP* pBitmap, U32 u32Color, S32 xCentre, S32 y, const FONT_DEF* pFont, const char* pc) {
  vText(pBitmap, u32Color, xCentre - s32Width(pFont, pc) / 2, y, pFont, pc);
}

void vFilled(BITMAP* pBitmap, U32 u32Color, S32 x, S32 y, S32 w, S32 h) {
  const POINT a{x, y};
  G_BOX_vDrawFilled(pBitmap, col(u32Color), &a, static_cast<U32>(w), static_cast<U32>(h));
}

// A rounded box with a double border, filled with the background.
void vPanel(BITMAP* pBitmap, S32 x, S32 y, S32 w, S32 h) {
  const POINT a0{x, y}, a1{x + 1, y + 1}, a2{x + 2, y + 2};
  G_BOX_vDrawRounded(pBitmap, col(COLOR_OUTLINE), &a0, static_cast<U32>(w), static_cast<U32>(h), 5);
  G_BOX_vDrawRounded(pBitmap, col(COLOR_OUTLINE), &a1, static_cast<U32>(w - 2), static_cast<U32>(h - 2), 3);
  G_BOX_vDrawRoundedFilled(pBitmap, col(COLOR_BACKGROUND), &a2, static_cast<U32>(w - 4), static_cast<U32>(h - 4), 3);
}

void vLine(BITMAP* pBitmap, U32 u32Color, S32 x0, S32 y0, S32 x1, S32 y1) {
  POINT a{x0, y0}, b{x1, y1};
  G_LINE_vDraw(pBitmap, col(u32Color), &a, &b);
}

// A question box 102 high centred on xCentre: an optional icon before the
// first line, the second line, and "No" with a left arrow and "Yes" with a
// right arrow at the bottom.
void vQuestionBox(BITMAP* pBitmap, S32 xCentre, const ICON* pIcon, const char* pcFirst, const char* pcSecond) {
  const FONT_DEF* pFont = pBig();
  const char* pcNo = LANGUAGE_pcText(::No);
  const char* pcYes = LANGUAGE_pcText(::Yes);
  const S32 s32Icon = pIcon != nullptr ? static_cast<S32>(G_ICON_u32GetWidth(pIcon)) + 4 : 0;
  const S32 s32Answers = 3 * ARROW_H + 12 + s32Width(pFont, pcNo) + s32Width(pFont, pcYes) + 16;
  const S32 w = std::max({s32Icon + s32Width(pFont, pcFirst), s32Width(pFont, pcSecond), s32Answers}) + 17;
  const S32 x = xCentre - w / 2, y = (480 - BOX_H) / 2;
  vPanel(pBitmap, x, y, w, BOX_H);
  const S32 fh = s32Height(pFont);
  const S32 yFirst = y + BOX_H - 10 - fh;
  const S32 xFirst = xCentre - (s32Icon + s32Width(pFont, pcFirst)) / 2;
  if (pIcon != nullptr) {
    const POINT at{xFirst, yFirst};
    G_ICON_vPut(pBitmap, pIcon, &at);
  }
  vText(pBitmap, COLOR_TEXT, xFirst + s32Icon, yFirst, pFont, pcFirst);
  vCentred(pBitmap, COLOR_TEXT, xCentre, yFirst - fh - 8, pFont, pcSecond);
  const S32 yArrow = y + 10;
  U_MENU_vDrawArrowLeft(pBitmap, POINT{x + ARROW_H, yArrow}, ARROW_H, col(COLOR_TEXT));
  vText(pBitmap, COLOR_TEXT, x + ARROW_H + ARROW_H / 2 + 6, yArrow + (ARROW_H - fh) / 2, pFont, pcNo);
  const S32 xRight = x + w - ARROW_H;
  vText(pBitmap, COLOR_TEXT, xRight - 6 - s32Width(pFont, pcYes), yArrow + (ARROW_H - fh) / 2, pFont, pcYes);
  U_MENU_vDrawArrowRight(pBitmap, POINT{xRight, yArrow}, ARROW_H, col(COLOR_TEXT));
}

// Text in a column: on one line when it fits, else split at its middle space
// into two lines centred on the row.
void vCell(BITMAP* pBitmap, U32 u32Color, S32 xCentre, S32 s32ColumnW, S32 yRow, const char* pc) {
  const FONT_DEF* pFont = pSmall();
  const S32 fh = s32Height(pFont);
  if (s32Width(pFont, pc) <= s32ColumnW - 4) {
    vCentred(pBitmap, u32Color, xCentre, yRow + (ROW_H - fh) / 2, pFont, pc);
    return;
  }
  char acLine1[ETH_NMEA2K_TEXT + 1]{}, acLine2[ETH_NMEA2K_TEXT + 1]{};
  char acText[ETH_NMEA2K_TEXT + 1]{};
  strncpy(acText, pc, ETH_NMEA2K_TEXT);
  T_ETHERNET_vBreakASCIIStringInTwo(acText, acLine1, acLine2);
  vCentred(pBitmap, u32Color, xCentre, yRow + ROW_H / 2 + 2, pFont, acLine1);
  vCentred(pBitmap, u32Color, xCentre, yRow + ROW_H / 2 - 2 - fh, pFont, acLine2);
}

const char* pcTabLabel(U8 u8Tab, U8 u8Active) {
  if (u8Tab >= ETH_TAB_TEMP1 && u8Tab < ETH_TAB_TEMP1 + ETH_TEMP_TABS && u8Tab != u8Active) {
    return LANGUAGE_pcText(s_TempShortLabels[u8Tab - ETH_TAB_TEMP1]);
  }
  return LANGUAGE_pcText(s_TabLabels[u8Tab]);
}

void vTabRow(BITMAP* pBitmap, U8 u8Active) {
  const FONT_DEF* pFont = pSmall();
  S32 x = 160;
  const S32 s32Space = s32Width(pFont, " ");
  // The Status tab first, then the shown tabs in order.
  U8 au8Order[ETH_SOURCE_TABS];
  U32 n = 0;
  au8Order[n++] = ETH_TAB_STATUS;
  for (U8 t = 0; t < ETH_TAB_STATUS; ++t) {
    if (T_ETHERNET_bTabActive(t)) au8Order[n++] = t;
  }
  for (U32 i = 0; i < n; ++i) {
    const U8 t = au8Order[i];
    const char* pc = pcTabLabel(t, u8Active);
    const S32 w = s32Width(pFont, pc) + s32Space + 6;
    const POINT a{x, TAB_Y};
    if (t == u8Active) {
      // The open tab reaches down into the table area.
      G_BOX_vDrawFilled(pBitmap, col(COLOR_FILL), &a, static_cast<U32>(w), static_cast<U32>(TAB_H));
    } else {
      G_BOX_vDrawRounded(pBitmap, col(COLOR_OUTLINE), &a, static_cast<U32>(w), static_cast<U32>(TAB_H), 3);
    }
    vCentred(pBitmap, COLOR_TEXT, x + w / 2, TAB_Y + (TAB_H - s32Height(pFont)) / 2, pFont, pc);
    x += w;
  }
}

void vHeader(BITMAP* pBitmap, S32 xCentre, const char* pc) {
  vCentred(pBitmap, COLOR_TEXT, xCentre, RULE_Y + 7, pSmall(), pc);
}

void vRule(BITMAP* pBitmap) {
  vLine(pBitmap, COLOR_OUTLINE, TABLE_LEFT, RULE_Y, TABLE_RIGHT, RULE_Y);
  vLine(pBitmap, COLOR_OUTLINE, TABLE_LEFT, RULE_Y - 2, TABLE_RIGHT, RULE_Y - 2);
}

void vSeparators(BITMAP* pBitmap, std::initializer_list<S32> xs) {
  for (const S32 x : xs) vLine(pBitmap, COLOR_OUTLINE, x, 0, x, RULE_Y);
}

}  // namespace

void T_ETHERNET_vDrawStaticNetSourceTable(BITMAP* pBitmap) {
  vHeader(pBitmap, 255, LANGUAGE_pcText(Name));
  vHeader(pBitmap, 421, LANGUAGE_pcText(Model));
  // The transducer column under the sonar icon; the frequency column under a beam.
  const POINT icon{569 - static_cast<S32>(G_ICON_u32GetWidth(&SonarTab_icon)) / 2, RULE_Y + 5};
  G_ICON_vPut(pBitmap, &SonarTab_icon, &icon);
  vLine(pBitmap, COLOR_TEXT, 695, RULE_Y + 5, 687, RULE_Y + 21);
  vLine(pBitmap, COLOR_TEXT, 695, RULE_Y + 5, 703, RULE_Y + 21);
  vLine(pBitmap, COLOR_TEXT, 687, RULE_Y + 21, 703, RULE_Y + 21);
  vRule(pBitmap);
  vSeparators(pBitmap, {350, 493, 646});
}

void T_ETHERNET_vDrawStaticTmpTable(BITMAP* pBitmap, BOOLEAN bGps) {
  vHeader(pBitmap, 255, LANGUAGE_pcText(Name));
  vHeader(pBitmap, 421, LANGUAGE_pcText(Model));
  if (bGps) {
    vHeader(pBitmap, 561, LANGUAGE_pcText(Type));
    vHeader(pBitmap, 695, LANGUAGE_pcText(Fix));
    vSeparators(pBitmap, {350, 493, 629});
  } else {
    vHeader(pBitmap, (493 + CHECK_LEFT) / 2, LANGUAGE_pcText(Source));
    vSeparators(pBitmap, {350, 493});
  }
  vRule(pBitmap);
}

// The rows of a source tab, the highlighted one kept in view.
void T_ETHERNET_vDrawSourceRows(BITMAP* pBitmap, U8 u8Tab, S32 s32Highlighted, BOOLEAN bMarkHighlight) {
  const U32 u32First = s32Highlighted >= static_cast<S32>(ROWS_SHOWN) ? static_cast<U32>(s32Highlighted) - ROWS_SHOWN + 1 : 0;
  const BOOLEAN bSonar = u8Tab <= ETH_TAB_ORB;
  const BOOLEAN bGps = u8Tab == ETH_TAB_GPS;
  NETSOURCE_ITEM e{};
  for (U32 r = 0; r < ROWS_SHOWN && T_ETHERNET_bSourceAt(u8Tab, u32First + r, &e); ++r) {
    const S32 y = TABLE_TOP - ROW_H * static_cast<S32>(r + 1);
    if (bMarkHighlight && static_cast<S32>(u32First + r) == s32Highlighted) {
      vFilled(pBitmap, COLOR_FILL, TABLE_LEFT, y + 1, TABLE_RIGHT - TABLE_LEFT, ROW_H - 2);
    }
    const U32 c = e.bGrayed ? COLOR_GREY_TEXT : COLOR_TEXT;
    vCell(pBitmap, c, 255, 350 - TABLE_LEFT, y, e.sourceName);
    vCell(pBitmap, c, 421, 493 - 350, y, e.modelStr);
    if (bSonar) {
      vCell(pBitmap, c, 569, 646 - 493, y, e.col3Str);
      vCell(pBitmap, c, 695, CHECK_LEFT - 646, y, e.col4Str);
    } else if (bGps) {
      vCell(pBitmap, c, 561, 629 - 493, y, e.col3Str);
      vCell(pBitmap, c, 687, CHECK_LEFT - 629, y, e.col4Str);
    } else {
      vCell(pBitmap, c, (493 + CHECK_LEFT) / 2, CHECK_LEFT - 493, y, e.col3Str);
    }
    const ICON* pCheck = e.bSelected ? &check_sel_vellicor_icon : &check_vellicor_icon;
    const POINT at{CHECK_LEFT + (38 - static_cast<S32>(G_ICON_u32GetWidth(pCheck))) / 2,
                   y + (ROW_H - static_cast<S32>(G_ICON_u32GetHeight(pCheck))) / 2};
    G_ICON_vPut(pBitmap, pCheck, &at);
  }
}

void T_ETHERNET_vDrawStatusRows(BITMAP* pBitmap, U8 u8Top) {
  const FONT_DEF* pFont = pSmall();
  const S32 fh = s32Height(pFont);
  for (U32 r = 0; r < ETH_STATUS_ROWS_SHOWN && u8Top + r < ETH_STATUS_ROWS; ++r) {
    const U8 u8Tab = STATUS_ROW_TAB[u8Top + r];
    const S32 y = TABLE_TOP - ROW_H * static_cast<S32>(r + 1);
    if (r % 2 == 1) vFilled(pBitmap, COLOR_SHADE, TABLE_LEFT, y + 1, TABLE_RIGHT - TABLE_LEFT, ROW_H - 2);
    if (u8Tab == NO_STATUS_TAB) continue;
    NETSOURCE_ITEM e{}, chosen{};
    BOOLEAN bChosen = FALSE;
    for (U32 i = 0; !bChosen && T_ETHERNET_bSourceAt(u8Tab, i, &e); ++i) {
      if (e.bSelected) {
        chosen = e;
        bChosen = TRUE;
      }
    }
    const U32 c = bChosen && !chosen.bGrayed ? COLOR_TEXT : COLOR_GREY_TEXT;
    const S32 yText = y + (ROW_H - fh) / 2;
    const char* pcLabel = u8Tab == ETH_TAB_2D ? LANGUAGE_pcText(Status_Sonar) : LANGUAGE_pcText(s_TabLabels[u8Tab]);
    vText(pBitmap, c, 181, yText, pFont, pcLabel);
    if (!bChosen) continue;
    vText(pBitmap, c, 357, yText, pFont, chosen.sourceName);
    if (u8Tab >= ETH_TAB_TEMP1 && u8Tab < ETH_TAB_TEMP1 + ETH_TEMP_TABS) vText(pBitmap, c, 547, yText, pFont, chosen.col3Str);
  }
}

void T_ETHERNET_vDrawNetSourceMenu(BITMAP* pBitmap, WINDOW_SPECIFICATION*) {
  if (pBitmap == nullptr) return;
  const L_MUTEX_GUARD guard(RES_NET_DIALOG);
  const ETH_MENU_VIEW v = T_ETHERNET_sMenuView();
  if (v.eEthMenuState != TAB_SELECT && v.eEthMenuState != NET_SOURCE_SELECT) return;
  const U8 u8Tab = static_cast<U8>(v.activeTab);
  const BOOLEAN bMore = u8Tab == ETH_TAB_STATUS && v.u8StatusTotalItems > ETH_STATUS_ROWS_SHOWN;
  const POINT panel{159, bMore ? 17 : 0};
  G_BOX_vDrawRoundedFilled(pBitmap, col(COLOR_BACKGROUND), &panel, 642, bMore ? 463 : 480, 5);
  vPanel(pBitmap, 160, 444, 640, 34);
  vCentred(pBitmap, COLOR_TEXT, 480, 444 + (34 - s32Height(pBig())) / 2, pBig(), LANGUAGE_pcText(Network_Source_Setup));
  vTabRow(pBitmap, u8Tab);
  if (u8Tab == ETH_TAB_STATUS) {
    T_ETHERNET_vDrawStatusRows(pBitmap, v.u8StatusTopItem);
  } else {
    if (u8Tab <= ETH_TAB_ORB) {
      T_ETHERNET_vDrawStaticNetSourceTable(pBitmap);
    } else {
      T_ETHERNET_vDrawStaticTmpTable(pBitmap, u8Tab == ETH_TAB_GPS ? TRUE : FALSE);
    }
    T_ETHERNET_vDrawSourceRows(pBitmap, u8Tab, v.s32Highlighted, v.eEthMenuState == NET_SOURCE_SELECT);
  }
}

void T_ETHERNET_vDrawEditUnitName(BITMAP* pBitmap, WINDOW_SPECIFICATION*) {
  if (pBitmap == nullptr) return;
  const ETH_MENU_VIEW v = T_ETHERNET_sMenuView();
  const ETH_MENU_STATE e = v.eEthMenuState;
  if (e != UNIT_EDIT_NONE && e != UNIT_EDIT_NAME && e != UNIT_EDIT_SAVE) return;
  const FONT_DEF* pFont = pBig();
  const FONT_DEF* pNameFont = pSmall();
  vPanel(pBitmap, 10, 320, 640, 102);
  vPanel(pBitmap, 10, 420, 640, 34);
  vCentred(pBitmap, COLOR_TEXT, 330, 420 + (34 - s32Height(pFont)) / 2, pFont, LANGUAGE_pcText(Unit_Name));
  // The two buttons, as wide as the wider label.
  const char* pcName = LANGUAGE_pcText(Name);
  const char* pcSave = LANGUAGE_pcText(Save);
  const S32 wButton = std::max(s32Width(pFont, pcName), s32Width(pFont, pcSave)) + ARROW_H + 16;
  const S32 fh = s32Height(pFont);
  const struct {
    S32 y;
    const char* pc;
    BOOLEAN bCurrent;
  } aButtons[] = {{381, pcName, e == UNIT_EDIT_NONE}, {340, pcSave, e == UNIT_EDIT_SAVE}};
  for (const auto& b : aButtons) {
    const POINT a{17, b.y};
    if (b.bCurrent) {
      G_BOX_vDrawRoundedFilled(pBitmap, col(COLOR_FILL), &a, static_cast<U32>(wButton), 31, 3);
    } else {
      G_BOX_vDrawRounded(pBitmap, col(COLOR_OUTLINE), &a, static_cast<U32>(wButton), 31, 3);
    }
    vText(pBitmap, COLOR_TEXT, 25, b.y + (31 - fh) / 2, pFont, b.pc);
  }
  if (e == UNIT_EDIT_SAVE) U_MENU_vDrawArrowRight(pBitmap, POINT{17 + wButton - 8 - ARROW_H / 2, 345}, ARROW_H, col(COLOR_TEXT));
  // The name field, wide enough for twelve W, ending at x 636.
  const S32 wChar = s32Width(pNameFont, "W");
  const S32 wField = wChar * static_cast<S32>(ETH_NAME_LENGTH) + 12;
  const S32 xField = 636 - wField;
  const POINT field{xField, 381};
  if (e == UNIT_EDIT_NAME) {
    G_BOX_vDrawRoundedFilled(pBitmap, col(COLOR_FILL), &field, static_cast<U32>(wField), 31, 3);
  } else {
    G_BOX_vDrawRounded(pBitmap, col(COLOR_OUTLINE), &field, static_cast<U32>(wField), 31, 3);
  }
  const S32 nh = s32Height(pNameFont);
  S32 x = xField + 6;
  for (S32 i = 0; i < static_cast<S32>(ETH_NAME_LENGTH); ++i) {
    const char ac[2] = {v.sName[i], '\0'};
    const S32 w = std::max(s32Width(pNameFont, ac), 1);
    if (e == UNIT_EDIT_NAME && i == v.nPosition) {
      const POINT frame{x - 2, 381 + 3};
      G_BOX_vDraw(pBitmap, col(COLOR_TEXT), &frame, static_cast<U32>(w + 4), 25);
    }
    vText(pBitmap, COLOR_TEXT, x, 381 + (31 - nh) / 2, pNameFont, ac);
    x += w;
  }
  if (e == UNIT_EDIT_SAVE && v.bConfirm) T_ETHERNET_vDrawConfirm(pBitmap);
}

void T_ETHERNET_vDrawConfirm(BITMAP* pBitmap) {
  vQuestionBox(pBitmap, 160 + (SCREEN_W - 160) / 2, &confirm_icon, LANGUAGE_pcText(::Confirm),
               LANGUAGE_pcText(Save_Changes));
}

void T_ETHERNET_vDrawDialogMenu(BITMAP* pBitmap, WINDOW_SPECIFICATION*) {
  if (pBitmap == nullptr) return;
  for (U8 t = 0; t < ETH_TAB_STATUS; ++t) {
    const ETH_DIALOG_CTRL d = T_ETHERNET_sDialog(t);
    if (!d.bShown) continue;
    vQuestionBox(pBitmap, SCREEN_W / 2, nullptr, d.sText1, d.sText2);
    return;
  }
}
