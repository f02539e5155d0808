// Automatic transmit power: more power for deeper water.
#include "h_selects.h"

TXPOWER H_XMITPOWER_eSelectTransmitPower(const float fDepthInMetres) {
  if (fDepthInMetres < 15.0f) return TXPOWER_LOW;
  if (fDepthInMetres <= 55.0f) return TXPOWER_MED;
  return TXPOWER_HI;
}
