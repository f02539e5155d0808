// The "#", command letter, data, CR or LF lines that a PC sends on serial
// port 0, shared by the factory test and the PC link: a receive state
// machine over the caller's command table that hands each finished line over
// whole. Bytes before the "#" are ignored; a command without data takes CR or
// LF at once, and any other byte drops the line. Data stops at 511
// characters: the 512th byte ends the line and is not stored.
#pragma once

#include <span>

#include "runtime/l_types.h"

// A command: takes the line buffer (data, or a reply the command writes) or
// null, and returns what the protocol makes of it.
typedef BOOLEAN (*COMMAND_LINE_FUNCTION)(char* pcText);

struct COMMAND_LINE_COMMAND {
  COMMAND_LINE_FUNCTION pFunction;
  U8 u8FunctionCode;  // the letter; case matters
  BOOLEAN bHasData;
};

constexpr U32 COMMAND_LINE_BUFFER_SIZE = 512;
constexpr U32 COMMAND_LINE_MAX_DATA = COMMAND_LINE_BUFFER_SIZE - 1;

enum RX_STATE : U8 { RX_WAIT_PREFIX = 1, RX_WAIT_COMMAND = 2, RX_WAIT_DATA = 3, RX_WAIT_CR = 4 };

struct COMMAND_LINE_RX {
  RX_STATE eState = RX_WAIT_PREFIX;
  const COMMAND_LINE_COMMAND* pCommand = nullptr;  // the command being read
  char* pcBuffer = nullptr;                        // a block-pool buffer while a line is read
  U32 u32Length = 0;
  BOOLEAN bBufferForEveryCommand = FALSE;  // also for commands without data
};

enum class COMMAND_LINE_EVENT : U8 {
  NONE,     // the byte was taken, no line ended
  REFUSED,  // an unknown letter, or no buffer for the line
  DROPPED,  // a byte other than CR or LF after a command without data
  LINE,     // a line is complete: its command and buffer are the caller's
};

struct COMMAND_LINE {
  const COMMAND_LINE_COMMAND* pCommand;
  char* pcBuffer;  // zero-terminated; null for a command without data unless every command has one
};

// Takes one byte. At LINE the receiver is back at the prefix before the
// caller runs the command, so a command that never returns leaves nothing
// half done; the caller frees the buffer with H_MEMORY_vFree.
[[nodiscard]] COMMAND_LINE_EVENT U_COMMAND_LINE_eReceiveByte(COMMAND_LINE_RX* pRx,
                                                             std::span<const COMMAND_LINE_COMMAND> aCommands, BYTE b,
                                                             COMMAND_LINE* pLine);
// Drops a line being read and starts again at the prefix.
void U_COMMAND_LINE_vReset(COMMAND_LINE_RX* pRx);
