// Rotating-transducer stepper motor: the transducer's angular position in
// motor steps (1600 a turn), its direction and sweep state. The motor driver
// is empty on this board; no other part of the system steps it in this
// configuration. Mutex RES_PPI_MOTOR guards the state, taken nested where an
// operation initialises inside another.
#pragma once

#include "runtime/l_types.h"

constexpr S32 H_PPI_MOTOR_STEPS_PER_TURN = 1600;
constexpr S32 H_PPI_MOTOR_HOME = 1200;
constexpr S32 H_PPI_MOTOR_NO_SWEEP_AREA = -1800;

void H_PPI_MOTOR_vInitialize();
void H_PPI_MOTOR_vTurningDirection(BOOLEAN bClockwise);
[[nodiscard]] BOOLEAN H_PPI_MOTOR_bIsTurningClockwise();
void H_PPI_MOTOR_vStartSweeping(BOOLEAN bStatus);
void H_PPI_MOTOR_vSetSweepArea(const S32 s32StartSweep, const S32 s32SweepRange);
void H_PPI_MOTOR_vSweepAreaStart();
void H_PPI_MOTOR_vReturnFullSweep();
void H_PPI_MOTOR_vMoveToSidePosition();
// Steps the transducer; the new position (0..1599).
S32 H_PPI_MOTOR_s32Step(S32 s32Steps, BOOLEAN* pbClockwise);
void H_PPI_MOTOR_vSetPositionAndLimit(const S32 s32RightEdge, const S32 s32Range);

// For tests: the current position and sweep-area record.
[[nodiscard]] S32 H_PPI_MOTOR_s32Position();
void H_PPI_MOTOR_vGetSweepArea(S32* ps32Start, S32* ps32Range, BOOLEAN* pbOn);

// Tests only: the motor as at process start (not initialised).
void H_PPI_MOTOR_vTestReset();
