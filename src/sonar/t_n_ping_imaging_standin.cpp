// STAND-IN for the imaging ping cycles (side-looking and down-looking
// transducers): until they are built an imaging transducer keeps the
// coprocessor cycling with null pings and produces no data.
#include "sonar/t_n_ping_int.h"

void vPerformSideScanPing() { vPerformNullPing(); }

void vPerformPKPing() { vPerformNullPing(); }
