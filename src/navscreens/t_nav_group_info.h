// The manager's information panel about the highlighted item (per item kind:
// waypoint, group, route, own track, Wakeline) and the chart preview below it:
// the preview's item list, the bounds and centre it frames, and the zoom
// level written to setting INCN.
//
// The panel and the preview are drawn in the view task inside layer 276,
// which holds RES_NAV_DATA; the zoom is computed in the navigation task and
// takes the lock itself (it nests).
#pragma once

#include "navscreens/t_nav_group_state.h"
#include "ui/u_view.h"

// The zoom levels the preview steps between, and those of a single
// waypoint and of a track.
constexpr S32 NAV_GROUP_PREVIEW_ZOOM_MIN = 8;
constexpr S32 NAV_GROUP_PREVIEW_ZOOM_MAX = 25;
constexpr S32 NAV_GROUP_PREVIEW_ZOOM_WAYPOINT = 16;
constexpr S32 NAV_GROUP_PREVIEW_ZOOM_TRACK = 15;

// The panel with its lower-left corner at *pAnchor, u32Width x u32Height.
// With the focus above the list it asks the user to select an item; in the
// list it shows the highlighted item by its kind; an item of no kind or
// whose record cannot be read leaves it empty. A panel lower than the row
// grid needs shows its frame only.
void T_NAV_GROUP_vDrawItemInfo(BITMAP* pBitmap, const POINT* pAnchor, U32 u32Width, U32 u32Height);
// The waypoint panel of waypoint id.
void T_NAV_GROUP_vDrawItemInfoWaypoint(BITMAP* pBitmap, const POINT* pAnchor, U32 u32Width, U32 u32Height,
                                       const WAYPOINT* pWaypoint, U16 id);

// Appends the waypoints, routes, own tracks and Wakelines of a group and of
// every group below it to the preview list: all body slots of each group,
// each group once (a looping chain or group tree ends at an entry met
// before), at most NAV_GROUP_LIST_MAX entries.
void T_NAV_GROUP_vShowGroupList(U16 u16Group);
// Bounds of the waypoints in the preview list (lower-left, upper-right) and
// their centre, in Mercator metres, each division truncated toward zero;
// each output may be null. Only waypoints frame the bounds (the routes,
// tracks and Wakelines of a group are listed for the chart to draw). FALSE,
// and nothing written, when the list holds no waypoint.
[[nodiscard]] BOOLEAN T_NAV_GROUP_bComputeCenterPosition(POINT* pCenter, POINT* pLowerLeft, POINT* pUpperRight);
void T_NAV_GROUP_vComputeCenterPosition(POINT* pCenter, POINT* pLowerLeft, POINT* pUpperRight);
// Rebuilds the preview list for the highlighted item and writes the zoom
// that frames it to INCN (priority 2); INCN is left as it is for an item
// with nothing to frame.
void T_NAV_GROUP_vComputeChartScale();
// The preview list: its count, and its entries ended by 0xFFFF (the array
// holds one entry more than the list can).
[[nodiscard]] U16 T_NAV_GROUP_u16PreviewCount();
[[nodiscard]] const U16* T_NAV_GROUP_pu16PreviewList();

// Asks the chart view for the preview of the highlighted item: centred on a
// waypoint's position, on the centre of a group's or route's waypoints, on a
// track's first point or on the middle of a Wakeline's box, with the item
// itself (a group: the preview list) to draw. Nothing for an item without a
// place.
void T_NAV_GROUP_vDrawChartPreview(BITMAP* pBitmap, WINDOW_SPECIFICATION* pWindow);
