// Stand-in for the trolling-motor autopilot link: the motor commands and
// states that the display task's power-key menu uses, the navigation state
// the readouts show, and the navigation data the navigation database hands
// to the autopilot. The link task itself is not
// built yet; the motor requests post the command message to its mailbox as
// the link expects it, the navigation state is what a test sets, and the
// navigation database's requests are recorded.
#pragma once

#include "generated/g_cmd_id.h"
#include "generated/keys/g_keys_autopilot.h"  // KVMS, KVPL
#include "generated/keys/g_keys_nav.h"        // KVNE
#include "generated/keys/g_keys_ui.h"         // KVCA, KVPT, KVRP
#include "runtime/h_database.h"
#include "runtime/l_mbox.h"

// Motor state in KVMS.
enum PIVORA_NG_STATE : U32 {
  NG_UNKNOWN = 0,
  NG_STOWED = 1,
  NG_DEPLOYING = 2,
  NG_DEPLOYED = 3,
  NG_STOWING = 4,
  NG_PAUSED = 5,
  NG_ERROR = 7,
};

constexpr U32 KV_CMD_STOW_MOTOR = 56;
constexpr U32 KV_CMD_DEPLOY_MOTOR = 57;
constexpr U32 KV_CMD_PAUSE_STOWDEPLOY = 58;

// CMD_ID_PIVORA with a command and no data.
struct MSG_PIVORA_COMMAND {
  GENERIC_MESSAGE header;
  U32 u32Command;
};

// Each posts its command to mailbox 70 at priority 3; nothing when no
// message block is free.
void U_PIVORA_vStowMotor();
void U_PIVORA_vDeployMotor();
void U_PIVORA_vPauseMotor();

// Navigation data on the autopilot: erase all of it; delete the listed
// waypoint slots and Wakeline indexes (both lists are taken over and freed;
// a list may be null when its count is 0); follow a BackTrack Wakeline.
void U_PIVORA_vDeleteAllTWR();
void U_PIVORA_vDeleteWptsWklns(U16 nNumberWaypoints, U16* paWayptIndexList, U16 nNumberWakelines,
                               U16* paWakelineIndexList);
void U_PIVORA_vFollowBackTrack(U32 u32Slot);
// Asks the link to start (TRUE) or stop (FALSE) recording a Wakeline.
void U_PIVORA_vRecord(BOOLEAN bStart);
// Stores the listed waypoints (ids) and Wakelines (indexes) on the
// autopilot in place of its own; the lists are read, not kept.
void U_PIVORA_vExportToPivora(U16 nNumberWaypoints, const U16* paWayptIdList, U16 nNumberWakelines,
                              const U16* paWakelineIndexList);

// Stand-in only: the navigation requests so far and their reset.
struct U_PIVORA_NAV_CALLS {
  U32 u32DeleteAll;
  U32 u32DeleteLists;
  U32 u32WaypointsListed;
  U32 u32WakelinesListed;
  U32 u32FollowBackTrack;
  U32 u32LastBackTrackSlot;
  U32 u32RecordStarts;
  U32 u32RecordStops;
  U32 u32Exports;              // the exports, with the lists of the last one
  U16 nExportedWaypoints;
  U16 au16ExportedWaypoints[16];
  U16 nExportedWakelines;
  U16 au16ExportedWakelines[16];
};
[[nodiscard]] U_PIVORA_NAV_CALLS U_PIVORA_sStandInNavCalls();
void U_PIVORA_vStandInResetNavCalls();
// Navigation state of the link. U_NAV_PIVORA_bIsPivoraNavigationEnabled
// reads KVNE (FALSE when unset); the others answer from the stand-in's state.
[[nodiscard]] BOOLEAN T_PIVORA_bIsHoldfastActive();
// TRUE while the link unit reports a Wakeline recording.
[[nodiscard]] BOOLEAN T_PIVORA_bIsWakelineRecordActive();
[[nodiscard]] BOOLEAN T_PIVORA_bIsNavigationPaused();
[[nodiscard]] U16 T_PIVORA_u16GetHoldfastIndex();
// Copies the active navigation item's name, 12 characters (not terminated
// when it fills them).
void T_PIVORA_vGetActiveStr(char* pacDestStr);
[[nodiscard]] BOOLEAN U_NAV_PIVORA_bIsPivoraNavigationEnabled();

// Stand-in only: the state those answer with (tests), and its reset.
struct T_PIVORA_STANDIN_STATE {
  BOOLEAN bHoldfastActive = FALSE;
  BOOLEAN bNavigationPaused = FALSE;
  U16 u16HoldfastIndex = 0xFFFF;
  char acActive[12] = {};
  BOOLEAN bWakelineRecordActive = FALSE;
};
void T_PIVORA_vStandInSet(const T_PIVORA_STANDIN_STATE& sState);

// Software update of the autopilot's parts. Asks the accessory (0x15A the
// controller, 0x15B the remote) to connect to the unit's update port; TRUE
// when the request went out. Asks the link for the parts' versions again.
[[nodiscard]] BOOLEAN U_PIVORA_bRequestSwUpdate(U32 u32AccessoryCode, U16 u16Port);
void U_PIVORA_vQuerySoftwareVersions(BOOLEAN bCtlr, BOOLEAN bRmt);
// The versions last reported over the link, 0 when unknown (a remote may
// report 1, which its callers count as 0).
[[nodiscard]] U16 T_PIVORA_u16GetVersion();
[[nodiscard]] U16 T_PIVORA_u16GetRemoteSwVersion();

// Stand-in only: the versions a test reports, and the update requests and
// version queries so far; reset after every test.
void T_PIVORA_vStandInSetVersions(U16 u16Controller, U16 u16Remote);
struct U_PIVORA_UPDATE_CALLS {
  U32 u32Requests;
  U32 u32LastAccessoryCode;
  U16 u16LastPort;
  U32 u32ControllerQueries;
  U32 u32RemoteQueries;
};
[[nodiscard]] U_PIVORA_UPDATE_CALLS U_PIVORA_sStandInUpdateCalls();
