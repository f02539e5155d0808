// STAND-IN: no selection is drawn into tiles yet.
#include "lakechart/fnw_pivora_standin.h"

void ProcessPivoraCrossingPoints(FtcRequest*, FNW_TILE*) {}
