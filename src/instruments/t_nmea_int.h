// What the NMEA task's modules share among themselves: the task-wide state
// the shell keeps, the counters of dropped input, and the helpers of the
// dispatcher that the framing uses.
#pragma once

#include <atomic>

#include "instruments/t_nmea.h"

// The task's copy of CCST and whether it discards serial input.
[[nodiscard]] U32 T_NMEA_u32State();
[[nodiscard]] BOOLEAN T_NMEA_bIgnoreInput();
void T_NMEA_vSetIgnoreInput(BOOLEAN bIgnore);
// The port of a source, null when it has none or it is not created.
[[nodiscard]] NMEA_PORT_INFO* T_NMEA_pPortOfSource(GPS_SOURCE_ID eSourceID);
// Whether the baud-rate scan has ended on a channel.
[[nodiscard]] BOOLEAN T_NMEA_bChannelLocked(U8 u8Channel);
// Ends the baud-rate scan on a channel.
void T_NMEA_vLockChannel(U8 u8Channel);

// Counters of dropped input, any thread reads them.
struct NMEA_RX_COUNTERS {
  std::atomic<U32> u32Sentences{0};
  std::atomic<U32> u32UbxMessages{0};
  std::atomic<U32> u32SirfMessages{0};
  std::atomic<U32> u32ChecksumErrors{0};
  std::atomic<U32> u32Overflows{0};
  std::atomic<U32> u32BadBytes{0};
  std::atomic<U32> u32ForwardedRefused{0};
};
extern NMEA_RX_COUNTERS g_NMEARxCounters;

// A float item of a port: written with the port's priority and the 4-second
// time-out of every GPS item.
constexpr U32 NMEA_ITEM_TIMEOUT_S = 4;
void T_NMEA_vWriteFloat(FOURCHARID id, float fValue, ITEM_PRIORITY prio, DATA_TYPE eType);
void T_NMEA_vWriteU32(FOURCHARID id, U32 u32Value, ITEM_PRIORITY prio, DATA_TYPE eType);

// The estimated position error of a port, published as IEPE.
void T_NMEA_vPublishPositionError(NMEA_PORT_INFO* pNMEAPortInfo, float fError);
// The smoothed course of the u-blox velocity message, published as IHDG.
void T_NMEA_vPublishVelocityCourse(NMEA_PORT_INFO* pNMEAPortInfo, S32 s32North, S32 s32East, S32 s32CourseAccuracy);

// Stores one of the port's gateway sub-records for the link box: a copy goes
// to its mailbox while the link-box task is there to free it.
void T_NMEA_vSendGatewayData(const NMEA_PORT_INFO* pNMEAPortInfo, GATEWAY_DATA_IDS eType, const void* pvData,
                             size_t nSize);

// The 32-byte SiRF message that switches a receiver to sentences at 38400 baud.
constexpr size_t SIRF_SWITCH_TO_NMEA_SIZE = 32;
void T_NMEA_vBuildSirfSwitchToNMEA(U8 au8Message[SIRF_SWITCH_TO_NMEA_SIZE]);

// Two upper-case hexadecimal digits of the exclusive OR of the text's bytes.
void T_NMEA_vChecksumDigits(const char* pcText, size_t nLength, char acDigits[2]);
// Whether nLength bytes of text end in "*" and two hexadecimal digits (either
// case) that give the exclusive OR of the bytes before the "*".
[[nodiscard]] bool T_NMEA_bChecksumRight(const char* pcText, size_t nLength);

// Decimal text up to the first character that cannot continue it (*pbNumber:
// whether a digit came), and the same as an integer that saturates.
[[nodiscard]] float T_NMEA_fDecimal(const char* pcText, bool* pbNumber = nullptr);
[[nodiscard]] S32 T_NMEA_s32Integer(const char* pcText);

// Forgets the dispatcher's task-wide state (speed rings, published position).
void T_NMEA_vResetParseState();

// The GPS server's destination list and subscriber records: made when the
// network state is created, forgotten at a reset (their pools go with it).
void T_NMEA_vOpenDestinations();
void T_NMEA_vResetDestinations();
// A subscriber's connection is gone: its first destination and record go,
// and it leaves the alarm sharing. TRUE when it held a destination.
BOOLEAN T_NMEA_bHandleClientLost(const GMSG_ADDRESS* pLost);

// Whether the NMEA 2000 GPS is the live source (its port wrote within 3 s).
[[nodiscard]] BOOLEAN T_NMEA_bNMEA2kGPSAlive();
