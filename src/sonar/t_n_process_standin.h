// STAND-IN for the processing task (task 11, mailbox 9 under TSNR): until it
// is built it hands every ping descriptor it is sent straight back to the
// pool, so that the ping task keeps pinging, and releases every message.
#pragma once

void T_N_PROCESS_vMain();
