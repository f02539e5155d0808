// Stand-in: no GPS is detected and notes go to the log.
#include "nav/t_nav_ui_standin.h"

#include <atomic>

#include "runtime/l_log.h"

namespace {
std::atomic<const PHRASE*> s_pLastNote{nullptr};
std::atomic<S32> s_s32LastSeconds{0};
}  // namespace

BOOLEAN T_NAV_bGPSDetected() { return FALSE; }

void T_NAV_vSetNavUINote(const PHRASE* pMessageText, const char* sParam, BOOLEAN bParamWyptName) {
  T_NAV_vSetNavUINoteWithTimeout(pMessageText, sParam, 5, bParamWyptName);
}

void T_NAV_vSetNavUINoteWithTimeout(const PHRASE* pMessageText, const char* sParam, S32 nUINoteCountdown,
                                    BOOLEAN) {
  s_pLastNote = pMessageText;
  s_s32LastSeconds = nUINoteCountdown;
  log_me("note (%d s): %s %s", nUINoteCountdown, pMessageText != nullptr ? (*pMessageText)[0] : "",
         sParam != nullptr ? sParam : "");
}

void T_NAV_vGoToWaypointInMenu() { log_me("go to from the info menu: navigation is not built"); }

const PHRASE* T_NAV_pLastNote() { return s_pLastNote; }
S32 T_NAV_s32LastNoteSeconds() { return s_s32LastSeconds; }
