// The autopilot-related navigation texts; English in every language slot
// until translations exist.
#include "nav/t_nav_pivora_phrases.h"

#define NAV_PHRASE(t) \
  { t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t, t }

namespace NAV_TEXT {
PHRASE Wakeline_ = NAV_PHRASE("Wakeline");
PHRASE Move = NAV_PHRASE("Move");
PHRASE Copy = NAV_PHRASE("Copy");
PHRASE Move_Wakeline = NAV_PHRASE("Move Wakeline");
PHRASE Copy_Wakeline = NAV_PHRASE("Copy Wakeline");
PHRASE Direction = NAV_PHRASE("Direction");
PHRASE Distance = NAV_PHRASE("Distance");
PHRASE Data_In_Use_Cannot_Edit = NAV_PHRASE("The selected data is in use and cannot be edited");
PHRASE Wakeline_In_Use_Cannot_Delete = NAV_PHRASE("This Wakeline is in use and cannot be deleted");
PHRASE Contour_Offset = NAV_PHRASE("Contour Offset");
PHRASE Path_Below_Mindepth_Warning = NAV_PHRASE("The selected path is below #. Do you want to continue?");
PHRASE No = NAV_PHRASE("No");
PHRASE Yes = NAV_PHRASE("Yes");
PHRASE Adjust_Direction = NAV_PHRASE("Adjust Direction");
PHRASE Set_New_Heading = NAV_PHRASE("Set New Heading");
}  // namespace NAV_TEXT
