// Internals shared by the factory-test task's modules: the test state, the
// reply and result helpers, the command handlers and the per-test entry
// points. Everything here runs in the factory-test task's thread, except the
// draw function, which reads the state under RES_INLINETEST; writers of the
// fields it reads take that mutex too.
#pragma once

#include "platform/t_inlinetest.h"
#include "platform/t_inlinetest_rx.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/l_timer.h"
#include "ui/u_keyboard.h"

constexpr U32 INLINETEST_TEXT_SIZE = 200;
constexpr U32 INLINETEST_KEY_STEPS = 32;
constexpr U32 INLINETEST_SONAR_BEAMS = 7;  // rows of the beam order table


constexpr const char* INLINETEST_WAITING_TEXT = "Waiting for Test Command";
constexpr const char* INLINETEST_ACK = "#ACK\n\r";
constexpr const char* INLINETEST_NAK = "#NAK\n\r";

struct SONAR_DISPLAY_DATA {
  U16 u16Depth;
  BOOLEAN bDepthPass;
  U16 u16Signal;
  BOOLEAN bSignalPass;
  U16 u16Noise;
  BOOLEAN bNoisePass;
};

// One row of the beam order table.
struct BEAM_ORDER {
  U8 sonarBeamEnum;  // beam code of the coprocessor ping
  const char* freqString;
  const char* beamDisplayNumber;
  U8 u8Reciever;  // receive channel of the block
};
extern const BEAM_ORDER aBeamOrder[INLINETEST_SONAR_BEAMS];

struct INLINETEST_STATE {
  BOOLEAN bTestRunActive;
  TEST_TYPE eCurrentTest;
  TEST_RESULT eTestResult;
  TEST_CONTROL eTestControl;
  U32 u32KeyStep;  // TESTING_KEY: 2k the press and 2k + 1 the release of key k
  char strStartingTest[INLINETEST_TEXT_SIZE + 1];
  char strLastKeyAction[INLINETEST_TEXT_SIZE + 1];
  char strPrevKeyAction[INLINETEST_TEXT_SIZE + 1];
  S32 s32DisplayValue;  // what the last check measured, as reported
  S32 s32Counter;       // the display and backlight tests' count of ticks
  U32 u32CardSlot;      // slot of the last card test
  U32 u32BeamIndex;     // row of the beam order table of the sonar tests
  SONAR_DISPLAY_DATA sSonar;
  BOOLEAN bSonarReported;  // the result line of this test command went out
  U32 u32SonarTicks;
  S32 s32SonarTimeout;
  V3_TEST_PARAMETERS testParams;
};

// The state; only the task writes it, under RES_INLINETEST where the screen
// reads the field.
extern INLINETEST_STATE g_sInlineTest;
extern TIMER_INFO* g_pInlineTestTimer;

// Sends text to the test PC (port 0's transmit queue).
void T_INLINETEST_vSend(const char* pcText);
// Marks test n passed in the passed-tests record (bit n - 1) and saves it.
void T_INLINETEST_vRecordPassed(U32 u32Bit);
// The common end of a passed test in a PC-driven run: the record's bit and
// the current test back to 0.
void T_INLINETEST_vTestPassed(TEST_TYPE eTest);
// Sets the current test and the result under RES_INLINETEST.
void T_INLINETEST_vSetTest(TEST_TYPE eTest, TEST_RESULT eResult);
void T_INLINETEST_vSetResult(TEST_RESULT eResult);
// (Re)starts the test timer: a first tick after tFirst, then every tRecur
// (0: once); tFirst 0 stops it.
void T_INLINETEST_vStartTimer(TICKS tFirst, TICKS tRecur);
void T_INLINETEST_vRedraw();

// The command table and the handlers of the protocol.
extern const INLINETEST_COMMAND s_tLookupCommand[15];
// The map checksum list checked by "m" and at burn-in.
[[nodiscard]] BOOLEAN T_INLINETEST_bCheckMaps();

// "t": runs the test line's test; per-test work of the timer and the keys.
BOOLEAN T_INLINETEST_bRunTest(char* pcLine);
void T_INLINETEST_vTimerTick();
void T_INLINETEST_vHandleKey(const MSG_KEY_CHANGE* pKey);
// The keypad test's prompt for a step ("" after the last).
[[nodiscard]] const char* T_INLINETEST_pcKeypadPrompt(U32 u32Step);
// The keypad test's start (its timer) and the sonar test and tuning.
void T_INLINETEST_vStartKeypad(S32 s32TimeoutMs);
void T_INLINETEST_vStartSonarTest(char* pcLine, const INLINETEST_FIELDS* pFields);
void T_INLINETEST_vSonarTick();
void T_INLINETEST_vSonarTuning(char* pcLine, const INLINETEST_FIELDS* pFields);
