// The NMEA task's AIS targets: the pool s_aAisDB and its operations, the
// ship-type text, the collision values (CPA, TCPA: a sentence's own target
// after it is decoded, every target on the task's 500 ms tick as the own
// boat moves), and the once-a-second danger test that raises and clears
// AIS_CPA_ALARM. Every access holds RES_AIS_DATA (the operations that say so
// take it themselves; it nests).
#pragma once

#include "chartlib/nv_types.h"
#include "instruments/ais/ais_types.h"

// Empties the pool and forgets partial messages (task start, tests).
void T_NMEA_vInitAisPool();
// One checked VDM sentence (talker first, no "!") of a port; u32Time: IDTM
// seconds; *pnTarget: the pool index of the target it changed, AIS_POOL_SIZE
// for none. The caller holds RES_AIS_DATA.
[[nodiscard]] U32 T_NMEA_u32DecodeAis(char* pSentence, U32 u32Port, U32 u32Time, UINT* pnTarget = nullptr);

[[nodiscard]] BOOLEAN T_NMEA_bScanAisPoints(S32 nIndex, ais_DeviceInfo** ppAisInfo);
// Takes RES_AIS_DATA itself, as the index look-up does.
[[nodiscard]] U32 T_NMEA_u32GetAisNumOfTargets();
[[nodiscard]] int T_NMEA_s32GetAisIndex(ULONG nMMSI);
// Removes the target at the index when silent for 960 s or more (IDTM); TRUE
// then, and the same index holds the next target.
[[nodiscard]] BOOLEAN T_NMEA_bAisCheckTimeout(ais_DeviceInfo* pAisInfo, UINT index);
// The text of a ship type in a language; a single space for types without one.
void T_NMEA_vGetShipTypeStr(ULONG nShipType, U32 nLang, char* pShipTypeStr);

// ---- collision values and alarms ----

// Dead reckoning of a Mercator point: speed in knots, course in degrees.
void T_NMEA_vCalFuturePos(const POINT* ptCurPointMM, double speed, double cog, double timeMin,
                          POINT* ptFuturePointMM);
// Rhumb-line distance in nautical miles between two Mercator points.
void T_NMEA_vCalculateDistance(POINT shipPos1, POINT shipPos2, F32* fDistance);
// CPA and TCPA of every target; targets beyond 80 degrees are left as they are.
void T_NMEA_vAisCalculateCollisionValue();
// The same for the target at one pool index (none beyond the pool's count).
void T_NMEA_vAisCalculateTargetCollisionValue(UINT nIndex);
// TRUE when the target is dangerous under SCPA and STCP.
[[nodiscard]] BOOLEAN T_NMEA_bAisHasAlarm(const ais_DeviceInfo* pAisInfo);
// Raises or clears the alarm of one target.
void T_NAV_vUpdateAisAlarm(BOOLEAN bAisAlarm, ais_DeviceInfo* pAisInfo);
// The cancel operation of every AIS alarm (alarm task).
void T_NAV_vAisAlarmCancelled();
// Once a second while SAIS is on: ages the pool and updates every alarm.
void T_NAV_vCheckAisTargets();
