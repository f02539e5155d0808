// STAND-IN: the pop-up chart requests, recorded under one lock (the view
// task draws while a test reads).
#include "chart/t_chart_popup_standin.h"

#include <mutex>

#include "runtime/l_testreset.h"

namespace {
std::mutex s_lock;
T_CHART_POPUP_CALLS s_sCalls{};
}  // namespace

void T_CHART_vPopupStandInNote(const POINT* pptCenter, const U16* pu16Items) {
  const std::lock_guard<std::mutex> guard(s_lock);
  ++s_sCalls.u32Draws;
  s_sCalls.ptLastCenter = pptCenter != nullptr ? *pptCenter : POINT{};
  U32 n = 0;
  while (pu16Items != nullptr && n < CHART_POPUP_STANDIN_ITEMS && pu16Items[n] != 0xFFFF) {
    s_sCalls.au16LastItems[n] = pu16Items[n];
    ++n;
  }
  s_sCalls.u32LastCount = n;
}

T_CHART_POPUP_CALLS T_CHART_sPopupStandInCalls() {
  const std::lock_guard<std::mutex> guard(s_lock);
  return s_sCalls;
}

void T_CHART_vPopupStandInReset() {
  const std::lock_guard<std::mutex> guard(s_lock);
  s_sCalls = T_CHART_POPUP_CALLS{};
}
TEST_RESET(TEST_RESET_UI, T_CHART_vPopupStandInReset);
