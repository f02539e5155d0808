// The exchange of navigation data with cards and the PC link, in the format
// of t_nav_data.h: the export stream that hands records out in 1,024-byte
// segments, the exports of everything and of the manager's selection to the
// card folder TOLVEX, the card import and the insert of what it found into
// the unit's tables and group tree, and the PC upload.
//
// Threads: the card exports run in the card task, the card import and insert
// in the navigation task (the Yes of its question), the stream and the
// upload in the PC link task. All of them hold RES_NAV_DATA while they read
// or change the tables; a stream and an upload hold it from their start to
// their end.
//
// Card files are written under temporary names and take their own names
// only when all of them are complete, so a card that fills up keeps the
// files of the previous export and no part of the new one.
#pragma once

#include "navdb/t_nav_data.h"
#include "navdb/t_nav_twr_records.h"
#include "runtime/l_fs.h"
#include "ui/u_view.h"

constexpr const char* NAV_DATA_CARD_FOLDER = "TOLVEX";
constexpr U32 NAV_DATA_SEGMENT_BYTES = 1024;
constexpr U8 NAV_DATA_PAD_BYTE = 0x1A;  // the PC transport's filler after the last record

// ---- the export stream ----
enum FILL_BUFFER_STATE : U32 {
  FBS_DONE = 0,
  FBS_TRACKS = 1,
  FBS_WAYPOINTS = 2,
  FBS_ROUTES = 3,
  FBS_WAKELINES = 4,  // never entered: a stream finding it ends
};

// Starts a stream over all data (tracks, slots, routes); takes RES_NAV_DATA
// until the stream ends. A stream still running is ended first. Without its
// record buffer the stream is empty.
void T_NAV_DATA_vFillBufferInit();
// The next at most 1,024 bytes into pu8Buffer; 0 when the stream has ended
// (the first 0 releases the buffer and the lock). pParam is not used.
U32 T_NAV_DATA_u32FillBufferSegment(U8* pu8Buffer, void* pParam);
// The same in the form for a PC program that knows no groups: saved and
// man-overboard waypoints only, icons above 30 sent as 0, none hidden.
U32 T_NAV_DATA_u32FillNoGroupBufferSegment(U8* pu8Buffer, void* pParam);
// The same over a data space (slots and routes read from it).
U32 T_NAV_DATA_u32FillSelectedBufferSegment(NAV_DATA_SPACE* pData, U8* pu8Buffer);
// Ends a stream before its end (a broken transfer): buffer and lock go.
void T_NAV_DATA_vFillBufferAbandon();
// TRUE while a stream holds its buffer.
[[nodiscard]] BOOLEAN T_NAV_DATA_bFillBufferActive();

// ---- exports to the card (card task) ----
// Each ends with one note: "Nav data successfully exported to MMC/SD card."
// or "Export to MMC/SD card failed.".
void T_NAV_DATA_vExportAllTracksWaypointsRoutes();
void T_NAV_DATA_vExportSelectedTracksWaypointsRoutes();
// Fills the space with the manager's selection under a new root group.
void T_NAV_DATA_vCopySelectedBufferSegment(NAV_DATA_SPACE* pData);
// Copies the unit's group FromIndexGroup with all members into the space as
// a child of the space group ToIndexGroup; the last link's answer, FALSE
// when the unit has no such group.
BOOLEAN T_NAV_DATA_vCopySelectedGroupBufferSegment(NAV_DATA_SPACE* pData, U16 FromIndexGroup, U16 ToIndexGroup);
// Removes every file of the folder whose name does not begin with ".".
void T_NAV_DATA_vExportCleanup(const char* pcPath);
void T_NAV_DATA_vDrawSavingMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);

// ---- import from the card (navigation task) ----
enum GROUP_MMC_DISPLAY_STRING : U32 {
  MMC_STRING_INITIAL = 0,
  MMC_STRING_ONE_DOT = 1,
  MMC_STRING_TWO_DOTS = 2,
  MMC_STRING_THREE_DOTS = 3,
};
// The card service's offer: asks "Upload Nav Data from SD card?"; Yes runs
// the import of that card.
void T_NAV_DATA_vImportFromMMC(int nDeviceID);
void T_NAV_DATA_vDoImportFromMMC();
// The body of a record whose 8 header bytes (still big-endian) were just
// read, when its type, version and size are accepted: a pool block in the
// unit's order (old tracks converted) the caller frees; null otherwise or
// when the file ends early.
[[nodiscard]] void* T_NAV_DATA_pvReadItem(FS_FILE* pFile, NAV_DATA_STRUCTURE_HEADER* pHeader);
[[nodiscard]] BOOLEAN T_NAV_DATA_vGetMMCLoading();
GROUP_MMC_DISPLAY_STRING T_NAV_DATA_vDisplayMMCLoading();
void T_NAV_DATA_vStopDisplayMMCLoading();
// Splits a template in place at its "#" marks; the number of pieces.
int T_NAV_DATA_nSplitString(char* pTemplate, char** pStringMarkers, int nMaxMessage, int nMaxStrings);
void T_NAV_DATA_vDrawLoadingMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);

// ---- insert of an import into the unit ----
void T_NAV_DATA_vInsertFromRootToUnit();
void T_NAV_DATA_vInsertNewToUnit(const GROUP_HEADER* pGroupHeader, U16 u16ParentIndex);
// The whole track of the card folder whose header equals pTrackHeader into
// pGetTrack (the last such file read); pGetTrack unchanged when none.
void T_NAV_DATA_vGetTrackFromMMCByTrackHeader(int nDeviceID, const TRACK_HEADER* pTrackHeader, TRACK* pGetTrack);

// ---- upload from the PC (PC link task) ----
// Init prepares the reception (the stored data stays as it is); Segment
// takes each received block of which u32Count bytes (at most 1,024) count;
// Complete, called after a whole transfer, replaces all stored navigation
// data by what arrived; Free ends the upload, dropping what was not
// completed. Init to Free hold RES_NAV_DATA and the bulk waypoint change.
void T_NAV_DATA_vSaveBufferInit();
void T_NAV_DATA_vSaveBufferSegment(U32 u32Count, U8* pu8Buffer, void* pParam);
// FALSE when no upload is open or its last record was cut off.
BOOLEAN T_NAV_DATA_bSaveBufferComplete();
void T_NAV_DATA_vSaveBufferFree();
// Whole records received so far in the open upload.
[[nodiscard]] U32 T_NAV_DATA_u32SaveBufferRecords();

// Tests: no stream, no upload, no import state.
void T_NAV_DATA_vExchangeTestReset();
// Tests: the waits of the card import (100 ms and 500 ms before the first
// file is read); null restores the clock's sleep.
void T_NAV_DATA_vSetImportSleep(void (*pfSleep)(U32 u32Millis));
