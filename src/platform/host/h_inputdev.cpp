// Key input device stand-in: a queue of event records in process memory.
// Feeders: the SDL window thread, tests, tools; reader: the key driver thread.
// Each read returns one queued record, as the kernel's event device does.
#include "h_inputdev.h"

#include <linux/input.h>
#include <sys/time.h>

#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <mutex>
#include <vector>

namespace {

constexpr const char* DEVICE_PATH = "/dev/input/event0";
constexpr int DEVICE_FD = 0x4100;

struct QUEUE_STATE {
  std::mutex lock;
  std::condition_variable cv;
  std::deque<std::vector<U8>> queue;
  int nWaiting = 0;
  bool bAbsent = false;
  bool bRemoved = false;
};

// Never destroyed: the reader thread may still wait on it while the process
// exits, and destroying a condition with a waiter blocks.
QUEUE_STATE& q() {
  static QUEUE_STATE* s_p = new QUEUE_STATE();
  return *s_p;
}

}  // namespace

int H_INPUTDEV_nOpen(const char* pcBoardPath, int) {
  std::lock_guard<std::mutex> g(q().lock);
  if (pcBoardPath == nullptr || std::strcmp(pcBoardPath, DEVICE_PATH) != 0 || q().bAbsent) {
    errno = ENOENT;
    return -1;
  }
  q().bRemoved = false;
  return DEVICE_FD;
}

long H_INPUTDEV_nRead(int nFd, void* pvBuffer, size_t nLength) {
  if (nFd != DEVICE_FD) {
    errno = EBADF;
    return -1;
  }
  std::unique_lock<std::mutex> g(q().lock);
  ++q().nWaiting;
  q().cv.notify_all();
  q().cv.wait(g, [] { return !q().queue.empty() || q().bRemoved; });
  --q().nWaiting;
  if (q().queue.empty()) return 0;
  std::vector<U8> record = std::move(q().queue.front());
  q().queue.pop_front();
  const size_t n = record.size() < nLength ? record.size() : nLength;
  std::memcpy(pvBuffer, record.data(), n);
  return static_cast<long>(n);
}

int H_INPUTDEV_nClose(int nFd) {
  if (nFd != DEVICE_FD) {
    errno = EBADF;
    return -1;
  }
  return 0;
}

void H_INPUTDEV_vPush(U16 u16Type, U16 u16Code, S32 s32Value) {
  input_event ev{};
  timeval tv{};
  gettimeofday(&tv, nullptr);
  ev.input_event_sec = tv.tv_sec;
  ev.input_event_usec = tv.tv_usec;
  ev.type = u16Type;
  ev.code = u16Code;
  ev.value = s32Value;
  H_INPUTDEV_vPushRaw(&ev, sizeof ev);
}

void H_INPUTDEV_vPushRaw(const void* pvBytes, size_t nLength) {
  const auto* pu8 = static_cast<const U8*>(pvBytes);
  {
    std::lock_guard<std::mutex> g(q().lock);
    q().queue.emplace_back(pu8, pu8 + nLength);
  }
  q().cv.notify_all();
}

BOOLEAN H_INPUTDEV_bWaitReaderIdle(U32 u32Millis) {
  std::unique_lock<std::mutex> g(q().lock);
  return q().cv.wait_for(g, std::chrono::milliseconds(u32Millis), [] { return q().queue.empty() && q().nWaiting > 0; })
             ? TRUE
             : FALSE;
}

void H_INPUTDEV_vSetAbsent(BOOLEAN bAbsent) {
  std::lock_guard<std::mutex> g(q().lock);
  q().bAbsent = bAbsent != FALSE;
}

void H_INPUTDEV_vRemove() {
  {
    std::lock_guard<std::mutex> g(q().lock);
    q().bRemoved = true;
  }
  q().cv.notify_all();
}
