// Pictures: PNG files written by libpng (the oracle) with each row filter,
// other formats, chunks and damage; the snapshot writer's own files; the BMP
// fallback; stale requests; the built-in pictures against libpng's reading of
// the same bytes; and the card task's handling of the three commands.
#include <gtest/gtest.h>
#include <png.h>
#include <zlib.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "card_fixture.h"
#include "generated/g_mutexes.h"
#include "platform/t_mmc_picture.h"
#include "platform/u_mmc.h"
#include "runtime/l_mutex.h"
#include "ui/g_box.h"
#include "ui/g_buffers.h"
#include "ui/g_pixel.h"

using namespace card_fixture;

namespace {

constexpr int W = 800, H = 480;

// Pixels of a test picture, 8 bits a channel, rows top first.
std::vector<U8> Pixels(int nWidth, int nHeight, int nChannels, U32 u32Seed) {
  std::vector<U8> v(static_cast<size_t>(nWidth) * nHeight * nChannels);
  U32 u = u32Seed;
  for (int y = 0; y < nHeight; ++y) {
    for (int x = 0; x < nWidth * nChannels; ++x) {
      u = u * 1103515245u + 12345u;
      // Smooth areas with noise, so every filter has work to do.
      v[static_cast<size_t>(y) * nWidth * nChannels + x] = static_cast<U8>((x / 7 + y * 3 + ((u >> 16) & 15)) & 0xFF);
    }
  }
  return v;
}

struct PNG_OPTIONS {
  int nWidth = W, nHeight = H;
  int nColourType = PNG_COLOR_TYPE_RGB;
  int nDepth = 8;
  int nInterlace = PNG_INTERLACE_NONE;
  int nFilters = PNG_ALL_FILTERS;
  size_t nIdatBytes = 8192;  // IDAT chunk size
  bool bText = false;        // text chunks before and after the image data
};

int Channels(int nColourType) {
  return nColourType == PNG_COLOR_TYPE_RGB ? 3 : nColourType == PNG_COLOR_TYPE_RGBA ? 4 : 1;
}

bool WritePng(const std::string& sFile, const std::vector<U8>& pixels, const PNG_OPTIONS& o) {
  FILE* pf = fopen(sFile.c_str(), "wb");
  if (pf == nullptr) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    fclose(pf);
    return false;
  }
  png_init_io(png, pf);
  png_set_IHDR(png, info, o.nWidth, o.nHeight, o.nDepth, o.nColourType, o.nInterlace, PNG_COMPRESSION_TYPE_DEFAULT,
               PNG_FILTER_TYPE_DEFAULT);
  png_set_filter(png, PNG_FILTER_TYPE_BASE, o.nFilters);
  png_set_compression_buffer_size(png, o.nIdatBytes);
  png_text text{};
  char acKey[] = "Comment", acText[] = "before the image";
  text.compression = PNG_TEXT_COMPRESSION_NONE;
  text.key = acKey;
  text.text = acText;
  if (o.bText) png_set_text(png, info, &text, 1);
  png_write_info(png, info);
  const size_t nRow = static_cast<size_t>(o.nWidth) * Channels(o.nColourType) * (o.nDepth / 8);
  std::vector<png_bytep> rows(static_cast<size_t>(o.nHeight));
  for (int y = 0; y < o.nHeight; ++y) rows[y] = const_cast<png_bytep>(pixels.data() + y * nRow);
  png_write_image(png, rows.data());
  png_infop end = png_create_info_struct(png);
  char acAfter[] = "after the image";
  text.text = acAfter;
  if (o.bText) png_set_text(png, end, &text, 1);
  png_write_end(png, end);
  png_destroy_info_struct(png, &end);
  png_destroy_write_struct(&png, &info);
  return fclose(pf) == 0;
}

// What libpng reads from a file or from bytes: 8-bit RGB rows, top first.
std::vector<U8> ReadWithLibpng(const std::vector<U8>& bytes) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, bytes.data(), bytes.size())) return {};
  image.format = PNG_FORMAT_RGB;
  std::vector<U8> v(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, v.data(), 0, nullptr)) return {};
  return v;
}

std::vector<U8> ReadFile(const std::string& s) {
  std::ifstream f(s, std::ios::binary);
  return std::vector<U8>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}
void WriteFile(const std::string& s, const std::vector<U8>& v) {
  std::ofstream(s, std::ios::binary).write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size()));
}

// The bitmap pixel that rows-top-first RGB pixel (x, y) should become.
COLOR Expected(const std::vector<U8>& rgb, int x, int y) {
  const U8* p = rgb.data() + (static_cast<size_t>(y) * W + x) * 3;
  return G_PIXEL_colorFromRgb(p[0], p[1], p[2]);
}

class Pictures : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    COLOR_vResetColorTable();
    m_sDir = TEST_sTempDir();
    m_pBitmap = G_BUFFERS_pCreateFullScreenBitmap();
    ASSERT_NE(m_pBitmap, nullptr);
    Paint(0x1234);
    T_MMC_vSetStatus(BUSY);
  }
  void TearDown() override {
    G_BUFFERS_vFreeFullScreenBitmap(m_pBitmap);
    std::error_code ec;
    fs::remove_all(m_sDir, ec);
    T_MMC_vResetMessage();
  }

  void Paint(COLOR c) const {
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) *G_PIXEL_pLogical(m_pBitmap, x, y) = c;
    }
  }
  COLOR At(int x, int yFromTop) const { return *G_PIXEL_pLogical(m_pBitmap, x, H - 1 - yFromTop); }
  static COLOR Background() { return gCOLOR_pcolColorTable[T_MMC_PICTURE_BACKGROUND]; }

  // A load as command 64 makes it, with a pool copy of the name.
  SAVE_STATUS Load(const std::string& sFile, U32 u32Id = 7, U32 u32Latest = 7) const {
    char* pc = static_cast<char*>(H_MEMORY_pvMalloc(static_cast<U32>(sFile.size() + 1)));
    memcpy(pc, sFile.c_str(), sFile.size() + 1);
    T_MMC_vReadBMP16(pc, m_pBitmap, u32Id, &u32Latest);
    return T_MMC_eGetStatus();
  }
  // Number of pixels that differ from the RGB picture.
  int Mismatches(const std::vector<U8>& rgb) const {
    int n = 0;
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) n += At(x, y) != Expected(rgb, x, y);
    }
    return n;
  }
  bool AllBackground() const {
    for (int y = 0; y < H; ++y) {
      for (int x = 0; x < W; ++x) {
        if (At(x, y) != Background()) return false;
      }
    }
    return true;
  }

  std::string m_sDir;
  BITMAP* m_pBitmap = nullptr;
};

TEST_F(Pictures, EachRowFilterLoadsAsTheRgb565OfItsPixels) {
  const std::vector<U8> rgb = Pixels(W, H, 3, 1);
  const struct {
    const char* pcName;
    int nFilters;
  } aCases[] = {{"None", PNG_FILTER_NONE}, {"Sub", PNG_FILTER_SUB},     {"Up", PNG_FILTER_UP},
                {"Average", PNG_FILTER_AVG}, {"Paeth", PNG_FILTER_PAETH}, {"adaptive", PNG_ALL_FILTERS}};
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pcName);
    PNG_OPTIONS o;
    o.nFilters = c.nFilters;
    const std::string sFile = m_sDir + "/S00001.PNG";
    ASSERT_TRUE(WritePng(sFile, rgb, o));
    Paint(0);
    EXPECT_EQ(Load(sFile), SUCCESS);
    EXPECT_EQ(Mismatches(rgb), 0);
  }
}

// Other chunks before, between and after the image data, image data in
// chunks of 100 bytes, and empty image data chunks, are all walked over.
TEST_F(Pictures, ChunksAroundAndBetweenTheImageDataAreSkipped) {
  const std::vector<U8> rgb = Pixels(W, H, 3, 2);
  PNG_OPTIONS o;
  o.bText = true;
  o.nIdatBytes = 100;
  const std::string sFile = m_sDir + "/S00002.PNG";
  ASSERT_TRUE(WritePng(sFile, rgb, o));
  // An empty IDAT and a private chunk after every fifth image data chunk.
  const std::vector<U8> in = ReadFile(sFile);
  std::vector<U8> out(in.begin(), in.begin() + 8);
  int nIdat = 0;
  for (size_t p = 8; p + 12 <= in.size();) {
    const U32 n = static_cast<U32>(in[p]) << 24 | in[p + 1] << 16 | in[p + 2] << 8 | in[p + 3];
    out.insert(out.end(), in.begin() + static_cast<long>(p), in.begin() + static_cast<long>(p + 12 + n));
    if (memcmp(&in[p + 4], "IDAT", 4) == 0 && ++nIdat % 5 == 0) {
      const U8 au8Extra[] = {0, 0, 0, 0, 'I', 'D', 'A', 'T', 1, 2, 3, 4, 0, 0, 0, 2, 'p', 'r', 'V', 't', 9, 9, 5, 6, 7, 8};
      out.insert(out.end(), std::begin(au8Extra), std::end(au8Extra));
    }
    p += 12 + n;
  }
  ASSERT_GT(nIdat, 100);
  WriteFile(sFile, out);
  EXPECT_EQ(Load(sFile), SUCCESS);
  EXPECT_EQ(Mismatches(rgb), 0);
}

TEST_F(Pictures, OtherFormatsLeaveTheBitmapFilledAndFail) {
  const struct {
    const char* pcName;
    PNG_OPTIONS o;
  } aCases[] = {
      {"640 x 480", [] { PNG_OPTIONS o; o.nWidth = 640; return o; }()},
      {"800 x 600", [] { PNG_OPTIONS o; o.nHeight = 600; return o; }()},
      {"RGB with alpha", [] { PNG_OPTIONS o; o.nColourType = PNG_COLOR_TYPE_RGBA; return o; }()},
      {"grey", [] { PNG_OPTIONS o; o.nColourType = PNG_COLOR_TYPE_GRAY; return o; }()},
      {"16 bits a channel", [] { PNG_OPTIONS o; o.nDepth = 16; return o; }()},
      {"interlaced", [] { PNG_OPTIONS o; o.nInterlace = PNG_INTERLACE_ADAM7; return o; }()},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pcName);
    const std::vector<U8> px = Pixels(c.o.nWidth, c.o.nHeight, Channels(c.o.nColourType) * c.o.nDepth / 8, 3);
    const std::string sFile = m_sDir + "/S00003.PNG";
    ASSERT_TRUE(WritePng(sFile, px, c.o));
    Paint(0);
    EXPECT_EQ(Load(sFile), FAILURE);
    EXPECT_TRUE(AllBackground());
  }
}

TEST_F(Pictures, DamagedFilesFailWithoutHarm) {
  const std::vector<U8> rgb = Pixels(W, H, 3, 4);
  const std::string sFile = m_sDir + "/S00004.PNG";
  ASSERT_TRUE(WritePng(sFile, rgb, PNG_OPTIONS{}));
  const std::vector<U8> good = ReadFile(sFile);
  const struct {
    const char* pcName;
    std::vector<U8> bytes;
  } aCases[] = {
      {"empty", {}},
      {"signature only", std::vector<U8>(good.begin(), good.begin() + 8)},
      {"cut in the image data", std::vector<U8>(good.begin(), good.begin() + static_cast<long>(good.size() / 2))},
      {"no end chunk and cut stream", std::vector<U8>(good.begin(), good.end() - 40)},
      {"a wrong signature", [&] { auto v = good; v[1] = 'X'; return v; }()},
      {"an image data chunk of 4 GB", [&] {
         auto v = good;
         for (size_t p = 8; p + 8 < v.size(); p += 12 + (v[p + 2] << 8 | v[p + 3])) {
           if (memcmp(&v[p + 4], "IDAT", 4) == 0) {
             v[p] = 0xFF;
             break;
           }
         }
         return v;
       }()},
      {"garbage after the zlib header", [&] {
         auto v = good;
         for (size_t i = 8 + 25 + 8 + 2; i < 8 + 25 + 8 + 40; ++i) v[i] = 0xFF;
         return v;
       }()},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pcName);
    WriteFile(sFile, c.bytes);
    EXPECT_EQ(Load(sFile), FAILURE);
  }
  // An unknown filter type in the first row draws nothing.
  std::vector<U8> raw;
  {
    // A stream whose first row uses filter 5, made with zlib.
    std::vector<U8> rows(static_cast<size_t>(H) * (1 + 3 * W), 0);
    rows[0] = 5;
    uLongf n = compressBound(static_cast<uLong>(rows.size()));
    std::vector<U8> z(n);
    ASSERT_EQ(compress(z.data(), &n, rows.data(), static_cast<uLong>(rows.size())), Z_OK);
    z.resize(n);
    raw.assign(good.begin(), good.begin() + 33);  // signature and header
    const U8 au8Len[4] = {static_cast<U8>(n >> 24), static_cast<U8>(n >> 16), static_cast<U8>(n >> 8), static_cast<U8>(n)};
    raw.insert(raw.end(), au8Len, au8Len + 4);
    raw.insert(raw.end(), {'I', 'D', 'A', 'T'});
    raw.insert(raw.end(), z.begin(), z.end());
    raw.insert(raw.end(), {0, 0, 0, 0, 0, 0, 0, 0, 'I', 'E', 'N', 'D', 0xAE, 0x42, 0x60, 0x82});
  }
  WriteFile(sFile, raw);
  EXPECT_EQ(Load(sFile), FAILURE);
  EXPECT_TRUE(AllBackground());
}

TEST_F(Pictures, SnapshotWriterFilesLoadBackExactly) {
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) *G_PIXEL_pLogical(m_pBitmap, x, y) = static_cast<COLOR>(x * 81 + y * 7919 + (x ^ y));
  }
  std::vector<COLOR> before(static_cast<size_t>(W) * H);
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) before[static_cast<size_t>(y) * W + x] = At(x, y);
  }
  const std::string sPng = m_sDir + "/S00005.PNG";
  THUMBNAIL_FILE_HEADER header{};
  ASSERT_TRUE(T_MMC_bWriteSnapshotFiles(m_pBitmap, sPng.c_str(), (m_sDir + "/S00005.DAT").c_str(), &header));
  Paint(0);
  EXPECT_EQ(Load(sPng), SUCCESS);
  int nDiffer = 0;
  for (int y = 0; y < H; ++y) {
    for (int x = 0; x < W; ++x) nDiffer += At(x, y) != before[static_cast<size_t>(y) * W + x];
  }
  EXPECT_EQ(nDiffer, 0);
}

// Without S00001.PNG the BMP of the same name is read when its size is
// exactly the bitmap's; the name changes at its last dot only.
TEST_F(Pictures, BmpOfTheRightSizeIsShownWhenNoPngExists) {
  const std::string sFolder = m_sDir + "/card.v2/SNAPSHOT";
  fs::create_directories(sFolder);
  std::vector<U8> bmp(54, 0);
  bmp[0] = 'B';
  bmp[1] = 'M';
  for (int y = 0; y < H; ++y) {  // bottom row first
    for (int x = 0; x < W; ++x) bmp.insert(bmp.end(), {static_cast<U8>(x), static_cast<U8>(y), static_cast<U8>(x + y)});
  }
  WriteFile(sFolder + "/S00001.BMP", bmp);
  EXPECT_EQ(Load(sFolder + "/S00001.PNG"), SUCCESS);
  EXPECT_EQ(*G_PIXEL_pLogical(m_pBitmap, 0, 0), G_PIXEL_colorFromRgb(0, 0, 0));
  EXPECT_EQ(*G_PIXEL_pLogical(m_pBitmap, 300, 200), G_PIXEL_colorFromRgb(500 & 0xFF, 200, 300 & 0xFF));
  EXPECT_EQ(*G_PIXEL_pLogical(m_pBitmap, 799, 479), G_PIXEL_colorFromRgb((799 + 479) & 0xFF, 479 & 0xFF, 799 & 0xFF));

  bmp.push_back(0);  // one byte too many
  WriteFile(sFolder + "/S00001.BMP", bmp);
  EXPECT_EQ(Load(sFolder + "/S00001.PNG"), FAILURE);
  EXPECT_TRUE(AllBackground());

  char ac[64];
  EXPECT_TRUE(T_MMC_bBmpName("/mnt/mmc0/a.b/S00001.PNG", ac, sizeof ac));
  EXPECT_STREQ(ac, "/mnt/mmc0/a.b/S00001.BMP");
  EXPECT_TRUE(T_MMC_bBmpName("/mnt/mmc0/a.b/PICTURE", ac, sizeof ac));
  EXPECT_STREQ(ac, "/mnt/mmc0/a.b/PICTURE.BMP");
  EXPECT_FALSE(T_MMC_bBmpName("/mnt/mmc0/S00001.PNG", ac, 10));
}

TEST_F(Pictures, StaleRequestDrawsNothing) {
  const std::string sFile = m_sDir + "/S00006.PNG";
  ASSERT_TRUE(WritePng(sFile, Pixels(W, H, 3, 6), PNG_OPTIONS{}));
  EXPECT_EQ(Load(sFile, 3, 4), SUCCESS);
  for (int y = 0; y < H; y += 7) {
    for (int x = 0; x < W; x += 7) ASSERT_EQ(At(x, y), 0x1234);
  }
}

TEST_F(Pictures, BuiltInPicturesAreDrawnAsLibpngReadsThem) {
  struct CASE {
    const char* pcName;
    int (*pfRead)(void*, int, int*);
    int nSize;
    void (*pfDraw)(BITMAP*);
  };
  const CASE aCases[] = {{"weather", U_MMC_nWeatherImageRead, U_MMC_nXMWeatherImageSize(), T_MMC_vReadWeatherBMP},
                         {"lake chart", U_MMC_nFenwaterImageRead, U_MMC_nFenwaterImageSize(), T_MMC_vReadFenwaterBMP}};
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcName);
    std::vector<U8> bytes(static_cast<size_t>(c.nSize));
    int nPos = 0;
    ASSERT_EQ(c.pfRead(bytes.data(), c.nSize, &nPos), c.nSize);
    const std::vector<U8> rgb = ReadWithLibpng(bytes);
    ASSERT_EQ(rgb.size(), static_cast<size_t>(W) * H * 3);
    Paint(0);
    T_MMC_vSetStatus(BUSY);
    c.pfDraw(m_pBitmap);
    EXPECT_EQ(T_MMC_eGetStatus(), SUCCESS);
    EXPECT_EQ(Mismatches(rgb), 0) << "covers an 800 x 480 bitmap exactly";
  }
}

// The lake-chart picture sits at its offsets in other bitmaps: the rest keeps
// the background.
TEST_F(Pictures, LakeChartOffsets) {
  const struct {
    U32 w, h;
    POINT corner;
  } aCases[] = {{834, 600, {34, 120}}, {900, 700, {35, 144}}, {800, 623, {0, 143}}, {700, 400, {-100, -80}}};
  std::vector<U8> bytes(static_cast<size_t>(U_MMC_nFenwaterImageSize()));
  int nPos = 0;
  ASSERT_EQ(U_MMC_nFenwaterImageRead(bytes.data(), U_MMC_nFenwaterImageSize(), &nPos), U_MMC_nFenwaterImageSize());
  const std::vector<U8> rgb = ReadWithLibpng(bytes);
  for (const auto& c : aCases) {
    SCOPED_TRACE(std::to_string(c.w) + " x " + std::to_string(c.h));
    std::vector<U32> buffer(static_cast<size_t>(c.w + 1) * (c.h + 1) / 2 + 1);
    BITMAP* p = G_BUFFERS_pCreateBitmap(c.w, c.h, nullptr, buffer.data());
    ASSERT_NE(p, nullptr);
    const POINT corner = T_MMC_sFenwaterOffset(p);
    EXPECT_EQ(corner.x, c.corner.x);
    EXPECT_EQ(corner.y, c.corner.y);
    T_MMC_vReadFenwaterBMP(p);
    int nBad = 0;
    for (S32 y = 0; y < static_cast<S32>(c.h); ++y) {
      for (S32 x = 0; x < static_cast<S32>(c.w); ++x) {
        const S32 px = x - corner.x, pyTop = H - 1 - (y - corner.y);
        const bool bInside = px >= 0 && px < W && pyTop >= 0 && pyTop < H;
        nBad += *G_PIXEL_pLogical(p, x, y) != (bInside ? Expected(rgb, px, pyTop) : Background());
      }
    }
    EXPECT_EQ(nBad, 0);
    G_BUFFERS_vFreeFullScreenBitmapHeader(p);
  }
}

// The three commands through the card task: the picture is drawn before the
// requester's acknowledgement, the built-in pictures under their mutexes.
class PictureCommands : public CardTask {};

TEST_F(PictureCommands, CardTaskDrawsPicturesBeforeAnswering) {
  StartTask();
  BITMAP* pBitmap = G_BUFFERS_pCreateFullScreenBitmap();
  ASSERT_NE(pBitmap, nullptr);
  const std::string sFile = Card() + "/S00009.PNG";
  const std::vector<U8> rgb = Pixels(W, H, 3, 9);
  ASSERT_TRUE(WritePng(sFile, rgb, PNG_OPTIONS{}));

  U32 u32Latest = 11;
  MSG_LOAD_BITMAP load{};
  load.pBitmap = pBitmap;
  load.pFileName = static_cast<char*>(H_MEMORY_pvMalloc(static_cast<U32>(sFile.size() + 1)));
  memcpy(load.pFileName, sFile.c_str(), sFile.size() + 1);
  load.u32RequestID = 11;
  load.pu32LatestRequestID = &u32Latest;
  SendWait(&load, CMD_ID_LOAD_BMP);
  EXPECT_EQ(load.pFileName, nullptr);
  EXPECT_EQ(T_MMC_eGetStatus(), SUCCESS);
  EXPECT_EQ(*G_PIXEL_pLogical(pBitmap, 10, H - 1 - 20), Expected(rgb, 10, 20));

  MSG_LOAD_XMWEATHER_IMAGE weather{};
  BITMAP* pNone = nullptr;
  weather.ppBitmap = &pNone;  // no bitmap yet: nothing to draw
  SendWait(&weather, CMD_ID_LOAD_XMWEATHER_IMAGE);
  weather.ppBitmap = &pBitmap;
  SendWait(&weather, CMD_ID_LOAD_XMWEATHER_IMAGE);
  const COLOR weatherPixel = *G_PIXEL_pLogical(pBitmap, 10, H - 1 - 20);
  EXPECT_NE(weatherPixel, Expected(rgb, 10, 20));
  MSG_LOAD_FENWATER_IMAGE lake{};
  lake.pBitmap = pBitmap;
  SendWait(&lake, CMD_ID_LOAD_FENWATER_IMAGE);
  EXPECT_NE(*G_PIXEL_pLogical(pBitmap, 10, H - 1 - 20), weatherPixel);
  EXPECT_EQ(T_MMC_eGetStatus(), SUCCESS);

  // While a view holds its bitmap's mutex the card task does not touch it.
  const struct {
    const char* pcName;
    MUTEX mutex;
    std::function<void()> send;
  } aLocked[] = {
      {"weather under mutex 72", RES_XMWEATHER_POS_IMAGE, [&] { SendWait(&weather, CMD_ID_LOAD_XMWEATHER_IMAGE); }},
      {"lake chart under mutex 21", RES_CHART_IMAGES, [&] { SendWait(&lake, CMD_ID_LOAD_FENWATER_IMAGE); }},
  };
  for (const auto& c : aLocked) {
    SCOPED_TRACE(c.pcName);
    const POINT a{0, 0};
    G_BOX_vDrawFilled(pBitmap, 0x0841, &a, W, H);
    ASSERT_EQ(L_MUTEX_LockWait(c.mutex), lsSUCCESS);
    std::atomic<bool> bAnswered{false};
    std::thread sender([&] {
      c.send();
      bAnswered = true;
    });
    EXPECT_FALSE(WaitFor([&] { return bAnswered.load() || *G_PIXEL_pLogical(pBitmap, 0, 0) != 0x0841; }, 300));
    ASSERT_EQ(L_MUTEX_Unlock(c.mutex), lsSUCCESS);
    sender.join();
    EXPECT_TRUE(bAnswered.load());
    EXPECT_NE(*G_PIXEL_pLogical(pBitmap, 0, 0), 0x0841);
  }
  G_BUFFERS_vFreeFullScreenBitmap(pBitmap);
}

}  // namespace
