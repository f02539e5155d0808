// Record pointer operations and the chain walk.
#include "chartlib/ch2_utils.h"

namespace {

// Tells whether a chain walk comes back to a link target it has passed
// (Brent's cycle test): the walk from a given address is always the same, so
// a target seen again means the chain loops. Found within about three turns
// of the loop, whatever the file's size.
struct LINK_GUARD {
  UINT32 u32Saved = CH2_CHAIN_END;
  UINT32 u32Power = 1;
  UINT32 u32Steps = 0;
};

bool bLoops(LINK_GUARD* pGuard, UINT32 u32Target) {
  if (u32Target == pGuard->u32Saved) return true;
  if (++pGuard->u32Steps == pGuard->u32Power) {
    pGuard->u32Saved = u32Target;
    pGuard->u32Power *= 2;
    pGuard->u32Steps = 0;
  }
  return false;
}

}  // namespace

CHARTCONTEXT2* SetRecordContext(RECORDCONTEXT2* ctx, SINT chartId, UINT32 address) {
  ctx->sChartContext.ChartId = chartId;
  ctx->sChartContext.Address = address;
  ctx->sChartContext.ReadingType = 0;
  return &ctx->sChartContext;
}

CHARTCONTEXT2* SetRecordPointer(RECORDCONTEXT2* ctx, UINT32 address) {
  ctx->sChartContext.Address = address;
  return &ctx->sChartContext;
}

CHARTCONTEXT2* SetRecordReadingType(RECORDCONTEXT2* ctx, SINT type) {
  ctx->sChartContext.ReadingType = type;
  return &ctx->sChartContext;
}

void MoveRecordPointer(RECORDCONTEXT2* ctx, SINT n) { ctx->sChartContext.Address += static_cast<UINT32>(n); }
void NextRecord(RECORDCONTEXT2* ctx) { ctx->sChartContext.Address = ctx->ulNextRecordAddress; }
void ResetRecordPointer(RECORDCONTEXT2* ctx) { ctx->sChartContext.Address = 0; }
SINT IsEndOfRecord(const RECORDCONTEXT2* ctx) { return ctx->sChartContext.Address >= ctx->ulNextRecordAddress ? 1 : 0; }
SINT NotEndOfRecord(const RECORDCONTEXT2* ctx) { return IsEndOfRecord(ctx) != 0 ? 0 : 1; }
SINT IsRecordValid(const RECORDCONTEXT2* ctx) { return (ctx->usRecordType & CH2_HEAD_VALID) != 0 ? 1 : 0; }
SINT IsRecordDeleted(const RECORDCONTEXT2* ctx) { return IsRecordValid(ctx) != 0 ? 0 : 1; }

UINT16 SkipBlockWithinRecord(RECORDCONTEXT2* ctx) {
  const UINT16 n = static_cast<UINT16>(ch2_ReadWord(&ctx->sChartContext));
  ctx->sChartContext.Address += n;
  return n;
}

UINT32 ReadLengthWithinRecord(CHARTCONTEXT2* c, UCHAR width) {
  switch (width) {
    case 1:
      return CH2_u32ReadByte(c);
    case 2:
      return CH2_u32ReadWord(c);
    default:
      return ch2_ReadLong(c);
  }
}

UINT32 SkipWithinFile(const CHARTCONTEXT2* c, U64 n) {
  if (n == 0) return c->Address;
  const U64 last = static_cast<U64>(c->Address) + n - 1;
  CHARTCONTEXT2 probe{c->ChartId, last > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<UINT32>(last), c->ReadingType};
  (void)ch2_ReadByte(&probe);
  return CH2_u32Advance(c->Address, n);
}

SINT GetRecordTypeAndLength(RECORDCONTEXT2* ctx) {
  CHARTCONTEXT2* pc = &ctx->sChartContext;
  const UINT16 head = static_cast<UINT16>(ch2_ReadWord(pc));
  UINT32 length = 0;
  UCHAR width = 4;
  switch ((head & CH2_HEAD_WIDTH_MASK) >> 6) {
    case 0:
      width = 1;
      length = static_cast<UINT32>(ch2_ReadByte(pc));
      break;
    case 1:
      width = 2;
      length = static_cast<UINT32>(ch2_ReadWord(pc));
      break;
    default:
      length = ch2_ReadLong(pc);
      break;
  }
  ctx->usRecordType = head;
  ctx->ucNoOfBytesForLengthsWithinRecord = width;
  ctx->ulRecordLength = length;
  ctx->ulRecordAddress = pc->Address;
  ctx->ulNextRecordAddress = pc->Address + length < pc->Address ? CH2_CHAIN_END : pc->Address + length;
  return head & CH2_HEAD_TYPE_MASK;
}

SINT GetNextRecordTypeAndLength(RECORDCONTEXT2* ctx) {
  NextRecord(ctx);
  return GetRecordTypeAndLength(ctx);
}

SINT FindRecord(RECORDCONTEXT2* ctx, SINT type) {
  LINK_GUARD guard;
  for (;;) {
    const SINT found = GetRecordTypeAndLength(ctx);
    if (found == type && IsRecordValid(ctx) != 0) return type;
    if (found != CH2_REC_LINK) {
      // Every other record moves the walk forward.
      NextRecord(ctx);
      continue;
    }
    const UINT32 next = ch2_ReadLong(&ctx->sChartContext);
    if (next == CH2_CHAIN_END || bLoops(&guard, next)) return 0;
    (void)SetRecordPointer(ctx, next);
  }
}

ERRORCODE ch2_ChartPresence(SINT chartId) {
  CHARTCONTEXT2 c = {chartId, CH2_SIGNATURE_ADDRESS, 0};
  return ch2_ReadLong(&c) == CH2_CHART_SIGNATURE ? NV_OK : CH2_WARN_NOT_PRESENT;
}
