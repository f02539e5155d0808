// Record header codec of the simulator recording, big-endian field by field.
// Kept apart from the replay so that the file generator (tools/) can build
// it without the rest of the system.
#include "s_synthsim.h"

namespace {

constexpr U32 OFF_BEAM = 0, OFF_FREQUENCY = 1, OFF_LONGITUDE = 5, OFF_LATITUDE = 9, OFF_CYCLES = 13, OFF_POWER = 14;
constexpr U32 OFF_SAMPLES = 15, OFF_PERIOD = 19;
static_assert(OFF_PERIOD + 4 == SYNTHSIM_RECORD_HEADER_SIZE);

void vPutBe32(U8* pu8, U32 u32) {
  pu8[0] = static_cast<U8>(u32 >> 24);
  pu8[1] = static_cast<U8>(u32 >> 16);
  pu8[2] = static_cast<U8>(u32 >> 8);
  pu8[3] = static_cast<U8>(u32);
}

U32 u32GetBe32(const U8* pu8) {
  return (static_cast<U32>(pu8[0]) << 24) | (static_cast<U32>(pu8[1]) << 16) | (static_cast<U32>(pu8[2]) << 8) |
         pu8[3];
}

}  // namespace

void S_SYNTHSIM_vEncodeRecordHeader(const SYNTHSIM_RECORD_HEADER& header, U8 (&au8Out)[SYNTHSIM_RECORD_HEADER_SIZE]) {
  au8Out[OFF_BEAM] = header.u8Beam;
  vPutBe32(au8Out + OFF_FREQUENCY, header.u32TransmitFrequencyHertz);
  vPutBe32(au8Out + OFF_LONGITUDE, static_cast<U32>(header.s32LongitudeMM));
  vPutBe32(au8Out + OFF_LATITUDE, static_cast<U32>(header.s32LatitudeMM));
  au8Out[OFF_CYCLES] = header.u8TransmitCycles;
  au8Out[OFF_POWER] = header.u8TransmitPower;
  vPutBe32(au8Out + OFF_SAMPLES, header.u32NumberOfSamples);
  vPutBe32(au8Out + OFF_PERIOD, header.u32SamplePeriodMicroSeconds);
}

void S_SYNTHSIM_vDecodeRecordHeader(const U8 (&au8In)[SYNTHSIM_RECORD_HEADER_SIZE], SYNTHSIM_RECORD_HEADER* pHeader) {
  pHeader->u8Beam = au8In[OFF_BEAM];
  pHeader->u32TransmitFrequencyHertz = u32GetBe32(au8In + OFF_FREQUENCY);
  pHeader->s32LongitudeMM = static_cast<S32>(u32GetBe32(au8In + OFF_LONGITUDE));
  pHeader->s32LatitudeMM = static_cast<S32>(u32GetBe32(au8In + OFF_LATITUDE));
  pHeader->u8TransmitCycles = au8In[OFF_CYCLES];
  pHeader->u8TransmitPower = au8In[OFF_POWER];
  pHeader->u32NumberOfSamples = u32GetBe32(au8In + OFF_SAMPLES);
  pHeader->u32SamplePeriodMicroSeconds = u32GetBe32(au8In + OFF_PERIOD);
}
