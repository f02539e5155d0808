// STAND-IN for the command processing of contour following: every render
// pass with a request would run the request's current command; it does
// nothing until the requests and commands are built, and no request is ever
// attached to a render.
#pragma once

#include "lakechart/cl_types.h"

struct FtcRequest;

// Runs the request's current command for a render pass at the tracing scale;
// TRUE when it changed the image window.
[[nodiscard]] CL_BOOL ProcessPivoraCommand(FtcRequest* pRequest, double dMetersPerPixel);
