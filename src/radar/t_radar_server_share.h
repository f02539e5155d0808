// The hand-over of sweeps and sector-blank limits to the unit's own radar
// data task (mailbox 60). Called by the radar server task on the master and
// the radar client task on the other units.
#pragma once

#include "runtime/l_types.h"

// One MSG_RADAR_DATA with u32Length bytes of the packet (at most 4272, the
// caller checked them against the datagram), the local range index and gain.
void T_RADAR_SERVER_vSendToRadarData(const U8* pu8Packet, U32 u32Step, U32 u32SweepPosition, U32 u32Length,
                                     U32 u32SweepsPerRotation, U32 u32SweepsPerPacket);
// The same with the sender's range index and gain (the client task's own).
void T_RADAR_SERVER_vSendRadarData(const U8* pu8Packet, U32 u32Step, U32 u32SweepPosition, U32 u32Length,
                                   U32 u32SweepsPerRotation, U32 u32SweepsPerPacket, U32 u32RangeIdx, U32 u32Gain);
// One MSG_SECTOR_BLANK_DATA.
void T_RADAR_SERVER_vSendSectorBlankToRadarData(U32 u32Start, U32 u32End);
