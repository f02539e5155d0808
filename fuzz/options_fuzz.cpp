// libFuzzer target: the command line. The input's words (separated by NUL,
// blank or line end) are the arguments after the program name, parsed as main
// parses them but with a refusal returned instead of ending the process. An
// accepted command line leaves every option within its range; a refused one
// says why. The options go back to their defaults after each input.
#include <cstring>
#include <string>
#include <vector>

#include "runtime/l_options.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> words;
  std::string word;
  for (size_t i = 0; i <= size && words.size() < 64; ++i) {
    const char c = i < size ? static_cast<char>(data[i]) : '\0';
    if (c == '\0' || c == ' ' || c == '\n') {
      if (!word.empty()) words.push_back(word);
      word.clear();
    } else {
      word.push_back(c);
    }
  }
  std::vector<char*> args{const_cast<char*>("tolvex")};
  for (auto& w : words) args.push_back(w.data());

  char acError[256] = "unset";
  const BOOLEAN bOk = L_OPTIONS_bParse(static_cast<int>(args.size()), args.data(), acError, sizeof acError);
  if (bOk) {
    if (opt_fakekey < -1 || opt_fakekey > FAKE_KEY_MAX) __builtin_trap();
  } else if (acError[0] == '\0' || strnlen(acError, sizeof acError) == sizeof acError) {
    __builtin_trap();  // a refusal names its reason
  }
  L_OPTIONS_vReset();
  return 0;
}
