// The OpenGL ES 2 drawing calls of the graphics plane, as the platform's
// set-up loaded them (the unit starts without the libraries). Only where the
// EGL and GLES 2 headers were found at build time (DD_LCD_HAS_GL).
#pragma once

#if __has_include(<EGL/egl.h>) && __has_include(<GLES2/gl2.h>)
#define DD_LCD_HAS_GL 1
#include <GLES2/gl2.h>

#define DD_LCD_GL_ENTRIES(X)                                                                                  \
  X(glActiveTexture) X(glBindBuffer) X(glBindTexture) X(glBufferData) X(glClear) X(glClearColor)              \
  X(glDisableVertexAttribArray) X(glDrawArrays) X(glEnable) X(glEnableVertexAttribArray) X(glFinish)          \
  X(glGenBuffers) X(glGenTextures) X(glGetUniformLocation) X(glPixelStorei) X(glReadPixels) X(glTexImage2D)   \
  X(glTexParameteri) X(glUniform1i) X(glUniformMatrix4fv) X(glUseProgram) X(glVertexAttribPointer)            \
  X(glViewport)

typedef struct {
#define X(name) decltype(&::name) name;
  DD_LCD_GL_ENTRIES(X)
#undef X
} DD_LCD_GL;

// The calls, once a context is current on the calling thread; none before.
[[nodiscard]] const DD_LCD_GL* DD_LCD_psGl();
#endif
