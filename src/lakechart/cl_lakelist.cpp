// Lake list. The file image stays in the engine heap with its separators
// replaced by zeros, so the name and county of each record point into it.
#include "lakechart/cl_lakelist.h"

#include <cctype>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "lakechart/cl_fs.h"
#include "lakechart/cl_instance.h"
#include "lakechart/cl_malloc.h"

namespace {

constexpr S32 READ_SITE = 20;
constexpr char HIDEF_TYPE[] = "Hi-Def Calvera";

const LakeListRecord* pRecord(ClInstanceHandle h, S32 n) {
  if (h == nullptr || !h->lakes.listLoaded || n < 0 || n >= h->lakes.recordCount) return nullptr;
  return &h->lakes.records[n];
}

S32 s32Field(const char* pc) {
  const long l = strtol(pc, nullptr, 10);
  return l > INT_MAX ? INT_MAX : l < INT_MIN ? INT_MIN : static_cast<S32>(l);
}

// Cuts one line (zero-terminated, no line feed) into its fields; TRUE with
// the record filled when it has eight non-empty ones.
bool bParseLine(char* pcLine, LakeListRecord* pOut) {
  char* apc[CL_LAKELIST_FIELDS];
  S32 n = 0;
  char* pc = pcLine;
  while (n < CL_LAKELIST_FIELDS) {
    char* pcTab = strchr(pc, '\t');
    if (pcTab == pc || *pc == '\0') return false;  // an empty field
    apc[n++] = pc;
    if (pcTab == nullptr) break;
    *pcTab = '\0';
    pc = pcTab + 1;
  }
  if (n < CL_LAKELIST_FIELDS) return false;
  ClLakeListTitleCase(apc[0]);
  pOut->name = apc[0];
  pOut->county = apc[1];
  pOut->latitude = strtod(apc[2], nullptr);
  pOut->longitude = strtod(apc[3], nullptr);
  pOut->widthMetres = s32Field(apc[4]);
  pOut->heightMetres = s32Field(apc[5]);
  pOut->acres = s32Field(apc[6]);
  pOut->hiDef = apc[7][0] == 'Q' && apc[7][1] == 'M' ? TRUE : FALSE;
  return true;
}

}  // namespace

void ClLakeListTitleCase(char* pcText) {
  bool bStart = true;
  for (char* pc = pcText; *pc != '\0'; ++pc) {
    const unsigned char c = static_cast<unsigned char>(*pc);
    if (isspace(c)) {
      bStart = true;
    } else if (isalpha(c)) {
      *pc = static_cast<char>(bStart ? toupper(c) : tolower(c));
      bStart = false;
    }
  }
}

void ClLakeListFree(ClInstanceHandle h) {
  if (h == nullptr) return;
  CL_LAKE_LIST& l = h->lakes;
  if (l.fileImage != nullptr) cl_free(l.fileImage);
  if (l.records != nullptr) cl_free(l.records);
  l = CL_LAKE_LIST{};
}

CL_BOOL ClLakeListLoad(ClInstanceHandle h) {
  if (h == nullptr) return FALSE;
  ClLakeListFree(h);
  char acPath[CL_FOLDER_SIZE + 16];
  snprintf(acPath, sizeof acPath, "%slakelist.txt", h->acFolder);
  U8* pu8 = nullptr;
  const S32 s32Size = ClLoadFile(acPath, READ_SITE, CL_LAKELIST_MAX_BYTES, &pu8);
  if (s32Size < 0) return FALSE;
  char* pcImage = reinterpret_cast<char*>(pu8);
  // Lines after the header bound the records; lines that do not parse are
  // left out, so the count may end lower.
  S32 s32Lines = s32Size > 0 && pcImage[s32Size - 1] != '\n' ? 1 : 0;
  for (S32 i = 0; i < s32Size; ++i) {
    if (pcImage[i] == '\n') ++s32Lines;
  }
  const S32 s32Max = s32Lines > 1 ? s32Lines - 1 : 0;
  LakeListRecord* pRecords = nullptr;
  if (s32Max > 0) {
    pRecords = static_cast<LakeListRecord*>(cl_malloc(s32Max * static_cast<S32>(sizeof(LakeListRecord))));
    if (pRecords == nullptr) {
      cl_free(pcImage);
      return FALSE;
    }
  }
  S32 s32Count = 0;
  char* pc = strchr(pcImage, '\n');  // behind the header; a zero inside the file ends it
  while (pc != nullptr && s32Count < s32Max) {
    char* pcLine = pc + 1;
    pc = strchr(pcLine, '\n');
    if (pc != nullptr) *pc = '\0';
    if (bParseLine(pcLine, &pRecords[s32Count])) ++s32Count;
  }
  CL_LAKE_LIST& l = h->lakes;
  l.fileImage = pcImage;
  l.records = pRecords;
  l.recordCount = s32Count;
  l.listLoaded = TRUE;
  return TRUE;
}

S32 ClLakeListGetNumberOfRecords(ClInstanceHandle h) {
  return h != nullptr && h->lakes.listLoaded ? h->lakes.recordCount : 0;
}

CL_BOOL ClLakeListIsRecordValid(ClInstanceHandle h, S32 n) { return pRecord(h, n) != nullptr ? TRUE : FALSE; }

const char* ClLakeListGetLakeName(ClInstanceHandle h, S32 n) {
  const LakeListRecord* p = pRecord(h, n);
  return p != nullptr ? p->name : nullptr;
}

const char* ClLakeListGetCountyName(ClInstanceHandle h, S32 n) {
  const LakeListRecord* p = pRecord(h, n);
  return p != nullptr ? p->county : nullptr;
}

double ClLakeListGetLatitude(ClInstanceHandle h, S32 n) {
  const LakeListRecord* p = pRecord(h, n);
  return p != nullptr ? p->latitude : 0.0;
}

double ClLakeListGetLongitude(ClInstanceHandle h, S32 n) {
  const LakeListRecord* p = pRecord(h, n);
  return p != nullptr ? p->longitude : 0.0;
}

double ClLakeListGetWidthInMeters(ClInstanceHandle h, S32 n) {
  const LakeListRecord* p = pRecord(h, n);
  return p != nullptr ? p->widthMetres : 0.0;
}

double ClLakeListGetHeightInMeters(ClInstanceHandle h, S32 n) {
  const LakeListRecord* p = pRecord(h, n);
  return p != nullptr ? p->heightMetres : 0.0;
}

double ClLakeListGetAcres(ClInstanceHandle h, S32 n) {
  const LakeListRecord* p = pRecord(h, n);
  return p != nullptr ? p->acres : 0.0;
}

CL_BOOL ClLakeListIsHiDef(ClInstanceHandle h, S32 n) {
  const LakeListRecord* p = pRecord(h, n);
  return p != nullptr ? p->hiDef : FALSE;
}

const char* ClLakeListGetType(ClInstanceHandle h, S32 n) {
  const LakeListRecord* p = pRecord(h, n);
  if (p == nullptr) return nullptr;
  return p->hiDef ? HIDEF_TYPE : "";
}

const char* ClLakeListGetHiDefCode() { return "HD"; }
