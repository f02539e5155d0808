// STAND-IN port-services tables; see the header.
#include "chartinfo/bp_table_standin.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdio>
#include <cstring>

#include "chart/u_chart_cache.h"
#include "runtime/l_testreset.h"

namespace {
std::atomic<U32> s_u32Missing{0};
std::atomic<BOOLEAN> s_bFilterFails{FALSE};

void vTestReset() {
  s_u32Missing = 0;
  s_bFilterFails = FALSE;
}
TEST_RESET(TEST_RESET_UI, vTestReset);

// The site of a code, or null outside 1 .. the site count. A table of a
// chart file reads the file as the database reads a site's header, so a
// read that cannot be served unwinds to the caller's jump buffer.
const BP_STANDIN_SITE* pSite(const BPTABLE* pTable, S32 nCode) {
  if (pTable->pStandinSites == nullptr || nCode < 1 || static_cast<U32>(nCode) > pTable->SiteDataTab.nrecords) {
    return nullptr;
  }
  if (pTable->s32ChartId >= 0) {
    CHART_CONTEXT c{pTable->s32ChartId, pTable->u32TableAddress};
    (void)ch_GetChUDblWord(&c);
  }
  return &pTable->pStandinSites[nCode - 1];
}

bool bPasses(const BPTABLE* pTable, SITE_QUALIFIER e) { return pTable->SiteQual == GENERIC_SITE || pTable->SiteQual == e; }
}  // namespace

void bp_ResetBPTable(BPTABLE* pTable) {
  *pTable = BPTABLE{};
  pTable->s32ChartId = -1;
  pTable->SiteQual = VOID_QUALIFIER;
  pTable->SiteType = ALL_SITES;
}

void bp_SetBluePagesStatus(BPTABLE* pTable, U32 u32Status, U32 u32Address) {
  pTable->u32Status = u32Status;
  pTable->u32Address = u32Address;
}

ERRORCODE bp_ReadBPTableAddr(BPTABLE* pTable, S32 s32ChartId) {
  CHART_CONTEXT c{s32ChartId, pTable->u32Address};
  pTable->s32ChartId = s32ChartId;
  pTable->u32TableAddress = ch_GetChUDblWord(&c);
  // A loaded table passes ports until its filters are set.
  pTable->SiteQual = PORT;
  pTable->SiteType = ALL_SITES;
  return NV_OK;
}

ERRORCODE bp_SetLanguage(BPTABLE* pTable, U32 u32Language) {
  if (u32Language >= 32 || ((s_u32Missing >> u32Language) & 1u) != 0) return BP_ERR_NO_LANGUAGE;
  pTable->u32Language = u32Language;
  return NV_OK;
}

ERRORCODE bp_SetSiteFilters(BPTABLE* pTable, SITE_QUALIFIER eQualifier, SITE_TYPE eType, void*) {
  if (s_bFilterFails || pTable->pStandinSites == nullptr) return BP_ERR_NOT_LOADED;
  pTable->SiteQual = eQualifier;
  pTable->SiteType = eType;
  return NV_OK;
}

ERRORCODE bp_GetSiteQualifier(BPTABLE* pTable, S32 nCode, SITE_QUALIFIER* peQualifier) {
  const BP_STANDIN_SITE* p = pSite(pTable, nCode);
  if (p == nullptr || p->bUnreadable) return BP_ERR_BAD_CODE;
  *peQualifier = p->eQualifier;
  return bPasses(pTable, p->eQualifier) ? NV_OK : BP_WARN_FILTERED;
}

ERRORCODE bp_GetPortCoord(BPTABLE* pTable, S32 nCode, POINT* pptMM) {
  const BP_STANDIN_SITE* p = pSite(pTable, nCode);
  if (p == nullptr) return BP_ERR_BAD_CODE;
  *pptMM = p->ptMM;
  return bPasses(pTable, p->eQualifier) ? NV_OK : BP_WARN_FILTERED;
}

ERRORCODE bp_GetClosestPortCodes(BPTABLE* pTable, S32 x, S32 y, BP_PORTCODES* pCodes, S32 nMax) {
  pCodes->nCount = 0;
  if (pTable->pStandinSites == nullptr) return BP_ERR_NOT_LOADED;
  nMax = std::clamp<S32>(nMax, 0, BP_MAX_CODES);
  std::array<double, BP_MAX_CODES> adDist{};
  for (U32 u = 1; u <= pTable->SiteDataTab.nrecords; ++u) {
    const BP_STANDIN_SITE* p = pSite(pTable, static_cast<S32>(u));
    if (!bPasses(pTable, p->eQualifier)) continue;
    const double dx = static_cast<double>(p->ptMM.x) - x, dy = static_cast<double>(p->ptMM.y) - y;
    const double d = dx * dx + dy * dy;
    // Insertion into the nearest-first list; equal distances keep site order.
    S32 i = pCodes->nCount;
    while (i > 0 && adDist[static_cast<size_t>(i - 1)] > d) --i;
    if (i >= nMax) continue;
    const S32 nLast = std::min(pCodes->nCount, nMax - 1);
    for (S32 j = nLast; j > i; --j) {
      pCodes->anCodes[j] = pCodes->anCodes[j - 1];
      adDist[static_cast<size_t>(j)] = adDist[static_cast<size_t>(j - 1)];
    }
    pCodes->anCodes[i] = static_cast<S32>(u);
    adDist[static_cast<size_t>(i)] = d;
    pCodes->nCount = std::min(pCodes->nCount + 1, nMax);
  }
  return NV_OK;
}

ERRORCODE bp_GetPortName(BPTABLE* pTable, S32 nCode, char* pcBuffer, S32 nLength) {
  const BP_STANDIN_SITE* p = pSite(pTable, nCode);
  if (p == nullptr || p->bUnreadable || nLength <= 0) return BP_ERR_BAD_CODE;
  std::snprintf(pcBuffer, static_cast<size_t>(nLength), "%s", p->pcName != nullptr ? p->pcName : "");
  return NV_OK;
}

ERRORCODE bp_GetOtherDataByName(BPTABLE* pTable, S32 nCode, const char* pcName, char* pcOut, S32 nLength) {
  const BP_STANDIN_SITE* p = pSite(pTable, nCode);
  if (p == nullptr || nLength <= 0) return BP_ERR_BAD_CODE;
  if (std::strcmp(pcName, "Tel.") != 0 || p->pcTelephone == nullptr) return BP_ERR_NO_DATA;
  std::snprintf(pcOut, static_cast<size_t>(nLength), "%s", p->pcTelephone);
  return NV_OK;
}

ERRORCODE bp_GetPortBPServices(BPTABLE* pTable, S32 nCode, BP_SERVICE_TREE* pTree, S32 nMax) {
  pTree->nNodes = 0;
  const BP_STANDIN_SITE* p = pSite(pTable, nCode);
  if (p == nullptr) return BP_ERR_BAD_CODE;
  nMax = std::clamp<S32>(nMax, 0, BP_MAX_SERVICES);
  for (const BP_STANDIN_SERVICE& s : p->services) {
    if (pTree->nNodes >= nMax) break;
    pTree->anService[pTree->nNodes] = s.nService;
    pTree->anParent[pTree->nNodes] = s.nParent;
    ++pTree->nNodes;
  }
  return NV_OK;
}

ERRORCODE bp_GetPortPrincipalServices(const BP_SERVICE_TREE* pTree, BP_SERVICES* pOut, S32 nMax) {
  return bp_GetPortSubServices(pTree, 0, pOut, nMax);
}

ERRORCODE bp_GetPortSubServices(const BP_SERVICE_TREE* pTree, S32 nService, BP_SERVICES* pOut, S32 nMax) {
  pOut->nCount = 0;
  nMax = std::clamp<S32>(nMax, 0, BP_MAX_SERVICES);
  for (S32 i = 0; i < pTree->nNodes && pOut->nCount < nMax; ++i) {
    if (pTree->anParent[i] == nService) pOut->anService[pOut->nCount++] = pTree->anService[i];
  }
  return NV_OK;
}

ERRORCODE bp_GetToken(BPTABLE* pTable, S32 nService, char* pcBuffer, S32 nLength) {
  if (nLength <= 0) return BP_ERR_BAD_CODE;
  for (U32 u = 1; u <= pTable->SiteDataTab.nrecords; ++u) {
    for (const BP_STANDIN_SERVICE& s : pSite(pTable, static_cast<S32>(u))->services) {
      if (s.nService != nService) continue;
      if (s.pcText == nullptr) return BP_WARN_NO_TEXT;
      std::snprintf(pcBuffer, static_cast<size_t>(nLength), "%s", s.pcText);
      return NV_OK;
    }
  }
  return BP_WARN_NO_TEXT;
}

ERRORCODE bp_GetExternFileName(BPTABLE* pTable, S32 nCode, U32 u32Kind, char* pcBuffer, S32 nLength) {
  const BP_STANDIN_SITE* p = pSite(pTable, nCode);
  if (p == nullptr || pcBuffer == nullptr || nLength <= 0) return BP_ERR_BAD_CODE;
  if (u32Kind != BP_EXTERN_PILOT_BOOK || p->pcPilotFile == nullptr) return BP_ERR_NO_DATA;
  std::snprintf(pcBuffer, static_cast<size_t>(nLength), "%s", p->pcPilotFile);
  return NV_OK;
}
ERRORCODE bp_GetXF2ServiceData(BPTABLE* pTable, S32 nCode, U32* pu32ObjectId, S32* ps32PhotoChartId) {
  const BP_STANDIN_SITE* p = pSite(pTable, nCode);
  if (p == nullptr) return BP_ERR_BAD_CODE;
  if (p->u32PhotoId == 0) return BP_ERR_NO_DATA;
  if (pu32ObjectId != nullptr) *pu32ObjectId = p->u32PhotoId;
  if (ps32PhotoChartId != nullptr) *ps32PhotoChartId = p->s32PhotoChartId;
  return NV_OK;
}

void BP_STANDIN_vSetMissingLanguages(U32 u32Mask) { s_u32Missing = u32Mask; }

void BP_STANDIN_vSetSites(BPTABLE* pTable, std::span<const BP_STANDIN_SITE> sites) {
  pTable->pStandinSites = sites.empty() ? nullptr : sites.data();
  pTable->SiteDataTab.nrecords = static_cast<U32>(sites.size());
}

void BP_STANDIN_vSetFilterFails(BOOLEAN bFails) { s_bFilterFails = bFails; }
