// Settings files. Owns the in-memory image of the two settings files (the
// value of every slot and the slot bitmap) and the four files in the base
// directory. Called from the settings-file task only.
//
// A file is never rewritten in place: a change goes into the image, and the
// image is written whole to a new file that is flushed to disk and renamed
// over the old one, entries first, then the bitmap. Until a write has
// succeeded the changes stay pending and the next flush writes them again.
// The layout on disk is the fixed-slot layout: slot n at byte 4 * n of the
// entries file, bit b of bitmap word w for slot 32 * w + b, little-endian.
//
// The two files must be replaced as one: a stop between the two renames
// would otherwise pair new entries with an old bitmap. So the entries file
// ends, after its last slot, with a copy of the bitmap, a mark and a CRC-32
// over everything before the CRC:
//
//   slot 0 .. slot n-1 | bitmap word 0 .. 1458 | "BMAP" | CRC-32
//
// An entries file whose end checks out is a whole store by itself and is
// read with its own bitmap; the bitmap file is then only rewritten if it lags
// behind. Files without that end (written before it existed, or damaged
// there) are read as before, slots from the entries file and bits from the
// bitmap file. Readers of the plain layout see the end as slots past the last
// one in use, whose bits are clear.
#include "h_nvram.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "l_fs.h"
#include "l_log.h"
#include "l_utils.h"
#include "u_crcst.h"

const FOURCHARID g_afcidUnitHeader[NVR_HEADER_ENTRIES] = {
    KEY_NVER, KEY_CREV, KEY_SCFO, KEY_SMDL, KEY_SENB,
    KEY_SENU, KEY_SEDB, KEY_SEDU, KEY_SEIB, KEY_SEIU,
    KEY_SETB, KEY_SCOM, KEY_SSTD, KEY_SMAC, NVR_EMPTY_HEADER,
    NVR_EMPTY_HEADER,  NVR_EMPTY_HEADER,  NVR_EMPTY_HEADER,  NVR_EMPTY_HEADER,  NVR_EMPTY_HEADER,
};

namespace {

constexpr const char* s_apcFileNames[nfCOUNT] = {"sonar.dat", "personal.dat", "nvr_statbit.dat", "nvr_entries.dat"};
constexpr FOURCHARID special_fcids[3] = {KEY_NVER, KEY_CREV, KEY_FFST};
constexpr const char* TEMP_DIRECTORY = "/tmp/tolvex";
constexpr U32 STATBIT_BYTES = NVR_STATBIT_WORDS * 4;
constexpr U32 TRAILER_MARK = MAKE_FCID("BMAP");
constexpr U32 TRAILER_BYTES = STATBIT_BYTES + 8;  // bitmap, mark, CRC
constexpr U32 FIRST_SPECIAL_WORD = NVR_S_SLOTS / 32;
static_assert(NVR_S_SLOTS % 32 == 0 && FIRST_SPECIAL_WORD == 1458);

U32 s_au32Entries[NVR_SLOTS];
U32 fcid_statbits[NVR_STATBIT_WORDS];
U32 s_u32EntrySlots = 0;  // length of the entries file, in slots
bool s_bLoaded = false;
bool s_bPending = false;
U32 s_u32WalkS = 0;
U32 s_u32WalkF = NVR_S_SLOTS;
U8 s_au8Image[NVR_SLOTS * 4 + TRAILER_BYTES];
U32 s_u32FailReplacementIn = 0;  // tests: the replacement that fails, counted from 1
// Built per thread: the settings-file task and the factory test name the
// files at the same time.
thread_local char t_acPaths[nfCOUNT][512];

const char* pcPath(U32 u32File) {
  char* pc = t_acPaths[u32File];
  snprintf(pc, sizeof(t_acPaths[0]), "%s/%s", L_UTILS_cpGetPathnamePtr(), s_apcFileNames[u32File]);
  return pc;
}

bool bBit(U32 u32Slot) { return (fcid_statbits[u32Slot / 32] & (1u << (u32Slot % 32))) != 0; }

void vPutLe32(U8* pu8, U32 u32) {
  pu8[0] = static_cast<U8>(u32);
  pu8[1] = static_cast<U8>(u32 >> 8);
  pu8[2] = static_cast<U8>(u32 >> 16);
  pu8[3] = static_cast<U8>(u32 >> 24);
}
U32 u32GetLe32(const U8* pu8) {
  return static_cast<U32>(pu8[0]) | (static_cast<U32>(pu8[1]) << 8) | (static_cast<U32>(pu8[2]) << 16) |
         (static_cast<U32>(pu8[3]) << 24);
}

// Makes a directory and its parents; search permission for everyone the
// umask allows.
void vMakeDirectory(const char* pcDir) {
  char ac[512];
  snprintf(ac, sizeof(ac), "%s", pcDir);
  for (char* pc = ac + 1; *pc != '\0'; ++pc) {
    if (*pc != '/') continue;
    *pc = '\0';
    (void)mkdir(ac, 0777);
    *pc = '/';
  }
  (void)mkdir(ac, 0777);
}

// Reads up to u32Max bytes from the start of a file; the count read, or -1
// when it cannot be opened.
long lReadFile(const char* pcPath, U8* pu8, U32 u32Max) {
  const int fd = open(pcPath, O_RDONLY | O_CLOEXEC);
  if (fd < 0) return -1;
  long lTotal = 0;
  while (static_cast<U32>(lTotal) < u32Max) {
    const ssize_t n = read(fd, pu8 + lTotal, u32Max - static_cast<U32>(lTotal));
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;
    lTotal += n;
  }
  close(fd);
  return lTotal;
}

// Replaces a file as a whole: a new file, flushed, renamed over the old one,
// then the directory flushed so the rename itself survives a power loss.
bool bWriteFileAtomic(const char* pcPath, const U8* pu8, U32 u32Size) {
  char acNew[sizeof(t_acPaths[0]) + 8];
  snprintf(acNew, sizeof(acNew), "%.500s.new", pcPath);
  const int fd = open(acNew, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
  if (fd < 0) {
    log_me("settings file %s not written: %s", pcPath, strerror(errno));
    return false;
  }
  U32 u32Done = 0;
  bool bOk = true;
  while (u32Done < u32Size) {
    const ssize_t n = write(fd, pu8 + u32Done, u32Size - u32Done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      bOk = false;
      break;
    }
    u32Done += static_cast<U32>(n);
  }
  if (bOk && !FS_bSyncFile(fd)) bOk = false;
  const int nErr = errno;
  if (close(fd) != 0) bOk = false;
  if (bOk && s_u32FailReplacementIn != 0 && --s_u32FailReplacementIn == 0) {
    log_me("settings file %s: replacement cut short for a test", pcPath);
    (void)unlink(acNew);
    return false;
  }
  if (bOk && !FS_bReplaceFile(acNew, pcPath)) bOk = false;
  if (!bOk) {
    log_me("settings file %s not written: %s", pcPath, strerror(nErr != 0 ? nErr : errno));
    (void)unlink(acNew);
    return false;
  }
  return true;
}

// CRC-32 of the first u32Words little-endian words of a file image.
U32 u32ImageCrc(const U8* pu8, U32 u32Words) {
  static U32 s_au32Words[(sizeof(s_au8Image) + 3) / 4];
  for (U32 i = 0; i < u32Words; ++i) s_au32Words[i] = u32GetLe32(pu8 + 4 * i);
  return U_CRCST_u32Calc(0xFFFFFFFFu, s_au32Words, static_cast<int>(u32Words));
}

// The number of slots of an entries file image of lBytes whose end holds a
// bitmap copy that checks out, or -1.
long lSlotsOfCheckedEntries(const U8* pu8, long lBytes) {
  if (lBytes < static_cast<long>(TRAILER_BYTES) || (lBytes - TRAILER_BYTES) % 4 != 0) return -1;
  const U32 u32Words = static_cast<U32>(lBytes) / 4;
  if (u32GetLe32(pu8 + lBytes - 8) != TRAILER_MARK) return -1;
  if (u32GetLe32(pu8 + lBytes - 4) != u32ImageCrc(pu8, u32Words - 1)) return -1;
  return (lBytes - TRAILER_BYTES) / 4;
}

// Reads the settings files into the image; TRUE when they held a store. A
// short entries file cannot hold the slots its bitmap claims beyond its end:
// those settings count as absent.
bool vLoad() {
  memset(s_au32Entries, 0, sizeof(s_au32Entries));
  memset(fcid_statbits, 0, sizeof(fcid_statbits));
  s_bPending = false;
  s_bLoaded = true;
  const long lEntries = lReadFile(pcPath(nfFCID_ENTRIES), s_au8Image, sizeof(s_au8Image));
  const long lChecked = lSlotsOfCheckedEntries(s_au8Image, lEntries);
  if (lChecked < 0 && lEntries >= static_cast<long>(TRAILER_BYTES) &&
      u32GetLe32(s_au8Image + lEntries - 8) == TRAILER_MARK) {
    log_me("settings file %s: its check does not match; its bitmap file is used", pcPath(nfFCID_ENTRIES));
  }
  const long lSlots = lChecked >= 0 ? lChecked : (lEntries > 0 ? lEntries / 4 : 0);
  s_u32EntrySlots = static_cast<U32>(lSlots < static_cast<long>(NVR_SLOTS) ? lSlots : NVR_SLOTS);
  for (U32 s = 0; s < s_u32EntrySlots; ++s) s_au32Entries[s] = u32GetLe32(&s_au8Image[4 * s]);
  if (lChecked >= 0) {
    for (U32 w = 0; w < NVR_STATBIT_WORDS; ++w) fcid_statbits[w] = u32GetLe32(&s_au8Image[4 * (lChecked + w)]);
  }
  const long lBits = lReadFile(pcPath(nfFCID_STATBIT), s_au8Image, STATBIT_BYTES);
  if (lChecked < 0) {
    for (U32 w = 0; lBits > 0 && w < static_cast<U32>(lBits) / 4; ++w) fcid_statbits[w] = u32GetLe32(&s_au8Image[4 * w]);
  } else {
    // The entries file holds the truth; a bitmap file left behind by a stop
    // between the two replacements is written again at the next flush.
    bool bSame = lBits == static_cast<long>(STATBIT_BYTES);
    for (U32 w = 0; bSame && w < NVR_STATBIT_WORDS; ++w) bSame = u32GetLe32(&s_au8Image[4 * w]) == fcid_statbits[w];
    if (!bSame) {
      log_me("settings file %s lags behind its entries file: written again at the next save", pcPath(nfFCID_STATBIT));
      s_bPending = true;
    }
  }
  U32 u32Dropped = 0;
  for (U32 s = s_u32EntrySlots; s < NVR_SLOTS; ++s) {
    if (!bBit(s)) continue;
    fcid_statbits[s / 32] &= ~(1u << (s % 32));
    ++u32Dropped;
  }
  // Bits past the last slot mean nothing.
  fcid_statbits[NVR_STATBIT_WORDS - 1] &= 0x7u;
  if (u32Dropped != 0) {
    log_me("settings file %s is short: %u settings dropped", pcPath(nfFCID_ENTRIES), static_cast<unsigned>(u32Dropped));
  }
  return lChecked >= 0 || lBits > 0;
}

void vEnsureLoaded() {
  if (!s_bLoaded) (void)vLoad();
}

void vFail(NVR_ENTRY* pEntry) {
  pEntry->id = 0xFFFFFFFFu;
  pEntry->data.RawData = 0xFFFFFFFFu;
}

bool bStage(U32 u32Slot, U32 u32Value) {
  if (bBit(u32Slot) && s_au32Entries[u32Slot] == u32Value) return true;
  s_au32Entries[u32Slot] = u32Value;
  fcid_statbits[u32Slot / 32] |= 1u << (u32Slot % 32);
  if (u32Slot + 1 > s_u32EntrySlots) s_u32EntrySlots = u32Slot + 1;
  s_bPending = true;
  return true;
}

// The next stored slot in [*pu32From, u32End); advances the walk.
BOOLEAN bWalk(U32* pu32From, U32 u32End, NVR_ENTRY* pEntry) {
  vEnsureLoaded();
  for (U32 s = *pu32From; s < u32End; ++s) {
    if ((s % 32) == 0 && fcid_statbits[s / 32] == 0) {
      s += 31;
      continue;
    }
    if (!bBit(s)) continue;
    *pu32From = s + 1;
    pEntry->id = H_NVRAM_fcidKeyOfSlot(s);
    pEntry->data = DB_DATA_TYPE{};
    pEntry->data.u32Val = s_au32Entries[s];
    return TRUE;
  }
  *pu32From = u32End;
  return FALSE;
}

U32 u32Digit(U32 u32Char) {
  const U32 c = u32Char & 0x7Fu;
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'Z') return c - 'A' + 10;
  return 0;
}

char cDigit(U32 u32) { return static_cast<char>(u32 < 10 ? '0' + u32 : 'A' + (u32 - 10)); }

}  // namespace

BOOLEAN H_NVRAM_bIsHeaderKey(FOURCHARID id) {
  if (id == NVR_EMPTY_HEADER) return FALSE;
  for (const FOURCHARID h : g_afcidUnitHeader) {
    if (h == id) return TRUE;
  }
  return FALSE;
}

U32 H_NVRAM_u32SlotOfKey(FOURCHARID id) {
  for (U32 i = 0; i < 3; ++i) {
    if (id == special_fcids[i]) return NVR_S_SLOTS + i;
  }
  if (H_DATABASE_cFirstChar(id) != 'S') return NVR_NO_SLOT;
  return u32Digit(id >> 8) * 1296 + u32Digit(id >> 16) * 36 + u32Digit(id >> 24);
}

FOURCHARID H_NVRAM_fcidKeyOfSlot(U32 u32Slot) {
  if (u32Slot >= NVR_SLOTS) return 0xFFFFFFFFu;
  if (u32Slot >= NVR_S_SLOTS) return special_fcids[u32Slot - NVR_S_SLOTS];
  const char ac[5] = {'S', cDigit(u32Slot / 1296), cDigit((u32Slot / 36) % 36), cDigit(u32Slot % 36), '\0'};
  return H_DATABASE_fcidFromText(ac);
}

const char* H_NVRAM_pcFilePath(U32 u32File) { return u32File < nfCOUNT ? pcPath(u32File) : ""; }

NVR_STATE H_NVRAM_eInit() {
  vMakeDirectory(L_UTILS_cpGetPathnamePtr());
  vMakeDirectory(TEMP_DIRECTORY);
  struct stat st;
  if (stat(L_UTILS_cpGetPathnamePtr(), &st) != 0 || !S_ISDIR(st.st_mode)) return STATE_HARDWARE_FAILURE;
  return vLoad() ? STATE_ACTIVE : STATE_VIRGIN;
}

BOOLEAN H_NVRAM_bStageFCID(const NVR_ENTRY* pEntry) {
  vEnsureLoaded();
  const U32 u32Slot = H_NVRAM_u32SlotOfKey(pEntry->id);
  // A slot holds 32 bits: a pointer is never stored.
  if (u32Slot == NVR_NO_SLOT || pEntry->data.RawData > 0xFFFFFFFFu) return FALSE;
  return bStage(u32Slot, pEntry->data.u32Val) ? TRUE : FALSE;
}

BOOLEAN H_NVRAM_bCommit() {
  vEnsureLoaded();
  if (!s_bPending) return TRUE;
  U8* pu8 = s_au8Image;
  for (U32 s = 0; s < s_u32EntrySlots; ++s, pu8 += 4) vPutLe32(pu8, s_au32Entries[s]);
  for (U32 w = 0; w < NVR_STATBIT_WORDS; ++w, pu8 += 4) vPutLe32(pu8, fcid_statbits[w]);
  vPutLe32(pu8, TRAILER_MARK);
  pu8 += 4;
  vPutLe32(pu8, u32ImageCrc(s_au8Image, static_cast<U32>(pu8 - s_au8Image) / 4));
  pu8 += 4;
  if (!bWriteFileAtomic(pcPath(nfFCID_ENTRIES), s_au8Image, static_cast<U32>(pu8 - s_au8Image))) return FALSE;
  for (U32 w = 0; w < NVR_STATBIT_WORDS; ++w) vPutLe32(&s_au8Image[4 * w], fcid_statbits[w]);
  if (!bWriteFileAtomic(pcPath(nfFCID_STATBIT), s_au8Image, STATBIT_BYTES)) return FALSE;
  s_bPending = false;
  return TRUE;
}

BOOLEAN H_NVRAM_bPending() { return s_bPending ? TRUE : FALSE; }

BOOLEAN H_NVRAM_bWriteFCID(const NVR_ENTRY* pEntry) {
  if (!H_NVRAM_bStageFCID(pEntry)) return FALSE;
  return H_NVRAM_bCommit();
}

void H_NVRAM_vFlashWriteBack() { (void)H_NVRAM_bCommit(); }

BOOLEAN H_NVRAM_bGetItemByID(NVR_ENTRY* pEntry) {
  vEnsureLoaded();
  const U32 u32Slot = H_NVRAM_u32SlotOfKey(pEntry->id);
  if (u32Slot == NVR_NO_SLOT || !bBit(u32Slot)) {
    vFail(pEntry);
    return FALSE;
  }
  pEntry->data = DB_DATA_TYPE{};
  pEntry->data.u32Val = s_au32Entries[u32Slot];
  return TRUE;
}

BOOLEAN H_NVRAM_bReadUnitHeaderEntry(U32 u32Index, NVR_ENTRY* pEntry) {
  if (u32Index >= NVR_HEADER_ENTRIES) return FALSE;
  if (g_afcidUnitHeader[u32Index] == NVR_EMPTY_HEADER) {
    vFail(pEntry);
    return FALSE;
  }
  pEntry->id = g_afcidUnitHeader[u32Index];
  const BOOLEAN bStored = H_NVRAM_bGetItemByID(pEntry);
  pEntry->id = g_afcidUnitHeader[u32Index];
  return bStored;
}

BOOLEAN H_NVRAM_bReadSEntry(U32 u32Index, NVR_ENTRY* pEntry) {
  if (u32Index == 0) s_u32WalkS = 0;
  return bWalk(&s_u32WalkS, NVR_S_SLOTS, pEntry);
}

BOOLEAN H_NVRAM_bReadFEntry(U32 u32Index, NVR_ENTRY* pEntry) {
  if (u32Index == 0) s_u32WalkF = NVR_S_SLOTS;
  return bWalk(&s_u32WalkF, NVR_SLOTS, pEntry);
}

void H_NVRAM_vVersionChangeFindAndSave(FOURCHARID id) {
  NVR_ENTRY e{id, {}};
  if (H_NVRAM_bGetItemByID(&e)) (void)H_DATABASE_bUpdateValue(id, e.data, P_NORMAL);
}

BOOLEAN H_NVRAM_bScratchNVR(U32 u32Code1, U32 u32Code2) {
  if (u32Code1 != NVR_SCRATCH_CODE1 || u32Code2 != NVR_SCRATCH_CODE2) return FALSE;
  for (U32 f = 0; f < nfCOUNT; ++f) (void)unlink(pcPath(f));
  memset(s_au32Entries, 0, sizeof(s_au32Entries));
  memset(fcid_statbits, 0, sizeof(fcid_statbits));
  s_u32EntrySlots = 0;
  s_bPending = false;
  s_bLoaded = true;
  vMakeDirectory(L_UTILS_cpGetPathnamePtr());
  vMakeDirectory(TEMP_DIRECTORY);
  return TRUE;
}

void H_NVRAM_vSetAsideFiles() {
  for (U32 f = 0; f < nfCOUNT; ++f) {
    char ac[sizeof(t_acPaths[0]) + 8];
    snprintf(ac, sizeof(ac), "%.500s.bad", pcPath(f));
    if (rename(pcPath(f), ac) == 0) log_me("settings file %s set aside as %s", pcPath(f), ac);
  }
}

BOOLEAN H_NVRAM_bReadBlock(U32 u32File, U8* pu8Data, U32 u32Size) {
  if (u32File >= nfCOUNT || u32Size > sizeof(s_au8Image)) return FALSE;
  const long l = lReadFile(pcPath(u32File), pu8Data, u32Size);
  return (l >= 0 && static_cast<U32>(l) == u32Size) ? TRUE : FALSE;
}

BOOLEAN H_NVRAM_bWriteBlock(U32 u32File, const U8* pu8Data, U32 u32Size) {
  if (u32File >= nfCOUNT) return FALSE;
  if (u32File == nfFCID_ENTRIES || u32File == nfFCID_STATBIT) {
    // The block goes into the image and the pair is written as one.
    vEnsureLoaded();
    const bool bEntries = u32File == nfFCID_ENTRIES;
    const U32 u32Words = bEntries ? NVR_SLOTS : NVR_STATBIT_WORDS;
    if (u32Size > 4 * u32Words) return FALSE;
    U32* pu32 = bEntries ? s_au32Entries : fcid_statbits;
    for (U32 i = 0; i < u32Size; ++i) {
      const U32 u32Shift = 8 * (i % 4);
      pu32[i / 4] = (pu32[i / 4] & ~(0xFFu << u32Shift)) | (static_cast<U32>(pu8Data[i]) << u32Shift);
    }
    if (bEntries && (u32Size + 3) / 4 > s_u32EntrySlots) s_u32EntrySlots = (u32Size + 3) / 4;
    fcid_statbits[NVR_STATBIT_WORDS - 1] &= 0x7u;
    s_bPending = true;
    return H_NVRAM_bCommit();
  }
  if (u32Size > sizeof(s_au8Image)) return FALSE;
  // Keeps what lies beyond the block: the block replaces only the file's start.
  static U8 s_au8File[sizeof(s_au8Image)];
  long l = lReadFile(pcPath(u32File), s_au8File, sizeof(s_au8File));
  if (l < 0) l = 0;
  memcpy(s_au8File, pu8Data, u32Size);
  const U32 u32Length = static_cast<U32>(l) > u32Size ? static_cast<U32>(l) : u32Size;
  return bWriteFileAtomic(pcPath(u32File), s_au8File, u32Length) ? TRUE : FALSE;
}

void H_NVRAM_vFailReplacementForTest(U32 u32Nth) { s_u32FailReplacementIn = u32Nth; }

BOOLEAN H_NVRAM_bReadSonarData(SONAR_DATA_BLOCK* pBlock) {
  U8 au8[SONAR_DATA_BYTES];
  if (!H_NVRAM_bReadBlock(nfSONAR_DATA, au8, sizeof(au8))) return FALSE;
  for (U32 i = 0; i < 254; ++i) pBlock->au16Data[i] = static_cast<U16>(au8[2 * i] | (au8[2 * i + 1] << 8));
  return TRUE;
}

BOOLEAN H_NVRAM_bWriteSonarData(const SONAR_DATA_BLOCK* pBlock) {
  U8 au8[SONAR_DATA_BYTES];
  for (U32 i = 0; i < 254; ++i) {
    au8[2 * i] = static_cast<U8>(pBlock->au16Data[i]);
    au8[2 * i + 1] = static_cast<U8>(pBlock->au16Data[i] >> 8);
  }
  return H_NVRAM_bWriteBlock(nfSONAR_DATA, au8, sizeof(au8));
}

BOOLEAN H_NVRAM_bReadPersonalizationData(PERSONALIZATION_DATA_BLOCK* pBlock) {
  U8 au8[PERSONALIZATION_DATA_BYTES];
  if (!H_NVRAM_bReadBlock(nfPERSONAL_DATA, au8, sizeof(au8))) return FALSE;
  for (U32 i = 0; i < 126; ++i) pBlock->au16Data[i] = static_cast<U16>(au8[2 * i] | (au8[2 * i + 1] << 8));
  return TRUE;
}

BOOLEAN H_NVRAM_bWritePersonalizationData(const PERSONALIZATION_DATA_BLOCK* pBlock) {
  U8 au8[PERSONALIZATION_DATA_BYTES];
  for (U32 i = 0; i < 126; ++i) {
    au8[2 * i] = static_cast<U8>(pBlock->au16Data[i]);
    au8[2 * i + 1] = static_cast<U8>(pBlock->au16Data[i] >> 8);
  }
  return H_NVRAM_bWriteBlock(nfPERSONAL_DATA, au8, sizeof(au8));
}
