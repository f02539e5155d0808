// Radar data task (task 58): turns the sweeps that reach this unit into the
// radar image the radar view shows, and writes radar recordings.
#pragma once

#include "radar/u_radar_data.h"
#include "runtime/h_database.h"
#include "runtime/l_types.h"

void T_RADAR_DATA_vMain();

// Copies the whole image under mutex 90; TRUE.
[[nodiscard]] BOOLEAN T_RADAR_DATA_bCopyRadarData(RADAR_IMAGE_DATA_STRUCT* pDataDestination);

// ---- the task's steps, for its loop and for tests ----

// Start-up: mailbox key, subscriptions, an empty store and image, CRDR and
// CRRD written FALSE.
void T_RADAR_DATA_vStart();
// Handles one message of mailbox 60 and releases it.
void T_RADAR_DATA_vHandleMessage(GENERIC_MESSAGE* pMsg);
void T_RADAR_DATA_vHandleNewData(const MESSAGE_NEW_DATA* pMsg);
// One display tick: unpack the pending sweeps, blank the sector while
// active, convert, toggle CRDR.
void T_RADAR_DATA_vDisplayTick();
// Unpacks the pending lines into the rows (under mutex 90).
void T_RADAR_DATA_vGenerateRadarImageData();

// Counts of what the task refused or cut, since the last reset.
struct RADAR_DATA_STATS {
  U32 u32Refused;       // malformed sweep or sector messages: neither stored nor recorded
  U32 u32Dropped;       // sweeps dropped: pending lines full or a position past 1023
  U32 u32Clipped;       // messages whose sweeps were longer than a row
  U32 u32Recorded;      // records written
  U32 u32WriteErrors;   // records not written whole
};
[[nodiscard]] RADAR_DATA_STATS T_RADAR_DATA_sStats();
[[nodiscard]] BOOLEAN T_RADAR_DATA_bIsRunning();
[[nodiscard]] BOOLEAN T_RADAR_DATA_bDisplayTimerRunning();
// The number the next recording file tries first.
[[nodiscard]] U32 T_RADAR_DATA_u32NextRecordingNumber();
// Closes a recording, stops the timer and empties store and image.
void T_RADAR_DATA_vResetState();
