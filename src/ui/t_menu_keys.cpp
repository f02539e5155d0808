// Keys in menus. The menu task hands every key event it owns here (after the
// EXIT hold-over); each handler changes the menu state, steps values by the
// rules of the value module, writes settings at priority 2 (a slider only at
// the release of its key), clicks good or bad, and asks for a redraw. All of
// it runs in the menu task's thread with RES_MENU held.
#include "ui/t_menu_keys.h"

#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_ui.h"
#include "platform/t_startup.h"
#include "nav/t_nav_alarm.h"
#include "n2k/gui_readout_standin.h"
#include "runtime/h_database.h"
#include "runtime/l_clock.h"
#include "runtime/l_sema.h"
#include "ui/t_menu.h"
#include "ui/t_menu_state.h"
#include "ui/t_view.h"
#include "ui/u_view.h"
#include "nav/t_nav_goto.h"

namespace {

TICKS tNow() { return static_cast<TICKS>(L_CLOCK_qwGetTimeInMillis()); }
void vGood() { (void)L_SEMA_Signal(SEMA_KEYCLICK_GOOD); }
void vBad() { (void)L_SEMA_Signal(SEMA_KEYCLICK_BAD); }
void vClick(BOOLEAN bAccepted, U32 u32Count) {
  if (!bAccepted) {
    vBad();
  } else if (u32Count <= 1) {
    vGood();  // a held key clicks on its first event only
  }
}

MENU_ITEM* pSelectedRow() {
  if (!s_bMenuItemActive || s_activeMenuItemIndex < 0 || s_activeMenuItemIndex >= s_numActiveMenuItems) {
    return nullptr;
  }
  return s_activeMenuList[s_activeMenuItemIndex];
}

BOOLEAN bIsSlider(const MENU_ITEM* p) {
  return (p != nullptr && (p->control == M_SLIDER || p->control == M_SLIDER_VARIABLE_STEP ||
                           p->control == M_SLIDER_IMMEDIATE))
             ? TRUE
             : FALSE;
}

// An open in-place list: a sub-menu row or action list with bIsActive.
BOOLEAN bOpenInPlace(const MENU_ITEM* p, BOOLEAN bWithHot) {
  if (p == nullptr) return FALSE;
  if (p->control == M_SUB_MENU || (bWithHot && p->control == M_SUB_MENU_HOT)) return p->parameters.subMenu.bIsActive;
  if (p->control == M_ACTION_LIST || p->control == M_ACTION_LIST_SHRUNKEN) return p->parameters.actionList.bIsActive;
  return FALSE;
}
U32 u32Choices(const MENU_ITEM* p) {
  return (p->control == M_ACTION_LIST || p->control == M_ACTION_LIST_SHRUNKEN) ? p->parameters.actionList.numberChoices
                                                                              : p->parameters.subMenu.numberChoices;
}
void vCloseInPlace(MENU_ITEM* p) {
  if (p->control == M_ACTION_LIST || p->control == M_ACTION_LIST_SHRUNKEN) {
    p->parameters.actionList.bIsActive = FALSE;
  } else {
    p->parameters.subMenu.bIsActive = FALSE;
  }
  p->value.RawData = 0;
  p->value.u32Val = 0;
}

void vShowConfirm() {
  s_bConfirmActive = TRUE;
  (void)U_VIEW_bRegisterLayer(T_MENU_vDrawConfirmMenuLayer, CONFIRM_MENU_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr,
                              nullptr, nullptr);
}
void vHideConfirm() {
  s_bConfirmActive = FALSE;
  (void)U_VIEW_bUnRegisterLayer(CONFIRM_MENU_LAYER);
}

BOOLEAN bListKind(ACTIVE_MENU e) {
  return (e == QUICK_SETUP_MENU || e == EXPRESS_MENU || T_MENU_bIsSubMenuKind(e) || e == INFO_MENU ||
          e == FLOATING_MENU)
             ? TRUE
             : FALSE;
}
U8 u8VisibleRows() { return s_activeMenu == QUICK_SETUP_MENU ? MENU_QUICK_VISIBLE_ROWS : MENU_VISIBLE_ROWS; }
S32* ps32Top() { return T_MENU_bIsSubMenuKind(s_activeMenu) ? &s_TopSubMenuItem : &s_TopMenuItem; }

// Moves the choice of an open in-place list; FALSE at its ends.
BOOLEAN bMoveChoice(MENU_ITEM* p, S32 s32Dir) {
  const U32 u = p->value.u32Val;
  if (s32Dir < 0 && u == 0) return FALSE;
  if (s32Dir > 0 && u + 1 >= u32Choices(p)) return FALSE;
  p->value.u32Val = s32Dir < 0 ? u - 1 : u + 1;
  return TRUE;
}

// ---- MENU ---------------------------------------------------------------------

void vHandleMenuKey() {
  switch (s_activeMenu) {
    case NO_MENU: {
      BOOLEAN bRemote = FALSE;
      if (H_DATABASE_bFetchBoolean(KEY_RMNU, &bRemote) && bRemote) {
        T_NAV_vSetNavUINote(&PHRASE_NETWORK_MENU_OPEN, nullptr, FALSE);
        vBad();
        break;
      }
      T_MENU_vActivateHotMenu();
      vGood();
      break;
    }
    case EXPRESS_MENU:
      if (s_bConfirmActive) {
        T_MENU_vDoRemoveMenus(FALSE);
      } else {
        T_MENU_vActivateMainMenu();
      }
      vGood();
      break;
    case MAIN_MENU:
    case EXPRESS_SUB_MENU:
    case MAIN_SUB_MENU:
    case MAIN_SUB_MENU_1:
    case MAIN_SUB_MENU_2:
    case MAIN_SUB_MENU_3:
      T_MENU_vDoRemoveMenus(FALSE);
      vGood();
      break;
    case INFO_MENU:
    case FLOATING_MENU:
    case INFO_SUB_MENU:
      vBad();
      break;
    default:
      break;
  }
  GUI_vResetReadoutSubMenuStatus();
  s_bReadoutMenuActivate = FALSE;
}

// ---- EXIT ---------------------------------------------------------------------

void vHandleExitKey() {
  s_bMenuHidden = FALSE;
  if (s_activeMenu == QUICK_SETUP_MENU) {
    // The start-up task owns the quick configuration: it takes its rows and
    // layer away and notes that the unit has been configured.
    T_STARTUP_vRemoveQuickConfigMenu();
    T_MENU_vDoRemoveMenus(FALSE);
    vGood();
    return;
  }
  MENU_ITEM* pRow = pSelectedRow();
  switch (s_activeMenu) {
    case EXPRESS_MENU:
    case INFO_MENU:
    case FLOATING_MENU:
    case SINGLE_CENTERED_MENU: {
      if (s_bConfirmActive) {
        vHideConfirm();
      } else if (bOpenInPlace(pRow, TRUE)) {
        vCloseInPlace(pRow);
      } else {
        const BOOLEAN bFloating = s_activeMenu == FLOATING_MENU ? TRUE : FALSE;
        const MENU_FUNCTION fnExit =
            bFloating && s_activeFloatingMenu >= 0 && s_activeFloatingMenu < static_cast<S32>(MENU_NUM_FLOATING_MENUS)
                ? s_floatingMenus[s_activeFloatingMenu].ExitKeyHandler
                : nullptr;
        T_MENU_vDoRemoveMenus(FALSE);
        if (fnExit != nullptr) fnExit();
      }
      break;
    }
    case MAIN_MENU:
      if (s_bConfirmActive) {
        vHideConfirm();
      } else if (s_bMenuItemActive) {
        if (bOpenInPlace(pRow, FALSE)) {
          vCloseInPlace(pRow);
        } else {
          s_bMenuItemActive = FALSE;
          s_activeMenuItemIndex = 0;
          s_TopMenuItem = 0;
          T_MENU_vUpdateBottomMenuIndex(MENU_VISIBLE_ROWS, &s_TopMenuItem);
        }
      } else {
        T_MENU_vDoRemoveMenus(FALSE);
      }
      break;
    default:
      if (!T_MENU_bIsSubMenuKind(s_activeMenu)) break;
      if (pRow != nullptr && pRow->control == M_SELECTION_BOX) s_bReadoutMenuActivate = FALSE;
      if (s_bConfirmActive) {
        vHideConfirm();
      } else if (bOpenInPlace(pRow, TRUE)) {
        vCloseInPlace(pRow);
      } else {
        T_MENU_vReturnFromSubMenu();
      }
      GUI_vResetReadoutSubMenuStatus();
      break;
  }
  vGood();
}

// ---- cursor -------------------------------------------------------------------

U32 u32Steps(U32 u32Count) { return u32Count < 20 ? 1 : u32Count - 19; }

void vWrapToLast() {
  const S32 n = s_numActiveMenuItems;
  const S32 s32Visible = u8VisibleRows();
  s_activeMenuItemIndex = n - 1;
  *ps32Top() = n > s32Visible ? n - s32Visible : 0;
  T_MENU_vUpdateBottomMenuIndex(u8VisibleRows(), ps32Top());
}
void vWrapToFirst() {
  s_activeMenuItemIndex = 0;
  *ps32Top() = 0;
  T_MENU_vUpdateBottomMenuIndex(u8VisibleRows(), ps32Top());
}

void vNorthSouth(const MSG_KEY_CHANGE* pKey, BOOLEAN bNorth) {
  s_timer = tNow();
  if (s_bConfirmActive) {
    vBad();
    return;
  }
  s_bShowMenuList = TRUE;
  if (s_activeMenu == SINGLE_CENTERED_MENU) return;
  MENU_ITEM* pRow = pSelectedRow();
  const S32 s32Dir = bNorth ? -1 : 1;
  // North moves the choice of any open list; South that of every list but an
  // express sub-menu row, which lets the selection move instead.
  if (bOpenInPlace(pRow, bNorth || s_activeMenu == MAIN_MENU)) {
    vClick(bMoveChoice(pRow, s32Dir), pKey->count);
    return;
  }
  if (bListKind(s_activeMenu)) {
    if (s_numActiveMenuItems == 0) {
      vBad();
      return;
    }
    if (bNorth) {
      if (s_activeMenuItemIndex <= 0) {
        vWrapToLast();
      } else {
        (void)T_MENU_bMoveUpMenuList(u8VisibleRows());
      }
    } else if (!T_MENU_bMoveDownMenuList(u8VisibleRows())) {
      vWrapToFirst();
    }
    vClick(TRUE, pKey->count);
    return;
  }
  if (s_activeMenu != MAIN_MENU) return;
  if (!s_bMenuItemActive) {
    // From the tab strip into the rows: North to the last row, South to the first.
    if (s_numActiveMenuItems == 0) {
      vBad();
      return;
    }
    s_bMenuItemActive = TRUE;
    if (bNorth) {
      vWrapToLast();
    } else {
      vWrapToFirst();
    }
    vClick(TRUE, pKey->count);
    return;
  }
  if (bNorth) {
    (void)T_MENU_bMoveUpMenuList(MENU_VISIBLE_ROWS);  // row 0 goes to the tab strip
  } else if (!T_MENU_bMoveDownMenuList(MENU_VISIBLE_ROWS)) {
    s_bMenuItemActive = FALSE;
    s_activeMenuItemIndex = 0;
    s_TopMenuItem = 0;
    T_MENU_vUpdateBottomMenuIndex(MENU_VISIBLE_ROWS, &s_TopMenuItem);
  }
  vClick(TRUE, pKey->count);
}

BOOLEAN bNextTab(S32 s32Dir) {
  if (s_lastTabIndex < 0) return FALSE;
  const S32 n = s_lastTabIndex + 1;
  for (S32 k = 1; k <= n; ++k) {
    const S32 i = ((s_activeTab + s32Dir * k) % n + n) % n;
    if (i < static_cast<S32>(MENU_NUM_TABS) && s_mainMenuTabs[i].bTabActive) {
      if (i == s_activeTab) return FALSE;
      s_activeTab = i;
      return TRUE;
    }
  }
  return FALSE;  // no active tab at all: the strip stays as it is
}

void vCallChoice(MENU_ITEM* pRow) {
  const M_ACTION_LIST_PARAMETERS& a = pRow->parameters.actionList;
  const U32 u = pRow->value.u32Val;
  if (a.pt2Function != nullptr && u < a.numberChoices && a.pt2Function[u] != nullptr) a.pt2Function[u]();
}

// A variable-step slider steps by its level (1, 5 or 10 in display units,
// chosen from the value and the row's two levels), which may also bring a
// held key's multiplier back to 1 near a level.
BOOLEAN bStepSlider(MENU_ITEM* pRow, S32 s32Dir, U32 u32Count) {
  const M_SLIDER_PARAMETERS& sp = pRow->parameters.slider;
  DB_DATA_TYPE step = sp.stepValue;
  U32 u32Multiplier = u32Steps(u32Count);
  if (pRow->control == M_SLIDER_VARIABLE_STEP) {
    const float fVal = pRow->dataFormat == DF_FLOAT         ? pRow->unitsValue.fVal
                       : pRow->dataFormat == DF_UNSIGNED32 ? static_cast<float>(pRow->unitsValue.u32Val)
                                                           : static_cast<float>(pRow->unitsValue.s32Val);
    const STEP_LEVEL e = T_MENU_eGetStepLevel(fVal, sp.accelStep1.fVal, sp.accelStep2.fVal, &u32Multiplier,
                                              s32Dir > 0 ? TRUE : FALSE);
    step.RawData = 0;
    if (pRow->dataFormat == DF_FLOAT) {
      step.fVal = static_cast<float>(e);
    } else {
      step.u32Val = static_cast<U32>(e);  // the same bits for a signed step
    }
  }
  return s32Dir > 0 ? T_MENU_bIncrementValue(pRow->DataType, &pRow->value, &pRow->unitsValue, pRow->dataFormat,
                                             pRow->units, sp.maxValue, step, u32Multiplier)
                    : T_MENU_bDecrementValue(pRow->DataType, &pRow->value, &pRow->unitsValue, pRow->dataFormat,
                                             pRow->units, sp.minValue, step, u32Multiplier);
}

BOOLEAN bStepRanged(MENU_ITEM* pRow, S32 s32Dir, U32 u32Count, DB_DATA_TYPE minV, DB_DATA_TYPE maxV,
                    DB_DATA_TYPE step) {
  const U32 n = u32Steps(u32Count);
  const BOOLEAN b = s32Dir > 0 ? T_MENU_bIncrementValue(pRow->DataType, &pRow->value, &pRow->unitsValue,
                                                        pRow->dataFormat, pRow->units, maxV, step, n)
                               : T_MENU_bDecrementValue(pRow->DataType, &pRow->value, &pRow->unitsValue,
                                                        pRow->dataFormat, pRow->units, minV, step, n);
  if (b) T_MENU_vWriteValue(pRow);
  return b;
}

BOOLEAN bStepSelection(MENU_ITEM* pRow, S32 s32Dir) {
  M_SELECTION_BOX_PARAMETERS& sb = pRow->parameters.selectionBox;
  U32 u = sb.CurSelection;
  if (s32Dir > 0) {
    if (u + 1 >= sb.numberSelections) {
      if (!s_bLoopSelections || sb.numberSelections == 0) return FALSE;
      u = 0;
    } else {
      ++u;
    }
  } else {
    if (u == 0) return FALSE;  // no wrap to the left
    --u;
  }
  sb.CurSelection = static_cast<U8>(u);
  if (sb.pSelectionValueArray != nullptr) pRow->value.u32Val = sb.pSelectionValueArray[u];
  T_MENU_vWriteValue(pRow);
  return TRUE;
}

void vEastWest(const MSG_KEY_CHANGE* pKey, BOOLEAN bEast) {
  if (tNow() - s_timer <= MENU_SIDEWAYS_HOLD_MS) return;
  const S32 s32Dir = bEast ? 1 : -1;
  if (s_activeMenu == MAIN_MENU && !s_bMenuItemActive) {
    if (bNextTab(s32Dir)) {
      vClick(TRUE, pKey->count);
      T_MENU_vUpdateActiveMenuList();
    } else {
      vBad();
    }
    return;
  }
  MENU_ITEM* pRow = pSelectedRow();
  if (pRow == nullptr) {
    vBad();
    return;
  }
  if (s_activeMenu == EXPRESS_MENU) {
    const BOOLEAN bShowList =
        (pRow->control == M_ACTION || pRow->control == M_ACTION_EXT || pRow->control == M_SUB_MENU ||
         pRow->control == M_ACTION_LIST || pRow->control == M_ACTION_LIST_SHRUNKEN ||
         (pRow->control == M_SELECTION_BOX && pRow->parameters.selectionBox.FourCharId == KEY_CVAS))
            ? TRUE
            : FALSE;
    s_bShowMenuList = bShowList;
  }
  BOOLEAN bAccepted = FALSE;
  switch (pRow->control) {
    case M_SLIDER:
    case M_SLIDER_IMMEDIATE:
    case M_SLIDER_VARIABLE_STEP:
      bAccepted = bStepSlider(pRow, s32Dir, pKey->count);
      if (bAccepted) T_MENU_vUpdateDisplayStrings(pRow, FALSE);
      break;
    case M_PROGRESS_BAR: {
      const M_PROGRESS_BAR_PARAMETERS& p = pRow->parameters.progressBar;
      bAccepted = bStepRanged(pRow, s32Dir, pKey->count, p.minValue, p.maxValue, p.stepValue);
      break;
    }
    case M_NUMERIC_ENTRY: {
      const M_NUMERIC_ENTRY_PARAMETERS& p = pRow->parameters.numericEntry;
      bAccepted = bStepRanged(pRow, s32Dir, pKey->count, p.minValue, p.maxValue, p.stepValue);
      break;
    }
    case M_SELECTION_BOX:
    case M_SELECTION_BUTTONS:
      bAccepted = bStepSelection(pRow, s32Dir);
      break;
    case M_ACTION:
    case M_ACTION_EXT:
      if (bEast) {
        if (s_bConfirmActive) {
          vHideConfirm();
          if (pRow->parameters.action.pt2Function != nullptr) pRow->parameters.action.pt2Function();
        } else if (pRow->parameters.action.confirm) {
          vShowConfirm();
        } else {
          const MENU_FUNCTION fn = pRow->parameters.action.pt2Function;
          if (s_activeMenu == INFO_MENU) T_MENU_vDoRemoveMenus(FALSE);
          if (fn != nullptr) fn();
        }
        bAccepted = TRUE;
      } else if (s_bConfirmActive) {
        vHideConfirm();
        bAccepted = TRUE;
      }
      break;
    case M_SUB_MENU: {
      M_SUB_MENU_PARAMETERS& sm = pRow->parameters.subMenu;
      if (bEast) {
        if (sm.pt2Function != nullptr) sm.pt2Function();
        if (sm.numberChoices == 1) {
          T_MENU_vActivateSubMenu(sm.subMenuID);
        } else if (sm.bIsActive) {
          T_MENU_vActivateSubMenu(T_MENU_s32ChoiceSubMenu(pRow, pRow->value.u32Val));
        } else {
          sm.bIsActive = TRUE;
          pRow->value.u32Val = 0;
        }
        bAccepted = TRUE;
      } else if (sm.bIsActive && sm.numberChoices > 1) {
        vCloseInPlace(pRow);
        bAccepted = TRUE;
      }
      break;
    }
    case M_ACTION_LIST:
    case M_ACTION_LIST_SHRUNKEN: {
      M_ACTION_LIST_PARAMETERS& al = pRow->parameters.actionList;
      if (bEast) {
        if (!al.bIsActive) {
          al.bIsActive = TRUE;
          pRow->value.u32Val = 0;
        } else if (s_bConfirmActive) {
          vHideConfirm();
          const BOOLEAN bFromExpress = s_activeMenu == EXPRESS_MENU && pRow->control == M_ACTION_LIST ? TRUE : FALSE;
          vCallChoice(pRow);
          if (bFromExpress) {
            T_MENU_vDoRemoveMenus(FALSE);
            T_MENU_vActivateHotMenu();
          }
        } else if (al.bConfirm != nullptr && pRow->value.u32Val < al.numberChoices &&
                   al.bConfirm[pRow->value.u32Val]) {
          vShowConfirm();
        } else {
          if (s_activeMenu == INFO_MENU) T_MENU_vDoRemoveMenus(FALSE);
          vCallChoice(pRow);
        }
        bAccepted = TRUE;
      } else if (s_bConfirmActive) {
        vHideConfirm();
        bAccepted = TRUE;
      } else if (al.bIsActive) {
        vCloseInPlace(pRow);
        bAccepted = TRUE;
      }
      break;
    }
    case M_CHECK_LIST:
    case M_CHECK_BOX:
      if (!bEast) return;  // West does nothing here
      if (pRow->parameters.checkList.setCheck != nullptr) {
        (void)pRow->parameters.checkList.setCheck(pRow->parameters.checkList.context);
      }
      bAccepted = TRUE;
      break;
    case M_ANGLE_ADJUST: {
      const M_ANGLE_ADJUST_PARAMETERS& aa = pRow->parameters.angleAdjust;
      // Internal units, always wrapping over the range.
      if (pRow->dataFormat == DF_FLOAT) {
        float f = pRow->value.fVal + (bEast ? aa.stepValue.fVal : -aa.stepValue.fVal);
        if (bEast && f >= aa.maxValue.fVal) f -= aa.maxValue.fVal;
        if (!bEast && f <= aa.minValue.fVal) f += aa.maxValue.fVal;
        pRow->value.fVal = f;
      } else {
        S32 s = pRow->value.s32Val + (bEast ? aa.stepValue.s32Val : -aa.stepValue.s32Val);
        if (bEast && s >= aa.maxValue.s32Val) s -= aa.maxValue.s32Val;
        if (!bEast && s <= aa.minValue.s32Val) s += aa.maxValue.s32Val;
        pRow->value.s32Val = s;
      }
      pRow->unitsValue = pRow->value;
      T_MENU_vWriteValue(pRow);
      bAccepted = TRUE;
      break;
    }
    default:
      return;
  }
  vClick(bAccepted, pKey->count);
}

void vHandleCursorKey(const MSG_KEY_CHANGE* pKey) {
  switch (pKey->cursor) {
    case CURSOR_NORTH:
      vNorthSouth(pKey, TRUE);
      break;
    case CURSOR_SOUTH:
      vNorthSouth(pKey, FALSE);
      break;
    case CURSOR_EAST:
      vEastWest(pKey, TRUE);
      break;
    case CURSOR_WEST:
      vEastWest(pKey, FALSE);
      break;
    default:
      break;
  }
}

// A held cursor key: sliders change only the shown value while it is held and
// are written when it is released (an immediate slider at every event too).
void vHeldCursor(const MSG_KEY_CHANGE* pKey) {
  MENU_ITEM* pRow = pSelectedRow();
  const BOOLEAN bPress = pKey->state == KEY_DOWN ? TRUE : FALSE;
  if (pRow != nullptr && bPress && (pRow->control == M_ACTION_HOT || pRow->control == M_SUB_MENU_HOT)) {
    if (pKey->cursor == CURSOR_EAST) {
      if (pRow->control == M_ACTION_HOT) {
        if (s_bShowMenuList && pRow->parameters.action.pt2Function != nullptr) pRow->parameters.action.pt2Function();
      } else {
        M_SUB_MENU_PARAMETERS& sm = pRow->parameters.subMenu;
        if (sm.pt2Function != nullptr) sm.pt2Function();
        T_MENU_vActivateSubMenu(sm.numberChoices == 1 || !sm.bIsActive
                                    ? sm.subMenuID
                                    : T_MENU_s32ChoiceSubMenu(pRow, pRow->value.u32Val));
      }
      vClick(TRUE, pKey->count);
      return;
    }
    if (pKey->cursor == CURSOR_WEST) return;
  }
  const BOOLEAN bTurn = (bPress && static_cast<U32>(pKey->cursor) != s_u32LastCursorDown) ? TRUE : FALSE;
  if ((!bPress || bTurn || (pRow != nullptr && pRow->control == M_SLIDER_IMMEDIATE)) && bIsSlider(pRow) &&
      (s_u32LastCursorDown == CURSOR_EAST || s_u32LastCursorDown == CURSOR_WEST)) {
    T_MENU_vWriteValue(pRow);
  }
  if (!bPress) {
    s_repeatActive = FALSE;
    return;
  }
  s_repeatActive = TRUE;
  s_u32LastCursorDown = static_cast<U32>(pKey->cursor);
  vHandleCursorKey(pKey);
}

BOOLEAN bHandleInfoKey() {
  MENU_ITEM* pRow = pSelectedRow();
  if (s_activeMenu == INFO_MENU) {
    T_MENU_vDoRemoveMenus(FALSE);
    return TRUE;
  }
  if (pRow == nullptr) return FALSE;
  if (s_activeMenu == FLOATING_MENU && pRow->control == M_ANGLE_ADJUST) {
    const MENU_FUNCTION fnOnInfo = pRow->parameters.angleAdjust.fnCbOnInfo;
    T_MENU_vDoRemoveMenus(FALSE);
    if (fnOnInfo != nullptr) fnOnInfo();
    return TRUE;
  }
  switch (pRow->control) {
    case M_CHECK_LIST:
    case M_CHECK_BOX:
      if (pRow->parameters.checkList.setCheck == nullptr) return FALSE;
      (void)pRow->parameters.checkList.setCheck(pRow->parameters.checkList.context);
      return TRUE;
    case M_ACTION_HOT:
      if (pRow->parameters.action.pt2Function == nullptr) return FALSE;
      pRow->parameters.action.pt2Function();
      return TRUE;
    case M_SUB_MENU_HOT: {
      M_SUB_MENU_PARAMETERS& sm = pRow->parameters.subMenu;
      if (sm.pt2Function != nullptr) sm.pt2Function();
      T_MENU_vActivateSubMenu(sm.numberChoices == 1 || !sm.bIsActive ? sm.subMenuID
                                                                      : T_MENU_s32ChoiceSubMenu(pRow, pRow->value.u32Val));
      return TRUE;
    }
    default:
      return FALSE;
  }
}

BOOLEAN bHandleGoToKey() {
  if (s_activeMenu == FLOATING_MENU && s_activeFloatingMenu >= 0 &&
      s_activeFloatingMenu < static_cast<S32>(MENU_NUM_FLOATING_MENUS) &&
      s_floatingMenus[s_activeFloatingMenu].GoToKeyHandler != nullptr) {
    s_floatingMenus[s_activeFloatingMenu].GoToKeyHandler();
    return TRUE;
  }
  // The go-to rows of an info menu: waypoints and routes to navigate to.
  constexpr S32 MENU_GO_TO_WAYPOINT = 632, MENU_GOTO_ROUTE4 = 641;
  const MENU_ITEM* pRow = s_activeMenu == INFO_MENU ? pSelectedRow() : nullptr;
  if (pRow != nullptr && pRow->priority >= MENU_GO_TO_WAYPOINT && pRow->priority <= MENU_GOTO_ROUTE4) {
    T_NAV_vGoToWaypointInMenu();
    U_MENU_vClearMenus();
    return TRUE;
  }
  return FALSE;
}

}  // namespace

// Moving the last opening or move back in time is the same as waiting.
void T_MENU_vTestAdvanceKeyClock(TICKS tMillis) { s_timer -= tMillis; }

void T_MENU_vDispatchKey(const MSG_KEY_CHANGE* pKey) {
  if (s_bMenuHidden && pKey->key != KEYMASK_EXIT) return;
  const BOOLEAN bPress = pKey->state == KEY_DOWN ? TRUE : FALSE;
  if (pKey->key == KEYMASK_MENU) {
    if (bPress) vHandleMenuKey();
    if (bPress) (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
    return;
  }
  if (s_activeMenu == NO_MENU) return;
  switch (pKey->key) {
    case KEYMASK_EXIT:
      if (bPress) vHandleExitKey();
      break;
    case KEYMASK_CURSOR:
      vHeldCursor(pKey);
      break;
    case KEYMASK_GOTO:
      if (bPress && !bHandleGoToKey()) vBad();
      break;
    case KEYMASK_INFO:
      if (bPress) {
        if (bHandleInfoKey()) {
          vGood();
        } else {
          vBad();
        }
      }
      break;
    default:
      if (bPress) vBad();
      break;
  }
  // Sliders are redrawn at the paced rate, everything else at once.
  if (!bPress) return;
  const MENU_ITEM* pRow = pSelectedRow();
  const BOOLEAN bSideways = (pKey->key == KEYMASK_CURSOR &&
                             (pKey->cursor == CURSOR_EAST || pKey->cursor == CURSOR_WEST))
                                ? TRUE
                                : FALSE;
  if (pRow != nullptr && (pRow->control == M_SLIDER || pRow->control == M_SLIDER_IMMEDIATE ||
                          pRow->control == M_ANGLE_ADJUST ||
                          (pRow->control == M_SLIDER_VARIABLE_STEP && bSideways))) {
    (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
  } else {
    T_VIEW_vRequestExpeditedViewUpdate();
  }
}
