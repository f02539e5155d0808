// Texts of the autopilot's Wakelines at the cursor, the move and copy menus,
// contour following and the new-heading menu. Menu items are named by the
// address of these tables.
#pragma once

#include "generated/g_language.h"
#include "ui/u_menu.h"
#include "generated/phrases/g_phrases_nav_text.h"

