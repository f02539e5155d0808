// STAND-IN for the chart-object text library: initialised with the text
// language, the chart's resource contexts and the depth unit; an object list
// collects the objects a chart search found, and each object's sentence is
// its class acronym and, when it has one, its object name (OBJNAM), or the
// sentence a test gave its class. Tests may also put objects in a list
// directly. Replaced by the chart object texts and port services.
#pragma once

#include "chartlib/ch2_types.h"
#include "runtime/l_types.h"

constexpr S32 XP_MAX_OBJECTS = 64;
constexpr U32 XP_SENTENCE_SIZE = 1024;
// The object's sentence is missing.
constexpr ERRORCODE XP_ERR_NO_SENTENCE = 0x10020001u;

struct XP_OBJECT_DESC {
  UCHAR ucS57code;  // the class's code letter ('J' land area, 'F' land feature ...)
  char acSentence[XP_SENTENCE_SIZE];  // empty: the object has no sentence
};
struct XP_OBJSLIST_CONTEXT {
  S32 nCount;
  XP_OBJECT_DESC asObject[XP_MAX_OBJECTS];
};

ERRORCODE xp_Init(U32 u32Language, RESOURCECONTEXT2* pNv2, RESOURCECONTEXT2* pPsg, RESOURCECONTEXT2* pPhoto,
                  U32 u32DepthUnit);
void xp_reset_objectinfo_list(XP_OBJSLIST_CONTEXT* pList);
// Adds the object the last search found (pFound) of kind 1 point, 2 line,
// 3 area; a full list drops it.
ERRORCODE xp_load_object_info(MAPCONTEXT2* pMap, XP_OBJSLIST_CONTEXT* pList, SINT nKind, FEATURECONTEXT2* pFound);
// The object's sentence in the initialised language (buffer of
// XP_SENTENCE_SIZE); XP_ERR_NO_SENTENCE when it has none.
ERRORCODE xp_GetNaturalLanguageString(const XP_OBJECT_DESC* pObject, char* pcBuffer, BOOLEAN* pbAbbreviated);

// ---- the test table ----
struct XP_STANDIN_INIT {
  U32 u32Language, u32DepthUnit;
  RESOURCECONTEXT2 *pNv2, *pPsg, *pPhoto;
};
// What the last xp_Init was given.
[[nodiscard]] XP_STANDIN_INIT XP_STANDIN_sLastInit();
// Appends an object to a list (a full list drops it).
void XP_STANDIN_vAddObject(XP_OBJSLIST_CONTEXT* pList, UCHAR ucCode, const char* pcSentence);
// The code letter and sentence given to loaded objects of an S-57 class
// (null sentence: back to the acronym and name).
void XP_STANDIN_vSetClassText(UCHAR ucS57Type, UCHAR ucCode, const char* pcSentence);
