// Runs a Debian command-line tool (PROJ, GeographicLib) on lines of input and
// returns its output lines: an independent oracle for the position maths.
#pragma once

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace oracle {

// Whether the tool is on the path.
inline bool bHave(const std::string& sTool) {
  return std::system(("command -v " + sTool + " >/dev/null 2>&1").c_str()) == 0;
}

// The tool's output lines for the input lines; empty when it could not run.
inline std::vector<std::string> Run(const std::string& sCommand, const std::vector<std::string>& input) {
  char acName[] = "/tmp/tolvex-oracle-XXXXXX";
  const int fd = mkstemp(acName);
  if (fd < 0) return {};
  close(fd);
  {
    std::ofstream f(acName);
    for (const auto& s : input) f << s << '\n';
  }
  std::vector<std::string> out;
  if (FILE* p = popen((sCommand + " < " + acName).c_str(), "r")) {
    char acLine[512];
    while (fgets(acLine, sizeof acLine, p) != nullptr) out.emplace_back(acLine);
    pclose(p);
  }
  unlink(acName);
  return out;
}

// The whitespace-separated numbers of a line.
inline std::vector<double> Numbers(const std::string& s) {
  std::istringstream in(s);
  std::vector<double> v;
  double d;
  while (in >> d) v.push_back(d);
  return v;
}

}  // namespace oracle

// Skips the test with a clear message when the tool is missing; CI installs it.
#define ORACLE_REQUIRE(tool)                                                \
  do {                                                                      \
    if (!oracle::bHave(tool)) {                                             \
      GTEST_SKIP() << tool << " is not installed (tools/install-deps)";     \
    }                                                                       \
  } while (0)
