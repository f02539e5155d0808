// Card message layer. One lock guards the status, the file name, the
// registered flags and the start times; the layer's registration and removal
// are sent to the view task while it is held, so a removal after a time-out
// and a new registration from another thread reach the view task in the order
// their flags changed. The draw functions copy what they need under the lock
// and draw outside it. A message that times out is removed by the draw that
// notices it, which then asks for one more frame so that it leaves the screen.
#include "platform/t_mmc_message.h"

#include <atomic>
#include <cstdio>
#include <cstring>
#include <mutex>

#include "generated/g_semaphores.h"
#include "generated/keys/g_keys_platform.h"
#include "runtime/color.h"
#include "runtime/h_database.h"
#include "runtime/l_clock.h"
#include "runtime/l_sema.h"
#include "ui/g_fonts.h"
#include "ui/g_string.h"
#include "ui/u_dialog.h"

namespace {

constexpr U32 ENDFILL_COLUMNS = 818;
constexpr U32 COLOR_MESSAGE_FILL = 35;
constexpr U32 COLOR_MESSAGE_TEXT = 32;
constexpr U16 DIALOG_LINE_GAP = 2;
constexpr U16 TOO_BIG_DIALOG_WIDTH = 400;
constexpr U16 IMPORT_DIALOG_WIDTH = 426;
// The box leaves room for the readout column on the left.
constexpr S32 BOX_MARGIN = 20;
constexpr S32 BOX_PADDING = 10;
constexpr S32 BOX_SHIFT = 150;
constexpr S32 WIDE_BOX_X = 90;

constexpr const char* ALL_IMAGES = "all images";
constexpr const char* ALL_RECORDINGS = "all recordings";
constexpr const char* TOO_BIG_TEXT =
    "The sonar recording has reached maximum length and stopped. Start a new recording to continue.";
constexpr const char* IMPORT_TEXT =
    "Navigation data cannot be imported while navigating. Cancel navigation and re-insert MMC/SD card to "
    "import data.";

struct MESSAGE_STATE {
  SAVE_STATUS eSuccess = BUSY;
  char cFileName[T_MMC_MESSAGE_NAME_SIZE] = "";
  BOOLEAN bRegistered = FALSE;
  BOOLEAN bStartTaken = FALSE;
  U32 u32StartTime = 0;
  BOOLEAN bImportRegistered = FALSE;
  U32 u32ImportStart = 0;
};

std::mutex s_lock;
MESSAGE_STATE s_msg;
std::atomic<U32> s_numLineCnt{0};
std::atomic<U32 (*)()> s_pfMillis{nullptr};

U32 u32Now() {
  U32 (*pf)() = s_pfMillis.load();
  return pf != nullptr ? pf() : static_cast<U32>(L_CLOCK_qwGetTimeInMillis());
}

void vCopyName(char* pcDest, const char* pcSrc) {
  const size_t n = strnlen(pcSrc, T_MMC_MESSAGE_NAME_SIZE - 1);
  memcpy(pcDest, pcSrc, n);
  pcDest[n] = '\0';
}

void vRedraw() { (void)L_SEMA_Signal(SEMA_VIEW_UPDATE); }

// Statuses whose message stays until the operation moves on.
bool bStays(SAVE_STATUS e) { return e == BUSY || e == DELETING || e == BUSY_ENDFILL; }

// Layer requests; the caller holds s_lock. A registration that could not be
// sent (no view task yet) leaves the flag clear, so the next message retries.
BOOLEAN bRegisterLocked(DRAW_FUNCTION* pfnDraw) {
  return U_VIEW_bRegisterLayer(pfnDraw, MMC_MESSAGE_LAYER, USED_BY_ALL, 0, 0, TRUE, nullptr, nullptr, nullptr);
}
void vUnregisterLocked() { (void)U_VIEW_bUnRegisterLayer(MMC_MESSAGE_LAYER); }

void vShowLocked() {
  if (s_msg.bImportRegistered) {
    vUnregisterLocked();
    s_msg.bImportRegistered = FALSE;
  }
  if (!s_msg.bRegistered) s_msg.bRegistered = bRegisterLocked(T_MMC_vDrawMessage);
  s_msg.bStartTaken = FALSE;
}

U32 u32Ctcu() {
  U32 u = 0;
  BOOLEAN bValid = FALSE;
  return H_DATABASE_bFetchU32(KEY_CTCU, &u, &bValid) && bValid ? u : 0;
}

COLOR colour(U32 u32Entry) { return COLOR_colEntry(u32Entry); }

// The one-line message block, centred on its text, its bottom at a third of
// the height.
void vDrawBlock(BITMAP* pBitmap, const char* pcText, const FONT_DEF* pFont) {
  const S32 W = pBitmap->pixels_wide;
  const S32 tw = static_cast<S32>(G_STRING_u32GetWidth(pFont, pcText));
  S32 x = WIDE_BOX_X;
  S32 w = W - BOX_MARGIN;
  if (tw + BOX_PADDING <= W - BOX_MARGIN) {
    x = (W - tw + BOX_SHIFT) / 2;
    w = tw + BOX_PADDING;
  }
  POINT anchor{x, pBitmap->pixels_high / 3};
  U_DIALOG_vDrawMessageBlockOutlined(pBitmap, pcText, pFont, 0, JUSTIFICATION_CENTER, JUSTIFICATION_BOTTOM, &anchor,
                                     static_cast<U32>(w), colour(COLOR_MESSAGE_FILL), colour(COLOR_MESSAGE_TEXT),
                                     colour(COLOR_MESSAGE_TEXT));
}

}  // namespace

void T_MMC_vFormatMessage(SAVE_STATUS eStatus, const char* pcFileName, U32 u32Lines, U32 u32Ctcu, char* pcText,
                          size_t nText) {
  if (pcText == nullptr || nText == 0) return;
  const char* pcName = pcFileName != nullptr ? pcFileName : "";
  const bool bAllImages = strcmp(pcName, ALL_IMAGES) == 0;
  const bool bAllRecordings = strcmp(pcName, ALL_RECORDINGS) == 0;
  const size_t n = nText < T_MMC_MESSAGE_TEXT_SIZE ? nText : T_MMC_MESSAGE_TEXT_SIZE;
  switch (eStatus) {
    case SUCCESS:
      snprintf(pcText, n, "Successfully saved %s", pcName);
      break;
    case FAILURE:
      snprintf(pcText, n, "Failure Saving %s", pcName);
      break;
    case BUSY:
      snprintf(pcText, n, "Saving %s: %u%%", pcName, u32Lines * 100 / T_MMC_SNAPSHOT_ROWS);
      break;
    case NO_MMC:
      snprintf(pcText, n, "No writable MMC/SD card found");
      break;
    case DELETING:
      if (bAllImages) snprintf(pcText, n, "Deleting all images");
      else if (bAllRecordings) snprintf(pcText, n, "Deleting all recordings");
      else snprintf(pcText, n, "Deleting %s", pcName);
      break;
    case DELETED:
      if (bAllImages) snprintf(pcText, n, "Successfully deleted all images");
      else if (bAllRecordings) snprintf(pcText, n, "Successfully deleted all recordings");
      else snprintf(pcText, n, "Successfully deleted %s", pcName);
      break;
    case VUVEDADIS_WRITE_DISABLE:
      snprintf(pcText, n, "Writing to Vuvedadis cards is not allowed");
      break;
    case BUSY_ENDFILL:
    case BUSY_ENDFILL_DONE:
      snprintf(pcText, n, "Acquiring : %u%%", u32Ctcu * 100 / ENDFILL_COLUMNS);
      break;
    case MMC_FULL:
      snprintf(pcText, n, "Memory Card Full.  Recording has stopped.");
      break;
    case MMC_CREATE_ERROR:
      snprintf(pcText, n, "Error creating file.  Recording has stopped.");
      break;
    case MMC_WRITE_ERROR:
      snprintf(pcText, n, "Error writing to MMC card.  Recording has stopped.");
      break;
    case MMC_FILE_TOO_BIG:
      // A dialog, not a one-line block: the whole text.
      snprintf(pcText, nText, "%s", TOO_BIG_TEXT);
      break;
    default:
      pcText[0] = '\0';
      break;
  }
}

void T_MMC_vSetMessage(SAVE_STATUS eStatus, const char* pcFileName) {
  std::lock_guard<std::mutex> g(s_lock);
  s_msg.eSuccess = eStatus;
  if (pcFileName != nullptr) vCopyName(s_msg.cFileName, pcFileName);
}

void T_MMC_vSetStatus(SAVE_STATUS eStatus) { T_MMC_vSetMessage(eStatus, nullptr); }

BOOLEAN T_MMC_bChangeStatus(SAVE_STATUS eFrom, SAVE_STATUS eTo) {
  std::lock_guard<std::mutex> g(s_lock);
  if (s_msg.eSuccess != eFrom) return FALSE;
  s_msg.eSuccess = eTo;
  return TRUE;
}

SAVE_STATUS T_MMC_eGetStatus() {
  std::lock_guard<std::mutex> g(s_lock);
  return s_msg.eSuccess;
}

void T_MMC_vShowMessage() {
  std::lock_guard<std::mutex> g(s_lock);
  vShowLocked();
}

void T_MMC_vShowMessageWith(SAVE_STATUS eStatus, const char* pcFileName) {
  std::lock_guard<std::mutex> g(s_lock);
  s_msg.eSuccess = eStatus;
  if (pcFileName != nullptr) vCopyName(s_msg.cFileName, pcFileName);
  vShowLocked();
}

void T_MMC_vRemoveMessage() {
  std::lock_guard<std::mutex> g(s_lock);
  if (s_msg.bRegistered || s_msg.bImportRegistered) vUnregisterLocked();
  s_msg.bRegistered = FALSE;
  s_msg.bImportRegistered = FALSE;
}

BOOLEAN T_MMC_bIsMessageShown() {
  std::lock_guard<std::mutex> g(s_lock);
  return s_msg.bRegistered;
}

void T_MMC_vSetLineCount(U32 u32Lines) { s_numLineCnt.store(u32Lines); }

void T_MMC_vShowImportMessage() {
  std::lock_guard<std::mutex> g(s_lock);
  if (s_msg.bRegistered || s_msg.bImportRegistered) vUnregisterLocked();
  s_msg.bRegistered = FALSE;
  s_msg.bImportRegistered = bRegisterLocked(T_MMC_vDrawImportMessage);
  s_msg.u32ImportStart = u32Now();
}

BOOLEAN T_MMC_bIsImportMessageShown() {
  std::lock_guard<std::mutex> g(s_lock);
  return s_msg.bImportRegistered;
}

void T_MMC_vResetMessage() {
  std::lock_guard<std::mutex> g(s_lock);
  s_msg = MESSAGE_STATE{};
  s_numLineCnt.store(0);
}

void T_MMC_vDrawMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
  (void)psWindowSpec;
  if (pBitmap == nullptr) return;
  MESSAGE_STATE m;
  {
    std::lock_guard<std::mutex> g(s_lock);
    if (!s_msg.bRegistered) return;
    if (s_msg.eSuccess == BUSY_ENDFILL && u32Ctcu() > ENDFILL_COLUMNS) s_msg.eSuccess = BUSY_ENDFILL_DONE;
    if (bStays(s_msg.eSuccess)) {
      s_msg.bStartTaken = FALSE;
    } else if (!s_msg.bStartTaken) {
      s_msg.bStartTaken = TRUE;
      s_msg.u32StartTime = u32Now();
    } else if (u32Now() - s_msg.u32StartTime > T_MMC_MESSAGE_MILLIS && s_msg.eSuccess != MMC_FILE_TOO_BIG) {
      vUnregisterLocked();
      s_msg.bRegistered = FALSE;
      vRedraw();
      return;
    }
    m = s_msg;
  }
  if (m.eSuccess == MMC_FILE_TOO_BIG) {
    U_DIALOG_vDrawDialog(pBitmap, TOO_BIG_TEXT, std_16x17_font_def_ptr, DIALOG_LINE_GAP, TOO_BIG_DIALOG_WIDTH, nullptr,
                         nullptr, JUSTIFICATION_CENTER, JUSTIFICATION_CENTER);
    return;
  }
  char acText[T_MMC_MESSAGE_TEXT_SIZE];
  T_MMC_vFormatMessage(m.eSuccess, m.cFileName, s_numLineCnt.load(), u32Ctcu(), acText, sizeof acText);
  const bool bSmall = m.eSuccess == MMC_FULL || m.eSuccess == MMC_CREATE_ERROR || m.eSuccess == MMC_WRITE_ERROR;
  vDrawBlock(pBitmap, acText, bSmall ? std_11x14_font_def_ptr.load() : std_16x17_font_def_ptr.load());
}

void T_MMC_vDrawImportMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec) {
  (void)psWindowSpec;
  if (pBitmap == nullptr) return;
  {
    std::lock_guard<std::mutex> g(s_lock);
    if (!s_msg.bImportRegistered) return;
    if (u32Now() - s_msg.u32ImportStart > T_MMC_IMPORT_MESSAGE_MILLIS) {
      vUnregisterLocked();
      s_msg.bImportRegistered = FALSE;
      vRedraw();
      return;
    }
  }
  U_DIALOG_vDrawDialog(pBitmap, IMPORT_TEXT, std_11x14_font_def_ptr, DIALOG_LINE_GAP, IMPORT_DIALOG_WIDTH, nullptr,
                       nullptr, JUSTIFICATION_CENTER, JUSTIFICATION_CENTER);
}

void T_MMC_vGetMessageText(char* pcText, size_t nText) {
  MESSAGE_STATE m;
  {
    std::lock_guard<std::mutex> g(s_lock);
    m = s_msg;
  }
  T_MMC_vFormatMessage(m.eSuccess, m.cFileName, s_numLineCnt.load(), u32Ctcu(), pcText, nText);
}

void T_MMC_vSetClock(U32 (*pfMillis)()) { s_pfMillis.store(pfMillis); }
