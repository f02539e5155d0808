// Texts of the navigation core's menus, notes and errors. Menus name their
// items by the address of a text table, so every registration and its removal
// use the tables here; the Nav tab's table is the NMEA task's, which may
// register the tab first.
#pragma once

#include "generated/g_language.h"
#include "ui/u_menu.h"
#include "generated/phrases/g_phrases_nav_text.h"

namespace NAV_TEXT {
extern const MENU_NAME apOffOn[2];
extern const MENU_NAME apHiddenVisible[2];
extern const U32 au32OffOn[2];  // 0, 1
}  // namespace NAV_TEXT
