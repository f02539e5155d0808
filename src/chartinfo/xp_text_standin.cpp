// STAND-IN chart-object texts; see the header.
#include "chartinfo/xp_text_standin.h"

#include <array>
#include <cstdio>
#include <mutex>

#include "chartlib/ch2_attr.h"
#include "runtime/l_testreset.h"

namespace {
struct CLASS_TEXT {
  bool bSet;
  UCHAR ucCode;
  const char* pcSentence;
};
std::mutex s_Lock;
XP_STANDIN_INIT s_Init{};
std::array<CLASS_TEXT, 256> s_aClass{};

void vTestReset() {
  const std::lock_guard lock(s_Lock);
  s_Init = XP_STANDIN_INIT{};
  s_aClass.fill(CLASS_TEXT{});
}
TEST_RESET(TEST_RESET_UI, vTestReset);
}  // namespace

ERRORCODE xp_Init(U32 u32Language, RESOURCECONTEXT2* pNv2, RESOURCECONTEXT2* pPsg, RESOURCECONTEXT2* pPhoto,
                  U32 u32DepthUnit) {
  const std::lock_guard lock(s_Lock);
  s_Init = XP_STANDIN_INIT{u32Language, u32DepthUnit, pNv2, pPsg, pPhoto};
  return NV_OK;
}

void xp_reset_objectinfo_list(XP_OBJSLIST_CONTEXT* pList) { pList->nCount = 0; }

ERRORCODE xp_load_object_info(MAPCONTEXT2* pMap, XP_OBJSLIST_CONTEXT* pList, SINT, FEATURECONTEXT2* pFound) {
  if (pList->nCount >= XP_MAX_OBJECTS) return NV_OK;
  const UCHAR ucType = pFound->sFeatureRecordInfo.ucS57Type;
  XP_OBJECT_DESC& o = pList->asObject[pList->nCount++];
  CLASS_TEXT c{};
  {
    const std::lock_guard lock(s_Lock);
    c = s_aClass[ucType];
  }
  if (c.bSet) {
    o.ucS57code = c.ucCode;
    std::snprintf(o.acSentence, sizeof o.acSentence, "%s", c.pcSentence);
    return NV_OK;
  }
  const char* pcClass = ch2_GetS57CodeTextPointer(ucType);
  o.ucS57code = 0;
  ATTRIBUTEINFO2 a{};
  if (ch2_GetSpecificAttribute(pMap, pFound, &a, ch2_GetAttributeCodeFromAcronym("OBJNAM")) == NV_OK &&
      a.ucAttributeType == 7) {
    std::snprintf(o.acSentence, sizeof o.acSentence, "%s %.*s", pcClass != nullptr ? pcClass : "",
                  a.uAttributeValue.sString.iNoOfCharsInString, a.uAttributeValue.sString.cString);
  } else {
    std::snprintf(o.acSentence, sizeof o.acSentence, "%s", pcClass != nullptr ? pcClass : "");
  }
  return NV_OK;
}

ERRORCODE xp_GetNaturalLanguageString(const XP_OBJECT_DESC* pObject, char* pcBuffer, BOOLEAN* pbAbbreviated) {
  *pbAbbreviated = FALSE;
  if (pObject->acSentence[0] == '\0') return XP_ERR_NO_SENTENCE;
  std::snprintf(pcBuffer, XP_SENTENCE_SIZE, "%s", pObject->acSentence);
  return NV_OK;
}

XP_STANDIN_INIT XP_STANDIN_sLastInit() {
  const std::lock_guard lock(s_Lock);
  return s_Init;
}

void XP_STANDIN_vAddObject(XP_OBJSLIST_CONTEXT* pList, UCHAR ucCode, const char* pcSentence) {
  if (pList->nCount >= XP_MAX_OBJECTS) return;
  XP_OBJECT_DESC& o = pList->asObject[pList->nCount++];
  o.ucS57code = ucCode;
  std::snprintf(o.acSentence, sizeof o.acSentence, "%s", pcSentence);
}

void XP_STANDIN_vSetClassText(UCHAR ucS57Type, UCHAR ucCode, const char* pcSentence) {
  const std::lock_guard lock(s_Lock);
  s_aClass[ucS57Type] = CLASS_TEXT{pcSentence != nullptr, ucCode, pcSentence};
}
