// Graphics plane set-up: this machine gives an OpenGL ES 2 context (Mesa's
// llvmpipe, headless) in which the textured shader is built; a machine
// without an EGL display stops quietly at the first step and leaves no
// shader. A swap reads the picture back into the host graphics plane, rows
// flipped to top first, where the screen shows it under the overlay's key.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <png.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "platform/dd_lcd.h"
#include "platform/dd_lcd_gl.h"
#include "platform/dd_util.h"
#include "platform/h_display.h"
#include "platform/host/h_fbdev.h"
#include "platform/host/h_framesink.h"
#include "test_gl.h"
#include "test_support.h"

namespace {

constexpr U32 PIXELS = DD_LCD_PIXELS;

TEST(Graphics, SetUpBuildsTheTexturedShader) {
  DD_LCD_vInitGraphicsLib();
  RecordProperty("graphics_context", DD_LCD_bGraphicsReady() ? "yes" : "no");
  ASSERT_TRUE(DD_LCD_bGraphicsReady()) << "Mesa's EGL and GLES 2 (tools/install-deps) give a context";
  EXPECT_NE(g_texturedShader.program, 0u);
  EXPECT_NE(g_texturedShader.fragShader, 0u);
  EXPECT_NE(g_texturedShader.vertexShader, 0u);
  EXPECT_TRUE(createTexturedShader()) << "the shader builds again on the current context";
  DD_LCD_vInitGraphicsLib();  // again: finds everything done
  EXPECT_TRUE(DD_LCD_bGraphicsReady());
  destroyShader(&g_texturedShader);
  EXPECT_EQ(g_texturedShader.program, 0u);
  EXPECT_EQ(g_texturedShader.fragShader, 0u);
  EXPECT_EQ(g_texturedShader.vertexShader, 0u);
  EXPECT_FALSE(internalCompileShader("void main() {}", 0)) << "no shader object: nothing compiles";
}

TEST(Graphics, WithoutADisplayTheSetUpStopsQuietly) {
  DD_LCD_vFailFirstGraphicsStep(TRUE);
  DD_LCD_vInitGraphicsLib();
  EXPECT_FALSE(DD_LCD_bGraphicsReady());
  EXPECT_EQ(g_texturedShader.program, 0u);
  EXPECT_FALSE(createTexturedShader());
  EXPECT_FALSE(DD_LCD_bSwapBuffers());
  DD_LCD_vInitGraphicsLib();  // the next call resumes at the failing step
  EXPECT_FALSE(DD_LCD_bGraphicsReady());
  DD_LCD_vFailFirstGraphicsStep(FALSE);
  DD_LCD_vInitGraphicsLib();
  EXPECT_TRUE(DD_LCD_bGraphicsReady());
}

// The few GLES 2 calls the test draws with, from the library the set-up loaded.
struct GL {
  void (*ClearColor)(float, float, float, float);
  void (*Clear)(unsigned);
  void (*Enable)(unsigned);
  void (*Disable)(unsigned);
  void (*Scissor)(int, int, int, int);
};
#ifndef GL_COLOR_BUFFER_BIT
constexpr unsigned GL_COLOR_BUFFER_BIT = 0x4000, GL_SCISSOR_TEST = 0x0C11;
#endif

GL sGl() {
  void* pv = dlopen("libGLESv2.so.2", RTLD_NOW | RTLD_LOCAL);
  if (pv == nullptr) return {};
  return GL{reinterpret_cast<void (*)(float, float, float, float)>(dlsym(pv, "glClearColor")),
            reinterpret_cast<void (*)(unsigned)>(dlsym(pv, "glClear")),
            reinterpret_cast<void (*)(unsigned)>(dlsym(pv, "glEnable")),
            reinterpret_cast<void (*)(unsigned)>(dlsym(pv, "glDisable")),
            reinterpret_cast<void (*)(int, int, int, int)>(dlsym(pv, "glScissor"))};
}

// RGB of the top-left and bottom-left pixels of a PNG; empty when unreadable.
std::vector<int> PngLeftCorners(const std::string& path) {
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

TEST(Graphics, SwapShowsThePictureUnderTheOverlaysKey) {
  const std::string dir = TEST_sTempDir();
  setenv("TOLVEX_DISPLAY", ("png:" + dir).c_str(), 1);
  DD_LCD_vInitGraphicsLib();
  ASSERT_TRUE(DD_LCD_bGraphicsReady());
  {
    [[maybe_unused]] const MESA_RECORDS records;
    const GL gl = sGl();
    ASSERT_NE(gl.Scissor, nullptr);
    // Blue everywhere, green on the lowest 100 rows (GL counts rows from the bottom).
    gl.ClearColor(0.0f, 0.0f, 1.0f, 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    gl.Enable(GL_SCISSOR_TEST);
    gl.Scissor(0, 0, 800, 100);
    gl.ClearColor(0.0f, 1.0f, 0.0f, 1.0f);
    gl.Clear(GL_COLOR_BUFFER_BIT);
    gl.Disable(GL_SCISSOR_TEST);
    ASSERT_TRUE(DD_LCD_bSwapBuffers());
  }

  const U16* pGraphics = H_FBDEV_pu16Plane(0);
  for (const auto& [row, want] : {std::pair{0u, 0x001F}, {379u, 0x001F}, {380u, 0x07E0}, {479u, 0x07E0}}) {
    for (U32 x : {0u, 400u, 799u}) EXPECT_EQ(pGraphics[row * 800 + x], want) << "row " << row << " column " << x;
  }

  // The overlay: red on its top half, the key below.
  H_DISPLAY_vInitScreen(0);
  U32* p = H_DISPLAY_pu32GetDisplayBuffer();
  auto* pu16 = reinterpret_cast<U16*>(p);
  for (U32 i = 0; i < PIXELS; ++i) pu16[i] = i < PIXELS / 2 ? 0xF800 : DD_LCD_COLOUR_KEY;
  DD_LCD_vDisplayScreen(p);
  ASSERT_TRUE(H_FRAMESINK_bFlush(5000));
  EXPECT_EQ(PngLeftCorners(dir + "/screen.png"), (std::vector<int>{255, 0, 0, 0, 255, 0}));
  unsetenv("TOLVEX_DISPLAY");
}

}  // namespace
