// STAND-IN chart point information; see the header.
#include "chart/t_chart_pointinfo_standin.h"

#include <cstring>
#include <mutex>

namespace {

constexpr U32 MAX_PORTS = 8;

std::mutex s_Lock;
T_NAV_INFO_STANDIN_PORT s_aPorts[MAX_PORTS]{};
U32 s_u32Ports = 0;
void (*s_pfHook)(POINT) = nullptr;
BOOLEAN s_bGraphResult = TRUE;
T_NAV_INFO_STANDIN_CALLS s_sCalls{};

void vCopy(char* pDest, int nSize, const char* pcSource) {
  if (pDest == nullptr || nSize <= 0) return;
  std::strncpy(pDest, pcSource != nullptr ? pcSource : "", static_cast<size_t>(nSize) - 1);
  pDest[nSize - 1] = '\0';
}

const T_NAV_INFO_STANDIN_PORT* pFind(int nCode) {
  for (U32 i = 0; i < s_u32Ports; ++i) {
    if (s_aPorts[i].nCode == nCode) return &s_aPorts[i];
  }
  return nullptr;
}

}  // namespace

void T_NAV_INFO_vAddChartInfo(POINT ptMM) {
  void (*pfHook)(POINT) = nullptr;
  {
    std::lock_guard<std::mutex> guard(s_Lock);
    ++s_sCalls.u32ChartInfo;
    s_sCalls.ptLastChartInfo = ptMM;
    pfHook = s_pfHook;
  }
  if (pfHook != nullptr) pfHook(ptMM);
}

BOOLEAN T_NAV_INFO_bDrawGraph() {
  std::lock_guard<std::mutex> guard(s_Lock);
  ++s_sCalls.u32DrawGraph;
  return s_bGraphResult;
}

void T_NAV_INFO_vRedrawGraph() {
  std::lock_guard<std::mutex> guard(s_Lock);
  ++s_sCalls.u32RedrawGraph;
}

BOOLEAN T_NAV_INFO_bGetPortAtCursor(POINT* pptCursor, POINT* pptPort, int* pPortCode) {
  if (pptCursor == nullptr) return FALSE;
  std::lock_guard<std::mutex> guard(s_Lock);
  for (U32 i = 0; i < s_u32Ports; ++i) {
    if (s_aPorts[i].pt.x != pptCursor->x || s_aPorts[i].pt.y != pptCursor->y) continue;
    if (pptPort != nullptr) *pptPort = s_aPorts[i].pt;
    if (pPortCode != nullptr) *pPortCode = s_aPorts[i].nCode;
    return TRUE;
  }
  return FALSE;
}

BOOLEAN T_NAV_INFO_bStandInPortFile(int nPortCode, char* pFile, int nFileSize, char* pName, int nNameSize,
                                    int* pChartId) {
  std::lock_guard<std::mutex> guard(s_Lock);
  const T_NAV_INFO_STANDIN_PORT* p = pFind(nPortCode);
  if (p == nullptr || p->pcPilotFile == nullptr) return FALSE;
  vCopy(pFile, nFileSize, p->pcPilotFile);
  vCopy(pName, nNameSize, p->pcName);
  if (pChartId != nullptr) *pChartId = p->nChartId;
  return TRUE;
}

BOOLEAN T_NAV_INFO_bStandInPortPhoto(int nPortCode, U32* pu32PhotoId, int* pPhotoChartId) {
  std::lock_guard<std::mutex> guard(s_Lock);
  const T_NAV_INFO_STANDIN_PORT* p = pFind(nPortCode);
  if (p == nullptr || p->u32PhotoId == 0) return FALSE;
  if (pu32PhotoId != nullptr) *pu32PhotoId = p->u32PhotoId;
  if (pPhotoChartId != nullptr) *pPhotoChartId = p->nPhotoChartId;
  return TRUE;
}

void T_NAV_INFO_vStandInSetPorts(const T_NAV_INFO_STANDIN_PORT* pPorts, U32 u32Count) {
  std::lock_guard<std::mutex> guard(s_Lock);
  s_u32Ports = 0;
  for (U32 i = 0; i < u32Count && i < MAX_PORTS; ++i) s_aPorts[s_u32Ports++] = pPorts[i];
}

void T_NAV_INFO_vStandInSetChartInfoHook(void (*pfHook)(POINT ptMM)) {
  std::lock_guard<std::mutex> guard(s_Lock);
  s_pfHook = pfHook;
}

void T_NAV_INFO_vStandInSetGraphResult(BOOLEAN bDrawn) {
  std::lock_guard<std::mutex> guard(s_Lock);
  s_bGraphResult = bDrawn;
}

T_NAV_INFO_STANDIN_CALLS T_NAV_INFO_sStandInCalls() {
  std::lock_guard<std::mutex> guard(s_Lock);
  return s_sCalls;
}

void T_NAV_INFO_vStandInReset() {
  std::lock_guard<std::mutex> guard(s_Lock);
  s_u32Ports = 0;
  s_pfHook = nullptr;
  s_bGraphResult = TRUE;
  s_sCalls = T_NAV_INFO_STANDIN_CALLS{};
}
