// Colour table entries and fonts of the manager's screen and its popups: one
// list, so the main frame, the information windows and the menus draw alike.
#pragma once

#include "g_font_defs.h"
#include "runtime/l_types.h"
#include "ui/g_fonts.h"

// The small and large interface fonts; the built-in ones until the font
// files are loaded.
inline const FONT_DEF* NAV_GROUP_pSmallFont() {
  const FONT_DEF* p = std_11x14_font_def_ptr.load();
  return p != nullptr ? p : &tolvex_11x14_font_def;
}
inline const FONT_DEF* NAV_GROUP_pLargeFont() {
  const FONT_DEF* p = std_16x17_font_def_ptr.load();
  return p != nullptr ? p : &tolvex_16x17_font_def;
}

constexpr U32 NAV_GROUP_COLOR_TEXT = 32;        // texts and outlines
constexpr U32 NAV_GROUP_COLOR_LIT_FILL = 35;    // highlighted fill, title bands
constexpr U32 NAV_GROUP_COLOR_SELECTION = 40;   // selected rows
constexpr U32 NAV_GROUP_COLOR_BACKGROUND = 65;  // window background, idle menu entries
constexpr U32 NAV_GROUP_COLOR_LIST = 129;       // list boxes of the information windows
constexpr U32 NAV_GROUP_COLOR_FRAME = 130;      // frame lines, scroll track
constexpr U32 NAV_GROUP_COLOR_THUMB = 155;      // scroll thumb
