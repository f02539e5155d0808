// Engine start on generated card folders: set-up file and its tails, grid
// definitions, tuning file and defaults, and the cards refused because their
// files lie outside the format.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "lake_fixture.h"

namespace {

std::vector<U8> ReadAll(const std::string& sPath) {
  std::vector<U8> v;
  if (FILE* pf = fopen(sPath.c_str(), "rb")) {
    int c;
    while ((c = fgetc(pf)) != EOF) v.push_back(static_cast<U8>(c));
    fclose(pf);
  }
  return v;
}

void Put32(std::vector<U8>* p, size_t nAt, S32 s32) {
  for (int i = 0; i < 4; ++i) (*p)[nAt + i] = static_cast<U8>(static_cast<U32>(s32) >> (8 * i));
}

class CardStart : public LakeTest {};

TEST_F(CardStart, GeneratedFolderStartsAndReadsBack) {
  const lakecard::CARD card = WriteDefaultCard();
  char acName[FNW_CARD_NAME_SIZE];
  ASSERT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), acName), 15);
  EXPECT_STREQ(acName, "TEST LAKE");
  EXPECT_STREQ(MapPrefix, "mn");
  EXPECT_EQ(MaxSubFileID, 'D');
  EXPECT_EQ(MaxDepthLayer, card.s32MaxDepthLayer);
  EXPECT_EQ(FnwCorvane_lGetUtmZoneHemisphere(), 1);
  EXPECT_FALSE(isMetricEncoded);
  ASSERT_EQ(NumGrids, static_cast<S32>(card.grids.size()));
  for (S32 i = 0; i < NumGrids; ++i) {
    const lakecard::GRID& g = card.grids[static_cast<size_t>(i)];
    const S32 s32Cell = static_cast<S32>(std::lround(g.dResolution * card.s32TilePixels));
    const FNW_GRID_DEF& d = GridDefs[i];
    EXPECT_EQ(d.s32Id, g.s32Id);
    EXPECT_EQ(d.s32MinX, card.s32OriginE);
    EXPECT_EQ(d.s32MinY, card.s32OriginN);
    EXPECT_EQ(d.s32MaxX, card.s32OriginE + g.s32Cols * s32Cell);
    EXPECT_EQ(d.s32MaxY, card.s32OriginN + g.s32Rows * s32Cell);
    EXPECT_EQ(d.s32CellWidth, s32Cell);
    EXPECT_EQ(d.s32CellHeight, s32Cell);
    EXPECT_EQ(d.s32Cols, g.s32Cols);
    EXPECT_EQ(d.s32Rows, g.s32Rows);
    EXPECT_EQ(d.dResolution, g.dResolution);
    EXPECT_TRUE(GridDefsValid[i]);
  }
  // No tuning file: every value is its default.
  const FNW_TUNING def = FnwDefaultTuning();
  EXPECT_EQ(memcmp(&g_sFnwTuning, &def, sizeof def), 0);
  EXPECT_EQ(FnwGetReadBufferSize(), CL_READBUF_DEFAULT);
  EXPECT_EQ(g_sFnwTuning.au8HazardDepthColor[2], 236);
  EXPECT_EQ(g_sFnwTuning.u32LakeTextColor, CL_u32Rgb(0, 0, 255));
}

TEST_F(CardStart, TuningFileValuesReadBack) {
  lakecard::CARD card = lakecard::DefaultCard(Folder("tuned"), 16);
  card.sTuning =
      "# tuning\nDBUG=1\nREADBUF=4096\nIMAGEBUF=3\nSDF=301\nDDF=49\nCHARTTS=15\nCITYTS=17\nLAKETS=18\n"
      "CHARTTC=1 2 3\nCITYTC=4 5 6\nLAKETC=7 8 9\nHDC=255 0 0\nDOC=10 11 12\nSRC=13 14 15\nQMC=16 17 18\n"
      "MXCOS=11\nMXCTS=21\nMNLTS=12\nMNCTYTS=22\nMXCTLS=13\nMXCTTS=6\n";
  ASSERT_TRUE(lakecard::bWriteCard(card));
  ASSERT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), nullptr), 15);
  const FNW_TUNING& t = g_sFnwTuning;
  struct CASE {
    const char* pcKey;
    S64 s64Got;
    S64 s64Want;
  };
  const CASE cases[] = {
      {"DBUG=", t.s32Dbug, 1},
      {"READBUF=", t.s32ReadBuf, 4096},
      {"IMAGEBUF=", t.s32ImageBuf, 3},
      {"SDF=", t.s32SameDepthFilterBase, 301},
      {"DDF=", t.s32DiffDepthFilterBase, 49},
      {"CHARTTS=", t.s32ChartTextSize, 15},
      {"CITYTS=", t.s32CityTextSize, 17},
      {"LAKETS=", t.s32LakeTextSize, 18},
      {"CHARTTC=", t.u32ChartTextColor, CL_u32Rgb(1, 2, 3)},
      {"CITYTC=", t.u32CityTextColor, CL_u32Rgb(4, 5, 6)},
      {"LAKETC=", t.u32LakeTextColor, CL_u32Rgb(7, 8, 9)},
      {"HDC= blue", t.au8HazardDepthColor[0], 0},
      {"HDC= green", t.au8HazardDepthColor[1], 0},
      {"HDC= red", t.au8HazardDepthColor[2], 255},
      {"DOC= blue", t.au8DepthOffsetColor[0], 12},
      {"DOC= red", t.au8DepthOffsetColor[2], 10},
      {"SRC= green", t.au8StandardResColor[1], 14},
      {"QMC= blue", t.au8CalveraColor[0], 18},
      {"QMC= marker", t.au8CalveraColor[3], 0},
      {"MXCOS=", t.s32MaxChartObjectScale, 11},
      {"MXCTS=", t.s32MaxChartTextScale, 21},
      {"MNLTS=", t.s32MinLakeTextScale, 12},
      {"MNCTYTS=", t.s32MinCityTextScale, 22},
      {"MXCTLS=", t.s32MaxContourLineScale, 13},
      {"MXCTTS=", t.s32MaxContourTextScale, 6},
      {"read buffer", FnwGetReadBufferSize(), 4096},
  };
  for (const CASE& c : cases) EXPECT_EQ(c.s64Got, c.s64Want) << c.pcKey;
  // The filters follow the chosen grid's resolution.
  SetGridVals(2);
  EXPECT_EQ(SameDepthFilter, static_cast<S32>(301 * card.grids[2].dResolution));
  EXPECT_EQ(DiffDepthFilter, static_cast<S32>(49 * card.grids[2].dResolution));
  EXPECT_EQ(nGridCol, card.grids[2].s32Cols);
  SetGridVals(NumGrids);
  EXPECT_EQ(CurrentGridIndex, 2) << "an index outside the table changes nothing";
}

// Each card starts from the defaults: a card without a tuning file does not
// keep the values of the card before it.
TEST_F(CardStart, CardWithoutTuningFileHasTheDefaults) {
  lakecard::CARD tuned = lakecard::DefaultCard(Folder("tuned"), 16);
  tuned.sTuning = "READBUF=0\nHDC=255 0 0\n";
  ASSERT_TRUE(lakecard::bWriteCard(tuned));
  ASSERT_EQ(FnwToCorvaneInit(tuned.sFolder.c_str(), nullptr), 15);
  EXPECT_EQ(FnwGetReadBufferSize(), 0) << "READBUF=0 switches the read buffer off";
  EXPECT_EQ(g_sFnwTuning.au8HazardDepthColor[2], 255);
  EXPECT_EQ(g_sFnwTuning.au8HazardDepthColor[0], 0);
  char acPath[FNW_PATH_SIZE];
  ASSERT_TRUE(FnwCardFilePath(acPath, sizeof acPath, "1A.bin", TRUE));
  FILE* pf = db_fopen2(acPath, "rb");
  ASSERT_NE(pf, nullptr);
  EXPECT_EQ(FnwReadBufferFileOf(pf), -1) << "a plain stream";
  db_fclose(pf);
  FnwToCorvaneClose();

  const lakecard::CARD plain = WriteDefaultCard("plain", 16);
  ASSERT_EQ(FnwToCorvaneInit(plain.sFolder.c_str(), nullptr), 15);
  EXPECT_EQ(FnwGetReadBufferSize(), CL_READBUF_DEFAULT);
  EXPECT_EQ(g_sFnwTuning.au8HazardDepthColor[2], 236);
}

TEST_F(CardStart, SetupTailsGiveTheHemisphere) {
  struct CASE {
    size_t nSize;
    S32 s32At24;
    S32 s32At25;
    S32 s32Hemisphere;
  };
  const CASE cases[] = {
      {24, 0, 0, 1}, {25, 0, 0, 1}, {26, 0, 0, 1}, {27, 0, 0, 1},
      {28, 0, 0, 0}, {28, 5, 0, 5}, {29, 0, 0, 0}, {29, 0, 3, 3}, {40, 0, 0, 0},
  };
  const lakecard::CARD card = WriteDefaultCard("tails", 16);
  const std::vector<U8> base = ReadAll(card.sFolder + "setup.bin");
  ASSERT_EQ(base.size(), 24u);
  for (const CASE& c : cases) {
    std::vector<U8> v = base;
    v.resize(c.nSize, 0xFF);  // a tail byte nobody reads stays 0xFF
    if (c.nSize == 28) Put32(&v, 24, c.s32At24);
    if (c.nSize >= 29) Put32(&v, 25, c.s32At25);
    ASSERT_TRUE(lakecard::bWriteFile(card.sFolder + "setup.bin", v));
    EXPECT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), nullptr), 15) << c.nSize;
    EXPECT_EQ(FnwCorvane_lGetUtmZoneHemisphere(), c.s32Hemisphere) << c.nSize;
  }
}

TEST_F(CardStart, MapPrefixNamesTheGridAndTileFiles) {
  lakecard::CARD card = lakecard::DefaultCard(Folder("ab"), 16);
  card.sPrefix = "ab";
  card.grids.resize(1);
  ASSERT_TRUE(lakecard::bWriteCard(card));
  ASSERT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), nullptr), 15);
  EXPECT_STREQ(MapPrefix, "ab");
  EXPECT_TRUE(GridDefsValid[0]) << "ab1A.bin found";
  S32 s32Error = -1;
  FNW_TILE* pTile = GetFnwImageTileFromScaleAndID(0, 0, nullptr, &s32Error, FALSE);
  ASSERT_NE(pTile, nullptr) << s32Error;
  cl_free(pTile);
}

TEST_F(CardStart, MetricTagInEitherPlace) {
  const lakecard::CARD card = WriteDefaultCard("metric", 16);
  const std::string sGrid = card.sFolder + "mngrddef.bin";
  const std::vector<U8> base = ReadAll(sGrid);
  const size_t nTags = base.size() - 8;
  for (size_t nAt : {nTags, nTags + 4}) {
    std::vector<U8> v = base;
    Put32(&v, nAt, FNW_METRIC_TAG);
    ASSERT_TRUE(lakecard::bWriteFile(sGrid, v));
    ASSERT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), nullptr), 15);
    EXPECT_TRUE(isMetricEncoded) << nAt;
  }
  std::vector<U8> v = base;
  v.resize(nTags);  // no tags at all
  ASSERT_TRUE(lakecard::bWriteFile(sGrid, v));
  ASSERT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), nullptr), 15);
  EXPECT_FALSE(isMetricEncoded);
}

TEST_F(CardStart, GridWithoutItsFirstTileFileIsNotUsable) {
  const lakecard::CARD card = WriteDefaultCard("partial", 16);
  ASSERT_EQ(remove((card.sFolder + "mn2A.bin").c_str()), 0);
  ASSERT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), nullptr), 15);
  EXPECT_TRUE(GridDefsValid[0]);
  EXPECT_FALSE(GridDefsValid[1]);
  EXPECT_TRUE(GridDefsValid[2]);
}

// Set-up and grid files outside their format refuse the card, and the open
// card's grid table stays empty; nothing is read past a record.
TEST_F(CardStart, CardsOutsideTheFormatAreRefused) {
  struct CASE {
    const char* pcName;
    const char* pcFile;  // "setup" or "grid"
    S32 s32Cut;          // the file's new size, or -1
    size_t nAt;          // an S32 written at this offset, when s32Cut is -1
    S32 s32Value;
  };
  constexpr size_t REC = 4;  // first grid record
  const CASE cases[] = {
      {"set-up file missing", "setup", 0, 0, 0},
      {"set-up file short", "setup", 20, 0, 0},
      {"zone 0", "setup", -1, 0, 0},
      {"zone 61", "setup", -1, 0, 61},
      {"no grids", "grid", -1, 0, 0},
      {"nineteen grids", "grid", -1, 0, 19},
      {"negative grid count", "grid", -1, 0, -1},
      {"grid file missing", "grid", 0, 0, 0},
      {"grid record cut short", "grid", 30, 0, 0},
      {"negative columns", "grid", -1, REC + 28, -2},
      {"negative rows", "grid", -1, REC + 32, -2},
      {"cell width 0", "grid", -1, REC + 20, 0},
      {"negative cell height", "grid", -1, REC + 24, -512},
      {"cells beyond 32 bits", "grid", -1, REC + 28, 0x40000000},
      {"grid far off the zone", "grid", -1, REC + 4, 2000000000},
      {"resolution 0", "grid", -1, REC + 40, 0},
      {"resolution not a number", "grid", -1, REC + 40, 0x7FF80000},
  };
  const lakecard::CARD card = WriteDefaultCard("refused", 16);
  const std::string sSetup = card.sFolder + "setup.bin", sGrid = card.sFolder + "mngrddef.bin";
  const std::vector<U8> setup = ReadAll(sSetup), grid = ReadAll(sGrid);
  for (const CASE& c : cases) {
    const bool bSetup = strcmp(c.pcFile, "setup") == 0;
    std::vector<U8> v = bSetup ? setup : grid;
    if (c.s32Cut >= 0) {
      v.resize(static_cast<size_t>(c.s32Cut));
    } else {
      Put32(&v, c.nAt, c.s32Value);
    }
    const std::string& sPath = bSetup ? sSetup : sGrid;
    if (c.s32Cut == 0) {
      remove(sPath.c_str());
    } else {
      ASSERT_TRUE(lakecard::bWriteFile(sPath, v));
    }
    EXPECT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), nullptr), 0) << c.pcName;
    EXPECT_EQ(NumGrids, 0) << c.pcName;
    ASSERT_TRUE(lakecard::bWriteFile(sSetup, setup));
    ASSERT_TRUE(lakecard::bWriteFile(sGrid, grid));
  }
  EXPECT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), nullptr), 15) << "the card itself is sound";
}

TEST_F(CardStart, CardNameIsCutToTheCallersLength) {
  const lakecard::CARD card = WriteDefaultCard("named", 16);
  char ac[16];
  memset(ac, 'x', sizeof ac);
  EXPECT_TRUE(FnwGetCardName(card.sFolder.c_str(), ac, 16));
  EXPECT_STREQ(ac, "TEST LAKE");
  EXPECT_TRUE(FnwGetCardName(card.sFolder.c_str(), ac, 5));
  EXPECT_STREQ(ac, "TEST");
  EXPECT_FALSE(FnwGetCardName(Folder("none").c_str(), ac, 16));
  EXPECT_STREQ(ac, "");
}

}  // namespace
