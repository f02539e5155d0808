// EGL and OpenGL ES 2 set-up of the graphics plane. The libraries are loaded
// when the set-up first runs, so the unit starts without them; where they or
// a display cannot be had, the first step fails and the 3D view shows nothing.
// On a PC the window surface of the board's plane is an off-screen (pbuffer)
// surface of the same size, on the default display or Mesa's surfaceless one.
#include "dd_lcd_gl.h"

#include <dlfcn.h>

#include "platform/dd_lcd_gl_api.h"

#include "platform/host/h_fbdev.h"
#include "runtime/l_log.h"
#include "runtime/l_testreset.h"

shader_t g_texturedShader = {0, 0, 0};

#if __has_include(<EGL/egl.h>) && __has_include(<GLES2/gl2.h>)
#include <EGL/egl.h>
#include <EGL/eglext.h>
#include <GLES2/gl2.h>

namespace {

constexpr EGLint PLANE_WIDTH = 800;
constexpr EGLint PLANE_HEIGHT = 480;

// The shader texts, statements separated by tabs.
constexpr const char* s_pcVertexShader =
    "attribute highp vec4 inVertex;\tattribute mediump vec2 inTexCoord;\tuniform mediump mat4 MVPMatrix;\t"
    "varying mediump vec2 TexCoord;\tvoid main()\t{\tgl_Position = MVPMatrix * inVertex;\t"
    "TexCoord = inTexCoord;\t}\t";
constexpr const char* s_pcFragmentShader =
    "uniform sampler2D sTexture;\tvarying mediump vec2 TexCoord;\tvoid main()\t{\t"
    "gl_FragColor = texture2D(sTexture, TexCoord);\t}\t";

constexpr shader_attr_t s_aAttributes[] = {{0, "inVertex"}, {1, "inTexCoord"}};

constexpr EGLint pi32ConfigAttributes[] = {EGL_SURFACE_TYPE, EGL_PBUFFER_BIT, EGL_RENDERABLE_TYPE,
                                           EGL_OPENGL_ES2_BIT, EGL_NONE};

EGLDisplay gEglDisplay = EGL_NO_DISPLAY;
EGLint gEglConfigs = 0;
EGLConfig gEglConfNum = nullptr;
EGLSurface gEglSurface = EGL_NO_SURFACE;
EGLContext gEglContext = EGL_NO_CONTEXT;
bool s_bCurrent = false;

#define GL_API_ENTRIES(X)                                                                                      \
  X(eglGetProcAddress) X(eglGetDisplay) X(eglInitialize) X(eglBindAPI) X(eglChooseConfig)                      \
  X(eglCreatePbufferSurface) X(eglCreateContext) X(eglMakeCurrent) X(glCreateShader) X(glShaderSource)        \
  X(glCompileShader) X(glGetShaderiv) X(glGetShaderInfoLog) X(glCreateProgram) X(glAttachShader)              \
  X(glLinkProgram) X(glGetProgramiv) X(glGetProgramInfoLog) X(glUseProgram) X(glBindAttribLocation)           \
  X(glDeleteProgram) X(glDeleteShader) X(eglSwapBuffers) X(eglDestroyContext) X(eglDestroySurface)             \
  X(eglTerminate) X(glReadPixels)

struct GL_API {
#define X(name) decltype(&::name) name;
  GL_API_ENTRIES(X)
#undef X
};
GL_API s_Api{};
// The drawing calls the renderer makes, loaded with the set-up's own.
DD_LCD_GL s_Draw{};
int s_nLoaded = 0;  // 0 not tried, 1 loaded, -1 missing
bool s_bFailFirstStep = false;  // tests: the machine has no EGL display
// The surface read back for the graphics plane: RGBA bytes, rows from the bottom.
U8 s_au8ReadBack[PLANE_WIDTH * PLANE_HEIGHT * 4];

bool bLoad() {
  if (s_nLoaded != 0) return s_nLoaded > 0;
  void* pvEgl = dlopen("libEGL.so.1", RTLD_NOW | RTLD_LOCAL);
  void* pvGles = dlopen("libGLESv2.so.2", RTLD_NOW | RTLD_LOCAL);
  s_nLoaded = -1;
  if (pvEgl == nullptr || pvGles == nullptr) return false;
#define X(name)                                                                                   \
  s_Api.name = reinterpret_cast<decltype(&::name)>(dlsym(#name[0] == 'e' ? pvEgl : pvGles, #name)); \
  if (s_Api.name == nullptr) return false;
  GL_API_ENTRIES(X)
#undef X
#define X(name)                                                               \
  s_Draw.name = reinterpret_cast<decltype(&::name)>(dlsym(pvGles, #name)); \
  if (s_Draw.name == nullptr) return false;
  DD_LCD_GL_ENTRIES(X)
#undef X
  s_nLoaded = 1;
  return true;
}

// The default display, else Mesa's surfaceless platform where there is no
// window system.
EGLDisplay pvDisplay() {
  if (s_bFailFirstStep) return EGL_NO_DISPLAY;
  EGLDisplay d = s_Api.eglGetDisplay(EGL_DEFAULT_DISPLAY);
  EGLint nMajor = 0, nMinor = 0;
  if (d != EGL_NO_DISPLAY && s_Api.eglInitialize(d, &nMajor, &nMinor)) return d;
  auto pfPlatform =
      reinterpret_cast<PFNEGLGETPLATFORMDISPLAYEXTPROC>(s_Api.eglGetProcAddress("eglGetPlatformDisplayEXT"));
  if (pfPlatform == nullptr) return EGL_NO_DISPLAY;
  d = pfPlatform(EGL_PLATFORM_SURFACELESS_MESA, EGL_DEFAULT_DISPLAY, nullptr);
  if (d != EGL_NO_DISPLAY && s_Api.eglInitialize(d, &nMajor, &nMinor)) return d;
  return EGL_NO_DISPLAY;
}

void vLogInfo(const char* pcStage, const char* pcWhat, GLuint h, bool bProgram) {
  char acLog[512] = "";
  GLsizei n = 0;
  if (bProgram) s_Api.glGetProgramInfoLog(h, sizeof acLog, &n, acLog);
  else s_Api.glGetShaderInfoLog(h, sizeof acLog, &n, acLog);
  log_me("%s %s \"%s\"", pcStage, pcWhat, acLog);
}

}  // namespace

void DD_LCD_vInitGraphicsLib() {
  if (!bLoad()) return;
  if (gEglDisplay == EGL_NO_DISPLAY) {
    gEglDisplay = pvDisplay();
    if (gEglDisplay == EGL_NO_DISPLAY) return;
    s_Api.eglBindAPI(EGL_OPENGL_ES_API);
  }
  if (gEglConfigs != 1) {
    if (!s_Api.eglChooseConfig(gEglDisplay, pi32ConfigAttributes, &gEglConfNum, 1, &gEglConfigs) || gEglConfigs != 1) {
      gEglConfigs = 0;
      return;
    }
  }
  if (gEglSurface == EGL_NO_SURFACE) {
    const EGLint aSize[] = {EGL_WIDTH, PLANE_WIDTH, EGL_HEIGHT, PLANE_HEIGHT, EGL_NONE};
    gEglSurface = s_Api.eglCreatePbufferSurface(gEglDisplay, gEglConfNum, aSize);
    if (gEglSurface == EGL_NO_SURFACE) return;
  }
  if (gEglContext == EGL_NO_CONTEXT) {
    const EGLint aContext[] = {EGL_CONTEXT_CLIENT_VERSION, 2, EGL_NONE};
    gEglContext = s_Api.eglCreateContext(gEglDisplay, gEglConfNum, EGL_NO_CONTEXT, aContext);
    if (gEglContext == EGL_NO_CONTEXT) return;
  }
  if (s_Api.eglMakeCurrent(gEglDisplay, gEglSurface, gEglSurface, gEglContext)) {
    s_bCurrent = true;
    (void)createTexturedShader();
  }
}

BOOLEAN internalCompileShader(const char* pcSource, GL_HANDLE hShader) {
  if (s_nLoaded <= 0 || hShader == 0) return FALSE;
  s_Api.glShaderSource(hShader, 1, &pcSource, nullptr);
  s_Api.glCompileShader(hShader);
  GLint nOk = 0;
  s_Api.glGetShaderiv(hShader, GL_COMPILE_STATUS, &nOk);
  if (nOk) return TRUE;
  vLogInfo("compile", "shader error", hShader, false);
  return FALSE;
}

BOOLEAN createTexturedShader() {
  shader_t& s = g_texturedShader;
  s = {0, 0, 0};
  if (!s_bCurrent) return FALSE;
  s.fragShader = s_Api.glCreateShader(GL_FRAGMENT_SHADER);
  if (!internalCompileShader(s_pcFragmentShader, s.fragShader)) {
    destroyShader(&s);
    return FALSE;
  }
  s.vertexShader = s_Api.glCreateShader(GL_VERTEX_SHADER);
  if (!internalCompileShader(s_pcVertexShader, s.vertexShader)) {
    destroyShader(&s);
    return FALSE;
  }
  s.program = s_Api.glCreateProgram();
  s_Api.glAttachShader(s.program, s.fragShader);
  s_Api.glAttachShader(s.program, s.vertexShader);
  s_Api.glLinkProgram(s.program);
  GLint nOk = 0;
  s_Api.glGetProgramiv(s.program, GL_LINK_STATUS, &nOk);
  if (!nOk) {
    vLogInfo("link", "program error", s.program, true);
    destroyShader(&s);
    return FALSE;
  }
  s_Api.glUseProgram(s.program);
  for (const shader_attr_t& a : s_aAttributes) s_Api.glBindAttribLocation(s.program, a.index, a.label);
  return TRUE;
}

void destroyShader(shader_t* pShader) {
  if (pShader == nullptr) return;
  if (s_nLoaded > 0) {
    if (pShader->program != 0) s_Api.glDeleteProgram(pShader->program);
    if (pShader->fragShader != 0) s_Api.glDeleteShader(pShader->fragShader);
    if (pShader->vertexShader != 0) s_Api.glDeleteShader(pShader->vertexShader);
  }
  *pShader = {0, 0, 0};
}

BOOLEAN DD_LCD_bGraphicsReady() { return s_bCurrent ? TRUE : FALSE; }

const DD_LCD_GL* DD_LCD_psGl() { return s_bCurrent ? &s_Draw : nullptr; }

BOOLEAN DD_LCD_bSwapBuffers() {
  if (!s_bCurrent) return FALSE;
  // On the board the window surface is the graphics plane; here the pbuffer
  // is copied into it, rows top first, as RGB565.
  s_Api.glReadPixels(0, 0, PLANE_WIDTH, PLANE_HEIGHT, GL_RGBA, GL_UNSIGNED_BYTE, s_au8ReadBack);
  (void)s_Api.eglSwapBuffers(gEglDisplay, gEglSurface);
  U16* pu16Plane = H_FBDEV_pu16Plane(0);
  if (pu16Plane == nullptr) return FALSE;
  for (EGLint y = 0; y < PLANE_HEIGHT; ++y) {
    const U8* pu8 = s_au8ReadBack + static_cast<size_t>(PLANE_HEIGHT - 1 - y) * PLANE_WIDTH * 4;
    U16* pu16 = pu16Plane + static_cast<size_t>(y) * PLANE_WIDTH;
    for (EGLint x = 0; x < PLANE_WIDTH; ++x, pu8 += 4) {
      pu16[x] = static_cast<U16>(((pu8[0] >> 3) << 11) | ((pu8[1] >> 2) << 5) | (pu8[2] >> 3));
    }
  }
  return TRUE;
}

void DD_LCD_vFailFirstGraphicsStep(BOOLEAN bFail) { s_bFailFirstStep = bFail != FALSE; }

void DD_LCD_vGraphicsTestReset() {
  s_bFailFirstStep = false;
  if (s_nLoaded <= 0) return;
  destroyShader(&g_texturedShader);
  if (gEglDisplay != EGL_NO_DISPLAY) {
    s_Api.eglMakeCurrent(gEglDisplay, EGL_NO_SURFACE, EGL_NO_SURFACE, EGL_NO_CONTEXT);
    if (gEglContext != EGL_NO_CONTEXT) s_Api.eglDestroyContext(gEglDisplay, gEglContext);
    if (gEglSurface != EGL_NO_SURFACE) s_Api.eglDestroySurface(gEglDisplay, gEglSurface);
    s_Api.eglTerminate(gEglDisplay);
  }
  gEglDisplay = EGL_NO_DISPLAY;
  gEglConfigs = 0;
  gEglConfNum = nullptr;
  gEglSurface = EGL_NO_SURFACE;
  gEglContext = EGL_NO_CONTEXT;
  s_bCurrent = false;
}

#else  // built without the EGL and OpenGL ES headers: no graphics plane

void DD_LCD_vInitGraphicsLib() {}
BOOLEAN createTexturedShader() { return FALSE; }
BOOLEAN internalCompileShader(const char*, GL_HANDLE) { return FALSE; }
void destroyShader(shader_t* pShader) {
  if (pShader != nullptr) *pShader = {0, 0, 0};
}
BOOLEAN DD_LCD_bGraphicsReady() { return FALSE; }
BOOLEAN DD_LCD_bSwapBuffers() { return FALSE; }
void DD_LCD_vFailFirstGraphicsStep(BOOLEAN) {}
void DD_LCD_vGraphicsTestReset() {}

#endif

TEST_RESET(TEST_RESET_PLATFORM + 7, DD_LCD_vGraphicsTestReset);
