// Inside the processing task (t_n_process*.cpp): its state, accumulators and
// the steps of its loop, which tests call one by one. Only the processing
// module, its tests and its benchmark include this header.
#pragma once

#include <atomic>

#include "generated/keys/g_keys_sonar.h"
#include "runtime/h_database.h"
#include "runtime/l_mbox.h"
#include "sonar/s_fresamp.h"
#include "sonar/s_sonar_types.h"
#include "sonar/t_n_process.h"

// One accumulator per beam 0 to 3: the display column being filled and the
// last one collected, with what the display needs of its latest ping. Every
// field is read and written under Resource.
struct RETURN_ACCUMULATOR {
  U8 pu8Data[2][MAX_SAMPLES_PER_PING];
  U32 u32NumberOfSamples[2];  // 0: empty
  BOOLEAN bNoiseTooHigh[2];
  SONAR_PING_LOCATION Location;
  float fDepthMetres;
  U32 u32DepthInSamples;  // in 26 us samples
  U32 u32SmoothedDepthInSamples;
  U8 u8Use;  // the buffer being filled
  U8 pu8NowscanData[MAX_SAMPLES_PER_PING];
  U32 u32NowscanSamples;
  FISH_TARGET_LIST FishTargetList;  // fish since the last collection
  U32 u32TimeStamp;                 // of the first ping since then; 0 none
  U32 u32PingIndex;                 // of the first ping since then; 0 none
  MUTEX Resource;
  // The squeezes of the collected column into the display, zoom and
  // Plumbscope columns, worked out once per range.
  FRESAMPLE_PLAN aPlan[3];
};
extern RETURN_ACCUMULATOR Accumulator[SONAR_BEAMS];

constexpr U32 PING_RATE_PERIODS = 64;
constexpr U32 REFILL_PINGS_AFTER_SEEK = 6;
constexpr U32 DEPTH_PUBLISH_INTERVAL_MS = 251;

// The task's state. Everything but the atomics belongs to the task's thread
// (tests call the steps from theirs while the task is not running).
struct PROCESS_TASK_STATE {
  std::atomic<BOOLEAN> bRunning{FALSE};
  BOOLEAN bSonarEnabled = TRUE;  // ISEN
  BOOLEAN bRecordSonarActive = FALSE;
  BOOLEAN bPrepareForPlayback = FALSE;
  BOOLEAN bReverseScroll = FALSE;
  U32 u32PlaybackMode = 0;  // PLAYBACK_MODE_TYPE
  U32 u32SystemState = 0;   // SYSTEM_STATE
  U32 u32RefillAccumulatorBeams = 0;
  U32 u32LastProcessed2DBeam = BEAM_200;
  U32 u32BeamSelected = BEAM_200;  // YSSV as taken: 0, 1, 2 or 4
  FOURCHARID fcidSideViewFreq = KEY_SSF4;
  U32 u32SupportedBeams = 0;
  float fCurrentDepth = 0.0f;  // last published, metres
  float fLowerDepth = 0.0f;    // YSLD
  S32 s32CurrentView = 0;      // CVEW
  BOOLEAN bJiggingModeOn = FALSE;
  BOOLEAN bTerrainMode = FALSE;
  BOOLEAN bSelectTvgView = TRUE;
  BOOLEAN bExpAverageSelect = TRUE;
  U32 u32ExpAverageFactor = 3;
  U32 u32DigitalDepthSource = 0;
  U32 u32SonarNetworkElementSelect = 0;  // ENPM
  U32 u32FishCutoff83 = 100, u32FishCutoff50 = 80, u32FishCutoff200 = 160, u32FishCutoff455 = 255;
  U32 u32WaterType = 0;
  U32 u32FishSensitivity = 5;
  float fLocalAlarmSetPoint = 0.0f;   // YSDA
  float fRemoteAlarmSetPoint = 0.0f;  // CRDA

  // Columns.
  U32 su32PingCnt[SONAR_BEAMS] = {};
  U32 su32ColumnCnt[SONAR_BEAMS] = {};
  U32 s_u32ChartSpeed = 0;
  BOOLEAN bBeamSeq1[SONAR_BEAMS] = {};
  BOOLEAN bBeamSeq2[SONAR_BEAMS] = {};
  U32 u32SequenceCount = 0;
  BEAM PreviousSequenceBeam = 0;
  BOOLEAN bSequenceStarted = FALSE;

  // Ping rate of the 200 kHz beam.
  U32 s_au32LastPeriod[PING_RATE_PERIODS] = {};
  U32 u32PeriodSum = 0;
  U32 u32LastRateTimeMs = 0;
  U32 u32NextPeriodSlot = 0;
  BOOLEAN bRateStarted = FALSE;

  // Depth publication.
  U32 u32LastDepthPublishMs = 0;
  BOOLEAN bDepthPublished = FALSE;

  // Input refused before it could index or divide: pings and blank pings of a
  // beam without state, pings with a sample period of 0 or too many samples,
  // and fish lists out of their bounds.
  std::atomic<U32> u32RejectedPings{0};
  std::atomic<U32> u32RejectedBlankPings{0};
  std::atomic<U32> u32RejectedFishLists{0};
};
extern PROCESS_TASK_STATE g_sProcess;

// ---- steps of the task (t_n_process.cpp) ----
// Start-up up to the wait for the history task's release.
void T_N_PROCESS_vInit();
// The start, the wait on semaphore 220 and the loop until CMD_ID_SHUTDOWN.
void T_N_PROCESS_vRun();
// Handles one message and releases it; FALSE once the task has shut down.
[[nodiscard]] BOOLEAN T_N_PROCESS_bHandleMessage(GENERIC_MESSAGE* pMsg);
// After a shutdown: releases the message, its descriptor back in the pool.
void T_N_PROCESS_vReleaseAfterShutdown(GENERIC_MESSAGE* pMsg);
void T_N_PROCESS_vNewPlaybackState(U32 u32PlaybackMode);

// ---- one ping (t_n_process_ping.cpp) ----
void T_N_PROCESS_vProcessPing(PING_DESCRIPTOR* pPing);
// Filter, exponential average and noise cut-off of a ping; the cut-off.
[[nodiscard]] U32 vFilterSonarData(PING_DESCRIPTOR* pPing);
// The transducer depth offset's shift of the three sample buffers; the
// signed sample count it moved them by (deeper positive).
[[nodiscard]] S32 T_N_PROCESS_s32ApplyDepthOffset(PING_DESCRIPTOR* pPing, U8* pu8SecondPass, float fOffsetMetres);
// The ping's fish list taken over when it holds at most six targets of sizes
// 0 to 2 and beams 0 to 3 (links are dropped); FALSE and an empty list else.
[[nodiscard]] BOOLEAN T_N_PROCESS_bTakeFishList(FISH_TARGET_LIST* pDest, const FISH_TARGET_LIST* pSource);
// Previous pings, noise cut-offs and averaging counters of every beam back to
// zero (the task's start).
void T_N_PROCESS_vInitFilterState();
// The working buffer of the second gain pass (for tests).
[[nodiscard]] const U8* T_N_PROCESS_pu8SecondPassData();

// ---- accumulators (t_n_process_accum.cpp) ----
void T_N_PROCESS_vInitAccumulators();
void T_N_PROCESS_vAccumulate(const PING_DESCRIPTOR* pPing, const FISH_TARGET_LIST* pFish, const U8* pu8Source,
                             BOOLEAN bCopyMode);
void T_N_PROCESS_vBlankAccumulator(BEAM Beam);
[[nodiscard]] BOOLEAN T_N_PROCESS_bNoiseTooHigh(BEAM Beam);

// ---- columns (t_n_process_columns.cpp) ----
[[nodiscard]] BOOLEAN bCheckAddColumns(BEAM Beam, U8 u8TransmitCycles, U8 u8Transducer);
void vAddNewColumns(U32 u32TimeStampMs, BEAM Beam, U8 u8Transducer);
void vDuplicatePingSequence(BEAM Beam, int iNewColumns, U8 u8Transducer);
// The transducer of the 2D source (YST1), which decides the column rules.
[[nodiscard]] U8 T_N_PROCESS_u8CurrentTransducer();

// ---- for tests ----
// The millisecond clock of the depth publication, the ping rate and the noise
// flags (null: the free-running timer).
void T_N_PROCESS_vSetClock(U32 (*pfMillis)());
[[nodiscard]] U32 T_N_PROCESS_u32Now();
// Every state, accumulator and working buffer back to its start.
void T_N_PROCESS_vResetState();
