// The view task's review of snapshots and recordings (view 71), its screen
// capture, banners and playback controls: the state these modules share.
// Everything here runs in the view task's thread; the few fields other tasks
// touch (the card task's completion markers, the newest picture request) are
// atomic. Internal to the view task's modules.
#pragma once

#include <atomic>

#include "platform/h_keyboard.h"
#include "platform/t_mmc_thumbnail.h"
#include "runtime/h_database.h"
#include "runtime/system_state.h"
#include "sonar/s_sonar_types.h"
#include "ui/t_view_capture.h"
#include "ui/u_keyboard.h"
#include "ui/u_view.h"

// SCSC: a snapshot on MARK.
constexpr S32 SCSC_OFF = 0;
constexpr S32 SCSC_ON = 2;

enum THUMBNAIL_LOCATION : S32 {
  THUMBNAIL_LOCATION_TOP = 0,
  THUMBNAIL_LOCATION_MIDDLE = 1,
  THUMBNAIL_LOCATION_BOTTOM = 2,
};

enum THUMBNAIL_SCROLL_STATE : S32 {
  THUMBNAIL_SCROLL_STATE_NONE = 0,
  THUMBNAIL_SCROLL_STATE_UP = 1,
  THUMBNAIL_SCROLL_STATE_DOWN = 2,
  THUMBNAIL_SCROLL_STATE_LEFT = 3,
  THUMBNAIL_SCROLL_STATE_RIGHT = 4,
};

// 1-based positions in the card task's list of the files in the current
// (top), next (middle) and next-next (bottom) slots.
struct THUMBNAIL_SCROLL_INFO {
  U32 u32TopThumbNailPosition;
  U32 u32BottomThumbNailPosition;
  U32 u32MiddleThumbNailPosition;
  S32 nThumbNailsDisplayed;
  THUMBNAIL_SCROLL_STATE eScrollState;  // drawn highlighted once, then none
};

struct T_VIEW_REVIEW {
  SR_VIEW_STATE eState;
  // The three slots; moving through the list rotates the pointers.
  THUMBNAIL_HEADER_TYPE* pCurrent;
  THUMBNAIL_HEADER_TYPE* pNext;
  THUMBNAIL_HEADER_TYPE* pNextNext;
  THUMBNAIL_SCROLL_INFO scroll;
  BOOLEAN bDeleteAllImages;
  BOOLEAN bDeleteAllRecordings;
  BOOLEAN bDeleteCurrent;
  THUMBNAIL_TYPE ePreviousThumbNail;       // the file before the current one
  THUMBNAIL_TYPE ePreviousThumbNailImage;  // an image before the current image
  THUMBNAIL_TYPE eNextThumbNailImage;      // an image after it
  BITMAP* pFileImage;                      // the full-size picture while one is open
  S32 s32SavedSystemState;                 // CCST on entering playback
  S32 s32PlaybackSlot;                     // card slot of the recording being played
  BOOLEAN bMarkKeyHeld;
  BOOLEAN bCursorKeyHeld;
  char acWorkName[T_MMC_THUMBNAIL_NAME_SIZE];
};
extern T_VIEW_REVIEW g_sViewReview;

// Set by the card task, taken by the view task.
struct T_VIEW_REVIEW_FLAGS {
  std::atomic<BOOLEAN> bOkToCapture{TRUE};
  std::atomic<BOOLEAN> bInitialThumbNailSearch{TRUE};
  std::atomic<THUMBNAIL_TYPE> eLatestThumbNailType{THUMBNAIL_NONE};
  std::atomic<BOOLEAN> bAllDeleted{FALSE};
};
extern T_VIEW_REVIEW_FLAGS g_sViewReviewFlags;
// The newest picture request; the card task skips any older one.
extern U32 g_u32ViewLatestRequestID;

// Recording and playback statistics (milliseconds, kilobytes).
struct T_VIEW_RECORD_STATS {
  U32 u32TimeFromStart;
  U32 u32SizeFromStart;
  S32 s32RemainingTime;
  U32 u32RemainingSize;
  U32 u32TotalFileTime;
  U32 u32TotalFileSize;
  U32 u32TotalCardTime;
  U32 u32TotalCardSize;
  U32 u32AvailableCardSize;
  U32 u32CurrentPingPeriod;
  U32 u32AveragePingPeriod;
  U32 u32StartDateTime;
  U8 u8DeviceNumber;
  char acFileName[14];
  SONAR_PING_LOCATION position;
};
extern T_VIEW_RECORD_STATS g_sViewRecordStats;

// Review (t_view_review.cpp).
void T_VIEW_REVIEW_vInit();
void T_VIEW_REVIEW_vRunSystem();
void T_VIEW_REVIEW_vResetToDefaults();
void T_VIEW_REVIEW_vOnSnapshotSetting(S32 s32Value);
void T_VIEW_REVIEW_vOnCurrentView(LAYER_ID eView);
void T_VIEW_REVIEW_vOnCardSlot(S32 s32Slot, U32 u32Value);
void T_VIEW_REVIEW_vOnRecordingOff();
void T_VIEW_REVIEW_vHandleRequest(const MSG_REVIEW_REQUEST* pMsg);
void T_VIEW_REVIEW_vSetState(SR_VIEW_STATE eNew);
// Search, slot loading and deletions that a thumbnails frame runs first.
void T_VIEW_REVIEW_vFindLatest();
// FALSE when the list is empty (the frame shows the empty list).
[[nodiscard]] BOOLEAN T_VIEW_REVIEW_bInitialSearch();
void T_VIEW_REVIEW_vTakePendingDeletions();
void T_VIEW_vRequestThumbnailLoad(THUMBNAIL_HEADER_TYPE* pSlot);
// The name of a capture's file with another extension: the file name cut at
// its first "." and the extension added.
void T_VIEW_REVIEW_vMakeName(const char* pcName, const char* pcExtension, char* pcOut, size_t nOut);
void T_VIEW_REVIEW_vEmptySlot(THUMBNAIL_HEADER_TYPE* pSlot);
// Moving through the list; TRUE when something moved.
[[nodiscard]] BOOLEAN T_VIEW_REVIEW_bPreviousThumbnail();
[[nodiscard]] BOOLEAN T_VIEW_REVIEW_bWrapToLast();
[[nodiscard]] BOOLEAN T_VIEW_REVIEW_bNextThumbnail();
[[nodiscard]] BOOLEAN T_VIEW_REVIEW_bWrapToStart();
[[nodiscard]] BOOLEAN T_VIEW_REVIEW_bOpenCurrent();
[[nodiscard]] BOOLEAN T_VIEW_REVIEW_bStepImage(BOOLEAN bNext);
void T_VIEW_REVIEW_vCloseImage();
// Lets the full-size picture's display buffer go.
void T_VIEW_REVIEW_vReleaseFileImage();
// Tests only.
void T_VIEW_REVIEW_vTestReset();

// Capture (t_view_keys.cpp).
void T_VIEW_vHandleKeys(const MSG_KEY_CHANGE* pMsg);
void T_VIEW_REVIEW_vCapture();

// Snapshot menu (t_view_review_menu.cpp).
void T_VIEW_vUpdateSnapshotMenu();
void T_VIEW_REVIEW_vRegisterMenus();
void T_VIEW_REVIEW_MENU_vTestReset();

// Drawing (t_view_review_draw.cpp, t_view_review_info.cpp).
void T_VIEW_vDrawCaptureReviewView(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
void T_VIEW_vDrawImageInfoBox(BITMAP* pBitmap, THUMBNAIL_TYPE eType);
void T_VIEW_vDrawImageInfoText(BITMAP* pBitmap, THUMBNAIL_TYPE eType);
// The "No Images Found" block and the view's title.
void T_VIEW_REVIEW_vDrawEmptyList(BITMAP* pBitmap);
[[nodiscard]] COLOR T_VIEW_REVIEW_color(U32 u32Entry);

// Playback controls and statistics (t_view_playback.cpp, t_view_progress.cpp).
void T_VIEW_PLAYBACK_vInit();
void T_VIEW_PLAYBACK_vOnPlaybackMode(U32 u32Mode);
void T_VIEW_PLAYBACK_vOnPingStart(const MSG_PING_VIEW_START* pMsg);
void T_VIEW_PLAYBACK_vClearStatistics();
// The statistics of a browsed recording (its header) and of the recording or
// playback in progress (the card task's keys).
void T_VIEW_PLAYBACK_vBrowseStatistics(const SONAR_RECORD_THUMB_HEADER* pHeader);
void T_VIEW_PLAYBACK_vLiveStatistics();
void T_VIEW_PLAYBACK_vToggleRecording();
void T_VIEW_PLAYBACK_vStopPlayback();
void T_VIEW_PLAYBACK_vSetSpeedListIndex(U32 u32Index);
[[nodiscard]] U32 T_VIEW_PLAYBACK_u32SpeedListIndex();
// The "Playback Speed" choices of the current list.
struct T_VIEW_SPEED_LIST {
  const ICON* const* ppIcons;
  const U32* pu32Values;
  U32 u32Length;
};
[[nodiscard]] T_VIEW_SPEED_LIST T_VIEW_PLAYBACK_sSpeedList();
// The nine mode icons (rewind .. fast forward, record, stop) and row widths.
struct T_VIEW_MODE_ICONS {
  const ICON* apIcon[9];
  U32 au32Width[9];
  U32 u32Row1Width;
  U32 u32Row2Width;
};
[[nodiscard]] const T_VIEW_MODE_ICONS& T_VIEW_PLAYBACK_sModeIcons();
void T_VIEW_PLAYBACK_vTestReset();
// Minutes and seconds of milliseconds, "%d:%02d".
void T_VIEW_PLAYBACK_vFormatTime(U32 u32Millis, char* pcText, size_t nText);
// A size in KB: "%.1fGB" from 1,048,576 KB, "%.0fMB" from 102,400 KB, else
// "%.1fMB".
void T_VIEW_PLAYBACK_vFormatSize(U32 u32KB, char* pcText, size_t nText);
// The "Remaining" line of the information panel: the time left, and with
// bWithSize the room left after a slash ("0:23 / 1.8MB"); a time below zero
// reads 0:00.
void T_VIEW_PLAYBACK_vFormatRemaining(S32 s32Millis, BOOLEAN bWithSize, U32 u32KB, char* pcText, size_t nText);

// Banners (t_view_banner.cpp).
void T_VIEW_BANNER_vRunSystem(S32 s32SystemState);
void T_VIEW_BANNER_vOnSystemState(S32 s32New);
void T_VIEW_BANNER_vOnEnable(BOOLEAN bEnabled);
void T_VIEW_BANNER_vOnSonarRecording(BOOLEAN bOn);
void T_VIEW_BANNER_vOnAutopilotRecording(U32 u32Value);
void T_VIEW_BANNER_vTick();
void T_VIEW_BANNER_vTestReset();

// Good and bad key clicks.
void T_VIEW_vGoodClick();
void T_VIEW_vBadClick();
