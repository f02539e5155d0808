// Host stand-in for the framebuffer devices: three planes in process memory
// with the screen information, pan position and colour key of the Linux
// framebuffer and OMAP overlay interface. Only the overlay code calls it (the
// display driver and the 3D stand-in); the planes live for the whole process.
// Invariant: a pan never moves the visible window outside the virtual height.
#include "h_fbdev.h"

#include <linux/fb.h>
#include <linux/omapfb.h>

#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>

#include "h_framesink.h"
#include "runtime/l_testreset.h"

namespace {

constexpr U32 WIDTH = 800;
constexpr U32 HEIGHT = 480;
constexpr U32 LINE_LENGTH = WIDTH * 2;
constexpr int NUM_PLANES = 3;
constexpr int FD_BASE = 0x4000;  // far above real descriptors, so a mix-up shows
constexpr long VSYNC_PERIOD_NS = 1000000000L / 60;

struct FB_PLANE {
  const char* pcPath;
  U32 u32Screens;  // screens of memory the plane has
  fb_var_screeninfo var;
  fb_fix_screeninfo fix;
  U16* pu16Mem;
  int nOpenCount;
  FBDEV_FAULT eFault;
};

std::mutex s_Lock;
FB_PLANE s_aPlanes[NUM_PLANES] = {
    {"/dev/fb0", 1, {}, {}, nullptr, 0, FBDEV_FAULT::None},
    {"/dev/fb1", 4, {}, {}, nullptr, 0, FBDEV_FAULT::None},
    {"/dev/fb2", 1, {}, {}, nullptr, 0, FBDEV_FAULT::None},
};
omapfb_color_key s_ColourKey{};
U32 s_u32PanCount = 0;

void vSetGeometry(FB_PLANE& p) {
  std::memset(&p.var, 0, sizeof p.var);
  std::memset(&p.fix, 0, sizeof p.fix);
  p.var.xres = p.var.xres_virtual = WIDTH;
  p.var.yres = p.var.yres_virtual = HEIGHT;
  p.var.bits_per_pixel = 16;
  p.var.red = {11, 5, 0};
  p.var.green = {5, 6, 0};
  p.var.blue = {0, 5, 0};
  p.fix.line_length = LINE_LENGTH;
  p.fix.smem_len = LINE_LENGTH * HEIGHT * p.u32Screens;
  std::strncpy(p.fix.id, "host-fb", sizeof p.fix.id - 1);
}

void vSetupPlane(FB_PLANE& p) {
  if (p.pu16Mem != nullptr) return;
  p.pu16Mem = new U16[static_cast<size_t>(WIDTH) * HEIGHT * p.u32Screens]();
  vSetGeometry(p);
}

FB_PLANE* pPlaneOf(int nFd) {
  const int n = nFd - FD_BASE;
  if (n < 0 || n >= NUM_PLANES || s_aPlanes[n].nOpenCount == 0) return nullptr;
  return &s_aPlanes[n];
}

int nFail(int nErrno) {
  errno = nErrno;
  return -1;
}

// The mode the device takes: its own geometry and pixel format only.
int nPutVar(FB_PLANE& p, const fb_var_screeninfo& want) {
  if (want.xres != WIDTH || want.xres_virtual != WIDTH || want.yres != HEIGHT || want.bits_per_pixel != 16)
    return nFail(EINVAL);
  U32 u32VirtualRows = want.yres_virtual;
  if (p.eFault == FBDEV_FAULT::NoQuadBuffer && u32VirtualRows > 2 * HEIGHT) u32VirtualRows = 2 * HEIGHT;
  if (u32VirtualRows < HEIGHT || u32VirtualRows * LINE_LENGTH > p.fix.smem_len) return nFail(EINVAL);
  p.var.yres_virtual = u32VirtualRows;
  p.var.xoffset = 0;
  p.var.yoffset = want.yoffset + HEIGHT <= u32VirtualRows ? want.yoffset : 0;
  p.var.activate = want.activate;
  return 0;
}

void vWaitForVsync() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const long long llNow = static_cast<long long>(now.tv_sec) * 1000000000LL + now.tv_nsec;
  const long long llNext = (llNow / VSYNC_PERIOD_NS + 1) * VSYNC_PERIOD_NS;
  const timespec until{static_cast<time_t>(llNext / 1000000000LL), static_cast<long>(llNext % 1000000000LL)};
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

}  // namespace

int H_FBDEV_nOpen(const char* pcBoardPath, int) {
  if (pcBoardPath == nullptr) return nFail(EFAULT);
  std::lock_guard<std::mutex> g(s_Lock);
  for (int i = 0; i < NUM_PLANES; ++i) {
    FB_PLANE& p = s_aPlanes[i];
    if (std::strcmp(pcBoardPath, p.pcPath) != 0) continue;
    if (p.eFault == FBDEV_FAULT::OpenFails) return nFail(ENODEV);
    vSetupPlane(p);
    ++p.nOpenCount;
    return FD_BASE + i;
  }
  return nFail(ENOENT);
}

int H_FBDEV_nClose(int nFd) {
  std::lock_guard<std::mutex> g(s_Lock);
  FB_PLANE* p = pPlaneOf(nFd);
  if (p == nullptr) return nFail(EBADF);
  --p->nOpenCount;
  return 0;
}

int H_FBDEV_nIoctl(int nFd, unsigned long ulRequest, void* pvArg) {
  const U16* pu16Shown = nullptr;
  const U16* pu16Graphics = nullptr;
  S32 s32Key = -1;
  {
    std::lock_guard<std::mutex> g(s_Lock);
    FB_PLANE* p = pPlaneOf(nFd);
    if (p == nullptr) return nFail(EBADF);
    const bool bOverlay = p == &s_aPlanes[1];
    switch (ulRequest) {
      case FBIOGET_FSCREENINFO:
        std::memcpy(pvArg, &p->fix, sizeof p->fix);
        return 0;
      case FBIOGET_VSCREENINFO:
        std::memcpy(pvArg, &p->var, sizeof p->var);
        return 0;
      case FBIOPUT_VSCREENINFO:
        return nPutVar(*p, *static_cast<const fb_var_screeninfo*>(pvArg));
      case FBIOPAN_DISPLAY: {
        if (p->eFault == FBDEV_FAULT::PanFails) return nFail(EIO);
        const auto* pWant = static_cast<const fb_var_screeninfo*>(pvArg);
        if (pWant->yoffset + p->var.yres > p->var.yres_virtual || pWant->xoffset != 0) return nFail(EINVAL);
        p->var.yoffset = pWant->yoffset;
        ++s_u32PanCount;
        if (!bOverlay) return 0;
        pu16Shown = p->pu16Mem + static_cast<size_t>(p->var.yoffset) * WIDTH;
        vSetupPlane(s_aPlanes[0]);
        pu16Graphics = s_aPlanes[0].pu16Mem;
        s32Key = s_ColourKey.key_type == OMAPFB_COLOR_KEY_VID_SRC ? static_cast<S32>(s_ColourKey.trans_key) : -1;
        break;
      }
      case OMAPFB_WAITFORVSYNC:
        break;
      case OMAPFB_GET_COLOR_KEY:
        if (!bOverlay) return nFail(EINVAL);
        std::memcpy(pvArg, &s_ColourKey, sizeof s_ColourKey);
        return 0;
      case OMAPFB_SET_COLOR_KEY:
        if (!bOverlay) return nFail(EINVAL);
        std::memcpy(&s_ColourKey, pvArg, sizeof s_ColourKey);
        return 0;
      default:
        return nFail(ENOTTY);
    }
  }
  if (pu16Shown != nullptr) {
    H_FRAMESINK_vShow(pu16Shown, pu16Graphics, s32Key);
    return 0;
  }
  vWaitForVsync();
  return 0;
}

void* H_FBDEV_pvMap(int nFd, size_t nLength) {
  std::lock_guard<std::mutex> g(s_Lock);
  FB_PLANE* p = pPlaneOf(nFd);
  if (p == nullptr || p->eFault == FBDEV_FAULT::MapFails || nLength == 0 || nLength > p->fix.smem_len) {
    errno = EINVAL;
    return nullptr;
  }
  return p->pu16Mem;
}

int H_FBDEV_nUnmap(void* pv, size_t) { return pv == nullptr ? nFail(EINVAL) : 0; }

void H_FBDEV_vSetFault(int nPlane, FBDEV_FAULT eFault) {
  if (nPlane < 0 || nPlane >= NUM_PLANES) return;
  std::lock_guard<std::mutex> g(s_Lock);
  s_aPlanes[nPlane].eFault = eFault;
}

U16* H_FBDEV_pu16Plane(int nPlane) {
  if (nPlane < 0 || nPlane >= NUM_PLANES) return nullptr;
  std::lock_guard<std::mutex> g(s_Lock);
  vSetupPlane(s_aPlanes[nPlane]);
  return s_aPlanes[nPlane].pu16Mem;
}

U32 H_FBDEV_u32OverlayOffset() {
  std::lock_guard<std::mutex> g(s_Lock);
  return s_aPlanes[1].var.yoffset * LINE_LENGTH;
}

U32 H_FBDEV_u32PanCount() {
  std::lock_guard<std::mutex> g(s_Lock);
  return s_u32PanCount;
}

S32 H_FBDEV_s32ColourKey() {
  std::lock_guard<std::mutex> g(s_Lock);
  return s_ColourKey.key_type == OMAPFB_COLOR_KEY_VID_SRC ? static_cast<S32>(s_ColourKey.trans_key) : -1;
}

// Test support: every plane closed, black, in its first mode and without a
// fault; no colour key, no pans. The memory stays: the frame sink may hold it.
void H_FBDEV_vTestReset() {
  std::lock_guard<std::mutex> g(s_Lock);
  for (FB_PLANE& p : s_aPlanes) {
    p.nOpenCount = 0;
    p.eFault = FBDEV_FAULT::None;
    if (p.pu16Mem == nullptr) continue;
    std::memset(p.pu16Mem, 0, static_cast<size_t>(WIDTH) * HEIGHT * p.u32Screens * sizeof(U16));
    vSetGeometry(p);
  }
  s_ColourKey = omapfb_color_key{};
  s_u32PanCount = 0;
}
TEST_RESET(TEST_RESET_PLATFORM + 9, H_FBDEV_vTestReset);
