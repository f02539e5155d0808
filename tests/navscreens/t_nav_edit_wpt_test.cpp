// The waypoint edit screen as key sequences: field moves with and without a
// link box and for a man-overboard waypoint, the digit rules of latitude and
// longitude, icons, the name's growth and trimming, the Shared flag, and
// saving, with the saved position checked against PROJ's Mercator.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "chartlib/nv_conv.h"
#include "edit_fixture.h"
#include "generated/g_language.h"
#include "linkbox/t_gateway_standin.h"

namespace {

class NavEditWpt : public NavEditTest {
 protected:
  void SetUp() override {
    NavEditTest::SetUp();
    test_settings::Set(KEY_SIPF, F_DD_MM_MMM);
    vCaptureNotes();
  }
  void TearDown() override {
    (void)H_DATABASE_bUpdateValueBoolean(KEY_SNLF, FALSE, P_NORMAL);
    NavEditTest::TearDown();
  }

 public:
  // A saved waypoint at the degrees; its id.
  static U16 u16Deg(const char* pcName, double dLat, double dLon, U8 u8Status = WAYPOINT_STATUS_SAVED) {
    const POSITION deg{dLat, dLon};
    POINT pt{};
    EXPECT_EQ(nv_DegrToMeter(&deg, &pt), NV_OK);
    WAYPOINT w = NAVDB_sWaypoint(pcName, pt.x, pt.y, u8Status);
    w.u8Icon = 5;
    const U16 id = T_NAV_u16WaypointAdd(&w, FALSE, FALSE);
    EXPECT_NE(id, NAV_NO_ID);
    return id;
  }
  static void vOpen(U16 id) {
    T_NAV_EDIT_vEditWaypointSetup(id, vIndexCall, vIndexCall, nullptr);
    ASSERT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_WAYPOINT);
    (void)sClicks();
  }
  static void vLinkBox(bool bOn) {
    (void)H_DATABASE_bUpdateValueBoolean(KEY_SNLF, bOn ? TRUE : FALSE, P_NORMAL);
    if (bOn) {
      T_NAV_EDIT_vUpdateWyptStateTable();
    } else {
      T_NAV_EDIT_vResetWyptStateTable();
    }
  }
  static const NAV_WPT_EDIT& w() { return T_NAV_EDIT_rWptEdit(); }
  // The state after each key, as numbers.
  static std::vector<U32> vStates(const std::string& sKeys) {
    std::vector<U32> v;
    for (char c : sKeys) {
      (void)Press(std::string(1, c));
      v.push_back(w().eState);
    }
    return v;
  }
};

TEST_F(NavEditWpt, FieldMovesFollowTheLinkBoxAndManOverboard) {
  struct CASE {
    const char* pcWhat;
    bool bLink;
    U8 u8Status;
    const char* pcKeys;
    std::vector<U32> vStates;
  };
  const CASE aCases[] = {
      {"no link box: icon to save", false, WAYPOINT_STATUS_SAVED, "dddddduuuu", {3, 5, 7, 11, 11, 11, 7, 5, 3, 1}},
      {"link box: icon to shared", true, WAYPOINT_STATUS_SAVED, "ddddduul", {3, 5, 7, 9, 11, 9, 7, 5}},
      {"right from the icon value selects the next field", false, WAYPOINT_STATUS_SAVED, "dddrr", {3, 5, 7, 8, 11}},
      {"right from the icon value with a link box", true, WAYPOINT_STATUS_SAVED, "dddrrrr", {3, 5, 7, 8, 9, 10, 11}},
      {"man overboard", false, WAYPOINT_STATUS_MOB, "ddul", {11, 11, 1, 1}},
      {"man overboard with a link box", true, WAYPOINT_STATUS_MOB, "ddduu", {9, 11, 11, 9, 1}},
      {"right on save saves", false, WAYPOINT_STATUS_SAVED, "ddddr", {3, 5, 7, 11, 11}},
  };
  for (const CASE& c : aCases) {
    vLinkBox(c.bLink);
    const U16 id = u16Deg("W", 45.5, -93.25, c.u8Status);
    vOpen(id);
    EXPECT_EQ(vStates(c.pcKeys), c.vStates) << c.pcWhat;
    EXPECT_EQ(T_NAV_EDIT_eState(), std::string(c.pcWhat) == "right on save saves" ? NAV_EDIT_NONE : NAV_EDIT_WAYPOINT);
    T_NAV_EDIT_vResetState();
  }
}

TEST_F(NavEditWpt, LatitudeAndLongitudeDigitRules) {
  const U16 id = u16Deg("W", 45.5, -93.25);
  vOpen(id);
  EXPECT_STREQ(w().sLat, "N 45\26030.000'");
  EXPECT_STREQ(w().sLon, "W 093\26015.000'");
  // Into the latitude text: the hemisphere letter flips.
  EXPECT_EQ(Press("dr"), "TT");
  EXPECT_EQ(w().eState, WPT_EDIT_LAT_VALUE);
  EXPECT_EQ(Press("u"), "T");
  EXPECT_EQ(w().sLat[0], 'S');
  EXPECT_EQ(Press("d"), "T");
  EXPECT_EQ(w().sLat[0], 'N');
  // Tens of degrees: 4, 5, 6, 7, then 0, and down from 0 to 7.
  EXPECT_EQ(Press("r"), "T");
  EXPECT_EQ(w().nPosition, 2);
  std::string s;
  for (int i = 0; i < 5; ++i) {
    (void)Press("u");
    s += w().sLat[2];
  }
  EXPECT_EQ(s, "56701");
  EXPECT_EQ(Press("dd"), "TT");
  EXPECT_EQ(w().sLat[2], '7') << "down from 0 is 7";
  // The cursor skips the degree sign: tens of minutes run 0-5.
  EXPECT_EQ(Press("rr"), "TT");
  EXPECT_EQ(w().nPosition, 5);
  s.clear();
  for (int i = 0; i < 4; ++i) {
    (void)Press("u");
    s += w().sLat[5];
  }
  EXPECT_EQ(s, "4501");
  EXPECT_EQ(Press("dd"), "TT");
  EXPECT_EQ(w().sLat[5], '5');
  // Units of minutes and the decimals run 0-9.
  EXPECT_EQ(Press("rd"), "TT");
  EXPECT_EQ(w().sLat[6], '9');
  // Left goes back over the digits to the letter; Right past the last digit
  // selects the Longitude field without entering it.
  EXPECT_EQ(Press("llll"), "TTTT");
  EXPECT_EQ(w().nPosition, 0);
  EXPECT_EQ(Press("rrrrrrr"), "TTTTTTT");
  EXPECT_EQ(w().nPosition, 10);
  EXPECT_EQ(Press("r"), "T");
  EXPECT_EQ(w().eState, WPT_EDIT_LON);
  EXPECT_EQ(w().nPosition, 0);
  EXPECT_TRUE(w().bLatDirty);
  EXPECT_FALSE(w().bLonDirty);
  // Longitude: W and E flip; the hundreds of degrees run 0-1.
  EXPECT_EQ(Press("ru"), "TT");
  EXPECT_EQ(w().sLon[0], 'E');
  EXPECT_EQ(Press("r"), "T");
  s.clear();
  for (int i = 0; i < 3; ++i) {
    (void)Press("u");
    s += w().sLon[2];
  }
  EXPECT_EQ(s, "101");
  EXPECT_EQ(Press("dd"), "TT");
  EXPECT_EQ(w().sLon[2], '1') << "down from 0 is 1";
  EXPECT_STREQ(w().sLon, "E 193\26015.000'");
  // An invalid longitude keeps the user in the text, with the error and the
  // bad click, both from Right at the end and from EXIT.
  (void)vPosted();
  (void)sClicks();
  EXPECT_EQ(Clicks("rrrrrrr"), "+++++++");
  EXPECT_EQ(w().nPosition, 11);
  EXPECT_EQ(Clicks("r"), "-");
  EXPECT_EQ(w().eState, WPT_EDIT_LON_VALUE);
  EXPECT_EQ(w().nPosition, 11);
  EXPECT_EQ(Clicks("x"), "-");
  EXPECT_EQ(w().eState, WPT_EDIT_LON_VALUE);
  EXPECT_EQ(vPosted(), (std::vector<std::string>{"Invalid Longitude", "Invalid Longitude"}));
  // Made valid again (E 093), EXIT returns to the field.
  EXPECT_EQ(Press("lllllll"), "TTTTTTT");
  EXPECT_EQ(w().nPosition, 2);
  EXPECT_EQ(Press("d"), "T");
  EXPECT_STREQ(w().sLon, "E 093\26015.000'");
  EXPECT_EQ(Press("x"), "T");
  EXPECT_EQ(w().eState, WPT_EDIT_LON);
  T_NAV_EDIT_vResetState();
}

TEST_F(NavEditWpt, HemisphereLettersAreTheLanguagesOwn) {
  const U16 id = u16Deg("W", -12.25, 20.5);
  for (U32 nLang : {static_cast<U32>(LANGUAGE_ENGLISH), static_cast<U32>(LANGUAGE_GERMAN),
                    static_cast<U32>(LANGUAGE_FRENCH)}) {
    test_settings::Set(KEY_SLNG, nLang);
    vOpen(id);
    EXPECT_EQ(w().nLang, nLang);
    EXPECT_EQ(w().sLat[0], Direction_S[nLang][0]);
    EXPECT_EQ(w().sLon[0], Direction_E[nLang][0]);
    EXPECT_EQ(Press("druxdru"), "TTTTTTT");
    EXPECT_EQ(w().sLat[0], Direction_N[nLang][0]);
    EXPECT_EQ(w().sLon[0], Direction_W[nLang][0]);
    T_NAV_EDIT_vResetState();
  }
  test_settings::Set(KEY_SLNG, LANGUAGE_ENGLISH);
}

TEST_F(NavEditWpt, IconsSkipTheManOverboardIconAndWrap) {
  struct CASE {
    U8 u8From;
    char cKey;
    U8 u8To;
  };
  const CASE aCases[] = {{29, 'd', 31}, {31, 'u', 29}, {0, 'u', 71}, {71, 'd', 0}, {5, 'u', 4}, {5, 'd', 6}};
  const U16 id = u16Deg("W", 45.5, -93.25);
  for (const CASE& c : aCases) {
    vOpen(id);
    EXPECT_EQ(Press("dddr"), "TTTT");
    ASSERT_EQ(w().eState, WPT_EDIT_ICON_VALUE);
    T_NAV_EDIT_rWptEdit().Waypoint.u8Icon = c.u8From;
    EXPECT_EQ(Press(std::string(1, c.cKey)), "T");
    EXPECT_EQ(w().Waypoint.u8Icon, c.u8To) << int(c.u8From) << c.cKey;
    T_NAV_EDIT_vResetState();
  }
  // Stepping all the way round never shows icon 30.
  vOpen(id);
  (void)Press("dddr");
  for (int i = 0; i < 80; ++i) {
    (void)Press("d");
    ASSERT_NE(w().Waypoint.u8Icon, MOB_ICON);
  }
}

TEST_F(NavEditWpt, NameGrowsByBlanksToElevenAndIsTrimmedOnLeaving) {
  const U16 id = u16Deg("AB", 45.5, -93.25);
  vOpen(id);
  EXPECT_EQ(Press("r"), "T");
  EXPECT_EQ(w().eState, WPT_EDIT_NAME_VALUE);
  EXPECT_EQ(Press("rr"), "TT");
  EXPECT_STREQ(w().Waypoint.sName, "AB ") << "a blank past the end";
  EXPECT_EQ(Press("u"), "T");
  EXPECT_STREQ(w().Waypoint.sName, "AB-") << "the blank steps to the hyphen after it";
  EXPECT_EQ(Press(std::string(8, 'r')), std::string(8, 'T'));
  EXPECT_EQ(w().nPosition, 10);
  EXPECT_EQ(std::string(w().Waypoint.sName), "AB-" + std::string(8, ' '));
  // Right on the 11th character ends the name after its last letter and
  // selects Latitude.
  EXPECT_EQ(Press("r"), "T");
  EXPECT_STREQ(w().Waypoint.sName, "AB-");
  EXPECT_EQ(w().eState, WPT_EDIT_LAT);
  // Left drops a trailing blank it stands on; EXIT trims from the cursor on.
  EXPECT_EQ(Press("uurrrrr"), "TTTTTTT");
  EXPECT_STREQ(w().Waypoint.sName, "AB-  ");
  EXPECT_EQ(Press("l"), "T");
  EXPECT_STREQ(w().Waypoint.sName, "AB- ");
  EXPECT_EQ(w().nPosition, 3);
  EXPECT_EQ(Press("x"), "T");
  EXPECT_STREQ(w().Waypoint.sName, "AB-");
  EXPECT_EQ(w().eState, WPT_EDIT_NAME);
  // Up and Down outside the alphabet: the first and the last character.
  EXPECT_EQ(Press("r"), "T");
  T_NAV_EDIT_rWptEdit().Waypoint.sName[0] = '*';
  EXPECT_EQ(Press("u"), "T");
  EXPECT_EQ(w().Waypoint.sName[0], 'A');
  T_NAV_EDIT_rWptEdit().Waypoint.sName[0] = '*';
  EXPECT_EQ(Press("d"), "T");
  EXPECT_EQ(w().Waypoint.sName[0], '+');
  // Left from the first character leaves the text.
  EXPECT_EQ(Press("l"), "T");
  EXPECT_EQ(w().eState, WPT_EDIT_NAME);
  T_NAV_EDIT_vResetState();
}

TEST_F(NavEditWpt, ExitAsksOnlyAfterAChange) {
  const U16 id = u16Deg("W", 45.5, -93.25);
  vOpen(id);
  EXPECT_EQ(Press("x"), "T");
  EXPECT_EQ(Questions(), 0u);
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_EQ(s_vIndexCalls, std::vector<U32>{id}) << "cancelled";
  EXPECT_EQ(T_GATEWAY_NAV_sStandInCalls().u32Edits, 0u) << "nothing written";

  s_vIndexCalls.clear();
  vOpen(id);
  EXPECT_EQ(Press("dddrdx"), "TTTTTT");
  EXPECT_EQ(w().eState, WPT_EDIT_ICON);
  EXPECT_EQ(Press("x"), "T");
  ASSERT_EQ(Questions(), 1u) << "Save Changes?";
  const char* apc[1] = {};
  (void)T_NAV_CONF_u32Queued(apc, 1);
  EXPECT_STREQ(apc[0], "Save Changes?");
  ASSERT_TRUE(Answer(true));
  EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
  EXPECT_EQ(T_NAV_pGetWaypoint(id)->u8Icon, 6);
  EXPECT_EQ(s_vIndexCalls, std::vector<U32>{id});
}

TEST_F(NavEditWpt, SharedFlagIsRefusedForAWaypointOfASharedRoute) {
  vLinkBox(true);
  const U16 a = u16Deg("A", 45.5, -93.25), b = u16Deg("B", 45.6, -93.25);
  vOpen(a);
  EXPECT_EQ(Press("ddddr"), "TTTTT");
  ASSERT_EQ(w().eState, WPT_EDIT_SHARE_VALUE);
  EXPECT_EQ(Press("u"), "T");
  EXPECT_EQ(w().Waypoint.bWpNotShared, 1);
  EXPECT_EQ(Press("d"), "T");
  EXPECT_EQ(w().Waypoint.bWpNotShared, 0);
  T_NAV_EDIT_vResetState();

  ROUTE* r = T_NAV_pGetRoute(2);
  *r = ROUTE{};
  r->nCount = 2;
  r->anWaypoint[0] = a;
  r->anWaypoint[1] = b;
  T_NAV_TWR_vCopyName(r->sName, sizeof r->sName, "S");
  ASSERT_TRUE(T_NAV_TWR_bIsWaypointInSharedRoute(a));
  vOpen(a);
  EXPECT_EQ(Press("ddddr"), "TTTTT");
  (void)sClicks();
  EXPECT_EQ(Press("u"), "T");
  EXPECT_EQ(sClicks(), "-");
  EXPECT_EQ(w().Waypoint.bWpNotShared, 0);
  EXPECT_STREQ(T_GATEWAY_NAV_sStandInFeedback().acLast,
               "The waypoint cannot be locked because it is used in a shared route");
  *r = ROUTE{};
  T_NAV_EDIT_vResetState();
}

// The Mercator y of PROJ's Mercator on the International ellipsoid.
bool bProjMerc(double dLat, double dLon, double* pdX, double* pdY) {
  char acCmd[160];
  std::snprintf(acCmd, sizeof acCmd, "echo '%.9f %.9f' | proj +proj=merc +ellps=intl -f %%.3f", dLon, dLat);
  FILE* f = popen(acCmd, "r");
  if (f == nullptr) return false;
  const int n = std::fscanf(f, "%lf %lf", pdX, pdY);
  return pclose(f) == 0 && n == 2;
}

TEST_F(NavEditWpt, SavedPositionReadsBackAndAgreesWithProj) {
  struct CASE {
    double dLat, dLon;
    const char* pcKeys;  // from Name
    const char* pcLat;
    const char* pcLon;
  };
  const CASE aCases[] = {
      // Tens of degrees of latitude up one, the minutes' first decimal down
      // from 0 to 9; then down to Save.
      {45.5, -93.25, "drrurrrrdrrrdd", "N 55\26030.900'", "W 093\26015.000'"},
      // The hemisphere flipped and the hundreds of longitude down to 0.
      {-33.75, 151.2, "drurrrrrrrrrrdxdd", "N 33\26045.000'", "E 051\26012.000'"},
  };
  for (const CASE& c : aCases) {
    const U16 id = u16Deg("P", c.dLat, c.dLon);
    vOpen(id);
    (void)Press(c.pcKeys);
    ASSERT_STREQ(w().sLat, c.pcLat);
    ASSERT_STREQ(w().sLon, c.pcLon);
    ASSERT_EQ(w().eState, WPT_EDIT_SAVE);
    EXPECT_EQ(Press("r"), "T");
    EXPECT_EQ(T_NAV_EDIT_eState(), NAV_EDIT_NONE);
    const WAYPOINT* p = T_NAV_pGetWaypoint(id);
    ASSERT_NE(p, nullptr);
    POSITION deg{};
    ASSERT_EQ(nv_MeterToDegr(&p->pt, &deg), NV_OK);
    char acLat[NAV_POSITION_TEXT_SIZE], acLon[NAV_POSITION_TEXT_SIZE];
    U_NAV_vFormatPosition(D_POSITION_LAT, deg.lat, acLat, F_DD_MM_MMM, 0, IPS_SPACE);
    U_NAV_vFormatPosition(D_POSITION_LON, deg.lon, acLon, F_DD_MM_MMM, 0, IPS_SPACE);
    EXPECT_STREQ(acLat, c.pcLat) << "formats back to the entered text";
    EXPECT_STREQ(acLon, c.pcLon);
    double dLat = 0, dLon = 0;
    ASSERT_TRUE(U_NAV_bParsePosition(D_POSITION_LAT, c.pcLat, &dLat, F_DD_MM_MMM, 0));
    ASSERT_TRUE(U_NAV_bParsePosition(D_POSITION_LON, c.pcLon, &dLon, F_DD_MM_MMM, 0));
    double dX = 0, dY = 0;
    ASSERT_TRUE(bProjMerc(dLat, dLon, &dX, &dY)) << "PROJ's proj tool";
    // The system's Mercator is a sphere of the ellipsoid's radius with the
    // latitude corrected for its flattening: its northing stays within 25 m
    // of PROJ's ellipsoidal one up to 80 degrees (22 m there), and the
    // easting is the same to a metre.
    EXPECT_NEAR(p->pt.x, dX, 1.0);
    EXPECT_NEAR(p->pt.y, dY, 25.0) << c.pcLat;
    EXPECT_EQ(T_GATEWAY_NAV_sStandInCalls().u32LastEditId, id) << "the link box told before the save";
  }
}

}  // namespace
