// STAND-IN: no command runs yet.
#include "lakechart/fnw_pivora_standin.h"

CL_BOOL ProcessPivoraCommand(FtcRequest*, double) { return FALSE; }
