// Stand-in: no readout sub menu is ever being activated.
#include "n2k/gui_readout_standin.h"

#include <atomic>

namespace {
std::atomic<U32> s_u32Resets{0};
}  // namespace

void GUI_vResetReadoutSubMenuStatus() { ++s_u32Resets; }
BOOLEAN GUI_vGetReadoutSubMenuStatus() { return FALSE; }
void GUI_vRegisterReadoutSubMenuItems(U32) {}
void GUI_vUpdateReadoutMenuItems() {}
U32 GUI_u32ReadoutStatusResets() { return s_u32Resets; }
