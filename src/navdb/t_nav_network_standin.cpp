// STAND-IN peer copies: every call is counted under one lock.
#include "navdb/t_nav_network_standin.h"

#include <mutex>

namespace {
std::mutex s_lock;
T_NAV_NETWORK_CALLS s_sCalls{0, 0, 0, 0, 0xFFFF};
}  // namespace

void T_NAV_NETWORK_vAddWaypoint(U16 u16Slot, U16) {
  std::lock_guard<std::mutex> guard(s_lock);
  ++s_sCalls.u32Adds;
  s_sCalls.u16LastSlot = u16Slot;
}

void T_NAV_NETWORK_vEditWaypoint(U16 u16Slot, S32) {
  std::lock_guard<std::mutex> guard(s_lock);
  ++s_sCalls.u32Edits;
  s_sCalls.u16LastSlot = u16Slot;
}

void T_NAV_NETWORK_vDeleteWaypoint(U16 u16Slot) {
  std::lock_guard<std::mutex> guard(s_lock);
  ++s_sCalls.u32Deletes;
  s_sCalls.u16LastSlot = u16Slot;
}

void T_NAV_NETWORK_vMultiWaypointTransfer() {
  std::lock_guard<std::mutex> guard(s_lock);
  ++s_sCalls.u32Transfers;
}

T_NAV_NETWORK_CALLS T_NAV_NETWORK_sStandInCalls() {
  std::lock_guard<std::mutex> guard(s_lock);
  return s_sCalls;
}

void T_NAV_NETWORK_vStandInReset() {
  std::lock_guard<std::mutex> guard(s_lock);
  s_sCalls = T_NAV_NETWORK_CALLS{0, 0, 0, 0, 0xFFFF};
}
