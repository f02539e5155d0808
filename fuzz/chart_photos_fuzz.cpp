// libFuzzer target: the aerial-photo index as the chart view lists it. The
// input is 20 bytes of parameters, then the index file (its signature put in
// place at offset 4): the view's corners in Mercator metres (little-endian
// S32), a range byte (2^(b % 16 - 4) nautical miles), the handle listings'
// maximum, and a byte choosing the listing. The listing is called again
// while it asks to resume, and the chart information is read. Every call
// ends, normally or by the readers' long jump; no call lists more than ten
// photos, every path is terminated inside its entry, and the results are
// the listing's own.
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>

#include "chart_fuzz.h"
#include "chartlib/ap_chart.h"

namespace {

constexpr size_t PARAMETERS = 20;
constexpr int MAX_CALLS = 2000;

S32 s32At(const uint8_t* pu8) {
  return static_cast<S32>(pu8[0] | pu8[1] << 8 | pu8[2] << 16 | static_cast<U32>(pu8[3]) << 24);
}

bool bListingResult(ERRORCODE e) {
  return e == NV_OK || e == AP_WARN_MORE_PHOTOS || e == AP_WARN_NO_PHOTO || e == AP_ERR_RECORD ||
         e == AP_WARN_NOT_PRESENT;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  if (nSize < PARAMETERS) return 0;
  const AP_VIEW_RECT view{s32At(pu8Data), s32At(pu8Data + 4), s32At(pu8Data + 8), s32At(pu8Data + 12)};
  const DOUBLE range = std::ldexp(1.0, pu8Data[16] % 16 - 4);
  const SINT max = pu8Data[17];
  const U8 u8Listing = pu8Data[18] % 6;
  const S32 s32Chart =
      FUZZ_s32OpenChart(pu8Data + PARAMETERS, nSize - PARAMETERS, AP_CHART_SIGNATURE, CHART_FILETYPE_AP);
  FUZZ_vRunArmed(s32Chart, [&] {
    const AP_CHARTCONFIG cfg{s32Chart};
    static AP_SECTIONCONTEXT sec;
    static AP_TOPDOWN_INFO_PHOTOS photos;
    sec = AP_SECTIONCONTEXT{};
    for (int i = 0; i < MAX_CALLS; ++i) {
      const BOOL first = i == 0 ? TRUE : FALSE;
      std::memset(&photos, 0xA5, sizeof photos);
      ERRORCODE e = 0;
      switch (u8Listing) {
        case 0:
          e = ap_GetTopdownPhotosInfoInView(s32Chart, &cfg, first, view, &sec, &photos);
          break;
        case 1:
          e = ap_GetTopdownPhotosInfoInViewInDevice(s32Chart, &cfg, first, view, &sec, &photos);
          break;
        case 2:
          e = ap_GetBestTopdownPhotosInfoInView(s32Chart, &cfg, first, range, view, &sec, &photos);
          break;
        case 3:
          e = ap_GetBestTopdownPhotosInfoInViewInDevice(s32Chart, &cfg, first, range, view, &sec, &photos);
          break;
        case 4:
          e = ap_GetAllTopDownHandles(s32Chart, &cfg, max, first, &sec, &photos);
          break;
        default:
          e = ap_GetTopDownHandlesInDevice(s32Chart, &cfg, max, first, &sec, &photos);
          break;
      }
      if (!bListingResult(e) || photos.iNoOfPhotos > AP_PHOTOS_PER_CALL) abort();
      for (int k = 0; k < photos.iNoOfPhotos; ++k)
        if (memchr(photos.sAp_TopDown_Info[k].ucFilePath, 0, AP_PATH_BYTES) == nullptr) abort();
      if (e != AP_WARN_MORE_PHOTOS) break;
    }
    AP_CHARTINFO info;
    const ERRORCODE e = ap_ChartInfo(s32Chart, &info);
    if (e != NV_OK && e != AP_WARN_NO_CHART_INFO && e != AP_ERR_CHART_INFO_SHORT && e != AP_WARN_NOT_PRESENT) abort();
    if (e == NV_OK && (info.acText1[8] != 0 || info.acText2[8] != 0)) abort();
  });
  return 0;
}
