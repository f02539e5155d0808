// Contour tracing on the depth image: the walk along the pixels of a picked
// contour's depth area, tile by tile through the contour-following tile list
// (the five-tile cache of fnw_tile), recording where it crosses tile borders
// in the request's crossing points. A pick walks both directions from the
// pick pixel and recognises a closed loop; a trace follows one direction and
// collects line points spaced as the request asks. Every step paints the
// pixel and its contour neighbours with a selection slot, so a walk never
// turns back; a hard step limit ends a walk whose tiles were decoded afresh.
// Module-wide state; runs under the caller's chart-instance lock.
#pragma once

#include "lakechart/cl_types.h"
#include "lakechart/cl_utm.h"
#include "lakechart/fnw_tile.h"
#include "lakechart/fnw_view.h"

struct FtcRequest;

constexpr S32 FNW_NO_CONTOUR_INDEX = 255;
constexpr S32 FNW_RING_MAX = 5;
// Candidates of rings 1 to 5: 8 + 16 + 24 + 32 + 40.
constexpr S32 FNW_RING_CANDIDATES = 120;
// No walk takes more steps than this, whatever the tiles hold.
constexpr S32 FNW_WALK_MAX_STEPS = 1 << 18;
// A walk ending this near its start (|dx| + |dy| pixels) closed a loop.
constexpr S32 FNW_LOOP_PIXELS = 9;

// The step rule's FNW_RING_CANDIDATES candidate offsets, nearest ring first.
[[nodiscard]] const FNW_POINT* FnwRingOffsets();

// The first palette entry of the tile that matches the pick code's first
// three bytes; FNW_NO_CONTOUR_INDEX when none.
[[nodiscard]] S32 FnwContourIndex(const FNW_TILE* pTile, const FtcRequest* pRequest);
// World position of a tile pixel (corner, south-west), and its rounded form.
[[nodiscard]] CL_DPOINT FnwTilePixelWorld(const FNW_TILE* pTile, S32 s32X, S32 s32Y);
[[nodiscard]] FNW_POINT FnwTilePixelWorldRounded(const FNW_TILE* pTile, S32 s32X, S32 s32Y);

// Whether the candidate pixel carries the contour; outside the tile (with a
// request, crossing allowed and room for two crossing points) it may switch
// to the adjoining tile, recording the pair of border pixels.
[[nodiscard]] CL_BOOL GoToNextPoint(FNW_POINT* pCurrent, FNW_POINT* pCandidate, FNW_TILE** ppTile,
                                    FtcRequest* pRequest, CL_BOOL bCross, S32* ps32Index);
// Moves to the next contour pixel by the rings, or (in a trace) replays the
// recorded first steps of the direction; FALSE when there is none.
[[nodiscard]] CL_BOOL GetNextDepthPixel(FNW_POINT* pPixel, FNW_TILE** ppTile, FtcRequest* pRequest, S32 s32Step,
                                        CL_BOOL bCross, S32* ps32Index);

// Steps a trace takes unchecked after each line point, less one: the spacing
// in pixels of the layer's scale, truncated, divided by 3.
[[nodiscard]] S32 FnwTraceCheckInterval(double dSpacing, double dLayerScale);
// Prepares a trace: the line array of maxPoints points holding the start.
// FALSE when memory runs out.
[[nodiscard]] CL_BOOL FnwTraceSetUp(FtcRequest* pRequest);
// The walks of one command pass from the pick pixel, on tiles decoded for
// the pass (the tile list is emptied before and after): both directions for a
// pick or re-trace, the request's direction for a trace. FALSE when the pick
// tile cannot be fetched or carries no contour.
[[nodiscard]] CL_BOOL FnwWalkContour(FtcRequest* pRequest);
// The request whose selection or highlight the chart render draws, or null.
extern FtcRequest* PivoraCreateSelectionImage;
// Draws the request's selection into a freshly decoded tile: from every
// anchor of its crossing points inside the tile the contour is followed
// within the tile and painted in the selection colours (the second colour
// for the second direction of a selection shown); the first and last
// anchors get a dot. A highlight that is off draws nothing.
void ProcessPivoraCrossingPoints(FtcRequest* pRequest, FNW_TILE* pTile);

// Whether the last walk ran out of rings while crossing was allowed.
[[nodiscard]] CL_BOOL FnwWalkIncomplete();
