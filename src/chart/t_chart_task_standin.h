// STAND-IN for the chart task's render control that the lake-chart doorway
// and the card set-up call: the detailed render's abort request and
// checkpoint, and the semaphore the set-up signals. The chart task is not
// built yet; tests set the abort request. Replaced by the chart task.
#pragma once

#include "runtime/l_types.h"

// TRUE while the chart task wants the detailed render stopped.
[[nodiscard]] BOOLEAN T_CHART_bAbortDetailedRender();
// The render stopped at a checkpoint; TRUE when it may go on.
BOOLEAN T_CHART_bCheckpointDetailed();

// Stand-in only: the abort request, and how often a checkpoint was reached.
void T_CHART_vStandInSetAbort(BOOLEAN bAbort);
[[nodiscard]] U32 T_CHART_u32StandInCheckpoints();
