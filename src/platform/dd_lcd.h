// Display driver: the four display buffers in the video overlay, showing one
// per frame by panning with a wait for the vertical sync, the screen dump for
// snapshots, the panel controls, TV output and the 3D plane's graphics set-up.
// Callers: the display host layer (h_display), which the view and display
// tasks use. Invariant: at most one buffer is on display; a buffer handed out
// is allocated until it is shown or freed.
#pragma once

#include "dd_omapfb.h"
#include "runtime/l_types.h"

enum DISPLAY_BUFFER_STATUS {
  BUFFER_IS_ON_DISPLAY = 1,
  BUFFER_IS_IDLE = 2,
  BUFFER_IS_ALLOCATED = 3,
  BUFFER_IS_WAITING_TO_BE_DISPLAYED = 4,
};

typedef struct tag_DISPLAY_BUF {
  osal_buf_t buf;
  DISPLAY_BUFFER_STATUS bufferStatus;
} DISPLAY_BUF;

// Fixed to S32: the mode comes from a setting, so any number may arrive.
enum VIDEO_MODE : S32 {
  M_VIDEO_MODE_LCD = 0,
  M_VIDEO_MODE_NTSC = 1,
  M_VIDEO_MODE_NTSC_J = 2,
  M_VIDEO_MODE_PAL = 3,
  M_VIDEO_MODE_PAL_M = 4,
  M_VIDEO_MODE_PAL_N = 5,
};

constexpr U32 DD_LCD_WIDTH = 800;
constexpr U32 DD_LCD_HEIGHT = 480;
constexpr U32 DD_LCD_PIXELS = DD_LCD_WIDTH * DD_LCD_HEIGHT;
constexpr U32 DD_LCD_NUM_BUFFERS = 4;

extern DISPLAY_BUF g_displayBuffers[DD_LCD_NUM_BUFFERS];
extern omapfb_osal_surface_t g_lcdSurface;
extern int frame_buffer_fd;  // 1 once the overlay is set up

void DD_LCD_vInit();
[[nodiscard]] U32* DD_LCD_pu32GetDisplayBuffer();
void DD_LCD_vFreeDisplayBuffer(U32* pu32Buffer);
void DD_LCD_vDisplayScreen(U32* pu32ScreenBuffer);
[[nodiscard]] U32* DD_LCD_pu32GetFrameBufferPointer();
// The picture the viewer sees: the 3D plane with the overlay's non-key pixels
// over it, into an 800 x 480 buffer.
void DD_LCD_vScreenDump(U32* pu32Buffer);
void DD_LCD_vCLS();

// Panel controls: nothing to do on this board.
void DD_LCD_vSetupPins();
void DD_LCD_vDisplayPowerOff();
void DD_LCD_vDisplayPowerOn();
void DD_LCD_vLCDPowerOff();
void DD_LCD_vLCDPowerOn();
void DD_LCD_vEnable();
void DD_LCD_vDisable();
void DD_LCD_vDisplayOff();
void DD_LCD_vDisplayOn();
void DD_LCD_vSetVCom(float fDutyCycle);

// TV output (the graphics plane's set-up is in dd_lcd_gl.h).
void DD_LCD_vChangeVideoMode(VIDEO_MODE eMode);
[[nodiscard]] BOOLEAN DD_LCD_bCheckVideoOutPort();
void DD_LCD_vMergeFrameBuffers();
// TRUE while TV output is switched on.
[[nodiscard]] BOOLEAN DD_LCD_bTvIsOn();

// Tests only: TV output off and its planes forgotten.
void DD_LCD_vTestResetTv();

// Tests only: the overlay closed and no buffer set up, TV output off.
void DD_LCD_vTestReset();
