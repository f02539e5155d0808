// The manager's paste ("Paste here"): the items picked up by Duplicate or
// Move, one or a whole selection, land in the directory shown. A duplicate
// links each item there (groups are not duplicated; a route takes
// waypoints only); a move links each item there and takes it out of the
// directory it was picked up in. Shared and locked items live in separate
// halves of the store, so an item landing in a group of the other state is
// replaced by an equal or new item of that state. Notes tell how many items
// went.
#pragma once

#include "runtime/l_types.h"

// Runs in the navigation task; takes RES_NAV_DATA itself (the callers may
// hold it) and lets it go for the busy notice and the waits of a move.
// Ends in browse mode with the selection emptied and the directory shown
// entered again with its first row lit; a directory shown that is neither a
// group nor a route pastes nothing and changes nothing.
void T_NAV_GROUP_vPasteSelectedItems();
