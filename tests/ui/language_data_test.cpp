// The committed language data is what tools/gen_phrases.py makes of
// tools/data/phrases.txt: a phrase added to the list without regenerating the
// tables is caught here.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "test_support.h"

namespace {
std::string Slurp(const std::string& path) {
  std::ifstream in(path);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}
}  // namespace

TEST(LanguageData, CommittedTablesMatchThePhraseList) {
  const std::string src = TOLVEX_SOURCE_DIR;
  const std::string out = TEST_sTempDir();
  const std::string cmd = "python3 " + src + "/tools/gen_phrases.py " + src + "/tools/data/phrases.txt " + src +
                          "/tools/data/codepage.txt " + out;
  ASSERT_EQ(std::system(cmd.c_str()), 0) << cmd;
  for (const char* f : {"g_language.h", "g_language.cpp"}) {
    const std::string made = Slurp(out + "/" + f);
    ASSERT_FALSE(made.empty()) << f;
    EXPECT_EQ(made, Slurp(src + "/src/generated/" + f)) << f << ": run tools/gen_phrases.py";
  }
}
