// STAND-IN for the master's sharing with client units: until it is built,
// what the server task hands it (raw datagrams to multicast, settings to
// mirror) is recorded here for the diagnostics and the tests. Replaced by the
// radar sharing module of the master.
#pragma once

#include "runtime/gmsg.h"
#include "runtime/h_database.h"
#include "runtime/l_types.h"
// The hand-over to the data task is built; the server includes it through here.
#include "radar/t_radar_server_share.h"

void T_RADAR_SERVER_vSendRadarMessageMulticast(const U8* pu8Bytes, U32 u32Length);
// Mirrors a setting to every client; pvValue points at its 32-bit value.
void T_RADAR_SERVER_vSendSettingsAll(FOURCHARID id, const void* pvValue);
[[nodiscard]] BOOLEAN T_RADAR_SERVER_bHandleSettingChange(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pv1, void* pv2);
[[nodiscard]] BOOLEAN T_RADAR_SERVER_bHandleNewRegisterRequest(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pv1,
                                                               void* pv2);
// TRUE while at least one client unit is registered (none in the stand-in
// unless a test says so).
[[nodiscard]] BOOLEAN T_RADAR_SERVER_bAnyNetworkDestination();

// ---- stand-in records ----

struct RADAR_SHARE_RECORD {
  U32 u32Multicasts;
  U32 u32LastMulticastLength;
  U32 u32Mirrors;          // settings mirrored
  FOURCHARID LastMirrorId;
  U32 u32LastMirrorBits;
};
[[nodiscard]] RADAR_SHARE_RECORD T_RADAR_SERVER_sStandInShareRecord();
// The last mirrored value of a key (its 32 bits); FALSE when never mirrored.
[[nodiscard]] BOOLEAN T_RADAR_SERVER_bStandInMirrored(FOURCHARID id, U32* pu32Bits);
void T_RADAR_SERVER_vStandInSetClients(BOOLEAN bAny);
void T_RADAR_SERVER_vStandInResetShare();
