// libFuzzer target: a card's profile.txt as the card task parses it, and the
// owner text block of personal.dat. A profile the parser takes is written
// back and parsed again and must give the same profile; owner text lines
// from any block keep at most 20 characters and are terminated.
#include <cstdlib>
#include <cstring>

#include "platform/t_mmc_profile.h"

// The card task's writable-card query: not reached by the parser.
__attribute__((weak)) BOOLEAN T_MMC_bIsCardWriteable(S32) { return FALSE; }

namespace {

bool bSame(const MMC_PROFILE_DATA& a, const MMC_PROFILE_DATA& b) {
  const VERSION_INFO& u = a.sVersionInfo;
  const VERSION_INFO& v = b.sVersionInfo;
  if (a.numVerNumX1000 != b.numVerNumX1000 || strcmp(u.version, v.version) != 0 || strcmp(u.date, v.date) != 0 ||
      strcmp(u.rev, v.rev) != 0 || strcmp(u.speed, v.speed) != 0 ||
      memcmp(a.u32IdVals, b.u32IdVals, sizeof a.u32IdVals) != 0) {
    return false;
  }
  for (U32 i = 0; i < T_MMC_OWNER_LINES; ++i) {
    if (strcmp(a.PersonalizationData[i], b.PersonalizationData[i]) != 0) return false;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  MMC_PROFILE_DATA p;
  memset(&p, 0x55, sizeof p);
  if (T_MMC_bParseProfile(reinterpret_cast<const char*>(pu8Data), nSize, &p)) {
    const VERSION_INFO& v = p.sVersionInfo;
    if (memchr(v.version, '\0', sizeof v.version) == nullptr || memchr(v.date, '\0', sizeof v.date) == nullptr ||
        memchr(v.rev, '\0', sizeof v.rev) == nullptr || memchr(v.speed, '\0', sizeof v.speed) == nullptr) {
      abort();
    }
    char ac[T_MMC_PROFILE_FILE_SIZE];
    const size_t n = T_MMC_nFormatProfile(&p, ac, sizeof ac);
    if (n == 0) abort();
    MMC_PROFILE_DATA q{};
    if (!T_MMC_bParseProfile(ac, n, &q) || !bSame(p, q)) abort();
  }
  PERSONALIZATION_DATA_BLOCK block{};
  memcpy(block.au16Data, pu8Data, nSize < sizeof block.au16Data ? nSize : sizeof block.au16Data);
  OWNER_TEXT lines;
  T_MMC_vOwnerTextFromBlock(&block, lines);
  for (const auto& line : lines) {
    if (strnlen(line, T_MMC_OWNER_LINE_SIZE) > T_MMC_OWNER_LINE_CHARS) abort();
  }
  return 0;
}
