// The base folder (TOLVEX_CWD) of the sonar tests. Every test of the binary
// shares one: a fresh temporary folder unless the environment names one. The
// reset after each test puts the environment back, so it names the folder
// again for the next test.
#pragma once

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "runtime/l_utils.h"
#include "test_support.h"

inline std::string SONAR_TEST_sBase() {
  static const std::string s_sBase = [] {
    if (getenv("TOLVEX_CWD") == nullptr) setenv("TOLVEX_CWD", TEST_sTempDir().c_str(), 1);
    static const std::string s_sVariable = getenv("TOLVEX_CWD");
    TEST_vAtReset([] { setenv("TOLVEX_CWD", s_sVariable.c_str(), 1); });
    return std::string(L_UTILS_cpGetPathnamePtr());
  }();
  return s_sBase;
}

// FATAL.LOG of the base folder as it stands.
inline std::string SONAR_TEST_sFatalLog() {
  std::ifstream f(SONAR_TEST_sBase() + "/FATAL.LOG");
  std::stringstream s;
  s << f.rdbuf();
  return s.str();
}
