// Colour table entries of the manager's screen and its popups: one list, so
// the main frame, the information windows and the menus draw alike.
#pragma once

#include "runtime/l_types.h"

constexpr U32 NAV_GROUP_COLOR_TEXT = 32;        // texts and outlines
constexpr U32 NAV_GROUP_COLOR_LIT_FILL = 35;    // highlighted fill, title bands
constexpr U32 NAV_GROUP_COLOR_SELECTION = 40;   // selected rows
constexpr U32 NAV_GROUP_COLOR_BACKGROUND = 65;  // window background, idle menu entries
constexpr U32 NAV_GROUP_COLOR_LIST = 129;       // list boxes of the information windows
constexpr U32 NAV_GROUP_COLOR_FRAME = 130;      // frame lines, scroll track
constexpr U32 NAV_GROUP_COLOR_THUMB = 155;      // scroll thumb
