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

// Collects the beam's accumulated column: stores it in the column store
// column pTsuStore (required with pu8DisplayDestination), resamples it into
// each destination given (any may be null), copies its fish and starts a
// fresh column. Without a new ping since the last call nothing is drawn
// unless bForceResample redraws the previous column.
[[nodiscard]] ACCUMULATOR_STATUS T_N_PROCESS_eGetDataForDisplay(
    BEAM Beam, TSU_STORE_COLUMN* pTsuStore, U8* pu8DisplayDestination, U32 u32InputOffset, U32 u32InputSamplesToUse,
    U8* pu8ZoomDestination, U32 u32ZoomInputOffset, U32 u32ZoomInputSamplesToUse, U8* pu8PlumbscopeDestination,
    U32 u32PlumbscopeInputOffset, U32 u32PlumbscopeInputSamplesToUse, FISH_TARGET_LIST* pFishTargetList,
    U32 u32SizeOfDisplayDestination, U32 u32SizeOfZoomDestination, U32 u32SizeOfPlumbscopeDestination,
    BOOLEAN bForceResample, BOOLEAN* pbNoiseTooHigh);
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
