// Records of the NMEA task shared by its modules and its neighbours: the GPS
// sources and their ports, the per-port framing and serial state, the
// gateway GPS record copied to the link box, and the task's messages.
#pragma once

#include "chartlib/nv_types.h"
#include "network/t_slp_client.h"
#include "runtime/h_database.h"
#include "runtime/l_mbox.h"
#include "runtime/l_types.h"
#include "ui/u_view.h"

// A source of GPS or AIS data; numerically its default write priority.
enum GPS_SOURCE_ID : U32 {
  ID_INVALID = 0,
  ID_NETWORK_GPS = 4,
  ID_GATEWAY_ATTACHED_GPS = 5,
  ID_EXTERNAL_GPS = 6,
  ID_INTERNAL_GPS = 7,
  ID_REMOTE_EXTERNAL_GPS = 8,
  ID_REMOTE_INTERNAL_GPS = 9,
  ID_NMEA2K_GPS = 10,
  ID_EXTERNAL_AIS = 11,
  ID_EXTERNAL_AIS2 = 12,
  ID_AUTO_SELECT = 13,
};

// A settings write priority (P_ values of the database; lower wins).
typedef U32 ITEM_PRIORITY;

// Slots of the port table.
enum PORT_INDEX : S32 {
  PORT_INVALID = -1,
  PORT_NETWORK_GPS = 0,
  PORT_GATEWAY_ATTACHED_GPS = 1,
  PORT_EXTERNAL_GPS = 2,
  PORT_INTERNAL_GPS = 3,
  PORT_REMOTE_EXTERNAL_GPS = 4,
  PORT_REMOTE_INTERNAL_GPS = 5,
  PORT_EXTERNAL_AIS = 6,
  PORT_EXTERNAL_AIS2 = 7,
  PORT_NMEA2K_GPS = 8,
  NMEA_PORT_COUNT = 9,
};

enum NMEA_PORT_TYPE : U32 {
  NMEA_PORT_TYPE_SERIAL = 0,
  NMEA_PORT_TYPE_NETWORK = 1,
  NMEA_PORT_TYPE_GATEWAY = 2,
  NMEA_PORT_TYPE_NMEA2K = 3,
};

// Supervision state of a port.
enum NMEA_STATE : U32 {
  NMEA_STATE_OFFLINE = 0,
  NMEA_STATE_SCAN = 1,
  NMEA_STATE_DETECT = 2,
  NMEA_STATE_IDENT = 3,
  NMEA_STATE_INIT = 4,
  NMEA_STATE_RESET = 5,
  NMEA_STATE_BAUDRATE = 6,
  NMEA_STATE_NAVMAN_SBAS_1 = 7,
  NMEA_STATE_NAVMAN_SBAS_2 = 8,
  NMEA_STATE_NAVMAN_SBAS_3 = 9,
  NMEA_STATE_ONLINE = 10,
};

enum GPS_TYPE : U32 {
  GPS_TYPE_DISCONNECTED = 0,
  GPS_TYPE_LEGACY = 1,  // any NMEA talker
  GPS_TYPE_UBLOX = 2,
  GPS_TYPE_NAVMAN = 3,  // SiRF protocol
  GPS_TYPE_TESEOII = 4,
  GPS_TYPE_COMPASS = 5,
};

enum NMEA_SENTENCE_RATE : U32 {
  NMEA_SENTENCE_RATE_UNKNOWN = 0,
  NMEA_SENTENCE_RATE_DIAG = 1,
  NMEA_SENTENCE_RATE_TEST = 2,
  NMEA_SENTENCE_RATE_CHART = 3,
};

enum NMEA_RESET : U32 { NMEA_RESET_NONE = 0, NMEA_RESET_COLD = 1, NMEA_RESET_HOT = 2, NMEA_RESET_FACTORY = 3 };

// ---- framing ----

enum NMEA_RECEIVE_STATE : U32 {
  WAITING_DOLLAR = 0,
  WAITING_STAR = 1,
  WAITING_CHECKSUM1 = 2,
  WAITING_CHECKSUM2 = 3,
  WAITING_SCHAR2 = 4,
  WAITING_CLASS = 5,
  WAITING_ID = 6,
  WAITING_LENGTH1 = 7,
  WAITING_LENGTH2 = 8,
  WAITING_PAYLOAD = 9,
  WAITING_CHECKSUMA = 10,
  WAITING_CHECKSUMB = 11,
  WAITING_NM_SCHAR2 = 12,
  WAITING_NM_LENGTH1 = 13,
  WAITING_NM_LENGTH2 = 14,
  WAITING_NM_PAYLOAD = 15,
  WAITING_NM_CHECKSUM1 = 16,
  WAITING_NM_CHECKSUM2 = 17,
};

constexpr int NMEA_FRAME_SIZE = 150;

// The framing state of one serial port; a frame may span any number of
// receive events.
struct RX_PARSE_INFO {
  NMEA_RECEIVE_STATE eReceiveState;
  int nCharCount;                  // bytes stored; the next goes to this index
  char sSentence[NMEA_FRAME_SIZE];  // text without its start byte, or a whole binary frame
  U8 cGivenChecksum;
  U8 cRunningChecksum;
  U32 u32LengthLSW;
  U32 u32Length;  // UBX payload length
  U8 cGivenChecksumA;
  U8 cRunningChecksumA;
  U8 cGivenChecksumB;
  U8 cRunningChecksumB;
  U16 u16Length;  // SiRF payload length
  U16 u16RunningChecksum;
  U16 u16GivenChecksum;
};

struct NMEA_SERIAL_INFO {
  U8 u8Port;              // channel
  U8 u8BaudRateIndex;     // next entry of the scan table
  U8 u8BaudShiftCounter;  // ticks left at the current scan rate
  int nBaudRate;          // rate in use
  int nNewBaudRate;       // rate wanted
  QUEUE RxDataQueue;      // 0 for none
  QUEUE TxDataQueue;
};

// ---- the gateway GPS record, copied sub-record by sub-record to the link box ----

enum DATA_STATUS : U32 { DATA_VALID = 1, DATA_INVALID = 2 };

struct GGA_GPS_DATA {
  float Latitude;   // degrees, north positive
  float Longitude;  // degrees, east positive
  U16 FixType;
  U16 NumberSatellites;
  float HDOP;
  float Altitude;       // metres as received
  float PositionError;  // metres
  float AgeDifferential;
  U16 ReferenceStation;
};
struct GSA_GPS_DATA {
  U16 SolutionMode;
  U16 SatelliteIds[12];
};
struct GSV_GPS_DATA {
  U32 SatelliteInfo[12];
};
struct RMC_GPS_DATA {
  U32 Time;  // seconds since 1970, as IDTM
  float Latitude;
  float Longitude;
  float SpeedOvrGnd;   // knots as received
  float CourseOvrGnd;  // the heading published, 0.0001 without a valid course
};
struct HDG_GPS_DATA {
  float MagSensorHeading;
  float MagneticDeviation;
  float MagneticVariation;
};
struct HDT_GPS_DATA {
  float TrueHeading;
};
struct HDM_GPS_DATA {
  float MagneticHeading;
};
struct ROT_GPS_DATA {
  float RateOfTurn;
  DATA_STATUS eStatus;
};
struct GATEWAY_GPS_DATA {
  GPS_SOURCE_ID Data_Source;
  GGA_GPS_DATA GGA_Data;
  GSA_GPS_DATA GSA_Data;
  GSV_GPS_DATA GSV_Data;
  RMC_GPS_DATA RMC_Data;
  HDG_GPS_DATA HDG_Data;
  HDT_GPS_DATA HDT_Data;
  HDM_GPS_DATA HDM_Data;
  ROT_GPS_DATA ROT_Data;
};
static_assert(sizeof(GSA_GPS_DATA) == 26 && sizeof(GSV_GPS_DATA) == 48 && sizeof(HDG_GPS_DATA) == 12);
static_assert(sizeof(GATEWAY_GPS_DATA) == 160);

enum GATEWAY_DATA_IDS : U32 {
  GW_GGA_Data = 1,
  GW_GSA_Data = 2,
  GW_GSV_Data = 3,
  GW_RMC_Data = 4,
  GW_DP_Cancel_Depth_Alarm = 31,         // the user cancelled this unit's depth alarm
  GW_DP_Cancel_Remote_Depth_Alarm = 32,  // or the linked unit's
  GW_HDG_Data = 53,
  GW_HDT_Data = 54,
  GW_HDM_Data = 55,
  GW_ROT_Data = 56,
};

// CMD_ID_GATEWAY_DATA to the link box; the receiver frees gwdata and the message.
struct GATEWAY_DATA_MESSAGE {
  GENERIC_MESSAGE Generic;
  GATEWAY_DATA_IDS datatype;
  GPS_SOURCE_ID datasrc;
  void* gwdata;
};

// ---- a port ----

struct NMEA_PORT_INFO {
  NMEA_STATE eState;
  GPS_TYPE eGPSType;
  NMEA_PORT_TYPE ePortType;
  NMEA_SENTENCE_RATE eSentenceRate;
  GPS_SOURCE_ID eSourceID;
  ITEM_PRIORITY GPSWritePriority;
  BOOLEAN bDataReceived;
  BOOLEAN bSentenceReceived;   // a sentence or a checksummed binary message was accepted
  BOOLEAN bBinaryMsgReceived;  // a SiRF binary message was accepted
  BOOLEAN bConfiguredSirfSBAS;
  BOOLEAN bChannelIsAIS;  // from the first AIS sentence on, AIS only
  BOOLEAN bCalculateCOG;
  BOOLEAN bReceivedVELNED;
  float fLastCOG;  // smoothed course from velocity messages, degrees
  FOURCHARID fcidGPSStatus;
  int nDataTimeout;
  int nStateTimeout;
  int nWarmStarts;
  U32 u32PFI;
  float fPositionError;
  int* pnSatsInUse;
  NMEA_SERIAL_INFO* pSerialInfo;  // serial ports only
  RX_PARSE_INFO* pRxParseInfo;    // serial ports only
  GATEWAY_GPS_DATA* pGatewayGPSData;
  double RMC_Lat;
  double RMC_Lon;
  double RMC_pre_Lat;
  double RMC_pre_Lon;
};

// ---- messages of the NMEA task ----

struct NMEA_NETWORK_MESSAGE {  // CMD_ID_NETWORK_NMEA_MESSAGE
  GENERIC_MESSAGE Generic;
  char* cpMessage;  // a block from the pools, freed by the task
};
struct NMEA2K_MESSAGE {  // CMD_ID_NMEA2K_MESSAGE
  GENERIC_MESSAGE Generic;
  FOURCHARID fcid;
  DB_DATA_TYPE dbdata;
  DATA_TYPE dtype;
};
struct GPS_DETECT_MSG {  // CMD_ID_NMEA_GPS_DETECT
  GENERIC_MESSAGE Generic;
  GPS_SOURCE_ID eSourceID;
};
struct GPS_RATE_MSG {  // CMD_ID_NMEA_GPS_RATE
  GENERIC_MESSAGE Generic;
  LAYER_ID eView;
};
struct GPS_RESET_MSG {  // CMD_ID_NMEA_GPS_RESET
  GENERIC_MESSAGE Generic;
  GPS_SOURCE_ID eSourceID;
  NMEA_RESET eNMEAReset;
};
struct COMPASS_MSG {  // CMD_ID_COMPASS_HDG_RATE to CMD_ID_COMPASS_MODE_CMD
  GENERIC_MESSAGE Generic;
  S32 s32CompassCmd;
};

// The data of the NMEA output, of which the NMEA 2000 synthesis fills the
// position, time, date, fix, heading and speed.
struct NMEA_OUT_DATA {
  BOOLEAN bNMEAOutEnabled;
  BOOLEAN bGPSOutEnabled;
  BOOLEAN bGPSValid;
  char sPosition[26];
  char sTime[8];
  char sDate[8];
  U32 nFixIndicator;
  float fHeading;
  float fMagneticVariation;
  float fSpeed;
  S32 nLocalTimeZone;
  BOOLEAN bNavOutEnabled;
  BOOLEAN bNavValid;
  BOOLEAN bACE;
  BOOLEAN bPPD;
  char sOrigName[12];
  char sDestName[12];
  char sDestPosition[26];
  float fTRK;
  float fBRG;
  float fXTE;
  float fDTG;
  float fDCV;
  BOOLEAN bDepthValid;
  float fDepth;
  float fDepthOffset;
  BOOLEAN bTempValid;
  float fTemp;
  float fHeadingTrue;
  float fMagneticSensorHeading;
};
