// Searching the manager's group tree: the five "Search By" windows (name,
// date, distance, icon, icon category), the reading of their fields into a
// criterion, the pre-order walk from the root that lists every match with
// the place it was found (item, parent, grandparent), the matching rules
// with the case-insensitive substring rule, and the path line of the
// highlighted result.
//
// Runs in the navigation task from the menu and the edit window's keys;
// everything it reads or changes is under RES_NAV_DATA. The walk ends at a
// group or body met before, so a damaged tree cannot hold it.
#pragma once

#include "navscreens/t_nav_group_edit.h"
#include "navscreens/t_nav_group_state.h"
#include "runtime/l_types.h"

// The kind of a search, also its window's index.
enum SEARCHBY_MENU_MODE : U16 {
  SEARCHBY_NAME = 0,
  SEARCHBY_DATE = 1,
  SEARCHBY_DISTANCE = 2,
  SEARCHBY_ICON = 3,
  SEARCHBY_ICON_CATEGORY = 4,
  SEARCHBY_COUNT = 5,
};

// Icon codes the walk gives the items that have no icon of their own.
constexpr U8 SEARCH_ICON_GROUP = 200;
constexpr U8 SEARCH_ICON_ROUTE = 201;
constexpr U8 SEARCH_ICON_TRACK = 202;
constexpr U8 SEARCH_ICON_WAKELINE = 203;

constexpr U32 SEARCH_DATE_TEXT = 12;
// A route or track name whole, with its terminator.
constexpr U32 SEARCH_NAME_TEXT = NAV_GROUP_ROUTE_NAME + 1;

// A criterion (per window) or, during the walk, a candidate.
struct SEARCHBYMODE {
  U8 u8Status;
  double uDsitance;     // the candidate's distance
  double uDsitanceMin;  // the range, in the user's distance unit
  double uDsitanceMax;
  U8 u8Icon;
  U16 u16Depth;
  char sDateTime[SEARCH_DATE_TEXT];
  POINT pt;
  char sName[SEARCH_NAME_TEXT];
  U8 u8IconCategory;
};

// "Search By" menu entries: each opens its window as the manager's popup.
void T_NAV_GROUP_vSearchByName(U32 u32Unused);
void T_NAV_GROUP_vSearchByDistance(U32 u32Unused);
void T_NAV_GROUP_vSearchByDate(U32 u32Unused);
void T_NAV_GROUP_vSearchByIcon(U32 u32Unused);
void T_NAV_GROUP_vSearchByIconCategory(U32 u32Unused);

// The fields of the window last opened into its criterion; always TRUE (an
// invalid date gives the bad click and is searched for, finding nothing).
BOOLEAN T_NAV_GROUP_bUpdateSearchDate(POPUP_EDIT_WINDOW* pWindow);
// Runs a search of kind u16Index with the criterion: results listed, search
// mode, first row highlighted, the path of that result built.
void T_NAV_GROUP_vSearchData(void* pCriterion, U16 u16Index);

// TRUE when the candidate meets the criterion of the running search.
[[nodiscard]] BOOLEAN T_NAV_GROUP_vComparionData(const SEARCHBYMODE* pCandidate, SEARCHBY_MENU_MODE eMode);
// The first place in pcText where pcFind occurs regardless of letter case
// (bytes equal but for bit 0x20; the first one located by its case forms
// only), never looking past pcText's end; an empty pcFind matches at the
// end. Null when none.
[[nodiscard]] const char* stristr(const char* pcText, const char* pcFind);

// The result rows from the top of the list with their parents, the first
// highlighted.
void T_NAV_GROUP_vShowSearchResultsFromTop();

// The path of the highlighted result into the group path, from the root's
// name in entry 0 down; an empty result list empties it.
void T_NAV_GROUP_vGetRootPath();

// The results of the last search (leaving search mode resets it).
[[nodiscard]] U16 T_NAV_GROUP_u16SearchResultCount();
void T_NAV_GROUP_vSetSearchResultCount(U16 u16Count);
// The kind of the window last opened.
[[nodiscard]] SEARCHBY_MENU_MODE T_NAV_GROUP_eSearchKind();
void T_NAV_GROUP_vSetSearchKind(SEARCHBY_MENU_MODE eKind);

void T_NAV_GROUP_vSearchTestReset();
