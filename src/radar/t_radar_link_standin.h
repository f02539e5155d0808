// STAND-IN for the antenna unit's command set and the radar range tables
// while they are built beside the server task: t_radar_link_standin.cpp
// defines the operations of u_radar_server.h and u_radar.h that the server
// task uses, with the frames and reply layouts the antenna unit speaks.
// Replaced by u_radar_server.cpp and u_radar.cpp; nothing is declared here.
#pragma once

#include "radar/u_radar.h"
#include "radar/u_radar_server.h"
