// Key processing over the contact table: one pass over the 13 keys per poll,
// allocation-free. Repeats ride on the poll and carry their overshoot, so a
// held key repeats every 200 ms on average after the first 500 ms.
#include "h_keyboard.h"

#include <atomic>

#include "dd_keyboard.h"
#include "runtime/l_clock.h"
#include "runtime/l_testreset.h"

namespace {

H_KEY_STATE s_aKeys[HKEY_NUM_KEYS];
// Set by tests, or by the host key device from the environment while the
// keyboard task may already poll.
std::atomic<U32 (*)()> s_pfMillis{nullptr};

U32 u32Now() {
  U32 (*pf)() = s_pfMillis.load();
  return pf != nullptr ? pf() : H_TICK_u32ReadFreeRunningTimerInMilliSeconds();
}

// Contact slot of each plain key; the cursor pad uses slots 9 to 12.
constexpr int s_anSlotOfKey[HKEY_NUM_KEYS] = {0, 1, 2, 3, -1, 4, 5, 6, 7, 8, 13, 14, 15};
constexpr U32 SLOT_NORTH = 9;

// Direction by contact mask: bit 0 north, 1 south, 2 west, 3 east.
constexpr CURSOR_POSITION s_aeDirection[16] = {
    CURSOR_UP,         CURSOR_NORTH,      CURSOR_SOUTH,      CURSOR_ILLEGAL,
    CURSOR_WEST,       CURSOR_NORTH_WEST, CURSOR_SOUTH_WEST, CURSOR_ILLEGAL,
    CURSOR_EAST,       CURSOR_NORTH_EAST, CURSOR_SOUTH_EAST, CURSOR_ILLEGAL,
    CURSOR_ILLEGAL,    CURSOR_ILLEGAL,    CURSOR_ILLEGAL,    CURSOR_ILLEGAL,
};

bool bDiagonal(CURSOR_POSITION e) {
  return e == CURSOR_NORTH_EAST || e == CURSOR_SOUTH_EAST || e == CURSOR_SOUTH_WEST || e == CURSOR_NORTH_WEST;
}

void vArmRepeat(H_KEY_STATE& k, U32 u32Now) {
  k.acceleration_count = 1;
  k.count_down = H_KEYBOARD_FIRST_REPEAT_MS;
  k.elapsed = u32Now;
}

// A key's state, repeat and acceleration brought up to date from its contact.
void vUpdate(H_KEY_STATE& k, bool bPressed, U32 u32Now) {
  if (bPressed && k.state != KEY_DOWN) {
    k.state = KEY_DOWN;
    k.changed = TRUE;
    if (k.repeat) vArmRepeat(k, u32Now);
  } else if (bPressed && k.repeat && k.count_down != 0) {
    k.count_down -= static_cast<S32>(u32Now - k.elapsed);
    k.elapsed = u32Now;
    if (k.count_down <= 0) {
      k.count_down += H_KEYBOARD_REPEAT_MS;
      k.changed = TRUE;
      if (k.accelerate) ++k.acceleration_count;
    }
  } else if (!bPressed && k.state != KEY_UP) {
    k.state = KEY_UP;
    k.changed = TRUE;
  }
}

}  // namespace

void H_KEYBOARD_vInit() {
  DD_KEYBOARD_vInit();
  for (H_KEY_STATE& k : s_aKeys) {
    k.c_mode = NOT_CURSOR_KEY;
    k.cursor = CURSOR_UP;
    k.repeat = k.accelerate = FALSE;
    k.elapsed = 0;
  }
  s_aKeys[HKEY_CURSOR].c_mode = CURSOR_4;
  (void)H_KEYBOARD_bProcessKeys();
  for (H_KEY_STATE& k : s_aKeys) k.changed = FALSE;
}

BOOLEAN H_KEYBOARD_bProcessKeys() {
  BOOLEAN abSlots[DD_KEYBOARD_NUM_SLOTS];
  DD_KEYBOARD_vGetState(abSlots);
  const U32 u32Now = ::u32Now();
  for (int i = 0; i < HKEY_NUM_KEYS; ++i) {
    if (s_anSlotOfKey[i] >= 0) vUpdate(s_aKeys[i], abSlots[s_anSlotOfKey[i]] != FALSE, u32Now);
  }
  H_KEY_STATE& c = s_aKeys[HKEY_CURSOR];
  U32 u32Mask = 0;
  for (U32 b = 0; b < 4; ++b)
    if (abSlots[SLOT_NORTH + b]) u32Mask |= 1u << b;
  CURSOR_POSITION eNew = s_aeDirection[u32Mask];
  if (c.c_mode == CURSOR_4 && bDiagonal(eNew)) eNew = CURSOR_ILLEGAL;
  if (eNew != c.cursor) {
    c.cursor = eNew;
    c.changed = TRUE;
  }
  vUpdate(c, u32Mask != 0, u32Now);
  for (const H_KEY_STATE& k : s_aKeys)
    if (k.changed) return TRUE;
  return FALSE;
}

BOOLEAN H_KEYBOARD_bFetchKeyEvent(HKEY_ID* phKey, KEY_STATE* pState, U32* pu32RepeatCount, CURSOR_POSITION* pCursor) {
  for (int i = 0; i < HKEY_NUM_KEYS; ++i) {
    H_KEY_STATE& k = s_aKeys[i];
    if (!k.changed) continue;
    k.changed = FALSE;
    *phKey = static_cast<HKEY_ID>(i);
    *pState = k.state;
    *pu32RepeatCount = k.acceleration_count;
    *pCursor = k.cursor;
    return TRUE;
  }
  return FALSE;
}

BOOLEAN H_KEYBOARD_bIsDown(HKEY_ID hKey) {
  return (hKey >= 0 && hKey < HKEY_NUM_KEYS && s_aKeys[hKey].state == KEY_DOWN) ? TRUE : FALSE;
}

BOOLEAN H_KEYBOARD_bIsPowerPressed() { return DD_KEYBOARD_bSlot(0); }

void H_KEYBOARD_vSetupKey(HKEY_ID key, BOOLEAN bRepeat, BOOLEAN bAccelerate, CURSOR_MODE cursor_mode) {
  if (key < 0 || key >= HKEY_NUM_KEYS) return;
  H_KEY_STATE& k = s_aKeys[key];
  k.c_mode = cursor_mode;
  k.accelerate = bAccelerate;
  k.repeat = bRepeat;
  k.changed = FALSE;
  if (bRepeat) {
    vArmRepeat(k, u32Now());
  } else {
    k.count_down = 0;
    k.acceleration_count = 0;
    k.elapsed = 0;
  }
}

void H_KEYBOARD_vSetClock(U32 (*pfMillis)()) { s_pfMillis = pfMillis; }

U32 H_KEYBOARD_u32Now() { return u32Now(); }

// Test support: every key up and unconfigured, the real clock.
void H_KEYBOARD_vTestReset() {
  for (H_KEY_STATE& k : s_aKeys) k = H_KEY_STATE{};
  s_pfMillis = nullptr;
}
TEST_RESET(TEST_RESET_PLATFORM + 10, H_KEYBOARD_vTestReset);
