// Tile files: every tile of a generated card decodes to the pixels written;
// the run-length code, the spare palette entries, the five-tile cache, the
// sub-file walk, and tile files or indexes outside the format.
#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "lake_fixture.h"

namespace {

class Tiles : public LakeTest {
 protected:
  FNW_TILE* Fetch(S32 s32Grid, S32 s32Cell, S32* ps32Error, CL_BOOL bCache = FALSE) {
    return GetFnwImageTileFromScaleAndID(s32Grid, s32Cell, nullptr, ps32Error, bCache);
  }
};

TEST_F(Tiles, EveryTileDecodesToThePixelsWritten) {
  const lakecard::CARD card = WriteDefaultCard();
  ASSERT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), nullptr), 15);
  S32 s32Tiles = 0, s32Skipped = 0;
  for (S32 g = 0; g < NumGrids; ++g) {
    for (S32 c = 0; c < GridDefs[g].s32Cols * GridDefs[g].s32Rows; ++c) {
      const std::vector<U8> want = lakecard::TileImage(card, static_cast<size_t>(g), c);
      S32 s32Error = -1;
      FNW_TILE* p = Fetch(g, c, &s32Error);
      if (want.empty()) {
        EXPECT_EQ(p, nullptr) << g << "/" << c << ": a cell of land is left out";
        EXPECT_EQ(s32Error, 1);
        ++s32Skipped;
        continue;
      }
      ASSERT_NE(p, nullptr) << g << "/" << c << " error " << s32Error;
      EXPECT_EQ(s32Error, 0);
      ASSERT_EQ(p->s32ImageSize, static_cast<S32>(want.size()));
      EXPECT_EQ(memcmp(p->pu8Image, want.data(), want.size()), 0) << g << "/" << c;
      EXPECT_EQ(p->pu8Pixels, p->pu8Image + FNW_PIXEL_OFFSET);
      EXPECT_EQ(memcmp(p->au8Palette, want.data() + FNW_BMP_HEADER, FNW_PALETTE_BYTES), 0);
      EXPECT_EQ(p->s32TileWidth, 256);
      EXPECT_EQ(p->s32Grid, g);
      EXPECT_EQ(p->s32Cell, c);
      const FNW_GRID_DEF& d = GridDefs[g];
      EXPECT_EQ(p->s32MinX, d.s32MinX + (c % d.s32Cols) * d.s32CellWidth);
      EXPECT_EQ(p->s32MinY, d.s32MinY + (c / d.s32Cols) * d.s32CellHeight);
      EXPECT_EQ(p->s32MaxX64, (p->s32MinX + d.s32CellWidth) * 64);
      // The writer's sub-files are bands of columns, lettered from A.
      const S32 s32Bands = card.grids[static_cast<size_t>(g)].s32SubFiles;
      S32 s32Band = 0;
      while ((s32Band + 1) * d.s32Cols / s32Bands <= c % d.s32Cols) ++s32Band;
      EXPECT_EQ(p->u8SubFile, 'A' + s32Band) << g << "/" << c;
      // The uses counted while unpacking pick what a count of the pixels picks.
      FNW_TILE sCounted = *p;
      EXPECT_EQ(GetLeastUsedPaletteEntry(&sCounted), p->s32PaletteInUse) << g << "/" << c;
      EXPECT_EQ(sCounted.as32Spare[0], p->as32Spare[0]) << g << "/" << c;
      EXPECT_EQ(sCounted.as32Spare[1], p->as32Spare[1]) << g << "/" << c;
      EXPECT_EQ(memcmp(sCounted.au32Present, p->au32Present, sizeof p->au32Present), 0) << g << "/" << c;
      cl_free(p);
      ++s32Tiles;
    }
  }
  EXPECT_GT(s32Tiles, 40);
  EXPECT_GT(s32Skipped, 0) << "the card leaves some cells out";
  FnwToCorvaneClose();
  EXPECT_EQ(ClHeapUnitsInUse(), 0) << "every tile and buffer given back";
}

// The destination rectangle runs from the cell's north-west corner to its
// south-east corner in work-image pixels.
TEST_F(Tiles, DestinationRectangleFollowsTheImageGeometry) {
  const lakecard::CARD card = WriteDefaultCard("geometry", 16);
  ASSERT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), nullptr), 15);
  const FNW_GRID_DEF& d = GridDefs[1];
  // Centre on the north-west corner of cell 5, at half the grid's resolution.
  const S32 s32E = d.s32MinX + (5 % d.s32Cols) * d.s32CellWidth;
  const S32 s32N = d.s32MinY + (5 / d.s32Cols + 1) * d.s32CellHeight;
  FnwSetImageGeometry(1000, 800, s32E, s32N, d.dResolution / 2);
  S32 s32Error = -1;
  FNW_TILE* p = Fetch(1, 5, &s32Error);
  ASSERT_NE(p, nullptr) << s32Error;
  EXPECT_EQ(p->s32DestX, 500);
  EXPECT_EQ(p->s32DestY, 400);
  EXPECT_EQ(p->s32DestWidth, 32);
  EXPECT_EQ(p->s32DestHeight, 32);
  EXPECT_EQ(p->s32SrcWidth, 16);
  cl_free(p);
  FnwSetImageGeometry(0, 0, 0, 0, 0.0);
}

TEST_F(Tiles, RunLengthCode) {
  struct CASE {
    const char* pcName;
    std::vector<U8> code;
    S32 s32Room;
    std::vector<U8> want;  // empty: the decode fails (0)
  };
  const CASE cases[] = {
      {"literals, a run and an empty pair", {0x03, 0x41, 0x42, 0x43, 0xFD, 0x44, 0x00, 0x00}, 16,
       {0x41, 0x42, 0x43, 0x44, 0x44, 0x44}},
      {"exactly filling the room", {0x03, 0x41, 0x42, 0x43, 0xFD, 0x44}, 6, {0x41, 0x42, 0x43, 0x44, 0x44, 0x44}},
      {"one byte beyond the room", {0x03, 0x41, 0x42, 0x43, 0xFD, 0x44}, 5, {}},
      {"a run beyond the room", {0x80, 0x07}, 127, {}},
      {"the longest run", {0x80, 0x07}, 128, std::vector<U8>(128, 0x07)},
      {"literals cut short", {0x05, 0x41, 0x42}, 16, {}},
      {"a run without its byte", {0x01, 0x41, 0xFE}, 16, {}},
      {"an empty pair without its byte", {0x01, 0x41, 0x00}, 16, {}},
  };
  for (const CASE& c : cases) {
    std::vector<U8> out(static_cast<size_t>(c.s32Room) + 8, 0xCC);
    const S32 n = DeCompressByteArray(c.code.data(), static_cast<S32>(c.code.size()), out.data(), c.s32Room);
    EXPECT_EQ(n, static_cast<S32>(c.want.size())) << c.pcName;
    if (!c.want.empty()) {
      EXPECT_TRUE(std::equal(c.want.begin(), c.want.end(), out.begin())) << c.pcName;
    }
    EXPECT_EQ(out[static_cast<size_t>(c.s32Room)], 0xCC) << c.pcName << ": nothing past the room";
  }
  // The writer's code decodes back to its input.
  std::vector<U8> bytes;
  for (int i = 0; i < 3000; ++i) bytes.push_back(static_cast<U8>(i % 7 == 0 ? i : (i / 200)));
  const std::vector<U8> code = lakecard::RunLength(bytes);
  std::vector<U8> back(bytes.size());
  EXPECT_EQ(DeCompressByteArray(code.data(), static_cast<S32>(code.size()), back.data(), static_cast<S32>(back.size())),
            static_cast<S32>(bytes.size()));
  EXPECT_EQ(back, bytes);
}

TEST_F(Tiles, DecompressTileFillsTheWholeDestinationOrFails) {
  const std::vector<U8> image(100, 9);
  std::vector<U8> out(100);
  const std::vector<U8> data = lakecard::EncodeTile(image);
  EXPECT_TRUE(DecompressTile(out.data(), 100, data.data(), static_cast<S32>(data.size())));
  EXPECT_EQ(out, image);
  const std::vector<U8> shorter = lakecard::EncodeTile(std::vector<U8>(99, 9));
  EXPECT_FALSE(DecompressTile(out.data(), 100, shorter.data(), static_cast<S32>(shorter.size())))
      << "a run-length output shorter than the image";
  EXPECT_FALSE(DecompressTile(out.data(), 99, data.data(), static_cast<S32>(data.size()))) << "longer";
  std::vector<U8> garbage = data;
  garbage.resize(garbage.size() / 2);
  EXPECT_FALSE(DecompressTile(out.data(), 100, garbage.data(), static_cast<S32>(garbage.size()))) << "cut LZO";
  EXPECT_EQ(DecompressBinaryRecord(out.data(), 100, garbage.data(), static_cast<S32>(garbage.size())), 0);
  EXPECT_EQ(ClHeapUnitsInUse(), 0) << "the temporary block goes back";
}

TEST_F(Tiles, SparePaletteEntries) {
  struct CASE {
    const char* pcName;
    S32 s32Highest;  // pixels use 0 ... highest, each at least twice
    S32 s32Rare1;    // then these two once, or -1
    S32 s32Rare2;
    S32 s32InUse;
    S32 s32Spare1;
    S32 s32Spare2;
  };
  const CASE cases[] = {
      {"indices 0 to 40", 40, -1, -1, 43, 41, 42},
      {"indices 0 to 252", 252, -1, -1, 255, 253, 254},
      {"indices 0 to 253", 253, -1, -1, 256, 254, 255},
      {"indices 0 to 254: the least used", 254, -1, -1, 256, 255, 16},
      {"all 256, two used once", 255, 77, 12, 256, 12, 77},
      {"only index 0", 0, -1, -1, 3, 1, 2},
  };
  for (const CASE& c : cases) {
    std::vector<U8> block(sizeof(FNW_TILE) + 64 * 64);
    auto* p = reinterpret_cast<FNW_TILE*>(block.data());
    p->s32TileWidth = p->s32TileHeight = 64;
    p->pu8Pixels = block.data() + sizeof(FNW_TILE);
    for (S32 i = 0; i < 64 * 64; ++i) p->pu8Pixels[i] = static_cast<U8>(i % (c.s32Highest + 1));
    if (c.s32Rare1 >= 0) {
      // Every index three or more times, but the two rare ones once.
      for (S32 i = 0; i < 64 * 64; ++i) {
        const U8 u8 = p->pu8Pixels[i];
        if (u8 == c.s32Rare1 || u8 == c.s32Rare2) p->pu8Pixels[i] = 0;
      }
      p->pu8Pixels[100] = static_cast<U8>(c.s32Rare1);
      p->pu8Pixels[200] = static_cast<U8>(c.s32Rare2);
    }
    EXPECT_EQ(GetLeastUsedPaletteEntry(p), c.s32InUse) << c.pcName;
    EXPECT_EQ(p->as32Spare[0], c.s32Spare1) << c.pcName;
    EXPECT_EQ(p->as32Spare[1], c.s32Spare2) << c.pcName;
  }
}

TEST_F(Tiles, SixthTileEvictsTheLeastRecentlyUsed) {
  const lakecard::CARD card = WriteSmallCard("cache", 4, 2);
  ASSERT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), nullptr), 15);
  S32 s32Error = -1;
  FNW_TILE* ap[6];
  for (S32 c = 0; c < 5; ++c) ASSERT_NE(ap[c] = Fetch(0, c, &s32Error, TRUE), nullptr);
  EXPECT_EQ(Fetch(0, 0, &s32Error, TRUE), ap[0]) << "a cached tile comes back at once";
  const S32 s32InUse = ClHeapUnitsInUse();
  ASSERT_NE(ap[5] = Fetch(0, 5, &s32Error, TRUE), nullptr);
  EXPECT_EQ(ClHeapUnitsInUse(), s32InUse) << "the evicted tile was freed";
  EXPECT_EQ(GetTileFromBuffer(0, 1), nullptr) << "cell 1 was used least recently";
  for (S32 c : {0, 2, 3, 4, 5}) EXPECT_NE(GetTileFromBuffer(0, c), nullptr) << c;
  // Without the cache flag a tile is the caller's and the cache stays as it is.
  FNW_TILE* p = Fetch(0, 6, &s32Error, FALSE);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(GetTileFromBuffer(0, 6), nullptr);
  cl_free(p);
  FnwToCorvaneClose();
  EXPECT_EQ(GetTileFromBuffer(0, 0), nullptr) << "closing the card empties the cache";
}

// A new card never gets a tile of the card before it from the cache.
TEST_F(Tiles, CacheIsEmptiedWhenACardStarts) {
  lakecard::CARD first = WriteSmallCard("first");
  ASSERT_EQ(FnwToCorvaneInit(first.sFolder.c_str(), nullptr), 15);
  S32 s32Error = -1;
  ASSERT_NE(Fetch(0, 0, &s32Error, TRUE), nullptr);
  lakecard::CARD second = lakecard::DefaultCard(Folder("second"), 16);
  second.grids = first.grids;
  second.bSkipLand = false;
  second.basin.dMaxDepth = 90;
  ASSERT_TRUE(lakecard::bWriteCard(second));
  ASSERT_EQ(FnwToCorvaneInit(second.sFolder.c_str(), nullptr), 15);
  EXPECT_EQ(GetTileFromBuffer(0, 0), nullptr);
  FNW_TILE* p = Fetch(0, 0, &s32Error, TRUE);
  ASSERT_NE(p, nullptr);
  const std::vector<U8> want = lakecard::TileImage(second, 0, 0);
  EXPECT_EQ(memcmp(p->pu8Image, want.data(), want.size()), 0);
}

// Sub-files are tried from A; a cell below the first key of a file's root
// block is not in it, and the next letter is tried.
TEST_F(Tiles, CellIsLookedForInTheNextSubFile) {
  lakecard::CARD card = WriteSmallCard("letters", 4, 2);
  const std::string sBase = card.sFolder + "mn7";
  auto Record = [&card](S32 c) { return lakecard::RECORD{c, lakecard::EncodeTile(lakecard::TileImage(card, 0, c))}; };
  ASSERT_TRUE(lakecard::bWriteFile(sBase + "A.bin", lakecard::TileFile({Record(5), Record(6), Record(7)}, 16, 16, 2, 1)));
  ASSERT_TRUE(lakecard::bWriteFile(sBase + "B.bin", lakecard::TileFile({Record(1), Record(2)}, 16, 16, 2, 1)));
  std::vector<U8> index;
  for (int i = 0; i < 2; ++i) {
    for (S32 s32 : {card.s32OriginE, card.s32OriginN, card.s32OriginE + 8192, card.s32OriginN + 4096}) {
      for (int k = 0; k < 4; ++k) index.push_back(static_cast<U8>(static_cast<U32>(s32) >> (8 * k)));
    }
  }
  ASSERT_TRUE(lakecard::bWriteFile(sBase + "X.bin", index));
  ASSERT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), nullptr), 15);
  struct CASE {
    S32 s32Cell;
    U8 u8Letter;  // 0: not found
  };
  const CASE cases[] = {{1, 'B'}, {2, 'B'}, {5, 'A'}, {7, 'A'}, {0, 0}, {3, 0}, {4, 0}};
  for (const CASE& c : cases) {
    S32 s32Error = -1;
    FNW_TILE* p = Fetch(0, c.s32Cell, &s32Error);
    if (c.u8Letter == 0) {
      EXPECT_EQ(p, nullptr) << c.s32Cell;
      EXPECT_EQ(s32Error, 1);
      continue;
    }
    ASSERT_NE(p, nullptr) << c.s32Cell;
    EXPECT_EQ(p->u8SubFile, c.u8Letter) << c.s32Cell;
    cl_free(p);
  }
}

TEST_F(Tiles, FindCellTellsTheNextCellTheIndexHolds) {
  auto Record = [](S32 c) { return lakecard::RECORD{c, std::vector<U8>(5, static_cast<U8>(c))}; };
  const std::string sPath = m_sDir + "/index.bin";
  ASSERT_TRUE(lakecard::bWriteFile(
      sPath, lakecard::TileFile({Record(3), Record(4), Record(10), Record(12), Record(20), Record(25), Record(26)}, 16,
                                16, 2, 2)));
  FILE* pf = db_fopen(sPath.c_str(), "rb");
  ASSERT_NE(pf, nullptr);
  FNW_TRAILER t;
  ASSERT_TRUE(FnwReadTrailer(pf, &t));
  EXPECT_EQ(t.s32Entries, 2);
  EXPECT_EQ(t.s32Levels, 2);
  struct CASE {
    S32 s32Cell;
    FNW_FIND eFind;
    S32 s32Next;
  };
  const CASE cases[] = {{3, FNW_FIND::FOUND, -1},   {26, FNW_FIND::FOUND, -1}, {12, FNW_FIND::FOUND, -1},
                        {0, FNW_FIND::ABSENT, 3},   {5, FNW_FIND::ABSENT, 10}, {11, FNW_FIND::ABSENT, 12},
                        {21, FNW_FIND::ABSENT, 25}, {30, FNW_FIND::ABSENT, -1}};
  for (const CASE& c : cases) {
    FNW_CELL_RECORD r;
    EXPECT_EQ(FnwFindCell(pf, t, c.s32Cell, &r), c.eFind) << c.s32Cell;
    if (c.eFind == FNW_FIND::FOUND) {
      EXPECT_EQ(r.s32Length, 5);
      U8 u8 = 0;
      EXPECT_EQ(db_fread(&u8, 8, 1, pf), 1);
      EXPECT_EQ(u8, c.s32Cell);
    } else {
      EXPECT_EQ(r.s32NextCell, c.s32Next) << c.s32Cell;
    }
  }
  db_fclose(pf);
}

TEST_F(Tiles, GridWithoutCellsOrOutsideTheTableIsError2) {
  const lakecard::CARD card = WriteSmallCard("grids");
  ASSERT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), nullptr), 15);
  S32 s32Error = -1;
  EXPECT_EQ(Fetch(1, 0, &s32Error), nullptr);
  EXPECT_EQ(s32Error, 2);
  EXPECT_EQ(Fetch(-1, 0, &s32Error), nullptr);
  EXPECT_EQ(s32Error, 2);
  EXPECT_EQ(Fetch(0, 2, &s32Error), nullptr) << "beyond the grid's cells";
  EXPECT_EQ(s32Error, 1);
  EXPECT_EQ(Fetch(0, -1, &s32Error), nullptr);
  EXPECT_EQ(s32Error, 1);
  GridDefs[0].s32Cols = 0;
  EXPECT_EQ(Fetch(0, 0, &s32Error), nullptr);
  EXPECT_EQ(s32Error, 2);
}

TEST_F(Tiles, SubFilesOutsideTheWindowAreNotRead) {
  const lakecard::CARD card = WriteDefaultCard("window", 16);
  ASSERT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), nullptr), 15);
  const FNW_GRID_DEF& d = GridDefs[2];
  // The window covers sub-file A (the western columns) only.
  CorvaneImageBounds = FNW_BOUNDS{d.s32MinX, d.s32MinY, d.s32MinX + d.s32CellWidth, d.s32MaxY};
  U8 u8Letter = 'A';
  EXPECT_TRUE(ImageBoundsInFileBounds(2, &u8Letter));
  u8Letter = 'B';
  EXPECT_FALSE(ImageBoundsInFileBounds(2, &u8Letter));
  EXPECT_EQ(u8Letter, 'B');
  u8Letter = 'D';
  EXPECT_FALSE(ImageBoundsInFileBounds(2, &u8Letter)) << "beyond the index's three records";
  EXPECT_EQ(u8Letter, MaxSubFileID);
  S32 s32Error = -1;
  const S32 s32East = d.s32Cols - 1 + 3 * d.s32Cols;  // a water cell of sub-file C
  EXPECT_EQ(Fetch(2, s32East, &s32Error), nullptr);
  EXPECT_EQ(s32Error, 1);
  CorvaneImageBounds = FNW_BOUNDS{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};
  FNW_TILE* p = Fetch(2, s32East, &s32Error);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(p->u8SubFile, 'C');
  cl_free(p);
}

// Tile files and sub-file indexes outside the format: the tile is refused
// (error 1), nothing is read past a buffer, and the engine goes on.
TEST_F(Tiles, FilesOutsideTheFormatAreRefused) {
  const lakecard::CARD card = WriteSmallCard("broken");
  const std::string sTile = card.sFolder + "mn7A.bin", sIndex = card.sFolder + "mn7X.bin";
  const std::vector<U8> image = lakecard::TileImage(card, 0, 0);
  const std::vector<U8> data = lakecard::EncodeTile(image);
  const std::vector<U8> good = lakecard::TileFile({lakecard::RECORD{0, data}}, 16, 16, 4, 2);
  const size_t nTrailer = good.size() - 24;
  auto Patched = [&](size_t nAt, S32 s32) {
    std::vector<U8> v = good;
    for (int i = 0; i < 4; ++i) v[nAt + i] = static_cast<U8>(static_cast<U32>(s32) >> (8 * i));
    return v;
  };
  std::vector<U8> index;
  {
    std::FILE* pf = fopen(sIndex.c_str(), "rb");
    ASSERT_NE(pf, nullptr);
    int c;
    while ((c = fgetc(pf)) != EOF) index.push_back(static_cast<U8>(c));
    fclose(pf);
  }
  std::vector<U8> longIndex = index;
  while (longIndex.size() <= 512) longIndex.insert(longIndex.end(), index.begin(), index.end());
  struct CASE {
    const char* pcName;
    std::vector<U8> tile;
    std::vector<U8> subfiles;
  };
  const CASE cases[] = {
      {"66 index entries", Patched(nTrailer + 8, 65), index},
      {"negative entries", Patched(nTrailer + 8, -1), index},
      {"nine index levels", Patched(nTrailer + 12, 9), index},
      {"tile side 0", Patched(nTrailer, 0), index},
      {"tile side 2000", Patched(nTrailer + 4, 2000), index},
      {"root beyond the trailer", Patched(nTrailer + 16, static_cast<S32>(nTrailer + 4)), index},
      {"negative root", Patched(nTrailer + 16, -8), index},
      {"negative record length", Patched(4, -1), index},
      {"record length beyond the format", Patched(4, 0x7FFFFFF0), index},
      {"record length beyond the file", Patched(4, static_cast<S32>(data.size() + 40)), index},
      {"record of the wrong side", lakecard::TileFile({lakecard::RECORD{0, data}}, 15, 16, 4, 2), index},
      {"file shorter than a trailer", std::vector<U8>(good.begin(), good.begin() + 20), index},
      {"sub-file index above 32 records", good, longIndex},
      {"empty sub-file index", good, {}},
  };
  for (const CASE& c : cases) {
    ASSERT_TRUE(lakecard::bWriteFile(sTile, c.tile));
    ASSERT_TRUE(lakecard::bWriteFile(sIndex, c.subfiles));
    ASSERT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), nullptr), 15) << c.pcName;
    S32 s32Error = -1;
    EXPECT_EQ(Fetch(0, 0, &s32Error), nullptr) << c.pcName;
    EXPECT_EQ(s32Error, 1) << c.pcName;
    InitReadBuffer(TRUE);
    EXPECT_EQ(ClHeapUnitsInUse(), 0) << c.pcName << ": every block given back";
  }
  ASSERT_TRUE(lakecard::bWriteFile(sTile, good));
  ASSERT_TRUE(lakecard::bWriteFile(sIndex, index));
  ASSERT_EQ(FnwToCorvaneInit(card.sFolder.c_str(), nullptr), 15);
  S32 s32Error = -1;
  FNW_TILE* p = Fetch(0, 0, &s32Error);
  ASSERT_NE(p, nullptr) << "the sound file decodes";
  cl_free(p);
}

}  // namespace
