// Trailer of a software image on a card, read by the card task's update
// check. The image's last 512 bytes are NUL-terminated "key=value" texts
// ended by an empty text, for example
//   "version=2050\0model=all\0\0"       (version 2.050, for every model)
// Only "model" (the update name of the models, or "all") and "version" (the
// version x 1000 in decimal digits) are read; texts of other keys are passed
// over and the scan never leaves the trailer's bytes. Pure functions over
// the caller's buffers and a constant table.
#include "platform/t_mmc_update_trailer.h"

#include <array>
#include <cstring>

namespace {

constexpr U32 UPDATE_MODEL_CHARS = 63;

// The update names of the models. Rows 0 and 1 are looked up by code
// first; the variants of a model share its name, and one series of 42
// codes shares a single name. The names are the factory's; these are
// placeholders in the same form.
struct MODEL_NAME_TABLE {
  std::array<LINUX_MODEL_NAMES, T_MMC_MODEL_NAME_ROWS> a;
};
constexpr const char* s_apcSharedNames[] = {"tvx-a", "tvx-b", "tvx-c", "tvx-d", "tvx-e", "tvx-f",
                                           "tvx-g", "tvx-h", "tvx-i", "tvx-j", "tvx-k", "tvx-l",
                                           "tvx-m", "tvx-n", "tvx-o", "tvx-p", "tvx-q"};
constexpr MODEL_NAME_TABLE sMakeModelNames() {
  MODEL_NAME_TABLE t{};
  U32 n = 0;
  t.a[n++] = {288, "tvx-288"};
  t.a[n++] = {289, "tvx-289"};
  t.a[n++] = {338, "tvx-33x"};
  t.a[n++] = {339, "tvx-33x"};
  t.a[n++] = {289, "tvx-289-old"};  // an older board of code 289; row 1 wins
  for (U32 u = 0; u < 42; ++u) t.a[n++] = {1000 + u, "tvx-series"};
  for (U32 u = 0; n < T_MMC_MODEL_NAME_ROWS; ++u) t.a[n++] = {1042 + u, s_apcSharedNames[u / 3]};
  return t;
}
constexpr MODEL_NAME_TABLE s_ModelNames = sMakeModelNames();
static_assert(s_ModelNames.a.size() == 98 && s_ModelNames.a[97].pName != nullptr);

// Decimal digits only, at most nine of them: anything else is no version.
U32 u32Decimal(const char* pc) {
  U32 u = 0;
  size_t n = 0;
  for (; pc[n] >= '0' && pc[n] <= '9'; ++n) {
    if (n == 9) return 0;
    u = u * 10 + static_cast<U32>(pc[n] - '0');
  }
  return pc[n] == '\0' ? u : 0;
}

}  // namespace

const LINUX_MODEL_NAMES* T_MMC_psModelRow(U32 u32Row) {
  return u32Row < T_MMC_MODEL_NAME_ROWS ? &s_ModelNames.a[u32Row] : nullptr;
}

const LINUX_MODEL_NAMES* T_MMC_psFindModelRow(U32 u32Model) {
  if (u32Model == s_ModelNames.a[0].u32ModelNumber) return &s_ModelNames.a[0];
  if (u32Model == s_ModelNames.a[1].u32ModelNumber) return &s_ModelNames.a[1];
  for (U32 i = 2; i < T_MMC_MODEL_NAME_ROWS; ++i) {
    if (s_ModelNames.a[i].u32ModelNumber == u32Model) return &s_ModelNames.a[i];
  }
  return nullptr;
}

BOOLEAN T_MMC_bTrailerValue(const U8* pu8Trailer, size_t nBytes, const char* pcKey, char* pcValue, size_t nValue) {
  if (pu8Trailer == nullptr || pcKey == nullptr || pcValue == nullptr || nValue == 0) return FALSE;
  const size_t nKey = strlen(pcKey);
  const char* pc = reinterpret_cast<const char*>(pu8Trailer);
  const char* pcEnd = pc + nBytes;
  while (pc < pcEnd && *pc != '\0') {
    const char* pcNul = static_cast<const char*>(memchr(pc, '\0', static_cast<size_t>(pcEnd - pc)));
    if (pcNul == nullptr) return FALSE;  // a text cut by the trailer's end
    const size_t nText = static_cast<size_t>(pcNul - pc);
    if (nText > nKey && memcmp(pc, pcKey, nKey) == 0 && pc[nKey] == '=') {
      const size_t n = nText - nKey - 1;
      if (n >= nValue) return FALSE;
      memcpy(pcValue, pc + nKey + 1, n);
      pcValue[n] = '\0';
      return TRUE;
    }
    pc = pcNul + 1;
  }
  return FALSE;
}

U32 T_MMC_u32ImageVersion(const U8* pu8Trailer, size_t nBytes, U32 u32Model) {
  const LINUX_MODEL_NAMES* pRow = T_MMC_psFindModelRow(u32Model);
  char acModel[UPDATE_MODEL_CHARS + 1];
  if (pRow == nullptr || !T_MMC_bTrailerValue(pu8Trailer, nBytes, "model", acModel, sizeof acModel) ||
      (strcmp(acModel, pRow->pName) != 0 && strcmp(acModel, "all") != 0)) {
    return 0;
  }
  char acVersion[16];
  return T_MMC_bTrailerValue(pu8Trailer, nBytes, "version", acVersion, sizeof acVersion) ? u32Decimal(acVersion) : 0;
}

U32 T_MMC_u32VersionFromText(const char* pcText) {
  if (pcText == nullptr) return 0;
  U32 u32Whole = 0;
  size_t i = 0;
  for (; pcText[i] >= '0' && pcText[i] <= '9' && i < 6; ++i) u32Whole = u32Whole * 10 + static_cast<U32>(pcText[i] - '0');
  if (i == 0) return 0;
  U32 u32Thousandths = 0;
  if (pcText[i] == '.') {
    ++i;
    for (U32 u32Scale = 100; u32Scale > 0 && pcText[i] >= '0' && pcText[i] <= '9'; u32Scale /= 10, ++i) {
      u32Thousandths += static_cast<U32>(pcText[i] - '0') * u32Scale;
    }
  }
  return u32Whole * 1000 + u32Thousandths;
}
