// STAND-IN: the store presentation flag is kept in KEY_IPCG as the chart view
// will keep it; nothing draws lake charts from it yet.
#include "chart/u_chart_generic_standin.h"

#include "generated/keys/g_keys_chart.h"
#include "generated/keys/g_keys_nav.h"
#include "runtime/h_database.h"
#include "runtime/system_state.h"

namespace {
}  // namespace

void U_CHART_GENERIC_vSetPOSMode(BOOLEAN bPOSMode) {
  U32 u32State = 0;
  const bool bStore = H_DATABASE_bFetchU32(KEY_CCST, &u32State) && u32State == static_cast<U32>(STATE_POINT_OF_SALE);
  (void)H_DATABASE_bUpdateEverythingBoolean(KEY_IPCG, bStore && bPOSMode ? TRUE : FALSE, P_NORMAL, D_UNKNOWN, nullptr,
                                            DB_NEVER_TIMES_OUT);
}

BOOLEAN U_CHART_GENERIC_bIsPOSMode() {
  BOOLEAN b = FALSE;
  return H_DATABASE_bFetchBoolean(KEY_IPCG, &b) && b ? TRUE : FALSE;
}
