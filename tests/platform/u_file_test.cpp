// Card and flash file names, and the opening of card files by name.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "platform/u_file.h"
#include "runtime/h_memory.h"
#include "test_support.h"

namespace {

std::string sTake(char* pc) {
  std::string s = pc != nullptr ? pc : "(null)";
  if (pc != nullptr) H_MEMORY_vFree(pc);
  return s;
}

}  // namespace

TEST(UFile, DeviceNamesWithAndWithoutHostRoot) {
  struct Case {
    const char* pcToken;
    U32 u32Unit;
    const char* pcWant;
  };
  const Case aCases[] = {
      {"mmc", 0, "/mnt/mmc0/"},        {"mmc", 1, "/mnt/mmc1/"},   {"mvn", 0, "/usr/tolvex/"},
      {"mvn", 2, "/usr/tolvex/data2/"}, {"pic", 3, "/usr/tolvex/pic3/"},
  };
  unsetenv("TOLVEX_HOST_ROOT");
  for (const Case& c : aCases) EXPECT_EQ(sTake(U_FILE_psCreateDeviceName(c.pcToken, c.u32Unit)), c.pcWant);
  setenv("TOLVEX_HOST_ROOT", "/tmp/hr", 1);
  for (const Case& c : aCases) {
    EXPECT_EQ(sTake(U_FILE_psCreateDeviceName(c.pcToken, c.u32Unit)), std::string("/tmp/hr") + c.pcWant);
  }
  EXPECT_EQ(U_FILE_psCreateDeviceName("mmc", 10), nullptr);
  EXPECT_EQ(U_FILE_psCreateDeviceName(nullptr, 0), nullptr);
  setenv("TOLVEX_HOST_ROOT", ("/" + std::string(120, 'r')).c_str(), 1);
  EXPECT_EQ(U_FILE_psCreateDeviceName("mvn", 1), nullptr);
  unsetenv("TOLVEX_HOST_ROOT");
}

TEST(UFile, ComposeIsBoundedConcatenation) {
  EXPECT_EQ(sTake(U_FILE_psComposeFileName("/mnt/mmc0/", "RECORD/R00001.DAT")), "/mnt/mmc0/RECORD/R00001.DAT");
  const std::string sDir = "/" + std::string(100, 'd') + "/";
  EXPECT_EQ(sTake(U_FILE_psComposeFileName(sDir.c_str(), std::string(24, 'n').c_str())).size(), 126u);
  EXPECT_EQ(U_FILE_psComposeFileName(sDir.c_str(), std::string(25, 'n').c_str()), nullptr);
  EXPECT_EQ(U_FILE_psComposeFileName(nullptr, "x"), nullptr);
}

TEST(UFile, Extensions) {
  struct Case {
    const char* pcName;
    const char* pcExt;
    BOOLEAN bWant;
  };
  const Case aCases[] = {
      {"R00001.son", "SON", TRUE}, {"SON", "SON", FALSE},     {".SON", "SON", TRUE},  {"anything", "", FALSE},
      {"a.b.BIN", "bin", TRUE},    {"xSON", "SON", FALSE},    {"a.SO", "SON", FALSE}, {"/mnt/mmc0/UP.BIN", "BIN", TRUE},
  };
  for (const Case& c : aCases) EXPECT_EQ(U_FILE_bCheckExtension(c.pcName, c.pcExt), c.bWant) << c.pcName;

  char ac[12] = "S00001";
  U_FILE_vAddExtension(ac, "png", sizeof ac);
  EXPECT_STREQ(ac, "S00001.png");
  U_FILE_vAddExtension(ac, "x", sizeof ac);  // 12 bytes needed with the NUL: refused
  EXPECT_STREQ(ac, "S00001.png");

  struct Cut {
    const char* pcIn;
    const char* pcOut;
  };
  const Cut aCuts[] = {
      {"/mnt/mmc0/RECORD/R00001.DAT", "/mnt/mmc0/RECORD/R00001"},
      {"/usr/tol.vex/posphoto/PIC", "/usr/tol.vex/posphoto/PIC"},
      {"/mnt/mmc0/a.b.png", "/mnt/mmc0/a.b"},
      {"name.txt", "name"},
      {"./dir/name", "./dir/name"},
  };
  for (const Cut& c : aCuts) {
    char acPath[64];
    strcpy(acPath, c.pcIn);
    U_FILE_vCutExtension(acPath);
    EXPECT_STREQ(acPath, c.pcOut) << c.pcIn;
  }
}

TEST(UFile, IsolateAndMarkDeviceName) {
  char ac[8];
  U_FILE_vIsolateFileName("/mnt/mmc0/SNAP.png", ac, sizeof ac);
  EXPECT_STREQ(ac, "SNAP.pn");  // cut to the destination
  U_FILE_vIsolateFileName("plain", ac, sizeof ac);
  EXPECT_STREQ(ac, "plain");
  U_FILE_vIsolateFileName("/dir/", ac, sizeof ac);
  EXPECT_STREQ(ac, "");

  struct Case {
    const char* pcRoot;
    const char* pcIn;
    const char* pcOut;
  };
  const Case aCases[] = {
      {nullptr, "/mnt/mmc0/SNAPSHOT/S00001.png", "/mnt/mmc0"},
      {nullptr, "/mnt/mmc1/RECORD/R00001", "/mnt/mmc1"},
      {nullptr, "/usr/tolvex/data1/x", "/"},
      {nullptr, "relative/mnt/mmc0", "relative/mnt/mmc0"},
      {"/tmp/hr", "/tmp/hr/mnt/mmc1/RECORD/R1", "/tmp/hr/mnt/mmc1"},
      {"/tmp/hr", "/tmp/hr/usr/tolvex/x", "/tmp/hr/"},
  };
  for (const Case& c : aCases) {
    if (c.pcRoot != nullptr) setenv("TOLVEX_HOST_ROOT", c.pcRoot, 1);
    else unsetenv("TOLVEX_HOST_ROOT");
    char acPath[64];
    strcpy(acPath, c.pcIn);
    U_FILE_vMarkDeviceName(acPath);
    EXPECT_STREQ(acPath, c.pcOut) << c.pcIn;
  }
  unsetenv("TOLVEX_HOST_ROOT");
}

namespace {

std::string sRead(const std::string& sPath) {
  std::ifstream f(sPath, std::ios::binary);
  std::stringstream ss;
  ss << f.rdbuf();
  return ss.str();
}
void vWrite(const std::string& sPath, const std::string& sText) { std::ofstream(sPath, std::ios::binary) << sText; }

}  // namespace

// Card files open only as the card's own regular files: no link is
// followed, no name leads out of the card, and a FIFO, a folder or (for
// writing) a file of several names is refused at once. A refused write
// changes nothing anywhere.
TEST(UFile, CardFilesOpenOnlyAsTheCardsOwnRegularFiles) {
  const std::string sRoot = TEST_sTempDir();
  const std::string sCard = TEST_sTempDir();
  const std::string sOutside = TEST_sTempDir();
  setenv("TOLVEX_HOST_ROOT", sRoot.c_str(), 1);
  std::filesystem::create_directories(sRoot + "/mnt");
  ASSERT_EQ(symlink(sCard.c_str(), (sRoot + "/mnt/mmc0").c_str()), 0);  // the stand-in's mount
  const std::string sMount = sRoot + "/mnt/mmc0/";
  vWrite(sOutside + "/secret.txt", "outside");
  vWrite(sRoot + "/mnt/beside.txt", "beside the card");
  vWrite(sCard + "/plain.txt", "card data");
  vWrite(sCard + "/append.txt", "card data");
  std::filesystem::create_directories(sCard + "/FOLDER");
  ASSERT_EQ(symlink((sOutside + "/secret.txt").c_str(), (sCard + "/link.txt").c_str()), 0);
  ASSERT_EQ(symlink((sOutside + "/made.txt").c_str(), (sCard + "/dangling.txt").c_str()), 0);
  ASSERT_EQ(symlink("plain.txt", (sCard + "/inside.txt").c_str()), 0);
  ASSERT_EQ(symlink(sOutside.c_str(), (sCard + "/OUTDIR").c_str()), 0);
  ASSERT_EQ(mkfifo((sCard + "/pipe.BIN").c_str(), 0666), 0);
  ASSERT_EQ(link((sOutside + "/secret.txt").c_str(), (sCard + "/hard.txt").c_str()), 0);
  vWrite(sOutside + "/plain.txt", "elsewhere");
  ASSERT_EQ(symlink((sOutside + "/secret.txt").c_str(), (sOutside + "/link.txt").c_str()), 0);
  ASSERT_EQ(mkfifo((sOutside + "/pipe.BIN").c_str(), 0666), 0);

  struct Case {
    const char* pcWhat;
    std::string sPath;
    const char* pcMode;
    int nErrno;                // 0: opens
    const char* pcContent;     // the file's content after writing "x" (null: not written)
  };
  const Case aCases[] = {
      {"plain file read", sMount + "plain.txt", "rb", 0, nullptr},
      {"plain file written from the start", sMount + "plain.txt", "wb", 0, "x"},
      {"plain file appended to", sMount + "append.txt", "ab", 0, "card datax"},
      {"new file made", sMount + "FOLDER/new.txt", "w", 0, "x"},
      {"link to a file outside, read", sMount + "link.txt", "rb", ELOOP, nullptr},
      {"link to a file outside, written", sMount + "link.txt", "wb", ELOOP, nullptr},
      {"dangling link, written", sMount + "dangling.txt", "wb", ELOOP, nullptr},
      {"link to a file of the card", sMount + "inside.txt", "rb", ELOOP, nullptr},
      {"file behind a folder link", sMount + "OUTDIR/secret.txt", "rb", ELOOP, nullptr},
      {"name leading out of the card", sMount + "../beside.txt", "rb", EXDEV, nullptr},
      {"FIFO read", sMount + "pipe.BIN", "rb", EINVAL, nullptr},
      {"FIFO written", sMount + "pipe.BIN", "wb", ENXIO, nullptr},
      {"folder", sMount + "FOLDER", "rb", EINVAL, nullptr},
      {"file of two names, read", sMount + "hard.txt", "rb", 0, nullptr},
      {"file of two names, written", sMount + "hard.txt", "r+b", EMLINK, nullptr},
      {"unknown mode", sMount + "plain.txt", "x", EINVAL, nullptr},
      {"plain file elsewhere", sOutside + "/plain.txt", "rb", 0, nullptr},
      {"link elsewhere", sOutside + "/link.txt", "rb", ELOOP, nullptr},
      {"FIFO elsewhere", sOutside + "/pipe.BIN", "rb", EINVAL, nullptr},
  };
  for (const Case& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    errno = 0;
    FS_FILE* pf = U_FILE_pOpen(c.sPath.c_str(), c.pcMode);
    if (c.nErrno != 0) {
      EXPECT_EQ(pf, nullptr);
      EXPECT_EQ(errno, c.nErrno) << strerror(errno);
      if (pf != nullptr) fclose(pf);
      continue;
    }
    ASSERT_NE(pf, nullptr) << strerror(errno);
    if (c.pcContent != nullptr) {
      EXPECT_GE(fputs("x", pf), 0);
    }
    EXPECT_EQ(fclose(pf), 0);
    if (c.pcContent != nullptr) {
      EXPECT_EQ(sRead(c.sPath), c.pcContent);
    }
  }
  // The descriptor form: the same rules, and the truncation only of the card's own file.
  EXPECT_EQ(U_FILE_nOpen((sMount + "link.txt").c_str(), O_WRONLY | O_TRUNC), -1);
  EXPECT_EQ(U_FILE_nOpen((sMount + "hard.txt").c_str(), O_WRONLY | O_TRUNC), -1);
  const int fd = U_FILE_nOpen((sMount + "plain.txt").c_str(), O_RDONLY);
  ASSERT_GE(fd, 0);
  EXPECT_EQ(fcntl(fd, F_GETFL) & O_NONBLOCK, 0) << "an open file reads as usual";
  EXPECT_NE(fcntl(fd, F_GETFD) & FD_CLOEXEC, 0);
  close(fd);
  EXPECT_EQ(sRead(sOutside + "/secret.txt"), "outside");
  EXPECT_FALSE(std::filesystem::exists(sOutside + "/made.txt"));
  EXPECT_EQ(sRead(sRoot + "/mnt/beside.txt"), "beside the card");
  unsetenv("TOLVEX_HOST_ROOT");
  std::error_code ec;
  for (const std::string& s : {sRoot, sCard, sOutside}) std::filesystem::remove_all(s, ec);
}
