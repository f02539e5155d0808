// Other units' services as the discovery task's directory holds them, for
// tests of the network source connections and menus: attribute lists built
// as units announce them, installed as the global service directory, and
// the messages the connections send to a consumer's mailbox taken back.
#pragma once

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "network/u_service_directory.h"
#include "platform/t_startup_edit.h"
#include "runtime/h_memory.h"
#include "runtime/l_mbox.h"

namespace netsrc_fixture {

// A unit on the network: its 24-bit hardware address value, address and name.
struct UNIT {
  U32 u32Mac;
  const char* pcAddress;
  const char* pcName;
};

// The MAC text of a 24-bit value with the prefix every unit shares.
inline std::string MacText(U32 u32Mac) {
  char acOwn[STARTUP_EDIT_MAC_TEXT];
  T_STARTUP_EDIT_vFormatMACAddress(acOwn);
  char ac[STARTUP_EDIT_MAC_TEXT];
  (void)snprintf(ac, sizeof ac, "%.9s%02x:%02x:%02x", acOwn, (u32Mac >> 16) & 0xFF, (u32Mac >> 8) & 0xFF,
                 u32Mac & 0xFF);
  return ac;
}

// A service's attribute list: "(service=...),(unitname=...),(macaddress=...),
// (address=...),(port=...),(instance=...)" and any further terms.
inline std::string Item(const char* pcService, const UNIT& u, const char* pcInstance = "base", U32 u32Port = 50688,
                        const std::string& sMore = "") {
  std::string s = "(service=";
  s += pcService;
  s += "),(unitname=";
  s += u.pcName;
  s += "),(macaddress=";
  s += MacText(u.u32Mac);
  s += "),(address=";
  s += u.pcAddress;
  s += "),(port=";
  s += std::to_string(u32Port);
  s += "),(instance=";
  s += pcInstance;
  s += ")";
  if (!sMore.empty()) s += "," + sMore;
  return s;
}

// Installs the items as the global directory; an empty list installs none.
inline void InstallDirectory(const std::vector<std::string>& items) {
  if (items.empty()) {
    (void)U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(nullptr);
    return;
  }
  ServiceDirectoryType* p = U_SERVICE_DIRECTORY_pNew();
  for (const std::string& s : items) {
    auto* pc = static_cast<char*>(H_MEMORY_pvMalloc(static_cast<U32>(s.size() + 1)));
    memcpy(pc, s.c_str(), s.size() + 1);
    (void)U_SERVICE_DIRECTORY_bAddElement(p, pc);
  }
  (void)U_SERVICE_DIRECTORY_bSetGobalServiceDirectory(p);
}

// Copies of the messages waiting in a mailbox (of the command, others
// dropped), each given back to its pool.
template <typename MSG>
std::vector<MSG> Take(MBOX m, U32 u32Cmd) {
  std::vector<MSG> v;
  while (auto* p = static_cast<GENERIC_MESSAGE*>(L_MBOX_Receive(m))) {
    if (static_cast<U32>(p->Cmd) == u32Cmd) v.push_back(*reinterpret_cast<const MSG*>(p));
    H_MEMORY_vDumpMail(&p->msghdr);
  }
  return v;
}

}  // namespace netsrc_fixture
