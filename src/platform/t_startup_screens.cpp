// Start-up screens: the splash, the start-up menu, the chart disclaimer, the
// first System Status page and the "Transducer not connected" note. They run
// on the view task's thread and read the start-up task's screen state (atomic
// words), the personalisation text (copied under its lock) and the settings.
// Colours are colour-table entries.
#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "g_font_defs.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "network/t_ethernet_sources.h"
#include "runtime/color.h"
#include "runtime/l_log.h"
#include "runtime/language.h"
#include "runtime/model.h"
#include "runtime/version.h"
#include "t_main.h"
#include "t_startup.h"
#include "t_startup_edit.h"
#include "t_startup_phrases.h"
#include "u_movinand.h"
#include "ui/g_bmp.h"
#include "ui/g_box.h"
#include "ui/g_circle.h"
#include "ui/g_fonts.h"
#include "ui/g_line.h"
#include "ui/g_string.h"
#include "ui/u_dialog.h"
#include "ui/u_menu_controls.h"

using namespace T_STARTUP_PHRASES;

STARTUP_SCREEN_STATE g_sStartupScreen;

namespace {
std::mutex s_personalLock;
char s_acPersonalString[STARTUP_PERSONAL_BYTES + 1] = {};
}  // namespace

void T_STARTUP_vSetPersonalString(const char* pcText) {
  std::lock_guard<std::mutex> lock(s_personalLock);
  std::snprintf(s_acPersonalString, sizeof s_acPersonalString, "%s", pcText != nullptr ? pcText : "");
}

void T_STARTUP_vCopyPersonalString(char (&acText)[STARTUP_PERSONAL_BYTES + 1]) {
  std::lock_guard<std::mutex> lock(s_personalLock);
  std::memcpy(acText, s_acPersonalString, sizeof acText);
}

const STARTUP_MENU_ROW s_structStartupMenu[4] = {
    {PHRASE_Normal, TRUE, FALSE, STATE_NORMAL_RUN},
    {PHRASE_Simulator, FALSE, TRUE, STATE_SIMULATION},
    {PHRASE_System_Status, FALSE, FALSE, STATE_DIAGNOSTIC},
    {PHRASE_PC_Connect, FALSE, FALSE, STATE_PC_CONNECT},
};

namespace {

constexpr COLOR PERSONAL_TEXT_COLOR = 0xFEC0;

COLOR col(U32 u32Index) { return COLOR_colEntry(u32Index); }
const char* phrase(const char* const* p) { return p[nCurrentLanguage()]; }

S32 s32Width(const FONT_DEF* f, const char* pc) { return static_cast<S32>(G_STRING_u32GetWidth(f, pc)); }
S32 s32Height(const FONT_DEF* f) { return static_cast<S32>(G_FONTS_u32GetHeight(f)); }
// Rows of a line above its baseline.
S32 s32AboveBaseline(const FONT_DEF* f) {
  return s32Height(f) - static_cast<S32>(G_FONTS_u32GetDescenderHeight(f));
}

// Text with its top edge at yTop.
void vTextTop(BITMAP* p, COLOR c, S32 x, S32 yTop, const FONT_DEF* f, const char* pc) {
  POINT pt{x, yTop - s32AboveBaseline(f) + 1};
  G_STRING_vPut(p, c, &pt, f, pc);
}

// A message block of the dialog helpers; returns its height.
S32 s32Block(BITMAP* p, const char* pcText, const FONT_DEF* f, JUSTIFICATION eText, JUSTIFICATION eBox, S32 x,
             S32 y, S32 w, COLOR colBack, COLOR colText) {
  POINT pt{x, y};
  return static_cast<S32>(
      U_DIALOG_u32DrawMessageBlock(p, pcText, f, 2, eText, eBox, &pt, static_cast<U32>(w), colBack, colText));
}

// The brand logo: the product name in a wide frame. Returns its height.
S32 s32Logo(BITMAP* p, S32 yTop, bool bDraw) {
  const FONT_DEF* f = atwentfourfourthreegreek_font_def_ptr;  // the large face with letters
  const char* pc = "tolvex";
  const S32 w = s32Width(f, pc) + 40, h = s32Height(f) + 20;
  if (!bDraw) return h;
  const S32 x = (p->pixels_wide - w) / 2;
  POINT pt{x, yTop - h + 1};
  G_BOX_vDrawRoundedFilled(p, col(35), &pt, static_cast<U32>(w), static_cast<U32>(h), 10);
  vTextTop(p, col(32), x + 20, yTop - 10, f, pc);
  return h;
}

// The model badge: model 339 has its own; every other model the other one.
S32 s32Badge(BITMAP* p, S32 yTop, MODEL_TYPE eModel) {
  const FONT_DEF* f = f15x21_font_def_ptr;
  const bool bOwn = eModel == 339;
  const char* pc = bOwn ? "SONAR  +  CHART" : "MULTIFUNCTION";
  const S32 w = s32Width(f, pc) + 32, h = s32Height(f) + 16;
  const S32 x = (p->pixels_wide - w) / 2;
  POINT pt{x, yTop - h + 1};
  if (bOwn) {
    G_BOX_vDrawRoundedFilled(p, col(36), &pt, static_cast<U32>(w), static_cast<U32>(h), 6);
    vTextTop(p, col(32), x + 16, yTop - 8, f, pc);
  } else {
    G_BOX_vDrawRounded(p, col(35), &pt, static_cast<U32>(w), static_cast<U32>(h), 6);
    vTextTop(p, col(35), x + 16, yTop - 8, f, pc);
  }
  return h;
}

// The cursor-key picture: a round key with its four arrows.
constexpr S32 CURSOR_PICTURE = 40;
void vCursorPicture(BITMAP* p, S32 x, S32 y, COLOR colKey, COLOR colArrow) {
  POINT c{x + CURSOR_PICTURE / 2, y + CURSOR_PICTURE / 2};
  G_CIRCLE_vDrawFilled(p, colKey, &c, CURSOR_PICTURE - 1);
  for (S32 i = 0; i < 6; ++i) {
    POINT a{c.x + 12 + i, c.y - (5 - i)}, b{c.x + 12 + i, c.y + (5 - i)};  // right, the one that selects
    G_LINE_vDraw(p, colArrow, &a, &b);
    POINT l1{c.x - 12 - i, c.y - (5 - i)}, l2{c.x - 12 - i, c.y + (5 - i)};
    G_LINE_vDraw(p, colArrow, &l1, &l2);
    POINT u1{c.x - (5 - i), c.y + 12 + i}, u2{c.x + (5 - i), c.y + 12 + i};
    G_LINE_vDraw(p, colArrow, &u1, &u2);
    POINT d1{c.x - (5 - i), c.y - 12 - i}, d2{c.x + (5 - i), c.y - 12 - i};
    G_LINE_vDraw(p, colArrow, &d1, &d2);
  }
}

void vDoubleFrame(BITMAP* p, COLOR c) {
  POINT a{0, 0};
  G_BOX_vDrawRounded(p, c, &a, static_cast<U32>(p->pixels_wide), static_cast<U32>(p->pixels_high), 3);
  POINT b{4, 4};
  G_BOX_vDrawRounded(p, c, &b, static_cast<U32>(p->pixels_wide - 8), static_cast<U32>(p->pixels_high - 8), 2);
}

}  // namespace

int T_STARTUP_nPersonalLines(const char* pcText, char (*pLines)[121]) {
  int nLines = 0;
  const char* pc = pcText;
  while (nLines < 4 && *pc != '\0') {
    size_t n = 0;
    while (pc[n] != '\0' && pc[n] != 3) ++n;
    const size_t nKeep = n > 120 ? 120 : n;
    memcpy(pLines[nLines], pc, nKeep);
    pLines[nLines][nKeep] = '\0';
    ++nLines;
    pc += n;
    if (*pc == 3) ++pc;
  }
  return nLines;
}

void T_STARTUP_vDrawSplash(BITMAP* p) {
  G_BMP_vSet(p, col(32));
  U32 u32Lang = 0;
  if (!H_DATABASE_bFetchU32(KEY_SLNG, &u32Lang)) return;
  U32 u32Model = 0;
  if (!H_DATABASE_bFetchU32(KEY_SMDL, &u32Model)) u32Model = 513;
  const FONT_DEF* f11 = std_11x14_font_def_ptr;
  const FONT_DEF* f16 = std_16x17_font_def_ptr;
  const S32 W = p->pixels_wide, H = p->pixels_high;
  const S32 hBottom = s32Block(p, phrase(PHRASE_Press_Menu), f11, JUSTIFICATION_CENTER, JUSTIFICATION_BOTTOM, 0, 0, W,
                               col(32), col(35));
  (void)s32Logo(p, H - 1 - 46, true);
  const S32 yBadgeTop = H - 1 - 161;
  const S32 hBadge = s32Badge(p, yBadgeTop, u32Model);
  // Personalisation lines, centred between the bottom block and the badge.
  char acPersonal[STARTUP_PERSONAL_BYTES + 1];
  T_STARTUP_vCopyPersonalString(acPersonal);
  char aLines[4][121];
  const int nLines = T_STARTUP_nPersonalLines(acPersonal, aLines);
  if (nLines > 0) {
    const S32 yBadgeBottom = yBadgeTop - hBadge + 1;
    const S32 hText = nLines * s32Height(f16);
    S32 yTop = hBottom + (yBadgeBottom - hBottom + hText) / 2;
    for (int i = 0; i < nLines; ++i) {
      vTextTop(p, PERSONAL_TEXT_COLOR, (W - s32Width(f16, aLines[i])) / 2, yTop, f16, aLines[i]);
      yTop -= s32Height(f16);
    }
  }
  if (MODEL_bInternationalModel2()) {
    vTextTop(p, col(32), W - 1 - s32Width(f11, "B"), hBottom + s32Height(f11), f11, "B");
  }
}

void T_STARTUP_vDrawStartupMenu(BITMAP* p) {
  G_BMP_vSet(p, col(77));
  const FONT_DEF* f11 = std_11x14_font_def_ptr;
  const FONT_DEF* f16 = std_16x17_font_def_ptr;
  const S32 W = p->pixels_wide, H = p->pixels_high;
  const S32 hTitle = s32Block(p, phrase(PHRASE_Startup_Options), f11, JUSTIFICATION_CENTER, JUSTIFICATION_TOP, 0, H - 1,
                              W, col(77), col(78));
  // Under the title: the cursor-key picture and the hint beside it.
  const char* pcHint = phrase(PHRASE_Press_Right);
  S32 wHint = W / 2;
  const S32 wWord = static_cast<S32>(U_DIALOG_u32GetMaxWordLength(pcHint, f11)) + 4;
  if (wWord > wHint) wHint = wWord;
  const S32 yUnder = H - 1 - hTitle - 6;
  S32 hHint;
  if (CURSOR_PICTURE + 8 + wHint <= W) {
    const S32 xPic = (W - (CURSOR_PICTURE + 8 + wHint)) / 2;
    vCursorPicture(p, xPic, yUnder - CURSOR_PICTURE + 1, col(65), col(67));
    const S32 hText = s32Block(p, pcHint, f11, JUSTIFICATION_LEFT, JUSTIFICATION_CENTER, xPic + CURSOR_PICTURE + 8,
                               yUnder - CURSOR_PICTURE / 2, wHint, col(77), col(78));
    hHint = hText > CURSOR_PICTURE ? hText : CURSOR_PICTURE;
  } else {
    hHint = s32Block(p, pcHint, f11, JUSTIFICATION_LEFT, JUSTIFICATION_TOP, 0, yUnder, W, col(77), col(78));
  }
  S32 yBottom = 0;
  if (!g_sStartupScreen.bTransducerConnected) {
    yBottom = s32Block(p, phrase(PHRASE_Transducer_Not_Connected), f11, JUSTIFICATION_CENTER, JUSTIFICATION_BOTTOM, 0,
                       0, W, col(77), col(78));
  }
  // Three rows, centred in the space left.
  const S32 yTopFree = yUnder - hHint - 4;
  S32 wText = 0;
  for (S32 i = 0; i < STARTUP_MENU_ROWS_OFFERED; ++i) {
    const S32 w = s32Width(f16, phrase(s_structStartupMenu[i].ppcText));
    if (w > wText) wText = w;
  }
  const S32 wRow = wText + 72 > W ? W : wText + 72;
  const S32 hRow = s32Height(f16) + 16;
  const S32 pitch = s32Height(f16) + 26;
  const S32 hAll = 2 * pitch + hRow;
  const S32 x = (W - wRow) / 2;
  S32 yRowTop = yBottom + (yTopFree - yBottom + hAll) / 2;
  for (S32 i = 0; i < STARTUP_MENU_ROWS_OFFERED; ++i) {
    const bool bLit = i == g_sStartupScreen.s32MenuLine;
    POINT pt{x, yRowTop - hRow + 1};
    G_BOX_vDrawRoundedFilled(p, col(bLit ? 64 : 65), &pt, static_cast<U32>(wRow), static_cast<U32>(hRow), 6);
    G_BOX_vDrawRounded(p, col(67), &pt, static_cast<U32>(wRow), static_cast<U32>(hRow), 6);
    POINT ptIn{x + 1, yRowTop - hRow + 2};
    G_BOX_vDrawRounded(p, col(67), &ptIn, static_cast<U32>(wRow - 2), static_cast<U32>(hRow - 2), 5);
    const char* pc = phrase(s_structStartupMenu[i].ppcText);
    vTextTop(p, col(67), x + (wRow - s32Width(f16, pc)) / 2, yRowTop - 8, f16, pc);
    if (bLit) U_MENU_vDrawControlAction(p, POINT{x, yRowTop - hRow + 1}, 0, static_cast<U32>(wRow), static_cast<U32>(hRow));
    yRowTop -= pitch;
  }
}

void T_STARTUP_vDrawDisclaimerScreen(BITMAP* p) {
  G_BMP_vSet(p, col(76));
  if (g_sStartupScreen.eDisclaimerState == DISCLAIMER_FINISHED) return;
  vDoubleFrame(p, col(199));
  const FONT_DEF* f11 = std_11x14_font_def_ptr;
  const FONT_DEF* f16 = std_16x17_font_def_ptr;
  const S32 W = p->pixels_wide, H = p->pixels_high;
  const S32 wBlock = W - 24;
  // Each paragraph goes through a 512-byte text buffer (at most 511 characters).
  char acText[512];
  (void)snprintf(acText, sizeof acText, "%s",
                 MODEL_bDomesticModel() ? phrase(PHRASE_Warning_Domestic) : phrase(PHRASE_Warning));
  (void)s32Block(p, acText, f16, JUSTIFICATION_LEFT, JUSTIFICATION_CENTER, 16, H * 3 / 4, wBlock, col(76), col(78));
  (void)snprintf(acText, sizeof acText, "%s", phrase(PHRASE_Warning2));
  (void)s32Block(p, acText, f16, JUSTIFICATION_LEFT, JUSTIFICATION_CENTER, 16, H / 3 - 10, wBlock, col(76), col(78));
  (void)s32Block(p, phrase(PHRASE_Press_Exit), f11, JUSTIFICATION_CENTER, JUSTIFICATION_BOTTOM, 0, 0, W, col(199),
                 col(196));
}

void T_STARTUP_vFormatSerialNumber(char* pcOut, U32 u32Size) {
  U32 u32Dom = 0, u32Int = 0, u32Num = 0;
  if (!H_DATABASE_bFetchU32(KEY_SEDU, &u32Dom) || u32Dom == 0xFFFFFFFFu) {
    (void)snprintf(pcOut, u32Size, "-----");
    return;
  }
  if (!H_DATABASE_bFetchU32(KEY_SEIU, &u32Int)) u32Int = 0;
  if (!H_DATABASE_bFetchU32(KEY_SENU, &u32Num)) u32Num = 0;
  (void)snprintf(pcOut, u32Size, "%d%02d%04d", static_cast<int>(u32Dom), static_cast<int>(u32Int),
                 static_cast<int>(u32Num));
}

void T_STARTUP_vDrawSelfTest(BITMAP* p) {
  const FONT_DEF* f11 = std_11x14_font_def_ptr;
  const FONT_DEF* f16 = std_16x17_font_def_ptr;
  G_BMP_vSet(p, col(199));
  const S32 W = p->pixels_wide, H = p->pixels_high;
  const char* pcTitle = phrase(PHRASE_SYSTEM_STATUS);
  vTextTop(p, col(196), (W - s32Width(f16, pcTitle)) / 2, H - 6, f16, pcTitle);
  const char* pcHint = phrase(PHRASE_Press_View);
  vTextTop(p, col(196), (W - s32Width(f11, pcHint)) / 2, H - 6 - s32Height(f16) - 4, f11, pcHint);

  char acIp[STARTUP_EDIT_ADDRESS_TEXT] = "-----";
  U32 u32Dynamic = 0;
  if (!H_DATABASE_bFetchU32(KEY_SIPD, &u32Dynamic)) u32Dynamic = 0;
  if (u32Dynamic == 0) {
    T_STARTUP_EDIT_vFormatAddress(KEY_SIPA, acIp);
  } else if (T_ETHERNET_bIsAddressReady()) {
    char acCurrent[32] = "";
    if (T_ETHERNET_vGetIPAddress(acCurrent) && acCurrent[0] != '\0') (void)snprintf(acIp, sizeof acIp, "%s", acCurrent);
  }
  char acMac[STARTUP_EDIT_MAC_TEXT];
  T_STARTUP_EDIT_vFormatMACAddress(acMac);
  char acPcb[32] = "-----";
  U32 u32Sedb = 0;
  if (H_DATABASE_bFetchU32(KEY_SEDB, &u32Sedb) && u32Sedb != 0xFFFFFFFFu) {
    U32 u32Seib = 0, u32Setb = 0;
    if (!H_DATABASE_bFetchU32(KEY_SEIB, &u32Seib)) u32Seib = 0;
    if (!H_DATABASE_bFetchU32(KEY_SETB, &u32Setb)) u32Setb = 0;
    (void)snprintf(acPcb, sizeof acPcb, "%02d%05d%04d", static_cast<int>(u32Seib), static_cast<int>(u32Sedb),
                   static_cast<int>(u32Setb));
  }
  char acSn[32];
  T_STARTUP_vFormatSerialNumber(acSn, sizeof acSn);
  float fVolts = 0.0f;
  if (!H_DATABASE_bFetchFloat(KEY_IVLT, &fVolts)) fVolts = 0.0f;
  char acVolts[16];
  (void)snprintf(acVolts, sizeof acVolts, "%4.1f V", static_cast<double>(fVolts));
  U32 u32Age = 0;
  if (!H_DATABASE_bFetchU32(KEY_SAGE, &u32Age)) u32Age = 0;
  char acHours[24];
  (void)snprintf(acHours, sizeof acHours, "%4d hrs", static_cast<int>(u32Age / 3600));
  const VERSION_INFO* pVersion = VERSION_pversion_infoGetCurrentVersion();
  U32 u32Model = 0;
  const char* pcModel = nullptr;
  if (H_DATABASE_bFetchU32(KEY_SMDL, &u32Model)) pcModel = MODEL_pcFetchModelText(u32Model);
  if (pcModel == nullptr) pcModel = "-----";

  struct ITEM {
    const char* pcLabel;
    const char* pcValue;
    int nColumn;  // 0 full width, 1 left half, 2 right half
    const FONT_DEF* pFont;
  };
  const ITEM aItems[] = {
      {phrase(PHRASE_IP_ADDRESS), acIp, 1, f16},
      {phrase(PHRASE_MAC_ADDRESS), acMac, 2, f16},
      {phrase(PHRASE_PCB_SN), acPcb, 1, f16},
      {phrase(PHRASE_SN), acSn, 2, f16},
      {phrase(PHRASE_VOLTAGE), acVolts, 1, f16},
      {phrase(PHRASE_TOTAL_TIME), acHours, 2, f16},
      {phrase(PHRASE_SOFTWARE_VERSION), pVersion != nullptr ? pVersion->version : "-----", 0, f18x32_font_def_ptr},
      {phrase(PHRASE_MODEL), pcModel, 1, f16},
      {phrase(PHRASE_Self_Test), phrase(PHRASE_PASSED), 2, f16},
  };
  constexpr S32 BOX_H = 34, ROW_PITCH = 56;
  S32 yRowTop = H - 1 - 64;
  for (size_t i = 0; i < sizeof aItems / sizeof aItems[0]; ++i) {
    const ITEM& it = aItems[i];
    const S32 xBox = it.nColumn == 0 ? 166 : it.nColumn == 1 ? 167 : 481;
    const S32 wBox = it.nColumn == 0 ? 628 : 313;
    const S32 xCol = it.nColumn == 2 ? 480 : 160;
    const S32 wCol = it.nColumn == 0 ? 640 : 320;
    POINT pt{xBox, yRowTop - BOX_H + 1};
    G_BOX_vDrawRoundedFilled(p, col(196), &pt, static_cast<U32>(wBox), BOX_H, 6);
    const char* pcValue = it.pcValue;
    if (s32Width(it.pFont, pcValue) > wBox - 4) pcValue = "+++++";
    const S32 hFont = s32Height(it.pFont);
    vTextTop(p, col(199), xBox + (wBox - s32Width(it.pFont, pcValue)) / 2, yRowTop - (BOX_H - hFont) / 2, it.pFont,
             pcValue);
    vTextTop(p, col(196), xCol + (wCol - s32Width(f11, it.pcLabel)) / 2, yRowTop - BOX_H - 2, f11, it.pcLabel);
    if (it.nColumn != 1) yRowTop -= ROW_PITCH;
  }
}

void T_STARTUP_vDrawTransducerNote(BITMAP* p, BOOLEAN bCentreInPane) {
  const FONT_DEF* f16 = std_16x17_font_def_ptr;
  char acText[64];
  S32 w;
  if (g_sStartupScreen.eState == STATE_BURN_IN) {
    (void)snprintf(acText, sizeof acText, "%s %s", phrase(PHRASE_Burn_In), U_MOVINAND_pcGetMovinandStateText(U_MOVINAND_eGetMovinandState(0)));
    acText[45] = '\0';
    w = s32Width(f16, acText) + 20;
  } else {
    (void)snprintf(acText, sizeof acText, "%s", phrase(PHRASE_Transducer_Not_Connected));
    w = s32Width(f16, acText) + 9;
  }
  if (w > p->pixels_wide - 10) w = p->pixels_wide - 10;
  U_DIALOG_vDrawDialog(p, acText, f16, 4, static_cast<U16>(w), nullptr, nullptr, JUSTIFICATION_CENTER,
                       bCentreInPane ? JUSTIFICATION_CENTER : JUSTIFICATION_SCREEN_CENTER);
}

void T_STARTUP_vDisplaySplashScreen(BITMAP* pBitmap, WINDOW_SPECIFICATION*) {
  T_STARTUP_vDrawSplash(pBitmap);
  // The boot's speed figure: the first frame the view task composes.
  static std::atomic<bool> s_bLogged{false};
  if (!s_bLogged.exchange(true)) {
    log_me("splash composed %u ms after the process start", static_cast<unsigned>(T_MAIN_u32MillisSinceStart()));
  }
}
void T_STARTUP_vDisplayStartupMenu(BITMAP* pBitmap, WINDOW_SPECIFICATION*) { T_STARTUP_vDrawStartupMenu(pBitmap); }
void T_STARTUP_vDisplayDisclaimer(BITMAP* pBitmap, WINDOW_SPECIFICATION*) {
  T_STARTUP_vDrawDisclaimerScreen(pBitmap);
}
void T_STARTUP_vDrawSelfTestView(BITMAP* pBitmap, WINDOW_SPECIFICATION*) { T_STARTUP_vDrawSelfTest(pBitmap); }
void T_STARTUP_vDrawTransducerNotDetected(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
  (void)psWindowSpec;  // the view task clips the surface to the pane
  T_STARTUP_vDrawTransducerNote(pBitmap, g_sStartupScreen.bSystemStarted);
}
