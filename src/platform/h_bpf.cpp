// Receiver band-pass filter selection by beam.
#include "dd_board.h"
#include "h_selects.h"
#include "runtime/runtime_error.h"
#include "u_reset.h"

void H_BPF_vSetReceiverCenterFrequency(BEAM Beam, U32) {
  switch (Beam) {
    case 1:
    case 255:
      DD_BPF_vSetHigh();
      return;
    case 2:
    case 3:
      DD_BPF_vSetLow();
      return;
    default:
      ERROR_error("h_bpf", 81, "Invalid beam");
      U_RESET_vReset();
  }
}
