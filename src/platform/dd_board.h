// The board's small device layers that have no hardware behind them on this
// board: interrupts, cache, memory map, analogue converter, PWM timers,
// low-power pins, accessory power, DMA, receiver filter and element switches,
// and the stepper motor pins. They keep their whole interface so that the code
// above stays the same on boards that have the hardware; here they return at
// once without effect (H_MMU_pu32AllocateNonCachedArea is real: heap memory).
#pragma once

#include <cstddef>

#include "runtime/l_types.h"

// Interrupt controller.
void DD_ISR_vInit();
void DD_ISR_vClearAllpendingInterrupts();
void DD_ISR_vClearPendingEINTs(U32 u32Mask);
void DD_ISR_vEnableInterrupt(U32 u32Mask);
void DD_ISR_vEnableSubInterrupt(U32 u32Mask);
void DD_ISR_vEnableExtInterrupt(U32 u32Mask);
void DD_ISR_vDisableInterrupt(U32 u32Mask);
void DD_ISR_vDisableSubInterrupt(U32 u32Mask);
void DD_ISR_vDisableExtInterrupt(U32 u32Mask);
void DD_ISR_vMakeFIQ(U32 u32Mask);
void DD_ISR_vMakeIRQ(U32 u32Mask);
void DD_ISR_vSetInterruptVector(U32 u32Mask, void (*pfHandler)());
void DD_ISR_vSetSubInterruptVector(U32 u32Mask, void (*pfHandler)());
void DD_ISR_vSetExtInterruptVector(U32 u32Mask, void (*pfHandler)());
void DD_ISR_vFIQMasterEnable();
void DD_ISR_vFIQMasterDisable();

// Processor cache and its two uncached windows.
enum CACHE_AREA { SONAR_AREA = 1, ASSIGNABLE_AREA = 2 };
void DD_CACHE_vEnable();
void DD_CACHE_vDisable();
void DD_CACHE_vFlush();
void DD_CACHE_vSetNonCacheableArea0(U32 u32Start, U32 u32End);
void DD_CACHE_vSetNonCacheableArea1(U32 u32Start, U32 u32End);
void DD_CACHE_vResetNonCacheableArea0();
void DD_CACHE_vResetNonCacheableArea1();
void H_CACHE_vEnable();
void H_CACHE_vFlush();
void H_CACHE_vSetNonCacheableArea(CACHE_AREA eArea, U32 u32Address, U32 u32Size);
void H_CACHE_vReinstateCacheableArea(CACHE_AREA eArea);

// Memory translation.
void H_MMU_vInit();
void H_MMU_vSetMTT();
void H_MMU_vDisableAll();
// u32Size bytes of heap memory (never freed by its users).
[[nodiscard]] U32* H_MMU_pu32AllocateNonCachedArea(U32 u32Size);

// On-chip analogue converter (the readings come with the sonar samples here).
void DD_ADC_vStartConversion(U8 u8Channel);
[[nodiscard]] U16 DD_ADC_u16Read();
void DD_ADC_vPrepareForDMA();
void DD_ADC_vWaitForConversionReady();
[[nodiscard]] U16 H_ADC_u16Read(U8 u8Channel);

// PWM timers of the power drive.
void DD_PWM_vInitPrescalers();
void DD_PWM_vInitTimer0_1();
void DD_PWM_vInitTimer2_3_4();
void DD_PWM_vInitDeadZone();
void DD_PWM_vSetupPWM0();
void DD_PWM_vSetupPWM1();
void DD_PWM_vSetupPWM2();
void DD_PWM_vSetupPWM3();
void DD_PWM_vStopPWM0();
void DD_PWM_vStopPWM1();
void DD_PWM_vStopPWM2();
void DD_PWM_vStopPWM3();
void DD_PWM_vMaxPWM0();
void DD_PWM_vMaxPWM1();
void DD_PWM_vMaxPWM2();
void DD_PWM_vMaxPWM3();
void DD_PWM_vMinPWM0();
void DD_PWM_vMinPWM1();
void DD_PWM_vMinPWM2();
void DD_PWM_vMinPWM3();
// TRUE: accepted (nothing to set on this board).
BOOLEAN DD_PWM_bSpecifyPWM0(float fFrequency, float fDutyCycle);
BOOLEAN DD_PWM_bSpecifyPWM1(float fFrequency, float fDutyCycle);
BOOLEAN DD_PWM_bSpecifyPWM2(float fFrequency, float fDutyCycle);
BOOLEAN DD_PWM_bSpecifyPWM3(float fFrequency, float fDutyCycle);
void DD_PWM_vCalculateCounts();
void H_PWRDRIVE_vInit();
void H_PWRDRIVE_vSetup();

// Low-power pins, accessory power, DMA.
void DD_LPM_vClearLPM();
void DD_LPM_vSetLPM();
void DD_LPM_vHighImpedanceLPM();
void DD_ACCPOWER_vPowerOn();
void DD_ACCPOWER_vPowerOff();
void H_ACCPOWER_vPowerOn();
void H_ACCPOWER_vPowerOff();
void H_BDMA1_vSetupSourceAndDestination(const void* pvSource, void* pvDestination, U32 u32Size, U32 u32Mode);

// Receiver band-pass filter, element switch and bandwidth pins.
void DD_BPF_vSetupPin();
void DD_BPF_vSetHigh();
void DD_BPF_vSetLow();
void DD_RECSELECT_vSetupPins();
void DD_RECSELECT_vDualBeam();
void DD_RECSELECT_vLeftBeam();
void DD_RECSELECT_vRightBeam();
void DD_RECSELECT_v800KHzBeam();
void DD_MUTE_vSetupPin();

// Stepper motor pins.
void DD_PPI_MOTOR_vInitialize();
void DD_PPI_MOTOR_vStep(BOOLEAN bAntiClockwise, U32 u32Delay);
void DD_PPI_MOTOR_vGoToHome();
void DD_PPI_MOTOR_vStartMSSISwitchControl();
void DD_PPI_MOTOR_vSetEN(BOOLEAN bEnable);
[[nodiscard]] U32 DD_PPI_MOTOR_vSetupSteps(U32 u32StepFactor);
