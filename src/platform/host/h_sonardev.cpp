// Coprocessor stand-in: program store, sequence cursor, channel plan and block
// builder. Used through the coprocessor link (h_coproc) only; one reader at a
// time, as on the board, with a lock so that tests may change the scene while
// a read waits out its listen time.
#include "h_sonardev.h"
#include "runtime/l_testreset.h"

#include <cerrno>
#include <cstdlib>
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
constexpr U32 MAX_ECHO = 55000;
constexpr U32 MAX_SAMPLES = 55050;  // noise and echo of one channel in the largest block
constexpr U32 CHANNELS = 3;
constexpr U32 COURSE_MICROS_PER_COUNT = 20000;
constexpr U32 DEFAULT_LISTEN_NANOS = 26000;
// The fastest listen TOLVEX_SONAR_LISTEN_NS may ask for: a unit pinging
// faster would only burn the machine.
constexpr U32 MIN_LISTEN_NANOS = 1000;
// A program without samples (the null program, or none) still takes one idle
// cycle of the coprocessor, so that a loop of null pings does not spin.
constexpr U32 IDLE_CYCLE_NANOS = 20000000;
constexpr U32 DEFAULT_SEED = 12345;
constexpr U16 DEFAULT_ANALOGUE[3] = {512, 300, 700};

// Offsets in a transmit sequence and its pulses.
constexpr size_t PULSE_SIZE = 6;
constexpr size_t PULSE_MODE = 3;
constexpr size_t PULSE_CYCLES = 2;
constexpr size_t PULSE_OUTPUT = 4;
constexpr size_t SEQ_SAMPLES = 23;
constexpr size_t SEQ_NOISE_SAMPLES = 25;
constexpr size_t SEQ_RX_ENABLE = 29;
constexpr U8 MODE_NONE = 3;
constexpr U8 OUTPUT_DOWN = 1, OUTPUT_SIDE_A = 2, OUTPUT_SIDE_B = 4;

struct CHANNEL_PLAN {
  bool bUsed;
  H_SONARECHO_PULSE pulse;
  H_SONARECHO_SIDE eSide;
};

std::mutex s_Lock;
SONARDEV_FAULT s_eFault = SONARDEV_FAULT::None;
U32 s_u32GoodReadsBeforeFault = 0;
U8 s_au8Program[PROGRAM_SIZE];
size_t s_nProgram = 0;
size_t s_nNextSequence = 0;
U32 s_u32ListenNanos = DEFAULT_LISTEN_NANOS;
U16 s_au16Analogue[3] = {DEFAULT_ANALOGUE[0], DEFAULT_ANALOGUE[1], DEFAULT_ANALOGUE[2]};
U32 s_u32Seed = DEFAULT_SEED;
U32 s_u32Blocks = 0;
U32 s_u32Programs = 0;
BOOLEAN s_bRepeatBlock = FALSE;
U8 s_au8LastBlock[HEAD_SIZE + SEQUENCE_SIZE + CHANNELS * MAX_SAMPLES + ANALOGUE_SIZE];
size_t s_nLastBlock = 0;
U64 s_u64CourseMicros = 0;
H_SONARECHO_SCENE s_sScene;
H_SONARDEV_INVERSE_GAIN s_pfInverse = nullptr;
U8 s_au8Channel[CHANNELS][MAX_SAMPLES];

U16 u16Le(const U8* pu8) { return static_cast<U16>(pu8[0] | (pu8[1] << 8)); }
void vPutLe(U8* pu8, U16 u16) {
  pu8[0] = static_cast<U8>(u16);
  pu8[1] = static_cast<U8>(u16 >> 8);
}

// The sequence the next read runs, with the sample counts it produces: echo
// samples up to 55,000 and noise samples as far as the largest block allows.
void vNextSequence(U8* pu8Seq, U32& u32Noise, U32& u32Echo) {
  std::memset(pu8Seq, 0, SEQUENCE_SIZE);
  size_t nSequences = s_nProgram == PROGRAM_SIZE ? s_au8Program[PROGRAM_SIZE - 1] : 0;
  if (nSequences > MAX_SEQUENCES) nSequences = MAX_SEQUENCES;
  if (nSequences > 0) {
    std::memcpy(pu8Seq, s_au8Program + SEQUENCE_SIZE * (s_nNextSequence % nSequences), SEQUENCE_SIZE);
  }
  u32Echo = u16Le(pu8Seq + SEQ_SAMPLES);
  u32Noise = u16Le(pu8Seq + SEQ_NOISE_SAMPLES);
  if (u32Echo > MAX_ECHO) u32Echo = MAX_ECHO;
  if (u32Noise > MAX_SAMPLES - u32Echo) u32Noise = MAX_SAMPLES - u32Echo;
  vPutLe(pu8Seq + SEQ_SAMPLES, static_cast<U16>(u32Echo));
  vPutLe(pu8Seq + SEQ_NOISE_SAMPLES, static_cast<U16>(u32Noise));
}

size_t nBlockSize(U32 u32Noise, U32 u32Echo) {
  return HEAD_SIZE + SEQUENCE_SIZE + CHANNELS * (u32Noise + u32Echo) + ANALOGUE_SIZE;
}

H_SONARECHO_PULSE sPulse(const U8* pu8Pulse) {
  return {static_cast<U32>(u16Le(pu8Pulse)) * 1000u, pu8Pulse[PULSE_CYCLES], pu8Pulse[PULSE_MODE] != MODE_NONE};
}

// Which pulse each receive channel hears.
void vPlanChannels(const U8* pu8Seq, CHANNEL_PLAN* pPlan) {
  const U8 u8Enable = pu8Seq[SEQ_RX_ENABLE];
  const bool abEnabled[CHANNELS] = {(u8Enable & 0x02) == 0, (u8Enable & 0x0C) != 0x0C, (u8Enable & 0x10) == 0};
  int nLowDown = -1, nHighDown = -1, nSideA = -1, nSideB = -1;
  for (int p = 0; p < 3; ++p) {
    const U8* pu8Pulse = pu8Seq + p * PULSE_SIZE;
    const U16 u16Freq = u16Le(pu8Pulse);
    const U8 u8Out = pu8Pulse[PULSE_OUTPUT];
    if (u16Freq == 0) continue;
    if (u8Out & OUTPUT_DOWN) {
      if (nLowDown < 0 || u16Freq < u16Le(pu8Seq + nLowDown * PULSE_SIZE)) nLowDown = p;
      if (nHighDown < 0 || u16Freq > u16Le(pu8Seq + nHighDown * PULSE_SIZE)) nHighDown = p;
    }
    if ((u8Out & OUTPUT_SIDE_A) && nSideA < 0) nSideA = p;
    if ((u8Out & OUTPUT_SIDE_B) && nSideB < 0) nSideB = p;
  }
  // Channel 0 hears at least the ring-down of whatever pulse went out.
  int nFirst = -1;
  for (int p = 0; p < 3 && nFirst < 0; ++p)
    if (u16Le(pu8Seq + p * PULSE_SIZE) != 0) nFirst = p;
  const int anPulse[CHANNELS] = {nLowDown >= 0 ? nLowDown : nFirst, nSideA >= 0 ? nSideA : nHighDown, nSideB};
  // Which way the elements on the side outputs look is the transducer's
  // wiring, not the program's.
  const bool bSides = s_sScene.bSideElements != FALSE;
  const H_SONARECHO_SIDE aeSide[CHANNELS] = {
      H_SONARECHO_SIDE::Down, bSides && nSideA >= 0 ? H_SONARECHO_SIDE::Left : H_SONARECHO_SIDE::Down,
      bSides && nSideB >= 0 ? H_SONARECHO_SIDE::Right : H_SONARECHO_SIDE::Down};
  for (U32 c = 0; c < CHANNELS; ++c) {
    pPlan[c].bUsed = abEnabled[c] && anPulse[c] >= 0;
    pPlan[c].pulse = pPlan[c].bUsed ? sPulse(pu8Seq + anPulse[c] * PULSE_SIZE) : H_SONARECHO_PULSE{0, 0, FALSE};
    pPlan[c].eSide = aeSide[c];
  }
}

U32 u32CourseCount() {
  return static_cast<U32>((s_u64CourseMicros / COURSE_MICROS_PER_COUNT) % H_SONARECHO_COURSE_COUNTS) + 1;
}

// Noise then echo samples of one channel into s_au8Channel[c].
void vListen(U32 c, const CHANNEL_PLAN& plan, U32 u32Noise, U32 u32Echo) {
  U8* pu8 = s_au8Channel[c];
  H_SONARECHO_vNoise(pu8, u32Noise, &s_u32Seed);
  U8* pu8Echo = pu8 + u32Noise;
  if (!plan.bUsed || !plan.pulse.bTransmit || !s_sScene.bTransducer) {
    H_SONARECHO_vNoise(pu8Echo, u32Echo, &s_u32Seed);
    return;
  }
  const H_SONARECHO_BOTTOM bottom = H_SONARECHO_sBottom(s_sScene, u32CourseCount(), plan.eSide);
  H_SONARECHO_vCorrectedEcho(s_sScene, bottom, plan.pulse, pu8Echo, u32Echo, &s_u32Seed);
  if (s_pfInverse != nullptr) {
    s_pfInverse(plan.pulse.u32FrequencyHertz, pu8Echo, pu8Echo, u32Echo);
  } else {
    H_SONARECHO_vApplyInverseGain(plan.pulse.u32FrequencyHertz, pu8Echo, pu8Echo, u32Echo);
  }
}

// Builds the whole block into pu8Out as far as nLength reaches; the block size.
size_t nBuildBlock(const U8* pu8Seq, U32 u32Noise, U32 u32Echo, U8* pu8Out, size_t nLength) {
  CHANNEL_PLAN aPlan[CHANNELS];
  vPlanChannels(pu8Seq, aPlan);
  for (U32 c = 0; c < CHANNELS; ++c) vListen(c, aPlan[c], u32Noise, u32Echo);
  const size_t nBlock = nBlockSize(u32Noise, u32Echo);
  const U8 au8Head[HEAD_SIZE] = {0xA5, 0x5A, static_cast<U8>(s_u32Blocks & 0xFF), static_cast<U8>(s_u32Blocks >> 8)};
  size_t i = 0;
  for (; i < HEAD_SIZE && i < nLength; ++i) pu8Out[i] = au8Head[i];
  for (size_t k = 0; k < SEQUENCE_SIZE && i < nLength; ++k, ++i) pu8Out[i] = pu8Seq[k];
  const U32 u32PerChannel = u32Noise + u32Echo;
  for (U32 k = 0; k < u32PerChannel && i + CHANNELS <= nLength; ++k)
    for (U32 c = 0; c < CHANNELS; ++c) pu8Out[i++] = s_au8Channel[c][k];
  for (int a = 0; a < 3; ++a) {
    for (int b = 0; b < 2 && i < nLength && i >= nBlock - ANALOGUE_SIZE; ++b, ++i) {
      pu8Out[i] = static_cast<U8>(s_au16Analogue[a] >> (8 * b));
    }
  }
  return nBlock;
}

// The fault in force for this read, counting down the good reads first.
SONARDEV_FAULT eFaultNow() {
  if (s_eFault == SONARDEV_FAULT::None) return s_eFault;
  if (s_u32GoodReadsBeforeFault > 0) {
    --s_u32GoodReadsBeforeFault;
    return SONARDEV_FAULT::None;
  }
  return s_eFault;
}

void vListenDelay(U32 u32Samples, U32 u32Nanos) {
  const U64 u64Listen = static_cast<U64>(u32Nanos) * u32Samples;
  if (u64Listen == 0) return;  // a zero sleep would still cost the timer slack
  timespec ts{static_cast<time_t>(u64Listen / 1000000000u), static_cast<long>(u64Listen % 1000000000u)};
  while (nanosleep(&ts, &ts) != 0 && errno == EINTR) {
  }
}

}  // namespace

int H_SONARDEV_nOpen(const char* pcBoardPath, int) {
  static std::once_flag s_Environment;
  std::call_once(s_Environment, [] {
    const char* pc = std::getenv("TOLVEX_SONAR_LISTEN_NS");
    if (pc == nullptr || *pc == '\0') return;
    char* pcEnd = nullptr;
    const unsigned long ul = std::strtoul(pc, &pcEnd, 10);
    if (*pcEnd == '\0' && ul >= MIN_LISTEN_NANOS && ul <= DEFAULT_LISTEN_NANOS) H_SONARDEV_vSetListenNanosPerSample(ul);
  });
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
  ++s_u32Programs;
  return static_cast<long>(nLength);
}

long H_SONARDEV_nRead(int nFd, void* pvBuffer, size_t nLength) {
  if (nFd != DEVICE_FD || pvBuffer == nullptr) {
    errno = EBADF;
    return -1;
  }
  U8 au8Seq[SEQUENCE_SIZE];
  U32 u32Noise, u32Echo, u32ListenNanos;
  SONARDEV_FAULT eFault;
  {
    std::lock_guard<std::mutex> g(s_Lock);
    eFault = eFaultNow();
    if (eFault == SONARDEV_FAULT::ReadFails) {
      errno = EIO;
      return -1;
    }
    vNextSequence(au8Seq, u32Noise, u32Echo);
    u32ListenNanos = s_u32ListenNanos;
  }
  // The coprocessor answers once the echoes of the whole range are in.
  if (u32Noise + u32Echo == 0 && u32ListenNanos != 0) {
    vListenDelay(1, IDLE_CYCLE_NANOS);
  } else {
    vListenDelay(u32Noise + u32Echo, u32ListenNanos);
  }
  std::lock_guard<std::mutex> g(s_Lock);
  if (eFault == SONARDEV_FAULT::ShortRead) {
    const size_t n = nLength < 4 ? nLength : 4;
    std::memset(pvBuffer, 0, n);
    return static_cast<long>(n);
  }
  size_t nBlock = 0;
  if (s_bRepeatBlock && s_nLastBlock == nBlockSize(u32Noise, u32Echo) &&
      std::memcmp(s_au8LastBlock + HEAD_SIZE, au8Seq, SEQUENCE_SIZE) == 0) {
    nBlock = s_nLastBlock;
    std::memcpy(pvBuffer, s_au8LastBlock, nLength < nBlock ? nLength : nBlock);
  } else {
    nBlock = nBuildBlock(au8Seq, u32Noise, u32Echo, static_cast<U8*>(pvBuffer), nLength);
    if (s_bRepeatBlock && nLength >= nBlock) {
      std::memcpy(s_au8LastBlock, pvBuffer, nBlock);
      s_nLastBlock = nBlock;
    }
  }
  s_u64CourseMicros += static_cast<U64>(u32Noise + u32Echo) * H_SONARECHO_SAMPLE_US;
  ++s_u32Blocks;
  ++s_nNextSequence;
  size_t n = nLength < nBlock ? nLength : nBlock;
  if (eFault == SONARDEV_FAULT::Truncated) n /= 2;
  return static_cast<long>(n);
}

void H_SONARDEV_vSetFault(SONARDEV_FAULT eFault, U32 u32AfterReads) {
  std::lock_guard<std::mutex> g(s_Lock);
  s_eFault = eFault;
  s_u32GoodReadsBeforeFault = u32AfterReads;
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

U32 H_SONARDEV_u32BlocksRead() {
  std::lock_guard<std::mutex> g(s_Lock);
  return s_u32Blocks;
}

void H_SONARDEV_vSetRepeatBlock(BOOLEAN bRepeat) {
  std::lock_guard<std::mutex> g(s_Lock);
  s_bRepeatBlock = bRepeat;
  s_nLastBlock = 0;
}

U32 H_SONARDEV_u32ProgramsWritten() {
  std::lock_guard<std::mutex> g(s_Lock);
  return s_u32Programs;
}

void H_SONARDEV_vSetScene(const H_SONARECHO_SCENE& scene) {
  std::lock_guard<std::mutex> g(s_Lock);
  s_sScene = scene;
}

void H_SONARDEV_vSetSeed(U32 u32Seed) {
  std::lock_guard<std::mutex> g(s_Lock);
  s_u32Seed = u32Seed;
}

void H_SONARDEV_vSetCourseCount(U32 u32Count) {
  std::lock_guard<std::mutex> g(s_Lock);
  s_u64CourseMicros = static_cast<U64>(u32Count > 0 ? u32Count - 1 : 0) * COURSE_MICROS_PER_COUNT;
}

U32 H_SONARDEV_u32CourseCount() {
  std::lock_guard<std::mutex> g(s_Lock);
  return u32CourseCount();
}

void H_SONARDEV_vSetInverseGain(H_SONARDEV_INVERSE_GAIN pfInverse) {
  std::lock_guard<std::mutex> g(s_Lock);
  s_pfInverse = pfInverse;
}

void H_SONARDEV_vReset() {
  std::lock_guard<std::mutex> g(s_Lock);
  s_eFault = SONARDEV_FAULT::None;
  s_u32GoodReadsBeforeFault = 0;
  s_nProgram = 0;
  s_nNextSequence = 0;
  s_u32ListenNanos = DEFAULT_LISTEN_NANOS;
  for (int a = 0; a < 3; ++a) s_au16Analogue[a] = DEFAULT_ANALOGUE[a];
  s_u32Seed = DEFAULT_SEED;
  s_u32Blocks = 0;
  s_u32Programs = 0;
  s_bRepeatBlock = FALSE;
  s_nLastBlock = 0;
  s_u64CourseMicros = 0;
  s_sScene = H_SONARECHO_SCENE{};
  s_pfInverse = nullptr;
}
TEST_RESET(TEST_RESET_PLATFORM + 4, H_SONARDEV_vReset);
