// The unit's interface is not linked into the fuzz targets. Map-storage
// provisioning names its drawing, font and layer registration only in the
// unit's take-over and progress screen, which the targets replace; these
// stand-ins report it if that ever changes.
#include <cstdio>
#include <cstdlib>

#include "ui/g_bmp.h"
#include "ui/g_fonts.h"
#include "ui/u_dialog.h"
#include "ui/u_view.h"

namespace {
[[noreturn]] void vReached(const char* pcName) {
  fprintf(stderr, "fuzz: %s reached, but the interface is not linked here\n", pcName);
  abort();
}
}  // namespace

__attribute__((weak)) std::atomic<const FONT_DEF*> std_16x17_font_def_ptr{nullptr};

__attribute__((weak)) void G_BMP_vSet(const BITMAP*, const COLOR) { vReached("G_BMP_vSet"); }

__attribute__((weak)) void U_DIALOG_vDrawDialog(BITMAP*, const char*, const FONT_DEF*, U16, U16, const ICON*,
                                                const ICON*, JUSTIFICATION, JUSTIFICATION) {
  vReached("U_DIALOG_vDrawDialog");
}

__attribute__((weak)) BOOLEAN U_VIEW_bRegisterLayer(DRAW_FUNCTION*, LAYER_ID, LAYER_ID, U32, FOURCHARID, BOOLEAN,
                                                    VIEW_PHRASE, VIEW_PHRASE, VIEW_PHRASE) {
  vReached("U_VIEW_bRegisterLayer");
}
