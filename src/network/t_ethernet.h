// Ethernet task (task 43, mailbox 45): the unit's address settings, the
// Linux interfaces file and the interface restart, the unit's hardware
// address and name, the per-unit multicast groups, and the network alarms.
#pragma once

#include "runtime/l_mbox.h"
#include "runtime/l_types.h"
#include "sonar/s_sonar_types.h"

// The kinds of network source beyond the four sonar sources.
constexpr NET_SOURCE_TYPE TEMP_SOURCE = static_cast<NET_SOURCE_TYPE>(4);
constexpr NET_SOURCE_TYPE GPS_SOURCE = static_cast<NET_SOURCE_TYPE>(5);
constexpr NET_SOURCE_TYPE STATUS_SOURCE = static_cast<NET_SOURCE_TYPE>(6);
constexpr NET_SOURCE_TYPE RADAR_SOURCE = static_cast<NET_SOURCE_TYPE>(7);
constexpr NET_SOURCE_TYPE INVALID_SOURCE = static_cast<NET_SOURCE_TYPE>(8);

enum ETHERNET_EVENT : U32 {
  ETHERNET_EVENT_DHCP_UP = 1,
  ETHERNET_EVENT_DHCP_DOWN = 2,
  ETHERNET_EVENT_ADDRESS_READY = 3,
  ETHERNET_EVENT_ADDRESS_DOWN = 4,
  ETHERNET_EVENT_DHCP_ERROR = 5,
  ETHERNET_EVENT_IP_CONFLICT = 6,
  ETHERNET_EVENT_MAC_CONFLICT = 7,
  ETHERNET_EVENT_SETUP_ERROR = 8,
  ETHERNET_EVENT_CONNECTION_FAULT = 9,
  ETHERNET_EVENT_FATAL_ERROR = 10,
  ETHERNET_EVENT_NETLINK_UP = 11,
  ETHERNET_EVENT_NETLINK_DOWN = 12,
};

// CMD_ID_ETHERNET_EVENT.
struct MSG_ETHERNET_EVENT {
  GENERIC_MESSAGE header;
  ETHERNET_EVENT eEvent;
};

// Where a 12-character name is kept: the three-letter prefix of its keys
// ("SEN", "SPK", "SSD", "SMS", "ST1" to "ST4", "SGN", "SUN").
enum ETH_SAVED_NAME_PREFIX : U32 {
  SONAR_SOURCE_NAME_2D = 0,
  SONAR_SOURCE_NAME_PK = 1,
  SONAR_SOURCE_NAME_FK = 2,
  SONAR_SOURCE_NAME_ORB = 3,
  TEMP1_SOURCE_NAME = 4,
  TEMP2_SOURCE_NAME = 5,
  TEMP3_SOURCE_NAME = 6,
  TEMP4_SOURCE_NAME = 7,
  GPS_SOURCE_NAME = 8,
  THIS_UNIT_NAME = 9,
};

constexpr U32 ETH_NAME_LENGTH = 12;
// The interfaces file's largest size: the static form with the longest texts.
constexpr U32 ETH_INTERFACES_TEXT = 640;

void T_ETHERNET_vMain();

// The unit's multicast group 239.X.c.d of a kind of stream (c.d the last two
// octets of the unit's own address), octets in network order in memory; 0
// without an address.
void T_ETHERNET_vGetMulticastIpAddress(U32 u32NetSourceType, U32* pu32MulticastIPAddress);
// The group for a given own address (network order in memory).
[[nodiscard]] U32 T_ETHERNET_u32MulticastGroup(U32 u32NetSourceType, U32 u32OwnAddress);
// SIPD when it is valid, else FALSE.
[[nodiscard]] BOOLEAN T_ETHERNET_bIsDynamic();

// The 12-character name kept under the prefix, NUL-terminated (13 bytes).
void T_ETHERNET_vGetUnitName(char* pcUnitName, ETH_SAVED_NAME_PREFIX eWhich);
// Keeps a name of up to 12 characters under the prefix (priority given).
void T_ETHERNET_vSetUnitName(const char* pcUnitName, ETH_SAVED_NAME_PREFIX eWhich, U32 u32Priority);
// The default unit name from the three serial numbers: 6 + 2 + 4 digits,
// each number reduced to its lowest digits, so that it is 12 characters for any value.
void T_ETHERNET_vDefaultUnitName(U32 u32Sedu, U32 u32Seiu, U32 u32Senu, char* pcOut);

// SMAC holding 1 asks for derivation from SEDU and SENU; the result, or 0 at
// default priority when the parts do not allow it.
void T_ETHERNET_vDeriveMac();

// The interfaces file's text (DHCP, or static with the three addresses) with
// the hardware address text; its length.
[[nodiscard]] U32 T_ETHERNET_u32InterfacesText(BOOLEAN bDhcp, const char* pcAddress, const char* pcNetmask,
                                             const char* pcGateway, const char* pcHardware, char* pcOut, U32 u32Out);
// Writes /etc/network/interfaces (under the host root) whole, through a
// temporary file renamed over it, and restarts the interface; FALSE when
// it could not be written (nothing restarted).
[[nodiscard]] BOOLEAN T_ETHERNET_bWriteInterfaces(BOOLEAN bDhcp, const char* pcAddress, const char* pcNetmask,
                                                  const char* pcGateway);

// The alarm of an event (ALARM_PRIORITY), 0 when the event raises none.
[[nodiscard]] U32 T_ETHERNET_u32AlarmOf(U32 u32Event);
// Handles an interface or address event as the task does.
void T_ETHERNET_vHandleEvent(U32 u32Event);
// Address readiness changed (events 3, 4, 12): remembered, IERD written, and
// the first readiness after a defaults pass handled.
void T_ETHERNET_vAddressReadyChanged(BOOLEAN bReady);
// TRUE when the interface is running and has an IPv4 address (the last
// readiness event); writes the result to IERD (priority 2) on every call.
[[nodiscard]] BOOLEAN T_ETHERNET_bIsAddressReady();
// One look at the interface ("eth0", else "eth0:avahi"): a change of link
// raises the interface event (up, or down), a change of readiness (link
// and address) the address event (ready, or down). The task looks once a
// second.
void T_ETHERNET_vWatchInterface();

// The bytes of an address's dotted text with its NUL.
constexpr U32 ETH_ADDRESS_TEXT = 16;
// The address of "eth0", else of "eth0:avahi", as dotted text (at least
// ETH_ADDRESS_TEXT bytes); FALSE, with an empty text, when neither has one.
[[nodiscard]] BOOLEAN T_ETHERNET_vGetIPAddress(char* pcIPAddress);

// ---- for tests ----
// Sets the readiness without its consequences: a PC has no interface events,
// so tests say here whether the address is ready (FALSE at start).
void T_ETHERNET_vSetAddressReady(BOOLEAN bReady);
void T_ETHERNET_vTestReset();
