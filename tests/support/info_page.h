// The cursor info page as the tests that fill it see it: opened for a chart
// point, its lines with their indents, and a page left with only so many
// free lines (filler lines first) to reach its limit.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "chart/t_chart_infopage.h"
#include "generated/g_mutexes.h"
#include "runtime/l_mutex.h"

namespace test_info_page {

using LINES = std::vector<std::pair<std::string, U32>>;

inline void Open() { T_NAV_INFO_vSetup(FALSE, TRUE); }
inline void Close() { T_NAV_INFO_vReset(0); }

// The lines from u32First on, with their indents.
inline LINES Lines(U32 u32First = 0) {
  const L_MUTEX_GUARD lock(RES_NAV_INFO);
  LINES v;
  for (U32 i = u32First; i < T_NAV_INFO_u32LineCount(); ++i) v.emplace_back(T_NAV_INFO_pcLine(i), T_NAV_INFO_u32Indent(i));
  return v;
}

// Opens the page and fills it until u32Room lines are left; the number of
// filler lines.
inline U32 OpenWithRoom(U32 u32Room) {
  Open();
  const U32 u32Fill = NAV_INFO_MAX_LINES - u32Room;
  for (U32 i = 0; i < u32Fill; ++i) (void)T_NAV_INFO_bAddLine("-", FALSE, 0);
  return T_NAV_INFO_u32LineCount();
}

}  // namespace test_info_page
