// What the radar master sent its client units, recorded instead of sent:
// every setting with its destination, and every multicast datagram.
// Installed as the sharing module's hooks; a test reset removes them.
#pragma once

#include <arpa/inet.h>

#include <mutex>
#include <string>
#include <vector>

#include "radar/t_radar_share.h"

namespace radar_share_record {

struct SETTING {
  U32 u32Ip;
  U32 u32Port;
  FOURCHARID id;
  U32 u32Bits;
  BOOLEAN bValid;
  CMD_ID eCmd;
};
struct DATAGRAM {
  U32 u32Ip;
  U32 u32Port;
  std::vector<U8> bytes;
};

struct RECORD {
  static std::mutex& Lock() {
    static std::mutex m;
    return m;
  }
  static std::vector<SETTING>& Settings() {
    static std::vector<SETTING> v;
    return v;
  }
  static std::vector<DATAGRAM>& Datagrams() {
    static std::vector<DATAGRAM> v;
    return v;
  }
  static void OnSetting(const GMSG_ADDRESS& to, const RADAR_SETTING_CHANGE& c) {
    std::lock_guard<std::mutex> g(Lock());
    Settings().push_back({to.u.Socket.u32Address, to.u.Socket.u32Port, c.FourCharId, c.dbValue.u32Val, c.bValid, c.Cmd});
  }
  static void OnMulticast(const GMSG_ADDRESS& to, const U8* pu8, U32 u32Length) {
    std::lock_guard<std::mutex> g(Lock());
    Datagrams().push_back({to.u.Socket.u32Address, to.u.Socket.u32Port, std::vector<U8>(pu8, pu8 + u32Length)});
  }
  static void Install() {
    Clear();
    T_RADAR_SERVER_vSetShareHooks(OnSetting, OnMulticast);
  }
  static void Clear() {
    std::lock_guard<std::mutex> g(Lock());
    Settings().clear();
    Datagrams().clear();
  }
  static std::vector<SETTING> TakeSettings() {
    std::lock_guard<std::mutex> g(Lock());
    std::vector<SETTING> v;
    v.swap(Settings());
    return v;
  }
  static std::vector<DATAGRAM> TakeDatagrams() {
    std::lock_guard<std::mutex> g(Lock());
    std::vector<DATAGRAM> v;
    v.swap(Datagrams());
    return v;
  }
  // The last value of the key sent to any client; 0xDEADBEEF when none was.
  static U32 Last(FOURCHARID id) {
    std::lock_guard<std::mutex> g(Lock());
    for (auto it = Settings().rbegin(); it != Settings().rend(); ++it)
      if (it->id == id) return it->u32Bits;
    return 0xDEADBEEF;
  }
};

// An IPv4 address a.b.c.d in network byte order.
inline U32 Ip(const char* pc) {
  in_addr a{};
  (void)inet_pton(AF_INET, pc, &a);
  return a.s_addr;
}

inline GMSG_ADDRESS Address(const char* pcIp, U32 u32Port) {
  GMSG_ADDRESS a;
  GMSG_vMakeSocketAddress(&a, Ip(pcIp), u32Port);
  return a;
}

}  // namespace radar_share_record
