// Settings files: the persistent store behind the settings database. Four
// files in the base directory: "nvr_entries.dat" (one 4-byte little-endian
// value per key slot), "nvr_statbit.dat" (the bitmap of slots that hold a
// value), and the two opaque blocks "sonar.dat" and "personal.dat". Only the
// settings-file task uses it; the module has no lock of its own.
#pragma once

#include "h_database.h"
#include "l_types.h"

enum NVRAM_FILENAMES_ED : U32 {
  nfSONAR_DATA = 0,
  nfPERSONAL_DATA = 1,
  nfFCID_STATBIT = 2,
  nfFCID_ENTRIES = 3,
  nfCOUNT = 4
};

enum NVR_STATE : S32 {
  STATE_ACTIVE = 1,
  STATE_HARDWARE_FAILURE = 2,
  STATE_VIRGIN = 3
};

struct NVR_ENTRY {
  FOURCHARID id;
  DB_DATA_TYPE data;
};

struct SONAR_DATA_BLOCK {
  U16 au16Data[254];
};
struct PERSONALIZATION_DATA_BLOCK {
  U16 au16Data[126];
};
constexpr U32 SONAR_DATA_BYTES = 508;
constexpr U32 PERSONALIZATION_DATA_BYTES = 252;
static_assert(sizeof(SONAR_DATA_BLOCK) == SONAR_DATA_BYTES);
static_assert(sizeof(PERSONALIZATION_DATA_BLOCK) == PERSONALIZATION_DATA_BYTES);

// Slots: 0..46,655 the S keys, then NVER, CREV and FFST.
constexpr U32 NVR_S_SLOTS = 46656;
constexpr U32 NVR_SLOT_NVER = 46656;
constexpr U32 NVR_SLOT_CREV = 46657;
constexpr U32 NVR_SLOT_FFST = 46658;
constexpr U32 NVR_SLOTS = 46659;
constexpr U32 NVR_STATBIT_WORDS = 1459;
constexpr U32 NVR_NO_SLOT = 0xFFFFFFFFu;

// The unit header: keys written as soon as they change; empty entries hold
// NVR_EMPTY_HEADER.
constexpr U32 NVR_HEADER_ENTRIES = 20;
constexpr FOURCHARID NVR_EMPTY_HEADER = 0xFFFFFFF0u;
extern const FOURCHARID g_afcidUnitHeader[NVR_HEADER_ENTRIES];
[[nodiscard]] BOOLEAN H_NVRAM_bIsHeaderKey(FOURCHARID id);

// Interlock codes of H_NVRAM_bScratchNVR.
constexpr U32 NVR_SCRATCH_CODE1 = 0x17839639u;
constexpr U32 NVR_SCRATCH_CODE2 = 0x12965353u;

// Key <-> slot. NVR_NO_SLOT for a key that is not stored; 0xFFFFFFFF for a
// slot beyond the last.
[[nodiscard]] U32 H_NVRAM_u32SlotOfKey(FOURCHARID id);
[[nodiscard]] FOURCHARID H_NVRAM_fcidKeyOfSlot(U32 u32Slot);

// Creates the base and temporary directories and reads the store.
[[nodiscard]] NVR_STATE H_NVRAM_eInit();
// Writes the value into its slot and puts both settings files on disk at
// once. FALSE when the key cannot be stored or the files were not written
// (the change stays pending and the next flush tries again).
[[nodiscard]] BOOLEAN H_NVRAM_bWriteFCID(const NVR_ENTRY* pEntry);
// The same without writing the files: a save pass stages every change and
// writes once with H_NVRAM_bCommit.
[[nodiscard]] BOOLEAN H_NVRAM_bStageFCID(const NVR_ENTRY* pEntry);
// Writes the settings files when changes are pending; TRUE when nothing is
// left pending.
[[nodiscard]] BOOLEAN H_NVRAM_bCommit();
// TRUE while changes are staged but not yet on disk.
[[nodiscard]] BOOLEAN H_NVRAM_bPending();
void H_NVRAM_vFlashWriteBack();

[[nodiscard]] BOOLEAN H_NVRAM_bGetItemByID(NVR_ENTRY* pEntry);
[[nodiscard]] BOOLEAN H_NVRAM_bReadUnitHeaderEntry(U32 u32Index, NVR_ENTRY* pEntry);
// Walks of the stored S slots and special slots; index 0 starts a new walk.
[[nodiscard]] BOOLEAN H_NVRAM_bReadSEntry(U32 u32Index, NVR_ENTRY* pEntry);
[[nodiscard]] BOOLEAN H_NVRAM_bReadFEntry(U32 u32Index, NVR_ENTRY* pEntry);
void H_NVRAM_vVersionChangeFindAndSave(FOURCHARID id);
[[nodiscard]] BOOLEAN H_NVRAM_bScratchNVR(U32 u32Code1, U32 u32Code2);
// Moves the four files aside under the ending ".bad": damaged files are kept
// for inspection when the store has to start again.
void H_NVRAM_vSetAsideFiles();

[[nodiscard]] BOOLEAN H_NVRAM_bReadSonarData(SONAR_DATA_BLOCK* pBlock);
[[nodiscard]] BOOLEAN H_NVRAM_bWriteSonarData(const SONAR_DATA_BLOCK* pBlock);
[[nodiscard]] BOOLEAN H_NVRAM_bReadPersonalizationData(PERSONALIZATION_DATA_BLOCK* pBlock);
[[nodiscard]] BOOLEAN H_NVRAM_bWritePersonalizationData(const PERSONALIZATION_DATA_BLOCK* pBlock);
[[nodiscard]] BOOLEAN H_NVRAM_bReadBlock(U32 u32File, U8* pu8Data, U32 u32Size);
[[nodiscard]] BOOLEAN H_NVRAM_bWriteBlock(U32 u32File, const U8* pu8Data, U32 u32Size);

// Tests only: the u32Nth file replacement from now on fails just before its
// rename, as a stop between writing and renaming would leave it (0: none).
void H_NVRAM_vFailReplacementForTest(U32 u32Nth);

// Path of one of the four files (for tests and diagnostics).
[[nodiscard]] const char* H_NVRAM_pcFilePath(U32 u32File);
