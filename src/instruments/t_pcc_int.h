// Internals shared by the PC link's modules: the command table, the reply
// helpers and the command functions. Everything here runs in the PC link
// task's thread, one command at a time, except the page's draw function and
// the status, which read the mode through atomics.
#pragma once

#include "instruments/t_pcc.h"
#include "instruments/t_pcc_rx.h"
#include "runtime/h_database.h"

constexpr U8 PCC_PORT = 0;
constexpr const char* PCC_ACK = "#ACK\n\r";
constexpr const char* PCC_NAK = "#NAK\n\r";
constexpr U32 PCC_COMMANDS = 23;


// The line rates of channel 0.
constexpr U32 PCC_NORMAL_BAUD = 38400;
constexpr U32 PCC_FAST_BAUD = 115200;

// Replies to the PC through channel 0's transmit queue (a blocking put).
void T_PCC_vSend(const char* pcText);
void T_PCC_vSendAck();
void T_PCC_vSendNak();
// Switches channel 0 through the channel task and waits for it.
void T_PCC_vShiftBaudrate(U32 u32Baud);
// The page: the upgrade warning of G (shown, and the page asked to redraw;
// hidden; whether it shows) and the phrase that names the page's setting.
void T_PCC_vShowWarning();
void T_PCC_vHideWarning();
[[nodiscard]] BOOLEAN T_PCC_bWarningShown();
[[nodiscard]] const char* const* T_PCC_ppcConnectPhrase();

// The commands, by letter.
BOOLEAN T_PCC_bSendAccessories(char* pcArgument);     // A
BOOLEAN T_PCC_bStartReFlash(char* pcArgument);        // B, d
BOOLEAN T_PCC_bFetchNavNVRAMVer(char* pcArgument);    // C
BOOLEAN T_PCC_bReadFeatures(char* pcArgument);        // F
BOOLEAN T_PCC_bGetGPSData(char* pcArgument);          // G
BOOLEAN T_PCC_bGetNavDataSpace(char* pcArgument);     // I
BOOLEAN T_PCC_bSendModel(char* pcArgument);           // M
BOOLEAN T_PCC_bPersonalize(char* pcArgument);         // P
BOOLEAN T_PCC_bQuit(char* pcArgument);                // Q
BOOLEAN T_PCC_bSendSItems(char* pcArgument);          // R
BOOLEAN T_PCC_bSendSerialNum(char* pcArgument);       // S
BOOLEAN T_PCC_bSendTest(char* pcArgument);            // T
BOOLEAN T_PCC_bSendVersion(char* pcArgument);         // V
BOOLEAN T_PCC_bWipeFlash(char* pcArgument);           // W
BOOLEAN T_PCC_bSetFastBaudRate(char* pcArgument);     // b
BOOLEAN T_PCC_bFetchNavVersions(char* pcArgument);    // c
BOOLEAN T_PCC_bWriteFeatures(char* pcArgument);       // f
BOOLEAN T_PCC_bSendGPSData(char* pcArgument);         // g
BOOLEAN T_PCC_bSetNormalBaudRate(char* pcArgument);   // n
BOOLEAN T_PCC_bWriteSettings(char* pcArgument);       // s
BOOLEAN T_PCC_bGetExGPSData(char* pcArgument);        // E
BOOLEAN T_PCC_bSendExGPSData(char* pcArgument);       // e

// The file an upload is received into before it replaces the stored
// navigation data, in a buffer of the caller.
void T_PCC_vUploadPath(char* pcOut, size_t nOut);
