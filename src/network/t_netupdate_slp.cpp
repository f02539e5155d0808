// The update task's announcements and searches, straight over the service
// location calls (the unit's services go through the SERVICE_ wrapper; the
// update URLs carry no class, instance or attributes of their own).
#include "network/t_netupdate_slp.h"

#include "network/service.h"

namespace {

void vStoreError(SLPHandle, SLPError e, void* pv) { *static_cast<SLPError*>(pv) = e; }

struct FIND_COOKIE {
  NETUPDATE_SLP_FOUND pfnFound;
  void* pvCookie;
};

SLPBoolean bFound(SLPHandle, const char* pcUrl, unsigned short, SLPError e, void* pv) {
  const auto* p = static_cast<const FIND_COOKIE*>(pv);
  if (e != SLP_OK || pcUrl == nullptr) return SLP_FALSE;
  return p->pfnFound(pcUrl, p->pvCookie) ? SLP_TRUE : SLP_FALSE;
}

}  // namespace

BOOLEAN T_NETUPDATE_SLP_bRegister(const char* pcUrl, U16 u16LifetimeSeconds) {
  if (pcUrl == nullptr) return FALSE;
  const SERVICE_HANDLE h = SERVICE_hOpenServiceHandle();
  if (h == nullptr) return FALSE;
  SLPError eReport = SLP_INTERNAL_SYSTEM_ERROR;
  const SLPError e = SLPReg(h, pcUrl, u16LifetimeSeconds, "", "", SLP_TRUE, vStoreError, &eReport);
  SERVICE_vCloseServiceHandle(h);
  return e == SLP_OK && eReport == SLP_OK ? TRUE : FALSE;
}

BOOLEAN T_NETUPDATE_SLP_bDeregister(const char* pcUrl) {
  if (pcUrl == nullptr) return FALSE;
  const SERVICE_HANDLE h = SERVICE_hOpenServiceHandle();
  if (h == nullptr) return FALSE;
  SLPError eReport = SLP_INTERNAL_SYSTEM_ERROR;
  const SLPError e = SLPDereg(h, pcUrl, vStoreError, &eReport);
  SERVICE_vCloseServiceHandle(h);
  return e == SLP_OK && eReport == SLP_OK ? TRUE : FALSE;
}

BOOLEAN T_NETUPDATE_SLP_bFind(const char* pcType, NETUPDATE_SLP_FOUND pfnFound, void* pvCookie) {
  if (pcType == nullptr || pfnFound == nullptr) return FALSE;
  const SERVICE_HANDLE h = SERVICE_hOpenServiceHandle();
  if (h == nullptr) return FALSE;
  FIND_COOKIE cookie{pfnFound, pvCookie};
  const SLPError e = SLPFindSrvs(h, pcType, "", "", bFound, &cookie);
  SERVICE_vCloseServiceHandle(h);
  return e == SLP_OK ? TRUE : FALSE;
}
