// Network ping reception task (task 67, mailbox 69 under no key): takes the
// reassembled messages of another unit's ping stream from the UDP receive
// task, turns each into a descriptor of the pool and hands it to the
// processing task as a local ping would be. The same module registers this
// unit with a sonar server and withdraws it, in the ping task's thread. The
// steps and the image decoder are declared here for tests, the benchmark
// and the fuzz target.
#pragma once

#include "network/t_slp_client.h"
#include "sonar/t_n_ping.h"

void T_NET_PING_RECEIVE_vMain();
// Register with a server, or withdraw from one (command 122, in the ping task).
BOOLEAN T_NET_PING_RECEIVE_bHandleServerConnection(NETWORK_REGISTER_4DATA_MESSAGE* pMsg);
// Withdraws this unit's request from a server (u32UserData: SN2D, SNPK, SNFK or SORB).
BOOLEAN T_NET_PING_RECEIVE_vUnregisterForNetworkData(U32 u32ServerIP, U32 u32ServerPort, U32 u32UserData);
// The source update with the receiver's rules.
void T_NET_PING_RECEIVE_vUpdateSonarSource(U32 u32SonarSource, U16 u16SourceType);
// Free-running milliseconds at the last packet of a source; 0 above 3.
[[nodiscard]] U32 T_NET_PING_RECEIVE_u32LastUpdateTick(U8 u8Source);

// The task's start (without its priority change) and one message of its
// mailbox, released.
void T_NET_PING_RECEIVE_vInit();
void T_NET_PING_RECEIVE_vHandleMessage(GENERIC_MESSAGE* pMsg);

// The 276-byte image at the head of a stream message, field by field into
// the descriptor, whose sample and TVG pointers stay its own: the fish list
// holds at most 6 targets and no links, truth values are 0 or 1 and the ping
// is not local. FALSE, the descriptor untouched, when the message is shorter
// than its image and the samples it announces, or announces more than 55,000.
[[nodiscard]] BOOLEAN T_NET_PING_RECEIVE_bDecodePingImage(const U8* pu8Message, U32 u32Length,
                                                          PING_DESCRIPTOR* pPing);

// What became of the stream messages.
struct NET_PING_RECEIVE_STATS {
  U32 u32Received;       // stream messages taken from the mailbox
  U32 u32Processed;      // pings handed to the processing task
  U32 u32NoSource;       // a group that names no sonar source, or of another server
  U32 u32NotConnected;   // the source is not connected (yet)
  U32 u32Malformed;      // shorter than announced, or too many samples
  U32 u32NoDescriptor;   // no free descriptor within 20 ticks, or no message block
  U32 u32Rejected;       // in playback, a beam above 3, a frequency this model lacks
  U32 u32DepthReports;   // ping depth reports sent to the 2D server
  U32 u32Foreign;        // the source's stream, sent by a host other than its server
};
[[nodiscard]] NET_PING_RECEIVE_STATS T_NET_PING_RECEIVE_sStats();
// For tests: counters, times and the packet counter back to 0.
void T_NET_PING_RECEIVE_vReset();
