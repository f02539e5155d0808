// Contour-following requests and their commands: the pick of a contour at a
// position (its depth, the two ways the line runs, on which side of each the
// water is deeper and the user pointed), the selection and highlight that the
// chart render draws, and the tracks traced from a pick: either way, resumed
// from a track's end, reversed, offset anew, or started again from a
// position. A track is the traced line moved sideways, evenly resampled and
// converted to micro-degrees, with the depth under each point.
//
// Called by the navigation task through the chart view's lake-chart source,
// which holds the chart-instance mutex (71) beside the custom-map mutex (104)
// the navigation task takes; the chart task renders under the same two. The
// module state (live requests, the request drawn, the last command's state)
// is the engine's and is touched under those locks only. Requests live in
// the engine heap; a handle that this module did not hand out, or has
// cleared, is ignored.
#pragma once

#include "lakechart/cl_types.h"
#include "lakechart/fnw_request.h"

// The longest track a request holds: the points of one Wakeline, which is
// what the autopilot follows.
constexpr S32 FTC_MAX_TRACK_POINTS = 352;
// Requests alive at once; a further one is refused.
constexpr S32 FTC_MAX_LIVE_REQUESTS = 16;
// The scale contours are traced at, metres per pixel, when the card has it.
constexpr double FTC_TRACING_SCALE = 0.5;
constexpr S32 FTC_PICK_IMAGE_SIDE = 2048;
constexpr S32 FTC_TRACE_IMAGE_SIDE = 1024;

// Commands of FnwPivoraRequestTrack.
enum : S32 {
  FTC_CMD_TRACE_1 = 1,       // trace the pick in direction 1
  FTC_CMD_TRACE_2 = 2,       // ... in direction 2
  FTC_CMD_RESUME = 3,        // trace on from the track's end, the same way
  FTC_CMD_REVERSE = 4,       // trace back from the track's end, the offset on the other side
  FTC_CMD_OFFSET = 5,        // the same line at a new offset
  FTC_CMD_FROM_AHEAD = 6,    // trace from the line point nearest a position, onward
  FTC_CMD_FROM_BEHIND = 7,   // ... back the way the line came
};

// What a track request asks besides its command (the latitude of the start
// position of commands 6 and 7 leads, as the callers pass it).
struct FTC_TRACK_OPTIONS {
  double dLatitude;
  S32 as32Reserved[4];
  double dOffset;    // metres, positive to the right of travel
  S32 s32KnotWindow;
  S32 s32Smoothing;  // 0, 1 or 2
  CL_BOOL bDepths;   // the depth under every track point is wanted
};

// The tracing scale of the open card: among the present grids, the first
// whose resolution is at most FTC_TRACING_SCALE and the present grid before
// it, whichever is nearer that scale (the finer on a tie); FTC_TRACING_SCALE
// when the first grid is already that fine; the last present grid when none
// is. 0 without a present grid.
[[nodiscard]] double FnwTracingScale();

// Picks the contour nearest (easting, northing) within the radius (metres):
// a request in state 2 whose track will have at most s32MaxPoints points
// (2 to FTC_MAX_TRACK_POINTS) spaced dSpacing metres apart. pcPickText takes
// FTC_PICK_TEXT_SIZE bytes ("%d feet"); the depth, and for both directions
// the azimuth (degrees counter-clockwise from east), the deeper side and the
// side of the position (-1 left, 1 right of travel). Null when no contour
// lies there, its depth with the depth offset would be negative, an argument
// is out of range or memory runs out.
[[nodiscard]] FtcRequest* FnwPivoraInit(S32 s32Easting, S32 s32Northing, double dRadius, S32 s32MaxPoints,
                                        double dSpacing, char* pcPickText, S32* ps32Depth, S32 as32Azimuth[2],
                                        S32 as32Deeper[2], S32 as32UserPicked[2]);
// The same at a latitude and longitude in the instance's zone.
[[nodiscard]] FtcRequest* ClFnwPilotInit(ClInstanceHandle hInstance, double dLatitude, double dLongitude,
                                         double dRadius, S32 s32MaxPoints, double dSpacing, char* pcPickText,
                                         S32* ps32Depth, S32 as32Azimuth[2], S32 as32Deeper[2],
                                         S32 as32UserPicked[2]);

// Runs a command on a request: a new request holding the track (of no
// points when the trace found no line), or null for a command outside 1 to
// 7, commands 5 to 7 on a request without a traced line, a position that
// cannot be converted, or memory running out (the given request is left as
// it was). The caller clears the old request itself.
[[nodiscard]] FtcRequest* FnwPivoraRequestTrack(FtcRequest* pRequest, S32 s32Command, double dLongitude,
                                                const FTC_TRACK_OPTIONS& sOptions);

// The track: longitude and latitude x 10^6 per point; null and 0 without.
[[nodiscard]] const FNW_POINT* GetFTCTrack(const FtcRequest* pRequest, S32* ps32Count);
// The depth under every track point in tenths, with the engine's depth
// offset, never below 0; null and 0 without.
[[nodiscard]] const S32* GetFTCTrackDepths(FtcRequest* pRequest, S32* ps32Count);
// Whether the traced line ended near its start.
[[nodiscard]] CL_BOOL IsFTCTrackContinuous(const FtcRequest* pRequest);

// The chart render draws the two ways of the picked contour in the two
// colours ({blue, green, red, marker}); FALSE for a request this module does
// not hold.
[[nodiscard]] CL_BOOL FnwPivoraEnableSelectionImage(FtcRequest* pRequest, const U8 au8Colour1[4],
                                                    const U8 au8Colour2[4], CL_BOOL bWide, CL_BOOL bDashed);
// The chart render draws the request's traced contour in the colour; null
// draws none.
void FnwPivoraEnableSelectedContourHighlight(FtcRequest* pRequest, const U8 au8Colour[4], CL_BOOL bWide);
// Frees a request and its arrays; null or a handle not held does nothing.
void FnwPivoraClear(FtcRequest* pRequest);
// Frees every request (the instance goes, and the heap with it).
void FnwPivoraClearAll();
// Requests alive now.
[[nodiscard]] S32 FnwPivoraLiveRequests();
// Allocation failures that made a command give up, since the start.
[[nodiscard]] U32 FnwPivoraAllocFailures();

// A copy of a request with its own empty crossing list of the same capacity,
// its own copy of the traced line, and no track; null when memory runs out.
[[nodiscard]] FtcRequest* ClonePivora(const FtcRequest* pRequest);
// Runs the request's current command at the render's scale, inside a render
// whose window is in CorvaneImageBounds; TRUE when a pass completed (the
// render then draws its own window again).
[[nodiscard]] CL_BOOL ProcessPivoraCommand(FtcRequest* pRequest, double dMetersPerPixel);
