// Host stand-in of the SD card hardware. A card is a folder; its block
// devices are plain files under the host root's /dev whose first line names
// the folder by its absolute path (a second line "ro" marks a write-protected
// medium, an empty file a device without a FAT file system; a relative or
// missing folder is refused with a log line). Mounting binds the mount point to the
// folder by a symbolic link, so no root rights are needed. The sysfs entries
// of the card's host controller are plain folders and files beside them.
#pragma once

#include <sys/statvfs.h>

#include <cstddef>

#include "runtime/l_types.h"

// mount(2) and umount(2) over the stand-in: 0, or -1 with errno set (ENOENT
// no device, EINVAL no file system or not mounted, EROFS a read-only medium
// mounted writable, EBUSY mount point in use, ENODEV another file-system type).
// Paths are real paths (already under the host root).
int H_SDCARD_nMount(const char* pcSource, const char* pcTarget, const char* pcFsType, unsigned long ulFlags,
                    const void* pvData);
int H_SDCARD_nUmount(const char* pcTarget);

// statvfs(3) of a slot's mount point; the free blocks are those a test set
// for the slot (H_SDCARD_vSetFreeBytes) when it did.
int H_SDCARD_nStatvfs(U32 u32Slot, const char* pcPath, struct statvfs* pStat);

// Makes the folder for the board path exist under the host root (the
// watcher's /dev, mount points). TRUE when it exists afterwards.
BOOLEAN H_SDCARD_bEnsureFolder(const char* pcBoardPath);

// Test hooks: what a card in a slot looks like, and its insertion and removal.
struct H_SDCARD_CARD {
  const char* pcFolder;    // the card's content
  BOOLEAN bPartition;      // the first partition holds the file system
  BOOLEAN bWholeDevice;    // the whole device holds the file system
  BOOLEAN bReadOnly;       // write-protected medium
  const char* pcCID;       // 32 hexadecimal characters (null: a fixed one)
  const char* pcType;      // "SD", "MMC" (null: "SD")
};
// Writes the sysfs entries, then the device node mmcblkN (N = slot + 1), then
// mmcblkNp1 when the card has a partition, as the kernel announces a card.
BOOLEAN H_SDCARD_bInsert(U32 u32Slot, const H_SDCARD_CARD* pCard);
// Removes the partition node, the device node and the sysfs entries.
BOOLEAN H_SDCARD_bRemove(U32 u32Slot);
// The next nTimes unmounts fail with EBUSY.
void H_SDCARD_vSetUmountBusy(int nTimes);
// Busy failures still to come.
[[nodiscard]] int H_SDCARD_nUmountBusyLeft();
// Unmount calls made so far.
[[nodiscard]] int H_SDCARD_nUmountCalls();
// The free space the slot's card reports, in bytes (rounded down to whole
// blocks), so that a test can run a card full without filling a disk; a
// negative value reports the real free space again.
void H_SDCARD_vSetFreeBytes(U32 u32Slot, S64 s64Bytes);

// Tests only: no unmount failures to come, no unmounts counted, the real
// free space reported.
void H_SDCARD_vTestReset();
