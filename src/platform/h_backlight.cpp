// Backlight layer: turns a level 0..10 into the driver's pair and writes it to
// the brightness file. Owns the panel flags and the level put aside by the
// power-key menu. Called by the display task's thread (and the PC link
// screens); the state is a few words, written only from those callers.
#include "platform/h_backlight.h"

#include <array>
#include <cstdio>

#include "generated/keys/g_keys_platform.h"
#include "generated/phrases/g_phrases_h_backlight_phrases.h"
#include "generated/keys/g_keys_runtime.h"
#include "platform/host/h_hostpath.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"

namespace {

constexpr U32 LEVELS = 11;
constexpr U32 REVISION_NEW_PANEL = 4;
constexpr U32 REVISION_NEW_DIMMER_PANEL = 8;

// A smaller number is a brighter screen; analog equals digital in every row.
constexpr std::array<BACKLIGHT_LEVELS, LEVELS> s_nBacklightLevels = {
    {{54, 54}, {53, 53}, {52, 52}, {51, 51}, {50, 50}, {45, 45}, {40, 40}, {30, 30}, {20, 20}, {10, 10}, {0, 0}}};
constexpr std::array<BACKLIGHT_LEVELS, LEVELS> s_nBacklightLevelsNew = {
    {{62, 62}, {61, 61}, {60, 60}, {58, 58}, {56, 56}, {53, 53}, {48, 48}, {40, 40}, {30, 30}, {15, 15}, {0, 0}}};
constexpr std::array<BACKLIGHT_LEVELS, LEVELS> s_nBacklightLevelsNewDimmer = {
    {{62, 62}, {61, 61}, {60, 60}, {59, 59}, {57, 57}, {55, 55}, {53, 53}, {50, 50}, {46, 46}, {41, 41}, {34, 34}}};

BOOLEAN s_bNewDisplayPanel = FALSE;
BOOLEAN s_bNewDimmerDisplayPanel = FALSE;
DISPLAY_BACKLIGHT s_BacklightLevelSaved = DISPLAY_BACKLIGHT_OFF;

void vWritePair(BACKLIGHT_LEVELS sPair) {
  char acPath[512];
  if (H_HOSTPATH_pcResolve(H_BACKLIGHT_BRIGHTNESS_FILE, acPath, sizeof acPath) == nullptr) return;
  FILE* pFile = std::fopen(acPath, "w");
  if (pFile == nullptr) return;  // no driver: the level stays in CBAK only
  std::fprintf(pFile, "%d %d", sPair.analog, sPair.digital);
  (void)std::fclose(pFile);
}

}  // namespace

BACKLIGHT_LEVELS H_BACKLIGHT_sLevels(DISPLAY_BACKLIGHT intensityIndex) {
  const U32 u = intensityIndex < LEVELS ? static_cast<U32>(intensityIndex) : LEVELS - 1;
  if (s_bNewDimmerDisplayPanel) return s_nBacklightLevelsNewDimmer[u];
  if (s_bNewDisplayPanel) return s_nBacklightLevelsNew[u];
  return s_nBacklightLevels[u];
}

void H_BACKLIGHT_vProcessRevisionBits(U32 RevisionBits) {
  // One panel at a time: a flag left over from an earlier revision would
  // otherwise pick the dimmer table for a panel that is no longer there.
  s_bNewDisplayPanel = (RevisionBits & REVISION_NEW_PANEL) != 0 ? TRUE : FALSE;
  s_bNewDimmerDisplayPanel =
      (!s_bNewDisplayPanel && (RevisionBits & REVISION_NEW_DIMMER_PANEL) != 0) ? TRUE : FALSE;
}

void H_BACKLIGHT_vChangeIntensity(DISPLAY_BACKLIGHT intensityIndex) {
  if (static_cast<U32>(intensityIndex) >= LEVELS) return;
  vWritePair(H_BACKLIGHT_sLevels(intensityIndex));
}

void H_BACKLIGHT_vSetup(MBOX mailbox) {
  // On a PC nothing provides the driver's folder: without it every level
  // change would go nowhere.
  if (!H_HOSTPATH_bMakeParentFolders(H_BACKLIGHT_BRIGHTNESS_FILE)) log_me("H_BACKLIGHT: no brightness folder");
  s_bNewDisplayPanel = FALSE;
  s_bNewDimmerDisplayPanel = FALSE;
  (void)H_DATABASE_bRegisterForDataWithConditions(KEY_CREV, mailbox, TRUE, FALSE, FALSE);
  U32 u32Rev = 0;
  BOOLEAN bValid = FALSE;
  if (H_DATABASE_bFetchU32(KEY_CREV, &u32Rev, &bValid) && bValid) H_BACKLIGHT_vProcessRevisionBits(u32Rev);

  (void)H_DATABASE_bUpdateEverythingU32(KEY_CBAK, DISPLAY_BACKLIGHT_MAX, P_NORMAL, D_UNKNOWN,
                                        H_BACKLIGHT_PHRASES::PHRASE_BACKLIGHT_LIGHT, 0);
  (void)H_DATABASE_bRegisterForDataWithConditions(KEY_CBAK, mailbox, TRUE, FALSE, FALSE);

  U32 u32Level = 0;
  bValid = FALSE;
  if (H_DATABASE_bFetchU32(KEY_CBAK, &u32Level, &bValid) && bValid) {
    H_BACKLIGHT_vChangeIntensity(static_cast<DISPLAY_BACKLIGHT>(u32Level));
  } else {
    // No level known: the brightest of the panel.
    vWritePair(s_bNewDimmerDisplayPanel ? BACKLIGHT_LEVELS{34, 34} : BACKLIGHT_LEVELS{0, 0});
  }
}

BOOLEAN H_BACKLIGHT_bChange(S32 s32Amount) {
  U32 u32Level = 0;
  BOOLEAN bValid = FALSE;
  if (!H_DATABASE_bFetchU32(KEY_CBAK, &u32Level, &bValid) || !bValid || s32Amount == 0) return FALSE;
  S32 s32New = static_cast<S32>(u32Level);
  if (s32Amount > 0) {
    if (u32Level > 9) return FALSE;
    s32New += s32Amount;
    if (s32New > static_cast<S32>(DISPLAY_BACKLIGHT_MAX)) s32New = DISPLAY_BACKLIGHT_MAX;
  } else {
    if (u32Level == 0) return FALSE;
    s32New += s32Amount;
    if (s32New < 0) s32New = 0;
  }
  (void)H_DATABASE_bUpdateValueU32(KEY_CBAK, static_cast<U32>(s32New), P_NORMAL);
  return TRUE;
}

void H_BACKLIGHT_vSave() {
  U32 u32Level = 0;
  BOOLEAN bValid = FALSE;
  if (H_DATABASE_bFetchU32(KEY_CBAK, &u32Level, &bValid) && bValid) {
    s_BacklightLevelSaved = static_cast<DISPLAY_BACKLIGHT>(u32Level);
  }
}

void H_BACKLIGHT_vRestore() {
  (void)H_DATABASE_bUpdateValueU32(KEY_CBAK, s_BacklightLevelSaved, P_NORMAL);
}
