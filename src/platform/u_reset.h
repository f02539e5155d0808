// Reset and power-off: the end of every orderly stop and of every fatal error.
#pragma once

// Ends the process with status 10.
[[noreturn]] void U_RESET_vReset();
