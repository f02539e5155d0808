// Lights and navaids: the icon of every buoy, beacon, topmark and light
// rule by presentation, colours and range; the group records and their
// limit of 30 members; the light sectors drawn on small images; and the
// layer's lights with sectors switched on and off.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "chartlib/pl_fattr.h"
#include "chartlib/pl_light.h"
#include "chartlib/pl_point.h"
#include "pl_scene.h"

namespace {

using namespace plscene;

constexpr UCHAR NAV = PL_TABLE_NAVAIDS, SNAV = PL_TABLE_SMALL_NAVAIDS, PTS = PL_TABLE_POINTS;
constexpr UCHAR LIT = PL_TABLE_LIGHTS, SLIT = PL_TABLE_SMALL_LIGHTS;
constexpr UCHAR NONE = PL_NO_ICON;
constexpr PL_PRESENTATION US = PL_TOGGLE_US, INT = PL_TOGGLE_INT;
constexpr double IN = 0.25, OUT = 2.0;

MAPCONTEXT2 MapAt(double range) {
  MAPCONTEXT2 map{};
  map.sMapHeader.iMapId = 0;
  map.sMapView.fRange = range;
  return map;
}

struct NAVAID {
  const char* cls;
  std::vector<U32> colours;
  U32 boyshp = PL_NO_VALUE, catcam = PL_NO_VALUE, marsys = PL_NO_VALUE, topshp = PL_NO_VALUE;
  U32 catras = PL_NO_VALUE, bcnshp = PL_NO_VALUE;
};

NAVAID_DATA Data(const NAVAID& n) {
  NAVAID_GROUPDATA g;
  pl_ClearNavaidGroupData(&g);
  NAVAID_DATA d = g.sNavaidData[0];
  for (size_t i = 0; i < n.colours.size(); ++i) d.ulColour[i] = n.colours[i];
  d.iNoInList = static_cast<SINT>(n.colours.size());
  d.ulBoyshp = n.boyshp;
  d.ulCatcam = n.catcam;
  d.ulMarsys = n.marsys;
  d.ulTopshp = n.topshp;
  d.ulCatras = n.catras;
  d.ulBcnshp = n.bcnshp;
  return d;
}

TEST(NavaidIcons, ByClassColoursShapeAndRange) {
  struct CASE {
    const char* name;
    NAVAID n;
    PL_PRESENTATION presentation;
    double range;
    UCHAR table, icon;
  };
  const std::vector<CASE> cases = {
      // International buoys: small index out, small + 4 in the navaid table in.
      {"cardinal conical N, CATCAM 1, out", {"BOYCAR", {2, 6}, 1, 1}, INT, OUT, SNAV, 65},
      {"cardinal conical N, CATCAM 1, in", {"BOYCAR", {2, 6}, 1, 1}, INT, IN, NAV, 69},
      {"cardinal can E, CATCAM 2", {"BOYCAR", {2, 6, 2}, 2, 2}, INT, OUT, SNAV, 44},
      {"cardinal conical N, CATCAM 2 disagrees", {"BOYCAR", {2, 6}, 1, 2}, INT, OUT, SNAV, 82},
      {"cardinal spherical S without CATCAM", {"BOYCAR", {6, 2}, 3}, INT, OUT, SNAV, 83},
      {"cardinal pillar W", {"BOYCAR", {6, 2, 6}, 4, 4}, INT, OUT, SNAV, 85},
      {"cardinal pillar N, CATCAM 1, three colours", {"BOYCAR", {2, 6, 2}, 4, 1}, INT, OUT, SNAV, 82},
      {"cardinal spar S, CATCAM 3, three colours", {"BOYCAR", {6, 2, 6}, 5, 3}, INT, OUT, SNAV, 117},
      {"cardinal, other colours", {"BOYCAR", {3}, 1, 1}, INT, OUT, SNAV, 73},
      {"lateral can red", {"BOYLAT", {3}, 2}, INT, OUT, SNAV, 34},
      {"lateral can red, in", {"BOYLAT", {3}, 2}, INT, IN, NAV, 38},
      {"lateral pillar r-g-r", {"BOYLAT", {3, 4, 3}, 4}, INT, OUT, SNAV, 80},
      {"lateral spar g-r", {"BOYLAT", {4, 3}, 5}, INT, OUT, SNAV, 123},
      {"lateral barrel green: the conical block", {"BOYLAT", {4}, 6}, INT, OUT, SNAV, 58},
      {"lateral white", {"BOYLAT", {1}, 2}, INT, OUT, SNAV, 56},
      {"lateral without colours: generic", {"BOYLAT", {}, 2}, INT, OUT, SNAV, 56},
      {"special barrel yellow", {"BOYSPP", {6}, 6}, INT, OUT, SNAV, 23},
      {"special super-buoy grey", {"BOYSPP", {7}, 7}, INT, OUT, SNAV, 130},
      {"special shape 8 black", {"BOYSPP", {2}, 8}, INT, OUT, SNAV, 111},
      {"special spherical orange", {"BOYSPP", {11}, 3}, INT, OUT, SNAV, 95},
      {"special two colours", {"BOYSPP", {6, 2}, 1}, INT, OUT, SNAV, 107},
      {"installation can green", {"BOYINB", {4}, 2}, INT, OUT, SNAV, 51},
      {"installation barrel red", {"BOYINB", {3}, 6}, INT, OUT, SNAV, 27},
      {"installation pillar brown", {"BOYINB", {8}, 4}, INT, OUT, SNAV, 135},
      {"installation, other colours", {"BOYINB", {3, 4}, 2}, INT, OUT, SNAV, 134},
      {"isolated danger spherical", {"BOYISD", {2, 3, 2}, 3}, INT, OUT, SNAV, 103},
      {"isolated danger pillar", {"BOYISD", {2, 3, 2}, 4}, INT, OUT, SNAV, 86},
      {"safe water can", {"BOYSAW", {3, 1}, 2}, INT, OUT, SNAV, 47},
      {"safe water, third colour ignored", {"BOYSAW", {1, 3, 4}, 1}, INT, OUT, SNAV, 70},
      {"safe water pillar", {"BOYSAW", {1, 3}, 4}, INT, OUT, SNAV, 87},
      // US buoys: the navaid table at every range, but for cardinals.
      {"US lateral red, out", {"BOYLAT", {3}, 2}, US, OUT, NAV, 142},
      {"US lateral g-r-g", {"BOYLAT", {4, 3, 4}}, US, OUT, NAV, 146},
      {"US special r-g and a third", {"BOYSPP", {3, 4, 1}}, US, OUT, NAV, 149},
      {"US cardinal in", {"BOYCAR", {2, 6}}, US, IN, NAV, 81},
      {"US cardinal out", {"BOYCAR", {2, 6}}, US, OUT, SNAV, 77},
      {"US isolated danger", {"BOYISD", {1}}, US, OUT, NAV, 147},
      // Beacons: the same index in and out.
      {"cardinal beacon W", {"BCNCAR", {6, 2, 6}}, INT, OUT, SNAV, 12},
      {"cardinal beacon N, shape 5, CATCAM 1, three colours", {"BCNCAR", {2, 6, 2}, PL_NO_VALUE, 1, PL_NO_VALUE,
                                                             PL_NO_VALUE, PL_NO_VALUE, 5}, INT, IN, NAV, 9},
      {"lateral beacon r-g", {"BCNLAT", {3, 4}}, INT, IN, NAV, 15},
      {"lateral beacon white", {"BCNLAT", {1}}, INT, OUT, SNAV, 4},
      {"US lateral beacon white", {"BCNLAT", {1}}, US, OUT, 0, NONE},
      {"US lateral beacon without colours", {"BCNLAT", {}}, US, OUT, SNAV, 4},
      {"US lateral beacon red, MARSYS 2, out", {"BCNLAT", {3}, PL_NO_VALUE, PL_NO_VALUE, 2}, US, OUT, NAV, 21},
      {"US lateral beacon green, no MARSYS", {"BCNLAT", {4}}, US, OUT, SNAV, 2},
      {"US safe-water beacon", {"BCNSAW", {3, 1}}, US, IN, NAV, 14},
      {"special beacon grey", {"BCNSPP", {7}}, INT, IN, NAV, 6},
      // Other classes.
      {"topmark cone up red, in", {"TOPMAR", {3}, PL_NO_VALUE, PL_NO_VALUE, PL_NO_VALUE, 1}, INT, IN, NAV, 176},
      {"topmark cone up, out", {"TOPMAR", {}, PL_NO_VALUE, PL_NO_VALUE, PL_NO_VALUE, 1}, INT, OUT, SNAV, 140},
      {"topmark cylinder green, out", {"TOPMAR", {4}, PL_NO_VALUE, PL_NO_VALUE, PL_NO_VALUE, 5}, INT, OUT, SNAV, 152},
      {"topmark shape 9", {"TOPMAR", {}, PL_NO_VALUE, PL_NO_VALUE, PL_NO_VALUE, 9}, INT, IN, 0, NONE},
      {"US topmark cone", {"TOPMAR", {}, PL_NO_VALUE, PL_NO_VALUE, PL_NO_VALUE, 1}, US, IN, 0, NONE},
      {"US topmark two spheres", {"TOPMAR", {}, PL_NO_VALUE, PL_NO_VALUE, PL_NO_VALUE, 4}, US, IN, NAV, 170},
      {"daymark shape 25", {"DAYMAR", {}, PL_NO_VALUE, PL_NO_VALUE, PL_NO_VALUE, 25}, INT, OUT, NAV, 155},
      {"light float out", {"LITFLT", {}}, INT, OUT, SNAV, 138},
      {"radar station 2", {"RADSTA", {}, PL_NO_VALUE, PL_NO_VALUE, PL_NO_VALUE, PL_NO_VALUE, 2}, INT, IN, NAV, 160},
      {"radar station, other", {"RADSTA", {}}, INT, IN, PTS, 10},
      {"radar line", {"RADLNE", {}}, INT, IN, 0, NONE},
      {"fog signal", {"FOGSIG", {}}, US, OUT, NAV, 156},
      {"any other class", {"PILPNT", {}}, INT, IN, PTS, 17},
  };
  for (const CASE& c : cases) {
    const MAPCONTEXT2 map = MapAt(c.range);
    const NAVAID_DATA d = Data(c.n);
    PL_PIVOT pivot{-5, -5};
    const U32 head = pl_ProcessNavaidBitmaps(&map, Type(c.n.cls), &d, &pivot, c.presentation);
    EXPECT_EQ((head >> 8) & 0xFF, c.icon) << c.name;
    EXPECT_EQ(head >> 16, 0x0101u) << c.name;
    if (c.icon != NONE) {
      EXPECT_EQ(head & 0xFF, c.table) << c.name;
      const PL_PIVOT own = plu_GetIconPivot(c.table, c.icon);
      EXPECT_EQ(pivot.x, own.x) << c.name;
      EXPECT_EQ(pivot.y, own.y) << c.name;
    }
  }
  // Without a map there is no range: table and icon 255.
  MAPCONTEXT2 none{};
  none.sMapHeader.iMapId = -1;
  const NAVAID_DATA d = Data({"BOYLAT", {3}, 2});
  PL_PIVOT pivot{};
  EXPECT_EQ(pl_ProcessNavaidBitmaps(&none, Type("BOYLAT"), &d, &pivot, INT) & 0xFFFF, 0xFFFFu);
}

TEST(LightIcons, ByPresentationHostCategoryAndRange) {
  struct CASE {
    const char* name;
    PL_PRESENTATION presentation;
    SINT host;
    U32 colour, category;
    double valnmr, range;
    SINT objectInfo;
    UCHAR table, icon;
  };
  constexpr SINT H = PL_HOSTED;
  constexpr U32 NOV = PL_NO_VALUE;
  const CASE cases[] = {
      {"INT red on a buoy, out", INT, H, 3, NOV, 0, OUT, 0, SLIT, 1},
      {"INT red on a buoy, in", INT, H, 3, NOV, 0, IN, 0, LIT, 2},
      {"INT white on a beacon, floodlight", INT, H, 1, 8, 0, OUT, 0, SLIT, 0},
      {"US red on a buoy", US, H, 3, NOV, 0, OUT, 0, LIT, 11},
      {"US yellow on a buoy", US, H, 6, NOV, 0, IN, 0, LIT, 13},
      {"US strip light", US, H, 3, 9, 0, IN, 0, LIT, 9},
      {"US spotlight", US, 0, 3, 11, 0, IN, 0, LIT, 0},
      {"US green alone, out", US, 0, 4, NOV, 0, OUT, 0, SLIT, 2},
      {"INT floodlight alone", INT, 0, 3, 8, 0, OUT, 0, LIT, 0},
      {"INT green alone, strong, in", INT, 0, 4, NOV, 20, IN, 0, SLIT, 15},
      {"INT green alone, strong, out", INT, 0, 4, NOV, 15, OUT, 0, SLIT, 7},
      {"INT yellow alone, weak, in", INT, 0, 6, NOV, 14.9, IN, 0, SLIT, 20},
      {"INT white alone, weak, out", INT, 0, 1, NOV, 3, OUT, 0, SLIT, 21},
      {"INT without colour, weak, out", INT, 0, NOV, NOV, 0, OUT, 0, SLIT, 21},
      {"object information: small at any range", INT, 0, 3, NOV, 0, IN, 1, SLIT, 22},
      {"another presentation", static_cast<PL_PRESENTATION>(3), 0, 3, NOV, 0, IN, 0, 0, NONE},
  };
  for (const CASE& c : cases) {
    const MAPCONTEXT2 map = MapAt(c.range);
    LIGHT_GROUPDATA g;
    pl_ClearLightGroupData(&g);
    LIGHT_DATA l = g.sLightData[0];
    l.ulColour[0] = c.colour;
    l.ulCatlit[0] = c.category;
    l.fValnmr = c.valnmr;
    PL_PIVOT pivot{};
    const U32 head = pl_ProcessLightBitmaps(&map, c.host, &l, &pivot, c.presentation, c.objectInfo);
    EXPECT_EQ((head >> 8) & 0xFF, c.icon) << c.name;
    if (c.icon != NONE) {
      EXPECT_EQ(head & 0xFF, c.table) << c.name;
    }
  }
}

// A member of the navaid layer without attribute data, as the chart hands it.
FEATURECONTEXT2 Member(const char* cls, bool bGroup) {
  FEATURECONTEXT2 f{};
  f.sFeatureRecordInfo.ucS57Type = Type(cls);
  f.sFeatureRecordInfo.bGroupFlag = bGroup ? TRUE : FALSE;
  return f;
}

TEST(NavaidGroups, ThirtyMembersAtMostAndNothingWrittenPastThem) {
  struct GUARDED {
    NAVAID_GROUPDATA navaids;
    U8 guardN[64];
    LIGHT_GROUPDATA lights;
    U8 guardL[64];
  };
  for (const char* cls : {"BOYLAT", "LIGHTS"}) {
    GUARDED g;
    std::memset(&g, 0xA5, sizeof g);
    pl_ClearNavaidGroupData(&g.navaids);
    pl_ClearLightGroupData(&g.lights);
    const MAPCONTEXT2 map = MapAt(IN);
    char text[PL_POINT_TEXT + 1] = {};
    ERRORCODE e = NV_OK;
    SINT n = 0;
    for (; n < 40 && e == NV_OK; ++n) {
      FEATURECONTEXT2 f = Member(cls, true);
      PL_ICON_HEAD head{};
      PL_PIVOT pivot{};
      e = pl_DrawNavaids(&map, &f, nullptr, &head, &pivot, 0, 0, 0.0, text, PL_TOGGLE_ON, INT, &g.navaids, &g.lights, 0);
    }
    EXPECT_EQ(e, PL_ERR_GROUP_FULL) << cls;
    EXPECT_EQ(n, PL_GROUP_MEMBERS + 1) << cls;
    const bool light = std::strcmp(cls, "LIGHTS") == 0;
    EXPECT_EQ(light ? g.lights.iIndex : g.navaids.iIndex, PL_GROUP_MEMBERS - 1) << cls;
    EXPECT_EQ(light ? g.navaids.iIndex : g.lights.iIndex, -1) << cls;
    for (U8 b : g.guardN) ASSERT_EQ(b, 0xA5) << cls;
    for (U8 b : g.guardL) ASSERT_EQ(b, 0xA5) << cls;
  }
  // A light after a buoy of its group stands on it; the group's last member
  // clears both records.
  NAVAID_GROUPDATA ng;
  LIGHT_GROUPDATA lg;
  pl_ClearNavaidGroupData(&ng);
  pl_ClearLightGroupData(&lg);
  const MAPCONTEXT2 map = MapAt(OUT);
  char text[PL_POINT_TEXT + 1] = {};
  struct STEP {
    const char* cls;
    bool bGroup;
    PL_PRESENTATION presentation;
    UCHAR table, icon;
  };
  const STEP steps[] = {
      {"LIGHTS", true, INT, SLIT, 21},   // alone: white, weak, out
      {"BOYLAT", true, INT, SNAV, 56},   // lateral, no colour
      {"LIGHTS", false, INT, SLIT, 0},   // now on the buoy: the structure icon
      {"LIGHTS", false, INT, SLIT, 21},  // the next group starts empty
      {"BOYCAR", true, US, SNAV, 77},    // a US cardinal hosts no light
      {"LIGHTS", false, US, SLIT, 0},
  };
  for (const STEP& s : steps) {
    FEATURECONTEXT2 f = Member(s.cls, s.bGroup);
    PL_ICON_HEAD head{};
    PL_PIVOT pivot{};
    ASSERT_EQ(pl_DrawNavaids(&map, &f, nullptr, &head, &pivot, 0, 0, 0.0, text, PL_TOGGLE_ON, s.presentation, &ng,
                             &lg, 0),
              NV_OK);
    EXPECT_EQ(head.table, s.table) << s.cls;
    EXPECT_EQ(head.icon, s.icon) << s.cls;
  }
  EXPECT_EQ(ng.iIndex, -1);
  EXPECT_EQ(lg.iIndex, -1);
}

// Light sectors about the centre of a 320 x 320 canvas.
constexpr SINT C = 160;

struct SECTOR_LIGHT {
  double s1, s2;
  U32 colour, litvis;
};

GrCanvas* Sectors(GrCanvas* canvas, const std::vector<SECTOR_LIGHT>& lights, double rotation = 0.0) {
  LIGHT_GROUPDATA g;
  pl_ClearLightGroupData(&g);
  for (const SECTOR_LIGHT& l : lights) {
    const SINT i = ++g.iIndex;
    g.sLightData[i].ulColour[0] = l.colour;
    g.sLightData[i].ulLitvis[0] = l.litvis;
    g.sSectorData[i] = SECTOR_DATA{l.s1, l.s2, TRUE};
  }
  EXPECT_EQ(pl_DrawLightSectors(&canvas->gc, C, C, rotation, &g), NV_OK);
  return canvas;
}

// The pixels within one pixel of the point at `radius` along `deg`
// (counter-clockwise from east), logical coordinates.
U16 Near(const GrCanvas& canvas, double deg, double radius, U16 want) {
  const double a = deg * M_PI / 180.0;
  const SINT x = C + static_cast<SINT>(std::lround(radius * std::cos(a)));
  const SINT y = C + static_cast<SINT>(std::lround(radius * std::sin(a)));
  for (SINT dy = -1; dy <= 1; ++dy)
    for (SINT dx = -1; dx <= 1; ++dx)
      if (canvas.dev(x + dx, 319 - (y + dy)) == want) return want;
  return canvas.dev(x, 319 - y);
}

TEST(LightSectors, CirclesArcsRadiiAndLimits) {
  const ChartGraphics graphics;  // the dash patterns
  // Limits 0 and 0: a full circle of radius 30, nothing further out.
  {
    GrCanvas canvas(320, 320);
    Sectors(&canvas, {{0, 0, 3, PL_NO_VALUE}});
    for (double deg = 0; deg < 360; deg += 15) {
      EXPECT_EQ(Near(canvas, deg, 30, 0x1009), 0x1009) << deg;
      EXPECT_EQ(Near(canvas, deg, 60, 0x1009), 0) << deg;
    }
  }
  // 90 to 180 and 100 to 120: the narrow one (green) at 90 pixels, the wide
  // one (red) at 60. A bearing of b degrees is drawn at -90 - b.
  {
    GrCanvas canvas(320, 320);
    Sectors(&canvas, {{90, 180, 3, PL_NO_VALUE}, {100, 120, 4, PL_NO_VALUE}});
    EXPECT_EQ(Near(canvas, -90 - 135, 60, 0x1009), 0x1009);  // wide, mid-sector
    EXPECT_EQ(Near(canvas, -90 - 110, 90, 0x100A), 0x100A);  // narrow
    EXPECT_NE(Near(canvas, -90 - 110, 60, 0x100A), 0x100A);
    EXPECT_NE(Near(canvas, -90 - 95, 90, 0x1009), 0x1009);
    // Nothing of the arcs outside their sectors.
    EXPECT_EQ(Near(canvas, -90 - 45, 60, 0x1009), 0);
    EXPECT_EQ(Near(canvas, -90 - 270, 90, 0x100A), 0);
    // The limits: dashed palette 8 beams from 5 to 145 pixels along them.
    // (The limit of 180 degrees points straight up the image.)
    int beam = 0;
    for (SINT r = 5; r <= 145; ++r) beam += canvas.dev(C, 319 - (C + r)) == 0x1008 ? 1 : 0;
    EXPECT_GT(beam, 60);
    EXPECT_LT(beam, 120);  // dashed: five of every eight pixels
    EXPECT_EQ(Near(canvas, -90 - 180, 150, 0x1008), 0);
  }
  // In the other order the first light sets 90 and the wide one stays there.
  {
    GrCanvas canvas(320, 320);
    Sectors(&canvas, {{100, 120, 4, PL_NO_VALUE}, {90, 180, 3, PL_NO_VALUE}});
    EXPECT_EQ(Near(canvas, -90 - 135, 90, 0x1009), 0x1009);
    EXPECT_NE(Near(canvas, -90 - 135, 60, 0x1009), 0x1009);
  }
  // A faint light: palette 8, one pixel, dashed; the others two pixels
  // wide, white and yellow in 11, other colours in 13.
  struct CASE {
    U32 colour, litvis;
    U16 pixel;
  };
  for (const CASE& c : {CASE{3, 3, 0x1008}, CASE{1, PL_NO_VALUE, 0x100B}, CASE{6, 1, 0x100B}, CASE{5, 1, 0x100D}}) {
    GrCanvas canvas(320, 320);
    Sectors(&canvas, {{-1, 40, c.colour, c.litvis}});  // an unknown limit: the circle
    int n = 0, other = 0;
    for (SINT row = 0; row < 320; ++row)
      for (SINT x = 0; x < 320; ++x) {
        const U16 v = canvas.dev(x, row);
        if (v == 0) continue;
        const double r = std::hypot(x - C, (319 - row) - C);
        (v == c.pixel && r > 27 && r < 33 ? n : other)++;
      }
    EXPECT_EQ(other, 0) << c.colour;
    // A one-pixel circle of radius 30 has about 170 pixels.
    if (c.litvis == 3) {
      EXPECT_GT(n, 20) << c.colour;
      EXPECT_LT(n, 100) << c.colour;
    } else {
      EXPECT_GT(n, 250) << c.colour;
    }
  }
  // The chart's rotation turns the sector with it.
  {
    GrCanvas canvas(320, 320);
    Sectors(&canvas, {{100, 120, 3, PL_NO_VALUE}}, M_PI / 2);
    EXPECT_EQ(Near(canvas, -90 - 110 + 90, 60, 0x1009), 0x1009);
  }
}

TEST(LightSectors, OnlyWithSectorsSwitchedOnAndTheGroupComplete) {
  struct CASE {
    PL_TOGGLE on;
    std::vector<ATTR> attrs;
    UCHAR icon;  // of the small-lights table
    bool bCircle;
  };
  const CASE cases[] = {
      {PL_TOGGLE_ON, {List("COLOUR", {3}), Number("SECTR1", 0), Number("SECTR2", 0)}, 12, true},
      {PL_TOGGLE_ON, {List("COLOUR", {3}), NotAvailable("SECTR1"), Number("SECTR2", 30)}, 12, true},
      {PL_TOGGLE_AUTO, {List("COLOUR", {3}), Number("SECTR1", 0), Number("SECTR2", 0)}, 18, false},
      {PL_TOGGLE_ON, {List("COLOUR", {3})}, 18, false},
  };
  for (const CASE& c : cases) {
    const ChartGraphics graphics;
    CC_LAYER l = Layer(88);
    l.features.push_back(Point(&l, "LIGHTS", 100, 100, c.attrs));
    PLT_CONSTDBASE db = Settings();
    db.LightSectorsOn = c.on;
    const RENDER r = Draw({l}, 200, 200, db);
    EXPECT_EQ(r.e, CH2_WARN_NO_MORE_LAYERS);
    // The icon sits on its pivot; the circle lies around it.
    const PL_PIVOT p = plu_GetIconPivot(SLIT, c.icon);
    EXPECT_NE(r.at(100 - p.x, 100 - p.y + 1), 0) << int{c.icon};
    int circle = 0;
    for (double deg = 0; deg < 360; deg += 10) {
      const SINT x = 100 + static_cast<SINT>(std::lround(30 * std::cos(deg * M_PI / 180)));
      const SINT y = 100 + static_cast<SINT>(std::lround(30 * std::sin(deg * M_PI / 180)));
      circle += (r.at(x, y) == Pal(9) || r.at(x + 1, y) == Pal(9) || r.at(x, y + 1) == Pal(9)) ? 1 : 0;
    }
    if (c.bCircle) {
      EXPECT_GE(circle, 30) << int{c.icon};
    } else {
      EXPECT_LE(circle, 6) << int{c.icon};  // the icon's own art only
    }
  }
}

}  // namespace
