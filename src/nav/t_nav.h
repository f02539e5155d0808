// The navigation task (NAVTASK, mailbox 16 under TNAV): owns the navigation
// settings and state, runs the one-second navigation work once a GPS is
// detected, and serves its mailbox (settings changes, keys, resets, the
// run-system set-up, autopilot and network messages) for the whole life of
// the process.
#pragma once

#include "runtime/l_types.h"

// Task entry; never returns. A second owner of TNAV, or no timer left, stops
// the process.
void T_NAV_vMain();

// State accessors, callable from any task: each reads or writes one word.
[[nodiscard]] BOOLEAN T_NAV_bGPSDetected();
[[nodiscard]] BOOLEAN T_NAV_bCursorToWaypointMenuCreated();
// The next hide-status tick rebuilds the waypoint manager's visibility cache.
void T_NAV_vActivateUpdateHideStatus();
[[nodiscard]] BOOLEAN T_NAV_bIsBusyNotice();
void T_NAV_vSetBusyNotice(BOOLEAN bBusy);
void T_NAV_vRefreshBusy();
void T_NAV_PIVORA_vContinueFTCNavReqFromUser();
// Seconds until a changed contour offset goes to the autopilot (0 idle, -1
// cancelled); counted down by the one-second work.
void T_NAV_vSetOffsetWklnTimeout(S32 s32Seconds);

// Sort comparisons of 16-byte proximity items {float to the boat, float to
// the view centre, POINT}, ascending by the first or the second float.
struct NAV_PROXIMITY_ITEM {
  float fDistBoat;
  float fDistCenter;
  S32 x;
  S32 y;
};
static_assert(sizeof(NAV_PROXIMITY_ITEM) == 16);
[[nodiscard]] int T_NAV_iProximitySortBoat(const void* a, const void* b);
[[nodiscard]] int T_NAV_iProximitySortCenter(const void* a, const void* b);

// ---- for tests ----

// The task's own state as it stands.
struct T_NAV_TASK_STATE {
  BOOLEAN bGPSDetected;
  BOOLEAN bRegistered;  // with the GMSG task
  BOOLEAN bUpdateHideStatus;
  BOOLEAN bRouteHasChanged;
  float fDistTraveled;
  U32 u32NavStartTime;
  S32 nOffsetWklnTimeout;
};
[[nodiscard]] T_NAV_TASK_STATE T_NAV_sTaskState();
// The start-up's timer allocations (default L_TIMER_Allocate), replaceable so
// that a test can refuse one; the Ethernet address check (default the
// Ethernet task's).
void T_NAV_vSetTimerAllocator(struct TIMER_INFO* (*pfAllocate)());
// A timer of the navigation task, through that allocator (null: none left).
[[nodiscard]] struct TIMER_INFO* T_NAV_pAllocateTimer();
// Test support: after the kernel's timer table was reset the task's timers
// are forgotten, so its next start allocates its own; the navigation state
// (route, track, flags, the stand-ins' notes) goes back to power-on. The
// task has ended.
void T_NAV_vTestReset();
void T_NAV_vSetAddressReadyCheck(BOOLEAN (*pfReady)());
