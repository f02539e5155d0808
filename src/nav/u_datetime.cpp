// Date and time dialog. The fields and the menu state are a few words under
// one lock: keys arrive in the task that serves the dialog's mailbox, the
// drawing runs in the view task. The saved time is read as UTC, and a date
// that does not exist is refused rather than rolled into another one.
#include "nav/u_datetime.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <ctime>
#include <mutex>

#include "generated/g_language.h"
#include "generated/phrases/g_phrases_u_datetime_phrases.h"
#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "runtime/color.h"
#include "runtime/l_sema.h"
#include "runtime/l_utils.h"
#include "runtime/language.h"
#include "ui/g_box.h"
#include "ui/g_fonts.h"
#include "ui/g_icon.h"
#include "ui/g_string.h"
#include "ui/u_menu_arrow.h"

namespace {

constexpr U32 KEY_EXIT = 0x8;
constexpr U32 KEY_CURSOR = 0x10;
constexpr U32 KEYS_BUT_CURSOR = 0xFFEF;

// Each field with its range, in the order the right key walks them.
struct FIELD {
  U32 u32Min;
  U32 u32Max;
};
constexpr std::array<FIELD, 6> s_aFields = {{{0, 23}, {0, 59}, {0, 59}, {1, 12}, {1, 31}, {0, 38}}};

struct DIALOG {
  DATE_TIME_MENU_CTRL ctrl;
  bool bOpen;
  std::array<U32, 6> au32Field;  // hours, minutes, seconds, month, day, year
};

std::mutex s_Lock;
DIALOG s{};
std::atomic<void (*)(U32)> s_pfSetSysDate{L_UTILS_vSetSysDate};

bool bIsField(DATE_TIME_MENU_STATE e) { return e >= EDIT_HOURS; }
U32& u32Field(DATE_TIME_MENU_STATE e) { return s.au32Field[e - EDIT_HOURS]; }

void vClose() {
  s.bOpen = false;
  (void)U_VIEW_bUnRegisterLayer(DATETIME_MENU_LAYER);
  (void)U_KEYBOARD_bUnregisterKeys(M_SYSTIME_EDIT, KEYS_BUT_CURSOR);
  (void)U_KEYBOARD_bUnregisterKeys(M_SYSTIME_EDIT, KEY_CURSOR);
}

bool bLeapYear(int nYear) { return (nYear % 4 == 0 && nYear % 100 != 0) || nYear % 400 == 0; }

// TRUE when the fields name a real date (years 2000 to 2038).
bool bRealDate() {
  constexpr std::array<U32, 12> au32Days = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  const U32 u32Month = s.au32Field[3], u32Day = s.au32Field[4];
  if (u32Month < 1 || u32Month > 12 || u32Day < 1) return false;
  const U32 u32Last = au32Days[u32Month - 1] + (u32Month == 2 && bLeapYear(2000 + static_cast<int>(s.au32Field[5])) ? 1 : 0);
  return u32Day <= u32Last;
}

enum class CLICK { NONE, GOOD, BAD };

// Save: a good click when the clock was handed the new time and the dialog
// closed; a bad one without changes or for a date that does not exist.
CLICK eSave(U32* pu32Time, bool* pbSet) {
  if (!s.ctrl.bDateTimeChanged || !bRealDate()) return CLICK::BAD;
  struct tm t {};
  t.tm_sec = static_cast<int>(s.au32Field[2]);
  t.tm_min = static_cast<int>(s.au32Field[1]);
  t.tm_hour = static_cast<int>(s.au32Field[0]);
  t.tm_mday = static_cast<int>(s.au32Field[4]);
  t.tm_mon = static_cast<int>(s.au32Field[3]) - 1;
  t.tm_year = static_cast<int>(s.au32Field[5]) + 100;
  s.ctrl.bDateTimeChanged = FALSE;
  s.ctrl.bConfirm = FALSE;
  s.ctrl.eMenuState = EDIT_TIME;
  *pu32Time = static_cast<U32>(timegm(&t));
  *pbSet = true;
  vClose();
  return CLICK::GOOD;
}

// The cursor pad; the lock is held.
CLICK eCursor(CURSOR_POSITION eCursor, U32* pu32Time, bool* pbSet) {
  DATE_TIME_MENU_STATE& e = s.ctrl.eMenuState;
  switch (eCursor) {
    case CURSOR_NORTH:
      if (e == EDIT_SAVE || e == EDIT_DATE) {
        e = static_cast<DATE_TIME_MENU_STATE>(e + 1);
      } else if (bIsField(e)) {
        const FIELD f = s_aFields[e - EDIT_HOURS];
        U32& v = u32Field(e);
        v = v >= f.u32Max ? f.u32Min : v + 1;
        s.ctrl.bDateTimeChanged = TRUE;
      } else {
        return CLICK::BAD;
      }
      return CLICK::GOOD;
    case CURSOR_SOUTH:
      if (e == EDIT_DATE || e == EDIT_TIME) {
        e = static_cast<DATE_TIME_MENU_STATE>(e - 1);
      } else if (bIsField(e)) {
        const FIELD f = s_aFields[e - EDIT_HOURS];
        U32& v = u32Field(e);
        v = v <= f.u32Min ? f.u32Max : v - 1;
        s.ctrl.bDateTimeChanged = TRUE;
      } else {
        return CLICK::BAD;
      }
      return CLICK::GOOD;
    case CURSOR_EAST: {
      if (s.ctrl.bConfirm || e == EDIT_SAVE) return eSave(pu32Time, pbSet);
      constexpr DATE_TIME_MENU_STATE aNext[] = {EDIT_SAVE,    EDIT_MONTH, EDIT_HOURS, EDIT_MINUTES, EDIT_SECONDS,
                                                EDIT_DATE,    EDIT_DAY,   EDIT_YEAR,  EDIT_SAVE};
      e = aNext[e];
      return CLICK::GOOD;
    }
    case CURSOR_WEST: {
      if (s.ctrl.bConfirm) {
        s.ctrl.bDateTimeChanged = FALSE;
        s.ctrl.bConfirm = FALSE;
        vClose();
        return CLICK::GOOD;
      }
      if (!bIsField(e)) return CLICK::BAD;
      constexpr DATE_TIME_MENU_STATE aBack[] = {EDIT_SAVE,    EDIT_DATE, EDIT_TIME,  EDIT_TIME, EDIT_HOURS,
                                                EDIT_MINUTES, EDIT_DATE, EDIT_MONTH, EDIT_DAY};
      e = aBack[e];
      return CLICK::GOOD;
    }
    default: return CLICK::BAD;
  }
}

COLOR colour(U32 u) { return COLOR_colEntry(u); }

void vText(BITMAP* p, const FONT_DEF* pFont, U32 u32Colour, S32 x, S32 y, const char* pc) {
  POINT a{x, y};
  G_STRING_vPut(p, colour(u32Colour), &a, pFont, pc);
}

S32 s32W(const FONT_DEF* pFont, const char* pc) { return static_cast<S32>(G_STRING_u32GetWidth(pFont, pc)); }

void vDoubleBox(BITMAP* p, U32 u32Fill, S32 x, S32 y, S32 w, S32 h) {
  POINT a{x, y};
  G_BOX_vDrawRoundedFilled(p, colour(u32Fill), &a, static_cast<U32>(w), static_cast<U32>(h), 4);
  G_BOX_vDrawRounded(p, colour(67), &a, static_cast<U32>(w), static_cast<U32>(h), 4);
  a = POINT{x + 1, y + 1};
  G_BOX_vDrawRounded(p, colour(67), &a, static_cast<U32>(w - 2), static_cast<U32>(h - 2), 3);
}

}  // namespace

void U_DATETIME_vDateTimeSetup() {
  {
    std::lock_guard<std::mutex> guard(s_Lock);
    s.au32Field = {};
    s.ctrl = DATE_TIME_MENU_CTRL{EDIT_TIME, FALSE, FALSE};
    s.bOpen = true;
  }
  (void)U_VIEW_bRegisterLayer(U_DATETIME_vDrawDateTimeMenu, DATETIME_MENU_LAYER, static_cast<LAYER_ID>(-1), 0, 0,
                              TRUE, nullptr, nullptr, nullptr);
  (void)U_KEYBOARD_bRegisterKeys(M_SYSTIME_EDIT, KEYS_BUT_CURSOR, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY,
                                 REGISTER_DIALOG_BOX);
  (void)U_KEYBOARD_bRegisterKeys(M_SYSTIME_EDIT, KEY_CURSOR, KEY_DOWN, TRUE, TRUE, CURSOR_4, REGISTER_DIALOG_BOX);
}

BOOLEAN U_DATETIME_bHandleKeys(const MSG_KEY_CHANGE* pMsg) {
  CLICK eClick = CLICK::NONE;
  bool bAlways = false;
  U32 u32Time = 0;
  bool bSet = false;
  {
    std::lock_guard<std::mutex> guard(s_Lock);
    if (pMsg->key == KEY_EXIT) {
      bAlways = true;
      if (s.ctrl.bConfirm && s.ctrl.eMenuState == EDIT_SAVE) {
        eClick = CLICK::BAD;
      } else if (s.ctrl.bDateTimeChanged) {
        s.ctrl.bConfirm = TRUE;
        eClick = CLICK::GOOD;
      } else {
        vClose();
        bAlways = false;
      }
    } else if (pMsg->key == KEY_CURSOR) {
      eClick = eCursor(pMsg->cursor, &u32Time, &bSet);
    } else {
      eClick = CLICK::BAD;
      bAlways = true;
    }
  }
  if (bSet) s_pfSetSysDate.load()(u32Time);
  if (eClick != CLICK::NONE && (bAlways || pMsg->state == KEY_DOWN)) {
    (void)L_SEMA_Signal(eClick == CLICK::GOOD ? SEMA_KEYCLICK_GOOD : SEMA_KEYCLICK_BAD);
  }
  return TRUE;
}

void U_DATETIME_vDrawDateTimeMenu(BITMAP* pBitmap, WINDOW_SPECIFICATION*) {
  using namespace U_DATETIME_PHRASES;
  DIALOG d;
  {
    std::lock_guard<std::mutex> guard(s_Lock);
    d = s;
  }
  const FONT_DEF* pStd = std_16x17_font_def_ptr.load();
  const FONT_DEF* pSmall = std_11x14_font_def_ptr.load();
  const FONT_DEF* pBig = f21x38_font_def_ptr;
  vDoubleBox(pBitmap, 129, 288, 126, 384, 227);
  vDoubleBox(pBitmap, 64, 288, 351, 384, 51);
  const char* pcTitle = LANGUAGE_pcText(PHRASE_DATETIME_TITLE);
  vText(pBitmap, pStd, 68, 288 + (384 - s32W(pStd, pcTitle)) / 2, 368, pcTitle);

  // The rows Time, Date and Save; the selected one filled with an arrow.
  const char* const pcTime = LANGUAGE_pcText(PHRASE_DATETIME_ROWS[0]);
  const char* const pcDate = LANGUAGE_pcText(PHRASE_DATETIME_ROWS[1]);
  const char* const pcSave = LANGUAGE_pcText(PHRASE_DATETIME_ROWS[2]);
  const S32 rowW = std::max({s32W(pStd, pcTime), s32W(pStd, pcDate), s32W(pStd, pcSave)}) + 29;
  const struct {
    const char* pc;
    S32 y;
    DATE_TIME_MENU_STATE e;
  } aRows[] = {{pcTime, 277, EDIT_TIME}, {pcDate, 189, EDIT_DATE}, {pcSave, 141, EDIT_SAVE}};
  for (const auto& r : aRows) {
    if (d.ctrl.eMenuState == r.e) {
      POINT a{308, r.y};
      G_BOX_vDrawRoundedFilled(pBitmap, colour(64), &a, static_cast<U32>(rowW), 29, 3);
      U_MENU_vDrawArrowRight(pBitmap, POINT{308 + rowW - 20, r.y + 6}, 17, colour(131));
    }
    vText(pBitmap, pStd, 68, 314, r.y + 7, r.pc);
  }

  // The fields: time above, date below, each value "%02d".
  const S32 fieldW = s32W(pBig, "00") + 10;
  constexpr S32 aX[] = {416, 506, 595};
  for (U32 i = 0; i < 6; ++i) {
    const S32 x = aX[i % 3];
    const S32 y = i < 3 ? 266 : 179;
    if (d.ctrl.eMenuState == static_cast<DATE_TIME_MENU_STATE>(EDIT_HOURS + i)) {
      POINT a{x, y};
      G_BOX_vDrawRoundedFilled(pBitmap, colour(64), &a, static_cast<U32>(fieldW), 52, 3);
    }
    char ac[8];
    std::snprintf(ac, sizeof ac, "%02u", static_cast<unsigned>(d.au32Field[i]));
    vText(pBitmap, pBig, 68, x + 5, y + 7, ac);
    const char* const pcLabel = LANGUAGE_pcText(PHRASE_DATETIME_FIELDS[i]);
    vText(pBitmap, pSmall, 68, x + (fieldW - s32W(pSmall, pcLabel)) / 2, i < 3 ? 327 : 240, pcLabel);
    if (i % 3 != 2) vText(pBitmap, pBig, 68, x + fieldW + 8, y + 7, i < 3 ? ":" : "/");
  }

  if (!d.ctrl.bConfirm) return;
  const S32 iconW = confirm_icon.nWidth;
  const char* const pcYes = LANGUAGE_pcText(PHRASE_DATETIME_YES);
  const char* const pcNo = LANGUAGE_pcText(PHRASE_DATETIME_NO);
  const char* const pcConfirm = LANGUAGE_pcText(PHRASE_DATETIME_CONFIRM);
  const char* const pcQuestion = LANGUAGE_pcText(PHRASE_DATETIME_SAVE_CHANGES);
  const S32 w = std::max({s32W(pStd, pcYes) + s32W(pStd, pcNo) + 68, 3 * iconW + s32W(pStd, pcConfirm),
                          s32W(pStd, pcQuestion) + 17});
  const S32 h = 102;
  const S32 x = (pBitmap->pixels_wide - w) / 2, y = (pBitmap->pixels_high - h) / 2;
  vDoubleBox(pBitmap, 71, x, y, w, h);
  POINT l0{x + 4, y + h - 36}, l1{x + w - 5, y + h - 36};
  G_BOX_vDrawFilled(pBitmap, colour(67), &l0, static_cast<U32>(l1.x - l0.x + 1), 1);
  const S32 titleW = iconW + s32W(pStd, " ") + s32W(pStd, pcConfirm);
  const POINT icon{x + (w - titleW) / 2, y + h - 30};
  G_ICON_vPut(pBitmap, &confirm_icon, &icon);
  vText(pBitmap, pStd, 68, icon.x + iconW + s32W(pStd, " "), y + h - 28, pcConfirm);
  vText(pBitmap, pStd, 68, x + (w - s32W(pStd, pcQuestion)) / 2, y + 40, pcQuestion);
  U_MENU_vDrawArrowLeft(pBitmap, POINT{x + 10, y + 6}, 17, colour(68));
  vText(pBitmap, pStd, 68, x + 18, y + 8, pcNo);
  vText(pBitmap, pStd, 68, x + w - 18 - s32W(pStd, pcYes), y + 8, pcYes);
  U_MENU_vDrawArrowRight(pBitmap, POINT{x + w - 10, y + 6}, 17, colour(68));
}

U_DATETIME_STATE U_DATETIME_sState() {
  std::lock_guard<std::mutex> guard(s_Lock);
  return U_DATETIME_STATE{s.ctrl,          static_cast<BOOLEAN>(s.bOpen ? TRUE : FALSE),
                          s.au32Field[0],  s.au32Field[1],
                          s.au32Field[2],  s.au32Field[3],
                          s.au32Field[4],  s.au32Field[5]};
}

void U_DATETIME_vSetClockSetter(void (*pfSetSysDate)(U32 u32Time)) {
  s_pfSetSysDate = pfSetSysDate != nullptr ? pfSetSysDate : L_UTILS_vSetSysDate;
}
