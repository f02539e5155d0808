// Sonar tasks of the task table that do no work on this unit: the analogue
// input task only empties its mailbox; the 3D, bathymetry, castable sonar,
// transducer identification and rotating sonar tasks end at once. Their
// table rows, stacks and kernel objects stay reserved; the mailboxes of the
// ending tasks are never read, so no sender may rely on them.
#pragma once

void T_ADC_vMain();
void T_3D_HISTORY_vMain();
void T_3D_PROCESS_vMain();
void T_3D_HISTORY_RENDER_vMain();
void T_BATHYMETRY_vMain();
void T_BRISCA_vMain();
void T_XDUCERID_vMain();
void T_MSSCONTROL_vMain();
void T_MSS_UPDATER_vMain();
void T_MSSBCAST_vMain();
