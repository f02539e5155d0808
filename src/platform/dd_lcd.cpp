// Display buffers in the video overlay. The table is guarded by one lock so
// that the view task, the display task and the tasks that free snapshot
// buffers may use it together; the pan and its vertical-sync wait run outside
// the lock, so a task that frees a buffer never waits for a frame.
#include "dd_lcd.h"

#include <sys/wait.h>

#include <cstring>
#include <mutex>

#include "chart/t_chart_3d.h"
#include "dd_util.h"
#include "runtime/l_testreset.h"

DISPLAY_BUF g_displayBuffers[DD_LCD_NUM_BUFFERS];
omapfb_osal_surface_t g_lcdSurface{};
int frame_buffer_fd = 0;

namespace {

std::mutex s_Lock;

int nFind(const void* pv) {
  for (U32 i = 0; i < DD_LCD_NUM_BUFFERS; ++i)
    if (g_displayBuffers[i].buf.buffer == pv) return static_cast<int>(i);
  return -1;
}

int nOnDisplay() {
  for (U32 i = 0; i < DD_LCD_NUM_BUFFERS; ++i)
    if (g_displayBuffers[i].bufferStatus == BUFFER_IS_ON_DISPLAY) return static_cast<int>(i);
  return -1;
}

void vReapChildren() {
  while (waitpid(-1, nullptr, WNOHANG) > 0) {
  }
}

}  // namespace

void DD_LCD_vInit() {
  // Set up once: a second set-up would open the plane again and idle the
  // buffer on display.
  if (frame_buffer_fd == 1) return;
  if (omapfb_open(&g_lcdSurface) != 0) return;
  if (omapfb_start(&g_lcdSurface) != 0) {
    omapfb_close(&g_lcdSurface);
    return;
  }
  omapfb_set_chromakey(&g_lcdSurface, DD_LCD_COLOUR_KEY);
  std::lock_guard<std::mutex> g(s_Lock);
  for (DISPLAY_BUF& d : g_displayBuffers) {
    d.bufferStatus = BUFFER_IS_IDLE;
    omapfb_getpbuff(&g_lcdSurface, &d.buf);
  }
  frame_buffer_fd = 1;
}

U32* DD_LCD_pu32GetDisplayBuffer() {
  std::lock_guard<std::mutex> g(s_Lock);
  if (frame_buffer_fd != 1) return nullptr;
  for (DISPLAY_BUF& d : g_displayBuffers) {
    if (d.bufferStatus == BUFFER_IS_IDLE) {
      d.bufferStatus = BUFFER_IS_ALLOCATED;
      return static_cast<U32*>(d.buf.buffer);
    }
  }
  return nullptr;
}

void DD_LCD_vFreeDisplayBuffer(U32* pu32Buffer) {
  if (pu32Buffer == nullptr) return;
  std::lock_guard<std::mutex> g(s_Lock);
  for (DISPLAY_BUF& d : g_displayBuffers)
    if (d.buf.buffer == pu32Buffer) d.bufferStatus = BUFFER_IS_IDLE;
}

void DD_LCD_vDisplayScreen(U32* pu32ScreenBuffer) {
  if (frame_buffer_fd == 1 && pu32ScreenBuffer != nullptr) {
    int nPanTo = -1;
    void* pvCopyTo = nullptr;
    {
      std::lock_guard<std::mutex> g(s_Lock);
      const int nFound = nFind(pu32ScreenBuffer);
      if (nFound >= 0) {
        if (g_displayBuffers[nFound].bufferStatus != BUFFER_IS_ON_DISPLAY) {
          const int nOld = nOnDisplay();
          if (nOld >= 0) g_displayBuffers[nOld].bufferStatus = BUFFER_IS_IDLE;
          g_displayBuffers[nFound].bufferStatus = BUFFER_IS_ON_DISPLAY;
          nPanTo = nFound;
        }
      } else {
        const int nOn = nOnDisplay();
        if (nOn >= 0) pvCopyTo = g_displayBuffers[nOn].buf.buffer;
      }
    }
    if (nPanTo >= 0) omapfb_putpbuff(&g_lcdSurface, &g_displayBuffers[nPanTo].buf);
    // A picture drawn elsewhere goes into the buffer on display.
    if (pvCopyTo != nullptr)
      (void)DD_UTIL_Memcpy(pvCopyTo, pu32ScreenBuffer, static_cast<size_t>(g_lcdSurface.s.displaySize));
    if (DD_LCD_bTvIsOn()) DD_LCD_vMergeFrameBuffers();
  }
  vReapChildren();
}

U32* DD_LCD_pu32GetFrameBufferPointer() {
  std::lock_guard<std::mutex> g(s_Lock);
  const int n = nOnDisplay();
  return n >= 0 ? static_cast<U32*>(g_displayBuffers[n].buf.buffer) : nullptr;
}

void DD_LCD_vScreenDump(U32* pu32Buffer) {
  if (pu32Buffer == nullptr) return;
  T_CHART_3D_vDumpActiveDisplayBuffer(pu32Buffer);
  const U32* pu32Shown = DD_LCD_pu32GetFrameBufferPointer();
  if (pu32Shown == nullptr) return;
  auto* pu16 = reinterpret_cast<U16*>(pu32Buffer);
  Neon_ChromaBlit16(pu16, pu16, reinterpret_cast<const U16*>(pu32Shown), static_cast<S32>(DD_LCD_PIXELS) - 1,
                    DD_LCD_COLOUR_KEY);
}

void DD_LCD_vCLS() {
  std::lock_guard<std::mutex> g(s_Lock);
  if (frame_buffer_fd != 1) return;
  for (DISPLAY_BUF& d : g_displayBuffers)
    if (d.buf.buffer != nullptr) std::memset(d.buf.buffer, 0, static_cast<size_t>(g_lcdSurface.s.displaySize));
}

void DD_LCD_vSetupPins() {}
void DD_LCD_vDisplayPowerOff() {}
void DD_LCD_vDisplayPowerOn() {}
void DD_LCD_vLCDPowerOff() {}
void DD_LCD_vLCDPowerOn() {}
void DD_LCD_vEnable() {}
void DD_LCD_vDisable() {}
void DD_LCD_vDisplayOff() {}
void DD_LCD_vDisplayOn() {}
void DD_LCD_vSetVCom(float) {}

// Test support: the overlay closed and no buffer set up, TV output off.
void DD_LCD_vTestReset() {
  {
    std::lock_guard<std::mutex> g(s_Lock);
    if (frame_buffer_fd == 1) omapfb_close(&g_lcdSurface);
    for (DISPLAY_BUF& d : g_displayBuffers) d = DISPLAY_BUF{};
    g_lcdSurface = omapfb_osal_surface_t{};
    frame_buffer_fd = 0;
  }
  g_pS = nullptr;
  g_offset = 0;
  DD_LCD_vTestResetTv();
}
TEST_RESET(TEST_RESET_PLATFORM + 8, DD_LCD_vTestReset);
