// GMSG messages between units and between network-facing tasks: the 72-byte
// header, message identifiers, composition and reception over TCP, UDP and
// the packet transport, the bookkeeping of requests awaiting replies, and the
// dispatch of a received message to a handler through a task's table.
#pragma once

#include "datatype.h"
#include "gsocket.h"
#include "l_mbox.h"
#include "l_types.h"

// ---- addresses ----

enum GMSG_ADDRESS_TYPE : U32 { GMSG_ADDRESS_SOCKET = 0, GMSG_ADDRESS_QUEUE = 1 };

struct QUEUE_ADDRESS {
  char acName[16];
};
union GMSG_ADDRESS_U {
  GSOCKET_ADDRESS Socket;
  QUEUE_ADDRESS Queue;
};
struct GMSG_ADDRESS {
  U32 MsgAddressType;
  GMSG_ADDRESS_U u;
};
constexpr int GMSG_ADDRESS_SIZE = 20;

void GMSG_vMakeSocketAddress(GMSG_ADDRESS* pAddress, U32 u32Address, U32 u32Port);
[[nodiscard]] BOOLEAN GMSG_bAddressEqual(const GMSG_ADDRESS* pA, const GMSG_ADDRESS* pB);

// ---- header ----

constexpr U32 GMSG_SIGNATURE = 0x47534D47u;  // "GMSG"
constexpr int GMSG_HEADER_SIZE = 72;
constexpr U32 GMSG_FLAG_REQUEST = 1;
constexpr U32 GMSG_FLAG_REPLY = 2;
constexpr U64 GMSG_NO_TOKEN = ~0ull;
// Largest body a composer can produce; a received header that announces more
// is refused before anything is allocated.
constexpr U32 GMSG_MAX_BODY = 262144 - GMSG_HEADER_SIZE;
// Largest datagram body.
constexpr int GMSG_MAX_UDP_BODY = 4024;

// The header's fields; on the wire they are 72 little-endian bytes in this order.
struct GMSG_HEADER {
  U32 u32MsgSignature;
  U32 u32MsgId;
  U32 u32MsgFlags;
  U32 u32MsgSize;
  GMSG_ADDRESS SrcAddress;
  GMSG_ADDRESS DstAddress;
  U64 u64Token;
  U64 __u64ReplyToken;
};

void GMSG_vEncodeHeader(const GMSG_HEADER* pHeader, U8 au8Wire[GMSG_HEADER_SIZE]);
void GMSG_vDecodeHeader(const U8 au8Wire[GMSG_HEADER_SIZE], GMSG_HEADER* pHeader);

// ---- identifiers ----

typedef U32 GMSG_ID_TYPE;
constexpr GMSG_ID_TYPE GMSG_ID(U32 u32Family, U32 u32Member) { return u32Family * 65536u + u32Member; }

constexpr GMSG_ID_TYPE GMSG_ID_DEFAULT_UNKNOWN = 0x000000;
constexpr GMSG_ID_TYPE GMSG_ID_STATUS = 0x000001;
constexpr GMSG_ID_TYPE GMSG_ID_DATABASE_UNKNOWN = 0x030000;
constexpr GMSG_ID_TYPE GMSG_ID_DATABASE_FETCH = 0x030001;
constexpr GMSG_ID_TYPE GMSG_ID_DATABASE_REGISTER = 0x030002;
constexpr GMSG_ID_TYPE GMSG_ID_DATABASE_UNREGISTER = 0x030003;
constexpr GMSG_ID_TYPE GMSG_ID_DATABASE_UPDATE = 0x030004;
constexpr GMSG_ID_TYPE GMSG_ID_DATABASE_NEW_DATA = 0x030005;
constexpr GMSG_ID_TYPE GMSG_ID_NMEA_UNKNOWN = 0x070000;
constexpr GMSG_ID_TYPE GMSG_ID_NAV_UNKNOWN = 0x0D0000;
constexpr GMSG_ID_TYPE GMSG_ID_RADAR_UNKNOWN = 0x0F0000;
constexpr GMSG_ID_TYPE GMSG_ID_RADAR_RECEIVE_DATA = 0x0F0001;
constexpr GMSG_ID_TYPE GMSG_ID_RADAR_SETTING_CHANGE = 0x0F0042;
constexpr GMSG_ID_TYPE GMSG_ID_RADAR_REQUEST_DATA = 0x0F0043;
constexpr GMSG_ID_TYPE GMSG_ID_CORVANE_NMEA_UNKNOWN = 0x160000;
constexpr GMSG_ID_TYPE GMSG_ID_NMEA_REQUEST_DATA = 0x160001;
constexpr GMSG_ID_TYPE GMSG_ID_NMEA_SEND_DIAG_GPS_DATA = 0x160002;
constexpr GMSG_ID_TYPE GMSG_ID_NMEA_SEND_CHART_GPS_DATA = 0x160003;
constexpr GMSG_ID_TYPE GMSG_ID_NMEA_RECEIVE_DATA = 0x160004;
constexpr GMSG_ID_TYPE GMSG_ID_CORVANE_TEMP_UNKNOWN = 0x170000;
constexpr GMSG_ID_TYPE GMSG_ID_TEMP_REQUEST_DATA = 0x170001;
constexpr GMSG_ID_TYPE GMSG_ID_TEMP_RECEIVE_DATA = 0x170002;
constexpr GMSG_ID_TYPE GMSG_ID_CORVANE_SONAR_UNKNOWN = 0x180000;
constexpr GMSG_ID_TYPE GMSG_ID_SONAR_REQUEST_DATA = 0x180001;
constexpr GMSG_ID_TYPE GMSG_ID_SONAR_RECEIVE_DATA = 0x180002;
constexpr GMSG_ID_TYPE GMSG_ID_SONAR_CONTROL_CHANGE = 0x180003;
constexpr GMSG_ID_TYPE GMSG_ID_SONAR_PING_DEPTH_DATA = 0x180004;
constexpr GMSG_ID_TYPE GMSG_ID_SONAR_TRANSDUCER_CHANGE = 0x180005;
constexpr GMSG_ID_TYPE GMSG_ID_CORVANE_ALARM_UNKNOWN = 0x190000;
constexpr GMSG_ID_TYPE GMSG_ID_ALARM_RECEIVE_DATA = 0x190001;
constexpr GMSG_ID_TYPE GMSG_ID_CORVANE_NAV_UNKNOWN = 0x1A0000;
constexpr GMSG_ID_TYPE GMSG_ID_NAV_REQUEST_DATA = 0x1A0001;
constexpr GMSG_ID_TYPE GMSG_ID_NAV_RECEIVE_DATA = 0x1A0002;
constexpr GMSG_ID_TYPE GMSG_ID_PIVORA_UNKNOWN = 0x1C0000;
constexpr GMSG_ID_TYPE GMSG_ID_PIVORA_AUTH = 0x1C003E;

// Status codes of a GMSG_ID_STATUS reply.
constexpr U32 GMSG_STATUS_UNHANDLED = 2;
constexpr U32 GMSG_STATUS_TIMEOUT = 3;

struct GMSG_STATUS {
  U32 u32MsgStatus;
  U32 u32MsgId;
  U64 u64Token;
};
extern const G_DATA_TYPE DT_GMSG_STATUS;

// Class text of a family for diagnostics ("Unknown" beyond the table).
[[nodiscard]] const char* GMSG_pcServiceClass(U32 u32Family);

// ---- messages in memory ----

struct GMSG_INFO {
  U8* pMsgHeader;  // pool block: the 72 wire bytes of the header, then the body
  GMSG_HEADER Header;  // the header's fields, encoded into the block when sent
  const G_DATA_TYPE* pDataType;
  U8* pRawMsg;  // encoded body inside the block, or null
  void* pStructMsg;
  const G_DATA_TYPE* pRequestDataType;
  void* pRequestMsg;
  BOOLEAN bReceived;
  BOOLEAN bReply;
  U32 u32UdpLength;
  U32 u32TimeoutInMs;
  // The far end of the connection a received message came in on: who sent
  // it, whatever its header says. Zero when it came by no connection.
  GSOCKET_ADDRESS Connection;
};

struct GMSG_REQUEST {
  U32 u32MsgId;
  S32 s32RequestTimeout;  // 250 ms ticks; -1 once reported
  U64 u64Token;
  U64 __u64ReplyToken;
  const G_DATA_TYPE* pDataType;
  void* pData;
};
struct GMSG_REQUEST_NODE {
  GMSG_REQUEST MsgRequest;
  GMSG_REQUEST_NODE* pNext;
};
struct GMSG_REQUEST_INFO {
  MUTEX RequestMutex;
  GMSG_REQUEST_NODE* pHead;
};
// Ticks of 250 ms a request waits for its reply.
constexpr S32 GMSG_REQUEST_TICKS = 12;

typedef BOOLEAN (*GMSG_HANDLER_FP)(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);

struct GMSG_MAP_INFO {
  GMSG_ID_TYPE MsgIdType;
  GMSG_HANDLER_FP pfHandler;
  const G_DATA_TYPE* pDataType;
  void* pvParam1;
  void* pvParam2;
};

// The message a connection is part-way through receiving: the header's bytes,
// then a pool block of header and body. The socket task adds what has arrived
// each time the connection is readable, so a slow sender holds up nobody else.
struct GMSG_RX {
  U8 au8Header[GMSG_HEADER_SIZE];
  U32 u32Have;       // bytes of the message received so far (header first)
  U32 u32Total;      // 72 + body size once the header is in; 0 before
  U8* pu8Block;      // header and body, once the header is in
  U64 u64StartMs;    // monotonic time of the message's first byte; 0 idle
};
// A message older than this that is still incomplete closes its connection.
constexpr U32 GMSG_RX_DEADLINE_MS = 5000;

enum class GMSG_RX_RESULT {
  COMPLETE,  // a whole message is in the info
  PARTIAL,   // nothing more can be read now; the message so far is kept
  CLOSED,    // the peer ended the stream (mid-message when u32Have was > 0)
  FAILED,    // malformed header, no memory or a socket error; logged and counted
};

// One connection of a registration.
struct GMSG_SOCKET {
  GMSG_ADDRESS MsgAddress;  // the peer's listening address
  GSOCKET Socket;
};
struct GMSG_SOCKET_NODE {
  GMSG_SOCKET MsgSocket;
  int nReading;
  int nWriting;
  BOOLEAN bAddressSet;
  BOOLEAN bReadOnly;
  BOOLEAN bWriteOnly;
  BOOLEAN bMarkForDelete;
  BOOLEAN bAccepted;  // accepted on the listening socket (else opened for sending)
  GMSG_RX Rx;         // used by the socket task only, under its reading hold
  GMSG_SOCKET_NODE* pNext;
};
struct GMSG_SOCKET_INFO {
  MUTEX SocketMutex;
  GMSG_SOCKET_NODE* pHead;
};

enum GMSG_MAILBOX_TYPE : U32 { GMSG_MAILBOX_SOCKET = 0 };

struct GMSG_MAILBOX {
  MBOX RtxcMailbox;
  SEMA RtxcSema;
  GMSG_MAILBOX_TYPE MsgMailboxType;
  GMSG_ADDRESS MsgAddress;
  GMSG_OBJECT MsgObject;
  const GMSG_MAP_INFO* pMsgMapInfoArray;
  GMSG_REQUEST_INFO MsgRequestInfo;
  GMSG_SOCKET_INFO MsgSocketInfo;
  int nReading;
  int nAccess;
  BOOLEAN bMarkForDelete;
  BOOLEAN bUdp;
  int nAccepted;         // connections accepted and not yet deleted
  int nOpened;           // connections opened for sending and not yet deleted
  BOOLEAN bBoundLogged;  // the connection bound was reported; quiet until back under it
  U64 u64AcceptPauseUntilMs;  // accept failed for want of descriptors: not polled until then
};
// Connections a registration keeps of each kind (accepted, opened); an accept
// beyond the bound is closed at once, an open beyond it fails the send.
constexpr int GMSG_MAX_CONNECTIONS = 64;

// Counts of received input dropped as malformed, for diagnostics and tests.
struct GMSG_STATS {
  U32 u32BadHeader;   // short header or wrong signature
  U32 u32Oversize;    // size field beyond the largest body
  U32 u32BadBody;     // body that did not decode
  U32 u32ShortBody;   // connection ended or failed inside a body
  U32 u32Stalled;     // message not complete within GMSG_RX_DEADLINE_MS
  U32 u32ForgedSender;  // a connection's first message named an address it does not come from
};
void GMSG_vGetStats(GMSG_STATS* pStats);
// Whether the address a peer names in the first message of a connection it
// opened is on the address the connection comes from; counted when not.
[[nodiscard]] BOOLEAN GMSG_bClaimFitsConnection(const GSOCKET* pConnection, const GMSG_ADDRESS* pClaimed);

// ---- interface ----

[[nodiscard]] BOOLEAN GMSG_bCompose(GMSG_INFO* pMsgInfo, const GMSG_ADDRESS* pSrcAddress,
                                    const GMSG_ADDRESS* pDstAddress, GMSG_ID_TYPE eMsgId,
                                    const G_DATA_TYPE* pDataType, void* pData, U64 u64Token, U64 __u64ReplyToken,
                                    U32 u32Flags, BOOLEAN bUdp, U32 u32UdpLength);
// The same for a structured message, without waiting for memory: FALSE,
// nothing held, when no block is free at once.
[[nodiscard]] BOOLEAN GMSG_bComposeNoWait(GMSG_INFO* pMsgInfo, const GMSG_ADDRESS* pSrcAddress,
                                          const GMSG_ADDRESS* pDstAddress, GMSG_ID_TYPE eMsgId,
                                          const G_DATA_TYPE* pDataType, void* pData, U64 u64Token,
                                          U64 __u64ReplyToken, U32 u32Flags);
[[nodiscard]] BOOLEAN GMSG_bSendSocket(GMSG_INFO* pMsgInfo, GSOCKET* pSendSocket, BOOLEAN bFreeMsgInfo);
[[nodiscard]] BOOLEAN GMSG_bSendSocketUDP(GSOCKET Socket, const void* pBuffer, int nLen, const struct sockaddr* dstAddr);
[[nodiscard]] BOOLEAN GMSG_bReceiveSocket(GSOCKET* pReceiveSocket, GMSG_INFO* pMsgInfo);
[[nodiscard]] BOOLEAN GMSG_bReceiveMessage(GMSG_MAILBOX* pMailbox, GSOCKET* pReceiveSocket, GMSG_INFO* pMsgInfo);
// Reads what has arrived of the connection's current message without
// waiting. COMPLETE hands the message to pMsgInfo (received, not yet matched
// to a request) and leaves pRx ready for the next one; on CLOSED and FAILED
// the caller drops the connection and clears pRx (GMSG_vClearRx).
[[nodiscard]] GMSG_RX_RESULT GMSG_eReceiveStep(GSOCKET* pReceiveSocket, GMSG_RX* pRx, GMSG_INFO* pMsgInfo);
// Releases a message in progress.
void GMSG_vClearRx(GMSG_RX* pRx);
// TRUE (logged and counted) when a message in progress began more than
// GMSG_RX_DEADLINE_MS before u64NowMs: its connection is to be dropped.
[[nodiscard]] BOOLEAN GMSG_bRxExpired(GMSG_RX* pRx, U64 u64NowMs);
// A received reply takes over its pending request (descriptor and decoded
// copy) and the request is removed; an unmatched reply is logged and kept.
BOOLEAN GMSG_bMatchReply(GMSG_MAILBOX* pMailbox, GMSG_INFO* pMsgInfo);
[[nodiscard]] BOOLEAN GMSG_bReceiveUDPSocket(GSOCKET* pListenSocket, GMSG_INFO* pMsgInfo);
// Takes a pool block holding a whole message; the block passes to the info,
// or is freed when it is not a valid message.
[[nodiscard]] BOOLEAN GMSG_bReceiveSocketAdapter(void* messageBody, U32 messageLen, GMSG_INFO* pMsgInfo);
[[nodiscard]] BOOLEAN GMSG_bMsgAvailable(GSOCKET* pSocket, GMSG_HEADER* pHeader);
[[nodiscard]] BOOLEAN GMSG_bMsgAvailableUdp(GSOCKET* pSocket);
[[nodiscard]] BOOLEAN GMSG_bMsgAvailableAll(GSOCKET* pSocket, GMSG_HEADER* pHeader, BOOLEAN bUdp);

[[nodiscard]] BOOLEAN GMSG_bHandleRequests(GMSG_REQUEST_INFO* pMsgRequestInfo, GMSG_INFO* pMsgInfo);
[[nodiscard]] BOOLEAN GMSG_bAddRequest(GMSG_REQUEST_INFO* pMsgRequestInfo, GMSG_REQUEST_NODE* pNode);
BOOLEAN GMSG_bDeleteRequest(GMSG_REQUEST_INFO* pMsgRequestInfo, GMSG_REQUEST_NODE* pNode);
BOOLEAN GMSG_bDeleteRequestByToken(GMSG_REQUEST_INFO* pMsgRequestInfo, U64 __u64ReplyToken);
BOOLEAN GMSG_bMessageTimeout(GMSG_MAILBOX* pMailbox);
[[nodiscard]] GMSG_REQUEST_NODE* GMSG_pFindExpiredRequest(GMSG_REQUEST_INFO* pMsgRequestInfo);

BOOLEAN GMSG_bHandleMsg(GMSG_MAILBOX* pMsgMailbox, GMSG_INFO* pMsgInfo);
BOOLEAN GMSG_bDefaultMsgHandler(MBOX Mailbox, GMSG_INFO* pMsgInfo, void* pvParam1, void* pvParam2);
BOOLEAN GMSG_bFree(GMSG_INFO* pMsgInfo);

[[nodiscard]] BOOLEAN GMSG_bInitSocketMailbox(GMSG_MAILBOX* pMyMailbox, const GMSG_MAP_INFO* pMsgMapInfo, U16 u16Port,
                                              int nBacklog, MBOX Mailbox, MUTEX Resource, SEMA Sema, BOOLEAN bUdp);
BOOLEAN GMSG_bCloseMailbox(GMSG_MAILBOX* pMyMailbox);
// A connection to the destination, opened from the unit's own address (0: any).
[[nodiscard]] BOOLEAN GMSG_bNewSocket(GSOCKET* pSocket, const GMSG_ADDRESS* pDstAddress, U32 u32OwnAddress);
[[nodiscard]] BOOLEAN GMSG_bAcceptMessage(GMSG_MAILBOX* pMailbox, GSOCKET* pReceiveSocket);
