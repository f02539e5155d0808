// TV output: switching it through the board's script, detecting a connected
// TV, and copying every shown frame (overlay over the 3D plane) to the TV
// plane. Runs on the thread that shows frames. The TV and graphics planes are
// opened on first use; a plane that cannot be opened or mapped is never
// written through, and the merge is skipped until it can be.
#include <fcntl.h>
#include <unistd.h>

#include <atomic>

#include "dd_lcd.h"
#include "dd_util.h"
#include "host/h_fbdev.h"
#include "host/h_hostpath.h"
#include "host/h_shell.h"
#include "runtime/l_log.h"

namespace {

constexpr size_t PLANE_BYTES = DD_LCD_PIXELS * 2;
constexpr unsigned FRAMES_BEFORE_TV = 15;  // the TV encoder settles first

// Read by the display task while the frame thread and the video-out check
// change it.
std::atomic<BOOLEAN> tv_is_on{FALSE};
int fb0_fd = -1;
int fb2_fd = -1;
U16* pBgBuffer = nullptr;
U16* pDstBuffer = nullptr;
U16* pFgPtr = nullptr;
unsigned int skipper = 0;

// Opens and maps a plane once; nullptr (and the descriptor closed) on failure.
U16* pu16MapPlane(const char* pcPath, int& nFd) {
  if (nFd < 0) nFd = H_FBDEV_nOpen(pcPath, O_RDWR);
  if (nFd < 0) return nullptr;
  auto* pu16 = static_cast<U16*>(H_FBDEV_pvMap(nFd, PLANE_BYTES));
  if (pu16 == nullptr) {
    (void)H_FBDEV_nClose(nFd);
    nFd = -1;
  }
  return pu16;
}

struct MODE_COMMAND {
  VIDEO_MODE eMode;
  const char* pcCommand;
};
constexpr MODE_COMMAND s_aModeCommands[] = {
    {M_VIDEO_MODE_NTSC, "omap_dss2_venc.sh on ntsc"}, {M_VIDEO_MODE_NTSC_J, "omap_dss2_venc.sh on ntsc-j"},
    {M_VIDEO_MODE_PAL, "omap_dss2_venc.sh on pal"},   {M_VIDEO_MODE_PAL_N, "omap_dss2_venc.sh on pal"},
    {M_VIDEO_MODE_PAL_M, "omap_dss2_venc.sh on pal-m"},
};

}  // namespace

BOOLEAN DD_LCD_bTvIsOn() { return tv_is_on; }

void DD_LCD_vChangeVideoMode(VIDEO_MODE eMode) {
  for (const MODE_COMMAND& m : s_aModeCommands) {
    if (m.eMode == eMode) {
      tv_is_on = TRUE;
      (void)H_SHELL_nSystem(m.pcCommand);
      return;
    }
  }
  (void)H_SHELL_nSystem("omap_dss2_venc.sh off");
  tv_is_on = FALSE;
}

BOOLEAN DD_LCD_bCheckVideoOutPort() {
  char acPath[256];
  if (H_HOSTPATH_pcResolve("/sys/devices/platform/omapdss/display2/venc_tv_detect", acPath, sizeof acPath) == nullptr)
    return FALSE;
  const int nFd = open(acPath, O_RDONLY);
  if (nFd < 0) return FALSE;
  char c = 0;
  const ssize_t n = read(nFd, &c, 1);
  close(nFd);
  return (n == 1 && c == '1') ? TRUE : FALSE;
}

void DD_LCD_vMergeFrameBuffers() {
  if (pDstBuffer == nullptr) pDstBuffer = pu16MapPlane("/dev/fb2", fb2_fd);
  if (pBgBuffer == nullptr) pBgBuffer = pu16MapPlane("/dev/fb0", fb0_fd);
  if (++skipper <= FRAMES_BEFORE_TV) return;
  pFgPtr = reinterpret_cast<U16*>(DD_LCD_pu32GetFrameBufferPointer());
  if (pDstBuffer == nullptr || pBgBuffer == nullptr || pFgPtr == nullptr) return;
  Neon_ChromaBlit16(pDstBuffer, pBgBuffer, pFgPtr, static_cast<S32>(DD_LCD_PIXELS) - 1, DD_LCD_COLOUR_KEY);
}

// Test support: TV output off and its planes forgotten (the device stand-in
// is reset on its own).
void DD_LCD_vTestResetTv() {
  tv_is_on = FALSE;
  fb0_fd = -1;
  fb2_fd = -1;
  pBgBuffer = nullptr;
  pDstBuffer = nullptr;
  pFgPtr = nullptr;
  skipper = 0;
}
