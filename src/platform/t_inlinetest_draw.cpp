// The factory test's screen (layer IN_LINE_TEST_LAYER): what is being
// tested and how it went, for the operator at the unit. Runs in the view
// task; the test state is copied under RES_INLINETEST and drawn from the
// copy, so the task is held up for the copy only.
#include <cstdio>
#include <cstring>

#include "generated/g_mutexes.h"
#include "platform/t_inlinetest_int.h"
#include "runtime/color.h"
#include "ui/g_bmp.h"
#include "ui/g_fonts.h"
#include "ui/g_string.h"
#include "ui/u_dialog.h"

namespace {

constexpr U32 COLOR_TEST_BACKGROUND = 35;
constexpr U32 COLOR_TEST_TEXT = 32;
constexpr U32 COLOR_TEST_OUTLINE = 130;
constexpr U16 STATUS_WIDTH = 790;
constexpr POINT BOX_ANCHOR = {5, 240};
constexpr POINT KEY_ACTION_ANCHOR = {2, 22};
constexpr COLOR DISPLAY_COLORS[] = {0x001F, 0x07E0, 0xF800, 0x0000};  // blue, green, red, black
constexpr U32 TEXT_SIZE = 256;

struct SCREEN {
  TEST_TYPE eTest;
  TEST_RESULT eResult;
  U32 u32KeyStep;
  S32 s32DisplayValue;
  S32 s32Counter;
  U32 u32CardSlot;
  U32 u32BeamIndex;
  S16 s16Frequency;
  SONAR_DISPLAY_DATA sSonar;
  char acStatus[INLINETEST_TEXT_SIZE + 1];
  char acLastKey[INLINETEST_TEXT_SIZE + 1];
  char acPrevKey[INLINETEST_TEXT_SIZE + 1];
};

SCREEN sCopyState() {
  L_MUTEX_GUARD guard(RES_INLINETEST);
  const INLINETEST_STATE& s = g_sInlineTest;
  SCREEN c{};
  c.eTest = s.eCurrentTest;
  c.eResult = s.eTestResult;
  c.u32KeyStep = s.u32KeyStep;
  c.s32DisplayValue = s.s32DisplayValue;
  c.s32Counter = s.s32Counter;
  c.u32CardSlot = s.u32CardSlot;
  c.u32BeamIndex = s.u32BeamIndex < INLINETEST_SONAR_BEAMS ? s.u32BeamIndex : 0;
  c.s16Frequency = s.testParams.aBeamData[c.u32BeamIndex].s16TransmitFrequency;
  c.sSonar = s.sSonar;
  memcpy(c.acStatus, s.strStartingTest, sizeof c.acStatus);
  memcpy(c.acLastKey, s.strLastKeyAction, sizeof c.acLastKey);
  memcpy(c.acPrevKey, s.strPrevKeyAction, sizeof c.acPrevKey);
  return c;
}

COLOR col(U32 u32Index) { return COLOR_colEntry(u32Index); }
const FONT_DEF* pFont() { return std_16x17_font_def_ptr.load(); }

const char* pcResultWord(TEST_RESULT e) { return e == PASS ? "PASS" : e == FAIL ? "FAIL" : "PENDING"; }

void vStatusDialog(BITMAP* p, const char* pcText) {
  U_DIALOG_vDrawDialog(p, pcText, pFont(), 0, STATUS_WIDTH, nullptr, nullptr, JUSTIFICATION_CENTER,
                       JUSTIFICATION_SCREEN_CENTER);
}

// An outlined text box across the middle of the screen.
void vMiddleBox(BITMAP* p, const char* pcText, U32 u32LineGap) {
  POINT anchor = BOX_ANCHOR;
  U_DIALOG_vDrawMessageBlockOutlined(p, pcText, pFont(), u32LineGap, JUSTIFICATION_CENTER, JUSTIFICATION_CENTER,
                                     &anchor, STATUS_WIDTH, col(COLOR_TEST_BACKGROUND), col(COLOR_TEST_TEXT),
                                     col(COLOR_TEST_OUTLINE));
}

// "name = value--RESULT", or the name and "Missing" while nothing was measured.
void vMeasured(char* pcOut, const char* pcName, const SCREEN& s, const char* pcPending) {
  if (s.eResult == PENDING) snprintf(pcOut, TEXT_SIZE, "%s%s", pcName, pcPending);
  else snprintf(pcOut, TEXT_SIZE, "%s%d--%s", pcName, static_cast<int>(s.s32DisplayValue), pcResultWord(s.eResult));
}

void vKeypad(BITMAP* p, const SCREEN& s) {
  vStatusDialog(p, T_INLINETEST_pcKeypadPrompt(s.u32KeyStep));
  // The last key action on the bottom line, the one before it above.
  const S32 s32Width = p->pixels_wide - 2 * KEY_ACTION_ANCHOR.x;
  POINT anchor = KEY_ACTION_ANCHOR;
  for (const char* pc : {s.acLastKey, s.acPrevKey}) {
    if (pc[0] == '\0') continue;
    anchor.y += static_cast<S32>(U_DIALOG_u32DrawMessageBlock(p, pc, pFont(), 0, JUSTIFICATION_LEFT,
                                                              JUSTIFICATION_BOTTOM, &anchor,
                                                              static_cast<U32>(s32Width),
                                                              col(COLOR_TEST_BACKGROUND), col(COLOR_TEST_TEXT)));
  }
}

// One line of the sonar screen in a box as wide as its text, lines counted
// from 1 at the top in eighths of the screen.
void vSonarLine(BITMAP* p, U32 u32Line, const char* pcText) {
  S32 w = static_cast<S32>(G_STRING_u32GetWidth(pFont(), pcText)) + 8;
  if (w > p->pixels_wide - 2) w = p->pixels_wide - 2;
  POINT anchor{(p->pixels_wide - w) / 2,
               p->s32ClipTop - 2 - static_cast<S32>(u32Line - 1) * p->pixels_high / 8};
  U_DIALOG_vDrawMessageBlockOutlined(p, pcText, pFont(), 0, JUSTIFICATION_CENTER, JUSTIFICATION_TOP, &anchor,
                                     static_cast<U32>(w), col(COLOR_TEST_BACKGROUND), col(COLOR_TEST_TEXT),
                                     col(COLOR_TEST_TEXT));
}

void vSonar(BITMAP* p, const SCREEN& s) {
  const BEAM_ORDER& row = aBeamOrder[s.u32BeamIndex];
  char acFrequency[16], ac[TEXT_SIZE];
  snprintf(acFrequency, sizeof acFrequency, "%d", s.s16Frequency);
  snprintf(ac, sizeof ac, "%s %s %s %s", "Sonar Frequency   ", acFrequency, row.freqString, row.beamDisplayNumber);
  vSonarLine(p, 1, ac);
  const struct {
    U32 u32Line;
    const char* pcName;
    U16 u16Value;
    BOOLEAN bPass;
  } aLines[] = {{5, "Depth   ", s.sSonar.u16Depth, s.sSonar.bDepthPass},
                {6, "Signal   ", s.sSonar.u16Signal, s.sSonar.bSignalPass},
                {7, "Noise   ", s.sSonar.u16Noise, s.sSonar.bNoisePass}};
  for (const auto& l : aLines) {
    snprintf(ac, sizeof ac, "%s%d%s", l.pcName, l.u16Value, l.bPass ? "   PASS" : "   FAIL");
    vSonarLine(p, l.u32Line, ac);
  }
}

void vCard(BITMAP* p, const SCREEN& s) {
  const bool bRemoval = s.eTest == TESTING_IF_MMC_CARD_PRESENT;
  const char* pcOutcome = s.eResult == PASS   ? "-- PASS!"
                          : s.eResult == FAIL ? "-- FAIL!"
                          : bRemoval          ? "-- Card in Unit!"
                                              : "-- Card Not Found!";
  char ac[TEXT_SIZE];
  snprintf(ac, sizeof ac, "%sMMC Test %s", s.u32CardSlot == 0 ? "Left " : "Right ", pcOutcome);
  vMiddleBox(p, ac, 0);
}

// Tests whose screen is a name and the result word.
struct NAMED_TEST {
  TEST_TYPE eTest;
  const char* pcName;
};
constexpr NAMED_TEST s_aNamedTests[] = {
    {TESTING_NAND_MAP, "NAND Map Test "},         {TESTING_NAND_SIM, "NAND Simulator Test "},
    {TESTING_EXTERNAL_NMEA, "External NMEA Test "}, {TESTING_ETHERNET, "Ethernet Test "},
    {TEST_TRANSDUCER_ID, "Transducer ID Test "},   {TESTING_ACCESSORY_PORT, "Accessory Port = "},
};

void vDraw(BITMAP* p, const SCREEN& s) {
  char ac[TEXT_SIZE];
  for (const NAMED_TEST& t : s_aNamedTests) {
    if (t.eTest != s.eTest) continue;
    snprintf(ac, sizeof ac, "%s%s", t.pcName, pcResultWord(s.eResult));
    return vStatusDialog(p, ac);
  }
  switch (s.eTest) {
    case TESTING_KEYPAD:
      return vKeypad(p, s);
    case TESTING_DISPLAY:
      return G_BMP_vSet(p, DISPLAY_COLORS[static_cast<U32>(s.s32Counter) % std::size(DISPLAY_COLORS)]);
    case TESTING_BACK_LIGHT:
      return vStatusDialog(p, "Testing Back Light ");
    case TESTING_BUZZER:
      return vStatusDialog(p, "Testing Audio Press MENU if Good");
    case TESTING_SONAR:
      return vSonar(p, s);
    case TESTING_SPEED:
      vMeasured(ac, "Speed = ", s, "Missing");
      return vStatusDialog(p, ac);
    case TESTING_TRANSDUCER_WATER_TEMPERATURE:
      vMeasured(ac, "Water Temp. from Transducer = ", s, "Missing");
      return vMiddleBox(p, ac, 0);
    case TESTING_SPEED_WATER_TEMPERATURE:
      vMeasured(ac, "Water Temp. from Speed Port = ", s, "Missing");
      return vMiddleBox(p, ac, 3);
    case TESTING_BATTERY_VOLTAGE:
      vMeasured(ac, "Battery Voltage = ", s, "");
      return vStatusDialog(p, ac);
    case TESTING_MMC:
    case TESTING_IF_MMC_CARD_PRESENT:
      return vCard(p, s);
    case TESTING_FINISHED_PASS:
      return vStatusDialog(p, "Testing Passed");
    case TESTING_FINISHED_FAIL:
      return vStatusDialog(p, "Testing Failed");
    default:
      return vStatusDialog(p, s.acStatus);
  }
}

}  // namespace

void T_INLINETEST_vDrawTestLayer(BITMAP* pBitmap, WINDOW_SPECIFICATION*) {
  const SCREEN s = sCopyState();
  G_BMP_vSet(pBitmap, col(COLOR_TEST_BACKGROUND));
  vDraw(pBitmap, s);
}
