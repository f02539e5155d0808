// The hand-over of sweeps and sector-blank limits to the unit's own radar
// data task (mailbox 60). Called by the radar server task on the master and
// the radar client task on the other units.
#pragma once

#include <span>

#include "runtime/l_types.h"

// One MSG_RADAR_DATA with u32Length bytes of the packet (at most 4272, the
// caller checked them against the datagram), the local range index and gain.
void T_RADAR_SERVER_vSendToRadarData(const U8* pu8Packet, U32 u32Step, U32 u32SweepPosition, U32 u32Length,
                                     U32 u32SweepsPerRotation, U32 u32SweepsPerPacket);
// The same with the sender's range index and gain (the client task's own).
void T_RADAR_SERVER_vSendRadarData(const U8* pu8Packet, U32 u32Step, U32 u32SweepPosition, U32 u32Length,
                                   U32 u32SweepsPerRotation, U32 u32SweepsPerPacket, U32 u32RangeIdx, U32 u32Gain);
// A sweep packet of the antenna unit to the data task as T_RADAR_SERVER_vSendToRadarData
// does, with the whole datagram (at most 4272 bytes) in the message; when
// bMulticast, the clients' multicast is sent from the message's copy.
void T_RADAR_SERVER_vSendSweep(std::span<const U8> datagram, BOOLEAN bMulticast, U32 u32Step, U32 u32SweepPosition,
                               U32 u32Length, U32 u32SweepsPerRotation, U32 u32SweepsPerPacket);
// One MSG_SECTOR_BLANK_DATA.
void T_RADAR_SERVER_vSendSectorBlankToRadarData(U32 u32Start, U32 u32End);
