// STAND-IN: the store presentation flag is kept in IPCG as the chart view
// will keep it; nothing draws lake charts from it yet.
#include "chart/u_chart_generic_standin.h"

#include "runtime/h_database.h"
#include "runtime/system_state.h"

namespace {
constexpr FOURCHARID IPCG = MAKE_FCID("IPCG");
constexpr FOURCHARID CCST = MAKE_FCID("CCST");
}  // namespace

void U_CHART_GENERIC_vSetPOSMode(BOOLEAN bPOSMode) {
  U32 u32State = 0;
  const bool bStore = H_DATABASE_bFetchU32(CCST, &u32State) && u32State == static_cast<U32>(STATE_POINT_OF_SALE);
  (void)H_DATABASE_bUpdateEverythingBoolean(IPCG, bStore && bPOSMode ? TRUE : FALSE, P_NORMAL, D_UNKNOWN, nullptr,
                                            DB_NEVER_TIMES_OUT);
}

BOOLEAN U_CHART_GENERIC_bIsPOSMode() {
  BOOLEAN b = FALSE;
  return H_DATABASE_bFetchBoolean(IPCG, &b) && b ? TRUE : FALSE;
}
