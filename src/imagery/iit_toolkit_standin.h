// STAND-IN for the image toolkit: what the chart view's aerial-photo layer
// uses of it. Reads a rectangle of a JPEG photo scaled into a 16-bit
// (RGB565) or 24-bit image through libjpeg, tells a JPEG's size, and turns a
// 16-bit image about two centres (nearest pixel). A TPG file here is the
// terrain photos' stand-in form ("TPG1", width and height as little-endian
// U16, then RGB565 words, rows top first); any other TPG, and JPEG 2000
// files, are refused with IIT_ERR_TYPE. Every call holds mutex 44 (RES_IIT, nesting),
// the lock callers take around the toolkit. Images are top-down: row 0 is
// the top row. Replaced by the imagery engine's toolkit.
#pragma once

#include "runtime/l_types.h"

// An image in memory: depth 2 is RGB565 words, 3 is red, green, blue bytes.
struct ItlImage {
  U8* data;
  S32 width;
  S32 height;
  S32 depth;
  U32 imageSize;  // bytes at data
};
struct ItlRect {
  S32 left;
  S32 top;
  S32 width;
  S32 height;
};
struct ImageInfo {
  S32 width;
  S32 height;
  S32 components;
};

// 0 success, else one of the negative codes below.
typedef S32 iitError;
constexpr iitError IIT_OK = 0;
constexpr iitError IIT_ERR_TYPE = -3;        // not a JPEG (JPEG 2000, TPG or unknown)
constexpr iitError IIT_ERR_DECODE = -11;     // the stream broke while decoding
constexpr iitError IIT_ERR_TOO_WIDE = -17;   // wider than the toolkit's row buffer
constexpr iitError IIT_ERR_HEADER = -20;     // no file or no readable header
constexpr iitError IIT_ERR_DESTINATION = -21;  // destination image unusable

// The widest JPEG the reader decodes (its one row buffer).
constexpr S32 IIT_MAX_WIDTH = 8192;

// The toolkit's set-up in the caller's static memory (the stand-in keeps
// none of it) and its end; the 3-D chart view calls them under mutex 44.
void iitInitToolkit(void* pvLoadBuffer, U32 u32LoadSize, S32 s32Caches, const S32* ps32TileSizes,
                    const S32* ps32TileCounts, void* const* ppvCaches);
void iitShutdown();
// TRUE between the two (tests).
[[nodiscard]] BOOLEAN iitbToolkitUp();

// Writes a stand-in TPG photo (tests and generators); FALSE when it cannot.
[[nodiscard]] BOOLEAN iitbWriteTpg(const char* pcPath, const U16* pu16Pixels, S32 s32Width, S32 s32Height);

// The file's width, height and colour components from its header.
[[nodiscard]] iitError iitGetImageInfo(const char* pcPath, ImageInfo* pInfo);
// Reads the source rectangle of the file (its pixels) scaled to the
// destination rectangle of pDest (nearest pixel). Both rectangles are clipped
// first to the file's image and the destination image, keeping the scale;
// nothing left to draw is success. Pixels outside the clipped destination
// keep their values, also when the read fails part-way.
[[nodiscard]] iitError iitReadImage(const char* pcPath, ItlImage* pDest, const ItlRect* pSrcRect,
                                    const ItlRect* pDestRect);
// Redraws pDest as pSrc turned by fAngle degrees (counter-clockwise on the
// screen) about the source centre, which lands on the destination centre;
// destination pixels whose source lies outside pSrc keep their values. Both
// images 16-bit; others are left alone.
void itlRotateImage(const ItlImage* pSrc, ItlImage* pDest, S32 s32SrcCX, S32 s32SrcCY, S32 s32DestCX, S32 s32DestCY,
                    float fAngle);
