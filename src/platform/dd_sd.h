// SD card driver: two slots, a watcher thread that notices a card's block
// device appear in or leave /dev and wakes the card task after a debounce, and
// mounting of a card's first partition (or, failing that, its whole device) at
// /mnt/mmc0 or /mnt/mmc1 on the card task's request. Board paths go through
// the host root; on a PC the card hardware is the stand-in of h_sdcard.h.
#pragma once

#include "runtime/l_types.h"

typedef U32 FS_U32;

enum CARD_PRESENT : int {
  NO_CARD_PRESENT = 1,
  MMC_CARD_PRESENT = 2,
  SD_CARD_PRESENT = 3,
  HCSD_CARD_PRESENT = 4,
  CARD_ERROR = 5,
  CHART_CARD_PRESENT = 6,
};

struct SD_STATUS {
  char cDeviceName[12];  // host controller in sysfs: "mmc1", "mmc2"
  char cFullName[12];    // the card's folder under it, e.g. "mmc1:0001" (cut to 11)
  char dir_name[256];    // board path of the card's sysfs folder
  U8 cCID[16];
  int nLogicalID;        // N of /dev/mmcblkN
  CARD_PRESENT eCardPresent;
  BOOLEAN bReadOnly;     // mounted read-only, or not mounted
};

typedef BOOLEAN (*VUVEDADIS_QUERY_CALLBACK)(int);

// Starts the "sd" watcher (once) and resets both slots, unmounting whatever an
// earlier run left mounted.
void DD_SD_vInit();
// TRUE when the slot's block device is found in sysfs (refreshes the names)
// and its device node, and the node its card was mounted from, are in /dev.
[[nodiscard]] BOOLEAN DD_SD_bIsCardPresent(FS_U32 u32DeviceIndex);
// Finds and mounts the card and reads its CID and type; TRUE when mounted.
[[nodiscard]] BOOLEAN DD_SD_bInitCard(FS_U32 u32DeviceIndex);
// Unmounts with retries while busy; the slot is marked empty in any case.
void DD_SD_vUmount(U32 u32DeviceIndex);
[[nodiscard]] CARD_PRESENT DD_SD_eReadCardType(FS_U32 u32DeviceIndex);
void DD_SD_vGetCID(int nDeviceIndex, U8* pu8CID);
[[nodiscard]] BOOLEAN DD_SD_bIsHardwareWriteEnabled(FS_U32 u32DeviceIndex);
void DD_SD_vSetCallback(VUVEDADIS_QUERY_CALLBACK pfCallback);
void DD_SD_vWriteProtect(FS_U32 u32DeviceIndex, int nFlags);
[[nodiscard]] int FS__MMC_Init(FS_U32 u32Id);
[[nodiscard]] int FS__MMC_CheckStatus(FS_U32 u32Id);

// Internal steps, open to tests.
[[nodiscard]] BOOLEAN DD_SD_vFindDevice(FS_U32 u32DeviceIndex);
[[nodiscard]] BOOLEAN DD_SD_bMount(int nBlockDeviceID, FS_U32 u32DeviceIndex);
[[nodiscard]] BOOLEAN DD_SD_bFetchCID(FS_U32 u32DeviceIndex);
void DD_SD_vFetchType(FS_U32 u32DeviceIndex);

// The slot's record (read-only view for the chart code and tests).
[[nodiscard]] const SD_STATUS* DD_SD_psGetStatus(FS_U32 u32DeviceIndex);

// Test hooks: the debounce after an event (2000 ms) and the pause between
// mount and unmount attempts (1000 ms); and a wait until the watcher thread
// watches /dev (TRUE when it does within the time).
void DD_SD_vSetTimings(U32 u32DebounceMillis, U32 u32RetryMillis);
[[nodiscard]] BOOLEAN DD_SD_bWaitWatching(U32 u32Millis);

// Tests only: the watcher thread ended, no card, the standard timings; FALSE
// when the watcher did not end in time.
[[nodiscard]] BOOLEAN DD_SD_bTestReset();
