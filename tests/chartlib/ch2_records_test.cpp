// Chart records: record heads of every length width, the pointer
// operations, the chain walk with its links (looping ones included), the
// signature test, and lengths that run past the end of the file or wrap the
// address space ending the call through the readers.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "ch2_fixture.h"
#include "chartlib/ch2_mpdir.h"
#include "chartlib/ch2_utils.h"

namespace {

struct HEAD_CASE {
  const char* pcName;
  U16 u16Head;
  std::vector<U8> body;
  SINT type;
  UCHAR width;
  bool bValid;
};

TEST(ChartRecords, RecordHeadsOfEveryLengthWidth) {
  const std::vector<U8> five(5, 0x11), many(300, 0x22);
  const HEAD_CASE cases[] = {
      {"1-byte length (00)", 0x8012, five, 18, 1, true},
      {"2-byte length (01)", 0x8052, many, 18, 2, true},
      {"4-byte length (10)", 0x8092, five, 18, 4, true},
      {"bits 11 read as a 4-byte length", 0x80D2, five, 18, 4, true},
      {"deleted record", 0x0011, five, 17, 1, false},
      {"unit, group and unused bits leave the type alone", 0xFF2A, five, 42, 1, true},
      {"empty body", 0x8004, {}, 4, 1, true},
  };
  for (const HEAD_CASE& c : cases) {
    ChartImage img;
    const U32 at = img.record(c.u16Head, c.body);
    img.record(U8{33}, {1, 2, 3});
    const TestChartFile f(img.bytes());
    ASSERT_GE(f.id(), 0);
    RECORDCONTEXT2 rc{};
    SINT type = -1;
    SINT endAtBody = -1, endAfterNext = -1, nextType = -1;
    const BOOLEAN bOk = TEST_CHART_bRead([&] {
      (void)SetRecordContext(&rc, f.id(), at);
      type = GetRecordTypeAndLength(&rc);
      endAtBody = IsEndOfRecord(&rc);
      NextRecord(&rc);
      endAfterNext = IsEndOfRecord(&rc);
      nextType = GetRecordTypeAndLength(&rc);
    });
    ASSERT_TRUE(bOk) << c.pcName;
    const U32 body = at + 2 + c.width;
    EXPECT_EQ(type, c.type) << c.pcName;
    EXPECT_EQ(rc.ucNoOfBytesForLengthsWithinRecord, 1) << c.pcName << ": the record after it";
    EXPECT_EQ(nextType, 33) << c.pcName;
    EXPECT_EQ(rc.ulRecordAddress, body + c.body.size() + 3) << c.pcName;
    EXPECT_EQ(endAtBody, c.body.empty() ? 1 : 0) << c.pcName;
    EXPECT_EQ(endAfterNext, 1) << c.pcName;
    // Read again to look at the record's own fields.
    (void)TEST_CHART_bRead([&] {
      (void)SetRecordContext(&rc, f.id(), at);
      (void)GetRecordTypeAndLength(&rc);
    });
    EXPECT_EQ(rc.usRecordType, c.u16Head) << c.pcName;
    EXPECT_EQ(rc.ucNoOfBytesForLengthsWithinRecord, c.width) << c.pcName;
    EXPECT_EQ(rc.ulRecordLength, c.body.size()) << c.pcName;
    EXPECT_EQ(rc.ulRecordAddress, body) << c.pcName;
    EXPECT_EQ(rc.ulNextRecordAddress, body + c.body.size()) << c.pcName;
    EXPECT_EQ(rc.sChartContext.Address, body) << c.pcName << ": left at the body";
    EXPECT_EQ(IsRecordValid(&rc), c.bValid ? 1 : 0) << c.pcName;
    EXPECT_EQ(IsRecordDeleted(&rc), c.bValid ? 0 : 1) << c.pcName;
  }
}

TEST(ChartRecords, PointerOperationsMoveTheReadingPosition) {
  ChartImage img;
  const U32 at = img.record(U8{9}, {4, 0, 0xA1, 0xA2, 0xA3, 0xA4, 0x77});  // a 4-byte block, then 0x77
  const TestChartFile f(img.bytes());
  RECORDCONTEXT2 rc{};
  (void)SetRecordReadingType(&rc, 3);
  CHARTCONTEXT2* pc = SetRecordContext(&rc, f.id(), at);
  EXPECT_EQ(pc, &rc.sChartContext);
  EXPECT_EQ(rc.sChartContext.ReadingType, 0) << "a new context reads with type 0";
  EXPECT_EQ(SetRecordReadingType(&rc, 4)->ReadingType, 4);
  UINT16 skipped = 0;
  S32 after = -1;
  ASSERT_TRUE(TEST_CHART_bRead([&] {
    (void)GetRecordTypeAndLength(&rc);
    skipped = SkipBlockWithinRecord(&rc);
    after = ch2_ReadByte(&rc.sChartContext);
  }));
  EXPECT_EQ(skipped, 4);
  EXPECT_EQ(after, 0x77);
  EXPECT_EQ(NotEndOfRecord(&rc), 0);
  MoveRecordPointer(&rc, -3);
  EXPECT_EQ(rc.sChartContext.Address, at + 2 + 1 + 7 - 3);
  EXPECT_EQ(NotEndOfRecord(&rc), 1);
  EXPECT_EQ(SetRecordPointer(&rc, 1234)->Address, 1234u);
  ResetRecordPointer(&rc);
  EXPECT_EQ(rc.sChartContext.Address, 0u);
  SINT next = -1;
  ASSERT_TRUE(TEST_CHART_bRead([&] {
    (void)SetRecordPointer(&rc, 0);
    (void)GetRecordTypeAndLength(&rc);
    next = GetNextRecordTypeAndLength(&rc);
  }));
  EXPECT_EQ(next, 9) << "the record after the head record";
}

// A chain built by the case, and the walk's outcome from offset 0.
struct FIND_CASE {
  const char* pcName;
  std::function<void(ChartImage*)> build;
  SINT wanted;
  SINT found;     // FindRecord's result
  U8 u8Marker;    // the found record's first body byte
};

TEST(ChartRecords, FindRecordFollowsTheChain) {
  const FIND_CASE cases[] = {
      {"the record right after the head", [](ChartImage* i) { i->record(U8{4}, {0x41}); }, 4, 4, 0x41},
      {"records of other types passed over",
       [](ChartImage* i) {
         i->record(U8{5}, {1});
         i->record(U16{0x8052}, std::vector<U8>(400, 2));
         i->record(U8{4}, {0x42});
       },
       4, 4, 0x42},
      {"its only record of the type deleted: chain end",
       [](ChartImage* i) {
         i->record(U16{0x0004}, {0x43});
         i->link(CH2_CHAIN_END);
       },
       4, 0, 0},
      {"a deleted one passed over for the valid one after it",
       [](ChartImage* i) {
         i->record(U16{0x0004}, {0x44});
         i->record(U8{4}, {0x45});
       },
       4, 4, 0x45},
      {"a link to another address, continued there",
       [](ChartImage* i) {
         const U32 at = i->link(0);
         i->record(U8{4}, {0x46});  // passed over by the link
         const U32 target = i->here();
         i->record(U8{4}, {0x47});
         i->patch32(at + 3, target);
       },
       4, 4, 0x47},
      {"a link of 0xFFFFFFFF ends the chain",
       [](ChartImage* i) {
         i->link(CH2_CHAIN_END);
         i->record(U8{4}, {0x48});
       },
       4, 0, 0},
      {"a link to itself ends like the chain's end",
       [](ChartImage* i) {
         const U32 at = i->here();
         i->link(at);
       },
       4, 0, 0},
      {"a link back to an earlier link ends like the chain's end",
       [](ChartImage* i) {
         i->record(U8{6}, {1});
         const U32 first = i->link(0);
         const U32 target = i->here();
         i->patch32(first + 3, target);
         i->record(U8{7}, {2});
         i->record(U8{8}, {3});
         i->link(first);
       },
       4, 0, 0},
      {"a ring of forty links between records ends too",
       [](ChartImage* i) {
         std::vector<U32> links;
         for (int k = 0; k < 40; ++k) {
           i->record(U8{9}, {static_cast<U8>(k)});
           links.push_back(i->link(0));
         }
         for (size_t k = 0; k < links.size(); ++k) i->patch32(links[k] + 3, links[(k + 1) % links.size()] - 4);
       },
       4, 0, 0},
  };
  for (const FIND_CASE& c : cases) {
    ChartImage img;
    c.build(&img);
    const TestChartFile f(img.bytes());
    RECORDCONTEXT2 rc{};
    SINT found = -1;
    S32 marker = -1;
    ASSERT_TRUE(TEST_CHART_bRead([&] {
      (void)SetRecordContext(&rc, f.id(), 0);
      found = FindRecord(&rc, c.wanted);
      if (found != 0) marker = ch2_ReadByte(&rc.sChartContext);
    })) << c.pcName;
    EXPECT_EQ(found, c.found) << c.pcName;
    if (c.found != 0) {
      EXPECT_EQ(marker, c.u8Marker) << c.pcName;
    }
  }
}

// Lengths and links that lead out of the file: the readers end the call.
struct PAST_END_CASE {
  const char* pcName;
  std::function<U32(ChartImage*)> build;  // returns where the walk starts
};

TEST(ChartRecords, LengthsPastTheEndOrWrappingEndTheCallThroughTheReaders) {
  const PAST_END_CASE cases[] = {
      {"a record whose length runs past the end",
       [](ChartImage* i) {
         const U32 at = i->record(U16{0x8092}, {});
         i->patch32(at + 2, 1000);
         return U32{0};
       }},
      {"a link past the end", [](ChartImage* i) { return i->link(0x00FFFFFF); }},
      {"a length whose end wraps 32 bits back to a record of the type",
       [](ChartImage* i) {
         // Were the wrapped end taken, the walk would come back to this record.
         const U32 target = i->record(U8{4}, {0x49});
         const U32 at = i->record(U16{0x8092}, {});
         i->patch32(at + 2, static_cast<U32>(0x100000000ull - (at + 6) + target));
         return at;
       }},
  };
  for (const PAST_END_CASE& c : cases) {
    ChartImage img;
    const U32 start = c.build(&img);
    const TestChartFile f(img.bytes());
    RECORDCONTEXT2 rc{};
    SINT found = -1;
    const BOOLEAN bReturned = TEST_CHART_bRead([&] {
      (void)SetRecordContext(&rc, f.id(), start);
      found = FindRecord(&rc, 4);
    });
    EXPECT_FALSE(bReturned) << c.pcName << " (found " << found << ")";
  }
}

TEST(ChartRecords, PresenceLooksAtTheSignatureAlone) {
  struct CASE {
    const char* pcName;
    U32 u32Signature;
    ERRORCODE e;
  } const cases[] = {
      {"vector chart", CH2_CHART_SIGNATURE, NV_OK},
      {"aerial-photo index", AP_CHART_SIGNATURE, CH2_WARN_NOT_PRESENT},
      {"signature one bit off", CH2_CHART_SIGNATURE ^ 0x100, CH2_WARN_NOT_PRESENT},
  };
  for (const CASE& c : cases) {
    // Eight bytes and nothing else: an operation reading further would fail.
    const TestChartFile f(ChartImage(c.u32Signature).bytes());
    ERRORCODE ePresence = 0, eCount = 0, eLoad = 0;
    SINT count = -7, loaded = -7;
    MAPDIRECTORY2 dir{0, 0, nullptr};
    const CHARTCONFIG2 cfg{f.id(), TRUE, 2};
    const BOOLEAN bReturned = TEST_CHART_bRead([&] {
      ePresence = ch2_ChartPresence(f.id());
      if (c.e == NV_OK) return;
      eCount = ch2_GetMapDirectoryCount(&cfg, &count);
      eLoad = ch2_LoadMapDirectory(&cfg, &dir, &loaded);
    });
    EXPECT_EQ(ePresence, c.e) << c.pcName;
    if (c.e == NV_OK) continue;
    EXPECT_TRUE(bReturned) << c.pcName << ": nothing read past the signature";
    EXPECT_EQ(eCount, c.e) << c.pcName;
    EXPECT_EQ(eLoad, c.e) << c.pcName;
    EXPECT_EQ(count, -7) << c.pcName;
    EXPECT_EQ(loaded, -7) << c.pcName;
  }
  // A file too short to hold a signature is a read error, not an answer.
  const TestChartFile f(std::vector<U8>{1, 2, 3, 4, 5, 6});
  EXPECT_FALSE(TEST_CHART_bRead([&] { (void)ch2_ChartPresence(f.id()); }));
}

}  // namespace
