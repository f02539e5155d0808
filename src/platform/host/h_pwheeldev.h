// Host stand-in for the paddle-wheel pulse counter (/dev/pwheel0): a file
// under the host root holding the 32-bit counter, little-endian. Every read of
// 4 bytes returns the counter as it is now; tests rewrite the file.
#pragma once

#include <cstddef>

[[nodiscard]] int H_PWHEELDEV_nOpen(const char* pcBoardPath, int nFlags);
[[nodiscard]] long H_PWHEELDEV_nRead(int nFd, void* pvBuffer, size_t nLength);
int H_PWHEELDEV_nClose(int nFd);
