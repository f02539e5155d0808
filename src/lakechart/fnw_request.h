// A contour-following request: what the navigation task asks of the engine
// to pick a depth contour, trace it and turn it into a track for the
// trolling-motor autopilot. Allocated from the engine heap, zero-filled; the
// arrays are engine-heap blocks of the request.
#pragma once

#include "lakechart/cl_types.h"
#include "lakechart/cl_utm.h"
#include "lakechart/fnw_view.h"

constexpr S32 FTC_FIRST_STEPS = 8;
constexpr S32 FTC_PICK_TEXT_SIZE = 32;
constexpr S32 FTC_CROSSING_CAPACITY = 1024;

// States of a request.
enum : S32 {
  FTC_STATE_PICK = 1,
  FTC_STATE_SELECTION = 2,
  FTC_STATE_TRACE = 3,
  FTC_STATE_HIGHLIGHT = 4,
};

struct FtcRequest {
  S32 state;
  CL_DPOINT startCopy;
  S32 pickRadius;
  U8 color1[4];  // selection of direction 1, also the highlight
  U8 color2[4];  // selection of direction 2
  CL_BOOL wideLines;
  CL_BOOL dashed;
  S32 crossingCapacity;
  FNW_POINT* crossingPoints;
  S32 direction;
  double spacing;
  double offset;
  S32 knotWindow;
  S32 smoothing;
  CL_BOOL highlightOn;
  S32 maxPoints;
  S32 trackCount;
  FNW_POINT* track;  // longitude, latitude x 10^6
  S32* rawDepths;
  S32* depths;
  S32 busy;
  char pickText[FTC_PICK_TEXT_SIZE];
  CL_BOOL continuous;
  S32 azimuthFromStart[2];
  S32 deeperSide[2];
  S32 userPickedSide[2];
  S32 crossingCount;
  CL_DPOINT startPoint;
  CL_DPOINT resumePoint;
  CL_DPOINT aheadPoint;
  U8 pickCode[4];  // palette entry of the picked contour's depth area
  CL_DPOINT dirPoint1;
  CL_DPOINT dirPoint2;
  CL_DPOINT* linePoints;
  CL_DPOINT* offsetPoints;
  S32 lineCount;
  S32 offsetCount;
  S32 layer;
  S32 pickCell;
  S32 pickColumn;
  S32 pickRow;
  FNW_POINT firstSteps1[FTC_FIRST_STEPS];
  FNW_POINT firstSteps2[FTC_FIRST_STEPS];
  S32 firstCells1[FTC_FIRST_STEPS];
  S32 firstCells2[FTC_FIRST_STEPS];
  U8 firstColors1[FTC_FIRST_STEPS];
  U8 firstColors2[FTC_FIRST_STEPS];
  S32 stepCount1;
  S32 stepCount2;
  S32 loopHalfIndex;
  FNW_POINT loopMeetPoint;
};
