// What the card file targets' stand-ins of the card task's neighbours answer,
// set by a target per input (card_standins.cpp).
#pragma once

#include "navdb/t_nav_twr.h"
#include "runtime/l_types.h"
#include "sonar/s_sonar_types.h"

// The waypoint the navigation stand-in knows, by this number.
constexpr U16 FUZZ_CARD_WAYPOINT = 7;

struct FUZZ_CARD_NEIGHBOURS {
  WAYPOINT sWaypoint;               // the known waypoint
  U32 au32Columns[SONAR_BEAMS];     // the history's newest column per beam
};
extern FUZZ_CARD_NEIGHBOURS g_sFuzzCard;
