// The host interface layer: board names mapped to the PC's interface, the
// loopback variables standing for "eth0" and "eth0:serv", and real queries of
// the loopback interface, which every PC has.
#include <arpa/inet.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "platform/host/h_netif.h"

namespace {

std::string Dotted(U32 u32) {
  char ac[INET_ADDRSTRLEN] = {};
  (void)inet_ntop(AF_INET, &u32, ac, sizeof ac);
  return ac;
}

// Each case sets the three variables ("" leaves one unset) and asks for one name.
struct NETIF_CASE {
  const char* pcWhat;
  const char* pcIf;
  const char* pcAddr;
  const char* pcServ;
  const char* pcName;
  bool bFound;
  bool bRunning;
  const char* pcAddress;  // "" when none
};

TEST(HostNetif, QueriesAsTable) {
  const NETIF_CASE aCases[] = {
      {"loopback run: the variable is eth0's address", "", "127.0.0.2", "", "eth0", true, true, "127.0.0.2"},
      {"a malformed variable is no address", "", "127.0.0.300", "", "eth0", false, false, ""},
      {"the radar master's alias on loopback", "", "127.0.0.2", "127.0.0.9", "eth0:serv", true, true, "127.0.0.9"},
      {"eth0 is the configured interface", "lo", "", "", "eth0", true, true, "127.0.0.1"},
      {"an alias without an address: its interface's flags only", "lo", "", "", "eth0:serv", true, true, ""},
      {"the link-local alias of the configured interface", "lo", "", "", "eth0:avahi", true, true, ""},
      {"an interface the PC lacks", "tvnone0", "", "", "eth0", false, false, ""},
      {"other names are the PC's own", "tvnone0", "", "", "lo", true, true, "127.0.0.1"},
  };
  for (const NETIF_CASE& c : aCases) {
    SCOPED_TRACE(c.pcWhat);
    for (const auto& [pcVar, pcValue] : {std::pair{"TOLVEX_NET_IF", c.pcIf}, std::pair{"TOLVEX_NET_ADDR", c.pcAddr},
                                         std::pair{"TOLVEX_NET_SERV_ADDR", c.pcServ}}) {
      if (*pcValue != '\0') {
        ASSERT_EQ(setenv(pcVar, pcValue, 1), 0);
      } else {
        ASSERT_EQ(unsetenv(pcVar), 0);
      }
    }
    H_NETIF_STATE s{};
    EXPECT_EQ(H_NETIF_bQuery(c.pcName, &s) != FALSE, c.bFound);
    EXPECT_EQ(s.bRunning != FALSE, c.bRunning);
    EXPECT_EQ(s.bAddress != FALSE, *c.pcAddress != '\0');
    if (s.bAddress) {
      EXPECT_EQ(Dotted(s.u32Address), c.pcAddress);
    }
  }
}

TEST(HostNetif, HostNames) {
  char ac[16];
  ASSERT_EQ(unsetenv("TOLVEX_NET_IF"), 0);
  ASSERT_TRUE(H_NETIF_bHostName("eth0:avahi", ac, sizeof ac));
  EXPECT_STREQ(ac, "eth0:avahi");
  ASSERT_EQ(setenv("TOLVEX_NET_IF", "veth7", 1), 0);
  ASSERT_TRUE(H_NETIF_bHostName("eth0:serv", ac, sizeof ac));
  EXPECT_STREQ(ac, "veth7:serv");
  ASSERT_TRUE(H_NETIF_bHostName("eth0", ac, sizeof ac));
  EXPECT_STREQ(ac, "veth7");
  // Only "eth0" itself is renamed, not a name that begins with it.
  ASSERT_TRUE(H_NETIF_bHostName("eth01", ac, sizeof ac));
  EXPECT_STREQ(ac, "eth01");
  // A name that does not fit is refused, not cut.
  ASSERT_EQ(setenv("TOLVEX_NET_IF", "averylonginterface", 1), 0);
  EXPECT_FALSE(H_NETIF_bHostName("eth0:avahi", ac, sizeof ac));
  H_NETIF_STATE s{};
  EXPECT_FALSE(H_NETIF_bQuery("eth0:avahi", &s));
}

}  // namespace
