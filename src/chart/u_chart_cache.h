// Chart file block cache: the one table of open chart files (472 slots, the
// slot index is the chart id every reading context carries) and one cache of
// 131,072 blocks of 512 bytes, least recently used over all files, with a
// hash chain per file. The chart library, the port-services database and the
// tide loader read every byte of a chart card through the readers below; a
// read that cannot be served unwinds to the calling task's jump buffer.
// Resource 20 (RES_CHART_CACHE) guards the table, the blocks and the lists.
#pragma once

#include <csetjmp>

#include "runtime/l_types.h"

// The reading position the chart library hands to the readers.
typedef struct tag_chartcontext2 {
  S32 ChartId;      // slot of the open chart file
  U32 Address;      // byte offset in the file; every read advances it
  S32 ReadingType;  // what is being read (0, 2, 3, 4); reads come from Address all the same
} CHARTCONTEXT2;

// The port-services database's reading position.
typedef struct tag_chartcontext {
  S32 ChartId;
  U32 Address;
} CHART_CONTEXT;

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
constexpr U32 U_CHART_CACHE_BLOCKS = 131072;
constexpr U32 U_CHART_CACHE_BLOCK_SIZE = 512;
constexpr U32 U_CHART_CACHE_NO_SLOT = 0xFFFFFFFFu;

// Every block to the free pool, every slot free, no loaded block. Once at
// platform set-up, before any file is opened.
void U_CHART_CACHE_vInit();

// The lowest free slot with the file opened in it, or U_CHART_CACHE_NO_SLOT
// when none is free, the device is neither a card nor internal storage, or
// the file cannot be opened.
[[nodiscard]] U32 U_CHART_CACHE_u32OpenChartFile(CHART_DEVICE device, const char* pbyteFileName,
                                                 CHART_FILETYPE eChartFileType);
// Gives the file's blocks back to the pool, closes it and frees the slot.
void U_CHART_CACHE_vCloseChartFile(U32 u32ChartIndex);
void U_CHART_CACHE_vCloseAllChartFiles();

// Blocks read from files since start: a figure of the card's load (and how
// tests tell a cached block from a reloaded one).
[[nodiscard]] U32 U_CHART_CACHE_u32Loads();

// Links the files of each chart to each other by their common name prefix.
// TRUE when any open file is of a type above NV2; FALSE without files.
[[nodiscard]] BOOLEAN U_CHART_CACHE_bSetupRoduvadeCharts();

// Accessors of a slot (no lock: the card set-up reads them while no render
// runs). A chart id outside the table answers as a free slot: unit 0, type
// unknown, no link.
[[nodiscard]] S32 U_CHART_CACHE_s32GetChartDevice(S32 s32ChartId);  // the card slot number
[[nodiscard]] CHART_FILETYPE U_CHART_CACHE_eGetChartFileType(S32 s32ChartId);
[[nodiscard]] S32 U_CHART_CACHE_s32GetNV2ChartId(S32 s32ChartId);
[[nodiscard]] S32 U_CHART_CACHE_s32GetBP2ChartId(S32 s32ChartId);
[[nodiscard]] S32 U_CHART_CACHE_s32GetPPChartId(S32 s32ChartId);
[[nodiscard]] S32 U_CHART_CACHE_s32GetPSGChartId(S32 s32ChartId);
[[nodiscard]] S32 U_CHART_CACHE_s32GetAPChartId(S32 s32ChartId);
// Copies the file's name without its folders into pFileName (255 bytes);
// FALSE, copying "", for a chart id outside the table.
[[nodiscard]] BOOLEAN U_CHART_CACHE_bGetChartFilename(S32 s32ChartId, char* pFileName);
// The card path of an aerial photo of the chart's card: a pool block the
// caller frees with H_MEMORY_vFree; null when it cannot be built.
[[nodiscard]] char* U_CHART_CACHE_pComposeAerialPhotoName(S32 s32ChartId, const char* pFileName);
// 1 when the aerial photo of that name on the chart's card can be opened for
// reading, else 0. Called by the chart library's aerial-photo index.
[[nodiscard]] S32 ap_CheckFile(S32 iCharID, const char* pFilePath);

// The calling task's jump buffer: the chart, chart info, navigation, view,
// pilot-book, 3D chart and menu tasks own one each, a thread outside the task
// table (tools, tests) one of its own; any other task is a design error and
// resets the unit.
std::jmp_buf* U_CHART_CACHE_pJumpBuffer();
// Arming by hand: U_CHART_CACHE_vArm, setjmp on the buffer in a frame that
// stays live for the whole operation, U_CHART_CACHE_vDisarm when it is over.
// A read error while the buffer is not armed returns a failure value instead
// of jumping into a finished frame. Prefer U_CHART_CACHE_bGuarded, which also
// keeps an outer arming.
void U_CHART_CACHE_vArm();
void U_CHART_CACHE_vDisarm();
[[nodiscard]] BOOLEAN U_CHART_CACHE_bArmed();
// Runs the body with the calling task's buffer armed: TRUE when it returned,
// FALSE when a chart read failed and unwound it. An arming the caller had is
// saved first and put back afterwards, so a later failure of the outer
// operation reaches the outer frame. Between the arming and a reader only
// plain data may live: no object with a destructor in the body's frames.
[[nodiscard]] BOOLEAN U_CHART_CACHE_bGuarded(void (*pfBody)(void*), void* pvBody);

// The readers of the chart library. Each advances Address by what it read.
// A read of a free slot, of bytes past the end of the file or wrapping the
// address space, a failed seek or a short read unwinds with 1 to the armed
// buffer; without an armed buffer it returns -1 (0xFFFFFFFF for the long,
// 0 for the block), copying nothing and leaving Address as it was.
S32 ch2_ReadByte(CHARTCONTEXT2* pChartContext);
S32 ch2_ReadWord(CHARTCONTEXT2* pChartContext);  // little-endian
U32 ch2_ReadLong(CHARTCONTEXT2* pChartContext);  // little-endian
// Copies NumberOfBytes bytes (0 copies nothing); returns the count.
S32 ch2_ReadBlock(U8* Buffer, S32 NumberOfBytes, CHARTCONTEXT2* pChartContext);

// The port-services readers: the same reads on the smaller context.
S32 ch_ReadBlock(CHART_CONTEXT* pContext, U32 u32NumberOfBytes, U8* pBuffer);
S32 ch_ReadByte(CHART_CONTEXT* pContext);
S32 ch_ReadWord(CHART_CONTEXT* pContext);
U32 ch_GetChUDblWord(CHART_CONTEXT* pContext);
S32 ch_GetChSDblWord(CHART_CONTEXT* pContext);

// Readers of chart data the tide loader copied into memory: each reads at
// *ppUChar and advances it by the size read. pEnd is the end of the buffer:
// a value that would pass it is not read, the pointer is set to pEnd and the
// reader gives 0 (the float reader the unreadable marker).
S32 ch_ReadByteCache(const U8** ppUChar, const U8* pEnd);  // signed byte
S32 ch_ReadWordCache(const U8** ppUChar, const U8* pEnd);  // signed little-endian 16 bits
U32 ch_GetChUDblWordCache(const U8** ppUChar, const U8* pEnd);
S32 ch_GetChSDblWordCache(const U8** ppUChar, const U8* pEnd);
// The little-endian IEEE single at the pointer as a double: 0.0 for zeros and
// subnormals, the unreadable marker for exponents 32 or more away from the
// bias (infinities and not-a-numbers included).
double ch_ReadFloatCache(const U8** ppUChar, const U8* pEnd);
// The double whose 64 bits are all ones: a value the tide data cannot give.
[[nodiscard]] BOOLEAN CH_bIsUnreadableFloat(double d);
// The decoding of the four bytes of a little-endian IEEE single.
[[nodiscard]] double CH_dDecodeFloat(const U8 au8Bytes[4]);
