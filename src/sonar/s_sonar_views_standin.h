// STAND-IN for the view rows of the transducer event tables: with a 2D
// transducer enabled the full-screen sonar view is registered with its
// readout column, and withdrawn when the transducers are disabled. The event
// tables replace this file.
#pragma once

#include "runtime/l_types.h"

void S_SONAR_vStandInRegisterFullScreenView(BOOLEAN bRegister);
