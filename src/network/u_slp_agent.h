// The unit's service location agents. The service agent is a thread on UDP
// port 427, joined to the multicast group 239.255.255.253, that answers
// service, attribute and type requests from the registrations this process
// holds (there is no directory agent). The user agent asks the network: a
// multicast request repeated with the responders heard so far until a round
// brings no one new, or a request directed to one unit; the process's own
// registrations are answered in-process, never over the wire.
//
// Limits: SLP_AGENT_MAX_REGISTRATIONS registrations, each URL shorter than
// SLP_AGENT_URL_CHARS and attribute list shorter than SLP_AGENT_ATTR_CHARS
// with at most SLP_MAX_ATTRIBUTES valued attributes;
// a search keeps SLP_AGENT_MAX_FOUND URLs and hears SLP_AGENT_MAX_RESPONDERS
// units; it ends within SLP_AGENT_SEARCH_MS.
#pragma once

#include "network/u_slp_msg.h"
#include "runtime/l_types.h"

constexpr U32 SLP_AGENT_MAX_REGISTRATIONS = 256;
constexpr U32 SLP_AGENT_URL_CHARS = 256;
constexpr U32 SLP_AGENT_ATTR_CHARS = 768;
constexpr U32 SLP_AGENT_MAX_FOUND = 64;
constexpr U32 SLP_AGENT_MAX_RESPONDERS = 32;
// One round of a search waits this long for replies; a multicast search runs
// at most SLP_AGENT_ROUNDS rounds, a directed one sends at most twice.
constexpr U32 SLP_AGENT_ROUND_MS = 200;
constexpr U32 SLP_AGENT_ROUNDS = 3;
constexpr U32 SLP_AGENT_SEARCH_MS = SLP_AGENT_ROUND_MS * SLP_AGENT_ROUNDS;

// Starts the service agent thread (once; later calls do nothing); FALSE
// when its socket cannot be opened (no address yet, port taken, no rights).
// Registrations are kept and answered in-process either way.
[[nodiscard]] BOOLEAN U_SLP_AGENT_bStart();
// Stops the thread and forgets every registration: the unit is gone.
void U_SLP_AGENT_vStop();
[[nodiscard]] BOOLEAN U_SLP_AGENT_bRunning();

// Adds or replaces (same URL) a registration; SLP_WIRE_OK or the protocol's
// error code (SLP_WIRE_INVALID_REGISTRATION for a malformed URL, texts too
// long or a full table).
[[nodiscard]] U16 U_SLP_AGENT_u16Register(const char* pcUrl, U16 u16Lifetime, const char* pcAttributes);
// Removes a registration; SLP_WIRE_INVALID_REGISTRATION when there is none.
[[nodiscard]] U16 U_SLP_AGENT_u16Deregister(const char* pcUrl);
[[nodiscard]] U32 U_SLP_AGENT_u32Registrations();

// The service agent's answer to one request datagram, written into pu8Out
// (u32Out bytes): its length, or 0 when there is nothing to send (a
// multicast request nothing matches, a request naming this unit among the
// responders, a malformed datagram, a kind the agent does not answer).
// u32OwnAddress (network order) is this unit's address for the responder list.
[[nodiscard]] U32 U_SLP_AGENT_u32Answer(const U8* pu8Request, U32 u32Length, U32 u32OwnAddress, U8* pu8Out, U32 u32Out);

// What a user-agent search gathered.
struct SLP_AGENT_FOUND {
  U32 u32Urls;
  U16 au16Lifetime[SLP_AGENT_MAX_FOUND];
  char aacUrl[SLP_AGENT_MAX_FOUND][SLP_AGENT_URL_CHARS];
  char acAttributes[SLP_AGENT_ATTR_CHARS];  // the first attribute list
  BOOLEAN bAttributes;
  char acTypes[SLP_AGENT_ATTR_CHARS];  // every type heard, comma-separated, each once
  U32 u32Replies;                      // replies taken (own answers included)
};

// Sends the request (function, types, predicate, URL, tags as set in *pReq;
// header XID, flags and responder list are the agent's) to every unit
// (u32Target 0) or to the unit at u32Target (network order), answering it
// from this process's registrations too when this unit is asked; gathers
// the replies into *pFound. FALSE when the network could not be used and
// nothing was asked; a search that heard no one is TRUE with nothing found.
[[nodiscard]] BOOLEAN U_SLP_AGENT_bAsk(const SLP_MESSAGE* pReq, U32 u32Target, SLP_AGENT_FOUND* pFound);

// One reply datagram to a request of XID u16Xid awaiting function u8Reply:
// decoded and its URLs, attributes or types added to *pFound, or dropped
// and counted.
enum SLP_AGENT_TAKE : U32 { SLP_AGENT_TAKEN, SLP_AGENT_MALFORMED, SLP_AGENT_UNMATCHED };
[[nodiscard]] SLP_AGENT_TAKE U_SLP_AGENT_eTakeReply(const U8* pu8, U32 u32Length, U8 u8Reply, U16 u16Xid,
                                                    SLP_AGENT_FOUND* pFound);

// Datagrams dropped: malformed, or replies whose XID, kind or sender did
// not match the request outstanding.
struct SLP_AGENT_COUNTS {
  U32 u32Malformed;
  U32 u32Unmatched;
  U32 u32Answered;
};
[[nodiscard]] SLP_AGENT_COUNTS U_SLP_AGENT_sCounts();
