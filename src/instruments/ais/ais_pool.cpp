// The AIS target pool: 150 slots ordered by MMSI, no MMSI twice. Insertion
// and removal move whole slots (record, receive time, alarm flags and alarm
// text) so that a target keeps its alarm state wherever it lands. A new MMSI
// while every slot is taken is refused. Callers hold RES_AIS_DATA.
#include <cstring>

#include "instruments/ais/ais_manager.h"

namespace {

void vClearSlot(ais_DeviceInfo& s) {
  s = ais_DeviceInfo{};
  s.aisInfo.NavStatus = NAV_STATUS_NOT_DEFINED;
  s.aisInfo.PosAccuracy = LOWER_TEN_METERS;
}

// A slot moved to another index takes everything it holds with it.
void vMoveSlot(ais_DeviceInfo& d, const ais_DeviceInfo& s) {
  (void)ais_CopyTarget(&d.aisInfo, &s.aisInfo);
  d.ReceiveLastTime = s.ReceiveLastTime;
  d.bAisAlarmActive = s.bAisAlarmActive;
  d.bAisAlarmCleared = s.bAisAlarmCleared;
  std::memcpy(d.sAlarmString, s.sAlarmString, sizeof d.sAlarmString);
}

}  // namespace

U32 ais_InitStruct(AISPOOL* pPool) {
  for (ais_DeviceInfo& s : pPool->TargetStruct) vClearSlot(s);
  pPool->NumOfTargets = 0;
  return AIS_SUCCESS;
}

U32 ais_ResetABM(AISPOOL* pPool, U32*, U32*, char*) { return ais_InitStruct(pPool); }

U32 ais_InsertTarget(AISPOOL* pPool, const aisTargetINFO* pInfo, unsigned long ulReceiveTime) {
  if (pPool->NumOfTargets >= AIS_POOL_SIZE) return AIS_ERR_POOL_FULL;
  UINT k = 0;
  while (k < pPool->NumOfTargets && pPool->TargetStruct[k].aisInfo.MMSI < pInfo->MMSI) ++k;
  for (UINT i = pPool->NumOfTargets; i > k; --i) vMoveSlot(pPool->TargetStruct[i], pPool->TargetStruct[i - 1]);
  ais_DeviceInfo& s = pPool->TargetStruct[k];
  (void)ais_CopyTarget(&s.aisInfo, pInfo);
  s.ReceiveLastTime = static_cast<UT_TIMEOFS>(ulReceiveTime);
  s.bAisAlarmActive = FALSE;
  s.bAisAlarmCleared = FALSE;
  s.sAlarmString[0] = '\0';
  ++pPool->NumOfTargets;
  return AIS_SUCCESS;
}

void ais_RemoveTarget(AISPOOL* pPool, unsigned nIndex) {
  if (nIndex >= pPool->NumOfTargets) return;
  for (UINT i = nIndex; i + 1 < pPool->NumOfTargets; ++i) {
    vMoveSlot(pPool->TargetStruct[i], pPool->TargetStruct[i + 1]);
  }
  --pPool->NumOfTargets;
  vClearSlot(pPool->TargetStruct[pPool->NumOfTargets]);
}

U32 ais_CopyTarget(aisTargetINFO* pDst, const aisTargetINFO* pSrc) {
  if (!pSrc->validTarget) {
    pDst->validTarget = FALSE;
    return AIS_SUCCESS;
  }
  *pDst = *pSrc;  // texts are NUL-terminated within their arrays
  pDst->validTarget = TRUE;
  return AIS_SUCCESS;
}

U32 ais_CopyData(const AISPOOL* pSrc, AISPOOL* pDst) {
  *pDst = *pSrc;
  return AIS_SUCCESS;
}

unsigned char* ut_ltoa(long lValue, unsigned char* pBuffer, int nRadix) {
  if (nRadix != 2 && nRadix != 10 && nRadix != 16) return nullptr;
  unsigned long u = (lValue < 0 && nRadix == 10) ? 0ul - static_cast<unsigned long>(lValue)
                                                  : static_cast<unsigned long>(lValue);
  char acDigits[72];
  U32 n = 0;
  do {
    acDigits[n++] = "0123456789abcdef"[u % static_cast<unsigned long>(nRadix)];
    u /= static_cast<unsigned long>(nRadix);
  } while (u != 0);
  U32 k = 0;
  if (lValue < 0 && nRadix == 10) pBuffer[k++] = '-';
  while (n > 0) pBuffer[k++] = static_cast<unsigned char>(acDigits[--n]);
  pBuffer[k] = '\0';
  return pBuffer;
}

int ut_atoi(const unsigned char* p) { return ais_manager::AISManager::ut_atoi(reinterpret_cast<const char*>(p)); }
