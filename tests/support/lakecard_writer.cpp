// Lake-chart card writer. Records are encoded byte by byte, little-endian.
#include "lakecard_writer.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <lzo/lzo1x.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <map>
#include <set>

namespace lakecard {

namespace {

constexpr S32 NO_OFFSET = -1;
constexpr S32 UNUSED_KEY = 0x7FFFFFFF;
constexpr S32 METRIC_TAG = 0x7F73E4C3;
const U8 LAND_QUAD[4] = {90, 170, 120, 0};

void vPut32(std::vector<U8>* p, S32 s32) {
  const U32 u = static_cast<U32>(s32);
  for (int i = 0; i < 4; ++i) p->push_back(static_cast<U8>(u >> (8 * i)));
}
void vPut16(std::vector<U8>* p, U16 u16) {
  p->push_back(static_cast<U8>(u16));
  p->push_back(static_cast<U8>(u16 >> 8));
}
void vPutText(std::vector<U8>* p, const std::string& s, size_t n) {
  for (size_t i = 0; i < n; ++i) p->push_back(static_cast<U8>(i < s.size() ? s[i] : 0));
}
void vPutDouble(std::vector<U8>* p, double d) {
  U64 u;
  memcpy(&u, &d, sizeof u);
  for (int i = 0; i < 8; ++i) p->push_back(static_cast<U8>(u >> (8 * i)));
}

S32 s32Bands(const BASIN& b) { return std::max(1, static_cast<S32>(std::ceil(b.dMaxDepth / b.s32Step))); }

// Depth band of a depth, or -1 on land.
S32 s32Band(const BASIN& b, double dDepth) {
  if (dDepth < 0) return -1;
  return std::min(static_cast<S32>(dDepth / b.s32Step), s32Bands(b) - 1);
}

U8 u8PixelAt(const BASIN& b, double e, double n, double dStep) {
  const S32 k = s32Band(b, dDepthAt(b, e, n));
  if (k < 0) return LAND;
  // A pixel whose east or north neighbour lies in another band carries the
  // contour line between them; next to land, the shore line (depth 0).
  const S32 kEast = s32Band(b, dDepthAt(b, e + dStep, n));
  const S32 kNorth = s32Band(b, dDepthAt(b, e, n + dStep));
  if (kEast < 0 || kNorth < 0) return 1;  // symbol 0: contour at depth 0
  if (kEast != k || kNorth != k) return static_cast<U8>(1 + 2 * std::max({k, kEast, kNorth}));
  return static_cast<U8>(1 + 2 * k + 1);
}

std::string sDir(const std::string& sPath) {
  const size_t n = sPath.find_last_of('/');
  return n == std::string::npos ? std::string() : sPath.substr(0, n);
}

bool bMakeDirs(const std::string& sPath) {
  if (sPath.empty()) return true;
  struct stat st;
  if (stat(sPath.c_str(), &st) == 0) return S_ISDIR(st.st_mode);
  if (!bMakeDirs(sDir(sPath))) return false;
  return mkdir(sPath.c_str(), 0755) == 0 || errno == EEXIST;
}

std::vector<U8> SetupFile(const CARD& c) {
  std::vector<U8> v;
  vPut32(&v, c.s32Zone);
  vPut32(&v, c.s32MaxDepthLayer);
  v.push_back(static_cast<U8>(c.sPrefix.size() > 0 ? c.sPrefix[0] : 0));
  v.push_back(static_cast<U8>(c.sPrefix.size() > 1 ? c.sPrefix[1] : 0));
  v.push_back(c.u8LastSubFile);
  v.push_back(0);
  for (size_t i = 0; i < 12; ++i) v.push_back(static_cast<U8>(i < c.sName.size() ? c.sName[i] : 0));
  if (c.s32SetupSize == 28) vPut32(&v, c.s32Hemisphere);
  if (c.s32SetupSize >= 29) {
    v.push_back(0);
    vPut32(&v, c.s32Hemisphere);
  }
  v.resize(static_cast<size_t>(std::max(c.s32SetupSize, 24)), 0);
  return v;
}

S32 s32CellMetres(const CARD& c, const GRID& g) {
  return static_cast<S32>(std::lround(c.s32TilePixels * g.dResolution));
}

std::vector<U8> GridFile(const CARD& c) {
  std::vector<U8> v;
  vPut32(&v, static_cast<S32>(c.grids.size()));
  for (const GRID& g : c.grids) {
    const S32 s32Cell = s32CellMetres(c, g);
    vPut32(&v, g.s32Id);
    vPut32(&v, c.s32OriginE);
    vPut32(&v, c.s32OriginN);
    vPut32(&v, c.s32OriginE + g.s32Cols * s32Cell);
    vPut32(&v, c.s32OriginN + g.s32Rows * s32Cell);
    vPut32(&v, s32Cell);
    vPut32(&v, s32Cell);
    vPut32(&v, g.s32Cols);
    vPut32(&v, g.s32Rows);
    vPutDouble(&v, g.dResolution);
  }
  vPut32(&v, c.bMetric ? METRIC_TAG : 0);
  vPut32(&v, 0);
  return v;
}

// Columns [first, end) of sub-file i.
std::pair<S32, S32> SubFileColumns(const GRID& g, S32 i) {
  const S32 n = std::max(1, g.s32SubFiles);
  return {i * g.s32Cols / n, (i + 1) * g.s32Cols / n};
}

}  // namespace

CARD DefaultCard(const std::string& sFolder, S32 s32TilePixels) {
  CARD c;
  c.sFolder = sFolder;
  c.s32TilePixels = s32TilePixels;
  const double dScale = 256.0 / s32TilePixels;  // keeps the lake's size for any tile side
  c.grids = {GRID{1, 8.0 * dScale, 2, 2, 1}, GRID{2, 4.0 * dScale, 4, 3, 2}, GRID{3, 2.0 * dScale, 8, 6, 3}};
  c.basin = BASIN{c.s32OriginE + 2048.0, c.s32OriginN + 1536.0, 1900.0, 1400.0};
  const double e = c.basin.dCentreE, n = c.basin.dCentreN;
  c.points = {
      POINT_OBJECT{1, 12, 0, e - 1200, n + 300, ""},
      POINT_OBJECT{100, 7, 2, e + 500, n - 200, ""},
      POINT_OBJECT{2, 30, 1, e - 300, n + 800, "North Bay"},
      POINT_OBJECT{3, 9, 0, e + 900, n + 400, "Fuel Dock"},
  };
  c.gridObjects = {POINT_OBJECT{4, -5001, 0, e - 1700, n - 1300, "35"}};
  c.names = {
      NAME{5000, 1, c.s32OriginE + 150.0, c.s32OriginN + 120.0, "", "Harbor Town"},
      NAME{900, 2, e, n, "07", "Test Lake"},
      NAME{300, 2, e + 600, n + 600, "03", "Shoal Cove"},
  };
  c.texts = {LONG_TEXT{100, "Rock pile, 2 ft at low water"}};
  c.symbolNames = {SYMBOL_NAME{7, "Buoy"}, SYMBOL_NAME{12, "Boat Ramp"}, SYMBOL_NAME{30, "Chart Text"}};
  c.contourLabels = BasinContourLabels(c.basin);
  c.fontSizes = {14, 16, 18};
  c.lakes = {
      LAKE_ENTRY{"TEST LAKE", "Itasca", 44.98, -93.55, 3800, 2800, 2630, "QM-2"},
      LAKE_ENTRY{"SHOAL COVE", "Itasca", 45.0, -93.53, 1200, 800, 0, "STD"},
  };
  return c;
}

CARD BasinCard(const std::string& sFolder, double dCentreE, double dCentreN, double dRadius, S32 s32Cols,
               S32 s32Rows) {
  CARD c = DefaultCard(sFolder, 256);
  // An overview grid first, as cards have; the fine grid is the depth layer.
  c.grids = {GRID{4, 4.0, 1, 1, 1}, GRID{5, 0.5, s32Cols, s32Rows, 1}};
  c.bSkipLand = false;
  c.basin = BASIN{c.s32OriginE + dCentreE, c.s32OriginN + dCentreN, dRadius, dRadius};
  // The shoal's top at the depth the bowl has there: no shoal.
  c.basin.dShoalTop = c.basin.dMaxDepth * (1.0 - 0.35 * 0.35 - 0.1 * 0.1);
  c.contourLabels.clear();
  c.nContourTextGrid = 9;
  c.nObjectGrid = 0;
  return c;
}

double dContourRadius(const BASIN& b, double dDepth) { return b.dRadiusE * std::sqrt(1.0 - dDepth / b.dMaxDepth); }

double dDepthAt(const BASIN& b, double e, double n) {
  const double dx = (e - b.dCentreE) / b.dRadiusE;
  const double dy = (n - b.dCentreN) / b.dRadiusN;
  double d = b.dMaxDepth * (1.0 - dx * dx - dy * dy);
  // The shoal: a bump east of the centre whose top lies dShoalTop deep.
  const double dShoalE = b.dCentreE + 0.35 * b.dRadiusE, dShoalN = b.dCentreN + 0.1 * b.dRadiusN;
  const double sx = (dShoalE - b.dCentreE) / b.dRadiusE, sy = (dShoalN - b.dCentreN) / b.dRadiusN;
  const double dAtShoal = b.dMaxDepth * (1.0 - sx * sx - sy * sy);
  const double r2 = ((e - dShoalE) * (e - dShoalE) + (n - dShoalN) * (n - dShoalN)) / (300.0 * 300.0);
  if (d >= 0 && r2 < 40.0) d -= (dAtShoal - b.dShoalTop) * std::exp(-r2);
  return d;
}

std::vector<U8> TilePalette(const CARD& c) {
  std::vector<U8> v(PALETTE_BYTES, 0);
  memcpy(v.data(), LAND_QUAD, 4);
  const S32 s32Symbols = 2 * s32Bands(c.basin) + 1;
  for (S32 s = 0; s < s32Symbols && 1 + s < 256; ++s) {
    const U32 u = static_cast<U32>(s + 32768);
    U8* q = &v[4 * (1 + s)];
    q[0] = c.u8Marker;
    q[1] = static_cast<U8>(u >> 8);
    q[2] = static_cast<U8>(u);
    q[3] = 0;
  }
  return v;
}

std::vector<U8> BmpImage(S32 w, S32 h, const std::vector<U8>& pixels, const std::vector<U8>& quads) {
  std::vector<U8> v;
  v.push_back('B');
  v.push_back('M');
  vPut32(&v, PIXEL_OFFSET + w * h);
  vPut32(&v, 0);
  vPut32(&v, PIXEL_OFFSET);
  vPut32(&v, 40);
  vPut32(&v, w);
  vPut32(&v, h);
  vPut16(&v, 1);
  vPut16(&v, 8);
  vPut32(&v, 0);
  vPut32(&v, w * h);
  vPut32(&v, 2835);
  vPut32(&v, 2835);
  vPut32(&v, 256);
  vPut32(&v, 0);
  std::vector<U8> q = quads;
  q.resize(PALETTE_BYTES, 0);
  v.insert(v.end(), q.begin(), q.end());
  v.insert(v.end(), pixels.begin(), pixels.end());
  return v;
}

std::vector<U8> TileImage(const CARD& c, size_t nGrid, S32 s32Cell) {
  const GRID& g = c.grids.at(nGrid);
  const S32 s32Side = c.s32TilePixels;
  const S32 s32Col = s32Cell % g.s32Cols, s32Row = s32Cell / g.s32Cols;
  const double dCell = s32CellMetres(c, g);
  const double dE0 = c.s32OriginE + s32Col * dCell, dN0 = c.s32OriginN + s32Row * dCell;
  std::vector<U8> pixels(static_cast<size_t>(s32Side) * s32Side);
  bool bWater = false;
  for (S32 y = 0; y < s32Side; ++y) {
    for (S32 x = 0; x < s32Side; ++x) {
      const U8 u8 = u8PixelAt(c.basin, dE0 + (x + 0.5) * g.dResolution, dN0 + (y + 0.5) * g.dResolution, g.dResolution);
      pixels[static_cast<size_t>(y) * s32Side + x] = u8;
      bWater = bWater || u8 != LAND;
    }
  }
  if (!bWater && c.bSkipLand) return {};
  return BmpImage(s32Side, s32Side, pixels, TilePalette(c));
}

std::vector<U8> RunLength(const std::vector<U8>& bytes) {
  std::vector<U8> v;
  size_t i = 0;
  const size_t n = bytes.size();
  auto nRunAt = [&](size_t k) {
    size_t r = 1;
    while (k + r < n && bytes[k + r] == bytes[k] && r < 128) ++r;
    return r;
  };
  while (i < n) {
    const size_t nRun = nRunAt(i);
    if (nRun >= 3) {
      v.push_back(static_cast<U8>(-static_cast<int>(nRun)));
      v.push_back(bytes[i]);
      i += nRun;
      continue;
    }
    size_t nLit = 0;
    while (i + nLit < n && nLit < 127 && nRunAt(i + nLit) < 3) ++nLit;
    v.push_back(static_cast<U8>(nLit));
    v.insert(v.end(), bytes.begin() + static_cast<long>(i), bytes.begin() + static_cast<long>(i + nLit));
    i += nLit;
  }
  return v;
}

std::vector<U8> Lzo(const std::vector<U8>& bytes) {
  static const bool s_bInit = lzo_init() == LZO_E_OK;
  if (!s_bInit) return {};
  std::vector<U8> out(bytes.size() + bytes.size() / 16 + 64 + 3);
  std::vector<U8> work(LZO1X_1_MEM_COMPRESS);
  lzo_uint uOut = 0;
  if (lzo1x_1_compress(bytes.data(), bytes.size(), out.data(), &uOut, work.data()) != LZO_E_OK) return {};
  out.resize(uOut);
  return out;
}

std::vector<U8> EncodeTile(const std::vector<U8>& image) { return Lzo(RunLength(image)); }

namespace {

// Runs of records behind a multi-level index, as tile and object files share
// them; the levels and the root's offset.
struct BODY {
  std::vector<U8> bytes;
  S32 s32Levels = 0;
  S32 s32Root = 0;
};

BODY IndexedBody(const std::vector<RECORD>& records, S32 s32Entries, S32 s32RunLength) {
  BODY b;
  std::vector<U8>& v = b.bytes;
  // Runs of records, each ended by a negative length.
  std::vector<std::pair<S32, S32>> level;  // (first cell, offset)
  for (size_t i = 0; i < records.size(); i += static_cast<size_t>(s32RunLength)) {
    level.emplace_back(records[i].s32Cell, static_cast<S32>(v.size()));
    for (size_t k = i; k < std::min(records.size(), i + static_cast<size_t>(s32RunLength)); ++k) {
      vPut32(&v, records[k].s32Cell);
      vPut32(&v, static_cast<S32>(records[k].data.size()));
      v.insert(v.end(), records[k].data.begin(), records[k].data.end());
    }
    vPut32(&v, -1);
    vPut32(&v, -1);
  }
  // Index levels up to a single root block.
  do {
    std::vector<std::pair<S32, S32>> next;
    size_t i = 0;
    do {
      next.emplace_back(i < level.size() ? level[i].first : UNUSED_KEY, static_cast<S32>(v.size()));
      for (S32 k = 0; k < s32Entries; ++k, ++i) {
        vPut32(&v, i < level.size() ? level[i].first : UNUSED_KEY);
        vPut32(&v, i < level.size() ? level[i].second : NO_OFFSET);
      }
    } while (i < level.size());
    ++b.s32Levels;
    level = std::move(next);
  } while (level.size() > 1);
  b.s32Root = level[0].second;
  return b;
}

}  // namespace

std::vector<U8> TileFile(const std::vector<RECORD>& records, S32 s32Width, S32 s32Height, S32 s32Entries,
                         S32 s32RunLength) {
  BODY b = IndexedBody(records, s32Entries, s32RunLength);
  vPut32(&b.bytes, s32Width);
  vPut32(&b.bytes, s32Height);
  vPut32(&b.bytes, s32Entries - 1);
  vPut32(&b.bytes, b.s32Levels);
  vPut32(&b.bytes, b.s32Root);
  vPut32(&b.bytes, 0);
  return b.bytes;
}

std::vector<U8> ObjectFile(const std::vector<RECORD>& records, S32 s32GridId, S32 s32Entries, S32 s32RunLength) {
  BODY b = IndexedBody(records, s32Entries, s32RunLength);
  vPut32(&b.bytes, s32GridId);
  vPut32(&b.bytes, s32Entries - 1);
  vPut32(&b.bytes, b.s32Levels);
  vPut32(&b.bytes, b.s32Root);
  vPut32(&b.bytes, 0);
  return b.bytes;
}

std::vector<U8> PointRecord(const POINT_OBJECT& o, S16 s16X, S16 s16Y) {
  std::vector<U8> v;
  vPut32(&v, o.s32Id);
  vPut16(&v, static_cast<U16>(o.s16Symbol));
  vPut16(&v, static_cast<U16>(o.s16TextFlag));
  vPut16(&v, static_cast<U16>(s16X));
  vPut16(&v, static_cast<U16>(s16Y));
  vPutText(&v, o.sName, 64);
  return v;
}

std::vector<U8> NameRecord(const NAME& n, S16 s16X, S16 s16Y) {
  std::vector<U8> v;
  vPut32(&v, n.s32Population);
  vPut16(&v, static_cast<U16>(n.s16Type));
  vPut16(&v, static_cast<U16>(std::min<size_t>(n.sText.size(), 68)));
  vPut16(&v, static_cast<U16>(s16X));
  vPut16(&v, static_cast<U16>(s16Y));
  vPutText(&v, n.sCode, 2);
  vPut16(&v, 0);
  vPutText(&v, n.sText, 68);
  return v;
}

std::vector<U8> ContourTextRecord(S16 s16Position, char cChar, S16 s16X, S16 s16Y, S16 s16Size, S16 s16Angle) {
  std::vector<U8> v;
  vPut16(&v, static_cast<U16>(s16Position));
  v.push_back(static_cast<U8>(cChar));
  v.push_back(0);
  vPut16(&v, static_cast<U16>(s16X));
  vPut16(&v, static_cast<U16>(s16Y));
  vPut16(&v, static_cast<U16>(s16Size));
  vPut16(&v, static_cast<U16>(s16Angle));
  return v;
}

PLACE Place(const CARD& c, size_t nGrid, double dE, double dN, bool bFromNorth) {
  PLACE p;
  if (nGrid >= c.grids.size()) return p;
  const GRID& g = c.grids[nGrid];
  const S32 s32Cell = s32CellMetres(c, g);
  const double dx = dE - c.s32OriginE, dy = dN - c.s32OriginN;
  if (dx < 0 || dy < 0) return p;
  const S32 s32Col = static_cast<S32>(dx / s32Cell), s32Row = static_cast<S32>(dy / s32Cell);
  if (s32Col >= g.s32Cols || s32Row >= g.s32Rows) return p;
  const S32 s32MinE = c.s32OriginE + s32Col * s32Cell, s32MinN = c.s32OriginN + s32Row * s32Cell;
  const auto s16Field = [s32Cell](double dOffset) {
    return static_cast<S16>(std::clamp<long>(std::lround(dOffset * 10000.0 / s32Cell), 0, 10000));
  };
  p.s32Cell = s32Col + s32Row * g.s32Cols;
  p.s32CellE = s32MinE;
  p.s32CellN = s32MinN;
  p.s32CellSize = s32Cell;
  p.s16X = s16Field(dE - s32MinE);
  p.s16Y = bFromNorth ? s16Field(s32MinN + s32Cell - dN) : s16Field(dN - s32MinN);
  p.s32E = s32MinE + (p.s16X / 10) * s32Cell / 1000;
  p.s32N = bFromNorth ? s32MinN + ((10000 - p.s16Y) / 10) * s32Cell / 1000 : s32MinN + (p.s16Y / 10) * s32Cell / 1000;
  return p;
}

std::vector<std::pair<S32, S32>> SymbolDepths(const BASIN& b) {
  std::vector<std::pair<S32, S32>> v;
  const S32 s32Symbols = 2 * s32Bands(b) + 1;
  for (S32 s = 0; s < s32Symbols; ++s) {
    if (s % 2 == 0) {
      v.emplace_back(s / 2 * b.s32Step, 0);
    } else {
      v.emplace_back(s / 2 * b.s32Step, (s / 2 + 1) * b.s32Step);
    }
  }
  return v;
}

std::vector<CONTOUR_LABEL> BasinContourLabels(const BASIN& b) {
  std::vector<CONTOUR_LABEL> v;
  for (S32 j = 1; j * b.s32Step < b.dMaxDepth; ++j) {
    // West of the centre the bowl is free of the shoal.
    const double dOffset = b.dRadiusE * std::sqrt(1.0 - j * b.s32Step / b.dMaxDepth);
    v.push_back(CONTOUR_LABEL{std::to_string(j * b.s32Step), b.dCentreE - dOffset, b.dCentreN, 900, 14, j % 3 == 0});
  }
  return v;
}

bool bWriteFile(const std::string& sPath, const std::vector<U8>& bytes) {
  if (!bMakeDirs(sDir(sPath))) return false;
  FILE* pf = fopen(sPath.c_str(), "wb");
  if (pf == nullptr) return false;
  const bool bDone = bytes.empty() || fwrite(bytes.data(), 1, bytes.size(), pf) == bytes.size();
  return fclose(pf) == 0 && bDone;
}

namespace {

// Records gathered per cell, in ascending cells.
using CELLS = std::map<S32, std::vector<U8>>;

std::vector<RECORD> Records(const CELLS& cells) {
  std::vector<RECORD> v;
  for (const auto& [s32Cell, data] : cells) v.push_back(RECORD{s32Cell, data});
  return v;
}

bool bWritePoints(const CARD& c, const std::vector<POINT_OBJECT>& objects, size_t nGrid, const std::string& sPath,
                  bool bGridObjects) {
  CELLS cells;
  for (const POINT_OBJECT& o : objects) {
    if (bGridObjects && o.s32Grid >= 0 && static_cast<size_t>(o.s32Grid) != nGrid) continue;
    const PLACE p = Place(c, nGrid, o.dE, o.dN);
    if (p.s32Cell < 0) continue;
    const std::vector<U8> r = PointRecord(o, p.s16X, p.s16Y);
    cells[p.s32Cell].insert(cells[p.s32Cell].end(), r.begin(), r.end());
  }
  return bWriteFile(sPath, ObjectFile(Records(cells), c.grids[nGrid].s32Id, c.s32Entries, c.s32RunLength));
}

bool bWriteNames(const CARD& c, S16 s16Type, const std::string& sPath) {
  std::vector<NAME> names;
  for (const NAME& n : c.names) {
    if (n.s16Type == s16Type) names.push_back(n);
  }
  if (names.empty()) return true;
  // Within a cell, names go by falling population.
  if (c.bSortNames) {
    std::stable_sort(names.begin(), names.end(),
                     [](const NAME& a, const NAME& b) { return a.s32Population > b.s32Population; });
  }
  CELLS cells;
  for (const NAME& n : names) {
    const PLACE p = Place(c, c.nNameGrid, n.dE, n.dN);
    if (p.s32Cell < 0) continue;
    const std::vector<U8> r = NameRecord(n, p.s16X, p.s16Y);
    cells[p.s32Cell].insert(cells[p.s32Cell].end(), r.begin(), r.end());
  }
  return bWriteFile(sPath, ObjectFile(Records(cells), c.grids[c.nNameGrid].s32Id, c.s32Entries, c.s32RunLength));
}

bool bWriteSymbolList(const CARD& c, const std::string& sBase) {
  if (c.eSymbolList == SYMBOL_LIST::NONE) return true;
  const std::vector<std::pair<S32, S32>> depths = SymbolDepths(c.basin);
  std::vector<U8> v;
  vPut16(&v, 0);
  vPut16(&v, static_cast<U16>(depths.size() - 1));
  for (const auto& [s32Shallow, s32Deep] : depths) {
    if (c.eSymbolList == SYMBOL_LIST::WIDE) {
      vPut16(&v, static_cast<U16>(s32Shallow));
      vPut16(&v, static_cast<U16>(s32Deep));
    } else {
      v.push_back(static_cast<U8>(s32Shallow));
      v.push_back(static_cast<U8>(s32Deep));
    }
  }
  return bWriteFile(sBase + (c.eSymbolList == SYMBOL_LIST::WIDE ? "symls2.bin" : "symlst.bin"), v);
}

bool bWriteContourTexts(const CARD& c, const std::string& sBase) {
  if (c.contourLabels.empty() || c.nContourTextGrid >= c.grids.size()) return true;
  const GRID& g = c.grids[c.nContourTextGrid];
  const S32 s32Files = std::max(1, c.s32ContourTextFiles);
  std::vector<CELLS> files(static_cast<size_t>(s32Files));
  for (const CONTOUR_LABEL& l : c.contourLabels) {
    const PLACE p = Place(c, c.nContourTextGrid, l.dE, l.dN, true);
    if (p.s32Cell < 0) continue;
    // The characters stand round the position, their mean on it.
    const S32 n = static_cast<S32>(l.sDigits.size());
    const S32 s32X = std::clamp<S32>(p.s16X, 20 * n, 10000 - 20 * n);
    std::vector<U8>& data = files[static_cast<size_t>((p.s32Cell % g.s32Cols) * s32Files / g.s32Cols)][p.s32Cell];
    for (S32 i = 0; i < n; ++i) {
      const std::vector<U8> r =
          ContourTextRecord(static_cast<S16>(i), l.sDigits[static_cast<size_t>(i)],
                            static_cast<S16>(s32X + (2 * i - (n - 1)) * 20), p.s16Y, l.s16Size, l.s16Angle);
      data.insert(data.end(), r.begin(), r.end());
    }
    if (l.bNoFilter) {
      const std::vector<U8> r =
          ContourTextRecord(static_cast<S16>(n), '!', static_cast<S16>(s32X), p.s16Y, l.s16Size, l.s16Angle);
      data.insert(data.end(), r.begin(), r.end());
    }
  }
  const S32 s32Cell = s32CellMetres(c, g);
  std::vector<U8> index;
  bool bDone = true;
  for (S32 i = 0; i < s32Files; ++i) {
    const S32 s32First = i * g.s32Cols / s32Files, s32End = (i + 1) * g.s32Cols / s32Files;
    vPut32(&index, c.s32OriginE + s32First * s32Cell);
    vPut32(&index, c.s32OriginN);
    vPut32(&index, c.s32OriginE + s32End * s32Cell);
    vPut32(&index, c.s32OriginN + g.s32Rows * s32Cell);
    bDone =
        bDone && bWriteFile(sBase + "ctext" + static_cast<char>('A' + i) + ".bin",
                            ObjectFile(Records(files[static_cast<size_t>(i)]), g.s32Id, c.s32Entries, c.s32RunLength));
  }
  return bDone && bWriteFile(sBase + "ctextX.bin", index);
}

bool bWriteObjects(const CARD& c) {
  const std::string sBase = c.sFolder + c.sPrefix;
  bool bDone = bWriteSymbolList(c, sBase) && bWriteContourTexts(c, sBase);
  if (!c.fontSizes.empty()) {
    std::string sList;
    for (const S32 s32Size : c.fontSizes) {
      const std::vector<GLYPH> glyphs = RenderGlyphs(c.sFontFace, s32Size);
      const std::string sFile = "font" + std::to_string(s32Size) + ".bin";
      bDone = bDone && !glyphs.empty() && bWriteFile(c.sFolder + sFile, FontFile(glyphs));
      sList += FontListLine(s32Size, sFile);
    }
    bDone = bDone && bWriteFile(c.sFolder + "fonts.txt", std::vector<U8>(sList.begin(), sList.end()));
  }
  if (c.bPictures) {
    const auto quads = [](U32 u) {
      return std::vector<U8>{255, 255, 255, 0, static_cast<U8>(u >> 16), static_cast<U8>(u >> 8), static_cast<U8>(u), 0};
    };
    std::vector<U8> disc(81, 0);
    for (S32 i = 0; i < 81; ++i) disc[static_cast<size_t>(i)] = (i % 9 - 4) * (i % 9 - 4) + (i / 9 - 4) * (i / 9 - 4) <= 16;
    // One picture per symbol number, however many objects share it.
    const auto symbols = [](const std::vector<POINT_OBJECT>& objects) {
      std::set<S32> set;
      for (const POINT_OBJECT& o : objects) set.insert(std::abs(o.s16Symbol));
      return set;
    };
    for (const S32 s32Symbol : symbols(c.points)) {
      bDone = bDone && bWriteBmp8(c.sFolder + c.sPrefix + std::to_string(s32Symbol) + ".bmp", 9, 9, disc,
                                  quads(SYMBOL_COLOUR), 2, false);
    }
    for (const S32 s32Symbol : symbols(c.gridObjects)) {
      for (const S32 w : {15, 23}) {
        std::vector<U8> box(static_cast<size_t>(w) * 11, 1);
        const std::string sName = "sh" + std::to_string(s32Symbol) + (w == 15 ? "a" : "b") + ".bmp";
        bDone = bDone && bWriteBmp8(c.sFolder + sName, w, 11, box, quads(SHIELD_COLOUR), 2, false);
      }
    }
  }
  if (!c.lakes.empty()) {
    const std::string sText = LakeListText(c.lakes);
    bDone = bDone && bWriteFile(c.sFolder + "lakelist.txt", std::vector<U8>(sText.begin(), sText.end()));
  }
  if (!c.points.empty() && c.nObjectGrid < c.grids.size()) {
    bDone = bDone && bWritePoints(c, c.points, c.nObjectGrid, sBase + "pnts.bin", false);
  }
  for (size_t i = 0; i < c.grids.size() && !c.gridObjects.empty(); ++i) {
    bDone = bDone && bWritePoints(c, c.gridObjects, i, sBase + std::to_string(c.grids[i].s32Id) + "S.bin", true);
  }
  if (c.nNameGrid < c.grids.size()) {
    bDone = bDone && bWriteNames(c, 1, sBase + "cities.bin") && bWriteNames(c, 2, sBase + "lnames.bin");
  }
  if (!c.texts.empty()) {
    std::vector<LONG_TEXT> texts = c.texts;
    std::sort(texts.begin(), texts.end(), [](const LONG_TEXT& a, const LONG_TEXT& b) { return a.s32Id < b.s32Id; });
    std::vector<RECORD> records;
    for (const LONG_TEXT& t : texts)
      records.push_back(RECORD{t.s32Id, std::vector<U8>(t.sText.begin(), t.sText.end())});
    bDone = bDone && bWriteFile(sBase + "text.bin", ObjectFile(records, 0, c.s32Entries, c.s32RunLength));
  }
  if (!c.symbolNames.empty()) {
    std::string sList;
    for (const SYMBOL_NAME& n : c.symbolNames) sList += "|" + std::to_string(n.s32Symbol) + "," + n.sName + "\r";
    bDone = bDone && bWriteFile(sBase + "objlst.txt", std::vector<U8>(sList.begin(), sList.end()));
  }
  return bDone;
}

}  // namespace

bool bWriteCard(const CARD& c) {
  const std::string sBase = c.sFolder + c.sPrefix;
  bool bDone = bWriteFile(c.sFolder + "setup.bin", SetupFile(c)) && bWriteFile(sBase + "grddef.bin", GridFile(c));
  if (!c.sTuning.empty()) {
    bDone = bDone && bWriteFile(c.sFolder + "CorvaneParm.txt", std::vector<U8>(c.sTuning.begin(), c.sTuning.end()));
  }
  for (size_t nGrid = 0; nGrid < c.grids.size() && bDone; ++nGrid) {
    const GRID& g = c.grids[nGrid];
    const S32 s32Cell = s32CellMetres(c, g);
    std::vector<U8> index;
    for (S32 i = 0; i < std::max(1, g.s32SubFiles); ++i) {
      const auto [s32First, s32End] = SubFileColumns(g, i);
      vPut32(&index, c.s32OriginE + s32First * s32Cell);
      vPut32(&index, c.s32OriginN);
      vPut32(&index, c.s32OriginE + s32End * s32Cell);
      vPut32(&index, c.s32OriginN + g.s32Rows * s32Cell);
      std::vector<RECORD> records;
      for (S32 row = 0; row < g.s32Rows; ++row) {
        for (S32 col = s32First; col < s32End; ++col) {
          const S32 s32CellId = col + row * g.s32Cols;
          const std::vector<U8> image = TileImage(c, nGrid, s32CellId);
          if (!image.empty()) records.push_back(RECORD{s32CellId, EncodeTile(image)});
        }
      }
      const std::string sName = sBase + std::to_string(g.s32Id) + static_cast<char>('A' + i) + ".bin";
      bDone =
          bDone && bWriteFile(sName, TileFile(records, c.s32TilePixels, c.s32TilePixels, c.s32Entries, c.s32RunLength));
    }
    bDone = bDone && bWriteFile(sBase + std::to_string(g.s32Id) + "X.bin", index);
  }
  return bDone && bWriteObjects(c);
}

std::vector<GLYPH> RenderGlyphs(const std::string& sFace, S32 s32Size) {
  std::vector<GLYPH> glyphs;
  FT_Library lib = nullptr;
  if (FT_Init_FreeType(&lib) != 0) return glyphs;
  FT_Face face = nullptr;
  if (FT_New_Face(lib, sFace.c_str(), 0, &face) == 0 && FT_Set_Pixel_Sizes(face, 0, static_cast<FT_UInt>(s32Size)) == 0) {
    const S32 s32Ascender = static_cast<S32>((face->size->metrics.ascender + 63) >> 6);
    const S32 s32Descender = static_cast<S32>((-face->size->metrics.descender + 63) >> 6);
    const S32 h = s32Ascender + s32Descender;
    for (S32 code = 32; code < 127; ++code) {
      if (FT_Load_Char(face, static_cast<FT_ULong>(code), FT_LOAD_RENDER | FT_LOAD_TARGET_MONO) != 0) continue;
      const FT_GlyphSlot g = face->glyph;
      const S32 w = std::max<S32>(1, static_cast<S32>((g->advance.x + 32) >> 6));
      GLYPH out{code, w, h, std::vector<U8>(static_cast<size_t>(w) * h, 0)};
      const FT_Bitmap& bm = g->bitmap;
      for (S32 r = 0; r < static_cast<S32>(bm.rows); ++r) {
        // Bitmap row r lies bitmap_top - r rows above the baseline, which is
        // s32Descender rows above the glyph's bottom row.
        const S32 s32Row = s32Descender + g->bitmap_top - 1 - r;
        if (s32Row < 0 || s32Row >= h) continue;
        for (S32 col = 0; col < static_cast<S32>(bm.width); ++col) {
          const S32 x = g->bitmap_left + col;
          const U8 u8Byte = bm.buffer[r * bm.pitch + col / 8];
          if (x >= 0 && x < w && (u8Byte & (0x80 >> (col % 8))) != 0) out.pixels[static_cast<size_t>(s32Row) * w + x] = 1;
        }
      }
      glyphs.push_back(std::move(out));
    }
  }
  if (face != nullptr) FT_Done_Face(face);
  FT_Done_FreeType(lib);
  return glyphs;
}

std::vector<U8> FontFile(const std::vector<GLYPH>& glyphs) {
  const S32 s32Head = 8 + 16 * static_cast<S32>(glyphs.size());
  std::vector<U8> pixels;
  std::vector<U8> v;
  vPut32(&v, 0);  // total size, set below
  vPut32(&v, static_cast<S32>(glyphs.size()));
  for (const GLYPH& g : glyphs) {
    vPut32(&v, g.s32Code);
    vPut32(&v, s32Head + static_cast<S32>(pixels.size()));
    vPut32(&v, g.s32Width);
    vPut32(&v, g.s32Height);
    pixels.insert(pixels.end(), g.pixels.begin(), g.pixels.end());
  }
  v.insert(v.end(), pixels.begin(), pixels.end());
  const S32 s32Total = static_cast<S32>(v.size());
  for (int i = 0; i < 4; ++i) v[static_cast<size_t>(i)] = static_cast<U8>(static_cast<U32>(s32Total) >> (8 * i));
  return v;
}

std::string FontListLine(S32 s32Size, const std::string& sFile) { return std::to_string(s32Size) + " ," + sFile + "\r\n"; }

std::string LakeListText(const std::vector<LAKE_ENTRY>& lakes, bool bFinalLineFeed) {
  std::string s = "NAME\tCOUNTY\tLAT\tLON\tWIDTH\tHEIGHT\tACRES\tTYPE\n";
  char ac[64];
  for (size_t i = 0; i < lakes.size(); ++i) {
    const LAKE_ENTRY& l = lakes[i];
    snprintf(ac, sizeof ac, "\t%.6f\t%.6f\t%d\t%d\t%d\t", l.dLatitude, l.dLongitude, l.s32Width, l.s32Height,
             l.s32Acres);
    s += l.sName + "\t" + l.sCounty + ac + l.sType;
    if (bFinalLineFeed || i + 1 < lakes.size()) s += "\n";
  }
  return s;
}

bool bWriteBmp8(const std::string& sPath, S32 w, S32 h, const std::vector<U8>& pixels, const std::vector<U8>& quads,
                U32 u32ColoursUsed, bool bTopDown) {
  const S32 s32Stride = (w + 3) & ~3;
  const S32 s32Table = static_cast<S32>(quads.size());
  const S32 s32Offset = BMP_HEADER + s32Table;
  std::vector<U8> v;
  v.push_back('B');
  v.push_back('M');
  vPut32(&v, s32Offset + s32Stride * h);
  vPut32(&v, 0);
  vPut32(&v, s32Offset);
  vPut32(&v, 40);
  vPut32(&v, w);
  vPut32(&v, bTopDown ? -h : h);
  vPut16(&v, 1);
  vPut16(&v, 8);
  vPut32(&v, 0);
  vPut32(&v, s32Stride * h);
  vPut32(&v, 2835);
  vPut32(&v, 2835);
  vPut32(&v, static_cast<S32>(u32ColoursUsed));
  vPut32(&v, 0);
  v.insert(v.end(), quads.begin(), quads.end());
  for (S32 r = 0; r < h; ++r) {
    const S32 s32Row = bTopDown ? h - 1 - r : r;
    const auto it = pixels.begin() + static_cast<long>(s32Row) * w;
    v.insert(v.end(), it, it + w);
    v.resize(v.size() + static_cast<size_t>(s32Stride - w), 0xEE);  // padding, never read as pixels
  }
  return bWriteFile(sPath, v);
}

bool bWriteLltran(const std::string& sPath, S32 n, S32 s32RecordLength, double dCell, double dOriginE, double dOriginN,
                  double dShiftE, double dShiftN) {
  std::string s(100, ' ');
  char ac[256];
  const int nHead =
      snprintf(ac, sizeof ac, "%d %d %.3f %.3f %.3f %.3f", n, s32RecordLength, dCell, dCell, dOriginE, dOriginN);
  s.replace(0, static_cast<size_t>(nHead), ac);
  s[99] = '\n';
  for (S32 f = 0; f <= n; ++f) {
    for (S32 h = 0; h <= n; ++h) {
      const double dMinE = dOriginE + h * dCell, dMinN = dOriginN + f * dCell;
      std::string r(static_cast<size_t>(s32RecordLength), ' ');
      const int nLen =
          snprintf(ac, sizeof ac, "R %.3f %.3f %.3f %.3f %.3f %.3f %.3f 1 0 %.3f 1 0 0", dMinE, dMinN, dMinE + dCell,
                   dMinN + dCell, dMinE, dMinN, dMinE + dShiftE + h * 0.01, dMinN + dShiftN + f * 0.01);
      r.replace(0, static_cast<size_t>(std::min(nLen, s32RecordLength - 1)), ac);
      r.back() = '\n';
      s += r;
    }
  }
  return bWriteFile(sPath, std::vector<U8>(s.begin(), s.end()));
}

}  // namespace lakecard
