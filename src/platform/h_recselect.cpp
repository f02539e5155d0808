// Receiver element switch by beam and frequency.
#include "dd_board.h"
#include "h_selects.h"
#include "runtime/runtime_error.h"
#include "u_reset.h"

void H_RECSELECT_vConnectElementToReceiver(BEAM Beam, U32 u32Frequency) {
  switch (Beam) {
    case 1:
    case 2:
    case 255:
      DD_RECSELECT_vDualBeam();
      return;
    case 3:
      if (u32Frequency == 800000) DD_RECSELECT_v800KHzBeam();
      else DD_RECSELECT_vRightBeam();
      return;
    default:
      ERROR_error("h_recselect", 135, "Invalid beam");
      U_RESET_vReset();
  }
}
