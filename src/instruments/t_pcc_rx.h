// Lines of the PC link on serial channel 0: the receive state machine that
// turns bytes into commands, and the parser of a settings list. Plain
// functions on the caller's state; the PC link task is the only caller at
// run time, the fuzz target the other.
//
// A request is "#", a command letter, the argument of commands that take
// one, and CR or LF; bytes before the "#" are ignored:
//   #T<CR>                               no argument
//   #RSMDL<CR>                           argument "SMDL"
//   #sSITF0x00000004,SLNG0x00000003<CR>  a settings list
// The line itself is read by the shared command-line receiver. An unknown
// letter, or no buffer for an argument, is refused with "#NAK\n\r"; a command
// without argument followed by anything but CR or LF is dropped without a
// reply.
#pragma once

#include <span>

#include "platform/u_command_line.h"
#include "runtime/h_database.h"
#include "runtime/l_types.h"

// A command: takes the argument (null for a command without one) and
// returns FALSE, for a command without argument, to end the connection.
typedef COMMAND_LINE_FUNCTION PCC_FUNCTION;
typedef COMMAND_LINE_COMMAND PCC_COMMAND;

constexpr U32 PCC_ARGUMENT_SIZE = COMMAND_LINE_BUFFER_SIZE;
constexpr U32 PCC_MAX_ARGUMENT = COMMAND_LINE_MAX_DATA;

struct PCC_RX {
  COMMAND_LINE_RX sLine;       // the argument's buffer is taken only for commands with one
  BOOLEAN bLastResult = TRUE;  // result of the last command without argument
  U32 u32Refused = 0;          // unknown letters and dropped commands
  U32 u32Commands = 0;         // commands run to their end
};

// Where a refusal goes ("#NAK\n\r").
typedef void (*PCC_REFUSE)();

// Takes one received byte; a completed command runs before it returns.
void T_PCC_vReceiveByte(PCC_RX* pRx, std::span<const PCC_COMMAND> aCommands, BYTE b, PCC_REFUSE pfnRefuse);
// Drops a command being read and starts again at the prefix.
void T_PCC_vResetReceiver(PCC_RX* pRx);

// One entry of a settings list: key (4 characters), any two characters
// (normally "0x") and the value as eight hexadecimal digits of either case,
// most significant first.
constexpr U32 PCC_ENTRY_LENGTH = 14;
enum class PCC_ENTRY : U8 {
  OK,          // key and value read
  END,         // fewer than 14 characters: the list ends
  BAD_DIGITS,  // a value character is not a hexadecimal digit
};
// Reads the entry at pc and moves pc past it and an optional ",".
[[nodiscard]] PCC_ENTRY T_PCC_eParseEntry(const char** ppc, FOURCHARID* pfcid, U32* pu32Value);
// Writes the key, "0x" and eight upper-case digits: 14 characters and a NUL.
void T_PCC_vFormatEntry(FOURCHARID fcid, U32 u32Value, char acOut[PCC_ENTRY_LENGTH + 1]);
