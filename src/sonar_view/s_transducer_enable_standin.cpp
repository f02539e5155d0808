// STAND-IN transducer enabling: the calls are recorded in a bounded text.
#include "sonar_view/s_transducer_enable_standin.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "sonar_view/s_transducer.h"

namespace {
std::mutex s_Lock;
char s_acCalls[512];
char s_acCopy[512];

void vRecord(char c, U32 u32Argument) {
  std::lock_guard<std::mutex> guard(s_Lock);
  const size_t n = strlen(s_acCalls);
  if (n + 16 < sizeof(s_acCalls)) (void)snprintf(s_acCalls + n, sizeof(s_acCalls) - n, "%c%u ", c, u32Argument);
}
}  // namespace

void S_TRANSDUCER_vEnable(BOOLEAN bEnable) {
  if (!bEnable) {
    s_u8CurrentSelectedTransducer[0].store(0);
    s_u8CurrentSelectedTransducer[1].store(0);
  }
  vRecord(bEnable ? 'E' : 'D', 0);
}

void S_TRANSDUCER_v2DEnable(U8 u8Transducer) {
  s_u8CurrentSelectedTransducer[0].store(u8Transducer);
  vRecord('2', u8Transducer);
}

void S_TRANSDUCER_vImagingEnable(U8 u8Transducer) {
  s_u8CurrentSelectedTransducer[1].store(u8Transducer);
  vRecord('I', u8Transducer);
}

void S_TRANSDUCER_vCompositeEnable(U8 u8ImagingTransducer, U32) { vRecord('C', u8ImagingTransducer); }

const char* S_TRANSDUCER_pcStandInCalls() {
  std::lock_guard<std::mutex> guard(s_Lock);
  memcpy(s_acCopy, s_acCalls, sizeof(s_acCopy));
  return s_acCopy;
}

void S_TRANSDUCER_vStandInReset() {
  std::lock_guard<std::mutex> guard(s_Lock);
  s_acCalls[0] = 0;
  s_u8CurrentSelectedTransducer[0].store(0);
  s_u8CurrentSelectedTransducer[1].store(0);
}
