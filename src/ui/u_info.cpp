// Readout-box requests. The request list only grows, to at most five for the
// life of the process. It is kept without a lock: two tasks asking at the
// same moment may both take one place. A box whose key was never set does not
// count as free.
#include "generated/keys/g_keys_ui.h"
#include "u_info.h"
#include "runtime/l_testreset.h"

namespace {

constexpr FOURCHARID fcidWindow[U_INFO_NUM_BOXES] = {KEY_SIS1, KEY_SIS2, KEY_SIS3, KEY_SIS4, KEY_SIS5};

U32 s_nRequests = 0;
FOURCHARID s_fcid[U_INFO_MAX_REQUESTS] = {};
U32 s_nWindow[U_INFO_MAX_REQUESTS] = {};

// Writes the item into the first free box of slots [u32First, u32Last] (1-based).
BOOLEAN bTakeFree(FOURCHARID fcid, U32 u32First, U32 u32Last) {
  for (U32 n = u32First; n <= u32Last; ++n) {
    U32 u32 = 0;
    if (!H_DATABASE_bFetchU32(fcidWindow[n - 1], &u32) || u32 != 0) continue;
    (void)H_DATABASE_bUpdateValueU32(fcidWindow[n - 1], fcid, P_NORMAL);
    return TRUE;
  }
  return FALSE;
}

BOOLEAN bPlace(FOURCHARID fcid, U32 u32Window) {
  if (u32Window == 0 || u32Window > U_INFO_NUM_BOXES) return FALSE;
  for (const FOURCHARID f : fcidWindow) {
    U32 u32 = 0;
    if (H_DATABASE_bFetchU32(f, &u32) && u32 == fcid) return TRUE;
  }
  if (bTakeFree(fcid, u32Window, U_INFO_NUM_BOXES)) return TRUE;
  if (u32Window == 1) return FALSE;
  return bTakeFree(fcid, 1, u32Window - 1);
}

}  // namespace

BOOLEAN U_INFO_bDisplayInInfoBox(FOURCHARID fcidItemToBeDisplayed, U32 u32Desired_window) {
  if (s_nRequests >= U_INFO_MAX_REQUESTS) return FALSE;
  s_fcid[s_nRequests] = fcidItemToBeDisplayed;
  s_nWindow[s_nRequests] = u32Desired_window;
  ++s_nRequests;
  return bPlace(fcidItemToBeDisplayed, u32Desired_window);
}

void U_INFO_vReinitializeInfoBoxes() {
  for (U32 i = 0; i < s_nRequests; ++i) (void)bPlace(s_fcid[i], s_nWindow[i]);
}

// Test support: no readout-box request made.
void U_INFO_vTestReset() {
  s_nRequests = 0;
  for (FOURCHARID& f : s_fcid) f = 0;
  for (U32& n : s_nWindow) n = 0;
}
TEST_RESET(TEST_RESET_UI + 9, U_INFO_vTestReset);
