// Text images: fonts.txt and font files (with their checks), text drawing
// pixel by pixel with small hand-made glyphs, the world-to-pixel placement
// and angles of labels, depth labels and map symbols; and the fonts the card
// writer renders from the free face.
#include <cstring>

#include "lake_fixture.h"
#include "lakechart/cl_text.h"
#include "lakechart/fnw_colors.h"
#include "lakechart/fnw_objtext.h"

namespace {

using lakecard::GLYPH;

// 'A' a 2 x 3 block, 'B' a single pixel over an empty row, code 300 (slot 0)
// a 1 x 1 block.
std::vector<GLYPH> SmallGlyphs() {
  return {GLYPH{'A', 2, 3, std::vector<U8>(6, 1)}, GLYPH{'B', 1, 2, {0, 1}}, GLYPH{300, 1, 1, {1}}};
}

void Put32(std::vector<U8>* p, size_t at, S32 v) {
  for (int i = 0; i < 4; ++i) (*p)[at + static_cast<size_t>(i)] = static_cast<U8>(static_cast<U32>(v) >> (8 * i));
}

class TextTest : public LakeTest {
 protected:
  void SetUp() override {
    LakeTest::SetUp();
    m_sFolder = Folder("fonts");
    std::filesystem::create_directories(m_sFolder);
    WriteFontList("12 ,small.bin\r\n");
    WriteFont("small.bin", lakecard::FontFile(SmallGlyphs()));
    m_bm.palette.nColorCount = 1;
    m_pixels.assign(20 * 20, 0);
    m_bm.s32Width = m_bm.s32Height = 20;
    m_bm.pu8Pixels = m_pixels.data();
  }
  void TearDown() override {
    TextImagesDestroy(&m_text);
    LakeTest::TearDown();
  }

  void WriteFontList(const std::string& s) {
    ASSERT_TRUE(lakecard::bWriteFile(m_sFolder + "fonts.txt", std::vector<U8>(s.begin(), s.end())));
  }
  void WriteFont(const std::string& sName, const std::vector<U8>& bytes) {
    ASSERT_TRUE(lakecard::bWriteFile(m_sFolder + sName, bytes));
  }
  // Memory rows (bottom first) of the 20 x 20 bitmap that hold index u8.
  std::vector<std::pair<S32, S32>> Ink(U8 u8) const {
    std::vector<std::pair<S32, S32>> v;
    for (S32 i = 0; i < 400; ++i) {
      if (m_pixels[static_cast<size_t>(i)] == u8) v.emplace_back(i % 20, i / 20);
    }
    return v;
  }

  std::string m_sFolder;
  TEXT_IMAGES m_text{};
  BM_IMAGE m_bm{};
  std::vector<U8> m_pixels;
};

TEST_F(TextTest, FontListLines) {
  const std::string sGood = "12 ,small.bin\r\n";
  const struct {
    const char* pcName;
    std::string sList;  // "-": no fonts.txt
    S32 s32Size;
    S32 s32Result;
  } cases[] = {
      {"one font", sGood, 12, clError_Success},
      {"last line without carriage return", "8 ,x.bin\r\n12 ,small.bin", 12, clError_Success},
      {"final line feed adds nothing", "12 ,small.bin\n", 12, clError_Success},
      {"blank after comma", "12 , small.bin\r\n", 12, clError_Success},
      {"first entry of the size wins", "12 ,small.bin\r\n12 ,missing.bin\r\n", 12, clError_Success},
      {"empty line between", "8 ,x.bin\r\n\n12 ,small.bin\r\n", 12, clError_FontFileInvalid},
      {"carriage return alone between", "8 ,x.bin\r\n\r\n12 ,small.bin\r\n", 12, clError_FontFileInvalid},
      {"no comma", "12 small.bin\r\n", 12, clError_FontFileInvalid},
      {"no name", "12 ,\r\n", 12, clError_FontFileInvalid},
      {"name of 128 characters", "12 ," + std::string(128, 'n') + "\r\n", 12, clError_FontFileInvalid},
      {"size not listed", sGood, 18, clError_FontFileMissing},
      {"font file missing", "12 ,missing.bin\r\n", 12, clError_FontFileIo},
      {"empty list", "", 12, clError_FontFileEmpty},
      {"no list", "-", 12, clError_FontFileIo},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pcName);
    std::filesystem::remove(m_sFolder + "fonts.txt");
    if (c.sList != "-") WriteFontList(c.sList);
    EXPECT_EQ(TextImagesInit(&m_text, m_sFolder.c_str(), c.s32Size), c.s32Result);
    EXPECT_EQ(TextImagesAreValid(&m_text), c.s32Result == clError_Success ? TRUE : FALSE);
    TextImagesDestroy(&m_text);
    EXPECT_EQ(ClHeapUnitsInUse(), 0);
  }
}

TEST_F(TextTest, FontFilesAreCheckedBeforeUse) {
  const std::vector<U8> good = lakecard::FontFile(SmallGlyphs());
  const S32 s32Head = 8 + 16 * 3;
  const struct {
    const char* pcName;
    size_t nAt;  // S32 written there; SIZE_MAX: the file cut to nCut bytes
    S32 s32Value;
    size_t nCut;
    S32 s32Result;
  } cases[] = {
      {"sound", SIZE_MAX, 0, good.size(), clError_Success},
      {"shorter than the header", SIZE_MAX, 0, 6, clError_FontFileInvalid},
      {"cut inside the records", SIZE_MAX, 0, 30, clError_FontFileInvalid},
      {"cut inside the pixels", SIZE_MAX, 0, good.size() - 1, clError_FontFileInvalid},
      {"stated size below the records", 0, s32Head - 1, good.size(), clError_FontFileInvalid},
      {"negative glyph count", 4, -1, good.size(), clError_FontFileInvalid},
      {"glyph count beyond the file", 4, 1000, good.size(), clError_FontFileInvalid},
      {"offset inside the records", 8 + 4, 8, good.size(), clError_FontFileInvalid},
      {"pixels past the block", 8 + 4, s32Head + 5, good.size(), clError_FontFileInvalid},
      {"negative width", 8 + 8, -2, good.size(), clError_FontFileInvalid},
      {"huge height", 8 + 12, 0x40000000, good.size(), clError_FontFileInvalid},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pcName);
    std::vector<U8> bytes = good;
    if (c.nAt != SIZE_MAX) Put32(&bytes, c.nAt, c.s32Value);
    bytes.resize(c.nCut);
    WriteFont("small.bin", bytes);
    EXPECT_EQ(TextImagesInit(&m_text, m_sFolder.c_str(), 12), c.s32Result);
    EXPECT_EQ(TextImagesAreValid(&m_text), c.s32Result == clError_Success ? TRUE : FALSE);
    TextImagesDestroy(&m_text);
  }
}

TEST_F(TextTest, SizeChangesLoadOnlyWhenNeededAndAMissingSizeLeavesNoGlyphs) {
  WriteFontList("12 ,small.bin\r\n14 ,small14.bin\r\n");
  WriteFont("small14.bin", lakecard::FontFile({GLYPH{'A', 4, 4, std::vector<U8>(16, 1)}}));
  ASSERT_EQ(TextImagesInit(&m_text, m_sFolder.c_str(), 12), clError_Success);
  const U8* pu8First = m_text.pu8Glyphs;
  EXPECT_EQ(TextChangeFontSize(&m_text, m_sFolder.c_str(), 12), clError_Success);
  EXPECT_EQ(m_text.pu8Glyphs, pu8First);
  ASSERT_EQ(TextChangeFontSize(&m_text, m_sFolder.c_str(), 14), clError_Success);
  EXPECT_EQ(TextGlyphOf(&m_text, 'A')->s32Width, 4);
  EXPECT_EQ(TextGlyphOf(&m_text, 'B'), nullptr);
  EXPECT_EQ(TextChangeFontSize(&m_text, m_sFolder.c_str(), 20), clError_FontFileMissing);
  EXPECT_FALSE(TextImagesAreValid(&m_text));
  EXPECT_EQ(TextGlyphOf(&m_text, 'A'), nullptr);
}

TEST_F(TextTest, GlyphSlotsAndMeasure) {
  ASSERT_EQ(TextImagesInit(&m_text, m_sFolder.c_str(), 12), clError_Success);
  ASSERT_NE(TextGlyphOf(&m_text, 'A'), nullptr);
  EXPECT_EQ(TextGlyphOf(&m_text, 'C'), nullptr);
  // Codes outside the printable range share slot 0, which holds code 300.
  ASSERT_NE(TextGlyphOf(&m_text, '\x01'), nullptr);
  EXPECT_EQ(TextGlyphOf(&m_text, '\x01')->s32Code, 300);
  const struct {
    const char* pcText;
    S32 w, h;
  } cases[] = {{"A", 2, 3}, {"AB", 3, 3}, {"ACB", 3, 3}, {"A\nB", 2, 5}, {"B\nAA", 4, 5}, {"CC", 0, 0}, {"", 0, 0}};
  for (const auto& c : cases) {
    S32 w = -1, h = -1;
    TextMeasure(&m_text, c.pcText, static_cast<S32>(strlen(c.pcText)), &w, &h);
    EXPECT_EQ(w, c.w) << c.pcText;
    EXPECT_EQ(h, c.h) << c.pcText;
  }
}

TEST_F(TextTest, TextStandsCentredOnItsPointWithAnOutline) {
  ASSERT_EQ(TextImagesInit(&m_text, m_sFolder.c_str(), 12), clError_Success);
  // "AB" is 3 wide and 3 high; centred at drawing (10, 10), memory row 10:
  // columns 9 ... 11, rows 8 ... 10 (the block's top at 10 + 3 / 2 = 11,
  // exclusive). B's ink is its second stored row: row 9.
  TextRender(&m_text, &m_bm, "AB", 2, TRUE, 10, 10, 0, 0, CL_u32Rgb(255, 0, 0), CL_u32Rgb(0, 0, 255));
  ASSERT_EQ(m_bm.palette.nColorCount, 3);
  const std::vector<std::pair<S32, S32>> text = Ink(1);
  const std::vector<std::pair<S32, S32>> want = {{9, 8}, {10, 8}, {9, 9}, {10, 9}, {11, 9}, {9, 10}, {10, 10}};
  EXPECT_EQ(text, want);
  // The outline: every pixel one step beside the ink that is not ink.
  const std::vector<std::pair<S32, S32>> outline = Ink(2);
  EXPECT_EQ(outline.size(), 10u);
  for (const auto& [x, y] : outline) {
    bool bBeside = false;
    for (const auto& [tx, ty] : text) bBeside = bBeside || std::abs(tx - x) + std::abs(ty - y) == 1;
    EXPECT_TRUE(bBeside) << x << "," << y;
  }
}

TEST_F(TextTest, RotatedTextTurnsAboutItsPointAndClips) {
  ASSERT_EQ(TextImagesInit(&m_text, m_sFolder.c_str(), 12), clError_Success);
  // A one-pixel glyph (slot 0) to the right of the pivot, turned 90 degrees
  // counter-clockwise, lands above it (memory rows grow upwards).
  DrawText(&m_text, 10, 10, &m_bm, 13, 11, 90, "\x01", 1, 7);
  EXPECT_EQ(Ink(7), (std::vector<std::pair<S32, S32>>{{10, 13}}));
  // Far outside: nothing written, nothing out of bounds.
  DrawText(&m_text, 10, 10, &m_bm, 500, -400, 33, "AAAA", 4, 8);
  DrawText(&m_text, 0, 0, &m_bm, -1, 2, 0, "A", 1, 9);
  EXPECT_EQ(Ink(8).size(), 0u);
  EXPECT_EQ(Ink(9), (std::vector<std::pair<S32, S32>>{{0, 0}, {0, 1}}));
}

TEST_F(TextTest, LabelPositionsAndAngles) {
  CL_LABEL_CONTEXT ctx{};
  ctx.dest.s32Width = 800;
  ctx.dest.s32Height = 480;
  ctx.s32CentreEasting = 1000;
  ctx.s32CentreNorthing = 5000;
  ctx.dScale = 2.0;
  const struct {
    S32 r, e, n, x, y;
  } places[] = {
      {0, 1000, 5000, 400, 240}, {0, 1200, 5000, 500, 240}, {0, 1000, 5100, 400, 190}, {0, 800, 4900, 300, 290},
      {90, 1200, 5000, 400, 140}, {90, 1000, 5100, 350, 240}, {180, 1200, 5000, 300, 240}, {270, 1000, 5100, 450, 240},
  };
  for (const auto& p : places) {
    ctx.s32Rotation = p.r;
    S32 x = 0, y = 0;
    LabelWorldToPixel(&ctx, p.e, p.n, &x, &y);
    EXPECT_EQ(x, p.x) << p.r << " " << p.e << "," << p.n;
    EXPECT_EQ(y, p.y) << p.r << " " << p.e << "," << p.n;
  }
  const struct {
    S32 s32Tenths, r, s32Degrees;
  } angles[] = {{0, 90, 0},     {1000, 90, 370}, {100, 0, 10},     {-100, 0, 350}, {900, 0, 90},
                {2700, 0, 270}, {901, 0, 270},   {2699, 0, 450},   {3599, 0, 360}, {45, 0, 5},
                {44, 0, 4},     {450, 360, 45},  {-3600 * 2, 0, 0}};
  for (const auto& a : angles) EXPECT_EQ(LabelDrawingAngle(a.s32Tenths, a.r), a.s32Degrees) << a.s32Tenths;
}

TEST_F(TextTest, DepthLabelTexts) {
  const struct {
    S32 v;
    CL_BOOL bMetric;
    const char* pc;
  } cases[] = {{14, TRUE, "3.5"}, {13, TRUE, "3.25"}, {10, TRUE, "2.5"}, {12, TRUE, "3"}, {1, TRUE, "0.25"},
               {14, FALSE, "14"}};
  for (const auto& c : cases) {
    char ac[16];
    FnwDepthLabelText(c.v, c.bMetric, ac, sizeof ac);
    EXPECT_STREQ(ac, c.pc) << c.v;
  }
}

// Labels through the label context on an open card with generated fonts.
class LabelDrawTest : public LakeTest {
 protected:
  void SetUp() override {
    LakeTest::SetUp();
    m_card = WriteDefaultCard("card", 64);
    ASSERT_EQ(FnwToCorvaneInit(m_card.sFolder.c_str(), nullptr), m_card.s32Zone);
    ASSERT_EQ(TextImagesInit(&m_text, m_card.sFolder.c_str(), 18), clError_Success);
    m_pixels.assign(200 * 100, 0);
    m_ctx.pText = &m_text;
    m_ctx.dest.s32Width = 200;
    m_ctx.dest.s32Height = 100;
    m_ctx.dest.pu8Pixels = m_pixels.data();
    m_ctx.dest.palette.nColorCount = 1;
    m_ctx.dest.palette.colors[0] = ClColor{64, 64, 64};
    m_ctx.s32CentreEasting = 10000;
    m_ctx.s32CentreNorthing = 20000;
    m_ctx.dScale = 1.0;
  }
  void TearDown() override {
    LabelContextFree(&m_ctx);
    TextImagesDestroy(&m_text);
    LakeTest::TearDown();
  }
  // Bounding box of the pixels that are not 0, in drawing coordinates
  // {min x, min y, max x, max y}; all -1 when none.
  std::array<S32, 4> Box() const {
    std::array<S32, 4> b{-1, -1, -1, -1};
    for (S32 i = 0; i < 200 * 100; ++i) {
      if (m_pixels[static_cast<size_t>(i)] == 0) continue;
      const S32 x = i % 200, y = 99 - i / 200;
      b = b[0] < 0 ? std::array<S32, 4>{x, y, x, y}
                   : std::array<S32, 4>{std::min(b[0], x), std::min(b[1], y), std::max(b[2], x), std::max(b[3], y)};
    }
    return b;
  }
  lakecard::CARD m_card;
  TEXT_IMAGES m_text{};
  CL_LABEL_CONTEXT m_ctx{};
  std::vector<U8> m_pixels;
};

TEST_F(LabelDrawTest, GeneratedFontsDrawATextCentredOnItsWorldPosition) {
  for (const S32 s32Size : m_card.fontSizes) {
    ASSERT_EQ(TextChangeFontSize(&m_text, m_card.sFolder.c_str(), s32Size), clError_Success);
    for (char c = 'A'; c <= 'Z'; ++c) ASSERT_NE(TextGlyphOf(&m_text, c), nullptr) << c;
    EXPECT_GE(TextGlyphOf(&m_text, 'M')->s32Height, s32Size);
  }
  // 20 m east and 10 m north of the centre at 1 m per pixel.
  CorvaneDisplayTextChar(&m_ctx, "Lake", 4, 10020, 20010, 0, 18, CL_u32Rgb(0, 0, 255), 0);
  EXPECT_EQ(m_ctx.s32FontError, clError_Success);
  const std::array<S32, 4> b = Box();
  ASSERT_GE(b[0], 0);
  const S32 s32MidX = (b[0] + b[2]) / 2, s32MidY = (b[1] + b[3]) / 2;
  EXPECT_NEAR(s32MidX, 120, 3);
  EXPECT_NEAR(s32MidY, 40, 5);
  EXPECT_GT(b[2] - b[0], 25);  // four glyphs of an 18-pixel font
  // A size the card lacks: the error is kept and nothing more is drawn.
  const std::vector<U8> before = m_pixels;
  CorvaneDisplayTextChar(&m_ctx, "X", 1, 10000, 20000, 0, 33, 0, 0);
  EXPECT_EQ(m_ctx.s32FontError, clError_FontFileMissing);
  EXPECT_EQ(m_pixels, before);
}

TEST_F(LabelDrawTest, DepthLabelsSkipZeroLongAndShallowTextsAndWearAHalo) {
  DoFilter = FALSE;
  const struct {
    const char* pcDigits;
    S32 s32Offset;
    bool bDrawn;
  } cases[] = {{"0", 0, false}, {"12345678", 0, false}, {"5", -5, false}, {"5", -4, true}, {"15", 0, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pcDigits);
    std::fill(m_pixels.begin(), m_pixels.end(), 0);
    DepthOffset = c.s32Offset;
    const S32 nBefore = nDisplayTextChar;
    DisplayTextChar(&m_ctx, c.pcDigits, static_cast<S32>(strlen(c.pcDigits)), 10000, 20000, 0, 14, TRUE);
    EXPECT_EQ(nDisplayTextChar, nBefore + 1);
    EXPECT_EQ(Box()[0] >= 0, c.bDrawn);
  }
  DepthOffset = 0;
  // The halo is the water colour of the depth; the text black.
  const FNW_QUAD q = DepthColor(15, 15, HighlightDepth, HighlightDepthRange, ShowDepthColors);
  S32 s32Halo = -1, s32Black = -1;
  for (S32 i = 0; i < m_ctx.dest.palette.nColorCount; ++i) {
    const ClColor& c = m_ctx.dest.palette.colors[i];
    if (c.ucRed == q[2] && c.ucGreen == q[1] && c.ucBlue == q[0]) s32Halo = i;
    if (i > 0 && c.ucRed == 0 && c.ucGreen == 0 && c.ucBlue == 0) s32Black = i;
  }
  ASSERT_GT(s32Halo, 0);
  ASSERT_GT(s32Black, 0);
  EXPECT_NE(std::count(m_pixels.begin(), m_pixels.end(), s32Halo), 0);
  EXPECT_NE(std::count(m_pixels.begin(), m_pixels.end(), s32Black), 0);
}

TEST_F(LabelDrawTest, SymbolsAreScaledCentredAndWhiteIsTransparent) {
  // A 4 x 2 symbol: white but for its two middle columns in red.
  const std::string sPath = m_card.sFolder + "sym.bmp";
  std::vector<U8> quads = {255, 255, 255, 0, 0, 0, 255, 0};
  ASSERT_TRUE(lakecard::bWriteBmp8(sPath, 4, 2, {0, 1, 1, 0, 0, 1, 1, 0}, quads, 2, false));
  const struct {
    S32 s32Percent;
    std::array<S32, 4> box;
  } cases[] = {{100, {99, 49, 100, 50}}, {200, {98, 48, 101, 51}}};
  for (const auto& c : cases) {
    std::fill(m_pixels.begin(), m_pixels.end(), 0);
    CorvaneDisplayBitmap(&m_ctx, sPath.c_str(), c.s32Percent, 10000, 20000);
    EXPECT_EQ(Box(), c.box) << c.s32Percent;
  }
  EXPECT_EQ(m_ctx.s32BitmapError, clError_Success);
  std::fill(m_pixels.begin(), m_pixels.end(), 0);
  CorvaneDisplayBitmap(&m_ctx, (m_card.sFolder + "none.bmp").c_str(), 100, 10000, 20000);
  EXPECT_EQ(m_ctx.s32BitmapError, clError_FileIo);
  EXPECT_EQ(Box()[0], -1);
}

}  // namespace
