// The lake list: the waypoint picker in lake-list mode, listing the lakes of
// the lake-chart card in use by name range (A - F, G - L, M - R, S - Z) or
// the high-definition ones, in name order with letter case left out; and the
// chosen lake's position and chart scale for the cursor. The lakes are read
// through the chart view's lake-list access under RES_NAV_DATA.
#pragma once

#include "navscreens/t_nav_edit.h"

// Opens the lake list on the A - F range; FALSE (nothing opened) when that
// range is empty.
[[nodiscard]] BOOLEAN T_NAV_EDIT_bSelectLakeListSetup(NAV_SELECT_INDEX pSelect, const PHRASE* pConfirmation,
                                                     const PHRASE* pTitle);
// The record indexes of one range in name order, at most
// NAV_EDIT_INDEX_BUFFER of them (the first ones of the index).
void T_NAV_EDIT_vGetSortedLakeLists(NAV_LAKELIST_SORT_ORDER eSortBy, U32* pnCount, U16* pu16Indexes);
// qsort comparison of two record indexes by their lakes' names.
int T_NAV_EDIT_nCompareLakeListItemsByName(const void* pW1, const void* pW2);
// The lake's Mercator position and chart scale; nothing written for an
// invalid record.
void T_NAV_vCopyLakeListPoint(U32 nIndex, POINT* ppt, S32* nChartScale);
// The lake row's text: the name, with " (<code>)" for a high-definition
// lake outside the Hi-Def range when both fit 40 characters.
void T_NAV_EDIT_vLakeRowText(U32 nIndex, NAV_LAKELIST_SORT_ORDER eSortBy, char* pcText, size_t nSize);
