// Receiver pins (band-pass filter, element switch, bandwidth mute) and the
// stepper motor pins: the transmit program carries the receiver settings on
// this board and it has no motor, so all are empty.
#include "dd_board.h"

void DD_BPF_vSetupPin() {}
void DD_BPF_vSetHigh() {}
void DD_BPF_vSetLow() {}
void DD_RECSELECT_vSetupPins() {}
void DD_RECSELECT_vDualBeam() {}
void DD_RECSELECT_vLeftBeam() {}
void DD_RECSELECT_vRightBeam() {}
void DD_RECSELECT_v800KHzBeam() {}
void DD_MUTE_vSetupPin() {}

void DD_PPI_MOTOR_vInitialize() {}
void DD_PPI_MOTOR_vStep(BOOLEAN, U32) {}
void DD_PPI_MOTOR_vGoToHome() {}
void DD_PPI_MOTOR_vStartMSSISwitchControl() {}
void DD_PPI_MOTOR_vSetEN(BOOLEAN) {}
U32 DD_PPI_MOTOR_vSetupSteps(U32 u32StepFactor) { return u32StepFactor; }
