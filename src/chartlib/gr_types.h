// The small types of the chart library's raster graphics: its integer names,
// pixel positions and sizes, and the status codes of the gr_ and gf_
// operations (successes, warnings on which callers go on, errors).
#pragma once

#include "chartlib/nv_types.h"
#include "runtime/l_types.h"

typedef S32 SINT;
typedef S32 SLONG;
typedef U32 UINT32;
typedef U8 UCHAR;
typedef U32 GL_COLOUR;
typedef U8 ZOOMFACTOR;
typedef U8 PRINTDIR;
typedef U8 BMAPTYPE;
typedef U8 BMAPTABLENDX;
typedef U8 PTTRNTYPE;
typedef U8 PTTRNTABLENDX;
typedef SINT FONTINDEX;
typedef SINT* VSCREENPTR;  // the pixel buffer as 32-bit words

struct PIXELPOS {
  SINT px;
  SINT py;
};
struct PIXELDIM {
  SINT pw;
  SINT ph;
};
struct SCREENDIM {
  SINT rowsize;  // 32-bit words per row
  SINT nrows;
};

typedef struct gr_context_tag GR_CONTEXT;
typedef GR_CONTEXT* GRCONTEXTPTR;

constexpr ERRORCODE GR_OK = 0x80000000u;
constexpr ERRORCODE GR_WARN_CLIPPED = 0x10000401u;   // outside the clip, clamped, or nothing drawn
constexpr ERRORCODE GR_WARN_XOR_BRUSH = 0x10000404u;  // XOR mode chosen with the brush
constexpr ERRORCODE GR_WARN_BRUSH_XOR = 0x10000405u;  // brush chosen in XOR mode
constexpr ERRORCODE GR_ERR_FONT_SLOT = 0x404u;
constexpr ERRORCODE GR_ERR_TABLE_SLOT = 0x404u;  // a pattern or icon table slot beyond the registry
constexpr ERRORCODE GR_ERR_PEN_WIDTH = 0x419u;
constexpr ERRORCODE GR_ERR_DIRECTION = 0x41Du;
