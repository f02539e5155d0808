// tolvex_radar_sim: a stand-in radar antenna unit for running the radar master
// on a PC. It listens on UDP port 10001 (in a network namespace of its own
// beside the unit), answers the master's commands as the antenna unit would
// (warm-up countdown, model, status, heartbeat, address, transmission state,
// tuning done, errors) and, while transmitting, sends "{" sweep packets in the
// commanded format (by default 512 samples, 1,024 sweeps a turn, 4 a packet,
// 24 turns a minute; the range spans half the commanded image size in
// samples, the picture's radius) drawn from a scene: land, point targets (some moving)
// and sea clutter near the antenna that gain and STC change. The range
// command sets the sample spacing, the sector command blanks a sector.
//
// Frames are made and read with the system's own command-set module, never
// a copy. Each frame received is logged on standard output ("RX" and its
// bytes); one-line commands on standard input are answered with a line
// "UNIT <command> key=value ...":
//   STATUS            state, warm-up left, model, frames and packets counted
//   SILENCE 1|0       stop or resume every answer and sweep
//   TRANSMIT          start transmitting unasked ("#" "t" 0x11)
//   STANDBY           stop transmitting unasked ("#" "t" 0x00)
//   ERROR <letter>    send an error report and keep its bit in the status
//   MODEL <code>      take another model code and report it
//   WARMUP <seconds>  warm up again from that countdown
//   TUNEFAIL 1|0      automatic tuning never finishes
//   BAD short|sweep|lead  send one malformed datagram of that kind
//   QUIT
// Options: --port N (10001), --warmup S (30), --model N (10), --still (no
// target moves and the clutter is the same every turn). Replies go to the
// sender of the last command, reports before any command to 255.255.255.255.
// Namespaces need root; without it, give it a port of its own on loopback.
//
// --record [BASE] [--turns N] writes the scene instead as a radar recording,
// "RadarRecording" in the unit's base folder (BASE, else $TOLVEX_CWD): N turns
// (4) at 6 NM in the records the unit's radar data task writes, which a unit
// in Simulator plays back as its radar. It prints "RECORDED <path>
// records=N ..." and exits 0, or 1 when the file cannot be written.
#include <arpa/inet.h>
#include <fcntl.h>
#include <ifaddrs.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <span>
#include <string>
#include <vector>

#include "radar/u_radar_data.h"
#include "radar/u_radar_server.h"

namespace {

using CLOCK = std::chrono::steady_clock;

constexpr double PI = 3.14159265358979323846;
constexpr double TURN_SECONDS = 60.0 / 24.0;  // 24 rpm
constexpr U32 MAX_PACKET = 44 + 8 * 512;      // 8 sweeps of 1,024 samples
constexpr int AUTO_TUNE_MS = 2000;

enum class STATE { WARMING, STANDBY, TRANSMIT };

struct TARGET {
  double x, y;    // metres east and north of the antenna at start
  double vx, vy;  // metres a second
};

struct SIM {
  int fd = -1;
  U16 u16Port = RADAR_ANTENNA_PORT;
  std::vector<U32> au32Own;  // this host's addresses: its own broadcasts are not commands
  sockaddr_in peer{};        // where answers go
  bool bPeerKnown = false;

  STATE eState = STATE::WARMING;
  int nWarmupLeft = 30;
  bool bWarmupAcked = false;
  CLOCK::time_point tNextReport{};
  bool bSilent = false;
  bool bTuneFail = false;
  CLOCK::time_point tTuneDone{};
  bool bTuning = false;

  U32 u32Model = 10;
  U8 u8SystemErrors = 0, u8ImageErrors = 0;
  U32 u32Gain = 128, u32STC = 128, u32FTC = 0, u32IR = 0, u32TriggerDelay = 166;
  U32 u32HeadingLine = 0, u32Park = 0;
  U32 u32RangeMetres = 231;
  // Samples the range spans: half the commanded image size (the picture's
  // radius), or the whole sweep until an image size is commanded.
  U32 u32RangeSamples = 0;
  U32 u32SectorStart = 0, u32SectorEnd = 0;
  U32 u32Samples = 512, u32PerTurn = 1024, u32PerPacket = 4;
  bool bStill = false;  // every turn the same picture

  CLOCK::time_point tStart = CLOCK::now();
  CLOCK::time_point tTransmitStart{};
  U64 u64SweepsSent = 0;  // sweeps since transmission started
  U64 u64Frames = 0, u64Packets = 0;

  std::array<TARGET, 5> aTargets{{{1500, 2500, 0, 0},
                                  {-3000, 800, 4, -1},
                                  {600, -1800, -3, 3},
                                  {-900, -900, 0, 0},
                                  {8000, 12000, -6, 0}}};
};

SIM s;

void vLogBytes(const char* pcWhat, std::span<const U8> d) {
  printf("%s", pcWhat);
  for (U8 u8 : d) printf(" %02x", u8);
  printf("\n");
  fflush(stdout);
}

void vSendTo(std::span<const U8> d) {
  if (s.bSilent) return;
  sockaddr_in to = s.peer;
  if (!s.bPeerKnown) {
    to.sin_family = AF_INET;
    to.sin_addr.s_addr = htonl(INADDR_BROADCAST);
    to.sin_port = htons(s.u16Port);
  }
  ssize_t n;
  do {
    n = sendto(s.fd, d.data(), d.size(), MSG_NOSIGNAL, reinterpret_cast<const sockaddr*>(&to), sizeof to);
  } while (n < 0 && errno == EINTR);
}

void vSend3(U8 u8Lead, U8 u8Code, U8 u8Value) {
  // The unit's short answers have the command's shape without the end byte.
  const int n = U_RADAR_SERVER_nCommand(u8Lead, u8Code, u8Value);
  vSendTo({U_RADAR_SERVER_pu8OutMsg(), static_cast<size_t>(n - 1)});
}

void vSendOctets(U8 u8Code, U32 u32NetAddress) {
  const U32 u32 = ntohl(u32NetAddress);
  const U8 d[6] = {RADAR_LEAD_HASH, u8Code, static_cast<U8>(u32 >> 24), static_cast<U8>(u32 >> 16),
                   static_cast<U8>(u32 >> 8), static_cast<U8>(u32)};
  vSendTo(d);
}

void vSendStatus() {
  RADAR_STATUS_REPLY st{};
  st.u8Flags = static_cast<U8>((s.eState != STATE::WARMING ? RADAR_STATUS_STANDBY : 0) |
                               (s.eState == STATE::TRANSMIT ? RADAR_STATUS_IMAGE_SENT : 0));
  st.u8SystemErrors = s.u8SystemErrors;
  st.u8ImageErrors = s.u8ImageErrors;
  st.u8TriggerDelay = static_cast<U8>(s.u32TriggerDelay);
  st.u16HeadingLine = static_cast<U16>(s.u32HeadingLine & 0x3FF);
  for (U32 i = 0; i < RADAR_NUM_OP_RANGES; ++i)
    if (static_cast<U32>(U_RADAR_SERVER_aOpRangeValues()[i]) == s.u32RangeMetres) st.au8RangeId[0] = static_cast<U8>(i);
  st.au8Gain[0] = static_cast<U8>(s.u32Gain);
  st.au8FTC[0] = static_cast<U8>(s.u32FTC);
  st.au8STC[0] = static_cast<U8>(s.u32STC);
  st.u8IR = static_cast<U8>(s.u32IR);
  st.u16ParkPosition = static_cast<U16>(s.u32Park & 0x3FF);
  U8 d[RADAR_STATUS_REPLY_SIZE];
  if (U_RADAR_SERVER_u32WriteStatusReply(st, d) == RADAR_STATUS_REPLY_SIZE) vSendTo(d);
}

U32 u32OwnAddress() {
  for (U32 u32 : s.au32Own)
    if (u32 != htonl(INADDR_LOOPBACK)) return u32;
  return 0;
}

void vStartWarmup(int nSeconds) {
  s.eState = STATE::WARMING;
  s.nWarmupLeft = nSeconds;
  s.bWarmupAcked = false;
  s.tNextReport = CLOCK::now();
}

void vSetTransmit(bool bOn) {
  if (s.eState == STATE::WARMING) {
    vSend3(RADAR_LEAD_HASH, RADAR_CMD_TRANSMIT, RADAR_OFF);
    return;
  }
  if (bOn && s.eState != STATE::TRANSMIT) {
    s.tTransmitStart = CLOCK::now();
    s.u64SweepsSent = 0;
  }
  s.eState = bOn ? STATE::TRANSMIT : STATE::STANDBY;
  vSend3(RADAR_LEAD_HASH, RADAR_CMD_TRANSMIT, bOn ? RADAR_ON : RADAR_OFF);
}

// ---- the scene ----

U32 u32Hash(U64 u64) {
  u64 ^= u64 >> 33;
  u64 *= 0xff51afd7ed558ccdull;
  u64 ^= u64 >> 33;
  return static_cast<U32>(u64);
}

bool bLand(double x, double y) {
  // An island to the north-east and a shore across the north-west.
  const double dx = x - 2500, dy = y - 4000;
  if (dx * dx + dy * dy < 900.0 * 900.0) return true;
  return y > 9000 - 0.4 * x + 600 * std::sin(x / 1500.0);
}

bool bBlanked(U32 u32Sweep) {
  if (s.u32SectorStart == s.u32SectorEnd) return false;
  const U32 u32Pos = u32Sweep * 1024 / s.u32PerTurn;
  return s.u32SectorStart < s.u32SectorEnd ? (u32Pos >= s.u32SectorStart && u32Pos <= s.u32SectorEnd)
                                           : (u32Pos >= s.u32SectorStart || u32Pos <= s.u32SectorEnd);
}

// One sweep's samples (0..15), packed two to a byte, the first in the high nibble.
void vDrawSweep(U32 u32Sweep, U64 u64Turn, double dSeconds, U8* pu8Out) {
  const U32 n = s.u32Samples;
  std::vector<U8> v(n, 0);
  if (!bBlanked(u32Sweep)) {
    const double dBearing = 2 * PI * u32Sweep / s.u32PerTurn;
    const double dSpacing = static_cast<double>(s.u32RangeMetres) / (s.u32RangeSamples != 0 ? s.u32RangeSamples : n);
    const double dGain = s.u32Gain / 128.0;
    const double dStc = s.u32STC / 255.0;
    const double dSin = std::sin(dBearing), dCos = std::cos(dBearing);
    for (U32 i = 0; i < n; ++i) {
      const double r = (i + 0.5) * dSpacing;
      // Sea clutter: strong near the antenna, speckled; STC takes it down near in.
      const U64 u64Seed = (s.bStill ? 0 : u64Turn << 40) ^ static_cast<U64>(u32Sweep) << 20 ^ i;
      const double dNoise = (u32Hash(u64Seed) & 0xFF) / 255.0;
      double dEcho = 9.0 * std::exp(-r / 700.0) * (0.4 + dNoise) * (1.0 - 0.9 * dStc * std::exp(-r / 1500.0));
      if (bLand(r * dSin, r * dCos)) dEcho = std::max(dEcho, 9.0 + 2 * dNoise);
      v[i] = static_cast<U8>(std::clamp(dEcho * dGain, 0.0, 15.0));
    }
    for (const TARGET& t : s.aTargets) {
      const double dMoved = s.bStill ? 0.0 : dSeconds;
      const double x = t.x + t.vx * dMoved, y = t.y + t.vy * dMoved;
      const double dRange = std::hypot(x, y);
      double dDiff = std::fabs(std::atan2(x, y) - dBearing);
      if (dDiff > PI) dDiff = 2 * PI - dDiff;
      // A target some 40 m wide across the beam.
      if (dDiff * dRange > std::max(40.0, 2 * PI * dRange / s.u32PerTurn)) continue;
      const double dIndex = dRange / dSpacing;
      if (dIndex < 0 || dIndex >= n) continue;
      const U32 i = static_cast<U32>(dIndex);
      v[i] = static_cast<U8>(std::clamp(15.0 * std::min(1.0, dGain), 0.0, 15.0));
      if (i + 1 < n) v[i + 1] = v[i];
    }
  }
  for (U32 i = 0; i + 1 < n; i += 2) pu8Out[i / 2] = static_cast<U8>(v[i] << 4 | v[i + 1]);
}

// The sweep packet that begins with sweep u64Sweep (counted from the start of
// transmission) at dSeconds into it; its length.
U32 u32MakePacket(U64 u64Sweep, double dSeconds, std::array<U8, MAX_PACKET>* pPacket) {
  std::array<U8, MAX_PACKET>& packet = *pPacket;
  packet.fill(0);
  const U32 u32First = static_cast<U32>(u64Sweep % s.u32PerTurn);
  const RADAR_SWEEP_HEADER h{s.u8ImageErrors, static_cast<U8>(s.u32PerPacket), static_cast<U16>(s.u32Samples),
                             static_cast<U16>(s.u32PerTurn), static_cast<U16>(u32First)};
  (void)U_RADAR_SERVER_u32WriteSweepHeader(h, packet);
  const U32 u32Bytes = s.u32Samples / 2;
  for (U32 k = 0; k < s.u32PerPacket; ++k)
    vDrawSweep((u32First + k) % s.u32PerTurn, u64Sweep / s.u32PerTurn, dSeconds,
               &packet[RADAR_SWEEP_HEADER_SIZE + k * u32Bytes]);
  return U_RADAR_SERVER_u32SweepPacketLength(h);
}

void vSendSweeps() {
  if (s.eState != STATE::TRANSMIT) return;
  const double dElapsed = std::chrono::duration<double>(CLOCK::now() - s.tTransmitStart).count();
  const U64 u64Due = static_cast<U64>(dElapsed / TURN_SECONDS * s.u32PerTurn);
  // A late loop catches up by at most one turn.
  if (u64Due > s.u64SweepsSent + s.u32PerTurn) s.u64SweepsSent = u64Due - s.u32PerTurn;
  while (s.u64SweepsSent + s.u32PerPacket <= u64Due) {
    std::array<U8, MAX_PACKET> packet;
    const U32 u32Length = u32MakePacket(s.u64SweepsSent, dElapsed, &packet);
    vSendTo({packet.data(), u32Length});
    if (!s.bSilent) ++s.u64Packets;
    s.u64SweepsSent += s.u32PerPacket;
  }
}

// ---- commands from the master ----

void vOnCommand(const RADAR_COMMAND& c) {
  const U8 v = static_cast<U8>(c.u32Value);
  U32 u32Id = 0, u32Metres = 0;
  if (U_RADAR_SERVER_bReadOperationRange(c, &u32Id, &u32Metres)) {
    if (u32Id == 0 && u32Metres > 0) s.u32RangeMetres = u32Metres;
    return;
  }
  if (c.u8Lead == RADAR_LEAD_HASH) {
    if (c.u8Code == RADAR_CMD_WARMUP) s.bWarmupAcked = true;
    return;
  }
  switch (c.u8Code) {
    case RADAR_CMD_HEARTBEAT: vSend3(RADAR_LEAD_HASH, RADAR_CMD_HEARTBEAT, RADAR_ON); break;
    case RADAR_CMD_STATUS: vSendStatus(); break;
    case RADAR_CMD_IP_ADDRESS: vSendOctets(RADAR_CMD_IP_ADDRESS, u32OwnAddress()); break;
    case RADAR_CMD_SUBNET_MASK: vSendOctets(RADAR_CMD_SUBNET_MASK, htonl(0xFFFFFF00u)); break;
    case RADAR_CMD_MODEL_CODE: vSend3(RADAR_LEAD_HASH, RADAR_CMD_MODEL_CODE, static_cast<U8>(s.u32Model)); break;
    case RADAR_CMD_TRANSMIT: vSetTransmit(v == RADAR_ON); break;
    case RADAR_CMD_AUTO_TUNE:
      s.bTuning = true;
      s.tTuneDone = CLOCK::now() + std::chrono::milliseconds(AUTO_TUNE_MS);
      break;
    case RADAR_CMD_MANUAL_TUNE:
      if (v == RADAR_MANUAL_TUNE_END) vSend3(RADAR_LEAD_HASH, RADAR_CMD_MANUAL_TUNE, RADAR_MANUAL_TUNE_END);
      break;
    case RADAR_CMD_GAIN: s.u32Gain = v; break;
    case RADAR_CMD_STC: s.u32STC = v; break;
    case RADAR_CMD_FTC: s.u32FTC = v; break;
    case RADAR_CMD_IR: s.u32IR = v; break;
    case RADAR_CMD_TRIGGER_DELAY: s.u32TriggerDelay = v; break;
    case RADAR_CMD_HEADING_LINE: s.u32HeadingLine = c.u32Value; break;
    case RADAR_CMD_PARK_POSITION: s.u32Park = c.u32Value; break;
    case RADAR_CMD_SECTOR_OFF: {
      U32 u32Start = 0, u32End = 0;
      if (U_RADAR_SERVER_bReadSector(c, &u32Start, &u32End)) {
        s.u32SectorStart = u32Start & 0x3FF;
        s.u32SectorEnd = u32End & 0x3FF;
        const U8 d[6] = {RADAR_LEAD_HASH, RADAR_CMD_SECTOR_OFF, static_cast<U8>(u32Start >> 8), static_cast<U8>(u32Start),
                         static_cast<U8>(u32End >> 8), static_cast<U8>(u32End)};
        vSendTo(d);
      }
      break;
    }
    case RADAR_CMD_SWEEP_RESOLUTION:
      if (c.u32Value == 256 || c.u32Value == 512 || c.u32Value == 1024) s.u32Samples = c.u32Value;
      break;
    case RADAR_CMD_SWEEPS_PER_ROTATION:
      if (c.u32Value == 1024 || c.u32Value == 2048 || c.u32Value == 4096) s.u32PerTurn = c.u32Value;
      break;
    case RADAR_CMD_IMAGE_SIZE_X:
      if (c.u32Value == 240 || c.u32Value == 480) s.u32RangeSamples = c.u32Value / 2;
      break;
    case RADAR_CMD_SWEEPS_PER_PACKET:
      if (v == 2 || v == 4 || v == 8) s.u32PerPacket = v;
      break;
    default: break;  // logged only
  }
}

void vReceive() {
  U8 buf[4096];
  sockaddr_in from{};
  socklen_t len = sizeof from;
  const ssize_t n = recvfrom(s.fd, buf, sizeof buf, MSG_DONTWAIT, reinterpret_cast<sockaddr*>(&from), &len);
  if (n <= 0) return;
  for (U32 u32 : s.au32Own)
    if (from.sin_addr.s_addr == u32 && ntohs(from.sin_port) == s.u16Port) return;  // our own broadcast
  ++s.u64Frames;
  vLogBytes("RX", {buf, static_cast<size_t>(n)});
  RADAR_COMMAND c{};
  if (!U_RADAR_SERVER_bReadCommand({buf, static_cast<size_t>(n)}, &c)) return;
  s.peer = from;
  s.bPeerKnown = true;
  if (!s.bSilent) vOnCommand(c);
}

void vTimers() {
  const auto now = CLOCK::now();
  if (s.eState == STATE::WARMING && now >= s.tNextReport) {
    s.tNextReport = now + std::chrono::seconds(1);
    if (s.nWarmupLeft > 0) {
      vSend3(RADAR_LEAD_DOLLAR, RADAR_CMD_WARMUP, static_cast<U8>(s.nWarmupLeft));
      --s.nWarmupLeft;
    } else if (!s.bWarmupAcked) {
      vSend3(RADAR_LEAD_DOLLAR, RADAR_CMD_WARMUP, RADAR_ON);  // repeated until acknowledged
    }
    if (s.nWarmupLeft == 0 && s.bWarmupAcked) s.eState = STATE::STANDBY;
  }
  if (s.eState == STATE::WARMING && s.nWarmupLeft == 0 && s.bWarmupAcked) s.eState = STATE::STANDBY;
  if (s.bTuning && !s.bTuneFail && now >= s.tTuneDone) {
    s.bTuning = false;
    vSend3(RADAR_LEAD_DOLLAR, RADAR_CMD_MANUAL_TUNE, RADAR_AUTO_TUNE_DONE);
  }
  vSendSweeps();
}

const char* pcState() {
  switch (s.eState) {
    case STATE::WARMING: return "warming";
    case STATE::STANDBY: return "standby";
    case STATE::TRANSMIT: return "transmit";
  }
  return "?";
}

void vBadPacket(const std::string& sKind) {
  if (sKind == "short") {
    U8 d[RADAR_STATUS_REPLY_SIZE];
    (void)U_RADAR_SERVER_u32WriteStatusReply({}, d);
    vSendTo({d, 30});  // a status reply cut short
  } else if (sKind == "sweep") {
    std::array<U8, 200> d{};
    const RADAR_SWEEP_HEADER h{0, 4, 512, 1024, 0};  // announces 1,068 bytes, carries 200
    (void)U_RADAR_SERVER_u32WriteSweepHeader(h, d);
    vSendTo(d);
  } else {
    const U8 d[4] = {0x40, 0x74, 0x11, 0x0D};
    vSendTo(d);
  }
}

bool bStdinLine(const std::string& sLine) {
  char acWord[32] = {0}, acArg[64] = {0};
  if (sscanf(sLine.c_str(), "%31s %63s", acWord, acArg) < 1) return true;
  const std::string w = acWord, a = acArg;
  if (w == "QUIT") {
    printf("UNIT QUIT\n");
    fflush(stdout);
    return false;
  }
  if (w == "SILENCE") s.bSilent = a != "0";
  if (w == "TRANSMIT") vSetTransmit(true);
  if (w == "STANDBY") vSetTransmit(false);
  if (w == "TUNEFAIL") s.bTuneFail = a != "0";
  if (w == "ERROR" && !a.empty()) {
    BOOLEAN bImage = FALSE;
    U32 u32Bit = 0;
    if (U_RADAR_SERVER_bErrorBit(static_cast<U8>(a[0]), &bImage, &u32Bit))
      (bImage ? s.u8ImageErrors : s.u8SystemErrors) |= static_cast<U8>(1u << u32Bit);
    vSend3(RADAR_LEAD_DOLLAR, RADAR_CMD_ERROR, static_cast<U8>(a[0]));
  }
  if (w == "MODEL" && !a.empty()) {
    s.u32Model = static_cast<U32>(strtoul(a.c_str(), nullptr, 0));
    vSend3(RADAR_LEAD_HASH, RADAR_CMD_MODEL_CODE, static_cast<U8>(s.u32Model));
  }
  if (w == "WARMUP" && !a.empty()) vStartWarmup(atoi(a.c_str()));
  if (w == "BAD") vBadPacket(a);
  printf("UNIT %s state=%s warmup=%d model=%u samples=%u perturn=%u perpacket=%u range=%u gain=%u stc=%u "
         "sector=%u-%u frames=%llu packets=%llu silent=%d\n",
         w.c_str(), pcState(), s.nWarmupLeft, s.u32Model, s.u32Samples, s.u32PerTurn, s.u32PerPacket, s.u32RangeMetres,
         s.u32Gain, s.u32STC, s.u32SectorStart, s.u32SectorEnd, static_cast<unsigned long long>(s.u64Frames),
         static_cast<unsigned long long>(s.u64Packets), s.bSilent ? 1 : 0);
  fflush(stdout);
  return true;
}

// ---- recording ----

// A recording is what the master's radar data task would record from this
// unit: the sweeps in the format the master commands at set-up (512 samples,
// 1,024 sweeps a turn, 4 a packet, an image of 480, so the range spans 240
// samples) at one range, each packet as the master hands it over.
constexpr U32 RECORD_RANGE_IDX = 9;  // 6 NM: the island, the shore and four of the targets
constexpr U32 RECORD_RANGE_SAMPLES = 240;
constexpr U32 RECORD_MAX_TURNS = 1000;

bool bWriteAll(int fd, std::span<const U8> d) {
  while (!d.empty()) {
    const ssize_t n = write(fd, d.data(), d.size());
    if (n < 0 && errno == EINTR) continue;
    if (n == 0) errno = EIO;
    if (n <= 0) return false;
    d = d.subspan(static_cast<size_t>(n));
  }
  return true;
}

// Writes u32Turns turns of the scene as "RadarRecording" in sBase, through a
// temporary name, so a unit never plays a half-written file; the exit status.
int nRecord(const std::string& sBase, U32 u32Turns) {
  s.u32Samples = 512;
  s.u32PerTurn = 1024;
  s.u32PerPacket = 4;
  s.u32RangeSamples = RECORD_RANGE_SAMPLES;
  s.u32RangeMetres = static_cast<U32>(U_RADAR_SERVER_aOpRangeValues()[RECORD_RANGE_IDX]);
  const std::string sPath = sBase + "/RadarRecording", sPart = sPath + ".part";
  const int fd = open(sPart.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
  if (fd < 0) {
    fprintf(stderr, "radar_sim: %s: %s\n", sPart.c_str(), strerror(errno));
    return 1;
  }
  auto pMsg = std::make_unique<MSG_RADAR_DATA>();
  std::array<U8, RADAR_RECORD_BYTES> record{};
  memcpy(record.data(), RADAR_RECORD_MARK, RADAR_RECORD_MARK_BYTES);
  const std::span<U8, RADAR_RECORD_BODY_BYTES> body(record.data() + RADAR_RECORD_MARK_BYTES, RADAR_RECORD_BODY_BYTES);
  const U64 u64Sweeps = static_cast<U64>(u32Turns) * s.u32PerTurn;
  U32 u32Records = 0;
  bool bOk = true;
  for (U64 u64Sweep = 0; bOk && u64Sweep < u64Sweeps; u64Sweep += s.u32PerPacket) {
    std::array<U8, MAX_PACKET> packet;
    const double dSeconds = static_cast<double>(u64Sweep) * TURN_SECONDS / s.u32PerTurn;
    const U32 u32Length = u32MakePacket(u64Sweep, dSeconds, &packet);
    *pMsg = {};
    pMsg->header.Cmd = CMD_ID_RADAR_DATA;
    pMsg->u32Step = 4096 / s.u32PerTurn;
    pMsg->u32SweepPosition = static_cast<U32>(u64Sweep % s.u32PerTurn);
    pMsg->u32DataLen = u32Length;
    pMsg->u32SweepsPerRevolution = s.u32PerTurn;
    pMsg->u32SweepsPerPacket = s.u32PerPacket;
    pMsg->u32RangeIdx = RECORD_RANGE_IDX;
    pMsg->u32Gain = s.u32Gain;
    memcpy(U_RADAR_DATA_pu8Packet(pMsg.get()), packet.data(), u32Length);
    if (U_RADAR_DATA_eCheck(*pMsg) != RADAR_DATA_CHECK::OK) {
      fprintf(stderr, "radar_sim: packet at sweep %llu is not one the unit takes\n",
              static_cast<unsigned long long>(u64Sweep));
      errno = EINVAL;
      bOk = false;
      break;
    }
    U_RADAR_DATA_vEncodeBody(*pMsg, body);
    bOk = bWriteAll(fd, record);
    if (bOk) ++u32Records;
  }
  int nError = bOk ? 0 : errno;
  if (close(fd) != 0 && nError == 0) nError = errno;
  if (nError == 0 && rename(sPart.c_str(), sPath.c_str()) != 0) nError = errno;
  if (nError != 0) {
    fprintf(stderr, "radar_sim: %s not written: %s\n", sPath.c_str(), strerror(nError));
    (void)unlink(sPart.c_str());
    return 1;
  }
  printf("RECORDED %s records=%u turns=%u range=%u\n", sPath.c_str(), u32Records, u32Turns, s.u32RangeMetres);
  fflush(stdout);
  return 0;
}

void vReadOwnAddresses() {
  ifaddrs* pList = nullptr;
  if (getifaddrs(&pList) != 0) return;
  for (ifaddrs* p = pList; p; p = p->ifa_next)
    if (p->ifa_addr && p->ifa_addr->sa_family == AF_INET)
      s.au32Own.push_back(reinterpret_cast<sockaddr_in*>(p->ifa_addr)->sin_addr.s_addr);
  freeifaddrs(pList);
}

}  // namespace

int main(int argc, char** argv) {
  int nWarmup = 30;
  bool bRecord = false;
  std::string sBase;
  long lTurns = 4;
  for (int i = 1; i < argc; ++i) {
    const std::string o = argv[i];
    const bool bValue = i + 1 < argc;
    if (o == "--still") s.bStill = true;
    else if (o == "--port" && bValue) s.u16Port = static_cast<U16>(atoi(argv[++i]));
    else if (o == "--warmup" && bValue) nWarmup = atoi(argv[++i]);
    else if (o == "--model" && bValue) s.u32Model = static_cast<U32>(atoi(argv[++i]));
    else if (o == "--turns" && bValue) lTurns = strtol(argv[++i], nullptr, 10);
    else if (o == "--record") {
      bRecord = true;
      if (bValue && argv[i + 1][0] != '-') sBase = argv[++i];
    } else {
      fprintf(stderr,
              "usage: %s [--port N] [--warmup S] [--model N] [--still]\n"
              "       %s --record [BASE] [--turns N] [--still]\n",
              argv[0], argv[0]);
      return 2;
    }
  }
  if (bRecord) {
    // The unit's base folder, where it looks for the recording to play.
    if (sBase.empty() && getenv("TOLVEX_CWD") != nullptr) sBase = getenv("TOLVEX_CWD");
    if (sBase.empty()) {
      fprintf(stderr, "radar_sim: --record needs the unit's base folder (BASE or TOLVEX_CWD)\n");
      return 2;
    }
    if (lTurns < 1 || lTurns > static_cast<long>(RECORD_MAX_TURNS)) {
      fprintf(stderr, "radar_sim: --turns takes 1 to %u\n", RECORD_MAX_TURNS);
      return 2;
    }
    return nRecord(sBase, static_cast<U32>(lTurns));
  }
  vReadOwnAddresses();
  s.fd = socket(AF_INET, SOCK_DGRAM, 0);
  const int nOne = 1;
  (void)setsockopt(s.fd, SOL_SOCKET, SO_REUSEADDR, &nOne, sizeof nOne);
  (void)setsockopt(s.fd, SOL_SOCKET, SO_BROADCAST, &nOne, sizeof nOne);
  sockaddr_in a{};
  a.sin_family = AF_INET;
  a.sin_addr.s_addr = htonl(INADDR_ANY);
  a.sin_port = htons(s.u16Port);
  if (s.fd < 0 || bind(s.fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0) {
    perror("radar_sim: bind");
    return 1;
  }
  vStartWarmup(nWarmup);
  printf("UNIT READY port=%u warmup=%d model=%u\n", s.u16Port, nWarmup, s.u32Model);
  fflush(stdout);
  std::string sIn;
  for (;;) {
    pollfd p[2] = {{s.fd, POLLIN, 0}, {0, POLLIN, 0}};
    // Ten milliseconds keeps the sweeps within a packet of their time.
    if (poll(p, 2, 10) < 0 && errno != EINTR) break;
    if (p[0].revents & POLLIN) vReceive();
    if (p[1].revents & (POLLIN | POLLHUP)) {
      char ac[256];
      const ssize_t n = read(0, ac, sizeof ac);
      if (n <= 0) break;
      sIn.append(ac, static_cast<size_t>(n));
      size_t nl;
      bool bGo = true;
      while (bGo && (nl = sIn.find('\n')) != std::string::npos) {
        bGo = bStdinLine(sIn.substr(0, nl));
        sIn.erase(0, nl + 1);
      }
      if (!bGo) break;
    }
    vTimers();
  }
  close(s.fd);
  return 0;
}
