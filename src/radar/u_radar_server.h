// Byte protocol of the radar antenna unit on UDP port 10001: the command
// frames the master sends (builders fill the one output buffer and return
// the frame's length, senders build and send it as a bare broadcast through
// the GMSG layer), and readers of the replies, reports and sweep packets that
// come back. Only the radar server task builds and sends, so the output
// buffer has no lock; the readers are pure and callable from any thread.
//
// Command frame: lead ("$", "&", or "#" for the two acknowledgements), code,
// a value of 1, 2 or 4 bytes (big-endian), carriage return; 4, 5 or 7 bytes.
#pragma once

#include <array>
#include <span>

#include "runtime/l_types.h"

// ---- frame constants ----

constexpr U16 RADAR_ANTENNA_PORT = 10001;
constexpr U32 RADAR_OUT_MSG_SIZE = 2100;
constexpr U8 RADAR_LEAD_DOLLAR = 0x24;  // "$"
constexpr U8 RADAR_LEAD_AMP = 0x26;     // "&"
constexpr U8 RADAR_LEAD_HASH = 0x23;    // "#": acknowledgements and replies
constexpr U8 RADAR_LEAD_SWEEP = 0x7B;   // "{": sweep data packet
constexpr U8 RADAR_CR = 0x0D;
constexpr U8 RADAR_ON = 0x11;  // a switch on, a request, a "go"
constexpr U8 RADAR_OFF = 0x00;

// Command codes (byte 1 of a command frame).
enum RADAR_CMD : U8 {
  RADAR_CMD_SERIAL_NUMBER = 0x4E,       // $ N
  RADAR_CMD_FINE_TUNE = 0x54,           // $ T
  RADAR_CMD_COARSE_TUNE = 0x55,         // $ U
  RADAR_CMD_MANUAL_TUNE = 0x41,         // $ A (start 0x00, end 0x22); # A acknowledges auto tuning
  RADAR_CMD_GAIN = 0x47,                // $ G
  RADAR_CMD_STC = 0x53,                 // $ S
  RADAR_CMD_AUTO_GAIN = 0x67,           // $ g
  RADAR_CMD_AUTO_STC_FTC = 0x80,        // $
  RADAR_CMD_UNKNOWN5 = 0x63,            // $ c
  RADAR_CMD_AUTO_GAIN_PRESET = 0x81,    // &
  RADAR_CMD_MANUAL_GAIN_PRESET = 0x82,  // &
  RADAR_CMD_AUTO_STC_PRESET = 0x83,     // &
  RADAR_CMD_MANUAL_STC_PRESET = 0x84,   // &
  RADAR_CMD_HARBOR_STC_PRESET = 0x87,   // &
  RADAR_CMD_STC_CURVE_PRESET = 0x88,    // &
  RADAR_CMD_MAIN_BANG = 0x86,           // &
  RADAR_CMD_TRIGGER_DELAY = 0x44,       // & D
  RADAR_CMD_HEADING_LINE = 0x30,        // & 0, 2 bytes
  RADAR_CMD_PARK_POSITION = 0xAA,       // &, 2 bytes
  RADAR_CMD_SECTOR_OFF = 0x9C,          // &, start and end, 2 bytes each
  RADAR_CMD_IR = 0x49,                  // & I
  RADAR_CMD_FTC = 0x46,                 // & F
  RADAR_CMD_OP_RANGE = 0x20,            // & 0x20..0x2B: range id and the range's top bits
  RADAR_CMD_AUTO_TUNE = 0x4D,           // & M
  RADAR_CMD_EXP = 0x45,                 // & E
  RADAR_CMD_DIRECTION_MODE = 0x52,      // & R
  RADAR_CMD_BEARING = 0x10,             // &, 2 bytes
  RADAR_CMD_TRAILS = 0x73,              // & s
  RADAR_CMD_BROADCAST = 0xFF,           // &
  RADAR_CMD_SWEEP_RESOLUTION = 0xA0,    // &, 2 bytes
  RADAR_CMD_SWEEPS_PER_ROTATION = 0xA1, // &, 2 bytes
  RADAR_CMD_VIDEO_LEVEL = 0xA2,         // &
  RADAR_CMD_SWEEPS_PER_PACKET = 0xA3,   // &
  RADAR_CMD_TRANSFER_MODE = 0x69,       // & i
  RADAR_CMD_IMAGE_SIZE_X = 0x78,        // & x, 2 bytes
  RADAR_CMD_IMAGE_SIZE_Y = 0x79,        // & y, 2 bytes
  RADAR_CMD_PULSE_WIDTH = 0xA4,         // &
  RADAR_CMD_ROTATION_SPEED = 0xA5,      // &
  RADAR_CMD_DEMO_MODE = 0xAC,           // &
  RADAR_CMD_UNKNOWN1 = 0xB8,            // &
  RADAR_CMD_UNKNOWN3 = 0x58,            // & X, 2 bytes
  RADAR_CMD_UNKNOWN4 = 0x59,            // & Y, 2 bytes
  RADAR_CMD_DEFAULT_62 = 0x62,          // & b
  RADAR_CMD_DEFAULT_9B = 0x9B,          // &, 2 bytes
  RADAR_CMD_DEFAULT_FB = 0xFB,          // &
  RADAR_CMD_DEFAULT_FC = 0xFC,          // &
  RADAR_CMD_SUBNET_MASK_SET = 0xFE,     // &, 4 bytes
  RADAR_CMD_TRANSMIT = 0x74,            // & t (0x11 transmit, 0x00 standby); # t reply
  RADAR_CMD_HEARTBEAT = 0xAB,           // &; # reply
  RADAR_CMD_STATUS = 0x9A,              // &; # reply
  RADAR_CMD_IP_ADDRESS = 0xA9,          // &; # reply
  RADAR_CMD_SUBNET_MASK = 0xFD,         // &; # reply
  RADAR_CMD_MAC_ADDRESS = 0xA7,         // &
  RADAR_CMD_MODEL_CODE = 0x72,          // & r (0xFF); # r reply
  RADAR_CMD_WARMUP = 0x61,              // # a acknowledges; $/& a reports
  RADAR_CMD_ERROR = 0x65,               // $/& e report
};

// Values the senders use.
constexpr U8 RADAR_MANUAL_TUNE_START = 0x00;
constexpr U8 RADAR_MANUAL_TUNE_END = 0x22;
constexpr U8 RADAR_AUTO_TUNE_DONE = 0x33;  // "3" in the unit's report
constexpr U8 RADAR_WARMUP_IGNORED = 0xA5;
constexpr U8 RADAR_MODEL_REQUEST = 0xFF;

// ---- operating ranges ----

constexpr U32 RADAR_NUM_OP_RANGES = 17;
constexpr U32 RADAR_RANGE_IDX_NONE = 17;  // a range that is none of the list
// The operating range in metres of each range index 0..16.
[[nodiscard]] const std::array<S32, RADAR_NUM_OP_RANGES>& U_RADAR_SERVER_aOpRangeValues();
// Index 0..16 of a range in nautical miles matched exactly, or 17.
[[nodiscard]] U32 U_RADAR_SERVER_u32ConvertRangeToIdx(float fRangeInNM);

// ---- the output buffer ----

// The frame last built (valid for U_RADAR_SERVER_u32MsgLength bytes, a NUL after it).
[[nodiscard]] const U8* U_RADAR_SERVER_pu8OutMsg();
[[nodiscard]] U32 U_RADAR_SERVER_u32MsgLength();

// ---- builders: write the frame, return its length; 0 and nothing written
// for a value outside the accepted set ----

int U_RADAR_SERVER_nSerialNumber();
int U_RADAR_SERVER_nFineTuning(int nValue);       // 0..255
int U_RADAR_SERVER_nCoarseTuning(int nValue);     // 0..255
int U_RADAR_SERVER_nManualTuning(int nValue);     // low byte
int U_RADAR_SERVER_nGainAdjustment(int nValue);   // 0..255
int U_RADAR_SERVER_nSTCAdjustment(int nValue);    // 0..255
int U_RADAR_SERVER_nAutoGain(int nOnOff);
int U_RADAR_SERVER_nAutoSTC_FTC(int nOnOff);
int U_RADAR_SERVER_nUnknown5(int nValue);
int U_RADAR_SERVER_nAutoGainPreset(int nValue);   // 0..50
int U_RADAR_SERVER_nAutoSTCPreset(int nValue);    // 0..50
int U_RADAR_SERVER_nManualSTCPreset(int nValue);
int U_RADAR_SERVER_nSTCCurvePreset(int nValue);   // 0..8
int U_RADAR_SERVER_nMainBangSuppression(int nValue);
int U_RADAR_SERVER_nTriggerDelay(int nValue);
int U_RADAR_SERVER_nHeadingLineAdjustment(int nValue);
int U_RADAR_SERVER_nParkPosition(int nValue);
int U_RADAR_SERVER_nSectorTransmissionOff(U32 u32Start, U32 u32End);
int U_RADAR_SERVER_nInterferenceRejection(int nValue);
int U_RADAR_SERVER_nFTCAdjustment(int nValue);    // 0..136
int U_RADAR_SERVER_nOperationRange(int nId, long lRange);  // nId 0..2
int U_RADAR_SERVER_nAutoTuning();
int U_RADAR_SERVER_nEXPOnOff(int nOnOff);
int U_RADAR_SERVER_nDirectionMode(int nValue);
int U_RADAR_SERVER_nBearing(int nValue);
int U_RADAR_SERVER_nTrailSetting(int nValue);
int U_RADAR_SERVER_nBroadcastSetting(int nOnOff);
int U_RADAR_SERVER_nSweepResolution(int nValue);     // 256, 512, 1024
int U_RADAR_SERVER_nSweepsPerRotation(int nValue);   // 1024, 2048, 4096
int U_RADAR_SERVER_nVideoLevel(int nValue);          // 2, 4
int U_RADAR_SERVER_nSweepsPerPacket(int nValue);     // 2, 4, 8
int U_RADAR_SERVER_nTransferMode(int nValue);        // 0x00, 0x11, 0x22
int U_RADAR_SERVER_nRadarImageSizeX(int nValue);     // 240, 480
int U_RADAR_SERVER_nRadarImageSizeY(int nValue);     // 240, 480
int U_RADAR_SERVER_nPulseWidth(int nValue);          // 0, 1
int U_RADAR_SERVER_nAntennaRotationSpeed(int nValue);  // 0, 1
int U_RADAR_SERVER_nDemoMode(int nValue);
int U_RADAR_SERVER_nUnknown1(int nValue);
int U_RADAR_SERVER_nUnknown3(int nValue);
int U_RADAR_SERVER_nUnknown4(int nValue);
int U_RADAR_SERVER_nDefaultUnknown_62();
int U_RADAR_SERVER_nDefaultUnknown_9b();
int U_RADAR_SERVER_nSubnetMaskSetting(const U32* pu32Mask);  // four octets, low byte of each
int U_RADAR_SERVER_nAutoTuneDoneResp(U8 u8Value);
// A frame of one value byte with any lead and code: the frames that have no
// builder of their own (requests, transmission, acknowledgements).
int U_RADAR_SERVER_nCommand(U8 u8Lead, U8 u8Code, U8 u8Value);

// ---- senders: build, store the length, send to 255.255.255.255:10001;
// a refused send is logged ----

[[nodiscard]] BOOLEAN U_RADAR_SERVER_bSendMessageToRadar();
void U_RADAR_SERVER_vOnFineTuneSet(int nValue);
void U_RADAR_SERVER_vOnCoarseTuneSet(int nValue);
void U_RADAR_SERVER_vManualTuneStart();
void U_RADAR_SERVER_vOnManualTuneEnd();
void U_RADAR_SERVER_vOnSetGain(int nValue);
void U_RADAR_SERVER_vOnSetSTC(int nValue);
void U_RADAR_SERVER_vOnAutoGain();
void U_RADAR_SERVER_vOnAutoSTC_FTC();
void U_RADAR_SERVER_vOnAutoGainPreset();
void U_RADAR_SERVER_vOnManualGainPreset();
void U_RADAR_SERVER_vOnAutoSTCPreset();
void U_RADAR_SERVER_vOnManualSTCPreset();
void U_RADAR_SERVER_vOnHarborSTCPreset();
void U_RADAR_SERVER_vOnSTCCurvePreset();
void U_RADAR_SERVER_vOnMainBangSuppression(U32 u32Value);
void U_RADAR_SERVER_vOnTriggerDelay(U32 u32Value);
void U_RADAR_SERVER_vOnHeadingLineAdjustment(U32 u32Value);
void U_RADAR_SERVER_vOnParkPosition(U32 u32Position);
// Start and end antenna-relative 0..1023; offset = 1024 - heading line adjustment.
void U_RADAR_SERVER_vOnSectorTransmissionOff(U32 u32Start, U32 u32End, U32 u32Offset);
void U_RADAR_SERVER_vOnSetIR(U32 u32Value);
void U_RADAR_SERVER_vOnSetFTC(U32 u32Level);  // level 1..8 sent as level x 0x11, else 0x00
void U_RADAR_SERVER_vOnSetOpRange(U32 u32RangeIdx);  // index 0..16
[[nodiscard]] BOOLEAN U_RADAR_SERVER_bAutoTuneStart();
void U_RADAR_SERVER_vOnEXPOnOff();
void U_RADAR_SERVER_vOnDirectionMode();
void U_RADAR_SERVER_vOnBearing();
void U_RADAR_SERVER_vOnTrailSetting();
void U_RADAR_SERVER_vOnBroadcastSetting();
void U_RADAR_SERVER_vOnRadarData(int nResolution, int nSweepsPerRotation, int nVideoLevel, int nSweepsPerPacket);
void U_RADAR_SERVER_vOnSetTransferMode(int nMode);
void U_RADAR_SERVER_vOnSetImageSize(int nSize);
void U_RADAR_SERVER_vOnSetPulseWidth(int nWidth);
void U_RADAR_SERVER_vOnAntennaRotationSpeed(int nSpeed);
void U_RADAR_SERVER_vOnDemoMode();
void U_RADAR_SERVER_vOnUnknown1();
void U_RADAR_SERVER_vOnDefaultUnknown_62();
void U_RADAR_SERVER_vOnDefaultUnknown_9b();
void U_RADAR_SERVER_vOnDefaultUnknown_fb();
void U_RADAR_SERVER_vOnDefaultUnknown_fc();
void U_RADAR_SERVER_vStartTransmission();
void U_RADAR_SERVER_vOnStartTransmission();
[[nodiscard]] BOOLEAN U_RADAR_SERVER_bStopTransmission();
void U_RADAR_SERVER_vSendHeartBeat();
void U_RADAR_SERVER_vSendReadStatusMessage();
void U_RADAR_SERVER_vOnStatusRequest();
void U_RADAR_SERVER_vOnIPRequest();
void U_RADAR_SERVER_vPresetValuesRequest();
void U_RADAR_SERVER_vOnPresetValuesRequest();
void U_RADAR_SERVER_vWarmupACK();
// Acknowledges the unit's automatic-tuning report with its byte 2.
void U_RADAR_SERVER_vAutoTuneDone(std::span<const U8> report);
void U_RADAR_SERVER_vOnTimedTransmissionTimer();

// The send of every sender; tests put a recorder here (null: the GMSG send
// from mailbox 61). Only the radar server task sends, so no lock.
typedef BOOLEAN (*RADAR_SEND_FN)(const U8* pu8Frame, U32 u32Length);
void U_RADAR_SERVER_vSetSendHook(RADAR_SEND_FN pfSend);

// ---- commands as the antenna unit reads them (its stand-in, tests) ----

struct RADAR_COMMAND {
  U8 u8Lead;
  U8 u8Code;
  U32 u32Value;   // the value big-endian, 1, 2 or 4 bytes
  U32 u32Length;  // 4, 5 or 7
};
// FALSE for a datagram that is no command frame (length, lead or end byte).
[[nodiscard]] BOOLEAN U_RADAR_SERVER_bReadCommand(std::span<const U8> frame, RADAR_COMMAND* pCommand);
// An operating-range frame's range id (0..2) and metres; FALSE for other codes.
[[nodiscard]] BOOLEAN U_RADAR_SERVER_bReadOperationRange(const RADAR_COMMAND& command, U32* pu32Id, U32* pu32Metres);
// A sector frame's start and end.
[[nodiscard]] BOOLEAN U_RADAR_SERVER_bReadSector(const RADAR_COMMAND& command, U32* pu32Start, U32* pu32End);

// ---- replies, reports and sweeps from the antenna unit ----

constexpr U32 RADAR_STATUS_REPLY_SIZE = 67;
constexpr U32 RADAR_SWEEP_HEADER_SIZE = 44;
constexpr U32 RADAR_MAX_DATAGRAM = 4024;       // a received datagram, at most
constexpr U32 RADAR_DATA_MSG_MAX = 4272;       // the bytes MSG_RADAR_DATA carries
constexpr U32 RADAR_NUM_RANGE_IDS = 20;        // range identifiers of the status reply

// Status reply ("#" 0x9A); offsets in the comments.
struct RADAR_STATUS_REPLY {
  U8 u8Flags;              // 2: bit 0 standby, bit 1 image being sent
  U8 u8SystemErrors;       // 3: bit 0 ROM, bit 1 RAM, bit 4 DHCP
  U8 u8ImageErrors;        // 4: bit 0 AZI, bit 1 SHF, bit 2 PRF, bit 3 system
  U8 u8TuneMode;           // 5: bit 0, 1 manual
  U8 u8TriggerDelay;       // 6
  U16 u16HeadingLine;      // 7..8, 0..0x3FF
  U8 au8RangeId[2];        // 14, 15
  U8 au8Gain[2];           // 19, 20
  U8 au8FTC[2];            // 22, 23
  U8 au8STC[2];            // 25, 26
  U8 u8IR;                 // 27
  U8 u8EXP;                // 28
  U8 u8ImageMode;          // 29: 0 head up, 1 north up, 2 course up
  U16 u16HeadLine;         // 30..31
  U16 u16Tuning;           // 32..33
  U16 u16ParkPosition;     // 65..66, 0..0x3FF
};
constexpr U8 RADAR_STATUS_STANDBY = 0x01;
constexpr U8 RADAR_STATUS_IMAGE_SENT = 0x02;

// Header of a sweep packet ("{"), little-endian fields.
struct RADAR_SWEEP_HEADER {
  U8 u8ImageErrors;          // 15
  U8 u8Sweeps;               // 37: sweeps in this packet
  U16 u16Samples;            // 38: samples per sweep (4 bits each, two to a byte)
  U16 u16SweepsPerRotation;  // 40
  U16 u16FirstSweep;         // 42: number of the packet's first sweep in the rotation
};
// 44 + sweeps x (samples >> 1): the packet's useful length.
[[nodiscard]] U32 U_RADAR_SERVER_u32SweepPacketLength(const RADAR_SWEEP_HEADER& header);

enum class RADAR_REPLY : U8 {
  IGNORED,        // a lead or code the master does not act on
  TOO_SHORT,      // a known kind, shorter than its fields: dropped
  TUNE_END,       // "#" "A" 0x22
  MODEL,          // "#" "r": u8Value model code
  TRANSMISSION,   // "#" "t": u8Value 0x00 standby, 0x11 transmitting
  STATUS,         // "#" 0x9A: Status
  SECTOR,         // "#" 0x9C: u16Start, u16End (antenna-relative)
  IP_ADDRESS,     // "#" 0xA9: au8Octets
  HEARTBEAT,      // "#" 0xAB
  SUBNET_MASK,    // "#" 0xFD: au8Octets
  WARMUP,         // "$"/"&" "a": u8Value seconds left, 0x11 done, 0xA5 ignored
  ERROR,          // "$"/"&" "e": u8Value the error letter
  AUTO_TUNE_DONE, // "$"/"&" "A" "3"
  SWEEP,          // "{": Sweep; the packet's useful length fits the datagram
  BAD_SWEEP,      // "{" whose sweeps run beyond the datagram or MSG_RADAR_DATA: dropped
};

struct RADAR_REPLY_FIELDS {
  U8 u8Value;
  U16 u16Start, u16End;
  U8 au8Octets[4];
  RADAR_STATUS_REPLY Status;
  RADAR_SWEEP_HEADER Sweep;
};

// Reads one datagram from the antenna unit: its kind and, for the kinds that
// carry them, its fields. A kind shorter than its fields is TOO_SHORT.
[[nodiscard]] RADAR_REPLY U_RADAR_SERVER_eReadReply(std::span<const U8> datagram, RADAR_REPLY_FIELDS* pFields);
// The bit an error letter sets: TRUE with the mask (image or system) and bit,
// FALSE for letters outside the list.
[[nodiscard]] BOOLEAN U_RADAR_SERVER_bErrorBit(U8 u8Letter, BOOLEAN* pbImage, U32* pu32Bit);
// Text of a status reply's range identifier 0..19 ("0.125nm" .. "96nm"), "?" beyond.
[[nodiscard]] const char* U_RADAR_SERVER_pcRangeIdText(U32 u32RangeId);

// Writers of the unit's side, for its stand-in and tests: the bytes written
// (0 when the buffer is too small).
[[nodiscard]] U32 U_RADAR_SERVER_u32WriteStatusReply(const RADAR_STATUS_REPLY& status, std::span<U8> out);
[[nodiscard]] U32 U_RADAR_SERVER_u32WriteSweepHeader(const RADAR_SWEEP_HEADER& header, std::span<U8> out);
