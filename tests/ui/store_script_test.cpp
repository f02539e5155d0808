// The store demonstration's script, one line per step of a held tour clock:
// command words in any case, arguments at their columns, the effect and the
// delay of every command, the script errors, the wrap to the start, chapters
// offered and entered, and input that would overrun a buffer or send a search
// round for ever.
#include <cstring>

#include "store_fixture.h"
#include "ui/t_view_list.h"
#include "test_settings.h"

namespace {

using storetest::CVEW;
using storetest::KEY_OWNER;
using storetest::SDBV;
using storetest::StoreFixture;
using storetest::TASK_PEER;

constexpr FOURCHARID SNNT = MAKE_FCID("SNNT");
constexpr FOURCHARID IPCG = MAKE_FCID("IPCG");
constexpr FOURCHARID SONAR_KEY = MAKE_FCID("DV49");
const char* const s_apcSonar[22] = {"Sonar"};

class StoreScript : public StoreFixture {
 protected:
  void SetUp() override {
    StoreFixture::SetUp();
    // A view the script can name, and an owner of every key below the tour.
    (void)H_DATABASE_bUpdateEverythingBoolean(SONAR_KEY, FALSE, P_NORMAL, D_UNKNOWN, s_apcSonar, DB_NEVER_TIMES_OUT);
    MSG_REGISTER_LAYER m{};
    m.layer = SONAR_VIEW_PRIORITY;
    m.where_used = USED_BY_NONE;
    m.fcidDisplayFlag = SONAR_KEY;
    m.bDisplay = TRUE;
    m.eLocation = SPLIT_FULL_WINDOW;
    ASSERT_TRUE(T_VIEW_bAddLayer(&m));
  }
  // Starts a tour of the script and runs its first n lines.
  storetest::TOUR Run(const std::string& sScript, U32 n) {
    Script(sScript);
    StartTour();
    Register(KEY_OWNER, KEYMASK_ALL & ~KEYMASK_POWER, KEY_CHANGE, REGISTER_MENU);
    (void)Mail(KEY_OWNER);
    Lines(n);
    return Tour();
  }
};

// One line: its error, the delay the step restarts the timer with, and a
// setting it writes.
struct LINE_CASE {
  const char* pcName;
  const char* pcScript;
  U32 u32Lines;
  ERROR_CODE eError;
  U32 u32Delay;
  FOURCHARID fcid;  // 0: none checked
  U32 u32Value;
};

class ScriptLines : public StoreScript, public ::testing::WithParamInterface<LINE_CASE> {};

TEST_P(ScriptLines, ErrorDelayAndEffect) {
  const LINE_CASE& c = GetParam();
  const storetest::TOUR t = Run(c.pcScript, c.u32Lines);
  EXPECT_EQ(t.eError, c.eError) << t.sLine;
  EXPECT_EQ(T_KEYBOARD_u32LastTourDelay(), c.u32Delay);
  if (c.fcid != 0) {
    EXPECT_EQ(test_settings::Get(c.fcid), c.u32Value);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptLines,
    ::testing::Values(
        LINE_CASE{"UpperCaseWait", "WAIT 2.5\n", 1, NO_ERROR, 2500, 0, 0},
        LINE_CASE{"LowerCaseWait", "wait 2.5\n", 1, NO_ERROR, 2500, 0, 0},
        LINE_CASE{"MixedCaseWait", "  WaIt 2.5   \r\n", 1, NO_ERROR, 2500, 0, 0},
        LINE_CASE{"WaitOfFiveHundredthsFollowsAtOnce", "WAIT 0.05\n", 1, NO_ERROR, 0, 0, 0},
        LINE_CASE{"WaitTimeCutAtFiveCharacters", "WAIT 12.345678\n", 1, NO_ERROR, 12300, 0, 0},
        LINE_CASE{"WaitWithoutTime", "WAIT\n", 1, ERR_NO_WAIT, 100, 0, 0},
        LINE_CASE{"SetWithCommentAndHexValue", "SET SNNT 0x10 // a note\n", 1, NO_ERROR, 300, SNNT, 16},
        LINE_CASE{"SetOctalValue", "set SNNT 010\n", 1, NO_ERROR, 300, SNNT, 8},
        LINE_CASE{"SetWithoutKey", "SET\n", 1, ERR_NO_FCID, 300, 0, 0},
        LINE_CASE{"SetWithShortKey", "SET AB 5\n", 1, ERR_NO_FCID, 300, 0, 0},
        LINE_CASE{"SetWithoutValue", "SET SNNT\n", 1, ERR_NO_FCID_DATA, 300, 0, 0},
        LINE_CASE{"SetRefusesAMailboxKey", "SET TKBD 5\n", 1, NO_ERROR, 300, MAKE_FCID("TKBD"), M_KEYB},
        LINE_CASE{"ViewByName", "view Sonar\n", 1, NO_ERROR, 100, CVEW, SONAR_VIEW_PRIORITY},
        LINE_CASE{"ViewWithTwoBlanks", "VIEW  SONAR\n", 1, ERR_BAD_VIEW, 100, 0, 0},
        LINE_CASE{"ViewWithoutName", "VIEW\n", 1, ERR_NO_VIEW, 100, 0, 0},
        LINE_CASE{"KeyWithoutName", "KEY\n", 1, ERR_NO_KEY, 100, 0, 0},
        LINE_CASE{"KeyWithUnknownName", "KEY JUMP\n", 1, ERR_BAD_KEY, 100, 0, 0},
        LINE_CASE{"ChapterWithoutName", "CHAPTER\n", 1, ERR_NO_CHAPTER, 100, 0, 0},
        LINE_CASE{"MoreInfoWithoutName", "MOREINFO\n", 1, ERR_NO_CHAPTER, 100, 0, 0},
        LINE_CASE{"BalloonWithoutArguments", "BALLOON\n", 1, ERR_NO_BALLOON, 100, 0, 0},
        LINE_CASE{"BalloonWithOnlyXAndY", "BALLOON 10 20\n", 1, ERR_BALLOON_PARAMETERS, 100, 0, 0},
        LINE_CASE{"BalloonWithoutTitle", "BALLOON 10 20 30 1\nText\nENDBALLOON\n", 1, ERR_BALLOON_PARAMETERS, 100, 0,
                  0},
        LINE_CASE{"PhotoWithoutName", "PHOTO\n", 1, ERR_NO_NAME, 100, 0, 0},
        LINE_CASE{"PhotoOnNoCard", "PHOTO boat.png\n", 1, ERR_NO_PHOTO, 100, 0, 0},
        LINE_CASE{"PhotoOffWithoutPhoto", "PHOTO OFF\n", 1, NO_ERROR, 100, 0, 0},
        LINE_CASE{"UnknownWordIsSkipped", "JUMP 3\nWAIT 4\n", 1, NO_ERROR, 100, 0, 0},
        LINE_CASE{"StrayEndBalloon", "ENDBALLOON\n", 1, NO_ERROR, 100, 0, 0},
        LINE_CASE{"CommentAfterACommandIsPartOfIt", "WAIT 3 // not 4\n", 1, NO_ERROR, 3000, 0, 0},
        LINE_CASE{"CommentLinesAreSkipped", "// first\n   // second\r\nWAIT 6\n", 1, NO_ERROR, 6000, 0, 0},
        LINE_CASE{"LakeChartPresentationOn", "FENWATERON\n", 1, NO_ERROR, 100, IPCG, TRUE},
        LINE_CASE{"LakeChartPresentationOff", "FENWATERON\nFENWATEROFF\n", 2, NO_ERROR, 100, IPCG, FALSE},
        // Searches that would go round the text for ever end after one pass.
        LINE_CASE{"OnlyComments", "// one\n// two\n", 1, ERR_NO_COMMAND, 10000, 0, 0},
        LINE_CASE{"BalloonWithoutEnd", "BALLOON 1 2 3 1 \"T\"\ntext\n", 1, ERR_NO_BALLOON_END, 100, 0, 0},
        LINE_CASE{"MoreInfoWithoutEnd", "CHAPTER MAIN\nMOREINFO DEEP\nWAIT 1\n", 2, ERR_NO_MOREINFO_END, 100, 0, 0},
        LINE_CASE{"MoreInfoOfAMissingChapter", "CHAPTER MAIN\nMOREINFO DEEP\nENDMOREINFO\nWAIT 1\n", 2,
                  ERR_CHAPTER_NOT_FOUND, 100, 0, 0}),
    [](const auto& info) { return std::string(info.param.pcName); });

TEST_F(StoreScript, AnErrorHaltsTheTourUntilARestart) {
  const storetest::TOUR t = Run("KEY JUMP\nWAIT 4\n", 1);
  ASSERT_EQ(t.eError, ERR_BAD_KEY);
  const U32 u32Starts = T_KEYBOARD_u32TourTimerStarts();
  Step(3);
  EXPECT_EQ(T_KEYBOARD_u32TourTimerStarts(), u32Starts) << "a halted tour does not step on";
  EXPECT_STREQ(Tour().sLine.c_str(), "KEY JUMP");
}

struct KEY_CASE {
  const char* pcLine;
  U32 u32Key;
  CURSOR_POSITION eCursor;
};

class ScriptKeys : public StoreScript, public ::testing::WithParamInterface<KEY_CASE> {};

// A key press on the unit's behalf goes past the tour's own registration to
// the key's next owner: one press, no release.
TEST_P(ScriptKeys, OnePressToTheNextOwner) {
  const KEY_CASE& c = GetParam();
  ASSERT_EQ(Run(std::string(c.pcLine) + "\n", 1).eError, NO_ERROR);
  const storetest::PEER_MAIL m = Mail(KEY_OWNER);
  ASSERT_EQ(m.keys.size(), 1u);
  EXPECT_EQ(m.keys[0].key, c.u32Key);
  EXPECT_EQ(m.keys[0].state, KEY_DOWN);
  EXPECT_EQ(m.keys[0].count, 1u);
  EXPECT_EQ(m.keys[0].cursor, c.eCursor);
}

INSTANTIATE_TEST_SUITE_P(Cases, ScriptKeys,
                         ::testing::Values(KEY_CASE{"KEY CURSOR_UP", KEYMASK_CURSOR, CURSOR_NORTH},
                                           KEY_CASE{"key cursor_right", KEYMASK_CURSOR, CURSOR_EAST},
                                           KEY_CASE{"KEY CURSOR_DOWN", KEYMASK_CURSOR, CURSOR_SOUTH},
                                           KEY_CASE{"KEY +", KEYMASK_ZOOM_IN, CURSOR_ILLEGAL},
                                           KEY_CASE{"KEY -", KEYMASK_ZOOM_OUT, CURSOR_ILLEGAL},
                                           KEY_CASE{"KEY MENU", KEYMASK_MENU, CURSOR_ILLEGAL},
                                           KEY_CASE{"KEY SOFT3", KEYMASK_SOFT_KEY_3, CURSOR_ILLEGAL}));

TEST_F(StoreScript, AnUnknownKeyNameSendsNothing) {
  ASSERT_EQ(Run("KEY CURSOR_NORTH\n", 1).eError, ERR_BAD_KEY);
  EXPECT_EQ(Mail(KEY_OWNER).keys.size(), 0u);
}

// The delays of successive lines: after the last line the first comes again,
// the main chapter's CHAPTER line is then passed over, and its ENDCHAPTER
// goes back to the line after it.
struct FLOW_CASE {
  const char* pcName;
  const char* pcScript;
  std::vector<U32> delays;
};

class ScriptFlow : public StoreScript, public ::testing::WithParamInterface<FLOW_CASE> {};

TEST_P(ScriptFlow, DelaysOfSuccessiveLines) {
  const FLOW_CASE& c = GetParam();
  (void)Run(c.pcScript, 0);
  std::vector<U32> got;
  for (size_t i = 0; i < c.delays.size(); ++i) {
    Step();
    got.push_back(T_KEYBOARD_u32LastTourDelay());
  }
  EXPECT_EQ(got, c.delays);
  EXPECT_EQ(Tour().eError, NO_ERROR);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScriptFlow,
    ::testing::Values(FLOW_CASE{"WrapsAfterTheLastLine", "CHAPTER MAIN\nWAIT 1\nWAIT 2", {100, 1000, 2000, 100, 1000}},
                      FLOW_CASE{"WrapsWithoutAChapter", "WAIT 1\n\n// end\n", {1000, 1000, 1000}},
                      FLOW_CASE{"MainChapterLoops",
                                "WAIT 5\nCHAPTER MAIN\nWAIT 1\nENDCHAPTER\nWAIT 9\n",
                                {5000, 100, 1000, 100, 1000, 100}},
                      FLOW_CASE{"TrailingBlankLineIsAnEmptyCommand", "WAIT 1\n \n", {1000, 100, 1000}}),
    [](const auto& info) { return std::string(info.param.pcName); });

TEST_F(StoreScript, BalloonFieldsAndText) {
  const storetest::TOUR t =
      Run("BALLOON 10 20 300 2 \"Title\" 50 60\nLine one\n// not text\n  Line two  \nENDBALLOON\n"
          "BALLOON 1 2 3 1 \"Empty\"\nendballoon\n",
          1);
  ASSERT_EQ(t.eError, NO_ERROR);
  EXPECT_EQ(t.balloon.llAnchor.x, 10);
  EXPECT_EQ(t.balloon.llAnchor.y, 20);
  EXPECT_EQ(t.balloon.widthPixels, 300u);
  EXPECT_EQ(t.balloon.heightLines, 2);
  EXPECT_STREQ(t.balloon.title, "Title");
  EXPECT_EQ(t.balloon.pointerAnchor.x, 50);
  EXPECT_EQ(t.balloon.pointerAnchor.y, 60);
  EXPECT_STREQ(t.balloon.text, "Line one\nLine two\n\r");
  EXPECT_TRUE(t.balloon.bActive) << "balloons are visible after a tour starts";
  EXPECT_FALSE(t.balloon.bMoreInfo);
  Step();
  const storetest::TOUR e = Tour();
  EXPECT_STREQ(e.balloon.text, "\r") << "ENDBALLOON at once gives an empty text";
  EXPECT_EQ(e.balloon.pointerAnchor.x, -1);
  EXPECT_EQ(e.balloon.pointerAnchor.y, -1);
  Step();
  EXPECT_STREQ(Tour().balloon.title, "Title") << "the script wrapped to its first balloon";
}

TEST_F(StoreScript, NoBalloonHidesTheBalloon) {
  ASSERT_TRUE(Run("BALLOON 1 2 3 1 \"T\"\nENDBALLOON\nNOBALLOON\n", 1).balloon.bActive);
  Step();
  EXPECT_FALSE(Tour().balloon.bActive);
}

TEST_F(StoreScript, ExitBoxPlaces) {
  const POINT def = T_KEYBOARD_sDefaultExitBoxAnchor();
  EXPECT_EQ(def.y, 20);
  EXPECT_LT(def.x, 776);
  const storetest::TOUR t = Run("EXITMESSAGEBOX 100 200\nEXITMESSAGEBOX 300\nEXITMESSAGEBOX 5 6\nEXITMESSAGEBOX\n", 1);
  EXPECT_EQ(t.exitBox.x, 100);
  EXPECT_EQ(t.exitBox.y, 200);
  Step();
  EXPECT_EQ(Tour().exitBox.x, def.x) << "one number: the default place";
  EXPECT_EQ(Tour().exitBox.y, def.y);
  Step(2);
  EXPECT_EQ(Tour().exitBox.x, def.x) << "no number: the default place";
}

// Input longer than its buffer is cut, and the copies stay terminated.
TEST_F(StoreScript, LongInputIsCutToItsBuffers) {
  const std::string sLong(300, 'W');
  std::string sText;
  for (int i = 0; i < 30; ++i) {
    sText.append(60, static_cast<char>('a' + i % 26));
    sText += '\n';
  }
  const storetest::TOUR t = Run("BALLOON 1 2 3 1 \"" + std::string(80, 'T') + "\"\n" + sText + "ENDBALLOON\n" +
                                    sLong + "\nKEY " + sLong + "\nWAIT 1\n",
                                1);
  ASSERT_EQ(t.eError, NO_ERROR);
  EXPECT_EQ(std::string(t.balloon.title), std::string(39, 'T'));
  const size_t n = strlen(t.balloon.text);
  EXPECT_LE(n, 499u);
  EXPECT_EQ(t.balloon.text[n - 1], '\r');
  EXPECT_EQ(std::string(t.balloon.text, 61), std::string(60, 'a') + "\n");
  Step();
  EXPECT_EQ(Tour().sLine, std::string(99, 'W')) << "a line holds at most 99 characters";
  EXPECT_EQ(Tour().eError, NO_ERROR) << "an unknown command word is skipped";
  Step();
  EXPECT_EQ(Tour().eError, ERR_BAD_KEY);
}

TEST_F(StoreScript, SetRefusesAnEntryThatHoldsAPointer) {
  static int s_nTarget = 0;
  (void)H_DATABASE_bUpdateEverythingVoidPointer(MAKE_FCID("CPTR"), &s_nTarget, P_NORMAL, D_POINTER, nullptr,
                                                DB_NEVER_TIMES_OUT);
  ASSERT_EQ(Run("SET CPTR 7\n", 1).eError, NO_ERROR);
  void* pv = nullptr;
  ASSERT_TRUE(H_DATABASE_bFetchVoidPointer(MAKE_FCID("CPTR"), &pv));
  EXPECT_EQ(pv, &s_nTarget);
}

// A block offers a chapter; cursor right enters it, and its ENDCHAPTER comes
// back to the line after the block, each move with the reset broadcast.
// Without cursor right the block's ENDMOREINFO withdraws the offer.
constexpr const char* CHAPTERS =
    "CHAPTER MAIN\n"
    "MOREINFO Deep\n"
    "BALLOON 10 10 200 2 \"Offer\"\n"
    "More below\n"
    "ENDBALLOON\n"
    "WAIT 1\n"
    "ENDMOREINFO\n"
    "WAIT 2\n"
    "ENDCHAPTER\n"
    "CHAPTER DEEP\n"
    "WAIT 3\n"
    "ENDCHAPTER\n";

TEST_F(StoreScript, ChapterEnteredByCursorRightAndResumedAfterItsEnd) {
  storetest::TOUR t = Run(CHAPTERS, 4);  // CHAPTER, MOREINFO, BALLOON, WAIT 1
  ASSERT_EQ(t.eError, NO_ERROR);
  EXPECT_TRUE(t.balloon.bMoreInfo);
  EXPECT_EQ(t.s8StackTop, 1);
  EXPECT_EQ(t.s8Active, 0);
  (void)Mail(TASK_PEER);
  (void)Signalled(SEMA_KEYCLICK_GOOD);
  TourKey(KEYMASK_CURSOR, KEY_DOWN, CURSOR_EAST);
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_GOOD));
  EXPECT_EQ(Mail(TASK_PEER).nResets, 1);
  EXPECT_EQ(Tour().s8Active, 1);
  Step();
  EXPECT_EQ(T_KEYBOARD_u32LastTourDelay(), 3000u) << "the chapter's first line";
  Step();  // its ENDCHAPTER
  EXPECT_EQ(Mail(TASK_PEER).nResets, 1);
  Step();
  EXPECT_EQ(T_KEYBOARD_u32LastTourDelay(), 2000u) << "resumed after the block's ENDMOREINFO";
  t = Tour();
  EXPECT_EQ(t.s8Active, 0);
  EXPECT_EQ(t.s8StackTop, 1) << "the entered chapter stays offered";
  EXPECT_TRUE(t.balloon.bMoreInfo);
  // Round the main chapter again: the block that offers it withdraws it.
  Step(5);  // ENDCHAPTER, MOREINFO, BALLOON, WAIT 1, ENDMOREINFO
  t = Tour();
  EXPECT_EQ(t.s8StackTop, 0);
  EXPECT_FALSE(t.balloon.bMoreInfo);
  EXPECT_EQ(t.eError, NO_ERROR);
}

TEST_F(StoreScript, OfferWithdrawnWhenNotTaken) {
  ASSERT_EQ(Run(CHAPTERS, 5).eError, NO_ERROR);  // through ENDMOREINFO
  storetest::TOUR t = Tour();
  EXPECT_FALSE(t.balloon.bMoreInfo);
  EXPECT_EQ(t.s8StackTop, 0);
  (void)Signalled(SEMA_KEYCLICK_BAD);
  TourKey(KEYMASK_CURSOR, KEY_DOWN, CURSOR_EAST);
  EXPECT_TRUE(Signalled(SEMA_KEYCLICK_BAD)) << "nothing offered";
  Step();
  EXPECT_EQ(T_KEYBOARD_u32LastTourDelay(), 2000u);
}

// Five chapters deep is the most; the sixth offer stops the tour.
TEST_F(StoreScript, SixthChapterIsAScriptError) {
  std::string s = "CHAPTER MAIN\nMOREINFO C1\nENDMOREINFO\nENDCHAPTER\n";
  for (int i = 1; i <= 5; ++i) {
    s += "CHAPTER C" + std::to_string(i) + "\nMOREINFO C" + std::to_string(i + 1) + "\nENDMOREINFO\nENDCHAPTER\n";
  }
  storetest::TOUR t = Run(s, 2);
  for (int i = 1; i <= 4; ++i) {
    ASSERT_EQ(t.eError, NO_ERROR) << i;
    TourKey(KEYMASK_CURSOR, KEY_DOWN, CURSOR_EAST);
    Step();  // the entered chapter's MOREINFO
    t = Tour();
    EXPECT_EQ(t.s8Active, i);
  }
  EXPECT_EQ(t.s8StackTop, 4);
  EXPECT_EQ(t.eError, ERR_TOO_MANY_CHAPTERS);
}

}  // namespace
