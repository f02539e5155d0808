// The aerial-photo index: listings of the photos that cover a view, best
// ones for the range, on the card or not, ten per call with resumption;
// groups skipped with their photos; unexpected records; and the index
// file's chart information, on index files of the chart card writer in a
// card folder under the host root.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "chart_read.h"
#include "chartcard/cc_writer.h"
#include "chartlib/ap_chart.h"
#include "test_support.h"

namespace {

constexpr S32 X0 = 1000000, Y0 = 4000000;  // south-west corner of the photos' area
constexpr AP_VIEW_RECT VIEW = {X0, Y0, X0 + 10000, Y0 + 10000};

CC_PHOTO_ITEM Photo(const std::string& sPath, S32 x, S32 y, S32 lower = 0, S32 upper = 15) {
  CC_PHOTO_ITEM it;
  it.photo.left = x;
  it.photo.bottom = y;
  it.photo.right = x + 1000;
  it.photo.top = y + 1000;
  it.photo.u32ResolutionX = 1024;
  it.photo.u32ResolutionY = 768;
  it.photo.s32LowerRange = lower;
  it.photo.s32UpperRange = upper;
  it.photo.u8Extras = static_cast<U8>(sPath.size() % 3);
  it.photo.sPath = sPath;
  return it;
}

CC_PHOTO_ITEM Group(S32 x1, S32 y1, S32 x2, S32 y2, std::vector<CC_PHOTO_ITEM> children) {
  CC_PHOTO_ITEM g;
  g.bGroup = true;
  g.box = CC_BOX32{x1, y1, x2, y2};
  g.children = std::move(children);
  return g;
}

// A card folder under a fresh host root with the index and its image files.
class AerialIndex : public ::testing::Test {
 protected:
  void SetUp() override {
    m_sRoot = TEST_sTempDir();
    ASSERT_EQ(setenv("TOLVEX_HOST_ROOT", m_sRoot.c_str(), 1), 0);
  }
  void TearDown() override {
    if (m_s32Id >= 0) U_CHART_CACHE_vCloseChartFile(static_cast<U32>(m_s32Id));
    unsetenv("TOLVEX_HOST_ROOT");
    (void)system(("rm -rf " + m_sRoot).c_str());
  }
  void Write(const CC_AERIAL_INDEX& index, const std::vector<U8>* pPatched = nullptr) {
    const std::string sCard = m_sRoot + "/mnt/mmc1";
    std::string sWhy;
    ASSERT_TRUE(CC_bWriteCard(sCard, "PHOTO", CC_CHART{}, &index, &sWhy)) << sWhy;
    const std::string sIndex = sCard + "/VUVEDADI/CHARTS/PHOTO.AP";
    if (pPatched != nullptr) {
      FILE* pf = fopen(sIndex.c_str(), "wb");
      ASSERT_NE(pf, nullptr);
      ASSERT_EQ(fwrite(pPatched->data(), 1, pPatched->size(), pf), pPatched->size());
      ASSERT_EQ(fclose(pf), 0);
    }
    const U32 slot = U_CHART_CACHE_u32OpenChartFile(DEVICE_MMC, sIndex.c_str(), CHART_FILETYPE_AP);
    ASSERT_NE(slot, U_CHART_CACHE_NO_SLOT);
    m_s32Id = static_cast<S32>(slot);
  }
  void RemovePhoto(const std::string& sPath) {
    ASSERT_EQ(unlink((m_sRoot + "/mnt/mmc1/VUVEDADI/CHARTS/TOPDOWN/" + sPath).c_str()), 0);
  }
  // One listing call; the paths listed.
  template <class F>
  ERRORCODE Call(F&& list, std::vector<std::string>* pPaths) {
    AP_TOPDOWN_INFO_PHOTOS& photos = m_photos;
    ERRORCODE e = 0;
    EXPECT_TRUE(TEST_CHART_bRead([&] { e = list(&photos); })) << "no read error";
    pPaths->clear();
    for (int i = 0; i < photos.iNoOfPhotos; ++i)
      pPaths->push_back(reinterpret_cast<const char*>(photos.sAp_TopDown_Info[i].ucFilePath));
    return e;
  }
  ERRORCODE InView(BOOL first, std::vector<std::string>* pPaths, bool bDevice = false) {
    const AP_CHARTCONFIG cfg{m_s32Id};
    return Call(
        [&](AP_TOPDOWN_INFO_PHOTOS* p) {
          return bDevice ? ap_GetTopdownPhotosInfoInViewInDevice(0, &cfg, first, VIEW, &m_sec, p)
                         : ap_GetTopdownPhotosInfoInView(0, &cfg, first, VIEW, &m_sec, p);
        },
        pPaths);
  }
  ERRORCODE Best(DOUBLE range, std::vector<std::string>* pPaths, bool bDevice = false) {
    const AP_CHARTCONFIG cfg{m_s32Id};
    return Call(
        [&](AP_TOPDOWN_INFO_PHOTOS* p) {
          return bDevice ? ap_GetBestTopdownPhotosInfoInViewInDevice(0, &cfg, TRUE, range, VIEW, &m_sec, p)
                         : ap_GetBestTopdownPhotosInfoInView(0, &cfg, TRUE, range, VIEW, &m_sec, p);
        },
        pPaths);
  }
  ERRORCODE Handles(SINT max, std::vector<std::string>* pPaths, bool bDevice = false) {
    const AP_CHARTCONFIG cfg{m_s32Id};
    return Call(
        [&](AP_TOPDOWN_INFO_PHOTOS* p) {
          return bDevice ? ap_GetTopDownHandlesInDevice(0, &cfg, max, TRUE, &m_sec, p)
                         : ap_GetAllTopDownHandles(0, &cfg, max, TRUE, &m_sec, p);
        },
        pPaths);
  }

  std::string m_sRoot;
  S32 m_s32Id = -1;
  AP_SECTIONCONTEXT m_sec{};
  AP_TOPDOWN_INFO_PHOTOS m_photos{};
};

std::vector<std::string> Names(int from, int to) {
  std::vector<std::string> v;
  for (int i = from; i < to; ++i) v.push_back("P" + std::to_string(i) + ".JPG");
  return v;
}

TEST_F(AerialIndex, TwentyThreePhotosComeTenAtATime) {
  CC_AERIAL_INDEX index;
  for (int i = 0; i < 23; ++i) index.items.push_back(Photo("P" + std::to_string(i) + ".JPG", X0 + 300 * i, Y0 + 200 * i));
  // Beyond the view: never listed.
  index.items.push_back(Photo("FAR.JPG", X0 + 50000, Y0));
  Write(index);
  std::vector<std::string> paths;
  EXPECT_EQ(InView(TRUE, &paths), AP_WARN_MORE_PHOTOS);
  EXPECT_EQ(paths, Names(0, 10));
  EXPECT_EQ(InView(FALSE, &paths), AP_WARN_MORE_PHOTOS);
  EXPECT_EQ(paths, Names(10, 20));
  EXPECT_EQ(InView(FALSE, &paths), NV_OK);
  EXPECT_EQ(paths, Names(20, 23));
  EXPECT_EQ(m_sec.usNextEntryIndex, 23);
  EXPECT_EQ(InView(FALSE, &paths), NV_OK) << "after the end: success, nothing listed";
  EXPECT_TRUE(paths.empty());
  // The entries carry the record's values.
  EXPECT_EQ(InView(TRUE, &paths), AP_WARN_MORE_PHOTOS);
  const AP_TOPDOWN_INFO& p1 = m_photos.sAp_TopDown_Info[1];
  EXPECT_EQ(p1.sAreaCovered.sLowerLeft.ilongitude, X0 + 300);
  EXPECT_EQ(p1.sAreaCovered.sLowerLeft.ilatitude, Y0 + 200);
  EXPECT_EQ(p1.sAreaCovered.sUpperRight.ilongitude, X0 + 1300);
  EXPECT_EQ(p1.sAreaCovered.sUpperRight.ilatitude, Y0 + 1200);
  EXPECT_EQ(p1.usXResolution, 1024u);
  EXPECT_EQ(p1.usYResolution, 768u);
  EXPECT_EQ(p1.usLowerRange, 0u);
  EXPECT_EQ(p1.usUpperRange, 15u);
}

TEST_F(AerialIndex, BestPhotosAreThoseMadeForTheRange) {
  CC_AERIAL_INDEX index;
  index.items = {Photo("MID.JPG", X0, Y0, 2, 5), Photo("ANY.JPG", X0 + 2000, Y0)};
  Write(index);
  const struct {
    DOUBLE range;
    std::vector<std::string> listed;
  } cases[] = {
      {0.25, {"ANY.JPG"}},              // level 1
      {0.5, {"MID.JPG", "ANY.JPG"}},    // level 2
      {4.0, {"MID.JPG", "ANY.JPG"}},    // level 5
      {5.6, {"MID.JPG", "ANY.JPG"}},    // still level 5 (6 from 4 x 2^0.5)
      {8.0, {"ANY.JPG"}},               // level 6
      {0.0, {}},                        // no range has no level
      {-1.0, {}},
  };
  for (const auto& c : cases) {
    std::vector<std::string> paths;
    EXPECT_EQ(Best(c.range, &paths), c.listed.empty() ? AP_WARN_NO_PHOTO : NV_OK) << c.range;
    EXPECT_EQ(paths, c.listed) << c.range;
  }
}

TEST_F(AerialIndex, DeviceListingsSkipPhotosWhoseFileIsMissing) {
  CC_AERIAL_INDEX index;
  index.items = {Photo("A.JPG", X0, Y0), Photo("GONE.JPG", X0 + 100, Y0), Photo("B.JPG", X0 + 200, Y0)};
  Write(index);
  RemovePhoto("GONE.JPG");
  const std::vector<std::string> all{"A.JPG", "GONE.JPG", "B.JPG"}, present{"A.JPG", "B.JPG"};
  std::vector<std::string> paths;
  EXPECT_EQ(InView(TRUE, &paths), NV_OK);
  EXPECT_EQ(paths, all);
  EXPECT_EQ(InView(TRUE, &paths, true), NV_OK);
  EXPECT_EQ(paths, present);
  EXPECT_EQ(Best(1.0, &paths), NV_OK);
  EXPECT_EQ(paths, all);
  EXPECT_EQ(Best(1.0, &paths, true), NV_OK);
  EXPECT_EQ(paths, present);
  EXPECT_EQ(Handles(100, &paths), NV_OK);
  EXPECT_EQ(paths, all);
  EXPECT_EQ(Handles(100, &paths, true), NV_OK);
  EXPECT_EQ(paths, present);
}

TEST_F(AerialIndex, GroupsOutsideTheViewAreSkippedWithTheirPhotos) {
  CC_AERIAL_INDEX index;
  // The east group's box says it lies east of the view: its photos are never
  // looked at, even one that would overlap.
  index.items = {Group(X0 + 20000, Y0, X0 + 30000, Y0 + 10000, {Photo("EAST.JPG", X0, Y0)}),
                 Group(X0, Y0, X0 + 5000, Y0 + 5000, {Photo("IN.JPG", X0 + 10, Y0 + 10)}),
                 Group(X0 - 500, Y0 - 500, X0 + 500, Y0 + 500, {Photo("EDGE.JPG", X0 - 100, Y0 - 100)}),
                 Photo("TOP.JPG", X0 + 9000, Y0 + 9000)};
  Write(index);
  std::vector<std::string> paths;
  EXPECT_EQ(InView(TRUE, &paths), NV_OK);
  EXPECT_EQ(paths, (std::vector<std::string>{"IN.JPG", "EDGE.JPG", "TOP.JPG"}));
  // The handle listings enter every group and stop at their maximum.
  EXPECT_EQ(Handles(100, &paths), NV_OK);
  EXPECT_EQ(paths, (std::vector<std::string>{"EAST.JPG", "IN.JPG", "EDGE.JPG", "TOP.JPG"}));
  EXPECT_EQ(Handles(2, &paths), NV_OK);
  EXPECT_EQ(paths, (std::vector<std::string>{"EAST.JPG", "IN.JPG"}));
  // A view that covers no photo.
  const AP_CHARTCONFIG cfg{m_s32Id};
  EXPECT_EQ(Call([&](AP_TOPDOWN_INFO_PHOTOS* p) {
              return ap_GetTopdownPhotosInfoInView(0, &cfg, TRUE, AP_VIEW_RECT{0, 0, 1000, 1000}, &m_sec, p);
            }, &paths),
            AP_WARN_NO_PHOTO);
}

TEST_F(AerialIndex, BrokenIndexFilesAreReportedNotRead) {
  CC_AERIAL_INDEX index;
  index.items = {Photo("A.JPG", X0, Y0), Photo("B.JPG", X0 + 100, Y0)};
  std::vector<U8> bytes;
  ASSERT_TRUE(CC_bWriteAerialIndex(index, &bytes));
  // The chart information (130 bytes of body) and the directory (7 bytes) come first.
  constexpr size_t FIRST_PHOTO = 4 + 130 + 7;
  ASSERT_EQ(bytes[FIRST_PHOTO] & 0x3F, 17);
  const struct {
    const char* pcName;
    size_t at;
    U8 value;
    ERRORCODE view, handles;
    std::vector<std::string> handled;
  } cases[] = {
      {"a record of another type among the photos", FIRST_PHOTO, 18, AP_ERR_RECORD, NV_OK, {"B.JPG"}},
      {"no directory after the chart information", 134, 5, AP_ERR_RECORD, AP_ERR_RECORD, {}},
      {"not an index file", 4, 0, AP_WARN_NOT_PRESENT, AP_WARN_NOT_PRESENT, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pcName);
    std::vector<U8> patched = bytes;
    patched[c.at] = static_cast<U8>(c.at == 4 ? c.value : (patched[c.at] & 0xC0) | c.value);
    Write(index, &patched);
    std::vector<std::string> paths;
    EXPECT_EQ(InView(TRUE, &paths), c.view);
    EXPECT_EQ(Handles(10, &paths), c.handles);
    EXPECT_EQ(paths, c.handled);
    U_CHART_CACHE_vCloseChartFile(static_cast<U32>(m_s32Id));
    m_s32Id = -1;
  }
}

TEST_F(AerialIndex, ChartInformationIsReadFromTheFirstRecord) {
  CC_AERIAL_INDEX index;
  for (U32 i = 0; i < 126; ++i) index.chartInfo.push_back(static_cast<U8>(i + 1));
  std::vector<U8> bytes;
  ASSERT_TRUE(CC_bWriteAerialIndex(index, &bytes));
  const struct {
    const char* pcName;
    std::vector<U8> bytes;
    ERRORCODE result;
  } cases[] = {
      {"as written", bytes, NV_OK},
      {"a 129-byte record", [&] {
         std::vector<U8> b = bytes;
         b[2] = 129;  // the 2-byte length
         return b;
       }(), AP_ERR_CHART_INFO_SHORT},
      {"the first record deleted and no other", [&] {
         std::vector<U8> b = bytes;
         b[1] &= 0x7F;
         return b;
       }(), AP_WARN_NO_CHART_INFO},
      {"the first record of another type", [&] {
         std::vector<U8> b = bytes;
         b[0] = static_cast<U8>((b[0] & 0xC0) | 4);
         return b;
       }(), AP_WARN_NO_CHART_INFO},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.pcName);
    const TestChartFile file(c.bytes, CHART_FILETYPE_AP);
    ASSERT_GE(file.id(), 0);
    AP_CHARTINFO info{};
    ERRORCODE e = 0;
    ASSERT_TRUE(TEST_CHART_bRead([&] { e = ap_ChartInfo(file.id(), &info); }));
    EXPECT_EQ(e, c.result);
    if (e != NV_OK) continue;
    // Value bytes are numbered from 1 after the 4 unused ones.
    EXPECT_EQ(info.ucByte1, 1);
    EXPECT_EQ(info.usWord1, 0x0302);
    EXPECT_EQ(info.ulLong1, 0x07060504u);
    EXPECT_EQ(info.usWords2[6], 0x1514);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(info.acText1)), std::string("\x16\x17\x18\x19\x1A\x1B\x1C\x1D"));
    EXPECT_EQ(info.acText2[8], 0) << "texts are terminated";
    EXPECT_EQ(info.ucByte2, 76);
    EXPECT_EQ(info.usWord6, 0x5453);
    EXPECT_EQ(info.ulLong4, 0x76757473u);
    EXPECT_EQ(info.usWord8, 0x7877);
  }
  // A deleted first record with a valid chart information after it.
  std::vector<U8> b = bytes;
  b[1] &= 0x7F;
  const U32 second = static_cast<U32>(b.size());
  b.insert(b.end(), bytes.begin(), bytes.begin() + 134);
  // The link that ended the chain leads to it.
  for (size_t i = 0; i < 4; ++i) b[bytes.size() - 4 + i] = static_cast<U8>(second >> (8 * i));
  const TestChartFile file(b, CHART_FILETYPE_AP);
  AP_CHARTINFO info{};
  ERRORCODE e = 0;
  ASSERT_TRUE(TEST_CHART_bRead([&] { e = ap_ChartInfo(file.id(), &info); }));
  EXPECT_EQ(e, NV_OK) << "found at " << second;
  EXPECT_EQ(info.ulLong4, 0x76757473u);
}

TEST(AerialBoxes, OverlapOfTwoBoxes) {
  const struct {
    SINT x1, y1, x2, y2, result;
  } cases[] = {
      {10, 10, 20, 20, 2},     // inside
      {-10, 10, 20, 20, 1},    // one corner inside
      {-10, -10, 200, 200, 1}, // around the rectangle
      {200, 10, 300, 20, 0},   // east
      {10, -50, 20, -10, 0},   // south
      {200, 10, -300, 20, 1},  // across 180 degrees
  };
  for (const auto& c : cases)
    EXPECT_EQ(ap_CheckBoundingBoxesInMeters(c.x1, c.y1, c.x2, c.y2, 0, 0, 100, 100), c.result)
        << c.x1 << "," << c.y1 << " " << c.x2 << "," << c.y2;
}

}  // namespace

namespace {

int RunGenerator(const std::string& sArgs) {
  const int n = std::system((std::string(TOLVEX_GEN_CHARTCARD) + " " + sArgs + " 2>/dev/null").c_str());
  return WIFEXITED(n) ? WEXITSTATUS(n) : -1;
}

// The card generator's photo index: four photos over each demonstration
// map, their image files on the card.
TEST_F(AerialIndex, GeneratorWritesAPhotoIndexBesideTheChart) {
  const std::string sCard = m_sRoot + "/mnt/mmc1";
  ASSERT_EQ(RunGenerator(sCard + " --photos yes --name HARBOUR"), 0);
  EXPECT_EQ(RunGenerator(sCard + " --photos maybe"), 1);
  const std::string sIndex = sCard + "/VUVEDADI/CHARTS/HARBOUR.AP";
  const U32 slot = U_CHART_CACHE_u32OpenChartFile(DEVICE_MMC, sIndex.c_str(), CHART_FILETYPE_AP);
  ASSERT_NE(slot, U_CHART_CACHE_NO_SLOT);
  m_s32Id = static_cast<S32>(slot);
  std::vector<std::string> paths;
  EXPECT_EQ(Handles(100, &paths, true), AP_WARN_MORE_PHOTOS) << "three maps, four photos each";
  EXPECT_EQ(paths.size(), 10u);
  const AP_CHARTCONFIG cfg{m_s32Id};
  EXPECT_EQ(Call([&](AP_TOPDOWN_INFO_PHOTOS* p) { return ap_GetTopDownHandlesInDevice(0, &cfg, 100, FALSE, &m_sec, p); },
                 &paths),
            NV_OK);
  EXPECT_EQ(paths, (std::vector<std::string>{"M2P2.JPG", "M2P3.JPG"}));
  AP_CHARTINFO info{};
  ERRORCODE e = 0;
  ASSERT_TRUE(TEST_CHART_bRead([&] { e = ap_ChartInfo(m_s32Id, &info); }));
  EXPECT_EQ(e, NV_OK);
}

}  // namespace
