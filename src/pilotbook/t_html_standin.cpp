// STAND-IN pilot-book viewer; see the header.
#include "pilotbook/t_html_standin.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "runtime/h_memory.h"

namespace {
std::mutex s_Lock;
T_HTML_STANDIN_LOAD s_sLoad{};

void vCopy(char* pDest, size_t nSize, const char* pcSource) {
  std::snprintf(pDest, nSize, "%s", pcSource != nullptr ? pcSource : "");
}
}  // namespace

char* T_HTML_psMakeURL(const char* pcScheme, const char* pcHost, HTML_DEVICE eDevice, const char* pcPath) {
  if (pcScheme == nullptr || pcPath == nullptr) return nullptr;
  const char* pcDevice = eDevice == HTML_DEVICE_MMC1 ? "mmc1" : "mmc0";
  const int n = std::snprintf(nullptr, 0, "%s://%s/%s/%s", pcScheme, pcHost != nullptr ? pcHost : "", pcDevice,
                              pcPath);
  if (n < 0) return nullptr;
  auto* pc = static_cast<char*>(H_MEMORY_pvMalloc(static_cast<U32>(n) + 1));
  if (pc == nullptr) return nullptr;
  std::snprintf(pc, static_cast<size_t>(n) + 1, "%s://%s/%s/%s", pcScheme, pcHost != nullptr ? pcHost : "",
                pcDevice, pcPath);
  std::lock_guard<std::mutex> guard(s_Lock);
  ++s_sLoad.u32Urls;
  return pc;
}

void T_HTML_vLoadURL(S32, const char* pcAddress, HTML_DEVICE eDevice, const char* pcTitle, S32) {
  std::lock_guard<std::mutex> guard(s_Lock);
  ++s_sLoad.u32Loads;
  vCopy(s_sLoad.acAddress, sizeof(s_sLoad.acAddress), pcAddress);
  s_sLoad.eDevice = eDevice;
  vCopy(s_sLoad.acTitle, sizeof(s_sLoad.acTitle), pcTitle);
}

void T_HTML_vDrawHtmlView(BITMAP*, WINDOW_SPECIFICATION*) {}

T_HTML_STANDIN_LOAD T_HTML_sStandInLastLoad() {
  std::lock_guard<std::mutex> guard(s_Lock);
  return s_sLoad;
}

void T_HTML_vStandInReset() {
  std::lock_guard<std::mutex> guard(s_Lock);
  s_sLoad = T_HTML_STANDIN_LOAD{};
}
