// Sonar colour tables: the palettes each setting value loads into its section
// of the colour table, and the background and indicator colours of the
// interface palettes.
#include <gtest/gtest.h>

#include "generated/keys/g_keys_sonar_view.h"
#include "runtime/h_database.h"
#include "runtime/h_memory.h"
#include "sonar_view/t_n_history_color.h"
#include "test_settings.h"

namespace {

class SonarColours : public ::testing::Test {
 protected:
  void SetUp() override {
    H_MEMORY_vInit();
    H_DATABASE_vInit();
    COLOR_vResetColorTable();
  }
  void TearDown() override {
    COLOR_vResetColorTable();
    H_DATABASE_vInit();
  }
  static std::array<COLOR, 3> Probe(U32 u32Section) {
    return {gCOLOR_pcolColorTable[u32Section + 1], gCOLOR_pcolColorTable[u32Section + 16],
            gCOLOR_pcolColorTable[u32Section + 31]};
  }
};

// Entries 1, 16 and 31 of each palette.
constexpr std::array<COLOR, 3> RED_TO_PURPLE = {0, 61440, 65504};
constexpr std::array<COLOR, 3> YELLOW_TO_NAVY = {4099, 1280, 65504};
constexpr std::array<COLOR, 3> RED_TO_NAVY = {9, 32736, 36864};
constexpr std::array<COLOR, 3> PALETTE_4 = {2047, 38720, 43008};
constexpr std::array<COLOR, 3> GRAY = {63390, 31695, 0};
constexpr std::array<COLOR, 3> GRAY_INV = {0, 31695, 63390};
constexpr std::array<COLOR, 3> GREEN = {64, 1024, 1984};
constexpr std::array<COLOR, 3> PALETTE_1 = {2047, 38720, 59392};
constexpr std::array<COLOR, 3> PALETTE_3 = {1855, 44782, 39205};

}  // namespace

TEST_F(SonarColours, TwoDimensionalPalettes) {
  const struct {
    U32 u32Setting;
    std::array<COLOR, 3> want;
  } aCases[] = {{0, RED_TO_PURPLE}, {1, RED_TO_PURPLE}, {2, YELLOW_TO_NAVY}, {3, RED_TO_NAVY},   {4, PALETTE_4},
                {5, GRAY},          {6, GRAY_INV},      {7, GREEN},          {8, RED_TO_PURPLE}, {9, RED_TO_PURPLE}};
  for (const auto& c : aCases) {
    test_settings::Set(KEY_SSPL, c.u32Setting);
    T_N_HISTORY_vSet2DColorTable(PALETTE1);
    EXPECT_EQ(Probe(0), c.want) << c.u32Setting;
    EXPECT_EQ(gCOLOR_pcolColorTable[0], 0xFFFF);
  }
  // Unset, the red-to-purple palette too.
  H_DATABASE_vInit();
  T_N_HISTORY_vSet2DColorTable(PALETTE1);
  EXPECT_EQ(Probe(0), RED_TO_PURPLE);
}

TEST_F(SonarColours, BackgroundAndIndicatorByInterfacePalette) {
  const struct {
    COLOR_PALETTE_ID ePalette;
    COLOR colBackground, colIndicator;
  } aCases[] = {{PALETTE1, 0xFFFF, 0x424A},
                {PALETTE2, 0x2815, 0x8C94},
                {PALETTE3, 0x0000, 0x8C94},
                {PALETTE4, 0xFFFF, 0x424A},
                {static_cast<COLOR_PALETTE_ID>(9), 0xFFFF, 0x424A}};
  test_settings::Set(KEY_SSPL, 7);  // a palette whose first colour is not white
  for (const auto& c : aCases) {
    T_N_HISTORY_vSet2DColorTable(c.ePalette);
    EXPECT_EQ(BackGroundColor, c.colBackground) << c.ePalette;
    EXPECT_EQ(gCOLOR_pcolColorTable[0], c.colBackground) << c.ePalette;
    EXPECT_EQ(T_N_HISTORY_colGetFrequencyIndicator(), c.colIndicator) << c.ePalette;
    EXPECT_EQ(Probe(0), GREEN);
  }
}

TEST_F(SonarColours, ImagingPalettes) {
  const struct {
    U32 u32;
    std::array<COLOR, 3> want;
  } aCases[] = {{1, GRAY},
                {2, {2113, 33808, 65503}},
                {3, {65532, 1920, 0}},
                {4, {63386, 33568, 0}},
                {5, {63391, 31702, 8}},
                {6, {65525, 56544, 4128}},
                {7, {65525, 64736, 0}},
                {8, {63488, 2016, 0}}};
  for (const auto& c : aCases) {
    T_N_HISTORY_vSetSonarColorTable(c.u32);
    EXPECT_EQ(Probe(200), c.want) << c.u32;
  }
  // Any other number leaves the section as it is.
  for (const U32 u32 : {0u, 9u, 0xFFFFFFFFu}) {
    T_N_HISTORY_vSetSonarColorTable(u32);
    EXPECT_EQ(Probe(200), (std::array<COLOR, 3>{63488, 2016, 0})) << u32;
  }
  EXPECT_EQ(gCOLOR_pcolColorTable[199], COLOR_pcolDefaultColorTable()[199]);
  EXPECT_EQ(gCOLOR_pcolColorTable[232], COLOR_pcolDefaultColorTable()[232]);
}

// The alternative list; a stored value outside it shows palette 1.
TEST_F(SonarColours, AlternativePaletteList) {
  const struct {
    U32 u32Setting;
    std::array<COLOR, 3> want;
  } aCases[] = {{1, PALETTE_1}, {2, PALETTE_4}, {3, PALETTE_3}, {4, PALETTE_4}, {5, GRAY},
                {6, GRAY_INV},  {7, GREEN},     {0, PALETTE_1}, {8, PALETTE_1}};
  for (const auto& c : aCases) {
    test_settings::Set(KEY_SSPL, c.u32Setting);
    T_N_HISTORY_vSetColorTable(PALETTE3);
    EXPECT_EQ(Probe(0), c.want) << c.u32Setting;
    EXPECT_EQ(gCOLOR_pcolColorTable[0], 0x0000);
  }
}
