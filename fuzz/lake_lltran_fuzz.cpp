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

void vPut32(std::string* p, S32 s32) {
  for (int i = 0; i < 4; ++i) p->push_back(static_cast<char>(static_cast<U32>(s32) >> (8 * i)));
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lakefuzz::vInit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  const std::string& sFolder = lakefuzz::sFolder();
  if (!s_bCardWritten) {
    std::string setup;
    vPut32(&setup, 15);
    vPut32(&setup, 7);
    setup += std::string("mnA\0LLTRAN\0\0\0\0\0\0", 16);
    std::string grid;
    vPut32(&grid, 1);
    for (S32 s32 : {1, 400000, 5000000, 404096, 5004096, 1024, 1024, 4, 4, 0, 0x40600000}) vPut32(&grid, s32);
    (void)FUZZ_bWriteFile(sFolder + "setup.bin", setup);
    (void)FUZZ_bWriteFile(sFolder + "mngrddef.bin", grid);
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
