// Coprocessor stand-in: program store, sequence rotation and block builder.
// Used through the coprocessor link (h_coproc) only; one reader at a time, as
// on the board, with a lock so that tests may write while a read waits.
#include "h_sonardev.h"

#include <cerrno>
#include <cstring>
#include <ctime>
#include <mutex>

namespace {

constexpr const char* DEVICE_PATH = "/dev/sonar0";
constexpr int DEVICE_FD = 0x4200;
constexpr size_t PROGRAM_SIZE = 187;
constexpr size_t SEQUENCE_SIZE = 31;
constexpr size_t MAX_SEQUENCES = 6;
constexpr size_t HEAD_SIZE = 4;
constexpr size_t ANALOGUE_SIZE = 6;
constexpr U32 MAX_NOISE = 50;
constexpr U32 MAX_ECHO = 55000;
// Offsets in a transmit sequence.
constexpr size_t SEQ_SAMPLES = 23;
constexpr size_t SEQ_NOISE_SAMPLES = 25;

std::mutex s_Lock;
SONARDEV_FAULT s_eFault = SONARDEV_FAULT::None;
U8 s_au8Program[PROGRAM_SIZE];
size_t s_nProgram = 0;
size_t s_nNextSequence = 0;
U32 s_u32ListenNanos = 10000;  // 10 us a sample: 55,000 samples listen 0.55 s
U16 s_au16Analogue[3] = {512, 300, 700};
U32 s_u32Seed = 12345;
U16 s_u16Pings = 0;

U16 u16Le(const U8* pu8) { return static_cast<U16>(pu8[0] | (pu8[1] << 8)); }

// The sequence the next read runs and its sample counts (capped as the
// coprocessor caps them).
void vNextSequence(U8* pu8Seq, U32& u32Noise, U32& u32Echo) {
  std::memset(pu8Seq, 0, SEQUENCE_SIZE);
  size_t nSequences = s_nProgram == PROGRAM_SIZE ? s_au8Program[PROGRAM_SIZE - 1] : 0;
  if (nSequences > MAX_SEQUENCES) nSequences = MAX_SEQUENCES;
  if (nSequences > 0) {
    std::memcpy(pu8Seq, s_au8Program + SEQUENCE_SIZE * (s_nNextSequence % nSequences), SEQUENCE_SIZE);
  }
  u32Noise = u16Le(pu8Seq + SEQ_NOISE_SAMPLES);
  u32Echo = u16Le(pu8Seq + SEQ_SAMPLES);
  if (u32Noise > MAX_NOISE) u32Noise = MAX_NOISE;
  if (u32Echo > MAX_ECHO) u32Echo = MAX_ECHO;
}

size_t nBlockSize(U32 u32Noise, U32 u32Echo) { return HEAD_SIZE + SEQUENCE_SIZE + 3 * (u32Noise + u32Echo) + ANALOGUE_SIZE; }

U8 u8Noise() {
  s_u32Seed = s_u32Seed * 1103515245u + 12345u;
  return static_cast<U8>((s_u32Seed >> 16) & 0x0F);
}

}  // namespace

int H_SONARDEV_nOpen(const char* pcBoardPath, int) {
  std::lock_guard<std::mutex> g(s_Lock);
  if (pcBoardPath == nullptr || std::strcmp(pcBoardPath, DEVICE_PATH) != 0 || s_eFault == SONARDEV_FAULT::Absent) {
    errno = ENOENT;
    return -1;
  }
  return DEVICE_FD;
}

int H_SONARDEV_nClose(int nFd) {
  if (nFd != DEVICE_FD) {
    errno = EBADF;
    return -1;
  }
  return 0;
}

long H_SONARDEV_nWrite(int nFd, const void* pvData, size_t nLength) {
  if (nFd != DEVICE_FD || pvData == nullptr) {
    errno = EBADF;
    return -1;
  }
  std::lock_guard<std::mutex> g(s_Lock);
  s_nProgram = nLength < PROGRAM_SIZE ? nLength : PROGRAM_SIZE;
  std::memcpy(s_au8Program, pvData, s_nProgram);
  s_nNextSequence = 0;
  return static_cast<long>(nLength);
}

long H_SONARDEV_nRead(int nFd, void* pvBuffer, size_t nLength) {
  if (nFd != DEVICE_FD || pvBuffer == nullptr) {
    errno = EBADF;
    return -1;
  }
  U8 au8Seq[SEQUENCE_SIZE];
  U32 u32Noise, u32Echo, u32ListenNanos;
  {
    std::lock_guard<std::mutex> g(s_Lock);
    if (s_eFault == SONARDEV_FAULT::ReadFails) {
      errno = EIO;
      return -1;
    }
    vNextSequence(au8Seq, u32Noise, u32Echo);
    u32ListenNanos = s_u32ListenNanos;
  }
  // The coprocessor answers once the echoes of the whole range are in.
  const U64 u64Listen = static_cast<U64>(u32ListenNanos) * u32Echo;
  timespec ts{static_cast<time_t>(u64Listen / 1000000000u), static_cast<long>(u64Listen % 1000000000u)};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
  std::lock_guard<std::mutex> g(s_Lock);
  if (s_eFault == SONARDEV_FAULT::ShortRead) {
    const size_t n = nLength < 4 ? nLength : 4;
    std::memset(pvBuffer, 0, n);
    return static_cast<long>(n);
  }
  const size_t nBlock = nBlockSize(u32Noise, u32Echo);
  const size_t n = nLength < nBlock ? nLength : nBlock;
  auto* pu8 = static_cast<U8*>(pvBuffer);
  // Build into the caller's buffer as far as it reaches.
  const U8 au8Head[HEAD_SIZE] = {0xA5, 0x5A, static_cast<U8>(s_u16Pings & 0xFF), static_cast<U8>(s_u16Pings >> 8)};
  size_t i = 0;
  for (; i < HEAD_SIZE && i < n; ++i) pu8[i] = au8Head[i];
  for (size_t k = 0; k < SEQUENCE_SIZE && i < n; ++k, ++i) pu8[i] = au8Seq[k];
  const size_t nSamplesEnd = nBlock - ANALOGUE_SIZE;
  for (; i < nSamplesEnd && i < n; ++i) pu8[i] = u8Noise();
  for (int a = 0; a < 3; ++a) {
    for (int b = 0; b < 2 && i < n; ++b, ++i) pu8[i] = static_cast<U8>(s_au16Analogue[a] >> (8 * b));
  }
  ++s_u16Pings;
  ++s_nNextSequence;
  return static_cast<long>(n);
}

void H_SONARDEV_vSetFault(SONARDEV_FAULT eFault) {
  std::lock_guard<std::mutex> g(s_Lock);
  s_eFault = eFault;
}

size_t H_SONARDEV_nLastProgram(U8* pu8Out, size_t nOut) {
  std::lock_guard<std::mutex> g(s_Lock);
  const size_t n = nOut < s_nProgram ? nOut : s_nProgram;
  std::memcpy(pu8Out, s_au8Program, n);
  return s_nProgram;
}

void H_SONARDEV_vSetListenNanosPerSample(U32 u32Nanos) {
  std::lock_guard<std::mutex> g(s_Lock);
  s_u32ListenNanos = u32Nanos;
}

void H_SONARDEV_vSetAnalogue(U16 u16Ad00, U16 u16Ad02, U16 u16Ad05) {
  std::lock_guard<std::mutex> g(s_Lock);
  s_au16Analogue[0] = u16Ad00;
  s_au16Analogue[1] = u16Ad02;
  s_au16Analogue[2] = u16Ad05;
}

size_t H_SONARDEV_nNextBlockSize() {
  std::lock_guard<std::mutex> g(s_Lock);
  U8 au8Seq[SEQUENCE_SIZE];
  U32 u32Noise, u32Echo;
  vNextSequence(au8Seq, u32Noise, u32Echo);
  return nBlockSize(u32Noise, u32Echo);
}

// Test support: the device as at process start.
void H_SONARDEV_vTestReset() {
  std::lock_guard<std::mutex> g(s_Lock);
  s_eFault = SONARDEV_FAULT::None;
  std::memset(s_au8Program, 0, sizeof s_au8Program);
  s_nProgram = 0;
  s_nNextSequence = 0;
  s_u32ListenNanos = 10000;
  s_au16Analogue[0] = 512;
  s_au16Analogue[1] = 300;
  s_au16Analogue[2] = 700;
  s_u32Seed = 12345;
  s_u16Pings = 0;
}
