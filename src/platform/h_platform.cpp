// Platform set-up of the boot, in the order the libraries need it: the icon
// palette and the chart library's palette are windows into the one colour
// table (from entries 80 and 148), so later palette changes reach them.
#include "h_platform.h"

#include "chart/t_chart_3d.h"
#include "chart/t_chart_image.h"
#include "chart/u_chart_cache.h"
#include "chartlib/gf_font.h"
#include "chartlib/gr_context.h"
#include "chartlib/pl_layer.h"
#include "nav/t_nav_overlay.h"
#include "platform/dd_sd.h"
#include "runtime/color.h"
#include "ui/g_icon.h"

void H_PLATFORM_vVuvedadisSetup() {
  // The font rack keeps pointers: the records live as long as the process.
  static FONT s_aFonts[3];
  (void)gr_SetColorPalette(gCOLOR_pcolColorTable + 148);
  (void)fnt_INIT_Vuvedadis06x09(&s_aFonts[0]);
  (void)gr_AddFont(&s_aFonts[0], 0);
  (void)fnt_INIT_Vuvedadis06x11(&s_aFonts[1]);
  (void)gr_AddFont(&s_aFonts[1], 1);
  (void)fnt_INIT_Vuvedadis09x15(&s_aFonts[2]);
  (void)gr_AddFont(&s_aFonts[2], 2);
  (void)plt_InstallPatternsAndBitmaps();  // fixed tables in fixed slots: cannot fail
  T_NAV_vInstallOverlayGraphics();
}

void H_PLATFORM_vSetup() {
  G_ICON_vSetIconPalette(gCOLOR_pcolColorTable + 80);
  DD_SD_vInit();
  U_CHART_CACHE_vInit();
  T_CHART_vInitChartImages();
  H_PLATFORM_vVuvedadisSetup();
  T_CHART_3D_vInitImageToolkit();
}
