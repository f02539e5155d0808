// Transducer table and queries. The two module values are atomics so that the
// ping and processing tasks may read them while the history task writes them;
// a reader may see the previous value, which is harmless.
#include "s_transducer.h"

#include <atomic>
#include <initializer_list>

#include "generated/keys/g_keys_sonar.h"
#include "generated/keys/g_keys_sonar_view.h"
#include "generated/phrases/g_phrases_s_transducer.h"
#include "generated/phrases/g_phrases_s_transducer_phrases.h"

std::atomic<U8> s_u8CurrentSelectedTransducer[2] = {0, 0};

namespace {

constexpr U32 DEFAULT_TRANSDUCER = 15;
constexpr U32 DEFAULT_LF_KHZ = 83;

using namespace S_TRANSDUCER_PHRASES;

constexpr TRANSDUCER_SPECIFICS s_sTransducerSpecifics[NUMBER_OF_TRANSDUCERS] = {
    {0, "", &PHRASE_TRANSDUCER_UNKNOWN, 0x0, 0x0, 0},
    {1, "200/83", &PHRASE_DualBeam83, 0x3, 0x1, 0},
    {2, "200/83 455", &PHRASE_QuadBeam, 0x103, 0x7, TRANSDUCER_CLASS_FOUR_BEAM},
    {3, "200/83 455", &PHRASE_WideSide, 0x203, 0x5, 0},
    {4, "200/50", &PHRASE_DualBeam50, 0x5, 0x1, 0},
    {5, "200/50 262/455", &PHRASE_SideScan262, 0x1405, 0x5, TRANSDUCER_CLASS_SIDE_LOOKING},
    {6, "83 455", &PHRASE_Sonar3D, 0x10002, 0x0, 0},
    {7, "200", &PHRASE_SingleBeam, 0x1, 0x1, 0},
    {8, "200/50", &PHRASE_DualBeam50Deep, 0x5, 0x1, 0},
    {9, "200/83 455", &PHRASE_SideScanCompact, 0x403, 0x5, TRANSDUCER_CLASS_SIDE_LOOKING},
    {10, "200/83 455/800", &PHRASE_SideScanHD, 0xC03, 0x5, TRANSDUCER_CLASS_SIDE_LOOKING},
    {11, "200/83", &PHRASE_DualBeam83Series2, 0x3, 0x1, 0},
    {12, "200/83", &PHRASE_TRANSDUCER_UNKNOWN, 0x3, 0x1, 0},
    {13, "200/83", &PHRASE_TRANSDUCER_UNKNOWN, 0x3, 0x1, 0},
    {14, "200/50", &PHRASE_TRANSDUCER_UNKNOWN, 0x5, 0x1, 0},
    {15, "455/200 800/455", &PHRASE_DownImaging455, 0x300009, 0x3, TRANSDUCER_CLASS_DOWN_LOOKING},
    {16, "455", &PHRASE_RotatingImaging, 0x1000400, 0xC, TRANSDUCER_CLASS_SIDE_LOOKING | TRANSDUCER_CLASS_ROTATING},
    {17, "83/200 800/455", &PHRASE_DownImaging83, 0x300003, 0x3, TRANSDUCER_CLASS_DOWN_LOOKING},
    {18, "50/200 800/455", &PHRASE_DownImaging50, 0x300005, 0x3, TRANSDUCER_CLASS_DOWN_LOOKING},
};

constexpr bool bRowsInOrder() {
  for (U8 i = 0; i < NUMBER_OF_TRANSDUCERS; ++i)
    if (s_sTransducerSpecifics[i].u8TransducerID != i) return false;
  return true;
}
static_assert(bRowsInOrder());
static_assert(s_sTransducerSpecifics[TRANSDUCER_ID_ROTATING].u8Classes & TRANSDUCER_CLASS_ROTATING);

constexpr U8 s_au8SupportedTransducers[] = {0, 1, 2, 4, 15, 17, 18};

constexpr U32 u32ModelBeams() {
  U32 u32 = 0;
  for (U8 u8Id : s_au8SupportedTransducers) u32 |= s_sTransducerSpecifics[u8Id].u32BeamsSupported;
  return u32;
}
static_assert(u32ModelBeams() == BEAMS_SUPPORTED_BY_MODEL);

std::atomic<float> s_fMaximumDepthRangeMetres{200.0f};

constexpr MENU_NAME s_apDepthSources[] = {&PHRASE_Auto, &PHRASE_2D_Element};
constexpr U32 s_au32DepthSources[] = {0, 1};

// Out-of-range ids read as row 0, which has no beams and feeds no source.
const TRANSDUCER_SPECIFICS& sRow(U8 u8Transducer) {
  return s_sTransducerSpecifics[u8Transducer < NUMBER_OF_TRANSDUCERS ? u8Transducer : 0];
}

BOOLEAN bHasClass(U32 u32Transducer, U8 u8Class) {
  return u32Transducer < NUMBER_OF_TRANSDUCERS && (s_sTransducerSpecifics[u32Transducer].u8Classes & u8Class) != 0
             ? TRUE
             : FALSE;
}

// FALSE when no transducer was ever selected.
BOOLEAN bSelectedHasClass(U8 u8Class) {
  U32 u32Selected = 0;
  if (!H_DATABASE_bFetchU32(KEY_SSTS, &u32Selected)) return FALSE;
  return bHasClass(u32Selected, u8Class);
}

// Frequency texts of the 2D source: "<200 or empty>/<83, 50, 455 or empty>".
constexpr const char* s_apc2DTexts[2][4] = {{"/", "/83", "/50", "/455"}, {"200/", "200/83", "200/50", "200/455"}};
// Imaging sources: "<455 or empty>/<800 or empty>".
constexpr const char* s_apcImagingTexts[2][2] = {{"/", "/800"}, {"455", "455/800"}};

}  // namespace

float S_TRANSDUCER_fMaximumDepthRangeMetres() { return s_fMaximumDepthRangeMetres.load(std::memory_order_relaxed); }

void S_TRANSDUCER_vSetMaximumDepthRangeMetres(float fMetres) {
  s_fMaximumDepthRangeMetres.store(fMetres, std::memory_order_relaxed);
}

U8 S_TRANSDUCER_u8CurrentTransducer(U8 u8Index) {
  return u8Index < 2 ? s_u8CurrentSelectedTransducer[u8Index].load(std::memory_order_relaxed) : 0;
}

U32 S_TRANSDUCER_u32GetBeamsForTransducerAndSource(U8 u8Transducer, U16 u16SourceType) {
  const U32 u32Beams = sRow(u8Transducer).u32BeamsSupported;
  switch (u16SourceType) {
    case SONAR_SOURCE_2D:
      return u32Beams & BEAMS_2D;
    case SONAR_SOURCE_PK:
      // The four-beam transducer feeds both imaging sources from its side pair.
      return u32Beams & (S_TRANSDUCER_bIsFourBeam(u8Transducer) ? BEAM_BIT_455KHZ_QUAD_SIDE : BEAMS_DOWN_IMAGING);
    case SONAR_SOURCE_FK:
      return u32Beams & (S_TRANSDUCER_bIsFourBeam(u8Transducer) ? BEAM_BIT_455KHZ_QUAD_SIDE : BEAMS_SIDE_SCAN);
    case SONAR_SOURCE_ORB:
      return u32Beams & BEAMS_ROTATING;
    default:
      return u32Beams;
  }
}

U32 S_TRANSDUCER_u32GetBeamsForTransducer(U8 u8Transducer) { return sRow(u8Transducer).u32BeamsSupported; }

U32 S_TRANSDUCER_u32GetBeamsSupportedByModel() { return BEAMS_SUPPORTED_BY_MODEL; }

U32 S_TRANSDUCER_u32GetBeamsToDisplay(U8 u8Transducer) {
  return sRow(u8Transducer).u32BeamsSupported & BEAMS_SUPPORTED_BY_MODEL;
}

const PHRASE* S_TRANSDUCER_pasGetTransducerName(U8 u8Transducer) { return sRow(u8Transducer).pString; }

U32 S_TRANSDUCER_u32GetSonarSources(U8 u8Transducer) { return sRow(u8Transducer).u32SonarSources; }

const char* S_TRANSDUCER_pbyteGetFrequencyString(U8 u8Transducer, U8 u8SonarSource) {
  if (u8SonarSource == SONAR_SOURCE_ORB) return "455";
  if (u8SonarSource > SONAR_SOURCE_ORB) return "NONE";
  const U32 b = S_TRANSDUCER_u32GetBeamsForTransducerAndSource(u8Transducer, u8SonarSource) & BEAMS_SUPPORTED_BY_MODEL;
  if (u8SonarSource == SONAR_SOURCE_2D) {
    if ((b & BEAM_BIT_455KHZ_DOWN) == 0 && (b & 0x7) == BEAM_BIT_200KHZ) return "200";
    // Each later beam bit replaces the name of the one before: 83, 50, 455 kHz.
    U32 u32Second = 0;
    if (b & BEAM_BIT_83KHZ) u32Second = 1;
    if (b & BEAM_BIT_50KHZ) u32Second = 2;
    if (b & BEAM_BIT_455KHZ_DOWN) u32Second = 3;
    return s_apc2DTexts[(b & BEAM_BIT_200KHZ) ? 1 : 0][u32Second];
  }
  return s_apcImagingTexts[(b & BEAMS_455KHZ) ? 1 : 0][(b & BEAMS_800KHZ) ? 1 : 0];
}

U32 S_TRANSDUCER_u32GetElementBit(U32 u32SonarElementSelection, NET_SOURCE_TYPE eNetSourceType) {
  if (eNetSourceType > SONAR_SOURCE_ORB) return u32SonarElementSelection;
  return u32SonarElementSelection & (1u << eNetSourceType);
}

void S_TRANSDUCER_vSetElementBit(U32* pu32SonarElementSelection, NET_SOURCE_TYPE eNetSourceType) {
  if (eNetSourceType <= SONAR_SOURCE_ORB) *pu32SonarElementSelection |= 1u << eNetSourceType;
}

void S_TRANSDUCER_vUnsetElementBit(U32* pu32SonarElementSelection, NET_SOURCE_TYPE eNetSourceType) {
  if (eNetSourceType <= SONAR_SOURCE_ORB) *pu32SonarElementSelection &= ~(1u << eNetSourceType);
}

U8 S_TRANSDUCER_u8GetTransducerByCapability(U32 u32Capability) {
  for (U8 u8Id = 1; u8Id < NUMBER_OF_TRANSDUCERS; ++u8Id)
    if (s_sTransducerSpecifics[u8Id].u32BeamsSupported == u32Capability) return u8Id;
  return 0;
}

BOOLEAN S_TRANSDUCER_bIsDownLooking(U32 u32Transducer) {
  return bHasClass(u32Transducer, TRANSDUCER_CLASS_DOWN_LOOKING);
}

BOOLEAN S_TRANSDUCER_bIsSideLooking(U32 u32Transducer) {
  return bHasClass(u32Transducer, TRANSDUCER_CLASS_SIDE_LOOKING);
}

BOOLEAN S_TRANSDUCER_bIsImaging(U32 u32Transducer) {
  return bHasClass(u32Transducer, TRANSDUCER_CLASS_DOWN_LOOKING | TRANSDUCER_CLASS_SIDE_LOOKING);
}

BOOLEAN S_TRANSDUCER_bIsRotating(U32 u32Transducer) { return bHasClass(u32Transducer, TRANSDUCER_CLASS_ROTATING); }

BOOLEAN S_TRANSDUCER_bIsFourBeam(U32 u32Transducer) { return bHasClass(u32Transducer, TRANSDUCER_CLASS_FOUR_BEAM); }

BOOLEAN S_TRANSDUCER_bIsPlumbscope() { return bSelectedHasClass(TRANSDUCER_CLASS_DOWN_LOOKING); }

BOOLEAN S_TRANSDUCER_bIsFlankscope() { return bSelectedHasClass(TRANSDUCER_CLASS_SIDE_LOOKING); }

BOOLEAN S_TRANSDUCER_bIsDefaultTransducer() {
  U32 u32Selected = 0;
  if (!H_DATABASE_bFetchU32(KEY_SSTS, &u32Selected)) return TRUE;
  U32 u32Default = DEFAULT_TRANSDUCER;
  if (!H_DATABASE_bFetchU32(KEY_SSTD, &u32Default)) u32Default = DEFAULT_TRANSDUCER;
  return u32Selected == u32Default ? TRUE : FALSE;
}

U32 S_TRANSDUCER_u32LFBeamFrequencyHertz() {
  U32 u32kHz = DEFAULT_LF_KHZ;
  (void)H_DATABASE_bFetchU32(KEY_CSFL, &u32kHz);
  return u32kHz * 1000;
}

BOOLEAN S_TRANSDUCER_bIsSupportedTransducer(U8 u8TransducerID) {
  for (U8 u8Id : s_au8SupportedTransducers)
    if (u8Id == u8TransducerID) return TRUE;
  return FALSE;
}

void S_TRANSDUCER_vCrossCheckDigitalDepthSource(U32 DIPingsSource) {
  if (DIPingsSource != 0) return;
  vDigitalDepthSelectMenu(TRUE);
}

void vDigitalDepthSelectMenu(const BOOLEAN bEnable) {
  if (bEnable) {
    (void)U_MENU_bRegisterMainSelectorMenu(&PHRASE_Digital_Depth_Source, &PHRASE_SONAR_TAB, MENU_DIGITAL_DEPTH_SOURCE,
                                           KEY_SDDS, 2, s_apDepthSources, s_au32DepthSources, M_ADVANCED);
  } else {
    (void)U_MENU_bUnregisterMainMenuItem(&PHRASE_Digital_Depth_Source, &PHRASE_SONAR_TAB);
  }
}

void S_TRANSDUCER_vTestReset() {
  s_u8CurrentSelectedTransducer[0].store(0);
  s_u8CurrentSelectedTransducer[1].store(0);
  s_fMaximumDepthRangeMetres.store(200.0f);
}
