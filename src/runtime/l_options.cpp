// Command-line options. Options apply in order, so "task_flush task_add 2,17"
// runs tasks 2 and 17 only. Task numbers and key slots outside their tables,
// and numbers too large for their option, are refused rather than written
// outside the flags or wrapped into another value.
#include "l_options.h"
#include "l_testreset.h"

#include <cerrno>
#include <climits>
#include <cstdarg>
#include <cstdio>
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
BOOLEAN opt_factory_shell = FALSE;

namespace {

enum class OPT_KIND { Flag, Value };

// Where a refusal's text goes; one parse at a time (main, before any task).
struct PARSE {
  char* pcError;
  size_t nError;
};

// A flag option sets its flag; a value option applies its value, and either
// may refuse with a text.
struct OPTION {
  const char* pcName;
  OPT_KIND eKind;
  BOOLEAN* pbFlag;
  bool (*pfApply)(PARSE* p, const char* pcArg, const char* pcValue);
};

bool bRefuse(PARSE* p, const char* pcFormat, ...) __attribute__((format(printf, 2, 3)));
bool bRefuse(PARSE* p, const char* pcFormat, ...) {
  if (p->pcError != nullptr && p->nError > 0) {
    va_list ap;
    va_start(ap, pcFormat);
    vsnprintf(p->pcError, p->nError, pcFormat, ap);
    va_end(ap);
  }
  return false;
}

// Decimal number as atoi reads it: text that is not a number reads as 0. A
// number beyond lMax either way is refused (FALSE).
bool bNumber(const char* pc, long lMax, long* pl) {
  errno = 0;
  const long l = strtol(pc, nullptr, 10);
  if (errno == ERANGE || l > lMax || l < -lMax) return false;
  *pl = l;
  return true;
}

bool bSetTasks(PARSE* p, const char* pcArg, const char* pcList, U8 u8Flag) {
  const char* pc = pcList;
  for (;;) {
    long l = 0;
    if (!bNumber(pc, ntasks, &l) || l < 1) {
      const int nItem = static_cast<int>(strcspn(pc, ","));
      return bRefuse(p, "task number %.*s out of range 1..%d in %s %.40s", nItem < 20 ? nItem : 20, pc, ntasks,
                     pcArg, pcList);
    }
    task_disabled[l - 1] = u8Flag;
    pc = strchr(pc, ',');
    if (pc == nullptr) return true;
    ++pc;
  }
}

// Seconds or milliseconds that become a 64-bit count of milliseconds or
// microseconds: anything that fits in an int does.
bool bTimes1000(PARSE* p, const char* pcArg, const char* pcValue, S64* ps64) {
  long l = 0;
  if (!bNumber(pcValue, INT_MAX, &l)) return bRefuse(p, "value %.40s out of range for %s", pcValue, pcArg);
  *ps64 = static_cast<S64>(l) * 1000;
  return true;
}

constexpr OPTION s_Options[] = {
    {"task_flush", OPT_KIND::Flag, nullptr,
     [](PARSE*, const char*, const char*) {
       memset(task_disabled, 1, sizeof(task_disabled));
       return true;
     }},
    {"task_add", OPT_KIND::Value, nullptr, [](PARSE* p, const char* a, const char* v) { return bSetTasks(p, a, v, 0); }},
    {"task_rem", OPT_KIND::Value, nullptr, [](PARSE* p, const char* a, const char* v) { return bSetTasks(p, a, v, 1); }},
    {"quit_sec", OPT_KIND::Value, nullptr,
     [](PARSE* p, const char* a, const char* v) { return bTimes1000(p, a, v, &quit_seconds); }},
    {"fake_key", OPT_KIND::Value, nullptr,
     [](PARSE* p, const char* a, const char* v) {
       long l = 0;
       if (!bNumber(v, FAKE_KEY_MAX, &l) || l < -1) {
         return bRefuse(p, "key %.20s out of range -1..%d in %s", v, FAKE_KEY_MAX, a);
       }
       opt_fakekey = static_cast<int>(l);
       return true;
     }},
    {"debug_sec", OPT_KIND::Value, nullptr,
     [](PARSE* p, const char* a, const char* v) {
       long l = 0;
       if (!bNumber(v, INT_MAX, &l)) return bRefuse(p, "value %.40s out of range for %s", v, a);
       debug_seconds = static_cast<int>(l);
       return true;
     }},
    {"sleeper", OPT_KIND::Value, nullptr,
     [](PARSE* p, const char* a, const char* v) { return bTimes1000(p, a, v, &opt_sleeper); }},
    {"fake_transducer", OPT_KIND::Flag, &opt_fake_transducer, nullptr},
    {"no_log", OPT_KIND::Flag, &opt_nolog, nullptr},
    {"no_adc", OPT_KIND::Flag, &opt_noadc, nullptr},
    {"fsync", OPT_KIND::Flag, &opt_fsync, nullptr},
    {"nodisclaimer", OPT_KIND::Flag, &opt_nodisclaimer, nullptr},
    {"notone", OPT_KIND::Flag, &opt_notone, nullptr},
    {"factory_shell", OPT_KIND::Flag, &opt_factory_shell, nullptr},
};

}  // namespace

BOOLEAN L_OPTIONS_bParse(int argc, char** argv, char* pcError, size_t nError) {
  PARSE parse{pcError, nError};
  if (pcError != nullptr && nError > 0) pcError[0] = '\0';
  for (int i = 1; i < argc; ++i) {
    const OPTION* pOpt = nullptr;
    for (const auto& o : s_Options) {
      if (strcmp(o.pcName, argv[i]) == 0) pOpt = &o;
    }
    if (pOpt == nullptr) {
      (void)bRefuse(&parse, "invalid argument %.200s", argv[i]);
      return FALSE;
    }
    const char* pcValue = nullptr;
    if (pOpt->eKind == OPT_KIND::Value) {
      if (i + 1 >= argc) {
        (void)bRefuse(&parse, "specifier required for argument %s", argv[i]);
        return FALSE;
      }
      pcValue = argv[++i];
    }
    if (pOpt->pbFlag != nullptr) *pOpt->pbFlag = TRUE;
    if (pOpt->pfApply != nullptr && !pOpt->pfApply(&parse, pOpt->pcName, pcValue)) return FALSE;
  }
  return TRUE;
}

void L_OPTIONS_vParse(int argc, char** argv) {
  char acError[256];
  if (!L_OPTIONS_bParse(argc, argv, acError, sizeof acError)) L_LOG_vBailOut("%s", acError);
}

void L_OPTIONS_vReset() {
  memset(task_disabled, 0, sizeof(task_disabled));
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
TEST_RESET(TEST_RESET_RUNTIME + 8, L_OPTIONS_vTestReset);
