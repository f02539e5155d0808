// Navigation actions and notices. The snapshot image belongs to this module
// from its request until its close: the view task copies it under
// RES_NAV_DATA, and the close clears the pointer under the same lock before
// the display buffer is returned, so a frame either draws the whole picture
// or none of it.
#include "nav/t_nav_notice.h"

#include <atomic>
#include <cstring>

#include "generated/g_cmd_id.h"
#include "generated/g_mutexes.h"
#include "generated/g_tasks.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_navdb.h"
#include "generated/keys/g_keys_platform.h"
#include "nav/t_nav.h"
#include "nav/t_nav_action_phrases.h"
#include "nav/t_nav_alarm.h"
#include "nav/t_nav_conf.h"
#include "nav/t_nav_cursor_menu.h"
#include "nav/t_nav_db.h"
#include "linkbox/t_nav_linkbox_standin.h"
#include "nav/t_nav_phrases.h"
#include "autopilot/t_nav_pivora_standin.h"
#include "nav/t_nav_track.h"
#include "navdb/t_nav_nvram.h"
#include "navdb/t_nav_twr_init.h"
#include "platform/h_display.h"
#include "platform/u_shutdown.h"
#include "runtime/h_memory.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_mbox.h"
#include "runtime/l_mutex.h"
#include "runtime/l_task.h"
#include "runtime/language.h"
#include "ui/g_bmp.h"
#include "ui/g_buffers.h"
#include "ui/g_fonts.h"
#include "ui/g_string.h"
#include "ui/t_view.h"
#include "ui/t_view_capture.h"
#include "ui/t_view_review_int.h"
#include "ui/u_dialog.h"
#include "ui/u_menu.h"
#include "navdb/t_nav_twr.h"

namespace {

constexpr const char* SOURCE_NAME = "./Working/SOURCE/t_nav_notice";
constexpr PRIORITY EXPORT_PRIORITY = 3;
constexpr int FORMAT_EXIT_STATUS = 5;
constexpr U16 BUSY_BOX_WIDTH = 400;
constexpr U16 FORMAT_BOX_WIDTH = 533;
constexpr U16 LINE_GAP = 2;
constexpr U32 SNAPSHOT_ROW_PIXELS = 800;
constexpr U32 DEFAULT_PAUSE_MS = 1000;

std::atomic<U32> s_u32PauseMs{DEFAULT_PAUSE_MS};
std::atomic<void (*)(const char*, int, int)> s_pfExit{nullptr};

// The full-screen image: written by the menu task, cleared by the navigation
// or view-key task, read by the view task; all under RES_NAV_DATA.
BITMAP* s_pSnapshotPreviewImage = nullptr;
std::atomic<BOOLEAN> s_bSnapshotPreviewImage{FALSE};

void vRegisterNotice(DRAW_FUNCTION* pf, LAYER_ID eLayer) {
  (void)U_VIEW_bRegisterLayer(pf, eLayer, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr, nullptr);
  T_VIEW_vRequestExpeditedViewUpdate();
  L_CLOCK_Sleep(s_u32PauseMs);
}

void vDialog(BITMAP* pBitmap, const PHRASE& p, U16 u16Width) {
  U_DIALOG_vDrawDialog(pBitmap, LANGUAGE_pcText(p), std_11x14_font_def_ptr.load(), LINE_GAP, u16Width, nullptr, nullptr,
                       JUSTIFICATION_CENTER, JUSTIFICATION_CENTER);
}

// The statement in every language: a question queued before a language
// change is withdrawn too.
void vWithdrawAll(const PHRASE& p) {
  for (U32 n = 0; n < NUMBER_OF_LANGUAGES; ++n) T_NAV_CONF_vRemoveAllMatching(p[n]);
}

// Asks the card task for an export; the click tells whether it was asked.
void vSendExport(CMD_ID eCmd) {
  vWithdrawAll(NAV_TEXT::Chartplotter_save);
  U32 u32Mailbox = 0;
  auto* pMsg = nav_db::bU32(KEY_TMMC, &u32Mailbox)
                   ? static_cast<GENERIC_MESSAGE*>(H_MEMORY_pvMalloc(sizeof(GENERIC_MESSAGE)))
                   : nullptr;
  if (pMsg == nullptr) {
    nav_db::vBadClick();
    return;
  }
  *pMsg = GENERIC_MESSAGE{};
  pMsg->Cmd = eCmd;
  if (L_MBOX_Send(static_cast<MBOX>(u32Mailbox), pMsg, EXPORT_PRIORITY, 0) != lsSUCCESS) {
    H_MEMORY_vFree(pMsg);
    nav_db::vBadClick();
    return;
  }
  nav_db::vGoodClick();
}

void vResetNameCounters() {
  (void)H_DATABASE_bUpdateEverythingS32(KEY_SGID, 1, P_NORMAL, D_UNKNOWN, nullptr, 0);
  (void)H_DATABASE_bUpdateEverythingS32(KEY_SWID, 0, P_NORMAL, D_UNKNOWN, nullptr, 0);
}

}  // namespace

void T_NAV_vStartBusy() {
  T_NAV_vSetBusyNotice(TRUE);
  vRegisterNotice(T_NAV_vBusyNoticeDisplay, NOTE_LAYER);
}

void T_NAV_vStopBusy() {
  T_NAV_vSetBusyNotice(FALSE);
  (void)U_VIEW_bUnRegisterLayer(NOTE_LAYER);
}

void T_NAV_vBusyNoticeDisplay(BITMAP* pBitmap, WINDOW_SPECIFICATION*) {
  vDialog(pBitmap, NAV_TEXT::Processing_wait, BUSY_BOX_WIDTH);
}

void T_NAV_vBusyFormatNoticeDisplay(BITMAP* pBitmap, WINDOW_SPECIFICATION*) {
  vDialog(pBitmap, NAV_TEXT::Format_Wait_Warning, FORMAT_BOX_WIDTH);
}

U16 T_NAV_u16TrackMemoryWarningWidth(const BITMAP* pBitmap) {
  const U32 w = G_STRING_u32GetWidth(std_11x14_font_def_ptr.load(), LANGUAGE_pcText(NAV_TEXT::TrackMemoryWarning)) + 14;
  const U32 u32Screen = static_cast<U32>(pBitmap->pixels_wide);
  return static_cast<U16>(w >= u32Screen ? u32Screen - 2 : w);
}

void T_NAV_vTrackMemoryWarning(BITMAP* pBitmap, WINDOW_SPECIFICATION*) {
  U_DIALOG_vDrawDialog(pBitmap, LANGUAGE_pcText(NAV_TEXT::TrackMemoryWarning), std_11x14_font_def_ptr.load(), LINE_GAP,
                       T_NAV_u16TrackMemoryWarningWidth(pBitmap), nullptr, nullptr, JUSTIFICATION_CENTER,
                       JUSTIFICATION_CENTER);
}

void T_NAV_vDeleteAllNavData() {
  U32 u32Inip = 0;
  if ((nav_db::bU32(KEY_INIP, &u32Inip) && u32Inip != 0) || U_NAV_PIVORA_bIsWakelineNavActive()) {
    T_NAV_vSetNavUINote(&NAV_TEXT::Delete_Canceled_By_Nav, nullptr, FALSE);
    nav_db::vBadClick();
    return;
  }
  const bool bNetwork = T_GATEWAY_NAV_bIsParticipating() && nav_db::bTrue(KEY_NLUF);
  T_NAV_CONF_vSetup(LANGUAGE_pcText(bNetwork ? NAV_TEXT::Delete_All_Network : NAV_TEXT::Delete_All_TWR),
                    T_NAV_vDoDeleteAllNavData, nullptr);
  nav_db::vGoodClick();
}

void T_NAV_vDoDeleteAllNavData() {
  vResetNameCounters();
  T_NAV_vStartBusy();
  T_NAV_vDeleteAllTracksWaypointsRoutes(FALSE);
  T_NAV_vStopBusy();
  nav_db::vGoodClick();
}

void T_NAV_vExportAllNavData() {
  T_NAV_CONF_vSetup(LANGUAGE_pcText(NAV_TEXT::Chartplotter_save), T_NAV_vDoExportAllNavData, nullptr);
  nav_db::vGoodClick();
}

void T_NAV_vDoExportAllNavData() { vSendExport(CMD_ID_EXPORT_NAV_DATA); }
void T_NAV_vExportSelectNavData() { vSendExport(CMD_ID_EXPORT_SELECTED_NAV_DATA); }

void T_NAV_vWipeNav() {
  T_NAV_CONF_vSetup(LANGUAGE_pcText(NAV_TEXT::Continue_Nav_Confirm), []() { (void)T_NAV_bWipeFlash(); }, nullptr);
  nav_db::vGoodClick();
}

BOOLEAN T_NAV_bWipeFlash() {
  nav_db::vGoodClick();
  vRegisterNotice(T_NAV_vBusyFormatNoticeDisplay, CONFIRM_MENU_LAYER);
  (void)L_TASK_Terminate(KBDTASK);
  T_NAV_NVRAM_vErase();
  T_NAV_NVRAM_vInit();
  static constexpr FOURCHARID s_aKeep[] = {KEY_TVUE, KEY_TDSP, 0};
  U_SHUTDOWN_vShutdown(s_aKeep);
  if (auto pf = s_pfExit.load(); pf != nullptr) {
    pf(SOURCE_NAME, __LINE__, FORMAT_EXIT_STATUS);
    return FALSE;
  }
  lm_exit(SOURCE_NAME, __LINE__, FORMAT_EXIT_STATUS);
}

void T_NAV_vViewSnapshot() {
  char acName[T_MMC_THUMBNAIL_NAME_SIZE] = {};
  {
    L_MUTEX_GUARD guard(RES_NAV_DATA);
    const THUMBNAIL_HEADER_TYPE* p = T_NAV_pSnapshotThumbnailPreview();
    if (p != nullptr && !p->bWrongSizeThumbnail) std::memcpy(acName, p->sName, sizeof acName - 1);
  }
  BITMAP* pImage = nullptr;
  if (acName[0] == '\0' || !T_VIEW_bRequestSnapshotImage(&pImage, acName, 0) || pImage == nullptr) {
    nav_db::vBadClick();
    return;
  }
  T_NAV_vUnRegisterSnapshotPreviewLayer();
  {
    L_MUTEX_GUARD guard(RES_NAV_DATA);
    s_pSnapshotPreviewImage = pImage;
  }
  s_bSnapshotPreviewImage = TRUE;
  (void)U_VIEW_bRegisterLayer(T_NAV_vRenderViewSnapshot, SNAPSHOT_PREVIEW_LAYER, U_VIEW_eCurrentView(), 0, 0, TRUE,
                              nullptr, nullptr, nullptr);
  nav_db::vGoodClick();
}

void T_NAV_vRenderViewSnapshot(BITMAP* pBitmap, WINDOW_SPECIFICATION*) {
  {
    L_MUTEX_GUARD guard(RES_NAV_DATA);
    if (s_pSnapshotPreviewImage != nullptr) {
      // The card task draws the picture under the loads' lock.
      T_MMC_LOAD_GUARD load;
      G_BMP_vCopyRegion(s_pSnapshotPreviewImage, pBitmap, 0, 0, SNAPSHOT_ROW_PIXELS);
    }
  }
  T_VIEW_vDrawSnapshotPreviewBorder(pBitmap);
}

void T_NAV_vUnRegisterSnapshotPreviewLayer() {
  if (!s_bSnapshotPreviewImage.exchange(FALSE)) return;
  (void)U_VIEW_bUnRegisterLayer(SNAPSHOT_PREVIEW_LAYER);
  BITMAP* pImage = nullptr;
  {
    L_MUTEX_GUARD guard(RES_NAV_DATA);
    pImage = s_pSnapshotPreviewImage;
    s_pSnapshotPreviewImage = nullptr;
  }
  if (pImage == nullptr) return;
  // The card task may not have drawn it yet: the request is made stale, and
  // the buffer goes back under the loads' lock, which the drawing holds.
  (void)__atomic_add_fetch(&g_u32ViewLatestRequestID, 1, __ATOMIC_ACQ_REL);
  T_MMC_LOAD_GUARD load;
  H_DISPLAY_vFreeDisplayBuffer(pImage->pBuffer);
  G_BUFFERS_vFreeFullScreenBitmapHeader(pImage);
}

BOOLEAN T_NAV_bSnapshotPreviewShown() { return s_bSnapshotPreviewImage; }

void T_NAV_NOTICE_vSetPauseMs(U32 u32Ms) { s_u32PauseMs = u32Ms; }
void T_NAV_NOTICE_vSetExit(void (*pfExit)(const char*, int, int)) { s_pfExit = pfExit; }

// The pools and display buffers are reset with the unit: the image is
// forgotten, not given back.
void T_NAV_NOTICE_vTestReset() {
  s_bSnapshotPreviewImage = FALSE;
  {
    L_MUTEX_GUARD guard(RES_NAV_DATA);
    s_pSnapshotPreviewImage = nullptr;
  }
  s_u32PauseMs = DEFAULT_PAUSE_MS;
  s_pfExit = nullptr;
}
