// Tests: the navigation actions (go-to, route travel, man overboard, the
// keys and marks, the cursor and route items, the simulator, the notices and
// the snapshot preview) and the stand-ins they use, back to power-on.
#pragma once

void T_NAV_ACTIONS_vTestReset();
