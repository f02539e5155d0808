// STAND-IN for the contour following of the lake-chart engine: the image
// code hands every tile it decodes for a contour-following request to the
// selection drawing, and every render pass with a request to the command
// processing; both do nothing until contour following is built, and no
// request is ever attached to a render.
#pragma once

#include "lakechart/cl_types.h"

struct FtcRequest;
struct FNW_TILE;

// The request whose selection or highlight the chart render draws, or null.
extern FtcRequest* PivoraCreateSelectionImage;

// Draws the request's selection into a freshly decoded tile.
void ProcessPivoraCrossingPoints(FtcRequest* pRequest, FNW_TILE* pTile);
// Runs the request's current command for a render pass at the tracing scale;
// TRUE when it changed the image window.
[[nodiscard]] CL_BOOL ProcessPivoraCommand(FtcRequest* pRequest, double dMetersPerPixel);
