// Coordinate-pointer lists and the step decoders of coordinate blocks.
#include "chartlib/ch2_vector.h"

#include "chartlib/ch2_utils.h"

namespace {

constexpr U32 POINTER_BYTES = 4;
constexpr UINT32 POINTER_ADDRESS = 0x3FFFFFFFu;
constexpr UINT32 POINTER_HIDDEN = 0x40000000u;
constexpr UINT32 POINTER_NEW_RING = 0x80000000u;
constexpr UCHAR STEP_END = 0x00;
constexpr UCHAR STEP_ABSOLUTE = 0x88;
constexpr UCHAR STEP_TWO_BYTES = 0x89;
constexpr SINT MAX_SHIFT = 31;

struct STEP {
  bool bEnd;
  bool bAbsolute;
  S64 x, y;  // the step, or the absolute point in file units
};

// A nibble of a step code: 0..8, or 9..15 for -7..-1.
S64 s64Nibble(UINT32 v) { return v <= 8 ? static_cast<S64>(v) : static_cast<S64>(v) - 16; }
S64 s64SignedByte(CHARTCONTEXT2* c) { return static_cast<SCHAR>(ch2_ReadByte(c) & 0xFF); }
S64 s64Word(CHARTCONTEXT2* c) { return CH2_u32ReadWord(c); }

STEP sReadStep(CHARTCONTEXT2* c) {
  const UINT32 code = CH2_u32ReadByte(c);
  if (code == STEP_END) return STEP{true, false, 0, 0};
  if (code == STEP_ABSOLUTE) {
    const S64 x = s64Word(c);
    return STEP{false, true, x, s64Word(c)};
  }
  if (code == STEP_TWO_BYTES) {
    const S64 a = s64SignedByte(c);
    return STEP{false, false, a, s64SignedByte(c)};
  }
  if ((code & 0xF0) == 0x80) return STEP{false, false, s64SignedByte(c), s64Nibble(code & 0xF)};
  if ((code & 0x0F) == 0x08) return STEP{false, false, s64Nibble(code >> 4), s64SignedByte(c)};
  return STEP{false, false, s64Nibble(code >> 4), s64Nibble(code & 0xF)};
}

// Appends the current point; TRUE when the buffer is full.
bool bAppend(const VECTORCONTEXT2* vec, MAPDATA2* out) {
  out->iBuf[out->iCount] = vec->iAbsoluteX;
  out->iBuf[out->iCount + 1] = vec->iAbsoluteY;
  out->iCount += 2;
  return out->iCount >= CH2_VECTOR_VALUES;
}

// A buffer handed in with no room left, or a count it cannot hold, gives no point.
bool bNoRoom(MAPDATA2* out) {
  if (out->iCount < 0) out->iCount = 0;
  return out->iCount > CH2_VECTOR_VALUES - 2;
}

SINT nShift(const CHARTVIEW2* view) { return view->iScaling > MAX_SHIFT ? MAX_SHIFT : view->iScaling; }

// A point d (file units from the view's origin) at zoom s >= 0: its pixel
// and the rest below one pixel.
void vPlace(S64 d, SINT s, SINT* abs, SINT* remd) {
  *abs = CH2_s32Clamp(d >> s);
  *remd = static_cast<SINT>(d & ((S64{1} << s) - 1));
}

// One axis of a step at zoom s >= 0; TRUE when the pixel moved. The step
// and the rest below one pixel together give the pixels moved, floored, and
// the new rest: the truncated quotient of the step corrected by the carry of
// the rest, in shifts.
bool bScaleAxis(S64 step, SINT s, SINT* abs, SINT* remd) {
  const S64 total = *remd + step;
  const S64 q = total >> s;
  *remd = static_cast<SINT>(total & ((S64{1} << s) - 1));
  *abs = CH2_s32Clamp(static_cast<S64>(*abs) + q);
  return q != 0;
}

struct LIST {
  SINT chartId;
  LAYERCONTEXT2* layer;
  VECTORCONTEXT2* vec;
};

// After a block's decoding: where the list stands.
ERRORCODE eAfterBlock(const LIST& l, ERRORCODE e, const CHARTCONTEXT2& c) {
  VECTORCONTEXT2* vec = l.vec;
  if (e == CH2_WARN_BUFFER_FULL) {
    l.layer->usCurrentState = LAYERSTATE_BUFFER_FULL2;
    vec->uiCurrentMemoryLocation = c.Address;
    return e;
  }
  vec->iRemdX = vec->iRemdY = 0;
  vec->ulCOORDSPointerCounter += 1;
  if (vec->ulCOORDSPointerCounter >= vec->ulNumberOfPointerInTheCOORDS) {
    l.layer->usCurrentState = LAYERSTATE_ENDOF_RECORD2;
    return NV_OK;
  }
  l.layer->usCurrentState = LAYERSTATE_BUFFER_RETURNED2;
  CHARTCONTEXT2 next{l.chartId, vec->ulAddressOfNextCOORDS, CH2_READ_FEATURE};
  return (ch2_ReadLong(&next) & POINTER_NEW_RING) != 0 ? NV_OK : CH2_WARN_MORE_BLOCKS;
}

ERRORCODE eDecode(CHARTCONTEXT2* c, const CHARTVIEW2* view, VECTORCONTEXT2* vec, MAPDATA2* out) {
  return view->iScaling >= 0 ? ch2_ScaleVector(c, view, vec, out) : ch2_OverzoomVector(c, view, vec, out);
}

ERRORCODE eVector(MAPCONTEXT2* ctx, LAYERCONTEXT2* layer, const FEATURECONTEXT2* feat, VECTORCONTEXT2* vec,
                  MAPDATA2* out, bool bBridge) {
  out->iCount = 0;
  const SINT chartId = ctx->sMapHeader.iChartDeviceId;
  switch (layer->usCurrentState) {
    case LAYERSTATE_RETRIVED_FEATURE2: {
      const UCHAR width = ctx->sRecordContext.ucNoOfBytesForLengthsWithinRecord;
      CHARTCONTEXT2 c{chartId, feat->ulVectorOrRelationDataAddress, CH2_READ_FEATURE};
      if (bBridge) {
        const U64 first = ReadLengthWithinRecord(&c, width);
        c.Address = SkipWithinFile(&c, first * POINTER_BYTES);
      }
      const UINT32 n = ReadLengthWithinRecord(&c, width);
      // A list that does not lie in the file is refused before its first block.
      (void)SkipWithinFile(&c, static_cast<U64>(n) * POINTER_BYTES);
      vec->ulNumberOfPointerInTheCOORDS = n;
      vec->ulCOORDSPointerCounter = 0;
      vec->ulAddressOfNextCOORDS = c.Address;
      if (n == 0) {
        layer->usCurrentState = LAYERSTATE_ENDOF_RECORD2;
        return NV_OK;
      }
      return ch2_InterpretCOORDData(ctx, layer, vec, out);
    }
    case LAYERSTATE_BUFFER_RETURNED2:
      return ch2_InterpretCOORDData(ctx, layer, vec, out);
    case LAYERSTATE_BUFFER_FULL2: {
      CHARTCONTEXT2 c{chartId, vec->uiCurrentMemoryLocation, CH2_READ_COORDS};
      (void)bAppend(vec, out);  // consecutive buffers share a point
      const ERRORCODE e = eDecode(&c, &ctx->sChartView, vec, out);
      return eAfterBlock(LIST{chartId, layer, vec}, e, c);
    }
    default:
      return NV_OK;
  }
}

}  // namespace

ERRORCODE ch2_GetVector(MAPCONTEXT2* ctx, LAYERCONTEXT2* layer, const FEATURECONTEXT2* feat, VECTORCONTEXT2* vec,
                        MAPDATA2* out) {
  return eVector(ctx, layer, feat, vec, out, false);
}

ERRORCODE ch2_GetVectorForBridge(MAPCONTEXT2* ctx, LAYERCONTEXT2* layer, const FEATURECONTEXT2* feat,
                                 VECTORCONTEXT2* vec, MAPDATA2* out) {
  return eVector(ctx, layer, feat, vec, out, true);
}

ERRORCODE ch2_InterpretCOORDData(MAPCONTEXT2* ctx, LAYERCONTEXT2* layer, VECTORCONTEXT2* vec, MAPDATA2* out) {
  const SINT chartId = ctx->sMapHeader.iChartDeviceId;
  const CHARTVIEW2& view = ctx->sChartView;
  CHARTCONTEXT2 c{chartId, vec->ulAddressOfNextCOORDS, CH2_READ_FEATURE};
  const UINT32 pointer = ch2_ReadLong(&c);
  vec->bIsHiddenLine = (pointer & POINTER_HIDDEN) != 0 ? TRUE : FALSE;
  vec->ulCurrentAddressOfSpatialData = pointer & POINTER_ADDRESS;
  vec->ulAddressOfNextCOORDS = c.Address;
  c = CHARTCONTEXT2{chartId, vec->ulCurrentAddressOfSpatialData, CH2_READ_COORDS};
  const S64 dx = s64Word(&c) - static_cast<S64>(view.ulViewOrigX);
  const S64 dy = s64Word(&c) - static_cast<S64>(view.ulViewOrigY);
  if (view.iScaling >= 0) {
    const SINT s = nShift(&view);
    vPlace(dx, s, &vec->iAbsoluteX, &vec->iRemdX);
    vPlace(dy, s, &vec->iAbsoluteY, &vec->iRemdY);
  } else {
    vec->iAbsoluteX = CH2_s32Clamp(CH2_s64Shift(dx, view.iScaling));
    vec->iAbsoluteY = CH2_s32Clamp(CH2_s64Shift(dy, view.iScaling));
    vec->iRemdX = vec->iRemdY = 0;
  }
  ERRORCODE e = CH2_WARN_BUFFER_FULL;
  if (!bNoRoom(out) && !bAppend(vec, out)) e = eDecode(&c, &view, vec, out);
  return eAfterBlock(LIST{chartId, layer, vec}, e, c);
}

ERRORCODE ch2_ScaleVector(CHARTCONTEXT2* ctx, const CHARTVIEW2* view, VECTORCONTEXT2* vec, MAPDATA2* out) {
  const SINT s = nShift(view);
  if (bNoRoom(out)) return CH2_WARN_BUFFER_FULL;
  for (;;) {
    const STEP st = sReadStep(ctx);
    if (st.bEnd) return NV_OK;
    if (st.bAbsolute) {
      vPlace(st.x - static_cast<S64>(view->ulViewOrigX), s, &vec->iAbsoluteX, &vec->iRemdX);
      vPlace(st.y - static_cast<S64>(view->ulViewOrigY), s, &vec->iAbsoluteY, &vec->iRemdY);
      if (bAppend(vec, out)) return CH2_WARN_BUFFER_FULL;
      continue;
    }
    const bool bX = bScaleAxis(st.x, s, &vec->iAbsoluteX, &vec->iRemdX);
    const bool bY = bScaleAxis(st.y, s, &vec->iAbsoluteY, &vec->iRemdY);
    if ((bX || bY) && bAppend(vec, out)) return CH2_WARN_BUFFER_FULL;
  }
}

ERRORCODE ch2_OverzoomVector(CHARTCONTEXT2* ctx, const CHARTVIEW2* view, VECTORCONTEXT2* vec, MAPDATA2* out) {
  const SINT s = view->iScaling;
  if (bNoRoom(out)) return CH2_WARN_BUFFER_FULL;
  for (;;) {
    const STEP st = sReadStep(ctx);
    if (st.bEnd) return NV_OK;
    if (st.bAbsolute) {
      vec->iAbsoluteX = CH2_s32Clamp(CH2_s64Shift(st.x - static_cast<S64>(view->ulViewOrigX), s));
      vec->iAbsoluteY = CH2_s32Clamp(CH2_s64Shift(st.y - static_cast<S64>(view->ulViewOrigY), s));
    } else {
      vec->iAbsoluteX = CH2_s32Clamp(static_cast<S64>(vec->iAbsoluteX) + CH2_s64Shift(st.x, s));
      vec->iAbsoluteY = CH2_s32Clamp(static_cast<S64>(vec->iAbsoluteY) + CH2_s64Shift(st.y, s));
    }
    if (bAppend(vec, out)) return CH2_WARN_BUFFER_FULL;
  }
}

UINT32 ch2_ReadNumberOfLineSegments(RECORDCONTEXT2* ctx) {
  (void)SetRecordReadingType(ctx, CH2_READ_FEATURE);
  return ReadLengthWithinRecord(&ctx->sChartContext, ctx->ucNoOfBytesForLengthsWithinRecord);
}
