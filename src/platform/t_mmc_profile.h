// The profile file: on every inserted card that is not a chart card the card
// task writes "profile.txt", which describes the unit (software version,
// twelve identification settings, four lines of owner text), and reads it
// back, taking over the owner text from a card prepared for this unit. The
// owner text itself lives in personal.dat, reached through the settings-file
// task. Runs in the card task; the module copy of the unit's profile is the
// card task's own.
#pragma once

#include <cstddef>

#include "runtime/h_nvram.h"
#include "runtime/l_types.h"
#include "runtime/version.h"

constexpr U32 T_MMC_PROFILE_IDS = 12;
constexpr U32 T_MMC_OWNER_LINES = 4;
// A line of owner text: at most 20 characters and its terminator.
constexpr U32 T_MMC_OWNER_LINE_CHARS = 20;
constexpr U32 T_MMC_OWNER_LINE_SIZE = T_MMC_OWNER_LINE_CHARS + 1;
// profile.txt is written from one 512-byte buffer; a longer file is not read.
constexpr size_t T_MMC_PROFILE_FILE_SIZE = 512;
// The format version of the unit's own profile, times 1000.
constexpr int T_MMC_PROFILE_FORMAT = 1000;
// The byte between two lines of owner text in personal.dat.
constexpr char T_MMC_OWNER_SEPARATOR = '\x03';

typedef char OWNER_TEXT[T_MMC_OWNER_LINES][T_MMC_OWNER_LINE_SIZE];

struct MMC_PROFILE_DATA {
  int numVerNumX1000;  // format version x 1000
  VERSION_INFO sVersionInfo;
  U32 u32IdVals[T_MMC_PROFILE_IDS];  // in the order of T_MMC_fcidProfileId
  OWNER_TEXT PersonalizationData;
};

// The identification keys of a profile, index 0..11: SEDB, SEDU, SEIB, SEIU,
// SENB, SENU, SETB, SMDL, SIMT, WVER, RVER, TVER.
[[nodiscard]] U32 T_MMC_fcidProfileId(U32 u32Index);

// The unit's profile: format 1000, the running version, the first nine
// identification settings (all ones when missing), 3 for the last three, and
// the owner text from personal.dat (empty when the settings-file task cannot
// give it). Also keeps that owner text as the module copy.
[[nodiscard]] BOOLEAN T_MMC_bFillProfileStruct(MMC_PROFILE_DATA* pProfile);
// TRUE when all four lines equal the module copy over 20 characters.
[[nodiscard]] BOOLEAN T_MMC_bComparePersonalizationData(const OWNER_TEXT lines);
// Gives the lines to the settings-file task (personal.dat) and makes them the
// module copy.
void T_MMC_vUpdatePersonalizationData(const OWNER_TEXT lines);
// Writes profile.txt of the module's profile (the last one filled) to the
// card's top folder with one write. TRUE when the whole file was written.
[[nodiscard]] BOOLEAN T_MMC_bWriteProfileFile(U32 u32Slot);

// The profile exchange of the card check for a card in the slot.
void T_MMC_vExchangeProfile(U32 u32Slot);

// The pieces, open to tests and the fuzz target.
// The 18 lines of a profile into the buffer (NUL-terminated); the length, or
// 0 when it does not fit.
[[nodiscard]] size_t T_MMC_nFormatProfile(const MMC_PROFILE_DATA* pProfile, char* pcOut, size_t nOut);
// Parses the text of a profile file (nBytes, no terminator needed). TRUE when
// it is complete; the profile then holds what it says.
[[nodiscard]] BOOLEAN T_MMC_bParseProfile(const char* pcText, size_t nBytes, MMC_PROFILE_DATA* pProfile);
// Owner text to and from the personal.dat block: the four lines joined by
// byte 3, NUL-terminated. Lines are cut to 20 characters and end at a byte 3.
void T_MMC_vOwnerTextToBlock(const OWNER_TEXT lines, PERSONALIZATION_DATA_BLOCK* pBlock);
void T_MMC_vOwnerTextFromBlock(const PERSONALIZATION_DATA_BLOCK* pBlock, OWNER_TEXT lines);
