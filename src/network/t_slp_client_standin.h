// STAND-IN: the declarations the data tasks and their tests took from the
// service discovery task before it was built. The task itself is in
// t_slp_client.h; what stands in for its connections (the consumers' reports
// counted, a sonar server used on a test's word) is in t_netsrc_link_standin.h.
#pragma once

#include "network/t_netsrc_link_standin.h"
#include "network/t_slp_client.h"
