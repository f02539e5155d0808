// Graphics plane set-up for the 3D chart view: EGL display, configuration,
// surface and an OpenGL ES 2 context made current on the calling thread, and
// the one textured shader. Each step runs only when not done before, so a
// failed set-up resumes at the failing step on the next call.
#pragma once

#include "runtime/l_types.h"

typedef unsigned int GL_HANDLE;  // GLuint

typedef struct shader {
  GL_HANDLE program;
  GL_HANDLE fragShader;
  GL_HANDLE vertexShader;
} shader_t;

typedef struct shader_attr {
  GL_HANDLE index;
  const char* label;
} shader_attr_t;

extern shader_t g_texturedShader;

void DD_LCD_vInitGraphicsLib();
[[nodiscard]] BOOLEAN createTexturedShader();
[[nodiscard]] BOOLEAN internalCompileShader(const char* pcSource, GL_HANDLE hShader);
void destroyShader(shader_t* pShader);

// TRUE once a context is current (the set-up reached its last step).
[[nodiscard]] BOOLEAN DD_LCD_bGraphicsReady();
// eglSwapBuffers of the plane's surface. On a PC the picture is read back
// into the host graphics plane (/dev/fb0, RGB565, rows top first), which the
// frame sink and the screen dump show under the overlay's colour key.
// FALSE without a context.
[[nodiscard]] BOOLEAN DD_LCD_bSwapBuffers();

// Tests: the first EGL step (the display) fails while set, as on a machine
// without one; and the set-up undone (context, surface and display released).
void DD_LCD_vFailFirstGraphicsStep(BOOLEAN bFail);
void DD_LCD_vGraphicsTestReset();
