// Map checksum check of the factory test. The command runs through the
// shell hook (which on a PC only logs it unless running is enabled); a list
// that checks out is remembered in SNMV, so a unit checks its charts once.
#include "platform/h_inlinetest.h"

#include <cstdio>
#include <cstring>

#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_runtime.h"
#include "platform/host/h_shell.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"

namespace {
constexpr size_t COMMAND_SIZE = 600;
}  // namespace

BOOLEAN H_INLINETEST_bShellQuote(const char* pcText, char* pcOut, size_t nOut) {
  if (pcOut == nullptr || nOut == 0) return FALSE;
  size_t n = 0;
  auto bPut = [&](const char* pc) {
    const size_t l = strlen(pc);
    if (n + l >= nOut) return false;
    memcpy(pcOut + n, pc, l);
    n += l;
    return true;
  };
  bool bFits = pcText != nullptr && bPut("'");
  for (const char* pc = pcText; bFits && *pc != '\0'; ++pc) {
    const char ac[2] = {*pc, '\0'};
    bFits = bPut(*pc == '\'' ? "'\\''" : ac);
  }
  bFits = bFits && bPut("'");
  pcOut[bFits ? n : 0] = '\0';
  return bFits ? TRUE : FALSE;
}

BOOLEAN H_INLINETEST_bVerifyMapChecksums(const char* pcChecksumFile) {
  BOOLEAN bVerified = FALSE;
  if (H_DATABASE_bFetchBoolean(KEY_SNMV, &bVerified) && bVerified) return TRUE;
  char acQuoted[COMMAND_SIZE - 16];
  if (!H_INLINETEST_bShellQuote(pcChecksumFile, acQuoted, sizeof acQuoted)) return FALSE;
  char acCommand[COMMAND_SIZE];
  (void)snprintf(acCommand, sizeof acCommand, "md5sum -c %s", acQuoted);
  const int nStatus = H_SHELL_nSystem(acCommand);
  if (nStatus != 0) {
    log_me("map checksums of %s do not match (status %d)", pcChecksumFile, nStatus);
    return FALSE;
  }
  (void)H_DATABASE_bUpdateEverythingBoolean(KEY_SNMV, TRUE, P_TESTMODE, D_UNKNOWN, nullptr, DB_NEVER_TIMES_OUT);
  (void)L_SEMA_Signal(SEMA_NVRAM_UPDATE);
  return TRUE;
}
