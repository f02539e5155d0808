// Stepper motor host layer: position keeping over the (empty) motor driver.
#include "h_ppi_motor.h"

#include "dd_board.h"
#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_platform.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/l_testreset.h"

namespace {

constexpr U32 FAST_STEP_FACTOR = 16;
constexpr U32 FAST_STEP_DELAY = 1000;
constexpr U32 STEP_DELAY = 1700;

S32 s_s32CurrentPPIPosition = H_PPI_MOTOR_HOME;
BOOLEAN s_bRotatingClockwise = TRUE;
BOOLEAN s_bIsSweeping = TRUE;
BOOLEAN s_bInitialized = FALSE;
U32 s_u32StepFactor = 0;
S32 s_s32SweepAreaStart = H_PPI_MOTOR_NO_SWEEP_AREA;
S32 s_s32SweepAreaRange = 0;
BOOLEAN s_bSweepAreaOn = FALSE;

U32 u32StepFactor() {
  U32 u32 = 0;
  (void)H_DATABASE_bFetchU32(KEY_SPSY, &u32);
  return u32;
}

}  // namespace

void H_PPI_MOTOR_vInitialize() {
  L_MUTEX_GUARD g(RES_PPI_MOTOR);
  s_u32StepFactor = u32StepFactor();
  s_bInitialized = TRUE;
  s_bRotatingClockwise = TRUE;
  s_s32CurrentPPIPosition = H_PPI_MOTOR_HOME;
}

void H_PPI_MOTOR_vTurningDirection(BOOLEAN bClockwise) { s_bRotatingClockwise = bClockwise; }
BOOLEAN H_PPI_MOTOR_bIsTurningClockwise() { return s_bRotatingClockwise; }
void H_PPI_MOTOR_vStartSweeping(BOOLEAN bStatus) { s_bIsSweeping = bStatus; }

void H_PPI_MOTOR_vSetSweepArea(const S32 s32StartSweep, const S32 s32SweepRange) {
  L_MUTEX_GUARD g(RES_PPI_MOTOR);
  s_s32CurrentPPIPosition = s32StartSweep;
  s_s32SweepAreaStart = s32StartSweep;
  s_s32SweepAreaRange = s32SweepRange;
  s_bRotatingClockwise = FALSE;
  s_bSweepAreaOn = TRUE;
}

void H_PPI_MOTOR_vSweepAreaStart() {
  L_MUTEX_GUARD g(RES_PPI_MOTOR);
  s_bRotatingClockwise = s_bRotatingClockwise ? FALSE : TRUE;
}

void H_PPI_MOTOR_vReturnFullSweep() {
  L_MUTEX_GUARD g(RES_PPI_MOTOR);
  s_s32SweepAreaStart = H_PPI_MOTOR_NO_SWEEP_AREA;
  s_s32SweepAreaRange = 0;
  s_bSweepAreaOn = FALSE;
  H_PPI_MOTOR_vInitialize();
}

void H_PPI_MOTOR_vMoveToSidePosition() {
  L_MUTEX_GUARD g(RES_PPI_MOTOR);
  DD_PPI_MOTOR_vGoToHome();
  H_PPI_MOTOR_vInitialize();
}

S32 H_PPI_MOTOR_s32Step(S32 s32Steps, BOOLEAN* pbClockwise) {
  if (!s_bIsSweeping) return s_s32CurrentPPIPosition;
  L_MUTEX_GUARD g(RES_PPI_MOTOR);
  if (!s_bInitialized) H_PPI_MOTOR_vInitialize();
  const U32 u32Factor = u32StepFactor();
  const U32 u32MotorSteps = DD_PPI_MOTOR_vSetupSteps(u32Factor);
  const U32 u32Delay = u32MotorSteps <= 1 ? 0 : (u32Factor == FAST_STEP_FACTOR ? FAST_STEP_DELAY : STEP_DELAY);
  for (U32 i = 0; i < u32MotorSteps; ++i) DD_PPI_MOTOR_vStep(s_bRotatingClockwise ? FALSE : TRUE, u32Delay);
  S32 s32Position = s_s32CurrentPPIPosition + (s_bRotatingClockwise ? s32Steps : -s32Steps);
  if (s32Position < 0) s32Position += H_PPI_MOTOR_STEPS_PER_TURN;
  s_s32CurrentPPIPosition = s32Position % H_PPI_MOTOR_STEPS_PER_TURN;
  if (pbClockwise != nullptr) *pbClockwise = s_bRotatingClockwise;
  return s_s32CurrentPPIPosition;
}

void H_PPI_MOTOR_vSetPositionAndLimit(const S32, const S32) {}

S32 H_PPI_MOTOR_s32Position() { return s_s32CurrentPPIPosition; }

void H_PPI_MOTOR_vGetSweepArea(S32* ps32Start, S32* ps32Range, BOOLEAN* pbOn) {
  *ps32Start = s_s32SweepAreaStart;
  *ps32Range = s_s32SweepAreaRange;
  *pbOn = s_bSweepAreaOn;
}

// Test support: the motor as at process start.
void H_PPI_MOTOR_vTestReset() {
  s_s32CurrentPPIPosition = H_PPI_MOTOR_HOME;
  s_bRotatingClockwise = TRUE;
  s_bIsSweeping = TRUE;
  s_bInitialized = FALSE;
  s_u32StepFactor = 0;
  s_s32SweepAreaStart = H_PPI_MOTOR_NO_SWEEP_AREA;
  s_s32SweepAreaRange = 0;
  s_bSweepAreaOn = FALSE;
}
TEST_RESET(TEST_RESET_PLATFORM + 7, H_PPI_MOTOR_vTestReset);
