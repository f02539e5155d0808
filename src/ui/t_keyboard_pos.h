// The store demonstration inside the keyboard task: the point-of-sale state
// (CCST 6), its tours (a script or the fixed four-view cycle), the hand-over to
// a shopper, and the script language the tours read. Everything here runs in
// the keyboard task's thread, except T_KEYBOARD_vDrawPOSMessage, which the view
// task calls. What that draw function reads of the tour (script, balloon,
// chapters, photo, exit box, error, timer) changes only under mutex 40
// RES_POS_TUTORIAL, which it takes, so a balloon is never drawn half-filled;
// bUseDefaultPOS alone is read without it.
#pragma once

#include <atomic>

#include "runtime/h_database.h"
#include "runtime/l_timer.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"
#include "ui/t_keyboard.h"
#include "ui/u_keyboard.h"
#include "ui/u_view.h"

// Script errors: the first one halts the tour and stays on screen until a
// restart. Codes 15 and up stop searches that would otherwise never end.
enum ERROR_CODE : S32 {
  NO_ERROR = 0,
  ERR_NO_VIEW = 1,
  ERR_BAD_VIEW = 2,
  ERR_NO_CHAPTER = 3,
  ERR_NO_KEY = 4,
  ERR_BAD_KEY = 5,
  ERR_NO_WAIT = 6,
  ERR_NO_BALLOON = 7,
  ERR_BALLOON_PARAMETERS = 8,
  ERR_NO_FCID = 9,
  ERR_NO_FCID_DATA = 10,
  ERR_POINTER_IN_BALLOON = 11,
  ERR_BAD_ANNOTATION = 12,
  ERR_NO_NAME = 13,
  ERR_NO_PHOTO = 14,
  ERR_NO_COMMAND = 15,
  ERR_NO_BALLOON_END = 16,
  ERR_NO_MOREINFO_END = 17,
  ERR_CHAPTER_NOT_FOUND = 18,
  ERR_TOO_MANY_CHAPTERS = 19,
  MAX_ERROR_CODES = 20,
};
extern const char* const errorMessages[MAX_ERROR_CODES];

enum SCRIPT_LINE : S32 { BLANK_LINE = 1, COMMENT_LINE = 2, VALID_LINE = 3 };

enum POS_COMMAND : S32 {
  BAD_COMMAND = 1,
  CHAPTER = 2,
  END_CHAPTER = 3,
  CHANGE_VIEW = 4,
  CHANGE_KEY = 5,
  WAIT = 6,
  BALLOON = 7,
  END_BALLOON = 8,
  NO_BALLOON = 9,
  MORE_INFO = 10,
  END_MORE_INFO = 11,
  SET_DB_ITEM = 12,
  FENWATERON = 13,
  FENWATEROFF = 14,
  PHOTO = 15,
  EXIT_MESSAGE_BOX = 16,
};

// Limits of the script text (buffer sizes, terminator included).
constexpr U32 POS_LINE_SIZE = 100;
constexpr U32 POS_COMMAND_SIZE = 16;
constexpr U32 POS_CHAPTER_NAME_SIZE = 20;
constexpr U32 POS_VIEW_NAME_SIZE = 35;
constexpr U32 POS_WAIT_SIZE = 6;
constexpr U32 POS_TITLE_SIZE = 40;
constexpr U32 POS_TEXT_SIZE = 500;
constexpr U32 POS_TAG_SIZE = 50;
constexpr U32 POS_PHOTO_NAME_SIZE = 20;
constexpr U32 POS_PHOTO_PATH_SIZE = 100;
constexpr S8 POS_CHAPTERS = 5;

struct D_BALLOON {
  char title[POS_TITLE_SIZE];
  U32 widthPixels;
  U8 heightLines;
  POINT llAnchor;       // lower-left corner
  POINT pointerAnchor;  // read and kept; (-1, -1) when absent
  char text[POS_TEXT_SIZE];  // lines joined by LF, ended by CR
  BOOLEAN bActive;
  BOOLEAN bMoreInfo;
};

struct CHAPTER_ITEM {
  char chapterName[30];  // upper case, at most 19 characters
  U32 chapterStart;
  U32 chapterResume;
};

// One item of the fixed cycle.
struct POS_SCRIPT_ITEM {
  LAYER_ID changeView;  // NO_VIEW_PRIORITY keeps the view
  FOURCHARID changeDatabaseItem;
  U32 changeDatabaseItemTo;
  U32 issueKeyStroke;
  KEY_STATE changeKeyState;
  CURSOR_POSITION changeCursorPosition;
  U32 repeatCount;
  FOURCHARID sendKeyTo;
  TICKS delayToNextState;
};
constexpr U32 POS_FIXED_CYCLE_ITEMS = 4;

// A built-in script, not owned.
struct TUTORIAL_DATA {
  const U8* data;
  U32 dataSize;
};
constexpr U32 POS_INTERNAL_SCRIPTS = 23;

// The store state and the current tour.
struct T_KEYBOARD_POS {
  BOOLEAN bPOSMode;
  BOOLEAN bTutorialStarted;
  BOOLEAN bInTutorial;
  std::atomic<BOOLEAN> bUseDefaultPOS;
  BOOLEAN bPOSKeyPressDetected;
  TIMER_INFO* pPOSTimer;
  U32 u32POSScriptIndex;
  BOOLEAN bKeysRegistered;
  U32 u32ToursStarted;
  // The script.
  U32 u32PreambleCount = 6;  // VIEW presses before the first line, plus one
  ERROR_CODE scriptError;
  const char* pPOS_FileData;
  U32 POS_FileSize;
  BOOLEAN bUsingExtScript;
  U32 u32CurOffset;
  char aTextLine[POS_LINE_SIZE];
  D_BALLOON curBalloon;
  CHAPTER_ITEM chptStack[POS_CHAPTERS];
  S8 stackTop = -1;  // -1: no chapter
  S8 activeChapter = -1;
  BOOLEAN bShowImage;
  BITMAP* pPhotoImage;
  POINT exitBoxAnchor{-1, -1};  // no box while x or y is negative
};
extern T_KEYBOARD_POS g_sPOS;

// Store state entry points of the task loop (t_keyboard_pos.cpp). The
// first runs at the task's start and reads the tour clock scale.
void T_KEYBOARD_vPOSInit();
void T_KEYBOARD_vPOSRunSystem();
// A subscribed key changed (CCST, CSD0, CSD1, SDBV); FALSE for other keys.
[[nodiscard]] BOOLEAN T_KEYBOARD_bPOSNewData(const MESSAGE_NEW_DATA& m);
// The demonstration step, on semaphore 75.
void T_KEYBOARD_vPOSTimerStep();
// A poll saw the key state change, before its events are dispatched.
void T_KEYBOARD_vPOSKeyTouch();
// MSG_KEY_CHANGE addressed to the keyboard task's own mailbox.
void T_KEYBOARD_vPOSKeyChange(const MSG_KEY_CHANGE& m);
// Semaphore 108 woke the task: a photo load that was given up may have ended.
void T_KEYBOARD_vPOSPhotoSignal();

// The tour (t_keyboard_pos.cpp).
void T_KEYBOARD_vHandleTutorialStart();
void T_KEYBOARD_vRestartTutorial();
// Restarts the demonstration timer with a first expiry after u32Millis (the
// tour clock scale applied), no period.
void T_KEYBOARD_vPOSRestartTimer(U32 u32Millis);
// Registers or removes the tour's layer and asks for a redraw.
void T_KEYBOARD_vPOSShowLayer(BOOLEAN bShow);
// The built-in script of a language, or null.
[[nodiscard]] const TUTORIAL_DATA* T_KEYBOARD_pInternalScript(U32 u32Language);

// The script (t_keyboard_script.cpp).
void T_KEYBOARD_vProcessPOSScript();
[[nodiscard]] SCRIPT_LINE T_KEYBOARD_eGetScriptLine(char* scriptLine, U32* lineOffset, U32* gotoOffset);
[[nodiscard]] POS_COMMAND T_KEYBOARD_eGetCommand(const char* scriptLine);
// Copies the characters up to the first space or tab, at most nToken - 1 of
// them, into token and terminates it; FALSE when stringStart is at the end
// of the text (token then empty).
[[nodiscard]] BOOLEAN T_KEYBOARD_bGetToken(char* token, size_t nToken, const char* stringStart);
void T_KEYBOARD_vHandlePOSKeyChange(const char* scriptLine);
// The cursor-right step of a chapter offer: TRUE when a balloon offers more
// information (the good click), FALSE otherwise.
[[nodiscard]] BOOLEAN T_KEYBOARD_bEnterOfferedChapter();
// The step's reading position and chapter stack back to the start.
void T_KEYBOARD_vResetScriptState();

// The photo (t_keyboard_photo.cpp): loads the picture file at the real path
// into g_sPOS.pPhotoImage through the card task, waiting for it without
// holding mutex 40; TRUE when it was loaded. The draw keeps off the bitmap
// while it loads.
[[nodiscard]] BOOLEAN T_KEYBOARD_bLoadPhoto(const char* pcPath);
// Frees a held photo (a bitmap still being loaded is freed once the card
// task has answered).
void T_KEYBOARD_vFreePhoto();
// TRUE while a given-up load is still with the card task.
[[nodiscard]] BOOLEAN T_KEYBOARD_bPhotoLoadPending();

// The drawing (t_keyboard_pos_draw.cpp), in the view task.
void T_KEYBOARD_vDrawPOSMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
// The balloon, the exit box and the error on their own, for tests.
void T_KEYBOARD_vDrawBalloon(BITMAP* pBitmap, const D_BALLOON& balloon);
void T_KEYBOARD_vDrawExitBox(BITMAP* pBitmap, POINT anchor);
// The exit box's default anchor in the current language.
[[nodiscard]] POINT T_KEYBOARD_sDefaultExitBoxAnchor();

// Tests: every tour delay divided by the scale (the process reads
// TOLVEX_POS_CLOCK_SCALE at the task's start); scale 0 holds the tour clock,
// so the timer is never started and a test steps the tour by signalling
// semaphore 75. The photo load's time limit. The last delay the timer was
// asked for (before scaling), the times it was asked, and the steps run.
void T_KEYBOARD_vSetTourClockScale(U32 u32Scale);
void T_KEYBOARD_vSetPhotoWait(U32 u32Millis);
[[nodiscard]] U32 T_KEYBOARD_u32LastTourDelay();
[[nodiscard]] U32 T_KEYBOARD_u32TourTimerStarts();
[[nodiscard]] U32 T_KEYBOARD_u32TourSteps();
void T_KEYBOARD_vTestResetPOS();
void T_KEYBOARD_vTestResetPhoto();
