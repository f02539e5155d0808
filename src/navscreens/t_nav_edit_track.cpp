// The track screens' set-ups, keys, value steps and saves; see the header.
// Values read from settings or the database that lie outside their tables
// (the database's missing colour 16, a corrupt setting) are shown as the
// screen's default and written back only when the user changes them.
#include "navscreens/t_nav_edit_track.h"

#include <algorithm>
#include <cstring>
#include <random>

#include "chart/t_chart_task.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/phrases/g_phrases_nav_text.h"
#include "generated/phrases/g_phrases_t_nav_edit_phrases.h"
#include "nav/t_nav_conf.h"
#include "navdb/t_nav_twr.h"
#include "navdb/t_nav_twr_sort.h"
#include "navdb/t_nav_twr_track.h"
#include "navscreens/t_nav_alphabet.h"
#include "runtime/h_key.h"
#include "runtime/language.h"

namespace {

NAV_TRK_EDIT s_TrkEdit{};
NAV_TRK_SEL s_TrkSel{};

constexpr S32 NAME_LAST = static_cast<S32>(TRK_EDIT_NAME_SIZE) - 2;  // index of the 19th character
constexpr U32 STYLE_LAST = TRK_EDIT_STYLES - 1;
constexpr U32 COLOR_LAST = TRK_EDIT_COLORS - 1;
constexpr U32 RANDOM_COLORS = 15;  // a random colour is one of 0 to 14

// What a key did, for the click that follows it.
enum class CLICK { GOOD, BAD, MOVE, NONE };
enum class KEY { UP, RIGHT, DOWN, LEFT };

bool bLineStyle(U32 u32Style) {
  return u32Style >= TRACK_STYLE_SHORT_DASHED_LINE && u32Style <= TRACK_STYLE_WIDE_LINE;
}
U32 u32StyleOr(U32 u32Style, U32 u32Default) { return u32Style <= STYLE_LAST ? u32Style : u32Default; }
U32 u32ColorOr(U32 u32Color, U32 u32Default) { return u32Color <= COLOR_LAST ? u32Color : u32Default; }

U32 u32RandomColor() {
  static std::minstd_rand s_Random{std::random_device{}()};
  return static_cast<U32>(s_Random() % RANDOM_COLORS);
}

void vGo(TRK_EDIT_STATE e) {
  s_TrkEdit.eState = e;
  s_TrkEdit.nPosition = 0;
}

void vClose(NAV_EDIT_STATE eScreen) {
  if (T_NAV_EDIT_eState() == eScreen) T_NAV_EDIT_vResetState();
}

void vOpenEdit(NAV_EDIT_STATE eScreen, TRK_EDIT_STATE eFirst, const PHRASE* pTitle) {
  NAV_TRK_EDIT& t = s_TrkEdit;
  t.eState = eFirst;
  t.nPosition = 0;
  t.nLang = nCurrentLanguage();
  t.bDirty = t.bVisibleDirty = t.bColorDirty = t.bStyleDirty = t.bUseRandomColor = FALSE;
  T_NAV_EDIT_vOpen(eScreen, pTitle);
}

// ---- rows ----

// Down from the Visibility row: the current track hides its Style row.
TRK_EDIT_STATE eBelowVisibility() {
  return T_NAV_EDIT_bTrackStyleRowShown() ? TRK_EDIT_STYLE : TRK_EDIT_SAVE;
}
TRK_EDIT_STATE eBelowStyle() { return T_NAV_EDIT_bTrackColorRowShown() ? TRK_EDIT_COLOR : TRK_EDIT_SAVE; }
TRK_EDIT_STATE eAboveSave() {
  if (T_NAV_EDIT_bTrackColorRowShown()) return TRK_EDIT_COLOR;
  return T_NAV_EDIT_bTrackStyleRowShown() ? TRK_EDIT_STYLE : TRK_EDIT_VISIBILITY;
}

void vSave() {
  switch (T_NAV_EDIT_eState()) {
    case NAV_EDIT_CURRENT_TRACK_APPEARANCE: T_NAV_vECTSave(); break;
    case NAV_EDIT_TRACK: T_NAV_vETSave(); break;
    case NAV_EDIT_TRACK_DEFAULT: T_NAV_vEDTSave(); break;
    default: break;
  }
}
NAV_CONF_ACTION pfSave() {
  switch (T_NAV_EDIT_eState()) {
    case NAV_EDIT_CURRENT_TRACK_APPEARANCE: return T_NAV_vECTSave;
    case NAV_EDIT_TRACK: return T_NAV_vETSave;
    default: return T_NAV_vEDTSave;
  }
}

// ---- name ----

void vNameStep(bool bNext) {
  NAV_TRK_EDIT& t = s_TrkEdit;
  char* s = t.sName;
  const S32 n = t.nPosition;
  // Writing over the terminator keeps the name ended after it.
  if (s[n] == '\0') s[n + 1] = '\0';
  s[n] = bNext ? T_NAV_cNextCharInAlphabet(LANGUAGE_u32Index(t.nLang), s[n]) : T_NAV_cPrevCharInAlphabet(LANGUAGE_u32Index(t.nLang), s[n]);
  t.bDirty = TRUE;
}

void vNameRight() {
  NAV_TRK_EDIT& t = s_TrkEdit;
  if (t.nPosition >= NAME_LAST) {
    vGo(TRK_EDIT_VISIBILITY);
    return;
  }
  ++t.nPosition;
  // The name grows by a blank when the cursor passes its end.
  S32 n = static_cast<S32>(strnlen(t.sName, TRK_EDIT_NAME_SIZE - 1));
  if (n <= t.nPosition) {
    while (n <= t.nPosition) t.sName[n++] = ' ';
    t.sName[n] = '\0';
  }
}

void vNameLeft() {
  NAV_TRK_EDIT& t = s_TrkEdit;
  char* s = t.sName;
  if (s[t.nPosition] == ' ' && s[t.nPosition + 1] == '\0') s[t.nPosition] = '\0';
  if (--t.nPosition < 0) vGo(TRK_EDIT_NAME);
}

// ---- the defaults' colour choice: 0 to 15, then 16 random ----

void vChoiceUp() {
  NAV_TRK_EDIT& t = s_TrkEdit;
  if (t.u32ColorSetting == 0) {
    T_NAV_EDIT_vBadClick();
    return;
  }
  t.u32ColorSetting = t.u32ActualColor = t.u32ColorSetting - 1;
  t.bUseRandomColor = FALSE;
  t.bDirty = t.bColorDirty = TRUE;
  T_NAV_EDIT_vGoodClick();
}

void vChoiceDown() {
  NAV_TRK_EDIT& t = s_TrkEdit;
  if (t.bUseRandomColor || t.u32ColorSetting >= TRK_EDIT_RANDOM_COLOR) {
    T_NAV_EDIT_vBadClick();
    return;
  }
  ++t.u32ColorSetting;
  if (t.u32ColorSetting == TRK_EDIT_RANDOM_COLOR) {
    t.u32ActualColor = u32RandomColor();
    t.bUseRandomColor = TRUE;
  } else {
    t.u32ActualColor = t.u32ColorSetting;
  }
  t.bDirty = t.bColorDirty = TRUE;
  T_NAV_EDIT_vGoodClick();
}

// ---- one cursor key on states 2, 3 and 4 ----

CLICK eCursor(KEY k) {
  NAV_TRK_EDIT& t = s_TrkEdit;
  const NAV_EDIT_STATE eScreen = T_NAV_EDIT_eState();
  const bool bCurrent = eScreen == NAV_EDIT_CURRENT_TRACK_APPEARANCE;
  const bool bDefaults = eScreen == NAV_EDIT_TRACK_DEFAULT;
  switch (t.eState) {
    case TRK_EDIT_NAME:
      if (k == KEY::RIGHT) vGo(TRK_EDIT_NAME_VALUE);
      if (k == KEY::DOWN) vGo(TRK_EDIT_VISIBILITY);
      return CLICK::GOOD;
    case TRK_EDIT_NAME_VALUE:
      switch (k) {
        case KEY::UP: vNameStep(true); break;
        case KEY::RIGHT: vNameRight(); break;
        case KEY::DOWN: vNameStep(false); break;
        case KEY::LEFT: vNameLeft(); break;
      }
      return CLICK::MOVE;
    case TRK_EDIT_VISIBILITY:
      if (k == KEY::RIGHT) {
        vGo(TRK_EDIT_VISIBILITY_VALUE);
      } else if (k == KEY::DOWN) {
        vGo(eBelowVisibility());
      } else if (eScreen == NAV_EDIT_TRACK) {
        vGo(TRK_EDIT_NAME);
      } else if (bCurrent) {
        return CLICK::BAD;
      }
      return CLICK::GOOD;
    case TRK_EDIT_VISIBILITY_VALUE:
      switch (k) {
        case KEY::UP: T_NAV_vETVisibilityUp(); break;
        case KEY::RIGHT: vGo(eBelowVisibility()); break;
        case KEY::DOWN: T_NAV_vETVisibilityDown(); break;
        case KEY::LEFT: vGo(TRK_EDIT_VISIBILITY); break;
      }
      return CLICK::GOOD;
    case TRK_EDIT_STYLE:
      switch (k) {
        case KEY::UP: case KEY::LEFT: vGo(TRK_EDIT_VISIBILITY); break;
        case KEY::RIGHT: vGo(TRK_EDIT_STYLE_VALUE); break;
        case KEY::DOWN: vGo(eBelowStyle()); break;
      }
      return CLICK::GOOD;
    case TRK_EDIT_STYLE_VALUE:
      switch (k) {
        case KEY::UP: T_NAV_vETStyleUp(); break;
        case KEY::RIGHT: vGo(eBelowStyle()); break;
        case KEY::DOWN: T_NAV_vETStyleDown(); break;
        case KEY::LEFT: vGo(TRK_EDIT_STYLE); break;
      }
      return CLICK::GOOD;
    case TRK_EDIT_COLOR:
      switch (k) {
        case KEY::UP: case KEY::LEFT: vGo(TRK_EDIT_STYLE); break;
        case KEY::RIGHT: vGo(TRK_EDIT_COLOR_VALUE); break;
        case KEY::DOWN: vGo(TRK_EDIT_SAVE); break;
      }
      return CLICK::GOOD;
    case TRK_EDIT_COLOR_VALUE:
      switch (k) {
        case KEY::UP: bDefaults ? vChoiceUp() : T_NAV_vETColorUp(); break;
        case KEY::RIGHT: vGo(TRK_EDIT_SAVE); break;
        case KEY::DOWN: bDefaults ? vChoiceDown() : T_NAV_vETColorDown(); break;
        case KEY::LEFT: vGo(TRK_EDIT_COLOR); break;
      }
      return CLICK::GOOD;
    case TRK_EDIT_SAVE:
      switch (k) {
        case KEY::UP: case KEY::LEFT: vGo(eAboveSave()); break;
        case KEY::RIGHT: vSave(); return CLICK::NONE;
        case KEY::DOWN: return bCurrent ? CLICK::BAD : CLICK::GOOD;
      }
      return CLICK::GOOD;
    default: return CLICK::GOOD;
  }
}

void vExit() {
  NAV_TRK_EDIT& t = s_TrkEdit;
  switch (t.eState) {
    case TRK_EDIT_NAME: case TRK_EDIT_VISIBILITY: case TRK_EDIT_STYLE: case TRK_EDIT_COLOR: case TRK_EDIT_SAVE:
      if (t.bDirty) {
        T_NAV_CONF_vSetup(T_NAV_EDIT_PHRASES::Save_Changes[LANGUAGE_u32Index(t.nLang)], pfSave(), T_NAV_vETCancel);
        T_NAV_EDIT_vGoodClick();
      } else {
        T_NAV_vETCancel();
      }
      break;
    case TRK_EDIT_NAME_VALUE: case TRK_EDIT_VISIBILITY_VALUE: case TRK_EDIT_STYLE_VALUE: case TRK_EDIT_COLOR_VALUE:
      vGo(static_cast<TRK_EDIT_STATE>(t.eState - 1));
      T_NAV_EDIT_vGoodClick();
      break;
    default: T_NAV_EDIT_vResetState(); break;
  }
}

bool bKeyOf(const MSG_KEY_CHANGE* pMsg, KEY* pKey) {
  switch (pMsg->cursor) {
    case CURSOR_NORTH: *pKey = KEY::UP; return true;
    case CURSOR_EAST: *pKey = KEY::RIGHT; return true;
    case CURSOR_SOUTH: *pKey = KEY::DOWN; return true;
    case CURSOR_WEST: *pKey = KEY::LEFT; return true;
    default: return false;
  }
}

BOOLEAN bEditKeys(const MSG_KEY_CHANGE* pMsg) {
  if (pMsg->key == KEYMASK_EXIT) {
    vExit();
    return TRUE;
  }
  KEY k = KEY::UP;
  if (pMsg->key != KEYMASK_CURSOR) return FALSE;
  if (!bKeyOf(pMsg, &k)) return TRUE;  // a diagonal: taken, nothing done
  switch (eCursor(k)) {
    case CLICK::GOOD: T_NAV_EDIT_vGoodClick(); break;
    case CLICK::BAD: T_NAV_EDIT_vBadClick(); break;
    case CLICK::MOVE: T_NAV_EDIT_vMoveClick(pMsg); break;
    case CLICK::NONE: break;
  }
  return TRUE;
}

BOOLEAN bPickerKeys(const MSG_KEY_CHANGE* pMsg) {
  NAV_TRK_SEL& s = s_TrkSel;
  if (pMsg->key == KEYMASK_EXIT) {
    T_NAV_EDIT_vResetState();
    T_NAV_EDIT_vGoodClick();
    return TRUE;
  }
  KEY k = KEY::UP;
  if (pMsg->key != KEYMASK_CURSOR) return FALSE;
  if (!bKeyOf(pMsg, &k)) return TRUE;
  switch (k) {
    case KEY::UP:
      if (s.nPosition > 0 && T_NAV_EDIT_bListUp(&s.nPosition, &s.nTop)) {
        T_NAV_EDIT_vMoveClick(pMsg);
      } else {
        T_NAV_EDIT_vBadClick();
      }
      break;
    case KEY::DOWN:
      if (T_NAV_EDIT_bListDown(&s.nPosition, &s.nTop, s.nCount)) {
        T_NAV_EDIT_vMoveClick(pMsg);
      } else {
        T_NAV_EDIT_vBadClick();
      }
      break;
    case KEY::RIGHT: T_NAV_EDIT_vAskOrSelect(s.pConfirmation, s.nLang, T_NAV_vSTSelect, T_NAV_vSTCancel); break;
    case KEY::LEFT: T_NAV_EDIT_vBadClick(); break;
  }
  return TRUE;
}

}  // namespace

NAV_TRK_EDIT& T_NAV_EDIT_rTrkEdit() { return s_TrkEdit; }
NAV_TRK_SEL& T_NAV_EDIT_rTrkSel() { return s_TrkSel; }

bool T_NAV_EDIT_bTrackStyleRowShown() {
  return !(T_NAV_EDIT_eState() == NAV_EDIT_CURRENT_TRACK_APPEARANCE && !s_TrkEdit.bVisible);
}
bool T_NAV_EDIT_bTrackColorRowShown() { return T_NAV_EDIT_bTrackStyleRowShown() && bLineStyle(s_TrkEdit.u32Style); }

U32 T_NAV_EDIT_u32TrackColorEntry(U32 u32Color) {
  constexpr U32 FIRST_TRACK_COLOR_ENTRY = 148;
  return FIRST_TRACK_COLOR_ENTRY + u32ColorOr(u32Color, 0);
}

// ---- set-ups ----

void T_NAV_EDIT_vCurrentTrackAppearanceSetup() {
  const NAV_EDIT_LOCK lock;
  NAV_TRK_EDIT& t = s_TrkEdit;
  t.nIndex = 0;
  t.pSave = t.pCancel = nullptr;
  t.bVisible = H_KEY_tStored(KEY_SCTV, TRUE) != FALSE ? TRUE : FALSE;
  t.u32Style = u32StyleOr(H_KEY_tGet(KEY_SNCP), KEY_SNCP.u32Default);
  t.u32ActualColor = u32ColorOr(H_KEY_tGet(KEY_SNCC), KEY_SNCC.u32Default);
  vOpenEdit(NAV_EDIT_CURRENT_TRACK_APPEARANCE, TRK_EDIT_VISIBILITY, &NAV_TEXT::Current_Track);
}

void T_NAV_EDIT_vTrackDefaultsSetup() {
  const NAV_EDIT_LOCK lock;
  NAV_TRK_EDIT& t = s_TrkEdit;
  t.nIndex = 0;
  t.pSave = t.pCancel = nullptr;
  t.bVisible = H_KEY_tGet(KEY_SNDV) != 0 ? TRUE : FALSE;
  t.u32Style = u32StyleOr(H_KEY_tGet(KEY_SNDS), KEY_SNDS.u32Default);
  U32 u32Choice = H_KEY_tGet(KEY_SNRC);
  if (u32Choice > TRK_EDIT_RANDOM_COLOR) u32Choice = KEY_SNRC.u32Default;
  t.u32ActualColor = u32ColorOr(H_KEY_tGet(KEY_SNDC), KEY_SNDC.u32Default);
  vOpenEdit(NAV_EDIT_TRACK_DEFAULT, TRK_EDIT_VISIBILITY, &T_NAV_EDIT_PHRASES::Default_Track);
  t.u32ColorSetting = u32Choice;
  t.bUseRandomColor = u32Choice == TRK_EDIT_RANDOM_COLOR ? TRUE : FALSE;
}

void T_NAV_EDIT_vEditTrackSetup(U32 nIndex, NAV_SELECT_INDEX pSave, NAV_SELECT_INDEX pCancel, const PHRASE* pTitle) {
  if (nIndex >= TRK_EDIT_TRACKS) return;
  const NAV_EDIT_LOCK lock;
  NAV_TRK_EDIT& t = s_TrkEdit;
  const U16 n = static_cast<U16>(nIndex);
  t.nIndex = nIndex;
  t.pSave = pSave;
  t.pCancel = pCancel;
  std::memset(t.sName, 0, sizeof t.sName);
  t.u16Count = 0;
  t.u32DateTime = 0;
  T_NAV_vCopyTrackInfo(n, t.sName, TRK_EDIT_NAME_SIZE, &t.u16Count, &t.u32DateTime);
  t.bVisible = T_NAV_bGetTrackVisibility(n);
  // The database reads a missing style as by depth and a missing colour as 16.
  t.u32Style = u32StyleOr(T_NAV_nGetTrackStyle(n), TRACK_STYLE_COLOR_BY_DEPTH);
  t.u32ActualColor = u32ColorOr(T_NAV_nGetTrackColor(n), 0);
  vOpenEdit(NAV_EDIT_TRACK, TRK_EDIT_NAME, pTitle);
}

BOOLEAN T_NAV_EDIT_bSelectTrackSetup(NAV_SELECT_INDEX pSelect, const PHRASE* pConfirmation, const PHRASE* pTitle) {
  const NAV_EDIT_LOCK lock;
  NAV_TRK_SEL& s = s_TrkSel;
  S32 n = 0;
  T_NAV_vGetTracks(&n, s.au16SortedIndexes);
  s.nCount = static_cast<U32>(std::clamp<S32>(n, 0, static_cast<S32>(TRK_EDIT_TRACKS)));
  if (s.nCount == 0) return FALSE;
  s.nPosition = s.nTop = 0;
  s.nLang = nCurrentLanguage();
  s.pSelect = pSelect;
  s.pConfirmation = pConfirmation;
  T_NAV_EDIT_vOpen(NAV_EDIT_SELECT_TRACK, pTitle);
  return TRUE;
}

BOOLEAN T_NAV_EDIT_bTrackHandleKeys(const MSG_KEY_CHANGE* pMsg) {
  switch (T_NAV_EDIT_eState()) {
    case NAV_EDIT_SELECT_TRACK: return bPickerKeys(pMsg);
    case NAV_EDIT_CURRENT_TRACK_APPEARANCE: case NAV_EDIT_TRACK: case NAV_EDIT_TRACK_DEFAULT: return bEditKeys(pMsg);
    default: return FALSE;
  }
}

// ---- picker ----

void T_NAV_vSTSelect() {
  T_NAV_EDIT_vSelectLit(NAV_EDIT_SELECT_TRACK, s_TrkSel, &NAV_TRK_SEL::au16SortedIndexes, T_NAV_EDIT_vAfterUnlock);
}

void T_NAV_vSTCancel() {
  const NAV_EDIT_LOCK lock;
  vClose(NAV_EDIT_SELECT_TRACK);
  T_NAV_EDIT_vGoodClick();
}

// ---- saves ----

void T_NAV_vECTSave() {
  const NAV_EDIT_LOCK lock;
  const NAV_TRK_EDIT& t = s_TrkEdit;
  if (t.bStyleDirty) H_KEY_vSetAt(KEY_SNCP, t.u32Style, P_NORMAL);
  if (t.bColorDirty) H_KEY_vSetAt(KEY_SNCC, t.u32ActualColor, P_NORMAL);
  if (t.bVisibleDirty) H_KEY_vSetAt(KEY_SCTV, t.bVisible, P_NORMAL);
  vClose(NAV_EDIT_CURRENT_TRACK_APPEARANCE);
  T_NAV_EDIT_vAfterUnlock(t.pSave, t.nIndex);
  T_NAV_EDIT_vGoodClick();
  // Visibility alone needs no new chart images: the overlay reads SCTV.
  if (t.bColorDirty || t.bStyleDirty) T_CHART_vReRenderAll();
}

void T_NAV_vETSave() {
  const NAV_EDIT_LOCK lock;
  const NAV_TRK_EDIT& t = s_TrkEdit;
  const U16 n = static_cast<U16>(t.nIndex);
  T_NAV_vRenameTrack(t.nIndex, t.sName);
  if (t.bVisibleDirty) T_NAV_vSetTrackVisibility(n, t.bVisible);
  if (t.bStyleDirty) (void)T_NAV_bSetTrackStyle(n, t.u32Style);
  if (t.bColorDirty) (void)T_NAV_bSetTrackColor(n, t.u32ActualColor);
  vClose(NAV_EDIT_TRACK);
  T_NAV_EDIT_vAfterUnlock(t.pSave, t.nIndex);
  T_NAV_EDIT_vGoodClick();
  if (t.bVisibleDirty || t.bColorDirty || t.bStyleDirty) T_CHART_vReRenderAll();
}

void T_NAV_vEDTSave() {
  const NAV_EDIT_LOCK lock;
  const NAV_TRK_EDIT& t = s_TrkEdit;
  if (t.bVisibleDirty) H_KEY_vSetAt(KEY_SNDV, t.bVisible ? 0xFFFFFFFFu : 0u, P_NORMAL);
  if (t.bStyleDirty) H_KEY_vSetAt(KEY_SNDS, t.u32Style, P_NORMAL);
  if (t.bColorDirty) {
    H_KEY_vSetAt(KEY_SNRC, t.u32ColorSetting, P_NORMAL);
    H_KEY_vSetAt(KEY_SNDC, t.u32ActualColor, P_NORMAL);
  }
  vClose(NAV_EDIT_TRACK_DEFAULT);
  T_NAV_EDIT_vAfterUnlock(t.pCancel, t.nIndex);
  T_NAV_EDIT_vGoodClick();
}

void T_NAV_vETCancel() {
  const NAV_EDIT_LOCK lock;
  const NAV_EDIT_STATE e = T_NAV_EDIT_eState();
  if (e == NAV_EDIT_CURRENT_TRACK_APPEARANCE || e == NAV_EDIT_TRACK || e == NAV_EDIT_TRACK_DEFAULT) {
    T_NAV_EDIT_vResetState();
  }
  T_NAV_EDIT_vAfterUnlock(s_TrkEdit.pCancel, s_TrkEdit.nIndex);
  T_NAV_EDIT_vGoodClick();
}

// ---- value steps ----

namespace {

// One step of an attribute: refused (bad click) at its end, else the change
// marks the record and the attribute as changed.
void vStep(bool bCan, BOOLEAN* pbAttributeDirty, void (*pfChange)(NAV_TRK_EDIT&)) {
  if (!bCan) {
    T_NAV_EDIT_vBadClick();
    return;
  }
  pfChange(s_TrkEdit);
  s_TrkEdit.bDirty = TRUE;
  *pbAttributeDirty = TRUE;
  T_NAV_EDIT_vGoodClick();
}

}  // namespace

void T_NAV_vETVisibilityUp() {
  vStep(s_TrkEdit.bVisible != FALSE, &s_TrkEdit.bVisibleDirty, [](NAV_TRK_EDIT& t) { t.bVisible = FALSE; });
}
void T_NAV_vETVisibilityDown() {
  vStep(s_TrkEdit.bVisible == FALSE, &s_TrkEdit.bVisibleDirty, [](NAV_TRK_EDIT& t) { t.bVisible = TRUE; });
}
void T_NAV_vETStyleUp() {
  vStep(s_TrkEdit.u32Style > 0, &s_TrkEdit.bStyleDirty, [](NAV_TRK_EDIT& t) { --t.u32Style; });
}
void T_NAV_vETStyleDown() {
  vStep(s_TrkEdit.u32Style < STYLE_LAST, &s_TrkEdit.bStyleDirty, [](NAV_TRK_EDIT& t) { ++t.u32Style; });
}
void T_NAV_vETColorUp() {
  vStep(s_TrkEdit.u32ActualColor > 0, &s_TrkEdit.bColorDirty, [](NAV_TRK_EDIT& t) {
    --t.u32ActualColor;
    t.bUseRandomColor = FALSE;
  });
}
void T_NAV_vETColorDown() {
  vStep(s_TrkEdit.u32ActualColor < COLOR_LAST, &s_TrkEdit.bColorDirty, [](NAV_TRK_EDIT& t) { ++t.u32ActualColor; });
}

void T_NAV_EDIT_vTrackTestReset() {
  const NAV_EDIT_LOCK lock;
  s_TrkEdit = NAV_TRK_EDIT{};
  s_TrkSel = NAV_TRK_SEL{};
}
