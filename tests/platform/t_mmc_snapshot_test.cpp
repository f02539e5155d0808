// Snapshots through the running card task: the PNG checked by libpng and its
// chunks and zlib stream read independently, the thumbnail file, the
// numbering, chart cards and missing cards, deflate that cannot start, and
// pictures from the trolling-motor link.
#include <gtest/gtest.h>

#include <png.h>
#include <zlib.h>

#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "card_fixture.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "ui/g_buffers.h"
#include "ui/g_pixel.h"

using namespace card_fixture;

namespace {

constexpr int W = 800, H = 480;

std::vector<U8> ReadFile(const std::string& s) {
  std::ifstream f(s, std::ios::binary);
  return std::vector<U8>(std::istreambuf_iterator<char>(f), std::istreambuf_iterator<char>());
}

U32 Get32(const U8* p) { return U32(p[0]) << 24 | U32(p[1]) << 16 | U32(p[2]) << 8 | p[3]; }
U16 Get16(const U8* p) { return static_cast<U16>(p[0] << 8 | p[1]); }

// A frame whose every pixel differs from its neighbours in all channels.
BITMAP* KnownFrame() {
  BITMAP* p = G_BUFFERS_pCreateFullScreenBitmap();
  for (int row = 0; row < H; ++row) {
    for (int x = 0; x < W; ++x) {
      G_PIXEL_vPutDirect(p, x, row, static_cast<COLOR>(x * 83 + row * 1237 + x * row));
    }
  }
  return p;
}

// The frame as 8-bit RGB, each channel's low bits zero.
std::vector<U8> ExpectedRgb(const BITMAP* p) {
  std::vector<U8> v;
  v.reserve(static_cast<size_t>(W) * H * 3);
  for (int row = 0; row < H; ++row) {
    for (int x = 0; x < W; ++x) {
      const U16 c = G_PIXEL_colorGetPhysicalPixel(p, x, row);
      v.push_back(static_cast<U8>((c >> 11) << 3));
      v.push_back(static_cast<U8>(((c >> 5) & 63) << 2));
      v.push_back(static_cast<U8>((c & 31) << 3));
    }
  }
  return v;
}

std::vector<U8> DecodeWithLibpng(const std::string& sFile) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_file(&image, sFile.c_str())) return {};
  EXPECT_EQ(image.width, static_cast<png_uint_32>(W));
  EXPECT_EQ(image.height, static_cast<png_uint_32>(H));
  image.format = PNG_FORMAT_RGB;
  std::vector<U8> v(PNG_IMAGE_SIZE(image));
  if (!png_image_finish_read(&image, nullptr, v.data(), 0, nullptr)) return {};
  return v;
}

struct CHUNK {
  std::string sType;
  std::vector<U8> data;
};

// The chunks after the signature; CRCs checked with zlib's crc32.
std::vector<CHUNK> Chunks(const std::vector<U8>& file) {
  std::vector<CHUNK> v;
  size_t i = 8;
  while (i + 12 <= file.size()) {
    const U32 n = Get32(&file[i]);
    if (i + 12 + n > file.size()) break;
    CHUNK c{std::string(reinterpret_cast<const char*>(&file[i + 4]), 4), {}};
    c.data.assign(file.begin() + static_cast<long>(i + 8), file.begin() + static_cast<long>(i + 8 + n));
    EXPECT_EQ(crc32(0, &file[i + 4], 4 + n), Get32(&file[i + 8 + n])) << c.sType;
    v.push_back(std::move(c));
    i += 12 + n;
  }
  EXPECT_EQ(i, file.size());
  return v;
}

class Snapshot : public CardTask {
 protected:
  void SetUp() override {
    CardTask::SetUp();
    m_pFrame = KnownFrame();
    ASSERT_NE(m_pFrame, nullptr);
  }
  void TearDown() override {
    G_BUFFERS_vFreeFullScreenBitmap(m_pFrame);
    CardTask::TearDown();
  }
  // CMD_ID_SCREEN_DUMP as the view task sends it; returns once the bitmap
  // is released and the task is done with the message.
  void Dump() {
    (void)L_SEMA_SetPending(SEMA_VIEW_RELEASE_BITMAP);
    auto* pMsg = static_cast<MSG_GET_SCREEN_DUMP*>(H_MEMORY_pvMalloc(sizeof(MSG_GET_SCREEN_DUMP)));
    *pMsg = MSG_GET_SCREEN_DUMP{};
    pMsg->header.Cmd = CMD_ID_SCREEN_DUMP;
    pMsg->pBitmap = m_pFrame;
    ASSERT_EQ(L_MBOX_Send(M_MMC, pMsg, 3, 0), lsSUCCESS);
    ASSERT_EQ(L_SEMA_WaitTicks(SEMA_VIEW_RELEASE_BITMAP, 30000), lsSUCCESS);
    Sync();
  }
  BITMAP* m_pFrame = nullptr;
};

}  // namespace

// The frame becomes S00001.PNG (SFID 99,999 wraps to 1) and S00001.DAT on
// a blank card, with a waypoint at the boat.
TEST_F(Snapshot, KnownFrameIsSavedAsPngAndThumbnail) {
  test_settings::Set(KEY_SFID, 99999);
  ASSERT_FALSE(H_DATABASE_bUpdateValueS32(KEY_ILAT, 5000123, P_NORMAL));
  ASSERT_FALSE(H_DATABASE_bUpdateValueS32(KEY_ILON, -812345, P_NORMAL));
  ASSERT_FALSE(H_DATABASE_bUpdateValueFloat(KEY_IDEP, 12.345f, P_NORMAL));
  test_settings::Set(KEY_IDTM, 123456789);
  Insert(0, Card());
  StartTask();
  CheckCards();
  Dump();

  EXPECT_EQ(T_MMC_eGetStatus(), SUCCESS);
  EXPECT_EQ(MessageText(), "Successfully saved S00001.PNG");
  U32 u32Sfid = 0;
  EXPECT_TRUE(H_DATABASE_bFetchU32(KEY_SFID, &u32Sfid));
  EXPECT_EQ(u32Sfid, 1u);
  EXPECT_TRUE(bSnapshotReported());
  ASSERT_EQ(Marks().size(), 1u);
  const WAYPOINT mark = Marks()[0];
  EXPECT_STREQ(mark.sName, "S00001");
  EXPECT_EQ(mark.u8Icon, 29);

  const std::string sPng = Mount(0) + "/SNAPSHOT/S00001.PNG";
  EXPECT_EQ(DecodeWithLibpng(sPng), ExpectedRgb(m_pFrame));

  const std::vector<U8> file = ReadFile(sPng);
  ASSERT_GT(file.size(), 8u);
  EXPECT_EQ(memcmp(file.data(), "\x89PNG\r\n\x1A\n", 8), 0);
  const std::vector<CHUNK> chunks = Chunks(file);
  ASSERT_GE(chunks.size(), 3u);
  EXPECT_EQ(chunks.front().sType, "IHDR");
  const std::vector<U8> ihdr = {0, 0, 3, 0x20, 0, 0, 1, 0xE0, 8, 2, 0, 0, 0};
  EXPECT_EQ(chunks.front().data, ihdr);
  EXPECT_EQ(chunks.back().sType, "IEND");
  EXPECT_TRUE(chunks.back().data.empty());
  std::vector<U8> stream;
  for (size_t i = 1; i + 1 < chunks.size(); ++i) {
    ASSERT_EQ(chunks[i].sType, "IDAT");
    if (i + 2 < chunks.size()) EXPECT_EQ(chunks[i].data.size(), 16384u) << "IDAT " << i;
    else EXPECT_GT(chunks[i].data.size(), 0u);
    EXPECT_LE(chunks[i].data.size(), 16384u);
    stream.insert(stream.end(), chunks[i].data.begin(), chunks[i].data.end());
  }
  ASSERT_GE(chunks.size(), 4u) << "the frame fills more than one IDAT";
  ASSERT_GE(stream.size(), 2u);
  EXPECT_EQ(stream[0], 0x48);
  EXPECT_EQ(stream[1], 0x0D);
  // zlib's own inflate: rows of filter byte 0 and the expected pixels.
  std::vector<U8> rows(static_cast<size_t>(H) * (1 + 3 * W) + 1);
  uLongf nRows = rows.size();
  ASSERT_EQ(uncompress(rows.data(), &nRows, stream.data(), stream.size()), Z_OK);
  ASSERT_EQ(nRows, static_cast<uLongf>(H) * (1 + 3 * W));
  const std::vector<U8> rgb = ExpectedRgb(m_pFrame);
  for (int row = 0; row < H; ++row) {
    const U8* pRow = &rows[static_cast<size_t>(row) * (1 + 3 * W)];
    ASSERT_EQ(pRow[0], 0) << row;
    ASSERT_EQ(memcmp(pRow + 1, &rgb[static_cast<size_t>(row) * 3 * W], 3 * W), 0) << row;
  }

  const std::vector<U8> dat = ReadFile(Mount(0) + "/SNAPSHOT/S00001.DAT");
  ASSERT_EQ(dat.size(), 48032u);
  EXPECT_EQ(dat[0], 0);                      // version
  EXPECT_EQ(dat[1], TRUE);                   // waypoint valid
  EXPECT_EQ(dat[2], 0);                      // priority
  EXPECT_EQ(Get16(&dat[6]), 1235);           // 12.345 m in hundredths, rounded
  EXPECT_EQ(Get32(&dat[8]), 123456789u);     // date and time
  EXPECT_EQ(static_cast<S32>(Get32(&dat[12])), -812345);
  EXPECT_EQ(static_cast<S32>(Get32(&dat[16])), 5000123);
  EXPECT_EQ(std::string(reinterpret_cast<const char*>(&dat[20]), 12), std::string("S00001.PNG\0\0", 12));
  // First pixel: the bottom-left corner; then every 4th pixel and row upwards.
  EXPECT_EQ(Get16(&dat[32]), G_PIXEL_colorGetPhysicalPixel(m_pFrame, 0, H - 1));
  for (U32 j = 0; j < 120; j += 17) {
    for (U32 i = 0; i < 200; i += 13) {
      EXPECT_EQ(Get16(&dat[32 + 2 * (j * 200 + i)]),
                G_PIXEL_colorGetPhysicalPixel(m_pFrame, static_cast<PIXEL>(4 * i), static_cast<PIXEL>(H - 1 - 4 * j)))
          << i << ", " << j;
    }
  }
}

// Candidates run upwards from SFID + 1, wrap past 99,999 to 1 and skip any
// name that begins with a taken number, in either case.
TEST_F(Snapshot, NumberingSkipsTakenNames) {
  struct Case {
    const char* pcWhat;
    bool bSet;
    U32 u32Sfid;
    std::vector<std::string> files;
    U32 u32Want;
  };
  const Case aCases[] = {
      {"first ever", false, 0, {}, 1},
      {"first ever, 1 taken", false, 0, {"S00001.PNG"}, 2},
      {"next", true, 41, {"S00041.PNG"}, 42},
      {"wraps", true, 99999, {}, 1},
      {"wraps past taken", true, 99999, {"S00001.PNG", "s00002.dat", "S00003x"}, 4},
      {"beyond the range", true, 123456, {}, 23457},
      {"other names ignored", true, 6, {"R00007.DAT", "S0007.PNG", "S00008"}, 7},
  };
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    const std::string sFolder = TEST_sTempDir();
    m_asCards.push_back(sFolder);
    for (const std::string& s : c.files) Put(sFolder + "/" + s, "x");
    H_DATABASE_vDeleteEntry(KEY_SFID);
    if (c.bSet) test_settings::Set(KEY_SFID, c.u32Sfid);
    U32 u = 0;
    ASSERT_TRUE(T_MMC_bNextSnapshotNumber(sFolder.c_str(), &u));
    EXPECT_EQ(u, c.u32Want);
    U32 u32Stored = 0;
    EXPECT_TRUE(H_DATABASE_bFetchU32(KEY_SFID, &u32Stored));
    EXPECT_EQ(u32Stored, c.u32Want);
  }
}

// With only a chart card the first snapshot shows the refusal, later ones
// find no card; either way the bitmap is released and a mark is placed only
// when no card is found.
TEST_F(Snapshot, ChartCardAloneIsRefusedOnceThenNoCard) {
  ASSERT_FALSE(H_DATABASE_bUpdateValueS32(KEY_ILAT, 5000123, P_NORMAL));
  ASSERT_FALSE(H_DATABASE_bUpdateValueS32(KEY_ILON, -812345, P_NORMAL));
  Insert(0, Card({{"VUVEDADI/c.bin", "c"}}));
  StartTask();
  CheckCards();
  Dump();
  EXPECT_EQ(T_MMC_eGetStatus(), VUVEDADIS_WRITE_DISABLE);
  EXPECT_EQ(MessageText(), "Writing to Vuvedadis cards is not allowed");
  EXPECT_TRUE(Marks().empty());
  EXPECT_TRUE(bSnapshotReported());
  Dump();
  EXPECT_EQ(T_MMC_eGetStatus(), NO_MMC);
  EXPECT_EQ(MessageText(), "No writable MMC/SD card found");
  EXPECT_EQ(Marks().size(), 1u);
  EXPECT_TRUE(bSnapshotReported());
  EXPECT_TRUE(T_MMC_bIsMessageShown());
}

// Deflate that cannot get its memory fails the snapshot cleanly: both files
// deleted, "Failure Saving", the task runs on and the next one succeeds.
TEST_F(Snapshot, DeflateWithoutMemoryFailsWithoutFiles) {
  EXPECT_TRUE(T_MMC_bCheckPngArena());
  EXPECT_GT(T_MMC_nPngArenaUsed(), 30000u);
  EXPECT_LE(T_MMC_nPngArenaUsed(), T_MMC_PNG_ARENA_SIZE);
  T_MMC_vSetPngArenaLimit(20000);
  EXPECT_FALSE(T_MMC_bCheckPngArena());

  Insert(0, Card());
  StartTask();
  CheckCards();
  Dump();
  EXPECT_EQ(T_MMC_eGetStatus(), FAILURE);
  EXPECT_EQ(MessageText(), "Failure Saving S00001.PNG");
  EXPECT_FALSE(fs::exists(Mount(0) + "/SNAPSHOT/S00001.PNG"));
  EXPECT_FALSE(fs::exists(Mount(0) + "/SNAPSHOT/S00001.DAT"));
  EXPECT_TRUE(bSnapshotReported());

  T_MMC_vSetPngArenaLimit(T_MMC_PNG_ARENA_SIZE);
  Dump();
  EXPECT_EQ(MessageText(), "Successfully saved S00002.PNG");
  EXPECT_EQ(DecodeWithLibpng(Mount(0) + "/SNAPSHOT/S00002.PNG"), ExpectedRgb(m_pFrame));
}

// No card at all: a plain mark and "No writable MMC/SD card found".
TEST_F(Snapshot, NoCardPlacesAPlainMark) {
  ASSERT_FALSE(H_DATABASE_bUpdateValueS32(KEY_ILAT, 5000123, P_NORMAL));
  ASSERT_FALSE(H_DATABASE_bUpdateValueS32(KEY_ILON, -812345, P_NORMAL));
  StartTask();
  Dump();
  EXPECT_EQ(T_MMC_eGetStatus(), NO_MMC);
  ASSERT_EQ(Marks().size(), 1u);
  EXPECT_EQ(std::string(Marks()[0].sName, 2), "WP") << "the store's default name";
  EXPECT_EQ(Marks()[0].u8Icon, 0) << "the default icon";
}

// A picture from the trolling-motor link is written as it came, numbered
// with the snapshots, in PIVORA.
TEST_F(Snapshot, LinkPictureIsSavedUnderTheSharedNumber) {
  test_settings::Set(KEY_SFID, 6);
  Insert(1, Card());
  StartTask();
  CheckCards();
  std::vector<U8> bytes(5000);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<U8>(i * 7);
  auto* pData = static_cast<U8*>(H_MEMORY_pvMalloc(static_cast<U32>(bytes.size())));
  memcpy(pData, bytes.data(), bytes.size());
  MSG_PIVORA_SCREENSHOT m{};
  m.u32Length = static_cast<U32>(bytes.size());
  m.pData = pData;
  SendWait(&m, CMD_ID_PIVORA_SCREENSHOT);
  EXPECT_EQ(MessageText(), "Successfully saved S00007.PNG");
  EXPECT_EQ(ReadFile(Mount(1) + "/PIVORA/S00007.PNG"), bytes);
  Dump();
  EXPECT_EQ(MessageText(), "Successfully saved S00008.PNG");
}
