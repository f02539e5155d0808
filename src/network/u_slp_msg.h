// Service location messages (SLP version 2) on the wire: the header, the URL
// entry and the messages the unit's agents send and answer (service, type
// and attribute requests and replies, registration, removal, acknowledgement),
// every length checked against the datagram it came in. Beside them the
// texts the agents compare: service types (an abstract type finds its
// concrete types), "(&...)" filters of equality terms, and attribute lists
// with escaped values.
#pragma once

#include "runtime/l_types.h"

constexpr U16 SLP_PORT = 427;
constexpr U8 SLP_VERSION = 2;
// The multicast group of service requests.
constexpr const char* SLP_MULTICAST_GROUP = "239.255.255.253";
// The largest datagram the agents send or take.
constexpr U32 SLP_MAX_DATAGRAM = 1400;
// The language tag of every message the unit sends.
constexpr const char* SLP_LANGUAGE = "en";

enum SLP_FUNCTION : U8 {
  SLP_SRVRQST = 1,
  SLP_SRVRPLY = 2,
  SLP_SRVREG = 3,
  SLP_SRVDEREG = 4,
  SLP_SRVACK = 5,
  SLP_ATTRRQST = 6,
  SLP_ATTRRPLY = 7,
  SLP_DAADVERT = 8,
  SLP_SRVTYPERQST = 9,
  SLP_SRVTYPERPLY = 10,
  SLP_SAADVERT = 11,
};

// Header flags (first byte of the two).
constexpr U16 SLP_FLAG_OVERFLOW = 0x8000;
constexpr U16 SLP_FLAG_FRESH = 0x4000;
constexpr U16 SLP_FLAG_MCAST = 0x2000;

// Error codes of replies and acknowledgements.
constexpr U16 SLP_WIRE_OK = 0;
constexpr U16 SLP_WIRE_PARSE_ERROR = 2;
constexpr U16 SLP_WIRE_INVALID_REGISTRATION = 3;

// A text inside a datagram: not terminated, valid while the datagram is.
struct SLP_TEXT {
  const char* pc;
  U16 u16Length;
};

struct SLP_HEADER {
  U8 u8Function;
  U16 u16Flags;
  U16 u16Xid;
  SLP_TEXT sLanguage;
  U32 u32Length;  // the whole message as its header states it
};

struct SLP_URL_ENTRY {
  U16 u16Lifetime;
  SLP_TEXT sUrl;
};

// One decoded message; the fields its kind carries are set, the others empty.
constexpr U32 SLP_MAX_URLS = 32;  // URL entries read from one reply at most
struct SLP_MESSAGE {
  SLP_HEADER header;
  U16 u16Error;           // replies and acknowledgement
  SLP_TEXT sPrList;       // requests: the responders already heard
  SLP_TEXT sServiceType;  // SrvRqst, SrvReg; SrvTypeRqst: naming authority
  BOOLEAN bAllAuthorities;  // SrvTypeRqst: every naming authority asked for
  SLP_TEXT sScopes;
  SLP_TEXT sPredicate;    // SrvRqst
  SLP_TEXT sUrl;          // AttrRqst
  SLP_TEXT sTags;         // AttrRqst, SrvDeReg
  SLP_TEXT sAttributes;   // SrvReg, AttrRply, SAAdvert
  SLP_TEXT sTypes;        // SrvTypeRply
  SLP_URL_ENTRY sEntry;   // SrvReg, SrvDeReg
  U32 u32Urls;            // SrvRply: entries kept (at most SLP_MAX_URLS)
  U32 u32UrlsStated;      // SrvRply: entries the reply states
  SLP_URL_ENTRY asUrls[SLP_MAX_URLS];
};

// Why a datagram was refused.
enum SLP_CHECK : U32 {
  SLP_CHECK_OK = 0,
  SLP_CHECK_SHORT,      // shorter than its header or a field
  SLP_CHECK_VERSION,    // not version 2
  SLP_CHECK_LENGTH,     // the stated length is not the datagram's
  SLP_CHECK_FUNCTION,   // a kind the agents do not take
  SLP_CHECK_EXTENSION,  // an extension offset outside the message
  SLP_CHECK_AUTH,       // authentication blocks (the unit uses none)
  SLP_CHECKS
};

// Decodes a datagram of u32Length bytes into *pMsg (texts point into it).
[[nodiscard]] SLP_CHECK U_SLP_eDecode(const U8* pu8, U32 u32Length, SLP_MESSAGE* pMsg);

// Writes one message into pu8Out (u32Out bytes); its length, 0 when it does
// not fit or a text is longer than a field holds. The header's function
// decides which fields of *pMsg are written.
[[nodiscard]] U32 U_SLP_u32Encode(const SLP_MESSAGE* pMsg, U8* pu8Out, U32 u32Out);

// TRUE when the text equals the C string.
[[nodiscard]] BOOLEAN U_SLP_bTextIs(SLP_TEXT s, const char* pc);

// TRUE when a service of type pcConcrete (or a URL of it) answers a request
// for pcAsked: equal types (case ignored), or pcAsked the abstract type that
// pcConcrete extends ("service:a.b" answers "service:a.b:x..." ones); the
// prefix "service:" may be left out on either side.
[[nodiscard]] BOOLEAN U_SLP_bTypeMatches(SLP_TEXT sAsked, const char* pcConcrete);
// The same for a type alone (no URL).
[[nodiscard]] BOOLEAN U_SLP_bTypeIs(SLP_TEXT sAsked, SLP_TEXT sType);

// TRUE when the attribute list satisfies the predicate: empty, one equality
// term "(tag=value)" or "(&term term ...)" of them; a value may end in "*"
// (any rest). Values compare without case, after their escapes are undone.
// A predicate that is not of that form matches nothing.
[[nodiscard]] BOOLEAN U_SLP_bFilterMatches(SLP_TEXT sPredicate, const char* pcAttributes);

// A predicate read once, to be matched against many attribute lists.
constexpr U32 SLP_FILTER_TERMS = 16;
constexpr U32 SLP_FILTER_VALUE_CHARS = 256;
struct SLP_FILTER_TERM {
  SLP_TEXT sTag;                         // points into the predicate
  char acValue[SLP_FILTER_VALUE_CHARS];  // escapes undone, without a final "*"
  U16 u16Value;
  BOOLEAN bPrefix;  // the value ended in "*"
  BOOLEAN bNever;   // a value that cannot be read: no attribute matches
};
struct SLP_FILTER {
  U32 u32Terms;  // 0: every list matches
  SLP_FILTER_TERM aTerms[SLP_FILTER_TERMS];
};
// FALSE for a predicate not of the form above (it matches nothing).
[[nodiscard]] BOOLEAN U_SLP_bParseFilter(SLP_TEXT sPredicate, SLP_FILTER* pFilter);

// Where the valued attributes of a list lie, found once; a list of more
// than SLP_MAX_ATTRIBUTES of them is read up to that many (bComplete FALSE).
constexpr U32 SLP_MAX_ATTRIBUTES = 48;
struct SLP_ATTRIBUTE_SPAN {
  U16 u16Tag, u16TagLength, u16Value, u16ValueLength;
  BOOLEAN bEscaped;
};
struct SLP_ATTRIBUTE_INDEX {
  U32 u32Count;
  BOOLEAN bComplete;
  SLP_ATTRIBUTE_SPAN aSpans[SLP_MAX_ATTRIBUTES];
};
void U_SLP_vIndexAttributes(const char* pcAttributes, SLP_ATTRIBUTE_INDEX* pIndex);
// U_SLP_bFilterMatches over a parsed predicate and an indexed list.
[[nodiscard]] BOOLEAN U_SLP_bFilterMatchesIndexed(const SLP_FILTER* pFilter, const char* pcAttributes,
                                                  const SLP_ATTRIBUTE_INDEX* pIndex);

// The value of one attribute of a list "(tag=value),(tag=value),...", its
// escapes ("\\2C" and the like) undone, into pcOut (u32Out bytes with the
// NUL); FALSE when the tag is missing, the list is malformed, or the value
// does not fit.
[[nodiscard]] BOOLEAN U_SLP_bAttributeValue(const char* pcAttributes, const char* pcTag, char* pcOut, U32 u32Out);

// The attributes of a list that the tag list names (comma-separated; empty:
// all), as a list, into pcOut; FALSE when they do not fit.
[[nodiscard]] BOOLEAN U_SLP_bSelectAttributes(const char* pcAttributes, SLP_TEXT sTags, char* pcOut, U32 u32Out);
