// Recorded-ping reader task. Thread: task 60; it has no mailbox and no wait
// of its own: the replay step (T_N_PING_vRecordPlayback) sleeps while there
// is nothing to replay and between recorded pings, and takes descriptors
// from Q_PING, waiting while the pool is empty. It shares the pool and the
// playback state with the ping task and is the only caller of the step.
#include "sonar/t_read_record_pingdata.h"

#include "sonar/t_n_ping.h"

void T_READ_RECORD_PINGDATA_vMain() {
  for (;;) T_N_PING_vRecordPlayback();
}
