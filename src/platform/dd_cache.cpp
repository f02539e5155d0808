// Cache and memory-map layers: Linux owns the caches and the translation
// tables, so only the uncached-area allocation does anything (heap memory).
#include <cstdlib>

#include "dd_board.h"

void DD_CACHE_vEnable() {}
void DD_CACHE_vDisable() {}
void DD_CACHE_vFlush() {}
void DD_CACHE_vSetNonCacheableArea0(U32, U32) {}
void DD_CACHE_vSetNonCacheableArea1(U32, U32) {}
void DD_CACHE_vResetNonCacheableArea0() {}
void DD_CACHE_vResetNonCacheableArea1() {}

void H_CACHE_vEnable() { DD_CACHE_vEnable(); }
void H_CACHE_vFlush() { DD_CACHE_vFlush(); }

void H_CACHE_vSetNonCacheableArea(CACHE_AREA eArea, U32 u32Address, U32 u32Size) {
  const U32 u32End = u32Address + u32Size - 1;
  if (eArea == SONAR_AREA) DD_CACHE_vSetNonCacheableArea0(u32Address, u32End);
  else if (eArea == ASSIGNABLE_AREA) DD_CACHE_vSetNonCacheableArea1(u32Address, u32End);
}

void H_CACHE_vReinstateCacheableArea(CACHE_AREA eArea) {
  if (eArea == SONAR_AREA) DD_CACHE_vResetNonCacheableArea0();
  else if (eArea == ASSIGNABLE_AREA) DD_CACHE_vResetNonCacheableArea1();
}

void H_MMU_vInit() {}
void H_MMU_vSetMTT() {}
void H_MMU_vDisableAll() {}

U32* H_MMU_pu32AllocateNonCachedArea(U32 u32Size) {
  // Large, once per process and never freed: the sonar sample buffer and the
  // provisioning copy buffer. Zeroed so that a short first read shows no junk.
  return static_cast<U32*>(std::calloc(u32Size, 1));
}
