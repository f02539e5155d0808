// Buzzer host layer over the buzzer device: the device sounds the last
// frequency written until it is closed.
#include "h_tone.h"

#include <fcntl.h>

#include <cerrno>

#include "host/h_buzzerdev.h"
#include "runtime/l_options.h"
#include "runtime/l_testreset.h"

namespace {
int s_nHandle = -1;
}  // namespace

void H_TONE_vInit() {}

void H_TONE_vStartTone(float fFrequency) {
  if (s_nHandle < 0 && !opt_notone) {
    s_nHandle = H_BUZZERDEV_nOpen("/dev/buzzer0", O_WRONLY);
    if (s_nHandle < 0) s_nHandle = H_BUZZERDEV_nOpen("/dev/buzzer", O_WRONLY);
  }
  if (s_nHandle < 0) return;
  const S32 s32Frequency = static_cast<S32>(fFrequency);
  const U32 u = static_cast<U32>(s32Frequency);
  const U8 au8[4] = {static_cast<U8>(u), static_cast<U8>(u >> 8), static_cast<U8>(u >> 16), static_cast<U8>(u >> 24)};
  while (H_BUZZERDEV_nWrite(s_nHandle, au8, sizeof au8) < 0 && errno == EINTR) {
  }
}

void H_TONE_vStopTone() {
  if (s_nHandle < 0) return;
  (void)H_BUZZERDEV_nClose(s_nHandle);
  s_nHandle = -1;
}

// Test support: the buzzer forgotten; the device stand-in is reset on its own.
void H_TONE_vTestReset() { s_nHandle = -1; }
TEST_RESET(TEST_RESET_PLATFORM + 5, H_TONE_vTestReset);
