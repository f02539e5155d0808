// Attribute readers and the S-57 code table look-ups.
#include "chartlib/ch2_attr.h"

#include <cstring>

#include "chartlib/ch2_utils.h"
#include "generated/g_s57.h"

namespace {

constexpr SINT POSITIONS = S57_ATTRIBUTES_PER_CLASS;
constexpr U32 COUNT_UNKNOWN = 255;
constexpr U32 COUNT_NOT_AVAILABLE = 254;
constexpr UCHAR DISPLAY_REPEAT = 255;
constexpr U32 DISPLAY_ENTRY_REST = 4;  // U16 size and rotation, two offsets
constexpr U32 TEXT_ID_UNKNOWN = 1;  // the markers of text ids
constexpr U32 TEXT_ID_NOT_AVAILABLE = 2;
constexpr SINT TEXT_NOT_AVAILABLE = 1;  // the English texts of the markers
constexpr SINT TEXT_UNKNOWN = 2;

bool bPositionSet(const ATTRIBUTESPRESENT2& m, SINT p) {
  return p < 32 ? ((m.ulAttributeBitMask1 >> (31 - p)) & 1u) != 0 : ((m.ulAttributeBitMask2 >> (63 - p)) & 1u) != 0;
}

// The first position after the one given whose bit is set, -1 for none.
SINT nNextPosition(const ATTRIBUTESPRESENT2& m, SLONG after) {
  const U64 bits = static_cast<U64>(m.ulAttributeBitMask1) << 32 | m.ulAttributeBitMask2;
  const SLONG from = after < 0 ? 0 : after + 1;  // position p is bit 63 - p
  if (from >= POSITIONS) return -1;
  const U64 rest = bits & (~U64{0} >> from);
  return rest == 0 ? -1 : __builtin_clzll(rest);
}

const S57_CODE_ROW* pClass(SINT objectType) {
  return objectType >= 0 && objectType < S57_OBJECT_TYPES ? &g_asS57CodeTable[objectType] : nullptr;
}

// The number of display-control entries: one per zoom level of the feature,
// at least the first (always a full one), never more than the levels.
SINT nDisplayEntries(const FEATURECONTEXT2* feat) {
  const SINT n = feat->sFeatureRecordInfo.cMaxZoomLevel - feat->sFeatureRecordInfo.cMinZoomLevel + 1;
  return n < 1 ? 1 : (n > CH2_ZOOM_LEVELS ? CH2_ZOOM_LEVELS : n);
}

ERRORCODE eMarker(U32 v, U32 unknown, U32 notAvailable) {
  if (v == unknown) return CH2_WARN_VALUE_UNKNOWN;
  if (v == notAvailable) return CH2_WARN_VALUE_NOT_AVAILABLE;
  return NV_OK;
}

// A count and its bytes; the markers store the count alone.
ERRORCODE eCounted(CHARTCONTEXT2* at, SINT* count, void* bytes) {
  const U32 n = CH2_u32ReadByte(at);
  *count = static_cast<SINT>(n);
  const ERRORCODE e = eMarker(n, COUNT_UNKNOWN, COUNT_NOT_AVAILABLE);
  if (e == NV_OK && n > 0) (void)ch2_ReadBlock(static_cast<U8*>(bytes), static_cast<S32>(n), at);
  return e;
}

void vReadDisplayEntry(CHARTCONTEXT2* at, UCHAR b, ATTRIBUTEDSPCNT2* d) {
  d->ucDirectionAlignmentAndJustification = b;
  d->iSymbolSizeAndRotation = static_cast<SINT>(CH2_u32ReadWord(at));
  d->cOffsetX = static_cast<SCHAR>(CH2_u32ReadByte(at));
  d->cOffsetY = static_cast<SCHAR>(CH2_u32ReadByte(at));
}

double dDivided(double v, SINT divisor) { return divisor != 0 ? v / divisor : v; }

// Moves past one stored value; FALSE for a letter that cannot be read.
bool bSkipValue(CHARTCONTEXT2* at, char letter, const FEATURECONTEXT2* feat) {
  switch (letter) {
    case 'A':
    case 'L':
    case 'S': {
      const U32 n = CH2_u32ReadByte(at);
      if (n != COUNT_UNKNOWN && n != COUNT_NOT_AVAILABLE) at->Address = CH2_u32Advance(at->Address, n);
      return true;
    }
    case 'E':
      at->Address = CH2_u32Advance(at->Address, 1);
      return true;
    case 'I':
    case 'K':
    case 'M':
    case 'P':
      at->Address = CH2_u32Advance(at->Address, 4);
      return true;
    case 'D':
      at->Address = CH2_u32Advance(at->Address, 1 + DISPLAY_ENTRY_REST);
      for (SINT i = 1; i < nDisplayEntries(feat); ++i) {
        if (CH2_u32ReadByte(at) != DISPLAY_REPEAT) at->Address = CH2_u32Advance(at->Address, DISPLAY_ENTRY_REST);
      }
      return true;
    case 'C':
    case 'F':
    case 'Q':
    case 'R':
      return false;
    default:
      if (letter < 'A' || letter > 'T') return false;
      at->Address = CH2_u32Advance(at->Address, 2);
      return true;
  }
}

// The end of the feature's attribute data: no value is read from beyond it.
UINT32 u32AttributesEnd(const FEATURECONTEXT2* feat) {
  return CH2_u32Advance(feat->ulAddressOfStartOfAttributes, feat->usLengthOfAttributeData);
}

}  // namespace

ERRORCODE GetAttributeIntoAttributeInfo(CHARTCONTEXT2* at, const FEATURECONTEXT2* feat, UCHAR objectType,
                                        UINT16 code, ATTRIBUTEINFO2* out) {
  (void)objectType;
  // The value's first eight bytes: a value stored as a marker reads 0 (the
  // counted members are defined by their count).
  std::memset(&out->uAttributeValue, 0, sizeof(FLOAT));
  out->usAttributeCode = code;
  out->ucAttributeType = CH2_ATTR_NONE;
  out->ucUnitOfMeasure = 0;
  if (code == 0) return CH2_ERR_ATTRIBUTE_CODE;
  if (code > S57_LAST_ATTRIBUTE_CODE) return CH2_ERR_ATTRIBUTE_BEYOND;
  const S57_ATTRIBUTE_ROW& row = g_asS57AttributeTable[code];
  const SINT divisor = row.s16DivisorOrText;
  // Depths follow the layer's depth unit.
  out->ucUnitOfMeasure =
      row.u8Unit == CH2_UNIT_METRES && feat->ucUnitOfMeasure != CH2_UNIT_NONE ? feat->ucUnitOfMeasure : row.u8Unit;
  auto& v = out->uAttributeValue;
  switch (row.cLetter) {
    case 'A':
    case 'S':
      out->ucAttributeType = CH2_ATTR_STRING;
      return eCounted(at, &v.sString.iNoOfCharsInString, v.sString.cString);
    case 'L':
      out->ucAttributeType = CH2_ATTR_LIST;
      return eCounted(at, &v.sList.iNoInList, v.sList.ucAttributeListValue);
    case 'B':
    case 'T':
    case 'G': {
      out->ucAttributeType = row.cLetter == 'G' ? CH2_ATTR_RESOURCE : CH2_ATTR_TEXT_ID;
      const U32 w = CH2_u32ReadWord(at);
      const ERRORCODE e = eMarker(w, TEXT_ID_UNKNOWN, TEXT_ID_NOT_AVAILABLE);
      if (e == NV_OK) v.ulResourceId = w;
      return e;
    }
    case 'D': {
      out->ucAttributeType = CH2_ATTR_DISPLAY;
      const SINT n = nDisplayEntries(feat);
      v.sDisplayControl.iNoInDisplayControl = n;
      vReadDisplayEntry(at, static_cast<UCHAR>(CH2_u32ReadByte(at)), &v.sDisplayControl.sForZoomLevel[0]);
      for (SINT i = 1; i < n; ++i) {
        const UCHAR b = static_cast<UCHAR>(CH2_u32ReadByte(at));
        if (b == DISPLAY_REPEAT) {
          v.sDisplayControl.sForZoomLevel[i] = v.sDisplayControl.sForZoomLevel[i - 1];
        } else {
          vReadDisplayEntry(at, b, &v.sDisplayControl.sForZoomLevel[i]);
        }
      }
      return NV_OK;
    }
    case 'E': {
      out->ucAttributeType = CH2_ATTR_ENUM;
      const U32 b = CH2_u32ReadByte(at);
      v.ucEnum = static_cast<UCHAR>(b);
      return eMarker(b, COUNT_UNKNOWN, COUNT_NOT_AVAILABLE);
    }
    case 'H': {
      out->ucAttributeType = CH2_ATTR_FLOAT;
      const U32 w = CH2_u32ReadWord(at);
      const ERRORCODE e = eMarker(w, 0x7FFF, 0x7FFE);
      if (e == NV_OK) v.fFloat = dDivided(static_cast<S16>(w), divisor);
      return e;
    }
    case 'J': {
      out->ucAttributeType = CH2_ATTR_FLOAT;
      const U32 w = CH2_u32ReadWord(at);
      const ERRORCODE e = eMarker(w, 0xFFFF, 0xFFFE);
      if (e == NV_OK) v.fFloat = dDivided(w, divisor);
      return e;
    }
    case 'K':
    case 'M': {
      out->ucAttributeType = CH2_ATTR_FLOAT;
      const U32 l = ch2_ReadLong(at);
      const bool bSigned = row.cLetter == 'M';
      const ERRORCODE e = bSigned ? eMarker(l, 0x7FFFFFFF, 0x7FFFFFFE) : eMarker(l, 0xFFFFFFFFu, 0xFFFFFFFEu);
      if (e == NV_OK) v.fFloat = dDivided(bSigned ? static_cast<double>(static_cast<S32>(l)) : l, divisor);
      return e;
    }
    case 'I': {
      out->ucAttributeType = CH2_ATTR_SIGNED;
      const U32 l = ch2_ReadLong(at);
      const ERRORCODE e = eMarker(l, 0x7FFFFFFF, 0x7FFFFFFE);
      // A divisor of -1 would overflow the lowest value: held in 64 bits.
      if (e == NV_OK) v.slSignedInteger = CH2_s32Clamp(divisor != 0 ? static_cast<S64>(static_cast<S32>(l)) / divisor
                                                                   : static_cast<S32>(l));
      return e;
    }
    case 'N': {
      out->ucAttributeType = CH2_ATTR_SIGNED;
      const SINT w = static_cast<SINT>(CH2_u32ReadWord(at));
      v.slSignedInteger = static_cast<SLONG>(divisor != 0 ? w / divisor : w);
      return NV_OK;
    }
    case 'O':
    case 'P': {
      out->ucAttributeType = CH2_ATTR_UNSIGNED;
      const bool bLong = row.cLetter == 'P';
      const U32 x = bLong ? ch2_ReadLong(at) : CH2_u32ReadWord(at);
      const ERRORCODE e = bLong ? eMarker(x, 0xFFFFFFFFu, 0xFFFFFFFEu) : eMarker(x, 0xFFFF, 0xFFFE);
      if (e == NV_OK) v.ulUnsignedInteger = divisor > 0 ? x / static_cast<U32>(divisor) : x;
      return e;
    }
    default:
      return CH2_ERR_ATTRIBUTE_CODE;
  }
}

ERRORCODE ch2_GetAttribute(const MAPCONTEXT2* ctx, FEATURECONTEXT2* feat, ATTRIBUTEINFO2* out, SINT first) {
  out->usAttributeCode = 0;
  out->ucAttributeType = CH2_ATTR_NONE;
  if (first == 1) {
    feat->ulAddressOfNextAttribute = feat->ulAddressOfStartOfAttributes;
    feat->slCurrentAttributePosition = -1;
  }
  const SINT p = nNextPosition(feat->sAttributesPresentMask, feat->slCurrentAttributePosition);
  if (p < 0) return CH2_WARN_NO_MORE_ATTRIBUTES;
  const UINT16 code = ch2_AttributeAtPositionForS57(feat->sFeatureRecordInfo.ucS57Type, p);
  feat->slCurrentAttributePosition = p;
  if (code == 0) return CH2_ERR_ATTRIBUTE_POSITION;
  if (feat->ulAddressOfNextAttribute >= u32AttributesEnd(feat)) return CH2_WARN_NO_MORE_ATTRIBUTES;
  CHARTCONTEXT2 at{ctx->sMapHeader.iChartDeviceId, feat->ulAddressOfNextAttribute, CH2_READ_FEATURE};
  const ERRORCODE e = GetAttributeIntoAttributeInfo(&at, feat, feat->sFeatureRecordInfo.ucS57Type, code, out);
  feat->ulAddressOfNextAttribute = at.Address;
  return e;
}

ERRORCODE ch2_GetSpecificAttribute(const MAPCONTEXT2* ctx, FEATURECONTEXT2* feat, ATTRIBUTEINFO2* out, UINT16 code) {
  out->usAttributeCode = 0;
  out->ucAttributeType = CH2_ATTR_NONE;
  if (feat->usLengthOfAttributeData == 0) return CH2_WARN_NO_ATTRIBUTE_DATA;
  const UCHAR type = feat->sFeatureRecordInfo.ucS57Type;
  const ATTRIBUTESPRESENT2& m = feat->sAttributesPresentMask;
  const SINT wanted = ch2_PositionOfAttributeInList(type, code);
  if (wanted < 0 || !bPositionSet(m, wanted)) return CH2_WARN_ATTRIBUTE_ABSENT;
  const UINT32 end = u32AttributesEnd(feat);
  CHARTCONTEXT2 at{ctx->sMapHeader.iChartDeviceId, feat->ulAddressOfStartOfAttributes, CH2_READ_FEATURE};
  for (SINT i = 0; i < POSITIONS && at.Address < end; ++i) {
    const UINT16 c = ch2_AttributeAtPositionForS57(type, i);
    if (!bPositionSet(m, i) || c == 0) continue;
    if (c == code) return GetAttributeIntoAttributeInfo(&at, feat, type, code, out);
    if (!bSkipValue(&at, ch2_GetAttributeStorageType(c), feat)) return CH2_ERR_ATTRIBUTE_CODE;
  }
  return CH2_ERR_ATTRIBUTE_NOT_FOUND;
}

ERRORCODE ch2_DecodeAttributeDisplayControl(const ATTRIBUTEDSPCNT2* d, SINT* a, SINT* b, SINT* c, SINT* e,
                                            SINT* size, SINT* rotation, SINT* dx, SINT* dy) {
  const UCHAR f = d->ucDirectionAlignmentAndJustification;
  *a = (f >> 5) & 3;
  *b = f & 0xF;
  *c = (f >> 4) & 1;
  *e = (f >> 7) & 1;
  *size = (d->iSymbolSizeAndRotation >> 9) & 0x1F;
  *rotation = d->iSymbolSizeAndRotation & 0x1FF;
  *dx = d->cOffsetX;
  *dy = d->cOffsetY;
  return NV_OK;
}

const char* ch2_GetS57CodeTextPointer(SINT objectType) {
  const S57_CODE_ROW* row = pClass(objectType);
  return row != nullptr ? row->acAcronym : nullptr;
}

SINT ch2_GetS57TypeFromAcronym(const char* acronym) {
  for (SINT t = 1; t < S57_OBJECT_TYPES; ++t)
    if (std::strcmp(g_asS57CodeTable[t].acAcronym, acronym) == 0 && std::strcmp(acronym, "undef") != 0) return t;
  return -1;
}

SINT ch2_PositionOfAttributeInList(SINT objectType, UINT16 code) {
  const S57_CODE_ROW* row = pClass(objectType);
  if (row == nullptr) return -1;
  for (SINT i = 0; i < POSITIONS && row->au16Attributes[i] != 0; ++i)
    if (row->au16Attributes[i] == code) return i;
  return -1;
}

UINT16 ch2_AttributeAtPositionForS57(SINT objectType, SINT position) {
  const S57_CODE_ROW* row = pClass(objectType);
  return row != nullptr && position >= 0 && position < POSITIONS ? row->au16Attributes[position] : 0;
}

char ch2_GetAttributeStorageType(UINT16 code) {
  return code < S57_ATTRIBUTE_ROWS ? g_asS57AttributeTable[code].cLetter : 0;
}

SINT ch2_GetAttributeDetailsFromAttributeCode(UINT16 code, SINT* divisor, UCHAR unit[2]) {
  if (code > S57_LAST_ATTRIBUTE_CODE) return -1;
  const S57_ATTRIBUTE_ROW& row = g_asS57AttributeTable[code];
  *divisor = row.s16DivisorOrText;
  unit[0] = row.u8Unit;
  unit[1] = row.u8Extra;
  return 0;
}

const char* ch2_GetAttributeCodeTextPointer(UINT16 code) {
  return code >= 1 && code < S57_ATTRIBUTE_ROWS ? g_asS57AttributeTable[code].acAcronym : nullptr;
}

const char* ch2_GetAttributeTextDescription(UINT16 code) { return ch2_GetAttributeCodeTextPointer(code); }

UINT16 ch2_GetAttributeCodeFromAcronym(const char* acronym) {
  for (UINT16 c = 1; c <= S57_LAST_ATTRIBUTE_CODE; ++c)
    if (std::strcmp(g_asS57AttributeTable[c].acAcronym, acronym) == 0) return c;
  return 0;
}

const char* ch2_GetAttributeEnumText(UINT16 code, U8 value) {
  if (code < 1 || code > S57_LAST_ATTRIBUTE_CODE || value == 0) return nullptr;
  const S57_ATTRIBUTE_ROW& row = g_asS57AttributeTable[code];
  if ((row.cLetter != 'E' && row.cLetter != 'L') || row.s16DivisorOrText <= 0) return nullptr;
  if (value == COUNT_UNKNOWN) return g_apcS57Texts[TEXT_UNKNOWN];
  if (value == COUNT_NOT_AVAILABLE) return g_apcS57Texts[TEXT_NOT_AVAILABLE];
  const SINT index = row.s16DivisorOrText + value - 1;
  return index < S57_TEXTS ? g_apcS57Texts[index] : nullptr;
}
