// Plumbscope enhance dialog. Opening runs in the menu task (the express
// action), drawing in the view task, keys and setting writes in the history
// task; the open flag and the selected row are atomics, the layout is worked
// out by the view task on its first draw and kept (it depends on the
// language then current). The settings are read from the database on every
// draw, so the dialog shows what the history task wrote.
#include "sonar_view/t_n_history_enhance.h"

#include <algorithm>
#include <cstdio>

#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/phrases/g_phrases_t_n_history_enhance_phrases.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/l_sema.h"
#include "runtime/language.h"
#include "sonar_view/t_n_history_int.h"
#include "ui/g_box.h"
#include "ui/g_fonts.h"
#include "ui/g_string.h"
#include "ui/t_menu.h"
#include "ui/u_keyboard.h"
#include "ui/u_menu_arrow.h"

namespace {

using namespace T_N_HISTORY_ENHANCE_PHRASES;

constexpr U32 ALL_BUT_CURSOR = 0xFFEF;
constexpr S32 ROW_HEIGHT = 18;
constexpr S32 DIALOG_HEIGHT = 3 * ROW_HEIGHT + 16;
constexpr S32 CENTRE_X = 480;
constexpr U32 ARROW_SIZE = 14;
constexpr U32 ENTRY_TITLE = 128, ENTRY_BODY = 129, ENTRY_TEXT = 131;

// The rows, 1 to 3 from the top; entry 0 unused. A fourth setting (SDCM)
// exists but no row shows it and the selection never reaches it.
struct DIALOG_ROW {
  FOURCHARID fcid;
  const PHRASE* pName;
  S32 s32Min, s32Max;
  S32 s32NameRow;  // above the dialog's bottom
};
constexpr DIALOG_ROW s_aRows[4] = {{0, nullptr, 0, 0, 0},
                                   {KEY_SDSS, &PHRASE_Sensitivity, 1, 20, 49},
                                   {KEY_SDSN, &PHRASE_Contrast, 1, 20, 28},
                                   {KEY_SDSL, &PHRASE_Sharpness, 0, 3, 7}};
constexpr S32 FIRST_ROW = 1, LAST_ROW = 3;
const PHRASE* const s_apSharpness[4] = {&PHRASE_Off, &PHRASE_Low, &PHRASE_Med, &PHRASE_High};

// The layout, written by the view task on its first draw.
bool s_bPkEnhanceModeNeedsInit = true;
PK_ENHANCE_LAYOUT s_sLayout{};

COLOR colEntry(U32 u32Entry) { return COLOR_colEntry(u32Entry); }
const char* pcText(const PHRASE* p, U32 nLanguage) { return (*p)[LANGUAGE_u32Index(nLanguage)]; }
S32 s32Width(const FONT_DEF* pFont, const char* pc) { return static_cast<S32>(G_STRING_u32GetWidth(pFont, pc)); }

void vLayOut(const FONT_DEF* pFont, U32 nLanguage) {
  S32 s32Value = 0;
  for (const PHRASE* p : {&PHRASE_Off, &PHRASE_Low, &PHRASE_Med, &PHRASE_High, &PHRASE_On, &PHRASE_Auto}) {
    s32Value = std::max(s32Value, s32Width(pFont, pcText(p, nLanguage)));
  }
  S32 s32Names = s32Width(pFont, pcText(&PHRASE_PK_Enhance, nLanguage));
  for (S32 i = FIRST_ROW; i <= LAST_ROW; ++i)
    s32Names = std::max(s32Names, s32Width(pFont, pcText(s_aRows[i].pName, nLanguage)));
  s_sLayout.s32ValueWidth = s32Value + 4;
  s_sLayout.s32Width = s32Names + s_sLayout.s32ValueWidth + 33;
  s_sLayout.s32Height = DIALOG_HEIGHT;
  s_sLayout.x = CENTRE_X - s_sLayout.s32Width / 2;
  s_sLayout.y = 1;
}

S32 s32Setting(const DIALOG_ROW& r) {
  U32 u32 = static_cast<U32>(r.s32Min);
  (void)H_DATABASE_bFetchU32(r.fcid, &u32);
  return static_cast<S32>(std::min<U32>(u32, 1000));
}

void vClick(bool bGood) { (void)L_SEMA_Signal(bGood ? SEMA_KEYCLICK_GOOD : SEMA_KEYCLICK_BAD); }

void vBox(BITMAP* p, U32 u32Entry, S32 x, S32 y, S32 w, S32 h, U32 u32Radius, bool bFilled) {
  if (w <= 0 || h <= 0) return;
  const POINT a{x, y};
  if (bFilled) {
    G_BOX_vDrawRoundedFilled(p, colEntry(u32Entry), &a, static_cast<U32>(w), static_cast<U32>(h), u32Radius);
  } else {
    G_BOX_vDrawRounded(p, colEntry(u32Entry), &a, static_cast<U32>(w), static_cast<U32>(h), u32Radius);
  }
}

}  // namespace

void T_N_HISTORY_vCreatePkEnhanceDialog() {
  vClick(true);
  g_sHistory.s_bPkEnhanceDialogActive.store(TRUE);
  (void)U_KEYBOARD_bRegisterKeys(M_HISTORY, ALL_BUT_CURSOR, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY,
                                 REGISTER_DIALOG_BOX);
  (void)U_KEYBOARD_bRegisterKeys(M_HISTORY, KEYMASK_CURSOR, KEY_DOWN, TRUE, TRUE, CURSOR_4, REGISTER_DIALOG_BOX);
  (void)U_VIEW_bRegisterLayer(T_N_HISTORY_vRenderPkEnhance, PK_ENHANCE_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr,
                              nullptr);
  T_MENU_vRemoveMenus();
}

void T_N_HISTORY_vClosePkEnhanceDialog(BOOLEAN bClick) {
  if (!g_sHistory.s_bPkEnhanceDialogActive.exchange(FALSE)) return;
  (void)U_KEYBOARD_bUnregisterKeys(M_HISTORY, ALL_BUT_CURSOR);
  (void)U_KEYBOARD_bUnregisterKeys(M_HISTORY, KEYMASK_CURSOR);
  (void)U_VIEW_bUnRegisterLayer(PK_ENHANCE_LAYER);
  if (bClick) vClick(true);
}

void T_N_HISTORY_vPkEnhanceCursor(CURSOR_POSITION eCursor) {
  std::atomic<S32>& item = g_sHistory.s_s32PkActiveDialogItem;
  const S32 s32Item = std::clamp<S32>(item.load(), FIRST_ROW, LAST_ROW);
  switch (eCursor) {
    case CURSOR_NORTH:
      vClick(s32Item > FIRST_ROW);
      item.store(std::max(s32Item - 1, FIRST_ROW));
      return;
    case CURSOR_SOUTH:
      vClick(s32Item < LAST_ROW);
      item.store(std::min(s32Item + 1, LAST_ROW));
      return;
    case CURSOR_EAST:
    case CURSOR_WEST: {
      const DIALOG_ROW& r = s_aRows[s32Item];
      const S32 s32New = s32Setting(r) + (eCursor == CURSOR_EAST ? 1 : -1);
      if (s32New < r.s32Min || s32New > r.s32Max) return vClick(false);
      (void)H_DATABASE_bUpdateValueU32(r.fcid, static_cast<U32>(s32New), P_NORMAL);
      return vClick(true);
    }
    default:
      return;
  }
}

void T_N_HISTORY_vRenderPkEnhance(BITMAP* pBitmap, WINDOW_SPECIFICATION*) {
  const FONT_DEF* pFont = std_11x14_font_def_ptr.load();
  const U32 nLanguage = nCurrentLanguage();
  if (s_bPkEnhanceModeNeedsInit) {
    vLayOut(pFont, nLanguage);
    s_bPkEnhanceModeNeedsInit = false;
  }
  const PK_ENHANCE_LAYOUT& a = s_sLayout;
  const S32 W = a.s32Width, H = a.s32Height, P = a.s32ValueWidth;
  vBox(pBitmap, ENTRY_BODY, a.x - 1, a.y - 1, W + 2, H + 2, 6, true);
  vBox(pBitmap, ENTRY_TITLE, a.x - 1, a.y + H - 3, W + 2, 26, 6, true);
  vBox(pBitmap, ENTRY_TEXT, a.x, a.y, W, H, 5, false);
  vBox(pBitmap, ENTRY_TEXT, a.x + 1, a.y + 1, W - 2, H - 2, 3, false);
  vBox(pBitmap, ENTRY_TEXT, a.x, a.y + H - 2, W, 24, 5, false);
  vBox(pBitmap, ENTRY_TEXT, a.x + 1, a.y + H - 1, W - 2, 22, 3, false);
  const COLOR colText = colEntry(ENTRY_TEXT);
  const char* pcTitle = pcText(&PHRASE_PK_Enhance, nLanguage);
  POINT pt{a.x + (W - s32Width(pFont, pcTitle)) / 2, a.y + H + 3};
  G_STRING_vPut(pBitmap, colText, &pt, pFont, pcTitle);
  const S32 s32Selected = g_sHistory.s_s32PkActiveDialogItem.load();
  for (S32 i = FIRST_ROW; i <= LAST_ROW; ++i) {
    const DIALOG_ROW& r = s_aRows[i];
    const S32 yName = a.y + r.s32NameRow;
    pt = POINT{a.x + 5, yName};
    G_STRING_vPut(pBitmap, colText, &pt, pFont, pcText(r.pName, nLanguage));
    const S32 xBox = a.x + W - 15 - P, yBox = yName - 2;
    vBox(pBitmap, ENTRY_TITLE, xBox, yBox, P, ROW_HEIGHT, 3, true);
    vBox(pBitmap, ENTRY_TEXT, xBox, yBox, P, ROW_HEIGHT, 3, false);
    const S32 s32Value = s32Setting(r);
    char ac[16];
    if (r.fcid == KEY_SDSL) {
      (void)snprintf(ac, sizeof ac, "%s", pcText(s_apSharpness[std::clamp<S32>(s32Value, 0, 3)], nLanguage));
    } else {
      (void)snprintf(ac, sizeof ac, "%02d", static_cast<int>(s32Value));
    }
    pt = POINT{xBox + (P - s32Width(pFont, ac)) / 2, yName};
    G_STRING_vPut(pBitmap, colText, &pt, pFont, ac);
    if (i != s32Selected) continue;
    if (s32Value > r.s32Min) U_MENU_vDrawArrowLeft(pBitmap, POINT{a.x + W - 19 - P, yBox + 2}, ARROW_SIZE, colText);
    if (s32Value < r.s32Max) U_MENU_vDrawArrowRight(pBitmap, POINT{a.x + W - 12, yBox + 2}, ARROW_SIZE, colText);
  }
}

PK_ENHANCE_LAYOUT T_N_HISTORY_sPkEnhanceLayout() { return s_sLayout; }

void T_N_HISTORY_vPkEnhanceTestReset() {
  s_bPkEnhanceModeNeedsInit = true;
  s_sLayout = PK_ENHANCE_LAYOUT{};
}
