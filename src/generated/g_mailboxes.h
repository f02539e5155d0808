// Generated from the system tables; edit the table, not the code.
#pragma once

#include "l_types.h"

constexpr MBOX M_CBUG = 1;
constexpr MBOX M_COM1A = 2;
constexpr MBOX M_DUMMY = 3;
constexpr MBOX M_DISPLAY = 4;
constexpr MBOX M_VIEW = 5;
constexpr MBOX M_VIEWKEY = 6;
constexpr MBOX M_ADC = 7;
constexpr MBOX M_PING = 8;
constexpr MBOX M_PROCESS = 9;
constexpr MBOX M_KEYB = 10;
constexpr MBOX M_SPEED = 11;
constexpr MBOX M_INFO = 12;
constexpr MBOX M_CHART = 13;
constexpr MBOX M_NVRAM = 14;
constexpr MBOX M_MENU = 15;
constexpr MBOX M_NAV = 16;
constexpr MBOX M_STARTUP = 17;
constexpr MBOX M_TONE = 18;
constexpr MBOX M_NMEA = 19;
constexpr MBOX M_ALARM = 20;
constexpr MBOX M_PCCOM = 21;
constexpr MBOX M_BAROMETER = 22;
constexpr MBOX M_ACCESSORY = 23;
constexpr MBOX M_WTEMP = 24;
constexpr MBOX M_BATTERY = 25;
constexpr MBOX M_INLINETEST = 26;
constexpr MBOX M_ACC_COMM = 27;
constexpr MBOX M_ACC_REPLY = 28;
constexpr MBOX M_MMC = 29;
constexpr MBOX M_BRISCA = 30;
constexpr MBOX M_HISTORY = 31;
constexpr MBOX M_BUTTON = 32;
constexpr MBOX M_CHART_INFO = 33;
constexpr MBOX M_3D_HISTORY = 34;
constexpr MBOX M_3D_PROCESS = 35;
constexpr MBOX M_3D_RENDER = 36;
constexpr MBOX M_DEVELOPMENT = 37;
constexpr MBOX M_DOWNRIGGER = 38;
constexpr MBOX M_BATHYMETRY = 39;
constexpr MBOX M_CHART3D = 40;
constexpr MBOX M_HTML = 41;
constexpr MBOX M_GATEWAY = 42;
constexpr MBOX M_GWNAVDATA = 43;
constexpr MBOX M_GATEWAY_NAV = 44;
constexpr MBOX M_ETHERNET = 45;
constexpr MBOX M_SOUND = 46;
constexpr MBOX M_XMWEATHER = 47;
constexpr MBOX M_XMWEATHER_DATA = 48;
constexpr MBOX M_SLPD = 49;
constexpr MBOX M_SLPTEST = 50;
constexpr MBOX M_SOCKET = 51;
constexpr MBOX M_XID = 52;
constexpr MBOX M_GMSG = 53;
constexpr MBOX M_GMSG_TEST = 54;
constexpr MBOX M_SLPCLIENT = 55;
constexpr MBOX M_SLPCLIENT2 = 56;
constexpr MBOX M_SUDPIN = 57;
constexpr MBOX M_SUDPOUT = 58;
constexpr MBOX M_RADAR = 59;
constexpr MBOX M_RADAR_DATA = 60;
constexpr MBOX M_RADAR_SERVER = 61;
constexpr MBOX M_SYSTIME_EDIT = 62;
constexpr MBOX M_RADAR_SERVER_TCP = 63;
constexpr MBOX M_RADAR_CLIENT = 64;
constexpr MBOX M_ETHBCAST = 65;
constexpr MBOX M_ETHUPDATE = 66;
constexpr MBOX M_MSS_CONTROL = 67;
constexpr MBOX M_MSSUPDATER = 68;
constexpr MBOX M_NETPING = 69;
constexpr MBOX M_PIVORA = 70;
constexpr MBOX M_BT_REMOTE = 71;

// A mailbox with the semaphore that announces its mail and the settings key
// under which its owner publishes it ("" where it has none).
struct MBOX_PARAM {
  SEMA Semaphore;
  const char* pcTaskKey;
};

extern const char* const str_mailboxes[nmboxes + 1];
extern const MBOX_PARAM MboxParams[nmboxes + 1];
