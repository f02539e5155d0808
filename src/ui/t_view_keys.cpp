// The view task's own keys: MARK (and soft key 1) while snapshots are on,
// which photographs the screen, and the cursor pad while the review view is
// current, which moves through the thumbnails, opens and steps through
// pictures and steps the playback mode. A move is drawn at once, before its
// work begins. Every key ends with a frame request. Runs in the view task.
#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_ui.h"
#include "nav/t_nav_mark.h"
#include "platform/t_mmc.h"
#include "runtime/h_memory.h"
#include "runtime/l_sema.h"
#include "ui/t_view.h"
#include "ui/t_view_playback.h"
#include "ui/t_view_review_int.h"

namespace {

void vClick(BOOLEAN bGood) {
  if (bGood) {
    T_VIEW_vGoodClick();
  } else {
    T_VIEW_vBadClick();
  }
}

// Draws the review with the key's direction highlighted, before the work.
void vFrameNow(THUMBNAIL_SCROLL_STATE eScroll) {
  g_sViewReview.scroll.eScrollState = eScroll;
  if (!T_VIEW_bDisplayFrozen()) T_VIEW_vHandleRefreshDisplay();
}

BOOLEAN bSendScreenDump(BITMAP* pFrozen) {
  U32 u32Mailbox = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(KEY_TMMC, &u32Mailbox, &bValid) || !bValid) return FALSE;
  auto* pMsg = static_cast<MSG_GET_SCREEN_DUMP*>(H_MEMORY_pvMalloc(sizeof(MSG_GET_SCREEN_DUMP)));
  if (pMsg == nullptr) return FALSE;
  *pMsg = MSG_GET_SCREEN_DUMP{};
  pMsg->header.Cmd = CMD_ID_SCREEN_DUMP;
  pMsg->pBitmap = pFrozen;
  if (L_MBOX_Send(static_cast<MBOX>(u32Mailbox), pMsg, 3, 0) == lsSUCCESS) return TRUE;
  H_MEMORY_vFree(pMsg);
  return FALSE;
}

void vOnMark(U32 u32Key) {
  S32 s32Snapshot = SCSC_OFF;
  (void)H_DATABASE_bFetchS32(KEY_SCSC, &s32Snapshot);
  if (g_sViewReview.eState == SR_VIEW_RECORDING || s32Snapshot == SCSC_OFF) {
    if (u32Key != KEYMASK_MARK) {
      T_VIEW_vBadClick();
      return;
    }
    T_NAV_vHandleMark();
    T_VIEW_vGoodClick();
    return;
  }
  if (s32Snapshot != SCSC_ON) {
    T_VIEW_vBadClick();
    return;
  }
  T_VIEW_REVIEW_vCapture();
}

void vOnNorth() {
  T_VIEW_REVIEW& r = g_sViewReview;
  vFrameNow(THUMBNAIL_SCROLL_STATE_UP);
  if (r.eState == SR_VIEW_THUMBNAILS) {
    vClick(T_VIEW_REVIEW_bPreviousThumbnail() || T_VIEW_REVIEW_bWrapToLast() ? TRUE : FALSE);
  } else if (r.eState == SR_VIEW_FULLIMAGE) {
    const BOOLEAN bMoved = T_VIEW_REVIEW_bStepImage(FALSE);
    vClick(bMoved);
  } else {
    T_VIEW_vBadClick();
  }
}

void vOnSouth() {
  T_VIEW_REVIEW& r = g_sViewReview;
  vFrameNow(THUMBNAIL_SCROLL_STATE_DOWN);
  if (r.eState == SR_VIEW_THUMBNAILS) {
    vClick(T_VIEW_REVIEW_bNextThumbnail() || T_VIEW_REVIEW_bWrapToStart() ? TRUE : FALSE);
  } else if (r.eState == SR_VIEW_FULLIMAGE) {
    vClick(T_VIEW_REVIEW_bStepImage(TRUE));
  } else {
    T_VIEW_vBadClick();
  }
}

void vOnEast() {
  T_VIEW_REVIEW& r = g_sViewReview;
  if (r.eState == SR_VIEW_THUMBNAILS) {
    vFrameNow(THUMBNAIL_SCROLL_STATE_RIGHT);
    vClick(T_VIEW_REVIEW_bOpenCurrent());
  } else if (r.eState == SR_VIEW_PLAYBACK) {
    vClick(T_VIEW_bUpdatePlaybackMode(CURSOR_EAST));
  } else {
    T_VIEW_vBadClick();
  }
}

void vOnWest() {
  T_VIEW_REVIEW& r = g_sViewReview;
  if (r.eState == SR_VIEW_FULLIMAGE) {
    if (r.pFileImage != nullptr) vFrameNow(THUMBNAIL_SCROLL_STATE_LEFT);
    T_VIEW_REVIEW_vCloseImage();
    T_VIEW_vGoodClick();
  } else if (r.eState == SR_VIEW_PLAYBACK) {
    vClick(T_VIEW_bUpdatePlaybackMode(CURSOR_WEST));
  } else {
    T_VIEW_vBadClick();
  }
}

void vOnCursor(CURSOR_POSITION eDirection) {
  switch (eDirection) {
    case CURSOR_NORTH:
      vOnNorth();
      break;
    case CURSOR_SOUTH:
      vOnSouth();
      break;
    case CURSOR_EAST:
      vOnEast();
      break;
    case CURSOR_WEST:
      vOnWest();
      break;
    default:
      // Diagonals change nothing and make no sound.
      break;
  }
}

}  // namespace

void T_VIEW_REVIEW_vCapture() {
  if (!g_sViewReviewFlags.bOkToCapture) {
    T_VIEW_vBadClick();
    return;
  }
  if (g_sViewReview.eState == SR_VIEW_PLAYBACK) {
    (void)H_DATABASE_bUpdateValueU32(KEY_CPSP, PLAYBACK_MODE_PAUSED, P_NORMAL);
  }
  T_VIEW_vToggleDisplayUpdateFreeze(TRUE);
  BITMAP* pFrozen = T_VIEW_pFrozenBitmap();
  if (pFrozen == nullptr) {
    T_VIEW_vBadClick();
    return;
  }
  // Refused until the card task says the picture is saved; set before the
  // request goes, since the card task may finish first.
  g_sViewReviewFlags.bOkToCapture = FALSE;
  if (bSendScreenDump(pFrozen)) {
    T_VIEW_vGoodClick();
    return;
  }
  // Nobody will write the picture: the display goes live again at once.
  g_sViewReviewFlags.bOkToCapture = TRUE;
  T_VIEW_vToggleDisplayUpdateFreeze(FALSE);
  T_VIEW_vBadClick();
}

void T_VIEW_vHandleKeys(const MSG_KEY_CHANGE* pMsg) {
  if (pMsg->key == KEYMASK_MARK || pMsg->key == KEYMASK_SOFT_KEY_1) {
    vOnMark(pMsg->key);
  } else if (pMsg->key == KEYMASK_CURSOR) {
    vOnCursor(pMsg->cursor);
  } else {
    T_VIEW_vBadClick();
  }
  (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
}
