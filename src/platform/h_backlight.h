// Backlight: eleven levels, 0 (off) to 10 (brightest), kept in the setting
// CBAK. A level becomes a pair of numbers for the Linux backlight driver,
// taken from one of three tables chosen by the panel revision in CREV, and is
// written as text "%d %d" to the driver's brightness file (under the host
// root). The display task owns CBAK and calls the intensity function on its
// changes; the PC link screens call it directly.
#pragma once

#include "runtime/l_types.h"

enum DISPLAY_BACKLIGHT : U32 {
  DISPLAY_BACKLIGHT_OFF = 0,
  DISPLAY_BACKLIGHT_1 = 1,
  DISPLAY_BACKLIGHT_2 = 2,
  DISPLAY_BACKLIGHT_LOW = 3,
  DISPLAY_BACKLIGHT_4 = 4,
  DISPLAY_BACKLIGHT_5 = 5,
  DISPLAY_BACKLIGHT_MEDIUM = 6,
  DISPLAY_BACKLIGHT_7 = 7,
  DISPLAY_BACKLIGHT_8 = 8,
  DISPLAY_BACKLIGHT_HIGH = 9,
  DISPLAY_BACKLIGHT_MAX = 10,
};

struct BACKLIGHT_LEVELS {
  int analog;
  int digital;
};

// The board path of the driver's brightness file.
inline constexpr const char* H_BACKLIGHT_BRIGHTNESS_FILE =
    "/sys/devices/platform/omapdss/generic-bl/backlight/omap3evm-bklight/brightness";

// Subscribes mbox to CREV and CBAK, sets CBAK to 10 and writes its level.
void H_BACKLIGHT_vSetup(MBOX mailbox);
void H_BACKLIGHT_vProcessRevisionBits(U32 RevisionBits);
void H_BACKLIGHT_vChangeIntensity(DISPLAY_BACKLIGHT intensityIndex);
// Steps CBAK by s32Amount within 0..10; FALSE when nothing could change.
[[nodiscard]] BOOLEAN H_BACKLIGHT_bChange(S32 s32Amount);
void H_BACKLIGHT_vSave();
void H_BACKLIGHT_vRestore();

// The pair that a level gives with the current panel flags (tests, screens).
[[nodiscard]] BACKLIGHT_LEVELS H_BACKLIGHT_sLevels(DISPLAY_BACKLIGHT intensityIndex);
