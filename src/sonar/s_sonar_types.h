// Types every stage of the sonar chain shares: the beam numbers, the ping
// descriptor that carries one ping from its producer (coprocessor, simulator,
// card or network) to the processing task, the fish target lists a ping
// carries, the sonar sources and the speed of sound that converts times to
// depths. The descriptor is touched by one task at a time (producer, then
// consumer); it circulates through the fixed pool of the ping task.
#pragma once

#include <atomic>

#include "runtime/l_types.h"

// 0 the low-frequency down beam (50 or 83 kHz), 1 the 200 kHz down beam, 2 and
// 3 the imaging channels; in the sonar windows 4 and 5 are the blends of beams
// 0+1 and 2+3. Per-beam processing state exists for beams 0 to 3.
typedef U8 BEAM;
constexpr BEAM BEAM_LF = 0;
constexpr BEAM BEAM_200 = 1;
constexpr BEAM BEAM_IMAGING_LEFT = 2;
constexpr BEAM BEAM_IMAGING_RIGHT = 3;
constexpr BEAM BEAM_COMPOSITE_DOWN = 4;
constexpr BEAM BEAM_COMPOSITE_IMAGING = 5;
constexpr BEAM BEAM_NONE = 255;
constexpr U32 SONAR_BEAMS = 4;  // beams with processing state

// A ping holds at most this many samples per channel.
constexpr U32 MAX_SAMPLES_PER_PING = 55000;
// Coprocessor samples are 26 us apart; sonar times are two-way travel times.
constexpr U32 SAMPLE_PERIOD_US = 26;

// The sonar sources a unit can serve or show from another unit; a set of them
// is a mask with bit 1 << n for source n.
enum NET_SOURCE_TYPE : U32 {
  SONAR_SOURCE_2D = 0,
  SONAR_SOURCE_PK = 1,   // down-looking imaging
  SONAR_SOURCE_FK = 2,   // side-looking imaging
  SONAR_SOURCE_ORB = 3,  // rotating
  SONAR_SOURCE_COUNT = 4
};

struct FISH_CRITERIA {
  U8 u8MinPeakAmplitude;
  U8 u8MaxPeakAmplitude;
  BOOLEAN bRemovedFish;
  U32 u32MinElongationUs;
  U32 u32MaxElongationUs;
  U32 u32ElongationUs;
};

struct FISH_TARGET {
  U32 u32DepthInSamples;  // depth of the peak, in samples of the ping
  U8 u8Size;              // 0 small, 1 medium, 2 large
  U8 u8Peak;              // peak gain-corrected amplitude
  BEAM beam;              // beam that saw it; selects the icon
  BOOLEAN bIgnoreThisFish;
  BOOLEAN bPisceonThisFish;  // draw the depth label with the icon
  FISH_CRITERIA criteria;
  FISH_TARGET* pPreviousInstance;  // the same fish in an earlier column
};

constexpr U32 MAX_FISH_TARGETS = 6;
struct FISH_TARGET_LIST {
  U8 u8NumberOfTargets;  // at most MAX_FISH_TARGETS
  BOOLEAN bSimulatedFishList;
  FISH_TARGET target[MAX_FISH_TARGETS];
};

struct SONAR_PING_LOCATION {
  BOOLEAN bPositionValid;
  S32 s32LongitudeMM;  // ILON as it stands
  S32 s32LatitudeMM;   // ILAT as it stands
};

// One ping. The two sample buffers are fixed buffers of MAX_SAMPLES_PER_PING
// bytes owned by the descriptor pool for the life of the process.
struct PING_DESCRIPTOR {
  BEAM Beam;  // BEAM_NONE: the descriptor holds no usable ping
  U8 u8AdcChannel;
  U8 u8TransmitCycles;
  U8 u8TransmitPower;
  U32 u32NumberOfSamples;  // samples held in pu8RawSonarData
  U8* pu8RawSonarData;
  U8* pu8TvgdData;  // after time-varied gain, written by the processing task
  BOOLEAN bSimulated;
  U32 u32SamplePeriodMicroSeconds;
  U16 u16MilliSecondsBetweenPings;
  U16 u16MilliSecondsBeforeNextPing;
  FISH_TARGET_LIST SimulatedFishList;
  SONAR_PING_LOCATION Location;
  float fDepthMetres;
  float fDepthOffsetFeet;
  U8 u8NoiseLevel;      // mean of the noise samples before the transmit
  U8 u8PeakNoiseLevel;  // largest noise sample
  U8 u8Transducer;      // SSTS the ping was made with
  U32 u32TransmitFrequencyHertz;
  U32 u32TimeStampMilliSeconds;
  U8 u8BandwidthControl;
  U32 u32PingIndex;  // index in a recording, 0 for live pings
  BOOLEAN bReversePing;
  U32 u32PPIPositionInfo;
  BOOLEAN bIsLocal;  // handed to this unit's processing task
};

// Speed of sound in water in m/s: 1463, or 1500 while YSWA selects salt water.
// Every time-to-depth conversion of the sonar chain uses it; the history task
// writes it while the ping and processing tasks read it.
extern std::atomic<U32> g_u32SpeedOfSoundInWater;

// The sample at which an echo from d metres arrives: floor((floor(d * 2e6 / c)
// + 13) / 26), c the speed of sound.
[[nodiscard]] inline U32 S_SONAR_u32DepthToSample(double dMetres, U32 u32SpeedOfSound) {
  if (!(dMetres > 0.0) || u32SpeedOfSound == 0) return 0;
  const U64 u64Micros = static_cast<U64>(dMetres * 2000000.0 / u32SpeedOfSound);
  return static_cast<U32>((u64Micros + 13) / SAMPLE_PERIOD_US);
}

// Playback of a sonar recording, the values of CPSP and CPSM. Reverse means
// modes 2 to 5 and 12.
enum PLAYBACK_MODE_TYPE : U32 {
  PLAYBACK_MODE_BEGIN = 1,
  PLAYBACK_MODE_4XREVERSE = 2,
  PLAYBACK_MODE_2XREVERSE = 3,
  PLAYBACK_MODE_REVERSE = 4,
  PLAYBACK_MODE_REVERSE_SLOW = 5,
  PLAYBACK_MODE_PAUSED = 6,
  PLAYBACK_MODE_FORWARD_SLOW = 7,
  PLAYBACK_MODE_FORWARD = 8,
  PLAYBACK_MODE_2XFORWARD = 9,
  PLAYBACK_MODE_4XFORWARD = 10,
  PLAYBACK_MODE_END = 11,
  PLAYBACK_MODE_END_FILL = 12,
  PLAYBACK_MODE_STOP = 13,
  PLAYBACK_MODE_RECORD = 14,
  PLAYBACK_MODE_PAUSED_BEGIN = 15,
  PLAYBACK_MODE_PAUSED_END = 16
};
