// The radar master's sharing with client units: the list of registered
// clients, the settings each client gets at registration and every later
// change, the clients' own changes, the multicast of the antenna unit's
// datagrams to the radar group, and the check of which radar settings may
// pass between units at all. Runs in the radar server task; the check is
// also used by the radar client task.
#pragma once

#include "radar/u_radar.h"
#include "runtime/gmsg.h"
#include "runtime/h_database.h"
#include "runtime/l_types.h"
// The hand-over to the data task; the server reaches it through here.
#include "radar/t_radar_server_share.h"

constexpr U16 RADAR_CLIENT_TCP_PORT = 50113;
constexpr U16 RADAR_MULTICAST_PORT = 50881;
// Settings a client gets at registration.
constexpr U32 RADAR_REGISTRATION_SETTINGS = 54;

// ---- radar settings between units ----

// Which way a setting travels.
enum class RADAR_SHARE_WAY : U8 {
  TO_CLIENT,  // the master's values, taken by its clients
  TO_MASTER,  // a client's user changes, taken by the master
};
// Whether the key is a radar setting that may travel that way and its 32
// bits (a float's bits for CRRG and SRPP) are within the setting's range.
[[nodiscard]] BOOLEAN T_RADAR_SHARE_bAcceptSetting(RADAR_SHARE_WAY eWay, FOURCHARID id, U32 u32Bits);
// Whether the key's value travels as a float (CRRG, SRPP).
[[nodiscard]] BOOLEAN T_RADAR_SHARE_bIsFloatKey(FOURCHARID id);

// ---- the master ----

// GMSG handler of RADAR_REQUEST_DATA: registers or removes a client.
[[nodiscard]] BOOLEAN T_RADAR_SERVER_bHandleNewRegisterRequest(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pv1,
                                                               void* pv2);
// At most one slot per client (by address or by MAC); TRUE when it
// registered or removed, FALSE when asked to remove a client it does not hold.
[[nodiscard]] BOOLEAN T_RADAR_SERVER_bRegisterNetworkDestination(void* pList, const GMSG_ADDRESS* pAddress,
                                                                 BOOLEAN bRegister, U32 u32MacAddress);
// GMSG handler of RADAR_SETTING_CHANGE from a client.
[[nodiscard]] BOOLEAN T_RADAR_SERVER_bHandleSettingChange(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pv1, void* pv2);
// One setting to one client (its address, port replaced by 50113); pvValue
// points at the 32-bit value.
void T_RADAR_SERVER_vSendSettingsToNetworkDestination(const GMSG_ADDRESS* pAddress, FOURCHARID id,
                                                      const void* pvValue);
// The same to every registered client.
void T_RADAR_SERVER_vSendSettingsAll(FOURCHARID id, const void* pvValue);
// One raw datagram to the radar group, port 50881, while a client is registered.
void T_RADAR_SERVER_vSendRadarMessageMulticast(const U8* pu8Bytes, U32 u32Length);
// The same for a datagram that lies inside the pool block pvBlock, which the
// caller hands on to a reader too: the transport becomes the block's second
// owner instead of sending a copy (a copy when the block cannot be shared).
void T_RADAR_SERVER_vSendRadarMessageMulticastShared(void* pvBlock, const U8* pu8Bytes, U32 u32Length);
// TRUE while at least one client unit is registered.
[[nodiscard]] BOOLEAN T_RADAR_SERVER_bAnyNetworkDestination();
// Creates the client list when the master first sets up its network.
void T_RADAR_SERVER_vCreateClientList();
// The client list (created when there is none yet); null without memory.
[[nodiscard]] void* T_RADAR_SERVER_pvClientList();

// ---- observation, for diagnostics and tests ----

[[nodiscard]] U32 T_RADAR_SERVER_u32ClientCount();
struct RADAR_SHARE_STATS {
  U32 u32Multicasts;       // datagrams handed to the transport
  U32 u32MulticastNoMem;   // datagrams not multicast for want of a block
  U32 u32Settings;         // settings sent to clients
  U32 u32RefusedChanges;   // client changes of keys or values that may not pass
};
[[nodiscard]] RADAR_SHARE_STATS T_RADAR_SERVER_sShareStats();
// Sends to clients go to these instead of the GMSG layer while set (null:
// the GMSG layer): a setting with its destination, and a multicast datagram.
using RADAR_SHARE_SETTING_HOOK = void (*)(const GMSG_ADDRESS& to, const RADAR_SETTING_CHANGE& change);
using RADAR_SHARE_MULTICAST_HOOK = void (*)(const GMSG_ADDRESS& to, const U8* pu8Bytes, U32 u32Length);
void T_RADAR_SERVER_vSetShareHooks(RADAR_SHARE_SETTING_HOOK pfSetting, RADAR_SHARE_MULTICAST_HOOK pfMulticast);
