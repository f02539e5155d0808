// Buffered card and flash file I/O over standard streams: a command-driven
// layer that the card task uses for recordings and pictures, and a handle
// layer (open, read, seek, tell, close) used for pictures and the simulator's
// files. Data moves to and from the stream in whole buffers (4096 bytes by
// default). Buffers the layers allocate come from the block pools.
#pragma once

#include <cstddef>

#include "runtime/l_fs.h"
#include "runtime/l_types.h"

constexpr int U_MMC_DEFAULT_BUFFER = 4096;

// Mode flags of the handle layer.
constexpr U8 U_MMC_MODE_READ = 0x01;
constexpr U8 U_MMC_MODE_WRITE = 0x02;
constexpr U8 U_MMC_MODE_APPEND = 0x04;

struct BUFFERED_IO_CONTROL {
  char* pcBuffer;          // the block buffer; null when none
  char* pcCurrentPointer;  // next byte to fill or take
  FS_FILE* pFile;          // the stream of the handle layer
  int numCount;            // see below
  int numBufferSize;       // bytes
  U8 u8ModeFlags;          // handle layer: U_MMC_MODE_*
  BOOLEAN bAllocated;      // the layer allocated the buffer and frees it
};
// numCount: command-driven writing, free bytes left in the buffer; reading
// (both layers), bytes still unread in the buffer; handle writing, bytes
// waiting in the buffer.

enum BUFFERED_IO_COMMAND : int {
  INITIALIZE_READ = 1,
  INITIALIZE_WRITE = 2,
  BUFFERED_READ = 3,
  BUFFERED_WRITE = 4,
  CLOSE_READ = 5,
  CLOSE_WRITE = 6,
};

// Command-driven layer. The size of a buffer is the byte count, or 4096 when
// it is 0; with a data pointer the initialising commands use that memory as
// the buffer. BUFFERED_READ is FALSE when the file ends before the count is
// met (the bytes before the end are copied; nothing after them is touched);
// BUFFERED_WRITE and CLOSE_WRITE are FALSE when a write to the stream is short
// or the close fails.
[[nodiscard]] BOOLEAN U_MMC_bBufferedIO(BUFFERED_IO_COMMAND eCommand, BUFFERED_IO_CONTROL* pControl, void* pvData,
                                        int numBytes, FS_FILE* pFile);

// Handle layer. Modes "r", "rb", "w", "wb", "a", "ab"; null for another mode or
// when the open fails. Append opens place the stream at the start of the last
// partial block and hold that block, so that writes go out in whole blocks.
[[nodiscard]] BUFFERED_IO_CONTROL* U_MMC_psBufferedOpen(const char* pcName, const char* pcMode, char* pcBuffer,
                                                        int numBufferSize);
// Bytes copied: fewer at the end of the file, 0 for a count <= 0 or a handle
// not open for reading.
[[nodiscard]] int U_MMC_nBufferedRead(void* pvDest, int numBytes, BUFFERED_IO_CONTROL* pControl);
// Bytes accepted; stops at a short write to the stream.
[[nodiscard]] int U_MMC_nBufferedWrite(const void* pvSource, int numBytes, BUFFERED_IO_CONTROL* pControl);
// Logical position, or -1.
[[nodiscard]] int U_MMC_nBufferedTell(BUFFERED_IO_CONTROL* pControl);
// Read handles only: origin 0 start, 1 current, 2 end. 0 or -1. A target in
// the block held only moves the buffer pointer (past the bytes held: at the
// end of the file).
[[nodiscard]] int U_MMC_nBufferedSeek(BUFFERED_IO_CONTROL* pControl, int nOffset, int nOrigin);
// Writes waiting bytes, frees everything and closes: the close result, or -1
// when the write was short or there was no buffer.
int U_MMC_nBufferedClose(BUFFERED_IO_CONTROL* pControl);
int U_MMC_nBufferedFlush(BUFFERED_IO_CONTROL* pControl);

// The two built-in pictures (complete PNG files): copy up to nCount bytes from
// *pnPosition on, advance it and return the bytes copied (0 past the end).
[[nodiscard]] int U_MMC_nWeatherImageRead(void* pvBuffer, int nCount, int* pnPosition);
[[nodiscard]] int U_MMC_nXMWeatherImageSize();
[[nodiscard]] int U_MMC_nFenwaterImageRead(void* pvBuffer, int nCount, int* pnPosition);
[[nodiscard]] int U_MMC_nFenwaterImageSize();
