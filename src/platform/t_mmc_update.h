// Software update from a card: on each inserted card the card task looks in
// the card's top folder for a software image (*.BIN) for this model whose
// version differs from the running one, asks the user twice, and on the
// final yes names the image in /tmp/up_fname.txt, restores the factory
// defaults, stops the tasks in order and ends the process with status 20 +
// slot, for the launcher to install it. Runs in the card task, whose thread
// blocks in the questions; the view task draws them from its own thread.
#pragma once

#include <cstddef>

#include "platform/t_mmc_update_trailer.h"
#include "runtime/l_types.h"
#include "ui/u_view.h"

enum REFLASH_STATUS : S32 {
  REFLASH_WAIT_FOR_FIRST_ACKNOWLEDGE = 1,
  REFLASH_WAIT_FOR_SECOND_ACKNOWLEDGE = 2,
  REFLASH_ABORT = 3,
  REFLASH_PROCEED = 4,
  REFLASH_STARTING = 5,
  REFLASH_IN_PROGRESS = 6,
  REFLASH_COMPLETING = 7,
  REFLASH_MMC_READ_FAILURE = 8,
};

// The message of a question or the progress screen.
constexpr size_t T_MMC_REFLASH_TEXT_SIZE = 300;
// The process's end for the launcher: 20 + the card slot.
constexpr int T_MMC_UPDATE_EXIT_BASE = 20;
// Where the launcher finds the image's name.
constexpr const char* T_MMC_UPDATE_NAME_FILE = "/tmp/up_fname.txt";
// Keys the card task takes while a question is up: all but POWER.
constexpr U32 T_MMC_REFLASH_KEYS = 0xFBFE;

// The whole check of the card in the slot; returns only when no update was
// started.
void T_MMC_vUpdateFlash(U32 u32Slot);

// Draw functions: the question (on the card message layer) and the progress
// screen (layer MMC_FULL_SCREEN).
void T_MMC_vDrawConfirmMessage(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);
void T_MMC_vDrawReflashProgressScreen(BITMAP* pBitmap, WINDOW_SPECIFICATION* psWindowSpec);

// The pieces, open to tests.
// A version x 1000 as its text ("%1d.%03d").
void T_MMC_vVersionText(U32 u32Version, char* pcText, size_t nText);
// The text with its "#.###" placeholders replaced in turn by the versions
// (null: the placeholder stays); cut to the buffer.
void T_MMC_vFillVersions(const char* pcTemplate, const char* pcFirst, const char* pcSecond, char* pcOut,
                         size_t nOut);
// The state of the questions, and the handling of one message while a
// question waits (the message is released).
[[nodiscard]] REFLASH_STATUS T_MMC_eReflashState();
void T_MMC_vReflashMessage(GENERIC_MESSAGE* pMsg);
// A copy of the message text shown now.
void T_MMC_vReflashText(char* pcText, size_t nText);

// Test hook: how the process ends for the launcher (null: lm_exit). A hook
// that returns leaves the card task running on.
void T_MMC_vSetUpdateExit(void (*pfExit)(int nStatus));
