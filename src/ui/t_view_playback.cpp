// Playback and recording controls of the view task: the mode icons, the
// speed lists of the "Playback Speed" selector, CPSP and CPSM kept in step,
// the cursor-pad mode steps, starting and stopping recordings and playback,
// and the statistics the review's panel and progress bar show. The
// statistics are worked in 64 bits and held to what their fields can show,
// never below zero. Runs in the view task.
#include "ui/t_view_playback.h"

#include <cstdio>
#include <cstring>

#include "g_icons.h"
#include "generated/g_mailboxes.h"
#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_ui.h"
#include "platform/h_keyboard.h"
#include "platform/u_file.h"
#include "runtime/h_memory.h"
#include "runtime/l_sema.h"
#include "ui/g_icon.h"
#include "ui/t_view_review_int.h"

T_VIEW_RECORD_STATS g_sViewRecordStats;

namespace {

constexpr U8 NO_CARD = 0xFF;
constexpr U32 ROW_GAP = 26;

// The mode after one step east and west from each mode; 0: no step.
struct MODE_STEP {
  U8 u8East;
  U8 u8West;
};
constexpr MODE_STEP s_aSteps[] = {
    {0, 0},  {0, 0}, {3, 0}, {4, 2}, {5, 3}, {6, 4}, {7, 5}, {8, 6}, {9, 7},
    {10, 8}, {0, 9}, {0, 0}, {0, 0}, {0, 0}, {0, 0}, {7, 0}, {0, 5},
};
static_assert(sizeof s_aSteps / sizeof s_aSteps[0] == PLAYBACK_MODE_PAUSED_END + 1);

// The lists of the speed selector.
const ICON* const s_apAllSpeeds[] = {&xpress_begin_icon, &xpress_rew2_icon,  &xpress_rew1_icon, &xpress_playrev_icon,
                                     &xpress_playrewslow_icon, &xpress_pause_icon, &xpress_playslow_icon,
                                     &xpress_play_icon, &xpress_ffw1_icon, &xpress_ffw2_icon, &xpress_end_icon};
const U32 s_au32AllSpeeds[] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
const ICON* const s_apAtBeginning[] = {&xpress_pause_icon, &xpress_playslow_icon, &xpress_play_icon,
                                       &xpress_ffw1_icon,  &xpress_ffw2_icon,     &xpress_end_icon};
const U32 s_au32AtBeginning[] = {6, 7, 8, 9, 10, 11};
const ICON* const s_apAtEnd[] = {&xpress_begin_icon,   &xpress_rew2_icon,        &xpress_rew1_icon,
                                 &xpress_playrev_icon, &xpress_playrewslow_icon, &xpress_pause_icon};
const U32 s_au32AtEnd[] = {1, 2, 3, 4, 5, 6};
const ICON* const s_apEndFill[] = {&xpress_end_icon};
const U32 s_au32EndFill[] = {11};
const T_VIEW_SPEED_LIST s_aSpeedLists[] = {
    {s_apAllSpeeds, s_au32AllSpeeds, 11},
    {s_apAtBeginning, s_au32AtBeginning, 6},
    {s_apAtEnd, s_au32AtEnd, 6},
    {s_apEndFill, s_au32EndFill, 1},
};

enum MODE_SLOT : U8 { REWIND, REVERSE, SLOW_REVERSE, PAUSE, SLOW_FORWARD, PLAY, FAST_FORWARD, RECORD, STOP };
const ICON* const s_apInactive[] = {&rew_inactive_icon,      &playrev_inactive_icon, &playrewslow_inactive_icon,
                                    &pause_inactive_icon,    &playslow_inactive_icon, &play_inactive_icon,
                                    &ffw_inactive_icon,      &rec_inactive_icon,      &stop_inactive_icon};
struct ACTIVE_ICON {
  U32 u32Mode;
  MODE_SLOT eSlot;
  const ICON* pIcon;
};
const ACTIVE_ICON s_aActive[] = {
    {PLAYBACK_MODE_4XREVERSE, REWIND, &rew2_active_icon},
    {PLAYBACK_MODE_2XREVERSE, REWIND, &rew1_active_icon},
    {PLAYBACK_MODE_REVERSE, REVERSE, &playrev_active_icon},
    {PLAYBACK_MODE_REVERSE_SLOW, SLOW_REVERSE, &playrewslow_active_icon},
    {PLAYBACK_MODE_PAUSED, PAUSE, &pause_active_icon},
    {PLAYBACK_MODE_END_FILL, PAUSE, &pause_active_icon},
    {PLAYBACK_MODE_PAUSED_BEGIN, PAUSE, &pause_active_icon},
    {PLAYBACK_MODE_PAUSED_END, PAUSE, &pause_active_icon},
    {PLAYBACK_MODE_FORWARD_SLOW, SLOW_FORWARD, &playslow_active_icon},
    {PLAYBACK_MODE_FORWARD, PLAY, &play_active_icon},
    {PLAYBACK_MODE_2XFORWARD, FAST_FORWARD, &ffw1_active_icon},
    {PLAYBACK_MODE_4XFORWARD, FAST_FORWARD, &ffw2_active_icon},
    {PLAYBACK_MODE_STOP, STOP, &stop_active_icon},
    {PLAYBACK_MODE_RECORD, RECORD, &rec_active_icon},
};

T_VIEW_MODE_ICONS s_icons;
U32 s_u32SpeedListIndex = 0;

void vWriteMode(FOURCHARID fcid, U32 u32Mode) { (void)H_DATABASE_bUpdateValueU32(fcid, u32Mode, P_NORMAL); }

U32 u32Clamp(S64 s64) { return s64 < 0 ? 0 : s64 > 0xFFFFFFFFll ? 0xFFFFFFFFu : static_cast<U32>(s64); }
S32 s32Clamp(S64 s64) { return s64 < 0 ? 0 : s64 > 0x7FFFFFFFll ? 0x7FFFFFFF : static_cast<S32>(s64); }

void vSetInactiveIcons() {
  // Row 1: seven icons and six gaps; row 2: two icons and one gap.
  s_icons.u32Row1Width = 6 * ROW_GAP;
  for (U32 u = 0; u < 9; ++u) {
    s_icons.apIcon[u] = s_apInactive[u];
    s_icons.au32Width[u] = G_ICON_u32GetWidth(s_apInactive[u]);
    if (u <= FAST_FORWARD) s_icons.u32Row1Width += s_icons.au32Width[u];
  }
  s_icons.u32Row2Width = ROW_GAP + s_icons.au32Width[RECORD] + s_icons.au32Width[STOP];
}

void vSetModeIcons(U32 u32Mode) {
  vSetInactiveIcons();
  for (const ACTIVE_ICON& a : s_aActive) {
    if (a.u32Mode == u32Mode) s_icons.apIcon[a.eSlot] = a.pIcon;
  }
  if (u32Mode == PLAYBACK_MODE_PAUSED_BEGIN) {
    s_icons.apIcon[REWIND] = &rew_notavail_icon;
    s_icons.apIcon[REVERSE] = &playrev_notavail_icon;
    s_icons.apIcon[SLOW_REVERSE] = &playrewslow_notavail_icon;
  } else if (u32Mode == PLAYBACK_MODE_PAUSED_END) {
    s_icons.apIcon[SLOW_FORWARD] = &playslow_notavail_icon;
    s_icons.apIcon[PLAY] = &play_notavail_icon;
    s_icons.apIcon[FAST_FORWARD] = &ffw_notavail_icon;
  }
}

void vSendMenuExit() {
  auto* pMsg = static_cast<MSG_KEY_CHANGE*>(H_MEMORY_pvMalloc(sizeof(MSG_KEY_CHANGE)));
  if (pMsg == nullptr) return;
  *pMsg = MSG_KEY_CHANGE{};
  pMsg->header.Cmd = CMD_ID_KEY_CHANGE;
  pMsg->key = KEYMASK_EXIT;
  pMsg->state = KEY_DOWN;
  pMsg->count = 0;
  pMsg->cursor = CURSOR_ILLEGAL;
  pMsg->flag = 0;
  if (L_MBOX_Send(M_MENU, pMsg, 3, 0) != lsSUCCESS) H_MEMORY_vFree(pMsg);
}

}  // namespace

U32 T_VIEW_u32NextPlaybackMode(U32 u32Mode, BOOLEAN bEast) {
  if (u32Mode >= sizeof s_aSteps / sizeof s_aSteps[0]) return 0;
  return bEast ? s_aSteps[u32Mode].u8East : s_aSteps[u32Mode].u8West;
}

U32 T_VIEW_u32SpeedListForMode(U32 u32Mode, U32 u32Current) {
  if ((u32Mode >= PLAYBACK_MODE_4XREVERSE && u32Mode <= PLAYBACK_MODE_4XFORWARD) || u32Mode == PLAYBACK_MODE_STOP ||
      u32Mode == PLAYBACK_MODE_RECORD) {
    return 0;
  }
  switch (u32Mode) {
    case PLAYBACK_MODE_BEGIN:
    case PLAYBACK_MODE_PAUSED_BEGIN:
      return 1;
    case PLAYBACK_MODE_END:
    case PLAYBACK_MODE_PAUSED_END:
      return 2;
    case PLAYBACK_MODE_END_FILL:
      return 3;
    default:
      return u32Current;
  }
}

BOOLEAN T_VIEW_bUpdatePlaybackMode(U32 u32Direction) {
  const U32 u32Next =
      T_VIEW_u32NextPlaybackMode(H_KEY_tStored(KEY_CPSP, PLAYBACK_MODE_STOP), u32Direction == CURSOR_EAST);
  if (u32Next == 0) return FALSE;
  vWriteMode(KEY_CPSP, u32Next);
  return TRUE;
}

void T_VIEW_vUpdatePlaybackSpeedState(BOOLEAN bCPSPChanged, BOOLEAN bCPSMChanged) {
  U32 u32Mode = 0, u32Memory = 0;
  if (!H_DATABASE_bFetchU32(KEY_CPSP, &u32Mode) || !H_DATABASE_bFetchU32(KEY_CPSM, &u32Memory) ||
      u32Mode == u32Memory) {
    return;
  }
  if (bCPSMChanged) {
    if ((u32Memory >= PLAYBACK_MODE_BEGIN && u32Memory <= PLAYBACK_MODE_REVERSE_SLOW) ||
        (u32Memory >= PLAYBACK_MODE_FORWARD_SLOW && u32Memory <= PLAYBACK_MODE_END)) {
      vWriteMode(KEY_CPSP, u32Memory);
    } else if (u32Memory == PLAYBACK_MODE_PAUSED && u32Mode != PLAYBACK_MODE_PAUSED_BEGIN &&
               u32Mode != PLAYBACK_MODE_PAUSED_END) {
      // A pause at the beginning or the end stays what it is.
      vWriteMode(KEY_CPSP, u32Memory);
    }
  } else if (bCPSPChanged) {
    if (u32Mode >= PLAYBACK_MODE_BEGIN && u32Mode <= PLAYBACK_MODE_END) {
      vWriteMode(KEY_CPSM, u32Mode);
    } else if (u32Mode == PLAYBACK_MODE_PAUSED_BEGIN || u32Mode == PLAYBACK_MODE_PAUSED_END) {
      vWriteMode(KEY_CPSM, PLAYBACK_MODE_PAUSED);
    }
  }
}

void T_VIEW_PLAYBACK_vInit() {
  vSetInactiveIcons();
  s_icons.apIcon[STOP] = &stop_active_icon;
  s_u32SpeedListIndex = 0;
  T_VIEW_PLAYBACK_vClearStatistics();
}

void T_VIEW_PLAYBACK_vOnPlaybackMode(U32 u32Mode) {
  vSetModeIcons(u32Mode);
  s_u32SpeedListIndex = T_VIEW_u32SpeedListForMode(u32Mode, s_u32SpeedListIndex);
  T_VIEW_vUpdatePlaybackSpeedState(TRUE, FALSE);
  T_VIEW_vUpdateSnapshotMenu();
  (void)L_SEMA_Signal(SEMA_VIEW_UPDATE);
}

void T_VIEW_PLAYBACK_vOnPingStart(const MSG_PING_VIEW_START* pMsg) {
  T_VIEW_RECORD_STATS& s = g_sViewRecordStats;
  s.u32StartDateTime = pMsg->u32StartDateTime;
  if (g_sViewReview.eState != SR_VIEW_RECORDING) return;
  s.u32AvailableCardSize = pMsg->u32CardAvailableKB;
  s.u32TotalCardSize = pMsg->u32CardSizeKB;
  s.u8DeviceNumber = pMsg->u8DeviceNumber;
  snprintf(s.acFileName, sizeof s.acFileName, "%.*s", static_cast<int>(sizeof pMsg->sFileName), pMsg->sFileName);
  U_FILE_vAddExtension(s.acFileName, "SON", sizeof s.acFileName);
}

void T_VIEW_PLAYBACK_vClearStatistics() {
  T_VIEW_RECORD_STATS& s = g_sViewRecordStats;
  s = T_VIEW_RECORD_STATS{};
  s.u8DeviceNumber = NO_CARD;
  snprintf(s.acFileName, sizeof s.acFileName, " ");
  s.position.bPositionValid = FALSE;
}

void T_VIEW_PLAYBACK_vBrowseStatistics(const SONAR_RECORD_THUMB_HEADER* pHeader) {
  T_VIEW_RECORD_STATS& s = g_sViewRecordStats;
  const U64 u64Pings = pHeader->u32NumberOfPings;
  s.u32TimeFromStart = 0;
  s.u32SizeFromStart = 0;
  s.u32RemainingSize = u32Clamp(static_cast<S64>(u64Pings * pHeader->u32PingSizeBytes / 1024));
  s.s32RemainingTime = s32Clamp(pHeader->u32TotalTimeMs);
  s.u32CurrentPingPeriod = pHeader->u32FirstPingPeriodMs;
  const U64 u64Beams = static_cast<U64>(__builtin_popcount(pHeader->u32BeamMask));
  s.u32AveragePingPeriod = u64Pings != 0 ? u32Clamp(static_cast<S64>(pHeader->u32TotalTimeMs * u64Beams / u64Pings))
                                         : pHeader->u32FirstPingPeriodMs;
  s.u32TotalFileTime = pHeader->u32TotalTimeMs;
  s.u32TotalFileSize = s.u32RemainingSize;
}

void T_VIEW_PLAYBACK_vLiveStatistics() {
  T_VIEW_RECORD_STATS& s = g_sViewRecordStats;
  BOOLEAN bLat = FALSE, bLon = FALSE;
  S32 s32Lat = 0, s32Lon = 0;
  s.position.bPositionValid =
      H_DATABASE_bFetchS32(KEY_ILAT, &s32Lat, &bLat) && bLat && H_DATABASE_bFetchS32(KEY_ILON, &s32Lon, &bLon) && bLon
          ? TRUE
          : FALSE;
  s.position.s32LatitudeMM = s32Lat;
  s.position.s32LongitudeMM = s32Lon;
  s.u32TimeFromStart = H_KEY_tStored(KEY_CRTS, 0);
  s.u32SizeFromStart = H_KEY_tStored(KEY_CRBS, 0) >> 10;
  s.u32CurrentPingPeriod = H_KEY_tStored(KEY_CRCP, 0);
  s.u32AveragePingPeriod = H_KEY_tStored(KEY_CRAV, 0);
  if (g_sViewReview.eState == SR_VIEW_PLAYBACK) {
    // The totals of the file being played come from its summary.
    {
      T_MMC_LOAD_GUARD guard;
      const THUMBNAIL_HEADER_TYPE* p = g_sViewReview.pCurrent;
      if (p->eType == THUMBNAIL_RECORDING_TYPE) {
        s.u32TotalFileTime = p->recording->u32TotalTimeMs;
        s.u32TotalFileSize =
            u32Clamp(static_cast<S64>(static_cast<U64>(p->recording->u32NumberOfPings) * p->recording->u32PingSizeBytes / 1024));
      }
    }
    const U32 u32Mode = H_KEY_tStored(KEY_CPSP, PLAYBACK_MODE_STOP);
    const bool bBack = (u32Mode >= PLAYBACK_MODE_4XREVERSE && u32Mode <= PLAYBACK_MODE_REVERSE_SLOW) ||
                       u32Mode == PLAYBACK_MODE_END_FILL;
    if (bBack) {
      s.s32RemainingTime = s32Clamp(s.u32TimeFromStart);
      s.u32RemainingSize = s.u32SizeFromStart;
    } else {
      s.s32RemainingTime = s32Clamp(static_cast<S64>(s.u32TotalFileTime) - s.u32TimeFromStart);
      s.u32RemainingSize = u32Clamp(static_cast<S64>(s.u32TotalFileSize) - s.u32SizeFromStart);
    }
  } else if (g_sViewReview.eState == SR_VIEW_RECORDING) {
    const U32 u32BytesPerPing = H_KEY_tStored(KEY_CRPB, 0);
    if (u32BytesPerPing != 0) {
      const S64 s64MsPerKB = static_cast<S64>(static_cast<U64>(s.u32AveragePingPeriod) * 1024 / u32BytesPerPing);
      const S64 s64LeftKB = static_cast<S64>(s.u32AvailableCardSize) - s.u32SizeFromStart;
      s.s32RemainingTime = s32Clamp(s64LeftKB * s64MsPerKB);
      s.u32TotalCardTime = u32Clamp(static_cast<S64>(s.u32TotalCardSize) * s64MsPerKB);
      s.u32RemainingSize = u32Clamp(s64LeftKB);
    }
  }
}

void T_VIEW_PLAYBACK_vToggleRecording() {
  switch (g_sViewReview.eState) {
    case SR_VIEW_THUMBNAILS:
    case SR_VIEW_FULLIMAGE:
      T_VIEW_REVIEW_vSetState(SR_VIEW_RECORDING);
      break;
    case SR_VIEW_RECORDING:
      T_VIEW_REVIEW_vSetState(SR_VIEW_THUMBNAILS);
      T_VIEW_vGoodClick();
      break;
    default:
      break;
  }
}

void T_VIEW_PLAYBACK_vStopPlayback() {
  if (g_sViewReview.eState != SR_VIEW_PLAYBACK) {
    T_VIEW_vBadClick();
    return;
  }
  if (U_VIEW_eCurrentView() == CAPTURE_REVIEW_VIEW_PRIORITY) {
    T_VIEW_REVIEW_vSetState(SR_VIEW_THUMBNAILS);
    T_VIEW_vGoodClick();
    return;
  }
  // The menu the action came from is closed as EXIT would close it.
  vSendMenuExit();
  T_VIEW_REVIEW_vSetState(SR_VIEW_THUMBNAILS);
}

void T_VIEW_PLAYBACK_vSetSpeedListIndex(U32 u32Index) { s_u32SpeedListIndex = u32Index; }

U32 T_VIEW_PLAYBACK_u32SpeedListIndex() { return s_u32SpeedListIndex; }

T_VIEW_SPEED_LIST T_VIEW_PLAYBACK_sSpeedList() {
  return s_aSpeedLists[s_u32SpeedListIndex < 4 ? s_u32SpeedListIndex : 0];
}

const T_VIEW_MODE_ICONS& T_VIEW_PLAYBACK_sModeIcons() { return s_icons; }

void T_VIEW_PLAYBACK_vFormatTime(U32 u32Millis, char* pcText, size_t nText) {
  const U32 u32Seconds = u32Millis / 1000;
  snprintf(pcText, nText, "%u:%02u", u32Seconds / 60, u32Seconds % 60);
}

void T_VIEW_PLAYBACK_vFormatSize(U32 u32KB, char* pcText, size_t nText) {
  if (u32KB >= 1048576u) {
    snprintf(pcText, nText, "%.1fGB", u32KB / 1048576.0);
  } else if (u32KB >= 102400u) {
    snprintf(pcText, nText, "%.0fMB", u32KB / 1024.0);
  } else {
    snprintf(pcText, nText, "%.1fMB", u32KB / 1024.0);
  }
}

void T_VIEW_PLAYBACK_vFormatRemaining(S32 s32Millis, BOOLEAN bWithSize, U32 u32KB, char* pcText, size_t nText) {
  // A size after the time with only a minus sign between them read as a
  // negative size ("0:23 -1.8MB"); the slash keeps the two apart.
  char acTime[16];
  T_VIEW_PLAYBACK_vFormatTime(static_cast<U32>(s32Millis > 0 ? s32Millis : 0), acTime, sizeof acTime);
  if (!bWithSize) {
    snprintf(pcText, nText, "%s", acTime);
    return;
  }
  char acSize[16];
  T_VIEW_PLAYBACK_vFormatSize(u32KB, acSize, sizeof acSize);
  snprintf(pcText, nText, "%s / %s", acTime, acSize);
}

void T_VIEW_PLAYBACK_vTestReset() {
  T_VIEW_PLAYBACK_vInit();
}
