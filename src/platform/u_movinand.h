// Provisioning of the internal map storage from a card. A card whose top
// folder holds the script movinand.inf (FILE, METHOD, SIGNATURE) has its image
// copied into the storage, compared with it, or the storage imaged onto the
// card, as the script's method and the storage's signature file
// (movinand.sig in the internal base directory) call for. Once it acts the
// unit is taken over: normal tasks stop, a progress screen shows, and the
// outcome ends in a restart (copy) or stays on screen until power-off.
#pragma once

#include <cstddef>

#include "runtime/l_types.h"

enum MOVINAND_METHOD : int {
  MOVINAND_METHOD_UNDEFINED = 0,
  MOVINAND_METHOD_COPY = 1,
  MOVINAND_METHOD_COMPARE = 2,
  MOVINAND_METHOD_IMAGE = 3,
};

enum MOVINAND_STATE : int {
  MOVINAND_STATE_BLANK = 1,
  MOVINAND_STATE_INCOMPLETE = 2,
  MOVINAND_STATE_ORLENTIC = 3,  // the built-in base map
  MOVINAND_STATE_ZEV = 4,       // ZEV charts
  MOVINAND_STATE_DAPPLEX = 5,   // the detailed chart product
};

// Signature texts: 25 characters.
constexpr const char* MOVINAND_SIGNATURE_ORLENTIC = "MOVINAND_SIGNATURE_ORLMAP";
constexpr const char* MOVINAND_SIGNATURE_ZEV = "MOVINAND_SIGNATURE_NVBMAP";
constexpr const char* MOVINAND_SIGNATURE_DAPPLEX = "MOVINAND_SIGNATURE_DPXMAP";
constexpr int MOVINAND_SIGNATURE_LENGTH = 25;

struct MOVINAND_INF_DATA {
  char* pFileName;   // FILE value, a pool block owned by the caller
  char* pSignature;  // SIGNATURE value, a pool block owned by the caller
  MOVINAND_METHOD eMethod;
};

// Hands a card to provisioning. FALSE when there is nothing to do; when it
// acts it does not return (COPY resets the unit, COMPARE and IMAGE stay on the
// outcome screen) unless a test's finish hook returns, and then TRUE.
BOOLEAN U_MOVINAND_bUpdateMoviNAND(int numID);
// State of the storage from its signature file, read once per process.
[[nodiscard]] MOVINAND_STATE U_MOVINAND_eGetMovinandState(U32 u32DeviceId);
[[nodiscard]] const char* U_MOVINAND_pcGetMovinandStateText(MOVINAND_STATE eState);
// Parses the script; TRUE with the three values when it is valid (the caller
// frees the two texts with H_MEMORY_vFree), FALSE with nothing held otherwise.
[[nodiscard]] BOOLEAN U_MOVINAND_bParseMovinandInf(const char* pcPath, MOVINAND_INF_DATA* pData);
// The same for a script held in memory (at most its first 512 bytes count).
[[nodiscard]] BOOLEAN U_MOVINAND_bParseMovinandText(const char* pcScript, size_t nBytes, MOVINAND_INF_DATA* pData);
// The trimmed value of a "key = value" line for that key, as a new pool
// string; null when the line is not for the key.
[[nodiscard]] char* U_MOVINAND_psParseMovinandInfLine(const char* pcLine, const char* pcKey);
// TRUE when every file of the first folder (and, recursively, of its
// sub-folders) equals the file of the same name in the second. A folder that
// cannot be opened makes the result FALSE.
[[nodiscard]] BOOLEAN U_MOVINAND_bCompareDirectory(const char* pDirName1, const char* pDirName2, BOOLEAN bRecursive);

// The progress line and the outcome detail, for the progress screen.
[[nodiscard]] const char* U_MOVINAND_pcGetMessage();
// The progress layer's draw function: the progress text as a dialog two
// thirds of the surface wide, centred on a dark fill.
void U_MOVINAND_vDrawProgressScreen(struct tag_BITMAP* pBitmap, struct tag_WINDOW_SPECIFICATION* psWindowSpec);
[[nodiscard]] const char* U_MOVINAND_pcGetSubMessage();

// The script's work alone, without the checks of the card and the signature
// that lead to it: carries out the script's method on the target path (card top folder + FILE); TRUE on success. The detail message tells
// what happened.
[[nodiscard]] BOOLEAN U_MOVINAND_bPerform(const char* pcTarget, const MOVINAND_INF_DATA* pData);

// What provisioning does to the rest of the unit. The defaults show the
// progress view (SVL9, CVEW 83, CCST 12), shut the other tasks down but the
// card, view and display tasks, end the chart task, signal the view and click
// semaphores, sleep on the kernel clock, and finish by resetting (COPY) or
// idling for ever; tests replace them.
struct U_MOVINAND_UNIT {
  void (*pfTakeOver)();                    // stop the normal tasks, show the progress layer
  void (*pfRedraw)();                      // after each new progress line
  void (*pfClick)(BOOLEAN bGood);          // the outcome's click
  void (*pfSleep)(U32 u32Millis);          // the 1 s and 10 s pauses
  void (*pfFinish)(MOVINAND_METHOD eMethod);  // after the outcome
};
// A null operation (or a null unit) is the default.
void U_MOVINAND_vSetUnit(const U_MOVINAND_UNIT* pUnit);

// Tests only: the storage state unread, no messages, the unit's own hooks.
void U_MOVINAND_vTestReset();
