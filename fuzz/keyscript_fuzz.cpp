// libFuzzer target: the key script of the host's key device
// (TOLVEX_KEY_SCRIPT), read from a file in a private folder as the key device
// reads it at its first open. Every line read back comes from one line of the
// file, with its code within the 16-bit range of an input event.
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "platform/host/h_inputdev.h"

namespace {
std::string s_sScript;
}

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  s_sScript = FUZZ_sTempDir() + "/keys.txt";
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  if (!FUZZ_bWriteFile(s_sScript, text)) __builtin_trap();
  std::vector<H_INPUTDEV_SCRIPT_LINE> lines;
  if (!H_INPUTDEV_bReadKeyScript(s_sScript.c_str(), &lines)) __builtin_trap();
  size_t nTextLines = 0;
  for (size_t i = 0; i < size; ++i) nTextLines += text[i] == '\n' ? 1 : 0;
  if (size > 0 && text.back() != '\n') ++nTextLines;
  if (lines.size() > nTextLines) __builtin_trap();
  return 0;
}
