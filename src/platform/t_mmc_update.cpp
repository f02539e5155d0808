// Software update from a card, run in the card task's card check.
//
// An image is any plain file of the card's top folder named *.BIN; its last
// 512 bytes are the trailer (t_mmc_update_trailer), which names the models
// it is for and its version.
//
// Questions: the card task takes every key but POWER, puts the question on
// the card message layer and waits on its own mailbox semaphore, handling
// only keys, capture requests and shutdown until the user answered; the
// system state is STATE_UPDATING_CODE meanwhile. On the final yes the image's
// path goes to /tmp/up_fname.txt, read back to be sure, before anything is
// changed: a unit that cannot name the image keeps running as it was. Then
// the factory defaults are restored (SSRD tells the next start), the progress
// screen is shown, the tasks are stopped in order (the settings-file task
// last) and the process ends with 20 + slot.
//
// The question's text and state are shared with the view task's draw
// functions under s_lock.
#include "platform/t_mmc_update.h"

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "generated/g_cmd_id.h"
#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/phrases/g_phrases_t_mmc_update_phrases.h"
#include "generated/keys/g_keys_nav.h"
#include "runtime/language.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_ui.h"
#include "nav/t_nav_alarm.h"
#include "platform/host/h_hostpath.h"
#include "platform/t_mmc.h"
#include "platform/t_mmc_message.h"
#include "platform/u_file.h"
#include "platform/u_shutdown.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_fs.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/system_state.h"
#include "runtime/version.h"
#include "ui/g_box.h"
#include "ui/g_fonts.h"
#include "ui/g_icon.h"
#include "ui/g_line.h"
#include "ui/g_string.h"
#include "ui/t_keyboard.h"
#include "ui/t_view_capture.h"
#include "ui/u_dialog.h"
#include "ui/u_keyboard.h"
#include "ui/u_menu_arrow.h"

namespace {

constexpr FOURCHARID s_afcidKeepRunning[] = {KEY_TMMC, KEY_TVUE, KEY_TDSP, 0};

constexpr const char* NO_UPDATE_TEXT =
    "Current software version #.###, MMC/SD card version #.###. No update required.";
constexpr const char* FIRST_QUESTION_TEXT =
    "Replacing the software on this unit will restore the factory defaults.  Losing power during this process may "
    "corrupt the unit and require shipment to Corvane Service which is not covered under the warranty.  Replace "
    "software version #.### with version #.### from MMC/SD card?";
constexpr const char* OLDER_QUESTION_TEXT = "Abort replacing Software version #.### with older version #.###";
constexpr const char* SECOND_QUESTION_TEXT = "Abort software update to version #.###";
constexpr const char* PROGRESS_TEXT = "Updating software to version #.###. Do not interrupt this operation!";
constexpr const char* NOT_NAMED_TEXT = "Software update stopped: the software image could not be handed over.";
constexpr const char* PLACEHOLDER = "#.###";

constexpr U32 ALL_KEYS = 0xFFFF;
constexpr U32 STARTING_PAUSE_MS = 1000;
constexpr size_t VERSION_TEXT_SIZE = 16;

// Drawing of the question and the progress screen.
constexpr S32 QUESTION_MARGIN = 348;
constexpr S32 QUESTION_LINE = 24;
constexpr S32 QUESTION_EXTRA_HEIGHT = 78;
constexpr S32 QUESTION_RULE = 36;
constexpr U32 COLOR_QUESTION_OUTLINE = 67;
constexpr U32 COLOR_QUESTION_FILL = 71;
constexpr U32 COLOR_SECOND_QUESTION_FILL = 36;
constexpr U32 COLOR_PROGRESS_A = 37;
constexpr U32 COLOR_PROGRESS_B = 36;
constexpr U64 PROGRESS_SWITCH_MS = 5000;
constexpr U32 QUESTION_MAX_LINES = 15;

std::mutex s_lock;
REFLASH_STATUS s_eReflashState = REFLASH_ABORT;
U32 s_u32NewVersion = 0;
char s_acMessage[T_MMC_REFLASH_TEXT_SIZE];
U64 s_u64ProgressStart = 0;
std::atomic<void (*)(int)> s_pfExit{nullptr};

void vSetState(REFLASH_STATUS e) {
  std::lock_guard<std::mutex> g(s_lock);
  s_eReflashState = e;
}
void vSetText(const char* pcText) {
  std::lock_guard<std::mutex> g(s_lock);
  snprintf(s_acMessage, sizeof s_acMessage, "%s", pcText);
}

void vRedraw() { (void)L_SEMA_Signal(SEMA_VIEW_UPDATE); }

COLOR colour(U32 u32Entry) { return COLOR_colEntry(u32Entry); }

void vSetSystemState(S32 s32State) { (void)H_DATABASE_bUpdateValueU32(KEY_CCST, static_cast<U32>(s32State), P_NORMAL); }

// The image's trailer; false when the file cannot give 512 bytes.
bool bReadTrailer(const char* pcPath, U8* pu8Trailer) {
  FS_FILE* pf = U_FILE_pOpen(pcPath, "rb");
  if (pf == nullptr) return false;
  const bool bOk = fseek(pf, -static_cast<long>(T_MMC_TRAILER_BYTES), SEEK_END) == 0 &&
                   fread(pu8Trailer, 1, T_MMC_TRAILER_BYTES, pf) == T_MMC_TRAILER_BYTES;
  (void)LS_fclose(pf);
  return bOk;
}

// The question's wait: drains the mailbox, then sleeps on its semaphore, until
// the answer changes the state.
void vWaitWhile(REFLASH_STATUS eWaiting) {
  for (;;) {
    while (auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(M_MMC))) T_MMC_vReflashMessage(pMsg);
    if (T_MMC_eReflashState() != eWaiting) return;
    if (L_SEMA_Wait(SEMA_MBOX_MMC) < 0) L_TASK_vExitIfTerminated();
  }
}

void vShowQuestion(const char* pcText, REFLASH_STATUS eState) {
  vSetText(pcText);
  vSetState(eState);
  vRedraw();
}

// Takes the question down and gives the keys back.
void vEndQuestion() {
  (void)U_VIEW_bUnRegisterLayer(MMC_MESSAGE_LAYER);
  (void)U_KEYBOARD_bUnregisterKeys(M_MMC, T_MMC_REFLASH_KEYS);
  vRedraw();
}

// Writes the image's path as the whole of /tmp/up_fname.txt and reads it
// back; false, with the reason on the error stream, when it is not there whole.
bool bNameImage(const char* pcImage) {
  char acFile[FS_NAME_SIZE];
  if (H_HOSTPATH_pcResolve(T_MMC_UPDATE_NAME_FILE, acFile, sizeof acFile) == nullptr) return false;
  (void)H_HOSTPATH_bMakeParentFolders(T_MMC_UPDATE_NAME_FILE);
  FILE* pf = fopen(acFile, "w");
  if (pf == nullptr) {
    fprintf(stderr, "fopen failed: %s\n", strerror(errno));
    return false;
  }
  bool bOk = true;
  if (fprintf(pf, "%s", pcImage) < 0) {
    fprintf(stderr, "fprintf failed: %s\n", strerror(errno));
    bOk = false;
  }
  if (fflush(pf) != 0) {
    fprintf(stderr, "fflush failed: %s\n", strerror(errno));
    bOk = false;
  }
  if (fclose(pf) != 0) {
    fprintf(stderr, "fclose failed: %s\n", strerror(errno));
    bOk = false;
  }
  char acBack[FS_NAME_SIZE + 1] = {};
  if (bOk && (pf = fopen(acFile, "r")) != nullptr) {
    const size_t n = fread(acBack, 1, sizeof acBack - 1, pf);
    (void)fclose(pf);
    bOk = n == strlen(pcImage) && memcmp(acBack, pcImage, n) == 0;
  } else {
    bOk = false;
  }
  if (!bOk) (void)remove(acFile);
  return bOk;
}

// The final yes: hands the image to the launcher and ends the process.
// Returns only when the image could not be named (nothing was changed) or
// the test's exit hook returned.
void vStartUpdate(U32 u32Slot, const char* pcImage, const char* pcNew) {
  if (!bNameImage(pcImage)) {
    log_me("software update from %s stopped: %s not written", pcImage, T_MMC_UPDATE_NAME_FILE);
    T_NAV_ALARM_vSetNavUIRawNote(NOT_NAMED_TEXT);
    return;
  }
  (void)H_DATABASE_bUpdateValueBoolean(KEY_SSRD, TRUE, P_NORMAL);
  T_KEYBOARD_vRestoreFactoryDefaults();
  char acText[T_MMC_REFLASH_TEXT_SIZE];
  T_MMC_vFillVersions(PROGRESS_TEXT, pcNew, nullptr, acText, sizeof acText);
  {
    std::lock_guard<std::mutex> g(s_lock);
    s_u64ProgressStart = L_CLOCK_qwGetTimeInMillis();
  }
  vShowQuestion(acText, REFLASH_STARTING);
  (void)U_KEYBOARD_bRegisterKeys(M_MMC, ALL_KEYS, KEY_DOWN, FALSE, FALSE, CURSOR_4, REGISTER_REFLASH);
  (void)H_DATABASE_bUpdateValueBoolean(KEY_CMMC, TRUE, P_HIGHEST);
  (void)U_VIEW_bRegisterLayer(T_MMC_vDrawReflashProgressScreen, MMC_FULL_SCREEN, USED_BY_NONE, 0, KEY_CMMC, TRUE,
                              nullptr, nullptr, nullptr);
  (void)H_DATABASE_bUpdateValueU32(KEY_CVEW, MMC_FULL_SCREEN, P_HIGHEST);
  vRedraw();
  vRedraw();
  T_MMC_vSleep(STARTING_PAUSE_MS);
  log_me("software update from %s: stopping the tasks", pcImage);
  U_SHUTDOWN_vShutdown(s_afcidKeepRunning);
  void (*pfExit)(int) = s_pfExit.load();
  const int nStatus = T_MMC_UPDATE_EXIT_BASE + static_cast<int>(u32Slot);
  if (pfExit == nullptr) lm_exit(__FILE__, __LINE__, nStatus);
  pfExit(nStatus);
}

// One image of the card: the questions, and the update when both are answered.
// False when the card's other images are not to be offered: the user said yes
// to this one.
bool bOfferImage(U32 u32Slot, const char* pcImage, U32 u32Current, U32 u32New) {
  char acCurrent[VERSION_TEXT_SIZE], acNew[VERSION_TEXT_SIZE], acText[T_MMC_REFLASH_TEXT_SIZE];
  T_MMC_vVersionText(u32Current, acCurrent, sizeof acCurrent);
  T_MMC_vVersionText(u32New, acNew, sizeof acNew);
  if (u32New == u32Current) {
    T_MMC_vFillVersions(NO_UPDATE_TEXT, acCurrent, acNew, acText, sizeof acText);
    T_NAV_ALARM_vSetNavUIRawNote(acText);
    return true;
  }
  {
    std::lock_guard<std::mutex> g(s_lock);
    s_u32NewVersion = u32New;
  }
  U32 u32Saved = 0;
  BOOLEAN bValid = FALSE;
  const bool bSaved = H_DATABASE_bFetchU32(KEY_CCST, &u32Saved, &bValid) && bValid;
  vSetSystemState(STATE_UPDATING_CODE);
  (void)U_KEYBOARD_bRegisterKeys(M_MMC, T_MMC_REFLASH_KEYS, KEY_DOWN, FALSE, FALSE, CURSOR_4, REGISTER_REFLASH);
  // The question takes the card message layer's place.
  T_MMC_vRemoveMessage();
  (void)U_VIEW_bRegisterLayer(T_MMC_vDrawConfirmMessage, MMC_MESSAGE_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr,
                              nullptr, nullptr);
  T_MMC_vFillVersions(FIRST_QUESTION_TEXT, acCurrent, acNew, acText, sizeof acText);
  vShowQuestion(acText, REFLASH_WAIT_FOR_FIRST_ACKNOWLEDGE);
  vWaitWhile(REFLASH_WAIT_FOR_FIRST_ACKNOWLEDGE);

  if (T_MMC_eReflashState() == REFLASH_WAIT_FOR_SECOND_ACKNOWLEDGE) {
    if (u32New < u32Current) T_MMC_vFillVersions(OLDER_QUESTION_TEXT, acCurrent, acNew, acText, sizeof acText);
    else T_MMC_vFillVersions(SECOND_QUESTION_TEXT, acNew, nullptr, acText, sizeof acText);
    vShowQuestion(acText, REFLASH_WAIT_FOR_SECOND_ACKNOWLEDGE);
    vWaitWhile(REFLASH_WAIT_FOR_SECOND_ACKNOWLEDGE);
  }
  vSetSystemState(T_MMC_s32SavedSystemState());
  vEndQuestion();
  const bool bGoOn = T_MMC_eReflashState() != REFLASH_PROCEED;
  if (!bGoOn) vStartUpdate(u32Slot, pcImage, acNew);
  if (bSaved) vSetSystemState(static_cast<S32>(u32Saved));
  vSetState(REFLASH_ABORT);
  return bGoOn;
}

// Copies a line of the split text, cut to the buffer.
void vLineText(const LINEOFTEXT& line, char* pc, size_t n) {
  const size_t k = line.u8NumberOfCharsInLine < n - 1 ? line.u8NumberOfCharsInLine : n - 1;
  memcpy(pc, line.pcStartOfText, k);
  pc[k] = '\0';
}

}  // namespace

void T_MMC_vVersionText(U32 u32Version, char* pcText, size_t nText) {
  if (pcText == nullptr || nText == 0) return;
  snprintf(pcText, nText, "%1u.%03u", static_cast<unsigned>(u32Version / 1000), static_cast<unsigned>(u32Version % 1000));
}

void T_MMC_vFillVersions(const char* pcTemplate, const char* pcFirst, const char* pcSecond, char* pcOut, size_t nOut) {
  if (pcOut == nullptr || nOut == 0) return;
  pcOut[0] = '\0';
  if (pcTemplate == nullptr) return;
  const char* apcVersions[] = {pcFirst, pcSecond};
  size_t nDone = 0, nUsed = 0;
  const size_t nPlace = strlen(PLACEHOLDER);
  for (const char* pc = pcTemplate; *pc != '\0' && nDone + 1 < nOut;) {
    const char* pcWith = nUsed < 2 && strncmp(pc, PLACEHOLDER, nPlace) == 0 ? apcVersions[nUsed] : nullptr;
    if (nUsed < 2 && strncmp(pc, PLACEHOLDER, nPlace) == 0) ++nUsed;
    if (pcWith != nullptr) {
      const int n = snprintf(pcOut + nDone, nOut - nDone, "%s", pcWith);
      nDone += n > 0 ? static_cast<size_t>(n) : 0;
      if (nDone >= nOut) nDone = nOut - 1;
      pc += nPlace;
    } else {
      pcOut[nDone++] = *pc++;
    }
  }
  pcOut[nDone] = '\0';
}

REFLASH_STATUS T_MMC_eReflashState() {
  std::lock_guard<std::mutex> g(s_lock);
  return s_eReflashState;
}

void T_MMC_vReflashText(char* pcText, size_t nText) {
  if (pcText == nullptr || nText == 0) return;
  std::lock_guard<std::mutex> g(s_lock);
  snprintf(pcText, nText, "%s", s_acMessage);
}

void T_MMC_vReflashMessage(GENERIC_MESSAGE* pMsg) {
  if (pMsg == nullptr) return;
  const REFLASH_STATUS eState = T_MMC_eReflashState();
  const bool bAsking = eState == REFLASH_WAIT_FOR_FIRST_ACKNOWLEDGE || eState == REFLASH_WAIT_FOR_SECOND_ACKNOWLEDGE;
  const bool bFirst = eState == REFLASH_WAIT_FOR_FIRST_ACKNOWLEDGE;
  switch (pMsg->Cmd) {
    case CMD_ID_KEY_CHANGE: {
      const auto* pKey = reinterpret_cast<const MSG_KEY_CHANGE*>(pMsg);
      REFLASH_STATUS eNext = eState;
      if (bAsking && pKey->key == KEYMASK_EXIT) eNext = REFLASH_ABORT;
      else if (bAsking && pKey->key == KEYMASK_CURSOR && pKey->cursor == CURSOR_EAST) {
        eNext = bFirst ? REFLASH_WAIT_FOR_SECOND_ACKNOWLEDGE : REFLASH_ABORT;
      } else if (bAsking && pKey->key == KEYMASK_CURSOR && pKey->cursor == CURSOR_WEST) {
        eNext = bFirst ? REFLASH_ABORT : REFLASH_PROCEED;
      }
      (void)L_SEMA_Signal(eNext != eState ? SEMA_KEYCLICK_GOOD : SEMA_KEYCLICK_BAD);
      vSetState(eNext);
      break;
    }
    case CMD_ID_SCREEN_DUMP:
      // No capture now; the view task gets its frozen frame back.
      (void)L_SEMA_Signal(SEMA_KEYCLICK_BAD);
      T_VIEW_vSnapshotSaveComplete();
      (void)L_SEMA_Signal(SEMA_VIEW_RELEASE_BITMAP);
      break;
    case CMD_ID_SHUTDOWN:
      vSetState(REFLASH_ABORT);
      T_MMC_vShutdownCards();
      break;
    default:
      break;
  }
  T_MMC_vDropMessage(pMsg);
}

void T_MMC_vDrawConfirmMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION*) {
  if (pBitmap == nullptr) return;
  char acText[T_MMC_REFLASH_TEXT_SIZE];
  REFLASH_STATUS eState;
  {
    std::lock_guard<std::mutex> g(s_lock);
    memcpy(acText, s_acMessage, sizeof acText);
    eState = s_eReflashState;
  }
  if (eState != REFLASH_WAIT_FOR_FIRST_ACKNOWLEDGE && eState != REFLASH_WAIT_FOR_SECOND_ACKNOWLEDGE) return;
  const FONT_DEF* pFont = std_16x17_font_def_ptr.load();
  const S32 W = pBitmap->pixels_wide, H = pBitmap->pixels_high;
  LINEOFTEXT asLines[U_DIALOG_MAX_LINES]{};
  const S32 s32TextWidth = W - QUESTION_MARGIN > 1 ? W - QUESTION_MARGIN : 1;
  U16 nLines = U_DIALOG_u16ExtractTextIntoLines(acText, asLines, pFont, static_cast<U16>(s32TextWidth));
  if (nLines > QUESTION_MAX_LINES) nLines = QUESTION_MAX_LINES;
  S32 s32Longest = 0;
  for (U16 i = 0; i < nLines; ++i) s32Longest = asLines[i].u16WidthOfLine > s32Longest ? asLines[i].u16WidthOfLine : s32Longest;
  const char* pcTitle = "Confirm:";
  const S32 s32Icon = static_cast<S32>(G_ICON_u32GetWidth(&confirm_icon));
  const S32 s32Title = static_cast<S32>(G_STRING_u32GetWidth(pFont, pcTitle)) + 2 * s32Icon;
  const S32 w = (s32Longest + 4 > s32Title ? s32Longest + 4 : s32Title) + 16;
  const S32 h = QUESTION_LINE * nLines + QUESTION_EXTRA_HEIGHT;
  const POINT a0{(W - w) / 2, (H - h) / 2};
  const POINT a1{a0.x + 1, a0.y + 1}, a2{a0.x + 2, a0.y + 2};
  const COLOR outline = colour(COLOR_QUESTION_OUTLINE);
  const U32 u32Fill = eState == REFLASH_WAIT_FOR_SECOND_ACKNOWLEDGE ? COLOR_SECOND_QUESTION_FILL : COLOR_QUESTION_FILL;
  G_BOX_vDrawRoundedFilled(pBitmap, colour(u32Fill), &a2, static_cast<U32>(w - 4), static_cast<U32>(h - 4), 3);
  G_BOX_vDrawRounded(pBitmap, outline, &a0, static_cast<U32>(w), static_cast<U32>(h), 5);
  G_BOX_vDrawRounded(pBitmap, outline, &a1, static_cast<U32>(w - 2), static_cast<U32>(h - 2), 3);
  // Title with its icon at the top, then the lines, then the rule and the two answers.
  const S32 yTop = a0.y + h;
  const POINT icon{a0.x + 8, yTop - QUESTION_LINE - 2};
  G_ICON_vPut(pBitmap, &confirm_icon, &icon);
  POINT title{a0.x + 8 + s32Icon + 4, yTop - QUESTION_LINE + 2};
  G_STRING_vPut(pBitmap, outline, &title, pFont, pcTitle);
  char acLine[U_DIALOG_LINE_BUFFER];
  for (U16 i = 0; i < nLines; ++i) {
    vLineText(asLines[i], acLine, sizeof acLine);
    POINT at{a0.x + (w - asLines[i].u16WidthOfLine) / 2, yTop - QUESTION_LINE * (i + 2) + 2};
    G_STRING_vPut(pBitmap, outline, &at, pFont, acLine);
  }
  POINT ruleL{a0.x + 4, a0.y + QUESTION_RULE}, ruleR{a0.x + w - 5, a0.y + QUESTION_RULE};
  G_LINE_vDraw(pBitmap, outline, &ruleL, &ruleR);
  // The arrows point out of the box's lower corners, each beside its answer.
  const S32 fh = static_cast<S32>(G_FONTS_u32GetHeight(pFont));
  const S32 xLeftArrow = a0.x + 6 + fh / 2, xRightArrow = a0.x + w - 7 - fh / 2;
  U_MENU_vDrawArrowLeft(pBitmap, POINT{xLeftArrow, a0.y + 10}, static_cast<U32>(fh), outline);
  POINT no{xLeftArrow + 6, a0.y + 12};
  const unsigned eNow = nCurrentLanguage();
  G_STRING_vPut(pBitmap, outline, &no, pFont, T_MMC_UPDATE_PHRASES::PHRASE_UPDATE_NO[eNow]);
  const char* const pcYes = T_MMC_UPDATE_PHRASES::PHRASE_UPDATE_YES[eNow];
  const S32 s32Yes = static_cast<S32>(G_STRING_u32GetWidth(pFont, pcYes));
  POINT yes{xRightArrow - 6 - s32Yes, a0.y + 12};
  G_STRING_vPut(pBitmap, outline, &yes, pFont, pcYes);
  U_MENU_vDrawArrowRight(pBitmap, POINT{xRightArrow, a0.y + 10}, static_cast<U32>(fh), outline);
}

void T_MMC_vDrawReflashProgressScreen(BITMAP* pBitmap, WINDOW_SPECIFICATION*) {
  if (pBitmap == nullptr) return;
  char acText[T_MMC_REFLASH_TEXT_SIZE];
  U64 u64Start;
  {
    std::lock_guard<std::mutex> g(s_lock);
    memcpy(acText, s_acMessage, sizeof acText);
    u64Start = s_u64ProgressStart;
  }
  const bool bOther = (L_CLOCK_qwGetTimeInMillis() - u64Start) / PROGRESS_SWITCH_MS % 2 == 1;
  const POINT a{0, 0};
  G_BOX_vDrawFilled(pBitmap, colour(bOther ? COLOR_PROGRESS_B : COLOR_PROGRESS_A), &a,
                    static_cast<U32>(pBitmap->pixels_wide), static_cast<U32>(pBitmap->pixels_high));
  U_DIALOG_vDrawDialog(pBitmap, acText, std_16x17_font_def_ptr.load(), 2,
                       static_cast<U16>(pBitmap->pixels_wide * 2 / 3), nullptr, nullptr, JUSTIFICATION_CENTER,
                       JUSTIFICATION_SCREEN_CENTER);
}

void T_MMC_vUpdateFlash(U32 u32Slot) {
  char* pcDir = U_FILE_psCreateDeviceName("mmc", u32Slot);
  if (pcDir == nullptr) return;
  TOLVEX_DIR* pDir = FS_OpenDir(pcDir);
  const U32 u32Current = T_MMC_u32VersionFromText(VERSION_pversion_infoGetCurrentVersion()->version);
  char acName[FS_NAME_SIZE];
  char acPath[FS_NAME_SIZE];
  U8 au8Trailer[T_MMC_TRAILER_BYTES];
  while (TOLVEX_DIRENT* pEnt = pDir != nullptr ? FS_ReadDir(pDir) : nullptr) {
    U8 u8Attr = 0;
    FS_DirEnt2Attr(pEnt, &u8Attr);
    FS_DirEnt2Name(pEnt, acName, sizeof acName);
    if (u8Attr == FS_ATTR_DIRECTORY || !U_FILE_bCheckExtension(acName, "BIN")) continue;
    if (snprintf(acPath, sizeof acPath, "%s%s", pcDir, acName) >= static_cast<int>(sizeof acPath)) continue;
    U32 u32Model = 0;
    if (!bReadTrailer(acPath, au8Trailer) || !H_DATABASE_bFetchU32(KEY_SMDL, &u32Model)) continue;
    const U32 u32New = T_MMC_u32ImageVersion(au8Trailer, sizeof au8Trailer, u32Model);
    if (u32New == 0) continue;
    log_me("software image %s, version %u", acPath, static_cast<unsigned>(u32New));
    if (!bOfferImage(u32Slot, acPath, u32Current, u32New)) break;
  }
  if (pDir != nullptr) FS_CloseDir(pDir);
  H_MEMORY_vFree(pcDir);
}

void T_MMC_vSetUpdateExit(void (*pfExit)(int nStatus)) { s_pfExit.store(pfExit); }
