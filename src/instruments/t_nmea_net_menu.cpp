// "GPS Receiver Override": the user's choice of GPS source (KEY_SGPP) on a unit
// that has never had an Ethernet link; networked units choose their source
// through the network source menus. The choices are "Auto" and the sources
// present. The menu task keeps the choice lists by address, so each set of
// sources has its own constant list, never rewritten under the menu task.
#include <array>

#include "generated/keys/g_keys_instruments.h"
#include "instruments/t_nmea_net.h"
#include "instruments/t_nmea_setup.h"
#include "network/t_ethernet_sources.h"
#include "ui/t_info.h"
#include "ui/u_menu.h"
#include "generated/phrases/g_phrases_t_nmea_net_menu_phrases.h"

namespace {

constexpr MENU_PRIORITY MENU_GPS_RECEIVER_OVERRIDE = static_cast<MENU_PRIORITY>(312);

using namespace T_NMEA_NET_MENU_PHRASES;

// The sources that may be offered besides "Auto", in menu order, each with
// the key that says it is present.
struct SOURCE {
  FOURCHARID fcidPresent;
  PHRASE* pName;
  GPS_SOURCE_ID eSource;
};
constexpr std::array<SOURCE, 4> s_aSources = {{
    {KEY_GPSG, &PHRASE_GATEWAY_GPS, ID_GATEWAY_ATTACHED_GPS},
    {KEY_GPSE, &PHRASE_EXTERNAL_GPS, ID_EXTERNAL_GPS},
    {KEY_GPSX, &PHRASE_REMOTE_EXTERNAL_GPS, ID_REMOTE_EXTERNAL_GPS},
    {KEY_GPSR, &PHRASE_REMOTE_INTERNAL_GPS, ID_REMOTE_INTERNAL_GPS},
}};

struct OVERRIDE_MENU {
  std::array<MENU_NAME, s_aSources.size() + 1> aGPSReceiverOverrideChoices;
  std::array<U32, s_aSources.size() + 1> aGPSReceiverOverrideValues;
  U32 u32Count;
};

// One menu per set of present sources (bit i: source i of s_aSources).
constexpr std::array<OVERRIDE_MENU, 1u << s_aSources.size()> s_aMenus = [] {
  std::array<OVERRIDE_MENU, 1u << s_aSources.size()> a{};
  for (U32 u32Mask = 0; u32Mask < a.size(); ++u32Mask) {
    OVERRIDE_MENU& m = a[u32Mask];
    m.aGPSReceiverOverrideChoices[0] = &PHRASE_AUTO;
    m.aGPSReceiverOverrideValues[0] = ID_AUTO_SELECT;
    m.u32Count = 1;
    for (U32 i = 0; i < s_aSources.size(); ++i) {
      if ((u32Mask & (1u << i)) == 0) continue;
      m.aGPSReceiverOverrideChoices[m.u32Count] = s_aSources[i].pName;
      m.aGPSReceiverOverrideValues[m.u32Count] = s_aSources[i].eSource;
      ++m.u32Count;
    }
  }
  return a;
}();

}  // namespace

PHRASE* T_NMEA_pGPSReceiverOverrideName() { return &PHRASE_GPS_RECEIVER_OVERRIDE; }

void T_NMEA_vRegenerateGPSSourcePriorityMenu() {
  U32 u32Mask = 0;
  for (U32 i = 0; i < s_aSources.size(); ++i) {
    if (T_INFO_bFCIDNonZero(s_aSources[i].fcidPresent)) u32Mask |= 1u << i;
  }
  const OVERRIDE_MENU& m = s_aMenus[u32Mask];
  MENU_NAME pNav = T_NMEA_pNavTabName();
  (void)U_MENU_bUnregisterMainMenuItem(&PHRASE_GPS_RECEIVER_OVERRIDE, pNav);
  if (T_INFO_bFCIDNonZero(KEY_SFEF) || T_ETHERNET_bIsAddressReady()) return;
  (void)U_MENU_bRegisterMainSelectorMenu(&PHRASE_GPS_RECEIVER_OVERRIDE, pNav, MENU_GPS_RECEIVER_OVERRIDE, KEY_SGPP,
                                         m.u32Count, m.aGPSReceiverOverrideChoices.data(),
                                         m.aGPSReceiverOverrideValues.data(), M_ADVANCED);
}
