// Card and flash file names.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/u_file.h"
#include "runtime/h_memory.h"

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
