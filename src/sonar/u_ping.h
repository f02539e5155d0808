// Shared ping state: what the ping task, the network ping reception task, the
// history task and the transducer tables read of each other's decisions on
// the sonar sources (client state per source, system state, playback, depth
// tracking, beam and view, the remote server of each source and its monitor),
// and the client lists a serving unit keeps per source. Every item is one
// word, written by one task and read by several; writers that change source
// state hold RES_SONAR_SHARE (mutex 100). A source index outside 0 to 3 is
// ignored by the setters and reads as nothing by the getters.
#pragma once

#include "runtime/gmsg.h"
#include "runtime/system_state.h"
#include "sonar/s_sonar_types.h"
#include "ui/u_view.h"

// Where a sonar source's pings come from, as seen from this unit.
enum NETWORK_CLIENT_STATE : U32 {
  NETWORK_CLIENT_STATE_INIT = 1,          // not decided since start-up
  NETWORK_CLIENT_STATE_LOCAL = 2,         // this unit's transducer
  NETWORK_CLIENT_STATE_REGISTER = 3,      // data requested from a remote server, nothing seen yet
  NETWORK_CLIENT_STATE_CONNECTED = 4,     // a remote server's pings arrive and are used
  NETWORK_CLIENT_STATE_DISCONNECTED = 5,  // neither local nor connected
};

// One client unit registered for a source's pings.
struct sonarRegisteredClientNode {
  U32 u32ClientAddress;  // IPv4, network byte order
  sonarRegisteredClientNode* next;
};

// Source state; a bad index reads as disconnected.
[[nodiscard]] NETWORK_CLIENT_STATE U_PING_eGetNetworkClientState(U16 u16Index);
void U_PING_vSetNetworkClientState(NETWORK_CLIENT_STATE eNewNetworkClientState, U16 u16Index);

// The system state as the ping task last took it from CCST (0: none yet).
[[nodiscard]] SYSTEM_STATE U_PING_eGetSystemState();
void U_PING_vSetSystemState(SYSTEM_STATE eState);
[[nodiscard]] BOOLEAN U_PING_bGetPlayback();
void U_PING_vSetPlayback(BOOLEAN bPlayback);
// The bottom is searched at the transducer's full range.
[[nodiscard]] BOOLEAN U_PING_bGetDeepWaterMode();
void U_PING_vSetDeepWaterMode(BOOLEAN bDeepWater);
// Consecutive pings with a valid depth.
[[nodiscard]] U32 U_PING_u32GetDepthKnownCnt();
void U_PING_vSetDepthKnownCnt(U32 u32Count);
void U_PING_vIncrementDepthKnownCnt(U32 u32IncrementValue);
// Depth in metres last read from IDEP (0.0 when invalid).
[[nodiscard]] float U_PING_fGetCurrentDepth();
void U_PING_vSetCurrentDepth(float fDepth);
[[nodiscard]] BEAM U_PING_beamGetBeamSelected();
void U_PING_vSetBeamSelected(BEAM Beam);
[[nodiscard]] LAYER_ID U_PING_layeridGetCurrentView();
void U_PING_vSetCurrentView(LAYER_ID eView);

// Server monitor handle per source; a bad index reads as -1 (none).
[[nodiscard]] S32 U_PING_s32GetServerMonitorHandle(U16 u16Index);
void U_PING_vSetServerMonitorHandle(S32 s32Handle, U16 u16Index);
// The first source whose handle is the one given, else -1.
[[nodiscard]] S32 U_PING_s32GetSonarIndexFromServerMonitorHandle(S32 s32Handle);

// Remote server of each source; a zero IPv4 address means none. A bad index
// reads as the zero address.
void U_PING_vSetServerAddress(GMSG_ADDRESS ServerAddress, U16 u16Index);
void U_PING_vGetServerAddress(GMSG_ADDRESS* pServerAddress, U16 u16Index);
void U_PING_vInitServerAddress();

// Client lists. Adding an address already in the list changes nothing (and
// is logged); deleting removes the first node with the address; deleting all
// frees every node and empties the list. Nodes come from the block pools; a
// node that cannot be had is a fatal error.
void U_PING_vAddClientNode(sonarRegisteredClientNode** p, U32 u32ClientAddress);
void U_PING_vDeleteClientNode(sonarRegisteredClientNode** p, U32 u32ClientAddress);
void U_PING_vAllDeleteClientNodes(sonarRegisteredClientNode** p);

// For tests: every item back to its value at start of the process.
void U_PING_vReset();
