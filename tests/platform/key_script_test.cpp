// The key script of the host's key device: which lines of a script file
// become key records, as a table of script texts and the lines read back.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "platform/host/h_inputdev.h"
#include "test_support.h"

namespace {

std::vector<H_INPUTDEV_SCRIPT_LINE> Read(const std::string& sText) {
  static const std::string s_sPath = TEST_sTempDir() + "/keys.txt";
  std::ofstream(s_sPath, std::ios::binary | std::ios::trunc) << sText;
  std::vector<H_INPUTDEV_SCRIPT_LINE> lines;
  EXPECT_TRUE(H_INPUTDEV_bReadKeyScript(s_sPath.c_str(), &lines));
  return lines;
}

TEST(KeyScript, LinesThatBecomeKeyRecords) {
  struct CASE {
    const char* pcWhat;
    std::string sText;
    std::vector<H_INPUTDEV_SCRIPT_LINE> expected;
  };
  // 127 characters fill a 128-byte line buffer: what follows starts a "line".
  const std::string sLongComment = "#" + std::string(126, 'x') + " 100 46 1\n";
  const CASE cases[] = {
      {"press and release", "0 50 1\n100 50 0\n", {{0, 50, 1}, {100, 50, 0}}},
      {"comments, blanks and trailing text", "# menu\n\n  10\t28 1 # view\r\n", {{10, 28, 1}}},
      {"last line without a line end", "5 46 1", {{5, 46, 1}}},
      {"largest numbers", "4294967295 65535 -2147483648\n", {{0xFFFFFFFFu, 0xFFFF, INT32_MIN}}},
      // The tail of a comment longer than a line buffer is no key press.
      {"long comment", sLongComment + "7 30 1\n", {{7, 30, 1}}},
      {"negative time or code", "-1 46 1\n5 -46 1\n", {}},
      {"numbers beyond their range", "4294967296 46 1\n5 65536 1\n5 46 2147483648\n", {}},
      {"missing or glued fields", "5 46\n5 46 1x\nfive 46 1\n", {}},
      // Lines below "@started" count from the system's start.
      {"after the start", "500 50 1\n@started\n2000 30 1\n2100 30 0\n",
       {{500, 50, 1}, {2000, 30, 1, true}, {2100, 30, 0, true}}},
  };
  for (const CASE& c : cases) EXPECT_EQ(Read(c.sText), c.expected) << c.pcWhat;
}

TEST(KeyScript, MissingFileIsRefused) {
  std::vector<H_INPUTDEV_SCRIPT_LINE> lines;
  EXPECT_FALSE(H_INPUTDEV_bReadKeyScript("/nonexistent/keys.txt", &lines));
  EXPECT_FALSE(H_INPUTDEV_bReadKeyScript(nullptr, &lines));
  EXPECT_TRUE(lines.empty());
}

}  // namespace
