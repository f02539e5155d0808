// STAND-IN for the navigation-group manager: its window is never open here,
// so closing it only counts the request.
#include "navscreens/t_nav_group_standin.h"

#include <atomic>

namespace {
std::atomic<U32> s_u32ShutdownCalls{0};
}

void T_NAV_GROUP_vShutdown() { s_u32ShutdownCalls.fetch_add(1); }

U32 T_NAV_GROUP_u32ShutdownCalls() { return s_u32ShutdownCalls.load(); }
