// PWM timer and power-drive layers: no PWM hardware on this board.
#include "dd_board.h"

void DD_PWM_vInitPrescalers() {}
void DD_PWM_vInitTimer0_1() {}
void DD_PWM_vInitTimer2_3_4() {}
void DD_PWM_vInitDeadZone() {}
void DD_PWM_vSetupPWM0() {}
void DD_PWM_vSetupPWM1() {}
void DD_PWM_vSetupPWM2() {}
void DD_PWM_vSetupPWM3() {}
void DD_PWM_vStopPWM0() {}
void DD_PWM_vStopPWM1() {}
void DD_PWM_vStopPWM2() {}
void DD_PWM_vStopPWM3() {}
void DD_PWM_vMaxPWM0() {}
void DD_PWM_vMaxPWM1() {}
void DD_PWM_vMaxPWM2() {}
void DD_PWM_vMaxPWM3() {}
void DD_PWM_vMinPWM0() {}
void DD_PWM_vMinPWM1() {}
void DD_PWM_vMinPWM2() {}
void DD_PWM_vMinPWM3() {}
BOOLEAN DD_PWM_bSpecifyPWM0(float, float) { return TRUE; }
BOOLEAN DD_PWM_bSpecifyPWM1(float, float) { return TRUE; }
BOOLEAN DD_PWM_bSpecifyPWM2(float, float) { return TRUE; }
BOOLEAN DD_PWM_bSpecifyPWM3(float, float) { return TRUE; }
void DD_PWM_vCalculateCounts() {}

void H_PWRDRIVE_vInit() { DD_PWM_vInitPrescalers(); }
void H_PWRDRIVE_vSetup() {}
