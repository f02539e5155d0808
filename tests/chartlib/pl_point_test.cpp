// The point layer: spot soundings converted and printed in the chart fonts
// pixel for pixel, the icons and labels of the point kinds by class and
// attribute, annotations placed by their display control, and the layer's
// checkpoint.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "chartlib/gf_text.h"
#include "chartlib/pl_point.h"
#include "pl_scene.h"

namespace {

using namespace plscene;

TEST(SpotSoundings, ConversionToFiguresAndFlags) {
  struct CASE {
    double depth;
    SINT from, to;
    SINT whole, tenths, flags;
  };
  constexpr SINT M = PL_SDG_METRES, FT = PL_SDG_FEET, FM = PL_SDG_FATHOMS;
  constexpr SINT NT = PL_SDG_NO_TENTHS, DRY = PL_SDG_DRYING;
  const CASE cases[] = {
      {12.34, M, M, 12, 3, 0},
      {12.04, M, M, 12, 0, NT},
      {35.6, M, M, 35, 6, NT},       // deeper than 30 m: no tenths
      {29.9, M, M, 29, 9, 0},
      {-1.2, M, M, 1, 2, DRY},       // a drying height
      {-0.5, M, M, 0, 5, DRY},
      {10.0, FT, M, 3, 0, NT},       // 3.048 m
      {10.0, M, FT, 32, 8, 0},       // 32.808 ft
      {100.0, M, FT, 328, 0, NT},
      {90.0, FT, FT, 90, 0, NT},
      {98.5, FT, FT, 98, 5, NT},     // beyond 98.43 ft
      {10.0, M, FM, 5, 4, 0},        // 5.47 fathoms
      {3.0, FM, M, 5, 4, 0},         // 5.48 m
      {16.5, FM, FM, 16, 5, NT},     // beyond 16.41 fathoms
      // Depths beyond the figures' reach stop at the largest figure.
      {1e12, M, M, 999999, 9, NT},
      {std::numeric_limits<double>::infinity(), M, M, 0, 0, NT},
      {std::numeric_limits<double>::quiet_NaN(), M, M, 0, 0, NT},
  };
  for (const CASE& c : cases) {
    SINT whole = -7, tenths = -7, flags = -7;
    ConvertSpotSoundings(c.depth, c.from, c.to, &whole, &tenths, &flags);
    const std::string s = std::to_string(c.depth) + " " + std::to_string(c.from) + "->" + std::to_string(c.to);
    EXPECT_EQ(whole, c.whole) << s;
    EXPECT_EQ(tenths, c.tenths) << s;
    EXPECT_EQ(flags, c.flags) << s;
  }
}

// The figure as the point layer must print it: the whole units in font 1
// with their cell's lower-left at (x - total / 2, y - (ch - de) / 2), total
// the text's width plus one cell when tenths show; "_" one row lower for a
// drying height; the tenths digit in font 0 after the whole units, two rows
// lower.
std::vector<U16> Expected(SINT w, SINT h, SINT x, SINT y, const char* whole, SINT tenths, bool underline) {
  GrCanvas canvas(w, h);
  GR_CONTEXT* gc = &canvas.gc;
  (void)gr_SetTranspAttr(gc, 1, 7);
  (void)gr_SetColor(gc, 0);
  const SINT cw = gr_GetFontWidth(1), ch = gr_GetFontHeight(1), de = gr_GetFontDescender(1);
  const SINT len = static_cast<SINT>(std::string(whole).size());
  const SINT total = len * cw + (tenths >= 0 ? cw : 0);
  const SINT px = x - total / 2, py = y - (ch - de) / 2;
  auto print = [gc](SINT font, SINT at_x, SINT at_y, const char* text) {
    (void)gr_SetFontType(gc, font);
    (void)gr_SetAbsPenPos(gc, at_x, at_y);
    (void)gr_PrintString(gc, text);
  };
  print(1, px, py, whole);
  if (underline) print(1, px, py - 1, "_");
  if (tenths >= 0) {
    const char digit[2] = {static_cast<char>('0' + tenths), 0};
    print(0, px + cw * len, py - 2, digit);
  }
  std::vector<U16> f(static_cast<size_t>(w) * h);
  for (SINT row = 0; row < h; ++row)
    for (SINT c = 0; c < w; ++c) f[static_cast<size_t>(row) * w + c] = canvas.dev(c, row);
  return f;
}

TEST(SpotSoundings, PrintedPixelForPixel) {
  struct CASE {
    const char* name;
    double depth;
    U8 layerUnit;  // 0 metres, 1 feet
    PL_DEPTHUNIT user;
    const char* whole;
    SINT tenths;  // -1: none shown
    bool underline;
  };
  const CASE cases[] = {
      {"12.3 m", 12.3, 0, PL_METERS, "12", 3, false},
      {"12.0 m", 12.0, 0, PL_METERS, "12", -1, false},
      {"35.6 m", 35.6, 0, PL_METERS, "35", -1, false},
      {"drying 1.2 m", -1.2, 0, PL_METERS, "1", 2, true},
      {"10 ft shown in metres", 10.0, 1, PL_METERS, "3", -1, false},
      {"5.5 m shown in feet", 5.5, 0, PL_FEET, "18", -1, false},  // 18.04 ft
  };
  constexpr SINT W = 48, H = 32, X = 24, Y = 16;
  for (const CASE& c : cases) {
    const ChartGraphics graphics;
    CC_LAYER l = Layer(140, c.layerUnit);
    l.features.push_back(Sounding(X, Y, c.depth));
    PLT_CONSTDBASE db = Settings();
    db.DepthUnit = c.user;
    const RENDER r = Draw({l}, W, H, db);
    EXPECT_EQ(r.e, CH2_WARN_NO_MORE_LAYERS) << c.name;
    const std::vector<U16> want = Expected(W, H, X, Y, c.whole, c.tenths, c.underline);
    EXPECT_GT(r.lit(), 10) << c.name;
    EXPECT_TRUE(r.frame == want) << c.name;
  }
}

TEST(SpotSoundings, HiddenWithTheirGroupAndWhiteAtNight) {
  const ChartGraphics graphics;
  CC_LAYER l = Layer(140);
  l.features.push_back(Sounding(24, 16, 7.5));
  PLT_CONSTDBASE night = Settings();
  night.DispMode = PL_DISPMODE_NIGHT;
  const RENDER r = Draw({l}, 48, 32, night);
  EXPECT_GT(r.count(Pal(15)), 10);
  EXPECT_EQ(r.count(Pal(0)), 0);
  VIEW off;
  off.bSoundingsOff = true;
  const RENDER hidden = Draw({l}, 48, 32, Settings(), off);
  EXPECT_EQ(hidden.e, CH2_WARN_NO_MORE_LAYERS);
  EXPECT_EQ(hidden.lit(), 0);
}

struct DESCR {
  UCHAR table, icon;
  SLONG px, py;  // pivot; -1: the icon table's own
  std::string text;
};

DESCR Describe(const CC_LAYER& layer, const PLT_CONSTDBASE& db, const VIEW& view = {}) {
  DESCR out{};
  WithFirstFeature(layer, view, [&](MAPCONTEXT2* map, LAYERCONTEXT2* l, FEATURECONTEXT2* f) {
    NAVAID_GROUPDATA ng;
    LIGHT_GROUPDATA lg;
    pl_ClearNavaidGroupData(&ng);
    pl_ClearLightGroupData(&lg);
    PLTK_WINDOWINFO wi{};
    PL_POINT_DESCR d{};
    ASSERT_EQ(plr_ProcessPointLayer(&wi, &db, map, nullptr, f, l->sLayerInformation.ucLayerCode, 1, &d, &ng, &lg,
                                    l->sLayerInformation.ulAddressOfSpatialDataRecordOrCategoryOfAnnotation),
              NV_OK);
    out = DESCR{d.head.table, d.head.icon, d.pivot.x, d.pivot.y, d.text};
    EXPECT_EQ(d.head.zx, 1);
    EXPECT_EQ(d.head.zy, 1);
  });
  return out;
}

CC_LAYER OnePoint(U8 code, const char* s57, const std::vector<ATTR>& attrs = {}, U32 category = 0) {
  CC_LAYER l = Layer(code);
  l.u32SpatialOrCategory = category;
  l.features.push_back(Point(&l, s57, 20, 20, attrs));
  return l;
}

TEST(PointDescriptor, IconsAndLabelsByKind) {
  constexpr UCHAR NONE = PL_NO_ICON;
  constexpr UCHAR PTS = PL_TABLE_POINTS, NAV = PL_TABLE_NAVAIDS, SNAV = PL_TABLE_SMALL_NAVAIDS;
  constexpr UCHAR HAZ = PL_TABLE_HAZARDS, SHAZ = PL_TABLE_SMALL_HAZARDS, TRK = PL_TABLE_TRACKS;
  struct CASE {
    const char* name;
    CC_LAYER layer;
    PL_PRESENTATION presentation;
    PL_DISPLAYMODE mode;
    double range;
    UCHAR table, icon;
    const char* text;
    SLONG px = -1, py = -1;
  };
  constexpr PL_PRESENTATION US = PL_TOGGLE_US, INT = PL_TOGGLE_INT;
  constexpr PL_DISPLAYMODE DAY = PL_DISPMODE_DAY, NIGHT = PL_DISPMODE_NIGHT;
  const std::vector<CASE> cases = {
      {"photo without ORIENT", OnePoint(184, "panpho"), INT, DAY, 0.25, PL_TABLE_PHOTOS, 0, ""},
      {"two-way route ORIENT 200", OnePoint(148, "RDOCAL", {Enum("TRAFIC", 4), Number("ORIENT", 200)}), INT, DAY,
       0.25, TRK, 17, ""},
      {"two-way route ORIENT 100", OnePoint(148, "RDOCAL", {Enum("TRAFIC", 4), Number("ORIENT", 100)}), INT, DAY,
       0.25, TRK, 21, ""},
      {"one-way route ORIENT 350", OnePoint(148, "RDOCAL", {Enum("TRAFIC", 3), Number("ORIENT", 350)}), INT, DAY,
       0.25, TRK, 16, ""},
      {"one-way route ORIENT 22.5", OnePoint(148, "RDOCAL", {Enum("TRAFIC", 3), Number("ORIENT", 22.5)}), INT, DAY,
       0.25, TRK, 2, ""},
      {"one-way route without ORIENT", OnePoint(148, "RDOCAL", {Enum("TRAFIC", 3)}), INT, DAY, 0.25, TRK, 1, ""},
      {"route, other traffic", OnePoint(148, "RDOCAL", {Enum("TRAFIC", 1)}), INT, DAY, 0.25, TRK, 0, ""},
      {"other track class, bare", OnePoint(148, "RCRTCL"), INT, DAY, 0.25, TRK, 25, "", 7, 19},
      {"wreck CATWRK 2", OnePoint(176, "WRECKS", {Enum("CATWRK", 2)}), INT, DAY, 0.25, HAZ, 7, ""},
      {"wreck CATWRK 2 at night", OnePoint(176, "WRECKS", {Enum("CATWRK", 2)}), INT, NIGHT, 0.25, HAZ, 12, ""},
      {"wreck CATWRK 2 out", OnePoint(176, "WRECKS", {Enum("CATWRK", 2)}), INT, DAY, 2, SHAZ, 6, ""},
      {"wreck CATWRK 5", OnePoint(176, "WRECKS", {Enum("CATWRK", 5)}), INT, DAY, 0.25, HAZ, 8, ""},
      {"wreck without CATWRK", OnePoint(176, "WRECKS"), INT, DAY, 0.25, HAZ, 6, ""},
      {"wreck without CATWRK out", OnePoint(176, "WRECKS"), INT, DAY, 2, SHAZ, 5, ""},
      {"wreck point of interest", OnePoint(176, "poiwrk"), INT, DAY, 2, HAZ, 6, "", 9, 14},
      {"rock WATLEV 3 at night", OnePoint(124, "UWTROC", {Enum("WATLEV", 3)}), INT, NIGHT, 0.25, HAZ, 10, ""},
      {"rock WATLEV 5 out", OnePoint(124, "UWTROC", {Enum("WATLEV", 5)}), INT, DAY, 0.7, SHAZ, 4, ""},
      {"rock without WATLEV", OnePoint(124, "UWTROC"), INT, DAY, 0.25, HAZ, 2, ""},
      {"obstruction at night, out", OnePoint(92, "OBSTRN"), INT, NIGHT, 1, SHAZ, 8, ""},
      {"seabed sand", OnePoint(84, "SBDARE", {List("NATSUR", {4, 1})}), INT, DAY, 0.25, 0, NONE, "S"},
      {"seabed rock", OnePoint(84, "SBDARE", {List("NATSUR", {18})}), INT, DAY, 0.25, 0, NONE, "R"},
      {"seabed value without letters", OnePoint(84, "SBDARE", {List("NATSUR", {10})}), INT, DAY, 0.25, 0, NONE, ""},
      {"weed without NATSUR", OnePoint(84, "WEDKLP"), INT, DAY, 0.25, 0, NONE, "Wd"},
      {"landmark tower", OnePoint(64, "LNDMRK", {List("CATLMK", {17}), List("FUNCTN", {30})}), INT, DAY, 0.25, PTS,
       46, ""},
      {"landmark cairn", OnePoint(64, "LNDMRK", {List("CATLMK", {1})}), INT, DAY, 0.25, NAV, 152, "", 8, 19},
      {"landmark, US", OnePoint(64, "LNDMRK", {List("CATLMK", {1})}), US, DAY, 0.25, PTS, 21, ""},
      {"mooring barrel red, in", OnePoint(104, "MORFAC", {Enum("CATMOR", 7), Enum("BOYSHP", 6), List("COLOUR", {3})}),
       INT, DAY, 0.25, NAV, 31, ""},
      {"mooring can yellow, out", OnePoint(104, "MORFAC", {Enum("CATMOR", 7), Enum("BOYSHP", 2), List("COLOUR", {6})}),
       INT, DAY, 2, SNAV, 52, ""},
      {"mooring dolphin", OnePoint(104, "MORFAC", {Enum("CATMOR", 1)}), INT, DAY, 0.25, NAV, 138, ""},
      {"mooring, US", OnePoint(104, "MORFAC", {Enum("CATMOR", 7)}), US, DAY, 0.25, PTS, 26, ""},
      {"control point 2", OnePoint(28, "CTRPNT", {Enum("CATCTR", 2)}), INT, DAY, 0.25, PTS, 31, ""},
      {"control point without CATCTR", OnePoint(28, "CTRPNT"), INT, DAY, 0.25, 0, NONE, ""},
      {"pylon", OnePoint(32, "PYLONS"), INT, DAY, 0.25, PTS, 17, ""},
      {"pylon, US", OnePoint(32, "PYLONS"), US, DAY, 0.25, PTS, 9, ""},
      {"shoreline construction 12", OnePoint(136, "SLCONS", {Enum("CATSLC", 12)}), INT, DAY, 0.25, PTS, 34, ""},
      {"settlement row", OnePoint(132, "BUAARE"), INT, DAY, 0.25, PTS, 10, ""},
      {"annotation of category 208, no subcategory", OnePoint(16, "annota", {}, 208), INT, DAY, 0.25, 0, NONE, ""},
      {"annotation of another class", OnePoint(16, "BUAARE", {}, 7), INT, DAY, 0.25, PTS, 10, ""},
      {"port services", OnePoint(188, "psgiio"), INT, DAY, 0.25, 0, NONE, ""},
  };
  for (const CASE& c : cases) {
    PLT_CONSTDBASE db = Settings();
    db.PresentationType = c.presentation;
    db.DispMode = c.mode;
    VIEW view;
    view.range = c.range;
    const DESCR d = Describe(c.layer, db, view);
    EXPECT_EQ(d.icon, c.icon) << c.name;
    if (c.icon != NONE) {
      EXPECT_EQ(d.table, c.table) << c.name;
      const PL_PIVOT own = plu_GetIconPivot(c.table, c.icon);
      EXPECT_EQ(d.px, c.px >= 0 ? c.px : own.x) << c.name;
      EXPECT_EQ(d.py, c.py >= 0 ? c.py : own.y) << c.name;
    }
    EXPECT_EQ(d.text, c.text) << c.name;
  }
}

TEST(PointDescriptor, PanoramicPhotoAndPortServiceIcons) {
  struct PHOTO {
    bool present;
    double orient, rotationDeg;
    UCHAR icon;
  };
  const PHOTO photos[] = {
      {true, 90, 0, 4},    {true, 10, 0, 0},     {true, 22.4, 0, 0},  {true, 22.5, 0, 1},  {true, 33.7, 0, 1},
      {true, 33.75, 0, 2}, {true, 350, 0, 0},    {true, 348, 0, 15},  {true, 90, 90, 0},   {true, 90, 45, 2},
      {true, 10, 20, 0},   {true, 0, 190, 8},    {false, 90, 0, 0},   {true, 200, 0.9, 9},  // 0.9 degrees: none
  };
  for (const PHOTO& p : photos) {
    EXPECT_EQ(pl_PanoramicPhotoIcon(p.present, p.orient, p.rotationDeg * M_PI / 180.0), p.icon)
        << p.orient << " on " << p.rotationDeg;
  }
  struct SERVICE {
    U32 catser;
    UCHAR icon;
  };
  const SERVICE services[] = {{0, PL_NO_ICON}, {1, 14}, {3, 1},  {6, 26},  {11, 8}, {14, 0},
                              {26, 1},         {44, 1}, {49, 28}, {52, 20}, {53, 8}, {54, PL_NO_ICON}};
  for (const SERVICE& s : services) EXPECT_EQ(pl_PortServicesIcon(s.catser), s.icon) << s.catser;
}

// Annotations with and without a name, placed by their display control
// (the annotation class carries no subcategory: it has no icon).
TEST(PointLayerDraw, AnnotationTextOnlyWithNameAndDisplayControl) {
  constexpr U16 NAME = 30;
  CC_LANGUAGE en;
  en.texts = {{NAME, "PORT"}};
  // flags: justification in bits 0-3, the hide flag bit 4.
  auto layer = [](bool bName, U8 zoom, std::vector<DISPLAY> control) {
    CC_LAYER l = Layer(16);
    std::vector<ATTR> attrs;
    if (bName) attrs.push_back(TextId("OBJNAM", NAME));
    if (!control.empty()) attrs.push_back(Display("dspcnt", control));
    CC_FEATURE f = Point(&l, "annota", 30, 30, attrs);
    f.u8Zoom = zoom;
    l.features.push_back(f);
    return l;
  };
  struct CASE {
    const char* name;
    CC_LAYER layer;
    bool bText;
  };
  const CASE cases[] = {
      {"named, shown", layer(true, 0x00, {{0, 0, 0, 0}}), true},
      {"named, hidden", layer(true, 0x00, {{0x10, 0, 0, 0}}), false},
      {"without OBJNAM", layer(false, 0x00, {{0, 0, 0, 0}}), false},
      {"without display control", layer(true, 0x00, {}), false},
      // Zoom level 0 below the feature's lowest level 2: the index lies past
      // its one display control.
      {"control list too short", layer(true, 0x22, {{0, 0, 0, 0}}), false},
  };
  for (const CASE& c : cases) {
    const ChartGraphics graphics;
    const RENDER r = Draw({c.layer}, 80, 60, Settings(), VIEW{}, {en});
    EXPECT_EQ(r.e, CH2_WARN_NO_MORE_LAYERS) << c.name;
    // Justification 0 puts the text's cells below-right of the point, in
    // black by day; nothing else is drawn.
    int text = 0, other = 0;
    for (SINT y = 0; y < r.h; ++y)
      for (SINT x = 0; x < r.w; ++x) {
        if (r.at(x, y) == 0) continue;
        const bool inText = x >= 30 && x < 30 + 4 * 6 && y >= 30 - 11 && y < 30 && r.at(x, y) == Pal(0);
        (inText ? text : other)++;
      }
    EXPECT_EQ(text > 0, c.bText) << c.name;
    EXPECT_EQ(other, 0) << c.name;
  }
}

TEST(PointLayerDraw, IconsAtTheirPivotAndTheCheckpoint) {
  // A wreck's icon: its pivot lands on the feature.
  CC_LAYER l = Layer(176);
  l.features.push_back(Point(&l, "WRECKS", 40, 30, {Enum("CATWRK", 5)}));
  const ChartGraphics graphics;
  const RENDER r = Draw({l}, 80, 60, Settings());
  EXPECT_EQ(r.e, CH2_WARN_NO_MORE_LAYERS);
  const PL_PIVOT p = plu_GetIconPivot(PL_TABLE_HAZARDS, 8);
  SINT minX = 1000, minY = 1000, maxX = -1, maxY = -1;
  for (SINT y = 0; y < r.h; ++y)
    for (SINT x = 0; x < r.w; ++x)
      if (r.at(x, y) != 0) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
  EXPECT_EQ(minX, 40 - p.x);
  EXPECT_EQ(minY, 30 - p.y);
  EXPECT_EQ(maxX - minX + 1, 28);  // the icon's size
  EXPECT_EQ(maxY - minY + 1, 21);
  // Every 64th feature asks the checkpoint.
  for (int n : {63, 64}) {
    CC_LAYER many = Layer(176);
    for (int i = 0; i < n; ++i) many.features.push_back(Point(&many, "WRECKS", 10 + i % 50, 20));
    VIEW view;
    view.stopAt = 1;
    EXPECT_EQ(Draw({many}, 80, 60, Settings(), view).e, n == 64 ? PL_STOPPED : CH2_WARN_NO_MORE_LAYERS) << n;
  }
}

}  // namespace
