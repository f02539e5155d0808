// Texts of the autopilot's Wakelines at the cursor, the move and copy menus,
// contour following and the new-heading menu. Menu items are named by the
// address of these tables.
#pragma once

#include "generated/g_language.h"
#include "ui/u_menu.h"

namespace NAV_TEXT {
extern PHRASE Wakeline_, Move, Copy, Move_Wakeline, Copy_Wakeline, Direction, Distance, Data_In_Use_Cannot_Edit,
    Wakeline_In_Use_Cannot_Delete;
extern PHRASE Contour_Offset, Path_Below_Mindepth_Warning, No, Yes;
extern PHRASE Adjust_Direction, Set_New_Heading;
}  // namespace NAV_TEXT
