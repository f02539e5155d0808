// libFuzzer target: the chart presentation's line, point and light layers
// (and the areas beside them) drawing random feature data. The input is 16
// bytes of parameters, then the chart file (the signature put in place at
// offset 4): the map header's address, the first layer's address (taking
// the header's place), then one byte each of settings (bit 0 US symbols,
// bit 1 night, bit 2 light sectors on, bit 3 feet, bit 4 over-zoomed), view
// range in sixteenths of a mile, zoom level, rotation in 256ths of a turn,
// depth contour limit, and three bytes that also seed the navaid rules. The
// map is drawn into a 160 x 120 image, every layer on, until the layers end,
// a drawer fails or the readers' long jump; no walk draws more layers than
// the file could hold. Then every object class goes through the navaid and
// light icon rules with colours and shapes taken from the input, and a group
// of lights with sectors from the input is drawn.
#include <cstdint>
#include <cstdlib>
#include <vector>

#include "chart_fuzz.h"
#include "chartlib/ch2_layer.h"
#include "chartlib/ch2_mpdir.h"
#include "chartlib/gf_font.h"
#include "chartlib/gl_polyf.h"
#include "chartlib/gr_rotcontext.h"
#include "chartlib/pl_fattr.h"
#include "chartlib/pl_layer.h"
#include "chartlib/pl_light.h"
#include "chartlib/pl_point.h"

namespace {

constexpr size_t PARAMETERS = 16;
constexpr SINT W = 160, H = 120;

U32 u32At(const uint8_t* pu8) { return pu8[0] | pu8[1] << 8 | pu8[2] << 16 | static_cast<U32>(pu8[3]) << 24; }

struct GRAPHICS {
  FONT fonts[3]{};
  std::vector<U32> image = std::vector<U32>(static_cast<size_t>(W / 2) * H);
  std::vector<SINT> work = std::vector<SINT>(static_cast<size_t>(GL_nPolyFillWords(W, H)));
  GL_POLYFILL fill{};
  COLOR palette[64]{};
  RESOURCECONTEXT2 texts{};  // no language: labels stay empty
  GRAPHICS() {
    (void)fnt_INIT_Vuvedadis06x09(&fonts[0]);
    (void)fnt_INIT_Vuvedadis06x11(&fonts[1]);
    (void)fnt_INIT_Vuvedadis09x15(&fonts[2]);
    for (SINT i = 0; i < 3; ++i) (void)gr_AddFont(&fonts[i], i);
    if (plt_InstallPatternsAndBitmaps() != NV_OK) abort();
    for (SINT i = 0; i < 64; ++i) palette[i] = static_cast<COLOR>(0x1000 + i);
    (void)gr_SetColorPalette(palette);
  }
};

GRAPHICS& sGraphics() {
  static GRAPHICS* s_p = new GRAPHICS;  // kept for the whole run
  return *s_p;
}

// Icon rules for every class, with the input's bytes as colours and shapes.
void vIconRules(const uint8_t* pu8, size_t n, const MAPCONTEXT2* map, PL_PRESENTATION presentation) {
  NAVAID_GROUPDATA ng;
  pl_ClearNavaidGroupData(&ng);
  NAVAID_DATA d = ng.sNavaidData[0];
  d.iNoInList = static_cast<SINT>(n > 0 ? pu8[0] % (PL_COLOURS + 1) : 0);
  for (SINT i = 0; i < d.iNoInList; ++i) d.ulColour[i] = pu8[(1 + i) % n] % 13;
  U32* fields[] = {&d.ulCatras, &d.ulTopshp, &d.ulMarsys, &d.ulBoyshp, &d.ulBcnshp, &d.ulCatcam};
  for (size_t i = 0; i < 6; ++i) *fields[i] = n > 0 ? pu8[(16 + i) % n] % 30 : PL_NO_VALUE;
  LIGHT_GROUPDATA lg;
  pl_ClearLightGroupData(&lg);
  LIGHT_DATA l = lg.sLightData[0];
  l.ulColour[0] = d.ulColour[0];
  l.ulCatlit[0] = n > 0 ? pu8[n / 2] % 20 : PL_NO_VALUE;
  l.fValnmr = n > 0 ? pu8[n - 1] / 8.0 : 0;
  for (SINT cls = 0; cls < 256; ++cls) {
    PL_PIVOT pivot{};
    const U32 head = pl_ProcessNavaidBitmaps(map, static_cast<UCHAR>(cls), &d, &pivot, presentation);
    if ((head >> 16) != 0x0101u) abort();
  }
  for (SINT host : {0, PL_HOSTED}) {
    PL_PIVOT pivot{};
    (void)pl_ProcessLightBitmaps(map, host, &l, &pivot, presentation, 0);
  }
}

// A group of lights with the input's sector limits, drawn about the middle.
void vSectors(const uint8_t* pu8, size_t n, GR_CONTEXT* gc, double rotation) {
  LIGHT_GROUPDATA g;
  pl_ClearLightGroupData(&g);
  const SINT lights = n > 0 ? pu8[0] % (PL_GROUP_MEMBERS + 1) : 0;
  for (SINT i = 0; i < lights; ++i) {
    const size_t k = (static_cast<size_t>(i) * 5 + 1) % n;
    g.iIndex = i;
    g.sLightData[i].ulColour[0] = pu8[k] % 12;
    g.sLightData[i].ulLitvis[0] = pu8[(k + 1) % n] % 9;
    // Limits as the chart stores them: 16-bit hundredths of a degree, or unknown.
    const U32 a = pu8[(k + 2) % n] | pu8[(k + 3) % n] << 8, b = pu8[(k + 4) % n] | pu8[k] << 8;
    g.sSectorData[i] = SECTOR_DATA{a == 0xFFFF ? -1 : a / 100.0, b == 0xFFFF ? -1 : b / 100.0, TRUE};
  }
  (void)pl_DrawLightSectors(gc, W / 2, H / 2, rotation, &g);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  if (nSize < PARAMETERS) return 0;
  GRAPHICS& gfx = sGraphics();
  const U32 u32Header = u32At(pu8Data), u32FirstLayer = u32At(pu8Data + 4);
  const U8 settings = pu8Data[8];
  const double range = pu8Data[9] / 16.0;
  const SINT level = pu8Data[10] & 0xF;
  const double degrees = pu8Data[11] * 360.0 / 256.0;
  const size_t nFile = nSize - PARAMETERS < 8 ? 8 : nSize - PARAMETERS;
  const S32 s32Chart = FUZZ_s32OpenChart(pu8Data + PARAMETERS, nSize - PARAMETERS);
  GR_CONTEXT gc{};
  (void)gr_InitGC(&gc, W, H, reinterpret_cast<VSCREENPTR>(gfx.image.data()));
  if (gr_PolyFillInit(&gfx.fill, W, H, gfx.work.data()) != NV_OK) abort();
  GP_ROTCONTEXT rot{};
  (void)gr_ResetRotationContext(&rot);
  (void)gr_SetRotationAngle(&rot, degrees);
  const double rotation = rot.AngleRad;
  POINT centreRel{W / 2, H / 2}, centrePixel{W / 2, H / 2};
  PLTK_WINDOWINFO wi{};
  (void)pltr_InitWL(&wi, &gc, &rot, &centreRel, &centrePixel);
  wi.pCheckpointFunction = [] { return BOOL{FALSE}; };
  PLT_CONSTDBASE db{};
  db.DepthUnit = (settings & 8) != 0 ? PL_FEET : PL_METERS;
  db.ucDepthContour = pu8Data[12];
  db.ucSafetyContour = 10;
  db.pRotateInfo = &rot;
  db.pPolyFillDescr = &gfx.fill;
  db.LightSectorsOn = (settings & 4) != 0 ? PL_TOGGLE_ON : PL_TOGGLE_OFF;
  db.PresentationType = (settings & 1) != 0 ? PL_TOGGLE_US : PL_TOGGLE_INT;
  db.PortogueseSeabedAreaOn = PL_TOGGLE_ON;
  db.DispMode = (settings & 2) != 0 ? PL_DISPMODE_NIGHT : PL_DISPMODE_DAY;
  db.ChartDetail = PL_DETAILED;
  static MAPCONTEXT2 map;
  map = MAPCONTEXT2{};
  FUZZ_vRunArmed(s32Chart, [&] {
    (void)ch2_ClearMapHeader(&map);
    CHARTCONTEXT2 at{s32Chart, u32Header, 0};
    (void)ch2_ReadMapHeader(&at, 0, &map.sMapHeader);
    const MAPHEADER2 h = map.sMapHeader;
    map.sMapHeader.iMapId = 0;
    map.sMapHeader.iChartDeviceId = s32Chart;
    map.sMapHeader.ulAddrOfTheFirstMapLayerRec = u32FirstLayer;
    map.sMapHeader.sEnvLim.iMaxOvz = (settings & 16) != 0 ? 0 : 30;
    map.sRecordContext.sChartContext.ChartId = s32Chart;
    map.sMapZoom.iScaling = 14;
    map.sChartView.iZoomLevel = level;
    map.sMapView.sLeftBottomInMM = {h.slLeftInMercatorMeters, h.slBottomInMercatorMeters};
    map.sMapView.sRightTopInMM = {h.slRightInMercatorMeters, h.slTopInMercatorMeters};
    map.sMapView.fRange = range;
    map.sVideoSize = VIDEOMEMORYSIZE2{W, H};
    plt_SetLayerOnOff(&wi, &map, 2, nullptr, nullptr);
    // Nothing on the heap in here: the readers' long jump leaves at once.
    gfx.texts = RESOURCECONTEXT2{};
    gfx.texts.iChartDeviceId = s32Chart;
    PL_DRAW_FLAGS flags{};
    size_t nLayers = 0;
    for (SINT first = 1; pltr_DrawLayer(&wi, &map, &gfx.texts, &db, first, &flags) == NV_OK; first = 0)
      if (++nLayers > nFile / 3) abort();
  });
  vIconRules(pu8Data + 12, nSize - 12, &map, db.PresentationType);
  vSectors(pu8Data + 12, nSize - 12, &gc, rotation);
  return 0;
}
