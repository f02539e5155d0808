// Presentation set-up and layer dispatch: the window info, which groups and
// layers are on, the walk of pltr_DrawLayer over a hand-made layer chain with
// the test's own layer-code callbacks, the user-detail filter's table over
// features with their attributes, and the registered icon and pattern
// tables.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "ch2_fixture.h"
#include "chartlib/ch2_attr.h"
#include "chartlib/ch2_layer.h"
#include "chartlib/ch2_mpdir.h"
#include "chartlib/pl_light.h"
#include "chartlib/pl_layer.h"
#include "chartlib/pl_util.h"
#include "gr_fixture.h"

namespace {

// The seabed switches are process-wide: each test gives them back.
class SeabedSwitches : public ::testing::Test {
 protected:
  void SetUp() override {
    m_bCreek = pl_AreCreekBedsOn();
    m_bNature = pl_IsNatureOfSeabedOn();
  }
  void TearDown() override {
    pl_CreekBedsOn(m_bCreek);
    pl_NatureOfSeabedOn(m_bNature);
  }

 private:
  BOOL m_bCreek = FALSE;
  BOOL m_bNature = FALSE;
};

std::vector<int> GroupsOn(const PLTK_WINDOWINFO& wi) {
  std::vector<int> v;
  for (int g = 0; g < PL_GROUPS; ++g)
    if (wi.pltGroupOn[g] != FALSE) v.push_back(g);
  return v;
}

std::vector<int> LayersOn(const MAPCONTEXT2& map) {
  std::vector<int> v;
  for (int c = 0; c < 256; ++c)
    if (ch2_IsLayerOn(&map, c) != 0) v.push_back(c);
  return v;
}

BOOL NeverStop() { return FALSE; }

TEST(PresentationSetUp, WindowInfoStartsClearWithItsPointers) {
  PLTK_WINDOWINFO wi;
  std::memset(&wi, 0xA5, sizeof wi);
  GR_CONTEXT gc{};
  GP_ROTCONTEXT rc{};
  POINT rel{1, 2}, pix{3, 4};
  EXPECT_EQ(pltr_InitWL(&wi, &gc, &rc, &rel, &pix), NV_OK);
  EXPECT_TRUE(GroupsOn(wi).empty());
  EXPECT_EQ(wi.pCheckpointFunction, nullptr);
  EXPECT_EQ(wi.LayerCodeCallback, nullptr);
  EXPECT_EQ(wi.ptrGC, &gc);
  EXPECT_EQ(wi.ptrRotContext, &rc);
  EXPECT_EQ(wi.ptrCenterRel, &rel);
  EXPECT_EQ(wi.ptrCenterPixel, &pix);
  EXPECT_EQ(pl_SetDryingLinesOn(&wi), &wi);
  EXPECT_EQ(GroupsOn(wi), std::vector<int>{PL_GROUP_DRYING_LINE});
}

TEST_F(SeabedSwitches, GroupsAndLayersFromTheLists) {
  const UCHAR g1[] = {1, 5, 19, 0xFF};
  const UCHAR g2[] = {32, 0, 40, 0xFF};  // 40 is no group
  const UCHAR gEmpty[] = {0xFF};
  const UCHAR l1[] = {38, 62, 0};
  const UCHAR l2[] = {140, 0};
  const UCHAR lEmpty[] = {0};
  const UCHAR* const groups[] = {g1, gEmpty, g2, nullptr};
  const UCHAR* const layers[] = {l1, lEmpty, l2, nullptr};
  const UCHAR* const noGroups[] = {gEmpty, nullptr};
  const UCHAR* const noLayers[] = {lEmpty, nullptr};
  std::vector<int> all(PL_GROUPS), allLayers(256);
  for (int i = 0; i < PL_GROUPS; ++i) all[i] = i;
  for (int i = 0; i < 256; ++i) allLayers[i] = i;
  const struct {
    const char* pcName;
    SINT mode;
    const UCHAR* const* groups;
    const UCHAR* const* layers;
    std::vector<int> wantGroups, wantLayers;
    bool bAllOn;  // the all-on form also sets the seabed switches
  } cases[] = {
      {"lists", 1, groups, layers, {0, 1, 5, 19, 32}, {38, 62, 140}, false},
      {"mode 2 with lists", 2, groups, layers, all, allLayers, true},
      {"no group lists", 1, nullptr, layers, all, allLayers, true},
      {"no layer lists", 0, groups, nullptr, all, allLayers, true},
      {"empty lists", 1, noGroups, noLayers, {}, {}, false},
  };
  for (const auto& c : cases) {
    MAPCONTEXT2 map{};
    PLTK_WINDOWINFO wi{};
    pl_CreekBedsOn(FALSE);
    pl_NatureOfSeabedOn(TRUE);
    (void)ch2_SetLayerOn(&map, 200);  // what was on before
    wi.pltGroupOn[7] = TRUE;
    plt_SetLayerOnOff(&wi, &map, c.mode, c.groups, c.layers);
    EXPECT_EQ(GroupsOn(wi), c.wantGroups) << c.pcName;
    EXPECT_EQ(LayersOn(map), c.wantLayers) << c.pcName;
    EXPECT_EQ(pl_AreCreekBedsOn(), c.bAllOn ? TRUE : FALSE) << c.pcName;
    EXPECT_EQ(pl_IsNatureOfSeabedOn(), c.bAllOn ? FALSE : TRUE) << c.pcName;
  }
}

// ---- the layer walk ----

std::vector<int> g_aSeenByFirst, g_aSeenBySecond;

void SecondHook(PLTK_WINDOWINFO* wi, UCHAR code) {
  g_aSeenBySecond.push_back(code);
  wi->LayerCodeCallback = nullptr;
}

// Like the chart view's grid hook: areas pass, the first other layer hands
// over to the second hook.
void FirstHook(PLTK_WINDOWINFO* wi, UCHAR code) {
  g_aSeenByFirst.push_back(code);
  if ((code & 3) != 2) wi->LayerCodeCallback = SecondHook;
}

// Where a layer record built by Layer() keeps its first feature's address:
// head word, 2-byte length, layer code, description.
constexpr U32 LAYER_FIRST_FEATURE_OFFSET = 7;

struct STEP {
  ERRORCODE e;
  bool bRedraw;
  UCHAR type;
};

class LayerWalk : public ::testing::Test {
 protected:
  void SetUp() override {
    g_aSeenByFirst.clear();
    g_aSeenBySecond.clear();
    // 38 area, 53 group, 37 line, 77 metadata, 88 point, 40 off, 3 other, 42 area.
    const U32 first = Layer(&m_img, 38);
    m_layers.push_back(first);
    for (U8 code : {53, 37, 77, 88, 40, 3, 42}) m_layers.push_back(Layer(&m_img, code));
    const U32 u32End = m_img.link(CH2_CHAIN_END);
    // One navaid group of 31 buoys in the view, all but the last flagged.
    m_u32Buoys = m_img.here();
    const U8 boylat = static_cast<U8>(ch2_GetS57TypeFromAcronym("BOYLAT"));
    for (int i = 0; i < PL_GROUP_MEMBERS + 1; ++i) {
      std::vector<U8> body{boylat, 0x0F, 0};
      for (U8 b : ChartImage::le32({1050000, 4050000})) body.push_back(b);
      (void)m_img.record(static_cast<U16>(0x8000 | (i < PL_GROUP_MEMBERS ? 0x4000 : 0) | 40), body);
    }
    (void)m_img.link(CH2_CHAIN_END);
    // Every layer's feature list is the end link: the drawers find nothing.
    for (U32 at : m_layers) m_img.patch32(at + LAYER_FIRST_FEATURE_OFFSET, u32End);
    Open();
    (void)gr_ResetRotationContext(&m_rot);
    (void)pltr_InitWL(&m_wi, &m_canvas.gc, &m_rot, &m_centre, &m_centre);
    m_wi.pCheckpointFunction = NeverStop;
    m_db.ChartDetail = PL_DETAILED;
    m_db.pRotateInfo = &m_rot;
    m_db.PresentationType = PL_TOGGLE_INT;
  }

  void Open() {
    m_pFile.reset();
    m_pFile = std::make_unique<TestChartFile>(m_img.bytes());
    (void)ch2_ClearMapHeader(&m_map);
    m_map.sMapHeader.iChartDeviceId = m_pFile->id();
    m_map.sMapHeader.ulAddrOfTheFirstMapLayerRec = m_layers[0];
    m_map.sMapView.sLeftBottomInMM = {1000000, 4000000};
    m_map.sMapView.sRightTopInMM = {1100000, 4100000};
    m_map.sRecordContext.sChartContext.ChartId = m_pFile->id();
    (void)ch2_SetAllLayersOn(&m_map);
    (void)ch2_SetLayerOff(&m_map, 40);
  }

  // The caller's loop: first 1, then 0 while the result is success.
  std::vector<STEP> Walk(PL_DRAW_FLAGS* flags) {
    std::vector<STEP> steps;
    EXPECT_TRUE(TEST_CHART_bRead([&] {
      ERRORCODE e = NV_OK;
      for (SINT first = 1; steps.size() < 20; first = 0) {
        e = pltr_DrawLayer(&m_wi, &m_map, &m_rc, &m_db, first, flags);
        steps.push_back(STEP{e, flags->bRequiredRedraw != FALSE, flags->ucLayerType});
        if (e != NV_OK || m_wi.pCheckpointFunction()) break;
      }
    }));
    return steps;
  }

  ChartImage m_img;
  std::vector<U32> m_layers;
  U32 m_u32Buoys = 0;
  std::unique_ptr<TestChartFile> m_pFile;
  GrCanvas m_canvas{64, 64};
  GP_ROTCONTEXT m_rot{};
  POINT m_centre{0, 0};
  MAPCONTEXT2 m_map{};
  PLTK_WINDOWINFO m_wi{};
  RESOURCECONTEXT2 m_rc{};
  PLT_CONSTDBASE m_db{};
};

TEST_F(LayerWalk, EveryLayerOnceToItsDrawerInMapOrder) {
  m_wi.LayerCodeCallback = FirstHook;
  PL_DRAW_FLAGS flags{};
  const std::vector<STEP> steps = Walk(&flags);
  const std::vector<STEP> want = {
      {NV_OK, true, 2},                     // 38: area drawer, type changed from 0
      {NV_OK, false, 1},                    // 53: group layer skipped, its type kept
      {NV_OK, false, 1},                    // 37: line drawer, same type as the skipped one
      {NV_OK, false, 1},                    // 77: metadata skipped
      {NV_OK, true, 0},                     // 88: point drawer
      {NV_OK, false, 0},                    // 40: off, its type kept without a redraw
      {NV_OK, true, 3},                     // 3: other, nothing drawn
      {NV_OK, true, 2},                     // 42: area drawer
      {CH2_WARN_NO_MORE_LAYERS, true, 2},  // done
  };
  ASSERT_EQ(steps.size(), want.size());
  for (size_t i = 0; i < want.size(); ++i) {
    EXPECT_EQ(steps[i].e, want[i].e) << i;
    EXPECT_EQ(steps[i].bRedraw, want[i].bRedraw) << i;
    EXPECT_EQ(steps[i].type, want[i].type) << i;
  }
  // The hooks saw only the drawn layers; the first handed over at the line.
  EXPECT_EQ(g_aSeenByFirst, (std::vector<int>{38, 37}));
  EXPECT_EQ(g_aSeenBySecond, std::vector<int>{88});
  EXPECT_EQ(m_wi.LayerCodeCallback, nullptr);
  // first = 1 starts over.
  PL_DRAW_FLAGS again{};
  ERRORCODE eAgain = CH2_WARN_NO_MORE_LAYERS;
  EXPECT_TRUE(TEST_CHART_bRead([&] { eAgain = pltr_DrawLayer(&m_wi, &m_map, &m_rc, &m_db, 1, &again); }));
  EXPECT_EQ(eAgain, NV_OK);
  EXPECT_EQ(again.ucLayerType, 2);  // the first layer, 38, again
}

TEST_F(LayerWalk, NoCallbackAndADrawerThatStops) {
  // Without a layer-code callback the walk is the same.
  PL_DRAW_FLAGS flags{};
  EXPECT_EQ(Walk(&flags).size(), 9u);
  // A drawer's error ends the caller's loop on that layer: the point drawer
  // meets a navaid group of 31 members.
  m_img.patch32(m_layers[4] + LAYER_FIRST_FEATURE_OFFSET, m_u32Buoys);
  Open();
  flags = PL_DRAW_FLAGS{};
  const std::vector<STEP> steps = Walk(&flags);
  ASSERT_EQ(steps.size(), 5u);  // 38, 53, 37, 77, then 88 fails
  EXPECT_EQ(steps[4].e, PL_ERR_GROUP_FULL);
  EXPECT_EQ(steps[4].type, 0);
  // The caller's own checkpoint stops between layers.
  m_wi.pCheckpointFunction = [] { return BOOL{TRUE}; };
  flags = PL_DRAW_FLAGS{};
  EXPECT_EQ(Walk(&flags).size(), 1u);
}

TEST_F(LayerWalk, MapWithoutLayersEndsAtOnce) {
  ChartImage img;
  const U32 at = img.link(CH2_CHAIN_END);
  const TestChartFile f(img.bytes());
  m_map.sMapHeader.iChartDeviceId = f.id();
  m_map.sRecordContext.sChartContext.ChartId = f.id();
  m_map.sMapHeader.ulAddrOfTheFirstMapLayerRec = at;
  PL_DRAW_FLAGS flags{2, FALSE, FALSE};
  const std::vector<STEP> steps = Walk(&flags);
  ASSERT_EQ(steps.size(), 1u);
  EXPECT_EQ(steps[0].e, CH2_WARN_NO_MORE_LAYERS);
  EXPECT_TRUE(steps[0].bRedraw);
}

// ---- the user-detail filter ----

constexpr int ALWAYS = -1;
constexpr int NEVER = -2;

struct FILTER_CASE {
  const char* pcName;
  UCHAR code;
  UCHAR s57;
  const char* pcAttribute;  // null: the feature carries no attribute
  std::vector<U8> value;
  int group;  // or ALWAYS, NEVER
};

// A feature of the class carrying one attribute, stored in a chart image.
struct FEATURE_FIXTURE {
  ChartImage img;
  FEATURECONTEXT2 feat{};
};

void PutFeature(FEATURE_FIXTURE* f, UCHAR s57, const char* acronym, const std::vector<U8>& value) {
  f->feat.sFeatureRecordInfo.ucS57Type = s57;
  if (acronym == nullptr) return;
  const SINT pos = ch2_PositionOfAttributeInList(s57, ch2_GetAttributeCodeFromAcronym(acronym));
  ASSERT_GE(pos, 0) << acronym;
  if (pos < 32)
    f->feat.sAttributesPresentMask.ulAttributeBitMask1 = 1u << (31 - pos);
  else
    f->feat.sAttributesPresentMask.ulAttributeBitMask2 = 1u << (63 - pos);
  f->feat.ulAddressOfStartOfAttributes = f->img.here();
  f->feat.usLengthOfAttributeData = static_cast<UINT16>(value.size());
  for (U8 b : value) f->img.u8(b);
}

std::vector<U8> S32le(S32 v) { return ChartImage::le32({static_cast<U32>(v)}); }

TEST(PresentationFilter, FeaturesFollowTheirGroupsUnderUserDetail) {
  const std::vector<U8> restrnFirst15 = {16, 3, 2, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14, 15, 16, 1};
  const FILTER_CASE cases[] = {
      {"sounding", 140, 129, nullptr, {}, PL_GROUP_SOUNDINGS},
      {"offshore structure", 97, 5, nullptr, {}, PL_GROUP_HAZARDS},
      {"tides", 145, 5, nullptr, {}, PL_GROUP_HAZARDS},
      {"shallow obstruction", 94, PL_S57_OBSTRN, "VALSOU", S32le(3000), PL_GROUP_HAZARDS},
      {"obstruction at 50 m", 94, PL_S57_OBSTRN, "VALSOU", S32le(5000), PL_GROUP_HAZARDS},
      {"deep obstruction", 94, PL_S57_OBSTRN, "VALSOU", S32le(5001), PL_GROUP_OTHER},
      {"obstruction without sounding", 94, PL_S57_OBSTRN, nullptr, {}, PL_GROUP_HAZARDS},
      {"obstruction of unknown sounding", 94, PL_S57_OBSTRN, "VALSOU", S32le(0x7FFFFFFF), PL_GROUP_HAZARDS},
      {"wreck", 178, PL_S57_WRECKS, "VALSOU", S32le(1000), PL_GROUP_HAZARDS},
      {"deep rock", 176, PL_S57_UWTROC, "VALSOU", S32le(5100), PL_GROUP_OTHER},
      {"farm without sounding", 50, PL_S57_MARCUL, nullptr, {}, PL_GROUP_HAZARDS},
      {"river", 174, PL_S57_RIVERS, nullptr, {}, PL_GROUP_RIVERS},
      {"canal", 173, PL_S57_CANALS, nullptr, {}, PL_GROUP_RIVERS},
      {"other water line", 174, 5, nullptr, {}, PL_GROUP_OTHER},
      {"swept area", 182, 5, nullptr, {}, PL_GROUP_FAIRWAYS},
      {"fairway", 150, PL_S57_FAIRWY, nullptr, {}, PL_GROUP_FAIRWAYS},
      {"recommended track", 149, PL_S57_RCRTCL, nullptr, {}, PL_GROUP_RECOMMENDED_TRACKS},
      {"navigation line", 149, PL_S57_NAVLNE, nullptr, {}, PL_GROUP_OTHER},
      {"other track-route feature", 148, 5, nullptr, {}, PL_GROUP_TRACKS_ROUTES},
      {"obstruction in a track-route layer", 150, PL_S57_OBSTRN, "VALSOU", S32le(100), PL_GROUP_TRACKS_ROUTES},
      {"zero contour", 37, PL_S57_DEPCNT, "VALDCO", S32le(0), PL_GROUP_DRYING_LINE},
      {"5 m contour", 37, PL_S57_DEPCNT, "VALDCO", S32le(50), PL_GROUP_OTHER},
      {"contour of unknown value", 37, PL_S57_DEPCNT, "VALDCO", S32le(0x7FFFFFFF), ALWAYS},
      {"contour of no value available", 37, PL_S57_DEPCNT, "VALDCO", S32le(0x7FFFFFFE), ALWAYS},
      {"contour without a value", 37, PL_S57_DEPCNT, nullptr, {}, NEVER},
      {"depth area", 38, 43, nullptr, {}, ALWAYS},
      {"coastline", 61, PL_S57_COALNE, nullptr, {}, PL_GROUP_COASTLINE},
      {"land area", 62, 71, nullptr, {}, ALWAYS},
      {"pylon", 32, PL_S57_PYLONS, nullptr, {}, PL_GROUP_PIPES_CABLES},
      {"bridge", 33, PL_S57_BRIDGE, nullptr, {}, PL_GROUP_PIPES_CABLES},
      {"other cultural feature", 34, 5, nullptr, {}, PL_GROUP_OTHER},
      {"pipeline", 101, 5, nullptr, {}, PL_GROUP_PIPES_CABLES},
      {"overhead cable", 25, 5, nullptr, {}, PL_GROUP_PIPES_CABLES},
      {"submarine cable", 25, PL_S57_CBLSUB, nullptr, {}, PL_GROUP_OTHER},
      {"navaid", 89, 5, nullptr, {}, PL_GROUP_NAVAIDS},
      {"building", 20, 5, nullptr, {}, PL_GROUP_BUILDINGS},
      {"building area", 22, 5, nullptr, {}, PL_GROUP_BUILDINGS},
      {"anchorage feature", 13, 5, nullptr, {}, PL_GROUP_ANCHORAGE},
      {"anchorage area", 14, PL_S57_ACHARE, nullptr, {}, PL_GROUP_ANCHORAGE},
      {"anchoring prohibited", 14, PL_S57_ACHARE, "RESTRN", {2, 3, 1}, PL_GROUP_NO_ANCHORING},
      {"prohibited as 16th value", 14, PL_S57_ACHARE, "RESTRN", restrnFirst15, PL_GROUP_ANCHORAGE},
      {"restricted area", 118, 5, nullptr, {}, PL_GROUP_RESTRICTED},
      {"unsurveyed area", 158, 5, nullptr, {}, PL_GROUP_RESTRICTED},
      {"waste area", 168, 5, nullptr, {}, PL_GROUP_RESTRICTED},
      {"waste area line", 170, 5, nullptr, {}, PL_GROUP_RESTRICTED},
      {"military", 82, 5, nullptr, {}, PL_GROUP_MILITARY},
      {"administrative area", 10, PL_S57_ADMARE, nullptr, {}, PL_GROUP_ADMINISTRATIVE},
      {"other boundary", 9, 5, nullptr, {}, PL_GROUP_OTHER},
      {"seabed", 86, 5, nullptr, {}, PL_GROUP_SEABED},
      {"annotation", 16, 5, nullptr, {}, ALWAYS},
      {"shore-line construction", 137, 5, nullptr, {}, ALWAYS},
      {"relief line", 113, 5, nullptr, {}, NEVER},
      {"pontoon", 106, PL_S57_PONTON, nullptr, {}, ALWAYS},
      {"floating dock", 58, PL_S57_FLODOC, nullptr, {}, ALWAYS},
      {"anything else", 42, 5, nullptr, {}, PL_GROUP_OTHER},
  };
  for (const FILTER_CASE& c : cases) {
    FEATURE_FIXTURE f;
    PutFeature(&f, c.s57, c.pcAttribute, c.value);
    for (int i = 0; i < 8; ++i) f.img.u8(0xAA);  // what follows the attributes
    const TestChartFile file(f.img.bytes());
    MAPCONTEXT2 map{};
    map.sMapHeader.iChartDeviceId = file.id();
    // The feature is shown exactly when its group is on: try its group
    // alone, and every group but its own.
    for (const bool bOwnOn : {true, false}) {
      PLTK_WINDOWINFO wi{};
      for (int g = 0; g < PL_GROUPS; ++g) wi.pltGroupOn[g] = (g == c.group) == bOwnOn ? TRUE : FALSE;
      SINT show = 7;
      ERRORCODE e = 0;
      ASSERT_TRUE(TEST_CHART_bRead([&] {
        e = pl_ProcessUserChartDetail(&map, &f.feat, c.code, PL_USER, &wi, &show);
      }));
      EXPECT_EQ(e, NV_OK) << c.pcName;
      const SINT want = c.group == ALWAYS ? 1 : c.group == NEVER ? 0 : (bOwnOn ? 1 : 0);
      EXPECT_EQ(show, want) << c.pcName << (bOwnOn ? ": own group on" : ": own group off");
      // Detailed charts show everything.
      show = 7;
      ASSERT_TRUE(TEST_CHART_bRead([&] {
        e = pl_ProcessUserChartDetail(&map, &f.feat, c.code, PL_DETAILED, &wi, &show);
      }));
      EXPECT_EQ(show, 1) << c.pcName;
    }
  }
}

TEST(PresentationFilter, AFailedAttributeReadIsReturned) {
  // The mask names an earlier attribute of four bytes, but the data ends
  // after two: the sounding cannot be found.
  FEATURE_FIXTURE f;
  f.feat.sFeatureRecordInfo.ucS57Type = PL_S57_OBSTRN;
  const SINT posValsou = ch2_PositionOfAttributeInList(PL_S57_OBSTRN, ch2_GetAttributeCodeFromAcronym("VALSOU"));
  const SINT posEarlier = ch2_PositionOfAttributeInList(PL_S57_OBSTRN, ch2_GetAttributeCodeFromAcronym("HEIGHT"));
  ASSERT_GE(posEarlier, 0);
  ASSERT_LT(posEarlier, posValsou);
  f.feat.sAttributesPresentMask.ulAttributeBitMask1 = (1u << (31 - posEarlier)) | (1u << (31 - posValsou));
  f.feat.ulAddressOfStartOfAttributes = f.img.here();
  f.feat.usLengthOfAttributeData = 2;
  for (int i = 0; i < 8; ++i) f.img.u8(0);
  const TestChartFile file(f.img.bytes());
  MAPCONTEXT2 map{};
  map.sMapHeader.iChartDeviceId = file.id();
  PLTK_WINDOWINFO wi{};
  for (BOOL& b : wi.pltGroupOn) b = TRUE;
  SINT show = 7;
  ERRORCODE e = 0;
  ASSERT_TRUE(TEST_CHART_bRead([&] { e = pl_ProcessUserChartDetail(&map, &f.feat, 94, PL_USER, &wi, &show); }));
  EXPECT_EQ(e, CH2_ERR_ATTRIBUTE_NOT_FOUND);
  EXPECT_EQ(show, 0);
}

TEST(PresentationFilter, ClassNumbersAreTheTablesOwn) {
  const struct {
    UCHAR type;
    const char* acronym;
  } classes[] = {
      {PL_S57_ACHARE, "ACHARE"}, {PL_S57_ADMARE, "ADMARE"}, {PL_S57_BRIDGE, "BRIDGE"}, {PL_S57_CANALS, "CANALS"},
      {PL_S57_CBLSUB, "CBLSUB"}, {PL_S57_COALNE, "COALNE"}, {PL_S57_DEPCNT, "DEPCNT"}, {PL_S57_DRGARE, "DRGARE"},
      {PL_S57_FAIRWY, "FAIRWY"}, {PL_S57_FLODOC, "FLODOC"}, {PL_S57_HULKES, "HULKES"}, {PL_S57_MARCUL, "MARCUL"},
      {PL_S57_NAVLNE, "NAVLNE"}, {PL_S57_OBSTRN, "OBSTRN"}, {PL_S57_PONTON, "PONTON"}, {PL_S57_PYLONS, "PYLONS"},
      {PL_S57_RCRTCL, "RCRTCL"}, {PL_S57_RIVERS, "RIVERS"}, {PL_S57_UWTROC, "UWTROC"}, {PL_S57_WRECKS, "WRECKS"},
  };
  for (const auto& c : classes) EXPECT_EQ(ch2_GetS57TypeFromAcronym(c.acronym), c.type) << c.acronym;
}

// ---- the icon and pattern tables ----

TEST(PresentationTables, RegisteredWithTheirSizesAndCounts) {
  // The registries are process-wide: given back as they were.
  std::vector<BITMAP_INFO> savedIcons(BitmapInfo, BitmapInfo + GR_BITMAP_SLOTS);
  std::vector<PATTERN_INFO> savedPatterns(PatternInfo, PatternInfo + GR_PATTERN_SLOTS);
  PatternInfo[2] = PATTERN_INFO{};
  ASSERT_EQ(plt_InstallPatternsAndBitmaps(), NV_OK);
  const struct {
    SINT type, w, h, bytes;
  } icons[] = {
      {57, 18, 18, 216}, {64, 21, 33, 396}, {53, 32, 28, 448}, {55, 29, 33, 528}, {56, 14, 12, 96},
      {60, 24, 15, 180}, {59, 30, 29, 464}, {58, 28, 21, 336}, {65, 23, 23, 276}, {66, 20, 20, 240},
  };
  for (const auto& c : icons) {
    const BITMAP_INFO& b = BitmapInfo[c.type];
    EXPECT_NE(b.data, nullptr) << c.type;
    EXPECT_EQ(b.width, c.w) << c.type;
    EXPECT_EQ(b.height, c.h) << c.type;
    EXPECT_EQ(b.bytesPerIcon, c.bytes) << c.type;
    // Rows of whole 8-pixel groups, 4 bits a pixel.
    EXPECT_EQ(b.bytesPerRow, (c.w + 7) / 8 * 4) << c.type;
  }
  const struct {
    SINT type, w, h, bytes;
  } patterns[] = {{0, 8, 8, 8}, {1, 16, 16, 32}, {3, 64, 64, 512}, {4, 104, 104, 1352}, {5, 105, 105, 1470}};
  for (const auto& c : patterns) {
    const PATTERN_INFO& p = PatternInfo[c.type];
    EXPECT_NE(p.data, nullptr) << c.type;
    EXPECT_EQ(p.width, c.w) << c.type;
    EXPECT_EQ(p.height, c.h) << c.type;
    EXPECT_EQ(p.bytesPerPattern, c.bytes) << c.type;
  }
  EXPECT_EQ(PatternInfo[2].data, nullptr);  // type 2 is not registered
  // The line dashes as the line layer draws them: dash 4 is 0xF8, dash 13 a staircase.
  const UCHAR* dashes = PatternInfo[0].data;
  EXPECT_EQ(dashes[4 * 8], 0xF8);
  EXPECT_EQ(dashes[5 * 8 + 1], 0x00);
  const UCHAR staircase[8] = {0x88, 0x44, 0x22, 0x11, 0x88, 0x44, 0x22, 0x11};
  EXPECT_EQ(std::memcmp(dashes + 13 * 8, staircase, 8), 0);
  std::copy(savedIcons.begin(), savedIcons.end(), BitmapInfo);
  std::copy(savedPatterns.begin(), savedPatterns.end(), PatternInfo);
}

}  // namespace
