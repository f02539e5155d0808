// The edit windows' key handler, value stepping, save and cancel flow and
// shared helpers.
#include "navscreens/t_nav_group_edit.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <iterator>

#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_navdb.h"
#include "generated/phrases/g_phrases_t_nav_group_phrases.h"
#include "nav/t_nav_icons.h"
#include "navdb/t_nav_group_data.h"
#include "navscreens/t_nav_group_dir.h"
#include "navscreens/t_nav_group_note.h"
#include "navscreens/t_nav_group_popup.h"
#include "runtime/h_database.h"
#include "runtime/h_key.h"
#include "runtime/l_mutex.h"
#include "runtime/language.h"
#include "g_icons.h"
#include "ui/g_fonts.h"
#include "ui/t_info.h"
#include "ui/t_menu.h"

namespace {

namespace P = T_NAV_GROUP_PHRASES;

// ---- rows ----

BOOLEAN bSelectable(const EDIT_FIELD& f) {
  return (f.type != EDIT_TYPE_STATIC && !f.bDisabled && !f.bInactive) ? TRUE : FALSE;
}

EDIT_FIELD* pCurrentRow(POPUP_EDIT_WINDOW* w) {
  for (EDIT_FIELD* f = w->pEditFields; f != nullptr && f->name != nullptr; ++f) {
    if (f->highlight >= 0) return f;
  }
  return nullptr;
}

// Up (-1) or down (+1) to the next selectable row.
void vMoveRow(POPUP_EDIT_WINDOW* w, EDIT_FIELD* pCurrent, int nDir) {
  EDIT_FIELD* pFirst = w->pEditFields;
  for (EDIT_FIELD* f = pCurrent;;) {
    if (nDir < 0 && f == pFirst) break;
    f += nDir;
    if (f->name == nullptr) break;
    if (bSelectable(*f)) {
      pCurrent->highlight = -1;
      f->highlight = 0;
      T_NAV_GROUP_vGoodClick();
      return;
    }
  }
  T_NAV_GROUP_vBadClick();
}

BOOLEAN bUpdate(POPUP_EDIT_WINDOW* w) { return w->pUpdateDataFunc != nullptr ? w->pUpdateDataFunc(w) : TRUE; }

// Every close of a window ends the MARK save of the new-mark icon popup.
void vClose(POPUP_EDIT_WINDOW* w) {
  if (w->parent.pDestoryFunc != nullptr) w->parent.pDestoryFunc(&w->parent);
  w->parent.bActive = FALSE;
  T_NAV_GROUP_rState().s_bMarkFlag = FALSE;
}

// A new item was not saved: its default-name number is given back.
void vGiveBackDefaultName() {
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  if (s.s_bNewGroupCreated) {
    s.s_bNewGroupCreated = FALSE;
    (void)H_DATABASE_bUpdateEverythingS32(KEY_SGID.id, s.s_s32OldGroupCount2Name, P_NORMAL, D_UNKNOWN, nullptr,
                                          DB_NEVER_TIMES_OUT);
  } else if (s.s_bNewWaypointCreated) {
    s.s_bNewWaypointCreated = FALSE;
    (void)H_DATABASE_bUpdateEverythingS32(KEY_SWID, s.s_s32OldWaypointCount2Name, P_NORMAL, D_UNKNOWN, nullptr,
                                          DB_NEVER_TIMES_OUT);
  } else {
    s.s_bNewRouteCreated = FALSE;
  }
}

// A new item was saved: it keeps its number.
void vKeepDefaultName() {
  NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
  s.s_bNewGroupCreated = FALSE;
  s.s_bNewWaypointCreated = FALSE;
  s.s_bNewRouteCreated = FALSE;
}

void vSaveAndClose(POPUP_EDIT_WINDOW* w) {
  if (w->pSaveFunc != nullptr) {
    if (!bUpdate(w)) {
      T_NAV_GROUP_vBadClick();
      return;
    }
    w->pSaveFunc(w->pData, w->u32Index);
    vKeepDefaultName();
  }
  vClose(w);
  T_NAV_GROUP_vGoodClick();
}

void vExit(POPUP_EDIT_WINDOW* w) {
  if (w->bDirty) {
    // The window stays up under the question; its answer decides the name.
    T_NAV_GROUP_vAskConfirmation(LANGUAGE_pcText(P::Save_Changes), T_NAV_GROUP_vEditWindowSaveAndExit,
                                 T_NAV_GROUP_vEditWindowCancelAndExit);
  } else {
    if (w->pCancelFunc != nullptr) w->pCancelFunc(w->u32Index);
    vClose(w);
    vGiveBackDefaultName();
  }
  T_NAV_GROUP_vGoodClick();
}

// Up or down inside a value: the position steps by its letter.
void vStep(POPUP_EDIT_WINDOW* w, EDIT_FIELD* f, BOOLEAN bForward) {
  const U16 u16Positions = T_NAV_GROUP_u16EditPositions(f);
  const S16 n = f->highlight;
  if (n > u16Positions || f->value_string == nullptr) {  // a position past the row: back to the whole row
    f->highlight = 0;
    T_NAV_GROUP_vBadClick();
    return;
  }
  const auto eLetter = static_cast<GROUP_MGR_EDIT_TYPE>(static_cast<U8>(f->candidate_mask[n - 1]));
  const char c = T_NAV_GROUP_cEditWindowStepValue(f, f->value_string[n - 1], eLetter, bForward);
  if (static_cast<U8>(c) == 0xFF) {
    T_NAV_GROUP_vBadClick();
    return;
  }
  f->value_string[n - 1] = c;
  w->bDirty = TRUE;
  if (f->pHookDataFunc != nullptr) f->pHookDataFunc(w);
  T_NAV_GROUP_vGoodClick();
}

void vEast(POPUP_EDIT_WINDOW* w, EDIT_FIELD* f) {
  if (f->type == EDIT_TYPE_SAVE) {
    vSaveAndClose(w);
    return;
  }
  const U16 u16Positions = T_NAV_GROUP_u16EditPositions(f);
  const S16 p0 = f->highlight;
  for (S16 p = p0; p < u16Positions;) {
    ++p;
    if (f->candidate_mask[p - 1] == ' ') continue;
    f->highlight = p;
    if (f->candidate_mask[p - 1] == 'C' && f->value_string != nullptr && f->value_string[p - 1] == '\0') {
      f->value_string[p - 1] = ' ';  // the text grows by one blank
      f->value_string[p] = '\0';
    }
    T_NAV_GROUP_vGoodClick();
    return;
  }
  // The end of the row: its value is taken, then the next row.
  f->highlight = p0;
  if (!bUpdate(w)) {
    T_NAV_GROUP_vBadClick();
    return;
  }
  f->highlight = 0;
  vMoveRow(w, f, +1);
}

void vWest(POPUP_EDIT_WINDOW* w, EDIT_FIELD* f) {
  if (f->highlight == 0) {
    vMoveRow(w, f, -1);
    return;
  }
  if (f->highlight == 1) {
    if (!bUpdate(w)) {
      T_NAV_GROUP_vBadClick();
      return;
    }
    f->highlight = 0;
    T_NAV_GROUP_vGoodClick();
    return;
  }
  for (S16 p = std::min<S16>(f->highlight - 1, static_cast<S16>(T_NAV_GROUP_u16EditPositions(f))); p >= 1; --p) {
    if (f->candidate_mask[p - 1] != ' ') {
      f->highlight = p;
      T_NAV_GROUP_vGoodClick();
      return;
    }
  }
  T_NAV_GROUP_vBadClick();
}

// The edit window behind the active popup, when one is open.
POPUP_EDIT_WINDOW* pOpenEditWindow() {
  POPUP_WINDOW* p = T_NAV_GROUP_rState().s_pActivePopup;
  if (p == nullptr || !p->bActive) return nullptr;
  if (p->pKeyHandleFunc != T_NAV_GROUP_bEditWindowHandleKeys &&
      p->pKeyHandleFunc != T_NAV_GROUP_bEditWaypointSettingsWindowHandleKeys) {
    return nullptr;
  }
  return reinterpret_cast<POPUP_EDIT_WINDOW*>(p);  // the base is the first member
}

// ---- stepping ----

const char* pcSteps(GROUP_MGR_EDIT_TYPE e) {
  switch (e) {
    case EDIT_TYPE_CHAR: return LANGUAGE_pcText(P::Alphabet);
    case EDIT_TYPE_00: return " 0123456789";
    case EDIT_TYPE_01: return "01";
    case EDIT_TYPE_03: return "0123";
    case EDIT_TYPE_05: return "012345";
    case EDIT_TYPE_07: return "01234567";
    case EDIT_TYPE_09: return "0123456789";
    case EDIT_TYPE_NS: return "NS";
    case EDIT_TYPE_EW: return "EW";
    default: return nullptr;
  }
}

// ---- icon categories ----

constexpr U16 s_au16All[] = {0,  1,  2,  3,  4,  5,  6,  7,  8,  9,  10, 11, 12, 13, 14, 15, 16, 17,
                             18, 19, 20, 21, 22, 23, 24, 25, 26, 27, 28, 29, 30, 31, 32, 33, 34, 35,
                             36, 37, 38, 39, 40, 41, 42, 43, 44, 45, 46, 47, 48, 49, 50, 51, 52, 53,
                             54, 55, 56, 57, 58, 59, 60, 61, 62, 63, 64, 65, 66, 67, 68, 69, 70, 71};
constexpr U16 s_au16Environment[] = {4, 27, 12, 13, 64, 39, 57, 41, 62, 11, 44, 61, 68, 45, 50, 43};
constexpr U16 s_au16Fish[] = {3, 32, 53, 67, 63, 56, 60, 49, 48};
constexpr U16 s_au16Recreation[] = {8, 15, 55, 33, 69, 65, 54};
constexpr U16 s_au16Navigation[] = {6, 7, 20, 70, 5, 1, 17, 18, 19, 36, 35, 38, 47, 34, 29, 28, 71};
constexpr U16 s_au16Supplies[] = {16, 10, 14, 25, 26};
constexpr U16 s_au16Alerts[] = {9, 11, 51, 52, 30, 58};
constexpr U16 s_au16Geometry[] = {0, 21, 2, 40, 22, 23, 24};
static_assert(std::size(s_au16All) == NAV_ICON_COUNT);

struct CATEGORY {
  const U16* pu16;
  U16 u16Count;
};
constexpr CATEGORY s_aCategories[ICONCATEGORY_COUNT] = {
    {s_au16All, std::size(s_au16All)},
    {s_au16Environment, std::size(s_au16Environment)},
    {s_au16Fish, std::size(s_au16Fish)},
    {s_au16Recreation, std::size(s_au16Recreation)},
    {s_au16Navigation, std::size(s_au16Navigation)},
    {s_au16Supplies, std::size(s_au16Supplies)},
    {s_au16Alerts, std::size(s_au16Alerts)},
    {s_au16Geometry, std::size(s_au16Geometry)},
};


// The popup drawn over the current view, with the manager's note first.
void vRenderOnItsOwn(BITMAP* pBitmap) {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  T_NAV_GROUP_vDrawNote(pBitmap);
  POPUP_WINDOW* p = T_NAV_GROUP_rState().s_pActivePopup;
  if (p != nullptr && p->bActive && p->pDrawFunc != nullptr) p->pDrawFunc(p, pBitmap);
}

}  // namespace

const PHRASE* const s_StringListIconCategory[ICONCATEGORY_COUNT] = {
    &P::All, &P::Environment, &P::Fish, &P::Recreation, &P::Navigation, &P::Supplies, &P::Alterts, &P::Geometry,
};

const ICON* const s_IconListShareLock[2] = {&wpt_mngmnt_lock_icon, &wpt_mngmnt_check};
const ICON* const s_IconListShowHide[2] = {&wpt_mngmnt_not_visible_icon, &wpt_mngmnt_visible_icon};

// ---- keys ----

BOOLEAN T_NAV_GROUP_bEditWindowHandleKeys(POPUP_WINDOW* pWin, const MSG_KEY_CHANGE* pMsg) {
  if (pWin == nullptr || pMsg == nullptr) return TRUE;
  auto* w = reinterpret_cast<POPUP_EDIT_WINDOW*>(pWin);  // the base is the first member
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  EDIT_FIELD* f = pCurrentRow(w);
  switch (pMsg->key) {
    case KEYMASK_CURSOR:
      if (f == nullptr) {
        T_NAV_GROUP_vBadClick();
        break;
      }
      switch (pMsg->cursor) {
        case CURSOR_NORTH:
          if (f->highlight > 0) {
            vStep(w, f, TRUE);
          } else {
            vMoveRow(w, f, -1);
          }
          break;
        case CURSOR_SOUTH:
          if (f->highlight > 0) {
            vStep(w, f, FALSE);
          } else {
            vMoveRow(w, f, +1);
          }
          break;
        case CURSOR_EAST: vEast(w, f); break;
        case CURSOR_WEST: vWest(w, f); break;
        default: break;  // diagonals and the rest: nothing
      }
      break;
    case KEYMASK_MARK:
      if (T_NAV_GROUP_rState().s_bMarkFlag) vSaveAndClose(w);
      break;
    case KEYMASK_EXIT: vExit(w); break;
    default: T_NAV_GROUP_vBadClick(); break;
  }
  return TRUE;
}

BOOLEAN T_NAV_GROUP_bEditWaypointSettingsWindowHandleKeys(POPUP_WINDOW* pWin, const MSG_KEY_CHANGE* pMsg) {
  (void)T_NAV_GROUP_bEditWindowHandleKeys(pWin, pMsg);
  return TRUE;
}

// ---- stepping ----

U16 T_NAV_GROUP_u16EditPositions(const EDIT_FIELD* pEditField) {
  if (pEditField == nullptr || pEditField->candidate_mask == nullptr) return 0;
  return static_cast<U16>(strnlen(pEditField->candidate_mask, pEditField->string_len));
}

U16 T_NAV_GROUP_u16ListEntry(const EDIT_FIELD* pEditField) {
  if (pEditField == nullptr || pEditField->value_string == nullptr) return 0;
  const U8 v = static_cast<U8>(pEditField->value_string[0]);
  U16 n = pEditField->nDisplayList;
  if (pEditField->type == EDIT_TYPE_ICON) n = NAV_ICON_COUNT;
  return v < n ? v : 0;
}

char T_NAV_GROUP_cEditWindowStepValue(const EDIT_FIELD* pEditField, char oldValue, GROUP_MGR_EDIT_TYPE type,
                                      BOOLEAN bForward) {
  const U8 v = static_cast<U8>(oldValue);
  // Cyclic in 0..n-1; a value outside steps from 0, an empty list not at all.
  const auto cCycle = [v, bForward, oldValue](U32 n) -> char {
    if (n == 0) return oldValue;
    const U32 u32From = v < n ? v : 0;
    return static_cast<char>(bForward ? (u32From + 1) % n : (u32From + n - 1) % n);
  };
  switch (type) {
    case EDIT_TYPE_ICON_ARRAY:
    case EDIT_TYPE_STRING_LIST:
    case EDIT_TYPE_ICON_VAR: return cCycle(pEditField != nullptr ? pEditField->nDisplayList : 0);
    case EDIT_TYPE_ICON: return cCycle(NAV_ICON_COUNT);
    case EDIT_TYPE_COLOR: return cCycle(16);
    case EDIT_TYPE_TRACKSTYLE: return cCycle(5);
    case EDIT_TYPE_WAKELINECOLOR: return cCycle(17);
    case EDIT_TYPE_WAKELINESTYLE: return cCycle(2);
    case EDIT_TYPE_YESNO: return static_cast<char>(v < 2 ? 1 - v : 0);
    default: break;
  }
  const char* pcSteps = ::pcSteps(type);
  if (pcSteps == nullptr) return static_cast<char>(0xFF);
  const char* pcAlphabet = LANGUAGE_pcText(P::Alphabet);
  const char cFirst = pcAlphabet[0] != '\0' ? pcAlphabet[0] : oldValue;
  const char cOld = (type == EDIT_TYPE_CHAR && oldValue == '\0') ? ' ' : oldValue;
  const size_t n = strlen(pcSteps);
  const char* pc = cOld != '\0' ? strchr(pcSteps, cOld) : nullptr;
  if (n == 0 || pc == nullptr) return cFirst;
  const size_t i = static_cast<size_t>(pc - pcSteps);
  return pcSteps[bForward ? (i + 1) % n : (i + n - 1) % n];
}

// ---- answers ----

void T_NAV_GROUP_vEditWindowSaveAndExit() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  POPUP_EDIT_WINDOW* w = pOpenEditWindow();
  if (w == nullptr) return;
  if (!bUpdate(w)) {
    T_NAV_GROUP_vBadClick();
    return;
  }
  if (w->pSaveFunc != nullptr) w->pSaveFunc(w->pData, w->u32Index);
  vKeepDefaultName();
  vClose(w);
  T_NAV_GROUP_vGoodClick();
}

void T_NAV_GROUP_vEditWindowCancelAndExit() {
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  POPUP_EDIT_WINDOW* w = pOpenEditWindow();
  if (w == nullptr) return;
  if (w->pCancelFunc != nullptr) w->pCancelFunc(w->u32Index);
  vClose(w);
  vGiveBackDefaultName();
  T_NAV_GROUP_vGoodClick();
}

// ---- icon categories ----

const U16* T_NAV_GROUP_pu16IconCategoryList(U32 u32Category, U16* pu16Count) {
  if (u32Category >= ICONCATEGORY_COUNT) return nullptr;
  if (pu16Count != nullptr) *pu16Count = s_aCategories[u32Category].u16Count;
  return s_aCategories[u32Category].pu16;
}

U8 T_NAV_GROUP_u8IconOfRow(const EDIT_FIELD* pEditField) {
  if (pEditField == nullptr || pEditField->pDisplayList == nullptr) return 0;
  const U16 u16Icon = static_cast<const U16*>(pEditField->pDisplayList)[T_NAV_GROUP_u16ListEntry(pEditField)];
  return u16Icon < NAV_ICON_COUNT ? static_cast<U8>(u16Icon) : 0;
}

void T_NAV_GROUP_vEditIconCategoryChange(void* pEditWin) {
  auto* w = static_cast<POPUP_EDIT_WINDOW*>(pEditWin);
  if (w == nullptr || w->pEditFields == nullptr) return;
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  for (EDIT_FIELD* f = w->pEditFields; f->name != nullptr && f[1].name != nullptr; ++f) {
    if (f->type != EDIT_TYPE_STRING_LIST || f[1].type != EDIT_TYPE_ICON_ARRAY) continue;
    U16 u16Count = 0;
    const U16* pu16 = T_NAV_GROUP_pu16IconCategoryList(static_cast<U8>(f->value_string[0]), &u16Count);
    if (pu16 == nullptr || f[1].value_string == nullptr) return;
    f[1].pDisplayList = pu16;
    f[1].nDisplayList = u16Count;
    f[1].value_string[0] = 0;
    return;
  }
}

// ---- shared helpers ----

void T_NAV_GROUP_vTrimName(char* pcField, size_t nField, const char* pcText) {
  if (pcField == nullptr || nField == 0) return;
  memset(pcField, 0, nField);
  if (pcText == nullptr) return;
  const size_t n = strnlen(pcText, nField);
  memcpy(pcField, pcText, n);
  for (size_t i = n; i > 1 && (pcField[i - 1] == ' ' || pcField[i - 1] == '\0'); --i) pcField[i - 1] = '\0';
}

char* T_NAV_GROUP_sGetCreateTimeText(U32 u32DateTime) {
  static char s_acText[NAV_GROUP_CREATE_TIME_TEXT];
  char acTime[T_INFO_MAX_TEXT + 1] = "";
  char acDate[T_INFO_MAX_TEXT + 1] = "";
  T_INFO_vFormatTime(static_cast<time_t>(u32DateTime), TRUE, TRUE, acTime, acDate, nullptr);
  // Cut to the buffer in every language, never past it.
  snprintf(s_acText, sizeof s_acText, "%s: %s %s", LANGUAGE_pcText(P::Created), acTime, acDate);
  return s_acText;
}

// ---- window geometry ----

S32 T_NAV_GROUP_s32CharHeight() {
  const FONT_DEF* pFont = std_11x14_font_def_ptr.load();
  return pFont != nullptr ? static_cast<S32>(pFont->u32Height) : 14;
}

void T_NAV_GROUP_vPlaceEditWindow(POPUP_WINDOW* pWin, S32 s32Height) {
  if (pWin == nullptr) return;
  pWin->nWidth = 384;
  pWin->nHeight = s32Height;
  pWin->ptAnchor = POINT{288, (480 - s32Height) / 2};
}

void T_NAV_GROUP_vOpenEditWindow(POPUP_EDIT_WINDOW* pWin, const char* const* pTitle, S32 s32Height,
                                 EDIT_FIELD* pRows, void* pData, const char* const* ppFooter, U16 u16Index,
                                 EDIT_UPDATE_FUNC pfUpdate, EDIT_SAVE_FUNC pfSave) {
  POPUP_EDIT_WINDOW& w = *pWin;
  w = POPUP_EDIT_WINDOW{};
  w.parent.strTitle = pTitle;
  T_NAV_GROUP_vPlaceEditWindow(&w.parent, s32Height);
  w.parent.ppStrFooter = ppFooter;
  w.parent.pKeyHandleFunc = T_NAV_GROUP_bEditWindowHandleKeys;
  w.parent.pDrawFunc = T_NAV_GROUP_vEditWindowDraw;
  w.parent.pData = pData;
  w.pEditFields = pRows;
  w.pUpdateDataFunc = pfUpdate;
  w.pSaveFunc = pfSave;
  w.pData = pData;
  w.u32Index = u16Index;
  w.parent.bActive = TRUE;
  T_NAV_GROUP_rState().s_pActivePopup = &w.parent;
}

// ---- popups on their own ----

void T_NAV_GROUP_vShowPopupOnItsOwn(POPUP_EDIT_WINDOW* pWindow, GROUP_MGR_MODE eMode, DRAW_FUNCTION* pfRender) {
  if (pWindow == nullptr) return;
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    s.s_InputState = STATE_ITEM_LIST;
    s.s_GroupMgrMode = eMode;
    pWindow->parent.pDestoryFunc = T_NAV_GROUP_vExitDialog;
    pWindow->parent.bActive = TRUE;
    s.s_pActivePopup = &pWindow->parent;
  }
  (void)U_KEYBOARD_bRegisterKeys(M_NAV, NAV_GROUP_KEYS_BUT_CURSOR, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_DIALOG_BOX);
  (void)U_KEYBOARD_bRegisterKeys(M_NAV, KEYMASK_CURSOR, KEY_DOWN, TRUE, TRUE, CURSOR_4, REGISTER_DIALOG_BOX);
  (void)U_VIEW_bRegisterLayer(pfRender, NAV_GROUP_MAIN_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr, nullptr);
  T_NAV_GROUP_vGoodClick();
}

void T_NAV_GROUP_vExitDialog(POPUP_WINDOW*) {
  {
    const L_MUTEX_GUARD lock(RES_NAV_DATA);
    T_NAV_GROUP_rState().s_InputState = STATE_SLEEP;
  }
  (void)U_KEYBOARD_bUnregisterKeys(M_NAV, NAV_GROUP_KEYS_OF_MANAGER);
  (void)U_VIEW_bUnRegisterLayer(NAV_GROUP_MAIN_LAYER);
}

void T_NAV_GROUP_vWaypointSettingsRender(BITMAP* pBitmap, WINDOW_SPECIFICATION*) { vRenderOnItsOwn(pBitmap); }
void T_NAV_GROUP_vWakelineSettingsRender(BITMAP* pBitmap, WINDOW_SPECIFICATION*) { vRenderOnItsOwn(pBitmap); }
void T_NAV_GROUP_vWakelineInfoSettingsRender(BITMAP* pBitmap, WINDOW_SPECIFICATION*) { vRenderOnItsOwn(pBitmap); }

void T_NAV_GROUP_vExitMainWindow() { T_NAV_GROUP_vReset(0); }
