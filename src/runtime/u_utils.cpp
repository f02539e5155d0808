#include "u_utils.h"

#include <cstring>

#include "h_memory.h"

char* U_UTILS_strdup(const char* pcText) {
  const size_t n = strlen(pcText) + 1;
  auto* pc = static_cast<char*>(H_MEMORY_pvMalloc(static_cast<U32>(n)));
  memcpy(pc, pcText, n);
  return pc;
}
