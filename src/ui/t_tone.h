// Tone task: owns the buzzer and plays tone sequences (start-up tone, key
// clicks, fish alarms, alarm and custom tones) by pitch and sound mode. Other
// tasks ask by MSG_PLAY_TONE to the mailbox under TTON, or, for the frequent
// sounds, by signalling one of its semaphores.
#pragma once

#include "runtime/l_mbox.h"
#include "runtime/l_types.h"

// The frequency of a pulse for each pitch, in hertz.
struct TONE_FREQUENCY {
  F32 fHigh;
  F32 fNormal;
  F32 fLow;
};

struct TONE_PULSE {
  TONE_FREQUENCY sFreq;
  TICKS ticksToneDuration;   // ms the tone sounds
  TICKS ticksSpaceDuration;  // ms of silence after it
};

constexpr U32 TONE_MAX_PULSES = 5;

struct TONE_BURST {
  U32 u32NumPulses;      // 0 to 5
  S32 s32RepeatCount;    // times the burst is played; 0 or less: until replaced
  TONE_PULSE tone[TONE_MAX_PULSES];
  TICKS ticksSpaceBetweenBurstDuration;
};

enum TONE_SEQUENCE : S32 {
  TONE_USE_CUSTOM = 0,
  TONE_TEST = 1,
  TONE_START = 2,
  TONE_KEYCLICK_GOOD = 3,
  TONE_KEYCLICK_BAD = 4,
  TONE_LARGE_FISH = 5,
  TONE_MEDIUM_FISH = 6,
  TONE_SMALL_FISH = 7,
  TONE_GENERAL_ALERT = 8,
  TONE_ALARM_ALERT = 9,
  NUM_STANDARD_TONES = 10,
};

enum TONE_PITCH : S32 { PITCH_HIGH = 1, PITCH_NORMAL = 2, PITCH_LOW = 3 };

enum TONE_MODE : S32 { TONE_MODE_SILENT = 0, TONE_MODE_ALARMS_ONLY = 1, TONE_MODE_ALL = 2 };

// CMD_ID_PLAY_TONE. A custom burst stays the caller's and must outlive its play.
struct MSG_PLAY_TONE {
  GENERIC_MESSAGE header;
  U32 u32Priority;  // not used by the tone task
  TONE_SEQUENCE StandardToneID;
  const TONE_BURST* pCustomTone;
  BOOLEAN bAlarmTone;  // sounds in the alarms-only mode too
};

void T_TONE_vMain();  // never returns
// Sound task entry: the sound task has no work and ends itself.
void T_SOUND_vMain();

// Playing time of a sequence in ms: the tone task's own burst for 1 to 9, the
// given burst for any other value (0 when null).
[[nodiscard]] U32 T_TONE_u32CalculateToneLength(TONE_SEQUENCE tone_sequence, const TONE_BURST* ptone_burst);

// TRUE while a sequence plays; tests wait on it for the end of one.
[[nodiscard]] BOOLEAN T_TONE_bBusy();

// Tests only: no tone playing, the default mode and pitch, no timer.
void T_TONE_vTestReset();
