// Helpers of the chart tests: a chart file opened through the chart view's
// readers for the life of a test object, and library calls run with the
// calling thread's read-error buffer armed.
#pragma once

#include <string>
#include <type_traits>
#include <vector>

#include "chart/u_chart_cache.h"

// The bytes written to a file of a fresh temporary folder and opened as a
// card's chart file; closed and removed with the object.
class TestChartFile {
 public:
  explicit TestChartFile(const std::vector<U8>& bytes, CHART_FILETYPE eType = CHART_FILETYPE_NV2);
  ~TestChartFile();
  TestChartFile(const TestChartFile&) = delete;
  TestChartFile& operator=(const TestChartFile&) = delete;
  // The chart id (slot); -1 when the file could not be opened.
  [[nodiscard]] S32 id() const { return m_s32Id; }
  [[nodiscard]] const std::string& path() const { return m_sPath; }

 private:
  std::string m_sDir;
  std::string m_sPath;
  S32 m_s32Id = -1;
};

// Runs the body with the thread's read-error buffer armed: TRUE when it
// returned, FALSE when a chart read failed and unwound it. An arming the
// caller had is restored afterwards. Between the arming and a reader only
// plain data may live: keep objects with destructors out of the body.
BOOLEAN TEST_CHART_bGuarded(void (*pfBody)(void*), void* pvBody);

template <class F>
BOOLEAN TEST_CHART_bRead(F&& fn) {
  using FN = std::remove_reference_t<F>;
  return TEST_CHART_bGuarded([](void* pv) { (*static_cast<FN*>(pv))(); }, &fn);
}
