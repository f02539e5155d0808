// Provisioning of the internal map storage from a card script, on the host
// stand-ins: the card is a folder at the slot's mount point, the storage an
// image file, the storage's file system the internal base directory.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_ui.h"
#include "platform/host/h_mvnstore.h"
#include "platform/u_movinand.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_fs.h"
#include "test_support.h"

namespace {

struct RECORD {
  std::vector<std::string> progress;
  std::vector<U32> sleeps;
  int nTakeOvers = 0;
  int nGood = 0;
  int nBad = 0;
  MOVINAND_METHOD eFinished = MOVINAND_METHOD_UNDEFINED;
};
RECORD g_rec;

void vNoFlush() {}

const U_MOVINAND_UNIT s_TestUnit = {
    [] { ++g_rec.nTakeOvers; },
    [] {
      if (g_rec.progress.empty() || g_rec.progress.back() != U_MOVINAND_pcGetMessage()) {
        g_rec.progress.push_back(U_MOVINAND_pcGetMessage());
      }
    },
    [](BOOLEAN bGood) { ++(bGood ? g_rec.nGood : g_rec.nBad); },
    [](U32 u32Millis) { g_rec.sleeps.push_back(u32Millis); },
    [](MOVINAND_METHOD e) { g_rec.eFinished = e; },
};

std::vector<char> aPattern(size_t n, int nSeed) {
  std::vector<char> v(n);
  for (size_t i = 0; i < n; ++i) v[i] = static_cast<char>((i * 13 + static_cast<size_t>(nSeed) + i / 4099) & 0xFF);
  return v;
}

void vWrite(const std::string& sPath, const std::vector<char>& v) {
  std::ofstream f(sPath, std::ios::binary);
  f.write(v.data(), static_cast<std::streamsize>(v.size()));
}
void vWrite(const std::string& sPath, const std::string& s) { vWrite(sPath, std::vector<char>(s.begin(), s.end())); }

std::vector<char> aRead(const std::string& sPath) {
  std::ifstream f(sPath, std::ios::binary);
  return std::vector<char>(std::istreambuf_iterator<char>(f), {});
}
std::string sRead(const std::string& sPath) {
  const std::vector<char> v = aRead(sPath);
  return std::string(v.begin(), v.end());
}

class Movinand : public ::testing::Test {
 protected:
  void SetUp() override {
    m_sRoot = TEST_sTempDir();
    setenv("TOLVEX_HOST_ROOT", m_sRoot.c_str(), 1);
    LS_sync_vSetFlush(vNoFlush);
    for (const char* pc : {"/mnt", "/mnt/mmc0", "/usr", "/usr/tolvex", "/dev"}) mkdir((m_sRoot + pc).c_str(), 0755);
    g_rec = RECORD{};
    U_MOVINAND_vSetUnit(&s_TestUnit);
  }
  void TearDown() override { unsetenv("TOLVEX_HOST_ROOT"); }

  std::string sCard(const std::string& s = "") const { return m_sRoot + "/mnt/mmc0" + (s.empty() ? "" : "/" + s); }
  std::string sBase(const std::string& s = "") const { return m_sRoot + "/usr/tolvex" + (s.empty() ? "" : "/" + s); }
  std::string sStore() const { return m_sRoot + "/dev/mmcblk0"; }
  void vScript(const std::string& sFile, const std::string& sMethod, const std::string& sSig) const {
    vWrite(sCard("movinand.inf"), "FILE = " + sFile + "\r\nMETHOD = " + sMethod + "\r\nSIGNATURE = " + sSig + "\r\n");
  }

  std::string m_sRoot;
};

}  // namespace

TEST(MovinandScript, LinesAndScripts) {
  struct Line {
    const char* pcLine;
    const char* pcKey;
    const char* pcWant;  // null: not for the key
  };
  const Line aLines[] = {
      {"FILE = map.img", "FILE", "map.img"},    {"  FILE=map.img  ", "FILE", "map.img"},
      {"FILE =", "FILE", ""},                   {"XFILE = y", "FILE", nullptr},
      {"FILE map.img", "FILE", nullptr},        {"METHOD = FILE", "FILE", nullptr},
      {"SIGNATURE = a = b", "SIGNATURE", "a = b"}, {"file = x", "FILE", nullptr},
  };
  for (const Line& l : aLines) {
    char* pc = U_MOVINAND_psParseMovinandInfLine(l.pcLine, l.pcKey);
    if (l.pcWant == nullptr) {
      EXPECT_EQ(pc, nullptr) << l.pcLine;
    } else {
      ASSERT_NE(pc, nullptr) << l.pcLine;
      EXPECT_STREQ(pc, l.pcWant);
      H_MEMORY_vFree(pc);
    }
  }

  struct Script {
    const char* pcText;
    BOOLEAN bValid;
    MOVINAND_METHOD eMethod;
  };
  const Script aScripts[] = {
      {"FILE = a.img\nMETHOD = copy\nSIGNATURE = S1\n", TRUE, MOVINAND_METHOD_COPY},
      {"SIGNATURE=S1\r\r\n\nMETHOD=Compare\rFILE=a.img", TRUE, MOVINAND_METHOD_COMPARE},
      {"FILE = a.img\nMETHOD = IMAGE\nSIGNATURE = S1", TRUE, MOVINAND_METHOD_IMAGE},
      {"FILE = a.img\nMETHOD = copy\n", FALSE, MOVINAND_METHOD_UNDEFINED},
      {"FILE = a.img\nMETHOD = move\nSIGNATURE = S1\n", FALSE, MOVINAND_METHOD_UNDEFINED},
      {"FILE = \nFILE = b.img\nMETHOD = copy\nSIGNATURE = S1\n", FALSE, MOVINAND_METHOD_UNDEFINED},
      {"\n\n#1\n#2\n#3\n#4\n#5\n#6\n#7\n#8\n#9\nFILE = a\nMETHOD = copy\nSIGNATURE = S1\n", FALSE,
       MOVINAND_METHOD_UNDEFINED},
      {"", FALSE, MOVINAND_METHOD_UNDEFINED},
  };
  const std::string sDir = TEST_sTempDir();
  for (const Script& s : aScripts) {
    vWrite(sDir + "/movinand.inf", std::string(s.pcText));
    MOVINAND_INF_DATA d;
    ASSERT_EQ(U_MOVINAND_bParseMovinandInf((sDir + "/movinand.inf").c_str(), &d), s.bValid) << s.pcText;
    if (s.bValid) {
      EXPECT_STREQ(d.pFileName, "a.img");
      EXPECT_STREQ(d.pSignature, "S1");
      EXPECT_EQ(d.eMethod, s.eMethod);
      H_MEMORY_vFree(d.pFileName);
      H_MEMORY_vFree(d.pSignature);
    } else {
      EXPECT_EQ(d.pFileName, nullptr);
      EXPECT_EQ(d.pSignature, nullptr);
    }
  }
  // Only the first 512 bytes are read.
  vWrite(sDir + "/movinand.inf", std::string(500, ' ') + "\nFILE = a\nMETHOD = copy\nSIGNATURE = S1\n");
  MOVINAND_INF_DATA d;
  EXPECT_FALSE(U_MOVINAND_bParseMovinandInf((sDir + "/movinand.inf").c_str(), &d));
  EXPECT_FALSE(U_MOVINAND_bParseMovinandInf((sDir + "/missing.inf").c_str(), &d));
  // Garbled bytes: zero bytes, no line ends, lone "=" signs.
  const std::string aGarbled[] = {std::string("FILE = a\0\nMETHOD = copy\nSIGNATURE = S\n", 34),
                                  std::string(600, '='), std::string(1000, 'F'), "=\n=\n=", "\r\n\r\n"};
  for (const std::string& sText : aGarbled) {
    EXPECT_FALSE(U_MOVINAND_bParseMovinandText(sText.data(), sText.size(), &d)) << sText.size();
    EXPECT_EQ(d.pFileName, nullptr);
  }
}

TEST(MovinandScript, StateTexts) {
  EXPECT_STREQ(U_MOVINAND_pcGetMovinandStateText(MOVINAND_STATE_BLANK), "MoviNAND Blank");
  EXPECT_STREQ(U_MOVINAND_pcGetMovinandStateText(MOVINAND_STATE_INCOMPLETE), "MoviNAND Incomplete");
  EXPECT_STREQ(U_MOVINAND_pcGetMovinandStateText(MOVINAND_STATE_ORLENTIC), "Orlentic Complete");
  EXPECT_STREQ(U_MOVINAND_pcGetMovinandStateText(MOVINAND_STATE_ZEV), "ZEV Complete");
  EXPECT_STREQ(U_MOVINAND_pcGetMovinandStateText(MOVINAND_STATE_DAPPLEX), "Dapplex Complete");
  EXPECT_STREQ(U_MOVINAND_pcGetMovinandStateText(static_cast<MOVINAND_STATE>(9)), "MoviNAND Blank");
  for (const char* pc : {MOVINAND_SIGNATURE_ORLENTIC, MOVINAND_SIGNATURE_ZEV, MOVINAND_SIGNATURE_DAPPLEX}) {
    EXPECT_EQ(strlen(pc), 25u);
  }
}

TEST_F(Movinand, CopyWithNewSignatureProvisionsTheStorage) {
  const std::vector<char> image = aPattern(2 * 1024 * 1024 + 512 * 1024, 1);
  vWrite(sCard("zev.img"), image);
  vScript("zev.img", "copy", MOVINAND_SIGNATURE_ZEV);
  ASSERT_TRUE(U_MOVINAND_bUpdateMoviNAND(0));

  EXPECT_EQ(aRead(sStore()), image);
  EXPECT_EQ(sRead(sBase("movinand.sig")), MOVINAND_SIGNATURE_ZEV);
  EXPECT_EQ(U_MOVINAND_eGetMovinandState(0), MOVINAND_STATE_ZEV);
  const std::vector<std::string> want = {
      "Starting",
      "Copying SD Image to MoviNAND (0%)",
      "Copying SD Image to MoviNAND (40%)",
      "Copying SD Image to MoviNAND (80%)",
      "DONE: Image " + sCard("zev.img") + " was copied successfully",
  };
  EXPECT_EQ(g_rec.progress, want);
  EXPECT_EQ(g_rec.nTakeOvers, 1);
  EXPECT_EQ(g_rec.nGood, 1);
  EXPECT_EQ(g_rec.nBad, 0);
  EXPECT_EQ(g_rec.sleeps, (std::vector<U32>{1000, 10000}));
  EXPECT_EQ(g_rec.eFinished, MOVINAND_METHOD_COPY);

  // The next start finds the signature equal: nothing happens.
  g_rec = RECORD{};
  EXPECT_FALSE(U_MOVINAND_bUpdateMoviNAND(0));
  EXPECT_EQ(g_rec.nTakeOvers, 0);
  EXPECT_TRUE(g_rec.progress.empty());
  EXPECT_FALSE(U_MOVINAND_bUpdateMoviNAND(1));  // no card script in slot 1
}

TEST_F(Movinand, SignatureRuleDecidesWhetherToAct) {
  vWrite(sCard("map.img"), aPattern(1000, 2));
  vWrite(sStore(), aPattern(1000, 2));
  struct Case {
    const char* pcStored;  // null: no signature file
    const char* pcMethod;
    BOOLEAN bActs;
  };
  const Case aCases[] = {
      {nullptr, "COPY", TRUE},
      {"SIG_A", "COPY", FALSE},
      {"SIG_A\n", "COPY", TRUE},  // a line end makes it differ
      {"SIG_A\n", "COMPARE", FALSE},
      {"SIG_A", "COMPARE", TRUE},
      {nullptr, "COMPARE", FALSE},
      {"SIG_B", "IMAGE", FALSE},
  };
  for (const Case& c : aCases) {
    if (c.pcStored != nullptr) vWrite(sBase("movinand.sig"), std::string(c.pcStored));
    else unlink(sBase("movinand.sig").c_str());
    vScript("map.img", c.pcMethod, "SIG_A");
    g_rec = RECORD{};
    EXPECT_EQ(U_MOVINAND_bUpdateMoviNAND(0), c.bActs) << (c.pcStored ? c.pcStored : "none") << " " << c.pcMethod;
    EXPECT_EQ(g_rec.nTakeOvers, c.bActs ? 1 : 0);
  }
}

TEST_F(Movinand, CopyErrorsAreReportedNotSuccess) {
  mkdir(sCard("folder").c_str(), 0755);
  vWrite(sCard("folder/x.bin"), std::string("data"));
  vWrite(sCard("empty.img"), std::string());
  struct Case {
    const char* pcFile;
    std::string sDetail;
  };
  const Case aCases[] = {
      {"folder", "Nothing copied from " + sCard("folder")},
      {"empty.img", "Nothing copied from " + sCard("empty.img")},
      {"missing.img", "Couldn't find image/directory " + sCard("missing.img") + " for copy"},
  };
  for (const Case& c : aCases) {
    vScript(c.pcFile, "COPY", "SIG_NEW");
    g_rec = RECORD{};
    ASSERT_TRUE(U_MOVINAND_bUpdateMoviNAND(0)) << c.pcFile;
    EXPECT_EQ(g_rec.progress.back(), "ERROR: " + c.sDetail);
    EXPECT_EQ(g_rec.nBad, 1);
    EXPECT_EQ(g_rec.nGood, 0);
    EXPECT_EQ(g_rec.eFinished, MOVINAND_METHOD_COPY);
    EXPECT_NE(sRead(sBase("movinand.sig")), "SIG_NEW");
  }
}

TEST_F(Movinand, FailedCopyLeavesNoSignatureForTheHalfWrittenStorage) {
  // The storage refuses writes (a full device); it held a complete base map.
  ASSERT_EQ(symlink("/dev/full", sStore().c_str()), 0);
  struct Case {
    size_t nBytes;  // one block fails in the write, a small image at the close
  };
  for (const Case& c : {Case{2 * 1024 * 1024}, Case{1000}}) {
    vWrite(sBase("movinand.sig"), std::string(MOVINAND_SIGNATURE_ORLENTIC));
    vWrite(sCard("zev.img"), aPattern(c.nBytes, 8));
    vScript("zev.img", "COPY", MOVINAND_SIGNATURE_ZEV);
    g_rec = RECORD{};
    ASSERT_TRUE(U_MOVINAND_bUpdateMoviNAND(0)) << c.nBytes;
    EXPECT_EQ(g_rec.progress.back(), "ERROR: Write failed on image copy from " + sCard("zev.img")) << c.nBytes;
    struct stat st;
    EXPECT_NE(stat(sBase("movinand.sig").c_str(), &st), 0) << "the old signature must not vouch for the storage";
  }
  EXPECT_EQ(U_MOVINAND_eGetMovinandState(0), MOVINAND_STATE_BLANK);
}

TEST_F(Movinand, CompareFolderWithTheStorageFiles) {
  mkdir(sCard("dist").c_str(), 0755);
  mkdir(sCard("dist/sub").c_str(), 0755);
  mkdir(sBase("sub").c_str(), 0755);
  const std::vector<char> big = aPattern(1024 * 1024 + 100, 3);
  for (const std::string& s : {std::string("a.dat"), std::string("sub/b.dat")}) {
    vWrite(sCard("dist/" + s), big);
    vWrite(sBase(s), big);
  }
  vWrite(sCard("dist/empty"), std::string());
  vWrite(sBase("empty"), std::string());
  vWrite(sBase("movinand.sig"), std::string("SIG_C"));
  vScript("dist", "compare", "SIG_C");
  ASSERT_TRUE(U_MOVINAND_bUpdateMoviNAND(0));
  EXPECT_EQ(g_rec.progress.back(), "DONE: Directory " + sCard("dist") + " was compared successfully");
  EXPECT_EQ(g_rec.nGood, 1);
  EXPECT_EQ(g_rec.eFinished, MOVINAND_METHOD_COMPARE);
  EXPECT_NE(std::find(g_rec.progress.begin(), g_rec.progress.end(), "Comparing b.dat to MoviNAND (0%)"),
            g_rec.progress.end());

  // Differences end the walk with the matching detail.
  std::vector<char> changed = big;
  changed[1024 * 1024 + 50] ^= 1;
  vWrite(sBase("sub/b.dat"), changed);
  g_rec = RECORD{};
  ASSERT_TRUE(U_MOVINAND_bUpdateMoviNAND(0));
  EXPECT_EQ(g_rec.progress.back(), "ERROR: File data mismatch on compare b.dat");
  vWrite(sBase("sub/b.dat"), std::vector<char>(big.begin(), big.end() - 1));
  g_rec = RECORD{};
  ASSERT_TRUE(U_MOVINAND_bUpdateMoviNAND(0));
  EXPECT_EQ(g_rec.progress.back(), "ERROR: File size mismatch on compare b.dat");
  unlink(sBase("sub/b.dat").c_str());
  g_rec = RECORD{};
  ASSERT_TRUE(U_MOVINAND_bUpdateMoviNAND(0));
  EXPECT_EQ(g_rec.progress.back(), "ERROR: Open file failed on compare b.dat");
  EXPECT_EQ(g_rec.nBad, 1);

  // A folder that cannot be opened is not equal.
  EXPECT_FALSE(U_MOVINAND_bCompareDirectory(sCard("nowhere").c_str(), sBase().c_str(), TRUE));
  EXPECT_EQ(std::string(U_MOVINAND_pcGetSubMessage()),
            ("Couldn't find directories " + sCard("nowhere") + " " + sBase()).substr(0, 99));
  // Without recursion sub-folders are skipped.
  EXPECT_TRUE(U_MOVINAND_bCompareDirectory(sCard("dist").c_str(), sBase().c_str(), FALSE));
}

TEST_F(Movinand, CompareImageWithTheStorage) {
  const std::vector<char> image = aPattern(1024 * 1024 + 7, 4);
  vWrite(sCard("m.img"), image);
  vWrite(sStore(), image);
  vWrite(sBase("movinand.sig"), std::string("SIG_D"));
  vScript("m.img", "COMPARE", "SIG_D");
  ASSERT_TRUE(U_MOVINAND_bUpdateMoviNAND(0));
  EXPECT_EQ(g_rec.progress.back(), "DONE: Image " + sCard("m.img") + " was compared successfully");

  std::vector<char> other = image;
  other[5] ^= 0x40;
  vWrite(sStore(), other);
  g_rec = RECORD{};
  ASSERT_TRUE(U_MOVINAND_bUpdateMoviNAND(0));
  EXPECT_EQ(g_rec.progress.back(), "ERROR: File data mismatch on compare image " + sCard("m.img"));
  vWrite(sStore(), std::vector<char>(image.begin(), image.begin() + 100));  // storage shorter than the image
  g_rec = RECORD{};
  ASSERT_TRUE(U_MOVINAND_bUpdateMoviNAND(0));
  EXPECT_EQ(g_rec.progress.back(), "ERROR: File data mismatch on compare image " + sCard("m.img"));
}

// Map images are larger than 4 GiB: their sizes are taken in 64 bits, so a
// copy or compare goes to their end instead of stopping after the first block
// that a size cut to 32 bits (here 5 bytes) would allow.
TEST_F(Movinand, ImagesLargerThanFourGibibytesAreHandledWhole) {
  constexpr off_t LARGE = (off_t{1} << 32) + 5;
  const std::vector<char> head = aPattern(1024 * 1024, 6);
  vWrite(sCard("big.img"), head);
  ASSERT_EQ(truncate(sCard("big.img").c_str(), LARGE), 0);  // sparse beyond the first block

  // A copy into a storage of 3 MiB runs out of room: reported, no signature.
  H_MVNSTORE_vSetCapacity(3 * 1024 * 1024);
  vScript("big.img", "copy", MOVINAND_SIGNATURE_ZEV);
  ASSERT_TRUE(U_MOVINAND_bUpdateMoviNAND(0));
  H_MVNSTORE_vSetCapacity(0);
  EXPECT_EQ(g_rec.progress.back(), "ERROR: Write failed on image copy from " + sCard("big.img"));
  EXPECT_FALSE(std::filesystem::exists(sBase("movinand.sig")));

  // A storage holding only the first block is not equal to the image.
  vWrite(sStore(), head);
  vWrite(sBase("movinand.sig"), std::string("SIG_E"));
  vScript("big.img", "COMPARE", "SIG_E");
  g_rec = RECORD{};
  ASSERT_TRUE(U_MOVINAND_bUpdateMoviNAND(0));
  EXPECT_EQ(g_rec.progress.back(), "ERROR: File data mismatch on compare image " + sCard("big.img"));

  // A file of the folder compare: 4 GiB + 5 bytes against 5 bytes.
  mkdir(sCard("dist").c_str(), 0755);
  ASSERT_EQ(rename(sCard("big.img").c_str(), sCard("dist/big.dat").c_str()), 0);
  vWrite(sBase("big.dat"), std::vector<char>(head.begin(), head.begin() + 5));
  vScript("dist", "compare", "SIG_E");
  g_rec = RECORD{};
  ASSERT_TRUE(U_MOVINAND_bUpdateMoviNAND(0));
  EXPECT_EQ(g_rec.progress.back(), "ERROR: File size mismatch on compare big.dat");
}

TEST_F(Movinand, ImageEndsAtTheSignatureSlot) {
  // Storage: 3 MiB; the signature begins two slots in the second MiB block.
  std::vector<char> store = aPattern(3 * 1024 * 1024, 5);
  const size_t nSlot1 = 1024 * 1024 + 16 * 1024;
  const size_t nSlot2 = 1024 * 1024 + 5 * 16 * 1024;
  for (size_t n : {nSlot1, nSlot2}) memcpy(store.data() + n, MOVINAND_SIGNATURE_ORLENTIC, 25);
  memcpy(store.data() + 100, MOVINAND_SIGNATURE_ORLENTIC, 25);  // not on a slot boundary
  vWrite(sStore(), store);
  vWrite(sBase("movinand.sig"), std::string(MOVINAND_SIGNATURE_ORLENTIC));
  vScript("backup.img", "image", MOVINAND_SIGNATURE_ORLENTIC);
  ASSERT_TRUE(U_MOVINAND_bUpdateMoviNAND(0));
  EXPECT_EQ(U_MOVINAND_eGetMovinandState(0), MOVINAND_STATE_ORLENTIC);
  EXPECT_EQ(aRead(sCard("backup.img")), std::vector<char>(store.begin(), store.begin() + nSlot2 + 16 * 1024));
  const std::vector<std::string> want = {
      "Starting",
      "Copying MoviNAND to SD Image (0 MB)",
      "Copying MoviNAND to SD Image (1 MB)",
      "DONE: Image " + sCard("backup.img") + " was created successfully",
  };
  EXPECT_EQ(g_rec.progress, want);
  EXPECT_EQ(g_rec.eFinished, MOVINAND_METHOD_IMAGE);
}

TEST_F(Movinand, ImageOfAnIncompleteStorageIsRefused) {
  vWrite(sStore(), aPattern(4096, 6));
  vWrite(sBase("movinand.sig"), std::string("SOMETHING_ELSE"));
  vScript("backup.img", "IMAGE", "SOMETHING_ELSE");
  ASSERT_TRUE(U_MOVINAND_bUpdateMoviNAND(0));
  EXPECT_EQ(U_MOVINAND_eGetMovinandState(0), MOVINAND_STATE_INCOMPLETE);
  EXPECT_EQ(g_rec.progress.back(), "ERROR: Nothing to image");
  EXPECT_EQ(g_rec.nBad, 1);
  struct stat st;
  EXPECT_NE(stat(sCard("backup.img").c_str(), &st), 0);
}

TEST_F(Movinand, ScriptNamesOutsideTheCardAreIgnored) {
  // An imaging card must not create or overwrite files beside the card.
  vWrite(sStore(), aPattern(4096, 7));
  vWrite(sBase("movinand.sig"), std::string(MOVINAND_SIGNATURE_ORLENTIC));
  mkdir(sCard("sub").c_str(), 0755);
  struct Case {
    const char* pcFile;
    std::string sOutside;  // where the image would land
  };
  const Case aCases[] = {
      {"../escape.img", m_sRoot + "/mnt/escape.img"},
      {"sub/../../escape.img", m_sRoot + "/mnt/escape.img"},
      {"..//..//usr/tolvex/escape.img", m_sRoot + "/usr/tolvex/escape.img"},
  };
  for (const Case& c : aCases) {
    vScript(c.pcFile, "IMAGE", MOVINAND_SIGNATURE_ORLENTIC);
    g_rec = RECORD{};
    EXPECT_FALSE(U_MOVINAND_bUpdateMoviNAND(0)) << c.pcFile;
    EXPECT_EQ(g_rec.nTakeOvers, 0) << c.pcFile;
    struct stat st;
    EXPECT_NE(stat(c.sOutside.c_str(), &st), 0) << c.pcFile;
  }
  // Names that merely contain dots stay on the card and are used.
  vScript("sub/..backup.img", "IMAGE", MOVINAND_SIGNATURE_ORLENTIC);
  g_rec = RECORD{};
  EXPECT_TRUE(U_MOVINAND_bUpdateMoviNAND(0));
  EXPECT_EQ(aRead(sCard("sub/..backup.img")).size(), 4096u);
}

TEST_F(Movinand, BlankStorageAndLongCardTextsStayBounded) {
  EXPECT_EQ(U_MOVINAND_eGetMovinandState(0), MOVINAND_STATE_BLANK);
  const std::string sLong(90, 'n');
  vScript(sLong, "COPY", "SIG");
  ASSERT_TRUE(U_MOVINAND_bUpdateMoviNAND(0));
  EXPECT_EQ(strlen(U_MOVINAND_pcGetMessage()), 99u);
  EXPECT_EQ(std::string(U_MOVINAND_pcGetMessage()).rfind("ERROR: Couldn't find image/directory ", 0), 0u);
  EXPECT_LE(strlen(U_MOVINAND_pcGetSubMessage()), 99u);
}

TEST_F(Movinand, DefaultTakeOverShowsTheProgressView) {
  // This process keeps the default take-over; the rest stays recorded.
  const U_MOVINAND_UNIT unit = {nullptr, s_TestUnit.pfRedraw, s_TestUnit.pfClick, s_TestUnit.pfSleep,
                                s_TestUnit.pfFinish};
  U_MOVINAND_vSetUnit(&unit);
  // A rival writer at normal priority does not hold the view.
  ASSERT_FALSE(H_DATABASE_bUpdateValueU32(KEY_CVEW, 5, P_NORMAL));
  vWrite(sCard("m.img"), aPattern(5000, 7));
  vScript("m.img", "COPY", "SIG_T");
  ASSERT_TRUE(U_MOVINAND_bUpdateMoviNAND(0));
  BOOLEAN bShown = FALSE;
  U32 u32View = 0;
  U32 u32State = 0;
  ASSERT_TRUE(H_DATABASE_bFetchBoolean(KEY_SVL9, &bShown));
  ASSERT_TRUE(H_DATABASE_bFetchU32(KEY_CVEW, &u32View));
  ASSERT_TRUE(H_DATABASE_bFetchU32(KEY_CCST, &u32State));
  EXPECT_TRUE(bShown);
  EXPECT_EQ(u32View, 83u);
  EXPECT_EQ(u32State, 12u);
  EXPECT_EQ(g_rec.progress.back(), "DONE: Image " + sCard("m.img") + " was copied successfully");
}

#include "runtime/color.h"
#include "ui/g_buffers.h"
#include "ui/g_pixel.h"
#include "ui/u_fonts.h"

namespace {

// The progress layer fills its surface with the dark progress colour and
// draws the progress text in a framed box in the middle.
TEST(MovinandScreen, ProgressScreenDrawsTheTextInACentredBox) {
  U_FONTS_vSelectFontSet(LANGUAGE_ENGLISH);
  BITMAP* pBitmap = G_BUFFERS_pCreateFullScreenBitmap();
  ASSERT_NE(pBitmap, nullptr);
  U_MOVINAND_vDrawProgressScreen(pBitmap, nullptr);
  EXPECT_EQ(G_PIXEL_colorGetPhysicalPixel(pBitmap, 5, 5), 0x2080);
  EXPECT_EQ(G_PIXEL_colorGetPhysicalPixel(pBitmap, 795, 475), 0x2080);
  // The box fill (colour-table entry 128) covers the centre of the screen.
  EXPECT_EQ(G_PIXEL_colorGetPhysicalPixel(pBitmap, 400, 240), gCOLOR_pcolColorTable[128]);
  // Nothing is drawn near the left and right edges, outside two thirds of the width.
  for (int y = 0; y < 480; y += 7) {
    EXPECT_EQ(G_PIXEL_colorGetPhysicalPixel(pBitmap, 100, y), 0x2080) << y;
    EXPECT_EQ(G_PIXEL_colorGetPhysicalPixel(pBitmap, 700, y), 0x2080) << y;
  }
  G_BUFFERS_vFreeFullScreenBitmap(pBitmap);
}

}  // namespace
