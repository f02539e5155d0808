// profile.txt, as the unit writes it (lines ended by CR LF):
//
//   Profile:Ver.1.000                              format version
//   Ver.7.660;Dat.May 27 2015;Rev.---;Spd.550Mhz   version, date, revision, speed
//   SEDB;0xffffffff                                twelve identification lines,
//   ...                                            key ; value in hexadecimal
//   TVER;0x00000003
//   P1;Jane Doe                                    four lines of owner text
//   P2;+1 555 0100
//   P3;
//   P4;
//
// A file read back is taken only when complete: the version line, the four
// version texts in that order, twelve identification lines (lines naming no
// identification key are passed over) and P1 to P4. Anything else is
// "incomplete", and a writable card then gets the unit's file. A file of 512
// bytes or more is not read.
//
// Whose owner text wins: a card carrying this unit's identity (SEDU, SEIU and
// SENU equal) or a blank card prepared for any unit (SEDU and SEIU 0, SENU 0
// or 1) gives its owner text to the unit; a card of another unit changes
// nothing. Runs in the card task.
#include "platform/t_mmc_profile.h"

#include <cstdio>
#include <cstring>

#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "platform/t_mmc.h"
#include "platform/u_file.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "runtime/l_fs.h"
#include "runtime/l_log.h"
#include "runtime/t_nvram.h"

namespace {

constexpr FOURCHARID s_ids[T_MMC_PROFILE_IDS] = {
    KEY_SEDB, KEY_SEDU, KEY_SEIB, KEY_SEIU, KEY_SENB, KEY_SENU,
    KEY_SETB, KEY_SMDL, KEY_SIMT, KEY_WVER, KEY_RVER, KEY_TVER,
};
constexpr U32 UNIT_SETTING_IDS = 9;  // the rest are fixed
constexpr U32 FIXED_ID_VALUE = 3;
constexpr U32 ID_SEDU = 1, ID_SEIU = 3, ID_SENU = 5;
constexpr const char* PROFILE_FILE = "profile.txt";
constexpr const char* SEPARATOR = ";";
constexpr const char* EOL = "\r\n";

MMC_PROFILE_DATA s_sProfileData;

void vCopyLine(char* pcDest, const char* pcSource, size_t nMax) {
  size_t n = 0;
  while (n < nMax && n < T_MMC_OWNER_LINE_CHARS && pcSource[n] != '\0' && pcSource[n] != T_MMC_OWNER_SEPARATOR) ++n;
  memcpy(pcDest, pcSource, n);
  pcDest[n] = '\0';
}

void vCopyOwnerText(OWNER_TEXT dest, const OWNER_TEXT source) {
  for (U32 i = 0; i < T_MMC_OWNER_LINES; ++i) vCopyLine(dest[i], source[i], T_MMC_OWNER_LINE_SIZE);
}

bool bSameOwnerText(const OWNER_TEXT a, const OWNER_TEXT b) {
  for (U32 i = 0; i < T_MMC_OWNER_LINES; ++i) {
    if (strncmp(a[i], b[i], T_MMC_OWNER_LINE_CHARS) != 0) return false;
  }
  return true;
}

// The lines of a text, CR LF or LF ended; the last may lack its end.
struct LINES {
  const char* pc;
  const char* pcEnd;
  // The next line (without its end) as start and length; false at the end.
  bool bNext(const char** ppcLine, size_t* pnLine) {
    if (pc >= pcEnd) return false;
    const char* pcNl = static_cast<const char*>(memchr(pc, '\n', static_cast<size_t>(pcEnd - pc)));
    const char* pcStop = pcNl != nullptr ? pcNl : pcEnd;
    *ppcLine = pc;
    *pnLine = static_cast<size_t>(pcStop - pc);
    if (*pnLine > 0 && pc[*pnLine - 1] == '\r') --*pnLine;
    pc = pcNl != nullptr ? pcNl + 1 : pcEnd;
    return true;
  }
};

const char* pcFind(const char* pc, size_t n, char c) { return static_cast<const char*>(memchr(pc, c, n)); }

// "a.bcd" as a value x 1000: up to six digits before the dot (so the value
// stays far inside an int), then up to three after.
bool bParseThousandths(const char* pc, size_t n, int* pnValue) {
  size_t i = 0;
  long l = 0;
  while (i < n && pc[i] >= '0' && pc[i] <= '9' && l < 100000) l = l * 10 + (pc[i++] - '0');
  if (i == 0) return false;
  l *= 1000;
  if (i < n && pc[i] == '.') {
    ++i;
    for (long lScale = 100; lScale > 0 && i < n && pc[i] >= '0' && pc[i] <= '9'; lScale /= 10) l += (pc[i++] - '0') * lScale;
  }
  *pnValue = static_cast<int>(l);
  return true;
}

// Line 1: the format version after its first dot.
bool bParseFormat(const char* pc, size_t n, MMC_PROFILE_DATA* p) {
  const char* pcDot = pcFind(pc, n, '.');
  return pcDot != nullptr && bParseThousandths(pcDot + 1, n - static_cast<size_t>(pcDot + 1 - pc), &p->numVerNumX1000);
}

// Line 2: Ver, Dat, Rev and Spd in that order, each value after its first dot.
bool bParseVersions(const char* pc, size_t n, MMC_PROFILE_DATA* p) {
  struct FIELD {
    const char* pcLabel;
    char* pcDest;
    size_t nDest;
  };
  VERSION_INFO& v = p->sVersionInfo;
  const FIELD aFields[] = {{"Ver", v.version, sizeof v.version},
                           {"Dat", v.date, sizeof v.date},
                           {"Rev", v.rev, sizeof v.rev},
                           {"Spd", v.speed, sizeof v.speed}};
  const char* pcEnd = pc + n;
  for (const FIELD& f : aFields) {
    const char* pcSep = pcFind(pc, static_cast<size_t>(pcEnd - pc), ';');
    const char* pcStop = pcSep != nullptr ? pcSep : pcEnd;
    const size_t nField = static_cast<size_t>(pcStop - pc);
    if (nField < 4 || memcmp(pc, f.pcLabel, 3) != 0) return false;
    const char* pcDot = pcFind(pc, nField, '.');
    if (pcDot == nullptr) return false;
    size_t nValue = static_cast<size_t>(pcStop - pcDot - 1);
    if (nValue >= f.nDest) nValue = f.nDest - 1;
    memcpy(f.pcDest, pcDot + 1, nValue);
    f.pcDest[nValue] = '\0';
    pc = pcSep != nullptr ? pcSep + 1 : pcEnd;
  }
  return true;
}

// An identification line: its key's index, or -1 for a line of other letters.
int nIdIndex(const char* pc, size_t n) {
  if (n < 4) return -1;
  const FOURCHARID id = H_DATABASE_fcidFromText(pc);
  for (U32 i = 0; i < T_MMC_PROFILE_IDS; ++i) {
    if (s_ids[i] == id) return static_cast<int>(i);
  }
  return -1;
}

int nHexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// "KEY;0x1234abcd": up to eight hexadecimal digits after the separator.
bool bParseIdValue(const char* pc, size_t n, U32* pu32) {
  if (n < 6 || pc[4] != ';') return false;
  size_t i = 5;
  if (i + 1 < n && pc[i] == '0' && (pc[i + 1] == 'x' || pc[i + 1] == 'X')) i += 2;
  U32 u = 0;
  size_t nDigits = 0;
  for (; i < n && nHexDigit(pc[i]) >= 0; ++i, ++nDigits) u = (u << 4) | static_cast<U32>(nHexDigit(pc[i]));
  if (nDigits == 0 || nDigits > 8) return false;
  *pu32 = u;
  return true;
}

// "P<n>;text".
bool bParseOwnerLine(const char* pc, size_t n, U32 u32Line, MMC_PROFILE_DATA* p) {
  if (n < 3 || pc[0] != 'P' || pc[1] != static_cast<char>('1' + u32Line) || pc[2] != ';') return false;
  vCopyLine(p->PersonalizationData[u32Line], pc + 3, n - 3);
  return true;
}

// The whole file into the buffer; false when it cannot be read or holds 512
// bytes or more.
bool bReadProfile(U32 u32Slot, char* pcBuffer, size_t* pnBytes) {
  char* pcDir = U_FILE_psCreateDeviceName("mmc", u32Slot);
  char* pcName = pcDir != nullptr ? U_FILE_psComposeFileName(pcDir, PROFILE_FILE) : nullptr;
  FS_FILE* pf = pcName != nullptr ? U_FILE_pOpen(pcName, "rb") : nullptr;
  if (pcDir != nullptr) H_MEMORY_vFree(pcDir);
  if (pcName != nullptr) H_MEMORY_vFree(pcName);
  if (pf == nullptr) return false;
  const size_t n = fread(pcBuffer, 1, T_MMC_PROFILE_FILE_SIZE, pf);
  const bool bError = ferror(pf) != 0;
  (void)LS_fclose(pf);
  if (bError || n >= T_MMC_PROFILE_FILE_SIZE) return false;
  *pnBytes = n;
  return true;
}

bool bIdentityDiffers(const MMC_PROFILE_DATA& card, const MMC_PROFILE_DATA& unit) {
  const VERSION_INFO& c = card.sVersionInfo;
  const VERSION_INFO& u = unit.sVersionInfo;
  if (card.numVerNumX1000 != unit.numVerNumX1000 || strcmp(c.version, u.version) != 0 ||
      strcmp(c.date, u.date) != 0 || strcmp(c.rev, u.rev) != 0 || strcmp(c.speed, u.speed) != 0 ||
      !bSameOwnerText(card.PersonalizationData, unit.PersonalizationData)) {
    return true;
  }
  return memcmp(card.u32IdVals, unit.u32IdVals, sizeof card.u32IdVals) != 0;
}

void vTakeOwnerText(const MMC_PROFILE_DATA& card) {
  if (!T_MMC_bComparePersonalizationData(card.PersonalizationData)) {
    T_MMC_vUpdatePersonalizationData(card.PersonalizationData);
  }
}

void vWriteUnitProfile(U32 u32Slot) {
  if (!T_MMC_bWriteProfileFile(u32Slot)) log_me("profile.txt not written to card %u", static_cast<unsigned>(u32Slot));
}

}  // namespace

U32 T_MMC_fcidProfileId(U32 u32Index) { return u32Index < T_MMC_PROFILE_IDS ? s_ids[u32Index] : 0; }

void T_MMC_vOwnerTextToBlock(const OWNER_TEXT lines, PERSONALIZATION_DATA_BLOCK* pBlock) {
  char ac[PERSONALIZATION_DATA_BYTES] = {};
  size_t n = 0;
  for (U32 i = 0; i < T_MMC_OWNER_LINES; ++i) {
    if (i > 0) ac[n++] = T_MMC_OWNER_SEPARATOR;
    char acLine[T_MMC_OWNER_LINE_SIZE];
    vCopyLine(acLine, lines[i], T_MMC_OWNER_LINE_SIZE);
    const size_t nLine = strlen(acLine);
    memcpy(ac + n, acLine, nLine);
    n += nLine;
  }
  static_assert(T_MMC_OWNER_LINES * T_MMC_OWNER_LINE_SIZE <= PERSONALIZATION_DATA_BYTES);
  // The block holds the bytes in pairs, the first of each pair low.
  for (U32 i = 0; i < PERSONALIZATION_DATA_BYTES / 2; ++i) {
    pBlock->au16Data[i] = static_cast<U16>(static_cast<U8>(ac[2 * i]) | static_cast<U8>(ac[2 * i + 1]) << 8);
  }
}

void T_MMC_vOwnerTextFromBlock(const PERSONALIZATION_DATA_BLOCK* pBlock, OWNER_TEXT lines) {
  char ac[PERSONALIZATION_DATA_BYTES + 1];
  for (U32 i = 0; i < PERSONALIZATION_DATA_BYTES / 2; ++i) {
    ac[2 * i] = static_cast<char>(pBlock->au16Data[i] & 0xFF);
    ac[2 * i + 1] = static_cast<char>(pBlock->au16Data[i] >> 8);
  }
  ac[PERSONALIZATION_DATA_BYTES] = '\0';
  const char* pc = ac;
  for (U32 i = 0; i < T_MMC_OWNER_LINES; ++i) {
    vCopyLine(lines[i], pc, T_MMC_OWNER_LINE_CHARS);
    const char* pcSep = strchr(pc, T_MMC_OWNER_SEPARATOR);
    pc = pcSep != nullptr ? pcSep + 1 : pc + strlen(pc);
  }
}

BOOLEAN T_MMC_bFillProfileStruct(MMC_PROFILE_DATA* pProfile) {
  if (pProfile == nullptr) return FALSE;
  MMC_PROFILE_DATA p{};
  p.numVerNumX1000 = T_MMC_PROFILE_FORMAT;
  p.sVersionInfo = *VERSION_pversion_infoGetCurrentVersion();
  for (U32 i = 0; i < T_MMC_PROFILE_IDS; ++i) {
    U32 u = 0xFFFFFFFFu;
    if (i >= UNIT_SETTING_IDS) u = FIXED_ID_VALUE;
    else if (!H_DATABASE_bFetchU32(s_ids[i], &u)) u = 0xFFFFFFFFu;
    p.u32IdVals[i] = u;
  }
  PERSONALIZATION_DATA_BLOCK block{};
  if (T_NVRAM_bExchangePersonalized(FALSE, &block, SEMA_MMC_MISC)) T_MMC_vOwnerTextFromBlock(&block, p.PersonalizationData);
  s_sProfileData = p;
  *pProfile = p;
  return TRUE;
}

BOOLEAN T_MMC_bComparePersonalizationData(const OWNER_TEXT lines) {
  return bSameOwnerText(lines, s_sProfileData.PersonalizationData) ? TRUE : FALSE;
}

void T_MMC_vUpdatePersonalizationData(const OWNER_TEXT lines) {
  PERSONALIZATION_DATA_BLOCK block{};
  T_MMC_vOwnerTextToBlock(lines, &block);
  if (!T_NVRAM_bExchangePersonalized(TRUE, &block, SEMA_MMC_MISC)) log_me("owner text not stored");
  vCopyOwnerText(s_sProfileData.PersonalizationData, lines);
}

size_t T_MMC_nFormatProfile(const MMC_PROFILE_DATA* p, char* pcOut, size_t nOut) {
  if (p == nullptr || pcOut == nullptr || nOut == 0) return 0;
  size_t n = 0;
  bool bFits = true;
  auto put = [&](const char* pcFormat, auto... args) {
    if (!bFits) return;
    const int k = snprintf(pcOut + n, nOut - n, pcFormat, args...);
    if (k < 0 || static_cast<size_t>(k) >= nOut - n) bFits = false;
    else n += static_cast<size_t>(k);
  };
  const VERSION_INFO& v = p->sVersionInfo;
  put("Profile:Ver.%1d.%03d%s", p->numVerNumX1000 / 1000, p->numVerNumX1000 % 1000, EOL);
  put("Ver.%s%sDat.%s%sRev.%s%sSpd.%s%s", v.version, SEPARATOR, v.date, SEPARATOR, v.rev, SEPARATOR, v.speed, EOL);
  for (U32 i = 0; i < T_MMC_PROFILE_IDS; ++i) {
    const FOURCHARID id = s_ids[i];
    put("%c%c%c%c%s0x%08x%s", static_cast<char>(id), static_cast<char>(id >> 8), static_cast<char>(id >> 16),
        static_cast<char>(id >> 24), SEPARATOR, static_cast<unsigned>(p->u32IdVals[i]), EOL);
  }
  for (U32 i = 0; i < T_MMC_OWNER_LINES; ++i) {
    char acLine[T_MMC_OWNER_LINE_SIZE];
    vCopyLine(acLine, p->PersonalizationData[i], T_MMC_OWNER_LINE_SIZE);
    put("P%1d%s%s%s", static_cast<int>(i + 1), SEPARATOR, acLine, EOL);
  }
  if (!bFits) {
    pcOut[0] = '\0';
    return 0;
  }
  return n;
}

BOOLEAN T_MMC_bParseProfile(const char* pcText, size_t nBytes, MMC_PROFILE_DATA* pProfile) {
  if (pcText == nullptr || pProfile == nullptr) return FALSE;
  MMC_PROFILE_DATA p{};
  LINES lines{pcText, pcText + nBytes};
  const char* pc = nullptr;
  size_t n = 0;
  if (!lines.bNext(&pc, &n) || !bParseFormat(pc, n, &p)) return FALSE;
  if (!lines.bNext(&pc, &n) || !bParseVersions(pc, n, &p)) return FALSE;
  for (U32 u32Taken = 0; u32Taken < T_MMC_PROFILE_IDS;) {
    if (!lines.bNext(&pc, &n)) return FALSE;
    const int nIndex = nIdIndex(pc, n);
    if (nIndex < 0) continue;
    if (!bParseIdValue(pc, n, &p.u32IdVals[nIndex])) return FALSE;
    ++u32Taken;
  }
  for (U32 i = 0; i < T_MMC_OWNER_LINES; ++i) {
    if (!lines.bNext(&pc, &n) || !bParseOwnerLine(pc, n, i, &p)) return FALSE;
  }
  *pProfile = p;
  return TRUE;
}

BOOLEAN T_MMC_bWriteProfileFile(U32 u32Slot) {
  char acText[T_MMC_PROFILE_FILE_SIZE] = {};
  const size_t n = T_MMC_nFormatProfile(&s_sProfileData, acText, sizeof acText);
  char* pcDir = U_FILE_psCreateDeviceName("mmc", u32Slot);
  char* pcName = pcDir != nullptr ? U_FILE_psComposeFileName(pcDir, PROFILE_FILE) : nullptr;
  FS_FILE* pf = pcName != nullptr && n > 0 ? U_FILE_pOpen(pcName, "wb") : nullptr;
  if (pcDir != nullptr) H_MEMORY_vFree(pcDir);
  if (pcName != nullptr) H_MEMORY_vFree(pcName);
  if (pf == nullptr) return FALSE;
  const bool bWritten = fwrite(acText, 1, n, pf) == n;
  const bool bClosed = LS_fclose(pf) == 0;
  return bWritten && bClosed ? TRUE : FALSE;
}

void T_MMC_vExchangeProfile(U32 u32Slot) {
  const bool bWritable = T_MMC_bIsCardWriteable(static_cast<S32>(u32Slot)) != FALSE;
  char acText[T_MMC_PROFILE_FILE_SIZE];
  size_t nBytes = 0;
  MMC_PROFILE_DATA card{};
  if (!bReadProfile(u32Slot, acText, &nBytes) || !T_MMC_bParseProfile(acText, nBytes, &card)) {
    if (bWritable && T_MMC_bFillProfileStruct(&s_sProfileData)) vWriteUnitProfile(u32Slot);
    return;
  }
  (void)T_MMC_bFillProfileStruct(&s_sProfileData);
  const U32* pCard = card.u32IdVals;
  const U32* pUnit = s_sProfileData.u32IdVals;
  if (pCard[ID_SEDU] == pUnit[ID_SEDU] && pCard[ID_SEIU] == pUnit[ID_SEIU] && pCard[ID_SENU] == pUnit[ID_SENU]) {
    // This unit's card.
    vTakeOwnerText(card);
    if (bWritable && bIdentityDiffers(card, s_sProfileData)) vWriteUnitProfile(u32Slot);
  } else if (pCard[ID_SEDU] == 0 && pCard[ID_SEIU] == 0 && pCard[ID_SENU] <= 1) {
    // A blank card: its owner text for any unit, and with SENU 1 the unit's profile.
    vTakeOwnerText(card);
    if (pCard[ID_SENU] == 1 && bWritable) vWriteUnitProfile(u32Slot);
  }
}
