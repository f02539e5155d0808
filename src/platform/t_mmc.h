// Card task: owns the two SD card slots once the unit runs. It mounts cards
// as they come, sorts each into writable, write-protected or chart card,
// publishes CSD0/CSD1, runs the steps for a new card, serves the card
// requests of other tasks (snapshots, thumbnails, deletions, navigation
// export, pictures) and offers every card writer the choice of the card to
// write to. The functions below may be called from any task unless said
// otherwise; the card flags change only under the module's lock.
#pragma once

#include <cstddef>

#include "platform/dd_sd.h"
#include "platform/t_mmc_thumbnail.h"
#include "platform/u_file.h"
#include "runtime/l_mbox.h"
#include "runtime/l_types.h"
#include "ui/g_types.h"

constexpr U32 T_MMC_NUM_SLOTS = 2;

// What the card task knows of a slot, one byte, bits from the lowest.
struct CARD_FLAGS {
  U8 bWriteEnabled : 1;    // the card may be written
  U8 bHardwareWP : 1;      // mounted read-only
  U8 bVuvedadisWP : 1;     // write-protected because it is a chart card
  U8 bQuestionAsked : 1;   // the chart-card refusal was shown for this card
  U8 bCardPresent : 1;     // a card is mounted in the slot
  U8 bCardVuvedadis : 1;   // the card holds a "VUVEDADI" folder
  U8 bWriteCandidate : 1;  // working flag of the device choice
  U8 bUnused : 1;
};
static_assert(sizeof(CARD_FLAGS) == 1);

struct VOL_INFO {
  U32 u32BytesPerBlock;
  U32 u32TotalKB;
  U32 u32FreeKB;
};

// Mailbox messages of the card task (mailbox 29, key TMMC). The card task
// releases each one, acknowledging it when the sender waits.
struct MSG_GET_SCREEN_DUMP {  // CMD_ID_SCREEN_DUMP: the frozen screen
  GENERIC_MESSAGE header;
  BITMAP* pBitmap;
};
// CMD_ID_LOAD_BMP. A semaphore in its header is signalled once the picture is
// drawn; the card task frees the message either way.
struct MSG_LOAD_BITMAP {
  GENERIC_MESSAGE header;
  BITMAP* pBitmap;
  char* pFileName;  // a pool string
  U32 u32RequestID;
  U32* pu32LatestRequestID;
};
struct MSG_DELETE_IMAGE {  // CMD_ID_DELETE_IMAGE: path + name, "all images" or "all recordings"
  GENERIC_MESSAGE header;
  char FileName[T_MMC_THUMBNAIL_NAME_SIZE];
};
struct MSG_LOAD_THUMBNAIL {  // CMD_ID_LOAD_THUMBNAIL and CMD_ID_LOAD_RECORDING
  GENERIC_MESSAGE header;
  char* pFilename;  // a pool string, freed by the card task
  THUMBNAIL_HEADER_TYPE* pThumbnailDestination;
};
struct MSG_LOAD_XMWEATHER_IMAGE {  // CMD_ID_LOAD_XMWEATHER_IMAGE
  GENERIC_MESSAGE header;
  BITMAP** ppBitmap;
};
struct MSG_LOAD_FENWATER_IMAGE {  // CMD_ID_LOAD_FENWATER_IMAGE
  GENERIC_MESSAGE header;
  BITMAP* pBitmap;
};
struct MSG_EXPORT_NAV_DATA {  // CMD_ID_EXPORT_NAV_DATA and CMD_ID_EXPORT_SELECTED_NAV_DATA
  GENERIC_MESSAGE header;
};
struct MSG_PIVORA_SCREENSHOT {  // CMD_ID_PIVORA_SCREENSHOT
  GENERIC_MESSAGE header;
  U32 u32Length;
  U8* pData;  // a pool block, freed by the card task
};

// Task entry (task 28); never returns.
void T_MMC_vMain();

// Device choice for a writer: the path of the first listed folder found on a
// writable card (slot 0 first), else of the first folder made on one; with a
// zero-terminated size list, only cards with room for those bytes count. A
// chart card not yet refused gets the refusal message once. A pool string the
// caller frees with H_MEMORY_vFree, or null.
[[nodiscard]] char* T_MMC_pcDeviceMakeDirectory(const char* const* ppcFolders, const U32* pu32Sizes);
// FALSE for any slot but 0 and 1.
[[nodiscard]] BOOLEAN T_MMC_bIsCardWriteable(S32 s32Slot);
[[nodiscard]] BOOLEAN T_MMC_bIsCardPresent(S32 s32Slot);
[[nodiscard]] CARD_PRESENT T_MMC_eReadMMCCardType(S32 s32Slot);
[[nodiscard]] int T_MMC_vFindMMCSlot(int nDeviceIndex);
// Block size, total and free KB of the card in the slot; all 0 and FALSE when
// the slot is not 0 or 1 or the query fails, FALSE for a block size of 0.
[[nodiscard]] BOOLEAN T_MMC_bGetVolumeInfoFromDeviceIndex(S32 s32Slot, VOL_INFO* pInfo);
// TRUE when the slot's card has 1 block more free than the sizes need, each
// rounded up to whole blocks.
[[nodiscard]] BOOLEAN T_MMC_bDeviceSpaceCheck(S32 s32Slot, const U32* pu32Sizes);
// The slot whose mount folder holds the path, or -1.
[[nodiscard]] S32 T_MMC_s32SlotOfPath(const char* pcPath);
// A copy of the slot's flags (all clear for another slot).
[[nodiscard]] CARD_FLAGS T_MMC_sCardFlags(S32 s32Slot);
// Count of blocks of a block size in KB, in 64 bits, capped at 0xFFFFFFFF.
[[nodiscard]] U32 T_MMC_u32BlocksToKB(U64 u64Blocks, U64 u64BlockSize);

// TRUE once the first card check after the task's start has run.
[[nodiscard]] BOOLEAN T_MMC_bCardsChecked();
// Card checks begun since the process started (diagnostics and tests).
[[nodiscard]] U32 T_MMC_u32CardChecksBegun();

// The task's loop pieces, run in the card task; tests drive them directly.
void T_MMC_vInit();
// Handles one message and releases it.
void T_MMC_vHandleMessage(GENERIC_MESSAGE* pMsg);
// The card check of both slots.
void T_MMC_vHandleTimer();

// Pieces the software update check shares with the task: the pause of the
// card check, the shutdown of the card work (timer, card checks, both slots
// unmounted), the system state saved at the last card check, and the release
// of a message the task does not serve now (with any pool block it carries).
void T_MMC_vSleep(U32 u32Millis);
void T_MMC_vShutdownCards();
[[nodiscard]] S32 T_MMC_s32SavedSystemState();
void T_MMC_vDropMessage(GENERIC_MESSAGE* pMsg);

// Test hook: the pause operation of the card check (the 1 s before an
// unmount and before the import step); null: the kernel clock's sleep.
void T_MMC_vSetSleep(void (*pfSleep)(U32 u32Millis));
