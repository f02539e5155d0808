// Inside the ping module (t_n_ping*.cpp): its state and the steps of its
// task, cycle, director and source rules, which tests call one by one. Only
// the ping module and its tests include this header.
#pragma once

#include <atomic>

#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "runtime/h_database.h"
#include "runtime/l_timer.h"
#include "sonar/s_coproc.h"
#include "sonar/t_n_ping.h"

// The key naming the transducer of each sonar source.
constexpr FOURCHARID SOURCE_TRANSDUCER_KEY[SONAR_SOURCE_COUNT] = {KEY_YST1, KEY_YST2, KEY_YST3, KEY_YST4};

// The settings of the program last sent to the coprocessor by the down-beam
// cycle; a cycle whose inputs all match sends nothing.
struct DOWN_BEAM_PROGRAM {
  BEAM CurrentBeamSelected = BEAM_NONE;
  U32 u32PreviousTxPowerSetting = 0;  // SSTP as set, not the power worked out
  U32 u32PreviousTransmitCycles = 0;  // SSTC as set
  float fLastDepthPinged = 0.0f;
  float fLastDepthListened = 0.0f;  // the listen depth sets the program's sample counts
  U8 u8LastBWControl200KHz = 0;
  U8 u8LastBWControlLF = 0;
  BOOLEAN bPreviousSimulateState = FALSE;
  U32 u32PreviousView = 1;
  BOOLEAN bPreviousBurnInMode = FALSE;
  U32 u32PreviousTransmitFrequencyHighkHz = 200;
  U32 u32PreviousTransmitFrequencyLowkHz = 83;
  U32 CurrentTransducer = 0;
  BOOLEAN bPreviousClientUsingLFBeam = FALSE;
};

// The inputs of the program an imaging cycle last sent; fields a cycle does
// not use stay 0. A pass whose inputs match repeats the program.
struct IMAGING_PROGRAM {
  BEAM BeamSelected = BEAM_NONE;
  U32 u32TxPowerSetting = 0;   // SSTP as set
  U32 u32TxCyclesSetting = 0;  // SSTC as set
  float fDepthToPing = 0.0f;
  float fDepthToListen = 0.0f;  // sets the down beams' sample counts
  U32 u32ImagingkHz = 0;
  BOOLEAN bSimulate = FALSE;
  U32 u32View = 1;
  BOOLEAN bBurnIn = FALSE;
  float fImagingRange = 0.0f;
  BOOLEAN bClientUsing = FALSE;
  U32 u32Sources = 0;  // local OR client ping mask
  U8 u8Bw200 = 0, u8BwLF = 0, u8BwImaging = 0, u8Bw455 = 0;
  U32 u32HighkHz = 200, u32LowkHz = 83;
  U8 u8ElementCycles = 0;  // down-looking element
};

// An imaging cycle: its last program, how many sequences it has and how many
// are still to be read before the next pass, and its noise buffers.
struct IMAGING_CYCLE {
  IMAGING_PROGRAM last;
  S8 s8BeamSequenceSave = 1;
  S8 s8BeamSequenceCountDown = 0;
  U8 au8NoiseData[3][COPROC_NOISE_SAMPLES] = {};
};

// The ping module's state. The ping task writes it; the words other tasks read
// (the reader task, the unit network through the switches) are atomics.
struct PING_MODULE_STATE {
  // Task.
  std::atomic<BOOLEAN> bRunning{FALSE};  // between start and CMD_ID_SHUTDOWN
  std::atomic<BOOLEAN> bSystemPinging{FALSE};
  BOOLEAN bBurnInMode = FALSE;
  std::atomic<BOOLEAN> bSonarEnabled{TRUE};
  std::atomic<BOOLEAN> bSimulateCoprocessor{FALSE};
  std::atomic<BOOLEAN> bZeroAllPingDataBeforeSending{FALSE};
  std::atomic<U32> u32LocalPingMask{0};    // ELPM
  std::atomic<U32> u32ClientPingMask{0};   // ECPM
  std::atomic<U32> u32NetworkPingMask{0};  // ENPM
  BOOLEAN bPingMaskChanged = TRUE;
  S32 s32LocalPingMaskSonarOff = -1;  // ELPM saved when sonar was switched off; -1 nothing saved
  std::atomic<U32> db_TransducerSelect{0};
  U32 db_u32TransmitPower = 0;
  U32 db_u32TransmitCycles = 0;
  float db_MaximumDepthToPing = 0.0f;  // metres, 0: no limit
  UNIT_TYPE unitsDepth = U_FEET;
  BOOLEAN bAutoDepthRange = TRUE;
  U32 u32WaterType = 0;
  BOOLEAN bJiggingModeOn = FALSE;
  BOOLEAN bSelectTvgView = TRUE;
  U32 u32DelayAfterLFBeamMS = 0;  // stored only: no cycle waits after the low-frequency beam
  BOOLEAN bRecordingActive = FALSE;
  U32 u32MaxPingsPerSecond = 11;
  U32 u32TimeStampOfLastPing = 0;
  std::atomic<U32> u32PlaybackMode{PLAYBACK_MODE_STOP};
  BOOLEAN bReverseScroll = FALSE;
  std::atomic<BOOLEAN> bNeedSeekPing{FALSE};
  std::atomic<U32> au32SonarSourceMAC[SONAR_SOURCE_COUNT] = {0x00FFFFFFu, 0x00FFFFFFu, 0x00FFFFFFu, 0x00FFFFFFu};
  BOOLEAN bLastPingWasNullPing = FALSE;
  // The coprocessor holds the null program (what this unit last sent, since
  // the transfer area holds the last received block after a read).
  BOOLEAN bNullProgramLoaded = FALSE;
  DOWN_BEAM_PROGRAM program;  // its CurrentTransducer is that of whichever cycle sent last
  IMAGING_CYCLE sideScan;
  IMAGING_CYCLE downLooking;
  // Depth search of the ping depth rule, which the network ping reception
  // task also runs for the depths it asks of its server.
  std::atomic<U16> u16DepthSearchThrottle{0};
  std::atomic<int> nPingDepthIndex{0};
  std::atomic<U32> u32InvalidDepthCount{0};
  // Beams present in a replayed recording (under RES_SONAR_SHARE).
  U8 au8BeamCountdown[SONAR_BEAMS] = {0, 0, 0, 0};
  U32 u32LastBeamMask = 0;
  // Serving this unit's pings to others (the ping task only).
  void* networkDestinations = nullptr;
  sonarRegisteredClientNode* sonarSourcesArray[SONAR_SOURCE_COUNT] = {nullptr, nullptr, nullptr, nullptr};
  U32 u32Sonar2DMulticastIpAddress = 0;
  U32 u32SonarPKMulticastIpAddress = 0;
  BOOLEAN bNetworkSetUp = FALSE;
  BOOLEAN bLostClient = FALSE;
  // Depths a client asked for (metres).
  float fNetworkActualDepthToListen = 0.0f;
  float fNetworkActualDepthToPing = 0.0f;
  // Replay of a recording (the reader task).
  std::atomic<BOOLEAN> bPlayback{FALSE};
  std::atomic<U32> u32TimeOfNextRecordedPing{0};
  TIMER_INFO* pTimer = nullptr;
};
extern PING_MODULE_STATE g_sPing;

// Task (t_n_ping.cpp).
void T_N_PING_vInit();
// The task from its start to CMD_ID_SHUTDOWN; returns then.
void T_N_PING_vRun();
// One mailbox message; the message is released.
void T_N_PING_vHandleMessage(GENERIC_MESSAGE* pMsg);
// Everything in the mailbox; FALSE once CMD_ID_SHUTDOWN was handled.
BOOLEAN T_N_PING_bDrainMailbox();
// The steps of a loop pass before its wait: network set-up, real or
// simulated coprocessor, ISEN in simulation.
void T_N_PING_vBeforeWait();
void vUpdateSystemState(SYSTEM_STATE eNewState);
void vHandleNewData(const MESSAGE_NEW_DATA* pMsg);
void T_N_PING_vRunSystem();
void T_N_PING_vSendTransducerChange();
// The mailboxes notified of settings changes (mailbox 8), with the two
// columns of the control translate table.
void vRegisterFcidsOfInterest();

// Cycle (t_n_ping_cycle.cpp).
// One ping cycle, run each time a descriptor is free.
void T_N_PING_vPingCycle();
void vPerformDownBeamOnlyPing();
void vRecordPingRateDelay();
// Samples for a listen depth in metres at the present speed of sound, at most 55,000.
[[nodiscard]] U16 T_N_PING_u16SamplesForDepth(float fMetres);
// The depths of a 2D ping (this unit's, or a client's when 2D is pinged for
// clients only), with the jigging depths when asked and jigging is on.
[[nodiscard]] float T_N_PING_fFindDepthToPing(float* pfDepthToListen, BOOLEAN bJigging);
// The position a ping is stamped with.
[[nodiscard]] SONAR_PING_LOCATION T_N_PING_sPingLocation();
// Reads one block into the transfer area: its echoed sequence, the start of
// its samples and the echo samples per channel it holds (0: no usable block).
[[nodiscard]] U32 T_N_PING_u32ReadBlock(TX_SEQUENCE* pSeq, const U8** ppu8Start);
// Mean and peak of the noise samples copied.
void T_N_PING_vNoiseLevels(const U8* pu8Noise, U32 u32Count, PING_DESCRIPTOR* pPing);

// Director (t_n_ping_director.cpp).
// The 276-byte image of a descriptor announcing u32Samples samples.
void T_N_PING_vEncodePingImage(const PING_DESCRIPTOR* pPing, U32 u32Samples, U8* pu8Image);
// The network copy of a live ping: a pool buffer of image and samples, or null.
[[nodiscard]] U8* T_N_PING_pu8SerializePing(const PING_DESCRIPTOR* pPing, U32 u32Samples);
// Puts a descriptor back without waiting; a full queue is fatal with the text.
void T_N_PING_vReturnDescriptor(PING_DESCRIPTOR* pPing, const char* pcFatalText);
// The descriptors of the pool, for the dump and tests.
[[nodiscard]] PING_DESCRIPTOR* T_N_PING_pDescriptor(U32 u32Index);
// The millisecond clock of the replay and the ping time stamps (nullptr: the
// free-running timer). For tests.
void T_N_PING_vSetClock(U32 (*pfMillis)());
[[nodiscard]] U32 T_N_PING_u32Now();
// Every client record free. For tests.
void T_N_PING_vResetClientRecords();

// Sources and ping rules (t_n_ping_source.cpp).
[[nodiscard]] BOOLEAN bShouldSystemPing();
[[nodiscard]] float fLocalFindDepthToPing(float* pfDepthToListen);
[[nodiscard]] U8 u8FetchBandwidth(BEAM beam);
void vPerformNullPing();
void vUpdateReadBeamPinging(BEAM Beam, BOOLEAN bInitialize, BOOLEAN bClearBeam);
void vRegisterDatabaseItems(BOOLEAN bForceFactoryDefaults);
// The module state back to its values at start. For tests.
void T_N_PING_vResetState();

// Imaging cycles (t_n_ping_imaging.cpp).
void vPerformSideScanPing();
void vPerformPKPing();
// Fills a descriptor from an echoed sequence's channel (0 to 2), or sets its
// beam to BEAM_NONE: the side-looking cycle, the down-looking cycle, and the
// down-looking cycle of transducers 17 and 18.
void vConvertSideScanTxSequenceToPingDescriptor(const TX_SEQUENCE& seq, U32 u32Channel, U32 u32Samples,
                                                PING_DESCRIPTOR* pPing);
void vConvertPKTxSequenceToPingDescriptor(const TX_SEQUENCE& seq, U32 u32Channel, U32 u32Samples,
                                          PING_DESCRIPTOR* pPing);
void vConvertPKLFTxSequenceToPingDescriptor(const TX_SEQUENCE& seq, U32 u32Channel, U32 u32Samples,
                                            PING_DESCRIPTOR* pPing);
