// Keys pressed into the manager's active popup and the clicks they gave, for
// the window tests: letters u d r l (cursor north, south, east, west), x
// EXIT, m MARK, z another key.
#pragma once

#include <string>

#include "generated/g_semaphores.h"
#include "navscreens/t_nav_group_state.h"
#include "runtime/l_sema.h"

namespace popup_keys {

inline void DrainClicks() {
  while (L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 0) == lsSUCCESS) {
  }
  while (L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, 0) == lsSUCCESS) {
  }
}

// The clicks given since the last look: "+" good, "-" bad, "" none.
inline std::string Click() {
  std::string s;
  if (L_SEMA_WaitTicks(SEMA_KEYCLICK_GOOD, 0) == lsSUCCESS) s += "+";
  if (L_SEMA_WaitTicks(SEMA_KEYCLICK_BAD, 0) == lsSUCCESS) s += "-";
  DrainClicks();
  return s;
}

// The key message of one letter.
inline MSG_KEY_CHANGE Key(char c) {
  MSG_KEY_CHANGE m{};
  m.key = KEYMASK_CURSOR;
  switch (c) {
    case 'u': m.cursor = CURSOR_NORTH; break;
    case 'd': m.cursor = CURSOR_SOUTH; break;
    case 'r': m.cursor = CURSOR_EAST; break;
    case 'l': m.cursor = CURSOR_WEST; break;
    case 'x': m.key = KEYMASK_EXIT; break;
    case 'm': m.key = KEYMASK_MARK; break;
    default: m.key = KEYMASK_ZOOM_IN; break;
  }
  return m;
}

// Presses the keys into the active popup's key function; the clicks, one
// entry per key ("." for a key that gave none, or when no popup was open).
inline std::string Press(const char* pcKeys) {
  std::string sClicks;
  for (const char* pc = pcKeys; *pc != '\0'; ++pc) {
    MSG_KEY_CHANGE m = Key(*pc);
    POPUP_WINDOW* p = T_NAV_GROUP_rState().s_pActivePopup;
    if (p != nullptr && p->bActive && p->pKeyHandleFunc != nullptr) (void)p->pKeyHandleFunc(p, &m);
    const std::string s = Click();
    sClicks += s.empty() ? "." : s;
  }
  return sClicks;
}

}  // namespace popup_keys
