// Selectors the sonar code uses when it sets up a beam: transmit power by
// depth, the receiver's band-pass filter, the receiver element switch and the
// requested receiver bandwidth. The pins behind them are empty on this board.
#pragma once

#include "runtime/l_types.h"

enum TXPOWER : U8 { TXPOWER_AUTO = 0, TXPOWER_LOW = 1, TXPOWER_MED = 2, TXPOWER_HI = 3 };
typedef U8 BEAM;

// Low below 15 m, medium from 15 m up to and including 55 m, high above.
[[nodiscard]] TXPOWER H_XMITPOWER_eSelectTransmitPower(const float fDepthInMetres);
// Beams 1 and 255: high filter; 2 and 3: low; any other beam is fatal.
void H_BPF_vSetReceiverCenterFrequency(BEAM Beam, U32 u32Frequency);
// Beams 1, 2, 255: both elements; 3: the 800 kHz element at exactly 800 kHz,
// else the right one; any other beam is fatal.
void H_RECSELECT_vConnectElementToReceiver(BEAM Beam, U32 u32Frequency);
// Stores the requested bandwidth code (0 to 3); the restore applies it again
// and is fatal for a stored code above 3.
void DD_MUTE_vRequestBandwidth(const U8 u8BandwidthControl);
void DD_PING_vRestoreBandwidth();
