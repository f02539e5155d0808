// Coordinate vectors of line and area features: the feature's list of
// pointers to coordinate blocks, decoded into view-pixel polylines of at most
// 64 points per call at the zoom of the map context. Integer arithmetic
// only: every point lands exactly on floor((P - origin) / 2^s).
//
// A pointer: bits 0-29 the block's address, 30 a hidden edge, 31 the first
// block of a further ring (an area's holes). A block: U16 X, Y, then step
// codes ended by 0x00: 0x88 U16 X, Y an absolute point; 0x89 two signed
// bytes; 0x80-0x8F (a byte, low nibble); low nibble 8 (high nibble, a byte);
// otherwise both nibbles, each 0..8 or 9..15 for -7..-1.
#pragma once

#include "chartlib/ch2_types.h"

// The next buffer of the feature's first pointer list (after ch2_GetFeature
// returned it): CH2_WARN_BUFFER_FULL when the buffer filled inside a block
// (the next buffer starts with its last point), CH2_WARN_MORE_BLOCKS when a
// further block of the same ring follows, NV_OK at the end of a ring (layer
// state LAYERSTATE_BUFFER_RETURNED2) or of the list (LAYERSTATE_ENDOF_RECORD2).
ERRORCODE ch2_GetVector(MAPCONTEXT2* ctx, LAYERCONTEXT2* layer, const FEATURECONTEXT2* feat, VECTORCONTEXT2* vec,
                        MAPDATA2* out);
// The same over the feature's second list (a bridge's).
ERRORCODE ch2_GetVectorForBridge(MAPCONTEXT2* ctx, LAYERCONTEXT2* layer, const FEATURECONTEXT2* feat,
                                 VECTORCONTEXT2* vec, MAPDATA2* out);
// Starts the block of the pointer at vec->ulAddressOfNextCOORDS and decodes it.
ERRORCODE ch2_InterpretCOORDData(MAPCONTEXT2* ctx, LAYERCONTEXT2* layer, VECTORCONTEXT2* vec, MAPDATA2* out);
// Decode steps at ctx->Address into out until the block ends (NV_OK) or out
// is full (CH2_WARN_BUFFER_FULL): zoomed out (iScaling >= 0) and overzoomed.
ERRORCODE ch2_ScaleVector(CHARTCONTEXT2* ctx, const CHARTVIEW2* view, VECTORCONTEXT2* vec, MAPDATA2* out);
ERRORCODE ch2_OverzoomVector(CHARTCONTEXT2* ctx, const CHARTVIEW2* view, VECTORCONTEXT2* vec, MAPDATA2* out);
// The count at the reading position, of the record's length width.
UINT32 ch2_ReadNumberOfLineSegments(RECORDCONTEXT2* ctx);
