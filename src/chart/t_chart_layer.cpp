// Chart layers and layer settings. The group strings, the 28 custom rows and
// the fixed selections are constant tables; the output buffers are built and
// read by the chart task's renderer only. The rebuild flag is written by the
// chart task, the menu and the profile switch, hence atomic; the custom
// submenu's set-up runs in the chart and navigation tasks under one lock. With every row
// on, the custom list holds 30 groups and 131 codes: inside the 32 and 200
// bytes with a terminator left (checked below at compile time).
#include "t_chart_layer.h"

#include <array>
#include <atomic>
#include <cstring>
#include <mutex>

#include "chart/t_nav_chart_standin.h"
#include "chartlib/pl_layer.h"
#include "generated/keys/g_keys_chart.h"
#include "generated/keys/g_keys_nav.h"
#include "generated/keys/g_keys_runtime.h"
#include "generated/phrases/g_phrases_t_chart_layer_phrases.h"
#include "nav/t_nav_phrases.h"
#include "runtime/h_key.h"
#include "runtime/l_testreset.h"

namespace {

// A group string: the presentation group number, then its layer codes.
constexpr U8 nv_g_ISOLATED_DANGERS[] = {1, 144, 145, 146, 96, 97, 98, 136, 137, 138, 124, 93, 92, 94, 45, 46, 0};
constexpr U8 nv_g_NAVIGABLE_CANALS[] = {2, 173, 174, 0};
constexpr U8 nv_g_BOUNDARIES[] = {3, 181, 182, 148, 149, 150, 0};
constexpr U8 nv_g_DRYING_LINES[] = {4, 37, 38, 0};
constexpr U8 nv_g_COASTLINE[] = {5, 60, 61, 62, 16, 58, 0};
constexpr U8 nv_g_BRIDGES_OVH[] = {6, 25, 26, 100, 101, 102, 32, 33, 34, 65, 66, 0};
constexpr U8 nv_g_NAVAIDS[] = {7, 88, 89, 90, 28, 68, 69, 70, 176, 42, 41, 178, 0};
constexpr U8 nv_g_ROUTING_SYSTEMS[] = {9, 148, 149, 150, 192, 0};
constexpr U8 nv_g_RECOM_ROUTES[] = {10, 148, 149, 150, 0};
constexpr U8 nv_g_CONSP_FEAT[] = {11, 20, 22, 132, 0};
constexpr U8 nv_g_ANCHORAGE_AREAS[] = {13, 12, 13, 14, 0};
constexpr U8 nv_g_ANCHPROHIB_AREA[] = {14, 12, 13, 14, 0};
constexpr U8 nv_g_RESTRICTED_AREA[] = {15, 116, 117, 118, 168, 169, 170, 157, 158, 0};
constexpr U8 nv_g_REGULATED_AREA[] = {16, 0};
constexpr U8 nv_g_MILITARY_PRACTICE[] = {17, 80, 82, 0};
constexpr U8 nv_g_INTERN_BOUNDARIES[] = {18, 9, 10, 0};
constexpr U8 nv_g_OTHER_ELEMENTS[] = {20, 188, 190, 25, 26, 104, 105, 106, 128, 130, 0};
constexpr U8 nv_g_ELEVATION_PEAK[] = {21, 112, 0};
constexpr U8 nv_g_SKI_TRAILS[] = {22, 148, 149, 150, 121, 196, 0};
constexpr U8 nv_g_SKI_LIFTS[] = {24, 25, 26, 0};
constexpr U8 nv_g_SKI_POI[] = {25, 0};
constexpr U8 nv_g_LIFTS[] = {31, 0};
constexpr U8 nv_g_OTHER_TRAILS[] = {23, 148, 149, 150, 121, 0};
constexpr U8 nv_g_HIKING_TRAILS[] = {30, 0};
constexpr U8 nv_g_OTHER_POI[] = {26, 48, 64, 152, 160, 184, 185, 186, 0};
constexpr U8 nv_g_ROADS[] = {27, 120, 121, 109, 0};
constexpr U8 nv_g_LAND_COVERAGE[] = {28, 181, 182, 80, 82, 84, 85, 86, 164, 165, 166, 124, 117, 0};
constexpr U8 nv_g_HYDROGRAPHY[] = {29, 173, 174, 172, 56, 58, 49, 50, 0};
constexpr U8 nv_g_OUTDOOR_POI[] = {32, 0};
constexpr U8 nv_g_NATURE_OF_SEABED[] = {19, 84, 85, 86, 0};

typedef const U8* const GROUP_LIST[];

constexpr GROUP_LIST s_ISOLATED_DANGERS = {nv_g_ISOLATED_DANGERS, nullptr};
constexpr GROUP_LIST s_NAVIGABLE_CANALS = {nv_g_NAVIGABLE_CANALS, nullptr};
constexpr GROUP_LIST s_BOUNDARIES = {nv_g_BOUNDARIES, nullptr};
constexpr GROUP_LIST s_DRYING_LINES = {nv_g_DRYING_LINES, nullptr};
constexpr GROUP_LIST s_COASTLINE = {nv_g_COASTLINE, nullptr};
constexpr GROUP_LIST s_BRIDGES = {nv_g_BRIDGES_OVH, nullptr};
constexpr GROUP_LIST s_NAVAIDS = {nv_g_NAVAIDS, nullptr};
constexpr GROUP_LIST s_ROUTING = {nv_g_ROUTING_SYSTEMS, nullptr};
constexpr GROUP_LIST s_RECOM = {nv_g_RECOM_ROUTES, nullptr};
constexpr GROUP_LIST s_CONSP = {nv_g_CONSP_FEAT, nullptr};
constexpr GROUP_LIST s_ANCHORAGE = {nv_g_ANCHORAGE_AREAS, nullptr};
constexpr GROUP_LIST s_ANCHPROHIB = {nv_g_ANCHPROHIB_AREA, nullptr};
constexpr GROUP_LIST s_RESTRICTED = {nv_g_RESTRICTED_AREA, nullptr};
constexpr GROUP_LIST s_REGULATED = {nv_g_REGULATED_AREA, nullptr};
constexpr GROUP_LIST s_MILITARY = {nv_g_MILITARY_PRACTICE, nullptr};
constexpr GROUP_LIST s_INTERN = {nv_g_INTERN_BOUNDARIES, nullptr};
constexpr GROUP_LIST s_OTHER_ELEMENTS = {nv_g_OTHER_ELEMENTS, nullptr};
constexpr GROUP_LIST s_ELEVATION = {nv_g_ELEVATION_PEAK, nullptr};
constexpr GROUP_LIST s_SKI = {nv_g_SKI_TRAILS, nv_g_SKI_LIFTS, nv_g_SKI_POI, nv_g_LIFTS, nullptr};
constexpr GROUP_LIST s_TRAILS = {nv_g_OTHER_TRAILS, nv_g_HIKING_TRAILS, nullptr};
constexpr GROUP_LIST s_OTHER_POI = {nv_g_OTHER_POI, nullptr};
constexpr GROUP_LIST s_ROADS = {nv_g_ROADS, nullptr};
constexpr GROUP_LIST s_LAND = {nv_g_LAND_COVERAGE, nullptr};
constexpr GROUP_LIST s_HYDRO = {nv_g_HYDROGRAPHY, nullptr};
constexpr GROUP_LIST s_OUTDOOR = {nv_g_OUTDOOR_POI, nullptr};
constexpr GROUP_LIST s_SEABED = {nv_g_NATURE_OF_SEABED, nullptr};

// One row of the custom layer table: its groups and its on/off key; its bit
// in SLAY is 1 << the row number.
struct JOI_GROUP_INFO {
  U8 u8JoiGroupNumber;
  const U8* const* pu8JoiGroups;  // null: the row switches a library flag
  DB_KEY<BOOLEAN> fcidFeatureControl;
};

constexpr U32 ROW_CREEK_BEDS = 16;
constexpr U32 ROW_NATURE_OF_SEABED = 17;

constexpr JOI_GROUP_INFO s_sJoiLayerGroups[T_CHART_LAYER_ROWS] = {
    {0, s_ISOLATED_DANGERS, KEY_JL00}, {1, s_NAVIGABLE_CANALS, KEY_JL01}, {2, s_BOUNDARIES, KEY_JL02},
    {3, s_DRYING_LINES, KEY_JL03},     {4, s_COASTLINE, KEY_JL04},        {5, s_BRIDGES, KEY_JL05},
    {6, s_NAVAIDS, KEY_JL06},          {7, s_ROUTING, KEY_JL07},          {8, s_RECOM, KEY_JL08},
    {9, s_CONSP, KEY_JL09},            {10, s_ANCHORAGE, KEY_JL10},       {11, s_ANCHPROHIB, KEY_JL11},
    {12, s_RESTRICTED, KEY_JL12},      {13, s_REGULATED, KEY_JL13},       {14, s_MILITARY, KEY_JL14},
    {15, s_INTERN, KEY_JL15},          {16, nullptr, KEY_JL16},           {17, nullptr, KEY_JL17},
    {18, s_OTHER_ELEMENTS, KEY_JL18},  {19, s_ELEVATION, KEY_JL19},       {20, s_SKI, KEY_JL20},
    {21, s_TRAILS, KEY_JL21},          {22, s_OTHER_POI, KEY_JL22},       {23, s_ROADS, KEY_JL23},
    {24, s_LAND, KEY_JL24},            {25, s_HYDRO, KEY_JL25},           {26, s_OUTDOOR, KEY_JL26},
    {27, s_SEABED, KEY_JL27},
};

constexpr GROUP_LIST s_pChartWeatherGroups = {nv_g_COASTLINE, nv_g_CONSP_FEAT, nv_g_ROADS, nullptr};
constexpr GROUP_LIST s_pChartUnderwaterGroups = {
    nv_g_HYDROGRAPHY,      nv_g_OTHER_POI,     nv_g_LAND_COVERAGE,   nv_g_DRYING_LINES,  nv_g_NAVIGABLE_CANALS,
    nv_g_ANCHORAGE_AREAS,  nv_g_ANCHPROHIB_AREA, nv_g_MILITARY_PRACTICE, nv_g_NAVAIDS,    nv_g_BRIDGES_OVH,
    nv_g_BOUNDARIES,       nv_g_RECOM_ROUTES,  nv_g_ROUTING_SYSTEMS, nv_g_COASTLINE,     nv_g_ISOLATED_DANGERS,
    nv_g_RESTRICTED_AREA,  nv_g_OTHER_ELEMENTS, nullptr};
constexpr GROUP_LIST s_pChartNavigationGroups = {
    nv_g_ANCHORAGE_AREAS, nv_g_ANCHPROHIB_AREA, nv_g_MILITARY_PRACTICE, nv_g_NAVAIDS,         nv_g_BRIDGES_OVH,
    nv_g_BOUNDARIES,      nv_g_RECOM_ROUTES,    nv_g_ROUTING_SYSTEMS,   nv_g_COASTLINE,       nv_g_ISOLATED_DANGERS,
    nv_g_RESTRICTED_AREA, nv_g_OTHER_ELEMENTS,  nullptr};
constexpr GROUP_LIST s_pChartBasicGroups = {nv_g_COASTLINE, nv_g_ISOLATED_DANGERS, nv_g_RESTRICTED_AREA,
                                            nv_g_OTHER_ELEMENTS, nullptr};
constexpr GROUP_LIST s_pChartDeclutterGroups = {nv_g_COASTLINE, nullptr};

// The custom list with every row on, counted at compile time.
constexpr std::array<U32, 2> au32AllRowsSize() {
  U32 u32Groups = 0, u32Codes = 0;
  for (const JOI_GROUP_INFO& row : s_sJoiLayerGroups) {
    for (const U8* const* pp = row.pu8JoiGroups; pp != nullptr && *pp != nullptr; ++pp) {
      ++u32Groups;
      for (const U8* p = *pp + 1; *p != 0; ++p) ++u32Codes;
    }
  }
  return {u32Groups, u32Codes};
}
static_assert(au32AllRowsSize()[0] == 30 && au32AllRowsSize()[1] == 131);
static_assert(au32AllRowsSize()[0] < T_CHART_LAYER_GROUP_BYTES && au32AllRowsSize()[1] < T_CHART_LAYER_CODE_BYTES);

U8 s_u8VuvedadisGroups[T_CHART_LAYER_GROUP_BYTES];
U8 s_u8VuvedadisLayers[T_CHART_LAYER_CODE_BYTES];
const U8* s_pu8GroupListList[2] = {s_u8VuvedadisGroups, nullptr};
const U8* s_pu8LayerListList[2] = {s_u8VuvedadisLayers, nullptr};
LAYER_TOKENS eLastPass = GRP_NOT_INITIALIZED;
std::atomic<bool> s_bListUpdateRequired{true};

struct FILL {
  U32 u32Groups = 0;
  U32 u32Codes = 0;
};

void vClear(FILL* pFill) {
  std::memset(s_u8VuvedadisGroups, 0xFF, sizeof s_u8VuvedadisGroups);
  std::memset(s_u8VuvedadisLayers, 0, sizeof s_u8VuvedadisLayers);
  *pFill = FILL{};
}

// Appends the groups of a list; a terminator byte always stays.
void vAppend(FILL* pFill, const U8* const* ppList) {
  for (; ppList != nullptr && *ppList != nullptr; ++ppList) {
    const U8* pGroup = *ppList;
    if (pFill->u32Groups + 1 < T_CHART_LAYER_GROUP_BYTES) s_u8VuvedadisGroups[pFill->u32Groups++] = pGroup[0];
    for (const U8* p = pGroup + 1; *p != 0; ++p)
      if (pFill->u32Codes + 1 < T_CHART_LAYER_CODE_BYTES) s_u8VuvedadisLayers[pFill->u32Codes++] = *p;
  }
}

// A row's bit in a layer mask.
BOOLEAN bRowOn(U32 u32Layers, const JOI_GROUP_INFO& row) {
  return (u32Layers >> row.u8JoiGroupNumber) & 1u ? TRUE : FALSE;
}

// The creek-bed and seabed rows switch a library flag as well as (or
// instead of) groups; the other rows switch nothing there.
void vSwitchLibraryRow(const JOI_GROUP_INFO& row, BOOLEAN bOn) {
  if (row.u8JoiGroupNumber == ROW_CREEK_BEDS) pl_CreekBedsOn(bOn);
  if (row.u8JoiGroupNumber == ROW_NATURE_OF_SEABED) pl_NatureOfSeabedOn(bOn);
}

// SLAY as stored, or uDefault when it is missing or invalid.
U32 u32Mask(U32 u32Default) {
  U32 u32 = 0;
  return H_KEY_bRead(KEY_SLAY, &u32) ? u32 : u32Default;
}

// The chart selection SCSL's values.
constexpr U32 SCSL_AUTOMATIC = 0;
constexpr U32 SCSL_FIRST_CARD_A = 2, SCSL_FIRST_CARD_B = 3;
constexpr U32 SCSL_SECOND_CARD_A = 4, SCSL_SECOND_CARD_B = 5;
// The lake-chart source's check of a card's base folder.
constexpr U32 LAKE_BASE_FOLDER = 0;

bool bChartCard(U32 u32Slot) { return T_CHART_READB_bIsChartCard(u32Slot) != FALSE; }
bool bLakeCard(U32 u32Slot) { return U_CHART_GENERIC_bIsChartCardValid(u32Slot, LAKE_BASE_FOLDER) != FALSE; }
// A selected slot: vendor charts unless it holds a card the lake-chart source takes.
bool bSlotNeedsCustom(U32 u32Slot) { return !bChartCard(u32Slot) || !bLakeCard(u32Slot); }

using namespace T_CHART_LAYER_PHRASES;
static_assert(std::size(s_aRowTitles) == T_CHART_LAYER_MENU_ROWS);
const MENU_NAME s_apCustomMenu[] = {&Custom_Chart_Layers};

// Whether the submenu is registered; the lock covers the flag and the
// registrations, so the menu task sees each add or remove whole.
std::mutex s_MenuLock;
bool s_bCustomMenuRegistered = false;

void vMenuTestReset() {
  std::lock_guard<std::mutex> guard(s_MenuLock);
  s_bCustomMenuRegistered = false;
}
TEST_RESET(TEST_RESET_UI, vMenuTestReset);

}  // namespace

void T_CHART_LAYERS_vSetupLayers(LAYER_TOKENS eLayerToken) {
  if (eLayerToken == eLastPass && !s_bListUpdateRequired.load()) return;
  FILL fill;
  vClear(&fill);
  eLastPass = eLayerToken;
  s_bListUpdateRequired = false;
  switch (eLayerToken) {
    case GRP_WEATHER:
      vAppend(&fill, s_pChartWeatherGroups);
      break;
    case GRP_UNDERWATER:
      vAppend(&fill, s_pChartUnderwaterGroups);
      break;
    case GRP_NAVIGATION:
      vAppend(&fill, s_pChartNavigationGroups);
      break;
    case GRP_CUSTOM: {
      const U32 u32Layers = u32Mask(0xFFFFFFFFu);
      for (const JOI_GROUP_INFO& row : s_sJoiLayerGroups) {
        const BOOLEAN bOn = bRowOn(u32Layers, row);
        vSwitchLibraryRow(row, bOn);
        if (bOn) vAppend(&fill, row.pu8JoiGroups);
      }
      break;
    }
    default:
      vAppend(&fill, s_pChartBasicGroups);
      break;
  }
}

void T_CHART_LAYERS_vSetupChartDeclutterLayer() {
  FILL fill;
  vClear(&fill);
  vAppend(&fill, s_pChartDeclutterGroups);
  // The detail-level lists are overwritten: the next request builds again.
  eLastPass = GRP_NOT_INITIALIZED;
}

const U8** T_CHART_LAYERS_pu8GetGroupListPointer() { return s_pu8GroupListList; }
const U8** T_CHART_LAYERS_pu8GetLayerListPointer() { return s_pu8LayerListList; }

U32 T_CHART_LAYERS_u32SetupForRender(BOOLEAN bChartView, BOOLEAN bDeclutter) {
  if (!bChartView) {
    T_CHART_LAYERS_vSetupLayers(GRP_WEATHER);
    return 3;
  }
  if (bDeclutter) {
    T_CHART_LAYERS_vSetupChartDeclutterLayer();
    return 3;
  }
  U32 u32Level = 0;
  if (!H_KEY_bRead(KEY_SCDL, &u32Level) || u32Level == 3) return 2;
  switch (u32Level) {
    case 2:
      T_CHART_LAYERS_vSetupLayers(GRP_UNDERWATER);
      break;
    case 1:
      T_CHART_LAYERS_vSetupLayers(GRP_NAVIGATION);
      break;
    case 4:
      T_CHART_LAYERS_vSetupLayers(T_CHART_LAYER_bIsCustomNeeded() ? GRP_CUSTOM : GRP_BASIC);
      break;
    default:
      T_CHART_LAYERS_vSetupLayers(GRP_BASIC);
      break;
  }
  return 3;
}

void T_CHART_LAYER_vProcessLayerChange(FOURCHARID fcid, BOOLEAN bNewState) {
  U32 u32Layers = u32Mask(T_CHART_LAYER_DEFAULT_MASK);
  for (const JOI_GROUP_INFO& row : s_sJoiLayerGroups) {
    if (row.fcidFeatureControl.id != fcid) continue;
    const U32 u32Bit = 1u << row.u8JoiGroupNumber;
    u32Layers = bNewState ? (u32Layers | u32Bit) : (u32Layers & ~u32Bit);
    vSwitchLibraryRow(row, bNewState);
    s_bListUpdateRequired = true;
    H_KEY_vSetAt(KEY_SLAY, u32Layers, P_NORMAL);
    return;
  }
}

void T_CHART_LAYER_vSetupDatabaseItems(BOOLEAN bForce) {
  U32 u32Layers = 0;
  if (bForce || !H_KEY_bRead(KEY_SLAY, &u32Layers)) {
    s_bListUpdateRequired = true;
    u32Layers = T_CHART_LAYER_DEFAULT_MASK;
    H_KEY_vSetAt(KEY_SLAY, u32Layers, P_NORMAL);
  }
  for (const JOI_GROUP_INFO& row : s_sJoiLayerGroups) {
    const BOOLEAN bOn = bRowOn(u32Layers, row);
    vSwitchLibraryRow(row, bOn);
    H_KEY_vSetAt(row.fcidFeatureControl, bOn, P_NORMAL);
  }
}

void T_CHART_LAYER_vRegisterForDatabaseItems(MBOX mailBox) {
  for (const JOI_GROUP_INFO& row : s_sJoiLayerGroups)
    (void)H_DATABASE_bRegisterForDataWithConditions(row.fcidFeatureControl, mailBox, TRUE, FALSE, FALSE);
}

BOOLEAN T_CHART_LAYER_bIsCustomNeeded() {
  U32 u32Selection = 0;
  if (!H_DATABASE_bFetchU32(KEY_SCSL, &u32Selection)) return TRUE;
  switch (u32Selection) {
    case SCSL_AUTOMATIC:
      if (bChartCard(0) && bLakeCard(0)) return FALSE;
      if (bChartCard(1)) return bLakeCard(1) ? FALSE : TRUE;
      return TRUE;
    case SCSL_FIRST_CARD_A:
    case SCSL_FIRST_CARD_B:
      return bSlotNeedsCustom(0) ? TRUE : FALSE;
    case SCSL_SECOND_CARD_A:
    case SCSL_SECOND_CARD_B:
      return bSlotNeedsCustom(1) ? TRUE : FALSE;
    default:
      return TRUE;
  }
}

void T_CHART_LAYER_vSetupCustomChartLayerMenu(BOOLEAN bAddMenu) {
  std::lock_guard<std::mutex> guard(s_MenuLock);
  if (bAddMenu) {
    if (s_bCustomMenuRegistered) return;
    s_bCustomMenuRegistered = true;
    (void)U_MENU_bRegisterMainSubMenu(&Custom_Chart_Layers, &NAV_TEXT::Chart_Tab, MENU_CUSTOM_DETAIL_SETUP,
                                      s_apCustomMenu, s_apCustomMenu, nullptr, 1, M_BASIC);
    const U32 u32Layers = u32Mask(0xFFFFFFFFu);
    for (U32 u32Row = 0; u32Row < T_CHART_LAYER_MENU_ROWS; ++u32Row) {
      const JOI_GROUP_INFO& row = s_sJoiLayerGroups[u32Row];
      const BOOLEAN bOn = bRowOn(u32Layers, row);
      vSwitchLibraryRow(row, bOn);
      (void)U_MENU_bRegisterSubMenuSelectorMenu(
          &s_aRowTitles[u32Row], &Custom_Chart_Layers, nullptr,
          static_cast<MENU_PRIORITY>(T_CHART_LAYER_FIRST_ITEM_PRIORITY + static_cast<S32>(u32Row)),
          row.fcidFeatureControl, 2, NAV_TEXT::apOffOn, NAV_TEXT::au32OffOn, M_BASIC);
    }
    return;
  }
  if (!s_bCustomMenuRegistered) return;
  s_bCustomMenuRegistered = false;
  for (U32 u32Row = 0; u32Row < T_CHART_LAYER_MENU_ROWS; ++u32Row)
    (void)U_MENU_bUnregisterSubMenuItem(&Custom_Chart_Layers, &s_aRowTitles[u32Row]);
  (void)U_MENU_bUnregisterMainMenuItem(&Custom_Chart_Layers, &NAV_TEXT::Chart_Tab);
}
