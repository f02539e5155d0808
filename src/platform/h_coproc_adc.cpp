// Publication of the coprocessor's analogue readings to the settings
// database, where the battery task (AD05, supply) and the water-temperature
// task (AD00, AD02) read them.
#include "generated/keys/g_keys_platform.h"
#include "h_coproc.h"
#include "runtime/h_database.h"

void H_COPROC_vPublishAnalogue(U32 u32Ad00, U32 u32Ad02, U32 u32Ad05) {
  (void)H_DATABASE_bUpdateValueU32(KEY_AD00, u32Ad00, P_NORMAL);
  (void)H_DATABASE_bUpdateValueU32(KEY_AD02, u32Ad02, P_NORMAL);
  (void)H_DATABASE_bUpdateValueU32(KEY_AD05, u32Ad05, P_NORMAL);
}
