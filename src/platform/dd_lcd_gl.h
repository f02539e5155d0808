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
