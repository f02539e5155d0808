// STAND-IN for the manager's paste ("Paste here"), which belongs to the key
// handling of the manager and is not built yet. It links each picked-up
// item into the directory shown through the group tree, whose link asks the
// manager for the copies of the other shared state, removes a moved item's
// link from the directory it was picked up in, and returns to browse mode
// with the selection emptied. A group is never pasted into itself or below
// itself; a route takes waypoints only. No notes are shown.
#pragma once

#include "runtime/l_types.h"

// Runs under RES_NAV_DATA (taken here; the callers may hold it).
void T_NAV_GROUP_vPasteSelectedItems();
