// The autopilot link's messages to the navigation task (CMD_ID_NAV_PIVORA):
// the Wakeline the autopilot follows or records, held by the navigation task
// in one record that the overlays, the navigation update and the contour and
// cursor modules read; the temporary origin waypoint made for it; the leg
// origin the link reports; the new-heading menu. Every change runs in the
// navigation task under RES_NAV_DATA; readers in other tasks take the same
// lock.
#pragma once

#include "navdb/t_nav_twr_records.h"
#include "runtime/l_mbox.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"

// The message: a pool block the sender allocates; pData, when present, is a
// second block that the navigation task frees whatever it does with it.
struct NAV_PIVORA_DATA_MSG {
  GENERIC_MESSAGE header;  // CMD_ID_NAV_PIVORA
  int eKvCmd;
  int eKvSubCmd;
  void* pData;
};

enum NAV_PIVORA_CMD : int {
  NAV_PIVORA_CMD_FTC = 1,      // contour following, see t_nav_contour.h
  NAV_PIVORA_CMD_WAKELINE = 2,  // eKvSubCmd: NAV_WKLN_SUB_CMD
  NAV_PIVORA_CMD_NEW_HEADING = 3,
};

enum NAV_WKLN_SUB_CMD : int {
  NAV_WKLN_NAV_STARTED = 0,
  NAV_WKLN_NAV_REVERSED = 1,
  NAV_WKLN_NAV_ENDED = 2,
  NAV_WKLN_RECORDING_STARTED = 3,
  NAV_WKLN_RECORD_POINT = 4,
  NAV_WKLN_RECORDING_ENDED = 5,
  NAV_WKLN_RECORDING_SYNC = 6,
};

// Data block of sub-commands 0, 1 and 6. pWakeline (a pool block) passes to
// the navigation task with the message.
struct WKLN_NAV_START_MSG {
  WAKELINE* pWakeline;
  BOOLEAN bToStart;
  U16 nClosestTP;
  WAKELINE_TYPE eWklnType;
};

// The Wakeline the autopilot navigates or records.
struct ST_NAV_WAKELINE_DATA {
  WAKELINE* pWakeline;  // a pool block owned here; null when idle
  BOOLEAN bToStart;
  U16 u16wpt;           // the origin waypoint, 0xFFFF none
  U32 u32ClosestTP;     // the track point joined first, 0xFFFF none
  WAKELINE_TYPE eWklnType;
  BOOLEAN bValidBoatPos;
  POINT ptBoatAtFTCSegStart;
};

// The record itself; read and changed under RES_NAV_DATA.
[[nodiscard]] ST_NAV_WAKELINE_DATA* T_NAV_PIVORA_psNavWklnData();
// The held Wakeline (null none); under RES_NAV_DATA.
[[nodiscard]] WAKELINE* T_NAV_PIVORA_vGetRecordedWkln();

// The navigation task's handler of CMD_ID_NAV_PIVORA; frees pData.
void T_NAV_vHandlePivoraMessage(GENERIC_MESSAGE* pMsg);

// Drops the held Wakeline: frees it, deletes a temporary origin waypoint,
// forgets the origin. Takes RES_NAV_DATA (nests).
void T_NAV_PIVORA_vClearNavWakelineInfo();
// The first own waypoint exactly at the point, else a new temporary one
// there (empty name, depth IDEP); 0xFFFF when the store is full.
[[nodiscard]] U16 T_NAV_PIVORA_u16GetOrCreateWaypointIdAtPos(POINT ptPosMM);
// The leg origin the autopilot reports, timed with IDTM; bInitStartTime
// also restarts the navigation's start time.
void T_NAV_vUpdatePivoraOWT(POINT ptNewOWT, BOOLEAN bInitStartTime);

// The new-heading menu's callbacks: the heading KVAO goes to the autopilot;
// leaving the menu stops the heading line.
void T_NAV_PIVORA_vOnSetNewAPHeading();
void T_NAV_PIVORA_vOnNewAPHeadingMenuExit();

// Back to idle, freeing a held Wakeline (tests).
void T_NAV_PIVORA_vTestReset();
