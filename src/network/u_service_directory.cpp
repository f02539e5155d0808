// Service directories in the block pools; the global one behind its mutex.
#include "network/u_service_directory.h"

#include <cstdarg>
#include <cstring>

#include "generated/g_mutexes.h"
#include "runtime/h_memory.h"
#include "runtime/l_log.h"
#include "runtime/l_mutex.h"
#include "runtime/l_testreset.h"

namespace {

ServiceDirectoryType* s_pGlobalServiceDirectory = nullptr;

char* pcCopy(const char* pc) {
  const size_t n = strlen(pc);
  auto* p = static_cast<char*>(H_MEMORY_pvMalloc(static_cast<U32>(n + 1)));
  memcpy(p, pc, n + 1);
  return p;
}

// A new directory with copies of the items that pass.
template <typename F>
ServiceDirectoryType* pCopyWhere(const ServiceDirectoryType* p, F fPass) {
  ServiceDirectoryType* pNew = U_SERVICE_DIRECTORY_pNew();
  if (pNew == nullptr) return nullptr;
  for (U32 i = 0; i < p->u32Used; ++i) {
    if (fPass(p->pValueArray[i])) (void)U_SERVICE_DIRECTORY_bAddElement(pNew, pcCopy(p->pValueArray[i]));
  }
  return pNew;
}

void vResetGlobal() {
  U_SERVICE_DIRECTORY_vFree(s_pGlobalServiceDirectory);
  s_pGlobalServiceDirectory = nullptr;
}
TEST_RESET(TEST_RESET_LINKS, vResetGlobal);

}  // namespace

ServiceDirectoryType* U_SERVICE_DIRECTORY_pNew() {
  auto* p = static_cast<ServiceDirectoryType*>(H_MEMORY_pvMallocNoWait(sizeof(ServiceDirectoryType)));
  if (p != nullptr) *p = {0, 0, nullptr};
  return p;
}

BOOLEAN U_SERVICE_DIRECTORY_bAddElement(ServiceDirectoryType* p, char* pcElement) {
  if (p == nullptr || pcElement == nullptr) return FALSE;
  if (p->u32Used == p->u32Allocated) {
    const U32 u32New = p->u32Allocated + SERVICE_DIRECTORY_GROW;
    p->pValueArray = static_cast<char**>(H_MEMORY_pvRealloc(p->pValueArray, u32New * sizeof(char*)));
    p->u32Allocated = u32New;
  }
  p->pValueArray[p->u32Used++] = pcElement;
  return TRUE;
}

BOOLEAN U_SERVICE_DIRECTORY_bRemoveElement(ServiceDirectoryType*, const char*) { return FALSE; }

U32 U_SERVICE_DIRECTORY_u32GetNumberOfItems(const ServiceDirectoryType* p) { return p != nullptr ? p->u32Used : 0; }

const char* U_SERVICE_DIRECTORY_u32GetItem(const ServiceDirectoryType* p, U32 u32Index) {
  return p != nullptr && u32Index < p->u32Used ? p->pValueArray[u32Index] : nullptr;
}

BOOLEAN U_SERVICE_DIRECTORY_pcContainsItem(const ServiceDirectoryType* p, const char* pcItem) {
  if (p == nullptr || pcItem == nullptr) return FALSE;
  for (U32 i = 0; i < p->u32Used; ++i) {
    if (strcmp(p->pValueArray[i], pcItem) == 0) return TRUE;
  }
  return FALSE;
}

void U_SERVICE_DIRECTORY_vFree(ServiceDirectoryType* p) {
  if (p == nullptr) return;
  for (U32 i = 0; i < p->u32Used; ++i) H_MEMORY_vFree(p->pValueArray[i]);
  if (p->pValueArray != nullptr) H_MEMORY_vFree(p->pValueArray);
  H_MEMORY_vFree(p);
}

void U_SERVICE_DIRECTORY_vPrint(const ServiceDirectoryType* p) {
  if (p == nullptr) return;
  if (p->pValueArray == nullptr) {
    log_me("pRealDirectory is EMPTY!\n");
    return;
  }
  for (U32 i = 0; i < p->u32Used; ++i)
    log_me("pRealDirectory->pValueArray[%d] = %s\n", static_cast<int>(i), p->pValueArray[i]);
}

ServiceDirectoryType* U_SERVICE_DIRECTORY_pcFindElementsMatchingAttribute(const ServiceDirectoryType* p,
                                                                          const char* pcMatch) {
  if (p == nullptr || pcMatch == nullptr) return nullptr;
  ServiceDirectoryType* pNew = pCopyWhere(p, [pcMatch](const char* pc) { return strstr(pc, pcMatch) != nullptr; });
  if (pNew != nullptr && pNew->u32Used == 0) {
    U_SERVICE_DIRECTORY_vFree(pNew);
    pNew = nullptr;
  }
  return pNew;
}

ServiceDirectoryType* U_SERVICE_DIRECTORY_pcFindElementsMatchingAttributes(const ServiceDirectoryType* p,
                                                                           const char* pcAttribute, ...) {
  if (p == nullptr || pcAttribute == nullptr) return nullptr;
  va_list ap;
  va_start(ap, pcAttribute);
  // Each text narrows the previous result, which goes once its successor exists.
  ServiceDirectoryType* pResult = U_SERVICE_DIRECTORY_pcFindElementsMatchingAttribute(p, pcAttribute);
  for (const char* pc = va_arg(ap, const char*); pc != nullptr && pResult != nullptr; pc = va_arg(ap, const char*)) {
    ServiceDirectoryType* pNext = U_SERVICE_DIRECTORY_pcFindElementsMatchingAttribute(pResult, pc);
    U_SERVICE_DIRECTORY_vFree(pResult);
    pResult = pNext;
  }
  va_end(ap);
  return pResult;
}

ServiceDirectoryType* U_SERVICE_DIRECTORY_pcSetDifference(const ServiceDirectoryType* pA,
                                                          const ServiceDirectoryType* pB) {
  if (pA == nullptr || pB == nullptr) return nullptr;
  return pCopyWhere(pA, [pB](const char* pc) { return !U_SERVICE_DIRECTORY_pcContainsItem(pB, pc); });
}

ServiceDirectoryType* U_SERVICE_DIRECTORY_pObtainGobalServiceDirectory() {
  (void)L_MUTEX_LockWait(RES_GLOBAL_SERVICE_DIRECTORY);
  if (s_pGlobalServiceDirectory == nullptr) {
    (void)L_MUTEX_Unlock(RES_GLOBAL_SERVICE_DIRECTORY);
    return nullptr;
  }
  return s_pGlobalServiceDirectory;
}

void U_SERVICE_DIRECTORY_vReleaseGobalServiceDirectory(ServiceDirectoryType* pDirectory) {
  if (pDirectory != nullptr) (void)L_MUTEX_Unlock(RES_GLOBAL_SERVICE_DIRECTORY);
}

BOOLEAN U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(ServiceDirectoryType* pDirectory) {
  (void)L_MUTEX_LockWait(RES_GLOBAL_SERVICE_DIRECTORY);
  U_SERVICE_DIRECTORY_vFree(s_pGlobalServiceDirectory);
  s_pGlobalServiceDirectory = pDirectory;
  (void)L_MUTEX_Unlock(RES_GLOBAL_SERVICE_DIRECTORY);
  return TRUE;
}
