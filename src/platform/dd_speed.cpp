// Paddle-wheel driver: the pulse counter device, read 4 bytes at a time.
#include <fcntl.h>

#include "h_speed.h"
#include "host/h_pwheeldev.h"
#include "runtime/runtime_error.h"
#include "u_reset.h"

namespace {
int s_nHandle = -1;
U32 count = 0;
int state = 0;  // 1 once a read succeeded
}  // namespace

void DD_SPEED_vInit() {
  s_nHandle = H_PWHEELDEV_nOpen("/dev/pwheel0", O_RDONLY);
  if (s_nHandle < 0) {
    ERROR_error("dd_speed", 71, "DD_SPEED_vInit open?");
    U_RESET_vReset();
  }
}

U32 DD_SPEED_u32GetPulses() {
  U8 au8[4];
  if (s_nHandle < 0 || H_PWHEELDEV_nRead(s_nHandle, au8, sizeof au8) != 4) return 0;
  const U32 u32Counter = static_cast<U32>(au8[0]) | (static_cast<U32>(au8[1]) << 8) |
                         (static_cast<U32>(au8[2]) << 16) | (static_cast<U32>(au8[3]) << 24);
  const U32 u32Pulses = state == 0 ? 0 : u32Counter - count;
  count = u32Counter;
  state = 1;
  return u32Pulses;
}

// Test support: the counter closed, no reading yet.
void DD_SPEED_vTestReset() {
  if (s_nHandle >= 0) (void)H_PWHEELDEV_nClose(s_nHandle);
  s_nHandle = -1;
  count = 0;
  state = 0;
}
