// Attribute reads shared by the line, point and light drawers.
#include "chartlib/pl_fattr.h"

#include "chartlib/ch2_attr.h"

namespace {

ERRORCODE eRead(const MAPCONTEXT2* map, FEATURECONTEXT2* feat, const char* acronym, ATTRIBUTEINFO2* a) {
  return ch2_GetSpecificAttribute(map, feat, a, ch2_GetAttributeCodeFromAcronym(acronym));
}

}  // namespace

ERRORCODE plu_ReadValues(const MAPCONTEXT2* map, FEATURECONTEXT2* feat, const char* acronym, U32* out, SINT room,
                         SINT* count) {
  *count = 0;
  ATTRIBUTEINFO2 a{};
  const ERRORCODE e = eRead(map, feat, acronym, &a);
  if (PL_bIsError(e)) return e;
  if (e != NV_OK) return NV_OK;
  if (a.ucAttributeType == CH2_ATTR_ENUM) {
    if (room > 0) {
      out[0] = a.uAttributeValue.ucEnum;
      *count = 1;
    }
  } else if (a.ucAttributeType == CH2_ATTR_LIST) {
    SINT n = a.uAttributeValue.sList.iNoInList;
    if (n > CH2_ATTRIBUTE_TEXT) n = CH2_ATTRIBUTE_TEXT;
    if (n > room) n = room;
    for (SINT i = 0; i < n; ++i) out[i] = a.uAttributeValue.sList.ucAttributeListValue[i];
    *count = n < 0 ? 0 : n;
  }
  return NV_OK;
}

ERRORCODE plu_ReadFirstValue(const MAPCONTEXT2* map, FEATURECONTEXT2* feat, const char* acronym, U32* value) {
  SINT n = 0;
  *value = PL_NO_VALUE;
  return plu_ReadValues(map, feat, acronym, value, 1, &n);
}

ERRORCODE plu_ReadNumber(const MAPCONTEXT2* map, FEATURECONTEXT2* feat, const char* acronym, double* value,
                         ERRORCODE* status, UCHAR* unit) {
  ATTRIBUTEINFO2 a{};
  const ERRORCODE e = eRead(map, feat, acronym, &a);
  *status = e;
  if (PL_bIsError(e)) return e;
  if (e != NV_OK) return NV_OK;
  switch (a.ucAttributeType) {
    case CH2_ATTR_FLOAT:
      *value = a.uAttributeValue.fFloat;
      break;
    case CH2_ATTR_SIGNED:
      *value = a.uAttributeValue.slSignedInteger;
      break;
    case CH2_ATTR_UNSIGNED:
      *value = a.uAttributeValue.ulUnsignedInteger;
      break;
    case CH2_ATTR_ENUM:
      *value = a.uAttributeValue.ucEnum;
      break;
    default:
      *status = CH2_WARN_ATTRIBUTE_ABSENT;  // not a number
      return NV_OK;
  }
  if (unit != nullptr) *unit = a.ucUnitOfMeasure;
  return NV_OK;
}

ERRORCODE plu_ReadTextId(const MAPCONTEXT2* map, FEATURECONTEXT2* feat, const char* acronym, U32* id,
                         bool* present) {
  *present = false;
  ATTRIBUTEINFO2 a{};
  const ERRORCODE e = eRead(map, feat, acronym, &a);
  if (PL_bIsError(e)) return e;
  if (e == NV_OK && (a.ucAttributeType == CH2_ATTR_TEXT_ID || a.ucAttributeType == CH2_ATTR_RESOURCE)) {
    *id = a.uAttributeValue.ulResourceId;
    *present = true;
  }
  return NV_OK;
}
