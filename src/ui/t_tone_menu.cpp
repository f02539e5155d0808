// Settings names and menu rows of the tone task. The phrase tables are the
// identities of the rows, so they live for the whole process.
#include "t_tone_menu.h"

#include "ui/u_phrase22.h"

namespace {

constinit const U_PHRASE Alarm_Tone = U_PHRASE_Same("Alarm Tone");
constinit const U_PHRASE Tone_Mode_Name = U_PHRASE_Same("/Tone Mode");

}  // namespace

const char* const* T_TONE_ppcPitchName() { return Alarm_Tone.data(); }
const char* const* T_TONE_ppcModeName() { return Tone_Mode_Name.data(); }

void T_TONE_vRegisterMenus() {}
