// Record pointer operations of the chart library: positioning a record
// context, reading record heads, walking a chain of records with its link
// records, and the chart signature test. Pure functions over caller-owned
// contexts; every byte comes through the chart view's readers, whose read
// errors leave the whole call by a long jump.
//
// A record, as it lies in a chart file (little-endian):
//   12 80 | 05 | 26 34 12 00 10
//   head word 0x8012: type 18 (bits 0-5), length width 00 (bits 6-7: 00 one
//   byte, 01 two, 10 and 11 four), valid (bit 15); length 5; the 5 body
//   bytes. Type 0 is a link: its body begins with the next record's address,
//   0xFFFFFFFF ending the chain.
#pragma once

#include "chartlib/ch2_types.h"

// The first three set the reading position and return it.
CHARTCONTEXT2* SetRecordContext(RECORDCONTEXT2* ctx, SINT chartId, UINT32 address);  // reading type 0
CHARTCONTEXT2* SetRecordPointer(RECORDCONTEXT2* ctx, UINT32 address);
CHARTCONTEXT2* SetRecordReadingType(RECORDCONTEXT2* ctx, SINT type);
void MoveRecordPointer(RECORDCONTEXT2* ctx, SINT n);
void NextRecord(RECORDCONTEXT2* ctx);  // to the end of the current record
void ResetRecordPointer(RECORDCONTEXT2* ctx);
[[nodiscard]] SINT IsEndOfRecord(const RECORDCONTEXT2* ctx);
[[nodiscard]] SINT NotEndOfRecord(const RECORDCONTEXT2* ctx);
[[nodiscard]] SINT IsRecordValid(const RECORDCONTEXT2* ctx);
[[nodiscard]] SINT IsRecordDeleted(const RECORDCONTEXT2* ctx);
// Reads a 16-bit length n and moves past n further bytes; returns n.
UINT16 SkipBlockWithinRecord(RECORDCONTEXT2* ctx);

// The byte and the little-endian word at the reading position, unsigned.
[[nodiscard]] inline UINT32 CH2_u32ReadByte(CHARTCONTEXT2* c) { return static_cast<UINT32>(ch2_ReadByte(c)) & 0xFFu; }
[[nodiscard]] inline UINT32 CH2_u32ReadWord(CHARTCONTEXT2* c) {
  return static_cast<UINT32>(ch2_ReadWord(c)) & 0xFFFFu;
}

// A length or count inside a record body, of the record's width (1, 2 or 4
// bytes).
UINT32 ReadLengthWithinRecord(CHARTCONTEXT2* c, UCHAR width);

// The address n bytes on from the reading position, which is left as it
// was. A run that ends past the file, or past 32 bits, ends the call
// through the readers: its last byte is read.
UINT32 SkipWithinFile(const CHARTCONTEXT2* c, U64 n);

// Reads the record head at the reading position, fills the record fields,
// leaves the position at the body and returns the type (head & 0x3F). A
// length that would carry the end past 32 bits ends at 0xFFFFFFFF, where
// every read fails.
SINT GetRecordTypeAndLength(RECORDCONTEXT2* ctx);
// The same for the record after the current one.
SINT GetNextRecordTypeAndLength(RECORDCONTEXT2* ctx);
// From the reading position, the first valid record of the type, following
// link records; the type with the position at its body, or 0 at the chain's
// end. A chain whose links come back to a link already passed ends there.
SINT FindRecord(RECORDCONTEXT2* ctx, SINT type);

// NV_OK when the chart carries the vector chart signature, else
// CH2_WARN_NOT_PRESENT.
ERRORCODE ch2_ChartPresence(SINT chartId);
// TRUE for a warning (top nibble 1), on which callers go on.
[[nodiscard]] constexpr BOOLEAN CH2_bIsWarning(ERRORCODE e) { return NV_bIsWarning(e); }
