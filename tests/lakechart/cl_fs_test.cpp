// File layer and read buffer: file keys, the 32-entry table, repeated reads
// served from memory, seeks on buffered files, buffering switched off, reads
// longer than the buffer, several buffered files at once and the
// little-endian readers.
#include <cstdio>
#include <string>
#include <vector>

#include "lake_fixture.h"

namespace {

class FileLayer : public LakeTest {
 protected:
  void SetUp() override {
    LakeTest::SetUp();
    InitReadBuffer(TRUE);
    FnwSetReadBufferSize(CL_READBUF_DEFAULT);
    ClearReadStats();
  }
  void TearDown() override {
    InitReadBuffer(TRUE);
    FnwSetReadBufferSize(CL_READBUF_DEFAULT);
    LakeTest::TearDown();
  }
  // A file of n bytes 0, 1, 2, ... (mod 256).
  std::string Write(const std::string& sName, size_t n) {
    std::vector<U8> v(n);
    for (size_t i = 0; i < n; ++i) v[i] = static_cast<U8>(i);
    const std::string sPath = m_sDir + "/" + sName;
    EXPECT_TRUE(lakecard::bWriteFile(sPath, v));
    return sPath;
  }
};

TEST_F(FileLayer, KeyIsTheLowerCaseBaseName) {
  const std::string sUpper = Write("x/Fenwater/MN3A.BIN", 64);
  const std::string sLower = Write("y/mn3a.bin", 64);
  FILE* pf = db_fopen2(sUpper.c_str(), "rb");
  ASSERT_NE(pf, nullptr);
  EXPECT_EQ(FnwReadBufferFileOf(pf), 0);
  db_fclose(pf);
  pf = db_fopen2(sLower.c_str(), "rb");
  ASSERT_NE(pf, nullptr);
  EXPECT_EQ(FnwReadBufferFileOf(pf), 0) << "the same entry";
  db_fclose(pf);
  const std::string sLong = Write("abcdefghijklmnop.bin", 8);
  pf = db_fopen2(sLong.c_str(), "rb");
  EXPECT_EQ(FnwReadBufferFileOf(pf), 1) << "a new key";
  db_fclose(pf);
  // Cut at nine characters: a second long name with the same start shares it.
  const std::string sLong2 = Write("abcdefghiXYZ.bin", 8);
  pf = db_fopen2(sLong2.c_str(), "rb");
  EXPECT_EQ(FnwReadBufferFileOf(pf), 1);
  db_fclose(pf);
}

TEST_F(FileLayer, RepeatedReadComesFromMemory) {
  const std::string sPath = Write("mn3a.bin", 256);
  FILE* pf = db_fopen2(sPath.c_str(), "rb");
  ASSERT_NE(pf, nullptr);
  U8 au8[8];
  ASSERT_EQ(db_fseek(pf, 16, SEEK_SET), 0);
  ASSERT_EQ(db_fread(au8, 3, 8, pf), 8);
  EXPECT_EQ(au8[0], 16);
  EXPECT_EQ(db_ftell(pf), 24);
  const S64 s64Read = GetReadStats()->s64BytesRead;
  ASSERT_EQ(db_fseek(pf, 16, SEEK_SET), 0);
  ASSERT_EQ(db_fread(au8, 3, 8, pf), 8);
  EXPECT_EQ(au8[0], 16);
  EXPECT_EQ(GetReadStats()->s64BytesRead, s64Read) << "served from the read buffer";
  EXPECT_EQ(db_ftell(pf), 24) << "the position advances by the bytes served";
  EXPECT_EQ(BufferedRead(pf, -2, 0, nullptr), 50) << "half the bytes asked for came from memory";
  EXPECT_EQ(BufferedRead(pf, -2, 0, nullptr), 0) << "the counts start again";
  // A read of another length at the same offset goes to the file.
  ASSERT_EQ(db_fseek(pf, 16, SEEK_SET), 0);
  ASSERT_EQ(db_fread(au8, 3, 4, pf), 4);
  EXPECT_EQ(au8[3], 19);
  EXPECT_EQ(GetReadStats()->s64BytesRead, s64Read + 4);
  EXPECT_EQ(GetReadStats()->as32SiteReads[3], 3);
  EXPECT_EQ(GetReadStats()->s32ReadTime, 0) << "no clock while the timing switch is off";
  db_fclose(pf);
}

TEST_F(FileLayer, ThirtyThirdFileEmptiesTheTable) {
  std::vector<std::string> paths;
  for (int i = 0; i < 33; ++i) paths.push_back(Write("f" + std::to_string(i) + ".bin", 32));
  U8 au8[8];
  for (int i = 0; i < 32; ++i) {
    FILE* pf = db_fopen2(paths[i].c_str(), "rb");
    ASSERT_EQ(FnwReadBufferFileOf(pf), i);
    ASSERT_EQ(db_fread(au8, 3, 8, pf), 8);
    db_fclose(pf);
  }
  EXPECT_EQ(FnwReadBufferRecords(), 32);
  FILE* pf = db_fopen2(paths[32].c_str(), "rb");
  EXPECT_EQ(FnwReadBufferFileOf(pf), 0) << "the 33rd file becomes entry 0";
  EXPECT_EQ(FnwReadBufferRecords(), 0) << "and the buffer is empty";
  db_fclose(pf);
}

TEST_F(FileLayer, BufferOffReadsAndSeeksTheStream) {
  FnwSetReadBufferSize(0);
  const std::string sPath = Write("mn3a.bin", 64);
  FILE* pf = db_fopen2(sPath.c_str(), "rb");
  ASSERT_NE(pf, nullptr);
  EXPECT_EQ(FnwReadBufferFileOf(pf), -1) << "a plain open";
  ASSERT_EQ(db_fseek(pf, 10, SEEK_SET), 0);
  EXPECT_EQ(ftell(pf), 10) << "the stream itself moved";
  EXPECT_EQ(cl_freadS16(pf), 10 | 11 << 8);
  EXPECT_EQ(FnwReadBufferRecords(), 0);
  db_fclose(pf);
}

// A buffer that cannot be had switches buffering off instead of failing.
TEST_F(FileLayer, BufferThatDoesNotFitSwitchesBufferingOff) {
  FnwSetReadBufferSize(HEAP_BYTES);
  const std::string sPath = Write("mn3a.bin", 64);
  FILE* pf = db_fopen2(sPath.c_str(), "rb");
  ASSERT_NE(pf, nullptr);
  EXPECT_EQ(FnwGetReadBufferSize(), 0);
  EXPECT_EQ(FnwReadBufferFileOf(pf), -1);
  EXPECT_EQ(cl_freadS32(pf), 0x03020100);
  db_fclose(pf);
}

TEST_F(FileLayer, ReadAsLongAsTheBufferBypassesIt) {
  FnwSetReadBufferSize(64);
  const std::string sPath = Write("mn3a.bin", 300);
  FILE* pf = db_fopen2(sPath.c_str(), "rb");
  ASSERT_NE(pf, nullptr);
  U8 au8[100];
  ASSERT_EQ(db_fread(au8, 3, 8, pf), 8);
  EXPECT_EQ(FnwReadBufferRecords(), 1);
  ASSERT_EQ(db_fread(au8, 3, 100, pf), 100);
  EXPECT_EQ(au8[0], 8);
  EXPECT_EQ(au8[99], 107);
  EXPECT_EQ(db_ftell(pf), 108);
  EXPECT_EQ(FnwReadBufferRecords(), 1) << "neither kept nor emptying the buffer";
  // Reads that fill the buffer empty it and go on.
  for (int i = 0; i < 8; ++i) ASSERT_EQ(db_fread(au8, 3, 16, pf), 16);
  EXPECT_EQ(au8[15], static_cast<U8>(108 + 8 * 16 - 1));
  EXPECT_LT(FnwReadBufferRecords(), 4);
  db_fclose(pf);
}

// A buffer is never used beyond the size it was allocated with.
TEST_F(FileLayer, NewSizeGivesTheBufferBack) {
  const std::string sPath = Write("mn3a.bin", 300);
  FILE* pf = db_fopen2(sPath.c_str(), "rb");
  ASSERT_NE(pf, nullptr);
  EXPECT_EQ(cl_freadS32(pf), 0x03020100);
  const S32 s32WithBuffer = ClHeapUnitsInUse();
  EXPECT_GT(s32WithBuffer, CL_READBUF_DEFAULT / CL_HEAP_UNIT);
  FnwSetReadBufferSize(64);
  EXPECT_EQ(ClHeapUnitsInUse(), 0) << "the old buffer went back";
  EXPECT_EQ(FnwReadBufferFileOf(pf), -1) << "the stream reads on by itself";
  EXPECT_EQ(cl_freadS32(pf), 0x07060504);
  db_fclose(pf);
  pf = db_fopen2(sPath.c_str(), "rb");
  ASSERT_NE(pf, nullptr);
  // The record index (1,024 records of 20 bytes) and 64 bytes, with a header each.
  EXPECT_EQ(ClHeapUnitsInUse(), (CL_READ_RECORDS * 20 / CL_HEAP_UNIT + 1) + (64 / CL_HEAP_UNIT + 1))
      << "a buffer of the new size";
  U8 au8[100];
  ASSERT_EQ(db_fread(au8, 3, 100, pf), 100);
  EXPECT_EQ(au8[99], 99);
  db_fclose(pf);
}

// Two buffered files read at once each keep their own position.
TEST_F(FileLayer, BufferedFilesReadIndependently) {
  const std::string sA = Write("mn3a.bin", 64);
  const std::string sB = Write("mn3b.bin", 64);
  FILE* pa = db_fopen2(sA.c_str(), "rb");
  FILE* pb = db_fopen2(sB.c_str(), "rb");
  ASSERT_NE(pa, nullptr);
  ASSERT_NE(pb, nullptr);
  ASSERT_EQ(db_fseek(pa, 40, SEEK_SET), 0);
  ASSERT_EQ(db_fseek(pb, 4, SEEK_SET), 0);
  EXPECT_EQ(cl_freadS32(pa), 0x2B2A2928);
  EXPECT_EQ(cl_freadS32(pb), 0x07060504);
  EXPECT_EQ(db_ftell(pa), 44);
  EXPECT_EQ(db_ftell(pb), 8);
  db_fclose(pa);
  db_fclose(pb);
}

TEST_F(FileLayer, SeeksOnABufferedFileMoveTheRememberedPosition) {
  const std::string sPath = Write("mn3a.bin", 64);
  FILE* pf = db_fopen2(sPath.c_str(), "rb");
  ASSERT_NE(pf, nullptr);
  struct CASE {
    S32 s32Offset;
    S32 s32Whence;
    S32 s32Result;
    S32 s32Position;
  };
  const CASE cases[] = {
      {10, SEEK_SET, 0, 10}, {5, SEEK_CUR, 0, 15},  {-3, SEEK_CUR, 0, 12}, {-24, SEEK_END, 0, 40},
      {0, SEEK_END, 0, 64},  {-65, SEEK_END, -1, 64}, {-1, SEEK_SET, -1, 64}, {7, 9, 0, 64},
  };
  for (const CASE& c : cases) {
    EXPECT_EQ(db_fseek(pf, c.s32Offset, c.s32Whence), c.s32Result) << c.s32Offset << " " << c.s32Whence;
    EXPECT_EQ(db_ftell(pf), c.s32Position) << c.s32Offset << " " << c.s32Whence;
  }
  db_fclose(pf);
}

TEST_F(FileLayer, ValuesReadLittleEndianAndZeroWhenShort) {
  std::vector<U8> v = {0x78, 0x56, 0x34, 0x12, 0xFE, 0xFF, 0, 0, 0, 0, 0, 0, 0xF8, 0x3F, 0xAB, 0xCD};
  const std::string sPath = m_sDir + "/values.bin";
  ASSERT_TRUE(lakecard::bWriteFile(sPath, v));
  for (bool bBuffered : {false, true}) {
    FILE* pf = bBuffered ? db_fopen2(sPath.c_str(), "rb") : db_fopen(sPath.c_str(), "rb");
    ASSERT_NE(pf, nullptr);
    EXPECT_EQ(cl_freadS32(pf), 0x12345678);
    EXPECT_EQ(cl_freadS16(pf), -2);
    EXPECT_EQ(db_fseek(pf, 6, SEEK_SET), 0);
    EXPECT_EQ(cl_freadF64(pf), 1.5);
    EXPECT_EQ(cl_freadS32(pf), 0) << "two bytes left: not a whole value";
    EXPECT_EQ(cl_freadS16(pf), 0) << "exhausted";
    db_fclose(pf);
  }
}

// A file that failed to open is tried again at its next open.
TEST_F(FileLayer, FailedOpenIsTriedAgain) {
  const std::string sPath = m_sDir + "/late.bin";
  EXPECT_EQ(db_fopen2(sPath.c_str(), "rb"), nullptr);
  Write("late.bin", 16);
  FILE* pf = db_fopen2(sPath.c_str(), "rb");
  ASSERT_NE(pf, nullptr);
  EXPECT_EQ(FnwReadBufferFileOf(pf), 0);
  EXPECT_EQ(cl_freadS32(pf), 0x03020100);
  db_fclose(pf);
}

TEST_F(FileLayer, TimingSwitchTimesReads) {
  const std::string sPath = Write("mn3a.bin", 64);
  SetReadTiming(TRUE);
  EXPECT_NE(GetClockTicks(), 0u);
  FILE* pf = db_fopen2(sPath.c_str(), "rb");
  ASSERT_NE(pf, nullptr);
  EXPECT_EQ(cl_freadS32(pf), 0x03020100);
  EXPECT_EQ(GetReadStats()->as32SiteReads[1], 1);
  EXPECT_EQ(GetReadStats()->as64FileBytes[0], 4);
  SortFileTimes();
  EXPECT_EQ(GetReadStats()->as32FileOrder[0], 0);
  EXPECT_EQ(GetReadStats()->as32FileOrder[1], -1);
  db_fclose(pf);
  SetReadTiming(FALSE);
  EXPECT_EQ(GetClockTicks(), 0u);
}

}  // namespace
