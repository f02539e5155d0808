// Start-up task: turns a freshly started process into a running system
// (early tasks, settings header, splash, start-up menu, disclaimer, the
// run-system broadcast) and then polls the settings database for the rest of
// the process's life. Its screens are drawn by the view task from the state
// below, which only the start-up task writes.
#pragma once

#include <atomic>

#include "runtime/h_database.h"
#include "runtime/l_types.h"
#include "runtime/system_state.h"
#include "ui/g_types.h"
#include "ui/u_keyboard.h"
#include "ui/u_view.h"

enum DISCLAIMER : S32 { DISCLAIMER_INACTIVE = 0, DISCLAIMER_ACTIVE = 1, DISCLAIMER_FINISHED = 2 };


// Bytes of the owner's personalisation text kept from the settings files.
constexpr U32 STARTUP_PERSONAL_BYTES = 252;

// What the screens read of the start-up task. The view task draws from it
// while the start-up task changes it, so each field is an atomic word.
struct STARTUP_SCREEN_STATE {
  std::atomic<SYSTEM_STATE> eState{STATE_NORMAL_RUN};  // the state the system will start in
  std::atomic<BOOLEAN> bTransducerConnected{TRUE};
  std::atomic<S32> s32MenuLine{0};  // highlighted start-up menu row, 0..2
  std::atomic<DISCLAIMER> eDisclaimerState{DISCLAIMER_INACTIVE};
  std::atomic<BOOLEAN> bSystemStarted{FALSE};
};
extern STARTUP_SCREEN_STATE g_sStartupScreen;

// The owner's personalisation text shown on the splash, written by the
// start-up task and copied by the draw function, under one lock.
void T_STARTUP_vSetPersonalString(const char* pcText);
void T_STARTUP_vCopyPersonalString(char (&acText)[STARTUP_PERSONAL_BYTES + 1]);

// The start-up menu rows.
struct STARTUP_MENU_ROW {
  const char* const* ppcText;
  BOOLEAN bDefaultConnected;
  BOOLEAN bDefaultNotConnected;
  SYSTEM_STATE eState;
};
constexpr S32 STARTUP_MENU_ROWS_OFFERED = 3;
extern const STARTUP_MENU_ROW s_structStartupMenu[4];

// The screens, drawn on a surface. Each layer's draw function calls one.
void T_STARTUP_vDrawSplash(BITMAP* pBitmap);
void T_STARTUP_vDrawStartupMenu(BITMAP* pBitmap);
void T_STARTUP_vDrawDisclaimerScreen(BITMAP* pBitmap);
void T_STARTUP_vDrawSelfTest(BITMAP* pBitmap);
// Centred in the view pane once the system has started, else on the screen.
void T_STARTUP_vDrawTransducerNote(BITMAP* pBitmap, BOOLEAN bCentreInPane);

// Cuts the personalisation text into its lines: a byte 3 separates lines, a
// 0 ends the text; at most 4 lines of at most 120 characters.
[[nodiscard]] int T_STARTUP_nPersonalLines(const char* pcText, char (*pLines)[121]);

// The S/N text of System Status, or "-----" when SEDU is not set.
void T_STARTUP_vFormatSerialNumber(char* pcOut, U32 u32Size);

// The layers' draw functions (view task thread).
void T_STARTUP_vDisplaySplashScreen(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
void T_STARTUP_vDisplayStartupMenu(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
void T_STARTUP_vDisplayDisclaimer(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
void T_STARTUP_vDrawSelfTestView(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
void T_STARTUP_vDrawTransducerNotDetected(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);

void T_STARTUP_vMain();
[[nodiscard]] BOOLEAN T_STARTUP_bIsSonarTransducerDetected();
void T_STARTUP_vRemoveQuickConfigMenu();

// The task's steps, for its loop and for tests that drive it.
void T_STARTUP_vInit();
void T_STARTUP_vMainLoopOnce();
void T_STARTUP_vHandleMessage(GENERIC_MESSAGE* pMsg);
void T_STARTUP_vHandleKey(const MSG_KEY_CHANGE* pMsg);
void T_STARTUP_vHandleNewData(const MESSAGE_NEW_DATA* pMsg);
void T_STARTUP_vHandleDBPOLLTimer();
void T_STARTUP_vHandleShutdown();
void T_STARTUP_vStartSystem();

// The task's waits in milliseconds. Tests shorten them before the task starts.
struct STARTUP_TIMES {
  TICKS tSplash = 8000;       // splash screen
  TICKS tMenu = 5000;         // start-up menu after its last key
  TICKS tPoll = 2000;         // database poll
  U32 tEarly = 6000;          // a start before this clock time waits for it...
  U32 tEarlyMax = 3000;       // ...but at most this long
  TICKS tNvramTry = 100;      // between looks for the settings-file task
  TICKS tQuickConfig = 1000;  // before the quick configuration opens
  TICKS tSuperUser = 500;     // between the settings flush and the confirmation tone
};
[[nodiscard]] STARTUP_TIMES& T_STARTUP_sTimes();

[[nodiscard]] BOOLEAN T_STARTUP_bInMenu();
[[nodiscard]] BOOLEAN T_STARTUP_bPollTimerRunning();
[[nodiscard]] U32 T_STARTUP_u32AgeCountdown();

// Tests only: the task's state, its screens' state and its waits as at process
// start; the task itself has ended.
void T_STARTUP_vTestReset();
