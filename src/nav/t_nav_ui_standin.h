// Stand-in for the navigation task's user-interface services that the menus
// use (GPS detection, short notes, go-to from an info menu), until the
// navigation core is built. The notes are logged.
#pragma once

#include "generated/g_language.h"
#include "runtime/l_types.h"

[[nodiscard]] BOOLEAN T_NAV_bGPSDetected();
// Shows the phrase as a navigation note for 5 seconds.
void T_NAV_vSetNavUINote(const PHRASE* pMessageText, const char* sParam, BOOLEAN bParamWyptName);
void T_NAV_vSetNavUINoteWithTimeout(const PHRASE* pMessageText, const char* sParam, S32 nUINoteCountdown,
                                    BOOLEAN bParamWyptName);
void T_NAV_vGoToWaypointInMenu();
// The last note shown (for tests): its phrase and time-out.
[[nodiscard]] const PHRASE* T_NAV_pLastNote();
[[nodiscard]] S32 T_NAV_s32LastNoteSeconds();
