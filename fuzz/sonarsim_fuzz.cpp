// libFuzzer target: the simulator's recording (SONARSIM/PKREV2.SON and .IDX
// under the base folder), replayed ping after ping as the ping task does
// while the simulator runs. The input holds the data file, a line "--" and
// the index file. Whatever they hold, a ping is either filled whole from a
// record the format allows (a beam 0 to 3, at most a ping's samples, all of
// them in the data file) or marked unfilled, and nothing outside the ping
// buffer is written.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "fuzz_support.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_options.h"
#include "runtime/l_utils.h"
#include "sonar/s_synthsim.h"

namespace {

constexpr int PINGS = 24;
std::string s_sFolder;
std::vector<U8> s_au8Samples(MAX_SAMPLES_PER_PING);

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  opt_nolog = TRUE;
  setenv("TOLVEX_CWD", FUZZ_sTempDir().c_str(), 1);
  s_sFolder = std::string(L_UTILS_cpGetPathnamePtr()) + "/" + SYNTHSIM_FOLDER + "/";
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  const auto parts = FUZZ_vSplit(pu8Data, nSize, "\n--\n", 2);
  if (!FUZZ_bWriteFile(s_sFolder + SYNTHSIM_DATA_FILE, parts[0]) ||
      !FUZZ_bWriteFile(s_sFolder + SYNTHSIM_INDEX_FILE, parts[1])) {
    abort();
  }
  S_SYNTHSIM_vRestart();
  for (int n = 0; n < PINGS; ++n) {
    PING_DESCRIPTOR ping{};
    ping.pu8RawSonarData = s_au8Samples.data();
    if (S_SYNTHSIM_bReplayPing(&ping)) {
      if (ping.Beam > BEAM_IMAGING_RIGHT || ping.u32NumberOfSamples > MAX_SAMPLES_PER_PING ||
          ping.u32NumberOfSamples > parts[0].size()) {
        abort();
      }
    } else if (ping.Beam != BEAM_NONE || ping.u32NumberOfSamples != 0) {
      abort();
    }
  }
  S_SYNTHSIM_vRestart();
  return 0;
}
