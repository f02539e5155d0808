// Process entry: ignores SIGPIPE (a write to a closed socket must fail, not end
// the process), logs the start, applies the command-line options and hands
// over to Main, which never returns.
#include <csignal>
#include <cstring>

#include "platform/t_main.h"
#include "runtime/l_log.h"
#include "runtime/l_options.h"

namespace {
constexpr const char* MODEL_IDENTIFIER = "tolvex helm display";
}

int main(int argc, char** argv) {
  signal(SIGPIPE, SIG_IGN);
  L_LOG_vInitSignals();
  // no_log silences even the first line.
  for (int i = 1; i < argc; ++i) {
    if (strcmp(argv[i], "no_log") == 0) opt_nolog = TRUE;
  }
  log_me("%s start", MODEL_IDENTIFIER);
  L_OPTIONS_vParse(argc, argv);
  Main();
}
