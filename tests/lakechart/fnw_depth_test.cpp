// Depth at a point and the tile pixel helpers: depth texts of tile pixels,
// the depth of a generated basin sampled at positions, and the pixel
// operations across tile borders that contour tracing uses.
#include "lakechart/fnw_depth.h"

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "lake_fixture.h"
#include "lakechart/fnw_colors.h"
#include "lakechart/fnw_objects.h"
#include "lakechart/fnw_request.h"

namespace {

constexpr S32 E0 = 455000, N0 = 4980000;

class Depth : public LakeTest {
 protected:
  // A tile record over test-owned pixels.
  struct TEST_TILE {
    FNW_TILE t{};
    std::vector<U8> pixels;
    TEST_TILE(S32 w, S32 h, U8 u8Fill) : pixels(static_cast<size_t>(w) * h, u8Fill) {
      t.s32TileWidth = w;
      t.s32TileHeight = h;
      t.pu8Pixels = pixels.data();
      t.s32PaletteInUse = 16;
    }
    void Entry(S32 i, U8 b, U8 g, U8 r) {
      t.au8Palette[i][0] = b;
      t.au8Palette[i][1] = g;
      t.au8Palette[i][2] = r;
    }
  };

  static FNW_TILE* Cached(S32 s32Cell) {
    S32 s32Error = -1;
    return GetFnwImageTileFromScaleAndID(0, s32Cell, nullptr, &s32Error, TRUE);
  }
  static std::vector<U8> Fresh(S32 s32Cell, S32 s32Pixels) {
    S32 s32Error = -1;
    FNW_TILE* p = GetFnwImageTileFromScaleAndID(0, s32Cell, nullptr, &s32Error, FALSE);
    EXPECT_NE(p, nullptr);
    if (p == nullptr) return {};
    std::vector<U8> v(p->pu8Pixels, p->pu8Pixels + s32Pixels);
    cl_free(p);
    return v;
  }
};

TEST_F(Depth, DepthTextOfATilePixel) {
  // Symbols: 0 the area 10 to 12, 1 a contour at 6, 2 the area 5 to 5.
  const S16 as16List[][2] = {{10, 12}, {6, 0}, {5, 5}};
  for (S32 i = 0; i < 3; ++i) {
    SymDep[i][0] = as16List[i][0];
    SymDep[i][1] = as16List[i][1];
  }
  SymDepMinSym = 0;
  SymDepMaxSym = 2;
  TEST_TILE tile(10, 1, 0);
  tile.Entry(1, 254, 0x80, 0x00);  // symbol 0
  tile.Entry(2, 254, 0x80, 0x01);  // symbol 1
  tile.Entry(3, 255, 0x80, 0x01);  // symbol 1, high definition
  tile.Entry(4, 254, 0x80, 0x02);  // symbol 2
  tile.Entry(5, 240, 240, 0);      // standard-resolution marker
  tile.Entry(6, 251, 128, 0);      // high-definition marker
  tile.Entry(7, 90, 170, 120);     // land
  tile.Entry(8, 254, 0x80, 99);    // symbol 99, not in the list
  tile.Entry(9, 229, 196, 106);    // the standard-resolution display colour
  for (S32 x = 0; x < 10; ++x) tile.pixels[static_cast<size_t>(x)] = static_cast<U8>(x);
  struct CASE {
    const char* pcName;
    S32 x, s32Offset;
    bool bTiming;
    S32 s32Result;
    const char* pcText;
  };
  const CASE cases[] = {
      {"an area, offset -2", 1, -2, false, 1, "8 to 10 feet "},
      {"an area, offset -11: never below 0", 1, -11, false, 1, "0 to 1 feet "},
      {"an area lifted out: both 0", 1, -20, false, 1, "0 feet "},
      {"a contour", 2, 0, false, 2, "6 feet "},
      {"a contour, offset -8", 2, -8, false, 2, "0 feet "},
      {"a contour with the timing tag", 2, 0, true, 2, "6 feet (SR)"},
      {"a high-definition contour with the timing tag", 3, 0, true, 2, "6 feet (QM)"},
      {"an area of one depth", 4, 0, false, 1, "5 feet "},
      {"the standard-resolution marker has no depth", 5, 0, false, 0, ""},
      {"the high-definition marker has no depth", 6, 0, false, 0, ""},
      {"the marker's display colour has no depth", 9, 0, false, 0, ""},
      {"land", 7, 0, false, 1, "-999"},
      {"a symbol not in the list", 8, 0, false, 1, "-999"},
      {"west of the tile", -1, 0, false, 0, ""},
      {"east of the tile", 10, 0, false, 0, ""},
  };
  for (const CASE& c : cases) {
    DepthOffset = c.s32Offset;
    SetReadTiming(c.bTiming ? TRUE : FALSE);
    char acText[FNW_DEPTH_TEXT_SIZE] = "stale";
    U8 au8Entry[4] = {};
    EXPECT_EQ(GetTileElevAtPoint(c.x, 0, &tile.t, au8Entry, acText), c.s32Result) << c.pcName;
    EXPECT_STREQ(acText, c.pcText) << c.pcName;
    if (c.x >= 0 && c.x < 10) {
      EXPECT_EQ(memcmp(au8Entry, tile.t.au8Palette[c.x], 4), 0) << c.pcName;
    }
    EXPECT_EQ(FnwIsContourPixel(c.x, 0, &tile.t) != FALSE, c.s32Result == 2) << c.pcName;
  }
  SetReadTiming(FALSE);
  DepthOffset = 0;
  EXPECT_FALSE(GetTileElevAtPoint(0, 1, &tile.t, nullptr, nullptr)) << "above the tile";

  const U8 au8Land[4] = {90, 170, 120, 0}, au8None[4] = {1, 2, 3, 0};
  EXPECT_EQ(GetPaletteIndexForColor(au8Land, &tile.t), 7);
  EXPECT_EQ(GetPaletteIndexForColor(au8None, &tile.t), -1);
  tile.t.s32PaletteInUse = 7;
  EXPECT_EQ(GetPaletteIndexForColor(au8Land, &tile.t), -1) << "only entries in use";
  EXPECT_TRUE(IsPixelValue(4, 0, 4, &tile.t));
  EXPECT_FALSE(IsPixelValue(4, 0, 5, &tile.t));
  EXPECT_FALSE(IsPixelValue(4, 1, 0, &tile.t));
}

// The depth of the generated basin, sampled through the object-text search,
// lies within one depth step of the basin's; outside every usable grid it
// is 0.
TEST_F(Depth, DepthAtPointFollowsTheBasin) {
  struct CASE {
    const char* pcName;
    std::vector<const char*> missing;  // tile files removed
    double dCorner;                    // at (50, 50): a cell of land alone has no tile
  };
  const CASE cases[] = {
      {"every grid usable: the 2 m grid", {}, 0.0},
      {"the finest grid not usable: the 4 m grid", {"mn3A.bin", "mn3B.bin", "mn3C.bin"}, -999.0},
  };
  S32 s32Card = 0;
  for (const CASE& c : cases) {
    const lakecard::CARD card = WriteDefaultCard("basin" + std::to_string(s32Card++));
    for (const char* pc : c.missing) std::filesystem::remove(card.sFolder + pc);
    ASSERT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), nullptr), 15);
    S32 s32Checked = 0;
    for (S32 e = E0 + 300; e < E0 + 4000; e += 97) {
      for (S32 n = N0 + 200; n < N0 + 3000; n += 89) {
        const double dTrue = lakecard::dDepthAt(card.basin, e, n);
        if (dTrue < 1.0) continue;  // the shore, where a pixel may be land
        const double d = GetDepthAtPoint(e, n);
        EXPECT_LE(std::fabs(d - dTrue), card.basin.s32Step) << c.pcName << " at " << e - E0 << "," << n - N0;
        ++s32Checked;
      }
    }
    EXPECT_GT(s32Checked, 400) << c.pcName;
    const FNW_BOUNDS sBounds{1, 2, 3, 4};
    CorvaneImageBounds = sBounds;
    EXPECT_EQ(GetDepthAtPoint(E0 - 500, N0 + 1000), 0.0) << c.pcName << ": west of every grid";
    EXPECT_EQ(GetDepthAtPoint(E0 + 2000, N0 + 9000), 0.0) << c.pcName << ": north of every grid";
    EXPECT_EQ(memcmp(&CorvaneImageBounds, &sBounds, sizeof sBounds), 0) << "the image window is given back";
    // Land in a cell of the lake has the plain colours' value.
    EXPECT_EQ(GetDepthAtPoint(E0 + 98, N0 + 1700), -999.0) << c.pcName << ": land";
    EXPECT_EQ(GetDepthAtPoint(E0 + 50, N0 + 50), c.dCorner) << c.pcName << ": the corner";
  }
  // No usable grid at all.
  const lakecard::CARD card = WriteDefaultCard("none", 64);
  for (const char* pc : {"mn1A.bin", "mn2A.bin", "mn3A.bin"}) std::filesystem::remove(card.sFolder + pc);
  ASSERT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), nullptr), 15);
  EXPECT_EQ(GetDepthAtPoint(E0 + 2048, N0 + 1536), 0.0);
  FnwToCorvaneClose();
  EXPECT_EQ(ClHeapUnitsInUse(), 0);
}

TEST_F(Depth, WidePoints) {
  struct CASE {
    const char* pcName;
    S32 x, y, s32Level;
    S32 s32MinX, s32MinY, s32MaxX, s32MaxY;  // the square written
  };
  const CASE cases[] = {
      {"the corner, level 1", 0, 0, 1, 0, 0, 1, 1},
      {"level 1", 4, 4, 1, 3, 3, 5, 5},
      {"level 2", 4, 4, 2, 2, 2, 6, 6},
      {"level 4 fills nine by nine", 4, 4, 4, 0, 0, 8, 8},
      {"level 9 is level 4", 4, 4, 9, 0, 0, 8, 8},
      {"level 3 at the east edge", 8, 0, 3, 5, 0, 8, 3},
      {"level 0 is level 1", 4, 4, 0, 3, 3, 5, 5},
  };
  for (const CASE& c : cases) {
    std::vector<U8> pixels(81, 0);
    SetWidePoint(pixels.data(), c.x, c.y, 7, FNW_POINT{9, 9}, c.s32Level);
    for (S32 y = 0; y < 9; ++y) {
      for (S32 x = 0; x < 9; ++x) {
        const bool bIn = x >= c.s32MinX && x <= c.s32MaxX && y >= c.s32MinY && y <= c.s32MaxY;
        EXPECT_EQ(pixels[static_cast<size_t>(y * 9 + x)], bIn ? 7 : 0) << c.pcName << " at " << x << "," << y;
      }
    }
  }
  std::vector<U8> pixels(81, 0);
  SetWidePoint(pixels.data(), -5, 4, 7, FNW_POINT{9, 9}, 4);
  EXPECT_EQ(std::count(pixels.begin(), pixels.end(), 7), 0) << "a point five pixels west: the rings miss the image";
}

// Neighbour marking and tile changes across the borders of a 2 x 2 grid of
// 16-pixel tiles.
TEST_F(Depth, PixelsAcrossTileBorders) {
  const lakecard::CARD card = WriteSmallCard("borders", 2, 2);
  ASSERT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), nullptr), 15);
  CorvaneImageBounds = FNW_BOUNDS{E0, N0, E0 + 4096, N0 + 4096};
  constexpr S32 W = 16;
  const std::vector<U8> before0 = Fresh(0, W * W), before1 = Fresh(1, W * W);
  ASSERT_EQ(before0.size(), static_cast<size_t>(W * W));

  FNW_TILE* p0 = Cached(0);
  ASSERT_NE(p0, nullptr);
  FtcRequest req{};
  req.state = FTC_STATE_PICK;
  // In tile 1 the contour is the colour at its pixel (0, 8); in tile 0 the
  // index at (14, 8).
  const U8 u8Contour1 = before1[8 * W + 0];
  memcpy(req.pickCode, p0->au8Palette[u8Contour1], 4);
  const U8 u8Contour0 = before0[8 * W + 14];
  SetSurroundingPixels(15, 8, p0, &req, TRUE, 0, u8Contour0);
  FNW_TILE* p1 = GetTileFromBuffer(0, 1);
  ASSERT_NE(p1, nullptr) << "the adjoining tile came through the cache";
  ASSERT_EQ(GetTileFromBuffer(0, 0), p0) << "the current tile stays cached";
  S32 s32Changed0 = 0, s32Changed1 = 0;
  for (S32 y = 0; y < W; ++y) {
    for (S32 x = 0; x < 2 * W; ++x) {
      const bool bNear = std::abs(x - 15) <= 2 && std::abs(y - 8) <= 2 && !(x == 15 && y == 8);
      if (x < W) {
        const U8 u8Want =
            bNear && before0[y * W + x] == u8Contour0 ? static_cast<U8>(p0->as32Spare[0]) : before0[y * W + x];
        EXPECT_EQ(p0->pu8Pixels[y * W + x], u8Want) << "tile 0 at " << x << "," << y;
        s32Changed0 += p0->pu8Pixels[y * W + x] != before0[y * W + x] ? 1 : 0;
      } else {
        const S32 u = x - W;
        const U8 u8Want =
            bNear && before1[y * W + u] == u8Contour1 ? static_cast<U8>(p1->as32Spare[0]) : before1[y * W + u];
        EXPECT_EQ(p1->pu8Pixels[y * W + u], u8Want) << "tile 1 at " << u << "," << y;
        s32Changed1 += p1->pu8Pixels[y * W + u] != before1[y * W + u] ? 1 : 0;
      }
    }
  }
  EXPECT_GT(s32Changed0, 0);
  EXPECT_GT(s32Changed1, 0);

  // Moving into the adjoining cell, one cell across each edge and never
  // round the grid's edge.
  struct CASE {
    const char* pcName;
    S32 s32Cell, x, y;
    bool bMoves;
    S32 s32NewCell, s32NewX, s32NewY;
  };
  const CASE cases[] = {
      {"west of cell 1 is cell 0", 1, -1, 3, true, 0, 15, 3},
      {"north of cell 0 is cell 2", 0, 4, 16, true, 2, 4, 0},
      {"north-east of cell 0 is cell 3", 0, 17, 16, true, 3, 1, 0},
      {"east of cell 1 leaves the grid", 1, 16, 3, false, 1, 16, 3},
      {"west of cell 2 is not cell 1", 2, -1, 3, false, 2, -1, 3},
      {"south of cell 0 leaves the grid", 0, 3, -1, false, 0, 3, -1},
      {"two tiles away", 0, 40, 3, false, 0, 40, 3},
      {"inside stays", 0, 3, 3, false, 0, 3, 3},
  };
  for (const CASE& c : cases) {
    FNW_TILE* p = Cached(c.s32Cell);
    ASSERT_NE(p, nullptr) << c.pcName;
    S32 x = c.x, y = c.y;
    EXPECT_EQ(GetAdjoiningTile(&x, &y, &p, nullptr) != FALSE, c.bMoves) << c.pcName;
    EXPECT_EQ(p->s32Cell, c.s32NewCell) << c.pcName;
    EXPECT_EQ(x, c.s32NewX) << c.pcName;
    EXPECT_EQ(y, c.s32NewY) << c.pcName;
  }
}

// A traced line along the east and north edges is bridged where the next
// tile carries the picked contour.
TEST_F(Depth, EdgesBridgedForATrace) {
  const lakecard::CARD card = WriteSmallCard("edges", 2, 2);
  ASSERT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), nullptr), 15);
  CorvaneImageBounds = FNW_BOUNDS{E0, N0, E0 + 4096, N0 + 4096};
  constexpr S32 W = 16;
  constexpr U8 V = 250, NEW = 251;
  const std::vector<U8> east = Fresh(1, W * W), north = Fresh(2, W * W);
  struct CASE {
    const char* pcName;
    S32 s32State;
    bool bEast;  // a line along the east edge, else along the north edge
    bool bBridged;
  };
  const CASE cases[] = {
      {"east edge, picking", FTC_STATE_PICK, true, true},
      {"north edge, tracing", FTC_STATE_TRACE, false, true},
      {"a selection shown: nothing", FTC_STATE_SELECTION, true, false},
      {"a highlight: nothing", FTC_STATE_HIGHLIGHT, false, false},
  };
  for (const CASE& c : cases) {
    S32 s32Error = -1;
    FNW_TILE* p = GetFnwImageTileFromScaleAndID(0, 0, nullptr, &s32Error, FALSE);
    ASSERT_NE(p, nullptr);
    FtcRequest req{};
    req.state = c.s32State;
    // The pick's colour is the next tile's at the middle of the shared edge;
    // three pixels of the line run along the edge there.
    const U8 u8Next = c.bEast ? east[8 * W + 0] : north[0 * W + 8];
    memcpy(req.pickCode, p->au8Palette[u8Next], 4);
    const S32 s32Index = GetPaletteIndexForColor(req.pickCode, p);
    for (S32 k = 7; k <= 9; ++k) p->pu8Pixels[c.bEast ? k * W + (W - 1) : (W - 1) * W + k] = V;
    FixTopAndRightEdge(p, &req, V, NEW);
    for (S32 k = 7; k <= 9; ++k) {
      const U8 u8Got = p->pu8Pixels[c.bEast ? k * W + (W - 1) : (W - 1) * W + k];
      // The line's two ends have one neighbour on it only.
      EXPECT_EQ(u8Got, k == 8 && c.bBridged ? NEW : V) << c.pcName << " at " << k;
    }
    EXPECT_EQ(s32Index, u8Next) << "every tile of the card has the same palette";
    cl_free(p);
  }
  FnwToCorvaneClose();
  EXPECT_EQ(ClHeapUnitsInUse(), 0) << "the neighbours fetched for the edges are freed";
}

}  // namespace
