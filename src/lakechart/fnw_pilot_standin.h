// STAND-IN for the lake-chart engine's contour following: the pick of a
// contour at a position of the open instance and the traces that follow it.
// Requests are a small fixed pool; a pick or a trace hands out a request
// carrying the track a test set (points in micro-degrees, depths in tenths
// of a foot). Calls are noted (nav/t_nav_standin_log.h). Callers hold
// mutex 104 around the traces as they would around the engine. Replaced by
// the engine's contour following.
#pragma once

#include "lakechart/cl_types.h"
#include "ui/g_types.h"

// Starts a contour pick at the position (degrees) within the radius
// (metres) in the instance's folder: the request, or null when no contour
// lies there or there is no instance.
[[nodiscard]] void* ClFnwPilotInit(ClInstanceHandle hInstance, double dLat, double dLon, double dRadius, S32 nMaxPoints,
                                   float fSpacing, char* pcPickText, S32* pnDepth, S32* panAzimuth, S32* panDeeper,
                                   S32* panUserPicked);
// Traces the request's contour (option 1 to 6; start position in degrees
// when extending; offset in metres): a new request with the track, the same
// request when nothing new could be made, or null.
[[nodiscard]] void* FnwPivoraRequestTrack(void* pRequest, S32 nOption, double dStartLon, double dStartLat,
                                          double dFurther1, double dFurther2, double dOffsetMetres,
                                          S32 nSearchWidth, S32 nFurther, BOOLEAN bFlag);
// The request's points (x longitude, y latitude, micro-degrees) and depths
// (tenths of a foot); null with a count of 0 when it has none.
[[nodiscard]] const POINT* GetFTCTrack(void* pRequest, S32* pnCount);
[[nodiscard]] const S32* GetFTCTrackDepths(void* pRequest, S32* pnCount);
void FnwPivoraClear(void* pRequest);
void FnwPivoraEnableSelectionImage(void* pRequest, U32 u32Colour1, U32 u32Colour2, S32 n1, S32 n2);
void FnwPivoraEnableSelectedContourHighlight(void* pRequest, U32 u32Colour, S32 n);

// ---- what tests set ----
constexpr U32 FNW_STANDIN_MAX_POINTS = 352;
// What a trace gives: a new request with the track, the request traced
// again, or nothing.
enum class FNW_TRACE : U8 { NEW, SAME, NONE };
struct FNW_STANDIN_PICK {
  char acFolder[8];  // the folder holding the contour ("" none)
  char acText[32];
  S32 nDepth;
  S32 anAzimuth[2];
  S32 anDeeper[2];
  S32 anUserPicked[2];
};
void T_FNW_vStandInSetPick(const FNW_STANDIN_PICK& sPick);
// The folder the instance shows now (the chart view's choice).
void T_FNW_vStandInSetInstanceFolder(const char* pcFolder);
// The track traced from now on; depths may be null (the track has none).
void T_FNW_vStandInSetTrack(const POINT* aptMicroDeg, const S32* as32Depths, U32 u32Count, FNW_TRACE eResult);
// Requests handed out and not cleared.
[[nodiscard]] U32 T_FNW_u32StandInLiveRequests();
// The radius of the last pick, metres.
[[nodiscard]] double T_FNW_dStandInPickRadius();
void T_FNW_vStandInResetEngine();
