// STAND-IN for the Ethernet task's queries and the service directory lookup
// that System Status and the ping task use; the unit network is not built
// yet and replaces this file with its own.
#pragma once

#include "network/t_ethernet.h"
#include "runtime/l_types.h"

// Copies the current address as dotted text (at least 16 bytes); FALSE when
// there is none.
BOOLEAN T_ETHERNET_vGetIPAddress(char* pcIPAddress);

// Makes the 2D and the down-looking sonar local when a transducer was
// detected; the mask of the sources switched (0 when none) goes to
// *pu32LocalPingMask.
void T_ETHERNET_vRestoreSavedSonarSource(U32* pu32LocalPingMask);

// Marks a network source available again in its selector list (SN2D, SNPK,
// SNFK, ...; identity all ones: this unit). Passed on to the source lists;
// the calls are counted.
void T_ETHERNET_vNetsourceConnected(U32 u32fcid, U32 u32Mac);
// Stand-in only: the calls above so far, and their reset (tests).
[[nodiscard]] U32 T_ETHERNET_u32StandInNetsourceConnections();
void T_ETHERNET_vStandInResetNetsourceConnections();

// An NMEA 2000 GPS source of the GPS list (by its NMEA 2000 slot) started
// or stopped sending positions; its entries are shown active or greyed.
// Passed on to the source lists; the calls are recorded.
void T_ETHERNET_vHandleNMEA2kNetSourceStatus(BOOLEAN bAvailable, U8 u8Slot);
// Stand-in only: the calls so far, the arguments of call u32Nth (oldest 0;
// FALSE past the last kept), and their reset (tests).
[[nodiscard]] U32 T_ETHERNET_u32StandInSourceStatusCalls();
[[nodiscard]] BOOLEAN T_ETHERNET_bStandInSourceStatus(U32 u32Nth, BOOLEAN* pbAvailable, U8* pu8Slot);

// The transducer of the server of a sonar source, from the service
// directory; 0 while there is no directory.
[[nodiscard]] U32 T_SLP_CLIENT_u32GetTransducerFromServerIP(U32 u32ServerIP, U32 u32ServerPort, U32 u32SourceIndex);
