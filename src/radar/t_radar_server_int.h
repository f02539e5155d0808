// State of the radar server task shared by its modules (the task and reply
// handling, the settings and transmission). All of it belongs to the task's
// thread; the few fields tests read from outside are atomics.
#pragma once

#include <atomic>

#include "radar/t_radar_server.h"
#include "runtime/l_timer.h"

constexpr U32 RADAR_TABLE_SIZE = 17;

struct RADAR_DEFAULT_TABLE {
  U32 Data[RADAR_TABLE_SIZE];
};

// The stored radar settings the server and the client tasks keep local
// copies of, with what they pick: the range, gain and STC of the range index.
struct RADAR_LOCAL_SETTINGS {
  U32 u32TimedTransmissionOn = 30, u32TimedTransmissionPause = 30;
  U32 u32TriggerDelay = 0, u32MainBangSuppression = 0;
  U32 u32Gain = 50, u32STC = 0, u32FTC = 0, u32IR = 0;
  U32 u32HeadingLineAdjustment = 0;
  U32 u32CoarseTune = 0, u32FineTune = 0;
  U32 u32SectorTransmissionOffStart = 0, u32SectorTransmissionOffEnd = 0;
  float fParkDegree = 0.0f;
  U32 u32ParkPosition = 0;
  float fRangeInNM = 0.125f;
  U32 u32RangeIdx = 0;
  U32 u32ModelCode = 0;
  U32 u32MaxOperationRange = 13;
  RADAR_DEFAULT_TABLE GainTable{}, STCTable{};
};

struct RADAR_SERVER_STATE : RADAR_LOCAL_SETTINGS {
  // task
  BOOLEAN bRadarMaster = TRUE;
  BOOLEAN bRunSystemFlag = FALSE;
  U32 u32SystemState = 0;
  std::atomic<RADAR_STATE> eRadarState{RADAR_STATE_NOT_PRESENT};
  BOOLEAN bResponseSeen = FALSE;  // a reply came since the last loss
  U64 u64LastResponseMs = 0;
  BOOLEAN bAutoTunePending = FALSE;
  U64 u64AutoTuneStartMs = 0;
  int nSystemErrorMask = 0, nImageErrorMask = 0;
  U32 SensorIP[4] = {}, SubnetMask[4] = {};
  U32 u32RadarMulticastIpAddress = 0;
  S32 s32CurrentView = 0;
  S32 nOldSweepNumber = -1;
  BOOLEAN bFirstTime = TRUE, bRegistered = FALSE;
  BOOLEAN bSimulation = FALSE;
  // local copies of the settings besides the stored ones
  BOOLEAN bTransmissionOn = FALSE;
  BOOLEAN bTimedTransmissionOn = FALSE;
  BOOLEAN bSectorStartSet = FALSE, bSectorEndSet = FALSE;
};

extern RADAR_SERVER_STATE g_sRadarServer;

// The monotonic clock of the silence and tuning checks.
[[nodiscard]] U64 T_RADAR_SERVER_u64NowMs();
// A range index brought within the model's largest one and the 17-entry tables.
[[nodiscard]] U32 T_RADAR_SERVER_u32ClampRangeIdx(U32 u32Idx, U32 u32MaxOperationRange);
// Antenna position 0..1023 of a park angle; FALSE for an angle that is no
// number or outside 0..360 degrees (360 is 0), and nothing is changed.
[[nodiscard]] BOOLEAN T_RADAR_SERVER_bParkPosition(float fDegrees, float* pfDegrees, U32* pu32Position);
// Fills the local copies from the stored settings (a copy stays where nothing
// is stored) and picks the range, gain and STC of the range index brought
// within the model's ranges. FALSE when the stored park position was refused
// (the old one stays).
[[nodiscard]] BOOLEAN T_RADAR_SERVER_bReadStoredSettings(RADAR_LOCAL_SETTINGS* pSettings);
// The local copies back to their start values, before any setting is read.
void T_RADAR_SERVER_vResetLocalSettings(RADAR_LOCAL_SETTINGS* pSettings);
// Settings writes of the radar tasks: the whole element, never timing out.
void T_RADAR_SERVER_vWriteU32(FOURCHARID id, U32 u32, U32 u32Priority = P_NORMAL);
void T_RADAR_SERVER_vWriteFloat(FOURCHARID id, float f, U32 u32Priority = P_NORMAL);
// The stored value into *pu32; unchanged when nothing is stored.
void T_RADAR_SERVER_vReadU32(FOURCHARID id, U32* pu32);
// Starts automatic tuning: AUTO_TUNE with its start time when the unit took
// the command, else READY.
void T_RADAR_SERVER_vStartAutoTune();
// Starts, or restarts with a new time, the one-shot timed-transmission timer.
void T_RADAR_SERVER_vStartTimedTransmissionTimer(U32 u32Ms);
// The settings keys of the gain and STC tables by range index.
[[nodiscard]] FOURCHARID T_RADAR_SERVER_idGainKey(U32 u32Idx);
[[nodiscard]] FOURCHARID T_RADAR_SERVER_idSTCKey(U32 u32Idx);
void T_RADAR_SERVER_vResetState();
// Subscribes the mailbox to the twenty radar settings the server and client
// tasks follow, in their order (SRSB and SRSE also for unchanged updates).
void T_RADAR_SERVER_vSubscribe(MBOX mbox);
// Writes every radar setting's default (factory: priority 2, else the
// default priority) in the settings' order, the tables from those given.
void T_RADAR_SERVER_vWriteDefaultSettings(BOOLEAN bFactory, const RADAR_DEFAULT_TABLE& gain,
                                          const RADAR_DEFAULT_TABLE& stc);
