// The demonstration chart. Distances are Mercator metres from the centre:
// x east, y north. The shore runs north-south about 700 m east of the
// centre with land beyond it, so the boat simulator's square course (1 km
// north and west of its start) stays in 5 to 15 m of water; the harbour
// basin opens into the shore south of the centre.
#include "cc_demo.h"

#include <cmath>
#include <functional>

#include "chartlib/nv_conv.h"

namespace {

// S-57 object types and layer codes of what the chart shows.
constexpr U8 S57_BOYLAT = 14, S57_COALNE = 29, S57_DEPARE = 41, S57_DEPCNT = 42, S57_HRBARE = 64, S57_LIGHTS = 71;
constexpr U8 S57_LNDARE = 74, S57_SLCONS = 131, S57_SOUNDG = 136, S57_WRECKS = 159;
constexpr U8 LAYER_DEPTH_LINE = 37, LAYER_DEPTH_AREA = 38, LAYER_LAND_LINE = 61, LAYER_LAND_AREA = 62;
constexpr U8 LAYER_NAVAIDS = 88, LAYER_PORT_AREA = 106, LAYER_SHORE_LINE = 137, LAYER_SOUNDINGS = 140;
constexpr U8 LAYER_WRECKS = 176;

// Zoom ranges (lowest level << 4 | highest): levels are log2 of the range
// in nautical miles plus 3.
constexpr U8 ZOOM_ALWAYS = 0x0F, ZOOM_CLOSE = 0x05, ZOOM_NEAR = 0x06, ZOOM_MIDDLE = 0x08, ZOOM_FAR = 0x09;

// Text ids of the titles and notes.
constexpr U16 TEXT_CHART = 9, TEXT_OVERVIEW = 10, TEXT_COAST = 11, TEXT_HARBOUR = 12, TEXT_NOTES = 13;

// The harbour basin, cut into the shore, and its entrance.
constexpr double BASIN_SOUTH = -700, BASIN_NORTH = -400, BASIN_DEPTH = 320;
constexpr double CHANNEL_Y = -550, CHANNEL_HALF_WIDTH = 60, PIER_LENGTH = 150;

// Depth bands: their edges' distance from the shore and depth in metres.
struct BAND_EDGE {
  double dDistance;
  double dDepth;
};
constexpr BAND_EDGE EDGES[] = {{0, 0}, {150, 2}, {400, 5}, {900, 10}, {1800, 20}};
constexpr size_t EDGE_COUNT = sizeof EDGES / sizeof EDGES[0];

double dShore(double y) { return 700.0 + 150.0 * std::sin(y / 900.0) + 60.0 * std::sin(y / 260.0 + 1.0); }
double dBasinWest() { return dShore(CHANNEL_Y) - 20.0; }

double dDepthAt(double dDistance) {
  for (size_t i = 1; i < EDGE_COUNT; ++i) {
    if (dDistance <= EDGES[i].dDistance) {
      const BAND_EDGE a = EDGES[i - 1], b = EDGES[i];
      return a.dDepth + (b.dDepth - a.dDepth) * (dDistance - a.dDistance) / (b.dDistance - a.dDistance);
    }
  }
  return std::min(35.0, EDGES[EDGE_COUNT - 1].dDepth + (dDistance - EDGES[EDGE_COUNT - 1].dDistance) * 0.005);
}

struct SCALE {
  double dHalfWest, dHalfEast, dHalfSouth, dHalfNorth;  // extent around the centre
  S32 s32Resolution;                                     // file units across each side
  double dStep;                                          // between line points
  double dSoundingGrid;
  U16 u16Code, u16Title, u16Usage;
  S32 s32RangeUpper, s32RangeLower;
};

constexpr SCALE SCALES[] = {
    {20000, 20000, 20000, 20000, 4096, 250, 1500, 1, TEXT_OVERVIEW, 1, 15, 6},
    {6000, 6000, 6000, 6000, 12000, 50, 300, 2, TEXT_COAST, 3, 8, 3},
    {1500, 2000, 2000, 1500, 35000, 20, 100, 3, TEXT_HARBOUR, 5, 5, 0},
};

struct MAKER {
  POINT c;  // the centre
  CC_MAP* pMap;
  const SCALE* pScale;

  S32 s32X(double dx) const { return static_cast<S32>(std::lround(c.x + dx)); }
  S32 s32Y(double dy) const { return static_cast<S32>(std::lround(c.y + dy)); }
  CC_XY xy(double dx, double dy) const { return CC_xyToFile(*pMap, s32X(dx), s32Y(dy)); }
  double dWest() const { return -pScale->dHalfWest; }
  double dEast() const { return pScale->dHalfEast; }
  double dSouth() const { return -pScale->dHalfSouth; }
  double dNorth() const { return pScale->dHalfNorth; }
  bool bInside(double dx, double dy) const { return dx >= dWest() && dx <= dEast() && dy >= dSouth() && dy <= dNorth(); }

  // Points of x(y) from south to north across the map.
  std::vector<std::pair<double, double>> vCurve(const std::function<double(double)>& x) const {
    std::vector<std::pair<double, double>> v;
    for (double y = dSouth();; y += pScale->dStep) {
      if (y > dNorth()) y = dNorth();
      v.emplace_back(std::clamp(x(y), dWest(), dEast()), y);
      if (y >= dNorth()) break;
    }
    return v;
  }

  // A polyline in blocks of at most 100 points, consecutive blocks sharing their joint.
  CC_VECTOR vLine(const std::vector<std::pair<double, double>>& pts) const {
    CC_VECTOR v;
    for (size_t i = 0; i + 1 < pts.size(); i += 99) {
      CC_COORDS block;
      for (size_t k = i; k < pts.size() && k <= i + 99; ++k) block.points.push_back(xy(pts[k].first, pts[k].second));
      v.push_back(block);
    }
    return v;
  }

  // A closed ring as one block.
  CC_VECTOR vRing(std::vector<std::pair<double, double>> pts) const {
    pts.push_back(pts.front());
    CC_COORDS block;
    for (const auto& p : pts) block.points.push_back(xy(p.first, p.second));
    return CC_VECTOR{block};
  }
};

// The shore with the harbour basin cut into it, south to north.
std::vector<std::pair<double, double>> vShoreWithBasin(const MAKER& m) {
  std::vector<std::pair<double, double>> v;
  const double dWest = dBasinWest(), dEast = dWest + BASIN_DEPTH;
  bool bBasin = false;
  for (const auto& p : m.vCurve(dShore)) {
    if (!bBasin && p.second > BASIN_SOUTH && m.bInside(dWest, BASIN_SOUTH)) {
      bBasin = true;
      v.emplace_back(dWest, BASIN_SOUTH);
      v.emplace_back(std::min(dEast, m.dEast()), BASIN_SOUTH);
      v.emplace_back(std::min(dEast, m.dEast()), BASIN_NORTH);
      v.emplace_back(dWest, BASIN_NORTH);
    }
    if (bBasin && p.second < BASIN_NORTH) continue;
    v.push_back(p);
  }
  return v;
}

CC_LAYER sLayer(U8 u8Code, S32 s32Lower = 0x7FFFFFFE, S32 s32Upper = 0x7FFFFFFE) {
  CC_LAYER l;
  l.u8Code = u8Code;
  l.s32Lower = s32Lower;
  l.s32Upper = s32Upper;
  return l;
}

void vLand(const MAKER& m, std::vector<CC_LAYER>* pLayers) {
  const auto shore = vShoreWithBasin(m);
  CC_LAYER land = sLayer(LAYER_LAND_AREA);
  CC_FEATURE area;
  area.u8Type = 24;
  area.u8S57Type = S57_LNDARE;
  area.u8Zoom = ZOOM_ALWAYS;
  auto ring = shore;
  ring.emplace_back(m.dEast(), m.dNorth());
  ring.emplace_back(m.dEast(), m.dSouth());
  area.boundary = m.vRing(ring);
  land.features.push_back(area);
  pLayers->push_back(land);

  CC_LAYER coast = sLayer(LAYER_LAND_LINE);
  CC_FEATURE line;
  line.u8Type = 32;
  line.u8S57Type = S57_COALNE;
  line.u8Zoom = ZOOM_ALWAYS;
  line.boundary = m.vLine(shore);
  coast.features.push_back(line);
  pLayers->push_back(coast);
}

void vDepths(const MAKER& m, std::vector<CC_LAYER>* pLayers) {
  // One depth-area layer per band, with the band's limits in tenths of metres.
  for (size_t i = 0; i < EDGE_COUNT; ++i) {
    const bool bLast = i + 1 == EDGE_COUNT;
    const double dNear = EDGES[i].dDistance, dFar = bLast ? 1e9 : EDGES[i + 1].dDistance;
    CC_LAYER layer = sLayer(LAYER_DEPTH_AREA, static_cast<S32>(EDGES[i].dDepth * 10),
                            bLast ? 0x7FFFFFFE : static_cast<S32>(EDGES[i + 1].dDepth * 10));
    CC_FEATURE group;
    group.u8Type = 26;
    group.u8S57Type = S57_DEPARE;
    group.u8Zoom = ZOOM_ALWAYS;
    auto ring = m.vCurve([dNear](double y) { return dShore(y) - dNear; });
    const auto west = m.vCurve([dFar](double y) { return dShore(y) - dFar; });
    ring.insert(ring.end(), west.rbegin(), west.rend());
    CC_MEMBER band;
    band.boundary = m.vRing(ring);
    group.members.push_back(band);
    // The basin is dredged to the depth of the second band.
    const double dBasin = dBasinWest();
    if (i == 1 && m.bInside(dBasin, BASIN_SOUTH)) {
      CC_MEMBER basin;
      basin.boundary = m.vRing({{dBasin, BASIN_SOUTH},
                                {std::min(dBasin + BASIN_DEPTH, m.dEast()), BASIN_SOUTH},
                                {std::min(dBasin + BASIN_DEPTH, m.dEast()), BASIN_NORTH},
                                {dBasin, BASIN_NORTH}});
      group.members.push_back(basin);
    }
    layer.features.push_back(group);
    pLayers->push_back(layer);
  }
  // A contour layer per band edge in the water, its depth as both limits;
  // the contour in pieces of about 2 km.
  for (size_t i = 1; i < EDGE_COUNT; ++i) {
    const S32 s32Depth = static_cast<S32>(EDGES[i].dDepth * 10);
    CC_LAYER layer = sLayer(LAYER_DEPTH_LINE, s32Depth, s32Depth);
    CC_FEATURE group;
    group.u8Type = 34;
    group.u8S57Type = S57_DEPCNT;
    group.u8Zoom = i < 3 ? ZOOM_MIDDLE : ZOOM_FAR;
    const double d = EDGES[i].dDistance;
    const auto curve = m.vCurve([d](double y) { return dShore(y) - d; });
    const size_t nPiece = std::max<size_t>(2, static_cast<size_t>(2000 / m.pScale->dStep));
    for (size_t k = 0; k + 1 < curve.size(); k += nPiece - 1) {
      const auto first = curve.begin() + static_cast<std::ptrdiff_t>(k);
      const auto last = curve.begin() + static_cast<std::ptrdiff_t>(std::min(curve.size(), k + nPiece));
      CC_MEMBER piece;
      piece.boundary = m.vLine({first, last});
      group.members.push_back(piece);
    }
    layer.features.push_back(group);
    pLayers->push_back(layer);
  }
}

// Soundings on a grid in the water, in four spatial-index groups (one per
// quadrant of the map) each holding one sounding group.
void vSoundings(const MAKER& m, std::vector<CC_LAYER>* pLayers) {
  CC_LAYER layer = sLayer(LAYER_SOUNDINGS);
  const double dGrid = m.pScale->dSoundingGrid;
  for (int q = 0; q < 4; ++q) {
    const double dW = q % 2 == 0 ? m.dWest() : 0.0, dE = q % 2 == 0 ? 0.0 : m.dEast();
    const double dS = q < 2 ? m.dSouth() : 0.0, dN = q < 2 ? 0.0 : m.dNorth();
    CC_FEATURE group;
    group.u8Type = 45;
    group.u8S57Type = S57_SOUNDG;
    group.u8Zoom = ZOOM_CLOSE;
    for (double y = std::ceil(dS / dGrid) * dGrid; y < dN; y += dGrid) {
      for (double x = std::ceil(dW / dGrid) * dGrid; x < dE; x += dGrid) {
        const double dDistance = dShore(y) - x;
        if (dDistance < 30.0) continue;
        // A little unevenness, the same wherever the chart is made.
        const double dDepth = dDepthAt(dDistance) + 0.3 * std::sin(x * 0.013) * std::cos(y * 0.017);
        CC_MEMBER s;
        s.x = m.s32X(x);
        s.y = m.s32Y(y);
        s.u16Value = CC_u16ValueWord(std::round(dDepth * 10.0) / 10.0);
        group.members.push_back(s);
      }
    }
    if (group.members.empty()) continue;
    CC_FEATURE box;
    box.u8Type = 19;
    box.bFullBox = true;
    box.box32 = CC_BOX32{m.s32X(dW), m.s32Y(dS), m.s32X(dE), m.s32Y(dN)};
    box.children.push_back(group);
    layer.features.push_back(box);
  }
  // A shoal patch, charted as one sounding.
  const double dShoalX = -300.0, dShoalY = 1500.0;
  if (m.bInside(dShoalX, dShoalY)) {
    CC_FEATURE shoal;
    shoal.u8Type = 44;
    shoal.u8S57Type = S57_SOUNDG;
    shoal.u8Zoom = ZOOM_NEAR;
    shoal.x = m.s32X(dShoalX);
    shoal.y = m.s32Y(dShoalY);
    shoal.u16Value = CC_u16ValueWord(1.8);
    layer.features.push_back(shoal);
  }
  pLayers->push_back(layer);
}

void vWreck(const MAKER& m, std::vector<CC_LAYER>* pLayers) {
  const double dX = -1500.0, dY = 2500.0;
  if (!m.bInside(dX, dY)) return;
  CC_LAYER layer = sLayer(LAYER_WRECKS);
  CC_FEATURE wreck;
  wreck.u8Type = 40;
  wreck.u8S57Type = S57_WRECKS;
  wreck.u8Zoom = ZOOM_MIDDLE;
  wreck.x = m.s32X(dX);
  wreck.y = m.s32Y(dY);
  layer.features.push_back(wreck);
  pLayers->push_back(layer);
}

// The harbour's layers, inside a spatial-index group around the harbour.
void vHarbour(const MAKER& m, std::vector<CC_LAYER>* pLayers) {
  const double dWest = dBasinWest(), dEast = dWest + BASIN_DEPTH;
  const double dMouth = dWest - PIER_LENGTH;
  if (!m.bInside(dMouth - 800, BASIN_SOUTH) || !m.bInside(dWest, BASIN_NORTH)) return;
  CC_LAYER group;
  group.u8Type = 19;
  group.box = CC_BOX32{m.s32X(dMouth - 900), m.s32Y(BASIN_SOUTH - 100), m.s32X(std::min(dEast, m.dEast())),
                       m.s32Y(BASIN_NORTH + 100)};

  CC_LAYER port = sLayer(LAYER_PORT_AREA);
  CC_FEATURE area;
  area.u8Type = 24;
  area.u8S57Type = S57_HRBARE;
  area.u8Zoom = ZOOM_MIDDLE;
  area.boundary = m.vRing({{dMouth - 50, BASIN_SOUTH - 50},
                           {std::min(dEast, m.dEast()), BASIN_SOUTH - 50},
                           {std::min(dEast, m.dEast()), BASIN_NORTH + 50},
                           {dMouth - 50, BASIN_NORTH + 50}});
  port.features.push_back(area);
  group.children.push_back(port);

  // The piers run from the land along the basin's sides out into the water.
  CC_LAYER piers = sLayer(LAYER_SHORE_LINE);
  CC_FEATURE lines;
  lines.u8Type = 33;
  lines.u8S57Type = S57_SLCONS;
  for (double y : {BASIN_NORTH + 10.0, BASIN_SOUTH - 10.0}) {
    CC_MEMBER pier;
    pier.u8Zoom = ZOOM_CLOSE;
    pier.boundary = m.vLine({{dWest + 60, y}, {dMouth, y}});
    lines.members.push_back(pier);
  }
  piers.features.push_back(lines);
  group.children.push_back(piers);

  // Lateral buoys up the channel, red to the south (right when returning),
  // green to the north, and a light on each pier head.
  CC_LAYER navaids = sLayer(LAYER_NAVAIDS);
  CC_FEATURE buoys;
  buoys.u8Type = 42;
  buoys.u8S57Type = S57_BOYLAT;
  buoys.u8Zoom = ZOOM_NEAR;
  for (int i = 1; i <= 4; ++i) {
    for (double y : {CHANNEL_Y - CHANNEL_HALF_WIDTH, CHANNEL_Y + CHANNEL_HALF_WIDTH}) {
      CC_MEMBER b;
      b.x = m.s32X(dMouth - 200.0 * i);
      b.y = m.s32Y(y);
      buoys.members.push_back(b);
    }
  }
  navaids.features.push_back(buoys);
  CC_FEATURE lights;
  lights.u8Type = 41;
  lights.u8Zoom = ZOOM_MIDDLE;
  for (double y : {BASIN_NORTH + 10.0, BASIN_SOUTH - 10.0}) {
    CC_MEMBER l;
    l.u8S57Type = S57_LIGHTS;
    l.x = m.s32X(dMouth);
    l.y = m.s32Y(y);
    lights.members.push_back(l);
  }
  navaids.features.push_back(lights);
  group.children.push_back(navaids);
  pLayers->push_back(group);
}

CC_LANGUAGE sLanguage(char c0, char c1, std::vector<CC_TEXT> texts) {
  CC_LANGUAGE l;
  l.acCode[0] = c0;
  l.acCode[1] = c1;
  l.texts = std::move(texts);
  return l;
}

}  // namespace

bool CC_bDemoChart(const POSITION& centre, CC_CHART* pChart) {
  POINT c{0, 0};
  if (nv_DegrToMeter(&centre, &c) != NV_OK) return false;
  constexpr S32 MARGIN = 21000;  // the overview's half side and a little more
  if (c.y < -NV_MAX_Y + MARGIN || c.y > NV_MAX_Y - MARGIN || c.x < -NV_MAX_X + MARGIN || c.x > NV_MAX_X - MARGIN)
    return false;
  *pChart = CC_CHART{};
  for (const SCALE& s : SCALES) {
    CC_MAP map;
    map.u16Code = s.u16Code;
    map.u16Title = s.u16Title;
    map.u16Notes = TEXT_NOTES;
    map.u16Usage = s.u16Usage;
    map.s32RangeUpper = s.s32RangeUpper;
    map.s32RangeLower = s.s32RangeLower;
    map.left = static_cast<S32>(c.x - s.dHalfWest);
    map.right = static_cast<S32>(c.x + s.dHalfEast);
    map.bottom = static_cast<S32>(c.y - s.dHalfSouth);
    map.top = static_cast<S32>(c.y + s.dHalfNorth);
    map.s32ResolutionX = map.s32ResolutionY = s.s32Resolution;
    const MAKER m{c, &map, &s};
    // Depth areas first: their limits make the map's depth list.
    vDepths(m, &map.layers);
    vLand(m, &map.layers);
    vSoundings(m, &map.layers);
    vWreck(m, &map.layers);
    vHarbour(m, &map.layers);
    pChart->maps.push_back(std::move(map));
  }
  auto text = [](U16 id, const char* pc) { return CC_TEXT{id, pc}; };
  pChart->languages.push_back(sLanguage('e', 'n', {text(TEXT_CHART, "Demonstration chart"), text(TEXT_OVERVIEW, "Overview"),
                                                   text(TEXT_COAST, "Coast"), text(TEXT_HARBOUR, "Harbour"),
                                                   text(TEXT_NOTES, "Not for navigation")}));
  pChart->languages.push_back(sLanguage('d', 'e', {text(TEXT_CHART, "Demonstrationskarte"),
                                                   text(TEXT_OVERVIEW, "Uebersicht"), text(TEXT_COAST, "Kueste"),
                                                   text(TEXT_HARBOUR, "Hafen"),
                                                   text(TEXT_NOTES, "Nicht zur Navigation")}));
  pChart->languages.push_back(sLanguage('f', 'r', {text(TEXT_CHART, "Carte de demonstration"),
                                                   text(TEXT_OVERVIEW, "Vue d'ensemble"), text(TEXT_COAST, "Cote"),
                                                   text(TEXT_HARBOUR, "Port"),
                                                   text(TEXT_NOTES, "Ne pas utiliser pour naviguer")}));
  return true;
}

CC_AERIAL_INDEX CC_sDemoAerialIndex(const CC_CHART& chart) {
  CC_AERIAL_INDEX index;
  for (size_t m = 0; m < chart.maps.size(); ++m) {
    const CC_MAP& map = chart.maps[m];
    CC_PHOTO_ITEM group;
    group.bGroup = true;
    group.box = CC_BOX32{map.left, map.bottom, map.right, map.top};
    const S32 w = static_cast<S32>((static_cast<S64>(map.right) - map.left) / 2);
    const S32 h = static_cast<S32>((static_cast<S64>(map.top) - map.bottom) / 2);
    for (int n = 0; n < 4; ++n) {
      CC_PHOTO_ITEM it;
      it.photo.left = map.left + (n % 2) * w;
      it.photo.bottom = map.bottom + (n / 2) * h;
      it.photo.right = it.photo.left + w;
      it.photo.top = it.photo.bottom + h;
      it.photo.u32ResolutionX = 1024;
      it.photo.u32ResolutionY = 1024;
      it.photo.sPath = "M" + std::to_string(m) + "P" + std::to_string(n) + ".JPG";
      group.children.push_back(it);
    }
    index.items.push_back(group);
  }
  return index;
}
