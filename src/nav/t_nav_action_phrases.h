// Texts of the navigation actions: go-to, route travel, man overboard, marks,
// the cursor and route items, target and grid, the simulator and the
// whole-store actions and notices. Menu items are named by the address of
// these tables, so a registration and its removal use the same one.
#pragma once

#include "generated/g_language.h"
#include "ui/u_menu.h"
#include "generated/phrases/g_phrases_nav_text.h"

