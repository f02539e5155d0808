// Playback of a radar recording on the master in simulation and in the
// store demonstration: each 20 ms playback tick replays one record as if the
// antenna unit had just sent it. Runs in the radar server task.
#pragma once

#include "runtime/l_types.h"

// Opens "RadarRecording" in the base folder (closing a handle an earlier
// master period left open); no file, no playback.
void T_RADAR_SERVER_vOpenPlayback();
// Plays one record while transmission is on and a file is open.
void T_RADAR_SERVER_vSimulateRadar();
// Closes the playback file and forgets it.
void T_RADAR_SERVER_vClosePlayback();
[[nodiscard]] BOOLEAN T_RADAR_SERVER_bPlaybackOpen();
// Records played and records skipped as malformed since the last reset.
[[nodiscard]] U32 T_RADAR_SERVER_u32PlayedRecords();
[[nodiscard]] U32 T_RADAR_SERVER_u32SkippedRecords();
