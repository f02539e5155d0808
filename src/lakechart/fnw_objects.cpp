// Object, name, long-text, symbol-name and symbol-depth files of a card.
// Every file name is the card folder + map prefix + the file's own name.
//
// Object files (mnpnts.bin, mncities.bin, mnlnames.bin, mn<grid id>S.bin)
// and mntext.bin share one frame, e.g. a pnts file of grid id 2 holding
// cells 5 and 9 behind a root block of four entries:
//   data chain:  05 00 00 00 | 98 00 00 00 | two 76-byte point records
//                09 00 00 00 | 4C 00 00 00 | one point record
//                FF FF FF FF | FF FF FF FF            (negative length: end)
//   root block:  05 00 00 00 | 00 00 00 00 (offset 0) | 3 unused entries
//                {FF FF FF 7F, FF FF FF FF} (negative offset: end of block)
//   trailer:     02 00 00 00 | 03 00 00 00 | 01 00 00 00 | root offset | 0
//                grid id       entries - 1   index levels
// Point record (76 bytes): S32 id | S16 symbol (negative: grid object) | S16
// text flag | S16 x, S16 y (1/10,000 of the cell from its south-west corner)
// | 64 bytes name. Name record (84 bytes): S32 population | S16 type (1 city,
// 2 lake) | S16 text length | S16 x, S16 y | 2 code characters | 2 reserved
// | 68 bytes text; names of a cell by falling population. In mntext.bin the
// keys are object ids and each entry's data is the text.
//
// mnobjlst.txt: entries "|12,Boat Ramp\r"; the first 1,024 bytes are searched.
// mnsymls2.bin: S16 minsym, S16 maxsym, then per code two S16 (shallow, deep);
// mnsymlst.bin the same with two unsigned bytes per code. A deep depth of 0
// is a contour line at the shallow depth.
#include "lakechart/fnw_objects.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "lakechart/cl_byteswap.h"
#include "lakechart/cl_fs.h"
#include "lakechart/cl_malloc.h"
#include "lakechart/fnw_card.h"
#include "lakechart/fnw_testreset.h"
#include "runtime/l_testreset.h"

S32 MaxNamesPerTile = INT_MAX;
S32 MinPopulation = 0;
CL_BOOL WantExtendedText = FALSE;
S16 SymDep[FNW_SYMDEP_SIZE][2];
S32 SymDepMinSym = 1;
S32 SymDepMaxSym = 0;

namespace {

constexpr S32 SITE_OBJECT_TRAILER = 10;
constexpr S32 SITE_CELL_RECORDS = 11;
constexpr S32 SITE_TEXT = 12;
constexpr S32 SITE_OBJLST = 13;
constexpr S32 SITE_SYMLIST = 14;

FILE* s_pTextFile = nullptr;  // mntext.bin, kept open between look-ups
FNW_OBJECT_TRAILER s_sTextTrailer;
S32 s_s32DamagedCells = 0;

void vCloseText() {
  if (s_pTextFile != nullptr) db_fclose(s_pTextFile);
  s_pTextFile = nullptr;
}

// The index search of the tile files serves every object frame.
FNW_TRAILER sIndexOf(const FNW_OBJECT_TRAILER& t) { return FNW_TRAILER{0, 0, t.s32Entries, t.s32Levels, t.s32Root, 0}; }

S32 s32Clamp64(S64 s64) { return s64 > INT_MAX ? INT_MAX : s64 < INT_MIN ? INT_MIN : static_cast<S32>(s64); }

// Points round a centre: the window of a radius (rounded to whole metres).
FNW_BOUNDS sWindowOf(S32 s32X, S32 s32Y, double dRadius) {
  const double dH = dRadius + 0.5;
  const S64 s64H = dH > 0 ? static_cast<S64>(std::min(dH, 1073741824.0)) : 0;
  return FNW_BOUNDS{s32Clamp64(s32X - s64H), s32Clamp64(s32Y - s64H), s32Clamp64(s32X + s64H), s32Clamp64(s32Y + s64H)};
}

// The text of a zero-padded field of at most n characters.
S32 s32FieldLength(const U8* pu8, S32 n) {
  const void* pv = memchr(pu8, 0, static_cast<size_t>(n));
  return pv != nullptr ? static_cast<S32>(static_cast<const U8*>(pv) - pu8) : n;
}

MapObject* pNewObject(S32 s32TextLength) {
  auto* p = static_cast<MapObject*>(cl_malloc(static_cast<S32>(sizeof(MapObject)) + s32TextLength + 1));
  if (p == nullptr) return nullptr;
  memset(p, 0, sizeof *p);
  p->text = reinterpret_cast<char*>(p + 1);
  p->textLength = s32TextLength;
  p->text[s32TextLength] = '\0';
  return p;
}

S32 s32AbsKind(S32 s32Kind) { return s32Kind == INT_MIN ? INT_MAX : s32Kind < 0 ? -s32Kind : s32Kind; }

// The next cell block of an enumeration; FALSE at the end of the walk, or on
// a read that fails (which ends the walk).
bool bNextBlock(ObjectEnumerator* e) {
  if (e->s32Cell < 0) return false;
  S32 s32Cell = -1, s32Length = 0;
  if (FnwNextPresentCell(&e->walk, e->pFile, sIndexOf(e->trailer), &s32Cell, &s32Length) != FNW_CELL_STEP::CELL) {
    e->s32Cell = -1;
    return false;
  }
  e->pBlock = FnwReadCellBlock(e->pFile, s32Cell, FnwCellWalkBounds(&e->walk, s32Cell), s32Length, e->s32RecordSize,
                               &e->bDamaged);
  e->s32Cell = e->pBlock != nullptr ? s32Cell : -1;
  return e->pBlock != nullptr;
}

void vDropBlock(ObjectEnumerator* e) {
  if (e->pBlock != nullptr) cl_free(e->pBlock);
  e->pBlock = nullptr;
}

S32 s32LabelCode(const char acCode[2]) {
  S32 s32 = 0;
  for (S32 i = 0; i < 2 && acCode[i] >= '0' && acCode[i] <= '9'; ++i) s32 = 10 * s32 + (acCode[i] - '0');
  return s32;
}

bool bFilePath(char* pcPath, S32 s32Size, const char* pcFolder, const char* pcName) {
  const int n = snprintf(pcPath, static_cast<size_t>(s32Size), "%s%s%s", pcFolder, MapPrefix, pcName);
  return n >= 0 && n < s32Size;
}

}  // namespace

CL_BOOL FnwReadObjectTrailer(FILE* pFile, FNW_OBJECT_TRAILER* pTrailer) {
  U8 au8[FNW_OBJECT_TRAILER_SIZE];
  if (pFile == nullptr || db_fseek(pFile, -FNW_OBJECT_TRAILER_SIZE, SEEK_END) != 0) return FALSE;
  const S32 s32End = db_ftell(pFile);
  if (db_fread(au8, SITE_OBJECT_TRAILER, FNW_OBJECT_TRAILER_SIZE, pFile) != FNW_OBJECT_TRAILER_SIZE) return FALSE;
  FNW_OBJECT_TRAILER t{CL_s32Le(au8), CL_s32Le(au8 + 4), CL_s32Le(au8 + 8), CL_s32Le(au8 + 12), CL_s32Le(au8 + 16)};
  if (t.s32Entries < 0 || t.s32Entries > FNW_MAX_INDEX_ENTRIES - 1 || t.s32Levels < 0 ||
      t.s32Levels > FNW_MAX_INDEX_LEVELS || t.s32Root < 0 || t.s32Root >= s32End) {
    return FALSE;
  }
  t.s32Entries += 1;
  *pTrailer = t;
  return TRUE;
}

S32 FnwGridIndexOfId(S32 s32Id) {
  for (S32 i = 0; i < NumGrids; ++i) {
    if (GridDefs[i].s32Id == s32Id) return i;
  }
  return -1;
}

void* FnwReadCellData(FILE* pFile, S32 s32Length, S32 s32RecordSize, S32 s32Header, S32* ps32Count,
                      CL_BOOL* pbDamaged) {
  if (s32Length < 0 || s32RecordSize <= 0 || s32Header < 0) return nullptr;
  const S32 s32Count = s32Length / s32RecordSize;
  if (s32Length % s32RecordSize != 0) {
    // The bytes after the last whole record belong to no record: the file is
    // damaged there and they are not read.
    *pbDamaged = TRUE;
    ++s_s32DamagedCells;
    FnwErrorTrace("cell data is no whole number of records");
  }
  const S32 s32Bytes = s32Count * s32RecordSize;
  if (s32Bytes > INT_MAX - s32Header - 8) return nullptr;
  auto* pu8 = static_cast<U8*>(cl_malloc(s32Header + s32Bytes));
  if (pu8 == nullptr) return nullptr;
  if (s32Bytes > 0 && db_fread(pu8 + s32Header, SITE_CELL_RECORDS, s32Bytes, pFile) != s32Bytes) {
    cl_free(pu8);
    return nullptr;
  }
  *ps32Count = s32Count;
  return pu8;
}

CellBlock* FnwReadCellBlock(FILE* pFile, S32 s32Cell, const FNW_BOUNDS& bounds, S32 s32Length, S32 s32RecordSize,
                            CL_BOOL* pbDamaged) {
  S32 s32Count = 0;
  auto* pBlock = static_cast<CellBlock*>(
      FnwReadCellData(pFile, s32Length, s32RecordSize, static_cast<S32>(sizeof(CellBlock)), &s32Count, pbDamaged));
  if (pBlock != nullptr) *pBlock = CellBlock{s32Cell, s32Count, 0, 0, bounds, reinterpret_cast<U8*>(pBlock + 1)};
  return pBlock;
}

S32 FnwDamagedCells() { return s_s32DamagedCells; }

S32 FnwCellFractionToWorld(S32 s32Min, S32 s32Size, S32 s32Fraction) {
  return s32Clamp64(s32Min + (S64{s32Fraction} / 10) * s32Size / 1000);
}

CL_BOOL FnwBeginEnumObjects(S32 s32CentreX, S32 s32CentreY, double dRadius, double dMetersPerPixel, S32 s32Kind,
                            ObjectEnumerator** ppEnum) {
  if (ppEnum == nullptr) return FALSE;
  *ppEnum = nullptr;
  char acName[32];
  S32 s32RecordSize = FNW_POINT_RECORD_SIZE;
  switch (s32AbsKind(s32Kind)) {
    case FNW_KIND_CITY:
      snprintf(acName, sizeof acName, "cities.bin");
      s32RecordSize = FNW_NAME_RECORD_SIZE;
      break;
    case FNW_KIND_LAKE:
      snprintf(acName, sizeof acName, "lnames.bin");
      s32RecordSize = FNW_NAME_RECORD_SIZE;
      break;
    case FNW_KIND_GRID_OBJECT: {
      if (NumGrids <= 0) return FALSE;
      // The grid whose resolution suits the scale, never finer than the
      // grid for 800 m per pixel.
      const double g = std::min(dMetersPerPixel, FNW_GRID_OBJECT_SCALE_LIMIT);
      S32 s32Grid = NumGrids - 1;
      for (S32 i = 0; i < NumGrids; ++i) {
        if (GridDefs[i].dResolution <= g) {
          s32Grid = i;
          break;
        }
      }
      snprintf(acName, sizeof acName, "%ldS.bin", static_cast<long>(GridDefs[s32Grid].s32Id));
      break;
    }
    default:
      snprintf(acName, sizeof acName, "pnts.bin");
      break;
  }
  char acPath[FNW_PATH_SIZE];
  if (!FnwCardFilePath(acPath, sizeof acPath, acName, TRUE)) return FALSE;
  FILE* pFile = db_fopen2(acPath, "rb");
  if (pFile == nullptr) return FALSE;
  FNW_OBJECT_TRAILER sTrailer;
  const S32 s32Grid = FnwReadObjectTrailer(pFile, &sTrailer) ? FnwGridIndexOfId(sTrailer.s32Grid) : -1;
  auto* e = s32Grid >= 0 ? static_cast<ObjectEnumerator*>(cl_malloc(sizeof(ObjectEnumerator))) : nullptr;
  if (e == nullptr) {
    db_fclose(pFile);
    return FALSE;
  }
  memset(e, 0, sizeof *e);
  SetGridVals(s32Grid);
  FnwSetDepthFilters(dMetersPerPixel);
  e->centre = FNW_POINT{s32CentreX, s32CentreY};
  e->pFile = pFile;
  e->window = sWindowOf(s32CentreX, s32CentreY, dRadius);
  FnwCellWalkBegin(&e->walk, s32Grid, e->window);
  e->s32Cell = 0;
  e->s32Kind = s32Kind;
  e->trailer = sTrailer;
  e->s32RecordSize = s32RecordSize;
  *ppEnum = e;
  return TRUE;
}

CL_BOOL FnwEnumNextObject(ObjectEnumerator* e, MapObject** ppObject) {
  if (ppObject != nullptr) *ppObject = nullptr;
  if (e == nullptr || ppObject == nullptr || e->s32RecordSize != FNW_POINT_RECORD_SIZE) return FALSE;
  const S32 s32Want = s32AbsKind(e->s32Kind);
  for (;;) {
    if (e->pBlock == nullptr && !bNextBlock(e)) return FALSE;
    CellBlock* b = e->pBlock;
    while (b->s32Next < b->s32Count) {
      FNW_POINT_REC r;
      (void)DecodePointRec(&r, b->pu8Records + static_cast<size_t>(b->s32Next++) * FNW_POINT_RECORD_SIZE);
      const S32 x = FnwCellFractionToWorld(b->bounds.s32MinX, b->bounds.s32MaxX - b->bounds.s32MinX, r.s32X);
      const S32 y = FnwCellFractionToWorld(b->bounds.s32MinY, b->bounds.s32MaxY - b->bounds.s32MinY, r.s32Y);
      if (r.s32Kind != s32Want || !PointInBound(x, y, e->window)) continue;
      char* pcText = nullptr;
      const S32 s32Length = e->s32Kind > 2 ? GetObjectText(&r, &pcText) : 0;
      MapObject* p = pNewObject(s32Length);
      if (p != nullptr && s32Length > 0) memcpy(p->text, pcText, static_cast<size_t>(s32Length));
      if (pcText != nullptr) cl_free(pcText);
      if (p == nullptr) {
        e->s32Cell = -1;
        vDropBlock(e);
        return FALSE;
      }
      p->kind = r.s32Kind;
      p->symbol = r.s32Symbol;
      p->population = 16;
      p->labelCode = 1;
      p->x = x;
      p->y = y;
      *ppObject = p;
      return TRUE;
    }
    vDropBlock(e);
  }
}

CL_BOOL FnwEnumNextName(ObjectEnumerator* e, MapObject** ppObject) {
  if (ppObject != nullptr) *ppObject = nullptr;
  if (e == nullptr || ppObject == nullptr || e->s32RecordSize != FNW_NAME_RECORD_SIZE) return FALSE;
  const S32 s32Want = s32AbsKind(e->s32Kind);
  for (;;) {
    if (e->pBlock == nullptr && !bNextBlock(e)) return FALSE;
    CellBlock* b = e->pBlock;
    while (b->s32Next < b->s32Count && b->s32NamesAccepted < MaxNamesPerTile) {
      FNW_NAME_REC r;
      DecodeNameRec(&r, b->pu8Records + static_cast<size_t>(b->s32Next++) * FNW_NAME_RECORD_SIZE);
      if (r.s32Population < MinPopulation) {
        // Names are stored by falling population: the rest are smaller.
        b->s32Next = b->s32Count;
        break;
      }
      const S32 x = FnwCellFractionToWorld(b->bounds.s32MinX, b->bounds.s32MaxX - b->bounds.s32MinX, r.s32X);
      const S32 y = FnwCellFractionToWorld(b->bounds.s32MinY, b->bounds.s32MaxY - b->bounds.s32MinY, r.s32Y);
      if (r.s32Type + 10 != s32Want || !PointInBound(x, y, e->window)) continue;
      const S32 s32Length = static_cast<S32>(strlen(r.acText));
      MapObject* p = pNewObject(s32Length);
      if (p == nullptr) {
        e->s32Cell = -1;
        vDropBlock(e);
        return FALSE;
      }
      memcpy(p->text, r.acText, static_cast<size_t>(s32Length));
      p->kind = r.s32Type + 10;
      p->symbol = r.s32Type;
      p->population = r.s32Population;
      p->labelCode = p->kind == FNW_KIND_LAKE ? s32LabelCode(r.acCode) : 1;
      p->x = x;
      p->y = y;
      ++b->s32NamesAccepted;
      *ppObject = p;
      return TRUE;
    }
    vDropBlock(e);
  }
}

void FnwEndEnumObjects(ObjectEnumerator* e) {
  if (e == nullptr) return;
  (void)GetObjectText(nullptr, nullptr);
  db_fclose(e->pFile);
  vDropBlock(e);
  cl_free(e);
}

CL_BOOL FnwEnumObjectsDamaged(const ObjectEnumerator* e) { return e != nullptr ? e->bDamaged : FALSE; }

S32 GetObjectText(const FNW_POINT_REC* pRecord, char** ppcText) {
  if (pRecord == nullptr || ppcText == nullptr) {
    vCloseText();
    return 0;
  }
  *ppcText = nullptr;
  const S32 s32Name = static_cast<S32>(strnlen(pRecord->acName, FNW_POINT_NAME_SIZE));
  if (s32Name > 0) {
    *ppcText = static_cast<char*>(cl_malloc(s32Name + 1));
    if (*ppcText == nullptr) return 0;
    memcpy(*ppcText, pRecord->acName, static_cast<size_t>(s32Name));
    (*ppcText)[s32Name] = '\0';
    return s32Name;
  }
  if (pRecord->s32TextFlag == 0 || !WantExtendedText) return 0;
  if (s_pTextFile == nullptr) {
    char acPath[FNW_PATH_SIZE];
    if (!FnwCardFilePath(acPath, sizeof acPath, "text.bin", TRUE)) return 0;
    s_pTextFile = db_fopen2(acPath, "rb");
    if (s_pTextFile != nullptr && !FnwReadObjectTrailer(s_pTextFile, &s_sTextTrailer)) vCloseText();
    if (s_pTextFile == nullptr) return 0;
  }
  FNW_CELL_RECORD sRecord;
  if (FnwFindCell(s_pTextFile, sIndexOf(s_sTextTrailer), pRecord->s32Id, &sRecord) != FNW_FIND::FOUND ||
      sRecord.s32Length <= 0 || sRecord.s32Length > FNW_MAX_LONG_TEXT) {
    return 0;
  }
  char* pc = static_cast<char*>(cl_malloc(sRecord.s32Length + 1));
  if (pc == nullptr) return 0;
  if (db_fread(pc, SITE_TEXT, sRecord.s32Length, s_pTextFile) != sRecord.s32Length) {
    cl_free(pc);
    return 0;
  }
  pc[sRecord.s32Length] = '\0';
  vCloseText();
  // A zero inside the stored text ends it.
  *ppcText = pc;
  return static_cast<S32>(strlen(pc));
}

CL_BOOL FnwGetObjectNameFromID(S32 s32Symbol, char* pcText, S32 s32Size) {
  if (pcText == nullptr || s32Size <= 0) return FALSE;
  pcText[0] = '\0';
  char acPath[FNW_PATH_SIZE];
  if (!FnwCardFilePath(acPath, sizeof acPath, "objlst.txt", TRUE)) return FALSE;
  FILE* pFile = db_fopen(acPath, "rb");
  if (pFile == nullptr) return FALSE;
  char acText[FNW_OBJLST_SEARCH + 1];
  const S32 n = db_fread(acText, SITE_OBJLST, FNW_OBJLST_SEARCH, pFile);
  db_fclose(pFile);
  acText[std::max(n, 0)] = '\0';
  char acKey[24];
  snprintf(acKey, sizeof acKey, "|%ld,", static_cast<long>(s32Symbol));
  const char* pc = strstr(acText, acKey);
  if (pc == nullptr) return FALSE;
  pc += strlen(acKey);
  const size_t nName = std::min(strcspn(pc, "\r"), static_cast<size_t>(s32Size - 1));
  memcpy(pcText, pc, nName);
  pcText[nName] = '\0';
  return TRUE;
}

CL_BOOL LoadCorvaneSymList(const char* pcFolder) {
  if (pcFolder == nullptr) return FALSE;
  char acPath[FNW_PATH_SIZE];
  bool bWide = true;
  FILE* pFile = bFilePath(acPath, sizeof acPath, pcFolder, "symls2.bin") ? db_fopen(acPath, "rb") : nullptr;
  if (pFile == nullptr) {
    bWide = false;
    pFile = bFilePath(acPath, sizeof acPath, pcFolder, "symlst.bin") ? db_fopen(acPath, "rb") : nullptr;
  }
  if (pFile == nullptr) return FALSE;
  U8 au8Head[4];
  bool bSound = db_fread(au8Head, SITE_SYMLIST, 4, pFile) == 4;
  const S32 s32Min = CL_s16Le(au8Head), s32Max = CL_s16Le(au8Head + 2);
  const S32 s32Count = s32Max - s32Min + 1;
  // The table holds 4,096 codes; a list that claims more, or none, is refused.
  bSound = bSound && s32Count >= 1 && s32Count <= FNW_SYMDEP_SIZE;
  static U8 s_au8Entries[FNW_SYMDEP_SIZE * 4];
  const S32 s32Bytes = s32Count * (bWide ? 4 : 2);
  bSound = bSound && db_fread(s_au8Entries, SITE_SYMLIST, s32Bytes, pFile) == s32Bytes;
  db_fclose(pFile);
  if (!bSound) {
    FnwErrorTrace("symbol depth list refused");
    return FALSE;
  }
  for (S32 i = 0; i < s32Count; ++i) {
    if (bWide) {
      SymDep[i][0] = CL_s16Le(s_au8Entries + 4 * i);
      SymDep[i][1] = CL_s16Le(s_au8Entries + 4 * i + 2);
    } else {
      SymDep[i][0] = s_au8Entries[2 * i];
      SymDep[i][1] = s_au8Entries[2 * i + 1];
    }
  }
  SymDepMinSym = s32Min;
  SymDepMaxSym = s32Max;
  return TRUE;
}

void FnwClearSymList() {
  SymDepMinSym = 1;
  SymDepMaxSym = 0;
}

CL_BOOL FnwSymbolDepths(S32 s32Code, S32* ps32Shallow, S32* ps32Deep) {
  if (s32Code < SymDepMinSym || s32Code > SymDepMaxSym) return FALSE;
  *ps32Shallow = SymDep[s32Code - SymDepMinSym][0];
  *ps32Deep = SymDep[s32Code - SymDepMinSym][1];
  return TRUE;
}

S32 DecodePointRec(FNW_POINT_REC* pOut, const U8* p) {
  pOut->s32Id = CL_s32Le(p);
  const S32 s32Symbol = CL_s16Le(p + 4);
  pOut->s32TextFlag = CL_s16Le(p + 6);
  pOut->s32X = CL_s16Le(p + 8);
  pOut->s32Y = CL_s16Le(p + 10);
  const S32 n = s32FieldLength(p + 12, FNW_POINT_NAME_SIZE);
  memcpy(pOut->acName, p + 12, static_cast<size_t>(n));
  pOut->acName[n] = '\0';
  if (s32Symbol < 0) {
    pOut->s32Symbol = -s32Symbol;
    pOut->s32Kind = FNW_KIND_GRID_OBJECT;
  } else {
    pOut->s32Symbol = s32Symbol;
    pOut->s32Kind = n > 0 || pOut->s32TextFlag == 1 ? FNW_KIND_CHART_TEXT : FNW_KIND_NAVAID;
  }
  return pOut->s32Kind == FNW_KIND_GRID_OBJECT ? FNW_KIND_GRID_OBJECT : 0;
}

void DecodeNameRec(FNW_NAME_REC* pOut, const U8* p) {
  pOut->s32Population = CL_s32Le(p);
  pOut->s32Type = CL_s16Le(p + 4);
  pOut->s32TextLength = CL_s16Le(p + 6);
  pOut->s32X = CL_s16Le(p + 8);
  pOut->s32Y = CL_s16Le(p + 10);
  pOut->acCode[0] = static_cast<char>(p[12]);
  pOut->acCode[1] = static_cast<char>(p[13]);
  const S32 n = s32FieldLength(p + 16, FNW_NAME_TEXT_SIZE);
  memcpy(pOut->acText, p + 16, static_cast<size_t>(n));
  pOut->acText[n] = '\0';
}

void DecodeTextRec(FNW_CTEXT_REC* pOut, const U8* p) {
  pOut->s16Position = CL_s16Le(p);
  pOut->u8Char = p[2];
  pOut->u8Reserved = p[3];
  pOut->s16X = CL_s16Le(p + 4);
  pOut->s16Y = CL_s16Le(p + 6);
  pOut->s16FontSize = CL_s16Le(p + 8);
  pOut->s16Angle = CL_s16Le(p + 10);
}

S32 FnwGetChartText(const MapObject* pObject, S32 s32Kind, S32* ps32X, S32* ps32Y, char* pcText, S32 s32Max) {
  if (pObject == nullptr || (s32Kind != 0 && s32Kind != pObject->kind)) return 0;
  *ps32X = pObject->x;
  *ps32Y = pObject->y;
  const S32 n = std::clamp(std::min(pObject->textLength, s32Max), 0, INT_MAX);
  if (pcText == nullptr) return 0;
  memcpy(pcText, pObject->text, static_cast<size_t>(n));
  pcText[n] = '\0';
  return n;
}

CL_BOOL FnwGetNavaidData(const MapObject* pObject, S32* ps32X, S32* ps32Y, S32* ps32Symbol) {
  if (pObject == nullptr || pObject->kind != FNW_KIND_NAVAID) return FALSE;
  *ps32X = pObject->x;
  *ps32Y = pObject->y;
  *ps32Symbol = pObject->symbol;
  return TRUE;
}

CL_BOOL FnwGetHighwayShieldData() { return TRUE; }

void FnwObjectsClose() {
  vCloseText();
  s_s32DamagedCells = 0;
}

void FNW_OBJECTS_vTestReset() {
  s_pTextFile = nullptr;
  s_s32DamagedCells = 0;
  MaxNamesPerTile = INT_MAX;
  MinPopulation = 0;
  WantExtendedText = FALSE;
  FnwClearSymList();
}
TEST_RESET(TEST_RESET_LAKECHART - 2, FNW_OBJECTS_vTestReset);
