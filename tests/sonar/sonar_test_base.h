// The base folder (TOLVEX_CWD) of the sonar tests. The system reads it once
// per process, so every test of the binary shares one: a fresh temporary
// folder unless the environment names one.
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
