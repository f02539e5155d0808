// STAND-IN definitions of the antenna unit's command frames, reply readers
// and range tables the radar server task uses (see t_radar_link_standin.h).
// One output buffer, used by the server task alone.
#include "radar/t_radar_link_standin.h"

#include <cmath>
#include <cstring>

#include "generated/g_mailboxes.h"
#include "runtime/gmsg.h"
#include "runtime/l_log.h"
#include "runtime/u_gmsg.h"

namespace {

U8 s_sOutMsg[RADAR_OUT_MSG_SIZE];
U32 s_u32MsgLength = 0;
RADAR_SEND_FN s_pfSend = nullptr;

constexpr std::array<S32, RADAR_NUM_OP_RANGES> OP_RANGES = {231,   463,   926,   1389,  1852,  2778,
                                                             3704,  5556,  7408,  11112, 14816, 22224,
                                                             29632, 44448, 59264, 66672, 88896};
constexpr float RANGES_NM[RADAR_NUM_RANGES] = {0.125f, 0.25f, 0.5f, 0.75f, 1.0f, 1.5f, 2.0f,  3.0f, 4.0f,
                                               6.0f,   8.0f,  12.0f, 16.0f, 24.0f, 32.0f, 36.0f, 48.0f};

// A frame of lead, code, a value of nBytes big-endian bytes and CR, NUL after it.
int nFrame(U8 u8Lead, U8 u8Code, U32 u32Value, int nBytes) {
  s_sOutMsg[0] = u8Lead;
  s_sOutMsg[1] = u8Code;
  for (int i = 0; i < nBytes; ++i) s_sOutMsg[2 + i] = static_cast<U8>(u32Value >> (8 * (nBytes - 1 - i)));
  s_sOutMsg[2 + nBytes] = RADAR_CR;
  s_sOutMsg[3 + nBytes] = 0;
  return 3 + nBytes;
}

bool bIn(int n, std::initializer_list<int> l) {
  for (int v : l)
    if (v == n) return true;
  return false;
}

BOOLEAN bSend(int nLength, const char* pcFailure) {
  s_u32MsgLength = static_cast<U32>(nLength);
  const BOOLEAN b = U_RADAR_SERVER_bSendMessageToRadar();
  if (!b) log_me("%s", pcFailure);
  return b;
}
constexpr const char* SETUP_FAILED = "vOnSetupStartTransmission UDP Send failed";

}  // namespace

const std::array<S32, RADAR_NUM_OP_RANGES>& U_RADAR_SERVER_aOpRangeValues() { return OP_RANGES; }

U32 U_RADAR_SERVER_u32ConvertRangeToIdx(float fRangeInNM) {
  for (U32 i = 0; i < RADAR_NUM_RANGES; ++i)
    if (RANGES_NM[i] == fRangeInNM) return i;
  return RADAR_RANGE_IDX_NONE;
}

float U_RADAR_fConvertIdxToRange(U32 u32Idx) { return u32Idx < RADAR_NUM_RANGES ? RANGES_NM[u32Idx] : 0.0f; }

U32 U_RADAR_u32MaxOperationalRange(U32 u32Model) { return u32Model == 10 ? 16 : u32Model == 14 ? 15 : 13; }

const U8* U_RADAR_SERVER_pu8OutMsg() { return s_sOutMsg; }
U32 U_RADAR_SERVER_u32MsgLength() { return s_u32MsgLength; }
void U_RADAR_SERVER_vSetSendHook(RADAR_SEND_FN pfSend) { s_pfSend = pfSend; }

BOOLEAN U_RADAR_SERVER_bSendMessageToRadar() {
  if (s_u32MsgLength == 0) return FALSE;
  if (s_pfSend != nullptr) return s_pfSend(s_sOutMsg, s_u32MsgLength);
  GMSG_ADDRESS dst{};
  GMSG_vMakeSocketAddress(&dst, 0xFFFFFFFFu, RADAR_ANTENNA_PORT);
  return U_GMSG_bSendUdpMsgNoReply(M_RADAR_SERVER, &dst, s_sOutMsg, s_u32MsgLength);
}

// ---- builders ----

int U_RADAR_SERVER_nSerialNumber() { return nFrame(RADAR_LEAD_DOLLAR, RADAR_CMD_SERIAL_NUMBER, RADAR_ON, 1); }
int U_RADAR_SERVER_nFineTuning(int n) { return n >= 0 && n <= 255 ? nFrame(RADAR_LEAD_DOLLAR, RADAR_CMD_FINE_TUNE, n, 1) : 0; }
int U_RADAR_SERVER_nCoarseTuning(int n) {
  return n >= 0 && n <= 255 ? nFrame(RADAR_LEAD_DOLLAR, RADAR_CMD_COARSE_TUNE, n, 1) : 0;
}
int U_RADAR_SERVER_nManualTuning(int n) { return nFrame(RADAR_LEAD_DOLLAR, RADAR_CMD_MANUAL_TUNE, n & 0xFF, 1); }
int U_RADAR_SERVER_nGainAdjustment(int n) { return n >= 0 && n <= 255 ? nFrame(RADAR_LEAD_DOLLAR, RADAR_CMD_GAIN, n, 1) : 0; }
int U_RADAR_SERVER_nSTCAdjustment(int n) { return n >= 0 && n <= 255 ? nFrame(RADAR_LEAD_DOLLAR, RADAR_CMD_STC, n, 1) : 0; }
int U_RADAR_SERVER_nSectorTransmissionOff(U32 s, U32 e) {
  return nFrame(RADAR_LEAD_AMP, RADAR_CMD_SECTOR_OFF, (s & 0xFFFF) << 16 | (e & 0xFFFF), 4);
}
int U_RADAR_SERVER_nOperationRange(int nId, long lRange) {
  if (nId < 0 || nId > 2) return 0;
  const U8 u8Code = static_cast<U8>(RADAR_CMD_OP_RANGE + 4 * nId + ((lRange >> 16) & 0xFF));
  return nFrame(RADAR_LEAD_AMP, u8Code, static_cast<U32>(lRange) & 0xFFFF, 2);
}
int U_RADAR_SERVER_nAutoTuning() { return nFrame(RADAR_LEAD_AMP, RADAR_CMD_AUTO_TUNE, 0, 1); }

// ---- senders ----

void U_RADAR_SERVER_vOnFineTuneSet(int n) { (void)bSend(U_RADAR_SERVER_nFineTuning(n), "Manual Tune Fine Tune UDP Send failed"); }
void U_RADAR_SERVER_vOnCoarseTuneSet(int n) {
  (void)bSend(U_RADAR_SERVER_nCoarseTuning(n), "Manual Tune Coarse Tune UDP Send failed");
}
void U_RADAR_SERVER_vManualTuneStart() {
  (void)bSend(U_RADAR_SERVER_nManualTuning(RADAR_MANUAL_TUNE_START), "Manual Tune Start UDP Send failed");
}
void U_RADAR_SERVER_vOnManualTuneEnd() {
  (void)bSend(U_RADAR_SERVER_nManualTuning(RADAR_MANUAL_TUNE_END), "Manual Tune End UDP Send failed");
}
void U_RADAR_SERVER_vOnSetGain(int n) { (void)bSend(U_RADAR_SERVER_nGainAdjustment(n), "vOnSetGain UDP Send failed"); }
void U_RADAR_SERVER_vOnSetSTC(int n) { (void)bSend(U_RADAR_SERVER_nSTCAdjustment(n), "vOnSetSTC UDP Send failed"); }
void U_RADAR_SERVER_vOnAutoGain() { (void)bSend(nFrame(RADAR_LEAD_DOLLAR, RADAR_CMD_AUTO_GAIN, RADAR_OFF, 1), SETUP_FAILED); }
void U_RADAR_SERVER_vOnAutoSTC_FTC() {
  (void)bSend(nFrame(RADAR_LEAD_DOLLAR, RADAR_CMD_AUTO_STC_FTC, RADAR_OFF, 1), SETUP_FAILED);
}
void U_RADAR_SERVER_vOnAutoGainPreset() { (void)bSend(nFrame(RADAR_LEAD_AMP, RADAR_CMD_AUTO_GAIN_PRESET, 11, 1), SETUP_FAILED); }
void U_RADAR_SERVER_vOnManualGainPreset() {
  (void)bSend(nFrame(RADAR_LEAD_AMP, RADAR_CMD_MANUAL_GAIN_PRESET, 11, 1),
              "U_RADAR_SERVER_vOnManualGainPreset() UDP Send failed");
}
void U_RADAR_SERVER_vOnAutoSTCPreset() { (void)bSend(nFrame(RADAR_LEAD_AMP, RADAR_CMD_AUTO_STC_PRESET, 0, 1), SETUP_FAILED); }
void U_RADAR_SERVER_vOnManualSTCPreset() {
  (void)bSend(nFrame(RADAR_LEAD_AMP, RADAR_CMD_MANUAL_STC_PRESET, 0, 1), SETUP_FAILED);
}
void U_RADAR_SERVER_vOnHarborSTCPreset() {
  (void)bSend(nFrame(RADAR_LEAD_AMP, RADAR_CMD_HARBOR_STC_PRESET, 0, 1), SETUP_FAILED);
}
void U_RADAR_SERVER_vOnSTCCurvePreset() { (void)bSend(nFrame(RADAR_LEAD_AMP, RADAR_CMD_STC_CURVE_PRESET, 4, 1), SETUP_FAILED); }
void U_RADAR_SERVER_vOnMainBangSuppression(U32 v) {
  (void)bSend(nFrame(RADAR_LEAD_AMP, RADAR_CMD_MAIN_BANG, v & 0xFF, 1), "MainBangSuppression UDP Send failed");
}
void U_RADAR_SERVER_vOnTriggerDelay(U32 v) {
  (void)bSend(nFrame(RADAR_LEAD_AMP, RADAR_CMD_TRIGGER_DELAY, v & 0xFF, 1), "Trigger Delay UDP Send failed");
}
void U_RADAR_SERVER_vOnHeadingLineAdjustment(U32 v) {
  (void)bSend(nFrame(RADAR_LEAD_AMP, RADAR_CMD_HEADING_LINE, v & 0xFFFF, 2), "HeadingLineAdjustment UDP Send failed");
}
void U_RADAR_SERVER_vOnParkPosition(U32 v) {
  (void)bSend(nFrame(RADAR_LEAD_AMP, RADAR_CMD_PARK_POSITION, v & 0xFFFF, 2), "Antenna Park Position UDP Send failed");
}
void U_RADAR_SERVER_vOnSectorTransmissionOff(U32 u32Start, U32 u32End, U32 u32Offset) {
  const S32 s32Shift = u32Offset == 1024 ? 0 : 2 * static_cast<S32>(u32Offset);
  auto fit = [&](U32 u) {
    const S32 s = static_cast<S32>(u) + s32Shift;
    return static_cast<U32>(s < 0 ? s + 1024 : s & 0x3FF);
  };
  (void)bSend(U_RADAR_SERVER_nSectorTransmissionOff(fit(u32Start), fit(u32End)),
              "Sector Transmission Off UDP Send failed");
}
void U_RADAR_SERVER_vOnSetIR(U32 v) { (void)bSend(nFrame(RADAR_LEAD_AMP, RADAR_CMD_IR, v & 0xFF, 1), "vOnSetIR UDP Send failed"); }
void U_RADAR_SERVER_vOnSetFTC(U32 u32Level) {
  const U32 u = u32Level >= 1 && u32Level <= 8 ? u32Level * 0x11 : 0;
  (void)bSend(nFrame(RADAR_LEAD_AMP, RADAR_CMD_FTC, u, 1), "vOnSetFTC UDP Send failed");
}
void U_RADAR_SERVER_vOnSetOpRange(U32 u32RangeIdx) {
  const int n = u32RangeIdx < RADAR_NUM_OP_RANGES ? U_RADAR_SERVER_nOperationRange(0, OP_RANGES[u32RangeIdx]) : 0;
  (void)bSend(n, "vOnSetOperationRange UDP Send failed");
}
BOOLEAN U_RADAR_SERVER_bAutoTuneStart() { return bSend(U_RADAR_SERVER_nAutoTuning(), "Auto Tune Start UDP Send failed"); }
void U_RADAR_SERVER_vOnEXPOnOff() { (void)bSend(nFrame(RADAR_LEAD_AMP, RADAR_CMD_EXP, RADAR_OFF, 1), SETUP_FAILED); }
void U_RADAR_SERVER_vOnDirectionMode() { (void)bSend(nFrame(RADAR_LEAD_AMP, RADAR_CMD_DIRECTION_MODE, 0x48, 1), SETUP_FAILED); }
void U_RADAR_SERVER_vOnBearing() { (void)bSend(nFrame(RADAR_LEAD_AMP, RADAR_CMD_BEARING, 0, 2), SETUP_FAILED); }
void U_RADAR_SERVER_vOnTrailSetting() { (void)bSend(nFrame(RADAR_LEAD_AMP, RADAR_CMD_TRAILS, 0, 1), SETUP_FAILED); }
void U_RADAR_SERVER_vOnBroadcastSetting() { (void)bSend(nFrame(RADAR_LEAD_AMP, RADAR_CMD_BROADCAST, RADAR_OFF, 1), SETUP_FAILED); }
void U_RADAR_SERVER_vOnRadarData(int nResolution, int nSweepsPerRotation, int nVideoLevel, int nSweepsPerPacket) {
  (void)bSend(bIn(nResolution, {256, 512, 1024}) ? nFrame(RADAR_LEAD_AMP, RADAR_CMD_SWEEP_RESOLUTION, nResolution, 2) : 0,
              SETUP_FAILED);
  (void)bSend(bIn(nSweepsPerRotation, {1024, 2048, 4096})
                  ? nFrame(RADAR_LEAD_AMP, RADAR_CMD_SWEEPS_PER_ROTATION, nSweepsPerRotation, 2)
                  : 0,
              SETUP_FAILED);
  (void)bSend(bIn(nVideoLevel, {2, 4}) ? nFrame(RADAR_LEAD_AMP, RADAR_CMD_VIDEO_LEVEL, nVideoLevel, 1) : 0, SETUP_FAILED);
  (void)bSend(bIn(nSweepsPerPacket, {2, 4, 8}) ? nFrame(RADAR_LEAD_AMP, RADAR_CMD_SWEEPS_PER_PACKET, nSweepsPerPacket, 1)
                                               : 0,
              SETUP_FAILED);
}
void U_RADAR_SERVER_vOnSetTransferMode(int n) {
  (void)bSend(bIn(n, {0x00, 0x11, 0x22}) ? nFrame(RADAR_LEAD_AMP, RADAR_CMD_TRANSFER_MODE, n, 1) : 0, SETUP_FAILED);
}
void U_RADAR_SERVER_vOnSetImageSize(int n) {
  const bool b = bIn(n, {240, 480});
  (void)bSend(b ? nFrame(RADAR_LEAD_AMP, RADAR_CMD_IMAGE_SIZE_X, n, 2) : 0, SETUP_FAILED);
  (void)bSend(b ? nFrame(RADAR_LEAD_AMP, RADAR_CMD_IMAGE_SIZE_Y, n, 2) : 0, SETUP_FAILED);
}
void U_RADAR_SERVER_vOnSetPulseWidth(int n) {
  (void)bSend(bIn(n, {0, 1}) ? nFrame(RADAR_LEAD_AMP, RADAR_CMD_PULSE_WIDTH, n, 1) : 0, SETUP_FAILED);
}
void U_RADAR_SERVER_vOnAntennaRotationSpeed(int n) {
  (void)bSend(bIn(n, {0, 1}) ? nFrame(RADAR_LEAD_AMP, RADAR_CMD_ROTATION_SPEED, n, 1) : 0,
              "U_RADAR_SERVER_vOnAntennaRotationSpeed UDP Send failed");
}
void U_RADAR_SERVER_vOnDemoMode() {
  (void)bSend(nFrame(RADAR_LEAD_AMP, RADAR_CMD_DEMO_MODE, 0, 1), "U_RADAR_SERVER_nDemoMode UDP Send failed");
}
void U_RADAR_SERVER_vOnUnknown1() { (void)bSend(nFrame(RADAR_LEAD_AMP, RADAR_CMD_UNKNOWN1, 6, 1), SETUP_FAILED); }
void U_RADAR_SERVER_vOnDefaultUnknown_62() {
  (void)bSend(nFrame(RADAR_LEAD_AMP, RADAR_CMD_DEFAULT_62, 0, 1), "U_RADAR_SERVER_vOnDefaultUnknown_62 UDP Send failed");
}
void U_RADAR_SERVER_vOnDefaultUnknown_9b() {
  (void)bSend(nFrame(RADAR_LEAD_AMP, RADAR_CMD_DEFAULT_9B, 0, 2), "U_RADAR_SERVER_vOnDefaultUnknown_9b UDP Send failed");
}
void U_RADAR_SERVER_vOnDefaultUnknown_fb() {
  (void)bSend(nFrame(RADAR_LEAD_AMP, RADAR_CMD_DEFAULT_FB, 0, 1), "U_RADAR_SERVER_vOnDefaultUnknown_fb UDP Send failed");
}
void U_RADAR_SERVER_vOnDefaultUnknown_fc() {
  (void)bSend(nFrame(RADAR_LEAD_AMP, RADAR_CMD_DEFAULT_FC, 1, 1), "U_RADAR_SERVER_vOnDefaultUnknown_fc UDP Send failed");
}
void U_RADAR_SERVER_vStartTransmission() {
  (void)bSend(nFrame(RADAR_LEAD_AMP, RADAR_CMD_TRANSMIT, RADAR_ON, 1), "vOnStartTransmission UDP Send failed");
}
void U_RADAR_SERVER_vOnStartTransmission() { U_RADAR_SERVER_vStartTransmission(); }
BOOLEAN U_RADAR_SERVER_bStopTransmission() {
  return bSend(nFrame(RADAR_LEAD_AMP, RADAR_CMD_TRANSMIT, RADAR_OFF, 1), "vOnStopTransmission UDP Send failed");
}
void U_RADAR_SERVER_vSendHeartBeat() {
  (void)bSend(nFrame(RADAR_LEAD_AMP, RADAR_CMD_HEARTBEAT, RADAR_ON, 1), "vSendHeartBeat UDP Send failed");
}
void U_RADAR_SERVER_vSendReadStatusMessage() {
  (void)bSend(nFrame(RADAR_LEAD_AMP, RADAR_CMD_STATUS, RADAR_ON, 1), "vOnStatusRequest UDP Send failed");
}
void U_RADAR_SERVER_vOnStatusRequest() { U_RADAR_SERVER_vSendReadStatusMessage(); }
void U_RADAR_SERVER_vPresetValuesRequest() {
  (void)bSend(nFrame(RADAR_LEAD_AMP, RADAR_CMD_IP_ADDRESS, RADAR_ON, 1), "vOnPresetValuesRequest::IPAddress UDP Send failed");
  (void)bSend(nFrame(RADAR_LEAD_AMP, RADAR_CMD_SUBNET_MASK, RADAR_ON, 1),
              "vOnPresetValuesRequest::SubnetMask UDP Send failed");
  (void)bSend(nFrame(RADAR_LEAD_AMP, RADAR_CMD_MAC_ADDRESS, RADAR_ON, 1),
              "vOnPresetValuesRequest::MACAddress UDP Send failed");
  (void)bSend(nFrame(RADAR_LEAD_AMP, RADAR_CMD_MODEL_CODE, RADAR_MODEL_REQUEST, 1),
              "vOnPresetValuesRequest::ModelCode UDP Send failed");
  (void)bSend(U_RADAR_SERVER_nSerialNumber(), "vOnPresetValuesRequest::SerialNumber UDP Send failed");
}
void U_RADAR_SERVER_vOnPresetValuesRequest() { U_RADAR_SERVER_vPresetValuesRequest(); }
void U_RADAR_SERVER_vWarmupACK() { (void)bSend(nFrame(RADAR_LEAD_HASH, RADAR_CMD_WARMUP, RADAR_ON, 1), "Warmup ACK UDP Send failed"); }
void U_RADAR_SERVER_vAutoTuneDone(std::span<const U8> report) {
  (void)bSend(report.size() > 2 ? nFrame(RADAR_LEAD_HASH, RADAR_CMD_MANUAL_TUNE, report[2], 1) : 0,
              "Auto Tune Done UDP Send failed");
}

// ---- commands as the unit reads them ----

BOOLEAN U_RADAR_SERVER_bReadCommand(std::span<const U8> frame, RADAR_COMMAND* pCommand) {
  const size_t n = frame.size();
  if ((n != 4 && n != 5 && n != 7) || frame[n - 1] != RADAR_CR) return FALSE;
  if (frame[0] != RADAR_LEAD_DOLLAR && frame[0] != RADAR_LEAD_AMP && frame[0] != RADAR_LEAD_HASH) return FALSE;
  RADAR_COMMAND c{frame[0], frame[1], 0, static_cast<U32>(n)};
  for (size_t i = 2; i + 1 < n; ++i) c.u32Value = c.u32Value << 8 | frame[i];
  *pCommand = c;
  return TRUE;
}

BOOLEAN U_RADAR_SERVER_bReadOperationRange(const RADAR_COMMAND& c, U32* pu32Id, U32* pu32Metres) {
  if (c.u8Lead != RADAR_LEAD_AMP || c.u32Length != 5 || c.u8Code < 0x20 || c.u8Code > 0x2B) return FALSE;
  *pu32Id = (c.u8Code - 0x20u) / 4;
  *pu32Metres = ((c.u8Code - 0x20u) % 4) << 16 | c.u32Value;
  return TRUE;
}

BOOLEAN U_RADAR_SERVER_bReadSector(const RADAR_COMMAND& c, U32* pu32Start, U32* pu32End) {
  if (c.u8Code != RADAR_CMD_SECTOR_OFF || c.u32Length != 7) return FALSE;
  *pu32Start = c.u32Value >> 16;
  *pu32End = c.u32Value & 0xFFFF;
  return TRUE;
}

// ---- replies ----

U32 U_RADAR_SERVER_u32SweepPacketLength(const RADAR_SWEEP_HEADER& h) {
  return RADAR_SWEEP_HEADER_SIZE + static_cast<U32>(h.u8Sweeps) * (h.u16Samples >> 1);
}

namespace {
U16 u16Be(std::span<const U8> d, size_t at) { return static_cast<U16>(d[at] << 8 | d[at + 1]); }
U16 u16Le(std::span<const U8> d, size_t at) { return static_cast<U16>(d[at] | d[at + 1] << 8); }

RADAR_REPLY eReadHash(std::span<const U8> d, RADAR_REPLY_FIELDS* f) {
  const size_t n = d.size();
  switch (d[1]) {
    case RADAR_CMD_MANUAL_TUNE:
      if (n < 3) return RADAR_REPLY::TOO_SHORT;
      return d[2] == RADAR_MANUAL_TUNE_END ? RADAR_REPLY::TUNE_END : RADAR_REPLY::IGNORED;
    case RADAR_CMD_MODEL_CODE:
    case RADAR_CMD_TRANSMIT:
      if (n < 3) return RADAR_REPLY::TOO_SHORT;
      f->u8Value = d[2];
      return d[1] == RADAR_CMD_MODEL_CODE ? RADAR_REPLY::MODEL : RADAR_REPLY::TRANSMISSION;
    case RADAR_CMD_STATUS: {
      if (n < RADAR_STATUS_REPLY_SIZE) return RADAR_REPLY::TOO_SHORT;
      RADAR_STATUS_REPLY& s = f->Status;
      s.u8Flags = d[2];
      s.u8SystemErrors = d[3];
      s.u8ImageErrors = d[4];
      s.u8TuneMode = d[5];
      s.u8TriggerDelay = d[6];
      s.u16HeadingLine = u16Be(d, 7);
      s.au8RangeId[0] = d[14];
      s.au8RangeId[1] = d[15];
      s.au8Gain[0] = d[19];
      s.au8Gain[1] = d[20];
      s.au8FTC[0] = d[22];
      s.au8FTC[1] = d[23];
      s.au8STC[0] = d[25];
      s.au8STC[1] = d[26];
      s.u8IR = d[27];
      s.u8EXP = d[28];
      s.u8ImageMode = d[29];
      s.u16HeadLine = u16Be(d, 30);
      s.u16Tuning = u16Be(d, 32);
      s.u16ParkPosition = u16Be(d, 65);
      return RADAR_REPLY::STATUS;
    }
    case RADAR_CMD_SECTOR_OFF:
      if (n < 6) return RADAR_REPLY::TOO_SHORT;
      f->u16Start = u16Be(d, 2);
      f->u16End = u16Be(d, 4);
      return RADAR_REPLY::SECTOR;
    case RADAR_CMD_IP_ADDRESS:
    case RADAR_CMD_SUBNET_MASK:
      if (n < 6) return RADAR_REPLY::TOO_SHORT;
      memcpy(f->au8Octets, d.data() + 2, 4);
      return d[1] == RADAR_CMD_IP_ADDRESS ? RADAR_REPLY::IP_ADDRESS : RADAR_REPLY::SUBNET_MASK;
    case RADAR_CMD_HEARTBEAT:
      return RADAR_REPLY::HEARTBEAT;
    default:
      return RADAR_REPLY::IGNORED;
  }
}

RADAR_REPLY eReadReport(std::span<const U8> d, RADAR_REPLY_FIELDS* f) {
  if (d[1] != RADAR_CMD_WARMUP && d[1] != RADAR_CMD_ERROR && d[1] != RADAR_CMD_MANUAL_TUNE) return RADAR_REPLY::IGNORED;
  if (d.size() < 3) return RADAR_REPLY::TOO_SHORT;
  f->u8Value = d[2];
  if (d[1] == RADAR_CMD_WARMUP) return RADAR_REPLY::WARMUP;
  if (d[1] == RADAR_CMD_ERROR) return RADAR_REPLY::ERROR;
  return d[2] == RADAR_AUTO_TUNE_DONE ? RADAR_REPLY::AUTO_TUNE_DONE : RADAR_REPLY::IGNORED;
}
}  // namespace

RADAR_REPLY U_RADAR_SERVER_eReadReply(std::span<const U8> d, RADAR_REPLY_FIELDS* f) {
  if (d.empty()) return RADAR_REPLY::IGNORED;
  if (d[0] == RADAR_LEAD_SWEEP) {
    if (d.size() < RADAR_SWEEP_HEADER_SIZE) return RADAR_REPLY::TOO_SHORT;
    RADAR_SWEEP_HEADER& h = f->Sweep;
    h.u8ImageErrors = d[15];
    h.u8Sweeps = d[37];
    h.u16Samples = u16Le(d, 38);
    h.u16SweepsPerRotation = u16Le(d, 40);
    h.u16FirstSweep = u16Le(d, 42);
    const U32 u32Length = U_RADAR_SERVER_u32SweepPacketLength(h);
    return u32Length <= d.size() && u32Length <= RADAR_DATA_MSG_MAX ? RADAR_REPLY::SWEEP : RADAR_REPLY::BAD_SWEEP;
  }
  const bool bHash = d[0] == RADAR_LEAD_HASH;
  if (!bHash && d[0] != RADAR_LEAD_DOLLAR && d[0] != RADAR_LEAD_AMP) return RADAR_REPLY::IGNORED;
  if (d.size() < 2) return RADAR_REPLY::TOO_SHORT;
  return bHash ? eReadHash(d, f) : eReadReport(d, f);
}

BOOLEAN U_RADAR_SERVER_bErrorBit(U8 u8Letter, BOOLEAN* pbImage, U32* pu32Bit) {
  struct BIT {
    char c;
    BOOLEAN bImage;
    U32 u32Bit;
  };
  constexpr BIT BITS[] = {{'r', FALSE, 0}, {'R', FALSE, 1}, {'D', FALSE, 4}, {'A', TRUE, 0},
                          {'S', TRUE, 1},  {'T', TRUE, 2},  {'s', TRUE, 3}};
  for (const BIT& b : BITS) {
    if (static_cast<U8>(b.c) != u8Letter) continue;
    *pbImage = b.bImage;
    *pu32Bit = b.u32Bit;
    return TRUE;
  }
  return FALSE;
}

const char* U_RADAR_SERVER_pcRangeIdText(U32 u32RangeId) {
  constexpr const char* TEXTS[RADAR_NUM_RANGE_IDS] = {"0.125nm", "0.25nm", "0.5nm", "0.75nm", "1nm",  "1.5nm", "2nm",
                                                      "3nm",     "4nm",    "6nm",   "8nm",    "12nm", "16nm",  "24nm",
                                                      "32nm",    "36nm",   "48nm",  "64nm",   "72nm", "96nm"};
  return u32RangeId < RADAR_NUM_RANGE_IDS ? TEXTS[u32RangeId] : "?";
}

U32 U_RADAR_SERVER_u32WriteStatusReply(const RADAR_STATUS_REPLY& s, std::span<U8> out) {
  if (out.size() < RADAR_STATUS_REPLY_SIZE) return 0;
  std::fill(out.begin(), out.begin() + RADAR_STATUS_REPLY_SIZE, 0);
  out[0] = RADAR_LEAD_HASH;
  out[1] = RADAR_CMD_STATUS;
  out[2] = s.u8Flags;
  out[3] = s.u8SystemErrors;
  out[4] = s.u8ImageErrors;
  out[65] = static_cast<U8>(s.u16ParkPosition >> 8);
  out[66] = static_cast<U8>(s.u16ParkPosition);
  return RADAR_STATUS_REPLY_SIZE;
}

U32 U_RADAR_SERVER_u32WriteSweepHeader(const RADAR_SWEEP_HEADER& h, std::span<U8> out) {
  if (out.size() < RADAR_SWEEP_HEADER_SIZE) return 0;
  std::fill(out.begin(), out.begin() + RADAR_SWEEP_HEADER_SIZE, 0);
  out[0] = RADAR_LEAD_SWEEP;
  out[15] = h.u8ImageErrors;
  out[37] = h.u8Sweeps;
  out[38] = static_cast<U8>(h.u16Samples);
  out[39] = static_cast<U8>(h.u16Samples >> 8);
  out[40] = static_cast<U8>(h.u16SweepsPerRotation);
  out[41] = static_cast<U8>(h.u16SweepsPerRotation >> 8);
  out[42] = static_cast<U8>(h.u16FirstSweep);
  out[43] = static_cast<U8>(h.u16FirstSweep >> 8);
  return RADAR_SWEEP_HEADER_SIZE;
}

// ---- message descriptors ----

namespace {
const G_DATA_TYPE* const s_apSettingChangeMembers[] = {&DT_UNSIGNED32, &DT_UNSIGNED32, &DT_UNSIGNED32,
                                                       &DT_UNSIGNED32, nullptr};
const G_DATA_TYPE* const s_apRequestMembers[] = {&DT_UNSIGNED32, &DT_UNSIGNED32, nullptr};
}  // namespace

const G_DATA_TYPE DT_RADAR_SETTING_CHANGE =
    DATATYPE_Struct("DT_RADAR_SETTING_CHANGE", sizeof(RADAR_SETTING_CHANGE), s_apSettingChangeMembers);
const G_DATA_TYPE DT_RADAR_REQUEST_DATA =
    DATATYPE_Struct("DT_RADAR_REQUEST_DATA", sizeof(RADAR_REQUEST_DATA), s_apRequestMembers);
