// Generated from the system tables; edit the table, not the code.
#include "g_mailboxes.h"

constexpr const char* str_mailboxes[nmboxes + 1] = {
    "",
    "M_CBUG",
    "M_COM1A",
    "M_DUMMY",
    "M_DISPLAY",
    "M_VIEW",
    "M_VIEWKEY",
    "M_ADC",
    "M_PING",
    "M_PROCESS",
    "M_KEYB",
    "M_SPEED",
    "M_INFO",
    "M_CHART",
    "M_NVRAM",
    "M_MENU",
    "M_NAV",
    "M_STARTUP",
    "M_TONE",
    "M_NMEA",
    "M_ALARM",
    "M_PCCOM",
    "M_BAROMETER",
    "M_ACCESSORY",
    "M_WTEMP",
    "M_BATTERY",
    "M_INLINETEST",
    "M_ACC_COMM",
    "M_ACC_REPLY",
    "M_MMC",
    "M_BRISCA",
    "M_HISTORY",
    "M_BUTTON",
    "M_CHART_INFO",
    "M_3D_HISTORY",
    "M_3D_PROCESS",
    "M_3D_RENDER",
    "M_DEVELOPMENT",
    "M_DOWNRIGGER",
    "M_BATHYMETRY",
    "M_CHART3D",
    "M_HTML",
    "M_GATEWAY",
    "M_GWNAVDATA",
    "M_GATEWAY_NAV",
    "M_ETHERNET",
    "M_SOUND",
    "M_XMWEATHER",
    "M_XMWEATHER_DATA",
    "M_SLPD",
    "M_SLPTEST",
    "M_SOCKET",
    "M_XID",
    "M_GMSG",
    "M_GMSG_TEST",
    "M_SLPCLIENT",
    "M_SLPCLIENT2",
    "M_SUDPIN",
    "M_SUDPOUT",
    "M_RADAR",
    "M_RADAR_DATA",
    "M_RADAR_SERVER",
    "M_SYSTIME_EDIT",
    "M_RADAR_SERVER_TCP",
    "M_RADAR_CLIENT",
    "M_ETHBCAST",
    "M_ETHUPDATE",
    "M_MSS_CONTROL",
    "M_MSSUPDATER",
    "M_NETPING",
    "M_PIVORA",
    "M_BT_REMOTE",
};
static_assert(sizeof(str_mailboxes) / sizeof(str_mailboxes[0]) == 72);

constexpr MBOX_PARAM MboxParams[nmboxes + 1] = {
    {0, ""},
    {0, ""},  // M_CBUG
    {34, "TURT"},  // M_COM1A
    {36, ""},  // M_DUMMY
    {35, "TDSP"},  // M_DISPLAY
    {55, "TVUE"},  // M_VIEW
    {56, "TVKY"},  // M_VIEWKEY
    {25, ""},  // M_ADC
    {47, "TPNG"},  // M_PING
    {50, "TSNR"},  // M_PROCESS
    {40, "TKBD"},  // M_KEYB
    {51, "TSPD"},  // M_SPEED
    {38, "TINF"},  // M_INFO
    {31, "TCRT"},  // M_CHART
    {45, "TNVR"},  // M_NVRAM
    {41, "TMNU"},  // M_MENU
    {43, "TNAV"},  // M_NAV
    {52, "TTAR"},  // M_STARTUP
    {54, "TTON"},  // M_TONE
    {44, "TNME"},  // M_NMEA
    {26, "TALR"},  // M_ALARM
    {46, "TPCC"},  // M_PCCOM
    {28, "TX01"},  // M_BAROMETER
    {23, "TAUX"},  // M_ACCESSORY
    {53, "TTEM"},  // M_WTEMP
    {27, "TBAT"},  // M_BATTERY
    {39, "TTST"},  // M_INLINETEST
    {24, "TACC"},  // M_ACC_COMM
    {112, ""},  // M_ACC_REPLY
    {42, "TMMC"},  // M_MMC
    {48, ""},  // M_BRISCA
    {37, "TSMG"},  // M_HISTORY
    {30, "TBUT"},  // M_BUTTON
    {57, "TCIN"},  // M_CHART_INFO
    {58, ""},  // M_3D_HISTORY
    {59, ""},  // M_3D_PROCESS
    {60, ""},  // M_3D_RENDER
    {62, ""},  // M_DEVELOPMENT
    {61, "TX04"},  // M_DOWNRIGGER
    {29, ""},  // M_BATHYMETRY
    {32, "TC3D"},  // M_CHART3D
    {33, "THTM"},  // M_HTML
    {142, "TX03"},  // M_GATEWAY
    {0, ""},  // M_GWNAVDATA
    {144, "TGWN"},  // M_GATEWAY_NAV
    {147, "TETH"},  // M_ETHERNET
    {177, ""},  // M_SOUND
    {187, "TX05"},  // M_XMWEATHER
    {188, "TWDA"},  // M_XMWEATHER_DATA
    {194, ""},  // M_SLPD
    {0, "TSLT"},  // M_SLPTEST
    {0, ""},  // M_SOCKET
    {0, ""},  // M_XID
    {202, "TMSG"},  // M_GMSG
    {204, ""},  // M_GMSG_TEST
    {207, "TSLC"},  // M_SLPCLIENT
    {0, ""},  // M_SLPCLIENT2
    {216, ""},  // M_SUDPIN
    {218, ""},  // M_SUDPOUT
    {221, "TRDR"},  // M_RADAR
    {222, "TRDD"},  // M_RADAR_DATA
    {223, "TRDS"},  // M_RADAR_SERVER
    {246, ""},  // M_SYSTIME_EDIT
    {224, "TRDT"},  // M_RADAR_SERVER_TCP
    {235, "TRDC"},  // M_RADAR_CLIENT
    {0, ""},  // M_ETHBCAST
    {252, "TEUD"},  // M_ETHUPDATE
    {0, ""},  // M_MSS_CONTROL
    {0, ""},  // M_MSSUPDATER
    {263, ""},  // M_NETPING
    {271, "TKV2"},  // M_PIVORA
    {276, "TBTR"},  // M_BT_REMOTE
};
static_assert(sizeof(MboxParams) / sizeof(MboxParams[0]) == 72);
