// The route, track and Wakeline stores and the peer copies of the navigation
// database are built now; this header keeps the name the navigation core's
// modules include and brings in the database's own declarations.
#pragma once

#include "navdb/t_nav_group_data.h"
#include "navdb/t_nav_twr_find.h"
#include "navdb/t_nav_twr_route.h"
#include "navdb/t_nav_twr_track.h"
