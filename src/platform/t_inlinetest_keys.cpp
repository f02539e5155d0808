// Keys during a test run: the keypad test's walk through every key's press
// and release, the operator's verdict in the display, backlight, buzzer and
// sonar tuning tests, and a refusal click elsewhere. Runs in the
// factory-test task's thread with RES_INLINETEST held by the caller.
#include <cstring>

#include "generated/g_semaphores.h"
#include "platform/t_inlinetest_int.h"
#include "runtime/l_sema.h"

namespace {

// The keypad test's keys in their order, with the screen's prompts.
struct KEYPAD_KEY {
  U32 u32Mask;
  CURSOR_POSITION eCursor;  // the direction of the cursor pad's steps
  const char* pcPress;
  const char* pcRelease;
};

constexpr KEYPAD_KEY s_aKeypad[INLINETEST_KEY_STEPS / 2] = {
    {KEYMASK_VIEW, CURSOR_UP, "Press VIEW Key.", "Release VIEW Key."},
    {KEYMASK_MENU, CURSOR_UP, "Press MENU Key.", "Release MENU Key."},
    {KEYMASK_EXIT, CURSOR_UP, "Press EXIT Key.", "Release EXIT Key."},
    {KEYMASK_SOFT_KEY_1, CURSOR_UP, "Press Top Soft Key.", "Release Top Soft Key."},
    {KEYMASK_SOFT_KEY_2, CURSOR_UP, "Press Center Soft Key.", "Release Center Soft Key."},
    {KEYMASK_SOFT_KEY_3, CURSOR_UP, "Press Bottom Soft Key.", "Release Bottom Soft Key."},
    {KEYMASK_POWER, CURSOR_UP, "Press POWER Key.", "Release POWER Key."},
    {KEYMASK_GOTO, CURSOR_UP, "Press GO TO Key.", "Release GO TO Key."},
    {KEYMASK_MARK, CURSOR_UP, "Press MARK Key.", "Release MARK Key."},
    {KEYMASK_INFO, CURSOR_UP, "Press INFO Key.", "Release INFO To Key."},
    {KEYMASK_ZOOM_OUT, CURSOR_UP, "Press Zoom Out (-) Key.", "Release Zoom Out (-) Key."},
    {KEYMASK_ZOOM_IN, CURSOR_UP, "Press Zoom In (+) Key.", "Release Zoom In (+) Key."},
    {KEYMASK_CURSOR, CURSOR_NORTH, "Press Cursor North Key.", "Release Cursor North Key."},
    {KEYMASK_CURSOR, CURSOR_SOUTH, "Press Cursor South Key.", "Release Cursor South Key."},
    {KEYMASK_CURSOR, CURSOR_EAST, "Press Cursor East Key.", "Release Cursor East Key."},
    {KEYMASK_CURSOR, CURSOR_WEST, "Press Cursor West Key.", "Release Cursor West Key."},
};

struct KEY_NAME {
  U32 u32Mask;
  const char* pcName;
};
constexpr KEY_NAME s_aKeyNames[] = {
    {KEYMASK_POWER, "Power Key--"},         {KEYMASK_VIEW, "View Key--"},
    {KEYMASK_MENU, "Menu Key--"},           {KEYMASK_EXIT, "Exit Key--"},
    {KEYMASK_ZOOM_IN, "Zoom in Key--"},     {KEYMASK_ZOOM_OUT, "Zoom out Key--"},
    {KEYMASK_MARK, "Mark Key--"},           {KEYMASK_GOTO, "Goto Key--"},
    {KEYMASK_INFO, "Info Key--"},           {KEYMASK_SOFT_KEY_1, "Right Soft Key--"},
    {KEYMASK_SOFT_KEY_2, "Center Soft Key--"}, {KEYMASK_SOFT_KEY_3, "Left Soft Key--"},
};

// The key's name, "" for a key bit of no key.
const char* pcKeyName(const MSG_KEY_CHANGE* p) {
  if (p->key == KEYMASK_CURSOR) {
    switch (p->cursor) {
      case CURSOR_NORTH: return "Cursor North Key--";
      case CURSOR_EAST: return "Cursor East Key--";
      case CURSOR_SOUTH: return "Cursor South Key--";
      case CURSOR_WEST: return "Cursor West Key--";
      default: return "Cursor Key--";
    }
  }
  for (const KEY_NAME& k : s_aKeyNames) {
    if (k.u32Mask == p->key) return k.pcName;
  }
  return "";
}

void vAppend(char* pcText, const char* pcMore) {
  const size_t n = strlen(pcText);
  strncat(pcText, pcMore, INLINETEST_TEXT_SIZE - n);
}

void vGood() { (void)L_SEMA_Signal(SEMA_KEYCLICK_GOOD); }
void vBad() { (void)L_SEMA_Signal(SEMA_KEYCLICK_BAD); }

bool bIsKey(const KEYPAD_KEY& k, const MSG_KEY_CHANGE* p) {
  return p->key == k.u32Mask && (k.u32Mask != KEYMASK_CURSOR || p->cursor == k.eCursor);
}

// The end of a key's press: its release, or the cursor pad back in the centre.
bool bIsRelease(const KEYPAD_KEY& k, const MSG_KEY_CHANGE* p) {
  if (k.u32Mask == KEYMASK_CURSOR) return p->key == KEYMASK_CURSOR && p->cursor == CURSOR_UP;
  return p->key == k.u32Mask && p->state == KEY_UP;
}

void vKeypadStep(const MSG_KEY_CHANGE* p) {
  INLINETEST_STATE& s = g_sInlineTest;
  const bool bPress = p->state == KEY_DOWN;
  const KEYPAD_KEY& k = s_aKeypad[s.u32KeyStep / 2];
  const bool bPressStep = s.u32KeyStep % 2 == 0;
  if (pcKeyName(p)[0] == '\0') {
    vBad();
  } else if (bPressStep && bIsKey(k, p) && bPress) {
    ++s.u32KeyStep;
    vGood();
  } else if (!bPressStep && bIsRelease(k, p)) {
    ++s.u32KeyStep;
  } else if (!bPressStep && bIsKey(k, p) && bPress) {
    // The key held down again: nothing to do.
  } else {
    s.u32KeyStep &= ~1u;
    const bool bWrongDirection = k.u32Mask == KEYMASK_CURSOR && p->key == KEYMASK_CURSOR;
    if (bPress || bWrongDirection) vBad();
  }
}

void vKeypad(const MSG_KEY_CHANGE* p) {
  INLINETEST_STATE& s = g_sInlineTest;
  strcpy(s.strPrevKeyAction, s.strLastKeyAction);
  s.strLastKeyAction[0] = '\0';
  vAppend(s.strLastKeyAction, pcKeyName(p));
  vKeypadStep(p);
  vAppend(s.strLastKeyAction, p->state == KEY_DOWN ? "Pressed" : "Released");
  if (s.u32KeyStep < INLINETEST_KEY_STEPS) return;
  s.strLastKeyAction[0] = '\0';
  s.strPrevKeyAction[0] = '\0';
  s.eTestResult = PASS;
  if (s.eTestControl == PC_DRIVEN_TEST) T_INLINETEST_vSend("Pass");
  T_INLINETEST_vTestPassed(TESTING_KEYPAD);
}

// The operator's verdict: the verdict key clicks good, anything else bad.
void vVerdict(bool bPass, const char* pcPass, const char* pcFail) {
  INLINETEST_STATE& s = g_sInlineTest;
  s.eTestResult = bPass ? PASS : FAIL;
  if (bPass) {
    T_INLINETEST_vSend(pcPass);
    T_INLINETEST_vTestPassed(s.eCurrentTest);
  } else {
    s.eCurrentTest = WAITING_FOR_TEST;
    T_INLINETEST_vSend(pcFail);
  }
  vGood();
}

// Display, backlight, buzzer and tuning: presses only. MENU passes when the
// test is ready for it, EXIT fails.
void vOperatorPress(const MSG_KEY_CHANGE* p) {
  INLINETEST_STATE& s = g_sInlineTest;
  const bool bTuning = s.eCurrentTest == TEST_SONAR_TUNING;
  bool bReady = true;
  if (s.eCurrentTest == TESTING_DISPLAY) bReady = s.s32Counter > 4;
  if (s.eCurrentTest == TESTING_BACK_LIGHT) bReady = s.s32Counter < 1;
  if (p->key == KEYMASK_MENU && bReady) {
    vVerdict(true, bTuning ? "Pass\n\r" : "Pass", bTuning ? "Fail\n\r" : "Fail");
  } else if (p->key == KEYMASK_EXIT) {
    vVerdict(false, bTuning ? "Pass\n\r" : "Pass", bTuning ? "Fail\n\r" : "Fail");
  } else {
    vBad();
  }
}

}  // namespace

const char* T_INLINETEST_pcKeypadPrompt(U32 u32Step) {
  if (u32Step >= INLINETEST_KEY_STEPS) return "";
  const KEYPAD_KEY& k = s_aKeypad[u32Step / 2];
  return u32Step % 2 == 0 ? k.pcPress : k.pcRelease;
}

void T_INLINETEST_vHandleKey(const MSG_KEY_CHANGE* pKey) {
  const bool bPress = pKey->state == KEY_DOWN;
  switch (g_sInlineTest.eCurrentTest) {
    case TESTING_KEYPAD:
      vKeypad(pKey);
      break;
    case TESTING_DISPLAY:
    case TESTING_BACK_LIGHT:
    case TESTING_BUZZER:
    case TEST_SONAR_TUNING:
      if (bPress) vOperatorPress(pKey);
      break;
    case TESTING_SONAR:
      if (bPress) vBad();
      break;
    default:
      if (bPress && pKey->key == KEYMASK_MENU) vBad();
      break;
  }
}
