// libFuzzer target: a chart's languages, texts and port-services directory
// as the chart view and the object texts read them. The input is 16 bytes of
// text ids (U16, little-endian) and a buffer size, then the chart file (the
// signature put in place at offset 4). The language directory is loaded,
// each language selected, indexed and asked for the ids, by index and by
// walk; the port-services directory is walked. Every call ends, normally or
// by the readers' long jump; no more than ten languages and 5,000 ranges are
// held, no text is copied past the buffer, the directory walk ends.
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "chart_fuzz.h"
#include "chartlib/ch2_text.h"

namespace {

constexpr size_t PARAMETERS = 16;
constexpr size_t IDS = 7;
constexpr size_t GUARD = 16;

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  if (nSize < PARAMETERS) return 0;
  UINT16 ids[IDS];
  for (size_t i = 0; i < IDS; ++i) ids[i] = static_cast<UINT16>(pu8Data[2 * i] | pu8Data[2 * i + 1] << 8);
  const UINT16 size = static_cast<UINT16>(pu8Data[14] | (pu8Data[15] & 1) << 8);
  const size_t nFile = nSize - PARAMETERS < 8 ? 8 : nSize - PARAMETERS;
  const S32 s32Chart = FUZZ_s32OpenChart(pu8Data + PARAMETERS, nSize - PARAMETERS);
  static RESOURCECONTEXT2 rc;
  static UCHAR text[512 + GUARD];
  std::memset(text, 0xA5, sizeof text);
  FUZZ_vRunArmed(s32Chart, [&] {
    rc = RESOURCECONTEXT2{};
    rc.iChartDeviceId = s32Chart;
    SINT count = 0;
    (void)ch2_LoadLanguageDirectory(s32Chart, &rc, &count);
    if (count < 0 || count > CH2_LANGUAGES || rc.sLanguageDirectory.iNumOfLanguages > CH2_LANGUAGES) abort();
    for (SINT li = 0; li < count; ++li) {
      if (ch2_SetLanguage(rc.sLanguageDirectory.sLanglist[li].cLanguage, &rc) != NV_OK) abort();
      rc.usCurrentlySelectedLanguage = static_cast<UINT16>(li);
      (void)ch2_LoadTextResourceTable(&rc);
      if (rc.sTextResourceTable.iNumOfEntries > CH2_TEXT_RANGES) abort();
      for (UINT16 id : ids) {
        UINT16 n = size;
        (void)ch2_GetResourceText(id, &rc, text, &n);
        if (n > size) abort();
        n = size;
        (void)GetResourceTextFromLanguage(s32Chart, id, rc.sLanguageDirectory.sLanglist[li], text, &n);
        if (n > size) abort();
      }
    }
    BLUEPAGESCONTEXT2 bp{};
    (void)ch2_LoadBluePagesDirectory(s32Chart, &bp);
    UINT32 a = 0;
    size_t n = 0;
    for (SINT first = 1; ch2_GetBluePagesAddress(&bp, &a, first) == NV_OK; first = 0)
      if (++n > nFile / 4 + 1) abort();
  });
  for (size_t i = size; i < sizeof text; ++i)
    if (text[i] != 0xA5) abort();
  return 0;
}
