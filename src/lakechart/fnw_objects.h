// Map objects, names and symbol lists of a lake-chart card: the point
// objects (pnts.bin), city and lake names (cities.bin, lnames.bin) and the
// grid objects of each grid (<grid id>S.bin), enumerated over a square
// window round a world point cell by cell; the long texts of objects
// (text.bin), the names of symbols (objlst.txt) and the symbol depth list
// (symls2.bin or symlst.bin) that gives the depths of the tiles' area codes.
// Label placement and the object texts at a position enumerate through this
// module; depth colouring and depth sampling read the symbol depth list.
// Module-wide state (current grid, name limits, the depth list, the open
// text.bin) under the caller's chart-instance lock.
#pragma once

#include <cstdio>

#include "lakechart/cl_types.h"
#include "lakechart/fnw_cellwalk.h"
#include "lakechart/fnw_view.h"

constexpr S32 FNW_OBJECT_TRAILER_SIZE = 20;
constexpr S32 FNW_POINT_RECORD_SIZE = 76;
constexpr S32 FNW_NAME_RECORD_SIZE = 84;
constexpr S32 FNW_CTEXT_RECORD_SIZE = 12;
constexpr S32 FNW_POINT_NAME_SIZE = 64;
constexpr S32 FNW_NAME_TEXT_SIZE = 68;
constexpr S32 FNW_SYMDEP_SIZE = 4096;
constexpr S32 FNW_OBJLST_SEARCH = 1024;
constexpr S32 FNW_MAX_LONG_TEXT = 65535;  // longer texts in text.bin are damaged
constexpr double FNW_GRID_OBJECT_SCALE_LIMIT = 800.0;

// Object kinds of an enumeration; the kind asked for selects the file by its
// absolute value (any other value: pnts.bin).
enum : S32 {
  FNW_KIND_NAVAID = 3,        // a symbol without a name
  FNW_KIND_CHART_TEXT = 4,    // a named symbol or a chart text
  FNW_KIND_CITY = 11,         // cities.bin
  FNW_KIND_LAKE = 12,         // lnames.bin
  FNW_KIND_GRID_OBJECT = 13,  // <grid id>S.bin: highway shields and the like
};

// The last 20 bytes of an object file (and of text.bin and the contour-text
// files): five S32.
struct FNW_OBJECT_TRAILER {
  S32 s32Grid;     // grid id (in text.bin unused)
  S32 s32Entries;  // entries per index block: the stored value plus one, 1 to 65
  S32 s32Levels;   // 0 to 8
  S32 s32Root;     // file offset of the root index block
  S32 s32Reserved;
};

// One object handed out by an enumeration: record and text share one
// engine-heap block, which the caller frees with cl_free.
struct MapObject {
  S32 kind;
  S32 symbol;      // made positive for grid objects; the type for names
  S32 population;  // names: the record's; point objects: 16
  S32 labelCode;   // lake names: their two-character decimal code; else 1
  S32 x;
  S32 y;
  S32 as32Reserved[2];
  S32 textLength;
  char* text;  // textLength characters and a zero
};

// A point record unpacked.
struct FNW_POINT_REC {
  S32 s32Id;      // key of the long text in text.bin
  S32 s32Symbol;  // negative on the card for a grid object; made positive here
  S32 s32TextFlag;
  S32 s32X;  // 0 ... 10,000 of the cell from its west edge
  S32 s32Y;  // 0 ... 10,000 of the cell from its south edge
  char acName[FNW_POINT_NAME_SIZE + 1];
  S32 s32Kind;
};

// A name record unpacked.
struct FNW_NAME_REC {
  S32 s32Population;
  S32 s32Type;  // 1 city, 2 lake
  S32 s32TextLength;
  S32 s32X;
  S32 s32Y;
  char acCode[2];
  char acText[FNW_NAME_TEXT_SIZE + 1];
};

// A contour text record unpacked: the six 16-bit halves of its three words.
struct FNW_CTEXT_REC {
  S16 s16Position;  // of the character in its label; 0 starts a label
  U8 u8Char;        // a digit, or '!' for a label drawn without the nearby-label filter
  U8 u8Reserved;
  S16 s16X;  // 0 ... 10,000 of the cell from its west edge
  S16 s16Y;  // 0 ... 10,000 of the cell from its north edge
  S16 s16FontSize;
  S16 s16Angle;  // tenths of a degree
};

// The records of one cell as read (engine heap; the records follow it).
struct CellBlock {
  S32 s32Cell;
  S32 s32Count;
  S32 s32Next;           // the next record to hand out
  S32 s32NamesAccepted;  // name files: names handed out from this cell
  FNW_BOUNDS bounds;
  U8* pu8Records;
};

// An enumeration of one object file over a window (engine heap).
struct ObjectEnumerator {
  FNW_POINT centre;
  FILE* pFile;
  FNW_BOUNDS window;
  FNW_CELL_WALK walk;  // position of the walk; its grid is the file's
  S32 s32Cell;         // the current cell, -1 once the walk has ended
  S32 s32Kind;         // as asked: a negative kind fetches no long texts
  FNW_OBJECT_TRAILER trailer;
  CellBlock* pBlock;
  S32 s32RecordSize;
  CL_BOOL bDamaged;  // a cell's data was not a whole number of records
};

// Module variables.
extern S32 MaxNamesPerTile;       // names handed out per cell at most
extern S32 MinPopulation;         // smallest population handed out
extern CL_BOOL WantExtendedText;  // long texts are looked up in text.bin
// The symbol depth list: entry c - minsym holds {shallow, deep} of area code c.
extern S16 SymDep[FNW_SYMDEP_SIZE][2];
extern S32 SymDepMinSym, SymDepMaxSym;  // an empty list has max < min

// Reads and checks the trailer of an object-frame file: 1 to 65 entries, 0 to
// 8 levels, the root before the trailer. FALSE otherwise.
[[nodiscard]] CL_BOOL FnwReadObjectTrailer(FILE* pFile, FNW_OBJECT_TRAILER* pTrailer);
// The index of the grid with that id, -1 when the card has none.
[[nodiscard]] S32 FnwGridIndexOfId(S32 s32Id);
// Reads the whole records of s32RecordSize among a cell's s32Length bytes
// of data at the file's position into a new engine-heap block, behind
// s32Header bytes left for the caller's record; null when they cannot be
// read or memory runs out. A remainder that is no whole record is not read:
// it sets *pbDamaged and counts as a damaged cell.
[[nodiscard]] void* FnwReadCellData(FILE* pFile, S32 s32Length, S32 s32RecordSize, S32 s32Header, S32* ps32Count,
                                    CL_BOOL* pbDamaged);
// The same as a CellBlock.
[[nodiscard]] CellBlock* FnwReadCellBlock(FILE* pFile, S32 s32Cell, const FNW_BOUNDS& bounds, S32 s32Length,
                                          S32 s32RecordSize, CL_BOOL* pbDamaged);
// Cells whose data was not a whole number of records, since the card opened.
[[nodiscard]] S32 FnwDamagedCells();
// World position of a point in 1/10,000 of a cell: min + ((f / 10) x size) / 1000.
[[nodiscard]] S32 FnwCellFractionToWorld(S32 s32Min, S32 s32Size, S32 s32Fraction);

// Starts an enumeration of the objects of a kind within radius metres of a
// world point. FALSE (nothing handed out) when the file is missing, its
// trailer cannot be read or names a grid the card does not have.
[[nodiscard]] CL_BOOL FnwBeginEnumObjects(S32 s32CentreX, S32 s32CentreY, double dRadius, double dMetersPerPixel,
                                          S32 s32Kind, ObjectEnumerator** ppEnum);
// The next point object of the kind in the window; FALSE at the end.
[[nodiscard]] CL_BOOL FnwEnumNextObject(ObjectEnumerator* pEnum, MapObject** ppObject);
// The next accepted name of the kind in the window; FALSE at the end.
[[nodiscard]] CL_BOOL FnwEnumNextName(ObjectEnumerator* pEnum, MapObject** ppObject);
// Closes text.bin and the object file, frees the block and the enumerator.
void FnwEndEnumObjects(ObjectEnumerator* pEnum);
// Whether the enumeration met a damaged cell.
[[nodiscard]] CL_BOOL FnwEnumObjectsDamaged(const ObjectEnumerator* pEnum);

// The text of a point object: its name, else its long text when it has one
// and long texts are wanted. The length; *ppcText a new engine-heap block
// (null for length 0). With null arguments only closes text.bin.
S32 GetObjectText(const FNW_POINT_REC* pRecord, char** ppcText);
// The name of a symbol from the first 1,024 bytes of objlst.txt, at most
// s32Size - 1 characters; FALSE (empty text) when missing.
[[nodiscard]] CL_BOOL FnwGetObjectNameFromID(S32 s32Symbol, char* pcText, S32 s32Size);
// Loads the card folder's symbol depth list; FALSE (the list as it was) when
// neither file exists or the one read is damaged.
[[nodiscard]] CL_BOOL LoadCorvaneSymList(const char* pcFolder);
// Empties the symbol depth list.
void FnwClearSymList();
// The depths of an area code: TRUE with shallow and deep depth when the list
// holds the code.
[[nodiscard]] CL_BOOL FnwSymbolDepths(S32 s32Code, S32* ps32Shallow, S32* ps32Deep);

// Record helpers for callers of the engine.
// Unpacks a 76-byte point record; the kind when it is 13, else 0.
S32 DecodePointRec(FNW_POINT_REC* pOut, const U8* pu8Record);
void DecodeNameRec(FNW_NAME_REC* pOut, const U8* pu8Record);
void DecodeTextRec(FNW_CTEXT_REC* pOut, const U8* pu8Record);
// 0 when a kind is given and differs from the object's; else the position
// and at most s32Max characters of its text with a zero (s32Max + 1 bytes);
// the characters written.
S32 FnwGetChartText(const MapObject* pObject, S32 s32Kind, S32* ps32X, S32* ps32Y, char* pcText, S32 s32Max);
// TRUE with position and symbol for a navaid (kind 3), else FALSE.
[[nodiscard]] CL_BOOL FnwGetNavaidData(const MapObject* pObject, S32* ps32X, S32* ps32Y, S32* ps32Symbol);
[[nodiscard]] CL_BOOL FnwGetHighwayShieldData();

// The card closes: text.bin closed, the list of damaged cells restarted.
void FnwObjectsClose();
