// The factory-test line parser on its own: the receive state machine over a
// table of byte streams, the settings line and test field parsers over
// tables of good and malformed lines, and the byte image of the test
// parameters record.
#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "generated/keys/g_keys_platform.h"
#include "generated/keys/g_keys_runtime.h"
#include "platform/t_inlinetest.h"
#include "platform/t_inlinetest_rx.h"
#include "runtime/h_memory.h"

namespace {

// What the handlers of the table below were given, as "letter:data".
std::vector<std::string> s_asCalls;
std::string s_sReplies;

template <char LETTER>
BOOLEAN bRecord(char* pcLine) {
  s_asCalls.push_back(std::string(1, LETTER) + ":" + pcLine);
  return TRUE;
}
BOOLEAN bAnswer(char* pcLine) {
  s_asCalls.push_back("v:");
  strcpy(pcLine, "7.660\n\r");
  return TRUE;
}
void vReply(const char* pc) { s_sReplies += pc; }

constexpr INLINETEST_COMMAND s_aCommands[] = {
    {bRecord<'w'>, 'w', TRUE}, {bAnswer, 'v', FALSE}, {bRecord<'S'>, 'S', FALSE}, {bRecord<'d'>, 'd', TRUE}};

struct RX_CASE {
  const char* pcName;
  std::string sIn;
  std::vector<std::string> asCalls;
  std::string sReplies;
};

class ReceiveLines : public ::testing::TestWithParam<RX_CASE> {};

TEST_P(ReceiveLines, HandlersSeeTheLinesTheProtocolAllows) {
  const RX_CASE& c = GetParam();
  H_MEMORY_vInit();
  s_asCalls.clear();
  s_sReplies.clear();
  INLINETEST_RX rx;
  for (char ch : c.sIn) T_INLINETEST_vReceiveByte(&rx, s_aCommands, static_cast<BYTE>(ch), vReply);
  EXPECT_EQ(s_asCalls, c.asCalls);
  EXPECT_EQ(s_sReplies, c.sReplies);
  T_INLINETEST_vResetReceiver(&rx);
  EXPECT_EQ(rx.sLine.pcBuffer, nullptr);
  EXPECT_EQ(rx.sLine.eState, RX_WAIT_PREFIX);
}

const std::string s600(600, 'a');

INSTANTIATE_TEST_SUITE_P(
    Lines, ReceiveLines,
    ::testing::Values(
        RX_CASE{"CommandWithoutData", "#v\r", {"v:"}, "7.660\n\r"},
        RX_CASE{"LineFeedEndsToo", "#v\n", {"v:"}, "7.660\n\r"},
        RX_CASE{"ExtraCharacterDropsTheLine", "#vX\r#v\r", {"v:"}, "7.660\n\r"},
        RX_CASE{"UnknownLetter", "#q\r#Q1,2\r", {}, ""},
        RX_CASE{"LetterCaseMatters", "#s\r#S\r", {"S:"}, ""},
        RX_CASE{"NoiseBeforeThePrefix", "?\r\nxyz#wSLNG,3\r", {"w:SLNG,3"}, "SLNG,3"},
        RX_CASE{"EmptyData", "#d\r", {"d:"}, ""},
        RX_CASE{"PrefixAsLetterDrops", "##v\r", {}, ""},
        RX_CASE{"TwoLinesBackToBack", "#wA,1\n#wB,2\r", {"w:A,1", "w:B,2"}, "A,1B,2"},
        // 511 characters fill the buffer; the 512th ends the line and the
        // rest lies outside any command until the next "#".
        RX_CASE{"LongLineIsCutAt511", "#d" + s600 + "\r#v\r", {"d:" + s600.substr(0, 511), "v:"},
                s600.substr(0, 511) + "7.660\n\r"},
        RX_CASE{"HalfLineThenNothing", "#wSLNG", {}, ""}),
    [](const ::testing::TestParamInfo<RX_CASE>& i) { return std::string(i.param.pcName); });

struct SETTING_CASE {
  const char* pcLine;
  BOOLEAN bOk;
  U32 u32Value;
};

TEST(InlineTestParse, SettingLines) {
  const SETTING_CASE aCases[] = {
      {"SLNG,3", TRUE, 3},       {"SLNG 42", TRUE, 42},        {"SLNG,-5", TRUE, 0xFFFFFFFBu},
      {"SLNG,4294967295", TRUE, 0xFFFFFFFFu}, {"SLNG,-2147483648", TRUE, 0x80000000u}, {"SLNG,7  ", TRUE, 7},
      {"SLNG", FALSE, 0},        {"SLNG,", FALSE, 0},          {"SLN", FALSE, 0},
      {"", FALSE, 0},            {"SLNG,4294967296", FALSE, 0}, {"SLNG,-2147483649", FALSE, 0},
      {"SLNG,3x", FALSE, 0},     {"SLNG, 3", FALSE, 0},        {"SLNG,+", FALSE, 0},
      {"SLNG,0x10", FALSE, 0},
  };
  for (const SETTING_CASE& c : aCases) {
    FOURCHARID fcid = 0;
    U32 u32 = 0;
    EXPECT_EQ(T_INLINETEST_bParseSetting(c.pcLine, &fcid, &u32), c.bOk) << c.pcLine;
    if (c.bOk) {
      EXPECT_EQ(fcid, KEY_SLNG) << c.pcLine;
      EXPECT_EQ(u32, c.u32Value) << c.pcLine;
    }
  }
  FOURCHARID fcid = 0;
  EXPECT_TRUE(T_INLINETEST_bParseKey("STTPxyz", &fcid));
  EXPECT_EQ(fcid, KEY_STTP);
  EXPECT_FALSE(T_INLINETEST_bParseKey("ST", &fcid));
}

TEST(InlineTestParse, TestFieldsSplitInPlace) {
  char ac[] = "7,0,200,F,-3,x9,";
  INLINETEST_FIELDS f;
  T_INLINETEST_vSplitFields(ac, &f);
  ASSERT_EQ(f.u32Count, 7u);
  const S32 as32[] = {7, 0, 200, 1, -3, 0, 0};
  for (U32 i = 0; i < 7; ++i) EXPECT_EQ(f.as32Value[i], as32[i]) << i;
  EXPECT_STREQ(ac, "7") << "an echo holds the text before the first separator";
  EXPECT_STREQ(T_INLINETEST_pcField(&f, 5), "x9");
  EXPECT_STREQ(T_INLINETEST_pcField(&f, 6), "");
  EXPECT_STREQ(T_INLINETEST_pcField(&f, 9), "");
  EXPECT_EQ(T_INLINETEST_s32Field(&f, 9), 0);

  // Past the 16th field the separators stay in its text.
  std::string s;
  for (int i = 0; i < 20; ++i) s += std::to_string(i) + ",";
  std::vector<char> v(s.begin(), s.end());
  v.push_back('\0');
  T_INLINETEST_vSplitFields(v.data(), &f);
  EXPECT_EQ(f.u32Count, INLINETEST_MAX_FIELDS);
  EXPECT_EQ(f.as32Value[15], 15);
  EXPECT_STREQ(f.apcText[15], "15,16,17,18,19,");
}

TEST(InlineTestParameters, ByteImageIsLittleEndianFieldByField) {
  V3_TEST_PARAMETERS p{};
  p.u32Version_X10 = 0x01020304;
  p.s16MaxSpeed = 3;
  p.s16MinSpeed = -1;
  p.s16MaxCNOvalue = 0x1234;
  p.u8NumberMMC_Slots = 2;
  p.u8NumberSonarBeams = 5;
  p.as16Reserve[5] = 0x0506;
  p.aBeamData[0].s16TransmitFrequency = 200;
  p.aBeamData[7].as16BeamReserve[5] = 0x7F01;
  std::array<U8, V3_TEST_PARAMETERS_SIZE> a{};
  T_INLINETEST_vEncodeTestParameters(&p, a);
  const struct {
    size_t nOffset;
    std::vector<U8> au8;
  } aExpected[] = {
      {0, {0x04, 0x03, 0x02, 0x01}}, {4, {3, 0}},   {6, {0xFF, 0xFF}},  {24, {0x34, 0x12}},
      {26, {2, 5}},                  {38, {6, 5}}, {40, {200, 0}},     {262, {0x01, 0x7F}},
  };
  for (const auto& e : aExpected) {
    for (size_t i = 0; i < e.au8.size(); ++i) EXPECT_EQ(a[e.nOffset + i], e.au8[i]) << "offset " << e.nOffset + i;
  }
  V3_TEST_PARAMETERS q{};
  T_INLINETEST_vDecodeTestParameters(a, &q);
  EXPECT_EQ(memcmp(&p, &q, sizeof p), 0);
}

}  // namespace
