// Paddle-wheel speed: pulse frequency over the last interval, times a
// calibration factor by frequency band.
#include "h_speed.h"

#include "runtime/h_database.h"
#include "runtime/l_clock.h"
#include "ui/u_convert.h"
#include "runtime/l_testreset.h"

namespace {

constexpr float SpeedConvFactor[11] = {2.2063894f, 2.0027227f, 1.7651114f, 1.6293337f, 1.7007420f, 1.8330004f,
                                       1.8669449f, 1.8669449f, 1.9008893f, 1.9348012f, 1.9188033f};
constexpr float MAX_SPEED_MPS = 50.0f;

BOOLEAN firstAccess = TRUE;
U32 s_u32Time = 0;  // reference of the elapsed-time measurement
U32 ticks = 0;
U32 pulses = 0;
BOOLEAN s_bFound = FALSE;
U32 (*s_pfMillis)() = nullptr;

U32 u32Now() { return s_pfMillis != nullptr ? s_pfMillis() : H_TICK_u32ReadFreeRunningTimerInMilliSeconds(); }

}  // namespace

void H_SPEED_vInit() { DD_SPEED_vInit(); }

BOOLEAN H_SPEED_bGetSpeed(float* pfData) {
  const U32 u32Now = ::u32Now();
  if (firstAccess) {
    s_u32Time = u32Now;
    firstAccess = FALSE;
    (void)DD_SPEED_u32GetPulses();
    return s_bFound;
  }
  ticks = u32Now - s_u32Time;
  s_u32Time = u32Now;
  pulses = DD_SPEED_u32GetPulses();
  if (ticks == 0) return FALSE;
  if (pulses == 0) {
    *pfData = 0.0f;
    return s_bFound;
  }
  const float f = static_cast<float>(pulses) / (static_cast<float>(ticks) * 0.001f);
  // Clamped before the conversion: a counter reset can give any frequency.
  S32 s32Band = f >= 101.0f ? 10 : (static_cast<S32>(f) - 1) / 10;
  if (s32Band >= 10) s32Band = 10;
  if (s32Band < 0) s32Band = 0;  // below 1 Hz the whole part is 0: the first band
  const float fKnots = f * SpeedConvFactor[s32Band] * 0.1f;
  const float fSpeed = static_cast<float>(dConvertToInternal(fKnots, D_SPEED, U_KNOTS));
  *pfData = fSpeed;
  s_bFound = fSpeed <= MAX_SPEED_MPS ? TRUE : FALSE;
  return s_bFound;
}

void H_SPEED_vSetClock(U32 (*pfMillis)()) { s_pfMillis = pfMillis; }

// Test support: no speed measured yet, the real clock; the driver closed.
void H_SPEED_vTestReset() {
  firstAccess = TRUE;
  s_u32Time = 0;
  ticks = 0;
  pulses = 0;
  s_bFound = FALSE;
  s_pfMillis = nullptr;
  DD_SPEED_vTestReset();
}
TEST_RESET(TEST_RESET_PLATFORM + 12, H_SPEED_vTestReset);
