// Basic types of the whole system: fixed-width numbers, BOOLEAN, the kernel
// result codes and the numbered kernel object types. Every module includes it.
#pragma once

#include <cstddef>
#include <cstdint>

typedef uint8_t U8;
typedef uint16_t U16;
typedef uint32_t U32;
typedef uint64_t U64;
typedef int8_t S8;
typedef int16_t S16;
typedef int32_t S32;
typedef int64_t S64;
typedef uint8_t BYTE;
typedef float F32;
typedef double F64;

typedef U8 BOOLEAN;
#ifndef TRUE
#define TRUE 1
#endif
#ifndef FALSE
#define FALSE 0
#endif

// Result of a kernel operation: 0 or the negated return code.
typedef S32 ERC;

enum LINUX_SVC_RETURN_CODES : S32 {
  lsSUCCESS = 0,
  lsTIMEOUT = 1,
  lsSEMA_INVALID = 2,
  lsSEMA_OVERRUN = 3,
  lsSEMA_PENDING = 4,
  lsSEMA_DONE = 5,
  lsSEMA_WAIT_CONFLICT = 6,
  lsTASK_INVALID = 7,
  lsTASK_PARAMS = 8,
  lsTASK_MEMORY = 9,
  lsTASK_START = 10,
  lsNO_TIMER = 11,
  lsTIMER_ILLEGAL = 12,
  lsTIMER_UNINIT = 13,
  lsTIMER_INACTIVE = 14,
  lsNO_CLOCK = 15,
  lsQUEUE_INVALID = 16,
  lsQCOND_INVALID = 17,
  lsQUEUE_NO_MEMORY = 18,
  lsQUEUE_FULL = 19,
  lsQUEUE_EMPTY = 20,
  lsMUTEX_INVALID = 21,
  lsMUTEX_BUSY = 22,
  lsMUTEX_NESTED = 23,
  lsMAP_INVALID = 24,
  lsMAP_CROSSED = 25,
  lsMAP_NO_MEMORY = 26,
  lsMAP_NONE_AVAIL = 27,
  lsMBOX_INVALID = 28,
  lsCOUNT = 29
};

typedef S32 TASK;
typedef U16 PRIORITY;
typedef S32 SEMA;
typedef S32 MBOX;
typedef S32 MUTEX;
typedef S32 QUEUE;
typedef S32 MAP;
typedef U32 TICKS;

// Counts of the numbered kernel objects, fixed at build time.
constexpr S32 ntasks = 69;
constexpr TASK MAIN_THREAD_TASK = 70;  // the main thread and every thread outside the table
constexpr S32 nsemas = 280;
constexpr S32 nmboxes = 71;
constexpr S32 nres = 104;
constexpr S32 nqueues = 12;
constexpr S32 ntmrs = 50;
constexpr S32 dnmaps = 8;
