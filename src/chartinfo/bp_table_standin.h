// STAND-IN for the port-services tables of a chart that the chart card
// set-up prepares: a table is reset, given its status and directory
// address, reads its table address from the chart file through the block
// cache (a read that cannot be served unwinds like any chart read) and is
// given a language. Languages a table lacks come from a test table. Replaced
// by the chart object texts and port services.
#pragma once

#include "chartlib/nv_types.h"
#include "runtime/l_types.h"

constexpr ERRORCODE BP_ERR_NO_LANGUAGE = 0x8201u;

struct BPTABLE {
  S32 s32ChartId;
  U32 u32Status;   // 2 the chart's own table, 3 a linked port-services file's
  U32 u32Address;  // of the table's directory entry in the file
  U32 u32TableAddress;  // read from the file
  U32 u32Language;  // port-services language number, 0 none
};

void bp_ResetBPTable(BPTABLE* pTable);
void bp_SetBluePagesStatus(BPTABLE* pTable, U32 u32Status, U32 u32Address);
// Reads the table's address from the chart file at its directory address
// (the start of the file for a linked file).
ERRORCODE bp_ReadBPTableAddr(BPTABLE* pTable, S32 s32ChartId);
// Not NV_OK when the table has no texts in the language.
[[nodiscard]] ERRORCODE bp_SetLanguage(BPTABLE* pTable, U32 u32Language);

// Stand-in only: the port-services languages tables lack (bit n: language n).
void BP_STANDIN_vSetMissingLanguages(U32 u32Mask);
