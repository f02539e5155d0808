// Records of the AIS decoder shared by the whole system: one decoded target
// (aisTargetINFO) with a validity flag per field, one pool slot
// (ais_DeviceInfo) and the pool of 150 slots ordered by MMSI (AISPOOL), plus
// the result codes every decoder operation returns. Readers and writers of a
// pool hold mutex RES_AIS_DATA.
#pragma once

#include "chartlib/ut_date.h"
#include "runtime/l_types.h"

typedef S32 BOOL;  // the decoder's 32-bit truth type
typedef unsigned long ULONG;
typedef unsigned char UCHAR;
typedef unsigned int UINT;
typedef double DOUBLE;
typedef S32 UT_TIMEOFS;

// Result codes of the decoder; callers compare with AIS_SUCCESS only.
constexpr U32 AIS_SUCCESS = 0x80000000u;
constexpr U32 AIS_ERR_NO_SENTENCE = 0x801u;          // no text, or an unknown formatter
constexpr U32 AIS_NO_CHANGE = 0x10000801u;           // an update changed nothing
constexpr U32 AIS_ERR_MALFORMED = 0x10000804u;       // malformed, unknown formatter or type
constexpr U32 AIS_ERR_CHECKSUM = 0x10000805u;        // checksum mismatch
constexpr U32 AIS_ERR_NO_CHECKSUM = 0x10000806u;     // CR LF without a checksum
constexpr U32 AIS_ERR_FIELD = 0x10000830u;           // a field out of range, or undecodable
constexpr U32 AIS_ERR_POOL_FULL = 0x10000831u;       // a new MMSI while all slots are in use

enum enValFlagIndex : U32 {
  MMSI_FLAG_INDEX = 0,
  LASTMSG_FLAG_INDEX = 1,
  NAVSTATUS_FLAG_INDEX = 2,
  ROT_FLAG_INDEX = 3,
  SOG_FLAG_INDEX = 4,
  COG_FLAG_INDEX = 5,
  POSACC_FLAG_INDEX = 6,
  SHIPPOS_FLAG_INDEX = 7,  // latitude and longitude together
  SHIPTYPE_FLAG_INDEX = 8,
  SHIPDIM_FLAG_INDEX = 9,
  TRUEHEAD_FLAG_INDEX = 10,
  UTCSEC_FLAG_INDEX = 11,
  ALTITUDE_FLAG_INDEX = 12,
  NAME_FLAG_INDEX = 13,
  IMO_FLAG_INDEX = 14,
  DEST_FLAG_INDEX = 15,
  ETA_FLAG_INDEX = 16,
  CALLSIGN_FLAG_INDEX = 17,
  DRAUGHT_FLAG_INDEX = 18,
  LAST_VALFLAG_INDEX = 19,
};

enum enNavStatus : S32 {
  UNDER_WAY_USING_ENGINE = 0,
  AT_ANCHOR = 1,
  NOT_UNDER_COMMAND = 2,
  RESTRICTED_MAN = 3,
  CONSTRAINED_BY_DRAUGHT = 4,
  MOORED = 5,
  AGROUND = 6,
  ENGAGED_IN_FISHING = 7,
  UNDER_WAY_SAILING = 8,
  FOR_FUTURE_HSC = 9,
  FOR_FUTURE_WIG = 10,
  FOR_FUTURE_11 = 11,
  FOR_FUTURE_12 = 12,
  FOR_FUTURE_13 = 13,
  FOR_FUTURE_14 = 14,
  NAV_STATUS_NOT_DEFINED = 15,
};

enum enPosAccuracy : S32 { GREATER_TEN_METERS = 0, LOWER_TEN_METERS = 1 };

// Rate of turn in degrees per minute. Fast: turning faster than 5 degrees in
// 30 s with no rate given (Value 0); Right tells the side either way.
struct strRot {
  double Value;
  BOOL Right;
  BOOL Fast;
};

struct strDimRefPos {
  UINT DimBow_A;
  UINT DimStern_B;
  UINT DimPort_C;
  UINT DimStarboard_D;
};

// The ETA is a packed date and time of the chart library's kind: the date
// day * 10,000 + month * 100 (no year), the time hour * 10,000 + minute * 100.

constexpr U32 AIS_NAME_SIZE = 21;
constexpr U32 AIS_CALLSIGN_SIZE = 8;

struct aisTargetINFO {
  BOOL validTarget;
  ULONG MMSI;
  UCHAR LastMsg;
  enNavStatus NavStatus;
  strRot Rot;
  double Sog;  // knots
  enPosAccuracy PosAccuracy;
  double Latitude;   // degrees
  double Longitude;  // degrees
  double Cog;        // degrees
  UINT TrueHeading;
  UCHAR TimeStamp_UTCsec;
  UINT Altitude;  // metres
  UCHAR Name[AIS_NAME_SIZE];
  UCHAR ShipType;
  strDimRefPos ShipDimension;
  ULONG IMO;
  UCHAR CallSign[AIS_CALLSIGN_SIZE];
  UT_DATETIME Eta;
  UCHAR Destination[AIS_NAME_SIZE];
  double Draught;  // metres
  DOUBLE CPA;      // nautical miles
  DOUBLE TCPA;     // minutes
  BOOL validityFlag[LAST_VALFLAG_INDEX];
};

// The alarm text: the longest phrase of "AIS Alarm for" (21 bytes), " <",
// ten digits, ">" and the terminator.
constexpr U32 AIS_ALARM_STRING_SIZE = 40;

struct ais_DeviceInfo {
  aisTargetINFO aisInfo;
  UT_TIMEOFS ReceiveLastTime;  // IDTM seconds of the last decoded message
  BOOL bAisAlarmActive;
  BOOL bAisAlarmCleared;
  char sAlarmString[AIS_ALARM_STRING_SIZE];
};

constexpr U32 AIS_POOL_SIZE = 150;

struct AISPOOL {
  ais_DeviceInfo TargetStruct[AIS_POOL_SIZE];
  UINT NumOfTargets;
};
