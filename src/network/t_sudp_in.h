// UDP receive task (task 55, mailbox 57): ten receive slots, each a bound UDP
// socket with an optional multicast group, a delivery mailbox and two mode
// flags; every datagram of a single-packet slot, and every message put
// together from the 1,040-byte parts of a multi-packet slot, goes to the
// slot's mailbox (raw slots) or through the GMSG task (the others). Other
// tasks reach it only through its mailbox. The steps of its loop and its
// slots are declared here for the tests and the fuzz target.
#pragma once

#include "network/u_sudp.h"

constexpr U32 SUDP_SLOTS = 10;
// Deliveries a slot's mailbox may hold before the task drops further ones:
// a receiver that falls behind a flood loses datagrams, never the pools.
constexpr U32 SUDP_DELIVERIES_QUEUED_MAX = 8;

enum SUDP_RECEIVE_STATE_TYPE : U32 {
  SUDP_RECEIVE_WAIT_START = 0,    // waiting for part 0 of a message
  SUDP_RECEIVE_READ_MESSAGE = 1,  // collecting the parts of one message
  SUDP_RECEIVE_HAVE_MESSAGE = 2,  // (not entered)
  SUDP_RECEIVE_NEW_MESSAGE = 3,   // (not entered)
};

typedef struct _SUDP_RECEIVER_CONTEXT_TAG_ {
  int readSocket;  // -1: the slot is free
  int port;
  SUDP_RECEIVE_STATE_TYPE state;
  U8* messageBuffer;  // the message being collected (its total size of bytes)
  // The header of the datagram just read.
  U32 messagePartSequenceNumber;  // part index
  U32 messageTotalPartsCount;
  U32 messageTotalSize;
  U32 thisMessageSequenceNumber;
  // The message being collected: its number, the parts seen, and the count
  // and size its part 0 announced, which every later part must repeat.
  U32 currentMessageSequenceNumber;
  U32 packetCount;
  U32 u32CollectParts;
  U32 u32CollectSize;
  U32 u32CollectFrom;  // sender of the message's part 0: every part must come from it
  U8 au8PartSeen[(SUDP_MAX_PARTS + 7) / 8];
  U32 isRaw;
  U32 isMultiPacket;
  U32 mailBox;
  char mcastAddress[SUDP_GROUP_TEXT];
  S32 s32Registered;  // 0 joined, -1 not joined (a join is tried every cycle)
  U32 u32Source;      // the one sender taken (IPv4, network order); 0 takes every sender
} sudpReceiverContextType;

// Input the receive task dropped, by reason, and what it delivered.
struct SUDP_IN_STATS {
  U32 u32Delivered;        // datagrams and messages handed to a slot's mailbox
  U32 u32WrongSize;        // a part not 1,040 bytes long, or a datagram beyond 1,040
  U32 u32BadHeader;        // part 0 announcing no parts, too many, or a size they cannot hold
  U32 u32NotStarted;       // a later part with no message begun
  U32 u32BadIndex;         // part index not below the message's part count
  U32 u32Disagreeing;      // part count or size other than part 0's
  U32 u32Duplicate;        // a part already received
  U32 u32SequenceMismatch; // a message abandoned for a new one
  U32 u32NoMemory;         // no block for a message or its delivery
  U32 u32Foreign;          // a datagram from a sender other than the slot's
  U32 u32QueueFull;        // a delivery to a mailbox already holding SUDP_DELIVERIES_QUEUED_MAX
};

void T_SUDP_IN_vMain();

// The task's steps: start (after the address is ready), one pass of its loop
// (joins, one poll of at most 100 ms on the sockets, reads), one request.
void T_SUDP_IN_vInit();
void T_SUDP_IN_vCycle();
void T_SUDP_IN_vHandleMessage(GENERIC_MESSAGE* pMsg);

// Slot internals.
void T_SUDP_IN_vInitializeSlot(U32 channel);
[[nodiscard]] S32 T_SUDP_IN_s32AddMulticastMembership(sudpReceiverContextType* thisSlot, const char* addressMcast);
// One datagram of a slot, as read from its socket, and its sender (IPv4,
// network order).
void T_SUDP_IN_vHandleDatagram(sudpReceiverContextType* thisSlot, const U8* pu8Datagram, U32 u32Length,
                               U32 u32From);
// Hands a pool block, sent by u32From, over to the slot's client, who owns it
// from then on; freed and counted when the client's mailbox is full.
void T_SUDP_IN_vSendToClient(sudpReceiverContextType* thisSlot, U8* pu8Message, U32 u32Length, U32 u32From);

// For tests: a slot (null beyond the last), the counts, the join address
// read at start and at each multicast reset; every slot closed and freed.
[[nodiscard]] sudpReceiverContextType* T_SUDP_IN_pSlot(U32 u32Slot);
[[nodiscard]] SUDP_IN_STATS T_SUDP_IN_sStats();
[[nodiscard]] U32 T_SUDP_IN_u32LocalAddress();
void T_SUDP_IN_vReset();
