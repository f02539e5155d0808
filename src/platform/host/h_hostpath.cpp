// Host root for fixed board paths: prefixes TOLVEX_HOST_ROOT to board paths.
// Called by every module that opens a fixed board path; keeps no state.
#include "h_hostpath.h"

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <system_error>

const char* H_HOSTPATH_pcRoot() {
  const char* pcRoot = std::getenv("TOLVEX_HOST_ROOT");
  return pcRoot == nullptr ? "" : pcRoot;
}

const char* H_HOSTPATH_pcResolve(const char* pcBoardPath, char* pcOut, size_t nOut) {
  if (pcOut == nullptr || nOut == 0) return nullptr;
  pcOut[0] = '\0';
  if (pcBoardPath == nullptr) return nullptr;
  const char* pcRoot = H_HOSTPATH_pcRoot();
  size_t nRoot = std::strlen(pcRoot);
  // A trailing slash on the root would double the board path's leading one.
  while (nRoot > 0 && pcRoot[nRoot - 1] == '/') --nRoot;
  const size_t nPath = std::strlen(pcBoardPath);
  if (nRoot + nPath + 1 > nOut) return nullptr;
  std::memcpy(pcOut, pcRoot, nRoot);
  std::memcpy(pcOut + nRoot, pcBoardPath, nPath);
  pcOut[nRoot + nPath] = '\0';
  return pcOut;
}

bool H_HOSTPATH_bMakeParentFolders(const char* pcBoardPath) {
  char acPath[512];
  if (H_HOSTPATH_pcResolve(pcBoardPath, acPath, sizeof acPath) == nullptr) return false;
  const std::filesystem::path parent = std::filesystem::path(acPath).parent_path();
  std::error_code ec;
  if (H_HOSTPATH_pcRoot()[0] != '\0') std::filesystem::create_directories(parent, ec);
  return std::filesystem::is_directory(parent, ec);
}
