// Readout-box requests: put a value into one of the five readout boxes of the
// views (settings SIS1 to SIS5, each holding the key of the value it shows, 0
// for an empty box) and remember up to five requests for a replay. Runs in the
// caller's thread and writes the settings directly.
#pragma once

#include "runtime/h_database.h"
#include "runtime/l_types.h"

constexpr U32 U_INFO_NUM_BOXES = 5;
constexpr U32 U_INFO_MAX_REQUESTS = 5;

// TRUE when the item is in a box afterwards (it was already, or a free box
// took it, searching from the desired box up, then from box 1). FALSE when no
// box was free, the box number is not 1 to 5, or five requests were made.
[[nodiscard]] BOOLEAN U_INFO_bDisplayInInfoBox(FOURCHARID fcidItemToBeDisplayed, U32 u32Desired_window);
// Places every recorded request again, in arrival order.
void U_INFO_vReinitializeInfoBoxes();

// Tests only: no readout-box request made.
void U_INFO_vTestReset();
