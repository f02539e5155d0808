// Reading the items of a service directory: each a peer's attribute list,
// whose values are checked before use (decimal and dotted numbers read
// whole, ports 1-65535, six hexadecimal octets, transducers 0-18) and copied
// into bounded buffers. Called on the discovery task's thread and by other
// tasks' queries on their private copies.
#include <arpa/inet.h>

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "network/u_slp_agent.h"
#include "network/u_slp_msg.h"
#include "network/t_slp_client.h"
#include "runtime/l_log.h"
#include "sonar_view/s_transducer.h"

namespace {

// Attribute values copied out of a peer's list: a decimal or dotted value,
// a MAC text, a name of 12 characters.
constexpr U32 VALUE_CHARS = 24;

// A peer's value: the whole text must be read.
bool bDecimal(const char* pc, U32* pu32) {
  if (pc[0] < '0' || pc[0] > '9') return false;
  char* pcEnd = nullptr;
  const unsigned long long ull = strtoull(pc, &pcEnd, 10);
  if (*pcEnd != '\0' || ull > 0xFFFFFFFFull) return false;
  *pu32 = static_cast<U32>(ull);
  return true;
}

bool bHexOctet(const char* pc) {
  return isxdigit(static_cast<unsigned char>(pc[0])) && isxdigit(static_cast<unsigned char>(pc[1]));
}

// The attribute's value as one item of a table row reads it; its log line
// names the reader.
U32 u32Column(const char* pcItem, const char* pcAttribute, const char* pcLog) {
  U32 u32 = 0;
  if (!T_SLP_CLIENT_bAttributeU32(pcItem, pcAttribute, &u32)) {
    log_me("%s", pcLog);
    return 0;
  }
  return u32;
}

}  // namespace

// ---- attribute readers ----

BOOLEAN T_SLP_CLIENT_bAttributeText(const char* pcList, const char* pcAttribute, char* pcOut, U32 u32Out) {
  if (pcOut == nullptr || u32Out == 0) return FALSE;
  pcOut[0] = '\0';
  // Read in place, without a pool copy: the lists are read many times a refresh.
  char acValue[SLP_AGENT_ATTR_CHARS];
  if (pcList == nullptr || !U_SLP_bAttributeValue(pcList, pcAttribute, acValue, sizeof acValue)) return FALSE;
  (void)snprintf(pcOut, u32Out, "%s", acValue);
  return TRUE;
}

BOOLEAN T_SLP_CLIENT_bAttributeU32(const char* pcList, const char* pcAttribute, U32* pu32) {
  char ac[VALUE_CHARS];
  U32 u32 = 0;
  if (!T_SLP_CLIENT_bAttributeText(pcList, pcAttribute, ac, sizeof ac) || strlen(ac) >= sizeof ac - 1 ||
      !bDecimal(ac, &u32)) {
    return FALSE;
  }
  *pu32 = u32;
  return TRUE;
}

BOOLEAN T_SLP_CLIENT_bAttributeAddress(const char* pcList, const char* pcAttribute, U32* pu32) {
  char ac[VALUE_CHARS];
  in_addr a{};
  if (!T_SLP_CLIENT_bAttributeText(pcList, pcAttribute, ac, sizeof ac) || inet_pton(AF_INET, ac, &a) != 1) {
    return FALSE;
  }
  *pu32 = a.s_addr;
  return TRUE;
}

BOOLEAN T_SLP_CLIENT_bAttributePort(const char* pcList, U32* pu32Port) {
  U32 u32 = 0;
  if (!T_SLP_CLIENT_bAttributeU32(pcList, "port", &u32) || u32 < 1 || u32 > 65535) return FALSE;
  *pu32Port = u32;
  return TRUE;
}

BOOLEAN T_SLP_CLIENT_bAttributeMac(const char* pcList, U32* pu32Mac24) {
  char ac[VALUE_CHARS];
  if (!T_SLP_CLIENT_bAttributeText(pcList, "macaddress", ac, sizeof ac) || strlen(ac) != SLP_CLIENT_MAC_TEXT - 1) {
    return FALSE;
  }
  for (U32 i = 0; i < 6; ++i) {
    if (!bHexOctet(ac + 3 * i) || (i < 5 && ac[3 * i + 2] != ':')) return FALSE;
  }
  *pu32Mac24 = static_cast<U32>(strtoul(ac + 9, nullptr, 16)) << 16 |
               static_cast<U32>(strtoul(ac + 12, nullptr, 16)) << 8 | static_cast<U32>(strtoul(ac + 15, nullptr, 16));
  return TRUE;
}

U32 T_SLP_CLIENT_u32AttributeTransducer(const char* pcList) {
  U32 u32 = 0;
  return T_SLP_CLIENT_bAttributeU32(pcList, "transducer", &u32) && u32 <= SLP_CLIENT_TRANSDUCER_MAX ? u32 : 0;
}

// ---- column readers ----

U32 T_SLP_CLIENT_vGetSonarTransducerId(const char* pcItem) {
  U32 u32 = 0;
  if (!T_SLP_CLIENT_bAttributeU32(pcItem, "transducer", &u32)) {
    log_me("T_SLP_CLIENT_vGetSonarTransducerId: SERVICE_bParseAttribute transducer failed!\n");
  }
  return T_SLP_CLIENT_u32AttributeTransducer(pcItem);
}

U32 T_SLP_CLIENT_vGetSonarTransducerFrequencies(const char* pcItem) {
  return u32Column(pcItem, "transducer-beams",
                   "T_SLP_CLIENT_vGetSonarTransducerFrequencies: SERVICE_bParseAttribute transducer failed!\n") &
         S_TRANSDUCER_u32GetBeamsSupportedByModel();
}

U32 T_SLP_CLIENT_vGetGPSType(const char* pcItem) {
  return u32Column(pcItem, "type", "T_SLP_CLIENT_vGetGPSType: SERVICE_bParseAttribute type failed!\n");
}

U32 T_SLP_CLIENT_vGetGPSFix(const char* pcItem) {
  return u32Column(pcItem, "fix", "T_SLP_CLIENT_vGetGPSFix: SERVICE_bParseAttribute fix failed!\n");
}

U32 T_SLP_CLIENT_vGetTemperatureSource(const char* pcItem) {
  return u32Column(pcItem, "source", "T_SLP_CLIENT_vGetTemperatureSource: SERVICE_bParseAttribute source failed!\n");
}

U32 T_SLP_CLIENT_vGetZero(const char*) { return 0; }

