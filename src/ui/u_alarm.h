// Alarm-peer requests: how the network data services tell the alarm manager
// that a unit which shares alarms came or went. Runs in the caller's thread;
// the alarm manager frees the message.
#pragma once

#include "runtime/gmsg.h"
#include "runtime/l_mbox.h"
#include "runtime/l_types.h"

// CMD_ID_ALARM_ADD_PEER, to the alarm manager's fixed mailbox 20.
struct ALARM_NETWORK_PEER_ADD_MSG {
  GENERIC_MESSAGE header;
  BOOLEAN bAdd;  // TRUE add, FALSE remove
  GMSG_ADDRESS gmsgAddress;
};

// TRUE when the request was sent; FALSE, nothing left behind, when no block
// could be had, the address is missing or the mailbox refused it.
[[nodiscard]] BOOLEAN U_ALARM_bAddPeer(const GMSG_ADDRESS* PeerAddress);
[[nodiscard]] BOOLEAN U_ALARM_bRemovePeer(const GMSG_ADDRESS* PeerAddress);
