// Transducer table and its queries: one constant row per transducer id (0 to
// 18) with its beams, the sonar sources it feeds, its frequency text and its
// name. The ping, processing, history and network code ask here which beams a
// transducer has for a source, which sources it feeds and whether the
// selected one is an imaging transducer. Plain functions without locks: the
// table is constant and the two module values are single words written by the
// history task and read by any task.
#pragma once

#include <atomic>

#include "generated/g_language.h"
#include "runtime/h_database.h"
#include "sonar/s_sonar_types.h"
#include "ui/u_menu.h"
#include "generated/phrases/g_phrases_s_transducer.h"

constexpr U8 NUMBER_OF_TRANSDUCERS = 19;  // ids 0 (none) to 18
// The rotating unit's id, which a local rotating source always names.
constexpr U8 TRANSDUCER_ID_ROTATING = 16;

// Beam bits of a transducer's beam mask.
constexpr U32 BEAM_BIT_200KHZ = 0x1;
constexpr U32 BEAM_BIT_83KHZ = 0x2;
constexpr U32 BEAM_BIT_50KHZ = 0x4;
constexpr U32 BEAM_BIT_455KHZ_DOWN = 0x8;
constexpr U32 BEAM_BIT_455KHZ_QUAD_SIDE = 0x100;
constexpr U32 BEAM_BIT_455KHZ_WIDE_SIDE = 0x200;
constexpr U32 BEAM_BIT_455KHZ_SIDE_SCAN = 0x400;
constexpr U32 BEAM_BIT_800KHZ_SIDE_SCAN = 0x800;
constexpr U32 BEAM_BIT_262KHZ_SIDE_SCAN = 0x1000;
constexpr U32 BEAM_BIT_3D_UNIT = 0x10000;
constexpr U32 BEAM_BIT_800KHZ_DOWN_IMAGING = 0x100000;
constexpr U32 BEAM_BIT_455KHZ_DOWN_IMAGING = 0x200000;
constexpr U32 BEAM_BIT_ROTATING = 0x1000000;

// Groups of beam bits.
constexpr U32 BEAMS_2D = 0xF;
constexpr U32 BEAMS_DOWN_IMAGING = 0x300000;
constexpr U32 BEAMS_SIDE_SCAN = 0x1C00;
constexpr U32 BEAMS_ROTATING = 0x1000000;
constexpr U32 BEAMS_455KHZ = 0x200700;
constexpr U32 BEAMS_800KHZ = 0x100800;
// The beams this model of display unit can show.
constexpr U32 BEAMS_SUPPORTED_BY_MODEL = 0x30010F;

// Class bits of a transducer: the kinds of transducer that views, pinging and
// processing treat apart.
constexpr U8 TRANSDUCER_CLASS_DOWN_LOOKING = 0x1;  // down-looking imaging element
constexpr U8 TRANSDUCER_CLASS_SIDE_LOOKING = 0x2;  // side-looking imaging elements
constexpr U8 TRANSDUCER_CLASS_ROTATING = 0x4;      // the rotating imaging unit
constexpr U8 TRANSDUCER_CLASS_FOUR_BEAM = 0x8;     // one side pair feeds both imaging sources

typedef struct tag_TRANSDUCER_SPECIFICS {
  U8 u8TransducerID;  // equal to the row's index
  const char* pFrequencies;
  const PHRASE* pString;  // display name
  U32 u32BeamsSupported;
  U32 u32SonarSources;  // bit 1 << NET_SOURCE_TYPE
  U8 u8Classes;         // TRANSDUCER_CLASS_ bits
} TRANSDUCER_SPECIFICS;

// Position of the digital depth source selector in the menu order.
constexpr MENU_PRIORITY MENU_DIGITAL_DEPTH_SOURCE = static_cast<MENU_PRIORITY>(410);

// The transducers whose views are enabled (index 0 2D, 1 imaging; 0 none),
// written by the transducer enabling and read by any task.
extern std::atomic<U8> s_u8CurrentSelectedTransducer[2];

[[nodiscard]] float S_TRANSDUCER_fMaximumDepthRangeMetres();
// Set by the lower-range menus of the 2D transducer: their deepest range when
// enabled, 100 m when removed.
void S_TRANSDUCER_vSetMaximumDepthRangeMetres(float fMetres);
// Index 0: the transducer whose 2D views are enabled; 1: the imaging one; 0
// none. Any other index answers 0.
[[nodiscard]] U8 S_TRANSDUCER_u8CurrentTransducer(U8 u8Index);

// Ids above 18 are taken as id 0 (no beams, no sources).
[[nodiscard]] U32 S_TRANSDUCER_u32GetBeamsForTransducerAndSource(U8 u8Transducer, U16 u16SourceType);
[[nodiscard]] U32 S_TRANSDUCER_u32GetBeamsForTransducer(U8 u8Transducer);
[[nodiscard]] U32 S_TRANSDUCER_u32GetBeamsSupportedByModel();
[[nodiscard]] U32 S_TRANSDUCER_u32GetBeamsToDisplay(U8 u8Transducer);
[[nodiscard]] const PHRASE* S_TRANSDUCER_pasGetTransducerName(U8 u8Transducer);
[[nodiscard]] U32 S_TRANSDUCER_u32GetSonarSources(U8 u8Transducer);
// The frequency text for a network source, such as "200/83" or "455/800"; a
// constant text, valid for the life of the process.
[[nodiscard]] const char* S_TRANSDUCER_pbyteGetFrequencyString(U8 u8Transducer, U8 u8SonarSource);

// The source's bit of a source mask; sources other than 0 to 3 leave the mask
// as it is.
[[nodiscard]] U32 S_TRANSDUCER_u32GetElementBit(U32 u32SonarElementSelection, NET_SOURCE_TYPE eNetSourceType);
void S_TRANSDUCER_vSetElementBit(U32* pu32SonarElementSelection, NET_SOURCE_TYPE eNetSourceType);
void S_TRANSDUCER_vUnsetElementBit(U32* pu32SonarElementSelection, NET_SOURCE_TYPE eNetSourceType);

// The lowest id from 1 whose beam mask equals the capability; 0 when none.
[[nodiscard]] U8 S_TRANSDUCER_u8GetTransducerByCapability(U32 u32Capability);

// The class of a transducer id; ids above 18 belong to no class.
// Down-looking imaging (15, 17, 18).
[[nodiscard]] BOOLEAN S_TRANSDUCER_bIsDownLooking(U32 u32Transducer);
// Side-looking imaging (5, 9, 10 and the rotating unit 16).
[[nodiscard]] BOOLEAN S_TRANSDUCER_bIsSideLooking(U32 u32Transducer);
// Either of the two: a transducer with an imaging element of its own.
[[nodiscard]] BOOLEAN S_TRANSDUCER_bIsImaging(U32 u32Transducer);
// The rotating imaging unit (16).
[[nodiscard]] BOOLEAN S_TRANSDUCER_bIsRotating(U32 u32Transducer);
// The four-beam transducer (2), whose one side pair feeds both imaging sources.
[[nodiscard]] BOOLEAN S_TRANSDUCER_bIsFourBeam(U32 u32Transducer);

// Questions about the selected transducer (SSTS).
[[nodiscard]] BOOLEAN S_TRANSDUCER_bIsPlumbscope();
[[nodiscard]] BOOLEAN S_TRANSDUCER_bIsFlankscope();
// TRUE unless the user selected a transducer other than the default (SSTD,
// 15 when unset).
[[nodiscard]] BOOLEAN S_TRANSDUCER_bIsDefaultTransducer();
// CSFL in hertz; 83 kHz until CSFL is first written.
[[nodiscard]] U32 S_TRANSDUCER_u32LFBeamFrequencyHertz();
[[nodiscard]] BOOLEAN S_TRANSDUCER_bIsSupportedTransducer(U8 u8TransducerID);

// With 0, offers the "Digital Depth Source" selector (SDDS) in the Sonar tab.
void S_TRANSDUCER_vCrossCheckDigitalDepthSource(U32 DIPingsSource);
// Registers (TRUE) or removes (FALSE) that selector.
void vDigitalDepthSelectMenu(const BOOLEAN bEnable);

// Tests: the current transducers and the maximum depth range back to their
// start.
void S_TRANSDUCER_vTestReset();
