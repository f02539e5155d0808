// Command-line options. Options apply in order, so "task_flush task_add 2,17"
// runs tasks 2 and 17 only. Task numbers and key slots outside their tables
// end the process with the bail-out rather than writing outside the flags.
#include "l_options.h"
#include "l_testreset.h"

#include <cstdlib>
#include <cstring>

#include "l_log.h"
#include "l_task.h"

S64 quit_seconds = 0;
int debug_seconds = 0;
S64 opt_sleeper = 1000;
int opt_fakekey = -1;
BOOLEAN opt_nolog = FALSE;
BOOLEAN opt_noadc = FALSE;
BOOLEAN opt_fake_transducer = FALSE;
BOOLEAN opt_fsync = FALSE;
BOOLEAN opt_nodisclaimer = FALSE;
BOOLEAN opt_notone = FALSE;

namespace {

enum class OPT_KIND { Flag, Value };

struct OPTION {
  const char* pcName;
  OPT_KIND eKind;
  void (*pfApply)(const char* pcArg, const char* pcValue);
};

// Decimal number as atoi reads it: text that is not a number reads as 0.
long lNumber(const char* pc) { return strtol(pc, nullptr, 10); }

void vSetTasks(const char* pcArg, const char* pcList, U8 u8Flag) {
  const char* p = pcList;
  for (;;) {
    const long l = lNumber(p);
    if (l < 1 || l > ntasks) {
      L_LOG_vBailOut("task number %ld out of range 1..%d in %s %s", l, ntasks, pcArg, pcList);
    }
    task_disabled[l - 1] = u8Flag;
    p = strchr(p, ',');
    if (p == nullptr) break;
    ++p;
  }
}

constexpr OPTION s_Options[] = {
    {"task_flush", OPT_KIND::Flag, [](const char*, const char*) { memset(task_disabled, 1, sizeof(task_disabled)); }},
    {"task_add", OPT_KIND::Value, [](const char* a, const char* v) { vSetTasks(a, v, 0); }},
    {"task_rem", OPT_KIND::Value, [](const char* a, const char* v) { vSetTasks(a, v, 1); }},
    {"quit_sec", OPT_KIND::Value, [](const char*, const char* v) { quit_seconds = static_cast<S64>(lNumber(v)) * 1000; }},
    {"fake_key", OPT_KIND::Value,
     [](const char* a, const char* v) {
       const long l = lNumber(v);
       if (l < -1 || l > FAKE_KEY_MAX) L_LOG_vBailOut("key %ld out of range -1..%d in %s", l, FAKE_KEY_MAX, a);
       opt_fakekey = static_cast<int>(l);
     }},
    {"debug_sec", OPT_KIND::Value, [](const char*, const char* v) { debug_seconds = static_cast<int>(lNumber(v)); }},
    {"sleeper", OPT_KIND::Value, [](const char*, const char* v) { opt_sleeper = static_cast<S64>(lNumber(v)) * 1000; }},
    {"fake_transducer", OPT_KIND::Flag, [](const char*, const char*) { opt_fake_transducer = TRUE; }},
    {"no_log", OPT_KIND::Flag, [](const char*, const char*) { opt_nolog = TRUE; }},
    {"no_adc", OPT_KIND::Flag, [](const char*, const char*) { opt_noadc = TRUE; }},
    {"fsync", OPT_KIND::Flag, [](const char*, const char*) { opt_fsync = TRUE; }},
    {"nodisclaimer", OPT_KIND::Flag, [](const char*, const char*) { opt_nodisclaimer = TRUE; }},
    {"notone", OPT_KIND::Flag, [](const char*, const char*) { opt_notone = TRUE; }},
};

}  // namespace

void L_OPTIONS_vParse(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const OPTION* pOpt = nullptr;
    for (const auto& o : s_Options) {
      if (strcmp(o.pcName, argv[i]) == 0) pOpt = &o;
    }
    if (pOpt == nullptr) L_LOG_vBailOut("invalid argument %s", argv[i]);
    if (pOpt->eKind == OPT_KIND::Value) {
      if (i + 1 >= argc) L_LOG_vBailOut("specifier required for argument %s", argv[i]);
      pOpt->pfApply(argv[i], argv[i + 1]);
      ++i;
    } else {
      pOpt->pfApply(argv[i], nullptr);
    }
  }
}

// Test support: every option back to its default.
void L_OPTIONS_vTestReset() {
  quit_seconds = 0;
  debug_seconds = 0;
  opt_sleeper = 1000;
  opt_fakekey = -1;
  opt_nolog = FALSE;
  opt_noadc = FALSE;
  opt_fake_transducer = FALSE;
  opt_fsync = FALSE;
  opt_nodisclaimer = FALSE;
  opt_notone = FALSE;
}
