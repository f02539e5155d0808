// Where shown frames go on a PC, chosen by TOLVEX_DISPLAY at the first frame:
// unset or empty, nowhere (headless; tests read the planes); "window", an SDL2
// window that shows each frame and feeds the PC keyboard to the key input
// queue; "png:DIR", the visible picture written as DIR/screen.png at most
// twice a second. The overlay device calls it at every pan; the picture is
// the overlay with its key-coloured pixels taken from the graphics plane, as a
// viewer of the board's screen sees it.
#pragma once

#include "runtime/l_types.h"

// A pan: the visible 800 x 480 overlay screen, the graphics plane below it
// (both plane memory that lives as long as the process) and the overlay's
// colour key (-1: none). The sink reads them from then on.
void H_FRAMESINK_vShow(const U16* pu16Overlay, const U16* pu16Graphics, S32 s32Key);
// Waits until every frame shown so far has been delivered (written or drawn),
// at most u32Millis; TRUE when delivered. Headless: TRUE at once.
[[nodiscard]] BOOLEAN H_FRAMESINK_bFlush(U32 u32Millis);

// Writes an 800 x 480 RGB565 picture as an 8-bit RGB PNG file; FALSE on error.
[[nodiscard]] BOOLEAN H_FRAMESINK_bWritePng(const char* pcPath, const U16* pu16Pixels, U32 u32Width, U32 u32Height);

// Tests only: the sink thread ended and the sink undecided again, so the next
// frame reads TOLVEX_DISPLAY anew. FALSE when the thread did not end in time.
[[nodiscard]] BOOLEAN H_FRAMESINK_bTestReset();
