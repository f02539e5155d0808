// The UDP transport's wire format and the messages its two tasks take and
// give: the 16-byte header of a multi-packet datagram, the slot requests to
// the receive task (mailbox 57) and its deliveries to a slot's mailbox.
// Used by the two UDP tasks, by the GMSG layer's datagram sends and by the
// tasks that join a stream (the sonar receiver, the service discovery).
//
// A multi-packet datagram is always 1,040 bytes: four little-endian U32
// (sequence number, part index, part count, total size) and 1,024 payload
// bytes, bytes index x 1,024 onwards of the message. The second packet of a 1,025-byte
// message number 7 begins 07 00 00 00 01 00 00 00 02 00 00 00 01 04 00 00
// and carries one meaningful payload byte.
#pragma once

#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"

constexpr U32 SUDP_PACKET_SIZE = 1040;
constexpr U32 SUDP_HEADER_SIZE = 16;
constexpr U32 SUDP_PAYLOAD_SIZE = SUDP_PACKET_SIZE - SUDP_HEADER_SIZE;
// The largest message a receiver puts together: its buffer must fit a pool block.
constexpr U32 SUDP_MAX_PARTS = H_MEMORY_MAX_REQUEST / SUDP_PAYLOAD_SIZE;
// A group in dotted text, "0.0.0.0" (or any text beginning with "0") for none.
constexpr U32 SUDP_GROUP_TEXT = 16;

struct SUDP_PART_HEADER {
  U32 u32Sequence;  // number of the message; the same in all its parts
  U32 u32Index;     // 0 for the first part
  U32 u32Count;     // parts of the message
  U32 u32TotalSize; // bytes of the message
};
static_assert(sizeof(SUDP_PART_HEADER) == SUDP_HEADER_SIZE);

void U_SUDP_vEncodePartHeader(const SUDP_PART_HEADER& header, U8 au8Out[SUDP_HEADER_SIZE]);

// Inline: the receive task decodes every datagram's header, and a call that
// hands the four fields back through memory makes the caller wait for them.
[[nodiscard]] inline SUDP_PART_HEADER U_SUDP_sDecodePartHeader(const U8 au8In[SUDP_HEADER_SIZE]) {
  auto u32Get32 = [](const U8* pu8) {
    return static_cast<U32>(pu8[0]) | static_cast<U32>(pu8[1]) << 8 | static_cast<U32>(pu8[2]) << 16 |
           static_cast<U32>(pu8[3]) << 24;
  };
  return {u32Get32(au8In), u32Get32(au8In + 4), u32Get32(au8In + 8), u32Get32(au8In + 12)};
}

// CMD_ID_SUDP_IN_REGISTER: open (doRegister 1) or close (0) a receive slot.
struct MSG_SUDP_IN_REGISTER {
  GENERIC_MESSAGE header;
  U32 doRegister;
  U32 port;
  U32 mailBox;
  U32 isRaw;          // deliver as MSG_SUDP_IN_RECEIVE, else through the GMSG task
  U32 isMultiPacket;  // datagrams are parts to put together
  char mcastAddress[SUDP_GROUP_TEXT];
  U32 u32Source;      // the one sender taken (IPv4, network order); 0 takes every sender
};

// CMD_ID_SUDP_IN_RECEIVE: one datagram or one reassembled message of a raw
// slot. The receiver owns the body (a pool block) and frees it.
struct MSG_SUDP_IN_RECEIVE {
  GENERIC_MESSAGE header;
  U8* cpMessageBody;
  U32 u32MessageLength;
  U32 u32Port;
  char mcastAddress[SUDP_GROUP_TEXT];
  U32 u32SourceAddress;  // the sender (IPv4, network order) of the datagram or of every part
};

// The group as the slots keep it: "a.b.c.d" of an address in network byte
// order (0 gives "0.0.0.0").
void U_SUDP_vGroupText(U32 u32Group, char acOut[SUDP_GROUP_TEXT]);
// Asks the receive task to open or close the raw multi-packet slot of a
// stream delivered to the mailbox, taking datagrams from u32Source alone
// (its server; 0 takes every sender); FALSE when no block could be had.
BOOLEAN U_SUDP_bRequestStream(BOOLEAN bRegister, U32 u32Port, U32 u32Group, U32 u32Source, MBOX Mailbox);
