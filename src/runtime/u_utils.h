// Utilities over the block pools.
#pragma once

// A copy of the text in a pool block; the caller frees it with H_MEMORY_vFree.
[[nodiscard]] char* U_UTILS_strdup(const char* pcText);
