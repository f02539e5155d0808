// Echo model of the sonar coprocessor stand-in: what one receive channel
// hears after one pulse. The water is described in gain-corrected amplitudes
// (the values the unit's time-varied gain gives back): quiet water or, when
// asked for, a little echo of the water itself, the surface ring-down, a bottom at the sample its depth and the speed of sound
// give, an optional second return at twice the depth and fish as short
// symmetric peaks. The raw samples are those amplitudes with the gain curve
// applied inversely, so a test knows the gain-corrected ping exactly wherever
// the raw sample did not saturate. Plain functions on caller buffers, with
// the random state passed in: the same seed gives the same ping. Used by the
// coprocessor stand-in and by the simulator file generator (tools/).
#pragma once

#include "runtime/l_types.h"

constexpr U32 H_SONARECHO_MAX_FISH = 8;
constexpr U32 H_SONARECHO_SAMPLE_US = 26;
constexpr U32 H_SONARECHO_DEFAULT_SOUND_SPEED = 1463;
// Noise before the transmit stays at or below this raw value, under every
// fish cut-off of the unit.
constexpr U8 H_SONARECHO_NOISE_MAX = 15;
// A scene with an echo of the water asks for 1 to at most this, gain-corrected.
constexpr U8 H_SONARECHO_BACKGROUND_MAX = 6;
// Gain-corrected peak of the ring-down right after the transmit.
constexpr U8 H_SONARECHO_RINGDOWN_PEAK = 24;
// A bottom echo starts at the bottom's depth and builds up over this many
// samples (the pulse and the bottom's footprint) to its peak; the unit's
// bottom detection takes the echo's edge as this far before its peak.
constexpr U32 H_SONARECHO_BOTTOM_RISE_SAMPLES = 7;
constexpr U32 H_SONARECHO_RINGDOWN_US = 1000;

struct H_SONARECHO_FISH {
  float fDepthMetres;
  U8 u8Peak;  // gain-corrected amplitude at the fish's centre
};

struct H_SONARECHO_SCENE {
  BOOLEAN bTransducer = TRUE;  // FALSE: the receivers hear electrical noise only
  // TRUE: the elements on transmit outputs 2 and 4 look to the left and the
  // right, as on a side-looking transducer, and see the course with its side
  // offsets. FALSE: every element looks straight down, as on the down-looking
  // transducer (15) that the unit selects by default.
  BOOLEAN bSideElements = FALSE;
  float fBottomMetres = 0.0f;  // above 0: a flat bottom there; else the course
  U8 u8BottomPeak = 0;         // gain-corrected bottom peak; 0: from the bottom's hardness
  BOOLEAN bSecondReturn = FALSE;
  // The water's own echo between the targets is 1 to this at random; 0 is
  // quiet water, nothing between the echoes. Quiet by default: the unit's
  // time-varied gain leaves water without targets at 0, and Fish ID bounds
  // its search by such gaps (eight zero samples below the surface and above
  // the bottom), so an echo everywhere hides every fish.
  U8 u8BackgroundMax = 0;
  U32 u32SpeedOfSound = H_SONARECHO_DEFAULT_SOUND_SPEED;  // m/s
  U32 u32Fish = 0;
  H_SONARECHO_FISH aFish[H_SONARECHO_MAX_FISH] = {};
};

// The pulse a channel hears.
struct H_SONARECHO_PULSE {
  U32 u32FrequencyHertz;
  U8 u8Cycles;
  BOOLEAN bTransmit;  // FALSE: nothing was sent, so nothing comes back
};

// The bottom one channel sees.
struct H_SONARECHO_BOTTOM {
  float fMetres;  // 0 or less: no bottom
  U8 u8Peak;      // gain-corrected
};

// Simulated course: 20 rows over counts 0 to 7,200 (one count about 20 ms).
constexpr U32 H_SONARECHO_COURSE_COUNTS = 7200;
enum class H_SONARECHO_SIDE { Down, Left, Right };
// Bottom depth and hardness of the course at a count, with the side beam's
// offset.
[[nodiscard]] float H_SONARECHO_fCourseDepth(U32 u32Count, H_SONARECHO_SIDE eSide, U8* pu8Hardness);
// The scene's bottom for one side: its flat bottom, or the course at a count.
[[nodiscard]] H_SONARECHO_BOTTOM H_SONARECHO_sBottom(const H_SONARECHO_SCENE& scene, U32 u32CourseCount,
                                                     H_SONARECHO_SIDE eSide);

// The sample at which an echo from d metres arrives at c m/s (26 us samples,
// two-way travel).
[[nodiscard]] U32 H_SONARECHO_u32DepthToSample(float fMetres, U32 u32SpeedOfSound);

// Attenuation the unit's gain curve of that frequency takes off a raw sample
// u32Micros after the transmit (curves of 50, 83, 200, 455 and 800 kHz).
[[nodiscard]] U8 H_SONARECHO_u8Attenuation(U32 u32FrequencyHertz, U32 u32Micros);
// Raw sample k = 0 for 0, else min(corrected + attenuation at 26 k us, 255).
void H_SONARECHO_vApplyInverseGain(U32 u32FrequencyHertz, const U8* pu8Corrected, U8* pu8Raw, U32 u32Samples);

// Raw noise samples (0 to H_SONARECHO_NOISE_MAX).
void H_SONARECHO_vNoise(U8* pu8Out, U32 u32Samples, U32* pu32Seed);
// Gain-corrected echo samples that a transmitted pulse brings back.
void H_SONARECHO_vCorrectedEcho(const H_SONARECHO_SCENE& scene, const H_SONARECHO_BOTTOM& bottom,
                                const H_SONARECHO_PULSE& pulse, U8* pu8Out, U32 u32Samples, U32* pu32Seed);
// Raw echo samples of one channel: the gain-corrected echo with the gain
// applied inversely, or raw noise without a transducer or a transmit.
void H_SONARECHO_vRawEcho(const H_SONARECHO_SCENE& scene, const H_SONARECHO_BOTTOM& bottom,
                          const H_SONARECHO_PULSE& pulse, U8* pu8Out, U32 u32Samples, U32* pu32Seed);
// Bottom peak for a hardness: harder bottoms answer louder.
[[nodiscard]] U8 H_SONARECHO_u8BottomPeak(U8 u8Hardness);
