// File layer and read buffer. The open-file table maps a file's key to its
// remembered position and length and to the stream now open on it; reads and
// seeks find their entry by the stream, so several buffered files may be open
// at once without one reading through another's position. When an entry is
// dropped while its stream is still open, the stream is moved to the
// remembered position first, so its later plain reads go on where the
// buffered ones stopped.
#include "lakechart/cl_fs.h"
#include "lakechart/fnw_testreset.h"

#include <algorithm>
#include <iterator>
#include <cctype>
#include <cstring>

#include "lakechart/cl_byteswap.h"
#include "lakechart/cl_malloc.h"
#include "platform/u_file.h"
#include "runtime/l_clock.h"
#include "runtime/l_fs.h"
#include "runtime/l_testreset.h"

namespace {

struct READ_RECORD {
  S32 s32File;    // table entry, -1 invalid
  S32 s32Offset;  // file offset of the read
  S32 s32Length;  // bytes asked for
  S32 s32Read;    // bytes the read gave
  S32 s32Where;   // position in the data block
};

struct OPEN_FILE {
  char acKey[CL_FILE_KEY_SIZE];
  S32 s32Pos;  // remembered position; -1 after a failed open
  S32 s32Length;
  FILE* pStream;  // open stream of this file, null when closed
};

S32 s_s32ReadBufSize = CL_READBUF_DEFAULT;  // READBUF
bool s_bArmed = true;                        // allocate at the next buffered open
READ_RECORD* s_pIndex = nullptr;
U8* s_pu8Data = nullptr;
S32 s_s32Records = 0;
S32 s_s32Used = 0;  // bytes of the data block in use
OPEN_FILE s_aFiles[CL_OPEN_FILES];
S32 s_s32Files = 0;
S32 s_s32Current = -1;
S32 s_s32OpenStreams = 0;
S64 s_s64Asked = 0;     // bytes asked for through BufferedRead
S64 s_s64Repeated = 0;  // of them, served from memory
bool s_bTiming = false;
CL_READ_STATS s_Stats;

bool bBuffering() { return s_s32ReadBufSize > 0 && s_pIndex != nullptr && s_pu8Data != nullptr; }

S32 s32Elapsed(U32 u32Start) { return s_bTiming ? static_cast<S32>(GetClockTicks() - u32Start) : 0; }

// Puts a dropped entry's open stream where its buffered reads had got to.
void vDetach(OPEN_FILE* pEntry) {
  if (pEntry->pStream != nullptr && pEntry->s32Pos >= 0) (void)fseek(pEntry->pStream, pEntry->s32Pos, SEEK_SET);
  pEntry->pStream = nullptr;
}

void vEmptyBuffer() {
  s_s32Records = 0;
  s_s32Used = 0;
}

// Keeps only table entry s32Keep (moved to entry 0), or none.
void vKeepOnly(S32 s32Keep) {
  OPEN_FILE sKept{};
  const bool bKeep = s32Keep >= 0 && s32Keep < s_s32Files;
  if (bKeep) sKept = s_aFiles[s32Keep];
  for (S32 i = 0; i < s_s32Files; ++i) {
    if (!bKeep || i != s32Keep) vDetach(&s_aFiles[i]);
  }
  s_s32Files = 0;
  s_s32Current = -1;
  if (bKeep) {
    s_aFiles[0] = sKept;
    s_s32Files = 1;
    s_s32Current = 0;
  }
}

void vFreeBlocks() {
  if (s_pIndex != nullptr) cl_free(s_pIndex);
  if (s_pu8Data != nullptr) cl_free(s_pu8Data);
  s_pIndex = nullptr;
  s_pu8Data = nullptr;
  vEmptyBuffer();
}

void vAllocate() {
  s_bArmed = false;
  if (s_s32ReadBufSize <= 0) return;
  s_pIndex = static_cast<READ_RECORD*>(cl_malloc(static_cast<S32>(sizeof(READ_RECORD)) * CL_READ_RECORDS));
  s_pu8Data = s_pIndex != nullptr ? static_cast<U8*>(cl_malloc(s_s32ReadBufSize)) : nullptr;
  if (s_pu8Data == nullptr) {
    vFreeBlocks();
    s_s32ReadBufSize = 0;
  }
  vEmptyBuffer();
}

// The key of a path: base name after the last '/' or '\', cut at its last
// '.', at most 9 characters, lower case.
void vKeyOf(const char* pcPath, char acKey[CL_FILE_KEY_SIZE]) {
  const char* pcBase = pcPath;
  for (const char* pc = pcPath; *pc != '\0'; ++pc) {
    if (*pc == '/' || *pc == '\\') pcBase = pc + 1;
  }
  size_t nLen = strlen(pcBase);
  if (const char* pcDot = strrchr(pcBase, '.')) nLen = static_cast<size_t>(pcDot - pcBase);
  nLen = std::min<size_t>(nLen, CL_FILE_KEY_SIZE - 1);
  for (size_t i = 0; i < nLen; ++i) acKey[i] = static_cast<char>(tolower(static_cast<unsigned char>(pcBase[i])));
  acKey[nLen] = '\0';
}

S32 s32PlainRead(void* pvBuffer, S32 s32Length, FILE* pFile) {
  if (s32Length <= 0 || pFile == nullptr) return 0;
  const size_t n = fread(pvBuffer, 1, static_cast<size_t>(s32Length), pFile);
  s_Stats.s64BytesRead += static_cast<S64>(n);
  return static_cast<S32>(n);
}

// A read at the entry's remembered position straight from the file.
S32 s32DirectRead(OPEN_FILE* pEntry, S32 s32Length, void* pvBuffer) {
  if (fseek(pEntry->pStream, pEntry->s32Pos, SEEK_SET) != 0) return 0;
  const S32 n = s32PlainRead(pvBuffer, s32Length, pEntry->pStream);
  if (n > 0) pEntry->s32Pos += n;
  return n;
}

}  // namespace

U32 GetClockTicks() { return s_bTiming ? H_TICK_u32ReadFreeRunningTimerInMilliSeconds() : 0; }
void SetReadTiming(CL_BOOL bOn) { s_bTiming = bOn != FALSE; }
CL_BOOL GetReadTiming() { return s_bTiming ? TRUE : FALSE; }
void ClearReadStats() {
  const S32 s32Calls = s_Stats.s32ImageCalls, s32Aborts = s_Stats.s32AbortedImages;
  s_Stats = CL_READ_STATS{};
  s_Stats.s32ImageCalls = s32Calls;
  s_Stats.s32AbortedImages = s32Aborts;
  std::fill(std::begin(s_Stats.as32FileOrder), std::end(s_Stats.as32FileOrder), -1);
}
CL_READ_STATS* GetReadStats() { return &s_Stats; }

void FnwSetReadBufferSize(S32 s32Bytes) {
  s32Bytes = std::max<S32>(s32Bytes, 0);
  if (s32Bytes == s_s32ReadBufSize) return;
  // A buffer of the old size is given back; the next buffered open takes one
  // of the new size.
  if (s_pIndex != nullptr || s_pu8Data != nullptr) {
    ClearReadBuffer(TRUE, -1);
    s_bArmed = true;
  }
  s_s32ReadBufSize = s32Bytes;
}
S32 FnwGetReadBufferSize() { return s_s32ReadBufSize; }
S32 FnwReadBufferRecords() { return s_s32Records; }

S32 FnwReadBufferFileOf(const FILE* pFile) {
  if (pFile == nullptr) return -1;
  for (S32 i = 0; i < s_s32Files; ++i) {
    if (s_aFiles[i].pStream == pFile) return i;
  }
  return -1;
}

FILE* db_fopen(const char* pcPath, const char* pcMode) {
  const U32 u32Start = GetClockTicks();
  // Chart files come from cards: only plain files, never through a link.
  FILE* pFile = pcPath != nullptr ? U_FILE_pOpen(pcPath, pcMode) : nullptr;
  const S32 s32Time = s32Elapsed(u32Start);
  s_Stats.s32LongestOpen = std::max(s_Stats.s32LongestOpen, s32Time);
  if (pFile != nullptr) {
    ++s_Stats.s32Opens;
    ++s_s32OpenStreams;
  }
  return pFile;
}

FILE* db_fopen2(const char* pcPath, const char* pcMode) {
  if (s_bArmed) vAllocate();
  if (!bBuffering() || pcPath == nullptr) return db_fopen(pcPath, pcMode);
  char acKey[CL_FILE_KEY_SIZE];
  vKeyOf(pcPath, acKey);
  S32 s32File = -1;
  for (S32 i = 0; i < s_s32Files; ++i) {
    if (strcmp(s_aFiles[i].acKey, acKey) == 0) s32File = i;
  }
  if (s32File < 0) {
    if (s_s32Files == CL_OPEN_FILES) {
      vEmptyBuffer();
      vKeepOnly(-1);
    }
    s32File = s_s32Files++;
    OPEN_FILE& e = s_aFiles[s32File];
    e = OPEN_FILE{};
    memcpy(e.acKey, acKey, sizeof acKey);
    for (S32 i = 0; i < s_s32Records; ++i) {
      if (s_pIndex[i].s32File == s32File) s_pIndex[i].s32File = -1;
    }
  }
  OPEN_FILE& e = s_aFiles[s32File];
  vDetach(&e);  // a stream still open on the same file reads on by itself
  FILE* pFile = db_fopen(pcPath, pcMode);
  if (pFile == nullptr) {
    e.s32Pos = -1;
    s_s32Current = -1;
    return nullptr;
  }
  S32 s32Length = 0;
  if (fseek(pFile, 0, SEEK_END) == 0) {
    const long lEnd = ftell(pFile);
    s32Length = lEnd > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<S32>(std::max(lEnd, 0L));
  }
  rewind(pFile);
  e.s32Pos = 0;
  e.s32Length = s32Length;
  e.pStream = pFile;
  s_s32Current = s32File;
  return pFile;
}

void db_fclose(FILE* pFile) {
  if (pFile == nullptr) return;
  const S32 s32File = FnwReadBufferFileOf(pFile);
  if (s32File >= 0) s_aFiles[s32File].pStream = nullptr;
  s_s32Current = -1;
  if (s_s32OpenStreams > 0) --s_s32OpenStreams;
  (void)LS_fclose(pFile);
}

S32 BufferedRead(FILE* pFile, S32 s32File, S32 s32Length, void* pvBuffer) {
  if (s32File == -2) {
    const S32 s32Share = s_s64Asked > 0 ? static_cast<S32>(s_s64Repeated * 100 / s_s64Asked) : 0;
    s_s64Asked = 0;
    s_s64Repeated = 0;
    return s32Share;
  }
  if (s32Length <= 0) return 0;
  s_s64Asked += s32Length;
  s_Stats.s64BytesRequested += s32Length;
  if (!bBuffering() || s32File < 0 || s32File >= s_s32Files || s_aFiles[s32File].pStream != pFile) {
    return s32PlainRead(pvBuffer, s32Length, pFile);
  }
  OPEN_FILE* pEntry = &s_aFiles[s32File];
  if (pEntry->s32Pos < 0) return 0;
  for (S32 i = 0; i < s_s32Records; ++i) {
    const READ_RECORD& r = s_pIndex[i];
    if (r.s32File == s32File && r.s32Offset == pEntry->s32Pos && r.s32Length == s32Length) {
      memcpy(pvBuffer, s_pu8Data + r.s32Where, static_cast<size_t>(r.s32Read));
      s_s64Repeated += r.s32Read;
      pEntry->s32Pos += r.s32Read;
      return r.s32Read;
    }
  }
  // A read as long as the whole buffer is never kept in it.
  if (s32Length >= s_s32ReadBufSize) return s32DirectRead(pEntry, s32Length, pvBuffer);
  if (s_s32Records == CL_READ_RECORDS || static_cast<S64>(s_s32Used) + s32Length >= s_s32ReadBufSize) {
    vEmptyBuffer();
    vKeepOnly(s32File);
    s32File = 0;
    pEntry = &s_aFiles[0];
  }
  if (fseek(pFile, pEntry->s32Pos, SEEK_SET) != 0) return 0;
  const S32 n = s32PlainRead(s_pu8Data + s_s32Used, s32Length, pFile);
  if (n > 0) {
    s_pIndex[s_s32Records++] = READ_RECORD{s32File, pEntry->s32Pos, s32Length, n, s_s32Used};
    memcpy(pvBuffer, s_pu8Data + s_s32Used, static_cast<size_t>(n));
    s_s32Used += n;
    pEntry->s32Pos += n;
  }
  return n;
}

S32 db_fread(void* pvBuffer, S32 s32Site, S32 s32Length, FILE* pFile) {
  if (pvBuffer == nullptr || pFile == nullptr) return 0;
  const U32 u32Start = GetClockTicks();
  const S32 s32File = FnwReadBufferFileOf(pFile);
  S32 n = 0;
  if (s32File >= 0) {
    n = BufferedRead(pFile, s32File, s32Length, pvBuffer);
  } else {
    s_Stats.s64BytesRequested += std::max(s32Length, 0);
    n = s32PlainRead(pvBuffer, s32Length, pFile);
  }
  const S32 s32Time = s32Elapsed(u32Start);
  ++s_Stats.s32Reads;
  s_Stats.s32ReadTime += s32Time;
  if (s32Site >= 0 && s32Site < CL_READ_SITES) {
    ++s_Stats.as32SiteReads[s32Site];
    s_Stats.as32SiteTime[s32Site] += s32Time;
  }
  const S32 s32Now = FnwReadBufferFileOf(pFile);  // the entry may have moved to 0
  if (s32Now >= 0) {
    s_Stats.as32FileTime[s32Now] += s32Time;
    s_Stats.as64FileBytes[s32Now] += std::max(n, 0);
  }
  return n;
}

CL_BOOL db_fread2(void* pvBuffer, S32 s32Site, S32 s32Length, FILE* pFile, CL_BOOL bBuffered) {
  const S32 n = bBuffered ? db_fread(pvBuffer, s32Site, s32Length, pFile) : s32PlainRead(pvBuffer, s32Length, pFile);
  return n > 0 ? TRUE : FALSE;
}

S32 db_fseek(FILE* pFile, S32 s32Offset, S32 s32Whence) {
  if (pFile == nullptr) return -1;
  const S32 s32File = FnwReadBufferFileOf(pFile);
  if (s32File >= 0) {
    OPEN_FILE& e = s_aFiles[s32File];
    S64 s64Pos = e.s32Pos;
    if (s32Whence == SEEK_SET) {
      s64Pos = s32Offset;
    } else if (s32Whence == SEEK_CUR) {
      s64Pos += s32Offset;
    } else if (s32Whence == SEEK_END) {
      s64Pos = static_cast<S64>(e.s32Length) + s32Offset;
    }
    if (s64Pos < 0 || s64Pos > 0x7FFFFFFF) return -1;
    e.s32Pos = static_cast<S32>(s64Pos);
    return 0;
  }
  const U32 u32Start = GetClockTicks();
  const S32 s32Result = fseek(pFile, s32Offset, s32Whence);
  ++s_Stats.s32Seeks;
  s_Stats.s32LongestSeek = std::max(s_Stats.s32LongestSeek, s32Elapsed(u32Start));
  return s32Result;
}

S32 db_ftell(FILE* pFile) {
  if (pFile == nullptr) return -1;
  const S32 s32File = FnwReadBufferFileOf(pFile);
  if (s32File >= 0) return s_aFiles[s32File].s32Pos;
  const long l = ftell(pFile);
  return l > 0x7FFFFFFF ? 0x7FFFFFFF : static_cast<S32>(l);
}

S32 cl_freadS32(FILE* pFile) {
  U8 au8[4];
  return db_fread(au8, 1, 4, pFile) == 4 ? CL_s32Le(au8) : 0;
}

S16 cl_freadS16(FILE* pFile) {
  U8 au8[2];
  return db_fread(au8, 1, 2, pFile) == 2 ? CL_s16Le(au8) : static_cast<S16>(0);
}

double cl_freadF64(FILE* pFile) {
  U8 au8[8];
  return db_fread(au8, 1, 8, pFile) == 8 ? CL_f64Le(au8) : 0.0;
}

void ClearReadBuffer(CL_BOOL bFree, S32 s32File) {
  if (bFree) {
    vFreeBlocks();
    vKeepOnly(-1);
    return;
  }
  vEmptyBuffer();
  vKeepOnly(s32File);
}

void InitReadBuffer(CL_BOOL bRelease) {
  if (bRelease) {
    ClearReadBuffer(TRUE, -1);
    s_bArmed = true;
    return;
  }
  if (s_bArmed) vAllocate();
}

void SortFileTimes() {
  std::fill(std::begin(s_Stats.as32FileOrder), std::end(s_Stats.as32FileOrder), -1);
  auto bNotRanked = [](S32 s32File, S32 nRanked) {
    return std::find(s_Stats.as32FileOrder, s_Stats.as32FileOrder + nRanked, s32File) ==
           s_Stats.as32FileOrder + nRanked;
  };
  const S32 nRank = std::min<S32>(8, s_s32Files);
  for (S32 nRanked = 0; nRanked < nRank; ++nRanked) {
    S32 s32Best = -1;
    for (S32 i = 0; i < s_s32Files; ++i) {
      if (bNotRanked(i, nRanked) && (s32Best < 0 || s_Stats.as32FileTime[i] > s_Stats.as32FileTime[s32Best])) {
        s32Best = i;
      }
    }
    s_Stats.as32FileOrder[nRanked] = s32Best;
  }
}

S32 ClFileSize(FILE* pFile) {
  if (db_fseek(pFile, 0, SEEK_END) != 0) return -1;
  const S32 s32Size = db_ftell(pFile);
  return db_fseek(pFile, 0, SEEK_SET) == 0 ? s32Size : -1;
}

S32 ClLoadFile(const char* pcPath, S32 s32Site, S32 s32MaxBytes, U8** ppu8Block) {
  *ppu8Block = nullptr;
  FILE* pFile = pcPath != nullptr ? db_fopen(pcPath, "rb") : nullptr;
  if (pFile == nullptr) return CL_LOAD_NO_FILE;
  const S32 s32Size = ClFileSize(pFile);
  if (s32Size < 0) {
    db_fclose(pFile);
    return CL_LOAD_NO_FILE;
  }
  U8* pu8 = s32Size <= s32MaxBytes && s32Size < 0x7FFFFFF0 ? static_cast<U8*>(cl_malloc(s32Size + 1)) : nullptr;
  if (pu8 == nullptr) {
    db_fclose(pFile);
    return CL_LOAD_NO_MEMORY;
  }
  const S32 s32Read = s32Size > 0 ? db_fread(pu8, s32Site, s32Size, pFile) : 0;
  db_fclose(pFile);
  if (s32Read != s32Size) {
    cl_free(pu8);
    return CL_LOAD_SHORT;
  }
  pu8[s32Size] = 0;
  *ppu8Block = pu8;
  return s32Size;
}

void CL_FS_vTestReset() {
  s_pIndex = nullptr;
  s_pu8Data = nullptr;
  vEmptyBuffer();
  s_s32Files = 0;
  s_s32Current = -1;
  s_s32OpenStreams = 0;
  s_s32ReadBufSize = CL_READBUF_DEFAULT;
  s_bArmed = true;
  s_s64Asked = 0;
  s_s64Repeated = 0;
  s_bTiming = false;
  s_Stats = CL_READ_STATS{};
  ClearReadStats();
}
TEST_RESET(TEST_RESET_LAKECHART + 2, CL_FS_vTestReset);
