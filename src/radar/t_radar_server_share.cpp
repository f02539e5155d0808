// The hand-over to the unit's radar data task: each sweep packet and each
// sector report of the antenna unit becomes one mailbox message to mailbox 60
// at priority 3, freed by the data task. Runs in the radar server task on the
// master and in the radar client task on the other units. On the master a
// sweep packet that also goes to the clients is copied once: the message's
// block is shared with the UDP transport, and the last of the two frees it.
#include "radar/t_radar_server_share.h"

#include <cstring>

#include "generated/g_mailboxes.h"
#include "radar/t_radar_server_int.h"
#include "radar/t_radar_share.h"
#include "radar/u_radar_data.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"

namespace {
constexpr PRIORITY RADAR_DATA_PRIORITY = 3;
// Packets queued for the data task at most: a data task that is not running
// or falls behind costs sweeps, never the block pools.
constexpr U32 RADAR_DATA_BACKLOG = 64;

void vSend(GENERIC_MESSAGE* pMsg, CMD_ID eCmd) {
  pMsg->Cmd = eCmd;
  if (L_MBOX_SendBounded(M_RADAR_DATA, pMsg, RADAR_DATA_PRIORITY, RADAR_DATA_BACKLOG) != lsSUCCESS) H_MEMORY_vFree(pMsg);
}
}  // namespace

void T_RADAR_SERVER_vSendToRadarData(const U8* pu8Packet, U32 u32Step, U32 u32SweepPosition, U32 u32Length,
                                     U32 u32SweepsPerRotation, U32 u32SweepsPerPacket) {
  T_RADAR_SERVER_vSendRadarData(pu8Packet, u32Step, u32SweepPosition, u32Length, u32SweepsPerRotation,
                                u32SweepsPerPacket, g_sRadarServer.u32RangeIdx, g_sRadarServer.u32Gain);
}

namespace {
// A data message with its fields filled, the packet's bytes still to copy;
// null without memory.
MSG_RADAR_DATA* pNewRadarData(U32 u32Step, U32 u32SweepPosition, U32 u32Length, U32 u32SweepsPerRotation,
                              U32 u32SweepsPerPacket, U32 u32RangeIdx, U32 u32Gain) {
  auto* p = static_cast<MSG_RADAR_DATA*>(H_MEMORY_pvMalloc(sizeof(MSG_RADAR_DATA)));
  if (p == nullptr) return nullptr;
  p->u32Step = u32Step;
  p->u32SweepPosition = u32SweepPosition;
  p->u32DataLen = u32Length;
  p->u32SweepsPerRevolution = u32SweepsPerRotation;
  p->u32SweepsPerPacket = u32SweepsPerPacket;
  p->u32RangeIdx = u32RangeIdx;
  p->u32Gain = u32Gain;
  return p;
}
}  // namespace

void T_RADAR_SERVER_vSendRadarData(const U8* pu8Packet, U32 u32Step, U32 u32SweepPosition, U32 u32Length,
                                   U32 u32SweepsPerRotation, U32 u32SweepsPerPacket, U32 u32RangeIdx, U32 u32Gain) {
  if (u32Length > RADAR_DATA_BYTES) u32Length = RADAR_DATA_BYTES;
  MSG_RADAR_DATA* p = pNewRadarData(u32Step, u32SweepPosition, u32Length, u32SweepsPerRotation, u32SweepsPerPacket,
                                    u32RangeIdx, u32Gain);
  if (p == nullptr) return;
  // Only the used bytes: readers of the message go no further than u32DataLen.
  memcpy(U_RADAR_DATA_pu8Packet(p), pu8Packet, u32Length);
  vSend(&p->header, CMD_ID_RADAR_DATA);
}

void T_RADAR_SERVER_vSendSweep(std::span<const U8> datagram, BOOLEAN bMulticast, U32 u32Step, U32 u32SweepPosition,
                               U32 u32Length, U32 u32SweepsPerRotation, U32 u32SweepsPerPacket) {
  // The datagram whole fits the message (it is never longer than 4024 bytes);
  // only then is one copy enough for both. Otherwise, or without memory for
  // the message, the two go their own ways.
  const bool bOneCopy = datagram.size() <= RADAR_DATA_BYTES && u32Length <= datagram.size();
  MSG_RADAR_DATA* p = bOneCopy ? pNewRadarData(u32Step, u32SweepPosition, u32Length, u32SweepsPerRotation,
                                               u32SweepsPerPacket, g_sRadarServer.u32RangeIdx, g_sRadarServer.u32Gain)
                               : nullptr;
  if (p == nullptr) {
    if (bMulticast) T_RADAR_SERVER_vSendRadarMessageMulticast(datagram.data(), static_cast<U32>(datagram.size()));
    if (!bOneCopy) {
      T_RADAR_SERVER_vSendToRadarData(datagram.data(), u32Step, u32SweepPosition, u32Length, u32SweepsPerRotation,
                                      u32SweepsPerPacket);
    }
    return;
  }
  U8* pu8Packet = U_RADAR_DATA_pu8Packet(p);
  memcpy(pu8Packet, datagram.data(), bMulticast ? datagram.size() : u32Length);
  // Shared before it is sent on: from then on both holders only read it.
  if (bMulticast) T_RADAR_SERVER_vSendRadarMessageMulticastShared(p, pu8Packet, static_cast<U32>(datagram.size()));
  vSend(&p->header, CMD_ID_RADAR_DATA);
}

void T_RADAR_SERVER_vSendSectorBlankToRadarData(U32 u32Start, U32 u32End) {
  auto* p = static_cast<MSG_SECTOR_BLANK_DATA*>(H_MEMORY_pvMalloc(sizeof(MSG_SECTOR_BLANK_DATA)));
  if (p == nullptr) return;
  p->u32SectorBlankStart = u32Start;
  p->u32SectorBlankEnd = u32End;
  vSend(&p->header, CMD_ID_SECTOR_BLANK_DATA);
}
