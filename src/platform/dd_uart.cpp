// Serial port driver over termios. Device nodes are resolved through the host
// root, so tests put pseudo-terminals in their place.
//
// A reader thread reads through a duplicate of the port's descriptor that it
// owns and closes itself, and closing the port (DD_UART_vKill) wakes it and
// waits until it has ended: no reader is ever left on a closed port, where it
// could take bytes from the line that the next set-up of the port expects.
#include "dd_uart.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/eventfd.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <cerrno>

#include "generated/g_semaphores.h"
#include "host/h_hostpath.h"
#include "runtime/l_log.h"
#include "runtime/l_sema.h"
#include "runtime/l_utils.h"
#include "runtime/l_testreset.h"

namespace {

constexpr int POLL_MS = 100;

UART_INFO uart_info[DD_UART_NUM_PORTS] = {
    {"/dev/ttyS0", 0, SEMA_RECEIVE_RDY_UART0, TRUE, 0, {0}, {0}, {}},
    {"/dev/ttyS1", 0, SEMA_RECEIVE_RDY_UART1, TRUE, 0, {0}, {0}, {}},
    {"/dev/ttySC0", 0, SEMA_RECEIVE_RDY_UART2, TRUE, 0, {0}, {0}, {}},
    {"/dev/ttySC1", 0, SEMA_RECEIVE_RDY_UART3, TRUE, 0, {0}, {0}, {}},
};

// Bumped at every close: a reader started under an older generation ends.
std::atomic<U32> s_au32Generation[DD_UART_NUM_PORTS];
// Wakes a port's reader out of its wait; made at the first set-up.
int s_anWakeFd[DD_UART_NUM_PORTS] = {-1, -1, -1, -1};
std::atomic<BOOLEAN> s_abReaderAlive[DD_UART_NUM_PORTS];
constexpr int READER_END_WAIT_MS = 1000;

constexpr XLAT_BAUD xbtable[] = {
    {300, B300},     {1200, B1200},   {2400, B2400},   {4800, B4800},     {9600, B9600},
    {19200, B19200}, {38400, B38400}, {57600, B57600}, {115200, B115200},
};

struct READER_ARG {
  U8 u8Port;
  int nFd;
  U32 u32Generation;
};
// Two slots per port, by generation: a reader still starting never sees its
// argument overwritten by the next set-up.
READER_ARG s_aReaderArgs[DD_UART_NUM_PORTS][2];

bool bOpen(const UART_INFO& u) { return u.dev_handle > 0; }

void* pvReader(void* pv) {
  const READER_ARG arg = *static_cast<READER_ARG*>(pv);
  UART_INFO& u = uart_info[arg.u8Port];
  for (;;) {
    if (s_au32Generation[arg.u8Port].load() != arg.u32Generation) break;
    pollfd p[2] = {{arg.nFd, POLLIN, 0}, {s_anWakeFd[arg.u8Port], POLLIN, 0}};
    const int nReady = poll(p, 2, POLL_MS);
    if (nReady < 0 && errno == EINTR) continue;
    if (nReady == 0 || (p[1].revents & POLLIN) != 0) continue;
    if (nReady < 0) break;
    const U32 u32Put = u.putidx.load(std::memory_order_relaxed);
    U8 u8;
    const ssize_t n = read(arg.nFd, &u8, 1);
    if (n == 1) {
      // Stored before putidx moves past the slot: the consumer never sees a
      // slot being filled. A full ring waits for the consumer; nothing drops.
      u.qbuffer[u32Put] = u8;
      const U32 u32Next = (u32Put + 1) & (DD_UART_RING_SIZE - 1);
      bool bClosed = false;
      while (!bClosed && u32Next == u.getidx.load(std::memory_order_acquire)) {
        bClosed = s_au32Generation[arg.u8Port].load() != arg.u32Generation;
        if (!bClosed) usleep(50);
      }
      // Closed while the ring was full: moving putidx now would make the full
      // ring read as empty; the one byte taken from the closing line is left.
      if (bClosed) break;
      u.putidx.store(u32Next, std::memory_order_release);
      (void)L_SEMA_Signal(u.receive_sema);
      continue;
    }
    if (n < 0 && (errno == EINTR || errno == EAGAIN)) continue;
    break;  // end of file or a failing line
  }
  close(arg.nFd);
  if (s_au32Generation[arg.u8Port].load() == arg.u32Generation) u.uart_read_thread = 0;
  s_abReaderAlive[arg.u8Port] = FALSE;
  return nullptr;
}

void vApply(const UART_INFO& u, const termios& t) {
  while (tcsetattr(u.dev_handle, TCSANOW, &t) != 0 && errno == EINTR) {
  }
}

}  // namespace

void DD_UART_vInit(U8 u8Port) {
  if (u8Port >= DD_UART_NUM_PORTS) return;
  UART_INFO& u = uart_info[u8Port];
  if (!bOpen(u)) {
    char acPath[256];
    if (H_HOSTPATH_pcResolve(u.dev_name, acPath, sizeof acPath) == nullptr) return;
    int nFd;
    do {
      nFd = open(acPath, u8Port == 1 ? O_RDONLY : O_RDWR);
    } while (nFd < 0 && errno == EINTR);
    u.dev_handle = nFd;
    if (!bOpen(u)) return;
  }
  termios t{};
  if (tcgetattr(u.dev_handle, &t) != 0) return;
  t.c_iflag = 0;
  t.c_oflag = 0;
  t.c_lflag = 0;
  t.c_cflag = (t.c_cflag & CBAUD) | CS8 | CREAD | CLOCAL;
  vApply(u, t);
  if (s_anWakeFd[u8Port] < 0) s_anWakeFd[u8Port] = eventfd(0, EFD_CLOEXEC | EFD_NONBLOCK);
  if (u.uart_read_thread == 0 && s_anWakeFd[u8Port] >= 0) {
    const U32 u32Generation = s_au32Generation[u8Port].load();
    READER_ARG& a = s_aReaderArgs[u8Port][u32Generation & 1];
    a.u8Port = u8Port;
    a.nFd = fcntl(u.dev_handle, F_DUPFD_CLOEXEC, 3);
    a.u32Generation = u32Generation;
    if (a.nFd < 0) return;
    s_abReaderAlive[u8Port] = TRUE;
    u.uart_read_thread = L_UTILS_threadCreateSimpleThread("uart", pvReader, &a);
    if (u.uart_read_thread == 0) {
      s_abReaderAlive[u8Port] = FALSE;
      close(a.nFd);
    }
  }
}

void DD_UART_vChangeBaudRate(U8 u8Port, U32 u32BaudRate) {
  if (u8Port >= DD_UART_NUM_PORTS) return;
  const UART_INFO& u = uart_info[u8Port];
  if (!bOpen(u)) return;
  termios t{};
  if (tcgetattr(u.dev_handle, &t) != 0) return;
  for (const XLAT_BAUD& x : xbtable) {
    if (static_cast<U32>(x.baudrate) == u32BaudRate) {
      cfsetispeed(&t, static_cast<speed_t>(x.baudbits));
      cfsetospeed(&t, static_cast<speed_t>(x.baudbits));
      vApply(u, t);
      return;
    }
  }
}

void DD_UART_vTxRxEnable(U8 u8Port, BOOLEAN bTxEnable, BOOLEAN bRxEnable) {
  if (u8Port >= DD_UART_NUM_PORTS) return;
  UART_INFO& u = uart_info[u8Port];
  u.xmit_enable = bTxEnable;
  if (!bOpen(u)) return;
  termios t{};
  if (tcgetattr(u.dev_handle, &t) != 0) return;
  if (bRxEnable) t.c_cflag |= CREAD;
  else t.c_cflag &= ~static_cast<tcflag_t>(CREAD);
  vApply(u, t);
}

void DD_UART_vSendByte(U8 u8Port, U8 u8Data) {
  if (u8Port >= DD_UART_NUM_PORTS) return;
  const UART_INFO& u = uart_info[u8Port];
  if (!u.xmit_enable || !bOpen(u)) return;
  while (write(u.dev_handle, &u8Data, 1) < 0 && errno == EINTR) {
  }
}

U8 DD_UART_u8Getch(U8 u8Port) {
  if (u8Port >= DD_UART_NUM_PORTS) return 0xFF;
  UART_INFO& u = uart_info[u8Port];
  const U32 u32Get = u.getidx.load(std::memory_order_relaxed);
  if (u32Get == u.putidx.load(std::memory_order_acquire)) return 0xFF;
  const U8 u8 = u.qbuffer[u32Get];
  u.getidx.store((u32Get + 1) & (DD_UART_RING_SIZE - 1), std::memory_order_release);
  return u8;
}

BOOLEAN DD_UART_bRxCharAvail(U8 u8Port) {
  if (u8Port >= DD_UART_NUM_PORTS) return FALSE;
  const UART_INFO& u = uart_info[u8Port];
  return (bOpen(u) && u.getidx.load() != u.putidx.load()) ? TRUE : FALSE;
}

void DD_UART_vKill(U8 u8Port) {
  if (u8Port >= DD_UART_NUM_PORTS) return;
  UART_INFO& u = uart_info[u8Port];
  if (bOpen(u)) {
    s_au32Generation[u8Port].fetch_add(1);
    if (s_anWakeFd[u8Port] >= 0) {
      const uint64_t u64One = 1;
      (void)write(s_anWakeFd[u8Port], &u64One, sizeof u64One);
      for (int i = 0; i < READER_END_WAIT_MS && s_abReaderAlive[u8Port]; ++i) usleep(1000);
      uint64_t u64Drain;
      (void)read(s_anWakeFd[u8Port], &u64Drain, sizeof u64Drain);
    }
    u.uart_read_thread = 0;
    close(u.dev_handle);
  }
  u.dev_handle = 0;
}

// Test support: every port closed, its reader ended.
void DD_UART_vTestReset() {
  for (U8 u8Port = 0; u8Port < DD_UART_NUM_PORTS; ++u8Port) DD_UART_vKill(u8Port);
}
TEST_RESET(TEST_RESET_THREADS + 3, DD_UART_vTestReset);

U32 DD_UART_u32FetchTxCount(U8 u8Port) {
  if (u8Port >= DD_UART_NUM_PORTS) return 0;
  const UART_INFO& u = uart_info[u8Port];
  if (!bOpen(u)) return 0;
  int nQueued = 0;
  if (ioctl(u.dev_handle, TIOCOUTQ, &nQueued) != 0 || nQueued < 0) return 0;
  return static_cast<U32>(nQueued);
}

BOOLEAN DD_UART_bIsTxShifterEmpty(U8 u8Port) { return DD_UART_u32FetchTxCount(u8Port) == 0 ? TRUE : FALSE; }
BOOLEAN DD_UART_bTxComplete(U8 u8Port) { return DD_UART_bIsTxShifterEmpty(u8Port); }
U8 DD_UART_u8GetRxStatus(U8) { return 0; }
U32 DD_UART_u32ReadReceiveError(U8) { return 0; }
BOOLEAN DD_UART_bTxBufferEmpty(U8) { return TRUE; }
BOOLEAN DD_UART_bIsRxIntEnabled(U8) { return TRUE; }

int DD_UART_nHandle(U8 u8Port) { return u8Port < DD_UART_NUM_PORTS ? uart_info[u8Port].dev_handle : 0; }

BOOLEAN DD_UART_bReaderRunning(U8 u8Port) {
  return (u8Port < DD_UART_NUM_PORTS && uart_info[u8Port].uart_read_thread != 0) ? TRUE : FALSE;
}

U32 DD_UART_u32RxCount(U8 u8Port) {
  if (u8Port >= DD_UART_NUM_PORTS) return 0;
  const UART_INFO& u = uart_info[u8Port];
  return (u.putidx.load() - u.getidx.load()) & (DD_UART_RING_SIZE - 1);
}
