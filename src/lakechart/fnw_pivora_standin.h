// STAND-IN for the contour tracing of the lake-chart engine: the image code
// hands every tile it decodes for a contour-following request to the
// selection drawing, which does nothing until contour tracing is built.
#pragma once

struct FtcRequest;
struct FNW_TILE;

// Draws the request's selection into a freshly decoded tile.
void ProcessPivoraCrossingPoints(FtcRequest* pRequest, FNW_TILE* pTile);
