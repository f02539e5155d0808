// Key input driver. The reader thread takes records of this machine's
// struct input_event from the device (the host queue stand-in on a PC), keeps
// key records (type 1) with value 0 or 1 whose code is on the keypad, and sets
// the contact slot. Short records and every other record are ignored.
#include "dd_keyboard.h"

#include <fcntl.h>
#include <linux/input.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>

#include "host/h_inputdev.h"
#include "runtime/l_clock.h"
#include "runtime/l_log.h"
#include "runtime/l_options.h"
#include "runtime/l_utils.h"
#include "runtime/l_testreset.h"

namespace {

// Linux key codes of the keypad's contacts, by slot. The arrow codes are what
// the keypad's kernel driver reports; they do not mean arrows here.
constexpr U16 s_au16SlotCodes[DD_KEYBOARD_NUM_SLOTS] = {
    KEY_C, KEY_M, KEY_A, KEY_ENTER, KEY_RIGHT, KEY_UP, KEY_J, KEY_E,
    KEY_O, KEY_LEFT, KEY_DOWN, KEY_I, KEY_N, KEY_B, KEY_F, KEY_K,
};
static_assert(KEY_C == 46 && KEY_ENTER == 28 && KEY_LEFT == 105 && KEY_K == 37);

constexpr U32 FAKE_PRESS_MS = 100;
constexpr U32 FAKE_RELEASE_MS = 250;

std::atomic<BOOLEAN> s_abSlots[DD_KEYBOARD_NUM_SLOTS];
std::atomic<pthread_t> s_Thread{0};
std::atomic<BOOLEAN> s_bRunning{FALSE};
U32 (*s_pfMillis)() = nullptr;
U32 s_u32FakeDeadline = 0;

U32 u32Now() { return s_pfMillis != nullptr ? s_pfMillis() : H_TICK_u32ReadFreeRunningTimerInMilliSeconds(); }

void vRaisePriority() {
  sched_param sp{};
  sp.sched_priority = 98;
  const int rc = pthread_setschedparam(pthread_self(), SCHED_FIFO, &sp);
  if (rc != 0) log_me("key thread: real-time priority refused (%s), normal scheduling", strerror(rc));
}

}  // namespace

int DD_KEYBOARD_nSlotOfCode(U16 u16Code) {
  for (U32 i = 0; i < DD_KEYBOARD_NUM_SLOTS; ++i)
    if (s_au16SlotCodes[i] == u16Code) return static_cast<int>(i);
  return -1;
}

void DD_KEYBOARD_vInit() {
  if (s_Thread.load() != 0) return;
  for (auto& b : s_abSlots) b = FALSE;
  s_bRunning = TRUE;
  const pthread_t th = L_UTILS_threadCreateSimpleThread("keyboard", DD_KEYBOARD_vThread, nullptr);
  if (th == 0) s_bRunning = FALSE;
  s_Thread = th;
}

void* DD_KEYBOARD_vThread(void*) {
  vRaisePriority();
  show_linux_priority("key thread");
  const int nFd = H_INPUTDEV_nOpen("/dev/input/event0", O_RDONLY);
  if (nFd <= 0) {
    s_bRunning = FALSE;
    return nullptr;
  }
  for (;;) {
    input_event ev{};
    const long n = H_INPUTDEV_nRead(nFd, &ev, sizeof ev);
    if (n <= 0) {
      if (n < 0 && errno == EINTR) continue;
      break;
    }
    if (static_cast<size_t>(n) != sizeof ev) continue;  // not a whole record of this machine
    if (ev.type != EV_KEY || (ev.value != 0 && ev.value != 1)) continue;
    const int nSlot = DD_KEYBOARD_nSlotOfCode(ev.code);
    if (nSlot >= 0) s_abSlots[nSlot] = ev.value == 1 ? TRUE : FALSE;
  }
  (void)H_INPUTDEV_nClose(nFd);
  s_bRunning = FALSE;
  return nullptr;
}

void DD_KEYBOARD_vGetState(BOOLEAN* pbList) {
  if (opt_fakekey >= 0 && opt_fakekey < static_cast<int>(DD_KEYBOARD_NUM_SLOTS)) {
    const U32 u32Now = ::u32Now();
    if (static_cast<S32>(u32Now - s_u32FakeDeadline) > 0) {
      const BOOLEAN bPressed = s_abSlots[opt_fakekey] ? FALSE : TRUE;
      s_abSlots[opt_fakekey] = bPressed;
      s_u32FakeDeadline = u32Now + (bPressed ? FAKE_PRESS_MS : FAKE_RELEASE_MS);
    }
  }
  for (U32 i = 0; i < DD_KEYBOARD_NUM_SLOTS; ++i) pbList[i] = s_abSlots[i];
}

void DD_KEYBOARD_vPhasedScan() {}

BOOLEAN DD_KEYBOARD_bSlot(U32 u32Slot) { return u32Slot < DD_KEYBOARD_NUM_SLOTS ? s_abSlots[u32Slot].load() : FALSE; }

void DD_KEYBOARD_vSetClock(U32 (*pfMillis)()) { s_pfMillis = pfMillis; }

BOOLEAN DD_KEYBOARD_bReaderRunning() { return s_bRunning; }

// Test support: the reader ended (the input device removed) and every contact
// open; the next DD_KEYBOARD_vInit starts a new reader.
BOOLEAN DD_KEYBOARD_bTestReset() {
  if (s_Thread.load() != 0) {
    H_INPUTDEV_vRemove();
    const U64 u64End = L_CLOCK_qwGetTimeInMillis() + 5000;
    while (s_bRunning && L_CLOCK_qwGetTimeInMillis() < u64End) L_CLOCK_Sleep(1);
    if (s_bRunning) return FALSE;
  }
  s_Thread = 0;
  for (auto& b : s_abSlots) b = FALSE;
  s_pfMillis = nullptr;
  s_u32FakeDeadline = 0;
  return TRUE;
}
TEST_RESET_STOP(TEST_RESET_THREADS, DD_KEYBOARD_bTestReset);
