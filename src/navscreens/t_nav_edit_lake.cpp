// The lake list; see the header. A row with the code in brackets stays
// within its 40 characters: the code is left out rather than cut.
#include "navscreens/t_nav_edit_lake.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "chart/u_chart_generic.h"
#include "chartlib/nv_conv.h"
#include "generated/keys/g_keys_nav.h"
#include "navscreens/t_nav_edit_draw.h"
#include "generated/keys/g_keys_ui.h"
#include "runtime/language.h"

namespace {

constexpr size_t LAKE_ROW_TEXT = 40;  // characters of a lake row

// Whether a lake of that name and definition belongs to the range.
bool bInRange(NAV_LAKELIST_SORT_ORDER eSortBy, unsigned char c, bool bHiDef) {
  switch (eSortBy) {
    case NAV_LAKELIST_SORT_BY_A_F: return c >= 'a' && c <= 'f';
    case NAV_LAKELIST_SORT_BY_G_L: return c >= 'g' && c <= 'l';
    case NAV_LAKELIST_SORT_BY_M_R: return c >= 'm' && c <= 'r';
    case NAV_LAKELIST_SORT_BY_S_Z: return c >= 's' && c <= 'z';
    case NAV_LAKELIST_SORT_BY_HI_DEF: return bHiDef;
    default: return false;
  }
}

}  // namespace

BOOLEAN T_NAV_EDIT_bSelectLakeListSetup(NAV_SELECT_INDEX pSelect, const PHRASE* pConfirmation, const PHRASE* pTitle) {
  const NAV_EDIT_LOCK lock;
  NAV_WPT_SEL& s = T_NAV_EDIT_rWptSel();
  T_NAV_EDIT_vSetLakeListMode(TRUE);
  s.eSortByLakeList = NAV_LAKELIST_SORT_BY_A_F;
  s.au16SortedIndexes = T_NAV_EDIT_pu16SortedIndexes();
  T_NAV_EDIT_vGetSortedLakeLists(s.eSortByLakeList, &s.nCount, s.au16SortedIndexes);
  if (s.nCount == 0) return FALSE;
  s.nTop = s.nPosition = NAV_EDIT_SORT_ROW;
  U32 u32Format = F_DD_MM_MMM;
  if (!H_DATABASE_bFetchU32(KEY_SIPF, &u32Format) || u32Format < F_DD_DDDDD || u32Format > F_DD_MM_SS) {
    u32Format = F_DD_MM_MMM;
  }
  s.ePosFormat = static_cast<NAV_FORMAT_ENUM>(u32Format);
  s.nLang = nCurrentLanguage();
  s.pConfirmation = pConfirmation;
  s.pSelect = pSelect;
  T_NAV_EDIT_vOpen(NAV_EDIT_SELECT_WAYPOINT, pTitle);
  return TRUE;
}

void T_NAV_EDIT_vGetSortedLakeLists(NAV_LAKELIST_SORT_ORDER eSortBy, U32* pnCount, U16* pu16Indexes) {
  if (pnCount == nullptr || pu16Indexes == nullptr) return;
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  U32 n = 0;
  // The number of records is asked again after each one: the card may go.
  // A range of more lakes than the buffer keeps the first ones.
  for (S32 i = 0; i < U_CHART_GENERIC_nLakeListGetNumberOfRecords() && n < NAV_EDIT_INDEX_BUFFER &&
                  i <= static_cast<S32>(NAV_NO_ID - 1);
       ++i) {
    const char* pcName = U_CHART_GENERIC_pcLakeListGetName(static_cast<U32>(i));
    if (pcName == nullptr || pcName[0] == '\0') continue;
    const unsigned char c = static_cast<unsigned char>(std::tolower(static_cast<unsigned char>(pcName[0])));
    if (!bInRange(eSortBy, c, U_CHART_GENERIC_bLakeListIsHiDef(static_cast<U32>(i)) != FALSE)) continue;
    pu16Indexes[n++] = static_cast<U16>(i);
  }
  if (n > 0) std::qsort(pu16Indexes, n, sizeof(U16), T_NAV_EDIT_nCompareLakeListItemsByName);
  *pnCount = n;
}

int T_NAV_EDIT_nCompareLakeListItemsByName(const void* pW1, const void* pW2) {
  // The chart's texts are the calling task's copies until its next call:
  // keep the first name before asking for the second.
  char ac1[128];
  std::snprintf(ac1, sizeof ac1, "%s", U_CHART_GENERIC_pcLakeListGetName(*static_cast<const U16*>(pW1)) ?: "");
  return T_NAV_EDIT_nStrcmpIgnoreCase(ac1, U_CHART_GENERIC_pcLakeListGetName(*static_cast<const U16*>(pW2)) ?: "");
}

void T_NAV_vCopyLakeListPoint(U32 nIndex, POINT* ppt, S32* nChartScale) {
  if (ppt == nullptr || nChartScale == nullptr || !U_CHART_GENERIC_bLakeListIsRecordValid(nIndex)) return;
  const L_MUTEX_GUARD lock(RES_NAV_DATA);
  const POSITION deg{U_CHART_GENERIC_fLakeListGetLatitude(nIndex), U_CHART_GENERIC_fLakeListGetLongitude(nIndex)};
  (void)nv_DegrToMeter(&deg, ppt);
  *nChartScale = U_CHART_GENERIC_fLakeListGetChartScale(nIndex);
}

void T_NAV_EDIT_vLakeRowText(U32 nIndex, NAV_LAKELIST_SORT_ORDER eSortBy, char* pcText, size_t nSize) {
  if (pcText == nullptr || nSize == 0) return;
  char acName[LAKE_ROW_TEXT + 1];
  std::snprintf(acName, sizeof acName, "%s", U_CHART_GENERIC_pcLakeListGetName(nIndex) ?: "");
  const char* pcCode = eSortBy != NAV_LAKELIST_SORT_BY_HI_DEF && U_CHART_GENERIC_bLakeListIsHiDef(nIndex)
                           ? U_CHART_GENERIC_pcLakeListGetHiDefCode()
                           : nullptr;
  if (pcCode != nullptr && pcCode[0] != '\0' && std::strlen(acName) + std::strlen(pcCode) + 3 <= LAKE_ROW_TEXT) {
    std::snprintf(pcText, nSize, "%s (%s)", acName, pcCode);
  } else {
    std::snprintf(pcText, nSize, "%s", acName);
  }
}
