// Frame sink: delivers the visible picture to the place TOLVEX_DISPLAY names,
// on a thread of its own so that showing a frame never waits for a disk or a
// window. Like a display controller it reads the planes themselves: a pan
// tells it where the visible screen is and wakes it, and it also picks up
// pictures copied straight into the visible buffer. A slow sink skips
// frames, it never queues them.
#include "h_framesink.h"

#include <png.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "h_inputdev.h"
#include "runtime/l_log.h"
#include "runtime/l_utils.h"
#include "runtime/l_testreset.h"

#ifdef TOLVEX_HAVE_SDL2
#include <SDL2/SDL.h>
#include <dlfcn.h>
#include <linux/input.h>
#endif

namespace {

constexpr U32 WIDTH = 800;
constexpr U32 HEIGHT = 480;
constexpr U32 PIXELS = WIDTH * HEIGHT;
constexpr auto PNG_PERIOD = std::chrono::milliseconds(500);
constexpr auto WINDOW_PERIOD = std::chrono::milliseconds(33);

enum class SINK { Headless, Window, Png };

struct SINK_STATE {
  SINK eKind = SINK::Headless;
  std::string sDir;
  std::mutex lock;
  std::condition_variable cv;
  const U16* pu16Overlay = nullptr;   // the visible screen of the overlay
  const U16* pu16Graphics = nullptr;  // the graphics plane below it
  S32 s32Key = -1;
  U64 u64Shown = 0;      // pans handed over
  U64 u64Delivered = 0;  // pans whose picture was written or drawn
  bool bThread = false;  // a sink thread runs
  bool bStop = false;    // tests only: the sink thread ends
  bool bStopWindow = false;   // the process is ending: the window thread parks
  bool bWindowParked = false;
};

SINK_STATE& sState() {
  static SINK_STATE* s_pState = new SINK_STATE();  // never destroyed: the thread outlives exit
  return *s_pState;
}

// The picture a viewer sees, composed under the lock; FALSE before any pan.
// It scans the display memory out as a display controller does, while the
// unit may be drawing the next picture into it: a frame caught mid-copy is
// what a panel shows for one refresh, so the thread checker leaves it out.
__attribute__((no_sanitize("thread"))) bool bCompose(SINK_STATE& s, std::vector<U16>& out) {
  if (s.pu16Overlay == nullptr) return false;
  const U16 u16Key = static_cast<U16>(s.s32Key);
  for (U32 i = 0; i < PIXELS; ++i) {
    const U16 u16 = s.pu16Overlay[i];
    out[i] = (s.s32Key >= 0 && s.pu16Graphics != nullptr && u16 == u16Key) ? s.pu16Graphics[i] : u16;
  }
  return true;
}

void vDelivered(SINK_STATE& s, U64 u64Seq) {
  {
    std::lock_guard<std::mutex> g(s.lock);
    s.u64Delivered = u64Seq;
  }
  s.cv.notify_all();
}

// The sink thread is done: it says so to a test waiting for it to end.
void vThreadEnds(SINK_STATE& s) {
  {
    std::lock_guard<std::mutex> g(s.lock);
    s.bThread = false;
  }
  s.cv.notify_all();
}

// The sink threads start from the task that shows the first frame; each has
// a name of its own, so a thread list tells it from that task.
void vPngThread() {
  L_UTILS_vNameThread("pngsink");
  SINK_STATE& s = sState();
  const std::string sPath = s.sDir + "/screen.png";
  const std::string sTemp = s.sDir + "/.screen.png.tmp";
  std::vector<U16> local(PIXELS), written;
  bool bFailing = false;  // logged once per run of failed writes
  auto tLast = std::chrono::steady_clock::now() - PNG_PERIOD;
  for (;;) {
    U64 u64Seq;
    {
      std::unique_lock<std::mutex> g(s.lock);
      // Woken by a pan, else every period to look for pictures copied in place.
      s.cv.wait_for(g, PNG_PERIOD, [&] { return s.u64Shown != s.u64Delivered || s.bStop; });
      if (s.bStop) break;
      // At most two files a second; frames shown meanwhile replace this one.
      const auto tNext = tLast + PNG_PERIOD;
      if (std::chrono::steady_clock::now() < tNext) {
        g.unlock();
        std::this_thread::sleep_until(tNext);
        g.lock();
      }
      if (!bCompose(s, local)) continue;
      u64Seq = s.u64Shown;
    }
    if (local == written) {
      vDelivered(s, u64Seq);
      continue;
    }
    tLast = std::chrono::steady_clock::now();
    // Written beside and renamed, so that a reader never sees half a file.
    if (H_FRAMESINK_bWritePng(sTemp.c_str(), local.data(), WIDTH, HEIGHT) && rename(sTemp.c_str(), sPath.c_str()) == 0) {
      written = local;
      bFailing = false;
    } else if (!bFailing) {
      log_me("frame sink: cannot write %s", sPath.c_str());
      bFailing = true;
    }
    vDelivered(s, u64Seq);
  }
  vThreadEnds(s);
}

#ifdef TOLVEX_HAVE_SDL2
// PC keys for the keypad: the codes are those the keypad's kernel driver
// reports for each key (zoom in is KEY_RIGHT there, the north contact KEY_LEFT).
struct PC_KEY {
  SDL_Keycode sym;
  U16 u16Code;
};
constexpr PC_KEY s_aPcKeys[] = {
    {SDLK_p, KEY_C},       {SDLK_m, KEY_M},        {SDLK_ESCAPE, KEY_A},   {SDLK_v, KEY_ENTER},
    {SDLK_RETURN, KEY_ENTER}, {SDLK_PAGEUP, KEY_RIGHT}, {SDLK_PLUS, KEY_RIGHT}, {SDLK_KP_PLUS, KEY_RIGHT},
    {SDLK_PAGEDOWN, KEY_UP}, {SDLK_MINUS, KEY_UP},  {SDLK_KP_MINUS, KEY_UP}, {SDLK_k, KEY_J},
    {SDLK_g, KEY_E},       {SDLK_i, KEY_O},        {SDLK_UP, KEY_LEFT},    {SDLK_DOWN, KEY_DOWN},
    {SDLK_LEFT, KEY_I},    {SDLK_RIGHT, KEY_N},    {SDLK_F1, KEY_B},       {SDLK_F2, KEY_F},
    {SDLK_F3, KEY_K},
};

// SDL is loaded only when a window is asked for: the unit itself does not
// depend on it, nor on the display and sound libraries behind it.
struct SDL_API {
  decltype(&SDL_Init) Init;
  decltype(&SDL_GetError) GetError;
  decltype(&SDL_CreateWindow) CreateWindow;
  decltype(&SDL_CreateRenderer) CreateRenderer;
  decltype(&SDL_CreateTexture) CreateTexture;
  decltype(&SDL_WaitEventTimeout) WaitEventTimeout;
  decltype(&SDL_PollEvent) PollEvent;
  decltype(&SDL_UpdateTexture) UpdateTexture;
  decltype(&SDL_RenderClear) RenderClear;
  decltype(&SDL_RenderCopy) RenderCopy;
  decltype(&SDL_RenderPresent) RenderPresent;
};

bool bLoadSdl(SDL_API& api) {
  void* pvLib = dlopen("libSDL2-2.0.so.0", RTLD_NOW | RTLD_LOCAL);
  if (pvLib == nullptr) return false;
  const struct {
    void** ppv;
    const char* pcName;
  } aSymbols[] = {
      {reinterpret_cast<void**>(&api.Init), "SDL_Init"},
      {reinterpret_cast<void**>(&api.GetError), "SDL_GetError"},
      {reinterpret_cast<void**>(&api.CreateWindow), "SDL_CreateWindow"},
      {reinterpret_cast<void**>(&api.CreateRenderer), "SDL_CreateRenderer"},
      {reinterpret_cast<void**>(&api.CreateTexture), "SDL_CreateTexture"},
      {reinterpret_cast<void**>(&api.WaitEventTimeout), "SDL_WaitEventTimeout"},
      {reinterpret_cast<void**>(&api.PollEvent), "SDL_PollEvent"},
      {reinterpret_cast<void**>(&api.UpdateTexture), "SDL_UpdateTexture"},
      {reinterpret_cast<void**>(&api.RenderClear), "SDL_RenderClear"},
      {reinterpret_cast<void**>(&api.RenderCopy), "SDL_RenderCopy"},
      {reinterpret_cast<void**>(&api.RenderPresent), "SDL_RenderPresent"},

  };
  for (const auto& sym : aSymbols) {
    *sym.ppv = dlsym(pvLib, sym.pcName);
    if (*sym.ppv == nullptr) return false;
  }
  return true;
}

// Run at exit before the graphics driver's own exit handlers (registered
// earlier, so run later): the window thread is parked outside SDL first, so
// the driver is never torn down under a frame being drawn.
void vParkWindowAtExit() {
  SINK_STATE& s = sState();
  std::unique_lock<std::mutex> g(s.lock);
  s.bStopWindow = true;
  s.cv.notify_all();
  (void)s.cv.wait_for(g, std::chrono::seconds(1), [&] { return s.bWindowParked; });
}

void vWindowThread() {
  L_UTILS_vNameThread("windowsink");
  SINK_STATE& s = sState();
  SDL_API sdl{};
  const bool bLoaded = bLoadSdl(sdl);
  if (!bLoaded || sdl.Init(SDL_INIT_VIDEO) != 0) {
    log_me("frame sink: no window (%s), running headless", bLoaded ? sdl.GetError() : "SDL2 not found");
    std::lock_guard<std::mutex> g(s.lock);
    s.eKind = SINK::Headless;
    s.u64Delivered = s.u64Shown;
    s.bThread = false;
    s.cv.notify_all();
    return;
  }
  SDL_Window* pWin = sdl.CreateWindow("tolvex", SDL_WINDOWPOS_UNDEFINED, SDL_WINDOWPOS_UNDEFINED, WIDTH, HEIGHT, 0);
  SDL_Renderer* pRen = pWin != nullptr ? sdl.CreateRenderer(pWin, -1, 0) : nullptr;
  SDL_Texture* pTex =
      pRen != nullptr ? sdl.CreateTexture(pRen, SDL_PIXELFORMAT_RGB565, SDL_TEXTUREACCESS_STREAMING, WIDTH, HEIGHT)
                      : nullptr;
  if (pTex == nullptr) log_me("frame sink: window set-up failed (%s)", sdl.GetError());
  std::vector<U16> local(PIXELS);
  auto tLastDraw = std::chrono::steady_clock::now() - WINDOW_PERIOD;
  for (;;) {
    {
      std::unique_lock<std::mutex> g(s.lock);
      if (s.bStopWindow) {
        s.bWindowParked = true;
        s.cv.notify_all();
        s.cv.wait(g, [] { return false; });  // until the process is gone
      }
    }
    SDL_Event ev;
    auto vHandle = [](const SDL_Event& e) {
      if (e.type == SDL_QUIT) {
        kill(getpid(), SIGTERM);  // as an operator's interrupt: the signal thread ends the unit
      } else if ((e.type == SDL_KEYDOWN || e.type == SDL_KEYUP) && e.key.repeat == 0) {
        for (const PC_KEY& k : s_aPcKeys) {
          if (k.sym == e.key.keysym.sym) H_INPUTDEV_vPush(EV_KEY, k.u16Code, e.type == SDL_KEYDOWN ? 1 : 0);
        }
      }
    };
    if (sdl.WaitEventTimeout(&ev, 10) != 0) {
      vHandle(ev);
      while (sdl.PollEvent(&ev) != 0) vHandle(ev);
    }
    // Redrawn at most 30 times a second, whether or not a pan happened: a
    // picture may have been copied into the visible buffer.
    const auto tNow = std::chrono::steady_clock::now();
    U64 u64Seq;
    {
      std::lock_guard<std::mutex> g(s.lock);
      if (s.bStop) break;
      if (s.u64Shown == s.u64Delivered && tNow - tLastDraw < WINDOW_PERIOD) continue;
      if (!bCompose(s, local)) continue;
      u64Seq = s.u64Shown;
    }
    tLastDraw = tNow;
    if (pTex != nullptr) {
      sdl.UpdateTexture(pTex, nullptr, local.data(), WIDTH * 2);
      sdl.RenderClear(pRen);
      sdl.RenderCopy(pRen, pTex, nullptr, nullptr);
      sdl.RenderPresent(pRen);
      // The driver is loaded by now: this exit handler runs before its own.
      static const bool s_bAtExit = std::atexit(vParkWindowAtExit) == 0;
      (void)s_bAtExit;
    }
    vDelivered(s, u64Seq);
  }
  // The window is left to SDL, which closes it at exit; a later sink opens
  // another.
  vThreadEnds(s);
}
#endif

void vStart() {
  SINK_STATE& s = sState();
  const char* pcMode = std::getenv("TOLVEX_DISPLAY");
  if (pcMode == nullptr || *pcMode == '\0') return;
  if (std::strncmp(pcMode, "png:", 4) == 0 && pcMode[4] != '\0') {
    s.eKind = SINK::Png;
    s.sDir = pcMode + 4;
    s.bThread = true;
    std::thread(vPngThread).detach();
    log_me("frame sink: PNG frames in %s", s.sDir.c_str());
  } else if (std::strcmp(pcMode, "window") == 0) {
#ifdef TOLVEX_HAVE_SDL2
    s.eKind = SINK::Window;
    s.bThread = true;
    std::thread(vWindowThread).detach();
#else
    log_me("frame sink: built without SDL2, running headless");
#endif
  } else {
    log_me("frame sink: unknown TOLVEX_DISPLAY \"%s\", running headless", pcMode);
  }
}

std::mutex s_StartLock;
bool s_bStarted = false;

SINK_STATE& sStarted() {
  std::lock_guard<std::mutex> g(s_StartLock);
  if (!s_bStarted) {
    vStart();
    s_bStarted = true;
  }
  return sState();
}

}  // namespace

void H_FRAMESINK_vShow(const U16* pu16Overlay, const U16* pu16Graphics, S32 s32Key) {
  SINK_STATE& s = sStarted();
  if (s.eKind == SINK::Headless || pu16Overlay == nullptr) return;
  {
    std::lock_guard<std::mutex> g(s.lock);
    s.pu16Overlay = pu16Overlay;
    s.pu16Graphics = pu16Graphics;
    s.s32Key = s32Key;
    ++s.u64Shown;
  }
  s.cv.notify_all();
}

BOOLEAN H_FRAMESINK_bFlush(U32 u32Millis) {
  SINK_STATE& s = sStarted();
  std::unique_lock<std::mutex> g(s.lock);
  return s.cv.wait_for(g, std::chrono::milliseconds(u32Millis),
                       [&] { return s.eKind == SINK::Headless || s.u64Delivered == s.u64Shown; })
             ? TRUE
             : FALSE;
}

BOOLEAN H_FRAMESINK_bWritePng(const char* pcPath, const U16* pu16Pixels, U32 u32Width, U32 u32Height) {
  FILE* pFile = std::fopen(pcPath, "wb");
  if (pFile == nullptr) return FALSE;
  png_structp pPng = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop pInfo = pPng != nullptr ? png_create_info_struct(pPng) : nullptr;
  std::vector<png_byte> row(static_cast<size_t>(u32Width) * 3);
  volatile BOOLEAN bOk = FALSE;
  if (pInfo != nullptr && setjmp(png_jmpbuf(pPng)) == 0) {
    png_init_io(pPng, pFile);
    png_set_IHDR(pPng, pInfo, u32Width, u32Height, 8, PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE,
                 PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
    png_write_info(pPng, pInfo);
    for (U32 y = 0; y < u32Height; ++y) {
      const U16* pSrc = pu16Pixels + static_cast<size_t>(y) * u32Width;
      for (U32 x = 0; x < u32Width; ++x) {
        const U32 c = pSrc[x];
        // Widen each channel by repeating its top bits, so white stays 255.
        const U32 r = (c >> 11) & 0x1F, g = (c >> 5) & 0x3F, b = c & 0x1F;
        row[3 * x] = static_cast<png_byte>((r << 3) | (r >> 2));
        row[3 * x + 1] = static_cast<png_byte>((g << 2) | (g >> 4));
        row[3 * x + 2] = static_cast<png_byte>((b << 3) | (b >> 2));
      }
      png_write_row(pPng, row.data());
    }
    png_write_end(pPng, nullptr);
    bOk = TRUE;
  }
  png_destroy_write_struct(&pPng, &pInfo);
  if (std::fclose(pFile) != 0) bOk = FALSE;
  return bOk;
}

// Test support: the sink thread ended and the sink undecided again.
BOOLEAN H_FRAMESINK_bTestReset() {
  std::lock_guard<std::mutex> start(s_StartLock);
  SINK_STATE& s = sState();
  std::unique_lock<std::mutex> g(s.lock);
  s.bStop = true;
  s.cv.notify_all();
  if (!s.cv.wait_for(g, std::chrono::seconds(5), [&] { return !s.bThread; })) return FALSE;
  s.eKind = SINK::Headless;
  s.sDir.clear();
  s.pu16Overlay = nullptr;
  s.pu16Graphics = nullptr;
  s.s32Key = -1;
  s.u64Shown = 0;
  s.u64Delivered = 0;
  s.bStop = false;
  s_bStarted = false;
  return TRUE;
}
TEST_RESET_STOP(TEST_RESET_THREADS + 1, H_FRAMESINK_bTestReset);
