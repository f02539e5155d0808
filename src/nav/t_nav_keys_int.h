// Between the key handling and the cursor movement: the snap state, which
// lives from one cursor press to the next of the same hold.
#pragma once

#include "runtime/l_types.h"
#include "ui/g_types.h"

struct T_NAV_KEYS_SNAP {
  S32 nCount;   // repeats the current snap has used, 0 when not snapped
  POINT ptLast; // where the cursor last snapped to
};
[[nodiscard]] T_NAV_KEYS_SNAP T_NAV_KEYS_sSnap();
void T_NAV_KEYS_vResetSnap();
