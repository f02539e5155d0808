// Processing task (task 11 PROCESSTASK, mailbox 9 under TSNR): turns each
// received ping into display data. It filters and gains the ping, finds the
// bottom, publishes the depth (IDEP) and checks the depth alarms, looks for
// fish, and folds the ping into the accumulator of its beam; it then returns
// the descriptor to the pool and decides how many history columns the ping is
// worth. This header is what the display side uses: the hand-off of an
// accumulated column (column pipeline, in this task's thread), the Nowscan
// strip (view task), the smoothed depth, the emptying of the accumulators and
// the depth publication.
#pragma once

#include "runtime/l_types.h"
#include "sonar/s_sonar_types.h"
#include "sonar_view/s_tsu.h"

enum ACCUMULATOR_STATUS : U32 {
  ACCUMULATOR_HAD_NO_DATA = 0,
  ACCUMULATOR_HAD_NEW_DATA = 1,
  ACCUMULATOR_HAD_NO_NEW_DATA = 2,
};

// Task entry (after the history task's release on semaphore 220); returns
// only once the mailbox service hands it no more mail after a shutdown.
void T_N_PROCESS_vMain();

// How long a process stopped by SIGINT or SIGTERM waits for the task to end
// its recording.
constexpr TICKS PROCESS_SIGNAL_STOP_MS = 5000;
// For the exit on SIGINT or SIGTERM: stops the task as a power-off does, so
// that a recording in progress is ended with its summary on the card, and
// waits at most PROCESS_SIGNAL_STOP_MS for that. TRUE when it was done.
BOOLEAN T_N_PROCESS_bStopBeforeExit();

// One destination of a column: u32InputSamples samples of the column from
// u32InputOffset, resampled into the u32Size bytes at pu8Dest (null: none).
struct COLUMN_DESTINATION {
  U8* pu8Dest = nullptr;
  U32 u32InputOffset = 0;
  U32 u32InputSamples = 0;
  U32 u32Size = 0;
};
// What the history task asks of one beam's accumulated column.
struct COLUMN_REQUEST {
  BEAM Beam = BEAM_LF;
  TSU_STORE_COLUMN* pTsuStore = nullptr;  // the column store's column (required with sDisplay)
  COLUMN_DESTINATION sDisplay;            // resampled from the stored column
  COLUMN_DESTINATION sZoom;               // resampled from the accumulated samples
  COLUMN_DESTINATION sPlumbscope;         // resampled from the accumulated samples
  FISH_TARGET_LIST* pFishTargetList = nullptr;  // receives the column's fish (null: not copied)
  BOOLEAN bForceResample = FALSE;         // redraw the previous column when no ping came
  BOOLEAN* pbNoiseTooHigh = nullptr;      // receives the column's noise flag (null: not given)
};
// Collects the beam's accumulated column: stores it in the column store's
// column, resamples it into each destination given, copies its fish and
// starts a fresh column. Without a new ping since the last call nothing is
// drawn unless bForceResample redraws the previous column.
[[nodiscard]] ACCUMULATOR_STATUS T_N_PROCESS_eGetDataForDisplay(const COLUMN_REQUEST& sRequest);
// The latest ping of the beam alone, from u32InputOffset, resampled into the
// destination (nothing for a null destination or a beam above 3).
void T_N_PROCESS_vGetNowscanDataForDisplay(BEAM Beam, U8* pu8DisplayDestination, U32 u32InputOffset,
                                           U32 u32InputSamplesToUse, U32 u32SizeOfDestination);
[[nodiscard]] U32 T_N_PROCESS_u32GetSmoothedDepthInSamples(BEAM Beam);
// Empties every accumulator (counts, flags, position, depths, fish, time
// stamp, index); the fill index and the Nowscan data stay.
void T_N_PROCESS_vClearAllAccumulators();
// Publishes a depth in metres to IDEP, at most every 251 ms, and compares it
// with the local depth alarm. Runs in this task's thread.
void T_N_PROCESS_vUpdateDepthInDatabase(float fDepthInMetres);
// Keeps the beam's damped noise measure and its noise-too-high flag.
void T_N_PROCESS_vUpdateNoiseTooHighFlags(BEAM Beam, U8 u8NoiseMeasure);
