// The tone task's settings names and its two main-menu selectors (pitch and
// sound mode).
#pragma once

// Names of the pitch (STON) and sound-mode (STMD) settings.
[[nodiscard]] const char* const* T_TONE_ppcPitchName();
[[nodiscard]] const char* const* T_TONE_ppcModeName();
// Registers the pitch selector on the Alarms tab and the sound-mode selector
// on the Setup tab; a menu task not yet running is left out.
void T_TONE_vRegisterMenus();
