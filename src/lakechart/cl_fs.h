// File layer of the lake-chart engine: every card file is read through it. It
// counts and (while the timing switch is on) times opens, seeks and reads per
// read site and per file, reads little-endian values, and offers a buffered
// open for the files rendering reads again and again (tile files, sub-file
// indexes, symbol lists): each read of such a file is remembered by (file,
// offset, length) in a read buffer from the engine heap, and the same read
// later is served from memory; seeks on such a file only move a remembered
// position. Module-wide state, used under the caller's chart-instance lock.
#pragma once

#include <cstdio>

#include "lakechart/cl_types.h"

constexpr S32 CL_READ_SITES = 36;
constexpr S32 CL_OPEN_FILES = 32;
constexpr S32 CL_READ_RECORDS = 1024;
constexpr S32 CL_READBUF_DEFAULT = 1048576;
constexpr S32 CL_FILE_KEY_SIZE = 10;  // base name, at most 9 characters, and a zero

// Read statistics: reset at the start of every image render (but for the
// render and abort counts); times are milliseconds and stay 0 while the
// timing switch is off.
struct CL_READ_STATS {
  S32 s32Opens;
  S32 s32LongestOpen;
  S32 s32Seeks;
  S32 s32LongestSeek;
  S32 s32Reads;
  S64 s64BytesRequested;
  S64 s64BytesRead;  // bytes actually read from files
  S32 s32ReadTime;
  S32 as32SiteReads[CL_READ_SITES];
  S32 as32SiteTime[CL_READ_SITES];
  S32 as32FileTime[CL_OPEN_FILES];
  S64 as64FileBytes[CL_OPEN_FILES];
  S32 as32FileOrder[8];  // SortFileTimes: table entries, longest read time first, -1 unused
  S32 s32DecompressTime;
  S32 s32ReadsNotNeeded;
  S32 s32StretchCalls;
  S32 s32StretchTime;
  S32 s32ImageCalls;     // renders since the unit started; kept by ClearReadStats
  S32 s32ImageTime;      // the last render's milliseconds
  S32 s32AbortedImages;  // renders abandoned since the unit started; kept by ClearReadStats
};

// A chart file opened as a card file (U_FILE_pOpen: plain files only, no
// link followed), counted and timed; null when it cannot be opened.
[[nodiscard]] FILE* db_fopen(const char* pcPath, const char* pcMode);
// Buffered open: the file joins the open-file table under its key (base name
// without folder and extension, at most 9 characters, lower case); reads of
// it go through the read buffer. A plain db_fopen when buffering is off.
[[nodiscard]] FILE* db_fopen2(const char* pcPath, const char* pcMode);
// Closes through LS_fclose; a buffered file leaves the table's current slot.
void db_fclose(FILE* pFile);
// Reads up to s32Length bytes at the file's position, counted under the read
// site; through the read buffer when the file was opened buffered. The count
// read (0 or less when nothing could be read).
[[nodiscard]] S32 db_fread(void* pvBuffer, S32 s32Site, S32 s32Length, FILE* pFile);
// db_fread when bBuffered, plain fread otherwise; TRUE when anything was read.
[[nodiscard]] CL_BOOL db_fread2(void* pvBuffer, S32 s32Site, S32 s32Length, FILE* pFile, CL_BOOL bBuffered);
// On a buffered file only the remembered position moves (SEEK_SET, SEEK_CUR,
// SEEK_END); 0, or -1 for a position before the start. Else fseek, timed.
[[nodiscard]] S32 db_fseek(FILE* pFile, S32 s32Offset, S32 s32Whence);
[[nodiscard]] S32 db_ftell(FILE* pFile);

// One little-endian value through db_fread (site 1); 0 when it could not be
// read whole.
[[nodiscard]] S32 cl_freadS32(FILE* pFile);
[[nodiscard]] S16 cl_freadS16(FILE* pFile);
[[nodiscard]] double cl_freadF64(FILE* pFile);

// Size of an open stream, left at its start; -1 when it cannot be measured.
[[nodiscard]] S32 ClFileSize(FILE* pFile);

// Result of ClLoadFile besides the size.
enum : S32 {
  CL_LOAD_NO_FILE = -1,    // cannot be opened or measured
  CL_LOAD_NO_MEMORY = -2,  // larger than the limit or the engine heap
  CL_LOAD_SHORT = -3,      // read fewer bytes than its size
};
// Reads a whole card file into a new engine-heap block with a zero after it
// (so text parsing cannot run past the end), counted under the read site.
// The size and *ppu8Block, or a CL_LOAD_ value and null.
[[nodiscard]] S32 ClLoadFile(const char* pcPath, S32 s32Site, S32 s32MaxBytes, U8** ppu8Block);

// The read-buffer core behind db_fread for table entry s32File. File -2
// answers the share of bytes served from memory, in percent of the bytes
// asked for since the last such call, and starts both counts again.
[[nodiscard]] S32 BufferedRead(FILE* pFile, S32 s32File, S32 s32Length, void* pvBuffer);
// Empties the buffer and its index; bFree also gives both blocks back to the
// engine heap and empties the table. Otherwise only table entry s32File stays
// (moved to entry 0), or none when it is negative.
void ClearReadBuffer(CL_BOOL bFree, S32 s32File);
// bRelease: frees the buffer and arms it, so the next buffered open allocates
// it. Otherwise allocates it now when armed (failure: buffering off).
void InitReadBuffer(CL_BOOL bRelease);
// READBUF: the data block's size in bytes (0: buffering off). A new size
// gives a buffer of the old size back; the next buffered open allocates.
void FnwSetReadBufferSize(S32 s32Bytes);
[[nodiscard]] S32 FnwGetReadBufferSize();
// The table entry of a buffered stream, -1 for any other.
[[nodiscard]] S32 FnwReadBufferFileOf(const FILE* pFile);
// Records held by the read buffer now.
[[nodiscard]] S32 FnwReadBufferRecords();

// The free-running millisecond timer while the timing switch is on, else 0.
[[nodiscard]] U32 GetClockTicks();
void SetReadTiming(CL_BOOL bOn);
[[nodiscard]] CL_BOOL GetReadTiming();
void ClearReadStats();
[[nodiscard]] CL_READ_STATS* GetReadStats();
// Ranks up to eight table files by their read time into as32FileOrder.
void SortFileTimes();
