// libFuzzer target: the .DAT files of a card's captures, as the review list
// reads them. The input's first byte holds flags (bit 0: the snapshot file is
// padded with zero bytes to the 48,032 bytes of a whole thumbnail file, bit
// 1: the second snapshot as well), the next eight the position of the
// navigation's waypoint (x, y, big-endian); then, separated by lines "--", a
// snapshot thumbnail SNAPSHOT/S00001.DAT, a recording summary
// RECORD/R00001.DAT and a snapshot IMAGES/S00002.DAT on the card. Whatever
// they hold, the list walked forwards and backwards agrees with its count,
// every name found is terminated and on the card, a load reports a thumbnail
// of the wrong size exactly when the file is not whole, and what a file
// decodes to encodes and decodes to itself.
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "card_standins.h"
#include "fuzz_support.h"
#include "platform/t_mmc_thumbnail.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_options.h"

namespace {

std::string s_sCard;
THUMBNAIL_DATA_FILE s_sSnapshot;
SONAR_RECORD_THUMB_HEADER s_sSummary;

bool bOnCard(const char* pcName) {
  return strnlen(pcName, T_MMC_THUMBNAIL_NAME_SIZE) < T_MMC_THUMBNAIL_NAME_SIZE &&
         strncmp(pcName, s_sCard.c_str(), s_sCard.size()) == 0;
}

U32 u32Be(const uint8_t* p) {
  return static_cast<U32>(p[0]) << 24 | static_cast<U32>(p[1]) << 16 | static_cast<U32>(p[2]) << 8 | p[3];
}

// Decoding what a decode gave, encoded, gives the same bytes again.
void vCheckCodecs(const std::string_view& file, bool bRecording) {
  U8 au8In[THUMBNAIL_FILE_HEADER_SIZE > SONAR_RECORD_THUMB_HEADER_SIZE ? THUMBNAIL_FILE_HEADER_SIZE
                                                                          : SONAR_RECORD_THUMB_HEADER_SIZE] = {};
  if (!file.empty()) memcpy(au8In, file.data(), file.size() < sizeof au8In ? file.size() : sizeof au8In);
  U8 au8Once[sizeof au8In] = {}, au8Twice[sizeof au8In] = {};
  if (bRecording) {
    SONAR_RECORD_THUMB_HEADER h;
    T_MMC_vDecodeRecordSummary(au8In, &h);
    T_MMC_vEncodeRecordSummary(&h, au8Once);
    T_MMC_vDecodeRecordSummary(au8Once, &h);
    T_MMC_vEncodeRecordSummary(&h, au8Twice);
  } else {
    THUMBNAIL_FILE_HEADER h;
    T_MMC_vDecodeThumbnailHeader(au8In, &h);
    T_MMC_vEncodeThumbnailHeader(&h, au8Once);
    T_MMC_vDecodeThumbnailHeader(au8Once, &h);
    T_MMC_vEncodeThumbnailHeader(&h, au8Twice);
  }
  if (memcmp(au8Once, au8Twice, sizeof au8Once) != 0) abort();
}

void vLoad(const char* pcName, THUMBNAIL_TYPE eType, size_t nFileSize) {
  THUMBNAIL_HEADER_TYPE dest{};
  dest.snapshot = &s_sSnapshot;
  dest.recording = &s_sSummary;
  if (eType == THUMBNAIL_IMAGE_TYPE) T_MMC_vLoadThumbnail(pcName, &dest);
  else T_MMC_vLoadRecording(pcName, &dest);
  if (dest.eType != eType || !bOnCard(dest.sName)) abort();
  const bool bWhole = eType == THUMBNAIL_IMAGE_TYPE ? nFileSize == THUMBNAIL_DATA_FILE_SIZE
                                                    : nFileSize >= SONAR_RECORD_THUMB_HEADER_SIZE;
  if ((dest.bWrongSizeThumbnail == FALSE) != bWhole) abort();
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  opt_nolog = TRUE;
  const std::string sRoot = FUZZ_sTempDir() + "/root";
  setenv("TOLVEX_HOST_ROOT", sRoot.c_str(), 1);
  s_sCard = sRoot + "/mnt/mmc0/";
  H_MEMORY_vInit();
  H_DATABASE_vInit();
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* pu8Data, size_t nSize) {
  if (nSize < 9) return 0;
  const U8 u8Flags = pu8Data[0];
  g_sFuzzCard.sWaypoint = WAYPOINT{};
  g_sFuzzCard.sWaypoint.pt = POINT{static_cast<S32>(u32Be(pu8Data + 1)), static_cast<S32>(u32Be(pu8Data + 5))};
  const auto parts = FUZZ_vSplit(pu8Data + 9, nSize - 9, "\n--\n", 3);
  struct FILE_ON_CARD {
    const char* pcName;
    THUMBNAIL_TYPE eType;
    bool bPad;
  };
  const FILE_ON_CARD aFiles[] = {{"SNAPSHOT/S00001.DAT", THUMBNAIL_IMAGE_TYPE, (u8Flags & 1) != 0},
                                 {"RECORD/R00001.DAT", THUMBNAIL_RECORDING_TYPE, false},
                                 {"IMAGES/S00002.DAT", THUMBNAIL_IMAGE_TYPE, (u8Flags & 2) != 0}};
  FUZZ_vClearDir(s_sCard);
  size_t anSize[3];
  for (size_t i = 0; i < 3; ++i) {
    std::string sFile(parts[i]);
    if (aFiles[i].bPad && sFile.size() < THUMBNAIL_DATA_FILE_SIZE) sFile.resize(THUMBNAIL_DATA_FILE_SIZE, '\0');
    anSize[i] = sFile.size();
    if (!FUZZ_bWriteFile(s_sCard + aFiles[i].pcName, sFile)) abort();
    vCheckCodecs(parts[i], aFiles[i].eType == THUMBNAIL_RECORDING_TYPE);
  }

  T_MMC_vInvalidateThumbNailList();
  const U32 u32Count = T_MMC_u32ThumbNailsInList();
  if (u32Count != 3) abort();  // every .DAT of the unit's names is listed, dated or not
  std::vector<std::string> forward;
  char acName[T_MMC_THUMBNAIL_NAME_SIZE];
  U32 u32Position = 0;
  for (THUMBNAIL_TYPE e = T_MMC_eFindFirstThumbNail(acName, &u32Position); e != THUMBNAIL_NONE;) {
    if (!bOnCard(acName) || u32Position != forward.size() + 1 || forward.size() > u32Count) abort();
    forward.emplace_back(acName);
    size_t i = 0;
    while (i < 3 && s_sCard + aFiles[i].pcName != acName) ++i;
    if (i == 3 || aFiles[i].eType != e) abort();
    vLoad(acName, e, anSize[i]);
    const std::string sCurrent = acName;
    e = T_MMC_eFindNextThumbNail(sCurrent.c_str(), acName, &u32Position);
  }
  if (forward.size() != u32Count) abort();
  std::vector<std::string> backward;
  for (THUMBNAIL_TYPE e = T_MMC_eFindLastThumbNail(acName, &u32Position); e != THUMBNAIL_NONE;) {
    if (backward.size() > u32Count) abort();
    backward.emplace_back(acName);
    const std::string sCurrent = acName;
    e = T_MMC_eFindPreviousThumbNail(sCurrent.c_str(), acName, &u32Position);
  }
  if (std::vector<std::string>(backward.rbegin(), backward.rend()) != forward) abort();
  if (const THUMBNAIL_HEADER_TYPE* p = T_MMC_pFindThumbNailInListByLocation(FUZZ_CARD_WAYPOINT)) {
    if (p->eType != THUMBNAIL_IMAGE_TYPE || !bOnCard(p->sName)) abort();
  }
  return 0;
}
