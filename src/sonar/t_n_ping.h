// Ping task (task 12, mailbox 8 under TPNG): drives the sonar coprocessor,
// owns the pool of 21 ping descriptors behind queue Q_PING and hands every
// ping through the ping data director to its consumers; keeps the sonar
// sources (this unit's transducer or another unit's) and serves this unit's
// pings to other units. This header is what other modules use of it: the
// messages to the processing task, the director, the replay step of the
// recorded-ping reader and the source switches of the unit network.
#pragma once

#include "runtime/gmsg.h"
#include "runtime/l_mbox.h"
#include "sonar/s_sonar_types.h"
#include "sonar/u_ping.h"
#include "ui/u_convert.h"

constexpr U32 NUMBER_OF_PING_DESCRIPTORS = 21;
// Bytes of a descriptor's image at the head of a network ping.
constexpr U32 PING_IMAGE_SIZE = 276;
// The sonar service's port, and the ports of the ping streams by source.
constexpr U16 SONAR_SERVICE_PORT = 50688;
constexpr U32 PING_STREAM_PORT_2D = 50880;
constexpr U32 PING_STREAM_PORT_IMAGING = 50882;
constexpr U32 PING_STREAM_PORT_ROTATING = 50883;

// How the director is to hand a ping on.
enum networkSonarProcessType : int {
  NETWORK_SONAR_PROCESS = 0,        // a ping to be processed
  NETWORK_SONAR_PROCESS_BLANK = 1,  // an empty column to be scrolled in
  NETWORK_SONAR_PROCESS_3D = 2,     // three descriptors for the 3D consumer
};

// To the processing task (mailbox 9): the receiver owns the descriptor until
// it puts it back into Q_PING, and frees the message.
struct PING_MESSAGE {
  GENERIC_MESSAGE Header;  // CMD_ID_SONAR_PROCESS_PING
  PING_DESCRIPTOR* pReturnDescriptor;
};
// A gap in a replayed recording: an empty column for the beam.
struct MSG_BLANK_SCROLL_PING {
  GENERIC_MESSAGE header;  // CMD_ID_BLANK_SCROLL_PING
  BEAM Beam;
  U32 u32TransmitFrequencyHertz;  // not filled
};
struct TRIPLE_PING_MESSAGE {
  GENERIC_MESSAGE Header;  // CMD_ID_SONAR_PROCESS_TRIPLE_PING, to mailbox 35
  PING_DESCRIPTOR* apReturnDescriptor[3];
  BOOLEAN bBlankPing;
};
// The playback mode changed (CPSP).
struct MSG_NEW_PLAYBACK_STATE {
  GENERIC_MESSAGE header;  // CMD_ID_NEW_PLAYBACK_STATE
  U32 u32PlaybackMode;     // PLAYBACK_MODE_TYPE
};

// What a serving unit keeps per client destination: the sample limit of its
// data request and the sends to it that failed in a row.
struct perClientDataType {
  U32 u32MaximumSampleCount;
  U32 u32SendConsecutiveErrorCount;
};

// The task entry; never returns (after shutdown it keeps releasing mail).
void T_N_PING_vMain();

// Builds the pool: Q_PING with its not-empty semaphore 126 and 21 free
// descriptors, each with its two sample buffers of 55,000 bytes.
void vInitialisePingDescriptorQueue();
// Takes over the descriptors given (pReturn2 and pReturn3 only for the 3D
// kind, else null) and sends them on: a copy to the network clients of a live
// ping, the ping to the processing task, or back to the pool.
void X_pingDataDirector(NET_SOURCE_TYPE eNetSourceType, BOOLEAN isRecordPlayback, networkSonarProcessType processType,
                        int blankPing, PING_DESCRIPTOR* pReturn1, PING_DESCRIPTOR* pReturn2, PING_DESCRIPTOR* pReturn3);
// The source a local ping of the beam is served under.
[[nodiscard]] NET_SOURCE_TYPE T_N_PING_eGetNetSourceType(BEAM Beam);
// One step of the replay of a recording; the recorded-ping reader calls it
// for ever. It sleeps or returns at once as the replay's pacing asks.
void T_N_PING_vRecordPlayback();

// Sources. The switches run in their caller's thread under RES_SONAR_SHARE.
// Makes a source local; FALSE when the selected transducer does not offer it.
[[nodiscard]] BOOLEAN T_N_PING_vSwitchToLocalSonar(U16 u16LocalIndex);
// Takes a source from the unit with that identity (24-bit MAC) and transducer.
void T_N_PING_vSwitchToNetworkSonar(U16 u16LocalIndex, U32 u32Transducer, U32 u32Mac);
// Re-evaluates a source after the identity of its sonar was given or changed
// (0xFFFFFFFF: none).
void T_N_PING_vUpdateSonarSource(U32 u32SonarSource, U16 u16SourceType);
// The same with the network ping receiver's rules (it keeps no identity, reads
// the masks from the settings, never refreshes the frequency menu, writes the
// rotating source's transducer at once and gives up a local source that lost
// its transducer).
void T_N_PING_vUpdateSonarSourceForReceiver(U32 u32SonarSource, U16 u16SourceType);
// A source's remote server has proven to be sending.
void T_N_PING_vSetConnected(NET_SOURCE_TYPE eSource);
// The saved sonar controls of a source into their user-interface keys.
void T_N_PING_vUpdateLocalDatabaseItems(U16 u16Index);
// ELPM with bit n set when the n-th argument is non-zero.
void T_N_PING_vSetPingBitMask(U32 u32Element2D, U32 u32ElementPK, U32 u32ElementFK, U32 u32ElementOrb);
// Network OR local ping mask; client OR local ping mask.
[[nodiscard]] U32 T_N_PING_u32GetSourcesSelectedByLocal();
[[nodiscard]] U32 T_N_PING_u32GetSourcesToPingOnLocalTx();
// Recomputes ISEN: whether the sonar views are to be offered.
void T_N_PING_vSetSonarViewEnable();
// TRUE when a lower range setting (metres) means automatic in those units.
[[nodiscard]] BOOLEAN T_N_PING_bAutoDepthRange(float fLowerDepthSetting, UNIT_TYPE DepthUnits);
// Puts a zero-terminated text into the transmit queue of serial port 1, in
// order, waiting while the queue is full. A diagnostic nothing calls.
void T_N_PING_vSendString(const U8* pu8String);
// Operations kept for their callers; they do nothing.
void T_N_PING_vClearPingList(BOOLEAN bClear);
void T_N_PING_vSetSideBeamRange(float fRange);

// Client destinations of this unit's pings. Adding gives the destination a
// client record with the sample limit u32UserData (an address already there
// keeps its one destination, with the new limit); withdrawing removes the
// first destination of the address, or all of them while the lost-client
// flag is set (which every withdrawal clears). TRUE when one was added or
// removed.
[[nodiscard]] BOOLEAN T_N_PING_bRegisterNetworkDestination(void* networkDestinations1,
                                                           const GMSG_ADDRESS* destAddr, BOOLEAN bRegister,
                                                           U32 userData);
// The client record a destination's word names, or null.
[[nodiscard]] perClientDataType* T_N_PING_pGetClientRecord(U32 u32UserData);
void T_N_PING_vSetClientLost(BOOLEAN bLost);
// After a send to a client: a success clears its error count; the twelfth
// failure in a row closes the connection and withdraws its destination. A
// client without a destination is not counted.
void T_N_PING_vCountClientSend(U32 u32ClientAddress, BOOLEAN bSent, const char* pcCaller);

// Body of GMSG_ID_SONAR_TRANSDUCER_CHANGE, which a serving unit sends its
// clients when its transducer changes.
struct sonarTransducerChangeType {
  U32 u32SupportedBeams;  // beam mask of the transducer
  U32 u32TransducerId;
};
extern const G_DATA_TYPE DT_SONAR_TRANSDUCER_CHANGE;
