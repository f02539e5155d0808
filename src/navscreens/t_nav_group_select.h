// The manager's selection list for bulk commands: the toggle of the
// highlighted row (a group or route selected as a whole is split into its
// other contents when one item inside it is dropped) and the test whether a
// row counts as selected. Each entry is an item with the directory it was
// selected in and that directory's parent, in the order of selection.
#pragma once

#include "navscreens/t_nav_group_state.h"

// Toggles the highlighted row of the directory shown (the argument is not
// used). A toggle whose result would not fit the 3,150 entries is refused with
// the bad click and leaves the list as it was.
void T_NAV_GROUP_vSelectItem(U32 u32Unused);
// The same toggle; FALSE when it was refused (the bad click given) or no row
// is highlighted.
[[nodiscard]] BOOLEAN T_NAV_GROUP_bToggleSelection();
// Whether an item shown in directory parent (whose parent is grandparent)
// counts as selected; FALSE outside the multi-select and paste modes.
[[nodiscard]] BOOLEAN T_NAV_GROUP_bItemSelected(U16 item, U16 parent, U16 grandparent);
// Empties the list.
void T_NAV_GROUP_vClearSelection();
// Drops the entries whose items no longer exist (deleted since they were
// marked), keeping the order of the others.
void T_NAV_GROUP_vDropVanishedSelections();
