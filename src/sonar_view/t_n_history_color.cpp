// Sonar palettes: fixed RGB565 tables, 32 colours each, entry 0 first.
#include "t_n_history_color.h"

#include <array>

#include "generated/keys/g_keys_sonar_view.h"
#include "runtime/h_database.h"
#include "runtime/l_log.h"

COLOR BackGroundColor = 0xFFFF;

namespace {

using PALETTE = std::array<COLOR, SONAR_PALETTE_COLOURS>;

constexpr PALETTE acSonarPaletteRedToPurple = {
    65535, 0,     7,     9,     12,    4111,  10258, 14354, 20498, 24594, 30735, 34827, 40967, 45059, 51200, 55296,
    61440, 63616, 63712, 63840, 63968, 64096, 64352, 64480, 64608, 64736, 64864, 64992, 65120, 65248, 65376, 65504};
constexpr PALETTE acSonarPaletteYellowToNavy = {
    65535, 4099, 4101, 6151,  6152,  6154,  10252, 10254, 10256, 12305, 12463, 12684, 10890, 6951,  5061,  3074,
    1280,  5440, 9632, 15840, 20032, 26336, 32640, 36832, 42976, 47072, 53216, 55264, 57312, 59360, 63456, 65504};
constexpr PALETTE acSonarPaletteRedToNavy = {
    65535, 9,     12,    15,    207,   399,   559,   815,   1007,  7148,  9388,  11660, 13868, 18185, 20454, 26595,
    32736, 38880, 45024, 53216, 59360, 65504, 63232, 65088, 64864, 64672, 64480, 64288, 64064, 57920, 51584, 36864};
constexpr PALETTE acSonarPalette4 = {65535, 2047,  1855,  1727,  1631,  1532,  1399,  1266,  1360,  1454,  1516,
                                     1578,  1640,  1702,  20163, 28416, 38720, 46976, 55232, 63456, 65504, 65408,
                                     65280, 65120, 64960, 64768, 64608, 64416, 62112, 55712, 49152, 43008};
constexpr PALETTE acSonarPalette2 = acSonarPalette4;
constexpr PALETTE acSonarPalette1 = {65535, 2047,  1855,  1727,  1631,  1532,  1399,  1266,  1360,  1454,  1516,
                                     1578,  1640,  1702,  20163, 28416, 38720, 46976, 55232, 63456, 65504, 65408,
                                     65280, 65120, 64992, 64832, 64672, 64544, 64352, 64192, 63968, 59392};
constexpr PALETTE acSonarPalette3 = {65535, 1855,  1631,  1439,  1279,  1180,  1082,  889,   1068,  1131,  1195,
                                     1259,  15691, 21899, 30220, 36461, 44782, 51055, 59376, 65521, 65423, 65262,
                                     65133, 64972, 64843, 62634, 60457, 58281, 54056, 49799, 45574, 39205};
constexpr PALETTE acSonarPaletteGray = {65503, 63390, 61277, 59164, 57051, 54938, 52825, 50712, 48599, 46486, 44374,
                                        42260, 40147, 38034, 35921, 33808, 31695, 29582, 27469, 25356, 23243, 21130,
                                        19017, 16904, 14791, 12678, 10565, 8452,  6339,  4226,  2113,  0};
constexpr PALETTE acSonarPaletteGrayInv = {65535, 0,     2113,  4226,  6339,  8452,  10565, 12678, 14791, 16904, 19017,
                                           21130, 23243, 25356, 27469, 29582, 31695, 33808, 35921, 38034, 40147, 42260,
                                           44374, 46486, 48599, 50712, 52825, 54938, 57051, 59164, 61277, 63390};
constexpr PALETTE acSonarPaletteGreen = {0,    64,   128,  192,  256,  320,  384,  448,  512,  576,  640,
                                         704,  768,  832,  896,  960,  1024, 1088, 1152, 1216, 1280, 1344,
                                         1408, 1472, 1536, 1600, 1664, 1728, 1792, 1856, 1920, 1984};
constexpr PALETTE acSideScanPaletteInv = acSonarPaletteGray;
constexpr PALETTE acSideScanPaletteGray = {0,     2113,  4226,  6339,  8452,  10565, 12678, 14791, 16904, 19017, 21130,
                                           23243, 25356, 27469, 29582, 31695, 33808, 35921, 38034, 40147, 42260, 44374,
                                           46486, 48599, 50712, 52825, 54938, 57051, 59164, 61277, 63390, 65503};
constexpr PALETTE acSideScanPaletteGreen = {65535, 65532, 65530, 65526, 65520, 65515, 65509, 65504, 59360, 49120, 45024,
                                            32736, 28640, 18400, 10208, 2016,  1920,  1824,  1760,  1664,  1600,  1440,
                                            1280,  1120,  960,   800,   640,   544,   480,   384,   224,   0};
constexpr PALETTE acSideScanPaletteInverseBrown = {
    65535, 63386, 63254, 59026, 58894, 54666, 54566, 50402, 50368, 46208, 46176, 42016, 41984, 37824, 37760, 33632,
    33568, 29408, 29376, 25216, 25184, 21024, 20992, 16832, 16768, 12640, 12576, 8416,  8384,  4224,  4192,  0};
constexpr PALETTE acSideScanPaletteBlue = {65471, 63391, 61279, 59166, 57054, 54942, 52829, 50717, 48605, 46492, 44380,
                                           42268, 40154, 38042, 35928, 33816, 31702, 29590, 27476, 25364, 23250, 21138,
                                           19024, 16912, 14798, 12686, 10572, 8460,  6346,  4234,  2120,  8};
constexpr PALETTE acSideScanPaletteAmber1 = {
    65535, 65525, 65521, 65517, 65514, 65510, 63203, 61088, 61024, 60992, 60928, 58848, 58784, 58752, 58688, 56608,
    56544, 56512, 56448, 54368, 50144, 45920, 41696, 37504, 33312, 29120, 24928, 20768, 16576, 12416, 8288,  4128};
constexpr PALETTE acSideScanPaletteAmber2 = {
    65535, 65525, 65521, 65517, 65514, 65510, 63203, 61088, 61024, 60992, 65088, 64992, 64928, 64896, 64832, 64800,
    64736, 64704, 64640, 64576, 64480, 64352, 58080, 51840, 51744, 43456, 37216, 37152, 30848, 24704, 12384, 0};
constexpr PALETTE acSideScanPaletteGreenRed = {
    63488, 63488, 63488, 63488, 63488, 63488, 63488, 63488, 63488, 63488, 63488, 63488, 63488, 63488, 63488, 63488,
    2016,  2016,  2016,  2016,  2016,  2016,  2016,  2016,  2016,  2016,  2016,  2016,  2016,  2016,  2016,  0};

// Palettes by their setting value; null where a value chooses none.
constexpr std::array<const PALETTE*, 8> s_apSonar2D = {
    nullptr,          &acSonarPaletteRedToPurple, &acSonarPaletteYellowToNavy, &acSonarPaletteRedToNavy,
    &acSonarPalette4, &acSonarPaletteGray,        &acSonarPaletteGrayInv,      &acSonarPaletteGreen};
constexpr std::array<const PALETTE*, 8> s_apSonarAlternative2D = {
    nullptr,          &acSonarPalette1,    &acSonarPalette2,       &acSonarPalette3,
    &acSonarPalette4, &acSonarPaletteGray, &acSonarPaletteGrayInv, &acSonarPaletteGreen};
constexpr std::array<const PALETTE*, 9> s_apImaging = {nullptr,
                                                       &acSideScanPaletteInv,
                                                       &acSideScanPaletteGray,
                                                       &acSideScanPaletteGreen,
                                                       &acSideScanPaletteInverseBrown,
                                                       &acSideScanPaletteBlue,
                                                       &acSideScanPaletteAmber1,
                                                       &acSideScanPaletteAmber2,
                                                       &acSideScanPaletteGreenRed};

COLOR s_colorFrequencyIndicator = 0x424A;

U32 u32SelectedPalette() {
  U32 u32Palette = 0;
  if (!H_DATABASE_bFetchU32(KEY_SSPL, &u32Palette)) u32Palette = 0;
  return u32Palette;
}

// The background and indicator colours of an interface palette, then the
// background into entry 0.
void vSetBackground(COLOR_PALETTE_ID ePalette) {
  switch (ePalette) {
    case PALETTE2:
      BackGroundColor = 0x2815;
      s_colorFrequencyIndicator = 0x8C94;
      break;
    case PALETTE3:
      BackGroundColor = 0x0000;
      s_colorFrequencyIndicator = 0x8C94;
      break;
    default:
      BackGroundColor = 0xFFFF;
      s_colorFrequencyIndicator = 0x424A;
      break;
  }
  COLOR_vSetColorTableSection(SONAR_2D_SECTION, 1, &BackGroundColor);
}

}  // namespace

COLOR T_N_HISTORY_colGetFrequencyIndicator() { return s_colorFrequencyIndicator; }

void T_N_HISTORY_vSet2DColorTable(COLOR_PALETTE_ID ePalette) {
  const U32 u32Palette = u32SelectedPalette();
  const PALETTE* pPalette =
      (u32Palette >= 2 && u32Palette < s_apSonar2D.size()) ? s_apSonar2D[u32Palette] : &acSonarPaletteRedToPurple;
  COLOR_vSetColorTableSection(SONAR_2D_SECTION, SONAR_PALETTE_COLOURS, pPalette->data());
  vSetBackground(ePalette);
}

void T_N_HISTORY_vSetSonarColorTable(U32 u32Color) {
  if (u32Color == 0 || u32Color >= s_apImaging.size()) return;
  COLOR_vSetColorTableSection(SONAR_IMAGING_SECTION, SONAR_PALETTE_COLOURS, s_apImaging[u32Color]->data());
}

void T_N_HISTORY_vSetColorTable(COLOR_PALETTE_ID ePalette) {
  U32 u32Palette = u32SelectedPalette();
  // A stored value outside the list (a damaged settings file) must not stop
  // the unit: show the first palette.
  if (u32Palette == 0 || u32Palette >= s_apSonarAlternative2D.size()) {
    log_me("Invalid 2D sonar palette %u, palette 1 shown", u32Palette);
    u32Palette = 1;
  }
  COLOR_vSetColorTableSection(SONAR_2D_SECTION, SONAR_PALETTE_COLOURS, s_apSonarAlternative2D[u32Palette]->data());
  vSetBackground(ePalette);
}
