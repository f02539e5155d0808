// The store demonstration's script: reading its lines, the command words and
// their arguments, and what each command does. One valid line runs per step
// of the demonstration timer, in the keyboard task, under mutex 40 taken by
// the caller. A script looks like this ("//" starts a comment line):
//
//   CHAPTER MAIN
//   EXITMESSAGEBOX 600 20
//   VIEW SONAR
//   BALLOON 40 200 300 3 "Sonar" 120 180
//   [BULLET]Fish shown as arches
//   ENDBALLOON
//   WAIT 2.5
//   ENDCHAPTER
//
// The first argument stands at a fixed column, one separator after the
// keyword. Every copy out of the text is bounded by its buffer, and every
// search through the text ends after one pass, with a script error when what
// it looks for is not there.
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "chart/u_chart_generic.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_ui.h"
#include "platform/host/h_hostpath.h"
#include "platform/u_file.h"
#include "runtime/h_database.h"
#include "runtime/l_fs.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "runtime/l_utils.h"
#include "ui/t_keyboard_int.h"
#include "ui/t_keyboard_pos.h"
#include "ui/t_view.h"

namespace {

// Delays of the step, ms; a command that starts the timer itself says so.
constexpr U32 PREAMBLE_STEP_MS = 10000;
constexpr U32 LINE_STEP_MS = 100;
constexpr U32 SET_STEP_MS = 300;
constexpr U32 TIMER_STARTED = 0xFFFFFFFFu;

constexpr const char* PHOTO_FOLDERS[] = {"/mnt/mmc0/", "/mnt/mmc1/"};

struct COMMAND_WORD {
  const char* pcWord;
  POS_COMMAND eCommand;
};
constexpr COMMAND_WORD s_aCommands[] = {
    {"CHAPTER", CHAPTER},       {"ENDCHAPTER", END_CHAPTER},   {"VIEW", CHANGE_VIEW},
    {"KEY", CHANGE_KEY},        {"WAIT", WAIT},                {"BALLOON", BALLOON},
    {"ENDBALLOON", END_BALLOON}, {"NOBALLOON", NO_BALLOON},    {"MOREINFO", MORE_INFO},
    {"ENDMOREINFO", END_MORE_INFO}, {"SET", SET_DB_ITEM},      {"FENWATERON", FENWATERON},
    {"FENWATEROFF", FENWATEROFF}, {"PHOTO", PHOTO},            {"EXITMESSAGEBOX", EXIT_MESSAGE_BOX},
};

struct KEY_NAME {
  const char* pcName;
  U32 u32Key;
  CURSOR_POSITION eCursor;
};
constexpr KEY_NAME s_aKeyNames[] = {
    {"POWER", KEYMASK_POWER, CURSOR_ILLEGAL},
    {"VIEW", KEYMASK_VIEW, CURSOR_ILLEGAL},
    {"MENU", KEYMASK_MENU, CURSOR_ILLEGAL},
    {"EXIT", KEYMASK_EXIT, CURSOR_ILLEGAL},
    {"CURSOR_RIGHT", KEYMASK_CURSOR, CURSOR_EAST},
    {"CURSOR_LEFT", KEYMASK_CURSOR, CURSOR_WEST},
    {"CURSOR_DOWN", KEYMASK_CURSOR, CURSOR_SOUTH},
    {"CURSOR_UP", KEYMASK_CURSOR, CURSOR_NORTH},
    {"+", KEYMASK_ZOOM_IN, CURSOR_ILLEGAL},
    {"-", KEYMASK_ZOOM_OUT, CURSOR_ILLEGAL},
    {"MARK", KEYMASK_MARK, CURSOR_ILLEGAL},
    {"GOTO", KEYMASK_GOTO, CURSOR_ILLEGAL},
    {"INFO", KEYMASK_INFO, CURSOR_ILLEGAL},
    {"SOFT1", KEYMASK_SOFT_KEY_1, CURSOR_ILLEGAL},
    {"SOFT2", KEYMASK_SOFT_KEY_2, CURSOR_ILLEGAL},
    {"SOFT3", KEYMASK_SOFT_KEY_3, CURSOR_ILLEGAL},
};

bool bBlank(char c) { return c == ' ' || c == '\t'; }
bool bWhite(char c) { return bBlank(c) || c == '\r' || c == '\n' || c == '\v' || c == '\f'; }
char cUpper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

void vUpper(char* pc) {
  for (; *pc != '\0'; ++pc) *pc = cUpper(*pc);
}

// Copies at most nDest - 1 characters of the text and terminates the copy.
void vCopy(char* pcDest, size_t nDest, const char* pcSrc, size_t nSrc) {
  const size_t n = nSrc < nDest - 1 ? nSrc : nDest - 1;
  memcpy(pcDest, pcSrc, n);
  pcDest[n] = '\0';
}

// The argument column of a line: its end when the line is shorter.
const char* pcColumn(const char* pcLine, size_t nColumn) {
  const size_t n = strnlen(pcLine, POS_LINE_SIZE);
  return pcLine + (nColumn < n ? nColumn : n);
}

void vRedraw() { (void)L_SEMA_Signal(SEMA_VIEW_UPDATE); }

void vError(ERROR_CODE e) {
  if (g_sPOS.scriptError != NO_ERROR) return;
  g_sPOS.scriptError = e;
  log_me("store demonstration: script error %d \"%s\"", static_cast<int>(e), errorMessages[e]);
  vRedraw();
}

// The next valid line into pcLine, within one pass over the text.
bool bNextValidLine(char* pcLine, U32* pu32Offset) {
  for (U32 n = 0; n <= g_sPOS.POS_FileSize; ++n) {
    if (T_KEYBOARD_eGetScriptLine(pcLine, pu32Offset, nullptr) == VALID_LINE) return true;
  }
  return false;
}

// A decimal number after optional white space; FALSE when none stands there.
bool bNumber(const char** ppc, S32* ps32) {
  const char* pc = *ppc;
  while (bBlank(*pc)) ++pc;
  char* pcEnd = nullptr;
  const long l = strtol(pc, &pcEnd, 10);
  if (pcEnd == pc) return false;
  *ps32 = l < -100000 ? -100000 : (l > 100000 ? 100000 : static_cast<S32>(l));
  *ppc = pcEnd;
  return true;
}

// CHAPTER name: opens the main chapter; later CHAPTER lines (the script
// wrapped to its start) are passed over.
void vChapter(const char* pcLine) {
  char acName[POS_CHAPTER_NAME_SIZE];
  if (!T_KEYBOARD_bGetToken(acName, sizeof acName, pcColumn(pcLine, 8))) {
    vError(ERR_NO_CHAPTER);
    return;
  }
  if (g_sPOS.stackTop >= 0) return;
  vUpper(acName);
  g_sPOS.stackTop = g_sPOS.activeChapter = 0;
  CHAPTER_ITEM& c = g_sPOS.chptStack[0];
  vCopy(c.chapterName, sizeof c.chapterName, acName, strlen(acName));
  c.chapterStart = c.chapterResume = g_sPOS.u32CurOffset;
}

// ENDCHAPTER: back to the chapter below, or the main chapter from its top.
void vEndChapter() {
  if (g_sPOS.activeChapter > 0) {
    T_KEYBOARD_vSendResetMessages();
    --g_sPOS.activeChapter;
    g_sPOS.u32CurOffset = g_sPOS.chptStack[g_sPOS.activeChapter].chapterResume;
  } else if (g_sPOS.activeChapter == 0) {
    g_sPOS.u32CurOffset = g_sPOS.chptStack[0].chapterStart;
  }
}

void vView(const char* pcLine) {
  const char* pcName = pcColumn(pcLine, 5);
  if (*pcName == '\0') {
    vError(ERR_NO_VIEW);
    return;
  }
  char acName[POS_VIEW_NAME_SIZE];
  vCopy(acName, sizeof acName, pcName, strlen(pcName));
  vUpper(acName);
  const LAYER_ID eView = T_VIEW_GetSelectableView(acName);
  if (eView == UNKNOWN_VIEW) {
    vError(ERR_BAD_VIEW);
    return;
  }
  (void)H_DATABASE_bUpdateValueS32(KEY_CVEW, eView, P_NORMAL);
  vRedraw();
}

// WAIT seconds: whole tenths of the number, as 100 ms steps.
U32 u32Wait(const char* pcLine) {
  char acTime[POS_WAIT_SIZE];
  if (!T_KEYBOARD_bGetToken(acTime, sizeof acTime, pcColumn(pcLine, 5))) {
    vError(ERR_NO_WAIT);
    return LINE_STEP_MS;
  }
  U32 u32Tenths = 0;
  const char* pc = acTime;
  for (; *pc >= '0' && *pc <= '9'; ++pc) u32Tenths = u32Tenths * 10 + static_cast<U32>(*pc - '0');
  u32Tenths *= 10;
  if (*pc == '.' && pc[1] >= '0' && pc[1] <= '9') u32Tenths += static_cast<U32>(pc[1] - '0');
  T_KEYBOARD_vPOSRestartTimer(u32Tenths * 100);
  return TIMER_STARTED;
}

// The text lines of a balloon, up to its ENDBALLOON: each followed by LF,
// the whole ended by CR.
bool bBalloonText(char* pcText) {
  // Room is kept for the end mark and the terminator.
  constexpr size_t LIMIT = POS_TEXT_SIZE - 2;
  size_t n = 0;
  char acLine[POS_LINE_SIZE];
  for (U32 u = 0; u <= g_sPOS.POS_FileSize; ++u) {
    if (T_KEYBOARD_eGetScriptLine(acLine, nullptr, nullptr) != VALID_LINE) continue;
    if (T_KEYBOARD_eGetCommand(acLine) == END_BALLOON) {
      pcText[n] = '\r';
      pcText[n + 1] = '\0';
      return true;
    }
    const size_t nLine = strlen(acLine);
    const size_t nTake = nLine < LIMIT - n ? nLine : LIMIT - n;
    memcpy(pcText + n, acLine, nTake);
    n += nTake;
    if (n < LIMIT) pcText[n++] = '\n';
  }
  return false;
}

void vBalloon(const char* pcLine) {
  const char* pc = pcColumn(pcLine, 8);
  if (*pc == '\0') {
    vError(ERR_NO_BALLOON);
    return;
  }
  D_BALLOON b{};
  S32 as32[4];
  for (S32& s : as32) {
    if (!bNumber(&pc, &s)) {
      vError(ERR_BALLOON_PARAMETERS);
      return;
    }
  }
  const char* pcOpen = strchr(pc, '"');
  if (pcOpen == nullptr) {
    vError(ERR_BALLOON_PARAMETERS);
    return;
  }
  const char* pcClose = strchr(pcOpen + 1, '"');
  const char* pcTitleEnd = pcClose != nullptr ? pcClose : pcOpen + strlen(pcOpen);
  vCopy(b.title, sizeof b.title, pcOpen + 1, static_cast<size_t>(pcTitleEnd - pcOpen - 1));
  b.llAnchor = POINT{as32[0], as32[1]};
  b.widthPixels = static_cast<U32>(as32[2] < 0 ? 0 : (as32[2] > G_SCREEN_WIDTH ? G_SCREEN_WIDTH : as32[2]));
  b.heightLines = static_cast<U8>(as32[3] < 0 ? 0 : (as32[3] > 255 ? 255 : as32[3]));
  b.pointerAnchor = POINT{-1, -1};
  if (pcClose != nullptr) {
    const char* pcRest = pcClose + 1;
    S32 s32X = -1, s32Y = -1;
    if (bNumber(&pcRest, &s32X) && bNumber(&pcRest, &s32Y)) b.pointerAnchor = POINT{s32X, s32Y};
  }
  if (!bBalloonText(b.text)) {
    vError(ERR_NO_BALLOON_END);
    return;
  }
  BOOLEAN bVisible = FALSE;
  if (!H_DATABASE_bFetchBoolean(KEY_SDBV, &bVisible)) bVisible = FALSE;
  b.bActive = bVisible;
  b.bMoreInfo = g_sPOS.curBalloon.bMoreInfo;
  g_sPOS.curBalloon = b;
  vRedraw();
}

// Searches the script from its start for CHAPTER name; the offset of the
// line after it. FALSE when the pass ends without it.
bool bFindChapter(const char* pcName, U32* pu32Start) {
  char acLine[POS_LINE_SIZE];
  U32 u32Zero = 0;
  U32* pGoto = &u32Zero;
  for (U32 u = 0; u <= g_sPOS.POS_FileSize; ++u) {
    const SCRIPT_LINE e = T_KEYBOARD_eGetScriptLine(acLine, nullptr, pGoto);
    pGoto = nullptr;
    if (e == VALID_LINE && T_KEYBOARD_eGetCommand(acLine) == CHAPTER) {
      char acName[POS_CHAPTER_NAME_SIZE];
      if (T_KEYBOARD_bGetToken(acName, sizeof acName, pcColumn(acLine, 8))) {
        vUpper(acName);
        if (strcmp(acName, pcName) == 0) {
          *pu32Start = g_sPOS.u32CurOffset;
          return true;
        }
      }
    }
    if (g_sPOS.u32CurOffset == 0) return false;
  }
  return false;
}

// MOREINFO name: offers the chapter of that name until the block's
// ENDMOREINFO; cursor right enters it, and its ENDCHAPTER comes back to the
// line after the block.
void vMoreInfo(const char* pcLine) {
  char acName[POS_CHAPTER_NAME_SIZE];
  if (!T_KEYBOARD_bGetToken(acName, sizeof acName, pcColumn(pcLine, 9))) {
    vError(ERR_NO_CHAPTER);
    return;
  }
  vUpper(acName);
  // Without a chapter to come back to, the block's lines run as they stand.
  if (g_sPOS.stackTop < 0) return;
  if (strcmp(acName, g_sPOS.chptStack[g_sPOS.stackTop].chapterName) == 0) return;
  // A chapter entered and left earlier stays offered only by its own block.
  g_sPOS.stackTop = g_sPOS.activeChapter;
  if (g_sPOS.stackTop + 1 >= POS_CHAPTERS) {
    vError(ERR_TOO_MANY_CHAPTERS);
    return;
  }
  const U32 u32Block = g_sPOS.u32CurOffset;
  char acLine[POS_LINE_SIZE];
  bool bEnd = false;
  for (U32 u = 0; u <= g_sPOS.POS_FileSize && !bEnd; ++u) {
    bEnd = T_KEYBOARD_eGetScriptLine(acLine, nullptr, nullptr) == VALID_LINE &&
           T_KEYBOARD_eGetCommand(acLine) == END_MORE_INFO;
  }
  U32 u32Resume = 0;
  if (!bEnd || !bNextValidLine(acLine, &u32Resume)) {
    vError(ERR_NO_MOREINFO_END);
    return;
  }
  U32 u32Start = 0;
  if (!bFindChapter(acName, &u32Start)) {
    vError(ERR_CHAPTER_NOT_FOUND);
    return;
  }
  g_sPOS.chptStack[g_sPOS.stackTop].chapterResume = u32Resume;
  CHAPTER_ITEM& c = g_sPOS.chptStack[++g_sPOS.stackTop];
  vCopy(c.chapterName, sizeof c.chapterName, acName, strlen(acName));
  c.chapterStart = c.chapterResume = u32Start;
  g_sPOS.u32CurOffset = u32Block;
  g_sPOS.curBalloon.bMoreInfo = TRUE;
}

void vEndMoreInfo() {
  if (g_sPOS.activeChapter != g_sPOS.stackTop) {
    --g_sPOS.stackTop;
    g_sPOS.curBalloon.bMoreInfo = FALSE;
  }
  vRedraw();
}

// Keys that a script may not write: mailbox publications (T keys and
// mailbox entries) and entries that hold a pointer.
bool bSettable(FOURCHARID id) {
  if (H_DATABASE_cFirstChar(id) == 'T') return false;
  DB_DATA_TYPE d;
  BOOLEAN bValid = FALSE;
  DB_ATTRIBUTES a;
  if (!H_DATABASE_bFetch(id, &d, &bValid, &a)) return true;
  return a.DataType != D_MAILBOX && a.DataType != D_POINTER && H_DATABASE_DataType(a.DataType) != DF_VOID_POINTER &&
         d.RawData <= 0xFFFFFFFFu;
}

void vSet(const char* pcLine) {
  char acKey[POS_LINE_SIZE];
  if (!T_KEYBOARD_bGetToken(acKey, sizeof acKey, pcColumn(pcLine, 4)) || strlen(acKey) < 4) {
    vError(ERR_NO_FCID);
    return;
  }
  char acValue[POS_LINE_SIZE];
  if (!T_KEYBOARD_bGetToken(acValue, sizeof acValue, pcColumn(pcLine, 9)) || acValue[0] == '\0') {
    vError(ERR_NO_FCID_DATA);
    return;
  }
  const FOURCHARID id = H_DATABASE_fcidFromText(acKey);
  const unsigned long ul = strtoul(acValue, nullptr, 0);
  const U32 u32Value = ul > 0xFFFFFFFFul ? 0xFFFFFFFFu : static_cast<U32>(ul);
  if (!bSettable(id)) {
    log_me("store demonstration: SET %.4s refused, the entry is not a plain value", acKey);
    return;
  }
  (void)H_DATABASE_bUpdateValueU32(id, u32Value, P_NORMAL);
}

// The first of the three places that holds the photo, as a real path.
bool bFindPhoto(const char* pcName, char* pcPath, size_t nPath) {
  char acBoard[POS_PHOTO_PATH_SIZE];
  for (const char* pcFolder : PHOTO_FOLDERS) {
    if (snprintf(acBoard, sizeof acBoard, "%s%s", pcFolder, pcName) >= static_cast<int>(sizeof acBoard)) continue;
    if (H_HOSTPATH_pcResolve(acBoard, pcPath, nPath) == nullptr) continue;
    if (FS_FILE* pf = U_FILE_pOpen(pcPath, "rb")) {
      (void)LS_fclose(pf);
      return true;
    }
  }
  if (snprintf(pcPath, nPath, "%s/posphoto/%s", L_UTILS_cpGetPathnamePtr(), pcName) >= static_cast<int>(nPath))
    return false;
  if (FS_FILE* pf = U_FILE_pOpen(pcPath, "rb")) {
    (void)LS_fclose(pf);
    return true;
  }
  return false;
}

void vPhoto(const char* pcLine) {
  char acName[POS_PHOTO_NAME_SIZE];
  if (!T_KEYBOARD_bGetToken(acName, sizeof acName, pcColumn(pcLine, 6)) || acName[0] == '\0') {
    T_KEYBOARD_vFreePhoto();
    vError(ERR_NO_NAME);
    return;
  }
  vUpper(acName);
  if (strcmp(acName, "OFF") == 0) {
    T_KEYBOARD_vFreePhoto();
    vRedraw();
    return;
  }
  char acPath[FS_NAME_SIZE];
  if (!bFindPhoto(acName, acPath, sizeof acPath)) {
    vError(ERR_NO_PHOTO);
    return;
  }
  if (T_KEYBOARD_bLoadPhoto(acPath) && g_sPOS.pPhotoImage != nullptr) g_sPOS.bShowImage = TRUE;
  vRedraw();
}

void vExitMessageBox(const char* pcLine) {
  const char* pc = pcColumn(pcLine, 15);
  S32 s32X = 0, s32Y = 0;
  if (bNumber(&pc, &s32X) && bNumber(&pc, &s32Y)) {
    g_sPOS.exitBoxAnchor = POINT{s32X, s32Y};
  } else {
    g_sPOS.exitBoxAnchor = T_KEYBOARD_sDefaultExitBoxAnchor();
  }
  vRedraw();
}

// Carries out one valid line; the delay to restart the timer with.
U32 u32RunLine(const char* pcLine) {
  switch (T_KEYBOARD_eGetCommand(pcLine)) {
    case CHAPTER:
      vChapter(pcLine);
      break;
    case END_CHAPTER:
      vEndChapter();
      break;
    case CHANGE_VIEW:
      vView(pcLine);
      break;
    case CHANGE_KEY:
      T_KEYBOARD_vHandlePOSKeyChange(pcLine);
      break;
    case WAIT:
      return u32Wait(pcLine);
    case BALLOON:
      vBalloon(pcLine);
      break;
    case NO_BALLOON:
      g_sPOS.curBalloon.bActive = FALSE;
      vRedraw();
      break;
    case MORE_INFO:
      vMoreInfo(pcLine);
      break;
    case END_MORE_INFO:
      vEndMoreInfo();
      break;
    case SET_DB_ITEM:
      vSet(pcLine);
      return SET_STEP_MS;
    case FENWATERON:
      U_CHART_GENERIC_vSetPOSMode(TRUE);
      break;
    case FENWATEROFF:
      U_CHART_GENERIC_vSetPOSMode(FALSE);
      break;
    case PHOTO:
      vPhoto(pcLine);
      break;
    case EXIT_MESSAGE_BOX:
      vExitMessageBox(pcLine);
      break;
    case END_BALLOON:
    case BAD_COMMAND:
      break;
  }
  return LINE_STEP_MS;
}

}  // namespace

SCRIPT_LINE T_KEYBOARD_eGetScriptLine(char* scriptLine, U32* lineOffset, U32* gotoOffset) {
  const char* pcText = g_sPOS.pPOS_FileData;
  const U32 u32Size = pcText != nullptr ? g_sPOS.POS_FileSize : 0;
  if (gotoOffset != nullptr) g_sPOS.u32CurOffset = *gotoOffset;
  U32 i = g_sPOS.u32CurOffset;
  scriptLine[0] = '\0';
  while (i < u32Size && bWhite(pcText[i])) ++i;
  SCRIPT_LINE eLine = VALID_LINE;
  if (i + 1 < u32Size && pcText[i] == '/' && pcText[i + 1] == '/') {
    while (i < u32Size && pcText[i] != '\n') ++i;
    if (i < u32Size) ++i;
    if (i < u32Size && pcText[i] == '\r') ++i;
    eLine = COMMENT_LINE;
  } else {
    const U32 u32Start = i;
    while (i < u32Size && pcText[i] != '\r' && pcText[i] != '\n') ++i;
    vCopy(scriptLine, POS_LINE_SIZE, pcText + u32Start, i - u32Start);
    while (i < u32Size && (pcText[i] == '\r' || pcText[i] == '\n')) ++i;
    if (lineOffset != nullptr) *lineOffset = u32Start;
    size_t n = strlen(scriptLine);
    while (n > 0 && bWhite(scriptLine[n - 1])) scriptLine[--n] = '\0';
  }
  g_sPOS.u32CurOffset = i >= u32Size ? 0 : i;
  return eLine;
}

POS_COMMAND T_KEYBOARD_eGetCommand(const char* scriptLine) {
  size_t n = 0;
  while (scriptLine[n] != '\0' && !bBlank(scriptLine[n])) ++n;
  if (n >= POS_COMMAND_SIZE) return BAD_COMMAND;
  char acWord[POS_COMMAND_SIZE];
  vCopy(acWord, sizeof acWord, scriptLine, n);
  vUpper(acWord);
  for (const COMMAND_WORD& c : s_aCommands) {
    if (strcmp(acWord, c.pcWord) == 0) return c.eCommand;
  }
  return BAD_COMMAND;
}

BOOLEAN T_KEYBOARD_bGetToken(char* token, size_t nToken, const char* stringStart) {
  token[0] = '\0';
  if (*stringStart == '\0') return FALSE;
  size_t n = 0;
  while (stringStart[n] != '\0' && !bBlank(stringStart[n])) ++n;
  vCopy(token, nToken, stringStart, n);
  return TRUE;
}

void T_KEYBOARD_vHandlePOSKeyChange(const char* scriptLine) {
  char acName[POS_LINE_SIZE];
  if (!T_KEYBOARD_bGetToken(acName, sizeof acName, pcColumn(scriptLine, 4))) {
    vError(ERR_NO_KEY);
    return;
  }
  vUpper(acName);
  for (const KEY_NAME& k : s_aKeyNames) {
    if (strcmp(acName, k.pcName) == 0) {
      (void)T_KEYBOARD_bSendKeyForTour(k.u32Key, k.eCursor);
      return;
    }
  }
  vError(ERR_BAD_KEY);
}

void T_KEYBOARD_vProcessPOSScript() {
  T_KEYBOARD_POS& s = g_sPOS;
  if (s.u32PreambleCount != 0) {
    --s.u32PreambleCount;
    if (s.u32PreambleCount != 0) {
      T_KEYBOARD_vHandlePOSKeyChange("key VIEW");
      T_KEYBOARD_vPOSRestartTimer(PREAMBLE_STEP_MS);
      return;
    }
    BOOLEAN bVisible = FALSE;
    if (H_DATABASE_bFetchBoolean(KEY_SDBV, &bVisible) && bVisible) {
      (void)H_DATABASE_bUpdateEverythingBoolean(KEY_CDSM, TRUE, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
    }
  }
  if (s.scriptError != NO_ERROR) return;
  U32 u32Offset = 0;
  if (!bNextValidLine(s.aTextLine, &u32Offset)) {
    vError(ERR_NO_COMMAND);
    return;
  }
  const U32 u32Delay = u32RunLine(s.aTextLine);
  if (u32Delay != TIMER_STARTED) T_KEYBOARD_vPOSRestartTimer(u32Delay);
}

BOOLEAN T_KEYBOARD_bEnterOfferedChapter() {
  T_KEYBOARD_POS& s = g_sPOS;
  if (!s.curBalloon.bMoreInfo) return FALSE;
  if (s.activeChapter < s.stackTop) {
    T_KEYBOARD_vSendResetMessages();
    ++s.activeChapter;
    s.u32CurOffset = s.chptStack[s.activeChapter].chapterStart;
  }
  return TRUE;
}

void T_KEYBOARD_vResetScriptState() {
  g_sPOS.scriptError = NO_ERROR;
  g_sPOS.u32CurOffset = 0;
  g_sPOS.curBalloon.bActive = FALSE;
  g_sPOS.curBalloon.bMoreInfo = FALSE;
  g_sPOS.stackTop = g_sPOS.activeChapter = -1;
}
