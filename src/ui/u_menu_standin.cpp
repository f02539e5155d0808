// STAND-IN menu client requests (see u_menu_standin.h): they count the calls
// under a lock of their own, since any task may make them.
#include "u_menu_standin.h"

#include <mutex>

namespace {
std::mutex s_Lock;
U_MENU_STANDIN_COUNTS s_Counts{};
}  // namespace

BOOLEAN U_MENU_bRegisterMainSelectorMenu(MENU_PHRASE, MENU_PHRASE pMenuName, MENU_PRIORITY, MENU_USER_LEVEL,
                                         const ICON*, FOURCHARID, U32, const MENU_PHRASE*, const U32*) {
  std::lock_guard<std::mutex> g(s_Lock);
  ++s_Counts.u32MainSelector;
  s_Counts.pLastMainName = pMenuName;
  return TRUE;
}

BOOLEAN U_MENU_bRegisterExpressMenu(LAYER_ID, SPLIT_WINDOW_TYPE) {
  std::lock_guard<std::mutex> g(s_Lock);
  ++s_Counts.u32Express;
  return TRUE;
}

BOOLEAN U_MENU_bRegisterHotSelectorMenu(MENU_PHRASE, MENU_PRIORITY, MENU_USER_LEVEL, const ICON*, LAYER_ID,
                                        SPLIT_WINDOW_TYPE, FOURCHARID, U32, const MENU_PHRASE*, const U32*) {
  std::lock_guard<std::mutex> g(s_Lock);
  ++s_Counts.u32HotSelector;
  return TRUE;
}

BOOLEAN U_MENU_bRegisterHotSliderMenu(MENU_PHRASE, MENU_PRIORITY, MENU_USER_LEVEL, const ICON*, LAYER_ID,
                                      SPLIT_WINDOW_TYPE, FOURCHARID, const MENU_LIMITS*, MENU_PHRASE, MENU_PHRASE,
                                      MENU_PHRASE) {
  std::lock_guard<std::mutex> g(s_Lock);
  ++s_Counts.u32HotSlider;
  return TRUE;
}

BOOLEAN U_MENU_bUnregisterMainMenuItem(MENU_PHRASE, MENU_PHRASE) {
  std::lock_guard<std::mutex> g(s_Lock);
  ++s_Counts.u32UnregisterMain;
  return TRUE;
}

BOOLEAN U_MENU_bUnregisterHotMenuItem(MENU_PHRASE, LAYER_ID, SPLIT_WINDOW_TYPE) {
  std::lock_guard<std::mutex> g(s_Lock);
  ++s_Counts.u32UnregisterHot;
  return TRUE;
}

U_MENU_STANDIN_COUNTS U_MENU_STANDIN_sCounts() {
  std::lock_guard<std::mutex> g(s_Lock);
  return s_Counts;
}
