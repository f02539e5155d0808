// STAND-IN for the processing task (task 11, mailbox 9 under TSNR) and the
// display side of its beam accumulators. Until the task is built it hands
// every ping descriptor it is sent straight back to the pool, so that the
// ping task keeps pinging, and releases every message; the accumulators hold
// what T_N_PROCESS_vAccumulate puts in them (tests and benchmarks), and the
// column pipeline collects them through T_N_PROCESS_eGetDataForDisplay.
#pragma once

#include "runtime/l_types.h"
#include "sonar/s_sonar_types.h"
#include "sonar_view/s_tsu.h"

enum ACCUMULATOR_STATUS : U32 {
  ACCUMULATOR_HAD_NO_DATA = 0,
  ACCUMULATOR_HAD_NEW_DATA = 1,
  ACCUMULATOR_HAD_NO_NEW_DATA = 2,
};

void T_N_PROCESS_vMain();

// Collects the beam's column: stores it in pTsuStore (required with
// pu8DisplayDestination), resamples it into each destination given, copies
// its fish and starts a fresh column; without a new ping only a forced
// resample redraws the previous column.
[[nodiscard]] ACCUMULATOR_STATUS T_N_PROCESS_eGetDataForDisplay(
    BEAM Beam, TSU_STORE_COLUMN* pTsuStore, U8* pu8DisplayDestination, U32 u32InputOffset, U32 u32InputSamplesToUse,
    U8* pu8ZoomDestination, U32 u32ZoomInputOffset, U32 u32ZoomInputSamplesToUse, U8* pu8PlumbscopeDestination,
    U32 u32PlumbscopeInputOffset, U32 u32PlumbscopeInputSamplesToUse, FISH_TARGET_LIST* pFishTargetList,
    U32 u32SizeOfDisplayDestination, U32 u32SizeOfZoomDestination, U32 u32SizeOfPlumbscopeDestination,
    BOOLEAN bForceResample, BOOLEAN* pbNoiseTooHigh);
[[nodiscard]] U32 T_N_PROCESS_u32GetSmoothedDepthInSamples(BEAM Beam);
void T_N_PROCESS_vClearAllAccumulators();
// Publishes the depth to IDEP (priority 2, D_DEPTH) when it is positive.
void T_N_PROCESS_vUpdateDepthInDatabase(float fDepthInMetres);

// Empties the accumulators (the task's start).
void T_N_PROCESS_vInitAccumulators();
// Folds a ping's samples (pu8Source, u32NumberOfSamples of them) into its
// beam's column: copied in copy mode, else the larger sample kept; the fish
// list merged by appending while there is room.
void T_N_PROCESS_vAccumulate(const PING_DESCRIPTOR* pPing, const FISH_TARGET_LIST* pFish, const U8* pu8Source,
                             BOOLEAN bCopyMode);
// Stand-in only: clearings of the accumulators so far (tests).
[[nodiscard]] U32 T_N_PROCESS_u32StandInClearings();
