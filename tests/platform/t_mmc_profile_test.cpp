// The profile file: its 18 lines, the parser's table of good and malformed
// files, the owner text in personal.dat's block, and the exchange of the card
// check with a settings-file task that serves personal.dat from the files.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "card_fixture.h"
#include "generated/keys/g_keys_platform.h"
#include "platform/t_mmc_profile.h"
#include "runtime/h_nvram.h"
#include "runtime/system_state.h"
#include "runtime/t_nvram.h"

using namespace card_fixture;

namespace {

MMC_PROFILE_DATA Sample() {
  MMC_PROFILE_DATA p{};
  p.numVerNumX1000 = 1000;
  strcpy(p.sVersionInfo.version, "7.660");
  strcpy(p.sVersionInfo.date, "May 27 2015");
  strcpy(p.sVersionInfo.rev, "---");
  strcpy(p.sVersionInfo.speed, "550Mhz");
  for (U32 i = 0; i < T_MMC_PROFILE_IDS; ++i) p.u32IdVals[i] = i < 9 ? 0x10 * i + 1 : 3;
  p.u32IdVals[7] = 0x153;
  strcpy(p.PersonalizationData[0], "Jane Doe");
  strcpy(p.PersonalizationData[1], "+1 555 0100");
  return p;
}

const char* const SAMPLE_TEXT =
    "Profile:Ver.1.000\r\n"
    "Ver.7.660;Dat.May 27 2015;Rev.---;Spd.550Mhz\r\n"
    "SEDB;0x00000001\r\n"
    "SEDU;0x00000011\r\n"
    "SEIB;0x00000021\r\n"
    "SEIU;0x00000031\r\n"
    "SENB;0x00000041\r\n"
    "SENU;0x00000051\r\n"
    "SETB;0x00000061\r\n"
    "SMDL;0x00000153\r\n"
    "SIMT;0x00000081\r\n"
    "WVER;0x00000003\r\n"
    "RVER;0x00000003\r\n"
    "TVER;0x00000003\r\n"
    "P1;Jane Doe\r\n"
    "P2;+1 555 0100\r\n"
    "P3;\r\n"
    "P4;\r\n";

std::string Replace(std::string s, const std::string& sFrom, const std::string& sTo) {
  const size_t n = s.find(sFrom);
  if (n != std::string::npos) s.replace(n, sFrom.size(), sTo);
  return s;
}

bool Parse(const std::string& s, MMC_PROFILE_DATA* p) { return T_MMC_bParseProfile(s.data(), s.size(), p) != FALSE; }

TEST(ProfileFile, EighteenLinesAndBack) {
  const MMC_PROFILE_DATA p = Sample();
  char ac[T_MMC_PROFILE_FILE_SIZE];
  const size_t n = T_MMC_nFormatProfile(&p, ac, sizeof ac);
  EXPECT_EQ(std::string(ac, n), SAMPLE_TEXT);
  MMC_PROFILE_DATA q{};
  ASSERT_TRUE(Parse(SAMPLE_TEXT, &q));
  EXPECT_EQ(memcmp(&p, &q, sizeof p), 0);
  // Too small a buffer gives nothing rather than a cut file.
  EXPECT_EQ(T_MMC_nFormatProfile(&p, ac, 100), 0u);
  EXPECT_EQ(ac[0], '\0');
}

TEST(ProfileFile, ParserTable) {
  struct CASE {
    const char* pcName;
    std::string sText;
    bool bComplete;
  };
  const std::string s = SAMPLE_TEXT;
  const CASE aCases[] = {
      {"the unit's own file", s, true},
      {"lines ended by LF alone", [&] {
         std::string t;
         for (char c : s) if (c != '\r') t += c;
         return t;
       }(), true},
      {"a line of other letters among the identification lines is passed over",
       Replace(s, "SEIB;", "XXXX;0x5\r\nSEIB;"), true},
      {"the last line without its end", s.substr(0, s.size() - 2), true},
      {"empty", "", false},
      {"no dot in the first line", Replace(s, "Profile:Ver.1.000", "Profile:Ver1"), false},
      {"no digits after the dot", Replace(s, "Ver.1.000", "Ver.x"), false},
      {"version texts out of order", Replace(s, "Ver.7.660;Dat.May 27 2015", "Dat.May 27 2015;Ver.7.660"), false},
      {"a version text without its dot", Replace(s, "Rev.---", "Rev---"), false},
      {"three version texts", Replace(s, ";Spd.550Mhz", ""), false},
      {"an identification value without digits", Replace(s, "SETB;0x00000061", "SETB;0x"), false},
      {"an identification value of nine digits", Replace(s, "SETB;0x00000061", "SETB;0x100000061"), false},
      {"an identification line without separator", Replace(s, "SETB;", "SETB:"), false},
      {"eleven identification lines", Replace(s, "TVER;0x00000003\r\n", ""), false},
      {"owner lines out of order", Replace(s, "P3;", "P4;"), false},
      {"three owner lines", s.substr(0, s.find("P4;")), false},
      {"a binary tail after the file", s + std::string("\0\xff\x03", 3), true},
  };
  for (const CASE& c : aCases) {
    MMC_PROFILE_DATA p{};
    EXPECT_EQ(Parse(c.sText, &p), c.bComplete) << c.pcName;
  }
  // A value after "P1;" keeps 20 characters at most, terminated.
  MMC_PROFILE_DATA p{};
  ASSERT_TRUE(Parse(Replace(s, "P1;Jane Doe", "P1;" + std::string(40, 'x')), &p));
  EXPECT_EQ(std::string(p.PersonalizationData[0]), std::string(20, 'x'));
  ASSERT_TRUE(Parse(Replace(s, "Ver.7.660", "Ver." + std::string(40, '9')), &p));
  EXPECT_EQ(strlen(p.sVersionInfo.version), sizeof p.sVersionInfo.version - 1);
  EXPECT_EQ(p.u32IdVals[7], 0x153u);
}

TEST(ProfileFile, OwnerTextBlock) {
  OWNER_TEXT lines = {"Jane Doe", "", "Lake Road 1", "555"};
  PERSONALIZATION_DATA_BLOCK block{};
  T_MMC_vOwnerTextToBlock(lines, &block);
  const auto* pc = reinterpret_cast<const char*>(block.au16Data);
  EXPECT_EQ(std::string(pc), "Jane Doe\x03\x03Lake Road 1\x03" "555");
  OWNER_TEXT back{};
  T_MMC_vOwnerTextFromBlock(&block, back);
  for (U32 i = 0; i < T_MMC_OWNER_LINES; ++i) EXPECT_STREQ(back[i], lines[i]);

  // A block of 252 letters without separator or terminator: the first line
  // keeps 20, the others are empty, all terminated.
  for (U16& u : block.au16Data) u = 0x4141;
  T_MMC_vOwnerTextFromBlock(&block, back);
  EXPECT_EQ(std::string(back[0]), std::string(20, 'A'));
  EXPECT_STREQ(back[3], "");
}

// The card task with a settings-file task that serves personal.dat from the
// files, as the real one does, on its own mailbox.
class ProfileExchange : public CardTask {
 protected:
  void SetUp() override {
    CardTask::SetUp();
    if (getenv("TOLVEX_CWD") == nullptr) setenv("TOLVEX_CWD", m_sRoot.c_str(), 1);
    m_sPersonal = H_NVRAM_pcFilePath(nfPERSONAL_DATA);
    std::error_code ec;
    fs::create_directories(fs::path(m_sPersonal).parent_path(), ec);
    fs::remove(m_sPersonal, ec);
    test_settings::Set(KEY_CCST, STATE_NORMAL_RUN);
    const char* apc[] = {"SEDB", "SEDU", "SEIB", "SEIU", "SENB", "SENU", "SETB", "SMDL", "SIMT"};
    for (U32 i = 0; i < 9; ++i) ASSERT_FALSE(H_DATABASE_bUpdateValueU32(H_DATABASE_fcidFromText(apc[i]), 0x100 + i, P_NORMAL));
    StartSettingsTask();
  }
  void TearDown() override {
    CardTask::TearDown();
    StopSettingsTask();
    std::error_code ec;
    fs::remove(m_sPersonal, ec);
  }

  void StartSettingsTask() {
    ASSERT_EQ(L_MBOX_DefineSema(M_NVRAM, SEMA_MBOX_NVRAM), lsSUCCESS);
    ASSERT_FALSE(H_DATABASE_bUpdateEverythingU32(KEY_TNVR, M_NVRAM, P_NORMAL, D_MAILBOX, nullptr,
                                                 DB_NEVER_TIMES_OUT));
    s_bStop = false;
    s_bEnded = false;
    TEST_vRunAsTask(NVRTASK, [] {
      while (!s_bStop) {
        auto* pMsg = static_cast<GENERIC_MESSAGE*>(L_MBOX_ReceiveWaitTicks(M_NVRAM, 20));
        if (pMsg == nullptr) continue;
        T_NVRAM_vHandleMessage(pMsg);
        H_MEMORY_vDumpMail(&pMsg->msghdr);
      }
      s_bEnded = true;
    });
  }
  static void StopSettingsTask() {
    s_bStop = true;
    EXPECT_TRUE(WaitFor([] { return s_bEnded.load(); }));
  }

  // personal.dat as its owner text.
  std::string OwnerTextOnFile() const {
    PERSONALIZATION_DATA_BLOCK b{};
    if (!H_NVRAM_bReadPersonalizationData(&b)) return "<none>";
    OWNER_TEXT lines{};
    T_MMC_vOwnerTextFromBlock(&b, lines);
    return std::string(lines[0]) + "|" + lines[1] + "|" + lines[2] + "|" + lines[3];
  }
  void PutOwnerText(const OWNER_TEXT lines) const {
    PERSONALIZATION_DATA_BLOCK b{};
    T_MMC_vOwnerTextToBlock(lines, &b);
    ASSERT_TRUE(H_NVRAM_bWritePersonalizationData(&b));
  }
  static std::string ReadFile(const std::string& sPath) {
    std::ifstream f(sPath, std::ios::binary);
    std::stringstream ss;
    ss << f.rdbuf();
    return ss.str();
  }
  // A profile file as this unit would write it, with changes.
  static std::string UnitProfile(const std::string& sOwner1, U32 u32Sedu = 0x101, U32 u32Seiu = 0x103,
                                 U32 u32Senu = 0x105) {
    MMC_PROFILE_DATA p{};
    p.numVerNumX1000 = 1000;
    p.sVersionInfo = *VERSION_pversion_infoGetCurrentVersion();
    for (U32 i = 0; i < T_MMC_PROFILE_IDS; ++i) p.u32IdVals[i] = i < 9 ? 0x100 + i : 3;
    p.u32IdVals[1] = u32Sedu;
    p.u32IdVals[3] = u32Seiu;
    p.u32IdVals[5] = u32Senu;
    snprintf(p.PersonalizationData[0], T_MMC_OWNER_LINE_SIZE, "%s", sOwner1.c_str());
    char ac[T_MMC_PROFILE_FILE_SIZE];
    return std::string(ac, T_MMC_nFormatProfile(&p, ac, sizeof ac));
  }
  // Inserts the card, runs a card check and returns profile.txt.
  std::string Exchange(const std::string& sCard, BOOLEAN bReadOnly = FALSE) {
    Insert(0, sCard, bReadOnly);
    CheckCards();
    EXPECT_TRUE(Present(0));
    return ReadFile(sCard + "/profile.txt");
  }

  std::string m_sPersonal;
  static inline std::atomic<bool> s_bStop{false};
  static inline std::atomic<bool> s_bEnded{true};
};

TEST_F(ProfileExchange, WritableCardGetsTheUnitsEighteenLines) {
  const OWNER_TEXT owner = {"Jane Doe", "Lake Road 1", "", "555 0100"};
  PutOwnerText(owner);
  StartTask();
  const std::string sCard = Card();
  const std::string sWant = std::string("Profile:Ver.1.000\r\n") +
                            "Ver.7.660;Dat.May 27 2015;Rev.---;Spd.550Mhz\r\n"
                            "SEDB;0x00000100\r\nSEDU;0x00000101\r\nSEIB;0x00000102\r\nSEIU;0x00000103\r\n"
                            "SENB;0x00000104\r\nSENU;0x00000105\r\nSETB;0x00000106\r\nSMDL;0x00000107\r\n"
                            "SIMT;0x00000108\r\nWVER;0x00000003\r\nRVER;0x00000003\r\nTVER;0x00000003\r\n"
                            "P1;Jane Doe\r\nP2;Lake Road 1\r\nP3;\r\nP4;555 0100\r\n";
  EXPECT_EQ(Exchange(sCard), sWant);
}

TEST_F(ProfileExchange, BlankCardGivesItsOwnerTextAndGetsTheUnitsProfile) {
  const OWNER_TEXT owner = {"Old Owner", "", "", ""};
  PutOwnerText(owner);
  StartTask();
  const std::string sCard = Card({{"profile.txt", UnitProfile("Card Owner", 0, 0, 1)}});
  const std::string sAfter = Exchange(sCard);
  EXPECT_EQ(OwnerTextOnFile(), "Card Owner|||");
  EXPECT_EQ(sAfter, UnitProfile("Card Owner"));
}

TEST_F(ProfileExchange, WhoseOwnerTextWins) {
  struct CASE {
    const char* pcName;
    std::string sCardFile;
    BOOLEAN bReadOnly;
    std::string sOwnerAfter;
    bool bRewritten;
  };
  const std::string sOther = UnitProfile("Thief", 0x999);
  const std::string sOldVersion = Replace(UnitProfile("Card Owner"), "Ver.7.660", "Ver.7.650");
  const CASE aCases[] = {
      {"another unit's profile changes nothing", sOther, FALSE, "Unit Owner|||", false},
      {"this unit's card: owner text taken, the old version line rewritten", sOldVersion, FALSE,
       "Card Owner|||", true},
      {"this unit's write-protected card: owner text taken, file kept", sOldVersion, TRUE, "Card Owner|||",
       false},
      {"this unit's card in step: nothing to write", UnitProfile("Unit Owner"), FALSE, "Unit Owner|||", false},
      {"a blank card with SENU 0 gives its owner text only", UnitProfile("Card Owner", 0, 0, 0), FALSE,
       "Card Owner|||", false},
      {"a blank card with SENU 2 is left alone", UnitProfile("Card Owner", 0, 0, 2), FALSE, "Unit Owner|||",
       false},
  };
  StartTask();
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcName);
    const OWNER_TEXT owner = {"Unit Owner", "", "", ""};
    PutOwnerText(owner);
    const std::string sCard = Card({{"profile.txt", c.sCardFile}});
    const std::string sAfter = Exchange(sCard, c.bReadOnly);
    EXPECT_EQ(OwnerTextOnFile(), c.sOwnerAfter);
    if (c.bRewritten) EXPECT_EQ(sAfter, UnitProfile(c.sOwnerAfter.substr(0, c.sOwnerAfter.find('|'))));
    else EXPECT_EQ(sAfter, c.sCardFile);
    ASSERT_TRUE(H_SDCARD_bRemove(0));
    CheckCards();
  }
}

TEST_F(ProfileExchange, UnreadableOrIncompleteFilesAreReplacedOnWritableCards) {
  StartTask();
  const std::string sLong = UnitProfile("X") + std::string(600, '#');
  const std::string sCard = Card({{"profile.txt", sLong}});
  EXPECT_EQ(Exchange(sCard), UnitProfile(""));
  EXPECT_EQ(OwnerTextOnFile(), "<none>") << "an unreadable file gives nothing";
  ASSERT_TRUE(H_SDCARD_bRemove(0));
  CheckCards();

  const std::string sCut = UnitProfile("X").substr(0, 100);
  const std::string sProtected = Card({{"profile.txt", sCut}});
  EXPECT_EQ(Exchange(sProtected, TRUE), sCut);
}

// A profile.txt that is not the card's own plain file is neither read nor
// written: a link's target outside the card keeps its content (even a blank
// card's profile, whose owner text would otherwise be taken), a dangling
// link makes nothing where it points, a second name of a file elsewhere is
// not written through, and a FIFO does not hold the card check up.
TEST_F(ProfileExchange, ProfileThatIsNotTheCardsOwnFileIsLeftAlone) {
  const std::string sOutside = Card();
  struct CASE {
    const char* pcName;
    std::string sTarget;   // the file outside the card it leads to ("" none)
    std::string sContent;  // the target's content ("": not made)
    int (*pfMake)(const char* pcTarget, const char* pcCardName);
  };
  const CASE aCases[] = {
      {"link to a file outside", sOutside + "/notes.txt", "the user's notes", symlink},
      {"link to a blank card's profile outside", sOutside + "/blank.txt", UnitProfile("Card Owner", 0, 0, 1),
       symlink},
      {"dangling link", sOutside + "/made.txt", "", symlink},
      {"second name of a file outside", sOutside + "/other.txt", "another file", link},
      {"FIFO", "", "", nullptr},
  };
  StartTask();
  for (const CASE& c : aCases) {
    SCOPED_TRACE(c.pcName);
    const std::string sCard = Card();
    const std::string sProfile = sCard + "/profile.txt";
    if (!c.sContent.empty()) Put(c.sTarget, c.sContent);
    std::unique_ptr<CARD_FIFO> pFifo;
    if (c.pfMake != nullptr) ASSERT_EQ(c.pfMake(c.sTarget.c_str(), sProfile.c_str()), 0);
    else pFifo = std::make_unique<CARD_FIFO>(sProfile);
    Insert(0, sCard);
    CheckCards();
    EXPECT_TRUE(Present(0));
    EXPECT_EQ(OwnerTextOnFile(), "<none>");
    if (!c.sTarget.empty()) {
      EXPECT_EQ(ReadFile(c.sTarget), c.sContent);
      EXPECT_EQ(fs::exists(c.sTarget), !c.sContent.empty());
    }
    pFifo.reset();
    ASSERT_TRUE(H_SDCARD_bRemove(0));
    CheckCards();
  }
}

TEST_F(ProfileExchange, ChartCardsAndTheBurnInStateHaveNoExchange) {
  StartTask();
  const std::string sChart = Card({{"VUVEDADI/x", "x"}});
  EXPECT_EQ(Exchange(sChart), "");
  ASSERT_TRUE(H_SDCARD_bRemove(0));
  CheckCards();
  test_settings::Set(KEY_CCST, STATE_BURN_IN);
  EXPECT_EQ(Exchange(Card()), "");
}

}  // namespace
