// Menu arrows and the precision format of numeric controls. No state; called
// from draw functions in the view task's thread.
#include "ui/u_menu_arrow.h"

#include "ui/g_line.h"

namespace {

enum class ARROW_DIRECTION { UP, DOWN, RIGHT, LEFT };

void vDrawTriangle(BITMAP* pBitmap, POINT anchor, U32 u32Size, COLOR color, ARROW_DIRECTION eDir) {
  if (u32Size == 0) return;
  if ((u32Size & 1u) == 0) --u32Size;
  const S32 n = static_cast<S32>(u32Size);
  for (S32 i = 0; i <= n / 2; ++i) {
    POINT a{}, b{};
    switch (eDir) {
      case ARROW_DIRECTION::UP:
        a = {anchor.x + i, anchor.y + i};
        b = {anchor.x + n - 1 - i, anchor.y + i};
        break;
      case ARROW_DIRECTION::DOWN:
        a = {anchor.x + i, anchor.y - i};
        b = {anchor.x + n - 1 - i, anchor.y - i};
        break;
      case ARROW_DIRECTION::RIGHT:
        a = {anchor.x + i, anchor.y + i};
        b = {anchor.x + i, anchor.y + n - 1 - i};
        break;
      case ARROW_DIRECTION::LEFT:
        a = {anchor.x - i, anchor.y + i};
        b = {anchor.x - i, anchor.y + n - 1 - i};
        break;
    }
    G_LINE_vDraw(pBitmap, color, &a, &b);
  }
}

}  // namespace

void U_MENU_vDrawArrowUp(BITMAP* pBitmap, POINT anchor, U32 arrowWidth, COLOR color) {
  vDrawTriangle(pBitmap, anchor, arrowWidth, color, ARROW_DIRECTION::UP);
}
void U_MENU_vDrawArrowDown(BITMAP* pBitmap, POINT anchor, U32 arrowWidth, COLOR color) {
  vDrawTriangle(pBitmap, anchor, arrowWidth, color, ARROW_DIRECTION::DOWN);
}
void U_MENU_vDrawArrowRight(BITMAP* pBitmap, POINT anchor, U32 arrowHeight, COLOR color) {
  vDrawTriangle(pBitmap, anchor, arrowHeight, color, ARROW_DIRECTION::RIGHT);
}
void U_MENU_vDrawArrowLeft(BITMAP* pBitmap, POINT anchor, U32 arrowHeight, COLOR color) {
  vDrawTriangle(pBitmap, anchor, arrowHeight, color, ARROW_DIRECTION::LEFT);
}
