// STAND-IN for the master's sharing with client units and its hand-over to
// the radar data task: until those are built, what the server task hands
// them (sweeps for the data task, sector blanks, raw datagrams to multicast,
// settings to mirror) is recorded here for the diagnostics and the tests.
// Replaced by the radar sharing module of the master.
#pragma once

#include "runtime/gmsg.h"
#include "runtime/h_database.h"
#include "runtime/l_types.h"

// A sweep packet for the radar data task; the caller keeps u32Length within
// the packet and the data message.
void T_RADAR_SERVER_vSendToRadarData(const U8* pu8Packet, U32 u32Step, U32 u32SweepPosition, U32 u32Length,
                                     U32 u32SweepsPerRotation, U32 u32SweepsPerPacket);
void T_RADAR_SERVER_vSendSectorBlankToRadarData(U32 u32Start, U32 u32End);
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
  U32 u32DataPackets;      // sweeps handed to the data task
  U32 u32LastStep, u32LastPosition, u32LastLength;
  U32 u32SectorBlanks;
  U32 u32LastBlankStart, u32LastBlankEnd;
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
