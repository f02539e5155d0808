// Readers of what the radar antenna unit sends on port 10001 (replies "#",
// reports "$"/"&", sweep packets "{"), and of command frames as the unit reads
// them; writers of the status reply and the sweep header for the unit's
// stand-in. Pure functions over the bytes, callable from any thread. Every
// kind is read only when the datagram holds all of its fields; a sweep
// packet only when its sweeps fit both the datagram and MSG_RADAR_DATA.
//
//   "#" 0x74 0x11            transmission state: transmitting
//   "$" 0x61 0x1E            warm-up report: 30 s left
//   "{" ... [37]=4 [38..39]=0x00 0x02 [40..41]=0x00 0x04 [42..43]=first sweep,
//   then 4 x 256 bytes of 4-bit samples: a 1,068-byte packet.
#include <cstring>

#include "radar/u_radar_server.h"

namespace {

U16 u16Be(const U8* p) { return static_cast<U16>(p[0] << 8 | p[1]); }
U16 u16Le(const U8* p) { return static_cast<U16>(p[0] | p[1] << 8); }
void vPutBe(U8* p, U16 u16) {
  p[0] = static_cast<U8>(u16 >> 8);
  p[1] = static_cast<U8>(u16);
}
void vPutLe(U8* p, U16 u16) {
  p[0] = static_cast<U8>(u16);
  p[1] = static_cast<U8>(u16 >> 8);
}

// Status reply offsets.
enum : U32 {
  ST_FLAGS = 2, ST_SYSTEM = 3, ST_IMAGE = 4, ST_TUNE_MODE = 5, ST_TRIGGER = 6, ST_HEADING = 7, ST_RANGE = 14,
  ST_GAIN = 19, ST_FTC = 22, ST_STC = 25, ST_IR = 27, ST_EXP = 28, ST_IMAGE_MODE = 29, ST_HEAD_LINE = 30,
  ST_TUNING = 32, ST_PARK = 65,
};
// Sweep header offsets.
enum : U32 { SW_IMAGE_ERRORS = 15, SW_SWEEPS = 37, SW_SAMPLES = 38, SW_PER_ROTATION = 40, SW_FIRST = 42 };
static_assert(ST_PARK + 2 == RADAR_STATUS_REPLY_SIZE);
static_assert(SW_FIRST + 2 == RADAR_SWEEP_HEADER_SIZE);

struct ERROR_LETTER {
  U8 u8Letter;
  BOOLEAN bImage;
  U32 u32Bit;
};
constexpr ERROR_LETTER ERROR_LETTERS[] = {
    {'r', FALSE, 0}, {'R', FALSE, 1}, {'D', FALSE, 4}, {'A', TRUE, 0}, {'S', TRUE, 1}, {'T', TRUE, 2}, {'s', TRUE, 3},
};

constexpr const char* RANGE_ID_TEXT[RADAR_NUM_RANGE_IDS] = {
    "0.125nm", "0.25nm", "0.5nm", "0.75nm", "1nm",  "1.5nm", "2nm",  "3nm",  "4nm",  "6nm",
    "8nm",     "12nm",   "16nm",  "24nm",   "32nm", "36nm",  "48nm", "64nm", "72nm", "96nm"};

// A "#" reply: its kind once its fields are all there.
RADAR_REPLY eHash(std::span<const U8> d, RADAR_REPLY_FIELDS* f) {
  struct KIND {
    U8 u8Code;
    U32 u32MinLength;
    RADAR_REPLY eKind;
  };
  static constexpr KIND KINDS[] = {
      {RADAR_CMD_MANUAL_TUNE, 3, RADAR_REPLY::TUNE_END},   {RADAR_CMD_MODEL_CODE, 3, RADAR_REPLY::MODEL},
      {RADAR_CMD_TRANSMIT, 3, RADAR_REPLY::TRANSMISSION},  {RADAR_CMD_STATUS, RADAR_STATUS_REPLY_SIZE, RADAR_REPLY::STATUS},
      {RADAR_CMD_SECTOR_OFF, 6, RADAR_REPLY::SECTOR},      {RADAR_CMD_IP_ADDRESS, 6, RADAR_REPLY::IP_ADDRESS},
      {RADAR_CMD_HEARTBEAT, 2, RADAR_REPLY::HEARTBEAT},    {RADAR_CMD_SUBNET_MASK, 6, RADAR_REPLY::SUBNET_MASK},
  };
  const KIND* pKind = nullptr;
  for (const KIND& k : KINDS)
    if (k.u8Code == d[1]) pKind = &k;
  if (pKind == nullptr) return RADAR_REPLY::IGNORED;
  if (d.size() < pKind->u32MinLength) return RADAR_REPLY::TOO_SHORT;
  switch (pKind->eKind) {
    case RADAR_REPLY::TUNE_END:
      return d[2] == RADAR_MANUAL_TUNE_END ? RADAR_REPLY::TUNE_END : RADAR_REPLY::IGNORED;
    case RADAR_REPLY::MODEL:
    case RADAR_REPLY::TRANSMISSION:
      f->u8Value = d[2];
      break;
    case RADAR_REPLY::SECTOR:
      f->u16Start = u16Be(&d[2]);
      f->u16End = u16Be(&d[4]);
      break;
    case RADAR_REPLY::IP_ADDRESS:
    case RADAR_REPLY::SUBNET_MASK:
      memcpy(f->au8Octets, &d[2], 4);
      break;
    case RADAR_REPLY::STATUS: {
      RADAR_STATUS_REPLY& s = f->Status;
      s.u8Flags = d[ST_FLAGS];
      s.u8SystemErrors = d[ST_SYSTEM];
      s.u8ImageErrors = d[ST_IMAGE];
      s.u8TuneMode = d[ST_TUNE_MODE];
      s.u8TriggerDelay = d[ST_TRIGGER];
      s.u16HeadingLine = u16Be(&d[ST_HEADING]);
      for (U32 i = 0; i < 2; ++i) {
        s.au8RangeId[i] = d[ST_RANGE + i];
        s.au8Gain[i] = d[ST_GAIN + i];
        s.au8FTC[i] = d[ST_FTC + i];
        s.au8STC[i] = d[ST_STC + i];
      }
      s.u8IR = d[ST_IR];
      s.u8EXP = d[ST_EXP];
      s.u8ImageMode = d[ST_IMAGE_MODE];
      s.u16HeadLine = u16Be(&d[ST_HEAD_LINE]);
      s.u16Tuning = u16Be(&d[ST_TUNING]);
      s.u16ParkPosition = u16Be(&d[ST_PARK]);
      break;
    }
    default:
      break;
  }
  return pKind->eKind;
}

// A "$" or "&" report.
RADAR_REPLY eReport(std::span<const U8> d, RADAR_REPLY_FIELDS* f) {
  const U8 u8Code = d[1];
  if (u8Code != RADAR_CMD_WARMUP && u8Code != RADAR_CMD_ERROR && u8Code != RADAR_CMD_MANUAL_TUNE)
    return RADAR_REPLY::IGNORED;
  if (d.size() < 3) return RADAR_REPLY::TOO_SHORT;
  f->u8Value = d[2];
  if (u8Code == RADAR_CMD_WARMUP) return RADAR_REPLY::WARMUP;
  if (u8Code == RADAR_CMD_ERROR) return RADAR_REPLY::ERROR;
  return d[2] == RADAR_AUTO_TUNE_DONE ? RADAR_REPLY::AUTO_TUNE_DONE : RADAR_REPLY::IGNORED;
}

RADAR_REPLY eSweep(std::span<const U8> d, RADAR_REPLY_FIELDS* f) {
  if (d.size() < RADAR_SWEEP_HEADER_SIZE) return RADAR_REPLY::TOO_SHORT;
  RADAR_SWEEP_HEADER& h = f->Sweep;
  h.u8ImageErrors = d[SW_IMAGE_ERRORS];
  h.u8Sweeps = d[SW_SWEEPS];
  h.u16Samples = u16Le(&d[SW_SAMPLES]);
  h.u16SweepsPerRotation = u16Le(&d[SW_PER_ROTATION]);
  h.u16FirstSweep = u16Le(&d[SW_FIRST]);
  const U32 u32Length = U_RADAR_SERVER_u32SweepPacketLength(h);
  // No turn of zero sweeps: the data task divides the turn by it.
  if (h.u16SweepsPerRotation == 0 || u32Length > d.size() || u32Length > RADAR_DATA_MSG_MAX)
    return RADAR_REPLY::BAD_SWEEP;
  return RADAR_REPLY::SWEEP;
}

}  // namespace

U32 U_RADAR_SERVER_u32SweepPacketLength(const RADAR_SWEEP_HEADER& header) {
  return RADAR_SWEEP_HEADER_SIZE + static_cast<U32>(header.u8Sweeps) * (static_cast<U32>(header.u16Samples) >> 1);
}

RADAR_REPLY U_RADAR_SERVER_eReadReply(std::span<const U8> datagram, RADAR_REPLY_FIELDS* pFields) {
  if (datagram.empty() || pFields == nullptr) return RADAR_REPLY::IGNORED;
  const U8 u8Lead = datagram[0];
  if (u8Lead == RADAR_LEAD_SWEEP) return eSweep(datagram, pFields);
  if (u8Lead != RADAR_LEAD_HASH && u8Lead != RADAR_LEAD_DOLLAR && u8Lead != RADAR_LEAD_AMP) return RADAR_REPLY::IGNORED;
  if (datagram.size() < 2) return RADAR_REPLY::TOO_SHORT;
  return u8Lead == RADAR_LEAD_HASH ? eHash(datagram, pFields) : eReport(datagram, pFields);
}

BOOLEAN U_RADAR_SERVER_bErrorBit(U8 u8Letter, BOOLEAN* pbImage, U32* pu32Bit) {
  for (const ERROR_LETTER& e : ERROR_LETTERS) {
    if (e.u8Letter != u8Letter) continue;
    *pbImage = e.bImage;
    *pu32Bit = e.u32Bit;
    return TRUE;
  }
  return FALSE;
}

const char* U_RADAR_SERVER_pcRangeIdText(U32 u32RangeId) {
  return u32RangeId < RADAR_NUM_RANGE_IDS ? RANGE_ID_TEXT[u32RangeId] : "?";
}

BOOLEAN U_RADAR_SERVER_bReadCommand(std::span<const U8> frame, RADAR_COMMAND* pCommand) {
  const size_t n = frame.size();
  if ((n != 4 && n != 5 && n != 7) || frame[n - 1] != RADAR_CR) return FALSE;
  if (frame[0] != RADAR_LEAD_DOLLAR && frame[0] != RADAR_LEAD_AMP && frame[0] != RADAR_LEAD_HASH) return FALSE;
  U32 u32Value = 0;
  for (size_t i = 2; i + 1 < n; ++i) u32Value = u32Value << 8 | frame[i];
  *pCommand = {frame[0], frame[1], u32Value, static_cast<U32>(n)};
  return TRUE;
}

BOOLEAN U_RADAR_SERVER_bReadOperationRange(const RADAR_COMMAND& command, U32* pu32Id, U32* pu32Metres) {
  if (command.u8Lead != RADAR_LEAD_AMP || command.u32Length != 5 || command.u8Code < RADAR_CMD_OP_RANGE ||
      command.u8Code > RADAR_CMD_OP_RANGE + 0x0B)
    return FALSE;
  const U32 u32Offset = command.u8Code - RADAR_CMD_OP_RANGE;
  *pu32Id = u32Offset >> 2;
  *pu32Metres = (u32Offset & 3u) << 16 | command.u32Value;
  return TRUE;
}

BOOLEAN U_RADAR_SERVER_bReadSector(const RADAR_COMMAND& command, U32* pu32Start, U32* pu32End) {
  if (command.u8Code != RADAR_CMD_SECTOR_OFF || command.u32Length != 7) return FALSE;
  *pu32Start = command.u32Value >> 16;
  *pu32End = command.u32Value & 0xFFFFu;
  return TRUE;
}

U32 U_RADAR_SERVER_u32WriteStatusReply(const RADAR_STATUS_REPLY& s, std::span<U8> out) {
  if (out.size() < RADAR_STATUS_REPLY_SIZE) return 0;
  U8* d = out.data();
  memset(d, 0, RADAR_STATUS_REPLY_SIZE);
  d[0] = RADAR_LEAD_HASH;
  d[1] = RADAR_CMD_STATUS;
  d[ST_FLAGS] = s.u8Flags;
  d[ST_SYSTEM] = s.u8SystemErrors;
  d[ST_IMAGE] = s.u8ImageErrors;
  d[ST_TUNE_MODE] = s.u8TuneMode;
  d[ST_TRIGGER] = s.u8TriggerDelay;
  vPutBe(&d[ST_HEADING], s.u16HeadingLine);
  for (U32 i = 0; i < 2; ++i) {
    d[ST_RANGE + i] = s.au8RangeId[i];
    d[ST_GAIN + i] = s.au8Gain[i];
    d[ST_FTC + i] = s.au8FTC[i];
    d[ST_STC + i] = s.au8STC[i];
  }
  d[ST_IR] = s.u8IR;
  d[ST_EXP] = s.u8EXP;
  d[ST_IMAGE_MODE] = s.u8ImageMode;
  vPutBe(&d[ST_HEAD_LINE], s.u16HeadLine);
  vPutBe(&d[ST_TUNING], s.u16Tuning);
  vPutBe(&d[ST_PARK], s.u16ParkPosition);
  return RADAR_STATUS_REPLY_SIZE;
}

U32 U_RADAR_SERVER_u32WriteSweepHeader(const RADAR_SWEEP_HEADER& h, std::span<U8> out) {
  if (out.size() < RADAR_SWEEP_HEADER_SIZE) return 0;
  U8* d = out.data();
  memset(d, 0, RADAR_SWEEP_HEADER_SIZE);
  d[0] = RADAR_LEAD_SWEEP;
  d[SW_IMAGE_ERRORS] = h.u8ImageErrors;
  d[SW_SWEEPS] = h.u8Sweeps;
  vPutLe(&d[SW_SAMPLES], h.u16Samples);
  vPutLe(&d[SW_PER_ROTATION], h.u16SweepsPerRotation);
  vPutLe(&d[SW_FIRST], h.u16FirstSweep);
  return RADAR_SWEEP_HEADER_SIZE;
}
