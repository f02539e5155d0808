// View-key task: owns VIEW and EXIT for the whole system. VIEW steps to the
// next view of the rotation, EXIT to the previous one; the view on screen is
// saved at shutdown (SVEW) and shown again at the next start.
#pragma once

#include "runtime/l_types.h"

void T_VIEWKEY_vMain();  // never returns

// Tests only: the view-key task not run yet.
void T_VIEWKEY_vTestReset();
