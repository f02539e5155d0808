// Display host layer: what the view and display tasks call to take, show and
// free display buffers, dump the screen and switch TV output. Each operation
// forwards to the display driver (dd_lcd).
#pragma once

#include "dd_lcd.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"

// An 800 x 480 RGB565 picture, as the snapshot code hands it over.
typedef U32 SCREEN_BUFFER;

void H_DISPLAY_vInitScreen(MBOX mailbox);
[[nodiscard]] U32* H_DISPLAY_pu32GetDisplayBuffer();
void H_DISPLAY_vFreeDisplayBuffer(U32* pu32Buffer);
void H_DISPLAY_vDisplayBitmap(const BITMAP* pBitmap);
[[nodiscard]] U32* H_DISPLAY_psbGetFrameBufferPointer();
void H_DISPLAY_vScreenDump(SCREEN_BUFFER* pBuffer);
void H_DISPLAY_vPowerDown();
void H_DISPLAY_vChangeVideoOutMode(VIDEO_MODE eMode);
[[nodiscard]] BOOLEAN H_DISPLAY_bCheckVideoOutPort();
