// The processing task's choice of the one depth the unit shows, from the
// depths its beams measured: the 200 kHz beam in shallow water, the
// low-frequency beam in deep water, a short-transmit ping very shallow, with
// valid and invalid counters for hysteresis; the down-looking transducers
// choose between their 200 and 455 kHz beams. The counters (BeamDepthHistory)
// belong to the processing task, which alone changes them; a display rebuild
// in the view task selects on a copy and changes nothing.
#pragma once

#include "runtime/l_types.h"
#include "sonar/s_sonar_types.h"

struct BEAM_DEPTH_HISTORY {
  BEAM LastChosenBeam;  // 1 at start
  U32 u32HFBeamValidCnt;
  U32 u32HFBeamInValidCnt;
  U32 u32LFBeamValidCnt;
  U32 u32LFBeamInValidCnt;
  U32 u32ShortTxBeamValidCnt;
  U32 u32ShortTxBeamInValidCnt;
  U32 u32UnknownDepth;
};

// Last chosen beam 1, every count 0 (the processing task's start).
void T_N_PROCESS_vInitDepthHistory();
// The user chose the low-frequency beam: its depth is taken at once.
void T_N_PROCESS_vBiasDepthHistoryToLowFrequency();
// A consistent copy of the counters.
void T_N_PROCESS_vGetDepthHistory(BEAM_DEPTH_HISTORY* pHistory);

// Depths in metres, 0 or less meaning none; the result 0 is no depth. Updates
// the counters.
[[nodiscard]] float T_N_PROCESS_fSelectBestDepthInMeters(float f200depth, float fLFdepth, float fShortTxDepth);
// The down-looking transducers' choice between their 200 and 455 kHz depths.
[[nodiscard]] float T_N_PROCESS_fSelectBestDepthInMetersPKModels(float f200depth, float f455depth);
// Reads the beams' depth keys (IDE2, IDE8, IDES, IDE4) and selects.
[[nodiscard]] float fSelectBestDepth();
// The same selection on depths in 26 us samples, for redraws from the column
// store; it leaves every counter as it is.
[[nodiscard]] U32 T_N_PROCESS_u32SelectBestDepthInSamples(U32 u32DepthSamples200, U32 u32DepthSamplesLF);
