// Senders of the radar antenna unit's commands: each builds its frame, keeps
// the length in s_u32MsgLength and sends the buffer as a bare datagram to
// 255.255.255.255:10001 from the UDP registration of mailbox 61. A frame the
// builder refused (length 0) is never sent; a refused send is logged with the
// sender's text and not retried. Radar server task only.
#include <span>

#include "generated/g_mailboxes.h"
#include "radar/u_radar_server.h"
#include "runtime/gmsg.h"
#include "runtime/l_log.h"
#include "runtime/u_gmsg.h"

namespace {

U32 s_u32MsgLength = 0;
RADAR_SEND_FN s_pfSend = nullptr;

constexpr U32 BROADCAST = 0xFFFFFFFFu;
constexpr const char* SETUP_FAILED = "vOnSetupStartTransmission UDP Send failed";

BOOLEAN bGmsgSend(const U8* pu8Frame, U32 u32Length) {
  GMSG_ADDRESS dst;
  GMSG_vMakeSocketAddress(&dst, BROADCAST, RADAR_ANTENNA_PORT);
  return U_GMSG_bSendUdpMsgNoReply(M_RADAR_SERVER, &dst, const_cast<U8*>(pu8Frame), u32Length);
}

// Keeps the length and sends; FALSE (logged with pcFailure) when refused.
BOOLEAN bSend(int nLength, const char* pcFailure) {
  s_u32MsgLength = nLength > 0 ? static_cast<U32>(nLength) : 0u;
  if (U_RADAR_SERVER_bSendMessageToRadar()) return TRUE;
  log_me("%s", pcFailure);
  return FALSE;
}
void vSend(int nLength, const char* pcFailure) { (void)bSend(nLength, pcFailure); }

int nAmp(U8 u8Code, U8 u8Value) { return U_RADAR_SERVER_nCommand(RADAR_LEAD_AMP, u8Code, u8Value); }

}  // namespace

U32 U_RADAR_SERVER_u32MsgLength() { return s_u32MsgLength; }

void U_RADAR_SERVER_vSetSendHook(RADAR_SEND_FN pfSend) { s_pfSend = pfSend; }

BOOLEAN U_RADAR_SERVER_bSendMessageToRadar() {
  if (s_u32MsgLength == 0) return FALSE;
  return (s_pfSend ? s_pfSend : bGmsgSend)(U_RADAR_SERVER_pu8OutMsg(), s_u32MsgLength);
}

void U_RADAR_SERVER_vOnFineTuneSet(int nValue) {
  vSend(U_RADAR_SERVER_nFineTuning(nValue), "Manual Tune Fine Tune UDP Send failed");
}
void U_RADAR_SERVER_vOnCoarseTuneSet(int nValue) {
  vSend(U_RADAR_SERVER_nCoarseTuning(nValue), "Manual Tune Coarse Tune UDP Send failed");
}
void U_RADAR_SERVER_vManualTuneStart() {
  vSend(U_RADAR_SERVER_nManualTuning(RADAR_MANUAL_TUNE_START), "Manual Tune Start UDP Send failed");
}
void U_RADAR_SERVER_vOnManualTuneEnd() {
  vSend(U_RADAR_SERVER_nManualTuning(RADAR_MANUAL_TUNE_END), "Manual Tune End UDP Send failed");
}
void U_RADAR_SERVER_vOnSetGain(int nValue) {
  vSend(U_RADAR_SERVER_nGainAdjustment(nValue), "vOnSetGain UDP Send failed");
}
void U_RADAR_SERVER_vOnSetSTC(int nValue) { vSend(U_RADAR_SERVER_nSTCAdjustment(nValue), "vOnSetSTC UDP Send failed"); }
void U_RADAR_SERVER_vOnAutoGain() { vSend(U_RADAR_SERVER_nAutoGain(FALSE), SETUP_FAILED); }
void U_RADAR_SERVER_vOnAutoSTC_FTC() { vSend(U_RADAR_SERVER_nAutoSTC_FTC(FALSE), SETUP_FAILED); }
void U_RADAR_SERVER_vOnAutoGainPreset() { vSend(U_RADAR_SERVER_nAutoGainPreset(11), SETUP_FAILED); }
void U_RADAR_SERVER_vOnManualGainPreset() {
  vSend(nAmp(RADAR_CMD_MANUAL_GAIN_PRESET, 11), "U_RADAR_SERVER_vOnManualGainPreset() UDP Send failed");
}
void U_RADAR_SERVER_vOnAutoSTCPreset() { vSend(U_RADAR_SERVER_nAutoSTCPreset(0), SETUP_FAILED); }
void U_RADAR_SERVER_vOnManualSTCPreset() { vSend(U_RADAR_SERVER_nManualSTCPreset(0), SETUP_FAILED); }
void U_RADAR_SERVER_vOnHarborSTCPreset() { vSend(nAmp(RADAR_CMD_HARBOR_STC_PRESET, 0), SETUP_FAILED); }
void U_RADAR_SERVER_vOnSTCCurvePreset() { vSend(U_RADAR_SERVER_nSTCCurvePreset(4), SETUP_FAILED); }
void U_RADAR_SERVER_vOnMainBangSuppression(U32 u32Value) {
  vSend(U_RADAR_SERVER_nMainBangSuppression(static_cast<int>(u32Value & 0xFF)), "MainBangSuppression UDP Send failed");
}
void U_RADAR_SERVER_vOnTriggerDelay(U32 u32Value) {
  vSend(U_RADAR_SERVER_nTriggerDelay(static_cast<int>(u32Value & 0xFF)), "Trigger Delay UDP Send failed");
}
void U_RADAR_SERVER_vOnHeadingLineAdjustment(U32 u32Value) {
  vSend(U_RADAR_SERVER_nHeadingLineAdjustment(static_cast<int>(u32Value & 0xFFFF)),
        "HeadingLineAdjustment UDP Send failed");
}
void U_RADAR_SERVER_vOnParkPosition(U32 u32Position) {
  vSend(U_RADAR_SERVER_nParkPosition(static_cast<int>(u32Position & 0xFFFF)), "Antenna Park Position UDP Send failed");
}

void U_RADAR_SERVER_vOnSectorTransmissionOff(U32 u32Start, U32 u32End, U32 u32Offset) {
  // The unit counts from its own heading line: an adjusted heading line
  // moves the sector by twice the offset, brought back into one turn.
  const S32 s32Offset = static_cast<S32>(u32Offset);
  const S32 s32Shift = s32Offset == 1024 ? 0 : 2 * s32Offset;
  auto turn = [s32Shift](U32 u32Position) {
    const S32 s = (static_cast<S32>(u32Position & 0xFFFF) + s32Shift) % 1024;
    return static_cast<U32>(s < 0 ? s + 1024 : s);
  };
  vSend(U_RADAR_SERVER_nSectorTransmissionOff(turn(u32Start), turn(u32End)), "Sector Transmission Off UDP Send failed");
}

void U_RADAR_SERVER_vOnSetIR(U32 u32Value) {
  vSend(U_RADAR_SERVER_nInterferenceRejection(static_cast<int>(u32Value & 0xFF)), "vOnSetIR UDP Send failed");
}
void U_RADAR_SERVER_vOnSetFTC(U32 u32Level) {
  const int nByte = (u32Level >= 1 && u32Level <= 8) ? static_cast<int>(u32Level) * 0x11 : 0x00;
  vSend(U_RADAR_SERVER_nFTCAdjustment(nByte), "vOnSetFTC UDP Send failed");
}
void U_RADAR_SERVER_vOnSetOpRange(U32 u32RangeIdx) {
  // An index beyond the table sends nothing rather than reading past it.
  const int n = u32RangeIdx < RADAR_NUM_OP_RANGES
                    ? U_RADAR_SERVER_nOperationRange(0, U_RADAR_SERVER_aOpRangeValues()[u32RangeIdx])
                    : 0;
  vSend(n, "vOnSetOperationRange UDP Send failed");
}
BOOLEAN U_RADAR_SERVER_bAutoTuneStart() { return bSend(U_RADAR_SERVER_nAutoTuning(), "Auto Tune Start UDP Send failed"); }
void U_RADAR_SERVER_vOnEXPOnOff() { vSend(U_RADAR_SERVER_nEXPOnOff(FALSE), SETUP_FAILED); }
void U_RADAR_SERVER_vOnDirectionMode() { vSend(U_RADAR_SERVER_nDirectionMode(0x48), SETUP_FAILED); }
void U_RADAR_SERVER_vOnBearing() { vSend(U_RADAR_SERVER_nBearing(0), SETUP_FAILED); }
void U_RADAR_SERVER_vOnTrailSetting() { vSend(U_RADAR_SERVER_nTrailSetting(0), SETUP_FAILED); }
void U_RADAR_SERVER_vOnBroadcastSetting() { vSend(U_RADAR_SERVER_nBroadcastSetting(FALSE), SETUP_FAILED); }
void U_RADAR_SERVER_vOnRadarData(int nResolution, int nSweepsPerRotation, int nVideoLevel, int nSweepsPerPacket) {
  vSend(U_RADAR_SERVER_nSweepResolution(nResolution), SETUP_FAILED);
  vSend(U_RADAR_SERVER_nSweepsPerRotation(nSweepsPerRotation), SETUP_FAILED);
  vSend(U_RADAR_SERVER_nVideoLevel(nVideoLevel), SETUP_FAILED);
  vSend(U_RADAR_SERVER_nSweepsPerPacket(nSweepsPerPacket), SETUP_FAILED);
}
void U_RADAR_SERVER_vOnSetTransferMode(int nMode) { vSend(U_RADAR_SERVER_nTransferMode(nMode), SETUP_FAILED); }
void U_RADAR_SERVER_vOnSetImageSize(int nSize) {
  vSend(U_RADAR_SERVER_nRadarImageSizeX(nSize), SETUP_FAILED);
  vSend(U_RADAR_SERVER_nRadarImageSizeY(nSize), SETUP_FAILED);
}
void U_RADAR_SERVER_vOnSetPulseWidth(int nWidth) { vSend(U_RADAR_SERVER_nPulseWidth(nWidth), SETUP_FAILED); }
void U_RADAR_SERVER_vOnAntennaRotationSpeed(int nSpeed) {
  vSend(U_RADAR_SERVER_nAntennaRotationSpeed(nSpeed), "U_RADAR_SERVER_vOnAntennaRotationSpeed UDP Send failed");
}
void U_RADAR_SERVER_vOnDemoMode() { vSend(U_RADAR_SERVER_nDemoMode(0), "U_RADAR_SERVER_nDemoMode UDP Send failed"); }
void U_RADAR_SERVER_vOnUnknown1() { vSend(U_RADAR_SERVER_nUnknown1(6), SETUP_FAILED); }
void U_RADAR_SERVER_vOnDefaultUnknown_62() {
  vSend(U_RADAR_SERVER_nDefaultUnknown_62(), "U_RADAR_SERVER_vOnDefaultUnknown_62 UDP Send failed");
}
void U_RADAR_SERVER_vOnDefaultUnknown_9b() {
  vSend(U_RADAR_SERVER_nDefaultUnknown_9b(), "U_RADAR_SERVER_vOnDefaultUnknown_9b UDP Send failed");
}
void U_RADAR_SERVER_vOnDefaultUnknown_fb() {
  vSend(nAmp(RADAR_CMD_DEFAULT_FB, 0x00), "U_RADAR_SERVER_vOnDefaultUnknown_fb UDP Send failed");
}
void U_RADAR_SERVER_vOnDefaultUnknown_fc() {
  vSend(nAmp(RADAR_CMD_DEFAULT_FC, 0x01), "U_RADAR_SERVER_vOnDefaultUnknown_fc UDP Send failed");
}
void U_RADAR_SERVER_vStartTransmission() {
  vSend(nAmp(RADAR_CMD_TRANSMIT, RADAR_ON), "vOnStartTransmission UDP Send failed");
}
void U_RADAR_SERVER_vOnStartTransmission() { U_RADAR_SERVER_vStartTransmission(); }
BOOLEAN U_RADAR_SERVER_bStopTransmission() {
  return bSend(nAmp(RADAR_CMD_TRANSMIT, RADAR_OFF), "vOnStopTransmission UDP Send failed");
}
void U_RADAR_SERVER_vSendHeartBeat() { vSend(nAmp(RADAR_CMD_HEARTBEAT, RADAR_ON), "vSendHeartBeat UDP Send failed"); }
void U_RADAR_SERVER_vSendReadStatusMessage() {
  vSend(nAmp(RADAR_CMD_STATUS, RADAR_ON), "vOnStatusRequest UDP Send failed");
}
void U_RADAR_SERVER_vOnStatusRequest() { U_RADAR_SERVER_vSendReadStatusMessage(); }
void U_RADAR_SERVER_vOnIPRequest() { vSend(nAmp(RADAR_CMD_IP_ADDRESS, RADAR_ON), "vOnIPRequest UDP Send failed"); }

void U_RADAR_SERVER_vPresetValuesRequest() {
  vSend(nAmp(RADAR_CMD_IP_ADDRESS, RADAR_ON), "vOnPresetValuesRequest::IPAddress UDP Send failed");
  vSend(nAmp(RADAR_CMD_SUBNET_MASK, RADAR_ON), "vOnPresetValuesRequest::SubnetMask UDP Send failed");
  vSend(nAmp(RADAR_CMD_MAC_ADDRESS, RADAR_ON), "vOnPresetValuesRequest::MACAddress UDP Send failed");
  vSend(nAmp(RADAR_CMD_MODEL_CODE, RADAR_MODEL_REQUEST), "vOnPresetValuesRequest::ModelCode UDP Send failed");
  vSend(U_RADAR_SERVER_nSerialNumber(), "vOnPresetValuesRequest::SerialNumber UDP Send failed");
}
void U_RADAR_SERVER_vOnPresetValuesRequest() { U_RADAR_SERVER_vPresetValuesRequest(); }

void U_RADAR_SERVER_vWarmupACK() {
  vSend(U_RADAR_SERVER_nCommand(RADAR_LEAD_HASH, RADAR_CMD_WARMUP, RADAR_ON), "Warmup ACK UDP Send failed");
}
void U_RADAR_SERVER_vAutoTuneDone(std::span<const U8> report) {
  // A report too short to hold the byte to echo is not acknowledged.
  if (report.size() < 3) return;
  vSend(U_RADAR_SERVER_nAutoTuneDoneResp(report[2]), "Auto Tune Done UDP Send failed");
}
void U_RADAR_SERVER_vOnTimedTransmissionTimer() {}
