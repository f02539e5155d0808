// STAND-IN port-services tables; see the header.
#include "chartinfo/bp_table_standin.h"

#include <atomic>

#include "chart/u_chart_cache.h"
#include "runtime/l_testreset.h"

namespace {
std::atomic<U32> s_u32Missing{0};

void vTestReset() { s_u32Missing = 0; }
TEST_RESET(TEST_RESET_UI, vTestReset);
}  // namespace

void bp_ResetBPTable(BPTABLE* pTable) { *pTable = BPTABLE{-1, 0, 0, 0, 0}; }

void bp_SetBluePagesStatus(BPTABLE* pTable, U32 u32Status, U32 u32Address) {
  pTable->u32Status = u32Status;
  pTable->u32Address = u32Address;
}

ERRORCODE bp_ReadBPTableAddr(BPTABLE* pTable, S32 s32ChartId) {
  CHART_CONTEXT c{s32ChartId, pTable->u32Address};
  pTable->s32ChartId = s32ChartId;
  pTable->u32TableAddress = ch_GetChUDblWord(&c);
  return NV_OK;
}

ERRORCODE bp_SetLanguage(BPTABLE* pTable, U32 u32Language) {
  if (u32Language >= 32 || ((s_u32Missing >> u32Language) & 1u) != 0) return BP_ERR_NO_LANGUAGE;
  pTable->u32Language = u32Language;
  return NV_OK;
}

void BP_STANDIN_vSetMissingLanguages(U32 u32Mask) { s_u32Missing = u32Mask; }
