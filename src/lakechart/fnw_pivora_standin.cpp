// STAND-IN: no selection is drawn into tiles and no command runs yet.
#include "lakechart/fnw_pivora_standin.h"

FtcRequest* PivoraCreateSelectionImage = nullptr;

void ProcessPivoraCrossingPoints(FtcRequest*, FNW_TILE*) {}

CL_BOOL ProcessPivoraCommand(FtcRequest*, double) { return FALSE; }
