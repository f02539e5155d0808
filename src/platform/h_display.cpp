// Display host layer: thin forwarding to the display driver, so that the
// tasks above stay the same across boards.
#include "h_display.h"

void H_DISPLAY_vInitScreen(MBOX) {
  DD_LCD_vInit();
  DD_LCD_vDisplayPowerOn();
}

U32* H_DISPLAY_pu32GetDisplayBuffer() { return DD_LCD_pu32GetDisplayBuffer(); }

void H_DISPLAY_vFreeDisplayBuffer(U32* pu32Buffer) { DD_LCD_vFreeDisplayBuffer(pu32Buffer); }

void H_DISPLAY_vDisplayBitmap(const BITMAP* pBitmap) {
  if (pBitmap != nullptr) DD_LCD_vDisplayScreen(pBitmap->pBuffer);
}

U32* H_DISPLAY_psbGetFrameBufferPointer() { return DD_LCD_pu32GetFrameBufferPointer(); }

void H_DISPLAY_vScreenDump(SCREEN_BUFFER* pBuffer) { DD_LCD_vScreenDump(pBuffer); }

void H_DISPLAY_vPowerDown() {
  DD_LCD_vCLS();
  DD_LCD_vDisplayOff();
  DD_LCD_vDisplayPowerOff();
  DD_LCD_vLCDPowerOff();
}

void H_DISPLAY_vChangeVideoOutMode(VIDEO_MODE eMode) { DD_LCD_vChangeVideoMode(eMode); }

BOOLEAN H_DISPLAY_bCheckVideoOutPort() { return DD_LCD_bCheckVideoOutPort(); }
