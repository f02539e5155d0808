// File-system wrappers: directory listings with sizes and attributes, file
// sizes of open streams, and the deferred flush. Closing a file only asks the
// "sync" thread to flush; it does so at most once every 5 s, so a burst of
// writes costs one flush.
#pragma once

#include <dirent.h>

#include <cstddef>
#include <cstdio>

#include "l_types.h"

typedef FILE FS_FILE;

constexpr U8 FS_ATTR_DIRECTORY = 0x10;
constexpr U8 FS_ATTR_ERROR = 0xFF;
constexpr size_t FS_NAME_SIZE = 256;  // path fields: at most 255 characters

struct tagTOLVEX_DIRENT {
  S8 full_name[FS_NAME_SIZE];  // "%s/%s": directory path and entry name
  struct dirent* pDirent;      // the C library's entry
  U32 size;                    // bytes
  U8 attr;                     // FS_ATTR_DIRECTORY or 0
};
typedef tagTOLVEX_DIRENT TOLVEX_DIRENT;

struct tagTOLVEX_DIR {
  S8 name[FS_NAME_SIZE];  // the directory path as opened
  DIR* pDir;
  TOLVEX_DIRENT mdirent;  // the current entry
};
typedef tagTOLVEX_DIR TOLVEX_DIR;
typedef TOLVEX_DIR FS_DIR;

// Null when the directory cannot be opened or its path is longer than 255.
[[nodiscard]] TOLVEX_DIR* FS_OpenDir(const char* pcPath);
// Next entry other than "." and ".."; null at the end, for a null handle, or
// when an entry's status cannot be read (the listing ends there). Entries whose
// full name would exceed 255 characters are skipped. The entry lives in the
// handle until the next call.
[[nodiscard]] TOLVEX_DIRENT* FS_ReadDir(TOLVEX_DIR* pDir);
void FS_RewindDir(TOLVEX_DIR* pDir);
void FS_CloseDir(TOLVEX_DIR* pDir);
// Copies the entry's own name (no directory) into pcName of nName bytes, cut
// to fit; a name is never longer than 255 characters.
void FS_DirEnt2Name(const TOLVEX_DIRENT* pEntry, char* pcName, size_t nName = FS_NAME_SIZE);
[[nodiscard]] U32 FS_DirEnt2Size(const TOLVEX_DIRENT* pEntry);
void FS_DirEnt2Attr(const TOLVEX_DIRENT* pEntry, U8* pu8Attr);

// FS_ATTR_DIRECTORY, 0 for anything else that exists, FS_ATTR_ERROR when the
// status query fails.
[[nodiscard]] U8 FS_GetFileAttributes(const char* pcPath);
// Size of an open stream, its position kept; 0xFFFFFFFF when seeking fails.
[[nodiscard]] U32 FS_GetFileSize(FS_FILE* pFile);
// 1 when the next read would reach the end of the file, else 0.
[[nodiscard]] int LS_feof(FS_FILE* pFile);
// Closes the stream and asks for a deferred flush; the result of fclose.
int LS_fclose(FS_FILE* pFile);
// Asks for a deferred flush.
void LS_sync();
// Deletes the file and flushes at once; the result of the removal (0 or -1).
int FS_Remove(const char* pcPath);
// Flushes the file system at once (before a mount, after a removal).
void LS_vFlushNow();

// Replacing a stored file so that a power cut leaves the old or the new one
// whole: write the new file beside it, FS_bSyncFile it while still open, then
// FS_bReplaceFile. A rename alone may reach the disk before the data it
// names, and a folder not flushed may lose the rename.
// The file's data on the disk itself; FALSE when the flush fails.
[[nodiscard]] BOOLEAN FS_bSyncFile(int fd);
// The same for a stream: its buffer written out, then its data flushed.
[[nodiscard]] BOOLEAN FS_bSyncStream(FS_FILE* pFile);
// Renames pcNew over pcPath and flushes the folder that holds them; FALSE
// when the rename fails (both files stay as they were).
[[nodiscard]] BOOLEAN FS_bReplaceFile(const char* pcNew, const char* pcPath);
// Many files replaced as one step: every new file written and closed, then
// FS_bSyncFileSystem once for all their data, each renamed over its file,
// then FS_bSyncFolder once per folder for the renames.
// All data of the file system that holds pcPath on the disk.
[[nodiscard]] BOOLEAN FS_bSyncFileSystem(const char* pcPath);
// A folder's entries on the disk.
[[nodiscard]] BOOLEAN FS_bSyncFolder(const char* pcFolder);
// Test hook: the flush of one descriptor (default: fsync), file or folder.
void FS_vSetSyncFd(int (*pfSync)(int fd));
// Starts the "sync" thread once; later calls do nothing.
void LS_sync_vInit();

// One pass of the sync thread's work: when a flush was asked for, clears the
// request, flushes and returns TRUE. The thread calls it; tests step it.
BOOLEAN LS_sync_bService();

// Test hooks: the flush operation (default: sync()) and the thread's poll and
// pause intervals (default 1000 ms and 5000 ms). Set before LS_sync_vInit.
void LS_sync_vSetFlush(void (*pfFlush)());
void LS_sync_vSetIntervals(U32 u32PollMillis, U32 u32PauseMillis);
