// Analogue converter layer. The board reads its analogue inputs through the
// sonar coprocessor (they arrive at the end of every sample block), so the
// on-chip converter is unused: its operations are empty and a read is 0.
#include "dd_board.h"
#include "generated/g_semaphores.h"
#include "runtime/l_sema.h"

namespace {
constexpr U32 ADC_INTERRUPT = 0x80000000u;
constexpr TICKS ADC_WAIT_MS = 10;  // a conversion never completes here: do not wait for ever
}  // namespace

void DD_ADC_vStartConversion(U8) {}
U16 DD_ADC_u16Read() { return 0; }
void DD_ADC_vPrepareForDMA() {}
void DD_ADC_vWaitForConversionReady() {}

U16 H_ADC_u16Read(U8 u8Channel) {
  DD_ISR_vEnableInterrupt(ADC_INTERRUPT);
  DD_ADC_vStartConversion(u8Channel);
  (void)L_SEMA_WaitTicks(SEMA_ADC_COMPLETE, ADC_WAIT_MS);
  const U16 u16 = DD_ADC_u16Read();
  DD_ISR_vDisableInterrupt(ADC_INTERRUPT);
  return u16;
}
