// STAND-IN: the host's simulated coprocessor always has a transducer.
#include "s_detect_standin.h"

#include "runtime/l_options.h"

BOOLEAN S_DETECT_bTransducerConnected() { return opt_fake_transducer ? FALSE : TRUE; }
