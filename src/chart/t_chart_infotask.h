// Chart info task (task 32, mailbox 33, key TCIN): serves the chart's
// information requests -- the "Chart Info" menu (nearest port, tide station,
// current station, target vessel), the "Port Info" menu (port information,
// pilot book, panoramic photo) and the INFO action on a chart point. It finds
// the nearest station in the loaded charts' port tables, moves the cursor
// there and has the cursor info page filled, a pilot-book page opened or a
// photo shown. The menu actions run in the menu task and only post messages;
// the chart reads and tide computations run here so those tasks stay quick.
// The INFO action also runs in the navigation task; both tasks own a chart
// read-error buffer. Also the one home of the chart offset rule.
#pragma once

#include "chartlib/nv_types.h"
#include "generated/g_cmd_id.h"
#include "runtime/l_mbox.h"
#include "runtime/l_types.h"
#include "ui/u_menu.h"

struct ais_DeviceInfo;

// ---- messages to mailbox 33 ----

enum INFO_MENU_SELECTION : U32 {
  INFO_MENU_NEAREST_PORT = 0,
  INFO_MENU_NEAREST_TIDE = 1,
  INFO_MENU_NEAREST_CURRENT = 2,
  INFO_MENU_NEAREST_VESSEL = 3,
};
enum PORT_INFO_MENU_SELECTION : U32 {
  PORT_INFO_MENU_INFO = 0,
  PORT_INFO_MENU_PILOT_BOOK = 1,
  PORT_INFO_MENU_PANORAMIC_PHOTO = 2,
};
enum INFO_REQUEST_TYPE : U32 {
  INFO_REQUEST_INFO = 0,
  INFO_REQUEST_PILOT_BOOK = 1,
  INFO_REQUEST_PANORAMIC_PHOTO = 2,
};

// CMD_ID_CHART_INFO_MENU
struct MSG_CHART_INFO_MENU {
  GENERIC_MESSAGE header;
  U32 selection;  // INFO_MENU_SELECTION
};
// CMD_ID_PORT_INFO_MENU
struct MSG_PORT_INFO_MENU {
  GENERIC_MESSAGE header;
  U32 selection;  // PORT_INFO_MENU_SELECTION
};
// CMD_ID_CHART_INFO_REQUEST
struct MSG_CHART_INFO_REQUEST {
  GENERIC_MESSAGE header;
  POINT ptMM;         // Mercator metres
  POSITION pos;       // degrees
  U32 request_type;   // INFO_REQUEST_TYPE
  BOOLEAN bIsPortPos; // the point is a port's position
};

// Menu positions of the items this task registers.
constexpr MENU_PRIORITY MENU_NEAREST_PORT = static_cast<MENU_PRIORITY>(616);
constexpr MENU_PRIORITY MENU_NEAREST_TIDE = static_cast<MENU_PRIORITY>(617);
constexpr MENU_PRIORITY MENU_NEAREST_CURRENT = static_cast<MENU_PRIORITY>(618);
constexpr MENU_PRIORITY MENU_NEAREST_VESSEL = static_cast<MENU_PRIORITY>(619);
constexpr MENU_PRIORITY MENU_PORT_INFO_INFO = static_cast<MENU_PRIORITY>(620);
constexpr MENU_PRIORITY MENU_PORT_INFO_PILOT = static_cast<MENU_PRIORITY>(621);
constexpr MENU_PRIORITY MENU_PORT_INFO_PHOTO = static_cast<MENU_PRIORITY>(622);

// ---- senders (caller's task; each posts one message at priority 3) ----
void T_CHART_INFO_vRequest(const POINT* pptMM, const POSITION* ppos);
void T_CHART_INFO_vRequestPilotBook(const POINT* pptMM, const POSITION* ppos);
void T_CHART_INFO_vRequestPanoramicPhoto(const POINT* pptMM, const POSITION* ppos, BOOLEAN bIsPortPos);
// Menu actions of the two info menus.
void T_CHART_INFO_vChartInfoNearestPort();
void T_CHART_INFO_vChartInfoNearestTide();
void T_CHART_INFO_vChartInfoNearestCurrent();
void T_CHART_INFO_vChartInfoNearestTargetVessel();
void T_CHART_INFO_vPortInfoInfo();
void T_CHART_INFO_vPortInfoPilotBook();
void T_CHART_INFO_vPortInfoPanoramicPhoto();

// Registers "Nearest Target Vessel" under "Chart Info" (once AIS is heard).
void T_CHART_INFO_vAddNearestTargetVessel();

// ---- the task ----
// The task body: registers and subscribes (T_CHART_INFO_vStart), then
// handles its mail until its end is asked for.
void T_CHART_INFO_vMain();
// Registers mailbox 33 under TCIN (a key taken by another resets the unit)
// and subscribes it to palette changes.
void T_CHART_INFO_vStart();
// Handles one message and frees it.
void T_CHART_INFO_vHandleMessage(GENERIC_MESSAGE* pMsg);
// The nearest search of a "Chart Info" selection.
void T_CHART_INFO_vHandleChartInfoMenuSelection(const MSG_CHART_INFO_MENU* pMsg);
// A "Port Info" selection at the cursor.
void T_CHART_INFO_vHandlePortInfoMenuSelection(const MSG_PORT_INFO_MENU* pMsg);

// The INFO action on a chart point (without the chart offset): a port with
// a pilot book or photo offers the "Port Info" menu, a photo away from
// ports opens directly, anything else fills the info page.
void T_CHART_INFO_vHandlePortInfoMenu(const POINT* pptMM, const POSITION* ppos);
// With AIS shown: moves the cursor to the target nearest to ptMM and opens
// its information; TRUE when there was one. A chart read error gives FALSE.
[[nodiscard]] BOOLEAN T_CHART_INFO_bHandleAisInfoMenu(const POINT* ptMM);
// The same with the step that opens the found target given (called with
// mutex 68 held and the read-error buffer armed).
[[nodiscard]] BOOLEAN T_CHART_INFO_bFindAisTarget(const POINT* ptMM, void (*pfOpen)(const ais_DeviceInfo*));

// ---- the chart offset (SCON east, SCOT north, Mercator metres) ----
// Adds the offset: x wraps across 180 degrees, y stays within the poles the
// charts use. Both offsets count as 0 when either cannot be read.
void T_CHART_INFO_vApplyChartOffset(POINT* pptMM);
// Subtracts it again, x wrapped the same way (y is not clamped).
void T_CHART_INFO_vRemoveChartOffset(POINT* pptMM);
