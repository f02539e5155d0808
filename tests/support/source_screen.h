// The network source screen as a user works it, for the tests of several
// units: opened from the menu, the cursor keys to a tab and down its list to
// the entry of a unit's name, right to choose it, EXIT to leave; a tab's
// dialog as words for a status line; and the harness side of a choice.
#pragma once

#include <cstring>
#include <string>

#include "netns_fixture.h"
#include "network/t_ethernet_sources.h"
#include "network/t_netmenu.h"

namespace source_screen {

inline void Key(U32 u32Key, CURSOR_POSITION eCursor = CURSOR_ILLEGAL) {
  MSG_KEY_CHANGE m{};
  m.header.Cmd = CMD_ID_KEY_CHANGE;
  m.key = u32Key;
  m.state = KEY_DOWN;
  m.count = 1;
  m.cursor = eCursor;
  T_ETHERNET_vHandleMenuKey(&m);
}
inline void Cursor(CURSOR_POSITION e) { Key(KEYMASK_CURSOR, e); }

// The name of the highlighted entry, blanks that pad it left out; "" none.
inline std::string Highlighted(U8 u8Tab) {
  const ETH_MENU_VIEW v = T_ETHERNET_sMenuView();
  NETSOURCE_ITEM e{};
  if (v.s32Highlighted < 0 || !T_ETHERNET_bSourceAt(u8Tab, static_cast<U32>(v.s32Highlighted), &e)) return "";
  std::string s(e.sourceName, strnlen(e.sourceName, sizeof e.sourceName));
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

// Chooses the tab's entry named sName (not greyed); false, with the screen
// closed again, when the tab is not shown or does not list it present.
inline bool bChoose(U8 u8Tab, const std::string& sName) {
  T_ETHERNET_vNetworkSourceSetup();
  for (U32 n = 0; n < ETH_SOURCE_TABS && T_ETHERNET_sMenuView().activeTab != static_cast<S8>(u8Tab); ++n) {
    Cursor(CURSOR_EAST);
  }
  bool bFound = false;
  if (T_ETHERNET_sMenuView().activeTab == static_cast<S8>(u8Tab)) {
    Cursor(CURSOR_SOUTH);
    for (U32 n = 0; n < ETH_SOURCES_PER_TAB && !bFound; ++n) {
      NETSOURCE_ITEM e{};
      const S32 s32At = T_ETHERNET_sMenuView().s32Highlighted;
      bFound = Highlighted(u8Tab) == sName && T_ETHERNET_bSourceAt(u8Tab, static_cast<U32>(s32At), &e) && !e.bGrayed;
      if (!bFound) Cursor(CURSOR_SOUTH);
      if (T_ETHERNET_sMenuView().s32Highlighted == s32At && !bFound) break;  // at the tail
    }
  }
  const bool bChosen = bFound && [&] {
    NETSOURCE_ITEM e{};
    Cursor(CURSOR_EAST);
    return T_ETHERNET_bSourceAt(u8Tab, static_cast<U32>(T_ETHERNET_sMenuView().s32Highlighted), &e) && e.bSelected;
  }();
  // EXIT answers a dialog on screen first; each press closes one thing.
  for (U32 n = 0; n < 2 * ETH_SOURCE_TABS && T_ETHERNET_sMenuView().eEthMenuState != ETH_MENU_NONE; ++n) {
    Key(KEYMASK_EXIT);
  }
  return bChosen;
}

// The tab's dialog as last shown, "<message>/<question>" with blanks as
// '_' (kept after it is answered or dismissed); "-" when none was.
inline std::string DialogWords(U8 u8Tab) {
  const ETH_DIALOG_CTRL d = T_ETHERNET_sDialog(u8Tab);
  if (d.sText1[0] == '\0') return "-";
  std::string s = std::string(d.sText1) + "/" + d.sText2;
  for (char& c : s) {
    if (c == ' ') c = '_';
  }
  return s;
}

// In the harness: the unit (answering "CHOOSE <tab> <name>" with "ok=1"
// when chosen) chooses the source once its lists show it.
inline bool bChooseOn(netns_fixture::UNIT& u, U8 u8Tab, const std::string& sName) {
  bool bOk = false;
  (void)u.WaitStatus([&](const netns_fixture::FIELDS&) {
    bOk = netns_fixture::U(u.Command("CHOOSE " + std::to_string(u8Tab) + " " + sName), "ok") == 1;
    return bOk;
  });
  return bOk;
}

}  // namespace source_screen
