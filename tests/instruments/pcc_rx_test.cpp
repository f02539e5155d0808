// The PC link's line reader and settings-list parser on their own: which
// byte streams run which command with which argument, what is refused, the
// cut of a long argument and the buffer it costs; and the entries a list
// holds, malformed ones included.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "instruments/t_pcc_rx.h"
#include "runtime/h_memory.h"

namespace {

// What the commands of a test table saw.
struct RUN {
  char cLetter;
  bool bArgument;     // called with an argument (not null)
  std::string sText;  // the argument's text
};
std::vector<RUN> s_aRuns;
BOOLEAN s_bResult = TRUE;

template <char LETTER>
BOOLEAN bRecord(char* pc) {
  s_aRuns.push_back(RUN{LETTER, pc != nullptr, pc != nullptr ? pc : ""});
  return s_bResult;
}

constexpr PCC_COMMAND s_aCommands[] = {
    {bRecord<'T'>, 'T', FALSE}, {bRecord<'Q'>, 'Q', FALSE}, {bRecord<'s'>, 's', TRUE}, {bRecord<'P'>, 'P', TRUE}};

int s_nRefusals = 0;
void vRefuse() { ++s_nRefusals; }

class PcLinkReader : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    s_aRuns.clear();
    s_nRefusals = 0;
    s_bResult = TRUE;
  }
  void TearDown() override { T_PCC_vResetReceiver(&m_rx); }
  void Feed(const std::string& s) {
    for (char c : s) T_PCC_vReceiveByte(&m_rx, s_aCommands, static_cast<BYTE>(c), vRefuse);
  }
  PCC_RX m_rx;
};

struct LINE_CASE {
  const char* pcName;
  std::string sBytes;
  std::vector<RUN> aRuns;
  int nRefusals;
};

TEST_F(PcLinkReader, RunsCommandsAsTheBytesSay) {
  const LINE_CASE aCases[] = {
      {"plain", "#T\r", {{'T', false, ""}}, 0},
      {"line feed ends too", "#T\n", {{'T', false, ""}}, 0},
      {"noise before the prefix", "xyz\r\n#T\r", {{'T', false, ""}}, 0},
      {"argument", "#sSITF0x00000004\r", {{'s', true, "SITF0x00000004"}}, 0},
      {"empty argument", "#P\r", {{'P', true, ""}}, 0},
      {"two in a row", "#T\r#PHello\n", {{'T', false, ""}, {'P', true, "Hello"}}, 0},
      {"unknown letter, rest up to the next #", "#ZT\r#T\r", {{'T', false, ""}}, 1},
      {"case matters", "#t\r", {}, 1},
      {"a second prefix is a letter", "##T\r", {}, 1},
      {"stray byte after a letter", "#Tx\r#T\r", {{'T', false, ""}}, 0},
      {"no line end yet", "#PHello", {}, 0},
      {"high bytes in an argument", "#P\xC3\xA9\r", {{'P', true, "\xC3\xA9"}}, 0},
  };
  for (const LINE_CASE& c : aCases) {
    SetUp();
    Feed(c.sBytes);
    ASSERT_EQ(s_aRuns.size(), c.aRuns.size()) << c.pcName;
    for (size_t i = 0; i < c.aRuns.size(); ++i) {
      EXPECT_EQ(s_aRuns[i].cLetter, c.aRuns[i].cLetter) << c.pcName;
      EXPECT_EQ(s_aRuns[i].bArgument, c.aRuns[i].bArgument) << c.pcName;
      EXPECT_EQ(s_aRuns[i].sText, c.aRuns[i].sText) << c.pcName;
    }
    EXPECT_EQ(s_nRefusals, c.nRefusals) << c.pcName;
    T_PCC_vResetReceiver(&m_rx);
  }
}

// The 512th byte of an argument ends it unstored; what follows waits for the
// next "#".
TEST_F(PcLinkReader, CutsAnArgumentAt511Characters) {
  const std::string sLong(600, 'a');
  Feed("#P" + sLong + "\r#T\r");
  ASSERT_EQ(s_aRuns.size(), 2u);
  EXPECT_EQ(s_aRuns[0].sText, std::string(511, 'a'));
  EXPECT_EQ(s_aRuns[1].cLetter, 'T');
}

// Only a command without argument decides whether the connection ends.
TEST_F(PcLinkReader, KeepsTheResultOfCommandsWithoutArgument) {
  s_bResult = FALSE;
  Feed("#Q\r");
  EXPECT_FALSE(m_rx.bLastResult);
  s_bResult = TRUE;
  Feed("#T\r");
  EXPECT_TRUE(m_rx.bLastResult);
  s_bResult = FALSE;
  Feed("#Pabc\r");
  EXPECT_TRUE(m_rx.bLastResult) << "a command with an argument does not count";
  EXPECT_EQ(m_rx.u32Commands, 3u);
}

// A half-read argument holds one block of the pools; a reset gives it back.
TEST_F(PcLinkReader, HoldsOneBlockForAnArgumentAndNoneWhenReset) {
  Feed("#Phalf");
  ASSERT_NE(m_rx.sLine.pcBuffer, nullptr);
  T_PCC_vResetReceiver(&m_rx);
  EXPECT_EQ(m_rx.sLine.pcBuffer, nullptr);
  EXPECT_EQ(m_rx.sLine.eState, RX_WAIT_PREFIX);
  Feed("#T\r");
  EXPECT_EQ(s_aRuns.size(), 1u);
}

struct ENTRY_CASE {
  const char* pcList;
  std::vector<std::pair<std::string, U32>> aEntries;  // read before the list stopped
  PCC_ENTRY eStop;
};

TEST(PcLinkEntries, ReadsWellFormedEntriesAndStopsAtTheFirstOther) {
  const ENTRY_CASE aCases[] = {
      {"SITF0x00000004", {{"SITF", 4}}, PCC_ENTRY::END},
      {"SITF0x00000004,SLNG0xDEADbeef", {{"SITF", 4}, {"SLNG", 0xDEADBEEF}}, PCC_ENTRY::END},
      {"SITF0x00000004SLNG0x00000002", {{"SITF", 4}, {"SLNG", 2}}, PCC_ENTRY::END},  // no comma needed
      {"SITFab12345678", {{"SITF", 0x12345678}}, PCC_ENTRY::END},                    // any two characters
      {"SITF0x0000000", {}, PCC_ENTRY::END},                                         // one digit short
      {"", {}, PCC_ENTRY::END},
      {"SITF0x0000000g", {}, PCC_ENTRY::BAD_DIGITS},
      {"SITF0x-0000001", {}, PCC_ENTRY::BAD_DIGITS},
      {"SITF0x 0000001", {}, PCC_ENTRY::BAD_DIGITS},
      {"SITF0x00000001,SLNG0x0000000Z,SUDS0x00000001", {{"SITF", 1}}, PCC_ENTRY::BAD_DIGITS},
      {"SITF0x00000001,,SLNG0x00000001", {{"SITF", 1}}, PCC_ENTRY::BAD_DIGITS},  // a doubled comma shifts the digits
  };
  for (const ENTRY_CASE& c : aCases) {
    const char* pc = c.pcList;
    std::vector<std::pair<std::string, U32>> aGot;
    PCC_ENTRY e = PCC_ENTRY::OK;
    for (;;) {
      FOURCHARID fcid = 0;
      U32 u32 = 0;
      e = T_PCC_eParseEntry(&pc, &fcid, &u32);
      if (e != PCC_ENTRY::OK) break;
      aGot.emplace_back(std::string(reinterpret_cast<const char*>(&fcid), 4), u32);
    }
    EXPECT_EQ(aGot, c.aEntries) << c.pcList;
    EXPECT_EQ(e, c.eStop) << c.pcList;
  }
}

TEST(PcLinkEntries, FormatsKeyAndValueAsAPcReadsThem) {
  char ac[PCC_ENTRY_LENGTH + 1];
  T_PCC_vFormatEntry(MAKE_FCID("SITF"), 0xABCD0004u, ac);
  EXPECT_STREQ(ac, "SITF0xABCD0004");
  const char* pc = ac;
  FOURCHARID fcid = 0;
  U32 u32 = 0;
  EXPECT_EQ(T_PCC_eParseEntry(&pc, &fcid, &u32), PCC_ENTRY::OK);
  EXPECT_EQ(fcid, MAKE_FCID("SITF"));
  EXPECT_EQ(u32, 0xABCD0004u);
}

}  // namespace
