// The radar client task: on a unit that is not radar master it finds the
// master through discovery, joins its radar multicast, registers with it,
// keeps this unit's radar settings equal to the master's, forwards the
// user's changes to the master and hands the master's sweeps and sector
// reports to the unit's radar data task. On the master it stays passive.
#pragma once

#include "radar/t_radar_server.h"
#include "runtime/gmsg.h"
#include "runtime/l_types.h"

constexpr U32 RADAR_CLIENT_NETWORK_MS = 10000;
// Silence of the multicast, in a radar view while transmitting, after which
// the group is left and joined again.
constexpr U32 RADAR_CLIENT_REJOIN_MS = 30000;

// ---- the task ----

void T_RADAR_CLIENT_vMain();
// One message of mailbox 64, handled and released.
void T_RADAR_CLIENT_vHandleMessage(GENERIC_MESSAGE* pMsg);
// The work of each timer's expiry.
void T_RADAR_CLIENT_vOnNetworkTimer();
void T_RADAR_CLIENT_vOnTimedTransmissionTimer();

void T_RADAR_CLIENT_vSetDefaults(BOOLEAN bFactory);
// Finds, joins, registers with or drops the master.
void T_RADAR_CLIENT_vSetupNetworkInterface();
// GMSG handler: one setting from the master.
[[nodiscard]] BOOLEAN T_RADAR_CLIENT_bHandleSettingChange(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pv1, void* pv2);
void T_RADAR_CLIENT_vSetRadarState(RADAR_STATE eState);
void T_RADAR_CLIENT_vSendSectorBlankToRadarData(U32 u32Start, U32 u32End);
// One multicast message of the master (the antenna unit's datagram), by its
// first byte; TRUE when it was of a kind the task knows.
BOOLEAN T_RADAR_CLIENT_bHandleReceiveSUDP(const U8* pu8Body, U32 u32Length);

// ---- observation, for diagnostics and tests ----

struct RADAR_CLIENT_STATUS {
  BOOLEAN bRunning;
  BOOLEAN bJoined;            // in the master's multicast group
  BOOLEAN bSync;              // registration request sent and accepted
  BOOLEAN bMailboxRegistered; // TCP 50113 open
  BOOLEAN bRestart;           // the link was lost; the radar view is to be told
  U32 u32ServerIp;            // the master (network order), 0 none
  U32 u32Joins, u32Drops;     // joins of a master's group, drops of a master
  U32 u32Registrations;       // registration requests the master took
  U32 u32Forwarded;           // sweep packets handed to the data task
  U32 u32BadSweeps;           // sweep packets refused as not fitting the store
  U32 u32Sectors;             // sector reports handed to the data task
  U32 u32Settings;            // settings taken from the master
  U32 u32Refused;             // settings refused: not from the master, or not a radar setting in range
  U32 u32Sent;                // changes sent to the master
};
[[nodiscard]] RADAR_CLIENT_STATUS T_RADAR_CLIENT_sStatus();
[[nodiscard]] RADAR_STATE T_RADAR_CLIENT_eState();
// The free-running clock in milliseconds the sweep silence is measured on
// (null: the kernel clock).
void T_RADAR_CLIENT_vSetClock(U64 (*pfMillis)());
void T_RADAR_CLIENT_vResetState();
