// The keyboard task's calls into the view and menu tasks: the shutdown
// countdown layer (330, over every view) with its draw function, and the view
// selection menu. The draw function runs in the view task and only reads the
// countdown text number; the text buffer is its own.
#include <atomic>

#include "n2k/gui_keys_standin.h"
#include "runtime/language.h"
#include "ui/g_fonts.h"
#include "ui/g_string.h"
#include "ui/t_keyboard_int.h"
#include "ui/u_dialog.h"
#include "ui/t_menu.h"
#include "ui/u_menu.h"
#include "ui/u_view.h"

namespace {
std::atomic<BOOLEAN> s_bCountdownShown{FALSE};
char s_acShutdownText[100] = "";
constexpr MENU_PRIORITY MENU_RESTORE_FACTORY_DEFAULTS = static_cast<MENU_PRIORITY>(137);
}  // namespace

void T_KEYBOARD_vDrawShutdownMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION*) {
  T_KEYBOARD_vComposeShutdownText(static_cast<SHUTDOWN_MESSAGE>(T_KEYBOARD_s32CountdownText()), nCurrentLanguage(),
                                  s_acShutdownText);
  const FONT_DEF* pFont = std_16x17_font_def_ptr;
  if (pBitmap == nullptr || pFont == nullptr) return;
  U32 u32Width = G_STRING_u32GetWidth(pFont, s_acShutdownText) + 14;
  if (u32Width >= static_cast<U32>(pBitmap->pixels_wide)) u32Width = static_cast<U32>(pBitmap->pixels_wide) - 2;
  U_DIALOG_vDrawDialog(pBitmap, s_acShutdownText, pFont, 2, static_cast<U16>(u32Width), nullptr, nullptr,
                       JUSTIFICATION_CENTER, JUSTIFICATION_CENTER);
}

void T_KEYBOARD_vShowCountdownLayer() {
  s_bCountdownShown = TRUE;
  (void)U_VIEW_bRegisterLayer(T_KEYBOARD_vDrawShutdownMessage, SHUTDOWN_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr,
                              nullptr, nullptr);
}

void T_KEYBOARD_vHideCountdownLayer() {
  s_bCountdownShown = FALSE;
  (void)U_VIEW_bUnRegisterLayer(SHUTDOWN_LAYER);
}

void T_KEYBOARD_vOpenViewSelectionMenu() {
  GUI_vUnRegisterSelectViewMenu();
  GUI_vRegisterSelectViewMenu();
  T_MENU_vActivateSpecifiedHotMenu(VIRTUAL_DISPLAY_VIEW_LAYER);
}

void T_KEYBOARD_vRegisterMenus() {
  (void)U_MENU_bRegisterMainActionMenu(&Restore_Defaults, &PHRASE_MENU_SETUP, MENU_RESTORE_FACTORY_DEFAULTS,
                                       T_KEYBOARD_vRestoreFactoryDefaults, TRUE, M_BASIC);
}

BOOLEAN T_KEYBOARD_bCountdownShown() { return s_bCountdownShown.load(); }

// Test support: no countdown shown.
void T_KEYBOARD_vTestResetUi() {
  s_bCountdownShown = FALSE;
  s_acShutdownText[0] = '\0';
}
