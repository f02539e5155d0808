// The map directory of a chart and its map headers: counting and loading
// the headers of every map of a chart into the caller's directory, reading
// one header, the ground field of a map, and the header part of a map
// context. Called by the chart view when a card is set up and when it
// selects a map; pure functions over caller-owned records.
//
// A map header record, type 17 (body offsets, little-endian):
//   0 map code U16, 2 map type S16, 4 left, 8 bottom, 12 right, 16 top (S32
//   Mercator metres), 20 title and 22 notes (U16 text ids), 24 resolution X
//   and 28 resolution Y (S32 file units), 32 intended usage and 34 usage
//   limitations (U16), 36 range upper and 40 range lower (S32), 44 spatial
//   data address, 48 first layer address (U32).
// The directory record, type 4, lists one U32 header address per map.
#pragma once

#include "chartlib/ch2_types.h"

// The number of maps the chart's directory lists. A directory whose body
// runs past the end of the file ends the call through the readers.
ERRORCODE ch2_GetMapDirectoryCount(const CHARTCONFIG2* cfg, SINT* count);
ERRORCODE ch2_ClearMapDirectory(MAPDIRECTORY2* dir);
// Appends the chart's map headers to the directory, never more than
// iMaxMaps (CH2_WARN_DIRECTORY_FULL); loaded (may be null) gets iNumOfMaps.
ERRORCODE ch2_LoadMapDirectory(const CHARTCONFIG2* cfg, MAPDIRECTORY2* dir, SINT* loaded);
// Reads the header record at ctx->Address. A header beyond the Mercator
// plane, or without a positive resolution, loads with iMaxScale 0 and the
// placeholder fields 6.0 and -14.0.
ERRORCODE ch2_ReadMapHeader(CHARTCONTEXT2* ctx, SINT mapIndex, MAPHEADER2* out);
// The ground distance in metres between two Mercator y values along a
// meridian, divided by 2^(a - b).
ERRORCODE ch2_CalcField(SLONG y1, SLONG y2, SINT a, SINT b, DOUBLE* out);
ERRORCODE ch2_GetMapHeader(const MAPCONTEXT2* ctx, MAPHEADER2* out);
ERRORCODE ch2_SetMapHeader(MAPCONTEXT2* ctx, const MAPHEADER2* header);
ERRORCODE ch2_ClearMapHeader(MAPCONTEXT2* ctx);
