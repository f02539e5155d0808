// Card and flash file names: the directory of a storage device, a directory
// joined with a name, extensions, the file name of a path and the mount
// directory of a path. Every module that reads or writes card or flash files
// builds its paths here, so the host root (TOLVEX_HOST_ROOT) applies to all,
// and opens card files by name here, so none is read or written through a
// link or blocks its task.
#pragma once

#include <sys/types.h>

#include <cstddef>

#include "runtime/l_fs.h"
#include "runtime/l_types.h"

// Size of the blocks the two building functions return: at most 126 characters.
constexpr size_t U_FILE_NAME_SIZE = 127;

// Directory of a storage device, ending in "/", under the host root:
//   "mmc", N   -> /mnt/mmcN/ (card slot N)
//   "mvn", 0   -> /usr/tolvex/ (internal flash)
//   "mvn", N   -> /usr/tolvex/dataN/
//   T, N       -> /usr/tolvex/TN/
// A pool block the caller frees with H_MEMORY_vFree; null for a unit outside
// 0..9, a null token or a result longer than 126 characters.
[[nodiscard]] char* U_FILE_psCreateDeviceName(const char* pcDevice, U32 u32Unit);
// The directory followed by the name, in a pool block as above; null when
// either is null or the result would be longer than 126 characters.
[[nodiscard]] char* U_FILE_psComposeFileName(const char* pcDirectory, const char* pcName);
// Appends "." and the extension to the name held in nName bytes; leaves the
// name unchanged when the result would not fit.
void U_FILE_vAddExtension(char* pcName, const char* pcExtension, size_t nName);
// TRUE when the name ends in "." and the extension, in any case; FALSE for an
// empty extension or a name not longer than the extension.
[[nodiscard]] BOOLEAN U_FILE_bCheckExtension(const char* pcName, const char* pcExtension);
// Copies the part after the last "/" (the whole path without one) into
// pcDest of nDest bytes, cut to fit.
void U_FILE_vIsolateFileName(const char* pcPath, char* pcDest, size_t nDest);
// Cuts a path to its mount directory in place: /mnt/mmc1/RECORD/R00001 gives
// /mnt/mmc1, any other absolute path "/"; relative paths are left alone. A
// path under the host root keeps the root.
void U_FILE_vMarkDeviceName(char* pcPath);
// Cuts the extension off a path in place: at the last "." of its file name
// (the part after the last "/"); a path whose file name has no "." is kept.
void U_FILE_vCutExtension(char* pcPath);

// Opens a card file by name with open(2) flags (O_CLOEXEC is added): only a
// regular file, never through a symbolic link, and within a card's mount
// folder never out of it (a ".." or an absolute name below the mount is
// refused too). A FIFO or device is not waited for, a write never truncates
// or reaches a file that has another name as well. -1 with errno set
// otherwise (ELOOP a link, EXDEV out of the card, EINVAL not a regular
// file, EMLINK a file of several names opened for writing); refusals other
// than a missing file are logged.
[[nodiscard]] int U_FILE_nOpen(const char* pcPath, int nFlags, mode_t mode = 0666);
// The same as a stream, for the stdio modes "r", "w" and "a", each with an
// optional "+" and "b"; null with errno set when refused or for another mode.
[[nodiscard]] FS_FILE* U_FILE_pOpen(const char* pcPath, const char* pcMode);
