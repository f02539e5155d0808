// Service-location registrations for in-process tests: a peer's URL held by
// this process's agent (answered as every registration is), and the URLs a
// search of a type finds, in the order found.
#pragma once

#include <string>
#include <vector>

#include "network/u_slp_agent.h"
#include "network/u_slp_api.h"

namespace slp_registrations {

// A peer's announcement; false when the agent refused it.
inline bool bAnnounce(const char* pcUrl, const char* pcAttributes = "") {
  return U_SLP_AGENT_u16Register(pcUrl, 65535, pcAttributes) == SLP_WIRE_OK;
}

// Every announcement forgotten (the agent stopped).
inline void vForgetAll() { U_SLP_AGENT_vStop(); }

inline std::vector<std::string> Urls(const char* pcType) {
  std::vector<std::string> a;
  SLPHandle h = nullptr;
  if (SLPOpen("en", SLP_FALSE, &h) != SLP_OK) return a;
  (void)SLPFindSrvs(
      h, pcType, "", "",
      [](SLPHandle, const char* pc, unsigned short, SLPError e, void* pv) -> SLPBoolean {
        if (e == SLP_OK && pc != nullptr) static_cast<std::vector<std::string>*>(pv)->push_back(pc);
        return SLP_TRUE;
      },
      &a);
  SLPClose(h);
  return a;
}

}  // namespace slp_registrations
