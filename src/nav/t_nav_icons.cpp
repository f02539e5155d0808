// The waypoint symbols of this unit and of other units, by icon number.
#include "nav/t_nav_icons.h"

#include "g_icons.h"

const ICON* const g_NAV_Icons_Large[NAV_ICON_COUNT] = {
    &Waypoint1_icon, &Home1_icon, &Cross1_icon, &Fish1_icon, &Duck1_icon, &Buoy1_icon, &Anchor1_icon,
    &Airport1_icon, &Camp1_icon, &Danger1_icon, &Gas1_icon, &Rocks1_icon, &Weed1_icon, &Wreck1_icon, &Phone1_icon,
    &Restaurant1_icon, &Beverage1_icon, &Moor1_icon, &Pier1_icon, &Slip1_icon, &BoatRamp1_icon, &Circle_icon,
    &Diamond_icon, &Flag_icon, &Pattern_icon, &Shower_icon, &Water_icon, &timber_icon, &Waypoint_recording_icon,
    &Waypoint_snapshot_icon, &MOB_icon, &bad_ice_hole, &bass, &beach, &beacon, &car, &coast_guard, &crack_in_ice,
    &dam, &drop_off, &Fine_Cross, &good_catch, &good_ice_hole, &grass, &gravel, &grouse, &ice, &information,
    &lobster, &mackeral, &mud, &no_anchor, &no_horn, &panfish, &picnic, &playground, &redfish, &reef_icon,
    &restricted_area, &rock_pile, &sailfish, &sand, &sand_bar, &striper, &stump, &swim_area, &thin_ice, &trout,
    &turkey, &water_ski, &Bridge_icon, &Holdfast_icon,
};
const ICON* const g_NAV_Icons_Remote[NAV_ICON_COUNT] = {
    &Waypoint1_remote_icon, &Home1_remote_icon, &Cross1_remote_icon, &Fish1_remote_icon, &Duck1_remote_icon,
    &Buoy1_remote_icon, &Anchor1_remote_icon, &Airport1_remote_icon, &Camp1_remote_icon, &Danger1_remote_icon,
    &Gas1_remote_icon, &Rocks1_remote_icon, &Weed1_remote_icon, &Wreck1_remote_icon, &Phone1_remote_icon,
    &Restaurant1_remote_icon, &Beverage1_remote_icon, &Moor1_remote_icon, &Pier1_remote_icon, &Slip1_remote_icon,
    &BoatRamp1_remote_icon, &Circle_remote_icon, &Diamond_remote_icon, &Flag_remote_icon, &Pattern_remote_icon,
    &Shower_remote_icon, &Water_remote_icon, &timber_remote_icon, &Waypoint_recording_remote_icon,
    &Waypoint_snapshot_remote_icon, &MOB_remote_icon, &bad_ice_hole_remote, &bass_remote, &beach_remote,
    &beacon_remote, &car_remote, &coast_guard_remote, &crack_in_ice_remote, &dam_remote, &drop_off_remote,
    &Fine_Cross_remote, &good_catch_remote, &good_ice_hole_remote, &grass_remote, &gravel_remote, &grouse_remote,
    &ice_remote, &information_remote, &lobster_remote, &mackeral_remote, &mud_remote, &no_anchor_remote,
    &no_horn_remote, &panfish_remote, &picnic_remote, &playground_remote, &redfish_remote, &reef_remote_icon,
    &restricted_area_remote, &rock_pile_remote, &sailfish_remote, &sand_remote, &sand_bar_remote, &striper_remote,
    &stump_remote, &swim_area_remote, &thin_ice_remote, &trout_remote, &turkey_remote, &water_ski_remote,
    &Bridge_remote_icon, &Holdfast_remote_icon,
};
