// STAND-IN for the card task's sonar recorder calls that the processing task
// makes; the card's recordings are not built yet. Until then no card can take
// a recording (the start fails), unless a test says one can; the calls are
// counted for the tests.
#pragma once

#include "sonar/s_sonar_types.h"

// Starts a recording; FALSE when no card can take one.
[[nodiscard]] BOOLEAN T_MMC_bOpenSonarMMCFiles();
// Appends one ping; nothing when no recording is open.
void T_MMC_vSaveRawDataToMMC(PING_DESCRIPTOR* pPing);
// Ends the recording; with bRemove it is deleted.
void T_MMC_vCloseSonarMMCFiles(BOOLEAN bRemove);
// Shows that the recording could not start.
void T_MMC_vDrawErrorMessage();
// Asks the playback reader to go to the pings with these time stamps, one per
// beam 0 to 3.
void T_MMC_vSeekPingsInPlaybackFile(U32* pu32TimeStamps);

// For tests.
struct T_MMC_RECORD_STANDIN_LOG {
  U32 u32Opens;  // starts asked for
  U32 u32Saves;  // pings written to an open recording
  U32 u32Closes;
  U32 u32ErrorMessages;
  U32 u32Seeks;
  U32 au32LastSeek[SONAR_BEAMS];
  BOOLEAN bOpen;
};
[[nodiscard]] T_MMC_RECORD_STANDIN_LOG T_MMC_sRecordStandinLog();
// Whether a start succeeds from now on (initially not); clears the log.
void T_MMC_vSetRecordingCardPresent(BOOLEAN bPresent);
