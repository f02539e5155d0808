// Proprietary "PVNL" sentences of the unit's own heading sensor and of the
// wireless remote control's receiver, both on channel 0: the remote's keys,
// status and heartbeats turned into messages for the remote-control task and
// its requests turned into sentences; the heading sensor's commands, test
// results and attitude reports.
#pragma once

#include "instruments/t_nmea_types.h"

enum COMPASS_MODE : S32 {
  COMPASS_TEST_MODE = 1,
  COMPASS_NORMAL_MODE = 2,
  COMPASS_DIAG_MODE = 3,
  COMPASS_ALL_MSG_MODE = 4,
};
enum COMPASS_TEST : S32 {
  TEST_SEND_VERSION = 1,
  TEST_RUN_ZERO_TILT_CAL = 2,
  TEST_RUN_HARD_IRON_CAL = 3,
  TEST_STOP_HARD_IRON_CAL = 4,
  TEST_SEND_CAL_DATA = 5,
};

enum REMOTE_MSG_TYPE : U32 {
  BLUETOOTH_TYPE_NONE = 0,
  BLUETOOTH_TYPE_BUTTON = 1,
  BLUETOOTH_TYPE_STATUS = 2,
  BLUETOOTH_TYPE_ACK = 3,
  BLUETOOTH_TYPE_HB = 4,
  BLUETOOTH_TYPE_HELLO = 5,
  BLUETOOTH_TYPE_SET_MODE = 6,
  BLUETOOTH_TYPE_BAUDRATE = 7,
  BLUETOOTH_TYPE_POLLINGRATE = 8,
  BLUETOOTH_TYPE_CHECKSUM = 9,
};
enum REMOTE_KEY : S32 {
  REMOTE_KEY_NONE = -2,
  REMOTE_KEY_WAITING_FOR_RELEASE = -1,
  REMOTE_KEY_MARK = 0,
  REMOTE_KEY_MINUS = 1,
  REMOTE_KEY_PLUS = 2,
  REMOTE_KEY_MENU = 3,
  REMOTE_KEY_DATA_BOX = 4,
  REMOTE_KEY_VIEW1 = 5,
  REMOTE_KEY_VIEW2 = 6,
};
enum REMOTE_KEY_STATE : U32 { REMOTE_KEY_RELEASE = 0, REMOTE_KEY_PRESS = 1 };
enum REMOTE_STATUS_TYPE : U32 {
  REMOTE_STATUS_TYPE_NONE = 0,
  REMOTE_STATUS_TYPE_OP_MODE = 1,
  REMOTE_STATUS_TYPE_BATTERY = 2,
  REMOTE_STATUS_TYPE_ID_PAIRED = 3,
  REMOTE_STATUS_TYPE_DONGLE_VERSION = 4,
  REMOTE_STATUS_TYPE_REMOTE_VERSION = 5,
  REMOTE_STATUS_TYPE_DONGLE_SERIAL = 6,
  REMOTE_STATUS_TYPE_REMOTE_SERIAL = 7,
};

// CMD_ID_BLUETOOTH_REMOTE_RX to the remote-control task, and _TX from it.
struct MSG_BLUETOOTH_REMOTE_BUTTON {
  GENERIC_MESSAGE Generic;
  REMOTE_MSG_TYPE eMsgtype;
  REMOTE_KEY eRemoteKey;
  REMOTE_KEY_STATE eRemoteKeyState;
  U32 u32Timestamp;  // milliseconds of the free-running timer
};
struct MSG_BLUETOOTH_REMOTE_STATUS {
  GENERIC_MESSAGE Generic;
  REMOTE_MSG_TYPE eMsgtype;
  REMOTE_STATUS_TYPE eStatusType;
  U8 au8Status[8];
};
struct MSG_BLUETOOTH_REMOTE_GENERIC {
  GENERIC_MESSAGE Generic;
  REMOTE_MSG_TYPE eMsgtype;
  U8 u8Value;
};

// A remote-control sentence (PVNL 100 to 103 and 125), whole as framed:
// address, fields, "*" and checksum.
void T_NMEA_vHandleRemoteSentence(const char* pSentence, NMEA_PORT_INFO* pNMEAPortInfo);
// A heading-sensor report (PVNL 151 and 160): the fields after the address.
void T_NMEA_vHandleHeadingSensorReport(char* pFields, U32 u32Number, NMEA_PORT_INFO* pNMEAPortInfo);
// CMD_ID_COMPASS_HDG_RATE … CMD_ID_COMPASS_MODE_CMD: one command sentence.
void T_NMEA_vHandleCompassCommand(const COMPASS_MSG* pMsg);
// CMD_ID_BLUETOOTH_REMOTE_TX: one request sentence and its checksum reported.
void T_NMEA_vHandleRemoteTransmit(const GENERIC_MESSAGE* pMsg);
// A new heading rate (CHDR), 1 to 10 a second.
void T_NMEA_vCompassHeadingRate(DB_DATA_TYPE dbValue);
