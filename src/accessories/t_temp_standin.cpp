// STAND-IN: the sensors' presence read from their keys.
#include "accessories/t_temp_standin.h"

#include "generated/keys/g_keys_accessories.h"
#include "runtime/h_database.h"

BOOLEAN T_TEMP_bIsSensorPresent(U8 u8Sensor) {
  if (u8Sensor > TEMP_SENSOR_AUX) return FALSE;
  U32 u32 = 0;
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchU32(u8Sensor == TEMP_SENSOR_TRANSDUCER ? KEY_IFTS : KEY_IFTA, &u32, &bValid) && bValid &&
                 u32 != 0
             ? TRUE
             : FALSE;
}
