// Host stand-in for the board's three framebuffer devices: /dev/fb0 (graphics
// plane), /dev/fb1 (video overlay, four screens high) and /dev/fb2 (TV plane).
// Each plane is memory of this process; the calls mirror open, ioctl, mmap,
// munmap and close of the Linux framebuffer interface so that the overlay code
// above is the board's own. Panning the overlay hands the visible picture to
// the frame sink; the vertical-sync wait sleeps to the next 60 Hz boundary.
// Tests drive faults (an open, a mapping or a mode that the device refuses).
#pragma once

#include <cstddef>

#include "runtime/l_types.h"

// Opens the plane named by the board path ("/dev/fb0".."/dev/fb2"); a handle
// >= 0, or -1 with errno set (ENOENT for an unknown path).
[[nodiscard]] int H_FBDEV_nOpen(const char* pcBoardPath, int nFlags);
int H_FBDEV_nClose(int nFd);
// FBIOGET_FSCREENINFO, FBIOGET_VSCREENINFO, FBIOPUT_VSCREENINFO,
// FBIOPAN_DISPLAY, OMAPFB_WAITFORVSYNC, OMAPFB_GET_COLOR_KEY and
// OMAPFB_SET_COLOR_KEY; 0 or -1 with errno set.
int H_FBDEV_nIoctl(int nFd, unsigned long ulRequest, void* pvArg);
// Maps the first u32Length bytes of the plane; nullptr when the length exceeds
// the plane's memory or the mapping is refused.
[[nodiscard]] void* H_FBDEV_pvMap(int nFd, size_t nLength);
int H_FBDEV_nUnmap(void* pv, size_t nLength);

// Test hooks. Faults are per plane (0..2) and stay until cleared.
enum class FBDEV_FAULT { None, OpenFails, MapFails, NoQuadBuffer, PanFails };
void H_FBDEV_vSetFault(int nPlane, FBDEV_FAULT eFault);
// The plane's memory, whatever is mapped (tests read and write it directly).
[[nodiscard]] U16* H_FBDEV_pu16Plane(int nPlane);
// Byte offset of the first visible row of the overlay (its pan position).
[[nodiscard]] U32 H_FBDEV_u32OverlayOffset();
// Number of pans and of vertical-sync waits so far.
[[nodiscard]] U32 H_FBDEV_u32PanCount();
// Current colour key of the overlay; -1 when keying is off.
[[nodiscard]] S32 H_FBDEV_s32ColourKey();

// Tests only: every plane closed, black, in its first mode and without a
// fault; no colour key, no pans. The plane memory stays where it is.
void H_FBDEV_vTestReset();
