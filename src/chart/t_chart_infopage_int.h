// The cursor info page's own record and the helpers its modules share
// (t_chart_infopage*.cpp) and the chart point information, which keeps the
// page's graph and replaces lines in place; no other module includes this.
// Every field is read and written under mutex 12.
#pragma once

#include <array>

#include "chart/t_chart_infopage.h"

struct NAV_INFO_PAGE {
  BOOLEAN bActive;
  BOOLEAN bRetrievingData;
  std::array<BOOLEAN, NAV_INFO_MAX_LINES> bMallocedLine;
  std::array<char*, NAV_INFO_MAX_LINES> sLine;
  const PHRASE* psTitle;
  std::array<U32, NAV_INFO_MAX_LINES> nIndent;
  U32 nCount;
  U32 nTop;
  U32 nLang;
  NAV_FORMAT_ENUM ePosFormat;
  NAV_INFO_GRAPH graph;
  BOOLEAN bPhotoActive;
  BOOLEAN bPhotoPresent;
  char* pPhotoName;
  BITMAP* pPhotoBitmap;
  BOOLEAN bWeatherActive;
  std::array<const ICON*, 3> pForecastIconDay;
  std::array<const ICON*, 3> pForecastIconNight;
  std::array<U8, 3> u8IconDayLineNumber;
  std::array<U8, 3> u8IconNightLineNumber;
  U32 u32Generation;  // changes with every change of the lines
};

// The page (static; guarded by mutex 12).
[[nodiscard]] NAV_INFO_PAGE& T_NAV_INFO_sPage();
// Frees the page-owned lines and clears every line slot; nCount 0.
void T_NAV_INFO_vFreeMallocedLines();
// Closes the page; the caller holds mutex 12.
void T_NAV_INFO_vResetState();
// A page-owned copy of at most u32MaxChars characters of pcText at the
// indent, appended; FALSE (nothing stored) when the page is full or no
// block is free. The caller holds mutex 12.
[[nodiscard]] BOOLEAN T_NAV_INFO_bStoreCopy(const char* pcText, U32 u32MaxChars, U32 u32Indent);
// The page-owned copy of pcText that a fill adds at indent 0 (the lake-chart
// texts keep 43 characters); FALSE when refused.
[[nodiscard]] BOOLEAN T_NAV_INFO_bAddCopy(const char* pcText, U32 u32MaxChars);
// Loads the photo file into the page when the page is open, a photo was
// asked for and none is loaded yet; the path is a pool block the page keeps.
[[nodiscard]] BOOLEAN T_NAV_INFO_bLoadPhoto(const char* pcDirectory, const char* pcName);
// Walks the card folders for the photo whose file name starts with the
// number (compared without regard to case); card 0 first, later matches are
// ignored.
void T_NAV_INFO_vLoadPhotoFromCards(const char* pcNumber, const char* pcFolder);
// The pilot-book page's path of a port's file name: "vuvedadi/charts/pb" and
// the name with "\" turned into "/", within pcPath (u32Size bytes); FALSE
// and "" when it does not fit.
[[nodiscard]] BOOLEAN T_NAV_INFO_bPilotBookPath(const char* pcFilename, char* pcPath, U32 u32Size);
// The locks a chart read may unwind past (mutexes 12, 68, 9 and 44): which
// of them this task owns before a guarded read, and after an unwind the
// release of those it did not own before.
constexpr U32 NAV_INFO_UNWIND_LOCKS = 4;
void T_NAV_INFO_vNoteHeldLocks(BOOLEAN (&abHeld)[NAV_INFO_UNWIND_LOCKS]);
void T_NAV_INFO_vReleaseUnwoundLocks(const BOOLEAN (&abHeldBefore)[NAV_INFO_UNWIND_LOCKS]);
