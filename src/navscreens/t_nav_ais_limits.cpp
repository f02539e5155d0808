// The AIS CPA limits screen; see the header. Both texts have their digits
// at positions 0, 1, 3 and 4, so each limit has four digits to step; the
// stored limits are held to what the texts can show before they are
// formatted, so a large or broken stored value never overruns them.
#include "navscreens/t_nav_ais_limits.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "generated/keys/g_keys_instruments.h"
#include "generated/phrases/g_phrases_t_nav_ais_menu_phrases.h"
#include "generated/phrases/g_phrases_t_nav_edit_phrases.h"
#include "generated/phrases/g_phrases_t_nav_info_phrases.h"
#include "nav/t_nav_conf.h"
#include "navscreens/t_nav_edit.h"
#include "navscreens/t_nav_edit_draw.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/language.h"
#include "ui/g_box.h"
#include "ui/g_fonts.h"
#include "ui/g_string.h"
#include "ui/u_menu_arrow.h"

namespace {

NAV_AIS_EDIT s_AisEdit{};

constexpr U32 WHITE = 128, LIGHT_GREY = 129, DARK_GREY = 130, BLACK = 131;
constexpr U32 SETTING_PRIORITY = 2;
constexpr S32 LABEL_X = 300, VALUE_BOX_X = 428, VALUE_X = 433;
constexpr S32 CPA_Y = 332, TCPA_Y = 288, SAVE_Y = 244;

U32 u32Lang() { return LANGUAGE_u32Index(s_AisEdit.nLang); }
COLOR col(U32 u32Entry) { return COLOR_colEntry(u32Entry); }
bool bDigit(char c) { return c >= '0' && c <= '9'; }

// The text edited in a value state.
char* pcValue(AIS_EDIT_STATE e) { return e == AIS_EDIT_CPA_VALUE ? s_AisEdit.sCPA : s_AisEdit.sTCPA; }

// Blanks of the first five characters become zeros ("01.50NM", "01:30").
void vZeroPad(char* pc) {
  for (S32 i = 0; i < 5 && pc[i] != '\0'; ++i) {
    if (pc[i] == ' ') pc[i] = '0';
  }
}

void vGo(AIS_EDIT_STATE e) {
  s_AisEdit.eState = e;
  s_AisEdit.nPosition = 0;
}

void vAskOrCancel() {
  if (s_AisEdit.bCPADirty || s_AisEdit.bTCPADirty) {
    T_NAV_CONF_vSetup(T_NAV_EDIT_PHRASES::Save_Changes[u32Lang()], T_NAV_vAisLimitsSave, T_NAV_vAisLimitsCancel);
    T_NAV_EDIT_vGoodClick();
  } else {
    T_NAV_vAisLimitsCancel();
  }
}

void vClose() {
  if (T_NAV_EDIT_eState() == NAV_EDIT_AIS_CPA_LIMIT) T_NAV_EDIT_vResetState();
}

// The keys of a value field: digit steps, moves between digits, back to the row.
void vValueKey(const MSG_KEY_CHANGE* pMsg) {
  NAV_AIS_EDIT& s = s_AisEdit;
  const AIS_EDIT_STATE eRow = static_cast<AIS_EDIT_STATE>(s.eState - 1);
  char* pc = pcValue(s.eState);
  char& c = pc[std::clamp(s.nPosition, 0, static_cast<S32>(std::strlen(pc)))];
  switch (pMsg->cursor) {
    case CURSOR_NORTH:
    case CURSOR_SOUTH:
      if (!bDigit(c)) break;
      if (pMsg->cursor == CURSOR_NORTH) c = c == '9' ? '0' : static_cast<char>(c + 1);
      else c = c == '0' ? '9' : static_cast<char>(c - 1);
      (s.eState == AIS_EDIT_CPA_VALUE ? s.bCPADirty : s.bTCPADirty) = TRUE;
      break;
    case CURSOR_EAST: T_NAV_vAisLimitsRight(s.eState); break;
    case CURSOR_WEST: {
      S32 n = s.nPosition - 1;
      while (n > 0 && !bDigit(pc[n])) --n;
      if (s.nPosition <= 0) vGo(eRow);
      else s.nPosition = std::max(n, 0);
      break;
    }
    default: return;  // a diagonal: taken, nothing done
  }
  T_NAV_EDIT_vMoveClick(pMsg);
}

// The keys on a row: every move clicks good but down on Save.
void vRowKey(const MSG_KEY_CHANGE* pMsg) {
  NAV_AIS_EDIT& s = s_AisEdit;
  struct MOVES {
    AIS_EDIT_STATE eUp, eRight, eDown, eLeft;  // NONE: stay
  };
  static constexpr MOVES ROWS[] = {
      {AIS_EDIT_NONE, AIS_EDIT_CPA_VALUE, AIS_EDIT_TCPA, AIS_EDIT_NONE},  // CPA row
      {AIS_EDIT_CPA, AIS_EDIT_TCPA_VALUE, AIS_EDIT_SAVE, AIS_EDIT_CPA},   // TCPA row
      {AIS_EDIT_TCPA, AIS_EDIT_NONE, AIS_EDIT_NONE, AIS_EDIT_TCPA},       // Save row
  };
  const MOVES& m = ROWS[(s.eState - 1) / 2];
  AIS_EDIT_STATE eNext = AIS_EDIT_NONE;
  switch (pMsg->cursor) {
    case CURSOR_NORTH: eNext = m.eUp; break;
    case CURSOR_EAST:
      if (s.eState == AIS_EDIT_SAVE) {
        T_NAV_CONF_vSetup(T_NAV_EDIT_PHRASES::Save_Changes[u32Lang()], T_NAV_vAisLimitsSave,
                          T_NAV_vAisLimitsCancel);
        T_NAV_EDIT_vGoodClick();
        return;
      }
      eNext = m.eRight;
      break;
    case CURSOR_SOUTH:
      if (s.eState == AIS_EDIT_SAVE) {
        T_NAV_EDIT_vBadClick();
        return;
      }
      eNext = m.eDown;
      break;
    case CURSOR_WEST: eNext = m.eLeft; break;
    default: return;
  }
  if (eNext != AIS_EDIT_NONE) vGo(eNext);
  T_NAV_EDIT_vGoodClick();
}

// ---- drawing ----

S32 s32Width(const char* pc) { return static_cast<S32>(G_STRING_u32GetWidth(std_16x17_font_def_ptr.load(), pc)); }

void vText(BITMAP* p, S32 x, S32 y, const char* pc) {
  POINT a{x, y};
  G_STRING_vPut(p, col(BLACK), &a, std_16x17_font_def_ptr.load(), pc);
}

// A row's label, lit while its row is selected.
void vLabel(BITMAP* p, const PHRASE& label, S32 y, AIS_EDIT_STATE eRow) {
  const char* pc = label[u32Lang()];
  if (s_AisEdit.eState == eRow) {
    const S32 w = s32Width(pc);
    T_NAV_EDIT_vDrawRounded(p, DARK_GREY, 295, y - 5, w + 9, 27, 3, false);
    T_NAV_EDIT_vDrawRounded(p, WHITE, 296, y - 4, w + 7, 25, 3, true);
  }
  vText(p, LABEL_X, y, pc);
}

// A value in its box, character by character; while it is edited the box is
// white and the edited character framed.
void vValue(BITMAP* p, const char* pc, S32 y, S32 yBox, AIS_EDIT_STATE eValue) {
  const bool bEditing = s_AisEdit.eState == eValue;
  if (bEditing) T_NAV_EDIT_vDrawRounded(p, WHITE, VALUE_BOX_X, yBox + 1, 230, 25, 3, true);
  T_NAV_EDIT_vDrawRounded(p, DARK_GREY, VALUE_BOX_X, yBox, 230, 27, 3, false);
  S32 x = VALUE_X;
  for (S32 i = 0; pc[i] != '\0'; ++i) {
    const char ac[2] = {pc[i], '\0'};
    const S32 w = s32Width(ac);
    if (bEditing && i == s_AisEdit.nPosition) {
      const POINT a{x, y - 3};
      G_BOX_vDraw(p, col(DARK_GREY), &a, static_cast<U32>(w + 5), 23);
      vText(p, x + 3, y, ac);
      x += w + 6;
    } else {
      vText(p, x, y, ac);
      x += w;
    }
  }
}

}  // namespace

NAV_AIS_EDIT& T_NAV_EDIT_rAisEdit() { return s_AisEdit; }

void T_NAV_vFormatCpaLimit(float fCPA, char (&sCPA)[8]) {
  const float f = std::isfinite(fCPA) ? std::clamp(fCPA, 0.0f, NAV_AIS_CPA_MAX) : 0.0f;
  std::snprintf(sCPA, sizeof sCPA, "%5.2fNM", static_cast<double>(f));
  vZeroPad(sCPA);
}

void T_NAV_vFormatTcpaLimit(U32 nTCPA, char (&sTCPA)[6]) {
  const U32 n = std::min(nTCPA, NAV_AIS_TCPA_MAX);
  // n is at most 99:59: the minutes' "% 100" only tells the compiler so.
  std::snprintf(sTCPA, sizeof sTCPA, "%2u:%2u", n / 60 % 100, n % 60);
  vZeroPad(sTCPA);
}

void T_NAV_EDIT_vAisLimitsSetUp() {
  const NAV_EDIT_LOCK lock;
  NAV_AIS_EDIT& s = s_AisEdit;
  s.eState = AIS_EDIT_CPA;
  s.nPosition = 0;
  s.nLang = nCurrentLanguage();
  s.bCPADirty = s.bTCPADirty = FALSE;
  float fCPA = 0.0f;
  U32 nTCPA = 0;
  (void)H_DATABASE_bFetchFloat(KEY_SCPA, &fCPA);
  (void)H_DATABASE_bFetchU32(KEY_STCP, &nTCPA);
  s.fCPA = std::isfinite(fCPA) ? std::clamp(fCPA, 0.0f, NAV_AIS_CPA_MAX) : 0.0f;
  s.nTCPA = std::min(nTCPA, NAV_AIS_TCPA_MAX);
  T_NAV_vFormatCpaLimit(s.fCPA, s.sCPA);
  T_NAV_vFormatTcpaLimit(s.nTCPA, s.sTCPA);
  T_NAV_EDIT_vOpen(NAV_EDIT_AIS_CPA_LIMIT, &T_NAV_AIS_MENU_PHRASES::CPA_Limits);
}

BOOLEAN T_NAV_EDIT_bEditAisCPALimitsHandleKeys(const MSG_KEY_CHANGE* pMsg) {
  NAV_AIS_EDIT& s = s_AisEdit;
  if (pMsg->key == KEYMASK_EXIT) {
    switch (s.eState) {
      case AIS_EDIT_NONE: T_NAV_EDIT_vResetState(); break;
      case AIS_EDIT_CPA_VALUE:
      case AIS_EDIT_TCPA_VALUE:
        vGo(static_cast<AIS_EDIT_STATE>(s.eState - 1));
        T_NAV_EDIT_vMoveClick(pMsg);
        break;
      default: vAskOrCancel(); break;
    }
    return TRUE;
  }
  if (pMsg->key != KEYMASK_CURSOR) return FALSE;
  switch (s.eState) {
    case AIS_EDIT_CPA_VALUE:
    case AIS_EDIT_TCPA_VALUE: vValueKey(pMsg); break;
    case AIS_EDIT_CPA:
    case AIS_EDIT_TCPA:
    case AIS_EDIT_SAVE: vRowKey(pMsg); break;
    default: break;
  }
  return TRUE;
}

void T_NAV_vAisLimitsRight(AIS_EDIT_STATE eState) {
  if (eState != AIS_EDIT_CPA_VALUE && eState != AIS_EDIT_TCPA_VALUE) return;
  NAV_AIS_EDIT& s = s_AisEdit;
  const char* pc = pcValue(eState);
  const S32 nEnd = static_cast<S32>(std::strlen(pc));
  for (S32 n = std::max(s.nPosition, 0) + 1; n < nEnd; ++n) {
    if (bDigit(pc[n])) {
      s.nPosition = n;
      return;
    }
  }
  vGo(static_cast<AIS_EDIT_STATE>(eState + 1));
}

void T_NAV_vAisLimitsSave() {
  {
    const NAV_EDIT_LOCK lock;
    NAV_AIS_EDIT& s = s_AisEdit;
    if (s.bCPADirty) {
      s.fCPA = std::strtof(s.sCPA, nullptr);
      (void)H_DATABASE_bUpdateValueFloat(KEY_SCPA, s.fCPA, SETTING_PRIORITY);
    }
    if (s.bTCPADirty) {
      // Minutes before the colon, seconds after it; 60 to 99 seconds are
      // taken as they stand (00:75 is 75 seconds).
      const char acMin[3] = {s.sTCPA[0], s.sTCPA[1], '\0'}, acSec[3] = {s.sTCPA[3], s.sTCPA[4], '\0'};
      s.nTCPA = static_cast<U32>(std::atoi(acMin) * 60 + std::atoi(acSec));
      (void)H_DATABASE_bUpdateValueU32(KEY_STCP, s.nTCPA, SETTING_PRIORITY);
    }
    vClose();
  }
  T_NAV_EDIT_vGoodClick();
}

void T_NAV_vAisLimitsCancel() {
  {
    const NAV_EDIT_LOCK lock;
    vClose();
  }
  T_NAV_EDIT_vGoodClick();
}

void T_NAV_vAisLimitsRender(BITMAP* p) {
  if (p == nullptr) return;
  T_NAV_EDIT_vDrawRounded(p, WHITE, 289, 216, 382, 158, 6, true);
  T_NAV_vDrawTitleBox(p, T_NAV_EDIT_pTitle(), u32Lang());
  T_NAV_EDIT_vDrawRounded(p, BLACK, 290, 217, 380, 156, 5, false);
  T_NAV_EDIT_vDrawRounded(p, BLACK, 291, 218, 378, 154, 3, false);
  T_NAV_EDIT_vDrawRounded(p, LIGHT_GREY, 292, 219, 376, 152, 3, true);
  vLabel(p, T_NAV_EDIT_PHRASES::CPA, CPA_Y, AIS_EDIT_CPA);
  vValue(p, s_AisEdit.sCPA, CPA_Y, 327, AIS_EDIT_CPA_VALUE);
  vLabel(p, T_NAV_INFO_PHRASES::TCPA, TCPA_Y, AIS_EDIT_TCPA);
  vValue(p, s_AisEdit.sTCPA, 287, 283, AIS_EDIT_TCPA_VALUE);
  const char* pcSave = T_NAV_EDIT_PHRASES::Save[u32Lang()];
  const S32 wSave = s32Width(pcSave);
  const bool bSaveLit = s_AisEdit.eState == AIS_EDIT_SAVE;
  if (bSaveLit) T_NAV_EDIT_vDrawRounded(p, WHITE, 295, SAVE_Y - 4, wSave + 18, 25, 3, true);
  T_NAV_EDIT_vDrawRounded(p, DARK_GREY, 295, SAVE_Y - 5, wSave + 20, 27, 3, false);
  vText(p, LABEL_X, SAVE_Y, pcSave);
  if (bSaveLit) U_MENU_vDrawArrowRight(p, POINT{wSave + 301, SAVE_Y}, 17, col(BLACK));
}
