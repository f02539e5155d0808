// STAND-IN for the cursor info page's record and line store, as far as the
// chart point information uses them: the page is opened and closed here by
// tests, each added line is kept as a page-owned copy (no wrapping: one
// stored line per added text), and the graph bitmap's header is freed when
// the page closes. The page record is guarded by RES_NAV_INFO (mutex 12),
// which a task may take again while it holds it. Replaced by the info page.
#pragma once

#include "chartinfo/bp_table_standin.h"
#include "nav/u_nav.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"

constexpr U32 NAV_INFO_MAX_LINES = 286;
// Pixels of the graph (460 x 180) and of a photo (640 x 480) share one store.
constexpr U32 NAV_INFO_SHARED_BITMAP_WORDS = 153600;
constexpr U32 NAV_INFO_GRAPH_WIDTH = 460;
constexpr U32 NAV_INFO_GRAPH_HEIGHT = 180;

struct NAV_INFO_PAGE {
  BOOLEAN bActive;
  BOOLEAN bRetrievingData;
  BOOLEAN bMallocedLine[NAV_INFO_MAX_LINES];
  char* sLine[NAV_INFO_MAX_LINES];
  U32 nIndent[NAV_INFO_MAX_LINES];
  U32 nCount;
  U32 nLang;
  NAV_FORMAT_ENUM ePosFormat;
  BPTABLE* pBluePagesTable;
  SINT nSiteCode;
  BOOLEAN bGraphPresent;
  BITMAP* pGraphBitmap;
  BOOLEAN bGraphIsTideStation;
  S32 nGraphDate;
  BOOLEAN bPhotoPresent;
};

extern U32 s_aSharedBitmapBuffer[NAV_INFO_SHARED_BITMAP_WORDS];

// The page record; the caller holds RES_NAV_INFO.
[[nodiscard]] NAV_INFO_PAGE* T_NAV_INFO_psPage();
// Appends a line; with bMalloced the page frees sLine in every case. TRUE
// when the page was open and not full.
[[nodiscard]] BOOLEAN T_NAV_INFO_bAddLine(const char* sLine, BOOLEAN bMalloced, S32 nIndent);

// Stand-in only: opens the page empty (language and position format from
// the settings), and closes it, freeing its lines and the graph's header.
void T_NAV_INFO_STANDIN_vOpen();
void T_NAV_INFO_STANDIN_vClose();
// Stand-in only: how many lines may still be added before the page refuses
// (the page's own limit when larger).
void T_NAV_INFO_STANDIN_vSetRoom(U32 u32Lines);
