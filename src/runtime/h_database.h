// Settings database: the system's blackboard of values under four-character
// keys. Writers compete by priority (lower number wins) until a value outlives
// its time-out; readers fetch with a validity flag or subscribe and receive
// MESSAGE_NEW_DATA. Writes run under resource 1 RES_DATABASE; fetches read a
// consistent snapshot of one element without taking any lock.
#pragma once

#include <cstdint>

#include "l_mbox.h"
#include "l_types.h"

// A key: four characters, the first in the lowest byte ("SFVR" is 0x52564653).
typedef U32 FOURCHARID;

[[nodiscard]] constexpr FOURCHARID MAKE_FCID(const char (&acKey)[5]) {
  return static_cast<U32>(static_cast<U8>(acKey[0])) | (static_cast<U32>(static_cast<U8>(acKey[1])) << 8) |
         (static_cast<U32>(static_cast<U8>(acKey[2])) << 16) | (static_cast<U32>(static_cast<U8>(acKey[3])) << 24);
}
// The key spelled by the first four characters of a text.
[[nodiscard]] constexpr FOURCHARID H_DATABASE_fcidFromText(const char* pcKey) {
  return static_cast<U32>(static_cast<U8>(pcKey[0])) | (static_cast<U32>(static_cast<U8>(pcKey[1])) << 8) |
         (static_cast<U32>(static_cast<U8>(pcKey[2])) << 16) | (static_cast<U32>(static_cast<U8>(pcKey[3])) << 24);
}
// The first character of a key, which groups keys (S persisted, T mailboxes...).
[[nodiscard]] constexpr char H_DATABASE_cFirstChar(FOURCHARID id) { return static_cast<char>(id & 0xFFu); }

// One stored value. It is wide enough for a pointer on this machine; every
// other type fills the low 32 bits and leaves the rest zero, so equal values
// compare equal whatever member wrote them.
union DB_DATA_TYPE {
  uintptr_t RawData = 0;
  U32 u32Val;
  S32 s32Val;
  float fVal;
  void* vpPointer;
};
static_assert(sizeof(DB_DATA_TYPE) == sizeof(void*));

enum DATA_TYPE : S32 {
  D_UNKNOWN = 0,
  D_UNITS = 1,
  D_POINTER = 2,
  D_TEMPERATURE = 3,
  D_SPEED = 4,
  D_DISTANCE = 5,
  D_HEADING = 6,
  D_DEPTH = 7,
  D_DATETIME = 8,
  D_TIME = 9,
  D_LONG_TIME = 10,
  D_PRESSURE = 11,
  D_VOLUME = 12,
  D_PH = 13,
  D_CONCENTRATION = 14,
  D_VOLTAGE = 15,
  D_CURRENT = 16,
  D_MAILBOX = 17,
  D_POSITION = 18,
  D_POSITION_LAT = 19,
  D_POSITION_LON = 20,
  D_POSITION_LAT_MM = 21,
  D_POSITION_LON_MM = 22,
  D_FCID = 23,
  D_PERCENT = 24,
  D_SAT_DATA = 25,
  D_WAYPOINT = 26,
  D_ALTITUDE = 27,
  D_FLOAT = 28,
  D_SIGNED32 = 29,
  D_UNSIGNED32 = 30,
  D_FIXED_POINT = 31,
  D_ELEVATION_ANGLE = 32,
  D_TEMPERATURE_OFFSET = 33,
  NUMBER_OF_DATA_TYPES = 34
};

// How the menus store a value of a DATA_TYPE.
enum DATA_FORMAT : S32 {
  DF_ERROR = 0,
  DF_FLOAT = 1,
  DF_UNSIGNED32 = 2,
  DF_SIGNED32 = 3,
  DF_VOID_POINTER = 4,
  DF_ENUMERATED = 5
};

// A value that never times out.
constexpr U32 DB_NEVER_TIMES_OUT = 0xFFFFFFFFu;

struct DB_ATTRIBUTES {
  DATA_TYPE DataType = D_UNKNOWN;
  const char* const* ppcText = nullptr;  // 22-language table naming the value, or null
  U32 u32TimeOut = DB_NEVER_TIMES_OUT;   // seconds
};

// Write priorities: the lower number wins.
constexpr U32 P_HIGHEST = 0;
constexpr U32 P_TESTMODE = 1;
constexpr U32 P_NORMAL = 2;
constexpr U32 P_SELECTED_GPS_OVERRIDE = 3;
constexpr U32 P_NETWORK_GPS = 4;
constexpr U32 P_GATEWAY_ATTACHED_GPS = 5;
constexpr U32 P_EXTERNAL_GPS = 6;
constexpr U32 P_INTERNAL_GPS = 7;
constexpr U32 P_REMOTE_EXTERNAL_GPS = 8;
constexpr U32 P_REMOTE_INTERNAL_GPS = 9;
constexpr U32 P_NMEA2K_GPS = 10;
constexpr U32 P_EXTERNAL_AIS = 11;
constexpr U32 P_EXTERNAL_AIS2 = 12;
constexpr U32 P_NVR = 13;
constexpr U32 P_DEFAULT_SETTING = 14;
constexpr U32 P_UNOWNED = 15;

// The last event of an element, or the events a subscriber wants.
struct DB_CONDITION_FLAGS {
  BOOLEAN bChanged;
  BOOLEAN bUpdated;
  BOOLEAN bInvalid;
};

// Sent to subscribers (mailbox priority 3, no acknowledgement); the receiver
// frees it.
struct MESSAGE_NEW_DATA {
  GENERIC_MESSAGE Header;  // Cmd = CMD_ID_NEW_DATA
  FOURCHARID FourCharId;
  DB_DATA_TYPE dbValue;  // the value now stored
  BOOLEAN bValid;
};

// The caller's cursor for walking the keys that begin with one letter. Set
// __bNotFirst FALSE and cMatch before the first call.
struct DATABASE_LIST_NODE;
struct MULTI_FETCH_CONTROL_STRUCTURE {
  FOURCHARID id;
  DB_DATA_TYPE data;
  DB_ATTRIBUTES extras;
  BOOLEAN bValid;
  BYTE cMatch;
  BOOLEAN __bNotFirst;
  U32 __index;
  DATABASE_LIST_NODE* __pItem;
  BYTE __cMatch;
};

// Bucket of a key in the table of 512 chains.
[[nodiscard]] constexpr U32 H_DATABASE_u32Bucket(FOURCHARID k) { return (k ^ (k >> 10) ^ (k >> 5)) & 0x1FFu; }

// Empties the table; Main runs it once before any other use.
void H_DATABASE_vInit();

// Writes. Each creates the element when the key is new. The result is TRUE
// when the write was refused and the stored value differs from the one given.
[[nodiscard]] BOOLEAN H_DATABASE_bUpdateValue(FOURCHARID id, DB_DATA_TYPE dbValue, U32 u32Priority);
[[nodiscard]] BOOLEAN H_DATABASE_bUpdateEverything(FOURCHARID id, DB_DATA_TYPE dbValue, U32 u32Priority,
                                                   DATA_TYPE DataType, const char* const* ppcText, U32 u32TimeOut);
[[nodiscard]] BOOLEAN H_DATABASE_bUpdateValueU32Except(FOURCHARID id, U32 u32Value, U32 u32Priority,
                                                       MBOX exceptThisOne);
void H_DATABASE_vReadOrSetDefault(FOURCHARID id, DB_DATA_TYPE* pdbValue, U32 u32Priority, const DB_ATTRIBUTES* pAttr);
void H_DATABASE_vDeleteEntry(FOURCHARID id);
void H_DATABASE_vRelinquishOwnership(FOURCHARID id);

// Reads. FALSE for an unknown or unset key: *pbValid FALSE, destination kept.
[[nodiscard]] BOOLEAN H_DATABASE_bFetch(FOURCHARID id, DB_DATA_TYPE* pDest, BOOLEAN* pbValid, DB_ATTRIBUTES* pExtra);
[[nodiscard]] BOOLEAN H_DATABASE_bFetchNextBeginningWith(MULTI_FETCH_CONTROL_STRUCTURE* pCtl);

// Typed forms.
[[nodiscard]] BOOLEAN H_DATABASE_bUpdateValueU32(FOURCHARID id, U32 u32Value, U32 u32Priority);
[[nodiscard]] BOOLEAN H_DATABASE_bUpdateValueS32(FOURCHARID id, S32 s32Value, U32 u32Priority);
[[nodiscard]] BOOLEAN H_DATABASE_bUpdateValueFloat(FOURCHARID id, float fValue, U32 u32Priority);
[[nodiscard]] BOOLEAN H_DATABASE_bUpdateValueBoolean(FOURCHARID id, BOOLEAN bValue, U32 u32Priority);
[[nodiscard]] BOOLEAN H_DATABASE_bUpdateValueVoidPointer(FOURCHARID id, void* pValue, U32 u32Priority);
[[nodiscard]] BOOLEAN H_DATABASE_bUpdateEverythingU32(FOURCHARID id, U32 u32Value, U32 u32Priority, DATA_TYPE DataType,
                                                      const char* const* ppcText, U32 u32TimeOut);
[[nodiscard]] BOOLEAN H_DATABASE_bUpdateEverythingS32(FOURCHARID id, S32 s32Value, U32 u32Priority, DATA_TYPE DataType,
                                                      const char* const* ppcText, U32 u32TimeOut);
[[nodiscard]] BOOLEAN H_DATABASE_bUpdateEverythingFloat(FOURCHARID id, float fValue, U32 u32Priority,
                                                        DATA_TYPE DataType, const char* const* ppcText, U32 u32TimeOut);
[[nodiscard]] BOOLEAN H_DATABASE_bUpdateEverythingBoolean(FOURCHARID id, BOOLEAN bValue, U32 u32Priority,
                                                          DATA_TYPE DataType, const char* const* ppcText,
                                                          U32 u32TimeOut);
[[nodiscard]] BOOLEAN H_DATABASE_bUpdateEverythingVoidPointer(FOURCHARID id, void* pValue, U32 u32Priority,
                                                              DATA_TYPE DataType, const char* const* ppcText,
                                                              U32 u32TimeOut);
[[nodiscard]] BOOLEAN H_DATABASE_bFetchU32(FOURCHARID id, U32* pu32Dest, BOOLEAN* pbValid = nullptr);
[[nodiscard]] BOOLEAN H_DATABASE_bFetchS32(FOURCHARID id, S32* ps32Dest, BOOLEAN* pbValid = nullptr);
[[nodiscard]] BOOLEAN H_DATABASE_bFetchFloat(FOURCHARID id, float* pfDest, BOOLEAN* pbValid = nullptr);
// The destination is required; it receives the lowest byte of the value.
[[nodiscard]] BOOLEAN H_DATABASE_bFetchBoolean(FOURCHARID id, BOOLEAN* pbDest, BOOLEAN* pbValid = nullptr);
[[nodiscard]] BOOLEAN H_DATABASE_bFetchVoidPointer(FOURCHARID id, void** ppDest, BOOLEAN* pbValid = nullptr);

// Subscriptions.
BOOLEAN H_DATABASE_bRegisterForDataWithConditions(FOURCHARID id, MBOX mbox, BOOLEAN bChanged, BOOLEAN bInvalid,
                                                  BOOLEAN bUpdated);
void H_DATABASE_vUnregisterMailbox(FOURCHARID id, MBOX mbox);
void H_DATABASE_vSendMailboxAllRegisteredItems(MBOX mbox);
// cMatch 0: every set key.
void H_DATABASE_vSendMailboxAllItemsBeginningWith(char cMatch, MBOX mbox);

// The expiry pass: every set, valid element whose time-out has passed reports
// itself invalid once.
void H_DATABASE_vSendAllInvalidData();

[[nodiscard]] DATA_FORMAT H_DATABASE_DataType(DATA_TYPE eType);

// The display units of the interface; the enumerators live with the unit
// conversion of the user interface.
enum UNIT_TYPE : S32;
// The user's unit for a kind of value, from its units key; U_NONE (0) for
// other kinds or an unset key.
[[nodiscard]] UNIT_TYPE H_DATABASE_CurrentUnits(DATA_TYPE eType);
// On domestic models only: a units setting whose value (0 when unset) is not
// in the list is replaced by the default, at priority 2.
void H_DATABASE_vCheckForValidUnits(FOURCHARID id, const UNIT_TYPE* pValidUnits, U8 u8Count, UNIT_TYPE eDefault);
// The unit's abbreviation in the language (text of the interface's 8-bit
// code page). U_MINUTES and unknown units are a fatal error.
[[nodiscard]] const char* H_DATABASE_pcUnitsString(UNIT_TYPE eUnits, U32 u32Language);

// Wall-clock seconds as the database sees them (time stamps and time-outs).
[[nodiscard]] U32 H_DATABASE_u32Now();
// Test hook: moves the database clock by the given seconds (negative: back),
// so tests can age values without waiting.
void H_DATABASE_vTestAdvanceClock(S32 s32Seconds);
