// Waypoint sharing between units: the navigation task's GMSG message map on
// port 50816. A unit asks each peer found on the network for its waypoints,
// answers such a request with its whole own table and afterwards sends every
// change of its own waypoints to the units that asked (the destination list,
// at most 20). The peers' copies live in the navigation database's tables 1
// to 3. Sharing follows the setting SEND ("Share Waypoints"): off, requests
// are refused and nothing is sent. A message counts as sent by the unit at
// the far end of the connection it came in on: one whose header names another
// unit is dropped and counted, so no host can speak for a peer.
//
// The handlers run in the navigation task; the waypoint callback runs in
// whichever task changed a waypoint, with RES_NAV_DATA held: it only copies
// the change into a message to the navigation task (CMD_ID_NAV_SHARE_SEND),
// which sends it without that lock, in the order the changes were made, so a
// stalled peer never holds up the tasks that read or change waypoints. The
// destination list and every send of this module are guarded by one lock of
// the module, so the sends, which share one semaphore of the registration,
// never overlap and never walk a list being freed.
#pragma once

#include "nav/t_nav_share_msg.h"
#include "runtime/l_mbox.h"

extern const GMSG_MAP_INFO s_NAV_MsgMapInfo[];

BOOLEAN T_NAV_bHandleNewDataRequest(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);
BOOLEAN T_NAV_bHandleRecieveWaypointArraySlice(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);
BOOLEAN T_NAV_bHandleStatus(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);

// After the map's registration: a new, empty destination list and the
// database's callback for own changes.
void T_NAV_SHARE_vStart();
// CMD_ID_NAV_SHARE_SEND: sends the change the message carries; the caller
// frees the message.
void T_NAV_SHARE_vSendChange(const GENERIC_MESSAGE* pMsg);
// CMD_ID_NETWORK_REGISTER_4DATA: a peer's navigation service found or lost.
void T_NAV_vHandleNetworkRegister4Data(GENERIC_MESSAGE* pMsg);
// Leaves every peer and empties the destination list.
void T_NAV_vUnregisterForAllNetworkData();
// A lost connection or a silent server: the address leaves the list.
void T_NAV_SHARE_vForgetDestination(const GMSG_ADDRESS* pAddress);

// What the module did, for the views of its state in tests and diagnostics.
struct NAV_SHARE_STATS {
  U32 u32Destinations;
  U32 u32SendConsecutiveErrors;
  U32 u32SlicesApplied;
  U32 au32AppliedByOp[3];  // by NAV_NETWORK_OP
  U32 u32SlicesMalformed;  // index, count or records outside what the slice may hold
  U32 u32SlicesFromStrangers;
  U32 u32Forged;  // messages whose header names another unit than their connection, or none
  U32 u32ChangesDropped;  // waypoint changes not sent for want of memory to copy them
  U32 u32RequestsAccepted, u32RequestsRefused;  // requests of other units answered
  U32 u32StatusesAccepted, u32StatusesRefused;  // answers to this unit's requests (a time-out counts refused)
  S32 s32LastOp, s32LastFirst, s32LastCount;  // of the last slice applied
};
[[nodiscard]] NAV_SHARE_STATS T_NAV_SHARE_sStats();
// The callback registered with the database.
[[nodiscard]] NAV_WAYPOINT_CALLBACK T_NAV_SHARE_pfWaypointCallback();
// Tests: no list, no counts.
void T_NAV_SHARE_vTestReset();
