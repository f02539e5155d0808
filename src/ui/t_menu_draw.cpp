// The menu layers' draw functions. They run in the view task; the menu task
// registers them while a menu of their kind is open. Painting the menus is
// not part of this module yet: each function only takes RES_MENU, so a frame
// never reads the menu state half-changed, and leaves the picture unchanged.
#include "generated/g_mutexes.h"
#include "runtime/l_mutex.h"
#include "ui/t_menu.h"

namespace {
void vNothingToPaint(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
  L_MUTEX_GUARD guard(RES_MENU);
  (void)pBitmap;
  (void)psWindowSpec;
}
}  // namespace

void T_MENU_vDrawMainMenuLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
  vNothingToPaint(pBitmap, psWindowSpec);
}
void T_MENU_vDrawHotMenuLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
  vNothingToPaint(pBitmap, psWindowSpec);
}
void T_MENU_vDrawSubMenuLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
  vNothingToPaint(pBitmap, psWindowSpec);
}
void T_MENU_vDrawQuickMenuLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
  vNothingToPaint(pBitmap, psWindowSpec);
}
void T_MENU_vDrawConfirmMenuLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
  vNothingToPaint(pBitmap, psWindowSpec);
}
