// The radar server task: on the unit that is radar master it drives the
// antenna unit over UDP port 10001, serves client units on TCP 50112, keeps
// the radar state and turns radar setting changes into antenna commands.
#pragma once

#include <span>

#include "runtime/gmsg.h"
#include "runtime/h_database.h"
#include "runtime/l_types.h"

// The radar's state, written to CRSE and IRDR and shared with clients.
enum RADAR_STATE : U32 {
  RADAR_STATE_NOT_PRESENT = 0,
  RADAR_STATE_WARMING_UP = 1,
  RADAR_STATE_STANDBY = 2,
  RADAR_STATE_READY = 3,
  RADAR_STATE_AUTO_TUNING_START = 4,
  RADAR_STATE_AUTO_TUNE = 5,
  RADAR_STATE_MANUAL_TUNING_START = 6,
  RADAR_STATE_MANUAL_TUNE = 7,
  RADAR_STATE_TUNING_DONE = 8,
  RADAR_STATE_ACTIVE = 9,
  RADAR_STATE_TUNE_FAIL = 10,
};

// Silence after which the antenna unit counts as gone, and the time automatic
// tuning may take, both on the monotonic clock.
constexpr U32 RADAR_SILENCE_MS = 30000;
constexpr U32 RADAR_AUTO_TUNE_MS = 20000;
constexpr U32 RADAR_WARMUP_MS = 5000;
constexpr U32 RADAR_HEARTBEAT_MS = 10000;
constexpr U32 RADAR_PLAYBACK_MS = 20;
constexpr U32 RADAR_SERVER_NETWORK_MS = 10000;
constexpr U16 RADAR_SERVER_TCP_PORT = 50112;
constexpr U32 RADAR_GAIN_DEFAULT_MDS9 = 128;
constexpr U32 RADAR_GAIN_DEFAULT_MDS10 = 200;

// ---- the task ----

void T_RADAR_SERVER_vMain();
// One message of mailbox 61 or 63, handled and released.
void T_RADAR_SERVER_vHandleMessage(GENERIC_MESSAGE* pMsg);
void T_RADAR_SERVER_vHandleTcpMessage(GENERIC_MESSAGE* pMsg);
// The work of each timer's expiry.
void T_RADAR_SERVER_vOnWarmupTimer();
void T_RADAR_SERVER_vOnHeartbeatTimer();
void T_RADAR_SERVER_vOnPlaybackTimer();
void T_RADAR_SERVER_vOnServerNetworkTimer();
void T_RADAR_SERVER_vOnTimedTransmissionTimer();

void T_RADAR_SERVER_vSetRadarState(RADAR_STATE eState);
void T_RADAR_SERVER_vStartTimer(U32 u32FirstMs, U32 u32PeriodMs, SEMA sSema);
void T_RADAR_SERVER_vCancelTimer(SEMA sSema);
[[nodiscard]] BOOLEAN T_RADAR_SERVER_bHandleDataRecieve(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pv1, void* pv2);
// One datagram from the antenna unit, whatever its length.
void T_RADAR_SERVER_vHandleDatagram(std::span<const U8> datagram);
[[nodiscard]] BOOLEAN T_RADAR_SERVER_bHandleRunSystem();
void T_RADAR_SERVER_vPostWarmupProcessing();

// ---- settings and transmission ----

void T_RADAR_SERVER_vSetDefaults(BOOLEAN bFactory);
void T_RADAR_SERVER_vResetLocalItems();
void T_RADAR_SERVER_vHandleNewData(const MESSAGE_NEW_DATA* pMsg);
void T_RADAR_SERVER_vSetDefaultValues();
void T_RADAR_SERVER_vSetupForTransmission();
// Loads the model's default gain and STC tables into the settings.
void T_RADAR_SERVER_vSetGainSTCDefaults(U32 u32Model);

// ---- observation, for diagnostics and tests ----

[[nodiscard]] RADAR_STATE T_RADAR_SERVER_eState();
[[nodiscard]] const char* T_RADAR_SERVER_pcStateText(RADAR_STATE eState);
struct RADAR_SERVER_STATS {
  U32 u32ShortReplies;  // known kinds shorter than their fields, dropped
  U32 u32BadSweeps;     // sweeps whose length runs beyond the datagram or the data message
  U32 u32NotPresent;    // times the antenna unit was declared gone
};
[[nodiscard]] RADAR_SERVER_STATS T_RADAR_SERVER_sStats();
// The monotonic clock in milliseconds the silence and tuning checks read
// (null: the kernel clock).
void T_RADAR_SERVER_vSetClock(U64 (*pfMillis)());
[[nodiscard]] BOOLEAN T_RADAR_SERVER_bIsRunning();
[[nodiscard]] BOOLEAN T_RADAR_SERVER_bIsMaster();
[[nodiscard]] BOOLEAN T_RADAR_SERVER_bTimerRunning(SEMA sSema);
// Milliseconds until the timer of the semaphore fires; 0 when it is not running.
[[nodiscard]] U32 T_RADAR_SERVER_u32TimerRemainingMs(SEMA sSema);
