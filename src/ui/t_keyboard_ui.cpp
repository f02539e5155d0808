// The keyboard task's calls into the view and menu tasks: the shutdown
// countdown layer and the view selection menu.
#include <atomic>

#include "n2k/gui_keys_standin.h"
#include "ui/t_keyboard_int.h"

namespace {
std::atomic<BOOLEAN> s_bCountdownShown{FALSE};
}  // namespace

void T_KEYBOARD_vShowCountdownLayer() { s_bCountdownShown = TRUE; }

void T_KEYBOARD_vHideCountdownLayer() { s_bCountdownShown = FALSE; }

void T_KEYBOARD_vOpenViewSelectionMenu() {
  GUI_vUnRegisterSelectViewMenu();
  GUI_vRegisterSelectViewMenu();
}

void T_KEYBOARD_vRegisterMenus() {}

BOOLEAN T_KEYBOARD_bCountdownShown() { return s_bCountdownShown.load(); }
