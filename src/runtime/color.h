// The interface's 256-entry colour lookup table and the fixed colour table of
// the trolling-motor link screens. Drawing code turns a colour index into an
// RGB565 colour through gCOLOR_pcolColorTable; the tasks that own a section of
// the table (readout palette, icon palette, chart palette) rewrite it to switch
// palettes. Sections outside the table are cut to it.
#pragma once

#include "l_types.h"

// An RGB565 colour: red bits 15 to 11, green 10 to 5, blue 4 to 0.
typedef U16 COLOR;

constexpr U32 COLOR_TABLE_SIZE = 256;
constexpr U32 COLOR_PIVORA_TABLE_SIZE = 23;

// The live table; sections are overwritten at run time by their owners.
extern COLOR* gCOLOR_pcolColorTable;

// One entry of the live table. An owner may switch its section while another
// task draws, so every entry is read and written as one relaxed atomic word:
// a frame drawn meanwhile sees each entry old or new.
[[nodiscard]] inline COLOR COLOR_colEntry(U32 u32Index) {
  return __atomic_load_n(&gCOLOR_pcolColorTable[u32Index], __ATOMIC_RELAXED);
}

void COLOR_vSetColorTableSection(U32 u32StartIndex, U32 u32Count, const COLOR* pcolorSource);
void COLOR_vFetchColorTableSection(U32 u32StartIndex, U32 u32Count, COLOR* pcolorDest);
// Copies entry by entry in ascending order, so an overlapping copy upwards
// repeats the first entries.
void COLOR_vCopyColorTableSection(U32 u32SourceIndex, U32 u32DestinationIndex, U32 u32Count);
void COLOR_vSetPOSPalette();
void COLOR_vSetStandardPalette();
// The link screens' colour of an index; 0 beyond the table.
[[nodiscard]] COLOR COLOR_vGetPivoraColorDef(U32 u32ColorIndex);

// The table's start-up contents, for resetting it and for tests.
[[nodiscard]] const COLOR* COLOR_pcolDefaultColorTable();
// Puts the whole table back to its start-up contents.
void COLOR_vResetColorTable();
