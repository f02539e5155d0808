// Host root for fixed board paths. Every fixed path the unit names on the board
// (/mnt/mmc0, /dev/..., /sys/class/..., /tmp/up_fname.txt) is turned into a
// real path here, so a run on a PC and the tests can keep the whole board
// tree under one folder of their own.
//
// TOLVEX_HOST_ROOT unset or empty: paths are used as they stand. Set: the
// board path is appended to it ("/tmp/r" + "/dev/mmcblk0" = "/tmp/r/dev/mmcblk0").
// The variable is read on every call, so tests may set it at any time.
#pragma once

#include <cstddef>

// Writes the real path of the absolute board path pcBoardPath into pcOut
// (nOut bytes, always NUL-terminated when nOut > 0) and returns pcOut.
// Returns nullptr, with pcOut set to "" when nOut > 0, when an argument is
// null or the result does not fit. Thread-safe; no allocation.
[[nodiscard]] const char* H_HOSTPATH_pcResolve(const char* pcBoardPath, char* pcOut, size_t nOut);

// The host root in use: "" when TOLVEX_HOST_ROOT is unset or empty.
[[nodiscard]] const char* H_HOSTPATH_pcRoot();

// Creates the folders above a board path under the host root, where a board
// driver would provide them (the backlight's sysfs folder). Without a host
// root nothing is created. True when the folder exists afterwards.
[[nodiscard]] bool H_HOSTPATH_bMakeParentFolders(const char* pcBoardPath);
