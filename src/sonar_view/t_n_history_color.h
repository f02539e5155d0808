// Sonar colour tables of the history task: the 2D palette chosen by SSPL and
// the imaging palette chosen by SDSC, each copied into its fixed section of the
// system colour table (entries 0 to 31 and 200 to 231), and the history
// background and frequency-indicator colours of the interface palette SPAL.
// The grayscale tables draw their colours from these sections when they are
// rebuilt. Runs in the history task (and the view task for the zoom window);
// the colour table is written without a lock, so one frame may mix old and new
// colours.
#pragma once

#include "runtime/color.h"
#include "runtime/l_types.h"

// The interface palette of setting SPAL.
enum COLOR_PALETTE_ID : U32 {
  PALETTE1 = 1,
  DEFAULT_PALETTE = PALETTE1,
  PALETTE2 = 2,
  PALETTE3 = 3,
  PALETTE4 = 4,
};

constexpr U32 SONAR_PALETTE_COLOURS = 32;
constexpr U32 SONAR_2D_SECTION = 0;         // entries 0 to 31
constexpr U32 SONAR_IMAGING_SECTION = 200;  // entries 200 to 231

// The colour of history pixels without data; colour-table entry 0.
extern COLOR BackGroundColor;

// The colour the sonar views print the beam frequency in.
[[nodiscard]] COLOR T_N_HISTORY_colGetFrequencyIndicator();

// Loads the 2D palette of SSPL (2 to 7; any other value the red-to-purple one)
// and sets the background and indicator colours for ePalette.
void T_N_HISTORY_vSet2DColorTable(COLOR_PALETTE_ID ePalette);
// Loads imaging palette 1 to 8; any other number leaves the section as it is.
void T_N_HISTORY_vSetSonarColorTable(U32 u32Color);
// As T_N_HISTORY_vSet2DColorTable with the alternative palette list (SSPL 1
// to 7); an SSPL outside it is logged and loads palette 1.
void T_N_HISTORY_vSetColorTable(COLOR_PALETTE_ID ePalette);
