// Interrupt controller layer: the board's interrupts belong to Linux, so every
// operation is empty.
#include "dd_board.h"

void DD_ISR_vInit() {}
void DD_ISR_vClearAllpendingInterrupts() {}
void DD_ISR_vClearPendingEINTs(U32) {}
void DD_ISR_vEnableInterrupt(U32) {}
void DD_ISR_vEnableSubInterrupt(U32) {}
void DD_ISR_vEnableExtInterrupt(U32) {}
void DD_ISR_vDisableInterrupt(U32) {}
void DD_ISR_vDisableSubInterrupt(U32) {}
void DD_ISR_vDisableExtInterrupt(U32) {}
void DD_ISR_vMakeFIQ(U32) {}
void DD_ISR_vMakeIRQ(U32) {}
void DD_ISR_vSetInterruptVector(U32, void (*)()) {}
void DD_ISR_vSetSubInterruptVector(U32, void (*)()) {}
void DD_ISR_vSetExtInterruptVector(U32, void (*)()) {}
void DD_ISR_vFIQMasterEnable() {}
void DD_ISR_vFIQMasterDisable() {}
