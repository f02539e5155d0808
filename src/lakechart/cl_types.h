// Public types of the lake-chart engine: its truth value, result codes and the
// palette that callers read after a render. The engine runs in its caller's
// thread under the caller's chart-instance lock; it has no lock of its own.
#pragma once

#include "runtime/l_types.h"

typedef S32 CL_BOOL;

// Result codes of the engine's public calls.
enum ClError : S32 {
  clError_Success = 0,
  clError_InvalidLatLon = 1,
  clError_ChartMemAlloc = 2,
  clError_ChartDbAccess = 3,
  clError_ChartFileIo = 4,
  clError_IconMemAlloc = 5,
  clError_TextMemAlloc = 6,
  clError_FontFileIo = 7,
  clError_FontFileMissing = 8,
  clError_FontFileEmpty = 9,
  clError_FontFileInvalid = 10,
  clError_FileIo = 11,
  clError_MemAlloc = 12,
  clError_ChartRenderAbort = 13,
};

struct ClColor {
  U8 ucRed;
  U8 ucGreen;
  U8 ucBlue;
};

constexpr S32 CL_PALETTE_SIZE = 256;

// Up to 256 colours; a colour value handed to the palette calls is
// red | green << 8 | blue << 16.
struct ClPalette {
  S32 nColorCount;
  ClColor colors[CL_PALETTE_SIZE];
};

// A colour value from its three components.
constexpr U32 CL_u32Rgb(U32 u32Red, U32 u32Green, U32 u32Blue) {
  return (u32Red & 0xFF) | (u32Green & 0xFF) << 8 | (u32Blue & 0xFF) << 16;
}

// The engine instance the chart view holds; its record is the engine's own.
struct ClInstance;
typedef ClInstance* ClInstanceHandle;

// Asked between units of work of a render; TRUE asks the engine to stop.
typedef CL_BOOL (*ClAbortCallback)(ClInstanceHandle hInstance, void* pvData);
