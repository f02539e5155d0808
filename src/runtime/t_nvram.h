// Settings-file task (task 14, mailbox 14, key TNVR): keeps the settings
// database and the settings files in step, and serves the two data blocks.
#pragma once

#include "h_database.h"
#include "h_nvram.h"
#include "l_mbox.h"
#include "l_types.h"
#include "system_state.h"

// The format number of the settings files.
constexpr U32 NVR_VERSION = 0xFFFFFFF8u;  // -8
// Period of the save pass.
constexpr TICKS NVR_SAVE_PERIOD_MS = 600000;
// How long the process, ended by SIGINT or SIGTERM, waits for the settings
// to be on file.
constexpr TICKS NVR_SIGNAL_SAVE_MS = 5000;

// In the burn-in and point-of-sale states (CCST) only the always-saved keys
// are written.

struct MSG_NVRAM_WRITE_TO_HEADER {
  GENERIC_MESSAGE Header;  // CMD_ID_WRITE_TO_HEADER
  FOURCHARID id;
};
struct MSG_NVRAM_WRITE_TO_NVR {
  GENERIC_MESSAGE Header;  // CMD_ID_WRITE_TO_NVR
  FOURCHARID id;
};
struct MSG_READ_SONAR_DATA {
  GENERIC_MESSAGE Header;  // CMD_ID_READ_SONAR_DATA
  SONAR_DATA_BLOCK* pSonarData;
  BOOLEAN bSuccess;
};
typedef MSG_READ_SONAR_DATA MSG_WRITE_SONAR_DATA;  // CMD_ID_WRITE_SONAR_DATA
struct MSG_READ_PERSONALIZED {
  GENERIC_MESSAGE Header;  // CMD_ID_READ_PERSONALIZED
  PERSONALIZATION_DATA_BLOCK* pPersonData;
  BOOLEAN bSuccess;
};
typedef MSG_READ_PERSONALIZED MSG_WRITE_PERSONALIZED;  // CMD_ID_WRITE_PERSONALIZED

void T_NVRAM_vMain();
// The task's start: loads the stored settings into the database, registers
// the mailbox and starts the save timer.
void T_NVRAM_vStart();
// Opens the settings files: new ones when there are none, the model and
// SCFO carried over from files of another format, damaged ones set aside.
void T_NVRAM_vInitHardware();
// One message of the mailbox (the caller releases it).
void T_NVRAM_vHandleMessage(GENERIC_MESSAGE* pMsg);
// The save pass: every changed persisted setting to the files.
void T_NVRAM_vHandleDataSave();
// What the signal thread runs on SIGINT or SIGTERM: the task stops as at a
// power-off, its save pass putting every pending setting on file, and the
// caller waits for that at most NVR_SIGNAL_SAVE_MS. TRUE when it was done.
BOOLEAN T_NVRAM_bSaveBeforeExit();
// Test hook: the save period of the next start (0 restores the normal one).
void T_NVRAM_vTestSetSavePeriod(TICKS tMillis);

// Reads (bWrite FALSE) or writes personal.dat through the settings-file task
// and waits, on sAck, until it answered. FALSE without a published TNVR, when
// the request cannot be sent, or when the task could not do it.
[[nodiscard]] BOOLEAN T_NVRAM_bExchangePersonalized(BOOLEAN bWrite, PERSONALIZATION_DATA_BLOCK* pBlock, SEMA sAck);
