// The oracle runner of the position-maths tests, shared with the chart library's.
#pragma once

#include "../chartlib/oracle_tool.h"
