// The keys the history task owns in the sonar views: the cursor key (the
// enhance dialog's rows while it is open, else the sonar cursor: switched on
// at the pane's centre, then moved by the key's repeat count, at most 200
// pixels a step), EXIT (closes the dialog, else switches the cursor off) and
// ZOOM IN / ZOOM OUT (the Plumbscope zoom factor IPKZ while the cursor is on
// in that picture, else the zoom view's level SSZL). Runs in the history task;
// every key message is answered with a good or a bad click where the user
// pressed something, and followed by the automatic range.
#include "sonar_view/t_n_history_keys.h"

#include <algorithm>

#include "generated/g_mailboxes.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "runtime/h_database.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "runtime/system_state.h"
#include "sonar_view/t_n_history_cursor.h"
#include "sonar_view/t_n_history_enhance.h"
#include "sonar_view/t_n_history_int.h"
#include "ui/u_keyboard.h"

namespace {

constexpr U32 ZOOM_KEYS = KEYMASK_ZOOM_IN | KEYMASK_ZOOM_OUT;
constexpr U32 MAX_CURSOR_STEP = 200;
constexpr U32 MAX_ZOOM_STEP = 3;
constexpr S32 READOUT_COLUMN = 160;

void vClick(bool bGood) { (void)L_SEMA_Signal(bGood ? SEMA_KEYCLICK_GOOD : SEMA_KEYCLICK_BAD); }

bool bVerticalPicture(LAYER_ID v, SPLIT_WINDOW_TYPE p) {
  return v == SONAR_SIDEVIEW || (v == SONAR_SIDESCAN_PLUS_2D_PRIORITY && p == SPLIT_RIGHT_WINDOW) ||
         (v == CHART_PLUS_SIDESCAN_VIEW_PRIORITY && p == SPLIT_LEFT_WINDOW);
}

// Publishes what lies under the cursor for the picture shown.
void vPlace(const POINT& pt, const WINDOW_LOCATION& w) {
  if (bVerticalPicture(U_VIEW_eCurrentView(), U_VIEW_eCurrentSplit())) {
    vUpdateSonarCursorPositionVerticalScroll(&pt, &w);
  } else {
    vUpdateSonarCursorPositionHorizScroll(&pt, w.s32ClipRight);
  }
}

void vActivateCursor() {
  HISTORY_MODULE_STATE& h = g_sHistory;
  const WINDOW_LOCATION w = T_N_HISTORY_sCursorWindow();
  BOOLEAN bReadouts = TRUE;
  (void)H_DATABASE_bFetchBoolean(KEY_FKRO, &bReadouts);
  const LAYER_ID eView = U_VIEW_eCurrentView();
  const bool bWholePane = (!bReadouts && eView == SONAR_SIDEVIEW) || w.s32ClipLeft >= READOUT_COLUMN;
  h.s_CurrentCursorPosition =
      POINT{bWholePane ? (w.s32ClipLeft + w.s32ClipRight) / 2 : (w.s32ClipRight + READOUT_COLUMN) / 2,
            (w.s32ClipBottom + w.s32ClipTop) / 2};
  vPlace(h.s_CurrentCursorPosition, w);
  (void)U_KEYBOARD_bRegisterKeys(M_HISTORY, KEYMASK_EXIT, KEY_DOWN, TRUE, TRUE, CURSOR_8, REGISTER_VIEW);
  h.s_bCursorActive.store(TRUE);
  (void)H_DATABASE_bUpdateValueBoolean(KEY_ICAC, TRUE, P_NORMAL);
  if (h.s_u32SystemState == STATE_PLAYBACK) {
    U32 u32Mode = PLAYBACK_MODE_FORWARD;
    if (H_DATABASE_bFetchU32(KEY_CPSP, &u32Mode)) h.s_u32OldPlaybackMode = u32Mode;
    (void)H_DATABASE_bUpdateValueU32(KEY_CPSP, PLAYBACK_MODE_PAUSED, P_NORMAL);
  }
  (void)H_DATABASE_bUpdateEverythingU32(KEY_IPKZ, 0, P_NORMAL, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  if (T_N_HISTORY_bIsPlumbscopeView(UNKNOWN_VIEW, UNKNOWN_SPLIT)) {
    if (!h.s_bZoomKeysRegistered && !h.s_bPKZoomKeysRegistered) {
      (void)U_KEYBOARD_bRegisterKeys(M_HISTORY, ZOOM_KEYS, KEY_DOWN, FALSE, FALSE, NOT_CURSOR_KEY, REGISTER_VIEW);
    }
    h.s_bPKZoomKeysRegistered = TRUE;
  }
}

void vMoveCursor(const MSG_KEY_CHANGE& k) {
  HISTORY_MODULE_STATE& h = g_sHistory;
  const S32 n = static_cast<S32>(std::min(k.count, MAX_CURSOR_STEP));
  const S32 w = static_cast<S32>(h.s_u32UnZoomedWidth);
  const LAYER_ID eView = U_VIEW_eCurrentView();
  POINT& pt = h.s_CurrentCursorPosition;
  switch (k.cursor) {
    case CURSOR_NORTH:
    case CURSOR_NORTH_EAST:
    case CURSOR_NORTH_WEST:
      pt.y += n;
      break;
    case CURSOR_SOUTH_EAST:
    case CURSOR_SOUTH:
    case CURSOR_SOUTH_WEST:
      pt.y -= n;
      break;
    default:
      break;
  }
  // The cursor jumps over the pane dividers of the zoom and dual-beam views.
  switch (k.cursor) {
    case CURSOR_NORTH_EAST:
    case CURSOR_EAST:
    case CURSOR_SOUTH_EAST:
      pt.x += n;
      if (eView == SONAR_ZOOM_VIEW_PRIORITY && pt.x > 796 - w && pt.x < 800 - w) pt.x = 800 - w;
      if (eView == SONAR_DUAL_BEAM_VIEW_PRIORITY && pt.x > 477 && pt.x < 481) pt.x = 481;
      break;
    case CURSOR_SOUTH_WEST:
    case CURSOR_WEST:
    case CURSOR_NORTH_WEST:
      pt.x -= n;
      if (eView == SONAR_ZOOM_VIEW_PRIORITY && pt.x > 796 - w && pt.x < 800 - w) pt.x = 796 - w;
      if (eView == SONAR_DUAL_BEAM_VIEW_PRIORITY && pt.x > 477 && pt.x < 481) pt.x = 477;
      break;
    default:
      break;
  }
  const WINDOW_LOCATION win = T_N_HISTORY_sCursorWindow();
  pt.x = std::clamp(pt.x, win.s32ClipLeft, std::max(win.s32ClipLeft, win.s32ClipRight));
  pt.y = std::clamp(pt.y, win.s32ClipBottom, std::max(win.s32ClipBottom, win.s32ClipTop));
  vPlace(pt, win);
}

void vCursorKey(const MSG_KEY_CHANGE& k) {
  if (g_sHistory.s_bPkEnhanceDialogActive.load()) return T_N_HISTORY_vPkEnhanceCursor(k.cursor);
  if (g_sHistory.s_bCursorActive.load()) {
    vMoveCursor(k);
  } else {
    vActivateCursor();
  }
  if (k.count == 1) vClick(true);
}

void vExitKey() {
  if (g_sHistory.s_bPkEnhanceDialogActive.load()) return T_N_HISTORY_vClosePkEnhanceDialog(TRUE);
  vMakeCursorInactive();
  g_sHistory.bForceResample.store(TRUE);
  vClick(true);
}

// One step of a zoom setting within 0 to 3, written back in every case.
void vZoomStep(FOURCHARID fcid, U32 u32Level, bool bIn) {
  const bool bMoves = bIn ? u32Level < MAX_ZOOM_STEP : u32Level > 0;
  if (bMoves) u32Level = bIn ? u32Level + 1 : u32Level - 1;
  vClick(bMoves);
  (void)H_DATABASE_bUpdateValueU32(fcid, u32Level, P_NORMAL);
}

void vZoomKey(bool bIn) {
  U32 u32Level = 0;
  if (g_sHistory.s_bCursorActive.load() && T_N_HISTORY_bIsPlumbscopeView(UNKNOWN_VIEW, UNKNOWN_SPLIT)) {
    if (H_DATABASE_bFetchU32(KEY_IPKZ, &u32Level)) vZoomStep(KEY_IPKZ, u32Level, bIn);
    return;
  }
  BOOLEAN bLocked = FALSE;
  {
    L_MUTEX_GUARD guard(RES_S_INFO);
    bLocked = SonarViewInfo.bBottomLockZoom;
  }
  if (bLocked) return vClick(false);
  BOOLEAN bValid = FALSE;
  if (H_DATABASE_bFetchU32(KEY_SSZL, &u32Level, &bValid) && bValid) vZoomStep(KEY_SSZL, u32Level, bIn);
}

}  // namespace

void T_N_HISTORY_vHandleKey(const MSG_KEY_CHANGE* pKey) {
  // Only presses and repeats act; the owners asked for key-down events.
  if (pKey->state != KEY_UP) {
    switch (pKey->key) {
      case KEYMASK_CURSOR:
        vCursorKey(*pKey);
        break;
      case KEYMASK_EXIT:
        vExitKey();
        break;
      case KEYMASK_ZOOM_IN:
      case KEYMASK_ZOOM_OUT:
        vZoomKey(pKey->key == KEYMASK_ZOOM_IN);
        break;
      default:
        break;
    }
  }
  T_N_HISTORY_vAfterKeyMessage();
}
