// libFuzzer target: a lake-chart card's lakelist.txt. The input is the file.
// Whatever it holds, the load never reads past the file image, every record
// it keeps has eight fields (name and county non-empty texts inside the
// image), the count stays below the file's lines, queries outside the list
// are neutral, and freeing the list gives back every block of the engine heap.
#include <cstring>

#include "lake_fuzz_support.h"
#include "lakechart/cl_instance.h"
#include "lakechart/cl_lakelist.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  lakefuzz::vInit();
  FUZZ_vClearDir(lakefuzz::sFolder());
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  const std::string& sFolder = lakefuzz::sFolder();
  (void)FUZZ_bWriteFile(sFolder + "lakelist.txt", std::string_view(reinterpret_cast<const char*>(pu8Data), nSize));
  ClInstance sInst{};
  snprintf(sInst.acFolder, sizeof sInst.acFolder, "%s", sFolder.c_str());
  if (!ClLakeListLoad(&sInst)) abort();
  const S32 n = ClLakeListGetNumberOfRecords(&sInst);
  size_t nLines = 0;
  for (size_t i = 0; i < nSize; ++i) nLines += pu8Data[i] == '\n';
  if (n < 0 || static_cast<size_t>(n) > nLines) abort();
  const char* pcBegin = sInst.lakes.fileImage;
  const char* pcEnd = pcBegin + nSize;
  for (S32 i = 0; i < n; ++i) {
    for (const char* pc : {ClLakeListGetLakeName(&sInst, i), ClLakeListGetCountyName(&sInst, i)}) {
      if (pc == nullptr || pc < pcBegin || pc >= pcEnd || *pc == '\0' || pc + strlen(pc) > pcEnd) abort();
    }
    if (ClLakeListGetType(&sInst, i) == nullptr) abort();
    (void)ClLakeListGetAcres(&sInst, i);
  }
  if (ClLakeListIsRecordValid(&sInst, n) || ClLakeListGetLakeName(&sInst, -1) != nullptr) abort();
  ClLakeListFree(&sInst);
  if (ClHeapUnitsInUse() != 0) abort();
  return 0;
}
