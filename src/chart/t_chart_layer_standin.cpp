// STAND-IN: the layer mask is kept in KEY_SLAY as the chart view will keep it;
// the layer list to rebuild is only counted.
#include "chart/t_chart_layer_standin.h"

#include <atomic>

#include "generated/keys/g_keys_runtime.h"
#include "runtime/h_database.h"

namespace {
std::atomic<U32> s_u32Setups{0};
std::atomic<U32> s_u32Rebuilds{0};
}  // namespace

void T_CHART_LAYER_vSetupDatabaseItems(BOOLEAN bForce) {
  s_u32Setups.fetch_add(1);
  U32 u32Mask = 0;
  BOOLEAN bValid = FALSE;
  if (bForce || !H_DATABASE_bFetchU32(KEY_SLAY, &u32Mask, &bValid) || !bValid) {
    (void)H_DATABASE_bUpdateValueU32(KEY_SLAY, T_CHART_LAYER_DEFAULT_MASK, P_NORMAL);
    s_u32Rebuilds.fetch_add(1);
  }
}

U32 T_CHART_LAYER_u32StandInSetups() { return s_u32Setups.load(); }
U32 T_CHART_LAYER_u32StandInRebuilds() { return s_u32Rebuilds.load(); }

void T_CHART_LAYER_vStandInReset() {
  s_u32Setups.store(0);
  s_u32Rebuilds.store(0);
}
