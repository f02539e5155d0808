// Graphics plane set-up: where this machine can give an OpenGL ES 2 context
// the textured shader is built; where it cannot, the set-up stops quietly and
// leaves no shader.
#include <gtest/gtest.h>

#include "platform/dd_lcd_gl.h"

namespace {

TEST(Graphics, SetUpBuildsTheTexturedShaderOrStopsQuietly) {
  DD_LCD_vInitGraphicsLib();
  RecordProperty("graphics_context", DD_LCD_bGraphicsReady() ? "yes" : "no");
  if (DD_LCD_bGraphicsReady()) {
    EXPECT_NE(g_texturedShader.program, 0u);
    EXPECT_NE(g_texturedShader.fragShader, 0u);
    EXPECT_NE(g_texturedShader.vertexShader, 0u);
    EXPECT_TRUE(createTexturedShader()) << "the shader builds again on the current context";
  } else {
    EXPECT_EQ(g_texturedShader.program, 0u);
    EXPECT_FALSE(createTexturedShader());
  }
  DD_LCD_vInitGraphicsLib();  // again: resumes or finds everything done
  destroyShader(&g_texturedShader);
  EXPECT_EQ(g_texturedShader.program, 0u);
  EXPECT_EQ(g_texturedShader.fragShader, 0u);
  EXPECT_EQ(g_texturedShader.vertexShader, 0u);
  EXPECT_FALSE(internalCompileShader("void main() {}", 0)) << "no shader object: nothing compiles";
}

}  // namespace
