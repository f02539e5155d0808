// Display buffers in the overlay: taking, showing, freeing, the screen dump
// with the 3D plane under key-coloured pixels, refused devices, TV output and
// the PNG frames of a running unit.
#include <gtest/gtest.h>
#include <png.h>

#include <csignal>
#include <unistd.h>

#include <cstdio>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <set>
#include <thread>
#include <vector>

#include "platform/dd_lcd.h"
#include "platform/dd_util.h"
#include "platform/h_display.h"
#include "platform/host/h_fbdev.h"
#include "platform/host/h_framesink.h"
#include "platform/host/h_shell.h"
#include "runtime/l_utils.h"
#include "test_support.h"

namespace {

constexpr U32 PIXELS = DD_LCD_PIXELS;

void vFill(U32* pu32, U16 u16) {
  auto* p = reinterpret_cast<U16*>(pu32);
  for (U32 i = 0; i < PIXELS; ++i) p[i] = u16;
}

// Index of the overlay quarter a pointer starts, -1 when none.
int nQuarter(const U32* pu32) {
  const U16* pPlane = H_FBDEV_pu16Plane(1);
  for (int i = 0; i < 4; ++i)
    if (reinterpret_cast<const U16*>(pu32) == pPlane + i * PIXELS) return i;
  return -1;
}

TEST(Display, BuffersAreTheFourQuartersTakenInOrder) {
  H_DISPLAY_vInitScreen(0);
  ASSERT_EQ(frame_buffer_fd, 1);
  EXPECT_EQ(H_FBDEV_s32ColourKey(), 0x8401);
  std::vector<U32*> taken;
  for (int i = 0; i < 4; ++i) {
    taken.push_back(H_DISPLAY_pu32GetDisplayBuffer());
    ASSERT_NE(taken.back(), nullptr);
    EXPECT_EQ(nQuarter(taken.back()), i);
  }
  EXPECT_EQ(H_DISPLAY_pu32GetDisplayBuffer(), nullptr) << "a fifth take finds no idle buffer";
  H_DISPLAY_vFreeDisplayBuffer(taken[2]);
  EXPECT_EQ(H_DISPLAY_pu32GetDisplayBuffer(), taken[2]);
  // A second set-up changes nothing: the buffers stay handed out.
  H_DISPLAY_vInitScreen(0);
  EXPECT_EQ(H_DISPLAY_pu32GetDisplayBuffer(), nullptr);
}

TEST(Display, FrameDrawnIntoIdleBufferIsVisibleAfterShow) {
  H_DISPLAY_vInitScreen(0);
  U32* pA = H_DISPLAY_pu32GetDisplayBuffer();
  U32* pB = H_DISPLAY_pu32GetDisplayBuffer();
  ASSERT_TRUE(pA && pB);
  EXPECT_EQ(H_DISPLAY_psbGetFrameBufferPointer(), nullptr);
  vFill(pA, 0x1111);
  BITMAP bmA{};
  bmA.pBuffer = pA;
  H_DISPLAY_vDisplayBitmap(&bmA);
  EXPECT_EQ(H_DISPLAY_psbGetFrameBufferPointer(), pA);
  EXPECT_EQ(H_FBDEV_u32OverlayOffset(), static_cast<U32>(nQuarter(pA)) * PIXELS * 2);

  // The next frame goes into the idle buffer while A stays on screen.
  vFill(pB, 0x2222);
  EXPECT_EQ(H_FBDEV_pu16Plane(1)[H_FBDEV_u32OverlayOffset() / 2], 0x1111);
  DD_LCD_vDisplayScreen(pB);
  EXPECT_EQ(H_DISPLAY_psbGetFrameBufferPointer(), pB);
  EXPECT_EQ(H_FBDEV_pu16Plane(1)[H_FBDEV_u32OverlayOffset() / 2 + PIXELS - 1], 0x2222);
  // A went back to idle when B came on: it is handed out again.
  EXPECT_EQ(H_DISPLAY_pu32GetDisplayBuffer(), pA);

  // Showing what is already on display pans nothing.
  const U32 u32Pans = H_FBDEV_u32PanCount();
  DD_LCD_vDisplayScreen(pB);
  EXPECT_EQ(H_FBDEV_u32PanCount(), u32Pans);
}

TEST(Display, FreeingTheVisibleBufferKeepsItVisibleUntilTheNextFrame) {
  H_DISPLAY_vInitScreen(0);
  U32* p = H_DISPLAY_pu32GetDisplayBuffer();
  DD_LCD_vDisplayScreen(p);
  H_DISPLAY_vFreeDisplayBuffer(p);
  EXPECT_EQ(H_DISPLAY_psbGetFrameBufferPointer(), nullptr);
  EXPECT_EQ(H_FBDEV_u32OverlayOffset(), static_cast<U32>(nQuarter(p)) * PIXELS * 2);
  EXPECT_EQ(H_DISPLAY_pu32GetDisplayBuffer(), p);
}

TEST(Display, PictureDrawnElsewhereIsCopiedIntoTheVisibleBuffer) {
  H_DISPLAY_vInitScreen(0);
  U32* pShown = H_DISPLAY_pu32GetDisplayBuffer();
  vFill(pShown, 0);
  DD_LCD_vDisplayScreen(pShown);
  std::vector<U32> own(PIXELS / 2);
  auto* pu16 = reinterpret_cast<U16*>(own.data());
  for (U32 i = 0; i < PIXELS; ++i) pu16[i] = static_cast<U16>(i * 7);
  const U32 u32Pans = H_FBDEV_u32PanCount();
  DD_LCD_vDisplayScreen(own.data());
  EXPECT_EQ(H_FBDEV_u32PanCount(), u32Pans);
  EXPECT_EQ(H_DISPLAY_psbGetFrameBufferPointer(), pShown);
  EXPECT_EQ(0, memcmp(pShown, own.data(), PIXELS * 2));
}

TEST(Display, ScreenDumpTakesKeyPixelsFromThe3DPlane) {
  H_DISPLAY_vInitScreen(0);
  U16* pGraphics = H_FBDEV_pu16Plane(0);
  for (U32 i = 0; i < PIXELS; ++i) pGraphics[i] = static_cast<U16>(0xF000 | (i & 0xFFF));
  U32* p = H_DISPLAY_pu32GetDisplayBuffer();
  auto* pu16 = reinterpret_cast<U16*>(p);
  for (U32 i = 0; i < PIXELS; ++i) pu16[i] = (i % 3 == 0) ? DD_LCD_COLOUR_KEY : static_cast<U16>(i & 0x7FFF);
  pu16[PIXELS - 1] = DD_LCD_COLOUR_KEY;  // the last pixel too: the whole screen is merged
  DD_LCD_vDisplayScreen(p);
  std::vector<SCREEN_BUFFER> dump(PIXELS / 2, 0xDEADBEEF);
  H_DISPLAY_vScreenDump(dump.data());
  const auto* pOut = reinterpret_cast<const U16*>(dump.data());
  for (U32 i = 0; i < PIXELS; ++i) {
    const U16 want = pu16[i] == DD_LCD_COLOUR_KEY ? pGraphics[i] : pu16[i];
    ASSERT_EQ(pOut[i], want) << "pixel " << i;
  }
}

TEST(Display, ClearBlacksAllFourBuffers) {
  H_DISPLAY_vInitScreen(0);
  U16* pPlane = H_FBDEV_pu16Plane(1);
  for (U32 i = 0; i < 4 * PIXELS; ++i) pPlane[i] = 0xFFFF;
  H_DISPLAY_vPowerDown();
  for (U32 i = 0; i < 4 * PIXELS; ++i) ASSERT_EQ(pPlane[i], 0) << i;
}

// A device that refuses the open, the mapping or four screens of height
// leaves the display unset-up: nothing is handed out, shown or written.
TEST(Display, RefusedOverlayIsNeverWrittenThrough) {
  for (FBDEV_FAULT eFault : {FBDEV_FAULT::OpenFails, FBDEV_FAULT::MapFails, FBDEV_FAULT::NoQuadBuffer}) {
    frame_buffer_fd = 0;
    H_FBDEV_vSetFault(1, eFault);
    U16* pPlane = H_FBDEV_pu16Plane(1);
    for (U32 i = 0; i < 2 * PIXELS; ++i) pPlane[i] = 0x5A5A;
    H_DISPLAY_vInitScreen(0);
    EXPECT_NE(frame_buffer_fd, 1) << static_cast<int>(eFault);
    EXPECT_EQ(H_DISPLAY_pu32GetDisplayBuffer(), nullptr);
    std::vector<U32> own(PIXELS / 2, 0);
    const U32 u32Pans = H_FBDEV_u32PanCount();
    DD_LCD_vDisplayScreen(own.data());
    H_DISPLAY_vPowerDown();
    EXPECT_EQ(H_FBDEV_u32PanCount(), u32Pans);
    for (U32 i = 0; i < 2 * PIXELS; ++i) ASSERT_EQ(pPlane[i], 0x5A5A) << i;
  }
}

TEST(Display, TvModesRunTheScriptAndTheTvPlaneWaitsFifteenFrames) {
  struct CASE {
    VIDEO_MODE eMode;
    const char* pcCommand;
    BOOLEAN bOn;
  };
  const CASE cases[] = {
      {M_VIDEO_MODE_NTSC, "omap_dss2_venc.sh on ntsc", TRUE},
      {M_VIDEO_MODE_NTSC_J, "omap_dss2_venc.sh on ntsc-j", TRUE},
      {M_VIDEO_MODE_PAL, "omap_dss2_venc.sh on pal", TRUE},
      {M_VIDEO_MODE_PAL_N, "omap_dss2_venc.sh on pal", TRUE},
      {M_VIDEO_MODE_PAL_M, "omap_dss2_venc.sh on pal-m", TRUE},
      {M_VIDEO_MODE_LCD, "omap_dss2_venc.sh off", FALSE},
      {static_cast<VIDEO_MODE>(9), "omap_dss2_venc.sh off", FALSE},
  };
  for (const CASE& c : cases) {
    H_DISPLAY_vChangeVideoOutMode(c.eMode);
    char ac[64];
    ASSERT_TRUE(H_SHELL_bGet(H_SHELL_u32Count() - 1, ac, sizeof ac));
    EXPECT_STREQ(ac, c.pcCommand);
    EXPECT_EQ(DD_LCD_bTvIsOn(), c.bOn) << c.pcCommand;
  }

  H_DISPLAY_vInitScreen(0);
  H_DISPLAY_vChangeVideoOutMode(M_VIDEO_MODE_PAL);
  U16* pTv = H_FBDEV_pu16Plane(2);
  U16* pGraphics = H_FBDEV_pu16Plane(0);
  for (U32 i = 0; i < PIXELS; ++i) pGraphics[i] = 0x0F0F;
  U32* p = H_DISPLAY_pu32GetDisplayBuffer();
  auto* pu16 = reinterpret_cast<U16*>(p);
  for (U32 i = 0; i < PIXELS; ++i) pu16[i] = (i & 1) ? DD_LCD_COLOUR_KEY : 0x1234;
  for (int n = 0; n < 15; ++n) DD_LCD_vDisplayScreen(p);
  for (U32 i = 0; i < PIXELS; ++i) ASSERT_EQ(pTv[i], 0) << "frame 15 already reached the TV at " << i;
  DD_LCD_vDisplayScreen(p);
  for (U32 i = 0; i < PIXELS; ++i) ASSERT_EQ(pTv[i], (i & 1) ? 0x0F0F : 0x1234) << i;
}

TEST(Display, TvDetectionReadsTheDetectFile) {
  const std::string root = TEST_sTempDir();
  setenv("TOLVEX_HOST_ROOT", root.c_str(), 1);
  EXPECT_FALSE(H_DISPLAY_bCheckVideoOutPort()) << "no detect file";
  const std::string dir = root + "/sys/devices/platform/omapdss/display2";
  ASSERT_EQ(system(("mkdir -p " + dir).c_str()), 0);
  for (const auto& [text, bWant] : std::vector<std::pair<std::string, bool>>{{"1\n", true}, {"0\n", false}, {"", false}}) {
    std::ofstream(dir + "/venc_tv_detect") << text;
    EXPECT_EQ(H_DISPLAY_bCheckVideoOutPort() != FALSE, bWant) << "'" << text << "'";
  }
  unsetenv("TOLVEX_HOST_ROOT");
}

// Reads a PNG with libpng: its size, or 0 x 0 when it is not a valid PNG.
std::pair<U32, U32> ReadPng(const std::string& path) {
  FILE* f = fopen(path.c_str(), "rb");
  if (f == nullptr) return {0, 0};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::pair<U32, U32> size{0, 0};
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    size = {png_get_image_width(png, info), png_get_image_height(png, info)};
  }
  png_destroy_read_struct(&png, &info, nullptr);
  fclose(f);
  return size;
}

TEST(Display, RunningUnitLeavesAPngOfTheScreen) {
  const std::string dir = TEST_sTempDir();
  // Stopped by a terminate signal once it has run a while (exit status 2).
  const CHILD_RESULT r = TEST_RunTolvex(
      {}, {"TOLVEX_CWD=" + dir, "TOLVEX_HOST_ROOT=" + dir, "TOLVEX_DISPLAY=png:" + dir}, 20000, 2000, SIGTERM);
  EXPECT_EQ(r.nStatus, 2) << r.sStdout << r.sStderr;
  const auto size = ReadPng(dir + "/screen.png");
  EXPECT_EQ(size.first, 800u);
  EXPECT_EQ(size.second, 480u);
}

// The top-left and bottom-left pixels of a PNG as RGB; empty when unreadable.
std::vector<int> PngCorners(const std::string& path) {
  FILE* f = fopen(path.c_str(), "rb");
  if (f == nullptr) return {};
  png_structp png = png_create_read_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  std::vector<int> v;
  if (setjmp(png_jmpbuf(png)) == 0) {
    png_init_io(png, f);
    png_read_png(png, info, PNG_TRANSFORM_IDENTITY, nullptr);
    png_bytepp rows = png_get_rows(png, info);
    if (png_get_color_type(png, info) == PNG_COLOR_TYPE_RGB && png_get_image_height(png, info) == 480)
      v = {rows[0][0], rows[0][1], rows[0][2], rows[479][0], rows[479][1], rows[479][2]};
  }
  png_destroy_read_struct(&png, &info, nullptr);
  fclose(f);
  return v;
}

TEST(Display, PngSinkWritesTheComposedPictureAndPicturesCopiedInPlace) {
  const std::string dir = TEST_sTempDir();
  setenv("TOLVEX_DISPLAY", ("png:" + dir).c_str(), 1);
  H_DISPLAY_vInitScreen(0);
  U16* pGraphics = H_FBDEV_pu16Plane(0);
  for (U32 i = 0; i < PIXELS; ++i) pGraphics[i] = 0x001F;  // blue 3D picture
  U32* p = H_DISPLAY_pu32GetDisplayBuffer();
  auto* pu16 = reinterpret_cast<U16*>(p);
  for (U32 i = 0; i < PIXELS; ++i) pu16[i] = i < PIXELS / 2 ? 0xF800 : DD_LCD_COLOUR_KEY;  // red top half
  DD_LCD_vDisplayScreen(p);
  ASSERT_TRUE(H_FRAMESINK_bFlush(5000));
  EXPECT_EQ(PngCorners(dir + "/screen.png"), (std::vector<int>{255, 0, 0, 0, 0, 255}));

  // A picture drawn elsewhere is copied into the visible buffer without a pan.
  std::vector<U32> own(PIXELS / 2);
  auto* pOwn = reinterpret_cast<U16*>(own.data());
  for (U32 i = 0; i < PIXELS; ++i) pOwn[i] = 0x07E0;  // green
  DD_LCD_vDisplayScreen(own.data());
  std::vector<int> corners;
  for (int n = 0; n < 500 && corners != std::vector<int>{0, 255, 0, 0, 255, 0}; ++n) {
    usleep(10000);
    corners = PngCorners(dir + "/screen.png");
  }
  EXPECT_EQ(corners, (std::vector<int>{0, 255, 0, 0, 255, 0}));
  unsetenv("TOLVEX_DISPLAY");
}

// The names of this process's threads, as a thread list shows them.
std::multiset<std::string> ThreadNames() {
  std::multiset<std::string> names;
  for (const auto& e : std::filesystem::directory_iterator("/proc/self/task")) {
    std::ifstream f(e.path() / "comm");
    std::string s;
    if (std::getline(f, s)) names.insert(s);
  }
  return names;
}

// The PNG writer runs under a name of its own, not under the name of the
// task that showed the first frame and so started it.
TEST(Display, PngSinkThreadHasANameOfItsOwn) {
  const std::string dir = TEST_sTempDir();
  setenv("TOLVEX_DISPLAY", ("png:" + dir).c_str(), 1);
  std::thread([] {
    L_UTILS_vNameThread("VIEWTASK");
    H_DISPLAY_vInitScreen(0);
    DD_LCD_vDisplayScreen(H_DISPLAY_pu32GetDisplayBuffer());
  }).join();
  ASSERT_TRUE(H_FRAMESINK_bFlush(5000));
  const std::multiset<std::string> names = ThreadNames();
  EXPECT_EQ(names.count("pngsink"), 1u);
  EXPECT_EQ(names.count("VIEWTASK"), 0u);
  unsetenv("TOLVEX_DISPLAY");
}

// The display task asks whether the TV is on while modes are switched: an
// "off" request never shows the TV on, not even for a moment.
TEST(Display, TvStateReadWhileModesChangeNeverShowsAnOffRequestAsOn) {
  std::atomic<bool> bStop{false};
  std::atomic<int> nOn{0}, nReads{0};
  std::thread reader([&] {
    while (!bStop.load()) {
      if (DD_LCD_bTvIsOn()) ++nOn;
      ++nReads;
    }
  });
  while (nReads.load() == 0) std::this_thread::yield();
  for (int i = 0; i < 300; ++i) H_DISPLAY_vChangeVideoOutMode(i & 1 ? M_VIDEO_MODE_LCD : static_cast<VIDEO_MODE>(9));
  bStop = true;
  reader.join();
  EXPECT_EQ(nOn.load(), 0);
  EXPECT_FALSE(DD_LCD_bTvIsOn());
}

}  // namespace
