// Capture list of two fixture cards: its order (dated newest first, undated
// by name, the late dated entry that joins the undated run), lookups, the
// latest capture and the capture at a waypoint, thumbnail and summary loads
// in native order, and deletions of one capture, all recordings and all
// images.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <string>
#include <thread>
#include <vector>

#include "card_fixture.h"
#include "generated/keys/g_keys_nav.h"
#include "nav/t_nav_mark.h"

using namespace card_fixture;

namespace {

void Put16(std::string& s, U16 u) {
  s += static_cast<char>(u >> 8);
  s += static_cast<char>(u & 0xFF);
}
void Put32(std::string& s, U32 u) {
  for (int i = 3; i >= 0; --i) s += static_cast<char>((u >> (8 * i)) & 0xFF);
}
// A waypoint as the card holds it: status, icon, depth, time, x, y, name.
void PutWaypoint(std::string& s, U16 u16Depth, U32 u32Time, S32 x, S32 y, const char* pcName) {
  s += '\0';
  s += '\0';
  Put16(s, u16Depth);
  Put32(s, u32Time);
  Put32(s, static_cast<U32>(x));
  Put32(s, static_cast<U32>(y));
  std::string sName(pcName);
  sName.resize(12, '\0');
  s += sName;
}
U16 Pixel(U32 i) { return static_cast<U16>(i * 2654435761u >> 16); }

// A snapshot's thumbnail file, big-endian, 48,032 bytes.
std::string ImageDat(bool bDated, U32 u32Time, S32 x = 0, S32 y = 0) {
  std::string s;
  s += '\0';
  s += static_cast<char>(bDated ? 1 : 0);
  s += '\0';
  s += '\0';
  PutWaypoint(s, 1234, u32Time, x, y, "S00000.PNG");
  for (U32 i = 0; i < 24000; ++i) Put16(s, Pixel(i));
  return s;
}
// A recording's 64-byte summary.
std::string RecordDat(bool bDated, U32 u32Time, S32 x = 0, S32 y = 0) {
  std::string s;
  s += static_cast<char>(0xC1);
  s += static_cast<char>(2);
  s += static_cast<char>(125);
  s += static_cast<char>(bDated ? 1 : 0);
  Put32(s, 339);
  Put32(s, 18);
  Put32(s, 1013);
  PutWaypoint(s, 0, u32Time, x, y, "R00001.SON");
  Put32(s, 5000);
  Put32(s, 120000);
  Put32(s, 1067);
  Put32(s, 40);
  Put32(s, 0x13);
  return s;
}

struct ENTRY {
  U32 u32Slot;
  std::string sFile;  // folder/name under the mount
  THUMBNAIL_TYPE eType;
};

class CaptureList : public CardTask {
 protected:
  void SetUp() override {
    CardTask::SetUp();
    // Slot 0: dated and undated images and recordings, files that are not
    // captures, and a thumbnail too short for its header.
    m_sCardA = Card({{"IMAGES/S00007.DAT", ImageDat(false, 0)},
                     {"IMAGES/S00003.DAT", ImageDat(true, 300, 10, 20)},
                     {"IMAGES/S00003.PNG", "png"},
                     {"IMAGES/S00003.BMP", "bmp"},
                     {"IMAGES/S00005.DAT", "short"},
                     {"SNAPSHOT/S00009.DAT", ImageDat(true, 100)},
                     {"SNAPSHOT/S00009.PNG", "png"},
                     {"SNAPSHOT/S00002.DAT", ImageDat(false, 0)},
                     {"SNAPSHOT/LONGNAME12345.DAT", ImageDat(true, 999)},
                     {"SNAPSHOT/X.DAT/inner.txt", "a folder named like a capture"},
                     {"RECORD/R00001.DAT", RecordDat(true, 200, 7, 8)},
                     {"RECORD/R00001/B000.SON", "son"},
                     {"RECORD/R00001/B000.IDX", "idx"},
                     {"RECORD/R00002.DAT", RecordDat(false, 0)},
                     {"RECORD/R00002/B001.SON", "son"},
                     {"RECORD/notes.txt", "n"},
                     {"OTHER/S00011.DAT", ImageDat(true, 5) + "x"}});
    // Slot 1: a date past 2^31 (times compare unsigned) and an undated recording.
    m_sCardB = Card({{"IMAGES/S00006.DAT", ImageDat(true, 0xF0000000u)},
                     {"SNAPSHOT/S00004.DAT", ImageDat(true, 400)},
                     {"RECORD/R00010.DAT", RecordDat(false, 0)}});
    Insert(0, m_sCardA);
    Insert(1, m_sCardB);
    StartTask();
  }
  std::string Name(U32 u32Slot, const std::string& sFile) const { return Mount(u32Slot) + "/" + sFile; }

  // The whole list, walked with the lookups as the review screen does.
  std::vector<std::pair<std::string, THUMBNAIL_TYPE>> Walk() {
    std::vector<std::pair<std::string, THUMBNAIL_TYPE>> v;
    char ac[T_MMC_THUMBNAIL_NAME_SIZE];
    U32 u32Pos = 0;
    THUMBNAIL_TYPE e = T_MMC_eFindFirstThumbNail(ac, &u32Pos);
    while (e != THUMBNAIL_NONE) {
      EXPECT_EQ(u32Pos, v.size() + 1) << ac;
      v.emplace_back(ac, e);
      const std::string sCurrent(ac);
      e = T_MMC_eFindNextThumbNail(sCurrent.c_str(), ac, &u32Pos);
    }
    return v;
  }
  std::vector<std::pair<std::string, THUMBNAIL_TYPE>> Expect(const std::vector<ENTRY>& entries) const {
    std::vector<std::pair<std::string, THUMBNAIL_TYPE>> v;
    for (const ENTRY& e : entries) v.emplace_back(Name(e.u32Slot, e.sFile), e.eType);
    return v;
  }
  void Delete(const std::string& sName) {
    MSG_DELETE_IMAGE m{};
    ASSERT_LT(sName.size(), sizeof m.FileName);
    memcpy(m.FileName, sName.c_str(), sName.size() + 1);
    (void)TakeViewMarks();
    SendWait(&m, CMD_ID_DELETE_IMAGE);
    // Every deletion, even of a file not in the list, tells the view it ended;
    // only "all ..." asks for a new search.
    const VIEW_MARKS marks = TakeViewMarks();
    EXPECT_TRUE(marks.bDeleted) << sName;
    EXPECT_EQ(marks.bSearchAgain, sName.rfind("all ", 0) == 0 ? TRUE : FALSE) << sName;
  }
  void Load(const std::string& sName, THUMBNAIL_HEADER_TYPE* pDest, bool bRecording) {
    auto* pc = static_cast<char*>(H_MEMORY_pvMalloc(static_cast<U32>(sName.size() + 1)));
    memcpy(pc, sName.c_str(), sName.size() + 1);
    MSG_LOAD_THUMBNAIL m{};
    m.pFilename = pc;
    m.pThumbnailDestination = pDest;
    SendWait(&m, bRecording ? CMD_ID_LOAD_RECORDING : CMD_ID_LOAD_THUMBNAIL);
    EXPECT_EQ(m.pFilename, nullptr) << "the name is freed by the card task";
  }

  std::string m_sCardA, m_sCardB;
  const std::vector<ENTRY> m_Full = {
      {1, "IMAGES/S00006.DAT", THUMBNAIL_IMAGE_TYPE},    {1, "SNAPSHOT/S00004.DAT", THUMBNAIL_IMAGE_TYPE},
      {0, "IMAGES/S00003.DAT", THUMBNAIL_IMAGE_TYPE},    {0, "RECORD/R00001.DAT", THUMBNAIL_RECORDING_TYPE},
      {0, "RECORD/R00002.DAT", THUMBNAIL_RECORDING_TYPE}, {1, "RECORD/R00010.DAT", THUMBNAIL_RECORDING_TYPE},
      {0, "SNAPSHOT/S00002.DAT", THUMBNAIL_IMAGE_TYPE},  {0, "IMAGES/S00005.DAT", THUMBNAIL_IMAGE_TYPE},
      {0, "IMAGES/S00007.DAT", THUMBNAIL_IMAGE_TYPE},    {0, "SNAPSHOT/S00009.DAT", THUMBNAIL_IMAGE_TYPE},
  };
};

}  // namespace

// Dated entries newest first, undated ones after them by name; S00009, dated
// but older than every dated entry when the undated run was there, joins that
// run by its name.
TEST_F(CaptureList, OrderOfDatedAndUndatedCaptures) {
  EXPECT_EQ(T_MMC_u32ThumbNailsInList(), 10u);
  EXPECT_EQ(Walk(), Expect(m_Full));
}

TEST_F(CaptureList, Lookups) {
  char ac[T_MMC_THUMBNAIL_NAME_SIZE];
  U32 u32Pos = 99;
  struct Case {
    const char* pcWhat;
    THUMBNAIL_TYPE (*pf)(const char*, char*, U32*);
    const char* pcFrom;  // under slot 0's or 1's mount ("0:..." / "1:...")
    THUMBNAIL_TYPE eWant;
    const char* pcWant;  // "" for none
    U32 u32Pos;
  };
  const Case aCases[] = {
      {"next", T_MMC_eFindNextThumbNail, "0:IMAGES/S00003.DAT", THUMBNAIL_RECORDING_TYPE, "0:RECORD/R00001.DAT", 4},
      {"next image skips recordings", T_MMC_eFindNextThumbNailImage, "0:IMAGES/S00003.DAT", THUMBNAIL_IMAGE_TYPE,
       "0:SNAPSHOT/S00002.DAT", 7},
      {"previous", T_MMC_eFindPreviousThumbNail, "0:RECORD/R00001.DAT", THUMBNAIL_IMAGE_TYPE, "0:IMAGES/S00003.DAT", 3},
      {"previous image", T_MMC_eFindPreviousThumbNailImage, "0:SNAPSHOT/S00002.DAT", THUMBNAIL_IMAGE_TYPE,
       "0:IMAGES/S00003.DAT", 3},
      {"no wrap at the end", T_MMC_eFindNextThumbNail, "0:SNAPSHOT/S00009.DAT", THUMBNAIL_NONE, "", 0},
      {"no wrap at the start", T_MMC_eFindPreviousThumbNail, "1:IMAGES/S00006.DAT", THUMBNAIL_NONE, "", 0},
      {"unknown current", T_MMC_eFindNextThumbNail, "0:IMAGES/S00099.DAT", THUMBNAIL_NONE, "", 0},
  };
  auto full = [&](const char* pc) { return Name(static_cast<U32>(pc[0] - '0'), pc + 2); };
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    u32Pos = 99;
    EXPECT_EQ(c.pf(full(c.pcFrom).c_str(), ac, &u32Pos), c.eWant);
    EXPECT_EQ(std::string(ac), c.pcWant[0] != '\0' ? full(c.pcWant) : "None");
    EXPECT_EQ(u32Pos, c.u32Pos);
    EXPECT_EQ(c.pf(full(c.pcFrom).c_str(), nullptr, nullptr), c.eWant);  // type only
  }
  EXPECT_EQ(T_MMC_eFindFirstThumbNailImage(ac, &u32Pos), THUMBNAIL_IMAGE_TYPE);
  EXPECT_EQ(std::string(ac), Name(1, "IMAGES/S00006.DAT"));
  EXPECT_EQ(T_MMC_eFindLastThumbNail(ac, &u32Pos), THUMBNAIL_IMAGE_TYPE);
  EXPECT_EQ(u32Pos, 10u);
  EXPECT_EQ(T_MMC_eFindLastThumbNailImage(ac, &u32Pos), THUMBNAIL_IMAGE_TYPE);
  EXPECT_EQ(std::string(ac), Name(0, "SNAPSHOT/S00009.DAT"));

  // The latest capture of each kind, by SFID and SFSR.
  EXPECT_EQ(T_MMC_eFindLatestThumbnail(ac, THUMBNAIL_IMAGE_TYPE, &u32Pos), THUMBNAIL_NONE);  // SFID unset
  test_settings::Set(KEY_SFID, 3);
  test_settings::Set(KEY_SFSR, 10);
  EXPECT_EQ(T_MMC_eFindLatestThumbnail(ac, THUMBNAIL_IMAGE_TYPE, &u32Pos), THUMBNAIL_IMAGE_TYPE);
  EXPECT_EQ(std::string(ac), Name(0, "IMAGES/S00003.DAT"));
  EXPECT_EQ(u32Pos, 3u);
  EXPECT_EQ(T_MMC_eFindLatestThumbnail(ac, THUMBNAIL_RECORDING_TYPE, &u32Pos), THUMBNAIL_RECORDING_TYPE);
  EXPECT_EQ(u32Pos, 6u);
  EXPECT_EQ(T_MMC_eFindLatestThumbnail(ac, THUMBNAIL_NONE, &u32Pos), THUMBNAIL_NONE);
  test_settings::Set(KEY_SFID, 8);
  EXPECT_EQ(T_MMC_eFindLatestThumbnail(ac, THUMBNAIL_IMAGE_TYPE, &u32Pos), THUMBNAIL_NONE);
  EXPECT_STREQ(ac, "None");
}

// The waypoint of a snapshot finds it again, loaded into the preview.
TEST_F(CaptureList, CaptureAtAWaypoint) {
  ASSERT_FALSE(H_DATABASE_bUpdateValueS32(KEY_ILON, 10, P_NORMAL));
  ASSERT_FALSE(H_DATABASE_bUpdateValueS32(KEY_ILAT, 20, P_NORMAL));
  T_NAV_vHandleNamedMarkWithIcon("S00003", 29, nullptr, nullptr);
  ASSERT_FALSE(H_DATABASE_bUpdateValueS32(KEY_ILON, 7, P_NORMAL));  // a recording's place
  ASSERT_FALSE(H_DATABASE_bUpdateValueS32(KEY_ILAT, 8, P_NORMAL));
  T_NAV_vHandleNamedMarkWithIcon("R00001", 28, nullptr, nullptr);
  const THUMBNAIL_HEADER_TYPE* p = T_MMC_pFindThumbNailInListByLocation(0);
  ASSERT_NE(p, nullptr);
  EXPECT_EQ(std::string(p->sName), Name(0, "IMAGES/S00003.DAT"));
  EXPECT_FALSE(p->bWrongSizeThumbnail);
  ASSERT_NE(p->snapshot, nullptr);
  EXPECT_EQ(p->snapshot->Header.Image_Waypoint.u32DateTime, 300u);
  EXPECT_EQ(p->snapshot->ImageData[123], Pixel(123));
  EXPECT_EQ(T_MMC_pFindThumbNailInListByLocation(1), nullptr);
  EXPECT_EQ(T_MMC_pFindThumbNailInListByLocation(0xFFFF), nullptr);
}

// Loads convert the big-endian files to native order and tell a thumbnail
// file of the wrong size.
TEST_F(CaptureList, ThumbnailAndSummaryLoads) {
  static THUMBNAIL_DATA_FILE s_data;
  static SONAR_RECORD_THUMB_HEADER s_summary;
  THUMBNAIL_HEADER_TYPE h{};
  h.snapshot = &s_data;
  Load(Name(0, "IMAGES/S00003.DAT"), &h, false);
  EXPECT_FALSE(h.bWrongSizeThumbnail);
  EXPECT_EQ(h.eType, THUMBNAIL_IMAGE_TYPE);
  EXPECT_GT(h.u32CardSizeKB, 0u);
  EXPECT_LE(h.u32CardAvailableKB, h.u32CardSizeKB);
  EXPECT_EQ(s_data.Header.WaypointValid, TRUE);
  EXPECT_EQ(s_data.Header.Image_Waypoint.u16Depth, 1234);
  EXPECT_EQ(s_data.Header.Image_Waypoint.pt.x, 10);
  EXPECT_EQ(s_data.Header.Image_Waypoint.pt.y, 20);
  EXPECT_STREQ(s_data.Header.Image_Waypoint.sName, "S00000.PNG");
  bool bPixels = true;
  for (U32 i = 0; i < THUMBNAIL_PIXELS; ++i) bPixels = bPixels && s_data.ImageData[i] == Pixel(i);
  EXPECT_TRUE(bPixels);

  struct Case {
    std::string sFile;
    BOOLEAN bWrong;
  };
  const Case aCases[] = {
      {Name(0, "IMAGES/S00005.DAT"), TRUE},  // 5 bytes
      {Name(0, "OTHER/S00011.DAT"), TRUE},   // one byte too many
      {Name(0, "IMAGES/S00099.DAT"), TRUE},  // missing
      {Name(1, "SNAPSHOT/S00004.DAT"), FALSE},
  };
  for (const Case& c : aCases) {
    Load(c.sFile, &h, false);
    EXPECT_EQ(h.bWrongSizeThumbnail, c.bWrong) << c.sFile;
  }

  h.snapshot = nullptr;
  h.recording = &s_summary;
  Load(Name(0, "RECORD/R00001.DAT"), &h, true);
  EXPECT_FALSE(h.bWrongSizeThumbnail);
  EXPECT_EQ(h.eType, THUMBNAIL_RECORDING_TYPE);
  EXPECT_EQ(s_summary.u8Version, 0xC1);
  EXPECT_EQ(s_summary.u8BatteryVoltage, 125);
  EXPECT_EQ(s_summary.u32ModelNumber, 339u);
  EXPECT_EQ(s_summary.u32Pressure, 1013u);
  EXPECT_EQ(s_summary.RecordingStartWaypoint.u32DateTime, 200u);
  EXPECT_EQ(s_summary.RecordingStartWaypoint.pt.y, 8);
  EXPECT_EQ(s_summary.u32NumberOfPings, 5000u);
  EXPECT_EQ(s_summary.u32BeamMask, 0x13u);
  EXPECT_GT(h.u32CardSizeKB, 0u);
}

// One capture, then all recordings, then all images.
TEST_F(CaptureList, Deletions) {
  ASSERT_EQ(T_MMC_u32ThumbNailsInList(), 10u);
  Delete(Name(0, "IMAGES/S00003.DAT"));
  EXPECT_EQ(MessageText(), "Successfully deleted S00003.BMP");
  for (const char* pc : {"S00003.DAT", "S00003.PNG", "S00003.BMP"}) {
    EXPECT_FALSE(fs::exists(m_sCardA + "/IMAGES/" + pc)) << pc;
  }
  Delete(Name(0, "RECORD/R00001.DAT"));
  EXPECT_EQ(MessageText(), "Successfully deleted R00001.SON");
  EXPECT_FALSE(fs::exists(m_sCardA + "/RECORD/R00001.DAT"));
  EXPECT_FALSE(fs::exists(m_sCardA + "/RECORD/R00001"));
  Delete(Name(0, "SNAPSHOT/S00009.DAT"));
  EXPECT_EQ(MessageText(), "Successfully deleted S00009.PNG");
  EXPECT_FALSE(fs::exists(m_sCardA + "/SNAPSHOT/S00009.PNG"));
  Delete(Name(0, "SNAPSHOT/S00077.DAT"));  // not in the list: nothing goes
  std::vector<ENTRY> left = {
      {1, "IMAGES/S00006.DAT", THUMBNAIL_IMAGE_TYPE},     {1, "SNAPSHOT/S00004.DAT", THUMBNAIL_IMAGE_TYPE},
      {0, "RECORD/R00002.DAT", THUMBNAIL_RECORDING_TYPE}, {1, "RECORD/R00010.DAT", THUMBNAIL_RECORDING_TYPE},
      {0, "SNAPSHOT/S00002.DAT", THUMBNAIL_IMAGE_TYPE},   {0, "IMAGES/S00005.DAT", THUMBNAIL_IMAGE_TYPE},
      {0, "IMAGES/S00007.DAT", THUMBNAIL_IMAGE_TYPE},
  };
  EXPECT_EQ(Walk(), Expect(left));

  Delete("all recordings");
  EXPECT_EQ(MessageText(), "Successfully deleted all recordings");
  EXPECT_FALSE(fs::exists(m_sCardA + "/RECORD/R00002"));
  EXPECT_FALSE(fs::exists(m_sCardA + "/RECORD/R00002.DAT"));
  EXPECT_FALSE(fs::exists(m_sCardB + "/RECORD/R00010.DAT"));
  EXPECT_TRUE(fs::exists(m_sCardA + "/RECORD/notes.txt"));
  left.erase(left.begin() + 2, left.begin() + 4);
  EXPECT_EQ(Walk(), Expect(left));  // the images stay, numbered 1 to 5

  Delete("all images");
  EXPECT_EQ(MessageText(), "Successfully deleted all images");
  EXPECT_EQ(T_MMC_u32ThumbNailsInList(), 0u);
  EXPECT_FALSE(fs::exists(m_sCardB + "/IMAGES/S00006.DAT"));
  EXPECT_FALSE(fs::exists(m_sCardA + "/IMAGES/S00007.DAT"));
  char ac[T_MMC_THUMBNAIL_NAME_SIZE];
  U32 u32Pos = 7;
  EXPECT_EQ(T_MMC_eFindFirstThumbNail(ac, &u32Pos), THUMBNAIL_NONE);
  EXPECT_STREQ(ac, "None");
}

// A card that goes takes its captures out of the list.
TEST_F(CaptureList, RemovedCardLeavesTheList) {
  ASSERT_EQ(T_MMC_u32ThumbNailsInList(), 10u);
  ASSERT_TRUE(H_SDCARD_bRemove(1));
  CheckCards();
  EXPECT_EQ(T_MMC_u32ThumbNailsInList(), 7u);
  char ac[T_MMC_THUMBNAIL_NAME_SIZE];
  U32 u32Pos = 0;
  EXPECT_EQ(T_MMC_eFindFirstThumbNail(ac, &u32Pos), THUMBNAIL_IMAGE_TYPE);
  EXPECT_EQ(std::string(ac), Name(0, "IMAGES/S00003.DAT"));
}

// Readers in other threads while the list goes stale again and again: every
// walk sees one whole list, numbered from 1 without gaps.
TEST_F(CaptureList, ReadersSeeWholeListsWhileItIsRebuilt) {
  std::atomic<bool> bStop{false};
  std::thread staler([&] {
    while (!bStop) {
      T_MMC_vInvalidateThumbNailList();
      std::this_thread::yield();
    }
  });
  const auto want = Expect(m_Full);
  for (int i = 0; i < 100; ++i) {
    ASSERT_EQ(Walk(), want) << i;
    ASSERT_EQ(T_MMC_u32ThumbNailsInList(), 10u);
  }
  bStop = true;
  staler.join();
}
