// Shared set-up of the lake-chart engine tests: an engine heap for each test,
// given back (with everything the card held) after it, and card folders
// written by the lake-chart card writer into a temporary folder that is
// removed at the end.
#pragma once

#include <gtest/gtest.h>

#include <climits>
#include <filesystem>
#include <string>
#include <vector>

#include "lakecard_writer.h"
#include "lakechart/cl_fs.h"
#include "lakechart/cl_malloc.h"
#include "lakechart/fnw_card.h"
#include "lakechart/fnw_tile.h"
#include "lakechart/fnw_view.h"
#include "test_support.h"

// An abort callback that counts its calls and says stop at the given one;
// the data is the ABORT_AFTER.
struct ABORT_AFTER {
  S32 s32Tiles;
  S32 s32Calls = 0;
  ClInstanceHandle hSeen = nullptr;
};

inline CL_BOOL bAbortAfter(ClInstanceHandle h, void* pv) {
  auto* p = static_cast<ABORT_AFTER*>(pv);
  p->hSeen = h;
  return ++p->s32Calls >= p->s32Tiles ? TRUE : FALSE;
}

class LakeTest : public ::testing::Test {
 protected:
  static constexpr S32 HEAP_BYTES = 8 * 1024 * 1024;

  void SetUp() override {
    m_heap.assign(HEAP_BYTES, 0);
    ASSERT_TRUE(ClSetHeap(m_heap.data(), HEAP_BYTES));
    m_sDir = TEST_sTempDir();
    // Every tile lies in the window until a test narrows it.
    CorvaneImageBounds = FNW_BOUNDS{INT_MIN / 2, INT_MIN / 2, INT_MAX / 2, INT_MAX / 2};
  }

  void TearDown() override {
    FnwToCorvaneClose();
    SetReadTiming(FALSE);
    ClHeapSetDumpPause(2000);
    void* pv = nullptr;
    (void)ClReleaseHeap(&pv);
    std::error_code ec;
    std::filesystem::remove_all(m_sDir, ec);
  }

  // A folder path under the test's temporary folder, ending with '/'.
  std::string Folder(const std::string& sName) const { return m_sDir + "/" + sName + "/"; }

  // The demonstration card, written into a folder of its own.
  lakecard::CARD WriteDefaultCard(const std::string& sName = "card", S32 s32Tile = 256) {
    lakecard::CARD card = lakecard::DefaultCard(Folder(sName), s32Tile);
    EXPECT_TRUE(lakecard::bWriteCard(card));
    return card;
  }

  // A card of one grid of one column and row of small tiles.
  lakecard::CARD WriteSmallCard(const std::string& sName, S32 s32Cols = 2, S32 s32Rows = 1) {
    lakecard::CARD card = lakecard::DefaultCard(Folder(sName), 16);
    card.grids = {lakecard::GRID{7, 128.0, s32Cols, s32Rows, 1}};
    card.bSkipLand = false;
    EXPECT_TRUE(lakecard::bWriteCard(card));
    return card;
  }

  std::vector<U8> m_heap;
  std::string m_sDir;
};
