// The boat simulator of the simulation and store-demonstration states: a
// fix with a fixed constellation, and once a second a boat that sails a
// square course near its start or, while navigating, steers for the
// destination with a small weave, published in the keys a GPS receiver
// writes. Navigation task only: the motion step runs inside the navigation
// update, the start from the task's messages and the "Set Simulation
// Position" action.
#pragma once

#include "chartlib/nv_types.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"

// Where a new user's boat starts (no SNLT/SNLN set): 34.325 N, 83 57.5' W.
// The sonar simulator's recording and the demonstration chart card are made
// around this position too.
constexpr POSITION T_NAV_SIM_START = {34.325, -83.95833333333333};

// (Re)starts the boat at SNLT/SNLN (or the built-in start) at rest, heading
// east, and publishes the fix; the course and its corner stay as they were.
void T_NAV_vInitSimulation();
// One second's motion from the position the update has just read.
void T_NAV_vUpdateBoatPosition();
void T_NAV_vSetBoatSimulationStartPosition();
// A reset to defaults: the square course again from its first corner.
void T_NAV_SIM_vRestartCourse();

// ---- tests ----
struct T_NAV_SIM_STATE {
  double dHeading;
  float fSpeed;
  float fSpeedLimit;
  float fAcceleration;
  float fRudder;
  double dX, dY;
  POINT ptStart;
  POINT ptAim;
  U32 u32AimIndex;
  BOOLEAN bSquare;
  U32 u32WeaveIndex;
};
[[nodiscard]] T_NAV_SIM_STATE T_NAV_SIM_sState();
// Sets the boat's heading, speed and limit (a test's starting point).
void T_NAV_SIM_vSetBoat(double dHeading, float fSpeed, float fSpeedLimit, float fAcceleration);
// The millisecond clock of the steps and the weave (null: the real one).
void T_NAV_SIM_vSetClock(U32 (*pfNowMs)());
void T_NAV_SIM_vTestReset();
