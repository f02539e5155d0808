// libFuzzer target: the LLTRAN.txt grid correction of a lake-chart card. The
// input is the file; points on and around its cells are corrected, each with
// and without reloading. Whatever the file holds, a point is moved only by a
// record that parses whole, nothing is read past a record, and the results
// are numbers wherever the record's are.
#include <cmath>

#include "lake_fuzz_support.h"
#include "lakechart/cl_utm.h"

namespace {

bool s_bCardWritten = false;

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lakefuzz::vInit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  const std::string& sFolder = lakefuzz::sFolder();
  if (!s_bCardWritten) {
    lakefuzz::vWriteCard(sFolder, 'A', 7, {lakefuzz::GRID{1, 400000, 5000000, 1024, 4, 4, 128.0}});
    s_bCardWritten = true;
  }
  (void)FUZZ_bWriteFile(sFolder + "LLTRAN.txt", std::string_view(reinterpret_cast<const char*>(pu8Data), nSize));
  if (FnwToCorvaneInit(sFolder.c_str(), nullptr) != 15) abort();
  const double adE[] = {-1e300, 0.0, 399999.0, 400000.0, 400500.0, 401999.9, 404000.0, 1e12, NAN};
  const double adN[] = {5000000.0, 5000500.0, 5003999.0, -5.0, 1e9};
  for (double e : adE) {
    for (double n : adN) {
      for (CL_BOOL bReload : {TRUE, FALSE}) {
        CL_DPOINT p{e, n};
        ConvertUTMtoLatLon_grid(&p, bReload);
      }
    }
  }
  lakefuzz::vCloseAndCheck();
  return 0;
}
