// Lines of the factory-test protocol on serial port 0: the receive state
// machine that turns bytes into command lines, and the parsers of a line's
// data (the key and value of the settings commands, the fields of a test
// command). Plain functions on the caller's state; the factory-test task is
// the only caller at run time, the fuzz target the other.
//
// A line is "#", a command letter, the data of commands that take data, and
// CR or LF:
//   #v<CR>                      software version, no data
//   #wSLNG,3<CR>                write: key, any separator, decimal value
//   #rSLNG<CR>                  read: key
//   #t7,0,200,0,1,10,250,5,60,40,3000<CR>   test: up to 16 fields split at ","
// The line itself is read by the shared command-line receiver.
#pragma once

#include <span>

#include "platform/u_command_line.h"
#include "runtime/h_database.h"
#include "runtime/l_types.h"

// A command's handler: takes the line buffer holding the data and leaves the
// reply in it.
typedef COMMAND_LINE_FUNCTION TEST_FUNCTION;
typedef COMMAND_LINE_COMMAND INLINETEST_COMMAND;

constexpr U32 INLINETEST_LINE_SIZE = COMMAND_LINE_BUFFER_SIZE;
constexpr U32 INLINETEST_MAX_DATA = COMMAND_LINE_MAX_DATA;

struct INLINETEST_RX {
  COMMAND_LINE_RX sLine{.bBufferForEveryCommand = TRUE};  // every handler writes its reply into the buffer
  U32 u32Dropped = 0;  // lines dropped: unknown letter, stray byte, no buffer
};

// Where a finished line's reply goes (the text up to its terminating zero).
typedef void (*INLINETEST_REPLY)(const char* pcText);

// Takes one received byte. At the end of a line the command's handler runs
// on the line buffer, its text goes to pfnReply and the buffer is freed.
void T_INLINETEST_vReceiveByte(INLINETEST_RX* pRx, std::span<const INLINETEST_COMMAND> aCommands, BYTE b,
                               INLINETEST_REPLY pfnReply);
// Drops a line being read and starts again at the prefix.
void T_INLINETEST_vResetReceiver(INLINETEST_RX* pRx);

// The key of a settings line: its first four characters, the first in the
// lowest byte. FALSE for a line shorter than four characters.
[[nodiscard]] BOOLEAN T_INLINETEST_bParseKey(const char* pcLine, FOURCHARID* pfcid);
// Key and value of a write line: the key, one separator, then a decimal
// number (an optional sign, digits, trailing blanks only) that fits 32 bits,
// signed or not. FALSE for anything else.
[[nodiscard]] BOOLEAN T_INLINETEST_bParseSetting(const char* pcLine, FOURCHARID* pfcid, U32* pu32Value);

constexpr U32 INLINETEST_MAX_FIELDS = 16;
// The fields of a test line. A field that begins with "F" reads as 1, any
// other as the decimal number it starts with (0 when none); the text of each
// stays available.
struct INLINETEST_FIELDS {
  U32 u32Count;
  const char* apcText[INLINETEST_MAX_FIELDS];
  S32 as32Value[INLINETEST_MAX_FIELDS];
};
// Splits in place at "," (each separator becomes a zero, so the line's text
// is left as the first field alone); separators after the 16th field stay in
// its text.
void T_INLINETEST_vSplitFields(char* pcLine, INLINETEST_FIELDS* pFields);
// Field n's number, 0 when the line has fewer fields.
[[nodiscard]] S32 T_INLINETEST_s32Field(const INLINETEST_FIELDS* pFields, U32 u32Index);
// Field n's text, "" when the line has fewer fields.
[[nodiscard]] const char* T_INLINETEST_pcField(const INLINETEST_FIELDS* pFields, U32 u32Index);
