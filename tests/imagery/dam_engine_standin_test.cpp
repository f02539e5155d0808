// The terrain engine stand-in over a dataset of the terrain writer: records
// that do not fit are refused (a table), tiles are listed in a stable order
// and found by position, heights come only from loaded tiles, meshes stay
// within the caller's capacity and cover the tile counter-clockwise, maps
// are read only into an image of their size, and stand-in TPG photos scale
// as JPEG photos do.
#include "imagery/dam_engine_standin.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "imagery/iit_toolkit_standin.h"
#include "terrain_writer.h"
#include "test_support.h"

namespace {

constexpr S32 OX = 1000000, OY = 6000000;

std::vector<U8> aDescriptor(const DAM_DESCRIPTOR& d) {
  std::vector<U8> a(DAM_DDS_SIZE);
  DAM_vEncodeDescriptor(&d, a.data());
  return a;
}

TEST(DamEngineStandIn, RecordsThatDoNotFitAreRefused) {
  // The sample of the engine's header comment.
  const U8 au8Sample[DAM_DDS_SIZE] = {0x54, 0x44, 0x44, 0x53, 1, 0, 8, 0, 8, 0, 0, 0,
                                      0, 0x10, 0, 0, 0x40, 0x42, 0x0F, 0, 0x80, 0x8D, 0x5B, 0};
  DAM_DESCRIPTOR d{};
  ASSERT_TRUE(DAM_bDecodeDescriptor(au8Sample, sizeof au8Sample, &d));
  EXPECT_EQ(d.u16Columns, 8);
  EXPECT_EQ(d.u16Rows, 8);
  EXPECT_EQ(d.u32TileMM, 4096u);
  EXPECT_EQ(d.s32OriginX, 1000000);
  EXPECT_EQ(d.s32OriginY, 6000000);

  const DAM_DESCRIPTOR good{1, 4, 4, 4096, OX, OY};
  struct CASE {
    const char* name;
    std::vector<U8> bytes;
  };
  std::vector<CASE> cases = {
      {"version 2", aDescriptor(DAM_DESCRIPTOR{2, 4, 4, 4096, OX, OY})},
      {"no columns", aDescriptor(DAM_DESCRIPTOR{1, 0, 4, 4096, OX, OY})},
      {"more tiles than a table holds", aDescriptor(DAM_DESCRIPTOR{1, 200, 200, 4096, OX, OY})},
      {"a count past 32 bits", aDescriptor(DAM_DESCRIPTOR{1, 65535, 65535, 256, OX, OY})},
      {"tiles of 100 m", aDescriptor(DAM_DESCRIPTOR{1, 4, 4, 100, OX, OY})},
      {"past the date line", aDescriptor(DAM_DESCRIPTOR{1, 4, 4, 4096, 20030000, OY})},
      {"beyond the pole limit", aDescriptor(DAM_DESCRIPTOR{1, 4, 4, 4096, OX, 15430000})},
  };
  cases.push_back({"short", aDescriptor(good)});
  cases.back().bytes.pop_back();
  cases.push_back({"bad magic", aDescriptor(good)});
  cases.back().bytes[0] = 'X';
  for (const CASE& c : cases) {
    DAM_DESCRIPTOR out{9, 9, 9, 9, 9, 9};
    EXPECT_FALSE(DAM_bDecodeDescriptor(c.bytes.data(), c.bytes.size(), &out)) << c.name;
    EXPECT_EQ(out.u16Columns, 9) << c.name << ": nothing written";
  }

  const struct {
    const char* name;
    DAM_TILE_HEADER h;
  } tiles[] = {
      {"version 0", {0, 17, 512, 512, 0}},
      {"a grid of one sample", {1, 1, 512, 512, 0}},
      {"a grid of 34", {1, DAM_MAX_GRID + 1, 512, 512, 0}},
      {"a map of 4096", {1, 17, 4096, 512, 0}},
  };
  for (const auto& c : tiles) {
    U8 au8[DAM_TILE_HEADER_SIZE];
    DAM_vEncodeTileHeader(&c.h, au8);
    DAM_TILE_HEADER out{};
    EXPECT_FALSE(DAM_bDecodeTileHeader(au8, sizeof au8, &out)) << c.name;
    EXPECT_FALSE(DAM_bDecodeTileHeader(au8, sizeof au8 - 1, &out)) << c.name;
  }

  // A link of another map type is refused; a name filling its field is cut.
  DAM_LINK l{3, 2, "", 1, 2, 256, 256};
  std::fill_n(l.acName, DAM_LINK_NAME_SIZE - 1, 'N');
  U8 au8[DAM_D2T_ENTRY_SIZE];
  DAM_vEncodeLink(&l, au8);
  au8[8 + 16] = 'Z';  // no terminator in the field
  DAM_LINK out{};
  ASSERT_TRUE(DAM_bDecodeLink(au8, sizeof au8, &out));
  EXPECT_EQ(std::string(out.acName), std::string(16, 'N'));
  EXPECT_EQ(out.s32Width, 256);
  EXPECT_EQ(out.s32Height, 256);
  l.s32Type = 3;
  DAM_vEncodeLink(&l, au8);
  EXPECT_FALSE(DAM_bDecodeLink(au8, sizeof au8, &out));
}

class DamEngineDataset : public ::testing::Test {
 protected:
  void SetUp() override {
    m_sCard = TEST_sTempDir();
    TERRAIN_DATASET s;
    s.u16Columns = 3;
    s.u16Rows = 2;
    s.u16Grid = 33;
    s.tile.s32Z = 80;
    s.tile.s32Depth = 0;
    TERRAIN_TILE wet;
    wet.s32Z = -16;
    wet.s32Depth = 24;
    wet.u8Height = 60;
    s.aTiles[4] = wet;
    TERRAIN_TILE gone;
    gone.bMissing = true;
    s.aTiles[5] = gone;
    s.aPhotos = {TERRAIN_PHOTO{1, 2, "P1", 256, 256, 0x1234}};
    m_sDds = TERRAIN_sWrite(m_sCard, s);
    ASSERT_FALSE(m_sDds.empty());
    InitDamLib(static_cast<U32>(m_au8Work.size()), m_au8Work.data(), 4096, 4096, nullptr);
    ASSERT_EQ(OpenDataset(m_sDds.c_str()), 1);
    SetDataPath((TERRAIN_sChartsDir(m_sCard) + "3D/").c_str());
  }
  void TearDown() override { ShutDownDamLib(); }
  std::string m_sCard, m_sDds;
  std::vector<U8> m_au8Work = std::vector<U8>(1048576);
};

TEST_F(DamEngineDataset, TilesAreListedAndFoundWhereTheyLie) {
  DamRect r{};
  ASSERT_TRUE(ReadDatasetExtents(m_sDds.c_str(), &r));
  EXPECT_EQ(r.west, OX);
  EXPECT_EQ(r.east, OX + 3 * 4096);
  EXPECT_EQ(r.north, OY + 2 * 4096);
  double x = 0, y = 0;
  GetDatasetOrigin(&x, &y);
  EXPECT_EQ(x, OX);
  EXPECT_EQ(y, OY);

  const struct {
    const char* name;
    DamRect rect;
    S32 mode, capacity;
    std::vector<S32> want;
  } cases[] = {
      {"everything, absolute", r, DAM_ABSOLUTE, 64, {0, 1, 2, 3, 4, 5}},
      {"south row, east of the first", {4100, 10, 9000, 4000}, DAM_RELATIVE, 64, {1, 2}},
      {"a capacity of 2", {-1e6, -1e6, 1e6, 1e6}, DAM_RELATIVE, 2, {0, 1}},
      {"edges meeting are not inside", {4096, 0, 8192, 4096}, DAM_RELATIVE, 64, {1}},
      {"beside the dataset", {-9000, 0, -10, 4096}, DAM_RELATIVE, 64, {}},
  };
  for (const auto& c : cases) {
    std::vector<S32> got(64, -7);
    const S32 n = GetTilesInRect(&c.rect, c.mode, got.data(), c.capacity);
    got.resize(static_cast<size_t>(std::max(n, 0)));
    EXPECT_EQ(got, c.want) << c.name;
  }
  EXPECT_EQ(GetTileByPos(4096.0 * 2 + 1, 4096.0 + 1, DAM_RELATIVE), 5);
  EXPECT_EQ(GetTileByPos(OX + 1.0, OY + 1.0, DAM_ABSOLUTE), 0);
  EXPECT_EQ(GetTileByPos(-1.0, 5.0, DAM_RELATIVE), -1);
  EXPECT_EQ(GetTileByPos(5.0, 4096.0 * 2, DAM_RELATIVE), -1);
  DamRect t{};
  ASSERT_TRUE(GetTileExtents(4, &t));
  EXPECT_EQ(t.west, 4096);
  EXPECT_EQ(t.south, 4096);
  EXPECT_FALSE(GetTileExtents(6, &t));
}

TEST_F(DamEngineDataset, HeightsMeshesAndMapsComeFromLoadedTiles) {
  damFixed z = 0, depth = 0;
  S32 nTile = -9;
  EXPECT_EQ(GetZValue(6000.0, 6000.0, DAM_RELATIVE, &z, &depth, &nTile), 0) << "not loaded";
  EXPECT_EQ(nTile, 4);
  ASSERT_EQ(LoadTile(4), 1);
  SetVerticalExageration(2.0f);
  ASSERT_EQ(GetZValue(6000.0, 6000.0, DAM_RELATIVE, &z, &depth, nullptr), 1);
  EXPECT_EQ(z, -32);
  EXPECT_EQ(depth, 48);
  // An exaggeration past the fixed type's range holds at its ends; one that is
  // not a finite positive number is refused (1 instead).
  SetVerticalExageration(1e30f);
  ASSERT_EQ(GetZValue(6000.0, 6000.0, DAM_RELATIVE, &z, &depth, nullptr), 1);
  EXPECT_EQ(z, std::numeric_limits<damFixed>::min());
  EXPECT_EQ(depth, std::numeric_limits<damFixed>::max());
  for (float f : {std::numeric_limits<float>::infinity(), std::numeric_limits<float>::quiet_NaN(), -2.0f}) {
    SetVerticalExageration(f);
    ASSERT_EQ(GetZValue(6000.0, 6000.0, DAM_RELATIVE, &z, &depth, nullptr), 1);
    EXPECT_EQ(z, -16) << f;
  }
  SetVerticalExageration(2.0f);
  EXPECT_EQ(LoadTile(5), 0) << "no tile file";
  EXPECT_EQ(LoadTile(99), 0);

  std::vector<DF_Point3d> v(16384);
  std::vector<S32> tc(32768);
  // 32 x 32 cells of two triangles; a smaller capacity thins the grid.
  for (const auto& [nCapacity, nWant] : {std::pair{12384, 6144}, {6143, 1536}, {5, 0}}) {
    const S32 n = RefineTileMesh_Fix(4, v.data(), nullptr, tc.data(), nCapacity);
    EXPECT_EQ(n, nWant) << nCapacity;
    S64 area = 0;
    for (S32 i = 0; i + 2 < n; i += 3) {
      const DF_Point3d &a = v[i], &b = v[i + 1], &c = v[i + 2];
      const S64 cross = S64{b.x - a.x} * (c.y - a.y) - S64{b.y - a.y} * (c.x - a.x);
      ASSERT_GT(cross, 0) << "counter-clockwise from above";
      area += cross / 2;
      for (const DF_Point3d* p : {&a, &b, &c}) {
        ASSERT_TRUE(p->x >= 4096 * 8 && p->x <= 8192 * 8 && p->y >= 4096 * 8 && p->y <= 8192 * 8);
        ASSERT_EQ(p->z, -32);
      }
    }
    for (S32 i = 0; i < 2 * n; ++i) ASSERT_TRUE(tc[i] >= 0 && tc[i] <= 65536);
    if (n > 0) {
      EXPECT_EQ(area, S64{4096 * 8} * (4096 * 8)) << "the whole tile";
    }
  }
  EXPECT_EQ(RefineTileMesh_Fix(0, v.data(), nullptr, tc.data(), 12384), 0) << "not loaded";

  DamTextureInfo info{};
  ASSERT_TRUE(GetTextureInfo(4, DAM_MAP_HEIGHT, &info));
  EXPECT_EQ(info.width, 512);
  EXPECT_EQ(info.bytesPerPixel, 1);
  std::vector<U8> map(512 * 512, 0);
  DamTexture tex{0, 512, 512, map.data(), 1};
  ASSERT_EQ(ReadTexture(4, DAM_MAP_HEIGHT, &tex), 1);
  EXPECT_EQ(map[0], 60);
  ASSERT_EQ(ReadTexture(4, DAM_MAP_SHADE, &tex), 1);
  EXPECT_EQ(map[512 * 512 - 1], 255);
  map.assign(map.size(), 7);
  DamTexture small{0, 256, 256, map.data(), 1};
  EXPECT_EQ(ReadTexture(4, DAM_MAP_HEIGHT, &small), 0) << "an image of another size";
  EXPECT_EQ(map[0], 7);

  EXPECT_EQ(DAM_nLoadedTiles(), 1);
  EXPECT_EQ(ReleaseTile(4), 1);
  EXPECT_EQ(DAM_nLoadedTiles(), 0);
  EXPECT_FALSE(GetTextureInfo(4, DAM_MAP_HEIGHT, &info));
  ASSERT_EQ(LoadTile(4), 1);
  CloseDataset();
  EXPECT_EQ(DAM_nLoadedTiles(), 0) << "closing releases every tile";
}

TEST_F(DamEngineDataset, TextureLinksNameStandInPhotosThatScale) {
  const std::string sLinks = m_sDds.substr(0, m_sDds.size() - 3) + "D2T";
  ASSERT_EQ(OpenTextureLinkFile(sLinks.c_str()), 1);
  char acName[DAM_LINK_NAME_SIZE];
  S32 l = -1, t = -1, w = 0, h = 0;
  ASSERT_TRUE(GetTextureLink(1, DAM_MAP_SHADE, acName, &l, &t, &w, &h));
  EXPECT_STREQ(acName, "P1");
  EXPECT_EQ(w, 256);
  EXPECT_FALSE(GetTextureLink(1, DAM_MAP_HEIGHT, acName, &l, &t, &w, &h));
  EXPECT_FALSE(GetTextureLink(2, DAM_MAP_SHADE, acName, &l, &t, &w, &h));
  CloseTextureLinkFile();
  EXPECT_FALSE(GetTextureLink(1, DAM_MAP_SHADE, acName, &l, &t, &w, &h));
  EXPECT_EQ(OpenTextureLinkFile((m_sCard + "/none.D2T").c_str()), 0);

  // A 2 x 2 photo, read enlarged into 4 x 4 and its left column alone.
  const std::string sPhoto = m_sCard + "/Q.tpg";
  const U16 au16[4] = {0xF800, 0x07E0, 0x001F, 0xFFFF};
  ASSERT_TRUE(iitbWriteTpg(sPhoto.c_str(), au16, 2, 2));
  ImageInfo info{};
  ASSERT_EQ(iitGetImageInfo(sPhoto.c_str(), &info), IIT_OK);
  EXPECT_EQ(info.width, 2);
  std::vector<U16> px(16, 0);
  ItlImage img{reinterpret_cast<U8*>(px.data()), 4, 4, 2, 32};
  const ItlRect src{0, 0, 2, 2}, dst{0, 0, 4, 4};
  ASSERT_EQ(iitReadImage(sPhoto.c_str(), &img, &src, &dst), IIT_OK);
  EXPECT_EQ(px, (std::vector<U16>{0xF800, 0xF800, 0x07E0, 0x07E0, 0xF800, 0xF800, 0x07E0, 0x07E0, 0x001F, 0x001F,
                                  0xFFFF, 0xFFFF, 0x001F, 0x001F, 0xFFFF, 0xFFFF}));
  const ItlRect left{0, 0, 1, 2}, two{0, 0, 1, 2};
  px.assign(16, 0);
  ASSERT_EQ(iitReadImage(sPhoto.c_str(), &img, &left, &two), IIT_OK);
  EXPECT_EQ(px[0], 0xF800);
  EXPECT_EQ(px[4], 0x001F);
  EXPECT_EQ(px[1], 0) << "outside the destination rectangle";
  // A file cut short fails to decode; one without the mark is not a TPG.
  std::filesystem::resize_file(sPhoto, 10);
  EXPECT_EQ(iitReadImage(sPhoto.c_str(), &img, &src, &dst), IIT_ERR_DECODE);
  std::filesystem::resize_file(sPhoto, 3);
  EXPECT_EQ(iitReadImage(sPhoto.c_str(), &img, &src, &dst), IIT_ERR_TYPE);
}

}  // namespace
