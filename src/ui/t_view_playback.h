// The user-interface side of recorded sonar in the view task: the playback
// mode CPSP and the speed memory CPSM kept in step, the mode stepped by the
// cursor pad, the speeds offered in the express menu, and the progress bar
// of the review view with the recording and playback statistics. The sonar
// data itself is recorded and played by the card task and the sonar tasks.
// All of it runs in the view task.
#pragma once

#include "platform/t_mmc_thumbnail.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"

// One mode step by a cursor direction: CURSOR_EAST (3) one step faster
// forward, any other toward reverse. TRUE when CPSP was written.
[[nodiscard]] BOOLEAN T_VIEW_bUpdatePlaybackMode(U32 u32Direction);
// Keeps CPSP and CPSM in step after one of them changed.
void T_VIEW_vUpdatePlaybackSpeedState(BOOLEAN bCPSPChanged, BOOLEAN bCPSMChanged);
// The progress bar of the review view for the current file.
void T_VIEW_vDrawProgressBar(BITMAP* pBitmap, THUMBNAIL_TYPE eCurrentThumbnail,
                             const THUMBNAIL_HEADER_TYPE* pCurrentThumbnail);

// The mode step table: the mode after one step from u32Mode, or 0 (none).
[[nodiscard]] U32 T_VIEW_u32NextPlaybackMode(U32 u32Mode, BOOLEAN bEast);
// The speed list (0 to 3) offered while CPSP is u32Mode; u32Current when
// that mode keeps the list.
[[nodiscard]] U32 T_VIEW_u32SpeedListForMode(U32 u32Mode, U32 u32Current);
