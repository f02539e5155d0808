// Sound task: a slot of the task table with no work of its own; it ends
// itself as soon as it starts.
#include "runtime/l_task.h"
#include "ui/t_tone.h"

void T_SOUND_vMain() { (void)L_TASK_Terminate(0); }
