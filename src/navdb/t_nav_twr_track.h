// Saved tracks and Wakelines. A saved track is a finished recording: its
// 60-byte header in memory, its points in its flash file, loaded one track
// at a time; its style, colour and visibility live in settings. A Wakeline
// is a point list exchanged with the trolling-motor autopilot, kept whole in
// memory and in flash; a BackTrack is one built here from the track being
// recorded. Tracks are not shared with the link box. Everything runs under
// RES_NAV_DATA in the caller's task.
#pragma once

#include "navdb/t_nav_twr_records.h"
#include "runtime/h_database.h"

constexpr U32 NAV_WAKELINE_COLOR_PIVORA = 17;

// ---- saved tracks ----
// Stores a finished track (with its points) in the first free slot, named
// "%02d" (slot + 1) without a name, with the default style, colour and
// visibility; slot or 0xFFFF.
U16 T_NAV_nAddTrack(TRACK* pTrack, U32 u32Date, const char* pcName, BOOLEAN bOverridePointOfSale);
void T_NAV_vRenameTrack(U32 n, const char* pcName);
// Deletes track n; its slot's visibility bit is set for the next track.
void T_NAV_vDeleteTrack(U32 n, BOOLEAN bOverridePointOfSale);
// Iterator over the tracks to draw (start with *pnIndex -1): visible, used,
// and with a box that reaches ±nClip around the centre.
[[nodiscard]] BOOLEAN T_NAV_bScanVisibleTracks(const POINT* pCentre, S32 nClip, S32* pnIndex, TRACK_HEADER** ppHeader);

// ---- Wakelines ----
U16 T_NAV_u16WakelineAdd(WAKELINE* pWakeline);
// The autopilot's Wakeline: wide, colour 17, then linked into the default group.
U16 T_NAV_u16SaveWakelineFromPivora(WAKELINE* pWakeline);
BOOLEAN T_NAV_bSaveWakeline(U32 n, WAKELINE* pWakeline, BOOLEAN bOverridePointOfSale);
// The caller holds the lock.
void T_NAV_vWakelineStore(U32 n, WAKELINE* pWakeline, BOOLEAN bOverridePointOfSale, BOOLEAN bFromGateway);
BOOLEAN T_NAV_bDeleteWakeline(U32 n, BOOLEAN bOverridePointOfSale);
// Builds a BackTrack from the track being recorded, spaced at least
// fSpacingInMeters, and asks the autopilot to follow it.
void T_NAV_TWR_vCreateBackTrackWkln(F32 fSpacingInMeters);
// The index of the Wakeline point closest to the boat (or to a position),
// its bearing (whole degrees) and distance (internal distance unit).
U32 T_NAV_u32FindClosestWakelinePoint(const WAKELINE* pWakeline, U32* pu32Bearing, U32* pu32Distance);
U32 T_NAV_u32FindClosestWakelinePoint2Pos(const POINT* pPosition, const WAKELINE* pWakeline, U32* pu32Bearing,
                                          U32* pu32Distance);
void T_NAV_vSetWakelineClosest(U32 n);
void T_NAV_vSetAllWakelineClosest();
void T_NAV_vSetAllWakelineClosest2Pos(const POINT* pPosition);
// The shown Wakeline whose point closest to pos lies within the larger of
// width and length of it; its index (the point in u32ClosestTP) or 0xFFFF.
U16 T_NAV_nFindNearbyWakeline(POINT pos, S32 nWidth, S32 nLength);

// Tests: the colour of a new track with SNRC 16 comes from this seed.
void T_NAV_TWR_vTrackTestReset();
