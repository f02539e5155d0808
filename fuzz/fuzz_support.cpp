// Shared helpers of the fuzz targets, and the reset of the unit as the fuzz
// targets see it: an input that makes the unit reset (a fatal error) is a
// fault, so the reset aborts with a report instead of ending quietly.
#include "fuzz_support.h"

#include <ftw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "platform/u_reset.h"

namespace {

std::string s_sDir;

int nRemoveOne(const char* pcPath, const struct stat*, int, struct FTW*) {
  (void)remove(pcPath);
  return 0;
}

void vRemoveTempDir() {
  if (!s_sDir.empty()) FUZZ_vRemoveTree(s_sDir);
}

}  // namespace

const std::string& FUZZ_sTempDir() {
  if (s_sDir.empty()) {
    const char* pcBase = getenv("TMPDIR");
    std::string sTemplate = std::string(pcBase != nullptr && *pcBase != '\0' ? pcBase : "/tmp") + "/tolvex_fuzz.XXXXXX";
    if (mkdtemp(sTemplate.data()) == nullptr) {
      perror("mkdtemp");
      abort();
    }
    s_sDir = sTemplate;
    atexit(vRemoveTempDir);
  }
  return s_sDir;
}

void FUZZ_vRemoveTree(const std::string& sPath) {
  (void)nftw(sPath.c_str(), nRemoveOne, 16, FTW_DEPTH | FTW_PHYS);
}

void FUZZ_vClearDir(const std::string& sDir) {
  FUZZ_vRemoveTree(sDir);
  (void)FUZZ_bMakeDirs(sDir);
}

bool FUZZ_bMakeDirs(const std::string& sDir) {
  for (size_t i = 1; i <= sDir.size(); ++i) {
    if (i < sDir.size() && sDir[i] != '/') continue;
    (void)mkdir(sDir.substr(0, i).c_str(), 0755);
  }
  struct stat st;
  return stat(sDir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

bool FUZZ_bWriteFile(const std::string& sPath, std::string_view bytes) {
  const size_t nSlash = sPath.rfind('/');
  if (nSlash != std::string::npos && nSlash > 0) (void)FUZZ_bMakeDirs(sPath.substr(0, nSlash));
  FILE* pf = fopen(sPath.c_str(), "wb");
  if (pf == nullptr) return false;
  const bool bOk = fwrite(bytes.data(), 1, bytes.size(), pf) == bytes.size();
  return fclose(pf) == 0 && bOk;
}

std::vector<std::string_view> FUZZ_vSplit(const uint8_t* pu8Data, size_t nSize, std::string_view sSeparator,
                                          size_t nParts) {
  std::string_view rest(reinterpret_cast<const char*>(pu8Data), nSize);
  std::vector<std::string_view> parts;
  while (parts.size() + 1 < nParts) {
    const size_t n = rest.find(sSeparator);
    if (n == std::string_view::npos) break;
    parts.push_back(rest.substr(0, n));
    rest.remove_prefix(n + sSeparator.size());
  }
  parts.push_back(rest);
  parts.resize(nParts);
  return parts;
}

void U_RESET_vReset(BOOLEAN, BOOLEAN) {
  fprintf(stderr, "fuzz: the unit reset (a fatal error) on this input\n");
  abort();
}
