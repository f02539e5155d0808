// STAND-IN: counts the requests for the AIS menu.
#include "nav/t_nav_ais_standin.h"

#include <atomic>

namespace {
std::atomic<U32> s_u32Setups{0};
}  // namespace

void T_NAV_vSetupAISMenuItems() { ++s_u32Setups; }
U32 T_NAV_u32StandInAisMenuSetups() { return s_u32Setups.load(); }
BOOLEAN T_NAV_bAISMenusRegistered() { return s_u32Setups.load() != 0 ? TRUE : FALSE; }
