// libFuzzer target: a store demonstration script (POSDemo.txt on a card), run
// line by line as the tour steps through it. The input is the script, then
// optionally a line "%%" and step bytes: an odd byte presses cursor right
// before its step. The tour's neighbours (views, keys, timer, photos, the
// chart's switch) are stand-ins here. Whatever the script holds, every copy
// stays terminated within its buffer, the chapter stack within its five
// entries, the read position within the text, and a script error halts it.
#include <cstdlib>
#include <cstring>
#include <string>

#include "chart/u_chart_generic.h"
#include "fuzz_support.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_options.h"
#include "ui/t_keyboard_int.h"
#include "ui/t_keyboard_pos.h"
#include "ui/t_view.h"

// The parts of the tour and its neighbours the script calls.
T_KEYBOARD_POS g_sPOS;
const char* const errorMessages[MAX_ERROR_CODES] = {};
void T_KEYBOARD_vSendResetMessages() {}
BOOLEAN T_KEYBOARD_bSendKeyForTour(U32, CURSOR_POSITION) { return TRUE; }
LAYER_ID T_VIEW_GetSelectableView(const char* pc) {
  return strcmp(pc, "SONAR") == 0 ? SONAR_VIEW_PRIORITY : UNKNOWN_VIEW;
}
void T_KEYBOARD_vPOSRestartTimer(U32) {}
BOOLEAN T_KEYBOARD_bLoadPhoto(const char*) { return FALSE; }
void T_KEYBOARD_vFreePhoto() { g_sPOS.bShowImage = FALSE; }
POINT T_KEYBOARD_sDefaultExitBoxAnchor() { return POINT{500, 20}; }
void U_CHART_GENERIC_vSetPOSMode(BOOLEAN) {}

namespace {

constexpr int STEPS = 48;

bool bTerminated(const char* pc, size_t n) { return strnlen(pc, n) < n; }

void vCheck(U32 u32Size) {
  const T_KEYBOARD_POS& s = g_sPOS;
  if (!bTerminated(s.aTextLine, sizeof s.aTextLine) || !bTerminated(s.curBalloon.title, sizeof s.curBalloon.title) ||
      !bTerminated(s.curBalloon.text, sizeof s.curBalloon.text))
    __builtin_trap();
  for (const CHAPTER_ITEM& c : s.chptStack) {
    if (!bTerminated(c.chapterName, sizeof c.chapterName)) __builtin_trap();
  }
  if (s.stackTop < -1 || s.stackTop >= POS_CHAPTERS || s.activeChapter < -1 || s.activeChapter > s.stackTop)
    __builtin_trap();
  if (s.u32CurOffset != 0 && s.u32CurOffset >= u32Size) __builtin_trap();
  const size_t n = strlen(s.curBalloon.text);
  if (n != 0 && s.curBalloon.text[n - 1] != '\r') __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  opt_nolog = TRUE;
  setenv("TOLVEX_HOST_ROOT", (FUZZ_sTempDir() + "/root").c_str(), 1);
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::vector<std::string_view> parts = FUZZ_vSplit(data, size, "\n%%\n", 2);
  const std::string sScript(parts[0]);
  g_sPOS.curBalloon = D_BALLOON{};
  T_KEYBOARD_vResetScriptState();
  g_sPOS.u32PreambleCount = 0;
  g_sPOS.pPOS_FileData = sScript.data();
  g_sPOS.POS_FileSize = static_cast<U32>(sScript.size());
  for (int i = 0; i < STEPS; ++i) {
    if (static_cast<size_t>(i) < parts[1].size() && (parts[1][i] & 1) != 0) (void)T_KEYBOARD_bEnterOfferedChapter();
    const ERROR_CODE eBefore = g_sPOS.scriptError;
    const U32 u32Offset = g_sPOS.u32CurOffset;
    T_KEYBOARD_vProcessPOSScript();
    vCheck(g_sPOS.POS_FileSize);
    // An error halts the script where it stands.
    if (eBefore != NO_ERROR && (g_sPOS.scriptError != eBefore || g_sPOS.u32CurOffset != u32Offset)) __builtin_trap();
  }
  g_sPOS.pPOS_FileData = nullptr;
  return 0;
}
