// The express items of the review view and of a recording or playback in
// progress: which ones are registered follows the review state, the kind of
// the current file and, in playback, the list of speeds on offer. Runs in the
// view task; it remembers what it registered last and changes only that.
#include "g_icons.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_ui.h"
#include "ui/t_view_review_int.h"
#include "ui/u_convert.h"
#include "ui/u_menu.h"
#include "generated/phrases/g_phrases_t_view_review_menu_phrases.h"

namespace {

constexpr LAYER_ID REVIEW = CAPTURE_REVIEW_VIEW_PRIORITY;
constexpr SPLIT_WINDOW_TYPE FULL = SPLIT_FULL_WINDOW;
constexpr MENU_PRIORITY MENU_STOP_PLAYBACK = static_cast<MENU_PRIORITY>(16);
constexpr MENU_PRIORITY MENU_PLAYBACK_SPEED = static_cast<MENU_PRIORITY>(17);
constexpr MENU_PRIORITY MENU_STOP_RECORDING = static_cast<MENU_PRIORITY>(18);
constexpr MENU_PRIORITY MENU_START_RECORDING = static_cast<MENU_PRIORITY>(91);
constexpr MENU_PRIORITY MENU_DELETE_IMAGE = static_cast<MENU_PRIORITY>(93);
constexpr MENU_PRIORITY MENU_DELETE_RECORDING = static_cast<MENU_PRIORITY>(94);
constexpr MENU_PRIORITY MENU_DELETE_ALL_IMAGES = static_cast<MENU_PRIORITY>(95);
constexpr MENU_PRIORITY MENU_DELETE_ALL_RECORDINGS = static_cast<MENU_PRIORITY>(96);
constexpr MENU_PRIORITY MENU_PING_RATE = static_cast<MENU_PRIORITY>(97);

using namespace T_VIEW_REVIEW_MENU_PHRASES;

const MENU_LIMITS s_aPingRate[] = {{U_NONE, 1.0f, 11.0f, 1.0f}};

struct LAST_RUN {
  BOOLEAN bFirst = TRUE;
  SR_VIEW_STATE eState = SR_VIEW_INIT;
  THUMBNAIL_TYPE eType = THUMBNAIL_NONE;
  U32 u32SpeedIndex = 0;
};
LAST_RUN s_last;

bool bBrowsing(SR_VIEW_STATE e) { return e == SR_VIEW_INIT || e == SR_VIEW_THUMBNAILS || e == SR_VIEW_FULLIMAGE; }

void vRegisterPingRate() {
  (void)U_MENU_bRegisterHotProgBarMenu(&s_apcPingsPerSecond, REVIEW, FULL, &xpress_ping_rate_icon, MENU_PING_RATE,
                                       KEY_SRPS, s_aPingRate, nullptr, &s_apcAuto, nullptr, M_BASIC);
}

void vRegisterSpeeds() {
  const T_VIEW_SPEED_LIST list = T_VIEW_PLAYBACK_sSpeedList();
  (void)U_MENU_bRegisterHotIconSelectorMenu(&s_apcPlaybackSpeed, USED_BY_ALL, FULL, &xpress_playspeed_icon,
                                            MENU_PLAYBACK_SPEED, KEY_CPSM, list.u32Length, list.ppIcons,
                                            list.pu32Values, M_BASIC);
}

void vRemove(SR_VIEW_STATE eState, THUMBNAIL_TYPE eType) {
  if (bBrowsing(eState)) {
    (void)U_MENU_bUnregisterHotMenuItem(&s_apcStartRecording, REVIEW, FULL);
    if (eType == THUMBNAIL_IMAGE_TYPE) (void)U_MENU_bUnregisterHotMenuItem(&s_apcDeleteImage, REVIEW, FULL);
    if (eType == THUMBNAIL_RECORDING_TYPE) (void)U_MENU_bUnregisterHotMenuItem(&s_apcDeleteRecording, REVIEW, FULL);
    (void)U_MENU_bUnregisterHotMenuItem(&s_apcDeleteAllImages, REVIEW, FULL);
    (void)U_MENU_bUnregisterHotMenuItem(&s_apcDeleteAllRecordings, REVIEW, FULL);
    (void)U_MENU_bUnregisterHotMenuItem(&s_apcPingsPerSecond, REVIEW, FULL);
  } else if (eState == SR_VIEW_PLAYBACK) {
    (void)U_MENU_bUnregisterHotMenuItem(&s_apcStopPlayback, USED_BY_ALL, FULL);
    (void)U_MENU_bUnregisterHotMenuItem(&s_apcPlaybackSpeed, USED_BY_ALL, FULL);
  } else if (eState == SR_VIEW_RECORDING) {
    (void)U_MENU_bUnregisterHotMenuItem(&s_apcStopRecording, USED_BY_ALL, FULL);
    (void)U_MENU_bUnregisterHotMenuItem(&s_apcPingsPerSecond, REVIEW, FULL);
  }
}

void vRegister(SR_VIEW_STATE eState, THUMBNAIL_TYPE eType) {
  if (bBrowsing(eState)) {
    (void)U_MENU_bRegisterHotActionMenu(&s_apcStartRecording, REVIEW, FULL, &xpress_start_rec_icon,
                                        MENU_START_RECORDING, T_VIEW_vToggleRecordingState, FALSE, M_BASIC);
    if (eType == THUMBNAIL_IMAGE_TYPE) {
      (void)U_MENU_bRegisterHotActionMenu(&s_apcDeleteImage, REVIEW, FULL, &delete_image_icon, MENU_DELETE_IMAGE,
                                          T_VIEW_vDeleteCurrentImage, TRUE, M_BASIC);
    } else if (eType == THUMBNAIL_RECORDING_TYPE) {
      (void)U_MENU_bRegisterHotActionMenu(&s_apcDeleteRecording, REVIEW, FULL, &delete_image_icon,
                                          MENU_DELETE_RECORDING, T_VIEW_vDeleteCurrentImage, TRUE, M_BASIC);
    }
    (void)U_MENU_bRegisterHotActionMenu(&s_apcDeleteAllImages, REVIEW, FULL, &delete_image_all_icon,
                                        MENU_DELETE_ALL_IMAGES, T_VIEW_vDeleteAllImages, TRUE, M_BASIC);
    (void)U_MENU_bRegisterHotActionMenu(&s_apcDeleteAllRecordings, REVIEW, FULL, &delete_image_all_icon,
                                        MENU_DELETE_ALL_RECORDINGS, T_VIEW_vDeleteAllRecordings, TRUE, M_BASIC);
    vRegisterPingRate();
  } else if (eState == SR_VIEW_PLAYBACK) {
    (void)U_MENU_bRegisterHotActionMenu(&s_apcStopPlayback, USED_BY_ALL, FULL, &xpress_stop_playback_icon,
                                        MENU_STOP_PLAYBACK, T_VIEW_vStopPlayback, FALSE, M_BASIC);
    vRegisterSpeeds();
  } else if (eState == SR_VIEW_RECORDING) {
    vRegisterPingRate();
    (void)U_MENU_bRegisterHotActionMenu(&s_apcStopRecording, USED_BY_ALL, FULL, &xpress_stop_rec_icon,
                                        MENU_STOP_RECORDING, T_VIEW_vToggleRecordingState, FALSE, M_BASIC);
  }
}

THUMBNAIL_TYPE eCurrentType() {
  T_MMC_LOAD_GUARD guard;
  return g_sViewReview.pCurrent->eType;
}

}  // namespace

void T_VIEW_REVIEW_vRegisterMenus() {
  (void)U_MENU_bRegisterExpressMenu(REVIEW, FULL);
  T_VIEW_vUpdateSnapshotMenu();
}

void T_VIEW_vUpdateSnapshotMenu() {
  T_VIEW_REVIEW& r = g_sViewReview;
  const THUMBNAIL_TYPE eType = eCurrentType();
  const U32 u32SpeedIndex = T_VIEW_PLAYBACK_u32SpeedListIndex();
  if (!s_last.bFirst && r.eState == s_last.eState && eType == s_last.eType) {
    if (r.eState == SR_VIEW_PLAYBACK && u32SpeedIndex != s_last.u32SpeedIndex) {
      (void)U_MENU_bUnregisterHotMenuItem(&s_apcPlaybackSpeed, USED_BY_ALL, FULL);
      vRegisterSpeeds();
      s_last.u32SpeedIndex = u32SpeedIndex;
    }
    return;
  }
  if (s_last.eState != SR_VIEW_INIT) vRemove(s_last.eState, s_last.eType);
  vRegister(r.eState, eType);
  // The first update, at run-system, starts the review in thumbnails.
  if (r.eState == SR_VIEW_INIT) r.eState = SR_VIEW_THUMBNAILS;
  s_last = LAST_RUN{FALSE, r.eState, eType, u32SpeedIndex};
}

void T_VIEW_REVIEW_MENU_vTestReset() { s_last = LAST_RUN{}; }
