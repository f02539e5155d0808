// Factory-test task (task 26, mailbox 26, key TTST): the production line's
// test PC on serial port 0 reads and writes settings, runs the hardware
// tests one at a time and ends the program. A test run starts only when "?"
// is the first byte of a line on port 0; until then the task only waits.
// The draw function runs in the view task and reads the test state under
// RES_INLINETEST; everything else runs in the task's own thread.
#pragma once

#include <span>

#include "runtime/l_types.h"
#include "ui/u_view.h"

enum TEST_TYPE : S32 {
  WAITING_FOR_TEST = 0,
  TESTING_KEYPAD = 1,
  TESTING_DISPLAY = 2,
  TESTING_CONTRAST = 3,
  TESTING_VCOM = 4,
  TESTING_BACK_LIGHT = 5,
  TESTING_BUZZER = 6,
  TESTING_SONAR = 7,
  TESTING_SPEED = 8,
  TESTING_TRANSDUCER_WATER_TEMPERATURE = 9,
  TESTING_SPEED_WATER_TEMPERATURE = 10,
  TESTING_ACCESSORY_PORT = 11,
  TESTING_BATTERY_VOLTAGE = 12,
  TESTING_NAND_MAP = 13,
  TESTING_NAND_SIM = 14,
  TESTING_INTERNAL_GPS = 15,
  TESTING_MMC = 16,
  TESTING_IF_MMC_CARD_PRESENT = 17,
  TESTING_EXTERNAL_NMEA = 18,
  TESTING_LCD_TEMP = 19,
  TESTING_ETHERNET = 20,
  TEST_SONAR_TUNING = 21,
  TEST_TRANSDUCER_ID = 22,
  TEST_EXT_ALARM = 23,
  TEST_GPS_POWER = 24,
  TEST_USB = 25,
  TEST_SONAR_VERSION = 26,
  RESERVED_7 = 27,
  RESERVED_8 = 28,
  RESERVED_9 = 29,
  RESERVED_10 = 30,
  TESTING_FINISHED_PASS = 31,
  TESTING_FINISHED_FAIL = 32,
};

enum TEST_RESULT : S32 { PENDING = 1, PASS = 2, FAIL = 3 };
enum TEST_CONTROL : S32 { USER_TEST = 1, PC_DRIVEN_TEST = 2 };

// Limits of one sonar beam, S16 each.
struct V3_BEAM_DATA {
  S16 s16TransmitFrequency;  // kHz
  S16 s16RecieverNumber;
  S16 s16Bandwidth;
  S16 s16MinSignalLevel;
  S16 s16MaxSignalLevel;
  S16 s16MinDepth;
  S16 s16MaxDepth;
  S16 s16NoiseFloor;
  S16 as16BeamReserve[6];
};
static_assert(sizeof(V3_BEAM_DATA) == 28);

constexpr U32 INLINETEST_BEAMS = 8;

// The limits the test PC gave and the card slots and beams that passed; the
// final record stores them at the head of the sonar settings block.
struct V3_TEST_PARAMETERS {
  U32 u32Version_X10;
  S16 s16MaxSpeed;
  S16 s16MinSpeed;
  S16 s16MaxTransducerTemp;
  S16 s16MinTransducerTemp;
  S16 s16MaxPaddleWheelTemp;
  S16 s16MinPaddleWheelTemp;
  S16 s16MaxVoltage;
  S16 s16MinVoltage;
  S16 s16SatelliteNo;
  S16 s16MinCNOvalue;
  S16 s16MaxCNOvalue;
  U8 u8NumberMMC_Slots;
  U8 u8NumberSonarBeams;
  S16 as16Reserve[6];
  V3_BEAM_DATA aBeamData[INLINETEST_BEAMS];
};
constexpr U32 V3_TEST_PARAMETERS_SIZE = 264;
static_assert(sizeof(V3_TEST_PARAMETERS) == V3_TEST_PARAMETERS_SIZE);

// The record's layout version, as its field calls it: layout 3.0.
constexpr U32 V3_TEST_PARAMETERS_VERSION_X10 = 30;

// Little-endian image of the record, field by field.
void T_INLINETEST_vEncodeTestParameters(const V3_TEST_PARAMETERS* pParams,
                                        std::span<U8, V3_TEST_PARAMETERS_SIZE> au8Out);
void T_INLINETEST_vDecodeTestParameters(std::span<const U8, V3_TEST_PARAMETERS_SIZE> au8In,
                                        V3_TEST_PARAMETERS* pParams);

void T_INLINETEST_vMain();  // task entry; never returns
// The full-screen test layer IN_LINE_TEST_LAYER.
void T_INLINETEST_vDrawTestLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);

// What the task shows, readable from any thread (tests, diagnostics).
struct INLINETEST_STATUS {
  BOOLEAN bTestRunActive;
  TEST_TYPE eCurrentTest;
  TEST_RESULT eTestResult;
  U32 u32KeyStep;  // the keypad test's step, 0 to 32
};
[[nodiscard]] INLINETEST_STATUS T_INLINETEST_sStatus();
// A copy of the test parameters as they stand.
void T_INLINETEST_vGetTestParameters(V3_TEST_PARAMETERS* pParams);
// TRUE while the task's thread runs.
[[nodiscard]] BOOLEAN T_INLINETEST_bRunning();
// Test support: after the kernel's timer table was reset the task's timer is
// forgotten, so its next start allocates one instead of taking over a slot
// that is no longer its own. The task itself has ended.
void T_INLINETEST_vTestReset();
