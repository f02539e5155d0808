// Builders of the radar antenna unit's command frames. Each writes one frame
// into the start of the shared output buffer and returns its length, or
// returns 0 and leaves the buffer alone when the value is not one the unit
// accepts. Called by the radar server task only (its senders); the antenna
// unit's stand-in and the tests call them to make frames.
//
//   "&" 0x21 0x5B 0x40 CR   operating range 88896 m, range id 0:
//   lead, code 0x20 + bits 16..17 of the metres, bits 8..15, bits 0..7, end.
#include "radar/u_radar_server.h"

#include <initializer_list>

namespace {

U8 s_sOutMsg[RADAR_OUT_MSG_SIZE];

constexpr std::array<S32, RADAR_NUM_OP_RANGES> s_aOpRangeValues = {
    231, 463, 926, 1389, 1852, 2778, 3704, 5556, 7408, 11112, 14816, 22224, 29632, 44448, 59264, 66672, 88896};
constexpr std::array<float, RADAR_NUM_OP_RANGES> RANGES_NM = {0.125f, 0.25f, 0.5f, 0.75f, 1.0f, 1.5f,
                                                              2.0f,   3.0f,  4.0f, 6.0f,  8.0f, 12.0f,
                                                              16.0f,  24.0f, 32.0f, 36.0f, 48.0f};
// Largest range in metres the frame can carry: 18 bits, the top two in the code byte.
constexpr long OP_RANGE_MAX = 0x3FFFF;

// Writes lead, code, the value's low nBytes bytes big-endian, CR and a NUL
// that is not counted; the frame's length.
int nFrame(U8 u8Lead, U8 u8Code, U32 u32Value, int nBytes) {
  int n = 0;
  s_sOutMsg[n++] = u8Lead;
  s_sOutMsg[n++] = u8Code;
  for (int i = nBytes - 1; i >= 0; --i) s_sOutMsg[n++] = static_cast<U8>(u32Value >> (8 * i));
  s_sOutMsg[n++] = RADAR_CR;
  s_sOutMsg[n] = 0;
  return n;
}

int nByte(U8 u8Lead, U8 u8Code, int nValue) { return nFrame(u8Lead, u8Code, static_cast<U32>(nValue), 1); }
int nWord(U8 u8Lead, U8 u8Code, int nValue) { return nFrame(u8Lead, u8Code, static_cast<U32>(nValue), 2); }
int nSwitch(U8 u8Lead, U8 u8Code, int nOnOff) { return nByte(u8Lead, u8Code, nOnOff ? RADAR_ON : RADAR_OFF); }

bool bIn(int nValue, int nLow, int nHigh) { return nValue >= nLow && nValue <= nHigh; }
bool bOneOf(int nValue, std::initializer_list<int> values) {
  for (int v : values)
    if (v == nValue) return true;
  return false;
}

}  // namespace

const std::array<S32, RADAR_NUM_OP_RANGES>& U_RADAR_SERVER_aOpRangeValues() { return s_aOpRangeValues; }

U32 U_RADAR_SERVER_u32ConvertRangeToIdx(float fRangeInNM) {
  for (U32 i = 0; i < RADAR_NUM_OP_RANGES; ++i)
    if (RANGES_NM[i] == fRangeInNM) return i;
  return RADAR_RANGE_IDX_NONE;
}

const U8* U_RADAR_SERVER_pu8OutMsg() { return s_sOutMsg; }

int U_RADAR_SERVER_nSerialNumber() { return nByte(RADAR_LEAD_DOLLAR, RADAR_CMD_SERIAL_NUMBER, RADAR_ON); }
int U_RADAR_SERVER_nFineTuning(int nValue) {
  return bIn(nValue, 0, 255) ? nByte(RADAR_LEAD_DOLLAR, RADAR_CMD_FINE_TUNE, nValue) : 0;
}
int U_RADAR_SERVER_nCoarseTuning(int nValue) {
  return bIn(nValue, 0, 255) ? nByte(RADAR_LEAD_DOLLAR, RADAR_CMD_COARSE_TUNE, nValue) : 0;
}
int U_RADAR_SERVER_nManualTuning(int nValue) { return nByte(RADAR_LEAD_DOLLAR, RADAR_CMD_MANUAL_TUNE, nValue); }
int U_RADAR_SERVER_nGainAdjustment(int nValue) {
  return bIn(nValue, 0, 255) ? nByte(RADAR_LEAD_DOLLAR, RADAR_CMD_GAIN, nValue) : 0;
}
int U_RADAR_SERVER_nSTCAdjustment(int nValue) {
  return bIn(nValue, 0, 255) ? nByte(RADAR_LEAD_DOLLAR, RADAR_CMD_STC, nValue) : 0;
}
int U_RADAR_SERVER_nAutoGain(int nOnOff) { return nSwitch(RADAR_LEAD_DOLLAR, RADAR_CMD_AUTO_GAIN, nOnOff); }
int U_RADAR_SERVER_nAutoSTC_FTC(int nOnOff) { return nSwitch(RADAR_LEAD_DOLLAR, RADAR_CMD_AUTO_STC_FTC, nOnOff); }
int U_RADAR_SERVER_nUnknown5(int nValue) { return nByte(RADAR_LEAD_DOLLAR, RADAR_CMD_UNKNOWN5, nValue); }
int U_RADAR_SERVER_nAutoGainPreset(int nValue) {
  return bIn(nValue, 0, 50) ? nByte(RADAR_LEAD_AMP, RADAR_CMD_AUTO_GAIN_PRESET, nValue) : 0;
}
int U_RADAR_SERVER_nAutoSTCPreset(int nValue) {
  return bIn(nValue, 0, 50) ? nByte(RADAR_LEAD_AMP, RADAR_CMD_AUTO_STC_PRESET, nValue) : 0;
}
int U_RADAR_SERVER_nManualSTCPreset(int nValue) { return nByte(RADAR_LEAD_AMP, RADAR_CMD_MANUAL_STC_PRESET, nValue); }
int U_RADAR_SERVER_nSTCCurvePreset(int nValue) {
  return bIn(nValue, 0, 8) ? nByte(RADAR_LEAD_AMP, RADAR_CMD_STC_CURVE_PRESET, nValue) : 0;
}
int U_RADAR_SERVER_nMainBangSuppression(int nValue) { return nByte(RADAR_LEAD_AMP, RADAR_CMD_MAIN_BANG, nValue); }
int U_RADAR_SERVER_nTriggerDelay(int nValue) { return nByte(RADAR_LEAD_AMP, RADAR_CMD_TRIGGER_DELAY, nValue); }
int U_RADAR_SERVER_nHeadingLineAdjustment(int nValue) { return nWord(RADAR_LEAD_AMP, RADAR_CMD_HEADING_LINE, nValue); }
int U_RADAR_SERVER_nParkPosition(int nValue) { return nWord(RADAR_LEAD_AMP, RADAR_CMD_PARK_POSITION, nValue); }
int U_RADAR_SERVER_nSectorTransmissionOff(U32 u32Start, U32 u32End) {
  return nFrame(RADAR_LEAD_AMP, RADAR_CMD_SECTOR_OFF, (u32Start & 0xFFFFu) << 16 | (u32End & 0xFFFFu), 4);
}
int U_RADAR_SERVER_nInterferenceRejection(int nValue) { return nByte(RADAR_LEAD_AMP, RADAR_CMD_IR, nValue); }
int U_RADAR_SERVER_nFTCAdjustment(int nValue) {
  return bIn(nValue, 0, 136) ? nByte(RADAR_LEAD_AMP, RADAR_CMD_FTC, nValue) : 0;
}
int U_RADAR_SERVER_nOperationRange(int nId, long lRange) {
  // A range beyond 18 bits would spill into the code byte's range id.
  if (!bIn(nId, 0, 2) || lRange < 0 || lRange > OP_RANGE_MAX) return 0;
  const U8 u8Code = static_cast<U8>(RADAR_CMD_OP_RANGE + 4 * nId + (lRange >> 16));
  return nFrame(RADAR_LEAD_AMP, u8Code, static_cast<U32>(lRange & 0xFFFF), 2);
}
int U_RADAR_SERVER_nAutoTuning() { return nByte(RADAR_LEAD_AMP, RADAR_CMD_AUTO_TUNE, 0x00); }
int U_RADAR_SERVER_nEXPOnOff(int nOnOff) { return nSwitch(RADAR_LEAD_AMP, RADAR_CMD_EXP, nOnOff); }
int U_RADAR_SERVER_nDirectionMode(int nValue) { return nByte(RADAR_LEAD_AMP, RADAR_CMD_DIRECTION_MODE, nValue); }
int U_RADAR_SERVER_nBearing(int nValue) { return nWord(RADAR_LEAD_AMP, RADAR_CMD_BEARING, nValue); }
int U_RADAR_SERVER_nTrailSetting(int nValue) { return nByte(RADAR_LEAD_AMP, RADAR_CMD_TRAILS, nValue); }
int U_RADAR_SERVER_nBroadcastSetting(int nOnOff) { return nSwitch(RADAR_LEAD_AMP, RADAR_CMD_BROADCAST, nOnOff); }
int U_RADAR_SERVER_nSweepResolution(int nValue) {
  return bOneOf(nValue, {256, 512, 1024}) ? nWord(RADAR_LEAD_AMP, RADAR_CMD_SWEEP_RESOLUTION, nValue) : 0;
}
int U_RADAR_SERVER_nSweepsPerRotation(int nValue) {
  return bOneOf(nValue, {1024, 2048, 4096}) ? nWord(RADAR_LEAD_AMP, RADAR_CMD_SWEEPS_PER_ROTATION, nValue) : 0;
}
int U_RADAR_SERVER_nVideoLevel(int nValue) {
  return bOneOf(nValue, {2, 4}) ? nByte(RADAR_LEAD_AMP, RADAR_CMD_VIDEO_LEVEL, nValue) : 0;
}
int U_RADAR_SERVER_nSweepsPerPacket(int nValue) {
  return bOneOf(nValue, {2, 4, 8}) ? nByte(RADAR_LEAD_AMP, RADAR_CMD_SWEEPS_PER_PACKET, nValue) : 0;
}
int U_RADAR_SERVER_nTransferMode(int nValue) {
  return bOneOf(nValue, {0x00, 0x11, 0x22}) ? nByte(RADAR_LEAD_AMP, RADAR_CMD_TRANSFER_MODE, nValue) : 0;
}
int U_RADAR_SERVER_nRadarImageSizeX(int nValue) {
  return bOneOf(nValue, {240, 480}) ? nWord(RADAR_LEAD_AMP, RADAR_CMD_IMAGE_SIZE_X, nValue) : 0;
}
int U_RADAR_SERVER_nRadarImageSizeY(int nValue) {
  return bOneOf(nValue, {240, 480}) ? nWord(RADAR_LEAD_AMP, RADAR_CMD_IMAGE_SIZE_Y, nValue) : 0;
}
int U_RADAR_SERVER_nPulseWidth(int nValue) {
  return bIn(nValue, 0, 1) ? nByte(RADAR_LEAD_AMP, RADAR_CMD_PULSE_WIDTH, nValue) : 0;
}
int U_RADAR_SERVER_nAntennaRotationSpeed(int nValue) {
  return bIn(nValue, 0, 1) ? nByte(RADAR_LEAD_AMP, RADAR_CMD_ROTATION_SPEED, nValue) : 0;
}
int U_RADAR_SERVER_nDemoMode(int nValue) { return nByte(RADAR_LEAD_AMP, RADAR_CMD_DEMO_MODE, nValue); }
int U_RADAR_SERVER_nUnknown1(int nValue) { return nByte(RADAR_LEAD_AMP, RADAR_CMD_UNKNOWN1, nValue); }
int U_RADAR_SERVER_nUnknown3(int nValue) { return nWord(RADAR_LEAD_AMP, RADAR_CMD_UNKNOWN3, nValue); }
int U_RADAR_SERVER_nUnknown4(int nValue) { return nWord(RADAR_LEAD_AMP, RADAR_CMD_UNKNOWN4, nValue); }
int U_RADAR_SERVER_nDefaultUnknown_62() { return nByte(RADAR_LEAD_AMP, RADAR_CMD_DEFAULT_62, 0x00); }
int U_RADAR_SERVER_nDefaultUnknown_9b() { return nWord(RADAR_LEAD_AMP, RADAR_CMD_DEFAULT_9B, 0x0000); }
int U_RADAR_SERVER_nSubnetMaskSetting(const U32* pu32Mask) {
  if (pu32Mask == nullptr) return 0;
  const U32 u32 = (pu32Mask[0] & 0xFFu) << 24 | (pu32Mask[1] & 0xFFu) << 16 | (pu32Mask[2] & 0xFFu) << 8 |
                  (pu32Mask[3] & 0xFFu);
  return nFrame(RADAR_LEAD_AMP, RADAR_CMD_SUBNET_MASK_SET, u32, 4);
}
int U_RADAR_SERVER_nAutoTuneDoneResp(U8 u8Value) { return nByte(RADAR_LEAD_HASH, RADAR_CMD_MANUAL_TUNE, u8Value); }

int U_RADAR_SERVER_nCommand(U8 u8Lead, U8 u8Code, U8 u8Value) { return nByte(u8Lead, u8Code, u8Value); }
