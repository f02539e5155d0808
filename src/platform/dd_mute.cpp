// Receiver bandwidth request: kept so that a ping can put it back.
#include "h_selects.h"
#include "runtime/runtime_error.h"
#include "u_reset.h"

namespace {
U8 s_u8Bandwidth = 0;
constexpr U8 MAX_BANDWIDTH = 3;
}  // namespace

void DD_MUTE_vRequestBandwidth(const U8 u8BandwidthControl) { s_u8Bandwidth = u8BandwidthControl; }

void DD_PING_vRestoreBandwidth() {
  if (s_u8Bandwidth > MAX_BANDWIDTH) {
    ERROR_error("dd_mute", 126, "Invalid bandwidth");
    U_RESET_vReset();
  }
}
