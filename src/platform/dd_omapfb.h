// Access to the video overlay plane (/dev/fb1): opening and sizing it to four
// screens, mapping it, the colour key, handing out its quarters in turn and
// panning to one with a wait for the vertical sync. Used by the display driver.
#pragma once

#include <linux/fb.h>

#include "runtime/l_types.h"

struct osal_surface_t {
  void* virtDisplays[4];  // start of each display buffer in the mapped plane
  int displaySize;        // bytes of one buffer: rows x line length
  int fd;                 // the open plane, -1 when closed
};

struct omapfb_osal_surface_t {
  osal_surface_t s;
  int displayIdx;  // the next quarter to hand out, 0..3
  fb_var_screeninfo varInfo;
  fb_fix_screeninfo fixInfo;
};

struct osal_buf_t {
  void* buffer;    // first pixel of the quarter
  int displayIdx;  // which quarter, 0..3
};

enum osalcolorspaceenum_t { OSAL_VIDEO_RGB565, OSAL_VIDEO_RGB24, OSAL_VIDEO_YCBCR, OSAL_VIDEO_ARGB32, OSAL_VIDEO_RGBA32 };

extern omapfb_osal_surface_t* g_pS;  // the surface last opened
extern int g_offset;                 // horizontal pan offset

// 0, or -1 when the plane cannot be opened or will not take four screens.
[[nodiscard]] int omapfb_open(omapfb_osal_surface_t* pS);
// Maps the plane; 0, or -1 with no buffer set.
[[nodiscard]] int omapfb_start(omapfb_osal_surface_t* pS);
// Key value, or -1 for no key.
void omapfb_set_chromakey(omapfb_osal_surface_t* pS, int nChromaVal);
void omapfb_getpbuff(omapfb_osal_surface_t* pS, osal_buf_t* pBuf);
void omapfb_putpbuff(omapfb_osal_surface_t* pS, const osal_buf_t* pBuf);
void omapfb_pan(omapfb_osal_surface_t* pS, int nXOffset, int nYOffset);
void omapfb_fillrgb(omapfb_osal_surface_t* pS, uint32_t u32RgbValue);
[[nodiscard]] int omapfb_setformat(omapfb_osal_surface_t* pS, int nWidth, int nHeight, osalcolorspaceenum_t ePixFmt);
void omapfb_dump(const omapfb_osal_surface_t* pS);
int omapfb_stop(omapfb_osal_surface_t* pS);
void omapfb_close(omapfb_osal_surface_t* pS);
