// Receive state machine: text sentences at their limits and with broken
// checksums as a table, UBX and SiRF frames built from their published
// layouts (position error, smoothed course, the switch back to sentences),
// simulation, and random bytes with valid frames embedded.
#include <gtest/gtest.h>

#include <cmath>
#include <random>
#include <string>

#include "generated/g_queues.h"
#include "instruments/t_nmea.h"
#include "nmea_fixture.h"
#include "runtime/l_queue.h"
#include "test_settings.h"

namespace {

using test_settings::GetF;
using test_settings::IsValid;
using test_settings::Refuses;
using namespace nmea_frames;
using nmea_fixture::NmeaDirect;

constexpr FOURCHARID IHDT = MAKE_FCID("IHDT"), IEPE = MAKE_FCID("IEPE"), IHDG = MAKE_FCID("IHDG");

// An HDT sentence of exactly n text bytes (from the talker to the last byte
// before "*"), its heading 12.5.
std::string HdtOfLength(size_t n) {
  std::string s = "GPHDT,12.5,T,";
  s.append(n - s.size(), 'x');
  return s;
}

struct TEXT_CASE {
  const char* pcName;
  std::string sBytes;
  float fHeading;  // IHDT after the bytes; -1 when nothing is dispatched
};

class Framing : public NmeaDirect, public ::testing::WithParamInterface<TEXT_CASE> {};

TEST_P(Framing, Text) {
  Feed(external, GetParam().sBytes);
  if (GetParam().fHeading < 0) {
    EXPECT_FALSE(IsValid(IHDT));
  } else {
    EXPECT_FLOAT_EQ(GetF(IHDT), GetParam().fHeading);
  }
}

// A sentence whose checksum is 0x7F, sent with lower-case digits.
std::string LowerCaseChecksum() {
  std::string s = "GPHDT,5.0,T";
  uint8_t u8 = 0;
  for (char c : s) u8 ^= static_cast<uint8_t>(c);
  s.push_back(static_cast<char>(u8 ^ 0x7F));  // one more byte makes the checksum 0x7F
  return "$" + s + "*7f\r\n";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Framing,
    ::testing::Values(
        TEXT_CASE{"Checksummed", Sentence("GPHDT,77.1,T"), 77.1f},
        TEXT_CASE{"LowerCaseDigits", LowerCaseChecksum(), 5.0f},
        TEXT_CASE{"WrongChecksum", "$GPHDT,77.1,T*00\r\n", -1},
        TEXT_CASE{"NonHexDigit", "$GPHDT,77.1,T*G0\r\n", -1},
        TEXT_CASE{"EndedByCrWithoutChecksum", "$GPHDT,33.0,T\r\n", 33.0f},
        TEXT_CASE{"ExclamationStarts", Sentence("GPHDT,44.0,T", false, '!'), 44.0f},
        TEXT_CASE{"SecondDollarRestarts", "$$" + Sentence("GPHDT,61.0,T").substr(1), 61.0f},
        TEXT_CASE{"DollarInTheMiddleRestarts", "$GPGGA,12$" + Sentence("GPHDT,62.0,T").substr(1), 62.0f},
        TEXT_CASE{"NonPrintableDrops", "$GPHDT,63.0\x01,T*00\r\n", -1},
        TEXT_CASE{"Text146WithChecksumFits", Sentence(HdtOfLength(146)), 12.5f},
        TEXT_CASE{"Text147WithChecksumIsDropped", Sentence(HdtOfLength(147)), -1},
        TEXT_CASE{"Text149EndedByCrFits", "$" + HdtOfLength(149) + "\r", 12.5f},
        TEXT_CASE{"Text150EndedByCrIsDropped", "$" + HdtOfLength(150) + "\r", -1},
        TEXT_CASE{"StartAsFirstDigitBeginsTheNext", "$GPHDT,1.0,T*" + Sentence("GPHDT,2.0,T"), 2.0f},
        TEXT_CASE{"StartAsSecondDigitBeginsTheNext", "$GPHDT,1.0,T*4" + Sentence("GPHDT,3.0,T"), 3.0f},
        TEXT_CASE{"BinaryStartEndsTheText", std::string("$GPHDT,1.0,T\xB5", 13) + Sentence("GPHDT,4.0,T"), 4.0f}),
    [](const ::testing::TestParamInfo<TEXT_CASE>& i) { return std::string(i.param.pcName); });

// A receive-status flag in an element drops the frame in progress.
TEST_F(NmeaDirect, ReceiveErrorDropsTheFrame) {
  const std::string s = Sentence("GPHDT,9.0,T");
  for (size_t i = 0; i < s.size(); ++i) {
    T_NMEA_vReceiveElement(external, static_cast<U16>(static_cast<uint8_t>(s[i]) | (i == 5 ? 0x0100 : 0)));
  }
  EXPECT_FALSE(IsValid(IHDT));
  Feed(external, s);
  EXPECT_FLOAT_EQ(GetF(IHDT), 9.0f);
}

TEST_F(NmeaDirect, DroppedInputIsCounted) {
  Feed(external, "$GPHDT,1,T*00\r\n$GPHDT\x02\r\n");
  Feed(external, Sentence(HdtOfLength(147)));
  const NMEA_RX_STATS s = T_NMEA_GetStats();
  EXPECT_EQ(s.u32ChecksumErrors, 1u);
  EXPECT_EQ(s.u32BadBytes, 1u);
  EXPECT_EQ(s.u32Overflows, 1u);
  EXPECT_EQ(s.u32Sentences, 0u);
}

// ---- UBX ----

TEST_F(NmeaDirect, UbxPositionGivesThePositionError) {
  Feed(external, Ubx(0x01, 0x02, PosLlh(1234)));
  EXPECT_FLOAT_EQ(GetF(IEPE), 1.234f);
  EXPECT_FLOAT_EQ(external->fPositionError, 1.234f);
  EXPECT_TRUE(Refuses(IEPE, P_EXTERNAL_GPS + 1));
  EXPECT_EQ(T_NMEA_GetStats().u32UbxMessages, 1u);
}

struct UBX_CASE {
  const char* pcName;
  BYTES frame;
  bool bAccepted;  // the checksum passed
};

// None of these may change the position error; the accepted ones still mark
// the receiver as present.
TEST_F(NmeaDirect, UbxFramesThatAreNotEvaluated) {
  BYTES badChecksum = Ubx(0x01, 0x02, PosLlh(999));
  badChecksum.back() ^= 0xFF;
  BYTES shortPosition = Ubx(0x01, 0x02, BYTES(4, 0));
  const UBX_CASE cases[] = {
      {"acknowledgement class is dropped at the class", Ubx(0x05, 0x01, BYTES(2, 0)), false},
      {"unknown id is dropped at the id", Ubx(0x01, 0x03, PosLlh(999)), false},
      {"position id in another class is not evaluated", Ubx(0x06, 0x02, PosLlh(999)), true},
      {"position message of another length is not evaluated", shortPosition, true},
      {"wrong checksum", badChecksum, false},
      {"no payload is dropped after the length", Ubx(0x01, 0x02, BYTES()), false},
  };
  for (const UBX_CASE& c : cases) {
    const U32 u32Before = T_NMEA_GetStats().u32UbxMessages;
    external->bSentenceReceived = FALSE;
    Feed(external, c.frame);
    EXPECT_FALSE(IsValid(IEPE)) << c.pcName;
    EXPECT_EQ(T_NMEA_GetStats().u32UbxMessages - u32Before, c.bAccepted ? 1u : 0u) << c.pcName;
    EXPECT_EQ(external->bSentenceReceived, c.bAccepted ? TRUE : FALSE) << c.pcName;
    // Whatever was dropped, the next sentence is framed.
    Feed(external, Sentence("GPHDT,8.0,T"));
    EXPECT_FLOAT_EQ(GetF(IHDT), 8.0f) << c.pcName;
    H_DATABASE_vDeleteEntry(IHDT);
  }
}

struct COURSE_CASE {
  const char* pcName;
  float fLast;           // the smoothed course before
  S32 s32North, s32East;  // cm/s
  U32 u32Accuracy;       // 1e-5 degrees
  float fHeldHeading;    // IHDG before, -1 none
  float fExpectedLast;
  float fExpectedHeading;
};

TEST_F(NmeaDirect, VelocityMessagesSmoothTheCourse) {
  const COURSE_CASE cases[] = {
      // Across north at 0.5 m/s: (370 + 15 x 350) / 16.
      {"across north", 350.0f, 49, 9, 36100000, -1, 351.25f, 351.25f},
      {"3 m/s and an accuracy of 1 degree: the raw course at once", 350.0f, 300, 0, 100000, -1, 0.0f, 0.0f},
      {"accuracy over 360: an eighth of the way", 0.0f, 0, 300, 36100000, -1, 11.25f, 11.25f},
      {"below 0.1 m/s: a thirty-second", 0.0f, 0, 9, 100000, -1, 90.0f / 32, 90.0f / 32},
      {"still: the course stays and so does the heading", 123.0f, 0, 0, 100000, 45.0f, 123.0f, 45.0f},
      {"still without a heading: the smoothed course is written", 123.0f, 0, 0, 100000, -1, 123.0f, 123.0f},
      {"below 0.25 m/s the heading stays", 10.0f, 20, 0, 100000, 45.0f, 10.0f * 15 / 16, 45.0f},
  };
  for (const COURSE_CASE& c : cases) {
    H_DATABASE_vDeleteEntry(IHDG);
    if (c.fHeldHeading >= 0) {
      ASSERT_FALSE(H_DATABASE_bUpdateEverythingFloat(IHDG, c.fHeldHeading, P_EXTERNAL_GPS, D_HEADING, nullptr, 4));
    }
    external->fLastCOG = c.fLast;
    Feed(external, Ubx(0x01, 0x12, VelNed(c.s32North, c.s32East, c.u32Accuracy)));
    EXPECT_NEAR(external->fLastCOG, c.fExpectedLast, 0.05f) << c.pcName;
    EXPECT_NEAR(GetF(IHDG), c.fExpectedHeading, 0.05f) << c.pcName;
    EXPECT_TRUE(external->bReceivedVELNED) << c.pcName;
  }
}

// The course is written at the source's own rank even while the user's
// override makes the port more urgent.
TEST_F(NmeaDirect, VelocityCourseIgnoresTheOverride) {
  external->GPSWritePriority = P_SELECTED_GPS_OVERRIDE;
  Feed(external, Ubx(0x01, 0x12, VelNed(300, 0, 100000)));
  EXPECT_TRUE(Refuses(IHDG, P_EXTERNAL_GPS + 1));
  EXPECT_FALSE(Refuses(IHDG, P_EXTERNAL_GPS));
}

TEST_F(NmeaDirect, VelocityIsIgnoredWithoutCourseFromVelocity) {
  external->bCalculateCOG = FALSE;
  Feed(external, Ubx(0x01, 0x12, VelNed(300, 0, 100000)));
  EXPECT_FALSE(IsValid(IHDG));
  EXPECT_FALSE(external->bReceivedVELNED);
}

// ---- SiRF ----

TEST_F(NmeaDirect, SirfGeodeticGivesThePositionError) {
  Feed(external, Sirf(Geodetic(1250)));
  EXPECT_FLOAT_EQ(GetF(IEPE), 12.5f);
  EXPECT_TRUE(external->bBinaryMsgReceived);
  EXPECT_EQ(L_QUEUE_Inquire(Q_TRANSMIT_UART0), 0);  // id 41 is no reason to switch
}

TEST_F(NmeaDirect, OtherSirfMessagesSwitchTheReceiverBack) {
  Feed(external, Sirf(BYTES{2, 1, 2, 3}));
  EXPECT_FALSE(IsValid(IEPE));
  EXPECT_TRUE(external->bBinaryMsgReceived);
  // Message 129: 24 payload bytes summing to 295 (0x0127), at 38400 baud.
  const BYTES expected = {0xA0, 0xA2, 0x00, 0x18, 0x81, 0x02, 0x01, 0x01, 0x01, 0x01, 0x01,
                          0x01, 0x01, 0x01, 0x01, 0x01, 0x00, 0x01, 0x00, 0x01, 0x00, 0x01,
                          0x00, 0x01, 0x00, 0x00, 0x96, 0x00, 0x01, 0x27, 0xB0, 0xB3};
  BYTES sent;
  BYTE b = 0;
  while (L_QUEUE_Get(Q_TRANSMIT_UART0, &b) == lsSUCCESS) sent.push_back(b);
  EXPECT_EQ(sent, expected);
}

// A geodetic message too short to hold the error is not read.
TEST_F(NmeaDirect, ShortSirfGeodeticIsNotEvaluated) {
  BYTES p = Geodetic(1250);
  p.resize(53);
  Feed(external, Sirf(p));
  EXPECT_FALSE(IsValid(IEPE));
  EXPECT_EQ(L_QUEUE_Inquire(Q_TRANSMIT_UART0), 0);
  EXPECT_EQ(T_NMEA_GetStats().u32SirfMessages, 1u);
}

// In simulation text sentences and UBX messages only mark the port; SiRF
// messages are still evaluated.
TEST_F(NmeaDirect, SimulationOnlyMarksExceptSirf) {
  T_NMEA_vSetSystemState(STATE_SIMULATION);
  Feed(external, Sentence("GPHDT,5.0,T"));
  Feed(external, "$GPHDT,6.0,T\r");
  Feed(external, Ubx(0x01, 0x02, PosLlh(5000)));
  EXPECT_FALSE(IsValid(IHDT));
  EXPECT_FALSE(IsValid(IEPE));
  EXPECT_TRUE(external->bSentenceReceived);
  Feed(external, Sirf(Geodetic(300)));
  EXPECT_FLOAT_EQ(GetF(IEPE), 3.0f);
}

// At point of sale a sentence without a checksum only marks the port.
TEST_F(NmeaDirect, PointOfSaleMarksUncheckedSentences) {
  T_NMEA_vSetSystemState(STATE_POINT_OF_SALE);
  Feed(external, "$GPHDT,6.0,T\r");
  EXPECT_FALSE(IsValid(IHDT));
  EXPECT_TRUE(external->bSentenceReceived);
}

// Valid frames of all three kinds between runs of random bytes: every frame
// is found and nothing else is taken. The noise holds every start byte, but
// no "*" or CR to finish a sentence of its own and no binary second sync
// byte after a first one.
TEST_F(NmeaDirect, RandomBytesWithFramesEmbedded) {
  std::mt19937 rng(20240611);
  std::uniform_int_distribution<int> byte(0, 255), run(0, 300), kind(0, 2);
  BYTES stream;
  U32 u32Text = 0, u32Ubx = 0, u32Sirf = 0;
  uint8_t u8Previous = 0;
  for (int f = 0; f < 3000; ++f) {
    for (int i = run(rng); i > 0; --i) {
      uint8_t u8 = static_cast<uint8_t>(byte(rng));
      if (u8 == '*' || u8 == '\r' || (u8Previous == 0xB5 && u8 == 0x62) || (u8Previous == 0xA0 && u8 == 0xA2)) {
        u8 = 'x';
      }
      stream.push_back(u8);
      u8Previous = u8;
    }
    BYTES frame;
    switch (kind(rng)) {
      case 0:
        frame = Bytes(Sentence("GPHDT," + std::to_string(f % 360) + ".0,T"));
        ++u32Text;
        break;
      case 1:
        frame = Ubx(0x01, 0x02, PosLlh(static_cast<uint32_t>(f)));
        ++u32Ubx;
        break;
      default:
        frame = Sirf(Geodetic(static_cast<uint32_t>(f)));
        ++u32Sirf;
        break;
    }
    stream.insert(stream.end(), frame.begin(), frame.end());
    u8Previous = frame.back();
  }
  Feed(external, stream);
  const NMEA_RX_STATS s = T_NMEA_GetStats();
  EXPECT_EQ(s.u32Sentences, u32Text);
  EXPECT_EQ(s.u32UbxMessages, u32Ubx);
  EXPECT_EQ(s.u32SirfMessages, u32Sirf);
  EXPECT_EQ(s.u32ChecksumErrors, 0u);
}

}  // namespace
