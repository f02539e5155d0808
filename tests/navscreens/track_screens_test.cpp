// The track screens as key sequences: the rows each screen offers (the
// current track's hidden rows, the colour row of line styles only), value
// steps with their clicks, the defaults' random colour, name editing, what
// each save writes and whether it redraws the charts, the "Save Changes?"
// question, values out of their tables, and the saved-track picker.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "chart/t_chart_task.h"
#include "edit_fixture.h"
#include "generated/phrases/g_phrases_nav_text.h"
#include "generated/phrases/g_phrases_t_nav_group_phrases.h"
#include "generated/phrases/g_phrases_t_nav_edit_phrases.h"
#include "nav/t_nav_track.h"
#include "navscreens/t_nav_alphabet.h"
#include "navscreens/t_nav_edit_track.h"

namespace {

class TrackScreens : public NavEditTest {
 protected:
  void SetUp() override {
    NavEditTest::SetUp();
    s_bInvalidateChartImages = FALSE;
  }
  void TearDown() override {
    s_bInvalidateChartImages = FALSE;
    NavEditTest::TearDown();
  }

 public:
  static const NAV_TRK_EDIT& t() { return T_NAV_EDIT_rTrkEdit(); }
  // The row or field after each key, as numbers.
  static std::vector<U32> vStates(const std::string& sKeys) {
    std::vector<U32> v;
    for (char c : sKeys) {
      (void)Press(std::string(1, c));
      v.push_back(t().eState);
    }
    return v;
  }
  static void vOpenCurrent() {
    T_NAV_EDIT_vCurrentTrackAppearanceSetup();
    ASSERT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_CURRENT_TRACK_APPEARANCE);
    (void)sClicks();
  }
  static void vOpenDefaults() {
    T_NAV_EDIT_vTrackDefaultsSetup();
    ASSERT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_TRACK_DEFAULT);
    (void)sClicks();
  }
  static void vOpenTrack(U32 n) {
    T_NAV_EDIT_vEditTrackSetup(n, vIndexCall, vIndexCall, &T_NAV_GROUP_PHRASES::Edit_Track);
    ASSERT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_TRACK);
    (void)sClicks();
  }
  static bool bChartsRedrawn() { return s_bInvalidateChartImages.exchange(FALSE) != FALSE; }
  // Settings held at the default priority: a save that writes one (at the
  // user's priority) makes a later default write be refused.
  static void vSeedDefaults(std::initializer_list<DB_KEY<U32>> keys) {
    for (const DB_KEY<U32>& k : keys) H_KEY_vDefault(k, P_DEFAULT_SETTING);
  }
  static bool bWritten(FOURCHARID id) { return test_settings::Refuses(id, P_DEFAULT_SETTING); }
};

TEST_F(TrackScreens, RowsFollowVisibilityAndStyle) {
  struct CASE {
    const char* pcWhat;
    char cScreen;  // c current, d defaults, t saved track
    bool bVisible;
    U32 u32Style;
    const char* pcKeys;
    std::vector<U32> vStates;
  };
  const CASE aCases[] = {
      {"current, line style: every row", 'c', true, 3, "ddduuu", {5, 7, 9, 7, 5, 3}},
      {"current, hidden: Visibility and Save only", 'c', false, 3, "ddul", {9, 9, 3, 3}},
      {"current, breadcrumbs: no colour row", 'c', true, 0, "ddu", {5, 9, 5}},
      {"defaults, by depth: no colour row", 'd', true, 4, "ddl", {5, 9, 5}},
      {"defaults, hidden keeps every row", 'd', false, 1, "ddd", {5, 7, 9}},
      {"saved track, hidden keeps every row", 't', false, 2, "ddddduuuuu", {3, 5, 7, 9, 9, 7, 5, 3, 1, 1}},
      {"into a value and out to the next row", 'c', true, 3, "rrrrrl", {4, 5, 6, 7, 8, 7}},
      {"right from the colour value is Save", 'd', true, 2, "ddrr", {5, 7, 8, 9}},
  };
  for (const CASE& c : aCases) {
    switch (c.cScreen) {
      case 'c':
        (void)H_DATABASE_bUpdateValueBoolean(KEY_SCTV, c.bVisible ? TRUE : FALSE, P_NORMAL);
        test_settings::Set(KEY_SNCP, c.u32Style);
        vOpenCurrent();
        break;
      case 'd':
        test_settings::Set(KEY_SNDV, c.bVisible ? 0xFFFFFFFFu : 0u);
        test_settings::Set(KEY_SNDS, c.u32Style);
        vOpenDefaults();
        break;
      default:
        (void)u16Track(4, "Morning");
        T_NAV_vSetTrackVisibility(4, c.bVisible ? TRUE : FALSE);
        (void)T_NAV_bSetTrackStyle(4, c.u32Style);
        vOpenTrack(4);
        break;
    }
    EXPECT_EQ(vStates(c.pcKeys), c.vStates) << c.pcWhat;
    T_NAV_EDIT_vResetState();
  }
}

TEST_F(TrackScreens, HiddenCurrentTrackRefusesTheWaysOutAndComesBackVisible) {
  (void)H_DATABASE_bUpdateValueBoolean(KEY_SCTV, FALSE, P_NORMAL);
  vOpenCurrent();
  EXPECT_FALSE(T_NAV_EDIT_bTrackStyleRowShown());
  // Up and left on Visibility and down on Save are refused here only.
  EXPECT_EQ(Clicks("uldd"), "--+-");
  EXPECT_EQ(t().eState, TRK_EDIT_SAVE);
  // Made visible, Style and Colour come back.
  EXPECT_EQ(Clicks("ur"), "++");
  EXPECT_EQ(Clicks("d"), "+");
  EXPECT_TRUE(t().bVisible);
  EXPECT_TRUE(T_NAV_EDIT_bTrackColorRowShown());
  EXPECT_EQ(vStates("ldd"), (std::vector<U32>{3, 5, 7}));
  // A wide line becomes by depth, which has no colour.
  EXPECT_EQ(vStates("urd"), (std::vector<U32>{5, 6, 6}));
  EXPECT_EQ(t().u32Style, 4u);
  EXPECT_FALSE(T_NAV_EDIT_bTrackColorRowShown());
  EXPECT_EQ(vStates("r"), (std::vector<U32>{9}));
}

TEST_F(TrackScreens, ValueStepsStopAtTheirEnds) {
  struct CASE {
    const char* pcWhat;
    U32 u32Style;
    U32 u32Colour;
    const char* pcTo;  // keys to the value
    char cKey;
    U32 NAV_TRK_EDIT::*pField;
    U32 u32End;
  };
  const CASE aCases[] = {
      {"style down stops at by depth", 2, 7, "dr", 'd', &NAV_TRK_EDIT::u32Style, 4},
      {"style up stops at breadcrumbs", 2, 7, "dr", 'u', &NAV_TRK_EDIT::u32Style, 0},
      {"colour down stops at 15", 2, 13, "ddr", 'd', &NAV_TRK_EDIT::u32ActualColor, 15},
      {"colour up stops at 0", 2, 2, "ddr", 'u', &NAV_TRK_EDIT::u32ActualColor, 0},
  };
  for (const CASE& c : aCases) {
    test_settings::Set(KEY_SNCP, c.u32Style);
    test_settings::Set(KEY_SNCC, c.u32Colour);
    vOpenCurrent();
    (void)Press(c.pcTo);
    (void)sClicks();
    for (int i = 0; i < 20 && t().*c.pField != c.u32End; ++i) {
      EXPECT_EQ(Clicks(std::string(1, c.cKey)), "+") << c.pcWhat;
    }
    EXPECT_EQ(Clicks(std::string(1, c.cKey)), "+-") << c.pcWhat << ": refused, then the key";
    EXPECT_EQ(t().*c.pField, c.u32End) << c.pcWhat;
    const bool bColour = c.pField == &NAV_TRK_EDIT::u32ActualColor;
    EXPECT_EQ(t().bColorDirty != FALSE, bColour) << c.pcWhat;
    EXPECT_EQ(t().bStyleDirty != FALSE, !bColour) << c.pcWhat;
    EXPECT_TRUE(t().bDirty);
    T_NAV_EDIT_vResetState();
  }
}

TEST_F(TrackScreens, DefaultsOfferARandomColourAfter15) {
  test_settings::Set(KEY_SNDS, 2);
  test_settings::Set(KEY_SNRC, 15);
  test_settings::Set(KEY_SNDC, 15);
  vOpenDefaults();
  EXPECT_EQ(vStates("ddr"), (std::vector<U32>{5, 7, 8}));
  (void)sClicks();
  EXPECT_EQ(Clicks("d"), "+");
  EXPECT_EQ(t().u32ColorSetting, 16u);
  EXPECT_TRUE(t().bUseRandomColor);
  EXPECT_LT(t().u32ActualColor, 15u) << "a random colour is one of 0 to 14";
  EXPECT_EQ(Clicks("d"), "+-") << "nothing after random";
  EXPECT_EQ(t().u32ColorSetting, 16u);
  EXPECT_EQ(Clicks("u"), "+");
  EXPECT_EQ(t().u32ColorSetting, 15u);
  EXPECT_EQ(t().u32ActualColor, 15u);
  EXPECT_FALSE(t().bUseRandomColor);
  // Down to 0 and a refusal there.
  for (int i = 0; i < 15; ++i) (void)Press("u");
  EXPECT_EQ(t().u32ColorSetting, 0u);
  (void)sClicks();
  EXPECT_EQ(Clicks("u"), "+-");
  T_NAV_EDIT_vResetState();
}

TEST_F(TrackScreens, SavingTheCurrentTrackWritesOnlyWhatChanged) {
  // Visibility alone: SCTV, and the charts keep their images.
  vSeedDefaults({KEY_SNCP, KEY_SNCC});
  vOpenCurrent();
  EXPECT_TRUE(t().bVisible) << "an unset SCTV reads as visible";
  (void)Press("ru");
  EXPECT_EQ(Press("xddr"), "TTTT");
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_EQ(test_settings::Get(KEY_SCTV), 0u);
  EXPECT_FALSE(bWritten(KEY_SNCP));
  EXPECT_FALSE(bWritten(KEY_SNCC));
  EXPECT_FALSE(bChartsRedrawn());
  // The colour of a visible track: SNCC and a redraw of every chart.
  (void)H_DATABASE_bUpdateValueBoolean(KEY_SCTV, TRUE, P_NORMAL);
  vSeedDefaults({KEY_SNCP, KEY_SNCC});
  vOpenCurrent();
  EXPECT_EQ(t().u32Style, 3u) << "SNCP's default";
  EXPECT_EQ(t().u32ActualColor, 7u) << "SNCC's default";
  (void)Press("ddrd");
  (void)Press("rr");
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_EQ(test_settings::Get(KEY_SNCC), 8u);
  EXPECT_TRUE(bWritten(KEY_SNCC));
  EXPECT_FALSE(bWritten(KEY_SNCP));
  EXPECT_TRUE(bChartsRedrawn());
}

TEST_F(TrackScreens, SavingTheDefaultsColourWritesSnrcAndSndcAlone) {
  vSeedDefaults({KEY_SNDV, KEY_SNDS, KEY_SNRC, KEY_SNDC});
  H_KEY_vSetAt(KEY_SNDS, 1, P_DEFAULT_SETTING);
  vOpenDefaults();
  (void)Press("ddrdd");
  EXPECT_EQ(Press("rr"), "TT");
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_EQ(test_settings::Get(KEY_SNRC), 2u);
  EXPECT_EQ(test_settings::Get(KEY_SNDC), 2u);
  EXPECT_TRUE(bWritten(KEY_SNRC));
  EXPECT_TRUE(bWritten(KEY_SNDC));
  EXPECT_FALSE(bWritten(KEY_SNDV));
  EXPECT_FALSE(bWritten(KEY_SNDS));
  EXPECT_FALSE(bChartsRedrawn()) << "the defaults change no track on a chart";
  test_settings::Set(KEY_SNDV, 0xFFFFFFFFu);
  test_settings::Set(KEY_SNDS, 1);
  // The random choice saves 16 and the colour it drew.
  vOpenDefaults();
  for (int i = 0; i < 14; ++i) (void)Press(i == 0 ? "ddrd" : "d");
  ASSERT_TRUE(t().bUseRandomColor);
  const U32 u32Drawn = t().u32ActualColor;
  (void)Press("rr");
  EXPECT_EQ(test_settings::Get(KEY_SNRC), 16u);
  EXPECT_EQ(test_settings::Get(KEY_SNDC), u32Drawn);
  // Hidden and a new style.
  vOpenDefaults();
  (void)Press("ruldrdlddr");
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_EQ(test_settings::Get(KEY_SNDV), 0u);
  EXPECT_EQ(test_settings::Get(KEY_SNDS), 2u);
}

TEST_F(TrackScreens, SavedTrackNameOf19Characters) {
  (void)u16Track(7, "ABCDEFGHIJKLMNOPQRS");
  vOpenTrack(7);
  EXPECT_STREQ(t().sName, "ABCDEFGHIJKLMNOPQRS");
  EXPECT_EQ(Press("r"), "T");
  EXPECT_EQ(t().eState, TRK_EDIT_NAME_VALUE);
  for (int i = 0; i < 18; ++i) (void)Press("r");
  EXPECT_EQ(t().nPosition, 18);
  EXPECT_STREQ(t().sName, "ABCDEFGHIJKLMNOPQRS") << "moving over the name changes nothing";
  EXPECT_EQ(Press("r"), "T");
  EXPECT_EQ(t().eState, TRK_EDIT_VISIBILITY);
  EXPECT_EQ(t().nPosition, 0);
  EXPECT_FALSE(t().bDirty);
  T_NAV_EDIT_vResetState();
}

TEST_F(TrackScreens, SavedTrackNameGrowsAndShrinksByATrailingBlank) {
  (void)u16Track(2, "Lake");
  vOpenTrack(2);
  (void)Press("rrrrr");
  EXPECT_EQ(t().nPosition, 4);
  EXPECT_STREQ(t().sName, "Lake ");
  EXPECT_EQ(Press("l"), "T");
  EXPECT_STREQ(t().sName, "Lake");
  EXPECT_EQ(t().nPosition, 3);
  // Up replaces the character under the cursor and marks the record.
  EXPECT_EQ(Press("u"), "T");
  EXPECT_EQ(t().sName[3], T_NAV_cNextCharInAlphabet(t().nLang, 'e'));
  EXPECT_TRUE(t().bDirty);
  // Left past the first character returns to the Name row.
  EXPECT_EQ(Press("llll"), "TTTT");
  EXPECT_EQ(t().eState, TRK_EDIT_NAME);
  // Repeated moves in the name are silent after the first.
  (void)Press("r");
  (void)sClicks();
  EXPECT_EQ(Clicks("rr", 2), "..");
  EXPECT_EQ(Clicks("r", 1), "+");
  T_NAV_EDIT_vResetState();
}

TEST_F(TrackScreens, SavedTrackSaveWritesTheDatabaseAndCallsBack) {
  (void)u16Track(3, "Old");
  (void)T_NAV_bSetTrackStyle(3, 1);
  (void)T_NAV_bSetTrackColor(3, 9);
  vOpenTrack(3);
  EXPECT_EQ(t().u16Count, 2u);
  EXPECT_EQ(t().u32DateTime, 1600000200u);
  (void)Press("rux");  // name: "Old" -> next character for 'O'
  const std::string sName = t().sName;
  (void)Press("drul");  // hidden
  (void)Press("drdl");  // style 2
  EXPECT_EQ(t().eState, TRK_EDIT_STYLE);
  EXPECT_EQ(Press("ddr"), "TTT");
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  char acName[20] = "";
  T_NAV_vCopyTrackInfo(3, acName, sizeof acName, nullptr, nullptr);
  EXPECT_EQ(std::string(acName), sName);
  EXPECT_FALSE(T_NAV_bGetTrackVisibility(3));
  EXPECT_EQ(T_NAV_nGetTrackStyle(3), 2u);
  EXPECT_EQ(T_NAV_nGetTrackColor(3), 9u) << "the colour was not changed";
  EXPECT_EQ(s_vIndexCalls, std::vector<U32>{3});
  EXPECT_TRUE(bChartsRedrawn());
}

TEST_F(TrackScreens, ExitAsksSaveChangesOnlyOnARowAfterAChange) {
  // Without a change, EXIT on a row cancels at once.
  (void)u16Track(1, "Bay");
  vOpenTrack(1);
  EXPECT_EQ(Clicks("x"), "+");
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_EQ(Questions(), 0u);
  EXPECT_EQ(s_vIndexCalls, std::vector<U32>{1}) << "the cancel callback";
  s_vIndexCalls.clear();
  // EXIT from a value returns to its row without asking; on the row it asks.
  vOpenTrack(1);
  (void)Press("drd");
  EXPECT_EQ(t().eState, TRK_EDIT_VISIBILITY_VALUE);
  EXPECT_EQ(Press("x"), "T");
  EXPECT_EQ(t().eState, TRK_EDIT_VISIBILITY);
  EXPECT_EQ(Questions(), 0u);
  (void)Press("ru");
  (void)Press("x");
  (void)Press("x");
  const char* apcQuestion[1] = {nullptr};
  ASSERT_EQ(T_NAV_CONF_u32Queued(apcQuestion, 1), 1u);
  EXPECT_STREQ(apcQuestion[0], "Save Changes?");
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_TRACK) << "the screen stays under the question";
  // "No" discards everything.
  EXPECT_TRUE(Answer(false));
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_TRUE(T_NAV_bGetTrackVisibility(1));
  EXPECT_EQ(s_vIndexCalls, std::vector<U32>{1});
  // "Yes" saves.
  s_vIndexCalls.clear();
  vOpenCurrent();
  (void)Press("rux");
  (void)Press("x");
  EXPECT_TRUE(Answer(true));
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_EQ(test_settings::Get(KEY_SCTV), 0u);
}

TEST_F(TrackScreens, ValuesOutsideTheirTablesShowAsDefaults) {
  // Corrupt settings: the screens' defaults, and nothing written back.
  test_settings::Set(KEY_SNCP, 9);
  test_settings::Set(KEY_SNCC, 200);
  vOpenCurrent();
  EXPECT_EQ(t().u32Style, 3u);
  EXPECT_EQ(t().u32ActualColor, 7u);
  (void)Press("x");
  EXPECT_EQ(test_settings::Get(KEY_SNCC), 200u);
  test_settings::Set(KEY_SNRC, 40);
  test_settings::Set(KEY_SNDC, 77);
  test_settings::Set(KEY_SNDS, 5);
  vOpenDefaults();
  EXPECT_EQ(t().u32ColorSetting, 0u);
  EXPECT_FALSE(t().bUseRandomColor);
  EXPECT_EQ(t().u32ActualColor, 0u);
  EXPECT_EQ(t().u32Style, 0u);
  T_NAV_EDIT_vResetState();
  // A saved track with no colour or style stored: the database's missing
  // values 16 and 4 show as colour 0 and by depth, and stay stored so.
  (void)u16Track(5, "Reef");
  ASSERT_EQ(T_NAV_nGetTrackColor(5), 16u);
  vOpenTrack(5);
  EXPECT_EQ(t().u32ActualColor, 0u);
  EXPECT_EQ(t().u32Style, static_cast<U32>(TRACK_STYLE_COLOR_BY_DEPTH));
  (void)Press("ddddr");
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_EQ(T_NAV_nGetTrackColor(5), 16u);
  // Drawing a colour out of the table indexes the first track colour.
  EXPECT_EQ(T_NAV_EDIT_u32TrackColorEntry(16), 148u);
  EXPECT_EQ(T_NAV_EDIT_u32TrackColorEntry(0xFFFFFFFFu), 148u);
  EXPECT_EQ(T_NAV_EDIT_u32TrackColorEntry(15), 163u);
  // A slot beyond the 50 opens nothing.
  T_NAV_EDIT_vEditTrackSetup(50, nullptr, nullptr, nullptr);
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
}

TEST_F(TrackScreens, PickerListsSavedTracksAndHandsOneOver) {
  EXPECT_FALSE(T_NAV_EDIT_bSelectTrackSetup(vIndexCall, nullptr, &T_NAV_GROUP_PHRASES::Edit_Track));
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  for (U32 n = 0; n < 12; ++n) (void)u16Track(n, (std::string("T") + std::to_string(n)).c_str(), 1600000000u + n);
  ASSERT_TRUE(T_NAV_EDIT_bSelectTrackSetup(vIndexCall, nullptr, &T_NAV_GROUP_PHRASES::Edit_Track));
  const NAV_TRK_SEL& s = T_NAV_EDIT_rTrkSel();
  EXPECT_EQ(s.nCount, 12u);
  (void)sClicks();
  EXPECT_EQ(Clicks("ul"), "--") << "nothing above the first, left does nothing";
  for (int i = 0; i < 11; ++i) (void)Press("d");
  EXPECT_EQ(s.nPosition, 11);
  EXPECT_EQ(s.nTop, 3);
  (void)sClicks();
  EXPECT_EQ(Clicks("d"), "-");
  const U32 u32Expected = s.au16SortedIndexes[11];
  EXPECT_EQ(Press("r"), "T");
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_EQ(s_vIndexCalls, std::vector<U32>{u32Expected});
  // With a question first: "No" closes without a choice.
  s_vIndexCalls.clear();
  ASSERT_TRUE(T_NAV_EDIT_bSelectTrackSetup(vIndexCall, &T_NAV_GROUP_PHRASES::Edit_Track, &T_NAV_GROUP_PHRASES::Edit_Track));
  (void)Press("r");
  EXPECT_EQ(Questions(), 1u);
  EXPECT_TRUE(Answer(false));
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_TRUE(s_vIndexCalls.empty());
  // A Yes that comes after man overboard closed the picker hands nothing
  // over and leaves a screen opened since alone.
  ASSERT_TRUE(T_NAV_EDIT_bSelectTrackSetup(vIndexCall, &T_NAV_GROUP_PHRASES::Edit_Track, &T_NAV_GROUP_PHRASES::Edit_Track));
  (void)Press("r");
  ASSERT_EQ(Questions(), 1u);
  T_NAV_EDIT_vResetState();
  T_NAV_vCurrentTrackAppearance();
  EXPECT_TRUE(Answer(true));
  EXPECT_TRUE(s_vIndexCalls.empty());
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_CURRENT_TRACK_APPEARANCE);
  T_NAV_EDIT_vResetState();
}

TEST_F(TrackScreens, TheNavigationMenusOpenTheirScreens) {
  struct CASE {
    void (*pfAction)();
    NAV_EDIT_STATE eScreen;
    const PHRASE* pTitle;
  };
  const CASE aCases[] = {{T_NAV_vCurrentTrackAppearance, NAV_EDIT_CURRENT_TRACK_APPEARANCE, &NAV_TEXT::Current_Track},
                         {T_NAV_vTrackDefaults, NAV_EDIT_TRACK_DEFAULT, &T_NAV_EDIT_PHRASES::Default_Track}};
  for (const CASE& c : aCases) {
    c.pfAction();
    EXPECT_EQ(T_NAV_EDIT_eState(), c.eScreen);
    EXPECT_EQ(T_NAV_EDIT_pTitle(), c.pTitle);
    EXPECT_EQ(t().eState, TRK_EDIT_VISIBILITY);
    EXPECT_EQ(sClicks(), "+");
    EXPECT_EQ(Redraws(), 0u);
    EXPECT_EQ(Press("x"), "T");
    EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
    EXPECT_GE(Redraws(), 1u) << "a key that was used asks for a frame";
  }
}

TEST_F(TrackScreens, SwallowsTheNavigationKeysAndPassesTheMenuKeyOn) {
  vOpenCurrent();
  EXPECT_EQ(Press("gm+"), "TTT");
  EXPECT_EQ(Press("M"), "F");
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_CURRENT_TRACK_APPEARANCE);
  T_NAV_EDIT_vResetState();
}

}  // namespace
