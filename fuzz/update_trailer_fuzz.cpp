// libFuzzer target: the trailer of a software image on a card (the last 512
// bytes of a *.BIN), read as the card check reads it: the "model" and
// "version" values and the version the image offers to a model. The input is
// the trailer (cut or padded with zero bytes to 512). A value found is
// terminated, stands in the trailer right after its "key=" and holds no zero
// byte; an offered version comes from one to nine digits and only for an
// image that names the model's update name or "all".
#include <cstdlib>
#include <cstring>

#include "platform/t_mmc_update_trailer.h"

namespace {

// Model codes of the first rows, a shared name, and one without a row.
constexpr U32 s_au32Models[] = {288, 289, 338, 1000, 1093, 7};

// The value must sit in the trailer after a text start and "key=".
void vCheckValue(const U8* pu8, size_t n, const char* pcKey, const char* pcValue, size_t nValue) {
  const size_t nLen = strnlen(pcValue, nValue);
  if (nLen == nValue) abort();
  const size_t nKey = strlen(pcKey);
  for (size_t i = 0; i + nKey + 1 + nLen < n; ++i) {
    if ((i == 0 || pu8[i - 1] == 0) && memcmp(pu8 + i, pcKey, nKey) == 0 && pu8[i + nKey] == '=' &&
        memcmp(pu8 + i + nKey + 1, pcValue, nLen) == 0 && pu8[i + nKey + 1 + nLen] == 0) {
      return;
    }
  }
  abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  U8 au8[T_MMC_TRAILER_BYTES] = {};
  memcpy(au8, pu8Data, nSize < sizeof au8 ? nSize : sizeof au8);
  char acModel[64], acVersion[16];
  const bool bModel = T_MMC_bTrailerValue(au8, sizeof au8, "model", acModel, sizeof acModel);
  const bool bVersion = T_MMC_bTrailerValue(au8, sizeof au8, "version", acVersion, sizeof acVersion);
  if (bModel) vCheckValue(au8, sizeof au8, "model", acModel, sizeof acModel);
  if (bVersion) vCheckValue(au8, sizeof au8, "version", acVersion, sizeof acVersion);
  for (U32 u32Model : s_au32Models) {
    const U32 u32Version = T_MMC_u32ImageVersion(au8, sizeof au8, u32Model);
    if (u32Version == 0) continue;
    const LINUX_MODEL_NAMES* pRow = T_MMC_psFindModelRow(u32Model);
    if (pRow == nullptr || !bModel || !bVersion) abort();
    if (strcmp(acModel, "all") != 0 && strcmp(acModel, pRow->pName) != 0) abort();
    const size_t nDigits = strlen(acVersion);
    if (nDigits == 0 || nDigits > 9 || strspn(acVersion, "0123456789") != nDigits) abort();
    if (strtoul(acVersion, nullptr, 10) != u32Version) abort();
  }
  // The trailer's texts read as a version text stay within the buffer.
  char acText[T_MMC_TRAILER_BYTES + 1];
  memcpy(acText, au8, sizeof au8);
  acText[sizeof au8] = '\0';
  (void)T_MMC_u32VersionFromText(acText);
  return 0;
}
