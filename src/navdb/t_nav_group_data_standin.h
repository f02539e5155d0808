// The group tree is built now (t_nav_group_data.h, the real operations);
// this header only keeps the name that modules outside the navigation
// database still include, until they include the tree's own header.
#pragma once

#include "navdb/t_nav_group_data.h"
