// The edit windows driven by keys: stepping by mask letters and alphabets,
// row skipping, refusals that keep the typed values, EXIT with and without
// changes and the give-back of default names, MARK, the icon categories,
// name trimming, the creation-time footer in every language, and a view
// task drawing while keys edit.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstring>
#include <future>
#include <string>
#include <vector>

#include "generated/g_language.h"
#include "generated/g_mutexes.h"
#include "generated/g_semaphores.h"
#include "generated/g_tasks.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_navdb.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/phrases/g_phrases_t_nav_group_phrases.h"
#include "manager_fixture.h"
#include "popup_keys.h"
#include "nav/t_nav_conf.h"
#include "navscreens/t_nav_group_edit.h"
#include "runtime/language.h"
#include "runtime/l_mutex.h"
#include "runtime/l_sema.h"
#include "test_settings.h"
#include "test_support.h"
#include "test_wait.h"

namespace {

namespace P = T_NAV_GROUP_PHRASES;

// ---- a window of every kind of row ----

struct RECORD {
  char acName[12];
  U8 u8List;
  int nUpdates;
  int nSaves;
  int nCancels;
  int nCloses;
};
RECORD g_Record;
bool g_bRefuse = false;  // the update refuses

BOOLEAN bUpdate(POPUP_EDIT_WINDOW*) {
  ++g_Record.nUpdates;
  return g_bRefuse ? FALSE : TRUE;
}
void vSave(void*, U16) { ++g_Record.nSaves; }
void vCancel(U16) { ++g_Record.nCancels; }
void vClose(POPUP_WINDOW*) { ++g_Record.nCloses; }

class ManagerEdit : public ManagerTest {
 protected:
  // Rows: 0 name, 1 static, 2 latitude, 3 hidden, 4 list of 9, 5 greyed,
  // 6 distance (31 against an 8-letter mask), 7 category, 8 icon, 9 save.
  enum : int { NAME = 0, STATIC_ROW, LAT, HIDDEN, LIST, GREYED, DISTANCE, CATEGORY, ICONS, SAVE_ROW };
  void SetUp() override {
    ManagerTest::SetUp();
    vResetWindow();
  }
  void TearDown() override {
    T_NAV_GROUP_rState().s_pActivePopup = nullptr;
    test_settings::Set(KEY_SLNG, 0);
    ManagerTest::TearDown();
  }

 public:
  // The window as opened, its record untouched, the name counters' flags off.
  void vResetWindow() {
    g_Record = RECORD{};
    g_bRefuse = false;
    memset(m_acName, 0, sizeof m_acName);
    snprintf(m_acLat, sizeof m_acLat, "N 45 50 123 ");
    memset(m_acDistance, 0, sizeof m_acDistance);
    m_u8List = 0;
    m_u8Category = 0;
    m_u8Icon = 0;
    m_u8Byte = 0;
    static const PHRASE* const s_apList[9] = {&P::All, &P::All, &P::All, &P::All, &P::All,
                                              &P::All, &P::All, &P::All, &P::All};
    const EDIT_FIELD aRows[] = {
        {P::Name, 0, EDIT_TYPE_CHAR, 11, m_acName, "CCCCCCCCCCC", 0, FALSE, nullptr, nullptr, 0, FALSE},
        {P::Name, -1, EDIT_TYPE_STATIC, 0, nullptr, nullptr, 0, FALSE, nullptr, nullptr, 0, FALSE},
        {P::Name, -1, EDIT_TYPE_CHAR, 12, m_acLat, "S 79 59 999 ", 0, FALSE, nullptr, nullptr, 0, FALSE},
        {P::Name, -1, EDIT_TYPE_YESNO, 1, reinterpret_cast<char*>(&m_u8Byte), "B", 0, TRUE, nullptr, nullptr, 0, FALSE},
        {P::Name, -1, EDIT_TYPE_STRING_LIST, 1, reinterpret_cast<char*>(&m_u8List), "L", 0, FALSE, nullptr, s_apList, 9,
         FALSE},
        {P::Name, -1, EDIT_TYPE_YESNO, 1, reinterpret_cast<char*>(&m_u8Byte), "B", 0, FALSE, nullptr, nullptr, 0, TRUE},
        {P::Name, -1, EDIT_TYPE_CHAR, 31, m_acDistance, "00000000", 0, FALSE, nullptr, nullptr, 0, FALSE},
        {P::Icon_Category, -1, EDIT_TYPE_STRING_LIST, 1, reinterpret_cast<char*>(&m_u8Category), "L", 0, FALSE,
         T_NAV_GROUP_vEditIconCategoryChange, s_StringListIconCategory, ICONCATEGORY_COUNT, FALSE},
        {P::Icon, -1, EDIT_TYPE_ICON_ARRAY, 1, reinterpret_cast<char*>(&m_u8Icon), "A", 0, FALSE, nullptr,
         T_NAV_GROUP_pu16IconCategoryList(0, nullptr), NAV_ICON_COUNT_FOR_TEST, FALSE},
        {P::Save_Changes, -1, EDIT_TYPE_SAVE, 0, nullptr, nullptr, 0, FALSE, nullptr, nullptr, 0, FALSE},
        {nullptr, -1, EDIT_TYPE_INVALID, 0, nullptr, nullptr, 0, FALSE, nullptr, nullptr, 0, FALSE},
    };
    std::copy(std::begin(aRows), std::end(aRows), m_aRows);
    m_Window = POPUP_EDIT_WINDOW{};
    m_Window.parent.bActive = TRUE;
    m_Window.parent.pKeyHandleFunc = T_NAV_GROUP_bEditWindowHandleKeys;
    m_Window.parent.pDestoryFunc = vClose;
    m_Window.pEditFields = m_aRows;
    m_Window.pUpdateDataFunc = bUpdate;
    m_Window.pSaveFunc = vSave;
    m_Window.pCancelFunc = vCancel;
    m_Window.pData = &g_Record;
    m_Window.u32Index = NAV_NO_ID;
    T_NAV_GROUP_rState().s_pActivePopup = &m_Window.parent;
    vDrainClicks();
  }
  static constexpr U16 NAV_ICON_COUNT_FOR_TEST = 72;
  static void vDrainClicks() { popup_keys::DrainClicks(); }
  // Presses keys written as letters: u d r l (cursor), x EXIT, m MARK, z
  // another key; the clicks, one letter per key.
  std::string sKeys(const char* pcKeys) {
    std::string sClicks;
    for (const char* pc = pcKeys; *pc != '\0'; ++pc) {
      MSG_KEY_CHANGE m = popup_keys::Key(*pc);
      EXPECT_TRUE(T_NAV_GROUP_bEditWindowHandleKeys(&m_Window.parent, &m));
      const std::string s = popup_keys::Click();
      sClicks += s.empty() ? "." : s;
    }
    return sClicks;
  }
  // The current row and its highlight.
  std::pair<int, int> pCursor() const {
    for (int i = 0; m_aRows[i].name != nullptr; ++i) {
      if (m_aRows[i].highlight >= 0) return {i, m_aRows[i].highlight};
    }
    return {-1, -1};
  }
  void vGoTo(int nRow, int nPos = 0) {
    for (int i = 0; m_aRows[i].name != nullptr; ++i) m_aRows[i].highlight = i == nRow ? nPos : -1;
  }

  char m_acName[12];
  char m_acLat[13];
  char m_acDistance[32];
  U8 m_u8List, m_u8Category, m_u8Icon, m_u8Byte;
  EDIT_FIELD m_aRows[11];
  POPUP_EDIT_WINDOW m_Window;
};

// ---- stepping ----

TEST_F(ManagerEdit, StepValueByLetter) {
  EDIT_FIELD list9{};
  list9.nDisplayList = 9;
  EDIT_FIELD empty{};
  const struct {
    const char* pcName;
    const EDIT_FIELD* pField;
    GROUP_MGR_EDIT_TYPE eType;
    U8 u8Old;
    bool bForward;
    U8 u8Expected;
  } aCases[] = {
      {"name up", nullptr, EDIT_TYPE_CHAR, 'A', true, 'B'},
      {"name down from the first letter", nullptr, EDIT_TYPE_CHAR, 'A', false, '+'},
      {"name up from the last sign", nullptr, EDIT_TYPE_CHAR, '+', true, 'A'},
      {"name up on a blank", nullptr, EDIT_TYPE_CHAR, ' ', true, '-'},
      {"name up on the end", nullptr, EDIT_TYPE_CHAR, 0, true, '-'},
      {"name: a character not listed", nullptr, EDIT_TYPE_CHAR, '?', true, 'A'},
      {"hemisphere N up", nullptr, EDIT_TYPE_NS, 'N', true, 'S'},
      {"hemisphere S up", nullptr, EDIT_TYPE_NS, 'S', true, 'N'},
      {"hemisphere E down", nullptr, EDIT_TYPE_EW, 'E', false, 'W'},
      {"minute tens 5 up", nullptr, EDIT_TYPE_05, '5', true, '0'},
      {"minute tens 0 down", nullptr, EDIT_TYPE_05, '0', false, '5'},
      {"degree hundreds 1 up", nullptr, EDIT_TYPE_01, '1', true, '0'},
      {"digit or blank: blank up", nullptr, EDIT_TYPE_00, ' ', true, '0'},
      {"digit or blank: 0 down", nullptr, EDIT_TYPE_00, '0', false, ' '},
      {"digit 9 up", nullptr, EDIT_TYPE_09, '9', true, '0'},
      {"list of 9 at 8 up", &list9, EDIT_TYPE_STRING_LIST, 8, true, 0},
      {"list of 9 at 0 down", &list9, EDIT_TYPE_STRING_LIST, 0, false, 8},
      {"list: a stale index steps from entry 0", &list9, EDIT_TYPE_ICON_ARRAY, 40, true, 1},
      {"list with no entries", &empty, EDIT_TYPE_STRING_LIST, 3, true, 3},
      {"icon 71 up", nullptr, EDIT_TYPE_ICON, 71, true, 0},
      {"icon stored above 71", nullptr, EDIT_TYPE_ICON, 200, false, 71},
      {"yes/no", nullptr, EDIT_TYPE_YESNO, 1, true, 0},
      {"yes/no above 1", nullptr, EDIT_TYPE_YESNO, 7, true, 0},
      {"colour 15 up", nullptr, EDIT_TYPE_COLOR, 15, true, 0},
      {"track style 0 down", nullptr, EDIT_TYPE_TRACKSTYLE, 0, false, 4},
      {"Wakeline colour 16 up", nullptr, EDIT_TYPE_WAKELINECOLOR, 16, true, 0},
      {"Wakeline style 1 up", nullptr, EDIT_TYPE_WAKELINESTYLE, 1, true, 0},
      {"mixed: no step", nullptr, EDIT_TYPE_MIXED_CHAR, 'A', true, 0xFF},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pcName);
    EXPECT_EQ(static_cast<U8>(T_NAV_GROUP_cEditWindowStepValue(c.pField, static_cast<char>(c.u8Old), c.eType,
                                                               c.bForward ? TRUE : FALSE)),
              c.u8Expected);
  }
}

// Every language's alphabet ends with the digits, the blank and the signs,
// and a name position walks it whole back to its start.
TEST_F(ManagerEdit, EveryAlphabetIsACycle) {
  for (U32 l = 0; l < NUMBER_OF_LANGUAGES; ++l) {
    SCOPED_TRACE(l);
    test_settings::Set(KEY_SLNG, l);
    const std::string s = LANGUAGE_pcText(P::Alphabet);
    ASSERT_GE(s.size(), 14u);
    const std::string sTail = s.substr(s.size() - 14);
    EXPECT_TRUE(sTail == "0123456789 -/+" || sTail == "0123456789 +/-") << sTail;
    char c = s[0];
    for (size_t i = 0; i < s.size(); ++i) {
      EXPECT_EQ(c, s[i]);
      c = T_NAV_GROUP_cEditWindowStepValue(nullptr, c, EDIT_TYPE_CHAR, TRUE);
    }
    EXPECT_EQ(c, s[0]);
  }
}

// ---- keys ----

struct KEY_CASE {
  const char* pcName;
  int nRow, nPos;       // where the cursor starts
  const char* pcStart;  // the name before
  bool bRefuse;         // the update refuses
  const char* pcKeys;
  const char* pcClicks;
  int nRowAfter, nPosAfter;
  const char* pcName2;  // the name after, null: as before
  const char* pcLat;    // the latitude after, null: unchanged
  int nUpdates;
  int nSaves;
};

TEST_F(ManagerEdit, KeySequences) {
  const std::string s11(11, ' '), sA11(11, 'A');
  const KEY_CASE aCases[] = {
      {"right on an empty name gives a blank", NAME, 0, "", false, "r", "+", NAME, 1, " ", nullptr, 0, 0},
      {"up on a blank", NAME, 0, "", false, "ru", "++", NAME, 1, "-", nullptr, 0, 0},
      {"up A to B", NAME, 0, "A", false, "ru", "++", NAME, 1, "B", nullptr, 0, 0},
      {"down A to the last sign", NAME, 0, "A", false, "rd", "++", NAME, 1, "+", nullptr, 0, 0},
      {"rights grow the name to its length", NAME, 0, "", false, "rrrrrrrrrrr", "+++++++++++", NAME, 11,
       s11.c_str(), nullptr, 0, 0},
      {"right at the end moves on past the fixed row", NAME, 0, "", false, "rrrrrrrrrrrr", "++++++++++++", LAT, 0,
       s11.c_str(), nullptr, 1, 0},
      {"refused at the end keeps the typed values", NAME, 11, sA11.c_str(), true, "r", "-", NAME, 11, sA11.c_str(),
       nullptr, 1, 0},
      {"left at position 1 refused", NAME, 1, "AB", true, "l", "-", NAME, 1, "AB", nullptr, 1, 0},
      {"left at position 1 taken", NAME, 1, "AB", false, "l", "+", NAME, 0, "AB", nullptr, 1, 0},
      {"left inside a name", NAME, 2, "AB", false, "l", "+", NAME, 1, "AB", nullptr, 0, 0},
      {"up on the first row", NAME, 0, "", false, "u", "-", NAME, 0, "", nullptr, 0, 0},
      {"down skips the fixed row", NAME, 0, "", false, "d", "+", LAT, 0, "", nullptr, 0, 0},
      {"latitude: right skips the separators", LAT, 0, "", false, "rr", "++", LAT, 3, "", nullptr, 0, 0},
      {"hemisphere up", LAT, 0, "", false, "ru", "++", LAT, 1, "", "S 45 50 123 ", 0, 0},
      {"hemisphere up twice", LAT, 0, "", false, "ruu", "+++", LAT, 1, "", "N 45 50 123 ", 0, 0},
      {"minute tens 5 up", LAT, 6, "", false, "u", "+", LAT, 6, "", "N 45 00 123 ", 0, 0},
      {"left skips a separator back", LAT, 6, "", false, "l", "+", LAT, 4, "", nullptr, 0, 0},
      {"down skips the hidden row", LAT, 0, "", false, "d", "+", LIST, 0, "", nullptr, 0, 0},
      {"down skips the greyed row", LIST, 0, "", false, "d", "+", DISTANCE, 0, "", nullptr, 0, 0},
      {"up skips both back", DISTANCE, 0, "", false, "u", "+", LIST, 0, "", nullptr, 0, 0},
      {"left on a whole row moves up", LIST, 0, "", false, "l", "+", LAT, 0, "", nullptr, 0, 0},
      {"a distance row edits its mask's 8 positions", DISTANCE, 0, "", false, "rrrrrrrrr", "+++++++++", CATEGORY, 0,
       "", nullptr, 1, 0},
      {"MARK in an ordinary window", NAME, 0, "", false, "m", ".", NAME, 0, "", nullptr, 0, 0},
      {"another key", NAME, 0, "", false, "z", "-", NAME, 0, "", nullptr, 0, 0},
      {"right on the save row saves", SAVE_ROW, 0, "", false, "r", "+", SAVE_ROW, 0, "", nullptr, 1, 1},
      {"a refused save leaves the window open", SAVE_ROW, 0, "", true, "r", "-", SAVE_ROW, 0, "", nullptr, 1, 0},
  };
  for (const KEY_CASE& c : aCases) {
    SCOPED_TRACE(c.pcName);
    vResetWindow();
    vGoTo(c.nRow, c.nPos);
    snprintf(m_acName, sizeof m_acName, "%s", c.pcStart);
    g_bRefuse = c.bRefuse;
    EXPECT_EQ(sKeys(c.pcKeys), c.pcClicks);
    EXPECT_EQ(pCursor(), std::make_pair(c.nRowAfter, c.nPosAfter));
    EXPECT_STREQ(m_acName, c.pcName2 != nullptr ? c.pcName2 : c.pcStart);
    EXPECT_STREQ(m_acLat, c.pcLat != nullptr ? c.pcLat : "N 45 50 123 ");
    EXPECT_LE(strlen(m_acDistance), 8u);
    EXPECT_EQ(g_Record.nUpdates, c.nUpdates);
    EXPECT_EQ(g_Record.nSaves, c.nSaves);
    EXPECT_EQ(m_Window.parent.bActive, c.nSaves == 0 ? TRUE : FALSE);
  }
}

// EXIT without a change closes at once and gives the default name back;
// after a change it asks, and only "No" gives the name back.
TEST_F(ManagerEdit, ExitAsksAfterChangesAndTheAnswerDecidesTheName) {
  enum ANSWER { NONE, YES, NO, YES_REFUSED_THEN_NO };
  const struct {
    const char* pcName;
    bool bDirty;
    bool bGroup;  // a new group, else a new waypoint
    ANSWER eAnswer;
    bool bAsked;
    int nSaves;
    S32 s32Counter;  // after: 7 given back, 8 kept
  } aCases[] = {
      {"unchanged new waypoint", false, false, NONE, false, 0, 7},
      {"unchanged new group", false, true, NONE, false, 0, 7},
      {"changed, answered no", true, false, NO, true, 0, 7},
      {"changed, answered yes", true, false, YES, true, 1, 8},
      {"changed group, answered yes", true, true, YES, true, 1, 8},
      {"changed, yes refused, then no", true, false, YES_REFUSED_THEN_NO, true, 0, 7},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pcName);
    vResetWindow();
    T_NAV_CONF_vReset(0xFFFFFFFF);
    NAV_GROUP_STATE& s = T_NAV_GROUP_rState();
    const FOURCHARID id = c.bGroup ? KEY_SGID.id : KEY_SWID;
    test_settings::PublishS(id, 8);
    (c.bGroup ? s.s_s32OldGroupCount2Name : s.s_s32OldWaypointCount2Name) = 7;
    (c.bGroup ? s.s_bNewGroupCreated : s.s_bNewWaypointCreated) = TRUE;
    m_Window.bDirty = c.bDirty ? TRUE : FALSE;
    EXPECT_EQ(sKeys("x"), "+");
    const char* apc[4] = {};
    const U32 n = T_NAV_CONF_u32Queued(apc, 4);
    EXPECT_EQ(n, c.bAsked ? 1u : 0u);
    if (n > 0) {
      EXPECT_STREQ(apc[0], "Save Changes?");
    }
    EXPECT_EQ(m_Window.parent.bActive, c.bAsked ? TRUE : FALSE) << "open under the question";
    switch (c.eAnswer) {
      case YES: T_NAV_GROUP_vNavConfYes(); break;
      case NO: T_NAV_GROUP_vNavConfNo(); break;
      case YES_REFUSED_THEN_NO:
        g_bRefuse = true;
        T_NAV_GROUP_vEditWindowSaveAndExit();
        EXPECT_EQ(popup_keys::Click(), "-");
        EXPECT_TRUE(m_Window.parent.bActive);
        EXPECT_TRUE(m_Window.bDirty);
        T_NAV_GROUP_vEditWindowCancelAndExit();
        break;
      case NONE: break;
    }
    EXPECT_FALSE(m_Window.parent.bActive);
    EXPECT_EQ(g_Record.nSaves, c.nSaves);
    EXPECT_EQ(g_Record.nCloses, 1);
    EXPECT_EQ(g_Record.nCancels, c.nSaves == 0 ? 1 : 0);
    EXPECT_EQ(test_settings::GetS(id), c.s32Counter);
    EXPECT_FALSE(s.s_bNewGroupCreated);
    EXPECT_FALSE(s.s_bNewWaypointCreated);
    // An answer for a window no longer open does nothing.
    T_NAV_GROUP_vEditWindowSaveAndExit();
    T_NAV_GROUP_vEditWindowCancelAndExit();
    EXPECT_EQ(g_Record.nSaves, c.nSaves);
    EXPECT_EQ(g_Record.nCloses, 1);
    T_NAV_CONF_vReset(0xFFFFFFFF);
  }
}

// MARK saves only while the new-mark icon popup is up, and every close ends
// that.
TEST_F(ManagerEdit, MarkSavesOnlyInTheNewMarkIconPopup) {
  EXPECT_EQ(sKeys("m"), ".");
  EXPECT_EQ(g_Record.nSaves, 0);
  T_NAV_GROUP_rState().s_bMarkFlag = TRUE;
  EXPECT_EQ(sKeys("m"), "+");
  EXPECT_EQ(g_Record.nSaves, 1);
  EXPECT_FALSE(m_Window.parent.bActive);
  EXPECT_FALSE(T_NAV_GROUP_rState().s_bMarkFlag);
}

// The category row points the icon row at its category, from its first icon.
TEST_F(ManagerEdit, IconCategoryChangesTheIconList) {
  const struct {
    U8 u8Category;
    U16 u16Count;
    U8 u8FirstIcon;
  } aCases[] = {{1, 16, 4}, {2, 9, 3}, {6, 6, 9}, {7, 7, 0}, {0, 72, 0}};
  vGoTo(CATEGORY, 0);
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.u8Category);
    m_u8Icon = 5;
    m_u8Category = static_cast<U8>((c.u8Category + ICONCATEGORY_COUNT - 1) % ICONCATEGORY_COUNT);
    EXPECT_EQ(sKeys("rul"), "+++");
    EXPECT_EQ(m_u8Category, c.u8Category);
    EXPECT_EQ(m_aRows[ICONS].nDisplayList, c.u16Count);
    EXPECT_EQ(m_u8Icon, 0);
    EXPECT_EQ(T_NAV_GROUP_u8IconOfRow(&m_aRows[ICONS]), c.u8FirstIcon);
  }
  m_u8Icon = 200;  // a stale entry shows entry 0
  EXPECT_EQ(T_NAV_GROUP_u16ListEntry(&m_aRows[ICONS]), 0);
}

TEST_F(ManagerEdit, NamesAreTrimmedButNeverEmptied) {
  const struct {
    const char* pcText;
    std::string sField;
  } aCases[] = {
      {"Lake  ", std::string("Lake\0\0\0\0\0\0\0\0", 12)},
      {"   ", std::string(" \0\0\0\0\0\0\0\0\0\0\0", 12)},
      {"A B", std::string("A B\0\0\0\0\0\0\0\0\0", 12)},
      {"ABCDEFGHIJKLMNO", std::string("ABCDEFGHIJKL", 12)},
      {"", std::string(12, '\0')},
  };
  for (const auto& c : aCases) {
    SCOPED_TRACE(c.pcText);
    char ac[12];
    memset(ac, 'x', sizeof ac);
    T_NAV_GROUP_vTrimName(ac, sizeof ac, c.pcText);
    EXPECT_EQ(std::string(ac, sizeof ac), c.sField);
  }
}

TEST_F(ManagerEdit, CreationTimeFitsItsBufferInEveryLanguage) {
  for (U32 l = 0; l < NUMBER_OF_LANGUAGES; ++l) {
    SCOPED_TRACE(l);
    test_settings::Set(KEY_SLNG, l);
    const char* pc = T_NAV_GROUP_sGetCreateTimeText(1700000000u);
    EXPECT_LT(strnlen(pc, NAV_GROUP_CREATE_TIME_TEXT), NAV_GROUP_CREATE_TIME_TEXT);
    const std::string sLabel = std::string(LANGUAGE_pcText(P::Created)) + ": ";
    EXPECT_EQ(std::string(pc).substr(0, sLabel.size()), sLabel);
  }
}

// The view task draws a popup shown on its own while the navigation task
// edits it with keys: every change is made under the lock the drawing holds.
std::atomic<U32> g_u32Frames{0};
std::atomic<U32> g_u32Torn{0};
char* g_pcDrawnName = nullptr;
void vDrawWindow(POPUP_WINDOW*, BITMAP*) {
  char ac[12];
  memcpy(ac, g_pcDrawnName, sizeof ac);
  if (strnlen(ac, sizeof ac) >= sizeof ac) g_u32Torn.fetch_add(1);
  g_u32Frames.fetch_add(1);
}

TEST_F(ManagerEdit, TheViewTaskDrawsWhileKeysEdit) {
  g_u32Frames = 0;
  g_u32Torn = 0;
  g_pcDrawnName = m_acName;
  m_Window.parent.pDrawFunc = vDrawWindow;
  T_NAV_GROUP_vShowPopupOnItsOwn(&m_Window, MODE_WAYPOINTSETTINGS, T_NAV_GROUP_vWaypointSettingsRender);
  std::atomic<bool> bStop{false};
  std::promise<void> navDone, viewDone;
  TEST_vRunAsTask(NAVTASK, [&] {
    const auto tEnd = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    for (U32 i = 0; i < 300 || (g_u32Frames.load() < 50 && std::chrono::steady_clock::now() < tEnd); ++i) {
      // Into the name to its end and back, stepping each position.
      {
        const L_MUTEX_GUARD lock(RES_NAV_DATA);
        memset(m_acName, 0, sizeof m_acName);
        vGoTo(NAME, 0);
      }
      // Up and right to the name's last letter, then down and left back to
      // its first: the cursor never leaves the name, so the window stays open.
      (void)sKeys("urururururururururururudldldldldldldldldldldl");
      {
        const L_MUTEX_GUARD lock(RES_NAV_DATA);
        EXPECT_EQ(pCursor(), std::make_pair(static_cast<int>(NAME), 0));
        EXPECT_TRUE(m_Window.parent.bActive);
      }
    }
    navDone.set_value();
  });
  TEST_vRunAsTask(VIEWTASK, [&] {
    while (!bStop.load()) T_NAV_GROUP_vWaypointSettingsRender(nullptr, nullptr);
    viewDone.set_value();
  });
  std::future<void> fNav = navDone.get_future(), fView = viewDone.get_future();
  test_wait::vAwaitEnd(fNav, 60000, "the navigation task's editing");
  bStop.store(true);
  test_wait::vAwaitEnd(fView, 30000, "the view task");
  EXPECT_GT(g_u32Frames.load(), 0u);
  EXPECT_EQ(g_u32Torn.load(), 0u) << "a frame saw a name without its end";
  T_NAV_GROUP_vExitDialog(&m_Window.parent);
  EXPECT_EQ(T_NAV_GROUP_rState().s_InputState, STATE_SLEEP);
}

}  // namespace
