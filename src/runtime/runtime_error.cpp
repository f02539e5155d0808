// FATAL.LOG is only ever appended to: each fatal error adds two lines.
#include "runtime_error.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <ctime>

#include "l_log.h"
#include "l_utils.h"
#include "platform/u_reset.h"

void ERROR_error(const char* pFilename, U32 u32Line, const char* pcDescription) {
  const time_t tNow = time(nullptr);
  char acPath[128];
  snprintf(acPath, sizeof acPath, "%s/FATAL.LOG", L_UTILS_cpGetPathnamePtr());
  char acLine[128];
  const int nLine =
      snprintf(acLine, sizeof acLine, "error: %s in %s at %d%c", pcDescription, pFilename, static_cast<int>(u32Line), '\n');
  // A line cut to the buffer keeps its line feed, so the next error in the
  // file still starts on a line of its own.
  if (nLine >= static_cast<int>(sizeof acLine)) acLine[sizeof acLine - 2] = '\n';
  const int fd = open(acPath, O_WRONLY | O_APPEND | O_CREAT, 0644);
  if (fd < 0) {
    const int nErr = errno;
    log_me(" Error opening %s, Result = %d, error %d, %s", acPath, fd, nErr, strerror(nErr));
  } else {
    char acTime[32];
    ctime_r(&tNow, acTime);
    char acBoth[160];
    const int n = snprintf(acBoth, sizeof acBoth, "%s%s", acTime, acLine);
    // One write keeps the two lines of one error together.
    if (write(fd, acBoth, static_cast<size_t>(n < static_cast<int>(sizeof acBoth) ? n : sizeof acBoth - 1)) < 0) {
      log_me(" Error writing %s, error %d", acPath, errno);
    }
    close(fd);
  }
  acLine[strcspn(acLine, "\n")] = '\0';
  log_me("%s", acLine);
}

void __rt_raise() {
  ERROR_error(__FILE__, __LINE__, "rt_raise");
  U_RESET_vReset();
}
