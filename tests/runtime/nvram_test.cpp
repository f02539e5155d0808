// Settings files: slot layout on disk, damaged and missing files, atomic
// replacement with retry after a failed write, erasing, and the data blocks.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "generated/keys/g_keys_runtime.h"
#include "runtime/h_nvram.h"
#include "runtime/l_utils.h"
#include "test_support.h"

namespace {

// Each test's own base directory, named in TOLVEX_CWD by SetUp.
std::string s_sBaseDir;
void vNewBase() {
  s_sBaseDir = TEST_sTempDir() + "/base";
  setenv("TOLVEX_CWD", s_sBaseDir.c_str(), 1);
}
const std::string& sBase() { return s_sBaseDir; }

std::vector<U8> Read(const std::string& sName) {
  std::ifstream f(sBase() + "/" + sName, std::ios::binary);
  return std::vector<U8>((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

void Write(const std::string& sName, const std::vector<U8>& v) {
  std::ofstream f(sBase() + "/" + sName, std::ios::binary | std::ios::trunc);
  f.write(reinterpret_cast<const char*>(v.data()), static_cast<std::streamsize>(v.size()));
}

U32 Le32(const std::vector<U8>& v, size_t off) {
  return v[off] | (v[off + 1] << 8) | (v[off + 2] << 16) | (static_cast<U32>(v[off + 3]) << 24);
}

// The end of an entries file: the bitmap copy, the mark and the check.
constexpr size_t TRAILER = 5836 + 8;

NVR_ENTRY Entry(const char (&ac)[5], U32 u32) {
  NVR_ENTRY e{MAKE_FCID(ac), {}};
  e.data.u32Val = u32;
  return e;
}

class Nvram : public ::testing::Test {
 protected:
  void SetUp() override {
    vNewBase();
    ASSERT_STREQ(L_UTILS_cpGetPathnamePtr(), sBase().c_str());
    ASSERT_TRUE(H_NVRAM_bScratchNVR(NVR_SCRATCH_CODE1, NVR_SCRATCH_CODE2));
  }
};

TEST(NvramSlots, KeyToSlotAndBack) {
  struct CASE {
    FOURCHARID id;
    U32 u32Slot;
  };
  const CASE cases[] = {
      {KEY_SFVR, 20583}, {MAKE_FCID("S1AB"), 1667},  {MAKE_FCID("S000"), 0},
      {MAKE_FCID("Sa00"), 0},     {MAKE_FCID("SZZZ"), 46655}, {KEY_NVER, 46656},
      {KEY_CREV, 46657}, {KEY_FFST, 46658}, {MAKE_FCID("CXYZ"), NVR_NO_SLOT},
      {MAKE_FCID("FABC"), NVR_NO_SLOT},
  };
  for (const CASE& c : cases) EXPECT_EQ(H_NVRAM_u32SlotOfKey(c.id), c.u32Slot) << std::hex << c.id;
  EXPECT_EQ(H_NVRAM_fcidKeyOfSlot(20583), KEY_SFVR);
  EXPECT_EQ(H_NVRAM_fcidKeyOfSlot(1667), MAKE_FCID("S1AB"));
  EXPECT_EQ(H_NVRAM_fcidKeyOfSlot(46656), KEY_NVER);
  EXPECT_EQ(H_NVRAM_fcidKeyOfSlot(46658), KEY_FFST);
  EXPECT_EQ(H_NVRAM_fcidKeyOfSlot(46659), 0xFFFFFFFFu);
}

TEST_F(Nvram, LayoutOnDisk) {
  EXPECT_EQ(H_NVRAM_eInit(), STATE_VIRGIN);
  const NVR_ENTRY e = Entry("SFVR", 0x11223344);
  ASSERT_TRUE(H_NVRAM_bWriteFCID(&e));
  const NVR_ENTRY v = Entry("NVER", 0xFFFFFFF8u);
  ASSERT_TRUE(H_NVRAM_bWriteFCID(&v));

  // Slots at their fixed places up to the last one in use, then the copy of
  // the bitmap, the mark and the check.
  const auto entries = Read("nvr_entries.dat");
  ASSERT_EQ(entries.size(), 4u * 46657u + TRAILER);
  EXPECT_EQ(Le32(entries, 82332), 0x11223344u);
  EXPECT_EQ(entries[82332], 0x44);
  EXPECT_EQ(Le32(entries, 4u * 46656u), 0xFFFFFFF8u);
  const auto bits = Read("nvr_statbit.dat");
  ASSERT_EQ(bits.size(), 5836u);
  EXPECT_EQ(Le32(bits, 4u * 643u), 1u << 7);
  EXPECT_EQ(Le32(bits, 4u * 1458u), 1u);
  EXPECT_TRUE(std::equal(bits.begin(), bits.end(), entries.begin() + 4 * 46657));
  EXPECT_EQ(Le32(entries, entries.size() - 8), MAKE_FCID("BMAP"));

  EXPECT_EQ(H_NVRAM_eInit(), STATE_ACTIVE);  // read back from disk
  NVR_ENTRY got{KEY_SFVR, {}};
  EXPECT_TRUE(H_NVRAM_bGetItemByID(&got));
  EXPECT_EQ(got.data.u32Val, 0x11223344u);
  NVR_ENTRY none{MAKE_FCID("S1AB"), {}};
  EXPECT_FALSE(H_NVRAM_bGetItemByID(&none));
  EXPECT_EQ(none.id, 0xFFFFFFFFu);
  NVR_ENTRY other{MAKE_FCID("CXYZ"), {}};
  EXPECT_FALSE(H_NVRAM_bGetItemByID(&other));

  // A pointer is never stored; keys outside the slots are refused.
  NVR_ENTRY ptr{MAKE_FCID("S1AB"), {}};
  ptr.data.RawData = 0x123456789ull;
  EXPECT_FALSE(H_NVRAM_bWriteFCID(&ptr));
  const NVR_ENTRY c = Entry("CXYZ", 1);
  EXPECT_FALSE(H_NVRAM_bWriteFCID(&c));
}

TEST_F(Nvram, WalksAndHeader) {
  for (const NVR_ENTRY& e : {Entry("S001", 1), Entry("SFVR", 2), Entry("SZZZ", 3), Entry("NVER", 4), Entry("FFST", 5)}) {
    ASSERT_TRUE(H_NVRAM_bStageFCID(&e));
  }
  ASSERT_TRUE(H_NVRAM_bCommit());
  ASSERT_EQ(H_NVRAM_eInit(), STATE_ACTIVE);
  std::vector<FOURCHARID> s;
  NVR_ENTRY e{};
  for (U32 i = 0; H_NVRAM_bReadSEntry(i, &e); ++i) s.push_back(e.id);
  EXPECT_EQ(s, (std::vector<FOURCHARID>{MAKE_FCID("S001"), KEY_SFVR, MAKE_FCID("SZZZ")}));
  std::vector<FOURCHARID> f;
  for (U32 i = 0; H_NVRAM_bReadFEntry(i, &e); ++i) f.push_back(e.id);
  EXPECT_EQ(f, (std::vector<FOURCHARID>{KEY_NVER, KEY_FFST}));

  EXPECT_TRUE(H_NVRAM_bReadUnitHeaderEntry(0, &e));
  EXPECT_EQ(e.id, KEY_NVER);
  EXPECT_EQ(e.data.u32Val, 4u);
  EXPECT_FALSE(H_NVRAM_bReadUnitHeaderEntry(3, &e));  // SMDL not stored
  EXPECT_EQ(e.id, KEY_SMDL);
  EXPECT_FALSE(H_NVRAM_bReadUnitHeaderEntry(15, &e));  // empty entry
  EXPECT_EQ(e.id, 0xFFFFFFFFu);
  EXPECT_FALSE(H_NVRAM_bReadUnitHeaderEntry(20, &e));
  EXPECT_TRUE(H_NVRAM_bIsHeaderKey(KEY_SMAC));
  EXPECT_FALSE(H_NVRAM_bIsHeaderKey(KEY_SFVR));
  EXPECT_FALSE(H_NVRAM_bIsHeaderKey(NVR_EMPTY_HEADER));
}

// Short, odd-sized and missing files read as what they can prove and no more.
TEST_F(Nvram, DamagedFiles) {
  for (const NVR_ENTRY& e : {Entry("S001", 11), Entry("SZZZ", 33), Entry("NVER", 0xFFFFFFF8u)}) {
    ASSERT_TRUE(H_NVRAM_bStageFCID(&e));
  }
  ASSERT_TRUE(H_NVRAM_bCommit());

  // The entries file cut short: slots beyond its end are absent.
  auto entries = Read("nvr_entries.dat");
  entries.resize(4 * 100 + 2);
  Write("nvr_entries.dat", entries);
  EXPECT_EQ(H_NVRAM_eInit(), STATE_ACTIVE);
  NVR_ENTRY e{MAKE_FCID("S001"), {}};
  EXPECT_TRUE(H_NVRAM_bGetItemByID(&e));
  EXPECT_EQ(e.data.u32Val, 11u);
  e = {MAKE_FCID("SZZZ"), {}};
  EXPECT_FALSE(H_NVRAM_bGetItemByID(&e));
  e = {KEY_NVER, {}};
  EXPECT_FALSE(H_NVRAM_bGetItemByID(&e));

  // A bitmap of 5 bytes: its first word counts, the odd byte does not.
  auto bits = Read("nvr_statbit.dat");
  bits.resize(5);
  Write("nvr_statbit.dat", bits);
  EXPECT_EQ(H_NVRAM_eInit(), STATE_ACTIVE);
  e = {MAKE_FCID("S001"), {}};
  EXPECT_TRUE(H_NVRAM_bGetItemByID(&e));

  // No entries file at all: nothing is stored.
  ASSERT_EQ(unlink((sBase() + "/nvr_entries.dat").c_str()), 0);
  EXPECT_EQ(H_NVRAM_eInit(), STATE_ACTIVE);
  e = {MAKE_FCID("S001"), {}};
  EXPECT_FALSE(H_NVRAM_bGetItemByID(&e));

  // An empty bitmap file is a fresh store.
  Write("nvr_statbit.dat", {});
  EXPECT_EQ(H_NVRAM_eInit(), STATE_VIRGIN);
}

// A failed write leaves the old file whole, reports the failure and keeps the
// change pending; the next flush writes it.
TEST_F(Nvram, FailedWriteKeepsOldFileAndRetries) {
  const NVR_ENTRY a = Entry("S001", 1);
  ASSERT_TRUE(H_NVRAM_bWriteFCID(&a));
  const auto before = Read("nvr_entries.dat");
  const std::string sBlocker = sBase() + "/nvr_entries.dat.new";
  ASSERT_EQ(mkdir(sBlocker.c_str(), 0777), 0);

  const NVR_ENTRY b = Entry("S002", 2);
  EXPECT_FALSE(H_NVRAM_bWriteFCID(&b));
  EXPECT_TRUE(H_NVRAM_bPending());
  EXPECT_EQ(Read("nvr_entries.dat"), before);
  H_NVRAM_vFlashWriteBack();
  EXPECT_TRUE(H_NVRAM_bPending());

  ASSERT_EQ(rmdir(sBlocker.c_str()), 0);
  H_NVRAM_vFlashWriteBack();
  EXPECT_FALSE(H_NVRAM_bPending());
  const auto after = Read("nvr_entries.dat");
  ASSERT_GE(after.size(), 12u);
  EXPECT_EQ(Le32(after, 8), 2u);
  EXPECT_EQ(Le32(Read("nvr_statbit.dat"), 0), 0x6u);
}

bool bStored(const char (&ac)[5], U32* pu32 = nullptr) {
  NVR_ENTRY e{MAKE_FCID(ac), {}};
  const BOOLEAN b = H_NVRAM_bGetItemByID(&e);
  if (pu32 != nullptr) *pu32 = e.data.u32Val;
  return b != FALSE;
}

// The entries file and its bitmap are replaced one after the other. Whichever
// of the two replacements a stop prevents, the next start reads settings that
// belong together: all the old ones or all the new ones, never new values
// under an old bitmap. A bitmap file left behind is written again.
TEST_F(Nvram, AReplacementCutShortLeavesSettingsThatBelongTogether) {
  struct CASE {
    U32 u32Failing;  // 1 the entries file, 2 the bitmap file
    U32 u32A;
    bool bB;
  };
  const CASE cases[] = {{1, 1, false}, {2, 2, true}};
  for (const CASE& c : cases) {
    ASSERT_TRUE(H_NVRAM_bScratchNVR(NVR_SCRATCH_CODE1, NVR_SCRATCH_CODE2));
    const NVR_ENTRY a1 = Entry("S001", 1);
    ASSERT_TRUE(H_NVRAM_bWriteFCID(&a1));
    const NVR_ENTRY a2 = Entry("S001", 2), b = Entry("SB00", 5);
    ASSERT_TRUE(H_NVRAM_bStageFCID(&a2));
    ASSERT_TRUE(H_NVRAM_bStageFCID(&b));
    H_NVRAM_vFailReplacementForTest(c.u32Failing);
    EXPECT_FALSE(H_NVRAM_bCommit());

    ASSERT_EQ(H_NVRAM_eInit(), STATE_ACTIVE) << "the restart";
    U32 u32 = 0;
    EXPECT_TRUE(bStored("S001", &u32)) << c.u32Failing;
    EXPECT_EQ(u32, c.u32A) << c.u32Failing;
    EXPECT_EQ(bStored("SB00", &u32), c.bB) << c.u32Failing;
    if (c.bB) {
      EXPECT_EQ(u32, 5u);
    }
    EXPECT_EQ(H_NVRAM_bPending(), c.bB ? TRUE : FALSE) << "a lagging bitmap file is written again";
    EXPECT_TRUE(H_NVRAM_bCommit());
    const auto bits = Read("nvr_statbit.dat");
    const auto entries = Read("nvr_entries.dat");
    ASSERT_GE(entries.size(), TRAILER);
    EXPECT_TRUE(std::equal(bits.begin(), bits.end(), entries.end() - static_cast<long>(TRAILER)));
  }
}

// Files of the layout units wrote before the bitmap copy existed keep their
// settings; so does a store whose copy no longer checks out, through its
// bitmap file. The next save writes the new layout.
TEST_F(Nvram, FilesWithoutAWholeBitmapCopyReadFromTheBitmapFile) {
  // The plain layout: NVER and S001 = 7 (slot 1, bitmap word 0 bit 1).
  std::vector<U8> entries(4 * 46657, 0);
  entries[4] = 7;
  entries[4 * 46656] = 0xF8;
  entries[4 * 46656 + 1] = entries[4 * 46656 + 2] = entries[4 * 46656 + 3] = 0xFF;
  std::vector<U8> bits(5836, 0);
  bits[0] = 0x2;
  bits[4 * 1458] = 0x1;
  Write("nvr_entries.dat", entries);
  Write("nvr_statbit.dat", bits);
  ASSERT_EQ(H_NVRAM_eInit(), STATE_ACTIVE);
  U32 u32 = 0;
  EXPECT_TRUE(bStored("S001", &u32));
  EXPECT_EQ(u32, 7u);
  EXPECT_TRUE(bStored("NVER", &u32));
  EXPECT_EQ(u32, 0xFFFFFFF8u);

  const NVR_ENTRY c = Entry("S002", 9);
  ASSERT_TRUE(H_NVRAM_bWriteFCID(&c));
  auto now = Read("nvr_entries.dat");
  ASSERT_EQ(now.size(), 4u * 46657u + TRAILER);
  // A bit flipped in the copy: the check fails and the bitmap file rules.
  now[4 * 46657] ^= 0x4;
  Write("nvr_entries.dat", now);
  ASSERT_EQ(H_NVRAM_eInit(), STATE_ACTIVE);
  for (const char* pc : {"S001", "S002", "NVER"}) {
    NVR_ENTRY e{H_DATABASE_fcidFromText(pc), {}};
    EXPECT_TRUE(H_NVRAM_bGetItemByID(&e)) << pc;
  }
}

// A raw block written to either settings file goes through the image, so
// the pair stays whole.
TEST_F(Nvram, RawBlocksOfTheSettingsFilesKeepThePairWhole) {
  const U8 au8Entries[8] = {0, 0, 0, 0, 0x34, 0x12, 0, 0};  // slot 1 = 0x1234
  const U8 au8Bits[4] = {0x2, 0, 0, 0};                     // slot 1 in use
  ASSERT_TRUE(H_NVRAM_bWriteBlock(nfFCID_ENTRIES, au8Entries, sizeof au8Entries));
  ASSERT_TRUE(H_NVRAM_bWriteBlock(nfFCID_STATBIT, au8Bits, sizeof au8Bits));
  ASSERT_EQ(H_NVRAM_eInit(), STATE_ACTIVE);
  U32 u32 = 0;
  EXPECT_TRUE(bStored("S001", &u32));
  EXPECT_EQ(u32, 0x1234u);
  EXPECT_EQ(Read("nvr_entries.dat").size(), 8u + TRAILER);
  U8 au8Back[8] = {};
  EXPECT_TRUE(H_NVRAM_bReadBlock(nfFCID_ENTRIES, au8Back, sizeof au8Back));
  EXPECT_TRUE(std::equal(std::begin(au8Back), std::end(au8Back), std::begin(au8Entries)));
}

TEST_F(Nvram, DirectoriesGetSearchPermission) {
  const mode_t old = umask(022);
  ASSERT_EQ(rmdir(sBase().c_str()), 0);
  EXPECT_EQ(H_NVRAM_eInit(), STATE_VIRGIN);
  umask(old);
  struct stat st;
  ASSERT_EQ(stat(sBase().c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0755u);
}

TEST_F(Nvram, ScratchNeedsTheInterlock) {
  const NVR_ENTRY a = Entry("S001", 1);
  ASSERT_TRUE(H_NVRAM_bWriteFCID(&a));
  EXPECT_FALSE(H_NVRAM_bScratchNVR(0, 0));
  EXPECT_FALSE(H_NVRAM_bScratchNVR(NVR_SCRATCH_CODE2, NVR_SCRATCH_CODE1));
  EXPECT_EQ(Read("nvr_entries.dat").size(), 8u + TRAILER);
  EXPECT_TRUE(H_NVRAM_bScratchNVR(NVR_SCRATCH_CODE1, NVR_SCRATCH_CODE2));
  EXPECT_EQ(access((sBase() + "/nvr_entries.dat").c_str(), F_OK), -1);
  EXPECT_EQ(access((sBase() + "/nvr_statbit.dat").c_str(), F_OK), -1);
  NVR_ENTRY e{MAKE_FCID("S001"), {}};
  EXPECT_FALSE(H_NVRAM_bGetItemByID(&e));
  EXPECT_EQ(H_NVRAM_eInit(), STATE_VIRGIN);
}

TEST_F(Nvram, DataBlocks) {
  SONAR_DATA_BLOCK s{};
  for (U32 i = 0; i < 254; ++i) s.au16Data[i] = static_cast<U16>(0x0102 * i + 7);
  ASSERT_TRUE(H_NVRAM_bWriteSonarData(&s));
  const auto raw = Read("sonar.dat");
  ASSERT_EQ(raw.size(), 508u);
  EXPECT_EQ(raw[2], 0x09);  // 0x0109 little-endian
  EXPECT_EQ(raw[3], 0x01);
  SONAR_DATA_BLOCK back{};
  ASSERT_TRUE(H_NVRAM_bReadSonarData(&back));
  for (U32 i = 0; i < 254; ++i) EXPECT_EQ(back.au16Data[i], s.au16Data[i]);

  PERSONALIZATION_DATA_BLOCK p{};
  p.au16Data[0] = 0xBEEF;
  Write("personal.dat", std::vector<U8>(200, 0x55));
  PERSONALIZATION_DATA_BLOCK keep = p;
  EXPECT_FALSE(H_NVRAM_bReadPersonalizationData(&keep));
  EXPECT_EQ(keep.au16Data[0], 0xBEEF);  // the caller's contents stay
  ASSERT_TRUE(H_NVRAM_bWritePersonalizationData(&p));
  EXPECT_EQ(Read("personal.dat").size(), 252u);
  PERSONALIZATION_DATA_BLOCK got{};
  ASSERT_TRUE(H_NVRAM_bReadPersonalizationData(&got));
  EXPECT_EQ(got.au16Data[0], 0xBEEF);
  EXPECT_FALSE(H_NVRAM_bReadBlock(7, raw.empty() ? nullptr : const_cast<U8*>(raw.data()), 4));
}

}  // namespace
