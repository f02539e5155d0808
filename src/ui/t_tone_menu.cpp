// Settings names and menu rows of the tone task. The phrase tables are the
// identities of the rows, so the generated tables are used by address.
#include "t_tone_menu.h"

#include "generated/keys/g_keys_ui.h"
#include "runtime/language.h"
#include "ui/t_tone.h"
#include "ui/t_menu.h"
#include "ui/u_menu.h"

namespace {

// Positions of the two rows in the menus' global order.
constexpr MENU_PRIORITY MENU_TONE_FREQUENCY = static_cast<MENU_PRIORITY>(138);
constexpr MENU_PRIORITY MENU_TONE_MODE = static_cast<MENU_PRIORITY>(139);

const MENU_NAME s_apPitchChoices[] = {&Tone_High, &Tone_Medium, &Tone_Low};
constexpr U32 s_au32PitchValues[] = {PITCH_HIGH, PITCH_NORMAL, PITCH_LOW};
const MENU_NAME s_apModeChoices[] = {&No_Sounds, &Alarms_Only, &All_Sounds};
constexpr U32 s_au32ModeValues[] = {TONE_MODE_SILENT, TONE_MODE_ALARMS_ONLY, TONE_MODE_ALL};

}  // namespace

const char* const* T_TONE_ppcPitchName() { return Alarm_Tone; }
const char* const* T_TONE_ppcModeName() { return Tone_Mode; }

void T_TONE_vRegisterMenus() {
  (void)U_MENU_bRegisterMainSelectorMenu(&Alarm_Tone, &Alarms, MENU_TONE_FREQUENCY, KEY_STON, 3, s_apPitchChoices,
                                         s_au32PitchValues, M_BASIC);
  (void)U_MENU_bRegisterMainSelectorMenu(&Sound_Control, &PHRASE_MENU_SETUP, MENU_TONE_MODE, KEY_STMD, 3,
                                         s_apModeChoices, s_au32ModeValues, M_BASIC);
}
