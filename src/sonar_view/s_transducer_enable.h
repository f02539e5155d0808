// Transducer enabling: which sonar views and menu items exist follows the
// transducers in use (YST1 for the 2D sonar, YST2 and YST3 for the imaging
// sources) and the sonar sources in use. Three constant event tables list, per
// transducer id, the members that register or remove one view or one group of
// menu items; the walks below run them. The history task walks them in one
// order: disable everything (S_TRANSDUCER_vEnable), then enable the 2D rows,
// the imaging rows and the composite rows. All of it runs in the history task
// but S_TRANSDUCER_vRemoteDepthSensorFound (link-box code) and
// vMenuSideScanFrequency (also the ping task); the walks only send
// registrations and write settings, so no lock is taken.
#pragma once

#include <bitset>

#include "runtime/l_types.h"

// A member of the tables: TRUE registers, FALSE removes.
typedef void (*PVFUNC)(const BOOLEAN bEnable);

// Every transducer (a row of the down-looking or composite table).
constexpr U8 ANY_TRANSDUCER = 255;

typedef struct tag_TRANSDUCER_EVENT {
  U8 u8TransducerId;
  PVFUNC pvfEnableDisable;
} TRANSDUCER_EVENT;

typedef struct tag_SONAR_SOURCE_EVENT {
  U8 u8TransducerId;
  U32 u32SonarSources;  // the sources the row needs; all ones in rows for every transducer
  PVFUNC pvfEnableDisable;
} SONAR_SOURCE_EVENT;

// FALSE removes the "Sonar" tab and forgets both current transducers; TRUE
// sets the tab and its fixed items up when no transducer is current. Either
// way every row of the three tables is then called with FALSE.
void S_TRANSDUCER_vEnable(BOOLEAN bTransducerConnected);
// Enables the down-looking rows of the transducer and of every transducer;
// records it as the current 2D transducer (0: nothing enabled).
void S_TRANSDUCER_v2DEnable(const U8 u8RequestedTransducer);
// Enables the imaging rows of the transducer; records it as the current
// imaging transducer.
void S_TRANSDUCER_vImagingEnable(const U8 u8RequestedTransducer);
// Enables the composite rows for every transducer and those of this one
// whose sources are all in the mask; with the rotating unit it may remove
// rows that need a source the unit cannot have.
void S_TRANSDUCER_vCompositeEnable(const U8 u8RequestedTransducer, const U32 u32RequestedTransducerElement);
// The rotating unit's own walks: nothing here.
void S_TRANSDUCER_vOrbImagingEnable(const U8 u8RequestedTransducer);
void S_TRANSDUCER_vCompositeOrbEnable(const U8 u8RequestedTransducer, const U32 u32RequestedTransducerElement);
// A depth sensor behind the link box came online (TRUE) or went away: its
// alarm item in the "Alarms" tab and its readout (BDER).
void S_TRANSDUCER_vRemoteDepthSensorFound(BOOLEAN bOnOffLine);
// The "Jigging Mode" item on the 2D views while a side-looking picture comes
// from transducer 2, 9 or 10; registered at most once between removals.
void vMenuJigging(U32 u32Transducer2D, U32 u32TransducerFK);
// The imaging-frequency selector that suits the transducer, or its removal.
void vMenuSideScanFrequency(U32 u32TransducerAdv);

// The rows a walk enables for the 2D transducer, up to two imaging
// transducers (0 none) and the composite transducer and sources, one bit per
// row: the down-looking table, then the imaging and the composite tables.
constexpr U32 TRANSDUCER_TABLE_ROWS = 98 + 45 + 18;
using TRANSDUCER_ROWS = std::bitset<TRANSDUCER_TABLE_ROWS>;
[[nodiscard]] TRANSDUCER_ROWS S_TRANSDUCER_sRowsOfWalk(U8 u8TwoD, U8 u8ImagingA, U8 u8ImagingB, U8 u8Composite,
                                                       U32 u32Sources);

// Tests: the module back to its start (no jigging item, no selector list).
void S_TRANSDUCER_vEnableTestReset();
