// Info task: the readout settings and their menus, the blink phase, the
// autopilot propeller's frame, the readout palette and the once-a-second
// check of the alarm manager's countdown.
//
// Design. One thread (task 10, "INFOTASK") waits on its mailbox semaphore
// (38), the readout-menu semaphore 113 that tasks signal after adding or
// removing a readout descriptor (a B key), and its one-second timer (83).
// Mail (mailbox 12, published under TINF) is drained completely; each
// message is released with H_MEMORY_vDumpMail, so a sender waiting on it
// learns only that it was handled. Until the first run-system command the
// task keeps its defaults and ignores language and palette changes; the
// first one registers its menus and every one starts the timer if it is not
// running. Each second the task advances the propeller frame, lets the alarm
// manager check its countdown, toggles the blink phase and asks for a frame
// (106). The draw functions of the readouts run in the view task and only
// read what this task writes: the blink phase, the propeller frame and the
// palette are single atomic words, the palette's colours one section of the
// colour table; the menu tables are double-buffered so that a rebuild never
// rewrites a table the menu task may still be showing.
#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>

#include "autopilot/u_pivora_standin.h"
#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_ui.h"
#include "platform/u_reset.h"
#include "runtime/h_memory.h"
#include "runtime/l_sema.h"
#include "runtime/l_task.h"
#include "runtime/l_timer.h"
#include "runtime/language.h"
#include "runtime/model.h"
#include "runtime/runtime_error.h"
#include "ui/g_truetype.h"
#include "ui/t_alarm.h"
#include "ui/t_info_int.h"
#include "ui/t_menu.h"
#include "ui/u_fonts.h"
#include "ui/u_menu.h"

namespace {

constexpr TICKS TIMER_PERIOD_MS = 1000;
constexpr U8 PROPELLER_FRAMES = 3;
constexpr U32 MAX_CHOICES = 50;
constexpr size_t SORT_CHARACTERS = 10;
constexpr U32 READOUTS = 5;

constexpr MENU_PRIORITY MENU_UNITS_DEPTH = static_cast<MENU_PRIORITY>(127);
constexpr MENU_PRIORITY MENU_DIGITAL_READOUTS = static_cast<MENU_PRIORITY>(140);
constexpr MENU_PRIORITY MENU_DIGITS_FORMAT = static_cast<MENU_PRIORITY>(153);

// The selection keys and their defaults.
struct DEFAULT_SELECTION {
  FOURCHARID id;
  FOURCHARID descriptor;
};
constexpr std::array<DEFAULT_SELECTION, 10> s_aDefaults = {{
    {KEY_SIS1, KEY_BDEP},
    {KEY_SIS2, KEY_BTMP},
    {KEY_SIS3, KEY_BPOS},
    {KEY_SIS4, KEY_BTMO},
    {KEY_SIS5, KEY_BSPD},
    {KEY_CISH, KEY_BHDG},
    {KEY_CISS, KEY_BSPD},
    {KEY_CISB, KEY_BBRG},
    {KEY_CIS1, KEY_BCTD},
    {KEY_CIS2, KEY_BTSP},
}};

// Readout palettes (background, light, dark, text) by colour palette.
constexpr COLOR s_aWhitePalette[4] = {0xFFFF, 0xB5B4, 0x424A, 0x0000};
constexpr COLOR s_aBluePalette[4] = {0x2815, 0x7BFF, 0x8C94, 0xFFFF};
constexpr COLOR s_aBlackPalette[4] = {0x0000, 0x5AF5, 0x424A, 0xFFFF};
constexpr U32 PALETTE_BLUE = 2;
constexpr U32 PALETTE_BLACK = 3;

// Menu texts and values.
const MENU_NAME s_apDigits[3] = {&T_INFO_PHRASE::Small_tenths, &T_INFO_PHRASE::Large_tenths,
                                 &T_INFO_PHRASE::No_tenths};
const U32 s_au32Digits[3] = {SMALL_TENTHS, LARGE_TENTHS, NO_TENTHS};
const MENU_NAME s_apDepthUnits[3] = {&T_INFO_PHRASE::Meters, &T_INFO_PHRASE::Feet, &T_INFO_PHRASE::Fathoms};
const U32 s_au32DepthUnits[3] = {U_METRES, U_FEET, U_FATHOMS};
const MENU_NAME s_apSelectReadouts[1] = {&T_INFO_PHRASE::Select_Readouts};
const MENU_NAME s_apReadout[READOUTS] = {&T_INFO_PHRASE::Readout_1, &T_INFO_PHRASE::Readout_2,
                                        &T_INFO_PHRASE::Readout_3, &T_INFO_PHRASE::Readout_4,
                                        &T_INFO_PHRASE::Readout_5};

// The readout choices offered to the five selectors. Two tables: a rebuild
// fills the one the menu task is not pointing at.
struct CHOICES {
  std::array<MENU_NAME, MAX_CHOICES> apName{};
  std::array<U32, MAX_CHOICES> au32Value{};
  U32 u32Count = 0;
};
std::array<CHOICES, 2> s_aChoices;

struct INFO_TASK {
  BOOLEAN bRunning = FALSE;  // the first run-system command was handled
  TIMER_INFO* pTimer = nullptr;
  BOOLEAN bTimerRunning = FALSE;
  BOOLEAN bReadoutMenuRegistered = FALSE;
  BOOLEAN bLeftOutForN2K = FALSE;  // readouts unregistered while an NMEA 2000 view is current
  U32 u32Table = 0;                // the choice table in use
};
INFO_TASK s;

std::atomic<BOOLEAN> s_bBlink{TRUE};
std::atomic<U8> s_u8Propeller{0};
std::atomic<U32> s_u32Palette{0};
std::atomic<U8> s_u8Alpha{0};

constexpr SEMA s_aWaitList[] = {SEMA_MBOX_INFO, SEMA_INFOBOX_UPDATE, SEMA_TIMER_INFO, 0};

[[noreturn]] void vFatal(U32 u32Line, const char* pc) {
  ERROR_error("t_info", u32Line, pc);
  U_RESET_vReset();
}

bool bN2KView(U32 u32View) { return u32View >= NMEA2K_DATA_VIEW && u32View <= NMEA2K_ONEENGINE_VIEW; }

// The name of a choice in the language, for ordering.
const char* pcName(MENU_NAME p, U32 nLang) { return T_INFO_pcText(*p, nLang); }

// "Off" first, then every B key with a name text, ordered by the first ten
// characters of the names ("Off" takes its place among them); at most 50.
void vBuildChoices(CHOICES& c) {
  const U32 nLang = nCurrentLanguage();
  c.apName[0] = &T_INFO_PHRASE::Off;
  c.au32Value[0] = 0;
  c.u32Count = 1;
  MULTI_FETCH_CONTROL_STRUCTURE ctl{};
  ctl.cMatch = 'B';
  ctl.__bNotFirst = FALSE;
  while (c.u32Count < MAX_CHOICES && H_DATABASE_bFetchNextBeginningWith(&ctl)) {
    if (ctl.extras.ppcText == nullptr) continue;
    const auto pName = reinterpret_cast<MENU_NAME>(ctl.extras.ppcText);
    const char* pcNew = pcName(pName, nLang);
    U32 u32At = c.u32Count;
    while (u32At > 0 && std::strncmp(pcNew, pcName(c.apName[u32At - 1], nLang), SORT_CHARACTERS) < 0) {
      c.apName[u32At] = c.apName[u32At - 1];
      c.au32Value[u32At] = c.au32Value[u32At - 1];
      --u32At;
    }
    c.apName[u32At] = pName;
    c.au32Value[u32At] = ctl.id;
    ++c.u32Count;
  }
}

void vRegisterReadoutSubMenu() {
  (void)U_MENU_bRegisterMainSubMenu(&T_INFO_PHRASE::Select_Readouts, &PHRASE_MENU_SETUP, MENU_DIGITAL_READOUTS,
                                    s_apSelectReadouts, s_apSelectReadouts, nullptr, 1, M_ADVANCED);
}

void vRegisterSetupSelectors() {
  (void)U_MENU_bRegisterMainSelectorMenu(&T_INFO_PHRASE::Digits_Format, &PHRASE_MENU_SETUP, MENU_DIGITS_FORMAT,
                                         KEY_SFMT, 3, s_apDigits, s_au32Digits, M_ADVANCED);
  // Domestic models offer no metres.
  const U32 u32First = MODEL_bDomesticModel() ? 1 : 0;
  (void)U_MENU_bRegisterMainSelectorMenu(&T_INFO_PHRASE::Units_Depth, &PHRASE_MENU_SETUP, MENU_UNITS_DEPTH, KEY_YUDP,
                                         3 - u32First, s_apDepthUnits + u32First, s_au32DepthUnits + u32First, M_BASIC);
}

void vStartTimer() {
  if (s.bTimerRunning || s.pTimer == nullptr) return;
  (void)L_TIMER_Start(s.pTimer, TIMER_PERIOD_MS, TIMER_PERIOD_MS, SEMA_TIMER_INFO);
  s.bTimerRunning = TRUE;
}

void vOnRunSystem() {
  if (!s.bRunning) {
    vRegisterSetupSelectors();
    T_INFO_vUpdateInfoboxChoices();
    s.bRunning = TRUE;
  }
  vStartTimer();
}

void vOnLanguage(const MESSAGE_NEW_DATA* pData) {
  T_INFO_vUpdateInfoboxChoices();
  const U32 u32Lang = pData->dbValue.u32Val;
  U_FONTS_vSelectFontSet(static_cast<LANGUAGE>(LANGUAGE_u32Index(u32Lang)));
  G_TRUETYPE_vRemoveList();
}

void vStart() {
  if (L_MBOX_GetSema(M_INFO) == 0) (void)L_MBOX_DefineSema(M_INFO, SEMA_MBOX_INFO);
  // A task started again in the same process (tests) gives back its timer.
  T_INFO_vReleaseTimer();
  s = INFO_TASK{};
  if (H_DATABASE_bUpdateEverythingU32(KEY_TINF, M_INFO, P_NORMAL, D_MAILBOX, nullptr, DB_NEVER_TIMES_OUT)) {
    vFatal(__LINE__, "Somebody else registered the Info Task Maibox");
  }
  T_INFO_vSetDefaultSettings(P_DEFAULT_SETTING);
  (void)H_DATABASE_bRegisterForDataWithConditions(KEY_SLNG, M_INFO, TRUE, FALSE, FALSE);
  U32 u32 = 0;
  if (H_DATABASE_bFetchU32(KEY_SLNG, &u32)) {
    U_FONTS_vSelectFontSet(static_cast<LANGUAGE>(LANGUAGE_u32Index(u32)));
  }
  (void)H_DATABASE_bRegisterForDataWithConditions(KEY_SPAL, M_INFO, TRUE, FALSE, FALSE);
  T_INFO_vSetReadoutPalette(H_DATABASE_bFetchU32(KEY_SPAL, &u32) ? u32 : 1);
  (void)H_DATABASE_bUpdateEverythingS32(KEY_ITAW, 0, P_NORMAL, D_TIME, nullptr, DB_NEVER_TIMES_OUT);
  (void)H_DATABASE_bUpdateEverythingU32(KEY_BTAW, KEY_ITAW, P_NORMAL, D_FCID, T_INFO_PHRASE::Timer_,
                                        DB_NEVER_TIMES_OUT);
  s.pTimer = L_TIMER_Allocate();
  if (s.pTimer == nullptr) vFatal(__LINE__, "Unable to allocate the Info Task timer");
}

}  // namespace

// ---- the task's parts ------------------------------------------------------------

void T_INFO_vSetDefaultSettings(U32 u32Priority) {
  for (const DEFAULT_SELECTION& d : s_aDefaults) {
    (void)H_DATABASE_bUpdateEverythingU32(d.id, d.descriptor, u32Priority, D_FCID, nullptr, DB_NEVER_TIMES_OUT);
  }
  (void)H_DATABASE_bUpdateEverythingU32(KEY_SFMT, SMALL_TENTHS, u32Priority, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
}

void T_INFO_vUpdateInfoboxChoices() {
  if (!s.bReadoutMenuRegistered) {
    vRegisterReadoutSubMenu();
    s.bReadoutMenuRegistered = TRUE;
  } else {
    const U32 u32View = static_cast<U32>(H_KEY_tStored(KEY_CVEW, 0));
    if (s.bLeftOutForN2K && bN2KView(u32View)) return;
    for (MENU_NAME p : s_apReadout) (void)U_MENU_bUnregisterSubMenuItem(&T_INFO_PHRASE::Select_Readouts, p);
    vRegisterReadoutSubMenu();
    // Those views bring their own readout menu.
    s.bLeftOutForN2K = bN2KView(u32View) ? TRUE : FALSE;
    if (s.bLeftOutForN2K) return;
  }
  s.u32Table ^= 1u;
  CHOICES& c = s_aChoices[s.u32Table];
  vBuildChoices(c);
  for (U32 i = 0; i < READOUTS; ++i) {
    (void)U_MENU_bRegisterSubMenuSelectorMenu(s_apReadout[i], &T_INFO_PHRASE::Select_Readouts, nullptr,
                                              static_cast<MENU_PRIORITY>(MENU_PRIORITY_0 + static_cast<S32>(i)),
                                              s_aDefaults[i].id, c.u32Count, c.apName.data(), c.au32Value.data(),
                                              M_BASIC);
  }
}

void T_INFO_vHandleMessage(GENERIC_MESSAGE* pMsg) {
  switch (pMsg->Cmd) {
    case CMD_ID_RESET_POS:
      T_INFO_vSetDefaultSettings(P_NORMAL);
      break;
    case CMD_ID_RUN_SYSTEM:
      vOnRunSystem();
      break;
    case CMD_ID_NEW_DATA: {
      if (!s.bRunning) break;
      const auto* pData = reinterpret_cast<const MESSAGE_NEW_DATA*>(pMsg);
      if (pData->FourCharId == KEY_SLNG) vOnLanguage(pData);
      if (pData->FourCharId == KEY_SPAL) T_INFO_vSetReadoutPalette(pData->dbValue.u32Val);
      break;
    }
    default:
      break;
  }
  H_MEMORY_vDumpMail(&pMsg->msghdr);
}

void T_INFO_vHandleTimer() {
  s_u8Propeller = static_cast<U8>((s_u8Propeller + 1) % PROPELLER_FRAMES);
  T_ALARM_vCheckTimer();
  s_bBlink = s_bBlink ? FALSE : TRUE;
  (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void T_INFO_vReleaseTimer() {
  if (s.pTimer != nullptr) (void)L_TIMER_Release(s.pTimer);
  s.pTimer = nullptr;
  s.bTimerRunning = FALSE;
}

void T_INFO_vMain() {
  vStart();
  for (;;) {
    switch (L_SEMA_WaitMultiple(s_aWaitList)) {
      case SEMA_MBOX_INFO:
        while (void* pv = L_MBOX_Receive(M_INFO)) T_INFO_vHandleMessage(static_cast<GENERIC_MESSAGE*>(pv));
        break;
      case SEMA_INFOBOX_UPDATE:
        if (s.bRunning) T_INFO_vUpdateInfoboxChoices();
        break;
      case SEMA_TIMER_INFO:
        T_INFO_vHandleTimer();
        break;
      default:
        L_TASK_vExitIfTerminated();
        vFatal(__LINE__, "Invalid event");
    }
  }
}

// ---- shared state ------------------------------------------------------------------

BOOLEAN T_INFO_bBlinkState() { return s_bBlink; }
U8 T_INFO_u8PropellerIndex() { return s_u8Propeller; }
void T_INFO_vResetPropellerIndex() { s_u8Propeller = 0; }

U8 T_INFO_u8ConvertAlphaVector(U32 u32AlphaVector) {
  switch (s_u32Palette.load()) {
    case PALETTE_BLUE:
      return static_cast<U8>(u32AlphaVector >> 8);
    case PALETTE_BLACK:
      return static_cast<U8>(u32AlphaVector >> 16);
    default:
      return static_cast<U8>(u32AlphaVector);
  }
}

void T_INFO_vSetAlpha(U32 u32AlphaVector) { s_u8Alpha = T_INFO_u8ConvertAlphaVector(u32AlphaVector); }
U8 T_INFO_u8Alpha() { return s_u8Alpha; }

void T_INFO_vSetReadoutPalette(U32 u32Palette) {
  const COLOR* pTable = u32Palette == PALETTE_BLUE    ? s_aBluePalette
                        : u32Palette == PALETTE_BLACK ? s_aBlackPalette
                                                      : s_aWhitePalette;
  COLOR_vSetColorTableSection(T_INFO_COLOR_BACKGROUND, 4, pTable);
  s_u32Palette = u32Palette;
}

BOOLEAN T_INFO_bFCIDIsValidSelection(FOURCHARID fcid) {
  DB_DATA_TYPE d{};
  DB_ATTRIBUTES attr{};
  if (!H_DATABASE_bFetch(fcid, &d, nullptr, &attr) || attr.DataType != D_FCID || d.u32Val == 0) return FALSE;
  DB_DATA_TYPE dValue{};
  return H_DATABASE_bFetch(d.u32Val, &dValue, nullptr, nullptr);
}

BOOLEAN T_INFO_bFCIDNonZero(FOURCHARID fcid) {
  U32 u32 = 0;
  BOOLEAN bValid = FALSE;
  return (H_DATABASE_bFetchU32(fcid, &u32, &bValid) && bValid && u32 != 0) ? TRUE : FALSE;
}

BOOLEAN T_INFO_bNavigating() { return T_INFO_bFCIDNonZero(KEY_INIP); }

BOOLEAN T_INFO_bAutopilotEngaged() {
  return (T_PIVORA_bIsHoldfastActive() || T_INFO_bFCIDNonZero(KEY_KVNO)) ? TRUE : FALSE;
}
