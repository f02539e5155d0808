// Transmit cycles: the pulse length of a ping, chosen from the beam, the depth
// and the transducer. Longer pulses put more energy into deep water; shallow
// water gets short pulses so that close echoes stay apart. Called by the ping
// cycles whenever they rebuild a program; reads CSFL and SSSF.
#pragma once

#include <array>

#include "sonar/s_sonar_types.h"

// One row of a cycle table: the row index is the depth in whole metres.
typedef struct tag_DEPTHCYCLES {
  U32 u32Depth;
  U32 u32TxCycles;
} DEPTHCYCLES;

extern const std::array<DEPTHCYCLES, 153> gDepthCycles200kHzMapping;
extern const std::array<DEPTHCYCLES, 47> gDepthCycles455kHzDownBeamMapping;
extern const std::array<DEPTHCYCLES, 17> gDepthCycles455kHzDIMapping;

// Cycles for beam 0 to 3; a beam above 3 is a fatal error ("Invalid beam").
// The speed is not used. A negative depth counts as the surface.
[[nodiscard]] U8 S_TXCYCLES_u8CalculateTxCycles(BEAM Beam, float fDepthInMetres, float fSpeedInMPH,
                                                U32 u32Transducer);
