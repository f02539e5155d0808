// The SDL window frame sink, on SDL's off-screen video driver: frames are
// delivered and the PC keys reach the keypad's contacts.
#include <dlfcn.h>
#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <thread>

#if __has_include(<SDL2/SDL.h>)
#include <SDL2/SDL.h>
#define HAVE_SDL_HEADERS 1
#endif

#include "platform/dd_keyboard.h"
#include "platform/dd_lcd.h"
#include "platform/h_display.h"
#include "platform/host/h_framesink.h"

namespace {

#ifdef HAVE_SDL_HEADERS
TEST(Window, FramesAreDrawnAndPcKeysPressKeypadContacts) {
  void* pvSdl = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (pvSdl == nullptr) GTEST_SKIP() << "no SDL2 on this machine";
  auto pfPush = reinterpret_cast<decltype(&SDL_PushEvent)>(dlsym(pvSdl, "SDL_PushEvent"));
  auto pfWasInit = reinterpret_cast<decltype(&SDL_WasInit)>(dlsym(pvSdl, "SDL_WasInit"));
  ASSERT_TRUE(pfPush && pfWasInit);
  setenv("SDL_VIDEODRIVER", "offscreen", 1);
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  setenv("TOLVEX_DISPLAY", "window", 1);

  H_DISPLAY_vInitScreen(0);
  U32* p = H_DISPLAY_pu32GetDisplayBuffer();
  ASSERT_NE(p, nullptr);
  std::memset(p, 0x5A, DD_LCD_PIXELS * 2);
  DD_LCD_vDisplayScreen(p);
  ASSERT_TRUE(H_FRAMESINK_bFlush(10000)) << "the window took the frame";

  DD_KEYBOARD_vInit();
  const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while ((pfWasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO) == 0 && std::chrono::steady_clock::now() < tEnd)
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  ASSERT_NE(pfWasInit(SDL_INIT_VIDEO) & SDL_INIT_VIDEO, 0u);
  // 'm' is the menu key (slot 1), the up arrow the cursor pad's north contact (slot 9).
  for (const auto& [sym, nSlot] : {std::pair<SDL_Keycode, U32>{SDLK_m, 1}, {SDLK_UP, 9}}) {
    for (const bool bDown : {true, false}) {
      SDL_Event ev{};
      ev.type = bDown ? SDL_KEYDOWN : SDL_KEYUP;
      ev.key.state = bDown ? SDL_PRESSED : SDL_RELEASED;
      ev.key.keysym.sym = sym;
      ASSERT_EQ(pfPush(&ev), 1);
      while ((DD_KEYBOARD_bSlot(nSlot) != FALSE) != bDown && std::chrono::steady_clock::now() < tEnd)
        std::this_thread::sleep_for(std::chrono::milliseconds(2));
      EXPECT_EQ(DD_KEYBOARD_bSlot(nSlot) != FALSE, bDown) << sym;
    }
  }
  unsetenv("TOLVEX_DISPLAY");
}
#endif

}  // namespace
