// STAND-IN for the chart view's chart file block cache, until it is built:
// the table of open chart files and the four byte readers through which the
// chart library reads every byte of a chart card. A file is mapped read-only
// at its opening; a read that cannot be served (a free slot, an address
// before the end that a read would pass, an address that wraps) leaves by a
// long jump to the jump buffer the calling thread armed, as the cache does.
// Any thread may read; a file is closed only while no thread reads it.
#pragma once

#include <csetjmp>

#include "runtime/l_types.h"

// The reading position the chart library hands to the readers.
typedef struct tag_chartcontext2 {
  S32 ChartId;      // slot of the open chart file
  U32 Address;      // byte offset in the file; every read advances it
  S32 ReadingType;  // what is being read (0, 2, 3, 4); reads come from Address all the same
} CHARTCONTEXT2;

enum CHART_DEVICE : U32 { DEVICE_NONE = 0, DEVICE_NAND0 = 1, DEVICE_MMC = 2, DEVICE_MOVINAND = 3 };
enum CHART_FILETYPE : U32 {
  CHART_FILETYPE_UNKNOWN = 0,
  CHART_FILETYPE_NV2 = 1,  // vector chart
  CHART_FILETYPE_BP2 = 2,  // port services
  CHART_FILETYPE_PSG = 3,  // port guide
  CHART_FILETYPE_PP = 4,   // port photos
  CHART_FILETYPE_AP = 5,   // aerial-photo index
};

constexpr U32 U_CHART_CACHE_FILE_SLOTS = 472;
constexpr U32 U_CHART_CACHE_NO_SLOT = 0xFFFFFFFFu;

// The lowest free slot with the file opened in it, or U_CHART_CACHE_NO_SLOT
// when none is free, the device is neither a card nor internal storage, or
// the file cannot be opened.
[[nodiscard]] U32 U_CHART_CACHE_u32OpenChartFile(CHART_DEVICE device, const char* pbyteFileName,
                                                 CHART_FILETYPE eChartFileType);
void U_CHART_CACHE_vCloseChartFile(U32 u32ChartIndex);
void U_CHART_CACHE_vCloseAllChartFiles();

// The calling thread's jump buffer. An operation arms it before its first
// library call: U_CHART_CACHE_vArm, then setjmp on the buffer in a frame that
// stays live for the whole operation (nonzero: a read failed and the
// operation is abandoned), and U_CHART_CACHE_vDisarm when it is over. Only
// plain data may live in the frames between the arming and a reader.
std::jmp_buf* U_CHART_CACHE_pJumpBuffer();
void U_CHART_CACHE_vArm();
void U_CHART_CACHE_vDisarm();
// TRUE while the calling thread's buffer is armed.
[[nodiscard]] BOOLEAN U_CHART_CACHE_bArmed();

// The readers. Each advances Address by what it read. Without an armed
// buffer a failed read returns -1 (0xFFFFFFFF for the long) and copies
// nothing, leaving Address as it was.
S32 ch2_ReadByte(CHARTCONTEXT2* pChartContext);
S32 ch2_ReadWord(CHARTCONTEXT2* pChartContext);  // little-endian
U32 ch2_ReadLong(CHARTCONTEXT2* pChartContext);  // little-endian
// Copies NumberOfBytes bytes (0 copies nothing); returns the count, 0 on a
// failure without an armed buffer.
S32 ch2_ReadBlock(U8* Buffer, S32 NumberOfBytes, CHARTCONTEXT2* pChartContext);
