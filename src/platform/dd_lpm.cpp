// Low-power pins, accessory power switch and DMA: none on this board.
#include "dd_board.h"

void DD_LPM_vClearLPM() {}
void DD_LPM_vSetLPM() {}
void DD_LPM_vHighImpedanceLPM() {}
void DD_ACCPOWER_vPowerOn() {}
void DD_ACCPOWER_vPowerOff() {}
void H_ACCPOWER_vPowerOn() { DD_ACCPOWER_vPowerOn(); }
void H_ACCPOWER_vPowerOff() { DD_ACCPOWER_vPowerOff(); }
void H_BDMA1_vSetupSourceAndDestination(const void*, void*, U32, U32) {}
