// Paddle-wheel counter stand-in: the counter file is read from its start at
// every read, as the device returns its current count.
#include "h_pwheeldev.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

#include "h_hostpath.h"

int H_PWHEELDEV_nOpen(const char* pcBoardPath, int nFlags) {
  char acPath[256];
  if (H_HOSTPATH_pcResolve(pcBoardPath, acPath, sizeof acPath) == nullptr) {
    errno = ENAMETOOLONG;
    return -1;
  }
  int nFd;
  do {
    nFd = open(acPath, nFlags | O_CLOEXEC);
  } while (nFd < 0 && errno == EINTR);
  return nFd;
}

long H_PWHEELDEV_nRead(int nFd, void* pvBuffer, size_t nLength) {
  ssize_t n;
  do {
    n = pread(nFd, pvBuffer, nLength, 0);
  } while (n < 0 && errno == EINTR);
  return static_cast<long>(n);
}

int H_PWHEELDEV_nClose(int nFd) { return close(nFd); }
