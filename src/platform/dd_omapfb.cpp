// Overlay plane access over the framebuffer device. The geometry of the four
// display buffers is always taken from the mode the device reports after it
// was set, never from the mode asked for: a device that gives fewer screens
// than four is refused, so no buffer lies outside the mapping.
#include "dd_omapfb.h"

#include <linux/omapfb.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "host/h_fbdev.h"
#include "runtime/l_log.h"

omapfb_osal_surface_t* g_pS = nullptr;
int g_offset = 0;

namespace {

constexpr U32 SCREEN_WIDTH = 800;
constexpr U32 SCREEN_HEIGHT = 480;
constexpr U32 NUM_SCREENS = 4;

// One device request, repeated while interrupted; a failure is logged under
// the request's name.
int nRequest(int nFd, unsigned long ulRequest, void* pvArg, const char* pcName) {
  int rc;
  do {
    rc = H_FBDEV_nIoctl(nFd, ulRequest, pvArg);
  } while (rc < 0 && errno == EINTR);
  if (rc < 0) {
    const int nErr = errno;
    log_me("errno %d %s\n", nErr, pcName);
    errno = nErr;
    perror(pcName);
  }
  return rc;
}

void vWaitVsync(omapfb_osal_surface_t* pS) { (void)nRequest(pS->s.fd, OMAPFB_WAITFORVSYNC, nullptr, "OMAPFB_WAITFORVSYNC"); }

void vPanTo(omapfb_osal_surface_t* pS, U32 u32XOffset, U32 u32YOffset) {
  pS->varInfo.xoffset = u32XOffset;
  pS->varInfo.yoffset = u32YOffset;
  (void)nRequest(pS->s.fd, FBIOPAN_DISPLAY, &pS->varInfo, "FBIOPAN_DISPLAY");
}

int nFailOpen(omapfb_osal_surface_t* pS) {
  (void)H_FBDEV_nClose(pS->s.fd);
  pS->s.fd = -1;
  return -1;
}

}  // namespace

int omapfb_open(omapfb_osal_surface_t* pS) {
  std::memset(&pS->s, 0, sizeof pS->s);
  pS->s.fd = H_FBDEV_nOpen("/dev/fb1", 2 /* O_RDWR */);
  if (pS->s.fd < 0) {
    perror("omapfb_open");
    return -1;
  }
  g_pS = pS;
  if (nRequest(pS->s.fd, FBIOGET_FSCREENINFO, &pS->fixInfo, "FBIOGET_FSCREENINFO") < 0 ||
      nRequest(pS->s.fd, FBIOGET_VSCREENINFO, &pS->varInfo, "FBIOGET_VSCREENINFO") < 0)
    return nFailOpen(pS);
  pS->displayIdx = 0;
  pS->varInfo.xres = pS->varInfo.xres_virtual = SCREEN_WIDTH;
  pS->varInfo.yres = SCREEN_HEIGHT;
  pS->varInfo.yres_virtual = SCREEN_HEIGHT * NUM_SCREENS;
  pS->varInfo.xoffset = pS->varInfo.yoffset = 0;
  if (nRequest(pS->s.fd, FBIOPUT_VSCREENINFO, &pS->varInfo, "FBIOPUT_VSCREENINFO") < 0) return nFailOpen(pS);
  // The device may adjust what it was asked for: size the buffers from what
  // it now reports.
  if (nRequest(pS->s.fd, FBIOGET_VSCREENINFO, &pS->varInfo, "FBIOGET_VSCREENINFO") < 0 ||
      nRequest(pS->s.fd, FBIOGET_FSCREENINFO, &pS->fixInfo, "FBIOGET_FSCREENINFO") < 0)
    return nFailOpen(pS);
  const fb_var_screeninfo& v = pS->varInfo;
  if (v.xres != SCREEN_WIDTH || v.yres != SCREEN_HEIGHT || v.bits_per_pixel != 16 ||
      v.yres_virtual < NUM_SCREENS * v.yres || pS->fixInfo.line_length < v.xres * 2) {
    log_me("overlay mode refused: %ux%u, virtual height %u, %u bits, line %u", v.xres, v.yres, v.yres_virtual,
           v.bits_per_pixel, pS->fixInfo.line_length);
    return nFailOpen(pS);
  }
  pS->s.displaySize = static_cast<int>(v.yres * pS->fixInfo.line_length);
  return 0;
}

int omapfb_start(omapfb_osal_surface_t* pS) {
  const size_t nLength = static_cast<size_t>(pS->varInfo.yres_virtual) * pS->fixInfo.line_length;
  auto* pu8Plane = static_cast<U8*>(H_FBDEV_pvMap(pS->s.fd, nLength));
  if (pu8Plane == nullptr) {
    perror("omapfb_start");
    for (void*& pv : pS->s.virtDisplays) pv = nullptr;
    return -1;
  }
  for (U32 i = 0; i < NUM_SCREENS; ++i) pS->s.virtDisplays[i] = pu8Plane + i * static_cast<size_t>(pS->s.displaySize);
  return 0;
}

void omapfb_set_chromakey(omapfb_osal_surface_t* pS, int nChromaVal) {
  omapfb_color_key key{};
  if (nRequest(pS->s.fd, OMAPFB_GET_COLOR_KEY, &key, "OMAPFB_GET_COLOR_KEY") < 0) return;
  if (nChromaVal == -1) {
    key.key_type = OMAPFB_COLOR_KEY_DISABLED;
  } else {
    key.trans_key = static_cast<U32>(nChromaVal);
    key.key_type = OMAPFB_COLOR_KEY_VID_SRC;
  }
  (void)nRequest(pS->s.fd, OMAPFB_SET_COLOR_KEY, &key, "OMAPFB_SET_COLOR_KEY");
}

void omapfb_getpbuff(omapfb_osal_surface_t* pS, osal_buf_t* pBuf) {
  pBuf->displayIdx = pS->displayIdx;
  pS->displayIdx = (pS->displayIdx + 1) % static_cast<int>(NUM_SCREENS);
  pBuf->buffer = pS->s.virtDisplays[pBuf->displayIdx];
}

void omapfb_putpbuff(omapfb_osal_surface_t* pS, const osal_buf_t* pBuf) {
  vPanTo(pS, static_cast<U32>(g_offset), pS->varInfo.yres * static_cast<U32>(pBuf->displayIdx));
  usleep(200);
  vWaitVsync(pS);
}

void omapfb_pan(omapfb_osal_surface_t* pS, int nXOffset, int) {
  g_offset = nXOffset;
  if (g_pS == nullptr) return;
  (void)pS;
  vPanTo(g_pS, static_cast<U32>(nXOffset), g_pS->varInfo.yoffset);
}

void omapfb_fillrgb(omapfb_osal_surface_t* pS, uint32_t u32RgbValue) {
  osal_buf_t buf{};
  omapfb_getpbuff(pS, &buf);
  if (buf.buffer == nullptr) return;
  auto* pu32 = static_cast<U32*>(buf.buffer);
  for (int i = 0; i < pS->s.displaySize / 4; ++i) pu32[i] = u32RgbValue;
  omapfb_putpbuff(pS, &buf);
}

int omapfb_setformat(omapfb_osal_surface_t* pS, int nWidth, int nHeight, osalcolorspaceenum_t ePixFmt) {
  fb_var_screeninfo v = pS->varInfo;
  v.xres = v.xres_virtual = static_cast<U32>(nWidth);
  v.yres = static_cast<U32>(nHeight);
  v.yres_virtual = static_cast<U32>(nHeight) * NUM_SCREENS;
  switch (ePixFmt) {
    case OSAL_VIDEO_RGB565:
      v.bits_per_pixel = 16;
      v.nonstd = 0;
      v.red = {11, 5, 0};
      v.green = {5, 6, 0};
      v.blue = {0, 5, 0};
      break;
    case OSAL_VIDEO_RGB24:
      v.bits_per_pixel = 24;
      v.nonstd = 7;
      break;
    case OSAL_VIDEO_YCBCR:
      v.bits_per_pixel = 16;
      v.nonstd = 1;
      break;
    case OSAL_VIDEO_ARGB32:
    case OSAL_VIDEO_RGBA32:
      v.bits_per_pixel = 32;
      v.nonstd = 13;
      v.red.length = v.green.length = v.blue.length = v.transp.length = 8;
      break;
    default:
      return -1;
  }
  v.activate = 128;  // FB_ACTIVATE_FORCE
  if (nRequest(pS->s.fd, FBIOPUT_VSCREENINFO, &v, "FBIOPUT_VSCREENINFO") < 0) return -1;
  if (nRequest(pS->s.fd, FBIOGET_VSCREENINFO, &pS->varInfo, "FBIOGET_VSCREENINFO") < 0) return -1;
  if (pS->varInfo.transp.offset == 0) log_me("ASSERT failed %s:%d", __FILE__, __LINE__);
  const fb_var_screeninfo& r = pS->varInfo;
  if (r.xres != v.xres || r.yres != v.yres || r.bits_per_pixel != v.bits_per_pixel || r.yres_virtual != v.yres_virtual) {
    printf("%d, %d, %d\n", r.xres, r.yres, r.bits_per_pixel);
    return -1;
  }
  pS->s.displaySize = static_cast<int>(r.yres * pS->fixInfo.line_length);
  return 0;
}

void omapfb_dump(const omapfb_osal_surface_t* pS) {
  const fb_var_screeninfo& v = pS->varInfo;
  const struct {
    const char* pcName;
    U32 u32Value;
  } aFields[] = {
      {"xres", v.xres},
      {"yres", v.yres},
      {"xres_virtual", v.xres_virtual},
      {"yres_virtual", v.yres_virtual},
      {"xoffset", v.xoffset},
      {"yoffset", v.yoffset},
      {"bits_per_pixel", v.bits_per_pixel},
      {"nonstd", v.nonstd},
      {"activate", v.activate},
      {"height", v.height},
      {"width", v.width},
      {"red.length", v.red.length},
      {"red.offset", v.red.offset},
      {"blue.length", v.blue.length},
      {"blue.offset", v.blue.offset},
      {"green.length", v.green.length},
      {"green.offset", v.green.offset},
      {"transp.length", v.transp.length},
      {"transp.offset", v.transp.offset},
  };
  for (const auto& f : aFields) printf("%s = %d\n", f.pcName, static_cast<int>(f.u32Value));
}

int omapfb_stop(omapfb_osal_surface_t* pS) {
  const size_t nLength = static_cast<size_t>(pS->varInfo.yres_virtual) * pS->fixInfo.line_length;
  if (H_FBDEV_nUnmap(pS->s.virtDisplays[0], nLength) != 0) {
    perror("omapfb_stop");
    return -1;
  }
  for (void*& pv : pS->s.virtDisplays) pv = nullptr;
  return 0;
}

void omapfb_close(omapfb_osal_surface_t* pS) {
  if (pS->s.fd >= 0) (void)H_FBDEV_nClose(pS->s.fd);
  pS->s.fd = -1;
}
