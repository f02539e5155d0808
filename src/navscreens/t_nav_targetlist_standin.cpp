// STAND-IN: remembers the last target the list was told of.
#include "navscreens/t_nav_targetlist_standin.h"

#include <atomic>

namespace {
std::atomic<ULONG> s_ulDeleted{0};
}  // namespace

void T_NAV_vDeleteTargetListIndex(ULONG ulMMSI, UINT) { s_ulDeleted = ulMMSI; }
ULONG T_NAV_ulStandInDeletedMMSI() { return s_ulDeleted.load(); }
