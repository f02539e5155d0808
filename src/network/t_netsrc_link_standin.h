// STAND-IN for what the connection manager does for a chosen remote sonar
// source, used by the two-unit tests on a test's word until they choose
// their sources through the source screen.
#pragma once

#include "runtime/l_types.h"

// Tells the ping task to register with the server or leave it, and joins or
// leaves the source's stream (userData SN2D, SNPK, SNFK or SORB; group
// 239.X.c.d of the server's address; none for SORB).
void T_SLP_CLIENT_vStandInUseSonarServer(BOOLEAN bRegister, U32 u32ServerIP, U32 u32ServerPort, U32 userData);
