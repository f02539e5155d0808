// STAND-IN: see gui_keys_standin.h.
#include "gui_keys_standin.h"

#include <atomic>

namespace {
std::atomic<U32> s_u32Registrations{0};
std::atomic<U32> s_u32Saves{0};
}  // namespace

void GUI_vRegisterSelectViewMenu() { ++s_u32Registrations; }
void GUI_vUnRegisterSelectViewMenu() {}
void GUI_vSaveN2KViewsVisibility() { ++s_u32Saves; }
U32 GUI_u32SelectViewMenuRegistrations() { return s_u32Registrations.load(); }
U32 GUI_u32ViewVisibilitySaves() { return s_u32Saves.load(); }
